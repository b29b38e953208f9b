// MetafileRecorderTest: a metafile canvas records its drawing calls as
// records. A chart-sized drawing (every kind of call a chart makes) recorded,
// saved, loaded and played at 1x matches drawing it straight into a bitmap
// pixel for pixel, in both formats; played at 2x, shapes are drawn at twice
// the resolution with one-pixel lines; drawing without a record form is a
// bitmap record of its own bounds only.
#include "platform/gdi/MetafileRecorder.h"

#include "platform/gdi/Graphics.h"
#include "platform/gdi/MetafileWriter.h"
#include "support/MetafileBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace metafile_bytes;

namespace {

// Every kind of call a chart makes on its canvas.
void DrawChart(TCanvas* c, int w, int h) {
    HDC dc = c->Handle();
    c->Brush()->SetColor(clWhite);
    c->FillRect(Rect(0, 0, w, h));
    // Panel gradient: no record form of its own.
    TRIVERTEX v[2];
    v[0].x = 0; v[0].y = 0; v[0].Red = 0xF000; v[0].Green = 0xF000; v[0].Blue = 0xFF00;
    v[1].x = w; v[1].y = 30; v[1].Red = 0x8000; v[1].Green = 0x8000; v[1].Blue = 0xC000;
    GRADIENT_RECT gr{0, 1};
    GradientFill(dc, v, 2, &gr, 1, GRADIENT_FILL_RECT_V);
    // Title.
    c->Brush()->SetStyle(bsClear);
    c->Font()->SetName("Arial");
    c->Font()->SetSize(12);
    c->Font()->SetStyle(TFontStyles() << fsBold);
    c->TextOut(w / 2 - 40, 6, "Z(T) chart");
    // Plot area, dotted grid, axes.
    const TRect plot(50, 40, w - 20, h - 40);
    c->Pen()->SetColor(clGray);
    c->Pen()->SetStyle(psDot);
    for (int x = plot.Left; x <= plot.Right; x += 40) { c->MoveTo(x, plot.Top); c->LineTo(x, plot.Bottom); }
    for (int y = plot.Top; y <= plot.Bottom; y += 30) { c->MoveTo(plot.Left, y); c->LineTo(plot.Right, y); }
    c->Pen()->SetStyle(psSolid);
    c->Pen()->SetColor(clBlack);
    c->Pen()->SetWidth(2);
    c->MoveTo(plot.Left, plot.Top);
    c->LineTo(plot.Left, plot.Bottom);
    c->LineTo(plot.Right, plot.Bottom);
    c->Pen()->SetWidth(1);
    // Axis labels in several alignments and a rotated title.
    c->Font()->SetStyle(TFontStyles());
    c->Font()->SetSize(8);
    SetTextAlign(dc, TA_RIGHT | TA_TOP);
    for (int y = plot.Top, k = 0; y <= plot.Bottom; y += 30, ++k) c->TextOut(plot.Left - 4, y - 6, IntToStr(100 - 10 * k));
    SetTextAlign(dc, TA_CENTER | TA_TOP);
    for (int x = plot.Left, k = 0; x <= plot.Right; x += 40, ++k) c->TextOut(x, plot.Bottom + 4, IntToStr(k * 5));
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    c->Font()->SetOrientation(900);
    c->TextOut(8, h / 2 + 20, "Z, 1/K");
    c->Font()->SetOrientation(0);
    // Series clipped to the plot: a polyline, pointer dots, an area.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, plot.Left + 1, plot.Top, plot.Right, plot.Bottom);
    std::vector<TPoint> pts;
    for (int i = 0; i <= 120; ++i) {
        const double t = i / 120.0;
        pts.push_back(TPoint(plot.Left + int(t * plot.Width()), plot.Bottom - 10 - int((0.5 + 0.45 * std::sin(t * 9)) * (plot.Height() - 20))));
    }
    c->Pen()->SetColor(clRed);
    c->Polyline(pts);
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clYellow);
    for (size_t i = 0; i < pts.size(); i += 20) c->Ellipse(pts[i].x - 3, pts[i].y - 3, pts[i].x + 4, pts[i].y + 4);
    c->Brush()->SetStyle(bsBDiagonal);
    c->Brush()->SetColor(clBlue);
    std::vector<TPoint> area{TPoint(plot.Left + 200, plot.Bottom), TPoint(plot.Left + 230, plot.Top + 60), TPoint(plot.Left + 260, plot.Bottom)};
    c->Polygon(area);
    RestoreDC(dc, saved);
    // Legend: a round rect, a pie, an arc, a chord, a framed box, a bitmap.
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clCream);
    c->Pen()->SetColor(clNavy);
    c->RoundRect(w - 120, 50, w - 30, 110, 8, 8);
    c->Brush()->SetColor(clLime);
    c->Pie(w - 112, 56, w - 92, 76, w - 92, 66, w - 102, 56);
    c->Arc(w - 88, 56, w - 68, 76, w - 68, 66, w - 78, 76);
    c->Chord(w - 64, 56, w - 44, 76, w - 44, 66, w - 54, 56);
    c->Brush()->SetColor(clMaroon);
    c->FrameRect(Rect(w - 112, 82, w - 98, 96));
    TBitmap glyph;
    glyph.SetSize(8, 8);
    glyph.Canvas()->Brush()->SetColor(clFuchsia);
    glyph.Canvas()->FillRect(Rect(0, 0, 8, 8));
    glyph.Canvas()->SetPixels(3, 3, clBlack);
    c->Draw(w - 90, 84, &glyph);
    c->StretchDraw(Rect(w - 76, 84, w - 60, 100), &glyph);
    // A round badge through a region clip, with a notch left out.
    HRGN badge = CreateEllipticRgn(w - 40, 112, w - 20, 132);
    SelectClipRgn(dc, badge);
    ExcludeClipRect(dc, w - 31, 112, w - 29, 132);
    c->Brush()->SetColor(clTeal);
    c->FillRect(Rect(w - 40, 112, w - 20, 132));
    SelectClipRgn(dc, nullptr);
    DeleteObject(badge);
    // Opaque label with a background, and a shifted window origin for a footer.
    c->Brush()->SetColor(clSilver);
    c->TextOut(w - 116, 112, "legend");
    SetWindowOrgEx(dc, -10, -(h - 16), nullptr);
    c->Brush()->SetStyle(bsClear);
    c->TextOut(0, 0, "footer");
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetPixelV(dc, 1, 1, RGB(1, 2, 3));
}

