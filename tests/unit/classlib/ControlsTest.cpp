/*
 * Checks the life of a control's window: when it is made and destroyed, how messages find their
 * handlers, and what happens to errors thrown there. TProbe binds two messages, logs what it gets
 * and throws on demand. The windows are real ones, while the seam records the calls that make and
 * destroy them and keeps message boxes from appearing. Properties set before the window exists are
 * kept by the object and applied when Handle or HandleNeeded makes it.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "classlib/Controls.h"
#include "platform/Platform.h"
#include "platform/Readback.h"
#include "unit/SeamFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr plat::UINT kCallback = 1224;
std::vector<std::string> destroyed;  // outside the object, so it can be checked after its end

// A child window like the tray's callback window: one bound message, the rest default.
class TProbe : public TWinControl {
 public:
  explicit TProbe(TComponent* AOwner) : TWinControl(AOwner) {
    BindMessage(kCallback, &TProbe::CallbackWndProc);
    BindMessage(plat::WM_DESTROY, &TProbe::WMDestroy);
  }
  // LParam picks the ending: 0 throws the class library's exception, 1 a standard one, 2 a plain
  // int, and other values return 7. The log entry comes first, so a message that throws still
  // shows as received.
  void CallbackWndProc(TMessage& Message) {
    log.push_back("callback " + std::to_string(Message.WParam) + " " + std::to_string(Message.LParam));
    if (Message.LParam == 0) throw Exception("Broken callback");
    if (Message.LParam == 1) throw std::runtime_error("not ours");
    if (Message.LParam == 2) throw 42;
    Message.Result = 7;
  }
  // Notes the name in the global list, then passes the message on, so that the default handling
  // still takes place.
  void WMDestroy(TMessage& Message) {
    destroyed.push_back(Name());
    DefaultHandler(Message);
  }
  std::vector<std::string> log;
};

class WinControl : public SeamAppTest {
 protected:
  void SetUp() override {
    SeamAppTest::SetUp();
    seam::Record<plat::CreateWindowExA, plat::DestroyWindow>();
  }
};

TEST_F(WinControl, HandleIsMadeOnDemandAndTheParentsFirst) {
  TWinControl owner(nullptr);
  auto* parent = new TWinControl(&owner);
  auto* child = new TProbe(&owner);
  child->SetParent(parent);
  child->SetBounds(1, 2, 30, 40);
  EXPECT_FALSE(parent->HandleAllocated());
  EXPECT_FALSE(child->HandleAllocated());
  // Asking for the child's handle makes the parent's window first, because a child window needs
  // its parent's handle at creation.
  plat::HWND h = child->Handle();
  ASSERT_TRUE(parent->HandleAllocated());
  EXPECT_THAT(seam::WindowsMade(), ElementsAre("TWinControl, , null", "TProbe, , h2"));
  const seam::WindowState w = seam::Window(h);
  EXPECT_EQ(w.className, "TProbe");
  EXPECT_EQ(w.parent, parent->Handle());
  EXPECT_EQ(w.style & plat::WS_CHILD, plat::WS_CHILD);
  EXPECT_EQ(w.style & plat::WS_VISIBLE, plat::WS_VISIBLE);
  EXPECT_EQ(w.rect.left, 1);
  // SetBounds takes left, top, width and height, so the bottom edge is 2 + 40 = 42.
  EXPECT_EQ(w.rect.bottom, 42);
  EXPECT_EQ(child->Handle(), h);  // made once
}

TEST_F(WinControl, BoundMessagesReachTheirHandlerAndOthersTheDefault) {
  TProbe probe(nullptr);
  plat::HWND h = probe.Handle();
  EXPECT_EQ(plat::SendMessageA(h, kCallback, 3, 513), 7);
  EXPECT_THAT(probe.log, ElementsAre("callback 3 513"));
  plat::SendMessageA(h, plat::WM_SETTEXT, 0, reinterpret_cast<plat::LPARAM>("via default"));
  EXPECT_EQ(seam::Window(h).text, "via default");
  EXPECT_EQ(probe.Perform(kCallback, 4, 514), 7);  // straight to the handler, no window involved
}

TEST_F(WinControl, AnExceptionInAHandlerIsReportedAndStaysInside) {
  Application->SetTitle("Tarnwick 2000");
  TProbe probe(nullptr);
  plat::HWND h = probe.Handle();
  // The result is 0 and not 7 because the exception leaves the handler before Result is set.
  EXPECT_EQ(plat::SendMessageA(h, kCallback, 1, 0), 0);
  EXPECT_EQ(plat::SendMessageA(h, kCallback, 1, 1), 0);
  ASSERT_EQ(seam::MessageBoxes().size(), 2u);
  EXPECT_EQ(seam::MessageBoxes()[0].text, "Broken callback.");
  EXPECT_EQ(seam::MessageBoxes()[0].caption, "Tarnwick 2000");
  EXPECT_EQ(seam::MessageBoxes()[0].type, plat::MB_OK | plat::MB_ICONERROR);
  EXPECT_EQ(seam::MessageBoxes()[0].owner, Application->Handle());
  EXPECT_EQ(seam::MessageBoxes()[1].text, "not ours.");
}

// The window procedure is noexcept, as the system needs: an error that left it would end this
// process. Through the loop, each error is reported and the next message still handled.
TEST_F(WinControl, ErrorsOfHandlersInTheLoopAreReportedAndTheLoopRunsOn) {
  TProbe probe(nullptr);
  plat::HWND h = probe.Handle();
  // The first three throw and the last returns, so four log entries but only three reports are
  // expected; the int has no text and is reported as "Unknown exception".
  for (plat::LPARAM kind : {0, 1, 2, 3}) plat::PostMessageA(h, kCallback, 5, kind);
  // The quit is delivered only once the posted messages are used up, so the loop handles all four
  // before it ends.
  plat::PostQuitMessage(0);
  Application->Run();
  EXPECT_THAT(probe.log, ElementsAre("callback 5 0", "callback 5 1", "callback 5 2", "callback 5 3"));
  std::vector<std::string> reports;
  for (const auto& box : seam::MessageBoxes()) reports.push_back(box.text);
  EXPECT_THAT(reports, ElementsAre("Broken callback.", "not ours.", "Unknown exception."));
  EXPECT_TRUE(plat::IsWindow(h));
}

TEST_F(WinControl, NoMessageReachesTheObjectOnceItsDestructionBegins) {
  // The list is shared by the tests of this file, so it is cleared before use.
  destroyed.clear();
  auto* probe = new TProbe(nullptr);
  plat::HWND h = probe->Handle();
  delete probe;
  EXPECT_FALSE(plat::IsWindow(h));
  EXPECT_THAT(seam::CallsTo("DestroyWindow"), ElementsAre("DestroyWindow(h2)"));
  // The window goes while the object is being destroyed. A WM_DESTROY passed to WMDestroy then
  // would run on a TProbe whose own members are already gone, so the handler must not be called.
  EXPECT_THAT(destroyed, IsEmpty());
}

TEST_F(WinControl, AWindowDestroyedWithItsParentWindowIsForgottenAndMadeAgain) {
  destroyed.clear();
  TWinControl host(nullptr);
  TProbe probe(nullptr);
  probe.SetName("probe");
  // Ties the windows together by handle alone; the host control does not know the probe, so only
  // the system's destruction of child windows links their ends.
  probe.SetParentWindow(host.Handle());
  plat::HWND first = probe.Handle();
  plat::DestroyWindow(host.Handle());
  // Here the object is still whole, so its handler does run, unlike when the object itself is
  // deleted.
  EXPECT_THAT(destroyed, ElementsAre("probe"));
  EXPECT_FALSE(probe.HandleAllocated());
  // The host has lost its window too, so Handle makes a new one for the probe to live in.
  probe.SetParentWindow(host.Handle());
  EXPECT_NE(probe.Handle(), first);
  EXPECT_EQ(seam::Window(probe.Handle()).parent, host.Handle());
}

TEST_F(WinControl, PropertiesFollowTheWindowOnceItExists) {
  TWinControl parent(nullptr);
  auto* c = new TWinControl(&parent);
  c->SetParent(&parent);
  c->SetCaption("before");
  c->SetEnabled(false);
  plat::HWND h = c->Handle();
  EXPECT_EQ(seam::Window(h).text, "before");
  EXPECT_FALSE(seam::Window(h).enabled);
  c->SetCaption("after");
  c->SetEnabled(true);
  c->SetVisible(false);
  c->SetBounds(5, 6, 70, 80);
  EXPECT_EQ(seam::Window(h).text, "after");
  EXPECT_TRUE(seam::Window(h).enabled);
  EXPECT_EQ(seam::Window(h).style & plat::WS_VISIBLE, 0u);
  // Left 5 plus width 70 gives 75.
  EXPECT_EQ(seam::Window(h).rect.right, 75);
  c->RecreateWnd();
  EXPECT_FALSE(plat::IsWindow(h));
  // RecreateWnd destroys the old window; the new one must take caption and visibility from the
  // object, or the changes made since the first creation would be lost.
  EXPECT_EQ(seam::Window(c->Handle()).text, "after");
  EXPECT_EQ(seam::Window(c->Handle()).style & plat::WS_VISIBLE, 0u);
}

TEST_F(WinControl, ChildWindowsAreMadeInTabOrderAndGoWithTheirParent) {
  auto* parent = new TWinControl(nullptr);
  std::vector<TWinControl*> kids;
  // The order of creation differs from the tab order on purpose, so a parent that made its
  // children's windows in order of insertion would give 2, 0, 1.
  for (int order : {2, 0, 1}) {
    auto* k = new TWinControl(parent);
    k->SetCaption(std::to_string(order));
    k->SetTabOrder(order);
    k->SetParent(parent);
    kids.push_back(k);
  }
  parent->HandleNeeded();
  EXPECT_THAT(seam::WindowsMade(),
              ElementsAre("TWinControl, , null", "TWinControl, 0, h2", "TWinControl, 1, h2", "TWinControl, 2, h2"));
  // The handles are collected now because the children are owned by the parent and are gone after
  // the delete.
  std::vector<plat::HWND> windows{parent->Handle()};
  for (TWinControl* k : kids) {
    EXPECT_EQ(seam::Window(k->Handle()).parent, parent->Handle());
    windows.push_back(k->Handle());
  }
  delete parent;
  for (plat::HWND w : windows) EXPECT_FALSE(plat::IsWindow(w));
}

TEST_F(WinControl, AWindowThatCannotBeMadeRaises) {
  TWinControl c(nullptr);
  seam::Fail<plat::CreateWindowExA>();
  EXPECT_THROW(c.HandleNeeded(), EOSError);
  // A failed attempt leaves no handle behind, so the next call to Handle tries again and succeeds,
  // the one failure being used up.
  EXPECT_FALSE(c.HandleAllocated());
  EXPECT_EQ(seam::PendingFailures(), 0);
  EXPECT_NE(c.Handle(), nullptr);
}

using ClassNames = SeamAppTest;

TEST_F(ClassNames, NameTheMostDerivedClass) {
  TProbe probe(nullptr);
  TWinControl& base = probe;
  // The name must come from the object and not from the type of the reference, and without the
  // unnamed namespace TProbe stands in.
  EXPECT_EQ(ClassNameOf(base), "TProbe");
}

}  // namespace
