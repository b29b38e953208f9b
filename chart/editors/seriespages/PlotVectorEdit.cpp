// PlotVectorEdit: the vector page.
#include "chart/editors/seriespages/PlotVectorEdit.h"
#include "chart/editors/dialogs/PlotNumberFields.h"

#include "chart/editors/seriespages/PlotSeriesPageTools.h"
#include "chart/editors/seriespages/PlotGriEd.h"
#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/engine/PlotCanvas.h"
#include "chart/series/DizOzadu.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdEdit.h"

namespace {
// Edits the arrows of a vector series. FormShow binds the series, links its two arrow pens to
// buttons and loads the size fields, with FFilling raised throughout. Each check box is a view of
// its pen's colour: ticked means the automatic colour clPlotAuto, and clicking it writes the
// colour back. Width and height go to the series as they are changed.
const bool gVectorForm = RegisterFormResource("TVectorSeriesEditor",
#include "PlotVectorEdit.dfm.inc"
);
const bool gPlotVectorEditClasses = (RegisterClasses({TEdit::StaticClass(), TButtonPen::StaticClass()}), true);
const bool gPlotVectorEditRegistered = (RegisterClass(TVectorSeriesEditor::StaticClass()), true);
}  // namespace

KW_IMPLEMENT_CLASS(TVectorSeriesEditor)
void TVectorSeriesEditor::DescribeClass(TClassBuilder<TVectorSeriesEditor>& c) {
    using T = TVectorSeriesEditor;
    c.Field("BStart", &T::BStart);
    c.Field("CBStart", &T::CBStart);
    c.Field("BEnd", &T::BEnd);
    c.Field("CBEnd", &T::CBEnd);
    c.Field("Label1", &T::Label1);
    c.Field("Edit1", &T::Edit1);
    c.Field("UDWidth", &T::UDWidth);
    c.Field("Label2", &T::Label2);
    c.Field("Edit2", &T::Edit2);
    c.Field("UDHeight", &T::UDHeight);
    c.Method("FormCreate", &T::FormCreate);
    c.Method("FormShow", &T::FormShow);
    c.Method("CBStartClick", &T::CBStartClick);
    c.Method("CBEndClick", &T::CBEndClick);
    c.Method("Edit1Change", &T::Edit1Change);
    c.Method("Edit2Change", &T::Edit2Change);
}

TVectorSeriesEditor::TVectorSeriesEditor(TComponent* AOwner) : TGrid3DTabPage(AOwner) {}

TVector3DSeries* TVectorSeriesEditor::Series() const { return static_cast<TVector3DSeries*>(BoundSeries()); }

void TVectorSeriesEditor::FormCreate(TObject*) { FFilling = true; }

// The pens come from the series, so the buttons must let go of them with it; either button may
// still be null before the form is loaded.
void TVectorSeriesEditor::SeriesFreed() {
    if (BStart) BStart->LinkPen(nullptr);
    if (BEnd) BEnd->LinkPen(nullptr);
}

// Needs a bound series: Series() is used without a test, and FormShow calls this inside its own
// check.
void TVectorSeriesEditor::FillDefaults() {
    // The previous flag is restored rather than cleared. FormShow calls this halfway through its
    // fill, and a plain false would end the filling before width and height are set.
    const bool filling = FFilling;
    FFilling = true;
    // The tick is derived from the pen and stored nowhere else, so any explicit colour, black
    // included, shows as unticked.
    CBStart->SetChecked(Series()->StartArrow()->Color() == clPlotAuto);
    CBEnd->SetChecked(Series()->EndArrow()->Color() == clPlotAuto);
    FFilling = filling;
}

void TVectorSeriesEditor::FormShow(TObject*) {
    BindElement<TVector3DSeries>();
    FFilling = true;
    if (Series()) {
        BStart->LinkPen(Series()->StartArrow());
        BEnd->LinkPen(Series()->EndArrow());
        FillDefaults();
        UDWidth->SetPosition(Series()->ArrowWidth());
        UDHeight->SetPosition(Series()->ArrowHeight());
        AddGrid3DTab();
    }
    FFilling = false;
}

void TVectorSeriesEditor::CBStartClick(TObject*) {
    if (!CanChange()) return;
    // The former colour is not remembered. A red pen becomes clPlotAuto when the box is ticked and
    // black, not red, when it is cleared.
    Series()->StartArrow()->SetColor(CBStart->Checked() ? clPlotAuto : clBlack);
    // The colour was changed on the pen and not through the button, so the button is redrawn to
    // show it.
    BStart->Repaint();
}

void TVectorSeriesEditor::CBEndClick(TObject*) {
    if (!CanChange()) return;
    Series()->EndArrow()->SetColor(CBEnd->Checked() ? clPlotAuto : clBlack);
    BEnd->Repaint();
}

void TVectorSeriesEditor::Edit1Change(TObject*) {
    int v = 0;
    // Nothing is written unless PlotSpinValue yields a number, so the starting 0 cannot become the
    // arrow width by accident.
    if (CanChange() && PlotSpinValue(UDWidth, v)) Series()->SetArrowWidth(v);
}

void TVectorSeriesEditor::Edit2Change(TObject*) {
    int v = 0;
    if (CanChange() && PlotSpinValue(UDHeight, v)) Series()->SetArrowHeight(v);
}

void PlotVectorEditInitialization() { RegisterClass(TVectorSeriesEditor::StaticClass()); }
