// PlotPieEdit: the editor page of pie series.
#include "chart/editors/seriespages/PlotPieEdit.h"
#include "chart/editors/dialogs/PlotNumberFields.h"

#include "chart/editors/seriespages/PlotCircledEdit.h"
#include "chart/editors/dialogs/PlotEdiGrad.h"
#include "chart/editors/chartpages/PlotEdiLege.h"
#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/editors/seriespages/PlotSeriesPageTools.h"
#include "chart/editors/dialogs/PlotShadowEditor.h"
#include "chart/engine/Chart.h"
#include "chart/engine/PlotButtons.h"
#include "chart/engine/PlotConst.h"
#include "chart/series/PlotPie.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdEdit.h"

#include <memory>

namespace {
// Shows a pie series in a form of controls and writes each edit straight back to it. FormShow
// looks up the series, fills the controls while FLoading is set, and adds the circled page as a
// further tab. The change handlers test CanChange first, so filling the controls does not write to
// the series, and without a series they do nothing. The form resource and the classes it needs are
// registered during static initialization, and DescribeClass ties the names in the resource to
// members and handlers.
const bool gPlotPieEditForm = RegisterFormResource("TPieSeriesEditor",
#include "PlotPieEdit.dfm.inc"
);
// RegisterClasses is called for its effect; the comma operator then yields true, so the constant
// has a value to hold and the call runs while the program's statics are initialized.
const bool gPlotPieEditClasses = (RegisterClasses({TPieSeriesEditor::StaticClass(), TEdit::StaticClass(),
                                        TUpDown::StaticClass(), TComboFlat::StaticClass(),
                                        TPageControl::StaticClass(), TTabSheet::StaticClass(),
                                        TButtonColor::StaticClass(), TButtonPen::StaticClass(),
                                        TButtonGradient::StaticClass()}),
                       true);
}  // namespace

KW_IMPLEMENT_CLASS(TPieSeriesEditor)
void TPieSeriesEditor::DescribeClass(TClassBuilder<TPieSeriesEditor>& c) {
    using T = TPieSeriesEditor;
    // The strings are the keys by which the form resource finds members and handlers. Renaming one
    // means changing the resource with it, or the control pointer stays null.
    c.Field("PageControl1", &T::PageControl1);
    c.Field("TabOptions", &T::TabOptions);
    c.Field("CBDark3d", &T::CBDark3d);
    c.Field("LExpBig", &T::LExpBig);
    c.Field("SEExpBig", &T::SEExpBig);
    c.Field("UDExpBig", &T::UDExpBig);
    c.Field("CBPatterns", &T::CBPatterns);
    c.Field("BPen", &T::BPen);
    c.Field("LAngle", &T::LAngle);
    c.Field("Edit1", &T::Edit1);
    c.Field("UDAngleSize", &T::UDAngleSize);
    c.Field("BShadow", &T::BShadow);
    c.Field("CBMarksAutoPosition", &T::CBMarksAutoPosition);
    c.Field("BGradient", &T::BGradient);
    c.Field("LDarkPen", &T::LDarkPen);
    c.Field("Edit2", &T::Edit2);
    c.Field("UpDown1", &T::UpDown1);
    c.Field("LMultiple", &T::LMultiple);
    c.Field("CBMultiple", &T::CBMultiple);
    c.Field("TabOther", &T::TabOther);
    c.Field("LOther", &T::LOther);
    c.Field("CBOther", &T::CBOther);
    c.Field("LOtherValue", &T::LOtherValue);
    c.Field("EOtherValue", &T::EOtherValue);
    c.Field("LOtherLabel", &T::LOtherLabel);
    c.Field("EOtherLabel", &T::EOtherLabel);
    c.Field("Button2", &T::Button2);
    c.Field("TabColors", &T::TabColors);
    c.Field("CBColorEach", &T::CBColorEach);
    c.Field("BColor", &T::BColor);
    c.Method("FormCreate", &T::FormCreate);
    c.Method("FormShow", &T::FormShow);
    c.Method("CBDark3dClick", &T::CBDark3dClick);
    c.Method("SEExpBigChange", &T::SEExpBigChange);
    c.Method("CBPatternsClick", &T::CBPatternsClick);
    c.Method("Edit1Change", &T::Edit1Change);
    c.Method("BShadowClick", &T::BShadowClick);
    c.Method("CBMarksAutoPositionClick", &T::CBMarksAutoPositionClick);
    c.Method("Edit2Change", &T::Edit2Change);
    c.Method("CBMultipleChange", &T::CBMultipleChange);
    c.Method("CBOtherChange", &T::CBOtherChange);
    c.Method("EOtherValueChange", &T::EOtherValueChange);
    c.Method("EOtherValueExit", &T::EOtherValueExit);
    c.Method("EOtherLabelChange", &T::EOtherLabelChange);
    c.Method("Button2Click", &T::Button2Click);
    c.Method("CBColorEachClick", &T::CBColorEachClick);
}

