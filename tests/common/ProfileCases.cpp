/*
 * Holds a table of cases for the Windows calls that read and write INI files, and plays them one
 * at a time. Run prepares the file and its attributes, Answer performs the case's operation, and
 * the outcome comes back as one line of text in the form of the table's expected answers; Run
 * itself compares nothing. List, Value and Dump read through the profile calls under test, while
 * the caller's Files functions reach the raw bytes without them. Printable turns such an answer,
 * which may hold control bytes, into readable ASCII.
 */
#include "ProfileCases.h"

#include <cstdio>
#include <vector>

#include "platform/Platform.h"

namespace profilecases {
namespace {

using namespace std::string_view_literals;

// Covers three shapes of entry: a value wholly in quotes, a quoted name followed by switches, and
// a key that holds a colon and a backslash. Several expected answers in the table spell out these
// keys and values, so a change here must be made there too.
constexpr const char* kBootIni =
    "[boot loader]\r\n"
    "timeout=30\r\n"
    "default=multi(0)disk(0)rdisk(0)partition(1)\\WINDOWS\r\n"
    "[operating systems]\r\n"
    "multi(0)disk(0)rdisk(0)partition(1)\\WINDOWS=\"Microsoft Windows XP Professional\" /noexecute=optin "
    "/fastdetect\r\n"
    "multi(0)disk(0)rdisk(0)partition(2)\\WINNT=\"Windows 2000\"\r\n"
    "C:\\=\"Microsoft Windows\"\r\n";

// With a null key the call returns the names of all keys in the section, and with a null section
// as well the names of all sections. A missing file or section gives a length of 0 and so an empty
// list.
std::vector<std::string> List(const char* section, const std::string& path) {
  // The whole list has to fit in here, since the call cuts a longer one short.
  std::vector<char> buffer(65536);
  plat::DWORD n = plat::GetPrivateProfileStringA(section, nullptr, "", buffer.data(),
                                                 static_cast<plat::DWORD>(buffer.size()), path.c_str());
  std::vector<std::string> out;
  // The names lie one after another, each ended by a NUL. For A and B the buffer holds A, NUL, B,
  // NUL, NUL: the loop reads at 0 and at 2, then moves to 4 and stops.
  for (plat::DWORD pos = 0; pos < n;) {
    std::string item(buffer.data() + pos);
    out.push_back(item);
    pos += static_cast<plat::DWORD>(item.size()) + 1;
  }
  return out;
}

// Gives def when the file, section or key is missing. The table passes "ERROR" there, so a missing
// key can be told from one that is present but empty, which reads as "". The key must not be null,
// or the call would list key names instead.
std::string Value(const char* section, const char* key, const char* def, const std::string& path) {
  std::vector<char> buffer(65536);
  plat::DWORD n = plat::GetPrivateProfileStringA(section, key, def, buffer.data(),
                                                 static_cast<plat::DWORD>(buffer.size()), path.c_str());
  return std::string(buffer.data(), n);
}

// Shows what a reader of the file gets, not how it is laid out: comments, blanks and line ends
// vanish, and quotes around a whole value go. A repeated key appears once per line but with its
// first value, so the lines A="x" /fastdetect and A="y" come out as A="x" /fastdetect twice.
std::string Dump(const std::string& path) {
  std::string out;
  for (const auto& section : List(nullptr, path)) {
    out += "[" + section + "]";
    bool first = true;
    for (const auto& key : List(section.c_str(), path)) {
      out += (first ? "" : ";") + key + "=" + Value(section.c_str(), key.c_str(), "", path);
      first = false;
    }
  }
  return out;
}

// Letters as UTF-16LE after its byte-order mark.
std::string Utf16(std::string_view ascii) {
  // These two bytes are the little-endian mark, so the low byte of each letter comes first below.
  std::string out = "\xFF\xFE";
  // The braces make a string of two characters, the letter and a zero byte; parentheses would mean
  // a repeat count and a fill character. This is right for ASCII only, where A becomes 41 00.
  for (char c : ascii) out += std::string{c, '\0'};
  return out;
}

// The three bits are 1, 2 and 4, so an expected "attributes 0x6" means hidden and system, and 0x7
// means all three.
constexpr plat::DWORD kReadOnly = plat::FILE_ATTRIBUTE_READONLY;
constexpr plat::DWORD kHidden = plat::FILE_ATTRIBUTE_HIDDEN;
constexpr plat::DWORD kSystem = plat::FILE_ATTRIBUTE_SYSTEM;
constexpr const char* kLoader = "[boot loader]\r\ntimeout=30\r\n";

// An empty list joins to an empty string, which is what the "lists no keys" cases expect.
std::string Join(const std::vector<std::string>& items) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) out += (i ? "|" : "") + items[i];
  return out;
}

}  // namespace

