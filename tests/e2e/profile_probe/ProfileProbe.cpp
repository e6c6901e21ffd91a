// Runs the shared profile cases against the real profile functions (Wine's, in the end-to-end
// run), the same table the unit tests run against the fake. Prints one line per case and exits
// with the number of cases whose answer differs.
#include <cstdio>
#include <string>

#include "common/ProfileCases.h"

int main() {
  const std::string folder = "C:\\e2e\\profile\\";
  int failures = 0;
  int n = 0;
  for (const auto& c : profilecases::All()) {
    // A file per case: the real functions cache a file they read until it changes on disk.
    const std::string path = folder + "case" + std::to_string(n++) + ".ini";
    std::string result = profilecases::Run(
        c, path,
        [&](const std::string& bytes) {
          if (FILE* f = std::fopen(path.c_str(), "wb")) {
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
          }
        },
        [&] { std::remove(path.c_str()); });
    if (result == c.expected) {
      std::printf("ok   %s\n", c.name);
    } else {
      ++failures;
      std::printf("FAIL %s\n  real: %s\n  case: %s\n", c.name, result.c_str(), c.expected);
    }
  }
  std::fflush(stdout);
  return failures;
}
