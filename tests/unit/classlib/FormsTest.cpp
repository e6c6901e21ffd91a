/*
 * Takes forms through creation, showing, closing, modal runs and destruction with real windows,
 * and checks both the windows' state and the order in which handlers ran. TTestForm's layout
 * builds its components and binds its handlers, and these add lines to one shared list that the
 * fixture empties before each test. Where a loop has to end by itself, the message that ends it is
 * posted first, because Run and ShowModal do not return until then. Tests that end the application
 * put a new one in its place.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "classlib/Forms.h"
#include "classlib/StdCtrls.h"
#include "platform/Platform.h"
#include "platform/Readback.h"
#include "unit/SeamFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Shared by the recorders and the handlers of all TTestForm objects, so with two forms in a test
// the lines of both end up here.
std::vector<std::string> events;

// A non-visual component of a layout that tells what state it was in when touched.
class TRecorder : public TComponent {
 public:
  using TComponent::TComponent;
  void SetValue(int value) {
    FValue = value;
    // The state is read at the moment of the call, which is what proves that the layout assigns
    // values while the component is still loading.
    events.push_back(Name() + ".SetValue " + (InState(csLoading) ? "loading" : "live"));
  }
  void Loaded() override {
    TComponent::Loaded();
    // The value shows that the assignment from the layout came before Loaded.
    events.push_back(Name() + ".Loaded value " + std::to_string(FValue));
  }

 private:
  int FValue = 0;
};

class TTestForm : public TForm {
 public:
  using TForm::TForm;
  TButton* Button1 = nullptr;
  TButton* Button2 = nullptr;
  TRecorder* Recorder1 = nullptr;
  TRecorder* Recorder2 = nullptr;
  bool failCreate = false;
  // FormClose copies this over whatever action the form proposed, so a test picks the outcome of a
  // close by setting it beforehand.
  TCloseAction closeAction = caHide;

  void FormCreate(TObject*) {
    events.push_back("FormCreate");
    // Thrown between the two events, so a missing "FormCreate done" shows that the handler was cut
    // short.
    if (failCreate) throw Exception("バックアップの作成に失敗しました");
    events.push_back("FormCreate done");
  }
  void FormShow(TObject*) { events.push_back("FormShow"); }
  void FormClose(TObject*, TCloseAction& action) {
    events.push_back("FormClose");
    action = closeAction;
  }

 protected:
  // Recorder1 is created before the buttons and Recorder2 after them, so their events show that
  // the loading state covers the layout from start to end.
  void ReadLayout() override {
    SetLeft(374);
    SetTop(273);
    SetBorderStyle(bsDialog);
    SetCaption("Tarnwick2000");
    SetClientHeight(97);
    SetClientWidth(241);
    SetColor(clBtnFace);
    Font().Name = "ＭＳ Ｐゴシック";
    Font().Height = -12;
    Font().Charset = 128;
    // The handlers are bound inside the layout, which is early enough for OnCreate because it runs
    // only after loading has finished.
    OnCreate = MethodOf(this, &TTestForm::FormCreate);
    OnShow = MethodOf(this, &TTestForm::FormShow);
    OnClose = MethodOf(this, &TTestForm::FormClose);
    Recorder1 = CreateComponent<TRecorder>("Recorder1");
    Recorder1->SetValue(1);
    Button1 = CreateComponent<TButton>("Button1", this);
    Button1->SetBounds(0, 0, 241, 25);
    Button1->SetCaption("Not In Use");
    Button1->SetEnabled(false);
    Button1->Tag = -1;
    Button2 = CreateComponent<TButton>("Button2", this);
    Button2->SetBounds(0, 24, 241, 25);
    Button2->SetCaption("OK");
    // The tab orders are given out of sequence, Button2 first, yet Button1's window is expected to
    // be made first.
    Button2->SetTabOrder(1);
    Button1->SetTabOrder(0);
    Recorder2 = CreateComponent<TRecorder>("Recorder2");
    Recorder2->SetValue(2);
  }
};

class TFailingForm : public TForm {
 public:
  using TForm::TForm;

 protected:
  // Fails before any component exists. The particular exception class lets the test see that the
  // caller gets the original error.
  void ReadLayout() override { throw EOutOfMemory("タスクトレイにアイコンを登録できません。"); }
};

// Reads the window's own style bit. IsWindowVisible would also depend on the parents, and so could
// not tell a hidden child from a child of a hidden form.
bool IsShown(plat::HWND window) { return (seam::Window(window).style & plat::WS_VISIBLE) != 0; }

class Forms : public SeamAppTest {
 protected:
  void SetUp() override {
    SeamAppTest::SetUp();
    events.clear();
    // Spelt with a space, unlike the form's caption, so a message box shows which of the two it
    // took as its title.
    Application->SetTitle("Tarnwick 2000");
  }
  TTestForm* form = nullptr;
};

TEST_F(Forms, LayoutIsAssignedWhileLoadingThenLoadedThenOnCreate) {
  Application->CreateForm(form);
  // Both values are assigned before the first Loaded, so a component may rely there on its
  // siblings' stored values. Loaded then runs in order of creation, and OnCreate comes last.
  EXPECT_THAT(events, ElementsAre("Recorder1.SetValue loading", "Recorder2.SetValue loading", "Recorder1.Loaded value 1",
                                  "Recorder2.Loaded value 2", "FormCreate", "FormCreate done"));
  EXPECT_EQ(Application->MainForm(), form);
  EXPECT_FALSE(form->InState(csLoading));
  EXPECT_FALSE(form->Button1->InState(csLoading));
  // The lookup ignores case: "button2" finds Button2.
  EXPECT_EQ(form->FindComponent("button2"), form->Button2);
  EXPECT_EQ(form->Owner(), Application);
}

TEST_F(Forms, AnErrorOfOnCreateIsReportedAndCreationCompletes) {
  struct TFailing : TTestForm {
    // CreateForm constructs the form and runs OnCreate in a single call, so the constructor is the
    // place to set the flag in time.
    explicit TFailing(TComponent* owner) : TTestForm(owner) { failCreate = true; }
  }* failing = nullptr;
  Application->CreateForm(failing);
  EXPECT_THAT(events, ElementsAre("Recorder1.SetValue loading", "Recorder2.SetValue loading", "Recorder1.Loaded value 1",
                                  "Recorder2.Loaded value 2", "FormCreate"));
  ASSERT_EQ(seam::MessageBoxes().size(), 1u);
  // The report adds a full stop to a message that was thrown without one.
  EXPECT_EQ(seam::MessageBoxes()[0].text, "バックアップの作成に失敗しました.");
  EXPECT_EQ(seam::MessageBoxes()[0].caption, "Tarnwick 2000");
  EXPECT_EQ(Application->MainForm(), failing);
  TTestForm* second = nullptr;
  Application->CreateForm(second);
  EXPECT_EQ(Application->MainForm(), failing);  // only the first form becomes the main form
}

TEST_F(Forms, AnErrorOfTheLayoutDestroysTheFormAndGoesToTheCaller) {
  // An invalid, non-null start value, never dereferenced, makes the null found afterwards proof
  // that CreateForm cleared the variable.
  TFailingForm* failing = reinterpret_cast<TFailingForm*>(1);
  EXPECT_THROW(Application->CreateForm(failing), EOutOfMemory);
  EXPECT_EQ(failing, nullptr);
  // The half-made form must also be gone from its owner's list, and it must not have become the
  // main form.
  EXPECT_EQ(Application->ComponentCount(), 0);
  EXPECT_EQ(Application->MainForm(), nullptr);
}

TEST_F(Forms, DialogFrameClientSizeAndStoredPlace) {
  // Recording has to start before the form is created, or the windows made on the way would be
  // missing from the list checked at the end.
  seam::Record<plat::CreateWindowExA>();
  Application->CreateForm(form);
  // Asked before the test requests the handle, and again further down when the window certainly
  // exists; both must give the layout's numbers.
  EXPECT_EQ(form->ClientWidth(), 241);
  EXPECT_EQ(form->ClientHeight(), 97);
  plat::HWND h = form->Handle();
  const seam::WindowState w = seam::Window(h);
  EXPECT_EQ(w.text, "Tarnwick2000");
  EXPECT_EQ(w.style & plat::WS_VISIBLE, 0u);
  EXPECT_EQ(w.style & (plat::WS_CAPTION | plat::WS_SYSMENU), plat::WS_CAPTION | plat::WS_SYSMENU);
  EXPECT_EQ(w.style & (plat::WS_THICKFRAME | plat::WS_MINIMIZEBOX | plat::WS_MAXIMIZEBOX), 0u);
  EXPECT_EQ(w.exStyle & plat::WS_EX_DLGMODALFRAME, plat::WS_EX_DLGMODALFRAME);
  // The stored place is that of the outer frame, whereas the stored size is that of the client
  // area.
  EXPECT_EQ(w.rect.left, 374);
  EXPECT_EQ(w.rect.top, 273);
  plat::RECT client{};
  plat::GetClientRect(h, &client);
  EXPECT_EQ(client.right, 241);
  EXPECT_EQ(client.bottom, 97);
  EXPECT_EQ(form->ClientWidth(), 241);
  // The buttons are children of the form, made in tab order, with their stored state.
  const seam::WindowState b1 = seam::Window(form->Button1->Handle());
  EXPECT_EQ(b1.className, "Button");  // the system's name of its class
  EXPECT_EQ(b1.parent, h);
  EXPECT_EQ(b1.text, "Not In Use");
  EXPECT_FALSE(b1.enabled);
  EXPECT_EQ(b1.style & plat::WS_VISIBLE, plat::WS_VISIBLE);
  EXPECT_EQ(seam::Window(form->Button2->Handle()).parent, h);
  // Each entry gives class, text and parent. The form's window has no parent and comes first, as
  // the buttons need it for theirs.
  EXPECT_THAT(seam::WindowsMade(),
              ElementsAre("TTestForm, Tarnwick2000, null", "BUTTON, Not In Use, h2", "BUTTON, OK, h2"));
}

TEST_F(Forms, ScreenCenterPlacesTheFormInTheMiddleWhenShown) {
  Application->CreateForm(form);
  TTestForm* box = nullptr;
  Application->CreateForm(box);
  box->SetPosition(poScreenCenter);
  // The place 0,0 is there to be overruled: showing the form must move it to the centre while
  // keeping its size.
  box->SetBounds(0, 0, 304, 242);
  box->Show();
  const int width = plat::real::GetSystemMetrics(plat::SM_CXSCREEN), height = plat::real::GetSystemMetrics(plat::SM_CYSCREEN);
  // On a screen no larger than the form, the halved differences below would not be a useful check.
  // With a width of 1024 the left edge would be (1024 - 304) / 2 = 360.
  ASSERT_GT(width, 304);
  ASSERT_GT(height, 242);
  EXPECT_EQ(seam::Window(box->Handle()).rect.left, (width - 304) / 2);
  EXPECT_EQ(seam::Window(box->Handle()).rect.top, (height - 242) / 2);
}

TEST_F(Forms, RestoreCommandShowsTheHiddenFormRestoredAndActive) {
  Application->CreateForm(form);
  // Keeps the application from showing the form by itself, so its appearance can only come from
  // the posted command.
  Application->SetShowMainForm(false);
  plat::PostMessageA(form->Handle(), plat::WM_SYSCOMMAND, plat::SC_RESTORE, 0);
  // Handles what is waiting and returns, whereas Run would go on until the application ends.
  Application->ProcessMessages();
  const seam::WindowState w = seam::Window(form->Handle());
  EXPECT_EQ(w.style & plat::WS_VISIBLE, plat::WS_VISIBLE);
  EXPECT_EQ(w.style & plat::WS_MINIMIZE, 0u);
  EXPECT_TRUE(form->Visible());
  EXPECT_EQ(seam::Foreground(), form->Handle());
  EXPECT_TRUE(plat::IsWindowVisible(form->Button1->Handle()));
  EXPECT_EQ(w.rect.left, 374);
  EXPECT_EQ(events.back(), "FormShow");
}

TEST_F(Forms, ClosingTheMainFormEndsTheLoop) {
  Application->CreateForm(form);
  Application->SetShowMainForm(false);
  // Drops the events of creation. The exact match below then also shows that the form was closed
  // without ever having been shown.
  events.clear();
  // Must be in the queue before Run starts, since nothing else in this test would end the loop.
  plat::PostMessageA(form->Handle(), plat::WM_SYSCOMMAND, plat::SC_CLOSE, 0);  // the close box
  Application->Run();
  EXPECT_TRUE(Application->Terminated());
  EXPECT_THAT(events, ElementsAre("FormClose"));
  EXPECT_TRUE(plat::IsWindow(form->Handle()));  // destroyed with the application, not by the close
}

// The application's window procedure catches at its edge as the controls' one does: a failing
// close is reported, and the program stays until a close that works.
TEST_F(Forms, AnErrorOfCloseAtTheApplicationsWindowIsReportedAndTheProgramStays) {
  Application->CreateForm(form);
  Application->SetShowMainForm(false);
  form->OnClose = [](TObject*, TCloseAction&) { throw Exception("閉じられません"); };
  plat::PostMessageA(Application->Handle(), plat::WM_CLOSE, 0, 0);
  // Queued behind the close, this message shows that the loop went on after the failure: both must
  // have left the queue.
  plat::PostMessageA(Application->Handle(), plat::WM_USER, 0, 0);
  Application->ProcessMessages();
  ASSERT_EQ(seam::MessageBoxes().size(), 1u);
  EXPECT_EQ(seam::MessageBoxes()[0].text, "閉じられません.");
  EXPECT_FALSE(Application->Terminated());
  EXPECT_FALSE(seam::Queued(Application->Handle(), plat::WM_CLOSE, plat::WM_CLOSE));
  EXPECT_FALSE(seam::Queued(Application->Handle(), plat::WM_USER, plat::WM_USER));
  // Without a handler to throw, the same close succeeds and lets Run return.
  form->OnClose = nullptr;
  plat::PostMessageA(Application->Handle(), plat::WM_CLOSE, 0, 0);
  Application->Run();
  EXPECT_TRUE(Application->Terminated());
}

TEST_F(Forms, CloseOfAnotherFormFollowsItsCloseAction) {
  Application->CreateForm(form);
  TTestForm* other = nullptr;
  Application->CreateForm(other);
  other->Show();
  // The default closeAction, caHide, hides the form. With caNone further down, the same call
  // leaves it on screen.
  other->Close();
  EXPECT_FALSE(other->Visible());
  other->Show();
  other->closeAction = caNone;
  other->Close();
  EXPECT_TRUE(other->Visible());
  // Closing a form other than the main one must not ask the program to quit, whichever action it
  // takes.
  EXPECT_FALSE(seam::Queued(nullptr, plat::WM_QUIT, plat::WM_QUIT));
}

TEST_F(Forms, ShowModalRunsUntilAButtonSetsTheModalResult) {
  Application->CreateForm(form);
  form->Show();
  TTestForm* box = nullptr;
  Application->CreateForm(box);
  box->Button2->SetModalResult(mrOk);
  bool mainDisabledMeanwhile = false;
  // The main form is disabled only while the modal run lasts, so its state has to be noted from
  // inside, here during the click.
  box->Button2->OnClick = [&](TObject*) { mainDisabledMeanwhile = !plat::IsWindowEnabled(form->Handle()); };
  // ShowModal blocks, so the click is posted beforehand and waits until the modal loop fetches it.
  plat::PostMessageA(box->Button2->Handle(), plat::BM_CLICK, 0, 0);
  EXPECT_EQ(box->ShowModal(), mrOk);
  EXPECT_TRUE(mainDisabledMeanwhile);
  EXPECT_TRUE(plat::IsWindowEnabled(form->Handle()));
  EXPECT_EQ(plat::GetActiveWindow(), form->Handle());  // back to the form that had it
  EXPECT_FALSE(box->Visible());
  EXPECT_FALSE(IsShown(box->Handle()));
  // Ending a modal run through a button still goes through OnClose.
  EXPECT_THAT(events, testing::Contains("FormClose"));
  // Again: the same box can be shown any number of times; closing it gives mrCancel.
  plat::PostMessageA(box->Handle(), plat::WM_CLOSE, 0, 0);
  EXPECT_EQ(box->ShowModal(), mrCancel);
  // A form that is already visible cannot be shown modally. The comma joins both calls into the
  // one expression that the macro takes.
  EXPECT_THROW((box->Show(), box->ShowModal()), EInvalidOperation);
}

TEST_F(Forms, AMessageBoxDisablesTheShownFormsUntilItCloses) {
  Application->CreateForm(form);
  form->Show();
  bool disabled = false;
  // No real box opens. This answer runs in its place, at the only moment when the form should be
  // disabled, and then moves the activation away so that the last check proves it was given back.
  auto box = seam::Answer<plat::MessageBoxA>([&](plat::HWND, plat::LPCSTR, plat::LPCSTR, plat::UINT) {
    disabled = !plat::IsWindowEnabled(form->Handle());
    plat::SetActiveWindow(Application->Handle());  // what closing a box does to the activation
    return plat::IDOK;
  });
  Application->ShowException(Exception("x"));
  EXPECT_TRUE(disabled);
  EXPECT_TRUE(plat::IsWindowEnabled(form->Handle()));
  EXPECT_EQ(plat::GetActiveWindow(), form->Handle());
}

TEST_F(Forms, ButtonClickRunsOnClickAndReportsItsError) {
  Application->CreateForm(form);
  std::vector<TObject*> senders;
  form->Button2->OnClick = [&](TObject* sender) {
    // Noted before the throw, so the sender is known even though the handler fails.
    senders.push_back(sender);
    throw Exception("boom");
  };
  // Sent rather than posted, so the handler has run when this returns. Its exception must be
  // turned into a report inside and not leave through the system's call.
  plat::SendMessageA(form->Button2->Handle(), plat::BM_CLICK, 0, 0);
  plat::SendMessageA(form->Button1->Handle(), plat::BM_CLICK, 0, 0);  // disabled: nothing
  EXPECT_THAT(senders, ElementsAre(form->Button2));
  // A single box: the click on the disabled button neither ran a handler nor reported anything.
  ASSERT_EQ(seam::MessageBoxes().size(), 1u);
  EXPECT_EQ(seam::MessageBoxes()[0].text, "boom.");
  form->Button1->SetEnabled(true);
  form->Button1->OnClick = [&](TObject* sender) { senders.push_back(sender); };
  plat::SendMessageA(form->Button1->Handle(), plat::BM_CLICK, 0, 0);
  EXPECT_THAT(senders, ElementsAre(form->Button2, form->Button1));
}

TEST_F(Forms, DefaultButtonHasTheDefaultStyle) {
  Application->CreateForm(form);
  form->Button2->SetDefault(true);
  // The low four bits of the style hold the kind of button. Since this reads an existing window,
  // the later change back must reach that window or one made in its place.
  EXPECT_EQ(seam::Window(form->Button2->Handle()).style & 0xF, plat::BS_DEFPUSHBUTTON);
  form->Button2->SetDefault(false);
  EXPECT_EQ(seam::Window(form->Button2->Handle()).style & 0xF, plat::BS_PUSHBUTTON);
}

TEST_F(Forms, ButtonsTakeTheFormsFontWhichGoesWithTheForm) {
  // Started before creation, so that the making of the font and its handing to the buttons are
  // both recorded.
  seam::Record<plat::CreateFontA, plat::SendMessageA>();
  Application->CreateForm(form);
  plat::HWND button = form->Button1->Handle();
  plat::HFONT font = form->FontHandle();
  const seam::FontState made = seam::Font(font);
  EXPECT_EQ(made.face, "ＭＳ Ｐゴシック");
  EXPECT_EQ(made.height, -12);
  EXPECT_EQ(made.charset, 128u);
  EXPECT_EQ(seam::FontOf(button).face, "ＭＳ Ｐゴシック");
  const auto fonts = seam::CallsTo("CreateFontA");  // one for the form
  // Two buttons but a single font: they share the form's instead of creating their own.
  ASSERT_EQ(fonts.size(), 1u);
  // A find from the end limited to position 0 succeeds only when the text starts with this.
  EXPECT_EQ(fonts[0].rfind("CreateFontA(-12, ", 0), 0u) << fonts[0];
  EXPECT_NE(fonts[0].find(", 128, "), std::string::npos) << fonts[0];
  EXPECT_NE(fonts[0].find("ＭＳ Ｐゴシック)"), std::string::npos) << fonts[0];
  EXPECT_THAT(seam::Calls(),
              testing::Contains(testing::AllOf(
                  testing::StartsWith("SendMessageA(h"),
                  testing::EndsWith(", 48, " + std::to_string(reinterpret_cast<plat::UINT_PTR>(font)) + ", 0)"))));
  // The form goes with its application and must delete the font. A fresh application then takes
  // the place of the old one, which no longer exists.
  DoneApplication();
  Application = new TApplication(nullptr);
  EXPECT_FALSE(seam::IsGdiObject(font));
}

// A button that notes whether its form could already be seen when the button's window was made.
class TProbeButton : public TButton {
 public:
  using TButton::TButton;
  // Starts out as true, so finding false proves that CreateWnd ran and that the form was hidden at
  // that time.
  bool formVisibleAtCreate = true;

 protected:
  void CreateWnd() override {
    // Looked up before the inherited call, while the button has no window yet.
    formVisibleAtCreate = IsShown(Parent()->Handle());
    TButton::CreateWnd();
  }
};

TEST_F(Forms, AFormAppearsOnlyOnceItsControlsExistAndComesBackAfterANewWindow) {
  Application->CreateForm(form);
  TForm* box = new TForm(Application);
  auto* probe = new TProbeButton(box);
  probe->SetParent(box);
  box->Show();
  EXPECT_FALSE(probe->formVisibleAtCreate);
  EXPECT_TRUE(IsShown(box->Handle()));

  // A shown form whose window is made again for a new frame is shown again.
  probe->formVisibleAtCreate = true;
  // A different frame needs a new window, and the button's window is made again with it. The flag,
  // set back to true above, shows that the form was hidden again in the meantime.
  box->SetBorderStyle(bsDialog);
  EXPECT_FALSE(probe->formVisibleAtCreate);
  EXPECT_TRUE(IsShown(box->Handle()));
  EXPECT_TRUE(IsShown(probe->Handle()));
}

TEST_F(Forms, DestroyingTheApplicationDestroysFormsAndWindows) {
  Application->CreateForm(form);
  Application->Initialize();
  form->HandleNeeded();
  // The handles are copied while the objects live, because the form and its buttons can no longer
  // be asked once the application is done.
  const std::vector<plat::HWND> windows = {Application->Handle(), form->Handle(), form->Button1->Handle(),
                                           form->Button2->Handle()};
  for (plat::HWND w : windows) EXPECT_TRUE(plat::IsWindow(w));
  DoneApplication();
  for (plat::HWND w : windows) EXPECT_FALSE(plat::IsWindow(w));
  Application = new TApplication(nullptr);
}

}  // namespace
