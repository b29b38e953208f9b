// PlotPyramidEdit: the pyramid series page.
#include "chart/editors/seriespages/PlotPyramidEdit.h"
#include "chart/editors/seriespages/PlotSeriesPageTools.h"

#include "chart/editors/dialogs/PlotBrushDlg.h"
#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/editors/seriespages/PlotSeriesPageTabs.h"
#include "chart/series/PlotPyramid.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdEdit.h"

namespace {
// Fills the pyramid page from its series and writes each edit back at once. Static initialisers
// register the form resource and the class, and DescribeClass() ties names to members and
// handlers. FormShow() then fetches the series and loads the controls, with FLoading set so that
// loading does not count as an edit.
const bool gPlotPyramidEditForm = RegisterFormResource("TPyramidSeriesEditor",
#include "PlotPyramidEdit.dfm.inc"
);
// Found by name from the start, also where no start-up table runs the units.
const bool gRegisteredPyramidSeriesEditor = (RegisterClass(TPyramidSeriesEditor::StaticClass()), true);
}  // namespace

KW_IMPLEMENT_CLASS(TPyramidSeriesEditor)
void TPyramidSeriesEditor::DescribeClass(TClassBuilder<TPyramidSeriesEditor>& c) {
    // These strings are the names the form resource uses, so a renamed control or handler must be
    // changed in both places.
    c.Field("BPen", &TPyramidSeriesEditor::BPen);
    c.Field("CBColorEach", &TPyramidSeriesEditor::CBColorEach);
    c.Field("BColor", &TPyramidSeriesEditor::BColor);
    c.Field("Button1", &TPyramidSeriesEditor::Button1);
    c.Field("Label1", &TPyramidSeriesEditor::Label1);
    c.Field("Edit1", &TPyramidSeriesEditor::Edit1);
    c.Field("UDSize", &TPyramidSeriesEditor::UDSize);
    c.Method("FormCreate", &TPyramidSeriesEditor::FormCreate);
    c.Method("FormShow", &TPyramidSeriesEditor::FormShow);
    c.Method("CBColorEachClick", &TPyramidSeriesEditor::CBColorEachClick);
    c.Method("Button1Click", &TPyramidSeriesEditor::Button1Click);
    c.Method("Edit1Change", &TPyramidSeriesEditor::Edit1Change);
}

void TPyramidSeriesEditor::FormCreate(TObject*) { FLoading = true; }

void TPyramidSeriesEditor::FormShow(TObject*) {
    FLoading = true;
    // Fetched anew on each show, so the page follows the element it is bound to; with null the
    // controls keep their contents.
    Pyramid = PlotPageElement<TPyramidSeries>(this);
    if (Pyramid) {
        BPen->LinkPen(Pyramid->Pen());
        CBColorEach->SetChecked(Pyramid->ColorEachPoint());
        PlotLinkSeriesColor(BColor, Pyramid);
        // The single colour can be edited only while the points are not coloured one by one;
        // CBColorEachClick() applies the same rule after a toggle.
        BColor->SetEnabled(!Pyramid->ColorEachPoint());
        UDSize->SetPosition(Pyramid->SizePercent());
    }
    FLoading = false;
}

void TPyramidSeriesEditor::CBColorEachClick(TObject*) {
    if (!Pyramid || FLoading) return;
    Pyramid->SetColorEachPoint(CBColorEach->Checked());
    BColor->SetEnabled(!Pyramid->ColorEachPoint());
}

void TPyramidSeriesEditor::Button1Click(TObject*) {
    if (Pyramid) EditChartBrush(this, Pyramid->Brush());
}

void TPyramidSeriesEditor::Edit1Change(TObject*) {
    // The number comes from the up-down, not from the edit's text: position 40 is written as 40
    // percent.
    if (CanChange()) Pyramid->SetSizePercent(UDSize->Position());
}

void PlotPyramidEditInitialization() {
    // The control classes must be known by name before a page is created from its resource.
    PlotRegisterPageControls();
    RegisterClass(TPyramidSeriesEditor::StaticClass());
}
void PlotPyramidEditFinalization() { UnRegisterClass(TPyramidSeriesEditor::StaticClass()); }
