// PlotEdiFont: the font editor, TPlotFontEditor ("PlotFont Editor"): colour,
// font, inter-character spacing, outline, shadow and gradient of a chart
// font, applied at once; embedded in a page or shown as a dialog.
#pragma once

#include "platform/rtl/TypInfo.h"
#include "platform/win/Controls.h"
#include "platform/win/Forms.h"

class TButton;
class TButtonGradient;
class TButtonPen;
class TCheckBox;
class TEdit;
class TLabel;
class TPlotFont;
class TShape;
class TTabSheet;
class TUpDown;

class TPlotFontEditor : public TForm {
    KW_CLASS(TPlotFontEditor, TForm)
public:
    explicit TPlotFontEditor(TComponent* AOwner);

    TPlotFont* TheFont = nullptr;
    // Binds the font and fills the controls.
    void RefreshControls(TPlotFont* Font);

    // --- controls (from the form resource)
    TShape* SHText = nullptr;
    TButton* Button3 = nullptr;
    TLabel* Label1 = nullptr;
    TEdit* Edit2 = nullptr;
    TUpDown* UDInter = nullptr;
    TButtonPen* BOutline = nullptr;
    TButton* BShadow = nullptr;
    TCheckBox* CBOutGrad = nullptr;
    TButtonGradient* BGradient = nullptr;

    // --- handlers (named in the form resource)
    void FormShow(TObject* Sender);
    void SHTextMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Button3Click(TObject* Sender);
    void Edit2Change(TObject* Sender);
    void BShadowClick(TObject* Sender);
    void CBOutGradClick(TObject* Sender);

private:
    bool FLoading = false;
};

// A font editor embedded in the sheet; bind a font with RefreshControls.
TPlotFontEditor* InsertPlotFontEditor(TTabSheet* Sheet);
// The font editor as a modal dialog on Font.
void EditPlotFontEx(TComponent* AOwner, TPlotFont* Font);
