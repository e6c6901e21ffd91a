#pragma once
// The GDI objects, device contexts and icons that the code under test made through the seam and
// has not given back: its leaks, counted on the real handles. WatchGdi() answers the calls that
// make and free them, forwarding each to the system; a test that answers one of them itself
// takes it out of the count.
#include "Seam.h"
#include "platform/Platform.h"

namespace seam {

Scope WatchGdi();  // until the scope ends; forgets what was counted before
int LiveGdiObjects();
int OpenDCs();
int LiveIcons();

}  // namespace seam
