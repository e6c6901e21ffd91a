/*
 * Keeps the address of the one text table in use; a later call of SetLibraryTexts replaces it for
 * everyone.
 */
#include "classlib/LibraryTexts.h"

#include "classlib/SysUtils.h"

namespace {
const TLibraryTexts* handedDown = nullptr;
}  // namespace

void SetLibraryTexts(const TLibraryTexts& texts) { handedDown = &texts; }

const TLibraryTexts& LibraryTexts() {
  if (!handedDown) throw Exception("No texts were handed down to the libraries");
  return *handedDown;
}
