#include "platform/Nls.h"

// After our declarations: <windows.h> defines TRUE, MAX_PATH, ERROR_... as macros.
#include <windows.h>

static_assert(sizeof(plat::WCHAR) == sizeof(::WCHAR));

namespace plat {

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR source, int sourceLength, WCHAR* dest, int destLength) {
  return ::MultiByteToWideChar(codePage, flags, source, sourceLength, dest, destLength);
}

}  // namespace plat
