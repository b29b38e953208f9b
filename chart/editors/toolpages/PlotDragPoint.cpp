// PlotDragPoint (editor page): the drag point tool page.
#include "chart/editors/toolpages/PlotDragPoint.h"

#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/tools/PlotDragPoint.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdComboBox.h"

// Edits the drag direction, which is kept in the tool, and the mouse cursor, which is kept in the
// tool's series. The base page handles the series combo; this page adds to its show and change
// handlers, so the cursor list is rebuilt whenever the series changes. FLoading keeps the radio
// group from writing back while it is being filled.
KW_IMPLEMENT_CLASS(TDragPointToolEdit)
void TDragPointToolEdit::DescribeClass(TClassBuilder<TDragPointToolEdit>& c) {
    using T = TDragPointToolEdit;
    c.Field("RGStyle", &T::RGStyle);
    c.Field("CBCursor", &T::CBCursor);
    c.Method("FormShow", &T::FormShow);
    c.Method("CBSeriesChange", &T::CBSeriesChange);
    c.Method("RGStyleClick", &T::RGStyleClick);
    c.Method("CBCursorChange", &T::CBCursorChange);
}

TDragPointToolEdit::TDragPointToolEdit(TComponent* AOwner) : TSeriesToolEditor(AOwner) {
    using T = TDragPointToolEdit;
    // Takes over the base page's combo; the new handler calls the base one itself.
    CBSeries->OnChange = TNotifyEvent(this, &T::CBSeriesChange);
    RGStyle = new TRadioGroup(this);
    static_cast<TComponent*>(RGStyle)->SetName("RGStyle");
    RGStyle->SetCaption("Drag Style:");
    RGStyle->SetBounds(8, FLayout.Top(), 200, 90);
    RGStyle->SetParent(this);
    // The item order must match TDragPointStyle, because the index is cast to and from it.
    for (const char* item : {"&X", "&Y", "&Both"}) RGStyle->Items()->Add(item);
    RGStyle->OnClick = TNotifyEvent(this, &T::RGStyleClick);
    // The group was placed by hand and is 90 high, so the layout has to be moved past it before
    // the next control.
    FLayout.Skip(96);
    CBCursor = FLayout.Combo("CBCursor", "&Cursor:", {}, TNotifyEvent(this, &T::CBCursorChange));
    OnShow = TNotifyEvent(this, &T::FormShow);
}

TDragPointTool* TDragPointToolEdit::Tool() const { return dynamic_cast<TDragPointTool*>(SeriesTool()); }

void TDragPointToolEdit::FillCursor() {
    TDragPointTool* tool = Tool();
    TChartSeries* series = tool ? tool->Series() : nullptr;
    // Without a series the list shows crDefault and is disabled, as there is nowhere to store a
    // choice.
    PlotFillCursors(CBCursor, series ? series->Cursor : crDefault);
    CBCursor->SetEnabled(series != nullptr);
}

void TDragPointToolEdit::FormShow(TObject* Sender) {
    TSeriesToolEditor::FormShow(Sender);
    if (TDragPointTool* tool = Tool()) {
        FLoading = true;
        RGStyle->SetItemIndex(tool->DragStyle);
    }
    FillCursor();
    FLoading = false;
}

void TDragPointToolEdit::CBSeriesChange(TObject* Sender) {
    // The base handler goes first, so that FillCursor reads the tool's series after the change.
    TSeriesToolEditor::CBSeriesChange(Sender);
    FillCursor();
}
void TDragPointToolEdit::RGStyleClick(TObject*) {
    if (TDragPointTool* tool = Tool(); tool && !FLoading && RGStyle->ItemIndex() >= 0)
        tool->DragStyle = static_cast<TDragPointStyle>(RGStyle->ItemIndex());
}
void TDragPointToolEdit::CBCursorChange(TObject*) {
    TDragPointTool* tool = Tool();
    if (!tool || !tool->Series() || CBCursor->ItemIndex() < 0) return;
    tool->Series()->Cursor = PlotSetCursor(tool->Series()->Cursor, CBCursor->Items()->Strings(CBCursor->ItemIndex()));
}
