// The gallery panel: a page holds every registered type of it, the rows
// follow the type count (and survive a column count of 0), the arrow keys
// stay inside the grid, the current series is preselected, types that
// cannot take it are disabled, and the smooth setting is kept.
#include "chart/editors/dialogs/PlotGalleryPanel.h"

#include "support/SettledKeys.h"
#include "chart/series/PlotArea.h"
#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotSeries.h"
#include "chart/series/PlotBar.h"
#include "chart/series/PlotStandardSeries.h"
#include "platform/win/WinUser.h"
#include "support/ChartEditorFixture.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

// A series that takes no other series as its data.
class TPickySeries : public TLineSeries {
    KW_CLASS(TPickySeries, TLineSeries)
public:
    using TLineSeries::TLineSeries;
    bool IsValidSourceOf(TChartSeries*) override { return false; }
};

}  // namespace

KW_IMPLEMENT_CLASS(TPickySeries)
void TPickySeries::DescribeClass(TClassBuilder<TPickySeries>&) {}

namespace {

AnsiString gDescription = "Sample\rline";
AnsiString gPages[3] = {"Nine", "Thirteen", "Twenty"};

class GalleryPanelTest : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        FForm->Show();
        RegisterPlotStandardSeries();
        FBefore = PlotSeriesTypes->Count();
        const int counts[3] = {9, 13, 20};
        for (int p = 0; p < 3; ++p)
            for (int i = 0; i < counts[p]; ++i) {
                auto* t = new TPlotSeriesType;
                t->SeriesClass = (p == 0 && i == 2) ? TPickySeries::StaticClass() : TLineSeries::StaticClass();
                t->Description = &gDescription;
                t->GalleryPage = &gPages[p];
                t->NumGallerySeries = 1;
                PlotSeriesTypes->Add(t);
            }
        panel = new TChartGalleryPanel(FForm);
        panel->SetParent(FForm);
        panel->SetBounds(0, 0, 400, 300);
    }
    void TearDown() override {
        delete panel;
        while (PlotSeriesTypes->Count() > FBefore) PlotSeriesTypes->Delete(PlotSeriesTypes->Count() - 1);
        EditorFixture::TearDown();
    }
    int Selected() const {
        const auto& c = panel->Charts();
        for (std::size_t i = 0; i < c.size(); ++i)
            if (c[i] == panel->SelectedChart) return static_cast<int>(i);
        return -1;
    }
    int FBefore = 0;
    TChartGalleryPanel* panel = nullptr;
};

TEST_F(GalleryPanelTest, RowsFollowTheNumberOfTypes) {
    struct Case {
        const AnsiString* page;
        int charts, rows;
    };
    for (const Case& c : {Case{&gPages[0], 9, 3}, Case{&gPages[2], 20, 5}, Case{&gPages[1], 13, 4}}) {
        panel->CreateGalleryPage(*c.page);
        EXPECT_EQ(static_cast<int>(panel->Charts().size()), c.charts);
        EXPECT_EQ(panel->NumRows(), c.rows);
        const int margin = panel->Charts().front()->Left();  // bevel and border
        EXPECT_EQ(panel->ChartWidth(), (400 - margin) / 4);
        // Each sample chart found by a name of its own.
        std::set<std::string> names;
        for (TGalleryChart* chart : panel->Charts()) {
            const std::string name = chart->Name().c_str();
            EXPECT_EQ(name.rfind("PlotGalleryChart", 0), 0u) << name;
            EXPECT_TRUE(names.insert(name).second) << name;
            EXPECT_EQ(panel->FindComponent(chart->Name()), chart);
        }
    }
    TGalleryChart* first = panel->Charts().front();
    EXPECT_EQ(first->Title()->Text()->Count(), 2);
    EXPECT_EQ(first->Title()->Text()->Strings(1), "line");
    EXPECT_EQ(panel->Charts()[5]->Left(), first->Left() + panel->ChartWidth());
    EXPECT_EQ(panel->Charts()[5]->Top(), first->Top() + panel->ChartHeight());
    // No columns: one column, no division by zero.
    panel->SetNumCols(0);
    panel->CreateGalleryPage(gPages[0]);
    EXPECT_EQ(panel->NumRows(), 9);
    EXPECT_EQ(panel->ChartWidth(), 0);
    EXPECT_TRUE(panel->NavigateKey(VK_DOWN, {}));
}

