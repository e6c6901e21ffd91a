#!/usr/bin/env bash
# The text view demo on a Shift-JIS file: long lines folded at the window's width, the vertical
# range and position after the page and arrow keys, the line-break markers (aqua) in the rows that
# end a line, and "[EOF]" after the last line.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
e2e_begin textview_demo

mkdir -p "$E2E_C/Demo"
cp "$E2E_BUILD/examples/textviewdemo.exe" "$E2E_C/Demo/" || fail "$E2E_BUILD lacks textviewdemo.exe (scripts/build)"

# CR LF, LF alone, empty lines, a kanji line long enough to fold several times, lines of every
# length from 40 to 120 bytes (so that folding one column wider or narrower changes the rows), and
# a last line without a line break that ends in the end-of-file byte.
text=$E2E_DIR/text.txt
{
  for i in $(seq -w 1 40); do
    case $((10#$i % 4)) in
      1) printf '%s: %s\r\n' "$i" "日本語の長い行を画面の幅で折り返して表示します。日本語の長い行を画面の幅で折り返して表示します。日本語の長い行を画面の幅で折り返して表示します。" ;;
      2) printf '%s: short line, LF only\n' "$i" ;;
      3) printf '%s: %s\r\n' "$i" "The quick brown fox jumps over the lazy dog. The quick brown fox jumps over the lazy dog. The quick brown fox jumps over the lazy dog. The quick brown fox jumps over the lazy dog." ;;
      0) printf '\r\n' ;;
    esac
  done
  letters=$(printf '%0120d' 0 | tr 0 x)
  for n in $(seq 40 120); do
    prefix="length $n "
    if [ $((n % 2)) -eq 0 ]; then brk=$'\r\n'; else brk=$'\n'; fi
    printf '%s%s%s' "$prefix" "${letters:0:n - ${#prefix} - ${#brk}}" "$brk"
  done
  printf '最終行\037'
} | iconv -f UTF-8 -t CP932 >"$text"
cp "$text" "$E2E_C/Demo/text.txt"

# Folded rows of the file at width W (Shift-JIS lead bytes, a character never split) as lines of
# "MARK" (1: the row ends a line with its line-break bytes) and the longest line's length.
fold_rows() {  # W
  python3 - "$text" "$1" <<'EOF'
import sys
data, w = open(sys.argv[1], 'rb').read(), int(sys.argv[2])
lines, start = [], 0
while start < len(data):
    end = data.find(b'\n', start)
    end = len(data) if end < 0 else end + 1
    lines.append(data[start:end])
    start = end
def lead(b): return 0x81 <= b <= 0x9F or 0xE0 <= b <= 0xFC
def is_lead_at(t, k):  # 0-based position k
    n = 0
    while k - 1 - n >= 0 and lead(t[k - 1 - n]): n += 1
    return n % 2 == 0 and lead(t[k])
print('maxlength', max(len(l) for l in lines))
for t in lines:
    while len(t) > w:
        cut = w - 1 if is_lead_at(t, w - 1) else w
        print('row 0'); t = t[cut:]
    print('row', 1 if t.rstrip(b'\x1f').endswith((b'\r', b'\n')) else 0)
EOF
}

wine_start demo 'C:\Demo\textviewdemo.exe' 'C:\Demo\text.txt'
drive timeout 20000 find TViewerForm TextView child TTextView client extent "hex:$(sjis_hex 'ＭＳ ゴシック')" -13 128 X
read -r _ cx cy width height <<<"$(grep '^client' <<<"$DRIVEN")"
read -r _ cw ch <<<"$(grep '^extent' <<<"$DRIVEN")"
[ "$cw" -gt 0 ] && [ "$ch" -gt 0 ] || fail "no cell size: $DRIVEN"
cols=$((width / cw))
rows=$((height / ch))
e2e_log "client at $cx,$cy, cell ${cw}x$ch: $cols columns, $rows rows"

fold=$(fold_rows "$cols")
count=$(grep -c '^row' <<<"$fold")
maxlength=$(awk '$1 == "maxlength" { print $2 }' <<<"$fold")
[ "$count" -gt $((2 * rows)) ] || fail "the fixture should fill more than two pages: $count rows of $rows"
[ "$cols" -gt 40 ] && [ "$cols" -lt 120 ] || fail "the fixture's line lengths should span the width of $cols columns"

# The ranges once the file is in (the window shows before the program loads it).
scroll_ranges() {
  drive find TViewerForm TextView child TTextView scroll vert scroll horz
  echo "$(grep '^scroll vert' <<<"$DRIVEN" | cut -d" " -f6,8) $(grep '^scroll horz' <<<"$DRIVEN" | cut -d" " -f6,8)"
}
ranges_are() { [ "$(scroll_ranges)" = "$1" ]; }
vmax=$((count - rows))
hmax=$((maxlength - cols + 1))
eventually 10 ranges_are "$vmax 0 $hmax 0" ||
  fail "vertical and horizontal range and position after loading $count folded rows: got [$(scroll_ranges)], expected [$vmax 0 $hmax 0]"

