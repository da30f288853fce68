// Example client of QDInterface: forecasts the series of a CSV file through
// the automation objects, the way the main job (scripts/main-job.sh) runs it.
//
//   cscript //nologo forecast.js FILE.csv [PERIODS] [SEASON]
//
// FILE.csv holds a label column and one or more value columns, one series
// per value column, with or without a header line; fields separated by
// commas or semicolons, quoted or not; with semicolons a value may have a
// decimal comma. A UTF-8 byte order mark, CRLF, LF or CR line ends and
// blank lines are accepted. Anything else is refused with the line, the
// field and what to change, and exit status 1.
//
// 1. The automatic method selection with the recommended settings (the
//    season length, the hold-out and the error measure computed): the
//    method chosen, its parameters with their roles, its fit, the fit
//    criteria and the residual check, and PERIODS forecasts (12 by default)
//    with the engine's fit-error interval.
// 2. Several value columns: the selection runs over every series of the
//    matrix, one summary line per series; the full report is the first
//    series'.
// 3. A hold-out check on the first series: the last season is held back
//    and forecast by the selection (recommended settings and defaults) and
//    by single methods chosen to suit the data; each method's error on the
//    held-back values. A method that the engine refuses for these data is
//    shown as not applicable, with the engine's reason.
//
// SEASON is the number of periods per year (1: no season). By default it
// follows from the labels: 12 for months ("1949-01"), 4 for quarters
// ("1949-Q1"); years and other labels are taken as data without a season.
//
// Exit status: 0 done, 1 the data refused (or the engine refused every
// method), 2 wrong arguments.

var QD_MEASUREMENT = 16;
var QD_CONFIDENCE_INTERVAL = 23;
var QD_FORECAST = 29;
var QD_MEAN_ABSOLUTE_ERROR = 2011;
var QD_MEAN_ABSOLUTE_PERCENTAGE_ERROR = 2012;
var QD_ROOT_MEAN_SQUARE_ERROR = 2023;
var QD_ALPHA = 2028, QD_BETA = 2029, QD_GAMMA = 2030;
var QD_LJUNG_BOX = 2054;
var QD_AIC = 2055;
var QD_BIC = 2056;
var QD_R_SQUARE = 2057;
var QD_SEASONAL_INDEX = 4002;
var QD_INITIAL_SEASONAL_INDEX = 4015;
var QD_SELVANE_METHOD_RANK = 4011;
var QD_COMPUTE = -3;
var QD_NON_SEASONAL = -2;
var HOLT_WINTERS = 14, HOLT = 9, EXPONENTIAL_SMOOTHING = 5, CROSTON = 24, BOX_JENKINS = 18;
var QD_LAMDA = 2034;

// The fewest values a series may have: the selection needs two, the fit
// statistics and the interval one more.
var MIN_VALUES = 3;
var MAX_PERIODS = 10000;
var MAX_SEASON = 1000;

// The results that the report prints in lines of their own.
var PRINTED_ELSEWHERE = {2011: 1, 2012: 1, 2023: 1, 2054: 1, 2055: 1, 2056: 1, 2057: 1, 4011: 1};

var METHOD_NAMES = {4: "moving average", 5: "exponential smoothing", 6: "linear regression",
                    7: "adaptive exponential smoothing", 8: "Brown double smoothing", 9: "Holt",
                    10: "Brown triple smoothing", 14: "Holt-Winters", 15: "weighted moving average",
                    18: "Box-Jenkins", 24: "Croston", 28: "new-product curve", 30: "average"};
function methodName(code) { return METHOD_NAMES[code] || "method " + code; }

// What each smoothing constant smooths, by method: the engine's Holt-Winters
// beta smooths the seasonal factors and its gamma the trend.
function roles(pairs) {
    var map = {};
    for (var k = 0; k < pairs.length; k += 2) map[pairs[k]] = pairs[k + 1];
    return map;
}
var ROLES = {};
ROLES[EXPONENTIAL_SMOOTHING] = roles([QD_ALPHA, "level"]);
ROLES[HOLT] = roles([QD_ALPHA, "level", QD_GAMMA, "trend"]);
ROLES[HOLT_WINTERS] = roles([QD_ALPHA, "level", QD_BETA, "seasonal factors", QD_GAMMA, "trend"]);
ROLES[CROSTON] = roles([QD_ALPHA, "demand sizes and intervals"]);

var MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"];

// ---- text helpers ------------------------------------------------------

function padLeft(text, width) {
    text = String(text);
    while (text.length < width) text = " " + text;
    return text;
}

function padRight(text, width) {
    text = String(text);
    while (text.length < width) text += " ";
    return text;
}

function trim(text) { return String(text).replace(/^\s+|\s+$/g, ""); }

// A number with `digits` decimals; very large or very small magnitudes in
// exponent form, so that no column grows to hundreds of digits.
function num(x, digits) {
    if (typeof x != "number" || !isFinite(x)) return String(x);
    var a = Math.abs(x);
    if (a >= 1e9 || (a > 0 && a < Math.pow(10, -digits) / 2 && digits > 0 && a < 1e-4))
        return x.toExponential(Math.max(digits, 3));
    return x.toFixed(digits);
}

