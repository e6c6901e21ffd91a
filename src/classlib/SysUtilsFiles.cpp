// File names and files: the part of SysUtils that asks the system (its lead bytes, its files).
#include "classlib/Handles.h"
#include "classlib/MbcsUtils.h"
#include "classlib/SysUtils.h"
#include "platform/Platform.h"

std::size_t LastDelimiter(const std::string& delimiters, const std::string& text) {
  const TLeadBytes leadBytes = TLeadBytes::OfSystem();
  std::size_t last = std::string::npos;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (leadBytes.Contains(static_cast<unsigned char>(text[i]))) {
      ++i;  // skip the trail byte: it may be 0x5C, the byte of "\"
      continue;
    }
    if (delimiters.find(text[i]) != std::string::npos) last = i;
  }
  return last;
}

namespace {

// The program's paths come from Windows with "\": a "/" in one is not taken for a separator.
constexpr const char* kPathDelimiters = "\\:";

std::size_t FileNameStart(const std::string& path) {
  std::size_t p = LastDelimiter(kPathDelimiters, path);
  return p == std::string::npos ? 0 : p + 1;
}
}  // namespace

std::string ExtractFilePath(const std::string& fileName) { return fileName.substr(0, FileNameStart(fileName)); }

std::string ExtractFileName(const std::string& fileName) { return fileName.substr(FileNameStart(fileName)); }

std::string ChangeFileExt(const std::string& fileName, const std::string& extension) {
  std::size_t p = LastDelimiter(std::string(".") + kPathDelimiters, fileName);
  if (p == std::string::npos || fileName[p] != '.') return fileName + extension;
  return fileName.substr(0, p) + extension;
}

bool FileExists(const std::string& fileName) {
  plat::DWORD attributes = plat::GetFileAttributesA(fileName.c_str());
  return attributes != plat::INVALID_FILE_ATTRIBUTES && !(attributes & plat::FILE_ATTRIBUTE_DIRECTORY);
}

namespace {

// Opens a file below 4 GiB and hands its handle and size to `read`. A file that another program
// holds open for writing is read as it stands, as an editor reads it.
template <class Read>
auto ReadWhole(const std::string& fileName, Read&& read) {
  TFileHandle file(plat::CreateFileA(fileName.c_str(), plat::GENERIC_READ, plat::FILE_SHARE_READ | plat::FILE_SHARE_WRITE,
                                     nullptr,
                                     plat::OPEN_EXISTING, plat::FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) throw EFOpenError(Format("Cannot open file \"%s\"", fileName));
  plat::DWORD high = 0;
  plat::DWORD size = plat::GetFileSize(file.Get(), &high);
  if (size == plat::INVALID_FILE_SIZE || high != 0) throw EFOpenError(Format("Cannot open file \"%s\"", fileName));
  return read(file.Get(), size);
}

void ReadExactly(plat::HANDLE file, char* bytes, plat::DWORD size) {
  plat::DWORD done = 0;
  if (size && (!plat::ReadFile(file, bytes, size, &done, nullptr) || done != size))
    throw EStreamError("Stream read error");
}

}  // namespace

std::string ReadWholeFile(const std::string& fileName) {
  return ReadWhole(fileName, [](plat::HANDLE file, plat::DWORD size) {
    std::string bytes(size, '\0');
    ReadExactly(file, bytes.data(), size);
    return bytes;
  });
}

// Read straight into the block that the lines will share: no copy, and no zeroing first.
TSharedString ReadWholeFileShared(const std::string& fileName) {
  return ReadWhole(fileName, [](plat::HANDLE file, plat::DWORD size) {
    return TSharedString::Make(size, [&](char* bytes) { ReadExactly(file, bytes, size); });
  });
}
