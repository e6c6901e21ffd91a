#!/usr/bin/env bash
# tarnwick.exe on a typical boot file: the first start's message names the master backup, the
# icon's menu lists one entry item per boot entry, the main window stays hidden, and "常駐終了" ends
# the program with the icon.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
e2e_begin tarnwick_menu
source "$E2E_SOURCE/tarnwick.sh"

sample_boot_ini >"$TW_BOOT"
cp "$TW_BOOT" "$E2E_DIR/original"
tw_start tarnwick
tw_first_start_message
cmp -s "$TW_MASTER" "$E2E_DIR/original" || fail "the master backup is not the boot file's copy"

tw_menu
expect_eq "$(menu_items)" "$(tw_full_menu "Microsoft Windows XP Professional" "Windows 2000 Professional" "Microsoft Windows")" \
  "the icon's menu"
e2e_shot menu
drive escape
tw_forms_hidden

tw_quit tarnwick
cmp -s "$TW_BOOT" "$E2E_DIR/original" || fail "the boot file changed"
[ ! -e "$TW_RESTORE" ] || fail "a restore copy was left without a change"
