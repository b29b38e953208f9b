// PlotWaterFallEdit: the water-fall page.
#include "chart/editors/seriespages/PlotWaterFallEdit.h"

#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/series/DizOzadu.h"
#include "platform/rtl/ComponentStream.h"

namespace {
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
    if (FSeries) BLines->LinkPen(FSeries->WaterLines());
}

void TWaterFallEditor::Notification(TComponent* AComponent, TOperation Operation) {
    if (Operation == opRemove && AComponent && AComponent == static_cast<TComponent*>(FSeries) && BLines)
        BLines->LinkPen(nullptr);
    TSurfaceSeriesEditor::Notification(AComponent, Operation);
}

void PlotWaterFallEditInitialization() { RegisterClass(TWaterFallEditor::StaticClass()); }
