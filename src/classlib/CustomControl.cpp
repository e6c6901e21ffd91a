/*
 * Repaints a window through a canvas: a font change or a caller invalidates the client area,
 * Windows answers with WM_PAINT, and the handler lends the paint DC to the canvas for as long as
 * Paint runs.
 */
#include "classlib/CustomControl.h"

#include "platform/Platform.h"

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner) {
  BindMessage(plat::WM_PAINT, &TCustomControl::WMPaint);
  BindMessage(plat::WM_ERASEBKGND, &TCustomControl::WMEraseBkgnd);
  FFont.OnChange = [this](TObject*) { Invalidate(); };
}

TCustomControl::~TCustomControl() = default;

void TCustomControl::Invalidate() {
  if (HandleAllocated()) plat::InvalidateRect(Handle(), nullptr, FOpaque ? plat::FALSE : plat::TRUE);
}

void TCustomControl::WMPaint(TMessage& Message) {
  plat::PAINTSTRUCT ps{};
  plat::HDC dc = plat::BeginPaint(Handle(), &ps);
  if (!dc) return;
  // Canvas lets the DC go, and EndPaint runs, whatever Paint does.
  struct Bracket {
    TCustomControl* self;
    plat::PAINTSTRUCT* ps;
    ~Bracket() {
      // The canvas lets go first, because the DC is no longer valid after EndPaint.
      self->FCanvas.SetHandle(nullptr);
      plat::EndPaint(self->Handle(), ps);
    }
  } bracket{this, &ps};
  FCanvas.SetHandle(dc);
  Paint();
  Message.Result = 0;
}

void TCustomControl::WMEraseBkgnd(TMessage& Message) {
  if (FOpaque) {
    Message.Result = 1;
    return;
  }
  DefaultHandler(Message);
}
