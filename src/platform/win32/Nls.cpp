#include "platform/Nls.h"

// After our declarations: <windows.h> defines TRUE, MAX_PATH, ERROR_... as macros.
#include "platform/win32/Forward.h"

static_assert(sizeof(plat::WCHAR) == sizeof(::WCHAR));

namespace plat {

PLAT_NLS_CALLS(PLAT_FORWARD)

}  // namespace plat
