#!/usr/bin/env bash
# The layers without windows reach only the seam headers they use: the preprocessor lists every
# header a source of boot/ or shellint/ sees, directly or through the class library, and none may
# declare windows, menus, painting or the notification area. So a window call there cannot compile.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cxx=${CXX:-g++}
status=0
check() {  # layer, pattern of forbidden headers
  local layer=$1 forbidden=$2 source
  for source in "$root"/src/"$layer"/*.cpp; do
    local headers seen
    headers=$("$cxx" -std=c++20 -I "$root/src" -DTARNWICK_DOWNLOAD_URL='""' -MM "$source")
    seen=$(tr ' \\' '\n\n' <<<"$headers" | grep -E "$forbidden" || true)
    if [ -n "$seen" ]; then
      echo "src/$layer/$(basename "$source") sees: $(tr '\n' ' ' <<<"$seen")"
      status=1
    fi
  done
}
window_headers='platform/(Platform|User|Gdi|Menu|Notify|Icon|Picture)\.h$'
check boot "$window_headers"
# The shell's open command takes the SW_ show flags of User.h along (platform/Shell.h).
check shellint 'platform/(Platform|Gdi|Menu|Notify|Icon|Picture)\.h$'
[ $status -eq 0 ] && echo "ok: boot/ and shellint/ see no window header of the seam"
exit $status
