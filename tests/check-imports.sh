#!/usr/bin/env bash
# Every Windows program of a build (or the one program file given) imports only the system DLLs
# we allow.
set -euo pipefail
dir=$1
allowed='^(kernel32|user32|gdi32|shell32|ole32|advapi32|version|comctl32|msvcrt)\.dll$'
status=0
shopt -s nullglob
exes=("$dir"/src/*.exe "$dir"/tests/e2e/*.exe "$dir"/examples/*.exe "$dir"/bench/*.exe)
[ -f "$dir" ] && exes=("$dir")
[ ${#exes[@]} -gt 0 ] || { echo "no programs in $dir"; exit 1; }
for exe in "${exes[@]}"; do
  while read -r dll; do
    if ! grep -qiE "$allowed" <<<"$dll"; then
      echo "$exe imports $dll"
      status=1
    fi
  done < <(objdump -p "$exe" | awk '/DLL Name:/ {print tolower($3)}')
done
[ $status -eq 0 ] && echo "ok: ${#exes[@]} programs import only system DLLs"
exit $status
