// The expert mode window: the commands its regulators post, the live row and
// the rows taken from it, the saved table byte for byte, the close questions
// (a cancelled or failed save keeps the window and its table), and the log
// buttons in the window; in the program against the tester simulator.
// KW_TEST_LABEL_THREAD
#include "app/UnitAdv.h"

#include "SimPort.h"
#include "platform/kernel/Threads.h"
#include "platform/gdi/Graphics.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/Messages.h"
#include "platform/win/WinUser.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFiles.h"
#include "support/TesterProgram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Cmds = std::vector<std::pair<int, std::string>>;

void Press(TControl* button) {
    const int x = button->Width() / 2, y = button->Height() / 2;
    button->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    button->Perform(WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

// A click as the operator gives it: the mouse pressed and let go over the
// control's middle, through the input queue of the shown window.
void Click(TControl* control) {
    const TPoint p = control->ClientToScreen(TPoint(control->Width() / 2, control->Height() / 2));
    InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, true);
    InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, false);
    for (int i = 0; i < 3; ++i) Application->ProcessMessages();
}

void Type(TWinControl* edit, const char* text) {
    SendMessage(edit->Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

TDeviceReadings Reading() {
    TDeviceReadings r;
    r.T1 = 25.5;
    r.T2 = -3.25;
    r.T3 = 20;
    r.T4 = 0.1;
    r.Q1 = 150;
    r.Q2 = 0;
    r.Iq1 = 12.5;
    r.Iq2 = 0;
    r.I = 1200;
    r.U = 845.75;
    r.Aux8 = 7;
    r.Rther = 10000.125;
    return r;
}

TEST(UnitAdv, MaskCellsHeadingsAndFileName) {
    struct Case {
        bool checks[6];
        int mask;
    };
    for (const Case& c : {Case{{false, true, false, false, true, false}, 36}, Case{{true, true, true, true, true, true}, 126},
                          Case{{false, false, false, false, false, false}, 0}, Case{{true, false, false, false, false, true}, 66}})
        EXPECT_EQ(AdvModeMask(c.checks), c.mask);

    EXPECT_EQ(AdvReadingCells(Reading()),
              (std::vector<AnsiString>{"25.5", "-3.25", "28.75", "20", "0.1", "150", "0", "12.5", "0", "1200", "845.75",
                                       "10000.125"}));
    const std::vector<AnsiString>& h = AdvColumnHeadings();
    ASSERT_EQ(h.size(), 13u);
    EXPECT_EQ(h[10].str(), "I [m\xC0]");
    EXPECT_EQ(h[1].str(), "T1 [\xB0" "C]");
    EXPECT_EQ(h[12], "Rther [Ohm]");

    const TDateTime when = EncodeDateTime(2026, 3, 4, 5, 6, 7, 0);
    EXPECT_EQ(ProposedAdvFileName("", when), "Expert Default 04-03-2026 05-06-07.txt");
    EXPECT_EQ(ProposedAdvFileName("TB-127", when), "Expert TB-127 04-03-2026 05-06-07.txt");
}

class AdvWindow : public ::testing::Test {
protected:
    void SetUp() override {
        LogState().File.reset();
        LogState().FileName = "";
        LogState().Paused = false;
        Adv = TForm_Adv::Create(nullptr, nullptr, [this](Word code, const AnsiString& text) {
            Posts.push_back({code, text.str()});
            return Reachable;
        });
        Adv->SetBounds(0, 0, 760, 520);
        Adv->Show();
    }
    void TearDown() override {
        if (Adv && ControlAlive(Adv)) delete Adv;
        LogState().File.reset();
        LogState().FileName = "";
        Application->ProcessMessages();
    }
    TempProgramFolder Folder;
    Cmds Posts;
    bool Reachable = true;   // false: no worker takes the posts
    TForm_Adv* Adv = nullptr;
};

TEST_F(AdvWindow, RegulatorsPostTheirCommands) {
    EXPECT_EQ(Posts, (Cmds{{dcModeExpert, ""}, {0, ""}}));
    Posts.clear();
    Press(Adv->CheckGroup_GO->GetChecks(1));
    Press(Adv->CheckGroup_GO->GetChecks(4));
    Press(Adv->Button_Apply);
    Type(Adv->Edit_HotT, "25.5");
    Press(Adv->Button_SetHotT);
    Type(Adv->Edit_Current, "1200");
    Press(Adv->Button_SetCurrent);
    Type(Adv->Edit_Heat1, "300");
    Press(Adv->Button_SetHeat1);
    Type(Adv->Edit_Heat2, "150");
    Press(Adv->Button_SetHeat2);
    EXPECT_EQ(Posts, (Cmds{{0, "36"}, {5, "25.5"}, {6, "1200"}, {4, "300"}, {4, ",150"}}));

    // The tester's status sets the checks back, only in expert mode.
    Adv->ShowDeviceStatus(0x02 | 0x40, dcModeExpert);
    EXPECT_TRUE(Adv->CheckGroup_GO->GetChecks(0)->Checked());
    EXPECT_FALSE(Adv->CheckGroup_GO->GetChecks(1)->Checked());
    EXPECT_TRUE(Adv->CheckGroup_GO->GetChecks(5)->Checked());
    Adv->ShowDeviceStatus(0, dcModeZMeter);
    EXPECT_TRUE(Adv->CheckGroup_GO->GetChecks(0)->Checked());
}

namespace {
// Clicks into the edit, selects its text with Shift+Home..End and types the
// text over it through key messages.
void TypeOverInto(TWinControl* edit, const char* text) {
    Click(edit);
    for (WORD vk : {WORD(VK_HOME), WORD(VK_SHIFT), WORD(VK_END)}) InputKey(vk, true);
    for (WORD vk : {WORD(VK_END), WORD(VK_SHIFT), WORD(VK_HOME)}) InputKey(vk, false);
    for (const char* p = text; *p; ++p) {
        const WORD vk = *p == ',' ? 0xBC : *p == '.' ? 0xBE : *p == '-' ? 0xBD : static_cast<WORD>(*p);
        InputKey(vk, true, *p);
        InputKey(vk, false);
    }
    for (int i = 0; i < 3; ++i) Application->ProcessMessages();
}
}  // namespace

// The hot side set-point typed as the operator types it: a decimal comma is a
// decimal separator (not dropped, which sent 30,5 as 305), and a value the
// tester's heater cannot take is refused with a box, nothing sent.
TEST_F(AdvWindow, TheHotSideTakesADecimalCommaAndRefusesWhatTheHeaterCannotTake) {
    struct Case {
        const char* typed;
        const char* posted;   // nullptr: refused with a box
    };
    for (const Case& c : {Case{"30,5", "30.5"}, Case{"-12,25", "-12.3"}, Case{"80", "80"}, Case{"-30", "-30"},
                          Case{"95", nullptr}, Case{"80,1", nullptr}, Case{"-30.5", nullptr}, Case{"305", nullptr}}) {
        SCOPED_TRACE(c.typed);
        RecordedBoxes boxes;
        Posts.clear();
        TypeOverInto(Adv->Edit_HotT, c.typed);
        Click(Adv->Button_SetHotT);
        if (c.posted) {
            EXPECT_EQ(Posts, (Cmds{{dcHotSideT, c.posted}}));
            EXPECT_TRUE(boxes.Boxes.empty());
        } else {
            EXPECT_TRUE(Posts.empty());
            EXPECT_EQ(boxes.Boxes, (std::vector<std::string>{std::string("Error|") + SetPointRangeText}));
        }
    }
}

// The current and the heat loads typed with a decimal point or comma go to
// the tester as the edits show them, in whole units, not with the digits run
// together (1200.5 mA had been sent as 12005).
TEST_F(AdvWindow, TheCurrentAndHeatLoadsTypedWithDecimalsGoAsShown) {
    struct Case {
        TKwNumericEdit* edit;
        TControl* button;
        const char* typed;
        Cmds posted;
    };
    for (const Case& c : {Case{Adv->Edit_Current, Adv->Button_SetCurrent, "1200.5", {{dcCurrent, "1201"}}},
                          Case{Adv->Edit_Current, Adv->Button_SetCurrent, "1200,4", {{dcCurrent, "1200"}}},
                          Case{Adv->Edit_Heat1, Adv->Button_SetHeat1, "300,5", {{dcHeatLoads, "301"}}},
                          Case{Adv->Edit_Heat2, Adv->Button_SetHeat2, "150.25", {{dcHeatLoads, ",150"}}}}) {
        SCOPED_TRACE(c.typed);
        Posts.clear();
        TypeOverInto(c.edit, c.typed);
        Click(c.button);
        EXPECT_EQ(Posts, c.posted);
    }
}

TEST_F(AdvWindow, ARegulatorThatCannotReachTheTesterSaysSo) {
    RecordedBoxes boxes;
    Reachable = false;
    Press(Adv->Button_Apply);
    Press(Adv->Button_SetCurrent);
    EXPECT_EQ(boxes.Boxes, (std::vector<std::string>{"Error|KW4170 device not found. Check connection and\ncommunication parameters.", "Error|KW4170 device not found. Check connection and\ncommunication parameters."}));
}

TEST_F(AdvWindow, TheDeviceModeIsACheckGroupOfSixUncheckedItems) {
    TKwCheckGroup* g = Adv->CheckGroup_GO;
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->Caption(), "Device Mode");
    const char* const items[] = {"Thermostabilization", "Heat Load 1", "Heat Load 2",
                                 "Thermistor",          "Vacuum",      "Temperature channel 2"};
    ASSERT_EQ(g->ItemCount(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(g->GetChecks(i)->Caption(), items[i]);
        EXPECT_EQ(g->GetItemState(i), cbUnchecked);
        EXPECT_TRUE(g->GetChecks(i)->Visible());
    }
    EXPECT_EQ(g->GetChecks(1)->Left(), g->GetChecks(0)->Left()) << "one column";
    EXPECT_GT(g->GetChecks(1)->Top(), g->GetChecks(0)->Top());
}

// The table is drawn without a border of its own: its cells reach its edges.
TEST_F(AdvWindow, TheTableHasNoBorder) {
    TStringGrid* g = Adv->StringGrid1;
    EXPECT_EQ(g->ClientWidth(), g->Width());
    EXPECT_EQ(g->ClientHeight(), g->Height());
    EXPECT_EQ(g->CellRect(0, 0).Left, 0);
    EXPECT_EQ(g->CellRect(0, 0).Top, 0);
}

TEST_F(AdvWindow, LayoutFollowsTheWindow) {
    Adv->SetBounds(0, 0, 900, 600);
    TStringGrid* g = Adv->StringGrid1;
    TBitmap probe;
    probe.Canvas()->Font()->Assign(g->Font());
    const int col0 = probe.Canvas()->TextWidth("9999");
    EXPECT_EQ(g->ColWidths(0), col0);
    const int gl = g->GridLineWidth();
    for (int c = 1; c < 13; ++c) EXPECT_EQ(g->ColWidths(c), (g->ClientWidth() - col0 - gl) / 12 - gl) << c;
    EXPECT_EQ(Adv->Button_Apply->Top() + Adv->Button_Apply->Height(), Adv->ClientHeight() - 20);
    EXPECT_EQ(Adv->Button_GetPoint->Top(), Adv->Button_Apply->Top());
    EXPECT_EQ(Adv->CheckGroup_GO->Top() + Adv->CheckGroup_GO->Height(), Adv->Button_Apply->Top() - 2);
    EXPECT_EQ(Adv->GroupBox_Control->Left(), Adv->CheckGroup_GO->Left() + Adv->CheckGroup_GO->Width());
    EXPECT_EQ(Adv->GroupBox_Log->Left(), Adv->GroupBox_Control->Left() + Adv->GroupBox_Control->Width());
    EXPECT_EQ(Adv->GroupBox_Log->Height(), Adv->CheckGroup_GO->Height());
    EXPECT_EQ(Adv->Button_GetPoint->Left(), Adv->GroupBox_Control->Left());
    EXPECT_EQ(g->Top() + g->Height(), Adv->GroupBox_Control->Top());
    EXPECT_EQ(Adv->BmpButton_Close->Left() + Adv->BmpButton_Close->Width(), Adv->Panel_Top->Width() - 1);
}

// At whatever width the window gets, the table's columns share the grid's
// inside: no horizontal scroll bar, the last column whole.
TEST_F(AdvWindow, TheColumnsFitTheTableAtEveryWidth) {
    TStringGrid* g = Adv->StringGrid1;
    std::vector<int> scrolled;
    for (int width = 760; width < 760 + 48; ++width) {   // every remainder of the share, four times
        Adv->SetBounds(0, 0, width, 520);
        Application->ProcessMessages();
        const bool hasScrollBar = GetWindowLong(g->Handle(), GWL_STYLE) & WS_HSCROLL;
        if (hasScrollBar || g->CellRect(12, 0).Right > g->ClientWidth()) scrolled.push_back(width);
    }
    EXPECT_TRUE(scrolled.empty()) << scrolled.size() << " widths show a scroll bar or cut the last column, the first "
                                  << scrolled.front();
}

TEST_F(AdvWindow, TakenRowsAreWhiteAndTheRestButtonFace) {
    TStringGrid* g = Adv->StringGrid1;
    Application->ProcessMessages();
    FlushPaint();
    HDC dc = GetDC(g->Handle());
    auto at = [&](int col, int row) {
        const TRect r = g->CellRect(col, row);
        return GetPixel(dc, r.Left + 2, r.Top + 2);
    };
    EXPECT_EQ(at(1, 2), ColorToRGB(clWhite));
    EXPECT_EQ(at(12, 2), ColorToRGB(clWhite));
    EXPECT_EQ(at(0, 2), ColorToRGB(clBtnFace));
    EXPECT_EQ(at(1, 1), ColorToRGB(clBtnFace));
    EXPECT_EQ(at(5, 0), ColorToRGB(clBtnFace));
    ReleaseDC(g->Handle(), dc);
}

TEST_F(AdvWindow, PointsGoIntoTheTableAndTheSavedFile) {
    TStringGrid* g = Adv->StringGrid1;
    EXPECT_EQ(g->ColCount(), 13);
    EXPECT_EQ(g->RowCount(), 3);
    EXPECT_EQ(g->Cells(10, 0).str(), "I [m\xC0]");
    Adv->TakeTimedReadings(Reading(), dcModeExpert, 1000);
    EXPECT_EQ(g->Cells(3, 1), "28.75");
    EXPECT_EQ(g->Cells(12, 1), "10000.125");
    EXPECT_TRUE(Adv->Saved);
    Press(Adv->Button_GetPoint);
    TDeviceReadings second = Reading();
    second.T1 = 30;
    Adv->TakeTimedReadings(second, dcModeExpert, 2000);
    Press(Adv->Button_GetPoint);
    EXPECT_FALSE(Adv->Saved);
    ASSERT_EQ(g->RowCount(), 5);
    EXPECT_EQ(g->Cells(1, 2), "25.5");
    EXPECT_EQ(g->Cells(1, 3), "30");
    EXPECT_EQ(g->Cells(3, 3), "33.25");
    EXPECT_EQ(g->Cells(0, 2), "");
    for (int c = 0; c < 13; ++c) EXPECT_EQ(g->Cells(c, 4), "") << c;

    // The file: three header lines, then every row with a TAB after each cell.
    const TDateTime when = EncodeDateTime(2026, 3, 4, 5, 6, 7, 0);
    const std::string bytes = AdvFileBytes(g, "", when);
    const std::vector<std::string> lines = CrLfLines(bytes);
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], "KW4170 Andvance mode");
    EXPECT_EQ(lines[1], "Date/Time: " + DateTimeToStr(when).str());
    EXPECT_EQ(lines[2], "TE Cooler: Default");
    EXPECT_EQ(lines[3], "#\tT1 [\xB0" "C]\tT2 [\xB0" "C]\tdT [\xB0" "C]\tT3 [\xB0" "C]\tT4 [\xB0" "C]\tQ1 [mW]\tQ2 [mW]\t"
                        "Iq1 [mA]\tIq2 [mA]\tI [m\xC0]\tU [mV]\tRther [Ohm]\t");
    EXPECT_EQ(lines[5], "\t25.5\t-3.25\t28.75\t20\t0.1\t150\t0\t12.5\t0\t1200\t845.75\t10000.125\t");
    EXPECT_EQ(lines[7], std::string(13, '\t'));
    EXPECT_EQ(AdvFileBytes(g, "TB-127", when).find("TE Cooler: TB-127\r\n"), lines[0].size() + lines[1].size() + 4);

    // Saving through the window: the proposed name, then the file.
    ScriptedDialogs dialogs;
    const std::string file = Folder.Path("expert.txt");
    dialogs.AnswerFileDialog([&](TFileDialogRequest& r) {
        EXPECT_EQ(r.FileName.Pos("Expert Default "), 1);
        EXPECT_EQ(r.Filter, "KW4170 Text File|*.txt");
        EXPECT_TRUE(r.Options.Contains(ofOverwritePrompt));
        EXPECT_TRUE(r.Options.Contains(ofPathMustExist));
        r.FileName = AnsiString(file);
        return true;
    });
    Adv->SaveResults();
    EXPECT_TRUE(Adv->Saved);
    const std::vector<std::string> saved = CrLfLines(FileBytes(file));
    ASSERT_EQ(saved.size(), 8u);
    EXPECT_EQ(saved[0], "KW4170 Andvance mode");
    EXPECT_EQ(saved[5], lines[5]);
    Adv->SaveResults();   // nothing unsaved: no dialog
}

