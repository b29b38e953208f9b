// PlotMarksTipToolEdit: the marks tip tool page, TMarksTipToolEdit: the series
// ("(all)" for every series), the mark style shown, the mouse action and the
// delay.
#pragma once

#include "chart/editors/toolpages/PlotToolSeriesEdit.h"

class TEdit;
class TMarksTipTool;
class TRadioGroup;
class TUpDown;

class TMarksTipToolEdit : public TSeriesToolEditor {
    KW_CLASS(TMarksTipToolEdit, TSeriesToolEditor)
public:
    explicit TMarksTipToolEdit(TComponent* AOwner);

    TComboBox* CBMarkStyle = nullptr;
    TRadioGroup* RGMouseAction = nullptr;
    TEdit* EDelay = nullptr;
    TUpDown* UDDelay = nullptr;

    void FormShow(TObject* Sender);
    void CBMarkStyleChange(TObject* Sender);
    void RGMouseActionClick(TObject* Sender);
    void EDelayChange(TObject* Sender);

private:
    TMarksTipTool* Tool() const;
    bool FLoading = true;
};
