/*
 * Holds popup menus as data and lets queued choosers answer in place of a user. CreatePopupMenu
 * and AppendMenuA build a menu, then TrackPopupMenu stores a snapshot of it and passes that to the
 * next chooser, whose result becomes the command. Choosers must be queued before the menu is
 * shown; with none waiting, nothing is chosen. Menus, snapshots and queue share one MenuState,
 * which a reset replaces.
 */
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/Kernel.h"
#include "platform/Menu.h"
#include "platform/User.h"
#include "platform/fake/Fake.h"
#include "platform/fake/FakeMenu.h"

namespace {

// items and submenus run in parallel: index i in both is the same entry, so they must grow
// together.
struct Menu {
  std::vector<fake::MenuItem> items;   // submenus filled in when shown
  std::vector<plat::HMENU> submenus;   // per item, null for plain items; destroyed with this menu
  bool attached = false;               // a submenu of another menu
};

struct MenuState {
  std::map<plat::HMENU, Menu> menus;
  std::vector<fake::ShownMenu> shown;
  std::deque<fake::MenuChooser> script;
  std::uintptr_t next = 0x3000;
};

MenuState& S() {
  static MenuState state;
  return state;
}

const bool registered = (fake::RegisterReset([] { S() = MenuState{}; }), true);

constexpr plat::DWORD ERROR_INVALID_MENU_HANDLE = 1401;

std::string Handle(plat::HMENU menu) { return S().menus.count(menu) ? "menu" : "bad"; }

// The handle must be live, since at() throws otherwise. A submenu destroyed on its own leaves its
// handle in the parent, hence the count check before descending.
std::vector<fake::MenuItem> Snapshot(plat::HMENU menu) {
  const Menu& m = S().menus.at(menu);
  std::vector<fake::MenuItem> items = m.items;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (m.submenus[i] && S().menus.count(m.submenus[i])) items[i].submenu = Snapshot(m.submenus[i]);
  return items;
}

bool Destroy(plat::HMENU menu) {
  auto it = S().menus.find(menu);
  if (it == S().menus.end()) return false;
  // Copied first, because the erase destroys the menu's own list and the loop still needs it.
  std::vector<plat::HMENU> submenus = it->second.submenus;
  S().menus.erase(it);
  for (plat::HMENU sub : submenus)
    if (sub) Destroy(sub);
  return true;
}

// Searches depth first and returns the first match. An item that opens a non-empty submenu never
// matches by its own caption; only its contents are searched.
const fake::MenuItem* FindCaption(const std::vector<fake::MenuItem>& items, const std::string& caption) {
  for (const auto& item : items) {
    if (!item.separator() && item.submenu.empty() && item.caption == caption) return &item;
    if (const fake::MenuItem* found = FindCaption(item.submenu, caption)) return found;
  }
  return nullptr;
}

}  // namespace

namespace fake {

// Choosers are used in the order queued, one for each menu actually shown.
void ScriptMenu(MenuChooser chooser) { S().script.push_back(std::move(chooser)); }
void ChooseMenuCommand(plat::UINT id) {
  ScriptMenu([id](const ShownMenu&) { return id; });
}
void ChooseMenuCaption(const std::string& caption) {
  // The caption is looked up only when the menu is shown. No match gives 0, the same result as
  // CancelMenu.
  ScriptMenu([caption](const ShownMenu& menu) -> plat::UINT {
    const MenuItem* item = FindCaption(menu.items, caption);
    return item ? static_cast<plat::UINT>(item->id) : 0;
  });
}
void CancelMenu() {
  ScriptMenu([](const ShownMenu&) -> plat::UINT { return 0; });
}

const std::vector<ShownMenu>& ShownMenus() { return S().shown; }

std::vector<std::string> Captions(const ShownMenu& menu) {
  std::vector<std::string> out;
  for (const auto& item : menu.items) out.push_back(item.separator() ? "-" : item.caption);
  return out;
}

int LiveMenus() { return static_cast<int>(S().menus.size()); }

}  // namespace fake

namespace plat {

HMENU CreatePopupMenu() {
  fake::Record("CreatePopupMenu()");
  if (fake::ShouldFail("CreatePopupMenu")) return nullptr;
  HMENU menu = reinterpret_cast<HMENU>(S().next++);
  S().menus[menu] = Menu{};
  return menu;
}

BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR id, LPCSTR item) {
  bool separator = (flags & MF_SEPARATOR) != 0;
  fake::Record("AppendMenuA(" + Handle(menu) + ", " + std::to_string(flags) + ", " + std::to_string(id) + ", " +
               (separator ? std::string("-") : fake::Arg(item)) + ")");
  if (fake::ShouldFail("AppendMenuA")) return FALSE;
  auto it = S().menus.find(menu);
  if (it == S().menus.end()) {
    fake::SetLastErrorCode(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  fake::MenuItem entry{flags, separator ? 0 : id, separator || !item ? "" : item, {}};
  HMENU sub = nullptr;
  if (flags & MF_POPUP) {
    // With MF_POPUP the id carries the submenu's handle, so the stored entry gets id 0 instead.
    sub = reinterpret_cast<HMENU>(id);
    auto child = S().menus.find(sub);
    // A submenu must be live, belong to no other menu yet and not be the menu itself. A refusal
    // here leaves both menus unchanged.
    if (child == S().menus.end() || child->second.attached || sub == menu) {
      fake::SetLastErrorCode(ERROR_INVALID_MENU_HANDLE);
      return FALSE;
    }
    child->second.attached = true;
    entry.id = 0;
  }
  it->second.items.push_back(std::move(entry));
  // Null is pushed for plain items as well, to keep the indexes in step.
  it->second.submenus.push_back(sub);
  return TRUE;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  fake::Record("TrackPopupMenu(" + Handle(menu) + ", " + std::to_string(flags) + ", " + std::to_string(x) + ", " +
               std::to_string(y) + ")");
  if (fake::ShouldFail("TrackPopupMenu")) return FALSE;
  if (!S().menus.count(menu)) {
    fake::SetLastErrorCode(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  if (!IsWindow(owner)) {
    fake::SetLastErrorCode(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // A snapshot, so destroying or changing the menu afterwards does not alter what ShownMenus
  // reports.
  S().shown.push_back({flags, x, y, owner, Snapshot(menu)});
  UINT chosen = 0;
  if (!S().script.empty()) {
    // Moved out and popped before it runs, so a chooser that queues another one does not disturb
    // itself.
    fake::MenuChooser chooser = std::move(S().script.front());
    S().script.pop_front();
    chosen = chooser(S().shown.back());
  }
  // With the flag a choice of 42 returns 42; without it, just TRUE. Either way 0 means that
  // nothing was chosen.
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
  return chosen != 0 ? TRUE : FALSE;
}

BOOL DestroyMenu(HMENU menu) {
  fake::Record("DestroyMenu(" + Handle(menu) + ")");
  if (!Destroy(menu)) {
    fake::SetLastErrorCode(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  return TRUE;
}

}  // namespace plat
