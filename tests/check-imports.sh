#!/usr/bin/env bash
# Every Windows program and DLL of a build (or the program files given) imports only functions on
# the reviewed list of its architecture: tests/imports/x86.txt (each there since Windows 2000 SP4)
# or tests/imports/x64.txt (since Windows XP x64). A function that is not on it is named with the
# program; so is a program that objdump cannot read or that imports nothing. The unit test
# programs (tests/unit/) run only under Wine: they may import any function, but only from the
# system's own DLLs, so that no runtime DLL of the compiler stands between them and what ships.
#   tests/check-imports.sh DIR|FILE...
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/windows-programs.sh"

# DLL!Function per line, DLL in lower case without ".dll"; an import by ordinal as DLL!#N.
imports_of() {  # objdump -p output on stdin
  awk '/^\tDLL Name:/ { dll = tolower($3); sub(/\.dll$/, "", dll); inlist = 1; next }
       inlist && /^\tvma:/ { next }
       inlist && NF == 0 { inlist = 0; next }
       inlist && $3 == "<none>" { print dll "!#" $2; next }
       inlist && NF >= 3 { print dll "!" $3 }'
}

# The list's entries; a line without the note of where it was checked is an error of its own.
declare -A allowed_x86 allowed_x64
load_list() {  # ARCH
  local arch=$1 list=$here/imports/$1.txt line entry note n=0
  [ -f "$list" ] || { echo "FAIL: no import list $list"; exit 1; }
  while IFS= read -r line || [ -n "$line" ]; do
    n=$((n + 1))
    [[ $line =~ ^[[:space:]]*(#|$) ]] && continue
    read -r entry note <<<"$line"
    if [[ ! $entry =~ ^[a-z0-9_]+![A-Za-z0-9_@?$]+$ ]] || [ -z "$note" ]; then
      echo "FAIL: $list:$n: not \"dll!Function  where it was checked\": $line"
      exit 1
    fi
    if [ "$arch" = x86 ]; then allowed_x86[$entry]=1; else allowed_x64[$entry]=1; fi
  done <"$list"
}
load_list x86
load_list x64

system_dlls="kernel32 user32 gdi32 advapi32 shell32 ole32 version comctl32 msvcrt"
programs=()
windows_programs programs "$@" || exit 1
status=0
for program in "${programs[@]}"; do
  pe_header "$program" || { status=1; continue; }
  mapfile -t imports < <(imports_of <<<"$dump")
  if [ ${#imports[@]} -eq 0 ]; then
    echo "FAIL: $program: objdump finds no import at all"
    status=1
    continue
  fi
  if [[ $program == */tests/unit/* ]]; then
    for dll in $(printf '%s\n' "${imports[@]}" | cut -d'!' -f1 | sort -u); do
      [[ " $system_dlls " == *" $dll "* ]] || { echo "FAIL: $program imports from $dll.dll, not a DLL of the system"; status=1; }
    done
    continue
  fi
  for import in "${imports[@]}"; do
    if [ "$arch" = x86 ]; then ok=${allowed_x86[$import]:-}; else ok=${allowed_x64[$import]:-}; fi
    if [ -z "$ok" ]; then
      echo "FAIL: $program imports $import, which is not on tests/imports/$arch.txt"
      status=1
    fi
  done
done
[ $status -eq 0 ] && echo "ok: ${#programs[@]} programs import only listed functions"
exit $status
