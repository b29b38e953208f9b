// PlotPolarEditor: the editor page of the polar family (polar, radar, polar
// bar), TPolarSeriesEditor; the wind rose and clock pages build on it.
#pragma once

#include "platform/rtl/TypInfo.h"
#include "platform/win/Forms.h"

// Declares a form whose controls edit the one polar series held in Polar. The control pointers
// start as null, and CanChange() gives the handlers a single test to pass before they write to the
// series. That test and its loading flag are protected and HideAngleInc() is virtual, so a derived
// page can share the guard and decide for itself which angle controls show.
class TButton;
class TButtonColor;
class TButtonPen;
class TCheckBox;
class TCustomPolarSeries;
class TEdit;
class TLabel;
class TPageControl;
class TTabSheet;
class TUpDown;

class TPolarSeriesEditor : public TForm {
    KW_CLASS(TPolarSeriesEditor, TForm)
public:
    explicit TPolarSeriesEditor(TComponent* AOwner) : TForm(AOwner) {}

    // Null until a series is bound; CanChange() tests it, so a page without a series refuses
    // edits.
    TCustomPolarSeries* Polar = nullptr;
    // The tabs this page added to the series editor (first show).
    TCustomForm* CircledForm = nullptr;
    TCustomForm* PointerForm = nullptr;

    // Shows the angle increment controls only for series that use them.
    virtual void HideAngleInc();

    TPageControl* PageControl1 = nullptr;
    TTabSheet* TabSheet1 = nullptr;
    TCheckBox* CBClose = nullptr;
    TLabel* LAngleInc = nullptr;
    TEdit* SEAngleInc = nullptr;
    TUpDown* UDAngleInc = nullptr;
    TLabel* LRadiusInc = nullptr;
    TEdit* SERadiusInc = nullptr;
    TUpDown* UDRadiusInc = nullptr;
    TButtonPen* BPen = nullptr;
    TButtonPen* BPiePen = nullptr;
    TButton* BBrush = nullptr;
    TLabel* Label1 = nullptr;
    TEdit* Edit1 = nullptr;
    TUpDown* UDTransp = nullptr;
    TButtonColor* BColor = nullptr;
    TCheckBox* CBColorEach = nullptr;
    TTabSheet* TabSheet2 = nullptr;
    TCheckBox* CBAngleLabels = nullptr;
    TCheckBox* CBLabelsRot = nullptr;
    TCheckBox* CBClockWise = nullptr;
    TCheckBox* CBInside = nullptr;
    TButton* BFont = nullptr;
    TLabel* Label2 = nullptr;
    TEdit* EMargin = nullptr;
    TUpDown* UDMargin = nullptr;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void CBCloseClick(TObject* Sender);
    void SEAngleIncChange(TObject* Sender);
    void SERadiusIncChange(TObject* Sender);
    void BBrushClick(TObject* Sender);
    void Edit1Change(TObject* Sender);
    void CBColorEachClick(TObject* Sender);
    void CBAngleLabelsClick(TObject* Sender);
    void CBLabelsRotClick(TObject* Sender);
    void CBClockWiseClick(TObject* Sender);
    void CBInsideClick(TObject* Sender);
    void BFontClick(TObject* Sender);
    void EMarginChange(TObject* Sender);

protected:
    // Needs both conditions: with Polar set but FLoading still true it gives false, so a caller
    // that tests it writes nothing while the controls are being filled.
    bool CanChange() const { return Polar && !FLoading; }
    // Starts true so that change events fired while the form is being created already fail
    // CanChange().
    bool FLoading = true;

private:
    void EnableLabelControls();
};

void PlotPolarEditorInitialization();
void PlotPolarEditorFinalization();
