#include <gmock/gmock.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "classlib/SysUtils.h"
#include "platform/Blits.h"
#include "platform/Drawing.h"
#include "platform/GdiLedger.h"
#include "platform/Platform.h"
#include "platform/Readback.h"
#include "platform/RecordAll.h"
#include "textview/TextView.h"
#include "unit/SeamFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Font size 12 is 16 pixels high; the cell is what GDI makes of "X" in it. The client edge takes
// 2 pixels a side.
constexpr char kFace[] = "MS Sans Serif";
constexpr int kHeight = -16;
constexpr int kCxVScroll = 2, kCyHScroll = 3;  // GetSystemMetrics: the scroll bars' widths

class TextViewTest : public SeamTest {
 protected:
  void SetUp() override {
    SeamTest::SetUp();
    FGdi = seam::WatchGdi();
    const plat::SIZE cell = seam::TextExtent(kFace, kHeight, "X");
    cellWidth = cell.cx;
    cellHeight = cell.cy;
    ASSERT_GT(cellWidth, 1);
    ASSERT_GT(cellHeight, cellWidth) << "a cell taller than wide, or the cases below prove less";
    view = std::make_unique<TTextView>(nullptr);
    view->Font().SetSize(12);
  }
  void TearDown() override {
    view.reset();
    EXPECT_EQ(seam::LiveGdiObjects(), 0);
    EXPECT_EQ(seam::OpenDCs(), 0);
    SeamTest::TearDown();
  }
  // A client area of that many cells, beside the scroll bars chosen.
  void Show(int cols, int rows, int extraPixels = 0) {
    const bool vertical = view->ScrollBar() == ssVertical || view->ScrollBar() == ssBoth;
    const bool horizontal = view->ScrollBar() == ssHorizontal || view->ScrollBar() == ssBoth;
    view->SetBounds(0, 0, cols * cellWidth + 4 + extraPixels + (vertical ? plat::real::GetSystemMetrics(kCxVScroll) : 0),
                    rows * cellHeight + 4 + extraPixels + (horizontal ? plat::real::GetSystemMetrics(kCyHScroll) : 0));
    view->HandleNeeded();
  }
  void ShowWithBars(int cols, int rows, int extraPixels = 0) {
    view->SetScrollBar(ssBoth);
    Show(cols, rows, extraPixels);
  }
  void AddLines(int n, const std::string& text = "line\r\n") {
    for (int i = 0; i < n; ++i) view->Lines().Add(text);
  }
  plat::HWND Hwnd() { return view->Handle(); }
  struct Bar {
    int min, max, pos;
  };
  Bar ScrollBar(int bar) {
    Bar b{};
    plat::real::GetScrollRange(Hwnd(), bar, &b.min, &b.max);
    b.pos = plat::real::GetScrollPos(Hwnd(), bar);
    return b;
  }
  void Send(plat::UINT msg, plat::WPARAM wParam) { plat::SendMessageA(Hwnd(), msg, wParam, 0); }
  // The whole client area is invalid, as when the view is uncovered.
  void Paint() {
    FDrawing = seam::WatchDrawing();
    FBlits = seam::WatchBlits();
    plat::real::InvalidateRect(Hwnd(), nullptr, plat::FALSE);
    plat::SendMessageA(Hwnd(), plat::WM_PAINT, 0, 0);
  }
  int Extent(const std::string& text, int height = kHeight) { return seam::TextExtent(kFace, height, text).cx; }
  static std::vector<std::string> Runs() {
    std::vector<std::string> out;
    for (const auto& r : seam::TextRuns())
      out.push_back(std::to_string(r.x) + "," + std::to_string(r.y) + " " + r.text + " " + r.face + " " +
                    std::to_string(r.fontHeight) + " " + std::to_string(r.color));
    return out;
  }
  std::string At(int x, int y) { return std::to_string(x) + "," + std::to_string(y) + " "; }

  int cellWidth = 0;
  int cellHeight = 0;
  std::unique_ptr<TTextView> view;
  seam::Scope FGdi, FDrawing, FBlits;
};

