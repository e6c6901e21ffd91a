/*
 * Drives a scrolling text view through its methods and window messages, and checks what reaches a
 * fake window system: scroll bar state, recorded calls and drawn text runs. The fixture creates
 * the view with a known font, and Show sizes it in whole cells and makes its window, so expected
 * positions follow from rows, columns and the 8 x 16 cell. Changes to the view's lines update its
 * ranges and top line, and scroll messages and keys move the same two positions. Painting then
 * turns those positions into pixel offsets. Tests that look at calls clear the log first, since
 * creating and filling the view also makes calls.
 */
#include <gmock/gmock.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "FakeFixture.h"
#include "classlib/SysUtils.h"
#include "platform/Platform.h"
#include "platform/fake/Fake.h"
#include "platform/fake/FakeGdi.h"
#include "platform/fake/FakeUser.h"
#include "textview/TextView.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Font size 12 is 16 pixels high: fake cells of 8 x 16. The client edge takes 2 pixels a side.
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;

// Holds one view per test. SetUp gives it no size and no window, so a test can still set mode,
// limit or font before Show.
class TextViewTest : public FakeTest {
 protected:
  // The base fixture starts first and ends last, so the view's whole life lies inside the fake
  // platform.
  void SetUp() override {
    FakeTest::SetUp();
    view = std::make_unique<TTextView>(nullptr);
    view->Font().SetSize(12);
  }
  void TearDown() override {
    // The view must be gone before the counts are read, or the drawing objects it still holds
    // would be counted as leaks.
    view.reset();
    EXPECT_EQ(fake::LiveGdiObjects(), 0);
    EXPECT_EQ(fake::OpenDCs(), 0);
    FakeTest::TearDown();
  }
  // The 4 is the client edge on both sides: 40 x 20 gives bounds of 324 x 324 and a client area of
  // 320 x 320. The extra pixels widen both directions without completing another cell, as long as
  // they stay below 8.
  void Show(int cols, int rows, int extraPixels = 0) {
    view->SetBounds(0, 0, cols * kCellWidth + 4 + extraPixels, rows * kCellHeight + 4 + extraPixels);
    view->HandleNeeded();
  }
  // Outside an update bracket every Add notifies the view on its own, so large fills are wrapped
  // in BeginUpdate and EndUpdate.
  void AddLines(int n, const std::string& text = "line\r\n") {
    for (int i = 0; i < n; ++i) view->Lines().Add(text);
  }
  plat::HWND Hwnd() { return view->Handle(); }
  fake::ScrollBarState Bar(int bar) { return fake::ScrollBar(Hwnd(), bar); }
  void Send(plat::UINT msg, plat::WPARAM wParam) { plat::SendMessageA(Hwnd(), msg, wParam, 0); }
  void Paint() {
    // Clearing first means Runs reports this paint alone.
    fake::ClearTextRuns();
    plat::SendMessageA(Hwnd(), plat::WM_PAINT, 0, 0);
  }
  // Flattens a run to "x,y text face height color", so that one comparison covers place, font and
  // colour.
  std::vector<std::string> Runs() {
    std::vector<std::string> out;
    for (const auto& r : fake::TextRuns())
      out.push_back(std::to_string(r.x) + "," + std::to_string(r.y) + " " + r.text + " " + r.face + " " +
                    std::to_string(r.fontHeight) + " " + std::to_string(r.color));
    return out;
  }
  std::unique_ptr<TTextView> view;
};

TEST_F(TextViewTest, FirstSizeMeasuresTheCellAndSetsBothRanges) {
  Show(40, 20, 5);  // a strip narrower than a cell is not a row or a column
  EXPECT_EQ(view->CharWidth(), kCellWidth);
  EXPECT_EQ(view->CharHeight(), kCellHeight);
  EXPECT_EQ(view->VisibleLines(), 20);
  EXPECT_EQ(view->VisibleCols(), 40);
  EXPECT_EQ(Bar(plat::SB_VERT).max, 20);  // empty list: the bar stays, held at 0
  // With no text the range is one more than the 40 columns. For text wider than the view it is the
  // longest line less the columns plus one.
  EXPECT_EQ(Bar(plat::SB_HORZ).max, 41);
  EXPECT_EQ(view->TopLine(), 0);
}

