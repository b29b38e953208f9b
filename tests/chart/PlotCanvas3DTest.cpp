// The device-context canvas drawing into bitmaps under the offscreen
// platform: buffer, clipping, gradients, projected lines, text placement.
#include "chart/engine/PlotCanvas.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotSeries.h"
#include "platform/gdi/WinGdi.h"

#include "support/ChartOnAForm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {
std::unique_ptr<TBitmap> WhiteBitmap(int width, int height) {
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetPixelFormat(pf24bit);
    bitmap->SetSize(width, height);
    return bitmap;
}

// Antialiased text: pixels clearly redder than they are green.
int CountReddish(TCanvas* canvas, const TRect& area) {
    int count = 0;
    for (int y = area.Top; y < area.Bottom; ++y)
        for (int x = area.Left; x < area.Right; ++x) {
            const TRGB p = RGBValue(canvas->Pixels(x, y));
            count += p.Red > p.Green + 40;
        }
    return count;
}

int CountColor(TCanvas* canvas, const TRect& area, TColor color) {
    int count = 0;
    for (int y = area.Top; y < area.Bottom; ++y)
        for (int x = area.Left; x < area.Right; ++x) count += canvas->Pixels(x, y) == color;
    return count;
}

// A canvas drawing straight onto a white bitmap.
struct Direct {
    std::unique_ptr<TBitmap> target = WhiteBitmap(60, 40);
    TPlotCanvas3D canvas;
    Direct() {
        canvas.SetUseBuffer(false);
        canvas.InitWindow(target->Canvas(), nullptr, clWhite, false, TRect(0, 0, 60, 40));
        canvas.ResetState();
    }
    TCanvas* Target() { return target->Canvas(); }
};
}  // namespace

TEST(PlotCanvas3D, BufferReachesTheScreenInOneCopy) {
    auto screen = WhiteBitmap(40, 30);
    TPlotCanvas3D canvas;
    const TRect drawRect = canvas.InitWindow(screen->Canvas(), nullptr, clWhite, false, TRect(5, 5, 35, 25));
    EXPECT_EQ(drawRect, TRect(0, 0, 30, 20));
    canvas.ResetState();
    canvas.Brush()->SetColor(clRed);
    canvas.FillRect(TRect(0, 0, 30, 20));
    EXPECT_EQ(CountColor(screen->Canvas(), TRect(0, 0, 40, 30), clRed), 0);  // not yet on screen
    EXPECT_FALSE(canvas.ReDrawBitmap());                                       // dirty until shown
    canvas.ShowImage(screen->Canvas(), screen->Canvas(), TRect(5, 5, 35, 25));
    EXPECT_EQ(CountColor(screen->Canvas(), TRect(0, 0, 40, 30), clRed), 30 * 20);
    EXPECT_EQ(screen->Canvas()->Pixels(5, 5), clRed);
    EXPECT_EQ(screen->Canvas()->Pixels(4, 5), clWhite);

    // Without the buffer drawing goes straight to the destination.
    Direct direct;
    direct.canvas.Brush()->SetColor(clBlue);
    direct.canvas.FillRect(TRect(0, 0, 10, 10));
    EXPECT_EQ(CountColor(direct.Target(), TRect(0, 0, 60, 40), clBlue), 100);
}

TEST(PlotCanvas3D, ClipsNestAndUnclipRestoresTheOuterClip) {
    Direct d;
    d.canvas.ClipRectangle(TRect(10, 10, 50, 30));  // the outer clip, e.g. a print rectangle
    d.canvas.ClipRectangle(TRect(0, 0, 20, 20));    // an element's own clip
    d.canvas.Brush()->SetColor(clRed);
    d.canvas.FillRect(TRect(0, 0, 60, 40));
    EXPECT_EQ(CountColor(d.Target(), TRect(0, 0, 60, 40), clRed), 10 * 10);
    d.canvas.UnClipRectangle();
    d.canvas.Brush()->SetColor(clBlue);
    d.canvas.FillRect(TRect(0, 0, 60, 40));
    EXPECT_EQ(CountColor(d.Target(), TRect(0, 0, 60, 40), clBlue), 40 * 20);
    d.canvas.UnClipRectangle();
    d.canvas.Brush()->SetColor(clLime);
    d.canvas.FillRect(TRect(0, 0, 60, 40));
    EXPECT_EQ(CountColor(d.Target(), TRect(0, 0, 60, 40), clLime), 60 * 40);
}

