// Tests of the serial worker thread against the tester simulator: connection,
// both dialects, posted commands, readings, the Z-meter stream and its
// failures, the windows it reports to (stand-ins here). KW_TEST_LABEL_THREAD
#include "app/UnitComPortThead.h"

#include "SimPort.h"
#include "app/Unitcomport.h"
#include "platform/kernel/Threads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kComNumber = 8;
using Clock = std::chrono::steady_clock;

struct TSample {
    int Polarity, Index;
    double X, Y, Seconds;
};

// The Z-meter window: records what it gets.
struct ZMeterStandIn : IZMeterReports {
    std::vector<TSample> Samples;
    std::vector<std::pair<double, double>> Temperatures;
    std::vector<int> TemperaturePolarities;
    std::vector<double> Resistances;
    std::vector<int> PolarityEnds;
    std::vector<int> Errors;

    void DeliverSample(int p, int i, double x, double y, double s) override { Samples.push_back({p, i, x, y, s}); }
    void DeliverZTemperatures(int p, double a, double b) override {
        TemperaturePolarities.push_back(p);
        Temperatures.push_back({a, b});
    }
    void DeliverResistance(double r) override { Resistances.push_back(r); }
    void DeliverPolarityEnd(int p) override { PolarityEnds.push_back(p); }
    void DeliverMeasureError(int e) override { Errors.push_back(e); }
    int SamplesOf(int polarity) const {
        int n = 0;
        for (const TSample& s : Samples) n += s.Polarity == polarity;
        return n;
    }
};

// The main window: records what it gets; the Z-meter window may be closed.
struct MainStandIn : IDeviceMainWindow {
    std::vector<std::string> Captions;
    std::vector<double> SetPoints;
    std::vector<std::pair<int, int>> StatusBits;   // status, mode
    std::vector<TDeviceReadings> Readings;
    std::vector<Word> ReadingModes;
    std::vector<int> ErrorPanel;
    std::vector<std::pair<std::string, std::string>> Boxes;
    ZMeterStandIn ZMeter;
    bool ZMeterOpen = true;
    std::function<void()> OnReadings;

    void ShowDeviceCaption(const AnsiString& c) override { Captions.push_back(c.str()); }
    void ShowHotSideSetPoint(double t) override { SetPoints.push_back(t); }
    // The modes of the readings and of the status reports in the order they came.
    std::vector<std::pair<char, Word>> Order;
    void ShowStatusBits(Byte s, Word m) override {
        StatusBits.push_back({s, m});
        Order.push_back({'S', m});
    }
    void ShowReadings(const TDeviceReadings& r, Word mode, Cardinal) override {
        Readings.push_back(r);
        ReadingModes.push_back(mode);
        Order.push_back({'R', mode});
        if (OnReadings) OnReadings();
    }
    void DeliverErrorPanel(int e) override { ErrorPanel.push_back(e); }
    void ShowErrorBox(const AnsiString& text, const AnsiString& caption) override {
        Boxes.push_back({text.str(), caption.str()});
    }
    IZMeterReports* OpenZMeterWindow() override { return ZMeterOpen ? &ZMeter : nullptr; }
};

// Serves the worker's synchronised calls until the condition holds.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs) {
    auto start = Clock::now();
    while (!done()) {
        if (Clock::now() - start > std::chrono::milliseconds(timeoutMs)) return false;
        CheckSynchronize(5);
    }
    return true;
}

void PumpFor(int ms) {
    PumpUntil([] { return false; }, ms);
}

class ComPortWorker : public ::testing::Test {
protected:
    // A simulator on COM8 and a worker constructed on it (not started).
    TComPortThead* Connect(kwsim::SimOptions options = {}, int comPort = kComNumber) {
        Sim = std::make_unique<kwsim::SimPort>(options);
        std::string error;
        EXPECT_TRUE(Sim->Open(&error)) << error;
        EXPECT_TRUE(Sim->LinkAsComPort(kComNumber, &error)) << error;
        Sim->Start();
        TComPortThead* worker = new TComPortThead(&Main, TConnectionSettings{comPort, 115200});
        RegisterDeviceWorker(worker);
        return worker;
    }
    TComPortThead* ConnectAndStart(kwsim::SimOptions options = {}) {
        TComPortThead* worker = Connect(options);
        worker->Start();
        EXPECT_TRUE(PumpUntil([&] { return !Main.StatusBits.empty(); }, 3000));
        return worker;
    }
    void Post(Word code, const char* text = "") { ASSERT_TRUE(PostDeviceCommand(code, text)); }
    bool WorkerEnded(int timeoutMs = 5000) {
        return PumpUntil([] { return RegisteredDeviceWorker() == nullptr; }, timeoutMs);
    }
    std::vector<std::string> CommandsAfter(size_t skip) {
        std::vector<std::string> all = Sim->Commands(), out;
        for (size_t i = skip; i < all.size(); ++i)
            if (all[i] != "ga") out.push_back(all[i]);
        return out;
    }
    void TearDown() override {
        if (TComPortThead* worker = RegisteredDeviceWorker()) {
            worker->Terminate();
            EXPECT_TRUE(WorkerEnded(40000));
        }
        if (Sim) Sim->Stop();
    }

