// Files of the fake platform, with the rules Windows applies to an existing file in one place
// (Refusal); the shared file cases (tests/common/FileCases.*) hold them against Wine.
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <set>

#include "platform/Kernel.h"
#include "platform/fake/Fake.h"
#include "platform/fake/FileSystem.h"

namespace {

using fake::FileSystem;

struct OpenFile {
  std::string path;
  bool writing;
  std::size_t position = 0;
};

std::set<OpenFile*>& Handles() {
  static std::set<OpenFile*> handles;
  return handles;
}

OpenFile* FromHandle(plat::HANDLE h) {
  auto* f = static_cast<OpenFile*>(h);
  return Handles().count(f) ? f : nullptr;
}

bool Fail(plat::DWORD code) {
  fake::SetLastErrorCode(code);
  return false;
}

// Named objects by name: held by another process, and the handles this one has open to each.
struct NamedObjects {
  std::set<std::string> heldElsewhere;
  std::map<plat::HANDLE, std::string> open;
  plat::LONG_PTR next = 0x3000;
};

NamedObjects& Named() {
  static NamedObjects named;
  return named;
}

const bool registered = (fake::RegisterReset([] { Named() = NamedObjects{}; }), true);

// What a call does to a file that exists already.
enum class Change {
  Replace,  // its content goes; the new file asks for newAttributes (CopyFileA, CREATE_ALWAYS)
  Rename,   // another file takes its name (MoveFileExA with MOVEFILE_REPLACE_EXISTING)
  Delete,
  Write,  // opened for writing as it stands
};

// The error Windows gives, or 0 where the change is allowed. A read-only file refuses every
// change; a hidden or system file lets itself be replaced only by a file that keeps those
// attributes, though a rename may replace it.
plat::DWORD Refusal(const FileSystem::File& file, Change change, plat::DWORD newAttributes = 0) {
  using namespace plat;
  if (file.attributes & FILE_ATTRIBUTE_READONLY) return ERROR_ACCESS_DENIED;
  if (change == Change::Replace && (file.attributes & ~newAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)))
    return ERROR_ACCESS_DENIED;
  return ERROR_SUCCESS;
}

}  // namespace

namespace fake {
void HoldNamedObjectElsewhere(const std::string& name) { Named().heldElsewhere.insert(name); }
int OpenNamedObjects() { return static_cast<int>(Named().open.size()); }
}  // namespace fake

