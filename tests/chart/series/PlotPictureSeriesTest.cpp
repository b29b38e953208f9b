// The Bezier, image bar, image point, delta point, line point and bar join
// series: curve points of each Bezier style, the picture each delta point
// takes and the pictures its style loads or a stream brings, pictures and the
// pointer they fall back to, drop lines, join lines between bars (tip to tip
// in every view), tiles laid from the bottom up, the stream form, and the
// gallery entries of every series type of this group and its neighbours.
#include "chart/series/ImaPoint.h"
#include "chart/series/ImageBar.h"
#include "chart/series/MyPoint.h"
#include "chart/series/PlotBubble.h"
#include "chart/series/PlotBezie.h"
#include "chart/series/PlotDonut.h"
#include "chart/series/PlotFunnel.h"
#include "chart/series/PlotGauges.h"
#include "chart/series/PlotMapSeries.h"
#include "chart/series/PlotPyramid.h"
#include "chart/series/PlotVolumePipe.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotExtendedConst.h"
#include "platform/win/Forms.h"

#include "support/ChartOnAForm.h"
#include "support/ChartBitmap.h"
#include "support/ComponentText.h"
#include "support/FormTest.h"
#include "support/SeriesPlot.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Plot : SeriesPlot {
    Plot() {
        bitmap->Canvas()->Brush()->SetColor(clWhite);
        bitmap->Canvas()->FillRect(TRect(0, 0, 200, 150));
    }
    template <class S>
    S* Add(std::initializer_list<std::pair<double, double>> points = {}, TColor color = clRed) {
        auto* s = SeriesPlot::Add<S>(points, color);
        s->SetColorEachPoint(false);
        s->Marks()->SetVisible(false);
        return s;
    }
    // Pixels of the given colour near a point.
    int Near(const TPoint& p, TColor c, int d = 1) { return Count(c, TRect(p.x - d, p.y - d, p.x + d + 1, p.y + d + 1)); }
};

// A picture of two colours: the top half blue, the bottom half green.
std::unique_ptr<TPicture> TwoColourPicture(int w, int h) {
    auto picture = std::make_unique<TPicture>();
    TBitmap* b = picture->Bitmap();
    b->SetPixelFormat(pf24bit);
    b->SetSize(w, h);
    b->Canvas()->Brush()->SetColor(clBlue);
    b->Canvas()->FillRect(TRect(0, 0, w, h / 2));
    b->Canvas()->Brush()->SetColor(clGreen);
    b->Canvas()->FillRect(TRect(0, h / 2, w, h));
    return picture;
}

}  // namespace

TEST(PlotBezie, CurvePointsOfEachStyle) {
    const TPoint a(0, 0), b(10, 20), c(20, 0), d(30, 20);
    EXPECT_EQ(TBezierSeries::Quadratic(a, b, c, 0), a);
    EXPECT_EQ(TBezierSeries::Quadratic(a, b, c, 1), c);
    EXPECT_EQ(TBezierSeries::Quadratic(a, b, c, 0.5), TPoint(10, 10));
    EXPECT_EQ(TBezierSeries::Cubic(a, b, c, d, 0.5), TPoint(15, 10));
    EXPECT_EQ(TBezierSeries::Cubic(a, b, c, d, 1), d);

    Plot p;
    auto* s = p.Add<TBezierSeries>();
    s->SetNumBezierPoints(4);
    std::vector<TPoint> P;
    for (int i = 0; i < 7; ++i) P.emplace_back(i * 10, (i % 2) * 10);
    struct Case {
        TBezierStyle style;
        int points;
        bool is3D;
        size_t expected;
    } cases[] = {
        {bsBezier3, 5, false, 8},   // 0-1-2 and 2-3-4
        {bsBezier3, 4, false, 4},   // point 3 is left undrawn
        {bsBezier4, 7, false, 8},   // 0..3 and 3..6
        {bsBezier4, 3, false, 0},
        {bsWindows, 7, false, 6},   // whole groups of three for the platform's curve
        {bsWindows, 7, true, 8},    // a quadratic to 2, a cubic to 5
    };
    for (const Case& k : cases) {
        s->SetBezierStyle(k.style);
        const std::vector<TPoint> pts(P.begin(), P.begin() + k.points);
        const std::vector<TPoint> curve = s->CurvePoints(pts, k.is3D);
        EXPECT_EQ(curve.size(), k.expected) << k.style << " " << k.points;
        if (k.style != bsWindows && !curve.empty()) {
            EXPECT_EQ(curve.back(), pts[curve.size() / 4 * (k.style == bsBezier3 ? 2 : 3)]);
        }
    }
    EXPECT_THROW(s->SetNumBezierPoints(1), ChartException);
    EXPECT_EQ(s->NumBezierPoints(), 4);
    // A stored piece count beyond any use draws with 1000 pieces a segment.
    s->SetNumBezierPoints(2000000000);
    s->SetBezierStyle(bsBezier3);
    EXPECT_EQ(s->CurvePoints(std::vector<TPoint>(P.begin(), P.begin() + 3), false).size(), 1000u);
}

