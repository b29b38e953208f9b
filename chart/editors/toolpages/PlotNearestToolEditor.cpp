// PlotNearestToolEditor: the nearest point tool page.
#include "chart/editors/toolpages/PlotNearestToolEditor.h"

#include "chart/editors/dialogs/PlotBrushDlg.h"
#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/tools/PlotTools.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdComboBox.h"
#include "platform/stdctrls/StdEdit.h"

// Edits a TNearestTool, with the series picker coming from TSeriesToolEditor. FormShow runs the
// base's loading first, then links the two pen buttons to the tool's pens and fills the other
// controls. Pens are edited through those links and the brush through a dialog, while style, size
// and repaint go back through their change handlers. FLoading stops the size and repaint handlers
// from writing while the controls are being filled.
KW_IMPLEMENT_CLASS(TNearestToolEdit)
void TNearestToolEdit::DescribeClass(TClassBuilder<TNearestToolEdit>& c) {
    using T = TNearestToolEdit;
    c.Field("BPen", &T::BPen);
    c.Field("BLine", &T::BLine);
    c.Field("Button1", &T::Button1);
    c.Field("CBStyle", &T::CBStyle);
    c.Field("Edit1", &T::Edit1);
    c.Field("UDSize", &T::UDSize);
    c.Field("CBFull", &T::CBFull);
    c.Method("FormShow", &T::FormShow);
    c.Method("Button1Click", &T::Button1Click);
    c.Method("CBStyleChange", &T::CBStyleChange);
    c.Method("Edit1Change", &T::Edit1Change);
    c.Method("CBFullClick", &T::CBFullClick);
}

TNearestToolEdit::TNearestToolEdit(TComponent* AOwner) : TSeriesToolEditor(AOwner) {
    using T = TNearestToolEdit;
    BPen = FLayout.Button<TButtonPen>("BPen", "&Pen...");
    BLine = FLayout.Button<TButtonPen>("BLine", "&Line...");
    Button1 = FLayout.Button<TButton>("Button1", "&Brush...", TNotifyEvent(this, &T::Button1Click));
    // The item order must follow the values of TNearestToolStyle, since the index is cast to it:
    // choosing Rectangle gives index 2 and so the value 2.
    CBStyle = FLayout.Combo("CBStyle", "S&tyle:", {"None", "Circle", "Rectangle", "Diamond"},
                            TNotifyEvent(this, &T::CBStyleChange));
    // UDSize is set by this call. The edit raises the change, but the handler reads the number
    // from the up-down.
    Edit1 = FLayout.Number("Edit1", "UDSize", "S&ize:", 0, 200, TNotifyEvent(this, &T::Edit1Change), UDSize);
    CBFull = FLayout.Check("CBFull", "&Full Repaint", TNotifyEvent(this, &T::CBFullClick));
    // Set after the base constructor has run, so showing the page calls this class's FormShow,
    // which calls the base's itself.
    OnShow = TNotifyEvent(this, &T::FormShow);
}

TNearestTool* TNearestToolEdit::Tool() const { return dynamic_cast<TNearestTool*>(SeriesTool()); }

void TNearestToolEdit::FormShow(TObject* Sender) {
    TSeriesToolEditor::FormShow(Sender);
    if (TNearestTool* tool = Tool()) {
        FLoading = true;
        BPen->LinkPen(tool->Pen());
        BLine->LinkPen(tool->LinePen());
        CBStyle->SetItemIndex(tool->Style());
        UDSize->SetPosition(tool->Size());
        CBFull->SetChecked(tool->FullRepaint);
    }
    FLoading = false;
}

void TNearestToolEdit::Button1Click(TObject*) {
    if (TNearestTool* tool = Tool()) EditChartBrush(this, tool->Brush());
}
void TNearestToolEdit::CBStyleChange(TObject*) {
    if (TNearestTool* tool = Tool(); tool && CBStyle->ItemIndex() >= 0)
        tool->SetStyle(static_cast<TNearestToolStyle>(CBStyle->ItemIndex()));
}
void TNearestToolEdit::Edit1Change(TObject*) {
    if (TNearestTool* tool = Tool(); tool && !FLoading) tool->SetSize(UDSize->Position());
}
void TNearestToolEdit::CBFullClick(TObject*) {
    if (TNearestTool* tool = Tool(); tool && !FLoading) tool->FullRepaint = CBFull->Checked();
}
