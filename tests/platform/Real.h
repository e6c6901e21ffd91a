#pragma once
// The system's own functions behind the tests' seam, under the seam's names: what a call does
// when no test changes it, and what the tests' own set-up uses to reach files untouched.
#include "platform/Platform.h"

namespace plat::real {

PLAT_CALLS(PLAT_DECLARE)

}  // namespace plat::real
