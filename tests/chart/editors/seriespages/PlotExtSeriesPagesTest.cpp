// The editor pages of the polar family, Smith, gauge, box plot, funnel,
// pyramid, volume pipe, donut and map series: each control writes its
// property at once and shows it again, the run-time bounds, the number
// fields typed by hand, and the map's shapes.
#include "chart/editors/seriespages/PlotBarJoinEditor.h"
#include "chart/editors/seriespages/PlotBoxPlotEditor.h"
#include "chart/editors/seriespages/PlotClockEditor.h"
#include "chart/editors/seriespages/PlotDonutEdit.h"
#include "chart/editors/dialogs/PlotEdiGrad.h"
#include "chart/editors/seriespages/PlotErrBarEd.h"
#include "chart/editors/editor/PlotEdiSeri.h"
#include "chart/editors/editor/PlotEditPro.h"
#include "chart/editors/seriespages/PlotFunnelEditor.h"
#include "chart/editors/seriespages/PlotGaugeEditor.h"
#include "chart/editors/seriespages/PlotHighLowEdit.h"
#include "chart/editors/seriespages/PlotImaEd.h"
#include "chart/editors/dialogs/PlotLisB.h"
#include "chart/editors/seriespages/PlotLinePointEditor.h"
#include "chart/editors/seriespages/PlotMapSeriesEdit.h"
#include "chart/editors/dialogs/PlotBrushDlg.h"
#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/editors/seriespages/PlotPolarEditor.h"
#include "chart/editors/seriespages/PlotPyramidEdit.h"
#include "chart/editors/seriespages/PlotSmithEdit.h"
#include "chart/editors/seriespages/PlotVolumePipeEditor.h"
#include "chart/editors/seriespages/PlotWindRoseEditor.h"

#include "chart/engine/Chart.h"
#include "chart/series/PlotBoxPlot.h"
#include "chart/series/ErrorBar.h"
#include "chart/series/ImageBar.h"
#include "chart/series/MyPoint.h"
#include "chart/series/PlotDonut.h"
#include "chart/series/PlotFunnel.h"
#include "chart/series/PlotGauges.h"
#include "chart/series/PlotMapSeries.h"
#include "chart/series/PlotPolar.h"
#include "chart/series/PlotPyramid.h"
#include "chart/series/PlotRose.h"
#include "chart/series/PlotSmith.h"
#include "chart/series/PlotVolumePipe.h"
#include "chart/tools/RazAradeGrid.h"
#include "platform/stdctrls/Buttons.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdComboBox.h"
#include "platform/stdctrls/StdEdit.h"
#include "support/ChartEditorFixture.h"
#include "support/ComponentText.h"
#include "support/ScriptedDialogs.h"
#include "support/SeriesEditorTabs.h"
#include "support/UserInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace userinput;

// GetClass finds a page by name only after its unit's initialization has run, so the fixture calls
// this before any page is opened. The high-low, error, image bar, line-point and bar-join pages
// are included because the tests on whole dialogs and on dialog buttons use their series too.
void InitializePages() {
    PlotPyramidEditInitialization();
    PlotFunnelEditorInitialization();
    PlotSmithEditInitialization();
    PlotDonutEditInitialization();
    PlotVolumePipeEditorInitialization();
    PlotPolarEditorInitialization();
    PlotWindRoseEditorInitialization();
    PlotClockEditorInitialization();
    PlotGaugeEditorInitialization();
    PlotBoxPlotEditorInitialization();
    PlotMapSeriesEditInitialization();
    PlotHighLowEditInitialization();
    PlotErrBarEdInitialization();
    PlotImaEdInitialization();
    PlotLinePointEditorInitialization();
    PlotBarJoinEditorInitialization();
}

// The fixture for pages embedded in a panel. SetUp registers the page classes, shows the form and
// makes the panel; AddSeries puts a series on the chart, and OpenPage creates the page that series
// names. Series and pages are owned by FForm, so a test deletes them only when it wants them gone
// earlier.
class ExtSeriesPagesTest : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        InitializePages();
        FForm->Show();  // embedded pages fill when they show
        panel = new TPanel(FForm);
        panel->SetParent(FForm);
        panel->SetBounds(0, 0, 480, 380);
    }

    template <class S>
    S* AddSeries() {
        // The form is the owner and frees the series; the chart is told about it separately by
        // AddSeries.
        auto* s = new S(FForm);
        chart->AddSeries(s);
        return s;
    }

    // The page the series names, embedded in the test panel and bound to it.
    TCustomForm* OpenPage(TChartSeries* Series) {
        TClass cls = GetClass(Series->GetEditorClass());
        EXPECT_NE(cls, nullptr) << Series->GetEditorClass().c_str();
        // A failed EXPECT does not stop the function, so a class that was not found is turned into
        // a null page here, and the callers assert on it or cast it.
        if (!cls) return nullptr;
        TCustomForm* page = NewFormOfClass(cls, FForm);
        // The page is bound to its series by this third argument. The test of pages without a
        // series leaves it out.
        AddFormTo(page, panel, Series);
        return page;
    }

    TPanel* panel = nullptr;
};

// The value a control shows: checked state, up-down position or chosen item.
double ControlValue(TComponent* c) {
    // The control kinds are tried in turn, and a check box counts as 1 or 0 so that one table of
    // doubles can serve them all. An unknown kind fails the test and gives -1, rather than passing
    // by chance as a zero.
    if (auto* box = dynamic_cast<TCheckBox*>(c)) return box->Checked() ? 1 : 0;
    if (auto* ud = dynamic_cast<TUpDown*>(c)) return ud->Position();
    if (auto* combo = dynamic_cast<TComboBox*>(c)) return combo->ItemIndex();
    ADD_FAILURE() << "no value for " << c->Name().c_str();
    return -1;
}

// Brings the tabs holding a control to the front, as the user must.
void ShowTabsOf(TComponent* c) {
    // The walk goes from the control up through its parents, so nested page controls are handled
    // too: the inner tab is activated first, then the tab that holds its page control.
    for (auto* w = dynamic_cast<TControl*>(c); w; w = w->Parent())
        if (auto* tab = dynamic_cast<TTabSheet*>(w)) tab->PageControl()->SetActivePage(tab);
}

// Sets a control as the user would: a click, an up-down step, a choice.
void SetControl(TComponent* c, double v) {
    ShowTabsOf(c);
    if (auto* box = dynamic_cast<TCheckBox*>(c)) return box->SetChecked(v != 0);
    // The cast drops a fraction, so the values typed into up-downs in the table are whole numbers.
    if (auto* ud = dynamic_cast<TUpDown*>(c)) return ud->SetPosition(static_cast<int>(v));
    if (auto* combo = dynamic_cast<TComboBox*>(c)) {
        // Setting the index from code does not raise OnChange, as a user's choice would, so the
        // handler is called by hand. Without that call the page would show the new item and write
        // nothing to the series.
        combo->SetItemIndex(static_cast<int>(v));
        combo->OnChange(combo);
        return;
    }
    ADD_FAILURE() << "cannot set " << c->Name().c_str();
}

// One row of the table of controls: how to make the series, which control to look at, and how to
// set and read the property behind it. Set and Get go straight to the series, so they check the
// page from outside. Both tests that use the rows first set Shown on the series, then set Typed on
// the control.
struct TBinding {
    const char* Name;                                   // case name
    std::function<TChartSeries*(TComponent*)> Make;     // the series
    const char* Control;
    // It may have a fraction the control cannot show: 12.4 must appear as 12 while the series
    // keeps 12.4. Shown and Typed differ in each row, so a control that writes nothing is noticed.
    double Shown;                                       // set on the series, shown by the control
    double Typed;                                       // set on the control, written to the series
    // Values travel as doubles; the setters turn them into a flag with v != 0, into an int or into
    // an enum value as the property needs.
    std::function<void(TChartSeries*, double)> Set;
    std::function<double(TChartSeries*)> Get;
};

template <class S>
std::function<TChartSeries*(TComponent*)> Make() {
    // The series is made only when the returned function is called, so building the table creates
    // none and each test case gets a fresh one with the owner it passes.
    return [](TComponent* owner) -> TChartSeries* { return new S(owner); };
}
template <class S, class F>
std::function<double(TChartSeries*)> Get(F f) {
    // The result is widened to double, so flags, counts and enum values compare with the table in
    // the same way. The static_cast relies on the row naming the same series class in Make, Get
    // and Set.
    return [f](TChartSeries* s) { return static_cast<double>(f(static_cast<S*>(s))); };
}
template <class S, class F>
std::function<void(TChartSeries*, double)> Set(F f) {
    // The caller's function is copied into the wrapper, so the table can keep it after the
    // expression that built it has ended.
    return [f](TChartSeries* s, double v) { f(static_cast<S*>(s), v); };
}

