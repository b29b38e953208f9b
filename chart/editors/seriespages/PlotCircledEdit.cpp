// PlotCircledEdit: the circle options of round series.
#include "chart/editors/seriespages/PlotCircledEdit.h"
#include "chart/editors/dialogs/PlotNumberFields.h"

#include "chart/editors/dialogs/PlotEdiGrad.h"
#include "chart/editors/seriespages/PlotSeriesPageTools.h"
#include "chart/engine/PlotButtons.h"
#include "chart/series/PlotCircled.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdEdit.h"

namespace {
const bool gPlotCircledEditForm = RegisterFormResource("TCircledSeriesEditor",
#include "PlotCircledEdit.dfm.inc"
);
// The page class and the control classes it lists are registered together at start-up, so that
// they can be found by name when the form is read.
const bool gPlotCircledEditClasses = (RegisterClasses({TCircledSeriesEditor::StaticClass(), TEdit::StaticClass(),
                                        TGroupBox::StaticClass(), TUpDown::StaticClass(),
                                        TButtonColor::StaticClass(), TButtonGradient::StaticClass()}),
                       true);
}  // namespace

// The controls depend on each other: a radius of 0 and its "auto" box express the same state, and
// so do a missing background and "Transparent". When one side changes, the handler updates the
// other with FLoading raised, so the second control's own handler does not answer and write again.
// FLoading starts true, which blocks edits until the first fill has finished.
KW_IMPLEMENT_CLASS(TCircledSeriesEditor)
void TCircledSeriesEditor::DescribeClass(TClassBuilder<TCircledSeriesEditor>& c) {
    using T = TCircledSeriesEditor;
    c.Field("CBCircled", &T::CBCircled);
    c.Field("CB3D", &T::CB3D);
    c.Field("LRot", &T::LRot);
    c.Field("Edit1", &T::Edit1);
    c.Field("UDRot", &T::UDRot);
    c.Field("GBRadius", &T::GBRadius);
    c.Field("LXRadius", &T::LXRadius);
    c.Field("Edit2", &T::Edit2);
    c.Field("UDX", &T::UDX);
    c.Field("CBAutoXR", &T::CBAutoXR);
    c.Field("LYRadius", &T::LYRadius);
    c.Field("Edit3", &T::Edit3);
    c.Field("UDY", &T::UDY);
    c.Field("CBAutoYR", &T::CBAutoYR);
    c.Field("BBack", &T::BBack);
    c.Field("CBTransp", &T::CBTransp);
    c.Field("BGradient", &T::BGradient);
    c.Method("FormCreate", &T::FormCreate);
    c.Method("FormShow", &T::FormShow);
    c.Method("CBCircledClick", &T::CBCircledClick);
    c.Method("CB3DClick", &T::CB3DClick);
    c.Method("Edit1Change", &T::Edit1Change);
    c.Method("Edit2Change", &T::Edit2Change);
    c.Method("CBAutoXRClick", &T::CBAutoXRClick);
    c.Method("Edit3Change", &T::Edit3Change);
    c.Method("CBAutoYRClick", &T::CBAutoYRClick);
    c.Method("BBackClick", &T::BBackClick);
    c.Method("CBTranspClick", &T::CBTranspClick);
    c.Method("BGradientClick", &T::BGradientClick);
}

TCircledSeriesEditor::TCircledSeriesEditor(TComponent* AOwner) : TForm(AOwner) {}

void TCircledSeriesEditor::FormCreate(TObject*) {
    SetAlign(alClient);
}

void TCircledSeriesEditor::FormShow(TObject*) {
    // With no series the method leaves early; CanChange then stays false because Circled is null.
    Circled = PlotPageElement<TCircledSeries>(this);
    if (!Circled) return;
    // Held for the whole fill: ticking "Transparent" here must not clear the background.
    FLoading = true;
    CBCircled->SetChecked(Circled->Circled());
    // The 3D view belongs to the chart, not to the series, so a series without a chart shows the
    // box unticked and disabled.
    CB3D->SetChecked(Circled->ParentChart() && Circled->ParentChart()->View3D());
    CB3D->SetEnabled(Circled->ParentChart() != nullptr);
    UDRot->SetPosition(Circled->RotationAngle());
    UDX->SetPosition(Circled->CustomXRadius());
    // A custom radius of 0 stands for an automatic one; there is no separate flag to read.
    CBAutoXR->SetChecked(Circled->CustomXRadius() == 0);
    UDY->SetPosition(Circled->CustomYRadius());
    CBAutoYR->SetChecked(Circled->CustomYRadius() == 0);
    BBack->LinkProperty(Circled, "CircleBackColor");
    // No swatch while the circle has no background.
    TCircledSeries* series = Circled;
    // The lambda holds the series pointer itself, not the page, and each fill for a series
    // replaces it with one for that series.
    BBack->GetColorProc = [series] { return series->HasBackColor() ? series->CircleBackColor() : clNone; };
    BGradient->LinkGradient(Circled->CircleGradient());
    CBTransp->SetChecked(!Circled->HasBackColor());
    // "Transparent" can be ticked by hand but not unticked: once ticked it is disabled, until a
    // colour or a visible gradient gives a background and Opaque enables it again.
    CBTransp->SetEnabled(!CBTransp->Checked());
    FLoading = false;
}

