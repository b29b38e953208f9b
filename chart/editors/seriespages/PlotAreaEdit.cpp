// PlotAreaEdit: the editor page of area series.
#include "chart/editors/seriespages/PlotAreaEdit.h"
#include "chart/editors/dialogs/PlotNumberFields.h"

#include "chart/editors/dialogs/PlotBrushDlg.h"
#include "chart/editors/dialogs/PlotEdiGrad.h"
#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/editors/dialogs/PlotPoEdi.h"
#include "chart/editors/seriespages/PlotSeriesPageTools.h"
#include "chart/engine/PlotButtons.h"
#include "chart/engine/PlotConst.h"
#include "chart/series/PlotArea.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdEdit.h"

#include <algorithm>
#include <cmath>

namespace {
// Edits an area series live: FormShow binds the page to its series and fills the controls, and
// each handler then writes its own value straight to the series, with no Apply step. FLoading and
// TheSeries, tested together by CanChange, keep the filling from being written back. Pens and the
// colour go through linked buttons, brushes through a dialog, and the pointer and gradient through
// extra tabs that FormShow adds once.
const bool gPlotAreaEditForm = RegisterFormResource("TAreaSeriesEditor",
#include "PlotAreaEdit.dfm.inc"
);
// Registers the page and control classes during static initialization; the comma expression only
// supplies a value for the bool.
const bool gPlotAreaEditClasses = (RegisterClasses({TAreaSeriesEditor::StaticClass(), TEdit::StaticClass(),
                                        TGroupBox::StaticClass(), TRadioGroup::StaticClass(), TUpDown::StaticClass(),
                                        TButtonColor::StaticClass(), TButtonPen::StaticClass()}),
                       true);
}  // namespace

KW_IMPLEMENT_CLASS(TAreaSeriesEditor)
void TAreaSeriesEditor::DescribeClass(TClassBuilder<TAreaSeriesEditor>& c) {
    using T = TAreaSeriesEditor;
    c.Field("RGMultiArea", &T::RGMultiArea);
    c.Field("GBColor", &T::GBColor);
    c.Field("CBColorEach", &T::CBColorEach);
    c.Field("BAreaColor", &T::BAreaColor);
    c.Field("GBArea", &T::GBArea);
    c.Field("CBStairs", &T::CBStairs);
    c.Field("CBInvStairs", &T::CBInvStairs);
    c.Field("BAreaLinesPen", &T::BAreaLinesPen);
    c.Field("BAreaLinePen", &T::BAreaLinePen);
    c.Field("BPattern", &T::BPattern);
    c.Field("Button1", &T::Button1);
    c.Field("CBUseOrigin", &T::CBUseOrigin);
    c.Field("LOrigin", &T::LOrigin);
    c.Field("EOrigin", &T::EOrigin);
    c.Field("UDOrigin", &T::UDOrigin);
    c.Field("LTransp", &T::LTransp);
    c.Field("ETransp", &T::ETransp);
    c.Field("UDTransp", &T::UDTransp);
    c.Method("FormCreate", &T::FormCreate);
    c.Method("FormShow", &T::FormShow);
    c.Method("RGMultiAreaClick", &T::RGMultiAreaClick);
    c.Method("CBColorEachClick", &T::CBColorEachClick);
    c.Method("BAreaColorClick", &T::BAreaColorClick);
    c.Method("CBStairsClick", &T::CBStairsClick);
    c.Method("CBInvStairsClick", &T::CBInvStairsClick);
    c.Method("BPatternClick", &T::BPatternClick);
    c.Method("Button1Click", &T::Button1Click);
    c.Method("CBUseOriginClick", &T::CBUseOriginClick);
    c.Method("EOriginChange", &T::EOriginChange);
    c.Method("ETranspChange", &T::ETranspChange);
}

TAreaSeriesEditor::TAreaSeriesEditor(TComponent* AOwner) : TForm(AOwner) {}

void TAreaSeriesEditor::FormCreate(TObject*) {
    SetAlign(alClient);
}

