// The face-name font holder: what LOGFONT it makes and that it never holds more than one font.
#include "app/ui/TKIVFont.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/GdiObject.h"

namespace {

LOGFONTA Described(HFONT font) {
    LOGFONTA logFont;
    // Filled with 0x55 first, so a field GetObjectA leaves unwritten cannot pass as the zero the
    // tests expect.
    std::memset(&logFont, 0x55, sizeof logFont);
    EXPECT_EQ(GetObjectA(font, sizeof logFont, &logFont), int(sizeof logFont));
    return logFont;
}

TEST(Font, AFaceAtAPixelHeight) {
    TKIVFont font;
    ASSERT_TRUE(font.Create("Arial", 16));
    LOGFONTA logFont = Described(font.Handle());
    // A negative lfHeight asks for the character height, without the internal leading a positive
    // one would include.
    EXPECT_EQ(logFont.lfHeight, -16);
    EXPECT_EQ(logFont.lfWidth, 0);
    EXPECT_EQ(logFont.lfWeight, 0);
    EXPECT_EQ(logFont.lfItalic, 0);
    EXPECT_STREQ(logFont.lfFaceName, "Arial");
}

TEST(Font, ALongFaceIsCutTo31Bytes) {
    TKIVFont font;
    ASSERT_TRUE(font.Create(std::string(40, 'F').c_str(), 12));
    LOGFONTA logFont = Described(font.Handle());
    // LF_FACESIZE is 32 with the terminator, so 31 of the 40 letters stay; strnlen keeps the read
    // inside the array.
    EXPECT_EQ(std::string(logFont.lfFaceName, strnlen(logFont.lfFaceName, LF_FACESIZE)),
              std::string(31, 'F'));
}

TEST(Font, CreateReplacesAndDeleteFreesTheHeldFont) {
    size_t before = LiveGdiHandleCount();
    {
        TKIVFont font;
        font.Create("Arial", 12);
        font.Create("Arial", 16);
        // The second Create must free the 12-pixel font itself, or the count would be before + 2.
        EXPECT_EQ(LiveGdiHandleCount(), before + 1);
        font.Delete();
        EXPECT_EQ(font.Handle(), nullptr);
        EXPECT_EQ(LiveGdiHandleCount(), before);
        font.Delete();
        // Gives the destructor a font to free.
        font.Create("Arial", 12);
    }
    EXPECT_EQ(LiveGdiHandleCount(), before) << "the destructor deletes it";
}

} // namespace