TEST_F(AdvWindow, AFailedOrCancelledSaveKeepsTheWindowAndItsTable) {
    Adv->TakeTimedReadings(Reading(), dcModeExpert, 1000);
    Press(Adv->Button_GetPoint);
    Posts.clear();
    ScriptedDialogs dialogs;
    bool canClose = true;

    // Yes to saving, then Cancel in the file dialog: the window stays.
    dialogs.AnswerMessageBox([](const TMessageBoxRequest& r) {
        EXPECT_EQ(r.Text, "Do you want exit from test?");
        EXPECT_EQ(r.Caption, "Question ...");
        return mrYes;
    });
    dialogs.AnswerMessageBox([](const TMessageBoxRequest& r) {
        EXPECT_EQ(r.Text, "The measuring history not saved.\nDo you want save it?");
        return mrYes;
    });
    dialogs.AnswerFileDialog(false);
    Adv->FormCloseQuery(Adv, canClose);
    EXPECT_FALSE(canClose);
    EXPECT_FALSE(Adv->Saved);
    EXPECT_TRUE(Posts.empty());

    // A save that fails is shown and leaves the table unsaved.
    dialogs.AnswerMessageBox(mrYes);
    dialogs.AnswerMessageBox(mrYes);
    dialogs.AnswerFileDialog(true, AnsiString(Folder.Path("no/such/folder.txt")));
    dialogs.AnswerMessageBox([](const TMessageBoxRequest& r) {
        EXPECT_EQ(r.Text.Pos("The table could not be saved."), 1) << r.Text.c_str();
        return mrOk;
    });
    Adv->FormCloseQuery(Adv, canClose);
    EXPECT_FALSE(canClose);
    EXPECT_FALSE(Adv->Saved);

    // No to the first question keeps it open without more.
    dialogs.AnswerMessageBox(mrNo);
    Adv->FormCloseQuery(Adv, canClose);
    EXPECT_FALSE(canClose);

    // No to saving closes and switches the regulators off.
    dialogs.AnswerMessageBox(mrYes);
    dialogs.AnswerMessageBox(mrNo);
    Adv->FormCloseQuery(Adv, canClose);
    EXPECT_TRUE(canClose);
    EXPECT_EQ(Posts, (Cmds{{6, "0"}, {4, "0 0"}, {35559, ""}}));
}

