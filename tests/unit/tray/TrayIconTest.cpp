// The tray icon on the real notification area: each Shell_NotifyIconA call is kept with the
// shell's answer (platform/NotifyArea.h), and a restarted taskbar is one whose icons were taken out.
#include <gmock/gmock.h>

#include <functional>
#include <memory>

#include "classlib/Icons.h"
#include "platform/Menus.h"
#include "platform/NotifyArea.h"
#include "platform/Platform.h"
#include "tray/TrayIcon.h"
#include "unit/SeamFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

const char kRegistrationError[] = "タスクトレイにアイコンを登録できません。";
constexpr int kParentOrOwner = -8;  // GWLP_HWNDPARENT

std::string Picture(char colour) {
  std::array<TColor, 16> palette{};
  palette[1] = 0x0000FF;
  palette[2] = 0x00FF00;
  std::array<std::string_view, 16> rows;
  static const std::string plain(16, '.');
  static std::string filled[3] = {"", std::string(16, '1'), std::string(16, '2')};
  rows.fill(plain);
  rows[8] = filled[colour - '0'];
  return MakeIconImage16(palette, rows);
}

// An owner window holding the icons, as the main form does; every test ends with none left.
class TrayIconTest : public SeamAppTest {
 protected:
  void SetUp() override {
    SeamAppTest::SetUp();
    FIcons = seam::WatchNotifyIcons();
    Owner = std::make_unique<TWinControl>(nullptr);
    Red.LoadFromImage(Picture('1'));
    Green.LoadFromImage(Picture('2'));
  }
  void TearDown() override {
    Owner.reset();
    EXPECT_EQ(TrayIconList->Count(), 0);
    EXPECT_EQ(CallbackWindow, nullptr);
    EXPECT_THAT(seam::ShellIcons(), IsEmpty()) << "every icon left the notification area";
    seam::EndTaskbar();  // a failed test leaves no icon to the next
    SeamAppTest::TearDown();
  }

  TTrayIcon* NewIcon() { return new TTrayIcon(Owner.get()); }
  static void DeleteIcons() {
    while (TrayIconList->Count() > 0) delete TrayIconList->GetObject(TrayIconList->Count() - 1);
  }
  TTrayIcon* ShownIcon() {
    TTrayIcon* icon = NewIcon();
    icon->SetIcon(&Red);
    icon->SetVisible(true);
    return icon;
  }

  // The shell calls as "ADD 1 flags 7 tip TipHelp", and the icon handle of each.
  static std::vector<std::string> Shell() {
    std::vector<std::string> out;
    for (const auto& c : seam::NotifyCalls()) {
      const char* name = c.message == plat::NIM_ADD ? "ADD" : c.message == plat::NIM_MODIFY ? "MODIFY" : "DELETE";
      out.push_back(std::string(name) + " " + std::to_string(c.data.uID) + " flags " + std::to_string(c.data.uFlags) +
                    " tip " + c.data.szTip + (c.succeeded ? "" : " refused"));
    }
    return out;
  }
  static std::vector<plat::HICON> ShellIconHandles() {
    std::vector<plat::HICON> out;
    for (const auto& c : seam::NotifyCalls()) out.push_back(c.data.hIcon);
    return out;
  }

  std::unique_ptr<TWinControl> Owner;
  TIcon Red, Green;
  seam::Scope FIcons;
};

using TrayIcon_IconID = TrayIconTest;
using TrayIcon_Shell = TrayIconTest;
using TrayIcon_SetTipHelp = TrayIconTest;
using TrayIcon_SetIcon = TrayIconTest;
using TrayIcon_Failure = TrayIconTest;
using TrayIcon_State = TrayIconTest;
using TrayIcon_Callback = TrayIconTest;

TEST_F(TrayIcon_IconID, NextIsOneAboveTheLastEntrySoOnlyTheHighestIsReused) {
  struct Case {
    int destroyed;  // index of the icon destroyed among 1, 2, 3
    plat::UINT next;
  };
  for (Case c : {Case{2, 3}, Case{1, 4}, Case{0, 4}}) {
    TTrayIcon* icons[] = {NewIcon(), NewIcon(), NewIcon()};
    EXPECT_EQ(icons[0]->IconID(), 1u);
    EXPECT_EQ(TrayIconList->Get(2), "3");
    EXPECT_EQ(TrayIconList->GetObject(2), icons[2]);
    delete icons[c.destroyed];
    TTrayIcon* next = NewIcon();
    EXPECT_EQ(next->IconID(), c.next) << "after destroying " << c.destroyed + 1;
    EXPECT_EQ(TrayIconList->Get(TrayIconList->Count() - 1), std::to_string(c.next));
    DeleteIcons();
  }
}

TEST_F(TrayIcon_IconID, NoIconAfter999AndTheListStaysAsItWas) {
  for (int i = 0; i < 999; ++i) NewIcon();
  const int components = Owner->ComponentCount();
  try {
    NewIcon();
    ADD_FAILURE() << "a thousandth icon was made";
  } catch (const EOutOfMemory& e) {
    EXPECT_EQ(e.Message(), kRegistrationError);
  }
  EXPECT_EQ(TrayIconList->Count(), 999);
  EXPECT_EQ(TrayIconList->Get(998), "999");
  EXPECT_EQ(Owner->ComponentCount(), components) << "the failed icon left its owner";
  delete TrayIconList->GetObject(998);
  EXPECT_EQ(NewIcon()->IconID(), 999u);
}

