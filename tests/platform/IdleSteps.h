#pragma once
// The program's own message loop, driven by a test: what a user does while the program waits runs
// inside that loop, as it would, instead of in a second loop after the first has ended (a loop that
// has answered WM_QUIT stays terminated, and a second Run() would dispatch nothing).
#include <functional>
#include <vector>

#include "Seam.h"

namespace seam {

// GetMessageA takes what is queued; once nothing is, it runs the next step (which posts or sends
// what the user would) and goes on; with no step left it answers WM_QUIT as EndLoopWhenIdle does.
// Until the scope ends.
Scope RunAtIdle(std::vector<std::function<void()>> steps);
// Whether a loop since RunAtIdle ended for want of messages, rather than by the program's own quit.
bool LoopEndedIdle();

}  // namespace seam
