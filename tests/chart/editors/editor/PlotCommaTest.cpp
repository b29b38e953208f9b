// The commander bar: its buttons per panel, the drag arithmetic of each
// mode (rotation wrapping, zoom steps and floor, depth, move with the right
// button, pie exploding), the chart's own mouse handling in Normal mode,
// the label rules (also on a shown form turned vertical), and a freed chart
// or pie under a drag.
#include "chart/editors/editor/PlotComma.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotCanvas.h"
#include "chart/engine/PlotDraw3D.h"
#include "chart/engine/PlotExtendedConst.h"
#include "chart/engine/PlotSeries.h"
#include "chart/series/PlotPie.h"
#include "platform/stdctrls/Buttons.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/win/WinUser.h"
#include "chart/editors/editor/PlotPrevi.h"
#include "support/ChartEditorFixture.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {
// Tests the commander bar at three levels. The PlotCommaButtons tests look at a bar without a
// form: which buttons exist, are enabled or are pressed. PlotCommaTest picks a mode, sends mouse
// events through the chart's own broadcast, and reads the result from the 3D options and the bar's
// label. CommanderOnAFormTest puts bar and chart on a shown form, where real clicks, dialogs and
// painted pixels can be checked. The canvas declared here only reports that it can turn fully,
// which the wrapping of the rotation depends on.
class TFullRotationCanvas : public TPlotCanvas3D {
public:
    bool GetSupportsFullRotation() override { return true; }
};

class PlotCommaTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The expected numbers in the tests rest on this size, such as 20 px of a 400 px width for
        // 5 degrees.
        chart->SetBounds(0, 0, 400, 300);
        commander->SetPanel(chart.get());
    }
    // The chart has no window here, so it is drawn into a bitmap of its own size to get its layout
    // worked out.
    void Paint() {
        TBitmap b;
        b.SetSize(400, 300);
        chart->Draw(b.Canvas(), TRect(0, 0, 400, 300));
    }
    void Mouse(TPlotMouseEventKind Kind, int X, int Y, TMouseButton Button = mbLeft) {
        static_cast<TCustomPlotPanel*>(chart.get())->BroadcastMouseEvent(Kind, Button, TShiftState(), X, Y);
    }
    // The whole distance comes in a single move, so the expected value follows from one delta,
    // with no rounding added up over several steps.
    void Drag(int X0, int Y0, int X1, int Y1, TMouseButton Button = mbLeft) {
        Mouse(meDown, X0, Y0, Button);
        Mouse(meMove, X1, Y1, Button);
        Mouse(meUp, X1, Y1, Button);
    }
    double Diagonal() const { return std::hypot(double(chart->ChartWidth), double(chart->ChartHeight)); }
    std::unique_ptr<TChart> chart{new TChart(nullptr)};
    // Declared after the chart, so it is destroyed first, while the panel it is bound to still
    // exists.
    std::unique_ptr<TPlotCommander> commander{new TPlotCommander(nullptr)};
};

TEST(PlotCommaButtons, FollowThePanel) {
    TPlotCommander commander(nullptr);
    for (TSpeedButton* b : {commander.ButtonNormal, commander.ButtonRotate, commander.ButtonDepth,
                            commander.ButtonEdit, commander.ButtonSave, commander.Button3D})
        EXPECT_FALSE(b->Enabled());
    EXPECT_TRUE(commander.ButtonNormal->Down());
    EXPECT_EQ(commander.DefaultButton(), tcbNormal);

    // A 3D panel that is no chart: it can be rotated and copied, but has no depth, editor or
    // saving to offer.
    TDraw3D draw(nullptr);
    commander.SetPanel(&draw);
    EXPECT_TRUE(commander.ButtonRotate->Enabled());
    EXPECT_TRUE(commander.ButtonCopy->Enabled());
    EXPECT_FALSE(commander.ButtonDepth->Enabled());
    EXPECT_FALSE(commander.ButtonEdit->Enabled());
    EXPECT_FALSE(commander.ButtonSave->Enabled());

    {
        // The inner block ends the chart's life while the bar is still bound to it.
        TChart chart(nullptr);
        // Set before the chart is bound, so SetPanel itself has to bring the 3D button into line.
        chart.SetView3D(true);
        commander.SetPanel(&chart);
        EXPECT_TRUE(commander.ButtonDepth->Enabled());
        EXPECT_TRUE(commander.ButtonSave->Enabled());
        EXPECT_TRUE(commander.Button3D->Down());
    }
    // The freed chart leaves the bar without a panel.
    EXPECT_EQ(commander.Panel(), nullptr);
    EXPECT_FALSE(commander.ButtonRotate->Enabled());
}

