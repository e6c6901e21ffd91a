#!/usr/bin/env bash
# The release archive as a user gets it: scripts/package into a scratch folder (or the archive
# given), then its list of files, both programs (machine type, no debug sections or symbols, the
# import, PE version and version resource checks, the i686 size) and the two readme files (code
# page, line ends).
#   tests/check-package.sh [ZIP]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
fail() { echo "FAIL: $*"; exit 1; }

if [ $# -gt 0 ]; then
  zip=$1
else
  out=$root/build/package-test
  rm -rf "$out"
  "$root/scripts/package" "$out" >"$root/build/package-test.log" 2>&1 ||
    { tail -20 "$root/build/package-test.log"; fail "scripts/package failed"; }
  zip=$(echo "$out"/Tarnwick2000-*.zip)
fi
[ -f "$zip" ] || fail "no archive: $zip"
version=$(basename "$zip" .zip)
version=${version#Tarnwick2000-}

expect_files=$(printf '%s\n' readme-en.txt readme.txt x64/tarnwick.exe x86/tarnwick.exe)
got_files=$(unzip -Z1 "$zip" | sort)
[ "$got_files" = "$expect_files" ] || fail "the archive holds: $(tr '\n' ' ' <<<"$got_files")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unzip -q "$zip" -d "$work"

# PE header: the machine at e_lfanew + 4, the number of COFF symbols at + 16.
le32() { od -An -v -tu4 -j "$2" -N 4 "$1" | tr -d ' '; }
le16() { od -An -v -tu2 -j "$2" -N 2 "$1" | tr -d ' '; }
for arch in x86:332 x64:34404; do  # IMAGE_FILE_MACHINE_I386 0x14c, IMAGE_FILE_MACHINE_AMD64 0x8664
  name=${arch%%:*}/tarnwick.exe
  exe=$work/$name
  pe=$(le32 "$exe" 60)
  [ "$(od -An -c -j "$pe" -N 4 "$exe" | tr -d ' ')" = 'PE\0\0' ] || fail "$name: no PE signature"
  expect_machine=${arch#*:}
  [ "$(le16 "$exe" $((pe + 4)))" = "$expect_machine" ] || fail "$name: machine $(le16 "$exe" $((pe + 4))), expected $expect_machine"
  [ "$(le32 "$exe" $((pe + 16)))" = 0 ] || fail "$name: carries $(le32 "$exe" $((pe + 16))) symbols"
  ! objdump -h "$exe" | grep -q '\.debug' || fail "$name: carries debug sections: $(objdump -h "$exe" | grep -o '\.debug[a-z_]*' | tr '\n' ' ')"
  # The same promises as the build's programs (the processor check needs symbols: the stripped
  # x86 program is the build's, checked there).
  "$here/check-imports.sh" "$exe"
  "$here/check-pe-versions.sh" "$exe"
  "$here/check-version-resource.sh" "$exe"
  file_version=$(strings -e l -n 3 "$exe" | grep -A1 -x FileVersion | tail -1)
  [ "$file_version" = "$version" ] || fail "$name: FileVersion $file_version, the archive's name $version"
done
size=$(stat -c %s "$work/x86/tarnwick.exe")
[ "$size" -lt $((400 * 1024)) ] || fail "x86/tarnwick.exe is $size bytes, not under 400 KiB"

# Every line ends in CR LF: as many CRs as LFs, each CR before an LF, and the file ends so.
crlf_lines() {  # FILE
  local crs lfs pairs
  crs=$(tr -cd '\r' <"$1" | wc -c)
  lfs=$(tr -cd '\n' <"$1" | wc -c)
  pairs=$(LC_ALL=C grep -c $'\r$' "$1" || true)
  if [ "$crs" -ne "$lfs" ] || [ "$lfs" -ne "$pairs" ] || [ "$(tail -c 2 "$1" | od -An -tx1 | tr -d ' ')" != 0d0a ]; then
    fail "${1##*/}: not every line ends in CR LF ($crs CR, $lfs LF, $pairs CR LF)"
  fi
}
readme=$work/readme.txt
readme_en=$work/readme-en.txt
crlf_lines "$readme"
crlf_lines "$readme_en"
text=$(iconv -f CP932 -t UTF-8 "$readme") || fail "readme.txt does not decode as code page 932"
! iconv -f UTF-8 -t UTF-8 "$readme" >/dev/null 2>&1 || fail "readme.txt is UTF-8, not Shift-JIS"
! LC_ALL=C grep -q $'[^\t\r -~]' "$readme_en" || fail "readme-en.txt is not plain ASCII"
# The texts a user must find: the write error, how to clear read-only, the version, the processor.
says() {  # NAME TEXT WANT...
  local name=$1 t=$2 want
  shift 2
  for want in "$@"; do grep -qF -- "$want" <<<"$t" || fail "$name does not say \"$want\""; done
}
says readme.txt "$text" 'C:\Boot.Ini に書き込めません.' 'attrib -r C:\Boot.Ini' "$version" 'Pentium Pro'
says readme-en.txt "$(cat "$readme_en")" 'Cannot write to C:\Boot.Ini.' 'attrib -r C:\Boot.Ini' "$version" 'Pentium Pro'
echo "ok: $zip ($(unzip -Z1 "$zip" | wc -l) files, x86 program $size bytes)"
