// PlotSurfEdit: the surface page, TSurfaceSeriesEditor: drawing mode, smooth
// palette, pens, brushes, transparency and fast brush of a surface; its first
// show adds the "Grid 3D" tab, later shows refresh that tab.
#pragma once

#include "chart/editors/seriespages/PlotGriEd.h"
#include "platform/rtl/TypInfo.h"

class TButton;
class TButtonPen;
class TCheckBox;
class TEdit;
class TLabel;
class TRadioGroup;
class TSurfaceSeries;
class TUpDown;

class TSurfaceSeriesEditor : public TGrid3DTabPage {
    KW_CLASS(TSurfaceSeriesEditor, TGrid3DTabPage)
public:
    explicit TSurfaceSeriesEditor(TComponent* AOwner);

    TSurfaceSeries* Series() const;

    // --- controls (from the form resource)
    TRadioGroup* RadioGroup1 = nullptr;
    TCheckBox* CBSmooth = nullptr;
    TButtonPen* Button2 = nullptr;
    TButton* Button3 = nullptr;
    TButton* Button1 = nullptr;
    TButtonPen* BSideLines = nullptr;
    TLabel* Label1 = nullptr;
    TEdit* Edit1 = nullptr;
    TUpDown* UDTransp = nullptr;
    TCheckBox* CBFastBrush = nullptr;

    // --- handlers (named in the form resource)
    void FormCreate(TObject* Sender);
    virtual void FormShow(TObject* Sender);
    void RadioGroup1Click(TObject* Sender);
    void CBSmoothClick(TObject* Sender);
    void Button3Click(TObject* Sender);
    void Button1Click(TObject* Sender);
    void Edit1Change(TObject* Sender);
    void CBFastBrushClick(TObject* Sender);

protected:
    void SeriesFreed() override;
};

// Unit start-up: registers the page class by name.
void PlotSurfEditInitialization();
