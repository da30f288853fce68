// Text and numbers as the main job's client prints them: padding, tables,
// numbers correctly rounded to the digits shown, the engine's reason for an
// error, refusals, and a user's text as a message shows it. A part of
// examples/forecast.js, which loads it.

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
//
// `level` and `last` describe the data a value in their unit comes from:
// their largest magnitude, and the power of ten of the last digit their
// text carries (lastDigitOf). Such a value shows its digits down to that
// power, as the data do: in fixed form at least the data's decimals (a
// forecast of 0.04 beside data written 0.25 is 0.04, not 0.0; beside data
// written 0.3125, 0.3125, not 0.3), in exponent form at least four
// (4.536217e+252 beside data written 3.400000e+252).
function num(x, digits, level, last) {
    if (typeof x != "number") return String(x);
    if (!isFinite(x)) return "n/a";
    // Against the level of the data it comes from (when given): within the
    // data's rounding of zero, 0; below the print's last digit, in exponent
    // form only where the level itself prints so (data in a tiny unit).
    // Data whose largest magnitude is below the print's last digit (0.0622
    // with one decimal) would print as 0.0 and 0.1 without one digit of
    // their own: their values print in exponent form, as data in a tiny
    // unit do.
    if (level !== undefined && negligible(x, level)) x = 0;
    var a = Math.abs(x);
    if (a >= 1e14 || (a > 0 && (level === undefined ? belowLastDigit(a, digits) && a < 1e-4
                                                    : digits > 0 && Math.abs(level) < Math.pow(10, -digits))))
        return exponentForm(x, exponentDecimals(x, digits, last));
    return fixedForm(x, fixedDecimals(x, digits, last));
}

// The decimals of a value in fixed form: `digits`, or the data's own where
// they are written to more, up to the 17 significant digits that tell
// every double apart.
function fixedDecimals(x, digits, last) {
    if (last === undefined || !isFinite(last) || -last <= digits) return digits;
    return Math.max(digits, Math.min(-last, x == 0 ? -last : 17 - exactDecimal(x).point));
}

// The decimals of a value in exponent form: at least 3, and as many as
// reach the data's last digit, up to the 17 significant digits that tell
// every double apart.
function exponentDecimals(x, digits, last) {
    var decimals = Math.max(digits, 3);
    if (last === undefined || x == 0) return decimals;
    return Math.max(decimals, Math.min(16, exactDecimal(x).point - 1 - last));
}

// The power of ten of the last digit that a value's text carries: -2 for
// 340.25, 246 for 3.400000e+252 (a decimal comma as a point); the zeros
// that end a whole number say nothing of its digits: 2 for 1200.
function lastDigitOf(text) {
    var x = /^[+-]?(\d*?)(0*)(?:([.,])(\d*))?(?:[eE]([+-]?\d+))?$/.exec(trim(text));
    if (!x) return 0;
    var exponent = x[5] ? +x[5] : 0;
    if (x[3]) return exponent - x[4].length;
    return exponent + (x[1] ? x[2].length : 0);
}

// Whether a magnitude is below half the last of `digits` decimals.
function belowLastDigit(a, digits) { return a > 0 && digits > 0 && a < Math.pow(10, -digits) / 2; }

// The largest magnitude among values.
function largestMagnitude(values) {
    var level = 0;
    for (var i = 0; i < values.length; i++) level = Math.max(level, Math.abs(values[i]));
    return level;
}

// Whether x is zero against a level (the largest magnitude of the data it
// comes from): at most 16 units of rounding of the level, the engine's
// rule for a value or an error that rounding alone can produce (the
// automation interface has no member that applies it, so the rule is
// written here, its one place in the client). Both are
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

// The engine's error number of an error, or 0 when it carries none.
function engineCode(err) {
    var code = /Error: (\d+)/.exec(String(err.description || ""));
    return code ? parseInt(code[1], 10) : 0;
}

// A refusal ends the run with a message and an exit status.
function Refusal(status, text) { this.status = status; this.text = text; }
function refuse(status, text) { throw new Refusal(status, text); }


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

function hex2(b) { return (b < 16 ? "0" : "") + b.toString(16).toUpperCase(); }

// A refusal of the user's file (exit status 1): the path as the user gave
// it, then what is wrong.
function refuseFile(path, text) { refuse(1, displayPath(path) + text); }
