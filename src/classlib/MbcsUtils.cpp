/*
 * Tells single, lead and trail bytes apart in double-byte text, using a set of lead bytes built
 * from inclusive ranges.
 */
#include "classlib/MbcsUtils.h"

TLeadBytes::TLeadBytes(std::initializer_list<std::pair<std::uint8_t, std::uint8_t>> ranges) {
  for (const auto& [first, last] : ranges) AddRange(first, last);
}

void TLeadBytes::AddRange(unsigned first, unsigned last) {
  // The counter is wider than a byte, so a range that ends at 255 still ends the loop.
  for (unsigned b = first; b <= last && b < 256; ++b)
    if (b != 0) FSet.set(b);
}

TMbcsByteType ByteTypeAt(const char* text, std::size_t index, const TLeadBytes& leadBytes) {
  auto byte = [text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  if (byte(index) == 0 || leadBytes.Empty()) return mbSingleByte;
  std::size_t run = 0;
  while (run < index && leadBytes.Contains(byte(index - run - 1))) ++run;
  // With 0x81 a lead byte, the text 81 81 41 gives run 1 at index 1, a trail byte, and run 2 at
  // index 2, where 41 starts a character of its own.
  if (run % 2 == 1) return mbTrailByte;
  return leadBytes.Contains(byte(index)) ? mbLeadByte : mbSingleByte;
}

TMbcsByteType ByteType(const std::string& text, std::size_t index, const TLeadBytes& leadBytes) {
  if (index >= text.size()) return mbSingleByte;
  return ByteTypeAt(text.data(), index, leadBytes);
}
