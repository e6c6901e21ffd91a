#include "platform/User.h"

#include <type_traits>

// After our declarations: <windows.h> defines TRUE, MAX_PATH, ERROR_... as macros.
#include "platform/win32/Forward.h"

// The system's procedure type, with its convention, plus our noexcept.
template <class F>
struct WithNoexcept;
template <class R, class... A>
struct WithNoexcept<R(PLAT_WINAPI*)(A...)> {
  using type = R(PLAT_WINAPI*)(A...) noexcept;
};
static_assert(std::is_same_v<plat::WNDPROC, WithNoexcept<::WNDPROC>::type>);

namespace plat {

PLAT_USER_CALLS(PLAT_FORWARD)

}  // namespace plat
