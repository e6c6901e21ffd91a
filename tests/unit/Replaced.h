#pragma once
#include <string>

// `text` with the first `from` in it replaced by `to`; unchanged when `from` is not there.
inline std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}
