// PlotSymbolEditor: the legend symbol editor, TSymbolEditor ("Legend Symbol
// Editor"): width and its units, position, continuity, visibility, border
// and gradient of a legend symbol, applied at once. Embedded with AddFormTo,
// the symbol in its Tag.
#pragma once

#include "platform/rtl/TypInfo.h"
#include "platform/win/Forms.h"

class TButtonGradient;
class TButtonPen;
class TCheckBox;
class TComboBox;
class TEdit;
class TLabel;
class TLegendSymbol;
class TUpDown;

class TSymbolEditor : public TForm {
    KW_CLASS(TSymbolEditor, TForm)
public:
    explicit TSymbolEditor(TComponent* AOwner);

    TLegendSymbol* Symbol = nullptr;

    // --- controls (from the form resource)
    TLabel* Label1 = nullptr;
    TEdit* SEColWi = nullptr;
    TUpDown* UDColWi = nullptr;
    TLabel* Label2 = nullptr;
    TComboBox* CBColWUnits = nullptr;
    TLabel* Label3 = nullptr;
    TComboBox* CBSymbolPos = nullptr;
    TCheckBox* CBContinuous = nullptr;
    TCheckBox* CBVisible = nullptr;
    TCheckBox* CBSymPen = nullptr;
    TButtonPen* BSymPen = nullptr;
    TCheckBox* CBSquared = nullptr;
    TButtonGradient* BSymGradient = nullptr;

    // --- handlers (named in the form resource)
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void SEColWiChange(TObject* Sender);
    void CBColWUnitsChange(TObject* Sender);
    void CBSymbolPosChange(TObject* Sender);
    void CBContinuousClick(TObject* Sender);
    void CBVisibleClick(TObject* Sender);
    void CBSymPenClick(TObject* Sender);
    void CBSquaredClick(TObject* Sender);

private:
    void EnableWidth();
    bool FLoading = false;
};
