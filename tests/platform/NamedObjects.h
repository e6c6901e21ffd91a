#pragma once
// Named objects as another copy of the program holds them, and the program's own handles to them.
#include <string>

#include "Seam.h"

namespace seam {

// Makes the object past the seam and holds it, as a copy in another process or session would: the
// program's CreateMutexA of that name then finds it there. Held until ReleaseNamedObjects or Reset.
void HoldNamedObject(const std::string& name);
void ReleaseNamedObjects();

// Until the scope ends: the handles CreateMutexA gave through the seam that CloseHandle has not
// closed yet.
Scope WatchNamedObjects();
int OpenNamedObjects();

}  // namespace seam