TEST_F(GalleryPanelTest, TheStandardPageShowsEveryRegisteredStandardType) {
    int expected = 0;
    for (int i = 0; i < PlotSeriesTypes->Count(); ++i) {
        const TPlotSeriesType* t = PlotSeriesTypes->Get(i);
        if (t->GalleryPageText() == PlotMsg_GalleryStandard && !t->FunctionClass) ++expected;
    }
    EXPECT_GT(expected, 0);
    panel->CreateGalleryPage(PlotMsg_GalleryStandard);
    EXPECT_EQ(static_cast<int>(panel->Charts().size()), expected);
    FlushPaint();
}

TEST_F(GalleryPanelTest, ArrowKeysStayInsideTheGrid) {
    panel->CreateGalleryPage(gPages[1]);  // 13 charts, 4 columns, 4 rows
    struct Case {
        int from;
        Word key;
        int to;
    };
    const Case cases[] = {
        {0, VK_LEFT, 0},  {0, VK_UP, 0},     {0, VK_RIGHT, 1},  {3, VK_RIGHT, 3},   // last column
        {7, VK_RIGHT, 7}, {12, VK_DOWN, 12}, {12, VK_RIGHT, 12}, {9, VK_DOWN, 9},   // last row; no chart below
        {8, VK_DOWN, 12}, {5, VK_UP, 1},     {5, VK_LEFT, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " key " + std::to_string(c.key));
        panel->SelectChart(panel->Charts()[static_cast<std::size_t>(c.from)]);
        ASSERT_EQ(Selected(), c.from);
        EXPECT_TRUE(panel->NavigateKey(c.key, {}));
        EXPECT_EQ(Selected(), c.to);
    }
    struct Chosen : TObject {
        int count = 0;
        void Choose(TObject*) { ++count; }
    } chosen;
    panel->OnSelectedChart = TNotifyEvent(&chosen, &Chosen::Choose);
    panel->NavigateKey(VK_RETURN, {});
    EXPECT_EQ(chosen.count, 1);
    TClass seriesClass = nullptr, functionClass = nullptr;
    int sub = -1;
    ASSERT_TRUE(panel->GetSeriesClass(seriesClass, functionClass, sub));
    EXPECT_EQ(seriesClass, TLineSeries::StaticClass());
    EXPECT_EQ(functionClass, nullptr);
    EXPECT_EQ(sub, 0);
}

TEST_F(GalleryPanelTest, TheCurrentSeriesIsPreselectedAndUnfitTypesAreDisabled) {
    auto* picky = new TPickySeries(FForm);
    chart->AddSeries(picky);
    panel->CurrentSeries = picky;
    panel->CreateGalleryPage(gPages[0]);
    EXPECT_EQ(Selected(), 2);
    panel->CurrentSeries = s1;
    panel->CheckSeries = true;
    panel->CreateGalleryPage(gPages[0]);
    EXPECT_EQ(Selected(), 0);
    TGalleryChart* unfit = panel->Charts()[2];
    EXPECT_TRUE(unfit->Disabled);
    EXPECT_EQ(unfit->Cursor(), crNo);
    panel->SelectChart(unfit);
    EXPECT_EQ(Selected(), 0);
    panel->SelectChart(panel->Charts()[1]);
    panel->NavigateKey(VK_RIGHT, {});  // onto the disabled one: nothing
    EXPECT_EQ(Selected(), 1);
    EXPECT_TRUE(panel->Charts()[1]->Gradient()->Visible());
    EXPECT_FALSE(panel->Charts()[0]->Gradient()->Visible());
}

TEST_F(GalleryPanelTest, TheSmoothSettingIsReadAndKept) {
    EXPECT_FALSE(TChartGalleryPanel::DefaultSmooth());
    EXPECT_EQ(TChartGalleryPanel::DefaultMode(), 0);
    panel->SetSmooth(true);
    delete panel;
    panel = nullptr;
    EXPECT_TRUE(TChartGalleryPanel::DefaultSmooth());
    TChartGalleryPanel::SaveMode(1);
    EXPECT_EQ(TChartGalleryPanel::DefaultMode(), 1);
    auto* again = new TChartGalleryPanel(FForm);
    EXPECT_TRUE(again->Smooth());
    delete again;
}

