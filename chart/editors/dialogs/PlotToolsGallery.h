// PlotToolsGallery: the dialog that picks a tool type, TPlotToolsGallery
// ("Chart Tools Gallery"): every registered tool on its tab (series, axis,
// other), and the row painter the tool lists share.
#pragma once

#include "platform/rtl/TypInfo.h"
#include "platform/win/Controls.h"
#include "platform/win/Forms.h"

class TButton;
class TListBox;
class TPanel;
class TPlotCustomTool;
class TTabControl;

class TPlotToolsGallery : public TForm {
    KW_CLASS(TPlotToolsGallery, TForm)
public:
    explicit TPlotToolsGallery(TComponent* AOwner);

    // The tool class of the selected row; nil when none.
    TClass SelectedTool() const;

    // --- controls (from the form resource)
    TTabControl* TabControl1 = nullptr;
    TListBox* LBTool = nullptr;
    TPanel* Panel1 = nullptr;
    TButton* BAdd = nullptr;
    TButton* BCancel = nullptr;

    // --- handlers (named in the form resource)
    void FormShow(TObject* Sender);
    void TabControl1Change(TObject* Sender);
    void LBToolClick(TObject* Sender);
    void LBToolDblClick(TObject* Sender);
    void LBToolDrawItem(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State);
};

// Draws a row of a tool list: the tool's icon and its text.
void PlotDrawTool(TListBox* List, int Index, const TRect& Rect, TPlotCustomTool* Tool, TOwnerDrawState State);