std::vector<std::uint8_t> Saved(TMetafile& m) {
    TMemoryStream ms;
    m.SaveToStream(&ms);
    const auto* p = static_cast<const std::uint8_t*>(ms.Memory());
    return std::vector<std::uint8_t>(p, p + ms.Size());
}

int Differences(TBitmap& a, TBitmap& b) {
    int n = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) n += a.Canvas()->Pixels(x, y) != b.Canvas()->Pixels(x, y);
    return n;
}

std::vector<std::uint32_t> RecordTypes(const std::vector<std::uint8_t>& f) {
    std::vector<std::uint32_t> t;
    for (size_t at = 0; at + 8 <= f.size();) {
        t.push_back(MetaGet32(f, at));
        at += MetaGet32(f, at + 4);
    }
    return t;
}

}  // namespace

TEST(MetafileRecorder, AChartRecordedSavedAndLoadedReplaysAt1xPixelForPixelInBothFormats) {
    const int w = 400, h = 300;
    TMetafile mf;
    mf.SetWidth(w);
    mf.SetHeight(h);
    {
        TMetafileCanvas mc(&mf, nullptr);
        DrawChart(&mc, w, h);
    }
    TBitmap direct;
    direct.SetSize(w, h);
    DrawChart(direct.Canvas(), w, h);
    // Drawing records, and one bitmap record only for the gradient's band.
    const std::vector<std::uint32_t> types = RecordTypes(mf.Data());
    EXPECT_EQ(std::count(types.begin(), types.end(), EMR_STRETCHDIBITS), 1);
    for (std::uint32_t t : {EMR_POLYLINE, EMR_ELLIPSE, EMR_POLYGON, EMR_ROUNDRECT, EMR_PIE, EMR_ARC, EMR_CHORD, EMR_EXTTEXTOUTA,
                            EMR_EXTSELECTCLIPRGN, EMR_SAVEDC, EMR_INTERSECTCLIPRECT, EMR_EXCLUDECLIPRECT, EMR_RESTOREDC, EMR_BITBLT, EMR_STRETCHBLT, EMR_SETWINDOWORGEX, EMR_SETTEXTALIGN, EMR_SETPIXELV,
                            EMR_CREATEBRUSHINDIRECT, EMR_EXTCREATEFONTINDIRECTW})
        EXPECT_NE(std::count(types.begin(), types.end(), t), 0) << t;
    for (size_t at = 0; at + 8 <= mf.Data().size(); at += MetaGet32(mf.Data(), at + 4))
        if (MetaGet32(mf.Data(), at) == EMR_STRETCHDIBITS) {
            EXPECT_EQ(static_cast<int>(MetaGet32(mf.Data(), at + 72)), w);   // the band, clipped to the picture
            EXPECT_LE(static_cast<int>(MetaGet32(mf.Data(), at + 76)), 32);
        }
    for (bool enhanced : {true, false}) {
        SCOPED_TRACE(enhanced ? "EMF" : "WMF");
        mf.Enhanced = enhanced;
        TMetafile back;
        Load(back, Saved(mf));
        EXPECT_EQ(back.Width(), w);
        EXPECT_EQ(back.Height(), h);
        TBitmap replay;
        replay.SetSize(w, h);
        replay.Canvas()->Draw(0, 0, &back);
        EXPECT_EQ(Differences(replay, direct), 0);
    }
}

