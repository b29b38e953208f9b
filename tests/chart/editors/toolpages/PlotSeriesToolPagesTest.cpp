// The editor pages of the series tools: the series lists each page offers,
// each control shown from and written into its tool, and the animation
// page's run, which must end safely whatever goes while it runs.
#include "chart/editors/editor/PlotEdiSeri.h"
#include "chart/editors/editor/PlotUnits.h"
#include "chart/editors/toolpages/DizOzaduceTool.h"
#include "chart/editors/toolpages/PlotCursorEdit.h"
#include "chart/editors/toolpages/PlotDragMarksEdit.h"
#include "chart/editors/toolpages/PlotDragPoint.h"
#include "chart/editors/toolpages/PlotDrawLineEditor.h"
#include "chart/editors/toolpages/PlotExtraLegendTool.h"
#include "chart/editors/toolpages/PlotGanttTool.h"
#include "chart/editors/toolpages/PlotImageToolEdit.h"
#include "chart/editors/toolpages/PlotMarksTipToolEdit.h"
#include "chart/editors/toolpages/PlotNearestToolEditor.h"
#include "chart/editors/toolpages/PlotPieTool.h"
#include "chart/editors/toolpages/PlotSeriesAnimEdit.h"
#include "chart/editors/toolpages/PlotSeriesBandTool.h"
#include "chart/editors/toolpages/PlotTransposeTool.h"
#include "chart/engine/Chart.h"
#include "chart/engine/PlotButtons.h"
#include "chart/series/DizOzadu.h"
#include "chart/series/PlotGantt.h"
#include "chart/series/PlotPie.h"
#include "chart/tools/DizOzaduceTool.h"
#include "chart/tools/PlotDragPoint.h"
#include "chart/tools/PlotExtraLegendTool.h"
#include "chart/tools/PlotGanttTool.h"
#include "chart/tools/PlotPieTool.h"
#include "chart/tools/PlotSeriesBandTool.h"
#include "chart/tools/PlotTools.h"
#include "chart/tools/PlotTransposeTool.h"
#include "platform/gdi/Graphics.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdEdit.h"
#include "platform/stdctrls/StdScrollBar.h"
#include "platform/win/WinUser.h"
#include "support/ScriptedDialogs.h"
#include "support/ToolPageHost.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

