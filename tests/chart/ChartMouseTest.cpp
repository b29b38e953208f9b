// The chart as a component: placed on a form from its form resource with its
// titles, legend and walls streamed; what a mouse press hits and which events
// it raises; paging and series order helpers.
#include "chart/engine/Chart.h"

#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotSeries.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/win/Forms.h"
#include "platform/win/WinUser.h"
#include "tests/support/ChartBitmap.h"
#include "tests/support/FormTest.h"

#include "support/ComponentText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

const char* const kChartForm = R"(object ChartForm: TForm
  Left = 0
  Top = 0
  Width = 420
  Height = 320
  object Chart1: TChart
    Left = 0
    Top = 0
    Width = 400
    Height = 300
    BackColor = clYellow
    Title.Text.Strings = (
      'Temperatures'
      'second line')
    Title.Alignment = taRightJustify
    Foot.Font.Color = clGreen
    Legend.Alignment = laBottom
    Legend.Visible = False
    LeftWall.Size = 6
    BottomWall.Color = clAqua
    View3D = False
    ScrollMouseButton = mbLeft
    object Series1: TChartSeries
    end
  end
end
)";

TEST(ChartForm, PlacedFromItsFormResource) {
    RegisterClasses({TChartSeries::StaticClass()});
    RegisterFormResource("TChartForm", kChartForm);
    TForm form(nullptr);
    ReadComponentRes("TChartForm", &form);
    auto* chart = dynamic_cast<TChart*>(form.FindComponent("Chart1"));
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->Title()->Text()->Count(), 2);
    EXPECT_EQ(chart->Title()->Caption(), "Temperatures");
    EXPECT_EQ(chart->Title()->Alignment(), taRightJustify);
    EXPECT_EQ(chart->Foot()->Font()->Color(), clGreen);
    EXPECT_EQ(chart->Legend()->Alignment(), laBottom);
    EXPECT_FALSE(chart->Legend()->Visible());
    EXPECT_EQ(chart->LeftWall()->Size(), 6);
    EXPECT_EQ(chart->BottomWall()->Color(), clAqua);
    EXPECT_EQ(chart->BackWall()->Color(), clYellow) << "the old BackColor is the back wall's colour";
    EXPECT_FALSE(chart->View3D());
    EXPECT_EQ(chart->ScrollMouseButton, mbLeft);
    ASSERT_EQ(chart->SeriesCount(), 1);

    // Written again: only what differs from the defaults, and read back the same.
    const std::string text = ComponentToText(&form);
    for (const char* piece : {"object Chart1: TChart", "Title.Alignment = taRightJustify", "LeftWall.Size = 6",
                              "Legend.Visible = False", "Foot.Font.Color = clGreen", "BottomWall.Color = clAqua"})
        EXPECT_NE(text.find(piece), std::string::npos) << piece << "\n" << text;
    for (const char* absent : {"BackColor", "Title.Transparent", "RightWall.Visible", "Legend.TopPos"})
        EXPECT_EQ(text.find(absent), std::string::npos) << absent << "\n" << text;
    RegisterFormResource("TChartFormAgain", text.c_str());
    TForm again(nullptr);
    ReadComponentRes("TChartFormAgain", &again);
    EXPECT_EQ(ComponentToText(&again), text);
}

TEST(ChartForm, PaletteIndexFromTheStreamTakesThatPalette) {
    RegisterClasses({TChartSeries::StaticClass()});
    const std::string text = std::string(kChartForm).replace(std::string(kChartForm).find("    View3D = False"), 0,
                                                              "    ColorPaletteIndex = 3\n");
    RegisterFormResource("TChartPaletteForm", text.c_str());
    TForm form(nullptr);
    ReadComponentRes("TChartPaletteForm", &form);
    auto* chart = dynamic_cast<TChart*>(form.FindComponent("Chart1"));
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->ColorPaletteIndex(), 3);
    EXPECT_EQ(ColorPalettes->Strings(3), "Pastels");
    EXPECT_EQ(chart->ChartPalette, PastelsPalette);
}

