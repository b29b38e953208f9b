// PlotVectorEdit: the vector page, TVectorSeriesEditor: the start and end
// arrow pens (with their default colour) and the arrow head's width and
// height. Adds the "Grid 3D" tab.
#pragma once

#include "platform/rtl/TypInfo.h"
#include "platform/win/Forms.h"

class TButtonPen;
class TCheckBox;
class TEdit;
class TGrid3DSeriesEditor;
class TLabel;
class TUpDown;
class TVector3DSeries;

class TVectorSeriesEditor : public TForm {
    KW_CLASS(TVectorSeriesEditor, TForm)
public:
    explicit TVectorSeriesEditor(TComponent* AOwner);

    TVector3DSeries* Series() const { return FSeries; }
    TGrid3DSeriesEditor* Grid3DPage() const { return FGrid3D; }
    void Notification(TComponent* AComponent, TOperation Operation) override;

    // --- controls (from the form resource)
    TButtonPen* BStart = nullptr;
    TCheckBox* CBStart = nullptr;
    TButtonPen* BEnd = nullptr;
    TCheckBox* CBEnd = nullptr;
    TLabel* Label1 = nullptr;
    TEdit* Edit1 = nullptr;
    TUpDown* UDWidth = nullptr;
    TLabel* Label2 = nullptr;
    TEdit* Edit2 = nullptr;
    TUpDown* UDHeight = nullptr;

    // --- handlers (named in the form resource)
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void CBStartClick(TObject* Sender);
    void CBEndClick(TObject* Sender);
    void Edit1Change(TObject* Sender);
    void Edit2Change(TObject* Sender);

private:
    bool CanChange() const { return !FFilling && FSeries; }
    void FillDefaults();
    TVector3DSeries* FSeries = nullptr;
    TGrid3DSeriesEditor* FGrid3D = nullptr;
    bool FGridAdded = false;
    bool FFilling = true;
};

// Unit start-up: registers the page class by name.
void PlotVectorEditInitialization();
