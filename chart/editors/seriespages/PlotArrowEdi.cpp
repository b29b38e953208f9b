// PlotArrowEdi: the editor page of arrow series.
#include "chart/editors/seriespages/PlotArrowEdi.h"
#include "chart/editors/dialogs/PlotNumberFields.h"

#include "chart/editors/dialogs/PlotBrushDlg.h"
#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/editors/seriespages/PlotSeriesPageTools.h"
#include "chart/engine/PlotButtons.h"
#include "chart/series/PlotArrow.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/rtl/SysUtils.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdEdit.h"
#include "platform/stdctrls/StdScrollBar.h"

namespace {
// Lets the user edit a TArrowSeries through a form built from a resource, with fields and handlers
// bound by name. The static initialisers here register the resource and the classes it needs
// before any page can be created. FormShow then finds the series and copies its values into the
// controls while FLoading is set. After that the change handlers write each control straight to
// the series, guarded by CanChange so that filling the controls does not write back.
const bool gPlotArrowEdiForm = RegisterFormResource("TArrowSeriesEditor",
#include "PlotArrowEdi.dfm.inc"
);
// The comma operator turns the registration call into a bool, which lets it run as a static
// initialiser.
const bool gPlotArrowEdiClasses = (RegisterClasses({TArrowSeriesEditor::StaticClass(), TEdit::StaticClass(),
                                        TGroupBox::StaticClass(), TUpDown::StaticClass(),
                                        TScrollBar::StaticClass(), TButtonColor::StaticClass(),
                                        TButtonPen::StaticClass()}),
                       true);
}  // namespace

KW_IMPLEMENT_CLASS(TArrowSeriesEditor)
void TArrowSeriesEditor::DescribeClass(TClassBuilder<TArrowSeriesEditor>& c) {
    using T = TArrowSeriesEditor;
    // These strings are the names the form resource uses for its controls and handlers, so a
    // renamed member needs the same change in the resource.
    c.Field("BPen", &T::BPen);
    c.Field("BBrush", &T::BBrush);
    c.Field("LWidth", &T::LWidth);
    c.Field("SEArrowWidth", &T::SEArrowWidth);
    c.Field("UDArrowWidth", &T::UDArrowWidth);
    c.Field("LHeight", &T::LHeight);
    c.Field("SEArrowHeight", &T::SEArrowHeight);
    c.Field("UDArrowHeight", &T::UDArrowHeight);
    c.Field("LSize", &T::LSize);
    c.Field("SBPercent", &T::SBPercent);
    c.Field("LPercent", &T::LPercent);
    c.Field("GBColor", &T::GBColor);
    c.Field("CBColorEach", &T::CBColorEach);
    c.Field("BArrowColor", &T::BArrowColor);
    c.Method("FormCreate", &T::FormCreate);
    c.Method("FormShow", &T::FormShow);
    c.Method("BBrushClick", &T::BBrushClick);
    c.Method("SEArrowWidthChange", &T::SEArrowWidthChange);
    c.Method("SEArrowHeightChange", &T::SEArrowHeightChange);
    c.Method("SBPercentChange", &T::SBPercentChange);
    c.Method("CBColorEachClick", &T::CBColorEachClick);
}

TArrowSeriesEditor::TArrowSeriesEditor(TComponent* AOwner) : TForm(AOwner) {}

void TArrowSeriesEditor::FormCreate(TObject*) {
    SetAlign(alClient);
}

void TArrowSeriesEditor::FormShow(TObject*) {
    Arrow = PlotPageElement<TArrowSeries>(this);
    // Without a series the page stays inert: CanChange also tests Arrow, so the change handlers
    // write nothing.
    if (!Arrow) return;
    // Setting positions and checks below can raise the change handlers, which must not write
    // during the fill.
    FLoading = true;
    BPen->LinkPen(Arrow->Pointer()->Pen());
    UDArrowWidth->SetPosition(Arrow->ArrowWidth());
    UDArrowHeight->SetPosition(Arrow->ArrowHeight());
    SBPercent->SetPosition(Arrow->ArrowPercent());
    LPercent->SetCaption(IntToStr(SBPercent->Position()) + "%");
    CBColorEach->SetChecked(Arrow->ColorEachPoint());
    PlotLinkSeriesColor(BArrowColor, Arrow);
    // The colour button follows "Color Each" only when the user changes it: a
    // series coloured point by point can have its own colour chosen first.
    FLoading = false;
}

void TArrowSeriesEditor::BBrushClick(TObject*) {
    if (Arrow) EditChartBrush(this, Arrow->Pointer()->Brush());
}

void TArrowSeriesEditor::SEArrowWidthChange(TObject*) {
    int value = 0;
    // The value is written only when PlotSpinValue succeeds, so the initial 0 never reaches the
    // series by way of a half-typed text.
    if (CanChange() && Showing() && PlotSpinValue(UDArrowWidth, value)) Arrow->SetArrowWidth(value);
}

void TArrowSeriesEditor::SEArrowHeightChange(TObject*) {
    int value = 0;
    if (CanChange() && Showing() && PlotSpinValue(UDArrowHeight, value)) Arrow->SetArrowHeight(value);
}

void TArrowSeriesEditor::SBPercentChange(TObject*) {
    // The caption is set before the guard, so it follows the bar even during loading: position 50
    // shows "50%".
    LPercent->SetCaption(IntToStr(SBPercent->Position()) + "%");
    if (CanChange()) Arrow->SetArrowPercent(SBPercent->Position());
}

void TArrowSeriesEditor::CBColorEachClick(TObject*) {
    if (!CanChange()) return;
    Arrow->SetColorEachPoint(CBColorEach->Checked());
    // Turning point colours on resets the pointer's own colour to clPlotAuto; turning them off
    // leaves that colour alone.
    if (Arrow->ColorEachPoint()) Arrow->Pointer()->SetColor(clPlotAuto);
    BArrowColor->SetEnabled(!Arrow->ColorEachPoint());
}
