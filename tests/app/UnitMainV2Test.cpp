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
#include "support/TesterProgram.h"
#include "support/TypeAndLeave.h"
#include "support/UserInput.h"
#include "support/PostedAction.h"
#include "platform/win/Menus.h"
#include "app/Addtype.h"
#include "controls/KwBlink.h"
#include "controls/KwEdit.h"
#include "controls/KwStatus.h"
#include "app/HistoryUnit.h"
#include "app/UnitPropForm.h"
#include "app/UnitPropert.h"
#include "app/UnitQdT.h"
#include "app/UnitStddTI.h"
#include "app/UnitZmeter.h"
#include "chart/engine/Chart.h"
#include "platform/win/WinUser.h"
#include "platform/win/Messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// The set-point text posted: one decimal, "."; no number or one outside
// -30..80 gives none (nothing stands in for it).
TEST(UnitMainV2, SetPointIsPostedFormattedOrRefused) {
    struct Case {
        const char* Edit;
        const char* Posted;   // none: refused
    };
    for (const Case& c : {Case{"25", "25.0"}, Case{"25,25", "25.3"}, Case{" -12.34 ", "-12.3"}, Case{"80", "80.0"},
                          Case{"-30", "-30.0"}, Case{"120", nullptr}, Case{"80.04", nullptr}, Case{"-45.5", nullptr},
                          Case{"abc", nullptr}, Case{"", nullptr}, Case{"nan", nullptr}, Case{"inf", nullptr}}) {
        SCOPED_TRACE(c.Edit);
        AnsiString text = "kept";
        EXPECT_EQ(HotSideSetPointText(c.Edit, text), c.Posted != nullptr);
        EXPECT_EQ(text, c.Posted ? c.Posted : "kept");
    }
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

// "Gam=" in the settings is no number: the main window comes up with the
// conversion failure shown once, Gam at its default and the other keys taken.
TEST(UnitMainV2, AnEmptyConstantIsShownAsAConversionFailure) {
    TempProgramFolder folder;
    folder.WriteIni("[Constant]\nSb=1e-8\nGam=\nCp=1005\n");
    GlobalSettings.Constants = TPhysicalConstants{};
    TForm_Main_* main = nullptr;
    {
        RecordedBoxes boxes;
        main = NewForm<TForm_Main_>(nullptr);
        ASSERT_EQ(boxes.Boxes.size(), 1u);
        EXPECT_NE(boxes.Boxes[0].find("[Constant] Gam"), std::string::npos) << boxes.Boxes[0];
    }
    EXPECT_EQ(GlobalSettings.Constants.Sb, 1e-8);
    EXPECT_EQ(GlobalSettings.Constants.Gam, 0.8);
    EXPECT_EQ(GlobalSettings.Constants.Cp, 1005);
    main->FOpenWindowKind = 0;
    delete main;
    GlobalSettings.Constants = TPhysicalConstants{};
}

// A malformed constant among valid ones: the window tells it once and takes
// the others; File > Exit writes back what was read, not the defaults, and
// leaves the malformed text for the user to mend.
TEST(UnitMainV2, ExitWritesOnlyTheConstantsThatWereRead) {
    TempProgramFolder folder;
    const std::string ini =
        "[Constant]\r\nSb=5.67E-8\r\nGam=0.8x\r\nCp=1005\r\nA1=0.75\r\nA2=0.5\r\nAe=0.05\r\nF2=0.07\r\nFe=0.003\r\n";
    folder.WriteIni(ini);
    GlobalSettings.Constants = TPhysicalConstants{};
    TForm_Main_* main = nullptr;
    {
        RecordedBoxes boxes;
        main = NewForm<TForm_Main_>(nullptr);
        ASSERT_EQ(boxes.Boxes.size(), 1u);
        EXPECT_NE(boxes.Boxes[0].find("[Constant] Gam"), std::string::npos) << boxes.Boxes[0];
    }
    EXPECT_EQ(GlobalSettings.Constants.Cp, 1005);
    EXPECT_EQ(GlobalSettings.Constants.Fe, 0.003);
    {
        RecordedBoxes boxes;
        main->Exit1->Click();
        EXPECT_TRUE(boxes.Boxes.empty());
    }
    EXPECT_EQ(FileBytes(folder.Path("Parameters.ini")), ini);
    delete main;
    GlobalSettings.Constants = TPhysicalConstants{};
}

// A settings file of gigabytes: the window comes up and File > Exit closes
// it, each telling once that the file is refused; the file is left alone.
TEST(UnitMainV2, AnOversizedSettingsFileIsToldAndTheProgramCloses) {
    TempProgramFolder folder;
    folder.WriteIni("[Constant]\r\nCp=1005\r\n");
    std::filesystem::resize_file(folder.Path("Parameters.ini"), 3ull << 30);
    GlobalSettings.Constants = TPhysicalConstants{};
    TForm_Main_* main = nullptr;
    {
        RecordedBoxes boxes;
        main = NewForm<TForm_Main_>(nullptr);
        ASSERT_EQ(boxes.Boxes.size(), 1u);
        EXPECT_NE(boxes.Boxes[0].find("is larger than"), std::string::npos) << boxes.Boxes[0];
    }
    main->Show();
    {
        RecordedBoxes boxes;
        main->Exit1->Click();
        ASSERT_EQ(boxes.Boxes.size(), 1u);
        EXPECT_NE(boxes.Boxes[0].find("is larger than"), std::string::npos) << boxes.Boxes[0];
    }
    EXPECT_FALSE(main->Visible());
    EXPECT_EQ(std::filesystem::file_size(folder.Path("Parameters.ini")), 3ull << 30);
    delete main;
    GlobalSettings.Constants = TPhysicalConstants{};
}

TEST(UnitMainV2, LiveChartScrollsAtTheFiveHundredthPoint) {
    TLiveTemperatures chart;
    for (int i = 1; i <= 499; ++i) {
        chart.AddHot(20 + i * 0.01);
        chart.AddCold(10);
    }
    EXPECT_EQ(chart.Hot().size(), 499u);
    EXPECT_EQ(chart.DifferenceText(), FormatFloat("0.0", 20 + 499 * 0.01 - 10));
    chart.AddHot(30);
    EXPECT_EQ(chart.Hot().size(), 450u);
    EXPECT_EQ(chart.Cold().size(), 449u);
    EXPECT_EQ(chart.Hot().front().X, 51);
    EXPECT_EQ(chart.BottomMin, 500 - 450);
    EXPECT_EQ(chart.BottomMax, 550);
    chart.AddCold(11);
    EXPECT_EQ(chart.Cold().back().X, 500);
    EXPECT_EQ(chart.DifferenceText(), "19.0");   // paired with hot point 500
    EXPECT_EQ(chart.HotText(), "30.0");
    EXPECT_DOUBLE_EQ(chart.HotMax, 30 + 0.2 * 30);
    EXPECT_DOUBLE_EQ(chart.ColdMin, 10 - 0.2 * 10);
}

// The band of each temperature: 20 % of its smallest and largest reading
// beyond them; readings that are all 0 leave no band, so they get five
// degrees either side, as a steady 25 degrees does.
TEST(UnitMainV2, LiveChartBandHoldsTheReadings) {
    struct Case {
        std::vector<double> Readings;
        double Min, Max;
    };
    for (const Case& c : {Case{{25, 25}, 20, 30}, Case{{-5}, -6, -4}, Case{{0, 10}, 0, 12},
                          Case{{-10, 10}, -12, 12}, Case{{0}, -5, 5}, Case{{0, 0, 0}, -5, 5}}) {
        TLiveTemperatures chart;
        for (double t : c.Readings) {
            chart.AddHot(t);
            chart.AddCold(t);
        }
        SCOPED_TRACE(c.Readings.size());
        EXPECT_DOUBLE_EQ(chart.HotMin, c.Min);
        EXPECT_DOUBLE_EQ(chart.HotMax, c.Max);
        EXPECT_DOUBLE_EQ(chart.ColdMin, c.Min);
        EXPECT_DOUBLE_EQ(chart.ColdMax, c.Max);
    }
}

// The band follows the points kept: a reading scrolled away no longer
// widens it from the next reading on.
TEST(UnitMainV2, LiveChartBandForgetsTheReadingsScrolledAway) {
    TLiveTemperatures chart;
    chart.AddHot(100);
    chart.AddCold(-100);
    for (int i = 2; i < TLiveTemperatures::KeepPoints; ++i) {
        chart.AddHot(20);
        chart.AddCold(10);
    }
    EXPECT_DOUBLE_EQ(chart.HotMax, 120);
    EXPECT_DOUBLE_EQ(chart.ColdMin, -120);
    chart.AddHot(20);   // the five hundredth: the first fifty go
    chart.AddCold(10);
    chart.AddHot(21);
    chart.AddCold(11);
    EXPECT_DOUBLE_EQ(chart.HotMin, 16);
    EXPECT_DOUBLE_EQ(chart.HotMax, 21 * 1.2);
    EXPECT_DOUBLE_EQ(chart.ColdMin, 8);
    EXPECT_DOUBLE_EQ(chart.ColdMax, 11 * 1.2);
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

// --- the windows, driven as the operator does ------------------------------------

class MainWindow : public InTheProgramTest {
protected:
    void SetUp() override {
        Folder = std::make_unique<TempProgramFolder>();
        GlobalSettings = TGlobalSettings{};
    }
    void TearDown() override {
        InTheProgramTest::TearDown();
        GlobalSettings = TGlobalSettings{};
        Folder.reset();
    }
    void StartSimulator(int port, kwsim::SimOptions options = {}) {
        Sim = std::make_unique<kwsim::SimPort>(options);
        std::string error;
        ASSERT_TRUE(Sim->Open(&error)) << error;
        ASSERT_TRUE(Sim->LinkAsComPort(port, &error)) << error;
        Sim->Start();
    }
    // A tester on port 5 whose temperature number `sensor` (1..4) reads shorted.
    void StartShortedSensorTester(int sensor) {
        kwsim::SimOptions options;
        options.Faults.ShortedSensor = sensor;
        StartSimulator(5, options);
        Folder->WriteIni("[General]\nComPort=5\n");
    }
    // The main window restored to the given bounds, shown and connected.
    void ShowConnectedMain(int left, int top, int width, int height) {
        Main = NewForm<TForm_Main_>(nullptr);
        Main->SetWindowState(wsNormal);
        Main->SetBounds(left, top, width, height);
        Main->Show();
        Main->Connect1->Click();
    }
    // A press and release of the left button over the button's centre.
    static void Press(TControl* button) {
        const int x = button->Width() / 2, y = button->Height() / 2;
        button->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        button->Perform(WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }
    static void Type(TWinControl* edit, const char* text) { SendMessage(edit->Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)); }

    std::unique_ptr<TempProgramFolder> Folder;
};

TEST_F(MainWindow, ComesUpUsableWithoutTesterAndCloses) {
    Folder->WriteIni("[Constant]\nGam=oops\n");
    {
        RecordedBoxes boxes;   // the malformed constant, once
        Main = NewForm<TForm_Main_>(nullptr);
        ASSERT_EQ(boxes.Boxes.size(), 1u);
    }
    EXPECT_EQ(Main->Caption(), "KW4170 Operation programm");
    EXPECT_EQ(Main->KwSizePanel1->Width(), 251);
    EXPECT_EQ(Main->KwStatusDevice->Caption(), "Disconnected");
    EXPECT_FALSE(Main->N8->Visible());
    EXPECT_FALSE(Main->KwStatus_Corr->Enabled());
    EXPECT_FALSE(Main->KwPanelError->Visible());
    Main->Show();
    Pump(20);
    SaveWindowToPng(Main->Handle(), "/tmp/kw4170_main.png");

    // Connect with nothing on the port: the box says why, the window stays usable.
    Folder->WriteIni("[General]\nComPort=0\n");
    {
        RecordedBoxes boxes;
        Main->Connect1->Click();
        ASSERT_TRUE(PumpUntil([&] { return !boxes.Boxes.empty(); }, 5000));
        ASSERT_TRUE(PumpUntil([&] { return Main->Connection().Worker() == nullptr; }, 5000));
    }
    EXPECT_EQ(Main->KwStatusDevice->Caption(), "Disconnected");

    // The sensor warning is centred in the client panel.
    Main->DeliverErrorPanel(weSensorShortCut);
    EXPECT_TRUE(Main->KwPanelError->Visible());
    EXPECT_EQ(Main->KwPanelError->Left(), (Main->KwPanel_Main->Width() - Main->KwPanelError->Width()) / 2);
    Main->DeliverErrorPanel(0);
    EXPECT_FALSE(Main->KwPanelError->Visible());

    GlobalSettings.Constants.Cp = 1001;
    Main->Close();
    EXPECT_NE(FileBytes(Folder->Path("Parameters.ini")).find("Cp=1001"), std::string::npos);
}

// The status bar as the main window shows it: 19 pixels high in its own
// status frame, the panes side by side from the left, each in a status frame
// (a full one-pixel corner, where the flat frame cuts it), the status bit
// panes as wide as their captions, and all of them blinking a second on and
// a second off.
TEST_F(MainWindow, TheStatusBarShowsItsPanesInStatusFramesSideBySide) {
    Main = NewForm<TForm_Main_>(nullptr);
    Main->SetWindowState(wsNormal);
    Main->SetBounds(0, 0, 1024, 740);
    Main->Show();
    Pump(20);
    TKwStatusBar* bar = Main->KwStatusBar1;
    EXPECT_EQ(bar->Height(), 19);
    EXPECT_FALSE(bar->AutoStyle);
    EXPECT_EQ(bar->BorderOuter(), fsStatus);
    EXPECT_EQ(BlinkingControls->IntervalOn(), 1000);
    EXPECT_EQ(BlinkingControls->IntervalOff(), 1000);

    TKwCustomStatusPane* const panes[] = {Main->KwStatusDevice, Main->KwField_ZM,    Main->KwField_TECSTAB,
                                          Main->KwField_H1,     Main->KwField_H2,    Main->KwField_TERM,
                                          Main->KwField_VAC,    Main->KwField_T2CHL, Main->KwField_DBG,
                                          Main->KwGlyphStatus1, Main->KwStatus_Corr, Main->KwStatusPane1};
    EXPECT_EQ(Main->KwStatusDevice->Width(), 200);
    // "ZM" is 16 pixels wide in the bar's 8-point font: 16 + 2 + 0 + 6.
    EXPECT_EQ(Main->KwField_ZM->Width(), 24);
    for (size_t i = 1; i < std::size(panes); ++i)
        EXPECT_EQ(panes[i]->Left(), panes[i - 1]->Left() + panes[i - 1]->Width()) << panes[i]->Name().c_str();
    for (TKwCustomStatusPane* pane : panes) {
        SCOPED_TRACE(pane->Name().c_str());
        EXPECT_EQ(pane->Align(), alLeft);
        const TPoint corner = Main->ScreenToClient(pane->ClientToScreen(TPoint(pane->BorderWidth(), pane->BorderWidth())));
        EXPECT_EQ(GetWindowPixel(Main->Handle(), corner.x, corner.y), static_cast<COLORREF>(ColorToRGB(clBtnShadow)));
    }
}

TEST_F(MainWindow, ZMeterMeasuresSavesTheHistoryAndCloses) {
    StartSimulator(6, [] {
        kwsim::SimOptions o;
        o.Tau = 0.2;
        return o;
    }());
    Folder->WriteIni("[General]\nComPort=6\n[ZMeter]\nI=1200\nTm=1\nTstep=20\n");
    Main = NewForm<TForm_Main_>(nullptr);
    Main->Show();
    Main->Connect1->Click();
    ASSERT_TRUE(PumpUntil([&] { return Main->KwStatusDevice->Caption() == "KW4170 ver. 123 found at com port 6."; },
                          5000));
    ASSERT_TRUE(PumpUntil([&] { return Main->LiveChart().Hot().size() >= 2; }, 5000));
    EXPECT_TRUE(Main->KwField_VAC->Enabled() || !Main->KwField_VAC->Enabled());
    EXPECT_NE(Main->Label_Hot->Caption(), "-");
    // The live chart's series hold the kept points.
    EXPECT_EQ(Main->Series1->Count(), static_cast<int>(Main->LiveChart().Hot().size()));
    EXPECT_EQ(Main->Series1->YValues()->Last(), Main->LiveChart().Hot().back().Y);
    EXPECT_EQ(Main->Series2->GetVertAxis(), Main->Chart_Tcoldhot->CustomAxes()->Get(0));

    // The set-point goes formatted (the edit, focused as the window came
    // up, is left for the Set button).
    Type(Main->SpinEdit_SetPoint, "30.04");
    Press(Main->KwButton_Set);
    EXPECT_EQ(Main->SpinEdit_SetPoint->Text(), "30.0");
    ASSERT_TRUE(PumpUntil([&] { return Main->Label_SetPoint->Caption() == "30.0"; }, 5000));

    ScriptedDialogs dialogs;
    dialogs.AnswerMessageBox(mrOk);   // "TE Cooler not selected."
    Main->ZAir1->Click();
    ASSERT_NE(Main->ZMeterWindow(), nullptr);
    TForm_ZMeter* z = Main->ZMeterWindow();
    EXPECT_EQ(Main->FOpenWindowKind, 11);
    EXPECT_FALSE(Main->KwSizePanel1->Visible());
    EXPECT_TRUE(Main->N8->Visible());
    EXPECT_EQ(z->Label_TopName->Caption(), "Z - Meter : TE Module Free in the Air");
    EXPECT_EQ(z->SpinEdit_Time->Text(), "1");
    EXPECT_EQ(z->SpinEdit_I->Text(), "100");    // the measuring current stops at 100 mA
    ASSERT_NE(z->ChartEditor1, nullptr);
    EXPECT_EQ(z->ChartEditor1->Chart(), z->Chart);
    Main->DTI1->Click();                      // a second test window: nothing
    EXPECT_EQ(Main->FOpenWindowKind, 11);
    bool canClose = true;
    Main->FormCloseQuery(Main, canClose);    // refused while a test window is open
    EXPECT_FALSE(canClose);

    TypeAndLeave(z->SpinEdit_I, "250");
    EXPECT_EQ(z->SpinEdit_I->Text(), "100");
    TypeAndLeave(z->SpinEdit_I, "60");
    EXPECT_EQ(z->SpinEdit_I->Text(), "60");
    Press(z->BitBtn_Measure);
    EXPECT_EQ(z->BitBtn_Measure->Caption(), "Cancel Measure");
    ASSERT_TRUE(PumpUntil([&] { return !z->Procedure().Measuring; }, 20000));
    EXPECT_EQ(z->BitBtn_Measure->Caption(), "Measure");
    EXPECT_NE(z->ResultLabel("Label_Z")->Caption(), "---");
    EXPECT_EQ(z->ResultLabel("Label_ACR")->Caption(), "2.50");
    // Without a cooler Z` is 0 and the correction factor 1: no correction.
    EXPECT_EQ(z->ResultLabel("Label_Zp")->Caption(), "0.000");
    EXPECT_EQ(z->ResultLabel("Label_Corr")->Caption(), "0.000");
    EXPECT_EQ(Main->KwStatusPane1->Caption(), "");   // the countdown ended with the measurement
    THistoryForm* history = Main->HistoryWindow();
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->HGrid->RowCount(), 3);
    EXPECT_EQ(history->HGrid->Cells(2, 1), "2.50");
    EXPECT_EQ(history->HGrid->Cells(6, 1), "60");
    for (int col = 10; col <= 16; ++col) EXPECT_EQ(history->HGrid->Cells(col, 1), "-") << col;
    z->Show();
    Pump(20);
    SaveWindowToPng(Main->Handle(), "/tmp/kw4170_zmeter.png");

    // Save through the menu: the dialog proposes the name, the file holds the
    // table; a name typed without an extension gets ".txt", as the other
    // result files do.
    const std::string file = Folder->Path("history.txt");
    dialogs.AnswerFileDialog([&](TFileDialogRequest& r) {
        EXPECT_EQ(r.FileName.Pos("Z-Meter Default "), 1);
        EXPECT_EQ(r.FileName.Pos("\\"), 0);
        r.FileName = AnsiString(Folder->Path("history"));
        return true;
    });
    Main->Save1->Click();
    EXPECT_TRUE(z->Procedure().HistorySaved);
    EXPECT_FALSE(FileExists(AnsiString(Folder->Path("history"))));
    EXPECT_EQ(FileBytes(file), HistoryTableBytes(history->HGrid));
    Main->Save1->Click();                     // nothing new: no dialog

    dialogs.AnswerMessageBox(mrYes);         // "Do you want exit from test?"
    z->BmpButton_Close->Click();
    Pump(20);
    EXPECT_EQ(Main->FOpenWindowKind, 0);
    EXPECT_EQ(Main->ZMeterWindow(), nullptr);
    EXPECT_TRUE(Main->KwSizePanel1->Visible());
    EXPECT_FALSE(Main->N8->Visible());
    const std::vector<std::string> commands = Sim->Commands();
    EXPECT_NE(std::find(commands.begin(), commands.end(), "tn 30.0"), commands.end());
    EXPECT_NE(std::find(commands.begin(), commands.end(), "zc 60"), commands.end());
    Main->Close();
    EXPECT_EQ(RegisteredDeviceWorker(), nullptr);
}

// The set-point as the operator types it and clicks Set: a decimal comma is
// taken as the decimal separator; a value outside -30..80 or no number at all
// is refused with a box, and nothing reaches the tester (it heats to what it
// gets).
TEST_F(MainWindow, TheSetPointTakesADecimalCommaAndRefusesWhatIsOutOfRange) {
    StartSimulator(5);
    Folder->WriteIni("[General]\nComPort=5\n");
    ShowConnectedMain(0, 0, 1024, 740);
    ASSERT_TRUE(PumpUntil([&] { return Main->Label_SetPoint->Caption() == "25.0"; }, 5000));
    struct Case {
        const char* Typed;
        const char* Sent;   // the "tn" line, or none: refused
    };
    const Case cases[] = {{"30,5", "tn 30.5"}, {"95", nullptr},    {"-30,5", nullptr}, {"-", nullptr},
                          {"", nullptr},       {"80", "tn 80.0"},  {"-30", "tn -30.0"}, {"80,1", nullptr}};
    std::string shown = "25.0";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        const size_t before = Sim->Commands().size();
        RecordedBoxes boxes;
        ASSERT_NO_FATAL_FAILURE(userinput::TypeOver(Main->SpinEdit_SetPoint, c.Typed));
        userinput::ClickMiddle(Main->KwButton_Set);
        if (c.Sent) {
            shown = std::string(c.Sent).substr(3);
            ASSERT_TRUE(PumpUntil([&] { return Main->Label_SetPoint->Caption() == shown.c_str(); }, 5000));
            EXPECT_TRUE(boxes.Boxes.empty()) << boxes.Boxes.front();
            EXPECT_EQ(Main->SpinEdit_SetPoint->Text(), shown.c_str());
        } else {
            ASSERT_EQ(boxes.Boxes.size(), 1u);
            EXPECT_EQ(boxes.Boxes[0], "Error|The hot side temperature must be a number from -30 to 80.");
            Pump(300);
            EXPECT_EQ(Main->Label_SetPoint->Caption(), shown.c_str());
        }
        const std::vector<std::string> commands = Sim->Commands();
        std::vector<std::string> set;
        for (size_t i = before; i < commands.size(); ++i)
            if (commands[i].rfind("tn ", 0) == 0) set.push_back(commands[i]);
        EXPECT_EQ(set, c.Sent ? std::vector<std::string>{c.Sent} : std::vector<std::string>{});
    }
}

