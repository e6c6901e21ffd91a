# End-to-end harness under Wine, sourced by the scenarios and scripts/run.
#   e2e_begin NAME      a fresh prefix copied from the template, a private X display, a warm wineserver
#   drive ARGS...       run the driver (tests/e2e/driver) in the prefix; its lines in $DRIVEN
#   e2e_shot NAME       screenshot under build/e2e/shots/
#   e2e_end             stop the prefix's programs and the display (also on exit)
# Everything lives under build/e2e; the prefix's C:\Boot.Ini is a fixture the scenario writes.
# shellcheck shell=bash

E2E_SOURCE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
E2E_REPO=$(cd "$E2E_SOURCE/../.." && pwd)
E2E_ROOT=${E2E_ROOT:-$E2E_REPO/build/e2e}
E2E_TEMPLATE=$E2E_ROOT/template
# The program under test: E2E_ARCH x64 (unless told) or x86. Each takes everything it runs (the
# program, the driver and its hook DLL, probes, fixtures) from its own build, TARNWICK_WIN_DIR or
# build/win64 or build/win32: a hook DLL only reaches a program of its own bitness. Both share the
# template; the x86 program's scenarios and shots land under build/e2e/x86.
E2E_ARCH=${E2E_ARCH:-x64}
case $E2E_ARCH in
  x64) E2E_BUILD=${TARNWICK_WIN_DIR:-$E2E_REPO/build/win64} E2E_RUNS=$E2E_ROOT ;;
  x86) E2E_BUILD=${TARNWICK_WIN_DIR:-$E2E_REPO/build/win32} E2E_RUNS=$E2E_ROOT/x86 ;;
  *) echo "FAIL: E2E_ARCH is x64 or x86, not $E2E_ARCH" >&2 && exit 1 ;;
esac
E2E_WIN64=$E2E_BUILD  # the name of scenarios written when only the x64 program ran
WINE=${WINE:-$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)}
WINESERVER=${WINESERVER:-$(command -v wineserver || echo /usr/lib/wine/wineserver)}

export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export WINEARCH=win64

e2e_log() { echo "[$(date +%T)] $*" >&2; }

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# --- the X display ---------------------------------------------------------------------------
E2E_XVFB_PID=
e2e_start_display() {  # private Xvfb unless E2E_USE_DISPLAY is set (scripts/run on a desktop)
  if [ -n "${E2E_USE_DISPLAY:-}" ]; then
    export DISPLAY=$E2E_USE_DISPLAY
    return
  fi
  local file
  file=$(mktemp "$E2E_ROOT/display.XXXXXX")
  Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp -nolisten unix -listen local >/dev/null 2>&1 3>"$file" &
  E2E_XVFB_PID=$!
  local n=0
  until [ -s "$file" ]; do
    sleep 0.05
    n=$((n + 1))
    [ $n -lt 200 ] || fail "Xvfb did not start"
  done
  export DISPLAY=:$(tr -d '[:space:]' <"$file")
  rm -f "$file"
}

e2e_stop_display() {
  if [ -n "$E2E_XVFB_PID" ]; then
    kill "$E2E_XVFB_PID" 2>/dev/null
    wait "$E2E_XVFB_PID" 2>/dev/null
    E2E_XVFB_PID=
  fi
}

