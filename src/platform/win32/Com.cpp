#include "platform/Com.h"

// After our declarations: <windows.h> defines TRUE, MAX_PATH, ERROR_... as macros.
#include "platform/win32/Forward.h"

static_assert(sizeof(plat::OLECHAR) == sizeof(::OLECHAR));

namespace plat {

PLAT_COM_CALLS(PLAT_FORWARD)

}  // namespace plat