TEST(PlotCanvas3D, ClipPolygonKeepsTheCallersPoints) {
    Direct d;
    SetViewportOrgEx(d.Target()->Handle(), 5, 0, nullptr);
    const TPoint triangle[3] = {{0, 0}, {20, 0}, {0, 20}};
    d.canvas.ClipPolygon(triangle, 3);
    EXPECT_EQ(triangle[1], TPoint(20, 0));
    d.canvas.Brush()->SetColor(clRed);
    d.canvas.FillRect(TRect(0, 0, 40, 40));
    d.canvas.UnClipRectangle();
    SetViewportOrgEx(d.Target()->Handle(), 0, 0, nullptr);
    EXPECT_EQ(d.Target()->Pixels(6, 1), clRed);    // inside, shifted by the viewport
    EXPECT_EQ(d.Target()->Pixels(24, 18), clWhite);  // outside the triangle
}

// Round pointers with a radial gradient clip three deep: the series to the
// chart, the pointer to its circle, the gradient to its rectangle. After the
// first pointer's unclips the series clip must still hold, or every later
// pointer past the chart's edge is drawn over the axis and its labels.
class PlotCanvas3DOnAForm : public ChartOnAForm {};

TEST_F(PlotCanvas3DOnAForm, PointersPastTheChartEdgeStayClippedAfterNestedClips) {
    TChart* chart = NewChartOnForm();
    chart->SetView3D(false);
    auto* series = new TPointSeries(FForm);
    series->SetParentChart(chart);
    TSeriesPointer* pointer = series->Pointer();
    pointer->SetStyle(psCircle);
    pointer->SetHorizSize(10);
    pointer->SetVertSize(10);
    pointer->SetKeepGradientColors(true);
    pointer->Gradient()->SetVisible(true);
    pointer->Gradient()->SetDirection(gdRadial);
    pointer->Gradient()->SetStartColor(clLime);
    pointer->Gradient()->SetEndColor(clLime);
    // The first point inside; the others just past the top and bottom edges.
    for (int i = 0; i < 10; ++i) series->AddXY(i, i == 0 ? 5 : (i % 2 ? 8.1 : 1.9));
    chart->LeftAxis()->SetMinMax(2, 8);
    chart->BottomAxis()->SetMinMax(-1, 10);
    FForm->Show();
    Settle();
    TBitmap seen;
    GrabChart(chart, seen);
    const TRect inside = chart->ChartRect;
    int limeInside = 0, limeOutside = 0;
    for (int y = 0; y < seen.Height(); ++y)
        for (int x = 0; x < seen.Width(); ++x)
            if (seen.Canvas()->Pixels(x, y) == clLime)
                ++(PointInRect(inside, x, y) ? limeInside : limeOutside);
    EXPECT_GT(limeInside, 500);  // every pointer shows its part inside the chart
    EXPECT_EQ(limeOutside, 0);
}

// The top axis writes its labels from their bottom edge: a gradient font
// fills the glyphs there as it does below the chart.
TEST_F(PlotCanvas3DOnAForm, GradientLabelsShowAboveAndBelowTheChart) {
    TChart* chart = NewChartOnForm();
    chart->SetView3D(false);
    auto* series = new TLineSeries(FForm);
    series->SetParentChart(chart);
    series->SetSeriesColor(clBlue);
    series->SetHorizAxis(aBothHorizAxis);
    for (int i = 0; i < 5; ++i) series->AddXY(i, i);
    for (TChartAxis* axis : {chart->TopAxis(), chart->BottomAxis()}) {
        TPlotFont* font = axis->LabelsFont();
        font->SetSize(12);
        font->Gradient()->SetVisible(true);
        font->Gradient()->SetStartColor(clRed);
        font->Gradient()->SetEndColor(clRed);
    }
    FForm->Show();
    Settle();
    TBitmap seen;
    GrabChart(chart, seen);
    const TRect inside = chart->ChartRect;
    int above = 0, below = 0;
    for (int y = 0; y < seen.Height(); ++y)
        for (int x = 0; x < seen.Width(); ++x)
            if (seen.Canvas()->Pixels(x, y) == clRed) {
                if (y < inside.Top) ++above;
                else if (y > inside.Bottom) ++below;
            }
    EXPECT_GT(below, 50);
    EXPECT_NEAR(above, below, below / 5);  // the same five labels
}

