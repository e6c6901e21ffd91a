#!/usr/bin/env bash
# The taskbar ends and a new one starts (Explorer crashed or was ended): the notification area
# forgets every icon without telling the programs, and the new taskbar broadcasts "TaskbarCreated"
# to the top-level windows. The program's icon comes back with the pending change's tip, and a
# right click on it opens the menu with the change's check mark and "変更を元に戻す", which still
# takes the change back.
# Wine 8 never broadcasts the message itself (see the README): the driver plays both parts of the
# taskbar, the delete from another process and the broadcast.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
e2e_begin tarnwick_taskbar_restart
source "$E2E_SOURCE/tarnwick.sh"

tw_sample_with_marker

# The pointer on the place where the virtual desktop's taskbar draws the only icon (its right end),
# coming from elsewhere, as a user moves it; a right click there.
point_at_icon() {
  local desk
  desk=$(xdotool search --name 'Wine desktop' 2>/dev/null | head -1) || true
  [ -z "$desk" ] || xdotool windowfocus --sync "$desk" 2>/dev/null || true
  xdotool mousemove 400 300 sleep 0.3 mousemove 790 590
}
click_icon() {
  point_at_icon
  xdotool click 3
}

# The tooltip is the taskbar's window, in Wine's explorer, a 64-bit process whichever program runs:
# only a 64-bit hook DLL reaches it, so the x64 driver reads the tip for both programs.
shell_build=${TARNWICK_WIN64_DIR:-$E2E_REPO/build/win64}
mkdir -p "$E2E_C/e2e64"
cp "$shell_build/tests/e2e/e2e_driver.exe" "$shell_build/tests/e2e/e2e_menuhook.dll" "$E2E_C/e2e64/" ||
  fail "$shell_build lacks the x64 driver that reads the taskbar's tip (scripts/build)"

# tip_is TEXT [OLD]: the tip the taskbar shows while the pointer rests on the icon reads TEXT (the
# program sets it after its last step the driver saw: up to 20 readings), from a tooltip window
# other than OLD (a deleted icon's); the window in $TIP_WINDOW.
TIP_TEXT=
TIP_WINDOW=
tip_reads() {
  point_at_icon
  E2E_DRIVER_EXE='C:\e2e64\e2e_driver.exe' try_drive timeout 3000 tip || return 1
  TIP_TEXT=$(hex_text "$(awk '$1 == "tip" { print $2 }' <<<"$DRIVEN")")
  TIP_WINDOW=$(driven_field tip window)
  [ "$TIP_TEXT" = "$1" ] && [ "$TIP_WINDOW" != "${2:-}" ]
}
tip_is() {
  eventually 2 tip_reads "$@" || fail "the icon's tip: got [$TIP_TEXT] from window $TIP_WINDOW, expected [$1]"
}

# The menu of the sample file with the change to $entry pending.
pending_menu() {
  printf '%s\n' スタートアップに登録 "Boot.ini の編集" - "${TW_ENTRY_PREFIX}Microsoft Windows XP Professional" \
    "$TW_ENTRY_PREFIX$entry" "${TW_ENTRY_PREFIX}Microsoft Windows" 変更を元に戻す - 最新版ダウンロード バージョン情報 常駐終了
}

tw_start_refuser
tw_start tarnwick
tw_first_start_message

# A change whose restart the program started first refuses: the change stays pending.
tw_refused_change "$entry" "$key"
tip_is "次回起動: $entry"
first_tip=$TIP_WINDOW

# The taskbar dies: the shell forgets the icon (window and identifier 1, from this other process).
drive find TCallbackWindow - icon-there 1 icon-delete 1 icon-gone 1
eventually 5 tray_empty || fail "the deleted icon is still drawn"
e2e_shot gone

# The new taskbar's broadcast brings it back.
drive broadcast TaskbarCreated find TCallbackWindow - icon-there 1
eventually 5 tray_shown || fail "no icon drawn after TaskbarCreated"
tip_is "次回起動: $entry" "$first_tip"

click_icon
drive menu
expect_eq "$(menu_items)" "$(pending_menu)" "the menu opened from the icon that came back"
expect_eq "$(tw_checked_items)" "$TW_ENTRY_PREFIX$entry" "the checked entry"
e2e_shot back
drive choose "$(menu_index 変更を元に戻す)"
tw_box_is "$TW_TITLE" 'C:\Boot.Ini を元に戻しました。'
drive press 1
cmp -s "$TW_BOOT" "$E2E_DIR/original" || fail "the undo did not put the original bytes back"
[ ! -e "$TW_RESTORE" ] || fail "the undo left the restore copy"
tip_is Tarnwick2000 "$first_tip"

# A broadcast while the icon is there (another program may send one) leaves one icon and no box.
drive broadcast TaskbarCreated sleep 500 windows
tw_no_box "a broadcast while the icon was there"
drive find TCallbackWindow - icon-there 1
click_icon
drive menu
expect_eq "$(menu_items)" "$(tw_full_menu "Microsoft Windows XP Professional" "$entry" "Microsoft Windows")" \
  "the menu after the undo"
drive escape

tw_quit tarnwick
drive find E2ERefuseEnd E2ERefuseEnd post WM_CLOSE 0 0 gone E2ERefuseEnd E2ERefuseEnd
expect_eq "$(wine_exit_code refuser)" 0 "the refusing program's exit code"
