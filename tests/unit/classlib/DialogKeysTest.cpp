#include <gmock/gmock.h>

#include <string>
#include <utility>
#include <vector>

#include "classlib/StdCtrls.h"
#include "platform/Gdi.h"
#include "platform/Readback.h"
#include "unit/SeamFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Results of the test's own, told apart from the library's mrOk and mrCancel.
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;

// Four buttons whose tab order differs from their order of creation: Yes (1), Off (2, disabled),
// No (0), Stop (3, Cancel). Yes is the default button.
class TKeysForm : public TForm {
 public:
  using TForm::TForm;
  TButton* Yes = nullptr;
  TButton* Off = nullptr;
  TButton* No = nullptr;
  TButton* Stop = nullptr;
  std::vector<std::string> clicks;

 protected:
  void ReadLayout() override {
    SetBorderStyle(bsDialog);
    SetCaption("Keys");
    Yes = Make("Yes", 1, mrYes);
    Yes->SetDefault(true);
    Off = Make("Off", 2, mrAbort);
    Off->SetEnabled(false);
    No = Make("No", 0, mrNo);
    Stop = Make("Stop", 3, mrCancel);
    Stop->SetCancel(true);
  }

 private:
  TButton* Make(const std::string& name, int tabOrder, TModalResult result) {
    TButton* button = CreateComponent<TButton>(name, this);
    button->SetCaption(name);
    button->SetTabOrder(tabOrder);
    button->SetModalResult(result);
    button->OnClick = [this, name](TObject*) { clicks.push_back(name); };
    return button;
  }
};

// A control of our own that keeps the down arrow for itself, as a viewer does.
class TKeyTaker : public TWinControl {
 public:
  explicit TKeyTaker(TComponent* AOwner) : TWinControl(AOwner) {
    BindMessage(CM_WANTSPECIALKEY, [](TMessage& m) { m.Result = m.WParam == plat::VK_DOWN ? 1 : 0; });
    BindMessage(plat::WM_KEYDOWN, [this](TMessage& m) { keys.push_back(static_cast<int>(m.WParam)); });
  }
  std::vector<int> keys;
};

class DialogKeys : public SeamAppTest {
 protected:
  void SetUp() override {
    SeamAppTest::SetUp();
    Application->CreateForm(form);
  }
  void TearDown() override {
    seam::HoldShift(false);
    SeamAppTest::TearDown();
  }
  // A key as the system delivers it: to the window with the focus, through the loop.
  void Press(plat::WORD key) {
    plat::PostMessageA(seam::Focus(), plat::WM_KEYDOWN, key, 0);
    ASSERT_TRUE(Application->HandleMessage());
  }
  std::string Focused() const {
    for (TButton* b : {form->Yes, form->Off, form->No, form->Stop})
      if (b->Handle() == seam::Focus()) return b->Name();
    return seam::Focus() == form->Handle() ? "form" : "other";
  }
  bool IsDefaultStyle(TButton* button) const {
    return (seam::Window(button->Handle()).style & 0xF) == plat::BS_DEFPUSHBUTTON;
  }
  TKeysForm* form = nullptr;
};

TEST_F(DialogKeys, ShowingFocusesTheFirstControlInTabOrderAndTabFollowsTheOrder) {
  form->Show();
  EXPECT_EQ(Focused(), "No");
  std::vector<std::string> seen;
  for (int i = 0; i < 3; ++i) {
    Press(plat::VK_TAB);
    seen.push_back(Focused());
  }
  EXPECT_THAT(seen, ElementsAre("Yes", "Stop", "No"));  // the disabled one is passed over
  seam::HoldShift(true);
  Press(plat::VK_TAB);
  EXPECT_EQ(Focused(), "Stop");
  EXPECT_THAT(form->clicks, IsEmpty());
}