void TAreaSeriesEditor::FormShow(TObject*) {
    TheSeries = PlotPageElement<TAreaSeries>(this);
    // With no area series the controls stay unfilled, and the null TheSeries makes the handlers do
    // nothing to a series.
    if (!TheSeries) return;
    // Setting the controls below can fire their change handlers; this flag makes CanChange false
    // until the filling is done.
    FLoading = true;
    // The radio items must stand in the order of the TMultiArea values, as the index is cast both
    // here and in RGMultiAreaClick.
    RGMultiArea->SetItemIndex(static_cast<int>(TheSeries->MultiArea()));
    CBColorEach->SetChecked(TheSeries->ColorEachPoint());
    BAreaColor->LinkProperty(TheSeries, "SeriesColor");
    TAreaSeries* series = TheSeries;
    // The button edits SeriesColor but shows the colour this returns: the area's own colour, or
    // the series colour when the area's is clPlotAuto. The lambda holds a plain pointer to the
    // series, so it must not be called after the series is gone.
    BAreaColor->GetColorProc = [series] {
        return series->AreaColor() == clPlotAuto ? series->GetSeriesColor() : series->AreaColor();
    };
    // One area colour has no use while each point has its own, so the button follows that setting
    // here and in CBColorEachClick.
    BAreaColor->SetEnabled(!TheSeries->ColorEachPoint());
    CBStairs->SetChecked(TheSeries->Stairs());
    CBInvStairs->SetChecked(TheSeries->InvertedStairs());
    // Inverting applies only to stairs, so this box can be used only while stairs are on.
    CBInvStairs->SetEnabled(TheSeries->Stairs());
    BAreaLinesPen->LinkPen(TheSeries->AreaLinesPen());
    BAreaLinePen->LinkPen(TheSeries->LinePen());
    CBUseOrigin->SetChecked(TheSeries->UseYOrigin());
    // A stored origin beyond the field's range (or no number) shows its nearest end.
    const double origin = std::isnan(TheSeries->YOrigin()) ? 0.0 : std::clamp(TheSeries->YOrigin(), -30000.0, 30000.0);
    // The field holds whole numbers, and lround rounds halves away from zero: 12.5 shows as 13,
    // -2.5 as -3, and 45000 is first limited to 30000. Because loading is on, the rounded number
    // is not written to the series.
    UDOrigin->SetPosition(static_cast<int>(std::lround(origin)));
    EnableOrigin();
    UDTransp->SetPosition(TheSeries->GetTransparency());
    // The null test keeps a second showing of the page from adding the tab again.
    if (!PointerForm) PointerForm = PlotInsertPointerForm(this, TheSeries->Pointer(), PlotMsg_GalleryPoint);
    if (!GradientForm) {
        GradientForm = PlotInsertSeriesForm(this, TPlotGradientEditor::StaticClass(), 2, TheSeries->GetGradient(),
                                            PlotMsg_Gradient);
        if (auto* editor = dynamic_cast<TPlotGradientEditor*>(GradientForm)) {
            // Changes from this page take effect at once, so the embedded gradient editor is shown
            // without its OK and Cancel buttons.
            editor->BOk->SetVisible(false);
            editor->BCancel->SetVisible(false);
        }
    }
    // From here on, changes in the controls reach the series.
    FLoading = false;
}

void TAreaSeriesEditor::EnableOrigin() {
    // The origin field and its up-down are usable only while the origin is switched on. FormShow
    // calls this after setting the check box, since it reads the box and not the series.
    EOrigin->SetEnabled(CBUseOrigin->Checked());
    UDOrigin->SetEnabled(CBUseOrigin->Checked());
}

void TAreaSeriesEditor::RGMultiAreaClick(TObject*) {
    // An index of -1 means no item is selected and must not be cast to TMultiArea.
    if (CanChange() && RGMultiArea->ItemIndex() >= 0)
        TheSeries->SetMultiArea(static_cast<TMultiArea>(RGMultiArea->ItemIndex()));
}

void TAreaSeriesEditor::CBColorEachClick(TObject*) {
    if (!CanChange()) return;
    TheSeries->SetColorEachPoint(CBColorEach->Checked());
    // Reads the setting back from the series, so the button matches what the series holds.
    BAreaColor->SetEnabled(!TheSeries->ColorEachPoint());
}

// Writes nothing to the series; the repaint lets the button show the colour that GetColorProc now
// returns.
void TAreaSeriesEditor::BAreaColorClick(TObject*) { BAreaColor->Repaint(); }

void TAreaSeriesEditor::CBStairsClick(TObject*) {
    if (!CanChange()) return;
    TheSeries->SetStairs(CBStairs->Checked());
    // Only the availability of the inverted box changes; its check and the series' inverted
    // setting stay as they were.
    CBInvStairs->SetEnabled(TheSeries->Stairs());
}

void TAreaSeriesEditor::CBInvStairsClick(TObject*) {
    if (CanChange()) TheSeries->SetInvertedStairs(CBInvStairs->Checked());
}

void TAreaSeriesEditor::BPatternClick(TObject*) {
    // This button edits the brush from AreaChartBrush, while Button1 edits the series' own Brush.
    // A series is all that is needed, so loading is not tested.
    if (TheSeries) EditChartBrush(this, TheSeries->AreaChartBrush());
}

void TAreaSeriesEditor::Button1Click(TObject*) {
    if (TheSeries) EditChartBrush(this, TheSeries->Brush());
}

void TAreaSeriesEditor::CBUseOriginClick(TObject*) {
    if (!CanChange()) return;
    TheSeries->SetUseYOrigin(CBUseOrigin->Checked());
    EnableOrigin();
}

void TAreaSeriesEditor::EOriginChange(TObject*) {
    int value = 0;
    // PlotSpinValue must succeed before anything is written, so text it rejects leaves the series'
    // origin as it was. The value is an int, so an origin set here is always whole.
    if (CanChange() && Showing() && PlotSpinValue(UDOrigin, value)) TheSeries->SetYOrigin(value);
}

void TAreaSeriesEditor::ETranspChange(TObject*) {
    int value = 0;
    // Follows the same path as the origin: not loading, page showing, and a value that could be
    // read.
    if (CanChange() && Showing() && PlotSpinValue(UDTransp, value)) TheSeries->SetTransparency(value);
}
