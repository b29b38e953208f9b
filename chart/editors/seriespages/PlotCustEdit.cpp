// PlotCustEdit: the editor page of line series.
#include "chart/editors/seriespages/PlotCustEdit.h"
#include "chart/editors/dialogs/PlotNumberFields.h"

#include "chart/editors/dialogs/PlotBrushDlg.h"
#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/editors/dialogs/PlotPoEdi.h"
#include "chart/editors/seriespages/PlotSeriesPageTools.h"
#include "chart/editors/dialogs/PlotShadowEditor.h"
#include "chart/engine/PlotButtons.h"
#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotSeries.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdEdit.h"

#include <memory>

namespace {
// Connects the controls of a line page to one series. FormShow fetches the series, copies its
// settings into the controls and then lets the change handlers work, which write each new value
// straight back to it. They share TheSeries and FLoading: while the first is null or the second is
// true, CanChange turns the check box, stack and height handlers into no-ops. The border, brush
// and shadow buttons test only for a series, since filling the page does not click them.
const bool gPlotCustEditForm = RegisterFormResource("TCustomSeriesEditor",
#include "PlotCustEdit.dfm.inc"
);
// The comma expression runs the registration for its effect and yields true, so it happens during
// static initialization, before any page is created.
const bool gPlotCustEditClasses = (RegisterClasses({TCustomSeriesEditor::StaticClass(), TEdit::StaticClass(),
                                        TGroupBox::StaticClass(), TUpDown::StaticClass(), TComboFlat::StaticClass(),
                                        TButtonColor::StaticClass(), TButtonPen::StaticClass()}),
                       true);
}  // namespace

KW_IMPLEMENT_CLASS(TCustomSeriesEditor)
void TCustomSeriesEditor::DescribeClass(TClassBuilder<TCustomSeriesEditor>& c) {
    // Each string is the name the form resource uses for the control, so renaming one there means
    // changing it here too.
    c.Field("BLineBorder", &TCustomSeriesEditor::BLineBorder);
    c.Field("BLineColor", &TCustomSeriesEditor::BLineColor);
    c.Field("CBColorEach", &TCustomSeriesEditor::CBColorEach);
    c.Field("CheckBox1", &TCustomSeriesEditor::CheckBox1);
    c.Field("LStack", &TCustomSeriesEditor::LStack);
    c.Field("CBStack", &TCustomSeriesEditor::CBStack);
    c.Field("CBClick", &TCustomSeriesEditor::CBClick);
    c.Field("GBStair", &TCustomSeriesEditor::GBStair);
    c.Field("CBStairs", &TCustomSeriesEditor::CBStairs);
    c.Field("CBInvStairs", &TCustomSeriesEditor::CBInvStairs);
    c.Field("CBDark3D", &TCustomSeriesEditor::CBDark3D);
    c.Field("LHeight", &TCustomSeriesEditor::LHeight);
    c.Field("EHeight", &TCustomSeriesEditor::EHeight);
    c.Field("UDHeight", &TCustomSeriesEditor::UDHeight);
    c.Field("BBrush", &TCustomSeriesEditor::BBrush);
    c.Field("BOutline", &TCustomSeriesEditor::BOutline);
    c.Field("Button1", &TCustomSeriesEditor::Button1);
    c.Method("FormCreate", &TCustomSeriesEditor::FormCreate);
    c.Method("FormShow", &TCustomSeriesEditor::FormShow);
    c.Method("BLineBorderClick", &TCustomSeriesEditor::BLineBorderClick);
    c.Method("BLineColorClick", &TCustomSeriesEditor::BLineColorClick);
    c.Method("CBColorEachClick", &TCustomSeriesEditor::CBColorEachClick);
    c.Method("CheckBox1Click", &TCustomSeriesEditor::CheckBox1Click);
    c.Method("CBStackChange", &TCustomSeriesEditor::CBStackChange);
    c.Method("CBClickClick", &TCustomSeriesEditor::CBClickClick);
    c.Method("CBStairsClick", &TCustomSeriesEditor::CBStairsClick);
    c.Method("CBInvStairsClick", &TCustomSeriesEditor::CBInvStairsClick);
    c.Method("CBDark3DClick", &TCustomSeriesEditor::CBDark3DClick);
    c.Method("EHeightChange", &TCustomSeriesEditor::EHeightChange);
    c.Method("BBrushClick", &TCustomSeriesEditor::BBrushClick);
    c.Method("Button1Click", &TCustomSeriesEditor::Button1Click);
}

TCustomSeriesEditor::TCustomSeriesEditor(TComponent* AOwner) : TForm(AOwner) {}

void TCustomSeriesEditor::FormCreate(TObject*) {
    SetAlign(alClient);
}

