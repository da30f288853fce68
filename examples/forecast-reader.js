// Reading a user's CSV file for examples/forecast.js, which loads it: the
// bytes decoded, the lines split (blank ones counted, so that every message
// names the file's own line), the separator, the header, the fields and the
// values; anything else is refused with the line, the field and what to
// change. The entry is readTable(fso, path).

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
        refuseFile(path, ": the file is empty. It needs a label and a value on each line, " +
                   "at least " + MIN_VALUES + " lines of values.");
    var raw;
    try {
        var stream = fso.OpenTextFile(path, 1, false, 0);
        raw = stream.AtEndOfStream ? "" : stream.ReadAll();
        stream.Close();
    } catch (err) {
        // Permission denied (70) is the file's; anything else is the host's.
        if ((err.number & 0xFFFF) == 70)
            refuseFile(path, ": the file cannot be read (" + engineReason(err) + ").\n  Give the user " +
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
            refuseFile(path, ", line " + lineOfByte(bytes, i) + ": the file holds NUL bytes; it is not a " +
                       "text file (a workbook or other binary file, or UTF-16 without its byte order mark).\n" +
                       "  Save it as CSV text (comma- or semicolon-separated) in UTF-8 or ANSI.");
    var utf8 = decodeUtf8(bytes, bom ? 3 : 0);
    if (utf8.text !== null) return utf8.text;
    if (bom)
        refuseFile(path, ", line " + lineOfByte(bytes, utf8.at) + ": the file starts with the UTF-8 byte " +
                   "order mark, but byte " + utf8.at + " (0x" + hex2(bytes[utf8.at]) + ") is not UTF-8.\n" +
                   "  Save the file again as UTF-8 (CSV UTF-8), or as ANSI without the byte order mark.");
    return raw;
}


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
        refuseFile(path, ": the file is not a text file: " + (sample.indexOf("\u0000") >= 0 ? "it holds NUL " +
                   "characters" : controls + " of its first " + sample.length + " characters are control characters") +
                   " (a workbook or other binary file?).\n  Save it as CSV text (comma- or semicolon-separated) in " +
                   "UTF-8 or ANSI.");
    return text;
}

function fieldRefusal(path, lineNumber, fieldNumber, fieldName, problem, remedy) {
    refuseFile(path, ", line " + lineNumber + ", field " + fieldNumber +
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
// header: bool, separator, lastDigits: [the power of ten of each column's
// finest digit as written], ...}.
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
                refuseFile(path, ", line " + (i + 1) + ": the fields are separated by tabs (\"" +
                           shown(trim(line)) + "\").\n  Separate the fields by commas or semicolons (save the file as CSV).");
            if (separator != "," && separator != ";")
                refuseFile(path, ", line " + (i + 1) + ": \"" + shown(trim(line)) + "\" names \"" +
                           shown(separator) + "\" as the separator of the fields.\n  Separate the fields by commas or " +
                           "semicolons (save the file as CSV).");
            continue;
        }
        if (separator == null) separator = chooseSeparator(path, line, i + 1, nextLine(lines, i));
        rows.push({number: i + 1, fields: splitFields(path, line, i + 1, separator)});
    }
    if (rows.length == 0)
        refuseFile(path, ": the file holds no data, only blank lines. It needs a label and a value on each " +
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
        refuseFile(path, ", line " + rows[0].number + ": the line holds one field (\"" + shown(first[0]) +
                   "\"), the line after it " + fieldCount(rows[1].fields) + " (line " + rows[1].number + "): the first line " +
                   "is a title or a note above the table.\n  Remove it: the file starts with the header line (label and " +
                   "series names) or with the first line of data.");
    wideTable(path, rows, first, separator);
    if (!header && width > 1) header = labelHeader(path, rows, separator);
    if (header && width > 1) firstDataLabel(path, rows, first);
    if (width > 2) rowIndexColumn(path, rows, header, separator);
    if (header && width > 2) periodInTwoColumns(path, rows, first, separator);
    if (width > 2) textColumn(path, rows, header, first, separator);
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

    // Each column's finest digit as written: its values print to it.
    var labels = [], lines = [], columns = [], lastDigits = [];
    for (i = 0; i < valueColumns.length; i++) { columns.push([]); lastDigits.push(Infinity); }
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
            refuseFile(path, ", line " + number + ": the line repeats the header line (line " +
                       rows[0].number + ", \"" + shown(fields.join(separator)) + "\"): a second header pasted among " +
                       "the data.\n  Remove line " + number + "; the file has one header line, its first.");
        if (width > 1 && r > (header ? 1 : 0)) notAPeriod(path, rows[r - 1], rows[r], width, separator, fieldName(0));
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
                                 : (width == 1 && r == rows.length - 1 && /[^\W\d_]/.test(v) && !/\d/.test(v)
                                        ? "A total or a note below the values does not belong among the data: remove " +
                                          "the line. If it is a value, write a number"
                                        : "Write a number") + " such as 112, -3.5 or 1.2e6" +
                                   (separator == ";" ? " (or 112,5)" : "") +
                                   ", without thousands separators or units.");
            if (!isFinite(x))
                fieldRefusal(path, number, c + 1, fieldName(c), "\"" + shown(v) + "\" is beyond the range of a double.",
                             "Write a value whose magnitude is below 1.7e308.");
            columns[k].push(x);
            lastDigits[k] = Math.min(lastDigits[k], lastDigitOf(v));
        }
        labels.push(width > 1 ? fields[0] : String(labels.length + 1));
        lines.push(number);
    }
    if (!header && separator == "," && width > 1) twoReadings(path, rows, width);
    if (labels.length < MIN_VALUES)
        refuseFile(path, ": the file holds " + labels.length + " value" + (labels.length == 1 ? "" : "s") +
                   " per series" + (header ? " after its header line" : "") + "; at least " + MIN_VALUES +
                   " are needed for a forecast.");
    return {names: names, labels: labels, lines: lines, columns: columns, header: header, separator: separator,
            labelName: header && width > 1 ? first[0] : "", labelled: width > 1, headerNote: headerNote,
            lastDigits: lastDigits};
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
    refuseFile(path, ", line " + rows[1].number + ", field 1 (label" +
                   (trim(first[0]) != "" ? " \"" + shown(first[0]) + "\"" : "") + "): " +
                   (trim(label) == "" ? "the label is empty, unlike" : "\"" + shown(label) + "\" is " +
                    (other !== null ? "a date of another form than" : "not a date like")) + " the labels after it (\"" +
                   shown(next) + "\", line " + rows[2].number + ", and every later one).\n  " +
                   (other !== null ? "Write the label like the others" + like + "."
                    : trim(label) == "" ? "Write the label of its period like the others, or remove the line if it " +
                                          "does not belong among the data."
                    : "A total, a row number or a note does not belong among the data: remove the line, or write " +
                      "its label like the others."));
}