TEST(PlotBezie, DrawsTheCurveThroughItsEnds) {
    for (TBezierStyle style : {bsWindows, bsBezier3, bsBezier4}) {
        Plot p;
        auto* s = p.Add<TBezierSeries>({{0, 10}, {30, 90}, {60, 10}, {90, 90}});
        s->SetColorEachLine(false);
        s->SetBezierStyle(style);
        p.Draw(s);
        // The quadratic through the first three points peaks half-way: (40, 50).
        EXPECT_GT(p.Near(TPoint(10, 100), clRed), 0) << style;
        if (style == bsBezier3) {
            EXPECT_GT(p.Near(TPoint(40, 60), clRed), 0);
        }
        EXPECT_EQ(p.Near(TPoint(40, 20), clRed, 2), 0) << style << ": the control point is off the curve";
    }
}

TEST(ImaPoint, DeltaPointsPickThePictureByTheChange) {
    Plot p;
    auto* s = p.Add<TDeltaPointSeries>({{10, 5}, {30, 7}, {50, 7}, {70, 3}});
    EXPECT_EQ(s->PictureOf(0), s->EqualImage());
    EXPECT_EQ(s->PictureOf(1), s->GreaterImage());
    EXPECT_EQ(s->PictureOf(2), s->EqualImage());
    EXPECT_EQ(s->PictureOf(3), s->LowerImage());
    EXPECT_FALSE(s->EqualImage()->Empty());
    EXPECT_FALSE(s->ImageTransparent());
    // Each style loads its own set.
    TBitmap smile;
    smile.Assign(s->GreaterImage()->Graphic());
    s->SetImageStyle(disHands);
    int differ = 0;
    for (int y = 0; y < smile.Height(); ++y)
        for (int x = 0; x < smile.Width(); ++x)
            differ += s->GreaterImage()->Bitmap()->Canvas()->Pixels(x, y) != smile.Canvas()->Pixels(x, y);
    EXPECT_GT(differ, 20);
    p.Draw(s);
    EXPECT_EQ(s->Pointer()->HorizSize(), s->LowerImage()->Width());
}

