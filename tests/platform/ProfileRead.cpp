/*
 * Answers a failed profile read with the fallback text, stripped of trailing spaces, cut to fit
 * the buffer and terminated.
 */
#include <cstring>
#include <string>

#include "WindowsRules.h"

namespace seam::detail {

using namespace plat;

DWORD Rule<GetPrivateProfileStringA>::Failed(LPCSTR, LPCSTR, LPCSTR fallback, LPSTR out, DWORD size, LPCSTR) {
  std::string text = fallback ? fallback : "";
  while (!text.empty() && text.back() == ' ') text.pop_back();
  if (!out || size == 0) return 0;
  // One place is kept for the terminator: "abcdef" with a size of 4 gives "abc" and returns 3.
  const DWORD length = text.size() < size ? static_cast<DWORD>(text.size()) : size - 1;
  std::memcpy(out, text.data(), length);
  out[length] = '\0';
  return length;
}

}  // namespace seam::detail
