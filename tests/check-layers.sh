#!/usr/bin/env bash
# The layers without windows reach only the headers they use: the preprocessor lists every header
# that a source or a header of boot/ or shellint/ sees, directly or through the class library, and
# none may declare windows, menus, painting or the notification area, nor the class library's forms,
# controls, menus or graphics. shellint/ may show message boxes (classlib/Dialogs.h); boot/ shows
# nothing. So a window call there cannot compile.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cxx=${CXX:-g++}
status=0
check() {  # layer, pattern of forbidden headers
  local layer=$1 forbidden=$2 file
  local files=("$root"/src/"$layer"/*.cpp "$root"/src/"$layer"/*.h)
  for file in "${files[@]}"; do
    local headers seen
    # A header is read as C++ on its own, so one that no source includes yet is checked too.
    headers=$("$cxx" -std=c++20 -x c++ -I "$root/src" -DTARNWICK_DOWNLOAD_URL='""' -MM "$file")
    seen=$(tr ' \\' '\n\n' <<<"$headers" | grep -E "$forbidden" | sort -u || true)
    if [ -n "$seen" ]; then
      echo "src/$layer/$(basename "$file") sees: $(tr '\n' ' ' <<<"$seen")"
      status=1
    fi
  done
}
seam_windows='platform/(Platform|User|Gdi|Menu|Notify|Icon|Picture)\.h$'
library_windows='classlib/(Forms|Controls|CustomControl|StdCtrls|ExtCtrls|Menus|Graphics|Icons)\.h$'
check boot "$seam_windows|$library_windows|classlib/Dialogs\.h$"
# The shell's open command takes the SW_ show flags of User.h along (platform/Shell.h).
check shellint "platform/(Platform|Gdi|Menu|Notify|Icon|Picture)\.h$|$library_windows"
[ $status -eq 0 ] && echo "ok: boot/ and shellint/ see no window header; shellint/ shows message boxes only"
exit $status
