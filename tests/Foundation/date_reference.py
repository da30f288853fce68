#!/usr/bin/env python3
"""Reference day numbers for CalendarDateEarlyYearsTest.cpp.

Independent of the engine: the proleptic Gregorian calendar counted year by
year from Python's own day ordinal of 0001-01-01 (Julian day number
1721426), with the leap rule applied to each year passed. Prints the cases
as C++ initialisers.
"""
import datetime


def leap(y):
    return y % 4 == 0 and (y % 100 != 0 or y % 400 == 0)


def january_first(y):
    """Julian day number of January 1st of year y (any integer year)."""
    jd = 1721426  # 0001-01-01
    if y >= 1:
        return datetime.date(y, 1, 1).toordinal() + 1721425 if y <= 9999 else None
    for year in range(0, y - 1, -1):  # 0, -1, ..., y
        jd -= 366 if leap(year) else 365
    return jd


MONTH_DAYS = [31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31]


def julian(y, m, d):
    days = sum(MONTH_DAYS[: m - 1]) + (1 if m > 2 and leap(y) else 0)
    return january_first(y) + days + d - 1


cases = [(-4712, 1, 1), (-4713, 11, 25), (-4713, 11, 24), (-4712, 3, 1), (-4701, 2, 28),
         (-4700, 3, 1), (-101, 3, 1), (-100, 2, 28), (-1, 12, 31), (0, 2, 29), (0, 3, 1)]
for y, m, d in cases:
    j = julian(y, m, d)
    print("{%d, %d, %d, %d}," % (m, d, y, j if j >= 1 else 0))
# Day of the year of January 1st and December 31st of years 1 to 100 are
# 1 and 365/366; checked against the ordinal difference.
for y in (1, 4, 99, 100):
    print("day of year, %d-12-31: %d" % (y, (datetime.date(y, 12, 31) - datetime.date(y, 1, 1)).days + 1))
