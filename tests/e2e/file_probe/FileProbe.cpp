// Runs the shared file cases against the real file functions (Wine's, in the end-to-end run), the
// same table the unit tests run through their seam. Prints one line per case and exits with the
// number of cases whose answer differs from Windows', or from Wine's where the case marks Wine
// laxer. Run it as a user who cannot write read-only files: root may.
#include <cstdio>
#include <string>

#include "common/FileCases.h"

int main() {
  const std::string folder = "C:\\e2e\\files\\";
  int failures = 0;
  for (const auto& c : filecases::All()) {
    filecases::Files files;
    files.write = [](const std::string& path, const std::string& bytes) {
      if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
      }
    };
    files.read = [](const std::string& path) {
      FILE* f = std::fopen(path.c_str(), "rb");
      if (!f) return std::string("(none)");
      std::string bytes;
      char chunk[256];
      for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) bytes.append(chunk, n);
      std::fclose(f);
      return bytes;
    };
    const std::string result = filecases::Run(c, folder, files);
    const std::string expected = c.wine ? c.wine : c.windows;
    if (result != expected) {
      ++failures;
      std::printf("FAIL %s\n  real: %s\n  case: %s\n", c.name, result.c_str(), expected.c_str());
    } else if (c.wine) {
      std::printf("ok   %s (Wine laxer: Windows answers %s)\n", c.name, c.windows.c_str());
    } else {
      std::printf("ok   %s\n", c.name);
    }
  }
  std::fflush(stdout);
  return failures;
}
