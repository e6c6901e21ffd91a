/*
 * Tests the tree of menu items without showing a menu: where items are inserted, which insertions
 * are refused, and who frees what. Items have an owner component that frees them and, separately,
 * a parent item that gives their position. The tests change one relation and check the other,
 * through the captions in order and the owner's component count.
 */
#include <gmock/gmock.h>

#include "classlib/Menus.h"

namespace {

using ::testing::ElementsAre;
using Menus = ::testing::Test;

std::vector<std::string> CaptionsOf(const TMenuItem* parent) {
  std::vector<std::string> out;
  for (int i = 0; i < parent->Count(); ++i) out.push_back((*parent)[i]->Caption);
  return out;
}

TMenuItem* NewItem(TComponent* owner, const std::string& caption) {
  auto* item = new TMenuItem(owner);
  item->Caption = caption;
  return item;
}

TEST_F(Menus, InsertPutsTheItemInFrontOfTheOneAtThatPosition) {
  TComponent owner(nullptr);
  auto* menu = new TPopupMenu(&owner);
  TMenuItem* root = menu->Items();
  TMenuItem* a = NewItem(&owner, "a");
  TMenuItem* b = NewItem(&owner, "b");
  root->Add(a);
  root->Add(b);
  // IndexOf(b) is 1 at this point, so "x" goes between "a" and "b".
  root->Insert(root->IndexOf(b), NewItem(&owner, "x"));
  root->Insert(0, NewItem(&owner, "first"));
  // Count() is a valid position and means the end.
  root->Insert(root->Count(), NewItem(&owner, "last"));
  EXPECT_THAT(CaptionsOf(root), ElementsAre("first", "a", "x", "b", "last"));
  EXPECT_EQ(root->IndexOf(b), 3);
  EXPECT_EQ(b->Parent(), root);

  TMenuItem* stray = NewItem(&owner, "stray");
  EXPECT_EQ(root->IndexOf(stray), -1);
  EXPECT_THROW(root->Insert(-1, stray), EMenuError);
  // With five items, positions 0 to 5 are accepted for inserting; this asks for 6.
  EXPECT_THROW(root->Insert(root->Count() + 1, stray), EMenuError);
  EXPECT_THROW(root->Insert(0, a), EMenuError) << "an item sits in one place only";
  // An item cannot become its own child, which would make the tree a loop.
  EXPECT_THROW(a->Add(a), EMenuError);
  EXPECT_THROW((*root)[5], EMenuError);
  // The refused calls changed nothing.
  EXPECT_THAT(CaptionsOf(root), ElementsAre("first", "a", "x", "b", "last"));
}

TEST_F(Menus, FreeingAnItemTakesItOutOfItsMenuAndFreeingTheMenuFreesItsItems) {
  TComponent owner(nullptr);
  auto* menu = new TPopupMenu(&owner);
  TMenuItem* a = NewItem(&owner, "a");
  TMenuItem* b = NewItem(&owner, "b");
  menu->Items()->Add(a);
  menu->Items()->Add(b);
  b->Add(NewItem(&owner, "b1"));
  delete a;
  EXPECT_THAT(CaptionsOf(menu->Items()), ElementsAre("b"));
  // The menu, b and b1 remain. The root item behind Items() is not counted among the owner's
  // components.
  EXPECT_EQ(owner.ComponentCount(), 3);
  delete menu;
  EXPECT_EQ(owner.ComponentCount(), 0) << "b and b1 went with the menu and left their owner";

  // Items made before the menu are freed by the owner after it, and leave it first.
  auto* early = NewItem(&owner, "early");
  // The earlier menu is deleted, so the pointer needs a new one before it is used again.
  menu = new TPopupMenu(&owner);
  menu->Items()->Add(early);
  menu->Items()->Add(NewItem(&owner, "late"));
  delete early;
  EXPECT_THAT(CaptionsOf(menu->Items()), ElementsAre("late"));
}

}  // namespace