TEST_F(TextViewTest, FirstSizeMeasuresTheCellAndSetsBothRanges) {
  ShowWithBars(40, 20, cellWidth - 1);  // a strip narrower than a cell is not a row or a column
  EXPECT_EQ(view->CharWidth(), cellWidth);
  EXPECT_EQ(view->CharHeight(), cellHeight);
  EXPECT_EQ(view->VisibleLines(), 20);
  EXPECT_EQ(view->VisibleCols(), 40);
  EXPECT_EQ(ScrollBar(plat::SB_VERT).max, 20);  // empty list: the bar stays, held at 0
  EXPECT_EQ(ScrollBar(plat::SB_HORZ).max, 41);
  EXPECT_EQ(ScrollBar(plat::SB_VERT).min, 0);
  EXPECT_EQ(view->TopLine(), 0);
}

struct TopLineCase {
  int lines;
  int start;
  int requested;
  int expected;
};

TEST_F(TextViewTest, SetTopLineKeepsTheLastLineAtTheBottomAtMost) {
  const TopLineCase cases[] = {
      {5, 0, 3, 0}, {100, 0, 95, 80}, {100, 50, -5, 0}, {100, 0, 80, 80}, {100, 0, 79, 79},
  };
  ShowWithBars(40, 20);
  for (const auto& c : cases) {
    view->Lines().Clear();
    AddLines(c.lines);
    view->SetTopLine(c.start);
    view->SetTopLine(c.requested);
    EXPECT_EQ(view->TopLine(), c.expected) << c.lines << " lines, " << c.requested;
    EXPECT_EQ(ScrollBar(plat::SB_VERT).pos, c.expected);
  }
}

TEST_F(TextViewTest, SameTopLineDoesNothingButAClampedOneRepaints) {
  ShowWithBars(40, 20);
  AddLines(100);
  view->SetTopLine(80);
  seam::RecordAll();
  view->SetTopLine(80);
  EXPECT_THAT(seam::Calls(), IsEmpty());
  view->SetTopLine(95);
  EXPECT_THAT(seam::Calls(), ElementsAre("SetScrollPos(h1, 1, 80, 1)", "InvalidateRect(h1, null, 0)"));
  EXPECT_EQ(ScrollBar(plat::SB_VERT).pos, 80);
}

TEST_F(TextViewTest, HorizontalRangeAndLeftColumnFollowTheLongestLine) {
  ShowWithBars(40, 20);
  view->Lines().Add(std::string(48, 'a') + "\r\n");  // MaxLength 50
  EXPECT_EQ(ScrollBar(plat::SB_HORZ).max, 11);
  view->SetLeftCol(100);
  EXPECT_EQ(view->LeftCol(), 11);
  EXPECT_EQ(ScrollBar(plat::SB_HORZ).pos, 11);
  view->SetLeftCol(-3);
  EXPECT_EQ(view->LeftCol(), 0);

  TTextView narrow(nullptr);
  narrow.Font().SetSize(12);
  narrow.SetBounds(0, 0, 40 * cellWidth + 4, 100);
  narrow.Lines().Add("12345678\r\n");
  plat::SendMessageA(narrow.Handle(), plat::WM_KEYDOWN, plat::VK_RIGHT, 0);
  EXPECT_EQ(narrow.LeftCol(), 0);
}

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

const ScrollCase kKeyCases[] = {
    {"PageUp", plat::WM_KEYDOWN, plat::VK_PRIOR, 0, 20, 5},  {"PageDown", plat::WM_KEYDOWN, plat::VK_NEXT, 0, 60, 5},
    {"End", plat::WM_KEYDOWN, plat::VK_END, 0, 40, 5},       {"Home", plat::WM_KEYDOWN, plat::VK_HOME, 0, 40, 5},
    {"Left", plat::WM_KEYDOWN, plat::VK_LEFT, 0, 40, 4},     {"Up", plat::WM_KEYDOWN, plat::VK_UP, 0, 39, 5},
    {"Right", plat::WM_KEYDOWN, plat::VK_RIGHT, 0, 40, 6},   {"Down", plat::WM_KEYDOWN, plat::VK_DOWN, 0, 41, 5},
    {"Other", plat::WM_KEYDOWN, 'A', 0, 40, 5},
};

