// PlotShapeEdi: the editor page of shape series (TChartShapeEditor), on three
// tabs: "Style" (shape, colours, border, pattern, text and its alignment,
// round corners, gradient), "Position" (the two corners and their units) and
// "Text" (the font editor), each change written at once.
#pragma once

#include "platform/rtl/TypInfo.h"
#include "platform/win/Forms.h"

class TButton;
class TButtonColor;
class TButtonGradient;
class TButtonPen;
class TChartShape;
class TCheckBox;
class TComboFlat;
class TEdit;
class TLabel;
class TMemo;
class TPageControl;
class TPlotFontEditor;
class TRadioGroup;
class TTabSheet;

class TChartShapeEditor : public TForm {
    KW_CLASS(TChartShapeEditor, TForm)
public:
    explicit TChartShapeEditor(TComponent* AOwner);

    TChartShape* Shape = nullptr;
    // The font editor placed in the "Text" tab.
    TPlotFontEditor* FontEditor = nullptr;

    // --- controls (from the form resource)
    TPageControl* PageControl1 = nullptr;
    TTabSheet* TabStyle = nullptr;
    TLabel* LStyle = nullptr;
    TComboFlat* CBStyle = nullptr;
    TButtonColor* BShapeColor = nullptr;
    TButtonPen* BShapePen = nullptr;
    TCheckBox* CBTrans = nullptr;
    TButton* BShapeBrush = nullptr;
    TLabel* LText = nullptr;
    TMemo* MemoText = nullptr;
    TRadioGroup* RGAlign = nullptr;
    TRadioGroup* RGVertAlign = nullptr;
    TCheckBox* CBRound = nullptr;
    TButtonGradient* BGradient = nullptr;
    TTabSheet* TabPosition = nullptr;
    TLabel* LX0 = nullptr;
    TEdit* SEX0 = nullptr;
    TLabel* LY0 = nullptr;
    TEdit* SEY0 = nullptr;
    TLabel* LX1 = nullptr;
    TEdit* SEX1 = nullptr;
    TLabel* LY1 = nullptr;
    TEdit* SEY1 = nullptr;
    TLabel* LUnits = nullptr;
    TComboFlat* CBUnits = nullptr;
    TTabSheet* TabText = nullptr;

    // --- handlers (named in the form resource)
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void CBStyleChange(TObject* Sender);
    void CBTransClick(TObject* Sender);
    void BShapeBrushClick(TObject* Sender);
    void MemoTextChange(TObject* Sender);
    void RGAlignClick(TObject* Sender);
    void RGVertAlignClick(TObject* Sender);
    void CBRoundClick(TObject* Sender);
    void SEX0Change(TObject* Sender);
    void SEY0Change(TObject* Sender);
    void SEX1Change(TObject* Sender);
    void SEY1Change(TObject* Sender);
    void CBUnitsChange(TObject* Sender);

private:
    bool CanChange() const { return !FLoading && Shape; }
    void EnableRound();
    // The number in a position edit, when the page shows and it holds one.
    bool PositionValue(TEdit* Edit, double& Value) const;
    bool FLoading = true;
};
