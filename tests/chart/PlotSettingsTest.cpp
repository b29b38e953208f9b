// Setting objects of the canvas unit: defaults, change notices only on real
// changes, lazily created parts, Assign without notices, stream rules.
#include "chart/engine/PlotCanvas.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotConst.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/Forms.h"
#include "support/ComponentText.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {
// Counts change notices and remembers the sender.
class Owner : public TObject {
public:
    void Changed(TObject* sender) {
        ++count;
        last = sender;
    }
    TNotifyEvent Callback() { return TNotifyEvent(this, &Owner::Changed); }
    int count = 0;
    TObject* last = nullptr;
};
}  // namespace

TEST(PlotSettings, DefaultFontComesFromTheTexts) {
    EXPECT_EQ(GetDefaultFontName, "Arial");
    EXPECT_EQ(GetDefaultFontSize, 8);
    TPlotFont font;
    EXPECT_EQ(font.Name(), "Arial");
    EXPECT_EQ(font.Size(), 8);
    EXPECT_EQ(font.Color(), clBlack);
    EXPECT_EQ(font.Charset(), 1);
    EXPECT_FALSE(font.IsNameStored());
    EXPECT_FALSE(font.IsHeightStored());
    EXPECT_FALSE(font.IsColorStored());
    font.SetSize(12);
    font.SetColor(clRed);
    EXPECT_TRUE(font.IsHeightStored());
    EXPECT_TRUE(font.IsColorStored());
    font.DefaultColor = clRed;  // an owner that starts its font red
    EXPECT_FALSE(font.IsColorStored());
}

// The default font is settled as the program starts, so the test starts this
// program again under a Japanese locale and reads a new chart's title font
// there: the platform's default face (MS Sans Serif, height -11 at 96 pixels
// per inch: 8 points) in place of Arial.
TEST(PlotSettings, AJapaneseSystemGivesChartsThePlatformsDefaultFont) {
    if (std::getenv("KW_REPORT_CHART_FONT")) {
        TChart chart(nullptr);
        std::printf("chart font: %s %d\n", chart.Title()->Font()->Name().c_str(), chart.Title()->Font()->Size());
        return;
    }
    const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string command = "KW_REPORT_CHART_FONT=1 LC_ALL=ja_JP.UTF-8 LANG=ja_JP.UTF-8 '" + program +
                                "' --gtest_filter=PlotSettings.AJapaneseSystemGivesChartsThePlatformsDefaultFont"
                                " 2>/dev/null";
    FILE* child = popen(command.c_str(), "r");
    ASSERT_NE(child, nullptr);
    std::string output;
    std::array<char, 256> buffer{};
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), child)) output += buffer.data();
    pclose(child);
    EXPECT_NE(output.find("chart font: MS Sans Serif 8\n"), std::string::npos) << output;

    if (!SystemLocaleIsJapanese()) {
        TChart here(nullptr);
        EXPECT_EQ(here.Title()->Font()->Name(), "Arial");
    }
}

TEST(PlotSettings, PenNotifiesOnlyOnRealChanges) {
    Owner owner;
    TChartPen pen(owner.Callback());
    EXPECT_TRUE(pen.Visible());
    EXPECT_EQ(pen.EndStyle(), esRound);
    pen.SetVisible(true);
    pen.SetSmallDots(false);
    pen.SetSmallSpace(0);
    pen.SetEndStyle(esRound);
    pen.SetColor(clBlack);
    EXPECT_EQ(owner.count, 0);
    pen.Hide();
    pen.SetSmallSpace(2);
    pen.SetEndStyle(esFlat);
    pen.SetWidth(3);
    EXPECT_EQ(owner.count, 4);
    EXPECT_EQ(owner.last, &pen);
    EXPECT_TRUE(pen.IsVisibleStored());
    EXPECT_TRUE(pen.IsEndStyleStored());

    TChartPen copy(owner.Callback());
    copy.Assign(&pen);
    EXPECT_FALSE(copy.Visible());
    EXPECT_EQ(copy.SmallSpace(), 2);
    EXPECT_EQ(copy.EndStyle(), esFlat);
    EXPECT_EQ(copy.Width(), 3);
}

TEST(PlotSettings, PenVariantsKeepTheirOwnDefaults) {
    TChartHiddenPen hidden;
    EXPECT_FALSE(hidden.Visible());
    EXPECT_FALSE(hidden.IsVisibleStored());
    hidden.Show();
    EXPECT_TRUE(hidden.IsVisibleStored());
    TDottedGrayPen dotted;
    EXPECT_EQ(dotted.Color(), clGray);
    EXPECT_EQ(dotted.Style(), psDot);
    EXPECT_EQ(TDarkGrayPen().Color(), clGray);
    EXPECT_EQ(TWhitePen().Color(), clWhite);
}

