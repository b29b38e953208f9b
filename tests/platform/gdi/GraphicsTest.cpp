// Colours, drawing tools and the canvas over device contexts; bitmaps with
// their pixel formats, scan lines, transparency and BMP files; pictures by
// file extension and recordings.
#include "platform/gdi/Graphics.h"

#include "platform/rtl/Files.h"
#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

TEST(Colors, SystemColoursResolveThroughTheClassicTable) {
    struct Case { TColor color; std::int32_t rgb; };
    const Case cases[] = {
        {clBtnFace, static_cast<std::int32_t>(GetSysColor(COLOR_BTNFACE))},
        {clWindow, 0xFFFFFF},
        {clWindowText, 0x000000},
        {clInfoBk, static_cast<std::int32_t>(GetSysColor(COLOR_INFOBK))},
        {clMenuBar, static_cast<std::int32_t>(GetSysColor(COLOR_MENUBAR))},
        {clRed, 0x0000FF},
        {clNone, 0x1FFFFFFF},
    };
    for (const auto& k : cases) EXPECT_EQ(ColorToRGB(k.color), k.rgb) << std::hex << k.color;
    EXPECT_EQ(static_cast<std::uint32_t>(clBtnFace), 0x8000000Fu);
}

TEST(Colors, NamesBothWaysAndNumbers) {
    EXPECT_EQ(ColorToString(clBtnFace), "clBtnFace");
    EXPECT_EQ(ColorToString(clRed), "clRed");
    EXPECT_EQ(ColorToString(static_cast<TColor>(0x00123456)), "$00123456");
    EXPECT_EQ(StringToColor("clbtnface"), clBtnFace);
    EXPECT_EQ(StringToColor("$00FF8000"), static_cast<TColor>(0x00FF8000));
    EXPECT_EQ(StringToColor("255"), clRed);
    EXPECT_THROW(StringToColor("clNoSuchColour"), EConvertError);
    std::int32_t c = 0;
    EXPECT_TRUE(IdentToColor("clNone", c));
    EXPECT_EQ(c, clNone);
}

TEST(Tools, PenModesMapToMixModesAndToolsNotifyChanges) {
    const int expect[16] = {1, 16, 11, 6, 13, 4, 14, 5, 12, 3, 15, 2, 9, 8, 7, 10};
    for (int m = 0; m < 16; ++m) EXPECT_EQ(PenModeToROP2(static_cast<TPenMode>(m)), expect[m]);

    struct Counter : TObject {
        int n = 0;
        void Hit(TObject*) { ++n; }
    } counter;
    TFont f;
    f.OnChange = TNotifyEvent(&counter, &Counter::Hit);
    f.SetSize(10);
    EXPECT_EQ(f.Height(), -13);
    EXPECT_EQ(f.Size(), 10);
    f.SetSize(10);   // unchanged: no notice
    f.SetStyle(TFontStyles{fsBold});
    EXPECT_EQ(counter.n, 2);
    LOGFONT lf;
    ASSERT_GT(GetObject(f.Handle(), sizeof lf, &lf), 0);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_STREQ(lf.lfFaceName, "MS Sans Serif");
}

TEST(Canvas, SelectsToolsLazilyAndDrawsWithThem) {
    TBitmap b;
    b.SetSize(20, 10);
    TCanvas* c = b.Canvas();
    c->Pen()->SetColor(clRed);
    c->MoveTo(0, 1);
    c->LineTo(10, 1);
    EXPECT_EQ(c->Pixels(5, 1), clRed);
    EXPECT_EQ(c->Pixels(10, 1), clWhite);
    c->Pen()->SetMode(pmNot);
    c->MoveTo(0, 1);
    c->LineTo(10, 1);
    EXPECT_EQ(c->Pixels(5, 1), static_cast<TColor>(0xFFFF00));
    c->Brush()->SetColor(clBtnFace);
    c->FillRect(Rect(0, 5, 20, 10));
    EXPECT_EQ(static_cast<std::int32_t>(c->Pixels(19, 9)), ColorToRGB(clBtnFace));
    // A clear brush draws text without filling its cell.
    c->Brush()->SetStyle(bsClear);
    TSize s = c->TextExtent("Wg");
    EXPECT_GT(s.cx, 0);
    EXPECT_EQ(c->TextHeight("x"), s.cy);
}

