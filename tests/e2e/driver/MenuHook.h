#pragma once
// What the driver and its hook DLL share.
namespace e2ehook {
inline constexpr const char* kReadMenuMessage = "TarnwickE2E.ReadMenu";
inline constexpr const char* kMappingName = "TarnwickE2E.MenuItems";
inline constexpr unsigned kMappingSize = 65536;
}  // namespace e2ehook
