// The main job's client (examples/forecast.js and the parts it loads) on
// the table of case files in tests/mainjob/cases (made by make_cases.py), all
// in this one process: the client's source is loaded as a library and its
// forecastMain run once per case. Two cases also run as a process of their
// own, for the exit status.
//
//   cscript //nologo MainJobCasesTest.js <forecast.js> <cases folder>
//
// Prints ALL PASSED, or one FAIL line per failed check.

var fso = new ActiveXObject("Scripting.FileSystemObject");
var clientPath = WScript.Arguments(0), folder = WScript.Arguments(1);
var FORECAST_JS_AS_LIBRARY = true;
// The client loads its parts (the reader, the calendar, the printing) from
// its own folder.
var FORECAST_JS_FOLDER = fso.GetParentFolderName(clientPath);
eval(fso.OpenTextFile(clientPath, 1).ReadAll());

var failures = 0;
function check(ok, what) {
    if (!ok) {
        failures++;
        WScript.Echo("FAIL: " + what);
    }
}

function casePath(name) { return fso.BuildPath(folder, name); }

// Runs the client in this process: {status, lines (the report), errors
// (what went to standard error), text (both, in the order written)}.
function run(args, usage) {
    var lines = [], errors = [], all = [], saved = USAGE;
    if (usage) USAGE = usage;
    var status = forecastMain(args, function (text) { lines.push(String(text)); all.push(String(text)); },
                              function (text) { errors.push(String(text)); all.push(String(text)); });
    USAGE = saved;
    return {status: status, lines: lines, errors: errors, text: all.join("\n")};
}

function runCase(name, extra) { return run([casePath(name)].concat(extra || [])); }

// The lines from the first that starts with `from` up to the one before
// the first (after it) that starts with `to` (or to the end).
function section(result, from, to) {
    var out = [], inside = false;
    for (var i = 0; i < result.lines.length; i++) {
        var line = result.lines[i];
        if (!inside && line.indexOf(from) == 0) inside = true;
        else if (inside && to && line.indexOf(to) == 0) break;
        if (inside) out.push(line);
    }
    while (out.length > 0 && out[out.length - 1] == "") out.pop();
    return out.join("\n");
}

function firstDifference(a, b) {
    var x = a.split("\n"), y = b.split("\n");
    for (var i = 0; i < Math.max(x.length, y.length); i++)
        if (x[i] !== y[i]) return "line " + (i + 1) + ": \"" + x[i] + "\" against \"" + y[i] + "\"";
    return "none";
}

// ---- the clean file ------------------------------------------------------

var clean = runCase("clean.csv");
check(clean.status == 0, "clean.csv: status " + clean.status + "\n" + clean.text);
check(clean.text.indexOf("recommended settings (Selvane 0, 12, -3, 12, 1, -3)") > 0 &&
      clean.text.indexOf("season: 12 periods (from the monthly labels)") > 0,
      "clean.csv: the headline names the recommended settings and the season\n" + clean.text);
check(/\n    1961-01 +\d+\.\d\d +\[ *\d+\.\d\d, +\d+\.\d\d\]/.test(clean.text) &&
      /\n    1961-12 +\d+\.\d\d/.test(clean.text), "clean.csv: forecasts labelled 1961-01 to 1961-12\n" + clean.text);
check(/fit-error interval/.test(clean.text), "clean.csv: the interval is named for what it is");
check(/\n  Alpha \(smooths the level\): [\d.]+\r?\n  Beta \(smooths the seasonal factors\): [\d.]+\r?\n  Gamma \(smooths the trend\): /.test(clean.text) &&
      /\n  Seasonal Index: Jan: \d\.\d{4}, Feb: \d\.\d{4}, [^\n]*, Dec: \d\.\d{4}\r?\n/.test(clean.text),
      "clean.csv: the smoothing constants with their roles, the seasonal indexes by month\n" + clean.text);
check(/AIC -?\d+\.\d\d, BIC -?\d+\.\d\d/.test(clean.text) && /Ljung-Box on the residuals Q\(\d+\) \d/.test(clean.text),
      "clean.csv: AIC, BIC and Ljung-Box\n" + clean.text);
check(clean.text.indexOf("Hold-out check: 1960-01 to 1960-12 (12 periods)") > 0,
      "clean.csv: the hold-out check\n" + clean.text);

// ---- forms of the same file that must give the same report -------------

var report = section(clean, "Automatic method selection");
check(report.length > 0, "clean.csv has a report");
var sameForms = ["semicolon-decimal-comma.csv", "semicolon-decimal-point.csv", "quoted.csv",
                 "quoted-semicolon-decimal-comma.csv", "bom-crlf.csv", "cr-only.csv", "utf16.csv", "no-header.csv",
                 "blank-and-trailing-lines.csv", "spaces-around-fields.csv", "utf16be.csv",
                 // A header whose series name is a number (the first label
                 // is not a date, every later one is), a value column
                 // without a name, a spreadsheet's separator line, a
                 // semicolon inside a header name of a comma-separated file.
                 "header-year.csv", "header-year-semicolon.csv", "header-blank-value-name.csv", "sep-directive.csv",
                 "header-semicolon-in-name.csv"];
for (var k = 0; k < sameForms.length; k++) {
    var r = runCase(sameForms[k]);
    check(r.status == 0, sameForms[k] + ": status " + r.status + "\n" + r.text);
    var got = section(r, "Automatic method selection");
    check(got == report, sameForms[k] + ": the report differs from clean.csv's, first difference " +
          firstDifference(got, report));
    check(/: 36 observations, 1958-01 to 1960-12$/.test(r.lines[0]), sameForms[k] + ": " + r.lines[0]);
}

