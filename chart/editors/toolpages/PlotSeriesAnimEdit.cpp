// PlotSeriesAnimEdit: the series animation tool page.
//
// The animation processes messages at every step, so while it runs the
// editor can be closed, the tool deleted or the chart freed under the
// page's button handler. The page therefore refuses to close while the
// animation runs, stops it when the editor is closing or the page goes,
// and forgets the tool when the tool goes.
#include "chart/editors/toolpages/PlotSeriesAnimEdit.h"

#include "chart/editors/dialogs/PlotNumberFields.h"
#include "chart/engine/PlotButtons.h"
#include "chart/engine/PlotExtendedConst.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdComboBox.h"
#include "platform/stdctrls/StdEdit.h"
#include "platform/stdctrls/StdScrollBar.h"

// Edits a TSeriesAnimationTool and runs it from the page's button. FormShow loads the settings and
// the handlers write them back one by one. For a run, Button1Click records the tool in FRunTool,
// puts AnimationStep in place of the tool's OnStep and calls Execute, which keeps the click
// handler on the stack while steps arrive. StopRun undoes this when the run ends or fails or the
// page is destroyed. FAlive, a shared flag, tells code still on the stack that the page is gone.
KW_IMPLEMENT_CLASS(TSeriesAnimToolEditor)
void TSeriesAnimToolEditor::DescribeClass(TClassBuilder<TSeriesAnimToolEditor>& c) {
    using T = TSeriesAnimToolEditor;
    c.Field("SBSteps", &T::SBSteps);
    c.Field("Label3", &T::Label3);
    c.Field("CBStartMin", &T::CBStartMin);
    c.Field("EStart", &T::EStart);
    c.Field("Edit1", &T::Edit1);
    c.Field("UpDown1", &T::UpDown1);
    c.Field("ComboFlat1", &T::ComboFlat1);
    c.Field("Button1", &T::Button1);
    c.Method("FormShow", &T::FormShow);
    c.Method("FormCloseQuery", &T::FormCloseQuery);
    c.Method("CBSeriesChange", &T::CBSeriesChange);
    c.Method("SBStepsChange", &T::SBStepsChange);
    c.Method("CBStartMinClick", &T::CBStartMinClick);
    c.Method("EStartChange", &T::EStartChange);
    c.Method("Edit1Change", &T::Edit1Change);
    c.Method("ComboFlat1Change", &T::ComboFlat1Change);
    c.Method("Button1Click", &T::Button1Click);
}

TSeriesAnimToolEditor::TSeriesAnimToolEditor(TComponent* AOwner) : TSeriesToolEditor(AOwner) {
    using T = TSeriesAnimToolEditor;
    // Takes the place of the base's handler, which the new one calls before it updates the button.
    CBSeries->OnChange = TNotifyEvent(this, &T::CBSeriesChange);
    TLabel* steps = FLayout.Label("SBStepsLabel", "S&teps:");
    SBSteps = new TScrollBar(this);
    static_cast<TComponent*>(SBSteps)->SetName("SBSteps");
    SBSteps->SetBounds(124, FLayout.Top(), 104, 18);
    SBSteps->SetParent(this);
    SBSteps->SetParams(100, 1, 1000);
    // Attached after SetParams, so the starting position, 100 in a range of 1 to 1000, is not
    // reported here and Label3 stays empty until FormShow.
    SBSteps->OnChange = TNotifyEvent(this, &T::SBStepsChange);
    steps->SetFocusControl(SBSteps);
    Label3 = new TLabel(this);
    static_cast<TComponent*>(Label3)->SetName("Label3");
    Label3->SetBounds(232, FLayout.Top(), 30, 16);
    Label3->SetParent(this);
    FLayout.Skip(28);
    CBStartMin = FLayout.Check("CBStartMin", "St&art at Min. value", TNotifyEvent(this, &T::CBStartMinClick));
    EStart = FLayout.Edit("EStart", "Start &Value:", TNotifyEvent(this, &T::EStartChange));
    PlotKeepPlainNumber(EStart, [this] { return Tool() ? FloatToStr(Tool()->StartValue) : EStart->Text(); });
    Edit1 = FLayout.Number("Edit1", "UpDown1", "&Draw every:", 0, 100, TNotifyEvent(this, &T::Edit1Change), UpDown1);
    TLabel* loop = FLayout.Label("ComboFlat1Label", "&Loop:");
    ComboFlat1 = new TComboFlat(this);
    static_cast<TComponent*>(ComboFlat1)->SetName("ComboFlat1");
    ComboFlat1->SetBounds(128, FLayout.Top(), 120, 24);
    ComboFlat1->SetParent(this);
    ComboFlat1->SetStyle(csDropDownList);
    for (const char* item : {"No", "One way", "Circular"}) ComboFlat1->Items()->Add(item);
    ComboFlat1->OnChange = TNotifyEvent(this, &T::ComboFlat1Change);
    loop->SetFocusControl(ComboFlat1);
    FLayout.Skip(30);
    // "Execute !" with its accelerator until a run gives it the message's text.
    Button1 = FLayout.Button<TButton>("Button1", "&Execute !", TNotifyEvent(this, &T::Button1Click));
    OnShow = TNotifyEvent(this, &T::FormShow);
    OnCloseQuery = TCloseQueryEvent(this, &T::FormCloseQuery);
}