TEST(PlotCommaButtons, LayoutAndDefaultMode) {
    TPlotCommander commander(nullptr);
    EXPECT_EQ(commander.Width(), 400);
    EXPECT_EQ(commander.Height(), 33);
    EXPECT_EQ(commander.ButtonNormal->Left(), 4);
    // The first button starts at 4, the next place is 29 further (25 wide and 4 apart), and the
    // separator adds 6, which makes 39.
    EXPECT_EQ(commander.ButtonRotate->Left(), 4 + 29 + 6);
    EXPECT_EQ(commander.ButtonNormal->Width(), 25);
    commander.SetDefaultButton(tcbZoom);
    EXPECT_EQ(commander.DefaultButton(), tcbZoom);
    EXPECT_FALSE(commander.ButtonNormal->Down());
    commander.SetDefaultButton(tcbCopy);   // not a mode
    EXPECT_EQ(commander.DefaultButton(), tcbZoom);
    // The new list replaces the old bar: a button not named in it has a null pointer afterwards,
    // and the separator counts as a control.
    commander.CreateControls({tcbRotate, tcbSeparator, tcbCopy});
    EXPECT_EQ(commander.ButtonNormal, nullptr);
    EXPECT_EQ(commander.ButtonCopy->Left(), 4 + 29 + 6);
    EXPECT_EQ(commander.ControlCount(), 3);
}

// A control the bar made and a caller freed is forgotten: the bar goes on
// without it (no mode to press, no label to write) instead of using it.
TEST(PlotCommaButtons, AControlFreedByACallerIsForgotten) {
    TPlotCommander commander(nullptr);
    delete commander.ButtonZoom;
    delete commander.LabelText;
    ASSERT_EQ(commander.ButtonZoom, nullptr);
    ASSERT_EQ(commander.LabelText, nullptr);
    TChart chart(nullptr);
    commander.SetPanel(&chart);
    // There is no Zoom button left to press, so the bar stays in Normal mode, while Move below
    // still works.
    commander.SetDefaultButton(tcbZoom);
    EXPECT_EQ(commander.DefaultButton(), tcbNormal);
    commander.SetDefaultButton(tcbMove);
    EXPECT_EQ(commander.DefaultButton(), tcbMove);
    commander.CreateControls({tcbZoom, tcbLabel});
    EXPECT_EQ(commander.ControlCount(), 2);
}

TEST_F(PlotCommaTest, NormalModeLeavesTheDragToTheChart) {
    new TLineSeries(chart.get());
    // Switched off first, because the drag modes can turn 3D on; the check below shows that Normal
    // mode does not.
    chart->SetView3D(false);
    Paint();
    const int zoom = chart->View3DOptions()->Zoom();
    Mouse(meDown, 100, 100);
    Mouse(meMove, 150, 50);
    // Checked before the button is released: the flag has to be clear during the drag for the
    // chart to handle the mouse itself.
    EXPECT_FALSE(chart->CancelMouse);
    EXPECT_EQ(chart->View3DOptions()->Zoom(), zoom);
    EXPECT_FALSE(chart->View3D());
    Mouse(meUp, 150, 50);
}

