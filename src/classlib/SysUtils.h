#pragma once
#include <cstdint>
#include <source_location>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "classlib/SharedString.h"

class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : FMessage(std::move(message)) {}
  const std::string& Message() const { return FMessage; }
  const char* what() const noexcept override { return FMessage.c_str(); }

 private:
  std::string FMessage;
};

class EOutOfMemory : public Exception {
  using Exception::Exception;
};
class EConvertError : public Exception {
  using Exception::Exception;
};
class EStreamError : public Exception {
  using Exception::Exception;
};
class EFOpenError : public EStreamError {
  using EStreamError::EStreamError;
};
class EFCreateError : public EStreamError {
  using EStreamError::EStreamError;
};
class EWriteError : public EStreamError {
  using EStreamError::EStreamError;
};

// "Exception occured at <source path>(<line>)." for checks whose cause the user cannot act on.
std::string LocatedMessage(const std::source_location& where);
[[noreturn]] void RaiseLocated(const std::source_location& where = std::source_location::current());

struct FormatArg {
  FormatArg(const std::string& s) : value(s) {}
  FormatArg(const char* s) : value(std::string(s ? s : "")) {}
  FormatArg(int v) : value(static_cast<std::int64_t>(v)) {}
  FormatArg(unsigned v) : value(static_cast<std::int64_t>(v)) {}
  FormatArg(long v) : value(static_cast<std::int64_t>(v)) {}
  FormatArg(long long v) : value(static_cast<std::int64_t>(v)) {}
  std::variant<std::string, std::int64_t> value;
};

// The %s, %d, %u, %x and %% forms; anything else raises EConvertError.
std::string FormatArgs(const std::string& format, const std::vector<FormatArg>& args);
template <class... Args>
std::string Format(const std::string& format, const Args&... args) {
  return FormatArgs(format, {FormatArg(args)...});
}

std::string IntToStr(std::int64_t value);
int StrToInt(const std::string& text);  // raises EConvertError

// The position of the last byte of `text` that is one of `delimiters` and a character of its own,
// not the second byte of a double-byte character in the system's code page; npos when none is.
std::size_t LastDelimiter(const std::string& delimiters, const std::string& text);

// Paths split after the last "\" or ":" found by LastDelimiter; a "/" stays part of the name.
std::string ExtractFilePath(const std::string& fileName);
std::string ExtractFileName(const std::string& fileName);
std::string ChangeFileExt(const std::string& fileName, const std::string& extension);
bool FileExists(const std::string& fileName);  // a file, not a folder
// The whole contents of a file. Raises EFOpenError when it cannot be opened or holds 4 GiB or
// more, EStreamError when it cannot be read to its end.
std::string ReadWholeFile(const std::string& fileName);
// The same in one shared block, for strings that are slices of it.
TSharedString ReadWholeFileShared(const std::string& fileName);

bool SameText(const std::string& a, const std::string& b);  // ASCII letters without case
