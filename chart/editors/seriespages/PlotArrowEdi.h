// PlotArrowEdi: the editor page of arrow series (TArrowSeriesEditor): the
// arrows' border, pattern, width, height, head size and colours, each change
// written at once.
#pragma once

#include "platform/rtl/TypInfo.h"
#include "platform/win/Forms.h"

class TArrowSeries;
class TButton;
class TButtonColor;
class TButtonPen;
class TCheckBox;
class TEdit;
class TGroupBox;
class TLabel;
class TScrollBar;
class TUpDown;

class TArrowSeriesEditor : public TForm {
    KW_CLASS(TArrowSeriesEditor, TForm)
public:
    explicit TArrowSeriesEditor(TComponent* AOwner);

    TArrowSeries* Arrow = nullptr;

    // --- controls (from the form resource)
    TButtonPen* BPen = nullptr;
    TButton* BBrush = nullptr;
    TLabel* LWidth = nullptr;
    TEdit* SEArrowWidth = nullptr;
    TUpDown* UDArrowWidth = nullptr;
    TLabel* LHeight = nullptr;
    TEdit* SEArrowHeight = nullptr;
    TUpDown* UDArrowHeight = nullptr;
    TLabel* LSize = nullptr;
    TScrollBar* SBPercent = nullptr;
    TLabel* LPercent = nullptr;
    TGroupBox* GBColor = nullptr;
    TCheckBox* CBColorEach = nullptr;
    TButtonColor* BArrowColor = nullptr;

    // --- handlers (named in the form resource)
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void BBrushClick(TObject* Sender);
    void SEArrowWidthChange(TObject* Sender);
    void SEArrowHeightChange(TObject* Sender);
    void SBPercentChange(TObject* Sender);
    void CBColorEachClick(TObject* Sender);

private:
    bool CanChange() const { return !FLoading && Arrow; }
    bool FLoading = true;
};