// The palette index is written only when a palette of the list is in use.
TEST(ChartForm, OnlyAPaletteIndexAboveNoneIsWritten) {
    for (int index : {-1, 0, 10, 3}) {
        TChart chart(nullptr);
        TColorPalettes::ApplyPalette(&chart, index);
        const std::string text = ComponentToText(&chart);
        const bool written = text.find("ColorPaletteIndex") != std::string::npos;
        EXPECT_EQ(written, index > 0) << index << "\n" << text;
    }
}

// Written against an ancestor, the palette index is written exactly when it
// differs from the ancestor's, so a descendant set back to the default
// palette reads back as the default, not as the ancestor's palette.
TEST(ChartForm, APaletteIndexIsWrittenWhenItDiffersFromTheAncestors) {
    struct Case {
        int mine, ancestor;
        bool written;
    };
    for (const Case& c : {Case{3, 3, false}, Case{0, 3, true}, Case{3, 0, true}, Case{2, 3, true}, Case{0, 0, false}}) {
        SCOPED_TRACE(std::to_string(c.mine) + " over " + std::to_string(c.ancestor));
        TChart chart(nullptr), ancestor(nullptr);
        TColorPalettes::ApplyPalette(&chart, c.mine);
        TColorPalettes::ApplyPalette(&ancestor, c.ancestor);
        TMemoryStream binary;
        {
            TWriter w(&binary, 1024);
            w.WriteDescendent(&chart, &ancestor);
        }
        binary.SetPosition(0);
        TMemoryStream text;
        ObjectBinaryToText(&binary, &text);
        const std::string written(static_cast<const char*>(text.Memory()), static_cast<size_t>(text.Size()));
        EXPECT_EQ(written.find("ColorPaletteIndex") != std::string::npos, c.written) << written;

        // Read over a chart that starts as the ancestor does.
        TChart read(nullptr);
        TColorPalettes::ApplyPalette(&read, c.ancestor);
        ComponentFromText(written, &read);
        EXPECT_EQ(read.ColorPaletteIndex(), c.mine);
        EXPECT_EQ(read.ChartPalette, chart.ChartPalette);
    }
}

// --- mouse --------------------------------------------------------------------------

// A series that answers clicks on its one point at (100, 100).
class TClickSeries : public TChartSeries {
    KW_CLASS(TClickSeries, TChartSeries)
public:
    explicit TClickSeries(TComponent* AOwner) : TChartSeries(AOwner) {}
    int Clicked(int X, int Y) override { return (X == 100 && Y == 100) ? 0 : -1; }
};
KW_IMPLEMENT_CLASS(TClickSeries)
void TClickSeries::DescribeClass(TClassBuilder<TClickSeries>&) {}

// Counts zoom starts instead of dragging.
class TRecordingChart : public TChart {
    KW_CLASS(TRecordingChart, TChart)
public:
    explicit TRecordingChart(TComponent* AOwner) : TChart(AOwner) {}
    int ZoomStarts = 0;
    int Background = 0;
    int Titles = 0;
    int SeriesClicks = 0;
    bool ClearCancel = false;
    void ClickBackground(TCustomChart*, TMouseButton, TShiftState, int, int) { ++Background; }
    void ClickTitle(TCustomChart*, TChartTitle*, TMouseButton, TShiftState, int, int) {
        ++Titles;
        if (ClearCancel) CancelMouse = false;
    }
    void ClickSeries(TChartSeries*, int, TMouseButton, TShiftState, int, int) { ++SeriesClicks; }

protected:
    bool StartZoomOrScroll(TMouseButton, TShiftState, int, int) override {
        ++ZoomStarts;
        return true;
    }
};
KW_IMPLEMENT_CLASS(TRecordingChart)
void TRecordingChart::DescribeClass(TClassBuilder<TRecordingChart>&) {}

struct MouseFixture {
    ChartOnBitmap f;
    TRecordingChart* chart = new TRecordingChart(nullptr);
    MouseFixture() {
        f.chart.reset(chart);
        chart->SetView3D(false);
        f.Begin(TRect(10, 40, 390, 290));
    }
};

