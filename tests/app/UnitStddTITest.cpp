// The dT(I) test window: the points in current order with their table rows,
// the fits (and what they do with too few points), the automatic run and its
// commands, the popup on the nearest point (fit range, delete, info), the
// tables' colours, the saved result file byte for byte and the close
// questions; in the program against the tester simulator.
// KW_TEST_LABEL_THREAD
#include "app/UnitStddTI.h"

#include "SimPort.h"
#include "app/TecFile.h"
#include "platform/gdi/Graphics.h"
#include "platform/kernel/Threads.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/Menus.h"
#include "platform/win/Messages.h"
#include "platform/win/WinUser.h"
#include "support/FittedTables.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFiles.h"
#include "support/TesterProgram.h"
#include "support/TypeAndLeave.h"
#include "support/UserInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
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

void Type(TWinControl* edit, const char* text) {
    SendMessage(edit->Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

std::vector<int> Rows(const TStddTIPoints& p) {
    std::vector<int> rows;
    for (const TStddTIPoint& point : p.Points()) rows.push_back(point.Row);
    return rows;
}

std::vector<double> Currents(const TStddTIPoints& p) {
    std::vector<double> c;
    for (const TStddTIPoint& point : p.Points()) c.push_back(point.I);
    return c;
}

TEST(StddTI, StartValuesRowTextAndNames) {
    const TStddTIStartValues v = StddTIStartValues(3900);
    EXPECT_DOUBLE_EQ(v.End, 4680);
    EXPECT_DOUBLE_EQ(v.Step, 468);
    EXPECT_DOUBLE_EQ(v.Start, 468);
    EXPECT_EQ(StddTIRowText(3, -2.125, 25.5, 27.625, 845.5, 1200).str(), "\t3\t-2.13\t25.50\t27.63\t846\t1200\t");
    const TDateTime when = EncodeDateTime(2026, 3, 4, 5, 6, 7, 0);
    EXPECT_EQ(ProposedStddTIFileName("", when), "Standard dT(I) Default 04-03-2026 05-06-07.txt");
    EXPECT_EQ(ProposedStddTIFileName("TB-127", when), "Standard dT(I) TB-127 04-03-2026 05-06-07.txt");
    // The units are Cyrillic letters.
    EXPECT_EQ(StddTIPointInfo(1, 200, 8.5).str(), "Point #2 - I [\xEC\xC0] = 200; dTmax [\xCA] = 8.5");
    EXPECT_EQ(StddTIMaxHeadings()[4].str(), "dTmax` [\xB0" "C]");
}

// The charts are in current order, the table in measuring order: each point
// keeps its own row through inserts and deletes.
TEST(StddTI, PointsKeepTheirTableRows) {
    TStddTIPoints p;
    EXPECT_EQ(p.Add(300, 9, 920, 1), 0);
    EXPECT_EQ(p.Add(100, 5, 300, 2), 0);
    EXPECT_EQ(p.Add(200, 8, 610, 3), 1);
    EXPECT_EQ(p.Add(200, 7, 600, 4), 2);   // after the equal current
    EXPECT_EQ(Currents(p), (std::vector<double>{100, 200, 200, 300}));
    EXPECT_EQ(Rows(p), (std::vector<int>{2, 3, 4, 1}));
    EXPECT_EQ(p.IndexOfRow(1), 3);
    const unsigned id = p[1].Id;
    p.Delete(0);   // row 2: rows 3 and 4 move up
    EXPECT_EQ(Rows(p), (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(p.IndexOfId(id), 0);
    p.Delete(7);   // no such point
    EXPECT_EQ(p.Count(), 3);
}

TStddTIPoints Parabolic(int n, double step = 100) {
    TStddTIPoints p;
    for (int i = 1; i <= n; ++i) {
        const double I = i * step;
        p.Add(I, -1e-4 * I * I + 0.06 * I, 3.1 * I - 10, i);
    }
    return p;
}

TEST(StddTI, FitsFindTheTopOfTheParabolaAndTheVoltageThere) {
    const TStddTIFit fit = FitStddTICurves(Parabolic(3), 0, 2);
    EXPECT_NEAR(fit.Imax, 300, 1e-6);
    EXPECT_NEAR(fit.dTmax, 9, 1e-9);
    EXPECT_NEAR(fit.Umax, 920, 1e-6);
    EXPECT_NEAR(fit.Line[0], 3.1, 1e-9);
    // The parabola every 1 mA from the first to the last point of the range,
    // the line in steps of the first two currents.
    ASSERT_EQ(fit.ParabolaCurve.size(), 201u);
    EXPECT_DOUBLE_EQ(fit.ParabolaCurve.front().first, 100);
    EXPECT_DOUBLE_EQ(fit.ParabolaCurve.back().first, 300);
    ASSERT_EQ(fit.LineCurve.size(), 3u);
    EXPECT_NEAR(fit.LineCurve[2].second, 920, 1e-6);

    // A range of points: only these enter the parabola.
    TStddTIPoints p = Parabolic(5);
    p.Add(600, 100, 1850, 6);   // far off the parabola, outside the range
    const TStddTIFit part = FitStddTICurves(p, 1, 3);
    EXPECT_NEAR(part.Imax, 300, 1e-6);
    EXPECT_EQ(part.ParabolaCurve.front().first, 200);
    EXPECT_EQ(part.ParabolaCurve.back().first, 400);
}

TEST(StddTI, FitsWithTooFewPointsGiveNoResultAndNeverLoop) {
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> points;   // (I, dT); U = I
        bool line;
    };
    const std::vector<Case> cases = {
        {"none", {}, false},
        {"one", {{100, 5}}, false},
        {"two", {{100, 5}, {200, 8}}, true},
        {"one current", {{100, 5}, {100, 6}, {100, 7}}, false},
        {"first two at one current", {{100, 5}, {100, 6}, {300, 7}}, true},
    };
    for (const Case& c : cases) {
        TStddTIPoints p;
        int row = 1;
        for (auto [I, dT] : c.points) p.Add(I, dT, I, row++);
        const TStddTIFit fit = FitStddTICurves(p, 0, p.Count() - 1);
        EXPECT_TRUE(std::isnan(fit.Imax)) << c.name;
        EXPECT_TRUE(std::isnan(fit.dTmax)) << c.name;
        EXPECT_TRUE(fit.ParabolaCurve.empty()) << c.name;
        EXPECT_EQ(!fit.LineCurve.empty(), c.line) << c.name;
        if (c.line) {
            EXPECT_DOUBLE_EQ(fit.LineCurve.back().first, c.points.back().first) << c.name;
        }
    }
    // A stale range beyond the points is clamped, not read past the end.
    const TStddTIFit clamped = FitStddTICurves(Parabolic(3), 0, 9);
    EXPECT_NEAR(clamped.Imax, 300, 1e-6);
}

// The fitted Imax is the parabola's top wherever it lies; a parabola that
// opens upwards, or a line but for rounding (points in line, at small and
// large currents), has none.
TEST(StddTI, AFittedMaximumIsTheTopOfAParabolaThatOpensDownwards) {
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> points;   // (I, dT); U = I / 2
        double imax;                                     // NaN: no result
    };
    const double none = std::numeric_limits<double>::quiet_NaN();
    const std::vector<Case> cases = {
        {"in line", {{500, 5}, {1000, 10}, {1500, 15}}, none},
        {"in line, large currents", {{1000, 10.3}, {3000, 30.3}, {4200, 42.3}, {5500, 55.3}}, none},
        {"level", {{100, 7}, {2000, 7}, {5000, 7}}, none},
        {"opens upwards", {{500, 5}, {1000, 10}, {1500, 15.01}}, none},
        {"top far beyond", {{500, 5}, {1000, 10}, {1500, 14.99}}, 250750},
        {"top below zero", {{500, 10}, {1000, 8}, {1500, 5}}, -250},
        {"top past the last point", {{1000, 49.75}, {2000, 63.75}, {3000, 69.75}}, 3250},
        {"top near the range's end", {{4500, 59.19}, {5000, 59.84}, {5300, 59.99}}, 5400},
    };
    for (const Case& c : cases) {
        TStddTIPoints p;
        int row = 1;
        for (auto [I, dT] : c.points) p.Add(I, dT, I / 2, row++);
        const TStddTIFit fit = FitStddTICurves(p, 0, p.Count() - 1);
        if (std::isnan(c.imax)) {
            EXPECT_TRUE(std::isnan(fit.Imax)) << c.name << ": " << fit.Imax;
            EXPECT_TRUE(std::isnan(fit.dTmax)) << c.name;
            EXPECT_TRUE(std::isnan(fit.Umax)) << c.name;
        } else {
            EXPECT_NEAR(fit.Imax, c.imax, 1e-3 * std::max(1.0, std::fabs(c.imax) / 1000)) << c.name;
            EXPECT_NEAR(fit.Umax, c.imax / 2, 1e-3 * std::max(1.0, std::fabs(c.imax) / 1000)) << c.name;
        }
        // The fitted curve is drawn either way.
        EXPECT_FALSE(fit.ParabolaCurve.empty()) << c.name;
    }
}

TEST(StddTI, MoreThanSixThousandPointsAreAllFitted) {
    TStddTIPoints p = Parabolic(6500, 0.1);
    const TStddTIFit fit = FitStddTICurves(p, 0, p.Count() - 1);
    EXPECT_NEAR(fit.Imax, 300, 1e-3);
    EXPECT_NEAR(fit.Umax, 920, 1e-3);
    EXPECT_LE(fit.ParabolaCurve.size(), static_cast<size_t>(StddTIMaxCurvePoints + 1));
    EXPECT_LE(fit.LineCurve.size(), static_cast<size_t>(StddTIMaxCurvePoints + 1));
    EXPECT_NEAR(fit.LineCurve.back().first, 650, 0.2);
}

// --- the window -------------------------------------------------------------------

TDeviceReadings Reading(double I, double T1, double T2, double U) {
    TDeviceReadings r;
    r.I = I;
    r.T1 = T1;
    r.T2 = T2;
    r.U = U;
    return r;
}

class StddTIWindow : public ::testing::Test {
protected:
    void SetUp() override { Open(nullptr); }
    void Open(TForm_Main_* main) {
        W = TForm_StddTI::Create(nullptr, main, [this](Word code, const AnsiString& text) {
            Posts.push_back({code, text.str()});
            return Reachable;
        });
        W->SetBounds(0, 0, 900, 640);
        W->Show();
    }
    void TearDown() override {
        if (W && ControlAlive(W)) delete W;
        Application->ProcessMessages();
    }
    // A reading in dT(I) mode, as the worker hands it over.
    void Feed(double I, double T1, double T2, double U) {
        W->TakeTimedReadings(Reading(I, T1, T2, U), dcModeDTI, 0);
    }
    void Tick() { W->Timer1Timer(W->Timer1); }
    void SetRun(const char* start, const char* end, const char* step, const char* stab) {
        Type(W->NumericEdit_Is, start);
        Type(W->NumericEdit_Ie, end);
        Type(W->NumericEdit_Istep, step);
        Type(W->NumericEdit_Tstab, stab);
    }
    // Moves the mouse near point `index` of the drawn dT chart (a pixel off
    // it), as the nearest-point tool sees it.
    void Hover(int index) {
        Application->ProcessMessages();
        FlushPaint();
        const TPoint p = W->PointPixel(index);
        W->Chart_dT->Perform(WM_MOUSEMOVE, 0, MAKELPARAM(p.x + 1, p.y - 1));
    }
    void Popup(int index) {
        Hover(index);
        W->PopupMenu1->OnPopup(W->PopupMenu1);
    }
    // Three points by hand at 300, 100 and 200 mA (table rows 1, 2, 3).
    void ThreeByHand() {
        Feed(300, 27, 18, 920);
        Press(W->KwBitBtn_GetPoint);
        Feed(100, 25, 20, 300);
        Press(W->KwBitBtn_GetPoint);
        Feed(200, 26, 18, 610);
        Press(W->KwBitBtn_GetPoint);
    }
    std::vector<std::string> Column(int col) {
        std::vector<std::string> cells;
        for (int r = 1; r < W->StringGrid->RowCount(); ++r) cells.push_back(W->StringGrid->Cells(col, r).str());
        return cells;
    }
    TempProgramFolder Folder;
    Cmds Posts;
    bool Reachable = true;   // false: no worker takes the posts
    TForm_StddTI* W = nullptr;
};

TEST_F(StddTIWindow, CreationSetsUpTablesAndEntersTheMode) {
    EXPECT_EQ(Posts, (Cmds{{dcModeDTI, ""}}));
    TStringGrid* g = W->StringGrid;
    ASSERT_EQ(g->ColCount(), 7);
    EXPECT_EQ(g->Cells(1, 0), "N");
    EXPECT_EQ(g->Cells(2, 0).str(), "Tcold [\xB0" "C]");
    EXPECT_EQ(g->Cells(6, 0), "I [mA]");
    EXPECT_EQ(g->ColWidths(0), 7);
    EXPECT_EQ(W->StringGrid_Max->Cells(6, 0), "Imax` [mA]");
    EXPECT_EQ(W->StringGrid_Max->RowCount(), 2);
    // Without a cooler the form's values stay.
    EXPECT_EQ(W->NumericEdit_Ie->GetValue(), 0);
    EXPECT_EQ(W->NumericEdit_Tstab->GetValue(), 120);
    EXPECT_TRUE(W->NoPoint);
    EXPECT_TRUE(W->Linkwithtable->Checked());

    // The live labels follow the readings of the dT(I) mode only.
    Feed(1200, 25.5, -3.25, 845.75);
    EXPECT_EQ(W->Label_dT->Caption(), "28.8");
    EXPECT_EQ(W->Label_I->Caption(), "1200");
    EXPECT_EQ(W->Label_U->Caption(), "846");
    W->TakeTimedReadings(Reading(5, 1, 1, 1), dcModeExpert, 0);
    EXPECT_EQ(W->Label_I->Caption(), "1200");
}

TEST_F(StddTIWindow, ACoolerProposesTheRun) {
    delete W;
    Posts.clear();
    Folder.WriteIni("");
    auto* main = new TForm_Main_(nullptr);
    main->AfterConstruction();
    main->CoolerSlot() = std::make_unique<TEC_kw4170>();
    main->Cooler()->Imax = 3900;
    main->Cooler()->Name = "TB-127";
    Open(main);
    EXPECT_EQ(W->NumericEdit_Ie->GetValue(), 4680);
    EXPECT_EQ(W->NumericEdit_Istep->GetValue(), 468);
    EXPECT_EQ(W->NumericEdit_Is->GetValue(), 468);
    EXPECT_EQ(W->NumericEdit_Tstab->GetValue(), 120);
    delete W;
    W = nullptr;
    delete main;
}

// Without a worker to take the commands a run neither starts nor goes on: the
// box says why at once.
TEST_F(StddTIWindow, ARunThatCannotReachTheTesterEndsWithTheBox) {
    RecordedBoxes boxes;
    SetRun("100", "250", "100", "2");
    Reachable = false;
    Press(W->BitBtn_Start);
    EXPECT_FALSE(W->Timer1->Enabled());
    EXPECT_TRUE(W->BitBtn_Start->Enabled());
    EXPECT_EQ(boxes.Boxes, std::vector<std::string>{"Error|KW4170 device not found. Check connection and\ncommunication parameters."});
    Reachable = true;
    Press(W->BitBtn_Start);
    ASSERT_TRUE(W->Timer1->Enabled());
    Reachable = false;   // the link is lost during the run
    for (int i = 0; i < 4 && W->Timer1->Enabled(); ++i) {
        Feed(100, 25, 20, 300);
        Tick();
    }
    EXPECT_FALSE(W->Timer1->Enabled());
    EXPECT_TRUE(W->BitBtn_Start->Enabled());
    EXPECT_EQ(boxes.Boxes.size(), 2u);
}

TEST_F(StddTIWindow, AnAutomaticRunEndsAfterTheFirstCurrentBeyondTheEnd) {
    SetRun("100", "250", "100", "2");
    Posts.clear();
    Feed(0, 25, 25, 0);
    Press(W->BitBtn_Start);
    EXPECT_EQ(Posts, (Cmds{{6, "100"}}));
    EXPECT_TRUE(W->Timer1->Enabled());
    EXPECT_FALSE(W->BitBtn_Start->Enabled());
    EXPECT_TRUE(W->BitBtn_Stop->Enabled());
    EXPECT_FALSE(W->KwSpinEdit_Ic->Enabled());
    EXPECT_FALSE(W->KwBitBtn1->Enabled());
    EXPECT_EQ(W->KwSpinEdit_Ic->GetValue(), 200);

    // Stabilisation time + 1 ticks a point, from readings of after the
    // stabilisation: those of before it give none.
    Feed(100, 25, 20, 300);
    Tick();
    EXPECT_EQ(W->KwBitBtn_GetPoint->Caption(), "Get Point (1 [sec])");
    Tick();
    EXPECT_EQ(W->KwBitBtn_GetPoint->Caption(), "Get Point (0 [sec])");
    Tick();
    EXPECT_EQ(W->Points().Count(), 0);
    Feed(100, 25, 20, 300);
    Tick();
    EXPECT_EQ(W->Points().Count(), 1);
    EXPECT_EQ(Posts.back(), (Cmds::value_type{6, "200"}));
    // Get point during a run takes the point at the next tick.
    Press(W->KwBitBtn_GetPoint);
    EXPECT_EQ(W->Points().Count(), 1);
    Feed(200, 26, 17.5, 610);
    Tick();
    // 300 is beyond the end: set for an instant, then 0.
    EXPECT_EQ(Posts, (Cmds{{6, "100"}, {6, "200"}, {6, "300"}, {6, "0"}}));
    EXPECT_FALSE(W->Timer1->Enabled());
    EXPECT_TRUE(W->BitBtn_Start->Enabled());
    EXPECT_FALSE(W->BitBtn_Stop->Enabled());
    EXPECT_TRUE(W->KwSpinEdit_Ic->Enabled());
    EXPECT_EQ(W->KwBitBtn_GetPoint->Caption(), "Get Point");
    EXPECT_EQ(Currents(W->Points()), (std::vector<double>{100, 200}));
    EXPECT_EQ(Column(4), (std::vector<std::string>{"5.00", "8.50"}));
    // Two points: the measured maxima, no parabola.
    TStringGrid* m = W->StringGrid_Max;
    EXPECT_EQ(m->Cells(1, 1), "8.50");
    EXPECT_EQ(m->Cells(2, 1), "610");
    EXPECT_EQ(m->Cells(3, 1), "200");
    EXPECT_EQ(m->Cells(4, 1), "-");
    EXPECT_EQ(m->Cells(5, 1), "-");
    EXPECT_EQ(m->Cells(6, 1), "-");
    EXPECT_EQ(W->FirstFitPoint, 0);
    EXPECT_EQ(W->LastFitPoint, 1);

    // Apply sets a current by hand; Stop ends a run at once.
    Type(W->KwSpinEdit_Ic, "1234.5");
    Press(W->KwBitBtn1);
    EXPECT_EQ(Posts.back(), (Cmds::value_type{6, "1234.5"}));
    SetRun("100", "5500", "0", "0");
    Press(W->BitBtn_Start);
    for (int i = 0; i < 5; ++i) {   // a step of 0 runs on until Stop
        Feed(100, 25, 20, 300);
        Tick();
    }
    EXPECT_TRUE(W->Timer1->Enabled());
    Press(W->BitBtn_Stop);
    EXPECT_FALSE(W->Timer1->Enabled());
    EXPECT_EQ(W->Points().Count(), 7);
}

TEST_F(StddTIWindow, ResultsAndTheSavedFileByteForByte) {
    SetRun("100", "350", "100", "0");
    Press(W->BitBtn_Start);
    Feed(100, 25, 20, 300);
    Tick();
    Feed(200, 26, 18, 610);
    Tick();
    Feed(300, 26.5, 17.5, 920);
    Tick();
    ASSERT_FALSE(W->Timer1->Enabled());
    EXPECT_NEAR(W->FitImax, 300, 1e-6);
    EXPECT_NEAR(W->Parabola[0], -1e-4, 1e-12);
    EXPECT_NEAR(W->Line[0], 3.1, 1e-9);
    EXPECT_EQ(W->BaseTemperature, 26.5);
    EXPECT_EQ(W->Series2->Count(), 201);
    EXPECT_EQ(W->Series4->Count(), 3);

    ScriptedDialogs dialogs;
    const std::string file = Folder.Path("dti.txt");
    dialogs.AnswerFileDialog([&](TFileDialogRequest& r) {
        EXPECT_EQ(r.FileName.Pos("Standard dT(I) Default "), 1);
        EXPECT_EQ(r.Filter, "KW4170 Text File|*.txt");
        EXPECT_TRUE(r.Options.Contains(ofOverwritePrompt));
        r.FileName = AnsiString(file);
        return true;
    });
    const TDateTime before = Now();
    EXPECT_TRUE(W->SaveStddTIResults());
    const TDateTime after = Now();
    const std::string bytes = FileBytes(file);
    const std::string date = CrLfLines(bytes).at(1);
    EXPECT_TRUE(date == "Date/Time:\t" + DateTimeToStr(before).str() ||
                date == "Date/Time:\t" + DateTimeToStr(after).str())
        << date;
    EXPECT_EQ(bytes, "KW4170 Standard mode: dT(I) test\r\n" + date +
                         "\r\n"
                         "TE Cooler:\tDefault\r\n"
                         "Base temperature :\t26.500000\t[C]\r\n"
                         "dTmax [\xB0" "C]\tUmax [mV]\tImax [mA]\tdTmax` [\xB0" "C]\tUmax` [mV]\tImax` [mA]\t\r\n"
                         "9.00\t920\t300\t9.00\t920\t300\t\r\n"
                         "Results table\r\n"
                         "N\tTcold [\xB0" "C]\tThot [\xB0" "C]\tdT [\xB0" "C]\tU [mV]\tI [mA]\t\r\n"
                         "1\t20.00\t25.00\t5.00\t300\t100\t\r\n"
                         "2\t18.00\t26.00\t8.00\t610\t200\t\r\n"
                         "3\t17.50\t26.50\t9.00\t920\t300\t\r\n");

    // A file that cannot be written is reported, not skipped in silence.
    dialogs.AnswerFileDialog(true, AnsiString(Folder.Path("no/such/folder.txt")));
    dialogs.AnswerMessageBox([](const TMessageBoxRequest& r) {
        EXPECT_EQ(r.Text.Pos("The results could not be saved."), 1) << r.Text.c_str();
        return mrOk;
    });
    EXPECT_FALSE(W->SaveStddTIResults());
}

TEST_F(StddTIWindow, NothingIsSavedOrComputedWithoutPoints) {
    ScriptedDialogs dialogs;   // no dialog may open
    EXPECT_FALSE(W->SaveStddTIResults());
    W->PopupMenu1->OnPopup(W->PopupMenu1);
    EXPECT_EQ(W->PointInfo1->Caption(), "Point info");
    W->N7->Click();
    W->N5->Click();
    W->N2->Click();
    W->N3->Click();
    EXPECT_EQ(W->StringGrid_Max->Cells(1, 1), "");
    EXPECT_EQ(W->FirstFitPoint, 0);
    EXPECT_EQ(W->LastFitPoint, 0);
}

// Points in line, as a cooler far below its maximum gives them: the results
// table has no fitted maximum to show, and says so as for any value it cannot
// compute.
TEST_F(StddTIWindow, PointsInLineShowNoFittedMaximum) {
    for (double I : {500.0, 1000.0, 1500.0}) {
        Feed(I, 27, 27 - I / 100, I / 2);
        Press(W->KwBitBtn_GetPoint);
    }
    W->N7->Click();
    TStringGrid* m = W->StringGrid_Max;
    EXPECT_EQ(m->Cells(1, 1), "15.00");
    EXPECT_EQ(m->Cells(3, 1), "1500");
    EXPECT_EQ(m->Cells(4, 1), "-");
    EXPECT_EQ(m->Cells(5, 1), "-");
    EXPECT_EQ(m->Cells(6, 1), "-");
}

// The fitted maximum is the parabola's top wherever it lies, before the first
// point, past the last or beyond the tester's range; a parabola that opens
// upwards has no maximum. Points taken with Get point, the results computed
// from the chart's menu, all by mouse.
TEST_F(StddTIWindow, TheFittedTopIsShownWhereverItLies) {
    struct Case {
        const char* name;
        double dT[3];                     // at 500, 1000 and 1500 mA; U = I / 2
        std::vector<std::string> fitted;  // dTmax`, Umax`, Imax`
    };
    const std::vector<Case> cases = {
        {"top far beyond the range", {5, 10, 14.99}, {"1257.50", "125375", "250750"}},
        {"top below zero", {10, 8, 5}, {"11.13", "-125", "-250"}},
        {"top between the points", {5, 8, 9}, {"9.00", "750", "1500"}},
        {"opens upwards", {5, 10, 15.01}, {"-", "-", "-"}},
    };
    auto click = [](TControl* c, MouseButton button, TPoint at) {
        const TPoint p = c->ClientToScreen(at);
        InputMouseMove(POINT{p.x, p.y});
        Application->ProcessMessages();
        InputMouseButton(POINT{p.x, p.y}, button, true);
        InputMouseButton(POINT{p.x, p.y}, button, false);
        Application->ProcessMessages();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        delete W;
        Open(nullptr);
        for (int i = 0; i < 3; ++i) {
            const double I = 500.0 * (i + 1);
            Feed(I, 27, 27 - c.dT[i], I / 2);
            click(W->KwBitBtn_GetPoint, MouseButton::Left, TPoint(20, 10));
        }
        ASSERT_EQ(W->Points().Count(), 3);
        Application->ProcessMessages();
        FlushPaint();
        SetMenuHook([](const std::vector<TMenuHookItem>&) { return AnsiString("Polynomial calculation"); });
        const TPoint near = W->PointPixel(1);
        click(W->Chart_dT, MouseButton::Right, TPoint(near.x + 1, near.y - 1));
        SetMenuHook({});
        TStringGrid* m = W->StringGrid_Max;
        EXPECT_EQ((std::vector<std::string>{m->Cells(4, 1).str(), m->Cells(5, 1).str(), m->Cells(6, 1).str()}),
                  c.fitted);
    }
}

TEST_F(StddTIWindow, NearestPointHighlightsItsOwnRow) {
    ThreeByHand();
    EXPECT_EQ(Currents(W->Points()), (std::vector<double>{100, 200, 300}));
    EXPECT_EQ(Column(6), (std::vector<std::string>{"300", "100", "200"}));
    Hover(0);   // 100 mA: table row 2
    EXPECT_EQ(W->ChartTool_NearPoint->Point, 0);
    EXPECT_EQ(W->HighlightedRow, 2);
    EXPECT_EQ(W->StringGrid->Row(), 2);
    W->LinkwithtableClick(W->Linkwithtable);
    EXPECT_FALSE(W->Linkwithtable->Checked());
    Hover(2);
    EXPECT_EQ(W->HighlightedRow, 1);
    EXPECT_EQ(W->StringGrid->Row(), 2);   // not linked: the selection stays
    W->PopupMenu1->OnPopup(W->PopupMenu1);
    EXPECT_EQ(W->PointInfo1->Caption().str(), "Point #3 - I [\xEC\xC0] = 300; dTmax [\xCA] = 9.0");

    // Colours: heading, odd and even rows, the marked row red.
    Application->ProcessMessages();
    FlushPaint();
    TStringGrid* g = W->StringGrid;
    HDC dc = GetDC(g->Handle());
    auto at = [&](int col, int row) {
        const TRect r = g->CellRect(col, row);
        return GetPixel(dc, r.Left + 2, r.Top + 2);
    };
    EXPECT_EQ(at(3, 0), ColorToRGB(static_cast<TColor>(15791348)));
    EXPECT_EQ(at(3, 1), ColorToRGB(clRed));
    EXPECT_EQ(at(3, 2), ColorToRGB(static_cast<TColor>(13158600)));
    EXPECT_EQ(at(3, 3), ColorToRGB(clWhite));
    ReleaseDC(g->Handle(), dc);
}

TEST_F(StddTIWindow, FitRangeMarkersFollowTheRules) {
    SetRun("100", "550", "100", "0");
    Press(W->BitBtn_Start);
    const double dT[5] = {5, 8, 9, 8, 5};
    for (int i = 0; i < 5; ++i) {
        Feed(100.0 * (i + 1), 25, 25 - dT[i], 300);
        Tick();
    }
    ASSERT_FALSE(W->Timer1->Enabled());
    EXPECT_EQ(W->LastFitPoint, 4);
    // Now both markers move within the points.
    Popup(1);
    W->N2->Click();
    EXPECT_EQ(W->FirstFitPoint, 1);
    EXPECT_TRUE(W->ChartTool_MinPoint->Active());
    EXPECT_EQ(W->ChartTool_MinPoint->Value(), 200);
    Popup(0);
    W->N3->Click();   // not after the first: nothing
    EXPECT_EQ(W->LastFitPoint, 4);
    Popup(3);
    W->N3->Click();
    EXPECT_EQ(W->LastFitPoint, 3);
    EXPECT_EQ(W->ChartTool_MaxPoint->Value(), 400);
    Popup(4);
    W->N2->Click();   // not before the last: nothing
    EXPECT_EQ(W->FirstFitPoint, 1);
    W->N7->Click();
    ASSERT_EQ(W->Series2->Count(), 201);
    EXPECT_EQ(W->Series2->XValues()->First(), 200);
    EXPECT_EQ(W->Series2->XValues()->Last(), 400);
    EXPECT_NEAR(W->FitImax, 300, 1e-6);
}

TEST_F(StddTIWindow, TheFormPlacesTheChartsSeriesAndTools) {
    // The marker lines: vertical lines at a current, hidden and fixed at first.
    for (TColorLineTool* line : {W->ChartTool_MinPoint, W->ChartTool_MaxPoint}) {
        EXPECT_EQ(line->Axis(), W->Chart_dT->BottomAxis());
        EXPECT_FALSE(line->Active());
        EXPECT_FALSE(line->AllowDrag());
        EXPECT_FALSE(line->Draw3D());
    }
    EXPECT_EQ(W->ChartTool_MinPoint->Pen()->Color(), static_cast<TColor>(10485760));
    EXPECT_EQ(W->ChartTool_MaxPoint->Pen()->Color(), clNavy);
    EXPECT_EQ(W->ChartTool_MinPoint->Value(), 5);
    EXPECT_EQ(W->ChartTool_MaxPoint->Value(), 20);
    TNearestTool* near = W->ChartTool_NearPoint;
    EXPECT_EQ(near->Series(), W->Series1);
    EXPECT_EQ(near->Size(), 7);
    EXPECT_EQ(near->Pen()->Color(), clRed);
    EXPECT_EQ(near->Pen()->Style(), psDot);
    EXPECT_EQ(near->Brush()->Style(), bsClear);
    EXPECT_FALSE(near->DrawLine());
    EXPECT_EQ(W->Series4->DataSource(), W->Series3);
    EXPECT_EQ(W->Chart_dT->PopupMenu(), W->PopupMenu1);
    for (TChart* chart : {W->Chart_dT, W->Chart_U}) {
        EXPECT_FALSE(chart->Legend()->Visible());
        EXPECT_FALSE(chart->View3D());
        EXPECT_FALSE(chart->Zoom()->Allow);
        EXPECT_EQ(chart->BottomAxis()->Title()->Caption(), "I [mA]");
    }
    EXPECT_EQ(W->Chart_U->LeftAxis()->Title()->Caption(), "U [mV]");
    // The chart editor component rides along for the dT chart.
    ASSERT_NE(W->ChartEditor1, nullptr);
    EXPECT_EQ(W->ChartEditor1->Chart(), W->Chart_dT);
}

TEST_F(StddTIWindow, TheSeriesHoldThePointsTheTableHolds) {
    ThreeByHand();
    Feed(250, 26, 18.5, 760);
    Press(W->KwBitBtn_GetPoint);
    ScriptedDialogs dialogs;
    dialogs.AnswerMessageBox(mrYes);
    Popup(0);   // 100 mA, table row 2
    W->N5->Click();
    // Series in current order, each point where its table row says.
    ASSERT_EQ(W->Series1->Count(), 3);
    ASSERT_EQ(W->Series3->Count(), 3);
    const double currents[3] = {200, 250, 300};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(W->Series1->XValues()->Value(i), currents[i]);
        const int row = W->Points()[i].Row;
        EXPECT_EQ(W->StringGrid->Cells(6, row), FormatFloat("0", W->Series1->XValues()->Value(i)));
        EXPECT_EQ(W->StringGrid->Cells(4, row), FormatFloat("0.00", W->Series1->YValues()->Value(i)));
        EXPECT_EQ(W->Series3->XValues()->Value(i), currents[i]);
        EXPECT_EQ(W->StringGrid->Cells(5, row), FormatFloat("0", W->Series3->YValues()->Value(i)));
    }
    // Before a fit the U(I) line copies its points; after it the fitted line
    // stays whole when more points come.
    EXPECT_EQ(W->Series4->Count(), 3);
    W->N7->Click();
    ASSERT_EQ(W->Series4->Count(), 3);   // from 200 in steps of 50 to 300
    const double slope = W->Line[0], offset = W->Line[1];
    Feed(400, 27, 19, 1230);
    Press(W->KwBitBtn_GetPoint);
    EXPECT_EQ(W->Series3->Count(), 4);
    ASSERT_EQ(W->Series4->Count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(W->Series4->YValues()->Value(i), slope * W->Series4->XValues()->Value(i) + offset, 1e-9);
}

TEST_F(StddTIWindow, TheChartsDrawPointsFitAndMarkerLines) {
    SetRun("100", "550", "100", "0");
    Press(W->BitBtn_Start);
    const double dT[5] = {5, 8, 9, 8, 5};
    for (int i = 0; i < 5; ++i) {
        Feed(100.0 * (i + 1), 25, 25 - dT[i], 300.0 * (i + 1));
        Tick();
    }
    Popup(1);
    W->N2->Click();
    Popup(3);
    W->N3->Click();
    W->N7->Click();
    Application->ProcessMessages();
    FlushPaint();
    TChart* chart = W->Chart_dT;
    HDC dc = GetDC(chart->Handle());
    const TRect r = chart->ChartRect;
    const int middle = (r.Top + r.Bottom) / 2;
    // The marker lines run across the plot at the range's currents.
    EXPECT_EQ(GetPixel(dc, chart->BottomAxis()->CalcPosValue(200), middle),
              ColorToRGB(static_cast<TColor>(10485760)));
    EXPECT_EQ(GetPixel(dc, chart->BottomAxis()->CalcPosValue(400), middle), ColorToRGB(clNavy));
    // A measured point (outside the markers) in red, the fitted parabola in
    // its series' colour between the markers only.
    EXPECT_EQ(GetPixel(dc, W->Series1->CalcXPos(0), W->Series1->CalcYPos(0)), ColorToRGB(clRed));
    const int x = chart->BottomAxis()->CalcPosValue(250), y = chart->LeftAxis()->CalcPosValue(8.75);
    const COLORREF blue = ColorToRGB(clBlue);
    EXPECT_TRUE(GetPixel(dc, x, y - 1) == blue || GetPixel(dc, x, y) == blue || GetPixel(dc, x, y + 1) == blue);
    EXPECT_NE(GetPixel(dc, chart->BottomAxis()->CalcPosValue(450), chart->LeftAxis()->CalcPosValue(6.75)),
              ColorToRGB(clBlue));
    ReleaseDC(chart->Handle(), dc);
}

TEST_F(StddTIWindow, BeforeAnyFitFirstDoesNothingAndLastTakesAllButTheFirst) {
    ThreeByHand();
    Popup(1);
    W->N2->Click();
    EXPECT_EQ(W->FirstFitPoint, 0);
    EXPECT_FALSE(W->ChartTool_MinPoint->Active());
    Popup(0);
    W->N3->Click();
    EXPECT_EQ(W->LastFitPoint, 0);
    Popup(1);
    W->N3->Click();
    EXPECT_EQ(W->LastFitPoint, 1);
    EXPECT_TRUE(W->ChartTool_MaxPoint->Active());
}

TEST_F(StddTIWindow, DeletingRemovesTheChosenPointsRowAndRenumbers) {
    ThreeByHand();
    Feed(400, 27, 19, 1230);
    Press(W->KwBitBtn_GetPoint);
    // Point 2 of 4 in current order (200 mA) is table row 3.
    ScriptedDialogs dialogs;
    dialogs.AnswerMessageBox([](const TMessageBoxRequest& r) {
        EXPECT_EQ(r.Text, "Delete point?");
        EXPECT_EQ(r.Caption, "Question ...");
        return mrYes;
    });
    Popup(1);
    W->N5->Click();
    EXPECT_EQ(Currents(W->Points()), (std::vector<double>{100, 300, 400}));
    EXPECT_EQ(Column(6), (std::vector<std::string>{"300", "100", "400"}));
    EXPECT_EQ(Column(1), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(Rows(W->Points()), (std::vector<int>{2, 1, 3}));

    // No keeps the point.
    dialogs.AnswerMessageBox(mrNo);
    Popup(0);
    W->N5->Click();
    EXPECT_EQ(W->Points().Count(), 3);

    // Down to no point: the table keeps its empty first row, the next point goes there.
    for (int i = 0; i < 3; ++i) {
        dialogs.AnswerMessageBox(mrYes);
        Popup(0);
        W->N5->Click();
    }
    EXPECT_EQ(W->Points().Count(), 0);
    EXPECT_EQ(W->StringGrid->RowCount(), 2);
    EXPECT_EQ(W->StringGrid->Cells(1, 1), "");
    Feed(150, 25, 20, 450);
    Press(W->KwBitBtn_GetPoint);
    EXPECT_EQ(Column(1), (std::vector<std::string>{"1"}));
}

TEST_F(StddTIWindow, TheFitRangeFollowsItsPointsThroughADelete) {
    SetRun("100", "550", "100", "0");
    Press(W->BitBtn_Start);
    for (int i = 1; i <= 5; ++i) {
        Feed(100.0 * i, 25, 25 - (-1e-4 * 1e4 * i * i + 6 * i), 300);
        Tick();
    }
    Popup(1);
    W->N2->Click();
    Popup(3);
    W->N3->Click();
    ASSERT_EQ(W->FirstFitPoint, 1);
    ASSERT_EQ(W->LastFitPoint, 3);
    ScriptedDialogs dialogs;
    dialogs.AnswerMessageBox(mrYes);
    Popup(0);
    W->N5->Click();
    // The range still runs from 200 to 400 mA.
    EXPECT_EQ(W->FirstFitPoint, 0);
    EXPECT_EQ(W->LastFitPoint, 2);
    EXPECT_EQ(W->Points()[W->FirstFitPoint].I, 200);
    EXPECT_EQ(W->Points()[W->LastFitPoint].I, 400);
    // Deleting the last of the range takes the one before it.
    dialogs.AnswerMessageBox(mrYes);
    Popup(2);
    W->N5->Click();
    EXPECT_EQ(W->LastFitPoint, 1);
    EXPECT_EQ(W->ChartTool_MaxPoint->Value(), 300);
    // With one point left in the range it goes back to all points.
    dialogs.AnswerMessageBox(mrYes);
    Popup(1);
    W->N5->Click();
    EXPECT_EQ(W->FirstFitPoint, 0);
    EXPECT_EQ(W->LastFitPoint, 0);
    EXPECT_FALSE(W->ChartTool_MinPoint->Active());
    EXPECT_FALSE(W->ChartTool_MaxPoint->Active());
    W->N7->Click();
    EXPECT_EQ(W->LastFitPoint, W->Points().Count() - 1);
}

TEST_F(StddTIWindow, TheDeleteQuestionHoldsTheRunAndKeepsItsPoint) {
    ThreeByHand();
    SetRun("1000", "5000", "100", "0");
    Press(W->BitBtn_Start);
    ScriptedDialogs dialogs;
    dialogs.AnswerMessageBox([&](const TMessageBoxRequest&) {
        EXPECT_FALSE(W->Timer1->Enabled());
        // A point that comes in meanwhile (at a lower current) shifts the
        // indices; the question was about the 200 mA point.
        W->AddStddTIPoint(20, 25, 150, 50);
        return mrYes;
    });
    Popup(1);   // 200 mA
    W->N5->Click();
    EXPECT_TRUE(W->Timer1->Enabled());
    EXPECT_EQ(Currents(W->Points()), (std::vector<double>{50, 100, 300}));
    EXPECT_EQ(Column(6), (std::vector<std::string>{"300", "100", "50"}));
    Press(W->BitBtn_Stop);

    // The menu acts on the point it opened on, even when the mouse moved on.
    dialogs.AnswerMessageBox(mrYes);
    Popup(0);
    Hover(2);
    W->N5->Click();
    EXPECT_EQ(Currents(W->Points()), (std::vector<double>{100, 300}));
}

TEST_F(StddTIWindow, ClosingAsksAndACancelledSaveKeepsTheWindow) {
    Feed(100, 25, 20, 300);
    Press(W->KwBitBtn_GetPoint);
    Posts.clear();
    ScriptedDialogs dialogs;
    bool canClose = true;
    dialogs.AnswerMessageBox(mrNo);   // "Do you want exit from test?"
    W->FormCloseQuery(W, canClose);
    EXPECT_FALSE(canClose);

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
    W->FormCloseQuery(W, canClose);
    EXPECT_FALSE(canClose);
    EXPECT_TRUE(Posts.empty());

    // Saved, and asked again on the next close: points still exist.
    dialogs.AnswerMessageBox(mrYes);
    dialogs.AnswerMessageBox(mrYes);
    dialogs.AnswerFileDialog(true, AnsiString(Folder.Path("r.txt")));
    W->FormCloseQuery(W, canClose);
    EXPECT_TRUE(canClose);
    EXPECT_EQ(Posts, (Cmds{{6, "0"}, {35559, ""}}));
}

// At the window's designed size the tables open fitted.
TEST_F(StddTIWindow, TheTablesOpenFittedToTheirWidth) {
    Application->ProcessMessages();
    FlushPaint();
    ExpectColumnsFill(W->StringGrid, "StringGrid");
    ExpectColumnsFill(W->StringGrid_Max, "StringGrid_Max");
}

// Points beyond the table's height bring its vertical scroll bar: the columns
// then share the narrower client, still without a gap at the right.
TEST_F(StddTIWindow, TheTableStaysFittedWhenItsRowsOutgrowIt) {
    for (int i = 1; i <= 12; ++i) {
        Feed(100 * i, 27, 18, 300 + i);
        Press(W->KwBitBtn_GetPoint);
    }
    Application->ProcessMessages();
    FlushPaint();
    ASSERT_NE(GetWindowLong(W->StringGrid->Handle(), GWL_STYLE) & WS_VSCROLL, 0);
    ExpectColumnsFill(W->StringGrid, "StringGrid");
}

// The bar between charts and tables dragged down and back: the points table
// gains and loses its vertical scroll bar, and its columns follow the client
// each way, neither cut by a horizontal scroll bar nor leaving a band.
TEST_F(StddTIWindow, TheTablesStayFittedWhenTheSplitterMoves) {
    for (int i = 1; i <= 5; ++i) {
        Feed(100 * i, 27, 18, 300 + i);
        Press(W->KwBitBtn_GetPoint);
    }
    Application->ProcessMessages();
    FlushPaint();
    ExpectTablesFollowTheSplitter(W->Splitter1, W->StringGrid, W->StringGrid_Max);
}

TEST_F(StddTIWindow, LayoutFollowsTheWindow) {
    W->SetBounds(0, 0, 1000, 700);
    EXPECT_EQ(W->Chart_dT->Width(), W->Panel_Charts->Width() / 2);
    EXPECT_EQ(W->Panel_Right->Width(), W->Panel_Charts->Width() / 2);
    const int third = static_cast<int>(W->Panel_Live->Width() * 0.3333);
    EXPECT_EQ(W->GroupBox_I->Width(), third);
    EXPECT_EQ(W->GroupBox_U->Left(), 2 * third);
    EXPECT_EQ(W->BmpButton_Close->Left() + W->BmpButton_Close->Width(), W->Panel_Top->Width() - 1);
    EXPECT_EQ(W->BmpButton_Close->Top(), 1);
    const int button = static_cast<int>(W->Panel_GetPoint->Width() * 0.95);
    EXPECT_EQ(W->KwBitBtn_GetPoint->Width(), button);
    EXPECT_EQ(W->KwBitBtn_GetPoint->Left(), (W->Panel_GetPoint->Width() - button) / 2);
}

// The close button of the title strip is the bitmap button every test
// window has: sized to its up bitmap, with a pressed one, olive left out; a
// click on it asks whether to leave the test.
TEST_F(StddTIWindow, CloseButtonIsTheBitmapButtonOfTheTitleStrip) {
    TKwBmpButton* b = W->BmpButton_Close;
    ASSERT_FALSE(b->Bitmaps()->Up()->Empty());
    EXPECT_FALSE(b->Bitmaps()->Down()->Empty());
    EXPECT_EQ(b->Bitmaps()->TransparentColor(), clOlive);
    EXPECT_EQ(b->Width(), b->Bitmaps()->Up()->Width());
    EXPECT_EQ(b->Height(), b->Bitmaps()->Up()->Height());
    EXPECT_LE(b->Top() + b->Height(), W->Panel_Top->Height());
    ScriptedDialogs dialogs;
    dialogs.AnswerMessageBox(mrNo);   // "Do you want exit from test?"
    Press(b);
    EXPECT_TRUE(W->Visible());
}

// --- the window in the program, against the tester simulator ------------------

using StddTIInTheProgram = TesterProgramTest;

TEST_F(StddTIInTheProgram, RunsToASavedResultFile) {
    RegisterStddTIWindow();
    ASSERT_TRUE(StartProgram());
    ASSERT_TRUE(Connect());

    Main->DTI1->Click();
    auto* w = dynamic_cast<TForm_StddTI*>(Main->TestWindow());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Main->FOpenWindowKind, 1);
    ASSERT_TRUE(PumpUntil([&] { return w->Label_dT->Caption() != "-"; }, 5000));

    Type(w->NumericEdit_Is, "100");
    Type(w->NumericEdit_Ie, "350");
    Type(w->NumericEdit_Istep, "100");
    Type(w->NumericEdit_Tstab, "0");
    Press(w->BitBtn_Start);
    ASSERT_TRUE(PumpUntil([&] { return w->BitBtn_Start->Enabled(); }, 10000));
    ASSERT_EQ(w->Points().Count(), 3);
    ASSERT_TRUE(PumpUntil([&] { return SimSaw("cn 0"); }, 5000));
    EXPECT_TRUE(SimSaw("cn 100"));
    EXPECT_TRUE(SimSaw("cn 200"));
    EXPECT_TRUE(SimSaw("cn 300"));
    EXPECT_TRUE(SimSaw("cn 400"));   // the first beyond the end, for an instant

    ScriptedDialogs dialogs;
    const std::string file = Folder.Path("result.txt");
    dialogs.AnswerFileDialog(true, AnsiString(file));
    Main->Save1->Click();
    const std::vector<std::string> lines = CrLfLines(FileBytes(file));
    TStringGrid* g = w->StringGrid;
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[0], "KW4170 Standard mode: dT(I) test");
    EXPECT_EQ(lines[1].rfind("Date/Time:\t", 0), 0u);
    EXPECT_EQ(lines[2], "TE Cooler:\tDefault");
    EXPECT_EQ(lines[3], "Base temperature :\t" + CFormat("%f", w->BaseTemperature).str() + "\t[C]");
    // A fitted value the points give none of reads "-".
    auto fitted = [](const char* format, double value) {
        return std::isfinite(value) ? FormatFloat(format, value).str() : std::string("-");
    };
    EXPECT_EQ(lines[5], FormatFloat("0.00", w->dTmax).str() + "\t" + FormatFloat("0", w->Umax).str() + "\t" +
                            FormatFloat("0", w->Imax).str() + "\t" + fitted("0.00", w->FitdTmax) + "\t" +
                            fitted("0", w->FitUmax) + "\t" + fitted("0", w->FitImax) + "\t");
    EXPECT_EQ(lines[6], "Results table");
    for (int r = 1; r <= 3; ++r) {
        const TStddTIPoint& p = w->Points()[r - 1];
        EXPECT_EQ(p.Row, r);
        EXPECT_EQ(g->Cells(6, r), FormatFloat("0", 100.0 * r));
        EXPECT_EQ(lines[7 + r], Format("%d\t%s\t%s\t%2.2f\t%s\t%1.0f\t", r, g->Cells(2, r), g->Cells(3, r), p.dT,
                                       g->Cells(5, r), p.I)
                                    .str());
    }

    dialogs.AnswerMessageBox(mrYes);   // "Do you want exit from test?"
    dialogs.AnswerMessageBox(mrNo);    // not saved again
    w->BmpButton_Close->Click();
    Pump(20);
    EXPECT_EQ(Main->FOpenWindowKind, 0);
    EXPECT_EQ(Main->TestWindow(), nullptr);
    Main->Close();
}

// Start 100, Step 100, End 250, typed and clicked: the tester gets 100, 200
// and 300 mA, the last for an instant before 0; the points are those of 100
// and 200 mA.
TEST_F(StddTIInTheProgram, TheFirstCurrentBeyondTheEndIsSetForAnInstantThenZero) {
    RegisterStddTIWindow();
    ASSERT_TRUE(StartProgram());
    Main->SetBounds(0, 0, 1280, 900);
    ASSERT_TRUE(Connect());
    Main->DTI1->Click();
    auto* w = dynamic_cast<TForm_StddTI*>(Main->TestWindow());
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return w->Label_dT->Caption() != "-"; }, 5000));
    TypeAndLeave(w->NumericEdit_Is, "100");
    TypeAndLeave(w->NumericEdit_Ie, "250");
    TypeAndLeave(w->NumericEdit_Istep, "100");
    TypeAndLeave(w->NumericEdit_Tstab, "0");
    const size_t before = Sim->Commands().size();
    const TPoint start = w->BitBtn_Start->ClientToScreen(TPoint(w->BitBtn_Start->Width() / 2, w->BitBtn_Start->Height() / 2));
    InputMouseButton(POINT{start.x, start.y}, MouseButton::Left, true);
    InputMouseButton(POINT{start.x, start.y}, MouseButton::Left, false);
    ASSERT_TRUE(PumpUntil([&] { return !w->Running() && SimSaw("cn 0"); }, 15000));
    std::vector<std::string> currents;
    const std::vector<std::string> seen = Sim->Commands();
    for (size_t i = before; i < seen.size(); ++i)
        if (seen[i].rfind("cn ", 0) == 0) currents.push_back(seen[i]);
    EXPECT_EQ(currents, (std::vector<std::string>{"cn 100", "cn 200", "cn 300", "cn 0"}));
    EXPECT_EQ(Currents(w->Points()), (std::vector<double>{100, 200}));
    EXPECT_EQ(w->StringGrid_Max->Cells(3, 1), "200");
    Main->FOpenWindowKind = 0;
}

