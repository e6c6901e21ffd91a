// The seam's helpers for the drawing tests: recording every function at once, and the copies of
// pictures with where they came from and went to.
#include <gmock/gmock.h>

#include "platform/Blits.h"
#include "platform/Platform.h"
#include "platform/RecordAll.h"
#include "unit/SeamFixture.h"

namespace {

using ::testing::ElementsAre;

using Seam = SeamTest;

// Neither function is named for recording, yet both calls are listed in order, with a null pointer
// written as "null". Reset ends the recording, so the later call leaves no trace.
TEST_F(Seam, RecordAllRecordsFunctionsNoTestNamed) {
  seam::RecordAll();
  plat::SetLastError(7);
  EXPECT_EQ(plat::GetFileAttributesA(nullptr), plat::INVALID_FILE_ATTRIBUTES);
  EXPECT_THAT(seam::Calls(), ElementsAre("SetLastError(7)", "GetFileAttributesA(null)"));
  seam::Reset();
  plat::SetLastError(7);
  EXPECT_TRUE(seam::Calls().empty());
}

TEST_F(Seam, BlitsTellAWindowsDCFromABitmaps) {
  // Kept in a variable so that the watch covers the copies below.
  auto blits = seam::WatchBlits();
  // A real visible window gives a screen DC to copy to, and a bitmap selected into a memory DC
  // gives the off-screen side.
  const plat::HWND window = plat::CreateWindowExA(0, "STATIC", "", plat::WS_POPUP | plat::WS_VISIBLE, 0, 0, 20, 10,
                                                  nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  const plat::HDC screen = plat::GetDC(window);
  const plat::HDC memory = plat::CreateCompatibleDC(screen);
  const plat::HBITMAP bitmap = plat::CreateCompatibleBitmap(screen, 20, 10);
  const plat::HGDIOBJ old = plat::SelectObject(memory, bitmap);
  // The six numbers all differ, so a mix-up of position, size and source in the record would show.
  EXPECT_TRUE(plat::BitBlt(screen, 1, 2, 3, 4, memory, 5, 6, plat::SRCCOPY));
  EXPECT_TRUE(plat::BitBlt(memory, 0, 0, 1, 1, screen, 0, 0, plat::SRCCOPY));
  ASSERT_EQ(seam::Blits().size(), 2u);
  const seam::Blit& shown = seam::Blits()[0];
  EXPECT_EQ(shown.toWindow, window);
  EXPECT_TRUE(shown.fromOffScreen);
  EXPECT_EQ(shown.x, 1);
  EXPECT_EQ(shown.y, 2);
  EXPECT_EQ(shown.width, 3);
  EXPECT_EQ(shown.height, 4);
  EXPECT_EQ(shown.sourceX, 5);
  EXPECT_EQ(shown.sourceY, 6);
  EXPECT_EQ(shown.rop, plat::SRCCOPY);
  // The second copy goes the other way: its target is the bitmap, so there is no window, and its
  // source is on screen.
  EXPECT_EQ(seam::Blits()[1].toWindow, nullptr);
  EXPECT_FALSE(seam::Blits()[1].fromOffScreen);
  // The bitmap has to leave the DC before it is deleted, since GDI does not delete a bitmap that
  // is still selected. The window goes last, after its DC is released.
  plat::SelectObject(memory, old);
  plat::DeleteObject(bitmap);
  plat::DeleteDC(memory);
  plat::ReleaseDC(window, screen);
  plat::DestroyWindow(window);
}

}  // namespace