// The table is built on the first call and lives until the program ends, so references to its
// cases stay valid.
const std::vector<Case>& All() {
  // Static like the table, because the cases only view their file bytes and the string has to live
  // as long as they do.
  static const std::string utf16 = Utf16("[boot loader]\r\ntimeout=30\r\n[operating systems]\r\nA=\"XP\" /fast\r\n");
  // The "ok" comes from Answer in single bytes, ahead of the byte-order mark; only the file's own
  // content is UTF-16. The new key stands at the end of its section, before the next header.
  static const std::string utf16Written =
      "ok" + Utf16("[boot loader]\r\ntimeout=30\r\ndefault=A\r\n[operating systems]\r\nA=\"XP\" /fast\r\n");
  // The columns are the name, whether the file exists beforehand, its bytes, the operation,
  // section, key, value, expected answer and, where wanted, the attributes. The value is the
  // default for Op::Value and the text to store for the two writes. File bytes with a NUL inside
  // need the sv suffix, as a plain literal would end at that NUL. Op::WriteBytes suits cases where
  // line ends, blanks or byte-order marks count, Op::Write those where only the resulting keys and
  // values do.
  static const std::vector<Case> cases = {
      {"typical boot file: keys in file order", true, kBootIni, Op::Keys, "operating systems", nullptr, nullptr,
       "multi(0)disk(0)rdisk(0)partition(1)\\WINDOWS|multi(0)disk(0)rdisk(0)partition(2)\\WINNT|C:\\"},
      {"value wholly in double quotes loses them", true, kBootIni, Op::Value, "operating systems",
       "multi(0)disk(0)rdisk(0)partition(2)\\WINNT", "ERROR", "Windows 2000"},
      {"quoted name followed by switches is kept whole", true, kBootIni, Op::Value, "operating systems",
       "multi(0)disk(0)rdisk(0)partition(1)\\WINDOWS", "ERROR",
       "\"Microsoft Windows XP Professional\" /noexecute=optin /fastdetect"},
      {"legacy C:\\ entry", true, kBootIni, Op::Value, "operating systems", "C:\\", "ERROR", "Microsoft Windows"},
      {"repeated keys are listed each time", true, "[operating systems]\r\nA=\"one\"\r\nB=\"two\"\r\nA=\"three\"\r\n",
       Op::Keys, "operating systems", nullptr, nullptr, "A|B|A"},
      {"a repeated key reads as its first value", true, "[operating systems]\r\nA=\"one\"\r\nA=\"three\"\r\n",
       Op::Value, "operating systems", "A", "ERROR", "one"},
      {"blanks around keys and values", true, "[boot loader]\r\n   timeout   =   30   \r\n", Op::Value, "boot loader",
       "timeout", "ERROR", "30"},
      {"blanks around key names in the list", true, "[operating systems]\r\n  A  =  \"x\"\r\n\tB\t=y\r\n", Op::Keys,
       "operating systems", nullptr, nullptr, "A|B"},
      {"comment lines and lines without = are not keys", true,
       "[operating systems]\r\n; A=\"commented\"\r\nA=\"x\"\r\nnot a key\r\n\r\nB=\"y\"\r\n", Op::Keys,
       "operating systems", nullptr, nullptr, "A|B"},
      {"section and key names without regard to letter case", true, "[Operating Systems]\r\nMulti=\"x\"\r\n", Op::Value,
       "operating systems", "MULTI", "ERROR", "x"},
      {"single quotes around the whole value go too", true, "[s]\r\nk='quoted'\r\n", Op::Value, "s", "k", "ERROR",
       "quoted"},
      {"an empty value reads as empty", true, "[s]\r\nempty=\r\n", Op::Value, "s", "empty", "ERROR", ""},
      {"LF line ends", true, "[boot loader]\ntimeout=5\n[operating systems]\nA=\"x\"\nB=\"y\"\n", Op::Keys,
       "operating systems", nullptr, nullptr, "A|B"},
      {"no final line break", true, "[operating systems]\r\nA=\"x\"\r\nB=\"last\"", Op::Value, "operating systems", "B",
       "ERROR", "last"},
      {"CR-only line ends", true, "[boot loader]\rtimeout=5\r[operating systems]\rA=\"x\"\rB=\"y\"\r", Op::Keys,
       "operating systems", nullptr, nullptr, "A|B"},
      {"write rewrites a file with CR-only line ends in CR LF", true,
       "[boot loader]\rtimeout=5\r[operating systems]\rA=\"x\"", Op::WriteBytes, "boot loader", "timeout", "0",
       "ok[boot loader]\r\ntimeout=0\r\n[operating systems]\r\nA=\"x\"\r\n"},
      {"a write of the value already there leaves the bytes", true, "[boot loader]\r\n\r\ntimeout = 0\r\n",
       Op::WriteBytes, "boot loader", "timeout", "0", "ok[boot loader]\r\n\r\ntimeout = 0\r\n"},
      {"a NUL ends a value", true, "[operating systems]\r\nA=\"XP\0Pro\" /fast\r\nB=\"y\"\r\n"sv, Op::Value,
       "operating systems", "A", "ERROR", "\"XP"},
      {"a value is written back cut at its NUL", true,
       "[boot loader]\r\ntimeout=30\r\n[operating systems]\r\nA=\"XP\0Pro\" /fast\r\n"sv, Op::WriteBytes, "boot loader",
       "timeout", "0", "ok[boot loader]\r\ntimeout=0\r\n[operating systems]\r\nA=\"XP\r\n"},
      {"a UTF-8 byte-order mark is skipped when read", true, "\xEF\xBB\xBF[boot loader]\ntimeout=30\n", Op::Value,
       "boot loader", "timeout", "ERROR", "30"},
      {"a UTF-8 byte-order mark stays when written", true, "\xEF\xBB\xBF[boot loader]\ntimeout=30\n", Op::WriteBytes,
       "boot loader", "timeout", "0", "ok\xEF\xBB\xBF[boot loader]\r\ntimeout=0\r\n"},
      {"a UTF-16 file with its mark reads in the ANSI code page", true, utf16, Op::Value, "operating systems", "A",
       "ERROR", "\"XP\" /fast"},
      {"a UTF-16 file with its mark is written back as UTF-16", true, utf16, Op::WriteBytes, "boot loader", "default",
       "A", utf16Written},
      {"a read-only, hidden and system file reads as any other", true, kBootIni, Op::Keys, "operating systems", nullptr,
       nullptr,
       "multi(0)disk(0)rdisk(0)partition(1)\\WINDOWS|multi(0)disk(0)rdisk(0)partition(2)\\WINNT|C:\\ attributes 0x7",
       kReadOnly | kHidden | kSystem},
      {"a read-only file refuses a change", true, kLoader, Op::WriteBytes, "boot loader", "timeout", "0",
       "refused[boot loader]\r\ntimeout=30\r\n attributes 0x1", kReadOnly},
      {"a read-only, hidden and system file refuses a change", true, kLoader, Op::WriteBytes, "boot loader", "timeout",
       "0", "refused[boot loader]\r\ntimeout=30\r\n attributes 0x7", kReadOnly | kHidden | kSystem},
      {"a hidden file takes a change", true, kLoader, Op::WriteBytes, "boot loader", "timeout", "0",
       "ok[boot loader]\r\ntimeout=0\r\n attributes 0x2", kHidden},
      {"a system file takes a change", true, kLoader, Op::WriteBytes, "boot loader", "timeout", "0",
       "ok[boot loader]\r\ntimeout=0\r\n attributes 0x4", kSystem},
      {"a hidden and system file takes a change", true, kLoader, Op::WriteBytes, "boot loader", "timeout", "0",
       "ok[boot loader]\r\ntimeout=0\r\n attributes 0x6", kHidden | kSystem},
      {"only the first of two sections of one name is read", true,
       "[operating systems]\r\nA=\"x\"\r\n[boot loader]\r\ntimeout=5\r\n[operating systems]\r\nB=\"y\"\r\nA=\"z\"\r\n",
       Op::Keys, "operating systems", nullptr, nullptr, "A"},
      {"missing file gives the default", false, "", Op::Value, "operating systems", "A", "ERROR", "ERROR"},
      {"missing file lists no keys", false, "", Op::Keys, "operating systems", nullptr, nullptr, ""},
      {"missing section lists no keys", true, "[boot loader]\r\ntimeout=30\r\n", Op::Keys, "operating systems", nullptr,
       nullptr, ""},
      {"missing key gives the default", true, kBootIni, Op::Value, "operating systems", "D:\\", "ERROR", "ERROR"},
      {"write changes values in place", true, kBootIni, Op::Write, "boot loader", "timeout", "0",
       "ok[boot loader]timeout=0;default=multi(0)disk(0)rdisk(0)partition(1)\\WINDOWS"
       "[operating systems]multi(0)disk(0)rdisk(0)partition(1)\\WINDOWS=\"Microsoft Windows XP Professional\" "
       "/noexecute=optin /fastdetect;multi(0)disk(0)rdisk(0)partition(2)\\WINNT=Windows 2000;C:\\=Microsoft Windows"},
      {"write adds a missing key at the end of its section", true,
       "[boot loader]\r\ntimeout=30\r\n[operating systems]\r\nA=\"x\"\r\n", Op::Write, "boot loader", "default", "A",
       "ok[boot loader]timeout=30;default=A[operating systems]A=x"},
      {"write adds a missing section", true, "[operating systems]\r\nA=\"x\"\r\n", Op::Write, "boot loader", "timeout",
       "0", "ok[operating systems]A=x[boot loader]timeout=0"},
      {"write creates a missing file", false, "", Op::Write, "boot loader", "timeout", "0", "ok[boot loader]timeout=0"},
      {"write keeps comments, repeats and other sections", true,
       "[boot loader]\r\n; keep me\r\ntimeout = 30\r\n[operating systems]\r\nA=\"x\" /fastdetect\r\nA=\"y\"\r\n",
       Op::Write, "Boot Loader", "TIMEOUT", "0",
       "ok[boot loader]timeout=0[operating systems]A=\"x\" /fastdetect;A=\"x\" /fastdetect"},
  };
  return cases;
}

