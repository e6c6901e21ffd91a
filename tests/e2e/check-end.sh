#!/usr/bin/env bash
# e2e_end ends a scenario with the scenario's own status, whatever its cleanup meets: a pid that
# bash no longer knows (a later process took its number: wait says 127) or a server command that
# fails (wineserver -k with no server running says 1). Each row: a scenario's last command, the
# cleanup's trouble, the status and log line expected.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
while read -r last trouble want line; do
  out=$(E2E_ROOT=$work bash -c '
    set -euo pipefail
    source "$1/lib.sh"
    E2E_NAME=row E2E_DIR=$2
    trap e2e_end EXIT
    case $4 in
      unknown-pid) E2E_STARTED=(1) ;;  # pid 1 is no child of this shell
      failing-server) export WINEPREFIX=$2 WINESERVER=false ;;
    esac
    $3' end "$here" "$work" "$last" "$trouble" 2>&1)
  status=$?
  if [ "$status" != "$want" ] || ! grep -q "scenario row $line" <<<"$out"; then
    echo "FAIL: a scenario ending in '$last' with $trouble: status $status (expected $want): $out"
    failed=1
  fi
done <<'ROWS'
true unknown-pid 0 passed
true failing-server 0 passed
false unknown-pid 1 FAILED
false failing-server 1 FAILED
ROWS
[ $failed -eq 0 ] && echo "ok: e2e_end keeps the scenario's status"
exit $failed