// Lines of a table: rows of cells, each column as wide as its widest cell;
// `align` holds "l" or "r" per column.
function tableLines(rows, align, indent) {
    var widths = [], r, c, lines = [];
    for (r = 0; r < rows.length; r++)
        for (c = 0; c < rows[r].length; c++)
            widths[c] = Math.max(widths[c] || 0, String(rows[r][c]).length);
    for (r = 0; r < rows.length; r++) {
        var cells = [];
        for (c = 0; c < rows[r].length; c++)
            cells.push(align.charAt(c) == "l" && c < rows[r].length - 1 ? padRight(rows[r][c], widths[c])
                       : align.charAt(c) == "l" ? rows[r][c] : padLeft(rows[r][c], widths[c]));
        lines.push(indent + cells.join("  "));
    }
    return lines;
}

// The engine's reason for an error, in words: its error report carries the
// text of the error catalogue ("Error Desc: ...") and the error number.
function engineReason(err) {
    var text = String(err.description || ""), desc = /Error Desc: ([^\r\n]*)/.exec(text),
        code = /Error: (\d+)/.exec(text);
    if (desc) return trim(desc[1]) + (code ? " (engine error " + code[1] + ")" : "");
    if (trim(text).length > 0) return trim(text).replace(/\s*[\r\n]+\s*/g, " ");
    return "error 0x" + (err.number >>> 0).toString(16) + " without a description";
}

// A refusal ends the run with a message and an exit status.
function Refusal(status, text) { this.status = status; this.text = text; }
function refuse(status, text) { throw new Refusal(status, text); }

// ---- the arguments -----------------------------------------------------

var USAGE = "usage: cscript //nologo forecast.js FILE.csv [PERIODS] [SEASON]";

function wholeNumberArgument(text, what, low, high, meaning) {
    text = String(text);
    if (!/^\s*[+-]?\d+\s*$/.test(text))
        refuse(2, what + " must be a whole number from " + low + " to " + high + " (" + meaning +
               "); \"" + text + "\" is not.\n" + USAGE);
    var value = parseInt(trim(text), 10);
    if (value < low || value > high)
        refuse(2, what + " must be a whole number from " + low + " to " + high + " (" + meaning +
               "); " + value + " is out of range.\n" + USAGE);
    return value;
}

// ---- reading the file --------------------------------------------------

var NUMBER = /^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$/;

// The text of the file. The file system object reads bytes in the ANSI code
// page (a UTF-8 byte order mark comes as three characters), or UTF-16 when
// the file starts with its byte order mark.
function readText(fso, path) {
    if (fso.FolderExists(path)) refuse(2, "FILE \"" + displayPath(path) + "\" is a folder; name a CSV file.\n" + USAGE);
    if (!fso.FileExists(path)) refuse(2, "FILE \"" + displayPath(path) + "\" does not exist.\n" + USAGE);
    if (fso.GetFile(path).Size == 0)
        refuse(1, displayPath(path) + ": the file is empty. It needs a label and a value on each line, " +
               "at least " + MIN_VALUES + " lines of values.");
    var text;
    try {
        var stream = fso.OpenTextFile(path, 1, false, 0);
        text = stream.AtEndOfStream ? "" : stream.ReadAll();
        stream.Close();
        if (text.charCodeAt(0) == 0xFF && text.charCodeAt(1) == 0xFE) {
            stream = fso.OpenTextFile(path, 1, false, -1);
            text = stream.AtEndOfStream ? "" : stream.ReadAll();
            stream.Close();
        }
    } catch (err) {
        refuse(1, displayPath(path) + ": the file cannot be read (" + engineReason(err) + ").");
    }
    if (text.charCodeAt(0) == 0xFEFF) text = text.substring(1);
    else if (text.charCodeAt(0) == 0xEF && text.charCodeAt(1) == 0xBB && text.charCodeAt(2) == 0xBF)
        text = text.substring(3);
    return text;
}