TEST(ChartMouse, BackgroundWithoutActiveSeriesIsNoPartButStillReported) {
    MouseFixture m;
    TRecordingChart* chart = m.chart;
    EXPECT_EQ(chart->CalcNeedClickedPart(TPoint{200, 150}, true).Part, cpNone);
    chart->OnClickBackground = TChartClick(chart, &TRecordingChart::ClickBackground);
    chart->MouseDown(mbLeft, TShiftState{}, 200, 150);
    EXPECT_EQ(chart->Background, 1);
    EXPECT_EQ(chart->ZoomStarts, 0);
    EXPECT_FALSE(chart->CancelMouse);
    // With a series the chart rectangle is a part: the background handler
    // takes the click (no zoom), once.
    chart->AddSeries(new TChartSeries(nullptr));
    EXPECT_EQ(chart->CalcNeedClickedPart(TPoint{200, 150}, true).Part, cpChartRect);
    chart->MouseDown(mbLeft, TShiftState{}, 200, 150);
    EXPECT_EQ(chart->Background, 2);
    EXPECT_EQ(chart->ZoomStarts, 0);
    // Without a handler the press starts a zoom.
    chart->OnClickBackground = nullptr;
    chart->MouseDown(mbLeft, TShiftState{}, 200, 150);
    EXPECT_EQ(chart->ZoomStarts, 1);
}

TEST(ChartMouse, SeriesWithoutHandlersLetsTheClickFallThrough) {
    MouseFixture m;
    TRecordingChart* chart = m.chart;
    auto* s = new TClickSeries(nullptr);
    chart->AddSeries(s);
    const TPoint p{100, 100};
    EXPECT_EQ(chart->CalcNeedClickedPart(p, false).Part, cpSeries);
    EXPECT_EQ(chart->CalcNeedClickedPart(p, false).ASeries, s);
    EXPECT_EQ(chart->CalcNeedClickedPart(p, true).Part, cpChartRect) << "no handler anywhere";
    s->OnClick = TSeriesClick(chart, &TRecordingChart::ClickSeries);
    TChartClickedPart part = chart->CalcNeedClickedPart(p, true);
    EXPECT_EQ(part.Part, cpSeries);
    EXPECT_EQ(part.PointIndex, 0);
    chart->MouseDown(mbLeft, TShiftState{}, 100, 100);
    EXPECT_EQ(chart->SeriesClicks, 1);
    EXPECT_EQ(chart->ZoomStarts, 1) << "the series handler left the click unhandled";
    s->SetActive(false);
    EXPECT_EQ(chart->CalcNeedClickedPart(p, false).Part, cpNone);
}

TEST(ChartMouse, TitleHandlerDecidesWhetherAZoomStarts) {
    MouseFixture m;
    TRecordingChart* chart = m.chart;
    chart->Title()->SetCaption("Title");
    chart->DrawTitlesAndLegend(true);
    const TRect t = chart->Title()->ShapeBounds;
    const int x = (t.Left + t.Right) / 2, y = (t.Top + t.Bottom) / 2;
    chart->OnClickTitle = TChartClickTitle(chart, &TRecordingChart::ClickTitle);
    chart->MouseDown(mbLeft, TShiftState{}, x, y);
    EXPECT_EQ(chart->Titles, 1);
    EXPECT_EQ(chart->ZoomStarts, 0) << "a handler that keeps CancelMouse handles the click";
    chart->ClearCancel = true;
    chart->MouseDown(mbLeft, TShiftState{}, x, y);
    EXPECT_EQ(chart->Titles, 2);
    EXPECT_EQ(chart->ZoomStarts, 1);
}