// A hatched brush draws only its lines: what lies under its gaps stays, even
// after an opaque background mode was set before the brush changed. Each
// canvas operation (FillRect, Rectangle, a pattern copy through the handle)
// draws the same hatch as the device context's own FillRect.
TEST(Canvas, HatchedBrushesLeaveTheirGapsUntouched) {
    struct Case {
        TBrushStyle style;
        int hatch;
    };
    const Case cases[] = {{bsHorizontal, HS_HORIZONTAL}, {bsVertical, HS_VERTICAL}, {bsFDiagonal, HS_FDIAGONAL},
                          {bsBDiagonal, HS_BDIAGONAL},   {bsCross, HS_CROSS},       {bsDiagCross, HS_DIAGCROSS}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.hatch);
        // The reference: the device context's FillRect on white, transparent.
        TBitmap want;
        want.SetSize(16, 16);
        want.Canvas()->Brush()->SetColor(clWhite);
        want.Canvas()->FillRect(Rect(0, 0, 16, 16));
        HDC dc = want.Canvas()->Handle();
        SetBkMode(dc, TRANSPARENT);
        HBRUSH hatch = CreateHatchBrush(k.hatch, 0x0000FF);
        RECT all{0, 0, 16, 16};
        ::FillRect(dc, &all, hatch);
        DeleteObject(hatch);
        for (int how = 0; how < 3; ++how) {
            SCOPED_TRACE(how);
            TBitmap b;
            b.SetSize(16, 16);
            TCanvas* c = b.Canvas();
            c->Brush()->SetColor(clWhite);
            c->FillRect(Rect(0, 0, 16, 16));
            SetBkMode(c->Handle(), OPAQUE);
            c->Brush()->SetStyle(k.style);
            c->Brush()->SetColor(clRed);
            c->Pen()->SetStyle(psClear);
            if (how == 0) c->FillRect(Rect(0, 0, 16, 16));
            else if (how == 1) c->Rectangle(0, 0, 17, 17);
            else PatBlt(c->Handle(), 0, 0, 16, 16, PATCOPY);
            int lines = 0;
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x) {
                    ASSERT_EQ(c->Pixels(x, y), want.Canvas()->Pixels(x, y)) << x << "," << y;
                    lines += c->Pixels(x, y) == clRed;
                }
            EXPECT_GT(lines, 0);
            EXPECT_LT(lines, 16 * 16 / 2);
        }
    }
}

TEST(Canvas, FocusRectAndTextRectClip) {
    TBitmap b;
    b.SetSize(40, 20);
    TCanvas* c = b.Canvas();
    c->DrawFocusRect(Rect(0, 0, 40, 20));
    c->DrawFocusRect(Rect(0, 0, 40, 20));
    for (int x = 0; x < 40; ++x) EXPECT_EQ(c->Pixels(x, 0), clWhite);
    c->Brush()->SetColor(clBlack);
    c->TextRect(Rect(5, 5, 10, 10), 0, 0, "WWWWWW");
    EXPECT_EQ(c->Pixels(5, 5), clBlack);     // opaque background inside the rect
    EXPECT_EQ(c->Pixels(4, 5), clWhite);     // nothing outside it
    EXPECT_EQ(c->Pixels(10, 9), clWhite);
}