// The margins that keep the pictures of the first and last points inside the
// plot are right from the very first drawing, for each picture set and for
// pictures set by hand: the first drawing is the same as the next one.
TEST(ImaPoint, DeltaPicturesAreWholeFromTheFirstDrawing) {
    auto larger = TwoColourPicture(40, 30);
    for (int set = 0; set < 3; ++set) {
        ChartOnBitmap c(false, 300, 200);
        c.chart->Legend()->SetVisible(false);
        auto* s = new TDeltaPointSeries(c.chart.get());
        c.chart->AddSeries(s);
        s->Marks()->SetVisible(false);
        if (set == 1) s->SetImageStyle(disHands);
        if (set == 2) s->SetGreaterImage(larger.get());
        for (auto [x, y] : {std::pair{0.0, 5.0}, {1.0, 7.0}, {2.0, 7.0}, {3.0, 3.0}, {4.0, 9.0}}) s->AddXY(x, y);
        EXPECT_EQ(s->Pointer()->HorizSize(), set == 2 ? 40 : s->EqualImage()->Width()) << set;
        EXPECT_EQ(s->Pointer()->VertSize(), set == 2 ? 30 : s->EqualImage()->Height()) << set;
        auto drawn = [&] {
            RenderChart(c.chart.get(), c.target.get());
            std::vector<TColor> pixels;
            for (int y = 0; y < c.target->Height(); ++y)
                for (int x = 0; x < c.target->Width(); ++x) pixels.push_back(c.target->Canvas()->Pixels(x, y));
            return pixels;
        };
        const std::vector<TColor> first = drawn();
        EXPECT_TRUE(first == drawn()) << "picture set " << set;
    }
}

TEST(ImaPoint, PicturesAtThePointsAndThePointerWithoutOne) {
    Plot p;
    auto* s = p.Add<TImagePointSeries>({{50, 50}});
    EXPECT_TRUE(s->ImageTransparent());
    auto picture = TwoColourPicture(10, 10);
    s->SetImagePoint(picture.get());
    EXPECT_EQ(s->Pointer()->HorizSize(), 10);
    p.Draw(s);
    // Centred on (60, 60): blue above; the green of the bottom-left corner
    // is the transparent colour.
    EXPECT_EQ(p.At(60, 57), clBlue);
    EXPECT_EQ(p.At(60, 62), clWhite);
    s->SetImageTransparent(false);
    p.Draw(s);
    EXPECT_EQ(p.At(60, 62), clGreen);
    int asked = 0;
    struct Handler : TObject {
        int* n;
        void Get(TCustomImagePointSeries*, int, TPicture*) { ++*n; }
    } handler;
    handler.n = &asked;
    s->OnGetImage = TGetImageEvent(&handler, &Handler::Get);
    p.Draw(s);
    EXPECT_EQ(asked, 1);

    TPicture empty;
    s->SetImagePoint(&empty);
    s->Pointer()->SetHorizSize(4);
    s->Pointer()->SetVertSize(4);
    p.Draw(s);
    EXPECT_EQ(p.At(60, 60), clRed) << "the pointer is drawn instead";
}

TEST(MyPoint, LinePointDropsLinesToBothAxes) {
    Plot p;
    auto* s = p.Add<TMyPointSeries>({{50, 50}});
    s->LinesPen()->SetColor(clBlue);
    p.Layout(s);
    const int left = s->GetVertAxis()->PosAxis(), bottom = s->GetHorizAxis()->PosAxis();
    s->DrawAllValues();
    EXPECT_EQ(p.At((left + 60) / 2, 60), clBlue);
    EXPECT_EQ(p.At(60, (bottom + 60) / 2), clBlue);
    EXPECT_EQ(s->Pointer()->Style(), psDiamond);
    EXPECT_FALSE(s->Pointer()->Draw3D());
}

TEST(MyPoint, BarJoinStartsANewChainEveryDrawing) {
    Plot p;
    auto* s = p.Add<TBarJoinSeries>({{20, 40}});
    s->JoinPen()->SetColor(clBlue);
    s->JoinPen()->SetWidth(1);
    s->Pen()->SetVisible(false);
    p.Layout(s);
    s->DoBeforeDrawChart();
    s->DrawAllValues();
    EXPECT_EQ(p.Count(clBlue), 0) << "one bar, no join";
    s->AddXY(80, 80);
    p.Layout(s);
    s->DoBeforeDrawChart();
    s->DrawAllValues();
    const int joined = p.Count(clBlue);
    EXPECT_GT(joined, 20);
    // Drawn again: the first bar does not join the last of the drawing before.
    s->DoBeforeDrawChart();
    s->DrawAllValues();
    EXPECT_EQ(p.Count(clBlue), joined);
}

