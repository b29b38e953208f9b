// PlotLinePointEditor: the line point series page.
#include "chart/editors/seriespages/PlotLinePointEditor.h"

#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/editors/seriespages/PlotSeriesPageTabs.h"
#include "chart/series/MyPoint.h"
#include "platform/rtl/ComponentStream.h"

namespace {
// Extends the series pointer page with one button for the pen of the connecting lines. The form
// and class are registered during static initialisation, and FormShow links the button to the
// series' pen.
const bool gPlotLinePointEditorForm = RegisterFormResource("TLinePointEditor",
#include "PlotLinePointEditor.dfm.inc"
);
// Found by name from the start, also where no start-up table runs the units.
const bool gRegisteredLinePointEditor = (RegisterClass(TLinePointEditor::StaticClass()), true);
}  // namespace

KW_IMPLEMENT_CLASS(TLinePointEditor)
void TLinePointEditor::DescribeClass(TClassBuilder<TLinePointEditor>& c) {
    c.Field("BLines", &TLinePointEditor::BLines);
    c.Method("FormShow", &TLinePointEditor::FormShow);
}

void TLinePointEditor::FormShow(TObject* Sender) {
    // The base handler is called explicitly because this FormShow takes its place; without the
    // call the inherited pointer controls would not be set up.
    TSeriesPointerEditor::FormShow(Sender);
    if (auto* series = PlotPageElement<TMyPointSeries>(this)) BLines->LinkPen(series->LinesPen());
}

void PlotLinePointEditorInitialization() {
    PlotRegisterPageControls();
    RegisterClass(TLinePointEditor::StaticClass());
}
void PlotLinePointEditorFinalization() { UnRegisterClass(TLinePointEditor::StaticClass()); }
