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
# data refused, 2 wrong arguments, 3 the job itself failed (the set-up, the
# build, the registration, Wine or the script host: not a fault of the file;
# the message says which), 128 + N when a signal N ended it.
#
# Several jobs may run at once on one clone (a forecaster running it on
# several files from several terminals): the set-up, the build, the
# registration and the start of the prefix's Wine server run under one lock
# (build/.main-job.lock), one job at a time, and the server is registered
# only when it was built anew or its registration is missing or another.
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

# A failure of the job itself: status 3, never a refusal of the file.
job_failed() {
  echo "main job: $1; this is not a fault of the data file. Run the job again; if it fails again, the job needs mending." >&2
  exit 3
}

# One job at a time from here to the start of the client. The lock is held
# by file descriptor 8, which no program started under it inherits: the
# Wine server and the session's programs live on after the job.
mkdir -p "$root/build" || job_failed "could not create the folder $root/build"
exec 8>"$root/build/.main-job.lock" || job_failed "could not open the lock $root/build/.main-job.lock"
if ! flock -n 8; then
  echo "main job: waiting for another run of the job to finish its set-up" >&2
  flock 8 || job_failed "could not take the lock $root/build/.main-job.lock"
fi

bash scripts/setup.sh 8>&- || job_failed "the set-up (scripts/setup.sh) failed"

tree=${QD_MAIN_JOB_TREE:-}
if [ -z "$tree" ]; then
  if why=$(bash scripts/can-run-32bit.sh 8>&-); then
    tree=win32
    echo "main job: using the i686 server (32-bit host: Wine's 32-bit cscript)"
  else
    tree=win64
    echo "main job: using the x86-64 server (64-bit host: Wine's 64-bit cscript); $why"
  fi
else
  echo "main job: using the $tree tree (QD_MAIN_JOB_TREE)"
fi

bash scripts/configure-tree.sh "$tree" >/dev/null 8>&- || job_failed "configuring the $tree tree failed"
cmake --build --preset "$tree" --target QDInterface >/dev/null 8>&- || job_failed "building the server (QDInterface) failed"

cd "build/$tree"
run=$root/cmake/wine-run.sh
# Registered already when the prefix's registry names this server for the
# class and its ProgID, and the server is the one registered last (its size
# and time, kept beside it). The first Wine program here also starts the
# prefix's server, under the lock.
dll=$PWD/ActiveX/QDInterface/QDInterface.dll
stamp=$PWD/.main-job-registered
registered_as="$(stat -c '%s %Y' "$dll" 2>/dev/null) ${QD_WINEPREFIX:-}"
registered() {
  local clsid='{E3D18109-75BA-403C-97BD-CCB8B3AD4B47}' key value
  [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$registered_as" ] || return 1
  value=$("$run" reg query 'HKCR\MatrixX.MatrixX.1\CLSID' /ve 8>&- </dev/null 2>/dev/null | tr -d '\r') || return 1
  case "$value" in *"$clsid"*) ;; *) return 1 ;; esac
  key="HKCR\\CLSID\\$clsid\\InprocServer32"
  value=$("$run" reg query "$key" /ve 8>&- </dev/null 2>/dev/null | tr -d '\r') || return 1
  case "$value" in *"Z:$(printf '%s' "$dll" | tr / '\\')"*) return 0 ;; *) return 1 ;; esac
}
if ! registered; then
  rm -f "$stamp"
  "$run" regsvr32 /s "Z:$dll" 8>&- </dev/null || job_failed "registering the server (regsvr32 /s $dll) failed with status $?"
  printf '%s\n' "$registered_as" >"$stamp"
fi
flock -u 8
exec 8>&-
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
# An uncaught script error ends Wine's cscript with status 0. A refusal (1)
# or an argument error (2) comes with the client's message; any other end
# is the job's failure, not the file's.
if [ "$status" -eq 0 ] && [ ! -s "$work/report.txt" ]; then
  echo "main job: the client ended without a report; this is not a fault of the data file. Run the job again; if it fails again, the job needs mending." >"$work/missing.txt"
  status=3
elif [ "$status" -ne 0 ] && [ "$status" -ne 3 ] && { [ "$status" -gt 2 ] || [ ! -s "$work/errors.txt" ]; }; then
  echo "main job: the client (cscript under Wine) ended with status $status without a message; this is not a fault of the data file. Run the job again; if it fails again, the job needs mending." >"$work/missing.txt"
  status=3
fi
{ utf8 "$work/errors.txt"; tr -d '\r' <"$work/console.txt"; cat "$work/missing.txt" 2>/dev/null || true; } >&2
exit "$status"