TEST(ImageBar, TilesFromTheBottomUpClippedAtTheTop) {
    Plot p;
    auto* s = p.Add<TImageBarSeries>();
    EXPECT_FALSE(s->Image()->Empty()) << "the money picture";
    auto picture = TwoColourPicture(10, 10);
    p.Layout(s);
    // 25 pixels high: two whole tiles at the bottom, the lower half of one on top.
    s->DrawTiledImage(picture.get(), TRect(20, 20, 30, 45), false);
    EXPECT_EQ(p.At(25, 44), clGreen);
    EXPECT_EQ(p.At(25, 36), clBlue);
    EXPECT_EQ(p.At(25, 34), clGreen);
    EXPECT_EQ(p.At(25, 22), clGreen);
    EXPECT_EQ(p.At(25, 19), clWhite);
    // From the top down for a bar that grows downwards.
    s->DrawTiledImage(picture.get(), TRect(40, 20, 50, 45), true);
    EXPECT_EQ(p.At(45, 21), clBlue);
    EXPECT_EQ(p.At(45, 44), clBlue);

    s->SetImage(picture.get());
    s->SetCustomBarSize(40);
    s->AddXY(50, 80);
    p.chart->CalcAxesScales();
    s->DoBeforeDrawChart();
    int l = 0, r = 0;
    s->CalcHorizMargins(l, r);
    p.Layout(s);
    s->DrawAllValues();
    EXPECT_EQ(p.At(60, 100), clGreen);  // stretched over the bar
    EXPECT_EQ(p.At(60, 40), clBlue);
}

// A chart at its real size on a shown form, one image bar with a picture of
// two colours found nowhere else in the chart, read back from the window.
class ImageBarOnAForm : public ChartOnAForm {
protected:
    static constexpr TColor kTop = static_cast<TColor>(0xD20AC8), kBottom = static_cast<TColor>(0x1EC80A);
    void SetUp() override {
        FormTest::SetUp();
        Chart = NewChartOnForm();
        Series = new TImageBarSeries(FForm);
        Chart->AddSeries(Series);
        Series->Marks()->SetVisible(false);
        Series->SetColorEachPoint(false);
        Series->SetSeriesColor(clRed);
        Series->Add(70);
        SetPicture(8, 8);
        FForm->Show();
    }
    void SetPicture(int w, int h) {
        TPicture picture;
        TBitmap* b = picture.Bitmap();
        b->SetPixelFormat(pf24bit);
        b->SetSize(w, h);
        b->Canvas()->Brush()->SetColor(kTop);
        b->Canvas()->FillRect(TRect(0, 0, w, h / 2));
        b->Canvas()->Brush()->SetColor(kBottom);
        b->Canvas()->FillRect(TRect(0, h / 2, w, h));
        Series->SetImage(&picture);
    }
    struct Seen {
        int top = 0, bottom = 0, outside = 0;
        double topY = 0, bottomY = 0;
    };
    // The picture's pixels in the window; those off the bar's front face (its
    // projected quadrilateral at the series' start depth, a pixel of slack
    // for the edges) count as outside.
    Seen Look() {
        Settle();
        const TFourPoints q = Chart->Canvas3D()->FourPointsFromRect(Series->BarBounds(), Series->StartZ);
        auto inside = [&](int x, int y) {
            int sign = 0;
            for (int k = 0; k < 4; ++k) {
                const TPoint& a = q[k];
                const TPoint& b = q[(k + 1) % 4];
                const double len = std::hypot(b.x - a.x, b.y - a.y);
                const double d = len > 0 ? ((b.x - a.x) * double(y - a.y) - (b.y - a.y) * double(x - a.x)) / len : 0;
                if (std::abs(d) <= 1.5) continue;
                const int s = d > 0 ? 1 : -1;
                if (sign != 0 && s != sign) return false;
                sign = s;
            }
            return true;
        };
        Seen seen;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x) {
                const COLORREF c = GetWindowPixel(FForm->Handle(), x, y);
                const bool top = c == static_cast<COLORREF>(kTop), bottom = c == static_cast<COLORREF>(kBottom);
                if (!top && !bottom) continue;
                if (top) ++seen.top, seen.topY += y;
                else ++seen.bottom, seen.bottomY += y;
                if (!inside(x, y)) ++seen.outside;
            }
        if (seen.top) seen.topY /= seen.top;
        if (seen.bottom) seen.bottomY /= seen.bottom;
        return seen;
    }
    TChart* Chart = nullptr;
    TImageBarSeries* Series = nullptr;
};

