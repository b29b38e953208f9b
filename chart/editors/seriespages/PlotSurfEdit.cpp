// PlotSurfEdit: the surface page.
#include "chart/editors/seriespages/PlotSurfEdit.h"
#include "chart/editors/dialogs/PlotNumberFields.h"

#include "chart/editors/seriespages/PlotSeriesPageTools.h"
#include "chart/editors/dialogs/PlotBrushDlg.h"
#include "chart/editors/seriespages/PlotGriEd.h"
#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/series/DizOzadu.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdEdit.h"

namespace {
// Edits a surface series live. FormShow binds the series and copies its state into the controls
// with FFilling raised; the change handlers then ask CanChange() and write single values straight
// back through Series(). Pens take another path: their buttons are linked to the series' own pen
// objects, and SeriesFreed cuts those links again. The brush buttons open a dialog and need only a
// bound series.
const bool gSurfaceForm = RegisterFormResource("TSurfaceSeriesEditor",
#include "PlotSurfEdit.dfm.inc"
);
const bool gPlotSurfEditClasses = (RegisterClasses({TEdit::StaticClass(), TButtonPen::StaticClass(), TRadioGroup::StaticClass()}),
                       true);
const bool gPlotSurfEditRegistered = (RegisterClass(TSurfaceSeriesEditor::StaticClass()), true);
}  // namespace

KW_IMPLEMENT_CLASS(TSurfaceSeriesEditor)
void TSurfaceSeriesEditor::DescribeClass(TClassBuilder<TSurfaceSeriesEditor>& c) {
    using T = TSurfaceSeriesEditor;
    c.Field("RadioGroup1", &T::RadioGroup1);
    c.Field("CBSmooth", &T::CBSmooth);
    c.Field("Button2", &T::Button2);
    c.Field("Button3", &T::Button3);
    c.Field("Button1", &T::Button1);
    c.Field("BSideLines", &T::BSideLines);
    c.Field("Label1", &T::Label1);
    c.Field("Edit1", &T::Edit1);
    c.Field("UDTransp", &T::UDTransp);
    c.Field("CBFastBrush", &T::CBFastBrush);
    c.Method("FormCreate", &T::FormCreate);
    c.Method("FormShow", &T::FormShow);
    c.Method("RadioGroup1Click", &T::RadioGroup1Click);
    c.Method("CBSmoothClick", &T::CBSmoothClick);
    c.Method("Button3Click", &T::Button3Click);
    c.Method("Button1Click", &T::Button1Click);
    c.Method("Edit1Change", &T::Edit1Change);
    c.Method("CBFastBrushClick", &T::CBFastBrushClick);
}

TSurfaceSeriesEditor::TSurfaceSeriesEditor(TComponent* AOwner) : TGrid3DTabPage(AOwner) {}

// The cast is unchecked and relies on FormShow binding with the same type. With nothing bound the
// result is null, so callers test it.
TSurfaceSeries* TSurfaceSeriesEditor::Series() const { return static_cast<TSurfaceSeries*>(BoundSeries()); }

// Stays raised until the first FormShow ends, so the page counts as filling while its controls are
// still being set up.
void TSurfaceSeriesEditor::FormCreate(TObject*) { FFilling = true; }

// The buttons hold pointers to pens obtained from the series, which must not outlive it.
void TSurfaceSeriesEditor::SeriesFreed() {
    Button2->LinkPen(nullptr);
    BSideLines->LinkPen(nullptr);
}

void TSurfaceSeriesEditor::FormShow(TObject*) {
    BindElement<TSurfaceSeries>();
    FFilling = true;
    if (Series()) {
        // Wire frame wins over dot frame if both flags are set; index 0 means neither.
        RadioGroup1->SetItemIndex(Series()->WireFrame() ? 1 : Series()->DotFrame() ? 2 : 0);
        CBSmooth->SetChecked(Series()->SmoothPalette());
        // No handler here writes the pens: the button works on the linked pen itself.
        Button2->LinkPen(Series()->Pen());
        BSideLines->LinkPen(Series()->SideLines());
        UDTransp->SetPosition(Series()->Transparency());
        CBFastBrush->SetChecked(Series()->FastBrush());
        // AddGrid3DTab() returns false when it added nothing; only then is an existing grid page
        // refreshed, since a tab just added needs no second fill.
        if (!AddGrid3DTab() && Grid3DPage()) Grid3DPage()->RefreshControls(Series());
    }
    FFilling = false;
}

void TSurfaceSeriesEditor::RadioGroup1Click(TObject*) {
    // A click raised while the page is not on screen is ignored as well.
    if (!CanChange() || !Showing()) return;
    switch (RadioGroup1->ItemIndex()) {
    // Index 0 stands for neither flag, as in FormShow, so both have to be cleared.
    case 0:
        Series()->SetDotFrame(false);
        Series()->SetWireFrame(false);
        break;
    case 1: Series()->SetWireFrame(true); break;
    case 2: Series()->SetDotFrame(true); break;
    default: break;
    }
}

void TSurfaceSeriesEditor::CBSmoothClick(TObject*) {
    if (CanChange()) Series()->SetSmoothPalette(CBSmooth->Checked());
}

void TSurfaceSeriesEditor::Button3Click(TObject*) {
    if (Series()) EditChartBrush(this, Series()->Brush());
}

void TSurfaceSeriesEditor::Button1Click(TObject*) {
    if (Series()) EditChartBrush(this, Series()->SideBrush());
}

void TSurfaceSeriesEditor::Edit1Change(TObject*) {
    int v = 0;
    // The initial 0 never reaches the series: v is used only when PlotSpinValue succeeds.
    if (CanChange() && PlotSpinValue(UDTransp, v)) Series()->SetTransparency(v);
}

void TSurfaceSeriesEditor::CBFastBrushClick(TObject*) {
    if (CanChange()) Series()->SetFastBrush(CBFastBrush->Checked());
}

void PlotSurfEditInitialization() { RegisterClass(TSurfaceSeriesEditor::StaticClass()); }
