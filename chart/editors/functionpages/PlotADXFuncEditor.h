// PlotADXFuncEditor: the options of the ADX function: its period, written
// on the function page's Apply (creating the function for the page's series
// when it has none), and the pens of the +DI and -DI lines, changed at once.
#pragma once

#include "platform/rtl/TypInfo.h"
#include "platform/win/Forms.h"

class TADXFunction;
class TButtonPen;
class TEdit;
class TLabel;
class TUpDown;

class TADXFuncEditor : public TForm {
    KW_CLASS(TADXFuncEditor, TForm)
public:
    explicit TADXFuncEditor(TComponent* AOwner);

    TADXFunction* ADX = nullptr;

    TLabel* Label1 = nullptr;
    TEdit* EPeriod = nullptr;
    TUpDown* UDPeriod = nullptr;
    TButtonPen* BUp = nullptr;
    TButtonPen* BDown = nullptr;

    void FormShow(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void EPeriodChange(TObject* Sender);

    // Forgets the function when it is freed (the series lost it): Apply
    // then makes a new one.
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    bool FLoading = false;
};

void PlotADXFuncEditorInitialization();