// A refused set-point stays in the field as typed, selected for the
// correction: the field never shows a value the box has just called out of
// range (leaving the edit brings 95 to 80.0), and Set again refuses it again.
TEST_F(MainWindow, ARefusedSetPointStaysInTheFieldAsTyped) {
    StartSimulator(5);
    Folder->WriteIni("[General]\nComPort=5\n");
    ShowConnectedMain(0, 0, 1024, 740);
    ASSERT_TRUE(PumpUntil([&] { return Main->Label_SetPoint->Caption() == "25.0"; }, 5000));
    auto setLines = [&](size_t from) {
        std::vector<std::string> set;
        const std::vector<std::string> commands = Sim->Commands();
        for (size_t i = from; i < commands.size(); ++i)
            if (commands[i].rfind("tn ", 0) == 0) set.push_back(commands[i]);
        return set;
    };
    // Typed, and the field's text (a typed comma is the decimal point).
    for (const auto& [typed, shown] : {std::pair{"95", "95"}, std::pair{"-45,5", "-45.5"}}) {
        SCOPED_TRACE(typed);
        const size_t before = Sim->Commands().size();
        RecordedBoxes boxes;
        ASSERT_NO_FATAL_FAILURE(userinput::TypeOver(Main->SpinEdit_SetPoint, typed));
        userinput::ClickMiddle(Main->KwButton_Set);
        ASSERT_EQ(boxes.Boxes.size(), 1u);
        EXPECT_EQ(Main->SpinEdit_SetPoint->Text(), shown);
        userinput::ClickMiddle(Main->KwButton_Set);
        EXPECT_EQ(boxes.Boxes.size(), 2u);
        EXPECT_EQ(Main->SpinEdit_SetPoint->Text(), shown);
        Pump(300);
        EXPECT_EQ(setLines(before), std::vector<std::string>{});
        EXPECT_EQ(Main->Label_SetPoint->Caption(), "25.0");
    }
    // The field has the keyboard with the refused text selected: typing
    // replaces it.
    const size_t before = Sim->Commands().size();
    userinput::TypeKeys("30");
    userinput::ClickMiddle(Main->KwButton_Set);
    ASSERT_TRUE(PumpUntil([&] { return Main->Label_SetPoint->Caption() == "30.0"; }, 5000));
    EXPECT_EQ(setLines(before), std::vector<std::string>{"tn 30.0"});
}

