// PlotSeriesPageTabs: tabs added to the series editor, number fields.
#include "chart/editors/seriespages/PlotSeriesPageTabs.h"

#include "chart/editors/dialogs/PlotEdiGrad.h"
#include "chart/editors/editor/PlotEdiSeri.h"
#include "chart/editors/dialogs/PlotLisB.h"
#include "chart/tools/RazAradeGrid.h"
#include "chart/editors/dialogs/PlotPenDlg.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TypInfo.h"
#include "platform/services/Dialogs.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/StdEdit.h"
#include "platform/stdctrls/StdComboBox.h"

namespace {
// Registers the control classes by name during static initialisation and adds further tabs to the
// series editor that owns a page. The form for such a tab is found by its class name, so a page
// can add another page without including its header.
const bool gControls = (PlotRegisterPageControls(), true);
}  // namespace

void PlotRegisterPageControls() {
    RegisterClasses({TEdit::StaticClass(), TComboBox::StaticClass(), TButtonColor::StaticClass(),
                     TButtonPen::StaticClass(), TButtonGradient::StaticClass(), TChartListBox::StaticClass(),
                     TChartGrid::StaticClass(), TChartGridNavigator::StaticClass()});
}

TCustomForm* PlotInsertSeriesTab(TCustomForm* Page, const AnsiString& ClassName, TObject* Element,
                                 const AnsiString& Caption) {
    auto* host = Page ? dynamic_cast<TFormPlotSeries*>(Page->Owner()) : nullptr;
    if (!host) return nullptr;
    // Looked up at the moment of the call, so the class must be registered by then; an unknown
    // name ends in null, not in an empty tab.
    TClass cls = GetClass(ClassName);
    if (!cls) return nullptr;
    return host->InsertSeriesForm(cls, 1, Element, Caption);
}