TEST_F(TrayIcon_Shell, AddModifyDeleteCarryTheCurrentPictureAndTip) {
  TTrayIcon* icon = NewIcon();
  icon->SetIcon(&Red);
  EXPECT_THAT(Shell(), IsEmpty()) << "not visible yet";
  icon->SetVisible(true);
  ASSERT_EQ(seam::NotifyCalls().size(), 1u);
  const plat::NOTIFYICONDATAA& add = seam::NotifyCalls()[0].data;
  EXPECT_EQ(add.cbSize, sizeof(plat::NOTIFYICONDATAA));
  EXPECT_EQ(add.hWnd, CallbackWindow->Handle());
  EXPECT_EQ(add.uCallbackMessage, 1224u);
  EXPECT_EQ(seam::IconImage(add.hIcon), Red.Image());
  EXPECT_TRUE(icon->Registered());

  icon->SetTipHelp("Tarnwick 2000");
  icon->Icon()->Assign(&Green);  // a change of the held picture is passed on
  EXPECT_EQ(seam::IconImage(seam::NotifyCalls().back().data.hIcon), Green.Image());
  icon->SetVisible(false);
  EXPECT_FALSE(icon->Registered());
  icon->SetVisible(true);  // shown again under the same identifier, with the current picture and tip
  delete icon;
  EXPECT_THAT(Shell(), ElementsAre("ADD 1 flags 7 tip TipHelp", "MODIFY 1 flags 7 tip Tarnwick 2000",
                                   "MODIFY 1 flags 7 tip Tarnwick 2000", "DELETE 1 flags 7 tip Tarnwick 2000",
                                   "ADD 1 flags 7 tip Tarnwick 2000", "DELETE 1 flags 7 tip Tarnwick 2000"));
  auto handles = ShellIconHandles();
  EXPECT_EQ(handles[4], handles[2]);
}

TEST_F(TrayIcon_Shell, NeverShownWithoutAPicture) {
  TTrayIcon* icon = NewIcon();
  icon->SetVisible(true);
  EXPECT_FALSE(icon->Visible());
  icon->SetIcon(&Red);
  EXPECT_FALSE(icon->Visible()) << "a picture does not show the icon by itself";
  EXPECT_THAT(Shell(), IsEmpty());
  delete icon;
  EXPECT_THAT(Shell(), IsEmpty()) << "never added, never deleted";
}

TEST_F(TrayIcon_SetTipHelp, KeepsFirst62BytesAndSendsNothingWithoutAChange) {
  TTrayIcon* icon = ShownIcon();
  // Bytes, not characters: the cut may split a double-byte character.
  std::string seventy = std::string(61, 'a') + "漢" + std::string(7, 'b');
  icon->SetTipHelp(seventy);
  EXPECT_EQ(icon->TipHelp(), seventy.substr(0, 62));
  icon->SetTipHelp(seventy.substr(0, 62) + "different tail");
  icon->SetTipHelp(seventy.substr(0, 62));
  EXPECT_EQ(seam::NotifyCalls().size(), 2u) << "one add, one modify";
  EXPECT_EQ(seam::NotifyCalls()[1].data.szTip, seventy.substr(0, 62));
  EXPECT_TRUE(seam::NotifyCalls()[1].succeeded) << "the shell takes a tip cut inside a character";
}

TEST_F(TrayIcon_SetTipHelp, EmptyTipSendsNoTipFlagAndTheShellKeepsTheOldOne) {
  TTrayIcon* icon = ShownIcon();
  icon->SetTipHelp("");
  EXPECT_THAT(Shell(), ElementsAre("ADD 1 flags 7 tip TipHelp", "MODIFY 1 flags 3 tip "));
  EXPECT_EQ(std::string(seam::ShellIcons().at(0).szTip), "TipHelp");
  // A tip set while hidden reaches the shell with the next add only.
  icon->SetVisible(false);
  icon->SetTipHelp("later");
  icon->SetVisible(true);
  EXPECT_EQ(seam::NotifyCalls().size(), 4u);
  EXPECT_EQ(std::string(seam::ShellIcons().at(0).szTip), "later");
}

TEST_F(TrayIcon_SetIcon, NoneModifiesThenDeletesAndAnEmptyIconStaysShown) {
  TTrayIcon* icon = ShownIcon();
  TIcon empty;
  icon->SetIcon(&empty);
  EXPECT_TRUE(icon->Visible());
  EXPECT_TRUE(icon->Registered());
  icon->SetIcon(&Red);
  icon->SetIcon(nullptr);
  EXPECT_FALSE(icon->Visible());
  EXPECT_FALSE(icon->Registered());
  EXPECT_THAT(Shell(), ElementsAre("ADD 1 flags 7 tip TipHelp", "MODIFY 1 flags 7 tip TipHelp",
                                   "MODIFY 1 flags 7 tip TipHelp", "MODIFY 1 flags 7 tip TipHelp",
                                   "DELETE 1 flags 7 tip TipHelp"));
  auto handles = ShellIconHandles();
  EXPECT_EQ(handles[1], nullptr);
  EXPECT_NE(handles[2], nullptr);
  EXPECT_EQ(handles[3], nullptr);
  icon->SetIcon(icon->Icon());  // its own picture: nothing happens
  EXPECT_EQ(seam::NotifyCalls().size(), 5u);
}