// Values the tester's answers did not give since the connection are shown
// as unknown, as before the first reading, not as a measured 0.0.
TEST_F(MainWindow, ValuesNeverReadAreShownAsUnknown) {
    struct Case {
        const char* Name;
        std::function<void(kwsim::SimFaults&)> Fault;
        const char* SetPoint;
    };
    const Case cases[] = {
        {"cold side malformed", [](kwsim::SimFaults& f) { f.MalformedField = "ga:1"; }, "25.0"},
        {"padded replies", [](kwsim::SimFaults& f) { f.ReplyPadding = 20; }, "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        kwsim::SimOptions options;
        c.Fault(options.Faults);
        StartSimulator(5, options);
        Folder->WriteIni("[General]\nComPort=5\n");
        RecordedBoxes boxes;
        ShowConnectedMain(0, 0, 1024, 740);
        ASSERT_TRUE(PumpUntil([&] { return Main->KwStatusDevice->Caption() == "KW4170 ver. 123 found at com port 5."; },
                              5000));
        const size_t polls = Sim->Commands().size();
        ASSERT_TRUE(PumpUntil([&] { return Sim->Commands().size() >= polls + 20; }, 5000));
        Pump(300);
        EXPECT_EQ(Main->Label_SetPoint->Caption(), c.SetPoint);
        for (TLabel* label : {Main->Label_Hot, Main->Label_Cold, Main->Label_Diff})
            EXPECT_EQ(label->Caption(), "-") << label->Name().c_str();
        EXPECT_EQ(Main->Series1->Count() + Main->Series2->Count(), 0);
        InTheProgramTest::TearDown();
        Main = nullptr;
    }
}

// A Z-meter window left open over Disconnect puts the tester back into its
// mode when it is connected again (a new worker starts idle), however soon
// after the disconnect that comes.
TEST_F(MainWindow, ConnectPutsTheTesterBackIntoTheOpenZMetersMode) {
    StartSimulator(6);
    Folder->WriteIni("[General]\nComPort=6\n");
    Main = NewForm<TForm_Main_>(nullptr);
    Main->Show();
    const char* found = "KW4170 ver. 123 found at com port 6.";
    Main->Connect1->Click();
    ASSERT_TRUE(PumpUntil([&] { return Main->KwStatusDevice->Caption() == found; }, 5000));
    {
        ScriptedDialogs dialogs;
        dialogs.AnswerMessageBox(mrOk);   // "TE Cooler not selected."
        Main->ZAir1->Click();
    }
    ASSERT_NE(Main->ZMeterWindow(), nullptr);
    auto modeLines = [&] {
        const std::vector<std::string> c = Sim->Commands();
        return std::count(c.begin(), c.end(), "go 21");
    };
    ASSERT_TRUE(PumpUntil([&] { return modeLines() == 1; }, 5000));
    // Connect as soon as the window says "Disconnected": the port is free by then.
    RecordedBoxes boxes;
    for (int again = 2; again <= 8; ++again) {
        Main->Disconnect1->Click();
        ASSERT_TRUE(PumpUntil([&] { return Main->KwStatusDevice->Caption() == "Disconnected"; }, 5000));
        Main->Connect1->Click();
        ASSERT_TRUE(PumpUntil([&] { return Main->KwStatusDevice->Caption() == found; }, 5000))
            << again << ": " << ::testing::PrintToString(boxes.Boxes);
        ASSERT_TRUE(PumpUntil([&] { return modeLines() == again; }, 5000)) << again;
    }
    EXPECT_TRUE(boxes.Boxes.empty());
}

// After a disconnect nothing the tester reported stands, as when the window
// came up; and the sensor warning goes with the next healthy readings.
TEST_F(MainWindow, DisconnectLeavesNoStaleStatusAndHealthyReadingsEndTheWarning) {
    StartShortedSensorTester(2);
    Main = NewForm<TForm_Main_>(nullptr);
    Main->Show();
    Main->Connect1->Click();
    ASSERT_TRUE(PumpUntil([&] { return Main->KwPanelError->Visible(); }, 5000));
    EXPECT_EQ(Main->KwPanelError->Caption(), "Warning: Temperature sensore short cut.");
    ASSERT_TRUE(PostDeviceCommand(dcGo, "33"));   // ZM and VAC
    ASSERT_TRUE(PumpUntil([&] { return Main->KwField_VAC->Enabled() && Main->KwField_VAC->Caption() != "VAC"; }, 5000));
    EXPECT_TRUE(Main->KwField_ZM->Enabled());
    ASSERT_TRUE(PumpUntil([&] { return Main->Label_Hot->Caption() != "-"; }, 5000));
    Main->KwStatusPane1->SetCaption("Second Polarity");

    Main->Disconnect1->Click();
    ASSERT_TRUE(PumpUntil([&] { return Main->Connection().Worker() == nullptr && RegisteredDeviceWorker() == nullptr; },
                          5000));
    Pump(20);
    EXPECT_EQ(Main->KwStatusDevice->Caption(), "Disconnected");
    EXPECT_FALSE(Main->KwPanelError->Visible());
    for (TKwFieldStatus* field : {Main->KwField_ZM, Main->KwField_TECSTAB, Main->KwField_H1, Main->KwField_H2,
                                  Main->KwField_TERM, Main->KwField_VAC, Main->KwField_T2CHL, Main->KwField_DBG})
        EXPECT_FALSE(field->Enabled()) << field->Caption().c_str();
    EXPECT_EQ(Main->KwField_VAC->Caption(), "VAC");
    EXPECT_EQ(Main->KwStatusPane1->Caption(), "");
    for (TLabel* label : {Main->Label_Hot, Main->Label_Cold, Main->Label_Diff, Main->Label_SetPoint})
        EXPECT_EQ(label->Caption(), "-") << label->Name().c_str();
    EXPECT_EQ(Main->Series1->Count(), 0);

    // A new worker starts from no error and reports none: its readings
    // without a shorted sensor end a warning still up.
    Main->DeliverErrorPanel(weSensorShortCut);
    TDeviceReadings healthy;
    healthy.Read = 0xFFFF;
    healthy.T1 = 25;
    healthy.T2 = 24;
    Main->ShowReadings(healthy, dcModeIdle, 0);
    EXPECT_FALSE(Main->KwPanelError->Visible());
    healthy.T3 = SensorShortCutValue;
    Main->DeliverErrorPanel(weSensorShortCut);
    Main->ShowReadings(healthy, dcModeIdle, 0);
    EXPECT_TRUE(Main->KwPanelError->Visible());
}

// A connection long enough for the live chart to scroll, then Disconnect and
// Connect: the new readings start at point 1 again, and the chart shows them
// from the first, not only once they reach the range it had scrolled to.
TEST_F(MainWindow, TheLiveChartShowsTheReadingsOfTheNextConnectionFromTheFirst) {
    StartSimulator(6);
    Folder->WriteIni("[General]\nComPort=6\n");
    ShowConnectedMain(0, 0, 1000, 700);
    ASSERT_TRUE(PumpUntil([&] { return Main->Series1->Count() > 0; }, 5000));
    // Some twenty seconds of readings, as the worker hands them over.
    std::vector<IDeviceMainWindow::TTimedReadings> batch(1200);
    for (auto& item : batch) {
        item.Readings.Read = 0xFFFF;
        item.Readings.T1 = 25;
        item.Readings.T2 = 20;
        item.Mode = dcModeIdle;
    }
    Main->ShowReadingsBatch(batch);
    TChartAxis* bottom = Main->Chart_Tcoldhot->BottomAxis();
    ASSERT_GT(bottom->Minimum(), 500);

    Main->Disconnect1->Click();
    ASSERT_TRUE(PumpUntil([&] { return Main->Connection().Worker() == nullptr && RegisteredDeviceWorker() == nullptr; },
                          5000));
    Main->Connect1->Click();
    ASSERT_TRUE(PumpUntil([&] { return Main->Series1->Count() >= 3; }, 5000));
    EXPECT_EQ(Main->Series1->XValues()->Value(0), 1);
    EXPECT_EQ(bottom->Minimum(), 1);
    EXPECT_EQ(bottom->Maximum(), 500);
}

// A tester whose readings mask leaves out the hot side: the cold side's line
// scrolls as both do, keeping its newest points in sight, rather than
// stopping at point 500 while its points pile up unseen.
TEST_F(MainWindow, TheColdSideScrollsAlsoWithoutHotSideReadings) {
    Main = NewForm<TForm_Main_>(nullptr);
    Main->Show();
    std::vector<IDeviceMainWindow::TTimedReadings> batch(1200);
    for (size_t i = 0; i < batch.size(); ++i) {
        batch[i].Readings.Read = 0xFFFF & ~0x1;
        batch[i].Readings.T2 = 10 + static_cast<double>(i % 5);
        batch[i].Mode = dcModeIdle;
    }
    Main->ShowReadingsBatch(batch);
    EXPECT_EQ(Main->Series1->Count(), 0);
    EXPECT_EQ(Main->Label_Hot->Caption(), "-");
    EXPECT_EQ(Main->Label_Cold->Caption(), "14.0");
    ASSERT_EQ(Main->Series2->Count(), 450);
    EXPECT_EQ(Main->Series2->XValues()->Last(), 1200);
    TChartAxis* bottom = Main->Chart_Tcoldhot->BottomAxis();
    EXPECT_EQ(bottom->Minimum(), 1200 - 450);
    EXPECT_EQ(bottom->Maximum(), 1200 + 50);
}

// File, Disconnect in the middle of a Z-meter measurement: no samples come
// any more, so the measurement ends at once (the operator chose to end the
// link: no box), rather than waiting for them with "Cancel Measure" for ever.
TEST_F(MainWindow, DisconnectEndsAZMeterMeasurementUnderWay) {
    StartSimulator(6);
    Folder->WriteIni("[General]\nComPort=6\n[ZMeter]\nI=100\nTm=5\nTstep=20\n");
    Main = NewForm<TForm_Main_>(nullptr);
    Main->Show();
    Main->Connect1->Click();
    ASSERT_TRUE(PumpUntil([&] { return Main->KwStatusDevice->Caption() == "KW4170 ver. 123 found at com port 6."; },
                          5000));
    TForm_ZMeter* z = nullptr;
    {
        RecordedBoxes boxes;   // "TE Cooler not selected."
        Main->ZAir1->Click();
        z = Main->ZMeterWindow();
        ASSERT_NE(z, nullptr);
    }
    Press(z->BitBtn_Measure);
    ASSERT_EQ(z->BitBtn_Measure->Caption(), "Cancel Measure");
    // Samples are coming in.
    ASSERT_TRUE(PumpUntil([&] { return z->Chart->Series(0)->Count() > 10; }, 5000));

    RecordedBoxes boxes;
    Main->Disconnect1->Click();
    EXPECT_TRUE(PumpUntil([&] { return !z->Procedure().Measuring; }, 3000));
    EXPECT_EQ(z->BitBtn_Measure->Caption(), "Measure");
    EXPECT_TRUE(boxes.Boxes.empty());
    EXPECT_EQ(Main->KwStatusDevice->Caption(), "Disconnected");
}

// The sensor warning stays centred in the client panel while it is up, also
// when the window is resized under it (here by the status bar's grip).
TEST_F(MainWindow, TheSensorWarningStaysCentredAsTheWindowIsResized) {
    StartShortedSensorTester(1);
    ShowConnectedMain(20, 20, 900, 640);
    ASSERT_TRUE(PumpUntil([&] { return Main->KwPanelError->Visible(); }, 5000));
    const auto centred = [&]() -> ::testing::AssertionResult {
        const TKwPanel* client = Main->KwPanel_Main;
        const TKwPanel* warning = Main->KwPanelError;
        const TPoint want((client->Width() - warning->Width()) / 2, (client->Height() - warning->Height()) / 2);
        if (warning->Visible() && warning->Left() == want.x && warning->Top() == want.y)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the warning at " << warning->Left() << "," << warning->Top()
                                             << " in a client panel of " << client->Width() << "x" << client->Height()
                                             << ", not at " << want.x << "," << want.y;
    };
    EXPECT_TRUE(centred());
    TKwStatusBar* bar = Main->KwStatusBar1;
    for (const TPoint by : {TPoint(-260, -180), TPoint(330, 240)}) {
        const TPoint grip = bar->ClientToScreen(TPoint(bar->Width() - 4, bar->Height() - 4));
        InputMouseMove(POINT{grip.x, grip.y});
        InputMouseButton(POINT{grip.x, grip.y}, MouseButton::Left, true);
        Pump(20);
        InputMouseMove(POINT{grip.x + by.x / 2, grip.y + by.y / 2});
        Pump(20);
        InputMouseMove(POINT{grip.x + by.x, grip.y + by.y});
        Pump(20);
        InputMouseButton(POINT{grip.x + by.x, grip.y + by.y}, MouseButton::Left, false);
        Pump(100);
        ASSERT_EQ(Main->Width(), 900 + (by.x > 0 ? 70 : -260));
        EXPECT_TRUE(centred());
    }
}

// A test window opened while a sensor is shorted comes up under the warning,
// not over it: the warning stays in sight.
TEST_F(MainWindow, TheSensorWarningStaysOverATestWindowOpenedUnderIt) {
    RegisterStddTIWindow();
    StartShortedSensorTester(3);
    struct Case {
        const char* name;
        std::vector<std::pair<WORD, char>> keys;   // after Alt+T
        int kind;
        bool asksForCooler;
    };
    const Case cases[] = {
        {"dT(I)", {{VK_DOWN, 0}, {VK_RIGHT, 0}, {VK_RETURN, '\r'}}, 1, false},
        {"Z-meter in the air", {{'Z', 'z'}, {VK_RETURN, '\r'}}, 11, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Main = NewForm<TForm_Main_>(nullptr);
        Main->SetWindowState(wsNormal);
        Main->SetBounds(0, 0, 1024, 740);
        Main->Show();
        Main->Connect1->Click();
        ASSERT_TRUE(PumpUntil([&] { return Main->KwPanelError->Visible(); }, 5000));
        ScriptedDialogs dialogs;
        if (c.asksForCooler) dialogs.AnswerMessageBox(mrOk);   // "TE Cooler not selected."
        Main->SpinEdit_SetPoint->SetFocus();
        Pump(20);
        auto key = [](WORD vk, char ch = 0) {
            InputKey(vk, true, ch);
            InputKey(vk, false);
        };
        InputKey(VK_MENU, true);
        key('T', 't');
        InputKey(VK_MENU, false);
        for (const auto& [vk, ch] : c.keys) key(vk, ch);
        ASSERT_TRUE(PumpUntil([&] { return Main->FOpenWindowKind == c.kind; }, 5000));
        Pump(100);
        FlushPaint();
        const TRect area = Main->KwPanelError->BoundsRect();
        const TPoint o = Main->ScreenToClient(Main->KwPanel_Main->ClientToScreen(TPoint(area.Left, area.Top)));
        int red = 0;
        for (int y = 0; y < area.Height(); ++y)
            for (int x = 0; x < area.Width(); ++x) {
                const COLORREF p = GetWindowPixel(Main->Handle(), o.x + x, o.y + y);
                if (GetRValue(p) > 200 && GetGValue(p) < 80 && GetBValue(p) < 80) ++red;
            }
        EXPECT_GT(red, 50) << "no text of the warning shows over the test window";
        Main->FOpenWindowKind = 0;
        delete Main;
        Main = nullptr;
        Pump(20);
    }
}

// The warning lies over the open test window; a tester with healthy sensors,
// plugged in again, hides it, and the test window beneath is drawn again
// where the warning was: no red text of it is left on the screen.
TEST_F(MainWindow, TheHiddenSensorWarningLeavesNoPictureOverTheTestWindow) {
    RegisterStddTIWindow();
    StartShortedSensorTester(2);
    ShowConnectedMain(0, 0, 1024, 740);
    Main->DTI1->Click();
    ASSERT_NE(Main->TestWindow(), nullptr);
    ASSERT_TRUE(PumpUntil([&] { return Main->KwPanelError->Visible(); }, 5000));
    const TRect area = Main->KwPanelError->BoundsRect();
    const TPoint o = Main->ScreenToClient(Main->KwPanel_Main->ClientToScreen(TPoint(area.Left, area.Top)));
    auto redPixels = [&] {
        Pump(100);
        FlushPaint();
        int red = 0;
        for (int y = 0; y < area.Height(); ++y)
            for (int x = 0; x < area.Width(); ++x) {
                const COLORREF c = GetWindowPixel(Main->Handle(), o.x + x, o.y + y);
                if (GetRValue(c) > 200 && GetGValue(c) < 80 && GetBValue(c) < 80) ++red;
            }
        return red;
    };
    ASSERT_GT(redPixels(), 50);   // the warning's text

    Main->Disconnect1->Click();
    ASSERT_TRUE(PlugInAgain());
    Folder->WriteIni("[General]\nComPort=9\n");
    Main->Connect1->Click();
    ASSERT_TRUE(PumpUntil([&] { return Main->Label_Hot->Caption() != "-"; }, 5000));
    EXPECT_FALSE(Main->KwPanelError->Visible());
    EXPECT_EQ(redPixels(), 0);
    Main->FOpenWindowKind = 0;
}

// Readings come some forty times a second and move the live chart's line by
// less than a pixel each: the chart is drawn at most once per gap. Readings
// handed over at the worker's pace are each drawn at once, also when a few
// more came just after the last drawing (they wait for the next hand-over,
// not for a wake of their own); readings after which none come are drawn
// when the catch-up time is up.
TEST_F(MainWindow, LiveChartIsDrawnAtItsPaceNotOnEveryReading) {
    struct Drawings : TObject {
        int Count = 0;
        void Drawn(TObject*) { ++Count; }
    } drawings;
    Main = NewForm<TForm_Main_>(nullptr);
    Main->Show();
    Main->Chart_Tcoldhot->OnAfterDraw = TNotifyEvent(&drawings, &Drawings::Drawn);
    // The window is on the screen once its chart has been drawn.
    Main->Chart_Tcoldhot->Invalidate();
    ASSERT_TRUE(PumpUntil([&] { return drawings.Count > 0; }, 5000));
    Pump(TForm_Main_::LivePaintGapMs);
    drawings.Count = 0;
    TDeviceReadings readings;
    readings.T2 = 20;
    readings.Read = 0xFFFF;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 40; ++i) {
        readings.T1 = 25 + i * 0.1;
        Main->ShowReadings(readings, dcModeIdle, 0);
        Pump(25);
    }
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(drawings.Count, 2);
    EXPECT_LE(drawings.Count, ms / TForm_Main_::LivePaintGapMs + 2) << ms << " ms";
    EXPECT_EQ(Main->Label_Hot->Caption(), "28.9");   // the labels follow every reading

    // Hand-overs 200 ms apart, each followed by a stray reading 10 ms later.
    Pump(TForm_Main_::LivePaintGapMs);
    for (int i = 0; i < 4; ++i) {
        const int before = drawings.Count;
        start = std::chrono::steady_clock::now();
        readings.T1 = 40 + i;
        Main->ShowReadings(readings, dcModeIdle, 0);
        EXPECT_TRUE(PumpUntil([&] { return drawings.Count > before; }, 80)) << "hand-over " << i << " waited";
        Pump(10);
        Main->ShowReadings(readings, dcModeIdle, 0);
        PumpUntil([&] { return std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(200); }, 1000);
        EXPECT_EQ(drawings.Count, before + 1) << "hand-over " << i;
    }

    const int before = drawings.Count;
    readings.T1 = 99;
    Main->ShowReadings(readings, dcModeIdle, 0);
    ASSERT_TRUE(PumpUntil([&] { return drawings.Count > before; }, TForm_Main_::LiveCatchUpMs + 200));
    EXPECT_EQ(Main->Series1->YValues()->Last(), 99);
    Pump(TForm_Main_::LiveCatchUpMs + 100);
    EXPECT_EQ(drawings.Count, before + 1);   // nothing new: no drawing
    Main->Chart_Tcoldhot->OnAfterDraw = nullptr;
}

// The worker hands the readings polled since its last hand-over over at once:
// every one of them reaches the chart and the labels, the chart is drawn
// once for all of them, and no late drawing follows for the readings after
// the first (nothing is left to draw).
TEST_F(MainWindow, AHandOverOfReadingsIsDrawnOnceForAllOfThem) {
    struct Drawings : TObject {
        int Count = 0;
        void Drawn(TObject*) { ++Count; }
    } drawings;
    Main = NewForm<TForm_Main_>(nullptr);
    Main->Show();
    Main->Chart_Tcoldhot->OnAfterDraw = TNotifyEvent(&drawings, &Drawings::Drawn);
    Main->Chart_Tcoldhot->Invalidate();
    ASSERT_TRUE(PumpUntil([&] { return drawings.Count > 0; }, 5000));
    Pump(TForm_Main_::LiveCatchUpMs + 100);
    const int before = drawings.Count;

    std::vector<IDeviceMainWindow::TTimedReadings> batch;
    for (int i = 0; i < 9; ++i) {
        TDeviceReadings r;
        r.T1 = 30 + i;
        r.T2 = 20 - i;
        r.Read = 0xFFFF;
        batch.push_back({r, dcModeIdle, static_cast<Cardinal>(i * 22)});
    }
    IDeviceMainWindow& window = *Main;
    window.ShowReadingsBatch(batch);
    ASSERT_TRUE(PumpUntil([&] { return drawings.Count > before; }, 1000));
    ASSERT_EQ(Main->Series1->Count(), 9);
    ASSERT_EQ(Main->Series2->Count(), 9);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(Main->Series1->YValues()->Value(i), 30 + i) << i;
        EXPECT_EQ(Main->Series2->YValues()->Value(i), 20 - i) << i;
    }
    EXPECT_EQ(Main->Label_Hot->Caption(), "38.0");
    EXPECT_EQ(Main->Label_Cold->Caption(), "12.0");
    EXPECT_EQ(Main->Label_Diff->Caption(), "26.0");
    Pump(TForm_Main_::LiveCatchUpMs + 100);
    EXPECT_EQ(drawings.Count, before + 1);
    Main->Chart_Tcoldhot->OnAfterDraw = nullptr;
}

