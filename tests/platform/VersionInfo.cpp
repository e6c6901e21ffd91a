/*
 * Builds version resource blocks byte by byte and serves them in place of a file's own.
 * AnswerVersionInfo stores a block in one process-wide map, keyed by the upper-cased path, and
 * hooks the size call and the read call, which both look the name up there when they are called. A
 * name without a block goes on to the real function. The returned scope holds both hooks and a
 * last step that puts the map back as it was for that path.
 */
#include "VersionInfo.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <optional>
#include <string>

#include "Real.h"
#include "Seam.h"

namespace seam {

using namespace plat;

namespace {

// Low byte first, as the resource format wants it: 0x1234 becomes 34 12.
void PutWord(std::string& out, WORD value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}
void PutDword(std::string& out, DWORD value) {
  PutWord(out, static_cast<WORD>(value & 0xFFFF));
  PutWord(out, static_cast<WORD>(value >> 16));
}

// wLength, wValueLength, wType (binary), the key in UTF-16 with its zero, padded to a DWORD.
std::string Root(const std::string& value) {
  // The length goes in as 0 and is patched in bytes 0 and 1 once the size is known. Header and key
  // take 6 + 32 = 38 bytes, padded to 40; a 52-byte value makes 92.
  std::string block;
  PutWord(block, 0);
  PutWord(block, static_cast<WORD>(value.size()));
  PutWord(block, 0);
  for (char c : std::string("VS_VERSION_INFO")) PutWord(block, static_cast<WORD>(c));
  PutWord(block, 0);
  while (block.size() % 4) block += '\0';
  block += value;
  block[0] = static_cast<char>(block.size() & 0xFF);
  block[1] = static_cast<char>(block.size() >> 8);
  return block;
}

std::string Folded(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
  return name;
}

std::map<std::string, std::string>& Blocks() {
  static std::map<std::string, std::string> blocks;
  return blocks;
}

const std::string* BlockOf(LPCSTR path) {
  if (!path) return nullptr;
  const auto found = Blocks().find(Folded(path));
  return found == Blocks().end() ? nullptr : &found->second;
}

}  // namespace

std::string VersionBlock(WORD major, WORD minor, WORD release, WORD build, WORD fixedLength) {
  std::string fixed;
  const DWORD ms = static_cast<DWORD>(major) << 16 | minor;
  const DWORD ls = static_cast<DWORD>(release) << 16 | build;
  for (DWORD value : {VS_FFI_SIGNATURE, DWORD{0x00010000}, ms, ls, ms, ls, DWORD{0x3F}, DWORD{0}, DWORD{0x40004},
                      DWORD{1}, DWORD{0}, DWORD{0}, DWORD{0}})
    PutDword(fixed, value);
  // This can only shorten: a fixedLength above 52 still gives 52 bytes.
  fixed.resize(std::min<std::size_t>(fixedLength, fixed.size()));
  return Root(fixed);
}

std::string VersionBlockWithoutFixedInfo() { return Root(""); }

Scope AnswerVersionInfo(const std::string& path, const std::string& block) {
  // After a Reset the answers are gone, and so are the blocks they gave.
  if (detail::slot<GetFileVersionInfoSizeA>.answers.entries.empty()) Blocks().clear();
  const std::string key = Folded(path);
  const auto found = Blocks().find(key);
  std::optional<std::string> before;
  if (found != Blocks().end()) before = found->second;
  Blocks()[key] = block;
  Scope scope = Answer<GetFileVersionInfoSizeA>([](LPCSTR name, DWORD* handle) -> DWORD {
    const std::string* block = BlockOf(name);
    if (!block) return real::GetFileVersionInfoSizeA(name, handle);
    if (handle) *handle = 0;
    return static_cast<DWORD>(block->size());
  });
  scope += Answer<GetFileVersionInfoA>([](LPCSTR name, DWORD handle, DWORD size, LPVOID data) -> BOOL {
    const std::string* block = BlockOf(name);
    if (!block) return real::GetFileVersionInfoA(name, handle, size, data);
    if (!data) {
      real::SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    // A buffer smaller than the block gets the part that fits, and the call still succeeds.
    std::memcpy(data, block->data(), std::min<std::size_t>(size, block->size()));
    return TRUE;
  });
  // The earlier block is restored only while the map still holds this scope's own, so that a
  // different block put there since is not lost.
  scope += Scope([key, block, before](bool) {
    const auto now = Blocks().find(key);
    if (now == Blocks().end() || now->second != block) return;  // a Reset came first
    if (before)
      now->second = *before;
    else
      Blocks().erase(now);
  });
  return scope;
}

}  // namespace seam