TEST(PlotCanvas3D, ChartPensTakeTheirEndStyleOnlyWhereGeometricPensExist) {
    // A wide flat-ended line: a geometric pen stops at its start, a plain pen's round cap
    // reaches left of it.
    auto redLeftOfStart = [](bool geometricPens) {
        Direct d;
        const bool saved = IsWindowsNT;
        IsWindowsNT = geometricPens;
        TChartPen pen;
        pen.SetWidth(11);
        pen.SetEndStyle(esFlat);
        pen.SetColor(clRed);
        d.canvas.AssignVisiblePen(&pen);
        IsWindowsNT = saved;
        d.canvas.Line(30, 20, 50, 20);
        return CountColor(d.Target(), TRect(0, 0, 30, 40), clRed);
    };
    EXPECT_EQ(redLeftOfStart(true), 0);
    EXPECT_GT(redLeftOfStart(false), 0);
}

TEST(PlotCanvas3D, VerticalGradientBandsAndThinRectangles) {
    Direct d;
    d.canvas.GradientFill(TRect(0, 0, 4, 20), clBlack, clWhite, gdTopBottom, 50);
    // Step 0 lies along the bottom edge: start colour at the bottom, end at the top.
    EXPECT_EQ(d.Target()->Pixels(1, 19), clBlack);
    EXPECT_EQ(d.Target()->Pixels(1, 0), clWhite);
    const TRGB middle = RGBValue(d.Target()->Pixels(1, 10));
    EXPECT_GT(middle.Red, 0);
    EXPECT_LT(middle.Red, 255);

    // Reversed: start colour on top.
    d.canvas.GradientFill(TRect(10, 0, 14, 20), clBlack, clWhite, gdBottomTop, 50);
    EXPECT_EQ(d.Target()->Pixels(11, 0), clBlack);
    EXPECT_EQ(d.Target()->Pixels(11, 19), clWhite);

    // One pixel high or wide: no steps to spread, nothing is drawn.
    d.canvas.GradientFill(TRect(20, 5, 40, 6), clRed, clBlue, gdTopBottom, 50);
    EXPECT_EQ(CountColor(d.Target(), TRect(20, 5, 40, 6), clWhite), 20);
    d.canvas.GradientFill(TRect(45, 0, 46, 30), clLime, clBlue, gdLeftRight, 50);
    EXPECT_EQ(CountColor(d.Target(), TRect(45, 0, 46, 30), clWhite), 30);
}

TEST(PlotCanvas3D, GradientBalanceBendsTheSteps) {
    // Eleven rows from black to (200, 100, 0): step i of N = 10 lies at row
    // 10 - i. Balance 50 spreads the difference evenly with truncation; any
    // other balance takes x = ((i + 1) / (N + 1)) ^ (balance * 0.015 + 0.5).
    const TColor end = static_cast<TColor>(RGB(200, 100, 0));
    struct Case { int balance; int step; int red; int green; };
    const Case cases[] = {
        {50, 3, 60, 30},   {50, 7, 140, 70},
        {0, 3, 121, 60},   // sqrt(4 / 11) = 0.6030
        {100, 3, 26, 13},  // (4 / 11)^2 = 0.1322
        {100, 10, 200, 100},
    };
    for (const Case& c : cases) {
        Direct d;
        d.canvas.GradientFill(TRect(0, 0, 3, 11), clBlack, end, gdTopBottom, c.balance);
        const TRGB p = RGBValue(d.Target()->Pixels(1, 10 - c.step));
        EXPECT_EQ(p.Red, c.red) << "balance " << c.balance << " step " << c.step;
        EXPECT_EQ(p.Green, c.green) << "balance " << c.balance << " step " << c.step;
    }
}

