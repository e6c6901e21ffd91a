/*
 * Turns values into text and text into values, reporting bad input by exceptions. Format wraps its
 * arguments as FormatArg variants and passes them to FormatArgs, which walks the pattern once and
 * takes them in order, checking each one's type against its letter. The functions share no state,
 * so they may be called in any order.
 */
#include "classlib/SysUtils.h"

#include <cctype>
#include <charconv>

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
    // Arguments left over after the last letter are ignored; too few throw above.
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
      // Hex shows the 64-bit pattern in capitals: 255 gives FF and -1 gives sixteen Fs, which the
      // 32-byte buffer holds.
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
  // from_chars stops at the first character it cannot use, so the whole text must be consumed: "
  // 42" gives 42, but "42 " and "+42" throw, as does a value outside int.
  auto r = std::from_chars(begin, end, value);
  if (r.ec != std::errc() || r.ptr != end || begin == end)
    throw EConvertError("'" + text + "' is not a valid integer value");
  return value;
}

bool SameText(const std::string& a, const std::string& b) {
  // Equal lengths keep b[i] in range below.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}