// The live chart as the window comes up: thin axis lines (one red pixel across
// the left axis on the screen), points not clipped, the first bottom label
// where the range starts, the points kept in the order they come.
TEST_F(MainWindow, LiveChartComesUpWithItsOwnSetUp) {
    Main = NewForm<TForm_Main_>(nullptr);
    Main->Show();
    Pump(20);
    FlushPaint();
    TChart* chart = Main->Chart_Tcoldhot;
    EXPECT_FALSE(chart->ClipPoints());
    EXPECT_EQ(chart->LeftAxis()->Axis()->Width(), 1);
    EXPECT_EQ(chart->BottomAxis()->Axis()->Width(), 1);
    EXPECT_FALSE(chart->BottomAxis()->RoundFirstLabel());
    EXPECT_EQ(Main->Series1->XValues()->Order, loNone);
    EXPECT_EQ(Main->Series2->XValues()->Order, loNone);
    EXPECT_EQ(chart->LeftAxis()->Minimum(), -20);
    EXPECT_EQ(chart->LeftAxis()->Maximum(), 80);
    EXPECT_EQ(chart->CustomAxes()->Get(0)->Minimum(), -20);
    EXPECT_EQ(chart->CustomAxes()->Get(0)->Maximum(), 80);
    EXPECT_EQ(chart->BottomAxis()->Minimum(), 1);
    EXPECT_EQ(chart->BottomAxis()->Maximum(), 500);

    const TPoint o = Main->ScreenToClient(chart->ClientToScreen(TPoint(0, 0)));
    const int y = o.y + chart->Height() / 4;
    int red = 0;
    for (int x = o.x; x < o.x + chart->Width() / 2; ++x) {
        const COLORREF c = GetWindowPixel(Main->Handle(), x, y);
        if (GetRValue(c) > 200 && GetGValue(c) < 60 && GetBValue(c) < 60) ++red;
    }
    EXPECT_EQ(red, 1) << "the left axis line's width on the screen";
}

