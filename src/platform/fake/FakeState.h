#pragma once
// What the fake's modules read of each other's state without recording a call.
#include "platform/Types.h"

namespace fake {

plat::DWORD Version();  // as GetVersion gives it

}  // namespace fake
