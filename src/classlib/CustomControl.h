#pragma once
// A windowed control that draws itself: its Paint runs on WM_PAINT with Canvas bound to the
// window. An opaque control covers its whole client area, so its repaint requests do not ask for
// the background to be erased first, and it erases nothing itself.
#include "classlib/Controls.h"
#include "classlib/Graphics.h"

class TCustomControl : public TWinControl {
 public:
  explicit TCustomControl(TComponent* AOwner);
  ~TCustomControl() override;

  TCanvas& Canvas() { return FCanvas; }
  // The control's font. Its OnChange belongs to the control; a subclass may take it over.
  TFont& Font() { return FFont; }
  bool Opaque() const { return FOpaque; }
  void SetOpaque(bool value) { FOpaque = value; }
  // Asks for a repaint of the whole client area; nothing to do while there is no window.
  void Invalidate();

 protected:
  virtual void Paint() {}

 private:
  void WMPaint(TMessage& Message);
  void WMEraseBkgnd(TMessage& Message);
  TCanvas FCanvas;
  TFont FFont;
  bool FOpaque = false;
};
