#!/usr/bin/env bash
# The file cases that the unit tests run against the fake (copy, create, move and delete over a
# read-only, hidden or system file), run against Wine's own file functions by a plain user: both
# must give the table's answers; where Wine is laxer than Windows the table says so.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
e2e_begin file_agreement
e2e_as_user 65534

mkdir -p "$E2E_C/e2e/files"
cp "$E2E_WIN64/tests/e2e/e2e_file_probe.exe" "$E2E_C/e2e/"
as_user_owns "$E2E_C/e2e"
status=0
wine_run 60 'C:\e2e\e2e_file_probe.exe' >"$E2E_DIR/probe.out" || status=$?
cat "$E2E_DIR/probe.out"
grep -q '^ok ' "$E2E_DIR/probe.out" || fail "the probe ran no case"
[ $status -eq 0 ] || fail "$status file cases differ from Wine"
