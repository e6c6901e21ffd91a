// The seam's declarations held against the system's headers, for the program being built: every
// constant's value, every structure's size with each field's offset and size, and each function's
// result and parameters. The constants and structures are read from the seam's headers
// (cmake/SeamLists.cmake), the functions are the seam's own lists: nothing here is a second copy.
#include <cstddef>
#include <string_view>
#include <type_traits>
#include <utility>

#include "SeamLists.h"
#include "platform/Platform.h"

#define PLAT_COUNT(...) +1
static_assert(0 PLAT_SEAM_CONSTANTS(PLAT_COUNT) > 0 && 0 PLAT_SEAM_STRUCTS(PLAT_COUNT) > 0 &&
                  0 PLAT_SEAM_FIELDS(PLAT_COUNT) > 0,
              "the seam's lists are empty: cmake/SeamLists.cmake read no header");
#undef PLAT_COUNT

// Our values under names of their own, taken while the Win32 names are not yet <windows.h>'s macros.
namespace ours {
#define PLAT_OURS(Name) inline constexpr auto Name##_ = plat::Name;
PLAT_SEAM_CONSTANTS(PLAT_OURS)
#undef PLAT_OURS
}  // namespace ours

#include "platform/win32/Forward.h"

namespace {

template <class A, class B>
constexpr bool SameValue(A ours, B system) {
  if constexpr (std::is_convertible_v<A, std::string_view>)
    return std::string_view(ours) == std::string_view(system);
  else
    return std::cmp_equal(+ours, +system);  // the value, whatever the literal's type on either side
}

#define PLAT_CHECK_CONSTANT(Name) static_assert(SameValue(ours::Name##_, Name), #Name " differs from the system's");
PLAT_SEAM_CONSTANTS(PLAT_CHECK_CONSTANT)
#undef PLAT_CHECK_CONSTANT

// Our notify-icon record is the shell's first layout, which later shells take by its cbSize.
template <class T>
constexpr std::size_t kSystemSize = sizeof(T);
template <>
constexpr std::size_t kSystemSize<::NOTIFYICONDATAA> = NOTIFYICONDATAA_V1_SIZE;

#define PLAT_CHECK_STRUCT(Name) \
  static_assert(sizeof(plat::Name) == kSystemSize<::Name>, #Name ": its size differs from the system's");
PLAT_SEAM_STRUCTS(PLAT_CHECK_STRUCT)
#undef PLAT_CHECK_STRUCT

// A field of a record that is the system's leading part may be cut to end where that part ends.
template <class System>
constexpr bool SameField(std::size_t offset, std::size_t systemOffset, std::size_t size, std::size_t systemSize) {
  return offset == systemOffset &&
         (size == systemSize || (kSystemSize<System> != sizeof(System) && offset + size == kSystemSize<System>));
}

#define PLAT_CHECK_FIELD(Struct, Field)                                                       \
  static_assert(SameField<::Struct>(offsetof(plat::Struct, Field), offsetof(::Struct, Field), \
                                    sizeof(plat::Struct::Field), sizeof(::Struct::Field)),    \
                #Struct "::" #Field ": its offset or size differs from the system's");
PLAT_SEAM_FIELDS(PLAT_CHECK_FIELD)
#undef PLAT_CHECK_FIELD

// Which of the system's types each of our structures and opaque types stands for.
template <class T>
struct SystemOf {};
#define PLAT_SYSTEM_OF(Name)    \
  template <>                   \
  struct SystemOf<plat::Name> { \
    using type = ::Name;        \
  };
PLAT_SEAM_STRUCTS(PLAT_SYSTEM_OF)
PLAT_SYSTEM_OF(IUnknown)
PLAT_SYSTEM_OF(ITEMIDLIST)
#undef PLAT_SYSTEM_OF

template <class Ours, class System>
constexpr bool Corresponds();

// What a pointer or reference of ours points at, against the system's. A void pointer of ours
// stands for a structure or procedure the program never fills in (security attributes, the
// overlapped record, a timer procedure): always null, so any such pointer; never text or a number.
template <class Ours, class System>
constexpr bool SamePointee() {
  if constexpr (std::is_const_v<Ours> != std::is_const_v<System> ||
                std::is_volatile_v<Ours> != std::is_volatile_v<System>)
    return false;
  else if constexpr (std::is_void_v<Ours>)
    return std::is_void_v<System> || std::is_class_v<System> || std::is_function_v<System>;
  else if constexpr (std::is_class_v<Ours>) {
    if constexpr (requires { typename SystemOf<std::remove_cv_t<Ours>>::type; })
      return std::is_same_v<typename SystemOf<std::remove_cv_t<Ours>>::type, std::remove_cv_t<System>>;
    else
      return false;
  } else
    return Corresponds<std::remove_cv_t<Ours>, std::remove_cv_t<System>>();
}

// One type of ours against the system's: the same type, a number of the same width and sign
// (our DWORD is an unsigned int, the system's an unsigned long), or a pointer or reference to
// what corresponds.
template <class Ours, class System>
constexpr bool Corresponds() {
  if constexpr (std::is_same_v<Ours, System>)
    return true;
  else if constexpr (std::is_integral_v<Ours> && std::is_integral_v<System>)
    return sizeof(Ours) == sizeof(System) && std::is_signed_v<Ours> == std::is_signed_v<System>;
  else if constexpr (std::is_pointer_v<Ours> && std::is_pointer_v<System>)
    return SamePointee<std::remove_pointer_t<Ours>, std::remove_pointer_t<System>>();
  else if constexpr (std::is_lvalue_reference_v<Ours> && std::is_lvalue_reference_v<System>)
    return SamePointee<std::remove_reference_t<Ours>, std::remove_reference_t<System>>();
  else
    return false;
}

// A function's result and parameters against the system's, whatever the calling convention:
// ours are plain functions of the program, the system's stdcall on i686.
template <class... T>
struct Types {};
template <class R, class... A, class SR, class... SA>
constexpr bool SameTypes(Types<R, A...>, Types<SR, SA...>) {
  if constexpr (sizeof...(A) != sizeof...(SA))
    return false;
  else
    return Corresponds<R, SR>() && (Corresponds<A, SA>() && ...);
}
template <class R, class... A, class SR, class... SA>
constexpr bool SameCall(R (*)(A...), SR (*)(SA...)) {
  return SameTypes(Types<R, A...>{}, Types<SR, SA...>{});
}
#if defined(_WIN32) && !defined(_WIN64)
template <class R, class... A, class SR, class... SA>
constexpr bool SameCall(R (*)(A...), SR(PLAT_WINAPI*)(SA...)) {
  return SameTypes(Types<R, A...>{}, Types<SR, SA...>{});
}
#endif

#define PLAT_CHECK_CALL(R, Name, Params, Args, ...) \
  static_assert(SameCall(&plat::Name, &::Name), #Name ": its result or parameters differ from the system's");
PLAT_CALLS(PLAT_CHECK_CALL)
#undef PLAT_CHECK_CALL

}  // namespace