TEST(PlotCanvas3D, OtherGradientDirectionsCoverTheRectangle) {
    for (TGradientDirection direction : {gdLeftRight, gdRightLeft, gdFromCenter, gdFromTopLeft, gdFromBottomLeft,
                                         gdDiagonalUp, gdDiagonalDown}) {
        Direct d;
        d.canvas.GradientFill(TRect(10, 10, 30, 26), clRed, clBlue, direction, 50);
        EXPECT_EQ(CountColor(d.Target(), TRect(10, 10, 30, 26), clWhite), 0) << direction;
        EXPECT_EQ(CountColor(d.Target(), TRect(0, 0, 60, 10), clWhite), 60 * 10) << direction;
        EXPECT_EQ(CountColor(d.Target(), TRect(31, 0, 60, 40), clWhite), 29 * 40) << direction;
    }
    Direct centre;
    centre.canvas.GradientFill(TRect(0, 0, 21, 21), clRed, clBlue, gdFromCenter, 50);
    EXPECT_EQ(centre.Target()->Pixels(10, 10), clRed);  // the start colour ends in the centre
    EXPECT_EQ(centre.Target()->Pixels(0, 0), clBlue);
}

// Every direction paints inside its rectangle only, whatever its shape:
// nothing on the row below, nor on the column to the right.
TEST(PlotCanvas3D, GradientsStayInsideTheirRectangle) {
    const TRect rects[] = {TRect(10, 10, 30, 26), TRect(10, 10, 15, 22), TRect(10, 10, 11, 16), TRect(10, 10, 17, 15)};
    for (int direction = gdTopBottom; direction <= gdDiagonalDown; ++direction)
        for (const TRect& r : rects) {
            Direct d;
            d.canvas.GradientFill(r, clRed, clBlue, static_cast<TGradientDirection>(direction), 50);
            const int painted = 60 * 40 - CountColor(d.Target(), TRect(0, 0, 60, 40), clWhite);
            const int outside = painted - (r.Width() * r.Height() - CountColor(d.Target(), r, clWhite));
            EXPECT_EQ(outside, 0) << "direction " << direction << ", " << r.Width() << " x " << r.Height();
        }
}

TEST(PlotCanvas3D, FrameShrinksTheRectangle) {
    Direct d;
    TRect r(0, 0, 10, 10);
    d.canvas.Frame3D(r, clRed, clBlue, 2);
    EXPECT_EQ(r, TRect(2, 2, 8, 8));
    EXPECT_EQ(d.Target()->Pixels(0, 5), clRed);
    EXPECT_EQ(d.Target()->Pixels(9, 5), clBlue);
    EXPECT_EQ(d.Target()->Pixels(1, 5), clRed);
    EXPECT_EQ(d.Target()->Pixels(5, 5), clWhite);
}

TEST(PlotCanvas3D, ProjectedLinesFollowTheView) {
    auto screen = WhiteBitmap(100, 100);
    TView3DOptions view(nullptr);
    TPlotCanvas3D canvas;
    canvas.SetUseBuffer(false);
    canvas.InitWindow(screen->Canvas(), &view, clWhite, true, TRect(0, 0, 100, 100));
    canvas.Projection(40, TRect(0, 0, 100, 100), TRect(0, 0, 100, 100));
    canvas.ResetState();
    // Orthogonal at 45 degrees: depth 10 moves the line 10 right and 10 up.
    canvas.HorizLine3D(20, 40, 50, 10);
    EXPECT_EQ(screen->Canvas()->Pixels(35, 40), clBlack);
    EXPECT_EQ(screen->Canvas()->Pixels(35, 50), clWhite);
    // Flat on the front the projection is left out.
    canvas.FrontPlaneBegin();
    canvas.HorizLine3D(20, 40, 70, 10);
    canvas.FrontPlaneEnd();
    EXPECT_EQ(screen->Canvas()->Pixels(35, 70), clBlack);
    EXPECT_EQ(canvas.Calculate3DPosition(20, 50, 10), TPoint(30, 40));
}