TEST_F(AdvWindow, LogButtonsWriteTheLogAndTheTableIsNotSavedOverIt) {
    ScriptedDialogs dialogs;
    const std::string log = Folder.Path("log.txt");
    dialogs.AnswerFileDialog(true, AnsiString(log));
    Press(Adv->Button_LogStart);
    EXPECT_EQ(Adv->Label_LogMessage->Caption().str(), "Log file " + log + " created.");
    EXPECT_FALSE(Adv->Button_LogStart->Enabled());
    EXPECT_TRUE(Adv->Button_LogStop->Enabled());
    Adv->TakeTimedReadings(Reading(), dcModeExpert, 1234);
    Adv->TakeTimedReadings(Reading(), dcModeZMeter, 1300);   // not expert mode: nothing
    Press(Adv->Button_LogPause);
    EXPECT_EQ(Adv->Button_LogPause->Caption(), "Resume");
    Adv->TakeTimedReadings(Reading(), dcModeExpert, 1500);
    Press(Adv->Button_LogPause);

    // The dialog proposes the log's name; saving the table there is refused.
    Press(Adv->Button_GetPoint);
    dialogs.AnswerFileDialog([&](TFileDialogRequest& r) {
        EXPECT_EQ(r.FileName.str(), log);
        return true;
    });
    dialogs.AnswerMessageBox([](const TMessageBoxRequest& r) {
        EXPECT_EQ(r.Text.Pos("The table cannot be saved into the open log file"), 1) << r.Text.c_str();
        return mrOk;
    });
    Adv->SaveResults();
    EXPECT_FALSE(Adv->Saved);

    // Closing while logging ends the file.
    dialogs.AnswerMessageBox(mrYes);
    dialogs.AnswerMessageBox(mrNo);
    bool canClose = false;
    Adv->FormCloseQuery(Adv, canClose);
    EXPECT_TRUE(canClose);
    EXPECT_EQ(FileBytes(log), "LOG FILE CREATED\r\n"
                              "1234\t25.50\t-3.25\t20.00\t0.10\t150.00\t0.00\t1200.00\t845.75\t7.00\r\n"
                              "END OF LOG FILE\r\n");
    EXPECT_EQ(Adv->Label_LogMessage->Caption(), "Log file closed.");
    EXPECT_FALSE(LogState().File);
}

