#include "platform/Gdi.h"

// After our declarations: <windows.h> defines TRUE, MAX_PATH, ERROR_... as macros.
#include "platform/win32/Forward.h"

namespace plat {

PLAT_GDI_CALLS(PLAT_FORWARD)

}  // namespace plat
