/*
 * Keeps a tree of menu items and shows it as a system popup menu. Insert and Remove keep both
 * sides of a link in step: an item is in its parent's list exactly while its FParent points there.
 * Popup lets AppendItems turn the tree into a system menu and a list of commands, then uses that
 * list to turn the chosen id back into an item and clicks it.
 */
#include "classlib/Menus.h"

#include <algorithm>
#include <memory>

#include "classlib/Forms.h"
#include "classlib/Handles.h"
#include "platform/Platform.h"

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

TMenuItem::~TMenuItem() {
  while (!FItems.empty()) delete FItems.back();
  // This also ends the loop above when a parent is being freed: each deleted child takes itself
  // out of FItems.
  if (FParent) FParent->Remove(this);
}

TMenuItem* TMenuItem::Items(int index) const {
  if (index < 0 || index >= Count()) throw EMenuError("Menu index out of range");
  return FItems[static_cast<std::size_t>(index)];
}

int TMenuItem::IndexOf(const TMenuItem* item) const {
  auto it = std::find(FItems.begin(), FItems.end(), item);
  return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

void TMenuItem::Add(TMenuItem* item) { Insert(Count(), item); }

void TMenuItem::Insert(int index, TMenuItem* item) {
  if (!item) throw EMenuError("Menu item is none");
  // An item has to be removed from its old parent before it can go into another.
  if (item->FParent) throw EMenuError("Menu inserted twice");
  if (index < 0 || index > Count()) throw EMenuError("Menu index out of range");
  // Walks from this item up to the root; an ancestor, or the item itself, put in here would close
  // a ring.
  for (const TMenuItem* up = this; up; up = up->FParent)
    if (up == item) throw EMenuError("Menu inserted into itself");
  FItems.insert(FItems.begin() + index, item);
  item->FParent = this;
}

void TMenuItem::Remove(TMenuItem* item) {
  auto it = std::find(FItems.begin(), FItems.end(), item);
  if (it == FItems.end()) return;
  FItems.erase(it);
  item->FParent = nullptr;
}

void TMenuItem::Click() {
  if (OnClick) OnClick(this);
}

namespace {

// A menu not (or not yet) attached to a window or to another menu.
struct TMenuHandleTraits {
  using Handle = plat::HMENU;
  static Handle None() { return nullptr; }
  static void Close(Handle handle) { plat::DestroyMenu(handle); }
};
using TMenuHandle = TOwnedHandle<TMenuHandleTraits>;

TMenuHandle NewPopupMenu() {
  TMenuHandle menu(plat::CreatePopupMenu());
  if (!menu.Valid()) throw EMenuError("Cannot create the menu");
  return menu;
}

// Appends the visible items of parent; an item's command id is its position in commands plus one.
void AppendItems(plat::HMENU menu, const TMenuItem* parent, std::vector<TMenuItem*>& commands) {
  // Submenus share the one commands list, so ids stay unique across levels: A, a submenu holding
  // B, then C get the ids 1, 2 and 3. Separators and submenus take no id from it.
  for (int i = 0; i < parent->Count(); ++i) {
    TMenuItem* item = parent->Items(i);
    if (!item->Visible) continue;
    bool ok;
    if (item->IsLine()) {
      ok = plat::AppendMenuA(menu, plat::MF_SEPARATOR, 0, nullptr);
    } else if (item->Count() > 0) {
      TMenuHandle sub = NewPopupMenu();
      AppendItems(sub.Get(), item, commands);
      ok = plat::AppendMenuA(menu, plat::MF_POPUP, reinterpret_cast<plat::UINT_PTR>(sub.Get()), item->Caption.c_str());
      // Without this the handle would destroy a menu that the outer one still uses; when the
      // append failed, sub keeps it and closes it.
      if (ok) sub.Release();  // it belongs to the outer menu now
    } else {
      commands.push_back(item);
      // The size is read after the push, so the first command gets id 1 and 0 stays free to mean
      // that nothing was chosen.
      ok = plat::AppendMenuA(menu, plat::MF_STRING | (item->Checked ? plat::MF_CHECKED : 0), commands.size(),
                             item->Caption.c_str());
    }
    if (!ok) throw EMenuError("Cannot add the menu item \"" + item->Caption + "\"");
  }
}

}  // namespace

// The root item has no owner that would free it, so the destructor does.
TPopupMenu::TPopupMenu(TComponent* AOwner) : TComponent(AOwner), FItems(new TMenuItem(nullptr)) {}

TPopupMenu::~TPopupMenu() { delete FItems; }

void TPopupMenu::Popup(int X, int Y) {
  // Runs before the tree is read, so a handler can still add, hide or check items for this
  // showing.
  if (OnPopup) OnPopup(this);
  std::vector<TMenuItem*> commands;
  plat::UINT chosen;
  {
    TMenuHandle menu = NewPopupMenu();  // only for the time it is shown
    AppendItems(menu.Get(), FItems, commands);
    chosen = static_cast<plat::UINT>(
        plat::TrackPopupMenu(menu.Get(), plat::TPM_LEFTALIGN | plat::TPM_RIGHTBUTTON | plat::TPM_RETURNCMD, X, Y, 0,
                             Application->Handle(), nullptr));
  }
  // TPM_RETURNCMD makes the call return the chosen id, or 0 when the menu was dismissed or failed.
  if (chosen == 0 || chosen > commands.size()) return;
  try {
    // The system menu is already destroyed here, as its scope has ended.
    commands[chosen - 1]->Click();
  } catch (...) {
    HandleException();
  }
}
