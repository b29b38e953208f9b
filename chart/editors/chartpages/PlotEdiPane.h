// PlotEdiPane: the panel page of the chart editor, TFormPlotPanel ("Panel
// Editor"): the chart panel's colour and back image, its borders and bevels,
// and the embedded gradient and shadow editors.
#pragma once

#include "platform/rtl/TypInfo.h"
#include "platform/win/Forms.h"

// Declares a form that keeps a pointer to one chart panel, pointers to its own controls and
// handlers for their click and change events. CanChange gives those handlers one shared test, that
// the form is showing and a panel is set, so events raised during set-up need not count as edits.
// The flags at the end are state shared between the methods, and both start out false.
class TButton;
class TButtonColor;
class TButtonPen;
class TCheckBox;
class TComboBox;
class TCustomPlotPanelExtended;
class TEdit;
class TGroupBox;
class TPageControl;
class TPlotGradientEditor;
class TPlotShadowEditor;
class TRadioGroup;
class TTabSheet;
class TUpDown;

class TFormPlotPanel : public TForm {
    KW_CLASS(TFormPlotPanel, TForm)
public:
    // Delegates with a null panel, so the form can exist before there is a panel to edit.
    explicit TFormPlotPanel(TComponent* AOwner) : TFormPlotPanel(AOwner, nullptr) {}
    TFormPlotPanel(TComponent* AOwner, TCustomPlotPanelExtended* Panel);

    // Null is a legal state here, which is why CanChange tests the pointer before an edit may go
    // through it.
    TCustomPlotPanelExtended* ThePanel = nullptr;
    TPlotGradientEditor* GradientEditor = nullptr;
    TPlotShadowEditor* ShadowEditor = nullptr;

    TPageControl* PagePanel = nullptr;
    TTabSheet* TabBack = nullptr;
    TButtonColor* BPanelColor = nullptr;
    TCheckBox* CBColorDef = nullptr;
    TGroupBox* GBImage = nullptr;
    TRadioGroup* RGBitmap = nullptr;
    TButton* BBrowseImage = nullptr;
    TCheckBox* CBImageInside = nullptr;
    TCheckBox* CBTransp = nullptr;
    TEdit* ELeft = nullptr;
    TUpDown* UDLeft = nullptr;
    TEdit* ETop = nullptr;
    TUpDown* UDTop = nullptr;
    TTabSheet* TabBorders = nullptr;
    TEdit* SEPanelBor = nullptr;
    TUpDown* UDPanelBor = nullptr;
    TEdit* SEPanelWi = nullptr;
    TUpDown* UDPanelWi = nullptr;
    TEdit* ERound = nullptr;
    TUpDown* UDRound = nullptr;
    TComboBox* CBInner = nullptr;
    TComboBox* CBOuter = nullptr;
    TButtonPen* BBorder = nullptr;
    TTabSheet* TabGradient = nullptr;
    TTabSheet* TabShadow = nullptr;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void BPanelColorClick(TObject* Sender);
    void CBColorDefClick(TObject* Sender);
    void RGBitmapClick(TObject* Sender);
    void BBrowseImageClick(TObject* Sender);
    void CBImageInsideClick(TObject* Sender);
    void CBTranspClick(TObject* Sender);
    void ELeftChange(TObject* Sender);
    void ETopChange(TObject* Sender);
    void SEPanelBorChange(TObject* Sender);
    void SEPanelWiChange(TObject* Sender);
    void ERoundChange(TObject* Sender);
    void CBInnerChange(TObject* Sender);
    void CBOuterChange(TObject* Sender);

private:
    void Bind(TCustomPlotPanelExtended* Panel);
    void EnableImageControls();
    void CheckDefaultColor();
    // Both halves are needed: a panel handed to the constructor does not open the way for edits
    // while FShowing is still false.
    bool CanChange() const { return FShowing && ThePanel; }
    bool FShowing = false;
    // CanChange does not look at this flag, so code that depends on it has to test it separately.
    bool FWritingDefault = false;
};
