// PlotTriSurfEdit: the triangle surface page, TTriSurfaceSeriesEditor: pen,
// brush, outline, fast brush, hidden triangles and transparency. Adds the
// "Grid 3D" tab.
#pragma once

#include "platform/rtl/TypInfo.h"
#include "platform/win/Forms.h"

class TButton;
class TButtonPen;
class TCheckBox;
class TCustomTriSurfaceSeries;
class TEdit;
class TGrid3DSeriesEditor;
class TLabel;
class TUpDown;

class TTriSurfaceSeriesEditor : public TForm {
    KW_CLASS(TTriSurfaceSeriesEditor, TForm)
public:
    explicit TTriSurfaceSeriesEditor(TComponent* AOwner);

    TCustomTriSurfaceSeries* Series() const { return FSeries; }
    TGrid3DSeriesEditor* Grid3DPage() const { return FGrid3D; }
    void Notification(TComponent* AComponent, TOperation Operation) override;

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
    bool CanChange() const { return !FFilling && FSeries; }
    TCustomTriSurfaceSeries* FSeries = nullptr;
    TGrid3DSeriesEditor* FGrid3D = nullptr;
    bool FGridAdded = false;
    bool FFilling = true;
};

// Unit start-up: registers the page class by name.
void PlotTriSurfEditInitialization();
