// PlotClockEditor: the clock series page.
#include "chart/editors/seriespages/PlotClockEditor.h"

#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/editors/seriespages/PlotSeriesPageTabs.h"
#include "chart/engine/PlotEngine.h"
#include "chart/series/PlotRose.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/stdctrls/StdButtons.h"

namespace {
const bool gPlotClockEditorForm = RegisterFormResource("TClockEditor",
#include "PlotClockEditor.dfm.inc"
);
// Found by name from the start, also where no start-up table runs the units.
const bool gRegisteredClockEditor = (RegisterClass(TClockEditor::StaticClass()), true);
}  // namespace

// The polar page does the shared work and owns Polar and FLoading; this class adds the clock's
// controls on top. Its FormCreate and FormShow call the polar versions first, and the later lines
// depend on what those have set.
KW_IMPLEMENT_CLASS(TClockEditor)
void TClockEditor::DescribeClass(TClassBuilder<TClockEditor>& c) {
    c.Field("BHour", &TClockEditor::BHour);
    c.Field("BMinute", &TClockEditor::BMinute);
    c.Field("BSecond", &TClockEditor::BSecond);
    c.Field("BRadius", &TClockEditor::BRadius);
    c.Field("CBRoman", &TClockEditor::CBRoman);
    c.Method("FormCreate", &TClockEditor::FormCreate);
    c.Method("FormShow", &TClockEditor::FormShow);
    c.Method("CBRomanClick", &TClockEditor::CBRomanClick);
}

void TClockEditor::FormCreate(TObject* Sender) {
    TPolarSeriesEditor::FormCreate(Sender);
    // The colour-each box comes from the polar page and is hidden on this one.
    CBColorEach->SetVisible(false);
}

void TClockEditor::FormShow(TObject* Sender) {
    TPolarSeriesEditor::FormShow(Sender);
    // The cast gives null both for a missing series and for one that is not a clock; the clock
    // controls are then left alone.
    auto* clock = dynamic_cast<TClockSeries*>(Polar);
    if (!clock) return;
    // The flag is raised for this second fill, so that setting CBRoman does not write the style
    // back.
    FLoading = true;
    BHour->LinkPen(clock->PenHours());
    BMinute->LinkPen(clock->PenMinutes());
    BSecond->LinkPen(clock->PenSeconds());
    // The radius pen is the grid pen of the series' horizontal axis, so there is nothing to link
    // when it has no axis.
    if (TChartAxis* axis = clock->GetHorizAxis()) BRadius->LinkPen(axis->Grid());
    CBRoman->SetChecked(clock->Style() == cssRoman);
    FLoading = false;
}

void TClockEditor::CBRomanClick(TObject*) {
    if (auto* clock = dynamic_cast<TClockSeries*>(Polar); clock && !FLoading)
        clock->SetStyle(CBRoman->Checked() ? cssRoman : cssDecimal);
}

void PlotClockEditorInitialization() {
    PlotRegisterPageControls();
    RegisterClass(TClockEditor::StaticClass());
}
void PlotClockEditorFinalization() { UnRegisterClass(TClockEditor::StaticClass()); }
