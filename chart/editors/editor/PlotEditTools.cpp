// PlotEditTools: the chart editor's tools page.
#include "chart/editors/editor/PlotEditTools.h"

#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/editors/dialogs/PlotToolsGallery.h"
#include "chart/engine/Chart.h"
#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotEngine.h"
#include "chart/engine/PlotProcs.h"
#include "chart/tools/PlotTools.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/stdctrls/Buttons.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdListBox.h"
#include "platform/win/WinUser.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {
// Lists a chart's tools and shows the selected tool's own editor beside the list. FormShow takes
// the chart from Tag and fills the list; selecting a row then goes through LBToolsClick, which
// replaces the editor form. List rows hold plain tool pointers, so the page asks each listed tool,
// the chart and the editor form to announce their end and drops them in Notification. Code that
// changes the selection must bring the buttons up to date, through LBToolsClick or EnableButtons.
const bool gToolsForm = RegisterFormResource("TFormPlotTools",
#include "PlotEditTools.dfm.inc"
);

// A running animation loops inside its own message loop: it must end
// before its tool or the page showing it goes.
void StopAnimation(TPlotCustomTool* Tool) {
    if (auto* anim = dynamic_cast<TSeriesAnimationTool*>(Tool); anim && anim->Running()) anim->Stop();
}
}  // namespace

KW_IMPLEMENT_CLASS(TFormPlotTools)
void TFormPlotTools::DescribeClass(TClassBuilder<TFormPlotTools>& c) {
    // The names must match those in the form resource, which fills the fields and finds the
    // handlers by them.
    c.Field("PTop", &TFormPlotTools::PTop);
    c.Field("BAdd", &TFormPlotTools::BAdd);
    c.Field("BDelete", &TFormPlotTools::BDelete);
    c.Field("CBActive", &TFormPlotTools::CBActive);
    c.Field("BMoveUp", &TFormPlotTools::BMoveUp);
    c.Field("BMoveDown", &TFormPlotTools::BMoveDown);
    c.Field("CBShowInEditor", &TFormPlotTools::CBShowInEditor);
    c.Field("LBTools", &TFormPlotTools::LBTools);
    c.Field("Splitter1", &TFormPlotTools::Splitter1);
    c.Field("PanelToolEditor", &TFormPlotTools::PanelToolEditor);
    c.Field("PBottom", &TFormPlotTools::PBottom);
    c.Method("FormShow", &TFormPlotTools::FormShow);
    c.Method("LBToolsClick", &TFormPlotTools::LBToolsClick);
    c.Method("LBToolsDrawItem", &TFormPlotTools::LBToolsDrawItem);
    c.Method("BAddClick", &TFormPlotTools::BAddClick);
    c.Method("BDeleteClick", &TFormPlotTools::BDeleteClick);
    c.Method("CBActiveClick", &TFormPlotTools::CBActiveClick);
    c.Method("CBShowInEditorClick", &TFormPlotTools::CBShowInEditorClick);
    c.Method("BMoveUpClick", &TFormPlotTools::BMoveUpClick);
    c.Method("BMoveDownClick", &TFormPlotTools::BMoveDownClick);
}

TFormPlotTools::TFormPlotTools(TComponent* AOwner) : TForm(AOwner) {}

TFormPlotTools::~TFormPlotTools() {
    // Without this the chart would later announce its end to a page that no longer exists.
    if (Chart) Chart->RemoveFreeNotification(this);
}

// Keeps the page free of dangling pointers: whatever is going is compared by address with all that
// the page holds, and forgotten.
void TFormPlotTools::Notification(TComponent* AComponent, TOperation Operation) {
    TForm::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FToolForm) FToolForm = nullptr;
    if (AComponent == FPending) FPending = nullptr;
    if (AComponent == Chart) {
        Chart = nullptr;
        // While the page itself is being destroyed its list may be half gone, so the rows are left
        // alone.
        if (LBTools && !ComponentState().Contains(csDestroying)) LBTools->Items()->Clear();
    }
    // A tool freed elsewhere leaves the list.
    if (LBTools && !ComponentState().Contains(csDestroying)) {
        const int row = LBTools->Items()->IndexOfObject(AComponent);
        if (row >= 0) {
            // The editor of the selected row is showing the tool that is going, so it is freed
            // first.
            if (row == LBTools->ItemIndex()) DeleteForm();
            LBTools->Items()->Delete(row);
        }
    }
}

