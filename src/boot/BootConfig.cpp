/*
 * Defines the boot file's names and extracts an entry's display name.
 */
#include "boot/BootConfig.h"

const std::string BootIniPath = "C:\\Boot.Ini";
const std::string OperatingSystemsSection = "operating systems";
const std::string BootLoaderSection = "boot loader";

std::string DisplayName(const std::string& value) {
  if (value.find('"') == std::string::npos) return value;
  if (value[0] != '"') return std::string();
  std::string name;
  // "A ""B""" /x gives A "B"; without a closing quote the name runs to the value's end.
  for (std::size_t i = 1; i < value.size(); ++i) {
    if (value[i] != '"') {
      name += value[i];
    } else if (i + 1 < value.size() && value[i + 1] == '"') {
      name += '"';
      ++i;
    } else {
      break;
    }
  }
  return name;
}
