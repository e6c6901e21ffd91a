#include "platform/Icon.h"

// After our declarations: <windows.h> defines TRUE, MAX_PATH, ... as macros.
#include <windows.h>

namespace plat {

HICON CreateIconFromResourceEx(BYTE* bits, DWORD size, BOOL icon, DWORD version, int cx, int cy, UINT flags) {
  return ::CreateIconFromResourceEx(bits, size, icon, version, cx, cy, flags);
}
HICON CopyIcon(HICON icon) { return ::CopyIcon(icon); }
BOOL DestroyIcon(HICON icon) { return ::DestroyIcon(icon); }

}  // namespace plat
