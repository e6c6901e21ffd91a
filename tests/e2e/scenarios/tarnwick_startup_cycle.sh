#!/usr/bin/env bash
# The whole cycle as a user lives it, with Windows XP's version: the program registers itself in
# the Startup folder, an entry is chosen and confirmed (timeout=0 and default=its key, read before
# the restart), the restart ends the prefix's programs, Wine starts the Startup folder's shortcut
# (and a marker program that proves the restart), and the program that comes up restores the boot
# file.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
e2e_begin tarnwick_startup_cycle
source "$E2E_SOURCE/tarnwick.sh"
restart_marker_install

sample_boot_ini >"$TW_BOOT"
cp "$TW_BOOT" "$E2E_DIR/original"
wine_run 30 reg add 'HKCU\Software\Wine' /v Version /d winxp /f >/dev/null

tw_start tarnwick
tw_first_start_message
tw_menu
drive choose "$(menu_index スタートアップに登録)"
tw_box_is "$TW_TITLE" スタートアップに登録しました。
drive press 1
link=$(echo "$E2E_C"/users/*/AppData/Roaming/Microsoft/Windows/"Start Menu"/Programs/StartUp/tarnwick.lnk)
[ -f "$link" ] || fail "no shortcut in the Startup folder"

tw_menu
# Not the entry that is the default already: the change of "default" shows.
drive choose "$(menu_index "再起動:Windows 2000 Professional")"
tw_box_is 再起動 'Windows 2000 Professionalを起動します。よろしいですか。'
drive press 1
tw_changed_to 'multi(0)disk(0)rdisk(0)partition(2)\WINNT'
tw_restart_ended tarnwick

# Started again by Wine from the Startup folder, the program puts the boot file back by itself.
restored() { cmp -s "$TW_BOOT" "$E2E_DIR/original" && [ ! -e "$TW_RESTORE" ]; }
eventually 30 restored || fail "the boot file was not restored after the restart"
tw_menu
expect_eq "$(menu_items)" "$(tw_full_menu "Microsoft Windows XP Professional" "Windows 2000 Professional" "Microsoft Windows")" \
  "the menu after the restart"
drive choose "$(menu_index 常駐終了)" gone TMainForm Tarnwick2000
