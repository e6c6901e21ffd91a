#pragma once
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

enum TMbcsByteType : std::uint8_t { mbSingleByte, mbLeadByte, mbTrailByte };

// The bytes that begin a double-byte character in the system's ANSI code page.
class TLeadBytes {
 public:
  TLeadBytes() = default;  // none: every byte is a single byte
  TLeadBytes(std::initializer_list<std::pair<std::uint8_t, std::uint8_t>> ranges);

  // The system's set: empty when the system does not enable double-byte characters; otherwise the
  // ranges its ANSI code page declares, or the known ones of that page when the page cannot be
  // asked or declares none.
  static TLeadBytes OfSystem();

  bool Contains(unsigned char byte) const { return FSet[byte]; }
  bool Empty() const { return FSet.none(); }

 private:
  void AddRange(unsigned first, unsigned last);
  std::bitset<256> FSet;
};

// The kind of the byte at `index` (from 0) of `text`, judged from the bytes before it back to the
// start of `text`: after an odd run of lead bytes it is a trail byte, otherwise a lead byte when it
// is in the set. A 0 byte is always a single byte.
TMbcsByteType ByteTypeAt(const char* text, std::size_t index, const TLeadBytes& leadBytes);

TMbcsByteType ByteType(const std::string& text, std::size_t index, const TLeadBytes& leadBytes);
TMbcsByteType ByteType(const std::string& text, std::size_t index);  // with the system's lead bytes
