// PlotEdi3D: the 3D page of the chart editor, TFormPlot3D: the 3D view
// options (depth, orthogonal angle, zoom, rotation, elevation, offsets,
// perspective, text zoom, clipping) and a small gallery of ready-made views.
#pragma once

#include "platform/rtl/TypInfo.h"
#include "platform/win/Forms.h"

class TChartGalleryPanel;
class TCheckBox;
class TCustomChart;
class TEdit;
class TLabel;
class TPageControl;
class TTabSheet;
class TTrackBar;
class TUpDown;

class TFormPlot3D : public TForm {
    KW_CLASS(TFormPlot3D, TForm)
public:
    explicit TFormPlot3D(TComponent* AOwner) : TFormPlot3D(AOwner, nullptr) {}
    TFormPlot3D(TComponent* AOwner, TCustomChart* Chart);

    TCustomChart* TheChart = nullptr;
    // Full rotation, no active series, or a first active series that is no pie.
    bool AllowRotation = true;

    TPageControl* PageControl1 = nullptr;
    TTabSheet* TabOptions = nullptr;
    TCheckBox* CBView3d = nullptr;
    TEdit* SE3d = nullptr;
    TUpDown* UD3D = nullptr;
    TCheckBox* CBOrthogonal = nullptr;
    TEdit* EOrthoAngle = nullptr;
    TUpDown* UDOrthoAngle = nullptr;
    TTrackBar* SBZoom = nullptr;
    TLabel* LZoom = nullptr;
    TTrackBar* SBRotation = nullptr;
    TLabel* LRotation = nullptr;
    TTrackBar* SBElevation = nullptr;
    TLabel* LElevation = nullptr;
    TTrackBar* SBHOffset = nullptr;
    TLabel* LHOffset = nullptr;
    TTrackBar* SBVOffset = nullptr;
    TLabel* LVOffset = nullptr;
    TTrackBar* SBPerspec = nullptr;
    TLabel* LPerspec = nullptr;
    TCheckBox* CBZoomText = nullptr;
    TEdit* ETextSize = nullptr;
    TUpDown* UDTextSize = nullptr;
    TCheckBox* CBClipPoints = nullptr;
    TTabSheet* TabViews = nullptr;
    TChartGalleryPanel* ChartGalleryPanel1 = nullptr;

    // Recomputes AllowRotation and the enabling of the view controls.
    void CheckControls();
    void RefreshOptions();

    void FormShow(TObject* Sender);
    void PageControl1Change(TObject* Sender);
    void CBView3dClick(TObject* Sender);
    void SE3dChange(TObject* Sender);
    void CBOrthogonalClick(TObject* Sender);
    void EOrthoAngleChange(TObject* Sender);
    void SBZoomChange(TObject* Sender);
    void SBRotationChange(TObject* Sender);
    void SBElevationChange(TObject* Sender);
    void SBHOffsetChange(TObject* Sender);
    void SBVOffsetChange(TObject* Sender);
    void SBPerspecChange(TObject* Sender);
    void CBZoomTextClick(TObject* Sender);
    void ETextSizeChange(TObject* Sender);
    void CBClipPointsClick(TObject* Sender);
    void GalleryChange(TObject* Sender);

private:
    bool FullRotation() const;
    void BuildViews();
    void SelectView();
    bool CanEdit() const { return FShowing && !FRefreshing && TheChart; }
    bool FRefreshing = false;
    bool FShowing = false;
    bool FSelecting = false;
};
