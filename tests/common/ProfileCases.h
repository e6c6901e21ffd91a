#pragma once
// Profile-file cases the boot file meets, with the answers of the real profile functions. The
// native tests run them against the fake platform, the end-to-end probe against Wine's own
// functions; both must give exactly these answers.
#include <functional>
#include <string>
#include <vector>

namespace profilecases {

enum class Op { Keys, Value, Write };

struct Case {
  const char* name;
  bool fileExists;
  const char* bytes;
  Op op;
  const char* section;
  const char* key;    // Value and Write
  const char* value;  // default for Value, new value for Write
  const char* expected;
};

const std::vector<Case>& All();

// Runs a case on the file at `path`, which `writeFile` creates (or `removeFile` removes).
// Keys gives "k1|k2|...", Value the text read, Write "ok" or "refused" then the whole content
// as read back: "[section]key=value;key=value".
std::string Run(const Case& c, const std::string& path, const std::function<void(const std::string&)>& writeFile,
                const std::function<void()>& removeFile);

}  // namespace profilecases