// A line of data whose label is not a date where the label before it is,
// and whose fields would be refused (a value missing, empty or not a
// number, a field too many): a note, a source or a total below the data
// ("Source: ERP export", "(blank),"), refused as such, as a "Total" line
// with a value is; to give it a value would not mend the file.
function notAPeriod(path, before, row, width, separator, labelName) {
    var label = trim(row.fields[0]), prior = trim(before.fields[0]), k, bad = row.fields.length != width;
    for (k = 1; k < width && !bad; k++) bad = trim(row.fields[k] || "") == "" || parseValue(row.fields[k], separator) === null;
    if (!bad || label == "" || parseValue(label, separator) !== null || anyDateForm(label) !== null ||
        anyDateForm(prior) === null)
        return;
    fieldRefusal(path, row.number, 1, labelName, "\"" + shown(label) + "\" is not a date like the label before it (\"" +
                 shown(prior) + "\", line " + before.number + ").",
                 "A total, a note or any other line that is not a period does not belong among the data: remove the " +
                 "line, or write its label like the others.");
}

// A first column that numbers the lines (0, 1, 2, ...) before a column of
// labels, as some programs write a table with its row index: refused at
// the first line so numbered, with the file as the job reads it. Without a
// header the first line of data is such a line too.
function rowIndexColumn(path, rows, header, separator) {
    var from = header ? 1 : 0, r, f;
    if (header && /^\d+$/.test(trim(rows[0].fields[0])) && parseValue(rows[0].fields[1], separator) === null &&
        rows.length > 1 && +trim(rows[1].fields[0]) == +trim(rows[0].fields[0]) + 1)
        from = 0;
    // A row index counts from 0 or 1 (a column of years counts from its
    // first year, and is a label).
    if (rows.length - from < 3 || +trim(rows[from].fields[0]) > 1) return;
    for (r = from; r < rows.length; r++) {
        f = rows[r].fields;
        if (!/^\d+$/.test(trim(f[0])) || (r > from && +trim(f[0]) != +trim(rows[r - 1].fields[0]) + 1) ||
            trim(f[1] || "") == "" || parseValue(f[1], separator) !== null)
            return;
    }
    f = rows[from].fields;
    if (parseValue(f[2], separator) === null) return;
    refuseFile(path, ", line " + rows[from].number + ", field 1: the first column numbers the lines (\"" +
               shown(trim(f[0])) + "\", \"" + shown(trim(rows[from + 1].fields[0])) + "\", ...) and the second holds " +
               "the labels (\"" + shown(trim(f[1])) + "\"): a row index written before the table.\n  Remove the " +
               "first column from every line" + (from == 1 ? " and from the header line" : "") + ", so that each " +
               "line starts with its label (\"" + shown(f.slice(1).join(separator)) + "\").");
}