// start is applied before requested, so a row can test a move from a place other than the top.
struct TopLineCase {
  int lines;
  int start;
  int requested;
  int expected;
};

// The highest top line is lines less rows: 100 - 20 = 80, so 95 becomes 80 while 79 stands. Five
// lines fit in 20 rows and hold the top at 0.
TEST_F(TextViewTest, SetTopLineKeepsTheLastLineAtTheBottomAtMost) {
  const TopLineCase cases[] = {
      {5, 0, 3, 0}, {100, 0, 95, 80}, {100, 50, -5, 0}, {100, 0, 80, 80}, {100, 0, 79, 79},
  };
  Show(40, 20);
  for (const auto& c : cases) {
    view->Lines().Clear();
    AddLines(c.lines);
    view->SetTopLine(c.start);
    view->SetTopLine(c.requested);
    EXPECT_EQ(view->TopLine(), c.expected) << c.lines << " lines, " << c.requested;
    EXPECT_EQ(Bar(plat::SB_VERT).pos, c.expected);
  }
}

TEST_F(TextViewTest, SameTopLineDoesNothingButAClampedOneRepaints) {
  Show(40, 20);
  AddLines(100);
  view->SetTopLine(80);
  fake::ClearCalls();
  view->SetTopLine(80);
  EXPECT_THAT(fake::Calls(), IsEmpty());
  // The request is compared with the current top line before it is clamped: 95 differs from 80, so
  // the bar is set and the window repainted although the result is 80 again.
  view->SetTopLine(95);
  EXPECT_THAT(fake::Calls(), ElementsAre("SetScrollPos(" + fake::Hwnd(Hwnd()) + ", 1, 80)",
                                         "InvalidateRect(" + fake::Hwnd(Hwnd()) + ", 0)"));
}

TEST_F(TextViewTest, HorizontalRangeAndLeftColumnFollowTheLongestLine) {
  Show(40, 20);
  view->Lines().Add(std::string(48, 'a') + "\r\n");  // MaxLength 50
  // Line breaks count towards the length: 48 + 2 = 50 bytes, and 50 - 40 + 1 = 11, which is also
  // the furthest left column.
  EXPECT_EQ(Bar(plat::SB_HORZ).max, 11);
  view->SetLeftCol(100);
  EXPECT_EQ(view->LeftCol(), 11);
  view->SetLeftCol(-3);
  EXPECT_EQ(view->LeftCol(), 0);

  TTextView narrow(nullptr);
  narrow.Font().SetSize(12);
  narrow.SetBounds(0, 0, 40 * kCellWidth + 4, 100);
  narrow.Lines().Add("12345678\r\n");
  plat::SendMessageA(narrow.Handle(), plat::WM_KEYDOWN, plat::VK_RIGHT, 0);
  // Ten bytes fit in 40 columns, so the right arrow has nowhere to go.
  EXPECT_EQ(narrow.LeftCol(), 0);
}

// One message and the position it must lead to. For a key message, code is the key and pos is
// unused; for the scroll messages they are the two halves of wParam.
struct ScrollCase {
  const char* name;
  plat::UINT msg;
  int code;
  int pos;
  int expectedTop;
  int expectedLeft;
};

