#!/usr/bin/env bash
# Both servers registered side by side in one 64-bit prefix: the x86-64
# server in the 64-bit registry view, the i686 server in the 32-bit one.
# Unregistering either must leave the ProgIDs that the other still serves,
# so that scripts of its architecture can still create its objects by name;
# unregistering both removes them.
#
#   registry_views.sh WINE_RUN X64_DLL I686_DLL
#
# Run from the win64 tree (its prefix). Exit 77 (skipped) when the i686
# server has not been built. Leaves the x86-64 server registered, as the
# other tests of the tree expect.
set -uo pipefail
wine_run=$1
dll64=$2
dll32=$3
if [ ! -f "$dll32" ]; then
  echo "SKIPPED: no i686 server at $dll32 (build the win32 tree)"
  exit 77
fi
if ! why=$(bash "$(dirname "$0")/../../scripts/can-run-32bit.sh"); then
  echo "SKIPPED: the i686 server's 32-bit programs cannot run here ($why)"
  exit 77
fi
z() { echo "Z:$(realpath "$1")" | sed 's|/|\\|g'; }
w64=$(z "$dll64")
w32=$(z "$dll32")
probe=$(mktemp --suffix=.vbs)
trap 'rm -f "$probe"' EXIT
cat > "$probe" <<'VBS'
On Error Resume Next
Dim m
Set m = CreateObject("MatrixX.MatrixX.1")
If Err.Number = 0 Then
  m.AddObservation 0, 1.5
  WScript.Echo "created " & m.Value(0, 0)
Else
  WScript.Echo "not created " & Hex(Err.Number)
End If
VBS
wp=$(z "$probe")
failures=0
check() { # description expected actual
  if [ "$2" = "$3" ]; then echo "ok: $1"; else echo "FAIL: $1: expected '$2', got '$3'"; failures=$((failures + 1)); fi
}
reg64() { "$wine_run" regsvr32 /s "$@" "$w64" >/dev/null 2>&1; }
reg32() { "$wine_run" 'C:\windows\syswow64\regsvr32.exe' /s "$@" "$w32" >/dev/null 2>&1; }
create64() { "$wine_run" cscript //nologo "$wp" 2>/dev/null | tr -d '\r' | head -n 1; }
create32() { "$wine_run" 'C:\windows\syswow64\cscript.exe' //nologo "$wp" 2>/dev/null | tr -d '\r' | head -n 1; }
progid() {
  if "$wine_run" reg query 'HKCR\MatrixX.MatrixX.1\CLSID' >/dev/null 2>&1; then echo present; else echo absent; fi
}

reg64; reg32
check "both registered: 64-bit script" "created 1.5" "$(create64)"
check "both registered: 32-bit script" "created 1.5" "$(create32)"
reg64 /u
check "x86-64 server unregistered: ProgID kept" present "$(progid)"
check "x86-64 server unregistered: 32-bit script" "created 1.5" "$(create32)"
reg32 /u
check "both unregistered: ProgID removed" absent "$(progid)"

reg64; reg32
reg32 /u
check "i686 server unregistered: ProgID kept" present "$(progid)"
check "i686 server unregistered: 64-bit script" "created 1.5" "$(create64)"
reg64 /u
check "both unregistered again: ProgID removed" absent "$(progid)"

reg64
check "x86-64 server registered again" "created 1.5" "$(create64)"
if [ "$failures" -ne 0 ]; then echo "$failures FAILED"; exit 1; fi
echo "ALL PASSED"
