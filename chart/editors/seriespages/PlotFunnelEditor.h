// PlotFunnelEditor: the editor page of the funnel series, TFunnelSeriesEditor.
#pragma once

#include "platform/rtl/TypInfo.h"
#include "platform/win/Forms.h"

// Declares a form that edits one funnel series. FormShow finds the series and fills the controls,
// and the handlers then pass edits on to it.
class TButton;
class TButtonColor;
class TButtonPen;
class TEdit;
class TFunnelSeries;
class TLabel;
class TUpDown;

class TFunnelSeriesEditor : public TForm {
    KW_CLASS(TFunnelSeriesEditor, TForm)
public:
    explicit TFunnelSeriesEditor(TComponent* AOwner) : TForm(AOwner) {}

    // Null until FormShow finds a series, so handlers must test it.
    TFunnelSeries* Funnel = nullptr;

    TButtonPen* ButtonPen1 = nullptr;
    TButtonPen* ButtonPen2 = nullptr;
    TButton* Button1 = nullptr;
    TButtonColor* AboveColor = nullptr;
    TButtonColor* WithinColor = nullptr;
    TButtonColor* BelowColor = nullptr;
    TLabel* Label1 = nullptr;
    TEdit* Edit1 = nullptr;
    TUpDown* DifLimit = nullptr;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void Button1Click(TObject* Sender);
    void Edit1Change(TObject* Sender);

private:
    // Starts true so that changes raised before the first FormShow are not written.
    bool FLoading = true;
};

void PlotFunnelEditorInitialization();
void PlotFunnelEditorFinalization();
