// Axis labels, ticks and grid drawn into bitmaps: which values get labels
// (linear, logarithmic, event and series labels), where each text goes, and
// the tick, grid and line pixels.
#include "chart/engine/PlotEngine.h"
#include "chart/engine/PlotSeries.h"
#include "support/ChartOnAForm.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {
struct Text {
    std::string text;
    int x, y, z;
    int align;
    int size;
    double angle;
};

// Writes for real and remembers every text it wrote.
class RecordingCanvas : public TPlotCanvas3D {
public:
    std::vector<Text> texts;
    void TextOut3D(int x, int y, int z, const AnsiString& text) override {
        texts.push_back({text.c_str(), x, y, z, GetTextAlign(), Font()->Size(), 0});
        TPlotCanvas3D::TextOut3D(x, y, z, text);
    }
    void RotateLabel3D(int x, int y, int z, const AnsiString& text, double angle) override {
        texts.push_back({text.c_str(), x, y, z, GetTextAlign(), Font()->Size(), angle});
        TPlotCanvas3D::RotateLabel3D(x, y, z, text, angle);
    }
};

class Panel : public TCustomAxisPanel {
public:
    using TCustomAxisPanel::TCustomAxisPanel;
    void CalcWallsRect() override {
        RecalcWidthHeight(TRect(60, 20, 380, 260));
        CalcSize3DWalls();
    }
};

struct Fixture {
    // Outlives the panel, whose canvas draws on it.
    std::unique_ptr<TBitmap> bitmap{new TBitmap()};
    std::unique_ptr<TComponent> owner{new TComponent(nullptr)};
    Panel* chart = new Panel(owner.get());
    RecordingCanvas& canvas = *new RecordingCanvas;   // the panel owns it
    TChartSeries* series = new TChartSeries(owner.get());
    Fixture() {
        bitmap->SetPixelFormat(pf24bit);
        bitmap->SetSize(400, 300);
        chart->SetView3D(false);
        // The panel paints its own colour behind the chart: white, so that
        // only the axis drawing shows.
        chart->SetColor(clWhite);
        chart->SetBevelOuter(bvNone);
        chart->SetInternalCanvas(&canvas);
        canvas.SetUseBuffer(false);
        canvas.InitWindow(bitmap->Canvas(), chart->View3DOptions(), clWhite, false, TRect(0, 0, 400, 300));
        canvas.ResetState();
        chart->ChartBounds = TRect(0, 0, 400, 300);
        chart->AddSeries(series);
        // Only the left and bottom axes show; the grid is off unless a test
        // turns it on, so tick pixels stand alone.
        chart->LeftAxis()->Grid()->SetVisible(false);
        chart->BottomAxis()->Grid()->SetVisible(false);
    }
    void Draw() {
        canvas.texts.clear();
        chart->InternalDraw(TRect(0, 0, 400, 300));
    }
    std::vector<std::string> Labels(int x) {   // the texts written at one X
        std::vector<std::string> r;
        for (const Text& t : canvas.texts)
            if (t.x == x) r.push_back(t.text);
        return r;
    }
    TColor Pixel(int x, int y) { return bitmap->Canvas()->Pixels(x, y); }
};

constexpr TColor DarkGray = static_cast<TColor>(0x808080);
}  // namespace

TEST(PlotAxisDraw, LinearLabelsRunDownFromTheRoundedMaximum) {
    Fixture f;
    f.series->Add(0.5);
    TChartAxis* left = f.chart->LeftAxis();
    left->SetMinMax(0, 1);
    left->SetIncrement(0.25);
    f.Draw();
    EXPECT_EQ(f.Labels(left->LabelsPos), (std::vector<std::string>{"1", "0.75", "0.5", "0.25", "0"}));
    // Left axis, angle 0: right-aligned at LabelsPos, the text's top half a
    // font height above the value's pixel.
    const int h = f.canvas.GetFontHeight();
    for (const Text& t : f.canvas.texts) {
        if (t.x != left->LabelsPos) continue;
        EXPECT_EQ(t.align, TA_RIGHT);
        const int p = left->CalcPosValue(std::stod(t.text));
        EXPECT_EQ(t.y, p - h / 2) << t.text;
    }
    // The ticks are those five pixels.
    std::vector<int> expected;
    for (double v : {1.0, 0.75, 0.5, 0.25, 0.0}) expected.push_back(left->CalcPosValue(v));
    EXPECT_EQ(left->TickPixels, expected);
}

