// The tabbed gallery and its routines: the tabs and pages it offers, a chosen
// sample chart making a series of its type, Cancel leaving the chart alone,
// the series list box reaching it through its hooks, the samples drawn
// again at once when "Smooth" is clicked, every series taking the style
// chosen when all are changed at once, and a style that brings sample values
// to the gallery's samples leaving the user's points alone.
#include "chart/editors/dialogs/PlotGally.h"

#include "chart/editors/dialogs/PlotGalleryAlternate.h"
#include "chart/editors/dialogs/PlotLisB.h"
#include "platform/stdctrls/StdComboBox.h"
#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotSeries.h"
#include "chart/series/PlotBar.h"
#include "chart/series/PlotPie.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/gdi/Graphics.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/win/WinUser.h"
#include "support/ChartEditorFixture.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

class GalleryTest : public EditorFixture {
protected:
    // Picks the sample chart at Index of the first page.
    static void Pick(TCustomForm* f, int Index) {
        auto* g = static_cast<TPlotGallery*>(f);
        TChartGalleryPanel* panel = g->ChartGalleryPanel1;
        ASSERT_LT(Index, static_cast<int>(panel->Charts().size()));
        panel->SelectChart(panel->Charts()[static_cast<std::size_t>(Index)]);
        panel->NavigateKey(VK_RETURN, {});  // chooses and closes
    }
};

TEST_F(GalleryTest, TheGalleryOffersSeriesAndFunctionsWithTheStandardPageFirst) {
    ScriptedDialogs dialogs;
    dialogs.WhileModal("PlotGallery", [](TCustomForm* f) {
        auto* g = static_cast<TPlotGallery*>(f);
        EXPECT_EQ(g->Caption(), "RazArade Gallery");
        ASSERT_EQ(g->TabTypes->Tabs()->Count(), 2);
        EXPECT_EQ(g->TabTypes->Tabs()->Strings(0), PlotMsg_Series);
        EXPECT_EQ(g->TabTypes->Tabs()->Strings(1), PlotMsg_GalleryFunctions);
        ASSERT_GT(g->TabPages->Tabs()->Count(), 0);
        EXPECT_EQ(g->TabPages->Tabs()->Strings(0), PlotMsg_GalleryStandard);
        EXPECT_FALSE(g->ChartGalleryPanel1->Charts().empty());
        EXPECT_FALSE(g->CB3D->Checked());  // starts from the chart
        f->SetModalResult(mrCancel);
    });
    chart->SetView3D(false);
    const int before = chart->SeriesCount();
    EXPECT_EQ(CreateNewSeriesGallery(FForm, chart), nullptr);
    EXPECT_EQ(chart->SeriesCount(), before);
    EXPECT_FALSE(chart->View3D());  // only a chosen type sets it
}

TEST_F(GalleryTest, AChosenSampleMakesASeriesOfItsType) {
    TClass expected = nullptr;
    ScriptedDialogs dialogs;
    dialogs.WhileModal("PlotGallery", [&](TCustomForm* f) {
        auto* g = static_cast<TPlotGallery*>(f);
        expected = g->ChartGalleryPanel1->Charts()[1]->Series(0)->ClassType();
        Pick(f, 1);
    });
    const int before = chart->SeriesCount();
    TChartSeries* made = CreateNewSeriesGallery(FForm, chart);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->ClassType(), expected);
    EXPECT_EQ(chart->SeriesCount(), before + 1);
    EXPECT_EQ(made->ParentChart(), chart);
}

TEST_F(GalleryTest, TheListBoxChangesATypeThroughTheGallery) {
    auto* list = new TChartListBox(FForm);
    list->SetParent(FForm);
    list->SetChart(chart);
    list->SetSelected(0, true);
    ScriptedDialogs dialogs;
    dialogs.WhileModal("PlotGallery", [&](TCustomForm* f) {
        auto* g = static_cast<TPlotGallery*>(f);
        EXPECT_EQ(g->TabTypes->Tabs()->Count(), 1);  // no functions for a type change
        // The series' own type, default style: still a new series.
        const auto& charts = g->ChartGalleryPanel1->Charts();
        for (std::size_t i = 0; i < charts.size(); ++i)
            if (charts[i]->Series(0)->ClassType() == TLineSeries::StaticClass()) {
                Pick(f, static_cast<int>(i));
                return;
            }
        ADD_FAILURE() << "no line series sample";
    });
    list->ChangeTypeSeries();
    ASSERT_EQ(chart->SeriesCount(), 2);
    EXPECT_NE(chart->Series(0), s1);  // replaced
    EXPECT_EQ(chart->Series(0)->ClassType(), TLineSeries::StaticClass());
    EXPECT_EQ(list->Items()->Count(), 2);
    s1 = nullptr;
}

}  // namespace

