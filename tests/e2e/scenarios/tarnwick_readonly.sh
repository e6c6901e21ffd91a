#!/usr/bin/env bash
# A boot file with the usual attributes of a real one (read-only, hidden, system), the program run
# by a plain user who really cannot write it: the entries are shown; a Cancel and then an OK that
# cannot write leave the boot file and its attributes as they were and no restore copy, the error
# names the boot file, and the program stays resident; the next start shows no error and lists the
# entries again. Then the user clears the read-only attribute alone: the change replaces the boot
# file whole, which stays hidden and system, and the start after the restart puts the original
# bytes back over the hidden file.
#
# What Wine makes of the attributes (wine 8.0 on ext4): read-only is the unix mode (the write bits
# go, r--r--r--); hidden and system live in the extended attribute user.DOSATTRIB ("0x6"). Wine's
# attrib applies only one switch per call ("attrib +r +h +s" set only system), hence three calls.
# CopyFileA gives a new copy its source's attributes, but a read-only copy is made without write
# bits before the extended attribute is set, which a plain user may then not do: a copy of the
# read-only boot file is read-only only, one of the writable hidden boot file is hidden and system.
# Wine writes profile files and copies over files that are hidden or system.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
e2e_begin tarnwick_readonly
e2e_as_user 65534
source "$E2E_SOURCE/tarnwick.sh"
install_program
as_user_owns "$E2E_C/Tarnwick"
restart_marker_install

sample_boot_ini >"$TW_BOOT"
cp "$TW_BOOT" "$E2E_DIR/original"
as_user_owns "$TW_BOOT"
wine_run 30 cmd /c 'attrib +h C:\Boot.Ini & attrib +s C:\Boot.Ini & attrib +r C:\Boot.Ini' >/dev/null
expect_eq "$(dos_attributes 'C:\Boot.Ini')" AHRS "the boot file's attributes as Wine reports them"
expect_eq "$(stat -c %A "$TW_BOOT")" -r--r--r-- "the boot file's unix mode"
dos_bits=$(python3 -c 'import os, sys; print(os.getxattr(sys.argv[1], "user.DOSATTRIB").decode())' "$TW_BOOT")
(( (dos_bits & 6) == 6 )) || fail "hidden and system are not in user.DOSATTRIB: $dos_bits"
! as_user_can_write "$TW_BOOT" || fail "the user can write the read-only boot file"

boot_as_it_was() {  # WHEN
  cmp -s "$TW_BOOT" "$E2E_DIR/original" || fail "$1: the boot file's bytes changed"
  expect_eq "$(dos_attributes 'C:\Boot.Ini')" AHRS "$1: the boot file's attributes"
}
key_entry="再起動:Windows 2000 Professional"
confirmation='Windows 2000 Professionalを起動します。よろしいですか。'

tw_start tarnwick
tw_first_start_message
cmp -s "$TW_MASTER" "$E2E_DIR/original" || fail "the master backup is not the boot file"
tw_menu
expect_eq "$(menu_items)" "$(tw_full_menu "Microsoft Windows XP Professional" "Windows 2000 Professional" "Microsoft Windows")" \
  "the menu with a read-only boot file"

# Cancel: the restore copy taken goes again.
drive choose "$(menu_index "$key_entry")"
tw_box_is 再起動 "$confirmation"
drive press 2
boot_as_it_was "after Cancel"
[ ! -e "$TW_RESTORE" ] || fail "Cancel left a restore copy"

# OK: the first write is refused; nothing else happens, no restart either.
tw_menu
drive choose "$(menu_index "$key_entry")"
tw_box_is 再起動 "$confirmation"
drive press 1
tw_box_is "$TW_TITLE" 'C:\Boot.Ini に書き込めません.'
e2e_shot refused
drive press 1
boot_as_it_was "after the refused write"
[ ! -e "$TW_RESTORE" ] || fail "the refused write left a restore copy"
[ ! -e "$E2E_DIR/tarnwick.rc" ] || fail "the program ended after the refused write"
expect_restarts 0 "after the refused write"
tw_quit tarnwick  # still resident: the menu opens and quits it

# The next start: nothing to put back, no message, the entries again.
tw_start tarnwick2
tw_menu
expect_eq "$(menu_items)" "$(tw_full_menu "Microsoft Windows XP Professional" "Windows 2000 Professional" "Microsoft Windows")" \
  "the menu of the next start"
drive escape windows
boxes=$(awk '$1 == "top" && $3 == "#32770" && $6 == "visible" && $7 == 1' <<<"$DRIVEN")
[ -z "$boxes" ] || fail "the next start showed a message: $boxes"
[ ! -e "$TW_RESTORE" ] || fail "the restore copy was not deleted"
boot_as_it_was "after the next start"

# Writable, still hidden and system: the whole cycle.
wine_run 30 cmd /c 'attrib -r C:\Boot.Ini' >/dev/null
expect_eq "$(dos_attributes 'C:\Boot.Ini')" AHS "the boot file's attributes without read-only"
tw_menu
drive choose "$(menu_index "$key_entry")"
tw_confirm_change tarnwick2 'multi(0)disk(0)rdisk(0)partition(2)\WINNT' "$confirmation"
expect_eq "$(dos_attributes 'C:\Boot.Ini')" AHS "the changed boot file's attributes"
as_user_can_write "$TW_RESTORE" || fail "the restore copy kept the read-only attribute"
tw_restarted tarnwick3
expect_eq "$(dos_attributes 'C:\Boot.Ini')" AHS "the restored boot file's attributes"
tw_quit tarnwick3