namespace {

// Adds to the base fixture five values in s1 and helpers that send real mouse and key input. The
// tests below reach the form, the chart, both series and the calls that add tools and open pages
// through the base.
class SeriesToolPagesTest : public ToolPageFixture {
protected:
    void SetUp() override {
        // The base has to run first, since s1 is used right after it. The values become 10, 11,
        // 12, 13 and 14, and the stop test of the animation page relies on exactly these when it
        // checks that a run put them back. Nothing is added to s2 here.
        ToolPageFixture::SetUp();
        for (int i = 0; i < 5; ++i) s1->Add(10 + i);
    }
    // Sends a mouse click to the middle of the control, unlike the control's own Click method,
    // which the other tests call directly. A check box therefore goes through its normal toggling,
    // which matters for the default and none boxes.
    void Click(TControl* Control) { ClickAndSettle(Control, TPoint(Control->Width() / 2, Control->Height() / 2)); }
    // Alt with a letter, as the user presses them.
    void Alt(char Letter) {
        // The order matters: Alt goes down first and comes up last, so that the letter is pressed
        // and released while Alt is held.
        InputKey(VK_MENU, true);
        // The virtual key code of a letter is its upper-case character, so 'e' is sent as 'E'
        // while the typed character stays 'e'. The sum holds for lower-case letters only.
        InputKey(static_cast<WORD>(Letter - 'a' + 'A'), true, Letter);
        InputKey(static_cast<WORD>(Letter - 'a' + 'A'), false);
        InputKey(VK_MENU, false);
        Settle();
    }
};

// Each block sets its tool's properties before it opens the page, so the first checks prove that
// the page reads the tool. It then changes the controls and checks the tool, which proves the way
// back. The values written differ from those read, so a control that does nothing is noticed.
TEST_F(SeriesToolPagesTest, EachControlShowsAndWritesItsProperty) {
    {
        auto* t = AddTool<TCursorTool>();
        t->SetStyle(cssVertical);
        t->Snap = true;
        t->ClickTolerance = 8;
        auto* p = OpenAs<TCursorToolEditor>(t);
        EXPECT_EQ(Selected(p->CBStyle), "Vertical");
        EXPECT_TRUE(p->CBSnap->Checked());
        EXPECT_EQ(p->UDClick->Position(), 8);
        EXPECT_EQ(p->BPen->GetPen(), t->Pen());
        Choose(p->CBStyle, "Horizontal");
        p->CBSnap->SetChecked(false);
        p->CBZ->SetChecked(true);
        p->CBFollow->SetChecked(true);
        // The value has to arrive whole, so this fails if the up-down's maximum is ever set below
        // 1000.
        p->UDClick->SetPosition(1000);
        EXPECT_EQ(t->Style(), cssHorizontal);
        EXPECT_FALSE(t->Snap);
        EXPECT_TRUE(t->UseSeriesZ());
        EXPECT_TRUE(t->FollowMouse);
        EXPECT_EQ(t->ClickTolerance, 1000);
    }
    {
        auto* t = AddTool<TDrawLineTool>();
        t->Button = mbMiddle;
        t->EnableDraw = false;
        auto* p = OpenAs<TDrawLineEdit>(t);
        EXPECT_EQ(Selected(p->CBButton), "Middle");
        EXPECT_FALSE(p->CBEnable->Checked());
        Choose(p->CBButton, "Right");
        p->CBEnable->SetChecked(true);
        p->CBSelect->SetChecked(false);
        p->CBSelectNew->SetChecked(false);
        p->UDClick->SetPosition(4);
        EXPECT_EQ(t->Button, mbRight);
        EXPECT_TRUE(t->EnableDraw);
        EXPECT_FALSE(t->EnableSelect());
        EXPECT_FALSE(t->SelectNewLines);
        EXPECT_EQ(t->ClickTolerance, 4);
    }
    {
        auto* t = AddTool<TMarksTipTool>();
        t->Style = smsXValue;
        t->SetMouseAction(mtmClick);
        auto* p = OpenAs<TMarksTipToolEdit>(t);
        EXPECT_EQ(Selected(p->CBMarkStyle), "X value");
        // The radio items stand in a fixed order that the page maps to the tool: index 1 is the
        // click action, and index 0, chosen below, is the move action.
        EXPECT_EQ(p->RGMouseAction->ItemIndex(), 1);
        EXPECT_EQ(p->CBMarkStyle->Items()->Count(), 10);
        Choose(p->CBMarkStyle, "Label and Percent Total");
        p->RGMouseAction->SetItemIndex(0);
        EXPECT_EQ(t->Style, smsLabelPercentTotal);
        EXPECT_EQ(t->MouseAction(), mtmMove);
        EXPECT_EQ(p->UDDelay->Increment(), 50);
        // Without a thousands separator a delay of 1500 reads "1500" and not "1,500".
        EXPECT_FALSE(p->UDDelay->Thousands());
    }
    {
        auto* t = AddTool<TNearestTool>();
        t->SetStyle(hsDiamond);
        t->SetSize(33);
        auto* p = OpenAs<TNearestToolEdit>(t);
        EXPECT_EQ(Selected(p->CBStyle), "Diamond");
        EXPECT_EQ(p->UDSize->Position(), 33);
        EXPECT_EQ(p->BLine->GetPen(), t->LinePen());
        Choose(p->CBStyle, "None");
        // As with the cursor's tolerance, 200 must fit within the up-down's range or the size read
        // back below would differ.
        p->UDSize->SetPosition(200);
        p->CBFull->SetChecked(false);
        EXPECT_EQ(t->Style(), hsNone);
        EXPECT_EQ(t->Size(), 200);
        EXPECT_FALSE(t->FullRepaint);
    }
    {
        auto* t = AddTool<TDragPointTool>();
        t->SetSeries(s1);
        t->DragStyle = dsY;
        auto* p = OpenAs<TDragPointToolEdit>(t);
        EXPECT_EQ(p->RGStyle->ItemIndex(), 1);
        // The cursor belongs to the dragged series and not to the tool: the choice below ends up
        // in s1->Cursor. That is why the box can be used only while a series is set.
        EXPECT_TRUE(p->CBCursor->Enabled());
        p->RGStyle->SetItemIndex(0);
        Choose(p->CBCursor, "Cross");
        EXPECT_EQ(t->DragStyle, dsX);
        EXPECT_EQ(s1->Cursor, crCross);
        // Item 0 leaves the tool without a series, so there is no cursor left to edit and the box
        // must be disabled.
        Choose(p->CBSeries, 0);
        EXPECT_FALSE(p->CBCursor->Enabled());
    }
    {
        auto* t = AddTool<TSeriesBandTool>();
        t->SetSeries(s1);
        t->SetSeries2(s2);
        t->SetTransparency(20);
        auto* p = OpenAs<TSeriesBandToolEdit>(t);
        EXPECT_EQ(Selected(p->CBSeries), "Series1");
        EXPECT_EQ(Selected(p->CBSeries2), "Series2");
        EXPECT_EQ(p->UDTransp->Position(), 20);
        // The "(none)" entry has to reach the tool as a null series, not as a series that happens
        // to have no name.
        Choose(p->CBSeries2, "(none)");
        p->UDTransp->SetPosition(70);
        // Flips the box from whatever it shows, so the test does not depend on the tool's default.
        // The check below compares the tool with the box's new state.
        p->CBDrawBehindSeries->SetChecked(!p->CBDrawBehindSeries->Checked());
        EXPECT_EQ(t->Series2(), nullptr);
        EXPECT_EQ(t->Transparency(), 70);
        EXPECT_EQ(t->DrawBehindSeries(), p->CBDrawBehindSeries->Checked());
    }
    {
        auto* pie = new TPieSeries(FForm);
        // The series list shows names, so the pie needs one before it can be chosen by "Pie1"
        // below.
        pie->SetName("Pie1");
        chart->AddSeries(pie);
        auto* t = AddTool<TPieTool>();
        t->Style = ptExplode;
        auto* p = OpenAs<TPieToolEditor>(t);
        EXPECT_EQ(p->Label1->Caption(), "Pie");
        ASSERT_EQ(p->CBPieSeries->Items()->Count(), 1);  // the pie series only
        EXPECT_EQ(p->RGStyle->ItemIndex(), 1);
        Choose(p->CBPieSeries, "Pie1");
        p->RGStyle->SetItemIndex(0);
        EXPECT_EQ(t->Series(), pie);
        EXPECT_EQ(t->Style, ptFocus);
    }
}

// Snapping and the series' Z both need a series to refer to. The tool starts without one, so the
// two boxes are disabled until the list gives it Series2.
TEST_F(SeriesToolPagesTest, ACursorSnapsOnlyWithASeries) {
    auto* t = AddTool<TCursorTool>();
    auto* p = OpenAs<TCursorToolEditor>(t);
    EXPECT_FALSE(p->CBSnap->Enabled());
    EXPECT_FALSE(p->CBZ->Enabled());
    Choose(p->CBSeries, "Series2");
    EXPECT_EQ(t->Series(), s2);
    EXPECT_TRUE(p->CBSnap->Enabled());
    EXPECT_TRUE(p->CBZ->Enabled());
}

TEST_F(SeriesToolPagesTest, DragMarksOffersAllAndResetsTheMarksOfEverySeries) {
    for (TChartSeries* s : {static_cast<TChartSeries*>(s1), static_cast<TChartSeries*>(s2)}) {
        // Each series gets one custom position at index 0, so the reset button has something to
        // undo in both and the checks can read that index.
        auto* pos = new TSeriesMarkPosition;
        pos->IsCustom = true;
        s->Marks()->Positions().Add(pos);
    }
    auto* t = AddTool<TDragMarksTool>();
    auto* p = OpenAs<TDragMarksToolEditor>(t);
    EXPECT_EQ(p->CBSeries->Items()->Strings(0), "(all)");
    // The tool has no series yet, and the page must show this as the first entry, "(all)", rather
    // than as an empty selection.
    EXPECT_EQ(p->CBSeries->ItemIndex(), 0);
    p->Button1->Click();
    EXPECT_FALSE(s1->Marks()->Positions().Get(0)->IsCustom);
    EXPECT_FALSE(s2->Marks()->Positions().Get(0)->IsCustom);

    // With a series, only that series' marks.
    s1->Marks()->Positions().Get(0)->IsCustom = true;
    // The first click cleared both flags, so both are set again. Only then can the next click show
    // that Series2 is reset while Series1 keeps its custom position.
    s2->Marks()->Positions().Get(0)->IsCustom = true;
    Choose(p->CBSeries, "Series2");
    EXPECT_EQ(t->Series(), s2);
    p->Button1->Click();
    EXPECT_TRUE(s1->Marks()->Positions().Get(0)->IsCustom);
    EXPECT_FALSE(s2->Marks()->Positions().Get(0)->IsCustom);
    // "(all)" is stored as a null series, the same state in which the first click reset the marks
    // of both series.
    Choose(p->CBSeries, "(all)");
    EXPECT_EQ(t->Series(), nullptr);
}

TEST_F(SeriesToolPagesTest, MarksTipOffersAll) {
    auto* t = AddTool<TMarksTipTool>();
    auto* p = OpenAs<TMarksTipToolEdit>(t);
    EXPECT_EQ(Selected(p->CBSeries), "(all)");
    t->SetSeries(s2);
    // The first page was opened before the series was set, so a second one is opened on the same
    // tool to see how a page starts with a series. The pointer frees it at the end of the test.
    std::unique_ptr<TMarksTipToolEdit> again(OpenAs<TMarksTipToolEdit>(t));
    EXPECT_EQ(Selected(again->CBSeries), "Series2");
    EXPECT_EQ(again->CBSeries->Items()->Strings(0), "(all)");
}

// The page's mark styles are the series editor's, item for item.
TEST_F(SeriesToolPagesTest, MarksTipStylesAreTheSeriesEditors) {
    InitializePlotUnits();
    auto* editor = NewForm<TFormPlotSeries>(FForm);
    auto* p = OpenAs<TMarksTipToolEdit>(AddTool<TMarksTipTool>());
    TStrings* mine = p->CBMarkStyle->Items();
    TStrings* theirs = editor->CBMarkStyle->Items();
    // Stops the test when the lengths differ, because the loop below uses the first list's count
    // to index both lists.
    ASSERT_EQ(mine->Count(), theirs->Count());
    for (int i = 0; i < mine->Count(); ++i) EXPECT_EQ(mine->Strings(i), theirs->Strings(i)) << i;
    delete editor;
}

TEST_F(SeriesToolPagesTest, GanttListsOnlyGanttSeries) {
    auto* gantt = new TGanttSeries(FForm);
    gantt->SetName("Gantt1");
    chart->AddSeries(gantt);
    auto* t = AddTool<TGanttTool>();
    t->MinPixels = 12;
    t->CursorDrag = crCross;
    auto* p = OpenAs<TGanttToolEditor>(t);
    // The chart also holds s1 and s2, so a count of one shows that series of other kinds are left
    // out. The test stops here otherwise, since the next line reads item 0.
    ASSERT_EQ(p->CBSeries->Items()->Count(), 1);
    EXPECT_EQ(p->CBSeries->Items()->Strings(0), "Gantt1");
    EXPECT_EQ(p->UpDown1->Position(), 12);
    EXPECT_EQ(Selected(p->CBCursorDrag), "Cross");
    Choose(p->CBSeries, 0);
    EXPECT_EQ(t->Series(), gantt);
    p->UpDown1->SetPosition(40);
    p->CBAllowResize->SetChecked(false);
    Choose(p->CBCursorResize, "Arrow");
    EXPECT_EQ(t->MinPixels, 40);
    EXPECT_FALSE(t->AllowResize);
    EXPECT_EQ(t->CursorResize, crArrow);
}

// Button1 has two roles that follow the tool's picture: with no picture it browses for one, with a
// picture it clears it. Its caption, ClearButton and the save button must change together at each
// turn, so the test goes from empty to loaded, back to empty, and then through a cancelled browse.
TEST_F(SeriesToolPagesTest, TheImageButtonBrowsesOrClearsAndSaveNeedsAPicture) {
    auto* t = AddTool<TChartImageTool>();
    auto* p = OpenAs<TChartImageToolEditor>(t);
    EXPECT_EQ(p->Button1->Caption(), "B&rowse...");
    EXPECT_FALSE(p->ClearButton());
    EXPECT_FALSE(p->BSave->Enabled());

    const std::string file = FDir + "/picture.bmp";
    {
        TBitmap bitmap;
        bitmap.SetWidth(4);
        bitmap.SetHeight(3);
        bitmap.SaveToFile(file.c_str());
    }
    ScriptedDialogs dialogs;
    // The answer must be given before the click, because the file dialog is opened and answered
    // inside the click.
    dialogs.AnswerFileDialog(true, file.c_str());
    p->Button1->Click();
    // Everything below up to the second click of Button1 depends on a loaded picture, so the test
    // stops here if the file was not taken.
    ASSERT_FALSE(t->Picture()->Empty());
    EXPECT_EQ(p->Button1->Caption(), "Clea&r");
    EXPECT_TRUE(p->ClearButton());
    EXPECT_TRUE(p->BSave->Enabled());
    EXPECT_FALSE(p->Image1->Picture()->Empty());

    const std::string saved = FDir + "/saved.bmp";
    dialogs.AnswerFileDialog(true, saved.c_str());
    p->BSave->Click();
    EXPECT_TRUE(std::filesystem::exists(saved));

    // The same button now clears, so no dialog answer is prepared for this click.
    p->Button1->Click();
    EXPECT_TRUE(t->Picture()->Empty());
    EXPECT_EQ(p->Button1->Caption(), "B&rowse...");
    EXPECT_FALSE(p->BSave->Enabled());
    EXPECT_TRUE(p->Image1->Picture()->Empty());

    // A cancelled browse leaves the tool without a picture.
    dialogs.AnswerFileDialog(false);
    // The button is back to browsing after the clear, so this click opens the dialog again and
    // receives the cancel.
    p->Button1->Click();
    EXPECT_TRUE(t->Picture()->Empty());
}

// The preview shows the tool's picture whole: no button lies over it.
TEST_F(SeriesToolPagesTest, TheImagePreviewShowsThePictureWhole) {
    const std::string file = FDir + "/red.bmp";
    {
        TBitmap bitmap;
        bitmap.SetWidth(40);
        bitmap.SetHeight(30);
        // One flat colour makes the check simple: anything drawn over the preview shows up as
        // pixels of another colour.
        bitmap.Canvas()->Brush()->SetColor(clRed);
        bitmap.Canvas()->FillRect(TRect{0, 0, 40, 30});
        bitmap.SaveToFile(file.c_str());
    }
    auto* t = AddTool<TChartImageTool>();
    t->Picture()->LoadFromFile(file.c_str());
    auto* p = OpenAs<TChartImageToolEditor>(t);
    // The page has to be fully laid out and painted before the window is captured, or the shot
    // could hold unpainted areas.
    for (int i = 0; i < 5; ++i) Application->ProcessMessages();
    FlushPaint();
    const std::string shot = FDir + "/page.png";
    ASSERT_TRUE(SaveWindowToPng(FForm->Handle(), shot.c_str()));
    TBitmap picture;
    picture.LoadFromFile(shot.c_str());
    // With 32 bits a pixel, a scan line can be read as an array of 32-bit integers, one for each
    // pixel, as the casts below do.
    picture.SetPixelFormat(pf32bit);
    const TPoint origin = p->Image1->ClientToScreen(TPoint(0, 0));
    // Turns the preview's screen position into a position in the shot, which is taken to start at
    // the form's top left corner. With the form at 100, 50 and the preview at 130, 120 on the
    // screen, the preview starts at 30, 70 in the shot.
    const int left = origin.x - FForm->Left(), top = origin.y - FForm->Top();
    // These two limits keep the loops below from reading past the end of a scan line or past the
    // last row.
    ASSERT_LE(left + p->Image1->Width(), picture.Width());
    ASSERT_LE(top + p->Image1->Height(), picture.Height());
    // The mask drops the top byte, which carries no colour. The reference is the preview's own
    // first pixel, so the test asks whether the area is uniform and not whether it has an exact
    // shade of red.
    const std::uint32_t red = static_cast<const std::uint32_t*>(picture.ScanLine(top))[left] & 0xFFFFFF;
    int other = 0;
    for (int y = top; y < top + p->Image1->Height(); ++y) {
        const auto* row = static_cast<const std::uint32_t*>(picture.ScanLine(y));
        // The comparison counts as 1 when a pixel differs, so the total is the number of covered
        // or wrongly drawn pixels.
        for (int x = left; x < left + p->Image1->Width(); ++x) other += (row[x] & 0xFFFFFF) != red;
    }
    EXPECT_EQ(other, 0) << "of " << p->Image1->Width() * p->Image1->Height() << " preview pixels";
}

// Each colour has a pair of boxes: 1 and 4 for the cell, 2 and 5 for the row, 3 and 6 for the
// column. The first of a pair stands for clPlotAuto, the second for clNone, and any other colour
// leaves both unchecked.
TEST_F(SeriesToolPagesTest, SurfaceColoursAreDefaultNoneOrChosen) {
    auto* surface = new TSurfaceSeries(FForm);
    surface->SetName("Surface1");
    chart->AddSeries(surface);
    auto* t = AddTool<TSurfaceNearestTool>();
    t->SetCell(clPlotAuto);
    t->SetRow(clNone);
    auto* p = OpenAs<TSurfaceNearest>(t);
    EXPECT_EQ(p->Label1->Caption(), "Surface");
    ASSERT_EQ(p->CBSeries->Items()->Count(), 1);
    EXPECT_TRUE(p->CheckBox1->Checked());   // cell: default
    EXPECT_FALSE(p->CheckBox4->Checked());
    EXPECT_TRUE(p->CheckBox5->Checked());   // row: none
    EXPECT_FALSE(p->CheckBox3->Checked());  // column: a colour of its own
    EXPECT_FALSE(p->CheckBox6->Checked());
    EXPECT_EQ(t->CellColor(), clPlotAuto);  // shown, not written
    EXPECT_EQ(t->RowColor(), clNone);

    // A chosen cell colour stays and "Default" is unchecked.
    ScriptedDialogs dialogs;
    dialogs.AnswerColor(true, clTeal);
    p->ButtonColor1->Click();
    EXPECT_EQ(t->CellColor(), clTeal);
    EXPECT_FALSE(p->CheckBox1->Checked());
    p->CheckBox6->SetChecked(true);
    EXPECT_EQ(t->ColumnColor(), clNone);
    // The row starts as none, so checking its default box must change the colour and also uncheck
    // CheckBox5. At most one box of a pair may be checked.
    p->CheckBox2->SetChecked(true);
    EXPECT_EQ(t->RowColor(), clPlotAuto);
    EXPECT_FALSE(p->CheckBox5->Checked());
    Choose(p->CBSeries, "Surface1");
    EXPECT_EQ(t->Series(), surface);
}

// A form resource of the pages can name their handlers, the series-change
// handler a page replaces included.
TEST_F(SeriesToolPagesTest, ThePagesHandlersAreNamedInTheirFormText) {
    // The list is kept by hand, so a new page class is covered only once it is added here.
    for (TClass page : {TCursorToolEditor::StaticClass(), TDragMarksToolEditor::StaticClass(),
                        TDrawLineEdit::StaticClass(), TChartImageToolEditor::StaticClass(),
                        TMarksTipToolEdit::StaticClass(), TNearestToolEdit::StaticClass(),
                        TSeriesAnimToolEditor::StaticClass(), TDragPointToolEdit::StaticClass(),
                        TSeriesBandToolEdit::StaticClass(), TExtraLegendEditor::StaticClass(),
                        TGanttToolEditor::StaticClass(), TPieToolEditor::StaticClass(),
                        TSurfaceNearest::StaticClass(), TGridTransposeToolEdit::StaticClass()})
        ExpectHandlersPublished(page);
}

// A click on "Default" or "None" sets that colour whatever the box showed:
// clicked again, the box stays checked as long as the colour is the one it
// names, and the other box of the row shows unchecked.
TEST_F(SeriesToolPagesTest, SurfaceDefaultAndNoneShowTheColourAfterEveryClick) {
    auto* t = AddTool<TSurfaceNearestTool>();
    // Starts from a plain colour, so neither box of the cell's pair names it before the first
    // click.
    t->SetCell(clRed);
    auto* p = OpenAs<TSurfaceNearest>(t);
    struct Step {
        TCheckBox* box;
        TColor colour;
    };
    // Each box is clicked twice in a row because the second click is the hard case: a check box
    // would normally toggle off, yet the colour is still the one it names. The last step goes back
    // from none to default.
    for (const Step& step : {Step{p->CheckBox1, clPlotAuto}, Step{p->CheckBox1, clPlotAuto}, Step{p->CheckBox4, clNone},
                             Step{p->CheckBox4, clNone}, Step{p->CheckBox1, clPlotAuto}}) {
        // Adds the box's caption to a failure message, since all steps share the same checks.
        SCOPED_TRACE(step.box->Caption().c_str());
        Click(step.box);
        EXPECT_EQ(t->CellColor(), step.colour);
        EXPECT_EQ(p->CheckBox1->Checked(), step.colour == clPlotAuto);
        EXPECT_EQ(p->CheckBox4->Checked(), step.colour == clNone);
    }
}

TEST_F(SeriesToolPagesTest, TransposeNeedsASelectedGridSeries) {
    auto* surface = new TSurfaceSeries(FForm);
    surface->SetName("Surface1");
    chart->AddSeries(surface);
    // Builds a grid of two by two cells with the heights 1 to 4. The arguments are x, height and
    // z.
    surface->AddXYZ(0, 1, 0);
    surface->AddXYZ(1, 2, 0);
    surface->AddXYZ(0, 3, 1);
    surface->AddXYZ(1, 4, 1);
    auto* t = AddTool<TGridTransposeTool>();
    auto* p = OpenAs<TGridTransposeToolEdit>(t);
    ASSERT_EQ(p->CBSeries->Items()->Count(), 1);
    // The list holds a single series but does not select it by itself, so there is nothing to
    // transpose yet.
    EXPECT_FALSE(p->BTranspose->Enabled());
    Choose(p->CBSeries, 0);
    EXPECT_EQ(t->Series(), surface);
    EXPECT_TRUE(p->BTranspose->Enabled());
    // Point 1 was added with x 1 and z 0, so swapping the two axes has to give it another z.
    // Points 0 and 3 would prove nothing, as their x and z are equal.
    const double z = surface->ZValues()->Value(1);
    p->BTranspose->Click();
    EXPECT_NE(surface->ZValues()->Value(1), z);
}

TEST_F(SeriesToolPagesTest, TheExtraLegendButtonOpensTheLegendDialog) {
    auto* t = AddTool<TExtraLegendTool>();
    TChartLegend* opened = nullptr;
    // The lambda below captures nothing, so it cannot name the local variable opened. It writes
    // through this static pointer instead, which is set anew on each run of the test.
    static TChartLegend** seen = nullptr;
    seen = &opened;
    PlotToolPageLegendDialog = [](TComponent*, TChartLegend* Legend) { *seen = Legend; };
    auto* p = OpenAs<TExtraLegendEditor>(t);
    EXPECT_TRUE(p->Button1->Enabled());
    p->Button1->Click();
    // The hook is global and its lambda writes into a local variable of this test. Left in place,
    // a later call would write through a pointer to a variable that no longer exists.
    PlotToolPageLegendDialog = nullptr;
    EXPECT_EQ(opened, t->Legend());
}

// --- the animation page --------------------------------------------------------------

class AnimationPageTest : public SeriesToolPagesTest {
protected:
    void SetUp() override {
        SeriesToolPagesTest::SetUp();
        tool = AddTool<TSeriesAnimationTool>();
        tool->SetSeries(s1);
        // With 50 steps a full run is easily told from one cut short: the tests below stop at step
        // 2 or 3 and allow only a few more.
        tool->Steps = 50;
        page = OpenAs<TSeriesAnimToolEditor>(tool);
    }
    // Runs the animation with Step called at every step of it.
    void Execute(std::function<void(int)> Step) {
        // The callback has to be in place before the click, because the animation runs inside the
        // click and Execute returns only when it is over. This is also why the tests can capture
        // their local variables by reference and check them right after the call.
        FStep = std::move(Step);
        tool->OnStep = TSeriesAnimationStep(&FStepTarget, &StepTarget::Step);
        FStepTarget.Owner = this;
        page->Button1->Click();
    }
    // An event is bound to a TObject and one of its methods, so this small object receives the
    // step and passes it on to the fixture's function.
    struct StepTarget : TObject {
        AnimationPageTest* Owner = nullptr;
        void Step(TSeriesAnimationTool*, int Index) {
            // Calling an empty std::function throws, so a step without a callback is skipped.
            if (Owner->FStep) Owner->FStep(Index);
        }
    };
    // Both are plain pointers, as some tests delete the tool or the page in the middle of a run.
    // After that the pointer must not be used again.
    TSeriesAnimationTool* tool = nullptr;
    TSeriesAnimToolEditor* page = nullptr;
    std::function<void(int)> FStep;
    StepTarget FStepTarget;
};

TEST_F(AnimationPageTest, ControlsShowAndWriteTheTool) {
    tool->StartAtMin = false;
    tool->StartValue = 2.5;
    tool->Loop = salCircular;
    // The fixture's page was opened before these changes, so a fresh one is needed to see them
    // shown.
    std::unique_ptr<TSeriesAnimToolEditor> p(OpenAs<TSeriesAnimToolEditor>(tool));
    EXPECT_EQ(p->SBSteps->Position(), 50);
    EXPECT_EQ(p->Label3->Caption(), "50");
    EXPECT_TRUE(p->EStart->Enabled());
    EXPECT_EQ(p->EStart->Text(), "2.5");
    EXPECT_EQ(Selected(p->ComboFlat1), "Circular");
    p->SBSteps->SetPosition(900);
    p->CBStartMin->SetChecked(true);
    // The text is not a number, so the tool must keep its start value of 2.5, as checked below.
    p->EStart->SetText("nope");
    p->UpDown1->SetPosition(3);
    Choose(p->ComboFlat1, "One way");
    EXPECT_EQ(tool->Steps, 900);
    EXPECT_EQ(p->Label3->Caption(), "900");
    EXPECT_TRUE(tool->StartAtMin);
    EXPECT_FALSE(p->EStart->Enabled());
    EXPECT_DOUBLE_EQ(tool->StartValue, 2.5);
    EXPECT_EQ(tool->DrawEvery, 3);
    EXPECT_EQ(tool->Loop, salOneWay);
}

// The button reads "&Execute !" until a run: Alt+E runs the animation.
TEST_F(AnimationPageTest, AltEExecutesTheAnimation) {
    Settle();
    int steps = 0;
    AnsiString during;
    // Puts the focus on another control, so the shortcut has to find the button and not just the
    // focused control.
    Click(page->Edit1);
    ASSERT_TRUE(page->Edit1->Focused());
    // Sets the step handler by hand because Execute would click the button itself, and here only
    // the keys may start the run.
    FStepTarget.Owner = this;
    FStep = [&](int) {
        // The caption reads "Stop" only while the animation runs, so it is saved at the first step
        // and compared afterwards.
        if (++steps == 1) during = page->Button1->Caption();
    };
    tool->OnStep = TSeriesAnimationStep(&FStepTarget, &StepTarget::Step);
    Alt('e');
    EXPECT_GT(steps, 0);
    EXPECT_EQ(during, "Stop");
    EXPECT_FALSE(tool->Running());
}

TEST_F(AnimationPageTest, ExecuteNeedsASeries) {
    EXPECT_TRUE(page->Button1->Enabled());
    Choose(page->CBSeries, "(none)");
    EXPECT_FALSE(page->Button1->Enabled());
    Choose(page->CBSeries, "Series1");
    EXPECT_TRUE(page->Button1->Enabled());
}

TEST_F(AnimationPageTest, StopDuringTheRunRestoresExecuteAndTheClosingIsRefusedMeanwhile) {
    int steps = 0;
    bool refused = false;
    AnsiString caption;
    Execute([&](int) {
        if (++steps == 3) {
            caption = page->Button1->Caption();
            refused = !page->CloseQuery();
            // This click arrives while the first click of the same button is still running the
            // animation. It must ask for a stop and not start a second run inside the first.
            page->Button1->Click();  // "Stop"
        }
    });
    EXPECT_EQ(caption, "Stop");
    EXPECT_TRUE(refused);
    // The stop is asked for at step 3. The limit of 10 leaves room for steps already under way but
    // still rules out a full run of 50.
    EXPECT_LT(steps, 10);
    EXPECT_FALSE(tool->Running());
    EXPECT_FALSE(page->Running());
    EXPECT_EQ(page->Button1->Caption(), "Execute !");
    EXPECT_TRUE(page->CloseQuery());
    // The animation changes the series' values as it runs, so a run that is cut short must still
    // put back 10 to 14.
    for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(s1->YValues()->Value(i), 10 + i);  // values back
    // The tool's own step handler is its own again.
    EXPECT_EQ(tool->OnStep.Target(), static_cast<TObject*>(&FStepTarget));
}

TEST_F(AnimationPageTest, AnEditorClosingDuringTheRunStopsIt) {
    int steps = 0;
    Execute([&](int) {
        // A modal result marks the form as closing. Nobody clicks "Stop" here, so the page has to
        // notice the result itself and end the run.
        if (++steps == 2) FForm->SetModalResult(mrOk);
    });
    EXPECT_LT(steps, 5);
    EXPECT_FALSE(tool->Running());
    EXPECT_EQ(page->Button1->Caption(), "Execute !");
    // Takes the closing mark off the form again before the fixture is torn down.
    FForm->SetModalResult(mrNone);
}

TEST_F(AnimationPageTest, TheToolDeletedDuringTheRunEndsItSafely) {
    int steps = 0;
    Execute([&](int) {
        // The tool is deleted inside its own step event. From here on only the page may be asked,
        // so the checks below leave the tool alone.
        if (++steps == 2) delete tool;
    });
    // The count must be exactly 2: a third step would mean that the run went on with a deleted
    // tool.
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(page->Running());
    EXPECT_EQ(page->Button1->Caption(), "Execute !");
    EXPECT_TRUE(page->CloseQuery());
}

TEST_F(AnimationPageTest, TheSeriesFreedDuringTheRunEndsIt) {
    int steps = 0;
    Execute([&](int) {
        // The tool and the page outlive the series, so both are asked below whether they still
        // run.
        if (++steps == 2) delete s1;
    });
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(tool->Running());
    EXPECT_FALSE(page->Running());
}

TEST_F(AnimationPageTest, TheChartFreedDuringTheRunEndsIt) {
    int steps = 0;
    Execute([&](int) {
        if (++steps == 2) delete chart;  // frees its tools
    });
    EXPECT_EQ(steps, 2);
    // The tool went with the chart, so only the page can be asked here.
    EXPECT_FALSE(page->Running());
}

TEST_F(AnimationPageTest, ThePageFreedDuringTheRunStopsIt) {
    int steps = 0;
    TSeriesAnimToolEditor* doomed = page;
    FStepTarget.Owner = this;
    FStep = [&](int) {
        if (++steps == 2) delete doomed;
    };
    tool->OnStep = TSeriesAnimationStep(&FStepTarget, &StepTarget::Step);
    // Run through the handler itself: the page (and its button) go meanwhile.
    doomed->Button1Click(nullptr);
    EXPECT_LT(steps, 5);
    EXPECT_FALSE(tool->Running());
    // The handler must again be the one the test set. If the tool still pointed to the deleted
    // page, its next step would call into freed memory.
    EXPECT_EQ(tool->OnStep.Target(), static_cast<TObject*>(&FStepTarget));
}

TEST_F(AnimationPageTest, APageShownDuringARunOffersStop) {
    bool shownStop = false;
    bool stopped = false;
    Execute([&](int step) {
        // Acts only once, at the first step, so that no further page is opened if the run should
        // go on.
        if (step != 1 || shownStop) return;
        // Opens a second page on the same tool in the middle of the first page's run. It is freed
        // when this step ends, while the first page is still inside its own click.
        std::unique_ptr<TSeriesAnimToolEditor> other(OpenAs<TSeriesAnimToolEditor>(tool));
        shownStop = other->Running() && other->Button1->Caption() == "Stop";
        other->Button1->Click();
        // Read right after the click, so the tool has to count as stopped at once and not only
        // when the next step comes.
        stopped = !tool->Running();
    });
    EXPECT_TRUE(shownStop);
    EXPECT_TRUE(stopped);
    // The stop came from the other page, but the page that started the run must leave its running
    // state too.
    EXPECT_FALSE(page->Running());
}

}  // namespace
