#!/usr/bin/env bash
# The two shell open commands against Wine's shell: the boot file goes to its editor or, when it
# is missing, to the located error; the download page goes to the (stand-in) browser or, when
# addresses cannot be opened, to the error dialog.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
e2e_begin shell_open

cp "$E2E_BUILD/tests/e2e/e2e_open_probe.exe" "$E2E_C/e2e/"
probe() {  # NAME COMMAND: output in $E2E_DIR/NAME.out (a file: the started editor inherits it)
  local status=0
  wine_run 60 'C:\e2e\e2e_open_probe.exe' "$2" >"$E2E_DIR/$1.raw" || status=$?
  tr -d '\r' <"$E2E_DIR/$1.raw" >"$E2E_DIR/$1.out"
  return $status
}

rm -f "$E2E_C/Boot.Ini"
probe missing boot && fail "a missing boot file was reported as opened"
grep -qE '^error Exception occured at src/shellint/ShellOpen\.cpp\([0-9]+\)\.' "$E2E_DIR/missing.out" ||
  fail "no located error: $(cat "$E2E_DIR/missing.out")"

sample_boot_ini >"$E2E_C/Boot.Ini"
probe present boot || fail "the boot file did not open: $(cat "$E2E_DIR/present.out")"
grep -qx done "$E2E_DIR/present.out" || fail "boot: $(cat "$E2E_DIR/present.out")"
drive find Notepad -
e2e_shot editor
wine_run 30 taskkill /im notepad.exe >/dev/null 2>&1 || true

# The address the build was configured with, not the one the probe names.
url=$(sed -n 's/^TARNWICK_DOWNLOAD_URL:[A-Z]*=//p' "$E2E_BUILD/CMakeCache.txt")
[ -n "$url" ] || fail "$E2E_BUILD names no download address"
probe page url || fail "the download page did not open: $(cat "$E2E_DIR/page.out")"
expect_eq "$(awk '$1 == "url" { print $2 }' "$E2E_DIR/page.out")" "$url" "the address the probe opened"
eventually 10 grep -qxF "$url" "$WINEPREFIX/browser.log" || fail "the browser was not given exactly $url: $(cat "$WINEPREFIX/browser.log" 2>/dev/null)"

# Without a browser program the shell cannot open addresses: the error dialog, then a normal end.
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winebrowser.exe=d"
wine_start nobrowser 'C:\e2e\e2e_open_probe.exe' url
drive box
expect_eq "$(driven_field box caption)" "$(sjis_hex エラー)" "error dialog caption"
expect_eq "$(hex_text "$(driven_field box text)")" "$(printf '表示に失敗しました！\n指定した、URLを確認してください。')" "error dialog text"
grep -q '^button 2 ' <<<"$DRIVEN" && fail "the error dialog has more than OK: $DRIVEN"
e2e_shot download-error
drive press 1
expect_eq "$(wine_exit_code nobrowser)" 0 "exit code after the error dialog"
tr -d '\r' <"$E2E_DIR/nobrowser.out" | grep -qx done || fail "after the dialog: $(cat "$E2E_DIR/nobrowser.out")"
