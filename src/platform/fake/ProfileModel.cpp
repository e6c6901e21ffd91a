/*
 * Turns profile bytes into a list of sections and keys, answers lookups on it, edits it and turns
 * it back into bytes. Parse picks the encoding from the byte-order mark and hands ANSI text to
 * ParseText; Serialize and then EncodeLike go the other way. Names are compared without regard to
 * case, and where a name repeats the first match wins, for reading and editing alike.
 */
#include "platform/fake/ProfileModel.h"

#include <cctype>
#include <cstring>

#include "platform/fake/Charset.h"
#include "platform/fake/FakeNls.h"

namespace fake::profile {
namespace {

bool IsSpace(char c) {
  // 0x1A counts as a blank, so a line holding nothing else is skipped.
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == 0x1A;
}

std::string Trim(const std::string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && IsSpace(s[b])) ++b;
  while (e > b && IsSpace(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// The cast to unsigned char is needed because tolower is undefined for negative values, which
// bytes from 0x80 up can be as plain char.
bool SameText(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// Nameless sections are passed over, so the lines before the first header can't be reached by
// asking for an empty name.
Section* FindSection(Document& doc, const std::string& name) {
  std::string wanted = Trim(name);
  for (auto& s : doc)
    if (!s.name.empty() && SameText(s.name, wanted)) return &s;
  return nullptr;
}

const Section* FindSection(const Document& doc, const std::string& name) {
  return FindSection(const_cast<Document&>(doc), name);
}

Key* FindKey(Section& s, const std::string& name) {
  std::string wanted = Trim(name);
  for (auto& k : s.keys)
    if (SameText(k.name, wanted)) return &k;
  return nullptr;
}

constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";
constexpr char kUtf16Mark[] = "\xFF\xFE";

// compare clamps the range to the string's length, so input shorter than two bytes is simply
// unequal.
bool IsUtf16(const std::string& bytes) { return bytes.compare(0, 2, kUtf16Mark) == 0; }

// Characters the ANSI code page lacks become "?", as the real conversion's default character.
std::string Utf16ToAnsi(const std::string& bytes) {
  std::u16string units;
  // Starts after the mark and joins the low byte first: 0x41 0x00 gives 0x0041. An odd last byte
  // is dropped.
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
    units += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                   (static_cast<unsigned char>(bytes[i + 1]) << 8));
  if (auto text = FromUtf16(units, AnsiCodePage())) return *text;
  std::string text;
  // Without a conversion, only units below 0x80 are kept and each other unit becomes one "?", so a
  // surrogate pair gives two.
  for (char16_t u : units) text += u < 0x80 ? static_cast<char>(u) : '?';
  return text;
}

Document ParseText(const std::string& bytes, std::size_t pos);

}  // namespace

Document Parse(const std::string& bytes) {
  if (IsUtf16(bytes)) return ParseText(Utf16ToAnsi(bytes), 0);
  return ParseText(bytes, bytes.compare(0, 3, kUtf8Mark) == 0 ? 3 : 0);
}

// The mark at the start of the file's old bytes decides. A new file has none, so its text is
// written as ANSI.
std::string EncodeLike(const std::string& text, const std::string& original) {
  if (original.compare(0, 3, kUtf8Mark) == 0) return kUtf8Mark + text;
  if (!IsUtf16(original)) return text;
  std::u16string units;
  if (auto converted = ToUtf16(text, AnsiCodePage()))
    units = *converted;
  else
    for (char c : text) units += static_cast<unsigned char>(c) < 0x80 ? static_cast<char16_t>(c) : u'?';
  std::string out = kUtf16Mark;
  for (char16_t u : units) {
    out += static_cast<char>(u & 0xFF);
    out += static_cast<char>(u >> 8);
  }
  return out;
}

namespace {

Document ParseText(const std::string& bytes, std::size_t pos) {
  // Starts with one nameless section, so doc.back() is valid for entries that come before a
  // header.
  Document doc(1);
  // Points into the keys of the last section. It is taken again after each push_back and cleared
  // at each header, since growing a vector would leave it dangling.
  const Key* previous = nullptr;
  while (pos < bytes.size()) {
    // A line ends at CR or LF alike, so files with CR-only line ends read as lines too.
    std::size_t end = bytes.find_first_of("\r\n", pos);
    // Only one character is skipped, so CR LF yields an empty line between the two, which the
    // blank test below drops.
    std::size_t next = end == std::string::npos ? bytes.size() : end + 1;
    if (end == std::string::npos) end = bytes.size();
    std::size_t b = pos, e = end;
    pos = next;
    while (b < e && IsSpace(bytes[b])) ++b;
    while (e > b && IsSpace(bytes[e - 1])) --e;
    if (b >= e) continue;
    std::string line = bytes.substr(b, e - b);
    if (line[0] == '[') {
      // The last bracket closes the name: "[a]b] x" gives "a]b", and the rest is dropped. A line
      // with no closing bracket is kept as an entry.
      std::size_t close = line.rfind(']');
      if (close != std::string::npos && close > 0) {
        doc.push_back(Section{line.substr(1, close - 1), {}});
        previous = nullptr;
        continue;
      }
    }
    Key key;
    // The first "=" splits the line, so "a=b=c" is the name "a" with the value "b=c".
    std::size_t eq = line.find('=');
    if (eq != std::string::npos) {
      key.name = Trim(line.substr(0, eq));
      key.value = Trim(line.substr(eq + 1));
    } else {
      // Comments and other lines without "=" are stored whole, so that Serialize can write them
      // back.
      key.name = line;
    }
    // Names and values are kept as text: a NUL ends them, when read and when written back.
    key.name = key.name.substr(0, key.name.find('\0'));
    if (key.value) *key.value = key.value->substr(0, key.value->find('\0'));
    // A run of nameless entries collapses into one, as the real loader does.
    if (!key.name.empty() || !previous || !previous->name.empty()) {
      doc.back().keys.push_back(std::move(key));
      previous = &doc.back().keys.back();
    }
  }
  return doc;
}

}  // namespace

// Writes the model, not the old layout: " a = b " comes back as "a=b", blank lines are gone and
// each line ends in CR LF.
std::string Serialize(const Document& doc) {
  std::string out;
  for (const auto& s : doc) {
    if (!s.name.empty()) out += "[" + s.name + "]\r\n";
    for (const auto& k : s.keys) {
      out += k.name;
      if (k.value) out += "=" + *k.value;
      out += "\r\n";
    }
  }
  return out;
}

std::optional<std::vector<std::string>> KeyNames(const Document& doc, const std::string& section) {
  const Section* s = FindSection(doc, section);
  // A missing section gives no list at all, while a section without reportable keys gives an empty
  // one.
  if (!s) return std::nullopt;
  std::vector<std::string> names;
  for (const auto& k : s->keys) {
    if (!k.value) continue;
    if (!k.name.empty() && k.name[0] == ';') continue;
    names.push_back(k.name);
  }
  return names;
}

std::vector<std::string> SectionNames(const Document& doc) {
  std::vector<std::string> names;
  for (const auto& s : doc)
    if (!s.name.empty()) names.push_back(s.name);
  return names;
}

std::optional<std::string> Value(const Document& doc, const std::string& section, const std::string& key) {
  const Section* s = FindSection(doc, section);
  if (!s) return std::nullopt;
  const Key* k = FindKey(const_cast<Section&>(*s), key);
  if (!k || !k->value) return std::nullopt;
  const std::string& v = *k->value;
  // Both ends must be the same quote and at least two characters are needed, so a lone quote stays
  // as it is.
  if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0]) return v.substr(1, v.size() - 2);
  return v;
}

bool SetValue(Document& doc, const std::string& section, const std::string& key, const std::string& value) {
  std::size_t b = 0;
  while (b < value.size() && IsSpace(value[b])) ++b;
  std::string v = value.substr(b);
  Section* s = FindSection(doc, section);
  if (!s) {
    doc.push_back(Section{Trim(section), {}});
    // Taken after push_back, which may move the sections.
    s = &doc.back();
  }
  if (Key* k = FindKey(*s, key)) {
    // An equal value reports no change, which spares the caller a rewrite. Otherwise the first
    // match takes the new value and keeps the spelling of its name.
    if (k->value && *k->value == v) return false;
    k->value = v;
    return true;
  }
  s->keys.push_back(Key{Trim(key), v});
  return true;
}

bool DeleteKey(Document& doc, const std::string& section, const std::string& key) {
  Section* s = FindSection(doc, section);
  if (!s) return false;
  // Removes only the first match; with "a=1" and "a=2" present, a later lookup then finds 2.
  for (auto it = s->keys.begin(); it != s->keys.end(); ++it)
    if (SameText(it->name, Trim(key))) {
      s->keys.erase(it);
      return true;
    }
  return false;
}

bool DeleteSection(Document& doc, const std::string& section) {
  std::string wanted = Trim(section);
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (!it->name.empty() && SameText(it->name, wanted)) {
      // Takes the section's keys and comment lines with it; a second section of the same name
      // stays and becomes the one found.
      doc.erase(it);
      return true;
    }
  return false;
}

}  // namespace fake::profile
