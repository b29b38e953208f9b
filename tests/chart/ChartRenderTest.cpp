// Whole charts placed from a form resource and drawn end to end onto bitmaps,
// in 2D and 3D: where titles, legend, walls and axes land; and a few whole
// renders compared pixel for pixel with stored pictures, so that any change
// of the drawing shows. To accept a deliberate change, run this program with
// KW_REGENERATE_CHART_PICTURES=1 (see README) and commit the new pictures.
#include "chart/engine/Chart.h"
#include "chart/engine/PlotSeries.h"

#include "platform/rtl/ComponentStream.h"
#include "platform/win/Forms.h"
#include "tests/support/ChartBitmap.h"
#include "tests/support/ChartPictures.h"
#include "tests/support/LiveChart.h"
#include "tests/support/ComponentText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

const char* const kRenderForm = R"(object RenderForm: TForm
  Left = 0
  Top = 0
  Width = 420
  Height = 320
  object Chart1: TChart
    Left = 0
    Top = 0
    Width = 400
    Height = 300
    Title.Text.Strings = (
      'Module temperatures')
    Foot.Text.Strings = (
      'foot')
    LeftAxis.Title.Caption = 'T, C'
    BottomAxis.Title.Caption = 'Points'
    object Hot: TChartSeries
      Title = 'Hot side'
    end
    object Cold: TChartSeries
      Title = 'Cold side'
    end
  end
end
)";

struct RenderFixture {
    TForm form{nullptr};
    TChart* chart = nullptr;
    std::unique_ptr<TBitmap> bitmap = WhiteChartBitmap(400, 300);
    explicit RenderFixture(bool is3D) {
        RegisterClasses({TChartSeries::StaticClass()});
        static const bool registered = RegisterFormResource("TRenderForm", kRenderForm);
        (void)registered;
        ReadComponentRes("TRenderForm", &form);
        chart = dynamic_cast<TChart*>(form.FindComponent("Chart1"));
        chart->SetView3D(is3D);
        for (int s = 0; s < 2; ++s)
            for (int t = 0; t < 20; ++t) chart->GetSeries(s)->AddXY(t, s == 0 ? 40 + t : 10 - t * 0.5);
    }
    void Render() { RenderChart(chart, bitmap.get()); }
    TColor Pixel(int x, int y) const { return bitmap->Canvas()->Pixels(x, y); }
};

TEST(ChartRender, TwoDimensionalChartEndToEnd) {
    RenderFixture f(false);
    ASSERT_NE(f.chart, nullptr);
    f.Render();
    TChart* chart = f.chart;
    // Margins 3 % and 4 % inside the panel's raised bevel (one pixel): the
    // chart starts as (13, 13, 387, 287). The vertical legend comes first, on
    // the right, below the top by TopPos 10 % of the bounds; the chart gives
    // way.
    const TRect legend = chart->Legend()->ShapeBounds;
    EXPECT_EQ(legend.Top, 30);
    EXPECT_EQ(legend.Right, 387 - 3 - 1 - 1);
    // The title starts at the top, the foot ends at the bottom, both centred
    // over what the legend left.
    const TRect title = chart->Title()->ShapeBounds;
    EXPECT_EQ(title.Top, 13);
    const int centre = (13 + legend.Left - 3 * 374 / 100) / 2;
    EXPECT_NEAR((title.Left + title.Right) / 2, centre, 1);
    EXPECT_NEAR((chart->Foot()->ShapeBounds.Left + chart->Foot()->ShapeBounds.Right) / 2, centre, 1);
    EXPECT_EQ(chart->Foot()->ShapeBounds.Bottom, 287 + 1);
    EXPECT_EQ(chart->Legend()->Items()[0]->Text(), "Hot side");
    // The plot area sits between them; the axes took room on the left and
    // below for their labels and titles.
    const TRect r = chart->ChartRect;
    EXPECT_GT(r.Top, title.Bottom);
    EXPECT_LT(r.Right, legend.Left);
    EXPECT_GT(r.Left, 13 + 10);
    EXPECT_LT(r.Bottom, chart->Foot()->ShapeBounds.Top);
    // The back wall's frame and the two axis lines.
    EXPECT_EQ(f.Pixel((r.Left + r.Right) / 2, r.Top), clBlack);
    EXPECT_EQ(f.Pixel(r.Left, (r.Top + r.Bottom) / 2), clBlack);
    EXPECT_EQ(f.Pixel((r.Left + r.Right) / 2, r.Bottom), clBlack);
    EXPECT_EQ(chart->LeftAxis()->AxisLinePos, r.Left);
    EXPECT_EQ(chart->BottomAxis()->AxisLinePos, r.Bottom);
    EXPECT_TRUE(chart->LeftAxis()->VisibleInDrawing);
    EXPECT_FALSE(chart->RightAxis()->VisibleInDrawing);
}

