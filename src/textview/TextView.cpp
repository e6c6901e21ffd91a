/*
 * Keeps a scrolled window of text in step with a line list and draws it on a grid of character
 * cells. FontChange measures the cell, and WMSize turns the client area into the visible rows and
 * columns on which scrolling, painting and folding depend. Keys and scroll messages end in
 * SetTopLine or SetLeftCol, which clamp the position, move the bar and ask for a repaint. A change
 * to the list arrives in FLinesChange, which trims and follows the end before it resets the scroll
 * ranges. Paint then reads the list and the two scroll positions.
 */
#include "textview/TextView.h"

#include <algorithm>
#include <climits>

#include "classlib/MbcsUtils.h"
#include "platform/Platform.h"
#include "textview/Folding.h"

namespace {

constexpr char kEndOfFile = 0x1F;
constexpr char kLineBreakMark[] = "\xAF";  // a downwards arrow in the face "Symbol"
constexpr char kEndOfFileMark[] = "[EOF]";
constexpr char kCellText[] = "X";

// A whole number of cells; nothing before the cell has been measured.
int Cells(int pixels, int cell) { return cell > 0 ? pixels / cell : 0; }

int ClampToInt(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

// Any bar other than SB_VERT is taken as the horizontal one.
bool HasBar(TScrollStyle style, int bar) {
  if (bar == plat::SB_VERT) return style == ssVertical || style == ssBoth;
  return style == ssHorizontal || style == ssBoth;
}

}  // namespace

// No font is measured here: the cell sizes and visible counts stay 0 until FontChange runs, on a
// change of font or from the first WM_SIZE.
TTextView::TTextView(TComponent* AOwner) : TCustomControl(AOwner) {
  SetOpaque(true);
  SetVisible(true);
  SetEnabled(true);
  FBitmap = std::make_unique<TBitmap>();
  FLines = std::make_unique<TTvStringList>();
  FLines->OnChange = MethodOf(this, &TTextView::FLinesChange);
  FLines->OnMaxLengthChange = MethodOf(this, &TTextView::MaxLengthChange);
  SetBounds(Left(), Top(), 100, 100);
  Font().OnChange = MethodOf(this, &TTextView::FontChange);
  FMarkFont = std::make_unique<TFont>();
  FMarkFont->SetCharset(plat::ANSI_CHARSET);
  FMarkFont->SetName("Symbol");
  FMarkFont->SetColor(clAqua);

  BindMessage(plat::WM_SIZE, &TTextView::WMSize);
  BindMessage(plat::WM_VSCROLL, &TTextView::WMVScroll);
  BindMessage(plat::WM_HSCROLL, &TTextView::WMHScroll);
  BindMessage(CM_WANTSPECIALKEY, &TTextView::CMWantSpecialKey);
  BindMessage(plat::WM_KEYDOWN, &TTextView::WMKeyDown);
  BindMessage(plat::WM_LBUTTONDOWN, &TTextView::WMLButtonDown);
}

TTextView::~TTextView() {
  // The list's handlers reach into the view: they must not run while it is taken apart.
  FLines->OnChange = nullptr;
  FLines->OnMaxLengthChange = nullptr;
}

void TTextView::FontChange(TObject*) {
  TCanvas& canvas = FBitmap->Canvas();
  // Measuring uses the bitmap's canvas, the one Paint draws the text on, so the grid matches the
  // drawn glyphs.
  canvas.Font().Assign(Font());
  FCharHeight = canvas.TextHeight(kCellText);
  FCharWidth = canvas.TextWidth(kCellText);
  FVisibleLines = Cells(ClientHeight(), FCharHeight);
  FVisibleCols = Cells(ClientWidth(), FCharWidth);
  FMarkFont->SetSize(Font().Size() - 2);
}

void TTextView::WMSize(TMessage&) {
  FBitmap->SetSize(ClientWidth(), ClientHeight());
  // A cell size of 0 means that nothing has been measured yet, and every count below would come
  // out as 0.
  if (FCharHeight == 0 || FCharWidth == 0) FontChange(this);
  int rows = Cells(ClientHeight(), FCharHeight);
  if (rows != FVisibleLines) {
    FVisibleLines = rows;
    SetTopLine(FLines->Count() - FVisibleLines);
  }
  int cols = Cells(ClientWidth(), FCharWidth);
  if (cols != FVisibleCols) FVisibleCols = cols;
  CalcScrollRange();
}

// Windows shows a hidden standard scroll bar once it is given a range: a bar the choice leaves out
// is never given one.
void TTextView::CalcScrollRange() {
  // The range ends at the last valid top line: 100 lines in 20 rows give 0 to 80. When all lines
  // fit, it ends at the row count instead, so 10 lines in 20 rows give 0 to 20.
  int m = FLines->Count() - FVisibleLines;
  if (m <= 0) m = FVisibleLines;
  if (HasBar(FScrollBar, plat::SB_VERT)) plat::SetScrollRange(Handle(), plat::SB_VERT, 0, m, plat::TRUE);
  // MaxLength never falls, so this range does not shrink when long lines are deleted. A longest
  // line of 200 bytes in 80 columns gives 0 to 121, the same limit SetLeftCol uses.
  long long h = static_cast<long long>(FLines->MaxLength()) - FVisibleCols;
  if (h <= 0) h = FVisibleCols;
  if (HasBar(FScrollBar, plat::SB_HORZ))
    plat::SetScrollRange(Handle(), plat::SB_HORZ, 0, ClampToInt(h + 1), plat::TRUE);
}

void TTextView::SetTopLine(int line) {
  if (line == FTopLine) return;
  const int last = FLines->Count() - FVisibleLines;
  if (line < 0) line = 0;
  if (line > last) line = last;
  if (FLines->Count() <= FVisibleLines) line = 0;
  if (HasBar(FScrollBar, plat::SB_VERT)) plat::SetScrollPos(Handle(), plat::SB_VERT, line, plat::TRUE);
  FTopLine = line;
  Invalidate();
}

void TTextView::SetLeftCol(int col) {
  if (col == FLeftCol) return;
  const long long last = static_cast<long long>(FLines->MaxLength()) + 1 - FVisibleCols;
  if (col < 0) col = 0;
  if (col > last) col = ClampToInt(last);
  // The second check is needed because last is negative when the view is wider than the longest
  // line.
  if (col < 0) col = 0;
  if (HasBar(FScrollBar, plat::SB_HORZ)) plat::SetScrollPos(Handle(), plat::SB_HORZ, col, plat::TRUE);
  FLeftCol = col;
  Invalidate();
}

void TTextView::Paint() {
  TCanvas& canvas = FBitmap->Canvas();
  const TRect client{0, 0, ClientWidth(), ClientHeight()};
  canvas.FillRect(client);
  int y = 0;
  // The sum is taken in 64 bits and capped, so a large top line cannot overflow int.
  const int end = static_cast<int>(std::min<long long>(static_cast<long long>(FTopLine) + FVisibleLines, INT_MAX));
  for (int i = std::max(FTopLine, 0); i < end && i < FLines->Count(); ++i) {
    // A very long line scrolled far to the right puts its start beyond the int range.
    int x = ClampToInt(-static_cast<long long>(FCharWidth) * FLeftCol);
    // A row with a line break leaves the mark font selected in the canvas, so the text font is put
    // back before the next row is measured and drawn.
    if (!canvas.Font().SameAs(Font())) canvas.Font().Assign(Font());
    const TSharedString& s = FLines->Get(i);
    std::size_t n = s.size();
    bool endOfFile = false;
    bool lineBreak = false;
    // The end byte is taken off before the line breaks because it stands after them: "ab", CR, LF,
    // 0x1F goes from 5 bytes to 4, then to 2, and sets both flags.
    if (n > 0 && s[n - 1] == kEndOfFile) {
      --n;
      endOfFile = true;
    }
    while (n > 0 && (s[n - 1] == '\n' || s[n - 1] == '\r')) {
      --n;
      lineBreak = true;
    }
    if (n > 0) {
      canvas.TextOut(x, y, s.data(), n);
      x += canvas.TextExtent(s.data(), n).cx;
    }
    if (lineBreak) {
      canvas.Font().Assign(*FMarkFont);
      canvas.TextOut(x, y + 1, kLineBreakMark);
    }
    if (endOfFile) canvas.TextOut(x, y + 1, kEndOfFileMark);
    y += FCharHeight;
  }
  // The finished picture reaches the window in one copy, so the cleared background is never seen.
  Canvas().CopyRect(client, canvas, client);
}

void TTextView::WMVScroll(TMessage& Message) {
  // The high word holds a position only for the two thumb codes; the other cases ignore it.
  const int pos = static_cast<std::int16_t>(plat::HIWORD(Message.WParam));
  switch (plat::LOWORD(Message.WParam)) {
    case plat::SB_LINEUP: SetTopLine(FTopLine - 1); break;
    case plat::SB_LINEDOWN: SetTopLine(FTopLine + 1); break;
    case plat::SB_PAGEUP: SetTopLine(FTopLine - FVisibleLines); break;
    case plat::SB_PAGEDOWN: SetTopLine(FTopLine + FVisibleLines); break;
    case plat::SB_THUMBPOSITION:
    case plat::SB_THUMBTRACK: SetTopLine(pos); break;
    default: break;
  }
}

void TTextView::WMHScroll(TMessage& Message) {
  const int pos = static_cast<std::int16_t>(plat::HIWORD(Message.WParam));
  // The vertical names serve here too, as Windows gives the left and right codes the same values.
  switch (plat::LOWORD(Message.WParam)) {
    case plat::SB_LINEUP: SetLeftCol(FLeftCol - 1); break;
    case plat::SB_LINEDOWN: SetLeftCol(FLeftCol + 1); break;
    case plat::SB_PAGEUP: SetLeftCol(FLeftCol - FVisibleCols); break;
    case plat::SB_PAGEDOWN: SetLeftCol(FLeftCol + FVisibleCols); break;
    case plat::SB_THUMBPOSITION:
    case plat::SB_THUMBTRACK: SetLeftCol(pos); break;
    default: break;
  }
}

void TTextView::KeyDown(plat::WORD& Key, TShiftState) {
  switch (Key) {
    case plat::VK_PRIOR: SetTopLine(FTopLine - FVisibleLines); break;
    case plat::VK_NEXT: SetTopLine(FTopLine + FVisibleLines); break;
    case plat::VK_LEFT: SetLeftCol(FLeftCol - 1); break;
    case plat::VK_UP: SetTopLine(FTopLine - 1); break;
    case plat::VK_RIGHT: SetLeftCol(FLeftCol + 1); break;
    case plat::VK_DOWN: SetTopLine(FTopLine + 1); break;
    default: break;  // End and Home too
  }
}

void TTextView::WMKeyDown(TMessage& Message) {
  plat::WORD key = static_cast<plat::WORD>(Message.WParam);
  KeyDown(key, 0);
  // Key is passed by reference, so an override of KeyDown can set it to 0 to keep the key from
  // default handling. The KeyDown here leaves it unchanged.
  if (key != 0) DefaultHandler(Message);
}

void TTextView::CMWantSpecialKey(TMessage& Message) {
  const auto key = Message.WParam;
  // The four arrow codes are consecutive, 0x25 to 0x28. Result 1 claims them for the view, so they
  // scroll instead of moving the focus.
  if (key >= plat::VK_LEFT && key <= plat::VK_DOWN) Message.Result = 1;
}

void TTextView::WMLButtonDown(TMessage& Message) {
  Click();
  DefaultHandler(Message);
}

void TTextView::Click() { SetFocus(); }

void TTextView::SetMode(TTextViewMode value) {
  // Nothing scrolls at once: console mode takes effect at the next change of the list.
  if (value != FMode) FMode = value;
}

void TTextView::SetScrollBar(TScrollStyle value) {
  if (value == FScrollBar) return;
  FScrollBar = value;
  // CreateParams turns the choice into window styles, so the window has to be made again for a bar
  // to come or go.
  RecreateWnd();
}

void TTextView::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  Params.Style |= plat::WS_TABSTOP;
  if (FScrollBar == ssVertical || FScrollBar == ssBoth) Params.Style |= plat::WS_VSCROLL;
  if (FScrollBar == ssHorizontal || FScrollBar == ssBoth) Params.Style |= plat::WS_HSCROLL;
  Params.ExStyle |= plat::WS_EX_CLIENTEDGE;
}

