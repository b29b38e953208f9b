// PlotSeriesBandTool (editor page): the series band tool page,
// TSeriesBandToolEdit: the two bounding series and the band's look.
#pragma once

#include "chart/editors/toolpages/PlotToolSeriesEdit.h"

// Declares the page that edits a band tool; the first series list and the layout helper come from
// the base page. The constructor fills the control pointers, FormShow loads them from the bound
// tool, and the handlers write changes back.
class TButton;
class TButtonGradient;
class TButtonPen;
class TCheckBox;
class TEdit;
class TSeriesBandTool;
class TUpDown;

class TSeriesBandToolEdit : public TSeriesToolEditor {
    KW_CLASS(TSeriesBandToolEdit, TSeriesToolEditor)
public:
    explicit TSeriesBandToolEdit(TComponent* AOwner);

    TComboBox* CBSeries2 = nullptr;
    TButton* Button1 = nullptr;
    TCheckBox* CBDrawBehindSeries = nullptr;
    TButtonPen* BPen = nullptr;
    TButtonGradient* BGradient = nullptr;
    TEdit* ETransp = nullptr;
    TUpDown* UDTransp = nullptr;

    void FormShow(TObject* Sender);
    void CBSeries2Change(TObject* Sender);
    void Button1Click(TObject* Sender);
    void CBDrawBehindSeriesClick(TObject* Sender);
    void ETranspChange(TObject* Sender);

private:
    TSeriesBandTool* Tool() const;
    // Starts true so that change events raised while the controls are being built write nothing.
    // FormShow clears it, with or without a tool.
    bool FLoading = true;
};
