// PlotColorBandEdit: the colour band tool page, TColorBandToolEditor: the
// band's edges ("Values") and its look and cursor ("Options").
#pragma once

#include "chart/editors/toolpages/PlotAxisToolEdit.h"

// Declares the colour band page on top of the axis tool page: public controls and event handlers,
// with a private typed view of the bound tool. The handlers share CanChange and FLoading to tell a
// user's edit from the page's own filling.
class TButton;
class TButtonColor;
class TButtonGradient;
class TCheckBox;
class TColorBandTool;
class TEdit;
class TPageControl;
class TTabSheet;
class TUpDown;

class TColorBandToolEditor : public TAxisToolEditor {
    KW_CLASS(TColorBandToolEditor, TAxisToolEditor)
public:
    explicit TColorBandToolEditor(TComponent* AOwner);

    TButton* BPattern = nullptr;
    TPageControl* PageControl1 = nullptr;
    TTabSheet* TabValues = nullptr;
    TTabSheet* TabOptions = nullptr;
    TEdit* EStart = nullptr;
    TCheckBox* CBStart = nullptr;
    TButtonPen* BStart = nullptr;
    TEdit* EEnd = nullptr;
    TCheckBox* CBEnd = nullptr;
    TButtonPen* BEnd = nullptr;
    TButtonGradient* BGradient = nullptr;
    TButtonColor* ButtonColor1 = nullptr;
    TEdit* ETrans = nullptr;
    TUpDown* UDTrans = nullptr;
    TCheckBox* CBDrawBehind = nullptr;
    TCheckBox* CBBeforeAxes = nullptr;
    TComboBox* CBCursor = nullptr;

    // Hides the non-virtual base FormShow, so it must be hooked to OnShow by this class.
    void FormShow(TObject* Sender);
    void BPatternClick(TObject* Sender);
    void EStartChange(TObject* Sender);
    void CBStartClick(TObject* Sender);
    void EEndChange(TObject* Sender);
    void CBEndClick(TObject* Sender);
    void ETransChange(TObject* Sender);
    void CBDrawBehindClick(TObject* Sender);
    void CBBeforeAxesClick(TObject* Sender);
    void CBCursorChange(TObject* Sender);

private:
    TColorBandTool* Tool() const;
    // A handler may use Tool() without a null check once this has returned true.
    bool CanChange() const { return !FLoading && Tool(); }
    // True from construction, so changes made while the controls are being built are ignored; the
    // first FormShow clears it.
    bool FLoading = true;
};