// One control of every page: what the series shows and what typing writes.
const std::vector<TBinding>& Bindings() {
    // The table is built on the first call and shared from then on. It holds functions and numbers
    // but no series, so nothing is carried over from one test to the next.
    static const std::vector<TBinding> cases = {
        {"pyramid colour each", Make<TPyramidSeries>(), "CBColorEach", 1, 0,
         Set<TPyramidSeries>([](auto* s, double v) { s->SetColorEachPoint(v != 0); }),
         Get<TPyramidSeries>([](auto* s) { return s->ColorEachPoint(); })},
        {"pyramid size", Make<TPyramidSeries>(), "UDSize", 35, 80,
         Set<TPyramidSeries>([](auto* s, double v) { s->SetSizePercent(int(v)); }),
         Get<TPyramidSeries>([](auto* s) { return s->SizePercent(); })},
        {"funnel difference limit", Make<TFunnelSeries>(), "DifLimit", 12.4, 40,
         Set<TFunnelSeries>([](auto* s, double v) { s->SetDifferenceLimit(v); }),
         Get<TFunnelSeries>([](auto* s) { return s->DifferenceLimit(); })},
        {"smith C labels", Make<TSmithSeries>(), "CBC", 0, 1,
         Set<TSmithSeries>([](auto* s, double v) { s->SetCLabels(v != 0); }),
         Get<TSmithSeries>([](auto* s) { return s->CLabels(); })},
        {"smith R labels", Make<TSmithSeries>(), "CBR", 0, 1,
         Set<TSmithSeries>([](auto* s, double v) { s->SetRLabels(v != 0); }),
         Get<TSmithSeries>([](auto* s) { return s->RLabels(); })},
        {"smith colour each", Make<TSmithSeries>(), "CBColorEach", 1, 0,
         Set<TSmithSeries>([](auto* s, double v) { s->SetColorEachPoint(v != 0); }),
         Get<TSmithSeries>([](auto* s) { return s->ColorEachPoint(); })},
        {"donut hole", Make<TDonutSeries>(), "UDDonut", 30, 65,
         Set<TDonutSeries>([](auto* s, double v) { s->SetDonutPercent(int(v)); }),
         Get<TDonutSeries>([](auto* s) { return s->DonutPercent(); })},
        {"pipe gradient", Make<TVolumePipeSeries>(), "CheckGradient", 1, 0,
         Set<TVolumePipeSeries>([](auto* s, double v) { s->Gradient()->SetVisible(v != 0); }),
         Get<TVolumePipeSeries>([](auto* s) { return s->Gradient()->Visible(); })},
        {"pipe cone", Make<TVolumePipeSeries>(), "UpDown1", 45, 70,
         Set<TVolumePipeSeries>([](auto* s, double v) { s->SetConePercent(int(v)); }),
         Get<TVolumePipeSeries>([](auto* s) { return s->ConePercent(); })},
        {"polar close circle", Make<TPolarSeries>(), "CBClose", 0, 1,
         Set<TPolarSeries>([](auto* s, double v) { s->SetCloseCircle(v != 0); }),
         Get<TPolarSeries>([](auto* s) { return s->CloseCircle(); })},
        {"polar angle increment", Make<TPolarSeries>(), "UDAngleInc", 30, 45,
         Set<TPolarSeries>([](auto* s, double v) { s->SetAngleIncrement(v); }),
         Get<TPolarSeries>([](auto* s) { return s->AngleIncrement(); })},
        {"polar radius increment", Make<TPolarSeries>(), "UDRadiusInc", 20, 5000,
         Set<TPolarSeries>([](auto* s, double v) { s->SetRadiusIncrement(v); }),
         Get<TPolarSeries>([](auto* s) { return s->RadiusIncrement(); })},
        {"polar transparency", Make<TRadarSeries>(), "UDTransp", 25, 60,
         Set<TRadarSeries>([](auto* s, double v) { s->SetTransparency(int(v)); }),
         Get<TRadarSeries>([](auto* s) { return s->Transparency(); })},
        {"polar colour each", Make<TPolarBarSeries>(), "CBColorEach", 1, 0,
         Set<TPolarBarSeries>([](auto* s, double v) { s->SetColorEachPoint(v != 0); }),
         Get<TPolarBarSeries>([](auto* s) { return s->ColorEachPoint(); })},
        {"polar labels", Make<TPolarSeries>(), "CBAngleLabels", 1, 0,
         Set<TPolarSeries>([](auto* s, double v) { s->SetCircleLabels(v != 0); }),
         Get<TPolarSeries>([](auto* s) { return s->CircleLabels(); })},
        {"polar rotated", Make<TPolarSeries>(), "CBLabelsRot", 1, 0,
         Set<TPolarSeries>([](auto* s, double v) { s->SetCircleLabelsRotated(v != 0); }),
         Get<TPolarSeries>([](auto* s) { return s->CircleLabelsRotated(); })},
        {"polar clockwise", Make<TPolarSeries>(), "CBClockWise", 1, 0,
         Set<TPolarSeries>([](auto* s, double v) { s->SetClockWiseLabels(v != 0); }),
         Get<TPolarSeries>([](auto* s) { return s->ClockWiseLabels(); })},
        {"polar inside", Make<TPolarSeries>(), "CBInside", 1, 0,
         Set<TPolarSeries>([](auto* s, double v) { s->SetCircleLabelsInside(v != 0); }),
         Get<TPolarSeries>([](auto* s) { return s->CircleLabelsInside(); })},
        {"polar margin", Make<TPolarSeries>(), "UDMargin", -150, 120,
         Set<TPolarSeries>([](auto* s, double v) { s->SetLabelsMargin(int(v)); }),
         Get<TPolarSeries>([](auto* s) { return s->LabelsMargin(); })},
        {"wind rose mirrored", Make<TWindRoseSeries>(), "CBMirror", 1, 0,
         Set<TWindRoseSeries>([](auto* s, double v) { s->SetMirrorLabels(v != 0); }),
         Get<TWindRoseSeries>([](auto* s) { return s->MirrorLabels(); })},
        {"clock roman", Make<TClockSeries>(), "CBRoman", 0, 1,
         Set<TClockSeries>([](auto* s, double v) { s->SetStyle(v != 0 ? cssRoman : cssDecimal); }),
         Get<TClockSeries>([](auto* s) { return s->Style() == cssRoman; })},
        {"gauge full repaint", Make<TGaugeSeries>(), "CheckBox4", 1, 0,
         Set<TGaugeSeries>([](auto* s, double v) { s->SetFullRepaint(v != 0); }),
         Get<TGaugeSeries>([](auto* s) { return s->FullRepaint(); })},
        {"gauge hand style", Make<TGaugeSeries>(), "ComboBox1", 1, 0,
         Set<TGaugeSeries>([](auto* s, double v) { s->SetHandStyle(THandStyle(int(v))); }),
         Get<TGaugeSeries>([](auto* s) { return int(s->HandStyle()); })},
        {"gauge total angle", Make<TGaugeSeries>(), "UDAngle", 270.4, 180,
         Set<TGaugeSeries>([](auto* s, double v) { s->SetTotalAngle(v); }),
         Get<TGaugeSeries>([](auto* s) { return s->TotalAngle(); })},
        {"gauge hand distance", Make<TGaugeSeries>(), "UDDist", -40, 300,
         Set<TGaugeSeries>([](auto* s, double v) { s->SetHandDistance(int(v)); }),
         Get<TGaugeSeries>([](auto* s) { return s->HandDistance(); })},
        {"gauge value", Make<TGaugeSeries>(), "UDValue", 42, 77,
         Set<TGaugeSeries>([](auto* s, double v) { s->SetValue(v); }),
         Get<TGaugeSeries>([](auto* s) { return s->Value(); })},
        {"gauge labels inside", Make<TGaugeSeries>(), "CBInside", 1, 0,
         Set<TGaugeSeries>([](auto* s, double v) { s->SetLabelsInside(v != 0); }),
         Get<TGaugeSeries>([](auto* s) { return s->LabelsInside(); })},
        {"gauge axis labels", Make<TGaugeSeries>(), "CheckBox1", 0, 1,
         Set<TGaugeSeries>([](auto* s, double v) { s->Axis()->SetLabels(v != 0); }),
         Get<TGaugeSeries>([](auto* s) { return s->Axis()->Labels(); })},
        {"gauge axis increment", Make<TGaugeSeries>(), "UDIncrement", 10, 25,
         Set<TGaugeSeries>([](auto* s, double v) { s->Axis()->SetIncrement(v); }),
         Get<TGaugeSeries>([](auto* s) { return s->Axis()->Increment(); })},
        {"gauge tick length", Make<TGaugeSeries>(), "UpDown3", 7, 12,
         Set<TGaugeSeries>([](auto* s, double v) { s->Axis()->SetTickLength(int(v)); }),
         Get<TGaugeSeries>([](auto* s) { return s->Axis()->TickLength(); })},
        {"gauge minor distance", Make<TGaugeSeries>(), "UpDown2", 3, 9,
         Set<TGaugeSeries>([](auto* s, double v) { s->SetMinorTickDistance(int(v)); }),
         Get<TGaugeSeries>([](auto* s) { return s->MinorTickDistance(); })},
        {"gauge minor count", Make<TGaugeSeries>(), "UpDown1", 2, 6,
         Set<TGaugeSeries>([](auto* s, double v) { s->Axis()->SetMinorTickCount(int(v)); }),
         Get<TGaugeSeries>([](auto* s) { return s->Axis()->MinorTickCount(); })},
        {"gauge minor length", Make<TGaugeSeries>(), "UpDown4", 5, 11,
         Set<TGaugeSeries>([](auto* s, double v) { s->Axis()->SetMinorTickLength(int(v)); }),
         Get<TGaugeSeries>([](auto* s) { return s->Axis()->MinorTickLength(); })},
    };
    return cases;
}

