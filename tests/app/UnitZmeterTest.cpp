// The Z-meter's measurement procedure: the commands it posts, the stop and the
// end of each polarity taken once, the wait of one time constant, the results
// and the history row, the refused settings and the failures the worker
// reports; end to end against the tester simulator for all four variants.
// KW_TEST_LABEL_THREAD
#include "app/UnitZmeter.h"

#include "SimPort.h"
#include "platform/kernel/Threads.h"
#include "platform/rtl/SysUtils.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedDialogs.h"
#include "support/TesterProgram.h"
#include "support/UserInput.h"
#include "app/Addtype.h"
#include "app/UnitMainV2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

struct ViewRecord : IZMeterView {
    std::vector<std::vector<std::pair<double, double>>> Series{4};
    double LeftMax = 0, BottomMax = 0;
    std::string Caption = "Measure";
    std::vector<std::string> Status;
    std::map<std::string, std::string> Results;
    std::vector<std::vector<AnsiString>> History;
    bool Timer = false;

    void ClearSeries() override {
        for (auto& s : Series) s.clear();
    }
    void AddPoint(int series, double x, double y, const AnsiString&) override { Series[series].push_back({x, y}); }
    void SetAxes(double left, double bottom) override {
        LeftMax = left;
        BottomMax = bottom;
    }
    void SetMeasureCaption(const AnsiString& c) override { Caption = c.str(); }
    void ShowStatus(const AnsiString& t) override { Status.push_back(t.str()); }
    void ShowResult(const AnsiString& l, const AnsiString& t) override { Results[l.str()] = t.str(); }
    void AddHistoryRow(const std::vector<AnsiString>& cells) override { History.push_back(cells); }
    void SetTimer(bool on) override { Timer = on; }
};

struct Posted {
    std::vector<std::pair<int, std::string>> Commands;
    TZMeterProcedure::TPoster Poster() {
        return [this](Word code, const AnsiString& text) {
            Commands.push_back({code, text.str()});
            return true;
        };
    }
};

using Cmds = std::vector<std::pair<int, std::string>>;

TEC_kw4170 Cooler() {
    TEC_kw4170 c;
    c.Name = "TB-127";
    c.Kind = 1;
    c.ColdA = c.ColdB = c.HotA = c.HotB = 40;
    c.CeramicsThickness = 0.8;
    c.PelletA = c.PelletB = 1.4;
    c.PelletHeight = 1.6;
    c.PelletCount = 254;
    c.WireResistivity = 1.7e-5;
    c.WireLength = 100;
    c.WireDiameter = 0.5;
    c.Imax = 6000;
    c.Qmax = 50000;
    return c;
}

// Samples of the transient Ua (1 - exp(-t/tau)) at t = i * step, over Ur.
void Stream(TZMeterProcedure& z, int polarity, int count, double ua, double tau, double ur, int stepMs) {
    for (int i = 0; i < count; ++i) {
        const double t = i * stepMs / 1000.0;
        const double y = ua * (1 - std::exp(-t / tau));
        z.DeliverSample(polarity, i, y + ur, y, t);
    }
}

class ZMeterProcedureTest : public ::testing::Test {
protected:
    TempProgramFolder Folder;
    ViewRecord View;
    Posted Posts;
};

TEST_F(ZMeterProcedureTest, MeasurePostsTheSequenceAndRefusesTooFewSamples) {
    TZMeterProcedure z(11, &View, Posts.Poster());
    z.PostMode();
    z.MeasureClick({20.4, 20, 40});
    EXPECT_TRUE(z.Measuring);
    EXPECT_EQ(View.Caption, "Cancel Measure");
    EXPECT_EQ(z.PlannedSamples, 500);
    EXPECT_EQ(View.LeftMax, 1);
    EXPECT_EQ(View.BottomMax, 500);
    EXPECT_EQ(Posts.Commands, (Cmds{{dcModeZMeter, ""}, {dcZCurrent, "20"}, {dcZPolarity, "0"}, {dcZStep, "1"},
                                    {dcZMeasure, ""}}));
    z.DeliverSample(0, 0, 22.0, 2.0, 0.0);   // 2.0 * 1.2 > 1: the axis goes to 2.0 * 1.5
    EXPECT_EQ(View.LeftMax, 3.0);

    // A step off the 20 ms grid is taken as the tester will sample: the code
    // is step / 20 - 1 to the nearest integer, a half to the even one.
    struct Case {
        double step;
        int used;
        const char* code;
    };
    for (Case c : {Case{20, 20, "0"}, Case{60, 60, "2"}, Case{50, 60, "2"}, Case{45, 40, "1"}, Case{5, 20, "0"},
                   Case{30, 20, "0"}, Case{70, 60, "2"}, Case{90, 100, "4"}, Case{10, 20, "0"}}) {
        Posted posts;
        TZMeterProcedure m(13, &View, posts.Poster());
        m.MeasureClick({20, 20, c.step});
        EXPECT_EQ(m.TimeStep, c.used) << c.step;
        EXPECT_EQ(posts.Commands.at(2), (std::pair<int, std::string>{dcZStep, c.code})) << c.step;
    }

    ScriptedDialogs dialogs;
    dialogs.AnswerMessageBox(mrOk);
    Posted refused;
    TZMeterProcedure few(12, &View, refused.Poster());
    few.MeasureClick({20, 1, 200});   // 5 samples: Ur averages ten
    EXPECT_FALSE(few.Measuring);
    EXPECT_TRUE(refused.Commands.empty());
}

