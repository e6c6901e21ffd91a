#pragma once
// A crash or power loss in the unit tests. From the nth recorded call on (counted from now, among
// the functions Record chose), every call of a recorded function fails with ERROR_WRITE_FAULT
// before it reaches the system, so the files stay as the calls before it left them; after a power
// loss, less: what was written and not flushed reads back as zeros (PowerLoss.h). A sweep records
// the functions it crashes among, counts their calls in a run without a crash, and crashes at each
// in turn. Until ClearFailures or Reset; PendingFailures counts a crash to come.
namespace seam {

enum class TCrash { ProgramEnds, PowerLoss };

void CrashAt(int nth, TCrash kind = TCrash::ProgramEnds);
// Whether the crash has happened.
bool Crashed();

namespace detail {
// Counts a recorded call; whether it falls at or after the crash (Calls.cpp's part).
bool CrashDue();
bool CrashPending();
void ClearCrash();
}  // namespace detail

}  // namespace seam
