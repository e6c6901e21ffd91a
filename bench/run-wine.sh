#!/usr/bin/env bash
# Runs a Windows benchmark program under Wine in a prefix of its own (build/bench-wine, made on
# first use), without a display, and stops that prefix's wineserver afterwards.
#   bench/run-wine.sh build/win64/bench/textview_bench.exe [ARGS...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
exe=$(realpath "$1")
shift
[ -f "$exe" ] || { echo "no $exe: build the win64 configuration (scripts/build)" >&2; exit 1; }
wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
export WINEPREFIX=${BENCH_WINEPREFIX:-$root/build/bench-wine}
export WINEDEBUG=-all WINEARCH=win64 WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset DISPLAY
mkdir -p "$WINEPREFIX"
trap '"$wineserver" -k 2>/dev/null || true; "$wineserver" -w 2>/dev/null || true' EXIT
cd "$(dirname "$exe")"
timeout -k 5 600 "$wine" "$exe" "$@"