namespace {

TEST_F(GalleryTest, GalleryModeOneOpensTheAlternateGallery) {
    TChartGalleryPanel::SaveMode(1);
    ScriptedDialogs dialogs;
    dialogs.WhileModal("PlotGalleryForm", [](TCustomForm* f) {
        auto* g = static_cast<TPlotGalleryForm*>(f);
        EXPECT_EQ(g->Caption(), "RazArade Pro Gallery");
        EXPECT_EQ(g->CBPage->Items()->Strings(0), PlotMsg_All);
        EXPECT_EQ(g->CBPage->Items()->Strings(g->CBPage->ItemIndex()), PlotMsg_GalleryStandard);
        ASSERT_GT(g->List->Items()->Count(), 0);
        // The selected type's styles, each chart's Tag its position.
        const auto& charts = g->Gallery->Charts();
        ASSERT_FALSE(charts.empty());
        for (std::size_t i = 0; i < charts.size(); ++i) EXPECT_EQ(charts[i]->Tag(), static_cast<std::intptr_t>(i));
        EXPECT_EQ(charts[0]->Series(0)->ClassType(), g->List->SelectedSeries()->ClassType());
        g->Gallery->NavigateKey(VK_RETURN, {});
    });
    TChartSeries* made = CreateNewSeriesGallery(FForm, chart);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->ParentChart(), chart);
}

}  // namespace

namespace {

// Keys typed as the user types them, to whatever window has the focus.
void TypeKey(WORD Key) {
    InputKey(Key, true, Key == VK_RETURN ? '\r' : 0);
    InputKey(Key, false);
    for (int i = 0; i < 3; ++i) Application->ProcessMessages();
}

// Both galleries take the arrow keys as they open, before any click: Right
// moves the selection to the next sample and Enter chooses it.
TEST_F(GalleryTest, BothGalleriesTakeTheArrowKeysAsTheyOpen) {
    for (int mode : {0, 1}) {
        TChartGalleryPanel::SaveMode(mode);
        TClass expected = nullptr;
        ScriptedDialogs dialogs;
        dialogs.WhileModal(mode == 0 ? "PlotGallery" : "PlotGalleryForm", [&](TCustomForm* f) {
            TChartGalleryPanel* panel = mode == 0 ? static_cast<TPlotGallery*>(f)->ChartGalleryPanel1
                                                  : static_cast<TPlotGalleryForm*>(f)->Gallery;
            const auto& charts = panel->Charts();
            ASSERT_GE(charts.size(), 2u);
            EXPECT_EQ(panel->SelectedChart, charts[0]);
            TypeKey(VK_RIGHT);
            EXPECT_EQ(panel->SelectedChart, charts[1]) << "mode " << mode;
            expected = charts[1]->Series(0)->ClassType();
            TypeKey(VK_RETURN);
            if (f->ModalResult() == mrNone) {
                ADD_FAILURE() << "Enter did not choose, mode " << mode;
                f->SetModalResult(mrCancel);
            }
        });
        TChartSeries* made = CreateNewSeriesGallery(FForm, chart);
        ASSERT_NE(made, nullptr) << "mode " << mode;
        EXPECT_EQ(made->ClassType(), expected) << "mode " << mode;
        delete made;
    }
    TChartGalleryPanel::SaveMode(0);
}

}  // namespace

