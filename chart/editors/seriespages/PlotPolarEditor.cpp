// PlotPolarEditor: the polar family's page.
#include "chart/editors/seriespages/PlotPolarEditor.h"
#include "chart/editors/seriespages/PlotSeriesPageTools.h"

#include "chart/editors/dialogs/PlotBrushDlg.h"
#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/editors/seriespages/PlotSeriesPageTabs.h"
#include "chart/engine/PlotConst.h"
#include "chart/series/PlotPolar.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdEdit.h"

#include <cmath>

namespace {
// Edits a series of the polar family: circle, increments, pens, brush, transparency, colours and
// angle labels. FormShow finds the series, fills the controls while FLoading is set, and adds the
// circled and pointer pages as tabs. It then adapts the page by disabling label options that have
// no effect and hiding the angle increment where it does not apply. The handlers write one
// property each, or open a dialog on an object of the series.
const bool gPlotPolarEditorForm = RegisterFormResource("TPolarSeriesEditor",
#include "PlotPolarEditor.dfm.inc"
);
// Found by name from the start, also where no start-up table runs the units.
const bool gRegisteredPolarSeriesEditor = (RegisterClass(TPolarSeriesEditor::StaticClass()), true);
}  // namespace

KW_IMPLEMENT_CLASS(TPolarSeriesEditor)
void TPolarSeriesEditor::DescribeClass(TClassBuilder<TPolarSeriesEditor>& c) {
    // These strings must match the names in the form resource, for controls and events alike.
    c.Field("PageControl1", &TPolarSeriesEditor::PageControl1);
    c.Field("TabSheet1", &TPolarSeriesEditor::TabSheet1);
    c.Field("CBClose", &TPolarSeriesEditor::CBClose);
    c.Field("LAngleInc", &TPolarSeriesEditor::LAngleInc);
    c.Field("SEAngleInc", &TPolarSeriesEditor::SEAngleInc);
    c.Field("UDAngleInc", &TPolarSeriesEditor::UDAngleInc);
    c.Field("LRadiusInc", &TPolarSeriesEditor::LRadiusInc);
    c.Field("SERadiusInc", &TPolarSeriesEditor::SERadiusInc);
    c.Field("UDRadiusInc", &TPolarSeriesEditor::UDRadiusInc);
    c.Field("BPen", &TPolarSeriesEditor::BPen);
    c.Field("BPiePen", &TPolarSeriesEditor::BPiePen);
    c.Field("BBrush", &TPolarSeriesEditor::BBrush);
    c.Field("Label1", &TPolarSeriesEditor::Label1);
    c.Field("Edit1", &TPolarSeriesEditor::Edit1);
    c.Field("UDTransp", &TPolarSeriesEditor::UDTransp);
    c.Field("BColor", &TPolarSeriesEditor::BColor);
    c.Field("CBColorEach", &TPolarSeriesEditor::CBColorEach);
    c.Field("TabSheet2", &TPolarSeriesEditor::TabSheet2);
    c.Field("CBAngleLabels", &TPolarSeriesEditor::CBAngleLabels);
    c.Field("CBLabelsRot", &TPolarSeriesEditor::CBLabelsRot);
    c.Field("CBClockWise", &TPolarSeriesEditor::CBClockWise);
    c.Field("CBInside", &TPolarSeriesEditor::CBInside);
    c.Field("BFont", &TPolarSeriesEditor::BFont);
    c.Field("Label2", &TPolarSeriesEditor::Label2);
    c.Field("EMargin", &TPolarSeriesEditor::EMargin);
    c.Field("UDMargin", &TPolarSeriesEditor::UDMargin);
    c.Method("FormCreate", &TPolarSeriesEditor::FormCreate);
    c.Method("FormShow", &TPolarSeriesEditor::FormShow);
    c.Method("CBCloseClick", &TPolarSeriesEditor::CBCloseClick);
    c.Method("SEAngleIncChange", &TPolarSeriesEditor::SEAngleIncChange);
    c.Method("SERadiusIncChange", &TPolarSeriesEditor::SERadiusIncChange);
    c.Method("BBrushClick", &TPolarSeriesEditor::BBrushClick);
    c.Method("Edit1Change", &TPolarSeriesEditor::Edit1Change);
    c.Method("CBColorEachClick", &TPolarSeriesEditor::CBColorEachClick);
    c.Method("CBAngleLabelsClick", &TPolarSeriesEditor::CBAngleLabelsClick);
    c.Method("CBLabelsRotClick", &TPolarSeriesEditor::CBLabelsRotClick);
    c.Method("CBClockWiseClick", &TPolarSeriesEditor::CBClockWiseClick);
    c.Method("CBInsideClick", &TPolarSeriesEditor::CBInsideClick);
    c.Method("BFontClick", &TPolarSeriesEditor::BFontClick);
    c.Method("EMarginChange", &TPolarSeriesEditor::EMarginChange);
}

// Marks the page as loading from creation, so events raised before the first show are not taken
// for user edits.
void TPolarSeriesEditor::FormCreate(TObject*) { FLoading = true; }