TEST(Bitmap, PixelFormatsAndScanLines) {
    TBitmap b;
    b.SetPixelFormat(pf24bit);
    b.SetSize(3, 2);
    EXPECT_EQ(b.PixelFormat(), pf24bit);
    auto* row0 = static_cast<std::uint8_t*>(b.ScanLine(0));
    auto* row1 = static_cast<std::uint8_t*>(b.ScanLine(1));
    EXPECT_EQ((row1 - row0) % 4, 0);            // rows padded to 4 bytes
    EXPECT_GE(std::abs(row1 - row0), 9);
    row0[3] = 0x10; row0[4] = 0x20; row0[5] = 0x30;   // pixel 1 as B, G, R
    EXPECT_EQ(b.Canvas()->Pixels(1, 0), static_cast<TColor>(0x102030));
    EXPECT_EQ(b.Canvas()->Pixels(2, 1), clWhite);     // new bitmaps are white
    EXPECT_THROW(b.ScanLine(2), EInvalidGraphicOperation);
    // Enlarging keeps the pixels and whitens the new area.
    b.SetSize(5, 4);
    EXPECT_EQ(b.Canvas()->Pixels(1, 0), static_cast<TColor>(0x102030));
    EXPECT_EQ(b.Canvas()->Pixels(4, 3), clWhite);
    // pf32bit rows hold B, G, R, x.
    TBitmap d;
    d.SetPixelFormat(pf32bit);
    d.SetSize(2, 1);
    d.Canvas()->SetPixels(1, 0, static_cast<TColor>(0x0000FF));
    auto* p = static_cast<std::uint8_t*>(d.ScanLine(0));
    EXPECT_EQ(p[6], 0xFF);
    EXPECT_EQ(p[4], 0x00);
}

// Controls size their work bitmaps one side at a time; the first side, set
// while the other is still 0, must not be forgotten.
TEST(Bitmap, WidthAndHeightSetOneAtATimeGiveTheWholeSize) {
    for (bool widthFirst : {true, false}) {
        for (TPixelFormat pf : {pfDevice, pf1bit, pf24bit}) {
            SCOPED_TRACE(std::string(widthFirst ? "width first" : "height first") + ", format " + std::to_string(int(pf)));
            TBitmap b;
            b.SetPixelFormat(pf);
            if (widthFirst) b.SetWidth(7);
            else b.SetHeight(5);
            EXPECT_TRUE(b.Empty());
            EXPECT_EQ(widthFirst ? b.Width() : b.Height(), widthFirst ? 7 : 5);
            if (widthFirst) b.SetHeight(5);
            else b.SetWidth(7);
            EXPECT_EQ(b.Width(), 7);
            EXPECT_EQ(b.Height(), 5);
            EXPECT_FALSE(b.Empty());
            b.Canvas()->SetPixels(6, 4, clBlack);
            EXPECT_EQ(b.Canvas()->Pixels(6, 4), clBlack);
            // Back to no pixels and out again.
            b.SetHeight(0);
            EXPECT_TRUE(b.Empty());
            b.SetHeight(2);
            EXPECT_EQ(b.Width(), 7);
            EXPECT_EQ(b.Height(), 2);
        }
    }
    // A bitmap emptied by assignment forgets a half-given size.
    TBitmap half;
    half.SetWidth(9);
    half.Assign(nullptr);
    half.SetHeight(3);
    EXPECT_EQ(half.Width(), 0);
    EXPECT_TRUE(half.Empty());
}

TEST(Bitmap, AssignCopiesAndTransparentColourIsTheBottomLeftPixel) {
    TBitmap a;
    a.SetSize(4, 4);
    a.Canvas()->SetPixels(0, 3, clOlive);
    TBitmap b;
    b.Assign(&a);
    a.Canvas()->SetPixels(0, 3, clRed);
    EXPECT_EQ(b.Canvas()->Pixels(0, 3), clOlive);   // value semantics
    EXPECT_EQ(b.TransparentColor(), clOlive);
    b.SetTransparentColor(clLime);
    EXPECT_EQ(b.TransparentMode(), tmFixed);
    EXPECT_EQ(b.TransparentColor(), clLime);
    // Drawn transparent, the key colour leaves the destination alone.
    TBitmap dst;
    dst.SetSize(4, 4);
    dst.Canvas()->Brush()->SetColor(clBlue);
    dst.Canvas()->FillRect(Rect(0, 0, 4, 4));
    b.SetTransparentMode(tmAuto);
    b.SetTransparent(true);
    dst.Canvas()->Draw(0, 0, &b);
    EXPECT_EQ(dst.Canvas()->Pixels(0, 3), clBlue);
    EXPECT_EQ(dst.Canvas()->Pixels(1, 1), clWhite);
}

