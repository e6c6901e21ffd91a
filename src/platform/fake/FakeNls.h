#pragma once
// Control surface of the fake language settings. After fake::Reset() the system is Japanese:
// ANSI code page 932 with double-byte characters enabled. GetCPInfo knows 932, 936, 949, 950
// (double-byte) and 437, 850, 1250 to 1258 (single-byte); other pages fail.
#include "platform/Types.h"

namespace fake {

void SetAnsiCodePage(plat::UINT codePage);
void SetDbcsEnabled(bool enabled);
// false: GetCPInfo answers for the double-byte pages without their lead-byte ranges.
void SetLeadBytesDeclared(bool declared);
plat::UINT AnsiCodePage();

}  // namespace fake
