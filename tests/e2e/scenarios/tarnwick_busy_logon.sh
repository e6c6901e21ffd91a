#!/usr/bin/env bash
# A logon where Explorer is still busy: the program starts from the Startup folder while the
# notification area refuses every icon. A change is pending from the last run (its restart refused,
# as in tarnwick_refused); the program is quit and started again while a window of the taskbar's
# class answers no to every Shell_NotifyIcon (tests/e2e/busy_taskbar/). The start goes on: the boot
# file is put back, no icon is drawn and no box shows, and a "TaskbarCreated" broadcast that is
# still refused says nothing. Once the refusal ends, the new taskbar's broadcast brings the icon and
# its menu. A second busy start, with no broadcast, gets its icon from the program's own tries.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
e2e_begin tarnwick_busy_logon
source "$E2E_SOURCE/tarnwick.sh"

tw_sample_with_marker
tw_start_refuser

# A change whose restart is refused, then the quit: the change stays pending for the next start.
tw_start first
tw_first_start_message
tw_refused_change "$entry" "$key"
tw_quit first
tw_changed_to "$key"
cmp -s "$TW_RESTORE" "$E2E_DIR/original" || fail "the quit left no restore copy of the pending change"

# busy_start NAME: the busy taskbar up, its log of refused requests $BUSY_LOG ("refused 0" per add).
busy_start() {
  mkdir -p "$E2E_C/fixture"
  cp "$E2E_BUILD/tests/e2e/e2e_busy_taskbar.exe" "$E2E_C/fixture/"
  BUSY_LOG=$E2E_C/fixture/$1.log
  wine_start "$1" 'C:\fixture\e2e_busy_taskbar.exe' "C:\\fixture\\$1.log"
  eventually 10 grep -qx start "$BUSY_LOG" || fail "the busy taskbar did not start"
}
refused_adds() { grep -c '^refused 0$' "$BUSY_LOG" || true; }
refused_at_least() { [ "$(refused_adds)" -ge "$1" ]; }
# The program started and its add reached the busy taskbar: Wine's Shell_NotifyIconA found it
# before the real one, and nothing drew the icon.
start_refused() {  # NAME
  tw_start "$1"
  drive find TCallbackWindow -
  eventually 10 refused_at_least 1 || fail "the program's add never reached the busy taskbar"
  tray_empty || fail "an icon is drawn although the taskbar refused it"
}
BUSY_END=(find Shell_TrayWnd E2EBusyTaskbar post WM_CLOSE 0 0 gone Shell_TrayWnd E2EBusyTaskbar)

# The busy logon: the start goes on, puts the boot file back and waits for the taskbar, silently.
busy_start busy
start_refused busy_start
eventually 10 cmp -s "$TW_BOOT" "$E2E_DIR/original" || fail "the start did not put the original bytes back"
[ ! -e "$TW_RESTORE" ] || fail "the start left the restore copy"
drive broadcast TaskbarCreated
eventually 5 refused_at_least 2 || fail "the broadcast did not try the add again"
drive sleep 500 windows
tw_no_box "a refused add at start and a refused broadcast"
[ ! -s "$E2E_DIR/busy_start.rc" ] || fail "the program ended at a refused icon (exit $(cat "$E2E_DIR/busy_start.rc"))"
e2e_shot refused

# The taskbar is ready and broadcasts: the icon and its menu are there, with no change pending.
drive "${BUSY_END[@]}" broadcast TaskbarCreated find TCallbackWindow - icon-there 1
expect_eq "$(wine_exit_code busy)" 0 "the busy taskbar's exit code"
eventually 5 tray_shown || fail "no icon drawn after TaskbarCreated"
tw_menu
expect_eq "$(menu_items)" "$(tw_full_menu "Microsoft Windows XP Professional" "$entry" "Microsoft Windows")" \
  "the menu of the icon that the broadcast brought"
expect_eq "$(tw_checked_items)" "" "checked items after the restore"
e2e_shot back
drive escape windows
tw_no_box "the icon's arrival"
tw_quit busy_start

# A busy logon whose taskbar never broadcasts: the program's next try (within 10 s) adds the icon.
busy_start busy2
start_refused again
drive "${BUSY_END[@]}"
expect_eq "$(wine_exit_code busy2)" 0 "the busy taskbar's exit code"
drive timeout 20000 find TCallbackWindow - icon-there 1
eventually 5 tray_shown || fail "no icon drawn after the program's own try"
drive windows
tw_no_box "the try that added the icon"
tw_quit again

drive find E2ERefuseEnd E2ERefuseEnd post WM_CLOSE 0 0 gone E2ERefuseEnd E2ERefuseEnd
expect_eq "$(wine_exit_code refuser)" 0 "the refusing program's exit code"
expect_restarts 0 "the refused restart"
