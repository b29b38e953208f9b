// PlotSmithEdit: the Smith series page.
#include "chart/editors/seriespages/PlotSmithEdit.h"

#include "chart/editors/dialogs/PlotBrushDlg.h"
#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/editors/seriespages/PlotSeriesPageTabs.h"
#include "chart/engine/PlotConst.h"
#include "chart/series/PlotSmith.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdEdit.h"

namespace {
// Loads the Smith page from its series on each show and writes edits back as they are made. Pens
// are linked to their buttons and fonts are edited in a dialog, while check boxes and the symbol
// edit have handlers that stay silent as long as FLoading is set. The page also adds a circled tab
// to the series editor that owns it.
const bool gPlotSmithEditForm = RegisterFormResource("TSmithSeriesEdit",
#include "PlotSmithEdit.dfm.inc"
);
// Found by name from the start, also where no start-up table runs the units.
const bool gRegisteredSmithSeriesEdit = (RegisterClass(TSmithSeriesEdit::StaticClass()), true);
}  // namespace

KW_IMPLEMENT_CLASS(TSmithSeriesEdit)
void TSmithSeriesEdit::DescribeClass(TClassBuilder<TSmithSeriesEdit>& c) {
    // Each name must match the form resource, for the handlers below as well as for the controls.
    c.Field("CBC", &TSmithSeriesEdit::CBC);
    c.Field("CBR", &TSmithSeriesEdit::CBR);
    c.Field("BCPen", &TSmithSeriesEdit::BCPen);
    c.Field("BRPen", &TSmithSeriesEdit::BRPen);
    c.Field("BCircle", &TSmithSeriesEdit::BCircle);
    c.Field("BBorder", &TSmithSeriesEdit::BBorder);
    c.Field("CBColorEach", &TSmithSeriesEdit::CBColorEach);
    c.Field("BCFont", &TSmithSeriesEdit::BCFont);
    c.Field("BRFont", &TSmithSeriesEdit::BRFont);
    c.Field("Label1", &TSmithSeriesEdit::Label1);
    c.Field("EImag", &TSmithSeriesEdit::EImag);
    c.Method("FormCreate", &TSmithSeriesEdit::FormCreate);
    c.Method("FormShow", &TSmithSeriesEdit::FormShow);
    c.Method("CBCClick", &TSmithSeriesEdit::CBCClick);
    c.Method("CBRClick", &TSmithSeriesEdit::CBRClick);
    c.Method("CBColorEachClick", &TSmithSeriesEdit::CBColorEachClick);
    c.Method("BCFontClick", &TSmithSeriesEdit::BCFontClick);
    c.Method("BRFontClick", &TSmithSeriesEdit::BRFontClick);
    c.Method("EImagChange", &TSmithSeriesEdit::EImagChange);
}

void TSmithSeriesEdit::FormCreate(TObject*) { FLoading = true; }

void TSmithSeriesEdit::FormShow(TObject*) {
    // Set before a control is touched, since SetChecked() and SetText() can fire the handlers,
    // which would write the loaded values back.
    FLoading = true;
    Smith = PlotPageElement<TSmithSeries>(this);
    if (Smith) {
        CBC->SetChecked(Smith->CLabels());
        CBR->SetChecked(Smith->RLabels());
        BCPen->LinkPen(Smith->CCirclePen());
        BRPen->LinkPen(Smith->RCirclePen());
        BCircle->LinkPen(Smith->CirclePen());
        // BBorder edits the series' own Pen(), while BCircle edits CirclePen(); the two are easily
        // confused.
        BBorder->LinkPen(Smith->Pen());
        CBColorEach->SetChecked(Smith->ColorEachPoint());
        EImag->SetText(Smith->ImagSymbol());
        // A stored form stops later shows from adding a second tab. After a null result, when the
        // owner is no series editor or the class is not registered, the next show tries again.
        if (!CircledForm) CircledForm = PlotInsertSeriesTab(this, "TCircledSeriesEditor", Smith, PlotMsg_GalleryCircled);
    }
    FLoading = false;
}

void TSmithSeriesEdit::CBCClick(TObject*) {
    // Both tests are needed: after a show without a series FLoading is false although Smith is
    // null.
    if (Smith && !FLoading) Smith->SetCLabels(CBC->Checked());
}
void TSmithSeriesEdit::CBRClick(TObject*) {
    if (Smith && !FLoading) Smith->SetRLabels(CBR->Checked());
}
void TSmithSeriesEdit::CBColorEachClick(TObject*) {
    if (Smith && !FLoading) Smith->SetColorEachPoint(CBColorEach->Checked());
}
void TSmithSeriesEdit::BCFontClick(TObject*) {
    if (Smith) EditPlotFont(this, Smith->CLabelsFont());
}
void TSmithSeriesEdit::BRFontClick(TObject*) {
    if (Smith) EditPlotFont(this, Smith->RLabelsFont());
}
void TSmithSeriesEdit::EImagChange(TObject*) {
    // Written as typed on each change, an empty text included.
    if (Smith && !FLoading) Smith->SetImagSymbol(EImag->Text());
}

void PlotSmithEditInitialization() {
    PlotRegisterPageControls();
    RegisterClass(TSmithSeriesEdit::StaticClass());
}
// Takes back only the page's own class; the control classes stay registered, as other pages use
// them too.
void PlotSmithEditFinalization() { UnRegisterClass(TSmithSeriesEdit::StaticClass()); }
