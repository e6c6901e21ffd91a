#include "FileCases.h"

#include <cstdio>

#include "platform/Kernel.h"

namespace filecases {
namespace {

constexpr plat::DWORD kReadOnly = plat::FILE_ATTRIBUTE_READONLY;
constexpr plat::DWORD kHidden = plat::FILE_ATTRIBUTE_HIDDEN;
constexpr plat::DWORD kSystem = plat::FILE_ATTRIBUTE_SYSTEM;
constexpr plat::DWORD kBits = kReadOnly | kHidden | kSystem;

// Hidden and system first: Wine keeps them in an extended attribute, which a plain user may no
// longer set once the file is read-only.
bool SetBits(const std::string& path, plat::DWORD bits) {
  if (!bits) return true;
  return plat::SetFileAttributesA(path.c_str(),
                                  (bits & ~kReadOnly) ? bits & ~kReadOnly : plat::FILE_ATTRIBUTE_NORMAL) &&
         plat::SetFileAttributesA(path.c_str(), bits);
}

std::string Bits(const std::string& path) {
  const plat::DWORD attributes = plat::GetFileAttributesA(path.c_str());
  if (attributes == plat::INVALID_FILE_ATTRIBUTES) return "";
  char text[32];
  std::snprintf(text, sizeof text, " 0x%lx", static_cast<unsigned long>(attributes & kBits));
  return text;
}

}  // namespace

const std::vector<Case>& All() {
  // Wine (8.0, plain user) lets a copy or a new file replace a hidden or system file whatever
  // attributes it asks for, keeping the old bits.
  static const std::vector<Case> cases = {
      {"copy over a plain file", Op::Copy, 0, 0, "ok new 0x0"},
      {"copy over a read-only file", Op::Copy, 0, kReadOnly, "refused 5 old 0x1"},
      {"copy over a hidden file", Op::Copy, 0, kHidden, "refused 5 old 0x2", "ok new 0x2"},
      {"copy over a system file", Op::Copy, 0, kSystem, "refused 5 old 0x4", "ok new 0x4"},
      {"copy of a hidden and system file over one", Op::Copy, kHidden | kSystem, kHidden | kSystem, "ok new 0x6"},
      {"create over a read-only file", Op::Create, 0, kReadOnly, "refused 5 old 0x1"},
      {"create over a hidden file", Op::Create, 0, kHidden, "refused 5 old 0x2", "ok new 0x2"},
      {"create over a system file", Op::Create, 0, kSystem, "refused 5 old 0x4", "ok new 0x4"},
      {"move onto a file without asking to replace it", Op::Move, 0, 0, "refused 183 old 0x0"},
      {"move replacing a plain file", Op::MoveReplacing, 0, 0, "ok new 0x0"},
      // A rename over a read-only file is a Unix rename under Wine, which the folder allows.
      {"move replacing a read-only file", Op::MoveReplacing, 0, kReadOnly, "refused 5 old 0x1", "ok new 0x0"},
      // ReplaceFileA: on Windows the replaced file keeps its attributes and takes the new bytes;
      // Wine renames the replacement into place, its attributes with it. A read-only file stays.
      {"replace a plain file", Op::Replace, 0, 0, "ok new 0x0"},
      {"replace a hidden and system file", Op::Replace, 0, kHidden | kSystem, "ok new 0x6", "ok new 0x0"},
      {"replace a plain file by a hidden one", Op::Replace, kHidden, 0, "ok new 0x0", "ok new 0x2"},
      {"replace a read-only file", Op::Replace, 0, kReadOnly, "refused 5 old 0x1"},
      {"delete a read-only file", Op::Delete, 0, kReadOnly, "refused 5 old 0x1"},
      {"delete a hidden and system file", Op::Delete, 0, kHidden | kSystem, "ok (none)"},
  };
  return cases;
}

std::string Run(const Case& c, const std::string& folder, const Files& files) {
  const std::string source = folder + "source.txt";
  const std::string target = folder + "target.txt";
  for (const auto& path : {source, target}) {
    plat::SetFileAttributesA(path.c_str(), plat::FILE_ATTRIBUTE_NORMAL);
    plat::DeleteFileA(path.c_str());
  }
  files.write(source, "new");
  files.write(target, "old");
  if (!SetBits(source, c.sourceAttributes) || !SetBits(target, c.targetAttributes)) return "attributes not set";

  plat::BOOL ok = plat::FALSE;
  switch (c.op) {
    case Op::Copy:
      ok = plat::CopyFileA(source.c_str(), target.c_str(), plat::FALSE);
      break;
    case Op::Create: {
      plat::HANDLE h = plat::CreateFileA(target.c_str(), plat::GENERIC_WRITE, 0, nullptr, plat::CREATE_ALWAYS,
                                         plat::FILE_ATTRIBUTE_NORMAL, nullptr);
      ok = h != plat::INVALID_HANDLE_VALUE;
      if (ok) {
        plat::DWORD written = 0;
        plat::WriteFile(h, "new", 3, &written, nullptr);
        plat::CloseHandle(h);
      }
      break;
    }
    case Op::Move:
      ok = plat::MoveFileExA(source.c_str(), target.c_str(), 0);
      break;
    case Op::MoveReplacing:
      ok = plat::MoveFileExA(source.c_str(), target.c_str(), plat::MOVEFILE_REPLACE_EXISTING);
      break;
    case Op::Replace:
      ok = plat::ReplaceFileA(target.c_str(), source.c_str(), nullptr, 0, nullptr, nullptr);
      break;
    case Op::Delete:
      ok = plat::DeleteFileA(target.c_str());
      break;
  }
  const plat::DWORD error = ok ? 0 : plat::GetLastError();
  std::string answer = ok ? "ok" : "refused " + std::to_string(error);
  answer += " " + files.read(target) + Bits(target);
  // Left writable, so that whoever runs the cases can clear them away.
  for (const auto& path : {source, target}) plat::SetFileAttributesA(path.c_str(), plat::FILE_ATTRIBUTE_NORMAL);
  return answer;
}

}  // namespace filecases