TEST_F(ZMeterProcedureTest, BothPolaritiesGiveResultsAndOneHistoryRow) {
    const TEC_kw4170 cooler = Cooler();
    TZMeterProcedure z(11, &View, Posts.Poster());
    z.SetCooler(&cooler);
    z.SetTref(20);
    z.MeasureClick({20, 2, 20});   // N = 100
    z.DeliverResistance(2.5);
    Stream(z, 0, 100, 2.0, 0.3, 20, 20);
    EXPECT_GT(View.LeftMax, 2.0 * 1.2);
    z.DeliverSample(0, 100, 22, 2, 2.0);   // the 101st point: stop
    z.DeliverSample(0, 101, 22, 2, 2.02);  // a late one: no second stop
    EXPECT_EQ(std::count(Posts.Commands.begin(), Posts.Commands.end(), std::pair<int, std::string>{dcZStop, ""}), 1);
    z.DeliverZTemperatures(0, 25.0, 24.0);
    z.DeliverPolarityEnd(0);
    z.DeliverPolarityEnd(0);               // a second end of the same polarity is ignored
    EXPECT_NEAR(z.Tau[0], 0.3, 0.03);
    EXPECT_NEAR(z.Ua[0], 2.0, 0.05);
    EXPECT_NEAR(z.Ur[0], 20.0, 1e-9);
    EXPECT_EQ(View.Series[1].size(), 101u);    // t = 0 .. 2 s in 20 ms steps
    EXPECT_TRUE(View.Timer);
    const int wait = z.WaitLeft;
    EXPECT_EQ(wait, static_cast<int>(std::lround(z.Tau[0] * 1000)));

    // The countdown: one tick per 10 ms, then the second polarity.
    const size_t before = Posts.Commands.size();
    int ticks = 0;
    while (View.Timer && ticks < 10000) {
        z.TimerTick();
        ++ticks;
    }
    EXPECT_EQ(ticks, (wait + 9) / 10 + 1);
    EXPECT_EQ(View.Status.back(), "Second Polarity");
    EXPECT_EQ(Cmds(Posts.Commands.begin() + static_cast<long>(before), Posts.Commands.end()),
              (Cmds{{dcZPolarity, "1"}, {dcZStream, ""}}));

    Stream(z, 1, 101, 2.2, 0.3, 20, 20);
    z.DeliverZTemperatures(1, 26.0, 24.5);
    z.DeliverPolarityEnd(1);
    EXPECT_FALSE(z.Measuring);
    EXPECT_EQ(View.Caption, "Measure");
    EXPECT_EQ(View.Status.back(), "");   // no stale "Second Polarity" once idle
    EXPECT_DOUBLE_EQ(z.Z, (z.Zpol[0] + z.Zpol[1]) / 2);
    EXPECT_DOUBLE_EQ(z.Zpol[0], ZFromVoltages(25.0, z.Ua[0], z.Ur[0]));
    EXPECT_DOUBLE_EQ(z.Zpol[1], ZFromVoltages(26.0, z.Ua[1], z.Ur[1]));
    EXPECT_GT(z.Zp, 0);
    EXPECT_NE(z.Corr, 1);
    EXPECT_EQ(View.Results["Label_Z"], FormatFloat("0.000", z.Z).str());
    EXPECT_EQ(View.Results["Label_Ta"], "26.0");
    EXPECT_EQ(View.Results["Label_ACR"], "2.50");
    EXPECT_EQ(View.Results["Label_Corr"], FormatFloat("0.000", std::fabs(1 - z.Corr) * 100).str());
    ASSERT_EQ(View.History.size(), 1u);
    EXPECT_EQ(View.History[0].size(), 16u);
    EXPECT_FALSE(z.HistorySaved);
    z.DeliverPolarityEnd(1);
    EXPECT_EQ(View.History.size(), 1u);
}

