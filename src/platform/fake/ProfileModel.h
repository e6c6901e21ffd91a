#pragma once
// The profile-file model behind the fake GetPrivateProfileStringA / WritePrivateProfileStringA,
// following what the real functions do with the files this program meets (checked against Wine
// by the end-to-end profile agreement test).
#include <optional>
#include <string>
#include <vector>

namespace fake::profile {

struct Key {
  std::string name;
  std::optional<std::string> value;  // none for a line without "="
};

struct Section {
  std::string name;  // empty for the lines before the first header
  std::vector<Key> keys;
};

using Document = std::vector<Section>;

// A file that begins with a UTF-16LE byte-order mark is read as UTF-16 and seen in the ANSI code
// page; a UTF-8 mark is skipped; other bytes are the ANSI text itself.
Document Parse(const std::string& bytes);
std::string Serialize(const Document& doc);
// Serialized text written in the encoding of the file it was read from, with that file's mark.
std::string EncodeLike(const std::string& text, const std::string& original);

// Key list of the first section of that name, as the real function reports it: no comments,
// no lines without "=", repeats kept.
std::optional<std::vector<std::string>> KeyNames(const Document& doc, const std::string& section);
std::vector<std::string> SectionNames(const Document& doc);
// Value of the first matching key in the first matching section, quotes that enclose the whole
// value removed; none when absent.
std::optional<std::string> Value(const Document& doc, const std::string& section, const std::string& key);
// Returns whether the document changed.
bool SetValue(Document& doc, const std::string& section, const std::string& key, const std::string& value);
bool DeleteKey(Document& doc, const std::string& section, const std::string& key);
bool DeleteSection(Document& doc, const std::string& section);

}  // namespace fake::profile