// Each row is checked in both directions: the property set on the series must be shown, and the
// value set on the control must be in the series right after, with no OK or apply in between.
TEST_F(ExtSeriesPagesTest, EveryControlShowsItsPropertyAndWritesItAtOnce) {
    for (const TBinding& c : Bindings()) {
        SCOPED_TRACE(c.Name);
        TChartSeries* series = c.Make(FForm);
        chart->AddSeries(series);
        // The property is set before the page opens, because what is tested is how the page fills
        // itself.
        c.Set(series, c.Shown);
        TCustomForm* page = OpenPage(series);
        ASSERT_NE(page, nullptr);
        TComponent* control = page->FindComponent(c.Control);
        ASSERT_NE(control, nullptr) << c.Control;
        // An up-down holds whole numbers, so the expected position is rounded: 270.4 for the
        // gauge's total angle becomes 270, and -150 for the polar margin stays as it is.
        EXPECT_EQ(ControlValue(control), std::lround(c.Shown));
        // The exact value is compared here, not the rounded one. If filling the up-down ran its
        // write, a difference limit of 12.4 would come back as 12.
        EXPECT_DOUBLE_EQ(c.Get(series), c.Shown) << "showing the page wrote back";
        SetControl(control, c.Typed);
        EXPECT_DOUBLE_EQ(c.Get(series), c.Typed);
        // The page goes before the series it edits, and both go before the next row, so that the
        // rows do not pile up in the panel and on the chart.
        delete page;
        delete series;
    }
}

// A page opened on its own, as a dialog, knows its series only by its Tag.
TEST_F(ExtSeriesPagesTest, APageOpenedAloneEditsItsSeries) {
    for (const TBinding& c : Bindings()) {
        SCOPED_TRACE(c.Name);
        TChartSeries* series = c.Make(FForm);
        chart->AddSeries(series);
        c.Set(series, c.Shown);
        // The scripted dialog is found by the form's name, so a page is created just to read it.
        // It has no owner, and the unique_ptr frees it at the end of the statement.
        const AnsiString name = std::unique_ptr<TCustomForm>(NewFormOfClass(SeriesEditorForm(series), nullptr))->Name();
        ScriptedDialogs dialogs;
        // If the dialog never opened, the checks in the callback would not run and the test would
        // pass in silence; this flag rules that out.
        bool seen = false;
        dialogs.WhileModal(name, [&](TCustomForm* page) {
            seen = true;
            // It is set before the ASSERT below, because a failed ASSERT returns from the callback
            // at once and the dialog must close even then.
            page->SetModalResult(mrOk);  // closes once this returns
            TComponent* control = page->FindComponent(c.Control);
            ASSERT_NE(control, nullptr) << c.Control;
            EXPECT_EQ(ControlValue(control), std::lround(c.Shown));
            SetControl(control, c.Typed);
            EXPECT_DOUBLE_EQ(c.Get(series), c.Typed);
        });
        // The call blocks while the page is modal; the callback above runs during it.
        EditOneSeries(chart, series);
        EXPECT_TRUE(seen);
        delete series;
    }
}

// The visible controls of Parent, at any depth, that stick out of their
// parent's client area.
void CollectCutOff(TWinControl* Parent, std::vector<std::string>& Out) {
    // The walk is recursive, and each control is measured against its direct parent, since Left
    // and Top are relative to that parent.
    for (int i = 0; i < Parent->ControlCount(); ++i) {
        TControl* c = Parent->Controls(i);
        // A hidden control is skipped along with everything inside it: the user does not see it,
        // so its place does not matter.
        if (!c->Visible()) continue;
        // The client size is the limit, without the parent's borders. With a client width of 200,
        // a control at 150 that is 50 wide still fits, and one that is 51 wide is reported.
        if (c->Left() < 0 || c->Top() < 0 || c->Left() + c->Width() > Parent->ClientWidth() ||
            c->Top() + c->Height() > Parent->ClientHeight())
            Out.push_back(c->Name().c_str());
        if (auto* w = dynamic_cast<TWinControl*>(c)) CollectCutOff(w, Out);
    }
}

// Opened alone, a page is a dialog of its own design size: none of its
// fields may lie outside it.
TEST_F(ExtSeriesPagesTest, APageOpenedAloneShowsEveryControlWhole) {
    auto* map = AddSeries<TMapSeries>();
    // The map is given its shapes before its page opens, so that the page is measured with a
    // filled shape list.
    map->FillSampleValues(4);
    for (TChartSeries* s : std::initializer_list<TChartSeries*>{
             AddSeries<TPyramidSeries>(), AddSeries<TFunnelSeries>(), AddSeries<TSmithSeries>(), AddSeries<TDonutSeries>(),
             AddSeries<TVolumePipeSeries>(), AddSeries<TPolarSeries>(), AddSeries<TWindRoseSeries>(),
             AddSeries<TClockSeries>(), AddSeries<TGaugeSeries>(), AddSeries<TBoxSeries>(), map,
             AddSeries<TErrorSeries>(), AddSeries<THighLowSeries>(), AddSeries<TImageBarSeries>(),
             AddSeries<TMyPointSeries>(), AddSeries<TBarJoinSeries>()}) {
        SCOPED_TRACE(s->ClassName().c_str());
        const AnsiString name = std::unique_ptr<TCustomForm>(NewFormOfClass(SeriesEditorForm(s), nullptr))->Name();
        ScriptedDialogs dialogs;
        bool seen = false;
        dialogs.WhileModal(name, [&](TCustomForm* page) {
            seen = true;
            page->SetModalResult(mrOk);
            // The positions are read only after this, so that pending layout work does not distort
            // them.
            Settle();
            std::vector<std::string> cutOff;
            CollectCutOff(page, cutOff);
            // Comparing with an empty list, instead of testing for emptiness, makes a failure
            // print the names of the controls that stick out.
            EXPECT_EQ(cutOff, std::vector<std::string>{});
        });
        EditOneSeries(chart, s);
        EXPECT_TRUE(seen);
    }
}

// There is nothing to compare here: the test passes if each page survives having its boxes and
// up-downs changed while no series is bound to it. A handler that used its series without a check
// would fail here.
TEST_F(ExtSeriesPagesTest, PagesWithoutASeriesWriteNothing) {
    for (const char* name : {"TPyramidSeriesEditor", "TFunnelSeriesEditor", "TSmithSeriesEdit", "TDonutSeriesEditor",
                             "TVolumePipeSeriesEditor", "TPolarSeriesEditor", "TWindRoseEditor", "TClockEditor",
                             "TGaugeSeriesEditor", "TBoxSeriesEditor", "TMapSeriesEditor"}) {
        SCOPED_TRACE(name);
        TClass cls = GetClass(name);
        ASSERT_NE(cls, nullptr);
        std::unique_ptr<TCustomForm> page(NewFormOfClass(cls, nullptr));
        // No element is passed, so the page is embedded but edits nothing.
        AddFormTo(page.get(), panel);
        // Each box is flipped and each up-down is moved by one, so that the value differs from the
        // one shown and the change handlers have a reason to run. An up-down already at its upper
        // limit stays where it is.
        for (int i = 0; i < page->ComponentCount(); ++i)
            if (auto* box = dynamic_cast<TCheckBox*>(page->Components(i))) box->SetChecked(!box->Checked());
            else if (auto* ud = dynamic_cast<TUpDown*>(page->Components(i))) ud->SetPosition(ud->Position() + 1);
    }
}

