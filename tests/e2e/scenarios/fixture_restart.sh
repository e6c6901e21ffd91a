#!/usr/bin/env bash
# The restart cycle the harness relies on, on our fixture program: it registers itself in the
# Startup folder, asks for a restart, Wine ends the prefix's programs and starts the Startup
# folder's shortcuts, and the program comes up again by itself.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
e2e_begin fixture_restart

mkdir -p "$E2E_C/fixture"
cp "$E2E_BUILD/tests/e2e/e2e_fixture_tray.exe" "$E2E_C/fixture/"
log=$E2E_C/fixture/fixture.log
wine_start fixture 'C:\fixture\e2e_fixture_tray.exe'

drive find E2EFixtureCallback - post "$E2E_ICON_MESSAGE" 7 WM_RBUTTONDOWN menu
drive choose "$(menu_index スタートアップに登録)"
eventually 5 grep -qx registered "$log" || fail "not registered: $(cat "$log")"
link=$(echo "$E2E_C"/users/*/AppData/Roaming/Microsoft/Windows/"Start Menu"/Programs/StartUp/e2e_fixture_tray.lnk)
[ -f "$link" ] || fail "no shortcut in the Startup folder"

drive find E2EFixtureCallback - post "$E2E_ICON_MESSAGE" 7 WM_RBUTTONDOWN menu
drive choose "$(menu_index 再起動)"
wine_exit_code fixture 20 >/dev/null
started_again() { [ "$(grep -c '^start$' "$log")" -eq 2 ]; }
eventually 20 started_again || fail "the program did not start again: $(cat "$log")"
expect_eq "$(cat "$log")" "$(printf '%s\n' start registered restart start)" "what the program did"

drive find E2EFixtureCallback - post "$E2E_ICON_MESSAGE" 7 WM_RBUTTONDOWN menu
drive choose "$(menu_index 常駐終了)" gone E2EFixtureCallback -