TEST(ChartMouse, PagesAndSeriesOrder) {
    TChart chart(nullptr);
    auto* a = new TChartSeries(nullptr);
    auto* b = new TChartSeries(nullptr);
    chart.AddSeries(a);
    chart.AddSeries(b);
    for (int t = 0; t < 25; ++t) a->AddXY(t, t);
    chart.PreviousPage();
    EXPECT_EQ(chart.Page(), 1) << "no paging";
    chart.SetMaxPointsPerPage(10);
    ASSERT_EQ(chart.NumPages(), 3);
    chart.PreviousPage();
    EXPECT_EQ(chart.Page(), 1);
    chart.NextPage();
    chart.NextPage();
    EXPECT_EQ(chart.Page(), 3);
    chart.NextPage();
    EXPECT_EQ(chart.Page(), 3);

    chart.SeriesUp(a);
    EXPECT_EQ(chart.GetSeries(0), a) << "the first series stays first";
    chart.SeriesDown(a);
    EXPECT_EQ(chart.GetSeries(0), b);
    chart.SeriesDown(a);
    EXPECT_EQ(chart.GetSeries(1), a);
    EXPECT_EQ(chart.GetASeries(), b);
    b->SetActive(false);
    EXPECT_EQ(chart.GetASeries(), a);
    EXPECT_EQ(chart.AxisTitleOrName(chart.RightAxis()), PlotMsg_RightAxis);
    chart.RightAxis()->Title()->SetCaption("R");
    EXPECT_EQ(chart.AxisTitleOrName(chart.RightAxis()), "R");
    EXPECT_EQ(chart.AxisTitleOrName(chart.DepthAxis()), PlotMsg_DepthAxis);
    // Series colours are free unless another series or the background has them.
    a->SetSeriesColor(clRed);
    EXPECT_FALSE(chart.IsFreeSeriesColor(clRed, false, b));
    EXPECT_TRUE(chart.IsFreeSeriesColor(clRed, false, a));
    EXPECT_FALSE(chart.IsFreeSeriesColor(clSilver, true, nullptr)) << "the back wall's colour";
    chart.RemoveAllSeries();
    EXPECT_EQ(chart.SeriesCount(), 0);
    delete a;
    delete b;
}

}  // namespace

// --- hovering: the chart shown on a form, the mouse moved over its window ------------

namespace {

struct THoverLog : public TObject {
    int Enters = 0;
    int Leaves = 0;
    void Enter(TObject*) { ++Enters; }
    void Leave(TObject*) { ++Leaves; }
};

// Shows the cross within 4 pixels of its handle and takes the mouse there,
// as a drawn line's end does; elsewhere it leaves the mouse to the chart.
class THandleTool : public TPlotCustomTool {
    KW_CLASS(THandleTool, TPlotCustomTool)
public:
    explicit THandleTool(TComponent* AOwner) : TPlotCustomTool(AOwner) {}
    TPoint Handle{60, 60};
    void ChartMouseEvent(TChartMouseEvent Event, TMouseButton, TShiftState, int X, int Y) override {
        if (Event != cmeMove || !ParentChart()) return;
        const bool over = std::abs(X - Handle.x) <= 4 && std::abs(Y - Handle.y) <= 4;
        if (over) ParentChart()->SetCursor(crCross);
        ParentChart()->CancelMouse = over;
    }
};
KW_IMPLEMENT_CLASS(THandleTool)
void THandleTool::DescribeClass(TClassBuilder<THandleTool>&) {}

class ChartHoverTest : public FormTest {
protected:
    TChart* chart = nullptr;
    void SetUp() override {
        FormTest::SetUp();
        FForm = NewForm<TForm>(nullptr);
        FForm->SetBorderStyle(bsNone);
        FForm->SetBounds(0, 0, 420, 320);
        chart = new TChart(FForm);
        chart->SetParent(FForm);
        chart->SetBounds(0, 0, 400, 300);
        chart->SetView3D(false);
        chart->Legend()->SetVisible(false);
        FForm->Show();
        Settle();
    }
    // The mouse arrives at (x, y) from the pixel to its right, as a moving
    // mouse does.
    void MoveTo(int x, int y) {
        for (int dx : {1, 0}) {
            FNow += 50;
            const TPoint s = chart->ClientToScreen(TPoint(x + dx, y));
            InputMouseMove(POINT{s.x, s.y});
            Application->ProcessMessages();
        }
    }
    static int ShownCursor() { return GetCursorStandardId(GetCursor()); }
    // Three points on the chart, the middle one highest, with the hand cursor.
    TPointSeries* HandSeries() {
        auto* s = new TPointSeries(FForm);
        chart->AddSeries(s);
        s->AddXY(1, 1);
        s->AddXY(2, 3);
        s->AddXY(3, 2);
        s->Cursor = crHandPoint;
        return s;
    }
};

}  // namespace

