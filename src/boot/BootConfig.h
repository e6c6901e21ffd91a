#pragma once
#include <string>

// The boot loader's configuration file and the two sections the program touches.
extern const std::string BootIniPath;              // "C:\Boot.Ini"
extern const std::string OperatingSystemsSection;  // "operating systems"
extern const std::string BootLoaderSection;        // "boot loader"

// The name shown for a boot entry's value: the text of a leading double-quoted name (a doubled
// quote inside stands for one), the whole value when it holds no quote, else empty.
std::string DisplayName(const std::string& value);