// A current typed with a decimal comma or point and applied with a click:
// the tester gets the number typed (as the edit keeps it once left), not its
// digits run together (12345, which the edit's range makes 5500).
TEST_F(StddTIInTheProgram, ACurrentTypedWithADecimalCommaOrPointReachesTheTesterAsTyped) {
    RegisterStddTIWindow();
    ASSERT_TRUE(StartProgram());
    Main->SetBounds(0, 0, 1280, 900);
    ASSERT_TRUE(Connect());
    Main->DTI1->Click();
    auto* w = dynamic_cast<TForm_StddTI*>(Main->TestWindow());
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return w->Label_dT->Caption() != "-"; }, 5000));
    for (const char* typed : {"1234,5", "1234.5"}) {
        SCOPED_TRACE(typed);
        EXPECT_EQ(CurrentsSentBy(w->KwSpinEdit_Ic, typed, w->KwBitBtn1), std::vector<std::string>{"cn 1235"});
        EXPECT_EQ(w->KwSpinEdit_Ic->Text(), "1235");
    }
    Main->FOpenWindowKind = 0;
}

// The tester hangs during a run, its line still up, a second into a step's
// stabilisation: the step's point is due while the worker waits out its
// silence, and the readings of before the hang may not give it. The box comes
// as soon as the worker has seen the tester answer nothing for two polls,
// some ten seconds on, not after a current command has waited out its own
// prompt as well.
TEST_F(StddTIInTheProgram, ATesterThatHangsGivesTheRunNoPointMoreAndItsBoxAtOnce) {
    RegisterStddTIWindow();
    ASSERT_TRUE(StartProgram());
    ASSERT_TRUE(Connect());
    Main->DTI1->Click();
    auto* w = dynamic_cast<TForm_StddTI*>(Main->TestWindow());
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return w->Label_dT->Caption() != "-"; }, 5000));

    Type(w->NumericEdit_Is, "500");
    Type(w->NumericEdit_Ie, "3000");
    Type(w->NumericEdit_Istep, "500");
    Type(w->NumericEdit_Tstab, "3");
    Press(w->BitBtn_Start);
    ASSERT_TRUE(PumpUntil([&] { return w->Points().Count() == 1; }, 10000));
    Pump(1000);
    RecordedBoxes boxes;
    Sim->WithDevice([](kwsim::SimDevice& d) { d.Options().Faults.Mute = true; });
    const auto hung = std::chrono::steady_clock::now();
    ASSERT_TRUE(PumpUntil([&] { return !boxes.Boxes.empty(); }, 30000));
    const auto boxAfter = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - hung);
    ASSERT_TRUE(PumpUntil([&] { return Main->KwStatusDevice->Caption() == "Disconnected"; }, 5000));
    EXPECT_EQ(boxes.Boxes, std::vector<std::string>{"Error|The KW4170 device stopped answering. Check connection "
                                                    "and\ncommunication parameters."});
    EXPECT_EQ(w->Points().Count(), 1);
    EXPECT_FALSE(w->Running());
    EXPECT_LT(boxAfter.count(), 12500);
    Main->FOpenWindowKind = 0;
}

