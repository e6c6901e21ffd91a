#include "platform/Version.h"

// After our declarations: <windows.h> defines TRUE, MAX_PATH, ERROR_... as macros.
#include "platform/win32/Forward.h"

static_assert(sizeof(plat::VS_FIXEDFILEINFO) == sizeof(::VS_FIXEDFILEINFO));

namespace plat {

PLAT_VERSION_CALLS(PLAT_FORWARD)

}  // namespace plat
