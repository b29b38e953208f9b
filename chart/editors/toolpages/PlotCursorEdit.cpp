// PlotCursorEdit: the cursor tool page.
#include "chart/editors/toolpages/PlotCursorEdit.h"

#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/tools/PlotTools.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdComboBox.h"
#include "platform/stdctrls/StdEdit.h"

// Builds and runs the page for a cursor tool on top of the series tool page. FormShow lets the
// base fill its part, then loads pen, style, switches and tolerance from the tool, and the
// handlers store changes back one by one. The two options that depend on a series, snapping and
// the series Z, are enabled by EnableSnap, which runs on show and after the series changes.
KW_IMPLEMENT_CLASS(TCursorToolEditor)
void TCursorToolEditor::DescribeClass(TClassBuilder<TCursorToolEditor>& c) {
    using T = TCursorToolEditor;
    c.Field("BPen", &T::BPen);
    c.Field("CBStyle", &T::CBStyle);
    c.Field("CBSnap", &T::CBSnap);
    c.Field("CBZ", &T::CBZ);
    c.Field("CBFollow", &T::CBFollow);
    c.Field("EPixels", &T::EPixels);
    c.Field("UDClick", &T::UDClick);
    c.Method("FormShow", &T::FormShow);
    c.Method("CBSeriesChange", &T::CBSeriesChange);
    c.Method("CBStyleChange", &T::CBStyleChange);
    c.Method("CBSnapClick", &T::CBSnapClick);
    c.Method("CBZClick", &T::CBZClick);
    c.Method("CBFollowClick", &T::CBFollowClick);
    c.Method("EPixelsChange", &T::EPixelsChange);
}

TCursorToolEditor::TCursorToolEditor(TComponent* AOwner) : TSeriesToolEditor(AOwner) {
    using T = TCursorToolEditor;
    // Points the inherited series list at this page's handler, which calls the base one and then
    // updates the snap boxes.
    CBSeries->OnChange = TNotifyEvent(this, &T::CBSeriesChange);
    BPen = FLayout.Button<TButtonPen>("BPen", "&Pen...");
    // Item order must follow TCursorToolStyle, because the index is cast to it: "Both" is item 2
    // and gives style value 2.
    CBStyle = FLayout.Combo("CBStyle", "S&tyle:", {"Horizontal", "Vertical", "Both"}, TNotifyEvent(this, &T::CBStyleChange));
    CBSnap = FLayout.Check("CBSnap", "S&nap", TNotifyEvent(this, &T::CBSnapClick));
    CBZ = FLayout.Check("CBZ", "Use Series &Z", TNotifyEvent(this, &T::CBZClick));
    CBFollow = FLayout.Check("CBFollow", "&Follow mouse", TNotifyEvent(this, &T::CBFollowClick));
    EPixels = FLayout.Number("EPixels", "UDClick", "Click &tolerance:", 0, 1000, TNotifyEvent(this, &T::EPixelsChange),
                             UDClick, 1, true, "pixels");
    OnShow = TNotifyEvent(this, &T::FormShow);
}

// Null when the bound series tool isn't a cursor tool.
TCursorTool* TCursorToolEditor::Tool() const { return dynamic_cast<TCursorTool*>(SeriesTool()); }

void TCursorToolEditor::EnableSnap() {
    TCursorTool* tool = Tool();
    // Without a tool or without a series both boxes are greyed, but their checked state and the
    // tool's settings stay as they were.
    const bool snap = tool && tool->Series();
    CBSnap->SetEnabled(snap);
    CBZ->SetEnabled(snap);
}

void TCursorToolEditor::FormShow(TObject* Sender) {
    TSeriesToolEditor::FormShow(Sender);
    if (TCursorTool* tool = Tool()) {
        // Stops the check box and tolerance handlers from writing back while their controls are
        // being set.
        FLoading = true;
        BPen->LinkPen(tool->Pen());
        CBStyle->SetItemIndex(tool->Style());
        CBSnap->SetChecked(tool->Snap);
        CBZ->SetChecked(tool->UseSeriesZ());
        CBFollow->SetChecked(tool->FollowMouse);
        UDClick->SetPosition(tool->ClickTolerance);
    }
    // Runs without a tool too, so that the boxes are then disabled.
    EnableSnap();
    FLoading = false;
}

void TCursorToolEditor::CBSeriesChange(TObject* Sender) {
    // The base handles the change first, as EnableSnap looks at the tool's series and needs the
    // new one.
    TSeriesToolEditor::CBSeriesChange(Sender);
    EnableSnap();
}
void TCursorToolEditor::CBStyleChange(TObject*) {
    // Skips an index of -1, which has no matching style.
    if (TCursorTool* tool = Tool(); tool && CBStyle->ItemIndex() >= 0)
        tool->SetStyle(static_cast<TCursorToolStyle>(CBStyle->ItemIndex()));
}
void TCursorToolEditor::CBSnapClick(TObject*) {
    if (TCursorTool* tool = Tool(); tool && !FLoading) tool->Snap = CBSnap->Checked();
}
void TCursorToolEditor::CBZClick(TObject*) {
    if (TCursorTool* tool = Tool(); tool && !FLoading) tool->SetUseSeriesZ(CBZ->Checked());
}
void TCursorToolEditor::CBFollowClick(TObject*) {
    if (TCursorTool* tool = Tool(); tool && !FLoading) tool->FollowMouse = CBFollow->Checked();
}
void TCursorToolEditor::EPixelsChange(TObject*) {
    // The tolerance comes from the up-down's position, which the layout limits to 0 to 1000.
    if (TCursorTool* tool = Tool(); tool && !FLoading) tool->ClickTolerance = UDClick->Position();
}
