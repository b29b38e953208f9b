// PlotGanttTool (editor page): the gantt tool page.
#include "chart/editors/toolpages/PlotGanttTool.h"

#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/series/PlotGantt.h"
#include "chart/tools/PlotGanttTool.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdComboBox.h"
#include "platform/stdctrls/StdEdit.h"

// Edits how gantt bars may be dragged and resized with the mouse: permissions, cursors and the
// pixel tolerance. FormShow lets the base page fill the series combo, cuts the list down to gantt
// series and then loads the tool's values. After that each handler writes its own value directly
// to the tool.
KW_IMPLEMENT_CLASS(TGanttToolEditor)
void TGanttToolEditor::DescribeClass(TClassBuilder<TGanttToolEditor>& c) {
    using T = TGanttToolEditor;
    c.Field("Edit1", &T::Edit1);
    c.Field("UpDown1", &T::UpDown1);
    c.Field("CBAllowDrag", &T::CBAllowDrag);
    c.Field("CBCursorDrag", &T::CBCursorDrag);
    c.Field("CBAllowResize", &T::CBAllowResize);
    c.Field("CBCursorResize", &T::CBCursorResize);
    c.Method("FormShow", &T::FormShow);
    c.Method("Edit1Change", &T::Edit1Change);
    c.Method("CBAllowDragClick", &T::CBAllowDragClick);
    c.Method("CBCursorDragChange", &T::CBCursorDragChange);
    c.Method("CBAllowResizeClick", &T::CBAllowResizeClick);
    c.Method("CBCursorResizeChange", &T::CBCursorResizeChange);
}

TGanttToolEditor::TGanttToolEditor(TComponent* AOwner) : TSeriesToolEditor(AOwner) {
    using T = TGanttToolEditor;
    // The tolerance is kept within 0 to 100; UpDown1 receives the up-down paired with the edit.
    Edit1 = FLayout.Number("Edit1", "UpDown1", "&Resize pixels tolerance:", 0, 100, TNotifyEvent(this, &T::Edit1Change),
                           UpDown1);
    CBAllowDrag = FLayout.Check("CBAllowDrag", "Allow &Drag", TNotifyEvent(this, &T::CBAllowDragClick));
    CBCursorDrag = FLayout.Combo("CBCursorDrag", "&Cursor:", {}, TNotifyEvent(this, &T::CBCursorDragChange));
    // Sorting means an item's index says nothing about its cursor, so the change handlers look the
    // cursor up by the item's text.
    CBCursorDrag->SetSorted(true);
    CBAllowResize = FLayout.Check("CBAllowResize", "Allow &Resize", TNotifyEvent(this, &T::CBAllowResizeClick));
    CBCursorResize = FLayout.Combo("CBCursorResize", "C&ursor:", {}, TNotifyEvent(this, &T::CBCursorResizeChange));
    CBCursorResize->SetSorted(true);
    OnShow = TNotifyEvent(this, &T::FormShow);
}

TGanttTool* TGanttToolEditor::Tool() const { return dynamic_cast<TGanttTool*>(SeriesTool()); }

void TGanttToolEditor::FormShow(TObject* Sender) {
    TSeriesToolEditor::FormShow(Sender);
    TGanttTool* tool = Tool();
    if (tool) {
        FLoading = true;
        // Only gantt series are offered ("(none)" included in what goes).
        TStrings* items = CBSeries->Items();
        // Runs backwards because a delete shifts the later entries down. With (none), a line
        // series and a gantt series, index 2 stays, then 1 and 0 go, and the gantt series ends at
        // index 0. An entry with a null object fails the cast and is removed too.
        for (int i = items->Count() - 1; i >= 0; --i)
            if (!dynamic_cast<TGanttSeries*>(items->Objects(i))) items->Delete(i);
        // The deletes have moved the indexes, so the tool's series is selected again by its
        // object.
        SelectItemObject(CBSeries, tool->Series());
        UpDown1->SetPosition(tool->MinPixels);
        CBAllowDrag->SetChecked(tool->AllowDrag);
        PlotFillCursors(CBCursorDrag, tool->CursorDrag);
        CBAllowResize->SetChecked(tool->AllowResize);
        PlotFillCursors(CBCursorResize, tool->CursorResize);
    }
    // From here on, user changes reach the tool.
    FLoading = false;
}

void TGanttToolEditor::Edit1Change(TObject*) {
    // The flag stops SetPosition in FormShow from writing the value back.
    if (TGanttTool* tool = Tool(); tool && !FLoading) tool->MinPixels = UpDown1->Position();
}
void TGanttToolEditor::CBAllowDragClick(TObject*) {
    if (TGanttTool* tool = Tool(); tool && !FLoading) tool->AllowDrag = CBAllowDrag->Checked();
}
void TGanttToolEditor::CBCursorDragChange(TObject*) {
    // An index of -1 has no text to look up, so it is left out.
    if (TGanttTool* tool = Tool(); tool && CBCursorDrag->ItemIndex() >= 0)
        tool->CursorDrag = PlotSetCursor(tool->CursorDrag, CBCursorDrag->Items()->Strings(CBCursorDrag->ItemIndex()));
}
void TGanttToolEditor::CBAllowResizeClick(TObject*) {
    if (TGanttTool* tool = Tool(); tool && !FLoading) tool->AllowResize = CBAllowResize->Checked();
}
void TGanttToolEditor::CBCursorResizeChange(TObject*) {
    // Works as the drag cursor does, but on the tool's separate resize cursor.
    if (TGanttTool* tool = Tool(); tool && CBCursorResize->ItemIndex() >= 0)
        tool->CursorResize =
            PlotSetCursor(tool->CursorResize, CBCursorResize->Items()->Strings(CBCursorResize->ItemIndex()));
}
