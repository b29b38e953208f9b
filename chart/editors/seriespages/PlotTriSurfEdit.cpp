// PlotTriSurfEdit: the triangle surface page.
#include "chart/editors/seriespages/PlotTriSurfEdit.h"
#include "chart/editors/dialogs/PlotNumberFields.h"

#include "chart/editors/seriespages/PlotSeriesPageTools.h"
#include "chart/editors/dialogs/PlotBrushDlg.h"
#include "chart/editors/seriespages/PlotGriEd.h"
#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/series/PlotTriSurface.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdEdit.h"

namespace {
const bool gTriSurfaceForm = RegisterFormResource("TTriSurfaceSeriesEditor",
#include "PlotTriSurfEdit.dfm.inc"
);
const bool gPlotTriSurfEditClasses = (RegisterClasses({TEdit::StaticClass(), TButtonPen::StaticClass()}), true);
const bool gPlotTriSurfEditRegistered = (RegisterClass(TTriSurfaceSeriesEditor::StaticClass()), true);
}  // namespace

KW_IMPLEMENT_CLASS(TTriSurfaceSeriesEditor)
void TTriSurfaceSeriesEditor::DescribeClass(TClassBuilder<TTriSurfaceSeriesEditor>& c) {
    using T = TTriSurfaceSeriesEditor;
    c.Field("Button2", &T::Button2);
    c.Field("Button3", &T::Button3);
    c.Field("Button1", &T::Button1);
    c.Field("CBFastBrush", &T::CBFastBrush);
    c.Field("CBHide", &T::CBHide);
    c.Field("Label1", &T::Label1);
    c.Field("ETransp", &T::ETransp);
    c.Field("UDTransp", &T::UDTransp);
    c.Method("FormCreate", &T::FormCreate);
    c.Method("FormShow", &T::FormShow);
    c.Method("Button3Click", &T::Button3Click);
    c.Method("CBFastBrushClick", &T::CBFastBrushClick);
    c.Method("CBHideClick", &T::CBHideClick);
    c.Method("ETranspChange", &T::ETranspChange);
}

TTriSurfaceSeriesEditor::TTriSurfaceSeriesEditor(TComponent* AOwner) : TForm(AOwner) {}

void TTriSurfaceSeriesEditor::FormCreate(TObject*) { FFilling = true; }

void TTriSurfaceSeriesEditor::Notification(TComponent* AComponent, TOperation Operation) {
    TForm::Notification(AComponent, Operation);
    if (Operation != opRemove || !AComponent) return;
    if (AComponent == static_cast<TComponent*>(FSeries)) {
        FSeries = nullptr;
        if (Button1) Button1->LinkPen(nullptr);
        if (Button2) Button2->LinkPen(nullptr);
    }
    if (AComponent == static_cast<TComponent*>(FGrid3D)) FGrid3D = nullptr;
}

void TTriSurfaceSeriesEditor::FormShow(TObject*) {
    if (auto* series = dynamic_cast<TCustomTriSurfaceSeries*>(PlotPageElement(this));
        series && series != FSeries) {
        if (FSeries) FSeries->RemoveFreeNotification(this);
        FSeries = series;
        FSeries->FreeNotification(this);
    }
    FFilling = true;
    if (FSeries) {
        Button2->LinkPen(FSeries->Pen());
        Button1->LinkPen(FSeries->Border());
        CBFastBrush->SetChecked(FSeries->FastBrush());
        CBHide->SetChecked(FSeries->HideTriangles());
        UDTransp->SetPosition(FSeries->Transparency());
        if (!FGridAdded) {
            FGridAdded = true;
            FGrid3D = PlotInsertGrid3DForm(this, FSeries);
            if (FGrid3D) FGrid3D->FreeNotification(this);
        }
    }
    FFilling = false;
}

void TTriSurfaceSeriesEditor::Button3Click(TObject*) {
    if (FSeries) EditChartBrush(this, FSeries->Brush());
}

void TTriSurfaceSeriesEditor::CBFastBrushClick(TObject*) {
    if (CanChange()) FSeries->SetFastBrush(CBFastBrush->Checked());
}

void TTriSurfaceSeriesEditor::CBHideClick(TObject*) {
    if (CanChange()) FSeries->SetHideTriangles(CBHide->Checked());
}

void TTriSurfaceSeriesEditor::ETranspChange(TObject*) {
    int v = 0;
    if (CanChange() && PlotSpinValue(UDTransp, v)) FSeries->SetTransparency(v);
}

void PlotTriSurfEditInitialization() { RegisterClass(TTriSurfaceSeriesEditor::StaticClass()); }