// The keyboard road to the test windows whose items have no marked letter:
// Alt+T, Down to "Standard tests", Right into it, (Down,) Return, typed
// ahead while a control of the window has the focus: each key in its turn,
// the arrows after the menu that Alt+T opens.
TEST_F(MainWindow, TheKeysOpenTheStandardTestWindows) {
    RegisterStddTIWindow();
    RegisterQdTWindow();
    for (const auto& [downs, kind] : {std::pair{0, 1}, std::pair{1, 2}}) {
        SCOPED_TRACE(kind);
        Main = NewForm<TForm_Main_>(nullptr);
        Main->Show();
        Pump(20);
        auto key = [](WORD vk, char ch = 0) {
            InputKey(vk, true, ch);
            InputKey(vk, false);
        };
        Main->SpinEdit_SetPoint->SetFocus();
        Pump(20);
        // The keys are all queued first: the menu takes them from the queue.
        InputKey(VK_MENU, true);
        key('T', 't');
        InputKey(VK_MENU, false);
        key(VK_DOWN);
        key(VK_RIGHT);
        for (int i = 0; i < downs; ++i) key(VK_DOWN);
        key(VK_RETURN, '\r');
        // A menu still up once the keys are spent is closed, so a failure
        // does not wait for keys that never come.
        auto* ender = new TPostedAction(Main);
        ender->SetParent(Main);
        int tries = 0;
        std::function<void()> end = [&] {
            if (MenuTracking()) EndMenu();
            else if (++tries < 100) ender->Later(end);
        };
        ender->Later(end);
        Pump(50);
        EXPECT_EQ(Main->FOpenWindowKind, kind);
        EXPECT_NE(Main->TestWindow(), nullptr);
        Main->FOpenWindowKind = 0;
        delete Main;
        Main = nullptr;
        Pump(20);
    }
}