// A cancelled save dialog greys Start; Stop is then the way back to it, so
// the window can still start a log.
TEST_F(AdvWindow, ACancelledLogDialogLeavesAWayToStartALog) {
    ScriptedDialogs dialogs;
    for (int round = 0; round < 2; ++round) {   // on a fresh window, and after a log was stopped
        dialogs.AnswerFileDialog(false);
        Click(Adv->Button_LogStart);
        EXPECT_FALSE(Adv->Button_LogStart->Enabled()) << round;
        ASSERT_TRUE(Adv->Button_LogStop->Enabled()) << round << ": neither Start nor Stop can be clicked";
        Click(Adv->Button_LogStop);
        EXPECT_EQ(Adv->Label_LogMessage->Caption(), "Log file closed.");
        ASSERT_TRUE(Adv->Button_LogStart->Enabled()) << round;
        EXPECT_FALSE(Adv->Button_LogStop->Enabled()) << round;

        const std::string log = Folder.Path("log" + std::to_string(round) + ".txt");
        dialogs.AnswerFileDialog(true, AnsiString(log));
        Click(Adv->Button_LogStart);
        EXPECT_EQ(Adv->Label_LogMessage->Caption().str(), "Log file " + log + " created.");
        Click(Adv->Button_LogStop);
        EXPECT_EQ(FileBytes(log), "LOG FILE CREATED\r\nEND OF LOG FILE\r\n");
    }
}