TEST(ChartRender, ThreeDimensionalChartHasItsWalls) {
    RenderFixture f(true);
    f.Render();
    TChart* chart = f.chart;
    const TRect r = chart->ChartRect;
    EXPECT_GT(chart->Width3D, 0);
    // The left wall lies from the front to the back at x = left: the light
    // yellow plane shows between the front and the back edges.
    TCanvas3D* canvas = chart->Canvas3D();
    const TPoint back = canvas->Calculate3DPosition(r.Left, (r.Top + r.Bottom) / 2, chart->Width3D);
    EXPECT_EQ(f.Pixel((r.Left + back.x) / 2, (r.Top + r.Bottom) / 2 - 20), static_cast<TColor>(0x80FFFF));
    // The bottom wall below, white and framed.
    const TPoint bottomBack = canvas->Calculate3DPosition((r.Left + r.Right) / 2, r.Bottom, chart->Width3D);
    EXPECT_EQ(bottomBack.y, r.Bottom - chart->Height3D);
}

// Where the axis title (drawn red) and the labels (drawn grey) land beside a
// vertical axis, over the plot's height: the title's edge nearest the axis
// and the labels' edge farthest from it. -1 when nothing of the kind is drawn.
struct TitleAndLabelEdges {
    int Title = -1, Label = -1;
};

TitleAndLabelEdges TitleAndLabelEdgesBeside(const ChartOnBitmap& f, TChartAxis* axis, bool left) {
    const TRect r = f.chart->ChartRect;
    TitleAndLabelEdges e;
    const int width = f.target->Width();
    for (int y = r.Top; y <= r.Bottom; ++y)
        for (int x = left ? 2 : r.Right + 1; x < (left ? r.Left : width - 3); ++x) {   // inside the bevel
            const TColor c = f.Pixel(x, y);
            const int red = c & 0xFF, green = (c >> 8) & 0xFF, blue = (c >> 16) & 0xFF;
            const bool title = red > green + 80 && red > blue + 80;
            const bool label = red < 160 && red == green && green == blue;
            if (title)
                e.Title = e.Title == -1 ? x : left ? std::max(e.Title, x) : std::min(e.Title, x);
            else if (label && (left ? x < axis->AxisLinePos - 8 : x > axis->AxisLinePos + 8))
                e.Label = e.Label == -1 ? x : left ? std::min(e.Label, x) : std::max(e.Label, x);
        }
    return e;
}

// A chart with no legend and one blue line series on the given vertical axis,
// so that only the axes' titles and labels are red or grey beside it.
TLineSeries* BlueLineBesideTheAxes(TChart* chart, TVertAxis axis) {
    chart->Legend()->SetVisible(false);
    auto* s = new TLineSeries(chart);
    chart->AddSeries(s);
    s->SetVertAxis(axis);
    s->SetSeriesColor(clBlue);
    return s;
}

