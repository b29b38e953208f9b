// Image lists: strips cut into images, colour-keyed masks, drawing with and
// without a background colour, the dimmed look, overlays and change links.
#include "platform/gdi/ImgList.h"

#include <gtest/gtest.h>

namespace {
// A strip of n 4x4 images: image i has its top-left pixel in colour i+1 and
// the rest in clOlive (the usual key colour).
TBitmap* Strip(int n) {
    auto* b = new TBitmap;
    b->SetSize(4 * n, 4);
    b->Canvas()->Brush()->SetColor(clOlive);
    b->Canvas()->FillRect(Rect(0, 0, 4 * n, 4));
    for (int i = 0; i < n; ++i) b->Canvas()->SetPixels(4 * i, 0, static_cast<TColor>(i + 1));
    return b;
}
}  // namespace

TEST(ImageList, AddMaskedCutsAStripAndKeysOutTheColour) {
    TImageList list(nullptr);
    list.SetWidth(4);
    list.SetHeight(4);
    std::unique_ptr<TBitmap> strip(Strip(3));
    EXPECT_EQ(list.AddMasked(strip.get(), clOlive), 0);
    EXPECT_EQ(list.Count(), 3);
    TBitmap dst;
    dst.SetSize(8, 8);
    dst.Canvas()->Brush()->SetColor(clBlue);
    dst.Canvas()->FillRect(Rect(0, 0, 8, 8));
    list.Draw(dst.Canvas(), 2, 2, 1);
    EXPECT_EQ(dst.Canvas()->Pixels(2, 2), static_cast<TColor>(2));   // image 1's own pixel
    EXPECT_EQ(dst.Canvas()->Pixels(3, 3), clBlue);                   // keyed out
    list.SetBkColor(clYellow);
    list.Draw(dst.Canvas(), 2, 2, 1);
    EXPECT_EQ(dst.Canvas()->Pixels(3, 3), clYellow);                 // transparent parts in BkColor
    EXPECT_THROW(list.Delete(3), EInvalidOperation);
    list.Delete(0);
    EXPECT_EQ(list.Count(), 2);
}

TEST(ImageList, DisabledImagesAreEmbossedAndOverlaysDrawOnTop) {
    TImageList list(nullptr);
    list.SetWidth(4);
    list.SetHeight(4);
    TBitmap img;
    img.SetSize(4, 4);
    img.Canvas()->Brush()->SetColor(clWhite);
    img.Canvas()->FillRect(Rect(0, 0, 4, 4));
    img.Canvas()->SetPixels(1, 1, clBlack);
    list.AddMasked(&img, clWhite);
    TBitmap dst;
    dst.SetSize(6, 6);
    list.Draw(dst.Canvas(), 0, 0, 0, false);
    EXPECT_EQ(static_cast<std::int32_t>(dst.Canvas()->Pixels(1, 1)), ColorToRGB(clBtnShadow));
    EXPECT_EQ(static_cast<std::int32_t>(dst.Canvas()->Pixels(2, 2)), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(dst.Canvas()->Pixels(3, 3), clWhite);

    TBitmap ov;
    ov.SetSize(4, 4);
    ov.Canvas()->Brush()->SetColor(clWhite);
    ov.Canvas()->FillRect(Rect(0, 0, 4, 4));
    ov.Canvas()->SetPixels(3, 3, clRed);
    int o = list.AddMasked(&ov, clWhite);
    EXPECT_TRUE(list.Overlay(o, 0));
    EXPECT_FALSE(list.Overlay(o, 4));
    TBitmap d2;
    d2.SetSize(4, 4);
    list.DrawOverlay(d2.Canvas(), 0, 0, 0, 0);
    EXPECT_EQ(d2.Canvas()->Pixels(1, 1), clBlack);
    EXPECT_EQ(d2.Canvas()->Pixels(3, 3), clRed);
}

TEST(ImageList, ChangeLinksHearChangesUntilTheyGo) {
    struct Counter : TObject {
        int n = 0;
        void Hit(TObject*) { ++n; }
    } counter;
    TImageList list(nullptr);
    {
        TChangeLink link;
        link.OnChange = TNotifyEvent(&counter, &Counter::Hit);
        list.RegisterChanges(&link);
        std::unique_ptr<TBitmap> strip(Strip(2));
        list.SetWidth(4);
        list.SetHeight(4);
        list.AddMasked(strip.get(), clDefault);
        EXPECT_GE(counter.n, 1);
    }
    int before = counter.n;
    list.Clear();   // the link unregistered itself when it died
    EXPECT_EQ(counter.n, before);
}