TEST(Bitmap, BmpFilesRoundTripInEveryFormat) {
    for (TPixelFormat pf : {pf1bit, pf24bit, pf32bit}) {
        TBitmap b;
        b.SetPixelFormat(pf);
        b.SetSize(5, 3);
        b.Canvas()->SetPixels(1, 2, clBlack);
        TMemoryStream ms;
        b.SaveToStream(&ms);
        const auto* bytes = static_cast<const std::uint8_t*>(ms.Memory());
        EXPECT_EQ(bytes[0], 'B');
        EXPECT_EQ(bytes[1], 'M');
        ms.SetPosition(0);
        TBitmap c;
        c.LoadFromStream(&ms);
        EXPECT_EQ(c.Width(), 5);
        EXPECT_EQ(c.Height(), 3);
        EXPECT_EQ(c.PixelFormat(), pf);
        EXPECT_EQ(c.Canvas()->Pixels(1, 2), clBlack) << pf;
        EXPECT_EQ(c.Canvas()->Pixels(0, 0), clWhite) << pf;
    }
    TMemoryStream junk;
    junk.WriteBuffer("not a picture", 13);
    junk.SetPosition(0);
    TBitmap bad;
    EXPECT_THROW(bad.LoadFromStream(&junk), EInvalidGraphic);
    // Nothing left to read: an empty stream, and streams positioned at or
    // past their end, are refused with the same error and touch no memory.
    struct Case {
        const char* name;
        int bytes;
        Int64 position;
    } nothing[] = {{"empty", 0, 0}, {"empty, past its end", 0, 10}, {"at its end", 13, 13}, {"past its end", 13, 40}};
    for (const Case& c : nothing) {
        TMemoryStream ms;
        if (c.bytes) ms.WriteBuffer("not a picture", c.bytes);
        ms.SetPosition(c.position);
        TBitmap none;
        EXPECT_THROW(none.LoadFromStream(&ms), EInvalidGraphic) << c.name;
        EXPECT_TRUE(none.Empty()) << c.name;
    }
}

TEST(Picture, FormatsByExtensionAndRecordings) {
    char tmpl[] = "/tmp/kwgfxXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const AnsiString dir = AnsiString(tmpl) + "/";
    TBitmap b;
    b.SetSize(6, 4);
    b.Canvas()->SetPixels(2, 2, clRed);
    b.SaveToFile(dir + "p.bmp");
    TPicture pic;
    pic.LoadFromFile(dir + "p.bmp");
    ASSERT_NE(dynamic_cast<TBitmap*>(pic.Graphic()), nullptr);
    EXPECT_EQ(pic.Width(), 6);
    EXPECT_EQ(pic.Bitmap()->Canvas()->Pixels(2, 2), clRed);
    EXPECT_THROW(pic.LoadFromFile(dir + "p.xyz"), EInvalidGraphic);
    EXPECT_EQ(TPicture::FindGraphicClass(".EMF"), TMetafile::StaticClass());

    // A recording is an enhanced-metafile file that replays its drawing.
    TMetafile mf;
    mf.SetWidth(10);
    mf.SetHeight(8);
    {
        TMetafileCanvas mc(&mf, nullptr);
        EXPECT_TRUE(TMetafileCanvas::IsMetafiling(mc.Handle()));
        mc.Brush()->SetColor(clLime);
        mc.FillRect(Rect(0, 0, 10, 8));
    }
    ASSERT_FALSE(mf.Empty());
    EXPECT_EQ(mf.Data()[40], ' ');   // the " EMF" signature
    EXPECT_EQ(mf.Data()[41], 'E');
    mf.SaveToFile(dir + "r.emf");
    TPicture rec;
    rec.LoadFromFile(dir + "r.emf");
    TBitmap out;
    out.SetSize(10, 8);
    out.Canvas()->Draw(0, 0, rec.Graphic());
    EXPECT_EQ(out.Canvas()->Pixels(5, 5), clLime);
    std::system(("rm -rf " + std::string(tmpl)).c_str());
}

