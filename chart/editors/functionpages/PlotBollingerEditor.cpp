// PlotBollingerEditor: the Bollinger bands options.
#include "chart/editors/functionpages/PlotBollingerEditor.h"

#include "chart/editors/functionpages/PlotFuncPageSupport.h"
#include "chart/functions/StatChar.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/stdctrls/StdButtons.h"

namespace {
// Connects the form resource of the Bollinger page with its class and moves the options between
// controls and function. Static initialisation registers the resource and the control classes;
// when the page is shown SetFunction loads the controls, and on Apply ApplyFormChanges writes them
// back. Both cast TheFunction and do nothing when it is nil or of another class.
const bool gPlotBollingerEditorForm = RegisterFormResource("TBollingerFuncEditor",
#include "PlotBollingerEditor.dfm.inc"
);
}  // namespace

KW_IMPLEMENT_CLASS(TBollingerFuncEditor)
void TBollingerFuncEditor::DescribeClass(TClassBuilder<TBollingerFuncEditor>& c) {
    using T = TBollingerFuncEditor;
    // The strings are the names under which the form resource looks up members and handlers, so
    // they must change together with the resource.
    c.Field("Label1", &T::Label1);
    c.Field("ENum", &T::ENum);
    c.Field("UpDown1", &T::UpDown1);
    c.Field("CheckBox1", &T::CheckBox1);
    c.Field("Label2", &T::Label2);
    c.Field("Edit1", &T::Edit1);
    c.Field("ButtonPen1", &T::ButtonPen1);
    c.Field("ButtonPen2", &T::ButtonPen2);
    c.Method("ENumChange", &T::ENumChange);
}

TBollingerFuncEditor::TBollingerFuncEditor(TComponent* AOwner) : TBaseFunctionEditor(AOwner) {}

void PlotBollingerEditorInitialization() {
    RegisterClasses({TBollingerFuncEditor::StaticClass(), TEdit::StaticClass(), TUpDown::StaticClass(),
                     TCheckBox::StaticClass(), TButtonPen::StaticClass()});
}

namespace {
// The comma expression runs the registration during static initialisation and yields true just to
// give the constant a value. PlotFunctionPagesInitialization calls the same routine, so it must
// bear running twice.
const bool gPlotBollingerEditorRegistered = (PlotBollingerEditorInitialization(), true);
}  // namespace

void TBollingerFuncEditor::SetFunction() {
    TBaseFunctionEditor::SetFunction();
    auto* f = dynamic_cast<TBollingerFunction*>(TheFunction);
    if (!f) return;
    UpDown1->SetPosition(PlotRoundedPeriod(f->Period()));
    CheckBox1->SetChecked(f->Exponential());
    Edit1->SetText(FloatToStr(f->Deviation()));
    // The button works on the function's own pen, which is why ApplyFormChanges has no line for
    // the pens.
    if (f->UpperBandPen()) ButtonPen1->LinkPen(f->UpperBandPen());
    ButtonPen2->LinkPen(f->LowBandPen());
}

void TBollingerFuncEditor::ApplyFormChanges() {
    TBaseFunctionEditor::ApplyFormChanges();
    auto* f = dynamic_cast<TBollingerFunction*>(TheFunction);
    if (!f) return;
    // Period and average kind are written before the deviation is converted, so a bad deviation
    // text leaves these two changed and the old deviation in place.
    f->SetPeriod(UpDown1->Position());
    f->SetExponential(CheckBox1->Checked());
    // Strict: a deviation that is no number stops the apply here.
    f->SetDeviation(StrToFloat(Edit1->Text()));
}

void TBollingerFuncEditor::ENumChange(TObject*) {
    if (!Loading()) EnableApply();
}
