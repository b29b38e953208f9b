// PlotTriSurfEdit: the triangle surface page.
#include "chart/editors/seriespages/PlotTriSurfEdit.h"
#include "chart/editors/dialogs/PlotNumberFields.h"

#include "chart/editors/seriespages/PlotSeriesPageTools.h"
#include "chart/editors/dialogs/PlotBrushDlg.h"
#include "chart/editors/seriespages/PlotGriEd.h"
#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/series/PlotTriSurface.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdEdit.h"

namespace {
// Connects a triangle surface series to its page. FormShow binds the series, links two pen buttons
// to its pens and loads the remaining controls under FFilling; after that the handlers pass each
// change on at once, subject to CanChange(). The brush is edited in a dialog on the series' own
// object. SeriesFreed drops the pen links when the series disappears.
const bool gTriSurfaceForm = RegisterFormResource("TTriSurfaceSeriesEditor",
#include "PlotTriSurfEdit.dfm.inc"
);
const bool gPlotTriSurfEditClasses = (RegisterClasses({TEdit::StaticClass(), TButtonPen::StaticClass()}), true);
const bool gPlotTriSurfEditRegistered = (RegisterClass(TTriSurfaceSeriesEditor::StaticClass()), true);
}  // namespace

KW_IMPLEMENT_CLASS(TTriSurfaceSeriesEditor)
void TTriSurfaceSeriesEditor::DescribeClass(TClassBuilder<TTriSurfaceSeriesEditor>& c) {
    using T = TTriSurfaceSeriesEditor;
    c.Field("Button2", &T::Button2);
    c.Field("Button3", &T::Button3);
    c.Field("Button1", &T::Button1);
    c.Field("CBFastBrush", &T::CBFastBrush);
    c.Field("CBHide", &T::CBHide);
    c.Field("Label1", &T::Label1);
    c.Field("ETransp", &T::ETransp);
    c.Field("UDTransp", &T::UDTransp);
    c.Method("FormCreate", &T::FormCreate);
    c.Method("FormShow", &T::FormShow);
    c.Method("Button3Click", &T::Button3Click);
    c.Method("CBFastBrushClick", &T::CBFastBrushClick);
    c.Method("CBHideClick", &T::CBHideClick);
    c.Method("ETranspChange", &T::ETranspChange);
}

TTriSurfaceSeriesEditor::TTriSurfaceSeriesEditor(TComponent* AOwner) : TGrid3DTabPage(AOwner) {}

// The type here must match the one given to BindElement in FormShow, because the cast itself
// checks nothing.
TCustomTriSurfaceSeries* TTriSurfaceSeriesEditor::Series() const { return static_cast<TCustomTriSurfaceSeries*>(BoundSeries()); }

// Raised from creation until the first FormShow has finished, not just during the fill.
void TTriSurfaceSeriesEditor::FormCreate(TObject*) { FFilling = true; }

// Both pointers are null until the form resource is loaded, hence the tests before unlinking.
void TTriSurfaceSeriesEditor::SeriesFreed() {
    if (Button1) Button1->LinkPen(nullptr);
    if (Button2) Button2->LinkPen(nullptr);
}

void TTriSurfaceSeriesEditor::FormShow(TObject*) {
    BindElement<TCustomTriSurfaceSeries>();
    FFilling = true;
    if (Series()) {
        // The button numbers do not tell the pens apart: Button2 edits the triangles' pen and
        // Button1 the border. Swapping them would compile and quietly edit the wrong pen.
        Button2->LinkPen(Series()->Pen());
        Button1->LinkPen(Series()->Border());
        CBFastBrush->SetChecked(Series()->FastBrush());
        CBHide->SetChecked(Series()->HideTriangles());
        UDTransp->SetPosition(Series()->Transparency());
        AddGrid3DTab();
    }
    FFilling = false;
}

void TTriSurfaceSeriesEditor::Button3Click(TObject*) {
    // Opened by a deliberate click, so only a bound series is required, not CanChange().
    if (Series()) EditChartBrush(this, Series()->Brush());
}

void TTriSurfaceSeriesEditor::CBFastBrushClick(TObject*) {
    if (CanChange()) Series()->SetFastBrush(CBFastBrush->Checked());
}

void TTriSurfaceSeriesEditor::CBHideClick(TObject*) {
    if (CanChange()) Series()->SetHideTriangles(CBHide->Checked());
}

void TTriSurfaceSeriesEditor::ETranspChange(TObject*) {
    int v = 0;
    // Read through the up-down rather than from ETransp; when that fails, the transparency stays
    // and the 0 in v is discarded.
    if (CanChange() && PlotSpinValue(UDTransp, v)) Series()->SetTransparency(v);
}

void PlotTriSurfEditInitialization() { RegisterClass(TTriSurfaceSeriesEditor::StaticClass()); }
