#pragma once
// What the tests read of lists and texts, shared by the native and the Windows test programs.
#include <string>
#include <vector>

#include "classlib/MbcsUtils.h"
#include "classlib/StringList.h"

// A list's lines, in order.
inline std::vector<std::string> Items(const TStringList& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.Count(); ++i) out.push_back(list[i]);
  return out;
}

// A text's byte types under the given lead bytes, one letter a byte: S single, L lead, T trail.
inline std::string Types(const std::string& text, const TLeadBytes& lead) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) out += "SLT"[ByteType(text, i, lead)];
  return out;
}
