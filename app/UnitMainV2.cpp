// UnitMainV2: the main window and the parts under it.
#include "app/UnitMainV2.h"

#include "platform/rtl/SysUtils.h"
#include "platform/win/Forms.h"

#include <algorithm>
#include <cmath>

// --- the worker ---------------------------------------------------------------

TDeviceConnection::TDeviceConnection(IDeviceMainWindow* window, std::function<void()> ended)
    : FWindow(window), FEnded(std::move(ended)) {}

TDeviceConnection::~TDeviceConnection() {
    Shutdown();
}

void TDeviceConnection::Connect() {
    Shutdown();
    Start(new TComPortThead(FWindow));
}

void TDeviceConnection::Connect(const TConnectionSettings& settings) {
    Shutdown();
    Start(new TComPortThead(FWindow, settings));
}

void TDeviceConnection::Start(TComPortThead* worker) {
    FWorker = worker;
    RegisterDeviceWorker(worker);
    worker->OnTerminate = TNotifyEvent(this, &TDeviceConnection::WorkerTerminated);
    worker->Start();
}

void TDeviceConnection::Disconnect() {
    if (!FWorker) return;
    FWorker->Terminate();
    // Still holding the port until it has ended: a Connect waits for it.
    FStopping = FWorker;
    FWorker = nullptr;
}

void TDeviceConnection::Shutdown() {
    // Each pointer is cleared by WorkerTerminated (on this thread) before the
    // worker frees itself, and WaitFor does not touch it once it has ended.
    for (TComPortThead** slot : {&FWorker, &FStopping}) {
        TComPortThead* worker = *slot;
        if (!worker) continue;
        worker->Terminate();
        worker->WaitFor();
    }
    FWorker = nullptr;
    FStopping = nullptr;
}

void TDeviceConnection::WorkerTerminated(TObject* Sender) {
    if (Sender == FStopping) FStopping = nullptr;
    // A worker stopped earlier must not take the running one's place away.
    if (Sender == FWorker) FWorker = nullptr;
    if (FEnded) FEnded();
}

// --- commands and settings -------------------------------------------------------

AnsiString HotSideSetPointText(const AnsiString& editText) {
    double value = StrToFloatAnySep(editText.Trim());
    if (!std::isfinite(value)) throw EConvertError("'" + editText + "' is not a valid floating point value");
    value = std::clamp(value, -30.0, 80.0);
    TFormatSettings settings = FormatSettings;
    settings.DecimalSeparator = '.';
    return FormatFloat("0.0", value, settings);
}

bool ReadConstantsShowingErrors() {
    try {
        LoadConstants(GlobalSettings.Constants);
        return true;
    } catch (Exception& e) {
        Application->ShowException(&e);
        return false;
    }
}

bool WriteConstantsShowingErrors() {
    try {
        SaveConstants(GlobalSettings.Constants);
        return true;
    } catch (Exception& e) {
        Application->ShowException(&e);
        return false;
    }
}

// --- live chart ------------------------------------------------------------------

void TLiveTemperatures::Range(const std::vector<TPoint>& points, double& lo, double& hi) {
    if (points.empty()) return;
    double mn = points.front().Y, mx = points.front().Y;
    for (const TPoint& p : points) {
        mn = std::min(mn, p.Y);
        mx = std::max(mx, p.Y);
    }
    lo = mn - std::fabs(0.2 * mn);
    hi = mx + std::fabs(0.2 * mx);
}

void TLiveTemperatures::AddHot(double t) {
    FHot.push_back({FHot.empty() ? 1.0 : FHot.back().X + 1.0, t});
    HotText = FormatFloat("0.0", t);
    Range(FHot, HotMin, HotMax);
    if (static_cast<int>(FHot.size()) >= KeepPoints) ScrollTemperatureChart();
}

void TLiveTemperatures::AddCold(double t) {
    FCold.push_back({FCold.empty() ? 1.0 : FCold.back().X + 1.0, t});
    ColdText = FormatFloat("0.0", t);
    Range(FCold, ColdMin, ColdMax);
    // The hot point of the same number: the two series scroll together.
    const int index = static_cast<int>(FCold.size()) - 1 + FColdOffset - FHotOffset;
    if (index >= 0 && index < static_cast<int>(FHot.size()))
        DifferenceText = FormatFloat("0.0", FHot[index].Y - t);
}

void TLiveTemperatures::Clear() {
    FHot.clear();
    FCold.clear();
    FHotOffset = FColdOffset = 0;
}

void TLiveTemperatures::ScrollTemperatureChart() {
    const int hot = std::min<int>(ScrollPoints, static_cast<int>(FHot.size()));
    const int cold = std::min<int>(ScrollPoints, static_cast<int>(FCold.size()));
    FHot.erase(FHot.begin(), FHot.begin() + hot);
    FCold.erase(FCold.begin(), FCold.begin() + cold);
    FHotOffset += hot;
    FColdOffset += cold;
    if (FHot.empty()) return;
    const double last = FHot.back().X;
    BottomMin = last - KeepPoints + ScrollPoints;
    BottomMax = last + ScrollPoints;
}
