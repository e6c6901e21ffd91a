/*
 * Marks each function in PLAT_CALLS as recorded, through one macro expansion.
 */
#include "RecordAll.h"

#include "Seam.h"

namespace seam {

void RecordAll() {
#define SEAM_RECORD(R, Name, Params, Args, Failed) detail::slot<plat::Name>.recorded = true;
  PLAT_CALLS(SEAM_RECORD)
#undef SEAM_RECORD
}

}  // namespace seam
