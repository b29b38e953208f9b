// PlotGaugeEditor: the gauge series page.
#include "chart/editors/seriespages/PlotGaugeEditor.h"

#include "chart/editors/dialogs/PlotEdiFont.h"
#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/editors/seriespages/PlotSeriesPageTabs.h"
#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotEngine.h"
#include "chart/series/PlotGauges.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdComboBox.h"
#include "platform/stdctrls/StdEdit.h"

// The series pointer editor comes with the standard series pages.
#include "chart/editors/dialogs/PlotPoEdi.h"

#include <cmath>

namespace {
// Shows a gauge series and its scale axis on one form and writes edits back to whichever of the
// two owns the value. FormShow finds the gauge, fills the tabs and adds the circled page on the
// first successful show. FLoading is up meanwhile, so the handlers that store values ignore the
// changes that filling causes. The up-downs for minimum and maximum bound each other, which makes
// the order of filling matter.
const bool gPlotGaugeEditorForm = RegisterFormResource("TGaugeSeriesEditor",
#include "PlotGaugeEditor.dfm.inc"
);

// Up-downs take whole numbers. Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
int Rounded(double Value) { return static_cast<int>(std::lround(Value)); }
// Found by name from the start, also where no start-up table runs the units.
const bool gRegisteredGaugeSeriesEditor = (RegisterClass(TGaugeSeriesEditor::StaticClass()), true);
}  // namespace

KW_IMPLEMENT_CLASS(TGaugeSeriesEditor)
void TGaugeSeriesEditor::DescribeClass(TClassBuilder<TGaugeSeriesEditor>& c) {
    c.Field("PageControl1", &TGaugeSeriesEditor::PageControl1);
    c.Field("TabOptions", &TGaugeSeriesEditor::TabOptions);
    c.Field("BLine", &TGaugeSeriesEditor::BLine);
    c.Field("BAxis", &TGaugeSeriesEditor::BAxis);
    c.Field("CheckBox4", &TGaugeSeriesEditor::CheckBox4);
    c.Field("Button1", &TGaugeSeriesEditor::Button1);
    c.Field("Button3", &TGaugeSeriesEditor::Button3);
    c.Field("Label6", &TGaugeSeriesEditor::Label6);
    c.Field("ComboBox1", &TGaugeSeriesEditor::ComboBox1);
    c.Field("Label7", &TGaugeSeriesEditor::Label7);
    c.Field("Edit6", &TGaugeSeriesEditor::Edit6);
    c.Field("UDAngle", &TGaugeSeriesEditor::UDAngle);
    c.Field("Label8", &TGaugeSeriesEditor::Label8);
    c.Field("Edit7", &TGaugeSeriesEditor::Edit7);
    c.Field("UDDist", &TGaugeSeriesEditor::UDDist);
    c.Field("Label9", &TGaugeSeriesEditor::Label9);
    c.Field("Edit8", &TGaugeSeriesEditor::Edit8);
    c.Field("UDValue", &TGaugeSeriesEditor::UDValue);
    c.Field("TabLabels", &TGaugeSeriesEditor::TabLabels);
    c.Field("CheckBox1", &TGaugeSeriesEditor::CheckBox1);
    c.Field("Button2", &TGaugeSeriesEditor::Button2);
    c.Field("Label1", &TGaugeSeriesEditor::Label1);
    c.Field("Edit1", &TGaugeSeriesEditor::Edit1);
    c.Field("CBInside", &TGaugeSeriesEditor::CBInside);
    c.Field("Label11", &TGaugeSeriesEditor::Label11);
    c.Field("Edit11", &TGaugeSeriesEditor::Edit11);
    c.Field("UDIncrement", &TGaugeSeriesEditor::UDIncrement);
    c.Field("TabTicks", &TGaugeSeriesEditor::TabTicks);
    c.Field("BTicks", &TGaugeSeriesEditor::BTicks);
    c.Field("BMinor", &TGaugeSeriesEditor::BMinor);
    c.Field("Label2", &TGaugeSeriesEditor::Label2);
    c.Field("Edit9", &TGaugeSeriesEditor::Edit9);
    c.Field("UDMin", &TGaugeSeriesEditor::UDMin);
    c.Field("Label3", &TGaugeSeriesEditor::Label3);
    c.Field("Edit10", &TGaugeSeriesEditor::Edit10);
    c.Field("UDMax", &TGaugeSeriesEditor::UDMax);
    c.Field("Label4", &TGaugeSeriesEditor::Label4);
    c.Field("Edit4", &TGaugeSeriesEditor::Edit4);
    c.Field("UpDown3", &TGaugeSeriesEditor::UpDown3);
    c.Field("Label5", &TGaugeSeriesEditor::Label5);
    c.Field("Edit3", &TGaugeSeriesEditor::Edit3);
    c.Field("UpDown2", &TGaugeSeriesEditor::UpDown2);
    c.Field("Label10", &TGaugeSeriesEditor::Label10);
    c.Field("Edit2", &TGaugeSeriesEditor::Edit2);
    c.Field("UpDown1", &TGaugeSeriesEditor::UpDown1);
    c.Field("Label12", &TGaugeSeriesEditor::Label12);
    c.Field("Edit5", &TGaugeSeriesEditor::Edit5);
    c.Field("UpDown4", &TGaugeSeriesEditor::UpDown4);
    c.Method("FormCreate", &TGaugeSeriesEditor::FormCreate);
    c.Method("FormShow", &TGaugeSeriesEditor::FormShow);
    c.Method("CheckBox4Click", &TGaugeSeriesEditor::CheckBox4Click);
    c.Method("Button1Click", &TGaugeSeriesEditor::Button1Click);
    c.Method("Button3Click", &TGaugeSeriesEditor::Button3Click);
    c.Method("ComboBox1Change", &TGaugeSeriesEditor::ComboBox1Change);
    c.Method("Edit6Change", &TGaugeSeriesEditor::Edit6Change);
    c.Method("Edit7Change", &TGaugeSeriesEditor::Edit7Change);
    c.Method("Edit8Change", &TGaugeSeriesEditor::Edit8Change);
    c.Method("CheckBox1Click", &TGaugeSeriesEditor::CheckBox1Click);
    c.Method("Button2Click", &TGaugeSeriesEditor::Button2Click);
    c.Method("Edit1Change", &TGaugeSeriesEditor::Edit1Change);
    c.Method("CBInsideClick", &TGaugeSeriesEditor::CBInsideClick);
    c.Method("Edit11Change", &TGaugeSeriesEditor::Edit11Change);
    c.Method("Edit9Change", &TGaugeSeriesEditor::Edit9Change);
    c.Method("Edit10Change", &TGaugeSeriesEditor::Edit10Change);
    c.Method("Edit4Change", &TGaugeSeriesEditor::Edit4Change);
    c.Method("Edit3Change", &TGaugeSeriesEditor::Edit3Change);
    c.Method("Edit2Change", &TGaugeSeriesEditor::Edit2Change);
    c.Method("Edit5Change", &TGaugeSeriesEditor::Edit5Change);
}

