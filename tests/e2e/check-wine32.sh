#!/usr/bin/env bash
# Whether this machine runs the x86 program under Wine at all: 32-bit Wine beside the 64-bit one, a
# template made with both, and a 32-bit program that makes a window and an icon whose menu the x86
# hook DLL reads. The x86 scenarios wait for this check; when it fails they fail with it, and its
# message says why (Wine's own errors, which the scenarios keep quiet, are on here).
set -euo pipefail
source "$(dirname "$0")/lib.sh"
[ "$E2E_ARCH" = x86 ] || fail "this checks the x86 program: E2E_ARCH=x86"
E2E_THROUGH_QEMU_TOO=1 e2e_begin wine32
export WINEDEBUG=err+all

mkdir -p "$E2E_C/fixture"
cp "$E2E_BUILD/tests/e2e/e2e_fixture_tray.exe" "$E2E_C/fixture/"
e2e_expect_arch "$E2E_C/fixture/e2e_fixture_tray.exe"
started=$SECONDS
wine_start fixture 'C:\fixture\e2e_fixture_tray.exe'

why() {  # Wine's first errors, or the fixture's early end
  local said
  said=$(grep -v winemenubuilder "$E2E_DIR/wine.log" | grep -m 3 -E 'nodrv|explorer|c0000135|qemu|wine client|cannot|could not|err:' |
    tr '\n' ' ' | cut -c1-400)
  [ ! -s "$E2E_DIR/fixture.rc" ] || said+=" (the 32-bit program ended with exit code $(cat "$E2E_DIR/fixture.rc"))"
  echo "${said:-Wine said nothing}"
}
# A minute for the window, three through qemu-i386, where a 32-bit program starts slowly.
wait_ms=60000
! e2e_wine32_through_qemu || wait_ms=180000
try_drive timeout "$wait_ms" find E2EFixtureCallback - post "$E2E_ICON_MESSAGE" 7 WM_RBUTTONDOWN menu ||
  fail "Wine made no window for a 32-bit program here (32-bit programs run $(e2e_wine32_route)), so no x86 scenario can run: $(why)"
[ -n "$(menu_index 常駐終了)" ] || fail "the x86 hook DLL read no menu of the 32-bit program: $DRIVEN"
# Natively that takes a second or two; through qemu-i386 a minute or more, and every step of a
# scenario as long: there the x86 program's tests are skipped, saying so (lib.sh).
took=$((SECONDS - started))
if e2e_wine32_through_qemu; then
  e2e_log "a 32-bit program took $took s to show its menu through qemu-i386: the x86 program's tests under Wine are skipped here"
else
  [ "$took" -le "${E2E_WINE32_LIMIT:-20}" ] ||
    fail "a 32-bit program took $took s to show its menu (32-bit programs run $(e2e_wine32_route)): too slow for the x86 scenarios' time limits"
fi
drive choose "$(menu_index 常駐終了)" gone E2EFixtureCallback -
expect_eq "$(wine_exit_code fixture 60)" 0 "the 32-bit program's exit code"
e2e_log "Wine runs 32-bit programs here: $(e2e_wine32_route)"
