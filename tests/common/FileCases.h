#pragma once
// What the file calls do to a file that exists already, with Windows' answers. The unit tests run
// them through the tests' seam (which refuses as Windows does), the end-to-end probe against
// Wine's own functions as a plain user. Where Wine is laxer than Windows the case says what Wine
// answers instead.
#include <functional>
#include <string>
#include <vector>

#include "platform/Types.h"

namespace filecases {

enum class Op { Copy, Create, Move, MoveReplacing, Replace, Delete };

struct Case {
  const char* name;
  Op op;
  plat::DWORD sourceAttributes;  // Copy, the moves and Replace: the file copied or moved onto the target
  plat::DWORD targetAttributes;  // read-only, hidden and system bits of the existing target
  // "ok" or "refused ERROR", then the target's bytes and its bits after the call.
  std::string windows;
  const char* wine = nullptr;  // where Wine answers otherwise
};

const std::vector<Case>& All();

// How a case makes its two files: outside the file calls under test.
struct Files {
  std::function<void(const std::string& path, const std::string& bytes)> write;
  std::function<std::string(const std::string& path)> read;  // "(none)" for a missing file
};

// Runs a case on a source and a target in `folder` (ending in "\").
std::string Run(const Case& c, const std::string& folder, const Files& files);

}  // namespace filecases