TEST_F(DialogKeys, EnterPressesTheFocusedButtonOrElseTheDefaultOne) {
  form->Show();
  // The button focused on showing, and each one that Tab reaches, wears the default style.
  ASSERT_EQ(Focused(), "No");
  EXPECT_TRUE(IsDefaultStyle(form->No));
  EXPECT_FALSE(IsDefaultStyle(form->Yes));
  Press(plat::VK_RETURN);
  EXPECT_THAT(form->clicks, ElementsAre("No"));
  EXPECT_EQ(form->ModalResult(), mrNo);
  Press(plat::VK_TAB);
  Press(plat::VK_TAB);
  ASSERT_EQ(Focused(), "Stop");
  EXPECT_TRUE(IsDefaultStyle(form->Stop));
  EXPECT_FALSE(IsDefaultStyle(form->No));
  Press(plat::VK_RETURN);
  EXPECT_THAT(form->clicks, ElementsAre("No", "Stop"));

  // No button has the focus: the Default one is pressed, but not when it is disabled.
  plat::SetFocus(form->Handle());
  Press(plat::VK_RETURN);
  EXPECT_THAT(form->clicks, ElementsAre("No", "Stop", "Yes"));
  form->Yes->SetEnabled(false);
  Press(plat::VK_RETURN);
  EXPECT_THAT(form->clicks, ElementsAre("No", "Stop", "Yes"));
}

TEST_F(DialogKeys, EscapePressesTheCancelButtonAndIsIgnoredWithoutOne) {
  struct Case {
    bool cancelButton;
    TModalResult result;
  };
  for (Case c : {Case{true, mrCancel}, Case{false, mrNone}}) {
    form->Stop->SetCancel(c.cancelButton);
    form->SetModalResult(mrNone);
    form->clicks.clear();
    form->Show();
    Press(plat::VK_ESCAPE);
    EXPECT_EQ(form->ModalResult(), c.result) << c.cancelButton;
    EXPECT_EQ(form->clicks.size(), c.cancelButton ? 1u : 0u);
    EXPECT_TRUE(plat::IsWindowVisible(form->Handle()));  // a form that is not modal stays
    form->Hide();
  }
}

TEST_F(DialogKeys, AControlKeepsTheKeysItAsksForAndTheFormTakesTheRest) {
  auto* taker = new TKeyTaker(form);
  taker->SetParent(form);
  form->Show();
  plat::SetFocus(taker->Handle());
  for (plat::WORD key : {plat::VK_DOWN, plat::VK_UP, plat::VK_RETURN}) Press(key);
  EXPECT_THAT(taker->keys, ElementsAre(plat::VK_DOWN));
  EXPECT_THAT(form->clicks, ElementsAre("Yes"));
}

TEST_F(DialogKeys, KeysOfAFormThatIsNotActiveGoToTheirWindowAsUsual) {
  TKeysForm* other = nullptr;
  Application->CreateForm(other);
  form->Show();
  other->Show();  // now the active one
  plat::PostMessageA(form->No->Handle(), plat::WM_KEYDOWN, plat::VK_RETURN, 0);
  std::vector<std::pair<plat::HWND, plat::UINT>> dispatched;
  auto dispatch = seam::Answer<plat::DispatchMessageA>([&](const plat::MSG* m) {
    dispatched.emplace_back(m->hwnd, m->message);
    return plat::real::DispatchMessageA(m);
  });
  ASSERT_TRUE(Application->HandleMessage());
  EXPECT_THAT(form->clicks, IsEmpty());
  EXPECT_THAT(other->clicks, IsEmpty());
  EXPECT_THAT(dispatched, ElementsAre(std::pair{form->No->Handle(), plat::WM_KEYDOWN}));
}

TEST_F(DialogKeys, EnterAndEscapeEndAModalShowingWithTheButtonsResult) {
  TKeysForm* box = nullptr;
  Application->CreateForm(box);
  // The key waits in the queue; showing the box focuses No, where the key then arrives.
  plat::PostMessageA(box->No->Handle(), plat::WM_KEYDOWN, plat::VK_RETURN, 0);
  EXPECT_EQ(box->ShowModal(), mrNo);
  EXPECT_FALSE(plat::IsWindowVisible(box->Handle()));
  plat::PostMessageA(box->No->Handle(), plat::WM_KEYDOWN, plat::VK_ESCAPE, 0);
  EXPECT_EQ(box->ShowModal(), mrCancel);
}

}  // namespace
