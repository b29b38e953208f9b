// The editor pages of the axis and chart tools: each page found by the name
// its tool asks for, its controls filled from the tool without writing back,
// each change written into the tool at once, and the pages' own rules
// (axis entries, enabling, clamping, embedded editors placed once); in the
// chart editor by hand, a tool on a depth axis and the annotation's lines.
#include "chart/editors/editor/Editchar.h"
#include "chart/editors/editor/PlotEditCha.h"
#include "chart/editors/editor/PlotEditTools.h"
#include "chart/editors/editor/PlotUnits.h"
#include "chart/editors/toolpages/PlotAnnToolEdit.h"
#include "chart/editors/toolpages/PlotAxisArrowEdit.h"
#include "chart/editors/toolpages/PlotAxisToolEdit.h"
#include "chart/editors/toolpages/PlotColorBandEdit.h"
#include "chart/editors/toolpages/PlotColorLineEditor.h"
#include "chart/editors/toolpages/PlotDataTableEditor.h"
#include "chart/editors/dialogs/PlotEdiGrad.h"
#include "chart/editors/dialogs/PlotSymbolEditor.h"
#include "chart/editors/toolpages/PlotGridBandToolEdit.h"
#include "chart/editors/toolpages/PlotLegendScrollBar.h"
#include "chart/editors/toolpages/PlotLighting.h"
#include "chart/editors/toolpages/PlotRotateToolEditor.h"
#include "chart/editors/toolpages/PlotSelectorTool.h"
#include "chart/editors/toolpages/PlotToolSeriesEdit.h"
#include "chart/engine/Chart.h"
#include "chart/engine/PlotConst.h"
#include "chart/tools/DizOzaduceTool.h"
#include "chart/tools/PlotDataTableTool.h"
#include "chart/tools/PlotDragPoint.h"
#include "chart/tools/PlotExtraLegendTool.h"
#include "chart/tools/PlotGanttTool.h"
#include "chart/tools/PlotLegendScrollBar.h"
#include "chart/tools/PlotLighting.h"
#include "chart/tools/PlotPageNumTool.h"
#include "chart/tools/PlotPieTool.h"
#include "chart/tools/PlotSelectorTool.h"
#include "chart/tools/PlotSeriesBandTool.h"
#include "chart/tools/PlotTools.h"
#include "chart/tools/PlotTransposeTool.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdEdit.h"
#include "platform/stdctrls/StdListBox.h"
#include "platform/win/WinUser.h"
#include "support/ComponentText.h"
#include "support/ScriptedDialogs.h"
#include "support/ToolPageHost.h"
#include "support/UserInput.h"

#include <functional>
#include <memory>
#include <string>

namespace {

using namespace userinput;

// Adds nothing to ToolPageFixture but a suite name of its own. The tests below lean on what the
// base supplies: FForm as the owner of what they create, the chart with its series, the host for
// pages, and AddTool, Open and OpenAs.
class AxisToolPagesTest : public ToolPageFixture {};

// Every tool type of every tool unit opens a page: its own, or the page of
// the tool family it belongs to.
TEST_F(AxisToolPagesTest, EveryRegisteredToolOpensItsPage) {
    using Unit = std::pair<void (*)(), void (*)()>;
    // Registration and its undoing are kept as pairs, so that the order of this table fixes both
    // the order of starting and the reverse order of ending. A tool unit added later has to be
    // entered here by hand, or its types never reach the loop below.
    const Unit units[] = {
        {PlotToolsInitialization, PlotToolsFinalization},
        {PlotDragPointInitialization, PlotDragPointFinalization},
        {PlotPageNumToolInitialization, PlotPageNumToolFinalization},
        {PlotExtraLegendToolInitialization, PlotExtraLegendToolFinalization},
        {PlotPieToolInitialization, PlotPieToolFinalization},
        {PlotGanttToolInitialization, PlotGanttToolFinalization},
        {PlotLightingInitialization, PlotLightingFinalization},
        {PlotSelectorToolInitialization, PlotSelectorToolFinalization},
        {PlotSeriesBandToolInitialization, PlotSeriesBandToolFinalization},
        {PlotDataTableToolInitialization, PlotDataTableToolFinalization},
        {PlotLegendScrollBarInitialization, PlotLegendScrollBarFinalization},
        {DizOzaduceToolInitialization, DizOzaduceToolFinalization},
        {PlotTransposeToolInitialization, PlotTransposeToolFinalization},
    };
    // The units start from the first entry to the last, before the guard object's destructor can
    // have anything to undo.
    for (const Unit& u : units) u.first();
    // A failing ASSERT returns from the test at once, so the finalizers sit in a destructor, which
    // runs on that way out too. The walk starts one past the last entry and steps back before each
    // call: with these 13 entries the first finalizer called is that of units[12], the last that
    // of units[0].
    struct Done {
        const Unit* begin;
        const Unit* end;
        ~Done() {
            for (const Unit* u = end; u != begin;) (--u)->second();
        }
    } done{std::begin(units), std::end(units)};
    ASSERT_NE(PlotToolTypes, nullptr);
    // Without a lower bound a nearly empty registry would let the loop pass with next to nothing
    // checked.
    ASSERT_GT(PlotToolTypes->Count(), 20);
    for (int i = 0; i < PlotToolTypes->Count(); ++i) {
        const TClass cls = PlotToolTypes->Get(i);
        // The tool is made from the class reference alone, as a registry entry gives no static
        // type. The cast yields null for a registered class that is no TPlotCustomTool, and the
        // check after it stops the test there.
        auto* tool = dynamic_cast<TPlotCustomTool*>(cls->CreateComponent(FForm));
        ASSERT_NE(tool, nullptr);
        tool->SetParentChart(chart);
        // The index makes the names differ, "Tool0", "Tool1" and so on. Naming comes before the
        // text is taken, so that it can't count as a change made by the page.
        static_cast<TComponent*>(tool)->SetName("Tool" + IntToStr(i));
        // The tool's text form stands for its whole stored state. It is compared twice below:
        // after opening, which catches a control's handler firing while it is filled, and after
        // deletion, which catches a page that writes as it closes.
        const std::string stored = ComponentToText(tool);
        TCustomForm* page = Open(tool);
        ASSERT_NE(page, nullptr) << cls->ClassName().c_str() << " names " << tool->GetEditorClass().c_str();
        // Compared without regard to case, because a tool may spell the class differently: the
        // legend scroll bar asks for "TScrollBarEditor" and gets "TScrollbarEditor".
        EXPECT_TRUE(SameText(page->ClassName(), tool->GetEditorClass())) << cls->ClassName().c_str();
        // Filling the controls writes nothing back into the tool.
        EXPECT_EQ(ComponentToText(tool), stored) << cls->ClassName().c_str();
        // The page goes before its tool, since it was opened on that tool and the tool's text is
        // still needed for the last comparison.
        delete page;
        EXPECT_EQ(ComponentToText(tool), stored) << cls->ClassName().c_str();
        delete tool;
    }
}

// ClassType is compared for identity, so a page class derived from the expected one would not
// pass. The tools differ in type, yet several end at one page: the rectangle and the page number
// both open the annotation page.
TEST_F(AxisToolPagesTest, FamiliesWithoutAPageOfTheirOwnGetTheFamilyPage) {
    auto* scroll = AddTool<TAxisScrollTool>();
    auto* clip = AddTool<TClipSeriesTool>();
    auto* rectangle = AddTool<TRectangleTool>();
    auto* pages = AddTool<TPageNumTool>();
    auto* legendBar = AddTool<TLegendScrollBar>();
    EXPECT_EQ(Open(scroll)->ClassType(), TAxisToolEditor::StaticClass());
    EXPECT_EQ(Open(clip)->ClassType(), TSeriesToolEditor::StaticClass());
    EXPECT_EQ(Open(rectangle)->ClassType(), TAnnotationToolEdit::StaticClass());
    EXPECT_EQ(Open(pages)->ClassType(), TAnnotationToolEdit::StaticClass());
    // The tool asks for "TScrollBarEditor"; the page is "TScrollbarEditor".
    EXPECT_EQ(Open(legendBar)->ClassType(), TScrollbarEditor::StaticClass());
}

// "&Border..." shows on the axis tool page of a tool that publishes a pen,
// and stays hidden for one that publishes none; the stored tool follows.
TEST_F(AxisToolPagesTest, TheBorderButtonShowsForToolsThatPublishAPen) {
    // The tool is held by the axis tool base, which is enough to reach Pen(). The flag says
    // whether the concrete class publishes that pen, and the same flag decides both the button's
    // visibility and the stored text.
    struct Case {
        TPlotCustomToolAxis* tool;
        bool pen;
    };
    const Case cases[] = {{AddTool<TAxisArrowTool>(), true},
                          {AddTool<TColorLineTool>(), true},
                          {AddTool<TColorBandTool>(), true},
                          {AddTool<TAxisScrollTool>(), false},
                          {AddTool<TGridBandTool>(), false}};
    // One expected flag drives two checks per tool, so the button and the stored text can't drift
    // apart: a class that starts to publish its pen must also start to show the button.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool->ClassName().c_str());
        auto* page = dynamic_cast<TAxisToolEditor*>(Open(c.tool));
        ASSERT_NE(page, nullptr);
        // A control on a hidden page doesn't show either, so the page itself is checked first.
        // Otherwise the two rows that expect a hidden button would pass for the wrong reason.
        EXPECT_TRUE(page->Showing());
        EXPECT_EQ(page->BPen->Showing(), c.pen);
        // Pen() can be reached on all five tools, published or not, so the width is set on each.
        // For the arrow, line and band it then appears in the text as "Pen.Width = 3"; for the
        // scroll and grid band tools the text must not mention it.
        c.tool->Pen()->SetWidth(3);
        EXPECT_EQ(ComponentToText(c.tool).find("Pen.Width = 3") != std::string::npos, c.pen);
        delete page;
    }
}

