// PlotBarJoinEditor: the bar join series page.
#include "chart/editors/seriespages/PlotBarJoinEditor.h"

#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/editors/seriespages/PlotSeriesPageTabs.h"
#include "chart/series/MyPoint.h"
#include "platform/rtl/ComponentStream.h"

namespace {
// Extends the bar page with one pen button for the line joining the bars of a TBarJoinSeries. The
// inherited page does the rest, and this class has its own form resource and registration.
const bool gPlotBarJoinEditorForm = RegisterFormResource("TBarJoinEditor",
#include "PlotBarJoinEditor.dfm.inc"
);
// Found by name from the start, also where no start-up table runs the units.
const bool gRegisteredBarJoinEditor = (RegisterClass(TBarJoinEditor::StaticClass()), true);
}  // namespace

KW_IMPLEMENT_CLASS(TBarJoinEditor)
void TBarJoinEditor::DescribeClass(TClassBuilder<TBarJoinEditor>& c) {
    c.Field("BJoin", &TBarJoinEditor::BJoin);
    // Registers this class's FormShow, which hides the base one of the same name.
    c.Method("FormShow", &TBarJoinEditor::FormShow);
}

void TBarJoinEditor::FormShow(TObject* Sender) {
    // The base fills all inherited controls and must be called explicitly.
    TBarSeriesEditor::FormShow(Sender);
    if (auto* series = PlotPageElement<TBarJoinSeries>(this)) BJoin->LinkPen(series->JoinPen());
}

void PlotBarJoinEditorInitialization() {
    PlotRegisterPageControls();
    RegisterClass(TBarJoinEditor::StaticClass());
}
void PlotBarJoinEditorFinalization() { UnRegisterClass(TBarJoinEditor::StaticClass()); }
