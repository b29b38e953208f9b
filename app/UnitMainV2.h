// UnitMainV2: the main window, the frame of the whole run: menus, the status
// bar with the tester's panes, the control panel with the live chart of the
// hot and cold side, and the panel that hosts one test window at a time. It
// connects and disconnects the serial worker and reads and writes [Constant].
// The parts under the window that need no form are here too: the worker's
// connection, the set-point command, the live chart's points and ranges.
#pragma once

#include "app/Settings.h"
#include "app/UnitComPortThead.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/System.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// The serial worker the main window runs: at most one at a time.
class TDeviceConnection : public TObject {
public:
    // `ended` runs on the main thread when a worker ended by itself or after
    // Disconnect (the device pane, the live chart).
    TDeviceConnection(IDeviceMainWindow* window, std::function<void()> ended);
    ~TDeviceConnection() override;

    // Starts a worker on the [General] port (or the given one). A worker
    // still running is stopped and joined first: only one may hold the port.
    void Connect();
    void Connect(const TConnectionSettings& settings);
    // Asks the worker to end; it reports through `ended` when it has.
    void Disconnect();
    // Ends the worker and waits for it, serving its hand-overs meanwhile, so
    // no call reaches a window after this returns.
    void Shutdown();
    TComPortThead* Worker() const { return FWorker; }

private:
    void Start(TComPortThead* worker);
    void WorkerTerminated(TObject* Sender);

    IDeviceMainWindow* const FWindow;
    std::function<void()> FEnded;
    TComPortThead* FWorker = nullptr;
    TComPortThead* FStopping = nullptr;
};

// The text posted for the hot side set-point: the edit's number ("." or ","
// as its decimal separator) with one decimal and ".". False, and nothing
// given, for no number or one outside -30..80: the tester heats to what it
// gets, so nothing else may stand in for what was typed.
bool HotSideSetPointText(const AnsiString& editText, AnsiString& text);
extern const char* const SetPointRangeText;

// [Constant] into the process's settings at creation; a malformed value is
// shown once and the constants read so far are kept. False when it failed.
bool ReadConstantsShowingErrors();
// [Constant] from the settings at close; a failure is shown. False then.
bool WriteConstantsShowingErrors();

// The live chart's data: hot side (series 0, left axis) and cold side
// (series 1, custom axis) against the point number; scrolls after
// KeepPoints points by ScrollPoints.
class TLiveTemperatures {
public:
    struct TPoint {
        double X, Y;
    };
    static constexpr int KeepPoints = 500;
    static constexpr int ScrollPoints = 50;

    // X = last X + 1 (1 for an empty series). Returns the label texts.
    void AddHot(double t);
    void AddCold(double t);
    // No points; the bottom axis back to its first range.
    void Clear();
    void ScrollTemperatureChart();

    const std::vector<TPoint>& Hot() const { return FHot; }
    const std::vector<TPoint>& Cold() const { return FCold; }
    double HotMin = -20, HotMax = 80, ColdMin = -20, ColdMax = 80;
    double BottomMin = 1, BottomMax = 500;
    // The label texts of the last readings, "-" before the first (and after
    // ForgetTexts). Made when asked: a hand-over brings several readings and
    // only its last ones are shown.
    AnsiString HotText() const { return Text(FHotText); }
    AnsiString ColdText() const { return Text(FColdText); }
    AnsiString DifferenceText() const { return Text(FDifferenceText); }
    void ForgetTexts() { FHotText = FColdText = FDifferenceText = std::nullopt; }

private:
    // The band around a smallest and largest reading.
    static void Band(double smallest, double largest, double& lo, double& hi);
    static void Extremes(const std::vector<TPoint>& points, double& smallest, double& largest);
    static AnsiString Text(const std::optional<double>& value);
    std::vector<TPoint> FHot, FCold;
    std::optional<double> FHotText, FColdText, FDifferenceText;
    // The smallest and largest reading kept of each, kept up as points come
    // and go, so a reading costs no walk over all the points kept.
    double FHotSmallest = 0, FHotLargest = 0, FColdSmallest = 0, FColdLargest = 0;
    // Points dropped by scrolling; the difference pairs points by their index.
    int FHotOffset = 0, FColdOffset = 0;
};

// ---------------------------------------------------------------------------
// The main window.

#include "chart/engine/Chart.h"
#include "chart/engine/PlotSeries.h"
#include "controls/KwBorder.h"
#include "controls/KwSplit.h"
#include "controls/KwStatus.h"
#include "platform/gdi/ImgList.h"
#include "controls/KwButton.h"
#include "controls/KwLabel.h"
#include "controls/KwPanel.h"
#include "app/UnitZmeter.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdEdit.h"
#include "platform/win/Forms.h"
#include "platform/win/Menus.h"

#include <map>
#include <memory>
#include <optional>

class THistoryForm;

