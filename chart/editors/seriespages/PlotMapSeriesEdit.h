// PlotMapSeriesEdit: the editor page of the map series, TMapSeriesEditor:
// the map's own brush and border, and each of its shapes with its values,
// format and points.
#pragma once

#include "platform/rtl/TypInfo.h"
#include "platform/win/Forms.h"

class TButton;
class TButtonColor;
class TButtonGradient;
class TButtonPen;
class TChartGrid;
class TChartGridNavigator;
class TChartListBox;
class TChartSeries;
class TCheckBox;
class TEdit;
class TLabel;
class TMapSeries;
class TPageControl;
class TPanel;
class TPlotPolygon;
class TSpeedButton;
class TTabSheet;
class TUpDown;

class TMapSeriesEditor : public TForm {
    KW_CLASS(TMapSeriesEditor, TForm)
public:
    explicit TMapSeriesEditor(TComponent* AOwner) : TForm(AOwner) {}

    TMapSeries* Map = nullptr;
    // The grid 3D page added as tab "Grid 3D" (first show).
    TCustomForm* Grid3DForm = nullptr;
    // The shape selected in the shape list, or nil.
    TPlotPolygon* Shape() const;

    TPageControl* PageControl2 = nullptr;
    TTabSheet* TabGlobal = nullptr;
    TButton* BMapBrush = nullptr;
    TButtonPen* ButtonPen1 = nullptr;
    TTabSheet* TabShapes = nullptr;
    TPanel* Panel1 = nullptr;
    TChartListBox* ChartListBox1 = nullptr;
    TPanel* Panel2 = nullptr;
    TSpeedButton* SBAdd = nullptr;
    TSpeedButton* SBDelete = nullptr;
    TPageControl* PageControl1 = nullptr;
    TTabSheet* TabValues = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* ShapeIndex = nullptr;
    TLabel* Label2 = nullptr;
    TEdit* EText = nullptr;
    TLabel* Label3 = nullptr;
    TEdit* EditZ = nullptr;
    TTabSheet* TabFormat = nullptr;
    TButtonPen* ButtonPen2 = nullptr;
    TCheckBox* CBGlobalPen = nullptr;
    TButton* BBrush = nullptr;
    TCheckBox* CBGlobalBrush = nullptr;
    TButtonGradient* BGradient = nullptr;
    TButtonColor* ButtonColor1 = nullptr;
    TCheckBox* CBDefaultColor = nullptr;
    TCheckBox* CBClosed = nullptr;
    TCheckBox* CBVisible = nullptr;
    TLabel* Label4 = nullptr;
    TEdit* ETransp = nullptr;
    TUpDown* UDTransp = nullptr;
    TTabSheet* TabPoints = nullptr;
    TChartGrid* ChartGrid1 = nullptr;
    TChartGridNavigator* ChartGridNavigator1 = nullptr;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void BMapBrushClick(TObject* Sender);
    void PageControl2Change(TObject* Sender);
    // Refreshes the shape controls from the selected shape.
    void ChartListBox1Click(TObject* Sender);
    void SBAddClick(TObject* Sender);
    // Deletes the selected shape once the user confirms it.
    void SBDeleteClick(TObject* Sender);
    void ETextChange(TObject* Sender);
    // A typed Z is written while the text is a number; a text that is none
    // is reported when the field is left.
    void EditZChange(TObject* Sender);
    void EditZExit(TObject* Sender);
    void ButtonPen2Click(TObject* Sender);
    void CBGlobalPenClick(TObject* Sender);
    void BBrushClick(TObject* Sender);
    void CBGlobalBrushClick(TObject* Sender);
    void BGradientClick(TObject* Sender);
    void ButtonColor1Click(TObject* Sender);
    void CBDefaultColorClick(TObject* Sender);
    void CBClosedClick(TObject* Sender);
    void CBVisibleClick(TObject* Sender);
    void ETranspChange(TObject* Sender);

    // Refills the shape list from the map's shapes.
    void FillShapes();

private:
    void ListColorChanged(TObject* Sender, TChartSeries* Series);
    void GridSetEditText(TObject* Sender, int ACol, int ARow, AnsiString Value);
    void RefreshDefaultColor();
    void EnableShapeControls(bool Enabled);
    bool FFilling = false;
};

void PlotMapSeriesEditInitialization();
void PlotMapSeriesEditFinalization();