// Trims to MaxLines as one change; the nested notification of that change finds nothing left to trim.
void TTextView::FLinesChange(TObject*) {
  // A limit of 0 means no limit. The cast to int below cannot overflow, since the limit is smaller
  // than Count there.
  if (FMaxLines != 0 && static_cast<std::uint32_t>(FLines->Count()) > FMaxLines)
    FLines->DeleteFirst(FLines->Count() - static_cast<int>(FMaxLines));
  if (FMode == vmConsole) SetTopLine(FLines->Count() - FVisibleLines);
  CalcScrollRange();
  Invalidate();
}

// Inside an update bracket (a load, a fold) the list's change at the bracket's end sets the ranges;
// doing it for every line that reaches the maximum would cost a scroll-bar update per line.
void TTextView::MaxLengthChange(TObject*, int) {
  if (FLines->UpdateCount() == 0) CalcScrollRange();
}

void TTextView::LoadFromFile(const std::string& fileName) {
  FLines->LoadFromFile(fileName);
  // Lines are cut to the width at the time of the load; a later resize does not fold them again.
  FoldingLines();
  CalcScrollRange();
}

void TTextView::SaveToFile(const std::string& fileName) { FLines->SaveToFile(fileName); }

// The width in whole cells serves as a width in bytes: 803 pixels at 8 per cell cut at 100 bytes.
// Before the font is measured it is 0, which cuts nothing.
void TTextView::FoldingLines() { ::FoldingLines(*FLines, Cells(ClientWidth(), FCharWidth), TLeadBytes::OfSystem()); }

void TTextView::UnFoldingLines() { ::UnFoldingLines(*FLines); }