// --- the window in the program, against the tester simulator ------------------

class AdvInTheProgram : public InTheProgramTest {
protected:
    void SetUp() override {
        Folder = std::make_unique<TempProgramFolder>();
        LogState().File.reset();
        LogState().FileName = "";
        LogState().Paused = false;
    }
    void TearDown() override {
        InTheProgramTest::TearDown();
        LogState().File.reset();
        LogState().FileName = "";
        Folder.reset();
    }
    std::unique_ptr<TempProgramFolder> Folder;
};

TEST_F(AdvInTheProgram, RunsToASavedTableAndAClosedLog) {
    Sim = std::make_unique<kwsim::SimPort>(kwsim::SimOptions{});
    std::string error;
    ASSERT_TRUE(Sim->Open(&error)) << error;
    ASSERT_TRUE(Sim->LinkAsComPort(9, &error)) << error;
    Sim->Start();
    Folder->WriteIni("[General]\nComPort=9\n");
    RegisterAdvWindow();
    Main = new TForm_Main_(nullptr);
    Main->AfterConstruction();
    Main->Show();
    Main->Connect1->Click();
    ASSERT_TRUE(PumpUntil([&] { return Main->KwStatusDevice->Caption() == "KW4170 ver. 123 found at com port 9."; },
                          5000));

    ScriptedDialogs dialogs;
    Main->Expert1->Click();
    auto* adv = dynamic_cast<TForm_Adv*>(Main->TestWindow());
    ASSERT_NE(adv, nullptr);
    EXPECT_EQ(Main->FOpenWindowKind, 20);
    ASSERT_TRUE(PumpUntil([&] { return !adv->StringGrid1->Cells(1, 1).IsEmpty(); }, 5000));

    const std::string log = Folder->Path("log.txt");
    dialogs.AnswerFileDialog(true, AnsiString(log));
    Press(adv->Button_LogStart);
    Press(adv->CheckGroup_GO->GetChecks(1));
    Press(adv->Button_Apply);
    ASSERT_TRUE(PumpUntil([&] { return LogState().File && FileBytes(log).size() > 60; }, 5000));
    ASSERT_TRUE(PumpUntil([&] { return adv->CheckGroup_GO->GetChecks(1)->Checked(); }, 5000));
    Press(adv->Button_GetPoint);
    EXPECT_EQ(adv->StringGrid1->RowCount(), 4);
    EXPECT_FALSE(adv->StringGrid1->Cells(1, 2).IsEmpty());

    const std::string table = Folder->Path("table.txt");
    dialogs.AnswerFileDialog([&](TFileDialogRequest& r) {
        EXPECT_EQ(r.FileName.str(), log);   // the dialog remembers the log's name
        r.FileName = AnsiString(table);
        return true;
    });
    Main->Save1->Click();
    EXPECT_TRUE(adv->Saved);
    EXPECT_EQ(FileBytes(table).rfind("KW4170 Andvance mode\r\n", 0), 0u);

    dialogs.AnswerMessageBox(mrYes);   // "Do you want exit from test?"
    adv->BmpButton_Close->Click();
    Pump(20);
    EXPECT_EQ(Main->FOpenWindowKind, 0);
    EXPECT_EQ(Main->TestWindow(), nullptr);
    const std::string logText = FileBytes(log);
    EXPECT_EQ(logText.rfind("LOG FILE CREATED\r\n", 0), 0u);
    EXPECT_EQ(logText.substr(logText.size() - 17), "END OF LOG FILE\r\n");
    ASSERT_TRUE(PumpUntil([&] {
        const std::vector<std::string> c = Sim->Commands();
        return std::find(c.begin(), c.end(), "sh 0 0") != c.end();
    }, 5000));
    const std::vector<std::string> commands = Sim->Commands();
    EXPECT_TRUE(std::find(commands.begin(), commands.end(), "go 4") != commands.end() ||
                std::find(commands.begin(), commands.end(), "go 04") != commands.end());
    EXPECT_NE(std::find(commands.begin(), commands.end(), "cn 0"), commands.end());
    Main->Close();
}

