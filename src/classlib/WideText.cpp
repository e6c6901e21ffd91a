/*
 * Converts ANSI text into a caller's UTF-16 buffer, leaving an empty text there when the
 * conversion fails.
 */
#include "classlib/WideText.h"

#include <climits>

#include "platform/Platform.h"

plat::WCHAR* StringToWideChar(const std::string& source, plat::WCHAR* dest, int destSize) {
  if (!dest || destSize <= 0) return nullptr;
  dest[0] = 0;
  if (source.empty()) return dest;
  // A zero room would make MultiByteToWideChar report the length instead of converting.
  if (destSize < 2 || source.size() >= static_cast<std::size_t>(INT_MAX)) return nullptr;
  // The length is passed without a terminator, so none is written; destSize - 1 keeps dest[n]
  // inside the buffer.
  int n = plat::MultiByteToWideChar(plat::CP_ACP, 0, source.data(), static_cast<int>(source.size()), dest,
                                    destSize - 1);
  if (n <= 0) {
    dest[0] = 0;
    return nullptr;
  }
  dest[n] = 0;
  return dest;
}