TPieSeriesEditor::TPieSeriesEditor(TComponent* AOwner) : TForm(AOwner) {}

void TPieSeriesEditor::FormCreate(TObject*) {
    // The control pointers must already be bound here. The page opens on the options tab whichever
    // tab the resource left active.
    SetAlign(alClient);
    PageControl1->SetActivePage(TabOptions);
}

// Each show reads the series afresh, so showing the page again picks up changes made elsewhere.
// Without a series it returns before touching FLoading, which starts out true.
void TPieSeriesEditor::FormShow(TObject*) {
    ThePie = PlotPageElement<TPieSeries>(this);
    if (!ThePie) return;
    // Setting a check box, position or text can raise the same event as a user's edit. While this
    // flag is set CanChange is false, so values being loaded are not written back half way
    // through.
    FLoading = true;
    CBDark3d->SetChecked(ThePie->Dark3D());
    // Dark sides only matter on a 3D chart. The parent is tested first because a series may belong
    // to no chart, and the box is then disabled.
    CBDark3d->SetEnabled(ThePie->ParentChart() && ThePie->ParentChart()->View3D());
    UDExpBig->SetPosition(ThePie->ExplodeBiggest());
    CBPatterns->SetChecked(ThePie->UsePatterns());
    BPen->LinkPen(ThePie->PiePen());
    UDAngleSize->SetPosition(ThePie->AngleSize());
    CBMarksAutoPosition->SetChecked(ThePie->AutoMarkPosition());
    BGradient->LinkGradient(ThePie->Gradient());
    BGradient->EditNoEnd = true;
    UpDown1->SetPosition(ThePie->DarkPen());
    // The combo items must stand in the order of TMultiPie: the ordinal becomes the item index
    // here, and CBMultipleChange casts the index back.
    CBMultiple->SetItemIndex(static_cast<int>(ThePie->MultiPie()));
    TPieOtherSlice* other = ThePie->OtherSlice();
    // The same pairing holds between these items and TPieOtherStyle, so a reordered list would
    // select the wrong style.
    CBOther->SetItemIndex(static_cast<int>(other->Style()));
    EOtherValue->SetText(FloatToStr(other->Value()));
    EOtherLabel->SetText(other->Text());
    // Called after the style is selected, because it reads the combo rather than the series.
    EnableOther();
    CBColorEach->SetChecked(ThePie->ColorEachPoint());
    PlotLinkSeriesColor(BColor, ThePie);
    // The colour button follows "Color Each" only when the user changes it: a
    // series coloured point by point can have its own colour chosen first.
    if (!CircledForm)
        CircledForm = static_cast<TCircledSeriesEditor*>(PlotInsertSeriesForm(
            this, TCircledSeriesEditor::StaticClass(), 1, ThePie, PlotMsg_GalleryCircled));
    // The pie has its own gradient and shadow: the circled page's background stays hidden.
    if (CircledForm) ShowControls(false, {CircledForm->BBack, CircledForm->CBTransp, CircledForm->BGradient});
    // Cleared only after the circled tab is in place, so events raised during its insertion are
    // ignored too.
    FLoading = false;
}