# --- the template prefix (made once per run) -------------------------------------------------
e2e_make_template() {
  mkdir -p "$E2E_ROOT"
  local work=$E2E_ROOT/template.new
  rm -rf "$work" "$E2E_TEMPLATE"
  e2e_start_display
  export WINEPREFIX=$work
  # A failure on the way leaves neither the display nor the prefix's server running.
  trap 'e2e_template_failed' EXIT
  e2e_log "making the template prefix"
  timeout -k 5 120 "$WINE" wineboot -i >/dev/null 2>&1 || fail "wineboot failed (32-bit programs run $(e2e_wine32_route))"
  # Japanese faces drawn with the installed font, one fixed virtual desktop, no browser, no
  # crash dialog that would wait for a click.
  {
    printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'
    for face in "MS UI Gothic" "MS Gothic" "MS PGothic" "MS Mincho" "MS PMincho"; do
      printf '"%s"="IPAGothic"\r\n' "$face"
    done
    printf '\r\n[HKEY_CURRENT_USER\\Software\\Wine\\Explorer]\r\n"Desktop"="Default"\r\n'
    printf '\r\n[HKEY_CURRENT_USER\\Software\\Wine\\Explorer\\Desktops]\r\n"Default"="800x600"\r\n'
    printf '\r\n[HKEY_CURRENT_USER\\Software\\Wine\\WineBrowser]\r\n"Browsers"="%s"\r\n' "$E2E_SOURCE/browser-log.sh"
    printf '\r\n[HKEY_CURRENT_USER\\Software\\Wine\\WineDbg]\r\n"ShowCrashDialog"=dword:00000000\r\n'
  } >"$work/drive_c/e2e-setup.reg"
  timeout -k 5 60 "$WINE" regedit /S 'C:\e2e-setup.reg' >/dev/null 2>&1 || fail "regedit failed"
  rm -f "$work/drive_c/e2e-setup.reg"
  "$WINESERVER" -w
  grep -q '"Default"="800x600"' "$work/user.reg" || fail "the template's settings did not reach the registry"
  unset WINEPREFIX
  e2e_stop_display
  trap - EXIT
  mv "$work" "$E2E_TEMPLATE"
  touch "$E2E_TEMPLATE/.ready"
}

e2e_template_failed() {
  local status=$?
  set +e
  "$WINESERVER" -k 2>/dev/null
  e2e_stop_display
  exit $status
}

# --- the program's bitness --------------------------------------------------------------------
source "$E2E_REPO/tests/windows-programs.sh"

e2e_expect_arch() {  # FILE: a program of the bitness under test
  local arch
  arch=$(pe_arch "$1") || fail "$1: $arch"
  [ "$arch" = "$E2E_ARCH" ] || fail "$1 is an $arch program, not $E2E_ARCH (TARNWICK_WIN_DIR=$E2E_BUILD)"
}

# Wine 8's 64-bit loader starts a 32-bit program through the 32-bit loader beside its own real
# path; without it the program runs where no window can be made and exits 0 having shown nothing.
# A prefix made without 32-bit Wine never runs one either (its syswow64 stays empty).
e2e_expect_wine32() {
  local real
  real=$(realpath "$WINE" 2>/dev/null) || fail "no Wine loader at $WINE"
  if [ "${real##*/}" = wine64 ] && [ ! -x "${real%/*}/wine" ]; then
    fail "no 32-bit Wine beside $real: the x86 program cannot run (scripts/setup installs wine32:i386)"
  fi
  [ -f "$E2E_TEMPLATE/drive_c/windows/syswow64/kernel32.dll" ] ||
    fail "the template prefix $E2E_TEMPLATE was made without 32-bit Wine: make it again (tests/e2e/make-template.sh)"
}

# How this machine runs 32-bit programs: binfmt_misc's handlers come before the kernel's own, so
# a registered qemu-i386 runs them even where the kernel could.
e2e_wine32_route() {
  if grep -qx enabled /proc/sys/fs/binfmt_misc/qemu-i386 2>/dev/null; then
    echo "through qemu-i386 ($(sed -n 's/^interpreter //p' /proc/sys/fs/binfmt_misc/qemu-i386), binfmt_misc)"
  else
    echo "by the kernel"
  fi
}

