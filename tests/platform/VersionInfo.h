#pragma once
// Version resources of other builds, and broken ones: GetFileVersionInfoSizeA and
// GetFileVersionInfoA answer for the file with the test's block, and the system's own
// VerQueryValueA reads it as it reads one from a file. Other files are the system's.
#include <string>

#include "Seam.h"
#include "platform/Types.h"

namespace seam {

// A block as a resource compiler makes it: the root VS_VERSION_INFO with its fixed file information
// (file and product version alike), of `fixedLength` bytes where a test wants it cut short.
std::string VersionBlock(plat::WORD major, plat::WORD minor, plat::WORD release, plat::WORD build,
                         plat::WORD fixedLength = 52);
// A root that holds no fixed file information at all.
std::string VersionBlockWithoutFixedInfo();

// Until the scope ends, `path` (compared as Windows compares names) carries `block`.
Scope AnswerVersionInfo(const std::string& path, const std::string& block);

}  // namespace seam
