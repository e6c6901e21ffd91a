#!/usr/bin/env bash
# A restart that another program refuses: a program started before ours says no when Windows asks
# whether the session may end, so ours is never asked and keeps running on the changed boot file.
# The menu shows the change (the entry's check mark, "変更を元に戻す" after the entries); undoing
# it puts the original bytes back and drops the restore copy; a new choice is pending again.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
e2e_begin tarnwick_refused
source "$E2E_SOURCE/tarnwick.sh"

tw_sample_with_marker

tw_start_refuser
refusals=$TW_REFUSALS

tw_start tarnwick
tw_first_start_message

# Choose an entry and confirm: the restart is asked for and refused.
choose_and_confirm() {  # REFUSALS expected afterwards
  tw_menu
  drive choose "$(menu_index "$TW_ENTRY_PREFIX$entry")"
  tw_box_is 再起動 "${entry}を起動します。よろしいですか。"
  drive press 1
  refused() { [ "$(grep -c '^refused$' "$refusals")" -eq "$1" ]; }
  eventually 10 refused "$1" || fail "the restart was not refused: $(cat "$refusals")"
  tw_changed_to "$key"
  expect_restarts 0 "the refused restart"
  [ ! -s "$E2E_DIR/tarnwick.rc" ] || fail "the program ended although the restart was refused"
  cmp -s "$TW_RESTORE" "$E2E_DIR/original" || fail "the restore copy is not the boot file before the change"
}

# The menu of a complete start on the sample file, with the pending change's undo item.
pending_menu() {
  printf '%s\n' スタートアップに登録 "Boot.ini の編集" - "${TW_ENTRY_PREFIX}Microsoft Windows XP Professional" \
    "$TW_ENTRY_PREFIX$entry" "${TW_ENTRY_PREFIX}Microsoft Windows" 変更を元に戻す - 最新版ダウンロード バージョン情報 常駐終了
}
checked_items() {  # captions of the checked items of the last menu read (state bit 0x8)
  local tag index word state rest hex
  while read -r tag index word state rest; do
    [ "$tag" = item ] && [ "$word" = state ] && (((0x$state & 8) != 0)) || continue
    hex=${rest##* }
    hex_text "$hex"
    echo
  done <<<"$DRIVEN"
}

choose_and_confirm 1
tw_menu
expect_eq "$(menu_items)" "$(pending_menu)" "the menu while the change is pending"
expect_eq "$(checked_items)" "$TW_ENTRY_PREFIX$entry" "the checked entry"
e2e_shot pending
drive choose "$(menu_index 変更を元に戻す)"
tw_box_is "$TW_TITLE" 'C:\Boot.Ini を元に戻しました。'
drive press 1
cmp -s "$TW_BOOT" "$E2E_DIR/original" || fail "the undo did not put the original bytes back"
[ ! -e "$TW_RESTORE" ] || fail "the undo left the restore copy"
tw_menu
expect_eq "$(menu_items)" "$(tw_full_menu "Microsoft Windows XP Professional" "$entry" "Microsoft Windows")" \
  "the menu after the undo"
expect_eq "$(checked_items)" "" "checked items after the undo"
drive escape

choose_and_confirm 2
tw_menu
expect_eq "$(menu_items)" "$(pending_menu)" "the menu when a change is pending again"
drive escape

tw_quit tarnwick
drive find E2ERefuseEnd E2ERefuseEnd post WM_CLOSE 0 0 gone E2ERefuseEnd E2ERefuseEnd
expect_eq "$(wine_exit_code refuser)" 0 "the refusing program's exit code"
