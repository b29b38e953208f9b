// The point 3D and bubble 3D series: depth bands, the joining line over
// skipped points, base lines, bubble sizes and extremes, clicks on markers,
// registration.
#include "chart/series/PlotPoin3.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotExtendedConst.h"

#include "platform/rtl/Math.h"
#include "platform/win/Forms.h"
#include "support/ChartOnAForm.h"
#include "support/FormTest.h"
#include "support/SeriesPlot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

struct Plot : SeriesPlot {
    Plot() {
        bitmap->Canvas()->Brush()->SetColor(clWhite);
        bitmap->Canvas()->FillRect(TRect(0, 0, 200, 150));
        chart->DepthAxis()->SetMinMax(0, 100);
    }
    template <class S>
    S* Add3D() {
        auto* s = Add<S>();
        s->SetColorEachPoint(false);
        return s;
    }
};

}  // namespace

TEST(PlotPoin3, DepthBandIsAtLeastOnePixelEachSide) {
    Plot p;
    auto* s = p.Add3D<TPoint3DSeries>();
    s->AddXYZ(50, 50, 40);
    p.Layout(s);
    const int middle = s->CalcZPos(0);
    s->CalcZPositions(0);  // DepthSize 0
    EXPECT_EQ(s->MiddleZ, middle);
    EXPECT_EQ(s->StartZ, middle - 1);
    EXPECT_EQ(s->EndZ, middle + 1);
    s->SetDepthSize(10);
    EXPECT_EQ(s->MaxZValue(), 50);
    const int half = p.chart->DepthAxis()->CalcSizeValue(10) / 2;
    s->CalcZPositions(0);
    EXPECT_EQ(s->StartZ, middle - std::max(1, half));
    EXPECT_EQ(s->EndZ, middle + std::max(1, half));
}

TEST(PlotPoin3, LineJoinsDrawnPointsAndSkipsNullOnes) {
    Plot p;
    auto* s = p.Add3D<TPoint3DSeries>();
    s->Pointer()->SetVisible(false);
    s->LinePen()->SetColor(clBlue);
    s->AddXYZ(10, 10, 0);
    p.Draw(s);
    EXPECT_EQ(p.Count(clBlue), 0);  // one point: no line
    // The middle point is null: the line runs from the first to the third.
    s->AddXYZ(50, 90, 0);
    s->AddXYZ(90, 10, 0);
    s->SetNull(1);
    p.Draw(s);
    EXPECT_EQ(p.At(60, 100), clBlue);
    EXPECT_EQ(p.At(60, 40), clWhite);  // no line up to the null point
}

TEST(PlotPoin3, BaseLineOnlyWhenTheMarkerEndsAboveTheAxisBottom) {
    Plot p;
    auto* s = p.Add3D<TPoint3DSeries>();
    s->LinePen()->SetVisible(false);
    s->BaseLine()->SetVisible(true);
    s->BaseLine()->SetColor(clBlue);
    s->AddXYZ(50, 50, 0);  // pixel (60, 60), marker down to 64
    s->AddXYZ(80, 2, 0);   // pixel (90, 108): the marker reaches below 110
    p.Draw(s);
    EXPECT_EQ(p.At(60, 90), clBlue);
    EXPECT_EQ(p.At(60, 109), clBlue);
    EXPECT_EQ(p.Count(clBlue, TRect(88, 0, 93, 150)), 0);
}

TEST(PlotPoin3, BubbleSizesAreThePixelsOfTheRadius) {
    Plot p;
    auto* s = p.Add3D<TBubble3DSeries>();
    s->AddBubble(50, 50, 0, 10);
    p.Draw(s);
    EXPECT_EQ(s->Pointer()->HorizSize(), 10);
    EXPECT_EQ(s->Pointer()->VertSize(), 10);
    EXPECT_EQ(p.At(60, 55), clRed);
    // A radius too small for a pixel, and a negative one, have no size: at
    // most the point's own pixel is drawn, and nothing fails.
    for (double radius : {0.001, -5.0}) {
        s->Clear();
        p.bitmap->Canvas()->Brush()->SetColor(clWhite);
        p.bitmap->Canvas()->FillRect(TRect(0, 0, 200, 150));
        s->AddBubble(50, 50, 0, radius);
        EXPECT_NO_THROW(p.Draw(s)) << radius;
        EXPECT_EQ(s->Pointer()->HorizSize(), 0) << radius;
        EXPECT_EQ(s->Pointer()->VertSize(), 0) << radius;
        EXPECT_GE(p.Count(clWhite, TRect(55, 55, 66, 66)), 11 * 11 - 1) << radius;
    }
}

TEST(PlotPoin3, BubbleExtremesAreWidenedByTheRadii) {
    Plot p;
    auto* s = p.Add3D<TBubble3DSeries>();
    s->AddBubble(1, 10, 20, 3);
    s->AddBubble(2, 11, 30, 1);
    EXPECT_EQ(s->MinYValue(), 7);
    EXPECT_EQ(s->MaxYValue(), 13);
    EXPECT_EQ(s->MinZValue(), 17);
    EXPECT_EQ(s->MaxZValue(), 31);
    TBubble3DSeries fresh(nullptr);
    EXPECT_TRUE(fresh.ColorEachPoint());
    EXPECT_FALSE(fresh.LinePen()->Visible());
    EXPECT_EQ(fresh.Pointer()->Style(), psCircle);
    TPoint3DSeries plain(nullptr);
    EXPECT_FALSE(s->IsValidSourceOf(&plain));
    EXPECT_TRUE(s->IsValidSourceOf(&fresh));
}

