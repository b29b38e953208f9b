// PlotEdit: the chart editor components.
#include "chart/editors/editor/PlotEdit.h"

#include "chart/editors/dialogs/PlotLisB.h"
#include "chart/editors/editor/PlotPrevi.h"
#include "chart/engine/Chart.h"
#include "chart/engine/PlotEngine.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/stdctrls/StdListBox.h"
#include "platform/win/WinUser.h"

namespace {
// Forms name them; naming them here links this unit.
const bool gPlotEditClasses = (RegisterClasses({TChartEditor::StaticClass(), TChartPreviewer::StaticClass(),
                                        TChartEditorPanel::StaticClass()}), true);
}  // namespace

// ===========================================================================
// TCustomChartEditor

KW_IMPLEMENT_CLASS(TCustomChartEditor)
void TCustomChartEditor::DescribeClass(TClassBuilder<TCustomChartEditor>& c) {
    // Assigning Chart by name goes through SetChart, so the free notification moves with it; the
    // two events are plain fields.
    c.Property("Chart", &TCustomChartEditor::Chart, &TCustomChartEditor::SetChart);
    c.Property("OnClose", &TCustomChartEditor::OnClose);
    c.Property("OnShow", &TCustomChartEditor::OnShow);
}

TCustomChartEditor::TCustomChartEditor(TComponent* AOwner) : TComponent(AOwner) {}

// Each destructor of this hierarchy calls Destroying itself, because a derived level's members are
// already gone by the time its base destructor runs.
TCustomChartEditor::~TCustomChartEditor() { Destroying(); }

// The early return keeps one chart from being registered twice. The old chart is released before
// the pointer changes, so its later destruction no longer concerns this component.
void TCustomChartEditor::SetChart(TCustomChart* Value) {
    if (FChart == Value) return;
    if (FChart) FChart->RemoveFreeNotification(this);
    FChart = Value;
    if (FChart) FChart->FreeNotification(this);
}

// Clears the pointer when the chart dies first. Execute relies on this: it tests FChart again
// after the modal loop, during which the chart may have been freed.
void TCustomChartEditor::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FChart) FChart = nullptr;
}

// ===========================================================================
// TChartEditor

KW_IMPLEMENT_CLASS(TChartEditor)
void TChartEditor::DescribeClass(TClassBuilder<TChartEditor>& c) {
    // The defaults given here have to equal the member initialisers in the class, since streaming
    // leaves out a property that has its default value.
    c.Property("AutoRepaint", &TChartEditor::AutoRepaint).Default(true);
    c.Property("DefaultTab", &TChartEditor::DefaultTab).Default(cetMain);
    c.Property("HideTabs", &TChartEditor::HideTabs).Default(TChartEditorHiddenTabs{});
    c.Property("HighLightTabs", &TChartEditor::HighLightTabs).Default(false);
    c.Property("Options", &TChartEditor::Options).Default(eoAll);
    c.Property("RememberPosition", &TChartEditor::RememberPosition).Default(false);
    c.Property("Series", &TChartEditor::Series, &TChartEditor::SetSeries);
    c.Property("Title", &TChartEditor::Title);
    c.Property("TreeView", &TChartEditor::TreeView).Default(false);
    c.Property("OnChangeSeriesOrder", &TChartEditor::OnChangeSeriesOrder);
}

TChartEditor::TChartEditor(TComponent* AOwner) : TCustomChartEditor(AOwner) {}

TChartEditor::~TChartEditor() { Destroying(); }

// The base runs first so that FChart is already the new chart when the series' parent is compared
// with it. With a null Value, a series that still sits on a chart is dropped as well.
void TChartEditor::SetChart(TCustomChart* Value) {
    TCustomChartEditor::SetChart(Value);
    if (FSeries && FSeries->ParentChart() != FChart) SetSeries(nullptr);
}

void TChartEditor::SetSeries(TChartSeries* Value) {
    if (FSeries != Value) {
        if (FSeries) FSeries->RemoveFreeNotification(this);
        FSeries = Value;
        if (FSeries) FSeries->FreeNotification(this);
    }
    // Tested even when the series did not change, so assigning the same series again brings the
    // chart back in step. The base SetChart is called directly, which skips the series check of
    // the override. A series without a chart leaves FChart alone.
    if (FSeries && FSeries->ParentChart() != FChart)
        if (auto* chart = dynamic_cast<TCustomChart*>(FSeries->ParentChart())) TCustomChartEditor::SetChart(chart);
}

void TChartEditor::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomChartEditor::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FSeries) FSeries = nullptr;
}

