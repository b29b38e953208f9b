// PlotPieEdit: the editor page of pie series (TPieSeriesEditor), on three
// tabs: "Options" (3D look, exploding, patterns, border, angle, shadow,
// gradient, dark border, multiple pies), "Group Slices" (the other slice that
// gathers small slices) and "Colors", each change written at once; the
// circled page joins as the "Circled" tab.
#pragma once

#include "platform/rtl/TypInfo.h"
#include "platform/win/Forms.h"

class TButton;
class TButtonColor;
class TButtonGradient;
class TButtonPen;
class TCheckBox;
class TCircledSeriesEditor;
class TComboFlat;
class TEdit;
class TLabel;
class TPageControl;
class TPieSeries;
class TTabSheet;
class TUpDown;

class TPieSeriesEditor : public TForm {
    KW_CLASS(TPieSeriesEditor, TForm)
public:
    explicit TPieSeriesEditor(TComponent* AOwner);

    TPieSeries* ThePie = nullptr;
    // The "Circled" tab this page added (once).
    TCircledSeriesEditor* CircledForm = nullptr;

    // --- controls (from the form resource)
    TPageControl* PageControl1 = nullptr;
    TTabSheet* TabOptions = nullptr;
    TCheckBox* CBDark3d = nullptr;
    TLabel* LExpBig = nullptr;
    TEdit* SEExpBig = nullptr;
    TUpDown* UDExpBig = nullptr;
    TCheckBox* CBPatterns = nullptr;
    TButtonPen* BPen = nullptr;
    TLabel* LAngle = nullptr;
    TEdit* Edit1 = nullptr;
    TUpDown* UDAngleSize = nullptr;
    TButton* BShadow = nullptr;
    TCheckBox* CBMarksAutoPosition = nullptr;
    TButtonGradient* BGradient = nullptr;
    TLabel* LDarkPen = nullptr;
    TEdit* Edit2 = nullptr;
    TUpDown* UpDown1 = nullptr;
    TLabel* LMultiple = nullptr;
    TComboFlat* CBMultiple = nullptr;
    TTabSheet* TabOther = nullptr;
    TLabel* LOther = nullptr;
    TComboFlat* CBOther = nullptr;
    TLabel* LOtherValue = nullptr;
    TEdit* EOtherValue = nullptr;
    TLabel* LOtherLabel = nullptr;
    TEdit* EOtherLabel = nullptr;
    TButton* Button2 = nullptr;
    TTabSheet* TabColors = nullptr;
    TCheckBox* CBColorEach = nullptr;
    TButtonColor* BColor = nullptr;

    // --- handlers (named in the form resource)
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void CBDark3dClick(TObject* Sender);
    void SEExpBigChange(TObject* Sender);
    void CBPatternsClick(TObject* Sender);
    void Edit1Change(TObject* Sender);
    void BShadowClick(TObject* Sender);
    void CBMarksAutoPositionClick(TObject* Sender);
    void Edit2Change(TObject* Sender);
    void CBMultipleChange(TObject* Sender);
    void CBOtherChange(TObject* Sender);
    void EOtherValueChange(TObject* Sender);
    void EOtherValueExit(TObject* Sender);
    void EOtherLabelChange(TObject* Sender);
    void Button2Click(TObject* Sender);
    void CBColorEachClick(TObject* Sender);

private:
    bool CanChange() const { return !FLoading && ThePie; }
    void EnableOther();
    bool FLoading = true;
};