namespace {

// The pixels of Control as drawn on the screen, cut from its window's picture.
std::vector<std::uint32_t> Drawn(TWinControl* Control) {
    for (int i = 0; i < 5; ++i) Application->ProcessMessages();
    FlushPaint();
    TCustomForm* form = GetParentForm(Control);
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("gallery-sample." + std::to_string(getpid()) + ".png");
    EXPECT_TRUE(SaveWindowToPng(form->Handle(), file.string().c_str()));
    TBitmap picture;
    picture.LoadFromFile(file.string().c_str());
    std::filesystem::remove(file);
    picture.SetPixelFormat(pf32bit);
    const TPoint origin = Control->ClientToScreen(TPoint(0, 0));
    const int left = origin.x - form->Left(), top = origin.y - form->Top();
    EXPECT_LE(left + Control->Width(), picture.Width());
    EXPECT_LE(top + Control->Height(), picture.Height());
    std::vector<std::uint32_t> pixels;
    for (int y = top; y < top + Control->Height() && y < picture.Height(); ++y) {
        const auto* row = static_cast<const std::uint32_t*>(picture.ScanLine(y));
        for (int x = left; x < left + Control->Width() && x < picture.Width(); ++x) pixels.push_back(row[x] & 0xFFFFFF);
    }
    return pixels;
}

// A click on "Smooth" redraws the samples smooth at once, and a second click
// plain again.
TEST_F(GalleryTest, TheSmoothBoxRedrawsTheSamplesAtOnce) {
    FForm->Show();
    TChartGalleryPanel::SaveSmooth(false);
    ScriptedDialogs dialogs;
    dialogs.WhileModal("PlotGallery", [&](TCustomForm* f) {
        auto* g = static_cast<TPlotGallery*>(f);
        ASSERT_FALSE(g->CBSmooth->Checked());
        TGalleryChart* sample = g->ChartGalleryPanel1->Charts().at(1);
        const std::vector<std::uint32_t> plain = Drawn(sample);
        auto clickSmooth = [&] {
            const TPoint p = g->CBSmooth->ClientToScreen(TPoint(6, g->CBSmooth->Height() / 2));
            InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, true);
            InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, false);
            Application->ProcessMessages();
            FNow += 2000;   // the next click is no double click
        };
        clickSmooth();
        ASSERT_TRUE(g->CBSmooth->Checked());
        EXPECT_TRUE(Drawn(sample) != plain) << "the sample is not drawn smooth";
        clickSmooth();
        ASSERT_FALSE(g->CBSmooth->Checked());
        EXPECT_TRUE(Drawn(sample) == plain) << "the sample is not drawn plain again";
        f->SetModalResult(mrCancel);
    });
    EXPECT_EQ(CreateNewSeriesGallery(FForm, chart), nullptr);
    TChartGalleryPanel::SaveSmooth(false);
}

}  // namespace

namespace {

// A click at (X, Y) of Control, as the user gives it; Twice makes it a double click.
void ClickAt(TControl* Control, int X, int Y, bool Twice = false) {
    const TPoint p = Control->ClientToScreen(TPoint(X, Y));
    for (int i = 0; i < (Twice ? 2 : 1); ++i) {
        InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, true);
        InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, false);
        Application->ProcessMessages();
    }
}

// While the gallery f is open: the first sample of SeriesClass clicked, its
// sub-gallery opened by its arrow, the style at Position double-clicked
// (WhileOpen first sees the sub-gallery's panel), then OK clicked.
void ChooseStyle(ScriptedDialogs& Dialogs, ULONGLONG& Now, TCustomForm* f, TClass SeriesClass, int Position,
                 const std::function<void(TChartGalleryPanel*)>& WhileOpen = {}) {
    auto* g = static_cast<TPlotGallery*>(f);
    TGalleryChart* sample = nullptr;
    for (TGalleryChart* c : g->ChartGalleryPanel1->Charts())
        if (!sample && c->SeriesCount() > 0 && c->Series(0)->ClassType() == SeriesClass) sample = c;
    ASSERT_NE(sample, nullptr);
    ClickAt(sample, sample->Width() / 2, sample->Height() / 2);
    Now += 2000;
    Dialogs.WhileModal("PlotSubGallery", [&](TCustomForm* sub) {
        auto* panel = dynamic_cast<TChartGalleryPanel*>(sub->Controls(sub->ControlCount() - 1));
        ASSERT_NE(panel, nullptr);
        if (WhileOpen) WhileOpen(panel);
        TGalleryChart* style = panel->Charts().at(static_cast<std::size_t>(Position));
        ClickAt(style, style->Width() / 2, style->Height() / 2, true);
    });
    const TPoint arrow = sample->SubArrowOrigin();
    ClickAt(sample, arrow.x + 4, arrow.y - 4);
    Now += 2000;
    ASSERT_EQ(sample->Tag(), Position);
    ClickAt(g->BOk, g->BOk->Width() / 2, g->BOk->Height() / 2);
}