void TFormPlotTools::FormShow(TObject*) {
    PlotLoadArrowBitmaps(BMoveUp->Glyph(), BMoveDown->Glyph());
    // A Tag of 0 gives a null chart; so does an object that is not a chart.
    auto* chart = dynamic_cast<TCustomChart*>(reinterpret_cast<TObject*>(Tag()));
    if (chart != Chart) {
        // The free notification moves with the pointer, from the old chart to the new one.
        if (Chart) Chart->RemoveFreeNotification(this);
        Chart = chart;
        if (Chart) Chart->FreeNotification(this);
    }
    if (Chart) {
        PBottom->SetVisible(Chart->ComponentState().Contains(csDesigning));
        // A tool chosen before the page showed (the editor opened on it) stays chosen.
        TPlotCustomTool* chosen = FPending ? FPending : CurrentTool();
        FPending = nullptr;
        // Puts the selection on the first row of a filled list, which is why the chosen tool was
        // read beforehand. With the third tool chosen, the first one's editor is built and then
        // replaced by the third's.
        FillAndSet();
        if (chosen && chosen != CurrentTool()) SelectTool(chosen);
    }
    PlotTranslateControl(this);
}

void TFormPlotTools::FillTools() {
    PBottom->SetCaption("");
    TStrings* items = LBTools->Items();
    items->BeginUpdate();
    items->Clear();
    if (Chart)
        for (int i = 0; i < Chart->Tools()->Count(); ++i) {
            TPlotCustomTool* tool = Chart->Tools()->Get(i);
            // At design time all tools are listed; in a running program only those that ask for it
            // are.
            if (tool->IsDesigning() || tool->ShowInEditor) {
                items->AddObject(tool->Description(), tool);
                // Lets Notification remove the row when the tool is freed by other code.
                tool->FreeNotification(this);
            }
        }
    items->EndUpdate();
    FitListWidth();
    // Only the buttons that depend on there being any tool are set here. The move buttons depend
    // on the selected row, which the refill has lost, so the caller selects one and then has
    // EnableButtons run.
    const bool any = items->Count() > 0;
    CBActive->SetEnabled(any);
    BDelete->SetEnabled(any);
}

void TFormPlotTools::Resize() {
    TForm::Resize();
    if (LBTools && Chart && !ComponentState().Contains(csDestroying)) FitListWidth();
}

void TFormPlotTools::FitListWidth() {
    // Taken on the first call, before any widening, so that the list can shrink back to it when
    // long names go.
    if (!FListWidth) FListWidth = LBTools->Width();
    TStrings* items = LBTools->Items();
    TCanvas* canvas = LBTools->Canvas();
    // The canvas must carry the list's font, or the names would be measured in another one.
    canvas->Font()->Assign(LBTools->Font());
    int text = 0;
    for (int i = 0; i < items->Count(); ++i) text = std::max(text, canvas->TextWidth(items->Strings(i)));
    // The picture and the gap before the text, a pixel clear after it, the
    // list's frame and, with more rows than it shows, its scroll bar.
    const int bar = GetSystemMetrics(SM_CXVSCROLL);
    // Width less client width contains the scroll bar only while it is shown. A bar present now is
    // therefore taken out and one that will be needed is put in.
    const bool hasBar = (GetWindowLong(LBTools->Handle(), GWL_STYLE) & static_cast<LONG>(WS_VSCROLL)) != 0;
    const bool scrolls = items->Count() * LBTools->ItemHeight() > LBTools->ClientHeight();
    // With names up to 100 pixels, a frame of 4 and a bar of 17, a list without a bar gets 22 +
    // 100 + 1 + 4 = 127. If the rows need the bar it gets 144, whether or not the bar is there
    // already.
    const int width = 22 + text + 1 + LBTools->Width() - LBTools->ClientWidth() - (hasBar ? bar : 0) + (scrolls ? bar : 0);
    LBTools->SetWidth(std::max(FListWidth, width));
}

void TFormPlotTools::FillAndSet() {
    FillTools();
    if (LBTools->Items()->Count() > 0) {
        LBTools->SetItemIndex(0);
        LBToolsClick(LBTools);
    } else {
        // With no row to select no click follows, so the old editor and the buttons are dealt with
        // here.
        DeleteForm();
        EnableButtons();
    }
}

TPlotCustomTool* TFormPlotTools::CurrentTool() const {
    const int i = LBTools->ItemIndex();
    if (i < 0 || i >= LBTools->Items()->Count()) return nullptr;
    return dynamic_cast<TPlotCustomTool*>(LBTools->Items()->Objects(i));
}

void TFormPlotTools::Reload() {
    if (!Chart) return;
    if (LBTools->Items()->Count() != Chart->Tools()->Count()) FillAndSet();
    else if (LBTools->ItemIndex() >= 0) LBToolsClick(LBTools);
}

