#pragma once
// How the seam's headers list their functions. Each header holds one list,
//   #define PLAT_KERNEL_CALLS(X) X(BOOL, CopyFileA, (LPCSTR lpExistingFileName, ...), (lpExistingFileName, ...), 0) ...
// with the Win32 return type, name and parameters, the parameters' names as the call passes them
// on, and what the call returns when it fails: a value (0, nullptr, INVALID_HANDLE_VALUE, -1, ...),
// void() for a call with no result, or a function of the error code for a result that carries it
// (FailedHresult). The header declares the functions from it (PLAT_DECLARE); platform/win32/ forwards each
// to the system (PLAT_FORWARD), and the unit tests' implementation (tests/platform/) makes its own
// from the same lists. A new Windows call is one line here and one in tests/imports/.
#include <string_view>

namespace plat::calls {

constexpr bool IsNameChar(char c) {
  return c == '_' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

constexpr std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Whether "(T1 a, T2* b)" and "(a, b)" name the same parameters in the same order: a list whose
// names are swapped would still compile and pass each argument to the other's place.
constexpr bool SameNames(std::string_view params, std::string_view args) {
  params = params.substr(1, params.size() - 2);
  args = args.substr(1, args.size() - 2);
  for (;;) {
    const auto p = params.find(','), a = args.find(',');
    std::string_view param = Trimmed(params.substr(0, p));
    std::size_t begin = param.size();
    while (begin > 0 && IsNameChar(param[begin - 1])) --begin;
    if (param.substr(begin) != Trimmed(args.substr(0, a))) return false;
    if (p == std::string_view::npos || a == std::string_view::npos) return p == a;
    params.remove_prefix(p + 1);
    args.remove_prefix(a + 1);
  }
}

}  // namespace plat::calls

#define PLAT_DECLARE(R, Name, Params, Args, Failed) \
  R Name Params;                                    \
  static_assert(::plat::calls::SameNames(#Params, #Args), #Name ": the names passed on differ from the parameters");
