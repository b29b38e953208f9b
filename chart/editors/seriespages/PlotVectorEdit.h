// PlotVectorEdit: the vector page, TVectorSeriesEditor: the start and end
// arrow pens (with their default colour) and the arrow head's width and
// height. Adds the "Grid 3D" tab.
#pragma once

#include "chart/editors/seriespages/PlotGriEd.h"
#include "platform/rtl/TypInfo.h"

class TButtonPen;
class TCheckBox;
class TEdit;
class TLabel;
class TUpDown;
class TVector3DSeries;

class TVectorSeriesEditor : public TGrid3DTabPage {
    KW_CLASS(TVectorSeriesEditor, TGrid3DTabPage)
public:
    explicit TVectorSeriesEditor(TComponent* AOwner);

    TVector3DSeries* Series() const;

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
    void SeriesFreed() override;
    void FillDefaults();
};

// Unit start-up: registers the page class by name.
void PlotVectorEditInitialization();