TEST_F(ZMeterProcedureTest, MaterialsWithoutConductivityPolynomialsShowNoConductivity) {
    // Parameters.ini without [PolinomKappaN] and [PolinomKappaP]: kappa and
    // alfa are shown and kept as no value, never as those of no material.
    TEC_kw4170 cooler = Cooler();
    cooler.StripGap = 0.5;   // an old-format cooler: its strips give a pellet resistance
    cooler.StripThickness = 0.3;
    TZMeterProcedure z(14, &View, Posts.Poster());
    z.SetCooler(&cooler);
    z.SetKappaPolynomials(ReadKappaPolynomial("PolinomKappaN"), ReadKappaPolynomial("PolinomKappaP"));
    z.MeasureClick({20, 2, 20});
    z.DeliverResistance(2.5);
    Stream(z, 0, 101, 2.0, 0.3, 20, 20);
    z.DeliverZTemperatures(0, 25.0, 24.0);
    z.DeliverPolarityEnd(0);
    while (View.Timer) z.TimerTick();
    Stream(z, 1, 101, 2.2, 0.3, 20, 20);
    z.DeliverZTemperatures(1, 26.0, 24.5);
    z.DeliverPolarityEnd(1);
    ASSERT_FALSE(z.Measuring);
    for (const char* label : {"Label_kappa", "Label_alfa", "Label_alfap"}) EXPECT_EQ(View.Results.at(label), "-") << label;
    EXPECT_NE(View.Results.at("Label_sigma"), "-");
    ASSERT_EQ(View.History.size(), 1u);
    const std::vector<AnsiString>& row = View.History[0];
    EXPECT_EQ(row.size(), HistoryColumnHeadings(14).size() - 1);   // the table's layout stays
    EXPECT_EQ(std::count(row.begin(), row.end(), AnsiString("-")), 3);
}

TEST_F(ZMeterProcedureTest, WaitIsBoundedForAFitWithoutTimeConstant) {
    TZMeterProcedure z(12, &View, Posts.Poster());
    z.MeasureClick({20, 1, 20});   // N = 50
    // A flat stream has no transient to fit.
    for (int i = 0; i < 50; ++i) z.DeliverSample(0, i, 20, 0.0, i * 0.02);
    z.DeliverPolarityEnd(0);
    EXPECT_GE(z.WaitLeft, 0);
    EXPECT_LE(z.WaitLeft, 1000);
}

TEST_F(ZMeterProcedureTest, FailuresEndTheMeasurementWithAMessage) {
    struct Case {
        int code;
        const char* text;
    };
    for (Case c : {Case{weResistanceHigh, "Error.|Measuring failed. Check TE Cooler."},
                   Case{weStreamSilent, "Error.|Measuring failed. The tester sent no data for 5 seconds."},
                   Case{weStreamEndMark, "Error.|Measuring failed. The tester ended the measurement."},
                   Case{weMeasureFailed, "Error.|Measuring failed. The tester's answer could not be read."},
                   Case{weCommandFailed,
                        "Error.|Measuring failed. The tester did not take a command of the measurement."}}) {
        RecordedBoxes boxes;
        TZMeterProcedure z(11, &View, Posts.Poster());
        z.MeasureClick({20, 20, 40});
        z.DeliverMeasureError(c.code);
        EXPECT_FALSE(z.Measuring);
        EXPECT_EQ(View.Caption, "Measure");
        EXPECT_EQ(boxes.Boxes, std::vector<std::string>{c.text});
        z.DeliverMeasureError(c.code);   // nothing runs: no second box
        EXPECT_EQ(boxes.Boxes.size(), 1u);
    }
    // A lost tester is told by the main window's box alone: one fault, one box.
    RecordedBoxes boxes;
    TZMeterProcedure z(11, &View, Posts.Poster());
    z.MeasureClick({20, 20, 40});
    z.DeliverMeasureError(weTesterLost);
    EXPECT_FALSE(z.Measuring);
    EXPECT_EQ(View.Caption, "Measure");
    EXPECT_TRUE(boxes.Boxes.empty());
}

