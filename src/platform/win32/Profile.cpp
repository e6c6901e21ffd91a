#include "platform/Profile.h"

// After our declarations: <windows.h> defines TRUE, MAX_PATH, ERROR_... as macros.
#include <windows.h>

namespace plat {

DWORD GetPrivateProfileStringA(LPCSTR app, LPCSTR key, LPCSTR def, LPSTR out, DWORD size, LPCSTR file) {
  return ::GetPrivateProfileStringA(app, key, def, out, size, file);
}
BOOL WritePrivateProfileStringA(LPCSTR app, LPCSTR key, LPCSTR value, LPCSTR file) {
  return ::WritePrivateProfileStringA(app, key, value, file);
}

}  // namespace plat
