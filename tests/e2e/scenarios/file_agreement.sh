#!/usr/bin/env bash
# The file cases that the unit tests run through their seam (copy, create, move and delete over a
# read-only, hidden or system file), run against Wine's own file functions by a plain user: both
# must give the table's answers; where Wine is laxer than Windows the table says so.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
e2e_begin file_agreement
e2e_as_user 65534

run_case_probe file files
