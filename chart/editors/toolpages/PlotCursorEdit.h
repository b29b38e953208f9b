// PlotCursorEdit: the cursor tool page, TCursorToolEditor: pen, style,
// snapping to the series, following the mouse and click tolerance.
#pragma once

#include "chart/editors/toolpages/PlotToolSeriesEdit.h"

// Declares the cursor page, which extends the series tool page and reuses its series list.
// Handlers test Tool() themselves, as there is no shared guard method here.
class TButtonPen;
class TCheckBox;
class TCursorTool;
class TEdit;
class TUpDown;

class TCursorToolEditor : public TSeriesToolEditor {
    KW_CLASS(TCursorToolEditor, TSeriesToolEditor)
public:
    explicit TCursorToolEditor(TComponent* AOwner);

    TButtonPen* BPen = nullptr;
    TComboBox* CBStyle = nullptr;
    TCheckBox* CBSnap = nullptr;
    TCheckBox* CBZ = nullptr;
    TCheckBox* CBFollow = nullptr;
    TEdit* EPixels = nullptr;
    TUpDown* UDClick = nullptr;

    void FormShow(TObject* Sender);
    // Has to call the base version, since the constructor hooks the series list to this one.
    void CBSeriesChange(TObject* Sender);
    void CBStyleChange(TObject* Sender);
    void CBSnapClick(TObject* Sender);
    void CBZClick(TObject* Sender);
    void CBFollowClick(TObject* Sender);
    void EPixelsChange(TObject* Sender);

private:
    TCursorTool* Tool() const;
    // Call this after anything that may change the tool's series.
    void EnableSnap();
    // True until the first FormShow has finished.
    bool FLoading = true;
};