TEST_F(GalleryPanelTest, SmoothRepaintsKeepTheChartsSettings) {
    panel->CreateGalleryPage(gPages[0]);
    panel->SetSmooth(true);
    TGalleryChart* chart = panel->Charts().front();
    const int size = chart->LeftAxis()->LabelsFont()->Size();
    for (int i = 0; i < 2; ++i) {
        TBitmap target;
        target.SetPixelFormat(pf24bit);
        target.SetSize(chart->Width(), chart->Height());
        chart->Draw(target.Canvas(), TRect(0, 0, chart->Width(), chart->Height()));
        EXPECT_EQ(chart->LeftAxis()->LabelsFont()->Size(), size);
        EXPECT_EQ(chart->BottomAxis()->LabelsFont()->Size(), size);
        EXPECT_FALSE(chart->LeftAxis()->Labels());
        EXPECT_TRUE(chart->Title()->Visible());
        EXPECT_EQ(chart->GetMargin(1), 4);
        EXPECT_FALSE(chart->Smoothing());
    }
    // Too small to smooth: drawn plainly.
    TBitmap tiny;
    tiny.SetSize(3, 3);
    chart->Draw(tiny.Canvas(), TRect(0, 0, 3, 3));
    FlushPaint();
}

TEST_F(GalleryPanelTest, TheSubGalleryAppliesTheChosenStyle) {
    panel->CreateGalleryPage(gPages[0]);
    TGalleryChart* chart = panel->SelectedChart;
    ASSERT_NE(chart, nullptr);
    struct Chosen : TObject {
        int count = 0;
        void Choose(TObject*) { ++count; }
    } chosen;
    panel->OnSubSelected = TNotifyEvent(&chosen, &Chosen::Choose);
    ScriptedDialogs dialogs;
    int styles = 0;
    dialogs.WhileModal("PlotSubGallery", [&](TCustomForm* form) {
        EXPECT_LE(form->Left() + form->Width(), Screen->WorkAreaRect().Right);
        auto* sub = dynamic_cast<TChartGalleryPanel*>(form->Controls(form->ControlCount() - 1));
        ASSERT_NE(sub, nullptr);
        styles = static_cast<int>(sub->Charts().size());
        ASSERT_GT(styles, 2);
        sub->SelectChart(sub->Charts()[2]);
        sub->NavigateKey(VK_RETURN, {});
    });
    EXPECT_TRUE(panel->NavigateKey(VK_DOWN, TShiftState{ssAlt}));
    EXPECT_EQ(chart->Tag(), 2);
    EXPECT_EQ(chosen.count, 1);
    EXPECT_TRUE(chart->Gradient()->Visible());   // the focus look is back

    // Esc leaves the style as it was.
    dialogs.WhileModal("PlotSubGallery", [&](TCustomForm* form) {
        form->Perform(WM_KEYDOWN, VK_ESCAPE, 0);
    });
    panel->ShowSubGallery();
    EXPECT_EQ(chart->Tag(), 2);
    EXPECT_EQ(chosen.count, 1);
}

// Alt+Down on the focused chart opens its styles one cell row per four
// styles: the window is as high as those rows and 8 pixels, its top strip
// inside that height.
TEST_F(GalleryPanelTest, TheSubGalleryIsAsHighAsItsRowsOfCells) {
    panel->CreateGalleryPage(gPages[0]);
    const int margin = panel->Charts().front()->Left();
    panel->SetBounds(0, 0, 400, 3 * 120 + margin);
    ASSERT_EQ(panel->ChartHeight(), 120);
    Settle();
    TGalleryChart* chart = panel->SelectedChart;
    ASSERT_NE(chart, nullptr);
    ASSERT_TRUE(chart->Focused());
    int styles = 0;
    {
        TLineSeries probe(nullptr);
        probe.CreateSubGallery([&styles](const AnsiString&) { ++styles; });
    }
    const int rows = (styles + 3) / 4;
    ScriptedDialogs dialogs;
    int height = -1;
    dialogs.WhileModal("PlotSubGallery", [&](TCustomForm* form) {
        height = form->Height();
        form->SetModalResult(mrCancel);
    });
    InputKey(VK_MENU, true);
    InputKey(VK_DOWN, true);
    InputKey(VK_DOWN, false);
    InputKey(VK_MENU, false);
    Settle();
    EXPECT_EQ(height, rows * 120 + 8);
}