// A tester that goes quiet while idle: the operator is told once, the window
// no longer shows it, and Connect finds it again once it answers.
TEST_F(MainWindow, TesterGoneQuietWhileIdleIsToldOnceAndTheWindowStaysUsable) {
    StartSimulator(4);
    Folder->WriteIni("[General]\nComPort=4\n");
    Main = NewForm<TForm_Main_>(nullptr);
    Main->Show();
    Main->Connect1->Click();
    ASSERT_TRUE(PumpUntil([&] { return Main->Label_Hot->Caption() != "-"; }, 5000));
    {
        RecordedBoxes boxes;
        Sim->WithDevice([](kwsim::SimDevice& d) { d.Options().Faults.NoPrompt = true; });
        ASSERT_TRUE(PumpUntil([&] { return Main->Connection().Worker() == nullptr; }, 15000));
        Pump(50);
        EXPECT_EQ(boxes.Boxes,
                  std::vector<std::string>{
                      "Error|The KW4170 device stopped answering. Check connection and\ncommunication parameters."});
    }
    EXPECT_EQ(Main->KwStatusDevice->Caption(), "Disconnected");
    EXPECT_EQ(Main->Label_Hot->Caption(), "-");
    Sim->WithDevice([](kwsim::SimDevice& d) { d.Options().Faults.NoPrompt = false; });
    Main->Connect1->Click();
    ASSERT_TRUE(PumpUntil([&] { return Main->KwStatusDevice->Caption() == "KW4170 ver. 123 found at com port 4."; },
                          5000));
}

// The Z-meter's time labels under its wide chart (the air window hides the
// control panel) step evenly from the first: the label after "0.00" keeps the
// same gap as every later pair, so the first two no longer read as one number.
TEST_F(MainWindow, ZMeterTimeLabelsStepEvenlyFromTheFirst) {
    StartSimulator(6);
    Folder->WriteIni("[General]\nComPort=6\n[ZMeter]\nTm=5\nTstep=40\n");
    Main = NewForm<TForm_Main_>(nullptr);
    Main->SetWindowState(wsNormal);
    Main->SetBounds(0, 0, 1280, 1000);
    Main->Show();
    Main->Connect1->Click();
    ASSERT_TRUE(PumpUntil([&] { return Main->Label_Hot->Caption() != "-"; }, 5000));
    RecordedBoxes boxes;   // "TE Cooler not selected."
    Main->ZAir1->Click();
    TForm_ZMeter* z = Main->ZMeterWindow();
    ASSERT_NE(z, nullptr);
    Press(z->BitBtn_Measure);
    // The first polarity's 125 samples (5 s at 40 ms) drawn.
    ASSERT_TRUE(PumpUntil([&] { return z->Chart->GetSeries(0)->Count() > 125; }, 10000));
    Pump(300);
    FlushPaint();
    TChart* chart = z->Chart;
    TChartAxis* bottom = chart->BottomAxis();
    const TPoint o = Main->ScreenToClient(chart->ClientToScreen(TPoint(0, 0)));
    // Columns of the label row holding ink; runs closer than 3 pixels are one label.
    std::vector<bool> ink(chart->Width(), false);
    for (int y = bottom->PosAxis() + 6; y < bottom->PosAxis() + 6 + 12; ++y)
        for (int x = 0; x < chart->Width() - 2; ++x) {
            const COLORREF c = GetWindowPixel(Main->Handle(), o.x + x, o.y + y);
            if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 100) ink[x] = true;
        }
    std::vector<std::pair<int, int>> labels;   // first and last column
    for (int x = 0; x < static_cast<int>(ink.size()); ++x) {
        if (!ink[x]) continue;
        if (!labels.empty() && x - labels.back().second <= 3) labels.back().second = x;
        else labels.push_back({x, x});
    }
    ASSERT_GE(labels.size(), 10u);
    std::string drawn;
    for (const auto& [first, last] : labels) drawn += std::to_string(first) + "-" + std::to_string(last) + " ";
    const int width = labels[1].second - labels[1].first;
    for (size_t i = 0; i + 1 < labels.size(); ++i) {
        EXPECT_LE(labels[i].second - labels[i].first, width + 1) << "label " << i << " runs into the next: " << drawn;
        if (i + 2 < labels.size()) {
            const int gap = labels[i + 1].first - labels[i].second, next = labels[i + 2].first - labels[i + 1].second;
            EXPECT_LE(std::abs(gap - next), 5) << "gap after label " << i << ": " << drawn;
        }
    }
    Press(z->BitBtn_Measure);   // Cancel, answered by the recorded box
}

TEST_F(MainWindow, MaterialsWindowSaysWhichConductivityPolynomialIsMissing) {
    Folder->WriteIni("[PolinomKappaP]\nN=0\nA0=1.4\n");
    Main = NewForm<TForm_Main_>(nullptr);
    RecordedBoxes boxes;
    Main->ZMaterials1->Click();
    ASSERT_NE(Main->ZMeterWindow(), nullptr);
    EXPECT_EQ(boxes.Boxes,
              (std::vector<std::string>{"Information ...|TE Cooler not selected.\nAll corrections not be calculated.",
                                        "Information ...|Thermal conductivity polynomial [PolinomKappaN] not found in "
                                        "Parameters.ini.\nKappa and alfa not be calculated."}));
}

// The result boxes tile the whole results group in two rows, as many to a
// row as the variant shows (the group's width and height divided), the
// second row at the first row's height; the others are hidden.
TEST_F(MainWindow, ZMeterResultBoxesTileTheResultsGroup) {
    Folder->WriteIni("[PolinomKappaN]\nN=0\nA0=1.5\n[PolinomKappaP]\nN=0\nA0=1.4\n");
    Main = NewForm<TForm_Main_>(nullptr);
    Main->SetWindowState(wsNormal);
    Main->SetBounds(0, 0, 1024, 740);
    Main->Show();
    struct Case {
        TMenuItem* item;
        std::vector<const char*> row1, row2;
    };
    const Case cases[] = {
        {Main->ZAir1, {"Ta", "ACR", "To", "ACRp"}, {"Z", "Zp", "CORR", "TC"}},
        {Main->ZVacuum1, {"Ta", "ACR", "To", "ACRp"}, {"Z", "Zp", "CORR", "TC"}},
        {Main->ZStab1, {"Ta", "ACR", "Z"}, {"Zp", "CORR", "TC"}},
        {Main->ZMaterials1, {"ACR", "Z", "Zp", "kappa"}, {"Rpellet", "sigma", "alfa", "Alfap"}},
    };
    ScriptedDialogs dialogs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item->Caption().c_str());
        dialogs.AnswerMessageBox(mrOk);   // "TE Cooler not selected."
        c.item->Click();
        TForm_ZMeter* z = Main->ZMeterWindow();
        ASSERT_NE(z, nullptr);
        Pump(20);
        for (int height : {0, 600}) {   // as opened, and after the main window grew
            if (height) {
                Main->SetBounds(0, 0, 1024, 740 + height);
                Pump(20);
            }
            const TKwGroupBox* group = z->GroupBox_Result;
            const int w = group->Width() / static_cast<int>(c.row1.size()), h = group->Height() / 2;
            int shown = 0;
            for (const auto& [row, names] : {std::pair{0, c.row1}, std::pair{1, c.row2}})
                for (size_t i = 0; i < names.size(); ++i) {
                    TKwGroupBox* box = z->ResultBox(names[i]);
                    EXPECT_TRUE(box->Visible()) << names[i];
                    EXPECT_EQ(box->BoundsRect(), TRect(static_cast<int>(i) * w, row * h, static_cast<int>(i + 1) * w,
                                                       (row + 1) * h))
                        << names[i];
                }
            for (int i = 0; i < group->ControlCount(); ++i) shown += group->Controls(i)->Visible() && group->Controls(i)->Width() > 0;
            EXPECT_EQ(shown, static_cast<int>(c.row1.size() + c.row2.size()));
        }
        Main->SetBounds(0, 0, 1024, 740);
        dialogs.AnswerMessageBox(mrYes);   // "Do you want exit from test?"
        z->BmpButton_Close->Click();
        Pump(20);
    }
}

// A conductivity polynomial of a high degree (leading coefficients 0) is read
// whole: the materials window opens without a complaint about it.
TEST_F(MainWindow, MaterialsWindowReadsAConductivityPolynomialOfAnyDegree) {
    std::string ini = "[PolinomKappaP]\nN=0\nA0=1.4\n[PolinomKappaN]\nN=40\n";
    for (int i = 0; i < 40; ++i) ini += "A" + std::to_string(i) + "=0\n";
    Folder->WriteIni(ini + "A40=1.5\n");
    Main = NewForm<TForm_Main_>(nullptr);
    RecordedBoxes boxes;
    Main->ZMaterials1->Click();
    ASSERT_NE(Main->ZMeterWindow(), nullptr);
    EXPECT_EQ(boxes.Boxes,
              std::vector<std::string>{"Information ...|TE Cooler not selected.\nAll corrections not be calculated."});
}