void TPolarSeriesEditor::FormShow(TObject*) {
    // Set before the series is replaced and cleared on the last line, outside the test, so the
    // flag also ends up false when no series is found.
    FLoading = true;
    Polar = PlotPageElement<TCustomPolarSeries>(this);
    if (Polar) {
        CBClose->SetChecked(Polar->CloseCircle());
        // The up-down holds whole numbers, so the increment is rounded to the nearest, halves away
        // from zero: 22.5 shows as 23 and 12.4 as 12. Only the shown position is rounded here.
        UDAngleInc->SetPosition(static_cast<int>(std::lround(Polar->AngleIncrement())));
        UDRadiusInc->SetPosition(static_cast<int>(std::lround(Polar->RadiusIncrement())));
        BPen->LinkPen(Polar->Pen());
        BPiePen->LinkPen(Polar->CirclePen());
        UDTransp->SetPosition(Polar->Transparency());
        PlotLinkSeriesColor(BColor, Polar);
        CBColorEach->SetChecked(Polar->ColorEachPoint());
        CBAngleLabels->SetChecked(Polar->CircleLabels());
        CBLabelsRot->SetChecked(Polar->CircleLabelsRotated());
        CBClockWise->SetChecked(Polar->ClockWiseLabels());
        CBInside->SetChecked(Polar->CircleLabelsInside());
        UDMargin->SetPosition(Polar->LabelsMargin());
        // Must follow the filling of CBAngleLabels, whose checked state it reads.
        EnableLabelControls();
        // Once CircledForm is set, later shows add neither tab again. The second tab is given the
        // series' pointer rather than the series.
        if (!CircledForm) {
            CircledForm = PlotInsertSeriesTab(this, "TCircledSeriesEditor", Polar, PlotMsg_GalleryCircled);
            PointerForm = PlotInsertSeriesTab(this, "TSeriesPointerEditor", Polar->Pointer(), PlotMsg_GalleryPoint);
        }
        // Repeated on each show, since the series found may be of another type than before.
        HideAngleInc();
    }
    FLoading = false;
}

void TPolarSeriesEditor::HideAngleInc() {
    // The cast also succeeds for classes derived from TPolarSeries. For other members of the
    // family, and for a null pointer, it gives null and the label, field and up-down are hidden
    // together.
    const bool show = dynamic_cast<TPolarSeries*>(Polar) != nullptr;
    ShowControls(show, {LAngleInc, SEAngleInc, UDAngleInc});
}

void TPolarSeriesEditor::EnableLabelControls() {
    // Reads the check box, not the series, so it serves both FormShow and the click handler.
    // Rotation, direction and font only matter while the labels are drawn.
    const bool on = CBAngleLabels->Checked();
    CBLabelsRot->SetEnabled(on);
    CBClockWise->SetEnabled(on);
    BFont->SetEnabled(on);
}

void TPolarSeriesEditor::CBCloseClick(TObject*) {
    if (CanChange()) Polar->SetCloseCircle(CBClose->Checked());
}
void TPolarSeriesEditor::SEAngleIncChange(TObject*) {
    // Takes the whole number from the up-down rather than parsing the text, so an edit replaces a
    // fractional increment: 22.5, shown as 23, becomes 24 after one step of 1. Showing() drops
    // changes raised while the page is not visible.
    if (CanChange() && Showing()) Polar->SetAngleIncrement(UDAngleInc->Position());
}
void TPolarSeriesEditor::SERadiusIncChange(TObject*) {
    if (CanChange() && Showing()) Polar->SetRadiusIncrement(UDRadiusInc->Position());
}
void TPolarSeriesEditor::BBrushClick(TObject*) {
    // The dialog receives the series' own brush, so there is no control value to copy back and a
    // test for the series is enough.
    if (Polar) EditChartBrush(this, Polar->Brush());
}
void TPolarSeriesEditor::Edit1Change(TObject*) {
    // Edit1 is the text field for the transparency; the value itself comes from UDTransp.
    if (CanChange() && Showing()) Polar->SetTransparency(UDTransp->Position());
}
void TPolarSeriesEditor::CBColorEachClick(TObject*) {
    if (CanChange()) Polar->SetColorEachPoint(CBColorEach->Checked());
}
void TPolarSeriesEditor::CBAngleLabelsClick(TObject*) {
    // Returning here also skips the enabling below, which FormShow does itself once the boxes are
    // filled.
    if (!CanChange()) return;
    Polar->SetCircleLabels(CBAngleLabels->Checked());
    EnableLabelControls();
}
void TPolarSeriesEditor::CBLabelsRotClick(TObject*) {
    if (CanChange()) Polar->SetCircleLabelsRotated(CBLabelsRot->Checked());
}
void TPolarSeriesEditor::CBClockWiseClick(TObject*) {
    if (CanChange()) Polar->SetClockWiseLabels(CBClockWise->Checked());
}
void TPolarSeriesEditor::CBInsideClick(TObject*) {
    if (CanChange()) Polar->SetCircleLabelsInside(CBInside->Checked());
}
void TPolarSeriesEditor::BFontClick(TObject*) {
    // Edits the label font in place. The button is disabled while the angle labels are off.
    if (Polar) EditPlotFont(this, Polar->CircleLabelsFont());
}
void TPolarSeriesEditor::EMarginChange(TObject*) {
    // Like the other number fields, this ignores changes that arrive while the page is hidden.
    if (CanChange() && Showing()) Polar->SetLabelsMargin(UDMargin->Position());
}

// The static constant above already registers the page class. This start-up call also runs
// PlotRegisterPageControls, ahead of the page class.
void PlotPolarEditorInitialization() {
    PlotRegisterPageControls();
    RegisterClass(TPolarSeriesEditor::StaticClass());
}
// Undoes the class registration, after which the page can no longer be found by name.
void PlotPolarEditorFinalization() { UnRegisterClass(TPolarSeriesEditor::StaticClass()); }