// The sub-gallery by the keyboard alone: Alt+Down opens it, the arrow keys
// move among its styles (Right, Down, Left and Up each step once) and Return
// picks the style that has the focus look.
TEST_F(GalleryPanelTest, TheSubGalleryIsWorkedByTheKeyboardAlone) {
    panel->CreateGalleryPage(gPages[0]);
    Settle();
    TGalleryChart* chart = panel->SelectedChart;
    ASSERT_NE(chart, nullptr);
    ASSERT_TRUE(chart->Focused());
    struct Case {
        std::vector<WORD> keys;
        int style;
    };
    // Four styles a row: Right, Right, Down gives the seventh (index 6).
    const Case cases[] = {{{}, 0}, {{VK_RIGHT}, 1}, {{VK_RIGHT, VK_RIGHT, VK_DOWN}, 6},
                          {{VK_RIGHT, VK_DOWN, VK_LEFT, VK_UP}, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.style);
        ScriptedDialogs dialogs;
        std::vector<int> seen;
        dialogs.WhileModal("PlotSubGallery", [&](TCustomForm* form) {
            auto* sub = dynamic_cast<TChartGalleryPanel*>(form->Controls(form->ControlCount() - 1));
            ASSERT_NE(sub, nullptr);
            for (WORD key : k.keys) {
                settledkeys::Key(key);
                const auto at = std::find(sub->Charts().begin(), sub->Charts().end(), sub->SelectedChart);
                seen.push_back(static_cast<int>(at - sub->Charts().begin()));
            }
            settledkeys::Key(VK_RETURN);
        });
        InputKey(VK_MENU, true);
        InputKey(VK_DOWN, true);
        InputKey(VK_DOWN, false);
        InputKey(VK_MENU, false);
        Settle();
        EXPECT_EQ(chart->Tag(), k.style);
        ASSERT_EQ(seen.size(), k.keys.size());
        if (!k.keys.empty()) {
            EXPECT_EQ(seen.back(), k.style);
        }
        Settle();
    }
}

TEST_F(GalleryPanelTest, ASubGalleryNearTheRightEdgeMovesInside) {
    panel->CreateGalleryPage(gPages[0]);
    const TRect work = Screen->WorkAreaRect();
    FForm->SetBounds(work.Right - 120, 10, 500, 400);
    ScriptedDialogs dialogs;
    dialogs.WhileModal("PlotSubGallery", [&](TCustomForm* form) {
        EXPECT_EQ(form->Left(), work.Right - form->Width() - 2);
        form->SetModalResult(mrCancel);
    });
    panel->ShowSubGallery();
}

}  // namespace