TEST_F(ExtSeriesPagesTest, EveryPageOpensAndPaintsWithItsSeries) {
    auto* map = AddSeries<TMapSeries>();
    // The map is filled when it is made and, being on the list below, once more with the others.
    map->FillSampleValues(4);
    for (TChartSeries* s : std::initializer_list<TChartSeries*>{
             AddSeries<TPyramidSeries>(), AddSeries<TFunnelSeries>(), AddSeries<TSmithSeries>(), AddSeries<TDonutSeries>(),
             AddSeries<TVolumePipeSeries>(), AddSeries<TRadarSeries>(), AddSeries<TWindRoseSeries>(),
             AddSeries<TClockSeries>(), AddSeries<TGaugeSeries>(), AddSeries<THorizBoxSeries>(), map}) {
        SCOPED_TRACE(s->ClassName().c_str());
        s->FillSampleValues(6);
        // The page is owned by FForm, but deleting a component takes it off its owner's list, so
        // the unique_ptr may free it first. That clears the panel for the next page.
        std::unique_ptr<TCustomForm> page(OpenPage(s));
        ASSERT_NE(page, nullptr);
        // A tab's controls are painted only while the tab is in front, so each sheet is activated
        // in turn and given time to paint.
        for (int i = 0; i < page->ComponentCount(); ++i)  // every tab drawn once
            if (auto* tab = dynamic_cast<TTabSheet*>(page->Components(i))) {
                tab->PageControl()->SetActivePage(tab);
                Settle();
            }
        Settle();
    }
}

// A pointer tab edits an element that is no component: freed with its
// series, it must not be looked at when the tab goes afterwards.
TEST_F(ExtSeriesPagesTest, APageOutlivesThePointerItEdits) {
    auto* polar = AddSeries<TPolarSeries>();
    auto* page = NewForm<TForm>(FForm);
    AddFormTo(page, panel, polar->Pointer());
    EXPECT_EQ(PlotEditedElement(page), polar->Pointer());
    // The order is the point of this test: the series, and its pointer with it, is deleted while
    // the page still refers to that pointer, and the page is deleted afterwards.
    delete polar;
    delete page;
}

TEST_F(ExtSeriesPagesTest, RegisteredNamesAreFoundIgnoringCase) {
    // The name is written in lower case on purpose. The other two checks go through the names the
    // series give, and the horizontal box series must lead to the same page as the upright one.
    EXPECT_EQ(GetClass("tmapserieseditor"), TMapSeriesEditor::StaticClass());
    auto* rose = AddSeries<TWindRoseSeries>();
    EXPECT_EQ(GetClass(rose->GetEditorClass()), TWindRoseEditor::StaticClass());
    auto* box = AddSeries<THorizBoxSeries>();
    EXPECT_EQ(GetClass(box->GetEditorClass()), TBoxSeriesEditor::StaticClass());
}

// The two limits of the gauge are coupled through the up-downs: the minimum's position becomes the
// lower end of the maximum's range, and the maximum's position the upper end of the minimum's. So
// the user cannot make the limits cross.
TEST_F(ExtSeriesPagesTest, GaugeLimitsBoundEachOther) {
    auto* gauge = AddSeries<TGaugeSeries>();
    gauge->SetMaximum(100);
    gauge->SetMinimum(0);
    auto* page = static_cast<TGaugeSeriesEditor*>(OpenPage(gauge));
    EXPECT_EQ(page->PageControl1->ActivePage(), page->TabOptions);
    // The limits are on another tab than the one the page opens on, so that tab is brought forward
    // first.
    ShowTabsOf(page->UDMin);
    page->UDMin->SetPosition(10);
    EXPECT_EQ(gauge->Minimum(), 10);
    EXPECT_EQ(page->UDMax->Min(), 10);
    page->UDMax->SetPosition(5);  // the up-down stops at the minimum
    // The request for 5 is cut to 10, the up-down's lower end by now, and 10 is what reaches the
    // gauge.
    EXPECT_EQ(gauge->Maximum(), 10);
    page->UDMax->SetPosition(60);
    EXPECT_EQ(page->UDMin->Max(), 60);
    page->UDMin->SetPosition(90);
    // The same in the other direction: 90 is cut to 60, the maximum set just before.
    EXPECT_EQ(gauge->Minimum(), 60);
    // The outer ends are not coupled: the maximum may still rise to 32767 and the minimum fall to
    // -32767.
    EXPECT_EQ(page->UDMax->Max(), 32767);
    EXPECT_EQ(page->UDMin->Min(), -32767);
}

TEST_F(ExtSeriesPagesTest, GaugeShowsItsHandStyleAndLimits) {
    auto* gauge = AddSeries<TGaugeSeries>();
    gauge->SetHandStyle(hsTriangle);
    // The limits are set before the page opens, so this covers the filling of the page, where the
    // range of each up-down must be right as well as its position. A range set wrongly would cut
    // -20 or 250.
    gauge->SetMaximum(250);
    gauge->SetMinimum(-20);
    auto* page = static_cast<TGaugeSeriesEditor*>(OpenPage(gauge));
    EXPECT_EQ(page->ComboBox1->Text(), "Triangle");
    EXPECT_EQ(page->UDMin->Position(), -20);
    EXPECT_EQ(page->UDMax->Position(), 250);
    EXPECT_EQ(page->UDMax->Min(), -20);
    EXPECT_EQ(page->UDMin->Max(), 250);
    ShowTabsOf(page->Edit1);
    // The value format is plain text and is written while it is typed; no leaving of the field is
    // needed.
    page->Edit1->SetText("0.00");
    EXPECT_EQ(gauge->ValueFormat(), "0.00");
}

// The five series share the polar page or a page derived from it, and the page decides by series
// which controls to show. The edit, its up-down and its label must go together, so that none is
// left standing alone.
TEST_F(ExtSeriesPagesTest, AngleIncrementShowsOnlyForSeriesThatUseIt) {
    // Adding the series is part of building the array, so the five are on the chart before the
    // first page opens.
    struct TCase {
        TChartSeries* Series;
        bool Visible;
    } cases[] = {{AddSeries<TPolarSeries>(), true},
                 {AddSeries<TPolarBarSeries>(), true},
                 {AddSeries<TRadarSeries>(), false},
                 {AddSeries<TClockSeries>(), false},
                 {AddSeries<TWindRoseSeries>(), true}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Series->ClassName().c_str());
        auto* page = static_cast<TPolarSeriesEditor*>(OpenPage(c.Series));
        EXPECT_EQ(page->SEAngleInc->Visible(), c.Visible);
        EXPECT_EQ(page->UDAngleInc->Visible(), c.Visible);
        EXPECT_EQ(page->LAngleInc->Visible(), c.Visible);
    }
}

// The wind rose and clock pages build on the polar page, so they inherit controls that mean
// nothing for their series. These must be hidden, while the controls of their own must be in place
// and linked to the right pens.
TEST_F(ExtSeriesPagesTest, PolarFamilyMembersHideWhatTheyDoNotHave) {
    auto* rose = static_cast<TWindRoseEditor*>(OpenPage(AddSeries<TWindRoseSeries>()));
    EXPECT_FALSE(rose->CBClockWise->Visible());
    EXPECT_EQ(rose->CBMirror->Parent(), rose->TabSheet2);
    // The ampersand marks the access key, here the letter o.
    EXPECT_EQ(rose->CBMirror->Caption(), "Mirr&ored");

    auto* clock = AddSeries<TClockSeries>();
    auto* page = static_cast<TClockEditor*>(OpenPage(clock));
    for (TControl* c : std::initializer_list<TControl*>{page->CBColorEach, page->CBClose, page->BPen, page->CBClockWise,
                                                        page->SERadiusInc, page->UDRadiusInc})
        EXPECT_FALSE(c->Visible()) << c->Name().c_str();
    // The hour and second buttons lead to the clock's own pens, but the radius button leads to the
    // grid pen of the horizontal axis, so an edit there changes the axis as well.
    EXPECT_EQ(page->BHour->GetPen(), clock->PenHours());
    EXPECT_EQ(page->BSecond->GetPen(), clock->PenSeconds());
    EXPECT_EQ(page->BRadius->GetPen(), clock->GetHorizAxis()->Grid());

    // "Visible" enables the label options that need visible labels.
    auto* polar = static_cast<TPolarSeriesEditor*>(OpenPage(AddSeries<TPolarSeries>()));
    // Switching the labels off must disable the options that depend on them, and switching them on
    // again must bring the options back.
    polar->CBAngleLabels->SetChecked(false);
    EXPECT_FALSE(polar->CBLabelsRot->Enabled());
    EXPECT_FALSE(polar->BFont->Enabled());
    polar->CBAngleLabels->SetChecked(true);
    EXPECT_TRUE(polar->CBClockWise->Enabled());
}

TEST_F(ExtSeriesPagesTest, VolumePipeDirectionIsStoredRightToLeft) {
    auto* pipe = AddSeries<TVolumePipeSeries>();
    pipe->Gradient()->SetDirection(gdLeftRight);
    auto* page = static_cast<TVolumePipeSeriesEditor*>(OpenPage(pipe));
    EXPECT_EQ(page->CBDirection->Text(), "Left Right");
    // SetControl calls OnChange as a user's choice would. Item 0 must write gdTopBottom and item 1
    // gdRightLeft; the text shown for gdLeftRight was checked above.
    SetControl(page->CBDirection, 0);
    EXPECT_EQ(pipe->Gradient()->Direction(), gdTopBottom);
    SetControl(page->CBDirection, 1);
    EXPECT_EQ(pipe->Gradient()->Direction(), gdRightLeft);

    // The brush is set to red first, so that clNone can come only from the check box. It is set to
    // red again before unchecking, which must leave it alone.
    pipe->Brush()->SetColor(clRed);
    page->CheckBox1->SetChecked(true);
    EXPECT_EQ(pipe->Brush()->Color(), clNone);
    pipe->Brush()->SetColor(clRed);
    page->CheckBox1->SetChecked(false);  // unchecking changes nothing
    EXPECT_EQ(pipe->Brush()->Color(), clRed);
}

