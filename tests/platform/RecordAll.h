#pragma once
// Records every function of the seam (Seam.h's Record for all of them): for a test whose claim is
// that nothing at all reaches the system.
namespace seam {

void RecordAll();

}  // namespace seam