// The line goes while the expert window logs, and the tester is connected
// again: the log does not go on looking as if it wrote (it is closed, its
// file ended, and the window says why), the live row drops what the tester
// showed last, and after Connect the window is back in its mode, its live row
// following the tester again.
TEST_F(AdvInTheProgram, ALostLineClosesTheLogAndConnectBringsTheWindowBack) {
    Sim = std::make_unique<kwsim::SimPort>(kwsim::SimOptions{});
    std::string error;
    ASSERT_TRUE(Sim->Open(&error)) << error;
    ASSERT_TRUE(Sim->LinkAsComPort(9, &error)) << error;
    Sim->Start();
    Folder->WriteIni("[General]\nComPort=9\n");
    RegisterAdvWindow();
    Main = new TForm_Main_(nullptr);
    Main->AfterConstruction();
    Main->Show();
    const char* found = "KW4170 ver. 123 found at com port 9.";
    Main->Connect1->Click();
    ASSERT_TRUE(PumpUntil([&] { return Main->KwStatusDevice->Caption() == found; }, 5000));
    Main->Expert1->Click();
    auto* adv = dynamic_cast<TForm_Adv*>(Main->TestWindow());
    ASSERT_NE(adv, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return !adv->StringGrid1->Cells(1, 1).IsEmpty(); }, 5000));

    const std::string log = Folder->Path("log.txt");
    {
        ScriptedDialogs dialogs;
        dialogs.AnswerFileDialog(true, AnsiString(log));
        Press(adv->Button_LogStart);
    }
    ASSERT_TRUE(PumpUntil([&] { return FileBytes(log).size() > 60; }, 5000));

    SlowlyReadBoxes boxes([&] { Pump(500); });
    PullTheLine();
    ASSERT_TRUE(PumpUntil([&] { return Main->KwStatusDevice->Caption() == "Disconnected"; }, 15000));
    EXPECT_EQ(boxes.Boxes.size(), 1u);
    EXPECT_FALSE(LogState().File);
    const std::string logText = FileBytes(log);
    ASSERT_GE(logText.size(), 17u);
    EXPECT_EQ(logText.substr(logText.size() - 17), "END OF LOG FILE\r\n");
    EXPECT_EQ(adv->Label_LogMessage->Caption(), "The tester is no longer connected. Log file closed.");
    EXPECT_TRUE(adv->Button_LogStart->Enabled());
    EXPECT_FALSE(adv->Button_LogStop->Enabled());
    for (int c = 1; c < AdvColumns; ++c) EXPECT_TRUE(adv->StringGrid1->Cells(c, 1).IsEmpty()) << c;

    ASSERT_TRUE(PlugInAgain());
    Main->Connect1->Click();
    ASSERT_TRUE(PumpUntil([&] { return Main->KwStatusDevice->Caption() == found; }, 5000));
    EXPECT_TRUE(PumpUntil([&] { return !adv->StringGrid1->Cells(1, 1).IsEmpty(); }, 5000));
    EXPECT_TRUE(PumpUntil([&] {
        const std::vector<std::string> c = Sim->Commands();
        return std::count(c.begin(), c.end(), "go") >= 2;   // the status, asked again after "id"
    }, 5000));
    EXPECT_EQ(boxes.Boxes.size(), 1u);
    Main->FOpenWindowKind = 0;
}

}  // namespace
