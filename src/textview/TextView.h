#pragma once
// TTextView: a read-only, scrolling view of a list of lines in one font, on a grid of cells
// measured from "X". It scrolls by whole lines and whole cells, marks the end of each line that
// ends in a line break with a small aqua arrow and a row ending in 0x1F with "[EOF]", and builds
// each picture off-screen. In console mode it follows the end of the list after every change;
// MaxLines drops the oldest lines beyond it. LoadFromFile folds long lines to the view's width.
#include <cstdint>
#include <memory>
#include <string>

#include "classlib/CustomControl.h"
#include "classlib/Graphics.h"
#include "textview/TvStringList.h"

enum TScrollStyle : std::uint8_t { ssNone, ssHorizontal, ssVertical, ssBoth };
enum TTextViewMode : std::uint8_t { vmViewer, vmConsole };


class TTextView : public TCustomControl {
 public:
  explicit TTextView(TComponent* AOwner);
  ~TTextView() override;

  TScrollStyle ScrollBar() const { return FScrollBar; }
  void SetScrollBar(TScrollStyle value);
  TTextViewMode Mode() const { return FMode; }
  void SetMode(TTextViewMode value);
  std::uint32_t MaxLines() const { return FMaxLines; }
  void SetMaxLines(std::uint32_t value) { FMaxLines = value; }
  TTvStringList& Lines() { return *FLines; }
  void SetLines(TTvStringList*) {}  // the list is never replaced; fill it through its own operations

  int TopLine() const { return FTopLine; }
  int LeftCol() const { return FLeftCol; }
  int VisibleLines() const { return FVisibleLines; }
  int VisibleCols() const { return FVisibleCols; }
  int CharWidth() const { return FCharWidth; }
  int CharHeight() const { return FCharHeight; }
  TFont& MarkFont() { return *FMarkFont; }

  void SetTopLine(int line);
  void SetLeftCol(int col);
  void CalcScrollRange();
  void LoadFromFile(const std::string& fileName);
  void SaveToFile(const std::string& fileName);
  // Folds the lines to the width of the client area in cells; a width below 1 folds nothing.
  void FoldingLines();
  void UnFoldingLines();
  void FontChange(TObject* Sender);

  void Click() override;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void Paint() override;
  virtual void KeyDown(plat::WORD& Key, TShiftState Shift);
  virtual void DoEnter() {}

 private:
  void FLinesChange(TObject* Sender);
  void MaxLengthChange(TObject* Sender, int MaxLength);
  void WMSize(TMessage& Message);
  void WMVScroll(TMessage& Message);
  void WMHScroll(TMessage& Message);
  void CMWantSpecialKey(TMessage& Message);
  void WMKeyDown(TMessage& Message);
  void WMLButtonDown(TMessage& Message);

  std::unique_ptr<TTvStringList> FLines;
  int FVisibleLines = 0;
  int FTopLine = 0;
  TScrollStyle FScrollBar = ssNone;
  std::unique_ptr<TBitmap> FBitmap;
  TTextViewMode FMode = vmViewer;
  int FCharHeight = 0;
  int FCharWidth = 0;
  std::uint32_t FMaxLines = 0;
  int FLeftCol = 0;
  int FVisibleCols = 0;
  std::unique_ptr<TFont> FMarkFont;
};
