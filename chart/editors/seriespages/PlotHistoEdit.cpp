// PlotHistoEdit: the histogram series page.
#include "chart/editors/seriespages/PlotHistoEdit.h"
#include "chart/editors/seriespages/PlotSeriesPageTools.h"

#include "chart/editors/dialogs/PlotBrushDlg.h"
#include "chart/editors/functionpages/PlotFuncPageSupport.h"
#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/engine/PlotButtons.h"
#include "chart/functions/StatChar.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdEdit.h"

namespace {
// Registers the histogram page's form and class during static initialisation, then links the page
// to its series each time it is shown. FormShow copies the series' settings into the controls, and
// the handlers write single changes back at once. FCreating, set in FormCreate and cleared at the
// end of FormShow, stops the first filling from being taken for user edits.
const bool gHistogramEditorForm = RegisterFormResource("THistogramSeriesEditor",
#include "PlotHistoEdit.dfm.inc"
);
}  // namespace

KW_IMPLEMENT_CLASS(THistogramSeriesEditor)
void THistogramSeriesEditor::DescribeClass(TClassBuilder<THistogramSeriesEditor>& c) {
    using T = THistogramSeriesEditor;
    c.Field("GroupBox1", &T::GroupBox1);
    c.Field("CBColorEach", &T::CBColorEach);
    c.Field("BAreaColor", &T::BAreaColor);
    c.Field("BAreaLinesPen", &T::BAreaLinesPen);
    c.Field("BAreaLinePen", &T::BAreaLinePen);
    c.Field("Button1", &T::Button1);
    c.Field("Label1", &T::Label1);
    c.Field("Edit1", &T::Edit1);
    c.Field("UDTransp", &T::UDTransp);
    c.Method("FormCreate", &T::FormCreate);
    c.Method("FormShow", &T::FormShow);
    c.Method("CBColorEachClick", &T::CBColorEachClick);
    c.Method("Button1Click", &T::Button1Click);
    c.Method("Edit1Change", &T::Edit1Change);
}

THistogramSeriesEditor::THistogramSeriesEditor(TComponent* AOwner) : TForm(AOwner) {}

void PlotHistoEditInitialization() {
    RegisterClasses({THistogramSeriesEditor::StaticClass(), TGroupBox::StaticClass(), TEdit::StaticClass(),
                     TUpDown::StaticClass(), TButtonPen::StaticClass(), TButtonColor::StaticClass()});
}

namespace {
// The comma expression runs the registration and yields true, so initialising this constant is
// what calls the function.
const bool gPlotHistoEditRegistered = (PlotHistoEditInitialization(), true);
}  // namespace

void THistogramSeriesEditor::FormCreate(TObject*) {
    FCreating = true;
    SetBorderStyle(bsDialog);
}

void THistogramSeriesEditor::FormShow(TObject*) {
    Histogram = PlotPageElement<THistogramSeries>(this);
    if (Histogram) {
        CBColorEach->SetChecked(Histogram->ColorEachPoint());
        BAreaLinesPen->LinkPen(Histogram->LinesPen());
        BAreaLinePen->LinkPen(Histogram->Pen());
        UDTransp->SetPosition(Histogram->Transparency());
        PlotLinkSeriesColor(BAreaColor, Histogram);
        // The button for the single series colour is available only while the points are not
        // coloured one by one; CBColorEachClick keeps the same rule after a change.
        BAreaColor->SetEnabled(!Histogram->ColorEachPoint());
    }
    // Cleared also when no series was found; the handlers then stop at their test of Histogram.
    FCreating = false;
}

void THistogramSeriesEditor::CBColorEachClick(TObject*) {
    if (FCreating || !Histogram) return;
    Histogram->SetColorEachPoint(CBColorEach->Checked());
    BAreaColor->SetEnabled(!CBColorEach->Checked());
}

void THistogramSeriesEditor::Button1Click(TObject*) {
    if (Histogram) EditChartBrush(this, Histogram->Brush());
}

void THistogramSeriesEditor::Edit1Change(TObject*) {
    // The edit can report a change before the page is on screen, so the position is written only
    // while the page shows.
    if (!FCreating && Histogram && Showing()) Histogram->SetTransparency(UDTransp->Position());
}