// A variant pen set to the plain pen's colour or style (a black axis grid, a
// solid one, black ticks and mark arrows) is written, so it comes back so: its
// own gray, dotted or white start is what the stream leaves out.
TEST(PlotSettings, PenVariantsKeepThePlainPensValuesThroughASaveAndALoad) {
    RegisterClasses({TChart::StaticClass(), TChartSeries::StaticClass()});
    auto makeForm = [] {
        auto form = std::make_unique<TForm>(nullptr);
        static_cast<TComponent*>(form.get())->SetName("PenForm");
        return form;
    };
    auto saved = makeForm();
    auto* chart = new TChart(saved.get());
    static_cast<TComponent*>(chart)->SetName("Chart1");
    chart->SetParent(saved.get());
    auto* series = new TChartSeries(saved.get());
    series->SetName("Series1");
    chart->AddSeries(series);
    chart->BottomAxis()->Grid()->SetStyle(psSolid);   // dotted gray by default
    chart->BottomAxis()->Grid()->SetColor(clBlack);
    chart->LeftAxis()->Ticks()->SetColor(clBlack);     // dark gray by default
    series->Marks()->Arrow()->SetColor(clBlack);       // white by default
    const std::string text = ComponentToText(saved.get());

    auto loaded = makeForm();
    ComponentFromText(text, loaded.get());
    auto* back = dynamic_cast<TChart*>(loaded->FindComponent("Chart1"));
    auto* backSeries = dynamic_cast<TChartSeries*>(loaded->FindComponent("Series1"));
    ASSERT_NE(back, nullptr);
    ASSERT_NE(backSeries, nullptr);
    EXPECT_EQ(back->BottomAxis()->Grid()->Style(), psSolid) << text;
    EXPECT_EQ(back->BottomAxis()->Grid()->Color(), clBlack) << text;
    EXPECT_EQ(back->LeftAxis()->Ticks()->Color(), clBlack) << text;
    EXPECT_EQ(backSeries->Marks()->Arrow()->Color(), clBlack) << text;
    // Their own defaults stay unwritten.
    EXPECT_EQ(back->LeftAxis()->Grid()->Style(), psDot);
    EXPECT_EQ(text.find("LeftAxis.Grid"), std::string::npos) << text;
    EXPECT_EQ(text.find("BottomAxis.Ticks"), std::string::npos) << text;
}

TEST(PlotSettings, BrushImageAndClear) {
    Owner owner;
    TChartBrush brush(owner.Callback());
    EXPECT_EQ(brush.Color(), clPlotAuto);
    EXPECT_FALSE(brush.HasImage());
    brush.Image()->Bitmap()->SetSize(4, 4);
    EXPECT_TRUE(brush.HasImage());
    const int afterImage = owner.count;
    EXPECT_GE(afterImage, 1);  // the picture's change reaches the owner

    TChartBrush copy;
    copy.Assign(&brush);
    EXPECT_TRUE(copy.HasImage());
    EXPECT_EQ(copy.Image()->Width(), 4);

    brush.Clear();
    EXPECT_EQ(brush.Style(), bsClear);
    EXPECT_FALSE(brush.HasImage());
    copy.Assign(&brush);  // a brush without image removes the copy's
    EXPECT_FALSE(copy.HasImage());
}

TEST(PlotSettings, GradientMiddleColour) {
    Owner owner;
    TPlotGradient gradient(owner.Callback());
    EXPECT_EQ(gradient.StartColor(), clWhite);
    EXPECT_EQ(gradient.EndColor(), clYellow);
    EXPECT_EQ(gradient.Balance(), 50);
    EXPECT_EQ(gradient.Direction(), gdTopBottom);
    EXPECT_FALSE(gradient.Visible());
    EXPECT_EQ(gradient.MidColor(), clNone);

    gradient.SetMidColor(clNone);  // nothing to clear
    EXPECT_EQ(owner.count, 0);
    gradient.SetMidColor(clRed);
    EXPECT_EQ(gradient.MidColor(), clRed);
    gradient.SetMidColor(clRed);
    EXPECT_EQ(owner.count, 1);
    gradient.SetMidColor(clNone);
    EXPECT_EQ(gradient.MidColor(), clNone);
    EXPECT_EQ(owner.count, 2);

    gradient.SetMidColor(clBlue);
    TPlotGradient copy(owner.Callback());
    const int before = owner.count;
    copy.Assign(&gradient);
    EXPECT_EQ(copy.MidColor(), clBlue);
    EXPECT_EQ(owner.count, before);  // Assign does not notify
}

