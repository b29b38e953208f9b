// PlotRotateToolEditor: the rotate tool page.
#include "chart/editors/toolpages/PlotRotateToolEditor.h"

#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/editors/toolpages/PlotToolPageKit.h"
#include "chart/tools/PlotTools.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdComboBox.h"

#include <algorithm>

// Edits a TRotateTool through a check box, two lists and a pen button. FormShow copies the tool's
// values into the controls and links the outline pen, and the handlers write each change straight
// to the tool. The style list is matched to its enum by index, whereas the button list goes
// through kButtons in both directions. The item order, kButtons and the two methods that use it
// must stay in step.
KW_IMPLEMENT_CLASS(TRotateToolEditor)
void TRotateToolEditor::DescribeClass(TClassBuilder<TRotateToolEditor>& c) {
    using T = TRotateToolEditor;
    c.Field("CBInverted", &T::CBInverted);
    c.Field("CBStyle", &T::CBStyle);
    c.Field("CBButton", &T::CBButton);
    c.Field("BOutline", &T::BOutline);
    c.Method("FormShow", &T::FormShow);
    c.Method("CBInvertedClick", &T::CBInvertedClick);
    c.Method("CBStyleChange", &T::CBStyleChange);
    c.Method("CBButtonChange", &T::CBButtonChange);
}

namespace {
// The buttons in the order of the list (not the order of the values).
constexpr TMouseButton kButtons[] = {mbLeft, mbMiddle, mbRight};
}  // namespace

TRotateToolEditor::TRotateToolEditor(TComponent* AOwner) : TForm(AOwner) {
    using T = TRotateToolEditor;
    SetCaption("Rotate tool");
    SetAlign(alClient);
    TToolPageLayout layout(this, this);
    CBInverted = layout.Check("CBInverted", "&Inverted", TNotifyEvent(this, &T::CBInvertedClick));
    CBStyle = layout.Combo("CBStyle", "&Style:", {"All", "Rotation", "Elevation"}, TNotifyEvent(this, &T::CBStyleChange));
    // These captions must follow kButtons entry by entry, because only the index links them.
    CBButton = layout.Combo("CBButton", "&Button:", {"Left", "Middle", "Right"}, TNotifyEvent(this, &T::CBButtonChange));
    BOutline = layout.Button<TButtonPen>("BOutline", "&Outline...");
    OnShow = TNotifyEvent(this, &T::FormShow);
}

TRotateTool* TRotateToolEditor::Tool() const {
    return PlotPageElement<TRotateTool>(const_cast<TRotateToolEditor*>(this));
}

void TRotateToolEditor::FormShow(TObject*) {
    if (TRotateTool* tool = Tool()) {
        FLoading = true;
        CBInverted->SetChecked(tool->Inverted);
        CBStyle->SetItemIndex(tool->Style);
        // Finds the button's place in kButtons: mbRight is the third entry, so item 2 is selected.
        // A value not in the table gives -1, which leaves nothing selected.
        const auto* at = std::find(std::begin(kButtons), std::end(kButtons), tool->Button);
        CBButton->SetItemIndex(at == std::end(kButtons) ? -1 : static_cast<int>(at - std::begin(kButtons)));
        BOutline->LinkPen(tool->Pen());
    }
    FLoading = false;
}

void TRotateToolEditor::CBInvertedClick(TObject*) {
    if (TRotateTool* tool = Tool(); tool && !FLoading) tool->Inverted = CBInverted->Checked();
}
void TRotateToolEditor::CBStyleChange(TObject*) {
    if (TRotateTool* tool = Tool(); tool && CBStyle->ItemIndex() >= 0)
        tool->Style = static_cast<TRotateToolStyles>(CBStyle->ItemIndex());
}
void TRotateToolEditor::CBButtonChange(TObject*) {
    const int i = CBButton->ItemIndex();
    // The upper bound is the length of kButtons and has to change with it; -1, for no selection,
    // leaves the tool's button alone.
    if (TRotateTool* tool = Tool(); tool && i >= 0 && i < 3) tool->Button = kButtons[i];
}
