#!/usr/bin/env bash
# The main job: builds QDInterface.dll, registers it in a private Wine prefix
# and runs the example client examples/forecast.js, which forecasts the
# bundled airline-passenger series (or FILE.csv: a label column and one or
# more value columns, comma- or semicolon-separated) through the COM
# objects: the automatic method selection with the recommended settings,
# its fit and PERIODS forecasts (default 12), and a hold-out check of the
# selection and of single methods on the last season.
#
#   bash scripts/main-job.sh [FILE.csv] [PERIODS] [SEASON]
#
# FILE is taken relative to the caller's folder. Exit status: 0 done, 1 the
# data refused, 2 wrong arguments.
#
# A 32-bit host needs the i686 server and a 64-bit host the x86-64 one. The
# job uses the i686 server (and Wine's 32-bit cscript) where this machine
# can execute 32-bit programs, and the x86-64 server (Wine's 64-bit cscript)
# otherwise; it says which. QD_MAIN_JOB_TREE=win32 or win64 chooses.
#
# The tree is configured only when it needs it (scripts/configure-tree.sh);
# a later run only checks that the server is up to date and runs the client.
set -euo pipefail
usage="usage: bash scripts/main-job.sh [FILE.csv] [PERIODS] [SEASON]"
if [ $# -gt 3 ]; then
  echo "main job: too many arguments ($#)." >&2
  echo "$usage" >&2
  exit 2
fi
# FILE is taken relative to the caller's folder, before the job moves into
# the build tree; the client checks PERIODS, SEASON and the file's content.
caller=$PWD
root=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -ge 1 ]; then
  data=$1
  case "$data" in
    "") echo "main job: FILE is empty; name a CSV file." >&2; echo "$usage" >&2; exit 2 ;;
    /*) ;;
    *) data=$caller/$data ;;
  esac
  if [ -d "$data" ]; then
    echo "main job: FILE \"$1\" is a folder; name a CSV file." >&2; echo "$usage" >&2; exit 2
  elif [ ! -e "$data" ]; then
    echo "main job: FILE \"$1\" does not exist (looked for $data)." >&2; echo "$usage" >&2; exit 2
  elif [ ! -r "$data" ]; then
    echo "main job: FILE \"$1\" cannot be read (no permission)." >&2; exit 2
  fi
  data=$(realpath "$data")
else
  data=$root/examples/data/airline-passengers.csv
fi
shift $(( $# > 0 ? 1 : 0 ))
cd "$root"

bash scripts/setup.sh

tree=${QD_MAIN_JOB_TREE:-}
if [ -z "$tree" ]; then
  if why=$(bash scripts/can-run-32bit.sh); then
    tree=win32
    echo "main job: using the i686 server (32-bit host: Wine's 32-bit cscript)"
  else
    tree=win64
    echo "main job: using the x86-64 server (64-bit host: Wine's 64-bit cscript); $why"
  fi
else
  echo "main job: using the $tree tree (QD_MAIN_JOB_TREE)"
fi

bash scripts/configure-tree.sh "$tree" >/dev/null
cmake --build --preset "$tree" --target QDInterface >/dev/null

cd "build/$tree"
run=$root/cmake/wine-run.sh
"$run" regsvr32 /s "Z:$PWD/ActiveX/QDInterface/QDInterface.dll"
# Wine reads the arguments (the file's path) in the character set of the
# locale: a UTF-8 one, so that a name beyond ASCII reaches the client whole.
case $(locale charmap 2>/dev/null) in
  UTF-8) ;;
  *) export LC_ALL=C.UTF-8 ;;
esac
# The client writes its report and its refusals into files of the job
# (UTF-16, with LF line ends), which go to standard output and standard
# error in UTF-8: cscript's own output would be the console's, in its DOS
# code page with CRLF line ends, and on a terminal with the console's
# escape sequences. cscript's console output (a script error) goes to
# standard error.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
QD_MAIN_JOB_USAGE=$usage QD_MAIN_JOB_REPORT="Z:$work/report.txt" QD_MAIN_JOB_ERRORS="Z:$work/errors.txt" \
  "$run" cscript //nologo "Z:$root/examples/forecast.js" "Z:$data" "$@" </dev/null >"$work/console.txt" 2>&1 ||
  status=$?
utf8() { [ -s "$1" ] && iconv -f UTF-16 -t UTF-8 "$1" || true; }
utf8 "$work/report.txt"
# An uncaught script error ends Wine's cscript with status 0.
if [ "$status" -eq 0 ] && [ ! -s "$work/report.txt" ]; then
  echo "main job: the client ended without a report." >"$work/missing.txt"
  status=1
fi
{ utf8 "$work/errors.txt"; tr -d '\r' <"$work/console.txt"; cat "$work/missing.txt" 2>/dev/null || true; } >&2
exit "$status"