TEST_F(ImageBarOnAForm, PictureCoversTheFrontFaceInEveryThreeDView) {
    const Seen orthogonal = Look();
    ASSERT_GT(orthogonal.top, 1000);
    EXPECT_EQ(orthogonal.outside, 0);
    Chart->View3DOptions()->SetOrthogonal(false);
    // A picture far larger than the bar looks the same as a small one.
    for (auto [rotation, size] : {std::pair{325, 8}, {35, 8}, {345, 8}, {35, 2000}}) {
        SetPicture(size, size);
        Chart->View3DOptions()->SetRotation(rotation);
        const Seen seen = Look();
        // Turned, the face is a little smaller or larger, never gone.
        EXPECT_GT(seen.top + seen.bottom, (orthogonal.top + orthogonal.bottom) / 2) << rotation;
        EXPECT_GT(seen.top, 0) << rotation;
        EXPECT_GT(seen.bottom, 0) << rotation;
        EXPECT_LT(seen.topY, seen.bottomY) << rotation << ": the picture stands upright";
        EXPECT_EQ(seen.outside, 0) << rotation << ": the picture stays on the bar's face";
    }
}

TEST_F(ImageBarOnAForm, TilesStayOnTheFrontFaceInEveryThreeDView) {
    Series->SetImageTiled(true);
    const Seen orthogonal = Look();
    ASSERT_GT(orthogonal.top + orthogonal.bottom, 1000);
    EXPECT_EQ(orthogonal.outside, 0);
    Chart->View3DOptions()->SetOrthogonal(false);
    for (int rotation : {325, 35, 345}) {
        Chart->View3DOptions()->SetRotation(rotation);
        const Seen seen = Look();
        EXPECT_GT(seen.top + seen.bottom, (orthogonal.top + orthogonal.bottom) / 2) << rotation;
        EXPECT_EQ(seen.outside, 0) << rotation << ": the tiles stay on the bar's face";
    }
}

TEST(PictureSeries, StreamTheirSettings) {
    SeriesForm f;
    auto* b = f.Add<TBezierSeries>("Bezier1");
    b->SetBezierStyle(bsBezier4);
    b->SetNumBezierPoints(10);
    auto* d = f.Add<TDeltaPointSeries>("Delta1");
    d->SetImageStyle(disHands);
    auto* i = f.Add<TImagePointSeries>("Image1");
    i->SetImageTransparent(false);
    auto* j = f.Add<TBarJoinSeries>("Join1");
    j->JoinPen()->SetWidth(3);
    const std::string text = ComponentToText(f.form.get());
    f.form.reset();
    std::unique_ptr<TForm> back(new TForm(nullptr));
    ComponentFromText(text, back.get());
    auto* b2 = dynamic_cast<TBezierSeries*>(back->FindComponent("Bezier1"));
    auto* d2 = dynamic_cast<TDeltaPointSeries*>(back->FindComponent("Delta1"));
    auto* i2 = dynamic_cast<TImagePointSeries*>(back->FindComponent("Image1"));
    auto* j2 = dynamic_cast<TBarJoinSeries*>(back->FindComponent("Join1"));
    ASSERT_TRUE(b2 && d2 && i2 && j2) << text;
    EXPECT_EQ(b2->BezierStyle(), bsBezier4);
    EXPECT_EQ(b2->NumBezierPoints(), 10);
    EXPECT_EQ(d2->ImageStyle(), disHands);
    EXPECT_FALSE(i2->ImageTransparent());
    EXPECT_EQ(j2->JoinPen()->Width(), 3);
}

