#!/usr/bin/env bash
# Both servers registered side by side in one 64-bit prefix: the x86-64
# server in the 64-bit registry view, the i686 server in the 32-bit one.
# Unregistering either must leave the ProgIDs that the other still serves,
# so that scripts of its architecture can still create its objects by name;
# unregistering both removes them. The same for Glossmere, whose
# unregistration also keeps the type library's keys and its interfaces'
# (in both views) while the other architecture's server is registered.
#
#   registry_views.sh WINE_RUN X64_DLL I686_DLL [X64_GLOSSMERE I686_GLOSSMERE]
#
# Run from the win64 tree (its prefix). Exit 77 (skipped) when the i686
# server has not been built. Leaves the x86-64 server registered, as the
# other tests of the tree expect (and the x86-64 Glossmere, when given).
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
gl64=${4:-}
gl32=${5:-}
probe=$(mktemp --suffix=.vbs)
trap 'rm -f "$probe"' EXIT
# Creates a MatrixX by its ProgID and uses it, or with the argument
# "glossmere" a Glossmere WizardLocale.
cat > "$probe" <<'VBS'
On Error Resume Next
Dim o
If WScript.Arguments.Count = 0 Then
  Set o = CreateObject("MatrixX.MatrixX.1")
  If Err.Number = 0 Then o.AddObservation 0, 1.5 : WScript.Echo "created " & o.Value(0, 0)
Else
  Set o = CreateObject("Glossmere.WizardLocale.1")
  If Err.Number = 0 Then WScript.Echo "text " & o.GetLocalizedString(1000, 3)
End If
If Err.Number <> 0 Then WScript.Echo "not created " & Hex(Err.Number)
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

if [ -n "$gl64" ] && [ -f "$gl32" ]; then
  g64=$(z "$gl64")
  g32=$(z "$gl32")
  greg64() { "$wine_run" regsvr32 /s "$@" "$g64" >/dev/null 2>&1; }
  greg32() { "$wine_run" 'C:\windows\syswow64\regsvr32.exe' /s "$@" "$g32" >/dev/null 2>&1; }
  gcreate64() { "$wine_run" cscript //nologo "$wp" glossmere 2>/dev/null | tr -d '\r' | head -n 1; }
  gcreate32() { "$wine_run" 'C:\windows\syswow64\cscript.exe' //nologo "$wp" glossmere 2>/dev/null | tr -d '\r' | head -n 1; }
  library='HKCR\TypeLib\{588B7C64-F130-4563-BBD5-F84617546213}\1.0'
  interface='HKCR\Interface\{F5A5BD5A-4C88-48B6-9B9B-34D412F88C0B}'
  present() { # key [view]
    if "$wine_run" reg query "$@" >/dev/null 2>&1; then echo present; else echo absent; fi
  }
  # Both servers registered; one goes: the other's keys stay.
  for first in 64 32; do
    greg64; greg32
    check "Glossmere both registered: 64-bit script" "text OK" "$(gcreate64)"
    check "Glossmere both registered: 32-bit script" "text OK" "$(gcreate32)"
    if [ "$first" = 64 ]; then greg64 /u; own=win64; other=win32; script=gcreate32
    else greg32 /u; own=win32; other=win64; script=gcreate64; fi
    check "Glossmere $own unregistered: its library path removed" absent "$(present "$library\\409\\$own")"
    check "Glossmere $own unregistered: the other's library path kept" present "$(present "$library\\409\\$other")"
    check "Glossmere $own unregistered: the other's neutral-locale path kept" present "$(present "$library\\0\\$other")"
    check "Glossmere $own unregistered: interface kept (32-bit view)" present "$(present "$interface" /reg:32)"
    check "Glossmere $own unregistered: interface kept (64-bit view)" present "$(present "$interface" /reg:64)"
    check "Glossmere $own unregistered: the other's script" "text OK" "$($script)"
    if [ "$first" = 64 ]; then greg32 /u; else greg64 /u; fi
    check "Glossmere both unregistered: library removed" absent "$(present "$library")"
    check "Glossmere both unregistered: interface removed (32-bit view)" absent "$(present "$interface" /reg:32)"
    check "Glossmere both unregistered: interface removed (64-bit view)" absent "$(present "$interface" /reg:64)"
  done
  greg64
fi
if [ "$failures" -ne 0 ]; then echo "$failures FAILED"; exit 1; fi
echo "ALL PASSED"
