// PlotColorBandEdit: the colour band tool page.
#include "chart/editors/toolpages/PlotColorBandEdit.h"

#include "chart/editors/dialogs/PlotBrushDlg.h"
#include "chart/editors/dialogs/PlotEdiGrad.h"
#include "chart/editors/dialogs/PlotNumberFields.h"
#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/tools/PlotTools.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdComboBox.h"
#include "platform/stdctrls/StdEdit.h"

// Builds and runs the page for a colour band, with a pattern button in the top panel and two tabs
// below. Showing it runs the base fill, then copies the tool's state into the controls while
// FLoading is set. After that, edits, checks and lists go back to the tool through handlers
// guarded by CanChange, while the pen, gradient and colour buttons are linked straight to the
// tool.
KW_IMPLEMENT_CLASS(TColorBandToolEditor)
void TColorBandToolEditor::DescribeClass(TClassBuilder<TColorBandToolEditor>& c) {
    using T = TColorBandToolEditor;
    c.Field("BPattern", &T::BPattern);
    c.Field("PageControl1", &T::PageControl1);
    c.Field("TabValues", &T::TabValues);
    c.Field("TabOptions", &T::TabOptions);
    c.Field("EStart", &T::EStart);
    c.Field("CBStart", &T::CBStart);
    c.Field("BStart", &T::BStart);
    c.Field("EEnd", &T::EEnd);
    c.Field("CBEnd", &T::CBEnd);
    c.Field("BEnd", &T::BEnd);
    c.Field("BGradient", &T::BGradient);
    c.Field("ButtonColor1", &T::ButtonColor1);
    c.Field("ETrans", &T::ETrans);
    c.Field("UDTrans", &T::UDTrans);
    c.Field("CBDrawBehind", &T::CBDrawBehind);
    c.Field("CBBeforeAxes", &T::CBBeforeAxes);
    c.Field("CBCursor", &T::CBCursor);
    c.Method("FormShow", &T::FormShow);
    c.Method("BPatternClick", &T::BPatternClick);
    c.Method("EStartChange", &T::EStartChange);
    c.Method("CBStartClick", &T::CBStartClick);
    c.Method("EEndChange", &T::EEndChange);
    c.Method("CBEndClick", &T::CBEndClick);
    c.Method("ETransChange", &T::ETransChange);
    c.Method("CBDrawBehindClick", &T::CBDrawBehindClick);
    c.Method("CBBeforeAxesClick", &T::CBBeforeAxesClick);
    c.Method("CBCursorChange", &T::CBCursorChange);
}

TColorBandToolEditor::TColorBandToolEditor(TComponent* AOwner) : TAxisToolEditor(AOwner) {
    using T = TColorBandToolEditor;
    // Raised from the base page's 66 to make room for the pattern button, which a second layout
    // places in the same panel from 64 down.
    Panel1->SetHeight(96);
    TToolPageLayout top(this, Panel1, 8, 64);
    BPattern = top.Button<TButton>("BPattern", "&Pattern...", TNotifyEvent(this, &T::BPatternClick));
    PageControl1 = AddToolPageControl(this, this, "PageControl1");
    TabValues = AddToolPageSheet(this, PageControl1, "Values");
    TabOptions = AddToolPageSheet(this, PageControl1, "Options");
    TToolPageLayout values(this, TabValues);
    EStart = values.Edit("EStart", "&Start value:", TNotifyEvent(this, &T::EStartChange));
    CBStart = values.Check("CBStart", "Allo&w drag", TNotifyEvent(this, &T::CBStartClick));
    BStart = values.Button<TButtonPen>("BStart", "B&order...");
    EEnd = values.Edit("EEnd", "&End value:", TNotifyEvent(this, &T::EEndChange));
    // The callback gives the tool's own value as text, or the edit's present text when no tool is
    // bound, so it can run at any time in the page's life without a null access.
    PlotKeepPlainNumber(EStart, [this] { return Tool() ? FloatToStr(Tool()->StartValue()) : EStart->Text(); });
    PlotKeepPlainNumber(EEnd, [this] { return Tool() ? FloatToStr(Tool()->EndValue()) : EEnd->Text(); });
    CBEnd = values.Check("CBEnd", "Allow &drag", TNotifyEvent(this, &T::CBEndClick));
    BEnd = values.Button<TButtonPen>("BEnd", "Bo&rder...");
    TToolPageLayout options(this, TabOptions);
    BGradient = options.Button<TButtonGradient>("BGradient", "&Gradient...");
    ButtonColor1 = options.Button<TButtonColor>("ButtonColor1", "&Color...");
    // Creates two controls: the edit is returned and its up-down comes back through the last
    // argument. ETransChange reads the up-down, whose range is 0 to 100.
    ETrans = options.Number("ETrans", "UDTrans", "&Transparency:", 0, 100, TNotifyEvent(this, &T::ETransChange),
                            UDTrans);
    CBDrawBehind = options.Check("CBDrawBehind", "&Draw Behind", TNotifyEvent(this, &T::CBDrawBehindClick));
    CBBeforeAxes = options.Check("CBBeforeAxes", "&Draw Behind A&xes", TNotifyEvent(this, &T::CBBeforeAxesClick));
    CBCursor = options.Combo("CBCursor", "C&ursor:", {}, TNotifyEvent(this, &T::CBCursorChange));
    // Pairs side by side, so both tabs fit the editor as it opens.
    const auto move = [](TControl* Control, int Left, int Top) {
        // Changes the position and keeps the current size, so the widths set around these calls
        // survive.
        Control->SetBounds(Left, Top, Control->Width(), Control->Height());
    };
    const auto row = [&](TControl* Control, int Top) {
        move(Control, Control->Left(), Top);
        // A label is found by its control's name plus "Label", so moving EEnd takes EEndLabel to
        // the same top. If there is no such component the cast gives null and just the control
        // moves.
        if (auto* label = dynamic_cast<TControl*>(FindComponent(Control->Name() + "Label")))
            move(label, label->Left(), Top);
    };
    CBStart->SetWidth(130);
    BStart->SetWidth(112);
    // Two pixels above its check box, as with the end pair below, where the button is at 90 and
    // the box at 92.
    move(BStart, 142, CBStart->Top() - 2);
    row(EEnd, 64);
    CBEnd->SetWidth(130);
    move(CBEnd, CBEnd->Left(), 92);
    BEnd->SetWidth(112);
    move(BEnd, 142, 90);
    ButtonColor1->SetWidth(112);
    move(ButtonColor1, 142, BGradient->Top());
    row(ETrans, 38);
    // Moved separately, because row shifts just the edit and its label; without this the arrows
    // would stay at their old height.
    move(UDTrans, UDTrans->Left(), 38);
    CBDrawBehind->SetWidth(130);
    // Starting at 8 with a width of 130, the box ends at 138, four pixels before the second column
    // at 142.
    move(CBDrawBehind, 8, 66);
    CBBeforeAxes->SetWidth(112);
    move(CBBeforeAxes, 142, 66);
    row(CBCursor, 92);
    PageControl1->SetActivePage(TabValues);
    // Replaces the handler set by the base constructor, which is why FormShow has to call the base
    // version itself.
    OnShow = TNotifyEvent(this, &T::FormShow);
}

