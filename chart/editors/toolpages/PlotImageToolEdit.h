// PlotImageToolEdit: the chart image tool page, TChartImageToolEditor: the
// tool's picture with a button that browses for one or clears it, and
// "&Save..." for the picture shown.
#pragma once

#include "chart/editors/toolpages/PlotToolSeriesEdit.h"

class TButton;
class TChartImageTool;
class TGroupBox;
class TImage;

class TChartImageToolEditor : public TSeriesToolEditor {
    KW_CLASS(TChartImageToolEditor, TSeriesToolEditor)
public:
    explicit TChartImageToolEditor(TComponent* AOwner);

    TGroupBox* GroupBox1 = nullptr;
    TImage* Image1 = nullptr;
    TButton* Button1 = nullptr;
    TButton* BSave = nullptr;
    // Button1 clears the picture (else it browses for one).
    bool ClearButton() const { return FClear; }

    void FormShow(TObject* Sender);
    void Button1Click(TObject* Sender);
    void BSaveClick(TObject* Sender);

private:
    TChartImageTool* Tool() const;
    void ShowImage();
    bool FClear = false;
};