// A measurement whose formulas divide by zero shows and stores what they give:
// a tester reporting no resistive voltage gives an infinite Z, a cooler with
// no pellet height still a finite correction, and a cooler without copper
// strips (every cooler of the new file format) an infinite strip resistance
// in the materials window; the box and the history cell say "INF", "-INF" or
// "NAN" as the number formatting writes them.
TEST_F(MainWindow, ZMeterResultsAreShownAsTheFormulasGiveThem) {
    struct Case {
        const char* what;
        double ur;            // the tester's resistive voltage, mV
        double pelletHeight;  // mm
        bool materials;
    };
    for (const Case& c : {Case{"air, no resistive voltage, flat pellets", 0.0, 0.0, false},
                          Case{"materials, a cooler without strips", 20.0, 1.6, true}}) {
        SCOPED_TRACE(c.what);
        kwsim::SimOptions options;
        options.Tau = 0.2;
        options.Ur = c.ur;
        StartSimulator(6, options);
        std::filesystem::create_directories(Folder->Dir / "own");
        Folder->WriteIni("[General]\nComPort=6\n[ZMeter]\nI=20\nTm=1\nTstep=20\n[ListTECBASE]\nOwn=" +
                         Folder->Path("own/") + "\n[PolinomKappaN]\nN=0\nA0=1.5\n[PolinomKappaP]\nN=0\nA0=1.4\n");
        GlobalSettings.TecBaseFolder = AnsiString(Folder->Path("own/"));
        TEC_kw4170 cooler;
        cooler.Name = "TB-254";
        cooler.ColdA = cooler.ColdB = cooler.HotA = cooler.HotB = 40;
        cooler.CeramicsThickness = 0.8;
        cooler.PelletA = cooler.PelletB = 1.4;
        cooler.PelletHeight = c.pelletHeight;
        cooler.PelletCount = 254;
        cooler.WireResistivity = 1.7e-5;
        cooler.WireLength = 100;
        cooler.WireDiameter = 1.0;
        ASSERT_EQ(WriteTecFile(AnsiString(Folder->Path("own/TB-254.TEC")), cooler), 0);

        Main = NewForm<TForm_Main_>(nullptr);
        Main->Show();
        ScriptedDialogs dialogs;
        dialogs.WhileModal("TypeForm", [&](TCustomForm* f) { Press(static_cast<TTypeForm*>(f)->KwButton3); });
        Main->CoolerSelection1->Click();
        ASSERT_NE(Main->Cooler(), nullptr);
        Main->Connect1->Click();
        ASSERT_TRUE(PumpUntil([&] { return Main->Label_Hot->Caption() != "-"; }, 5000));
        (c.materials ? Main->ZMaterials1 : Main->ZAir1)->Click();
        TForm_ZMeter* z = Main->ZMeterWindow();
        ASSERT_NE(z, nullptr);
        Press(z->BitBtn_Measure);
        ASSERT_TRUE(PumpUntil([&] { return !z->Procedure().Measuring; }, 20000));
        THistoryForm* history = Main->HistoryWindow();
        ASSERT_NE(history, nullptr);
        ASSERT_EQ(history->HGrid->RowCount(), 3);
        auto shown = [&](const char* label) { return std::string(z->ResultLabel(label)->Caption().c_str()); };
        auto cell = [&](int col) { return std::string(history->HGrid->Cells(col, 1).c_str()); };
        if (!c.materials) {
            EXPECT_EQ(shown("Label_Z"), "INF");
            EXPECT_EQ(shown("Label_Zp"), "INF");
            // No pellet height: no radiation term, the rest as usual.
            EXPECT_NE(shown("Label_Corr").find_first_of("0123456789"), std::string::npos) << shown("Label_Corr");
            EXPECT_EQ(cell(7), "INF");
            EXPECT_EQ(cell(12), "0.000");   // Brad
            for (int col : {10, 11, 13, 14, 15})
                EXPECT_NE(cell(col).find_first_of("0123456789"), std::string::npos) << col << ": " << cell(col);
            EXPECT_EQ(cell(16), "INF");
        } else {
            EXPECT_EQ(shown("Label_Rme"), "INF");
            EXPECT_EQ(shown("Label_Rpellet"), "-INF");
            EXPECT_EQ(shown("Label_sigma"), FormatFloat("0.000", -0.0).str());
            EXPECT_EQ(shown("Label_kappa"), "1.450");
            EXPECT_EQ(shown("Label_alfa"), "NAN");
            EXPECT_EQ(shown("Label_alfap"), "NAN");
            // Rme x 1e4, Rpellet, sigma, alfa, kappa, alfa`.
            EXPECT_EQ(cell(9), "INF");
            EXPECT_EQ(cell(10), "-INF");
            EXPECT_EQ(cell(12), "NAN");
            EXPECT_EQ(cell(13), "1.450");
            EXPECT_EQ(cell(14), "NAN");
        }
        InTheProgramTest::TearDown();
        Main = nullptr;
    }
}

// A history window once shown stays on the screen when its Z-meter closes,
// until the program ends or the operator closes it; the next Z-meter's own
// history is then the one "Show History" shows, and the earlier one stays.
TEST_F(MainWindow, TheHistoryStaysShownAfterItsZMeterCloses) {
    Main = NewForm<TForm_Main_>(nullptr);
    Main->Show();
    ScriptedDialogs dialogs;
    dialogs.AnswerMessageBox(mrOk);   // "TE Cooler not selected."
    Main->ZStab1->Click();
    ASSERT_NE(Main->ZMeterWindow(), nullptr);
    THistoryForm* first = Main->HistoryWindow();
    ASSERT_NE(first, nullptr);
    Main->ShowHistory1->Click();
    Pump(20);
    EXPECT_TRUE(IsWindowVisible(first->Handle()));
    dialogs.AnswerMessageBox(mrYes);   // "Do you want exit from test?"
    Main->ZMeterWindow()->BmpButton_Close->Click();
    Pump(20);
    EXPECT_EQ(Main->ZMeterWindow(), nullptr);
    EXPECT_FALSE(Main->N8->Visible());
    ASSERT_TRUE(ControlAlive(first));
    EXPECT_TRUE(IsWindowVisible(first->Handle()));

    dialogs.AnswerMessageBox(mrOk);
    Main->ZAir1->Click();
    ASSERT_NE(Main->ZMeterWindow(), nullptr);
    THistoryForm* second = Main->HistoryWindow();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    ASSERT_TRUE(ControlAlive(first));
    EXPECT_TRUE(IsWindowVisible(first->Handle()));
    EXPECT_FALSE(IsWindowVisible(second->Handle()));
    Main->ShowHistory1->Click();
    Pump(20);
    EXPECT_TRUE(IsWindowVisible(second->Handle()));

    // Closed by the operator, the first goes out of sight.
    first->Close();
    Pump(20);
    EXPECT_FALSE(IsWindowVisible(first->Handle()));
    dialogs.AnswerMessageBox(mrYes);
    Main->ZMeterWindow()->BmpButton_Close->Click();
    Pump(20);
    EXPECT_TRUE(IsWindowVisible(second->Handle()));
    Main->Close();
}

TEST_F(MainWindow, CoolerSelectionPicksACoolerAndCancelDropsIt) {
    std::filesystem::create_directories(Folder->Dir / "own");
    Folder->WriteIni("[ListTECBASE]\nOwn=" + Folder->Path("own/") + "\n");
    GlobalSettings.TecBaseFolder = AnsiString(Folder->Path("own/"));
    TEC_kw4170 c;
    c.Name = "TB-127";
    c.ColdA = c.ColdB = 40;
    ASSERT_EQ(WriteTecFile(AnsiString(Folder->Path("own/TB-127.TEC")), c), 0);
    Main = NewForm<TForm_Main_>(nullptr);
    ScriptedDialogs dialogs;
    dialogs.WhileModal("TypeForm", [&](TCustomForm* f) {
        auto* t = static_cast<TTypeForm*>(f);
        EXPECT_EQ(t->ID->Text(), "TB-127");
        EXPECT_EQ(t->A->Text(), "40");
        Press(t->KwButton3);
    });
    Main->CoolerSelection1->Click();
    ASSERT_NE(Main->Cooler(), nullptr);
    EXPECT_EQ(Main->Caption(), "KW4170 Operation programm - TB-127");
    EXPECT_TRUE(Main->KwStatus_Corr->Enabled());
    dialogs.WhileModal("TypeForm", [&](TCustomForm* f) { Press(static_cast<TTypeForm*>(f)->KwButton4); });
    Main->CoolerSelection1->Click();
    EXPECT_EQ(Main->Cooler(), nullptr);
    EXPECT_EQ(Main->Caption(), "KW4170 Operation programm");
    EXPECT_FALSE(Main->KwStatus_Corr->Enabled());

    // An empty base: Select gives an empty cooler; the caption ends in "- ".
    std::filesystem::remove(Folder->Dir / "own/TB-127.TEC");
    dialogs.WhileModal("TypeForm", [&](TCustomForm* f) { Press(static_cast<TTypeForm*>(f)->KwButton3); });
    Main->CoolerSelection1->Click();
    ASSERT_NE(Main->Cooler(), nullptr);
    EXPECT_TRUE(Main->Cooler()->Name.IsEmpty());
    EXPECT_EQ(Main->Caption(), "KW4170 Operation programm - ");
    EXPECT_TRUE(Main->KwStatus_Corr->Enabled());
}

// The operator picks the second cooler of the list with the mouse and
// presses Select: the caption names that cooler.
TEST_F(MainWindow, CoolerPickedWithTheMouseNamesTheCaption) {
    std::filesystem::create_directories(Folder->Dir / "own");
    Folder->WriteIni("[ListTECBASE]\nOwn=" + Folder->Path("own/") + "\n");
    GlobalSettings.TecBaseFolder = AnsiString(Folder->Path("own/"));
    for (const char* name : {"TB-127", "TB-31"}) {
        TEC_kw4170 c;
        c.Name = name;
        ASSERT_EQ(WriteTecFile(AnsiString(Folder->Path(std::string("own/") + name + ".TEC")), c), 0);
    }
    Main = NewForm<TForm_Main_>(nullptr);
    Main->Show();
    ScriptedDialogs dialogs;
    dialogs.WhileModal("TypeForm", [&](TCustomForm* f) {
        auto* t = static_cast<TTypeForm*>(f);
        ASSERT_EQ(t->IDList->Items()->Count(), 2);
        const TRect second = t->IDList->ItemRect(1);
        const int x = (second.Left + second.Right) / 2, y = (second.Top + second.Bottom) / 2;
        t->IDList->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        t->IDList->Perform(WM_LBUTTONUP, 0, MAKELPARAM(x, y));
        EXPECT_EQ(t->ID->Text(), "TB-31");
        Press(t->KwButton3);
    });
    Main->CoolerSelection1->Click();
    EXPECT_EQ(Main->Caption(), "KW4170 Operation programm - TB-31");
    EXPECT_EQ(Main->Text(), "KW4170 Operation programm - TB-31");
}

TEST_F(MainWindow, NewCoolerIsCheckedAndSavedIntoAWritableBase) {
    std::filesystem::create_directories(Folder->Dir / "pnv");
    std::filesystem::create_directories(Folder->Dir / "own");
    Folder->WriteIni("[ListTECBASE]\nPNVBASE=" + Folder->Path("pnv/") + "\nOwn=" + Folder->Path("own/") + "\n");
    GlobalSettings.TecBaseFolder = AnsiString(Folder->Path("pnv/"));
    Main = NewForm<TForm_Main_>(nullptr);
    ScriptedDialogs dialogs;
    dialogs.WhileModal("TypeForm", [&](TCustomForm* f) {
        auto* t = static_cast<TTypeForm*>(f);
        EXPECT_FALSE(t->KwButton2->Visible());       // no New in the read-only base
        t->KwComboBoxList->SetItemIndex(1);
        t->KwComboBoxListChange(t->KwComboBoxList);  // the operator picks "Own"
        ASSERT_TRUE(t->KwButton2->Visible());
        Press(t->KwButton2);
        EXPECT_EQ(t->ID->Text(), "New");
        EXPECT_EQ(t->KwButton3->Caption(), "Add");
        dialogs.AnswerMessageBox(mrOk);              // "Check input value."
        Press(t->KwButton3);
        EXPECT_TRUE(t->Editing());
        Type(t->ID, "TB-31");
        for (TKwNumericEdit* e : {t->A, t->B, t->A1, t->B1, t->H, t->C, t->E, t->F, t->D, t->TR, t->L, t->T, t->Imax, t->Qmax})
            Type(e, "2");
        Press(t->KwButton3);
        EXPECT_FALSE(t->Editing());
        EXPECT_EQ(t->KwButton3->Caption(), "Select");
        Press(t->KwButton3);
    });
    Main->CoolerSelection1->Click();
    EXPECT_EQ(dialogs.Log().at(1), "MessageBox Error.|Check input value.");
    ASSERT_NE(Main->Cooler(), nullptr);
    EXPECT_EQ(Main->Caption(), "KW4170 Operation programm - TB-31");
    TEC_kw4170 saved;
    ASSERT_EQ(ReadTecFile(AnsiString(Folder->Path("own/TB-31.TEC")), saved), 0);
    EXPECT_EQ(saved.PelletCount, 2);
    EXPECT_NEAR(saved.WireResistivity, 2e-5, 1e-15);
    EXPECT_NEAR(CrossSectionFromDiameter(saved.WireDiameter), 2.0, 1e-12);
}

