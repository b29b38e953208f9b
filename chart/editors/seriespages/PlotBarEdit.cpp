// PlotBarEdit: the editor page of bar series.
#include "chart/editors/seriespages/PlotBarEdit.h"
#include "chart/editors/dialogs/PlotNumberFields.h"

#include "chart/editors/dialogs/PlotBrushDlg.h"
#include "chart/editors/dialogs/PlotEdiGrad.h"
#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/editors/seriespages/PlotSeriesPageTools.h"
#include "chart/editors/seriespages/PlotStackBarEdit.h"
#include "chart/engine/PlotButtons.h"
#include "chart/engine/PlotConst.h"
#include "chart/series/PlotBar.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdEdit.h"

// Moves the settings of a bar series between the series and a two-tab form. FormShow finds the
// series, fills the controls under FLoading and adds the stacking page; the handlers then write
// each change back at once. EnableStyleControls and EnableColor keep the dependent controls in
// step with the chosen style and with point colouring, and run both after the fill and after the
// changes that affect them.
TBarSeriesEditor::TBarSeriesEditor(TComponent* AOwner) : TForm(AOwner) {}

void TBarSeriesEditor::FormCreate(TObject*) {
    SetAlign(alClient);
    PlotSetActivePage(PageControl1, TabFormat);
}

void TBarSeriesEditor::FormShow(TObject*) {
    Bar = PlotPageElement<TCustomBarSeries>(this);
    if (!Bar) return;
    FLoading = true;
    // The enum value serves directly as the combo index, so the items must stand in the order of
    // TBarStyle.
    CBBarStyle->SetItemIndex(static_cast<int>(Bar->BarStyle()));
    BBarPen->LinkPen(Bar->BarPen());
    CBColorEach->SetChecked(Bar->ColorEachPoint());
    PlotLinkSeriesColor(BBarColor, Bar);
    EnableColor();
    BTickLines->LinkPen(Bar->TickLines());
    PlotSetSpinPosition(UDBevel, Bar->BevelSize());
    CBDarkBar->SetChecked(Bar->Dark3D());
    PlotSetSpinPosition(UDBarWidth, Bar->BarWidthPercent());
    PlotSetSpinPosition(UDBarOffset, Bar->OffsetPercent());
    PlotSetSpinPosition(UDDepth, Bar->DepthPercent());
    CBBarSideMargins->SetChecked(Bar->SideMargins());
    CBMarksAutoPosition->SetChecked(Bar->AutoMarkPosition());
    // Must follow the SetItemIndex call above, because it reads the style from the combo and not
    // from the series.
    EnableStyleControls();
    // FormShow can run again for the same page; the kept pointer prevents a second stacking tab.
    if (!StackForm)
        StackForm = PlotInsertSeriesForm(this, TStackBarSeriesEditor::StaticClass(), 1, Bar, PlotMsg_Stack);
    FLoading = false;
}

void TBarSeriesEditor::EnableStyleControls() {
    const int style = CBBarStyle->ItemIndex();
    BGradient->SetEnabled(style == bsRectangle || style == bsRectGradient);
    const bool bevel = style == bsBevel;
    LBevel->SetEnabled(bevel);
    EBevel->SetEnabled(bevel);
    PlotEnableSpin(UDBevel, bevel);
}

// Needs a non-null Bar, which its callers check first.
void TBarSeriesEditor::EnableColor() {
    BBarColor->SetEnabled(!Bar->ColorEachPoint());
    if (BBarColor->Enabled()) BBarColor->Repaint();
}

void TBarSeriesEditor::CBBarStyleChange(TObject*) {
    // A combo without a selection has index -1, which is no valid bar style.
    if (!CanChange() || CBBarStyle->ItemIndex() < 0) return;
    Bar->SetBarStyle(static_cast<TBarStyle>(CBBarStyle->ItemIndex()));
    EnableStyleControls();
}

void TBarSeriesEditor::BBarBrushClick(TObject*) {
    if (Bar) EditChartBrush(this, Bar->BarBrush());
}

void TBarSeriesEditor::CBColorEachClick(TObject*) {
    if (!CanChange()) return;
    Bar->SetColorEachPoint(CBColorEach->Checked());
    EnableColor();
}

// Switches the bar to the gradient style before opening the gradient dialog. The combo is updated
// under FLoading so that CBBarStyleChange does not write the style a second time, which is why
// EnableStyleControls is called by hand. The previous flag is restored rather than cleared, so a
// fill in progress stays protected.
void TBarSeriesEditor::BGradientClick(TObject*) {
    if (!Bar) return;
    Bar->SetBarStyle(bsRectGradient);
    const bool loading = FLoading;
    FLoading = true;
    CBBarStyle->SetItemIndex(bsRectGradient);
    FLoading = loading;
    EnableStyleControls();
    EditPlotGradient(this, Bar->Gradient(), true, true);
}

void TBarSeriesEditor::EBevelChange(TObject*) {
    int value = 0;
    if (CanChange() && Showing() && PlotSpinValue(UDBevel, value)) Bar->SetBevelSize(value);
}

void TBarSeriesEditor::CBDarkBarClick(TObject*) {
    if (CanChange()) Bar->SetDark3D(CBDarkBar->Checked());
}

void TBarSeriesEditor::SEBarwidthChange(TObject*) {
    int value = 0;
    if (CanChange() && Showing() && PlotSpinValue(UDBarWidth, value)) Bar->SetBarWidthPercent(value);
}

void TBarSeriesEditor::SEBarOffsetChange(TObject*) {
    int value = 0;
    if (CanChange() && Showing() && PlotSpinValue(UDBarOffset, value)) Bar->SetOffsetPercent(value);
}

// Edit1 is the text field that goes with the depth spin UDDepth.
void TBarSeriesEditor::Edit1Change(TObject*) {
    int value = 0;
    if (CanChange() && Showing() && PlotSpinValue(UDDepth, value)) Bar->SetDepthPercent(value);
}

void TBarSeriesEditor::CBBarSideMarginsClick(TObject*) {
    if (CanChange()) Bar->SetSideMargins(CBBarSideMargins->Checked());
}

void TBarSeriesEditor::CBMarksAutoPositionClick(TObject*) {
    if (CanChange()) Bar->SetAutoMarkPosition(CBMarksAutoPosition->Checked());
}