    MainStandIn Main;
    std::unique_ptr<kwsim::SimPort> Sim;
};

TEST_F(ComPortWorker, ConnectsIdentifiesAndPollsReadings) {
    TComPortThead* worker = Connect();
    ASSERT_TRUE(worker->Found());
    EXPECT_EQ(worker->Error(), weNone);
    EXPECT_EQ(worker->Version(), 123);
    EXPECT_EQ(worker->ReadingsMask(), 0xFFFF);
    EXPECT_DOUBLE_EQ(worker->HotSideT(), 25.0);
    EXPECT_EQ(Sim->Commands(), (std::vector<std::string>{"id", "di", "go", "tn", "sh"}));
    worker->Start();
    ASSERT_TRUE(PumpUntil([&] { return Main.Readings.size() >= 3; }, 5000));
    EXPECT_EQ(Main.Captions, std::vector<std::string>{"KW4170 ver. 123 found at com port 8."});
    EXPECT_EQ(Main.SetPoints, std::vector<double>{25.0});
    EXPECT_EQ(Main.StatusBits.front(), (std::pair<int, int>{0, dcModeIdle}));
    EXPECT_DOUBLE_EQ(Main.Readings.back().T4, 24.5);
    EXPECT_EQ(Main.Readings.back().Flag15, 1);
    EXPECT_TRUE(Main.ErrorPanel.empty());   // no error, nothing to tell the panel
}

// The worker hands its readings over without waiting for the main thread:
// while that is busy the polls go on, and it then gets every one of them, in
// order.
TEST_F(ComPortWorker, PollsGoOnWhileTheMainThreadIsBusyAndNoReadingIsLost) {
    ConnectAndStart();
    ASSERT_TRUE(PumpUntil([&] { return Main.Readings.size() >= 2; }, 5000));
    auto polls = [&] {
        const std::vector<std::string> all = Sim->Commands();
        return std::count(all.begin(), all.end(), std::string("ga"));
    };
    const auto before = polls();
    const size_t shown = Main.Readings.size();
    std::this_thread::sleep_for(std::chrono::milliseconds(600));   // the main thread serves nothing
    const auto during = polls() - before;
    EXPECT_GE(during, 10) << "the worker waited for the main thread";
    EXPECT_EQ(Main.Readings.size(), shown);   // nothing is taken while it serves nothing
    ASSERT_TRUE(PumpUntil([&] { return Main.Readings.size() >= shown + static_cast<size_t>(during); }, 3000));
    // Readings still waiting when the worker ends are shown before its end.
    RegisteredDeviceWorker()->Terminate();
    ASSERT_TRUE(WorkerEnded());
    EXPECT_EQ(Main.Readings.size(), static_cast<size_t>(polls()));
}

// Readings wait to be handed over in batches, but never behind a later
// report: those polled before a mode change are shown before its status, and
// none after it comes before it.
TEST_F(ComPortWorker, ReadingsAndReportsReachTheMainThreadInTheirOrder) {
    ConnectAndStart();
    ASSERT_TRUE(PumpUntil([&] { return Main.Readings.size() >= 3; }, 5000));
    for (Word mode : {dcModeDTI, dcModeQdT, dcModeIdle}) {
        PumpFor(50);   // a few polls wait for the next batch
        const size_t before = Main.Order.size();
        Post(mode);
        ASSERT_TRUE(PumpUntil([&] {
            for (size_t i = before; i < Main.Order.size(); ++i)
                if (Main.Order[i] == std::pair<char, Word>{'R', mode}) return true;
            return false;
        }, 5000));
    }
    Word current = dcModeIdle;
    for (const auto& [kind, mode] : Main.Order) {
        if (kind == 'S') current = mode;
        else EXPECT_EQ(mode, current) << "a reading came behind a later report";
    }
}

// The worker sleeps between polls but keeps the cadence of its loop: a poll
// 21 ms after the last one ended (the first 20 ms after the start), and a
// posted command is taken at once, not at the next poll.
TEST_F(ComPortWorker, PollsKeepTheirCadenceAndCommandsAreTakenAtOnce) {
    ConnectAndStart();
    ASSERT_TRUE(PumpUntil([&] { return Main.Readings.size() >= 2; }, 5000));
    const size_t before = Main.Readings.size();
    const auto start = Clock::now();
    PumpFor(2000);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const double polls = static_cast<double>(Main.Readings.size() - before);
    // 21 ms and the exchange itself (a few ms over a pseudo-terminal) apart.
    EXPECT_LE(polls, seconds * 1000.0 / 21.0 + 1) << polls << " polls in " << seconds << " s";
    EXPECT_GE(polls, seconds * 1000.0 / 60.0) << polls << " polls in " << seconds << " s";

    const size_t sent = Sim->Commands().size();
    const auto posted = Clock::now();
    Post(dcHotSideT, "30.5");
    ASSERT_TRUE(PumpUntil([&] { return Main.SetPoints.size() >= 2; }, 3000));
    EXPECT_LT(Clock::now() - posted, std::chrono::milliseconds(500));
    EXPECT_EQ(CommandsAfter(sent), (std::vector<std::string>{"tn 30.5", "tn"}));
}

