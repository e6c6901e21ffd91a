#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "classlib/Component.h"
#include "classlib/Graphics.h"
#include "classlib/SysUtils.h"
#include "platform/Types.h"

class EInvalidGraphic : public Exception {
  using Exception::Exception;
};

// A 16 x 16 picture of 16 colours as text, top row first: each row has 16 characters, '0'-'9' and
// 'A'-'F' pick a palette entry, '.' is transparent. The result is one image of an .ico file, the
// form TIcon keeps. Raises EInvalidGraphic on a row of another length or an unknown character.
std::string MakeIconImage16(const std::array<TColor, 16>& palette, const std::array<std::string_view, 16>& rows);

// An icon picture held as its image bytes or as a system icon handle. The handle is made from the
// image when first asked for and belongs to the icon until it changes or is released.
class TIcon : public TObject {
 public:
  TIcon() = default;
  ~TIcon() override;
  TIcon(const TIcon&) = delete;
  TIcon& operator=(const TIcon&) = delete;

  bool Empty() const { return FImage.empty() && !FHandle; }
  // 0 when empty; raises EInvalidGraphic when the system refuses the image.
  plat::HICON Handle();
  void SetHandle(plat::HICON icon);  // takes the handle over
  const std::string& Image() const { return FImage; }  // empty when only a handle is held
  void LoadFromImage(const std::string& image);
  void Assign(const TIcon* source);  // copies the source's picture; none empties this icon
  plat::HICON ReleaseHandle();       // hands the handle to the caller; this icon becomes empty
  void Clear();

  TNotifyEvent OnChange;  // after every change of the picture

 private:
  void FreeHandle();
  void Changed();
  std::string FImage;
  plat::HICON FHandle = nullptr;
};