// Without a selected cooler the corrected Z, the corrections and the material
// properties cannot be computed: every variant shows "-" for them, on screen
// and in the history row, never a number such as 0.000.
// Without a cooler Z` is 0 and the correction factor 1 ("Corrections" 0.000);
// the history's correction columns say "-"; the material properties, not
// computed, show "-" rather than another measurement's.
TEST_F(ZMeterProcedureTest, WithoutACoolerZpIsZeroAndNothingIsCorrected) {
    struct Case {
        int kind;
        std::vector<const char*> zeroLabels, dashLabels;
        int dashCells;   // in the history row
    };
    const Case cases[] = {
        {11, {"Label_Zp", "Label_Corr"}, {}, 7},
        {12, {"Label_Zp", "Label_Corr"}, {}, 5},
        {13, {"Label_Zp", "Label_Corr"}, {}, 5},
        {14, {"Label_Zp"}, {"Label_Rme", "Label_Rpellet", "Label_sigma", "Label_kappa", "Label_alfa", "Label_alfap"}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ViewRecord view;
        Posted posts;
        TZMeterProcedure z(c.kind, &view, posts.Poster());
        z.SetKappaPolynomials(TKappaPolynomial{0, {1.5}, true}, TKappaPolynomial{0, {1.4}, true});
        z.MeasureClick({20, 2, 20});
        z.DeliverResistance(2.5);
        Stream(z, 0, 101, 2.0, 0.3, 20, 20);
        z.DeliverZTemperatures(0, 25.0, 24.0);
        z.DeliverPolarityEnd(0);
        while (view.Timer) z.TimerTick();
        Stream(z, 1, 101, 2.2, 0.3, 20, 20);
        z.DeliverZTemperatures(1, 26.0, 24.5);
        z.DeliverPolarityEnd(1);
        ASSERT_FALSE(z.Measuring);
        EXPECT_NE(view.Results.at("Label_Z"), "-");
        EXPECT_EQ(z.Zp, 0);
        EXPECT_EQ(z.Corr, 1);
        for (const char* label : c.zeroLabels) EXPECT_EQ(view.Results.at(label), "0.000") << label;
        for (const char* label : c.dashLabels) EXPECT_EQ(view.Results.at(label), "-") << label;
        ASSERT_EQ(view.History.size(), 1u);
        const std::vector<AnsiString>& row = view.History[0];
        EXPECT_EQ(std::count(row.begin(), row.end(), AnsiString("-")), c.dashCells);
    }
}

TEST_F(ZMeterProcedureTest, CancelAsksAndIgnoresPressesWhileAsking) {
    ScriptedDialogs dialogs;
    TZMeterProcedure z(11, &View, Posts.Poster());
    z.MeasureClick({20, 20, 40});
    dialogs.AnswerMessageBox(mrNo);
    z.MeasureClick({});
    EXPECT_TRUE(z.Measuring);

    // While the question is up, a second press does nothing, and a
    // measurement that failed meanwhile is not cancelled again.
    dialogs.AnswerMessageBox([&](const TMessageBoxRequest& r) {
        EXPECT_EQ(r.Caption, "Questions");
        EXPECT_EQ(r.Text, "Are you sure?");
        z.MeasureClick({});
        z.OnMeasureError(weStreamSilent);
        return mrYes;
    });
    dialogs.AnswerMessageBox(mrOk);   // the failure's box
    Posts.Commands.clear();
    z.MeasureClick({});
    EXPECT_FALSE(z.Measuring);
    EXPECT_TRUE(Posts.Commands.empty());

    z.MeasureClick({20, 20, 40});
    dialogs.AnswerMessageBox(mrYes);
    Posts.Commands.clear();
    z.MeasureClick({});
    EXPECT_FALSE(z.Measuring);
    EXPECT_EQ(Posts.Commands, (Cmds{{dcZCancel, ""}}));
}

TEST_F(ZMeterProcedureTest, CloseQueryRefusesWhileMeasuringAndOffersTheHistory) {
    ScriptedDialogs dialogs;
    TZMeterProcedure z(11, &View, Posts.Poster());
    int saves = 0;
    z.MeasureClick({20, 20, 40});
    dialogs.AnswerMessageBox(mrOk);
    EXPECT_FALSE(z.CloseQuery([&] { ++saves; }));
    EXPECT_EQ(dialogs.Log().back(), "MessageBox Inforamtion ...|Can close window while mesuaring.");
    dialogs.AnswerMessageBox(mrOk);
    z.DeliverMeasureError(weStreamSilent);
    dialogs.AnswerMessageBox(mrNo);
    EXPECT_FALSE(z.CloseQuery([&] { ++saves; }));
    z.HistorySaved = false;
    dialogs.AnswerMessageBox(mrYes);
    dialogs.AnswerMessageBox(mrYes);
    EXPECT_TRUE(z.CloseQuery([&] { ++saves; }));
    EXPECT_EQ(saves, 1);
}

// --- end to end against the simulator -------------------------------------------

struct MainStandIn : IDeviceMainWindow {
    IZMeterReports* ZMeter = nullptr;
    std::vector<std::string> Boxes;
    void ShowDeviceCaption(const AnsiString&) override {}
    void ShowHotSideSetPoint(double) override {}
    void ShowStatusBits(Byte, Word) override {}
    void ShowReadings(const TDeviceReadings&, Word, Cardinal) override {}
    void DeliverErrorPanel(int) override {}
    void ShowErrorBox(const AnsiString& t, const AnsiString&) override { Boxes.push_back(t.str()); }
    IZMeterReports* OpenZMeterWindow() override { return ZMeter; }
};

class ZMeterSimulator : public ::testing::Test {
protected:
    void Connect(kwsim::SimOptions options) {
        Sim = std::make_unique<kwsim::SimPort>(options);
        std::string error;
        ASSERT_TRUE(Sim->Open(&error)) << error;
        ASSERT_TRUE(Sim->LinkAsComPort(9, &error)) << error;
        Sim->Start();
        auto* worker = new TComPortThead(&Main, TConnectionSettings{9, 115200});
        ASSERT_TRUE(worker->Found());
        RegisterDeviceWorker(worker);
        worker->Start();
    }
    // Serves the worker and ticks the countdown as the window's timer would.
    bool RunUntilIdle(TZMeterProcedure& z, ViewRecord& view, int timeoutMs) {
        auto start = std::chrono::steady_clock::now();
        auto tick = start;
        while (z.Measuring) {
            auto now = std::chrono::steady_clock::now();
            if (now - start > std::chrono::milliseconds(timeoutMs)) return false;
            CheckSynchronize(2);
            while (view.Timer && std::chrono::steady_clock::now() - tick >= std::chrono::milliseconds(10)) {
                tick += std::chrono::milliseconds(10);
                z.TimerTick();
            }
            if (!view.Timer) tick = std::chrono::steady_clock::now();
        }
        return true;
    }
    std::vector<std::string> ZCommands() {
        std::vector<std::string> out;
        for (const std::string& c : Sim->Commands())
            if (c.rfind("z", 0) == 0) out.push_back(c);
        return out;
    }
    void TearDown() override {
        if (TComPortThead* worker = RegisteredDeviceWorker()) {
            worker->Terminate();
            worker->WaitFor();
        }
        Main.ZMeter = nullptr;
        if (Sim) Sim->Stop();
    }

    TempProgramFolder Folder;
    MainStandIn Main;
    std::unique_ptr<kwsim::SimPort> Sim;
};

TEST_F(ZMeterSimulator, EveryVariantMeasuresToTheEnd) {
    Folder.WriteIni("[PolinomKappaN]\nN=0\nA0=1.5\n[PolinomKappaP]\nN=0\nA0=1.4\n");
    kwsim::SimOptions options;
    options.Tau = 0.2;
    options.Faults.FramesAfterZt = 4;   // late frames must not stop the stream twice
    Connect(options);
    const TEC_kw4170 cooler = Cooler();
    for (int kind = 11; kind <= 14; ++kind) {
        SCOPED_TRACE(kind);
        ViewRecord view;
        TZMeterProcedure z(kind, &view);
        z.SetCooler(&cooler);
        z.SetTref(20);
        z.SetKappaPolynomials(ReadKappaPolynomial("PolinomKappaN"), ReadKappaPolynomial("PolinomKappaP"));
        Main.ZMeter = &z;
        const size_t skip = ZCommands().size();
        z.PostMode();
        z.MeasureClick({20, 1, 20});
        ASSERT_TRUE(RunUntilIdle(z, view, 20000));
        Main.ZMeter = nullptr;
        const std::vector<std::string> all = ZCommands();
        EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(skip), all.end()),
                  (std::vector<std::string>{"zc 20", "zc", "zd 0", "zd", "zf 0", "zf", "zr", "zg", "zt", "zd 1",
                                            "zd", "zg", "zt"}));
        EXPECT_DOUBLE_EQ(z.ACR, 2.5);
        EXPECT_TRUE(std::isfinite(z.Z));
        EXPECT_NEAR(z.Ua[0], 5.0, 0.5);
        EXPECT_NEAR(z.Ua[1], 5.0, 0.5);
        EXPECT_GT(z.Tau[0], 0.1);
        EXPECT_LT(z.Tau[0], 0.4);
        EXPECT_NEAR(z.Z, 5.0 / ((z.Ta + 273.15) * 20.0) * 1000.0, 0.1 * z.Z);
        EXPECT_TRUE(std::isfinite(z.Zp));
        EXPECT_GT(z.Zp, 0);
        ASSERT_EQ(view.History.size(), 1u);
        EXPECT_EQ(view.History[0].size(), HistoryColumnHeadings(kind).size() - 1);
        EXPECT_EQ(view.Results.at("Label_Z"), FormatFloat("0.000", z.Z).str());
        if (kind == 14) {
            EXPECT_EQ(view.Results.at("Label_kappa"), "1.450");
        }
        EXPECT_GE(z.SeriesCount[0], 51);
        EXPECT_GE(z.SeriesCount[2], 51);
    }
    EXPECT_TRUE(Main.Boxes.empty());
}

