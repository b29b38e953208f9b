// PlotWaterFallEdit: the water-fall page.
#include "chart/editors/seriespages/PlotWaterFallEdit.h"

#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/series/DizOzadu.h"
#include "platform/rtl/ComponentStream.h"

namespace {
// Initialised at start-up, before main, so the form resource and the page class can be found by
// name without a prior call from elsewhere.
const bool gWaterFallForm = RegisterFormResource("TWaterFallEditor",
#include "PlotWaterFallEdit.dfm.inc"
);
const bool gPlotWaterFallEditRegistered = (RegisterClass(TWaterFallEditor::StaticClass()), true);
}  // namespace

KW_IMPLEMENT_CLASS(TWaterFallEditor)
void TWaterFallEditor::DescribeClass(TClassBuilder<TWaterFallEditor>& c) {
    c.Field("BLines", &TWaterFallEditor::BLines);
}

TWaterFallEditor::TWaterFallEditor(TComponent* AOwner) : TSurfaceSeriesEditor(AOwner) {}

void TWaterFallEditor::FormShow(TObject* Sender) {
    TSurfaceSeriesEditor::FormShow(Sender);
    // The base page runs first; without a series the button stays unlinked.
    if (Series()) BLines->LinkPen(Series()->WaterLines());
}

void TWaterFallEditor::SeriesFreed() {
    TSurfaceSeriesEditor::SeriesFreed();
    // The pen belongs to the series being freed, so the button must let go of it. BLines is tested
    // because it starts null.
    if (BLines) BLines->LinkPen(nullptr);
}

void PlotWaterFallEditInitialization() { RegisterClass(TWaterFallEditor::StaticClass()); }