// Half-typed numbers are never written; a field left holding no number
// says so and shows the stored value again.
TEST_F(ExtSeriesPagesTest, NumberFieldsAcceptTypingAndCheckWhenLeft) {
    // The fields are typed into through SetText, which stands for each keystroke, and then left
    // through their Exit handlers. Typing writes when the whole text is a number and otherwise
    // keeps the last good value.
    auto* pipe = AddSeries<TVolumePipeSeries>();
    pipe->SetConePercent(40);
    auto* pipePage = static_cast<TVolumePipeSeriesEditor*>(OpenPage(pipe));
    auto* box = AddSeries<TBoxSeries>();
    box->SetPosition(2.5);
    box->SetWhiskerLength(1.5);
    auto* boxPage = static_cast<TBoxSeriesEditor*>(OpenPage(box));

    // A lone minus sign is the start of a negative number, so it must be neither written nor
    // reported while typing goes on.
    pipePage->Edit2->SetText("-");
    EXPECT_EQ(pipe->ConePercent(), 40);
    pipePage->Edit2->SetText("-5");
    EXPECT_EQ(pipe->ConePercent(), -5);
    // The text is not read as far as it goes: "6x" does not become 6, and the -5 written before it
    // stays.
    pipePage->Edit2->SetText("6x");
    EXPECT_EQ(pipe->ConePercent(), -5);
    boxPage->EPos->SetText("1e");
    EXPECT_EQ(box->Position(), 2.5);
    // An exponent is accepted: "1e" is unfinished and leaves 2.5 in place, "1e1" is complete and
    // gives 10.
    boxPage->EPos->SetText("1e1");
    EXPECT_EQ(box->Position(), 10);
    boxPage->ELength->SetText("-");
    EXPECT_EQ(box->WhiskerLength(), 1.5);
    boxPage->ELength->SetText("");
    EXPECT_EQ(box->WhiskerLength(), 1.5);

    // Recording starts only here, so it collects what the Exit handlers report. The cone field
    // still holds "6x" at this point, the position field "1e1" and the whisker field nothing.
    RecordedBoxes boxes;
    // Leaving the field reports "6x" and puts back -5, the last value that was written, not the 40
    // the page opened with.
    pipePage->Edit2Exit(pipePage->Edit2);
    EXPECT_EQ(pipePage->Edit2->Text(), "-5");
    boxPage->EPosExit(boxPage->EPos);         // "1e1" is a number: nothing to say
    boxPage->ELengthExit(boxPage->ELength);   // empty: put back silently
    EXPECT_EQ(boxPage->ELength->Text(), "1.5");
    boxPage->EPos->SetText("-");
    boxPage->EPosExit(boxPage->EPos);
    EXPECT_EQ(boxPage->EPos->Text(), "10");
    // Four fields were left but two messages are expected: one for "6x" and one for "-". The valid
    // "1e1" and the empty field must not produce any.
    ASSERT_EQ(boxes.Boxes.size(), 2u);
    EXPECT_NE(boxes.Boxes[0].find("'6x' is not a valid integer value"), std::string::npos) << boxes.Boxes[0];
    EXPECT_NE(boxes.Boxes[1].find("'-' is not a valid floating point value"), std::string::npos) << boxes.Boxes[1];
    EXPECT_EQ(pipe->ConePercent(), -5);
    EXPECT_EQ(box->Position(), 10);
}

// --- the map page

class MapPageTest : public ExtSeriesPagesTest {
protected:
    // The map starts without shapes. Each test adds its own before or after Open(), since some of
    // them need a page that was filled earlier.
    void SetUp() override {
        ExtSeriesPagesTest::SetUp();
        map = AddSeries<TMapSeries>();
    }
    // The shape is a small triangle with corners (0,0), (1,0) and (1,1). An empty text makes a
    // shape without a label, and z serves the tests to recognise a shape.
    TPlotPolygon* AddShape(const char* text, double z) {
        TPlotPolygon* p = map->Shapes()->Add();
        p->SetText(text);
        p->SetZ(z);
        p->AddXY(0, 0);
        p->AddXY(1, 0);
        p->AddXY(1, 1);
        return p;
    }
    // The page is kept in the fixture as well as returned, because Entries() reads the list
    // through it. Entries() must not be called before Open().
    TMapSeriesEditor* Open() { return page = static_cast<TMapSeriesEditor*>(OpenPage(map)); }
    TStrings* Entries() const { return page->ChartListBox1->Items(); }

    TMapSeries* map = nullptr;
    TMapSeriesEditor* page = nullptr;
};

TEST_F(MapPageTest, AddingToAnEmptyMapNamesSelectsAndEnables) {
    Open();
    // With no shape there is nothing to edit or delete, so these controls start disabled.
    EXPECT_FALSE(page->EText->Enabled());
    EXPECT_FALSE(page->SBDelete->Enabled());
    page->SBAddClick(page->SBAdd);
    ASSERT_EQ(map->PolygonCount(), 1);
    // The name and the index differ by one: the first shape is named "1", while its index, shown
    // in ShapeIndex, is 0.
    EXPECT_EQ(map->GetPolygon(0)->Text(), "1");
    ASSERT_EQ(Entries()->Count(), 1);
    EXPECT_EQ(Entries()->Strings(0), "1");
    EXPECT_EQ(page->ChartListBox1->ItemIndex(), 0);
    EXPECT_EQ(page->ShapeIndex->Caption(), "0");
    for (TControl* c : std::initializer_list<TControl*>{page->EText, page->EditZ, page->CBClosed, page->ChartGrid1})
        EXPECT_TRUE(c->Enabled()) << c->Name().c_str();
    EXPECT_TRUE(page->SBDelete->Enabled());
    // The grid edits the points of the selected shape, so it must be linked to the new shape's own
    // point series.
    EXPECT_EQ(page->ChartGrid1->Series(), map->GetPolygon(0)->Points());
}

// "-" deletes the selected shape at once, as the user clicks it, and the
// selection moves to the same position, or to the new last entry.
TEST_F(MapPageTest, MinusDeletesTheSelectedShapeAndKeepsASensibleSelection) {
    // Three shapes with Z values 1, 2 and 3; the middle one has no label. The last, the first and
    // then the only one left are deleted in turn, which covers the three ways the selection can
    // move.
    AddShape("North", 1);
    AddShape("", 2);
    AddShape("South", 3);
    Open();
    EXPECT_EQ(page->ChartListBox1->ItemIndex(), 0);
    ASSERT_EQ(Entries()->Count(), 3);
    EXPECT_EQ(Entries()->Strings(1), "1");  // no label: its index

    // The clicks go through the mouse, at a point in the control, so that they meet what the user
    // meets. Moving the clock on by 2000 after each keeps two clicks on the same button from being
    // joined.
    auto click = [this](TControl* c, TPoint at) {
        ClickAt(c, at);
        FNow += 2000;   // never a double click
    };
    click(page->PageControl2, TabMiddle(page->TabShapes));
    ASSERT_EQ(page->PageControl2->ActivePage(), page->TabShapes);
    const int row = page->ChartListBox1->ItemHeight();
    // The point is the middle of the row: row 2 with an item height of h is clicked at 2 * h + h /
    // 2.
    auto chooseRow = [&](int index) { click(page->ChartListBox1, TPoint(100, index * row + row / 2)); };
    auto minus = [&] { click(page->SBDelete, MiddleOf(page->SBDelete)); };

    ScriptedDialogs dialogs;   // no question is asked
    chooseRow(2);
    ASSERT_EQ(page->ChartListBox1->ItemIndex(), 2);
    // With three entries, deleting index 2 leaves indexes 0 and 1, so the selection must step back
    // to 1.
    minus();  // the last one: the new last is selected
    ASSERT_EQ(map->PolygonCount(), 2);
    EXPECT_EQ(page->ChartListBox1->ItemIndex(), 1);
    EXPECT_EQ(page->ShapeIndex->Caption(), "1");

    chooseRow(0);
    // Deleting index 0 moves the unlabelled shape up into its place. Its Z of 2 proves that the
    // right shape is left, and the selection stays at 0.
    minus();  // the first: the same position
    ASSERT_EQ(map->PolygonCount(), 1);
    EXPECT_EQ(map->GetPolygon(0)->Z(), 2);
    EXPECT_EQ(page->ChartListBox1->ItemIndex(), 0);

    // With no entry left the selection is -1, and the page must go back to the state of an empty
    // map, with Z shown as 0 and the fields disabled.
    minus();  // the only one
    EXPECT_EQ(map->PolygonCount(), 0);
    EXPECT_EQ(Entries()->Count(), 0);
    EXPECT_EQ(page->ChartListBox1->ItemIndex(), -1);
    EXPECT_FALSE(page->SBDelete->Enabled());
    EXPECT_EQ(page->EditZ->Text(), "0");
    EXPECT_FALSE(page->EText->Enabled());
}

