// UnitQdT: the Q(dT) test window. At a fixed cooler current it steps the
// heater on the cold side through five heat loads, takes the temperature
// difference at each, corrects every load by the heat its lead wires carry
// (two wire sets), and fits straight lines to the measured and the corrected
// load over dT: Qmax where dT is 0, dTmax where the load is 0. The results go
// into a table and a text file.
#pragma once

#include "app/Settings.h"
#include "app/UnitComPortThead.h"
#include "app/UnitMainV2.h"
#include "chart/engine/Chart.h"
#include "chart/engine/PlotSeries.h"
#include "chart/tools/PlotTools.h"
#include "controls/KwBmpBtn.h"
#include "controls/KwButton.h"
#include "controls/KwEdit.h"
#include "controls/KwGrids.h"
#include "controls/KwLabel.h"
#include "controls/KwPanel.h"
#include "controls/KwSpin.h"
#include "controls/KwSplit.h"
#include "platform/services/Dialogs.h"
#include "platform/stdctrls/Buttons.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/win/Forms.h"
#include "platform/win/Menus.h"

#include <functional>
#include <string>
#include <vector>

// One set of heater lead wires; h is the radiation coefficient last computed.
struct TQdTWire {
    int N = 1;            // number of wires
    double d = 0.07;      // diameter, mm
    double k = 400.0;     // thermal conductivity, W/(m*K)
    double p = 1.667e-8;  // electrical resistivity, Ohm*m
    double G = 0.02;      // emissivity
    double h = 0.0;       // W/(m^2*K)
    double L = 15.0;      // length, mm
};
TQdTWire QdTWireFromSettings(const TWireSettings& settings);

// What the fin formula of wire set 1 needs besides the wire.
struct TQdTWireConditions {
    double T1 = 0;        // hot side, deg C
    double Iq1 = 0;       // heater current, mA
    double Ambient = AmbientTemperature;
    double Sigma = 5.67e-8;
};

// Heat leak of a wire set in W: set 0 by plain conduction, any other set as a
// fin with Joule heating and radiation (which stores h into the wire). A set
// that describes no wire (no wires, no diameter, length or conductivity)
// leaks nothing; without radiation the fin is taken at its limit.
double WireHeatLeak(int set, TQdTWire& wire, double dT, const TQdTWireConditions& conditions);

// A chart series' point as the chart keeps it (ordered by X), with the
// points-table row it came from, so the mapping holds in any measuring order.
struct TQdTPoint {
    double X = 0, Y = 0;
    int Row = 0;
};

// A line fitted to points: Q = Slope * dT + Offset. Qmax is the offset,
// dTmax where the line crosses 0; either is NaN when the points do not
// determine it (fewer than two distinct dT, a level line).
struct TQdTLine {
    double Slope = 0, Offset = 0;
    double Qmax = 0, dTmax = 0;
    // The drawn line: from the largest dT down to 0 in steps of 0.1, at most
    // MaxDrawnPoints points (a larger range takes larger steps).
    std::vector<std::pair<double, double>> Drawn;
};
constexpr int QdTMaxDrawnPoints = 2000;
TQdTLine FitQdTLine(const std::vector<TQdTPoint>& points);

// The row the points table gets for a point (TAB before every cell and after the last).
AnsiString QdTPointRowText(int n, double I, double dT, double Q, double correctedQ, double Qw1, double Qw2);

// The result file's bytes: header lines, the results table, "Results table"
// and the points table (lines end in CR LF).
struct TQdTFileHeader {
    AnsiString CoolerName;   // "" for no cooler
    double BaseTemperature = 0;
    double Current = 0;      // mA
    TDateTime Now = 0;
};
std::string QdTFileBytes(const TStringGrid* results, const TStringGrid* points, const TQdTFileHeader& header);
AnsiString ProposedQdTFileName(const AnsiString& coolerName, TDateTime now);

// Makes the window the main window's test window of kind 2 ("Q(dT)").
void RegisterQdTWindow();

class TForm_QdT : public TForm, public ITestWindow, protected TTestWindowLink {
    KW_CLASS(TForm_QdT, TForm)
public:
    using TPoster = TTestWindowLink::TPoster;
    explicit TForm_QdT(TComponent* AOwner, TForm_Main_* main = nullptr, TPoster poster = nullptr);
    ~TForm_QdT() override;
    // Constructed and read from its form.
    static TForm_QdT* Create(TComponent* owner, TForm_Main_* main, TPoster poster = nullptr);