TEST(PlotSettings, ShadowSizesAndDefaults) {
    Owner owner;
    TPlotShadow shadow(owner.Callback());
    EXPECT_EQ(shadow.Color(), clSilver);
    EXPECT_TRUE(shadow.Smooth());
    EXPECT_EQ(shadow.Size(), 0);
    shadow.SetHorizSize(3);
    shadow.SetVertSize(5);
    EXPECT_EQ(shadow.Size(), 5);
    shadow.SetSize(4);
    EXPECT_EQ(shadow.HorizSize(), 4);
    EXPECT_EQ(shadow.VertSize(), 4);
    shadow.SetSize(4);
    EXPECT_EQ(owner.count, 3);
    EXPECT_TRUE(shadow.IsHorizSizeStored());
    shadow.SetDefaultSize(4);
    EXPECT_FALSE(shadow.IsHorizSizeStored());
    shadow.SetTransparency(150);
    EXPECT_EQ(shadow.Transparency(), 100);
}

TEST(PlotSettings, FontPartsAreMadeOnFirstUseAndReportThroughTheFont) {
    Owner owner;
    TPlotFont font(owner.Callback());
    EXPECT_FALSE(font.HasGradient());
    EXPECT_FALSE(font.HasOutLine());
    EXPECT_FALSE(font.HasShadow());
    font.Shadow()->SetSize(2);
    font.OutLine()->Show();
    font.Gradient()->SetVisible(true);
    font.SetInterCharSize(1);
    EXPECT_EQ(owner.count, 4);
    EXPECT_EQ(owner.last, &font);
    EXPECT_FALSE(font.OutLine()->Visible() == false);

    TPlotFont copy;
    copy.Assign(&font);
    EXPECT_EQ(copy.Shadow()->HorizSize(), 2);
    EXPECT_TRUE(copy.Gradient()->Visible());
    EXPECT_EQ(copy.InterCharSize(), 1);
    copy.SetShadow(nullptr);
    EXPECT_FALSE(copy.HasShadow());
    TPlotFont plain;
    copy.Assign(&plain);  // parts the source lacks are removed
    EXPECT_FALSE(copy.HasGradient());
    EXPECT_FALSE(copy.HasOutLine());
}

namespace {
// A white 40 x 20 bitmap with one line drawn through the chart pen.
std::unique_ptr<TBitmap> DrawLine(TChartPen& pen, int x0, int y0, int x1, int y1) {
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetPixelFormat(pf24bit);
    bitmap->SetSize(40, 20);
    TCanvas* canvas = bitmap->Canvas();
    PlotSetPlotPen(canvas->Pen(), &pen, clBlack, canvas->Handle());
    canvas->MoveTo(x0, y0);
    canvas->LineTo(x1, y1);
    return bitmap;
}

std::string Row(TBitmap* bitmap, int y, int from, int to) {
    std::string out;
    for (int x = from; x < to; ++x) out += bitmap->Canvas()->Pixels(x, y) == clBlack ? '#' : '.';
    return out;
}
}  // namespace

TEST(PlotSettings, DevicePenFromChartPen) {
    TChartPen dots;
    dots.SetSmallDots(true);
    auto alternate = DrawLine(dots, 0, 5, 12, 5);
    EXPECT_EQ(Row(alternate.get(), 5, 0, 12), "#.#.#.#.#.#.");
    dots.SetSmallSpace(2);
    auto spaced = DrawLine(dots, 0, 5, 12, 5);
    EXPECT_EQ(Row(spaced.get(), 5, 0, 12), "#..#..#..#..");

    // Wide pens keep their end style: flat ends stop at the end points,
    // round ones reach past them.
    TChartPen wide;
    wide.SetWidth(5);
    wide.SetEndStyle(esFlat);
    auto flat = DrawLine(wide, 10, 10, 30, 10);
    EXPECT_EQ(Row(flat.get(), 10, 7, 11), "...#");
    EXPECT_EQ(Row(flat.get(), 8, 15, 16), "#");
    wide.SetEndStyle(esRound);
    auto round = DrawLine(wide, 10, 10, 30, 10);
    EXPECT_EQ(Row(round.get(), 10, 8, 10), "##");
}