// A chart with one point: both ends of each axis are that point's value, and
// the label drawn is the value itself. The room the labels take must hold
// it, or the axis title (red here) is written over it.
TEST(ChartRender, OnePointLeavesRoomForItsLabelBesideTheAxisTitle) {
    struct Case {
        double y;
        TVertAxis axis;
    } cases[] = {{12.94, aLeftAxis}, {11852.95, aRightAxis}, {0.125, aLeftAxis}};
    for (const Case& c : cases) {
        for (int points : {1, 2}) {
            ChartOnBitmap f(false, 400, 300);
            TChart* chart = f.chart.get();
            TLineSeries* s = BlueLineBesideTheAxes(chart, c.axis);
            for (int i = 0; i < points; ++i) s->AddXY(0.5 + i, c.y + i * c.y / 10);
            TChartAxis* axis = c.axis == aLeftAxis ? chart->LeftAxis() : chart->RightAxis();
            axis->Title()->SetCaption("dT [C]");
            axis->Title()->Font()->SetColor(clRed);
            chart->BottomAxis()->Title()->SetCaption("I [A]");
            RenderChart(chart, f.target.get());
            const bool left = c.axis == aLeftAxis;
            const TitleAndLabelEdges e = TitleAndLabelEdgesBeside(f, axis, left);
            ASSERT_NE(e.Title, -1) << "title drawn, " << c.y << " " << points;
            ASSERT_NE(e.Label, -1) << "label drawn, " << c.y << " " << points;
            EXPECT_TRUE(left ? e.Title < e.Label : e.Title > e.Label)
                << c.y << " with " << points << " point(s): title to " << e.Title << ", label from " << e.Label;
        }
    }
}

// The labels between the ends can print wider than the ends: an axis from 0
// to 5.2 steps by 0.5 and ends at "5" and "0", but "4.5" and "3.5" lie
// between. The room the labels take must hold the widest drawn, or the axis
// title is written over it (the Z-meter's Seebeck voltage chart). So too on
// a logarithmic axis from 2 to 8, whose labels step by 0.1 from "2" to "8".
TEST(ChartRender, LabelsWiderThanTheEndsStayClearOfTheAxisTitle) {
    struct Case {
        double min, max;
        TVertAxis axis;
        bool logarithmic;
    } cases[] = {{0, 5.2, aLeftAxis, false}, {0, 6.1, aLeftAxis, false},   {5, 9, aLeftAxis, false},
                 {0, 5.2, aRightAxis, false}, {-10, 10.4, aLeftAxis, false}, {2, 8, aLeftAxis, true}};
    for (const Case& c : cases) {
        ChartOnBitmap f(false, 378, 276);
        TChart* chart = f.chart.get();
        TLineSeries* s = BlueLineBesideTheAxes(chart, c.axis);
        for (int i = 0; i < 50; ++i) s->AddXY(i * 0.1, c.min + (c.max - c.min) * 0.6 * (1 - std::exp(-i / 10.0)));
        TChartAxis* axis = c.axis == aLeftAxis ? chart->LeftAxis() : chart->RightAxis();
        axis->Title()->SetCaption("Seebeck voltage [mV]");
        axis->Title()->Font()->SetColor(clRed);
        axis->SetMinMax(c.min, c.max);
        axis->SetLogarithmic(c.logarithmic);
        chart->BottomAxis()->Title()->SetCaption("Time [sec]");
        chart->BottomAxis()->SetMinMax(0, 5);
        RenderChart(chart, f.target.get());
        const bool left = c.axis == aLeftAxis;
        const TitleAndLabelEdges e = TitleAndLabelEdgesBeside(f, axis, left);
        ASSERT_NE(e.Title, -1) << c.min << ".." << c.max;
        ASSERT_NE(e.Label, -1) << c.min << ".." << c.max;
        EXPECT_TRUE(left ? e.Title < e.Label : e.Title > e.Label)
            << c.min << ".." << c.max << ": title to " << e.Title << ", labels from " << e.Label;
    }
}

