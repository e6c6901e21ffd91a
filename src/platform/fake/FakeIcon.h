#pragma once
// Control surface of the fake icons: each icon handle keeps the image it was made from.
// CreateIconFromResourceEx checks the image's header and sizes as the system does and fails on a
// malformed one; fake::FailCall("CreateIconFromResourceEx" / "CopyIcon") makes a call fail.
#include <optional>
#include <string>

#include "platform/Icon.h"

namespace fake {

std::optional<std::string> IconImage(plat::HICON icon);  // none for a handle that is not alive
int LiveIcons();

}  // namespace fake