void TGaugeSeriesEditor::FormCreate(TObject*) {
    FLoading = true;
    // Opens on the options tab, whichever tab was active in the stored form.
    PageControl1->SetActivePage(TabOptions);
}

// Callers test the result, since there is no axis while no gauge has been found.
TChartAxis* TGaugeSeriesEditor::ScaleAxis() const { return Gauge ? Gauge->Axis() : nullptr; }

void TGaugeSeriesEditor::FormShow(TObject*) {
    FLoading = true;
    // Looked up again on each show, so the page follows the element it is shown for.
    Gauge = PlotPageElement<TGaugeSeries>(this);
    if (Gauge) {
        BLine->LinkPen(Gauge->Pen());
        CheckBox4->SetChecked(Gauge->FullRepaint());
        // The list items must stand in the order of THandStyle, because the index is cast to the
        // enum here and back in ComboBox1Change.
        ComboBox1->SetItemIndex(static_cast<int>(Gauge->HandStyle()));
        // A fraction is lost on the control only: 270.4 shows as 270, and the gauge keeps 270.4
        // until the box is edited.
        UDAngle->SetPosition(Rounded(Gauge->TotalAngle()));
        UDDist->SetPosition(Gauge->HandDistance());
        UDValue->SetPosition(Rounded(Gauge->Value()));
        Edit1->SetText(Gauge->ValueFormat());
        CBInside->SetChecked(Gauge->LabelsInside());
        UpDown2->SetPosition(Gauge->MinorTickDistance());
        // Each limit bounds the other's up-down; open both before filling.
        UDMin->SetMax(32767);
        // Suppose the page last showed 0 to 100 and the gauge now runs from 200 to 300. With the
        // old bound of 100 still on UDMin, the new minimum of 200 would not fit.
        UDMax->SetMin(-32767);
        UDMin->SetPosition(Rounded(Gauge->Minimum()));
        UDMax->SetPosition(Rounded(Gauge->Maximum()));
        // The bounds are closed again only after both positions are in. For 200 to 300, UDMax then
        // cannot go below 200, nor UDMin above 300.
        UDMax->SetMin(Rounded(Gauge->Minimum()));
        UDMin->SetMax(Rounded(Gauge->Maximum()));
        // These controls belong to the axis and not to the gauge, so they are left unfilled when
        // there is none.
        if (TChartAxis* axis = ScaleAxis()) {
            BAxis->LinkPen(axis->Axis());
            CheckBox1->SetChecked(axis->Labels());
            UDIncrement->SetPosition(Rounded(axis->Increment()));
            BTicks->LinkPen(axis->Ticks());
            BMinor->LinkPen(axis->MinorTicks());
            UpDown3->SetPosition(axis->TickLength());
            UpDown1->SetPosition(axis->MinorTickCount());
            UpDown4->SetPosition(axis->MinorTickLength());
        }
        // The page is asked for by class name and held as a plain form, which is why its controls
        // are looked up by name below. Later shows find the pointer set and add no second tab.
        if (!CircledForm) CircledForm = PlotInsertSeriesTab(this, "TCircledSeriesEditor", Gauge, PlotMsg_GalleryCircled);
        if (CircledForm) {
            // The gauge paints its own dial: no circle background here.
            for (const char* name : {"BBack", "CBTransp"})
                if (auto* c = dynamic_cast<TControl*>(CircledForm->FindComponent(name))) c->SetVisible(false);
        }
    }
    // Cleared even when no gauge was found; the handlers still stop, as they test Gauge or the
    // axis it leads to.
    FLoading = false;
}

