// PlotMACDFuncEdit: the MACD options.
#include "chart/editors/functionpages/PlotMACDFuncEdit.h"

#include "chart/editors/functionpages/PlotFuncPageSupport.h"
#include "chart/functions/StatChar.h"
#include "platform/rtl/ComponentStream.h"

namespace {
// Edits a MACD function through an options page whose form resource and control classes are
// registered during static initialization. SetFunction copies the periods from TheFunction into
// the up-downs and links the pen buttons straight to its pens. A later edit only enables Apply,
// and ApplyFormChanges then writes the three periods back.
const bool gPlotMACDFuncEditForm = RegisterFormResource("TMACDFuncEditor",
#include "PlotMACDFuncEdit.dfm.inc"
);
}  // namespace

KW_IMPLEMENT_CLASS(TMACDFuncEditor)
void TMACDFuncEditor::DescribeClass(TClassBuilder<TMACDFuncEditor>& c) {
    using T = TMACDFuncEditor;
    c.Field("Label1", &T::Label1);
    c.Field("ENum", &T::ENum);
    c.Field("UpDown1", &T::UpDown1);
    c.Field("Label2", &T::Label2);
    c.Field("Edit1", &T::Edit1);
    c.Field("UpDown2", &T::UpDown2);
    c.Field("Label3", &T::Label3);
    c.Field("Edit2", &T::Edit2);
    c.Field("UpDown3", &T::UpDown3);
    c.Field("BHistogram", &T::BHistogram);
    c.Field("BMACD", &T::BMACD);
    c.Field("BMACDExp", &T::BMACDExp);
    c.Method("ENumChange", &T::ENumChange);
}

TMACDFuncEditor::TMACDFuncEditor(TComponent* AOwner) : TBaseFunctionEditor(AOwner) {}

void PlotMACDFuncEditInitialization() {
    RegisterClasses({TMACDFuncEditor::StaticClass(), TEdit::StaticClass(), TUpDown::StaticClass(),
                     TButtonPen::StaticClass()});
}

namespace {
// The comma expression runs the registration for its side effect and yields true, so it happens
// before main uses the page.
const bool gPlotMACDFuncEditRegistered = (PlotMACDFuncEditInitialization(), true);
}  // namespace

void TMACDFuncEditor::SetFunction() {
    TBaseFunctionEditor::SetFunction();
    // A null TheFunction or one of another type gives null here, and the controls then keep what
    // they held.
    auto* f = dynamic_cast<TMACDFunction*>(TheFunction);
    if (!f) return;
    // Apply writes the up-down's position back, so a period changed by this rounding is stored as
    // shown, not as it was.
    UpDown1->SetPosition(PlotRoundedPeriod(f->Period()));
    UpDown2->SetPosition(PlotRoundedPeriod(f->Period2()));
    UpDown3->SetPosition(f->Period3());
    BHistogram->LinkPen(f->HistogramPen());
    BMACD->LinkPen(f->MACDPen());
    BMACDExp->LinkPen(f->MACDExpPen());
}

void TMACDFuncEditor::ApplyFormChanges() {
    TBaseFunctionEditor::ApplyFormChanges();
    auto* f = dynamic_cast<TMACDFunction*>(TheFunction);
    if (!f) return;
    f->SetPeriod(UpDown1->Position());
    f->SetPeriod2(UpDown2->Position());
    f->SetPeriod3(UpDown3->Position());
}

void TMACDFuncEditor::ENumChange(TObject*) {
    // Filling the controls must not count as an edit, so changes that arrive while Loading() holds
    // leave Apply alone.
    if (!Loading()) EnableApply();
}
