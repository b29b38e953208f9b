// PlotOBVFunction (editors): the on balance volume options, and the volume
// list it shares with the close location value page.
#include "chart/editors/functionpages/PlotOBVFunction.h"

#include "chart/engine/PlotButtons.h"
#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotEngine.h"
#include "chart/functions/PlotOBVFunction.h"
#include "platform/rtl/ComponentStream.h"

namespace {
const bool gPlotOBVFunctionForm = RegisterFormResource("TOBVFuncEditor",
#include "PlotOBVFunction.dfm.inc"
);
}  // namespace

KW_IMPLEMENT_CLASS(TOBVFuncEditor)
void TOBVFuncEditor::DescribeClass(TClassBuilder<TOBVFuncEditor>& c) {
    c.Field("Label1", &TOBVFuncEditor::Label1);
    c.Field("CBVolume", &TOBVFuncEditor::CBVolume);
    c.Method("CBVolumeChange", &TOBVFuncEditor::CBVolumeChange);
}

TOBVFuncEditor::TOBVFuncEditor(TComponent* AOwner) : TBaseFunctionEditor(AOwner) {}

void PlotOBVFunctionEditorInitialization() {
    RegisterClasses({TOBVFuncEditor::StaticClass(), TComboFlat::StaticClass()});
}

namespace {
const bool gPlotOBVFunctionRegistered = (PlotOBVFunctionEditorInitialization(), true);
}  // namespace

void PlotFillVolumeSeries(TComboBox* Combo, TPlotFunction* Function, TChartSeries* Volume) {
    TStrings* items = Combo->Items();
    // Every loading fills the list anew: entries of an earlier one would
    // stay as duplicates.
    items->BeginUpdate();
    items->Clear();
    TChartSeries* own = Function ? Function->ParentSeries() : nullptr;
    if (own && own->ParentChart()) FillSeriesItems(items, own->ParentChart()->SeriesList(), true);
    items->InsertObject(0, PlotMsg_None, nullptr);
    // A function never takes its own output as volume.
    if (own) {
        const int i = items->IndexOfObject(own);
        if (i > 0) items->Delete(i);
    }
    items->EndUpdate();
    const int selected = Volume ? items->IndexOfObject(Volume) : -1;
    Combo->SetItemIndex(selected > 0 ? selected : 0);
}

TChartSeries* PlotSelectedVolumeSeries(TComboBox* Combo, TPlotFunction* Function) {
    const int i = Combo->ItemIndex();
    if (i <= 0 || i >= Combo->Items()->Count() || !Function) return nullptr;
    // An entry whose series left the chart since the list was filled names none.
    TChartSeries* own = Function->ParentSeries();
    TCustomAxisPanel* chart = own ? own->ParentChart() : nullptr;
    auto* series = static_cast<TChartSeries*>(Combo->Items()->Objects(i));
    if (!chart || series == own || chart->SeriesList()->IndexOf(series) < 0) return nullptr;
    return series;
}

void TOBVFuncEditor::SetFunction() {
    TBaseFunctionEditor::SetFunction();
    if (auto* f = dynamic_cast<TOBVFunction*>(TheFunction)) PlotFillVolumeSeries(CBVolume, f, f->Volume());
}

void TOBVFuncEditor::ApplyFormChanges() {
    TBaseFunctionEditor::ApplyFormChanges();
    if (auto* f = dynamic_cast<TOBVFunction*>(TheFunction)) f->SetVolume(PlotSelectedVolumeSeries(CBVolume, f));
}

void TOBVFuncEditor::CBVolumeChange(TObject*) {
    if (!Loading()) EnableApply();
}
