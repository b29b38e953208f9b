// PlotAxisArrowEdit: the axis arrow tool page.
#include "chart/editors/toolpages/PlotAxisArrowEdit.h"

#include "chart/editors/dialogs/PlotBrushDlg.h"
#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/tools/PlotTools.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdComboBox.h"
#include "platform/stdctrls/StdEdit.h"

// Extends the axis tool page with the settings of an axis arrow: length, position, scrolling, head
// size and width, and the fill pattern. The constructor appends its controls to the layout begun
// by the base page, FormShow loads them after the base has loaded its own, and each handler writes
// one value back to the tool. Handlers get the tool through Tool(), which is null for another kind
// of axis tool, and do nothing in that case.
KW_IMPLEMENT_CLASS(TAxisArrowToolEditor)
void TAxisArrowToolEditor::DescribeClass(TClassBuilder<TAxisArrowToolEditor>& c) {
    using T = TAxisArrowToolEditor;
    c.Field("ELength", &T::ELength);
    c.Field("UDLength", &T::UDLength);
    c.Field("CBPos", &T::CBPos);
    c.Field("Edit1", &T::Edit1);
    c.Field("UDScroll", &T::UDScroll);
    c.Field("CBInv", &T::CBInv);
    c.Field("ESize", &T::ESize);
    c.Field("UDSize", &T::UDSize);
    c.Field("EWidth", &T::EWidth);
    c.Field("UDWidth", &T::UDWidth);
    c.Field("Button1", &T::Button1);
    c.Method("FormShow", &T::FormShow);
    c.Method("ELengthChange", &T::ELengthChange);
    c.Method("CBPosChange", &T::CBPosChange);
    c.Method("Edit1Change", &T::Edit1Change);
    c.Method("CBInvClick", &T::CBInvClick);
    c.Method("ESizeChange", &T::ESizeChange);
    c.Method("EWidthChange", &T::EWidthChange);
    c.Method("Button1Click", &T::Button1Click);
}

TAxisArrowToolEditor::TAxisArrowToolEditor(TComponent* AOwner) : TAxisToolEditor(AOwner) {
    using T = TAxisArrowToolEditor;
    // The layout is the base page's own, so these rows follow on below the controls it has already
    // placed. Number also sets the up-down passed to it, and the handlers read the value from
    // there.
    ELength = FLayout.Number("ELength", "UDLength", "&Length:", 0, 100, TNotifyEvent(this, &T::ELengthChange), UDLength);
    CBPos = FLayout.Combo("CBPos", "P&osition:", {"Start", "End", "Both"}, TNotifyEvent(this, &T::CBPosChange));
    // Starts at 1 where the other fields start at 0, so a scroll of zero percent cannot be picked.
    Edit1 = FLayout.Number("Edit1", "UDScroll", "&Scroll:", 1, 100, TNotifyEvent(this, &T::Edit1Change), UDScroll, 1,
                           true, "%");
    CBInv = FLayout.Check("CBInv", "&Inverted Scroll", TNotifyEvent(this, &T::CBInvClick));
    ESize = FLayout.Number("ESize", "UDSize", "Si&ze:", 0, 100, TNotifyEvent(this, &T::ESizeChange), UDSize, 1, true,
                           "%");
    EWidth = FLayout.Number("EWidth", "UDWidth", "&Width:", 0, 100, TNotifyEvent(this, &T::EWidthChange), UDWidth);
    Button1 = FLayout.Button<TButton>("Button1", "&Pattern...", TNotifyEvent(this, &T::Button1Click));
    // Beside the scroll check box, so the page fits the editor as it opens.
    CBInv->SetWidth(136);
    // Placed by hand at 146, just right of the check box narrowed to 136. It sits 2 higher because
    // a button of 25 is taller than the box beside it.
    Button1->SetBounds(146, CBInv->Top() - 2, 110, 25);
    // Set after the base constructor has run, so this page's FormShow is the one called; it calls
    // the base version itself.
    OnShow = TNotifyEvent(this, &T::FormShow);
}

// The base gives the axis tool, and the cast narrows it to an arrow tool or null.
TAxisArrowTool* TAxisArrowToolEditor::Tool() const { return dynamic_cast<TAxisArrowTool*>(AxisTool()); }

void TAxisArrowToolEditor::FormShow(TObject* Sender) {
    TAxisToolEditor::FormShow(Sender);
    // Set after the base call, which may leave the flag clear when it finishes its own loading.
    FLoading = true;
    if (TAxisArrowTool* tool = Tool()) {
        UDLength->SetPosition(tool->Length());
        // The position's value is used as the list index, so "Start", "End", "Both" must keep the
        // order of TAxisArrowToolPosition; CBPosChange casts the index back.
        CBPos->SetItemIndex(tool->Position());
        UDScroll->SetPosition(tool->ScrollPercent);
        CBInv->SetChecked(tool->ScrollInverted);
        UDSize->SetPosition(tool->SizePercent());
        UDWidth->SetPosition(tool->HeadWidth());
    }
    FLoading = false;
}

void TAxisArrowToolEditor::ELengthChange(TObject*) {
    if (TAxisArrowTool* tool = Tool(); tool && !FLoading) tool->SetLength(UDLength->Position());
}
void TAxisArrowToolEditor::CBPosChange(TObject*) {
    // An index of -1, with nothing selected, is no position and is skipped.
    if (TAxisArrowTool* tool = Tool(); tool && CBPos->ItemIndex() >= 0)
        tool->SetPosition(static_cast<TAxisArrowToolPosition>(CBPos->ItemIndex()));
}
void TAxisArrowToolEditor::Edit1Change(TObject*) {
    // The scroll percent and the inverted flag are plain members of the tool, assigned directly,
    // while length, size and head width go through setters.
    if (TAxisArrowTool* tool = Tool(); tool && !FLoading) tool->ScrollPercent = UDScroll->Position();
}
void TAxisArrowToolEditor::CBInvClick(TObject*) {
    if (TAxisArrowTool* tool = Tool(); tool && !FLoading) tool->ScrollInverted = CBInv->Checked();
}
void TAxisArrowToolEditor::ESizeChange(TObject*) {
    if (TAxisArrowTool* tool = Tool(); tool && !FLoading) tool->SetSizePercent(UDSize->Position());
}
void TAxisArrowToolEditor::EWidthChange(TObject*) {
    if (TAxisArrowTool* tool = Tool(); tool && !FLoading) tool->SetHeadWidth(UDWidth->Position());
}
void TAxisArrowToolEditor::Button1Click(TObject*) {
    // Hands the dialog the tool's own brush, so the pattern is edited in place and nothing has to
    // be copied back here.
    if (TAxisArrowTool* tool = Tool()) EditChartBrush(this, tool->Brush());
}
