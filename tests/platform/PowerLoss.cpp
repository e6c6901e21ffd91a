/*
 * Follows which files have unflushed bytes and fills those files with zeros when the power is
 * lost. Handles maps each open file handle to its name, because WriteFile and FlushFileBuffers
 * receive a handle alone; CreateFileA must have noted it first. The After functions turn the calls
 * into marks in Unflushed: writing sets a file's mark, flushing clears it, and renaming carries it
 * to the new name.
 */
#include "PowerLoss.h"

#include <cctype>
#include <map>
#include <vector>

#include "Real.h"

namespace seam {
namespace {

using namespace plat;

std::string Key(LPCSTR path) {
  std::string key = path ? path : "";
  for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return key;
}

std::map<HANDLE, std::string>& Handles() {
  static std::map<HANDLE, std::string> handles;
  return handles;
}
std::map<std::string, std::string>& Unflushed() {  // by key: the name as written
  static std::map<std::string, std::string> files;
  return files;
}

void MarkUnflushed(LPCSTR path) {
  if (path) Unflushed()[Key(path)] = path;
}
void Forget(LPCSTR path) { Unflushed().erase(Key(path)); }
// The state of `from` goes to `to`; a flushed file's name moved over an unflushed one makes it flushed.
void Move(LPCSTR from, LPCSTR to) {
  // The state is read before both names are forgotten, or it would be lost. The target's old mark
  // goes because its old contents are replaced.
  const bool unflushed = Unflushed().count(Key(from)) > 0;
  Forget(from);
  Forget(to);
  if (unflushed) MarkUnflushed(to);
}

}  // namespace

std::vector<std::string> UnflushedFiles() {
  std::vector<std::string> files;
  for (const auto& [key, name] : Unflushed()) files.push_back(name);
  return files;
}

namespace detail {

void Durability<CreateFileA>::After(HANDLE file, LPCSTR name, DWORD access, DWORD, void*, DWORD disposition, DWORD,
                                    HANDLE) {
  if (file == INVALID_HANDLE_VALUE || !name) return;
  Handles()[file] = name;
  if ((access & GENERIC_WRITE) && disposition == CREATE_ALWAYS) MarkUnflushed(name);  // emptied: not on the disk yet
}
// The system reuses handle values, so a stale entry could charge a later write to the wrong file.
// The file's mark stays, as closing does not flush.
void Durability<CloseHandle>::After(BOOL, HANDLE handle) { Handles().erase(handle); }
void Durability<WriteFile>::After(BOOL, HANDLE file, LPCVOID, DWORD, DWORD*, void*) {
  // A write that failed half-way has still written its half.
  const auto found = Handles().find(file);
  if (found != Handles().end()) MarkUnflushed(found->second.c_str());
}
void Durability<FlushFileBuffers>::After(BOOL ok, HANDLE file) {
  const auto found = Handles().find(file);
  if (ok && found != Handles().end()) Forget(found->second.c_str());
}
void Durability<CopyFileA>::After(BOOL, LPCSTR, LPCSTR to, BOOL) {
  if (real::GetFileAttributesA(to) != INVALID_FILE_ATTRIBUTES) MarkUnflushed(to);
}
void Durability<WritePrivateProfileStringA>::After(BOOL, LPCSTR, LPCSTR, LPCSTR, LPCSTR file) { MarkUnflushed(file); }
void Durability<MoveFileExA>::After(BOOL ok, LPCSTR from, LPCSTR to, DWORD) {
  if (ok) Move(from, to);
}
void Durability<ReplaceFileA>::After(BOOL ok, LPCSTR replaced, LPCSTR replacement, LPCSTR backup, DWORD, void*,
                                     void*) {
  if (!ok) return;
  // The backup must move first, while the replaced name still has its old state. With a flushed
  // original and an unflushed replacement, the backup ends flushed and the replaced name
  // unflushed.
  if (backup) Move(replaced, backup);
  Move(replacement, replaced);
}
void Durability<DeleteFileA>::After(BOOL ok, LPCSTR name) {
  if (ok) Forget(name);
}

void LoseUnflushedBytes() {
  // The last error is put back at the end, so the calls made here do not show in it.
  const DWORD error = real::GetLastError();
  for (const auto& [key, name] : Unflushed()) {
    const DWORD attributes = real::GetFileAttributesA(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) continue;
    const bool readOnly = attributes & FILE_ATTRIBUTE_READONLY;
    // A read-only file cannot be opened for writing; its attributes are restored afterwards.
    if (readOnly) real::SetFileAttributesA(name.c_str(), FILE_ATTRIBUTE_NORMAL);
    HANDLE file = real::CreateFileA(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      // OPEN_EXISTING keeps the length and the zeros cover all of it, so a file of 100 bytes reads
      // back as 100 zeros.
      const std::string zeros(real::GetFileSize(file, nullptr), '\0');
      DWORD written = 0;
      real::WriteFile(file, zeros.data(), static_cast<DWORD>(zeros.size()), &written, nullptr);
      real::CloseHandle(file);
    }
    if (readOnly) real::SetFileAttributesA(name.c_str(), attributes);
  }
  Unflushed().clear();
  real::SetLastError(error);
}

void ForgetFiles() {
  Handles().clear();
  Unflushed().clear();
}

}  // namespace detail
}  // namespace seam
