#include "platform/Gdi.h"

// After our declarations: <windows.h> defines TRUE, MAX_PATH, ERROR_... as macros.
#include "platform/win32/Forward.h"

// Our declarations must match the system's layouts byte for byte.
static_assert(sizeof(plat::LOGFONTA) == sizeof(::LOGFONTA));
static_assert(sizeof(plat::TEXTMETRICA) == sizeof(::TEXTMETRICA));
static_assert(sizeof(plat::PAINTSTRUCT) == sizeof(::PAINTSTRUCT));
static_assert(sizeof(plat::SIZE) == sizeof(::SIZE));

namespace plat {

PLAT_GDI_CALLS(PLAT_FORWARD)

}  // namespace plat