TEST_F(ZMeterSimulator, ASilentStreamEndsTheMeasurementWithAMessage) {
    kwsim::SimOptions options;
    options.Faults.SilenceAfterFrames = 5;
    Connect(options);
    RecordedBoxes boxes;
    ViewRecord view;
    TZMeterProcedure z(11, &view);
    Main.ZMeter = &z;
    z.MeasureClick({20, 1, 20});
    ASSERT_TRUE(RunUntilIdle(z, view, 15000));
    EXPECT_EQ(boxes.Boxes, std::vector<std::string>{"Error.|Measuring failed. The tester sent no data for 5 seconds."});
    EXPECT_EQ(view.Caption, "Measure");
}

// The worker has ended (the tester hung up at a poll): Measure fails at once
// with the box that names it, instead of a measurement that never ends.
TEST_F(ZMeterSimulator, MeasureAfterTheWorkerHasEndedFailsAtOnce) {
    kwsim::SimOptions options;
    Connect(options);
    Sim->WithDevice([](kwsim::SimDevice& d) { d.Options().Faults.HangupCommand = "ga"; });
    const auto start = std::chrono::steady_clock::now();
    while (RegisteredDeviceWorker() && std::chrono::steady_clock::now() - start < std::chrono::seconds(15))
        CheckSynchronize(5);
    ASSERT_EQ(RegisteredDeviceWorker(), nullptr);
    RecordedBoxes boxes;
    ViewRecord view;
    TZMeterProcedure z(11, &view);
    z.MeasureClick({20, 1, 20});
    EXPECT_FALSE(z.Measuring);
    EXPECT_EQ(view.Caption, "Measure");
    EXPECT_EQ(boxes.Boxes, std::vector<std::string>{
                               "Error|KW4170 device not found. Check connection and\ncommunication parameters."});
}

}  // namespace

