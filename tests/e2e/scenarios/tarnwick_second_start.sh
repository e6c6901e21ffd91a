#!/usr/bin/env bash
# One resident copy per session: while the program runs, starting it again (from its folder, or a
# copy in another folder) shows "Tarnwick 2000 は既に常駐しています。" and ends with exit code 0. That
# start touches no file and makes no window of its own but the message; one icon stays, whose menu
# still works and whose quit ends the first.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
e2e_begin tarnwick_second_start
source "$E2E_SOURCE/tarnwick.sh"

sample_boot_ini >"$TW_BOOT"
cp "$TW_BOOT" "$E2E_DIR/original"
names=("Microsoft Windows XP Professional" "Windows 2000 Professional" "Microsoft Windows")

tw_start first
tw_first_start_message
tw_menu
expect_eq "$(menu_items)" "$(tw_full_menu "${names[@]}")" "the first's menu"
drive escape windows
first_pid=$(awk '$1 == "top" && $3 == "TMainForm" { print $5; exit }' <<<"$DRIVEN")
[ -n "$first_pid" ] || fail "no main window of the first start"

# The notification area's right end as the first's icon leaves it.
tray_image() {
  /usr/bin/import -display "$DISPLAY" -window root png:- 2>/dev/null |
    /usr/bin/convert png:- -crop 240x20+560+580 +repage rgb:- | md5sum
}
eventually 5 tray_shown || fail "no icon before the second start"
sleep 1
icon=$(tray_image)

mkdir -p "$E2E_C/Elsewhere"
cp "$E2E_C/Tarnwick/tarnwick.exe" "$E2E_C/Elsewhere/"
snapshot() { (cd "$E2E_C" && find Tarnwick Elsewhere Boot.Ini -printf '%p %s %T@\n' | sort); }
before=$(snapshot)

n=0
for exe in "$TARNWICK" 'C:\Elsewhere\tarnwick.exe'; do
  n=$((n + 1))
  wine_start "second$n" "$exe"
  tw_box_is "$TW_TITLE" 'Tarnwick 2000 は既に常駐しています。'
  [ "$n" = 2 ] || e2e_shot already-running
  drive windows
  box_pid=$(awk '$1 == "top" && $3 == "#32770" && $6 == "visible" && $7 == 1 { print $5; exit }' <<<"$DRIVEN")
  [ -n "$box_pid" ] && [ "$box_pid" != "$first_pid" ] || fail "start $n: the message is not the second start's"
  expect_eq "$(awk '$1 == "top" && $3 == "TMainForm"' <<<"$DRIVEN" | wc -l)" 1 "start $n: main windows"
  expect_eq "$(awk '$1 == "top" && $3 == "TApplication"' <<<"$DRIVEN" | wc -l)" 1 "start $n: application windows"
  own=$(awk -v pid="$box_pid" '$1 == "top" && $5 == pid && $3 != "#32770" && $3 != "IME"' <<<"$DRIVEN")
  [ -z "$own" ] || fail "start $n made a window besides its message: $own"
  drive press 1
  expect_eq "$(wine_exit_code "second$n")" 0 "start $n: exit code"
done

expect_eq "$(snapshot)" "$before" "the files after the second starts"
cmp -s "$TW_BOOT" "$E2E_DIR/original" || fail "the boot file changed"
[ ! -e "$E2E_C/Elsewhere/Boot.Ini.master.bak" ] || fail "the second start in another folder took a master backup"
expect_eq "$(tray_image)" "$icon" "the notification area after the second starts"

# The first is still there: its menu works and its quit ends it.
tw_menu
expect_eq "$(menu_items)" "$(tw_full_menu "${names[@]}")" "the first's menu after the second starts"
drive escape
tw_quit first