void TPieSeriesEditor::EnableOther() {
    // Index 0, the first style, and -1, no selection, both disable the value and label fields; an
    // index of 1 or more enables them.
    const bool grouping = CBOther->ItemIndex() > 0;
    for (TControl* c : std::initializer_list<TControl*>{LOtherValue, EOtherValue, LOtherLabel, EOtherLabel})
        c->SetEnabled(grouping);
}

void TPieSeriesEditor::CBDark3dClick(TObject*) {
    if (CanChange()) ThePie->SetDark3D(CBDark3d->Checked());
}

void TPieSeriesEditor::SEExpBigChange(TObject*) {
    int value = 0;
    // Showing() also drops changes raised while the page is not visible. The value is written only
    // when PlotSpinValue returns true, so the initial 0 is not stored by a rejected field.
    if (CanChange() && Showing() && PlotSpinValue(UDExpBig, value)) ThePie->SetExplodeBiggest(value);
}

void TPieSeriesEditor::CBPatternsClick(TObject*) {
    if (CanChange()) ThePie->SetUsePatterns(CBPatterns->Checked());
}

void TPieSeriesEditor::Edit1Change(TObject*) {
    int value = 0;
    if (CanChange() && Showing() && PlotSpinValue(UDAngleSize, value)) ThePie->SetAngleSize(value);
}

void TPieSeriesEditor::BShadowClick(TObject*) {
    // Tests only for a series, not FLoading: the dialog edits the shadow object itself and no
    // control value is copied.
    if (ThePie) EditPlotShadow(this, ThePie->Shadow());
}

void TPieSeriesEditor::CBMarksAutoPositionClick(TObject*) {
    if (CanChange()) ThePie->SetAutoMarkPosition(CBMarksAutoPosition->Checked());
}

void TPieSeriesEditor::Edit2Change(TObject*) {
    int value = 0;
    if (CanChange() && Showing() && PlotSpinValue(UpDown1, value)) ThePie->SetDarkPen(value);
}

void TPieSeriesEditor::CBMultipleChange(TObject*) {
    // An index of -1 means nothing is selected, and casting it would give a TMultiPie outside the
    // listed choices.
    if (CanChange() && CBMultiple->ItemIndex() >= 0)
        ThePie->SetMultiPie(static_cast<TMultiPie>(CBMultiple->ItemIndex()));
}

void TPieSeriesEditor::CBOtherChange(TObject*) {
    if (!CanChange() || CBOther->ItemIndex() < 0) return;
    // The style is stored first, then the dependent fields follow the new selection.
    ThePie->OtherSlice()->SetStyle(static_cast<TPieOtherStyle>(CBOther->ItemIndex()));
    EnableOther();
}

void TPieSeriesEditor::EOtherValueChange(TObject*) {
    // Written once the text is a number: "-" or "1e" on the way to one is not.
    double value = 0;
    // Each number passed on the way is stored: typing "12" writes 1 and then 12.
    if (CanChange() && PlotTypedFloat(EOtherValue, value)) ThePie->OtherSlice()->SetValue(value);
}

// Hands over the value the series holds now, which is the last number accepted while typing, not
// the text that failed.
void TPieSeriesEditor::EOtherValueExit(TObject*) {
    // Leaving the field as the page goes away asks nothing.
    if (CanChange() && !ComponentState().Contains(csDestroying))
        PlotCheckFloatEdit(EOtherValue, FloatToStr(ThePie->OtherSlice()->Value()));
}

void TPieSeriesEditor::EOtherLabelChange(TObject*) {
    // Every text is accepted, an empty one included, so no check is needed when the field is left.
    if (CanChange()) ThePie->OtherSlice()->SetText(EOtherLabel->Text());
}

void TPieSeriesEditor::Button2Click(TObject*) {
    if (ThePie) EditChartLegend(this, ThePie->OtherSlice()->Legend());
}

void TPieSeriesEditor::CBColorEachClick(TObject*) {
    if (!CanChange()) return;
    ThePie->SetColorEachPoint(CBColorEach->Checked());
    // Read back from the series, so the button matches what was stored. FormShow leaves this state
    // alone on purpose.
    BColor->SetEnabled(!ThePie->ColorEachPoint());
}