TEST(PlotAxisDraw, AutomaticLabelsStartAtTheRangesNiceTop) {
    // The automatic step must be the nice number itself: a step a few units over it in the
    // last place puts the first label one step below the top (0.9 on an axis 0..1).
    const struct { double min, max; const char* top; } cases[] = {{0, 1, "1"}, {5, 5.5, "5.5"}, {-1, 1, "1"}};
    for (const auto& c : cases) {
        Fixture f;
        f.series->Add(c.min);
        TChartAxis* left = f.chart->LeftAxis();
        left->SetMinMax(c.min, c.max);
        f.Draw();
        const std::vector<std::string> got = f.Labels(left->LabelsPos);
        ASSERT_FALSE(got.empty()) << c.max;
        EXPECT_EQ(got.front(), c.top) << c.min << ".." << c.max;
    }
}

TEST(PlotAxisDraw, TicksAxisLineAndGridPixels) {
    Fixture f;
    f.series->Add(0.5);
    TChartAxis* left = f.chart->LeftAxis();
    left->SetMinMax(0, 1);
    left->SetIncrement(0.5);
    left->Grid()->SetVisible(true);
    left->Grid()->SetStyle(psSolid);
    left->Grid()->SetColor(clBlue);
    f.Draw();
    const int a = left->AxisLinePos;
    const int mid = left->CalcPosValue(0.5);
    // Outer tick: from AxisLinePos - 1 outwards over TickLength pixels.
    for (int x = a - 1; x > a - 1 - left->TickLength(); --x) EXPECT_EQ(f.Pixel(x, mid), DarkGray) << x;
    EXPECT_EQ(f.Pixel(a - 1 - left->TickLength() - 1, mid), clWhite);
    EXPECT_EQ(f.Pixel(a - 3, mid + 2), clWhite);   // no tick between labels
    // The grid runs from the rectangle's left + 1 to its right at the
    // labelled pixel strictly inside the axis, not at its ends.
    const TRect r = f.chart->ChartRect;
    EXPECT_EQ(f.Pixel(r.Left + 1, mid), clBlue);
    EXPECT_EQ(f.Pixel(r.Right - 1, mid), clBlue);
    EXPECT_EQ(f.Pixel(r.Left + 20, mid + 1), clWhite);
    EXPECT_NE(f.Pixel(r.Left + 20, left->CalcPosValue(1)), clBlue);
    // The axis line (black, width 2) lies left of and on the axis position.
    EXPECT_EQ(f.Pixel(a, mid + 5), clBlack);
}

// A click finds an axis where it is drawn: its band of ticks and labels,
// edges included, and in 3D at the axis' depth (the back for the right axis).
TEST(PlotAxisDraw, ClickedFindsTheAxisWhereItIsDrawn) {
    for (bool view3D : {false, true}) {
        Fixture f;
        f.series->Add(0.5);
        f.series->SetVertAxis(aRightAxis);
        if (view3D) {
            f.chart->SetView3D(true);
            f.canvas.InitWindow(f.bitmap->Canvas(), f.chart->View3DOptions(), clWhite, true, TRect(0, 0, 400, 300));
        }
        f.Draw();
        TChartAxis* right = f.chart->RightAxis();
        const TRect band = right->AxisRect();
        const TRect drawn = view3D ? f.canvas.CalcRect3D(band, f.chart->Width3D) : band;
        if (view3D) {
            ASSERT_NE(drawn, band);
        }
        const int y = (drawn.Top + drawn.Bottom) / 2;
        EXPECT_TRUE(right->Clicked(drawn.Left, y)) << view3D;
        EXPECT_TRUE(right->Clicked(drawn.Right, y)) << view3D;
        EXPECT_TRUE(right->Clicked(drawn.Left, drawn.Bottom)) << view3D;
        EXPECT_FALSE(right->Clicked(drawn.Right + 1, y)) << view3D;
        EXPECT_FALSE(right->Clicked(drawn.Left - 1, y)) << view3D;
        if (view3D) {
            EXPECT_FALSE(right->Clicked(band.Left, band.Bottom));
        }
    }
}