TEST(PlotCanvas3D, TextShadowPlacementAndRotation) {
    Direct d;
    TPlotFont font;
    font.Shadow()->SetHorizSize(-3);
    font.Shadow()->SetVertSize(-2);
    font.Shadow()->SetColor(clRed);
    d.canvas.AssignFont(&font);
    const int plain = d.Target()->TextWidth("Wg");
    EXPECT_EQ(d.canvas.TextWidth("Wg"), plain + 3);
    d.canvas.TextOut(10, 10, "Wg");
    // The shadow stays at (10, 10) and the text moves to (13, 12): red shows
    // up left of the text and nothing red right of the shadow's end.
    EXPECT_GT(CountReddish(d.Target(), TRect(10, 0, 13, 40)), 0);
    EXPECT_EQ(CountReddish(d.Target(), TRect(0, 0, 10, 40)), 0);

    // 450 degrees writes as 90.
    Direct a, b;
    a.canvas.RotateLabel(30, 30, "Wg", 450);
    b.canvas.RotateLabel(30, 30, "Wg", 90);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) ASSERT_EQ(a.Target()->Pixels(x, y), b.Target()->Pixels(x, y)) << x << "," << y;
    EXPECT_LT(CountColor(a.Target(), TRect(0, 0, 60, 40), clWhite), 60 * 40);
}

TEST(PlotCanvas3D, GradientObjectMiddleColourAndRadial) {
    Direct d;
    TPlotGradient gradient;
    gradient.SetStartColor(clRed);
    gradient.SetEndColor(clBlue);
    gradient.SetMidColor(clLime);
    gradient.Draw(&d.canvas, TRect(0, 0, 10, 40));
    // Top half from middle (bottom of it) to end (top); lower half from start to middle.
    EXPECT_EQ(d.Target()->Pixels(5, 0), clBlue);
    EXPECT_EQ(d.Target()->Pixels(5, 19), clLime);
    EXPECT_EQ(d.Target()->Pixels(5, 39), clRed);

    Direct r;
    TPlotGradient radial;
    radial.SetDirection(gdRadial);
    radial.SetStartColor(clRed);
    radial.SetEndColor(clBlue);
    radial.Draw(&r.canvas, TRect(10, 10, 40, 40));
    const TRGB centre = RGBValue(r.Target()->Pixels(25, 25));  // next to the start colour in the centre
    EXPECT_GT(centre.Red, 220);
    EXPECT_LT(centre.Blue, 35);
    EXPECT_EQ(r.Target()->Pixels(10, 10), clBlue);  // the end colour in the corners
    EXPECT_EQ(r.Target()->Pixels(9, 9), clWhite);   // clipped to the rectangle
    EXPECT_EQ(r.canvas.Pen()->Style(), psSolid);    // pen style given back
}

TEST(PlotCanvas3D, ShadowBandsAndNothingWithoutColourOrSize) {
    {
        Direct d;
        TPlotShadow shadow;
        shadow.SetColor(clNone);
        shadow.SetSize(4);
        shadow.Draw(&d.canvas, TRect(10, 10, 30, 30));
        shadow.SetColor(clRed);
        shadow.SetSize(0);
        shadow.Draw(&d.canvas, TRect(10, 10, 30, 30));
        EXPECT_EQ(CountColor(d.Target(), TRect(0, 0, 60, 40), clWhite), 60 * 40);
    }
    {
        // Flat, negative sizes, drawn flat on the front: bands above and left.
        Direct d;
        TPlotShadow shadow;
        shadow.SetSmooth(false);
        shadow.SetColor(clRed);
        shadow.SetHorizSize(-3);
        shadow.SetVertSize(-3);
        d.canvas.FrontPlaneBegin();
        shadow.Draw(&d.canvas, TRect(20, 20, 40, 35));
        d.canvas.FrontPlaneEnd();
        EXPECT_EQ(d.Target()->Pixels(25, 18), clRed);   // above
        EXPECT_EQ(d.Target()->Pixels(18, 25), clRed);   // left
        EXPECT_EQ(d.Target()->Pixels(30, 36), clWhite);  // nothing below
    }
    {
        // Smooth, positive: darkest next to the shape, fading outward.
        Direct d;
        TPlotShadow shadow;
        shadow.SetColor(clBlack);
        shadow.SetSize(4);
        shadow.Draw(&d.canvas, TRect(10, 10, 30, 20));
        const TRGB inner = RGBValue(d.Target()->Pixels(20, 20));
        const TRGB outer = RGBValue(d.Target()->Pixels(20, 23));
        EXPECT_LT(inner.Red, outer.Red);
        EXPECT_LT(outer.Red, 255);
    }
}

