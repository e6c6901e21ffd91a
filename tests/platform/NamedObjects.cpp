#include "NamedObjects.h"

#include <stdexcept>
#include <vector>

#include "Real.h"

namespace seam {

namespace {
std::vector<plat::HANDLE>& Held() {
  static std::vector<plat::HANDLE> held;
  return held;
}
}  // namespace

void HoldNamedObjectElsewhere(const std::string& name) {
  const plat::HANDLE handle = plat::real::CreateMutexA(nullptr, plat::FALSE, name.c_str());
  if (!handle) throw std::runtime_error("cannot make the named object " + name);
  Held().push_back(handle);
}

namespace detail {
void ReleaseNamedObjects() {
  for (plat::HANDLE handle : Held()) plat::real::CloseHandle(handle);
  Held().clear();
}
}  // namespace detail

}  // namespace seam
