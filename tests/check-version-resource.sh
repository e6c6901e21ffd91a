#!/usr/bin/env bash
# The program file of a Windows build (or the program file given) carries its version resource:
# fixed file and product version 0.3.3.9 and the Japanese string table with FileVersion and
# ProductVersion.
set -euo pipefail
exe=$1
[ -f "$exe" ] || exe=$1/src/tarnwick.exe
[ -f "$exe" ] || { echo "missing $exe"; exit 1; }
# VS_FIXEDFILEINFO from its signature: signature, structure version, file version, product version.
fixed=bd04effe0000010003000000090003000300000009000300
hex=$(od -An -tx1 -v "$exe" | tr -d ' \n')
[[ $hex == *"$fixed"* ]] || { echo "$exe: no fixed file info 0.3.3.9"; exit 1; }
want=(VS_VERSION_INFO StringFileInfo 041103A4 FileVersion 0.3.3.9 ProductVersion 1.0.0.0 VarFileInfo Translation)
got=$(strings -e l -n 3 "$exe")
for s in "${want[@]}"; do
  grep -qx -- "$s" <<<"$got" || { echo "$exe: version resource lacks \"$s\""; exit 1; }
done
echo "ok: $exe carries version 0.3.3.9"
