// PlotMarksTipToolEdit: the marks tip tool page.
#include "chart/editors/toolpages/PlotMarksTipToolEdit.h"

#include "chart/engine/PlotConst.h"
#include "chart/tools/PlotTools.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdComboBox.h"
#include "platform/stdctrls/StdEdit.h"

// Edits a TMarksTipTool on top of the series picker that TSeriesToolEditor provides. The
// constructor adds its controls through the base's FLayout; FormShow lets the base load its part
// first, then shows the tool's style, mouse action and delay. Each handler writes one value back
// at once. FLoading starts true and is cleared only after a full load, so the mouse action and the
// delay are not written before then.
KW_IMPLEMENT_CLASS(TMarksTipToolEdit)
void TMarksTipToolEdit::DescribeClass(TClassBuilder<TMarksTipToolEdit>& c) {
    using T = TMarksTipToolEdit;
    c.Field("CBMarkStyle", &T::CBMarkStyle);
    c.Field("RGMouseAction", &T::RGMouseAction);
    c.Field("EDelay", &T::EDelay);
    c.Field("UDDelay", &T::UDDelay);
    c.Method("FormShow", &T::FormShow);
    c.Method("CBMarkStyleChange", &T::CBMarkStyleChange);
    c.Method("RGMouseActionClick", &T::RGMouseActionClick);
    c.Method("EDelayChange", &T::EDelayChange);
}

TMarksTipToolEdit::TMarksTipToolEdit(TComponent* AOwner) : TSeriesToolEditor(AOwner) {
    using T = TMarksTipToolEdit;
    // The mark styles as the series editor lists them, in the order of the values.
    CBMarkStyle = FLayout.Combo("CBMarkStyle", "S&tyle:",
                                {"Value", "Percent", "Label", "Label and Percent", "Label and Value", "Legend",
                                 "Percent Total", "Label and Percent Total", "X value", "X and Y values"},
                                TNotifyEvent(this, &T::CBMarkStyleChange));
    // Built by hand and not through FLayout, so its row is taken from Top() and then reserved with
    // Skip(50): 44 for the group and 6 for the gap.
    RGMouseAction = new TRadioGroup(this);
    static_cast<TComponent*>(RGMouseAction)->SetName("RGMouseAction");
    RGMouseAction->SetCaption("Mouse action:");
    RGMouseAction->SetBounds(8, FLayout.Top(), 200, 44);
    RGMouseAction->SetParent(this);
    RGMouseAction->SetColumns(2);
    RGMouseAction->Items()->Add("Move");
    RGMouseAction->Items()->Add("Click");
    RGMouseAction->OnClick = TNotifyEvent(this, &T::RGMouseActionClick);
    FLayout.Skip(50);
    EDelay = FLayout.Number("EDelay", "UDDelay", "&Delay:", 0, 30000, TNotifyEvent(this, &T::EDelayChange), UDDelay, 50,
                            false, "msec.");
    OnShow = TNotifyEvent(this, &T::FormShow);
}

// Null when the base has no tool or the tool is of another class, so the callers test the result.
TMarksTipTool* TMarksTipToolEdit::Tool() const { return dynamic_cast<TMarksTipTool*>(SeriesTool()); }

void TMarksTipToolEdit::FormShow(TObject* Sender) {
    TSeriesToolEditor::FormShow(Sender);
    TMarksTipTool* tool = Tool();
    if (!tool) return;
    FLoading = true;
    // Without a series the tool shows the marks of every series.
    if (CBSeries->Items()->Count() > 0) {
        // The first item is swapped for the "all" text with a null object, so the other items keep
        // their indexes and picking the first still means no series.
        CBSeries->Items()->Delete(0);
        CBSeries->Items()->InsertObject(0, PlotMsg_All, nullptr);
        SelectItemObject(CBSeries, tool->Series());
        // Selected by index, because there is no series object to search for.
        if (!tool->Series()) CBSeries->SetItemIndex(0);
    }
    CBMarkStyle->SetItemIndex(tool->Style);
    RGMouseAction->SetItemIndex(tool->MouseAction());
    UDDelay->SetPosition(tool->MouseDelay());
    FLoading = false;
}

void TMarksTipToolEdit::CBMarkStyleChange(TObject*) {
    if (TMarksTipTool* tool = Tool(); tool && CBMarkStyle->ItemIndex() >= 0)
        tool->Style = static_cast<TSeriesMarksStyle>(CBMarkStyle->ItemIndex());
}
void TMarksTipToolEdit::RGMouseActionClick(TObject*) {
    if (TMarksTipTool* tool = Tool(); tool && !FLoading && RGMouseAction->ItemIndex() >= 0)
        tool->SetMouseAction(static_cast<TMarkToolMouseAction>(RGMouseAction->ItemIndex()));
}
void TMarksTipToolEdit::EDelayChange(TObject*) {
    if (TMarksTipTool* tool = Tool(); tool && !FLoading) tool->SetMouseDelay(UDDelay->Position());
}
