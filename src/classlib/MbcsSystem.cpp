// The system's lead bytes: the part of MbcsUtils that asks the system.
#include "classlib/MbcsUtils.h"
#include "platform/Platform.h"

TLeadBytes TLeadBytes::OfSystem() {
  if (plat::GetSystemMetrics(plat::SM_DBCSENABLED) == 0) return {};
  plat::UINT codePage = plat::GetACP();
  plat::CPINFO info{};
  if (plat::GetCPInfo(codePage, &info)) {
    TLeadBytes set;
    // The array holds first and last bytes in pairs and ends with a pair of zeros; testing i + 1
    // keeps the second byte of a pair inside it.
    for (plat::UINT i = 0; i + 1 < plat::MAX_LEADBYTES && (info.LeadByte[i] || info.LeadByte[i + 1]); i += 2)
      set.AddRange(info.LeadByte[i], info.LeadByte[i + 1]);
    if (!set.Empty()) return set;
  }
  switch (codePage) {
    case 932:
      return {{0x81, 0x9F}, {0xE0, 0xFC}};
    case 936:
    case 949:
    case 950:
      return {{0x81, 0xFE}};
    default:
      return {};
  }
}

// Asks the system for its set on each call; a loop over a long text can fetch the set once and
// pass it instead.
TMbcsByteType ByteType(const std::string& text, std::size_t index) {
  return ByteType(text, index, TLeadBytes::OfSystem());
}