// The left axis' room is measured while the chart is laid out, before the
// bottom axis takes its room: over a taller axis 0 ... 9 may step by 0.5
// ("8.5"), the final, shorter axis by 1 ("9"). The room beside the axis is
// that of the labels drawn: the widest of them plus a blank, no more.
TEST(ChartRender, TheLabelsRoomIsThatOfTheLabelsTheFinalAxisDraws) {
    bool stepChanged = false;
    for (int height = 200; height <= 420; height += 20) {
        ChartOnBitmap f(false, 300, height);
        TChart* chart = f.chart.get();
        chart->Legend()->SetVisible(false);
        auto* s = new TLineSeries(chart);
        chart->AddSeries(s);
        for (int i = 0; i <= 9; ++i) s->AddXY(i, i);
        TChartAxis* axis = chart->LeftAxis();
        axis->Title()->SetCaption("dT [C]");
        axis->SetMinMax(0, 9);
        chart->BottomAxis()->Title()->SetCaption("I [A]");
        RenderChart(chart, f.target.get());
        const double drawnStep = axis->CalcIncrement();
        TCanvas3D* canvas = chart->Canvas3D();
        canvas->AssignFont(axis->LabelsFont());
        int widest = 0;
        for (double v = std::trunc(9 / drawnStep) * drawnStep; v >= -1e-9; v -= drawnStep)
            widest = std::max(widest, canvas->TextWidth(axis->LabelValue(v)));
        EXPECT_EQ(axis->LabelsPos - axis->TitlePos, widest + canvas->TextWidth(" "))
            << "height " << height << ", step " << drawnStep;
        // The same axis lengthened by (at least) the bottom labels' room, as
        // it was when its room was measured.
        axis->EndPixel += chart->BottomAxis()->TitlePos - chart->ChartRect.Bottom;
        axis->RecalcSizeCenter();
        if (axis->CalcIncrement() != drawnStep) stepChanged = true;
    }
    EXPECT_TRUE(stepChanged) << "no height made the layout's step differ from the drawn one";
}

// Staggered custom labels on a left axis, each in its own colour: the label
// moved out is written in its own font, not in that of the last label, which
// measuring the labels' room left on the canvas.
TEST(ChartRender, AStaggeredCustomLabelKeepsItsOwnFont) {
    ChartOnBitmap f(false, 400, 300);
    TChart* chart = f.chart.get();
    chart->Legend()->SetVisible(false);
    auto* s = new TLineSeries(chart);
    chart->AddSeries(s);
    s->SetSeriesColor(clBlack);
    for (int i = 0; i <= 10; ++i) s->AddXY(i, i);
    TChartAxis* axis = chart->LeftAxis();
    axis->SetLabelsAlternate(true);
    const TColor colours[] = {clRed, clBlack, clBlue};
    for (int i = 0; i < 3; ++i) axis->Items().Add(2 + 3 * i, "Label")->Font()->SetColor(colours[i]);
    RenderChart(chart, f.target.get());
    // Each label's colour is counted on its own rows, left of the axis.
    for (int i = 0; i < 3; ++i) {
        const int y = axis->CalcYPosValue(2 + 3 * i);
        int own = 0;
        for (int row = y - 6; row <= y + 6; ++row)
            for (int x = 2; x < axis->AxisLinePos - 6; ++x) {
                const TColor c = f.Pixel(x, row);
                const int red = c & 0xFF, green = (c >> 8) & 0xFF, blue = (c >> 16) & 0xFF;
                const bool reddish = red > green + 80 && red > blue + 80, bluish = blue > red + 80 && blue > green + 80;
                own += colours[i] == clRed ? reddish : colours[i] == clBlue ? bluish : (red < 100 && green < 100 && blue < 100);
            }
        EXPECT_GT(own, 10) << "label " << i << " in its own colour";
    }
}

// In a rotated 3D view the bottom axis runs shorter on the screen than in
// the flat chart; its labels must still keep apart. Each label is seen where
// the canvas writes it: its projected point, centred, its text's width.
struct TLabelSpans : public TObject {
    TCanvas3D* Canvas = nullptr;
    std::vector<std::pair<int, int>> Spans;
    void Drawn(TChartAxis*, int& X, int& Y, int& Z, AnsiString& Text, bool&) {
        const TPoint p = Canvas->Calculate3DPosition(X, Y, Z);
        const int w = Canvas->TextWidth(Text);
        Spans.emplace_back(p.x - w / 2, p.x + w / 2);
    }
};

