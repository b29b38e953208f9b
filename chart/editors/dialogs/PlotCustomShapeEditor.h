// PlotCustomShapeEditor: the editor of a framed text box, TFormPlotShape:
// colour, frame, pattern, round frame, transparency and bevel on "Format",
// with the font, gradient and shadow editors on their own tabs; changes
// apply at once. InsertPlotObjectForm moves its four tabs into a host.
#pragma once

#include "platform/rtl/TypInfo.h"
#include "platform/win/Forms.h"

class TButton;
class TButtonColor;
class TButtonPen;
class TCheckBox;
class TComboBox;
class TEdit;
class TLabel;
class TPageControl;
class TPanel;
class TPlotCustomShape;
class TPlotFontEditor;
class TPlotGradientEditor;
class TPlotShadowEditor;
class TTabSheet;
class TUpDown;

class TFormPlotShape : public TForm {
    KW_CLASS(TFormPlotShape, TForm)
public:
    explicit TFormPlotShape(TComponent* AOwner);

    // Creates the form on Shape; with a parent, borderless, filling it and shown.
    static TFormPlotShape* CreateForm(TComponent* AOwner, TPlotCustomShape* Shape, TWinControl* AParent = nullptr);

    TPlotCustomShape* TheShape = nullptr;
    void RefreshControls(TPlotCustomShape* Shape);
    // Sets the shape's visibility from a check box (Sender).
    void CBVisibleChecked(TObject* Sender);

    TPlotGradientEditor* GradientEditor = nullptr;
    TPlotFontEditor* FontEditor = nullptr;
    TPlotShadowEditor* ShadowEditor = nullptr;

    // --- controls (from the form resource)
    TPageControl* PC1 = nullptr;
    TTabSheet* TabFormat = nullptr;
    TButtonColor* BBackColor = nullptr;
    TButtonPen* Button4 = nullptr;
    TButton* Button6 = nullptr;
    TCheckBox* CBRound = nullptr;
    TCheckBox* CBTransparent = nullptr;
    TLabel* Label1 = nullptr;
    TComboBox* CBBevel = nullptr;
    TLabel* Label2 = nullptr;
    TEdit* EBevWidth = nullptr;
    TUpDown* UDBevW = nullptr;
    TLabel* Label3 = nullptr;
    TEdit* EShadowTransp = nullptr;
    TUpDown* UDShadowTransp = nullptr;
    TTabSheet* TabText = nullptr;
    TTabSheet* TabGradient = nullptr;
    TTabSheet* TabShadow = nullptr;

    // --- handlers (named in the form resource)
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void BBackColorClick(TObject* Sender);
    void Button6Click(TObject* Sender);
    void CBRoundClick(TObject* Sender);
    void CBTransparentClick(TObject* Sender);
    void CBBevelChange(TObject* Sender);
    void EBevWidthChange(TObject* Sender);
    void EShadowTranspChange(TObject* Sender);

private:
    void EnableBevel();
    bool FLoading = true;
};

// Moves the four tabs of a new shape form into Pages, after its own tabs.
TFormPlotShape* InsertPlotObjectForm(TPageControl* Pages, TPlotCustomShape* Shape);
// The shape form as a modal dialog with an "OK" bar.
void EditPlotCustomShape(TComponent* AOwner, TPlotCustomShape* Shape);