namespace {

// A theme that paints every chart it is applied to.
class TTealTheme : public TChartTheme {
public:
    using TChartTheme::TChartTheme;
    void Apply() override { Chart()->SetColor(clTeal); }
};
TChartTheme* MakeTealTheme(TCustomAxisPanel* Chart) { return new TTealTheme(Chart); }

// The sample charts zoom animated and use the whole depth; a list of classes
// gives one chart per registered class in its order; a theme reaches every
// chart and the samples are prepared again; the axis labels show exactly
// while the gallery's window is maximized.
TEST_F(GalleryPanelTest, ChartListThemesAndTheMaximizeRule) {
    panel->SetAlign(alClient);   // as in the gallery dialogs
    panel->CreateChartList({TBarSeries::StaticClass(), TPickySeries::StaticClass(), TLineSeries::StaticClass()});
    const auto& charts = panel->Charts();
    ASSERT_EQ(charts.size(), 3u);
    EXPECT_EQ(charts[0]->Series(0)->ClassType(), TBarSeries::StaticClass());
    EXPECT_EQ(charts[1]->Series(0)->ClassType(), TPickySeries::StaticClass());
    EXPECT_EQ(charts[2]->Series(0)->ClassType(), TLineSeries::StaticClass());
    EXPECT_EQ(panel->SelectedChart, charts[0]);
    for (TGalleryChart* c : charts) {
        EXPECT_TRUE(c->Zoom()->Animated);
        EXPECT_EQ(c->Chart3DPercent(), 100);
        EXPECT_FALSE(c->LeftAxis()->Labels());
    }

    charts[2]->Series(0)->Clear();
    panel->UseTheme(&MakeTealTheme);
    for (TGalleryChart* c : charts) EXPECT_EQ(c->Color(), clTeal);
    EXPECT_GT(charts[2]->Series(0)->Count(), 0) << "the sample is filled again";

    FForm->SetWindowState(wsMaximized);
    Settle();
    for (TGalleryChart* c : charts) {
        EXPECT_TRUE(c->LeftAxis()->Labels());
        EXPECT_TRUE(c->BottomAxis()->Labels());
    }
    // Restored (the offscreen windows keep the maximized size: given back here).
    FForm->SetWindowState(wsNormal);
    FForm->SetBounds(10, 10, 500, 400);
    Settle();
    for (TGalleryChart* c : charts) EXPECT_FALSE(c->BottomAxis()->Labels());
    PlotGalleryCheckMaximize = false;
    FForm->SetWindowState(wsMaximized);
    Settle();
    EXPECT_FALSE(charts[0]->LeftAxis()->Labels());
    PlotGalleryCheckMaximize = true;
    FForm->SetWindowState(wsNormal);
    FForm->SetBounds(10, 10, 500, 400);
}

// The samples' marks are small and close to their points: the area type's
// "Marks" style, opened with Alt+Down on its chart, shows boxes 13 pixels
// high with their shadow, 3 pixels above the points they label.
TEST_F(GalleryPanelTest, SampleMarksAreSmallAndCloseToTheirPoints) {
    panel->SetAlign(alClient);
    panel->CreateChartList({TAreaSeries::StaticClass()});
    Settle();
    TGalleryChart* chart = panel->Charts()[0];
    TSeriesMarks* marks = chart->Series(0)->Marks();
    EXPECT_EQ(marks->Font()->Size(), 7);
    EXPECT_EQ(marks->ArrowLength(), 4);
    const TPoint centre = chart->ClientToScreen(TPoint(chart->Width() / 2, chart->Height() / 2));
    InputMouseButton(POINT{centre.x, centre.y}, MouseButton::Left, true);
    InputMouseButton(POINT{centre.x, centre.y}, MouseButton::Left, false);
    Settle();
    ScriptedDialogs dialogs;
    int drawn = 0;
    dialogs.WhileModal("PlotSubGallery", [&](TCustomForm* form) {
        auto* sub = dynamic_cast<TChartGalleryPanel*>(form->Controls(form->ControlCount() - 1));
        ASSERT_NE(sub, nullptr);
        ASSERT_GT(sub->Charts().size(), 2u);
        TGalleryChart* withMarks = sub->Charts()[2];
        Settle();
        TChartSeries* s = withMarks->Series(0);
        ASSERT_TRUE(s->Marks()->Visible());
        for (int i = 0; i < s->Marks()->Positions().Count(); ++i) {
            TSeriesMarkPosition* p = s->Marks()->Positions().Get(i);
            if (!p) continue;
            ++drawn;
            // Drawn: the framed box and its shadow below it, then the gap.
            EXPECT_EQ(p->Height + s->Marks()->Shadow()->VertSize(), 13) << i;
            EXPECT_EQ(p->ArrowStart.y - p->Bounds().Bottom, 3) << i;
        }
        settledkeys::Key(VK_ESCAPE);
    });
    InputKey(VK_MENU, true);
    InputKey(VK_DOWN, true);
    InputKey(VK_DOWN, false);
    InputKey(VK_MENU, false);
    Settle();
    EXPECT_GT(drawn, 0);
}

}  // namespace