// Ticks the box without letting its click handler act. The former flag is restored rather than
// cleared, so a call made during a fill does not end the fill's protection.
void TCircledSeriesEditor::SetAuto(TCheckBox* Box, bool Checked) {
    const bool loading = FLoading;
    FLoading = true;
    Box->SetChecked(Checked);
    FLoading = loading;
}

// Updates the "Transparent" box alone; no colour is written here. The raised flag keeps
// CBTranspClick out while the tick is removed.
void TCircledSeriesEditor::Opaque() {
    const bool loading = FLoading;
    FLoading = true;
    CBTransp->SetChecked(false);
    CBTransp->SetEnabled(true);
    FLoading = loading;
}

void TCircledSeriesEditor::CBCircledClick(TObject*) {
    if (CanChange()) Circled->SetCircled(CBCircled->Checked());
}

void TCircledSeriesEditor::CB3DClick(TObject*) {
    // This switches the view of the whole chart, so other series in it are affected too.
    if (CanChange() && Circled->ParentChart()) Circled->ParentChart()->SetView3D(CB3D->Checked());
}

void TCircledSeriesEditor::Edit1Change(TObject*) {
    int value = 0;
    if (CanChange() && Showing() && PlotSpinValue(UDRot, value)) Circled->SetRotationAngle(value);
}

void TCircledSeriesEditor::Edit2Change(TObject*) {
    int value = 0;
    // Input that PlotSpinValue does not accept leaves both the radius and the "auto" box
    // untouched.
    if (!CanChange() || !Showing() || !PlotSpinValue(UDX, value)) return;
    Circled->SetCustomXRadius(value);
    // Entering 40 stores 40 and unticks "auto"; entering 0 stores 0 and ticks it.
    SetAuto(CBAutoXR, value == 0);
}

void TCircledSeriesEditor::CBAutoXRClick(TObject*) {
    // Unticking by hand writes nothing: the radius stays 0 until a number is entered.
    if (!CanChange() || !CBAutoXR->Checked()) return;
    Circled->SetCustomXRadius(0);
    const bool loading = FLoading;
    FLoading = true;
    // Moving the spinner may fire Edit2Change, which would store the radius a second time, so the
    // flag is up around it.
    UDX->SetPosition(0);
    FLoading = loading;
}

void TCircledSeriesEditor::Edit3Change(TObject*) {
    int value = 0;
    if (!CanChange() || !Showing() || !PlotSpinValue(UDY, value)) return;
    Circled->SetCustomYRadius(value);
    SetAuto(CBAutoYR, value == 0);
}

// The vertical twin of CBAutoXRClick: ticking stores 0 and resets UDY under the flag.
void TCircledSeriesEditor::CBAutoYRClick(TObject*) {
    if (!CanChange() || !CBAutoYR->Checked()) return;
    Circled->SetCustomYRadius(0);
    const bool loading = FLoading;
    FLoading = true;
    UDY->SetPosition(0);
    FLoading = loading;
}

void TCircledSeriesEditor::BBackClick(TObject*) {
    if (Circled) Opaque();
}

void TCircledSeriesEditor::CBTranspClick(TObject*) {
    // A tick removed by Opaque ends here as well, so giving a background does not clear it again.
    if (!CanChange() || !CBTransp->Checked()) return;
    Circled->SetCircleBackColor(clPlotAuto);
    Circled->CircleGradient()->SetVisible(false);
    // The button takes its swatch from GetColorProc, so it has to be repainted to show that the
    // background is gone.
    BBack->Repaint();
    CBTransp->SetEnabled(false);
}

void TCircledSeriesEditor::BGradientClick(TObject*) {
    // A gradient that is not visible gives no background, so the "Transparent" box then keeps its
    // state.
    if (Circled && Circled->CircleGradient()->Visible()) Opaque();
}
