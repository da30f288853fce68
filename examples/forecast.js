// Example client of QDInterface: forecasts the series of a CSV file through
// the automation objects, the way the main job (scripts/main-job.sh) runs it.
//
//   cscript //nologo forecast.js FILE.csv [PERIODS] [SEASON]
//
// FILE.csv holds a label column and one or more value columns, one series
// per value column, with or without a header line; fields separated by
// commas or semicolons, quoted or not; with semicolons a value may have a
// decimal comma. UTF-8 (with or without its byte order mark), UTF-16 with
// its byte order mark, the ANSI code page, CRLF, LF or CR line ends and
// blank lines are accepted. The first line is the header when a value
// field of it is not a number, or when its label is not a date while every
// later label is a date of one form. Anything else is refused with the
// line, the field and what to change, and exit status 1.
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
// follows from the step between the labels where they are dates or periods
// (months 12, quarters 4, years none, days 7, weeks 52, working days 5);
// labels that break the calendar (a repeat, a gap, out of order, a label
// that is not a date like the others) are refused, a file wholly newest
// first is read in reverse. Other labels are taken as data without a season.
//
// The report goes to the console, or under the main job to the file named
// by QD_MAIN_JOB_REPORT; refusals to standard error where the script host
// has one, or to the file named by QD_MAIN_JOB_ERRORS.
//
// Exit status: 0 done, 1 the data refused (or the engine refused every
// method), 2 wrong arguments, 3 the job failed (an object that could not be
// created, the script host): not a fault of the file.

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
// Of a Box-Jenkins model's stored results, its coefficients (the orders
// are printed with the model; the rest is its identification).
var BOX_JENKINS_COEFFICIENTS = {4005: 1, 4006: 1, 4007: 1, 4008: 1, 2053: 1};
// Stored results without the data's unit (smoothing constants, seasonal
// indexes, autoregressive and moving-average coefficients): zero within
// rounding against 1; the others against the data's largest magnitude.
var UNIT_FREE = {2028: 1, 2029: 1, 2030: 1, 4002: 1, 4015: 1, 4005: 1, 4006: 1, 4007: 1, 4008: 1};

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

// A number with `digits` decimals, correctly rounded (to nearest, ties to
// even, from the double's exact binary value); magnitudes of 1e14 and more
// (whose digits a double no longer carries to the decimals shown) and very
// small ones in exponent form, so that no column grows to hundreds of
// digits. A value that is not finite prints as "n/a".
function num(x, digits, level) {
    if (typeof x != "number") return String(x);
    if (!isFinite(x)) return "n/a";
    // Against the level of the data it comes from (when given): within the
    // data's rounding of zero, 0; below the print's last digit, in exponent
    // form only where the level itself prints so (data in a tiny unit).
    if (level !== undefined && negligible(x, level)) x = 0;
    var a = Math.abs(x);
    if (a >= 1e14 || (belowLastDigit(a, digits) && (level === undefined || belowLastDigit(Math.abs(level), digits))))
        return exponentForm(x, Math.max(digits, 3));
    return fixedForm(x, digits);
}

// Whether a magnitude prints in exponent form for being below half the last
// digit (and below 1e-4).
function belowLastDigit(a, digits) { return a > 0 && a < Math.pow(10, -digits) / 2 && digits > 0 && a < 1e-4; }

// The largest magnitude among values.
function largestMagnitude(values) {
    var level = 0;
    for (var i = 0; i < values.length; i++) level = Math.max(level, Math.abs(values[i]));
    return level;
}

// Whether x is zero against a level (the largest magnitude of the data it
// comes from): at most 16 units of rounding of the level, the engine's
// rule for a value or an error that rounding alone can produce. Both are
// scaled by a power of two first, so that no product underflows.
function negligible(x, level) {
    if (!isFinite(x) || !isFinite(level)) return false;
    x = Math.abs(x);
    if (x == 0) return true;
    for (var k = 0; k < 4 && level < 1e-150; k++) { x *= 1.3407807929942597e154; level *= 1.3407807929942597e154; }
    for (k = 0; k < 4 && level > 1e150; k++) { x /= 1.3407807929942597e154; level /= 1.3407807929942597e154; }
    return x <= 16 * 2.220446049250313e-16 * level;
}

// The number of values that are zero against the largest magnitude among
// them: the values the engine's MAPE leaves out.
function zeroCount(values) {
    var level = largestMagnitude(values), zeros = 0;
    for (var i = 0; i < values.length; i++) if (negligible(values[i], level)) zeros++;
    return zeros;
}

// The exact decimal expansion of a finite double x != 0: {digits, point},
// x = 0.digits * 10^point in magnitude (digits without leading zeros).
function exactDecimal(x) {
    var m = Math.abs(x), e2 = 0, i, carry, limbs, BASE = 1e7;
    while (Math.floor(m) != m) { m *= 2; e2--; }
    while (m >= 9007199254740992) { m /= 2; e2++; }
    limbs = [m % BASE, Math.floor(m / BASE) % BASE, Math.floor(m / (BASE * BASE))];
    var multiply = function (factor) {
        carry = 0;
        for (i = 0; i < limbs.length; i++) {
            var t = limbs[i] * factor + carry;
            carry = Math.floor(t / BASE);
            limbs[i] = t - carry * BASE;
        }
        while (carry > 0) { limbs.push(carry % BASE); carry = Math.floor(carry / BASE); }
    };
    for (var k = e2; k > 0; k -= 20) multiply(Math.pow(2, Math.min(k, 20)));
    for (k = -e2; k > 0; k -= 9) multiply(Math.pow(5, Math.min(k, 9)));
    var text = "";
    for (i = limbs.length - 1; i >= 0; i--) text += pad(String(limbs[i]), 7);
    text = text.replace(/^0+/, "");
    var point = text.length + (e2 < 0 ? e2 : 0);
    if (e2 > 0) point = text.length;
    return {digits: text.replace(/0+$/, ""), point: point};
}

// The first `count` digits of an exact expansion rounded to nearest, ties
// to even: {digits (count of them), carried (1 when rounding added a digit)}.
function roundDigits(digits, count) {
    if (count < 0) return {digits: "", carried: 0, zero: true};
    var head = digits.substring(0, count), tail = digits.substring(count);
    while (head.length < count) head += "0";
    var up = tail.length > 0 && (tail.charAt(0) > "5" || (tail.charAt(0) == "5" &&
             (/[1-9]/.test(tail.substring(1)) || (count > 0 && "13579".indexOf(head.charAt(count - 1)) >= 0) ||
              (count == 0 && false))));
    if (!up) return {digits: head, carried: 0};
    var out = head.split(""), j = count - 1;
    while (j >= 0 && out[j] == "9") out[j--] = "0";
    if (j >= 0) { out[j] = String(+out[j] + 1); return {digits: out.join(""), carried: 0}; }
    return {digits: "1" + out.join(""), carried: 1};
}

function fixedForm(x, digits) {
    if (x == 0) return digits > 0 ? "0." + pad("", digits) : "0";
    var e = exactDecimal(x), wanted = e.point + digits, r, text;
    if (wanted < 0) {
        text = "";
    } else if (wanted == 0) {
        // Below half a unit of the last place, or above it: the first digit
        // decides (a tie goes to the even 0).
        text = e.digits.charAt(0) > "5" || (e.digits.charAt(0) == "5" && e.digits.length > 1) ? "1" : "";
    } else {
        r = roundDigits(e.digits, wanted);
        text = r.digits;
    }
    while (text.length < digits + 1) text = "0" + text;
    var whole = text.substring(0, text.length - digits), fraction = text.substring(text.length - digits);
    var result = whole + (digits > 0 ? "." + fraction : "");
    return x < 0 && /[1-9]/.test(result) ? "-" + result : result;
}

function exponentForm(x, digits) {
    if (x == 0) return fixedForm(0, digits) + "e+0";
    var e = exactDecimal(x), r = roundDigits(e.digits, digits + 1), exponent = e.point - 1 + r.carried;
    return (x < 0 ? "-" : "") + r.digits.charAt(0) + (digits > 0 ? "." + r.digits.substring(1, digits + 1) : "") +
        "e" + (exponent < 0 ? "-" : "+") + Math.abs(exponent);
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

// The usage line of the command the user ran: scripts/main-job.sh passes
// its own in QD_MAIN_JOB_USAGE.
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

// The text of the file, decoded from its bytes: UTF-16 (either byte order)
// or UTF-8 by its byte order mark, UTF-8 without one when its bytes are
// valid UTF-8, else the ANSI code page. The file system object reads bytes
// in the ANSI code page; in code page 1252 each byte comes as one character
// that maps back to it.
function readText(fso, path) {
    if (fso.FolderExists(path)) refuse(2, "FILE \"" + displayPath(path) + "\" is a folder; name a CSV file.\n" + USAGE);
    if (!fso.FileExists(path)) refuse(2, "FILE \"" + displayPath(path) + "\" does not exist.\n" + USAGE);
    if (fso.GetFile(path).Size == 0)
        refuse(1, displayPath(path) + ": the file is empty. It needs a label and a value on each line, " +
               "at least " + MIN_VALUES + " lines of values.");
    var raw;
    try {
        var stream = fso.OpenTextFile(path, 1, false, 0);
        raw = stream.AtEndOfStream ? "" : stream.ReadAll();
        stream.Close();
    } catch (err) {
        // Permission denied (70) is the file's; anything else is the host's.
        if ((err.number & 0xFFFF) == 70)
            refuse(1, displayPath(path) + ": the file cannot be read (" + engineReason(err) + ").\n  Give the user " +
                   "running the job permission to read it.");
        refuse(3, displayPath(path) + ": the script host could not open the file (" + engineReason(err) + "); this " +
               "is not a fault of the file. Run the job again.");
    }
    if (!ansiIsCodePage1252()) {
        // Bytes cannot be told from characters here: UTF-16 through the
        // file system object, anything else as the ANSI code page reads it.
        if (raw.charCodeAt(0) == 0xFF && raw.charCodeAt(1) == 0xFE) {
            stream = fso.OpenTextFile(path, 1, false, -1);
            raw = stream.AtEndOfStream ? "" : stream.ReadAll();
            stream.Close();
        }
        return checkText(path, raw.replace(/^\uFEFF/, ""));
    }
    return checkText(path, decodeBytes(path, bytesOf(raw), raw));
}

var CP1252_HIGH = [0x20AC, 0x81, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039,
                   0x0152, 0x8D, 0x017D, 0x8F, 0x90, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                   0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D, 0x017E, 0x0178];
var CP1252_BYTE = {};
for (var b_ = 0; b_ < CP1252_HIGH.length; b_++) CP1252_BYTE[CP1252_HIGH[b_]] = 0x80 + b_;

var ansiCodePage = null;
function ansiIsCodePage1252() {
    if (ansiCodePage === null) {
        try {
            ansiCodePage = String(new ActiveXObject("WScript.Shell").RegRead(
                "HKLM\\SYSTEM\\CurrentControlSet\\Control\\Nls\\CodePage\\ACP"));
        } catch (err) {
            ansiCodePage = "";
        }
    }
    return ansiCodePage == "1252";
}

// The bytes of a text read in code page 1252, as an array of numbers.
function bytesOf(raw) {
    var bytes = [];
    for (var i = 0; i < raw.length; i++) {
        var c = raw.charCodeAt(i);
        bytes.push(c < 0x80 || (c >= 0xA0 && c <= 0xFF) ? c : CP1252_BYTE[c] !== undefined ? CP1252_BYTE[c] : 0x3F);
    }
    return bytes;
}

function lineOfByte(bytes, at) {
    var line = 1;
    for (var i = 0; i < at; i++) if (bytes[i] == 10 || (bytes[i] == 13 && bytes[i + 1] != 10)) line++;
    return line;
}

function decodeBytes(path, bytes, raw) {
    var n = bytes.length, i;
    if (n >= 2 && ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF))) {
        var little = bytes[0] == 0xFF, units = [];
        for (i = 2; i + 1 < n; i += 2) units.push(little ? bytes[i] | bytes[i + 1] << 8 : bytes[i] << 8 | bytes[i + 1]);
        return charsOf(units);
    }
    var bom = n >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF;
    for (i = 0; i < n; i++)
        if (bytes[i] == 0)
            refuse(1, displayPath(path) + ", line " + lineOfByte(bytes, i) + ": the file holds NUL bytes; it is not a " +
                   "text file (a workbook or other binary file, or UTF-16 without its byte order mark).\n" +
                   "  Save it as CSV text (comma- or semicolon-separated) in UTF-8 or ANSI.");
    var utf8 = decodeUtf8(bytes, bom ? 3 : 0);
    if (utf8.text !== null) return utf8.text;
    if (bom)
        refuse(1, displayPath(path) + ", line " + lineOfByte(bytes, utf8.at) + ": the file starts with the UTF-8 byte " +
               "order mark, but byte " + utf8.at + " (0x" + hex2(bytes[utf8.at]) + ") is not UTF-8.\n" +
               "  Save the file again as UTF-8 (CSV UTF-8), or as ANSI without the byte order mark.");
    return raw;
}

