// PlotSeriesPageTools: what the editor pages of the series share.
#include "chart/editors/seriespages/PlotSeriesPageTools.h"

#include "chart/editors/editor/PlotEdiSeri.h"
#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/editors/dialogs/PlotPoEdi.h"
#include "chart/engine/PlotButtons.h"
#include "chart/engine/PlotEngine.h"
#include "chart/engine/PlotSeries.h"
#include "platform/rtl/SysUtils.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/win/Forms.h"

#include <cstdint>

// Links colour buttons to a series and adds tabs to the series editor that owns a page.
// PlotInsertPointerForm() goes through PlotInsertSeriesForm(), so both find the editor through the
// page's owner and give null when there is none. The one-line functions after them let callers
// work an up-down or page control they know only by forward declaration.
void PlotLinkSeriesColor(TButtonColor* Button, TChartSeries* Series) {
    Button->LinkProperty(Series, "SeriesColor");
    // The lambda keeps the bare series pointer, so the series must live for as long as the button
    // may ask for its colour.
    Button->GetColorProc = [Series] { return Series->GetSeriesColor(); };
    Button->Invalidate();
}

bool PlotPageInSeriesEditor(TComponent* Page) {
    return Page && dynamic_cast<TFormPlotSeries*>(Page->Owner());
}

TCustomForm* PlotInsertSeriesForm(TComponent* Page, TClass FormClass, int Position, TObject* Element,
                                  const AnsiString& Caption) {
    auto* host = Page ? dynamic_cast<TFormPlotSeries*>(Page->Owner()) : nullptr;
    return host ? host->InsertSeriesForm(FormClass, Position, Element, Caption) : nullptr;
}

TSeriesPointerEditor* PlotInsertPointerForm(TComponent* Control, TSeriesPointer* Pointer,
                                            const AnsiString& Caption) {
    // The cast is not checked at run time; it holds because the form class passed along is
    // TSeriesPointerEditor itself. A null result stays null.
    return static_cast<TSeriesPointerEditor*>(
        PlotInsertSeriesForm(Control, TSeriesPointerEditor::StaticClass(), 1, Pointer, Caption));
}

void PlotSetSpinPosition(TUpDown* UpDown, int Position) { UpDown->SetPosition(Position); }
int PlotSpinPosition(TUpDown* UpDown) { return UpDown->Position(); }
void PlotEnableSpin(TUpDown* UpDown, bool Enabled) { UpDown->SetEnabled(Enabled); }
void PlotShowSpin(TUpDown* UpDown, bool Visible) { UpDown->SetVisible(Visible); }
void PlotSetActivePage(TPageControl* Pages, TTabSheet* Tab) { Pages->SetActivePage(Tab); }

namespace {
// The classes the forms of the bar pages name, registered where their header may be included.
const bool gPlotSeriesPageToolsClasses = (RegisterClasses({TUpDown::StaticClass(), TPageControl::StaticClass(), TTabSheet::StaticClass()}),
                       true);
}  // namespace
