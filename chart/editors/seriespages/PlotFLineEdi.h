// PlotFLineEdi: the editor page of fast line series (TFastLineSeriesEditor):
// the pen dialog on the series' pen, without its OK and Cancel, plus drawing
// every point, stairs and nulls, each change written at once.
#pragma once

#include "chart/editors/dialogs/PlotPenDlg.h"

class TFastLineSeries;
class TGroupBox;

class TFastLineSeriesEditor : public TPenDialog {
    KW_CLASS(TFastLineSeriesEditor, TPenDialog)
public:
    explicit TFastLineSeriesEditor(TComponent* AOwner);

    TFastLineSeries* TheSeries = nullptr;

    // --- controls added to the pen dialog's (from the form resource)
    TCheckBox* CBDrawAll = nullptr;
    TGroupBox* GBStair = nullptr;
    TCheckBox* CBStairs = nullptr;
    TCheckBox* CBInvStairs = nullptr;
    TCheckBox* CBNulls = nullptr;

    // --- handlers (named in the form resource)
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void BColorClick(TObject* Sender);
    void CBDrawAllClick(TObject* Sender);
    void CBStairsClick(TObject* Sender);
    void CBInvStairsClick(TObject* Sender);
    void CBNullsClick(TObject* Sender);

private:
    bool CanChange() const { return !FFilling && TheSeries; }
    bool FFilling = true;
};