TEST(ChartRender, RotatedViewKeepsTheBottomLabelsApart) {
    for (int rotation : {360, 345, 330, 300}) {
        ChartOnBitmap f(true, 400, 300);
        TChart* chart = f.chart.get();
        chart->Legend()->SetVisible(false);
        chart->View3DOptions()->SetOrthogonal(false);
        chart->View3DOptions()->SetRotation(rotation);
        chart->View3DOptions()->SetElevation(345);
        auto* s = new TLineSeries(chart);
        chart->AddSeries(s);
        for (int i = 0; i <= 6; ++i) s->AddXY(2.2 + i * 0.1, i % 3);
        TLabelSpans labels;
        labels.Canvas = chart->Canvas3D();
        chart->BottomAxis()->OnDrawLabel = TAxisDrawLabelEvent(&labels, &TLabelSpans::Drawn);
        RenderChart(chart, f.target.get());
        ASSERT_GE(labels.Spans.size(), 3u) << rotation;
        std::sort(labels.Spans.begin(), labels.Spans.end());
        for (size_t i = 1; i < labels.Spans.size(); ++i)
            EXPECT_LT(labels.Spans[i - 1].second, labels.Spans[i].first)
                << "rotation " << rotation << ": label " << i << " runs into the one before";
    }
}

// --- stored pictures ---------------------------------------------------------------------

TEST(ChartPictures, WholeChartsLookAsStored) {
    {
        RenderFixture f(false);
        f.Render();
        ExpectChartPicture(f.bitmap.get(), "chart-2d");
    }
    {
        RenderFixture f(true);
        f.chart->Legend()->SetAlignment(laBottom);
        f.chart->Legend()->SetCheckBoxes(true);
        f.chart->LeftWall()->SetSize(8);
        f.Render();
        ExpectChartPicture(f.bitmap.get(), "chart-3d-walls");
    }
    {
        LiveChart live;
        for (int t = 0; t < 520; ++t) live.AddReading(30 + 5 * std::sin(t * 0.05), 2 + 3 * std::cos(t * 0.07));
        auto bitmap = WhiteChartBitmap(247, 166);
        RenderChart(live.chart, bitmap.get());
        ExpectChartPicture(bitmap.get(), "live-chart");
    }
}

}  // namespace


// A monochrome chart shows no colour, whatever the direction of its
// background gradient.
TEST(ChartRender, MonochromeChartShowsNoColourInAnyBackgroundGradient) {
    for (TGradientDirection direction : {gdTopBottom, gdFromCenter, gdRadial}) {
        ChartOnBitmap f(false, 200, 150);
        TChart* chart = f.chart.get();
        chart->Gradient()->SetVisible(true);
        chart->Gradient()->SetDirection(direction);
        chart->Gradient()->SetStartColor(clRed);
        chart->Gradient()->SetEndColor(clBlue);
        chart->SetMonochrome(true);
        RenderChart(chart, f.target.get());
        int coloured = 0;
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 200; ++x) {
                const TRGB p = RGBValue(f.Pixel(x, y));
                coloured += p.Red != p.Green || p.Green != p.Blue;
            }
        EXPECT_EQ(coloured, 0) << "direction " << direction;
    }
}

// In a zoomed 3D view a turned mark text shrinks with the zoom as an
// upright one does: its length is the upright text's width.
TEST(ChartRender, ATurnedMarkTextTakesTheZoomOnce) {
    // The extent of the red text: along the text, and across it.
    auto drawn = [](int angle, int zoom) {
        ChartOnBitmap f(true, 300, 240);
        TChart* chart = f.chart.get();
        chart->Legend()->SetVisible(false);
        chart->View3DOptions()->SetZoom(zoom);
        auto* s = new TPointSeries(chart);
        chart->AddSeries(s);
        s->SetSeriesColor(clBlue);
        s->AddXY(1, 5, "WWWWW");
        s->Marks()->SetVisible(true);
        s->Marks()->SetTransparent(true);
        s->Marks()->SetAngle(angle);
        s->Marks()->Font()->SetColor(clRed);
        s->Marks()->Font()->SetSize(16);
        RenderChart(chart, f.target.get());
        TRect box(300, 240, -1, -1);
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 300; ++x) {
                const TRGB p = RGBValue(f.Pixel(x, y));
                if (p.Red < 150 || p.Green > 100 || p.Blue > 100) continue;
                box = TRect(std::min<int>(box.Left, x), std::min<int>(box.Top, y), std::max<int>(box.Right, x + 1),
                            std::max<int>(box.Bottom, y + 1));
            }
        return angle == 0 ? std::pair{box.Width(), box.Height()} : std::pair{box.Height(), box.Width()};
    };
    for (int zoom : {100, 50, 150}) {
        const auto upright = drawn(0, zoom), turned = drawn(90, zoom);
        EXPECT_NEAR(turned.first, upright.first, 2) << "zoom " << zoom << ": length along the text";
        EXPECT_NEAR(turned.second, upright.second, 2) << "zoom " << zoom << ": height across the text";
    }
}

