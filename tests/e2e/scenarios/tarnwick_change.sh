#!/usr/bin/env bash
# Choosing a boot entry with Windows 2000's version (the privilege path): the icon's entry item and
# the main window's button ask the same; Cancel leaves the boot file as it was and no restore copy;
# OK writes timeout=0 and default=the entry's key and requests the restart, which ends the
# program and runs the Startup folder (a marker program there proves it); the next start puts the original bytes back and deletes the restore copy.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
e2e_begin tarnwick_change
source "$E2E_SOURCE/tarnwick.sh"
restart_marker_install

sample_boot_ini >"$TW_BOOT"
cp "$TW_BOOT" "$E2E_DIR/original"
wine_run 30 reg add 'HKCU\Software\Wine' /v Version /d win2k /f >/dev/null
key='multi(0)disk(0)rdisk(0)partition(2)\WINNT'
confirmation='Windows 2000 Professionalを起動します。よろしいですか。'

tw_start tarnwick
tw_first_start_message
tw_menu
drive choose "$(menu_index "再起動:Windows 2000 Professional")"
tw_box_is 再起動 "$confirmation"
grep -q '^button 2 ' <<<"$DRIVEN" || fail "the confirmation has no Cancel"
e2e_shot confirmation
drive press 2
cmp -s "$TW_BOOT" "$E2E_DIR/original" || fail "Cancel changed the boot file"
[ ! -e "$TW_RESTORE" ] || fail "Cancel left a restore copy"

# The main window, restored as its "再起動" item would; its second button is the same entry.
drive find TMainForm Tarnwick2000 post WM_SYSCOMMAND SC_RESTORE 0 visible 1 children
buttons=$(awk '$1 == "child" && $4 == "Button" { print $2, $10, $NF }' <<<"$DRIVEN")
e2e_shot main
second=$(awk -v t="$(sjis_hex "Windows 2000 Professional")" '$3 == t && $2 == 1 { print $1; exit }' <<<"$buttons")
[ -n "$second" ] || fail "no enabled button for the entry: $DRIVEN"
drive find TMainForm Tarnwick2000 click "$second"
tw_confirm_change tarnwick "$key" "$confirmation"
tw_restarted tarnwick2
tw_quit tarnwick2