// The line to the tester goes during an automatic run while the operator
// reads the box that says so: the run stops where it was, no point is taken
// from the readings the tester sent before it went, no result is computed
// from them, and that box is the only one.
TEST_F(StddTIInTheProgram, ALostLineStopsTheRunWithoutAPointMore) {
    RegisterStddTIWindow();
    ASSERT_TRUE(StartProgram());
    ASSERT_TRUE(Connect());
    Main->DTI1->Click();
    auto* w = dynamic_cast<TForm_StddTI*>(Main->TestWindow());
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return w->Label_dT->Caption() != "-"; }, 5000));

    Type(w->NumericEdit_Is, "500");
    Type(w->NumericEdit_Ie, "3000");
    Type(w->NumericEdit_Istep, "500");
    Type(w->NumericEdit_Tstab, "1");
    Press(w->BitBtn_Start);
    ASSERT_TRUE(PumpUntil([&] { return w->Points().Count() == 1; }, 10000));
    SlowlyReadBoxes boxes([&] { Pump(3000); });
    PullTheLine();
    ASSERT_TRUE(PumpUntil([&] { return Main->KwStatusDevice->Caption() == "Disconnected"; }, 15000));
    Pump(3000);

    EXPECT_EQ(boxes.Boxes, std::vector<std::string>{"Error|The connection to the KW4170 device was lost. Check "
                                                    "connection and\ncommunication parameters."});
    EXPECT_EQ(w->Points().Count(), 1);
    EXPECT_EQ(w->StringGrid->RowCount(), 2);
    EXPECT_FALSE(w->Running());
    EXPECT_TRUE(w->BitBtn_Start->Enabled());
    EXPECT_FALSE(w->BitBtn_Stop->Enabled());
    EXPECT_EQ(w->KwBitBtn_GetPoint->Caption(), "Get Point");
    EXPECT_TRUE(w->StringGrid_Max->Cells(1, 1).IsEmpty());
    // What the tester showed last no longer stands.
    EXPECT_EQ(w->Label_dT->Caption(), "-");
    EXPECT_EQ(w->Label_I->Caption(), "-");

    // A point by hand has no tester to read from either.
    Press(w->KwBitBtn_GetPoint);
    EXPECT_EQ(w->Points().Count(), 1);
    ASSERT_EQ(boxes.Boxes.size(), 2u);
    EXPECT_EQ(boxes.Boxes[1], "Error|KW4170 device not found. Check connection and\ncommunication parameters.");

    // Connected again, the window takes the tester's readings again.
    ASSERT_TRUE(PlugInAgain());
    ASSERT_TRUE(Connect());
    EXPECT_TRUE(PumpUntil([&] { return w->Label_dT->Caption() != "-"; }, 5000));
    EXPECT_TRUE(SimSaw("go 22"));   // the dT(I) mode
    Main->FOpenWindowKind = 0;
}

}  // namespace
