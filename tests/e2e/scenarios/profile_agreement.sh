#!/usr/bin/env bash
# The profile cases that the unit tests run through their seam, run against Wine's own profile
# functions: both must give the table's answers. Run by a plain user, who meets the refusals of a
# read-only file that a Windows user meets (root may write any file).
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
e2e_begin profile_agreement
e2e_as_user 65534

run_case_probe profile profile