TEST_F(AxisToolPagesTest, TheSeriesListOffersNoneThenTheChartsSeries) {
    auto* clip = AddTool<TClipSeriesTool>();
    // The title is set before the page opens, because the list is expected to hold it as soon as
    // the page is there. The first series keeps its entry "Series1", while this one is listed by
    // its title.
    s2->SetTitle("Second");
    auto* page = OpenAs<TSeriesToolEditor>(clip);
    ASSERT_EQ(page->CBSeries->Items()->Count(), 3);
    EXPECT_EQ(page->CBSeries->Items()->Strings(0), "(none)");
    EXPECT_EQ(page->CBSeries->Items()->Strings(1), "Series1");
    EXPECT_EQ(page->CBSeries->Items()->Strings(2), "Second");
    EXPECT_EQ(page->CBSeries->ItemIndex(), 0);
    EXPECT_TRUE(page->CBSeries->Enabled());
    // Entry 0 is "(none)", so a series stands one place later in the list than in the chart: entry
    // 2 is the chart's second series. Picking entry 0 afterwards must write a null series, not
    // leave the last one in place.
    Choose(page->CBSeries, 2);
    EXPECT_EQ(clip->Series(), s2);
    Choose(page->CBSeries, 0);
    EXPECT_EQ(clip->Series(), nullptr);

    // A chart without series: the list holds "(none)" only, disabled.
    auto* lone = new TClipSeriesTool(FForm);
    // The fixture's chart already has series, so the empty case needs a chart of its own.
    auto* empty = new TChart(FForm);
    empty->SetParent(FForm);
    lone->SetParentChart(empty);
    auto* other = OpenAs<TSeriesToolEditor>(lone);
    EXPECT_EQ(other->CBSeries->Items()->Count(), 1);
    EXPECT_FALSE(other->CBSeries->Enabled());
}

// The four standard axes take entries 0 to 3 and custom axis n takes entry 4 + n. With two custom
// axes that makes 6 entries, the first custom one at 4 and labelled "Custom 0", since the label
// counts from zero.
TEST_F(AxisToolPagesTest, TheAxisListNamesTheStandardAxesThenTheCustomOnes) {
    auto* custom = static_cast<TChartAxis*>(chart->CustomAxes()->Add());
    chart->CustomAxes()->Add();
    auto* tool = AddTool<TAxisArrowTool>();
    const struct {
        TChartAxis* axis;
        int entry;
    } cases[] = {{chart->LeftAxis(), 0}, {chart->RightAxis(), 1}, {chart->TopAxis(), 2}, {chart->BottomAxis(), 3},
                 {custom, 4}};
    // The axis is set before the page is opened, and the page is closed again at the end of each
    // round, so every round checks the selection made while filling and not one left by an earlier
    // axis.
    for (const auto& c : cases) {
        tool->SetAxis(c.axis);
        std::unique_ptr<TAxisToolEditor> page(OpenAs<TAxisToolEditor>(tool));
        ASSERT_EQ(page->CBAxis->Items()->Count(), 6);
        EXPECT_EQ(page->CBAxis->Items()->Strings(4), "Custom 0");
        EXPECT_EQ(page->CBAxis->Items()->Strings(5), "Custom 1");
        EXPECT_EQ(page->CBAxis->ItemIndex(), c.entry) << c.entry;
    }
    std::unique_ptr<TAxisToolEditor> page(OpenAs<TAxisToolEditor>(tool));
    // Entry 5 less the four standard axes gives custom index 1, the second custom axis. This is
    // the way back of the mapping checked in the loop.
    Choose(page->CBAxis, 5);
    EXPECT_EQ(tool->Axis(), chart->CustomAxes()->Get(1));
    Choose(page->CBAxis, "Top Axis");
    EXPECT_EQ(tool->Axis(), chart->TopAxis());
    EXPECT_EQ(TAxisToolEditor::DepthAxesOffset(), 2);
    EXPECT_TRUE(page->BPen->Visible());
    // The button holds the tool's own pen object, so what is edited through it lands in the tool
    // without a copy back.
    EXPECT_EQ(page->BPen->GetPen(), tool->Pen());
}