// Setting the style loads its set of pictures, also the style in force:
// pictures set by hand give way to the built-in ones.
TEST(ImaPoint, SettingTheStyleLoadsItsPictures) {
    TDeltaPointSeries fresh(nullptr);
    for (TDeltaImageStyle style : {disSmiles, disHands}) {
        TDeltaPointSeries d(nullptr);
        d.SetImageStyle(style);
        auto own = TwoColourPicture(5, 6);
        d.SetEqualImage(own.get());
        d.SetImageStyle(style);
        EXPECT_NE(d.EqualImage()->Width(), 5) << style;
        fresh.SetImageStyle(style);
        EXPECT_EQ(d.EqualImage()->Width(), fresh.EqualImage()->Width()) << style;
        EXPECT_EQ(d.EqualImage()->Bitmap()->Canvas()->Pixels(10, 10), fresh.EqualImage()->Bitmap()->Canvas()->Pixels(10, 10))
            << style;
    }
}

// Pictures set by hand come back from a save and a load whatever the style:
// the style read after them does not load its own set over them.
TEST(PictureSeries, DeltaPicturesSetByHandSurviveASaveAndALoad) {
    SeriesForm f;
    auto* d = f.Add<TDeltaPointSeries>("Delta1");
    d->SetImageStyle(disHands);
    auto own = TwoColourPicture(5, 6);
    d->SetEqualImage(own.get());
    const int greater = d->GreaterImage()->Width();
    const std::string text = ComponentToText(f.form.get());
    f.form.reset();
    std::unique_ptr<TForm> back(new TForm(nullptr));
    ComponentFromText(text, back.get());
    auto* d2 = dynamic_cast<TDeltaPointSeries*>(back->FindComponent("Delta1"));
    ASSERT_NE(d2, nullptr) << text;
    EXPECT_EQ(d2->ImageStyle(), disHands);
    EXPECT_EQ(d2->EqualImage()->Width(), 5);
    EXPECT_EQ(d2->EqualImage()->Height(), 6);
    EXPECT_EQ(d2->EqualImage()->Bitmap()->Canvas()->Pixels(2, 1), clBlue);
    EXPECT_EQ(d2->GreaterImage()->Width(), greater);
}

