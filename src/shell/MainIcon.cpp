#include "shell/MainIcon.h"

#include "classlib/Icons.h"

namespace {

// The 16 colours of the standard VGA palette, 0x00BBGGRR.
constexpr std::array<TColor, 16> kPalette = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
    0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
};

// 2 dark green, A green, 4 navy, C blue, E aqua; '.' lets the taskbar show through.
constexpr std::array<std::string_view, 16> kPicture = {
    "......2222......",
    "...44.2AA2.44...",
    "..4CC42AA24CC4..",
    ".4CE4.2AA2.4EC4.",
    ".4C4..2AA2..4C4.",
    "4CE4..2AA2..4EC4",
    "4CE...2AA2...CC4",
    "4CE...2AA2...CC4",
    "4CE...2222...CC4",
    "4CE4........4CC4",
    ".4CE4......4CC4.",
    ".4CCC4....4CCC4.",
    "..4CCC4444CCC4..",
    "...44CCCCCC44...",
    ".....444444.....",
    "................",
};

}  // namespace

void LoadMainIcon(TIcon* icon) { icon->LoadFromImage(MakeIconImage16(kPalette, kPicture)); }
