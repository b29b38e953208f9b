// PlotDrawLineEditor: the draw line tool page, TDrawLineEdit: mouse button,
// pen, drawing and selecting lines and click tolerance.
#pragma once

#include "chart/editors/toolpages/PlotToolSeriesEdit.h"

// Declares a page whose controls mirror one draw line tool, found through the base class on each
// use and not stored here.
class TButtonPen;
class TCheckBox;
class TDrawLineTool;
class TEdit;
class TUpDown;

class TDrawLineEdit : public TSeriesToolEditor {
    KW_CLASS(TDrawLineEdit, TSeriesToolEditor)
public:
    explicit TDrawLineEdit(TComponent* AOwner);

    TComboBox* CBButton = nullptr;
    TButtonPen* BPen = nullptr;
    TCheckBox* CBEnable = nullptr;
    TCheckBox* CBSelect = nullptr;
    TCheckBox* CBSelectNew = nullptr;
    TEdit* EPixels = nullptr;
    TUpDown* UDClick = nullptr;

    void FormShow(TObject* Sender);
    void CBButtonChange(TObject* Sender);
    void CBEnableClick(TObject* Sender);
    void CBSelectClick(TObject* Sender);
    void CBSelectNewClick(TObject* Sender);
    void EPixelsChange(TObject* Sender);

private:
    TDrawLineTool* Tool() const;
    // Starts true, so that change events fired before the first FormShow has finished are not
    // written to the tool.
    bool FLoading = true;
};