TEST_F(TrayIcon_Failure, RefusedAddLeavesItVisibleButUnregisteredUntilShownAgain) {
  TTrayIcon* icon = NewIcon();
  icon->SetIcon(&Red);
  seam::Record<plat::SetTimer>();
  seam::Fail<plat::Shell_NotifyIconA>();
  try {
    icon->SetVisible(true);
    ADD_FAILURE() << "no error";
  } catch (const EOutOfMemory& e) {
    EXPECT_EQ(e.Message(), kRegistrationError);
  }
  EXPECT_TRUE(icon->Visible());
  EXPECT_FALSE(icon->Registered());
  icon->SetVisible(true);
  icon->SetTipHelp("not sent");
  EXPECT_EQ(seam::NotifyCalls().size(), 1u);
  icon->SetVisible(false);  // nothing to delete
  icon->SetVisible(true);
  EXPECT_THAT(Shell(), ElementsAre("ADD 1 flags 7 tip TipHelp refused", "ADD 1 flags 7 tip not sent"));
  EXPECT_TRUE(icon->Registered());
  EXPECT_THAT(seam::CallsTo("SetTimer"), IsEmpty()) << "only the add at load is tried again";
}

TEST_F(TrayIcon_Failure, RefusedModifyKeepsTheNewTipAndARefusedDeleteIsNotNoticed) {
  TTrayIcon* icon = ShownIcon();
  seam::Fail<plat::Shell_NotifyIconA>();
  EXPECT_THROW(icon->SetTipHelp("new"), EOutOfMemory);
  EXPECT_EQ(icon->TipHelp(), "new");
  EXPECT_TRUE(icon->Registered());
  EXPECT_EQ(std::string(seam::ShellIcons().at(0).szTip), "TipHelp");
  icon->SetTipHelp("new");  // the shell still shows the tip it last accepted: sent again
  icon->SetTipHelp("new");
  EXPECT_THAT(Shell(), ElementsAre("ADD 1 flags 7 tip TipHelp", "MODIFY 1 flags 7 tip new refused",
                                   "MODIFY 1 flags 7 tip new"));
  EXPECT_EQ(std::string(seam::ShellIcons().at(0).szTip), "new");
  seam::Fail<plat::Shell_NotifyIconA>();
  EXPECT_THROW(icon->Icon()->Assign(&Green), EOutOfMemory) << "raised through the change of the picture";
  EXPECT_EQ(icon->Icon()->Image(), Green.Image());
  seam::Fail<plat::Shell_NotifyIconA>();
  icon->SetVisible(false);
  EXPECT_FALSE(icon->Registered());
  EXPECT_FALSE(icon->Visible());
  ASSERT_EQ(seam::ShellIcons().size(), 1u) << "the shell still shows it";
  plat::NOTIFYICONDATAA d{};
  d.cbSize = sizeof d;
  d.hWnd = CallbackWindow->Handle();
  d.uID = icon->IconID();
  plat::Shell_NotifyIconA(plat::NIM_DELETE, &d);  // out of the area for the fixture's check
}

// A picture the system refuses fails the modify that carries it, but hiding and destroying the
// icon still take it out of the notification area.
TEST_F(TrayIcon_Failure, RefusedPictureStillLetsTheIconBeHiddenAndDestroyed) {
  const std::string refused(30, '\0');  // shorter than a header
  TTrayIcon* hidden = ShownIcon();
  EXPECT_THROW(hidden->Icon()->LoadFromImage(refused), EInvalidGraphic);
  EXPECT_NO_THROW(hidden->SetVisible(false));
  EXPECT_FALSE(hidden->Visible());
  EXPECT_FALSE(hidden->Registered());
  EXPECT_THAT(seam::ShellIcons(), IsEmpty());
  EXPECT_THROW(hidden->SetVisible(true), EInvalidGraphic) << "showing still needs the picture";
  EXPECT_FALSE(hidden->Visible());

  TTrayIcon* destroyed = ShownIcon();
  EXPECT_THROW(destroyed->Icon()->LoadFromImage(refused), EInvalidGraphic);
  delete destroyed;
  EXPECT_THAT(Shell(), ElementsAre("ADD 1 flags 7 tip TipHelp", "DELETE 1 flags 7 tip TipHelp",
                                   "ADD 2 flags 7 tip TipHelp", "DELETE 2 flags 7 tip TipHelp"));
  EXPECT_THAT(seam::ShellIcons(), IsEmpty());
}

TEST_F(TrayIcon_State, LoadingDefersTheAddToLoadedAndTheDesignerNeverReachesTheShell) {
  TTrayIcon* icon = NewIcon();
  icon->SetLoading(true);
  icon->SetIcon(&Red);
  icon->SetVisible(true);
  EXPECT_TRUE(icon->Visible());
  EXPECT_THAT(Shell(), IsEmpty());
  icon->Loaded();
  EXPECT_FALSE(icon->InState(csLoading));
  EXPECT_THAT(Shell(), ElementsAre("ADD 1 flags 7 tip TipHelp"));

  TTrayIcon* hidden = NewIcon();  // loaded without Visible: nothing added
  hidden->SetLoading(true);
  hidden->Loaded();
  EXPECT_EQ(seam::NotifyCalls().size(), 1u);

  seam::Fail<plat::Shell_NotifyIconA>();
  TTrayIcon* refused = NewIcon();
  refused->SetLoading(true);
  refused->SetIcon(&Red);
  refused->SetVisible(true);
  EXPECT_NO_THROW(refused->Loaded()) << "a refused add at load is tried again instead";
  EXPECT_FALSE(refused->InState(csLoading));
  EXPECT_TRUE(refused->AddTriesPending());
}

