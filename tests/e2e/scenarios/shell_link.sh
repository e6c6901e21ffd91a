#!/usr/bin/env bash
# Our declarations of the shell link interfaces against the real object: a link saved through them
# in the Startup folder reads back with the same fields.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
e2e_begin shell_link

cp "$E2E_BUILD/tests/e2e/e2e_link_probe.exe" "$E2E_C/e2e/"
status=0
wine_run 60 'C:\e2e\e2e_link_probe.exe' >"$E2E_DIR/probe.out" || status=$?
iconv -f CP932 -t UTF-8 "$E2E_DIR/probe.out"
grep -q '^ok   GetPath' "$E2E_DIR/probe.out" || fail "the link did not read back"
[ $status -eq 0 ] || fail "$status link checks failed"
startup=$(find "$E2E_C/users" -ipath '*startup/tarnwick.lnk' | head -1)
[ -n "$startup" ] || fail "no tarnwick.lnk in the Startup folder"

# The reading mode that program scenarios use on the link the program saves.
rel=${startup#"$E2E_C"/}
wine_run 60 'C:\e2e\e2e_link_probe.exe' --read "C:\\${rel//\//\\}" | tr -d '\r' >"$E2E_DIR/read.out" ||
  fail "the link did not read: $(cat "$E2E_DIR/read.out")"
grep -qx 'description Tarnwick 2000' "$E2E_DIR/read.out" || fail "read: $(cat "$E2E_DIR/read.out")"
grep -qx 'directory C:\\Tarnwick\\' "$E2E_DIR/read.out" || fail "read: $(cat "$E2E_DIR/read.out")"
