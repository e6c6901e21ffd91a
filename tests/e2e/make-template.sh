#!/usr/bin/env bash
# Makes the template Wine prefix that every scenario of this run copies.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_make_template
e2e_log "template ready: $E2E_TEMPLATE"