// From top line 40 and left column 5, with 100 lines of 100 bytes in 20 rows of 40 columns.
const ScrollCase kScrollCases[] = {
    {"LineUp", plat::WM_VSCROLL, plat::SB_LINEUP, 0, 39, 5},
    {"LineDown", plat::WM_VSCROLL, plat::SB_LINEDOWN, 0, 41, 5},
    {"PageUp", plat::WM_VSCROLL, plat::SB_PAGEUP, 0, 20, 5},
    {"PageDown", plat::WM_VSCROLL, plat::SB_PAGEDOWN, 0, 60, 5},
    {"Thumb", plat::WM_VSCROLL, plat::SB_THUMBPOSITION, 70, 70, 5},
    {"Track", plat::WM_VSCROLL, plat::SB_THUMBTRACK, 10, 10, 5},
    {"Top", plat::WM_VSCROLL, plat::SB_TOP, 0, 40, 5},
    {"Bottom", plat::WM_VSCROLL, plat::SB_BOTTOM, 0, 40, 5},
    {"End", plat::WM_VSCROLL, plat::SB_ENDSCROLL, 0, 40, 5},
    {"LineLeft", plat::WM_HSCROLL, plat::SB_LINEUP, 0, 40, 4},
    {"LineRight", plat::WM_HSCROLL, plat::SB_LINEDOWN, 0, 40, 6},
    {"PageLeft", plat::WM_HSCROLL, plat::SB_PAGEUP, 0, 40, 0},
    {"PageRight", plat::WM_HSCROLL, plat::SB_PAGEDOWN, 0, 40, 45},
    {"ThumbRight", plat::WM_HSCROLL, plat::SB_THUMBTRACK, 60, 40, 60},
    {"ThumbPastTheEnd", plat::WM_HSCROLL, plat::SB_THUMBPOSITION, 500, 40, 63},
};

// The page keys move by the 20 visible rows and the arrows by one row or column. Home and End
// leave both positions alone, just as the top and bottom scroll codes do.
const ScrollCase kKeyCases[] = {
    {"PageUp", plat::WM_KEYDOWN, plat::VK_PRIOR, 0, 20, 5},  {"PageDown", plat::WM_KEYDOWN, plat::VK_NEXT, 0, 60, 5},
    {"End", plat::WM_KEYDOWN, plat::VK_END, 0, 40, 5},       {"Home", plat::WM_KEYDOWN, plat::VK_HOME, 0, 40, 5},
    {"Left", plat::WM_KEYDOWN, plat::VK_LEFT, 0, 40, 4},     {"Up", plat::WM_KEYDOWN, plat::VK_UP, 0, 39, 5},
    {"Right", plat::WM_KEYDOWN, plat::VK_RIGHT, 0, 40, 6},   {"Down", plat::WM_KEYDOWN, plat::VK_DOWN, 0, 41, 5},
    {"Other", plat::WM_KEYDOWN, 'A', 0, 40, 5},
};

// One test body serves both tables, so keys and scroll codes are judged from the same starting
// place.
class TextView_Scrolling : public TextViewTest, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(TextView_Scrolling, MovesByItsCode) {
  const ScrollCase& c = GetParam();
  Show(40, 20);
  // With its break a line has 102 bytes, so the last left column is 102 - 40 + 1 = 63, where a
  // thumb position of 500 ends up. Paging left from 5 would give -35 and stops at 0.
  AddLines(100, std::string(100, 'x') + "\r\n");
  view->SetTopLine(40);
  view->SetLeftCol(5);
  // A key message carries the key in the whole of wParam; a scroll message has the code in its low
  // word and the thumb position in its high word.
  const plat::WPARAM wParam = c.msg == plat::WM_KEYDOWN ? static_cast<plat::WPARAM>(c.code)
                                                        : plat::MAKEWPARAM(static_cast<plat::WORD>(c.code),
                                                                           static_cast<plat::WORD>(c.pos));
  Send(c.msg, wParam);
  EXPECT_EQ(view->TopLine(), c.expectedTop);
  EXPECT_EQ(view->LeftCol(), c.expectedLeft);
}

// The row's name becomes part of the test's name, so it must be unique within its table and use
// letters, digits or underscores. Both tables may have a "PageUp", because the instance name sets
// them apart.
INSTANTIATE_TEST_SUITE_P(ScrollCodes, TextView_Scrolling, ::testing::ValuesIn(kScrollCases),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Keys, TextView_Scrolling, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextViewTest, ThumbPositionAbove32767ArrivesNegativeAndShowsTheFirstLine) {
  Show(40, 20);
  view->Lines().BeginUpdate();
  AddLines(40000);
  view->Lines().EndUpdate();
  view->SetTopLine(100);
  // The position travels in 16 bits and is read as signed: 40000 arrives as 40000 - 65536 = -25536
  // and is clamped to 0. 32767 is the largest that gets through unchanged.
  Send(plat::WM_VSCROLL, plat::MAKEWPARAM(plat::SB_THUMBTRACK, 40000));
  EXPECT_EQ(view->TopLine(), 0);
  Send(plat::WM_VSCROLL, plat::MAKEWPARAM(plat::SB_THUMBTRACK, 32767));
  EXPECT_EQ(view->TopLine(), 32767);
}