// A translation installed after start-up reaches the axis list: it shows the
// engine's axis texts, not English copies of them.
TEST_F(AxisToolPagesTest, TheAxisListShowsTheTranslatedAxisNames) {
    // These texts are globals shared by the whole program, so they must be changed before the page
    // fills its list and put back before the test can end.
    PlotMsg_LeftAxis = "Linke Achse";
    PlotMsg_RightAxis = "Rechte Achse";
    PlotMsg_TopAxis = "Obere Achse";
    PlotMsg_BottomAxis = "Untere Achse";
    // The text is a prefix to which the axis index is appended. The blank at its end is part of
    // it: "Eigene " and 0 make "Eigene 0".
    PlotMsg_CustomAxesEditor = "Eigene ";
    chart->CustomAxes()->Add();
    auto* tool = AddTool<TAxisArrowTool>();
    tool->SetAxis(chart->BottomAxis());
    std::unique_ptr<TAxisToolEditor> page(OpenAs<TAxisToolEditor>(tool));
    // The English texts return before the first check, so a failing ASSERT can't leave the
    // translation behind for later tests. The open page isn't affected: its list was filled while
    // the translated texts were in force and must still show them.
    PlotSetEnglish();
    const char* shown[] = {"Linke Achse", "Rechte Achse", "Obere Achse", "Untere Achse", "Eigene 0"};
    ASSERT_EQ(page->CBAxis->Items()->Count(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(page->CBAxis->Items()->Strings(i), shown[i]) << i;
    EXPECT_EQ(page->CBAxis->Text(), "Untere Achse");
}

// One row: the tool holds a value, the page shows it (nothing written back
// while filling); the user changes the control, the tool holds the new value.
struct ControlCase {
    // Names the row in the trace of a failure, which would otherwise point into a lambda without
    // saying which row ran it.
    const char* what;
    // Creates the tool on the given owner and puts it into the chart. The runner deletes the tool
    // at the end of the row.
    std::function<TPlotCustomTool*(TComponent*, TCustomAxisPanel*)> make;
    // Runs before the page is opened, so what it sets can reach the controls only through the
    // page's filling.
    std::function<void(TPlotCustomTool*)> before;
    std::function<void(TCustomForm*)> shows;
    // Drives the controls while the page is open. Expectations about the page's own reaction, such
    // as controls being enabled, belong here as well, because the page is gone once the row ends.
    std::function<void(TCustomForm*)> act;
    // Called twice, with the page open and again after it is closed, so it must only read the tool
    // and must hold both times.
    std::function<void(TPlotCustomTool*)> stored;
};

// Lets a row be written with the concrete tool and page types while the table holds one plain
// type. The four typed functions are wrapped in ones that take the base pointers and cast down.
// The tool cast is right because make creates a TTool; the page cast is unchecked, so TPage must
// be the class that the tool's page really has, or a base of it. The functions are captured by
// value since the parameters end with this call.
template <class TTool, class TPage>
ControlCase Row(const char* what, std::function<void(TTool*)> before, std::function<void(TPage*)> shows,
                std::function<void(TPage*)> act, std::function<void(TTool*)> stored) {
    return {what,
            [](TComponent* owner, TCustomAxisPanel* chart) -> TPlotCustomTool* {
                auto* tool = new TTool(owner);
                tool->SetParentChart(chart);
                return tool;
            },
            [before](TPlotCustomTool* t) { before(static_cast<TTool*>(t)); },
            [shows](TCustomForm* p) { shows(static_cast<TPage*>(p)); },
            [act](TCustomForm* p) { act(static_cast<TPage*>(p)); },
            [stored](TPlotCustomTool* t) { stored(static_cast<TTool*>(t)); }};
}

}  // namespace

// Reaches the fixture's members from the case table.
class ToolPageCaseRunner : public AxisToolPagesTest {
public:
    // Runs the rows one after another on the same chart, each with a tool of its own. A failing
    // EXPECT lets the row and the table go on; a page that can't be opened returns from Run, so
    // the rows after it are not run.
    void Run(const std::vector<ControlCase>& cases) {
        for (const ControlCase& c : cases) {
            SCOPED_TRACE(c.what);
            TPlotCustomTool* tool = c.make(FForm, chart);
            c.before(tool);
            // The page is owned here so that it can be closed by hand before the second look at
            // the tool. It has to be closed before the tool is deleted.
            std::unique_ptr<TCustomForm> page(Open(tool));
            ASSERT_NE(page, nullptr);
            c.shows(page.get());
            c.act(page.get());
            c.stored(tool);
            page.reset();
            c.stored(tool);  // closing the page writes nothing
            delete tool;
        }
    }
};

namespace {

using AL = TAxisArrowTool;
using ALP = TAxisArrowToolEditor;
using CL = TColorLineTool;
using CLP = TColorLineToolEditor;
using CB = TColorBandTool;
using CBP = TColorBandToolEditor;
using AN = TAnnotationTool;
using ANP = TAnnotationToolEdit;

TEST_F(ToolPageCaseRunner, EachControlShowsAndWritesItsProperty) {
    // The rows don't build on each other. Where a lambda makes several calls, commas join them
    // into one statement, still run from left to right. Some rows guard a refusal and not a write:
    // "line value keeps" types "4x" and then "-", neither of which is a number, and the tool must
    // still hold 4.
    Run({
        Row<AL, ALP>("arrow length", [](AL* t) { t->SetLength(33); },
                     [](ALP* p) { EXPECT_EQ(p->UDLength->Position(), 33); },
                     [](ALP* p) { p->UDLength->SetPosition(70); }, [](AL* t) { EXPECT_EQ(t->Length(), 70); }),
        Row<AL, ALP>("arrow position", [](AL* t) { t->SetPosition(aaEnd); },
                     [](ALP* p) { EXPECT_EQ(Selected(p->CBPos), "End"); }, [](ALP* p) { Choose(p->CBPos, "Start"); },
                     [](AL* t) { EXPECT_EQ(t->Position(), aaStart); }),
        Row<AL, ALP>("arrow scroll", [](AL* t) { t->ScrollPercent = 25; },
                     [](ALP* p) { EXPECT_EQ(p->UDScroll->Position(), 25); },
                     [](ALP* p) { p->UDScroll->SetPosition(1); }, [](AL* t) { EXPECT_EQ(t->ScrollPercent, 1); }),
        Row<AL, ALP>("arrow inverted", [](AL* t) { t->ScrollInverted = true; },
                     [](ALP* p) { EXPECT_TRUE(p->CBInv->Checked()); }, [](ALP* p) { p->CBInv->SetChecked(false); },
                     [](AL* t) { EXPECT_FALSE(t->ScrollInverted); }),
        Row<AL, ALP>("arrow size and head", [](AL* t) { t->SetSizePercent(40), t->SetHeadWidth(12); },
                     [](ALP* p) { EXPECT_EQ(p->UDSize->Position(), 40); EXPECT_EQ(p->UDWidth->Position(), 12); },
                     [](ALP* p) { p->UDSize->SetPosition(90), p->UDWidth->SetPosition(3); },
                     [](AL* t) { EXPECT_EQ(t->SizePercent(), 90); EXPECT_EQ(t->HeadWidth(), 3); }),
        Row<CL, CLP>("line value", [](CL* t) { t->SetValue(2.5); },
                     [](CLP* p) { EXPECT_EQ(p->EValue->Text(), "2.5"); }, [](CLP* p) { p->EValue->SetText("7.25"); },
                     [](CL* t) { EXPECT_DOUBLE_EQ(t->Value(), 7.25); }),
        Row<CL, CLP>("line value keeps on text that is no number", [](CL* t) { t->SetValue(4); }, [](CLP*) {},
                     [](CLP* p) { p->EValue->SetText("4x"), p->EValue->SetText("-"); },
                     [](CL* t) { EXPECT_DOUBLE_EQ(t->Value(), 4); }),
        Row<CL, CLP>("line style", [](CL* t) { t->SetStyle(clCenter); },
                     [](CLP* p) { EXPECT_EQ(Selected(p->CBStyle), "Axis Center"); EXPECT_FALSE(p->EValue->Enabled()); },
                     [](CLP* p) { Choose(p->CBStyle, "Custom"); EXPECT_TRUE(p->EValue->Enabled()); },
                     [](CL* t) { EXPECT_EQ(t->Style(), clCustom); }),
        Row<CL, CLP>("line options", [](CL* t) { t->SetAllowDrag(false), t->SetDraw3D(false); },
                     [](CLP* p) {
                         EXPECT_FALSE(p->CBAllowDrag->Checked()); EXPECT_FALSE(p->CBDraw3D->Checked());
                         // DragRepaint isn't touched by the step before, so this checks that the
                         // box shows the property's default, off.
                         EXPECT_FALSE(p->CBDragRepaint->Checked());
                     },
                     [](CLP* p) {
                         p->CBAllowDrag->SetChecked(true), p->CBDragRepaint->SetChecked(true);
                         p->CBNoLimitDrag->SetChecked(true), p->CBDrawBehind->SetChecked(true);
                         p->CBDraw3D->SetChecked(true);
                     },
                     [](CL* t) {
                         EXPECT_TRUE(t->AllowDrag()); EXPECT_TRUE(t->DragRepaint()); EXPECT_TRUE(t->NoLimitDrag());
                         EXPECT_TRUE(t->DrawBehind()); EXPECT_TRUE(t->Draw3D());
                     }),
        Row<CB, CBP>("band values", [](CB* t) { t->SetStartValue(1), t->SetEndValue(3); },
                     [](CBP* p) { EXPECT_EQ(p->EStart->Text(), "1"); EXPECT_EQ(p->EEnd->Text(), "3"); },
                     [](CBP* p) { p->EStart->SetText("0.5"), p->EEnd->SetText("abc"); },
                     [](CB* t) { EXPECT_DOUBLE_EQ(t->StartValue(), 0.5); EXPECT_DOUBLE_EQ(t->EndValue(), 3); }),
        Row<CB, CBP>("band drags and options", [](CB* t) { t->SetResizeStart(false), t->SetTransparency(30); },
                     [](CBP* p) { EXPECT_FALSE(p->CBStart->Checked()); EXPECT_EQ(p->UDTrans->Position(), 30); },
                     [](CBP* p) {
                         // The two resize boxes are moved in opposite directions, start on and end
                         // off. Handlers that wrote to each other's property would leave the pair
                         // reversed and be caught.
                         p->CBStart->SetChecked(true), p->CBEnd->SetChecked(false);
                         p->UDTrans->SetPosition(55), p->CBDrawBehind->SetChecked(false);
                         p->CBBeforeAxes->SetChecked(true), Choose(p->CBCursor, "Cross");
                     },
                     [](CB* t) {
                         EXPECT_TRUE(t->ResizeStart()); EXPECT_FALSE(t->ResizeEnd());
                         EXPECT_EQ(t->Transparency(), 55); EXPECT_FALSE(t->DrawBehind());
                         EXPECT_TRUE(t->DrawBehindAxes()); EXPECT_EQ(t->Cursor, crCross);
                     }),
        Row<AN, ANP>("annotation text joined by carriage returns", [](AN* t) { t->SetText("one"); },
                     [](ANP* p) { EXPECT_EQ(p->MemoText->Text(), "one"); },
                     [](ANP* p) { p->MemoText->SetText("first\r\nsecond"); },
                     [](AN* t) { EXPECT_EQ(t->Text(), "first\rsecond"); }),
        Row<AN, ANP>("annotation alignment", [](AN* t) { t->SetTextAlignment(taRightJustify); },
                     [](ANP* p) { EXPECT_EQ(Selected(p->CBTextAlign), "Right"); },
                     [](ANP* p) { Choose(p->CBTextAlign, "Center"); },
                     [](AN* t) { EXPECT_EQ(t->TextAlignment(), taCenter); }),
        Row<AN, ANP>("annotation automatic position switches custom off",
                     [](AN* t) { t->Shape()->SetCustomPosition(true), t->SetLeft(40); },
                     [](ANP* p) { EXPECT_TRUE(p->CBCustPos->Checked()); EXPECT_EQ(p->UDLeft->Position(), 40); },
                     [](ANP* p) {
                         // Picking one of the automatic places has two effects: the tool leaves
                         // custom positioning, and the page at once clears its box and disables
                         // the position controls, which have no meaning then. The second part is
                         // the page's own state and so is checked while it is open.
                         Choose(p->CBPos, "Right bottom");
                         EXPECT_FALSE(p->CBCustPos->Checked()); EXPECT_FALSE(p->ECustLeft->Enabled());
                         EXPECT_FALSE(p->UDTop->Enabled()); EXPECT_FALSE(p->CBUnits->Enabled());
                     },
                     [](AN* t) { EXPECT_EQ(t->Position(), ppRightBottom); EXPECT_FALSE(t->Shape()->CustomPosition()); }),
        Row<AN, ANP>("annotation custom position", [](AN*) {}, [](ANP* p) { EXPECT_FALSE(p->ECustLeft->Enabled()); },
                     [](ANP* p) {
                         // The position controls become usable as soon as the box is ticked,
                         // without reopening the page. The top is then set to -30 to show that a
                         // negative position is kept as it is, not cut off at zero.
                         p->CBCustPos->SetChecked(true); EXPECT_TRUE(p->ECustLeft->Enabled());
                         p->UDLeft->SetPosition(120), p->UDTop->SetPosition(-30);
                     },
                     [](AN* t) { EXPECT_TRUE(t->Shape()->CustomPosition()); EXPECT_EQ(t->Left(), 120); EXPECT_EQ(t->Top(), -30); }),
        Row<AN, ANP>("annotation percent clamps the position",
                     [](AN* t) { t->Shape()->SetCustomPosition(true), t->SetLeft(250); },
                     [](ANP* p) { EXPECT_EQ(p->UDLeft->Position(), 250); },
                     [](ANP* p) { Choose(p->CBUnits, "Percent"); EXPECT_EQ(p->UDLeft->Position(), 100); },
                     [](AN* t) { EXPECT_EQ(t->PositionUnits(), muPercent); EXPECT_EQ(t->Left(), 100); }),
        Row<AN, ANP>("annotation custom size", [](AN*) {},
                     [](ANP* p) { EXPECT_TRUE(p->CBAutoSize->Checked()); EXPECT_FALSE(p->ECustWidth->Enabled()); },
                     [](ANP* p) {
                         p->PageControl1->SetActivePage(p->TabSize);
                         p->CBAutoSize->SetChecked(false); EXPECT_TRUE(p->ECustWidth->Enabled());
                         p->UDWidth->SetPosition(1500), p->UDHeight->SetPosition(80);
                         // The text must be plain digits. An up-down control can group thousands,
                         // and "1,500" in the edit would not be what is expected here.
                         EXPECT_EQ(p->ECustWidth->Text(), "1500");
                     },
                     [](AN* t) { EXPECT_FALSE(t->AutoSize()); EXPECT_EQ(t->Width(), 1500); EXPECT_EQ(t->Height(), 80); }),
        Row<AN, ANP>("annotation callout", [](AN* t) { t->Callout()->SetXPosition(5), t->Callout()->SetArrowHead(ahLine); },
                     [](ANP* p) { EXPECT_EQ(p->EX->Text(), "5"); EXPECT_EQ(Selected(p->CBHead), "Line"); },
                     [](ANP* p) {
                         // The three coordinates show both outcomes side by side: "12" and "-3"
                         // are numbers and are written, while "x" is not and leaves the y position
                         // at 0. The distance takes a negative value, -20, unchanged.
                         p->EX->SetText("12"), p->EY->SetText("x"), p->EZ->SetText("-3");
                         p->UDArrowDist->SetPosition(-20), Choose(p->CBHead, "Solid"), p->UDHeadSize->SetPosition(9);
                     },
                     [](AN* t) {
                         EXPECT_EQ(t->Callout()->XPosition(), 12); EXPECT_EQ(t->Callout()->YPosition(), 0);
                         EXPECT_EQ(t->Callout()->ZPosition(), -3); EXPECT_EQ(t->Callout()->Distance(), -20);
                         EXPECT_EQ(t->Callout()->ArrowHead(), ahSolid); EXPECT_EQ(t->Callout()->ArrowHeadSize(), 9);
                     }),
        Row<TRotateTool, TRotateToolEditor>(
            "rotate", [](TRotateTool* t) { t->Button = mbMiddle, t->Style = rsElevation; },
            [](TRotateToolEditor* p) {
                EXPECT_EQ(Selected(p->CBButton), "Middle"); EXPECT_EQ(Selected(p->CBStyle), "Elevation");
            },
            [](TRotateToolEditor* p) { Choose(p->CBButton, "Right"), Choose(p->CBStyle, "All"), p->CBInverted->SetChecked(true); },
            [](TRotateTool* t) { EXPECT_EQ(t->Button, mbRight); EXPECT_EQ(t->Style, rsAll); EXPECT_TRUE(t->Inverted); }),
        Row<TSelectorTool, TSelectorToolEditor>(
            "selector", [](TSelectorTool* t) { t->SetHandleSize(7), t->AllowDrag = false; },
            [](TSelectorToolEditor* p) { EXPECT_EQ(p->UDSize->Position(), 7); EXPECT_FALSE(p->CBAllowDrag->Checked()); },
            [](TSelectorToolEditor* p) {
                p->UDSize->SetPosition(0), p->CBAllowDrag->SetChecked(true), p->CBResizeChart->SetChecked(true);
            },
            [](TSelectorTool* t) {
                // The size control was moved to 0, yet the tool holds 1: a handle is at least one
                // unit large, whatever is asked for.
                EXPECT_EQ(t->HandleSize(), 1); EXPECT_TRUE(t->AllowDrag); EXPECT_TRUE(t->AllowResizeChart);
            }),
        Row<TLightTool, TLightToolEditor>(
            "light", [](TLightTool* t) { t->SetFactor(30), t->SetStyle(lsSpotLight); },
            [](TLightToolEditor* p) {
                EXPECT_EQ(p->TBFactor->Position(), 30); EXPECT_EQ(Selected(p->CBStyle), "Spotlight");
            },
            [](TLightToolEditor* p) {
                // CheckBox2 is the box for following the mouse, as the stored check shows; its
                // name doesn't say so.
                p->TBFactor->SetPosition(80), p->TBLeft->SetPosition(20), p->CheckBox2->SetChecked(true);
                Choose(p->CBStyle, "Linear");
            },
            [](TLightTool* t) {
                EXPECT_EQ(t->Factor(), 80); EXPECT_EQ(t->Left(), 20); EXPECT_TRUE(t->FollowMouse);
                EXPECT_EQ(t->Style(), lsLinear);
            }),
        Row<TLegendScrollBar, TScrollbarEditor>(
            "scroll bar", [](TLegendScrollBar* t) { t->SetBevel(bvLowered), t->InitialDelay = 500; },
            [](TScrollbarEditor* p) {
                EXPECT_EQ(Selected(p->ComboBox1), "Lowered"); EXPECT_EQ(p->Edit2->Text(), "500");
            },
            [](TScrollbarEditor* p) {
                // The control names carry no meaning here: ComboBox1 is the bevel, UpDown2 with
                // Edit2 the initial delay, and UpDown1 the size. The delay goes past 999 on
                // purpose of the check below, which wants "1225" without a thousands separator.
                Choose(p->ComboBox1, "None"), p->UpDown2->SetPosition(1225), p->UpDown1->SetPosition(40);
                p->CBAuto->SetChecked(false);
                EXPECT_EQ(p->Edit2->Text(), "1225");
            },
            [](TLegendScrollBar* t) {
                EXPECT_EQ(t->Bevel(), bvNone); EXPECT_EQ(t->InitialDelay, 1225); EXPECT_EQ(t->Size(), 40);
                EXPECT_FALSE(t->AutoRepeat);
            }),
        Row<TDataTableTool, TDataTableEditor>(
            "data table", [](TDataTableTool* t) { t->SetInverted(true), t->Legend()->SetOtherSide(true); },
            [](TDataTableEditor* p) { EXPECT_TRUE(p->CBInverted->Checked()); EXPECT_TRUE(p->CBOtherSide->Checked()); },
            [](TDataTableEditor* p) {
                // The visibility box is flipped from whatever state it has, so the change is a
                // real one whichever default the legend comes with.
                p->CBInverted->SetChecked(false), p->CBLegVisible->SetChecked(!p->CBLegVisible->Checked());
                p->CBFontColor->SetChecked(true);
            },
            [](TDataTableTool* t) { EXPECT_FALSE(t->Inverted()); EXPECT_TRUE(t->Legend()->FontSeriesColor()); }),
    });
}

}  // namespace

namespace {

// A form resource of the pages can name their handlers: every handler is
// published and written by name, and read back it wires the same control.
TEST_F(AxisToolPagesTest, ThePagesHandlersAreNamedInTheirFormText) {
    // The base pages for series and axis tools are listed beside the concrete ones. Nothing
    // collects these classes, so a new page has to be added by hand to be covered.
    for (TClass page : {TSeriesToolEditor::StaticClass(), TAxisToolEditor::StaticClass(),
                        TAxisArrowToolEditor::StaticClass(), TColorLineToolEditor::StaticClass(),
                        TColorBandToolEditor::StaticClass(), TGridBandToolEdit::StaticClass(),
                        TAnnotationToolEdit::StaticClass(), TRotateToolEditor::StaticClass(),
                        TSelectorToolEditor::StaticClass(), TLightToolEditor::StaticClass(),
                        TScrollbarEditor::StaticClass(), TDataTableEditor::StaticClass()})
        ExpectHandlersPublished(page);
}

// The data table page embeds a symbol editor and font editors in its tab sheets. Showing it a
// second time must neither create new editors nor place the old ones again, so the test keeps the
// pointers and the number of controls from the first showing and compares them after two more.
TEST_F(AxisToolPagesTest, TheDataTablePlacesItsEditorsOncePerPage) {
    auto* tool = AddTool<TDataTableTool>();
    auto* page = OpenAs<TDataTableEditor>(tool);
    ASSERT_NE(page->SymbolEditor, nullptr);
    TSymbolEditor* symbol = page->SymbolEditor;
    TPlotFontEditor* font = page->FontEditor;
    // Counts the direct children of a sheet, which is where an editor placed twice would appear: a
    // sheet with n controls would then have n + 1.
    const auto count = [&](TWinControl* sheet) { return sheet->ControlCount(); };
    const int symbolControls = count(page->TabSymbol);
    const int textControls = count(page->TabText);
    const int legendTextControls = count(page->TabLegendText);
    // The host may show the page again (the chart editor's tab shown again).
    page->Hide();
    page->Show();
    page->Hide();
    page->Show();
    EXPECT_EQ(page->SymbolEditor, symbol);
    EXPECT_EQ(page->FontEditor, font);
    EXPECT_EQ(count(page->TabSymbol), symbolControls);
    EXPECT_EQ(count(page->TabText), textControls);
    EXPECT_EQ(count(page->TabLegendText), legendTextControls);
    // The embedded editor works on the symbol of the tool's legend itself, so its changes need no
    // copying back.
    EXPECT_EQ(symbol->Symbol, tool->Legend()->Symbol());
    EXPECT_EQ(page->PageControl1->ActivePage(), page->TabFormat);
    EXPECT_EQ(page->PageControl2->ActivePage(), page->TabLegendFormat);
}

TEST_F(AxisToolPagesTest, TheDataTablePositionIsEditableOnlyWhenNotAutomatic) {
    auto* tool = AddTool<TDataTableTool>();
    tool->SetAutoPos(true);
    tool->SetLeft(15);
    auto* page = OpenAs<TDataTableEditor>(tool);
    EXPECT_FALSE(page->Edit1->Enabled());
    EXPECT_FALSE(page->UDTop->Enabled());
    // Disabling a control stops the user but not a change made from code, which can still reach
    // the handler. While the position is automatic that change must not be written, so the tool
    // keeps 15 although the control was moved to 99.
    page->UDLeft->SetPosition(99);
    EXPECT_EQ(tool->Left(), 15);
    page->CBAutoPos->SetChecked(false);
    EXPECT_FALSE(tool->AutoPosition());
    EXPECT_TRUE(page->Edit1->Enabled());
    EXPECT_EQ(page->UDLeft->Position(), 15);  // reloaded from the tool
    // A far negative value shows that the control's range doesn't cut the position off at zero or
    // at the window's edge.
    page->UDTop->SetPosition(-1000);
    EXPECT_EQ(tool->Top(), -1000);
}

// Both bands share one set of controls, and the selected tab decides which band they show and
// write. The two transparencies, 10 and 60, differ so that a mix-up of the bands is visible at
// every step.
TEST_F(AxisToolPagesTest, TheGridBandControlsFollowTheSelectedBand) {
    auto* tool = AddTool<TGridBandTool>();
    tool->Band1()->SetTransparency(10);
    tool->Band2()->SetTransparency(60);
    auto* page = OpenAs<TGridBandToolEdit>(tool);
    EXPECT_FALSE(page->BPen->Visible());
    EXPECT_EQ(page->TabControl1->TabIndex(), 0);
    EXPECT_EQ(page->Band(), tool->Band1());
    EXPECT_EQ(page->Draw3D1->Band, tool->Band1());
    EXPECT_EQ(page->UpDown1->Position(), 10);
    EXPECT_EQ(tool->Band2()->Transparency(), 60);  // switching wrote nothing
    page->TabControl1->SetTabIndex(1);
    // The change event answers a user picking a tab, not an index set from code, so the handler is
    // called by hand. Until it has run, the controls still belong to the first band.
    page->TabControl1->OnChange(page->TabControl1);
    EXPECT_EQ(page->Band(), tool->Band2());
    EXPECT_EQ(page->Draw3D1->Band, tool->Band2());
    EXPECT_EQ(page->UpDown1->Position(), 60);
    EXPECT_EQ(tool->Band1()->Transparency(), 10);
    // With the second tab selected the change from 60 to 35 must go to the second band alone; the
    // first one stays at 10.
    page->UpDown1->SetPosition(35);
    EXPECT_EQ(tool->Band2()->Transparency(), 35);
    EXPECT_EQ(tool->Band1()->Transparency(), 10);
    ScriptedDialogs dialogs;
    // The colour dialog is modal, so its answer has to be lined up before the click that opens it.
    // The preview's click sets the band's colour and the button sets its back colour, each with an
    // answer of its own.
    dialogs.AnswerColor(true, clNavy);
    page->Draw3D1Click(page->Draw3D1);
    EXPECT_EQ(tool->Band2()->Color(), clNavy);
    dialogs.AnswerColor(true, clYellow);
    page->ButtonColor1->Click();
    EXPECT_EQ(tool->Band2()->BackColor(), clYellow);
    EXPECT_NE(tool->Band1()->BackColor(), clYellow);
}

TEST_F(AxisToolPagesTest, TheLightPageCentresAnUnplacedLight) {
    // The chart is placed away from the origin so that the offset counts. With left 20 and width
    // 400 the centre is 20 + 200 = 220; with top 30 and height 300 it is 30 + 150 = 180. A page
    // that forgot the offset would show 200 and 150.
    chart->SetBounds(20, 30, 400, 300);
    auto* tool = AddTool<TLightTool>();
    auto* page = OpenAs<TLightToolEditor>(tool);
    EXPECT_EQ(page->TBLeft->Max(), 400);
    EXPECT_EQ(page->TBTop->Max(), 300);
    EXPECT_EQ(page->TBLeft->Position(), 20 + 200);
    EXPECT_EQ(page->TBTop->Position(), 30 + 150);
    EXPECT_EQ(tool->Left(), -1);  // shown, not written
    EXPECT_EQ(tool->Top(), -1);
}

// The comparisons are of pointers: a button must hold the tool's own pen or gradient, so that an
// edit reaches the tool directly. Colours are plain values and can't be linked that way, so they
// are tested by clicking the button and reading the tool.
TEST_F(AxisToolPagesTest, ButtonsAreLinkedToTheToolsPensBrushesAndColours) {
    auto* band = AddTool<TColorBandTool>();
    auto* page = OpenAs<TColorBandToolEditor>(band);
    EXPECT_EQ(page->BStart->GetPen(), band->StartLinePen());
    EXPECT_EQ(page->BEnd->GetPen(), band->EndLinePen());
    EXPECT_EQ(page->BGradient->Gradient(), band->Gradient());
    ScriptedDialogs dialogs;
    dialogs.AnswerColor(true, clLime);
    page->ButtonColor1->Click();
    EXPECT_EQ(band->Color(), clLime);
    auto* selector = AddTool<TSelectorTool>();
    auto* other = OpenAs<TSelectorToolEditor>(selector);
    EXPECT_EQ(other->ButtonPen1->GetPen(), selector->Pen());
    dialogs.AnswerColor(true, clFuchsia);
    other->ButtonColor1->Click();
    EXPECT_EQ(selector->Brush()->Color(), clFuchsia);
}

// There is nothing to compare here: without a tool the test passes when the handlers run to the
// end, and it fails when one of them follows the missing tool.
TEST_F(AxisToolPagesTest, APageWithoutAToolWritesNothing) {
    for (TClass cls : {TAxisArrowToolEditor::StaticClass(), TColorLineToolEditor::StaticClass(),
                       TColorBandToolEditor::StaticClass(), TGridBandToolEdit::StaticClass(),
                       TAnnotationToolEdit::StaticClass(), TRotateToolEditor::StaticClass(),
                       TSelectorToolEditor::StaticClass(), TLightToolEditor::StaticClass(),
                       TScrollbarEditor::StaticClass(), TDataTableEditor::StaticClass()}) {
        // Made straight from its class and not through Open, which would need a tool to ask for
        // the page.
        std::unique_ptr<TCustomForm> page(NewFormOfClass(cls, FForm));
        AddFormTo(page.get(), host);
        // Every control's change handler runs without a tool to write to.
        for (int i = 0; i < page->ComponentCount(); ++i) {
            TComponent* c = page->Components(i);
            // "12" is a valid number, so an edit that expects one gets past its parsing and on to
            // the step that would write. Check boxes are flipped so that their state really
            // changes, and a combo box without entries is passed over, as it has no entry 0 to
            // choose.
            if (auto* edit = dynamic_cast<TEdit*>(c)) edit->SetText("12");
            else if (auto* check = dynamic_cast<TCheckBox*>(c)) check->SetChecked(!check->Checked());
            else if (auto* combo = dynamic_cast<TComboBox*>(c); combo && combo->Items()->Count())
                Choose(combo, 0);
        }
    }
}

}  // namespace

namespace {

TEST_F(AxisToolPagesTest, TheCalloutPointerOpensThePointerDialog) {
    auto* tool = AddTool<TAnnotationTool>();
    // The pointer editor's unit fills the hook when it is linked in; the
    // button follows whether a dialog is there to open.
    const auto linked = PlotToolPagePointerDialog;
    // The button's state is expected to follow the hook as it stood when the page opened, so the
    // hook is set before each page is made, and the first page is closed before the second case
    // begins.
    PlotToolPagePointerDialog = nullptr;
    {
        std::unique_ptr<TAnnotationToolEdit> page(OpenAs<TAnnotationToolEdit>(tool));
        EXPECT_FALSE(page->BCalloutPointer->Enabled());
        EXPECT_EQ(page->BCalloutPen->GetPen(), tool->Callout()->Arrow());
    }
    // The hook is a plain function pointer, so the lambda can't capture anything. A static
    // variable can be named in it without a capture and carries the pointer out to the check.
    static TSeriesPointer* opened = nullptr;
    PlotToolPagePointerDialog = [](TComponent*, TSeriesPointer* Pointer) { opened = Pointer; };
    std::unique_ptr<TAnnotationToolEdit> page(OpenAs<TAnnotationToolEdit>(tool));
    EXPECT_TRUE(page->BCalloutPointer->Enabled());
    page->BCalloutPointer->Click();
    // The hook is put back before the check, so later tests find what was linked in whatever the
    // outcome here.
    PlotToolPagePointerDialog = linked;
    // The callout itself is handed over as the pointer to edit, so the dialog changes the tool's
    // own object.
    EXPECT_EQ(opened, tool->Callout());
}

}  // namespace

namespace {

// The pages as the user meets them: in the chart editor opened on the chart,
// the tool's row clicked on the tools tab, driven by clicks and keys.
class ToolPagesByHandTest : public EditorFixture {
protected:
    // The base fixture comes first, as it sets up the form and chart the rest uses. The form is
    // shown last because mouse and key input needs a window on the screen.
    void SetUp() override {
        EditorFixture::SetUp();
        InitializePlotUnits();
        // As at the program's start, whatever tests before left registered:
        // the editor offers its tools tab only with tool types.
        PlotToolsInitialization();
        FForm->Show();
    }
    // Opens the chart editor, goes to the page of the given tool as a user would, and runs While
    // on it. The call returns after the editor is closed, so a test can read the tool right behind
    // it.
    template <class TPage>
    void OnPage(TPlotCustomTool* Tool, const std::function<void(TPage*)>& While) {
        // EditChart doesn't return while the editor is open, so everything done inside it has to
        // be lined up beforehand as a callback for the form of this name. An ASSERT that fails in
        // the callback leaves the callback only, not the test.
        dialogs.WhileModal("ChartEditForm", [&](TCustomForm* f) {
            auto* editor = dynamic_cast<TChartEditForm*>(f);
            ASSERT_NE(editor, nullptr);
            Settle();
            Click(editor->MainPage, MiddleOf(editor->MainPage->TabRect(editor->TabTools->TabIndex())));
            TFormPlotTools* tools = editor->ToolsPage;
            ASSERT_NE(tools, nullptr);
            // The row is found by the tool object kept with the list entry, so it doesn't depend
            // on the caption or on how many tools the chart holds.
            const TRect row = tools->LBTools->ItemRect(tools->LBTools->Items()->IndexOfObject(Tool));
            Click(tools->LBTools, TPoint(row.Left + 30, (row.Top + row.Bottom) / 2));
            // The page is asked for after the click on the row, since it is that selection which
            // brings it up. The cast fails both when there is no page and when it is of another
            // class.
            auto* page = dynamic_cast<TPage*>(tools->ToolForm());
            ASSERT_NE(page, nullptr) << Tool->GetEditorClass().c_str();
            While(page);
            // Closing comes last: it ends the modal loop, and the page must not be used after
            // that.
            Click(editor->BClose, MiddleOf(editor->BClose));
        });
        // Blocks until the callback's closing click, which is why the captured references to Tool
        // and While are still valid when the callback runs.
        EditChart(FForm, chart);
    }
    // The point is in the control's own coordinates. The mouse is moved there first, as a real
    // click has the pointer on the control before the button goes down.
    void Click(TControl* Control, TPoint At) {
        MoveMouseTo(Control, At);
        ClickAndSettle(Control, At);
    }
    // The list opened with a click, the entry reached by keys and taken.
    void Pick(TComboBox* Combo, int Index) {
        Click(Combo, MiddleOf(Combo));
        // Home gives a known start whatever was selected, even nothing. From there Index presses
        // of Down reach the entry: for index 2, one press goes to entry 1 and the second to entry
        // 2.
        PressKey(VK_HOME);
        for (int i = 0; i < Index; ++i) PressKey(VK_DOWN);
        // The second argument is the character that goes with the key, 13 being the carriage
        // return. It takes the entry and closes the list.
        PressKey(VK_RETURN, 13);
        Settle();
    }
    // The form owns the tool, so the tests don't delete it. Setting the parent chart is what lets
    // OnPage find it among the chart's tools in the editor.
    template <class T>
    T* AddTool() {
        auto* t = new T(FForm);
        t->SetParentChart(chart);
        return t;
    }

    // A member and not a local, as OnPage may be called several times in a test and the object
    // must outlive each modal run.
    ScriptedDialogs dialogs;
};

// The depth axes are not offered: a tool on one shows no entry rather than
// another axis' name, and a pick moves it to the axis picked.
TEST_F(ToolPagesByHandTest, AToolOnADepthAxisShowsNoEntryOfTheAxisList) {
    auto* arrow = AddTool<TAxisArrowTool>();
    // The casts give both axes one type, which the braced list needs to be deduced. The second
    // round starts on the top axis picked in the first, so the depth axis is set anew each time.
    for (TChartAxis* depth : {static_cast<TChartAxis*>(chart->DepthAxis()), static_cast<TChartAxis*>(chart->DepthTopAxis())}) {
        arrow->SetAxis(depth);
        OnPage<TAxisArrowToolEditor>(arrow, [&](TAxisArrowToolEditor* page) {
            EXPECT_EQ(page->CBAxis->ItemIndex(), -1);
            EXPECT_EQ(page->CBAxis->Text(), "");
            EXPECT_EQ(arrow->Axis(), depth) << "shown, not written";
            // Entry 2 is the top axis. The pick starts from an empty selection, which is the case
            // where stepping with Down alone would have no sure starting point.
            Pick(page->CBAxis, 2);
            EXPECT_EQ(arrow->Axis(), chart->TopAxis());
        });
    }
}

// Lines typed into the annotation's text come back as lines when the page
// is opened again, though the tool keeps them apart by carriage returns.
TEST_F(ToolPagesByHandTest, TheAnnotationTextShowsItsLinesAgain) {
    auto* note = AddTool<TAnnotationTool>();
    OnPage<TAnnotationToolEdit>(note, [&](TAnnotationToolEdit* page) {
        Click(page->MemoText, TPoint(20, 10));
        TypeKeys("ONE");
        // Enter has to start a new line in the memo here and not act on the dialog around it, or
        // the second word would not end up on a line of its own.
        PressKey(VK_RETURN, 13);
        TypeKeys("TWO");
    });
    // Read after the editor has closed. The lines are joined by a single carriage return, without
    // the line feed that a memo's text has between its lines.
    EXPECT_EQ(note->Text(), "ONE\rTWO");
    OnPage<TAnnotationToolEdit>(note, [&](TAnnotationToolEdit* page) {
        // Stops before the second line is read if the text came back as one line, which is what
        // happens when the lone carriage return isn't turned back into a line break for the memo.
        ASSERT_EQ(page->MemoText->Lines()->Count(), 2);
        EXPECT_EQ(page->MemoText->Lines()->Strings(0), "ONE");
        EXPECT_EQ(page->MemoText->Lines()->Strings(1), "TWO");
        EXPECT_EQ(note->Text(), "ONE\rTWO") << "shown, not written";
        // Typing on goes on from the second line; the lines stay apart.
        Click(page->MemoText, TPoint(page->MemoText->Width() - 10, page->MemoText->Height() - 10));
        // The click lands near the lower right corner, past the text, and End then puts the caret
        // behind the last character of the line it is on. The S is therefore added to "TWO" and
        // not put in the middle of it.
        PressKey(VK_END);
        PressKey('S', 'S');
        // Checked while the page is still open, because the key stroke is to be written at once
        // and not on closing. It also shows that writing the whole text again keeps the separator
        // a single carriage return.
        EXPECT_EQ(note->Text(), "ONE\rTWOS");
    });
}

}  // namespace