TEST(Bitmap, HandlesCanBeReplacedAndReleasedWhileTheCanvasLives) {
    TBitmap b;
    b.SetSize(4, 4);
    TCanvas* c = b.Canvas();
    c->SetPixels(1, 1, clRed);
    HBITMAP h = b.ReleaseHandle();
    EXPECT_TRUE(b.Empty());
    b.SetHandle(h);                      // adopted back
    EXPECT_EQ(c->Pixels(1, 1), clRed);   // the same canvas draws on it
    b.SetHandle(CreateBitmap(2, 2, 1, 32, nullptr));
    EXPECT_EQ(b.Width(), 2);
    c->SetPixels(0, 0, clBlue);
    EXPECT_EQ(c->Pixels(0, 0), clBlue);
}

TEST(Tools, AssigningTheSameToolKeepsItsHandleAndAChangeOrAHandedInHandleMakesANewOne) {
    // Fonts, pens and brushes keep their handle while what it makes stays; every
    // change still notifies, and a changed font or brush gets a handle of
    // its own.
    TFont label, canvasFont;
    label.SetName("Arial");
    label.SetSize(12);
    struct Counter : TObject {
        int n = 0;
        void Hit(TObject*) { ++n; }
    } notices;
    canvasFont.OnChange = TNotifyEvent(&notices, &Counter::Hit);
    canvasFont.Assign(&label);
    const HFONT first = canvasFont.Handle();
    canvasFont.Assign(&label);
    EXPECT_EQ(canvasFont.Handle(), first);
    EXPECT_EQ(notices.n, 2);
    label.SetStyle(TFontStyles{fsBold});
    canvasFont.Assign(&label);
    LOGFONT lf{};
    ASSERT_NE(GetObject(canvasFont.Handle(), sizeof lf, &lf), 0);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    label.SetColor(clRed);   // the colour is not part of the handle
    const HFONT bold = canvasFont.Handle();
    canvasFont.Assign(&label);
    EXPECT_EQ(canvasFont.Handle(), bold);
    EXPECT_EQ(canvasFont.Color(), clRed);

    // A handle handed in is not kept for properties that merely match it:
    // the font made from them has no width of its own.
    LOGFONT narrow{};
    ASSERT_NE(GetObject(canvasFont.Handle(), sizeof narrow, &narrow), 0);
    narrow.lfWidth = 3;
    canvasFont.SetHandle(CreateFontIndirect(&narrow));
    label.Assign(&canvasFont);
    canvasFont.Assign(&label);
    ASSERT_NE(GetObject(canvasFont.Handle(), sizeof lf, &lf), 0);
    EXPECT_EQ(lf.lfWidth, 0);

    TPen seriesPen, canvasPen;
    seriesPen.SetColor(clRed);
    canvasPen.Assign(&seriesPen);
    const HPEN red = canvasPen.Handle();
    canvasPen.Assign(&seriesPen);
    EXPECT_EQ(canvasPen.Handle(), red);
    seriesPen.SetWidth(3);
    canvasPen.Assign(&seriesPen);
    LOGPEN lp{};
    ASSERT_NE(GetObject(canvasPen.Handle(), sizeof lp, &lp), 0);
    EXPECT_EQ(lp.lopnWidth.x, 3);
    LOGBRUSH geometricBrush{BS_SOLID, 0x0000FF, 0};
    canvasPen.SetHandle(ExtCreatePen(PS_GEOMETRIC | PS_ENDCAP_FLAT, 3, &geometricBrush, 0, nullptr));
    canvasPen.Assign(&seriesPen);   // the same colour and width, made as a plain pen again
    EXPECT_EQ(GetObjectType(canvasPen.Handle()), DWORD(OBJ_PEN));
    ASSERT_NE(GetObject(canvasPen.Handle(), sizeof lp, &lp), 0);
    EXPECT_EQ(lp.lopnStyle & PS_TYPE_MASK, DWORD(PS_COSMETIC));

    TBrush brush;
    brush.SetColor(clBlue);
    const HBRUSH solid = brush.Handle();
    brush.SetBitmap(nullptr);
    EXPECT_EQ(brush.Handle(), solid);
    TBitmap pattern;
    pattern.SetSize(8, 8);
    brush.SetBitmap(&pattern);
    LOGBRUSH lb{};
    ASSERT_NE(GetObject(brush.Handle(), sizeof lb, &lb), 0);
    EXPECT_NE(lb.lbStyle, UINT(BS_SOLID));
    brush.SetBitmap(nullptr);
    ASSERT_NE(GetObject(brush.Handle(), sizeof lb, &lb), 0);
    EXPECT_EQ(lb.lbStyle, UINT(BS_SOLID));
    EXPECT_EQ(lb.lbColor, COLORREF(0xFF0000));
}