TEST(PlotAxisDraw, LabelsOffWithTickOnLabelsOnlyDrawNoTicks) {
    Fixture f;
    f.series->Add(0.5);
    TChartAxis* left = f.chart->LeftAxis();
    left->SetLabels(false);
    left->Grid()->SetVisible(true);
    f.Draw();
    EXPECT_TRUE(left->TickPixels.empty());
    left->SetTickOnLabelsOnly(false);
    f.Draw();
    EXPECT_FALSE(left->TickPixels.empty());
}

TEST(PlotAxisDraw, SameTextAtBothEndsDrawsOneLabel) {
    Fixture f;
    f.series->Add(5);
    TChartAxis* left = f.chart->LeftAxis();
    // Both ends print "1000000" (the range is at least MinAxisRange).
    left->SetAxisValuesFormat("0");
    left->SetMinMax(1e6, 1e6);
    f.Draw();
    EXPECT_EQ(f.Labels(left->LabelsPos), std::vector<std::string>{"1000000"});
}

TEST(PlotAxisDraw, LogarithmicLabels) {
    struct Case {
        double min, max, base;
        std::vector<std::string> first;   // the first labels written
        size_t count;
    };
    const Case cases[] = {
        {0, 1000, 10, {"0.1", "1", "10", "100", "1,000"}, 5},   // 0 becomes 0.1 for the drawing
        {2, 8, 10, {"2", "2.1", "2.2"}, 61},                   // adding pass by 0.1 from 1
    };
    for (const Case& c : cases) {
        Fixture f;
        f.series->Add(5);
        TChartAxis* left = f.chart->LeftAxis();
        left->SetLogarithmic(true);
        left->SetLogarithmicBase(c.base);
        left->SetMinMax(c.min, c.max);
        f.canvas.texts.clear();
        f.Draw();
        const std::vector<std::string> labels = f.Labels(left->LabelsPos);
        ASSERT_GE(labels.size(), c.first.size());
        EXPECT_EQ(std::vector<std::string>(labels.begin(), labels.begin() + c.first.size()), c.first);
        EXPECT_EQ(labels.size(), c.count) << c.min << ".." << c.max;
    }
}

TEST(PlotAxisDraw, LogarithmicLabelsAreCappedForABaseNearOne) {
    for (double base : {1.0000001, 0.5}) {
        Fixture f;
        f.series->Add(5);
        TChartAxis* left = f.chart->LeftAxis();
        left->SetLogarithmic(true);
        left->SetLogarithmicBase(base);
        left->SetMinMax(1, 1e9);
        const auto start = std::chrono::steady_clock::now();
        f.Draw();
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << base;
        EXPECT_LE(left->TickPixels.size(), 10001u) << base;
    }
}