TEST(PlotCanvas3D, BlendingKeepsPartOfTheBackground) {
    Direct d;
    d.canvas.Bounds = TRect(0, 0, 60, 40);
    d.canvas.Brush()->SetColor(clBlack);
    d.canvas.FillRect(TRect(0, 0, 60, 40));
    TPlotBlend* blend = d.canvas.BeginBlending(TRect(10, 10, 20, 20), 50);
    d.canvas.Brush()->SetColor(clBlue);
    d.canvas.FillRect(TRect(10, 10, 20, 20));
    d.canvas.EndBlending(blend);
    const TRGB mixed = RGBValue(d.Target()->Pixels(15, 15));
    EXPECT_NEAR(mixed.Blue, 128, 1);
    EXPECT_EQ(mixed.Red, 0);

    // While drawing into a metafile the drawing stays opaque.
    d.canvas.Metafiling = true;
    blend = d.canvas.BeginBlending(TRect(30, 10, 40, 20), 50);
    d.canvas.FillRect(TRect(30, 10, 40, 20));
    d.canvas.EndBlending(blend);
    EXPECT_EQ(d.Target()->Pixels(35, 15), clBlue);
}

TEST(PlotCanvas3D, ResetStateSetsTheBlendTransparencyBackToNone) {
    Direct d;
    d.canvas.Brush()->SetColor(clBlue);
    d.canvas.FillRect(TRect(0, 0, 60, 40));
    TPlotBlend* blend = d.canvas.BeginBlending(TRect(10, 10, 20, 20), 50);
    d.canvas.ResetState();
    d.canvas.Brush()->SetColor(clRed);
    d.canvas.FillRect(TRect(10, 10, 20, 20));
    d.canvas.EndBlending(blend);
    EXPECT_EQ(d.Target()->Pixels(15, 15), clRed);
}

namespace {
int CountNotWhite(TCanvas* canvas, const TRect& area) {
    return area.Width() * area.Height() - CountColor(canvas, area, clWhite);
}
}  // namespace

TEST(PlotCanvas3D, TextOutlineAndGradient) {
    auto draw = [](TColor fontColor, bool outline, bool gradient) {
        auto d = std::make_unique<Direct>();
        TPlotFont font;
        font.SetSize(28);
        font.SetStyle(TFontStyles{fsBold});
        font.SetColor(fontColor);
        if (outline) {
            font.OutLine()->Show();
            font.OutLine()->SetColor(clRed);
        }
        if (gradient) {
            font.Gradient()->SetVisible(true);
            font.Gradient()->SetStartColor(clLime);
            font.Gradient()->SetEndColor(clLime);
        }
        d->canvas.AssignFont(&font);
        d->canvas.TextOut(2, 0, "HO");
        return d;
    };
    // clNone strokes the outline only; a colour also fills the glyphs.
    auto stroked = draw(clNone, true, false);
    auto filled = draw(clBlack, true, false);
    const TRect all(0, 0, 60, 40);
    EXPECT_GT(CountReddish(stroked->Target(), all), 0);
    EXPECT_GT(CountNotWhite(filled->Target(), all), CountNotWhite(stroked->Target(), all));
    // A gradient paints the glyphs in its colours, not in the font colour.
    auto painted = draw(clBlack, false, true);
    EXPECT_GT(CountColor(painted->Target(), all, clLime), 20);
    EXPECT_EQ(CountColor(painted->Target(), all, clBlack), 0);
    // With an outline as well, the outline goes round the gradient, which
    // the font colour does not paint over.
    auto both = draw(clBlack, true, true);
    EXPECT_GT(CountColor(both->Target(), all, clLime), 20);
    EXPECT_GT(CountReddish(both->Target(), all), 0);
    EXPECT_EQ(CountColor(both->Target(), all, clBlack), 0);
}

