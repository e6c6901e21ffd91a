#!/usr/bin/env bash
# The driver's menu hook DLL exports the name the driver asks GetProcAddress for, undecorated: an
# i686 stdcall function is otherwise exported as NAME@BYTES and would not be found on Windows.
set -uo pipefail
dll=$1/tests/e2e/e2e_menuhook.dll
want=E2EMenuHook
[ -f "$dll" ] || { echo "no $dll"; exit 1; }
dump=$(objdump -p "$dll") || { echo "objdump cannot read $dll"; exit 1; }
names=$(awk '/\[Ordinal\/Name Pointer\] Table/ {on = 1; next} on && /^[ \t]*\[ *[0-9]+\]/ {print $NF; next} on {exit}' <<<"$dump")
[ -n "$names" ] || { echo "$dll exports no name"; exit 1; }
if [ "$names" != "$want" ]; then
  echo "$dll exports $(tr '\n' ' ' <<<"$names")instead of $want alone"
  exit 1
fi
echo "ok: $dll exports $want"
