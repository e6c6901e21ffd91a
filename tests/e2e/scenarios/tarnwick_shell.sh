#!/usr/bin/env bash
# tarnwick.exe's shell commands from its icon's menu: "スタートアップに登録" saves a link to itself in
# the Startup folder and, used again, only says it is there; "Boot.ini の編集" hands the boot file
# to its associated program or reports the missing file; "最新版ダウンロード" hands the download page
# to the browser or, when the prefix cannot open addresses, shows the error dialog.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
e2e_begin tarnwick_shell
source "$E2E_SOURCE/tarnwick.sh"

cp "$E2E_BUILD/tests/e2e/e2e_link_probe.exe" "$E2E_C/e2e/"
# The boot file's editor records what it was given instead of opening a window.
wine_run 30 reg add 'HKCR\inifile\shell\open\command' /ve /f \
  /d 'C:\windows\system32\cmd.exe /c echo %1>C:\e2e\editor.log' >/dev/null
url=$(sed -n 's/^TARNWICK_DOWNLOAD_URL:[A-Z]*=//p' "$E2E_BUILD/CMakeCache.txt")
[ -n "$url" ] || fail "$E2E_BUILD names no download address"

sample_boot_ini >"$TW_BOOT"
tw_start tarnwick
tw_first_start_message
startup=$(echo "$E2E_C"/users/*/AppData/Roaming/Microsoft/Windows/"Start Menu"/Programs/StartUp)
[ -d "$startup" ] && [ -z "$(ls -A "$startup")" ] || fail "no empty Startup folder at the start"

no_box_follows() {  # WHAT: nothing but the box already answered
  try_drive timeout 1500 box && fail "$1 was followed by another box: $(hex_text "$(driven_field box text)")"
  grep -qx 'error timeout waiting for a message box' <<<"$DRIVEN" || fail "the driver: $DRIVEN"
}

located_error_is() {  # FILE: the open box is the application's report of a located error there
  drive box
  expect_eq "$(hex_text "$(driven_field box caption)")" "$TW_TITLE" "the located error's caption"
  [[ "$(hex_text "$(driven_field box text)")" =~ ^Exception\ occured\ at\ src/shellint/$1\([0-9]+\)\.$ ]] ||
    fail "no located error in $1: $(hex_text "$(driven_field box text)")"
}

# A folder of the link's name is no registration: the link object cannot save over it.
mkdir "$startup/tarnwick.lnk"
tw_menu
drive choose "$(menu_index スタートアップに登録)"
located_error_is StartupShortcut.cpp
drive press 1
no_box_follows "the failed registration"
rmdir "$startup/tarnwick.lnk"

# Register: the link named after the executable, read back with the shell link object.
tw_menu
drive choose "$(menu_index スタートアップに登録)"
tw_box_is "$TW_TITLE" スタートアップに登録しました。
drive press 1
no_box_follows "the registration"
expect_eq "$(ls -A "$startup")" tarnwick.lnk "the Startup folder"
link="C:${startup#"$E2E_C"}\\tarnwick.lnk"
link=${link//\//\\}
wine_run 60 'C:\e2e\e2e_link_probe.exe' --read "$link" | tr -d '\r' >"$E2E_DIR/link.out" ||
  fail "the link did not load: $(cat "$E2E_DIR/link.out")"
expect_eq "$(grep -E '^(path|description|directory|arguments|hotkey) ' "$E2E_DIR/link.out")" "$(printf '%s\n' 'path C:\Tarnwick\tarnwick.exe' 'description Tarnwick 2000' \
  'directory C:\Tarnwick\' 'arguments ' 'hotkey 0')" "the link's fields"

# Registered already: only the notice, the link left as it was.
cp -p "$startup/tarnwick.lnk" "$E2E_DIR/link.saved"
tw_menu
drive choose "$(menu_index スタートアップに登録)"
tw_box_is "$TW_TITLE" すでにスタートアップに登録されています。
drive press 1
no_box_follows "the notice"
expect_eq "$(ls -A "$startup")" tarnwick.lnk "the Startup folder after the second use"
cmp -s "$startup/tarnwick.lnk" "$E2E_DIR/link.saved" || fail "the link changed on the second use"
[ "$startup/tarnwick.lnk" -nt "$E2E_DIR/link.saved" ] && fail "the link was written again"

# The boot file goes to its associated program, which gets its path; no box.
tw_menu
drive choose "$(menu_index "Boot.ini の編集")"
eventually 10 test -s "$E2E_C/e2e/editor.log" || fail "the associated program was not started"
expect_eq "$(tr -d '\r' <"$E2E_C/e2e/editor.log")" 'C:\Boot.Ini' "the associated program's argument"
no_box_follows "opening the boot file"

# Without the boot file: the located error, and the program runs on.
mv "$TW_BOOT" "$E2E_DIR/boot.away"
rm -f "$E2E_C/e2e/editor.log"
tw_menu
drive choose "$(menu_index "Boot.ini の編集")"
located_error_is ShellOpen.cpp
e2e_shot boot-missing
drive press 1
[ ! -e "$E2E_C/e2e/editor.log" ] || fail "the associated program was started without the boot file"
mv "$E2E_DIR/boot.away" "$TW_BOOT"

# The download page goes to the (stand-in) browser; no box.
tw_menu
drive choose "$(menu_index 最新版ダウンロード)"
eventually 10 grep -qxF "$url" "$WINEPREFIX/browser.log" || fail "the browser was not given $url"
no_box_follows "opening the download page"

# A prefix that cannot open addresses: the error dialog, OK only, and the program runs on.
wine_run 30 reg delete 'HKCR\https\shell\open\command' /f >/dev/null
: >"$WINEPREFIX/browser.log"
tw_menu
drive choose "$(menu_index 最新版ダウンロード)" box
expect_eq "$(hex_text "$(driven_field box caption)")" エラー "the error dialog's caption"
expect_eq "$(hex_text "$(driven_field box text)")" "$(printf '表示に失敗しました！\n指定した、URLを確認してください。')" \
  "the error dialog's text"
expect_eq "$(driven_field box text)" "$(sjis_hex "$(printf '表示に失敗しました！\n指定した、URLを確認してください。')")" \
  "the error dialog's text bytes"
grep -q '^button 2 ' <<<"$DRIVEN" && fail "the error dialog has more than OK: $DRIVEN"
e2e_shot download-error
drive press 1
no_box_follows "the error dialog"
[ ! -s "$WINEPREFIX/browser.log" ] || fail "a browser was started: $(cat "$WINEPREFIX/browser.log")"

tw_quit tarnwick
