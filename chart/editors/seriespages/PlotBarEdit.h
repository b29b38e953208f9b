// PlotBarEdit: the editor page of bar series (TBarSeriesEditor), on two tabs:
// "Format" (style, border, pattern, colours, gradient, tick lines, bevel,
// dark sides) and "Size" (width, offset and depth percents, side margins,
// mark positions), each change written at once; the stacking page joins as
// the "Stack" tab.
#pragma once

#include "platform/rtl/TypInfo.h"
#include "platform/win/Forms.h"

class TButton;
class TButtonColor;
class TButtonPen;
class TCheckBox;
class TComboFlat;
class TCustomBarSeries;
class TCustomForm;
class TEdit;
class TGroupBox;
class TLabel;
class TPageControl;
class TTabSheet;
class TUpDown;

class TBarSeriesEditor : public TForm {
    KW_CLASS(TBarSeriesEditor, TForm)
public:
    explicit TBarSeriesEditor(TComponent* AOwner);

    TCustomBarSeries* Bar = nullptr;
    // The "Stack" tab this page added (once).
    TCustomForm* StackForm = nullptr;

    // --- controls (from the form resource)
    TPageControl* PageControl1 = nullptr;
    TTabSheet* TabFormat = nullptr;
    TLabel* LStyle = nullptr;
    TComboFlat* CBBarStyle = nullptr;
    TButtonPen* BBarPen = nullptr;
    TButton* BBarBrush = nullptr;
    TGroupBox* GBColor = nullptr;
    TCheckBox* CBColorEach = nullptr;
    TButtonColor* BBarColor = nullptr;
    TButton* BGradient = nullptr;
    TButtonPen* BTickLines = nullptr;
    TLabel* LBevel = nullptr;
    TEdit* EBevel = nullptr;
    TUpDown* UDBevel = nullptr;
    TCheckBox* CBDarkBar = nullptr;
    TTabSheet* TabSize = nullptr;
    TLabel* LBarWidth = nullptr;
    TEdit* SEBarwidth = nullptr;
    TUpDown* UDBarWidth = nullptr;
    TLabel* LBarOffset = nullptr;
    TEdit* SEBarOffset = nullptr;
    TUpDown* UDBarOffset = nullptr;
    TLabel* LDepth = nullptr;
    TEdit* Edit1 = nullptr;
    TUpDown* UDDepth = nullptr;
    TCheckBox* CBBarSideMargins = nullptr;
    TCheckBox* CBMarksAutoPosition = nullptr;

    // --- handlers (named in the form resource)
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void CBBarStyleChange(TObject* Sender);
    void BBarBrushClick(TObject* Sender);
    void CBColorEachClick(TObject* Sender);
    void BGradientClick(TObject* Sender);
    void EBevelChange(TObject* Sender);
    void CBDarkBarClick(TObject* Sender);
    void SEBarwidthChange(TObject* Sender);
    void SEBarOffsetChange(TObject* Sender);
    void Edit1Change(TObject* Sender);
    void CBBarSideMarginsClick(TObject* Sender);
    void CBMarksAutoPositionClick(TObject* Sender);

protected:
    bool CanChange() const { return !FLoading && Bar; }
    bool FLoading = true;

private:
    void EnableStyleControls();
    void EnableColor();
};
