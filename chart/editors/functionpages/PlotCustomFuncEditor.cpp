// PlotCustomFuncEditor: the custom function options.
#include "chart/editors/functionpages/PlotCustomFuncEditor.h"

#include "chart/editors/functionpages/PlotFuncPageSupport.h"
#include "chart/engine/PlotFunctions.h"
#include "platform/rtl/ComponentStream.h"

namespace {
// Edits start, step and number of points of a TCustomPlotFunction. The page derives from TForm
// directly, so it keeps its own function pointer, loading flag and free notification. FormShow
// fetches the function and fills the fields; FormCloseQuery creates a function if there is none,
// writes the fields and only then attaches it to the series.
const bool gPlotCustomFuncEditorForm = RegisterFormResource("TCustomFunctionEditor",
#include "PlotCustomFuncEditor.dfm.inc"
);
}  // namespace

KW_IMPLEMENT_CLASS(TCustomFunctionEditor)
void TCustomFunctionEditor::DescribeClass(TClassBuilder<TCustomFunctionEditor>& c) {
    using T = TCustomFunctionEditor;
    c.Field("Label1", &T::Label1);
    c.Field("EStart", &T::EStart);
    c.Field("Label2", &T::Label2);
    c.Field("EStep", &T::EStep);
    c.Field("Label3", &T::Label3);
    c.Field("ENum", &T::ENum);
    c.Method("FormShow", &T::FormShow);
    c.Method("FormCloseQuery", &T::FormCloseQuery);
    c.Method("EStartChange", &T::EStartChange);
}

TCustomFunctionEditor::TCustomFunctionEditor(TComponent* AOwner) : TForm(AOwner) {}

void PlotCustomFuncEditorInitialization() {
    RegisterClasses({TCustomFunctionEditor::StaticClass(), TEdit::StaticClass()});
}

namespace {
const bool gPlotCustomFuncEditorRegistered = (PlotCustomFuncEditorInitialization(), true);
}  // namespace

void TCustomFunctionEditor::FormShow(TObject*) {
    Custom = PlotPageElement<TCustomPlotFunction>(this);
    if (!Custom) return;
    // Asks the function to report its destruction, so that Notification can clear Custom before
    // the pointer dangles.
    Custom->FreeNotification(this);
    // Setting the texts can raise EStartChange, which must not enable Apply while the page is
    // loading.
    FLoading = true;
    EStart->SetText(FloatToStr(Custom->StartX()));
    EStep->SetText(FloatToStr(Custom->Period()));
    ENum->SetText(IntToStr(Custom->NumPoints()));
    FLoading = false;
}

void TCustomFunctionEditor::FormCloseQuery(TObject*, bool& CanClose) {
    if (!Custom) {
        TChartSeries* series = PlotFunctionPageSeries(this);
        // The new function gets the same owner as the series, or none when the page has no series.
        Custom = new TCustomPlotFunction(series ? series->Owner() : nullptr);
        Custom->FreeNotification(this);
    }
    // Each field converted as it is written: the first that fails stops
    // the apply, the ones before it written.
    Custom->SetStartX(StrToFloat(EStart->Text()));
    Custom->SetPeriod(StrToFloat(EStep->Text()));
    Custom->SetNumPoints(StrToInt(ENum->Text()));
    // Reached only when all three fields converted. After a failure Custom is kept though not
    // attached, so the next Apply reuses it instead of creating another. A series that already has
    // a function is left alone.
    PlotAttachNewFunction(this, Custom);
    CanClose = true;
}

void TCustomFunctionEditor::EStartChange(TObject*) {
    if (!FLoading) PlotEnableFunctionApply(this);
}

void TCustomFunctionEditor::Notification(TComponent* AComponent, TOperation Operation) {
    TForm::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == Custom) Custom = nullptr;
}
