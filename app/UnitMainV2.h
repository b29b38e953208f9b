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

#include <functional>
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

// The text posted for the hot side set-point: the edit's number clamped to
// -30..80 with one decimal and "."; raises EConvertError for no number.
AnsiString HotSideSetPointText(const AnsiString& editText);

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
    void Clear();
    void ScrollTemperatureChart();

    const std::vector<TPoint>& Hot() const { return FHot; }
    const std::vector<TPoint>& Cold() const { return FCold; }
    double HotMin = -20, HotMax = 80, ColdMin = -20, ColdMax = 80;
    double BottomMin = 1, BottomMax = 500;
    AnsiString HotText = "-", ColdText = "-", DifferenceText = "-";

private:
    static void Range(const std::vector<TPoint>& points, double& lo, double& hi);
    std::vector<TPoint> FHot, FCold;
    // Points dropped by scrolling; the difference pairs points by their index.
    int FHotOffset = 0, FColdOffset = 0;
};
