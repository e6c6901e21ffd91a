#!/usr/bin/env bash
# The i686 build's calling-convention checks reject what they must. Each method of the seam's COM
# interfaces, and each window procedure of the class library, is compiled once with its stdcall
# (or its noexcept) taken away; every such copy has to fail with the check's own message, so a
# method that has lost its check fails here even while the real build still passes.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cxx=${TARNWICK_I686_CXX:-i686-w64-mingw32-g++-win32}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0

compile() {  # include dir first, then the sources; the source file; output file
  "$cxx" -std=c++20 -fsyntax-only -Wall -Wextra -I"$1" -I"$root/src" "$2" >"$3" 2>&1
}

# The untouched sources compile: a failure below is then the mutation's.
printf '#include "platform/Com.h"\n' >"$tmp/com.cpp"
mkdir -p "$tmp/clean"
if ! compile "$tmp/clean" "$tmp/com.cpp" "$tmp/out" || ! compile "$tmp/clean" "$root/src/classlib/Controls.cpp" "$tmp/out" ||
  ! compile "$tmp/clean" "$root/src/classlib/Application.cpp" "$tmp/out"; then
  echo "the unchanged sources do not compile for i686:"
  head -20 "$tmp/out"
  exit 1
fi

# A method declared without the macro has no check to lose: none may be.
if grep -n 'virtual' "$root"/src/platform/*.h | grep -v 'PLAT_WINAPI'; then
  echo "the methods above are declared without PLAT_WINAPI"
  status=1
fi

# must_refuse DIR SOURCE MESSAGE WHAT: SOURCE, compiled against the copied headers in DIR, fails,
# and by the check whose MESSAGE it names.
must_refuse() {
  if compile "$1" "$2" "$tmp/out"; then
    echo "$4 still compiles"
    status=1
  elif ! grep -qE "$3" "$tmp/out"; then
    echo "$4 fails, but not by its check:"
    grep -m5 error "$tmp/out"
    status=1
  fi
}

com_methods=0
while IFS=: read -r line text; do
  method=$(sed -E 's/.*PLAT_WINAPI ([A-Za-z0-9_]+)\(.*/\1/' <<<"$text")
  mkdir -p "$tmp/com/platform"
  sed "${line}s/PLAT_WINAPI //" "$root/src/platform/Com.h" >"$tmp/com/platform/Com.h"
  com_methods=$((com_methods + 1))
  must_refuse "$tmp/com" "$tmp/com.cpp" "::$method needs PLAT_WINAPI" "Com.h:$line: $method without stdcall"
done < <(grep -nE 'virtual .*PLAT_WINAPI [A-Za-z0-9_]+\(' "$root/src/platform/Com.h")
[ "$com_methods" -gt 0 ] || { echo "no COM method found in Com.h"; exit 1; }

# Window procedures: header, source, what is taken from both, the check's message.
callbacks=(
  "classlib/Controls.h classlib/Controls.cpp PLAT_WINAPI InitWndProc"
  "classlib/Controls.h classlib/Controls.cpp noexcept InitWndProc"
  "classlib/Forms.h classlib/Application.cpp PLAT_WINAPI AppWndProc"
  "classlib/Forms.h classlib/Application.cpp noexcept AppWndProc"
)
for row in "${callbacks[@]}"; do
  read -r header source word proc <<<"$row"
  rm -rf "$tmp/cb" && mkdir -p "$tmp/cb/classlib"
  cp "$root/src/$header" "$root/src/$source" "$tmp/cb/classlib/"
  # The declaration spans two lines in the header; its first line names the procedure.
  sed -i -E "/ $proc\(/,/;/ s/ ?$word//" "$tmp/cb/$header"
  sed -i -E "/::$proc\(/ s/ ?$word//" "$tmp/cb/$source"
  if cmp -s "$root/src/$header" "$tmp/cb/$header" || cmp -s "$root/src/$source" "$tmp/cb/$source"; then
    echo "$proc: found no $word to take away"
    status=1
  else
    must_refuse "$tmp/cb" "$tmp/cb/$source" "$proc must be a WNDPROC" "$proc without $word"
  fi
done

[ $status -eq 0 ] && echo "ok: $com_methods COM methods and ${#callbacks[@]} window procedure changes rejected"
exit $status
