#!/usr/bin/env bash
# Starts many small scripts under Wine, side by side, the way the Windows
# test trees start theirs, and counts the starts that never ran the script.
#
#   scripts/wine-launch-stress.sh [--arch win64|win32|both] [--workers N]
#                                 [--launches N] [--cores LIST] [--load N]
#
# For each architecture (both by default; win32 only where this machine runs
# 32-bit programs) a new Wine prefix is made in a temporary folder. Then N
# workers (default 2), pinned to the cores LIST (default 0,1, as on a 2-core
# CI machine) beside N busy loops (--load, default 2) on the same cores, each
# start cscript through cmake/wine-run.sh on one shared script, again and
# again (--launches, default 60 each), with a random pause of 0 to 5 seconds
# between starts, so that starts fall on every moment of the Wine server's
# life: booting, running, stopping. A start passes when the script printed
# its line. Exits with status 1 when any start failed.
#
# QD_WINE_RUN names another wrapper to stress (default cmake/wine-run.sh).
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD
wine_run=${QD_WINE_RUN:-$root/cmake/wine-run.sh}

arches=both workers=2 launches=60 cores=0,1 load=2
while [ $# -gt 0 ]; do
  case "$1" in
    --arch) arches=$2; shift 2 ;;
    --workers) workers=$2; shift 2 ;;
    --launches) launches=$2; shift 2 ;;
    --cores) cores=$2; shift 2 ;;
    --load) load=$2; shift 2 ;;
    *) echo "usage: $0 [--arch win64|win32|both] [--workers N] [--launches N] [--cores LIST] [--load N]" >&2; exit 2 ;;
  esac
done
case "$arches" in
  both) arches="win64 win32" ;;
  win64 | win32) ;;
  *) echo "$0: unknown architecture '$arches'" >&2; exit 2 ;;
esac

pin=()
if command -v taskset >/dev/null && taskset -c "$cores" true 2>/dev/null; then
  pin=(taskset -c "$cores")
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/wine-launch-stress.XXXXXX")
busy=()
cleanup() {
  local pid
  for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null; done
  for prefix in "$work"/prefix-*; do
    [ -d "$prefix" ] && QD_WINEPREFIX=$prefix QD_WINEARCH=${prefix##*-} "$wine_run" --server -k >/dev/null 2>&1
  done
  rm -rf "$work"
}
trap cleanup EXIT

# worker ARCH ID: starts the worker's script LAUNCHES times; prints one line
# per start that failed.
worker() {
  local arch=$1 id=$2 i out rc
  for ((i = 1; i <= launches; i++)); do
    out=$(QD_WINEARCH=$arch QD_WINEPREFIX=$work/prefix-$arch "$wine_run" cscript //nologo "Z:$work/ran.vbs" 2>&1)
    rc=$?
    if ! grep -q "^the script ran" <<<"$out"; then
      echo "FAILED: $arch worker $id start $i, status $rc: $(tr '\r\n' '  ' <<<"$out" | cut -c1-300)"
    fi
    sleep "$((RANDOM % 5)).$((RANDOM % 100))"
  done
}

for ((j = 0; j < load; j++)); do
  "${pin[@]}" bash -c 'while :; do :; done' &
  busy+=($!)
done

printf 'WScript.Echo "the script ran"\r\n' > "$work/ran.vbs"
status=0
results=()
for arch in $arches; do
  if [ "$arch" = win32 ] && ! why=$(bash scripts/can-run-32bit.sh); then
    results+=("win32: skipped ($why)")
    continue
  fi
  echo "== $arch: new prefix, $workers workers x $launches starts on cores $cores beside $load busy loops"
  QD_WINEARCH=$arch QD_WINEPREFIX=$work/prefix-$arch "$wine_run" cmd /c exit 0 >/dev/null 2>&1
  log=$work/$arch.log
  for ((w = 1; w <= workers; w++)); do
    "${pin[@]}" bash -c "$(declare -f worker); work='$work' launches=$launches wine_run='$wine_run' worker $arch $w" &
  done > "$log"
  wait $(jobs -p | grep -v -F -x -f <(printf '%s\n' "${busy[@]}"))
  cat "$log"
  failed=$(grep -c '^FAILED' "$log")
  results+=("$arch: $((workers * launches)) starts, $failed failed")
  [ "$failed" = 0 ] || status=1
done

echo
printf '%s\n' "${results[@]}"
exit $status
