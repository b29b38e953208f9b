// PlotColorLineEditor: the colour line tool page.
#include "chart/editors/toolpages/PlotColorLineEditor.h"

#include "chart/editors/dialogs/PlotNumberFields.h"
#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/tools/PlotTools.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdComboBox.h"
#include "platform/stdctrls/StdEdit.h"

// Builds and runs the page for a colour line, with its value and style on one tab and its switches
// on the other. FormShow runs the base fill, then loads the controls from the tool with FLoading
// set, and the handlers write single changes back when CanChange allows. The style also decides
// whether the value can be typed: the edit is enabled just for clCustom, both on show and after a
// style change.
KW_IMPLEMENT_CLASS(TColorLineToolEditor)
void TColorLineToolEditor::DescribeClass(TClassBuilder<TColorLineToolEditor>& c) {
    using T = TColorLineToolEditor;
    c.Field("PageControl1", &T::PageControl1);
    c.Field("TabValue", &T::TabValue);
    c.Field("TabOptions", &T::TabOptions);
    c.Field("EValue", &T::EValue);
    c.Field("CBStyle", &T::CBStyle);
    c.Field("CBAllowDrag", &T::CBAllowDrag);
    c.Field("CBDragRepaint", &T::CBDragRepaint);
    c.Field("CBNoLimitDrag", &T::CBNoLimitDrag);
    c.Field("CBDrawBehind", &T::CBDrawBehind);
    c.Field("CBDraw3D", &T::CBDraw3D);
    c.Method("FormShow", &T::FormShow);
    c.Method("EValueChange", &T::EValueChange);
    c.Method("CBStyleChange", &T::CBStyleChange);
    c.Method("CBAllowDragClick", &T::CBAllowDragClick);
    c.Method("CBDragRepaintClick", &T::CBDragRepaintClick);
    c.Method("CBNoLimitDragClick", &T::CBNoLimitDragClick);
    c.Method("CBDrawBehindClick", &T::CBDrawBehindClick);
    c.Method("CBDraw3DClick", &T::CBDraw3DClick);
}

TColorLineToolEditor::TColorLineToolEditor(TComponent* AOwner) : TAxisToolEditor(AOwner) {
    using T = TColorLineToolEditor;
    PageControl1 = AddToolPageControl(this, this, "PageControl1");
    TabValue = AddToolPageSheet(this, PageControl1, "Value");
    TabOptions = AddToolPageSheet(this, PageControl1, "Options");
    TToolPageLayout value(this, TabValue);
    EValue = value.Edit("EValue", "&Value: ", TNotifyEvent(this, &T::EValueChange));
    // Supplies the tool's value as text, falling back on what the edit already holds when no
    // colour line is bound.
    PlotKeepPlainNumber(EValue, [this] { return Tool() ? FloatToStr(Tool()->Value()) : EValue->Text(); });
    // The order of the items must match the values of TColorLineStyle, as the item index is cast
    // to the style and back. "Axis Center" is item 2 and so stands for style value 2.
    CBStyle = value.Combo("CBStyle", "&Style:", {"Custom", "Axis Maximum", "Axis Center", "Axis Minimum"},
                          TNotifyEvent(this, &T::CBStyleChange));
    TToolPageLayout options(this, TabOptions);
    CBAllowDrag = options.Check("CBAllowDrag", "Allow &Drag", TNotifyEvent(this, &T::CBAllowDragClick));
    CBDragRepaint = options.Check("CBDragRepaint", "Drag &Repaint", TNotifyEvent(this, &T::CBDragRepaintClick));
    CBNoLimitDrag = options.Check("CBNoLimitDrag", "No &Limit Drag", TNotifyEvent(this, &T::CBNoLimitDragClick));
    CBDrawBehind = options.Check("CBDrawBehind", "Dra&w Behind", TNotifyEvent(this, &T::CBDrawBehindClick));
    CBDraw3D = options.Check("CBDraw3D", "Draw &3D", TNotifyEvent(this, &T::CBDraw3DClick));
    PageControl1->SetActivePage(TabValue);
    // Takes the place of the base page's OnShow handler, so the base fill now runs through the
    // call in FormShow.
    OnShow = TNotifyEvent(this, &T::FormShow);
}

// Null for a missing tool and for an axis tool that isn't a colour line, so callers must test it
// or go through CanChange.
TColorLineTool* TColorLineToolEditor::Tool() const { return dynamic_cast<TColorLineTool*>(AxisTool()); }

void TColorLineToolEditor::FormShow(TObject* Sender) {
    TAxisToolEditor::FormShow(Sender);
    if (TColorLineTool* tool = Tool()) {
        // Keeps the handlers quiet during the fill. Without it, setting the text could send the
        // formatted number back over the tool's own value.
        FLoading = true;
        EValue->SetText(FloatToStr(tool->Value()));
        CBStyle->SetItemIndex(tool->Style());
        // Under the other styles the value isn't typed by the user, so the edit is greyed.
        EValue->SetEnabled(tool->Style() == clCustom);
        CBAllowDrag->SetChecked(tool->AllowDrag());
        CBDragRepaint->SetChecked(tool->DragRepaint());
        CBNoLimitDrag->SetChecked(tool->NoLimitDrag());
        CBDrawBehind->SetChecked(tool->DrawBehind());
        CBDraw3D->SetChecked(tool->Draw3D());
    }
    // Outside the test, so the flag is also cleared when no tool is bound; CanChange still refuses
    // then.
    FLoading = false;
}

void TColorLineToolEditor::EValueChange(TObject*) {
    if (CanChange()) Tool()->SetValue(ToolPageFloat(EValue->Text(), Tool()->Value()));
}
void TColorLineToolEditor::CBStyleChange(TObject*) {
    // An index of -1, with no style chosen, must not reach the cast below.
    if (!CanChange() || CBStyle->ItemIndex() < 0) return;
    Tool()->SetStyle(static_cast<TColorLineStyle>(CBStyle->ItemIndex()));
    // Reads the style back from the tool instead of the list, so the edit follows what the tool
    // really holds.
    EValue->SetEnabled(Tool()->Style() == clCustom);
}
void TColorLineToolEditor::CBAllowDragClick(TObject*) {
    if (CanChange()) Tool()->SetAllowDrag(CBAllowDrag->Checked());
}
void TColorLineToolEditor::CBDragRepaintClick(TObject*) {
    if (CanChange()) Tool()->SetDragRepaint(CBDragRepaint->Checked());
}
void TColorLineToolEditor::CBNoLimitDragClick(TObject*) {
    if (CanChange()) Tool()->SetNoLimitDrag(CBNoLimitDrag->Checked());
}
void TColorLineToolEditor::CBDrawBehindClick(TObject*) {
    if (CanChange()) Tool()->SetDrawBehind(CBDrawBehind->Checked());
}
void TColorLineToolEditor::CBDraw3DClick(TObject*) {
    if (CanChange()) Tool()->SetDraw3D(CBDraw3D->Checked());
}
