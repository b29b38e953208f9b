// PlotFuncEdit: the function page of the series editor.
#include "chart/editors/PlotFuncEdit.h"
#include "platform/StdCtrls.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/ExtCtrls.h"


#include "chart/engine/PlotProcs.h"

// Ties the function page's controls and event handlers to the string names a form resource uses,
// and gives the class its construction and base method bodies. The constructor hands the owner
// straight to TBaseSourceEditor and sets up nothing of its own.
KW_IMPLEMENT_CLASS(TPlotFuncEditor)
void TPlotFuncEditor::DescribeClass(TClassBuilder<TPlotFuncEditor>& c) {
    // The string is the lookup key and the member pointer says where the control is stored.
    // Renaming a member alone keeps the link; changing the string breaks it for a resource that
    // still uses the old name.
    c.Field("PageControl1", &TPlotFuncEditor::PageControl1);
    c.Field("TabSource", &TPlotFuncEditor::TabSource);
    c.Field("TabOptions", &TPlotFuncEditor::TabOptions);
    c.Field("PanSingle", &TPlotFuncEditor::PanSingle);
    c.Field("LSingle", &TPlotFuncEditor::LSingle);
    c.Field("CBSingle", &TPlotFuncEditor::CBSingle);
    c.Field("LValues", &TPlotFuncEditor::LValues);
    c.Field("CBValues", &TPlotFuncEditor::CBValues);
    c.Field("BNone", &TPlotFuncEditor::BNone);
    c.Field("Timer1", &TPlotFuncEditor::Timer1);
    c.Field("Timer2", &TPlotFuncEditor::Timer2);
    // Handlers are found by name as well, so these strings must stay in step with the events set
    // in the resource.
    c.Method("FormShow", &TPlotFuncEditor::FormShow);
    c.Method("FormDestroy", &TPlotFuncEditor::FormDestroy);
    c.Method("CBSourcesChange", &TPlotFuncEditor::CBSourcesChange);
    c.Method("BApplyClick", &TPlotFuncEditor::BApplyClick);
    c.Method("CBSingleChange", &TPlotFuncEditor::CBSingleChange);
    c.Method("CBValuesChange", &TPlotFuncEditor::CBValuesChange);
    c.Method("BNoneClick", &TPlotFuncEditor::BNoneClick);
    c.Method("Timer1Timer", &TPlotFuncEditor::Timer1Timer);
    c.Method("Timer2Timer", &TPlotFuncEditor::Timer2Timer);
}

TPlotFuncEditor::TPlotFuncEditor(TComponent* AOwner) : TBaseSourceEditor(AOwner) {}
TPlotFuncEditor::~TPlotFuncEditor() = default;
// Null means no function class at this level, so a caller must test the result before creating
// anything from it.
TClass TPlotFuncEditor::FunctionClass() const { return nullptr; }
void TPlotFuncEditor::FillSeries() {}
void TPlotFuncEditor::TryCreateNewFunction() {}
void TPlotFuncEditor::ApplyChanges() {}

void TPlotFuncEditor::FormShow(TObject*) {}
void TPlotFuncEditor::FormDestroy(TObject*) {}
void TPlotFuncEditor::CBSourcesChange(TObject*) {}
void TPlotFuncEditor::BApplyClick(TObject*) {}
void TPlotFuncEditor::CBSingleChange(TObject*) {}
void TPlotFuncEditor::CBValuesChange(TObject*) {}
void TPlotFuncEditor::BNoneClick(TObject*) {}
void TPlotFuncEditor::Timer1Timer(TObject*) {}
void TPlotFuncEditor::Timer2Timer(TObject*) {}
