#pragma once
#include <string>

#include "platform/Types.h"

// The text converted from the system's ANSI code page into dest and terminated. A text that does
// not fit in destSize units, terminator included, is not cut short: the result is nullptr and dest
// holds an empty text.
plat::WCHAR* StringToWideChar(const std::string& source, plat::WCHAR* dest, int destSize);
