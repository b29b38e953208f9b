// The main window's parts under its form: the worker's connection (one at a
// time, joined at close while its hand-overs are served), the set-point
// command, [Constant] at creation and close, and the live chart's scrolling.
// KW_TEST_LABEL_THREAD
#include "app/UnitMainV2.h"

#include "SimPort.h"
#include "platform/kernel/Threads.h"
#include "platform/rtl/SysUtils.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

TEST(UnitMainV2, SetPointIsPostedFormattedAndClamped) {
    EXPECT_EQ(HotSideSetPointText("25"), "25.0");
    EXPECT_EQ(HotSideSetPointText("25,25"), "25.3");
    EXPECT_EQ(HotSideSetPointText(" -12.34 "), "-12.3");
    EXPECT_EQ(HotSideSetPointText("120"), "80.0");
    EXPECT_EQ(HotSideSetPointText("-45.5"), "-30.0");
    EXPECT_THROW(HotSideSetPointText("abc"), EConvertError);
    EXPECT_THROW(HotSideSetPointText(""), EConvertError);
}

TEST(UnitMainV2, MalformedConstantIsShownOnceAndTheRestKept) {
    TempProgramFolder folder;
    folder.WriteIni("[Constant]\nSb=1e-8\nGam=0.5\nCp=abc\n");
    GlobalSettings.Constants = TPhysicalConstants{};
    {
        RecordedBoxes boxes;
        EXPECT_FALSE(ReadConstantsShowingErrors());
        ASSERT_EQ(boxes.Boxes.size(), 1u);
        EXPECT_NE(boxes.Boxes[0].find("Cp"), std::string::npos) << boxes.Boxes[0];
    }
    EXPECT_EQ(GlobalSettings.Constants.Sb, 1e-8);
    EXPECT_EQ(GlobalSettings.Constants.Gam, 0.5);
    GlobalSettings.Constants.Cp = 1005.5;
    EXPECT_TRUE(WriteConstantsShowingErrors());
    const std::string ini = FileBytes(folder.Path("Parameters.ini"));
    EXPECT_NE(ini.find("Cp=1005.5"), std::string::npos) << ini;
    GlobalSettings.Constants = TPhysicalConstants{};
}

TEST(UnitMainV2, LiveChartScrollsAtTheFiveHundredthPoint) {
    TLiveTemperatures chart;
    for (int i = 1; i <= 499; ++i) {
        chart.AddHot(20 + i * 0.01);
        chart.AddCold(10);
    }
    EXPECT_EQ(chart.Hot().size(), 499u);
    EXPECT_EQ(chart.DifferenceText, FormatFloat("0.0", 20 + 499 * 0.01 - 10));
    chart.AddHot(30);
    EXPECT_EQ(chart.Hot().size(), 450u);
    EXPECT_EQ(chart.Cold().size(), 449u);
    EXPECT_EQ(chart.Hot().front().X, 51);
    EXPECT_EQ(chart.BottomMin, 500 - 450);
    EXPECT_EQ(chart.BottomMax, 550);
    chart.AddCold(11);
    EXPECT_EQ(chart.Cold().back().X, 500);
    EXPECT_EQ(chart.DifferenceText, "19.0");   // paired with hot point 500
    EXPECT_EQ(chart.HotText, "30.0");
    EXPECT_DOUBLE_EQ(chart.HotMax, 30 + 0.2 * 30);
    EXPECT_DOUBLE_EQ(chart.ColdMin, 10 - 0.2 * 10);
}

struct MainStandIn : IDeviceMainWindow {
    std::vector<std::string> Captions, Boxes;
    int Readings = 0;
    void ShowDeviceCaption(const AnsiString& c) override { Captions.push_back(c.str()); }
    void ShowHotSideSetPoint(double) override {}
    void ShowStatusBits(Byte, Word) override {}
    void ShowReadings(const TDeviceReadings&, Word, Cardinal) override { ++Readings; }
    void DeliverErrorPanel(int) override {}
    void ShowErrorBox(const AnsiString& t, const AnsiString&) override { Boxes.push_back(t.str()); }
    IZMeterReports* OpenZMeterWindow() override { return nullptr; }
};

bool PumpUntil(const std::function<bool()>& done, int ms) {
    auto start = std::chrono::steady_clock::now();
    while (!done()) {
        if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(ms)) return false;
        CheckSynchronize(5);
    }
    return true;
}

TEST(UnitMainV2, ASecondConnectReplacesTheFirstAndCloseJoins) {
    TempProgramFolder folder;
    kwsim::SimPort sim({});
    std::string error;
    ASSERT_TRUE(sim.Open(&error)) << error;
    ASSERT_TRUE(sim.LinkAsComPort(7, &error)) << error;
    sim.Start();
    MainStandIn main;
    int ended = 0;
    {
        TDeviceConnection link(&main, [&] { ++ended; });
        link.Connect({7, 115200});
        TComPortThead* first = link.Worker();
        ASSERT_NE(first, nullptr);
        ASSERT_TRUE(PumpUntil([&] { return main.Readings > 0; }, 5000));
        // The first worker holds the port: it is stopped and joined first, so
        // the second one finds the tester rather than a busy port.
        link.Connect({7, 115200});
        EXPECT_EQ(ended, 1);
        EXPECT_NE(link.Worker(), nullptr);
        EXPECT_EQ(RegisteredDeviceWorker(), link.Worker());
        const int before = main.Readings;
        ASSERT_TRUE(PumpUntil([&] { return main.Readings > before; }, 5000));
        EXPECT_TRUE(main.Boxes.empty());
        EXPECT_EQ(main.Captions, (std::vector<std::string>{"KW4170 ver. 123 found at com port 7.",
                                                           "KW4170 ver. 123 found at com port 7."}));
        // Disconnect reports the end once the worker has gone.
        link.Disconnect();
        EXPECT_EQ(link.Worker(), nullptr);
        ASSERT_TRUE(PumpUntil([&] { return ended == 2; }, 5000));
        EXPECT_FALSE(PostDeviceCommand(dcGo, "1"));

        link.Connect({7, 115200});
        // Closing: the destructor ends and joins it; nothing reaches the window after.
    }
    EXPECT_EQ(ended, 3);
    EXPECT_EQ(RegisteredDeviceWorker(), nullptr);
    const int readings = main.Readings;
    CheckSynchronize(50);
    EXPECT_EQ(main.Readings, readings);
    sim.Stop();
}

TEST(UnitMainV2, ConnectWithoutTesterEndsByItself) {
    TempProgramFolder folder;
    MainStandIn main;
    int ended = 0;
    TDeviceConnection link(&main, [&] { ++ended; });
    link.Connect({0, 115200});   // COM0 never opens
    ASSERT_TRUE(PumpUntil([&] { return ended == 1; }, 5000));
    EXPECT_EQ(link.Worker(), nullptr);
    EXPECT_EQ(main.Boxes.size(), 1u);
}

}  // namespace
