# Shared by the checks of the Windows programs (sourced).

# windows_programs VAR DIR|FILE...: the programs and DLLs of each build directory (CMake's own
# test programs left out) or the files named, into the array VAR; fails when there are none.
windows_programs() {
  local -n out=$1
  shift
  local arg
  out=()
  for arg in "$@"; do
    if [ -d "$arg" ]; then
      mapfile -t -O "${#out[@]}" out < <(find "$arg" -name CMakeFiles -prune -o -type f \( -iname '*.exe' -o -iname '*.dll' \) -print | sort)
    elif [ -f "$arg" ]; then
      out+=("$arg")
    else
      echo "FAIL: no such program or build directory: $arg"
      return 1
    fi
  done
  [ ${#out[@]} -gt 0 ] || { echo "FAIL: no programs in $*"; return 1; }
}

# pe_arch FILE: x86 or x64, from the file format objdump sees (its English words, whatever the
# locale); anything else is an error.
pe_arch() {
  local format
  format=$(LC_ALL=C objdump -f "$1" 2>&1) || { echo "objdump -f failed: $(tr '\n' ' ' <<<"$format" | cut -c1-200)"; return 1; }
  case $format in
    *"file format pei-i386"*) echo x86 ;;
    *"file format pei-x86-64"*) echo x64 ;;
    *) echo "not a Windows program: $(grep -o 'file format .*' <<<"$format" || head -1 <<<"$format")"; return 1 ;;
  esac
}

# pe_header FILE: sets arch (as pe_arch) and dump (objdump -p) for FILE; when either cannot be
# had, says so in a FAIL line and returns 1.
pe_header() {
  arch=$(pe_arch "$1") || { echo "FAIL: $1: $arch"; return 1; }
  dump=$(objdump -p "$1" 2>&1) || { echo "FAIL: $1: objdump -p failed: $(head -3 <<<"$dump")"; return 1; }
}
