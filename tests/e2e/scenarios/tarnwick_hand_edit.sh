#!/usr/bin/env bash
# The restore puts back only what the program's recorded change wrote; a hand edit of the boot
# file in between stays. Each part is proven by the files:
# 1. a choice cancelled (no restore copy or record stays), then "timeout=0", another default and a
#    switch set by hand, the next start: the edited bytes stay, no message;
# 2. a restart refused, a line added by hand, "変更を元に戻す": the line stays, "timeout" and
#    "default" are back, the partial message shows, nothing is pending any more;
# 3. the same with the next start in place of the undo;
# 4. the scratch names held by folders (beside the boot file, and the earlier one beside the
#    program), a change, only "timeout" edited by hand, the next start: only "default" goes back;
# 5. only "default" edited, the undo: only "timeout" goes back; both edited, the undo: nothing is
#    written; a choice cancelled, the last entry deleted by hand, the next start: the shorter file stays.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
e2e_begin tarnwick_hand_edit
source "$E2E_SOURCE/tarnwick.sh"

tw_sample_with_marker
confirmation="${entry}を起動します。よろしいですか。"
partial='C:\Boot.Ini は変更後に編集されていたため、timeout と default だけを元に戻しました。'
only_default='C:\Boot.Ini は変更後に編集されていたため、default だけを元に戻しました。'
only_timeout='C:\Boot.Ini は変更後に編集されていたため、timeout だけを元に戻しました。'
left_as_it_is='C:\Boot.Ini は変更後に書き換えられていたため、そのままにしました。'
record=$TW_RECORD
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
[ ! -e "$TW_RESTORE" ] && [ ! -e "$record" ] || fail "Cancel left a restore copy or a record"
# As "Boot.ini の編集" would: straight into one system, another default and another switch, in the
# file's own layout.
sed -e 's/^timeout=30\r$/timeout=0\r/' -e 's/^default=.*\r$/default=C:\\\r/' \
  -e 's/^\(C:\\="Microsoft Windows"\)\r$/\1 \/sos\r/' "$E2E_DIR/original" >"$TW_BOOT"
grep -q '^timeout=0' "$TW_BOOT" && grep -q '^default=C:\\' "$TW_BOOT" && grep -q '/sos' "$TW_BOOT" ||
  fail "the hand edit did not apply"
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
grep -q '^default=C:\\' "$TW_BOOT" || fail "the undo did not put default back"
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

# --- 4. Scratch names held by folders, only "timeout" edited by hand, the next start ----------
mkdir "$TW_BOOT.tarnwick.tmp" "$E2E_C/Tarnwick/Boot.Ini.replay.tmp"
cp "$TW_BOOT" "$E2E_DIR/original"
choose_and_confirm 3
sed -i -e 's/^timeout=0\r$/timeout=10\r/' "$TW_BOOT"
grep -q '^timeout=10' "$TW_BOOT" || fail "the hand edit did not apply"
sed -e 's/^timeout=.*\r$/timeout=10\r/' "$E2E_DIR/original" >"$E2E_DIR/expected-default"
tw_quit tarnwick3
tw_start tarnwick4
tw_box_is "$TW_TITLE" "$only_default"
drive press 1
tw_content_is "$E2E_DIR/expected-default" "after the next start"
[ ! -e "$TW_RESTORE" ] && [ ! -e "$record" ] || fail "the next start left the restore copy or its record"
[ -d "$TW_BOOT.tarnwick.tmp" ] && [ -d "$E2E_C/Tarnwick/Boot.Ini.replay.tmp" ] || fail "a folder under a scratch name went"
leftovers=$(find "$E2E_C" -maxdepth 1 -iname 'Boot.Ini.*' ! -name 'Boot.Ini.tarnwick.tmp')
[ -z "$leftovers" ] || fail "left beside the boot file: $leftovers"

# --- 5. Only "default" edited, the undo; both edited, the undo; a cancel and a deleted entry ---
cp "$TW_BOOT" "$E2E_DIR/original"
choose_and_confirm 4
by_hand='s/^default=.*\r$/default=multi(0)disk(0)rdisk(0)partition(1)\\WINDOWS\r/'
sed -i -e "$by_hand" "$TW_BOOT"
grep -q '^default=multi(0)disk(0)rdisk(0)partition(1)' "$TW_BOOT" || fail "the hand edit did not apply"
sed -e "$by_hand" "$E2E_DIR/original" >"$E2E_DIR/expected-timeout"
tw_menu
drive choose "$(menu_index 変更を元に戻す)"
tw_box_is "$TW_TITLE" "$only_timeout"
drive press 1
tw_content_is "$E2E_DIR/expected-timeout" "after the undo of an edited default"
[ ! -e "$TW_RESTORE" ] && [ ! -e "$record" ] || fail "the undo left the restore copy or its record"

cp "$TW_BOOT" "$E2E_DIR/original"
choose_and_confirm 5
sed -i -e 's/^timeout=0\r$/timeout=7\r/' -e 's/^default=.*\r$/default=C:\\\r/' "$TW_BOOT"
grep -q '^timeout=7' "$TW_BOOT" && grep -q '^default=C:\\' "$TW_BOOT" || fail "the hand edit did not apply"
cp "$TW_BOOT" "$E2E_DIR/both-by-hand"
tw_menu
drive choose "$(menu_index 変更を元に戻す)"
tw_box_is "$TW_TITLE" "$left_as_it_is"
drive press 1
cmp -s "$TW_BOOT" "$E2E_DIR/both-by-hand" || fail "the undo wrote to a file whose two values were both edited"
[ ! -e "$TW_RESTORE" ] && [ ! -e "$record" ] || fail "the undo left the restore copy or its record"

tw_menu
drive choose "$(menu_index "$TW_ENTRY_PREFIX$entry")"
tw_box_is 再起動 "$confirmation"
drive press 2
[ ! -e "$TW_RESTORE" ] && [ ! -e "$record" ] || fail "Cancel left a restore copy or a record"
tail -c 30 "$TW_BOOT" | grep -q 'Added by hand' || fail "the last entry is not the one added by hand"
sed -i '$d' "$TW_BOOT"
grep -q 'Added by hand' "$TW_BOOT" && fail "the last entry was not deleted"
cp "$TW_BOOT" "$E2E_DIR/shorter"
tw_quit tarnwick4
tw_start tarnwick5
tw_menu
expect_eq "$(menu_items)" "$(tw_full_menu "${names[@]}")" "the menu after the last entry was deleted"
drive escape windows
tw_no_box "the start after the last entry was deleted"
cmp -s "$TW_BOOT" "$E2E_DIR/shorter" || fail "the start after the last entry was deleted changed the boot file"
tw_quit tarnwick5
drive find E2ERefuseEnd E2ERefuseEnd post WM_CLOSE 0 0 gone E2ERefuseEnd E2ERefuseEnd
expect_eq "$(wine_exit_code refuser)" 0 "the refusing program's exit code"
