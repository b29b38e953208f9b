// PlotStackBarEdit: the stacking options of a bar series.
#include "chart/editors/seriespages/PlotStackBarEdit.h"

#include "chart/editors/dialogs/PlotNumberFields.h"
#include "chart/editors/seriespages/PlotSeriesPageTools.h"
#include "chart/series/PlotBar.h"
#include "platform/rtl/SysUtils.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdEdit.h"

// Edits how a bar series is stacked and where its bars start. FormShow() loads the controls under
// FLoading, and the handlers write each change to the series through CanChange(). EnableGroup()
// runs after loading and after a change of mode to keep the group controls in step.
TStackBarSeriesEditor::TStackBarSeriesEditor(TComponent* AOwner) : TForm(AOwner) {}

void TStackBarSeriesEditor::FormCreate(TObject*) {
    SetAlign(alClient);
}

void TStackBarSeriesEditor::FormShow(TObject*) {
    Bar = PlotPageElement<TCustomBarSeries>(this);
    if (!Bar) return;
    FLoading = true;
    CBYOrigin->SetChecked(Bar->UseYOrigin());
    EYOrigin->SetEnabled(Bar->UseYOrigin());
    EYOrigin->SetText(FloatToStr(Bar->YOrigin()));
    // The edit falls back to the origin in force, or to its own text when no series is bound.
    PlotKeepPlainNumber(EYOrigin, [this] { return Bar ? FloatToStr(Bar->YOrigin()) : EYOrigin->Text(); });
    RGMultiBar->SetItemIndex(static_cast<int>(Bar->MultiBar()));
    PlotSetSpinPosition(UDGroup, Bar->StackGroup());
    EnableGroup();
    FLoading = false;
}

void TStackBarSeriesEditor::EnableGroup() {
    // A stack group counts only in the two stacked modes; without a series the controls are
    // disabled too.
    const bool stacked = Bar && (Bar->MultiBar() == mbStacked || Bar->MultiBar() == mbStacked100);
    LGroup->SetEnabled(stacked);
    EGroup->SetEnabled(stacked);
    PlotEnableSpin(UDGroup, stacked);
}

void TStackBarSeriesEditor::CBYOriginClick(TObject*) {
    if (!CanChange()) return;
    Bar->SetUseYOrigin(CBYOrigin->Checked());
    EYOrigin->SetEnabled(CBYOrigin->Checked());
    // Focusing a control that cannot take the focus raises an error, hence the test first.
    if (EYOrigin->Enabled() && EYOrigin->CanFocus()) EYOrigin->SetFocus();
}

void TStackBarSeriesEditor::EYOriginChange(TObject*) {
    // A text that is no number (yet) keeps the origin in force.
    double value = 0;
    if (CanChange() && PlotTypedFloat(EYOrigin, value)) Bar->SetYOrigin(value);
}

void TStackBarSeriesEditor::RGMultiBarClick(TObject*) {
    if (!CanChange() || RGMultiBar->ItemIndex() < 0) return;
    Bar->SetMultiBar(static_cast<TMultiBar>(RGMultiBar->ItemIndex()));
    // Must follow SetMultiBar(), because the mode is read from the series and not from the radio
    // group.
    EnableGroup();
}

void TStackBarSeriesEditor::EGroupChange(TObject*) {
    int value = 0;
    if (CanChange() && Showing() && PlotSpinValue(UDGroup, value)) Bar->SetStackGroup(value);
}