// A path as the user gave it: Wine's drive Z: is the Unix root.
function displayPath(path) { return /^Z:\//i.test(path) ? String(path).substring(2) : String(path); }

function fieldRefusal(path, lineNumber, fieldNumber, fieldName, problem, remedy) {
    refuse(1, displayPath(path) + ", line " + lineNumber + ", field " + fieldNumber +
           (fieldName ? " (" + fieldName + ")" : "") + ": " + problem + "\n  " + remedy);
}

// The fields of one line, quotes removed ("" inside quotes is one quote).
function splitFields(path, line, lineNumber, separator) {
    var fields = [], at = 0, n = line.length;
    for (;;) {
        var field = "", j = at;
        while (j < n && (line.charAt(j) == " " || line.charAt(j) == "\t")) j++;
        if (j < n && line.charAt(j) == "\"") {
            j++;
            for (;;) {
                if (j >= n)
                    fieldRefusal(path, lineNumber, fields.length + 1, null, "the quoted field has no closing quote.",
                                 "End the field with a quote (\"); a field cannot go on over several lines.");
                var c = line.charAt(j);
                if (c == "\"") {
                    if (line.charAt(j + 1) == "\"") { field += "\""; j += 2; continue; }
                    j++;
                    break;
                }
                field += c;
                j++;
            }
            while (j < n && (line.charAt(j) == " " || line.charAt(j) == "\t")) j++;
            if (j < n && line.charAt(j) != separator)
                fieldRefusal(path, lineNumber, fields.length + 1, null,
                             "text follows the closing quote: \"" + line.substring(j) + "\".",
                             "Put the whole field inside the quotes, or a \"" + separator + "\" after the closing quote.");
        } else {
            var end = line.indexOf(separator, j);
            if (end < 0) end = n;
            field = trim(line.substring(j, end));
            if (field.indexOf("\"") >= 0)
                fieldRefusal(path, lineNumber, fields.length + 1, null,
                             "a quote inside a field that does not start with one: " + field + ".",
                             "Quote the whole field and double the quotes inside it (\"a \"\"b\"\" c\").");
            j = end;
        }
        fields.push(field);
        if (j >= n) break;
        at = j + 1;
    }
    return fields;
}

// The value of a field, or null when it is not a number.
function parseValue(text, separator) {
    var t = trim(text);
    if (separator == ";" && /^[+-]?\d*,\d+([eE][+-]?\d+)?$/.test(t)) t = t.replace(",", ".");
    if (!NUMBER.test(t)) return null;
    return parseFloat(t);
}

// The data of a file: {names: [...], labels: [...], columns: [[...], ...],
// header: bool, separator}.
function readTable(fso, path) {
    var text = readText(fso, path);
    var lines = text.split(/\r\n|\r|\n/);
    var rows = [], separator = null, i;
    for (i = 0; i < lines.length; i++) {
        var line = lines[i];
        if (/^[\s,;]*$/.test(line)) continue;  // blank, or separators only
        if (line.indexOf("\u0000") >= 0)
            refuse(1, displayPath(path) + ", line " + (i + 1) + ": the line holds NUL characters; the file is not a " +
                   "text file in ANSI, UTF-8 or UTF-16 with its byte order mark.\n  Save it as CSV text.");
        if (separator == null) separator = chooseSeparator(path, line, i + 1);
        rows.push({number: i + 1, fields: splitFields(path, line, i + 1, separator)});
    }
    if (rows.length == 0)
        refuse(1, displayPath(path) + ": the file holds no data, only blank lines. It needs a label and a value on each " +
               "line, at least " + MIN_VALUES + " lines of values.");

    // Separators at the end of a line (as some spreadsheets write) add no
    // field: the first line's are dropped, and any line's beyond its width.
    var first = rows[0].fields, header = false;
    while (first.length > 1 && first[first.length - 1] == "") first.pop();
    if (first.length == 1) header = parseValue(first[0], separator) === null;
    else for (i = 1; i < first.length; i++) if (parseValue(first[i], separator) === null) header = true;
    var width = first.length;
    var valueColumns = width == 1 ? [0] : [];
    for (i = 1; i < width; i++) valueColumns.push(i);
    var names = [];
    for (i = 0; i < valueColumns.length; i++)
        names.push(valueColumns.length == 1 ? fso.GetBaseName(path)
                   : header && first[valueColumns[i]] != "" ? first[valueColumns[i]] : "column " + (valueColumns[i] + 1));
    var fieldName = function (k) {
        var what = width > 1 && k == 0 ? "label" : "value";
        return header && first[k] != "" ? what + " \"" + first[k] + "\"" : what;
    };

    var labels = [], columns = [];
    for (i = 0; i < valueColumns.length; i++) columns.push([]);
    for (var r = header ? 1 : 0; r < rows.length; r++) {
        var fields = rows[r].fields, number = rows[r].number;
        while (fields.length > width && fields[fields.length - 1] == "") fields.pop();
        if (fields.length < width)
            fieldRefusal(path, number, fields.length + 1, fieldName(fields.length),
                         "the field is missing: the line has " + fields.length + " field" +
                         (fields.length == 1 ? "" : "s") + ", the " + (header ? "header" : "first line") +
                         " " + width + ".",
                         "Give every line a " + (width > 1 ? "label and " : "") + (width - (width > 1 ? 1 : 0)) +
                         " value" + (width > 2 ? "s" : "") + ", separated by \"" + separator + "\".");
        if (fields.length > width)
            fieldRefusal(path, number, width + 1, null,
                         "the line has " + fields.length + " fields, the " + (header ? "header" : "first line") +
                         " " + width + ": \"" + fields[width] + "\" is one too many.",
                         separator == "," && /^\d+$/.test(fields[width])
                             ? "A decimal comma needs fields separated by semicolons (1949-01;112,5); " +
                               "with commas between fields write the decimal point (112.5)."
                             : "Remove the extra field, or give the header a name for every column.");
        for (var k = 0; k < valueColumns.length; k++) {
            var c = valueColumns[k], v = fields[c], x = parseValue(v, separator);
            if (v == "")
                fieldRefusal(path, number, c + 1, fieldName(c), "the value is empty.",
                             "Write the value, or remove the line; the methods need a value for every period.");
            if (x === null)
                fieldRefusal(path, number, c + 1, fieldName(c), "\"" + v + "\" is not a number.",
                             separator == "," && /^[+-]?\d*,\d+$/.test(v)
                                 ? "A decimal comma needs fields separated by semicolons (1949-01;112,5); " +
                                   "with commas between fields write the decimal point (112.5)."
                                 : "Write a number such as 112, -3.5 or 1.2e6" +
                                   (separator == ";" ? " (or 112,5)" : "") +
                                   ", without thousands separators or units.");
            if (!isFinite(x))
                fieldRefusal(path, number, c + 1, fieldName(c), "\"" + v + "\" is beyond the range of a double.",
                             "Write a value whose magnitude is below 1.7e308.");
            columns[k].push(x);
        }
        labels.push(width > 1 ? fields[0] : String(labels.length + 1));
    }
    if (labels.length < MIN_VALUES)
        refuse(1, displayPath(path) + ": the file holds " + labels.length + " value" + (labels.length == 1 ? "" : "s") +
               " per series" + (header ? " after its header line" : "") + "; at least " + MIN_VALUES +
               " are needed for a forecast.");
    return {names: names, labels: labels, columns: columns, header: header, separator: separator};
}

function chooseSeparator(path, line, lineNumber) {
    var outside = line.replace(/"[^"]*"/g, "");
    if (outside.indexOf(";") >= 0) return ";";
    if (outside.indexOf(",") >= 0) return ",";
    if (outside.indexOf("\t") >= 0 && /\S\t+\S/.test(outside))
        refuse(1, displayPath(path) + ", line " + lineNumber + ": the fields are separated by tabs.\n" +
               "  Separate the fields by commas or semicolons (save the file as CSV).");
    return ",";
}

// ---- periods and seasons -----------------------------------------------

// The labels' calendar: "month" (1949-01, 1949-1, 1949-01-01 with one day
// of the month throughout), "quarter" (1949-Q1), "year" (1949) or null.
function calendarOf(labels) {
    var kinds = [["month", /^\d{4}-(\d{1,2})$/], ["month", /^\d{4}-(\d{2})-\d{2}$/],
                 ["quarter", /^\d{4}-Q([1-4])$/], ["year", /^\d{4}$/]];
    for (var k = 0; k < kinds.length; k++) {
        var all = true;
        for (var i = 0; i < labels.length && all; i++) all = kinds[k][1].test(labels[i]);
        if (all && kinds[k][0] == "month" && k == 1)
            for (i = 1; i < labels.length && all; i++) all = labels[i].substring(8) == labels[0].substring(8);
        if (all) return kinds[k][0];
    }
    return null;
}

function labelAfter(labels, calendar, k) {
    var last = labels[labels.length - 1], m;
    if (calendar == "month" && (m = /^(\d{4})-(\d{1,2})(-\d{2})?$/.exec(last)) != null) {
        var month = parseInt(m[1], 10) * 12 + parseInt(m[2], 10) - 1 + k;
        var mm = month % 12 + 1;
        return Math.floor(month / 12) + "-" + (mm < 10 ? "0" : "") + mm + (m[3] || "");
    }
    if (calendar == "quarter" && (m = /^(\d{4})-Q([1-4])$/.exec(last)) != null) {
        var quarter = parseInt(m[1], 10) * 4 + parseInt(m[2], 10) - 1 + k;
        return Math.floor(quarter / 4) + "-Q" + (quarter % 4 + 1);
    }
    if (/^\d+$/.test(last)) return String(parseInt(last, 10) + k);
    return "+" + k;
}

// The name of the season of observation i (the engine's seasonal index
// slot i belongs to the season of observation i).
function seasonName(labels, calendar, season, i) {
    var m;
    if (calendar == "month" && season == 12 && (m = /^\d{4}-(\d{1,2})/.exec(labels[i])) != null)
        return MONTHS[parseInt(m[1], 10) - 1];
    if (calendar == "quarter" && season == 4) return labels[i].substring(5);
    return i < labels.length ? labels[i] : "season " + (i + 1);
}

// ---- the report --------------------------------------------------------

function seasonalSetting(season) { return season > 1 ? season : QD_NON_SEASONAL; }

function recommendedCall(periods, season) {
    return "Selvane 0, " + periods + ", -3, " + seasonalSetting(season) + ", 1, -3";
}

// The chosen method in words, with its season and decomposition.
function chosenText(series) {
    var code = series.ForecastMethodNumber;
    var text = series.ForecastMethodDescription + " (method " + code + ")";
    if (code == HOLT_WINTERS)
        text += ", season length " + series.SeasonalLength + ", " +
            (series.DecompositionType == 1 ? "additive" : "multiplicative");
    if (code == BOX_JENKINS) {
        // The model's orders (p,d,q)(P,D,Q)S, and whether it runs on logarithms.
        var q = function (type) { return series.Statistic(type); };
        text += ", model (" + q(2049) + "," + q(2037) + "," + q(2050) + ")";
        if (series.SeasonalLength > 1) text += "(" + q(2051) + "," + q(2040) + "," + q(2052) + ")" + series.SeasonalLength;
        text += q(QD_LAMDA) == 0 ? " on logarithms" : "";
    }
    return text;
}

function rankingText(series) {
    var ranking = [];
    for (var r = 0; r < series.NumStatistics(QD_SELVANE_METHOD_RANK); r++)
        ranking.push(methodName(series.StatValueSeries(QD_SELVANE_METHOD_RANK, r)));
    return ranking.join(", ");
}

// The full report of one series after the selection.
function reportSeries(out, series, data, periods, season, how) {
    var n = data.labels.length, code = series.ForecastMethodNumber;
    out("  chosen: " + chosenText(series));
    var ranking = rankingText(series);
    if (ranking.length > 0) out("  candidates, best first, ranked by " + how.criterion + ": " + ranking);

    // The stored results, one line per quantity (a multi-valued one, such
    // as the seasonal indexes, on one line, each value with its season).
    var role = ROLES[code] || {};
    var lastType = null, line = "", slot = 0;
    for (var e = new Enumerator(series.Statistics); !e.atEnd(); e.moveNext()) {
        var stat = e.item();
        if (PRINTED_ELSEWHERE[stat.Type]) continue;
        var seasonal = stat.Type == QD_SEASONAL_INDEX || stat.Type == QD_INITIAL_SEASONAL_INDEX;
        if (stat.Type === lastType) {
            slot++;
            line += seasonal ? ", " + seasonName(data.labels, data.calendar, series.SeasonalLength, slot) + ": " +
                num(stat.Value, 4) : " " + num(stat.Value, 4);
            continue;
        }
        if (line.length > 0) out(line);
        slot = 0;
        line = "  " + stat.Description.replace(/\.$/, "") +
            (role[stat.Type] ? " (smooths the " + role[stat.Type] + ")" : "") + ": " +
            (seasonal ? seasonName(data.labels, data.calendar, series.SeasonalLength, 0) + ": " : "") +
            num(stat.Value, 4);
        lastType = stat.Type;
    }
    if (line.length > 0) out(line);

    // Values that the selection's outlier replacement changed: the fit is
    // on the changed values, the old ones are kept as measurements.
    var replaced = [];
    for (var i = 0; i < n; i++) {
        var o = series.Observation(i);
        if (o.NumStatistics(QD_MEASUREMENT) > 0)
            replaced.push(data.labels[i] + " " + num(o.StatValueObs(QD_MEASUREMENT), 2) + " -> " +
                          num(series.Value(i), 2));
    }
    if (replaced.length > 0)
        out("  outliers replaced by the selection (the fit is on the replaced values): " + replaced.join(", "));

    series.CalculateMeanAbsoluteError(n - 1, n);
    series.CalculateMeanAbsolutePercentageError(n - 1, n);
    series.CalculateRootMeanSquareError(n - 1, n);
    series.CalculateRSquare(n - 1, n);
    out("  fit over the data: MAE " + num(series.Statistic(QD_MEAN_ABSOLUTE_ERROR), 3) +
        ", MAPE " + num(100 * series.Statistic(QD_MEAN_ABSOLUTE_PERCENTAGE_ERROR), 2) + "%" +
        ", RMSE " + num(series.Statistic(QD_ROOT_MEAN_SQUARE_ERROR), 3) +
        ", R-squared " + num(series.Statistic(QD_R_SQUARE), 4));
    out("  " + checks(series, n));

    series.CalculateConfidenceInterval(n - 1, n, 0.95);
    out("  forecasts with the engine's 95% fit-error interval (1.25 MAE t g(h), not a model-based interval):");
    var rows = [];
    for (i = n; i < series.NumObservations; i++) {
        o = series.Observation(i);
        var f = o.Statistic(QD_FORECAST), w = o.Statistic(QD_CONFIDENCE_INTERVAL);
        rows.push([labelAfter(data.labels, data.calendar, i - n + 1), num(f, 1), "[" + num(f - w, 1) + ",",
                   num(f + w, 1) + "]"]);
    }
    var lines = tableLines(rows, "lrrr", "    ");
    for (i = 0; i < lines.length; i++) out(lines[i]);
}

// The fit criteria and the Ljung-Box check of the residuals.
function checks(series, n) {
    var parts = [];
    try {
        series.CalculateAIC(n - 1, n, QD_COMPUTE);
        series.CalculateBIC(n - 1, n, QD_COMPUTE);
        parts.push("AIC " + num(series.Statistic(QD_AIC), 2) + ", BIC " + num(series.Statistic(QD_BIC), 2));
    } catch (err) {
        parts.push("AIC and BIC not computed: " + engineReason(err));
    }
    // Residuals from the first fitted value on.
    var first = 0;
    while (first < n && series.Observation(first).NumStatistics(QD_FORECAST) == 0) first++;
    var count = n - first, lags = Math.min(Math.max(Math.round(Math.sqrt(count)), 1), 24);
    if (count - lags >= 2) {
        try {
            series.CalculateLjungBox(n - 1, count, lags);
            var q = series.Statistic(QD_LJUNG_BOX);
            var p = chiSquareUpper(q, lags);
            parts.push("Ljung-Box on the residuals Q(" + lags + ") " + num(q, 2) + ", p " + num(p, 3) +
                       (p < 0.05 ? " (autocorrelation left in the residuals)" : " (no evidence of autocorrelation)"));
        } catch (err) {
            parts.push("Ljung-Box not computed: " + engineReason(err));
        }
    }
    return parts.join("; ");
}

// P(X > q) for X chi-square with k degrees of freedom (regularised upper
// incomplete gamma function, series or continued fraction).
function chiSquareUpper(q, k) {
    if (!(q > 0)) return 1;
    var a = k / 2, x = q / 2, lnGammaA = logGamma(a);
    if (x < a + 1) {
        var term = 1 / a, sum = term;
        for (var i = 1; i < 1000; i++) {
            term *= x / (a + i);
            sum += term;
            if (term < sum * 1e-15) break;
        }
        return Math.max(0, 1 - sum * Math.exp(-x + a * Math.log(x) - lnGammaA));
    }
    var b = x + 1 - a, c = 1 / 1e-300, d = 1 / b, h = d;
    for (var j = 1; j < 1000; j++) {
        var an = -j * (j - a);
        b += 2;
        d = an * d + b;
        if (Math.abs(d) < 1e-300) d = 1e-300;
        c = b + an / c;
        if (Math.abs(c) < 1e-300) c = 1e-300;
        d = 1 / d;
        var delta = d * c;
        h *= delta;
        if (Math.abs(delta - 1) < 1e-15) break;
    }
    return Math.exp(-x + a * Math.log(x) - lnGammaA) * h;
}

function logGamma(z) {
    var g = [76.18009172947146, -86.50532032941677, 24.01409824083091, -1.231739572450155,
             0.1208650973866179e-2, -0.5395239384953e-5];
    var x = z, y = z, tmp = x + 5.5, ser = 1.000000000190015;
    tmp -= (x + 0.5) * Math.log(tmp);
    for (var j = 0; j < 6; j++) ser += g[j] / ++y;
    return -tmp + Math.log(2.5066282746310005 * ser / x);
}

// ---- the hold-out check ------------------------------------------------

function allPositive(values, count) {
    for (var i = 0; i < count; i++) if (!(values[i] > 0)) return false;
    return true;
}

// Intermittent demand: at least as many zeros as other values.
function intermittent(values, count) {
    var zeros = 0;
    for (var i = 0; i < count; i++) if (values[i] == 0) zeros++;
    return 2 * zeros >= count;
}

function holdOutCheck(out, data, season, loadSeries) {
    var values = data.columns[0], labels = data.labels, n = labels.length;
    var held = Math.max(season, 4);
    out("");
    if (n - held < 8) {
        out("Too few observations for a hold-out check: holding back " + held + " periods needs at least " +
            (held + 8) + " observations, the series has " + n + ".");
        return;
    }
    var base = n - held, seasonal = season > 1;
    var positive = allPositive(values, base), sparse = intermittent(values, base);
    var methods = [
        {name: "selection, recommended settings (" + recommendedCall(held, season) + ")",
         run: function (s) { s.Selvane(0, held, QD_COMPUTE, seasonalSetting(season), 1, QD_COMPUTE); }, selection: true},
        {name: "selection, defaults (Selvane 0, " + held + ")",
         run: function (s) { s.Selvane(0, held); }, selection: true}
    ];
    var notes = [];
    for (var z = base; z < n; z++)
        if (values[z] == 0) {
            notes.push("MAPE is not defined (-): a held-back value is zero.");
            break;
        }
    if (sparse)
        methods.push({name: "Croston (intermittent demand)",
                      run: function (s) { s.ForecastCroston(0, held, QD_COMPUTE); }});
    if (seasonal) {
        methods.push({name: "Holt-Winters, " + (positive ? "multiplicative" : "additive"),
                      run: function (s) { s.ForecastHoltWinters(0, season, held, -3, -3, -3, positive ? 2 : 1); }});
        methods.push({name: "Box-Jenkins (0,1,1)(0,1,1)" + season + (positive ? ", log" : ""),
                      run: function (s) {
                          s.ForecastBoxJenkins(-2, -1, held, QD_COMPUTE, 0, 1, 1, 0, 1, 1, season, 1, positive ? 3 : 1);
                      }});
        if (!positive) notes.push("the log Box-Jenkins model is skipped: a value is zero or negative, " +
                                  "and the logarithm needs positive values.");
    } else {
        methods.push({name: "Holt", run: function (s) { s.ForecastDoubleExponentialSmoothingHolt(0, held, -3, -3); }});
    }
    methods.push({name: "simple exponential smoothing",
                  run: function (s) { s.ForecastExponentialSmoothing(0, QD_COMPUTE, held); }});

    out("Hold-out check: " + labels[base] + " to " + labels[n - 1] + " (" + held +
        " periods) held back, forecast from the " + base + " observations before them.");
    var table = [], applicable = [];
    for (var k = 0; k < methods.length; k++) {
        var method = methods[k], s = loadSeries(base), row = {name: method.name};
        try {
            method.run(s);
        } catch (err) {
            row.reason = engineReason(err);
            table.push(row);
            continue;
        }
        var forecasts = [], smape = 0, mape = 0;
        for (var j = 0; j < held; j++) {
            var x = values[base + j], f = s.Value(base + j);
            forecasts.push(f);
            smape += x + f == 0 ? 0 : 200 * Math.abs(x - f) / (x + f);
            mape += x == 0 ? NaN : 100 * Math.abs(x - f) / Math.abs(x);
        }
        if (method.selection) row.name += " chose " + methodName(s.ForecastMethodNumber);
        row.forecasts = forecasts;
        row.smape = smape / held;
        row.mape = mape / held;
        row.column = applicable.length + 1;
        applicable.push(row);
        table.push(row);
    }

    // The rows with figures make the columns; a not-applicable row gives
    // its reason after the method's name.
    var rows = [["", "method", "sMAPE", "MAPE"]], t, r;
    for (t = 0; t < table.length; t++) {
        r = table[t];
        rows.push(r.reason ? ["", r.name, "", ""] : ["(" + r.column + ")", r.name, num(r.smape, 2),
                                                      isFinite(r.mape) ? num(r.mape, 2) : "-"]);
    }
    var lines = tableLines(rows, "llrr", "  ");
    var nameEnd = 2 + String(rows[0][0]).length;
    for (t = 0; t < rows.length; t++) nameEnd = Math.max(nameEnd, 2 + String(rows[t][0]).length);
    for (t = 0; t < table.length; t++)
        if (table[t].reason)
            lines[t + 1] = lines[t + 1].substring(0, nameEnd + 2 + table[t].name.length) +
                "  not applicable: " + table[t].reason;
    out("");
    for (t = 0; t < lines.length; t++) out(lines[t]);
    for (t = 0; t < notes.length; t++) out("  Note: " + notes[t]);
    if (applicable.length == 0) return;

    rows = [["period", "actual"]];
    for (var c = 0; c < applicable.length; c++) rows[0].push("(" + applicable[c].column + ")");
    for (var row = 0; row < held; row++) {
        var cells = [labels[base + row], num(values[base + row], 1)];
        for (c = 0; c < applicable.length; c++) cells.push(num(applicable[c].forecasts[row], 1));
        rows.push(cells);
    }
    var align = "l";
    for (c = 1; c < rows[0].length; c++) align += "r";
    out("");
    lines = tableLines(rows, align, "  ");
    for (t = 0; t < lines.length; t++) out(lines[t]);
    out("  (1) to (" + applicable.length + "): the methods numbered above. sMAPE = mean of " +
        "200 |x - f| / (x + f), MAPE = mean of 100 |x - f| / |x|, in percent.");
}

// ---- the job -----------------------------------------------------------

// Runs the job on the arguments (an array of texts), printing through out;
// returns the exit status.
function forecastMain(argv, out) {
    try {
        return runJob(argv, out);
    } catch (e) {
        if (e instanceof Refusal) {
            var lines = String(e.text).split("\n");
            for (var i = 0; i < lines.length; i++) out(lines[i]);
            return e.status;
        }
        out("error: " + engineReason(e));
        return 1;
    }
}

function runJob(argv, out) {
    if (argv.length < 1 || argv.length > 3)
        refuse(2, (argv.length < 1 ? "FILE is missing." : "too many arguments (" + argv.length + ").") + "\n" + USAGE);
    var periods = argv.length > 1 ? wholeNumberArgument(argv[1], "PERIODS", 1, MAX_PERIODS,
                                                        "the number of periods to forecast") : 12;
    var seasonGiven = argv.length > 2 ? wholeNumberArgument(argv[2], "SEASON", 1, MAX_SEASON,
                                                            "periods per year; 1 for data without a season") : 0;
    var fso = new ActiveXObject("Scripting.FileSystemObject");
    var path = argv[0], data = readTable(fso, path), n = data.labels.length;
    data.calendar = calendarOf(data.labels);

    var season, seasonFrom;
    if (seasonGiven > 0) {
        season = seasonGiven;
        seasonFrom = "SEASON argument";
    } else if (data.calendar == "month") {
        season = 12;
        seasonFrom = "monthly labels";
    } else if (data.calendar == "quarter") {
        season = 4;
        seasonFrom = "quarterly labels";
    } else {
        season = 1;
        seasonFrom = data.calendar == "year" ? "yearly labels" : "labels of no known calendar";
    }

    // One matrix, one series per value column.
    var loadMatrix = function () {
        var m = new ActiveXObject("MatrixX.MatrixX.1");
        for (var c = 0; c < data.columns.length; c++) {
            for (var i = 0; i < n; i++) m.AddObservation(c, data.columns[c][i], data.labels[i]);
            m.Series(c).Description = data.names[c];
        }
        return m;
    };
    var matrix = loadMatrix(), c, i;
    var loadSeries = function (count) {
        var m = new ActiveXObject("MatrixX.MatrixX.1");
        for (var j = 0; j < count; j++) m.AddObservation(0, data.columns[0][j], data.labels[j]);
        return m.Series(0);
    };

    out("Series \"" + data.names[0] + "\"" + (data.names.length > 1 ? " and " + (data.names.length - 1) + " more" : "") +
        ": " + n + " observations, " + data.labels[0] + " to " + data.labels[n - 1]);
    out("");
    out("Automatic method selection, recommended settings (" + recommendedCall(periods, season) + "):");
    // The selection's computed hold-out: none below 15 values (the BIC over
    // the data instead), else 4, 8 or 12 periods.
    var rollBack = n + 1 < 16 ? 0 : n + 1 < 28 ? 4 : n + 1 < 40 ? 8 : 12;
    out("  season: " + (season > 1 ? season + " periods" : "none") + " (from the " + seasonFrom + ")" +
        "; hold-out and error measure computed: " + (rollBack > 0 ? "the last " + rollBack +
        " periods held back, their mean absolute error" : "no hold-out for fewer than 15 values, the BIC"));
    var how = {criterion: rollBack > 0 ? "their mean absolute error over the hold-out" : "their BIC over the data"};

    // Every series of the matrix at once; where one refuses, series by
    // series, so that the others still get their forecasts.
    var failures = [];
    try {
        matrix.Selvane(0, periods, QD_COMPUTE, seasonalSetting(season), 1, QD_COMPUTE);
    } catch (err) {
        matrix = loadMatrix();
        for (c = 0; c < data.columns.length; c++) {
            var s = matrix.Series(c);
            try {
                s.Selvane(0, periods, QD_COMPUTE, seasonalSetting(season), 1, QD_COMPUTE);
            } catch (err2) {
                // Exponential smoothing with its alpha fitted instead.
                failures[c] = {reason: engineReason(err2)};
                try {
                    s.ForecastExponentialSmoothing(0, QD_COMPUTE, periods);
                } catch (err3) {
                    failures[c].fallback = engineReason(err3);
                }
            }
        }
    }
    var first = matrix.Series(0);
    if (failures[0]) {
        out("  the selection does not apply to these data: " + failures[0].reason);
        if (failures[0].fallback)
            refuse(1, "  exponential smoothing does not apply either: " + failures[0].fallback);
        out("  exponential smoothing with a fitted alpha instead:");
    }
    reportSeries(out, first, data, periods, season, how);

    if (data.columns.length > 1) {
        out("");
        out("Every series (" + data.columns.length + "), the same settings:");
        var rows = [["series", "chosen", "fit MAPE", "first forecast", "last forecast"]], notes = [];
        for (c = 0; c < data.columns.length; c++) {
            s = matrix.Series(c);
            if (failures[c] && failures[c].fallback) {
                rows.push([data.names[c], "none (*)", "", "", ""]);
                notes.push("  (*) " + data.names[c] + ": the selection does not apply (" + failures[c].reason +
                           "), nor exponential smoothing (" + failures[c].fallback + ").");
                continue;
            }
            var chosen = methodName(s.ForecastMethodNumber) + (failures[c] ? " (*)" : "");
            if (failures[c]) notes.push("  (*) " + data.names[c] + ": the selection does not apply (" +
                                        failures[c].reason + "); exponential smoothing instead.");
            s.CalculateMeanAbsolutePercentageError(n - 1, n);
            rows.push([data.names[c], chosen, num(100 * s.Statistic(QD_MEAN_ABSOLUTE_PERCENTAGE_ERROR), 2) + "%",
                       labelAfter(data.labels, data.calendar, 1) + " " + num(s.Value(n), 1),
                       labelAfter(data.labels, data.calendar, periods) + " " + num(s.Value(n + periods - 1), 1)]);
        }
        var lines = tableLines(rows, "llrrr", "  ").concat(notes);
        for (i = 0; i < lines.length; i++) out(lines[i]);
    }

    holdOutCheck(out, data, season, loadSeries);
    return 0;
}

if (typeof FORECAST_JS_AS_LIBRARY == "undefined") {
    var argv = [];
    for (var a = 0; a < WScript.Arguments.length; a++) argv.push(WScript.Arguments(a));
    WScript.Quit(forecastMain(argv, function (text) { WScript.Echo(text); }));
}
