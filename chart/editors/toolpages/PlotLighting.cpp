// PlotLighting (editor page): the light tool page.
#include "chart/editors/toolpages/PlotLighting.h"

#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/editors/toolpages/PlotToolPageKit.h"
#include "chart/tools/PlotLighting.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdComboBox.h"

// Builds the light tool page in code and copies values between its controls and a TLightTool. The
// constructor lays the controls out, FormShow loads them from the tool, and after that each change
// handler writes its one control straight back, with no apply step. The tool is looked up through
// Tool() on every call and may be null. FLoading keeps the check box and the track bars from
// writing back while FormShow fills them.
KW_IMPLEMENT_CLASS(TLightToolEditor)
void TLightToolEditor::DescribeClass(TClassBuilder<TLightToolEditor>& c) {
    using T = TLightToolEditor;
    c.Field("CheckBox2", &T::CheckBox2);
    c.Field("TBLeft", &T::TBLeft);
    c.Field("TBTop", &T::TBTop);
    c.Field("TBFactor", &T::TBFactor);
    c.Field("CBStyle", &T::CBStyle);
    c.Method("FormShow", &T::FormShow);
    c.Method("CheckBox2Click", &T::CheckBox2Click);
    c.Method("TBLeftChange", &T::TBLeftChange);
    c.Method("TBTopChange", &T::TBTopChange);
    c.Method("TBFactorChange", &T::TBFactorChange);
    c.Method("CBStyleChange", &T::CBStyleChange);
}

namespace {
// Puts a label and a track bar on the current layout row, then moves the layout down by 34. The
// page owns the track, while the layout's parent shows it. The label is named after the track,
// TBLeftLabel for TBLeft, and hands its accelerator key on to it.
TTrackBar* AddTrack(TLightToolEditor* Page, TToolPageLayout& Layout, const char* Name, const char* Caption, int Max,
                    int Frequency, TNotifyEvent OnChange) {
    TLabel* label = Layout.Label(AnsiString(Name) + "Label", Caption);
    auto* track = new TTrackBar(Page);
    static_cast<TComponent*>(track)->SetName(Name);
    track->SetBounds(124, Layout.Top(), 132, 28);
    track->SetParent(Layout.Parent());
    track->SetMax(Max);
    track->SetLineSize(10);
    track->SetPageSize(10);
    track->SetFrequency(Frequency);
    track->OnChange = OnChange;
    label->SetFocusControl(track);
    Layout.Skip(34);
    return track;
}
}  // namespace

TLightToolEditor::TLightToolEditor(TComponent* AOwner) : TForm(AOwner) {
    using T = TLightToolEditor;
    SetCaption("Light tool");
    SetAlign(alClient);
    TToolPageLayout layout(this, this);
    CheckBox2 = layout.Check("CheckBox2", "&Follow mouse", TNotifyEvent(this, &T::CheckBox2Click));
    TBLeft = AddTrack(this, layout, "TBLeft", "&Left:", 100, 40, TNotifyEvent(this, &T::TBLeftChange));
    TBTop = AddTrack(this, layout, "TBTop", "&Top:", 100, 40, TNotifyEvent(this, &T::TBTopChange));
    TBFactor = AddTrack(this, layout, "TBFactor", "F&actor:", 100, 20, TNotifyEvent(this, &T::TBFactorChange));
    CBStyle = layout.Combo("CBStyle", "&Style:", {"Linear", "Spotlight"}, TNotifyEvent(this, &T::CBStyleChange));
    OnShow = TNotifyEvent(this, &T::FormShow);
}

TLightTool* TLightToolEditor::Tool() const {
    return PlotPageElement<TLightTool>(const_cast<TLightToolEditor*>(this));
}

void TLightToolEditor::FormShow(TObject*) {
    if (TLightTool* tool = Tool()) {
        FLoading = true;
        CheckBox2->SetChecked(tool->FollowMouse);
        if (TCustomAxisPanel* chart = tool->ParentChart()) {
            // The range has to be set before the position: the constructor leaves Max at 100, so a
            // Left of 250 on a chart 400 wide would be cut to 100.
            TBLeft->SetMax(chart->Width());
            TBTop->SetMax(chart->Height());
            TBLeft->SetPosition(tool->Left() == -1 ? chart->Left() + chart->Width() / 2 : tool->Left());
            TBTop->SetPosition(tool->Top() == -1 ? chart->Top() + chart->Height() / 2 : tool->Top());
        }
        TBFactor->SetPosition(tool->Factor());
        CBStyle->SetItemIndex(tool->Style());
    }
    // Cleared even without a tool, since each handler tests for one itself.
    FLoading = false;
}

void TLightToolEditor::CheckBox2Click(TObject*) {
    if (TLightTool* tool = Tool(); tool && !FLoading) tool->FollowMouse = CheckBox2->Checked();
}
void TLightToolEditor::TBLeftChange(TObject*) {
    if (TLightTool* tool = Tool(); tool && !FLoading) tool->SetLeft(TBLeft->Position());
}
void TLightToolEditor::TBTopChange(TObject*) {
    if (TLightTool* tool = Tool(); tool && !FLoading) tool->SetTop(TBTop->Position());
}
void TLightToolEditor::TBFactorChange(TObject*) {
    if (TLightTool* tool = Tool(); tool && !FLoading) tool->SetFactor(TBFactor->Position());
}
void TLightToolEditor::CBStyleChange(TObject*) {
    if (TLightTool* tool = Tool(); tool && CBStyle->ItemIndex() >= 0)
        tool->SetStyle(static_cast<TLightStyle>(CBStyle->ItemIndex()));
}
