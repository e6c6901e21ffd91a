#pragma once
#include <gmock/gmock.h>

#include <functional>
#include <string>

#include "classlib/SysUtils.h"

// "Exception occured at <file>(<line>)." of the given source file, relative to the repository.
MATCHER_P(LocatedIn, file, std::string("a located error in ") + file) {
  const std::string text(arg);
  const std::string prefix = std::string("Exception occured at ") + file + "(";
  if (text.rfind(prefix, 0) != 0 || text.size() < prefix.size() + 3 || text.substr(text.size() - 2) != ").")
    return false;
  const std::string line = text.substr(prefix.size(), text.size() - prefix.size() - 2);
  return line.find_first_not_of("0123456789") == std::string::npos && line[0] != '0';
}

// The message of the Exception that `action` raises; empty when it raises none.
inline std::string ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const Exception& e) {
    return e.Message();
  }
  return "";
}