TSeriesAnimToolEditor::~TSeriesAnimToolEditor() {
    *FAlive = false;
    // The flag is cleared before this, so a Button1Click or AnimationStep still on the stack sees
    // it and leaves the page's members alone.
    StopRun();
}

TSeriesAnimationTool* TSeriesAnimToolEditor::Tool() const {
    return dynamic_cast<TSeriesAnimationTool*>(SeriesTool());
}

// Changes the flag and the caption together, so the caption tells what the next click will do.
void TSeriesAnimToolEditor::ShowRunning(bool Running) {
    FRunning = Running;
    Button1->SetCaption(Running ? PlotExtended::PlotMsg_Stop : PlotExtended::PlotMsg_Execute);
}

void TSeriesAnimToolEditor::FormShow(TObject* Sender) {
    TSeriesToolEditor::FormShow(Sender);
    TSeriesAnimationTool* tool = Tool();
    if (tool) {
        FLoading = true;
        SBSteps->SetPosition(tool->Steps);
        Label3->SetCaption(IntToStr(tool->Steps));
        CBStartMin->SetChecked(tool->StartAtMin);
        EStart->SetText(FloatToStr(tool->StartValue));
        EStart->SetEnabled(!tool->StartAtMin);
        UpDown1->SetPosition(tool->DrawEvery);
        ComboFlat1->SetItemIndex(tool->Loop);
        // The run may have been started outside this page; FRunTool is null for such a run, and
        // Button1Click tells the two apart by that.
        if (tool->Running()) ShowRunning(true);
    }
    Button1->SetEnabled(tool && tool->Series());
    FLoading = false;
}

void TSeriesAnimToolEditor::FormCloseQuery(TObject*, bool& CanClose) {
    TSeriesAnimationTool* tool = Tool();
    CanClose = !(tool && tool->Running());
}

void TSeriesAnimToolEditor::CBSeriesChange(TObject* Sender) {
    TSeriesToolEditor::CBSeriesChange(Sender);
    TSeriesAnimationTool* tool = Tool();
    Button1->SetEnabled(tool && tool->Series());
}

