// PlotEdiGrad: the gradient editor, TPlotGradientEditor ("Gradient Editor"):
// visibility, direction, start, middle and end colours, balance and radial
// offset of a gradient, with 17 ready-made colour schemes; Cancel gives the
// gradient back as it was. Also the gradient button of the editor pages.
#pragma once

#include "chart/engine/PlotButtons.h"
#include "chart/engine/PlotCanvas.h"
#include "chart/engine/PlotProcs.h"
#include "platform/rtl/TypInfo.h"
#include "platform/win/Forms.h"

#include <memory>

class TButton;
class TCheckBox;
class TComboBox;
class TGroupBox;
class TLabel;
class TListBox;
class TPageControl;
class TPanel;
class TScrollBar;
class TTabSheet;
class TChartGalleryPanel;
class TTrackBar;

// A panel that shows only its own background (its gradient).
class TPreviewGradient : public TCustomPlotPanelExtended {
    KW_CLASS(TPreviewGradient, TCustomPlotPanelExtended)
public:
    explicit TPreviewGradient(TComponent* AOwner);
    void InternalDraw(const TRect& UserRectangle) override;
};

// The ready-made schemes, by index (0 to 16).
constexpr int PlotGradientSchemeCount = 17;
extern const char* const PlotGradientSchemeNames[PlotGradientSchemeCount];
void DefaultGradient(TCustomPlotGradient* Gradient, int Index);

class TPlotGradientEditor : public TForm {
    KW_CLASS(TPlotGradientEditor, TForm)
public:
    explicit TPlotGradientEditor(TComponent* AOwner);
    // Embedded in a page: bound to Gradient, without the OK/Cancel bar.
    TPlotGradientEditor(TComponent* AOwner, TCustomPlotGradient* Gradient);
    ~TPlotGradientEditor() override;

    TCustomPlotGradient* TheGradient = nullptr;
    bool EditNoEnd = false;
    TPreviewGradient* Preview() const { return FPreview; }

    virtual void RefreshControls();
    virtual void SetPreview();
    virtual void RefreshGradient(TCustomPlotGradient* Gradient);

    // --- controls (from the form resource)
    TPanel* Panel1 = nullptr;
    TCheckBox* CBVisible = nullptr;
    TLabel* Label1 = nullptr;
    TComboBox* CBDirection = nullptr;
    TPageControl* PageControl1 = nullptr;
    TTabSheet* TabDefault = nullptr;
    TListBox* Gallery = nullptr;
    TTabSheet* TabColors = nullptr;
    TButtonColor* BStart = nullptr;
    TButtonColor* BMid = nullptr;
    TButtonColor* BEnd = nullptr;
    TCheckBox* CBMid = nullptr;
    TButton* BSwap = nullptr;
    TTabSheet* TabOptions = nullptr;
    TLabel* Label2 = nullptr;
    TScrollBar* SBBalance = nullptr;
    TLabel* LabelBalance = nullptr;
    TGroupBox* GroupBox1 = nullptr;
    TLabel* Label3 = nullptr;
    TTrackBar* TrackBar1 = nullptr;
    TLabel* LRadialX = nullptr;
    TLabel* Label4 = nullptr;
    TTrackBar* TrackBar2 = nullptr;
    TLabel* LRadialY = nullptr;
    TTabSheet* TabDirections = nullptr;
    // One sample chart per direction, in the order of CBDirection.
    TChartGalleryPanel* Directions = nullptr;
    TPanel* PanelButtons = nullptr;
    TButton* BOk = nullptr;
    TButton* BCancel = nullptr;

    // --- handlers (named in the form resource)
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void CBVisibleClick(TObject* Sender);
    void CBDirectionChange(TObject* Sender);
    void GalleryClick(TObject* Sender);
    void ColorClick(TObject* Sender);
    void CBMidClick(TObject* Sender);
    void BSwapClick(TObject* Sender);
    void SBBalanceChange(TObject* Sender);
    void TrackBarChange(TObject* Sender);
    void BCancelClick(TObject* Sender);

private:
    void Modified();
    void EnableControls();
    void DirectionChosen(TObject* Sender);
    // The direction charts show the gradient's colours; the current direction's is selected.
    void RefreshDirections();
    void BindButtons();
    TPreviewGradient* FPreview = nullptr;
    std::unique_ptr<TPlotGradient> FBackup;
    bool FModified = false;
    bool FLoading = false;
};

// Opens the editor on Gradient; true on OK. Without end colour the "&End..."
// and "S&wap" buttons are hidden; HideVisible hides the "&Visible" box.
bool EditPlotGradient(TComponent* AOwner, TCustomPlotGradient* Gradient);
bool EditPlotGradient(TComponent* AOwner, TCustomPlotGradient* Gradient, bool EditNoEnd, bool HideVisible);

// The button an editor page places for a gradient.
class TButtonGradient : public TPlotButton {
    KW_CLASS(TButtonGradient, TPlotButton)
public:
    explicit TButtonGradient(TComponent* AOwner) : TPlotButton(AOwner) {}
    void LinkGradient(TCustomPlotGradient* Gradient);
    TCustomPlotGradient* Gradient() const { return FGradient; }
    bool EditNoEnd = false;
    void Click() override;
    void DrawSymbol(TPlotCanvas* ACanvas) override;

private:
    TCustomPlotGradient* FGradient = nullptr;
};