// A test window of another unit (dT(I), Q(dT), expert mode): the main window
// opens it by its kind and hands it the readings and the Save command.
class ITestWindow {
public:
    virtual ~ITestWindow() = default;
    virtual void TakeReadings(const TDeviceReadings& readings) = 0;
    virtual void SaveResults() = 0;
    // The worker's mode and loop time with the readings, and its status byte,
    // for the windows that show them (expert mode).
    virtual void TakeTimedReadings(const TDeviceReadings&, Word /*mode*/, Cardinal /*elapsedMs*/) {}
    virtual void ShowDeviceStatus(Byte /*status*/, Word /*mode*/) {}
    // The tester is gone (lost, or disconnected): a running test stops and
    // nothing it showed of the tester stands. No box: the main window's says why.
    virtual void TesterGone() {}
    // A worker was started (File, Connect): the window puts the tester in its
    // mode again.
    virtual void TesterConnected() {}
};
class TForm_Main_;
class TSaveDialog;
struct TEC_kw4170;

// What each test window holds of the main window: the window itself and the
// road its commands take to the tester (a poster of its own, the tests', or
// else the worker's). The window releases it when it goes or closes.
class TTestWindowLink {
public:
    // True when the command reached the worker.
    using TPoster = std::function<bool(Word code, const AnsiString& text)>;
    TTestWindowLink(TForm_Main_* main, TPoster poster);

protected:
    bool Post(Word code, const AnsiString& text);
    // A command the operator gave: when it cannot reach the tester, the box
    // says so at once. False then.
    bool PostCommand(Word code, const AnsiString& text);
    const TEC_kw4170* Cooler() const;
    // The selected cooler's name, `none` without one.
    AnsiString CoolerName(const AnsiString& none = AnsiString()) const;
    // Readings no longer reach the window, and it no longer reaches the main
    // window.
    void ReleaseMain(TForm* window);
    // Asks for the results file (the proposed name the first time) and has
    // `write` write it; a failed write is shown. False when cancelled or failed.
    static bool SaveResultsAs(TSaveDialog* dialog, const AnsiString& proposedName,
                              const std::function<void(const AnsiString& fileName)>& write);

    TForm_Main_* FMain;
    TPoster FPoster;
};

using TTestWindowFactory = std::function<TForm*(TForm_Main_* main)>;
// Registers the window of a kind (1 dT(I), 2 Q(dT), 20 expert mode); the
// window calls TestWindowClosed when it is allowed to close.
void RegisterTestWindow(int kind, TTestWindowFactory factory);

class TForm_Main_ : public TForm, public IDeviceMainWindow, public IZMeterHost {
    KW_CLASS(TForm_Main_, TForm)
public:
    static constexpr unsigned LivePaintGapMs = 150;
    static constexpr unsigned LiveCatchUpMs = 600;
    explicit TForm_Main_(TComponent* AOwner);
    ~TForm_Main_() override;

    TKwStatusBar* KwStatusBar1 = nullptr;
    TKwStatusPane* KwStatusDevice = nullptr;
    TKwFieldStatus* KwField_ZM = nullptr;
    TKwFieldStatus* KwField_TECSTAB = nullptr;
    TKwFieldStatus* KwField_H1 = nullptr;
    TKwFieldStatus* KwField_H2 = nullptr;
    TKwFieldStatus* KwField_TERM = nullptr;
    TKwFieldStatus* KwField_VAC = nullptr;
    TKwFieldStatus* KwField_T2CHL = nullptr;
    TKwFieldStatus* KwField_DBG = nullptr;
    TKwGlyphStatus* KwGlyphStatus1 = nullptr;
    TImageList* ImageList_Led = nullptr;
    TKwStatusPane* KwStatus_Corr = nullptr;
    TKwStatusPane* KwStatusPane1 = nullptr;
    TKwSizePanel* KwSizePanel1 = nullptr;
    TChart* Chart_Tcoldhot = nullptr;
    TLineSeries* Series1 = nullptr;
    TLineSeries* Series2 = nullptr;
    TLabel* Label_Hot = nullptr;
    TLabel* Label_Cold = nullptr;
    TLabel* Label_Diff = nullptr;
    TLabel* Label_SetPoint = nullptr;
    TKwSpinEdit* SpinEdit_SetPoint = nullptr;
    TKwButton* KwButton_Set = nullptr;
    TKwPanel* KwPanel_Main = nullptr;
    TKwPanel* KwPanelError = nullptr;
    TMainMenu* MainMenu1 = nullptr;
    TMenuItem* Connect1 = nullptr;
    TMenuItem* Disconnect1 = nullptr;
    TMenuItem* Settings1 = nullptr;
    TMenuItem* Save1 = nullptr;
    TMenuItem* Exit1 = nullptr;
    TMenuItem* CoolerSelection1 = nullptr;
    TMenuItem* DTI1 = nullptr;
    TMenuItem* QdT1 = nullptr;
    TMenuItem* ZAir1 = nullptr;
    TMenuItem* ZVacuum1 = nullptr;
    TMenuItem* ZStab1 = nullptr;
    TMenuItem* ZMaterials1 = nullptr;
    TMenuItem* Expert1 = nullptr;
    TMenuItem* Raza1 = nullptr;
    TMenuItem* N8 = nullptr;
    TMenuItem* ShowHistory1 = nullptr;

