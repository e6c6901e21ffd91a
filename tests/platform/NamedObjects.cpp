/*
 * Keeps two separate lists of mutex handles: those a test holds, made and closed with the real
 * calls, and those the program received while watched. The first kind therefore never counts in
 * OpenNamedObjects.
 */
#include "NamedObjects.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "Real.h"
#include "Seam.h"

namespace seam {

using namespace plat;

namespace {
std::vector<HANDLE> held;
std::vector<HANDLE> open;
}  // namespace

void HoldNamedObject(const std::string& name) {
  const HANDLE handle = real::CreateMutexA(nullptr, FALSE, name.c_str());
  if (!handle) throw std::runtime_error("cannot make the object " + name);
  held.push_back(handle);
}

void ReleaseNamedObjects() {
  for (HANDLE handle : held) real::CloseHandle(handle);
  held.clear();
}

Scope WatchNamedObjects() {
  open.clear();
  Scope scope = Watch<CreateMutexA>([](HANDLE handle, void*, BOOL, LPCSTR) {
    if (handle) open.push_back(handle);
  });
  scope += Watch<CloseHandle>([](BOOL closed, HANDLE handle) {
    // CloseHandle also closes files and other objects, so a handle that is not in the list is
    // passed over.
    const auto found = std::find(open.begin(), open.end(), handle);
    if (closed && found != open.end()) open.erase(found);
  });
  return scope;
}

int OpenNamedObjects() { return static_cast<int>(open.size()); }

}  // namespace seam
