#!/usr/bin/env bash
# The malformed and unusual boot files of tests/corpus, one after another in one prefix: each start
# shows what the case's .expected says (its error box, then the entry items) and stays resident;
# where an entry can be chosen, OK writes only "timeout" and "default" (the bytes the profile
# functions give, in the case's .changed), the restart ends the program and runs the Startup folder
# (a marker program there counts the restarts), and the next start puts the original bytes back.
# CORPUS_CASES="a b" runs only those cases; a name that is no case fails. The read-only, hidden and system case runs in tarnwick_readonly.sh.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
e2e_begin tarnwick_corpus
source "$E2E_SOURCE/tarnwick.sh"
install_program
restart_marker_install

corpus=$E2E_DIR/corpus
python3 "$E2E_REPO/tests/corpus/make_boot_files.py" "$corpus"

# The driver reads at most 4095 bytes of a box's text and 255 of a menu caption: longer
# expectations are compared up to there.
sjis_hex_cut() { printf '%s' "$1" | iconv -f UTF-8 -t CP932 | od -An -v -tx1 | tr -d ' \n' | cut -c "1-$(($2 * 2))"; }
menu_hex() { awk '$1 == "item" { if ($3 == "separator") print "-"; else print $NF }' <<<"$DRIVEN"; }

# One start of the program on the boot file in place: its error box, then the menu (left open) with
# no box beside it, and the icon. Sets $menu to the menu's captions as hex.
show() {  # RUN LIMIT
  local run=$1 limit=$2 text caption
  tw_start "$run"
  # One driver run per step keeps the cases quick: the box is read, closed, then the menu opened.
  drive timeout $((limit * 1000)) ${error:+box press 1} \
    find TCallbackWindow - post "$E2E_ICON_MESSAGE" 1 WM_RBUTTONDOWN menu windows
  if [ -n "$error" ]; then
    text=$(driven_field box text)
    if [ "$error" = located ]; then
      [[ "$(hex_text "$text")" =~ ^Exception\ occured\ at\ src/.+\([0-9]+\)\.$ ]] ||
        fail "$run: no located error: $(hex_text "$text")"
    else
      expect_eq "$text" "$(sjis_hex_cut "$error" 4095)" "$run: error text"
    fi
    expect_eq "$(hex_text "$(driven_field box caption)")" "$TW_TITLE" "$run: error caption"
  fi
  menu=$(menu_hex)
  ! grep -q '^top class #32770 .* visible 1 ' <<<"$DRIVEN" || fail "$run: a message box beside the menu"
  {
    for caption in スタートアップに登録 "Boot.ini の編集" -; do sjis_hex "$caption" && echo; done
    [ -z "$error" ] || { sjis_hex 再起動 && echo; }
    for caption in "${names[@]}"; do sjis_hex_cut "$TW_ENTRY_PREFIX$caption" 255; done
    for caption in - 最新版ダウンロード バージョン情報 常駐終了; do sjis_hex "$caption" && echo; done
  } | sed 's/^2d$/-/' >"$E2E_DIR/menu.want"
  expect_eq "$menu" "$(cat "$E2E_DIR/menu.want")" "$run: menu"
  # The taskbar paints a new icon a moment after the program adds it.
  eventually 5 tray_shown || fail "$run: no icon in the notification area"
}

quit() {  # RUN: "常駐終了" from the open menu ends the program and takes the icon away
  drive choose $(($(wc -l <<<"$menu") - 1)) gone TMainForm Tarnwick2000
  expect_eq "$(wine_exit_code "$1")" 0 "$1: exit code after 常駐終了"
  eventually 5 tray_empty || fail "$1: the icon stayed in the notification area"
}

run_case() {  # NAME
  local name=$1 limit=20 line items
  [ "$name" = large-10mib ] && limit=60
  error=
  names=()
  choose=
  while IFS= read -r line; do
    case $line in
      "error "*) error=${line#error } ;;
      "entry "*) names+=("${line#entry }") ;;
      "choose "*) choose=${line#choose } ;;
    esac
  done <"$corpus/$name.expected"
  cp "$corpus/$name.ini" "$TW_BOOT"
  cp "$TW_BOOT" "$TW_MASTER"
  rm -f "$TW_RESTORE"
  e2e_log "case $name"

  show "$name" "$limit"
  if [ -z "$choose" ]; then
    quit "$name"
    cmp -s "$TW_BOOT" "$corpus/$name.ini" || fail "$name: the boot file changed without a choice"
    return
  fi

  items=$((3 + (${#error} > 0) + choose))
  drive choose "$items" timeout $((limit * 1000)) box press 1
  expect_eq "$(hex_text "$(driven_field box caption)")" 再起動 "$name: confirmation caption"
  expect_eq "$(driven_field box text)" "$(sjis_hex_cut "${names[choose]}を起動します。よろしいですか。" 4095)" \
    "$name: confirmation text"
  tw_restart_ended "$name" "$limit"
  cmp -s "$TW_BOOT" "$corpus/$name.changed" ||
    fail "$name: after OK the boot file differs from $corpus/$name.changed: $(cmp "$TW_BOOT" "$corpus/$name.changed" 2>&1)"
  cmp -s "$TW_RESTORE" "$corpus/$name.ini" || fail "$name: the restore copy is not the boot file before the change"

  show "$name-again" "$limit"
  cmp -s "$TW_BOOT" "$corpus/$name.ini" || fail "$name: the next start did not put the original bytes back"
  [ ! -e "$TW_RESTORE" ] || fail "$name: the restore copy was not deleted"
  quit "$name-again"
}

ran=()
while IFS= read -r -u 3 line; do
  name=${line%%$'\t'*}
  attributes=${line#*$'\t'}
  attributes=${attributes%%$'\t'*}
  [[ " ${CORPUS_CASES:-$name} " == *" $name "* ]] || continue
  ran+=("$name")
  if [ -n "$attributes" ]; then
    e2e_log "case $name: its attributes are covered by tarnwick_readonly.sh"
    continue
  fi
  run_case "$name"
done 3<"$corpus/cases.tsv"

for name in ${CORPUS_CASES:-}; do
  [[ " ${ran[*]} " == *" $name "* ]] || fail "CORPUS_CASES names $name, which is no case of $corpus/cases.tsv"
done
[ ${#ran[@]} -gt 0 ] || fail "no case ran"
# No case without a choice restarted: every restart so far was a change.
expect_restarts "$TW_RESTARTS" "after all cases"
