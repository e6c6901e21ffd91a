#!/usr/bin/env bash
# Whether this machine runs the x86 program under Wine at all: 32-bit Wine beside the 64-bit one, a
# template made with both, and a 32-bit program that makes a window and an icon whose menu the x86
# hook DLL reads. The x86 scenarios wait for this check; when it fails they fail with it, and its
# message says why (Wine's own errors, which the scenarios keep quiet, are on here).
set -euo pipefail
source "$(dirname "$0")/lib.sh"
[ "$E2E_ARCH" = x86 ] || fail "this checks the x86 program: E2E_ARCH=x86"
e2e_begin wine32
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
try_drive timeout 60000 find E2EFixtureCallback - post "$E2E_ICON_MESSAGE" 7 WM_RBUTTONDOWN menu ||
  fail "Wine made no window for a 32-bit program here (32-bit programs run $(e2e_wine32_route)), so no x86 scenario can run: $(why)"
[ -n "$(menu_index 常駐終了)" ] || fail "the x86 hook DLL read no menu of the 32-bit program: $DRIVEN"
# That takes a second or two, by the kernel or through qemu-i386 10; through Debian 12's qemu-i386
# (7.2) a minute or more, and every step of a scenario as long (scripts/setup).
took=$((SECONDS - started))
[ "$took" -le "${E2E_WINE32_LIMIT:-20}" ] ||
  fail "a 32-bit program took $took s to show its menu (32-bit programs run $(e2e_wine32_route)): too slow for the x86 scenarios' time limits"
drive choose "$(menu_index 常駐終了)" gone E2EFixtureCallback -
expect_eq "$(wine_exit_code fixture 60)" 0 "the 32-bit program's exit code"
e2e_log "Wine runs 32-bit programs here: $(e2e_wine32_route)"