// Gives null when no tool is bound or when the bound axis tool is of another class; the page then
// changes nothing.
TColorBandTool* TColorBandToolEditor::Tool() const { return dynamic_cast<TColorBandTool*>(AxisTool()); }

void TColorBandToolEditor::FormShow(TObject* Sender) {
    TAxisToolEditor::FormShow(Sender);
    if (TColorBandTool* tool = Tool()) {
        // Set again on each show, since an earlier show has cleared it. Otherwise filling the
        // controls could fire their handlers and write half-loaded values back to the tool.
        FLoading = true;
        EStart->SetText(FloatToStr(tool->StartValue()));
        CBStart->SetChecked(tool->ResizeStart());
        BStart->LinkPen(tool->StartLinePen());
        EEnd->SetText(FloatToStr(tool->EndValue()));
        CBEnd->SetChecked(tool->ResizeEnd());
        BEnd->LinkPen(tool->EndLinePen());
        BGradient->LinkGradient(tool->Gradient());
        ButtonColor1->LinkProperty(tool, "Color");
        UDTrans->SetPosition(tool->Transparency());
        CBDrawBehind->SetChecked(tool->DrawBehind());
        CBBeforeAxes->SetChecked(tool->DrawBehindAxes());
        PlotFillCursors(CBCursor, tool->Cursor);
    }
    // Cleared even without a tool, which is harmless because CanChange also tests for one.
    FLoading = false;
}

void TColorBandToolEditor::BPatternClick(TObject*) {
    // Needs just a bound tool and skips CanChange, as the fill in FormShow doesn't touch this
    // button.
    if (TColorBandTool* tool = Tool()) EditChartBrush(this, tool->Brush());
}
void TColorBandToolEditor::EStartChange(TObject*) {
    if (CanChange()) Tool()->SetStartValue(ToolPageFloat(EStart->Text(), Tool()->StartValue()));
}
void TColorBandToolEditor::CBStartClick(TObject*) {
    if (CanChange()) Tool()->SetResizeStart(CBStart->Checked());
}
void TColorBandToolEditor::EEndChange(TObject*) {
    if (CanChange()) Tool()->SetEndValue(ToolPageFloat(EEnd->Text(), Tool()->EndValue()));
}
void TColorBandToolEditor::CBEndClick(TObject*) {
    if (CanChange()) Tool()->SetResizeEnd(CBEnd->Checked());
}
void TColorBandToolEditor::ETransChange(TObject*) {
    // Takes the number from the up-down, not from the edit's text.
    if (CanChange()) Tool()->SetTransparency(UDTrans->Position());
}
void TColorBandToolEditor::CBDrawBehindClick(TObject*) {
    if (CanChange()) Tool()->SetDrawBehind(CBDrawBehind->Checked());
}
void TColorBandToolEditor::CBBeforeAxesClick(TObject*) {
    if (CanChange()) Tool()->SetDrawBehindAxes(CBBeforeAxes->Checked());
}
void TColorBandToolEditor::CBCursorChange(TObject*) {
    // An index of -1 means nothing is selected, and there would be no item text to read. The
    // tool's current cursor is passed with the chosen text, and the result becomes the new cursor.
    if (CanChange() && CBCursor->ItemIndex() >= 0)
        Tool()->Cursor = PlotSetCursor(Tool()->Cursor, CBCursor->Items()->Strings(CBCursor->ItemIndex()));
}
