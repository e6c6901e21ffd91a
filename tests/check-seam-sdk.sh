#!/usr/bin/env bash
# The seam against the system's headers, for the x86 and the x64 program: the source that both
# Windows builds compile (src/platform/win32/SdkCheck.cpp) compiles with each compiler, from the
# lists that cmake/SeamLists.cmake reads out of the headers as they are now. Then a copy of the
# headers with one constant, one field and one function changed must fail by the check's own
# messages, so a check that has stopped comparing fails here too.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
compilers=("x86:${TARNWICK_I686_CXX:-i686-w64-mingw32-g++-win32}" "x64:${TARNWICK_X86_64_CXX:-x86_64-w64-mingw32-g++-win32}")
# The Windows builds' own definitions (the oldest Windows they target), from the top CMakeLists.txt.
read -ra defines < <(sed -nE 's/^ *add_compile_definitions\((.*)\)/\1/p' "$root/CMakeLists.txt" | sed -E 's/(^| )/\1-D/g')
[ ${#defines[@]} -gt 0 ] || { echo "found no add_compile_definitions in CMakeLists.txt"; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0

compile() {  # compiler, headers' folder (holding platform/), output file
  mkdir -p "$2/lists"
  cmake -DSEAM_DIR="$2/platform" -DOUT="$2/lists/SeamLists.h" -P "$root/cmake/SeamLists.cmake" &&
    "$1" -std=c++20 -fsyntax-only -Wall -Wextra -Werror "${defines[@]}" -I"$2" -I"$2/lists" -I"$root/src" \
      "$root/src/platform/win32/SdkCheck.cpp" >"$3" 2>&1
}

mkdir -p "$tmp/clean" "$tmp/changed"
cp -r "$root/src/platform" "$tmp/clean/"
cp -r "$root/src/platform" "$tmp/changed/"
# A message number, the offsets of a structure's fields (two swapped), a parameter's width.
sed -i -E 's/^(constexpr UINT WM_CLOSE = )0x0010;/\10x0011;/' "$tmp/changed/platform/User.h"
sed -i -E '/^struct RECT \{/,/^\};/ { s/^  LONG left;/  LONG @;/; s/^  LONG top;/  LONG left;/; s/^  LONG @;/  LONG top;/ }' \
  "$tmp/changed/platform/Types.h"
sed -i -E 's/X\(void, Sleep, \(DWORD dwMilliseconds\)/X(void, Sleep, (WORD dwMilliseconds)/' "$tmp/changed/platform/Kernel.h"
expected=("WM_CLOSE differs from the system's" "RECT::left: its offset or size differs"
  "Sleep: its result or parameters differ")
if diff -q "$root/src/platform/User.h" "$tmp/changed/platform/User.h" >/dev/null ||
  diff -q "$root/src/platform/Types.h" "$tmp/changed/platform/Types.h" >/dev/null ||
  diff -q "$root/src/platform/Kernel.h" "$tmp/changed/platform/Kernel.h" >/dev/null; then
  echo "found no WM_CLOSE, RECT or Sleep to change in the seam's headers"
  exit 1
fi

for entry in "${compilers[@]}"; do
  program=${entry%%:*} cxx=${entry#*:}
  if ! compile "$cxx" "$tmp/clean" "$tmp/out"; then
    echo "$program: the seam differs from the system's headers:"
    grep -E 'error' "$tmp/out" | head -40
    status=1
    continue
  fi
  if compile "$cxx" "$tmp/changed" "$tmp/out"; then
    echo "$program: the changed seam still compiles"
    status=1
    continue
  fi
  for message in "${expected[@]}"; do
    grep -qF "$message" "$tmp/out" || {
      echo "$program: the changed seam fails, but not with \"$message\":"
      grep -m5 error "$tmp/out"
      status=1
    }
  done
done

if [ $status -eq 0 ]; then
  lists="$tmp/clean/lists/SeamLists.h"
  echo "ok: $(grep -c '^  C(' "$lists") constants, $(grep -c '^  S(' "$lists") structures and" \
    "$(grep -c '^  F(' "$lists") fields match the system's for x86 and x64; a changed copy is refused"
fi
exit $status
