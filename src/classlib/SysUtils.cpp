#include "classlib/SysUtils.h"

#include <cctype>
#include <charconv>

#include "classlib/Handles.h"
#include "classlib/MbcsUtils.h"
#include "platform/Platform.h"

std::string LocatedMessage(const std::source_location& where) {
  return "Exception occured at " + std::string(where.file_name()) + "(" + std::to_string(where.line()) + ").";
}

void RaiseLocated(const std::source_location& where) { throw Exception(LocatedMessage(where)); }

std::string FormatArgs(const std::string& format, const std::vector<FormatArg>& args) {
  std::string out;
  std::size_t next = 0;
  auto bad = [&]() { return EConvertError("Format '" + format + "' invalid or incompatible with argument"); };
  for (std::size_t i = 0; i < format.size(); ++i) {
    char c = format[i];
    if (c != '%') {
      out += c;
      continue;
    }
    if (++i >= format.size()) throw bad();
    char spec = format[i];
    if (spec == '%') {
      out += '%';
      continue;
    }
    if (next >= args.size()) throw bad();
    const auto& arg = args[next++].value;
    switch (spec) {
      case 's':
        if (!std::holds_alternative<std::string>(arg)) throw bad();
        out += std::get<std::string>(arg);
        break;
      case 'd':
      case 'u':
        if (!std::holds_alternative<std::int64_t>(arg)) throw bad();
        out += std::to_string(std::get<std::int64_t>(arg));
        break;
      case 'x': {
        if (!std::holds_alternative<std::int64_t>(arg)) throw bad();
        char buf[32];
        auto r = std::to_chars(buf, buf + sizeof buf, static_cast<std::uint64_t>(std::get<std::int64_t>(arg)), 16);
        for (char* p = buf; p != r.ptr; ++p) out += static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
        break;
      }
      default:
        throw bad();
    }
  }
  return out;
}

std::string IntToStr(std::int64_t value) { return std::to_string(value); }

int StrToInt(const std::string& text) {
  int value = 0;
  const char* begin = text.data();
  const char* end = begin + text.size();
  while (begin < end && *begin == ' ') ++begin;
  auto r = std::from_chars(begin, end, value);
  if (r.ec != std::errc() || r.ptr != end || begin == end)
    throw EConvertError("'" + text + "' is not a valid integer value");
  return value;
}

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

// The VCL's routines split at "\" and a drive's ":" only; "/" stays part of the name.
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

// Opens a file below 4 GiB and hands its handle and size to `read`.
template <class Read>
auto ReadWhole(const std::string& fileName, Read&& read) {
  TFileHandle file(plat::CreateFileA(fileName.c_str(), plat::GENERIC_READ, plat::FILE_SHARE_READ, nullptr,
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

bool SameText(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}
