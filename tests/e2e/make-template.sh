#!/usr/bin/env bash
# Makes the template Wine prefix that every scenario of this run copies.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
# scripts/test names its run: the unit and e2e labels then share the one template it made.
if [ -n "${TARNWICK_TEST_RUN:-}" ] && [ "$(cat "$E2E_TEMPLATE/.ready" 2>/dev/null)" = "$TARNWICK_TEST_RUN" ]; then
  e2e_log "template of this run ready: $E2E_TEMPLATE"
  exit 0
fi
e2e_make_template
# Caption buttons draw with Wine's own Marlett, from Debian's fonts-wine: Wine does not look where
# the package puts it, but does in the prefix's Fonts folder. Marlett alone: the package's Symbol
# turns the text view's line-break marker into an empty box here, and its other faces are not
# needed.
cp /usr/share/wine/fonts/marlett.ttf "$E2E_TEMPLATE/drive_c/windows/Fonts/" || fail "no Marlett (fonts-wine: scripts/setup)"
echo "${TARNWICK_TEST_RUN:-}" >"$E2E_TEMPLATE/.ready"
e2e_log "template ready: $E2E_TEMPLATE"
