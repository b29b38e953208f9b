// PlotAreaEdit: the editor page of area series (TAreaSeriesEditor): stacking
// of several areas, colours, stairs, the area's pens and brushes, the origin
// and the transparency, each change written at once; the pointer and the
// gradient editors join as the "Point" and "Gradient" tabs.
#pragma once

#include "platform/rtl/TypInfo.h"
#include "platform/win/Forms.h"

class TAreaSeries;
class TButton;
class TButtonColor;
class TButtonPen;
class TCheckBox;
class TCustomForm;
class TEdit;
class TGroupBox;
class TLabel;
class TRadioGroup;
class TUpDown;

class TAreaSeriesEditor : public TForm {
    KW_CLASS(TAreaSeriesEditor, TForm)
public:
    explicit TAreaSeriesEditor(TComponent* AOwner);

    TAreaSeries* TheSeries = nullptr;
    // The tabs this page added (once).
    TCustomForm* PointerForm = nullptr;
    TCustomForm* GradientForm = nullptr;

    // --- controls (from the form resource)
    TRadioGroup* RGMultiArea = nullptr;
    TGroupBox* GBColor = nullptr;
    TCheckBox* CBColorEach = nullptr;
    TButtonColor* BAreaColor = nullptr;
    TGroupBox* GBArea = nullptr;
    TCheckBox* CBStairs = nullptr;
    TCheckBox* CBInvStairs = nullptr;
    TButtonPen* BAreaLinesPen = nullptr;
    TButtonPen* BAreaLinePen = nullptr;
    TButton* BPattern = nullptr;
    TButton* Button1 = nullptr;
    TCheckBox* CBUseOrigin = nullptr;
    TLabel* LOrigin = nullptr;
    TEdit* EOrigin = nullptr;
    TUpDown* UDOrigin = nullptr;
    TLabel* LTransp = nullptr;
    TEdit* ETransp = nullptr;
    TUpDown* UDTransp = nullptr;

    // --- handlers (named in the form resource)
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void RGMultiAreaClick(TObject* Sender);
    void CBColorEachClick(TObject* Sender);
    void BAreaColorClick(TObject* Sender);
    void CBStairsClick(TObject* Sender);
    void CBInvStairsClick(TObject* Sender);
    void BPatternClick(TObject* Sender);
    void Button1Click(TObject* Sender);
    void CBUseOriginClick(TObject* Sender);
    void EOriginChange(TObject* Sender);
    void ETranspChange(TObject* Sender);

private:
    bool CanChange() const { return !FLoading && TheSeries; }
    void EnableOrigin();
    bool FLoading = true;
};
