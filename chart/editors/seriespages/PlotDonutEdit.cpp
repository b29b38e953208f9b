// PlotDonutEdit: the donut series page.
#include "chart/editors/seriespages/PlotDonutEdit.h"

#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/editors/seriespages/PlotSeriesPageTabs.h"
#include "chart/engine/PlotExtendedConst.h"
#include "chart/series/PlotDonut.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdEdit.h"

namespace {
// Edits the hole size of a donut series and borrows the pie page for the rest. FormShow loads the
// percentage and adds the pie tab, while FLoading keeps EDonutChange from writing back values that
// are only being loaded.
const bool gPlotDonutEditForm = RegisterFormResource("TDonutSeriesEditor",
#include "PlotDonutEdit.dfm.inc"
);
// Found by name from the start, also where no start-up table runs the units.
const bool gRegisteredDonutSeriesEditor = (RegisterClass(TDonutSeriesEditor::StaticClass()), true);
}  // namespace

KW_IMPLEMENT_CLASS(TDonutSeriesEditor)
void TDonutSeriesEditor::DescribeClass(TClassBuilder<TDonutSeriesEditor>& c) {
    c.Field("Label1", &TDonutSeriesEditor::Label1);
    c.Field("EDonut", &TDonutSeriesEditor::EDonut);
    c.Field("UDDonut", &TDonutSeriesEditor::UDDonut);
    c.Method("FormCreate", &TDonutSeriesEditor::FormCreate);
    c.Method("FormShow", &TDonutSeriesEditor::FormShow);
    c.Method("EDonutChange", &TDonutSeriesEditor::EDonutChange);
}

void TDonutSeriesEditor::FormCreate(TObject*) { FLoading = true; }

void TDonutSeriesEditor::FormShow(TObject*) {
    FLoading = true;
    Donut = PlotPageElement<TDonutSeries>(this);
    if (Donut) {
        UDDonut->SetPosition(Donut->DonutPercent());
        // The pie page is asked for by class name, so that class must be registered before the
        // first show. A null result is tried again at the next show.
        if (!PieForm) PieForm = PlotInsertSeriesTab(this, "TPieSeriesEditor", Donut, PlotExtended::PlotMsg_GalleryDonut);
    }
    // Cleared even without a donut, so EDonutChange also has to test the pointer.
    FLoading = false;
}

void TDonutSeriesEditor::EDonutChange(TObject*) {
    // Takes the value from the spin control, not from the edit's text.
    if (Donut && !FLoading && Showing()) Donut->SetDonutPercent(UDDonut->Position());
}

void PlotDonutEditInitialization() {
    PlotRegisterPageControls();
    RegisterClass(TDonutSeriesEditor::StaticClass());
}
void PlotDonutEditFinalization() { UnRegisterClass(TDonutSeriesEditor::StaticClass()); }
