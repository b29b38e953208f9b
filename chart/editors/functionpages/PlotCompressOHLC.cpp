// PlotCompressOHLC (editors): the compression options.
#include "chart/editors/functionpages/PlotCompressOHLC.h"

#include "chart/editors/functionpages/PlotFuncPageSupport.h"
#include "chart/engine/PlotButtons.h"
#include "chart/functions/PlotCompressOHLC.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/stdctrls/StdButtons.h"

#include <algorithm>

namespace {
// Lets the user pick one of three ways to compress, by date period, time period or number of
// points, and maps that choice to the two values a TCompressFunction holds, Compress and Period. A
// nonzero Period means points; otherwise Compress names a date period below kFirstTime or a time
// period from kFirstTime on. SetFunction decodes the pair into a radio button and a list item, and
// ApplyFormChanges encodes it again. The click and change handlers keep the radio buttons in step
// with the control the user touches.
const bool gPlotCompressOHLCForm = RegisterFormResource("TCompressFuncEditor",
#include "PlotCompressOHLC.dfm.inc"
);
// The time list starts at this period (item 0 = ocSecond).
constexpr int kFirstTime = ocSecond;
}  // namespace

KW_IMPLEMENT_CLASS(TCompressFuncEditor)
void TCompressFuncEditor::DescribeClass(TClassBuilder<TCompressFuncEditor>& c) {
    using T = TCompressFuncEditor;
    c.Field("RadioDate", &T::RadioDate);
    c.Field("CBDatePeriod", &T::CBDatePeriod);
    c.Field("RadioTime", &T::RadioTime);
    c.Field("CBTimePeriod", &T::CBTimePeriod);
    c.Field("RadioPoints", &T::RadioPoints);
    c.Field("ENum", &T::ENum);
    c.Field("UpDown1", &T::UpDown1);
    c.Method("RadioDateClick", &T::RadioDateClick);
    c.Method("RadioTimeClick", &T::RadioTimeClick);
    c.Method("RadioPointsClick", &T::RadioPointsClick);
    c.Method("CBDatePeriodChange", &T::CBDatePeriodChange);
    c.Method("CBTimePeriodChange", &T::CBTimePeriodChange);
    c.Method("ENumChange", &T::ENumChange);
    c.Method("ENumClick", &T::ENumClick);
}

TCompressFuncEditor::TCompressFuncEditor(TComponent* AOwner) : TBaseFunctionEditor(AOwner) {}

void PlotCompressOHLCEditorInitialization() {
    RegisterClasses({TCompressFuncEditor::StaticClass(), TRadioButton::StaticClass(), TComboFlat::StaticClass(),
                     TEdit::StaticClass(), TUpDown::StaticClass()});
}

namespace {
const bool gPlotCompressOHLCRegistered = (PlotCompressOHLCEditorInitialization(), true);
}  // namespace

void TCompressFuncEditor::SetFunction() {
    TBaseFunctionEditor::SetFunction();
    auto* f = dynamic_cast<TCompressFunction*>(TheFunction);
    if (!f) return;
    // Both lists start at their first item, so the one that does not match the function's mode
    // still has a valid selection.
    CBDatePeriod->SetItemIndex(0);
    CBTimePeriod->SetItemIndex(0);
    const int period = PlotRoundedPeriod(f->Period());
    const int compress = static_cast<int>(f->Compress());
    // Period is tested first because it overrides Compress: a function with period 5 shows as
    // points whatever its Compress value is.
    if (f->Period() != 0) {
        UpDown1->SetPosition(period);
        RadioPoints->SetChecked(true);
    } else if (compress >= kFirstTime && compress < kFirstTime + CBTimePeriod->Items()->Count()) {
        // Item 0 stands for kFirstTime, so a Compress of kFirstTime + 2 selects item 2.
        CBTimePeriod->SetItemIndex(compress - kFirstTime);
        RadioTime->SetChecked(true);
    } else {
        // The clamp keeps the index among the date periods; a value past the end of the time list
        // ends on the last one, kFirstTime - 1.
        CBDatePeriod->SetItemIndex(std::clamp(compress, 0, kFirstTime - 1));
        RadioDate->SetChecked(true);
    }
}

void TCompressFuncEditor::ApplyFormChanges() {
    TBaseFunctionEditor::ApplyFormChanges();
    auto* f = dynamic_cast<TCompressFunction*>(TheFunction);
    if (!f) return;
    // A list with no selection reports -1, which becomes the first item here.
    const int date = std::max(0, CBDatePeriod->ItemIndex());
    const int time = std::max(0, CBTimePeriod->ItemIndex());
    if (RadioDate->Checked()) {
        f->SetCompress(static_cast<TCompressionPeriod>(date));
        // The zero period marks the function as compressed by date; a leftover period of 5 would
        // make SetFunction show it as points.
        f->SetPeriod(0);
    } else if (RadioTime->Checked()) {
        f->SetCompress(static_cast<TCompressionPeriod>(time + kFirstTime));
        f->SetPeriod(0);
    } else if (RadioPoints->Checked()) {
        // A number of 0 thus compresses by the chosen time period.
        f->SetCompress(static_cast<TCompressionPeriod>(time + kFirstTime));
        f->SetPeriod(UpDown1->Position());
    }
}

void TCompressFuncEditor::RadioDateClick(TObject*) {
    if (Loading()) return;
    // Matches the zero period that ApplyFormChanges writes for a date choice. The Loading check
    // above keeps a click raised by SetFunction from clearing the number or moving the focus.
    UpDown1->SetPosition(0);
    if (CBDatePeriod->CanFocus()) CBDatePeriod->SetFocus();
    EnableApply();
}

void TCompressFuncEditor::RadioTimeClick(TObject*) {
    if (Loading()) return;
    UpDown1->SetPosition(0);
    if (CBTimePeriod->CanFocus()) CBTimePeriod->SetFocus();
    EnableApply();
}

void TCompressFuncEditor::RadioPointsClick(TObject*) {
    if (Loading()) return;
    // The number is left as it is, so after a date or time choice it is still 0 until the user
    // enters one.
    if (ENum->CanFocus()) ENum->SetFocus();
    EnableApply();
}

void TCompressFuncEditor::CBDatePeriodChange(TObject*) {
    if (Loading()) return;
    // Picking an item in the list also picks its mode, since ApplyFormChanges looks at the radio
    // buttons to decide which list counts.
    RadioDate->SetChecked(true);
    EnableApply();
}

void TCompressFuncEditor::CBTimePeriodChange(TObject*) {
    if (Loading()) return;
    RadioTime->SetChecked(true);
    EnableApply();
}

void TCompressFuncEditor::ENumChange(TObject*) {
    // Only enables Apply; it is ENumClick that switches the mode to points.
    if (!Loading()) EnableApply();
}

void TCompressFuncEditor::ENumClick(TObject*) {
    if (Loading()) return;
    RadioPoints->SetChecked(true);
    EnableApply();
}