# --- one scenario ----------------------------------------------------------------------------
E2E_NAME=
E2E_STARTED=()
E2E_DIR=
E2E_C=
e2e_begin() {  # NAME
  E2E_NAME=$1
  E2E_DIR=$E2E_RUNS/scenarios/$E2E_NAME
  [ -f "$E2E_TEMPLATE/.ready" ] || e2e_make_template
  [ "$E2E_ARCH" = x64 ] || e2e_expect_wine32
  rm -rf "$E2E_DIR"
  mkdir -p "$E2E_DIR" "$E2E_RUNS/shots"
  trap e2e_end EXIT
  # Hard links keep the copy instant; the files Wine rewrites in place (registry, profile files)
  # are real copies.
  cp -al "$E2E_TEMPLATE" "$E2E_DIR/prefix"
  local f
  for f in "$E2E_TEMPLATE"/*.reg "$E2E_TEMPLATE"/drive_c/windows/*.ini; do
    [ -f "$f" ] && cp --remove-destination "$f" "$E2E_DIR/prefix/${f#"$E2E_TEMPLATE"/}"
  done
  export WINEPREFIX=$E2E_DIR/prefix
  E2E_C=$WINEPREFIX/drive_c
  mkdir -p "$E2E_C/e2e"
  e2e_expect_arch "$E2E_BUILD/tests/e2e/e2e_driver.exe"
  cp "$E2E_BUILD/tests/e2e/e2e_driver.exe" "$E2E_BUILD/tests/e2e/e2e_menuhook.dll" "$E2E_C/e2e/" ||
    fail "$E2E_BUILD lacks the driver (scripts/build)"
  e2e_start_display
  "$WINESERVER" -p
  e2e_log "scenario $E2E_NAME (prefix $WINEPREFIX, display $DISPLAY)"
}

# A cleanup step that fails (a server already gone, a pid that bash no longer knows) must not
# replace the scenario's status: wait gives 127 for a pid that a later process has taken since,
# as happens on a busy machine when pid numbers wrap during a long scenario.
e2e_end() {
  local status=$?
  set +e
  if [ -n "${WINEPREFIX:-}" ]; then
    "$WINESERVER" -k 2>/dev/null
    "$WINESERVER" -w 2>/dev/null
  fi
  e2e_stop_display
  # Background Wine programs of ours, released by the server's end.
  local pid
  for pid in "${E2E_STARTED[@]}"; do wait "$pid" 2>/dev/null; done
  if [ $status -eq 0 ]; then e2e_log "scenario $E2E_NAME passed"; else e2e_log "scenario $E2E_NAME FAILED (log: $E2E_DIR)"; fi
  trap - EXIT
  exit $status
}

# wine_run SECONDS PROGRAM ARGS...: a Windows program under a time limit, output kept in the log.
wine_run() {
  local limit=$1
  shift
  timeout -k 5 "$limit" "$WINE" "$@" 2>>"$E2E_DIR/wine.log"
}

# wine_start NAME PROGRAM ARGS...: start a program in the background; wine_exit_code NAME waits for
# it and gives its exit code (the Wine loader returns the program's code).
wine_start() {
  local name=$1
  shift
  (
    timeout -k 5 300 "$WINE" "$@" >>"$E2E_DIR/$name.out" 2>>"$E2E_DIR/wine.log"
    echo $? >"$E2E_DIR/$name.rc"
  ) &
  E2E_STARTED+=($!)
}

wine_exit_code() {  # NAME [SECONDS]
  local name=$1 limit=${2:-15} n=0
  until [ -s "$E2E_DIR/$name.rc" ]; do
    sleep 0.1
    n=$((n + 1))
    [ $n -lt $((limit * 10)) ] || fail "$name did not end within $limit s"
  done
  cat "$E2E_DIR/$name.rc"
}

# drive ARGS...: the driver's lines land in $DRIVEN (and the scenario's driver.log); an error of
# the driver fails the scenario.
# try_drive does the same and gives the driver's status instead.
DRIVEN=
try_drive() {
  local attempt status
  for attempt in 1 2; do
    echo "> $(date +%T.%N | cut -c1-12) drive $*" >>"$E2E_DIR/driver.log"
    status=0
    DRIVEN=$(timeout -k 5 120 "$WINE" "${E2E_DRIVER_EXE:-C:\e2e\e2e_driver.exe}" "$@" 2>>"$E2E_DIR/wine.log") || status=$?
    printf '%s\n' "$DRIVEN" >>"$E2E_DIR/driver.log"
    # The driver's first line says it ran: it prints it, flushed, before any command. Without
    # it, and with a status that is not the time limit's (124, 137), Wine did not start the
    # program: once more, said aloud. Wine's loader has been seen to give 1 so, at once and
    # with nothing in its log, where the driver's own failures always follow its first line.
    if [[ $DRIVEN == "driver "* ]]; then
      DRIVEN=$(sed 1d <<<"$DRIVEN")
      return $status
    fi
    case $status in 0 | 124 | 137) break ;; esac
    [ $attempt = 1 ] || break
    echo "RETRY: $E2E_NAME: Wine did not start the driver (status $status); starting it once more: drive $*" >&2
    echo "  (Wine did not start the driver: status $status; once more)" >>"$E2E_DIR/driver.log"
  done
  [ $status -ne 0 ] || status=1
  DRIVEN="error no line from the driver (status $status)"
  return $status
}

drive() {
  local status=0
  try_drive "$@" || status=$?
  [ $status -eq 0 ] || fail "driver ($*): $(grep -E '^(error|visible)' <<<"$DRIVEN" | tr '\n' ' ' || echo "exit $status")"
}

e2e_shot() {  # NAME
  local file=$E2E_RUNS/shots/$E2E_NAME-$1.png
  rm -f "$file"
  if /usr/bin/import -display "$DISPLAY" -window root "$file" 2>/dev/null && [ -s "$file" ]; then
    e2e_log "screenshot $file"
  else
    e2e_log "no screenshot $file"
  fi
}

# --- restarts ----------------------------------------------------------------------------------
# Wine ends the prefix's programs on a restart and then runs its Startup folder, as a logon would.
# restart_marker_install puts a marker program there that adds a line to C:\e2e\restarts.log each
# time it runs: expect_restarts N WHAT then proves that exactly N restarts happened so far.
# The prefix's Startup folder for the user Wine runs as ($USER, else the name of the uid): a plain
# user's profile is made on its first start without one, so it is made here.
startup_folder() {
  local user=${USER:-}
  if [ -z "$user" ]; then user=$(id -un "${E2E_AS_USER:-$(id -u)}") || fail "no user name for uid ${E2E_AS_USER:-$(id -u)}"; fi
  local folder="$E2E_C/users/$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/StartUp"
  if [ ! -d "$folder" ]; then
    mkdir -p "$folder"
    [ -z "$E2E_AS_USER" ] || as_user_owns "$E2E_C/users/$user"
  fi
  echo "$folder"
}

restart_marker_install() {
  local folder
  folder=$(startup_folder)
  cp "$E2E_BUILD/tests/e2e/e2e_restart_marker.exe" "$folder/" || fail "$E2E_BUILD lacks the restart marker"
  [ -z "$E2E_AS_USER" ] || as_user_owns "$folder/e2e_restart_marker.exe" "$E2E_C/e2e"
}

restarts() { if [ -f "$E2E_C/e2e/restarts.log" ]; then grep -c '^restart$' "$E2E_C/e2e/restarts.log"; else echo 0; fi; }

# A restart that should not have happened is looked for until the Startup folder would have run.
E2E_RESTART_SETTLE=${E2E_RESTART_SETTLE:-3}
restarts_reached() { [ "$(restarts)" -ge "$1" ]; }
expect_restarts() {  # N WHAT
  [ -f "$(startup_folder)/e2e_restart_marker.exe" ] || fail "$2: no restart marker in the Startup folder (restart_marker_install)"
  if [ "$(restarts)" -ge "$1" ]; then
    sleep "$E2E_RESTART_SETTLE"
  else
    eventually 30 restarts_reached "$1" || fail "$2: the restart did not happen ($(restarts) of $1 restarts)"
  fi
  expect_eq "$(restarts)" "$1" "$2: restarts so far"
}

# --- the program ----------------------------------------------------------------------------
# A typical boot file: a quoted name with switches, a plain quoted name, the legacy C:\ entry.
sample_boot_ini() {
  printf '%s\r\n' '[boot loader]' 'timeout=30' 'default=multi(0)disk(0)rdisk(0)partition(1)\WINDOWS' \
    '[operating systems]' \
    'multi(0)disk(0)rdisk(0)partition(1)\WINDOWS="Microsoft Windows XP Professional" /noexecute=optin /fastdetect' \
    'multi(0)disk(0)rdisk(0)partition(2)\WINNT="Windows 2000 Professional"' \
    'C:\="Microsoft Windows"'
}

# install_program: tarnwick.exe into C:\Tarnwick (its backups go beside it).
TARNWICK='C:\Tarnwick\tarnwick.exe'
install_program() {
  mkdir -p "$E2E_C/Tarnwick"
  cp "$E2E_BUILD/src/tarnwick.exe" "$E2E_C/Tarnwick/" || fail "$E2E_BUILD lacks tarnwick.exe (scripts/build)"
}

# The callback message of our notification icons (WM_USER + 200, WM_TRAYICON in src/tray/TrayIcon.h;
# the fixture program uses the same).
E2E_ICON_MESSAGE=1224

# Colours at the right end of the virtual desktop's taskbar, where the notification icons sit:
# one when no icon is there.
tray_colors() {
  /usr/bin/import -display "$DISPLAY" -window root png:- 2>/dev/null |
    /usr/bin/convert png:- -crop 40x20+760+580 +repage -format %k info:
}
tray_empty() { [ "$(tray_colors)" = 1 ]; }
tray_shown() { ! tray_empty; }

# --- texts: the driver prints bytes as hex; expectations are UTF-8 turned into Shift-JIS -----
sjis_hex() { printf '%s' "$1" | iconv -f UTF-8 -t CP932 | od -An -v -tx1 | tr -d ' \n'; }
hex_text() {  # HEX -> UTF-8 for messages ("-" is empty)
  [ "$1" = - ] && return
  printf '%b' "$(sed 's/../\\x&/g' <<<"$1")" | iconv -f CP932 -t UTF-8
}

# Captions of the menu read by the last "drive ... menu", one per line ("-" for a separator).
menu_items() {
  awk '$1 == "item" { if ($3 == "separator") print "-"; else print $NF }' <<<"$DRIVEN" |
    while read -r hex; do if [ "$hex" = - ]; then echo -; else hex_text "$hex"; echo; fi; done
}

# Index of the item with this caption in the last menu read.
menu_index() {  # CAPTION
  local want
  want=$(sjis_hex "$1")
  awk -v want="$want" '$1 == "item" && $NF == want { print $2; exit }' <<<"$DRIVEN"
}

# Field after KEY on the first line starting with TAG: driven_field box caption
driven_field() {
  awk -v tag="$1" -v key="$2" '$1 == tag { for (i = 2; i < NF; i++) if ($i == key) { print $(i + 1); exit } }' <<<"$DRIVEN"
}

# eventually SECONDS COMMAND...: retry until the command succeeds (the program acts after the
# driver's last step returned).
eventually() {
  local limit=$1 n=0
  shift
  until "$@" 2>/dev/null; do
    sleep 0.1
    n=$((n + 1))
    [ $n -lt $((limit * 10)) ] || return 1
  done
}

expect_eq() {  # ACTUAL EXPECTED WHAT
  [ "$1" = "$2" ] || fail "$3: got [$1], expected [$2]"
}

# Sections, keys and values of a profile file as "[section]" and "key=value" lines: what must agree
# after Wine's profile functions rewrote the layout.
profile_content() {  # FILE
  tr -d '\r' <"$1" | awk '
    /^[ \t]*;/ { next }
    /^[ \t]*\[/ { s = $0; sub(/^[ \t]*\[/, "", s); sub(/\].*$/, "", s); print "[" tolower(s) "]"; next }
    index($0, "=") { k = substr($0, 1, index($0, "=") - 1); v = substr($0, index($0, "=") + 1)
                     gsub(/^[ \t]+|[ \t]+$/, "", k); gsub(/^[ \t]+|[ \t]+$/, "", v); print tolower(k) "=" v }'
}

# --- an unprivileged user ---------------------------------------------------------------------
# e2e_as_user UID (after e2e_begin): from here on every Wine program of the scenario runs as that
# user in a full copy of the template that it owns (hard links would share the template's owner).
# Root may write any file, so Wine lets root replace a read-only one; a plain user meets the
# refusals a Windows user meets. Files the scenario puts in the prefix later: as_user_owns PATH...
E2E_AS_USER=
e2e_as_user() {
  E2E_AS_USER=$1
  "$WINESERVER" -k 2>/dev/null
  "$WINESERVER" -w 2>/dev/null
  rm -rf "$WINEPREFIX"
  cp -a "$E2E_TEMPLATE" "$WINEPREFIX"
  # The name of the server's folder under /tmp: the template's belongs to root.
  rm -f "$WINEPREFIX/wineserver"
  mkdir -p "$E2E_C/e2e" "$E2E_DIR/home"
  cp "$E2E_BUILD/tests/e2e/e2e_driver.exe" "$E2E_BUILD/tests/e2e/e2e_menuhook.dll" "$E2E_C/e2e/"
  chown -R "$E2E_AS_USER:$E2E_AS_USER" "$WINEPREFIX" "$E2E_DIR/home"
  local tool
  for tool in wine wineserver; do
    local real=$WINE
    [ $tool = wine ] || real=$WINESERVER
    printf '#!/bin/sh\nexec setpriv --reuid=%s --regid=%s --clear-groups env HOME=%s %s "$@"\n' \
      "$E2E_AS_USER" "$E2E_AS_USER" "$E2E_DIR/home" "$real" >"$E2E_DIR/as-user-$tool"
    chmod +x "$E2E_DIR/as-user-$tool"
  done
  WINE=$E2E_DIR/as-user-wine
  WINESERVER=$E2E_DIR/as-user-wineserver
  "$WINESERVER" -p
  trap e2e_as_user_end EXIT
  e2e_log "Wine runs as uid $E2E_AS_USER (prefix $WINEPREFIX)"
}

# The user's server leaves its folder under /tmp behind: removed once the server is gone, then
# e2e_end (with nothing left to stop: asking the server again would make the folder anew).
e2e_as_user_end() {
  local status=$? dir
  set +e
  "$WINESERVER" -k 2>/dev/null
  "$WINESERVER" -w 2>/dev/null
  dir=$(cat "$WINEPREFIX/wineserver" 2>/dev/null)
  [[ $dir == wine-* ]] && rm -rf "${TMPDIR:-/tmp}/$dir"
  WINESERVER=true
  (exit $status)
  e2e_end
}

as_user_owns() { chown -R "$E2E_AS_USER:$E2E_AS_USER" "$@"; }

# A case probe of the build (e2e_KIND_probe.exe) run in C:\e2e, with its working folder
# C:\e2e\FOLDER, by the plain user: fails unless it ran cases and Wine gave every case the
# table's answer.
run_case_probe() {  # KIND FOLDER
  local kind=$1 folder=$2 status=0
  mkdir -p "$E2E_C/e2e/$folder"
  cp "$E2E_BUILD/tests/e2e/e2e_${kind}_probe.exe" "$E2E_C/e2e/"
  as_user_owns "$E2E_C/e2e"
  wine_run 60 "C:\\e2e\\e2e_${kind}_probe.exe" >"$E2E_DIR/probe.out" || status=$?
  cat "$E2E_DIR/probe.out"
  grep -q '^ok ' "$E2E_DIR/probe.out" || fail "the probe ran no case"
  [ $status -eq 0 ] || fail "$status $kind cases differ from Wine"
}

# The user can write to FILE (a unix view: what the kernel lets that user do).
as_user_can_write() { setpriv --reuid="$E2E_AS_USER" --regid="$E2E_AS_USER" --clear-groups test -w "$1"; }

# DOS attributes of a file of drive C: as Wine reports them ("A S H R" letters, sorted, no blanks).
dos_attributes() {  # WINDOWS-PATH
  wine_run 30 cmd /c "attrib $1" | tr -d '\r' | awk '{ sub(/[A-Za-z]:\\.*$/, ""); gsub(/[^A-Z]/, ""); print }' |
    fold -w1 | sort | tr -d '\n'
}

# press_key KEYSYM: a real key press (xdotool) in the virtual desktop; the active window gets it.
press_key() {
  local desk
  desk=$(xdotool search --name 'Wine desktop' 2>/dev/null | head -1) || true
  [ -z "$desk" ] || xdotool windowfocus --sync "$desk" 2>/dev/null || true
  xdotool key "$1"
}
