// Popup menus on the system's menus; the test shows them and picks the item (platform/Menus.h).
#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <new>
#include <stdexcept>

#include "classlib/Menus.h"
#include "platform/Menus.h"
#include "platform/Platform.h"
#include "unit/SeamFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The item belongs to the owner from the start and is not in a menu yet, so callers may keep the
// plain pointer without deleting it.
TMenuItem* NewItem(TComponent* owner, const std::string& caption) {
  auto* item = new TMenuItem(owner);
  item->Caption = caption;
  return item;
}

// Builds a menu of five entries, of which "late" and "hidden" start invisible and "more" holds the
// submenu item "deep". Clicks append the item's caption to Clicked, so a test can tell which item
// ran and in what order. OnPopup reveals "late", while "hidden" stays out.
class MenuPopup : public SeamAppTest {
 protected:
  void SetUp() override {
    SeamAppTest::SetUp();
    Owner = std::make_unique<TComponent>(nullptr);
    Menu = new TPopupMenu(Owner.get());
    for (const char* caption : {"first", "-", "late", "hidden", "more"}) {
      TMenuItem* item = NewItem(Owner.get(), caption);
      item->OnClick = [this](TObject* sender) { Clicked.push_back(static_cast<TMenuItem*>(sender)->Caption); };
      Menu->Items()->Add(item);
    }
    (*Menu->Items())[2]->Visible = false;
    (*Menu->Items())[3]->Visible = false;
    TMenuItem* deep = NewItem(Owner.get(), "deep");
    deep->OnClick = [this](TObject* sender) { Clicked.push_back(static_cast<TMenuItem*>(sender)->Caption); };
    (*Menu->Items())[4]->Add(deep);
    // The menu is built after OnPopup: what it changes shows at once.
    Menu->OnPopup = [this](TObject* sender) {
      EXPECT_EQ(sender, Menu);
      (*Menu->Items())[2]->Visible = true;
    };
  }
  void TearDown() override {
    // Frees the menu and its items before the base class takes the application down.
    Owner.reset();
    SeamAppTest::TearDown();
  }
  std::unique_ptr<TComponent> Owner;
  // Owned by Owner, so it dangles once Owner is reset.
  TPopupMenu* Menu = nullptr;
  std::vector<std::string> Clicked;
};

TEST_F(MenuPopup, ShowsTheVisibleItemsAtThePointAndRunsThePickedOne) {
  seam::ChooseMenuCaption("deep");
  Menu->Popup(120, 340);
  ASSERT_EQ(seam::ShownMenus().size(), 1u);
  const seam::ShownMenu& shown = seam::ShownMenus()[0];
  EXPECT_THAT(seam::Captions(shown), ElementsAre("first", "-", "late", "more"));
  // "more" has index 3 here, not 4, because the invisible "hidden" is left out of the system's
  // menu.
  ASSERT_EQ(shown.items[3].submenu.size(), 1u);
  EXPECT_EQ(shown.items[3].submenu[0].caption, "deep");
  EXPECT_EQ(shown.x, 120);
  EXPECT_EQ(shown.y, 340);
  EXPECT_EQ(shown.owner, Application->Handle());
  // With this flag the system returns the chosen command instead of posting a message, so Popup
  // itself can run the click and be done with it when it returns.
  EXPECT_NE(shown.flags & plat::TPM_RETURNCMD, 0u);
  EXPECT_THAT(Clicked, ElementsAre("deep"));
  EXPECT_EQ(seam::LiveMenus(), 0) << "the system menu lives only while shown";

  seam::ChooseMenuCaption("late");
  Menu->Popup(0, 0);
  seam::CancelMenu();
  Menu->Popup(0, 0);
  seam::ChooseMenuCommand(99);  // no such item
  Menu->Popup(0, 0);
  // Cancelling and choosing an unknown command both end quietly: no click is added and no message
  // appears.
  EXPECT_THAT(Clicked, ElementsAre("deep", "late"));
  EXPECT_THAT(seam::MessageBoxes(), IsEmpty());
}

// An exception from OnClick must not leave Popup. Whatever its type, it becomes an error box under
// the application's title, with a full stop after the message; a thrown int has no message and
// gives "Unknown exception."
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
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    (*Menu->Items())[0]->OnClick = [&raise = cases[i].raise](TObject*) { raise(); };
    seam::ChooseMenuCaption("first");
    EXPECT_NO_THROW(Menu->Popup(1, 2)) << cases[i].shown;
    // The boxes add up over the loop, so case i expects i + 1 of them and reads its own at index
    // i.
    ASSERT_EQ(seam::MessageBoxes().size(), i + 1) << cases[i].shown;
    EXPECT_EQ(seam::MessageBoxes()[i].text, cases[i].shown);
    EXPECT_EQ(seam::MessageBoxes()[i].caption, "Tarnwick 2000");
    EXPECT_EQ(seam::MessageBoxes()[i].type, plat::MB_OK | plat::MB_ICONERROR);
    EXPECT_EQ(seam::LiveMenus(), 0);
  }
}

TEST_F(MenuPopup, RefusedMenuRaisesAndLeavesNoSystemMenuBehind) {
  // The appends run "first", "-", "late" (made visible by OnPopup), then "deep". Failing the
  // fourth leaves two half-built menus, and both must be destroyed.
  seam::Fail<plat::AppendMenuA>(4);  // inside the submenu
  EXPECT_THROW(Menu->Popup(0, 0), EMenuError);
  EXPECT_EQ(seam::LiveMenus(), 0);
  EXPECT_THAT(seam::ShownMenus(), IsEmpty());
}

}  // namespace
