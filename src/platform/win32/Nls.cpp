#include "platform/Nls.h"

// After our declarations: <windows.h> defines TRUE, MAX_PATH, ERROR_... as macros.
#include <windows.h>

namespace plat {

static_assert(sizeof(CPINFO) == sizeof(::CPINFO) && offsetof(CPINFO, LeadByte) == offsetof(::CPINFO, LeadByte));

UINT GetACP() { return ::GetACP(); }
BOOL GetCPInfo(UINT codePage, CPINFO* info) { return ::GetCPInfo(codePage, reinterpret_cast<::LPCPINFO>(info)); }
int GetSystemMetrics(int index) { return ::GetSystemMetrics(index); }

}  // namespace plat
