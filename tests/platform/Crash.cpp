#include "Crash.h"

#include "PowerLoss.h"

namespace seam {
namespace {
int before = -1;  // recorded calls still to go through before the crash; -1: no crash to come
bool crashed = false;
TCrash kind = TCrash::ProgramEnds;
}  // namespace

void CrashAt(int nth, TCrash crash) {
  before = nth < 1 ? 0 : nth - 1;
  crashed = false;
  kind = crash;
}
bool Crashed() { return crashed; }

bool detail::CrashDue() {
  if (!crashed && before >= 0) {
    if (before == 0) {
      crashed = true;
      if (kind == TCrash::PowerLoss) LoseUnflushedBytes();
    }
    --before;
  }
  return crashed;
}
bool detail::CrashPending() { return before >= 0 && !crashed; }
void detail::ClearCrash() {
  before = -1;
  crashed = false;
}

}  // namespace seam
