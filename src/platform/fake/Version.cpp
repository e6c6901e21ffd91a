// Version resources of the fake platform. A block is serialised in the documented tree form
// (each node: WORD wLength, WORD wValueLength, key, padding to 4, value, padding, children) with
// 8-bit keys, and VerQueryValueA walks whatever buffer it is given, as the real one does.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>

#include "platform/Kernel.h"
#include "platform/fake/Fake.h"
#include "platform/fake/FakeVersion.h"
#include "platform/fake/FileSystem.h"

namespace {

using plat::DWORD;
using plat::WORD;

// The cast to unsigned char is needed because std::tolower is undefined for negative values other
// than EOF.
std::string Lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::map<std::string, std::string>& Blocks() {
  static std::map<std::string, std::string> blocks;
  return blocks;
}

// Initialising this constant registers the reset before main; the comma expression only supplies
// the value. Blocks() builds its map on first use, so the order of static initialisation does not
// matter.
const bool registered = (fake::RegisterReset([] { Blocks().clear(); }), true);

void Pad(std::string& out) {
  while (out.size() % 4) out += '\0';
}

void PutWord(std::string& out, std::size_t at, std::size_t value) {
  out[at] = static_cast<char>(value & 0xFF);
  out[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

// Appends one node; `children` appends its children.
template <class Children>
void Node(std::string& out, const std::string& key, const std::string& value, Children children) {
  // Pads before the node, not after it, so a node's length leaves out the gap to its next sibling.
  // VerQueryValueA has to align again when it steps on.
  Pad(out);
  // An offset, not a pointer, because the appends below may reallocate the string.
  std::size_t start = out.size();
  out.append(4, '\0');
  out += key;
  out += '\0';
  Pad(out);
  out += value;
  children();
  // The length covers the children, so it can only be written once they are in place. A
  // "Translation" leaf with one pair has 4 header bytes, 12 of key and 4 of value: length 20,
  // value length 4.
  PutWord(out, start, out.size() - start);
  PutWord(out, start + 2, value.size());
}

void Leaf(std::string& out, const std::string& key, const std::string& value) {
  Node(out, key, value, [] {});
}

std::string Serialise(const fake::VersionInfo& info) {
  std::string out;
  std::string fixed;
  if (info.fixed) fixed.assign(reinterpret_cast<const char*>(&*info.fixed), sizeof(plat::VS_FIXEDFILEINFO));
  Node(out, "VS_VERSION_INFO", fixed, [&] {
    if (!info.stringTables.empty())
      Node(out, "StringFileInfo", "", [&] {
        for (const auto& table : info.stringTables)
          Node(out, table.key, "", [&] {
            // The terminating zero belongs to the value, so "1.0" is stored with value length 4.
            for (const auto& [name, text] : table.values) Leaf(out, name, text + '\0');
          });
      });
    if (!info.translations.empty())
      Node(out, "VarFileInfo", "", [&] {
        // Each translation is copied as 4 raw bytes, so the element type must be exactly that
        // size.
        std::string pairs(reinterpret_cast<const char*>(info.translations.data()), info.translations.size() * 4);
        Leaf(out, "Translation", pairs);
      });
  });
  return out;
}

// Goes through unsigned char so that bytes from 0x80 up are not sign-extended into the high half.
// Reading bytewise also allows any alignment.
WORD WordAt(const char* p) {
  return static_cast<WORD>(static_cast<unsigned char>(p[0]) | (static_cast<unsigned char>(p[1]) << 8));
}

struct NodeView {
  const char* start;
  WORD length;
  WORD valueLength;
  const char* key;
  const char* value;
  const char* children;  // up to start + length
};

// Aligns the offset from base, not the address, because the caller's buffer may start anywhere.
// Offset 19 moves to 20, and 20 stays.
const char* Align(const char* base, const char* p) { return p + ((4 - (p - base) % 4) % 4); }

// Undoes the layout written by Node. p must point at a complete node: no buffer size is passed in,
// and the key is measured up to its zero byte.
NodeView Read(const char* base, const char* p) {
  NodeView n{p, WordAt(p), WordAt(p + 2), p + 4, nullptr, nullptr};
  n.value = Align(base, n.key + std::strlen(n.key) + 1);
  n.children = Align(base, n.value + n.valueLength);
  return n;
}

}  // namespace

namespace fake {

// Two 16-bit parts share each DWORD: 5.1.2600.0 gives 0x00050001 and 0x0A280000. The product
// version repeats the file version, and fields not set here stay zero.
plat::VS_FIXEDFILEINFO FixedFileInfo(WORD major, WORD minor, WORD release, WORD build) {
  plat::VS_FIXEDFILEINFO f{};
  f.dwSignature = plat::VS_FFI_SIGNATURE;
  f.dwStrucVersion = 0x00010000;
  f.dwFileVersionMS = static_cast<DWORD>(major) << 16 | minor;
  f.dwFileVersionLS = static_cast<DWORD>(release) << 16 | build;
  f.dwProductVersionMS = f.dwFileVersionMS;
  f.dwProductVersionLS = f.dwFileVersionLS;
  f.dwFileFlagsMask = 0x3F;
  f.dwFileOS = 0x40004;  // VOS_NT_WINDOWS32
  f.dwFileType = 1;      // VFT_APP
  return f;
}

VersionInfo FixedVersion(WORD major, WORD minor, WORD release, WORD build) {
  return VersionInfo{FixedFileInfo(major, minor, release, build), {}, {}};
}

// The block is serialised now, so later changes to info have no effect. An earlier block under the
// same name, in whatever letter case, is replaced.
void PutVersionInfo(const std::string& fileName, const VersionInfo& info) {
  Blocks()[Lower(fileName)] = Serialise(info);
}

void RemoveVersionInfo(const std::string& fileName) { Blocks().erase(Lower(fileName)); }

}  // namespace fake

namespace plat {

DWORD GetFileVersionInfoSizeA(LPCSTR name, DWORD* handle) {
  fake::Record("GetFileVersionInfoSizeA(" + fake::Arg(name) + ")");
  if (handle) *handle = 0;
  if (fake::ShouldFail("GetFileVersionInfoSizeA")) return 0;
  if (!name) return fake::SetLastErrorCode(ERROR_INVALID_PARAMETER), 0;
  auto it = Blocks().find(Lower(name));
  if (it == Blocks().end()) {
    // Tells a file that exists without a version block from one that is not there at all.
    bool exists = fake::FileSystem::Instance().Find(name) != nullptr;
    fake::SetLastErrorCode(exists ? ERROR_RESOURCE_TYPE_NOT_FOUND : ERROR_FILE_NOT_FOUND);
    return 0;
  }
  return static_cast<DWORD>(it->second.size());
}

BOOL GetFileVersionInfoA(LPCSTR name, DWORD handle, DWORD size, LPVOID data) {
  fake::Record("GetFileVersionInfoA(" + fake::Arg(name) + ", " + std::to_string(handle) + ", " +
               std::to_string(size) + ")");
  if (fake::ShouldFail("GetFileVersionInfoA")) return FALSE;
  if (!name || !data) return fake::SetLastErrorCode(ERROR_INVALID_PARAMETER), FALSE;
  auto it = Blocks().find(Lower(name));
  if (it == Blocks().end()) return fake::SetLastErrorCode(ERROR_RESOURCE_TYPE_NOT_FOUND), FALSE;
  // A short buffer gets the beginning of the block, as the real function does.
  std::memcpy(data, it->second.data(), std::min<std::size_t>(size, it->second.size()));
  return TRUE;
}

// Walks down the tree one path component at a time, ignoring letter case. The result points into
// the caller's block, so it lives only as long as that buffer. On failure neither output is
// written.
BOOL VerQueryValueA(LPCVOID block, LPCSTR subBlock, LPVOID* buffer, UINT* size) {
  fake::Record("VerQueryValueA(" + fake::Arg(subBlock) + ")");
  if (fake::ShouldFail("VerQueryValueA")) return FALSE;
  if (!block || !subBlock || !buffer) return FALSE;
  const char* base = static_cast<const char*>(block);
  NodeView node = Read(base, base);
  std::string path = subBlock;
  std::size_t pos = 0;
  while (pos < path.size()) {
    // Separators are skipped singly, so the path "\" names no child and leaves the root, whose
    // value is the fixed file info.
    if (path[pos] == '\\') {
      ++pos;
      continue;
    }
    std::size_t end = path.find('\\', pos);
    if (end == std::string::npos) end = path.size();
    std::string name = Lower(path.substr(pos, end - pos));
    pos = end;
    bool found = false;
    for (const char* p = node.children; p < node.start + node.length;) {
      NodeView child = Read(base, p);
      // A zero length would leave p where it is and the loop would never end.
      if (child.length == 0) break;
      if (Lower(child.key) == name) {
        node = child;
        found = true;
        break;
      }
      p = Align(base, child.start + child.length);
    }
    if (!found) return FALSE;
  }
  *buffer = const_cast<char*>(node.value);
  // The size is in bytes: a string counts its terminating zero, and a translation table has 4 per
  // pair.
  if (size) *size = node.valueLength;
  return TRUE;
}

}  // namespace plat