TEST(PlotPoin3, ClickOnAMarkerCallsTheHandler) {
    Plot p;
    auto* s = p.Add3D<TPoint3DSeries>();
    s->AddXYZ(10, 10, 0);
    s->AddXYZ(50, 50, 0);
    p.Layout(s);
    struct Catcher : TObject {
        std::vector<int> hits;
        void Click(TPoint3DSeries*, int index, int, int) { hits.push_back(index); }
    } catcher;
    s->OnClickPointer = TSeriesClickPointer3DEvent(&catcher, &Catcher::Click);
    EXPECT_EQ(s->Clicked(63, 57), 1);  // within the 4-pixel half sizes
    EXPECT_EQ(s->Clicked(64, 60), -1);
    EXPECT_EQ(catcher.hits, std::vector<int>{1});
    s->Pointer()->SetVisible(false);
    EXPECT_EQ(s->Clicked(60, 60), -1);
}

// Sample bubbles take their values below the other series' range rounded
// halves to even: a range of 12.5 gives values below 12, whatever the seed.
TEST(PlotPoin3, BubbleSamplesStayBelowTheRangeRoundedHalvesToEven) {
    Plot p;
    p.Add<TLineSeries>({{0, 0}, {1, 12.5}});
    auto* s = p.Add3D<TBubble3DSeries>();
    double highest = 0;
    for (std::uint32_t seed = 1; seed <= 30; ++seed) {
        SetRandSeed(seed);
        s->FillSampleValues(40);
        for (int i = 0; i < s->Count(); ++i) highest = std::max(highest, s->YValue(i));
    }
    EXPECT_EQ(highest, 11);
}

TEST(PlotPoin3, SubGalleryAndRegistration) {
    TPoint3DSeries point(nullptr);
    TBubble3DSeries bubble(nullptr);
    int points = 0, bubbles = 0;
    point.CreateSubGallery([&](const AnsiString&) { ++points; });
    bubble.CreateSubGallery([&](const AnsiString&) { ++bubbles; });
    EXPECT_EQ(points, 15);  // "Normal", seven looks, seven marker styles
    EXPECT_EQ(bubbles, 8);

    PlotPoin3Initialization();
    for (auto [cls, name] : {std::pair{TPoint3DSeries::StaticClass(), &PlotExtended::PlotMsg_GalleryPoint3D},
                             std::pair{TBubble3DSeries::StaticClass(), &PlotExtended::PlotMsg_GalleryBubble3D}}) {
        TPlotSeriesType* t = PlotSeriesTypes->Find(cls);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->Description, name);
        EXPECT_EQ(t->GalleryPage, &PlotExtended::PlotMsg_Gallery3D);
        EXPECT_EQ(t->NumGallerySeries, 1);
    }
    PlotPoin3Finalization();
}

// A chart at its real size on a shown form, clicked through mouse messages
// exactly where each point's marker is drawn, in flat-fronted and turned
// views: the click names that point.
class Point3DOnAForm : public ChartOnAForm {};

TEST_F(Point3DOnAForm, ClickingAMarkerNamesThatPointInEveryView) {
    auto* chart = NewChartOnForm();
    SeriesClicks clicks(chart);
    auto* s = new TPoint3DSeries(FForm);
    chart->AddSeries(s);
    s->Marks()->SetVisible(false);
    s->LinePen()->SetVisible(false);
    const double points[][3] = {{0, 10, 0}, {1, 80, 100}, {2, 30, 50}, {3, 60, 20}, {4, 90, 80}};
    for (const auto& q : points) s->AddXYZ(q[0], q[1], q[2]);
    chart->LeftAxis()->SetMinMax(0, 100);
    chart->BottomAxis()->SetMinMax(-0.5, 4.5);
    chart->DepthAxis()->SetMinMax(0, 100);
    FForm->Show();
    struct View {
        bool orthogonal;
        int rotation;
    };
    for (const View v : {View{true, 345}, View{false, 345}, View{false, 35}, View{false, 325}}) {
        chart->View3DOptions()->SetOrthogonal(v.orthogonal);
        chart->View3DOptions()->SetRotation(v.rotation);
        Settle();
        for (int i = 0; i < 5; ++i) {
            s->CalcZPositions(i);
            const TPoint at =
                chart->Canvas3D()->Calculate3DPosition(TPoint(s->CalcXPos(i), s->CalcYPos(i)), s->MiddleZ);
            clicks.indexes.clear();
            SendMessage(chart->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
            SendMessage(chart->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
            Settle();
            EXPECT_EQ(clicks.indexes, std::vector<int>{i})
                << (v.orthogonal ? "orthogonal " : "rotation ") << v.rotation << ", point " << i;
        }
    }
}
