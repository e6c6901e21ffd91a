/*
 * Records popup menus while the program builds them and answers TrackPopupMenu from a choice made
 * beforehand. Creating and appending fill a flat map from menu handle to entries; showing a menu
 * turns that into a tree with Model, looks up the chosen caption with Find and keeps the tree.
 * That snapshot stays readable after the program destroys the menu, which takes its entries out of
 * the map.
 */
#include "Menus.h"

#include <map>
#include <optional>

#include "Seam.h"

namespace seam {
namespace {

using namespace plat;

struct Built {
  std::string caption;
  UINT flags;
  UINT_PTR id;  // the submenu's handle for MF_POPUP
};

struct State {
  std::map<HMENU, std::vector<Built>> live;
  std::vector<ShownMenu> shown;
  std::optional<std::string> caption;
  std::optional<UINT_PTR> command;
};

State& S() {
  static State state;
  return state;
}

// A submenu's entry holds its handle as the id, which leads the recursion to that menu's own
// entries.
std::vector<MenuItem> Model(HMENU menu) {
  std::vector<MenuItem> items;
  for (const Built& b : S().live[menu]) {
    MenuItem item{b.caption, b.flags, b.id, {}};
    if (b.flags & MF_POPUP) item.submenu = Model(reinterpret_cast<HMENU>(b.id));
    items.push_back(item);
  }
  return items;
}

// Searches depth first and returns the first match. The caption of a submenu itself never matches,
// since choosing it would give no command.
std::optional<UINT_PTR> Find(const std::vector<MenuItem>& items, const std::string& caption) {
  for (const auto& item : items) {
    if (item.flags & MF_POPUP) {
      if (auto found = Find(item.submenu, caption)) return found;
    } else if (item.caption == caption) {
      return item.id;
    }
  }
  return std::nullopt;
}

void Forget(HMENU menu) {
  auto it = S().live.find(menu);
  if (it == S().live.end()) return;
  // The entries are copied before the erase, which destroys the originals while the loop below
  // still needs them.
  const std::vector<Built> items = it->second;
  S().live.erase(it);
  for (const Built& b : items)
    if (b.flags & MF_POPUP) Forget(reinterpret_cast<HMENU>(b.id));  // a menu's submenus go with it
}

}  // namespace

// Each kind of choice clears the other, so the latest one counts.
void ChooseMenuCaption(const std::string& caption) {
  S().caption = caption;
  S().command.reset();
}

void ChooseMenuCommand(UINT_PTR command) {
  S().command = command;
  S().caption.reset();
}

// TrackPopupMenu returns 0 when the user picks nothing.
void CancelMenu() { ChooseMenuCommand(0); }

const std::vector<ShownMenu>& ShownMenus() { return S().shown; }

std::vector<std::string> Captions(const ShownMenu& menu) {
  std::vector<std::string> captions;
  for (const auto& item : menu.items) captions.push_back(item.caption);
  return captions;
}

int LiveMenus() { return static_cast<int>(S().live.size()); }

void detail::WatchMenus() {
  using detail::slot;
  S() = State{};
  slot<CreatePopupMenu>.standing = [] {
    HMENU menu = real::CreatePopupMenu();
    // Indexing makes an empty entry, so a menu without items already counts as live.
    if (menu) S().live[menu];
    return menu;
  };
  slot<AppendMenuA>.standing = [](HMENU menu, UINT flags, UINT_PTR id, LPCSTR caption) {
    const BOOL ok = real::AppendMenuA(menu, flags, id, caption);
    if (ok) S().live[menu].push_back({(flags & MF_SEPARATOR) ? "-" : caption ? caption : "", flags, id});
    return ok;
  };
  slot<DestroyMenu>.standing = [](HMENU menu) {
    const BOOL ok = real::DestroyMenu(menu);
    if (ok) Forget(menu);
    return ok;
  };
  slot<TrackPopupMenu>.standing = [](HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) -> BOOL {
    ShownMenu shown{Model(menu), flags, x, y, owner};
    UINT_PTR chosen = 0;
    // A caption that is not in the menu gives 0, the same answer as a cancelled menu.
    if (S().caption) chosen = Find(shown.items, *S().caption).value_or(0);
    if (S().command) chosen = *S().command;
    S().caption.reset();
    S().command.reset();
    S().shown.push_back(std::move(shown));
    return static_cast<BOOL>(chosen);
  };
}

}  // namespace seam