TEST_F(PlotCommaTest, RotationWrapsOnACanvasThatTurnsFully) {
    chart->SetInternalCanvas(new TFullRotationCanvas);
    chart->View3DOptions()->SetRotation(355);
    commander->SetDefaultButton(tcbRotate);
    Drag(100, 100, 120, 100);   // 20 px of 400: 4.5, rounded 5 degrees
    EXPECT_TRUE(chart->CancelMouse);
    // Rotating a flat chart would show nothing, so the drag turns the 3D view on and the button
    // follows.
    EXPECT_TRUE(chart->View3D());
    EXPECT_TRUE(commander->Button3D->Down());
    // 355 + 5 gives 360, which is kept and not turned into 0.
    EXPECT_EQ(chart->View3DOptions()->Rotation(), 360);
    Drag(100, 100, 140, 100);
    // 40 px of 400 are 9 degrees: 360 + 9 = 369, which wraps to 9.
    EXPECT_EQ(chart->View3DOptions()->Rotation(), 9);
    EXPECT_EQ(commander->LabelText->Caption(),
              Format(PlotExtended::PlotCommanMsg_Rotating, 9, chart->View3DOptions()->Elevation()));
}

TEST_F(PlotCommaTest, ZoomStepsAndFloor) {
    Paint();
    commander->SetDefaultButton(tcbZoom);
    chart->View3DOptions()->SetZoom(100);
    // A tenth of the diagonal stands for ten percent, so dragging up by it takes the zoom from 100
    // to about 110. Whole pixels and rounding explain the tolerance of 1.
    const int up = static_cast<int>(std::lround(Diagonal() / 10));
    Drag(100, 200, 100, 200 - up);
    EXPECT_NEAR(chart->View3DOptions()->Zoom(), 110, 1);
    chart->View3DOptions()->SetZoom(100);
    // One pixel is a fraction of a percent of the diagonal and would round to nothing; the
    // smallest step is 1, hence 101.
    Drag(100, 200, 100, 199);   // a tiny move still counts
    EXPECT_EQ(chart->View3DOptions()->Zoom(), 101);
    chart->View3DOptions()->SetZoom(3);
    // 280 px downwards ask for far more than the 3 percent left, so the zoom stops at 1.
    Drag(100, 10, 100, 290);
    EXPECT_EQ(chart->View3DOptions()->Zoom(), 1);
    EXPECT_EQ(commander->LabelText->Caption(), Format(PlotExtended::PlotCommanMsg_Zooming, 1));
}

TEST_F(PlotCommaTest, DepthPastHalfTheDiagonalIsFull) {
    Paint();
    commander->SetDefaultButton(tcbDepth);
    // Three fifths of both sides make 0.6 of the diagonal, past the half that already means 100
    // percent.
    Drag(10, 10, 10 + chart->ChartWidth * 3 / 5, 10 + chart->ChartHeight * 3 / 5);
    EXPECT_EQ(chart->Chart3DPercent(), 100);
}

TEST_F(PlotCommaTest, RightButtonMovesWhateverTheMode) {
    commander->SetDefaultButton(tcbZoom);
    Drag(100, 100, 130, 90, mbRight);
    EXPECT_EQ(chart->View3DOptions()->HorizOffset(), 30);
    EXPECT_EQ(chart->View3DOptions()->VertOffset(), -10);
    // The label keeps to the chosen mode, and the zoom of 100 shows that the right button changed
    // only the offsets.
    EXPECT_EQ(commander->LabelText->Caption(), Format(PlotExtended::PlotCommanMsg_Zooming, 100));
}

TEST_F(PlotCommaTest, ACollapsedChartAreaSkipsTheDividingSteps) {
    chart->SetBounds(0, 0, 0, 0);
    // Set by hand, since no painting follows that would work out the sizes. They are the divisors
    // of the drag arithmetic.
    chart->ChartWidth = 0;
    chart->ChartHeight = 0;
    for (TCommanderControls mode : {tcbRotate, tcbZoom, tcbDepth}) {
        commander->SetDefaultButton(mode);
        const int zoom = chart->View3DOptions()->Zoom();
        const int depth = chart->Chart3DPercent();
        Drag(0, 0, 5, -5);
        EXPECT_EQ(chart->View3DOptions()->Zoom(), zoom);
        EXPECT_EQ(chart->Chart3DPercent(), depth);
    }
}

