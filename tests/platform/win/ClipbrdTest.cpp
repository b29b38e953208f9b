// Tests of the clipboard: text crossing between code page 1251 and UTF-8,
// bitmaps as PNG images, metafiles as their file bytes, writes gathered
// between Open and Close, the Win32 calls, and the desktop clipboard path.
#include "platform/win/Clipbrd.h"
#include "platform/gdi/Graphics.h"
#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each test starts and ends on the in-process clipboard, so the one test that switches to the
// desktop clipboard cannot leave the next test there. The tests write through Clipboard() and
// check the result as MIME data, or plant MIME data as another program would and read it back
// through Clipboard(), which covers both directions of the conversion separately. The first test
// also relies on finding no text after SetUp.
class ClipbrdTest : public ::testing::Test {
protected:
    void SetUp() override { UseInProcessClipboard(true); }
    void TearDown() override { UseInProcessClipboard(true); }
};

// "Привет, world" in code page 1251 and in UTF-8.
const AnsiString kCyrillic1251("\xCF\xF0\xE8\xE2\xE5\xF2, world");
// Six letters take two bytes each here, so this is 19 bytes against 13 in code page 1251. In both
// literals the comma also ends the last hex escape, which would otherwise run on into any hex
// digit after it.
const std::string kCyrillicUtf8 = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, world";

TEST_F(ClipbrdTest, TextTravelsAsUtf8AndReadsBackInCodePage1251) {
    EXPECT_FALSE(Clipboard()->HasFormat(CF_TEXT));
    Clipboard()->SetAsText(kCyrillic1251);
    EXPECT_EQ(ClipboardMimeData(kClipboardTextMime), kCyrillicUtf8);
    EXPECT_TRUE(Clipboard()->HasFormat(CF_TEXT));
    EXPECT_FALSE(Clipboard()->HasFormat(CF_BITMAP));
    EXPECT_FALSE(Clipboard()->HasFormat(CF_ENHMETAFILE));

    // Text another program left there.
    SetClipboardMimeData({{kClipboardTextMime, kCyrillicUtf8 + "\r\nline 2"}});
    EXPECT_EQ(Clipboard()->AsText(), kCyrillic1251 + "\r\nline 2");
    char small[5];
    // Five bytes hold four characters and the closing zero, and the zero is not counted in the
    // result. The cut is made after conversion to code page 1251, so four whole letters fit, not
    // two letters of two bytes each.
    EXPECT_EQ(Clipboard()->GetTextBuf(small, sizeof small), 4);
    EXPECT_STREQ(small, "\xCF\xF0\xE8\xE2");
}

TEST_F(ClipbrdTest, ABitmapGoesAsAnImageAndComesBackWithItsPixels) {
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(3, 2);
    // Red and blue sit in opposite corners, so swapped colour channels or a flipped row order
    // would show after the round trip.
    bitmap.Canvas()->SetPixels(0, 0, clRed);
    bitmap.Canvas()->SetPixels(2, 1, clBlue);
    Clipboard()->Assign(&bitmap);
    EXPECT_TRUE(Clipboard()->HasFormat(CF_BITMAP));
    EXPECT_FALSE(Clipboard()->HasFormat(CF_TEXT));
    EXPECT_EQ(ClipboardMimeData(kClipboardImageMime).substr(0, 4), std::string("\x89PNG"));

    TBitmap back;
    Clipboard()->AssignTo(&back);
    ASSERT_EQ(back.Width(), 3);
    ASSERT_EQ(back.Height(), 2);
    EXPECT_EQ(back.Canvas()->Pixels(0, 0), clRed);
    EXPECT_EQ(back.Canvas()->Pixels(2, 1), clBlue);
    EXPECT_EQ(back.Canvas()->Pixels(1, 0), clWhite);

    // A picture takes whatever the clipboard holds.
    TPicture picture;
    Clipboard()->AssignTo(&picture);
    EXPECT_EQ(picture.Width(), 3);
}

