// PlotFLineEdi: the editor page of fast line series.
#include "chart/editors/seriespages/PlotFLineEdi.h"

#include "chart/editors/seriespages/PlotSeriesPageTools.h"
#include "chart/engine/PlotFastLine.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdComboBox.h"

namespace {
// Extends the pen dialog into a page for a fast line series. FormShow hands the series' own pen to
// the inherited dialog, so pen edits reach the series directly, and loads the added check boxes.
// Their handlers write back through CanChange, which refuses while FFilling is true or no series
// is set.
const bool gPlotFLineEdiForm = RegisterFormResource("TFastLineSeriesEditor",
#include "PlotFLineEdi.dfm.inc"
);
const bool gPlotFLineEdiClasses = (RegisterClasses({TFastLineSeriesEditor::StaticClass(), TGroupBox::StaticClass()}), true);
}  // namespace

KW_IMPLEMENT_CLASS(TFastLineSeriesEditor)
void TFastLineSeriesEditor::DescribeClass(TClassBuilder<TFastLineSeriesEditor>& c) {
    using T = TFastLineSeriesEditor;
    c.Field("CBDrawAll", &T::CBDrawAll);
    c.Field("GBStair", &T::GBStair);
    c.Field("CBStairs", &T::CBStairs);
    c.Field("CBInvStairs", &T::CBInvStairs);
    c.Field("CBNulls", &T::CBNulls);
    c.Method("FormCreate", &T::FormCreate);
    c.Method("FormShow", &T::FormShow);
    c.Method("BColorClick", &T::BColorClick);
    c.Method("CBDrawAllClick", &T::CBDrawAllClick);
    c.Method("CBStairsClick", &T::CBStairsClick);
    c.Method("CBInvStairsClick", &T::CBInvStairsClick);
    c.Method("CBNullsClick", &T::CBNullsClick);
}

TFastLineSeriesEditor::TFastLineSeriesEditor(TComponent* AOwner) : TPenDialog(AOwner) {}

void TFastLineSeriesEditor::FormCreate(TObject*) {
    SetAlign(alClient);
}

void TFastLineSeriesEditor::FormShow(TObject* Sender) {
    TheSeries = PlotPageElement<TFastLineSeries>(this);
    // Leaving here keeps FFilling as it was, and the null series alone already blocks the check
    // box handlers.
    if (!TheSeries) return;
    FFilling = true;
    // Must come before the inherited FormShow, which fills the pen controls from ThePen.
    ThePen = TheSeries->Pen();
    CBDrawAll->SetChecked(TheSeries->DrawAllPoints());
    CBStairs->SetChecked(TheSeries->Stairs());
    CBInvStairs->SetChecked(TheSeries->InvertedStairs());
    CBInvStairs->SetEnabled(TheSeries->Stairs());
    CBNulls->SetChecked(TheSeries->IgnoreNulls());
    // Called while FFilling is still true, so the inherited loading cannot trigger writes to the
    // series either.
    TPenDialog::FormShow(Sender);
    FFilling = false;
}

void TFastLineSeriesEditor::BColorClick(TObject* Sender) {
    // The inherited handler goes first because it changes the pen's colour; the next step copies
    // the result to the series, keeping line and series colour equal.
    TPenDialog::BColorClick(Sender);
    if (TheSeries && ThePen) TheSeries->SetSeriesColor(ThePen->Color());
    CBStyle->Invalidate();
}

void TFastLineSeriesEditor::CBDrawAllClick(TObject*) {
    if (CanChange()) TheSeries->SetDrawAllPoints(CBDrawAll->Checked());
}

void TFastLineSeriesEditor::CBStairsClick(TObject*) {
    if (!CanChange()) return;
    TheSeries->SetStairs(CBStairs->Checked());
    // Inverting has no meaning without stairs, so its box follows this one, just as FormShow sets
    // it on loading.
    CBInvStairs->SetEnabled(CBStairs->Checked());
}

void TFastLineSeriesEditor::CBInvStairsClick(TObject*) {
    if (CanChange()) TheSeries->SetInvertedStairs(CBInvStairs->Checked());
}

void TFastLineSeriesEditor::CBNullsClick(TObject*) {
    if (CanChange()) TheSeries->SetIgnoreNulls(CBNulls->Checked());
}
