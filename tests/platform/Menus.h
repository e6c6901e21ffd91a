#pragma once
// Popup menus in the unit tests: built on the system's own menus, watched as they are built, and
// shown by the test instead of the system, whose TrackPopupMenu would wait for a click. From every
// Reset on, a menu shown answers with the choice made before it (once), else as cancelled.
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace seam {

struct MenuItem {
  std::string caption;  // "-" for a separator
  plat::UINT flags;
  plat::UINT_PTR id;
  std::vector<MenuItem> submenu;
};

struct ShownMenu {
  std::vector<MenuItem> items;
  plat::UINT flags;
  int x;
  int y;
  plat::HWND owner;
};

// The next menu shown answers with the item of this caption (its submenus searched too), this
// command, or as cancelled.
void ChooseMenuCaption(const std::string& caption);
void ChooseMenuCommand(plat::UINT_PTR command);
void CancelMenu();

const std::vector<ShownMenu>& ShownMenus();
std::vector<std::string> Captions(const ShownMenu& menu);
// Menus made and not yet destroyed.
int LiveMenus();

namespace detail {
void WatchMenus();  // Reset's part
}

}  // namespace seam