TEST_F(ClipbrdTest, AMetafileGoesAsItsFileBytes) {
    TMetafile metafile;
    metafile.SetWidth(20);
    metafile.SetHeight(10);
    {
        // The inner scope matters: the canvas hands its recording to the metafile when it is
        // destroyed, so it has to be gone before Assign.
        TMetafileCanvas canvas(&metafile, nullptr);
        canvas.Brush()->SetColor(clLime);
        canvas.FillRect(TRect(0, 0, 20, 10));
    }
    Clipboard()->Assign(&metafile);
    EXPECT_TRUE(Clipboard()->HasFormat(CF_ENHMETAFILE));
    std::string bytes = ClipboardMimeData(kClipboardEmfMime);
    // Without this check two empty byte strings would compare equal below and the test would pass
    // on nothing.
    ASSERT_FALSE(metafile.Data().empty());
    EXPECT_EQ(bytes, std::string(metafile.Data().begin(), metafile.Data().end()));

    TMetafile back;
    Clipboard()->AssignTo(&back);
    EXPECT_EQ(back.Data(), metafile.Data());

    SetClipboardEnhMetafile({1, 2, 3});
    EXPECT_EQ(ClipboardMimeData(kClipboardEmfMime), std::string("\x01\x02\x03"));
    TBitmap none;
    // Only metafile bytes are on the clipboard now, and a bitmap cannot be made from them.
    EXPECT_THROW(Clipboard()->AssignTo(&none), EConvertError);
}

TEST_F(ClipbrdTest, WritesBetweenOpenAndCloseArePublishedTogether) {
    TBitmap bitmap;
    bitmap.SetSize(2, 2);
    Clipboard()->SetAsText("old");
    Clipboard()->Open();
    Clipboard()->SetAsText("text");
    Clipboard()->Open();   // nested: only the outer Close publishes
    Clipboard()->Assign(&bitmap);
    Clipboard()->Close();
    // The inner Close has only lowered the nesting, so readers still get what was published before
    // Open.
    EXPECT_EQ(Clipboard()->AsText(), "old");
    Clipboard()->Close();
    EXPECT_EQ(Clipboard()->AsText(), "text");
    EXPECT_TRUE(Clipboard()->HasFormat(CF_BITMAP));

    // Outside Open/Close each write replaces everything.
    Clipboard()->SetAsText("alone");
    EXPECT_FALSE(Clipboard()->HasFormat(CF_BITMAP));
    Clipboard()->Clear();
    EXPECT_FALSE(Clipboard()->HasFormat(CF_TEXT));
}

TEST_F(ClipbrdTest, Win32CallsOpenOnceAndEmptyOnlyWhileOpen) {
    Clipboard()->SetAsText("x");
    EXPECT_FALSE(EmptyClipboard());
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_FALSE(OpenClipboard(nullptr));
    // Emptying succeeds only in the open state, and the last check shows that the text "x" went
    // with it.
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_TRUE(CloseClipboard());
    EXPECT_FALSE(CloseClipboard());
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
}

TEST_F(ClipbrdTest, SetAsHandleCopiesABitmapHandleAndRefusesUnknownFormats) {
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(4, 3);
    bitmap.Canvas()->SetPixels(3, 2, clGreen);
    Clipboard()->SetAsHandle(CF_BITMAP, bitmap.Handle());
    TBitmap back;
    Clipboard()->AssignTo(&back);
    EXPECT_EQ(back.Width(), 4);
    EXPECT_EQ(back.Canvas()->Pixels(3, 2), clGreen);
    EXPECT_EQ(bitmap.Width(), 4);   // the handle stays the caller's
    EXPECT_THROW(Clipboard()->SetAsHandle(49999, nullptr), EConvertError);
}

TEST_F(ClipbrdTest, TheDesktopClipboardCarriesTextAndImages) {
    // From here to TearDown the same calls go through the desktop clipboard and replace its
    // content.
    UseInProcessClipboard(false);
    Clipboard()->SetAsText(kCyrillic1251);
    EXPECT_EQ(Clipboard()->AsText(), kCyrillic1251);
    EXPECT_EQ(ClipboardMimeData(kClipboardTextMime), kCyrillicUtf8);
    TBitmap bitmap;
    bitmap.SetSize(2, 1);
    bitmap.Canvas()->SetPixels(1, 0, clRed);
    Clipboard()->Assign(&bitmap);
    EXPECT_TRUE(Clipboard()->HasFormat(CF_BITMAP));
    TBitmap back;
    Clipboard()->AssignTo(&back);
    EXPECT_EQ(back.Canvas()->Pixels(1, 0), clRed);
}

}  // namespace
