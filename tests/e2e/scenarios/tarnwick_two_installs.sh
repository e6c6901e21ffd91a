#!/usr/bin/env bash
# Two installations, one boot file: a dual-boot machine has the program in each Windows, in
# different folders, each with its own copies, and one record of the change beside the boot file.
# Here both run in one prefix, one at a time, each restart real: A (C:\Tarnwick) switches into B's
# system; B (C:\Other) comes up there and puts A's change back whole, then switches into A's
# system; A comes up and puts B's change back whole, its own stale restore copy going silently;
# the user then picks B's system from the boot menu, and B's stale copy goes silently too. Every
# start ends with the original bytes, and no message claims an edit.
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
names=("$a_system" "$b_system" "Microsoft Windows")

# tw_back_to_original NAME WHAT: the start NAME came up with the original bytes, its menu complete
# and no message box.
tw_back_to_original() {
  tw_menu
  expect_eq "$(menu_items)" "$(tw_full_menu "${names[@]}")" "$2: the menu"
  drive escape windows
  tw_no_box "$2"
  cmp -s "$TW_BOOT" "$E2E_DIR/original" || fail "$2: the boot file is not the original: $(profile_content "$TW_BOOT")"
}

# A switches into B's system.
tw_start a
tw_first_start_message
tw_menu
drive choose "$(menu_index "$TW_ENTRY_PREFIX$b_system")"
tw_confirm_change a "$b_key" "${b_system}を起動します。よろしいですか。"
[ -e "$TW_RECORD" ] || fail "no record beside the boot file after A's change"

# B comes up in B's system: A's change goes back whole before anything else, and B's master
# backup is taken from the original.
wine_start b "$B"
tw_box_is "$TW_TITLE" '初回起動ですので、現在の C:\Boot.Ini を C:\Other\Boot.Ini.master.bak にバックアップしました。'
drive press 1
cmp -s "$E2E_C/Other/Boot.Ini.master.bak" "$E2E_DIR/original" || fail "B's master backup is not the original"
tw_back_to_original b "B's first start after A's change"
[ -e "$TW_RESTORE" ] || fail "A's restore copy went before A's own start"

# B switches into A's system.
tw_menu
drive choose "$(menu_index "$TW_ENTRY_PREFIX$a_system")"
tw_confirm_change b "$a_key" "${a_system}を起動します。よろしいですか。"
cmp -s "$B_RESTORE" "$E2E_DIR/original" || fail "B's restore copy is not the original"

# A comes up in A's system: B's change goes back whole, and A's own copy, whose change B put back,
# goes silently.
tw_start a2
tw_back_to_original a2 "A's start after B's change"
[ ! -e "$TW_RESTORE" ] || fail "A's stale restore copy stayed"
tw_quit a2

# The user picks B's system from the boot menu: nothing to put back, B's stale copy goes silently,
# and with it the record.
wine_start b2 "$B"
tw_back_to_original b2 "B's start from the boot menu"
[ ! -e "$B_RESTORE" ] || fail "B's stale restore copy stayed"
[ ! -e "$TW_RECORD" ] || fail "the record stayed with nothing left to put back"
tw_quit b2