void TGaugeSeriesEditor::CheckBox4Click(TObject*) {
    // Check boxes skip the Showing() test that CanChange makes for the number boxes; only filling
    // has to be kept out.
    if (Gauge && !FLoading) Gauge->SetFullRepaint(CheckBox4->Checked());
}

void TGaugeSeriesEditor::Button1Click(TObject*) {
    // The dialog is given the gauge's own centre pointer, and nothing is copied back here
    // afterwards.
    if (Gauge) EditSeriesPointer(this, Gauge->Center());
}

void TGaugeSeriesEditor::Button3Click(TObject*) {
    if (Gauge) EditSeriesPointer(this, Gauge->EndPoint());
}

void TGaugeSeriesEditor::ComboBox1Change(TObject*) {
    // The index is -1 when no item is selected, which must not be cast to a hand style.
    if (Gauge && !FLoading && ComboBox1->ItemIndex() >= 0)
        Gauge->SetHandStyle(static_cast<THandStyle>(ComboBox1->ItemIndex()));
}

void TGaugeSeriesEditor::Edit6Change(TObject*) {
    // The event comes from the edit box but the value from its up-down, so an angle set here is a
    // whole number.
    if (CanChange()) Gauge->SetTotalAngle(UDAngle->Position());
}
void TGaugeSeriesEditor::Edit7Change(TObject*) {
    if (CanChange()) Gauge->SetHandDistance(UDDist->Position());
}
void TGaugeSeriesEditor::Edit8Change(TObject*) {
    // Stores the whole number on the up-down. A gauge at 12.6 shows 13, and stepping up once
    // stores 14, not 13.6.
    if (CanChange()) Gauge->SetValue(UDValue->Position());
}

void TGaugeSeriesEditor::CheckBox1Click(TObject*) {
    // The label switch and label font live on the scale axis, while the value format and the
    // inside flag live on the gauge.
    if (Gauge && !FLoading && ScaleAxis()) ScaleAxis()->SetLabels(CheckBox1->Checked());
}

void TGaugeSeriesEditor::Button2Click(TObject*) {
    if (ScaleAxis()) EditPlotFontEx(this, ScaleAxis()->LabelsFont());
}

void TGaugeSeriesEditor::Edit1Change(TObject*) {
    // Hands over the text as it stands after each change, with no check that it is a complete
    // number format.
    if (Gauge && !FLoading) Gauge->SetValueFormat(Edit1->Text());
}

void TGaugeSeriesEditor::CBInsideClick(TObject*) {
    if (Gauge && !FLoading) Gauge->SetLabelsInside(CBInside->Checked());
}

void TGaugeSeriesEditor::Edit11Change(TObject*) {
    if (CanChange() && ScaleAxis()) ScaleAxis()->SetIncrement(UDIncrement->Position());
}

void TGaugeSeriesEditor::Edit9Change(TObject*) {
    if (!CanChange()) return;
    Gauge->SetMinimum(UDMin->Position());
    // Moves the lower bound of the other up-down along: with the minimum raised to 50, the maximum
    // cannot be set below 50. The value is read back from the gauge, so the bound follows what the
    // gauge kept.
    UDMax->SetMin(Rounded(Gauge->Minimum()));
}

void TGaugeSeriesEditor::Edit10Change(TObject*) {
    if (!CanChange()) return;
    Gauge->SetMaximum(UDMax->Position());
    // Mirror of Edit9Change: lowering the maximum to 80 keeps the minimum from being set above 80.
    UDMin->SetMax(Rounded(Gauge->Maximum()));
}

void TGaugeSeriesEditor::Edit4Change(TObject*) {
    if (CanChange() && ScaleAxis()) ScaleAxis()->SetTickLength(UpDown3->Position());
}
void TGaugeSeriesEditor::Edit3Change(TObject*) {
    // The distance is a gauge property, unlike the minor tick count and length below, which go to
    // the axis.
    if (CanChange()) Gauge->SetMinorTickDistance(UpDown2->Position());
}
void TGaugeSeriesEditor::Edit2Change(TObject*) {
    if (CanChange() && ScaleAxis()) ScaleAxis()->SetMinorTickCount(UpDown1->Position());
}
void TGaugeSeriesEditor::Edit5Change(TObject*) {
    if (CanChange() && ScaleAxis()) ScaleAxis()->SetMinorTickLength(UpDown4->Position());
}

void PlotGaugeEditorInitialization() {
    // The page controls are registered before the form class that goes with them.
    PlotRegisterPageControls();
    RegisterClass(TGaugeSeriesEditor::StaticClass());
}
// Only the form class is taken back here, not the page controls.
void PlotGaugeEditorFinalization() { UnRegisterClass(TGaugeSeriesEditor::StaticClass()); }