TEST_F(TextViewTest, ClaimsOnlyTheArrowKeys) {
  Show(40, 20);
  for (plat::WORD key : {plat::VK_LEFT, plat::VK_UP, plat::VK_RIGHT, plat::VK_DOWN})
    EXPECT_EQ(plat::SendMessageA(Hwnd(), CM_WANTSPECIALKEY, key, 0), 1) << key;
  // The page keys are not claimed here, although the view scrolls when it receives them.
  for (plat::WORD key : {plat::VK_PRIOR, plat::VK_NEXT, plat::VK_HOME, static_cast<plat::WORD>(9)})
    EXPECT_EQ(plat::SendMessageA(Hwnd(), CM_WANTSPECIALKEY, key, 0), 0) << key;
}

TEST_F(TextViewTest, ConsoleModeKeepsMaxLinesAndFollowsTheEnd) {
  view->SetMode(vmConsole);
  view->SetMaxLines(3);
  Show(40, 20);
  for (int i = 1; i <= 5; ++i) view->Lines().Add("line " + std::to_string(i) + "\r\n");
  EXPECT_THAT(std::vector<std::string>({view->Lines()[0], view->Lines()[1], view->Lines()[2]}),
              ElementsAre("line 3\r\n", "line 4\r\n", "line 5\r\n"));
  EXPECT_EQ(view->Lines().Count(), 3);
  EXPECT_EQ(view->TopLine(), 0);  // they fit: shown from the top

  // Two rows for three lines: following the end now gives a top line of 3 - 2 = 1.
  view->SetBounds(0, 0, 40 * kCellWidth + 4, 2 * kCellHeight + 4);
  view->Lines().Add("line 6\r\n");
  EXPECT_EQ(view->Lines()[0], "line 4\r\n");
  EXPECT_EQ(view->TopLine(), 1);  // the last line in the bottom row
}

TEST_F(TextViewTest, LineLimitDropsAWholeLoadAtOnce) {
  view->SetMaxLines(10);
  Show(40, 20);
  std::string text;
  for (int i = 0; i < 200000; ++i) text += "l" + std::to_string(i) + "\n";
  fake::PutFile("C:\\many.txt", text);
  view->LoadFromFile("C:\\many.txt");
  EXPECT_EQ(view->Lines().Count(), 10);
  // The lines run from l0 to l199999, so the last ten start at l199990. The limit drops lines from
  // the front.
  EXPECT_EQ(view->Lines()[0], "l199990\n");
}

TEST_F(TextViewTest, ViewerStaysOnChangesButAResizeScrollsToTheEnd) {
  Show(40, 20);
  AddLines(50);
  view->SetTopLine(10);
  AddLines(5);
  EXPECT_EQ(view->TopLine(), 10);
  // Switching the mode does not scroll by itself. It is switched back before the resize, so the
  // move below is the viewer's own.
  view->SetMode(vmConsole);  // not until the list changes
  EXPECT_EQ(view->TopLine(), 10);
  view->SetMode(vmViewer);
  view->SetBounds(0, 0, 40 * kCellWidth + 4, 25 * kCellHeight + 4);
  EXPECT_EQ(view->VisibleLines(), 25);
  EXPECT_EQ(view->TopLine(), 30);
  view->SetBounds(0, 0, 40 * kCellWidth + 4, 25 * kCellHeight + 10);  // same rows: no move
  view->SetTopLine(3);
  // Eight spare pixels are half a row, so the view still counts 25 rows and keeps the top line
  // just set.
  view->SetBounds(0, 0, 40 * kCellWidth + 4, 25 * kCellHeight + 12);
  EXPECT_EQ(view->TopLine(), 3);
  view->SetBounds(0, 0, 40 * kCellWidth + 4, 60 * kCellHeight + 4);  // all fit: first line at the top
  EXPECT_EQ(view->TopLine(), 0);
}