TEST_F(ComPortWorker, ConnectionFailuresShowTheirBoxOnTheMainThreadAndEnd) {
    struct Case {
        const char* name;
        int comPort;
        std::string deviceName;
        bool noReplyCr;
        int error;
        const char* box;
    };
    const Case cases[] = {
        {"no port", 0, "KW4170", false, wePortOpen, "Can`t open com port. Check communication parameters."},
        {"wrong name", kComNumber, "KW4171", false, weDeviceNotFound,
         "KW4170 device not found. Check connection and\ncommunication parameters."},
        {"no answer", kComNumber, "KW4170", true, weNone, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Main = MainStandIn();
        kwsim::SimOptions options;
        options.Name = c.deviceName;
        options.Faults.NoReplyCr = c.noReplyCr;
        TComPortThead* worker = Connect(options, c.comPort);
        EXPECT_FALSE(worker->Found());
        EXPECT_EQ(worker->Error(), c.error);
        worker->Start();
        ASSERT_TRUE(WorkerEnded());
        EXPECT_EQ(Main.Captions, std::vector<std::string>{"Device not found."});
        if (c.box)
            EXPECT_EQ(Main.Boxes, (std::vector<std::pair<std::string, std::string>>{{c.box, "Error"}}));
        else
            EXPECT_TRUE(Main.Boxes.empty());
        Sim->Stop();
    }
}

TEST_F(ComPortWorker, LowerCaseDeviceNameIsAccepted) {
    kwsim::SimOptions options;
    options.Name = "kw4170";
    TComPortThead* worker = Connect(options);
    EXPECT_TRUE(worker->Found());
    worker->Start();
}

TEST_F(ComPortWorker, CommandsFollowTheFirmwareDialect) {
    struct Case { int version; std::vector<std::string> lines; };
    const Case cases[] = {
        {123, {"go 22", "go", "go 21", "go", "go 20", "go", "cn 1500", "cn"}},
        {122, {"go 34", "go", "go 33", "go", "go 32", "go", "cn 1500", "cn"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        Main = MainStandIn();
        kwsim::SimOptions options;
        options.Version = c.version;
        ConnectAndStart(options);
        size_t before = Sim->Commands().size();
        Post(dcGo, "34");
        Post(dcModeZMeter);
        Post(dcModeExpert);      // remembered, nothing sent
        Post(dcModeIdle);
        Post(dcCurrent, "1500");
        ASSERT_TRUE(PumpUntil([&] { return CommandsAfter(before).size() >= c.lines.size(); }, 5000));
        PumpFor(100);
        EXPECT_EQ(CommandsAfter(before), c.lines);
        ASSERT_GE(Main.StatusBits.size(), 4u);
        EXPECT_EQ(Main.StatusBits[1], (std::pair<int, int>{34, dcModeIdle}));
        EXPECT_EQ(Main.StatusBits[2], (std::pair<int, int>{33, dcModeZMeter}));
        EXPECT_EQ(Main.StatusBits.back(), (std::pair<int, int>{32, dcModeIdle}));
        RegisteredDeviceWorker()->Terminate();
        ASSERT_TRUE(WorkerEnded());
        Sim->Stop();
    }
}

TEST_F(ComPortWorker, ErrorRepliesStopTheExchangeAndReadingsFollowTheMode) {
    kwsim::SimOptions options;
    options.Faults.ErrorCommand = "cn";
    ConnectAndStart(options);
    size_t before = Sim->Commands().size();
    Post(dcCurrent, "1500");             // answered ERROR: no query follows
    Post(dcHotSideT, "30.5");
    ASSERT_TRUE(PumpUntil([&] { return Main.SetPoints.size() >= 2; }, 5000));
    EXPECT_EQ(CommandsAfter(before), (std::vector<std::string>{"cn 1500", "tn 30.5", "tn"}));
    EXPECT_DOUBLE_EQ(Main.SetPoints.back(), 30.5);
    Post(dcModeDTI);
    ASSERT_TRUE(PumpUntil([&] { return !Main.ReadingModes.empty() && Main.ReadingModes.back() == dcModeDTI; }, 5000));
}

TEST_F(ComPortWorker, ErrorPanelHearsOfEachChangeOnce) {
    kwsim::SimOptions options;
    options.Faults.ShortedSensor = 3;
    ConnectAndStart(options);
    ASSERT_TRUE(PumpUntil([&] { return Main.Readings.size() >= 5; }, 5000));
    EXPECT_EQ(Main.ErrorPanel, std::vector<int>{weSensorShortCut});
    Sim->WithDevice([](kwsim::SimDevice& d) { d.Options().Faults.ShortedSensor = 0; });
    size_t seen = Main.Readings.size();
    ASSERT_TRUE(PumpUntil([&] { return Main.Readings.size() >= seen + 5; }, 5000));
    EXPECT_EQ(Main.ErrorPanel, (std::vector<int>{weSensorShortCut, weNone}));
}

const char* const kLineLostBox =
    "The connection to the KW4170 device was lost. Check connection and\ncommunication parameters.";
const char* const kSilentBox = "The KW4170 device stopped answering. Check connection and\ncommunication parameters.";

TEST_F(ComPortWorker, TesterThatStopsAnsweringWhileIdleIsToldOnceAndTheWorkerEnds) {
    // Gone quiet (no prompt any more) or gone for good (the line hangs up):
    // told once, by the box that names it, and the worker ends, so nothing
    // goes on showing a tester that is not there. A line that has gone is
    // told at once, not after the silence limit.
    struct Case {
        const char* name;
        std::function<void(kwsim::SimFaults&)> fault;
        const char* box;
        int withinMs;
    };
    const Case cases[] = {
        {"silent", [](kwsim::SimFaults& f) { f.NoPrompt = true; }, kSilentBox, 20000},
        {"hung up", [](kwsim::SimFaults& f) { f.HangupCommand = "ga"; }, kLineLostBox, 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Main = MainStandIn();
        ConnectAndStart();
        ASSERT_TRUE(PumpUntil([&] { return Main.Readings.size() >= 2; }, 5000));
        Sim->WithDevice([&](kwsim::SimDevice& d) { c.fault(d.Options().Faults); });
        ASSERT_TRUE(WorkerEnded(c.withinMs));
        EXPECT_EQ(Main.Boxes, (std::vector<std::pair<std::string, std::string>>{{c.box, "Error"}}));
        EXPECT_EQ(Main.Captions.back(), "Device not found.");
        Sim->Stop();
    }
}

// A tester whose answers cannot be read: no reading is handed over that did
// not come whole (nothing stale, nothing half-decoded), a set-point that did
// not decode is unknown (NaN), and once such answers have gone on for the
// silence limit the operator is told once and the worker ends.
TEST_F(ComPortWorker, AnswersThatCannotBeReadGiveNoReadingsAndAreToldOnce) {
    const char* const unreadable = "The tester's answer could not be read. Check connection and\ncommunication parameters.";
    struct Case {
        const char* name;
        std::function<void(kwsim::SimFaults&)> fault;
        bool fromTheStart;   // else after good readings
        bool setPointRead;
    };
    const Case cases[] = {
        {"cold side malformed", [](kwsim::SimFaults& f) { f.MalformedField = "ga:1"; }, true, true},
        {"padded replies", [](kwsim::SimFaults& f) { f.ReplyPadding = 20; }, true, false},
        {"hot side malformed later", [](kwsim::SimFaults& f) { f.MalformedField = "ga:0"; }, false, true},
        {"last value malformed later", [](kwsim::SimFaults& f) { f.MalformedField = "ga:14"; }, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Main = MainStandIn();
        kwsim::SimOptions options;
        if (c.fromTheStart) c.fault(options.Faults);
        ConnectAndStart(options);
        size_t good = 0;
        if (!c.fromTheStart) {
            ASSERT_TRUE(PumpUntil([&] { return Main.Readings.size() >= 2; }, 5000));
            Sim->WithDevice([&](kwsim::SimDevice& d) { c.fault(d.Options().Faults); });
            good = Main.Readings.size();
        }
        ASSERT_TRUE(WorkerEnded(15000));
        // A poll answered as the fault came may still be handed over.
        EXPECT_LE(Main.Readings.size(), good + 2);
        EXPECT_EQ(Main.Boxes, (std::vector<std::pair<std::string, std::string>>{{unreadable, "Error"}}));
        ASSERT_EQ(Main.SetPoints.size(), 1u);
        EXPECT_EQ(std::isnan(Main.SetPoints[0]), !c.setPointRead) << Main.SetPoints[0];
        Sim->Stop();
    }
}

// A tester that hangs (the line kept open) while the window posts currents,
// as a dT(I) run does at each step: a command that finds no prompt is an
// exchange left unanswered as a poll is, so the box comes after two silent
// exchanges, some ten seconds on, not after each queued command has waited
// out its own prompt as well.
TEST_F(ComPortWorker, CommandsToATesterThatHangsCountTowardsItsSilence) {
    ConnectAndStart();
    ASSERT_TRUE(PumpUntil([&] { return Main.Readings.size() >= 2; }, 5000));
    Post(dcModeDTI);
    Sim->WithDevice([](kwsim::SimDevice& d) { d.Options().Faults.Mute = true; });
    const auto hung = std::chrono::steady_clock::now();
    Post(dcCurrent, "500");
    PumpFor(4000);
    Post(dcCurrent, "1000");
    ASSERT_TRUE(WorkerEnded(30000));
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - hung);
    EXPECT_EQ(Main.Boxes, (std::vector<std::pair<std::string, std::string>>{{kSilentBox, "Error"}}));
    // Two unanswered exchanges of a 5 s prompt wait each: about 11 s on an idle
    // machine and 14 s on a loaded one (seen on the CI's two cores). Uncounted, the
    // commands kept the worker waiting past 16 s on an idle machine.
    EXPECT_LT(took.count(), 17500);
}

// A tester that loses one echo (here the fourth character of every line, so
// two-letter commands pass) and prompts only for an empty line: the CR of the
// next poll completes the cut line, whose answer brings no prompt, so that
// poll fails after the prompt wait of 5 s. The line whose echo was lost fails
// alone, and so does that one poll: the worker goes on polling and taking
// commands, and nobody is told of a lost tester.
TEST_F(ComPortWorker, OneLostEchoFailsThatLineAndTheWorkerGoesOn) {
    kwsim::SimOptions options;
    options.Faults.EchoLimit = 3;
    options.Faults.PromptOnEmptyLineOnly = true;
    ConnectAndStart(options);
    ASSERT_TRUE(PumpUntil([&] { return Main.Readings.size() >= 2; }, 5000));
    const size_t statusBefore = Main.StatusBits.size();
    Post(dcModeDTI);                     // "go 22": the first "2" is not echoed
    PumpFor(9000);                       // the lost echo, the poll without a prompt, and more
    ASSERT_NE(RegisteredDeviceWorker(), nullptr);
    EXPECT_TRUE(Main.Boxes.empty());
    EXPECT_EQ(Main.Captions.size(), 1u);
    EXPECT_EQ(Main.StatusBits.size(), statusBefore);   // the line did not go through: no status
    const size_t seen = Main.Readings.size();
    ASSERT_TRUE(PumpUntil([&] { return Main.Readings.size() >= seen + 5; }, 5000));
    // The worker took the mode all the same: the readings go to the dT(I) window.
    EXPECT_EQ(Main.ReadingModes.back(), dcModeDTI);
    Sim->WithDevice([](kwsim::SimDevice& d) { d.Options().Faults.EchoLimit = -1; });
    Post(dcGo, "34");
    ASSERT_TRUE(PumpUntil([&] { return Main.StatusBits.size() > statusBefore; }, 12000));
    EXPECT_EQ(Main.StatusBits.back().first, 34);
}

// The same tester through a whole measurement as the Z-meter window posts it:
// the measuring current's line loses its echo, so the measurement fails at
// once with the one report that names it, its later commands stay unsent,
// and the poll that the cut line leaves without a prompt is no lost tester:
// the worker polls on, and the next measurement starts afresh.
TEST_F(ComPortWorker, LostEchoFailsTheMeasurementOnceAndTheConnectionStays) {
    kwsim::SimOptions options;
    options.Faults.EchoLimit = 3;
    options.Faults.PromptOnEmptyLineOnly = true;
    ConnectAndStart(options);
    ASSERT_TRUE(PumpUntil([&] { return Main.Readings.size() >= 2; }, 5000));
    auto measure = [&] {
        Post(dcZCurrent, "20");
        Post(dcZPolarity, "0");
        Post(dcZStep, "1");
        Post(dcZMeasure);
    };
    const size_t sent = Sim->Commands().size();
    measure();
    ASSERT_TRUE(PumpUntil([&] { return !Main.ZMeter.Errors.empty(); }, 8000));
    PumpFor(12000);                      // the poll without a prompt, and well past the silence limit
    ASSERT_NE(RegisteredDeviceWorker(), nullptr);
    EXPECT_EQ(Main.ZMeter.Errors, std::vector<int>{weCommandFailed});
    EXPECT_TRUE(Main.Boxes.empty());
    EXPECT_EQ(Main.Captions.size(), 1u);
    for (const std::string& c : CommandsAfter(sent)) EXPECT_EQ(c.rfind("zc", 0), 0u) << c;   // nothing after "zc"
    const size_t seen = Main.Readings.size();
    ASSERT_TRUE(PumpUntil([&] { return Main.Readings.size() >= seen + 5; }, 5000));

    Sim->WithDevice([](kwsim::SimDevice& d) { d.Options().Faults.EchoLimit = -1; });
    measure();
    ASSERT_TRUE(PumpUntil([&] { return Main.ZMeter.Samples.size() >= 5; }, 15000));
    EXPECT_EQ(Main.ZMeter.Errors.size(), 1u);
    EXPECT_EQ(Main.ZMeter.Resistances.size(), 1u);
}

// A tester that stops answering without hanging up, in the middle of a
// stream or while the window waits between the polarities: one fault, one
// box that says the tester stopped answering; the measurement ends without a
// box of its own and the worker ends.
TEST_F(ComPortWorker, TesterGoingQuietMidMeasurementIsToldOnce) {
    for (bool midStream : {true, false}) {
        SCOPED_TRACE(midStream ? "mid-stream" : "between polarities");
        Main = MainStandIn();
        ConnectAndStart();
        Post(dcZPolarity, "0");
        Post(dcZMeasure);
        ASSERT_TRUE(PumpUntil([&] { return Main.ZMeter.Samples.size() >= 5; }, 5000));
        if (!midStream) {
            Post(dcZStop);
            ASSERT_TRUE(PumpUntil([&] { return !Main.ZMeter.PolarityEnds.empty(); }, 5000));
        }
        Sim->WithDevice([](kwsim::SimDevice& d) { d.Options().Faults.Mute = true; });
        if (!midStream) {
            Post(dcZPolarity, "1");
            Post(dcZStream);
        }
        ASSERT_TRUE(WorkerEnded(20000));
        PumpFor(200);
        EXPECT_EQ(Main.ZMeter.Errors, std::vector<int>{weTesterLost});
        EXPECT_EQ(Main.Boxes, (std::vector<std::pair<std::string, std::string>>{{kSilentBox, "Error"}}));
        EXPECT_EQ(Main.Captions.back(), "Device not found.");
        Sim->Stop();
    }
}

// Runs one polarity: polarity and stream (the first one with "zr"), waits for
// `samples` samples, then "zt".
void MeasurePolarity(ComPortWorker* test, MainStandIn& main, int polarity, int samples) {
    if (polarity == 0) {
        ASSERT_TRUE(PostDeviceCommand(dcZCurrent, "100"));
        ASSERT_TRUE(PostDeviceCommand(dcZPolarity, "0"));
        ASSERT_TRUE(PostDeviceCommand(dcZStep, "0"));
        ASSERT_TRUE(PostDeviceCommand(dcZMeasure, ""));
    } else {
        ASSERT_TRUE(PostDeviceCommand(dcZPolarity, "1"));
        ASSERT_TRUE(PostDeviceCommand(dcZStream, ""));
    }
    ASSERT_TRUE(PumpUntil([&] { return main.ZMeter.SamplesOf(polarity) >= samples; }, 10000));
    ASSERT_TRUE(PostDeviceCommand(dcZStop, ""));
    ASSERT_TRUE(PumpUntil([&] { return static_cast<int>(main.ZMeter.PolarityEnds.size()) > polarity; }, 5000));
}

TEST_F(ComPortWorker, ZMeterStreamsBothPolaritiesAtTheModelValues) {
    kwsim::SimOptions options;   // Ua 5 mV, tau 2 s, Ur 20 mV
    options.Faults.NonPositiveFrames = 3;
    ConnectAndStart(options);
    MeasurePolarity(this, Main, 0, 50);
    MeasurePolarity(this, Main, 1, 50);
    const ZMeterStandIn& z = Main.ZMeter;
    EXPECT_TRUE(z.Errors.empty());
    EXPECT_EQ(z.Resistances, std::vector<double>{2.5});
    EXPECT_EQ(z.PolarityEnds, (std::vector<int>{0, 1}));
    EXPECT_EQ(z.TemperaturePolarities, (std::vector<int>{0, 1}));
    ASSERT_EQ(z.Temperatures.size(), 2u);
    EXPECT_NEAR(z.Temperatures[0].first, 25.0, 0.01);
    int next[2] = {0, 0};
    for (const TSample& s : z.Samples) {
        ASSERT_EQ(s.Index, next[s.Polarity]++) << "samples are contiguous per polarity";
        double y = kwsim::SimSeebeck(options, s.Index, 0);
        EXPECT_NEAR(s.Y, y, 1e-6);
        EXPECT_NEAR(s.X, y + options.Ur, 1e-6);
        EXPECT_NEAR(s.Seconds, 0.020 * s.Index, 1e-9);
    }
    EXPECT_GE(next[0], 50);
    EXPECT_GE(next[1], 50);
    // The stream ended with "zt" and the readings resume.
    size_t seen = Main.Readings.size();
    ASSERT_TRUE(PumpUntil([&] { return Main.Readings.size() > seen; }, 3000));
}

TEST_F(ComPortWorker, BusyMainThreadDelaysSamplesButLosesNone) {
    kwsim::SimOptions options;
    ConnectAndStart(options);
    Post(dcZPolarity, "0");
    Post(dcZStep, "0");
    Post(dcZMeasure);
    // The main thread serves the worker only every 100 ms, five frames apart.
    auto start = Clock::now();
    while (Clock::now() - start < std::chrono::milliseconds(2000)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        CheckSynchronize();
    }
    const ZMeterStandIn& z = Main.ZMeter;
    EXPECT_GE(z.Samples.size(), 60u);
    for (size_t i = 0; i < z.Samples.size(); ++i) {
        ASSERT_EQ(z.Samples[i].Index, static_cast<int>(i));
        EXPECT_NEAR(z.Samples[i].Y, kwsim::SimSeebeck(options, z.Samples[i].Index, 0), 1e-6);
    }
    EXPECT_TRUE(z.Errors.empty());
}

TEST_F(ComPortWorker, SamplesPastTheWindowsArraysEndThePolarity) {
    kwsim::SimOptions options;
    options.Faults.BurstFrames = ZMeterMaxSamples + 5;   // far faster than any step
    ConnectAndStart(options);
    Post(dcZPolarity, "0");
    Post(dcZMeasure);
    ASSERT_TRUE(PumpUntil([&] { return !Main.ZMeter.PolarityEnds.empty() || !Main.ZMeter.Errors.empty(); }, 120000));
    const ZMeterStandIn& z = Main.ZMeter;
    EXPECT_TRUE(z.Errors.empty());
    EXPECT_EQ(z.PolarityEnds, std::vector<int>{0});
    ASSERT_EQ(z.Samples.size(), static_cast<size_t>(ZMeterMaxSamples));
    EXPECT_EQ(z.Samples.back().Index, ZMeterMaxSamples - 1);
    std::vector<std::string> commands = Sim->Commands();
    EXPECT_EQ(std::count(commands.begin(), commands.end(), "zt"), 1);
}

TEST_F(ComPortWorker, UnevenLinesStillGiveEverySample) {
    kwsim::SimOptions options;
    options.Faults.ExtraBlanks = true;
    options.Faults.SplitFrames = true;
    options.Faults.FramesAfterZt = 3;     // late frames before the "zt" answer
    ConnectAndStart(options);
    MeasurePolarity(this, Main, 0, 30);
    const ZMeterStandIn& z = Main.ZMeter;
    EXPECT_TRUE(z.Errors.empty());
    ASSERT_EQ(z.Temperatures.size(), 1u);
    EXPECT_NEAR(z.Temperatures[0].first, 25.0, 0.01);
    for (size_t i = 0; i < z.Samples.size(); ++i) {
        EXPECT_EQ(z.Samples[i].Index, static_cast<int>(i));
        EXPECT_NEAR(z.Samples[i].Y, kwsim::SimSeebeck(options, z.Samples[i].Index, 0), 1e-6);
    }
}

TEST_F(ComPortWorker, MeasurementFailuresReachTheZMeterAndTheWorkerGoesOn) {
    struct Case {
        const char* name;
        std::function<void(kwsim::SimFaults&, kwsim::SimOptions&)> fault;
        int error;
        bool streams;   // "zg" was sent
    };
    const Case cases[] = {
        {"silent stream", [](kwsim::SimFaults& f, kwsim::SimOptions&) { f.SilenceAfterFrames = 5; }, weStreamSilent, true},
        {"end mark", [](kwsim::SimFaults& f, kwsim::SimOptions&) { f.EndMarkFrame = 3; }, weStreamEndMark, true},
        {"malformed frame", [](kwsim::SimFaults& f, kwsim::SimOptions&) { f.MalformedField = "frame:2"; }, weMeasureFailed, true},
        {"resistance too high", [](kwsim::SimFaults&, kwsim::SimOptions& o) { o.Resistance = 70000; }, weResistanceHigh, false},
        {"malformed resistance", [](kwsim::SimFaults& f, kwsim::SimOptions&) { f.MalformedField = "zr"; }, weMeasureFailed, false},
        {"polarity refused", [](kwsim::SimFaults& f, kwsim::SimOptions&) { f.ErrorCommand = "zd"; }, weCommandFailed, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Main = MainStandIn();
        kwsim::SimOptions options;
        c.fault(options.Faults, options);
        ConnectAndStart(options);
        Post(dcZPolarity, "0");
        Post(dcZMeasure);
        ASSERT_TRUE(PumpUntil([&] { return !Main.ZMeter.Errors.empty(); }, 8000));
        EXPECT_EQ(Main.ZMeter.Errors, std::vector<int>{c.error});
        std::vector<std::string> commands = Sim->Commands();
        EXPECT_EQ(std::count(commands.begin(), commands.end(), "zg"), c.streams ? 1 : 0);
        if (c.error == weStreamEndMark) {
            EXPECT_EQ(Main.ZMeter.Samples.size(), 3u);
        }
        // Still alive: the readings go on.
        size_t seen = Main.Readings.size();
        ASSERT_TRUE(PumpUntil([&] { return Main.Readings.size() > seen; }, 5000));
        RegisteredDeviceWorker()->Terminate();
        ASSERT_TRUE(WorkerEnded());
        Sim->Stop();
    }
}

// A tester that takes "zd 1" but stays on polarity 0: the second polarity
// fails instead of streaming over the first one's samples.
TEST_F(ComPortWorker, PolarityTheTesterDidNotTakeFailsTheMeasurement) {
    kwsim::SimOptions options;
    options.Faults.StuckPolarity = 0;
    ConnectAndStart(options);
    MeasurePolarity(this, Main, 0, 20);
    const size_t firstSamples = Main.ZMeter.Samples.size();
    Post(dcZPolarity, "1");
    Post(dcZStream);
    ASSERT_TRUE(PumpUntil([&] { return !Main.ZMeter.Errors.empty(); }, 5000));
    PumpFor(300);
    EXPECT_EQ(Main.ZMeter.Errors, std::vector<int>{weCommandFailed});
    EXPECT_EQ(Main.ZMeter.Samples.size(), firstSamples);   // nothing filed under either polarity
    EXPECT_EQ(Main.ZMeter.PolarityEnds, std::vector<int>{0});
    std::vector<std::string> commands = Sim->Commands();
    EXPECT_EQ(std::count(commands.begin(), commands.end(), "zg"), 1);
}

TEST_F(ComPortWorker, MalformedZtAnswerFailsTheMeasurement) {
    kwsim::SimOptions options;
    options.Faults.MalformedField = "zt";
    ConnectAndStart(options);
    Post(dcZPolarity, "0");
    Post(dcZMeasure);
    ASSERT_TRUE(PumpUntil([&] { return Main.ZMeter.Samples.size() >= 5; }, 5000));
    Post(dcZStop);
    ASSERT_TRUE(PumpUntil([&] { return !Main.ZMeter.Errors.empty(); }, 5000));
    EXPECT_EQ(Main.ZMeter.Errors, std::vector<int>{weMeasureFailed});
    EXPECT_TRUE(Main.ZMeter.PolarityEnds.empty());
}

TEST_F(ComPortWorker, CancelEndsTheStreamWithoutError) {
    ConnectAndStart();
    Post(dcZPolarity, "0");
    Post(dcZMeasure);
    ASSERT_TRUE(PumpUntil([&] { return Main.ZMeter.Samples.size() >= 5; }, 5000));
    Post(dcZCancel);
    size_t seen = Main.Readings.size();
    ASSERT_TRUE(PumpUntil([&] { return Main.Readings.size() > seen; }, 5000));
    PumpFor(200);
    EXPECT_TRUE(Main.ZMeter.Errors.empty());
    std::vector<std::string> commands = Sim->Commands();
    EXPECT_NE(std::find(commands.begin(), commands.end(), "zs"), commands.end());
}

TEST_F(ComPortWorker, ClosedZMeterWindowDropsTheDeliveries) {
    ConnectAndStart();
    Main.ZMeterOpen = false;
    Post(dcZPolarity, "0");
    Post(dcZMeasure);
    PumpFor(500);
    Post(dcZStop);
    PumpFor(300);
    EXPECT_TRUE(Main.ZMeter.Samples.empty());
    EXPECT_TRUE(Main.ZMeter.PolarityEnds.empty());
    std::vector<std::string> commands = Sim->Commands();
    EXPECT_NE(std::find(commands.begin(), commands.end(), "zt"), commands.end());
}

// The tester hangs up after some frames: one fault, told once by the box that
// names it (not as a silent stream, nor a second time as a tester not found),
// the device pane follows at once, and the worker ends.
TEST_F(ComPortWorker, VanishingLineMidStreamIsToldOnceAsALostConnection) {
    kwsim::SimOptions options;
    options.Faults.HangupAfterFrames = 10;
    ConnectAndStart(options);
    Post(dcZPolarity, "0");
    Post(dcZMeasure);
    auto start = Clock::now();
    ASSERT_TRUE(PumpUntil([&] { return !Main.ZMeter.Errors.empty(); }, 8000));
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(4900));   // not the silence limit
    EXPECT_EQ(Main.ZMeter.Errors, std::vector<int>{weTesterLost});
    EXPECT_GE(Main.ZMeter.Samples.size(), 8u);
    EXPECT_LE(Main.ZMeter.Samples.size(), 10u);
    ASSERT_TRUE(WorkerEnded(3000));
    PumpFor(200);
    EXPECT_EQ(Main.Boxes, (std::vector<std::pair<std::string, std::string>>{{kLineLostBox, "Error"}}));
    EXPECT_EQ(Main.Captions.back(), "Device not found.");
    EXPECT_EQ(Main.ZMeter.Errors.size(), 1u);
}

TEST_F(ComPortWorker, LineVanishingHalfwayThroughTheZtReplyIsToldOnce) {
    // The tester goes away in the middle of its answer to "zt": the
    // measurement ends and the operator is told of the lost connection once;
    // the worker neither spins on the gone line nor stays.
    kwsim::SimOptions options;
    options.Faults.HangupInReply = "zt";
    ConnectAndStart(options);
    Post(dcZPolarity, "0");
    Post(dcZMeasure);
    ASSERT_TRUE(PumpUntil([&] { return Main.ZMeter.Samples.size() >= 5; }, 5000));
    Post(dcZStop);
    ASSERT_TRUE(PumpUntil([&] { return Sim->HungUp(); }, 5000));
    ASSERT_TRUE(PumpUntil([&] { return !Main.ZMeter.Errors.empty(); }, 5000));
    EXPECT_EQ(Main.ZMeter.Errors, std::vector<int>{weTesterLost});
    EXPECT_TRUE(Main.ZMeter.PolarityEnds.empty());
    ASSERT_TRUE(WorkerEnded(3000));
    EXPECT_EQ(Main.Boxes, (std::vector<std::pair<std::string, std::string>>{{kLineLostBox, "Error"}}));
}

TEST_F(ComPortWorker, FailureInsideTheWorkerIsReportedAndEndsIt) {
    ConnectAndStart();
    Main.OnReadings = [] { throw Exception("Readings window failed."); };
    ASSERT_TRUE(WorkerEnded());
    EXPECT_EQ(Main.Boxes, (std::vector<std::pair<std::string, std::string>>{{"Readings window failed.", "Error"}}));
    EXPECT_EQ(Main.ZMeter.Errors, std::vector<int>{weMeasureFailed});
}

TEST_F(ComPortWorker, CommandsPostedBeforeTheThreadRunsAreKept) {
    TComPortThead* worker = Connect();
    EXPECT_FALSE(PostDeviceCommand(dcCurrent, AnsiString(std::string(80, '1'))));   // too long: refused
    EXPECT_FALSE(PostDeviceCommand(nullptr, dcCurrent, "1"));
    Post(dcCurrent, "1200");
    worker->Start();
    ASSERT_TRUE(PumpUntil([&] { return CommandsAfter(5).size() >= 2; }, 5000));
    EXPECT_EQ(CommandsAfter(5), (std::vector<std::string>{"cn 1200", "cn"}));
}

TEST_F(ComPortWorker, DisconnectEndsTheWorkerAndFreesThePort) {
    ConnectAndStart();
    Post(dcCurrent, "1");
    RegisteredDeviceWorker()->Terminate();
    ASSERT_TRUE(WorkerEnded());
    // The port is free again once the worker has gone.
    HANDLE port = INVALID_HANDLE_VALUE;
    ASSERT_TRUE(PumpUntil([&] { return (port = OpenComPort(kComNumber, 115200)) != INVALID_HANDLE_VALUE; }, 3000));
    CloseComPort(port);
}

}  // namespace