TEST_F(MapPageTest, ShapeControlsEditTheSelectedShape) {
    AddShape("A", 1);
    TPlotPolygon* b = AddShape("B", 2);
    Open();
    page->ChartListBox1->SetItemIndex(1);
    // Setting the index from code raises no click, so the handler that loads the selected shape
    // into the controls is called by hand.
    page->ChartListBox1Click(nullptr);
    EXPECT_EQ(page->EText->Text(), "B");
    EXPECT_EQ(page->EditZ->Text(), "2");

    // Renaming rewrites the entry in the list while the shape is selected; the selection must
    // survive that, or the next edit would go astray.
    page->EText->SetText("Bravo");
    EXPECT_EQ(b->Text(), "Bravo");
    EXPECT_EQ(Entries()->Strings(1), "Bravo");
    EXPECT_EQ(page->ChartListBox1->ItemIndex(), 1);

    page->EditZ->SetText("-");  // typing on: nothing written yet
    EXPECT_EQ(b->Z(), 2);
    page->EditZ->SetText("-7.5");
    EXPECT_EQ(b->Z(), -7.5);
    page->EditZ->SetText("-7.5e");
    EXPECT_EQ(b->Z(), -7.5);
    {
        RecordedBoxes boxes;
        // The last good value, -7.5, is put back, although the page opened with 2.
        page->EditZExit(page->EditZ);
        ASSERT_EQ(boxes.Boxes.size(), 1u);
        EXPECT_NE(boxes.Boxes[0].find("'-7.5e' is not a valid floating point value"), std::string::npos);
        EXPECT_EQ(page->EditZ->Text(), "-7.5");
    }

    page->CBClosed->SetChecked(false);
    EXPECT_FALSE(b->Closed());
    // Visibility is stored in the shape's point series as Active, not in the shape itself.
    page->CBVisible->SetChecked(false);
    EXPECT_FALSE(b->Points()->Active());
    // Unchecking makes the shape use its own pen instead of the map's; the brush box below does
    // the same for the brush.
    page->CBGlobalPen->SetChecked(false);
    EXPECT_FALSE(b->ParentPen());
    page->CBGlobalBrush->SetChecked(false);
    EXPECT_FALSE(b->ParentBrush());
    ShowTabsOf(page->UDTransp);
    page->UDTransp->SetPosition(35);
    EXPECT_EQ(b->Transparency(), 35);
    EXPECT_EQ(page->ButtonPen2->GetPen(), b->Pen());
    // Shape A must be as it was: the edits above belong to the selected shape B alone.
    EXPECT_EQ(map->GetPolygon(0)->Text(), "A");
    EXPECT_TRUE(map->GetPolygon(0)->Closed());
}

// The "Default" box can be switched on but not off by hand. While the colour is automatic it is
// checked and disabled; choosing a colour unchecks and enables it, and checking it restores
// clPlotAuto.
TEST_F(MapPageTest, AutomaticColourShowsDefaultUntilAColourIsChosen) {
    TPlotPolygon* shape = AddShape("A", 1);
    shape->SetColor(clPlotAuto);
    Open();
    EXPECT_TRUE(page->CBDefaultColor->Checked());
    EXPECT_FALSE(page->CBDefaultColor->Enabled());
    ScriptedDialogs dialogs;
    dialogs.AnswerColor(true, clLime);
    page->ButtonColor1->Click();
    EXPECT_EQ(map->InternalColor(0), clLime);
    EXPECT_FALSE(page->CBDefaultColor->Checked());
    EXPECT_TRUE(page->CBDefaultColor->Enabled());
    page->CBDefaultColor->SetChecked(true);
    EXPECT_EQ(map->InternalColor(0), clPlotAuto);
    EXPECT_FALSE(page->CBDefaultColor->Enabled());
}

TEST_F(MapPageTest, LookingAtAShapeGivesItNoGradient) {
    TPlotPolygon* shape = AddShape("A", 1);
    Open();
    // HasGradient() is asked instead of the gradient itself. The shape must have none after the
    // page was opened, nor after the gradient dialog was opened and cancelled.
    EXPECT_FALSE(shape->HasGradient());
    ScriptedDialogs dialogs;
    dialogs.WhileModal("PlotGradientEditor", [](TCustomForm* f) { f->SetModalResult(mrCancel); });
    page->BGradient->Click();
    EXPECT_FALSE(shape->HasGradient());
}

TEST_F(MapPageTest, ChangingTheOuterTabRefillsAStaleList) {
    AddShape("A", 1);
    Open();
    ASSERT_EQ(Entries()->Count(), 1);
    // The second shape is added directly to the map, so the open page is not told and its list is
    // out of date until the tab changes.
    AddShape("B", 2);
    page->PageControl2->SetActivePage(page->TabShapes);
    // Activating a page from code does not raise the change event, so the handler is called by
    // hand. It has to refill the list and leave the inner page control on its values tab.
    page->PageControl2Change(page->PageControl2);
    ASSERT_EQ(Entries()->Count(), 2);
    EXPECT_EQ(Entries()->Strings(1), "B");
    EXPECT_EQ(page->PageControl1->ActivePage(), page->TabValues);
}

// --- the tabs the pages add to the series editor that hosts them

class ExtSeriesEditorTabsTest : public ExtSeriesPagesTest {
protected:
    // The series editor is made as a child of the test form and stays hidden until Edit() has
    // given it a series.
    void SetUp() override {
        ExtSeriesPagesTest::SetUp();
        host = NewForm<TFormPlotSeries>(FForm);
        host->SetParent(FForm);
        host->SetBounds(0, 0, 460, 360);
    }
    // Opens the series editor on Series as the chart editor does; its page
    // is the first embedded form.
    TCustomForm* Edit(TChartSeries* Series) {
        // The series is set before the editor shows, and SetCBSeries() comes last. If no page is
        // embedded the list is empty and null is returned.
        host->TheSeries = Series;
        host->Show();
        host->SetCBSeries();
        return host->SeriesForms.empty() ? nullptr : host->SeriesForms.front();
    }
    std::vector<std::string> AddedTabs() const { return SeriesEditorAddedTabs(host); }
    // Shows the page again, as when the user comes back to it.
    static void ShowAgain(TCustomForm* Page) {
        Page->Hide();
        Page->Show();
    }
    TFormPlotSeries* host = nullptr;
};

// The macro expands to a declaration and an if, so it must stand in a block of its own scope and
// not as the body of an unbraced if. GTEST_SKIP returns from the function, which also ends the
// remaining cases of a loop that uses it.
#define EDIT_OR_SKIP(page, series)                                                        \
    TCustomForm* page = Edit(series);                                                     \
    if (!page) GTEST_SKIP() << "the series editor embeds no per-type page in this build"

using Captions = std::vector<std::string>;

TEST_F(ExtSeriesEditorTabsTest, PolarAddsPointBeforeCircledOnce) {
    auto* polar = AddSeries<TPolarSeries>();
    EDIT_OR_SKIP(page, polar);
    ASSERT_EQ(page->ClassType(), TPolarSeriesEditor::StaticClass());
    // The order counts here: the list is compared unsorted, so "Point" must stand before
    // "Circled", and showing the page again must neither repeat nor move them.
    EXPECT_EQ(AddedTabs(), (Captions{"Point", "Circled"}));
    ShowAgain(page);
    EXPECT_EQ(AddedTabs(), (Captions{"Point", "Circled"}));
    auto* polarPage = static_cast<TPolarSeriesEditor*>(page);
    ASSERT_NE(polarPage->PointerForm, nullptr);
    // The two tabs edit different things: the pointer tab is bound to the pointer inside the
    // series, the circled tab to the series itself.
    EXPECT_EQ(PlotEditedElement(polarPage->PointerForm), polar->Pointer());
    EXPECT_EQ(PlotEditedElement(polarPage->CircledForm), polar);
}

TEST_F(ExtSeriesEditorTabsTest, BoxPlotPointerTabsStandMildExtremeBox) {
    auto* box = AddSeries<TBoxSeries>();
    EDIT_OR_SKIP(page, box);
    EXPECT_EQ(AddedTabs(), (Captions{"MildOut", "ExtrOut", "Box"}));
    ShowAgain(page);
    EXPECT_EQ(AddedTabs(), (Captions{"MildOut", "ExtrOut", "Box"}));
    auto* boxPage = static_cast<TBoxSeriesEditor*>(page);
    // Three tabs hold the same kind of editor, so the captions alone do not prove much; each form
    // must be bound to the pointer its caption names. The "Box" tab edits the series' own pointer.
    EXPECT_EQ(PlotEditedElement(boxPage->MildOutForm), box->MildOut());
    EXPECT_EQ(PlotEditedElement(boxPage->ExtrOutForm), box->ExtrOut());
    EXPECT_EQ(PlotEditedElement(boxPage->BoxForm), box->Pointer());
}

