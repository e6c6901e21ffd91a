#!/usr/bin/env bash
# Runs a Windows benchmark program under Wine in a prefix of its own (build/bench-wine, made on
# first use), without a display unless --display asks for a private one, and stops that prefix's
# wineserver (and the display) afterwards.
#   bench/run-wine.sh build/win64/bench/textview_bench.exe [ARGS...]   (or build/win32/...)
#   bench/run-wine.sh --display build/win64/bench/view_bench.exe [ARGS...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
display=
if [ "${1:-}" = --display ]; then
  display=1
  shift
fi
exe=$(realpath "$1")
shift
[ -f "$exe" ] || { echo "no $exe: build the win64 or win32 configuration (scripts/build)" >&2; exit 1; }
wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
export WINEPREFIX=${BENCH_WINEPREFIX:-$root/build/bench-wine}
export WINEDEBUG=-all WINEARCH=win64 WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset DISPLAY
# An x86 program needs 32-bit Wine and a prefix made with it (one made without has an empty
# syswow64 and runs it in Wine's experimental mode, or not at all).
if objdump -f "$exe" 2>/dev/null | grep -q 'file format pei-i386'; then
  real=$(realpath "$wine")
  [ "${real##*/}" != wine64 ] || [ -x "${real%/*}/wine" ] ||
    { echo "no 32-bit Wine beside $real for the x86 program (scripts/setup)" >&2; exit 1; }
  if [ -d "$WINEPREFIX/drive_c" ] && [ ! -f "$WINEPREFIX/drive_c/windows/syswow64/kernel32.dll" ]; then
    echo "run-wine: $WINEPREFIX was made without 32-bit Wine: making it again" >&2
    rm -rf "$WINEPREFIX"
  fi
fi
mkdir -p "$WINEPREFIX"
xvfb=
trap '"$wineserver" -k 2>/dev/null || true; "$wineserver" -w 2>/dev/null || true; [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true' EXIT
if [ -n "$display" ]; then
  number=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -nolisten unix -listen local >/dev/null 2>&1 3>"$number" &
  xvfb=$!
  for _ in $(seq 100); do [ -s "$number" ] && break; sleep 0.05; done
  [ -s "$number" ] || { echo "run-wine: Xvfb did not start" >&2; exit 1; }
  export DISPLAY=:$(tr -d '[:space:]' <"$number")
  rm -f "$number"
fi
cd "$(dirname "$exe")"
timeout -k 5 600 "$wine" "$exe" "$@"
