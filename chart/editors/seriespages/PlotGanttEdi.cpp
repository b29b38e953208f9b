// PlotGanttEdi: the editor page of gantt series.
#include "chart/editors/seriespages/PlotGanttEdi.h"
#include "chart/editors/dialogs/PlotNumberFields.h"

#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/editors/dialogs/PlotPoEdi.h"
#include "chart/editors/seriespages/PlotSeriesPageTools.h"
#include "chart/engine/PlotButtons.h"
#include "chart/engine/PlotConst.h"
#include "chart/series/PlotGantt.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdEdit.h"

namespace {
// Fills a page from a gantt series and writes each edit straight back. FormShow finds the series,
// sets the controls and, once, adds a pointer editor as an extra tab. The change handlers pass
// through CanChange, which is false while the page is filling or has no series.
const bool gPlotGanttEdiForm = RegisterFormResource("TGanttSeriesEditor",
#include "PlotGanttEdi.dfm.inc"
);
// The comma expression turns the registration call into a value, so that it can run as the
// initializer of a constant.
const bool gPlotGanttEdiClasses = (RegisterClasses({TGanttSeriesEditor::StaticClass(), TEdit::StaticClass(),
                                        TGroupBox::StaticClass(), TUpDown::StaticClass(),
                                        TButtonColor::StaticClass(), TButtonPen::StaticClass()}),
                       true);
}  // namespace

KW_IMPLEMENT_CLASS(TGanttSeriesEditor)
void TGanttSeriesEditor::DescribeClass(TClassBuilder<TGanttSeriesEditor>& c) {
    using T = TGanttSeriesEditor;
    c.Field("LHeight", &T::LHeight);
    c.Field("SEPointVertSize", &T::SEPointVertSize);
    c.Field("UDPointVertSize", &T::UDPointVertSize);
    c.Field("BConnLines", &T::BConnLines);
    c.Field("GPLine", &T::GPLine);
    c.Field("BColor", &T::BColor);
    c.Field("CBColorEach", &T::CBColorEach);
    c.Field("LTransp", &T::LTransp);
    c.Field("Edit1", &T::Edit1);
    c.Field("UpDown1", &T::UpDown1);
    c.Method("FormCreate", &T::FormCreate);
    c.Method("FormShow", &T::FormShow);
    c.Method("SEPointVertSizeChange", &T::SEPointVertSizeChange);
    c.Method("CBColorEachClick", &T::CBColorEachClick);
    c.Method("Edit1Change", &T::Edit1Change);
}

TGanttSeriesEditor::TGanttSeriesEditor(TComponent* AOwner) : TForm(AOwner) {}

void TGanttSeriesEditor::FormCreate(TObject*) {
    SetAlign(alClient);
}

void TGanttSeriesEditor::FormShow(TObject*) {
    Gantt = PlotPageElement<TGanttSeries>(this);
    // Without a series the page is left as it was, and CanChange is false because Gantt is now
    // null.
    if (!Gantt) return;
    FLoading = true;
    UDPointVertSize->SetPosition(Gantt->Pointer()->VertSize());
    BConnLines->LinkPen(Gantt->ConnectingPen());
    PlotLinkSeriesColor(BColor, Gantt);
    CBColorEach->SetChecked(Gantt->ColorEachPoint());
    // One colour for the whole series can be picked only while the points are not coloured one by
    // one.
    BColor->SetEnabled(!Gantt->ColorEachPoint());
    UpDown1->SetPosition(Gantt->GetTransparency());
    // FormShow can run again; the kept pointer stops a second tab from being added. If the
    // insertion gave null, the next show tries again.
    if (!PointerForm) {
        PointerForm = PlotInsertPointerForm(this, Gantt->Pointer(), PlotMsg_GalleryGantt);
        if (PointerForm) PointerForm->HideSizeOptions();
    }
    FLoading = false;
}

void TGanttSeriesEditor::SEPointVertSizeChange(TObject*) {
    int value = 0;
    // A false result from PlotSpinValue leaves the series unchanged.
    if (CanChange() && Showing() && PlotSpinValue(UDPointVertSize, value)) Gantt->Pointer()->SetVertSize(value);
}

void TGanttSeriesEditor::CBColorEachClick(TObject*) {
    if (!CanChange()) return;
    Gantt->SetColorEachPoint(CBColorEach->Checked());
    // Reads the flag back from the series, not from the check box, so the button follows what the
    // series now holds.
    BColor->SetEnabled(!Gantt->ColorEachPoint());
}

void TGanttSeriesEditor::Edit1Change(TObject*) {
    int value = 0;
    // Edit1 raises the event, but the number is taken through UpDown1.
    if (CanChange() && Showing() && PlotSpinValue(UpDown1, value)) Gantt->SetTransparency(value);
}
