#!/usr/bin/env bash
# tarnwick.exe on a system whose ANSI code page is not Japanese (LANG=C.UTF-8 gives 1252): the
# first start's message, the icon's menu with two entries, the confirmation and Cancel, the About
# box's caption and Exit are in English; the entries' names are shown as the boot file holds them.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
e2e_begin tarnwick_english
source "$E2E_SOURCE/tarnwick.sh"

# The code page follows the locale of the Wine processes; the server started by e2e_begin ends first.
"$WINESERVER" -k
"$WINESERVER" -w
export LANG=C.UTF-8 LC_ALL=C.UTF-8
"$WINESERVER" -p

printf '%s\r\n' '[boot loader]' 'timeout=30' 'default=multi(0)disk(0)rdisk(0)partition(1)\WINDOWS' \
  '[operating systems]' \
  'multi(0)disk(0)rdisk(0)partition(1)\WINDOWS="Microsoft Windows XP Professional" /fastdetect' \
  'multi(0)disk(0)rdisk(0)partition(2)\WINNT="Tom & Jerry Server"' >"$TW_BOOT"
cp "$TW_BOOT" "$E2E_DIR/original"

tw_start tarnwick
tw_box_is "$TW_TITLE" 'First start: C:\Boot.Ini has been backed up to C:\Tarnwick\Boot.Ini.master.bak.'
e2e_shot first-start
drive press 1
cmp -s "$TW_MASTER" "$E2E_DIR/original" || fail "the master backup is not the boot file's copy"

tw_menu
expect_eq "$(menu_items)" "$(printf '%s\n' 'Add to Startup' 'Edit Boot.ini' - 'Restart: Microsoft Windows XP Professional' \
  'Restart: Tom && Jerry Server' - 'Download latest version' About Exit)" "the icon's menu"
e2e_shot menu
drive choose "$(menu_index 'Restart: Tom && Jerry Server')"
tw_box_is Restart 'Restart into Tom & Jerry Server?'
e2e_shot confirmation
drive press 2
cmp -s "$TW_BOOT" "$E2E_DIR/original" || fail "Cancel changed the boot file"
tw_forms_hidden

# The About box under its English caption; Enter closes it.
tw_menu
drive timeout 10000 choose "$(menu_index About)" find TAboutBox About visible 1 child Button
press_key Return
drive find TAboutBox About visible 0

tw_quit tarnwick Exit
