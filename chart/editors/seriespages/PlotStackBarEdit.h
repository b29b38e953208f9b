// PlotStackBarEdit: the stacking options of a bar series
// (TStackBarSeriesEditor): origin, how several bar series share the space,
// and the stack group, each change written at once.
#pragma once

#include "platform/rtl/TypInfo.h"
#include "platform/win/Forms.h"

class TCheckBox;
class TCustomBarSeries;
class TEdit;
class TLabel;
class TRadioGroup;
class TUpDown;

class TStackBarSeriesEditor : public TForm {
    KW_CLASS(TStackBarSeriesEditor, TForm)
public:
    explicit TStackBarSeriesEditor(TComponent* AOwner);

    TCustomBarSeries* Bar = nullptr;

    // --- controls (from the form resource)
    TCheckBox* CBYOrigin = nullptr;
    TEdit* EYOrigin = nullptr;
    TRadioGroup* RGMultiBar = nullptr;
    TLabel* LGroup = nullptr;
    TEdit* EGroup = nullptr;
    TUpDown* UDGroup = nullptr;

    // --- handlers (named in the form resource)
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void CBYOriginClick(TObject* Sender);
    void EYOriginChange(TObject* Sender);
    void RGMultiBarClick(TObject* Sender);
    void EGroupChange(TObject* Sender);

private:
    bool CanChange() const { return !FLoading && Bar; }
    void EnableGroup();
    bool FLoading = true;
};