void TFormPlotTools::SelectTool(TPlotCustomTool* Tool) {
    const int row = LBTools->Items()->IndexOfObject(Tool);
    if (row < 0) {
        // Not listed before the page first shows: chosen then.
        if (!Tool) return;
        FPending = Tool;
        // A tool freed before the page shows then clears FPending in Notification.
        Tool->FreeNotification(this);
        return;
    }
    LBTools->SetItemIndex(row);
    LBToolsClick(LBTools);
}

void TFormPlotTools::EnableButtons() {
    const int i = LBTools->ItemIndex();
    // Of three rows the first can only go down and the last only up; with no selection, index -1,
    // both buttons are off.
    BMoveUp->SetEnabled(i > 0);
    BMoveDown->SetEnabled(i >= 0 && i < LBTools->Items()->Count() - 1);
}

void TFormPlotTools::DeleteForm() {
    TCustomForm* form = FToolForm;
    // The member is cleared before the delete, so code that runs while the form goes, Notification
    // among it, no longer finds it.
    FToolForm = nullptr;
    delete form;
}

// Shows the editor of the selected row. The page calls it directly after choosing a row in code,
// so the sender is not used. The old editor may refuse to close, and nothing about the new tool
// may be shown before that is settled.
void TFormPlotTools::LBToolsClick(TObject*) {
    TPlotCustomTool* tool = CurrentTool();
    if (!tool) {
        EnableButtons();
        return;
    }
    // An editor that refuses to close keeps its own tool selected, and stays:
    // building it again would free the page whose handler is running (an
    // animation it started ends with it).
    if (FToolForm && !FToolForm->CloseQuery()) {
        // The list already shows the new row, so the selection is moved back to the tool whose
        // editor stays.
        if (auto* edited = PlotPageElement<TPlotCustomTool>(FToolForm)) {
            const int row = LBTools->Items()->IndexOfObject(edited);
            if (row >= 0) LBTools->SetItemIndex(row);
        }
        EnableButtons();
        return;
    }
    CBActive->SetChecked(tool->Active());
    DeleteForm();
    const AnsiString editorName = tool->GetEditorClass();
    // A tool without an editor, or with one whose class is not registered, leaves the panel empty.
    if (TClass editorClass = editorName.IsEmpty() ? nullptr : GetClass(editorName)) {
        TCustomForm* form = NewFormOfClass(editorClass, this);
        FToolForm = form;
        // If the editor form is freed by other code, Notification clears FToolForm and DeleteForm
        // won't free it twice.
        form->FreeNotification(this);
        PlotTranslateControl(form);
        form->SetAlign(alClient);
        // The tool goes along as the page's element; the refusal branch above asks the page for
        // it.
        AddFormTo(form, PanelToolEditor, tool);
    }
    const bool designing = tool->IsDesigning();
    CBShowInEditor->SetVisible(designing);
    if (designing) {
        CBShowInEditor->SetChecked(tool->ShowInEditor);
        CBActive->SetTop(3);
    }
    EnableButtons();
    if (PBottom->Visible()) PBottom->SetCaption(tool->Name());
}

void TFormPlotTools::LBToolsDrawItem(TWinControl*, int Index, TRect Rect, TOwnerDrawState State) {
    auto* tool = dynamic_cast<TPlotCustomTool*>(LBTools->Items()->Objects(Index));
    PlotDrawTool(LBTools, Index, Rect, tool, State);
}

void TFormPlotTools::BAddClick(TObject*) {
    if (!Chart) return;
    // The gallery is centred on the owning form, or on the screen when the page has no owner.
    TComponent* host = Owner() ? Owner() : this;
    std::unique_ptr<TPlotToolsGallery> gallery(NewForm<TPlotToolsGallery>(host));
    gallery->SetPosition(host != this ? poOwnerFormCenter : poScreenCenter);
    if (gallery->ShowModal() != mrOk) return;
    // Read before the gallery is freed, since the choice is held by its form.
    const TClass toolClass = gallery->SelectedTool();
    gallery.reset();
    if (!toolClass) return;
    TComponent* owner = Chart->Owner();
    // A new tool normally belongs to the chart's owner. If some tool already belongs to the chart
    // itself, the new one does too, which keeps them under one owner; SwapTool can exchange
    // component positions only between tools of the same owner.
    for (int i = 0; i < Chart->Tools()->Count(); ++i)
        if (Chart->Tools()->Get(i)->Owner() == Chart) owner = Chart;
    TObject* made = toolClass->CreateComponent(owner);
    auto* tool = dynamic_cast<TPlotCustomTool*>(made);
    // A class that makes something other than a tool is not used, and the object is freed at once.
    if (!tool) {
        delete made;
        return;
    }
    tool->SetParentChart(Chart);
    tool->SetName(PlotGetUniqueName(owner, "ChartTool"));
    // Called before the refill, so the list shows what the handler may have changed in the tool's
    // description.
    if (OnAdded) OnAdded(this, tool);
    FillTools();
    const int row = LBTools->Items()->IndexOfObject(tool);
    // A tool that isn't listed gives -1; the last row is selected instead.
    LBTools->SetItemIndex(row >= 0 ? row : LBTools->Items()->Count() - 1);
    if (LBTools->CanFocus()) LBTools->SetFocus();
    LBToolsClick(LBTools);
}

