// PlotErrBarEd: the editor page of the error and error bar series,
// TErrorSeriesEditor.
#pragma once

#include "platform/rtl/TypInfo.h"
#include "platform/win/Forms.h"

class TButtonPen;
class TCheckBox;
class TCustomErrorSeries;
class TEdit;
class TLabel;
class TRadioGroup;
class TUpDown;

class TErrorSeriesEditor : public TForm {
    KW_CLASS(TErrorSeriesEditor, TForm)
public:
    explicit TErrorSeriesEditor(TComponent* AOwner) : TForm(AOwner) {}

    TCustomErrorSeries* ErrorSeries = nullptr;
    // The bar page added for an error bar series (first show).
    TCustomForm* BarForm = nullptr;

    TLabel* Label1 = nullptr;
    TEdit* SEBarwidth = nullptr;
    TUpDown* UDBarWidth = nullptr;
    TRadioGroup* RGWidthUnit = nullptr;
    TRadioGroup* RGStyle = nullptr;
    TCheckBox* CBColorEach = nullptr;
    TButtonPen* BPen = nullptr;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void SEBarwidthChange(TObject* Sender);
    void RGWidthUnitClick(TObject* Sender);
    void RGStyleClick(TObject* Sender);
    void CBColorEachClick(TObject* Sender);
    void BPenClick(TObject* Sender);

private:
    bool FLoading = true;
};

void PlotErrBarEdInitialization();
void PlotErrBarEdFinalization();
