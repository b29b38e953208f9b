// PlotSurfEdit: the surface page, TSurfaceSeriesEditor: drawing mode, smooth
// palette, pens, brushes, transparency and fast brush of a surface; its first
// show adds the "Grid 3D" tab, later shows refresh that tab.
#pragma once

#include "platform/rtl/TypInfo.h"
#include "platform/win/Forms.h"

class TButton;
class TButtonPen;
class TCheckBox;
class TEdit;
class TGrid3DSeriesEditor;
class TLabel;
class TRadioGroup;
class TSurfaceSeries;
class TUpDown;

class TSurfaceSeriesEditor : public TForm {
    KW_CLASS(TSurfaceSeriesEditor, TForm)
public:
    explicit TSurfaceSeriesEditor(TComponent* AOwner);

    TSurfaceSeries* Series() const { return FSeries; }
    // The grid 3D page this page added (nil outside a series editor).
    TGrid3DSeriesEditor* Grid3DPage() const { return FGrid3D; }
    void Notification(TComponent* AComponent, TOperation Operation) override;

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
    bool CanChange() const { return !FFilling && FSeries; }
    void SetSeries(TSurfaceSeries* Series);
    TSurfaceSeries* FSeries = nullptr;
    TGrid3DSeriesEditor* FGrid3D = nullptr;
    bool FGridAdded = false;
    bool FFilling = true;
};

// Unit start-up: registers the page class by name.
void PlotSurfEditInitialization();
