#!/usr/bin/env python3
"""Writes the main job's case files (tests/mainjob/cases/) from one clean
table: the forms of a user's file that the client must read alike, files it
must refuse, and data on which single methods do not apply.

    python3 tests/mainjob/make_cases.py

The files are kept in the repository; rerun this after changing it."""
import datetime
import os

here = os.path.dirname(os.path.abspath(__file__))
out = os.path.join(here, "cases")

# Monthly airline passengers 1958-01 to 1960-12, with quarters added so
# that the decimal separator matters.
AIRLINE = [340, 318, 362, 348, 363, 435, 491, 505, 404, 359, 310, 337,
           360, 342, 406, 396, 420, 472, 548, 559, 463, 407, 362, 405,
           417, 391, 419, 461, 472, 535, 622, 606, 508, 461, 390, 432]
labels = ["%d-%02d" % (1958 + i // 12, i % 12 + 1) for i in range(36)]
values = ["%.2f" % (v + 0.25 * (i % 4)) for i, v in enumerate(AIRLINE)]


def write(name, text, encoding="utf-8"):
    with open(os.path.join(out, name), "wb") as f:
        f.write(text.encode(encoding) if isinstance(text, str) else text)


def rows(sep=",", quote=False, comma=False):
    q = (lambda s: '"' + s + '"') if quote else (lambda s: s)
    d = (lambda s: s.replace(".", ",")) if comma else (lambda s: s)
    return [q(l) + sep + q(d(v)) for l, v in zip(labels, values)]


# The clean file and the forms that must give the same report.
write("clean.csv", "month,passengers\n" + "\n".join(rows()) + "\n")
write("semicolon-decimal-comma.csv", "month;passengers\n" + "\n".join(rows(";", comma=True)) + "\n")
write("semicolon-decimal-point.csv", "month;passengers\n" + "\n".join(rows(";")) + "\n")
write("quoted.csv", '"month","passengers"\n' + "\n".join(rows(quote=True)) + "\n")
write("quoted-semicolon-decimal-comma.csv",
      '"month";"passengers"\n' + "\n".join(rows(";", quote=True, comma=True)) + "\n")
write("bom-crlf.csv", "\ufeffmonth,passengers\r\n" + "\r\n".join(rows()) + "\r\n")
write("cr-only.csv", "month,passengers\r" + "\r".join(rows()) + "\r")
write("no-header.csv", "\n".join(rows()))
write("utf16.csv", "\ufeffmonth,passengers\r\n" + "\r\n".join(rows()) + "\r\n", "utf-16-le")
# Values only, one column: labels 1 to 36.
write("values-only.csv", "passengers\n" + "\n".join(values) + "\n")
blank = rows()
blank.insert(12, "")
blank.insert(20, "   ")
write("blank-and-trailing-lines.csv",
      "\nmonth,passengers\n" + "\n".join(r + ("," if i % 5 == 0 else "") for i, r in enumerate(blank))
      + "\n\n  \n,\n")
write("spaces-around-fields.csv", "month , passengers\n" + "\n".join(
    " " + l + " ,  " + v + " " for l, v in zip(labels, values)) + "\n")
# Two value columns: the first series must be forecast as in the clean file.
write("two-series.csv", "month,passengers,half\n" + "\n".join(
    l + "," + v + "," + "%.3f" % (float(v) / 2 + (i % 3)) for i, (l, v) in enumerate(zip(labels, values))) + "\n")

# Fourteen years with one value far off (1997): the selection (no hold-out
# below 15 values) replaces it.
SPIKE = [100, 102, 101, 103, 102, 104, 103, 400, 104, 105, 107, 106, 108, 107]
write("outlier.csv", "year,value\n" + "\n".join("%d,%d" % (1990 + i, v) for i, v in enumerate(SPIKE)) + "\n")

# Two series, the first of values near the smallest doubles with both signs,
# on which the selection's Box-Jenkins candidate may refuse the data: the
# other series must still be forecast.
write("tiny-and-normal.csv", "year,tiny,normal\n" + "\n".join(
    "%d,%r,%d" % (2000 + i, (-1) ** i * 1e-300, 100 + i) for i in range(21)) + "\n")

# Files to refuse: (name, text); the test names the line and the field.
def with_line(n, text):
    r = rows()
    r[n - 2] = text  # line n of a file with a header
    return "month,passengers\n" + "\n".join(r) + "\n"


write("not-a-number.csv", with_line(5, "1958-04,abc"))
write("empty-value.csv", with_line(7, "1958-06,"))
write("decimal-comma-with-commas.csv", with_line(4, "1958-03,362,5"))
write("extra-field.csv", with_line(9, "1958-08,505,1"))
write("unclosed-quote.csv", with_line(6, '1958-05,"363'))
write("text-after-quote.csv", with_line(3, '1958-02,"318"x'))
write("thousands-separator.csv", "month;passengers\n" + "\n".join(
    rows(";")[:9] + ["1958-10;1.359,5"] + rows(";")[10:]) + "\n")
write("too-large.csv", with_line(8, "1958-07,1e400"))
write("tabs.csv", "month\tpassengers\n" + "\n".join(l + "\t" + v for l, v in zip(labels, values)) + "\n")
write("header-only.csv", "month,passengers\n")
write("too-few.csv", "month,passengers\n1958-01,340\n1958-02,318\n")
write("blank-only.csv", "\n  \n\n")
write("empty.csv", b"")
write("missing-column.csv", "month,passengers,half\n" + "\n".join(
    r + ",1" for r in rows()[:10]) + "\n" + rows()[10] + "\n" + "\n".join(r + ",1" for r in rows()[11:]) + "\n")

# Data on which single methods do not apply.
# Intermittent demand, 36 months, more zeros than demands.
demand = [0, 3, 0, 0, 5, 0, 0, 0, 2, 0, 4, 0, 0, 0, 6, 0, 0, 3, 0, 0, 0, 5, 0, 2,
          0, 0, 4, 0, 0, 0, 3, 0, 7, 0, 0, 2]
write("intermittent.csv", "month,demand\n" + "\n".join(
    "%s,%d" % (l, d) for l, d in zip(labels, demand)) + "\n")
# Twenty months: too short for a season of 12 held back.
write("twenty-months.csv", "month,passengers\n" + "\n".join(rows()[:20]) + "\n")
# Three years of weekly data with a season of 52 (SEASON 52).
# The weeks are ISO weeks: 2020 has 53 of them.
weekly = ["%d" % (100 + (i % 52) + 3 * (i // 52) + (7 if i % 52 in (20, 21, 22) else 0)) for i in range(156)]
iso_week0 = datetime.date(2019, 12, 30)  # the Monday of 2020-W01
write("weekly.csv", "week,orders\n" + "\n".join(
    "%d-W%02d,%s" % ((iso_week0 + datetime.timedelta(weeks=i)).isocalendar()[:2] + (w,)) for i, w in enumerate(weekly)) + "\n")
# The same values numbered 1 to 52 every year: 2020-W53 is skipped.
write("weeks-skipping-53.csv", "week,orders\n" + "\n".join(
    "%d-W%02d,%s" % (2020 + i // 52, i % 52 + 1, w) for i, w in enumerate(weekly)) + "\n")
# M3 N0103 (yearly inventories, in-sample part 1975-1988): positive data
# whose forecast must stay positive with the recommended settings.
N0103 = [1283.4, 1462.2, 1492.6, 1740.6, 2159.2, 5001.8, 5326, 4860, 7786, 9160, 8560, 7120, 7260, 4820]
write("yearly-inventories.csv", "year,inventories\n" + "\n".join(
    "%d,%s" % (1975 + i, ("%g" % v)) for i, v in enumerate(N0103)) + "\n")
# Values that print in exponent form, and a long label.
write("huge-values.csv", "period label that is long,value\n" + "\n".join(
    "%s,%s" % ("period %d of the long run" % (i + 1), "%.6e" % (float(v) * 1e250)) for i, v in enumerate(values)) + "\n")

# The labels' order: newest first (read in reverse), a repeat, a gap, two
# swapped months, a trailing total row.
clean_rows = rows()
write("newest-first.csv", "month,passengers\n" + "\n".join(reversed(clean_rows)) + "\n")
write("repeated-label.csv", "month,passengers\n" + "\n".join(clean_rows[:10] + ["1958-10,360"] + clean_rows[10:]) + "\n")
write("missing-months.csv", "month,passengers\n" + "\n".join(clean_rows[:14] + clean_rows[17:]) + "\n")
write("swapped-months.csv", "month,passengers\n" + "\n".join(
    clean_rows[:20] + [clean_rows[21], clean_rows[20]] + clean_rows[22:]) + "\n")
write("total-row.csv", "month,passengers\n" + "\n".join(clean_rows) + "\nTotal,%d\n" % sum(AIRLINE))

# Other forms of the same monthly labels: the same report, the forecasts
# labelled in the file's form.
MONTH_ABBR = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"]
MONTH_DAYS = [31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31]
label_forms = {
    "form-month-first-day.csv": lambda y, m: "%d-%02d-01" % (y, m),
    "form-month-end.csv": lambda y, m: "%d-%02d-%02d" % (y, m, MONTH_DAYS[m - 1] + (m == 2 and y % 4 == 0)),
    "form-1949M01.csv": lambda y, m: "%dM%02d" % (y, m),
    "form-mm-yyyy.csv": lambda y, m: "%02d/%d" % (m, y),
    "form-month-name.csv": lambda y, m: "%s %d" % (MONTH_ABBR[m - 1], y),
    "form-us-date.csv": lambda y, m: "%d/%d/%d" % (m, MONTH_DAYS[m - 1] + (m == 2 and y % 4 == 0), y),
    "form-dotted-date.csv": lambda y, m: "1.%d.%d" % (m, y),
    "form-date-time.csv": lambda y, m: "%d-%02d-01 00:00:00" % (y, m),
}
for name, f in label_forms.items():
    write(name, "month,passengers\n" + "\n".join(
        "%s,%s" % (f(1958 + i // 12, i % 12 + 1), v) for i, v in enumerate(values)) + "\n")


def last_working_day(y, m):
    d = datetime.date(y, m, MONTH_DAYS[m - 1] + (m == 2 and y % 4 == 0))
    while d.weekday() >= 5:
        d -= datetime.timedelta(days=1)
    return d


# More forms of the monthly labels: a spreadsheet's mmm-yy, ISO dates with a
# time zone, dd.mm.yy, and month-end closes on the last working day.
more_forms = {
    "form-mmm-yy.csv": lambda y, m: "%s-%02d" % (MONTH_ABBR[m - 1], y % 100),
    "form-date-iso-zone.csv": lambda y, m: "%d-%02d-01T00:00:00Z" % (y, m),
    "form-dotted-date-yy.csv": lambda y, m: "01.%02d.%02d" % (m, y % 100),
    "form-month-end-working-day.csv": lambda y, m: str(last_working_day(y, m)),
}
for name, f in more_forms.items():
    write(name, "month,passengers\n" + "\n".join(
        "%s,%s" % (f(1958 + i // 12, i % 12 + 1), v) for i, v in enumerate(values)) + "\n")
# Quarters and years written as the first day of their period; quarters as
# 2001Q1 and 2001 Q1; days and weeks as dates; dates that read both ways.
quarterly = ["%.1f" % (200 + 10 * i + (25, -5, 10, -30)[i % 4]) for i in range(40)]
write("quarters-as-dates.csv", "date,value\n" + "\n".join(
    "%d-%02d-01,%s" % (1980 + i // 4, 3 * (i % 4) + 1, v) for i, v in enumerate(quarterly)) + "\n")
write("quarters-2001Q1.csv", "quarter,value\n" + "\n".join(
    "%dQ%d,%s" % (1980 + i // 4, i % 4 + 1, v) for i, v in enumerate(quarterly)) + "\n")
write("quarters-2001-space-Q1.csv", "quarter,value\n" + "\n".join(
    "%d Q%d,%s" % (1980 + i // 4, i % 4 + 1, v) for i, v in enumerate(quarterly)) + "\n")
write("years-as-dates.csv", "year,inventories\n" + "\n".join(
    "%d-01-01,%g" % (1975 + i, v) for i, v in enumerate(N0103)) + "\n")
day0 = datetime.date(2023, 1, 2)
write("daily-dates.csv", "day,visits\n" + "\n".join(
    "%s,%d" % (day0 + datetime.timedelta(days=i), 100 + 3 * (i % 7) + i // 7) for i in range(70)) + "\n")
write("weekly-dates.csv", "week,orders\n" + "\n".join(
    "%s,%d" % (day0 + datetime.timedelta(days=7 * i), 200 + i % 5) for i in range(30)) + "\n")
working = [d for d in (day0 + datetime.timedelta(days=i) for i in range(60)) if d.weekday() < 5]
write("working-days.csv", "day,orders\n" + "\n".join(
    "%s,%d" % (d.strftime("%d.%m.%Y"), 50 + 4 * d.weekday() + i // 5) for i, d in enumerate(working)) + "\n")
write("ambiguous-dates.csv", "date,value\n" + "\n".join("%d/1/2001,%d" % (i + 1, 10 + i) for i in range(6)) + "\n")

# Text beyond ASCII: UTF-8 (with and without its byte order mark) and the
# ANSI code page; a file and a folder with such names.
utf8_text = "Straße,Fluggäste,Umsatz (€)\n" + "\n".join(
    "Straße %d,%s,%d" % (i + 1, v, 2 * i) for i, v in enumerate(values[:20])) + "\n"
write("utf8-text.csv", utf8_text)
write("utf8-bom-text.csv", "\ufeff" + utf8_text)
write("ansi-text.csv", utf8_text, "cp1252")
os.makedirs(os.path.join(out, "données"), exist_ok=True)
write(os.path.join("données", "数据.csv"), "month,passengers\n" + "\n".join(rows()) + "\n")

# Thousands separators: a value whose only separator is followed by three
# digits reads two ways unless the column shows its decimal separator (with
# commas between fields "." is the decimal point).
write("thousands-point-semicolon.csv", "month;passengers\n" + "\n".join(
    "%s;%s" % (l, "1.090" if i == 20 else "%d" % (AIRLINE[i] * 2)) for i, l in enumerate(labels)) + "\n")
write("thousands-comma-quoted.csv", "month,passengers\n" + "\n".join(
    '%s,"%s"' % (l, "1,120" if i == 5 else "%d" % (AIRLINE[i] * 2)) for i, l in enumerate(labels)) + "\n")
write("thousands-comma-unquoted.csv", with_line(9, "1958-08,1,120"))
write("three-decimals.csv", "month;rate\n" + "\n".join(
    "%s;%s" % (l, "1.090" if i == 3 else "%.4f" % (1 + AIRLINE[i] / 10000.0)) for i, l in enumerate(labels)) + "\n")

# Values near the largest double, a season apart in sign: the hold-out's
# errors must not overflow.
write("near-largest.csv", "year,value\n" + "\n".join(
    "%d,%r" % (1990 + i, (1.7e308 if i % 2 == 0 else 1.0e307) * (1 - 0.01 * (i % 5))) for i in range(20)) + "\n")
# Values a little below the largest double with small errors: the interval's
# half-width is a double, its upper bound is not.
write("near-largest-steady.csv", "year,value\n" + "\n".join(
    "%d,%r" % (1990 + i, 1.7976931348623157e308 - 1e304 * ((i * 7) % 3)) for i in range(20)) + "\n")

# What the report says: data that are all zero; never-negative data whose
# forecasts fall below zero.
write("all-zero.csv", "month,demand\n" + "\n".join("%s,0" % l for l in labels[:20]) + "\n")
write("falling.csv", "year,stock\n" + "\n".join(
    "%d,%d" % (2000 + i, 130 - 10 * i + (3 if i % 2 else 0)) for i in range(12)) + "\n")

# The bundled airline series with 1955-06 typed ten times too large.
with open(os.path.join(here, "..", "..", "examples", "data", "airline-passengers.csv")) as f:
    airline = [l if not l.startswith("1955-06,") else "1955-06,%d" % (10 * int(l.split(",")[1])) for l in f.read().splitlines()]
write("airline-tenfold-1955-06.csv", "\n".join(airline) + "\n")

# Refusals that show the file's text: a control sequence in a value (shown
# escaped), a very long field (cut); a binary file; UTF-16 big-endian with
# its byte order mark (read); a second series that ends early.
write("control-characters.csv", with_line(6, "1958-05,\x1b]0;title\x07\x1b[31m363"))
write("long-field.csv", with_line(4, "1958-03," + "x" * 5000))
write("binary.xlsx.csv", b"PK\x03\x04\x14\x00\x06\x00\x08\x00\x00\x00!\x00\"\xb1\xc4\x1a" + bytes(range(256)) * 4)
write("utf16be.csv", "\ufeffmonth,passengers\r\n" + "\r\n".join(rows()) + "\r\n", "utf-16-be")
write("second-series-ends-early.csv", "month,passengers,half\n" + "\n".join(
    r + ("," if i >= 30 else ",%d" % (i + 1)) for i, r in enumerate(rows())) + "\n")

# The first line of a file. Without a header, a comma that is a thousands
# separator or a decimal comma splits every value into digit groups: the
# file reads two ways.
write("no-header-thousands.csv", "\n".join(
    "%s,%d,%03d" % (l, 10 * v // 1000, 10 * v % 1000) for l, v in zip(labels, AIRLINE)) + "\n")
write("no-header-values-thousands.csv", "\n".join("%d,%03d" % (10 * v // 1000, 10 * v % 1000) for v in AIRLINE) + "\n")
write("no-header-decimal-comma.csv", "\n".join(l + "," + v.replace(".", ",") for l, v in zip(labels, values)) + "\n")
# A header whose series names are numbers (a year, store numbers), also
# with semicolons; a first label unlike all the others.
write("header-year.csv", "month,1958\n" + "\n".join(rows()) + "\n")
write("header-store-numbers.csv", "month,1,2\n" + "\n".join(
    l + "," + v + "," + "%.3f" % (float(v) / 2 + (i % 3)) for i, (l, v) in enumerate(zip(labels, values))) + "\n")
write("header-year-semicolon.csv", "Monat;1958\n" + "\n".join(rows(";", comma=True)) + "\n")
write("first-label-unlike.csv", "1957,300\n" + "\n".join(rows()) + "\n")
# A wide table as a pivot table gives it: the years as columns, the months
# as rows; and the other way round.
write("wide-table.csv", "Month,1958,1959,1960\n" + "\n".join(
    "%s,%d,%d,%d" % (MONTH_ABBR[m], AIRLINE[m], AIRLINE[12 + m], AIRLINE[24 + m]) for m in range(12)) + "\n")
write("wide-table-years-as-rows.csv", "Year," + ",".join(MONTH_ABBR) + "\n" + "\n".join(
    "%d," % (1958 + y) + ",".join("%d" % AIRLINE[12 * y + m] for m in range(12)) for y in range(3)) + "\n")
# First lines that once drew a refusal pointing the wrong way: the value
# column's name left blank, a first value left empty, a title above the
# header, a spreadsheet's separator line, a semicolon inside a header name,
# formulas exported as text; hourly times.
write("header-blank-value-name.csv", "month,\n" + "\n".join(rows()) + "\n")
write("first-value-empty.csv", labels[0] + ",\n" + "\n".join(rows()[1:]) + "\n")
write("title-line.csv", "Airline passengers 1958 to 1960\nmonth,passengers\n" + "\n".join(rows()) + "\n")
write("sep-directive.csv", "sep=;\nmonth;passengers\n" + "\n".join(rows(";", comma=True)) + "\n")
write("header-semicolon-in-name.csv", "month,passengers; thousands\n" + "\n".join(rows()) + "\n")
write("formula-text.csv", "month,passengers\n" + "\n".join('%s,="%s"' % (l, v) for l, v in zip(labels, values)) + "\n")
hour0 = datetime.datetime(2021, 1, 1)
write("hourly.csv", "time,load\n" + "\n".join(
    "%s,%d" % ((hour0 + datetime.timedelta(hours=i)).strftime("%Y-%m-%d %H:%M"), 50 + 10 * (i % 24 >= 8) + i % 5)
    for i in range(72)) + "\n")
# Labels that look like dates of a form the job does not read: a
# spreadsheet's day numbers, years written as decimals.
write("spreadsheet-day-numbers.csv", "day,visits\n" + "\n".join(
    "%d,%d" % (43801 + i, 100 + 3 * (i % 7) + i // 7) for i in range(70)) + "\n")
write("decimal-years.csv", "year,inventories\n" + "\n".join(
    "%d.0,%g" % (1975 + i, v) for i, v in enumerate(N0103)) + "\n")
# The clean series in a unit of 1e-300, two columns: the MAPE is defined.
write("tiny-unit.csv", "month,passengers,half\n" + "\n".join(
    "%s,%.6e,%.6e" % (l, float(v) * 1e-300, float(v) * 0.5e-300) for l, v in zip(labels, values)) + "\n")
# Three values, twelve forecasts.
write("three-values.csv", "year,value\n2001,10\n2002,12\n2003,11\n")
# A season repeated exactly: an exact fit.
write("exact-fit.csv", "month,value\n" + "\n".join(
    "%d-%02d,%d" % (2000 + i // 12, i % 12 + 1, (5, 7, 9, 6, 4, 8, 10, 12, 11, 6, 5, 7)[i % 12]) for i in range(48)) + "\n")
# A header named by a number above dated lines and a trailing total row:
# the total is refused as in total-row.csv.
write("header-year-total-row.csv", "month,1958\n" + "\n".join(rows()) + "\nTotal,%d\n" % sum(AIRLINE))

# The first line of data under a header, line numbers after blank lines,
# remedies that must not corrupt the file, other forms of month labels.
# A pivot table's grand total first, and a row number above dated lines.
write("header-first-total.csv", "Month,Sales\nTotal,%.2f\n" % sum(float(v) for v in values) +
      "\n".join(rows()) + "\n")
write("header-first-row-number.csv", "Month,Sales\n1,%s\n" % values[0] + "\n".join(rows()) + "\n")
# A first label of another date form than every later one.
write("header-first-other-form.csv", "Month,Sales\n1957-12-01,%s\n" % values[0] + "\n".join(rows()) + "\n")
# A year above one column of values with decimals: the year is the header.
SHARES = ["%.4f" % (0.3 + 0.05 * ((i * 7) % 12) / 12 + 0.001 * (i % 5)) for i in range(122)]
write("number-above-values.csv", "2020\n" + "\n".join(SHARES) + "\n")
# Blank lines before the fault: the file's own line numbers.
total_after_blank = rows()
write("blank-then-total.csv", "month,passengers\n" + "\n".join(total_after_blank) + "\n\nGrand Total,%d\n" % sum(AIRLINE))
r = rows()
r[10] = "1958-11,abc"
write("blank-then-not-a-number.csv", "month,passengers\n\n" + "\n".join(r) + "\n")
r = rows()
del r[5]  # 1958-06 missing: line 10 follows line 7
write("blank-lines-gap.csv", "month,passengers\n\n" + "\n".join(r[:5]) + "\n\n\n" + "\n".join(r[5:]) + "\n")
# No header, the first lines only with a thousands comma or a decimal comma.
GROUPED = [1300, 1250, 1420, 1380, 1510, 1600, 1720, 1690, 1450, 1320, 1100, 1280,
           1350, 1290, 1470, 1400, 980, 1020, 1150, 1230, 1310, 1400, 1500, 1460]
write("no-header-thousands-first-lines.csv", "\n".join(
    "%d-%02d,%s" % (2019 + i // 12, i % 12 + 1, "{:,}".format(v) if i < 16 else "%d" % v) for i, v in enumerate(GROUPED)) + "\n")
write("no-header-decimal-comma-first-lines.csv", "\n".join(
    "%d-%02d,%s" % (2019 + i // 12, i % 12 + 1, ("%.1f" % (v / 100.0)).replace(".", ",") if i < 16 else "%.1f" % (v / 100.0))
    for i, v in enumerate(GROUPED)) + "\n")
# The year and the quarter in two columns.
QUARTERLY = [120, 135, 150, 128, 126, 141, 158, 133, 131, 147, 165, 139]
write("year-quarter-columns.csv", "Year,Quarter,Sales\n" + "\n".join(
    "%d,Q%d,%d" % (2019 + i // 4, i % 4 + 1, v) for i, v in enumerate(QUARTERLY)) + "\n")
# The header pasted again at line 26.
r = rows()
write("repeated-header.csv", "Month,Sales\n" + "\n".join(r[:24] + ["Month,Sales"] + r[24:]) + "\n")
# Months as yyyymm, and month names of other languages.
write("form-yyyymm.csv", "month,passengers\n" + "\n".join(
    "%d%02d,%s" % (1958 + i // 12, i % 12 + 1, v) for i, v in enumerate(values)) + "\n")
SPANISH = ["ene", "feb", "mar", "abr", "may", "jun", "jul", "ago", "sep", "oct", "nov", "dic"]
FRENCH = ["janv.", "févr.", "mars", "avr.", "mai", "juin", "juil.", "août", "sept.", "oct.", "nov.", "déc."]
GERMAN = ["Januar", "Februar", "März", "April", "Mai", "Juni", "Juli", "August", "September", "Oktober",
          "November", "Dezember"]
write("form-month-spanish.csv", "mes,pasajeros\n" + "\n".join(
    "%s-%d,%s" % (SPANISH[i % 12], 2019 + i // 12, v) for i, v in enumerate(values)) + "\n")
write("form-month-spanish-yy.csv", "mes,pasajeros\n" + "\n".join(
    "%s-%02d,%s" % (SPANISH[i % 12], 19 + i // 12, v) for i, v in enumerate(values)) + "\n")
write("form-month-french.csv", "mois;passagers\n" + "\n".join(
    "%s %d;%s" % (FRENCH[i % 12], 2020 + i // 12, v.replace(".", ",")) for i, v in enumerate(values)) + "\n")
write("form-month-german.csv", "Monat;Fluggäste\n" + "\n".join(
    "%s %d;%s" % (GERMAN[i % 12], 2020 + i // 12, v.replace(".", ",")) for i, v in enumerate(values)) + "\n")
# Values of billions, with their cents.
write("billions.csv", "month,revenue\n" + "\n".join(
    "%s,%.2f" % (l, float(v) * 2.7e7 + 0.37) for l, v in zip(labels, values)) + "\n")
# Sixty weeks: the hold-out forecasts 52 weeks from 8 values.
write("weekly-short.csv", "week,orders\n" + "\n".join(
    "%d-W%02d,%s" % ((iso_week0 + datetime.timedelta(weeks=i)).isocalendar()[:2] + (w,)) for i, w in enumerate(weekly[:60])) + "\n")
# The same value every month.
write("constant.csv", "month,value\n" + "\n".join("%s,250" % l for l in labels) + "\n")
# The same without a header, and the year and the month in two columns.
write("year-quarter-no-header.csv", "\n".join(
    "%d,Q%d,%d" % (2019 + i // 4, i % 4 + 1, v) for i, v in enumerate(QUARTERLY)) + "\n")
write("year-month-columns.csv", "Year;Month;Sales\n" + "\n".join(
    "%d;%s;%s" % (1958 + i // 12, MONTH_ABBR[i % 12], v.replace(".", ",")) for i, v in enumerate(values)) + "\n")
# The first line of data with its label left empty.
write("header-first-label-empty.csv", "Month,Sales\n,%s\n" % values[0] + "\n".join(rows()) + "\n")

# Data below 0.1 with four decimals: in exponent form, not 0.0 and 0.1 throughout.
write("small-decimals.csv", "month,rate\n" + "\n".join(
    "%s,%.4f" % (l, float(v) / 10000) for l, v in zip(labels, values)) + "\n")
# Months as yyyymm with a typing error in the run (201913 for 201912).
write("form-yyyymm-typo.csv", "month,passengers\n" + "\n".join(
    "%d%02d,%s" % (1958 + i // 12, i % 12 + 1 if i != 11 else 13, v) for i, v in enumerate(values)) + "\n")
# Month names of other languages that begin like English ones, or with a
# slash before the year; month numbers without their year; fiscal years.
DUTCH = ["jan", "feb", "mrt", "apr", "mei", "jun", "jul", "aug", "sep", "okt", "nov", "dec"]
PORTUGUESE = ["jan", "fev", "mar", "abr", "mai", "jun", "jul", "ago", "set", "out", "nov", "dez"]
GERMAN_ABBR = ["Jan.", "Feb.", "Mär.", "Apr.", "Mai", "Jun.", "Jul.", "Aug.", "Sep.", "Okt.", "Nov.", "Dez."]
write("form-month-dutch.csv", "maand;passagiers\n" + "\n".join(
    "%s-%d;%s" % (DUTCH[i % 12], 2019 + i // 12, v.replace(".", ",")) for i, v in enumerate(values)) + "\n")
write("form-month-portuguese-slash.csv", "mes;passageiros\n" + "\n".join(
    "%s/%d;%s" % (PORTUGUESE[i % 12], 2019 + i // 12, v.replace(".", ",")) for i, v in enumerate(values)) + "\n")
write("form-month-german-abbr.csv", "Monat;Fluggäste\n" + "\n".join(
    "%s %d;%s" % (GERMAN_ABBR[i % 12], 2019 + i // 12, v.replace(".", ",")) for i, v in enumerate(values)) + "\n")
write("month-numbers.csv", "month,passengers\n" + "\n".join(
    "%d,%s" % (i % 12 + 1, v) for i, v in enumerate(values)) + "\n")
write("fiscal-years.csv", "year,inventories\n" + "\n".join(
    "FY%d,%g" % (1975 + i, v) for i, v in enumerate(N0103)) + "\n")
# Newest first with one month written twice (1960-04 for 1960-03).
r = list(reversed(rows()))
r[9] = r[8]
write("newest-first-repeat.csv", "month,passengers\n" + "\n".join(r) + "\n")
# Lines below the data that are not periods and would not read as values:
# a source note after a blank line, a pivot table's "(blank)" row.
write("trailing-note.csv", "month,passengers\n" + "\n".join(rows()) + "\n\nSource: airline statistics\n")
write("pivot-blank-row.csv", "Row Labels,Sum of passengers\n" + "\n".join(rows()) + "\n(blank),\n")
# A row index before the labels, with and without a header line; one
# column of values with its total below them.
write("row-index-column.csv", ",month,passengers\n" + "\n".join(
    "%d,%s" % (i, r) for i, r in enumerate(rows())) + "\n")
write("row-index-column-no-header.csv", "\n".join("%d,%s" % (i + 1, r) for i, r in enumerate(rows())) + "\n")
write("values-only-total.csv", "passengers\n" + "\n".join(values) + "\n\nTotal\n")

# Monthly temperatures that cross zero: the sMAPE's terms stay within 0 to
# 200 (a signed denominator made them negative).
TEMPERATURES = [-2.1, -0.8, 3.4, 8.9, 13.6, 17.2, 19.1, 18.4, 14.3, 8.7, 3.2, -0.6,
                -3.4, -1.2, 2.8, 9.4, 14.1, 16.8, 19.9, 19.0, 13.8, 9.1, 2.7, 0.3,
                -1.5, 0.4, 4.1, 8.2, 13.2, 17.9, 20.3, 18.8, 14.9, 8.3, 3.9, -0.2,
                0.1, -2.3, 2.2, 9.0, 14.7, 17.5, 19.4, 19.3, 13.1, 8.0, 1.9, -1.1]
write("temperatures.csv", "month,temperature\n" + "\n".join(
    "%d-%02d,%.1f" % (2019 + i // 12, i % 12 + 1, v) for i, v in enumerate(TEMPERATURES)) + "\n")
# Rates around 0.03 with five decimals: the fit's errors print with their digits.
write("rates.csv", "month,rate\n" + "\n".join(
    "%s,%.5f" % (l, 0.03 + 0.00002 * i + 0.00015 * ((i * 5) % 7) / 7) for i, l in enumerate(labels)) + "\n")
# A column of text between the labels and the values, with and without a header.
REGIONS = ["North"] * 36
write("text-column.csv", "month,region,passengers\n" + "\n".join(
    "%s,%s,%s" % (l, g, v) for l, g, v in zip(labels, REGIONS, values)) + "\n")
write("text-column-no-header.csv", "\n".join(
    "%s;%s;%s" % (l, "EUR", v.replace(".", ",")) for l, v in zip(labels, values)) + "\n")
# A stock falling to 0.04, written with two decimals: the held-back 0.04
# and the forecasts near it print with those two decimals, not as 0.0.
FALLING_STOCK = [0.52, 0.47, 0.43, 0.40, 0.36, 0.33, 0.30, 0.27, 0.24, 0.21, 0.19, 0.16, 0.13, 0.10, 0.07, 0.04]
write("two-decimals-falling.csv", "stock\n" + "\n".join("%.2f" % v for v in FALLING_STOCK) + "\n")