TEST_F(PlotCommaTest, ExplodingASliceByTheDragLength) {
    auto* pie = new TPieSeries(chart.get());
    pie->SetParentChart(chart.get());
    pie->Add(30);
    pie->Add(70);
    Paint();
    // The pie was added after the bar was bound, so the click makes the bar write its label again,
    // now with the pie in mind.
    commander->ButtonNormalClick(nullptr);
    EXPECT_EQ(commander->LabelText->Caption(), PlotExtended::PlotCommanMsg_NormalPieLabel);
    const TRect circle = pie->CircleRect();
    // Five pixels off the centre, so that the point lies clearly in one slice and not where all of
    // them meet.
    const int x = (circle.Left + circle.Right) / 2 + 5, y = (circle.Top + circle.Bottom) / 2 + 5;
    const int slice = pie->Clicked(x, y);
    ASSERT_NE(slice, -1);
    // The drag is measured against the diagonal of the circle's width and height: for 200 by 200
    // that is about 283 px for 100 percent.
    const double r = std::hypot(double(pie->CircleWidth()), double(pie->CircleHeight()));
    Drag(x, y, x + static_cast<int>(std::lround(r)), y);
    EXPECT_EQ(pie->ExplodedSlice()[slice], 100);
    EXPECT_EQ(commander->LabelText->Caption(), Format(PlotExtended::PlotCommanMsg_PieExploding, slice, 100));
    Drag(x, y, x + static_cast<int>(std::lround(r / 2)), y);
    // 50 and not 150: the drag length sets the percentage and is not added to what the slice had.
    EXPECT_EQ(pie->ExplodedSlice()[slice], 50);

    // The pie freed in the middle of a drag is forgotten.
    Mouse(meDown, x, y);
    // Between press and move, when the bar is already dragging a slice of this pie.
    delete pie;
    Mouse(meMove, x + 20, y);
    Mouse(meUp, x + 20, y);
}

TEST_F(PlotCommaTest, TheLabelHidesWhenOffOrVertical) {
    commander->SetDefaultButton(tcbMove);
    EXPECT_TRUE(commander->LabelText->Visible());
    EXPECT_EQ(commander->LabelText->Caption(), Format(PlotExtended::PlotCommanMsg_MoveLabel, "Chart"));
    commander->SetLabelValues(false);
    // A drag in Move mode would write the label; switched off, it has to stay hidden.
    Drag(100, 100, 110, 110);
    EXPECT_FALSE(commander->LabelText->Visible());
    commander->SetLabelValues(true);
    commander->SetVertical(true);
    commander->ButtonMoveClick(nullptr);
    EXPECT_FALSE(commander->LabelText->Visible());
    EXPECT_EQ(commander->ButtonNormal->Left(), 4);
}

TEST_F(PlotCommaTest, TheLabelTextGoesThroughTheEvent) {
    struct THook : TObject {
        // Text comes by reference, so what the handler leaves in it is what the label shows.
        void SetLabel(TPlotCommander*, AnsiString& Text) { Text = "<" + Text + ">"; }
    } hook;
    commander->OnSetLabel = TPlotCommanderOnSetLabel(&hook, &THook::SetLabel);
    commander->ButtonZoomClick(nullptr);
    EXPECT_EQ(commander->LabelText->Caption(), "<" + Format(PlotExtended::PlotCommanMsg_ZoomLabel, "Chart") + ">");
}

TEST_F(PlotCommaTest, TheThreeDButtonSetsTheView) {
    commander->Button3D->SetDown(true);
    // The handler takes the pressed state of the button and sets the chart's view from it, so
    // SetDown has to come first.
    commander->Button3DClick(nullptr);
    EXPECT_TRUE(chart->View3D());
    commander->Button3D->SetDown(false);
    commander->Button3DClick(nullptr);
    EXPECT_FALSE(chart->View3D());
}
}  // namespace

