#pragma once
// Files as a test arranges and reads them, through the system's own calls (plat::real), so that
// no set-up is recorded, failed or refused by the seam.
#include <optional>
#include <string>
#include <vector>

#include "platform/Types.h"

namespace seam {

// Writes the whole file anew, then gives it the attributes (read-only last, as Wine keeps hidden and
// system in an attribute a plain user may not change on a read-only file).
void PutFile(const std::string& path, const std::string& bytes, plat::DWORD attributes = 0);
std::optional<std::string> FileBytes(const std::string& path);
bool FileExists(const std::string& path);
// Clears the attributes first, so that a read-only file goes too; a missing file is no error.
void RemoveFile(const std::string& path);
void SetAttributes(const std::string& path, plat::DWORD attributes);
// The files of a folder (ending in "\"), as the folder's path plus each name, sorted.
std::vector<std::string> ListFiles(const std::string& folder);
// Makes the folder (ending in "\") if needed and removes every file in it.
void EmptyFolder(const std::string& folder);
// A folder holding a name a file would take; an existing folder is kept, an empty one removed.
void MakeFolder(const std::string& path);
void RemoveFolder(const std::string& path);
// A new empty folder for one test under C:\unit, named after it; ends in "\".
std::string FreshFolder(std::string name);

}  // namespace seam