TEST_F(ChartHoverTest, SeriesUnderTheMouseShowsItsCursorAndHearsEnterAndLeave) {
    TPointSeries* s = HandSeries();
    THoverLog log;
    s->OnMouseEnter = TNotifyEvent(&log, &THoverLog::Enter);
    s->OnMouseLeave = TNotifyEvent(&log, &THoverLog::Leave);
    Settle();
    const int x = s->CalcXPos(1), y = s->CalcYPos(1);
    const TRect r = chart->ChartRect;
    const int freeX = (r.Left + r.Right) / 2 + 7, freeY = r.Bottom - 5;   // no point near
    ASSERT_EQ(s->Clicked(freeX, freeY), -1);

    MoveTo(freeX, freeY);
    EXPECT_EQ(ShownCursor(), IDC_ARROW);
    EXPECT_EQ(log.Enters, 0);
    MoveTo(x, y);
    EXPECT_EQ(ShownCursor(), IDC_HAND) << "over the second point";
    EXPECT_EQ(log.Enters, 1);
    MoveTo(x, y + 1);
    EXPECT_EQ(log.Enters, 1) << "still over it: no second enter";
    EXPECT_EQ(log.Leaves, 0);
    MoveTo(freeX, freeY);
    EXPECT_EQ(log.Leaves, 1);
    EXPECT_EQ(ShownCursor(), IDC_ARROW) << "the chart's own cursor again";

    // Out of the window straight from the point: the series hears it left,
    // and coming back onto the point is a new enter.
    MoveTo(x, y);
    EXPECT_EQ(log.Enters, 2);
    InputMouseLeaveApp();
    Application->ProcessMessages();
    EXPECT_EQ(log.Leaves, 2) << "left the window from over the point";
    MoveTo(x, y);
    EXPECT_EQ(log.Enters, 3) << "back on the point";
    MoveTo(freeX, freeY);
    EXPECT_EQ(log.Leaves, 3);

    // A series that is switched off is not asked.
    s->SetActive(false);
    Settle();
    MoveTo(x, y);
    EXPECT_EQ(log.Enters, 3);
    EXPECT_EQ(ShownCursor(), IDC_ARROW);
}

// One move straight onto the point shows the series' cursor at once, and one
// move away gives the chart's own back: the cursor set during the move is
// shown without waiting for the next one.
TEST_F(ChartHoverTest, CursorSetDuringAMoveShowsAtOnce) {
    TPointSeries* s = HandSeries();
    Settle();
    const int x = s->CalcXPos(1), y = s->CalcYPos(1);
    const TRect r = chart->ChartRect;
    const int freeX = (r.Left + r.Right) / 2 + 7, freeY = r.Bottom - 5;
    ASSERT_EQ(s->Clicked(freeX, freeY), -1);
    const auto moveOnce = [&](int px, int py) {
        FNow += 50;
        const TPoint p = chart->ClientToScreen(TPoint(px, py));
        InputMouseMove(POINT{p.x, p.y});
        Application->ProcessMessages();
    };
    moveOnce(freeX, freeY);
    EXPECT_EQ(ShownCursor(), IDC_ARROW);
    moveOnce(x, y);
    EXPECT_EQ(ShownCursor(), IDC_HAND) << "one move onto the point";
    moveOnce(freeX, freeY);
    EXPECT_EQ(ShownCursor(), IDC_ARROW) << "one move away";
}

// A series taken out of the chart while the mouse rests on one of its points
// takes its cursor along: the chart's own shows at once, without a move.
TEST_F(ChartHoverTest, RemovingTheSeriesUnderTheMouseGivesTheChartItsCursorBack) {
    TPointSeries* s = HandSeries();
    Settle();
    MoveTo(s->CalcXPos(1), s->CalcYPos(1));
    ASSERT_EQ(ShownCursor(), IDC_HAND);
    chart->RemoveSeries(s);
    Application->ProcessMessages();
    EXPECT_EQ(chart->Cursor(), crDefault);
    EXPECT_EQ(ShownCursor(), IDC_ARROW);
    delete s;
}

