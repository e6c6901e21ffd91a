# Helpers of the scenarios that drive tarnwick.exe (sourced after lib.sh and e2e_begin; sourcing
# only defines: install_program puts the program in place, tw_start does when it is missing).
# shellcheck shell=bash
TW_BOOT=$E2E_C/Boot.Ini
TW_MASTER=$E2E_C/Tarnwick/Boot.Ini.master.bak
TW_RESTORE=$E2E_C/Tarnwick/Boot.Ini.bak
TW_RECORD=$E2E_C/Boot.Ini.record  # the machine's, beside the boot file
TW_TITLE="Tarnwick 2000"
TW_ENTRY_PREFIX=再起動:

# The sample boot file, a copy of its bytes ($E2E_DIR/original) and the restart marker in the
# Startup folder; the entry that the change scenarios choose, as $entry and its $key.
tw_sample_with_marker() {
  sample_boot_ini >"$TW_BOOT"
  cp "$TW_BOOT" "$E2E_DIR/original"
  restart_marker_install
  entry="Windows 2000 Professional"
  key='multi(0)disk(0)rdisk(0)partition(2)\WINNT'
}

# tw_start NAME: start the program in the background (installed first if it is not there yet).
tw_start() {
  [ -f "$E2E_C/Tarnwick/tarnwick.exe" ] || install_program
  wine_start "$1" "$TARNWICK"
}

# tw_start_refuser: start the fixture that answers no when Windows asks whether the session may
# end, so that a restart asked for is refused; its log of refusals is $TW_REFUSALS.
tw_start_refuser() {
  mkdir -p "$E2E_C/fixture"
  cp "$E2E_BUILD/tests/e2e/e2e_refuse_end.exe" "$E2E_C/fixture/"
  TW_REFUSALS=$E2E_C/fixture/refusals.log
  wine_start refuser 'C:\fixture\e2e_refuse_end.exe' 'C:\fixture\refusals.log'
  # As long as the driver waits for a window: a first start in a fresh prefix is sometimes slow.
  eventually 30 grep -qx start "$TW_REFUSALS" || fail "the refusing program did not start"
}

# tw_box_is CAPTION TEXT: the open message box reads so (texts in UTF-8, compared as Shift-JIS).
tw_box_is() {
  drive box
  expect_eq "$(hex_text "$(driven_field box caption)")" "$1" "message box caption"
  expect_eq "$(hex_text "$(driven_field box text)")" "$2" "message box text"
  expect_eq "$(driven_field box caption)" "$(sjis_hex "$1")" "message box caption bytes"
  expect_eq "$(driven_field box text)" "$(sjis_hex "$2")" "message box text bytes"
}

tw_first_start_message() {
  tw_box_is "$TW_TITLE" '初回起動ですので、現在の C:\Boot.Ini を C:\Tarnwick\Boot.Ini.master.bak にバックアップしました。'
  drive press 1
}

# The icon's menu, as the shell opens it on a right-button press; items via menu_items.
tw_menu() {
  drive find TCallbackWindow - post "$E2E_ICON_MESSAGE" 1 WM_RBUTTONDOWN menu
}

# Once the loop runs (the icon's menu has opened), the main window exists hidden and no form of
# the program shows.
tw_forms_hidden() {
  drive find TMainForm Tarnwick2000 state windows
  expect_eq "$(awk '$1 == "state" { print $3 }' <<<"$DRIVEN")" 0 "the main window's visible flag after start"
  local shown
  shown=$(awk '$1 == "top" && ($3 == "TMainForm" || $3 == "TAboutBox") && $7 == 1' <<<"$DRIVEN")
  [ -z "$shown" ] || fail "shown after start: $shown"
}

tw_quit() {  # NAME [CAPTION]: the icon there, the quit item (常駐終了), exit code 0, the icon gone
  local item=${2:-常駐終了}
  eventually 5 tray_shown || fail "no icon in the notification area before $item"
  tw_menu
  drive choose "$(menu_index "$item")" gone TMainForm Tarnwick2000
  expect_eq "$(wine_exit_code "$1")" 0 "exit code after $item"
  eventually 5 tray_empty || fail "the icon stayed in the notification area"
}