// A single column holds values only, numbered from 1.
var only = runCase("values-only.csv", ["3", "12"]);
check(only.status == 0 && /: 36 observations, 1 to 36\n/.test(only.text) &&
      /\n    37 +\d+\.\d\d +\[/.test(only.text) && /Seasonal Index: 1: \d\.\d{4}, 2: /.test(only.text) && /season: 12 periods \(from the SEASON argument\)/.test(only.text),
      "values-only.csv 3 12: status " + only.status + "\n" + only.text);

// Several value columns: the first series as in the clean file, through the
// matrix, and one summary line per series.
var two = runCase("two-series.csv");
check(two.status == 0, "two-series.csv: status " + two.status + "\n" + two.text);
check(section(two, "Automatic method selection", "Every series") == section(clean, "Automatic method selection", "Hold-out check"),
      "two-series.csv: the first series' report differs from clean.csv's, first difference " +
      firstDifference(section(two, "Automatic method selection", "Every series"),
                      section(clean, "Automatic method selection", "Hold-out check")));
check(/\n  passengers +\S.* 1961-01 +\d/.test(two.text) && /\n  half +\S.* 1961-01 +\d/.test(two.text),
      "two-series.csv: one summary line per series\n" + two.text);
check(section(two, "Hold-out check") == section(clean, "Hold-out check"),
      "two-series.csv: the hold-out check differs from clean.csv's");
// Series named by numbers in the header (store numbers): the same.
var stores = runCase("header-store-numbers.csv");
check(stores.status == 0 && section(stores, "Automatic method selection", "Every series") ==
      section(clean, "Automatic method selection", "Hold-out check") &&
      /\n  1 +\S.* 1961-01 +\d/.test(stores.text) && /\n  2 +\S.* 1961-01 +\d/.test(stores.text),
      "header-store-numbers.csv: the header read as such\n" + stores.text);

// A series that the selection refuses gets exponential smoothing, said in a
// note; the other series are forecast as usual.
var mixed = runCase("tiny-and-normal.csv", ["2"]);
check(mixed.status == 0 && /\n  normal +Holt +\d+\.\d\d% +2021 121\.0 +2022 122\.0\r?\n/.test(mixed.text) &&
      /\n  tiny +[a-zA-Z-]+[^\n]* +2021 \S+ +2022 \S+\r?\n/.test(mixed.text) &&
      (mixed.text.indexOf("(*)") < 0 || /\n  \(\*\) tiny: the selection does not apply \([^\n]*\(engine error \d+\)\); exponential smoothing instead\./.test(mixed.text)),
      "tiny-and-normal.csv: both series forecast\n" + mixed.text);

// ---- the labels: order, forms and the period between them ---------------

// A file wholly newest first is read oldest first, and says so.
var newest = runCase("newest-first.csv");
check(newest.status == 0 && section(newest, "Automatic method selection") == report &&
      /: 36 observations, 1958-01 to 1960-12\n  The file is newest first \(lines 2 to 37\): its lines are taken in reverse order/.test(newest.text),
      "newest-first.csv: read oldest first, the clean report\n" + newest.text);

// The report of another form of the monthly labels: the clean file's, the
// labels written in that form.
function selectionLines(result) {
    return section(result, "  season:", "  forecasts with").split("\n").slice(0, 3).join("\n") + "\n" +
        /fit over the data[^\n]*/.exec(result.text);
}
var labelForms = [["form-month-first-day.csv", "1961-01-01", "1961-12-01"], ["form-month-end.csv", "1961-01-31", "1961-12-31"],
                  ["form-1949M01.csv", "1961M01", "1961M12"], ["form-mm-yyyy.csv", "01/1961", "12/1961"],
                  ["form-month-name.csv", "Jan 1961", "Dec 1961"], ["form-us-date.csv", "1/31/1961", "12/31/1961"],
                  ["form-dotted-date.csv", "1.1.1961", "1.12.1961"],
                  ["form-date-time.csv", "1961-01-01 00:00:00", "1961-12-01 00:00:00"],
                  ["form-mmm-yy.csv", "Jan-61", "Dec-61"], ["form-date-iso-zone.csv", "1961-01-01T00:00:00Z", "1961-12-01T00:00:00Z"],
                  ["form-dotted-date-yy.csv", "01.01.61", "01.12.61"],
                  ["form-month-end-working-day.csv", "1961-01-31", "1961-12-29"]];
for (k = 0; k < labelForms.length; k++) {
    var form = labelForms[k], got = runCase(form[0]);
    var expected = selectionLines(clean).replace("(from the monthly labels)",
        /day|end|date/.test(form[0]) ? "(from the dates one month apart)" : "(from the monthly labels)");
    check(got.status == 0 && selectionLines(got) == expected &&
          got.text.indexOf("\n    " + form[1] + " ") > 0 && got.text.indexOf("\n    " + form[2] + " ") > 0,
          form[0] + ": the clean report, forecasts " + form[1] + " to " + form[2] + "\n" + got.text);
}

// The period follows from the step between the dates.
var periodCases = [
    ["quarters-as-dates.csv", "season: 4 periods (from the dates 3 months apart)", "1990-01-01", "Seasonal Index: Q1: "],
    ["quarters-2001Q1.csv", "season: 4 periods (from the quarterly labels)", "1990Q1", "Seasonal Index: Q1: "],
    ["quarters-2001-space-Q1.csv", "season: 4 periods (from the quarterly labels)", "1990 Q1", ""],
    ["years-as-dates.csv", "season: none (from the dates a year apart)", "1989-01-01", ""],
    ["daily-dates.csv", "season: 7 periods (from the dates one day apart)", "2023-03-13", ""],
    ["weekly-dates.csv", "season: 52 periods (from the dates a week apart)", "2023-07-31", ""],
    ["working-days.csv", "season: 5 periods (from the dates one working day, Monday to Friday, apart)", "03.03.2023",
     "Seasonal Index: Mon: "],
    ["working-days.csv", "season: 5 periods", "06.03.2023", ""]
];
for (k = 0; k < periodCases.length; k++) {
    var pc = periodCases[k];
    r = runCase(pc[0]);
    check(r.status == 0 && r.text.indexOf(pc[1]) > 0 && r.text.indexOf("\n    " + pc[2] + " ") > 0 &&
          r.text.indexOf(pc[3]) >= 0, pc[0] + ": " + pc[1] + ", the first forecast " + pc[2] + "\n" + r.text);
}

// Labels that break the calendar, or dates that read both ways, are refused
// with the line, the label and the one before it.
var labelRefusals = [
    ["repeated-label.csv", /line 12, field 1 \(label "month"\): "1958-10" repeats the label "1958-10" \(line 11\)\.\n  Give each period once/],
    ["missing-months.csv", /line 16, field 1 \(label "month"\): "1959-06" follows "1959-02" \(line 15\): 3 periods are missing between them: 1959-03 to 1959-05\.\n  Give every period/],
    ["weeks-skipping-53.csv", /line 54, field 1 \(label "week"\): "2021-W01" follows "2020-W52" \(line 53\): 1 period is missing between them: 2020-W53\.\n  Give every period/],
    ["first-label-unlike.csv", /line 1, field 1 \(label\): "1957" is not a date like the labels after it \("1958-01", line 2, and every later one\)\.\n  Write the label like the others, or remove the line/],
    ["swapped-months.csv", /line 22, field 1 \(label "month"\): "1959-10" follows "1959-08" \(line 21\), but "1959-09" \(line 23\) lies between them: the labels are out of order\.\n  Sort the lines/],
    ["total-row.csv", /line 38, field 1 \(label "month"\): "Total" is not a date like the label before it \("1960-12", line 37\)\.\n  A total, a note/],
    ["header-year-total-row.csv", /line 38, field 1 \(label "month"\): "Total" is not a date like the label before it \("1960-12", line 37\)\.\n  A total, a note/],
    ["ambiguous-dates.csv", /line 3, field 1 \(label "date"\): "2\/1\/2001" reads both as month\/day\/year and as day\/month\/year/]
];
for (k = 0; k < labelRefusals.length; k++) {
    r = runCase(labelRefusals[k][0]);
    check(r.status == 1 && labelRefusals[k][1].test(r.text), labelRefusals[k][0] + ": status " + r.status + "\n" + r.text);
}

// ---- text beyond ASCII ------------------------------------------------------

var textCases = ["utf8-text.csv", "utf8-bom-text.csv", "ansi-text.csv"];
for (k = 0; k < textCases.length; k++) {
    r = runCase(textCases[k]);
    check(r.status == 0 && r.lines[0] == "Series \"Flugg\u00e4ste\" and 1 more: 20 observations, Stra\u00dfe 1 to Stra\u00dfe 20" &&
          /\n  Umsatz \(\u20ac\) +/.test(r.text) && r.text.indexOf("\n  Stra\u00dfe 20 ") > 0,
          textCases[k] + ": read as written\n" + r.text);
}
r = run([fso.BuildPath(casePath("donn\u00e9es"), "\u6570\u636e.csv")]);
check(r.status == 0 && r.lines[0] == "Series \"\u6570\u636e\": 36 observations, 1958-01 to 1960-12" &&
      section(r, "Automatic method selection") == report, "donn\u00e9es/\u6570\u636e.csv: a name beyond ASCII\n" + r.text);

// ---- files to refuse: exit status 1, the line and the field named ------

var refused = [
    ["not-a-number.csv", /line 5, field 2 \(value "passengers"\): "abc" is not a number\.\n  Write a number/],
    ["empty-value.csv", /line 7, field 2 \(value "passengers"\): the value is empty\.\n  Write the value/],
    ["decimal-comma-with-commas.csv", /line 4, field 3: the line has 3 fields, the header 2[^\n]*\n  A decimal comma needs fields separated by semicolons/],
    ["extra-field.csv", /line 9, field 3: the line has 3 fields, the header 2/],
    ["unclosed-quote.csv", /line 6, field 2: the quoted field has no closing quote\.\n  End the field/],
    ["text-after-quote.csv", /line 3, field 2: text follows the closing quote/],
    ["thousands-separator.csv", /line 11, field 2 \(value "passengers"\): "1\.359,5" is not a number\.\n  Write a number[^\n]*without thousands separators/],
    ["thousands-point-semicolon.csv", /line 22, field 2 \(value "passengers"\): "1\.090" is ambiguous: 1090 with "\." as a thousands separator, or 1\.09 with "\." as the decimal point[^\n]*\n  Write 1090 if it is a thousand or more, or 1\.09 if it is a decimal\./],
    ["thousands-comma-quoted.csv", /line 7, field 2 \(value "passengers"\): "1,120" is ambiguous: 1120 with "," as a thousands separator, or 1\.12 with "," as the decimal comma[^\n]*\n  Write 1120 if it is a thousand or more, or 1\.12 if it is a decimal\./],
    ["control-characters.csv", /line 6, field 2 \(value "passengers"\): "\\x1B\]0;title\\x07\\x1B\[31m363" is not a number\./],
    ["long-field.csv", /line 4, field 2 \(value "passengers"\): "x{60}\.\.\. \(5000 characters\)" is not a number\./],
    ["binary.xlsx.csv", /binary\.xlsx\.csv, line 1: the file holds NUL bytes; it is not a text file/],
    ["second-series-ends-early.csv", /line 32, field 3 \(value "half"\): the value is empty\.\n  Write the value; [^\n]*Removing the line would remove the other series' values of that period too/],
    ["thousands-comma-unquoted.csv", /line 9, field 3: the line has 3 fields, the header 2: "120" is one too many\.\n  If "1,120" is one value, it reads two ways: 1120 with "," as a thousands separator, or 1\.12 with a decimal comma\. Write 1120 if it is a thousand or more, or 1\.12 if it is a decimal\./],
    ["too-large.csv", /line 8, field 2 \(value "passengers"\): "1e400" is beyond the range of a double/],
    ["tabs.csv", /line 1: the fields are separated by tabs\.\n  Separate the fields by commas or semicolons/],
    ["missing-column.csv", /line 12, field 3 \(value "half"\): the field is missing/],
    ["header-only.csv", /the file holds 0 values per series after its header line; at least 3 are needed/],
    ["too-few.csv", /the file holds 2 values per series after its header line; at least 3 are needed/],
    ["blank-only.csv", /the file holds no data, only blank lines/],
    ["empty.csv", /the file is empty/],
    // The first line: digit groups without a header, a wide table, a
    // title, an empty first value, formulas kept as text.
    ["no-header-thousands.csv", /line 1: every line reads two ways: "3,400" is one value, 3400 with "," as a thousands separator, or 2 series \(3 and 400\) separated by commas; the file has no header line to say which\.\n  If it is one value, write it without the thousands separator \(3400\); if they are separate series, give the file a header line naming each column/],
    ["no-header-values-thousands.csv", /line 1: every line reads two ways: "3,400" is one value, 3400 with "," as a thousands separator, or a label and a value \(3 and 400\)/],
    ["no-header-decimal-comma.csv", /line 1: every line reads two ways: "340,00" is one value, 340\.00 with "," as the decimal comma, or 2 series \(340 and 00\)[^\n]*\n  If it is one value, write the decimal point \(340\.00\), or separate the fields by semicolons \(1958-01;340,00\)/],
    ["wide-table.csv", /line 1: the file is a wide table, the years as columns \(1958 to 1960\) and the months as rows \(Jan to Dec\)\.\n  The job needs one line per period, labelled with its year and period, and one column per series/],
    ["wide-table-years-as-rows.csv", /line 1: the file is a wide table, the years as rows \(1958 to 1960\) and the months as columns \(Jan to Dec\)\.\n  The job needs one line per period/],
    ["title-line.csv", /line 1: the line holds one field \("Airline passengers 1958 to 1960"\), the line after it 2 \(line 2\): the first line is a title or a note above the table\.\n  Remove it/],
    ["first-value-empty.csv", /line 1, field 2 \(value\): the value is empty\.\n  Write the value, or remove the line;[^\n]* If line 1 is the header, give each value column a name\./],
    ["formula-text.csv", /line 2, field 2: ="340\.00" is a spreadsheet formula that keeps the value as text[^\n]*\n  Save the values themselves/]
];
for (k = 0; k < refused.length; k++) {
    r = runCase(refused[k][0]);
    check(r.status == 1, refused[k][0] + ": status " + r.status + ", expected 1\n" + r.text);
    check(refused[k][1].test(r.text), refused[k][0] + ": message\n" + r.text);
    check(r.text.indexOf("Automatic method selection") < 0, refused[k][0] + ": no forecast after a refusal");
    check(r.lines.length == 0 && r.errors.length > 0, refused[k][0] + ": the refusal goes to standard error");
}
for (k = 0; k < labelRefusals.length; k++) {
    r = runCase(labelRefusals[k][0]);
    check(r.lines.length == 0 && r.errors.length > 0, labelRefusals[k][0] + ": the refusal goes to standard error");
}
check(clean.errors.length == 0, "clean.csv: nothing on standard error\n" + clean.errors.join("\n"));

// A column whose other values show "." as the decimal point reads 1.090 as
// a decimal.
r = runCase("three-decimals.csv");
check(r.status == 0 && /\n  1960-01 +1\.0417 /.test(r.text), "three-decimals.csv: 1.090 read as a decimal\n" + r.text);

// ---- arguments: exit status 2 and what is wrong -------------------------

var arguments_ = [
    [[casePath("clean.csv"), "abc"], /PERIODS must be a whole number from 1 to 10000[^;]*; "abc" is not\./],
    [[casePath("clean.csv"), "1.5"], /PERIODS must be a whole number[^;]*; "1\.5" is not\./],
    [[casePath("clean.csv"), "0"], /PERIODS must be a whole number from 1[^;]*; 0 is out of range\./],
    [[casePath("clean.csv"), "12", "abc"], /SEASON must be a whole number from 1 to 1000 \([^)]*\); "abc" is not\./],
    [[casePath("clean.csv"), "12", "-5"], /SEASON must be a whole number from 1 to 1000 \([^)]*\); -5 is out of range\./],
    [[casePath("clean.csv"), "12", "4", "x"], /too many arguments \(4\)/],
    [[], /FILE is missing/],
    [[casePath("no-such-file.csv")], /no-such-file\.csv" does not exist/],
    [[folder], /is a folder; name a CSV file/]
];
for (k = 0; k < arguments_.length; k++) {
    r = run(arguments_[k][0]);
    check(r.status == 2, "arguments " + arguments_[k][0].join(" ") + ": status " + r.status + "\n" + r.text);
    check(arguments_[k][1].test(r.text) && /usage: /.test(r.text),
          "arguments " + arguments_[k][0].join(" ") + ": message\n" + r.text);
    check(r.lines.length == 0, "arguments " + arguments_[k][0].join(" ") + ": the refusal goes to standard error");
}

// No refusal echoes a control character of the file or a field of
// thousands of characters.
for (k = 0; k < refused.length; k++) {
    r = runCase(refused[k][0]);
    check(!/[\u0000-\u0008\u000B-\u001F\u007F]/.test(r.text) && r.text.length < 1000,
          refused[k][0] + ": the message shows the file's text escaped and cut");
}

// The main job's usage line replaces the client's in an argument refusal.
var jobUsage = "usage: bash scripts/main-job.sh [FILE.csv] [PERIODS] [SEASON]";
r = run([casePath("clean.csv"), "12", "0"], jobUsage);
check(r.status == 2 && r.text.indexOf(jobUsage) > 0 && r.text.indexOf("forecast.js") < 0,
      "SEASON 0 under the main job: its usage line\n" + r.text);

// ---- methods that do not apply: reported, and the table goes on ---------

// The hold-out table's method rows: {name: figures or reason}.
function methodRows(result) {
    var rows = {}, m, lines = section(result, "Hold-out check").split("\n");
    for (var i = 0; i < lines.length; i++) {
        if ((m = /^  \((\d+)\) +(.*?) +(\d+\.\d\d) +(\d+\.\d\d|-)$/.exec(lines[i])) != null) rows[m[2]] = "figures";
        else if ((m = /^  +(.*?) +not applicable: (.+)$/.exec(lines[i])) != null) rows[m[1]] = m[2];
    }
    return rows;
}

var sparse = runCase("intermittent.csv");
var rows = methodRows(sparse);
check(sparse.status == 0, "intermittent.csv: status " + sparse.status + "\n" + sparse.text);
check(rows["Croston (intermittent demand)"] == "figures", "intermittent.csv: a Croston row\n" + sparse.text);
check(rows["Box-Jenkins (0,1,1)(0,1,1)12"] !== undefined && rows["Box-Jenkins (0,1,1)(0,1,1)12, log"] === undefined &&
      /Note: the log Box-Jenkins model is skipped: a value is zero or negative/.test(sparse.text),
      "intermittent.csv: the log model skipped\n" + sparse.text);
check(rows["simple exponential smoothing"] == "figures" && rows["Holt-Winters, additive"] !== undefined,
      "intermittent.csv: the other rows in place\n" + sparse.text);

var short_ = runCase("twenty-months.csv");
rows = methodRows(short_);
check(short_.status == 0, "twenty-months.csv: status " + short_.status + "\n" + short_.text);
check(/^Data set is too small|^Invalid seasonal length/.test(rows["Holt-Winters, multiplicative"] || "") &&
      /\(engine error 30\d\d\)$/.test(rows["Holt-Winters, multiplicative"]),
      "twenty-months.csv: Holt-Winters not applicable with the engine's reason\n" + short_.text);
check(/\(engine error 30\d\d\)$/.test(rows["Box-Jenkins (0,1,1)(0,1,1)12, log"] || ""),
      "twenty-months.csv: Box-Jenkins not applicable\n" + short_.text);
check(rows["simple exponential smoothing"] == "figures" && /\n  1959-08 +559\.75 +\d/.test(short_.text),
      "twenty-months.csv: the rest of the table in place\n" + short_.text);

var weekly = runCase("weekly.csv", ["8", "52"]);
rows = methodRows(weekly);
check(weekly.status == 0, "weekly.csv 8 52: status " + weekly.status + "\n" + weekly.text);
check(/\(engine error 30\d\d\)$/.test(rows["Box-Jenkins (0,1,1)(0,1,1)52, log"] || ""),
      "weekly.csv 8 52: Box-Jenkins with season 52 not applicable\n" + weekly.text);
check(rows["simple exponential smoothing"] == "figures" && rows["Holt-Winters, multiplicative"] == "figures",
      "weekly.csv 8 52: the rest of the table in place\n" + weekly.text);
check(weekly.text.indexOf("season: 52 periods (from the SEASON argument)") > 0,
      "weekly.csv 8 52: the season given\n" + weekly.text);

// ---- yearly data: no season, and a positive forecast for positive data --

var yearly = runCase("yearly-inventories.csv", ["5"]);
check(yearly.status == 0, "yearly-inventories.csv: status " + yearly.status + "\n" + yearly.text);
check(yearly.text.indexOf("(Selvane 0, 5, -3, -2, 1, -3)") > 0 &&
      yearly.text.indexOf("season: none (from the yearly labels)") > 0,
      "yearly-inventories.csv: the settings for yearly data\n" + yearly.text);
var forecasts = section(yearly, "  forecasts with", "Hold-out").split("\n");
var positive = forecasts.length == 6;
for (k = 1; k < forecasts.length; k++) {
    var m = /^    (19\d\d) +(-?[\d.]+) /.exec(forecasts[k]);
    positive = positive && m != null && m[1] == String(1988 + k) && parseFloat(m[2]) > 0;
}
check(positive, "yearly-inventories.csv: five positive forecasts 1989 to 1993\n" + yearly.text);

// A value that the selection replaced as an outlier is named, with its old
// and its new value.
var outlier = runCase("outlier.csv", ["3"]);
check(outlier.status == 0 &&
      /\n  outliers replaced by the selection \(the fit is on the replaced values\): 1997 400\.00 -> \d+\.\d\d\r?\n/.test(outlier.text),
      "outlier.csv: the replaced value named\n" + outlier.text);

// With a hold-out the selection replaces outliers on its copy only: the
// report names them as flagged and left in the fit.
var tenfold = runCase("airline-tenfold-1955-06.csv");
check(tenfold.status == 0 &&
      /\n  outliers that the selection flagged and replaced on its copy of the 132 values before the hold-out, left in the data and in the fit: 1955-06 3150\.00 \(replaced there by \d+\.\d\d\)\r?\n/.test(tenfold.text) &&
      tenfold.text.indexOf("the fit is on the replaced values") < 0,
      "airline-tenfold-1955-06.csv: the flagged value named, left in\n" + tenfold.text);
// A Box-Jenkins model prints its orders (no empty seasonal part) and its
// coefficients, nothing of its identification.
var block = section(tenfold, "  chosen:", "  outliers").split("\n");
var modelOnly = /^  chosen: Box Jenkins \(method 18\), model \(\d,\d,\d\)(\(\d,\d,\d\)12)?( on logarithms)?$/.test(block[0]) &&
    !/\(0,0,0\)12/.test(block[0]);
for (k = 3; k < block.length; k++) modelOnly = modelOnly && /^  Box Jenkins (AR|MA|AR Seasonal|MA Seasonal|Constant) Param[^:]*: -?\d/.test(block[k]);
check(modelOnly && block.length >= 4, "airline-tenfold-1955-06.csv: the model and its coefficients only\n" + block.join("\n"));
// The ranking said for what it is, the residual check's degrees of freedom,
// the criteria's scale.
check(/ranked by a rolling-origin error over the last 8 periods: [^\n]*\n    \(fitted on the values before them/.test(clean.text) &&
      /Ljung-Box on the residuals Q\(\d+\) [\d.]+ with \d+ degrees of freedom \(\d+ lags less the 3 fitted constants of the method\)/.test(clean.text) &&
      /AIC [\d.]+, BIC [\d.]+ \(the engine's scale/.test(clean.text), "clean.csv: the ranking, Ljung-Box and AIC said as they are\n" + clean.text);
var zero = runCase("all-zero.csv");
check(zero.status == 0 && zero.text.indexOf("MAPE not defined (every value is zero)") > 0 && !/MAPE [\d.]+%/.test(zero.text),
      "all-zero.csv: no MAPE on zero data\n" + zero.text);
// The same rule as the engine's MAPE: data in a unit of 1e-300 are not zero,
// in the report and in the table of every series.
var tiny = runCase("tiny-unit.csv");
check(tiny.status == 0 && /fit over the data: MAE [^,]+, MAPE \d+\.\d\d%, RMSE/.test(tiny.text) &&
      tiny.text.indexOf("not defined") < 0 && /\n  passengers +\S+ +\d+\.\d\d% /.test(tiny.text) &&
      /\n  half +\S+ +\d+\.\d\d% /.test(tiny.text), "tiny-unit.csv: the MAPE of data that are not zero\n" + tiny.text);
// Labels that look like dates of a form the job does not read: said, with
// the SEASON argument named; hourly times are such labels.
var unread = [["hourly.csv", /The labels look like dates with times of day \("2021-01-01 01:00", line 3\)/],
              ["spreadsheet-day-numbers.csv", /The labels look like a spreadsheet's day numbers \("43801" is 2019-12-02\)/],
              ["decimal-years.csv", /The labels look like years written as decimal numbers \("1975\.0"\)/]];
for (k = 0; k < unread.length; k++) {
    r = runCase(unread[k][0]);
    check(r.status == 0 && unread[k][1].test(r.text) && /no season is taken from them[^\n]*Give the season as the SEASON argument/.test(r.text) &&
          r.text.indexOf("season: none (from the labels of no known calendar)") > 0, unread[k][0] + ": the labels said\n" + r.text);
}
r = runCase("hourly.csv", ["12", "24"]);
check(r.status == 0 && r.text.indexOf("season: 24 periods (from the SEASON argument)") > 0 && r.text.indexOf("The labels look like") < 0,
      "hourly.csv 12 24: the season given\n" + r.text);
// An exact fit is said where AIC and BIC have no finite value; an R square
// that the engine floors at 0 is said for what it is.
r = runCase("exact-fit.csv");
check(r.status == 0 && /R-squared 1\.0000 \(an exact fit\)\n  AIC and BIC not defined: an exact fit/.test(r.text) &&
      !/AIC -?\d/.test(r.text), "exact-fit.csv: an exact fit said\n" + r.text);
check(/R-squared 0\.0000 \(the engine floors it at 0: the fit is worse than the mean of the data\)/.test(outlier.text),
      "outlier.csv: the floored R square said\n" + outlier.text);
// Twelve forecasts from three values come with a caution.
r = runCase("three-values.csv");
check(r.status == 0 && /\n  Caution: 12 forecasts from 3 values: /.test(r.text), "three-values.csv: a caution\n" + r.text);
r = runCase("three-values.csv", ["2"]);
check(r.status == 0 && r.text.indexOf("Caution") < 0, "three-values.csv 2: no caution\n" + r.text);
var falling = runCase("falling.csv", ["6"]);
check(falling.status == 0 && /\n    2015 +-\d[^\n]*\n(    [^\n]*\n)*  Note: \d+ forecasts are below zero \(from 201\d on\), although no value of the series is/.test(falling.text),
      "falling.csv: a note on the forecasts below zero\n" + falling.text);

// ---- layout: exponent form, columns under their header ------------------

var huge = runCase("huge-values.csv", ["3"]);
check(huge.status == 0, "huge-values.csv: status " + huge.status + "\n" + huge.text);
var longest = 0;
for (k = 0; k < huge.lines.length; k++)
    if (huge.lines[k].indexOf("outliers replaced") < 0) longest = Math.max(longest, huge.lines[k].length);
check(longest < 200 && /\n    \+1 +\d\.\d+e\+\d+ +\[/.test(huge.text), "huge-values.csv: exponent form, lines of " + longest +
      " characters\n" + huge.text);
// Every row of the per-period table ends at the same column as its header.
var periodTable = section(huge, "  period ", "  (1) to").split("\n");
var aligned = periodTable.length > 2;
for (k = 1; k < periodTable.length; k++) aligned = aligned && periodTable[k].length == periodTable[0].length;
check(aligned, "huge-values.csv: the per-period table's columns line up\n" + periodTable.join("\n"));

// ---- numbers: correctly rounded, never NaN or Infinity --------------------

var numbers = [[0.02296, 4, "0.0230"], [0.00557, 3, "0.006"], [0.05, 1, "0.1"], [446.35, 1, "446.4"],
               [1.005, 2, "1.00"], [0.125, 2, "0.12"], [0.375, 2, "0.38"], [-0.001, 2, "0.00"], [-2.5, 0, "-2"],
               [123456789.987, 2, "123456789.99"], [9.9999e9, 3, "9999900000.000"], [9.46912345678e9, 1, "9469123456.8"],
               [1.5e14, 1, "1.500e+14"], [-3.4065e250, 1, "-3.407e+250"],
               [1.7976931348623157e308, 1, "1.798e+308"], [1e-300, 2, "1.000e-300"],
               [NaN, 2, "n/a"], [Infinity, 1, "n/a"], [-Infinity, 1, "n/a"],
               // Within the rounding of zero against the level of the data
               // (the third number): 0; not against data of that size.
               [-2.220446049250313e-16, 1, "0.0", 622], [4.263256414560601e-14, 2, "0.00", 100],
               [-2.220446049250313e-16, 1, "-2.220e-16", 1e-15], [1e-300, 2, "1.000e-300", 1e-300],
               [5.6e-15, 3, "0.000", 100], [3.4e-298, 1, "3.400e-298", 6.2e-298],
               [-3.1e-9, 1, "0.0", 622], [2.5e-6, 2, "0.00", 0.5], [2.5e-6, 2, "2.500e-6", 4e-6],
               // In exponent form, down to the last digit the data carry
               // (the fifth number, its power of ten), at least four
               // significant digits and at most 17; in fixed form at least
               // the data's decimals, up to 17 significant digits.
               [4.535758123e252, 1, "4.535758e+252", 6.2e252, 246], [-3.4065e250, 1, "-3.406500e+250", 6.2e252, 244],
               [9.99999996e252, 1, "1.000000e+253", 9e252, 246], [1.5e14, 1, "1.500e+14", 1.5e14, 13],
               [123456789012345.625, 1, "1.2345678901234562e+14", 2e14, -3], [4.589767e-298, 1, "4.589767e-298", 6.2e-298, -304],
               [9469123456.78, 1, "9469123456.78", 9.5e9, -2], [0.31254, 1, "0.3125", 0.35, -4],
               [0.04, 1, "0.04", 0.52, -2], [0.04, 1, "0.0", 0.52, -1], [446.35, 1, "446.4", 622, 0],
               [0.02296, 4, "0.0230", 1.1, -2], [0, 1, "0.00", 0.52, -2], [1.7e-17, 1, "0.00", 0.52, -2],
               [0.1 + 0.2, 1, "0.30000000000000004", 0.5, -20]];
for (k = 0; k < numbers.length; k++)
    check(num(numbers[k][0], numbers[k][1], numbers[k][3], numbers[k][4]) === numbers[k][2],
          "num(" + numbers[k][0] + ", " + numbers[k][1] + ", " + numbers[k][3] + ", " + numbers[k][4] + ") = " +
          num(numbers[k][0], numbers[k][1], numbers[k][3], numbers[k][4]) + ", not " + numbers[k][2]);
// The last digit a value's text carries, as a power of ten.
var lastDigits = [["340.25", -2], ["1200", 2], ["1200.50", -2], ["0", 0], ["3.400000e+252", 246], ["112,5", -1],
                  ["-1e-300", -300], ["0.3125", -4], ["5.", 0], ["1.7E+308", 307], ["1200e3", 5]];
for (k = 0; k < lastDigits.length; k++)
    check(lastDigitOf(lastDigits[k][0]) === lastDigits[k][1],
          "lastDigitOf(" + lastDigits[k][0] + ") = " + lastDigitOf(lastDigits[k][0]) + ", not " + lastDigits[k][1]);
// The sMAPE's denominator is |x| + |f|: a term lies in 0 to 200 for data of
// either sign, and is 0 where both are 0.
var termCases = [[smapeTerm(1.7e308, 1e307), 200 * 1.6 / 1.8], [smapeTerm(1.7e308, -1.7e308), 200],
                 [mapeTerm(1.7e308, -1.7e308), 200], [smapeTerm(100, 90), 200 * 10 / 190],
                 [smapeTerm(-1, 1.5), 200], [smapeTerm(-2, -1), 200 / 3], [smapeTerm(-0.3, 0.1), 200 * 0.4 / 0.4],
                 [smapeTerm(0, 0), 0], [smapeTerm(-1e-300, 1e-301), 200]];
for (k = 0; k < termCases.length; k++)
    check(isFinite(termCases[k][0]) && (termCases[k][1] == 0 ? termCases[k][0] == 0
                                        : Math.abs(termCases[k][0] / termCases[k][1] - 1) < 1e-12),
          "sMAPE/MAPE term " + k + ": " + termCases[k][0] + ", expected " + termCases[k][1]);
// Data near the largest double: the forecasts and the hold-out check
// print; an interval whose half-width no double holds is left out with a
// note, a bound beyond the largest double is said so. [file, what the
// report must hold]
var nearLargest = [
    ["near-largest.csv", /\n  forecasts, without the engine's 95% fit-error interval: its half-width \(1\.25 MAE t g\(h\)\) lies beyond the largest double, 1\.798e\+308 \(engine error 3004\):\r?\n    2010 +\d\.\d{3,16}e\+30\d\r?\n    2011 +\d\.\d{3,16}e\+30\d\r?\n    2012 +\d\.\d{3,16}e\+30\d\r?\n\r?\nHold-out check/],
    ["near-largest-steady.csv", /\n    2010 +1\.79\d{2,15}e\+308 +\[1\.79\d{2,15}e\+308, +> 1\.798e\+308\]\r?\n(    [^\n]*\n)*  Note: a bound shown as > 1\.798e\+308 or < -1\.798e\+308 lies beyond the largest double[^\n]*\r?\n\r?\nHold-out check/]
];
for (k = 0; k < nearLargest.length; k++) {
    var nearMax = runCase(nearLargest[k][0], ["3"]);
    check(nearMax.status == 0 && nearLargest[k][1].test(nearMax.text) && !/NaN|Infinity|n\/a/.test(nearMax.text) &&
          nearMax.errors.length == 0, nearLargest[k][0] + " 3: the forecasts and what the interval is\n" + nearMax.text);
}

// A hold-out forecast within the data's rounding of zero counts as the 0.0
// the table prints: (0, 0) adds 0 to the sMAPE and (3, 0) adds 200.
// So does a forecast that prints as 0.0 beside whole numbers (-0.04).
var zeroForecasts = [-2.220446049250313e-16, -0.04, 0.04];
for (k = 0; k < zeroForecasts.length; k++) {
    var zeroForecast = zeroForecasts[k];
    var tinyForecast = {Value: function (i) { return zeroForecast; }, ForecastMethodNumber: 5,
                        Selvane: function () {}, ForecastDoubleExponentialSmoothingHolt: function () {},
                        ForecastExponentialSmoothing: function () {}, ForecastCroston: function () {}};
    var holdOutLines = [];
    holdOutCheck(function (text) { holdOutLines.push(text); },
                 {columns: [[2, 0, 3, 0, 0, 4, 0, 2, 0, 3, 0, 2]], labels: ["1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"],
                  lastDigits: [0]},
                 1, function () { return tinyForecast; });
    var holdOutText = holdOutLines.join("\n");
    check(/\(1\) +selection[^\n]* 100\.00 /.test(holdOutText) && /\(5\) +simple exponential smoothing +100\.00 /.test(holdOutText) &&
          /\n  10 +3\.0 +0\.0 +0\.0 +0\.0 +0\.0\b/.test(holdOutText),
          "a forecast of " + zeroForecast + " counts as 0 in the sMAPE\n" + holdOutText);
}
// On data that cross zero every sMAPE of the hold-out table lies in 0 to 200.
var crossing = ["temperatures.csv", "tiny-and-normal.csv"];
for (k = 0; k < crossing.length; k++) {
    r = runCase(crossing[k]);
    // The rows of the method table: from its header to the blank line.
    var figures = section(r, "       method").split("\n\n")[0].split("\n"), inRange = figures.length > 2;
    for (var fl = 1; fl < figures.length; fl++) {
        var fig = /\s(-?\d+\.\d\d)\s+(-?\d+\.\d\d|-)$/.exec(figures[fl]);
        if (fig) inRange = inRange && +fig[1] >= 0 && +fig[1] <= 200;
    }
    check(r.status == 0 && inRange, crossing[k] + ": every sMAPE within 0 to 200\n" + r.text);
}

// ---- the first line of data, line numbers after blank lines, remedies --
// ---- that must not corrupt the file, other forms of month labels ------

// [file, arguments, status, what the report or the refusal must hold]
var formCases = [
    ["header-first-total.csv", [], 1, /line 2, field 1 \(label "Month"\): "Total" is not a date like the labels after it \("1958-01", line 3, and every later one\)\.\n  A total, a row number or a note does not belong among the data: remove the line/],
    ["header-first-row-number.csv", [], 1, /line 2, field 1 \(label "Month"\): "1" is not a date like the labels after it \("1958-01", line 3/],
    ["header-first-other-form.csv", [], 1, /line 2, field 1 \(label "Month"\): "1957-12-01" is a date of another form than the labels after it \("1958-01", line 3, and every later one\)\.\n  Write the label like the others \(1957-12\)\./],
    ["number-above-values.csv", [], 0, /: 122 observations, 1 to 122\n  Line 1 \("2020"\) is read as the header, the column's name: [^\n]*If it is a value, write it as the others are written \(2020\.0\)\./],
    ["blank-then-total.csv", [], 1, /, line 39, field 1 \(label "month"\): "Grand Total" is not a date like the label before it \("1960-12", line 37\)\./],
    ["blank-then-not-a-number.csv", [], 1, /, line 13, field 2 \(value "passengers"\): "abc" is not a number\./],
    ["blank-lines-gap.csv", [], 1, /, line 10, field 1 \(label "month"\): "1958-07" follows "1958-05" \(line 7\): 1 period is missing between them: 1958-06\./],
    ["no-header-thousands-first-lines.csv", [], 1, /, line 1: "1,300" reads two ways: one value, 1300 with "," as a thousands separator, or two values \(1 and 300\) separated by commas\. Lines 1 to 16 have 3 fields and line 17 \("2020-05,980"\) has 2; the file has no header line to say which\.\n  If it is one value, write it without the thousands separator \(1300\) on every line; if they are two series/],
    ["no-header-decimal-comma-first-lines.csv", [], 1, /, line 1: "13,0" reads two ways: one value, 13\.0 with "," as the decimal comma, or two values \(13 and 0\)[^\n]* Lines 1 to 16 have 3 fields and line 17 \("2020-05,9\.8"\) has 2[^\n]*\n  If it is one value, write the decimal point \(13\.0\) on every line, or separate the fields by semicolons \(2019-01;13,0\)/],
    ["year-quarter-columns.csv", [], 1, /, line 2, fields 1 and 2 \("Year" and "Quarter"\): the period is written in two columns \("2019" and "Q1"\); the job reads one label column, then the values\.\n  Write the year and the quarter as one label, such as 2019-Q1 \("2019-Q1,120"\)/],
    ["year-quarter-no-header.csv", [], 1, /, line 1, fields 1 and 2: the period is written in two columns \("2019" and "Q1"\)[^\n]*\n  Write the year and the quarter as one label, such as 2019-Q1 \("2019-Q1,120"\), and remove the second column from every line\./],
    ["year-month-columns.csv", [], 1, /, line 2, fields 1 and 2 \("Year" and "Month"\): the period is written in two columns \("1958" and "Jan"\)[^\n]*\n  Write the year and the month as one label, such as 1958-01 \("1958-01;340,00"\)/],
    ["header-first-label-empty.csv", [], 1, /, line 2, field 1 \(label "Month"\): the label is empty, unlike the labels after it \("1958-01", line 3, and every later one\)\.\n  Write the label of its period/],
    ["repeated-header.csv", [], 1, /, line 26: the line repeats the header line \(line 1, "Month,Sales"\): a second header pasted among the data\.\n  Remove line 26;/],
    ["form-yyyymm.csv", [], 0, /: 36 observations, 195801 to 196012\n[^]*season: 12 periods \(from the monthly labels\)[^]*\n    196101 +\d+\.\d[^]*\n    196112 +\d/],
    ["form-month-spanish.csv", [], 0, /\n  The labels look like dates of a form the job does not read \("ene-2019"\): no season is taken from them[^\n]*SEASON argument/],
    ["form-month-spanish-yy.csv", [], 0, /\n  The labels look like dates of a form the job does not read \("ene-19"\)[^\n]*SEASON argument/],
    ["form-month-french.csv", [], 0, /\n  The labels look like dates of a form the job does not read \("janv\. 2020"\)[^\n]*SEASON argument/],
    ["form-month-german.csv", [], 0, /\n  The labels look like dates of a form the job does not read \("Januar 2020"\)[^\n]*SEASON argument/],
    ["form-month-spanish.csv", ["12", "12"], 0, /season: 12 periods \(from the SEASON argument\)/],
    ["billions.csv", [], 0, /\n    1961-01 +\d{11}\.\d\d +\[ *\d{11}\.\d\d, +\d{11}\.\d\d\]\n/],
    ["weekly-short.csv", [], 0, /held back, forecast from the 8 observations before them\.\n  Caution: 52 periods forecast from 8 values/],
    // Values in exponent form with the digits the data carry (written
    // with 7 significant digits): the forecasts, their interval, the fit's
    // errors, the held-back values and their forecasts.
    ["huge-values.csv", ["3"], 0, /MAE \d\.\d{5}e\+251, [^\n]*RMSE \d\.\d{5}e\+251[^]*\n    \+1 +\d\.\d{6}e\+252 +\[\d\.\d{6}e\+252, +\d\.\d{6}e\+252\]\n[^]*\n  period 34 of the long run +4\.612500e\+252 +\d\.\d{6}e\+252 /],
    ["tiny-unit.csv", [], 0, /Level Final Value: \d\.\d{6}e-298\n[^]*\n    1961-01 +\d\.\d{6}e-298 +\[\d\.\d{6}e-298, +\d\.\d{6}e-298\]\n[^]*\n  half +Holt-Winters +[\d.]+% +1961-01 \d\.\d{6}e-298 /],
    // Data below 0.1: in exponent form, not 0.0 and 0.1 throughout.
    ["small-decimals.csv", [], 0, /\n    1961-01 +\d\.\d{3}e-2 +\[\d\.\d{3}e-2, +\d\.\d{3}e-2\]\n[^]*\n  1960-01 +4\.170e-2 +\d\.\d{3}e-2 /],
    // A typing error in a run of yyyymm labels: refused where it is, not
    // read as numbers (forecasts 196013, ...).
    ["form-yyyymm-typo.csv", [], 1, /, line 13, field 1 \(label "month"\): "195813" is not a date like the label before it \("195811", line 12\)\.\n  Write the year and the month as the other labels do: six digits, the last two the month, 01 to 12 \(195812 follows 195811\)\./],
    // Month names of other languages that begin like English ones or take
    // a slash, month numbers without their year, fiscal years: the note,
    // and forecasts labelled +1, +2, ...
    ["form-month-dutch.csv", [], 0, /\n  The labels look like dates of a form the job does not read \("jan-2019"\): no season is taken from them, and the forecasts are labelled \+1, \+2, \.\.\. Give the season as the SEASON argument[^]*\n    \+1 /],
    ["form-month-portuguese-slash.csv", [], 0, /\n  The labels look like dates of a form the job does not read \("jan\/2019"\)[^\n]*SEASON argument[^]*\n    \+1 /],
    ["form-month-german-abbr.csv", [], 0, /\n  The labels look like dates of a form the job does not read \("Jan\. 2019"\)[^\n]*SEASON argument[^]*\n    \+1 /],
    ["month-numbers.csv", [], 0, /\n  The labels look like month numbers without their year \(1 to 12, then 1 again\): no season is taken from them, and the forecasts are labelled \+1, \+2, \.\.\.[^]*\n    \+1 /],
    ["fiscal-years.csv", [], 0, /\n  The labels look like fiscal years \("FY1975"\)[^\n]*SEASON argument/],
    // The note names the labels the forecasts are given.
    ["spreadsheet-day-numbers.csv", [], 0, /the forecasts are labelled 43871, 43872, \.\.\. Give[^]*\n    43871 /],
    // Newest first with a month written twice: the gap where it is.
    ["newest-first-repeat.csv", [], 1, /, line 11, field 1 \(label "month"\): "1960-04" follows "1960-02" \(line 12\): 1 period is missing between them: 1960-03\./],
    // Below the data, a note and a pivot table's "(blank)" row; a total
    // below one column of values.
    ["trailing-note.csv", [], 1, /, line 39, field 1 \(label "month"\): "Source: airline statistics" is not a date like the label before it \("1960-12", line 37\)\.\n  A total, a note or any other line that is not a period does not belong among the data: remove the line/],
    ["pivot-blank-row.csv", [], 1, /, line 38, field 1 \(label "Row Labels"\): "\(blank\)" is not a date like the label before it \("1960-12", line 37\)\.\n  A total, a note/],
    ["values-only-total.csv", [], 1, /, line 39, field 1 \(value "passengers"\): "Total" is not a number\.\n  A total or a note below the values does not belong among the data: remove the line\. If it is a value, write a number/],
    // A row index before the labels.
    ["row-index-column.csv", [], 1, /, line 2, field 1: the first column numbers the lines \("0", "1", \.\.\.\) and the second holds the labels \("1958-01"\): a row index written before the table\.\n  Remove the first column from every line and from the header line, so that each line starts with its label \("1958-01,340\.00"\)\./],
    ["row-index-column-no-header.csv", [], 1, /, line 1, field 1: the first column numbers the lines \("1", "2", \.\.\.\)[^\n]*\n  Remove the first column from every line, so that/],
    // The fit's errors with the digits the data carry: rates around 0.03
    // written with five decimals, rates near 1 with four.
    ["rates.csv", [], 0, /\n  fit over the data: MAE [1-9]\.\d{3}e-5, MAPE [\d.]+%, RMSE [1-9]\.\d{3}e-5, /],
    ["three-decimals.csv", [], 0, /\n  fit over the data: MAE 0\.\d{4}, MAPE [\d.]+%, RMSE 0\.\d{4}, /],
    // The defaults' ranking by squared errors on values of order 1e252: in words.
    ["huge-values.csv", [], 0, /\n +selection, defaults \(Selvane 0, 4\)  not applicable: the defaults rank the methods by their sum of squared errors, beyond the largest double \(1\.8e308\) on values of order 1e252\n/],
    // A column of text between the labels and the values.
    ["text-column.csv", [], 1, /, line 2, field 2 \("region"\): "North" is text, and so is that field on every line: a column of text between the labels and the values[^\n]*\n  Remove the second column \("region"\) from every line and from the header line, so that each line holds its label and its values \("1958-01,340\.00"\)\./],
    ["text-column-no-header.csv", [], 1, /, line 1, field 2: "EUR" is text, and so is that field on every line: a column of text between the labels and the values[^\n]*\n  Remove the second column from every line, so that each line holds its label and its values \("1958-01;340,00"\)\./],
    // Forecasts, intervals and the hold-out table with the decimals the
    // data carry: a held-back 0.04 written with two decimals is 0.04 (and
    // counts in the MAPE), not 0.0; shares written 0.3125, not 0.3.
    ["two-decimals-falling.csv", [], 0, /\n    17 +-?0\.\d\d +\[-?0\.\d\d, +-?0\.\d\d\]\n[^]*\(1\) +selection[^\n]* +\d+\.\d\d +\d+\.\d\d\n(?![^]*a held-back value is zero)[^]*\n  16 +0\.04 +0\.04 /],
    ["number-above-values.csv", [], 0, /\n    123 +0\.\d{4} +\[0\.\d{4}, +0\.\d{4}\]\n[^]*\n  119 +0\.3447 +0\.\d{4} /],
    ["constant.csv", [], 0, /, R-squared not defined \(the data are constant: there is no variation about their mean for a fit to explain; the fit is exact\)\n/]
];
for (k = 0; k < formCases.length; k++) {
    var fc = formCases[k];
    r = runCase(fc[0], fc[1]);
    check(r.status == fc[2] && fc[3].test(r.text), fc[0] + " " + fc[1].join(" ") + ": status " + r.status + ", expected " +
          fc[2] + "\n" + r.text);
    if (fc[2] == 1) check(r.lines.length == 0 && r.errors.length > 0, fc[0] + ": the refusal goes to standard error");
}
// Six digits that are not a year and a month are numbers, not a calendar.
var numbered = {labels: ["201911", "201912", "201913", "201914"], lines: [2, 3, 4, 5], columns: [[1, 2, 3, 4]], header: true, labelName: "n"};
check(calendarOf("x.csv", numbered) === null, "201911 to 201914: no calendar");

// ---- a failure of the job itself: status 3, not the file's -------------

// An object the host cannot create is the job's failure (status 3, said
// not to be the file's fault); an engine error, with its catalogue number,
// is the data's (status 1).
var savedReadTable = readTable;
readTable = function () { throw {number: -2146827859, description: "Automation server can't create object"}; };
r = runCase("clean.csv");
check(r.status == 3 && r.lines.length == 0 &&
      /^error: the job failed: Automation server can't create object; this is not a fault of the data file\./.test(r.errors.join("\n")),
      "a host failure: status " + r.status + ", expected 3\n" + r.text);
readTable = function () { throw {number: -2147467259, description: "Error: 3004\nError Desc: Divided by zero"}; };
r = runCase("clean.csv");
check(r.status == 1 && r.lines.length == 0 && r.errors.join("\n") == "error: Divided by zero (engine error 3004)",
      "an engine error: status " + r.status + ", expected 1\n" + r.text);
readTable = savedReadTable;

// ---- the exit status of a process of its own ---------------------------

var shell = new ActiveXObject("WScript.Shell");
function processStatus(args) {
    return shell.Run("cscript //nologo \"" + clientPath + "\" " + args, 0, true);
}
check(processStatus("\"" + casePath("not-a-number.csv") + "\"") == 1, "a refused file ends the process with status 1");
check(processStatus("\"" + casePath("clean.csv") + "\" abc") == 2, "a wrong argument ends the process with status 2");

if (failures == 0) WScript.Echo("ALL PASSED");
