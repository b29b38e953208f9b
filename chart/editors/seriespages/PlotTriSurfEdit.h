// PlotTriSurfEdit: the triangle surface page, TTriSurfaceSeriesEditor: pen,
// brush, outline, fast brush, hidden triangles and transparency. Adds the
// "Grid 3D" tab.
#pragma once

#include "chart/editors/seriespages/PlotGriEd.h"
#include "platform/rtl/TypInfo.h"

class TButton;
class TButtonPen;
class TCheckBox;
class TCustomTriSurfaceSeries;
class TEdit;
class TLabel;
class TUpDown;

class TTriSurfaceSeriesEditor : public TGrid3DTabPage {
    KW_CLASS(TTriSurfaceSeriesEditor, TGrid3DTabPage)
public:
    explicit TTriSurfaceSeriesEditor(TComponent* AOwner);

    TCustomTriSurfaceSeries* Series() const;

    // --- controls (from the form resource)
    TButtonPen* Button2 = nullptr;
    TButton* Button3 = nullptr;
    TButtonPen* Button1 = nullptr;
    TCheckBox* CBFastBrush = nullptr;
    TCheckBox* CBHide = nullptr;
    TLabel* Label1 = nullptr;
    TEdit* ETransp = nullptr;
    TUpDown* UDTransp = nullptr;

    // --- handlers (named in the form resource)
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void Button3Click(TObject* Sender);
    void CBFastBrushClick(TObject* Sender);
    void CBHideClick(TObject* Sender);
    void ETranspChange(TObject* Sender);

private:
    void SeriesFreed() override;
};

// Unit start-up: registers the page class by name.
void PlotTriSurfEditInitialization();
