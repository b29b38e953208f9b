// PlotDataTableEditor: the data table tool page, TDataTableEditor: row and
// column pens, inversion and position ("Format"), the table's legend
// ("Legend": format, symbol, text) and the table's font ("Text").
#pragma once

#include "platform/win/Forms.h"

class TButtonPen;
class TCheckBox;
class TDataTableTool;
class TEdit;
class TPageControl;
class TPlotFontEditor;
class TSymbolEditor;
class TTabSheet;
class TUpDown;

class TDataTableEditor : public TForm {
    KW_CLASS(TDataTableEditor, TForm)
public:
    explicit TDataTableEditor(TComponent* AOwner);

    TPageControl* PageControl1 = nullptr;
    TTabSheet* TabFormat = nullptr;
    TTabSheet* TabLegend = nullptr;
    TTabSheet* TabText = nullptr;
    TPageControl* PageControl2 = nullptr;
    TTabSheet* TabLegendFormat = nullptr;
    TTabSheet* TabSymbol = nullptr;
    TTabSheet* TabLegendText = nullptr;
    TButtonPen* ButtonPen1 = nullptr;
    TButtonPen* ButtonPen2 = nullptr;
    TCheckBox* CBInverted = nullptr;
    TCheckBox* CBAutoPos = nullptr;
    TEdit* Edit1 = nullptr;
    TUpDown* UDLeft = nullptr;
    TEdit* Edit2 = nullptr;
    TUpDown* UDTop = nullptr;
    TCheckBox* CBLegVisible = nullptr;
    TCheckBox* CBFontColor = nullptr;
    TCheckBox* CBOtherSide = nullptr;
    // The embedded editors, placed at the first show.
    TSymbolEditor* SymbolEditor = nullptr;
    TPlotFontEditor* LegendFontEditor = nullptr;
    TPlotFontEditor* FontEditor = nullptr;

    void FormShow(TObject* Sender);
    void CBInvertedClick(TObject* Sender);
    void CBAutoPosClick(TObject* Sender);
    void Edit1Change(TObject* Sender);
    void Edit2Change(TObject* Sender);
    void CBLegVisibleClick(TObject* Sender);
    void CBFontColorClick(TObject* Sender);
    void CBOtherSideClick(TObject* Sender);

private:
    TDataTableTool* Tool() const;
    bool CanChange() const { return !FLoading && Tool(); }
    void EnablePosition();
    bool FLoading = true;
};
