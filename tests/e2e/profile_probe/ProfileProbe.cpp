// Runs the shared profile cases against the real profile functions (Wine's, in the end-to-end
// run), the same table the unit tests run through their seam. Prints one line per case and exits
// with the number of cases whose answer differs. Run it as a user who cannot write read-only
// files: root may.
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
    profilecases::Files files;
    files.write = [&](const std::string& bytes) {
      if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
      }
    };
    files.remove = [&] { std::remove(path.c_str()); };
    files.read = [&] {
      std::string bytes;
      if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char chunk[4096];
        for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) bytes.append(chunk, n);
        std::fclose(f);
      }
      return bytes;
    };
    std::string result = profilecases::Run(c, path, files);
    if (result == c.expected) {
      std::printf("ok   %s\n", c.name);
    } else {
      ++failures;
      std::printf("FAIL %s\n  real: %s\n  case: %s\n", c.name, profilecases::Printable(result).c_str(),
                  profilecases::Printable(c.expected).c_str());
    }
  }
  std::fflush(stdout);
  return failures;
}