void TCustomSeriesEditor::FormShow(TObject*) {
    TheSeries = PlotPageElement<TCustomSeries>(this);
    if (!TheSeries) return;
    // Set before the first control is filled, because setting a check box or spin position can
    // fire its change handler, which would write half-loaded values back to the series.
    FLoading = true;
    BLineBorder->LinkPen(TheSeries->LinePen());
    PlotLinkSeriesColor(BLineColor, TheSeries);
    CBColorEach->SetChecked(TheSeries->ColorEachPoint());
    CheckBox1->SetChecked(TheSeries->ColorEachLine());
    // The list index is the enum's number, here and in CBStackChange: a stack value of 2 selects
    // the third item, and picking the third item writes 2 back. The items must therefore stay in
    // enum order.
    CBStack->SetItemIndex(static_cast<int>(TheSeries->Stacked()));
    CBClick->SetChecked(TheSeries->ClickableLine());
    CBStairs->SetChecked(TheSeries->Stairs());
    CBInvStairs->SetChecked(TheSeries->InvertedStairs());
    CBInvStairs->SetEnabled(TheSeries->Stairs());
    CBDark3D->SetChecked(TheSeries->Dark3D());
    UDHeight->SetPosition(TheSeries->LineHeight());
    BOutline->LinkPen(TheSeries->OutLine());
    // Series that are not line series lose the pattern, outline, stairs and 3D ribbon controls;
    // the shadow button stays.
    if (!TheSeries->InheritsFrom(TLineSeries::StaticClass()))
        ShowControls(false, {BBrush, BOutline, GBStair, CBDark3D, LHeight, EHeight, UDHeight});
    // FormShow can run many times, so the stored pointer keeps a second show from adding another
    // tab.
    if (!PointerForm) PointerForm = PlotInsertPointerForm(this, TheSeries->Pointer(), PlotMsg_GalleryPoint);
    FLoading = false;
}

void TCustomSeriesEditor::BLineBorderClick(TObject*) {
    if (!TheSeries) return;
    // The pen's colour becomes the series colour only when there is no chart or the chart is flat;
    // in a 3D chart the two stay separate.
    if (!TheSeries->ParentChart() || !TheSeries->ParentChart()->View3D())
        TheSeries->SetSeriesColor(TheSeries->LinePen()->Color());
    BLineColor->Repaint();
}

// Writes nothing to the series; it only redraws the pen button, whose linked pen may look
// different after a colour change.
void TCustomSeriesEditor::BLineColorClick(TObject*) { BLineBorder->Repaint(); }

void TCustomSeriesEditor::CBColorEachClick(TObject*) {
    if (CanChange()) TheSeries->SetColorEachPoint(CBColorEach->Checked());
}

void TCustomSeriesEditor::CheckBox1Click(TObject*) {
    if (CanChange()) TheSeries->SetColorEachLine(CheckBox1->Checked());
}

void TCustomSeriesEditor::CBStackChange(TObject*) {
    // An index of -1 means no item is selected and must not be cast to the enum.
    if (CanChange() && CBStack->ItemIndex() >= 0)
        TheSeries->SetStacked(static_cast<TCustomSeriesStack>(CBStack->ItemIndex()));
}

void TCustomSeriesEditor::CBClickClick(TObject*) {
    if (CanChange()) TheSeries->SetClickableLine(CBClick->Checked());
}

void TCustomSeriesEditor::CBStairsClick(TObject*) {
    if (!CanChange()) return;
    TheSeries->SetStairs(CBStairs->Checked());
    // Only the check box is disabled; the series keeps its inverted setting, which applies again
    // once stairs are turned back on.
    CBInvStairs->SetEnabled(CBStairs->Checked());
}

void TCustomSeriesEditor::CBInvStairsClick(TObject*) {
    if (CanChange()) TheSeries->SetInvertedStairs(CBInvStairs->Checked());
}

void TCustomSeriesEditor::CBDark3DClick(TObject*) {
    if (CanChange()) TheSeries->SetDark3D(CBDark3D->Checked());
}

void TCustomSeriesEditor::EHeightChange(TObject*) {
    int value = 0;
    // Tests run left to right, so the spin control is read only on a visible, loaded page, and the
    // height is written only when PlotSpinValue reports success.
    if (CanChange() && Showing() && PlotSpinValue(UDHeight, value)) TheSeries->SetLineHeight(value);
}

void TCustomSeriesEditor::BBrushClick(TObject*) {
    if (TheSeries) EditChartBrush(this, TheSeries->Brush());
}

void TCustomSeriesEditor::Button1Click(TObject*) {
    if (!TheSeries) return;
    // The pointer owns the dialog and deletes it when the handler returns, which is after
    // ShowModal has ended.
    std::unique_ptr<TPlotShadowEditor> editor(
        static_cast<TPlotShadowEditor*>(PlotCreateForm(TPlotShadowEditor::StaticClass(), this)));
    // Must be set before ShowModal, so that the dialog edits this series' shadow.
    editor->TheShadow = TheSeries->Shadow();
    editor->BOK->SetVisible(true);
    ShowControls(false, {editor->CBSmooth, editor->Label3, editor->EShadowTransp, editor->UDShadowTransp});
    editor->ShowModal();
}
