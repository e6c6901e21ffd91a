#include "platform/Nls.h"

#include <cstddef>
#include <type_traits>

// After our declarations: <windows.h> defines TRUE, MAX_PATH, ERROR_... as macros.
#include "platform/win32/Forward.h"

static_assert(sizeof(plat::CPINFO) == sizeof(::CPINFO) &&
              offsetof(plat::CPINFO, LeadByte) == offsetof(::CPINFO, LeadByte));
static_assert(sizeof(plat::WCHAR) == sizeof(::WCHAR));

namespace plat {

PLAT_NLS_CALLS(PLAT_FORWARD)

}  // namespace plat
