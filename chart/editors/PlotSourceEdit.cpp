// PlotSourceEdit: the base of the data-source pages.
#include "chart/editors/PlotSourceEdit.h"
#include "platform/StdCtrls.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/ExtCtrls.h"


namespace {
// Registers the form layout of the base source page and ties the names used in it to the members
// of the class. The hooks and event handlers do nothing at this level: no component is accepted as
// a source and no list is filled.
const bool gForm = RegisterFormResource("TBaseSourceEditor",
#include "PlotSourceEdit.dfm.inc"
);
// The comma expression turns the call into an initialiser, so the combo's class is registered
// during static initialisation.
const bool gClasses = (RegisterClasses({TComboBox::StaticClass()}), true);
}  // namespace

KW_IMPLEMENT_CLASS(TBaseSourceEditor)
void TBaseSourceEditor::DescribeClass(TClassBuilder<TBaseSourceEditor>& c) {
    // These strings are looked up by name, so renaming a control or handler means changing the
    // form layout with it.
    c.Field("Pan", &TBaseSourceEditor::Pan);
    c.Field("LLabel", &TBaseSourceEditor::LLabel);
    c.Field("CBSources", &TBaseSourceEditor::CBSources);
    c.Field("BApply", &TBaseSourceEditor::BApply);
    c.Method("FormCreate", &TBaseSourceEditor::FormCreate);
    c.Method("FormShow", &TBaseSourceEditor::FormShow);
    c.Method("FormCloseQuery", &TBaseSourceEditor::FormCloseQuery);
    c.Method("CBSourcesChange", &TBaseSourceEditor::CBSourcesChange);
    c.Method("BApplyClick", &TBaseSourceEditor::BApplyClick);
}

TBaseSourceEditor::TBaseSourceEditor(TComponent* AOwner) : TForm(AOwner) {}
bool TBaseSourceEditor::IsValid(TComponent*) { return false; }
void TBaseSourceEditor::AddComponentDataSource(TComponent*, TStrings*, bool) {}
void TBaseSourceEditor::CheckReplaceSource(TComponent*) {}

void TBaseSourceEditor::FormCreate(TObject*) {}
void TBaseSourceEditor::FormShow(TObject*) {}
// CanClose is left as the caller set it, so this level never holds the form open.
void TBaseSourceEditor::FormCloseQuery(TObject*, bool& CanClose) {}
void TBaseSourceEditor::CBSourcesChange(TObject*) {}
void TBaseSourceEditor::BApplyClick(TObject*) {}
