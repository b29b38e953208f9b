// PlotNearestToolEditor: the nearest point tool page, TNearestToolEdit: pens,
// brush, mark style and size, full repaint.
#pragma once

#include "chart/editors/toolpages/PlotToolSeriesEdit.h"

// Adds to the series page the controls and handlers that show a TNearestTool's settings and write
// each change back at once.
class TButton;
class TButtonPen;
class TCheckBox;
class TEdit;
class TNearestTool;
class TUpDown;

class TNearestToolEdit : public TSeriesToolEditor {
    KW_CLASS(TNearestToolEdit, TSeriesToolEditor)
public:
    explicit TNearestToolEdit(TComponent* AOwner);

    TButtonPen* BPen = nullptr;
    TButtonPen* BLine = nullptr;
    TButton* Button1 = nullptr;
    TComboBox* CBStyle = nullptr;
    TEdit* Edit1 = nullptr;
    TUpDown* UDSize = nullptr;
    TCheckBox* CBFull = nullptr;

    void FormShow(TObject* Sender);
    void Button1Click(TObject* Sender);
    void CBStyleChange(TObject* Sender);
    void Edit1Change(TObject* Sender);
    void CBFullClick(TObject* Sender);

private:
    TNearestTool* Tool() const;
    // True from construction until the first FormShow ends, and again while a later one loads a
    // tool; the size and repaint handlers write nothing meanwhile.
    bool FLoading = true;
};
