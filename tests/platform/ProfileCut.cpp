// A profile write cut short: the value is written, then the file keeps only half of its new bytes,
// as a write that stopped partway leaves it.
#include <string>

#include "Files.h"
#include "Real.h"
#include "WindowsRules.h"

namespace seam::detail {

using namespace plat;

BOOL Rule<WritePrivateProfileStringA>::Cut(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
  const DWORD error = real::GetLastError();
  if (!Refusal(section, key, value, file) && file && real::WritePrivateProfileStringA(section, key, value, file)) {
    const DWORD attributes = real::GetFileAttributesA(file);
    if (const auto bytes = FileBytes(file))
      PutFile(file, bytes->substr(0, bytes->size() / 2), attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
  }
  real::SetLastError(error);
  return FALSE;
}

}  // namespace seam::detail