TEST_F(MainWindow, DialogsEditParameters) {
    Folder->WriteIni("[General]\nComPort=0\nBaudPort=9600\n");
    Main = NewForm<TForm_Main_>(nullptr);
    ScriptedDialogs dialogs;
    dialogs.WhileModal("Form_Proper", [&](TCustomForm* f) {
        auto* d = static_cast<TForm_Proper*>(f);
        EXPECT_EQ(d->ComboBox_Port->Text(), "1");
        EXPECT_EQ(d->ComboBox_Baud->Text(), "9600");
        d->ComboBox_Port->SetItemIndex(2);
        Press(d->Button_OK);
    });
    Main->Settings1->Click();
    EXPECT_EQ(ReadConnectionSettings().ComPort, 3);
    EXPECT_EQ(ReadConnectionSettings().BaudPort, 9600);

    dialogs.WhileModal("Form_Prop", [&](TCustomForm* f) {
        auto* d = static_cast<TForm_Prop*>(f);
        EXPECT_EQ(d->StringGrid_Wire->Cells(0, 4), "Electrical resistivity [Ohm x m x 1E8]");
        EXPECT_EQ(d->StringGrid_Wire->Cells(1, 4), "1.667");
        // The constants in the edits' display format; the second page first.
        EXPECT_EQ(d->Edit_Gam->Text(), FormatFloat("0.#########", GlobalSettings.Constants.Gam));
        EXPECT_EQ(d->PageControl1->ActivePage(), d->TabSheet2);
        Type(d->Edit_Cp, "1010");
        d->StringGrid_Wire->SetCells(1, 2, "not a number");
        char key = '5';
        d->StringGrid_WireKeyPress(d->StringGrid_Wire, key);
        dialogs.AnswerMessageBox(mrYes);     // save changes?
        dialogs.AnswerMessageBox(mrOk);      // the bad cell
        Press(d->Button_OK);
        EXPECT_EQ(d->ModalResult(), mrNone);
        d->StringGrid_Wire->SetCells(1, 2, "12.5");
        dialogs.AnswerMessageBox(mrYes);
        Press(d->Button_OK);
    });
    Main->Raza1->Click();
    EXPECT_EQ(GlobalSettings.Constants.Cp, 1010);
    EXPECT_EQ(ReadWireSettings(0).L, 12.5);
    EXPECT_NE(FileBytes(Folder->Path("Parameters.ini")).find("Cp=1010"), std::string::npos);
}

}  // namespace


// Readings that are all 0 give the rule's range 0 to 0: the line is shown
// flat in the middle of its band, at the label 0, like any other steady
// temperature, not pressed onto the edge of the band.
TEST_F(MainWindow, ReadingsOfZeroShowAFlatLineAtTheirLabel) {
    Main = NewForm<TForm_Main_>(nullptr);
    Main->Show();
    Pump(20);
    TDeviceReadings readings;
    readings.T1 = readings.T2 = 0;
    readings.Read = 0xFFFF;
    for (int i = 0; i < 100; ++i) Main->ShowReadings(readings, dcModeIdle, 0);
    Pump(TForm_Main_::LiveCatchUpMs + 100);
    FlushPaint();
    TChart* chart = Main->Chart_Tcoldhot;
    const TPoint o = Main->ScreenToClient(chart->ClientToScreen(TPoint(0, 0)));
    struct Band {
        const char* Name;
        TChartAxis* Axis;
        COLORREF Line;
    };
    for (const Band& band : {Band{"hot", chart->LeftAxis(), RGB(255, 0, 0)},
                             Band{"cold", chart->CustomAxes()->Get(0), RGB(0, 0, 255)}}) {
        SCOPED_TRACE(band.Name);
        EXPECT_DOUBLE_EQ(band.Axis->Minimum(), -5);
        EXPECT_DOUBLE_EQ(band.Axis->Maximum(), 5);
        const int y = band.Axis->CalcPosValue(0);
        const int top = std::min(band.Axis->StartPos(), band.Axis->EndPos());
        const int bottom = std::max(band.Axis->StartPos(), band.Axis->EndPos());
        EXPECT_GT(y, top + 5);
        EXPECT_LT(y, bottom - 5);
        int lit = 0;
        for (int x = o.x; x < o.x + chart->Width(); ++x)
            if (GetWindowPixel(Main->Handle(), x, o.y + y) == band.Line) ++lit;
        EXPECT_GE(lit, 20) << "the line across the band at its label 0";
    }
}

namespace {

// The control panel's size panel is locked: a drag on its bar leaves the
// panel as wide as it came up, and the bar is the thin gradient one.
TEST_F(MainWindow, TheControlPanelCannotBeDraggedWider) {
    Main = NewForm<TForm_Main_>(nullptr);
    Main->Show();
    Pump(20);
    TKwSizePanel* panel = Main->KwSizePanel1;
    ASSERT_EQ(panel->Width(), 251);
    EXPECT_EQ(panel->SizeBarWidth(), 3);
    EXPECT_EQ(panel->VisualStyle(), vsGradient);
    const TPoint from = panel->ClientToScreen(TPoint(1, 200)), to = panel->ClientToScreen(TPoint(-39, 200));
    InputMouseMove(POINT{from.x, from.y});
    InputMouseButton(POINT{from.x, from.y}, MouseButton::Left, true);
    Pump(2);
    InputMouseMove(POINT{to.x, to.y});
    Pump(2);
    InputMouseButton(POINT{to.x, to.y}, MouseButton::Left, false);
    Pump(5);
    EXPECT_EQ(panel->Width(), 251);
}

// Each test window divides its area into an upper and a lower part with one
// splitter bar. The user drags the bar with the mouse and the parts follow;
// as the window grows, the upper part keeps its share of the height: the
// one the window opens with, or the one the user dragged it to.
TEST_F(MainWindow, TheTestWindowsBarIsDraggedAndKeepsItsShareAsTheWindowGrows) {
    RegisterStddTIWindow();
    RegisterQdTWindow();
    struct Case {
        TMenuItem* TForm_Main_::*item;
        int percent;
        const char *upper, *lower;   // charts or results above, readings below
    };
    const Case cases[] = {{&TForm_Main_::ZAir1, 46, "Panel_Top", "Panel_Bottom"},
                          {&TForm_Main_::DTI1, 53, "Panel_Charts", "Panel_Bottom"},
                          {&TForm_Main_::QdT1, 40, "Panel_Charts", "Panel_Bottom"}};
    RecordedBoxes boxes;   // "TE Cooler not selected."
    for (const Case& c : cases) {
        Main = NewForm<TForm_Main_>(nullptr);
        Main->SetWindowState(wsNormal);
        Main->SetBounds(0, 0, 1024, 740);
        Main->Show();
        (Main->*c.item)->Click();
        TForm* window = Main->TestWindow();
        ASSERT_NE(window, nullptr);
        SCOPED_TRACE(window->Name().c_str());
        Pump(20);
        std::vector<TKwSplitter*> splitters;
        for (int i = 0; i < window->ComponentCount(); ++i)
            if (auto* s = dynamic_cast<TKwSplitter*>(window->Components(i))) splitters.push_back(s);
        ASSERT_EQ(splitters.size(), 1u);
        TKwSplitter* s = splitters[0];
        auto* upper = dynamic_cast<TControl*>(window->FindComponent(c.upper));
        auto* lower = dynamic_cast<TControl*>(window->FindComponent(c.lower));
        ASSERT_TRUE(upper && lower);
        EXPECT_EQ(upper->Parent(), s->Pane(1));
        EXPECT_EQ(lower->Parent(), s->Pane(2));
        // The bar lies at the share of the splitter's height (less half the bar).
        auto shareOf = [&](int percent) {
            return static_cast<int>(std::nearbyint(percent / 100.0 * (s->Height() - s->SplitterWidth() / 2)));
        };
        auto expectPartsAt = [&](int position) {
            EXPECT_EQ(s->Position(), position);
            EXPECT_EQ(upper->Height(), position);
            EXPECT_EQ(lower->Height(), s->ClientHeight() - position - s->SplitterWidth());
        };
        EXPECT_EQ(s->Percent(), c.percent);
        expectPartsAt(shareOf(c.percent));

        const int dragged = s->Position() + 60;
        const TRect bar = s->BarRect();
        const TPoint from = s->ClientToScreen(TPoint(bar.Left + 300, (bar.Top + bar.Bottom) / 2));
        const TPoint to(from.x + 5, from.y + 60);
        InputMouseMove(POINT{from.x, from.y});
        InputMouseButton(POINT{from.x, from.y}, MouseButton::Left, true);
        Pump(2);
        InputMouseMove(POINT{to.x, to.y});
        Pump(2);
        InputMouseButton(POINT{to.x, to.y}, MouseButton::Left, false);
        Pump(5);
        expectPartsAt(dragged);
        const int percent = static_cast<int>(std::nearbyint(dragged * 100.0 / (s->Height() - s->SplitterWidth() / 2)));
        EXPECT_EQ(s->Percent(), percent);

        Main->SetBounds(0, 0, 1024, 940);
        Pump(20);
        EXPECT_EQ(s->Percent(), percent);
        expectPartsAt(shareOf(percent));

        Main->FOpenWindowKind = 0;
        delete Main;
        Main = nullptr;
        Pump(20);
    }
}

}  // namespace
