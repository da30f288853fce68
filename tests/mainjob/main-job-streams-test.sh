#!/usr/bin/env bash
# The main job's output as a user keeps it: the report on standard output in
# UTF-8 with LF line ends and no terminal escape codes, into a file, a pipe
# or a terminal alike; refusals and argument errors on standard error only,
# with their exit status.
#
#   bash tests/mainjob/main-job-streams-test.sh <tree>
#
# Prints ALL PASSED, or one FAIL line per failed check.
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
export QD_MAIN_JOB_TREE=${1:-win64}
# The tree under test is built and configured: the job must not configure it
# again while its tests run.
unset QD_CONFIGURE
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { failures=$((failures + 1)); echo "FAIL: $*"; }
cases=$root/tests/mainjob/cases

# A report with text beyond ASCII, into a file.
bash "$root/scripts/main-job.sh" "$cases/utf8-text.csv" 3 >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 0 ] || fail "utf8-text.csv: status $status"
grep -q 'Series "Fluggäste" and 1 more: 20 observations, Straße 1 to Straße 20' "$work/out" ||
  fail "utf8-text.csv: the first line of the report in UTF-8: $(grep -a 'Series' "$work/out" | od -c | head -3)"
grep -q '^  Umsatz (€) ' "$work/out" || fail "utf8-text.csv: the euro sign in UTF-8"
iconv -f UTF-8 -t UTF-8 "$work/out" >/dev/null 2>&1 || fail "utf8-text.csv: the report is not valid UTF-8"
if grep -q $'\r' "$work/out"; then fail "utf8-text.csv: a carriage return in the report"; fi
if grep -q $'\e' "$work/out"; then fail "utf8-text.csv: an escape code in the report"; fi
[ ! -s "$work/err" ] || fail "utf8-text.csv: standard error not empty: $(head -3 "$work/err")"
grep -q 'Hold-out check' "$work/out" || fail "utf8-text.csv: the report is whole"

# The same through a pipe, and on a terminal (a pseudo-terminal): the same
# report, byte for byte, no escape codes.
bash "$root/scripts/main-job.sh" "$cases/utf8-text.csv" 3 2>/dev/null | cat >"$work/piped"
cmp -s "$work/out" "$work/piped" || fail "utf8-text.csv through a pipe: another report"
if command -v script >/dev/null 2>&1; then
  script -qec "bash '$root/scripts/main-job.sh' '$cases/utf8-text.csv' 3" /dev/null >"$work/terminal" </dev/null
  tr -d '\r' <"$work/terminal" >"$work/terminal-lf"   # the terminal's own line ends
  if grep -q $'\e' "$work/terminal"; then fail "utf8-text.csv on a terminal: escape codes $(grep -a -o $'\e[^a-zA-Z]*[a-zA-Z]' "$work/terminal" | head -3 | od -c | head -2)"; fi
  cmp -s "$work/out" "$work/terminal-lf" || fail "utf8-text.csv on a terminal: another report"
fi

# A refused file: the message on standard error only, status 1.
bash "$root/scripts/main-job.sh" "$cases/not-a-number.csv" >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 1 ] || fail "not-a-number.csv: status $status"
grep -q 'line 5, field 2 (value "passengers"): "abc" is not a number\.' "$work/err" || fail "not-a-number.csv: the refusal on standard error"
if grep -q 'not a number' "$work/out"; then fail "not-a-number.csv: the refusal on standard output"; fi

# A wrong argument: standard error, status 2.
bash "$root/scripts/main-job.sh" "$cases/clean.csv" abc >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 2 ] || fail "clean.csv abc: status $status"
grep -q 'PERIODS must be a whole number' "$work/err" && grep -q 'usage: bash scripts/main-job.sh' "$work/err" ||
  fail "clean.csv abc: the refusal and the usage on standard error"
if grep -q 'PERIODS' "$work/out"; then fail "clean.csv abc: the refusal on standard output"; fi

[ "$failures" -eq 0 ] && echo "ALL PASSED"