TEST(MetafileRecorder, At2xShapesAreDrawnAtTwiceTheResolutionWithOnePixelLines) {
    auto shapes = [](TCanvas* c, int k) {
        c->Pen()->SetColor(clBlack);
        c->Brush()->SetStyle(bsClear);
        c->MoveTo(0 * k, 15 * k);
        c->LineTo(23 * k, 0 * k);
        c->Rectangle(2 * k, 2 * k, 18 * k, 12 * k);
        c->Ellipse(10 * k, 6 * k, 22 * k, 16 * k);
        std::vector<TPoint> p{TPoint(1 * k, 1 * k), TPoint(8 * k, 14 * k), TPoint(20 * k, 3 * k)};
        c->Polyline(p);
    };
    TMetafile mf;
    mf.SetWidth(24);
    mf.SetHeight(16);
    {
        TMetafileCanvas mc(&mf, nullptr);
        shapes(&mc, 1);
    }
    TBitmap twice, direct;
    twice.SetSize(48, 32);
    twice.Canvas()->StretchDraw(Rect(0, 0, 48, 32), &mf);
    direct.SetSize(48, 32);
    shapes(direct.Canvas(), 2);
    EXPECT_EQ(Differences(twice, direct), 0);
    // The rectangle's top edge is one pixel thick, not two.
    EXPECT_EQ(twice.Canvas()->Pixels(20, 4), clBlack);
    EXPECT_EQ(twice.Canvas()->Pixels(20, 5), clWhite);
}

TEST(MetafileRecorder, ObjectsAreCreatedOnceSelectedByIndexAndStateIsWrittenOnlyWhenItChanges) {
    TMetafile mf;
    mf.SetWidth(20);
    mf.SetHeight(20);
    {
        TMetafileCanvas mc(&mf, nullptr);
        HDC dc = mc.Handle();
        HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
        HPEN blue = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
        HGDIOBJ old = SelectObject(dc, red);
        LineTo(dc, 5, 5);
        SelectObject(dc, blue);
        LineTo(dc, 10, 5);
        SelectObject(dc, red);
        LineTo(dc, 10, 10);
        LineTo(dc, 15, 10);
        SelectObject(dc, old);
        DeleteObject(red);
        DeleteObject(blue);
    }
    const std::vector<std::uint32_t> t = RecordTypes(mf.Data());
    EXPECT_EQ(std::count(t.begin(), t.end(), EMR_CREATEPEN), 2);     // red once, blue once
    // Taking the canvas' handle selects its brush and font first (two more
    // selections, and the font's deletion at the end).
    EXPECT_EQ(std::count(t.begin(), t.end(), EMR_SELECTOBJECT), 6);  // + red, blue, red, the stock pen at the end
    EXPECT_EQ(std::count(t.begin(), t.end(), EMR_DELETEOBJECT), 3);  // + both pens, before the end record
    EXPECT_EQ(std::count(t.begin(), t.end(), EMR_LINETO), 4);
    EXPECT_EQ(std::count(t.begin(), t.end(), EMR_MOVETOEX), 0);      // the position follows the lines
    TBitmap b;
    b.SetSize(20, 20);
    b.Canvas()->Draw(0, 0, &mf);
    EXPECT_EQ(b.Canvas()->Pixels(2, 2), clRed);
    EXPECT_EQ(b.Canvas()->Pixels(7, 5), clBlue);
    EXPECT_EQ(b.Canvas()->Pixels(12, 10), clRed);
}
