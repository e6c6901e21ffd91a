#pragma once
#include <string>
#include <vector>

#include "classlib/Component.h"
#include "classlib/SysUtils.h"

class EMenuError : public Exception {
  using Exception::Exception;
};

// A menu command, or with items of its own a submenu. An item belongs to its owner (a form, say)
// and sits in at most one parent item; freeing an item frees its items and takes it out of its
// parent.
class TMenuItem : public TComponent {
 public:
  explicit TMenuItem(TComponent* AOwner);
  ~TMenuItem() override;

  std::string Caption;  // "-" makes a separator
  bool Visible = true;
  bool Checked = false;
  TNotifyEvent OnClick;

  TMenuItem* Parent() const { return FParent; }
  int Count() const { return static_cast<int>(FItems.size()); }
  TMenuItem* Items(int index) const;  // raises EMenuError out of range
  TMenuItem* operator[](int index) const { return Items(index); }
  int IndexOf(const TMenuItem* item) const;  // -1 when it is not one of the items
  void Add(TMenuItem* item);
  // In front of the item now at index; index Count appends. Raises EMenuError out of range or
  // for an item that already has a parent.
  void Insert(int index, TMenuItem* item);
  void Remove(TMenuItem* item);  // the item stays alive, without a parent
  bool IsLine() const { return Caption == "-"; }
  virtual void Click();

 private:
  TMenuItem* FParent = nullptr;
  std::vector<TMenuItem*> FItems;
};

// A menu shown at a screen point. The menu builds a system menu of the visible items each time it
// is shown and runs the picked item's OnClick.
class TPopupMenu : public TComponent {
 public:
  explicit TPopupMenu(TComponent* AOwner);
  ~TPopupMenu() override;

  TMenuItem* Items() const { return FItems; }
  // Raises OnPopup, shows the menu at (X, Y) in screen coordinates and waits for the choice. An
  // Exception from the picked item's OnClick goes to the application's exception report.
  void Popup(int X, int Y);

  TNotifyEvent OnPopup;

 private:
  TMenuItem* FItems;  // the root of the tree, owned by the menu itself
};
