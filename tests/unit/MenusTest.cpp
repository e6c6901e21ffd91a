/*
 * Checks the menu item tree and the popup menu built from it. The first tests work on the tree
 * alone: positions, refused inserts, and who frees what. The others show a menu through the faked
 * system: OnPopup runs first, the visible items are copied into a system menu, the picked command
 * is run, and the system menu is destroyed. Errors of a chosen command end in the application's
 * message box, while a menu that cannot be built raises to the caller.
 */
#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <new>
#include <stdexcept>

#include "AppFixture.h"
#include "classlib/Menus.h"
#include "platform/fake/FakeMenu.h"
#include "platform/fake/FakeUser.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Menus = FakeTest;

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

// Starting from a, b, the inserts give a x b, then first a x b, then last at the end. Inserting at
// Count() is allowed and appends.
TEST_F(Menus, InsertPutsTheItemInFrontOfTheOneAtThatPosition) {
  TComponent owner(nullptr);
  auto* menu = new TPopupMenu(&owner);
  TMenuItem* root = menu->Items();
  TMenuItem* a = NewItem(&owner, "a");
  TMenuItem* b = NewItem(&owner, "b");
  root->Add(a);
  root->Add(b);
  root->Insert(root->IndexOf(b), NewItem(&owner, "x"));
  root->Insert(0, NewItem(&owner, "first"));
  root->Insert(root->Count(), NewItem(&owner, "last"));
  EXPECT_THAT(CaptionsOf(root), ElementsAre("first", "a", "x", "b", "last"));
  EXPECT_EQ(root->IndexOf(b), 3);
  EXPECT_EQ(b->Parent(), root);

  // Refused are positions outside 0 to Count(), an item that already has a place, and an item put
  // into itself. Reading is stricter than inserting: with five items, index 5 is already out of
  // range.
  TMenuItem* stray = NewItem(&owner, "stray");
  EXPECT_EQ(root->IndexOf(stray), -1);
  EXPECT_THROW(root->Insert(-1, stray), EMenuError);
  EXPECT_THROW(root->Insert(root->Count() + 1, stray), EMenuError);
  EXPECT_THROW(root->Insert(0, a), EMenuError) << "an item sits in one place only";
  EXPECT_THROW(a->Add(a), EMenuError);
  EXPECT_THROW((*root)[5], EMenuError);
  // The refused calls have left the order as it was.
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
  // The three are the menu, b and b1. The root item is not counted among the owner's components.
  EXPECT_EQ(owner.ComponentCount(), 3);
  delete menu;
  EXPECT_EQ(owner.ComponentCount(), 0) << "b and b1 went with the menu and left their owner";

  // Items made before the menu are freed by the owner after it, and leave it first.
  auto* early = NewItem(&owner, "early");
  menu = new TPopupMenu(&owner);
  menu->Items()->Add(early);
  menu->Items()->Add(NewItem(&owner, "late"));
  delete early;
  EXPECT_THAT(CaptionsOf(menu->Items()), ElementsAre("late"));
}

class MenuPopup : public AppTest {
 protected:
  // The items are "first", "-", "late", "hidden" and "more", at positions 0 to 4. Positions 2 and
  // 3 start out invisible, and OnPopup shows just the first of these, so a test can tell whether
  // the handler ran before the menu was built.
  void SetUp() override {
    AppTest::SetUp();
    Owner = std::make_unique<TComponent>(nullptr);
    Menu = new TPopupMenu(Owner.get());
    for (const char* caption : {"first", "-", "late", "hidden", "more"}) {
      TMenuItem* item = NewItem(Owner.get(), caption);
      item->OnClick = [this](TObject* sender) { Clicked.push_back(static_cast<TMenuItem*>(sender)->Caption); };
      Menu->Items()->Add(item);
    }
    (*Menu->Items())[2]->Visible = false;
    (*Menu->Items())[3]->Visible = false;
    // A child turns "more" into a submenu.
    TMenuItem* deep = NewItem(Owner.get(), "deep");
    deep->OnClick = [this](TObject* sender) { Clicked.push_back(static_cast<TMenuItem*>(sender)->Caption); };
    (*Menu->Items())[4]->Add(deep);
    // The menu is built after OnPopup: what it changes shows at once.
    Menu->OnPopup = [this](TObject* sender) {
      EXPECT_EQ(sender, Menu);
      (*Menu->Items())[2]->Visible = true;
    };
  }
  // The owner takes the menu and its items with it while the application still exists.
  void TearDown() override {
    Owner.reset();
    AppTest::TearDown();
  }
  std::unique_ptr<TComponent> Owner;
  TPopupMenu* Menu = nullptr;
  std::vector<std::string> Clicked;
};

