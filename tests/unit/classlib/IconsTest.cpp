/*
 * Exercises TIcon and MakeIconImage16 from a text drawing to an icon the system accepts.
 * MakeIconImage16 turns a palette and sixteen text rows into image bytes, LoadFromImage stores
 * those bytes, and Handle() asks the system for an icon when it is first needed. The tests then
 * read the drawn pixels back through the seam and compare them with the expected corners. The
 * fixture records the icon calls and watches GDI, so the tests can also check when a handle is
 * made, who owns it and how many icons are still alive.
 */
#include <gmock/gmock.h>

#include <cstdint>

#include "classlib/Icons.h"
#include "platform/Platform.h"
#include "platform/GdiLedger.h"
#include "platform/Readback.h"
#include "shell/MainIcon.h"
#include "unit/SeamFixture.h"

namespace {

using ::testing::ElementsAre;
// Recording starts in SetUp, so a test can assert that the call list is still empty before a
// handle is requested.
class Icons : public SeamTest {
 protected:
  void SetUp() override {
    SeamTest::SetUp();
    FGdi = seam::WatchGdi();
    seam::Record<plat::CreateIconFromResourceEx, plat::CopyIcon, plat::DestroyIcon>();
  }
  // Held as a member so that the watch lasts beyond SetUp and through the test body.
  seam::Scope FGdi;
};

// TColor keeps red in the low byte, so 0x112233 means blue 11, green 22, red 33. Entries 1, 4 and
// 15 are nonzero and differ from each other, so a wrong palette index shows up as a wrong colour.
constexpr std::array<TColor, 16> kPalette = {0x000000, 0x0000FF, 0x00FF00, 0xFF0000, 0x112233, 0, 0, 0,
                                             0,        0,        0,        0,        0,        0, 0, 0x445566};

// Top-left pixel colour 1, top-right colour F, bottom-left transparent, bottom-right colour 4.
constexpr std::array<std::string_view, 16> kCorners = {
    "1..............F", "................", "................", "................",
    "................", "................", "................", "................",
    "................", "................", "................", "................",
    "................", "................", "................", "...............4",
};

// Reads a little-endian 32-bit value. Each char goes through uint8_t first, because a signed char
// such as 0xFF would otherwise spread its sign over the higher bits; the top byte is widened
// before the shift by 24 so that it does not land in the sign bit of an int. The index is
// unchecked, so assert the size of the string first.
std::uint32_t U32(const std::string& s, std::size_t at) {
  return static_cast<std::uint8_t>(s[at]) | static_cast<std::uint8_t>(s[at + 1]) << 8 |
         static_cast<std::uint8_t>(s[at + 2]) << 16 | static_cast<std::uint32_t>(static_cast<std::uint8_t>(s[at + 3])) << 24;
}
// What the system draws of kCorners: the corners' colours, the rest transparent.
seam::IconPicture CornersDrawn() {
  // Pixels run row by row from the top left, with -1 for transparent. Bottom right is therefore 15
  // * 16 + 15 = 255.
  seam::IconPicture picture{16, 16, std::vector<long>(256, -1)};
  picture.pixels[0] = static_cast<long>(kPalette[1]);
  picture.pixels[15] = static_cast<long>(kPalette[15]);
  picture.pixels[255] = static_cast<long>(kPalette[4]);
  return picture;
}
void ExpectCorners(plat::HICON icon) {
  const seam::IconPicture drawn = seam::PictureOf(icon), expected = CornersDrawn();
  EXPECT_EQ(drawn.width, expected.width);
  EXPECT_EQ(drawn.height, expected.height);
  EXPECT_EQ(drawn.pixels, expected.pixels);
}

// Unlike U32 this uses at(), so an offset past the end throws instead of reading outside the
// string.
std::uint8_t Byte(const std::string& s, std::size_t at) { return static_cast<std::uint8_t>(s.at(at)); }

TEST_F(Icons, PictureBecomesAnIconImageBottomRowFirst) {
  std::string image = MakeIconImage16(kPalette, kCorners);
  // 40 bytes of header, 16 palette entries of 4 bytes, 16 colour rows of 8 bytes (two pixels a
  // byte) and 16 mask rows of 4 bytes make 296.
  ASSERT_EQ(image.size(), 40u + 64 + 128 + 64);
  EXPECT_EQ(U32(image, 0), 40u);
  EXPECT_EQ(U32(image, 4), 16u);
  // An icon's header gives twice the picture's height, 2 * 16, because the mask rows follow the
  // colour rows.
  EXPECT_EQ(U32(image, 8), 32u);  // colour bits and mask
  EXPECT_EQ(U32(image, 12), 0x00040001u);  // one plane, 4 bits
  EXPECT_EQ(U32(image, 40 + 4 * 4), 0x00332211u);  // palette entry 4 as blue, green, red, 0
  EXPECT_EQ(U32(image, 40 + 4 * 1), 0x00FF0000u);  // 0x0000FF (red) stored as 00 00 FF 00
  // Both blocks run bottom row first, so picture row r starts at (15 - r) * 8 in the colour bits
  // and at (15 - r) * 4 in the mask.
  const std::size_t colour = 40 + 64, mask = colour + 128;
  // The top row is stored last: left pixel in the high nibble of its first byte.
  EXPECT_EQ(Byte(image, colour + 15 * 8), 0x10);
  // The rightmost pixel takes the low nibble: colour F beside a transparent neighbour stored as 0
  // gives 0x0F.
  EXPECT_EQ(Byte(image, colour + 15 * 8 + 7), 0x0F);
  EXPECT_EQ(Byte(image, colour + 7), 0x04);  // bottom right
  EXPECT_EQ(Byte(image, colour), 0x00);      // bottom left, transparent
  // Mask: 1 = transparent; the top row's opaque corners are clear, the rest of it set.
  EXPECT_EQ(Byte(image, mask + 15 * 4), 0x7F);
  EXPECT_EQ(Byte(image, mask + 15 * 4 + 1), 0xFE);
  // Sixteen mask bits fill two bytes, and bitmap rows are padded to a multiple of four, so bytes 2
  // and 3 carry no pixels.
  EXPECT_EQ(Byte(image, mask + 15 * 4 + 2), 0x00);  // padding
  // The bottom row is transparent except at its right end: eight set bits give FF, and the clear
  // last bit gives FE.
  EXPECT_EQ(Byte(image, mask), 0xFF);
  EXPECT_EQ(Byte(image, mask + 1), 0xFE);

  TIcon icon;
  icon.LoadFromImage(image);
  plat::HICON handle = icon.Handle();
  ASSERT_NE(handle, nullptr);  // the system's checks accept it
  ExpectCorners(handle);
}

TEST_F(Icons, PictureWithABadRowIsRefused) {
  // One row too short, one too long, and one of the right length holding a character that is
  // neither a dot nor a hex digit.
  for (std::string_view bad : {"...............", ".................", "......x........."}) {
    auto rows = kCorners;
    rows[3] = bad;
    EXPECT_THROW(MakeIconImage16(kPalette, rows), EInvalidGraphic) << bad;
  }
}

TEST_F(Icons, HandleIsMadeOnceOnDemandAndFollowsThePicture) {
  TIcon icon;
  int changes = 0;
  icon.OnChange = [&](TObject* sender) {
    EXPECT_EQ(sender, &icon);
    ++changes;
  };
  EXPECT_TRUE(icon.Empty());
  EXPECT_EQ(icon.Handle(), nullptr);
  // An empty icon answers null without calling the system at all.
  EXPECT_TRUE(seam::Calls().empty());

  icon.LoadFromImage(MakeIconImage16(kPalette, kCorners));
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(seam::Calls().empty()) << "no handle before it is asked for";
  plat::HICON first = icon.Handle();
  EXPECT_EQ(icon.Handle(), first);
  // The second Handle() returned the stored handle, so the system was asked once for two requests.
  EXPECT_EQ(seam::CallsTo("CreateIconFromResourceEx").size(), 1u);

  icon.Clear();
  EXPECT_EQ(changes, 2);
  EXPECT_TRUE(icon.Empty());
  EXPECT_EQ(icon.Handle(), nullptr);
  // Clear also destroyed the handle made above; dropping just the image bytes would leave one live
  // icon.
  EXPECT_EQ(seam::LiveIcons(), 0);
}

TEST_F(Icons, AssignCopiesThePictureAndNoneOrEmptyClears) {
  TIcon source, copy, empty;
  source.LoadFromImage(MakeIconImage16(kPalette, kCorners));
  int changes = 0;
  copy.OnChange = [&](TObject*) { ++changes; };

  copy.Assign(&source);
  EXPECT_EQ(copy.Image(), source.Image());
  ASSERT_NE(copy.Handle(), nullptr);
  EXPECT_NE(copy.Handle(), source.Handle()) << "each icon owns its handle";
  copy.Assign(&empty);
  EXPECT_TRUE(copy.Empty());
  copy.Assign(&source);
  copy.Assign(nullptr);
  EXPECT_TRUE(copy.Empty());
  // Four Assign calls, four notifications: source, empty, source again, then null.
  EXPECT_EQ(changes, 4);
  // The copy's handle went when the empty icon was assigned, and after the second copy of the
  // source no handle was requested from it.
  EXPECT_EQ(seam::LiveIcons(), 1);  // only the source's

  // A picture held only as a handle is copied through the system.
  TIcon fromHandle, second;
  // fromHandle gets a duplicate, since giving it the source's own handle would leave two icons
  // holding the same one.
  fromHandle.SetHandle(plat::CopyIcon(source.Handle()));
  second.Assign(&fromHandle);
  ASSERT_NE(second.Handle(), nullptr);
  EXPECT_NE(second.Handle(), fromHandle.Handle());
  ExpectCorners(second.Handle());
}

TEST_F(Icons, ReleasedHandleOutlivesTheIconAndDestructionFreesAHeldOne) {
  plat::HICON released = nullptr;
  {
    TIcon icon, held;
    icon.LoadFromImage(MakeIconImage16(kPalette, kCorners));
    held.Assign(&icon);
    // Requested for its side effect: held now has a handle that its destructor must free.
    held.Handle();
    int changes = 0;
    icon.OnChange = [&](TObject*) { ++changes; };
    // No handle exists yet, so ReleaseHandle has to make one before giving it away. The icon ends
    // up empty, which counts as a change.
    released = icon.ReleaseHandle();
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(icon.Empty());
    EXPECT_EQ(seam::LiveIcons(), 2);
  }
  // Leaving the scope freed the handle of held; the released one now belongs to the test, which
  // must destroy it.
  EXPECT_EQ(seam::LiveIcons(), 1);
  ExpectCorners(released);
  EXPECT_TRUE(plat::DestroyIcon(released));
}

TEST_F(Icons, RefusedImageRaisesAndLeavesNoHandle) {
  TIcon icon;
  // Loading does not check the bytes. The error comes from Handle(), where the icon is actually
  // made.
  icon.LoadFromImage(std::string(30, '\0'));  // shorter than a header
  EXPECT_THROW(icon.Handle(), EInvalidGraphic);
  icon.LoadFromImage(MakeIconImage16(kPalette, kCorners));
  seam::Fail<plat::CreateIconFromResourceEx>();
  EXPECT_THROW(icon.Handle(), EInvalidGraphic);
  // Zero pending shows that the planned failure was used up by the call above, so the exception
  // came from the system's refusal.
  EXPECT_EQ(seam::PendingFailures(), 0);
  EXPECT_NE(icon.Handle(), nullptr) << "a later request tries again";
  EXPECT_EQ(seam::LiveIcons(), 1);
}

TEST_F(Icons, ProgramIconIsAWellFormedPicture) {
  TIcon icon;
  LoadMainIcon(&icon);
  ASSERT_NE(icon.Handle(), nullptr);
  // The arguments are the 296 image bytes, 1 for an icon rather than a cursor, format version
  // 0x00030000 (196608), and zero sizes and flags, which keep the picture's own size.
  EXPECT_THAT(seam::CallsTo("CreateIconFromResourceEx"),
              ElementsAre("CreateIconFromResourceEx(ptr, 296, 1, 196608, 0, 0, 0)"));
  const std::string image = icon.Image();
  ASSERT_EQ(image.size(), 296u);
  EXPECT_EQ(U32(image, 4), 16u);
  EXPECT_EQ(U32(image, 8), 32u);
  EXPECT_EQ(U32(image, 12), 0x00040001u);  // one plane, 4 bits
  const seam::IconPicture drawn = seam::PictureOf(icon.Handle());
  EXPECT_EQ(drawn.width, 16);
  EXPECT_EQ(drawn.height, 16);
}

}  // namespace
