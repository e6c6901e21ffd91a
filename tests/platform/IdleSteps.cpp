/*
 * Feeds a message loop from a queue of steps, peeking again after each one so that what a step
 * posts is handed out before the next step runs.
 */
#include "IdleSteps.h"

#include <deque>

#include "Real.h"
#include "Seam.h"

namespace seam {

using namespace plat;

namespace {
std::deque<std::function<void()>> steps;
bool endedIdle = false;
}  // namespace

Scope RunAtIdle(std::vector<std::function<void()>> next) {
  steps.assign(next.begin(), next.end());
  endedIdle = false;
  Scope scope = Answer<GetMessageA>([](MSG* msg, HWND window, UINT first, UINT last) -> BOOL {
    for (;;) {
      if (real::PeekMessageA(msg, window, first, last, PM_REMOVE)) return msg->message != WM_QUIT;
      if (steps.empty()) break;
      // The step leaves the queue before it runs, so a nested message loop inside it goes on with
      // the next step.
      const auto step = std::move(steps.front());
      steps.pop_front();
      step();
    }
    endedIdle = true;
    *msg = MSG{};
    msg->message = WM_QUIT;
    return FALSE;
  });
  return scope;
}

bool LoopEndedIdle() { return endedIdle; }

}  // namespace seam
