// PlotEdiPeri: the generic option page of a function computed by period.
#include "chart/editors/functionpages/PlotEdiPeri.h"

#include "chart/editors/chartpages/PlotAxisIncr.h"
#include "chart/editors/functionpages/PlotFuncPageSupport.h"
#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotEngine.h"
#include "chart/engine/PlotProcs.h"
#include "platform/StdCtrls.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/ExtCtrls.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {
// Edits the period of a function: its alignment, its style and its size. SetFunction derives the
// style from the function and then runs CBStyleChange, which alone fills the number field, so
// loading and a user's choice show the same text. ApplyFormChanges writes the three values back,
// and BChangeClick offers a dialog for entering a range.
const bool gPlotEdiPeriForm = RegisterFormResource("TPlotFunctionEditor",
#include "PlotEdiPeri.dfm.inc"
);
const bool gPlotEdiPeriClasses = (RegisterClasses({TPlotFunctionEditor::StaticClass(), TEdit::StaticClass(),
                                        TComboBox::StaticClass()}),
                       true);
}  // namespace

KW_IMPLEMENT_CLASS(TPlotFunctionEditor)
void TPlotFunctionEditor::DescribeClass(TClassBuilder<TPlotFunctionEditor>& c) {
    c.Field("LAlign", &TPlotFunctionEditor::LAlign);
    c.Field("CBAlign", &TPlotFunctionEditor::CBAlign);
    c.Field("LStyle", &TPlotFunctionEditor::LStyle);
    c.Field("CBStyle", &TPlotFunctionEditor::CBStyle);
    c.Field("LNum", &TPlotFunctionEditor::LNum);
    c.Field("ENum", &TPlotFunctionEditor::ENum);
    c.Field("BChange", &TPlotFunctionEditor::BChange);
    c.Method("CBAlignChange", &TPlotFunctionEditor::CBAlignChange);
    c.Method("CBStyleChange", &TPlotFunctionEditor::CBStyleChange);
    c.Method("ENumChange", &TPlotFunctionEditor::ENumChange);
    c.Method("BChangeClick", &TPlotFunctionEditor::BChangeClick);
}

TPlotFunctionEditor::TPlotFunctionEditor(TComponent* AOwner) : TBaseFunctionEditor(AOwner) {}

namespace {
// The values are item indexes of CBStyle, so they must keep the order of its list.
enum { styleAll, styleNumPoints, styleRange };

// The period as a whole number of points (nearest, ties to even), kept within
// the range a text field can show.
double RoundedPeriod(double Period) {
    // NaN and infinity count as 0, which the page shows as all points.
    if (!std::isfinite(Period)) return 0;
    // With the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    return std::nearbyint(std::clamp(Period, -1e15, 1e15));
}
}  // namespace

void TPlotFunctionEditor::SetFunction() {
    TBaseFunctionEditor::SetFunction();
    if (!TheFunction) return;
    int style = styleAll;
    // A moving function is never shown as a range. The range test comes before the zero test, so a
    // range of 0.4 stays a range, while 0.4 as a number of points rounds to 0 and shows as all
    // points.
    if (TheFunction->PeriodStyle() == psRange && !dynamic_cast<TPlotMovingFunction*>(TheFunction))
        style = styleRange;
    else if (RoundedPeriod(TheFunction->Period()) != 0)
        style = styleNumPoints;
    CBStyle->SetItemIndex(style);
    CBAlign->SetItemIndex(static_cast<int>(TheFunction->PeriodAlign()));
    ENum->SetEnabled(style != styleAll);
    BChange->SetEnabled(style == styleRange);
    CBStyleChange(CBStyle);
}

void TPlotFunctionEditor::CBStyleChange(TObject*) {
    const int style = CBStyle->ItemIndex();
    ENum->SetEnabled(style == styleNumPoints || style == styleRange);
    BChange->SetEnabled(style == styleRange);
    // The text is rebuilt from the stored period, so a number typed but not applied is lost when
    // the style changes. A period of 2.5 shows as 2.5 for a range, as 2 for points and as nothing
    // for all points.
    const double period = TheFunction ? TheFunction->Period() : 0;
    if (style == styleNumPoints)
        ENum->SetText(FloatToStr(std::max(0.0, RoundedPeriod(period))));
    else if (style == styleRange)
        ENum->SetText(FloatToStr(period));
    else
        ENum->SetText("");
    if (ENum->Enabled() && ENum->CanFocus()) ENum->SetFocus();
    EnableApply();
}

void TPlotFunctionEditor::CBAlignChange(TObject*) { EnableApply(); }

void TPlotFunctionEditor::ENumChange(TObject*) { EnableApply(); }

void TPlotFunctionEditor::ApplyFormChanges() {
    TBaseFunctionEditor::ApplyFormChanges();
    if (!TheFunction) return;
    // The clamp turns a missing selection, -1, into the first alignment.
    TheFunction->SetPeriodAlign(static_cast<TFunctionPeriodAlign>(std::clamp(CBAlign->ItemIndex(), 0, 2)));
    TheFunction->SetPeriodStyle(CBStyle->ItemIndex() == styleRange ? psRange : psNumPoints);
    // A field that is no number counts as 0; a negative one the function refuses.
    double period = 0;
    // For all points the field is empty, so the period becomes 0; together with psNumPoints that
    // is how the style is stored, and SetFunction reads it back as all points.
    if (!TryStrToFloat(ENum->Text().Trim(), period)) period = 0;
    TheFunction->SetPeriod(period);
}

void TPlotFunctionEditor::BChangeClick(TObject*) {
    std::unique_ptr<TAxisIncrement> dialog(NewForm<TAxisIncrement>(this));
    dialog->SetCaption(PlotMsg_PeriodRange);
    TChartSeries* series = PlotFunctionPageSeries(this);
    // A page without a series falls back to the one the function belongs to.
    if (!series && TheFunction) series = TheFunction->ParentSeries();
    // The range is measured on the X values of the series the function computes from, so that
    // source decides whether the dialog works in dates. A data source that is no series gives
    // plain numbers.
    auto* source = series ? dynamic_cast<TChartSeries*>(series->DataSource()) : nullptr;
    dialog->IsDateTime = source && source->XValues()->DateTime();
    dialog->IsExact = true;
    const double period = TheFunction ? TheFunction->Period() : 0;
    dialog->Increment = period;
    dialog->IStep = FindDateTimeStep(period);
    PlotTranslateControl(dialog.get());
    // OK only fills the field; the function keeps its period until Apply.
    if (dialog->ShowModal() == mrOk) ENum->SetText(FloatToStr(dialog->Increment));
}