// Builds a form without an owner, copies the properties into it, runs it modally and deletes it on
// both the normal and the failing path.
void TChartEditor::Execute() {
    if (!FChart) return;
    TChartEditForm* form = NewForm<TChartEditForm>(nullptr);
    // The chart may go while the editor is open; its notification clears FChart.
    bool repaintHeld = false;
    bool oldRepaint = true;
    // Clears repaintHeld before it touches the chart, so the setting is put back once only: if
    // Repaint throws on the normal path, the second call from the catch block returns at once.
    auto giveRepaintBack = [&] {
        if (!repaintHeld || !FChart) return;
        repaintHeld = false;
        FChart->AutoRepaint = oldRepaint;
        FChart->Repaint();
    };
    try {
        form->SetTreeVisible(TreeView);
        form->RememberPosition = RememberPosition;
        form->SetCaption(Title);
        form->Options = Options;
        // RememberPosition has to be set before this call, because the form's SetChart reads the
        // stored placement when that flag is on.
        form->SetChart(FChart);
        form->HighLightTabs = HighLightTabs;
        form->EditedSeries = FSeries;
        // Needs both Options and the chart in place: the first decides whether there is help, the
        // second which help file is looked up.
        form->CheckHelpFile();
        form->DefaultTab = DefaultTab;
        form->HideTabs = HideTabs;
        form->OnChangeSeriesOrder = OnChangeSeriesOrder;
        // The handler runs after the properties were copied, so it can still override them on the
        // form. AutoRepaint is read only afterwards, so a change made by the handler counts.
        OnShow(form);
        if (!AutoRepaint) {
            oldRepaint = FChart->AutoRepaint;
            FChart->AutoRepaint = false;
            repaintHeld = true;
        }
        PlotTranslateControl(form);
        form->ShowModal();
        // Done before OnClose, so the handler finds the chart with its own repaint setting again.
        giveRepaintBack();
    } catch (...) {
        // A chart left without repaints would never show a change again.
        giveRepaintBack();
        OnClose(form);
        delete form;
        throw;
    }
    OnClose(form);
    delete form;
    // Opened from the chart's double click: the chart drops the rest of it.
    if (FChart) FChart->CancelMouse = true;
}

// ===========================================================================
// TChartPreviewer

KW_IMPLEMENT_CLASS(TChartPreviewer)
void TChartPreviewer::DescribeClass(TClassBuilder<TChartPreviewer>& c) {
    c.Property("Options", &TChartPreviewer::Options).Default(DefaultChartPreviewOptions);
    c.Property("PaperColor", &TChartPreviewer::PaperColor).Default(clWhite);
    c.Property("Title", &TChartPreviewer::Title);
    c.Property("WindowState", &TChartPreviewer::WindowState).Default(wsNormal);
    c.Property("OnAfterDraw", &TChartPreviewer::OnAfterDraw);
}

TChartPreviewer::TChartPreviewer(TComponent* AOwner) : TCustomChartEditor(AOwner) {}

// The dialog is created without an owner, so one that is still open has to be deleted here.
TChartPreviewer::~TChartPreviewer() {
    Destroying();
    delete FDialog;
}

TPlotPreviewPanel* TChartPreviewer::GetPreview() const { return FDialog ? FDialog->PreviewPanel() : nullptr; }

void TChartPreviewer::Execute() {
    if (!FChart) return;
    FDialog = NewForm<TChartPreview>(nullptr);
    // PrintPlotPanel is shared by the whole program, not kept in the dialog; its value is saved
    // here and put back by finish.
    const bool oldPrintPanel = PrintPlotPanel;
    // Closing gives everything back whether the dialog ended normally or failed.
    auto finish = [&] {
        // OnClose comes before the delete because its handler receives the dialog as Sender.
        // FDialog is then cleared so that GetPreview and Dialog return null, and the chart is
        // tested because it may have gone meanwhile.
        PrintPlotPanel = oldPrintPanel;
        OnClose(FDialog);
        delete FDialog;
        FDialog = nullptr;
        if (FChart) FChart->Repaint();
    };
    try {
        // An empty Title keeps the caption the dialog came with.
        if (!Title.IsEmpty()) FDialog->SetCaption(Title);
        TPlotPreviewPanel* preview = FDialog->PreviewPanel();
        preview->SetPanel(FChart);
        preview->OnAfterDraw = OnAfterDraw;
        FDialog->SetWindowState(WindowState);
        FDialog->CBPrinters->SetEnabled(Options.Contains(cpoChangePrinter));
        FDialog->BSetupPrinter->SetEnabled(Options.Contains(cpoSetupPrinter));
        preview->SetAllowResize(Options.Contains(cpoResizeChart));
        preview->SetAllowMove(Options.Contains(cpoMoveChart));
        FDialog->ChangeDetailGroup->SetEnabled(Options.Contains(cpoChangeDetail));
        FDialog->Orientation->SetEnabled(Options.Contains(cpoChangePaperOrientation));
        FDialog->GBMargins->SetEnabled(Options.Contains(cpoChangeMargins));
        FDialog->BReset->SetEnabled(Options.Contains(cpoChangeMargins));
        // The option can only switch proportional printing off: a chart that has it false stays
        // false whatever Options says. The default set, bits 0 to 7, contains cpoProportional (7)
        // and so leaves a true value as it is.
        if (FChart->PrintProportional) FChart->PrintProportional = Options.Contains(cpoProportional);
        preview->SetPaperColor(PaperColor);
        preview->SetDragImage(Options.Contains(cpoDragChart));
        preview->SetAsBitmap(Options.Contains(cpoAsBitmap));
        // cpoPrintPanel is bit 9, outside the default set 0xFF, so by default the panel is not
        // printed while the preview is open.
        PrintPlotPanel = Options.Contains(cpoPrintPanel);
        OnShow(FDialog);
        FDialog->ShowModal();
    } catch (...) {
        finish();
        throw;
    }
    finish();
    // Opened from the chart's double click: the chart drops the rest of it.
    if (FChart) FChart->CancelMouse = true;
}

