// PlotDonutEdit: the editor page of the donut series, TDonutSeriesEditor.
#pragma once

#include "platform/rtl/TypInfo.h"
#include "platform/win/Forms.h"

class TDonutSeries;
class TEdit;
class TLabel;
class TUpDown;

class TDonutSeriesEditor : public TForm {
    KW_CLASS(TDonutSeriesEditor, TForm)
public:
    explicit TDonutSeriesEditor(TComponent* AOwner) : TForm(AOwner) {}

    TDonutSeries* Donut = nullptr;
    // The pie page added as tab "Donut" (first show).
    TCustomForm* PieForm = nullptr;

    TLabel* Label1 = nullptr;
    TEdit* EDonut = nullptr;
    TUpDown* UDDonut = nullptr;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void EDonutChange(TObject* Sender);

private:
    bool FLoading = true;
};

void PlotDonutEditInitialization();
void PlotDonutEditFinalization();
