#!/usr/bin/env bash
# The About box of tarnwick.exe: "バージョン情報" shows it centred on the screen with the version line
# read from the program's own resource; OK closes it, by a click and by Enter, and the command
# shows it again. The version resource read back with the system's own version functions.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
e2e_begin tarnwick_about
source "$E2E_SOURCE/tarnwick.sh"
install_program

# The program file's version resource, as other programs see it.
cp "$E2E_BUILD/tests/e2e/e2e_version_probe.exe" "$E2E_C/e2e/" || fail "$E2E_BUILD lacks the version probe"
wine_run 30 'C:\e2e\e2e_version_probe.exe' "$TARNWICK" >"$E2E_DIR/version.out" || fail "version probe: $(cat "$E2E_DIR/version.out")"
version() { tr -d '\r' <"$E2E_DIR/version.out"; }
expect_eq "$(version | grep '^fixed')" "fixed file 0.3.3.9 product 0.3.3.9" "fixed version info"
expect_eq "$(version | grep '^translation')" "translation 0411 932" "translations"
for field in Comments CompanyName FileDescription FileVersion InternalName LegalCopyright LegalTrademarks \
  OriginalFilename PrivateBuild ProductName ProductVersion SpecialBuild; do
  got=$(version | awk -v f="$field" '$1 == "string" && $2 == "041103A4" && $3 == f { print $4 }')
  case $field in
    FileVersion) expect_eq "$got" "$(sjis_hex 0.3.3.9)" "$field" ;;
    ProductVersion) expect_eq "$got" "$(sjis_hex 1.0.0.0)" "$field" ;;
    *) [ "$got" = - ] || [ "$got" = absent ] || fail "$field is not empty: $(hex_text "$got")" ;;
  esac
done

sample_boot_ini >"$TW_BOOT"
cp "$TW_BOOT" "$TW_MASTER"  # not the first start: no message box before the menu
tw_start about

ABOUT_CAPTION=hex:$(sjis_hex バージョン情報)
LINE_HEX=$(sjis_hex "Version 0.3 Rel:3 Build:9")
for round in click enter; do
  tw_menu
  # The box's window shows as it is made; its controls follow at once: wait for the last one.
  drive choose "$(menu_index バージョン情報)" find TAboutBox "$ABOUT_CAPTION" visible 1 child Button \
    find TAboutBox "$ABOUT_CAPTION" state screen children
  read -r left top right bottom <<<"$(awk '$1 == "state" { print $7, $8, $9, $10 }' <<<"$DRIVEN")"
  read -r width height <<<"$(awk '$1 == "screen" { print $2, $3 }' <<<"$DRIVEN")"
  expect_eq "$left $top" "$(((width - (right - left)) / 2)) $(((height - (bottom - top)) / 2))" \
    "About box place (${right}x$bottom on ${width}x$height)"
  statics=$(awk '$1 == "child" && $4 == "Static" { print $NF }' <<<"$DRIVEN")
  grep -qx "$LINE_HEX" <<<"$statics" ||
    fail "no label reads the version line: $(while read -r h; do printf '[%s] ' "$(hex_text "$h")"; done <<<"$statics")"
  ok=$(awk -v ok="$(sjis_hex OK)" '$1 == "child" && $4 == "Button" && $NF == ok { print $2; exit }' <<<"$DRIVEN")
  [ -n "$ok" ] || fail "the About box has no OK button"
  if [ $round = click ]; then
    e2e_shot about
    drive find TAboutBox "$ABOUT_CAPTION" click "$ok" visible 0
  else
    press_key Return
    drive find TAboutBox "$ABOUT_CAPTION" visible 0
  fi
done

tw_quit about
