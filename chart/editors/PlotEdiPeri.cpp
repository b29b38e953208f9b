// PlotEdiPeri: the generic option page of a function computed by period.
#include "chart/editors/PlotEdiPeri.h"
#include "platform/StdCtrls.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/ExtCtrls.h"


namespace {
// Registers the option page for functions computed by period, with its form text, and binds its
// controls and handlers to run-time names. Both constants are initialised before main, so the page
// can be found by name without any call into this unit.
const bool gForm = RegisterFormResource("TPlotFunctionEditor",
#include "PlotEdiPeri.dfm.inc"
);
// The two control classes are registered with the page because a form loader creates controls from
// the class names in the form text.
const bool gClasses = (RegisterClasses({TPlotFunctionEditor::StaticClass(), TEdit::StaticClass(),
                                        TComboBox::StaticClass()}),
                       true);
}  // namespace

KW_IMPLEMENT_CLASS(TPlotFunctionEditor)
void TPlotFunctionEditor::DescribeClass(TClassBuilder<TPlotFunctionEditor>& c) {
    // The control names must agree with those in the form text, or the loader cannot fill the
    // members.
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
void TPlotFunctionEditor::ApplyFormChanges() {}
void TPlotFunctionEditor::SetFunction() {}

void TPlotFunctionEditor::CBAlignChange(TObject*) {}
void TPlotFunctionEditor::CBStyleChange(TObject*) {}
void TPlotFunctionEditor::ENumChange(TObject*) {}
void TPlotFunctionEditor::BChangeClick(TObject*) {}
