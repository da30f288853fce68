' Example client of QDInterface: loads a monthly series from a CSV file
' (header line, then "period,value" lines) into a MatrixX, reads the data
' back through SeriesX and ObservationX, and forecasts it by exponential
' smoothing with a fitted alpha.
'
'   cscript //nologo forecast.vbs FILE.csv [PERIODS]
Option Explicit
' Runtime errors are checked explicitly (Must): some script hosts end a
' script on an error without saying why.
On Error Resume Next

Sub Must(what)
    If Err.Number <> 0 Then
        WScript.Echo "error while " & what & ": 0x" & Hex(Err.Number) & " (" & Err.Source & ")"
        WScript.Echo "  " & Replace(Err.Description, vbLf, vbLf & "  ")
        WScript.Quit 1
    End If
End Sub

Const QD_FORECAST = 29
Const QD_ALPHA = 2028
Const QD_LEVEL_FINAL_VALUE = 2032
Const QD_MEAN = 2019
Const QD_MEAN_ABSOLUTE_ERROR = 2011
Const QD_MEAN_ABSOLUTE_PERCENTAGE_ERROR = 2012
Const QD_ROOT_MEAN_SQUARE_ERROR = 2023

Dim args : Set args = WScript.Arguments
If args.Count < 1 Then
    WScript.Echo "usage: cscript //nologo forecast.vbs FILE.csv [PERIODS]"
    WScript.Quit 2
End If
Dim periods : periods = 12
If args.Count > 1 Then
    Dim whole : Set whole = New RegExp
    whole.Pattern = "^\d{1,4}$"
    If Not whole.Test(args(1)) Then
        WScript.Echo "PERIODS must be a whole number from 1 to 9999; """ & args(1) & """ is not."
        WScript.Quit 2
    End If
    periods = CLng(args(1))
    If periods < 1 Then
        WScript.Echo "PERIODS must be a whole number from 1 to 9999; " & periods & " is out of range."
        WScript.Quit 2
    End If
End If

' Read the file.
Dim fso, stream, line, fields, n, lastLabel, lineNumber
Set fso = CreateObject("Scripting.FileSystemObject")
If fso.FolderExists(args(0)) Then
    WScript.Echo "FILE """ & args(0) & """ is a folder; name a CSV file."
    WScript.Quit 2
End If
If Not fso.FileExists(args(0)) Then
    WScript.Echo "FILE """ & args(0) & """ does not exist."
    WScript.Quit 2
End If
Set stream = fso.OpenTextFile(args(0), 1)
Must "opening " & args(0)
Dim matrix : Set matrix = CreateObject("MatrixX.MatrixX.1")
Must "creating MatrixX"
matrix.Description = fso.GetBaseName(args(0))
Dim hadHeader : hadHeader = Not stream.AtEndOfStream
If hadHeader Then stream.ReadLine ' the header line
n = 0
lineNumber = 1
Do While Not stream.AtEndOfStream
    line = Trim(stream.ReadLine)
    lineNumber = lineNumber + 1
    If Len(line) > 0 Then
        fields = Split(line, ",")
        If UBound(fields) < 1 Then
            WScript.Echo args(0) & ", line " & lineNumber & ": the line needs a label and a value, separated by a comma."
            WScript.Quit 1
        End If
        ' Values are written with a decimal point whatever the locale.
        If Not IsNumeric(Replace(fields(1), ".", Mid(CStr(1.5), 2, 1))) Then
            WScript.Echo args(0) & ", line " & lineNumber & ", field 2: """ & fields(1) & """ is not a number."
            WScript.Quit 1
        End If
        matrix.AddObservation 0, CDbl(Replace(fields(1), ".", Mid(CStr(1.5), 2, 1))), fields(0)
        Must "adding observation " & n
        lastLabel = fields(0)
        n = n + 1
    End If
Loop
stream.Close
If Not hadHeader Then
    WScript.Echo args(0) & ": the file is empty; it needs a header line, then at least 3 lines of ""label,value""."
    WScript.Quit 1
End If
If n < 3 Then
    WScript.Echo args(0) & ": the file holds " & n & " values after its header line; at least 3 are needed."
    WScript.Quit 1
End If

' The label of the k-th period after the data: the months ("1960-12"),
' quarters ("1960-Q4") or years ("1960") continued, else "+k".
Function LabelAfter(last, k)
    Dim re, m, p
    LabelAfter = "+" & k
    Set re = New RegExp
    re.Pattern = "^(\d{4})-(\d{1,2})$"
    If re.Test(last) Then
        Set m = re.Execute(last)(0)
        p = CLng(m.SubMatches(0)) * 12 + CLng(m.SubMatches(1)) - 1 + k
        LabelAfter = (p \ 12) & "-" & Right("0" & (p Mod 12 + 1), 2)
        Exit Function
    End If
    re.Pattern = "^(\d{4})-Q([1-4])$"
    If re.Test(last) Then
        Set m = re.Execute(last)(0)
        p = CLng(m.SubMatches(0)) * 4 + CLng(m.SubMatches(1)) - 1 + k
        LabelAfter = (p \ 4) & "-Q" & (p Mod 4 + 1)
        Exit Function
    End If
    re.Pattern = "^\d{1,9}$"
    If re.Test(last) Then LabelAfter = CStr(CLng(last) + k)
End Function

Dim series : Set series = matrix.Series(0)
series.Description = matrix.Description
Must "reading the series"
WScript.Echo "Series """ & series.Description & """: " & series.NumObservations & " observations, " & _
    series.Observation(0).Description & " to " & series.Observation(n - 1).Description
WScript.Echo "First values: " & matrix.Value(0, 0) & ", " & matrix.Value(0, 1) & ", " & matrix.Value(0, 2)
WScript.Echo "Last value:   " & matrix.Value(0, n - 1)
Must "reading values"

' Exponential smoothing with a fitted alpha (the defaults of the method:
' from the first observation, alpha to be computed).
series.ForecastExponentialSmoothing 0, -3.0, periods
Must "forecasting"

WScript.Echo "Exponential smoothing, fitted alpha = " & FormatNumber(series.Statistic(QD_ALPHA), 4) & _
    ", final level = " & FormatNumber(series.Statistic(QD_LEVEL_FINAL_VALUE), 3)

series.CalculateMeanAbsoluteError n - 1, n
series.CalculateMeanAbsolutePercentageError n - 1, n
series.CalculateRootMeanSquareError n - 1, n
Must "computing the error statistics"
WScript.Echo "Fit over the data: MAE = " & FormatNumber(series.Statistic(QD_MEAN_ABSOLUTE_ERROR), 3) & _
    ", MAPE = " & FormatNumber(100 * series.Statistic(QD_MEAN_ABSOLUTE_PERCENTAGE_ERROR), 2) & "%" & _
    ", RMSE = " & FormatNumber(series.Statistic(QD_ROOT_MEAN_SQUARE_ERROR), 3)

Dim i, o
WScript.Echo "Forecasts:"
For i = n To series.NumObservations - 1
    Set o = series.Observation(i)
    WScript.Echo "  " & LabelAfter(lastLabel, i - n + 1) & " (+" & (i - n + 1) & "): " & FormatNumber(o.Statistic(QD_FORECAST), 3)
Next
Must "reading the forecasts"