void TFormPlotTools::BDeleteClick(TObject*) {
    TPlotCustomTool* tool = CurrentTool();
    if (!tool) return;
    // Read now, because freeing the tool removes its row through Notification and the selection
    // goes with it.
    const int row = LBTools->ItemIndex();
    if (!PlotYesNoDelete(tool->Description(), this)) return;
    // The tool's animation and its editor page go before the tool itself:
    // the page may still reach its tool while it closes.
    StopAnimation(tool);
    DeleteForm();
    // The handler still gets a living tool, but its editor is gone by now.
    if (OnDeleted) OnDeleted(this, tool);
    delete tool;
    FillTools();
    const int count = LBTools->Items()->Count();
    // The row before the deleted one is selected, except that deleting row 0 or 1 selects the
    // last. Of five rows, deleting row 3 selects row 2, and deleting row 0 selects row 3 of the
    // remaining four.
    if (count > 0) LBTools->SetItemIndex(row <= 1 ? count - 1 : row - 1);
    BDelete->SetEnabled(LBTools->ItemIndex() >= 0);
    if (LBTools->ItemIndex() >= 0) LBToolsClick(LBTools);
    else EnableButtons();
}

void TFormPlotTools::CBActiveClick(TObject*) {
    // The comparison keeps a check mark set by LBToolsClick from being written back to the tool it
    // came from.
    if (TPlotCustomTool* tool = CurrentTool(); tool && tool->Active() != CBActive->Checked())
        tool->SetActive(CBActive->Checked());
}

void TFormPlotTools::CBShowInEditorClick(TObject*) {
    if (TPlotCustomTool* tool = CurrentTool()) tool->ShowInEditor = CBShowInEditor->Checked();
}

// Exchanges two rows in three places: the list, the chart's tools and the owner's components. The
// tool of Index1 is the one being moved, and the selection follows it. Indexes out of range change
// nothing.
void TFormPlotTools::SwapTool(int Index1, int Index2) {
    TStrings* items = LBTools->Items();
    if (!Chart || Index1 < 0 || Index2 < 0 || Index1 >= items->Count() || Index2 >= items->Count()) return;
    auto* t1 = dynamic_cast<TPlotCustomTool*>(items->Objects(Index1));
    auto* t2 = dynamic_cast<TPlotCustomTool*>(items->Objects(Index2));
    if (!t1 || !t2) return;
    items->Exchange(Index1, Index2);
    // The chart's list in its new order.
    TChartTools* tools = Chart->Tools();
    // A copy, because the loops below empty the chart's list while they walk through the tools.
    std::vector<TPlotCustomTool*> order;
    for (int i = 0; i < tools->Count(); ++i) order.push_back(tools->Get(i));
    // Swapped by identity and not by row, since unlisted tools make the two orders differ. If the
    // chart has A, B, C and B is not listed, exchanging rows 0 and 1 gives C, B, A.
    for (TPlotCustomTool*& t : order) t = t == t1 ? t2 : t == t2 ? t1 : t;
    for (TPlotCustomTool* t : order) tools->InternalRemove(t);
    for (TPlotCustomTool* t : order) tools->InternalAppend(t);
    // The stored order follows the owner's component order.
    if (t1->Owner() && t1->Owner() == t2->Owner()) {
        // Both indexes are read first, since moving one component shifts those in between. With 2
        // and 5, moving the first to 5 pushes the second down to 4; setting it to 2 then completes
        // the exchange.
        const int c1 = t1->ComponentIndex(), c2 = t2->ComponentIndex();
        t1->SetComponentIndex(c2);
        t2->SetComponentIndex(c1);
    }
    // The same tool stays selected at its new row, so its editor stays and only the buttons need
    // an update.
    LBTools->SetItemIndex(Index2);
    Chart->Repaint();
    EnableButtons();
}

void TFormPlotTools::BMoveUpClick(TObject*) {
    const int i = LBTools->ItemIndex();
    if (i > 0) SwapTool(i, i - 1);
}

void TFormPlotTools::BMoveDownClick(TObject*) {
    const int i = LBTools->ItemIndex();
    if (i >= 0 && i < LBTools->Items()->Count() - 1) SwapTool(i, i + 1);
}
