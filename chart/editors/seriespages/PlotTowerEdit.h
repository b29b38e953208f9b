// PlotTowerEdit: the tower page, TTowerSeriesEditor: style, border, pattern,
// dark 3D, origin, depth and width percents and transparency of a tower
// series. Adds the "Grid 3D" tab.
#pragma once

#include "chart/editors/seriespages/PlotGriEd.h"
#include "platform/rtl/TypInfo.h"

class TButton;
class TButtonPen;
class TCheckBox;
class TComboBox;
class TEdit;
class TGroupBox;
class TLabel;
class TTowerSeries;
class TUpDown;

class TTowerSeriesEditor : public TGrid3DTabPage {
    KW_CLASS(TTowerSeriesEditor, TGrid3DTabPage)
public:
    explicit TTowerSeriesEditor(TComponent* AOwner);

    TTowerSeries* Series() const;

    // --- controls (from the form resource)
    TLabel* Label1 = nullptr;
    TComboBox* CBStyle = nullptr;
    TButtonPen* ButtonPen1 = nullptr;
    TButton* Button1 = nullptr;
    TCheckBox* CBDark3D = nullptr;
    TGroupBox* GroupBox1 = nullptr;
    TCheckBox* CBOrigin = nullptr;
    TEdit* EOrigin = nullptr;
    TGroupBox* GroupBox2 = nullptr;
    TLabel* Label2 = nullptr;
    TEdit* Edit1 = nullptr;
    TUpDown* UDDepth = nullptr;
    TLabel* Label3 = nullptr;
    TEdit* Edit2 = nullptr;
    TUpDown* UDWidth = nullptr;
    TLabel* Label4 = nullptr;
    TEdit* Edit3 = nullptr;
    TUpDown* UDTransp = nullptr;

    // --- handlers (named in the form resource)
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void CBStyleChange(TObject* Sender);
    void Button1Click(TObject* Sender);
    void CBDark3DClick(TObject* Sender);
    void CBOriginClick(TObject* Sender);
    void EOriginChange(TObject* Sender);
    void Edit1Change(TObject* Sender);
    void Edit2Change(TObject* Sender);
    void Edit3Change(TObject* Sender);

private:
    void SeriesFreed() override;
};

// Unit start-up: registers the page class by name.
void PlotTowerEditInitialization();