// A pointer's brush and pen, and a rectangle chosen for a pointer its series
// starts in another style, come back after a save and a load; pointers left as
// their series made them are written as before.
TEST(PictureSeries, PointerLooksSurviveASaveAndALoad) {
    SeriesForm f;
    const std::string starting = [] {
        SeriesForm plain;
        plain.Add<TMyPointSeries>("Coloured");
        plain.Add<TMyPointSeries>("Square");
        plain.Add<TBubbleSeries>("Bubble");
        plain.Add<TPointSeries>("Point");
        return ComponentToText(plain.form.get());
    }();
    for (const char* absent : {"Pointer.Brush", "Pointer.Pen", "Pointer.Style = psRectangle"})
        EXPECT_EQ(starting.find(absent), std::string::npos) << absent << "\n" << starting;
    auto* coloured = f.Add<TMyPointSeries>("Coloured");
    coloured->Pointer()->Brush()->SetColor(clLime);
    coloured->Pointer()->Pen()->SetColor(clBlue);
    coloured->Pointer()->Pen()->SetWidth(2);
    auto* square = f.Add<TMyPointSeries>("Square");
    ASSERT_EQ(square->Pointer()->Style(), psDiamond);
    square->Pointer()->SetStyle(psRectangle);
    auto* bubble = f.Add<TBubbleSeries>("Bubble");
    ASSERT_EQ(bubble->Pointer()->Style(), psCircle);
    bubble->Pointer()->SetStyle(psRectangle);
    auto* point = f.Add<TPointSeries>("Point");
    point->Pointer()->Brush()->SetStyle(bsCross);
    point->Pointer()->Pen()->SetVisible(false);
    const std::string text = ComponentToText(f.form.get());
    std::unique_ptr<TForm> back(new TForm(nullptr));
    ComponentFromText(text, back.get());
    auto* c2 = dynamic_cast<TMyPointSeries*>(back->FindComponent("Coloured"));
    auto* s2 = dynamic_cast<TMyPointSeries*>(back->FindComponent("Square"));
    auto* b2 = dynamic_cast<TBubbleSeries*>(back->FindComponent("Bubble"));
    auto* p2 = dynamic_cast<TPointSeries*>(back->FindComponent("Point"));
    ASSERT_TRUE(c2 && s2 && b2 && p2) << text;
    EXPECT_EQ(c2->Pointer()->Brush()->Color(), clLime) << text;
    EXPECT_EQ(c2->Pointer()->Pen()->Color(), clBlue) << text;
    EXPECT_EQ(c2->Pointer()->Pen()->Width(), 2) << text;
    EXPECT_EQ(c2->Pointer()->Style(), psDiamond);
    EXPECT_EQ(s2->Pointer()->Style(), psRectangle) << text;
    EXPECT_EQ(b2->Pointer()->Style(), psRectangle) << text;
    EXPECT_EQ(p2->Pointer()->Brush()->Style(), bsCross) << text;
    EXPECT_FALSE(p2->Pointer()->Pen()->Visible()) << text;
    // Set back to how their series made them, the pointers are written as before.
    coloured->Pointer()->Brush()->SetColor(clPlotAuto);
    coloured->Pointer()->Pen()->SetColor(clBlack);
    coloured->Pointer()->Pen()->SetWidth(1);
    square->Pointer()->SetStyle(psDiamond);
    bubble->Pointer()->SetStyle(psCircle);
    point->Pointer()->Brush()->SetStyle(bsSolid);
    point->Pointer()->Pen()->SetVisible(true);
    EXPECT_EQ(ComponentToText(f.form.get()), starting);
}