// An axis angle below zero turns the labels or the title as the angle a whole
// turn above it does: the label box turns with the text, and the label room
// and the placement at 90 and 270 apply. The angle set is the one saved and
// read back.
TEST(ChartRender, ANegativeAxisAngleDrawsAsItsPositiveTwin) {
    enum TurnedText { labels, title };
    struct Case {
        bool bottom;
        TurnedText text;
        int negative, positive;
    } cases[] = {{true, labels, -90, 270},  {true, labels, -270, 90},  {true, labels, -45, 315},
                 {true, labels, -420, 300}, {false, labels, -90, 270}, {false, labels, -270, 90},
                 {false, labels, -180, 180}, {true, title, -90, 270},  {false, title, -270, 90},
                 {false, title, -90, 270}};
    const auto axisOf = [](TChart* chart, const Case& c) { return c.bottom ? chart->BottomAxis() : chart->LeftAxis(); };
    const auto angleOf = [&](TChart* chart, const Case& c) {
        TChartAxis* axis = axisOf(chart, c);
        return c.text == labels ? axis->LabelsAngle() : axis->Title()->Angle();
    };
    // The chart with the angle set, saved and read back into a new chart, and
    // drawn: the angle read back and every pixel, row by row.
    const auto draw = [&](const Case& c, int angle, int& readBack) {
        ChartOnBitmap saved(false, 360, 280);
        TChartAxis* axis = axisOf(saved.chart.get(), c);
        if (c.text == labels)
            axis->SetLabelsAngle(angle);
        else
            axis->Title()->SetAngle(angle);
        ChartOnBitmap f(false, 360, 280);
        ComponentFromText(ComponentToText(saved.chart.get()), f.chart.get());
        TChart* chart = f.chart.get();
        readBack = angleOf(chart, c);
        chart->Legend()->SetVisible(false);
        chart->LeftAxis()->Title()->SetCaption("Seebeck voltage [mV]");
        chart->BottomAxis()->Title()->SetCaption("Time [sec]");
        if (c.text == labels) {
            TPlotShape* box = axisOf(chart, c)->Items().Format();
            box->SetTransparent(false);
            box->SetColor(clYellow);
        }
        auto* s = new TLineSeries(chart);
        chart->AddSeries(s);
        for (int i = 0; i <= 5; ++i) s->AddXY(i * 10, 100 + i * i * 25);
        RenderChart(chart, f.target.get());
        std::vector<unsigned char> picture;
        for (int y = 0; y < f.target->Height(); ++y) {
            const auto* row = static_cast<const unsigned char*>(f.target->ScanLine(y));
            picture.insert(picture.end(), row, row + 3 * f.target->Width());
        }
        return picture;
    };
    for (const Case& c : cases) {
        const char* what = c.text == labels ? "labels" : "title";
        int negativeRead = 0, positiveRead = 0;
        const auto negative = draw(c, c.negative, negativeRead), positive = draw(c, c.positive, positiveRead);
        EXPECT_TRUE(negative == positive) << (c.bottom ? "bottom " : "left ") << what << " at " << c.negative
                                          << " draws as at " << c.positive;
        EXPECT_EQ(negativeRead, c.negative % 360) << what << ": the angle set is kept";
        EXPECT_EQ(positiveRead, c.positive) << what;
    }
}
