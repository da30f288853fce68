#!/usr/bin/env bash
# Runs a Windows program under Wine in a private prefix, so nothing touches
# the user's own ~/.wine.
#
#   wine-run.sh PROGRAM [ARGS...]
#   wine-run.sh --server [WINESERVER-ARGS...]   e.g. -p (stay up), -k (stop)
#
# Environment:
#   QD_WINESERVER_LINGER  seconds the prefix's Wine server stays up after its
#                  last program ends (default 60); see below
#   QD_WINEARCH    win32 or win64; by default the architecture of the build
#                  tree the current directory lies in (its CMakeCache.txt
#                  records QD_WINE_ARCH), else win32
#   QD_WINEPREFIX  the prefix to use (default: wineprefix-ARCH at the top of
#                  that build tree, or in the current directory)
#
# 32-bit programs run through Wine's 32-bit loader in a win32 prefix;
# 64-bit programs through the 64-bit loader `wine64`, started by its own
# path (it refuses to start through a link named `wine`), in a win64 prefix.
# A win64 prefix needs no 32-bit part of Wine and no 32-bit execution.
#
# The prefix is created on first use, under a lock, so parallel tests can
# share it. PROGRAM may be a Unix path to an .exe, or a program of the prefix
# such as regsvr32 or cscript. The exit status is the program's.
#
# The program is started through cmake/wine-launch.c (built here, once per
# prefix, with the MinGW-w64 compiler of the architecture), which waits for
# it and ends with the exit code that Wine recorded for it. A program that
# ends under Wine tells the Wine server first and then runs the C library's
# exit of its Unix process; the server kills that process (SIGKILL) when it
# is still there half a second later, which on a loaded machine now and then
# happened to a test that had passed ("Subprocess killed"). The launcher
# ends itself without that delay (see its source). A test that times out
# still ends its program: the launcher runs it in a job that is closed, and
# the program terminated, when the launcher is killed.
#
# Two things keep the start of a program reliable while many start side by
# side on a loaded machine:
# - A program of the prefix named bare (cscript) is started by its full path
#   (C:\windows\system32\cscript.exe). Wine's loader finds no file for a bare
#   name, so it would start the shell's launcher instead, which looks the
#   name up through the shell; that lookup now and then fails ("ShellExecuteEx
#   failed: Internal error") and the program never runs.
# - The prefix's Wine server is started here, before the program, to stay up
#   QD_WINESERVER_LINGER seconds after its last program ends. Left to the
#   loader, the server stops three seconds after the last program, and the
#   next one boots the Wine session again (wineboot, services) beside the
#   tests that start meanwhile; a program that starts while the server stops
#   or boots now and then ends at once with status 1 or without running
#   its script. A test run keeps one server, booted once.
set -euo pipefail

tree=$PWD
while [ "$tree" != / ] && [ ! -f "$tree/CMakeCache.txt" ]; do tree=$(dirname "$tree"); done
[ -f "$tree/CMakeCache.txt" ] || tree=$PWD

arch=${QD_WINEARCH:-}
if [ -z "$arch" ] && [ -f "$tree/CMakeCache.txt" ]; then
  arch=$(sed -n 's/^QD_WINE_ARCH:[A-Z]*=//p' "$tree/CMakeCache.txt" | head -n 1)
fi
arch=${arch:-win32}

winelib=${QD_WINE_LIBDIR:-/usr/lib/wine}
case "$arch" in
  win32)
    loader=$winelib/wine
    server=$winelib/wineserver
    ;;
  win64)
    loader=$winelib/wine64
    server=$winelib/wineserver64
    ;;
  *)
    echo "wine-run.sh: unknown architecture '$arch' (win32 or win64)" >&2
    exit 2
    ;;
esac
for f in "$loader" "$server"; do
  if [ ! -x "$f" ]; then
    echo "wine-run.sh: $f is missing (run scripts/setup.sh)" >&2
    exit 2
  fi
done

export WINEPREFIX=${QD_WINEPREFIX:-$tree/wineprefix-$arch}
export WINEARCH=$arch
export WINELOADER=$loader
export WINESERVER=$server
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree,mshtml="}
# No display is needed or wanted.
unset DISPLAY WAYLAND_DISPLAY

if [ ! -f "$WINEPREFIX/.qd-ready" ]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    if [ ! -f "$WINEPREFIX/.qd-ready" ]; then
      "$loader" wineboot --init >/dev/null 2>&1 || true
      "$server" --wait || true
      if [ ! -f "$WINEPREFIX/system.reg" ]; then
        echo "wine-run.sh: could not create the $arch prefix $WINEPREFIX" >&2
        exit 2
      fi
      : > "$WINEPREFIX/.qd-ready"
    fi
  ) 9>"$WINEPREFIX.lock"
fi

if [ "${1:-}" = --server ]; then
  shift
  exec "$server" "$@"
fi

# Starts the lingering server unless one is up (then this one exits at once
# with status 2), under the prefix's lock. The server that starts here also
# boots the Wine session here, through a program whose output goes nowhere:
# the session's own processes (services and devices) inherit the output of
# the program that boots it and live as long as the server, so a test that
# booted it would hold ctest's pipe open until the server stops.
(
  flock 9
  if "$server" -p"${QD_WINESERVER_LINGER:-60}" 9>&- </dev/null >/dev/null 2>&1; then
    "$loader" 'C:\windows\system32\cmd.exe' /c exit 0 9>&- </dev/null >/dev/null 2>&1 || true
  fi
) 9>"$WINEPREFIX.lock"

program=${1:-}
case "$program" in
  *\\* | *:*) ;;
  */*)
    # A Unix path (absolute or relative) to a program: the launcher starts
    # it by its path on drive Z:, the root of the Unix file system.
    shift
    set -- "Z:$(realpath -m -- "$program" | tr / '\\')" "$@"
    ;;
  ?*)
    name=$program
    case "$name" in
      *.[eE][xX][eE]) ;;
      *) name=$name.exe ;;
    esac
    if [ -f "$WINEPREFIX/drive_c/windows/system32/$name" ]; then
      shift
      set -- "C:\\windows\\system32\\$name" "$@"
    fi
    ;;
esac
[ $# -gt 0 ] || exec "$loader"

# The launcher, built when it is missing or older than its source, under
# the prefix's lock.
source_file=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/wine-launch.c
launcher=$WINEPREFIX/wine-launch.exe
if [ ! "$launcher" -nt "$source_file" ]; then
  case "$arch" in
    win32) cc=i686-w64-mingw32-gcc ;;
    win64) cc=x86_64-w64-mingw32-gcc ;;
  esac
  (
    flock 9
    if [ ! "$launcher" -nt "$source_file" ]; then
      if ! out=$("$cc" -O2 -Wall -Wextra -o "$launcher.tmp" "$source_file" 2>&1) || ! mv -f "$launcher.tmp" "$launcher"; then
        printf 'wine-run.sh: could not build %s with %s (run scripts/setup.sh):\n%s\n' "$launcher" "$cc" "$out" >&2
        exit 2
      fi
    fi
  ) 9>"$WINEPREFIX.lock" || exit 2
fi
exec "$loader" "$launcher" "$@"
