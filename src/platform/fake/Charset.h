#pragma once
// Conversions between a Windows code page and UTF-16 for the fake's own use, through the C
// library's iconv. Invalid input gives nothing.
#include <optional>
#include <string>

#include "platform/Types.h"

namespace fake {

std::optional<std::u16string> ToUtf16(const std::string& bytes, plat::UINT codePage);
std::optional<std::string> FromUtf16(const std::u16string& units, plat::UINT codePage);

}  // namespace fake
