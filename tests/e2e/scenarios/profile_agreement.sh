#!/usr/bin/env bash
# The profile cases that the unit tests run against the fake, run against Wine's own profile
# functions: both must give the table's answers. Run by a plain user, who meets the refusals of a
# read-only file that a Windows user meets (root may write any file).
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
e2e_begin profile_agreement
e2e_as_user 65534

mkdir -p "$E2E_C/e2e/profile"
cp "$E2E_WIN64/tests/e2e/e2e_profile_probe.exe" "$E2E_C/e2e/"
as_user_owns "$E2E_C/e2e"
status=0
wine_run 60 'C:\e2e\e2e_profile_probe.exe' >"$E2E_DIR/probe.out" || status=$?
cat "$E2E_DIR/probe.out"
grep -q '^ok ' "$E2E_DIR/probe.out" || fail "the probe ran no case"
[ $status -eq 0 ] || fail "$status profile cases differ from Wine"
