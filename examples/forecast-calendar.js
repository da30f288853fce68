// The calendar of the labels for examples/forecast.js, which loads it: the
// date forms a label may take, the period between the labels and the
// season it gives, the labels of the forecasts and the names of the
// seasons. The entry is calendarOf(path, data).

// ---- periods and seasons -----------------------------------------------

var MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"];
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
            return {refusal: {index: i, problem: i == 0 || (form.loose && !monthsBefore(parts, i, labels)) ? "not a date"
                              : "\"" + shown(labels[i]) + "\" is not a date like the label " +
                              "before it (\"" + shown(labels[i - 1]) + "\", line @" + (i - 1) + ")" +
                              (form.reading ? ", read as " + form.reading : "") + ".",
                              remedy: x ? "Write a date that exists, in the form of the other labels."
                                  : form.loose && i >= 2 && /^\d{6}$/.test(trim(labels[i]))
                                      ? "Write the year and the month as the other labels do: six digits, the last " +
                                        "two the month, 01 to 12 (" + form.write(partsAfter(parts[i - 1], parts[i - 1].y * 12 +
                                        parts[i - 1].m - parts[i - 2].y * 12 - parts[i - 2].m), x) + " follows " +
                                        shown(labels[i - 1]) + ")."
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
    var step = 0, down = 0, up = 0;
    for (i = 1; i < n; i++) {
        var d = diff(i - 1, i);
        if (d != 0 && (step == 0 || Math.abs(d) < step)) step = Math.abs(d);
        if (d < 0) down++;
        else if (d > 0) up++;
    }
    // Newest first when most labels are earlier than the one before: a
    // repeat or a gap in such a file is then named where it is, not the
    // file's order at its first line.
    var descending = down > up;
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
        // Month names of another language may begin like English ones
        // (jan-2019, feb-2019, mrt-2019): labels of a form the job does not
        // read, not a calendar broken at the first name it does not know.
        if (worst !== null && !monthNamesOfAnotherLanguage(labels)) labelField(worst.index, worst.problem, worst.remedy);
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
    if (monthNamesOfAnotherLanguage(labels)) return "dates of a form the job does not read (\"" + shown(a) + "\")";
    if (all(/^FY ?'?(\d\d|\d{4})$/i)) return "fiscal years (\"" + shown(a) + "\")";
    // Month (or quarter) numbers without their year: 1 to 12, then 1 again.
    var cycle = 0, i;
    for (i = 0; i < n && /^\d{1,2}$/.test(trim(labels[i])); i++) cycle = Math.max(cycle, +trim(labels[i]));
    if (i == n && n > cycle && (cycle == 12 || cycle == 4)) {
        for (i = 1; i < n && +trim(labels[i]) == +trim(labels[i - 1]) % cycle + 1; i++);
        if (i == n) return (cycle == 12 ? "month" : "quarter") + " numbers without their year (1 to " + cycle + ", then 1 again)";
    }
    return null;
}

// Month names of another language with a year (ene-2019, janv. 2020,
// Januar 2020, jan/2019, ene-20): every label a name and a year, between 2
// and 12 names, at least two of them no English month's (one such name
// among English ones is a typing error, refused where it is).
function monthNamesOfAnotherLanguage(labels) {
    var names = {}, distinct = 0, other = 0, m, named = /^([A-Za-z\u00C0-\u024F]{3,10})\.?[ \-\/']?(\d\d|\d{4})$/;
    for (var i = 0; i < labels.length; i++) {
        if ((m = named.exec(trim(labels[i]))) === null) return false;
        var name = m[1].toLowerCase();
        if (!names[name]) {
            names[name] = true;
            distinct++;
            if (monthOfName(m[1]) == 0) other++;
        }
    }
    return distinct >= 2 && distinct <= 12 && other >= 2;
}

// Whether the labels before label i are a run of months one apart (six
// digits such as 201901, 201902, ...) and the labels as a whole are not
// numbers counting one by one: a six-digit label that is no month there
// (201913) is a typing error, not a sign that the labels are numbers.
function monthsBefore(parts, i, labels) {
    if (i < 2 || countingLabels(labels)) return false;
    var step = parts[1].y * 12 + parts[1].m - parts[0].y * 12 - parts[0].m;
    if (step != 1 && step != -1) return false;
    for (var j = 2; j < i; j++)
        if (parts[j].y * 12 + parts[j].m - parts[j - 1].y * 12 - parts[j - 1].m != step) return false;
    return true;
}

// The year and month one step (1 or -1 months) after p.
function partsAfter(p, step) {
    var o = p.y * 12 + p.m - 1 + step;
    return {y: Math.floor(o / 12), m: o - 12 * Math.floor(o / 12) + 1};
}

// Whether the labels are whole numbers one apart (1, 2, 3, ...): the
// forecasts of labels of no calendar then go on counting.
function countingLabels(labels) {
    if (labels.counting === undefined) {
        labels.counting = true;
        for (var i = 0; i < labels.length && labels.counting; i++)
            labels.counting = /^\d+$/.test(trim(labels[i])) &&
                (i == 0 || parseInt(trim(labels[i]), 10) == parseInt(trim(labels[i - 1]), 10) + 1);
    }
    return labels.counting;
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
    if (c == null) return countingLabels(labels) ? String(parseInt(trim(last), 10) + k) : "+" + k;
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