namespace {
// The bar on a shown form beside its chart.
class CommanderOnAFormTest : public EditorFixture {
protected:
    void SetUp() override {
        // Goes first: it provides the form and the charts that the lines below use.
        EditorFixture::SetUp();
        chart2->SetVisible(false);
        FForm->SetBounds(10, 10, 600, 450);
        commander = new TPlotCommander(FForm);
        commander->SetParent(FForm);
        commander->SetAlign(alTop);
        chart->SetBounds(0, 40, 560, 380);
        commander->SetPanel(chart);
        FForm->Show();
        Settle();
    }
    // Bluish pixels (the label's navy text, smoothed) where the label lies.
    int NavyPixels() {
        TControl* label = commander->LabelText;
        int navy = 0;
        // Clipped to the bar, so a label lying outside it counts nothing even when it is marked
        // visible.
        for (int y = label->Top(); y < std::min(label->Top() + label->Height(), commander->Height()); ++y)
            for (int x = label->Left(); x < std::min(label->Left() + label->Width(), commander->Width()); ++x)
            {
                const COLORREF p = GetWindowPixel(commander->Handle(), x, y);   // 0x00BBGGRR
                // Blue minus red: navy with blue 128 and red 0 gives 128 and counts, while greys
                // and white give 0. The casts to int let the difference go below zero for reddish
                // pixels.
                navy += int((p >> 16) & 0xFF) - int(p & 0xFF) > 50;
            }
        return navy;
    }
    TPlotCommander* commander = nullptr;
};

// Turned vertical while it shows a text, the bar hides its label at once,
// and shows it again turned back.
TEST_F(CommanderOnAFormTest, AVerticalBarHidesItsLabel) {
    ASSERT_TRUE(commander->LabelText->Visible());
    // Proves that the count finds the text at all; without it the zero below would mean little.
    ASSERT_GT(NavyPixels(), 20);
    commander->SetVertical(true);
    commander->SetWidth(33);
    Settle();
    EXPECT_FALSE(commander->LabelText->Visible());
    EXPECT_EQ(NavyPixels(), 0);
    commander->SetVertical(false);
    commander->SetHeight(33);
    Settle();
    EXPECT_TRUE(commander->LabelText->Visible());
}

// Turned vertical and back, the bar shows its label on the bar again: the
// label hidden while vertical is laid out with the others.
TEST_F(CommanderOnAFormTest, TurnedBackTheLabelShowsOnTheBar) {
    commander->SetVertical(true);
    commander->SetWidth(33);
    Settle();
    commander->SetVertical(false);
    commander->SetHeight(33);
    Settle();
    ClickAndSettle(commander->ButtonZoom, TPoint(12, 12));
    EXPECT_EQ(commander->LabelText->Caption(), Format(PlotExtended::PlotCommanMsg_ZoomLabel, "Chart"));
    // The caption alone would also be right for a label left outside the bar; the pixels show that
    // it lies on it.
    EXPECT_GT(NavyPixels(), 20);
}

// The Print button without a previewer opens the preview with the page
// navigator, so a chart in pages can be stepped through.
TEST_F(CommanderOnAFormTest, PrintPreviewStepsThroughPages) {
    // Six points at two to a page make three pages.
    chart->SetMaxPointsPerPage(2);
    for (int i = 0; i < 6; ++i) s1->Add(i);
    ScriptedDialogs dialogs;
    bool navigator = false;
    dialogs.WhileModal("ChartPreview", [&](TCustomForm* f) {
        auto* preview = dynamic_cast<TChartPreview*>(f);
        // Stays false when the form is of another class, so the check after the click fails then
        // too.
        navigator = preview && preview->PageNavigator();
        f->SetModalResult(mrCancel);
    });
    ClickAndSettle(commander->ButtonPrint, TPoint(12, 12));
    EXPECT_TRUE(navigator);
}

// Edit without an editor component of its own opens the chart editor as
// the program's other entries do: where the user last left it, and there
// again next time.
TEST_F(CommanderOnAFormTest, EditOpensTheEditorWhereTheUserLeftIt) {
    Remember("Left", 123);
    Remember("Top", 77);
    ScriptedDialogs dialogs;
    // Stays at -1, -1 if the editor never came up, which cannot match the remembered place.
    TPoint shown(-1, -1);
    dialogs.WhileModal("ChartEditForm", [&](TCustomForm* f) {
        shown = TPoint(f->Left(), f->Top());
        // Moved before closing, so the values read back below can only come from this run and not
        // from the 123 and 77 stored above.
        f->SetBounds(140, 90, f->Width(), f->Height());
        f->SetModalResult(mrCancel);
    });
    ClickAndSettle(commander->ButtonEdit, TPoint(12, 12));
    EXPECT_EQ(shown, TPoint(123, 77));
    EXPECT_EQ(Remembered("Left"), 140);
    EXPECT_EQ(Remembered("Top"), 90);
}
}  // namespace