namespace {

// Performs the one operation of the case on a file that Run has already prepared. Keys uses the
// section alone; the other operations need a key and a value too.
std::string Answer(const Case& c, const std::string& path, const Files& files) {
  switch (c.op) {
    case Op::Keys:
      return Join(List(c.section, path));
    case Op::Value:
      return Value(c.section, c.key, c.value, path);
    case Op::Write:
    case Op::WriteBytes: {
      bool ok = plat::WritePrivateProfileStringA(c.section, c.key, c.value, path.c_str()) != 0;
      // The content follows a refusal as well, so the answer also shows whether a refused write
      // left the file as it was. Dump would hide a change from CR to CR LF, which is why
      // WriteBytes takes the raw bytes instead.
      return (ok ? "ok" : "refused") + (c.op == Op::Write ? Dump(path) : files.read());
    }
  }
  // Reached only by an operation without a branch above.
  return "?";
}

}  // namespace

// The functions in files must act on the same file that path names, as they are not given it.
// Writing or removing the file first keeps one case's result out of the next, and the bytes go in
// before the attributes because a read-only file would refuse them. A case with attributes needs
// an existing file, or it ends as "attributes not set".
std::string Run(const Case& c, const std::string& path, const Files& files) {
  if (c.fileExists)
    files.write(std::string(c.bytes));
  else
    files.remove();
  // Leaves out bits the cases do not set, such as the archive bit that Windows puts on a written
  // file: 0x22 is reported as 0x2.
  constexpr plat::DWORD kBits = kReadOnly | kHidden | kSystem;
  // Hidden and system first: Wine keeps them in an extended attribute, which a plain user may no
  // longer set once the file is read-only.
  if (c.attributes && (!plat::SetFileAttributesA(path.c_str(), c.attributes & ~kReadOnly) ||
                       !plat::SetFileAttributesA(path.c_str(), c.attributes)))
    return "attributes not set";
  // Must run while the attributes are in force, before they are cleared below.
  std::string answer = Answer(c, path, files);
  // Without attributes the answer carries no suffix, and the expected texts of those cases have
  // none either.
  if (!c.attributes) return answer;
  // Read after the operation, so the suffix shows whether a write kept the bits.
  plat::DWORD after = plat::GetFileAttributesA(path.c_str());
  char bits[32];
  std::snprintf(bits, sizeof bits, " attributes 0x%lx", static_cast<unsigned long>(after & kBits));
  // Left writable, so that whoever runs the cases can clear them away.
  plat::SetFileAttributesA(path.c_str(), plat::FILE_ATTRIBUTE_NORMAL);
  return answer + bits;
}

// Keeps printable ASCII and writes every other byte as \x and two hexadecimal digits, so CR LF
// becomes \x0D\x0A. The backslash is escaped too, as \x5C, so that one in the text cannot be taken
// for the start of an escape. A NUL is escaped like other bytes and does not end the text.
std::string Printable(std::string_view text) {
  std::string out;
  // Unsigned, since a byte such as 0xEF could otherwise be negative and print as eight digits,
  // more than the small buffer holds.
  for (unsigned char ch : text) {
    if (ch >= 0x20 && ch < 0x7F && ch != '\\') {
      out += static_cast<char>(ch);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", ch);
      out += escaped;
    }
  }
  return out;
}

}  // namespace profilecases
