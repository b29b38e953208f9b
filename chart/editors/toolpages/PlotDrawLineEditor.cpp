// PlotDrawLineEditor: the draw line tool page.
#include "chart/editors/toolpages/PlotDrawLineEditor.h"

#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/tools/PlotTools.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdComboBox.h"
#include "platform/stdctrls/StdEdit.h"

// Shows and edits the settings of a line drawing tool. FormShow copies the tool's values into the
// controls, and each change handler writes its one value straight back, with no apply step.
// Handlers look the tool up again through the base page each time and do nothing when it is
// missing or of another class.
KW_IMPLEMENT_CLASS(TDrawLineEdit)
void TDrawLineEdit::DescribeClass(TClassBuilder<TDrawLineEdit>& c) {
    using T = TDrawLineEdit;
    c.Field("CBButton", &T::CBButton);
    c.Field("BPen", &T::BPen);
    c.Field("CBEnable", &T::CBEnable);
    c.Field("CBSelect", &T::CBSelect);
    c.Field("CBSelectNew", &T::CBSelectNew);
    c.Field("EPixels", &T::EPixels);
    c.Field("UDClick", &T::UDClick);
    c.Method("FormShow", &T::FormShow);
    c.Method("CBButtonChange", &T::CBButtonChange);
    c.Method("CBEnableClick", &T::CBEnableClick);
    c.Method("CBSelectClick", &T::CBSelectClick);
    c.Method("CBSelectNewClick", &T::CBSelectNewClick);
    c.Method("EPixelsChange", &T::EPixelsChange);
}

TDrawLineEdit::TDrawLineEdit(TComponent* AOwner) : TSeriesToolEditor(AOwner) {
    using T = TDrawLineEdit;
    // The items follow the order of TMouseButton (left, right, middle), since handlers cast the
    // index: "Middle" is 2.
    CBButton = FLayout.Combo("CBButton", "&Mouse button:", {"Left", "Right", "Middle"},
                             TNotifyEvent(this, &T::CBButtonChange));
    // Needs no handler: FormShow links the button to the tool's own pen.
    BPen = FLayout.Button<TButtonPen>("BPen", "&Pen...");
    CBEnable = FLayout.Check("CBEnable", "&Enable drawing", TNotifyEvent(this, &T::CBEnableClick));
    CBSelect = FLayout.Check("CBSelect", "E&nable Select", TNotifyEvent(this, &T::CBSelectClick));
    CBSelectNew = FLayout.Check("CBSelectNew", "Select ne&w lines", TNotifyEvent(this, &T::CBSelectNewClick));
    // Number returns the edit and hands back the up-down through UDClick; the value is limited to
    // 0 to 1000.
    EPixels = FLayout.Number("EPixels", "UDClick", "Click &tolerance:", 0, 1000, TNotifyEvent(this, &T::EPixelsChange),
                             UDClick, 1, true, "pixels");
    OnShow = TNotifyEvent(this, &T::FormShow);
}

TDrawLineTool* TDrawLineEdit::Tool() const { return dynamic_cast<TDrawLineTool*>(SeriesTool()); }

void TDrawLineEdit::FormShow(TObject* Sender) {
    TSeriesToolEditor::FormShow(Sender);
    if (TDrawLineTool* tool = Tool()) {
        // Set again on each show, because setting a check box or position can fire its change
        // handler.
        FLoading = true;
        CBButton->SetItemIndex(tool->Button);
        BPen->LinkPen(tool->Pen());
        CBEnable->SetChecked(tool->EnableDraw);
        CBSelect->SetChecked(tool->EnableSelect());
        CBSelectNew->SetChecked(tool->SelectNewLines);
        UDClick->SetPosition(tool->ClickTolerance);
    }
    // Cleared even without a tool; the handlers still check for one.
    FLoading = false;
}

void TDrawLineEdit::CBButtonChange(TObject*) {
    // An index of -1, nothing selected, must not be cast to a button.
    if (TDrawLineTool* tool = Tool(); tool && CBButton->ItemIndex() >= 0)
        tool->Button = static_cast<TMouseButton>(CBButton->ItemIndex());
}
void TDrawLineEdit::CBEnableClick(TObject*) {
    if (TDrawLineTool* tool = Tool(); tool && !FLoading) tool->EnableDraw = CBEnable->Checked();
}
void TDrawLineEdit::CBSelectClick(TObject*) {
    // Selection goes through a setter, unlike the plain fields beside it, so keep the call.
    if (TDrawLineTool* tool = Tool(); tool && !FLoading) tool->SetEnableSelect(CBSelect->Checked());
}
void TDrawLineEdit::CBSelectNewClick(TObject*) {
    if (TDrawLineTool* tool = Tool(); tool && !FLoading) tool->SelectNewLines = CBSelectNew->Checked();
}
void TDrawLineEdit::EPixelsChange(TObject*) {
    // Reads the number from the up-down, which spares parsing the edit's text.
    if (TDrawLineTool* tool = Tool(); tool && !FLoading) tool->ClickTolerance = UDClick->Position();
}
