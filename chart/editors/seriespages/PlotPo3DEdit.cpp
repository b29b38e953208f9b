// PlotPo3DEdit: the point 3D page.
#include "chart/editors/seriespages/PlotPo3DEdit.h"
#include "chart/editors/dialogs/PlotNumberFields.h"

#include "chart/editors/seriespages/PlotSeriesPageTools.h"
#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/editors/dialogs/PlotPoEdi.h"
#include "chart/engine/PlotButtons.h"
#include "chart/series/PlotPoin3.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdEdit.h"

#include <algorithm>
#include <cmath>

namespace {
// Edits a 3D point series: colour, pens and point depth. FormShow finds the series, subscribes to
// its destruction, fills the controls while FFilling is set and once only asks for a pointer tab.
// Handlers write to the series only when CanChange allows it. Notification drops the links when
// the series or the pointer page is freed, so the page can outlive both.
const bool gPoint3DForm = RegisterFormResource("TPoint3DSeriesEditor",
#include "PlotPo3DEdit.dfm.inc"
);
const bool gPlotPo3DEditClasses = (RegisterClasses({TEdit::StaticClass(), TButtonPen::StaticClass(), TButtonColor::StaticClass(),
                                        TGroupBox::StaticClass()}),
                       true);
const bool gPlotPo3DEditRegistered = (RegisterClass(TPoint3DSeriesEditor::StaticClass()), true);

// The series pointer editor as the host's "Point" tab; nil outside a series editor.
TCustomForm* InsertPointerTab(TComponent* Page, TSeriesPointer* Pointer) {
    return PlotInsertPointerForm(Page, Pointer, "Point");
}
}  // namespace

KW_IMPLEMENT_CLASS(TPoint3DSeriesEditor)
void TPoint3DSeriesEditor::DescribeClass(TClassBuilder<TPoint3DSeriesEditor>& c) {
    using T = TPoint3DSeriesEditor;
    c.Field("GPLine", &T::GPLine);
    c.Field("BColor", &T::BColor);
    c.Field("CBColorEach", &T::CBColorEach);
    c.Field("Button1", &T::Button1);
    c.Field("BBasePen", &T::BBasePen);
    c.Field("Label1", &T::Label1);
    c.Field("SEPointDepth", &T::SEPointDepth);
    c.Field("UDPointDepth", &T::UDPointDepth);
    c.Method("FormCreate", &T::FormCreate);
    c.Method("FormShow", &T::FormShow);
    c.Method("CBColorEachClick", &T::CBColorEachClick);
    c.Method("SEPointDepthChange", &T::SEPointDepthChange);
}

TPoint3DSeriesEditor::TPoint3DSeriesEditor(TComponent* AOwner) : TForm(AOwner) {}

void TPoint3DSeriesEditor::FormCreate(TObject*) { FFilling = true; }

// Called by the component framework when a component goes away. FreeNotification in FormShow is
// what makes it arrive for a series or page this form does not own.
void TPoint3DSeriesEditor::Notification(TComponent* AComponent, TOperation Operation) {
    TForm::Notification(AComponent, Operation);
    if (Operation != opRemove || !AComponent) return;
    // Only the addresses are compared, since the object is already being destroyed and must not be
    // used.
    if (AComponent == static_cast<TComponent*>(FSeries)) {
        FSeries = nullptr;
        if (BColor) {
            // The buttons hold links to the series' colour property and pens, which go with it.
            // The colour callback is a separate member and is cleared on its own.
            BColor->LinkProperty(nullptr, "");
            BColor->GetColorProc = nullptr;
        }
        if (Button1) Button1->LinkPen(nullptr);
        if (BBasePen) BBasePen->LinkPen(nullptr);
    }
    // FPointerAdded stays true, so a pointer page that was freed is not inserted again.
    if (AComponent == FPointerForm) FPointerForm = nullptr;
}

void TPoint3DSeriesEditor::FormShow(TObject*) {
    // A failed lookup keeps the earlier series, and finding the same one again skips the
    // resubscription.
    if (auto* series = PlotPageElement<TPoint3DSeries>(this); series && series != FSeries) {
        // The old series is released before the pointer is overwritten; otherwise it would go on
        // notifying a page that no longer shows it.
        if (FSeries) FSeries->RemoveFreeNotification(this);
        FSeries = series;
        FSeries->FreeNotification(this);
    }
    FFilling = true;
    if (FSeries) {
        PlotLinkSeriesColor(BColor, FSeries);
        CBColorEach->SetChecked(FSeries->ColorEachPoint());
        BColor->SetEnabled(!FSeries->ColorEachPoint());
        Button1->LinkPen(FSeries->LinePen());
        BBasePen->LinkPen(FSeries->BaseLine());
        const double depth = FSeries->DepthSize();
        // The position is a whole number from 0 to 100: 37.6 shows as 38, 250 as 100 and -5 as 0.
        // NaN and infinity become 0, because converting them to int is undefined. Only the display
        // is limited; a depth of 250 stays in the series until the user changes the field.
        UDPointDepth->SetPosition(std::isfinite(depth) ? static_cast<int>(std::clamp(std::round(depth), 0.0, 100.0)) : 0);
        if (!FPointerAdded) {
            // Set before the call, so a null result, as outside a series editor, is not retried on
            // later shows.
            FPointerAdded = true;
            FPointerForm = InsertPointerTab(this, FSeries->Pointer());
            if (FPointerForm) FPointerForm->FreeNotification(this);
        }
    }
    FFilling = false;
}

void TPoint3DSeriesEditor::CBColorEachClick(TObject*) {
    if (!CanChange()) return;
    FSeries->SetColorEachPoint(CBColorEach->Checked());
    BColor->SetEnabled(!CBColorEach->Checked());
}

void TPoint3DSeriesEditor::SEPointDepthChange(TObject*) {
    int v = 0;
    if (CanChange() && PlotSpinValue(UDPointDepth, v)) FSeries->SetDepthSize(v);
}

void PlotPo3DEditInitialization() { RegisterClass(TPoint3DSeriesEditor::StaticClass()); }