TEST_F(MenuPopup, ShowsTheVisibleItemsAtThePointAndRunsThePickedOne) {
  fake::ChooseMenuCaption("deep");
  Menu->Popup(120, 340);
  ASSERT_EQ(fake::ShownMenus().size(), 1u);
  const fake::ShownMenu& shown = fake::ShownMenus()[0];
  EXPECT_THAT(fake::Captions(shown), ElementsAre("first", "-", "late", "more"));
  // "more" is at index 3 of the shown menu although it is at 4 in the tree, because "hidden" is
  // left out.
  ASSERT_EQ(shown.items[3].submenu.size(), 1u);
  EXPECT_EQ(shown.items[3].submenu[0].caption, "deep");
  EXPECT_EQ(shown.x, 120);
  EXPECT_EQ(shown.y, 340);
  EXPECT_EQ(shown.owner, Application->Handle());
  EXPECT_NE(shown.flags & plat::TPM_RETURNCMD, 0u);
  EXPECT_THAT(Clicked, ElementsAre("deep"));
  EXPECT_EQ(fake::LiveMenus(), 0) << "the system menu lives only while shown";

  // Picking "late" works because OnPopup has made it visible. The cancelled menu and the unknown
  // command then run nothing and report nothing, so the list grows by one.
  fake::ChooseMenuCaption("late");
  Menu->Popup(0, 0);
  fake::CancelMenu();
  Menu->Popup(0, 0);
  fake::ChooseMenuCommand(99);  // no such item
  Menu->Popup(0, 0);
  EXPECT_THAT(Clicked, ElementsAre("deep", "late"));
  EXPECT_THAT(fake::MessageBoxes(), IsEmpty());
}

TEST_F(MenuPopup, ErrorOfTheChosenItemGoesToTheApplicationsReport) {
  const struct {
    std::function<void()> raise;
    const char* shown;
  } cases[] = {
      {[] { throw Exception("起動できません"); }, "起動できません."},
      {[] { throw std::runtime_error("disk full"); }, "disk full."},
      {[] { throw std::bad_alloc(); }, "std::bad_alloc."},
      {[] { throw 42; }, "Unknown exception."},
  };
  Application->SetTitle("Tarnwick 2000");
  // The message boxes add up over the rows, so row i must find i + 1 of them. The handler holds a
  // reference into the table, which outlives it in this loop.
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    (*Menu->Items())[0]->OnClick = [&raise = cases[i].raise](TObject*) { raise(); };
    fake::ChooseMenuCaption("first");
    // Even a thrown int stays inside Popup and is reported with a general text.
    EXPECT_NO_THROW(Menu->Popup(1, 2)) << cases[i].shown;
    ASSERT_EQ(fake::MessageBoxes().size(), i + 1) << cases[i].shown;
    EXPECT_EQ(fake::MessageBoxes()[i].text, cases[i].shown);
    EXPECT_EQ(fake::MessageBoxes()[i].caption, "Tarnwick 2000");
    EXPECT_EQ(fake::MessageBoxes()[i].type, plat::MB_OK | plat::MB_ICONERROR);
    EXPECT_EQ(fake::LiveMenus(), 0);
  }
}

TEST_F(MenuPopup, RefusedMenuRaisesAndLeavesNoSystemMenuBehind) {
  // The submenu is filled before it is attached to its parent. After "first", "-" and "late" the
  // fourth append is therefore "deep", when two system menus exist and both have to be destroyed.
  fake::FailCall("AppendMenuA", 4);  // inside the submenu
  EXPECT_THROW(Menu->Popup(0, 0), EMenuError);
  EXPECT_EQ(fake::LiveMenus(), 0);
  EXPECT_THAT(fake::ShownMenus(), IsEmpty());
}

}  // namespace
