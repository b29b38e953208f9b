// PlotWindRoseEditor: the wind rose series page.
#include "chart/editors/seriespages/PlotWindRoseEditor.h"

#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/editors/seriespages/PlotSeriesPageTabs.h"
#include "chart/series/PlotRose.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/stdctrls/StdButtons.h"

namespace {
const bool gPlotWindRoseEditorForm = RegisterFormResource("TWindRoseEditor",
#include "PlotWindRoseEditor.dfm.inc"
);
// Found by name from the start, also where no start-up table runs the units.
const bool gRegisteredWindRoseEditor = (RegisterClass(TWindRoseEditor::StaticClass()), true);
}  // namespace

KW_IMPLEMENT_CLASS(TWindRoseEditor)
void TWindRoseEditor::DescribeClass(TClassBuilder<TWindRoseEditor>& c) {
    c.Field("CBMirror", &TWindRoseEditor::CBMirror);
    c.Method("FormCreate", &TWindRoseEditor::FormCreate);
    c.Method("FormShow", &TWindRoseEditor::FormShow);
    c.Method("CBMirrorClick", &TWindRoseEditor::CBMirrorClick);
}

void TWindRoseEditor::FormCreate(TObject* Sender) {
    TPolarSeriesEditor::FormCreate(Sender);
    // The polar page's clockwise box is hidden, not removed, so polar code that reads or sets
    // CBClockWise still finds a control.
    CBClockWise->SetVisible(false);
}

void TWindRoseEditor::FormShow(TObject* Sender) {
    TPolarSeriesEditor::FormShow(Sender);
    // The cast gives null both for an empty Polar and for a polar series that is no wind rose; the
    // box is then left as it was.
    if (auto* rose = dynamic_cast<TWindRoseSeries*>(Polar)) {
        // Checking the box from code can raise its click event. The flag keeps CBMirrorClick from
        // writing the value straight back to the series.
        FLoading = true;
        CBMirror->SetChecked(rose->MirrorLabels());
        FLoading = false;
    }
}

void TWindRoseEditor::CBMirrorClick(TObject*) {
    if (auto* rose = dynamic_cast<TWindRoseSeries*>(Polar); rose && !FLoading) rose->SetMirrorLabels(CBMirror->Checked());
}

void PlotWindRoseEditorInitialization() {
    // The shared page controls are registered before the page class, whose form is built from them
    // by name.
    PlotRegisterPageControls();
    RegisterClass(TWindRoseEditor::StaticClass());
}
void PlotWindRoseEditorFinalization() { UnRegisterClass(TWindRoseEditor::StaticClass()); }