TEST(PlotAxisDraw, EventLabels) {
    struct Handler : TObject {
        std::vector<double> values;
        size_t next = 0;
        bool leaveStop = false;
        TChartAxis* axis = nullptr;
        void Next(TChartAxis* Sender, int, double& Value, bool& Stop) {
            if (Sender != axis || leaveStop || next >= values.size()) return;
            Value = values[next++];
            Stop = false;
        }
    };
    {   // A handler that leaves Stop on its first call gets the ordinary labels.
        Fixture f;
        f.series->Add(0.5);
        Handler h;
        h.leaveStop = true;
        h.axis = f.chart->LeftAxis();
        f.chart->OnGetNextAxisLabel = TAxisOnGetNextLabel(&h, &Handler::Next);
        f.chart->LeftAxis()->SetMinMax(0, 1);
        f.chart->LeftAxis()->SetIncrement(0.5);
        f.Draw();
        EXPECT_EQ(f.Labels(f.chart->LeftAxis()->LabelsPos), (std::vector<std::string>{"1", "0.5", "0"}));
    }
    {   // Delivered values are drawn as given; a value outside ends the loop.
        Fixture f;
        f.series->Add(0.5);
        Handler h;
        h.values = {0.3, 0.7, 5, 0.9};
        h.axis = f.chart->LeftAxis();
        f.chart->OnGetNextAxisLabel = TAxisOnGetNextLabel(&h, &Handler::Next);
        f.chart->LeftAxis()->SetMinMax(0, 1);
        f.Draw();
        EXPECT_EQ(f.Labels(f.chart->LeftAxis()->LabelsPos), (std::vector<std::string>{"0.3", "0.7"}));
    }
}

TEST(PlotAxisDraw, ExponentIsRaisedAndSmaller) {
    Fixture f;
    f.series->Add(1500);
    TChartAxis* left = f.chart->LeftAxis();
    left->SetMinMax(1000, 2000);
    left->Items().Add(1500, "1.5E3");
    left->SetLabelsExponent(true);
    f.Draw();
    std::vector<Text> parts;
    for (const Text& t : f.canvas.texts)
        if (t.text == "1.5" || t.text == "3") parts.push_back(t);
    ASSERT_EQ(parts.size(), 2u);
    const Text& exponent = parts[0].text == "3" ? parts[0] : parts[1];
    const Text& mantissa = parts[0].text == "3" ? parts[1] : parts[0];
    const int size = left->LabelsFont()->Size();
    EXPECT_EQ(mantissa.size, size);
    EXPECT_EQ(exponent.size, size - size / 4);
    const int fh = f.canvas.GetFontHeight() - 1;
    EXPECT_EQ(exponent.y, mantissa.y - fh / 2 + 2);
    // Right-aligned: the exponent at X, the mantissa left of it.
    EXPECT_EQ(exponent.x, left->LabelsPos);
    EXPECT_LT(mantissa.x, exponent.x);
    // Without the letter E the text is written whole.
    left->Items().Clear();
    left->Items().Add(1500, "1500");
    f.Draw();
    EXPECT_EQ(f.Labels(left->LabelsPos), std::vector<std::string>{"1500"});
}

TEST(PlotAxisDraw, AlternateLabelsOnTheBottomAxis) {
    Fixture f;
    for (int t = 0; t <= 4; ++t) f.series->AddXY(t, 1);
    TChartAxis* bottom = f.chart->BottomAxis();
    bottom->SetMinMax(0, 4);
    bottom->SetIncrement(1);
    bottom->SetLabelsAlternate(true);
    f.Draw();
    std::vector<Text> labels;
    for (const Text& t : f.canvas.texts)
        if (t.align == TA_CENTER) labels.push_back(t);
    // The alternation halves the increment.
    ASSERT_EQ(labels.size(), 9u);
    const int h = f.canvas.GetFontHeight();
    EXPECT_EQ(labels[0].text, "4");
    EXPECT_EQ(labels[1].text, "3.5");
    for (size_t i = 0; i < labels.size(); ++i)
        EXPECT_EQ(labels[i].y, bottom->LabelsPos + (i % 2 ? h : 0)) << labels[i].text;
}

TEST(PlotAxisDraw, TwoLineLabelOnTheLeftAxisIsCentredOnItsPixel) {
    Fixture f;
    f.series->Add(0.5);
    TChartAxis* left = f.chart->LeftAxis();
    left->SetMinMax(0, 1);
    left->Items().Add(0.5, "top\r0.5");
    f.Draw();
    std::vector<Text> lines;
    for (const Text& t : f.canvas.texts)
        if (t.x == left->LabelsPos) lines.push_back(t);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "top");
    EXPECT_EQ(lines[1].text, "0.5");
    const int h = f.canvas.GetFontHeight();
    const int p = left->CalcPosValue(0.5);
    EXPECT_EQ(lines[1].y - lines[0].y, h);
    // The block of two lines spans p - h .. p + h (the H offset and the
    // half of (L + 1) lines).
    EXPECT_EQ(lines[0].y, p - h / 2 - static_cast<int>(std::nearbyint(1.5 * h)) + h);
}