function hex2(b) { return (b < 16 ? "0" : "") + b.toString(16).toUpperCase(); }

function charsOf(codes) {
    var parts = [];
    for (var i = 0; i < codes.length; i += 4096)
        parts.push(String.fromCharCode.apply(null, codes.slice(i, i + 4096)));
    return parts.join("");
}

// Strict UTF-8 from byte `from` on: {text} or {text: null, at: the first
// byte that is not UTF-8}.
function decodeUtf8(bytes, from) {
    var units = [], n = bytes.length;
    for (var i = from; i < n;) {
        var b = bytes[i], need, code, low;
        if (b < 0x80) { units.push(b); i++; continue; }
        if (b >= 0xC2 && b <= 0xDF) { need = 1; code = b & 0x1F; low = 0x80; }
        else if (b >= 0xE0 && b <= 0xEF) { need = 2; code = b & 0x0F; low = 0x800; }
        else if (b >= 0xF0 && b <= 0xF4) { need = 3; code = b & 0x07; low = 0x10000; }
        else return {text: null, at: i};
        for (var k = 1; k <= need; k++) {
            var c = bytes[i + k];
            if (c === undefined || (c & 0xC0) != 0x80) return {text: null, at: i};
            code = code << 6 | (c & 0x3F);
        }
        if (code < low || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {text: null, at: i};
        if (code >= 0x10000) {
            code -= 0x10000;
            units.push(0xD800 + (code >> 10), 0xDC00 + (code & 0x3FF));
        } else {
            units.push(code);
        }
        i += need + 1;
    }
    return {text: charsOf(units)};
}

// A decoded text that is mostly control characters is not a text file.
function checkText(path, text) {
    if (text.charCodeAt(0) == 0xFEFF) text = text.substring(1);
    var sample = text.substring(0, 8192), controls = 0;
    for (var i = 0; i < sample.length; i++) {
        var c = sample.charCodeAt(i);
        if (c == 0 || (c < 0x20 && c != 9 && c != 10 && c != 13 && c != 12 && c != 27)) controls++;
    }
    if (sample.indexOf("\u0000") >= 0 || controls > 16 && controls * 20 > sample.length)
        refuse(1, displayPath(path) + ": the file is not a text file: " + (sample.indexOf("\u0000") >= 0 ? "it holds NUL " +
               "characters" : controls + " of its first " + sample.length + " characters are control characters") +
               " (a workbook or other binary file?).\n  Save it as CSV text (comma- or semicolon-separated) in " +
               "UTF-8 or ANSI.");
    return text;
}

// A text of the file as a message shows it: control characters escaped,
// and a long text cut.
function shown(text, limit) {
    text = String(text).replace(/[\u0000-\u001F\u007F-\u009F]/g, function (c) {
        var code = c.charCodeAt(0);
        return code == 9 ? "\\t" : code == 10 ? "\\n" : code == 13 ? "\\r" : "\\x" + hex2(code);
    });
    limit = limit || 60;
    return text.length > limit ? text.substring(0, limit) + "... (" + text.length + " characters)" : text;
}

// A text as the engine can hold it in a description: characters beyond
// Latin-1 and control characters become "?".
function engineText(text) { return String(text).replace(/[^\u0020-\u007E\u00A0-\u00FF]/g, "?"); }

// A path as the user gave it: Wine's drive Z: is the Unix root.
function displayPath(path) { return shown(/^Z:\//i.test(path) ? String(path).substring(2) : String(path), 1000); }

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
                             "text follows the closing quote: \"" + shown(line.substring(j)) + "\".",
                             "Put the whole field inside the quotes, or a \"" + separator + "\" after the closing quote.");
        } else {
            var end = line.indexOf(separator, j);
            if (end < 0) end = n;
            field = trim(line.substring(j, end));
            if (/^=\s*"/.test(field))
                fieldRefusal(path, lineNumber, fields.length + 1, null,
                             shown(field) + " is a spreadsheet formula that keeps the value as text (an export " +
                             "that writes =\"...\" to keep what a cell shows).",
                             "Save the values themselves: in the spreadsheet, convert the column to numbers (copy it " +
                             "and paste values only, as numbers) and save as CSV again, or remove the = and the quotes.");
            if (field.indexOf("\"") >= 0)
                fieldRefusal(path, lineNumber, fields.length + 1, null,
                             "a quote inside a field that does not start with one: " + shown(field) + ".",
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
    var lines = splitLines(text);
    var rows = [], separator = null, i, directive;
    for (i = 0; i < lines.length; i++) {
        var line = lines[i];
        if (/^[\s,;]*$/.test(line)) continue;  // blank, or separators only
        // A spreadsheet's separator line ("sep=;") names the separator.
        if (separator == null && (directive = /^\s*"?sep=(.)"?[,;]*\s*$/i.exec(line)) != null) {
            separator = directive[1];
            if (separator == "\t")
                refuse(1, displayPath(path) + ", line " + (i + 1) + ": the fields are separated by tabs (\"" +
                       shown(trim(line)) + "\").\n  Separate the fields by commas or semicolons (save the file as CSV).");
            if (separator != "," && separator != ";")
                refuse(1, displayPath(path) + ", line " + (i + 1) + ": \"" + shown(trim(line)) + "\" names \"" +
                       shown(separator) + "\" as the separator of the fields.\n  Separate the fields by commas or " +
                       "semicolons (save the file as CSV).");
            continue;
        }
        if (separator == null) separator = chooseSeparator(path, line, i + 1, nextLine(lines, i));
        rows.push({number: i + 1, fields: splitFields(path, line, i + 1, separator)});
    }
    if (rows.length == 0)
        refuse(1, displayPath(path) + ": the file holds no data, only blank lines. It needs a label and a value on each " +
               "line, at least " + MIN_VALUES + " lines of values.");

    // Separators at the end of a line (as some spreadsheets write) add no
    // field: the first line's are dropped, and any line's beyond its width.
    var first = rows[0].fields, header = false, firstFields = first.length;
    while (first.length > 1 && first[first.length - 1] == "") first.pop();
    // A first line whose last fields are empty (a value column without a
    // name, or a first value left empty) is as wide as the lines after it.
    var widest = 0;
    for (i = 1; i < rows.length; i++) widest = Math.max(widest, fieldCount(rows[i].fields));
    while (first.length < widest && first.length < firstFields) first.push("");
    if (first.length == 1) header = parseValue(first[0], separator) === null;
    else for (i = 1; i < first.length; i++) if (first[i] != "" && parseValue(first[i], separator) === null) header = true;
    var width = first.length;
    if (width == 1 && header && rows.length > 1 && fieldCount(rows[1].fields) > 1)
        refuse(1, displayPath(path) + ", line " + rows[0].number + ": the line holds one field (\"" + shown(first[0]) +
               "\"), the line after it " + fieldCount(rows[1].fields) + " (line " + rows[1].number + "): the first line " +
               "is a title or a note above the table.\n  Remove it: the file starts with the header line (label and " +
               "series names) or with the first line of data.");
    wideTable(path, rows, first, separator);
    if (!header && width > 1) header = labelHeader(path, rows, separator);
    if (header && width > 1) firstDataLabel(path, rows, first);
    if (header && width > 2) periodInTwoColumns(path, rows, first, separator);
    if (!header && separator == "," && width == 3) groupsOnSomeLines(path, rows);
    var headerNote = null;
    if (!header && width == 1 && (headerNote = numberHeader(rows, separator)) != null) header = true;
    var valueColumns = width == 1 ? [0] : [];
    for (i = 1; i < width; i++) valueColumns.push(i);
    var names = [];
    for (i = 0; i < valueColumns.length; i++)
        names.push(valueColumns.length == 1 ? fso.GetBaseName(path)
                   : header && first[valueColumns[i]] != "" ? first[valueColumns[i]] : "column " + (valueColumns[i] + 1));
    var fieldName = function (k) {
        var what = width > 1 && k == 0 ? "label" : "value";
        return header && first[k] != "" ? what + " \"" + shown(first[k]) + "\"" : what;
    };

    var labels = [], lines = [], columns = [];
    for (i = 0; i < valueColumns.length; i++) columns.push([]);
    // Which of "." and "," each value column shows as its decimal separator
    // in a value that cannot hold a thousands separator.
    var decimals = [];
    for (i = 0; i < valueColumns.length; i++) decimals.push({});
    for (var r = header ? 1 : 0; r < rows.length; r++)
        for (i = 0; i < valueColumns.length; i++) {
            var mark = decimalMark(rows[r].fields[valueColumns[i]], separator);
            if (mark) decimals[i][mark] = true;
        }
    for (r = header ? 1 : 0; r < rows.length; r++) {
        var fields = rows[r].fields, number = rows[r].number;
        while (fields.length > width && fields[fields.length - 1] == "") fields.pop();
        if (header && r > 0 && width > 1 && sameFields(fields, first))
            refuse(1, displayPath(path) + ", line " + number + ": the line repeats the header line (line " +
                   rows[0].number + ", \"" + shown(fields.join(separator)) + "\"): a second header pasted among " +
                   "the data.\n  Remove line " + number + "; the file has one header line, its first.");
        if (fields.length < width)
            fieldRefusal(path, number, fields.length + 1, fieldName(fields.length),
                         "the field is missing: the line has " + fields.length + " field" +
                         (fields.length == 1 ? "" : "s") + ", the " + (header ? "header" : "first line") +
                         " " + width + ".",
                         "Give every line a " + (width > 1 ? "label and " : "") + (width - (width > 1 ? 1 : 0)) +
                         " value" + (width > 2 ? "s" : "") + ", separated by \"" + separator + "\"." +
                         (width > 2 ? " A series that starts or ends at another period than the others needs a " +
                                      "file of its own." : ""));
        if (fields.length > width)
            fieldRefusal(path, number, width + 1, null,
                         "the line has " + fields.length + " fields, the " + (header ? "header" : "first line") +
                         " " + width + ": \"" + shown(fields[width]) + "\" is one too many.",
                         separator == "," && /^\d{3}$/.test(fields[width]) &&
                         /^[+-]?[1-9]\d{0,2}$/.test(fields[width - 1])
                             ? "If \"" + fields[width - 1] + "," + fields[width] + "\" is one value, it reads two ways: " +
                               fields[width - 1] + fields[width] + " with \",\" as a thousands separator, or " +
                               parseFloat(fields[width - 1] + "." + fields[width]) + " with a decimal comma. Write " +
                               fields[width - 1] + fields[width] + " if it is a thousand or more, or " +
                               parseFloat(fields[width - 1] + "." + fields[width]) + " if it is a decimal."
                         : separator == "," && /^\d+$/.test(fields[width])
                             ? "A decimal comma needs fields separated by semicolons (1949-01;112,5); " +
                               "with commas between fields write the decimal point (112.5)."
                             : "Remove the extra field, or give the header a name for every column.");
        for (var k = 0; k < valueColumns.length; k++) {
            var c = valueColumns[k], v = fields[c], x = parseValue(v, separator);
            if (v == "")
                fieldRefusal(path, number, c + 1, fieldName(c), "the value is empty.",
                             valueColumns.length > 1
                                 ? "Write the value; the methods need a value for every period. Removing the line " +
                                   "would remove the other series' values of that period too: a series that starts " +
                                   "or ends at another period than the others needs a file of its own."
                                 : "Write the value, or remove the line; the methods need a value for every period." +
                                   (r == 0 && width > 1 ? " If line " + number + " is the header, give each value " +
                                                          "column a name." : ""));
            var grouped = /^[+-]?[1-9]\d{0,2}([.,])\d{3}$/.exec(trim(v));
            // With commas between fields "." is the decimal point.
            if (grouped && !decimals[k][grouped[1]] && !(separator == "," && grouped[1] == "."))
                fieldRefusal(path, number, c + 1, fieldName(c), "\"" + shown(v) + "\" is ambiguous: " +
                             trim(v).replace(/[.,]/, "") + " with \"" + grouped[1] + "\" as a thousands separator, or " +
                             parseFloat(trim(v).replace(",", ".")) + " with \"" + grouped[1] + "\" as the decimal " +
                             (grouped[1] == "," ? "comma" : "point") + "; no other value of the column shows which.",
                             "Write " + trim(v).replace(/[.,]/, "") + " if it is a thousand or more, or " +
                             String(parseFloat(trim(v).replace(",", "."))).replace(".", separator == "," ? "." : grouped[1]) +
                             " if it is a decimal.");
            if (x === null)
                fieldRefusal(path, number, c + 1, fieldName(c), "\"" + shown(v) + "\" is not a number.",
                             separator == "," && /^[+-]?\d*,\d+$/.test(v)
                                 ? "A decimal comma needs fields separated by semicolons (1949-01;112,5); " +
                                   "with commas between fields write the decimal point (112.5)."
                                 : "Write a number such as 112, -3.5 or 1.2e6" +
                                   (separator == ";" ? " (or 112,5)" : "") +
                                   ", without thousands separators or units.");
            if (!isFinite(x))
                fieldRefusal(path, number, c + 1, fieldName(c), "\"" + shown(v) + "\" is beyond the range of a double.",
                             "Write a value whose magnitude is below 1.7e308.");
            columns[k].push(x);
        }
        labels.push(width > 1 ? fields[0] : String(labels.length + 1));
        lines.push(number);
    }
    if (!header && separator == "," && width > 1) twoReadings(path, rows, width);
    if (labels.length < MIN_VALUES)
        refuse(1, displayPath(path) + ": the file holds " + labels.length + " value" + (labels.length == 1 ? "" : "s") +
               " per series" + (header ? " after its header line" : "") + "; at least " + MIN_VALUES +
               " are needed for a forecast.");
    return {names: names, labels: labels, lines: lines, columns: columns, header: header, separator: separator,
            labelName: header && width > 1 ? first[0] : "", labelled: width > 1, headerNote: headerNote};
}

// Whether a line holds the fields of the header (case and spaces aside).
function sameFields(fields, first) {
    if (fieldCount(fields) != fieldCount(first)) return false;
    for (var k = 0; k < fieldCount(first); k++)
        if (trim(fields[k]).toLowerCase() != trim(first[k]).toLowerCase()) return false;
    return true;
}

// Under a header, a first line of data whose label is not a date while every
// later label is a date of one form (a grand total or a row number that a
// spreadsheet puts first, or a date of another form) is refused, as a last
// "Total" is; a last line such as "Total" does not undo the rule.
function firstDataLabel(path, rows, first) {
    if (rows.length < 4) return;
    var forms = dateFormsOf(rows, 2), label = rows[1].fields[0], k;
    if (forms.length == 0 && rows.length > 4) forms = dateFormsOf(rows.slice(0, rows.length - 1), 2);
    if (forms.length == 0) return;
    for (k = 0; k < forms.length; k++) if (readsLabel(forms[k], label)) return;
    var other = anyDateForm(label), next = trim(rows[2].fields[0]), like = "";
    if (other !== null && (forms[0].kind == "month" || forms[0].kind == "year")) {
        var p = other.read(other.re.exec(trim(label).replace(TIME_SUFFIX, "")));
        var x = forms[0].re.exec(next.replace(TIME_SUFFIX, ""));
        if (p.y !== undefined && (forms[0].kind == "year" || p.m !== undefined))
            like = " (" + forms[0].write(p, x) + ")";
    }
    refuse(1, displayPath(path) + ", line " + rows[1].number + ", field 1 (label" +
           (trim(first[0]) != "" ? " \"" + shown(first[0]) + "\"" : "") + "): \"" + shown(label) + "\" is " +
           (other !== null ? "a date of another form than" : "not a date like") + " the labels after it (\"" +
           shown(next) + "\", line " + rows[2].number + ", and every later one).\n  " +
           (other !== null ? "Write the label like the others" + like + "."
                           : "A total, a row number or a note does not belong among the data: remove the line, " +
                             "or write its label like the others."));
}

// Under a header, a period written in two columns (a year, then a quarter
// or a month: "2019,Q1,...") is refused: the job reads one label column.
function periodInTwoColumns(path, rows, first, separator) {
    var year = trim(rows[1].fields[0]), period = trim(rows[1].fields[1] || ""), name = trim(first[1]);
    if (!/^\d{4}$/.test(year)) return;
    var quarter = /^[Qq]([1-4])$/.exec(period), month = monthOfName(period.replace(/\.$/, ""));
    if (!quarter && !month && /^\d{1,2}$/.test(period)) {
        if (/^(quarter|qtr|q)$/i.test(name) && +period >= 1 && +period <= 4) quarter = [period, period];
        else if (/^(month|mon|m)$/i.test(name) && +period >= 1 && +period <= 12) month = +period;
    }
    if (!quarter && !month) return;
    var label = quarter ? year + "-Q" + quarter[1] : year + "-" + pad(month, 2);
    refuse(1, displayPath(path) + ", line " + rows[1].number + ", fields 1 and 2" +
           (trim(first[0]) != "" && name != "" ? " (\"" + shown(first[0]) + "\" and \"" + shown(name) + "\")" : "") +
           ": the period is written in two columns (\"" + shown(year) + "\" and \"" + shown(period) + "\"); the job reads " +
           "one label column, then the values.\n  Write the year and the " + (quarter ? "quarter" : "month") +
           " as one label, such as " + label + " (\"" + label + separator + rows[1].fields.slice(2).join(separator) +
           "\"), and remove the second column from every line and from the header.");
}

// Without a header, a file whose first lines have a third field where a
// thousands separator or a decimal comma splits a value ("2019-01,1,300")
// and whose other lines have two ("2020-05,980") reads two ways; neither
// "a field is missing" nor "one too many" would say what to fix.
function groupsOnSomeLines(path, rows) {
    var wide = [], narrow = [], groups = true, decimals = true, r, f;
    for (r = 0; r < rows.length; r++) {
        var count = fieldCount(rows[r].fields);
        if (count == 3) wide.push(r);
        else if (count == 2) narrow.push(r);
        else return;
    }
    if (wide.length == 0 || narrow.length == 0) return;
    for (r = 0; r < wide.length; r++) {
        f = rows[wide[r]].fields;
        groups = groups && /^[+-]?\d{1,3}$/.test(trim(f[1])) && /^\d{3}$/.test(trim(f[2]));
        decimals = decimals && /^[+-]?\d+$/.test(trim(f[1])) && /^\d{1,2}$/.test(trim(f[2]));
    }
    for (r = 0; r < narrow.length; r++) if (parseValue(rows[narrow[r]].fields[1], ",") === null) return;
    if (!groups && !decimals) return;
    f = rows[wide[0]].fields;
    var a = trim(f[1]), b = trim(f[2]), one = groups ? a + b : a + "." + b, n = rows[narrow[0]];
    var contiguous = wide[wide.length - 1] - wide[0] == wide.length - 1;
    var which = contiguous && wide.length > 1 ? "Lines " + rows[wide[0]].number + " to " + rows[wide[wide.length - 1]].number +
                                                " have 3 fields"
              : wide.length == 1 ? "Line " + rows[wide[0]].number + " has 3 fields"
              : wide.length + " lines have 3 fields (line " + rows[wide[0]].number + " the first)";
    refuse(1, displayPath(path) + ", line " + rows[wide[0]].number + ": \"" + a + "," + b + "\" reads two ways: one value, " +
           one + " with \",\" as " + (groups ? "a thousands separator" : "the decimal comma") + ", or two values (" + a +
           " and " + b + ") separated by commas. " + which + " and line " + n.number + " (\"" +
           shown(trim(n.fields[0]) + "," + trim(n.fields[1])) + "\") has 2; the file has no header line to say which.\n  " +
           (groups ? "If it is one value, write it without the thousands separator (" + one + ") on every line"
                   : "If it is one value, write the decimal point (" + one + ") on every line, or separate the fields " +
                     "by semicolons (" + shown(trim(f[0])) + ";" + a + "," + b + ")") +
           "; if they are two series, give every line both values and the file a header line naming each column " +
           "(month,series 1,series 2).");
}

// A single column whose first line is a whole number above values that all
// carry decimals (a year above the values, say) reads that line as the
// header, and says so: the note for the report, or null.
function numberHeader(rows, separator) {
    if (rows.length < 4 || !/^[+-]?\d+$/.test(trim(rows[0].fields[0]))) return null;
    var mark = separator == ";" ? /^[+-]?\d*[.,]\d+([eE][+-]?\d+)?$/ : /^[+-]?\d*\.\d+([eE][+-]?\d+)?$/;
    for (var r = 1; r < rows.length; r++) if (!mark.test(trim(rows[r].fields[0]))) return null;
    var t = trim(rows[0].fields[0]);
    return "Line " + rows[0].number + " (\"" + shown(t) + "\") is read as the header, the column's name: a whole " +
        "number above values that all carry decimals. If it is a value, write it as the others are written (" + t +
        (separator == ";" ? ",0" : ".0") + ").";
}

// The lines of a text, split at CRLF, CR or LF, blank ones kept: line i + 1
// of the file is element i. (JScript's split with a regular expression
// drops the empty strings, which would shift every later line number.)
function splitLines(text) {
    var lines = [], at = 0, n = text.length;
    for (var i = 0; i < n; i++) {
        var c = text.charAt(i);
        if (c != "\r" && c != "\n") continue;
        lines.push(text.substring(at, i));
        if (c == "\r" && text.charAt(i + 1) == "\n") i++;
        at = i + 1;
    }
    lines.push(text.substring(at));
    return lines;
}

// The line after line i that is not blank, or null.
function nextLine(lines, i) {
    for (var j = i + 1; j < lines.length; j++) if (!/^[\s,;]*$/.test(lines[j])) return lines[j];
    return null;
}

// The number of fields of a line without the empty ones at its end.
function fieldCount(fields) {
    var n = fields.length;
    while (n > 1 && fields[n - 1] == "") n--;
    return n;
}

// The date forms that read every label of rows from... on.
function dateFormsOf(rows, from) {
    var forms = [];
    for (var k = 0; k < LABEL_FORMS.length; k++) {
        var form = LABEL_FORMS[k], all = rows.length > from;
        for (var r = from; r < rows.length && all; r++) all = readsLabel(form, rows[r].fields[0]);
        if (all) forms.push(form);
    }
    return forms;
}

function readsLabel(form, label) {
    var x = form.re.exec(trim(label).replace(TIME_SUFFIX, ""));
    return x != null && validParts(form.read(x));
}

function anyDateForm(label) {
    for (var k = 0; k < LABEL_FORMS.length; k++) if (readsLabel(LABEL_FORMS[k], label)) return LABEL_FORMS[k];
    return null;
}

// A first line of numbers whose label is not a date while every later label
// is a date of one form is the header (series named by numbers: years,
// store numbers); a first label that is a number or a date of another form
// than all the others is refused.
function labelHeader(path, rows, separator) {
    if (rows.length < 2) return false;
    // A last line such as "Total" does not undo the rule: the calendar
    // refuses it later with its own message.
    var forms = dateFormsOf(rows, 1), label = rows[0].fields[0];
    if (forms.length == 0 && rows.length > 3) forms = dateFormsOf(rows.slice(0, rows.length - 1), 1);
    if (forms.length == 0) return false;
    for (var k = 0; k < forms.length; k++) if (readsLabel(forms[k], label)) return false;
    if (anyDateForm(label) === null && parseValue(label, separator) === null && trim(label) != "") return true;
    refuse(1, displayPath(path) + ", line " + rows[0].number + ", field 1 (label): \"" + shown(label) + "\" is not a " +
           "date like the labels after it (\"" + shown(rows[1].fields[0]) + "\", line " + rows[1].number + ", and every " +
           "later one).\n  Write the label like the others, or remove the line if it does not belong among the data.");
}

// A table with the years as columns and the months (or quarters) as rows,
// as a pivot table gives it, or the other way round, is refused: the job
// reads one label per period and one column per series.
function wideTable(path, rows, first, separator) {
    if (first.length < 2 || rows.length < 3) return;
    var years = true, months = true, r, k, label, expected;
    for (k = 1; k < first.length; k++) {
        years = years && /^\d{4}$/.test(trim(first[k])) && (k == 1 || +trim(first[k]) == +trim(first[k - 1]) + 1);
        months = months && (monthOfName(trim(first[k])) == k || trim(first[k]).toUpperCase() == "Q" + k);
    }
    var periods = 0, rowYears = true;
    for (r = 1; r < rows.length; r++) {
        label = trim(rows[r].fields[0]);
        if (monthOfName(label) == r || label.toUpperCase() == "Q" + r || label == String(r)) periods++;
        rowYears = rowYears && /^\d{4}$/.test(label) && (r == 1 || +label == +trim(rows[r - 1].fields[0]) + 1);
    }
    var across = years && periods == rows.length - 1 && periods >= 4 && !/^\d+$/.test(trim(rows[1].fields[0]));
    var down = months && first.length >= 5 && rowYears;
    if (!across && !down) return;
    expected = across ? "the years as columns (" + shown(first[1]) + (first.length > 2 ? " to " +
        shown(first[first.length - 1]) : "") + ") and the " + (/^q/i.test(trim(rows[1].fields[0])) ? "quarters" : "months") +
        " as rows (" + shown(rows[1].fields[0]) + " to " + shown(rows[rows.length - 1].fields[0]) + ")"
        : "the years as rows (" + shown(rows[1].fields[0]) + " to " + shown(rows[rows.length - 1].fields[0]) +
          ") and the " + (/^q/i.test(trim(first[1])) ? "quarters" : "months") + " as columns (" + shown(first[1]) + " to " +
          shown(first[first.length - 1]) + ")";
    refuse(1, displayPath(path) + ", line " + rows[0].number + ": the file is a wide table, " + expected + ".\n" +
           "  The job needs one line per period, labelled with its year and period, and one column per series: " +
           "\"1949-01" + separator + "112\", \"1949-02" + separator + "118\", ... (in a spreadsheet, the data " +
           "before the pivot table, or the table unpivoted).");
}

// Without a header, a comma between fields also reads as a thousands
// separator or a decimal comma where every line splits into digit groups
// (1,120 or 168,25): the file reads two ways and is refused.
function twoReadings(path, rows, width) {
    var groups = true, decimals = width <= 3, consecutive = true, r, f, k;
    for (r = 0; r < rows.length; r++) {
        f = rows[r].fields;
        if (fieldCount(f) != width) return;
        var head = width == 2 ? 0 : 1;
        groups = groups && /^[+-]?\d{1,3}$/.test(trim(f[head]));
        for (k = head + 1; k < width; k++) groups = groups && /^\d{3}$/.test(trim(f[k]));
        decimals = decimals && /^[+-]?\d+$/.test(trim(f[head])) && /^\d{1,2}$/.test(trim(f[head + 1]));
        consecutive = consecutive && /^\d+$/.test(trim(f[0])) && (r == 0 || +trim(f[0]) == +trim(rows[r - 1].fields[0]) + 1);
    }
    // Labels 1, 2, 3, ... are period numbers, not digit groups.
    if (width == 2 && consecutive) return;
    if (!groups && !decimals) return;
    f = rows[0].fields;
    var start = width == 2 ? 0 : 1, parts = [], whole = "";
    for (k = start; k < width; k++) { parts.push(trim(f[k])); whole += trim(f[k]); }
    var series = width - 1, one = groups ? whole : parts[0] + "." + parts[1];
    var as = (width == 2 ? "a label and a value (" + parts[0] + " and " + parts[1] + ")"
              : series + " series (" + parts.join(" and ") + ")");
    refuse(1, displayPath(path) + ", line " + rows[0].number + ": every line reads two ways: \"" + parts.join(",") +
           "\" is one value, " + one + " with \",\" as " + (groups ? "a thousands separator" : "the decimal comma") +
           ", or " + as + " separated by commas; the file has no header line to say which.\n  " +
           (groups ? "If it is one value, write it without the thousands separator (" + whole + ")"
                   : "If it is one value, write the decimal point (" + one + "), or separate the fields by semicolons (" +
                     (width == 2 ? "" : shown(trim(f[0])) + ";") + parts[0] + "," + parts[1] + ")") +
           "; if they are " + (width == 2 ? "a label and a value" : "separate series") + ", give the file a header " +
           "line naming each column (" + (width == 2 ? "period,value" : "month,series 1,series 2") + ").");
}

// The decimal separator that a value shows beyond doubt: one separator
// whose digits cannot be a thousands group (not exactly three digits after
// it, or nothing, a 0 or more than three digits before it, or an exponent).
function decimalMark(text, separator) {
    var t = trim(text || ""), x = /^[+-]?(\d*)([.,])(\d+)([eE][+-]?\d+)?$/.exec(t);
    if (!x || parseValue(t, separator) === null) return null;
    return x[3].length != 3 || x[1].length == 0 || x[1].length > 3 || x[1].charAt(0) == "0" || x[4] ? x[2] : null;
}

// The separator of the fields, from the first line; a semicolon of the
// first line counts only where the line after it has one too or has no
// comma (a header name such as "Sales; EUR" in a comma-separated file).
function chooseSeparator(path, line, lineNumber, next) {
    var outside = line.replace(/"[^"]*"/g, ""), after = next === null ? null : next.replace(/"[^"]*"/g, "");
    if (outside.indexOf(";") >= 0 && outside.indexOf(",") >= 0 && after !== null && after.indexOf(";") < 0 &&
        after.indexOf(",") >= 0)
        return ",";
    if (outside.indexOf(";") >= 0) return ";";
    if (outside.indexOf(",") >= 0) return ",";
    if (outside.indexOf("\t") >= 0 && /\S\t+\S/.test(outside))
        refuse(1, displayPath(path) + ", line " + lineNumber + ": the fields are separated by tabs.\n" +
               "  Separate the fields by commas or semicolons (save the file as CSV).");
    return ",";
}

// ---- periods and seasons -----------------------------------------------

var FULL_MONTHS = ["January", "February", "March", "April", "May", "June", "July", "August", "September",
                   "October", "November", "December"];
var WEEKDAYS = ["Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"];

function monthOfName(name) {
    var t = name.toLowerCase();
    for (var k = 0; k < 12; k++)
        if (t == FULL_MONTHS[k].toLowerCase() || t == MONTHS[k].toLowerCase() || (k == 8 && t == "sept")) return k + 1;
    return 0;
}

// A month's name in the style of `sample` (abbreviated or full, its case).
function monthNameLike(m, sample) {
    var name = sample.length <= 4 ? MONTHS[m - 1] : FULL_MONTHS[m - 1];
    if (sample == sample.toUpperCase()) return name.toUpperCase();
    if (sample == sample.toLowerCase()) return name.toLowerCase();
    return name;
}

function pad(x, width) { x = String(x); while (x.length < width) x = "0" + x; return x; }

function daysInMonth(y, m) { return m == 2 ? (y % 4 == 0 && (y % 100 != 0 || y % 400 == 0) ? 29 : 28) : m == 4 || m == 6 || m == 9 || m == 11 ? 30 : 31; }

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar, and back.
function dayNumber(y, m, d) {
    if (m <= 2) y--;
    var era = Math.floor(y / 400), yoe = y - era * 400;
    var doy = Math.floor((153 * (m + (m > 2 ? -3 : 9)) + 2) / 5) + d - 1;
    return era * 146097 + yoe * 365 + Math.floor(yoe / 4) - Math.floor(yoe / 100) + doy - 719468;
}
function dateOfDay(z) {
    z += 719468;
    var era = Math.floor(z / 146097), doe = z - era * 146097;
    var yoe = Math.floor((doe - Math.floor(doe / 1460) + Math.floor(doe / 36524) - Math.floor(doe / 146096)) / 365);
    var doy = doe - (365 * yoe + Math.floor(yoe / 4) - Math.floor(yoe / 100));
    var mp = Math.floor((5 * doy + 2) / 153), m = mp + (mp < 10 ? 3 : -9);
    return {y: yoe + era * 400 + (m <= 2 ? 1 : 0), m: m, d: doy - Math.floor((153 * mp + 2) / 5) + 1};
}
// The number of ISO weeks of year y: 53 when it starts on a Thursday, or on
// a Wednesday in a leap year.
function isoWeeks(y) {
    var first = weekday(dayNumber(y, 1, 1));
    return first == 3 || (first == 2 && daysInMonth(y, 2) == 29) ? 53 : 52;
}
function weekday(z) { return ((z + 3) % 7 + 7) % 7; }  // 0 Monday ... 6 Sunday

// The forms of a period label: each reads a label into its parts ({y, m, d}
// a day, {y, m} a month, {y, q} a quarter, {y, w} a week, {y} a year) and
// writes parts back in the form of a sample label. A time of midnight
// after a date is allowed.
var TIME_SUFFIX = /(?:[ T]00:00(?::00(?:\.0+)?)?(?:Z|[+-]\d\d(?::?\d\d)?)?)$/;
// A time of day after a date, midnight or not.
var TIME_OF_DAY = /\d[ T](\d{1,2}):(\d\d)(?::(\d\d)(?:\.\d+)?)?(?:Z|[+-]\d\d(?::?\d\d)?)?$/;
// A year of two digits: 30 to 99 the 1900s, 00 to 29 the 2000s; the labels
// after the first take the century nearest the label before them.
function twoDigitYear(yy) { return +yy + (+yy < 30 ? 2000 : 1900); }
var LABEL_FORMS = [
    {kind: "day", re: /^(\d{4})([-\/.])(\d{1,2})\2(\d{1,2})$/,
     read: function (x) { return {y: +x[1], m: +x[3], d: +x[4]}; },
     write: function (p, x) { return p.y + x[2] + pad(p.m, x[3].length) + x[2] + pad(p.d, x[4].length); }},
    {kind: "day", re: /^(\d{1,2})\.(\d{1,2})\.(\d{4})$/,
     read: function (x) { return {y: +x[3], m: +x[2], d: +x[1]}; },
     write: function (p, x) { return pad(p.d, x[1].length) + "." + pad(p.m, x[2].length) + "." + p.y; }},
    {kind: "day", re: /^(\d{1,2})\.(\d{1,2})\.(\d\d)$/, shortYear: true,
     read: function (x) { return {y: twoDigitYear(x[3]), m: +x[2], d: +x[1]}; },
     write: function (p, x) { return pad(p.d, x[1].length) + "." + pad(p.m, x[2].length) + "." + pad(p.y % 100, 2); }},
    {kind: "day", re: /^(\d{1,2})([\/-])(\d{1,2})\2(\d{4})$/, reading: "month/day/year",
     read: function (x) { return {y: +x[4], m: +x[1], d: +x[3]}; },
     write: function (p, x) { return pad(p.m, x[1].length) + x[2] + pad(p.d, x[3].length) + x[2] + p.y; }},
    {kind: "day", re: /^(\d{1,2})([\/-])(\d{1,2})\2(\d{4})$/, reading: "day/month/year",
     read: function (x) { return {y: +x[4], m: +x[3], d: +x[1]}; },
     write: function (p, x) { return pad(p.d, x[1].length) + x[2] + pad(p.m, x[3].length) + x[2] + p.y; }},
    {kind: "quarter", re: /^(\d{4})([ -]?)([Qq])([1-4])$/,
     read: function (x) { return {y: +x[1], q: +x[4]}; },
     write: function (p, x) { return p.y + x[2] + x[3] + p.q; }},
    {kind: "quarter", re: /^([Qq])([1-4])([ -\/]?)(\d{4})$/,
     read: function (x) { return {y: +x[4], q: +x[2]}; },
     write: function (p, x) { return x[1] + p.q + x[3] + p.y; }},
    {kind: "week", re: /^(\d{4})([ -]?)([Ww])(\d{1,2})$/,
     read: function (x) { return {y: +x[1], w: +x[4]}; },
     write: function (p, x) { return p.y + x[2] + x[3] + pad(p.w, x[4].length); }},
    {kind: "month", re: /^(\d{4})([-\/.])(\d{1,2})$/,
     read: function (x) { return {y: +x[1], m: +x[3]}; },
     write: function (p, x) { return p.y + x[2] + pad(p.m, x[3].length); }},
    {kind: "month", re: /^(\d{4})([Mm])(\d{1,2})$/,
     read: function (x) { return {y: +x[1], m: +x[3]}; },
     write: function (p, x) { return p.y + x[2] + pad(p.m, x[3].length); }},
    {kind: "month", re: /^(\d{1,2})([-\/.])(\d{4})$/,
     read: function (x) { return {y: +x[3], m: +x[1]}; },
     write: function (p, x) { return pad(p.m, x[1].length) + x[2] + p.y; }},
    {kind: "month", re: /^([A-Za-z]{3,9})(\.?)([ -]?)(\d{4})$/,
     read: function (x) { return {y: +x[4], m: monthOfName(x[1])}; },
     write: function (p, x) { return monthNameLike(p.m, x[1]) + x[2] + x[3] + p.y; }},
    {kind: "month", re: /^([A-Za-z]{3,9})(\.?)([ -])(\d\d)$/, shortYear: true,
     read: function (x) { return {y: twoDigitYear(x[4]), m: monthOfName(x[1])}; },
     write: function (p, x) { return monthNameLike(p.m, x[1]) + x[2] + x[3] + pad(p.y % 100, 2); }},
    {kind: "month", re: /^(\d{4})([ -]?)([A-Za-z]{3,9})$/,
     read: function (x) { return {y: +x[1], m: monthOfName(x[3])}; },
     write: function (p, x) { return p.y + x[2] + monthNameLike(p.m, x[3]); }},
    // Six digits, a year and a month (201901); "loose": labels that break
    // this form are numbers, not a calendar to refuse.
    {kind: "month", re: /^([12]\d{3})(0[1-9]|1[0-2])$/, loose: true,
     read: function (x) { return {y: +x[1], m: +x[2]}; },
     write: function (p, x) { return p.y + pad(p.m, 2); }},
    {kind: "year", re: /^(\d{4})$/,
     read: function (x) { return {y: +x[1]}; },
     write: function (p, x) { return String(p.y); }}
];

function validParts(p) {
    return (p.m === undefined || (p.m >= 1 && p.m <= 12)) && (p.d === undefined || (p.d >= 1 && p.d <= daysInMonth(p.y, p.m))) &&
        (p.w === undefined || (p.w >= 1 && p.w <= isoWeeks(p.y)));
}

// The number of the ISO week (y, w) counted from a fixed week: the week of
// 1970-01-01 (a Thursday) is 0.
function isoWeekOrdinal(y, w) {
    var jan4 = dayNumber(y, 1, 4), monday = jan4 - weekday(jan4);
    return Math.floor((monday + 3) / 7) + w - 1;
}

// The labels read in one form: the calendar {form, unit, step, season,
// seasonFrom, ordinals, parts, reversed, ...}, or {refusal: {index, problem,
// remedy}} naming the label where the form fails.
function readLabels(form, labels) {
    var n = labels.length, parts = [], matches = [], i, x;
    for (i = 0; i < n; i++) {
        x = form.re.exec(trim(labels[i]).replace(TIME_SUFFIX, ""));
        var p = x ? form.read(x) : null;
        if (p === null || !validParts(p))
            return {refusal: {index: i, problem: i == 0 || form.loose ? "not a date" : "\"" + shown(labels[i]) + "\" is not a date like the label " +
                              "before it (\"" + shown(labels[i - 1]) + "\", line @" + (i - 1) + ")" +
                              (form.reading ? ", read as " + form.reading : "") + ".",
                              remedy: x ? "Write a date that exists, in the form of the other labels."
                                        : "A total, a note or any other line that is not a period does not belong " +
                                          "among the data: remove the line, or write its label like the others."}};
        if (form.shortYear && i > 0) {
            var before = parts[i - 1].y;
            while (p.y - before > 50) p.y -= 100;
            while (before - p.y > 50) p.y += 100;
            if (!validParts(p))
                return {refusal: {index: i, problem: "\"" + shown(labels[i]) + "\" is not a date like the label before " +
                                  "it (\"" + shown(labels[i - 1]) + "\", line @" + (i - 1) + ").",
                                  remedy: "Write a date that exists, in the form of the other labels."}};
        }
        parts.push(p);
        matches.push(x);
    }
    // The sample for writing labels: the newest label, each field of digits
    // as short as the labels write it (zero-padded only when all are).
    var sample = matches[n - 1].slice(0);
    for (var g = 1; g < sample.length; g++)
        for (i = 0; i < n; i++)
            if (/^\d+$/.test(matches[i][g]) && matches[i][g].length < sample[g].length) sample[g] = matches[i][g];
    var c = {form: form, parts: parts, sample: sample, unit: form.kind, ordinals: [],
             suffix: (TIME_SUFFIX.exec(trim(labels[n - 1])) || [""])[0]};
    var sameDay = true, monthEnds = true, weekend = false;
    if (form.kind == "day") {
        for (i = 0; i < n; i++) {
            sameDay = sameDay && parts[i].d == parts[0].d;
            monthEnds = monthEnds && parts[i].d == daysInMonth(parts[i].y, parts[i].m);
            weekend = weekend || weekday(dayNumber(parts[i].y, parts[i].m, parts[i].d)) >= 5;
        }
        if (n > 1 && (sameDay || monthEnds)) {
            c.unit = "month";
            c.dayOfMonth = sameDay ? parts[0].d : "end";
        } else if (n > 1 && !weekend) {
            // Monthly dates on the last (or the first) working day of each
            // month, Monday to Friday: one date a month, each among the last
            // (first) four days of its month.
            var lastDays = true, firstDays = true, oneAMonth = true;
            for (i = 0; i < n; i++) {
                lastDays = lastDays && parts[i].d > daysInMonth(parts[i].y, parts[i].m) - 4;
                firstDays = firstDays && parts[i].d <= 4;
                for (var j = 0; j < i && oneAMonth; j++)
                    oneAMonth = parts[j].y != parts[i].y || parts[j].m != parts[i].m;
            }
            if (oneAMonth && (lastDays || firstDays)) {
                c.unit = "month";
                c.dayOfMonth = lastDays ? "last working day" : "first working day";
            }
        }
    }
    for (i = 0; i < n; i++) {
        p = parts[i];
        c.ordinals.push(c.unit == "year" ? p.y : c.unit == "month" ? p.y * 12 + p.m - 1 : c.unit == "quarter" ? p.y * 4 + p.q - 1
                        : c.unit == "day" ? dayNumber(p.y, p.m, p.d) : isoWeekOrdinal(p.y, p.w));
    }
    var diff = function (a, b) { return c.ordinals[b] - c.ordinals[a]; };
    var step = 0, descending = n > 1;
    for (i = 1; i < n; i++) {
        var d = diff(i - 1, i);
        if (d != 0 && (step == 0 || Math.abs(d) < step)) step = Math.abs(d);
        descending = descending && d < 0;
    }
    if (c.unit == "day" && step == 1 && !weekend) {
        // Working days: Monday to Friday, the weekends left out.
        for (i = 1; i < n && !c.workingDays; i++) c.workingDays = Math.abs(diff(i - 1, i)) != 1;
        if (c.workingDays)
            for (i = 0; i < n; i++) {
                var z = c.ordinals[i] + 3;
                c.ordinals[i] = Math.floor(z / 7) * 5 + weekday(c.ordinals[i]);
            }
    }
    c.reversed = descending;
    c.order = [];
    for (i = 0; i < n; i++) c.order.push(descending ? n - 1 - i : i);
    c.step = step || 1;
    // The position (after i) of a later label that lies between labels
    // i - 1 and i, d steps apart; -1 when none does.
    var later = function (i, d) {
        for (var j = i + 1; j < n; j++) {
            var e = diff(c.order[i - 1], c.order[j]);
            if (e > 0 && e < d) return j;
        }
        return -1;
    };
    var unitName = c.unit == "day" ? (c.workingDays ? "working day" : "day") : c.unit;
    for (i = 1; i < n; i++) {
        var a = c.order[i - 1], b = c.order[i];
        d = diff(a, b);
        if (d == c.step) continue;
        var prior = "\"" + shown(labels[a]) + "\" (line @" + a + ")";
        var what = d == 0 ? "\"" + shown(labels[b]) + "\" repeats the label " + prior + "."
            : d < 0 ? "\"" + shown(labels[b]) + "\" comes after " + prior + " but is earlier: the labels are out of order."
            : later(i, d) >= 0 ? "\"" + shown(labels[b]) + "\" follows " + prior + ", but \"" +
                                 shown(labels[c.order[later(i, d)]]) + "\" (line @" + c.order[later(i, d)] +
                                 ") lies between them: the labels are out of order."
            : d % c.step == 0 ? "\"" + shown(labels[b]) + "\" follows " + prior + ": " + (d / c.step - 1) + " " +
                               (d / c.step - 1 == 1 ? "period is" : "periods are") + " missing between them: " +
                               c.form.write(partsOf(c, c.ordinals[a] + c.step), sample) +
                               (d / c.step > 2 ? " to " + c.form.write(partsOf(c, c.ordinals[b] - c.step), sample) : "") + "."
            : "\"" + shown(labels[b]) + "\" follows " + prior + " by " + d + " " + unitName + "s; the other labels are " +
              c.step + " " + unitName + (c.step == 1 ? "" : "s") + " apart.";
        return {refusal: {index: b, problem: what,
                          remedy: d == 0 ? "Give each period once: correct or remove the repeated line (a period written " +
                                           "twice shifts every later period by one)."
                                  : d < 0 || later(i, d) >= 0 ? "Sort the lines by their labels, oldest first (a file wholly newest first is " +
                                            "read in reverse order)."
                                  : "Give every period from the first to the last, one line each, with its value (the " +
                                    "methods need a value for every period)."}};
    }
    if (descending) {
        c.ordinals.reverse();
        c.parts.reverse();
    }
    var apart = function (k, unit) { return k == 1 ? "one " + unit : k + " " + unit + "s"; };
    if (c.unit == "year") {
        c.season = 1; c.seasonFrom = c.step == 1 ? "yearly labels" : "labels " + c.step + " years apart";
    } else if (c.unit == "quarter") {
        c.season = 4; c.seasonFrom = "quarterly labels";
    } else if (c.unit == "week") {
        c.season = 52; c.seasonFrom = "weekly labels";
    } else if (c.unit == "month") {
        c.season = c.step == 1 ? 12 : c.step == 3 ? 4 : 1;
        c.seasonFrom = form.kind == "month" && c.step == 1 ? "monthly labels"
            : (form.kind == "day" ? "dates " : "labels ") + (c.step == 12 ? "a year" : apart(c.step, "month")) + " apart";
    } else {
        c.season = c.workingDays ? 5 : c.step == 1 ? 7 : c.step == 7 ? 52 : 1;
        c.seasonFrom = "dates " + (c.workingDays ? "one working day, Monday to Friday," : c.step == 7 ? "a week"
                                   : apart(c.step, "day")) + " apart";
    }
    return c;
}

// The calendar of the labels, or null when the first label is not a date;
// a label that breaks the calendar (not a date like the others, a repeat,
// a gap, out of order) is refused with its line. A date that reads both
// as month/day and as day/month is refused where both readings hold.
function calendarOf(path, data) {
    var labels = data.labels, lines = data.lines, first = trim(labels[0]).replace(TIME_SUFFIX, ""), found = [], k;
    // Dates with times of day other than midnight (hourly data, say): no
    // calendar is read from times; the labels are taken as they are.
    for (k = 0; k < labels.length; k++) {
        var time = TIME_OF_DAY.exec(trim(labels[k]));
        if (time && (+time[1] != 0 || +time[2] != 0 || +(time[3] || 0) != 0) &&
            anyDateForm(trim(labels[k]).substring(0, time.index + 1)) !== null) {
            data.unreadDates = "dates with times of day (\"" + shown(labels[k]) + "\", line " + lines[k] + "): a " +
                "calendar is read from dates alone, so times other than midnight are taken as labels without a season";
            return null;
        }
    }
    for (k = 0; k < LABEL_FORMS.length; k++)
        if (LABEL_FORMS[k].re.test(first)) found.push(readLabels(LABEL_FORMS[k], labels));
    var good = [], worst = null;
    for (k = 0; k < found.length; k++) {
        if (!found[k].refusal) good.push(found[k]);
        else if (found[k].refusal.problem != "not a date" && (worst === null || found[k].refusal.index > worst.index))
            worst = found[k].refusal;
    }
    var lineOf = function (text) { return text.replace(/@(\d+)/g, function (all, i) { return lines[+i]; }); };
    var labelField = function (index, problem, remedy) {
        fieldRefusal(path, lines[index], 1, "label" + (data.header && data.labelName != "" ? " \"" + shown(data.labelName) + "\"" : ""),
                     lineOf(problem), remedy);
    };
    if (good.length > 1) {
        for (k = 0; k < labels.length; k++) {
            var x = good[0].form.re.exec(trim(labels[k]).replace(TIME_SUFFIX, ""));
            if (x[1] != x[3]) break;
        }
        k = Math.min(k, labels.length - 1);
        labelField(k, "\"" + shown(labels[k]) + "\" reads both as month/day/year and as day/month/year, and either " +
                   "reading gives regular dates.", "Write the dates as year-month-day (2001-03-31).");
    }
    if (good.length == 0) {
        if (worst !== null) labelField(worst.index, worst.problem, worst.remedy);
        data.unreadDates = unreadDates(labels);
        return null;
    }
    var c = good[0];
    if (c.reversed) {
        data.labels.reverse();
        data.lines.reverse();
        for (k = 0; k < data.columns.length; k++) data.columns[k].reverse();
    }
    return c;
}

// What labels of no known calendar look like where they look like dates of
// a form the job does not read (null otherwise): years as decimals,
// spreadsheet day numbers, or digits and month names in another order.
function unreadDates(labels) {
    var n = labels.length, a = trim(labels[0]), z = trim(labels[n - 1]), all = function (re) {
        for (var i = 0; i < n; i++) if (!re.test(trim(labels[i]))) return false;
        return true;
    };
    var dateLike = function (t) {
        var words = t.split(/[^A-Za-z]+/), named = false;
        for (var i = 0; i < words.length; i++) named = named || (words[i].length >= 3 && monthOfName(words[i]) > 0);
        return /\d/.test(t) && (named || /\d[-\/.]\d/.test(t) || TIME_OF_DAY.test(t));
    };
    if (all(/^\d{4}\.0+$/)) return "years written as decimal numbers (\"" + shown(a) + "\")";
    if (all(/^\d{5}(\.0+)?$/) && +a >= 10000 && +z <= 99999)
        return "a spreadsheet's day numbers (\"" + shown(a) + "\" is " + serialDate(+a) + ")";
    if (dateLike(a) && dateLike(z)) return "dates of a form the job does not read (\"" + shown(a) + "\")";
    // Month names of another language with a year (ene-2019, janv. 2020,
    // Januar 2020, ene-20): between 2 and 12 names, each with years.
    var names = {}, distinct = 0, named = /^([A-Za-z\u00C0-\u024F]{3,10})\.?[ -]?(\d\d|\d{4})$/, m;
    for (var i = 0; i < n; i++) {
        if ((m = named.exec(trim(labels[i]))) === null) { distinct = 0; break; }
        if (!names[m[1].toLowerCase()]) { names[m[1].toLowerCase()] = true; distinct++; }
    }
    if (distinct >= 2 && distinct <= 12) return "dates of a form the job does not read (\"" + shown(a) + "\")";
    return null;
}

// A spreadsheet's day number as a date (day 1 is 1900-01-01, counted with
// the spreadsheet's 1900-02-29).
function serialDate(serial) {
    var p = dateOfDay(dayNumber(1899, 12, 30) + serial);
    return p.y + "-" + pad(p.m, 2) + "-" + pad(p.d, 2);
}

// The parts of the period `ordinal` of a calendar.
function partsOf(c, ordinal) {
    if (c.unit == "year") return {y: ordinal};
    if (c.unit == "week") {
        // The week's Thursday lies in its ISO year.
        var thursday = dateOfDay(7 * ordinal);
        return {y: thursday.y, w: ordinal - isoWeekOrdinal(thursday.y, 1) + 1};
    }
    if (c.unit == "quarter") return {y: Math.floor(ordinal / 4), q: ordinal - 4 * Math.floor(ordinal / 4) + 1};
    if (c.unit == "month") {
        var y = Math.floor(ordinal / 12), m = ordinal - 12 * y + 1;
        if (c.dayOfMonth == "last working day" || c.dayOfMonth == "first working day") {
            var last = c.dayOfMonth == "last working day", d = last ? daysInMonth(y, m) : 1;
            while (weekday(dayNumber(y, m, d)) >= 5) d += last ? -1 : 1;
            return {y: y, m: m, d: d};
        }
        return c.dayOfMonth === undefined ? {y: y, m: m}
            : {y: y, m: m, d: c.dayOfMonth == "end" ? daysInMonth(y, m) : Math.min(c.dayOfMonth, daysInMonth(y, m))};
    }
    if (c.workingDays) ordinal = Math.floor(ordinal / 5) * 7 + (ordinal - 5 * Math.floor(ordinal / 5)) - 3;
    return dateOfDay(ordinal);
}

// The label of the period k steps after the last observation.
function labelAfter(labels, calendar, k) {
    var c = calendar, last = labels[labels.length - 1];
    if (c == null) return /^\d+$/.test(last) ? String(parseInt(last, 10) + k) : "+" + k;
    if (c.unit == "week") {
        var p = c.parts[c.parts.length - 1], y = p.y, w = p.w;
        for (var j = 0; j < k; j++) {
            w++;
            if (w > isoWeeks(y)) { y++; w = 1; }
        }
        return c.form.write({y: y, w: w}, c.sample) + c.suffix;
    }
    return c.form.write(partsOf(c, c.ordinals[c.ordinals.length - 1] + k * c.step), c.sample) + c.suffix;
}

// The name of the season of observation i (the engine's seasonal index
// slot i belongs to the season of observation i).
function seasonName(labels, calendar, season, i) {
    var c = calendar;
    if (c != null && season == c.season && i < labels.length) {
        var o = c.ordinals[i];
        if (c.unit == "month" && season == 12) return MONTHS[o - 12 * Math.floor(o / 12)];
        if (c.unit == "month" && season == 4) return "Q" + (Math.floor((o - 12 * Math.floor(o / 12)) / 3) + 1);
        if (c.unit == "quarter") return "Q" + (o - 4 * Math.floor(o / 4) + 1);
        if (c.unit == "week") return "W" + pad(c.parts[i].w, 2);
        if (c.unit == "day" && (season == 7 || season == 5)) {
            var p = c.parts[i];
            return WEEKDAYS[weekday(dayNumber(p.y, p.m, p.d))];
        }
    }
    return i < labels.length ? shown(labels[i], 200) : "season " + (i + 1);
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
        if (series.SeasonalLength > 1 && q(2051) + q(2040) + q(2052) > 0)
            text += "(" + q(2051) + "," + q(2040) + "," + q(2052) + ")" + series.SeasonalLength;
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
    if (ranking.length > 0) {
        out("  candidates, best first, ranked by " + how.criterion + ": " + ranking);
        if (how.explained) out(how.explained);
    }

    // The stored results, one line per quantity (a multi-valued one, such
    // as the seasonal indexes, on one line, each value with its season).
    var role = ROLES[code] || {}, dataLevel = largestMagnitude(data.columns[0]);
    var additive = code == HOLT_WINTERS && series.DecompositionType == 1;
    // A Box-Jenkins model on logarithms has its constant in their unit.
    var onLogarithms = code == BOX_JENKINS && series.Statistic(QD_LAMDA) == 0;
    var lastType = null, line = "", slot = 0;
    for (var e = new Enumerator(series.Statistics); !e.atEnd(); e.moveNext()) {
        var stat = e.item();
        if (PRINTED_ELSEWHERE[stat.Type] || (code == BOX_JENKINS && !BOX_JENKINS_COEFFICIENTS[stat.Type])) continue;
        var seasonal = stat.Type == QD_SEASONAL_INDEX || stat.Type == QD_INITIAL_SEASONAL_INDEX;
        var statLevel = (UNIT_FREE[stat.Type] && !(seasonal && additive)) || (stat.Type == 2053 && onLogarithms) ? 1 : dataLevel;
        if (stat.Type === lastType) {
            slot++;
            line += seasonal ? ", " + seasonName(data.labels, data.calendar, series.SeasonalLength, slot) + ": " +
                num(stat.Value, 4, statLevel) : " " + num(stat.Value, 4, statLevel);
            continue;
        }
        if (line.length > 0) out(line);
        slot = 0;
        line = "  " + stat.Description.replace(/\.$/, "") +
            (role[stat.Type] ? " (smooths the " + role[stat.Type] + ")" : "") + ": " +
            (seasonal ? seasonName(data.labels, data.calendar, series.SeasonalLength, 0) + ": " : "") +
            num(stat.Value, 4, statLevel);
        lastType = stat.Type;
    }
    if (line.length > 0) out(line);

    // Values that the selection's outlier replacement changed: the fit is
    // on the changed values, the old ones are kept as measurements.
    var replaced = [];
    for (var i = 0; i < n; i++) {
        var o = series.Observation(i);
        if (o.NumStatistics(QD_MEASUREMENT) > 0)
            replaced.push(shown(data.labels[i], 200) + " " + num(o.StatValueObs(QD_MEASUREMENT), 2) + " -> " +
                          num(series.Value(i), 2));
    }
    if (replaced.length > 0)
        out("  outliers replaced by the selection (the fit is on the replaced values): " + replaced.join(", "));
    else if (how.rollBack > 0) {
        var flagged = flaggedOutliers(data, n - how.rollBack, how.season);
        if (flagged.length > 0)
            out("  outliers that the selection flagged and replaced on its copy of the " + (n - how.rollBack) +
                " values before the hold-out, left in the data and in the fit: " + flagged.join(", "));
    }

    series.CalculateMeanAbsoluteError(n - 1, n);
    series.CalculateMeanAbsolutePercentageError(n - 1, n);
    series.CalculateRootMeanSquareError(n - 1, n);
    series.CalculateRSquare(n - 1, n);
    // The engine's MAPE leaves out the values that are zero against the
    // largest magnitude of the data.
    var values = data.columns[0], zeros = zeroCount(values), belowZero = false, level = largestMagnitude(values);
    for (i = 0; i < n; i++) if (values[i] < 0) belowZero = true;
    var rmse = series.Statistic(QD_ROOT_MEAN_SQUARE_ERROR), rSquare = series.Statistic(QD_R_SQUARE);
    // The engine stores AIC and BIC 0 for an exact fit (errors within the
    // rounding of the data), where the logarithm of their sum of squares
    // has no finite value.
    var fitCriteria = {};
    try {
        series.CalculateAIC(n - 1, n, QD_COMPUTE);
        series.CalculateBIC(n - 1, n, QD_COMPUTE);
        fitCriteria.aic = series.Statistic(QD_AIC);
        fitCriteria.bic = series.Statistic(QD_BIC);
    } catch (err) {
        fitCriteria.error = engineReason(err);
    }
    var exact = (fitCriteria.aic === 0 && fitCriteria.bic === 0) || negligible(rmse, level), mean = 0, spread = 0;
    for (i = 0; i < n; i++) mean += values[i] / n;
    for (i = 0; i < n && !spread; i++) spread = !negligible(values[i] - mean, level);
    out("  fit over the data: MAE " + num(series.Statistic(QD_MEAN_ABSOLUTE_ERROR), 3, level) +
        (zeros == n ? ", MAPE not defined (every value is zero)"
         : ", MAPE " + num(100 * series.Statistic(QD_MEAN_ABSOLUTE_PERCENTAGE_ERROR), 2, 100) + "%" +
           (zeros > 0 ? " (over the " + (n - zeros) + " values that are not zero)" : "")) +
        ", RMSE " + num(rmse, 3, level) +
        (!spread ? ", R-squared not defined (the data are constant: there is no variation about their mean " +
                   "for a fit to explain" + (exact ? "; the fit is exact)" : ")")
         : ", R-squared " + num(rSquare, 4, 1)) + (!spread ? "" : exact ? " (an exact fit)"
            : rSquare == 0 ? " (the engine floors it at 0: the fit is worse than the mean of the data)" : ""));
    var criteria = checks(series, n, exact, fitCriteria);
    for (i = 0; i < criteria.length; i++) out("  " + criteria[i]);

    series.CalculateConfidenceInterval(n - 1, n, 0.95);
    out("  forecasts with the engine's 95% fit-error interval (1.25 MAE t g(h), not a model-based interval):");
    var rows = [];
    for (i = n; i < series.NumObservations; i++) {
        o = series.Observation(i);
        var f = o.Statistic(QD_FORECAST), w = o.Statistic(QD_CONFIDENCE_INTERVAL);
        rows.push([labelAfter(data.labels, data.calendar, i - n + 1), num(f, 1, level), "[" + num(f - w, 1, level) + ",",
                   num(f + w, 1, level) + "]"]);
    }
    var lines = tableLines(rows, "lrrr", "    ");
    for (i = 0; i < lines.length; i++) out(lines[i]);
    if (periods > n)
        out("  Caution: " + periods + " forecasts from " + n + " values: the method has seen fewer periods than it " +
            "forecasts, and the forecasts far beyond the data rest on very little (the interval does not show it).");
    var negative = 0, firstNegative = -1;
    for (i = n; i < series.NumObservations; i++)
        if (series.Observation(i).Statistic(QD_FORECAST) < 0) {
            negative++;
            if (firstNegative < 0) firstNegative = i - n + 1;
        }
    if (negative > 0 && !belowZero)
        out("  Note: " + (negative == 1 ? "a forecast is" : negative + " forecasts are") + " below zero (from " +
            labelAfter(data.labels, data.calendar, firstNegative) + " on), although no value of the series is: " +
            "the method carries the series' fall on past zero. Where the data cannot be negative, read them as 0.");
}

// With a hold-out the selection replaces outliers only on its copy of the
// values before the hold-out, to rank the candidates; the winner is fitted
// on the data as they are. The same selection without a hold-out on those
// values makes the same replacements and hands them back: "label value
// (replaced by x)" for each.
function flaggedOutliers(data, count, season) {
    var flagged = [];
    try {
        var m = new ActiveXObject("MatrixX.MatrixX.1");
        for (var j = 0; j < count; j++) m.AddObservation(0, data.columns[0][j], engineText(data.labels[j]));
        var s = m.Series(0);
        s.Selvane(0, 0, QD_MEAN_ABSOLUTE_ERROR, seasonalSetting(season), 1, 0);
        for (j = 0; j < count; j++) {
            var o = s.Observation(j);
            if (o.NumStatistics(QD_MEASUREMENT) > 0)
                flagged.push(shown(data.labels[j], 200) + " " + num(o.StatValueObs(QD_MEASUREMENT), 2) +
                             " (replaced there by " + num(s.Value(j), 2) + ")");
        }
    } catch (err) {
        // Nothing to say when the copy's selection cannot run.
    }
    return flagged;
}

// The number of constants a method fits, for the degrees of freedom of the
// residual check.
function fittedParameters(series) {
    var code = series.ForecastMethodNumber;
    if (code == BOX_JENKINS) {
        var k = 0;
        for (var t = 2049; t <= 2052; t++) k += series.Statistic(t);
        return k;
    }
    return code == HOLT_WINTERS ? 3 : code == HOLT ? 2 : code == EXPONENTIAL_SMOOTHING || code == CROSTON ? 1 : 0;
}

// The fit criteria and the Ljung-Box check of the residuals.
function checks(series, n, exact, criteria) {
    var parts = [];
    if (criteria.error !== undefined)
        parts.push("AIC and BIC not computed: " + criteria.error);
    else if (exact)
        parts.push("AIC and BIC not defined: an exact fit (the errors of the fit are zero within the rounding of " +
                   "the data, and the logarithm of their sum of squares has no finite value)");
    else
        parts.push("AIC " + num(criteria.aic, 2) + ", BIC " + num(criteria.bic, 2) +
                   " (the engine's scale, from the squared errors of the fit: n (ln 2 pi + 1 + ln(SSE / n)) + 2k, " +
                   "BIC with k ln n; compare them between methods on these data only)");
    // Residuals from the first fitted value on.
    var first = 0;
    while (first < n && series.Observation(first).NumStatistics(QD_FORECAST) == 0) first++;
    var fitted = fittedParameters(series);
    var count = n - first, lags = Math.max(Math.min(Math.max(Math.round(Math.sqrt(count)), 1), 24), fitted + 1);
    var df = lags - fitted;
    if (count - lags >= 2) {
        try {
            series.CalculateLjungBox(n - 1, count, lags);
            var q = series.Statistic(QD_LJUNG_BOX);
            if (!isFinite(q)) {
                parts.push("Ljung-Box on the residuals Q(" + lags + ") n/a (the engine's value is not finite)");
                return parts;
            }
            var p = chiSquareUpper(q, df);
            parts.push("Ljung-Box on the residuals Q(" + lags + ") " + num(q, 2) + " with " + df + " degree" +
                       (df == 1 ? "" : "s") + " of freedom (" + lags + " lags less the " + fitted + " fitted " +
                       (fitted == 1 ? "constant" : "constants") + " of the method), p " +
                       (p < 0.0005 ? "< 0.001" : num(p, 3)) +
                       (p < 0.05 ? " (autocorrelation left in the residuals)" : " (no evidence of autocorrelation)"));
        } catch (err) {
            parts.push("Ljung-Box not computed: " + engineReason(err));
        }
    }
    return parts;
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

// One period's terms of the sMAPE, 200 |x - f| / (x + f), and of the MAPE,
// 100 |x - f| / |x|, without an overflow on the way: near the largest
// double the difference and the sum are formed from the halves.
function smapeTerm(x, f) {
    var diff = Math.abs(x - f), sum = x + f;
    if (!isFinite(diff) || !isFinite(sum)) { diff = Math.abs(x / 2 - f / 2); sum = x / 2 + f / 2; }
    return sum == 0 ? 0 : 200 * (diff / sum);
}
function mapeTerm(x, f) {
    var diff = Math.abs(x - f);
    return isFinite(diff) ? 100 * (diff / Math.abs(x)) : 100 * (Math.abs(x / 2 - f / 2) / Math.abs(x / 2));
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
    var base = n - held, seasonal = season > 1, level = largestMagnitude(values);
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

    out("Hold-out check: " + shown(labels[base], 200) + " to " + shown(labels[n - 1], 200) + " (" + held +
        " periods) held back, forecast from the " + base + " observations before them.");
    if (held > base)
        out("  Caution: " + held + " periods forecast from " + base + " values: the methods have seen fewer periods " +
            "than they forecast, and the errors far from the origin rest on very little.");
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
            // A forecast within the data's rounding of zero is zero, as the
            // table prints it (a -2.2e-16 would count as -200 in the sMAPE).
            if (negligible(f, level)) f = 0;
            forecasts.push(f);
            smape += smapeTerm(x, f);
            mape += x == 0 ? NaN : mapeTerm(x, f);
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
        rows.push(r.reason ? ["", r.name, "", ""] : ["(" + r.column + ")", r.name, num(r.smape, 2, 100),
                                                      isFinite(r.mape) ? num(r.mape, 2, 100) : "-"]);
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
        var cells = [shown(labels[base + row], 200), num(values[base + row], 1, level)];
        for (c = 0; c < applicable.length; c++) cells.push(num(applicable[c].forecasts[row], 1, level));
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

// Runs the job on the arguments (an array of texts), printing the report
// through out and a refusal or an error through err (out when not given);
// returns the exit status.
function forecastMain(argv, out, err) {
    err = err || out;
    try {
        return runJob(argv, out);
    } catch (e) {
        if (e instanceof Refusal) {
            var lines = String(e.text).split("\n");
            for (var i = 0; i < lines.length; i++) err(lines[i]);
            return e.status;
        }
        // The engine's own errors carry its catalogue's text and number: the
        // data's. Anything else (an object that cannot be created, a host
        // error) is a failure of the job, not of the file.
        if (/Error: \d+/.test(String(e.description || ""))) {
            err("error: " + engineReason(e));
            return 1;
        }
        err("error: the job failed: " + engineReason(e) + "; this is not a fault of the data file. Run the job again.");
        return 3;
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
    data.calendar = data.labelled ? calendarOf(path, data) : null;

    var season, seasonFrom;
    if (seasonGiven > 0) {
        season = seasonGiven;
        seasonFrom = "SEASON argument";
    } else if (data.calendar != null) {
        season = data.calendar.season;
        seasonFrom = data.calendar.seasonFrom;
    } else {
        season = 1;
        seasonFrom = "labels of no known calendar";
    }

    // One matrix, one series per value column.
    var loadMatrix = function () {
        var m = new ActiveXObject("MatrixX.MatrixX.1");
        for (var c = 0; c < data.columns.length; c++) {
            for (var i = 0; i < n; i++) m.AddObservation(c, data.columns[c][i], engineText(data.labels[i]));
            m.Series(c).Description = engineText(data.names[c]);
        }
        return m;
    };
    var matrix = loadMatrix(), c, i;
    var loadSeries = function (count) {
        var m = new ActiveXObject("MatrixX.MatrixX.1");
        for (var j = 0; j < count; j++) m.AddObservation(0, data.columns[0][j], engineText(data.labels[j]));
        return m.Series(0);
    };

    out("Series \"" + shown(data.names[0], 200) + "\"" + (data.names.length > 1 ? " and " + (data.names.length - 1) + " more" : "") +
        ": " + n + " observations, " + shown(data.labels[0], 200) + " to " + shown(data.labels[n - 1], 200));
    if (data.headerNote) out("  " + data.headerNote);
    if (data.unreadDates && seasonGiven == 0)
        out("  The labels look like " + data.unreadDates + ": no season is taken from them, and the forecasts are " +
            "labelled +1, +2, ... Give the season as the SEASON argument (the third: 12 for monthly data, 4 " +
            "quarterly, 24 hourly with a daily cycle, 1 none), or write the labels as 1949-01, 1949-Q1 or 1949-01-31.");
    if (data.calendar != null && data.calendar.reversed)
        out("  The file is newest first (lines " + data.lines[n - 1] + " to " + data.lines[0] +
            "): its lines are taken in reverse order, oldest first.");
    out("");
    out("Automatic method selection, recommended settings (" + recommendedCall(periods, season) + "):");
    // The selection's computed hold-out: none below 15 values (the BIC over
    // the data instead), else 4, 8 or 12 periods.
    var rollBack = n + 1 < 16 ? 0 : n + 1 < 28 ? 4 : n + 1 < 40 ? 8 : 12;
    out("  season: " + (season > 1 ? season + " periods" : "none") + " (from the " + seasonFrom + ")" +
        "; hold-out and error measure computed: " + (rollBack > 0 ? "the last " + rollBack +
        " periods held back, a rolling-origin absolute error" : "no hold-out for fewer than 15 values, the BIC"));
    var how = {rollBack: rollBack, season: season,
               criterion: rollBack > 0 ? "a rolling-origin error over the last " + rollBack + " periods"
                   : "their BIC over the data",
               explained: rollBack > 0 ? "    (fitted on the values before them, each candidate forecasts to the end " +
                   "from each of " + rollBack + " origins in turn; the mean absolute errors of its first 1, 2, ... " +
                   "forecasts from every origin are added up)" : ""};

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
                rows.push([shown(data.names[c], 200), "none (*)", "", "", ""]);
                notes.push("  (*) " + data.names[c] + ": the selection does not apply (" + failures[c].reason +
                           "), nor exponential smoothing (" + failures[c].fallback + ").");
                continue;
            }
            var chosen = methodName(s.ForecastMethodNumber) + (failures[c] ? " (*)" : "");
            if (failures[c]) notes.push("  (*) " + data.names[c] + ": the selection does not apply (" +
                                        failures[c].reason + "); exponential smoothing instead.");
            s.CalculateMeanAbsolutePercentageError(n - 1, n);
            var allZero = zeroCount(data.columns[c]) == n, columnLevel = largestMagnitude(data.columns[c]);
            rows.push([shown(data.names[c], 200), chosen,
                       allZero ? "-" : num(100 * s.Statistic(QD_MEAN_ABSOLUTE_PERCENTAGE_ERROR), 2, 100) + "%",
                       labelAfter(data.labels, data.calendar, 1) + " " + num(s.Value(n), 1, columnLevel),
                       labelAfter(data.labels, data.calendar, periods) + " " +
                       num(s.Value(n + periods - 1), 1, columnLevel)]);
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
    var environment = null, echo = function (text) { WScript.Echo(text); };
    try {
        environment = new ActiveXObject("WScript.Shell").Environment("PROCESS");
        var usage = environment("QD_MAIN_JOB_USAGE");
        if (usage) USAGE = usage;
    } catch (err) {
        // The client's own usage line.
    }
    // Under the main job the report and the refusals go to files that it
    // names (UTF-16, LF line ends), which it passes on as standard output
    // and standard error in UTF-8; run by hand, to the console.
    var reportStream = outputFile(environment, "QD_MAIN_JOB_REPORT"), errorStream = outputFile(environment, "QD_MAIN_JOB_ERRORS");
    var status = forecastMain(argv, reportStream ? function (text) { reportStream.Write(text + "\n"); } : echo,
                              errorStream ? function (text) { errorStream.Write(text + "\n"); } : standardError());
    if (reportStream) reportStream.Close();
    if (errorStream) errorStream.Close();
    WScript.Quit(status);
}

// A text file named by an environment variable, opened for writing in
// UTF-16; null when the variable is not set.
function outputFile(environment, name) {
    var path = environment ? environment(name) : "";
    if (!path) return null;
    return new ActiveXObject("Scripting.FileSystemObject").OpenTextFile(path, 2, true, -1);
}

// The script host's standard error where it has one (Wine's has not: the
// console then).
function standardError() {
    try {
        var stream = WScript.StdErr;
        stream.Write("");
        return function (text) { stream.WriteLine(text); };
    } catch (err) {
        return function (text) { WScript.Echo(text); };
    }
}