void TSeriesAnimToolEditor::SBStepsChange(TObject*) {
    Label3->SetCaption(IntToStr(SBSteps->Position()));
    if (TSeriesAnimationTool* tool = Tool(); tool && !FLoading) tool->Steps = SBSteps->Position();
}
void TSeriesAnimToolEditor::CBStartMinClick(TObject*) {
    EStart->SetEnabled(!CBStartMin->Checked());
    if (TSeriesAnimationTool* tool = Tool(); tool && !FLoading) tool->StartAtMin = CBStartMin->Checked();
}
void TSeriesAnimToolEditor::EStartChange(TObject*) {
    if (TSeriesAnimationTool* tool = Tool(); tool && !FLoading)
        tool->StartValue = ToolPageFloat(EStart->Text(), tool->StartValue);
}
void TSeriesAnimToolEditor::Edit1Change(TObject*) {
    if (TSeriesAnimationTool* tool = Tool(); tool && !FLoading) tool->DrawEvery = UpDown1->Position();
}
void TSeriesAnimToolEditor::ComboFlat1Change(TObject*) {
    if (TSeriesAnimationTool* tool = Tool(); tool && ComboFlat1->ItemIndex() >= 0)
        tool->Loop = static_cast<TSeriesAnimationLoop>(ComboFlat1->ItemIndex());
}

void TSeriesAnimToolEditor::Button1Click(TObject*) {
    if (FRunning) {
        // A click during the run (or on a run started elsewhere) stops it.
        if (FRunTool) FRunTool->Stop();
        else if (TSeriesAnimationTool* tool = Tool()) tool->Stop();
        // A run started here still has Execute on the stack, and the code after it resets the
        // caption. A run from elsewhere has no such code, so it is done at once.
        if (!FRunTool) ShowRunning(false);
        return;
    }
    TSeriesAnimationTool* tool = Tool();
    if (!tool || !tool->Series() || tool->Running()) return;
    ShowRunning(true);
    FRunTool = tool;
    tool->FreeNotification(this);
    // Kept so that AnimationStep can pass each step on to it and StopRun can put it back.
    FToolStep = tool->OnStep;
    tool->OnStep = TSeriesAnimationStep(this, &TSeriesAnimToolEditor::AnimationStep);
    // A local copy keeps the flag in memory after the page and its FAlive member are destroyed.
    const std::shared_ptr<bool> alive = FAlive;
    try {
        tool->Execute();
    } catch (...) {
        // The exception goes on to the caller either way, but members are touched only while the
        // page exists.
        if (*alive) {
            StopRun();
            ShowRunning(false);
        }
        throw;
    }
    if (!*alive) return;  // the page went during the run
    StopRun();
    ShowRunning(false);
}

void TSeriesAnimToolEditor::AnimationStep(TSeriesAnimationTool* Sender, int Step) {
    // Both are copied to locals because the tool's own handler may destroy this page, and its
    // members with it.
    const std::shared_ptr<bool> alive = FAlive;
    const TSeriesAnimationStep toolStep = FToolStep;
    toolStep(Sender, Step);
    if (!*alive || Sender != FRunTool) return;  // the page or the tool went in the handler
    TCustomForm* host = GetParentForm(this);
    // Once the host has a modal result or the application is ending, the run is stopped so that
    // Execute can return and they can finish.
    if ((host && host->ModalResult() != mrNone) || (Application && Application->Terminated())) Sender->Stop();
}

void TSeriesAnimToolEditor::StopRun() {
    TSeriesAnimationTool* tool = FRunTool;
    if (!tool) return;
    // Cleared before the tool is called, so a second or nested StopRun returns at the test above.
    FRunTool = nullptr;
    // The old handler goes back only if AnimationStep is still installed; one assigned during the
    // run stays in place.
    if (tool->OnStep == TSeriesAnimationStep(this, &TSeriesAnimToolEditor::AnimationStep)) tool->OnStep = FToolStep;
    FToolStep = nullptr;
    tool->Stop();
    tool->RemoveFreeNotification(this);
}

// A tool being freed is only forgotten: its OnStep needs no restoring and it must not be called
// again. With FRunTool null, AnimationStep returns early and the StopRun after Execute does
// nothing.
void TSeriesAnimToolEditor::Notification(TComponent* AComponent, TOperation Operation) {
    TSeriesToolEditor::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FRunTool) {
        FRunTool = nullptr;
        FToolStep = nullptr;
    }
}
