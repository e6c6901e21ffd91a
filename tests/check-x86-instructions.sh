#!/usr/bin/env bash
# The x86 programs and DLLs of a build (or the files given) run on a Pentium Pro: no MMX, SSE or
# later instruction in their code (objdump -d), so that Windows 2000 and XP machines without SSE
# run them. Needs the symbols: the data the linker puts into .text (exception tables, constructor
# lists) is skipped by its label, so check the unstripped build.
#   tests/check-x86-instructions.sh DIR|FILE...
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/windows-programs.sh"

# Registers of MMX, SSE, AVX and AVX-512 in AT&T syntax.
registers='%([xyz]mm[0-9]+|mm[0-7]|k[0-7])([^0-9a-z]|$)'
# Later instructions that name none of those registers.
mnemonics='emms|femms|ldmxcsr|stmxcsr|sfence|lfence|mfence|prefetch[a-z0-9]*|movnti|maskmovq|clflush[a-z]*|fisttp[a-z]*'
mnemonics+='|fxsave[a-z0-9]*|fxrstor[a-z0-9]*|xsave[a-z0-9]*|xrstor[a-z0-9]*|xgetbv|xsetbv|monitor|mwait'
mnemonics+='|popcnt[a-z]?|lzcnt[a-z]?|crc32[a-z]?|movbe[a-z]?|rdrand|rdseed|rdtscp|cmpxchg16b|sysenter|sysexit'
mnemonics+='|andn|bextr|blsi|blsmsk|blsr|bzhi|pdep|pext|mulx|rorx|sarx|shlx|shrx|adcx|adox'
# Reviewed exceptions, by function label: rdrand and rdseed in the C++ runtime's random_device
# helpers, which it calls only after cpuid reports them. (TZCNT and PAUSE are not listed above:
# they are REP BSF and REP NOP, which older processors run as BSF and NOP.)
allowed='^<(\.text\$)?_?_ZNSt12_GLOBAL__N_1[0-9]+__x86_(rdrand|rdseed|rdseed_rdrand)EPv>:$'
# Data the linker places inside .text: not instructions.
data_labels='^<(\.gcc_except_table|\.ctors|\.dtors|__CTOR_LIST__|__DTOR_LIST__)[^>]*>:$'

programs=()
windows_programs programs "$@" || exit 1
status=0
for program in "${programs[@]}"; do
  arch=$(pe_arch "$program") || { echo "FAIL: $program: $arch"; status=1; continue; }
  [ "$arch" = x86 ] || { echo "FAIL: $program: not an x86 program ($arch)"; status=1; continue; }
  listing=$(mktemp)
  if ! objdump -d --no-show-raw-insn "$program" >"$listing" 2>&1; then
    echo "FAIL: $program: objdump -d failed: $(head -3 "$listing")"
    rm -f "$listing"
    status=1
    continue
  fi
  # The patterns go through the environment: awk -v would take their backslashes as escapes.
  found=$(regs=$registers mn="^($mnemonics)\$" ok=$allowed data=$data_labels awk '
    BEGIN { regs = ENVIRON["regs"]; mn = ENVIRON["mn"]; ok = ENVIRON["ok"]; data = ENVIRON["data"] }
    /^[0-9a-f]+ <.*>:$/ { label = $2; skip = (label ~ data); allow = (label ~ ok); next }
    skip || !/^ *[0-9a-f]+:\t/ { next }
    {
      split($0, part, "\t"); insn = part[2]; split(insn, word, " "); op = word[1]
      if (op ~ /^(rep|repz|repnz|lock|data16|addr16|cs|ds|es|ss|fs|gs)$/) op = word[2]
      if ((insn ~ regs || op ~ mn) && !(allow && op ~ /^(rdrand|rdseed)$/)) {
        n++
        if (n <= 10) print "  " label " " insn
      }
    }
    END { if (n > 10) print "  ... " n - 10 " more" }' "$listing")
  instructions=$(grep -c $'^ *[0-9a-f]*:\t' "$listing")
  rm -f "$listing"
  if [ "$instructions" -eq 0 ]; then
    echo "FAIL: $program: objdump -d shows no instruction"
    status=1
  elif [ -n "$found" ]; then
    echo "FAIL: $program holds instructions a Pentium Pro lacks (MMX, SSE or later):"
    echo "$found"
    status=1
  fi
done
[ $status -eq 0 ] && echo "ok: ${#programs[@]} x86 programs use no MMX, SSE or later instruction"
exit $status