    int FOpenWindowKind = 0;
    TEC_kw4170* Cooler() const { return FCooler.get(); }
    // The cooler database window's road to the selected record.
    std::unique_ptr<TEC_kw4170>& CoolerSlot() { return FCooler; }
    TForm* TestWindow() const { return FTestWindow; }
    TForm_ZMeter* ZMeterWindow() const { return dynamic_cast<TForm_ZMeter*>(FTestWindow); }
    THistoryForm* HistoryWindow() const { return FHistory; }
    TDeviceConnection& Connection() { return *FConnection; }
    const TLiveTemperatures& LiveChart() const { return FLive; }

    void FormCreate(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void Connect1Click(TObject* Sender);
    void Disconnect1Click(TObject* Sender);
    void Settings1Click(TObject* Sender);
    void Save1Click(TObject* Sender);
    void Exit1Click(TObject* Sender);
    void CoolerSelection1Click(TObject* Sender);
    void TestWindowClick(TObject* Sender);
    void Raza1Click(TObject* Sender);
    void ShowHistory1Click(TObject* Sender);
    void KwButton_SetClick(TObject* Sender);
    void SpinEdit_SetPointKeyPress(TObject* Sender, char& Key);
    void SpinEdit_SetPointEnter(TObject* Sender);
    void SpinEdit_SetPointExit(TObject* Sender);
    void SpinEdit_SetPointButtonClick(TObject* Sender, TSpinButtonType Button);
    void KwPanel_MainResize(TObject* Sender);

    // Opens the test window of a kind (the menu items' work).
    void OpenTestWindow(int kind);
    void ShowSensorError(int error);
    void ScrollTemperatureChart();
    // A test window of another unit was allowed to close.
    void TestWindowClosed();
    // The window's smallest size leaves the open test window (none: 0) its
    // own smallest size in the client panel; a smaller window grows to it.
    void KeepRoomForTheTestWindow(TForm* window);

    // IDeviceMainWindow
    void ShowDeviceCaption(const AnsiString& caption) override;
    void ShowHotSideSetPoint(double setPoint) override;
    void ShowStatusBits(Byte status, Word mode) override;
    void ShowReadings(const TDeviceReadings& readings, Word mode, Cardinal elapsedMs) override;
    void ShowReadingsBatch(const std::vector<TTimedReadings>& batch) override;
    void DeliverErrorPanel(int error) override;
    void ShowErrorBox(const AnsiString& text, const AnsiString& caption) override;
    IZMeterReports* OpenZMeterWindow() override;
    void ShowLinkEnding() override;

    // IZMeterHost
    const TEC_kw4170* SelectedCooler() const override { return FCooler.get(); }
    void ShowCountdown(const AnsiString& text) override;
    void EnableCorrectionsPane(bool enabled) override;
    void ShowHistoryMenu(bool visible) override;
    void SetHistoryWindow(THistoryForm* window) override;
    void ZMeterClosed(TForm* window) override;

private:
    void WorkerEnded();
    void TellTestWindowTesterGone();
    void ShowNotConnected();
    void CentreSensorWarning();
    void RenewSensorWarning();
    void UpdateLiveChart();
    void PaceLiveChartPaint();
    void LivePaintTimerFired(TObject* Sender);
    TKwFieldStatus* StatusField(int bit) const;

    char FKeptSeparator = '.';
    // The set-point as the operator typed it when the edit was left (which
    // brings the edit's text into its range), until the edit changes again.
    std::optional<AnsiString> FSetPointTyped;
    std::unique_ptr<TDeviceConnection> FConnection;
    std::unique_ptr<TEC_kw4170> FCooler;
    TLiveTemperatures FLive;
    // The live chart is drawn at most once per LivePaintGapMs: readings come
    // some forty times a second and move its line by less than a pixel each.
    // The gap is under the worker's for handing readings over (400 ms), so
    // each hand-over is drawn at once; the catch-up time is above that, so
    // the timer that draws late readings fires only once the hand-overs have
    // stopped.
    TTimer* FLivePaintTimer = nullptr;
    std::uint64_t FLastLivePaint = 0;
    // A hand-over's readings are being shown: the chart and its labels are
    // brought up to date once, after the last of them.
    bool FShowingBatch = false;
    AnsiString FLastBottomLabel;
    TForm* FTestWindow = nullptr;
    THistoryForm* FHistory = nullptr;
};

extern TForm_Main_* Form_Main_;
