#!/usr/bin/env bash
# Runs a Windows unit test program under Wine, in a copy of the end-to-end harness's template
# prefix on a private display, as the scenarios run:
#   tests/unit/run-windows.sh x64|x86 [GoogleTest arguments...]
# Fails unless the program ran at least one test and every test passed.
set -euo pipefail
arch=$1
shift
source "$(dirname "$0")/../e2e/lib.sh"
case $arch in
  x64) build=${TARNWICK_WIN64_DIR:-$E2E_REPO/build/win64} ;;
  x86) build=${TARNWICK_WIN32_DIR:-$E2E_REPO/build/win32} ;;
  *) fail "no such program: $arch" ;;
esac
program=$build/tests/unit/unit_tests.exe
[ -f "$program" ] || fail "no $program (scripts/build)"
if [ "$arch" = x86 ]; then
  # Without the 32-bit loader Wine runs a 32-bit program in a mode where it makes no window; a
  # prefix made without it never runs one.
  [ -x "$(dirname "$(readlink -f "$WINE")")/wine" ] || fail "no 32-bit Wine beside $WINE (package wine32:i386)"
  [ -n "$(ls -A "$E2E_TEMPLATE/drive_c/windows/syswow64" 2>/dev/null)" ] ||
    [ ! -f "$E2E_TEMPLATE/.ready" ] || fail "the template prefix was made without 32-bit Wine: remove $E2E_TEMPLATE"
fi
e2e_begin "unit_$arch"
mkdir -p "$E2E_C/tests"
cp "$program" "$E2E_C/tests/"
status=0
wine_run 900 'C:\tests\unit_tests.exe' "$@" | tee "$E2E_DIR/unit_tests.out" || status=$?
grep -qE '^\[  PASSED  \] [1-9][0-9]* tests?\.' "$E2E_DIR/unit_tests.out" || fail "unit_$arch ran no test (status $status)"
[ "$status" -eq 0 ] || fail "unit_$arch: status $status"
