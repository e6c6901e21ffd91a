/*
 * Arranges and reads back files and folders for tests; writing, deleting and changing attributes
 * throw when the system refuses, so a broken set-up stops the test. SetAttributes serves PutFile
 * and RemoveFile, which clear a file's protection through it before they overwrite or delete.
 * ListFiles and EmptyFolder need the trailing backslash that FreshFolder returns, as names are
 * appended straight to the folder.
 */
#include "Files.h"

#include <direct.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "Real.h"

namespace seam {

using namespace plat;

void SetAttributes(const std::string& path, DWORD attributes) {
  constexpr DWORD kReadOnly = FILE_ATTRIBUTE_READONLY;
  // The first call sets everything but read-only, the second the full set. For hidden plus
  // read-only that is hidden alone, then both; an empty mask becomes FILE_ATTRIBUTE_NORMAL.
  const bool ok = real::SetFileAttributesA(path.c_str(), (attributes & ~kReadOnly) ? attributes & ~kReadOnly
                                                                                 : FILE_ATTRIBUTE_NORMAL) &&
                  real::SetFileAttributesA(path.c_str(), attributes ? attributes : FILE_ATTRIBUTE_NORMAL);
  if (!ok) throw std::runtime_error("cannot set the attributes of " + path);
}

void PutFile(const std::string& path, const std::string& bytes, DWORD attributes) {
  // CREATE_ALWAYS is denied on an existing read-only, hidden or system file, so the old attributes
  // go first.
  if (real::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) SetAttributes(path, 0);
  HANDLE file = real::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot create " + path);
  DWORD written = 0;
  const BOOL ok = real::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  real::CloseHandle(file);
  if (!ok || written != bytes.size()) throw std::runtime_error("cannot write " + path);
  if (attributes) SetAttributes(path, attributes);
}

std::optional<std::string> FileBytes(const std::string& path) {
  HANDLE file = real::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  std::string bytes(real::GetFileSize(file, nullptr), '\0');
  DWORD read = 0;
  const BOOL ok = real::ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
  real::CloseHandle(file);
  if (!ok) throw std::runtime_error("cannot read " + path);
  bytes.resize(read);
  return bytes;
}

bool FileExists(const std::string& path) {
  const DWORD attributes = real::GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void RemoveFile(const std::string& path) {
  if (!FileExists(path)) return;
  SetAttributes(path, 0);
  if (!real::DeleteFileA(path.c_str())) throw std::runtime_error("cannot delete " + path);
}

std::vector<std::string> ListFiles(const std::string& folder) {
  std::vector<std::string> files;
  std::error_code error;
  // With the error_code overload a missing folder gives an empty list instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    if (entry.is_regular_file()) files.push_back(folder + entry.path().filename().string());
  std::sort(files.begin(), files.end());
  return files;
}

void EmptyFolder(const std::string& folder) {
  // The result is ignored because _mkdir also fails when the folder is already there. Subfolders
  // stay, as ListFiles returns regular files alone.
  _mkdir(folder.substr(0, folder.size() - 1).c_str());
  for (const auto& file : ListFiles(folder)) RemoveFile(file);
}

void MakeFolder(const std::string& path) {
  if (_mkdir(path.c_str()) != 0 && !(real::GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_DIRECTORY))
    throw std::runtime_error("cannot make the folder " + path);
}

void RemoveFolder(const std::string& path) {
  const DWORD attributes = real::GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return;
  // _rmdir refuses a folder that still holds something, which ends here as an exception.
  if (_rmdir(path.c_str()) != 0) throw std::runtime_error("cannot remove the folder " + path);
}

std::string FreshFolder(std::string name) {
  for (char& c : name)
    if (c == '/' || c == '\\') c = '_';
  _mkdir("C:\\unit");
  for (int n = 0;; ++n) {
    const std::string folder = "C:\\unit\\" + name + (n ? "." + std::to_string(n) : "");
    if (_mkdir(folder.c_str()) == 0) return folder + "\\";
    if (n > 1000) throw std::runtime_error("cannot make a folder for " + name);
  }
}

}  // namespace seam
