// Reads a program file's version resource with the system's own version functions and prints it
// for the scenarios. Texts are printed as hex of their bytes ("-" when empty).
//
//   e2e_version_probe.exe FILE
//     fixed file A.B.C.D product A.B.C.D
//     translation LANG CODEPAGE         (hex language, decimal code page; one line per entry)
//     string BLOCK NAME HEX|absent      (the usual fields of each translation's string table)
// Any failure prints "error ..." and ends with exit code 1.
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Fail(const char* what) {
  std::printf("error %s (%lu)\n", what, GetLastError());
  std::exit(1);
}

std::string Hex(const char* bytes, UINT length) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (UINT i = 0; i < length && bytes[i]; ++i) {
    auto c = static_cast<unsigned char>(bytes[i]);
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out.empty() ? "-" : out;
}

}  // namespace

int main(int argc, char** argv) {
  _setmode(_fileno(stdout), _O_BINARY);
  if (argc != 2) {
    std::printf("error usage: e2e_version_probe FILE\n");
    return 1;
  }
  const char* file = argv[1];
  DWORD ignored = 0;
  DWORD size = GetFileVersionInfoSizeA(file, &ignored);
  if (size == 0) Fail("GetFileVersionInfoSizeA");
  std::vector<char> data(size);
  if (!GetFileVersionInfoA(file, 0, size, data.data())) Fail("GetFileVersionInfoA");

  void* value = nullptr;
  UINT length = 0;
  if (!VerQueryValueA(data.data(), "\\", &value, &length) || length < sizeof(VS_FIXEDFILEINFO))
    Fail("VerQueryValueA \\");
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
  std::printf("fixed file %u.%u.%u.%u product %u.%u.%u.%u\n", HIWORD(fixed->dwFileVersionMS),
              LOWORD(fixed->dwFileVersionMS), HIWORD(fixed->dwFileVersionLS), LOWORD(fixed->dwFileVersionLS),
              HIWORD(fixed->dwProductVersionMS), LOWORD(fixed->dwProductVersionMS), HIWORD(fixed->dwProductVersionLS),
              LOWORD(fixed->dwProductVersionLS));

  if (!VerQueryValueA(data.data(), "\\VarFileInfo\\Translation", &value, &length)) Fail("VerQueryValueA Translation");
  const auto* pairs = static_cast<const WORD*>(value);
  static const char* const names[] = {"Comments",        "CompanyName",      "FileDescription", "FileVersion",
                                      "InternalName",    "LegalCopyright",   "LegalTrademarks", "OriginalFilename",
                                      "PrivateBuild",    "ProductName",      "ProductVersion",  "SpecialBuild"};
  for (UINT i = 0; i + 1 < length / sizeof(WORD); i += 2) {
    std::printf("translation %04x %u\n", pairs[i], pairs[i + 1]);
    char block[16];
    std::snprintf(block, sizeof block, "%04X%04X", pairs[i], pairs[i + 1]);
    for (const char* name : names) {
      std::string path = std::string("\\StringFileInfo\\") + block + "\\" + name;
      if (VerQueryValueA(data.data(), path.c_str(), &value, &length))
        std::printf("string %s %s %s\n", block, name, Hex(static_cast<const char*>(value), length).c_str());
      else
        std::printf("string %s %s absent\n", block, name);
    }
  }
  std::fflush(stdout);
  return 0;
}