TEST_F(ExtSeriesEditorTabsTest, GaugeCircledTabKeepsOnlyItsGradient) {
    auto* gauge = AddSeries<TGaugeSeries>();
    EDIT_OR_SKIP(page, gauge);
    EXPECT_EQ(AddedTabs(), (Captions{"Circled"}));
    TCustomForm* circled = static_cast<TGaugeSeriesEditor*>(page)->CircledForm;
    ASSERT_NE(circled, nullptr);
    // The controls are found by name because the circled form is held as a plain form. A name that
    // is not found fails first, so a renamed control cannot pass as hidden.
    for (const char* hidden : {"BBack", "CBTransp"}) {
        auto* c = dynamic_cast<TControl*>(circled->FindComponent(hidden));
        ASSERT_NE(c, nullptr) << hidden;
        EXPECT_FALSE(c->Visible()) << hidden;
    }
    auto* gradient = dynamic_cast<TControl*>(circled->FindComponent("BGradient"));
    ASSERT_NE(gradient, nullptr);
    EXPECT_TRUE(gradient->Visible());
    ShowAgain(page);
    EXPECT_EQ(AddedTabs(), (Captions{"Circled"}));
}

// Every pen, brush, colour and font button of these pages, clicked in the
// series editor and answered with OK, edits its own element: the stored text
// gains exactly the property the button stands for (a button linked to the
// wrong pen, or to none, leaves it unchanged).
TEST_F(ExtSeriesEditorTabsTest, EveryDialogButtonEditsItsOwnElement) {
    struct TCase {
        std::function<TChartSeries*()> Make;
        const char* Button;
        const char* Stored;  // the property whose stored line the click adds
        bool Colour;         // with the colour chosen; else with any value
    };
    auto make = [this](auto* series) {
        // The series is created when the table is built, but it joins the chart and gets its
        // sample values only when its case runs. Until then FForm merely owns it.
        return [this, series]() -> TChartSeries* {
            chart->AddSeries(series);
            series->FillSampleValues(6);
            return series;
        };
    };
    auto polar = [&] {
        auto* s = new TPolarSeries(FForm);
        s->SetCircleLabels(true);  // "Font..." is enabled with the labels
        return make(s);
    };
    auto pyramid = [&] {
        auto* s = new TPyramidSeries(FForm);
        s->SetColorEachPoint(false);  // "Color..." is enabled without colour-each
        return make(s);
    };
    // Each row needs a series of its own, because a case adds its series to the chart and then
    // changes it.
    const TCase cases[] = {
        {polar(), "BPen", "Pen.Color", true},
        {polar(), "BPiePen", "CirclePen.Color", true},
        {polar(), "BBrush", "Brush.Style", false},
        {polar(), "BColor", "SeriesColor", true},
        {polar(), "BFont", "CircleLabelsFont.Height", false},
        {make(new TSmithSeries(FForm)), "BCPen", "CCirclePen.Color", true},
        {make(new TSmithSeries(FForm)), "BRPen", "RCirclePen.Color", true},
        {make(new TSmithSeries(FForm)), "BCircle", "CirclePen.Color", true},
        {make(new TSmithSeries(FForm)), "BBorder", "Pen.Color", true},
        {make(new TSmithSeries(FForm)), "BCFont", "CLabelsFont.Height", false},
        {make(new TSmithSeries(FForm)), "BRFont", "RLabelsFont.Height", false},
        {make(new TClockSeries(FForm)), "BHour", "PenHours.Color", true},
        {make(new TClockSeries(FForm)), "BMinute", "PenMinutes.Color", true},
        {make(new TClockSeries(FForm)), "BSecond", "PenSeconds.Color", true},
        {make(new TClockSeries(FForm)), "BRadius", "BottomAxis.Grid.Color", true},
        {make(new TMapSeries(FForm)), "BMapBrush", "Brush.Style", false},
        {make(new TMapSeries(FForm)), "ButtonPen1", "Pen.Color", true},
        {make(new TGaugeSeries(FForm)), "BLine", "Pen.Color", true},
        {make(new TGaugeSeries(FForm)), "BAxis", "LeftAxis.Axis.Color", true},
        {make(new TGaugeSeries(FForm)), "BTicks", "LeftAxis.Ticks.Color", true},
        {make(new TGaugeSeries(FForm)), "BMinor", "LeftAxis.MinorTicks.Color", true},
        {make(new TErrorBarSeries(FForm)), "BPen", "ErrorPen.Color", true},
        {make(new THighLowSeries(FForm)), "BPen", "Pen.Color", true},
        {make(new THighLowSeries(FForm)), "BHighPen", "HighPen.Color", true},
        {make(new THighLowSeries(FForm)), "BLowPen", "LowPen.Color", true},
        {make(new THighLowSeries(FForm)), "BBrush", "HighBrush.Style", false},
        {make(new THighLowSeries(FForm)), "BLowBrush", "LowBrush.Style", false},
        {make(new THighLowSeries(FForm)), "BColor", "SeriesColor", true},
        {make(new TBoxSeries(FForm)), "BMedian", "MedianPen.Color", true},
        {make(new TBoxSeries(FForm)), "BWhisker", "WhiskerPen.Color", true},
        {make(new TFunnelSeries(FForm)), "ButtonPen1", "LinesPen.Color", true},
        {make(new TFunnelSeries(FForm)), "ButtonPen2", "Pen.Color", true},
        {make(new TFunnelSeries(FForm)), "Button1", "Brush.Style", false},
        {make(new TFunnelSeries(FForm)), "AboveColor", "AboveColor", true},
        {make(new TFunnelSeries(FForm)), "WithinColor", "WithinColor", true},
        {make(new TFunnelSeries(FForm)), "BelowColor", "BelowColor", true},
        {pyramid(), "BPen", "Pen.Color", true},
        {pyramid(), "BColor", "SeriesColor", true},
        {pyramid(), "Button1", "Brush.Style", false},
        {make(new TVolumePipeSeries(FForm)), "ButtonPen1", "Pen.Color", true},
        {make(new TVolumePipeSeries(FForm)), "ButtonPen2", "LinesPen.Color", true},
        {make(new TVolumePipeSeries(FForm)), "Button1", "Brush.Style", false},
        {make(new TMyPointSeries(FForm)), "BLines", "LinesPen.Color", true},
        {make(new TBarJoinSeries(FForm)), "BJoin", "JoinPen.Color", true},
    };
    // The stored lines After holds more often than Before (another series
    // may store the same line), without indentation.
    auto added = [](const std::string& Before, const std::string& After) {
        // The lines are counted, not just looked up, because two series may store the same text.
        // If a line stood twice before and stands three times after, the count goes 1, 0, -1 and
        // the line is reported once.
        std::map<std::string, int> count;
        std::istringstream a(Before), b(After);
        for (std::string line; std::getline(a, line);) ++count[line];
        std::vector<std::string> lines;
        for (std::string line; std::getline(b, line);)
            if (--count[line] < 0) lines.push_back(line.substr(line.find_first_not_of(' ')));
        return lines;
    };
    // A colour of its own for each case: some pens are shared (the Smith
    // series' R pen and the clock's radius pen are the bottom axis' grid).
    int chosen = 0x123400;
    for (const TCase& c : cases) {
        const TColor picked = static_cast<TColor>(++chosen);
        // For a colour the full line is expected: the first case picks 0x123401 and so looks for
        // "Pen.Color = 1192961". For a font or brush only the beginning, such as "Brush.Style = ",
        // is fixed and any value will do.
        const std::string stored = std::string(c.Stored) + " = " + (c.Colour ? std::to_string(picked) : "");
        TChartSeries* series = c.Make();
        SCOPED_TRACE(std::string(series->ClassName().c_str()) + "." + c.Button);
        EDIT_OR_SKIP(page, series);
        auto* button = dynamic_cast<TButton*>(page->FindComponent(c.Button));
        ASSERT_NE(button, nullptr);
        // The tabs that hold the button, clicked as the user reaches it.
        std::vector<TTabSheet*> sheets;
        // Each sheet is put in front of those found before it, so the list runs from the outermost
        // tab to the innermost.
        for (TWinControl* p = button->Parent(); p; p = p->Parent())
            if (auto* sheet = dynamic_cast<TTabSheet*>(p)) sheets.insert(sheets.begin(), sheet);
        // Outer tabs must come first, since an inner tab cannot be clicked until the sheet that
        // holds it is showing. A tab already in front is left alone.
        for (TTabSheet* sheet : sheets)
            if (sheet->PageControl()->ActivePage() != sheet) ClickTab(sheet);
        ASSERT_TRUE(button->Showing() && button->Enabled());
        // The text is taken after the page is open and its tabs are in front, so that whatever
        // those steps change is not counted as the button's work.
        const std::string before = ComponentToText(FForm);
        {
            // The block limits the scripted answers to this one click; they are gone before the
            // form is stored again and before the next case.
            ScriptedDialogs dialogs;
            // Colour and pen buttons are known by their class. Font and brush buttons are told
            // apart by caption: "Font" or "Fo&nt" means the font dialog, and any other button is
            // expected to open the brush dialog.
            if (dynamic_cast<TButtonColor*>(button)) {
                dialogs.AnswerColor(true, picked);
            } else if (dynamic_cast<TButtonPen*>(button)) {
                dialogs.WhileModal("PenDialog", [picked](TCustomForm* f) {
                    auto* d = static_cast<TPenDialog*>(f);
                    // The pen dialog opens a colour dialog of its own, so a second script is set
                    // up while the first dialog is still modal.
                    ScriptedDialogs colourDialog;
                    colourDialog.AnswerColor(true, picked);
                    ClickMiddle(d->BColor);
                    ClickMiddle(d->BOK);
                });
            } else if (std::string(button->Caption().c_str()).find("Font") != std::string::npos ||
                       std::string(button->Caption().c_str()).find("Fo&nt") != std::string::npos) {
                dialogs.AnswerFont([](TFontRequest& r) {
                    // The size is raised rather than set, so the font differs from the old one
                    // whatever its size was, and a new Height line appears.
                    r.Size += 3;
                    return true;
                });
            } else {
                dialogs.WhileModal("BrushDialog", [](TCustomForm* f) {
                    auto* d = static_cast<TBrushDialog*>(f);
                    // Picking an item in the style list changes the stored brush style, which is
                    // what the row looks for; the colour is left alone.
                    ClickAt(d->LStyle, MiddleOf(d->LStyle->ItemRect(4)));
                    ClickMiddle(d->Button2);
                });
            }
            ClickMiddle(button);
        }
        const std::vector<std::string> lines = added(before, ComponentToText(FForm));
        // rfind from position 0 tests whether the line begins with the text. A "HighPen.Color"
        // line therefore does not count for a button that should have changed "Pen.Color".
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                [&](const std::string& l) { return l.rfind(stored, 0) == 0; }))
            << "no stored line " << stored;
    }
}