namespace plat {

BOOL CopyFileA(LPCSTR from, LPCSTR to, BOOL failIfExists) {
  fake::Record("CopyFileA(" + fake::Arg(from) + ", " + fake::Arg(to) + ", " + std::to_string(failIfExists) + ")");
  auto& fs = FileSystem::Instance();
  auto* source = from ? fs.Find(from) : nullptr;
  auto failure = fake::ShouldFail("CopyFileA");
  if (failure) {
    if (failure->kind == fake::FailKind::Partial && source && to) {
      auto* target = fs.Find(to);
      if (!target || !(target->attributes & FILE_ATTRIBUTE_READONLY))
        fs.Put(to, source->bytes.substr(0, source->bytes.size() / 2), FILE_ATTRIBUTE_ARCHIVE);
    }
    return FALSE;
  }
  if (!source || !to) return Fail(ERROR_FILE_NOT_FOUND);
  if (fs.IsDirectory(to)) return Fail(ERROR_ACCESS_DENIED);
  if (auto* target = fs.Find(to)) {
    if (failIfExists) return Fail(80 /* ERROR_FILE_EXISTS */);
    // The copy asks for the source's attributes.
    if (DWORD refusal = Refusal(*target, Change::Replace, source->attributes)) return Fail(refusal);
  }
  std::string bytes = source->bytes;
  DWORD attributes = source->attributes | FILE_ATTRIBUTE_ARCHIVE;
  fs.Put(to, std::move(bytes), attributes);
  return TRUE;
}

BOOL DeleteFileA(LPCSTR name) {
  fake::Record("DeleteFileA(" + fake::Arg(name) + ")");
  if (fake::ShouldFail("DeleteFileA")) return FALSE;
  auto& fs = FileSystem::Instance();
  auto* f = name ? fs.Find(name) : nullptr;
  if (!f) return Fail(ERROR_FILE_NOT_FOUND);
  if (DWORD refusal = Refusal(*f, Change::Delete)) return Fail(refusal);
  fs.Remove(name);
  return TRUE;
}

// A rename: the file keeps its bytes and attributes. A target is replaced only when asked, and
// never a folder. MOVEFILE_WRITE_THROUGH changes nothing in memory; tests assert it in the record.
BOOL MoveFileExA(LPCSTR from, LPCSTR to, DWORD flags) {
  fake::Record("MoveFileExA(" + fake::Arg(from) + ", " + fake::Arg(to) + ", " + std::to_string(flags) + ")");
  if (fake::ShouldFail("MoveFileExA")) return FALSE;
  auto& fs = FileSystem::Instance();
  auto* source = from ? fs.Find(from) : nullptr;
  if (!source || !to) return Fail(ERROR_FILE_NOT_FOUND);
  if (fs.IsDirectory(to)) return Fail(ERROR_ACCESS_DENIED);
  if (auto* target = fs.Find(to)) {
    if (!(flags & MOVEFILE_REPLACE_EXISTING)) return Fail(183 /* ERROR_ALREADY_EXISTS */);
    if (DWORD refusal = Refusal(*target, Change::Rename)) return Fail(refusal);
  }
  std::string bytes = source->bytes;
  const DWORD attributes = source->attributes;
  fs.Remove(from);
  fs.Put(to, std::move(bytes), attributes);
  return TRUE;
}

// Windows' rule: the replaced file keeps its attributes (and permissions) and takes the
// replacement's bytes (Wine's gives it the replacement's attributes); a read-only one stays.
BOOL ReplaceFileA(LPCSTR replaced, LPCSTR replacement, LPCSTR backup, DWORD flags, void*, void*) {
  fake::Record("ReplaceFileA(" + fake::Arg(replaced) + ", " + fake::Arg(replacement) + ", " + fake::Arg(backup) + ", " +
               std::to_string(flags) + ")");
  if (fake::ShouldFail("ReplaceFileA")) return FALSE;
  auto& fs = FileSystem::Instance();
  auto* target = replaced ? fs.Find(replaced) : nullptr;
  auto* source = replacement ? fs.Find(replacement) : nullptr;
  if (!target)
    return Fail(replaced && fs.IsDirectory(replaced) ? ERROR_UNABLE_TO_REMOVE_REPLACED : ERROR_FILE_NOT_FOUND);
  if (!source) return Fail(ERROR_FILE_NOT_FOUND);
  if (target->attributes & FILE_ATTRIBUTE_READONLY) return Fail(ERROR_ACCESS_DENIED);
  target->bytes = source->bytes;
  fs.Remove(replacement);
  return TRUE;
}

DWORD GetFileAttributesA(LPCSTR name) {
  if (fake::ShouldFail("GetFileAttributesA") || !name) return INVALID_FILE_ATTRIBUTES;
  auto& fs = FileSystem::Instance();
  if (auto* f = fs.Find(name)) return f->attributes ? f->attributes : FILE_ATTRIBUTE_NORMAL;
  if (fs.IsDirectory(name)) return FILE_ATTRIBUTE_DIRECTORY;
  Fail(ERROR_FILE_NOT_FOUND);
  return INVALID_FILE_ATTRIBUTES;
}

BOOL SetFileAttributesA(LPCSTR name, DWORD attributes) {
  fake::Record("SetFileAttributesA(" + fake::Arg(name) + ", " + std::to_string(attributes) + ")");
  if (fake::ShouldFail("SetFileAttributesA")) return FALSE;
  auto* f = name ? FileSystem::Instance().Find(name) : nullptr;
  if (!f) return Fail(ERROR_FILE_NOT_FOUND);
  f->attributes = attributes == FILE_ATTRIBUTE_NORMAL ? 0 : attributes;
  return TRUE;
}

HANDLE CreateFileA(LPCSTR name, DWORD access, DWORD, void*, DWORD disposition, DWORD attributes, HANDLE) {
  fake::Record("CreateFileA(" + fake::Arg(name) + ")");
  if (fake::ShouldFail("CreateFileA") || !name) return INVALID_HANDLE_VALUE;
  auto& fs = FileSystem::Instance();
  bool writing = (access & GENERIC_WRITE) != 0;
  auto* f = fs.Find(name);
  if (disposition == OPEN_EXISTING) {
    if (!f) return Fail(fs.IsDirectory(name) ? ERROR_ACCESS_DENIED : ERROR_FILE_NOT_FOUND), INVALID_HANDLE_VALUE;
    if (DWORD refusal = writing ? Refusal(*f, Change::Write) : ERROR_SUCCESS)
      return Fail(refusal), INVALID_HANDLE_VALUE;
  } else if (disposition == CREATE_ALWAYS) {
    if (fs.IsDirectory(name)) return Fail(ERROR_ACCESS_DENIED), INVALID_HANDLE_VALUE;
    if (DWORD refusal = f ? Refusal(*f, Change::Replace, attributes) : ERROR_SUCCESS)
      return Fail(refusal), INVALID_HANDLE_VALUE;
    fs.Put(name, std::string(), f ? f->attributes : FILE_ATTRIBUTE_ARCHIVE);
  } else {
    return Fail(ERROR_INVALID_PARAMETER), INVALID_HANDLE_VALUE;
  }
  auto* open = new OpenFile{name, writing};
  Handles().insert(open);
  return open;
}

DWORD GetFileSize(HANDLE h, DWORD* high) {
  auto* open = FromHandle(h);
  auto* f = open ? FileSystem::Instance().Find(open->path) : nullptr;
  if (!f) return Fail(ERROR_INVALID_HANDLE), INVALID_FILE_SIZE;
  if (high) *high = static_cast<DWORD>(static_cast<std::uint64_t>(f->bytes.size()) >> 32);
  return static_cast<DWORD>(f->bytes.size());
}

BOOL ReadFile(HANDLE h, LPVOID buffer, DWORD size, DWORD* read, void*) {
  if (read) *read = 0;
  auto* open = FromHandle(h);
  auto* f = open ? FileSystem::Instance().Find(open->path) : nullptr;
  if (!f || open->writing) return Fail(ERROR_INVALID_HANDLE);
  if (fake::ShouldFail("ReadFile")) return FALSE;
  std::size_t n = std::min<std::size_t>(size, f->bytes.size() - std::min(open->position, f->bytes.size()));
  if (n) std::memcpy(buffer, f->bytes.data() + open->position, n);
  open->position += n;
  if (read) *read = static_cast<DWORD>(n);
  return TRUE;
}

BOOL WriteFile(HANDLE h, LPCVOID buffer, DWORD size, DWORD* written, void*) {
  if (written) *written = 0;
  auto* open = FromHandle(h);
  auto* f = open ? FileSystem::Instance().Find(open->path) : nullptr;
  if (!f || !open->writing) return Fail(ERROR_INVALID_HANDLE);
  DWORD n = size;
  auto failure = fake::ShouldFail("WriteFile");
  if (failure) {
    if (failure->kind != fake::FailKind::Partial) return FALSE;
    n = size / 2;
  }
  const char* bytes = static_cast<const char*>(buffer);
  f->bytes.replace(open->position, std::min<std::size_t>(n, f->bytes.size() - open->position), bytes, n);
  open->position += n;
  if (written) *written = n;
  return failure ? FALSE : TRUE;
}

HANDLE CreateMutexA(void*, BOOL, LPCSTR name) {
  fake::Record("CreateMutexA(" + fake::Arg(name) + ")");
  if (fake::ShouldFail("CreateMutexA")) return nullptr;
  auto& named = Named();
  bool exists = false;
  if (name) {
    exists = named.heldElsewhere.count(name) != 0;
    for (const auto& [handle, openName] : named.open) exists = exists || openName == name;
  }
  auto* handle = reinterpret_cast<HANDLE>(named.next++);
  named.open[handle] = name ? name : "";
  fake::SetLastErrorCode(exists ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return handle;
}

BOOL CloseHandle(HANDLE h) {
  auto* open = FromHandle(h);
  if (!open && Named().open.count(h)) {
    Named().open.erase(h);
    fake::Record("CloseHandle(named object)");
    return TRUE;
  }
  if (!open && fake::CloseOtherHandle(h)) {
    fake::Record("CloseHandle(token)");
    return TRUE;
  }
  if (!open) {
    fake::Record("CloseHandle(?)");
    return Fail(ERROR_INVALID_HANDLE);
  }
  Handles().erase(open);
  delete open;
  return TRUE;
}

}  // namespace plat
