#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Types.h"

namespace fake {

// Whole files by path; names compare without letter case, as on Windows.
class FileSystem {
 public:
  struct File {
    std::string path;  // as first created
    std::string bytes;
    plat::DWORD attributes;
  };

  static FileSystem& Instance();
  void Clear();

  File* Find(const std::string& path);
  bool IsDirectory(const std::string& path) const;
  File& Put(const std::string& path, std::string bytes, plat::DWORD attributes);
  bool Remove(const std::string& path);
  void AddDirectory(const std::string& path);
  std::vector<std::string> Paths() const;

 private:
  static std::string KeyOf(const std::string& path);
  std::map<std::string, File> files_;
  std::map<std::string, plat::DWORD> directories_;
};

}  // namespace fake
