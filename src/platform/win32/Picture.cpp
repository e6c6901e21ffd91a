#include "platform/Picture.h"

// After our declarations: <windows.h> defines TRUE, MAX_PATH, ERROR_... as macros.
#include "platform/win32/Forward.h"

static_assert(sizeof(plat::RGBQUAD) == sizeof(::RGBQUAD));
static_assert(sizeof(plat::BITMAPINFOHEADER) == sizeof(::BITMAPINFOHEADER));
static_assert(sizeof(plat::BITMAPINFO) == sizeof(::BITMAPINFO));

namespace plat {

PLAT_PICTURE_CALLS(PLAT_FORWARD)

}  // namespace plat
