// UnitStddTI: the dT(I) test window, the standard performance test of a TE
// cooler at zero heat load. It steps the cooler current (by hand or from a
// start to an end current with a stabilisation countdown), takes dT = |T1 - T2|
// and U at each current from the worker's readings, draws dT(I) and U(I), and
// fits a parabola to dT(I) and a line to U(I) for the fitted dTmax, Imax and
// Umax. The points and the fits are plain data here (TStddTIPoints,
// FitStddTICurves), so they are tested without the window.
#pragma once

#include "app/UnitComPortThead.h"
#include "app/UnitMainV2.h"
#include "platform/rtl/System.h"

#include <string>
#include <vector>

// One measured point. Points are kept in current order, as the charts show
// them; Row is the point's row in the points table, which is in measuring order.
struct TStddTIPoint {
    double I = 0;    // mA
    double dT = 0;   // deg C
    double U = 0;    // mV
    int Row = 0;     // table row, from 1
    unsigned Id = 0; // stays with the point while others come and go
};

class TStddTIPoints {
public:
    // Inserts after every point of a current not above I; returns its index.
    int Add(double I, double dT, double U, int row);
    // Inserts at `index` (clamped to the points), where a chart series put it.
    void Insert(int index, double I, double dT, double U, int row);
    // Removes point `index`; the rows below its row move up by one.
    void Delete(int index);
    void Clear() { FPoints.clear(); }
    int Count() const { return static_cast<int>(FPoints.size()); }
    const TStddTIPoint& operator[](int index) const { return FPoints[static_cast<size_t>(index)]; }
    // The index of the point with that id, -1 when it is gone.
    int IndexOfId(unsigned id) const;
    // The point shown in a table row, -1 when none is.
    int IndexOfRow(int row) const;
    const std::vector<TStddTIPoint>& Points() const { return FPoints; }

private:
    std::vector<TStddTIPoint> FPoints;
    unsigned FNextId = 1;
};

// The results of the fits; a value that cannot be fitted is NaN and its curve empty.
struct TStddTIFit {
    double Parabola[3] = {0, 0, 0};   // I^2, I, 1
    double Line[2] = {0, 0};          // slope, offset
    double dTmax = 0, Imax = 0, Umax = 0;
    std::vector<std::pair<double, double>> ParabolaCurve;   // (I, dT) every 1 mA
    std::vector<std::pair<double, double>> LineCurve;       // (I, U)
};
// The parabola through points first..last (clamped to the points), the line
// through all points. The fitted Imax is the parabola's top, and dTmax and
// Umax are taken there; all three are NaN for a parabola that opens upwards or
// is a line but for rounding. Curves hold at most StddTIMaxCurvePoints points.
TStddTIFit FitStddTICurves(const TStddTIPoints& points, int first, int last);
constexpr int StddTIMaxCurvePoints = 6000;

// The start values for a cooler of that Imax [mA]: End, Step, Start.
struct TStddTIStartValues {
    double End = 0, Step = 0, Start = 0;
};
TStddTIStartValues StddTIStartValues(double coolerImax);

// The points table's line for point number n (TAB-terminated cells).
AnsiString StddTIRowText(int n, double T2, double T1, double dT, double U, double I);
// Headings of the two tables, columns 0 to 6.
const std::vector<AnsiString>& StddTIHeadings();
const std::vector<AnsiString>& StddTIMaxHeadings();
// The result file, lines ending in CR LF.
class TStringGrid;
std::string StddTIFileBytes(const TStringGrid* maxGrid, const TStringGrid* grid, const AnsiString& coolerName,
                            double baseTemperature, TDateTime now);
AnsiString ProposedStddTIFileName(const AnsiString& coolerName, TDateTime now);
// The popup's first caption for a point (index from 0).
AnsiString StddTIPointInfo(int index, double I, double dT);

// Makes the window the main window's test window of kind 1 ("dT(I), U(I)").
void RegisterStddTIWindow();

// ---------------------------------------------------------------------------
// The window.

#include "chart/editors/editor/PlotEdit.h"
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
#include "platform/stdctrls/Grids.h"
#include "platform/win/Forms.h"
#include "platform/win/Menus.h"

#include <functional>

class TForm_StddTI : public TForm, public ITestWindow, protected TTestWindowLink {
    KW_CLASS(TForm_StddTI, TForm)
public:
    using TPoster = TTestWindowLink::TPoster;
    explicit TForm_StddTI(TComponent* AOwner, TForm_Main_* main = nullptr, TPoster poster = nullptr);
    ~TForm_StddTI() override;
    // Constructed and read from its form.
    static TForm_StddTI* Create(TComponent* owner, TForm_Main_* main, TPoster poster = nullptr);

