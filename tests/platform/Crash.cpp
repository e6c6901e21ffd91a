#include "Crash.h"

namespace seam {
namespace {
int before = -1;  // recorded calls still to go through before the crash; -1: no crash to come
bool crashed = false;
}  // namespace

void CrashAt(int nth) {
  before = nth < 1 ? 0 : nth - 1;
  crashed = false;
}
bool Crashed() { return crashed; }

bool detail::CrashDue() {
  if (!crashed && before >= 0) {
    if (before == 0) crashed = true;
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