namespace {

// The whole program: a cooler picked in the database window, a measurement
// through the Z-meter's Measure button, and the history's save.
class ZMeterInTheProgram : public TesterProgramTest {};

// The save proposes the selected cooler's name, also the empty name of a
// cooler picked from an empty base (the main window's caption then ends in
// "- "); only without a selected cooler does it say "Default".
TEST_F(ZMeterInTheProgram, TheHistorysProposedNameCarriesTheSelectedCoolersName) {
    struct Case {
        const char* cooler;   // nullptr: no cooler in the base
        const char* proposed;
    };
    for (const Case& c : {Case{"TB-127", "Z-Meter TB-127 "}, Case{nullptr, "Z-Meter  "}}) {
        SCOPED_TRACE(c.proposed);
        std::filesystem::remove_all(Folder.Dir / "own");
        std::filesystem::create_directories(Folder.Dir / "own");
        ASSERT_TRUE(StartProgram("[ZMeter]\nTm=1\nTstep=20\n[ListTECBASE]\nOwn=" + Folder.Path("own/") + "\n"));
        GlobalSettings.TecBaseFolder = AnsiString(Folder.Path("own/"));
        if (c.cooler) {
            TEC_kw4170 t;
            t.Name = c.cooler;
            ASSERT_EQ(WriteTecFile(AnsiString(Folder.Path(std::string("own/") + c.cooler + ".TEC")), t), 0);
        }
        Sim->WithDevice([](kwsim::SimDevice& d) { d.Options().Tau = 0.2; });
        ASSERT_TRUE(Connect());
        ScriptedDialogs dialogs;
        dialogs.WhileModal("TypeForm", [](TCustomForm* f) { userinput::ClickMiddle(static_cast<TTypeForm*>(f)->KwButton3); });
        Main->CoolerSelection1->Click();
        ASSERT_NE(Main->Cooler(), nullptr);
        Main->ZAir1->Click();
        TForm_ZMeter* z = Main->ZMeterWindow();
        ASSERT_NE(z, nullptr);
        userinput::ClickMiddle(z->BitBtn_Measure);
        ASSERT_TRUE(PumpUntil([&] { return !z->Procedure().Measuring; }, 20000));
        ASSERT_FALSE(z->Procedure().HistorySaved);
        AnsiString proposed;
        dialogs.AnswerFileDialog([&](TFileDialogRequest& r) {
            proposed = r.FileName;
            return false;
        });
        Main->Save1->Click();
        EXPECT_EQ(proposed.Pos(c.proposed), 1) << proposed.c_str();
        EXPECT_GT(proposed.Length(), static_cast<int>(std::strlen(c.proposed)) + 4);
        dialogs.AnswerMessageBox(mrYes);   // "Do you want exit from test?"
        dialogs.AnswerMessageBox(mrNo);    // "The measuring history not saved."
        userinput::ClickMiddle(z->BmpButton_Close);
        Main->FOpenWindowKind = 0;
        delete Main;
        Main = nullptr;
        Sim->Stop();
        Sim.reset();
    }
}


// The Z-meter reads the main window's cooler when it computes, not the one it
// found as it opened: a cooler dropped in the database window meanwhile (its
// record freed) leaves the next result uncorrected, as without a cooler.
TEST_F(ZMeterInTheProgram, ACoolerDroppedWhileTheWindowIsOpenIsNoLongerUsed) {
    std::filesystem::create_directories(Folder.Dir / "own");
    ASSERT_TRUE(StartProgram("[ZMeter]\nTm=1\nTstep=20\n[ListTECBASE]\nOwn=" + Folder.Path("own/") + "\n"));
    GlobalSettings.TecBaseFolder = AnsiString(Folder.Path("own/"));
    TEC_kw4170 t;
    t.Name = "TB-127";
    t.ColdA = t.ColdB = t.HotA = t.HotB = 40;
    t.CeramicsThickness = 0.8;
    t.PelletA = t.PelletB = 1.4;
    t.PelletHeight = 1.6;
    t.PelletCount = 254;
    t.WireResistivity = 1.7e-5;
    t.WireLength = 100;
    t.WireDiameter = 0.5;
    ASSERT_EQ(WriteTecFile(AnsiString(Folder.Path("own/TB-127.TEC")), t), 0);
    Sim->WithDevice([](kwsim::SimDevice& d) { d.Options().Tau = 0.2; });
    ASSERT_TRUE(Connect());
    ScriptedDialogs dialogs;
    dialogs.WhileModal("TypeForm", [](TCustomForm* f) { userinput::ClickMiddle(static_cast<TTypeForm*>(f)->KwButton3); });
    Main->CoolerSelection1->Click();
    ASSERT_NE(Main->Cooler(), nullptr);
    Main->ZAir1->Click();
    TForm_ZMeter* z = Main->ZMeterWindow();
    ASSERT_NE(z, nullptr);
    // Cancel in the database window drops the cooler.
    dialogs.WhileModal("TypeForm", [](TCustomForm* f) { userinput::ClickMiddle(static_cast<TTypeForm*>(f)->KwButton4); });
    Main->CoolerSelection1->Click();
    ASSERT_EQ(Main->Cooler(), nullptr);
    userinput::ClickMiddle(z->BitBtn_Measure);
    ASSERT_TRUE(PumpUntil([&] { return !z->Procedure().Measuring; }, 20000));
    EXPECT_NE(z->ResultLabel("Label_Z")->Caption(), "---");
    EXPECT_EQ(z->ResultLabel("Label_Zp")->Caption(), "0.000");
    EXPECT_EQ(z->ResultLabel("Label_Corr")->Caption(), "0.000");
    TStringGrid* g = Main->HistoryWindow()->HGrid;
    for (int col = 10; col <= 16; ++col) EXPECT_EQ(g->Cells(col, 1), "-") << col;
    dialogs.AnswerMessageBox(mrYes);   // "Do you want exit from test?"
    dialogs.AnswerMessageBox(mrNo);    // "The measuring history not saved."
    userinput::ClickMiddle(z->BmpButton_Close);
}

}  // namespace

