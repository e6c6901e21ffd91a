#!/usr/bin/env bash
# Entry lists that stop early or are empty: five entries (a located error, four filled buttons,
# "再起動" still there and showing the main window), a value reading "ERROR" at entry index 2, and
# no "operating systems" section. The master backup is in place, so no first-start message.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
e2e_begin tarnwick_entries
source "$E2E_SOURCE/tarnwick.sh"
install_program

boot() { printf '%s\r\n' '[boot loader]' 'timeout=30' 'default=A' "$@" >"$TW_BOOT"; cp "$TW_BOOT" "$TW_MASTER"; }
head_items() { printf '%s\n' スタートアップに登録 "Boot.ini の編集" -; }
tail_items() { printf '%s\n' - 最新版ダウンロード バージョン情報 常駐終了; }

# Five entries.
boot '[operating systems]' 'A="One"' 'B="Two" /fastdetect' 'C="Three"' 'D="Four"' 'E="Five"'
tw_start five
drive box
[[ "$(hex_text "$(driven_field box text)")" =~ ^Exception\ occured\ at\ src/.+\([0-9]+\)\.$ ]] ||
  fail "no located error: $(hex_text "$(driven_field box text)")"
drive press 1
tw_menu
expect_eq "$(menu_items)" "$({ head_items; printf '%s\n' 再起動 再起動:One 再起動:Two 再起動:Three 再起動:Four; tail_items; })" \
  "menu after five entries"
drive choose "$(menu_index 再起動)" find TMainForm Tarnwick2000 visible 1 children
expect_eq "$(awk '$1 == "child" && $4 == "Button" { print $10, $NF }' <<<"$DRIVEN" | while read -r e h; do echo "$e $(hex_text "$h")"; done)" \
  "$(printf '%s\n' '1 One' '1 Two' '1 Three' '1 Four')" "buttons after five entries"
e2e_shot main
tw_quit five

# "ERROR" at entry index 2: two entries filled, the error names the section and the key.
boot '[operating systems]' 'A="One"' 'B="Two"' 'C=ERROR' 'D="Four"'
tw_start error
tw_box_is "$TW_TITLE" 'operating systems:Cの値の取得に失敗しました.'
drive press 1
tw_menu
expect_eq "$(menu_items)" "$({ head_items; printf '%s\n' 再起動 再起動:One 再起動:Two; tail_items; })" "menu after ERROR"
drive escape
tw_quit error

# No "operating systems" section: no entries, no "再起動".
boot
tw_start nosection
tw_menu
expect_eq "$(menu_items)" "$({ head_items; tail_items; })" "menu without the section"
drive escape
tw_quit nosection