// ===========================================================================
// TChartEditorPanel

KW_IMPLEMENT_CLASS(TChartEditorPanel)
void TChartEditorPanel::DescribeClass(TClassBuilder<TChartEditorPanel>& c) {
    c.Property("BevelOuter", &TChartEditorPanel::BevelOuter, &TChartEditorPanel::SetBevelOuter).Default(bvLowered);
    c.Property("Chart", &TChartEditorPanel::Chart, &TChartEditorPanel::SetChart);
}

TChartEditorPanel::TChartEditorPanel(TComponent* AOwner) : TCustomPanelNoCaption(AOwner) {
    SetBevelOuter(bvLowered);
    SetWidth(409);
    SetHeight(291);
    // While designing there is no embedded editor, so FEditor stays null and the other methods
    // test it before use.
    if (IsDesigning()) return;
    FEditor = NewForm<TChartEditForm>(this);
    PlotTranslateControl(FEditor);
    // Both flags go off before a chart can arrive: with either of them on, SetChart would read the
    // stored placement and resize a form that is aligned to this panel, and closing would store
    // the panel's size.
    FEditor->RememberPosition = false;
    FEditor->RememberSize = false;
    FEditor->SetBorderStyle(bsNone);
    FEditor->PanBottom->SetVisible(false);
    FEditor->SetAlign(alClient);
    FEditor->SetParent(this);
    FEditor->Show();
}

TChartEditorPanel::~TChartEditorPanel() { Destroying(); }

void TChartEditorPanel::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomPanelNoCaption::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FChart) FChart = nullptr;
    if (AComponent == FEditor) FEditor = nullptr;
}

void TChartEditorPanel::SetChart(TCustomChart* Value) {
    if (FChart != Value) {
        if (FChart) FChart->RemoveFreeNotification(this);
        FChart = Value;
        if (FChart) FChart->FreeNotification(this);
    }
    // Passed on even when the chart is the same, so assigning it again refreshes the embedded
    // editor.
    if (FEditor) FEditor->SetChart(FChart);
}

// Asks the chart which part lies under the cursor and opens the matching page. A part without a
// page of its own, or no part at all, ends on the panel page.
void TChartEditorPanel::SelectUnderMouse() {
    if (!FChart || !FEditor) return;
    TChartClickedPart part;
    FChart->CalcClickedPart(FChart->GetCursorPos(), part);
    TChartEditForm* e = FEditor;
    switch (part.Part) {
    case cpLegend: e->OpenChartPage(e->TabLegend); break;
    case cpAxis: e->OpenChartPage(e->TabAxis, part.AAxis); break;
    case cpSeries:
    case cpSeriesMarks:
        e->EditedSeries = part.ASeries;
        // LBSeriesEditSeries works on the list's selection, so the row has to be selected first.
        // The "Marks" tab comes last, because the series page may only be built by that call.
        e->LBSeries->SetItemIndex(e->LBSeries->Items()->IndexOfObject(part.ASeries));
        e->LBSeriesEditSeries();
        if (part.Part == cpSeriesMarks && e->SeriesPage()) e->SeriesPage()->OpenTab(TChartEditorSeriesPage::Marks);
        break;
    case cpTitle: e->OpenChartPage(e->TabTitle, FChart->Title()); break;
    case cpSubTitle: e->OpenChartPage(e->TabTitle, FChart->SubTitle()); break;
    case cpFoot: e->OpenChartPage(e->TabTitle, FChart->Foot()); break;
    case cpSubFoot: e->OpenChartPage(e->TabTitle, FChart->SubFoot()); break;
    default: e->OpenChartPage(e->TabPanel); break;
    }
}