TEST(PictureSeries, TypesRegisterAtTheirUnitsStartUp) {
    using namespace PlotExtended;
    struct Unit {
        void (*start)();
        void (*stop)();
    } units[] = {{PlotMapSeriesInitialization, PlotMapSeriesFinalization}, {PlotGaugesInitialization, PlotGaugesFinalization},
                 {PlotFunnelInitialization, PlotFunnelFinalization},       {PlotPyramidInitialization, PlotPyramidFinalization},
                 {PlotVolumePipeInitialization, PlotVolumePipeFinalization}, {PlotDonutInitialization, PlotDonutFinalization},
                 {PlotBezieInitialization, PlotBezieFinalization},         {ImageBarInitialization, ImageBarFinalization},
                 {ImaPointInitialization, ImaPointFinalization},           {MyPointInitialization, MyPointFinalization}};
    for (const Unit& u : units) u.start();
    struct Case {
        TClass cls;
        const AnsiString* description;
        const AnsiString* page;
        int gallery;
    } cases[] = {
        {TMapSeries::StaticClass(), &PlotMsg_GalleryMap, &::PlotMsg_GalleryExtended, 1},
        {TGaugeSeries::StaticClass(), &PlotMsg_GalleryGauge, &::PlotMsg_GalleryExtended, 1},
        {TFunnelSeries::StaticClass(), &PlotMsg_FunnelSeries, &PlotMsg_GalleryStats, 1},
        {TPyramidSeries::StaticClass(), &PlotMsg_GalleryPyramid, &::PlotMsg_GalleryExtended, 2},
        {TVolumePipeSeries::StaticClass(), &PlotMsg_GalleryVolumePipe, &PlotMsg_GalleryStats, 1},
        {TDonutSeries::StaticClass(), &PlotMsg_GalleryDonut, &::PlotMsg_GalleryExtended, 1},
        {TBezierSeries::StaticClass(), &PlotMsg_GalleryBezier, &::PlotMsg_GalleryExtended, 1},
        {TImageBarSeries::StaticClass(), &PlotMsg_ImageBarSeries, &PlotMsg_GallerySamples, 1},
        {TImagePointSeries::StaticClass(), &PlotMsg_ImagePointSeries, &PlotMsg_GallerySamples, 1},
        {TDeltaPointSeries::StaticClass(), &PlotMsg_DeltaPointSeries, &PlotMsg_GallerySamples, 1},
        {TMyPointSeries::StaticClass(), &PlotMsg_GalleryLinePoint, &PlotMsg_GallerySamples, 1},
        {TBarJoinSeries::StaticClass(), &PlotMsg_GalleryBarJoin, &PlotMsg_GallerySamples, 1},
    };
    for (const Case& k : cases) {
        TPlotSeriesType* t = PlotSeriesTypes->Find(k.cls);
        ASSERT_NE(t, nullptr) << k.cls->ClassName().c_str();
        EXPECT_EQ(t->Description, k.description) << k.cls->ClassName().c_str();
        EXPECT_EQ(t->GalleryPage, k.page) << k.cls->ClassName().c_str();
        EXPECT_EQ(t->NumGallerySeries, k.gallery) << k.cls->ClassName().c_str();
    }
    for (const Unit& u : units) u.stop();
    for (const Case& k : cases) EXPECT_EQ(PlotSeriesTypes->Find(k.cls), nullptr);
}

class BarJoinOnAForm : public ChartOnAForm {};

// The join line runs from tip to tip of pointed bars in every view, also in
// a view turned to the left, which draws the bars from the last.
TEST_F(BarJoinOnAForm, PointedBarsJoinAtTheirTipsInEveryView) {
    TChart* chart = NewChartOnForm();
    auto* s = new TBarJoinSeries(FForm);
    chart->AddSeries(s);
    s->Marks()->SetVisible(false);
    s->SetColorEachPoint(false);
    s->SetSeriesColor(clYellow);
    s->JoinPen()->SetColor(clRed);
    s->JoinPen()->SetWidth(2);
    s->SetBarStyle(bsPyramid);
    const double values[] = {30, 70, 50};
    for (double v : values) s->Add(v);
    chart->LeftAxis()->SetMinMax(0, 100);
    FForm->Show();
    for (const View& v : Views) {
        ShowView(chart, v);
        for (int i = 0; i < 4; ++i) {
            // A quarter of the way from one tip to the next, and three quarters.
            const int from = i / 2, half = s->BarSize() / 2, x0 = s->CalcXPos(from) + half, x1 = s->CalcXPos(from + 1) + half;
            const int y0 = s->CalcYPosValue(values[from]), y1 = s->CalcYPosValue(values[from + 1]);
            const int part = i % 2 ? 3 : 1, x = x0 + (x1 - x0) * part / 4, y = y0 + (y1 - y0) * part / 4;
            const TPoint p = v.is3D ? chart->Canvas3D()->Calculate3DPosition(x, y, s->MiddleZ) : TPoint(x, y);
            int red = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    red += GetWindowPixel(FForm->Handle(), p.x + dx, p.y + dy) == static_cast<COLORREF>(ColorToRGB(clRed));
            EXPECT_GT(red, 0) << "rotation " << v.rotation << (v.is3D ? " 3D" : " 2D") << ", join " << i / 2 << "-" << i / 2 + 1 << ", quarter " << (i % 2 ? 3 : 1);
        }
    }
}