TEST_F(TrayIcon_State, InTheDesignerNothingReachesTheShellAndNoWindowIsMade) {
  seam::Record<plat::CreateWindowExA>();
  auto designer = std::make_unique<TComponent>(nullptr);
  designer->SetDesigning(true);
  auto* designed = new TTrayIcon(designer.get());
  EXPECT_EQ(designed->IconID(), 1u);
  EXPECT_EQ(TrayIconList->Count(), 1);
  designed->SetIcon(&Red);
  designed->SetVisible(true);
  designed->SetTipHelp("design");
  designed->Icon()->Assign(&Green);
  designed->SetLoading(true);
  designed->Loaded();
  EXPECT_TRUE(designed->Visible());
  EXPECT_FALSE(designed->Registered());
  designer.reset();
  EXPECT_THAT(Shell(), IsEmpty());
  EXPECT_EQ(CallbackWindow, nullptr);
  EXPECT_THAT(seam::CallsTo("CreateWindowExA"), IsEmpty());
}

// A taskbar's broadcast reaches top-level windows only: the callback window is one, hidden, with
// no owner window, while the first icon's owner owns the object and gets its window made too.
TEST_F(TrayIcon_State, CallbackWindowIsAHiddenTopLevelWindowOfTheFirstOwnerAndOutlivesItsIcons) {
  TTrayIcon* first = NewIcon();
  ASSERT_NE(CallbackWindow, nullptr);
  TCallbackWindow* window = CallbackWindow;
  EXPECT_EQ(window->Owner(), Owner.get());
  EXPECT_TRUE(Owner->HandleAllocated());
  ASSERT_TRUE(plat::IsWindow(window->Handle()));
  EXPECT_EQ(plat::GetWindowLongPtrA(window->Handle(), kParentOrOwner), 0) << "neither a parent nor an owner";
  EXPECT_EQ(plat::GetWindowLongPtrA(window->Handle(), plat::GWL_STYLE) & plat::WS_CHILD, 0);
  EXPECT_FALSE(plat::IsWindowVisible(window->Handle()));
  delete first;
  NewIcon();
  EXPECT_EQ(CallbackWindow, window) << "one window for every icon, kept after the last is gone";

  // An icon whose owner is no window still gets one to receive its notifications.
  Owner.reset();
  EXPECT_EQ(CallbackWindow, nullptr);
  auto plain = std::make_unique<TComponent>(nullptr);
  auto* icon = new TTrayIcon(plain.get());
  ASSERT_NE(CallbackWindow, nullptr);
  EXPECT_TRUE(plat::IsWindow(CallbackWindow->Handle()));
  icon->SetIcon(&Red);
  icon->SetVisible(true);
  EXPECT_EQ(seam::ShellIcons().at(0).hWnd, CallbackWindow->Handle());
  plain.reset();
  Owner = std::make_unique<TWinControl>(nullptr);
}

// A new taskbar holds no icon and broadcasts "TaskbarCreated" to the top-level windows; what each
// icon then asks of the shell, in order.
class TrayIcon_TaskbarCreated : public TrayIconTest {
 protected:
  static void Broadcast() {
    plat::PostMessageA(plat::HWND_BROADCAST, plat::RegisterWindowMessageA("TaskbarCreated"), 0, 0);
    Application->ProcessMessages();
  }
  static void RestartTaskbar() {
    seam::EndTaskbar();
    Broadcast();
  }
  TTrayIcon* HiddenIcon() {
    TTrayIcon* icon = ShownIcon();
    icon->SetVisible(false);
    return icon;
  }
  TTrayIcon* RefusedIcon() {
    TTrayIcon* icon = NewIcon();
    icon->SetIcon(&Red);
    seam::Fail<plat::Shell_NotifyIconA>();
    EXPECT_THROW(icon->SetVisible(true), EOutOfMemory);
    return icon;
  }
  static std::vector<std::string> ShownTips() {
    std::vector<std::string> out;
    for (const auto& i : seam::ShellIcons()) out.push_back(std::to_string(i.uID) + " " + i.szTip);
    return out;
  }
};

