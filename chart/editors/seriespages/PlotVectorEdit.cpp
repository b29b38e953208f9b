// PlotVectorEdit: the vector page.
#include "chart/editors/seriespages/PlotVectorEdit.h"
#include "chart/editors/dialogs/PlotNumberFields.h"

#include "chart/editors/seriespages/PlotSeriesPageTools.h"
#include "chart/editors/seriespages/PlotGriEd.h"
#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/engine/PlotCanvas.h"
#include "chart/series/DizOzadu.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdEdit.h"

namespace {
const bool gVectorForm = RegisterFormResource("TVectorSeriesEditor",
#include "PlotVectorEdit.dfm.inc"
);
const bool gPlotVectorEditClasses = (RegisterClasses({TEdit::StaticClass(), TButtonPen::StaticClass()}), true);
const bool gPlotVectorEditRegistered = (RegisterClass(TVectorSeriesEditor::StaticClass()), true);
}  // namespace

KW_IMPLEMENT_CLASS(TVectorSeriesEditor)
void TVectorSeriesEditor::DescribeClass(TClassBuilder<TVectorSeriesEditor>& c) {
    using T = TVectorSeriesEditor;
    c.Field("BStart", &T::BStart);
    c.Field("CBStart", &T::CBStart);
    c.Field("BEnd", &T::BEnd);
    c.Field("CBEnd", &T::CBEnd);
    c.Field("Label1", &T::Label1);
    c.Field("Edit1", &T::Edit1);
    c.Field("UDWidth", &T::UDWidth);
    c.Field("Label2", &T::Label2);
    c.Field("Edit2", &T::Edit2);
    c.Field("UDHeight", &T::UDHeight);
    c.Method("FormCreate", &T::FormCreate);
    c.Method("FormShow", &T::FormShow);
    c.Method("CBStartClick", &T::CBStartClick);
    c.Method("CBEndClick", &T::CBEndClick);
    c.Method("Edit1Change", &T::Edit1Change);
    c.Method("Edit2Change", &T::Edit2Change);
}

TVectorSeriesEditor::TVectorSeriesEditor(TComponent* AOwner) : TForm(AOwner) {}

void TVectorSeriesEditor::FormCreate(TObject*) { FFilling = true; }

void TVectorSeriesEditor::Notification(TComponent* AComponent, TOperation Operation) {
    TForm::Notification(AComponent, Operation);
    if (Operation != opRemove || !AComponent) return;
    if (AComponent == static_cast<TComponent*>(FSeries)) {
        FSeries = nullptr;
        if (BStart) BStart->LinkPen(nullptr);
        if (BEnd) BEnd->LinkPen(nullptr);
    }
    if (AComponent == static_cast<TComponent*>(FGrid3D)) FGrid3D = nullptr;
}

void TVectorSeriesEditor::FillDefaults() {
    const bool filling = FFilling;
    FFilling = true;
    CBStart->SetChecked(FSeries->StartArrow()->Color() == clPlotAuto);
    CBEnd->SetChecked(FSeries->EndArrow()->Color() == clPlotAuto);
    FFilling = filling;
}

void TVectorSeriesEditor::FormShow(TObject*) {
    if (auto* series = dynamic_cast<TVector3DSeries*>(PlotPageElement(this)); series && series != FSeries) {
        if (FSeries) FSeries->RemoveFreeNotification(this);
        FSeries = series;
        FSeries->FreeNotification(this);
    }
    FFilling = true;
    if (FSeries) {
        BStart->LinkPen(FSeries->StartArrow());
        BEnd->LinkPen(FSeries->EndArrow());
        FillDefaults();
        UDWidth->SetPosition(FSeries->ArrowWidth());
        UDHeight->SetPosition(FSeries->ArrowHeight());
        if (!FGridAdded) {
            FGridAdded = true;
            FGrid3D = PlotInsertGrid3DForm(this, FSeries);
            if (FGrid3D) FGrid3D->FreeNotification(this);
        }
    }
    FFilling = false;
}

void TVectorSeriesEditor::CBStartClick(TObject*) {
    if (!CanChange()) return;
    FSeries->StartArrow()->SetColor(CBStart->Checked() ? clPlotAuto : clBlack);
    BStart->Repaint();
}

void TVectorSeriesEditor::CBEndClick(TObject*) {
    if (!CanChange()) return;
    FSeries->EndArrow()->SetColor(CBEnd->Checked() ? clPlotAuto : clBlack);
    BEnd->Repaint();
}

void TVectorSeriesEditor::Edit1Change(TObject*) {
    int v = 0;
    if (CanChange() && PlotSpinValue(UDWidth, v)) FSeries->SetArrowWidth(v);
}

void TVectorSeriesEditor::Edit2Change(TObject*) {
    int v = 0;
    if (CanChange() && PlotSpinValue(UDHeight, v)) FSeries->SetArrowHeight(v);
}

void PlotVectorEditInitialization() { RegisterClass(TVectorSeriesEditor::StaticClass()); }
