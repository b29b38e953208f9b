// PlotCandlEdi: the page of the candle series (and of the big candle
// series): style, width, ticks, 3D look and pens on "Options", the up and
// down colours, gradients and the colour rule on "Colors". Every change
// goes into the series at once. Embedded with AddFormTo, the series in Tag.
#pragma once

#include "platform/rtl/TypInfo.h"
#include "platform/win/Forms.h"

class TButtonColor;
class TButtonGradient;
class TButtonPen;
class TCandleSeries;
class TCheckBox;
class TComboFlat;
class TEdit;
class TLabel;
class TPageControl;
class TRadioGroup;
class TTabSheet;
class TUpDown;

class TCandleEditor : public TForm {
    KW_CLASS(TCandleEditor, TForm)
public:
    explicit TCandleEditor(TComponent* AOwner);

    TCandleSeries* Candle = nullptr;

    // --- controls (from the form resource)
    TPageControl* PageControl1 = nullptr;
    TTabSheet* TabOptions = nullptr;
    TRadioGroup* RGStyle = nullptr;
    TLabel* Label1 = nullptr;
    TEdit* SEWidth = nullptr;
    TUpDown* UDWidth = nullptr;
    TCheckBox* CBShowOpen = nullptr;
    TCheckBox* CBShowClose = nullptr;
    TCheckBox* CBDraw3D = nullptr;
    TCheckBox* CBDark3D = nullptr;
    TButtonPen* Button1 = nullptr;
    TButtonPen* BHighLow = nullptr;
    TTabSheet* TabColors = nullptr;
    TButtonColor* BUpColor = nullptr;
    TButtonColor* BDownColor = nullptr;
    TLabel* Label2 = nullptr;
    TComboFlat* CBColorStyle = nullptr;
    TButtonGradient* BUpGradient = nullptr;
    TButtonGradient* BDownGradient = nullptr;

    // --- handlers (named in the form resource)
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void RGStyleClick(TObject* Sender);
    void SEWidthChange(TObject* Sender);
    void CBShowOpenClick(TObject* Sender);
    void CBShowCloseClick(TObject* Sender);
    void CBDraw3DClick(TObject* Sender);
    void CBDark3DClick(TObject* Sender);
    void CBColorStyleChange(TObject* Sender);

private:
    // Which controls the style leaves on.
    void EnableStyleControls();
    bool FLoading = false;
};

// Registers the page class for the editor lookup (once).
void PlotCandlEdiInitialization();
