#!/usr/bin/env bash
# Each check of the Windows programs against a small program built to break it: the check must
# fail, and for the reason the case names. The baseline cases build the same program with the
# project's flags and must pass, so that a refusal is the mutation's doing.
#   tests/bad-programs/refused.sh CASE      (CASE: see the table below)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tests=$(cd "$here/.." && pwd)
case_name=${1:?case}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

x86_cc=i686-w64-mingw32-gcc-win32
x64_cc=x86_64-w64-mingw32-gcc-win32
x86_flags=(-march=i686 -Wl,--major-os-version,4 -Wl,--minor-os-version,0 -Wl,--major-subsystem-version,4 -Wl,--minor-subsystem-version,0)
x64_flags=(-Wl,--major-os-version,5 -Wl,--minor-os-version,2 -Wl,--major-subsystem-version,5 -Wl,--minor-subsystem-version,2)

# Linked as the project's programs are: kernel32 named, so that the x64 SEH handler comes from it.
libs=(-lkernel32)

# CASE: compiler, source, flags, check, expected ("pass" or the reason the check must give).
program=$work/$case_name.exe
case $case_name in
  baseline-x86)
    cc=$x86_cc src=plain.c flags=("${x86_flags[@]}") checks=(check-imports.sh check-pe-versions.sh check-x86-instructions.sh) expect=pass ;;
  baseline-x64)
    cc=$x64_cc src=plain.c flags=("${x64_flags[@]}") checks=(check-imports.sh check-pe-versions.sh) expect=pass ;;
  vista-import-x86)
    cc=$x86_cc src=vista_import.c flags=("${x86_flags[@]}") checks=(check-imports.sh) expect="imports kernel32!GetTickCount64, which is not on tests/imports/x86.txt" ;;
  vista-import-x64)
    cc=$x64_cc src=vista_import.c flags=("${x64_flags[@]}") checks=(check-imports.sh) expect="imports kernel32!GetTickCount64, which is not on tests/imports/x64.txt" ;;
  no-imports)
    cc=$x86_cc src=no_imports.c flags=("${x86_flags[@]}" -nostdlib -e _entry) checks=(check-imports.sh) expect="objdump finds no import at all" libs=() ;;
  unreadable)  # a program file cut short: objdump cannot read it
    cc=$x86_cc src=plain.c flags=("${x86_flags[@]}") checks=(check-imports.sh check-pe-versions.sh check-x86-instructions.sh) expect="objdump -f failed" cut=1 ;;
  subsystem-6)
    cc=$x86_cc src=plain.c flags=("${x86_flags[@]}" -Wl,--major-subsystem-version,6 -Wl,--minor-subsystem-version,0) checks=(check-pe-versions.sh) expect="(x86): Subsystem version 6.0, expected 4.0" ;;
  x64-linker-defaults)  # what the x64 build carried before its versions were set
    cc=$x64_cc src=plain.c flags=() checks=(check-pe-versions.sh) expect="(x64): OSystem version 4.0, expected 5.2" ;;
  sse)
    cc=$x86_cc src=sse.c flags=("${x86_flags[@]}" -msse -mfpmath=sse) checks=(check-x86-instructions.sh) expect="%xmm" ;;
  *) echo "unknown case $case_name"; exit 2 ;;
esac

if ! "$cc" -O2 -o "$program" "$here/$src" "${flags[@]}" "${libs[@]}" 2>"$work/cc.log"; then
  echo "FAIL: could not build the $case_name program:"; cat "$work/cc.log"; exit 1
fi
if [ -n "${cut:-}" ]; then
  head -c 1024 "$program" >"$work/cut" && mv "$work/cut" "$program"
fi

status=0
for check in "${checks[@]}"; do
  output=$("$tests/$check" "$program" 2>&1)
  rc=$?
  if [ "$expect" = pass ]; then
    if [ $rc -ne 0 ]; then
      echo "FAIL: $check refuses the $case_name program:"; echo "$output"; status=1
    else
      echo "ok: $check passes the $case_name program"
    fi
  elif [ $rc -eq 0 ]; then
    echo "FAIL: $check passes the $case_name program:"; echo "$output"; status=1
  elif ! grep -qF -- "$expect" <<<"$output"; then
    echo "FAIL: $check refuses the $case_name program, but not for \"$expect\":"; echo "$output"; status=1
  else
    echo "ok: $check refuses the $case_name program: $(grep -F -- "$expect" <<<"$output" | head -1)"
  fi
done
exit $status
