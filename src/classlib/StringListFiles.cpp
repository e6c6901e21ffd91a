// A list's files: the part of the list that calls the system.
#include "classlib/Handles.h"
#include "classlib/StringList.h"
#include "classlib/SysUtils.h"
#include "platform/Platform.h"

// Reads the whole file before the update scope opens, so a file that cannot be opened or read
// throws with the list still unchanged.
void TStringList::LoadFromFile(const std::string& fileName) {
  const TSharedString bytes = ReadWholeFileShared(fileName);
  TUpdateScope update(*this);
  SetTextStr(bytes);
}

void TStringList::SaveToFile(const std::string& fileName) const {
  TFileHandle file(plat::CreateFileA(fileName.c_str(), plat::GENERIC_WRITE, 0, nullptr, plat::CREATE_ALWAYS,
                                     plat::FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) throw EFCreateError(Format("Cannot create file \"%s\"", fileName));
  std::string bytes = GetTextStr();
  plat::DWORD done = 0;
  // An empty text leaves a file of zero bytes. Comparing done with the full size makes a partial
  // write an error even when WriteFile reports success.
  if (!bytes.empty() &&
      (!plat::WriteFile(file.Get(), bytes.data(), static_cast<plat::DWORD>(bytes.size()), &done, nullptr) ||
       done != bytes.size()))
    throw EWriteError("Stream write error");
}
