// PlotGriEd: the grid 3D page, TGrid3DSeriesEditor: the colouring of every
// palette series (one colour, a colour range or a palette) and the grid size
// of grid series. The pages of palette series add it as their "Grid 3D" tab.
#pragma once

#include "chart/editors/dialogs/PlotPenDlg.h"
#include "platform/rtl/TypInfo.h"
#include "platform/win/Forms.h"

#include <memory>

class TButton;
class TButtonColor;
class TCheckBox;
class TComboBox;
class TCustom3DPaletteSeries;
class TCustomPlotPanel;
class TEdit;
class TGroupBox;
class TLabel;
class TPageControl;
class TPlotEvent;
class TTabSheet;
class TTimer;
class TUpDown;
class TWinControl;

class TGrid3DSeriesEditor : public TForm {
    KW_CLASS(TGrid3DSeriesEditor, TForm)
public:
    explicit TGrid3DSeriesEditor(TComponent* AOwner);
    ~TGrid3DSeriesEditor() override;

    // Binds the page to Series and refills every control.
    void RefreshControls(TCustom3DPaletteSeries* Series);
    // The chart's events: a series colour change repaints "C&olor...".
    void PlotEvent(TPlotEvent* Event);
    TCustom3DPaletteSeries* Series() const { return FSeries; }
    // The chart the page listens to (nil when none).
    TCustomPlotPanel* ListenedChart() const { return FChart; }
    void Notification(TComponent* AComponent, TOperation Operation) override;

    // --- controls (from the form resource)
    TGroupBox* GroupBox1 = nullptr;
    TLabel* Label1 = nullptr;
    TEdit* SEXGrid = nullptr;
    TUpDown* UDXGrid = nullptr;
    TLabel* Label2 = nullptr;
    TEdit* SEZGrid = nullptr;
    TUpDown* UDZGrid = nullptr;
    TLabel* Label3 = nullptr;
    TEdit* EDepth = nullptr;
    TUpDown* UDDepth = nullptr;
    TCheckBox* CBIrreg = nullptr;
    TPageControl* PageControl1 = nullptr;
    TTabSheet* TabSingle = nullptr;
    TButtonColor* BColor = nullptr;
    TButton* BRemove = nullptr;
    TTabSheet* TabRange = nullptr;
    TButtonColor* BFromColor = nullptr;
    TButtonColor* BMidColor = nullptr;
    TButtonColor* BToColor = nullptr;
    TCheckBox* CheckBox1 = nullptr;
    TButton* Button1 = nullptr;
    TButton* Button2 = nullptr;
    TTabSheet* TabPalette = nullptr;
    TLabel* Label4 = nullptr;
    TEdit* SEPalette = nullptr;
    TUpDown* UDPalette = nullptr;
    TEdit* Edit1 = nullptr;
    TUpDown* UDLegendEvery = nullptr;
    TLabel* Label5 = nullptr;
    TComboBox* CBPalStyle = nullptr;
    TCheckBox* CBUseMin = nullptr;
    TLabel* Label6 = nullptr;
    TEdit* EPaletteMin = nullptr;
    TLabel* Label7 = nullptr;
    TEdit* EPaletteStep = nullptr;
    TTimer* Timer1 = nullptr;

    // --- handlers (named in the form resource)
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void SEXGridChange(TObject* Sender);
    void EDepthChange(TObject* Sender);
    void CBIrregClick(TObject* Sender);
    void BRemoveClick(TObject* Sender);
    void BMidColorClick(TObject* Sender);
    void CheckBox1Click(TObject* Sender);
    void Button1Click(TObject* Sender);
    void Button2Click(TObject* Sender);
    void SEPaletteChange(TObject* Sender);
    void Edit1Change(TObject* Sender);
    void CBPalStyleChange(TObject* Sender);
    void CBUseMinClick(TObject* Sender);
    void EPaletteMinChange(TObject* Sender);
    void EPaletteStepChange(TObject* Sender);
    void PageControl1Change(TObject* Sender);
    void Timer1Timer(TObject* Sender);

private:
    class TListener;
    bool CanChange() const { return !FFilling && FSeries; }
    void CheckNoMiddle();
    void Listen(TCustomPlotPanel* Chart);
    TCustom3DPaletteSeries* FSeries = nullptr;
    TCustomPlotPanel* FChart = nullptr;
    std::shared_ptr<TListener> FListener;
    bool FFilling = true;
};

// Adds a grid 3D page bound to Series to the series editor that owns Control,
// as its tab 1 "Grid 3D"; nil without a control or outside a series editor.
TGrid3DSeriesEditor* PlotInsertGrid3DForm(TComponent* Control, TCustom3DPaletteSeries* Series);

// The base of the pages of palette series that add the "Grid 3D" tab
// (surface, tower, triangle surface, contour, colour grid, vector): the series
// the page edits, let go of when it is freed, and the tab, added on the first
// showing with a series.
class TGrid3DTabPage : public TForm {
    KW_CLASS(TGrid3DTabPage, TForm)
public:
    explicit TGrid3DTabPage(TComponent* AOwner);

    // The grid 3D page this page added (nil outside a series editor).
    TGrid3DSeriesEditor* Grid3DPage() const { return FGrid3D; }
    void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
    // Binds the page to its element when that is a T; shown again without
    // one, the page keeps the series it has.
    template <class T>
    void BindElement() {
        if (T* series = PlotPageElement<T>(this)) Bind(series);
    }
    void Bind(TCustom3DPaletteSeries* Series);
    TCustom3DPaletteSeries* BoundSeries() const { return FBound; }
    // Adds the "Grid 3D" tab bound to the series, once; true when it did now.
    bool AddGrid3DTab();
    // The series is being freed (BoundSeries is nil already): the page lets
    // go of the buttons that show its pens.
    virtual void SeriesFreed() {}
    bool CanChange() const { return !FFilling && FBound; }
    bool FFilling = true;

private:
    TCustom3DPaletteSeries* FBound = nullptr;
    TGrid3DSeriesEditor* FGrid3D = nullptr;
    bool FGridAdded = false;
};

// Unit start-up: registers the page class by name.
void PlotGriEdInitialization();
