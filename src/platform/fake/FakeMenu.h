#pragma once
// Control surface of the fake popup menus. TrackPopupMenu records the menu as shown and returns a
// scripted choice: the scripts are used in order, one per TrackPopupMenu; without one the menu is
// cancelled (0). Without TPM_RETURNCMD the result only tells whether an item was chosen.
// fake::FailCall("CreatePopupMenu" / "AppendMenuA" / "TrackPopupMenu") makes a call fail.
#include <functional>
#include <string>
#include <vector>

#include "platform/Menu.h"

namespace fake {

struct MenuItem {
  plat::UINT flags;
  plat::UINT_PTR id;  // 0 for separators and submenus
  std::string caption;
  std::vector<MenuItem> submenu;
  bool separator() const { return (flags & plat::MF_SEPARATOR) != 0; }
};

struct ShownMenu {
  plat::UINT flags;
  int x;
  int y;
  plat::HWND owner;
  std::vector<MenuItem> items;
};

// Returns the id of the item to choose, or 0 to cancel.
using MenuChooser = std::function<plat::UINT(const ShownMenu&)>;
void ScriptMenu(MenuChooser chooser);
void ChooseMenuCommand(plat::UINT id);
void ChooseMenuCaption(const std::string& caption);  // the first item anywhere in the menu with it
void CancelMenu();

const std::vector<ShownMenu>& ShownMenus();
std::vector<std::string> Captions(const ShownMenu& menu);  // top level, separators as "-"
int LiveMenus();  // menus created and not yet destroyed (submenus included)

}  // namespace fake