class TextView_Scrolling : public TextViewTest, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(TextView_Scrolling, MovesByItsCode) {
  const ScrollCase& c = GetParam();
  ShowWithBars(40, 20);
  AddLines(100, std::string(100, 'x') + "\r\n");
  view->SetTopLine(40);
  view->SetLeftCol(5);
  const plat::WPARAM wParam = c.msg == plat::WM_KEYDOWN ? static_cast<plat::WPARAM>(c.code)
                                                        : plat::MAKEWPARAM(static_cast<plat::WORD>(c.code),
                                                                           static_cast<plat::WORD>(c.pos));
  Send(c.msg, wParam);
  EXPECT_EQ(view->TopLine(), c.expectedTop);
  EXPECT_EQ(view->LeftCol(), c.expectedLeft);
  EXPECT_EQ(ScrollBar(plat::SB_VERT).pos, c.expectedTop);
  EXPECT_EQ(ScrollBar(plat::SB_HORZ).pos, c.expectedLeft);
}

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
  Send(plat::WM_VSCROLL, plat::MAKEWPARAM(plat::SB_THUMBTRACK, 40000));
  EXPECT_EQ(view->TopLine(), 0);
  Send(plat::WM_VSCROLL, plat::MAKEWPARAM(plat::SB_THUMBTRACK, 32767));
  EXPECT_EQ(view->TopLine(), 32767);
}

TEST_F(TextViewTest, ClaimsOnlyTheArrowKeys) {
  Show(40, 20);
  for (plat::WORD key : {plat::VK_LEFT, plat::VK_UP, plat::VK_RIGHT, plat::VK_DOWN})
    EXPECT_EQ(plat::SendMessageA(Hwnd(), CM_WANTSPECIALKEY, key, 0), 1) << key;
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

  view->SetBounds(0, 0, 40 * cellWidth + 4, 2 * cellHeight + 4);
  view->Lines().Add("line 6\r\n");
  EXPECT_EQ(view->Lines()[0], "line 4\r\n");
  EXPECT_EQ(view->TopLine(), 1);  // the last line in the bottom row
}

TEST_F(TextViewTest, LineLimitDropsAWholeLoadAtOnce) {
  view->SetMaxLines(10);
  Show(40, 20);
  std::string text;
  for (int i = 0; i < 200000; ++i) text += "l" + std::to_string(i) + "\n";
  seam::PutFile(Path("many.txt"), text);
  view->LoadFromFile(Path("many.txt"));
  EXPECT_EQ(view->Lines().Count(), 10);
  EXPECT_EQ(view->Lines()[0], "l199990\n");
}

TEST_F(TextViewTest, ViewerStaysOnChangesButAResizeScrollsToTheEnd) {
  Show(40, 20);
  AddLines(50);
  view->SetTopLine(10);
  AddLines(5);
  EXPECT_EQ(view->TopLine(), 10);
  view->SetMode(vmConsole);  // not until the list changes
  EXPECT_EQ(view->TopLine(), 10);
  view->SetMode(vmViewer);
  view->SetBounds(0, 0, 40 * cellWidth + 4, 25 * cellHeight + 4);
  EXPECT_EQ(view->VisibleLines(), 25);
  EXPECT_EQ(view->TopLine(), 30);
  view->SetBounds(0, 0, 40 * cellWidth + 4, 25 * cellHeight + 4 + cellHeight - 2);  // same rows: no move
  view->SetTopLine(3);
  view->SetBounds(0, 0, 40 * cellWidth + 4, 25 * cellHeight + 4 + cellHeight - 1);
  EXPECT_EQ(view->TopLine(), 3);
  view->SetBounds(0, 0, 40 * cellWidth + 4, 60 * cellHeight + 4);  // all fit: first line at the top
  EXPECT_EQ(view->TopLine(), 0);
}