    TKwPanel* Panel_Top = nullptr;
    TLabel* Label_TopName = nullptr;
    TKwBmpButton* BmpButton_Close = nullptr;
    TKwPanel* Panel_Charts = nullptr;
    TChart* Chart_QdT = nullptr;
    TPointSeries* Series1 = nullptr;
    TLineSeries* Series2 = nullptr;
    TNearestTool* ChartTool_NearPoint = nullptr;
    TChart* Chart1 = nullptr;
    TPointSeries* Series3 = nullptr;
    TLineSeries* Series4 = nullptr;
    TKwSplitter* Splitter = nullptr;
    TKwPanel* Panel_Bottom = nullptr;
    TKwPanel* Panel_Live = nullptr;
    TKwGroupBox* GroupBox_dT = nullptr;
    TKwGroupBox* GroupBox_I = nullptr;
    TKwGroupBox* GroupBox_Q = nullptr;
    TLabel* Label_dT = nullptr;
    TLabel* Label_I = nullptr;
    TLabel* Label_Q = nullptr;
    TKwPanel* Panel_Tables = nullptr;
    TKwStringGrid* StringGrid = nullptr;
    TKwStringGrid* StringGrid_Max = nullptr;
    TKwGroupBox* GroupBox_Param = nullptr;
    TKwSpinEdit* KwSpinEdit_Ic = nullptr;
    TKwBitBtn* KwBitBtn4 = nullptr;
    TKwSpinEdit* KwSpinEdit_Qc = nullptr;
    TKwBitBtn* KwBitBtn1 = nullptr;
    TKwNumericEdit* NumericEdit_Q1 = nullptr;
    TKwNumericEdit* NumericEdit_Q2 = nullptr;
    TKwNumericEdit* NumericEdit_Q3 = nullptr;
    TKwNumericEdit* NumericEdit_Q4 = nullptr;
    TKwNumericEdit* NumericEdit_Q5 = nullptr;
    TKwNumericEdit* NumericEdit_Tstab = nullptr;
    TKwBitBtn* BitBtn_Start = nullptr;
    TKwBitBtn* BitBtn_Stop = nullptr;
    TKwBitBtn* KwBitBtn_GetPoint = nullptr;
    TPopupMenu* PopupMenu = nullptr;
    TMenuItem* PointInfo1 = nullptr;
    TMenuItem* N7 = nullptr;
    TMenuItem* Deletepoint1 = nullptr;
    TMenuItem* Linktotable1 = nullptr;
    TSaveDialog* SaveDialog = nullptr;
    TTimer* Timer1 = nullptr;

    void FormCreate(TObject* Sender);
    void FormResize(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void BitBtn_StartClick(TObject* Sender);
    void BitBtn_StopClick(TObject* Sender);
    void KwBitBtn4Click(TObject* Sender);
    void KwSpinEdit_IcKeyPress(TObject* Sender, char& Key);
    void KwBitBtn1Click(TObject* Sender);
    void KwBitBtn_GetPointClick(TObject* Sender);
    void Timer1Timer(TObject* Sender);
    void PopupMenuPopup(TObject* Sender);
    void N7Click(TObject* Sender);
    void Deletepoint1Click(TObject* Sender);
    void Linktotable1Click(TObject* Sender);
    void ChartTool_NearPointChange(TObject* Sender);
    void StringGridDrawCell(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State);
    void StringGrid_MaxDrawCell(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State);
    void BmpButton_CloseClick(TObject* Sender);

    void AddQdTPoint();
    void ShowQdTResults();
    void FitQdTLines();
    // False when the points stay unsaved (cancelled or failed; a failure is shown).
    bool SaveQdTResults();
    // Raises EInOutError when the file cannot be written; an old file stays whole.
    void WriteQdTFile(const AnsiString& fileName);
    // The heat leak of wire set 0 or 1 at dT, in W, with T1 and Iq1 of the readings copy.
    double WireHeatLeak(int set, double dT);

    // The points of Series1 (measured) or Series3 (corrected), each with its table row.
    const std::vector<TQdTPoint>& Points(bool corrected = false) const { return FPoints[corrected ? 1 : 0]; }
    int HighlightedRow() const { return FHighlightedRow; }
    int Step() const { return FStep; }
    int Countdown() const { return FCountdown; }
    bool NoPoint() const { return FNoPoint; }
    double Qmax() const { return FQmax; }
    double CorrectedQmax() const { return FCorrectedQmax; }
    double dTmax() const { return FdTmax; }
    double CorrecteddTmax() const { return FCorrecteddTmax; }
    TQdTWire& Wire(int set) { return FWire[set ? 1 : 0]; }

    // ITestWindow
    void TakeReadings(const TDeviceReadings&) override {}
    void TakeTimedReadings(const TDeviceReadings& readings, Word mode, Cardinal elapsedMs) override;
    void SaveResults() override { SaveQdTResults(); }
    void TesterGone() override;
    void TesterConnected() override;

    TDeviceReadings Readings;

private:
    // A table resized on its own (the splitter moved) refits its columns.
    void TableResize(TObject* Sender);
    TKwNumericEdit* HeatLoadEdit(int n) const;
    void ShowLine(TChartSeries* series, const TQdTLine& line);
    void SetRunning(bool running);


    int FHighlightedRow = 0;
    int FCountdown = 0;
    int FStep = 0;
    TQdTWire FWire[2];
    double FSlope = 0, FOffset = 0;
    double FCurrent = 0;
    double FQmax = 0, FCorrectedQmax = 0, FdTmax = 0, FCorrecteddTmax = 0;
    double FBaseTemperature = 0;
    bool FNoPoint = true;
    // Readings came from the tester since the window opened or the tester
    // was last lost: a point is taken only from these.
    bool FHaveReadings = false;
    // Readings came since the run's point fell due: a tester that hangs
    // (before the worker calls it lost) gives the run no point of readings
    // from before its stabilisation ended.
    bool FNewReadings = false;
    void PointFallsDue() { FNewReadings = false; }

    std::vector<TQdTPoint> FPoints[2];
    // The table row of the point the popup opened on (0: none).
    int FPopupRow = 0;
    bool FInTimer = false;
};