TEST_F(ChartHoverTest, ACursorAToolShowsOverItsHandleGoesWhenTheMouseMovesOn) {
    auto* s = new TPointSeries(FForm);
    chart->AddSeries(s);
    s->AddXY(1, 1);
    s->AddXY(3, 2);
    auto* tool = new THandleTool(FForm);
    chart->Tools()->Add(tool);
    Settle();
    const TRect r = chart->ChartRect;
    tool->Handle = TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    MoveTo(tool->Handle.x + 2, tool->Handle.y);
    EXPECT_EQ(ShownCursor(), IDC_CROSS);
    MoveTo(tool->Handle.x + 40, tool->Handle.y + 20);
    EXPECT_EQ(ShownCursor(), IDC_ARROW) << "away from the handle, still inside the chart";
}

// The window's own mouse-move event comes before the tools: a tool that takes
// the move (over its handle) stops only the chart's own handling after it.
TEST_F(ChartHoverTest, AToolTakingTheMoveLeavesTheWindowsOwnEventFirst) {
    struct TMoveLog : public TObject {
        int Moves = 0;
        std::vector<TCursor> CursorsSeen;
        TChart* Chart = nullptr;
        void Moved(TObject*, TShiftState, int, int) {
            ++Moves;
            CursorsSeen.push_back(Chart->Cursor());
        }
    } log;
    log.Chart = chart;
    auto* s = new TPointSeries(FForm);
    chart->AddSeries(s);
    s->AddXY(1, 1);
    s->AddXY(3, 2);
    auto* tool = new THandleTool(FForm);
    chart->Tools()->Add(tool);
    chart->OnMouseMove = TMouseMoveEvent(&log, &TMoveLog::Moved);
    Settle();
    const TRect r = chart->ChartRect;
    tool->Handle = TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    MoveTo(tool->Handle.x + 40, tool->Handle.y + 20);
    const int away = log.Moves;
    EXPECT_GT(away, 0);
    MoveTo(tool->Handle.x + 2, tool->Handle.y);
    EXPECT_EQ(ShownCursor(), IDC_CROSS) << "the tool still takes the move";
    EXPECT_EQ(log.Moves, away + 2) << "each move over the handle reaches OnMouseMove too";
    EXPECT_NE(log.CursorsSeen.at(static_cast<size_t>(away)), crCross) << "OnMouseMove runs before the tool";
}

// A title whose text was taken away is not drawn: a click where it stood goes
// to what lies there now, not to a title nobody sees.
TEST_F(ChartHoverTest, AClickWhereAnEmptiedTitleStoodIsNoTitleClick) {
    struct TClickLog : public TObject {
        int Titles = 0, Backgrounds = 0;
        void Title(TCustomChart*, TChartTitle*, TMouseButton, TShiftState, int, int) { ++Titles; }
        void Background(TCustomChart*, TMouseButton, TShiftState, int, int) { ++Backgrounds; }
    } log;
    auto* s = new TPointSeries(FForm);
    chart->AddSeries(s);
    s->AddXY(1, 1);
    s->AddXY(3, 2);
    chart->Title()->SetCaption("Readings");
    chart->OnClickTitle = TChartClickTitle(&log, &TClickLog::Title);
    chart->OnClickBackground = TChartClick(&log, &TClickLog::Background);
    Settle();
    const TRect box = chart->Title()->ShapeBounds;
    const TPoint at((box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2);
    const auto click = [&] {
        FNow += 1000;
        const TPoint p = chart->ClientToScreen(at);
        InputMouseMove(POINT{p.x, p.y});
        InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, true);
        InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, false);
        Application->ProcessMessages();
    };
    click();
    EXPECT_EQ(log.Titles, 1);
    chart->Title()->SetCaption("");
    Settle();
    ASSERT_TRUE(PointInRect(chart->ChartRect, at.x, at.y)) << "the chart took the title's room";
    click();
    EXPECT_EQ(log.Titles, 1) << "no title is there any more";
    EXPECT_EQ(log.Backgrounds, 1);
}
