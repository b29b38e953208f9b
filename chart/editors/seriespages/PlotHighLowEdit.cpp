// PlotHighLowEdit: the high-low series page (its class description and
// start-up are in PlotBarSeriesPages).
#include "chart/editors/seriespages/PlotHighLowEdit.h"
#include "chart/editors/seriespages/PlotSeriesPageTools.h"

#include "chart/editors/dialogs/PlotBrushDlg.h"
#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/editors/seriespages/PlotSeriesPageTabs.h"
#include "chart/editors/seriespages/PlotSeriesPageTools.h"
#include "chart/series/ErrorBar.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdEdit.h"

// Fills the page's controls from a high-low series when the page is shown and writes each edit
// straight back to that series. FLoading is true from creation until FormShow ends, so change
// events raised while the controls are being filled do not reach the series. The two brush buttons
// open a dialog on the series' own brushes and need only a bound series.
void THighLowEditor::FormCreate(TObject*) { FLoading = true; }

void THighLowEditor::FormShow(TObject*) {
    FLoading = true;
    HighLow = PlotPageElement<THighLowSeries>(this);
    if (HighLow) {
        BPen->LinkPen(HighLow->Pen());
        BHighPen->LinkPen(HighLow->HighPen());
        BLowPen->LinkPen(HighLow->LowPen());
        CBColorEach->SetChecked(HighLow->ColorEachPoint());
        PlotLinkSeriesColor(BColor, HighLow);
        PlotSetSpinPosition(UDTransp, HighLow->Transparency());
    }
    FLoading = false;
}

void THighLowEditor::BBrushClick(TObject*) {
    if (HighLow) EditChartBrush(this, HighLow->HighBrush());
}

void THighLowEditor::BLowBrushClick(TObject*) {
    if (HighLow) EditChartBrush(this, HighLow->LowBrush());
}

void THighLowEditor::CBColorEachClick(TObject*) {
    if (HighLow && !FLoading) HighLow->SetColorEachPoint(CBColorEach->Checked());
}

void THighLowEditor::Edit1Change(TObject*) {
    // Showing() keeps out changes the edit reports while the page is not on screen.
    if (HighLow && !FLoading && Showing()) HighLow->SetTransparency(PlotSpinPosition(UDTransp));
}
