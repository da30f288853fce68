#!/usr/bin/env bash
# Several main jobs at once on one clone, as a forecaster runs it on several
# files from several terminals: every job ends with its own status and its
# whole report (or its own refusal), round after round; in some rounds the
# server's registration is missing or out of date first, so that the jobs
# meet while one of them registers it.
#
#   bash tests/mainjob/main-job-concurrent-test.sh <tree> [ROUNDS] [JOBS]
#
# Prints ALL PASSED, or one FAIL line per failed check.
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
export QD_MAIN_JOB_TREE=${1:-win64}
rounds=${2:-12}
jobs=${3:-4}
unset QD_CONFIGURE
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { failures=$((failures + 1)); echo "FAIL: $*"; }
cases=$root/tests/mainjob/cases
tree=$root/build/$QD_MAIN_JOB_TREE
# file, expected status, a line the report (0) or the refusal (1) must hold
files=("clean.csv|0|^Hold-out check: 1960-01 to 1960-12"
       "not-a-number.csv|1|line 5, field 2 \\(value \"passengers\"\\): \"abc\" is not a number"
       "weekly.csv|0|^  \\(1\\) to \\([0-9]\\): the methods numbered above"
       "two-series.csv|0|^  half ")
for ((round = 1; round <= rounds; round++)); do
  case $((round % 3)) in
    1) rm -f "$tree/.main-job-registered" ;;   # the server as if built anew
    2) (cd "$tree" && "$root/cmake/wine-run.sh" regsvr32 /s /u "Z:$tree/ActiveX/QDInterface/QDInterface.dll") ;;
  esac
  pids=()
  for ((j = 0; j < jobs; j++)); do
    spec=${files[$((j % ${#files[@]}))]}
    bash "$root/scripts/main-job.sh" "$cases/${spec%%|*}" >"$work/out$j" 2>"$work/err$j" &
    pids+=($!)
  done
  for ((j = 0; j < jobs; j++)); do
    wait "${pids[$j]}"
    status=$?
    spec=${files[$((j % ${#files[@]}))]}
    name=${spec%%|*}; rest=${spec#*|}; expected=${rest%%|*}; pattern=${rest#*|}
    if [ "$status" -ne "$expected" ]; then
      fail "round $round, job $j ($name): status $status, expected $expected: $(head -c 600 "$work/err$j")"
    elif [ "$expected" -eq 0 ]; then
      grep -Eq "$pattern" "$work/out$j" || fail "round $round, job $j ($name): the report is not whole: $(tail -n 3 "$work/out$j")"
      grep -v '^main job: waiting for another run' "$work/err$j" | grep -q . &&
        fail "round $round, job $j ($name): standard error: $(head -c 600 "$work/err$j")"
    else
      grep -Eq "$pattern" "$work/err$j" || fail "round $round, job $j ($name): the refusal: $(head -c 600 "$work/err$j")"
    fi
  done
done
[ "$failures" -eq 0 ] && echo "ALL PASSED"
