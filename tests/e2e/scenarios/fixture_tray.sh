#!/usr/bin/env bash
# The driver on our own small tray program: the icon's menu read item by item, an entry chosen,
# its confirmation read and answered both ways, the hidden main window shown and its button
# clicked, and quitting from the menu.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
e2e_begin fixture_tray

mkdir -p "$E2E_C/fixture"
cp "$E2E_BUILD/tests/e2e/e2e_fixture_tray.exe" "$E2E_C/fixture/"
log=$E2E_C/fixture/fixture.log
wine_start fixture 'C:\fixture\e2e_fixture_tray.exe'

open_menu() {
  drive find E2EFixtureCallback - post "$E2E_ICON_MESSAGE" 7 WM_RBUTTONDOWN menu
}

open_menu
expect_eq "$(menu_items)" "$(printf '%s\n' 再起動:Alpha 再起動:Beta - 使えない項目 お知らせ 表示 スタートアップに登録 再起動 常駐終了)" \
  "menu items"
grep -q '^item 3 state [1-9a-f]' <<<"$DRIVEN" || fail "the unusable item is not shown grayed: $DRIVEN"
e2e_shot menu

# An entry past the separator and the grayed item: the keys must land on it.
drive choose "$(menu_index 再起動:Beta)" box
expect_eq "$(driven_field box caption)" "$(sjis_hex 再起動)" "confirmation caption"
expect_eq "$(driven_field box text)" "$(sjis_hex Betaを起動します。よろしいですか。)" "confirmation text"
grep -q '^button 2 ' <<<"$DRIVEN" || fail "no Cancel button: $DRIVEN"
drive press 2
open_menu
drive choose "$(menu_index 再起動:Alpha)" box press 1

# A notice keeps its line feed.
open_menu
drive choose "$(menu_index お知らせ)" box
expect_eq "$(hex_text "$(driven_field box text)")" "$(printf '一行目\n二行目')" "notice text"
drive press 1

# The hidden main window, shown from the menu; its second button asks like the menu's entry.
drive find E2EFixtureMain "E2E Fixture" state
grep -q '^state visible 0' <<<"$DRIVEN" || fail "main window visible at start"
open_menu
drive choose "$(menu_index 表示)" find E2EFixtureMain "E2E Fixture" visible 1 children
expect_eq "$(awk '$1 == "child" { print $NF }' <<<"$DRIVEN" | tr '\n' ' ')" "$(sjis_hex Alpha) $(sjis_hex Beta) " "buttons"
e2e_shot main
drive find E2EFixtureMain "E2E Fixture" click 1 box
expect_eq "$(driven_field box text)" "$(sjis_hex Betaを起動します。よろしいですか。)" "confirmation from the button"
drive press 1

answers=$(printf '%s\n' 'cancel Beta' 'ok Alpha' notice 'ok Beta')
eventually 5 grep -qx 'ok Beta' "$log" || true
expect_eq "$(sed 1d "$log")" "$answers" "answers the program got"

! tray_empty || fail "no icon in the notification area"
open_menu
drive choose "$(menu_index 常駐終了)" gone E2EFixtureCallback -
expect_eq "$(wine_exit_code fixture)" 0 "exit code"
eventually 5 tray_empty || fail "the icon stayed in the notification area"