TEST_F(TextViewTest, FontChangeMeasuresAgainWithoutRepainting) {
  Show(40, 20);
  fake::ClearCalls();
  view->Font().SetSize(24);  // 32 pixels: cells of 16 x 32
  EXPECT_EQ(view->CharHeight(), 32);
  EXPECT_EQ(view->CharWidth(), 16);
  // The client area stays 320 x 320: 320 / 32 gives 10 rows and 320 / 16 gives 20 columns. The
  // marker font follows at two points less.
  EXPECT_EQ(view->VisibleLines(), 10);
  EXPECT_EQ(view->VisibleCols(), 20);
  EXPECT_EQ(view->MarkFont().Size(), 22);
  // A font change recomputes the measures alone; it asks for neither a repaint nor new scroll
  // ranges.
  EXPECT_THAT(fake::CallsTo("InvalidateRect"), IsEmpty());
  EXPECT_THAT(fake::CallsTo("SetScrollRange"), IsEmpty());
}

TEST_F(TextViewTest, PaintsRowsWithLineBreakAndEndOfFileMarkers) {
  Show(40, 20);
  // Seven rows of 16 pixels. The byte 0x1F is drawn as "[EOF]", and the empty string holds the row
  // at y 80, so "def" still lands at 96.
  for (const char* line : {"abc\r\n", "abc", "abc\x1F", "\x1F", "abc\r\n\x1F", ""}) view->Lines().Add(line);
  view->Lines().Add("def\n");
  Paint();
  const std::string text = " MS Sans Serif -16 0";
  const std::string mark = " Symbol -13 16776960";  // two points smaller, aqua
  // A marker starts where the text ends, 3 cells x 8 = 24, and one pixel below the row's top.
  // "[EOF]" is drawn in the text font unless a line break marker precedes it in the row, as at y
  // 64.
  EXPECT_THAT(Runs(), ElementsAre("0,0 abc" + text, "24,1 \xAF" + mark,      //
                                  "0,16 abc" + text,                         //
                                  "0,32 abc" + text, "24,33 [EOF]" + text,   //
                                  "0,49 [EOF]" + text,                       //
                                  "0,64 abc" + text, "24,65 \xAF" + mark, "24,65 [EOF]" + mark,
                                  "0,96 def" + text, "24,97 \xAF" + mark));  // the empty row paints nothing
  // The window gets a single copy of the whole client area, so no half-drawn state shows.
  EXPECT_THAT(fake::CallsTo("BitBlt"), ElementsAre("BitBlt(window, 0, 0, 320, 320, bitmap, 0, 0)"));
  EXPECT_THAT(fake::CallsTo("FillRect"), ElementsAre("FillRect(bitmap, 0, 0, 320, 320, 16777215)"));
  for (const auto& run : fake::TextRuns()) EXPECT_NE(run.bitmap, nullptr);  // built off-screen
}

TEST_F(TextViewTest, PaintingFollowsTheVisibleRowsOnly) {
  Show(10, 3);
  view->Lines().BeginUpdate();
  AddLines(1000000, std::string(30, 'r') + "\r\n");
  view->Lines().EndUpdate();
  // Clamped to 1,000,000 - 3 = 999,997, so the last three lines fill the view.
  view->SetTopLine(999999);
  view->SetLeftCol(1);
  Paint();
  ASSERT_EQ(fake::TextRuns().size(), 6u);  // three rows of text and marker
  // One column scrolled off puts the text's start 8 pixels left of the edge. Run 4 below is the
  // third row's text, since a row gives two runs.
  EXPECT_EQ(fake::TextRuns()[0].x, -kCellWidth);
  EXPECT_EQ(fake::TextRuns()[4].y, 2 * kCellHeight);
  EXPECT_EQ(view->TopLine(), 999997);
}

