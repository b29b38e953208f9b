// PlotFunnelEditor: the funnel series page.
#include "chart/editors/seriespages/PlotFunnelEditor.h"

#include "chart/editors/dialogs/PlotBrushDlg.h"
#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/editors/seriespages/PlotSeriesPageTabs.h"
#include "chart/series/PlotFunnel.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdEdit.h"

#include <cmath>

namespace {
// Edits a funnel series through a form built from a stored resource. FormShow finds the series,
// links the pen and colour buttons to it and copies the difference limit into an up-down. After
// that the linked buttons work on the series objects themselves, while the limit goes back through
// Edit1Change. FLoading is raised during filling so that setting the up-down does not count as an
// edit.
const bool gPlotFunnelEditorForm = RegisterFormResource("TFunnelSeriesEditor",
#include "PlotFunnelEditor.dfm.inc"
);
// Found by name from the start, also where no start-up table runs the units.
const bool gRegisteredFunnelSeriesEditor = (RegisterClass(TFunnelSeriesEditor::StaticClass()), true);
}  // namespace

KW_IMPLEMENT_CLASS(TFunnelSeriesEditor)
void TFunnelSeriesEditor::DescribeClass(TClassBuilder<TFunnelSeriesEditor>& c) {
    c.Field("ButtonPen1", &TFunnelSeriesEditor::ButtonPen1);
    c.Field("ButtonPen2", &TFunnelSeriesEditor::ButtonPen2);
    c.Field("Button1", &TFunnelSeriesEditor::Button1);
    c.Field("AboveColor", &TFunnelSeriesEditor::AboveColor);
    c.Field("WithinColor", &TFunnelSeriesEditor::WithinColor);
    c.Field("BelowColor", &TFunnelSeriesEditor::BelowColor);
    c.Field("Label1", &TFunnelSeriesEditor::Label1);
    c.Field("Edit1", &TFunnelSeriesEditor::Edit1);
    c.Field("DifLimit", &TFunnelSeriesEditor::DifLimit);
    c.Method("FormCreate", &TFunnelSeriesEditor::FormCreate);
    c.Method("FormShow", &TFunnelSeriesEditor::FormShow);
    c.Method("Button1Click", &TFunnelSeriesEditor::Button1Click);
    c.Method("Edit1Change", &TFunnelSeriesEditor::Edit1Change);
}

void TFunnelSeriesEditor::FormCreate(TObject*) { FLoading = true; }

void TFunnelSeriesEditor::FormShow(TObject*) {
    FLoading = true;
    // The result may be null. The controls then stay unfilled, and the handlers do nothing because
    // they test Funnel first.
    Funnel = PlotPageElement<TFunnelSeries>(this);
    if (Funnel) {
        ButtonPen1->LinkPen(Funnel->LinesPen());
        ButtonPen2->LinkPen(Funnel->Pen());
        AboveColor->LinkProperty(Funnel, "AboveColor");
        WithinColor->LinkProperty(Funnel, "WithinColor");
        BelowColor->LinkProperty(Funnel, "BelowColor");
        // The up-down holds whole numbers: a limit of 2.5 shows as 3, and the series keeps 2.5
        // until an edit is made.
        DifLimit->SetPosition(static_cast<int>(std::lround(Funnel->DifferenceLimit())));
    }
    FLoading = false;
}

void TFunnelSeriesEditor::Button1Click(TObject*) {
    if (Funnel) EditChartBrush(this, Funnel->Brush());
}

void TFunnelSeriesEditor::Edit1Change(TObject*) {
    // The edit box only signals the change; the number comes from the up-down. Showing() also
    // drops changes raised while the page is not visible.
    if (Funnel && !FLoading && Showing()) Funnel->SetDifferenceLimit(DifLimit->Position());
}

void PlotFunnelEditorInitialization() {
    PlotRegisterPageControls();
    RegisterClass(TFunnelSeriesEditor::StaticClass());
}
// Takes back the class registration only; the page controls registered by the initialization are
// left alone.
void PlotFunnelEditorFinalization() { UnRegisterClass(TFunnelSeriesEditor::StaticClass()); }