namespace {
// Records the font in force for every text the canvas writes.
struct FontRecordingCanvas : TPlotCanvas3D {
    struct Text { int x, y, size, orientation; TFontQuality quality; TColor color; int outPrecision; };
    std::vector<Text> texts;
    void TextOut(int x, int y, const AnsiString& text) override {
        TPlotCanvas3D::TextOut(x, y, text);
        // The font the device wrote the text in.
        LOGFONT written{};
        GetObject(GetCurrentObject(ReferenceCanvas()->Handle(), OBJ_FONT), sizeof written, &written);
        texts.push_back({x, y, Font()->Size(), Font()->Orientation(), Font()->Quality(), Font()->Color(),
                         written.lfOutPrecision});
    }
};
}  // namespace

TEST(PlotCanvas3D, RotatedLabelsTakeTheZoomedSizeAndTheAntialiasedQuality) {
    auto target = WhiteBitmap(100, 100);
    TView3DOptions view(nullptr);
    view.SetZoom(50);
    view.SetZoomText(true);
    FontRecordingCanvas canvas;
    canvas.SetUseBuffer(false);
    canvas.InitWindow(target->Canvas(), &view, clWhite, true, TRect(0, 0, 100, 100));
    canvas.ResetState();
    canvas.Font()->SetSize(20);
    canvas.RotateLabel(50, 50, "abc", 450);
    ASSERT_EQ(canvas.texts.size(), 1u);
    EXPECT_EQ(canvas.texts[0].size, 10);
    EXPECT_EQ(canvas.texts[0].orientation, 900);
    EXPECT_EQ(canvas.texts[0].quality, static_cast<TFontQuality>(PlotFontAntiAlias));
    EXPECT_EQ(canvas.texts[0].outPrecision, OUT_TT_ONLY_PRECIS);
    // The font is given back as it was.
    EXPECT_EQ(canvas.Font()->Size(), 20);
    EXPECT_EQ(canvas.Font()->Orientation(), 0);
    EXPECT_EQ(canvas.Font()->Quality(), fqDefault);
    canvas.TextOut(10, 10, "abc");
    EXPECT_EQ(canvas.texts.back().outPrecision, OUT_DEFAULT_PRECIS);
    // A label turned the way the font already was is written in the turned
    // copy too, and the copy does not outlive it.
    view.SetZoomText(false);
    canvas.Font()->SetOrientation(900);
    canvas.Font()->SetQuality(static_cast<TFontQuality>(PlotFontAntiAlias));
    canvas.RotateLabel(50, 50, "abc", 90);
    EXPECT_EQ(canvas.texts.back().outPrecision, OUT_TT_ONLY_PRECIS);
    canvas.TextOut(10, 10, "abc");
    EXPECT_EQ(canvas.texts.back().outPrecision, OUT_DEFAULT_PRECIS);
}

TEST(PlotCanvas3D, ChartFontSpacingAndAShadowWithoutColour) {
    Direct d;
    TPlotFont font(nullptr);
    font.SetInterCharSize(3);
    d.canvas.AssignFont(&font);
    EXPECT_EQ(GetTextCharacterExtra(d.Target()->Handle()), 3);

    // A shadow of sizes (-2, -2) moves the text even when it has no colour.
    font.Shadow()->SetHorizSize(-2);
    font.Shadow()->SetVertSize(-2);
    font.Shadow()->SetColor(clNone);
    font.SetColor(clRed);
    d.canvas.AssignFont(&font);
    d.canvas.TextOut(10, 10, "W");
    EXPECT_EQ(CountReddish(d.Target(), TRect(0, 0, 12, 40)), 0);
    EXPECT_GT(CountReddish(d.Target(), TRect(12, 12, 40, 40)), 0);
    EXPECT_FALSE(d.canvas.GetSupports3DText());
}

