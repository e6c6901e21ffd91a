#pragma once
// What the driver and its hook DLL share.
namespace e2ehook {
inline constexpr const char* kReadMenuMessage = "TarnwickE2E.ReadMenu";
inline constexpr const char* kMappingName = "TarnwickE2E.MenuItems";
// Sent to a window with the bar (SB_HORZ, SB_VERT): its scroll information, read on its own thread.
inline constexpr const char* kReadScrollMessage = "TarnwickE2E.ReadScroll";
// Sent to a tooltip window (the notification area's tip of an icon): the text of its first tool.
inline constexpr const char* kReadTipMessage = "TarnwickE2E.ReadTip";
inline constexpr unsigned kMappingSize = 65536;
}  // namespace e2ehook
