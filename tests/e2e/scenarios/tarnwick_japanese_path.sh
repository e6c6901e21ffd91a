#!/usr/bin/env bash
# tarnwick.exe installed as C:\ソフト\表示.exe, whose ソ and 表 end in the byte of "\" in Shift-JIS:
# the first start names and makes the master backup beside the program, and the Startup link is
# named after the program, points at it and works in its folder.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
e2e_begin tarnwick_japanese_path
source "$E2E_SOURCE/tarnwick.sh"

folder=$E2E_C/ソフト
mkdir -p "$folder"
cp "$E2E_BUILD/src/tarnwick.exe" "$folder/表示.exe"
cp "$E2E_BUILD/tests/e2e/e2e_link_probe.exe" "$E2E_C/e2e/"
sample_boot_ini >"$TW_BOOT"
cp "$TW_BOOT" "$E2E_DIR/original"

wine_start japanese 'C:\ソフト\表示.exe'
tw_box_is "$TW_TITLE" '初回起動ですので、現在の C:\Boot.Ini を C:\ソフト\Boot.Ini.master.bak にバックアップしました。'
drive press 1
cmp -s "$folder/Boot.Ini.master.bak" "$E2E_DIR/original" || fail "no master backup beside the program"
expect_eq "$(ls -A "$folder" | sort)" "$(printf '%s\n' Boot.Ini.master.bak 表示.exe)" "the program's folder"

startup=$(echo "$E2E_C"/users/*/AppData/Roaming/Microsoft/Windows/"Start Menu"/Programs/StartUp)
tw_menu
drive choose "$(menu_index スタートアップに登録)"
tw_box_is "$TW_TITLE" スタートアップに登録しました。
drive press 1
expect_eq "$(ls -A "$startup")" 表示.lnk "the Startup folder"
link="C:${startup#"$E2E_C"}\\表示.lnk"
wine_run 60 'C:\e2e\e2e_link_probe.exe' --read "${link//\//\\}" | iconv -f CP932 -t UTF-8 | tr -d '\r' \
  >"$E2E_DIR/link.out" || fail "the link did not load: $(cat "$E2E_DIR/link.out")"
expect_eq "$(grep -E '^(path|description|directory) ' "$E2E_DIR/link.out")" \
  "$(printf '%s\n' 'path C:\ソフト\表示.exe' 'description Tarnwick 2000' 'directory C:\ソフト\')" "the link's fields"

tw_quit japanese
