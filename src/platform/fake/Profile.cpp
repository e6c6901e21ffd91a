/*
 * Plays the two private profile calls on files held in the fake file system. Each call parses the
 * whole file into a Document, reads or edits that, and a write that changed something serializes
 * it and puts the file back. Nothing is cached between calls, so a change made to the file by
 * other means is seen at once.
 */
#include <algorithm>
#include <cstring>

#include "platform/Kernel.h"
#include "platform/Profile.h"
#include "platform/fake/Fake.h"
#include "platform/fake/FileSystem.h"
#include "platform/fake/ProfileModel.h"

namespace {

using namespace fake::profile;

// Copies a list of zero-terminated names plus a final zero, cut short the way the real function
// cuts it (the result then is nSize - 2).
plat::DWORD CopyList(const std::vector<std::string>& names, plat::LPSTR out, plat::DWORD size) {
  if (!out || size == 0) return 0;
  // Handled apart because size - 2 below would wrap around.
  if (size == 1) {
    out[0] = '\0';
    return 0;
  }
  std::string all;
  for (const auto& n : names) {
    all += n;
    all += '\0';
  }
  // The names "a" and "bc" make 5 bytes with their zeros. A buffer of 6 takes them all and the
  // result is 5; a buffer of 5 gets "a", a zero, "b" and two zeros, and the result is 3.
  if (all.size() + 1 <= size) {
    std::memcpy(out, all.data(), all.size());
    out[all.size()] = '\0';
    return static_cast<plat::DWORD>(all.size() == 0 ? 0 : all.size());
  }
  std::memcpy(out, all.data(), size - 2);
  out[size - 2] = '\0';
  out[size - 1] = '\0';
  return size - 2;
}

plat::DWORD CopyText(const std::string& text, plat::LPSTR out, plat::DWORD size) {
  if (!out || size == 0) return 0;
  // One byte is kept for the final zero: "abcd" into a buffer of 3 gives "ab" and the result 2.
  std::size_t n = std::min<std::size_t>(text.size(), size - 1);
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
  return static_cast<plat::DWORD>(n);
}

std::string TrimRightBlanks(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace

namespace plat {

DWORD GetPrivateProfileStringA(LPCSTR app, LPCSTR key, LPCSTR def, LPSTR out, DWORD size, LPCSTR file) {
  fake::Record("GetPrivateProfileStringA(" + fake::Arg(app) + ", " + fake::Arg(key) + ", " + fake::Arg(def) +
               ", " + fake::Arg(file) + ")");
  std::string fallback = TrimRightBlanks(def ? def : "");
  if (fake::ShouldFail("GetPrivateProfileStringA") || !file) return CopyText(fallback, out, size);
  auto* f = fake::FileSystem::Instance().Find(file);
  // A missing file reads as a document with just the nameless first section, so lookups fall
  // through to the default.
  Document doc = f ? Parse(f->bytes) : Document(1);
  if (!app) return CopyList(SectionNames(doc), out, size);
  if (!key) return CopyList(KeyNames(doc, app).value_or(std::vector<std::string>{}), out, size);
  auto value = Value(doc, app, key);
  if (!value) fake::SetLastErrorCode(ERROR_FILE_NOT_FOUND);
  return CopyText(value ? *value : fallback, out, size);
}

BOOL WritePrivateProfileStringA(LPCSTR app, LPCSTR key, LPCSTR value, LPCSTR file) {
  fake::Record("WritePrivateProfileStringA(" + fake::Arg(app) + ", " + fake::Arg(key) + ", " + fake::Arg(value) +
               ", " + fake::Arg(file) + ")");
  const auto failure = fake::ShouldFail("WritePrivateProfileStringA");
  // A Partial failure goes on, to leave a half-written file behind and then report FALSE.
  if (failure && failure->kind != fake::FailKind::Partial) return FALSE;
  if (!file) {
    fake::SetLastErrorCode(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!app) return TRUE;
  auto& fs = fake::FileSystem::Instance();
  auto* f = fs.Find(file);
  if (fs.IsDirectory(file)) {
    fake::SetLastErrorCode(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  Document doc = f ? Parse(f->bytes) : Document(1);
  // A null key deletes the section, and a null value deletes the key.
  bool changed = !key ? DeleteSection(doc, app) : !value ? DeleteKey(doc, app, key) : SetValue(doc, app, key, value);
  // Returns before the read-only test, so writing a value that is already there succeeds even on a
  // read-only file.
  if (!changed) return TRUE;
  // Wine rewrites a hidden or system file and keeps those bits; only read-only refuses.
  if (f && (f->attributes & FILE_ATTRIBUTE_READONLY)) {
    fake::SetLastErrorCode(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  std::string bytes = EncodeLike(Serialize(doc), f ? f->bytes : std::string());
  // Cut short: the file rewritten up to half of its new bytes.
  if (failure) bytes.resize(bytes.size() / 2);
  fs.Put(file, std::move(bytes), f ? f->attributes : FILE_ATTRIBUTE_ARCHIVE);
  return failure ? FALSE : TRUE;
}

}  // namespace plat