// Far into a long line in a huge font, a row starts further left than an int reaches: it is drawn
// at the leftmost position an int holds, never wrapped round to the right.
TEST_F(TextViewTest, OffsetBeyondTheIntRangeStaysLeftOfTheView) {
  view->Font().SetSize(22500);       // cells of 15,000 x 30,000 pixels
  // Less the edge this leaves 100 x 30,000 pixels: narrower than one 15,000-pixel cell, exactly
  // one row high.
  view->SetBounds(0, 0, 104, 30004);  // one row, no whole column
  view->HandleNeeded();
  view->Lines().Add("ab\r\n");
  view->Lines().Add(std::string(160000, 'x'));  // below the view: only its length counts
  view->SetLeftCol(150000);                     // 2,250,000,000 pixels
  ASSERT_EQ(view->LeftCol(), 150000);
  Paint();
  ASSERT_EQ(fake::TextRuns().size(), 2u);
  EXPECT_EQ(fake::TextRuns()[0].text, "ab");
  // The true offset of -2,250,000,000 is below the smallest 32-bit int, -2,147,483,648, so it is
  // held there.
  EXPECT_EQ(fake::TextRuns()[0].x, INT_MIN);
  EXPECT_EQ(fake::TextRuns()[1].x, INT_MIN + 30000) << "the marker after the two cells";
}

TEST_F(TextViewTest, LoadFoldsToTheWidthButTheRangeKeepsTheLongestLine) {
  Show(40, 20);
  fake::PutFile("C:\\long.txt", std::string(498, 'a') + "\r\nshort\r\n");
  view->LoadFromFile("C:\\long.txt");
  // 498 + 2 = 500 bytes fold at 40 into 13 lines, twelve full ones and a rest of 20, and "short"
  // is the fourteenth.
  EXPECT_EQ(view->Lines().Count(), 14);
  for (int i = 0; i < view->Lines().Count(); ++i) EXPECT_LE(view->Lines()[i].size(), 40u);
  // The range comes from the unfolded line: 500 - 40 + 1 = 461. Loading a shorter file later does
  // not lower it.
  EXPECT_EQ(Bar(plat::SB_HORZ).max, 461);
  fake::PutFile("C:\\short.txt", "one\r\ntwo\r\n");
  view->LoadFromFile("C:\\short.txt");
  EXPECT_EQ(view->Lines().Count(), 2);
  EXPECT_EQ(Bar(plat::SB_HORZ).max, 461);
  EXPECT_THROW(view->LoadFromFile("C:\\missing.txt"), EFOpenError);
  EXPECT_EQ(view->Lines().Count(), 2);
}

TEST_F(TextViewTest, WindowStylesFollowTheScrollBarChoice) {
  Show(40, 20);
  const auto* w = fake::Window(Hwnd());
  EXPECT_EQ(w->style & (plat::WS_TABSTOP | plat::WS_VSCROLL | plat::WS_HSCROLL), plat::WS_TABSTOP);
  EXPECT_TRUE(w->exStyle & plat::WS_EX_CLIENTEDGE);
  plat::HWND before = Hwnd();
  // These styles are fixed when the window is made, so the view replaces it. The old handle and w
  // then no longer describe the view, and the window must be looked up again.
  view->SetScrollBar(ssBoth);
  EXPECT_NE(Hwnd(), before);  // made again
  EXPECT_EQ(fake::Window(Hwnd())->style & (plat::WS_VSCROLL | plat::WS_HSCROLL), plat::WS_VSCROLL | plat::WS_HSCROLL);
  view->SetScrollBar(ssHorizontal);
  EXPECT_EQ(fake::Window(Hwnd())->style & (plat::WS_VSCROLL | plat::WS_HSCROLL), plat::WS_HSCROLL);
}

TEST_F(TextViewTest, ClickTakesTheFocus) {
  Show(40, 20);
  Send(plat::WM_LBUTTONDOWN, 0);
  EXPECT_EQ(fake::FocusWindow(), Hwnd());
}

}  // namespace