TEST_F(TextViewTest, FontChangeMeasuresAgainWithoutRepainting) {
  const plat::SIZE big = seam::TextExtent(kFace, -32, "X");  // size 24
  ASSERT_NE(big.cx, cellWidth);
  Show(40, 20);
  seam::Record<plat::InvalidateRect, plat::SetScrollRange>();
  view->Font().SetSize(24);
  EXPECT_EQ(view->CharHeight(), big.cy);
  EXPECT_EQ(view->CharWidth(), big.cx);
  EXPECT_EQ(view->VisibleLines(), 20 * cellHeight / big.cy);
  EXPECT_EQ(view->VisibleCols(), 40 * cellWidth / big.cx);
  EXPECT_EQ(view->MarkFont().Size(), 22);
  EXPECT_THAT(seam::Calls(), IsEmpty());
}

TEST_F(TextViewTest, PaintsRowsWithLineBreakAndEndOfFileMarkersOffScreen) {
  Show(40, 20);
  for (const char* line : {"abc\r\n", "abc", "abc\x1F", "\x1F", "abc\r\n\x1F", ""}) view->Lines().Add(line);
  view->Lines().Add("def\n");
  Paint();
  const std::string text = std::string(" ") + kFace + " -16 0";
  const std::string mark = " Symbol -13 16776960";  // two points smaller, aqua
  const int abc = Extent("abc"), def = Extent("def"), h = cellHeight;
  EXPECT_THAT(Runs(), ElementsAre(At(0, 0) + "abc" + text, At(abc, 1) + "\xAF" + mark,      //
                                  At(0, h) + "abc" + text,                                 //
                                  At(0, 2 * h) + "abc" + text, At(abc, 2 * h + 1) + "[EOF]" + text,  //
                                  At(0, 3 * h + 1) + "[EOF]" + text,                       //
                                  At(0, 4 * h) + "abc" + text, At(abc, 4 * h + 1) + "\xAF" + mark,
                                  At(abc, 4 * h + 1) + "[EOF]" + mark,  //
                                  At(0, 6 * h) + "def" + text,
                                  At(def, 6 * h + 1) + "\xAF" + mark));  // the empty row paints nothing
  for (const auto& run : seam::TextRuns()) EXPECT_TRUE(run.offScreen) << run.text;
  const int w = 40 * cellWidth, client = 20 * cellHeight;
  ASSERT_EQ(seam::Fills().size(), 1u);
  EXPECT_TRUE(seam::Fills()[0].offScreen);
  EXPECT_EQ(seam::Fills()[0].rect.right, w);
  EXPECT_EQ(seam::Fills()[0].rect.bottom, client);
  EXPECT_EQ(seam::Fills()[0].color, plat::RGB(255, 255, 255));
  // One copy of the whole picture to the window, so that nothing shows half drawn.
  ASSERT_EQ(seam::Blits().size(), 1u);
  const seam::Blit& blit = seam::Blits()[0];
  EXPECT_EQ(blit.toWindow, Hwnd());
  EXPECT_TRUE(blit.fromOffScreen);
  EXPECT_EQ(blit.x, 0);
  EXPECT_EQ(blit.y, 0);
  EXPECT_EQ(blit.width, w);
  EXPECT_EQ(blit.height, client);
  EXPECT_EQ(blit.sourceX, 0);
  EXPECT_EQ(blit.sourceY, 0);
}

TEST_F(TextViewTest, PaintingFollowsTheVisibleRowsOnly) {
  Show(10, 3);
  view->Lines().BeginUpdate();
  AddLines(1000000, std::string(30, 'r') + "\r\n");
  view->Lines().EndUpdate();
  view->SetTopLine(999999);
  view->SetLeftCol(1);
  Paint();
  ASSERT_EQ(seam::TextRuns().size(), 6u);  // three rows of text and marker
  EXPECT_EQ(seam::TextRuns()[0].x, -cellWidth);
  EXPECT_EQ(seam::TextRuns()[4].y, 2 * cellHeight);
  EXPECT_EQ(view->TopLine(), 999997);
}

