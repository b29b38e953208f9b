// PlotBaseFuncEdit: the base of the function option pages.
#include "chart/editors/PlotBaseFuncEdit.h"
#include "platform/StdCtrls.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/ExtCtrls.h"


#include "chart/editors/PlotFuncEdit.h"

namespace {
// Registers the base form of the function option pages under its class name at program start and
// gives it handlers that do nothing by themselves. A derived page supplies the real work, and
// FuncPage leads from it back to the function editor.
const bool gForm = RegisterFormResource("TBaseFunctionEditor",
#include "PlotBaseFuncEdit.dfm.inc"
);
// Option pages are found by the name their function gives.
const bool gClasses = (RegisterClasses({TBaseFunctionEditor::StaticClass()}), true);
}  // namespace

KW_IMPLEMENT_CLASS(TBaseFunctionEditor)
void TBaseFunctionEditor::DescribeClass(TClassBuilder<TBaseFunctionEditor>& c) {
    // The strings are the run-time names of the handlers, separate from the C++ names.
    c.Method("FormShow", &TBaseFunctionEditor::FormShow);
    c.Method("FormCloseQuery", &TBaseFunctionEditor::FormCloseQuery);
}

TBaseFunctionEditor::TBaseFunctionEditor(TComponent* AOwner) : TForm(AOwner) {}
void TBaseFunctionEditor::EnableApply() {}
// Gives null when the page was created with no owner or with an owner of another type, so callers
// must test the result.
TPlotFuncEditor* TBaseFunctionEditor::FuncPage() const { return dynamic_cast<TPlotFuncEditor*>(Owner()); }

void TBaseFunctionEditor::FormShow(TObject*) {}
void TBaseFunctionEditor::FormCloseQuery(TObject*, bool& CanClose) {}
