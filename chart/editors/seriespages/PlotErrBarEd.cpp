// PlotErrBarEd: the error series page (its class description and start-up
// are in PlotBarSeriesPages).
#include "chart/editors/seriespages/PlotErrBarEd.h"

#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/editors/seriespages/PlotSeriesPageTabs.h"
#include "chart/editors/seriespages/PlotSeriesPageTools.h"
#include "chart/engine/PlotConst.h"
#include "chart/series/ErrorBar.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdEdit.h"

// Edits the width, unit, style, colours and pen of an error series. FormShow loads them with
// FLoading set, and the change handlers write back only after it is cleared. The dynamic type of
// the series decides what else appears: a style choice for one kind, an extra bar tab for another.
void TErrorSeriesEditor::FormCreate(TObject*) { FLoading = true; }

void TErrorSeriesEditor::FormShow(TObject*) {
    FLoading = true;
    ErrorSeries = PlotPageElement<TCustomErrorSeries>(this);
    if (ErrorSeries) {
        // Loaded through PlotSetSpinPosition and read back in SEBarwidthChange through
        // PlotSpinPosition; keep the two calls paired.
        PlotSetSpinPosition(UDBarWidth, ErrorSeries->ErrorWidth());
        RGWidthUnit->SetItemIndex(static_cast<int>(ErrorSeries->ErrorWidthUnits()));
        // The style group shows only for a TErrorSeries, yet its index is loaded for every kind.
        RGStyle->SetVisible(dynamic_cast<TErrorSeries*>(ErrorSeries) != nullptr);
        RGStyle->SetItemIndex(static_cast<int>(ErrorSeries->ErrorStyle()));
        CBColorEach->SetChecked(ErrorSeries->ColorEachPoint());
        BPen->LinkPen(ErrorSeries->ErrorPen());
        if (!BarForm && dynamic_cast<TErrorBarSeries*>(ErrorSeries))
            BarForm = PlotInsertSeriesTab(this, "TBarSeriesEditor", ErrorSeries, PlotMsg_GalleryBar);
    }
    FLoading = false;
}

void TErrorSeriesEditor::SEBarwidthChange(TObject*) {
    if (ErrorSeries && !FLoading && Showing()) ErrorSeries->SetErrorWidth(PlotSpinPosition(UDBarWidth));
}

void TErrorSeriesEditor::RGWidthUnitClick(TObject*) {
    // With no item selected the index is -1, which is no valid unit. Otherwise the index is the
    // enum's number, so the first item writes 0.
    if (ErrorSeries && !FLoading && RGWidthUnit->ItemIndex() >= 0)
        ErrorSeries->SetErrorWidthUnits(static_cast<TErrorWidthUnits>(RGWidthUnit->ItemIndex()));
}

void TErrorSeriesEditor::RGStyleClick(TObject*) {
    if (ErrorSeries && !FLoading && Showing() && RGStyle->ItemIndex() >= 0)
        ErrorSeries->SetErrorStyle(static_cast<TErrorSeriesStyle>(RGStyle->ItemIndex()));
}

void TErrorSeriesEditor::CBColorEachClick(TObject*) {
    if (ErrorSeries && !FLoading) ErrorSeries->SetColorEachPoint(CBColorEach->Checked());
}

// Runs after the pen dialog closed with OK: a plain error series takes the
// pen's colour as its own.
void TErrorSeriesEditor::BPenClick(TObject*) {
    // An error bar series is left out, so changing its error pen does not recolour its bars.
    if (ErrorSeries && !dynamic_cast<TErrorBarSeries*>(ErrorSeries))
        ErrorSeries->SetSeriesColor(ErrorSeries->ErrorPen()->Color());
}
