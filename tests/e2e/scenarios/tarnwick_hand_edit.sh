#!/usr/bin/env bash
# The restore puts back only what the program's change wrote; a hand edit of the boot file in
# between stays. Each part is proven by the files:
# 1. a choice cancelled (its restore copy stays), the boot file edited by hand, the next start: the
#    edited bytes stay, the restore copy goes, no message;
# 2. a restart refused, a line added by hand, "変更を元に戻す": the line stays, "timeout" and
#    "default" are back, the partial message shows, nothing is pending any more;
# 3. the same with the next start in place of the undo.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
e2e_begin tarnwick_hand_edit
source "$E2E_SOURCE/tarnwick.sh"

sample_boot_ini >"$TW_BOOT"
cp "$TW_BOOT" "$E2E_DIR/original"
restart_marker_install
entry="Windows 2000 Professional"
key='multi(0)disk(0)rdisk(0)partition(2)\WINNT'
confirmation="${entry}を起動します。よろしいですか。"
partial='C:\Boot.Ini は変更後に編集されていたため、timeout と default だけを元に戻しました。'
names=("Microsoft Windows XP Professional" "$entry" "Microsoft Windows")

tw_start_refuser
refusals=$TW_REFUSALS

# --- 1. Cancel, a hand edit, the next start ----------------------------------------------------
tw_start tarnwick
tw_first_start_message
tw_menu
drive choose "$(menu_index "$TW_ENTRY_PREFIX$entry")"
tw_box_is 再起動 "$confirmation"
drive press 2
cmp -s "$TW_BOOT" "$E2E_DIR/original" || fail "Cancel changed the boot file"
cmp -s "$TW_RESTORE" "$E2E_DIR/original" || fail "no restore copy after Cancel"
# As "Boot.ini の編集" would: another timeout and another switch, in the file's own layout.
sed -e 's/^timeout=30\r$/timeout=5\r/' -e 's/^\(C:\\="Microsoft Windows"\)\r$/\1 \/sos\r/' \
  "$E2E_DIR/original" >"$TW_BOOT"
grep -q '^timeout=5' "$TW_BOOT" && grep -q '/sos' "$TW_BOOT" || fail "the hand edit did not apply"
cp "$TW_BOOT" "$E2E_DIR/edited"
tw_quit tarnwick

tw_start tarnwick2
tw_menu
expect_eq "$(menu_items)" "$(tw_full_menu "${names[@]}")" "the menu of the start after the hand edit"
drive escape windows
tw_no_box "the start after the hand edit"
cmp -s "$TW_BOOT" "$E2E_DIR/edited" || fail "the start after the hand edit changed the boot file"
[ ! -e "$TW_RESTORE" ] || fail "the stale restore copy stayed"

# --- 2. A refused restart, a line added by hand, the undo -------------------------------------
# The boot file as the user has it now is what every later restore must come back to.
cp "$TW_BOOT" "$E2E_DIR/original"
choose_and_confirm() {  # REFUSALS expected afterwards
  tw_menu
  drive choose "$(menu_index "$TW_ENTRY_PREFIX$entry")"
  tw_box_is 再起動 "$confirmation"
  drive press 1
  refused() { [ "$(grep -c '^refused$' "$refusals")" -eq "$1" ]; }
  eventually 10 refused "$1" || fail "the restart was not refused: $(cat "$refusals")"
  tw_changed_to "$key"
  expect_restarts 0 "the refused restart"
  cmp -s "$TW_RESTORE" "$E2E_DIR/original" || fail "the restore copy is not the boot file before the change"
}

choose_and_confirm 1
line='C:\WIN98="Added by hand"'
printf '%s\r\n' "$line" >>"$TW_BOOT"
{
  cat "$E2E_DIR/original"
  printf '%s\r\n' "$line"
} >"$E2E_DIR/expected-undo"
tw_menu
expect_eq "$(tw_checked_items)" "$TW_ENTRY_PREFIX$entry" "the pending change's check mark"
drive choose "$(menu_index 変更を元に戻す)"
tw_box_is "$TW_TITLE" "$partial"
e2e_shot partial
drive press 1
tw_content_is "$E2E_DIR/expected-undo" "after the undo"
grep -q '^timeout=5' "$TW_BOOT" || fail "the undo did not put timeout back"
[ ! -e "$TW_RESTORE" ] || fail "the undo left the restore copy"
tw_menu
expect_eq "$(menu_items)" "$(tw_full_menu "${names[@]}")" "the menu after the undo: nothing pending"
expect_eq "$(tw_checked_items)" "" "checked items after the undo"
drive escape

# --- 3. A refused restart, a line added by hand, the next start -------------------------------
cp "$TW_BOOT" "$E2E_DIR/original"
choose_and_confirm 2
# A line of the loader's own section, before the values the restore writes back.
sed -i -e 's/^\[boot loader\]\r$/&\nredirect=COM1\r/' "$TW_BOOT"
grep -q '^redirect=COM1' "$TW_BOOT" || fail "the hand edit did not apply"
sed -e 's/^\[boot loader\]\r$/&\nredirect=COM1\r/' "$E2E_DIR/original" >"$E2E_DIR/expected-start"
tw_quit tarnwick2
tw_start tarnwick3
tw_box_is "$TW_TITLE" "$partial"
drive press 1
tw_content_is "$E2E_DIR/expected-start" "after the next start"
[ ! -e "$TW_RESTORE" ] || fail "the next start left the restore copy"
tw_menu
expect_eq "$(menu_items)" "$(tw_full_menu "${names[@]}" "Added by hand")" "the menu of the next start"
drive escape
tw_quit tarnwick3
drive find E2ERefuseEnd E2ERefuseEnd post WM_CLOSE 0 0 gone E2ERefuseEnd E2ERefuseEnd
expect_eq "$(wine_exit_code refuser)" 0 "the refusing program's exit code"