// Changing every series at once to a type and one of its styles, chosen in
// the sub-gallery: every series takes the style, whether its type changes
// (lines to bars) or stays (bars to bars).
TEST_F(GalleryTest, ChangingAllSeriesGivesEachTheChosenStyle) {
    FForm->Show();
    AddLine(chart, "Series4");
    ScriptedDialogs dialogs;
    const int pyramid = 2;   // the bar type's third style
    for (int round = 0; round < 2; ++round) {
        dialogs.WhileModal("PlotGallery", [&](TCustomForm* f) {
            ChooseStyle(dialogs, FNow, f, TBarSeries::StaticClass(), pyramid);
        });
        ChangeAllSeriesGallery(FForm, chart);
        ASSERT_EQ(chart->SeriesCount(), 3);
        for (int i = 0; i < chart->SeriesCount(); ++i) {
            auto* made = dynamic_cast<TBarSeries*>(chart->Series(i));
            ASSERT_NE(made, nullptr) << "round " << round << ", series " << i;
            EXPECT_EQ(made->BarStyle(), bsPyramid) << "round " << round << ", series " << i;
        }
        // The next round starts from plain bars.
        for (int i = 0; i < chart->SeriesCount(); ++i) static_cast<TBarSeries*>(chart->Series(i))->SetBarStyle(bsRectangle);
    }
    s1 = s2 = nullptr;
}

// A chart of one series of the user's data changed by the gallery to a
// style that, on the gallery's own sample chart, brings sample values (a
// stacked bar's partner series, the pie's labelled marks): the user's chart
// keeps its points and its one series and takes the style.
TEST_F(GalleryTest, ChangingTheOnlySeriesToAStyleKeepsTheUsersData) {
    FForm->Show();
    const struct {
        TClass seriesClass;
        int position;
        TMultiBar multiBar;   // bars only
        const char* name;
    } cases[] = {
        {TBarSeries::StaticClass(), 6, mbStacked, "Stack"},
        {TBarSeries::StaticClass(), 7, mbStacked100, "Stack 100%"},
        {TBarSeries::StaticClass(), 8, mbSelfStack, "Self Stack"},
        {TBarSeries::StaticClass(), 9, mbSide, "Sides"},
        {TBarSeries::StaticClass(), 10, mbSideAll, "Side All"},
        {TPieSeries::StaticClass(), 4, mbNone, "Marks"},
    };
    const double values[] = {3, 5, 4, 7};
    delete s2;
    s2 = nullptr;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TChartSeries* series = chart->Series(0);
        series->Clear();
        for (double v : values) series->Add(v, "");
        ScriptedDialogs dialogs;
        dialogs.WhileModal("PlotGallery", [&](TCustomForm* f) {
            ChooseStyle(dialogs, FNow, f, c.seriesClass, c.position, [&](TChartGalleryPanel* sub) {
                TGalleryChart* sample = sub->Charts().at(static_cast<std::size_t>(c.position));
                if (c.seriesClass == TPieSeries::StaticClass()) {
                    // The gallery's own pie sample shows two labelled slices.
                    ASSERT_EQ(sample->Series(0)->Count(), 2);
                    EXPECT_EQ(sample->Series(0)->Labels().GetLabel(0), "A");
                    return;
                }
                // The gallery's own bar sample shows the style on two series.
                ASSERT_EQ(sample->SeriesCount(), 2);
                for (int i = 0; i < 2; ++i)
                    EXPECT_EQ(static_cast<TBarSeries*>(sample->Series(i))->MultiBar(), c.multiBar);
            });
        });
        ASSERT_NE(ChangeSeriesTypeGallery(FForm, series), nullptr);
        ASSERT_EQ(chart->SeriesCount(), 1);
        ASSERT_EQ(series, chart->Series(0));
        EXPECT_EQ(series->ClassType(), c.seriesClass);
        ASSERT_EQ(series->Count(), 4);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(series->YValue(i), values[i]) << "point " << i;
        if (auto* bar = dynamic_cast<TBarSeries*>(series))
            EXPECT_EQ(bar->MultiBar(), c.multiBar);
        else
            EXPECT_TRUE(series->Marks()->Visible());
    }
    s1 = nullptr;
}

// A bar series added in the "Stack" style to a chart without series: the
// chart gets the one series the user added, stacked, and no partner.
TEST_F(GalleryTest, AddingAStackedBarToAnEmptyChartAddsOneSeries) {
    FForm->Show();
    delete s1;
    delete s2;
    s1 = s2 = nullptr;
    ScriptedDialogs dialogs;
    dialogs.WhileModal("PlotGallery", [&](TCustomForm* f) {
        ChooseStyle(dialogs, FNow, f, TBarSeries::StaticClass(), 6);
    });
    auto* made = dynamic_cast<TBarSeries*>(CreateNewSeriesGallery(FForm, chart));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(chart->SeriesCount(), 1);
    EXPECT_EQ(made->MultiBar(), mbStacked);
}

}  // namespace
