/*
 * Holds the simulated files and directories in one process-wide object, which the free functions
 * at the end expose to tests. Every path becomes a key through KeyOf before a lookup, so c:/a.txt
 * and C:\A.TXT name the same entry. Files and directories are kept apart: storing a file creates
 * no directory entry. Nothing here records a call or consults the injected failures.
 */
#include "platform/fake/FileSystem.h"

#include <cctype>

#include "platform/Kernel.h"
#include "platform/fake/Fake.h"

namespace fake {

FileSystem& FileSystem::Instance() {
  static FileSystem fs;
  return fs;
}

void FileSystem::Clear() {
  files_.clear();
  directories_.clear();
}

std::string FileSystem::KeyOf(const std::string& path) {
  std::string key = path;
  for (char& c : key) {
    if (c == '/') c = '\\';
    // toupper is undefined for negative values, which bytes above 0x7F would be where char is
    // signed, hence the cast.
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return key;
}

FileSystem::File* FileSystem::Find(const std::string& path) {
  auto it = files_.find(KeyOf(path));
  return it == files_.end() ? nullptr : &it->second;
}

bool FileSystem::IsDirectory(const std::string& path) const {
  std::string key = KeyOf(path);
  while (key.size() > 3 && key.back() == '\\') key.pop_back();
  return directories_.count(key) != 0;
}

FileSystem::File& FileSystem::Put(const std::string& path, std::string bytes, plat::DWORD attributes) {
  File& f = files_[KeyOf(path)];
  // Overwriting keeps the spelling of the first Put, and Paths reports that one.
  if (f.path.empty()) f.path = path;
  f.bytes = std::move(bytes);
  f.attributes = attributes;
  return f;
}

bool FileSystem::Remove(const std::string& path) { return files_.erase(KeyOf(path)) != 0; }

void FileSystem::AddDirectory(const std::string& path) {
  std::string key = KeyOf(path);
  while (key.size() > 3 && key.back() == '\\') key.pop_back();
  directories_[key] = plat::FILE_ATTRIBUTE_DIRECTORY;
}

std::vector<std::string> FileSystem::Paths() const {
  std::vector<std::string> out;
  for (const auto& [key, f] : files_) out.push_back(f.path);
  return out;
}

void PutFile(const std::string& path, const std::string& bytes, plat::DWORD attributes) {
  FileSystem::Instance().Put(path, bytes, attributes);
}

std::optional<std::string> FileBytes(const std::string& path) {
  auto* f = FileSystem::Instance().Find(path);
  if (!f) return std::nullopt;
  // An empty file gives an empty string, distinct from nullopt for a missing one.
  return f->bytes;
}

bool FileExists(const std::string& path) { return FileSystem::Instance().Find(path) != nullptr; }
void RemoveFile(const std::string& path) { FileSystem::Instance().Remove(path); }
void AddDirectory(const std::string& path) { FileSystem::Instance().AddDirectory(path); }
std::vector<std::string> ListFiles() { return FileSystem::Instance().Paths(); }

void SetAttributes(const std::string& path, plat::DWORD attributes) {
  if (auto* f = FileSystem::Instance().Find(path)) f->attributes = attributes;
}

}  // namespace fake