// Far into a long line in a huge font, a row starts further left than an int reaches: it is drawn
// at the leftmost position an int holds, never wrapped round to the right.
TEST_F(TextViewTest, OffsetBeyondTheIntRangeStaysLeftOfTheView) {
  view->Font().SetSize(1125);  // 1,500 pixels high: a line of a few million cells is enough
  const plat::SIZE cell = seam::TextExtent(kFace, -1500, "X");
  ASSERT_GT(cell.cx, 100);
  const int leftCol = INT_MAX / cell.cx + 10;  // past the int range by ten cells
  view->SetBounds(0, 0, 104, cell.cy + 4);  // one row, no whole column
  view->HandleNeeded();
  ASSERT_EQ(view->CharWidth(), cell.cx);
  view->Lines().Add("ab\r\n");
  view->Lines().Add(std::string(leftCol + 10, 'x'));  // below the view: only its length counts
  view->SetLeftCol(leftCol);
  ASSERT_EQ(view->LeftCol(), leftCol);
  Paint();
  ASSERT_EQ(seam::TextRuns().size(), 2u);
  EXPECT_EQ(seam::TextRuns()[0].text, "ab");
  EXPECT_EQ(seam::TextRuns()[0].x, INT_MIN);
  EXPECT_EQ(seam::TextRuns()[1].x, INT_MIN + Extent("ab", -1500)) << "the marker after the two characters";
}

TEST_F(TextViewTest, LoadFoldsToTheWidthButTheRangeKeepsTheLongestLine) {
  ShowWithBars(40, 20);
  seam::PutFile(Path("long.txt"), std::string(498, 'a') + "\r\nshort\r\n");
  view->LoadFromFile(Path("long.txt"));
  EXPECT_EQ(view->Lines().Count(), 14);
  for (int i = 0; i < view->Lines().Count(); ++i) EXPECT_LE(view->Lines()[i].size(), 40u);
  EXPECT_EQ(ScrollBar(plat::SB_HORZ).max, 461);
  seam::PutFile(Path("short.txt"), "one\r\ntwo\r\n");
  view->LoadFromFile(Path("short.txt"));
  EXPECT_EQ(view->Lines().Count(), 2);
  EXPECT_EQ(ScrollBar(plat::SB_HORZ).max, 461);
  EXPECT_THROW(view->LoadFromFile(Path("missing.txt")), EFOpenError);
  EXPECT_EQ(view->Lines().Count(), 2);
}

TEST_F(TextViewTest, WindowStylesFollowTheScrollBarChoice) {
  Show(40, 20);
  const seam::WindowState made = seam::Window(Hwnd());
  EXPECT_EQ(made.style & (plat::WS_TABSTOP | plat::WS_VSCROLL | plat::WS_HSCROLL), plat::WS_TABSTOP);
  EXPECT_TRUE(made.exStyle & plat::WS_EX_CLIENTEDGE);
  plat::HWND before = Hwnd();
  view->SetScrollBar(ssBoth);
  EXPECT_NE(Hwnd(), before);  // made again
  EXPECT_EQ(seam::Window(Hwnd()).style & (plat::WS_VSCROLL | plat::WS_HSCROLL), plat::WS_VSCROLL | plat::WS_HSCROLL);
  view->SetScrollBar(ssHorizontal);
  EXPECT_EQ(seam::Window(Hwnd()).style & (plat::WS_VSCROLL | plat::WS_HSCROLL), plat::WS_HSCROLL);
}

TEST_F(TextViewTest, ClickTakesTheFocus) {
  Show(40, 20);
  Send(plat::WM_LBUTTONDOWN, 0);
  EXPECT_EQ(seam::Focus(), Hwnd());
}

}  // namespace
