// PlotShadowEditor: the shadow editor, TPlotShadowEditor ("Shadow editor"):
// sizes, transparency, smoothing and colour of a shadow, applied at once;
// embedded in a page or shown as a dialog.
#pragma once

#include "platform/rtl/TypInfo.h"
#include "platform/win/Forms.h"

class TButton;
class TButtonColor;
class TCheckBox;
class TEdit;
class TLabel;
class TPlotShadow;
class TTabSheet;
class TUpDown;

class TPlotShadowEditor : public TForm {
    KW_CLASS(TPlotShadowEditor, TForm)
public:
    explicit TPlotShadowEditor(TComponent* AOwner);

    TPlotShadow* TheShadow = nullptr;
    // Binds the shadow and fills the controls.
    void RefreshControls(TPlotShadow* Shadow);

    // --- controls (from the form resource)
    TLabel* Label1 = nullptr;
    TEdit* Edit1 = nullptr;
    TUpDown* UDShadowSize = nullptr;
    TLabel* Label2 = nullptr;
    TEdit* EVertSize = nullptr;
    TUpDown* UDShaVert = nullptr;
    TLabel* Label3 = nullptr;
    TEdit* EShadowTransp = nullptr;
    TUpDown* UDShadowTransp = nullptr;
    TCheckBox* CBSmooth = nullptr;
    TButtonColor* BShadowColor = nullptr;
    TButton* BOK = nullptr;

    // --- handlers (named in the form resource)
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void Edit1Change(TObject* Sender);
    void EVertSizeChange(TObject* Sender);
    void EShadowTranspChange(TObject* Sender);
    void CBSmoothClick(TObject* Sender);
    void BShadowColorClick(TObject* Sender);

private:
    bool CanChange() const { return !FLoading && TheShadow; }
    bool FLoading = false;
};

// A shadow editor embedded in the sheet, without its "OK" button.
TPlotShadowEditor* InsertPlotShadowEditor(TTabSheet* Sheet);
// The shadow editor as a modal dialog on Shadow.
void EditPlotShadow(TComponent* AOwner, TPlotShadow* Shadow);
