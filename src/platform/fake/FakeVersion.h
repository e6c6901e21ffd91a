#pragma once
// Control surface of the fake version resources: a block per file name (compared without letter
// case), laid out like a real version resource so that VerQueryValueA walks the caller's buffer.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Version.h"

namespace fake {

struct VersionStringTable {
  std::string key;  // language and code page in hex, e.g. "041103A4"
  std::vector<std::pair<std::string, std::string>> values;
};

struct VersionInfo {
  std::optional<plat::VS_FIXEDFILEINFO> fixed;  // none: the root has no value
  std::vector<VersionStringTable> stringTables;
  std::vector<plat::DWORD> translations;  // language in the low word, code page in the high word
};

plat::VS_FIXEDFILEINFO FixedFileInfo(plat::WORD major, plat::WORD minor, plat::WORD release, plat::WORD build);
VersionInfo FixedVersion(plat::WORD major, plat::WORD minor, plat::WORD release, plat::WORD build);

void PutVersionInfo(const std::string& fileName, const VersionInfo& info);
void RemoveVersionInfo(const std::string& fileName);

}  // namespace fake
