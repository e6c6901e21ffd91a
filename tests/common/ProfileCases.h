#pragma once
// Profile-file cases the boot file meets, with the answers of the real profile functions. The
// unit tests run them through the tests' seam, the end-to-end probe against Wine's own functions
// as a plain user; both must give exactly these answers.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Types.h"

namespace profilecases {

// WriteBytes writes like Write and then gives the file's bytes, where the layout is the point.
enum class Op { Keys, Value, Write, WriteBytes };

struct Case {
  const char* name;
  bool fileExists;
  std::string_view bytes;
  Op op;
  const char* section;
  const char* key;    // Value and Write
  const char* value;  // default for Value, new value for Write
  std::string_view expected;
  // Read-only, hidden and system bits set on the file before the call; the answer then ends in
  // the bits the file has after it (" attributes 0x7").
  plat::DWORD attributes = 0;
};

const std::vector<Case>& All();

// How a case reaches the file at its path: outside the profile functions.
struct Files {
  std::function<void(const std::string&)> write;
  std::function<void()> remove;
  std::function<std::string()> read;
};

// Runs a case on the file at `path`. Keys gives "k1|k2|...", Value the text read, Write "ok" or
// "refused" then the whole content as read back: "[section]key=value;key=value"; WriteBytes "ok"
// or "refused" then the file's bytes.
std::string Run(const Case& c, const std::string& path, const Files& files);

// The answer with bytes outside printable ASCII as \xNN, for reports.
std::string Printable(std::string_view text);

}  // namespace profilecases
