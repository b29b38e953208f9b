// PlotSurfEdit: the surface page.
#include "chart/editors/seriespages/PlotSurfEdit.h"
#include "chart/editors/dialogs/PlotNumberFields.h"

#include "chart/editors/seriespages/PlotSeriesPageTools.h"
#include "chart/editors/dialogs/PlotBrushDlg.h"
#include "chart/editors/seriespages/PlotGriEd.h"
#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/series/DizOzadu.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdEdit.h"

namespace {
const bool gSurfaceForm = RegisterFormResource("TSurfaceSeriesEditor",
#include "PlotSurfEdit.dfm.inc"
);
const bool gPlotSurfEditClasses = (RegisterClasses({TEdit::StaticClass(), TButtonPen::StaticClass(), TRadioGroup::StaticClass()}),
                       true);
const bool gPlotSurfEditRegistered = (RegisterClass(TSurfaceSeriesEditor::StaticClass()), true);
}  // namespace

KW_IMPLEMENT_CLASS(TSurfaceSeriesEditor)
void TSurfaceSeriesEditor::DescribeClass(TClassBuilder<TSurfaceSeriesEditor>& c) {
    using T = TSurfaceSeriesEditor;
    c.Field("RadioGroup1", &T::RadioGroup1);
    c.Field("CBSmooth", &T::CBSmooth);
    c.Field("Button2", &T::Button2);
    c.Field("Button3", &T::Button3);
    c.Field("Button1", &T::Button1);
    c.Field("BSideLines", &T::BSideLines);
    c.Field("Label1", &T::Label1);
    c.Field("Edit1", &T::Edit1);
    c.Field("UDTransp", &T::UDTransp);
    c.Field("CBFastBrush", &T::CBFastBrush);
    c.Method("FormCreate", &T::FormCreate);
    c.Method("FormShow", &T::FormShow);
    c.Method("RadioGroup1Click", &T::RadioGroup1Click);
    c.Method("CBSmoothClick", &T::CBSmoothClick);
    c.Method("Button3Click", &T::Button3Click);
    c.Method("Button1Click", &T::Button1Click);
    c.Method("Edit1Change", &T::Edit1Change);
    c.Method("CBFastBrushClick", &T::CBFastBrushClick);
}

TSurfaceSeriesEditor::TSurfaceSeriesEditor(TComponent* AOwner) : TForm(AOwner) {}

void TSurfaceSeriesEditor::FormCreate(TObject*) { FFilling = true; }

void TSurfaceSeriesEditor::Notification(TComponent* AComponent, TOperation Operation) {
    TForm::Notification(AComponent, Operation);
    if (Operation != opRemove || !AComponent) return;
    if (AComponent == static_cast<TComponent*>(FSeries)) {
        FSeries = nullptr;
        Button2->LinkPen(nullptr);
        BSideLines->LinkPen(nullptr);
    }
    if (AComponent == static_cast<TComponent*>(FGrid3D)) FGrid3D = nullptr;
}

void TSurfaceSeriesEditor::SetSeries(TSurfaceSeries* Series) {
    if (Series == FSeries) return;
    if (FSeries) FSeries->RemoveFreeNotification(this);
    FSeries = Series;
    if (FSeries) FSeries->FreeNotification(this);
}

void TSurfaceSeriesEditor::FormShow(TObject*) {
    if (auto* series = dynamic_cast<TSurfaceSeries*>(PlotPageElement(this))) SetSeries(series);
    FFilling = true;
    if (FSeries) {
        RadioGroup1->SetItemIndex(FSeries->WireFrame() ? 1 : FSeries->DotFrame() ? 2 : 0);
        CBSmooth->SetChecked(FSeries->SmoothPalette());
        Button2->LinkPen(FSeries->Pen());
        BSideLines->LinkPen(FSeries->SideLines());
        UDTransp->SetPosition(FSeries->Transparency());
        CBFastBrush->SetChecked(FSeries->FastBrush());
        if (!FGridAdded) {
            FGridAdded = true;
            FGrid3D = PlotInsertGrid3DForm(this, FSeries);
            if (FGrid3D) FGrid3D->FreeNotification(this);
        } else if (FGrid3D) {
            FGrid3D->RefreshControls(FSeries);
        }
    }
    FFilling = false;
}

void TSurfaceSeriesEditor::RadioGroup1Click(TObject*) {
    if (!CanChange() || !Showing()) return;
    switch (RadioGroup1->ItemIndex()) {
    case 0:
        FSeries->SetDotFrame(false);
        FSeries->SetWireFrame(false);
        break;
    case 1: FSeries->SetWireFrame(true); break;
    case 2: FSeries->SetDotFrame(true); break;
    default: break;
    }
}

void TSurfaceSeriesEditor::CBSmoothClick(TObject*) {
    if (CanChange()) FSeries->SetSmoothPalette(CBSmooth->Checked());
}

void TSurfaceSeriesEditor::Button3Click(TObject*) {
    if (FSeries) EditChartBrush(this, FSeries->Brush());
}

void TSurfaceSeriesEditor::Button1Click(TObject*) {
    if (FSeries) EditChartBrush(this, FSeries->SideBrush());
}

void TSurfaceSeriesEditor::Edit1Change(TObject*) {
    int v = 0;
    if (CanChange() && PlotSpinValue(UDTransp, v)) FSeries->SetTransparency(v);
}

void TSurfaceSeriesEditor::CBFastBrushClick(TObject*) {
    if (CanChange()) FSeries->SetFastBrush(CBFastBrush->Checked());
}

void PlotSurfEditInitialization() { RegisterClass(TSurfaceSeriesEditor::StaticClass()); }
