#pragma once
// Another copy of the program, as far as its named objects go: the test process really makes the
// object through the system's own CreateMutexA, so that the program's own call finds it there and
// the system answers as it does to a second copy (ERROR_ALREADY_EXISTS). Held until Reset.
#include <string>

namespace seam {

void HoldNamedObjectElsewhere(const std::string& name);

namespace detail {
void ReleaseNamedObjects();
}  // namespace detail

}  // namespace seam