// A text shadow with one size 0 shows as well as one with both: offset along
// the other size only, the text moving away from a negative one.
TEST(PlotCanvas3D, TextShadowAlongOneSizeOnly) {
    auto exactBox = [](TCanvas* canvas, TColor color) {
        TRect box(1000, 1000, -1, -1);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x)
                if (canvas->Pixels(x, y) == color)
                    box = TRect(std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x), std::max(box.Bottom, y));
        return box;
    };
    TPlotFont font(nullptr);
    font.SetSize(20);
    font.SetColor(clBlue);
    Direct plain;
    plain.canvas.AssignFont(&font);
    plain.canvas.TextOut(20, 4, "I");
    const TRect text = exactBox(plain.Target(), clBlue);
    ASSERT_GE(text.Right, text.Left);

    struct Case { int h, v; };
    for (const Case c : {Case{-3, 0}, Case{0, -3}, Case{3, 0}, Case{0, 3}}) {
        font.Shadow()->SetColor(clRed);
        font.Shadow()->SetHorizSize(c.h);
        font.Shadow()->SetVertSize(c.v);
        Direct d;
        d.canvas.AssignFont(&font);
        d.canvas.TextOut(20, 4, "I");
        const TRect shadow = exactBox(d.Target(), clRed), moved = exactBox(d.Target(), clBlue);
        ASSERT_GE(shadow.Right, shadow.Left) << "no shadow for " << c.h << ", " << c.v;
        EXPECT_EQ(moved.Left - text.Left, std::max(0, -c.h)) << c.h << ", " << c.v;
        EXPECT_EQ(moved.Top - text.Top, std::max(0, -c.v)) << c.h << ", " << c.v;
        EXPECT_EQ(c.h > 0 ? shadow.Right - text.Right : shadow.Left - text.Left, std::max(0, c.h)) << c.h << ", " << c.v;
    }
}

// The projection helpers drawing code outside the canvas uses: single points,
// arrays, and the ring of an ellipse in a rotated view.
TEST(PlotCanvas3D, PointProjectionsAndTheEllipseRing) {
    auto screen = WhiteBitmap(100, 100);
    TView3DOptions view(nullptr);
    view.SetOrthogonal(false);
    view.SetRotation(330);
    view.SetElevation(340);
    TPlotCanvas3D canvas;
    canvas.SetUseBuffer(false);
    canvas.InitWindow(screen->Canvas(), &view, clWhite, true, TRect(0, 0, 100, 100));
    canvas.Projection(40, TRect(0, 0, 100, 100), TRect(0, 0, 100, 100));
    const TPoint expected = canvas.Calculate3DPosition(20, 50, 10);
    TPoint p(20, 50);
    canvas.Calc3DTPoint(p, 10);
    EXPECT_EQ(p, expected);
    EXPECT_EQ(canvas.Calc3DTPoint3D(Point3D(20, 50, 10)), expected);
    TPointArray projected;
    canvas.Calc3DPoints(TPointArray{TPoint(20, 50), TPoint(70, 30)}, 10, projected);
    EXPECT_EQ(projected, (TPointArray{expected, canvas.Calculate3DPosition(70, 30, 10)}));

    TPointArray ring;
    canvas.GetCirclePoints(ring, 20, 30, 60, 70, 5);
    ASSERT_EQ(ring.size(), 64u);
    EXPECT_EQ(ring[0], canvas.Calculate3DPosition(40, 70, 5)) << "starts at the bottom middle";
    EXPECT_EQ(ring[63], ring[0]) << "the last point closes the ring";
    const TPoint quarter = canvas.Calc3DTPoint3D(Point3D(40 + 20, 50, 5));  // sin = 1 at a quarter turn
    EXPECT_LE(std::abs(ring[16].x - quarter.x) + std::abs(ring[16].y - quarter.y), 4);
}