# The menu of a complete start with these display names.
tw_full_menu() {  # NAME...
  printf '%s\n' スタートアップに登録 "Boot.ini の編集" -
  local name
  for name in "$@"; do printf '%s\n' "$TW_ENTRY_PREFIX$name"; done
  printf '%s\n' - 最新版ダウンロード バージョン情報 常駐終了
}

# tw_confirm_change NAME KEY CONFIRMATION: the open confirmation reads so; OK writes the two values
# (the rest of $E2E_DIR/original as it was: Wine rewrites the layout, so the content is compared),
# the restart ends the program and runs the Startup folder (restart_marker_install first), and the
# restore copy holds the boot file as it was.
TW_RESTARTS=0
tw_confirm_change() {
  tw_box_is 再起動 "$3"
  drive press 1
  tw_changed_to "$2"
  tw_restart_ended "$1"
  cmp -s "$TW_RESTORE" "$E2E_DIR/original" || fail "the restore copy is not the boot file before the change"
}

# tw_changed_to KEY: the boot file reads as $E2E_DIR/original with timeout=0 and default=KEY. Read
# at once after OK: the program that the restart starts again puts the original back.
tw_changed_to() {
  TW_EXPECTED=$(profile_content "$E2E_DIR/original" |
    sed -e 's/^timeout=.*/timeout=0/' -e "s/^default=.*/default=${1//\\/\\\\}/")
  eventually 5 tw_boot_is_expected || fail "after OK the boot file reads: $(profile_content "$TW_BOOT")"
}

# tw_refused_change ENTRY KEY: the entry chosen from the icon's menu and confirmed; the refuser
# (tw_start_refuser) keeps the restart from happening, so the change to KEY stays pending.
tw_refused_change() {
  tw_menu
  drive choose "$(menu_index "$TW_ENTRY_PREFIX$1")"
  tw_box_is 再起動 "${1}を起動します。よろしいですか。"
  drive press 1
  eventually 10 grep -qx refused "$TW_REFUSALS" || fail "the restart was not refused: $(cat "$TW_REFUSALS")"
  tw_changed_to "$2"
}
tw_boot_is_expected() { [ "$(profile_content "$TW_BOOT")" = "$TW_EXPECTED" ]; }

# tw_restart_ended NAME [SECONDS]: the program ended, and by a restart: the Startup folder ran once
# more.
tw_restart_ended() {
  wine_exit_code "$1" "${2:-20}" >/dev/null
  TW_RESTARTS=$((TW_RESTARTS + 1))
  expect_restarts "$TW_RESTARTS" "the restart after OK"
}

# tw_restarted NAME: the start after a change puts the original bytes back and drops the restore copy.
tw_restarted() {
  tw_start "$1"
  tw_menu
  drive escape
  cmp -s "$TW_BOOT" "$E2E_DIR/original" || fail "the start after the change did not put the original bytes back"
  [ ! -e "$TW_RESTORE" ] || fail "the restore copy was not deleted"
}

# tw_no_box WHAT: the last "drive ... windows" shows no message box.
tw_no_box() {
  local boxes
  boxes=$(awk '$1 == "top" && $3 == "#32770" && $6 == "visible" && $7 == 1' <<<"$DRIVEN")
  [ -z "$boxes" ] || fail "$1: a message box: $boxes"
}

# Captions of the checked items of the last menu read (state bit 0x8), one per line.
tw_checked_items() {
  local tag index word state rest
  while read -r tag index word state rest; do
    [ "$tag" = item ] && [ "$word" = state ] && (((0x$state & 8) != 0)) || continue
    hex_text "${rest##* }"
    echo
  done <<<"$DRIVEN"
}

# tw_content_is FILE WHAT: the boot file holds FILE's sections, keys and values (Wine's profile
# functions may have laid it out anew).
tw_content_is() {
  expect_eq "$(profile_content "$TW_BOOT")" "$(profile_content "$1")" "$2: the boot file's content"
}
