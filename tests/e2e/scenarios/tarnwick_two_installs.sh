#!/usr/bin/env bash
# Two installations, one boot file: a dual-boot machine has the program in each Windows, in
# different folders, each with its own copies. Here both run in one prefix, one at a time: A
# (C:\Tarnwick) switches into B's system, B (C:\Other) switches back into A's, each with a real
# restart; A's start puts back what is still its own ("timeout": "default" is B's, which is the
# file's before A's change) and says so. The user then edits the boot file and later starts B: B's
# stale restore copy (the file as A had changed it) goes and the user's bytes stay.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
e2e_begin tarnwick_two_installs
source "$E2E_SOURCE/tarnwick.sh"
restart_marker_install

sample_boot_ini >"$TW_BOOT"
cp "$TW_BOOT" "$E2E_DIR/original"
install_program
mkdir -p "$E2E_C/Other"
cp "$E2E_C/Tarnwick/tarnwick.exe" "$E2E_C/Other/"
B='C:\Other\tarnwick.exe'
B_RESTORE=$E2E_C/Other/Boot.Ini.bak
a_system="Microsoft Windows XP Professional"
a_key='multi(0)disk(0)rdisk(0)partition(1)\WINDOWS'
b_system="Windows 2000 Professional"
b_key='multi(0)disk(0)rdisk(0)partition(2)\WINNT'

# A switches into B's system.
tw_start a
tw_first_start_message
tw_menu
drive choose "$(menu_index "$TW_ENTRY_PREFIX$b_system")"
tw_confirm_change a "$b_key" "${b_system}を起動します。よろしいですか。"
cp "$TW_BOOT" "$E2E_DIR/changed-by-a"

# B comes up: its own folder, its own copies, no restore copy of its own yet.
wine_start b "$B"
tw_box_is "$TW_TITLE" '初回起動ですので、現在の C:\Boot.Ini を C:\Other\Boot.Ini.master.bak にバックアップしました。'
drive press 1
cmp -s "$TW_BOOT" "$E2E_DIR/changed-by-a" || fail "B's first start changed the boot file"
# B switches back into A's system: its restore copy holds the file as A had changed it.
tw_menu
drive choose "$(menu_index "$TW_ENTRY_PREFIX$a_system")"
tw_confirm_change b "$a_key" "${a_system}を起動します。よろしいですか。"
cmp -s "$B_RESTORE" "$E2E_DIR/changed-by-a" || fail "B's restore copy is not the file as A had changed it"

# A comes up: the boot file holds B's change on top of A's. Of A's two values only "timeout" is
# still A's, so only it goes back; "default" stays B's, the original's default.
tw_start a2
tw_box_is "$TW_TITLE" 'C:\Boot.Ini は変更後に編集されていたため、timeout だけを元に戻しました。'
drive press 1
tw_content_is "$E2E_DIR/original" "A's start after B's change"
[ ! -e "$TW_RESTORE" ] || fail "A's restore copy was not deleted"

# The user edits the boot file (another timeout, another default), then starts B's system from
# the boot menu.
sed -e 's/^timeout=30\r$/timeout=12\r/' -e "s/^default=.*\\r\$/default=${b_key//\\/\\\\}\\r/" \
  "$E2E_DIR/original" >"$TW_BOOT"
grep -q '^timeout=12' "$TW_BOOT" && grep -q 'default=.*WINNT' "$TW_BOOT" || fail "the hand edit did not apply"
cp "$TW_BOOT" "$E2E_DIR/edited"
tw_quit a2

wine_start b2 "$B"
tw_menu
expect_eq "$(menu_items)" "$(tw_full_menu "$a_system" "$b_system" "Microsoft Windows")" "B's menu"
drive escape windows
tw_no_box "B's last start"
cmp -s "$TW_BOOT" "$E2E_DIR/edited" || fail "B's last start changed the boot file: $(profile_content "$TW_BOOT")"
[ ! -e "$B_RESTORE" ] || fail "B's stale restore copy stayed"
[ ! -e "$TW_RESTORE" ] || fail "A's restore copy came back"
tw_quit b2