TEST(PlotAxisDraw, AnOpaqueLabelFormatBoxesEachLabel) {
    Fixture f;
    f.series->Add(0.5);
    TChartAxis* left = f.chart->LeftAxis();
    left->SetMinMax(0, 1);
    left->SetIncrement(1);
    TPlotShape* format = left->Items().Format();
    ASSERT_NE(format, nullptr);
    EXPECT_TRUE(format->Transparent());   // plain labels by default
    f.Draw();
    const int p = left->CalcPosValue(1);
    const int x = left->LabelsPos - f.canvas.TextWidth("1") - f.canvas.TextWidth("W") / 2 + 1;
    EXPECT_EQ(f.Pixel(x, p), clWhite);
    format->SetTransparent(false);
    format->SetColor(clYellow);
    format->Pen()->SetVisible(false);
    format->Shadow()->SetSize(0);
    f.Draw();
    // The box spans the text plus half a "W" on each side, from the top of
    // the text's line down by one font height.
    const int h = f.canvas.GetFontHeight();
    EXPECT_EQ(f.Pixel(x, p), clYellow);
    EXPECT_EQ(f.Pixel(x, p - h / 2), clYellow);
    EXPECT_EQ(f.Pixel(x, p - h / 2 - 2), clWhite);
    EXPECT_EQ(f.Pixel(x, p + h / 2 + 2), clWhite);
    // A custom item draws its own box, not the format's.
    left->Items().Add(0.5, "half")->SetTransparent(false);
    left->Items().Get(0)->SetColor(clLime);
    left->Items().Get(0)->Pen()->SetVisible(false);
    f.Draw();
    const int q = left->CalcPosValue(0.5);
    f.canvas.AssignFont(left->Items().Get(0)->Font());
    EXPECT_EQ(f.Pixel(left->LabelsPos - f.canvas.TextWidth("half") - 2, q), clLime);
}

// A depth axis showing the series' titles takes room for them beside the
// chart: the titles stand clear of the axis title and inside the chart's
// window, not cut at its edge.
class PlotAxisDrawOnAForm : public ChartOnAForm {};

TEST_F(PlotAxisDrawOnAForm, DepthAxisTitlesTakeTheirRoom) {
    TChart* chart = NewChartOnForm();
    chart->SetView3D(true);
    chart->View3DOptions()->SetOrthogonal(true);
    for (const char* title : {"Alpha", "Beta"}) {
        auto* s = new TLineSeries(chart);
        chart->AddSeries(s);
        s->SetTitle(title);
        for (int i = 0; i < 6; ++i) s->AddXY(i, i);
    }
    TChartAxis* depth = chart->DepthAxis();
    depth->SetVisible(true);
    depth->Title()->SetCaption("Depth");
    FForm->Show();
    Settle();
    ASSERT_EQ(depth->CalcLabelStyle(), talText);
    TCanvas3D* canvas = chart->Canvas3D();
    canvas->AssignFont(depth->LabelsFont());
    const int widest = std::max(canvas->TextWidth("Alpha"), canvas->TextWidth("Beta"));
    EXPECT_LE(depth->LabelsPos + widest, depth->TitlePos);
    canvas->AssignFont(depth->Title()->Font());
    const TPoint title = canvas->Calculate3DPosition(depth->TitlePos, depth->DepthAxisPos(), chart->Width3D / 2);
    EXPECT_LE(title.x + canvas->TextWidth("Depth"), chart->ChartBounds.Right)
        << depth->TitlePos << " " << title.x << " " << chart->ChartBounds.Right;
}