TEST(Bitmap, ColourTableBecomesAPaletteThatCopiesTravelWith) {
    TBitmap b;
    b.SetPixelFormat(pf8bit);
    b.SetSize(4, 2);
    b.Canvas()->SetPixels(1, 1, clRed);
    EXPECT_EQ(b.Palette(), nullptr);  // made in full colour: no table
    TMemoryStream ms;
    b.SaveToStream(&ms);
    ms.SetPosition(0);
    TBitmap loaded;
    loaded.LoadFromStream(&ms);
    HPALETTE table = loaded.Palette();
    ASSERT_NE(table, nullptr);
    const UINT count = GetPaletteEntries(table, 0, 0, nullptr);
    ASSERT_GE(count, 2u);
    std::vector<PALETTEENTRY> entries(count);
    ASSERT_EQ(GetPaletteEntries(table, 0, count, entries.data()), count);
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [](const PALETTEENTRY& e) {
        return e.peRed == 0xFF && e.peGreen == 0 && e.peBlue == 0;
    }));

    // A copy owns a palette of its own with the same entries.
    TBitmap copy;
    copy.Assign(&loaded);
    ASSERT_NE(copy.Palette(), nullptr);
    EXPECT_NE(copy.Palette(), table);
    EXPECT_EQ(GetPaletteEntries(copy.Palette(), 0, 0, nullptr), count);

    // A full-colour file replaces the table; an adopted palette frees the one before.
    TMemoryStream full;
    b.SetPixelFormat(pf24bit);
    b.SaveToStream(&full);
    full.SetPosition(0);
    loaded.LoadFromStream(&full);
    EXPECT_EQ(loaded.Palette(), nullptr);
    EXPECT_EQ(GetObjectType(table), 0u);
    HPALETTE before = copy.Palette();
    std::vector<BYTE> block(sizeof(LOGPALETTE));
    auto* lp = reinterpret_cast<LOGPALETTE*>(block.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = 1;
    HPALETTE adopted = CreatePalette(lp);
    ASSERT_NE(adopted, nullptr);
    copy.SetPalette(adopted);
    EXPECT_EQ(copy.Palette(), adopted);
    EXPECT_EQ(GetObjectType(before), 0u);
    copy.Assign(nullptr);
    EXPECT_EQ(copy.Palette(), nullptr);
}
