#!/usr/bin/env bash
# The PE header of every Windows program and DLL of a build (or of the files given) carries the
# OS and subsystem versions its oldest Windows takes: 4.0 for x86 (Windows 2000 refuses a
# subsystem version above 5.0), 5.2 for x64 (XP x64 and Server 2003 x64).
#   tests/check-pe-versions.sh DIR|FILE...
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/windows-programs.sh"

declare -A want=([x86]=4.0 [x64]=5.2)
programs=()
windows_programs programs "$@" || exit 1
status=0
for program in "${programs[@]}"; do
  pe_header "$program" || { status=1; continue; }
  field() { awk -v name="$1" '$1 == name { print $2; exit }' <<<"$dump"; }
  for kind in OSystem Subsystem; do
    major=$(field "Major${kind}Version")
    minor=$(field "Minor${kind}Version")
    if [ -z "$major" ] || [ -z "$minor" ]; then
      echo "FAIL: $program: objdump shows no Major/Minor${kind}Version"
      status=1
    elif [ "$major.$minor" != "${want[$arch]}" ]; then
      echo "FAIL: $program ($arch): ${kind} version $major.$minor, expected ${want[$arch]}"
      status=1
    fi
  done
done
[ $status -eq 0 ] && echo "ok: ${#programs[@]} programs carry OS and subsystem versions x86 ${want[x86]}, x64 ${want[x64]}"
exit $status
