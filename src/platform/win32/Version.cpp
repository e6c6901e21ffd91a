#include "platform/Version.h"

// After our declarations: <windows.h> defines TRUE, MAX_PATH, ERROR_... as macros.
#include <windows.h>

static_assert(sizeof(plat::VS_FIXEDFILEINFO) == sizeof(::VS_FIXEDFILEINFO));

namespace plat {

DWORD GetFileVersionInfoSizeA(LPCSTR name, DWORD* handle) {
  return ::GetFileVersionInfoSizeA(name, reinterpret_cast<LPDWORD>(handle));
}
BOOL GetFileVersionInfoA(LPCSTR name, DWORD handle, DWORD size, LPVOID data) {
  return ::GetFileVersionInfoA(name, handle, size, data);
}
BOOL VerQueryValueA(LPCVOID block, LPCSTR subBlock, LPVOID* buffer, UINT* size) {
  return ::VerQueryValueA(block, subBlock, buffer, reinterpret_cast<PUINT>(size));
}

}  // namespace plat
