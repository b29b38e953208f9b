// PlotTowerEdit: the tower page, TTowerSeriesEditor: style, border, pattern,
// dark 3D, origin, depth and width percents and transparency of a tower
// series. Adds the "Grid 3D" tab.
#pragma once

#include "platform/rtl/TypInfo.h"
#include "platform/win/Forms.h"

class TButton;
class TButtonPen;
class TCheckBox;
class TComboBox;
class TEdit;
class TGrid3DSeriesEditor;
class TGroupBox;
class TLabel;
class TTowerSeries;
class TUpDown;

class TTowerSeriesEditor : public TForm {
    KW_CLASS(TTowerSeriesEditor, TForm)
public:
    explicit TTowerSeriesEditor(TComponent* AOwner);

    TTowerSeries* Series() const { return FSeries; }
    TGrid3DSeriesEditor* Grid3DPage() const { return FGrid3D; }
    void Notification(TComponent* AComponent, TOperation Operation) override;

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
    bool CanChange() const { return !FFilling && FSeries; }
    TTowerSeries* FSeries = nullptr;
    TGrid3DSeriesEditor* FGrid3D = nullptr;
    bool FGridAdded = false;
    bool FFilling = true;
};

// Unit start-up: registers the page class by name.
void PlotTowerEditInitialization();
