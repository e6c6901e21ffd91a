#pragma once
// The pictures the code under test copies with BitBlt: WatchBlits() answers it, forwarding each
// call, and notes where the picture came from and went to (a window's DC or a bitmap's).
#include <vector>

#include "Seam.h"
#include "platform/Platform.h"

namespace seam {

struct Blit {
  plat::HWND toWindow;  // the window of the target DC; null for a memory DC
  bool fromOffScreen;   // the source is a memory DC (a bitmap)
  int x, y, width, height, sourceX, sourceY;
  plat::DWORD rop;
};

Scope WatchBlits();  // until the scope ends; forgets the copies before
const std::vector<Blit>& Blits();

}  // namespace seam
