/*
 * Converts text between code pages and UTF-16 through iconv, and builds the fake
 * MultiByteToWideChar on top. Convert does the work on raw bytes, while ToUtf16 and FromUtf16
 * translate between those bytes and 16-bit units. A failed conversion travels up as an empty
 * optional, which the API function turns into a last error and a 0 result.
 */
#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/Kernel.h"
#include "platform/Nls.h"
#include "platform/fake/Charset.h"
#include "platform/fake/Fake.h"
#include "platform/fake/FakeNls.h"

namespace fake {
namespace {

std::optional<std::string> Convert(const char* to, const char* from, const std::string& input) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  // Room for four output bytes per input byte plus 8, so 3 bytes get 20. The unused tail is cut
  // off below.
  std::string out(input.size() * 4 + 8, '\0');
  char* in = const_cast<char*>(input.data());
  std::size_t inLeft = input.size();
  char* outPtr = out.data();
  std::size_t outLeft = out.size();
  std::size_t r = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  // Conversion is all or nothing: an invalid or incomplete sequence discards what was already
  // converted. The descriptor is closed before this test, so both outcomes release it.
  if (r == static_cast<std::size_t>(-1) || inLeft != 0) return std::nullopt;
  out.resize(out.size() - outLeft);
  return out;
}

std::string CharsetName(plat::UINT codePage) { return "CP" + std::to_string(codePage); }

}  // namespace

std::optional<std::u16string> ToUtf16(const std::string& bytes, plat::UINT codePage) {
  // Naming the byte order keeps iconv from putting a byte order mark in front of the text.
  auto le = Convert("UTF-16LE", CharsetName(codePage).c_str(), bytes);
  if (!le) return std::nullopt;
  std::u16string units(le->size() / 2, u'\0');
  // Joins the low byte and the high byte by hand, so the host's byte order does not matter: 0xAC,
  // 0x20 becomes 0x20AC. A character outside the basic plane stays two units.
  for (std::size_t i = 0; i < units.size(); ++i)
    units[i] = static_cast<char16_t>(static_cast<unsigned char>((*le)[2 * i]) |
                                     (static_cast<unsigned char>((*le)[2 * i + 1]) << 8));
  return units;
}

std::optional<std::string> FromUtf16(const std::u16string& units, plat::UINT codePage) {
  std::string le;
  for (char16_t u : units) {
    le += static_cast<char>(u & 0xFF);
    le += static_cast<char>(u >> 8);
  }
  return Convert(CharsetName(codePage).c_str(), "UTF-16LE", le);
}

}  // namespace fake

namespace plat {

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR source, int sourceLength, WCHAR* dest, int destLength) {
  fake::Record("MultiByteToWideChar(" + std::to_string(codePage) + ", " + std::to_string(flags) + ", " +
               fake::Arg(source) + ", " + std::to_string(sourceLength) + ", " + std::to_string(destLength) + ")");
  if (fake::ShouldFail("MultiByteToWideChar")) return 0;
  if (!source || sourceLength == 0 || sourceLength < -1 || destLength < 0 || (destLength > 0 && !dest))
    return fake::SetLastErrorCode(ERROR_INVALID_PARAMETER), 0;
  // With -1 the terminating zero is converted and counted: "abc" gives 4, but only 3 when the
  // length is passed as 3, and then no zero is written.
  std::string bytes = sourceLength == -1 ? std::string(source, std::strlen(source) + 1)
                                         : std::string(source, static_cast<std::size_t>(sourceLength));
  auto units = fake::ToUtf16(bytes, codePage == CP_ACP ? fake::AnsiCodePage() : codePage);
  if (!units) return fake::SetLastErrorCode(1113 /* ERROR_NO_UNICODE_TRANSLATION */), 0;
  int needed = static_cast<int>(units->size());
  // Length 0 is a query for the space needed. It comes after the conversion, so bad text fails
  // here too.
  if (destLength == 0) return needed;
  if (destLength < needed) return fake::SetLastErrorCode(ERROR_INSUFFICIENT_BUFFER), 0;
  for (int i = 0; i < needed; ++i) dest[i] = static_cast<WCHAR>((*units)[static_cast<std::size_t>(i)]);
  return needed;
}

}  // namespace plat