# Which rows of the page from TOP show the aqua marker: the client area cut into whole rows, each
# row squeezed to one pixel whose value is the share of aqua pixels in it.
marked_rows() {  # TOP -> one 0/1 per row
  /usr/bin/import -display "$DISPLAY" -window root png:- 2>/dev/null |
    /usr/bin/convert png:- -crop "$((cols * cw))x$((rows * ch))+$cx+$cy" +repage \
      -fuzz 20% -fill black +opaque '#00FFFF' -fill white -opaque '#00FFFF' \
      -scale "1x$rows!" -colorspace gray -depth 16 txt:- |
    awk -F'[(,)]' 'NR > 1 { print ($3 + 0 > 0) ? 1 : 0 }'
}
expected_marks() {  # TOP
  grep '^row' <<<"$fold" | sed -n "$(($1 + 1)),$(($1 + rows))p" | cut -d' ' -f2
}
marks_match() { [ "$(marked_rows)" = "$(expected_marks "$1")" ]; }
check_marks() {  # TOP WHAT
  local got want
  eventually 5 marks_match "$1" && return
  got=$(marked_rows | tr -d '\n')
  want=$(expected_marks "$1" | tr -d '\n')
  fail "$2: rows with the line-break marker $got, expected $want"
}

check_marks 0 "the first page"
e2e_shot top

# The keys are posted, so they pass the program's message loop and its dialog-key handling as
# typed keys do; the positions are read until they show the expected ones.
scroll_pos() {
  drive find TViewerForm TextView child TTextView scroll vert scroll horz
  echo "$(grep '^scroll vert' <<<"$DRIVEN" | cut -d" " -f8) $(grep '^scroll horz' <<<"$DRIVEN" | cut -d" " -f8)"
}
pos_is() { [ "$(scroll_pos)" = "$1" ]; }
expect_keys() {  # "VPOS HPOS" WHAT KEYS...
  local want=$1 what=$2 key posts=()
  shift 2
  for key in "$@"; do posts+=(post 0x100 "$key" 1 post 0x101 "$key" 0xC0000001); done
  drive find TViewerForm TextView child TTextView "${posts[@]}"
  eventually 5 pos_is "$want" || fail "$what: got [$(scroll_pos)], expected [$want]"
}
VK_PRIOR=0x21 VK_NEXT=0x22 VK_END=0x23 VK_HOME=0x24 VK_LEFT=0x25 VK_UP=0x26 VK_RIGHT=0x27 VK_DOWN=0x28
expect_keys "$rows 0" "Page Down" $VK_NEXT
expect_keys "$((rows + 1)) 0" "Down, Down, Up" $VK_DOWN $VK_DOWN $VK_UP
expect_keys "$((rows + 1)) 1" "Right, Right, Left" $VK_RIGHT $VK_RIGHT $VK_LEFT
expect_keys "$((rows + 1)) 0" "Left past the first column" $VK_LEFT $VK_LEFT
expect_keys "$((rows + 2)) 0" "End and Home do nothing (then Down)" $VK_END $VK_HOME $VK_DOWN
pages=$(((count + rows - 1) / rows + 1))
keys=()
for _ in $(seq "$pages"); do keys+=("$VK_NEXT"); done
expect_keys "$vmax 0" "Page Down past the end stops with the last line in the bottom row" "${keys[@]}"
expect_keys "$((vmax - 1)) 0" "Down at the end, then Up" $VK_DOWN $VK_UP
expect_keys "$vmax 0" "Down" $VK_DOWN
check_marks "$vmax" "the last page"

# The last row: "最終行" (6 bytes, 6 cells) and then "[EOF]" (5 cells) in black.
last=$(/usr/bin/import -display "$DISPLAY" -window root png:- 2>/dev/null |
  /usr/bin/convert png:- -crop "$((cols * cw))x$ch+$cx+$((cy + (rows - 1) * ch))" +repage \
    -fuzz 40% -fill white +opaque black -format '%@' info:)
right=$(sed -E 's/^([0-9]+)x[0-9]+\+([0-9]+)\+.*/\1 + \2/' <<<"$last")
right=$((right))
[ "$right" -gt $((9 * cw)) ] && [ "$right" -le $((11 * cw + 1)) ] ||
  fail "the last row should end with [EOF] at 11 cells: its text ends at $right px (cell $cw px, box $last)"
e2e_shot end
expect_keys "$((vmax - rows - 1)) 0" "Page Up and Up from the end" $VK_PRIOR $VK_UP

drive find TViewerForm TextView post WM_CLOSE 0 0 gone TViewerForm TextView
expect_eq "$(wine_exit_code demo)" 0 "the demo's exit code"

# A file that is not there: the error names it, and the empty view stays open.
wine_start missing 'C:\Demo\textviewdemo.exe' 'C:\Demo\missing.txt'
drive timeout 20000 box
expect_eq "$(hex_text "$(driven_field box text)")" 'Cannot open file "C:\Demo\missing.txt"' "the error of a missing file"
drive press 1 find TViewerForm TextView child TTextView scroll vert
expect_eq "$(grep '^scroll vert' <<<"$DRIVEN" | cut -d' ' -f6,8)" "$rows 0" "the empty view's vertical range and position"
drive find TViewerForm TextView post WM_CLOSE 0 0 gone TViewerForm TextView
expect_eq "$(wine_exit_code missing)" 0 "the exit code after a missing file"
