// PlotHistoEdit: the page of the histogram series (both orientations): the
// colour, per-point colours, the lines and border pens, the pattern and the
// transparency. Every change goes into the series at once. Embedded with
// AddFormTo, the series in Tag.
#pragma once

#include "platform/rtl/TypInfo.h"
#include "platform/win/Forms.h"

class TButton;
class TButtonColor;
class TButtonPen;
class TCheckBox;
class TEdit;
class TGroupBox;
class THistogramSeries;
class TLabel;
class TUpDown;

class THistogramSeriesEditor : public TForm {
    KW_CLASS(THistogramSeriesEditor, TForm)
public:
    explicit THistogramSeriesEditor(TComponent* AOwner);

    THistogramSeries* Histogram = nullptr;

    // --- controls (from the form resource)
    TGroupBox* GroupBox1 = nullptr;
    TCheckBox* CBColorEach = nullptr;
    TButtonColor* BAreaColor = nullptr;
    TButtonPen* BAreaLinesPen = nullptr;
    TButtonPen* BAreaLinePen = nullptr;
    TButton* Button1 = nullptr;
    TLabel* Label1 = nullptr;
    TEdit* Edit1 = nullptr;
    TUpDown* UDTransp = nullptr;

    // --- handlers (named in the form resource)
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void CBColorEachClick(TObject* Sender);
    void Button1Click(TObject* Sender);
    void Edit1Change(TObject* Sender);

private:
    bool FCreating = false;
};

// Registers the page class for the editor lookup (once).
void PlotHistoEditInitialization();
