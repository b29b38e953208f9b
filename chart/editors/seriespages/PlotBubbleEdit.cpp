// PlotBubbleEdit: the editor page of bubble series.
#include "chart/editors/seriespages/PlotBubbleEdit.h"
#include "chart/editors/dialogs/PlotNumberFields.h"

#include "chart/editors/seriespages/PlotSeriesPageTools.h"
#include "chart/series/PlotBubble.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdEdit.h"

namespace {
// Adds a transparency field to the pointer editor for use with bubble series. FormShow lets the
// inherited page set itself up, then fills the new field and hides the inherited CBDrawPoint box.
// Edit1Change writes later edits back to the series.
const bool gPlotBubbleEditForm = RegisterFormResource("TBubbleSeriesEditor",
#include "PlotBubbleEdit.dfm.inc"
);
const bool gPlotBubbleEditClasses = (RegisterClasses({TBubbleSeriesEditor::StaticClass()}), true);
}  // namespace

KW_IMPLEMENT_CLASS(TBubbleSeriesEditor)
void TBubbleSeriesEditor::DescribeClass(TClassBuilder<TBubbleSeriesEditor>& c) {
    using T = TBubbleSeriesEditor;
    c.Field("LTransp", &T::LTransp);
    c.Field("Edit1", &T::Edit1);
    c.Field("UDTransp", &T::UDTransp);
    c.Method("FormShow", &T::FormShow);
    c.Method("Edit1Change", &T::Edit1Change);
}

TBubbleSeriesEditor::TBubbleSeriesEditor(TComponent* AOwner) : TSeriesPointerEditor(AOwner) {}

// Gives null when TheSeries is null or is not a bubble series, so callers test the result.
TBubbleSeries* TBubbleSeriesEditor::Bubble() const { return dynamic_cast<TBubbleSeries*>(TheSeries); }

void TBubbleSeriesEditor::FormShow(TObject* Sender) {
    // Runs first, so the inherited controls are set up before this page adjusts them.
    TSeriesPointerEditor::FormShow(Sender);
    TBubbleSeries* bubble = Bubble();
    if (!bubble) return;
    // Keeps the SetPosition call below from being written back through Edit1Change.
    FLoading = true;
    UDTransp->SetPosition(bubble->GetTransparency());
    CBDrawPoint->SetVisible(false);
    FLoading = false;
}

void TBubbleSeriesEditor::Edit1Change(TObject*) {
    int value = 0;
    if (!FLoading && Bubble() && Showing() && PlotSpinValue(UDTransp, value)) Bubble()->SetTransparency(value);
}