namespace {

// The corrections take the window's own inputs: the cooler picked in the
// database window (a module longer than wide, plates of two sizes), the
// constants of Parameters.ini, the measuring current of the edit, and the
// temperature and resistance measured (25 C and 2.5 Ohm from the simulator).
// The expected terms were worked out apart from the program.
TEST_F(ZMeterInTheProgram, CorrectionsUseTheCoolerTheConstantsAndTheCurrent) {
    struct Case {
        TMenuItem* TForm_Main_::*menu;
        double bair, brad, bT, br, corr;
    };
    const Case cases[] = {
        {&TForm_Main_::ZAir1, 0.0262563, 0.00657644, -0.0122954, 0.00697473, 1.0529833},
        {&TForm_Main_::ZVacuum1, 0.0, 0.00657644, -0.00148083, 0.00697473, 1.0151002},
        {&TForm_Main_::ZStab1, 0.0, 0.00657644, 0.00211865, 0.00697473, 1.0114541},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(Folder.Dir / "own");
        std::filesystem::create_directories(Folder.Dir / "own");
        ASSERT_TRUE(StartProgram("[ZMeter]\nTm=1\nTstep=20\nI=35\n[Constant]\nGam=0.7\nSb=5.6704e-8\n[ListTECBASE]\nOwn=" +
                                 Folder.Path("own/") + "\n"));
        GlobalSettings.TecBaseFolder = AnsiString(Folder.Path("own/"));
        TEC_kw4170 t;
        t.Name = "TB-71";
        t.ColdA = 30;
        t.ColdB = 40;
        t.HotA = 34;
        t.HotB = 44;
        t.CeramicsThickness = 0.8;
        t.PelletA = t.PelletB = 1.4;
        t.PelletHeight = 1.6;
        t.PelletCount = 254;
        t.WireResistivity = 1.7e-5;
        t.WireLength = 100;
        t.WireDiameter = 0.5;
        ASSERT_EQ(WriteTecFile(AnsiString(Folder.Path("own/TB-71.TEC")), t), 0);
        Sim->WithDevice([](kwsim::SimDevice& d) { d.Options().Tau = 0.2; });
        ASSERT_TRUE(Connect());
        ScriptedDialogs dialogs;
        dialogs.WhileModal("TypeForm", [](TCustomForm* f) { userinput::ClickMiddle(static_cast<TTypeForm*>(f)->KwButton3); });
        Main->CoolerSelection1->Click();
        ASSERT_NE(Main->Cooler(), nullptr);
        (Main->*c.menu)->Click();
        TForm_ZMeter* z = Main->ZMeterWindow();
        ASSERT_NE(z, nullptr);
        SCOPED_TRACE(z->Procedure().Variant());
        userinput::ClickMiddle(z->BitBtn_Measure);
        ASSERT_TRUE(PumpUntil([&] { return !z->Procedure().Measuring; }, 20000));
        const TZMeterProcedure& p = z->Procedure();
        ASSERT_DOUBLE_EQ(p.Ta, 25.0);
        ASSERT_DOUBLE_EQ(p.ACR, 2.5);
        EXPECT_NEAR(p.Terms.Bair, c.bair, 1e-7);
        EXPECT_NEAR(p.Terms.Brad, c.brad, 1e-8);
        EXPECT_NEAR(p.Terms.Bth, c.bair + c.brad, 1e-7);
        EXPECT_NEAR(p.Terms.BT, c.bT, std::fabs(c.bT) * 1e-5);
        EXPECT_NEAR(p.Terms.Br, c.br, 1e-8);
        EXPECT_NEAR(p.Corr, c.corr, 1e-7);
        EXPECT_EQ(z->ResultLabel("Label_Corr")->Caption(), FormatFloat("0.000", std::fabs(1 - c.corr) * 100));
        dialogs.AnswerMessageBox(mrYes);   // "Do you want exit from test?"
        dialogs.AnswerMessageBox(mrNo);    // "The measuring history not saved."
        userinput::ClickMiddle(z->BmpButton_Close);
        Main->FOpenWindowKind = 0;
        delete Main;
        Main = nullptr;
        Sim->Stop();
        Sim.reset();
    }
}

}  // namespace
