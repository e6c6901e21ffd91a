#include "platform/Session.h"

// After our declarations: <windows.h> defines TRUE, MAX_PATH, ERROR_... as macros.
#include "platform/win32/Forward.h"

static_assert(sizeof(plat::TOKEN_PRIVILEGES) == sizeof(::TOKEN_PRIVILEGES));
static_assert(sizeof(plat::LUID) == sizeof(::LUID));

namespace plat {

PLAT_SESSION_CALLS(PLAT_FORWARD)

}  // namespace plat
