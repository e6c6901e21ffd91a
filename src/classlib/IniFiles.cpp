/*
 * Reads and writes entries of a profile file through the platform's profile functions. Reads go
 * through ReadProfile, which enlarges its buffer until the whole answer fits; ValueExists searches
 * the list that ReadSection fills, and WriteInteger goes through WriteString. Nothing is cached
 * here, so each call asks the platform afresh, and a refused write raises an Exception.
 */
#include "classlib/IniFiles.h"

#include <vector>

#include "classlib/LibraryTexts.h"
#include "platform/Platform.h"

namespace {

// The profile functions cut long results short without saying so: grow the buffer until the
// result no longer fills it.
std::string ReadProfile(const char* section, const char* key, const char* def, const std::string& file,
                        plat::DWORD slack) {
  constexpr plat::DWORD kLimit = 256u << 20;
  std::vector<char> buffer;
  for (plat::DWORD size = 2048;; size *= 2) {
    buffer.assign(size, '\0');
    plat::DWORD n = plat::GetPrivateProfileStringA(section, key, def, buffer.data(), size, file.c_str());
    // A cut result comes back as size - 1, or size - 2 for a list of names, which is what slack
    // stands for: 2047 + 1 is not below 2048, so 4096 is tried next. At kLimit the result is
    // returned even if it was cut.
    if (n + slack < size || size >= kLimit) return std::string(buffer.data(), n);
  }
}

}  // namespace

void TIniFile::ReadSection(const std::string& section, TStringList* strings) const {
  // A null key asks for the names of all keys in the section, each ended by a zero byte.
  std::string list = ReadProfile(section.c_str(), nullptr, "", FFileName, 2);
  // Clear and the Adds below reach the list's listeners as one change.
  TUpdateScope update(*strings);
  strings->Clear();
  std::size_t pos = 0;
  while (pos < list.size()) {
    std::size_t end = list.find('\0', pos);
    if (end == std::string::npos) end = list.size();
    if (end == pos) break;
    strings->Add(list.substr(pos, end - pos));
    pos = end + 1;
  }
}

std::string TIniFile::ReadString(const std::string& section, const std::string& ident,
                                 const std::string& def) const {
  return ReadProfile(section.c_str(), ident.c_str(), def.c_str(), FFileName, 1);
}

bool TIniFile::ValueExists(const std::string& section, const std::string& ident) const {
  TStringList keys;
  ReadSection(section, &keys);
  // IndexOf ignores letter case, so "Width" is found when asked for as "width".
  return keys.IndexOf(ident) >= 0;
}

void TIniFile::WriteString(const std::string& section, const std::string& ident, const std::string& value) {
  if (!plat::WritePrivateProfileStringA(section.c_str(), ident.c_str(), value.c_str(), FFileName.c_str()))
    throw Exception(Format(LibraryTexts().WriteError, FFileName));
}

void TIniFile::WriteInteger(const std::string& section, const std::string& ident, int value) {
  WriteString(section, ident, IntToStr(value));
}

void TIniFile::DeleteKey(const std::string& section, const std::string& ident) {
  // A null value, unlike an empty one, makes the platform remove the key.
  if (!plat::WritePrivateProfileStringA(section.c_str(), ident.c_str(), nullptr, FFileName.c_str()))
    throw Exception(Format(LibraryTexts().WriteError, FFileName));
}