TEST_F(TrayIcon_TaskbarCreated, ShownAndRefusedIconsAreAddedAgainAndHiddenOnesStayHidden) {
  struct Case {
    const char* name;
    std::function<void()> make;      // the icons before the restart
    std::vector<std::string> calls;  // the shell calls of the broadcast
    std::vector<std::string> shown;  // the notification area afterwards
  };
  const Case cases[] = {
      {"shown, with a pending change's tip",
       [&] { ShownIcon()->SetTipHelp("次回起動: Windows 2000"); },
       {"ADD 1 flags 7 tip 次回起動: Windows 2000"},
       {"1 次回起動: Windows 2000"}},
      {"hidden", [&] { HiddenIcon(); }, {}, {}},
      {"add refused before", [&] { RefusedIcon()->SetTipHelp("later"); }, {"ADD 1 flags 7 tip later"}, {"1 later"}},
      {"shown, hidden, shown",
       [&] {
         ShownIcon();
         HiddenIcon();
         ShownIcon()->SetTipHelp("third");
       },
       {"ADD 1 flags 7 tip TipHelp", "ADD 3 flags 7 tip third"},
       {"1 TipHelp", "3 third"}},
      {"empty tip: the add carries none", [&] { ShownIcon()->SetTipHelp(""); }, {"ADD 1 flags 3 tip "}, {"1 "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.make();
    seam::ClearNotifyCalls();
    RestartTaskbar();
    EXPECT_EQ(Shell(), c.calls);
    EXPECT_EQ(ShownTips(), c.shown);
    EXPECT_THAT(seam::MessageBoxes(), IsEmpty());
    for (int i = 0; i < TrayIconList->Count(); ++i) {
      auto* icon = static_cast<TTrayIcon*>(TrayIconList->GetObject(i));
      EXPECT_EQ(icon->Registered(), icon->Visible()) << "icon " << icon->IconID();
    }
    DeleteIcons();
  }
}

TEST_F(TrayIcon_TaskbarCreated, TheIconComesBackWithItsPictureWindowAndMessage) {
  TTrayIcon* icon = ShownIcon();
  icon->Icon()->Assign(&Green);
  RestartTaskbar();
  ASSERT_EQ(seam::ShellIcons().size(), 1u);
  const plat::NOTIFYICONDATAA back = seam::ShellIcons()[0];
  EXPECT_EQ(back.hWnd, CallbackWindow->Handle());
  EXPECT_EQ(back.uCallbackMessage, WM_TRAYICON);
  EXPECT_EQ(seam::IconImage(back.hIcon), Green.Image());
  // A click on it reaches the icon again.
  bool pressed = false;
  icon->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { pressed = true; };
  plat::SendMessageA(back.hWnd, back.uCallbackMessage, back.uID, plat::WM_RBUTTONDOWN);
  EXPECT_TRUE(pressed);
}

// Another program may broadcast while the shell still holds the icon: the add is refused as a
// duplicate, and a modify tells that the icon is there.
TEST_F(TrayIcon_TaskbarCreated, ABroadcastWithoutARestartLeavesTheIconAsItWas) {
  TTrayIcon* icon = ShownIcon();
  seam::ClearNotifyCalls();
  Broadcast();
  EXPECT_THAT(Shell(), ElementsAre("ADD 1 flags 7 tip TipHelp refused", "MODIFY 1 flags 7 tip TipHelp"));
  EXPECT_TRUE(icon->Registered());
  EXPECT_EQ(seam::ShellIcons().size(), 1u);
  EXPECT_THAT(seam::MessageBoxes(), IsEmpty());
}

// A refused add after the restart is reported as any refused add; the other icons still come back,
// and the next broadcast tries again.
TEST_F(TrayIcon_TaskbarCreated, ARefusedAddIsReportedAndMadeAgainAtTheNextBroadcast) {
  TTrayIcon* first = ShownIcon();
  TTrayIcon* second = ShownIcon();
  seam::ClearNotifyCalls();
  seam::EndTaskbar();
  seam::Fail<plat::Shell_NotifyIconA>();
  Broadcast();
  ASSERT_EQ(seam::MessageBoxes().size(), 1u);
  EXPECT_EQ(seam::MessageBoxes()[0].text, std::string(kRegistrationError) + ".");
  EXPECT_FALSE(first->Registered());
  EXPECT_TRUE(first->Visible());
  EXPECT_TRUE(second->Registered());
  first->SetTipHelp("not sent");
  RestartTaskbar();
  // The refused add is told from a duplicate by the modify the shell refuses as well.
  EXPECT_THAT(Shell(), ElementsAre("ADD 1 flags 7 tip TipHelp refused", "MODIFY 1 flags 7 tip TipHelp refused",
                                   "ADD 2 flags 7 tip TipHelp", "ADD 1 flags 7 tip not sent",
                                   "ADD 2 flags 7 tip TipHelp"));
  EXPECT_TRUE(first->Registered());
  EXPECT_EQ(seam::MessageBoxes().size(), 1u);
}

TEST_F(TrayIcon_TaskbarCreated, IconsStillLoadingOrInTheDesignerAreLeftAlone) {
  TTrayIcon* loading = NewIcon();
  loading->SetLoading(true);
  loading->SetIcon(&Red);
  loading->SetVisible(true);
  auto designer = std::make_unique<TComponent>(nullptr);
  designer->SetDesigning(true);
  auto* designed = new TTrayIcon(designer.get());
  designed->SetIcon(&Red);
  designed->SetVisible(true);
  RestartTaskbar();
  EXPECT_THAT(Shell(), IsEmpty());
  loading->Loaded();
  EXPECT_THAT(Shell(), ElementsAre("ADD 1 flags 7 tip TipHelp"));
}

// A taskbar still busy at logon refuses the icon at load: the add is tried again on a timer of the
// callback window (identifier: the IconID), and only the last refusal is reported.
class TrayIcon_AddTries : public TrayIcon_TaskbarCreated {
 protected:
  void SetUp() override {
    TrayIcon_TaskbarCreated::SetUp();
    FRefusal =
        seam::Answer<plat::Shell_NotifyIconA>([this](plat::DWORD message, plat::NOTIFYICONDATAA* data) -> plat::BOOL {
          if (message == plat::NIM_ADD && Refusing) return plat::FALSE;
          return plat::real::Shell_NotifyIconA(message, data);
        });
    FRefusal += seam::Watch<plat::SetTimer>(
        [this](plat::UINT_PTR result, plat::HWND window, plat::UINT_PTR id, plat::UINT ms, void*) {
          Timers.push_back("SetTimer " + std::to_string(id) + " " + std::to_string(ms) + Where(window) +
                           (result ? "" : " failed"));
        });
    FRefusal += seam::Watch<plat::KillTimer>([this](plat::BOOL result, plat::HWND window, plat::UINT_PTR id) {
      Timers.push_back("KillTimer " + std::to_string(id) + Where(window) + (result ? "" : " found none"));
    });
  }
  static std::string Where(plat::HWND window) {
    return CallbackWindow && window == CallbackWindow->Handle() ? "" : " elsewhere";
  }

  // An icon loaded while the shell refuses adds; the refusal goes on until Refusing is cleared.
  TTrayIcon* LoadedRefused() {
    TTrayIcon* icon = NewIcon();
    icon->SetLoading(true);
    icon->SetIcon(&Red);
    icon->SetVisible(true);
    Refusing = true;
    EXPECT_NO_THROW(icon->Loaded());
    EXPECT_TRUE(icon->Visible());
    EXPECT_FALSE(icon->Registered());
    return icon;
  }
  static void Tick(plat::UINT id) { plat::SendMessageA(CallbackWindow->Handle(), plat::WM_TIMER, id, 0); }
  // Whether a timer of the callback window with this identifier is running; ends it if so.
  static bool TimerRan(plat::UINT id) { return plat::real::KillTimer(CallbackWindow->Handle(), id) != plat::FALSE; }

  bool Refusing = false;
  std::vector<std::string> Timers;
  seam::Scope FRefusal;
};

const std::string kRefusedAdd = "ADD 1 flags 7 tip TipHelp refused";
const std::string kAdd = "ADD 1 flags 7 tip TipHelp";

TEST_F(TrayIcon_AddTries, EveryTickTriesTheAddAgainUntilItIsAcceptedOrTheLastIsReported) {
  struct Case {
    const char* name;
    int acceptedAt;  // the tick whose add the shell accepts; 0: none
  };
  for (Case c : {Case{"accepted at the first try", 1}, Case{"accepted at the last try", TTrayIcon::AddTries},
                 Case{"refused at every try", 0}}) {
    SCOPED_TRACE(c.name);
    Timers.clear();
    seam::ClearNotifyCalls();
    const std::size_t boxes = seam::MessageBoxes().size();
    TTrayIcon* icon = LoadedRefused();
    EXPECT_THAT(Timers, ElementsAre("SetTimer 1 10000"));
    std::vector<std::string> expected{kRefusedAdd};
    for (int tick = 1; tick <= TTrayIcon::AddTries; ++tick) {
      EXPECT_EQ(seam::MessageBoxes().size(), boxes) << "nothing shown before the last try, tick " << tick;
      if (tick == c.acceptedAt) Refusing = false;
      Tick(icon->IconID());
      expected.push_back(tick == c.acceptedAt ? kAdd : kRefusedAdd);
      if (tick == c.acceptedAt) break;
    }
    Tick(icon->IconID());  // one queued after the tries ended asks nothing
    EXPECT_EQ(Shell(), expected);
    EXPECT_THAT(Timers, ElementsAre("SetTimer 1 10000", "KillTimer 1"));
    EXPECT_FALSE(TimerRan(icon->IconID()));
    EXPECT_FALSE(icon->AddTriesPending());
    EXPECT_EQ(icon->Registered(), c.acceptedAt != 0);
    EXPECT_TRUE(icon->Visible());
    if (c.acceptedAt) {
      EXPECT_EQ(seam::MessageBoxes().size(), boxes);
    } else {
      ASSERT_EQ(seam::MessageBoxes().size(), boxes + 1);
      EXPECT_EQ(seam::MessageBoxes().back().text, std::string(kRegistrationError) + ".");
    }
    Refusing = false;
    DeleteIcons();
  }
}

// The ticks come from a real timer through the message loop (made short here).
TEST_F(TrayIcon_AddTries, TheTimersOwnTicksAddTheIcon) {
  auto shortTimer = seam::Answer<plat::SetTimer>([](plat::HWND window, plat::UINT_PTR id, plat::UINT, void* procedure) {
    return plat::real::SetTimer(window, id, 20, procedure);
  });
  TTrayIcon* icon = LoadedRefused();
  Refusing = false;
  for (int i = 0; i < 250 && !icon->Registered(); ++i) {
    plat::real::Sleep(20);
    Application->ProcessMessages();
  }
  EXPECT_TRUE(icon->Registered()) << "no tick added the icon within 5 s";
  EXPECT_THAT(Shell(), ElementsAre(kRefusedAdd, kAdd));
  EXPECT_THAT(Timers, ElementsAre("SetTimer 1 10000", "KillTimer 1"));
}

TEST_F(TrayIcon_AddTries, ABroadcastThatAddsTheIconEndsTheTries) {
  TTrayIcon* icon = LoadedRefused();
  Tick(icon->IconID());
  Refusing = false;
  Broadcast();
  Tick(icon->IconID());
  EXPECT_THAT(Shell(), ElementsAre(kRefusedAdd, kRefusedAdd, kAdd));
  EXPECT_THAT(Timers, ElementsAre("SetTimer 1 10000", "KillTimer 1"));
  EXPECT_FALSE(TimerRan(icon->IconID()));
  EXPECT_TRUE(icon->Registered());
  EXPECT_THAT(seam::MessageBoxes(), IsEmpty());
}

// A refused broadcast while tries are to come says nothing; once they are spent, the program runs
// on and a new taskbar takes the icon back, as after a restart of it (its refusal is reported).
TEST_F(TrayIcon_AddTries, ARefusedBroadcastDuringTheTriesIsSilentAndTheIconComesBackLater) {
  TTrayIcon* icon = LoadedRefused();
  Broadcast();
  EXPECT_THAT(seam::MessageBoxes(), IsEmpty());
  EXPECT_TRUE(icon->AddTriesPending());
  for (int tick = 1; tick <= TTrayIcon::AddTries; ++tick) Tick(icon->IconID());
  EXPECT_EQ(seam::MessageBoxes().size(), 1u) << "the last try's report only";
  EXPECT_EQ(Shell().size(), 2u + TTrayIcon::AddTries);
  Broadcast();
  EXPECT_EQ(seam::MessageBoxes().size(), 2u) << "a refusal after the tries is reported as after a restart";
  Refusing = false;
  Broadcast();
  EXPECT_TRUE(icon->Registered());
  EXPECT_EQ(Shell().back(), kAdd);
  EXPECT_EQ(seam::ShellIcons().size(), 1u);
  EXPECT_EQ(seam::MessageBoxes().size(), 2u);
  EXPECT_THAT(Timers, ElementsAre("SetTimer 1 10000", "KillTimer 1"));
}

TEST_F(TrayIcon_AddTries, WithoutATimerTheRefusalIsReportedAtOnceAndABroadcastStillAddsTheIcon) {
  seam::Fail<plat::SetTimer>();
  TTrayIcon* icon = LoadedRefused();
  ASSERT_EQ(seam::MessageBoxes().size(), 1u);
  EXPECT_EQ(seam::MessageBoxes()[0].text, std::string(kRegistrationError) + ".");
  EXPECT_FALSE(icon->AddTriesPending());
  EXPECT_THAT(Timers, ElementsAre("SetTimer 1 10000 failed"));
  Tick(icon->IconID());
  EXPECT_THAT(Shell(), ElementsAre(kRefusedAdd)) << "no tries without the timer";
  Refusing = false;
  Broadcast();
  EXPECT_TRUE(icon->Registered());
  EXPECT_EQ(seam::MessageBoxes().size(), 1u);
}

// Each icon tries on the timer of its own identifier; hiding or destroying it ends its tries.
TEST_F(TrayIcon_AddTries, EachIconHasItsOwnTimerWhichHidingOrDestroyingEnds) {
  TTrayIcon* first = LoadedRefused();
  TTrayIcon* second = LoadedRefused();
  TTrayIcon* third = LoadedRefused();
  Refusing = false;
  Tick(2);
  EXPECT_TRUE(second->Registered());
  EXPECT_FALSE(first->Registered());
  EXPECT_TRUE(first->AddTriesPending());
  first->SetVisible(false);
  delete third;
  EXPECT_THAT(Timers, ElementsAre("SetTimer 1 10000", "SetTimer 2 10000", "SetTimer 3 10000", "KillTimer 2",
                                  "KillTimer 1", "KillTimer 3"));
  Tick(1);
  EXPECT_FALSE(first->Registered()) << "a hidden icon is not added";
  EXPECT_FALSE(TimerRan(1));
  EXPECT_FALSE(TimerRan(2));
  EXPECT_FALSE(TimerRan(3));
  EXPECT_THAT(seam::MessageBoxes(), IsEmpty());
}

// The callback table: what each mouse message does, recorded as events.
class TrayIcon_CallbackTable : public TrayIconTest {
 protected:
  void SetUp() override {
    TrayIconTest::SetUp();
    Icon = ShownIcon();
    Icon->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
      Log("down", s, b, sh, x, y);
    };
    Icon->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { Log("up", s, b, sh, x, y); };
    Icon->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { Log("move", s, -1, sh, x, y); };
    Icon->OnDblClick = [this](TObject* s) { Log("dblclick", s, -1, 0, 0, 0); };
    Menu = new TPopupMenu(Owner.get());
    auto* item = new TMenuItem(Owner.get());
    item->Caption = "item";
    Menu->Items()->Add(item);
    FCursor = seam::Answer<plat::GetCursorPos>([](plat::POINT* point) {
      *point = {30, 40};
      return plat::TRUE;
    });
  }
  void Log(const char* what, TObject* sender, int button, TShiftState shift, int x, int y) {
    std::string entry = what;
    if (sender != Icon) entry += " (other sender)";
    if (button >= 0) entry += " " + std::to_string(button);
    if (std::string(what) != "dblclick") entry += " " + std::to_string(shift) + " " + std::to_string(x) + "," + std::to_string(y);
    Events.push_back(entry);
  }
  void Send(plat::LPARAM mouse, plat::WPARAM id = 1) {
    plat::SendMessageA(CallbackWindow->Handle(), WM_TRAYICON, id, mouse);
  }

  TTrayIcon* Icon = nullptr;
  TPopupMenu* Menu = nullptr;
  seam::Scope FCursor;
  std::vector<std::string> Events;
};

TEST_F(TrayIcon_CallbackTable, EachMouseMessageFiresItsEvent) {
  struct Case {
    plat::LPARAM message;
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {0x200, {"move 0 30,40"}},    {0x201, {"down 0 8 30,40"}},  {0x202, {"up 0 8 30,40"}},
      {0x203, {"dblclick"}},        {0x204, {"down 1 16 30,40"}}, {0x205, {"up 1 16 30,40"}},
      {0x206, {}},                  {0x207, {"down 2 32 30,40"}}, {0x208, {"up 2 32 30,40"}},
      {0x209, {}},                  {0x100, {}},
  };
  for (const Case& c : cases) {
    Events.clear();
    Send(c.message);
    EXPECT_EQ(Events, c.events) << "lParam " << c.message;
  }
  EXPECT_THAT(seam::ShownMenus(), IsEmpty());
}

TEST_F(TrayIcon_CallbackTable, PressOpensTheMenuOnlyWithAMenuAndAutoPopup) {
  struct Case {
    bool right;  // RBPopupMenu, else LBPopupMenu
    bool autoPopup;
    bool menu;
    bool opens;
  };
  for (Case c : {Case{true, true, true, true}, Case{true, false, true, false}, Case{true, true, false, false},
                 Case{false, true, true, true}, Case{false, false, true, false}, Case{false, true, false, false}}) {
    SCOPED_TRACE(std::string(c.right ? "right" : "left") + (c.autoPopup ? " auto" : "") + (c.menu ? " menu" : ""));
    Events.clear();
    const std::size_t shown = seam::ShownMenus().size();
    (c.right ? Icon->RBPopupMenu : Icon->LBPopupMenu) = c.menu ? Menu : nullptr;
    (c.right ? Icon->LBPopupMenu : Icon->RBPopupMenu) = Menu;  // the other button's menu plays no part
    Icon->SetAutoPopup(c.autoPopup);
    Send(c.right ? 0x204 : 0x201);
    Send(c.right ? 0x205 : 0x202);
    const std::string button = c.right ? "1 16" : "0 8";
    EXPECT_EQ(seam::ShownMenus().size(), shown + (c.opens ? 1 : 0));
    if (c.opens) {
      EXPECT_EQ(seam::ShownMenus().back().x, 30);
      EXPECT_EQ(seam::ShownMenus().back().y, 40);
      EXPECT_THAT(Events, ElementsAre("up " + button + " 30,40")) << "the release still fires";
    } else {
      EXPECT_THAT(Events, ElementsAre("down " + button + " 30,40", "up " + button + " 30,40"));
    }
  }
  Icon->LBPopupMenu = Icon->RBPopupMenu = nullptr;
}

TEST_F(TrayIcon_CallbackTable, MenuOpensAfterTheApplicationComesForwardAndItsMessagesAreHandled) {
  Icon->RBPopupMenu = Menu;
  plat::PostMessageA(Application->Handle(), plat::WM_NULL, 0, 0);
  bool queueEmptyWhenShown = false;
  auto shown = seam::Watch<plat::TrackPopupMenu>(
      [&](plat::BOOL, plat::HMENU, plat::UINT, int, int, int, plat::HWND, const plat::RECT*) {
        plat::MSG pending{};
        queueEmptyWhenShown = !plat::real::PeekMessageA(&pending, nullptr, 0, 0, plat::PM_NOREMOVE);
      });
  std::vector<plat::HWND> forward;
  auto forwarded =
      seam::Watch<plat::SetForegroundWindow>([&](plat::BOOL, plat::HWND window) { forward.push_back(window); });
  seam::Record<plat::GetCursorPos, plat::SetForegroundWindow, plat::TrackPopupMenu>();
  Send(0x204);
  EXPECT_TRUE(queueEmptyWhenShown);
  ASSERT_EQ(seam::ShownMenus().size(), 1u);
  EXPECT_EQ(seam::ShownMenus()[0].owner, Application->Handle());
  EXPECT_THAT(forward, ElementsAre(Application->Handle()));
  std::vector<std::string> order;
  for (const std::string& call : seam::Calls())
    for (const char* name : {"GetCursorPos", "SetForegroundWindow", "TrackPopupMenu"})
      if (call.rfind(name, 0) == 0) order.push_back(name);
  EXPECT_THAT(order, ElementsAre("GetCursorPos", "SetForegroundWindow", "TrackPopupMenu"));
}

TEST_F(TrayIcon_CallbackTable, LeftDoubleClickFiresPressReleaseDoubleClickRelease) {
  for (plat::LPARAM m : {0x201, 0x202, 0x203, 0x202}) Send(m);
  EXPECT_THAT(Events, ElementsAre("down 0 8 30,40", "up 0 8 30,40", "dblclick", "up 0 8 30,40"));
}

TEST_F(TrayIcon_CallbackTable, NotificationsFindTheirIconAndUnknownIdentifiersAreIgnored) {
  TTrayIcon* second = NewIcon();
  std::vector<std::string> secondEvents;
  second->OnMouseUp = [&](TObject* s, TMouseButton, TShiftState, int, int) {
    secondEvents.push_back(s == second ? "second" : "wrong sender");
  };
  seam::Record<plat::GetCursorPos>();
  Send(0x202, 2);
  Send(0x202, 3);
  Send(0x202, static_cast<plat::WPARAM>(-1));
  EXPECT_THAT(secondEvents, ElementsAre("second"));
  EXPECT_THAT(Events, IsEmpty());
  EXPECT_EQ(seam::CallsTo("GetCursorPos").size(), 1u) << "nothing read for an unknown identifier";
}

TEST_F(TrayIcon_CallbackTable, PickedItemRunsAndItsErrorIsReported) {
  Icon->RBPopupMenu = Menu;
  Menu->Items()->Items(0)->OnClick = [](TObject*) { throw Exception("Failed"); };
  seam::ChooseMenuCaption("item");
  Send(0x204);
  ASSERT_EQ(seam::MessageBoxes().size(), 1u);
  EXPECT_EQ(seam::MessageBoxes()[0].text, "Failed.");
}

}  // namespace
