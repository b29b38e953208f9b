// PlotEditTools: the "Tools" page of the chart editor, TFormPlotTools: the
// chart's tools in a list, the selected tool's own editor form beside it, and
// the buttons that add (through the tools gallery), delete, switch on and
// off and reorder tools.
#pragma once

#include "platform/rtl/TypInfo.h"
#include "platform/win/Controls.h"
#include "platform/win/Forms.h"

class TButton;
class TCheckBox;
class TCustomChart;
class TListBox;
class TPanel;
class TPlotCustomTool;
class TSpeedButton;
class TSplitter;

// (page, tool): after a tool was added, and before a tool is freed.
using TToolPageEvent = TClosure<TObject*, TPlotCustomTool*>;

class TFormPlotTools : public TForm {
    KW_CLASS(TFormPlotTools, TForm)
public:
    explicit TFormPlotTools(TComponent* AOwner);
    ~TFormPlotTools() override;

    // --- controls (from the form resource)
    TPanel* PTop = nullptr;
    TButton* BAdd = nullptr;
    TButton* BDelete = nullptr;
    TCheckBox* CBActive = nullptr;
    TSpeedButton* BMoveUp = nullptr;
    TSpeedButton* BMoveDown = nullptr;
    TCheckBox* CBShowInEditor = nullptr;
    TListBox* LBTools = nullptr;
    TSplitter* Splitter1 = nullptr;
    TPanel* PanelToolEditor = nullptr;
    TPanel* PBottom = nullptr;

    // The chart (from Tag, read when the page shows).
    TCustomChart* Chart = nullptr;
    TToolPageEvent OnAdded;
    TToolPageEvent OnDeleted;

    void FillTools();
    void FillAndSet();
    TPlotCustomTool* CurrentTool() const;
    // Refills when the chart's tools changed in number; rebuilds the
    // selected tool's editor.
    void Reload();
    void SwapTool(int Index1, int Index2);
    void EnableButtons();
    // Frees the editor form shown for the selected tool.
    void DeleteForm();
    // The editor form shown, or nil.
    TCustomForm* ToolForm() const { return FToolForm; }
    // Selects the tool's row and shows its editor.
    void SelectTool(TPlotCustomTool* Tool);

    // --- handlers (named in the form resource)
    void FormShow(TObject* Sender);
    void LBToolsClick(TObject* Sender);
    void LBToolsDrawItem(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State);
    void BAddClick(TObject* Sender);
    void BDeleteClick(TObject* Sender);
    void CBActiveClick(TObject* Sender);
    void CBShowInEditorClick(TObject* Sender);
    void BMoveUpClick(TObject* Sender);
    void BMoveDownClick(TObject* Sender);

    void Notification(TComponent* AComponent, TOperation Operation) override;
    // A page made shorter or taller may give the list its scroll bar or take
    // it away: the list fits its names again.
    void Resize() override;

private:
    // Widens the list so every name shows whole beside its picture, also
    // when the list needs its scroll bar; never narrower than designed.
    void FitListWidth();

    TCustomForm* FToolForm = nullptr;
    TPlotCustomTool* FPending = nullptr;
    int FListWidth = 0;  // the list's designed width
};