TEST_F(ExtSeriesEditorTabsTest, OtherPagesAddTheirOwnTabs) {
    struct TCase {
        TChartSeries* Series;
        Captions Added;
    } cases[] = {
        {AddSeries<TSmithSeries>(), {"Circled"}},
        {AddSeries<TWindRoseSeries>(), {"Point", "Circled"}},
        {AddSeries<TDonutSeries>(), {"Donut", "Circled"}},  // the pie page adds its own "Circled"
        {AddSeries<TMapSeries>(), {"Grid 3D"}},
        {AddSeries<TPyramidSeries>(), {}},
        {AddSeries<TVolumePipeSeries>(), {}},
    };
    // One host edits the series one after another, so a tab left behind by the previous series
    // would show up as an extra caption here.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Series->ClassName().c_str());
        EDIT_OR_SKIP(page, c.Series);
        EXPECT_EQ(page->ClassType(), GetClass(c.Series->GetEditorClass()));
        Captions added = AddedTabs();
        // Both lists are sorted because this test is about which tabs are added, not their order;
        // the polar and box plot tests check the order.
        std::sort(added.begin(), added.end());
        Captions expected = c.Added;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(added, expected);
    }
}

// --- the map page as the user meets it: hosted in the series editor

class MapPageInEditorTest : public ExtSeriesEditorTabsTest {
protected:
    void SetUp() override {
        ExtSeriesEditorTabsTest::SetUp();
        map = AddSeries<TMapSeries>();
        // Both shapes have the same three corners; the tests tell them apart by index, label and
        // colour.
        for (const char* text : {"A", "B"}) {
            TPlotPolygon* p = map->Shapes()->Add();
            p->SetText(text);
            p->AddXY(0, 0);
            p->AddXY(1, 0);
            p->AddXY(1, 1);
        }
        // Shape A always starts lime. The colour of B is set by each test before the page opens.
        map->GetPolygon(0)->SetColor(clLime);
    }
    // The page on its "Shapes" tab, shape B selected.
    bool OpenOnB() {
        // The cast gives null for a missing page as well as for one of another class, and both end
        // in false.
        page = dynamic_cast<TMapSeriesEditor*>(Edit(map));
        if (!page) return false;
        ClickTab(page->TabShapes);
        ClickAt(page->ChartListBox1, 60, RowMiddle(1));
        return page->ChartListBox1->ItemIndex() == 1;
    }
    void ClickTab(TTabSheet* Sheet) {
        // The qualified name is needed: this method hides the helper of the same name, and a plain
        // call would call itself without end.
        userinput::ClickTab(Sheet);
        FNow += 2000;  // never a double click
    }
    // The y coordinate halfway down a row, counted from 0: with an item height of 20, row 1 gives
    // 30.
    int RowMiddle(int Row) const { return Row * page->ChartListBox1->ItemHeight() + page->ChartListBox1->ItemHeight() / 2; }
    // The middle of a row's colour box, as the list window shows it.
    TColor ListColour(int Row) {
        // Pending painting is finished first, otherwise the pixel could still show the old colour.
        Settle();
        TChartListBox* list = page->ChartListBox1;
        HDC dc = GetDC(list->Handle());
        // The pixel is read from the list's own window, in the middle of the colour section and 2
        // to the left, so the test sees what was painted and not what the shape stores.
        const TColor seen = static_cast<TColor>(
            GetPixel(dc, list->SectionLeft(clsColor) + list->SectionWidth(clsColor) / 2 - 2, RowMiddle(Row)));
        // A window's device context taken with GetDC must be given back, and the list's handle is
        // the one it was taken from.
        ReleaseDC(list->Handle(), dc);
        return seen;
    }
    TMapSeries* map = nullptr;
    TMapSeriesEditor* page = nullptr;
};

// The list is repainted after a colour is chosen so that it shows the shape's
// colour: each row's colour box is its shape's colour, as the map paints it.
TEST_F(MapPageInEditorTest, TheShapeListShowsEachShapesColour) {
    map->GetPolygon(1)->SetColor(clNavy);
    if (!OpenOnB()) GTEST_SKIP() << "the series editor embeds no per-type page in this build";
    // Both rows are read before the change, so that the later difference in row 1 can be put down
    // to the chosen colour.
    EXPECT_EQ(ListColour(0), clLime);
    EXPECT_EQ(ListColour(1), clNavy);
    ClickTab(page->TabFormat);
    ScriptedDialogs dialogs;
    dialogs.AnswerColor(true, clYellow);
    ClickMiddle(page->ButtonColor1);
    EXPECT_EQ(map->GetPolygon(1)->Color(), clYellow);
    EXPECT_EQ(ListColour(1), clYellow);
    // The repaint must change only the row of the selected shape; A keeps its lime.
    EXPECT_EQ(ListColour(0), clLime);
}

// A colour chosen in the list's colour box ends the automatic colour, as one
// chosen with "Color..." does: "Default" is unchecked and can be clicked again.
TEST_F(MapPageInEditorTest, AColourChosenInTheListEndsTheDefaultColour) {
    map->GetPolygon(1)->SetColor(clPlotAuto);
    if (!OpenOnB()) GTEST_SKIP() << "the series editor embeds no per-type page in this build";
    ClickTab(page->TabFormat);
    ASSERT_TRUE(page->CBDefaultColor->Checked());
    ASSERT_FALSE(page->CBDefaultColor->Enabled());
    // The x coordinate is the middle of the list's colour section, where a double click opens the
    // colour dialog.
    const int x = page->ChartListBox1->SectionLeft(clsColor) + page->ChartListBox1->SectionWidth(clsColor) / 2;
    {
        ScriptedDialogs dialogs;
        dialogs.AnswerColor(true, clFuchsia);
        // ClickAt is called directly, and the clock is not moved between the two clicks; a step of
        // 2000 as in ClickTab would make them two single clicks.
        ClickAt(page->ChartListBox1, x, RowMiddle(1));  // a double click on B's colour box
        ClickAt(page->ChartListBox1, x, RowMiddle(1));
    }
    EXPECT_EQ(map->GetPolygon(1)->Color(), clFuchsia);
    EXPECT_FALSE(page->CBDefaultColor->Checked());
    EXPECT_TRUE(page->CBDefaultColor->Enabled());
    // The click lands 6 from the left edge, on the box itself, and goes through the mouse, so it
    // works only if the control was really enabled again.
    ClickAt(page->CBDefaultColor, 6, page->CBDefaultColor->Height() / 2);
    EXPECT_EQ(map->InternalColor(1), clPlotAuto);
}

}  // namespace

