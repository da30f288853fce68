#!/usr/bin/env bash
# The exit status that cmake/wine-run.sh gives:
# - the program's exit code (a code whose low byte is 0 as 1, as Wine does);
# - the same when the Unix exit of every process is held back one second
#   (strace's delay injection): Wine's server kills a process whose Unix
#   process is still there half a second after it told the server it ended,
#   which on a loaded machine ended tests that had passed as killed by a
#   signal; skipped where strace is missing or cannot trace;
# - a wrapper killed as ctest kills a test on its timeout ends its program.
#
#   wine_run_exit.sh WINE_RUN    (from a Windows build tree: its prefix)
set -uo pipefail
wine_run=$1
failures=0
check() { # description expected actual
  if [ "$2" = "$3" ]; then echo "ok: $1"; else echo "FAIL: $1: expected $2, got $3"; failures=$((failures + 1)); fi
}

for code in 0 3 77 256; do
  "$wine_run" cmd /c exit "$code" >/dev/null 2>&1
  status=$?
  expected=$code
  [ "$code" = 256 ] && expected=1
  check "exit code $code" "$expected" "$status"
done

if command -v strace >/dev/null && strace -o /dev/null true 2>/dev/null; then
  for code in 0 3; do
    strace -f -o /dev/null -e trace=exit_group -e inject=exit_group:delay_enter=1000000 \
      "$wine_run" cmd /c exit "$code" >/dev/null 2>&1
    status=$?
    check "exit code $code, every Unix exit held back one second" "$code" "$status"
  done
else
  echo "skipped: the held-back exits (no strace here, or it cannot trace)"
fi

# A program that runs for a minute unless it is ended; the wrapper is killed
# once the program has started.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
script=$work/wine-run-exit-$$.js
printf 'WScript.Echo("started");\r\nvar t = new Date().getTime();\r\nwhile (new Date().getTime() - t < 60000) {}\r\n' > "$script"
"$wine_run" cscript //nologo "Z:$script" > "$work/out" 2>&1 &
wrapper=$!
for ((i = 0; i < 600; i++)); do
  grep -q started "$work/out" && break
  sleep 0.1
done
check "the program started" started "$(grep -o started "$work/out")"
kill -KILL "$wrapper"
wait "$wrapper" 2>/dev/null
running=yes
for ((i = 0; i < 300; i++)); do
  pgrep -f "wine-run-exit-$$\.js" >/dev/null || { running=no; break; }
  sleep 0.1
done
check "the program ended with its killed wrapper" no "$running"

if [ "$failures" = 0 ]; then echo "ALL PASSED"; fi
