// PlotCustomFuncEditor: the options of the custom function y = f(x): start,
// step and number of points, written on the function page's Apply (creating
// the function for the page's series when it has none), each field in turn.
#pragma once

#include "platform/rtl/TypInfo.h"
#include "platform/win/Forms.h"

class TCustomPlotFunction;
class TEdit;
class TLabel;

class TCustomFunctionEditor : public TForm {
    KW_CLASS(TCustomFunctionEditor, TForm)
public:
    explicit TCustomFunctionEditor(TComponent* AOwner);

    TCustomPlotFunction* Custom = nullptr;

    TLabel* Label1 = nullptr;
    TEdit* EStart = nullptr;
    TLabel* Label2 = nullptr;
    TEdit* EStep = nullptr;
    TLabel* Label3 = nullptr;
    TEdit* ENum = nullptr;

    void FormShow(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void EStartChange(TObject* Sender);

    // Forgets the function when it is freed (the series lost it): Apply
    // then makes a new one.
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    bool FLoading = false;
};

void PlotCustomFuncEditorInitialization();