// Under a header, a period written in two columns (a year, then a quarter
// or a month: "2019,Q1,...") is refused: the job reads one label column.
// Without a header line the first line itself may be such a line.
function periodInTwoColumns(path, rows, first, separator) {
    var split = function (fields, name) {
        var year = trim(fields[0]), period = trim(fields[1] || "");
        if (!/^\d{4}$/.test(year)) return null;
        var quarter = /^[Qq]([1-4])$/.exec(period), month = monthOfName(period.replace(/\.$/, ""));
        if (!quarter && !month && /^\d{1,2}$/.test(period)) {
            if (/^(quarter|qtr|q)$/i.test(name) && +period >= 1 && +period <= 4) quarter = [period, period];
            else if (/^(month|mon|m)$/i.test(name) && +period >= 1 && +period <= 12) month = +period;
        }
        if (!quarter && !month) return null;
        return {year: year, period: period, quarter: quarter,
                label: quarter ? year + "-Q" + quarter[1] : year + "-" + pad(month, 2)};
    };
    var at = split(first, "") ? 0 : 1, p = split(rows[at].fields, at == 0 ? "" : trim(first[1]));
    if (p === null) return;
    var names = at == 1 && trim(first[0]) != "" && trim(first[1]) != "";
    refuseFile(path, ", line " + rows[at].number + ", fields 1 and 2" +
                   (names ? " (\"" + shown(first[0]) + "\" and \"" + shown(first[1]) + "\")" : "") +
                   ": the period is written in two columns (\"" + shown(p.year) + "\" and \"" + shown(p.period) +
                   "\"); the job reads one label column, then the values.\n  Write the year and the " +
                   (p.quarter ? "quarter" : "month") + " as one label, such as " + p.label + " (\"" + p.label +
                   separator + rows[at].fields.slice(2).join(separator) + "\"), and remove the second column from " +
                   "every line" + (at == 1 ? " and from the header." : "."));
}

// A column of text beside the values (a region, a product, a unit or a
// status on every line: "1958-01,North,340.00") is refused as a column to
// remove, not as a value to write as a number. A field is text when it
// holds a letter and no digit, or when the column says the same on every
// line ("Store 12"); values written with a unit ("340 kg") vary and are
// left to the value's own refusal. The first line is data, not a header,
// where its label and its other value fields read like the lines after it.
var ORDINALS = ["first", "second", "third", "fourth", "fifth", "sixth", "seventh", "eighth", "ninth", "tenth"];
function textColumn(path, rows, header, first, separator) {
    if (rows.length < 3) return;
    var width = first.length, from = header ? 1 : 0, r, k, c;
    var isText = function (t) { return /[^\W\d_]/.test(t) && parseValue(t, separator) === null; };
    for (c = 1; c < width; c++) {
        var same = true, digitless = true, text = true;
        for (r = 1; r < rows.length && text; r++) {
            var t = trim(rows[r].fields[c] || "");
            text = isText(t);
            digitless = digitless && !/\d/.test(t);
            same = same && t.toLowerCase() == trim(rows[1].fields[c]).toLowerCase();
        }
        if (!text || !(digitless || same)) continue;
        // Another column holds numbers on the lines after the first.
        var values = -1;
        for (k = 1; k < width && values < 0; k++) {
            if (k == c) continue;
            var numbers = true;
            for (r = 1; r < rows.length && numbers; r++) numbers = parseValue(rows[r].fields[k] || "", separator) !== null;
            if (numbers) values = k;
        }
        if (values < 0) return;
        // A "header" whose value fields are numbers and whose text field is
        // like the others is the first line of data.
        var f0 = rows[0].fields, dataFirst = header && isText(trim(f0[c] || "")) &&
            parseValue(f0[values] || "", separator) !== null;
        if (dataFirst) from = 0;
        var at = rows[from], name = header && !dataFirst && trim(first[c]) != "" ? " (\"" + shown(first[c]) + "\")" : "";
        var kept = [];
        for (k = 0; k < at.fields.length; k++) if (k != c) kept.push(trim(at.fields[k]));
        var after = false;
        for (k = c + 1; k < width; k++) if (parseValue(at.fields[k] || "", separator) !== null) after = true;
        refuseFile(path, ", line " + at.number + ", field " + (c + 1) + name + ": \"" + shown(trim(at.fields[c])) +
                   "\" is text, and so is that field on every line: a column of text " +
                   (after ? "between the labels and the values" : "after the values") + " (a category, a unit or a " +
                   "note); the job reads one label column, then columns of values.\n  Remove the " +
                   (ORDINALS[c] || "number " + (c + 1)) + " column" + name + " from every line" +
                   (header && !dataFirst ? " and from the header line" : "") + ", so that each line holds its label " +
                   "and its values (\"" + shown(kept.join(separator)) + "\").");
    }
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
    refuseFile(path, ", line " + rows[wide[0]].number + ": \"" + a + "," + b + "\" reads two ways: one value, " +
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
    refuseFile(path, ", line " + rows[0].number + ", field 1 (label): \"" + shown(label) + "\" is not a " +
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
    refuseFile(path, ", line " + rows[0].number + ": the file is a wide table, " + expected + ".\n" +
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
    refuseFile(path, ", line " + rows[0].number + ": every line reads two ways: \"" + parts.join(",") +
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
        refuseFile(path, ", line " + lineNumber + ": the fields are separated by tabs.\n" +
                   "  Separate the fields by commas or semicolons (save the file as CSV).");
    return ",";
}