    TKwPanel* Panel_Top = nullptr;
    TLabel* Label_TopName = nullptr;
    TKwBmpButton* BmpButton_Close = nullptr;
    TKwPanel* Panel_Charts = nullptr;
    TChart* Chart_dT = nullptr;
    TPointSeries* Series1 = nullptr;
    TLineSeries* Series2 = nullptr;
    TColorLineTool* ChartTool_MinPoint = nullptr;
    TColorLineTool* ChartTool_MaxPoint = nullptr;
    TNearestTool* ChartTool_NearPoint = nullptr;
    TChart* Chart_U = nullptr;
    TPointSeries* Series3 = nullptr;
    TLineSeries* Series4 = nullptr;
    TKwSplitter* Splitter1 = nullptr;
    TKwPanel* Panel_Bottom = nullptr;
    TKwPanel* Panel_Live = nullptr;
    TKwGroupBox* GroupBox_dT = nullptr;
    TKwGroupBox* GroupBox_I = nullptr;
    TKwGroupBox* GroupBox_U = nullptr;
    TLabel* Label_dT = nullptr;
    TLabel* Label_I = nullptr;
    TLabel* Label_U = nullptr;
    TKwPanel* Panel_Right = nullptr;
    TKwGroupBox* GroupBox_Param = nullptr;
    TKwSpinEdit* KwSpinEdit_Ic = nullptr;
    TKwBitBtn* KwBitBtn1 = nullptr;
    TKwNumericEdit* NumericEdit_Is = nullptr;
    TKwNumericEdit* NumericEdit_Ie = nullptr;
    TKwNumericEdit* NumericEdit_Istep = nullptr;
    TKwNumericEdit* NumericEdit_Tstab = nullptr;
    TKwBitBtn* BitBtn_Start = nullptr;
    TKwBitBtn* BitBtn_Stop = nullptr;
    TKwPanel* Panel_GetPoint = nullptr;
    TKwBitBtn* KwBitBtn_GetPoint = nullptr;
    TKwPanel* Panel_Tables = nullptr;
    TKwStringGrid* StringGrid = nullptr;
    TKwStringGrid* StringGrid_Max = nullptr;
    TPopupMenu* PopupMenu1 = nullptr;
    TMenuItem* PointInfo1 = nullptr;
    TMenuItem* N2 = nullptr;
    TMenuItem* N3 = nullptr;
    TMenuItem* N7 = nullptr;
    TMenuItem* N5 = nullptr;
    TMenuItem* Linkwithtable = nullptr;
    TSaveDialog* SaveDialog = nullptr;
    TChartEditor* ChartEditor1 = nullptr;  // placed for the chart; no command opens it
    TTimer* Timer1 = nullptr;

    // Window state.
    TDeviceReadings Readings;
    int Countdown = 0;
    int HighlightedRow = 0;
    double Parabola[3] = {0, 0, 0};
    double Line[2] = {0, 0};
    double dTmax = 0, Imax = 0, Umax = 0;
    double BaseTemperature = 0;
    double FitdTmax = 0, FitImax = 0, FitUmax = 0;
    int FirstFitPoint = 0, LastFitPoint = 0;
    bool NoPoint = true;

    // The points both charts show (Series1 and Series3 in current order),
    // each with its table row.
    const TStddTIPoints& Points() const { return FPoints; }

    void FormCreate(TObject* Sender);
    void FormResize(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void BitBtn_StartClick(TObject* Sender);
    void BitBtn_StopClick(TObject* Sender);
    void KwBitBtn1Click(TObject* Sender);
    void KwSpinEdit_IcKeyPress(TObject* Sender, char& Key);
    void KwBitBtn_GetPointClick(TObject* Sender);
    void Timer1Timer(TObject* Sender);
    void PopupMenuPopup(TObject* Sender);
    void N2Click(TObject* Sender);
    void N3Click(TObject* Sender);
    void N5Click(TObject* Sender);
    void N7Click(TObject* Sender);
    void LinkwithtableClick(TObject* Sender);
    void ChartTool_NearPointChange(TObject* Sender);
    void StringGridDrawCell(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State);
    void StringGrid_MaxDrawCell(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State);
    void BmpButton_CloseClick(TObject* Sender);

    void AddStddTIPoint(double T2, double T1, double U, double I);
    void CalcStddTIPolynomial();
    void FitStddTICurves(int first, int last);
    // False when nothing was saved (no points, cancelled, or the write failed).
    bool SaveStddTIResults();
    // Raises EInOutError when the file cannot be written; the old file stays.
    void WriteStddTIFile(const AnsiString& fileName);
    // The pixel of point `index` of Chart_dT as last drawn.
    TPoint PointPixel(int index) const;
    bool Running() const { return Timer1->Enabled() || FTimerHeld; }

    // ITestWindow
    void TakeReadings(const TDeviceReadings&) override {}
    void TakeTimedReadings(const TDeviceReadings& readings, Word mode, Cardinal elapsedMs) override;
    void SaveResults() override { SaveStddTIResults(); }
    void TesterGone() override;
    void TesterConnected() override;

private:
    // A table resized on its own (the splitter moved) refits its columns.
    void TableResize(TObject* Sender);
    void StopRun();
    void ShowFitCurves();
    void FixFitRangeAfterDelete(int index);

    TStddTIPoints FPoints;
    TStddTIFit FFit;
    bool FFitted = false;
    // The point the popup opened on, by index and by id.
    int FPopupPoint = -1;
    unsigned FPopupPointId = 0;
    // The timer is held while a question is open.
    bool FTimerHeld = false;
    // Readings came from the tester since the window opened or the tester
    // was last lost: a point is taken only from these.
    bool FHaveReadings = false;
    // Readings came since the run's point fell due: a tester that hangs
    // (before the worker calls it lost) gives the run no point of readings
    // from before its stabilisation ended.
    bool FNewReadings = false;
    void PointFallsDue() { FNewReadings = false; }
};
