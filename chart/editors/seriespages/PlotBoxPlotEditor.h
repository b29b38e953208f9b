// PlotBoxPlotEditor: the editor page of the box plot series (vertical and
// horizontal), TBoxSeriesEditor.
#pragma once

#include "platform/rtl/TypInfo.h"
#include "platform/win/Forms.h"

class TButtonPen;
class TCustomBoxSeries;
class TEdit;
class TLabel;

class TBoxSeriesEditor : public TForm {
    KW_CLASS(TBoxSeriesEditor, TForm)
public:
    explicit TBoxSeriesEditor(TComponent* AOwner) : TForm(AOwner) {}

    TCustomBoxSeries* Box = nullptr;
    // The pointer tabs added to the series editor (first show).
    TCustomForm* BoxForm = nullptr;
    TCustomForm* ExtrOutForm = nullptr;
    TCustomForm* MildOutForm = nullptr;

    TButtonPen* BMedian = nullptr;
    TButtonPen* BWhisker = nullptr;
    TLabel* Label1 = nullptr;
    TEdit* EPos = nullptr;
    TLabel* Label2 = nullptr;
    TEdit* ELength = nullptr;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    // A typed number is written while the text is one; a text that is none
    // is reported when the field is left, an empty one put back silently.
    void EPosChange(TObject* Sender);
    void EPosExit(TObject* Sender);
    void ELengthChange(TObject* Sender);
    void ELengthExit(TObject* Sender);

private:
    bool FLoading = true;
};

void PlotBoxPlotEditorInitialization();
void PlotBoxPlotEditorFinalization();
