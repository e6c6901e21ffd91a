#pragma once
#include <string>

#include "classlib/Component.h"
#include "classlib/StringList.h"

// Profile file accessor; creating it only records the path.
class TIniFile : public TObject {
 public:
  explicit TIniFile(const std::string& fileName) : FFileName(fileName) {}

  // Empties the list, then adds the section's keys in file order, repeats included.
  void ReadSection(const std::string& section, TStringList* strings) const;
  std::string ReadString(const std::string& section, const std::string& ident, const std::string& def) const;
  // Whether the section lists the key (a line with "=").
  bool ValueExists(const std::string& section, const std::string& ident) const;
  // Raise Exception with the handed-down WriteError when the platform refuses the write.
  void WriteString(const std::string& section, const std::string& ident, const std::string& value);
  void WriteInteger(const std::string& section, const std::string& ident, int value);
  // Removes the key's line; a key that is not there is no error.
  void DeleteKey(const std::string& section, const std::string& ident);

 private:
  std::string FFileName;
};
