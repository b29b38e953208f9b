// PlotSelectorTool (editor page): the selector tool page.
#include "chart/editors/toolpages/PlotSelectorTool.h"

#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/editors/toolpages/PlotToolPageKit.h"
#include "chart/tools/PlotSelectorTool.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdEdit.h"

// Edits a TSelectorTool by two routes. The pen and color buttons are linked in FormShow to the
// tool's own pen and brush and have no handler here, while the size and the two check boxes are
// loaded in FormShow and written back by their handlers. Those handlers ask Tool() for the tool on
// every event and skip the write when there is none or while FLoading is set.
KW_IMPLEMENT_CLASS(TSelectorToolEditor)
void TSelectorToolEditor::DescribeClass(TClassBuilder<TSelectorToolEditor>& c) {
    using T = TSelectorToolEditor;
    // The strings are the names the constructor gives the components, so a renamed control has to
    // change in both places.
    c.Field("ButtonPen1", &T::ButtonPen1);
    c.Field("ButtonColor1", &T::ButtonColor1);
    c.Field("Edit1", &T::Edit1);
    c.Field("UDSize", &T::UDSize);
    c.Field("CBAllowDrag", &T::CBAllowDrag);
    c.Field("CBResizeChart", &T::CBResizeChart);
    c.Method("FormShow", &T::FormShow);
    c.Method("Edit1Change", &T::Edit1Change);
    c.Method("CBAllowDragClick", &T::CBAllowDragClick);
    c.Method("CBResizeChartClick", &T::CBResizeChartClick);
}

TSelectorToolEditor::TSelectorToolEditor(TComponent* AOwner) : TForm(AOwner) {
    using T = TSelectorToolEditor;
    SetCaption("Selector tool");
    SetAlign(alClient);
    TToolPageLayout layout(this, this);
    ButtonPen1 = layout.Button<TButtonPen>("ButtonPen1", "&Handles...");
    ButtonColor1 = layout.Button<TButtonColor>("ButtonColor1", "&Color...");
    Edit1 = layout.Number("Edit1", "UDSize", "&Size:", 1, 100, TNotifyEvent(this, &T::Edit1Change), UDSize);
    CBAllowDrag = layout.Check("CBAllowDrag", "&Allow Drag", TNotifyEvent(this, &T::CBAllowDragClick));
    CBResizeChart = layout.Check("CBResizeChart", "Allow &Resize Chart", TNotifyEvent(this, &T::CBResizeChartClick));
    OnShow = TNotifyEvent(this, &T::FormShow);
}

TSelectorTool* TSelectorToolEditor::Tool() const {
    // The lookup works on a non-const page, hence the cast in this const method.
    return PlotPageElement<TSelectorTool>(const_cast<TSelectorToolEditor*>(this));
}

void TSelectorToolEditor::FormShow(TObject*) {
    if (TSelectorTool* tool = Tool()) {
        FLoading = true;
        ButtonPen1->LinkPen(tool->Pen());
        ButtonColor1->LinkProperty(tool->Brush(), "Color");
        // Loads the up-down and not the edit, since Edit1Change takes its number from there.
        UDSize->SetPosition(tool->HandleSize());
        CBAllowDrag->SetChecked(tool->AllowDrag);
        CBResizeChart->SetChecked(tool->AllowResizeChart);
    }
    // Reached with or without a tool, and so ends the true state that FLoading starts in.
    FLoading = false;
}

void TSelectorToolEditor::Edit1Change(TObject*) {
    if (TSelectorTool* tool = Tool(); tool && !FLoading) tool->SetHandleSize(UDSize->Position());
}
void TSelectorToolEditor::CBAllowDragClick(TObject*) {
    if (TSelectorTool* tool = Tool(); tool && !FLoading) tool->AllowDrag = CBAllowDrag->Checked();
}
void TSelectorToolEditor::CBResizeChartClick(TObject*) {
    if (TSelectorTool* tool = Tool(); tool && !FLoading) tool->AllowResizeChart = CBResizeChart->Checked();
}
