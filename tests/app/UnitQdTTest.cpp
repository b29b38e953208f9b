// The Q(dT) window: the wire heat leaks of both sets, the line fits and their
// drawn lines, the saved file byte for byte, a run of five heat loads with the
// commands it posts, the nearest point against the table in any measuring
// order, deleting, closing; and a run in the program against the simulator.
// KW_TEST_LABEL_THREAD
#include "app/UnitQdT.h"

#include "SimPort.h"
#include "app/HistoryUnit.h"
#include "app/Polinom.h"
#include "app/TestTables.h"
#include "platform/gdi/Graphics.h"
#include "platform/kernel/Threads.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/Messages.h"
#include "platform/win/WinUser.h"
#include "support/FittedTables.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFiles.h"
#include "support/TesterProgram.h"
#include "support/UserInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace {

using Cmds = std::vector<std::pair<int, std::string>>;

// The fin formula exactly as the heat-leak rule writes it.
double FinLeak(const TQdTWire& w, double dT, double T1, double Iq1) {
    const double pi = 3.14159265358979323846;
    const double r = w.d * 0.001 * 0.5, A = pi * r * r, l = w.L * 0.001;
    const double Ta = 27 + 273.0, Tm = ((T1 + 273) + Ta) / 2;
    const double h = w.G * 5.67e-8 * (Tm * Tm + Ta * Ta) * (Tm + Ta);
    const double P = pi * w.d * 0.001, H = (P / A) * h, m = std::sqrt(H / w.k), M = std::sqrt(H * w.k) * A;
    const double I = Iq1 * 0.001, q = I * I * w.p / H;
    return w.N * M * ((dT + q * (1 - std::exp(m * l))) * std::cosh(m * l) / std::sinh(m * l) + q * std::exp(m * l));
}

TEST(UnitQdT, WireHeatLeakOfBothSets) {
    TQdTWireConditions c;
    c.T1 = 30;
    c.Iq1 = 40;
    TQdTWire w;   // the defaults: N 1, d 0.07 mm, k 400, L 15 mm
    // Plain conduction: N k pi r^2 dT / l, about 5.1 mW at dT 50.
    const double conduction = ::WireHeatLeak(0, w, 50, c);
    EXPECT_NEAR(conduction, 1 * 400 * 3.14159265358979 * 0.000035 * 0.000035 * 50 / 0.015, 1e-15);
    EXPECT_NEAR(conduction * 1000, 5.13, 0.01);
    EXPECT_EQ(w.h, 0.0);   // set 0 computes no radiation

    for (double dT : {50.0, 0.0, -12.5}) {
        TQdTWire fin;
        fin.N = 2;
        fin.d = 0.1;
        fin.k = 20;
        fin.G = 0.5;
        EXPECT_NEAR(::WireHeatLeak(1, fin, dT, c), FinLeak(fin, dT, 30, 40), 1e-12) << dT;
        EXPECT_GT(fin.h, 0.0);
    }
    // Any set but 0 is a fin.
    TQdTWire a, b;
    EXPECT_EQ(::WireHeatLeak(1, a, 20, c), ::WireHeatLeak(7, b, 20, c));
}

TEST(UnitQdT, WiresThatDescribeNoWireLeakNothingAndNothingIsEverNonFinite) {
    TQdTWireConditions c;
    c.T1 = 30;
    c.Iq1 = 40;
    struct Case {
        const char* what;
        TQdTWire wire;
    };
    TQdTWire none;
    none.N = 0;
    TQdTWire thin;
    thin.d = 0;
    TQdTWire shortWire;
    shortWire.L = 0;
    TQdTWire insulating;
    insulating.k = 0;
    for (const Case& k : {Case{"no wires", none}, Case{"no diameter", thin}, Case{"no length", shortWire},
                          Case{"no conductivity", insulating}})
        for (int set : {0, 1}) {
            TQdTWire w = k.wire;
            EXPECT_EQ(::WireHeatLeak(set, w, 40, c), 0.0) << k.what << " set " << set;
        }

    // Without radiation the fin is the limit of a faintly radiating one.
    TQdTWire dark;
    dark.G = 0;
    TQdTWire faint;
    faint.G = 1e-9;
    const double limit = ::WireHeatLeak(1, dark, 40, c);
    ASSERT_TRUE(std::isfinite(limit));
    EXPECT_NEAR(limit, ::WireHeatLeak(1, faint, 40, c), std::fabs(limit) * 1e-4);

    // A long, strongly radiating wire overflows cosh and exp: the value stays.
    TQdTWire longWire;
    longWire.L = 1e6;
    longWire.G = 1;
    longWire.k = 0.01;
    const double q = ::WireHeatLeak(1, longWire, 40, c);
    EXPECT_TRUE(std::isfinite(q));
    EXPECT_GT(q, 0.0);
}

std::vector<TQdTPoint> Points(std::initializer_list<std::pair<double, double>> xy) {
    std::vector<TQdTPoint> points;
    int row = 0;
    for (const auto& [x, y] : xy) points.push_back({x, y, ++row});
    return points;
}

TEST(UnitQdT, LineFitGivesQmaxAnddTmaxAndABoundedDrawnLine) {
    const TQdTLine line = FitQdTLine(Points({{0, 1000}, {25, 500}, {50, 0}}));
    EXPECT_NEAR(line.Qmax, 1000, 1e-9);
    EXPECT_NEAR(line.dTmax, 50, 1e-9);
    EXPECT_NEAR(line.Slope, -20, 1e-9);
    // From the largest dT down to 0 in steps of 0.1.
    ASSERT_GE(line.Drawn.size(), 500u);
    ASSERT_LE(line.Drawn.size(), 501u);
    EXPECT_EQ(line.Drawn.front().first, 50.0);
    EXPECT_NEAR(line.Drawn[1].first, 49.9, 1e-9);
    EXPECT_NEAR(line.Drawn.front().second, 0, 1e-9);
    for (const auto& [x, y] : line.Drawn) EXPECT_GE(x, 0.0);

    // A huge dT takes larger steps instead of millions of points; a
    // non-finite one leaves the line undetermined and undrawn.
    const TQdTLine huge = FitQdTLine(Points({{0, 1000}, {1e12, 0}}));
    ASSERT_EQ(static_cast<int>(huge.Drawn.size()), QdTMaxDrawnPoints);
    EXPECT_EQ(huge.Drawn.front().first, 1e12);
    EXPECT_EQ(huge.Drawn.back().first, 0.0);
    const TQdTLine infinite = FitQdTLine(Points({{0, 1000}, {std::numeric_limits<double>::infinity(), 0}}));
    EXPECT_TRUE(infinite.Drawn.empty());
    EXPECT_TRUE(std::isnan(infinite.Qmax));
    const TQdTLine falling = FitQdTLine(Points({{-5, 100}, {-10, 200}}));
    EXPECT_TRUE(falling.Drawn.empty());   // no dT at or above 0

    // A level line never reaches 0: Qmax stands, dTmax is shown as "-".
    const TQdTLine level = FitQdTLine(Points({{10, 500}, {20, 500}}));
    EXPECT_NEAR(level.Qmax, 500, 1e-9);
    EXPECT_TRUE(std::isnan(level.dTmax));
    EXPECT_EQ(FittedResultText("0.00", level.dTmax), "-");
    EXPECT_EQ(FittedResultText("0.00", level.Qmax), "500.00");
    // One point, or all at one dT: nothing determined, nothing drawn.
    for (const TQdTLine& l : {FitQdTLine(Points({{10, 500}})), FitQdTLine(Points({{10, 500}, {10, 300}}))}) {
        EXPECT_TRUE(std::isnan(l.Qmax));
        EXPECT_TRUE(std::isnan(l.dTmax));
        EXPECT_TRUE(l.Drawn.empty());
    }
}

TEST(UnitQdT, RowTextAndFileName) {
    EXPECT_EQ(QdTPointRowText(3, 1199.6, 41.256, 249.5, 260.12345, 5.1234, 6.0006),
              "\t3\t1200\t41.26\t250\t260.123\t5.123\t6.001\t");
    const TDateTime when = EncodeDateTime(2026, 3, 4, 5, 6, 7, 0);
    EXPECT_EQ(ProposedQdTFileName("", when), "Standard Q(dT) Default 04-03-2026 05-06-07.txt");
    EXPECT_EQ(ProposedQdTFileName("TB-127", when), "Standard Q(dT) TB-127 04-03-2026 05-06-07.txt");
}

// --- the window with its commands recorded ------------------------------------

class QdTWindow : public ::testing::Test {
protected:
    void SetUp() override {
        Folder.WriteIni("[QdTWire1]\nN=2\nd=0,1\nk=20\nG=0.5\n");
        QdT = TForm_QdT::Create(nullptr, nullptr, [this](Word code, const AnsiString& text) {
            Posts.push_back({code, text.str()});
            if (OnPost) OnPost();
            return Reachable;
        });
        QdT->SetBounds(0, 0, 760, 520);
        QdT->Show();
    }
    void TearDown() override {
        if (QdT && ControlAlive(QdT)) delete QdT;
        Application->ProcessMessages();
    }
    void Reading(double T1, double T2, double Q1, double I, double Iq1 = 20) {
        TDeviceReadings r;
        r.T1 = T1;
        r.T2 = T2;
        r.Q1 = Q1;
        r.I = I;
        r.Iq1 = Iq1;
        QdT->TakeTimedReadings(r, dcModeQdT, 0);
    }
    // The mouse a pixel off point `index` of the drawn Q(dT) chart, as the
    // nearest-point tool sees it; -1 leaves the chart.
    void Near(int index) {
        Application->ProcessMessages();
        FlushPaint();
        if (index < 0) {
            QdT->Chart_QdT->Perform(CM_MOUSELEAVE, 0, 0);
            return;
        }
        const int x = QdT->Series1->CalcXPos(index), y = QdT->Series1->CalcYPos(index);
        QdT->Chart_QdT->Perform(WM_MOUSEMOVE, 0, MAKELPARAM(x + 1, y - 1));
    }
    // The popup opened on point `index`.
    void Popup(int index) {
        Near(index);
        QdT->PopupMenuPopup(QdT->PopupMenu);
    }
    // Points taken by hand (Get point while no run).
    void Point(double T1, double T2, double Q1, double I = 1200) {
        Reading(T1, T2, Q1, I);
        QdT->KwBitBtn_GetPointClick(nullptr);
    }
    std::vector<std::string> Column(int col) const {
        std::vector<std::string> cells;
        for (int r = 1; r < QdT->StringGrid->RowCount(); ++r) cells.push_back(QdT->StringGrid->Cells(col, r).str());
        return cells;
    }
    TempProgramFolder Folder;
    Cmds Posts;
    bool Reachable = true;   // false: no worker takes the posts
    std::function<void()> OnPost;
    TForm_QdT* QdT = nullptr;
};

// The close button of the title strip is the bitmap button every test
// window has: sized to its up bitmap, with a pressed one, olive left out; a
// click on it asks whether to leave the test.
// The tables open fitted, at the window's designed size and in a wider one.
TEST_F(QdTWindow, TheTablesOpenFittedToTheirWidth) {
    Application->ProcessMessages();
    FlushPaint();
    ExpectColumnsFill(QdT->StringGrid, "StringGrid");
    ExpectColumnsFill(QdT->StringGrid_Max, "StringGrid_Max");
    delete QdT;
    QdT = TForm_QdT::Create(nullptr, nullptr, [](Word, const AnsiString&) { return true; });
    QdT->SetBounds(0, 0, 1200, 520);
    QdT->Show();
    Application->ProcessMessages();
    FlushPaint();
    ExpectColumnsFill(QdT->StringGrid, "StringGrid");
    ExpectColumnsFill(QdT->StringGrid_Max, "StringGrid_Max");
}

// The bar between charts and tables dragged down and back: the points table
// gains and loses its vertical scroll bar, and its columns follow the client
// each way, neither cut by a horizontal scroll bar nor leaving a band.
TEST_F(QdTWindow, TheTablesStayFittedWhenTheSplitterMoves) {
    for (int i = 1; i <= 5; ++i) Point(27, 20 - i, 100.0 * i);
    Application->ProcessMessages();
    FlushPaint();
    ExpectTablesFollowTheSplitter(QdT->Splitter, QdT->StringGrid, QdT->StringGrid_Max);
}

TEST_F(QdTWindow, CloseButtonIsTheBitmapButtonOfTheTitleStrip) {
    TKwBmpButton* b = QdT->BmpButton_Close;
    ASSERT_FALSE(b->Bitmaps()->Up()->Empty());
    EXPECT_FALSE(b->Bitmaps()->Down()->Empty());
    EXPECT_EQ(b->Bitmaps()->TransparentColor(), clOlive);
    EXPECT_EQ(b->Width(), b->Bitmaps()->Up()->Width());
    EXPECT_EQ(b->Height(), b->Bitmaps()->Up()->Height());
    EXPECT_LE(b->Top() + b->Height(), QdT->Panel_Top->Height());
    ScriptedDialogs dialogs;
    dialogs.AnswerMessageBox(mrNo);   // "Do you want exit from test?"
    b->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(8, 8));
    b->Perform(WM_LBUTTONUP, 0, MAKELPARAM(8, 8));
    EXPECT_TRUE(QdT->Visible());
}

TEST_F(QdTWindow, CreationSetsUpTablesWiresAndTheMode) {
    EXPECT_EQ(Posts, (Cmds{{dcModeQdT, ""}}));
    TStringGrid* g = QdT->StringGrid;
    ASSERT_EQ(g->ColCount(), 8);
    const char* headings[] = {"", "N", "I [mA]", "dT [C]", "Q [mW]", "Q` [mW]", "Qw1 [mW]", "Qw2 [mW]"};
    for (int c = 0; c < 8; ++c) EXPECT_EQ(g->Cells(c, 0).str(), headings[c]);
    EXPECT_EQ(g->ColWidths(0), 7);
    const char* results[] = {"", "I [mA]", "Qmax [mW]", "dT [C]", "Qmax` [mW]", "dT` [C]"};
    ASSERT_EQ(QdT->StringGrid_Max->ColCount(), 6);
    for (int c = 0; c < 6; ++c) EXPECT_EQ(QdT->StringGrid_Max->Cells(c, 0).str(), results[c]);
    // Wire set 0 from the defaults, set 1 from its section ("," as separator too).
    EXPECT_EQ(QdT->Wire(0).N, 1);
    EXPECT_EQ(QdT->Wire(0).d, 0.07);
    EXPECT_EQ(QdT->Wire(1).N, 2);
    EXPECT_EQ(QdT->Wire(1).d, 0.1);
    EXPECT_EQ(QdT->Wire(1).k, 20);
    EXPECT_EQ(QdT->Wire(1).L, 15);
    EXPECT_TRUE(QdT->NoPoint());
    EXPECT_TRUE(QdT->Linktotable1->Checked());
    EXPECT_EQ(QdT->Label_TopName->Caption(), "Performance plots Q(dT) @ fixed current");
    // The button reads "Get point" until a run counts down on it.
    EXPECT_EQ(QdT->KwBitBtn_GetPoint->Caption(), "Get point");
    // The live labels follow the readings of the Q(dT) mode only.
    Reading(35.25, 10, 249.6, 1199.7);
    EXPECT_EQ(QdT->Label_dT->Caption(), "25.3");
    EXPECT_EQ(QdT->Label_I->Caption(), "1200");
    EXPECT_EQ(QdT->Label_Q->Caption(), "250");
    TDeviceReadings other;
    QdT->TakeTimedReadings(other, dcModeExpert, 0);
    EXPECT_EQ(QdT->Label_I->Caption(), "1200");
    EXPECT_EQ(QdT->Readings.T1, 35.25);
}

TEST_F(QdTWindow, ARunTakesFivePointsAtTheFiveLoadsAndShowsTheResults) {
    QdT->KwSpinEdit_Ic->SetValue(1200);
    const double loads[5] = {0, 250, 500, 750, 7000};   // the last above the range: posted as 6000
    for (int n = 0; n < 5; ++n)
        dynamic_cast<TKwNumericEdit*>(QdT->FindComponent("NumericEdit_Q" + IntToStr(n + 1)))->SetValue(loads[n]);
    QdT->NumericEdit_Tstab->SetValue(2);
    Posts.clear();
    QdT->BitBtn_StartClick(nullptr);
    EXPECT_EQ(Posts, (Cmds{{6, "1200"}, {4, "0"}}));
    EXPECT_TRUE(QdT->Timer1->Enabled());
    EXPECT_FALSE(QdT->BitBtn_Start->Enabled());
    EXPECT_TRUE(QdT->BitBtn_Stop->Enabled());
    EXPECT_FALSE(QdT->KwBitBtn4->Enabled());
    EXPECT_FALSE(QdT->KwSpinEdit_Qc->Enabled());
    Posts.clear();
    // Every point after Stabilization time + 1 ticks; dT falls with the load.
    for (int n = 0; n < 5; ++n) {
        QdT->Timer1Timer(nullptr);
        EXPECT_EQ(QdT->KwBitBtn_GetPoint->Caption(), "Get Point (1 [sec])");
        QdT->Timer1Timer(nullptr);
        // The readings of after the stabilisation give the point.
        Reading(30, 30 - (50 - 10 * n), std::min(loads[n], 6000.0), 1200);
        QdT->Timer1Timer(nullptr);
    }
    EXPECT_EQ(Posts, (Cmds{{4, "250"}, {4, "500"}, {4, "750"}, {4, "6000"}, {6, "0"}, {4, "0"}}));
    EXPECT_FALSE(QdT->Timer1->Enabled());
    EXPECT_TRUE(QdT->BitBtn_Start->Enabled());
    EXPECT_EQ(QdT->KwBitBtn_GetPoint->Caption(), "Get Point");
    EXPECT_EQ(Column(1), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(Column(3), (std::vector<std::string>{"50.00", "40.00", "30.00", "20.00", "10.00"}));
    EXPECT_EQ(Column(4), (std::vector<std::string>{"0", "250", "500", "750", "6000"}));
    // The leaks at each dT, and the corrected load their sum with Q.
    TQdTWireConditions c;
    c.T1 = 30;
    c.Iq1 = 20;
    TQdTWire w0 = QdT->Wire(0), w1 = QdT->Wire(1);
    const double qw1 = ::WireHeatLeak(0, w0, 50, c) * 1000, qw2 = ::WireHeatLeak(1, w1, 50, c) * 1000;
    EXPECT_EQ(QdT->StringGrid->Cells(6, 1), Format("%1.3f", qw1));
    EXPECT_EQ(QdT->StringGrid->Cells(7, 1), Format("%1.3f", qw2));
    EXPECT_EQ(QdT->StringGrid->Cells(5, 1), Format("%1.3f", 0 + qw1 + qw2));

    // The results: the fit of the measured and of the corrected points.
    std::vector<double> x, y;
    for (const TQdTPoint& p : QdT->Points()) {
        x.push_back(p.X);
        y.push_back(p.Y);
    }
    double line[2];
    PolynomialFit(1, x.data(), y.data(), 5, line);
    EXPECT_EQ(QdT->StringGrid_Max->Cells(1, 1), "1200");
    EXPECT_EQ(QdT->StringGrid_Max->Cells(2, 1), FormatFloat("0.00", line[1]));
    EXPECT_EQ(QdT->StringGrid_Max->Cells(3, 1), FormatFloat("0.00", -line[1] / line[0]));
    EXPECT_FALSE(QdT->StringGrid_Max->Cells(4, 1).IsEmpty());
    // The lines run from the largest dT down in steps of 0.1 while dT >= 0.
    EXPECT_NEAR(QdT->Series2->XValues()->Last(), 50, 1e-12);
    EXPECT_GE(QdT->Series2->XValues()->First(), 0);
    EXPECT_LT(QdT->Series2->XValues()->First(), 0.1 + 1e-9);
    EXPECT_GT(QdT->Series4->Count(), 0);
    ASSERT_EQ(QdT->Series1->Count(), 5);
    EXPECT_EQ(QdT->Series1->XValues()->First(), 10.0);   // the chart orders by dT
}

// Without a worker to take the commands a run neither starts nor goes on: the
// box says why at once.
TEST_F(QdTWindow, ARunThatCannotReachTheTesterEndsWithTheBox) {
    RecordedBoxes boxes;
    QdT->NumericEdit_Tstab->SetValue(0);
    Reachable = false;
    QdT->BitBtn_StartClick(nullptr);
    EXPECT_FALSE(QdT->Timer1->Enabled());
    EXPECT_TRUE(QdT->BitBtn_Start->Enabled());
    EXPECT_EQ(boxes.Boxes, std::vector<std::string>{"Error|KW4170 device not found. Check connection and\ncommunication parameters."});
    Reachable = true;
    QdT->BitBtn_StartClick(nullptr);
    ASSERT_TRUE(QdT->Timer1->Enabled());
    Reading(30, 10, 0, 1000);
    Reachable = false;   // the link is lost during the run
    QdT->Timer1Timer(QdT->Timer1);
    EXPECT_FALSE(QdT->Timer1->Enabled());
    EXPECT_TRUE(QdT->BitBtn_Start->Enabled());
    EXPECT_EQ(boxes.Boxes.size(), 2u);
}

TEST_F(QdTWindow, ATickDuringATickTakesNoSecondPoint) {
    QdT->NumericEdit_Tstab->SetValue(0);
    QdT->BitBtn_StartClick(nullptr);
    Reading(30, 0, 100, 1000);
    // The post inside a tick runs the next tick (a loop of its own inside it).
    int nested = 0;
    OnPost = [&] {
        if (nested++ == 0) QdT->Timer1Timer(nullptr);
    };
    QdT->Timer1Timer(nullptr);
    OnPost = nullptr;
    EXPECT_EQ(QdT->Points().size(), 1u);
    EXPECT_EQ(QdT->Step(), 2);
    // Get point while running takes the point at the next tick.
    QdT->NumericEdit_Tstab->SetValue(5);
    Reading(30, 2, 200, 1000);
    QdT->Timer1Timer(nullptr);
    EXPECT_EQ(QdT->Points().size(), 2u);
    EXPECT_EQ(QdT->Countdown(), 5);
    QdT->KwBitBtn_GetPointClick(nullptr);
    EXPECT_EQ(QdT->Points().size(), 2u);
    Reading(30, 4, 300, 1000);
    QdT->Timer1Timer(nullptr);
    EXPECT_EQ(QdT->Points().size(), 3u);
    // A tick queued before Stop takes nothing.
    QdT->BitBtn_StopClick(nullptr);
    QdT->KwBitBtn_GetPointClick(nullptr);   // stopped: at once
    EXPECT_EQ(QdT->Points().size(), 4u);
    QdT->Timer1Timer(nullptr);
    EXPECT_EQ(QdT->Points().size(), 4u);
}

TEST_F(QdTWindow, TheNearestPointFindsItsOwnRowInAnyMeasuringOrder) {
    // dT rises with every point: chart point i is not table row count - i.
    Point(30, 20, 0);     // row 1, dT 10
    Point(30, 0, 500);    // row 2, dT 30
    Point(30, 10, 250);   // row 3, dT 20
    ASSERT_EQ(QdT->Points().size(), 3u);
    struct Case {
        int index;
        int row;
        const char* caption;
    };
    for (const Case& k : {Case{0, 1, "Point #1 - dT [C] = 10.0; Q [mW] = 0.0"},
                          Case{1, 3, "Point #3 - dT [C] = 20.0; Q [mW] = 250.0"},
                          Case{2, 2, "Point #2 - dT [C] = 30.0; Q [mW] = 500.0"}}) {
        Popup(k.index);
        EXPECT_EQ(QdT->HighlightedRow(), k.row);
        EXPECT_EQ(QdT->StringGrid->Row(), k.row);
        EXPECT_EQ(QdT->PointInfo1->Caption().str(), k.caption);
    }
    // Unlinked, the mark moves but the table's selection stays.
    QdT->Linktotable1Click(nullptr);
    EXPECT_FALSE(QdT->Linktotable1->Checked());
    Near(0);
    EXPECT_EQ(QdT->HighlightedRow(), 1);
    EXPECT_EQ(QdT->StringGrid->Row(), 2);
    QdT->Linktotable1Click(nullptr);
    EXPECT_TRUE(QdT->Linktotable1->Checked());
    Popup(-1);
    EXPECT_EQ(QdT->PointInfo1->Caption(), "Point info");
    // The tool follows the points of Series1 as the form binds it.
    EXPECT_EQ(QdT->ChartTool_NearPoint->Series(), QdT->Series1);
    Near(1);
    EXPECT_EQ(QdT->ChartTool_NearPoint->Point, 1);
    EXPECT_EQ(QdT->HighlightedRow(), 3);
}

TEST_F(QdTWindow, DeletingAPointRenumbersAndRecomputingReplacesTheLines) {
    ScriptedDialogs dialogs;
    Point(30, 20, 0);
    Point(30, 0, 500);
    Point(30, 10, 250);
    Point(30, 25, 100);
    QdT->N7Click(nullptr);
    const double before = QdT->Qmax();
    // Row 2 is chart point 3 (dT 30); a point taken while the question is open
    // shifts the indices, and the asked point still goes.
    Popup(3);
    ASSERT_EQ(QdT->HighlightedRow(), 2);
    dialogs.AnswerMessageBox([&](const TMessageBoxRequest& r) {
        EXPECT_EQ(r.Text, "Delete point?");
        EXPECT_EQ(r.Caption, "Question ...");
        EXPECT_EQ(r.Flags, static_cast<UINT>(MB_YESNO | MB_ICONINFORMATION));
        Point(30, 28, 50);   // dT 2: chart point 0
        return mrYes;
    });
    QdT->Deletepoint1Click(nullptr);
    EXPECT_EQ(Column(1), (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_EQ(Column(3), (std::vector<std::string>{"10.00", "20.00", "5.00", "2.00"}));
    ASSERT_EQ(QdT->Points().size(), 4u);
    ASSERT_EQ(QdT->Points(true).size(), 4u);
    for (const TQdTPoint& p : QdT->Points()) EXPECT_NE(p.X, 30.0);
    EXPECT_EQ(QdT->HighlightedRow(), 0);
    // The rows follow the renumbering.
    Near(3);   // dT 20
    EXPECT_EQ(QdT->HighlightedRow(), 2);

    QdT->N7Click(nullptr);
    EXPECT_NE(QdT->Qmax(), before);
    EXPECT_NEAR(QdT->Series2->XValues()->Last(), 20, 1e-12);
    EXPECT_NEAR(QdT->Series4->XValues()->Last(), 20, 1e-12);

    // No and no nearest point: nothing goes.
    dialogs.AnswerMessageBox(mrNo);
    Popup(0);
    QdT->Deletepoint1Click(nullptr);
    Popup(-1);
    QdT->Deletepoint1Click(nullptr);
    EXPECT_EQ(QdT->Points().size(), 4u);

    // The last point deleted leaves an empty first row for the next one.
    for (int i = 0; i < 4; ++i) {
        Popup(0);
        dialogs.AnswerMessageBox(mrYes);
        QdT->Deletepoint1Click(nullptr);
    }
    EXPECT_TRUE(QdT->Points().empty());
    EXPECT_EQ(QdT->StringGrid->RowCount(), 2);
    EXPECT_EQ(QdT->StringGrid->Cells(1, 1), "");
    Point(30, 20, 0);
    EXPECT_EQ(Column(1), (std::vector<std::string>{"1"}));
}

TEST_F(QdTWindow, TheSeriesHoldTheTablesPointsAndTheChartsDrawThem) {
    TNearestTool* near = QdT->ChartTool_NearPoint;
    EXPECT_EQ(near->Size(), 7);
    EXPECT_EQ(near->Pen()->Color(), clRed);
    EXPECT_EQ(near->Pen()->Style(), psDot);
    EXPECT_EQ(near->Brush()->Style(), bsClear);
    EXPECT_FALSE(near->DrawLine());
    EXPECT_EQ(QdT->Chart_QdT->PopupMenu(), QdT->PopupMenu);
    EXPECT_EQ(QdT->Chart1->LeftAxis()->Title()->Caption(), "Q` [mW]");

    Point(30, 10, 250);   // dT 20
    Point(30, 0, 500);    // dT 30
    Point(30, 25, 100);   // dT 5
    Point(30, 15, 400);   // dT 15
    ScriptedDialogs dialogs;
    dialogs.AnswerMessageBox(mrYes);
    Popup(2);   // dT 20, row 1; the menu keeps it when the mouse leaves
    Near(-1);
    QdT->Deletepoint1Click(nullptr);
    // Each series point is the table row it came from.
    const double dT[3] = {5, 15, 30};
    ASSERT_EQ(QdT->Series1->Count(), 3);
    ASSERT_EQ(QdT->Series3->Count(), 3);
    for (int i = 0; i < 3; ++i) {
        const int row = QdT->Points()[static_cast<size_t>(i)].Row;
        EXPECT_EQ(QdT->Series1->XValues()->Value(i), dT[i]);
        EXPECT_EQ(QdT->StringGrid->Cells(3, row), FormatFloat("0.00", QdT->Series1->XValues()->Value(i)));
        EXPECT_EQ(QdT->StringGrid->Cells(4, row), FormatFloat("0", QdT->Series1->YValues()->Value(i)));
        EXPECT_EQ(QdT->Series3->XValues()->Value(i), dT[i]);
        EXPECT_EQ(QdT->StringGrid->Cells(5, row), Format("%1.3f", QdT->Series3->YValues()->Value(i)));
    }
    EXPECT_EQ(Column(3), (std::vector<std::string>{"30.00", "5.00", "15.00"}));

    // Drawn: the measured points in red, the fitted line in its series' colour.
    QdT->N7Click(nullptr);
    Application->ProcessMessages();
    FlushPaint();
    TChart* chart = QdT->Chart_QdT;
    HDC dc = GetDC(chart->Handle());
    EXPECT_EQ(GetPixel(dc, QdT->Series1->CalcXPos(1), QdT->Series1->CalcYPos(1)), ColorToRGB(clRed));
    int blue = 0;
    const int x = chart->BottomAxis()->CalcPosValue(10);
    const int y = chart->LeftAxis()->CalcPosValue(10 * QdT->Qmax() / QdT->dTmax() * -1 + QdT->Qmax());
    for (int d = -1; d <= 1; ++d) blue += GetPixel(dc, x, y + d) == COLORREF(ColorToRGB(clBlue));
    EXPECT_GT(blue, 0);
    ReleaseDC(chart->Handle(), dc);
}

TEST_F(QdTWindow, TheSavedFileByteForByte) {
    Point(30.5, 10.25, 250, 999.7);
    Point(30.5, 20.25, 500, 999.7);
    QdT->N7Click(nullptr);
    ScriptedDialogs dialogs;
    const std::string file = Folder.Path("qdt.txt");
    dialogs.AnswerFileDialog([&](TFileDialogRequest& r) {
        EXPECT_EQ(r.FileName.Pos("Standard Q(dT) Default "), 1);
        EXPECT_EQ(r.Filter, "KW4170 Text File|*.txt");
        EXPECT_TRUE(r.Options.Contains(ofOverwritePrompt));
        r.FileName = AnsiString(file);
        return true;
    });
    const TDateTime before = Now();
    ASSERT_TRUE(QdT->SaveQdTResults());
    const std::string bytes = FileBytes(file);
    const std::vector<std::string> lines = CrLfLines(bytes);
    ASSERT_EQ(lines.size(), 11u);
    // The date line carries the time of saving.
    ASSERT_EQ(lines[1].rfind("Date/Time:\t", 0), 0u);
    const std::string stamp = lines[1].substr(11);
    EXPECT_TRUE(stamp == DateTimeToStr(before).str() || stamp == DateTimeToStr(Now()).str()) << stamp;
    TQdTWireConditions c;
    c.T1 = 30.5;
    c.Iq1 = 20;
    TQdTWire w0 = QdT->Wire(0), w1 = QdT->Wire(1);
    auto row = [&](int n, double dT, double q) {
        const double a = ::WireHeatLeak(0, w0, dT, c) * 1000, b = ::WireHeatLeak(1, w1, dT, c) * 1000;
        return Format("%d\t1000\t%1.2f\t%1.0f\t%1.3f\t%1.3f\t%1.3f\t", n, dT, q, q + a + b, a, b).str();
    };
    const std::string expected = "KW4170 Standard mode: Q(dT) test\r\n" + lines[1] + "\r\n" +
                                 "TE Cooler:\tDefault\r\n"
                                 "Base temperature :\t30.500000\t[C]\r\n"
                                 "Current of the measuring :\t1000\t[mA]\r\n"
                                 "I [mA]\tQmax [mW]\tdT [C]\tQmax` [mW]\tdT` [C]\t\r\n"
                                 "1000\t" + QdT->StringGrid_Max->Cells(2, 1).str() + "\t" +
                                 QdT->StringGrid_Max->Cells(3, 1).str() + "\t" + QdT->StringGrid_Max->Cells(4, 1).str() +
                                 "\t" + QdT->StringGrid_Max->Cells(5, 1).str() + "\t\r\n"
                                 "Results table\r\n"
                                 "N\tI [mA]\tdT [C]\tQ [mW]\tQ` [mW]\tQw1 [mW]\tQw2 [mW]\t\r\n" +
                                 row(1, 20.25, 250) + "\r\n" + row(2, 10.25, 500) + "\r\n";
    EXPECT_EQ(bytes, expected);
    // Two points on a line: Q = 1000 - 25 dT... measured 250 at 20.25, 500 at 10.25.
    EXPECT_EQ(QdT->StringGrid_Max->Cells(2, 1), "756.25");
    EXPECT_EQ(QdT->StringGrid_Max->Cells(3, 1), "30.25");

    // The next save proposes the same name again.
    dialogs.AnswerFileDialog([&](TFileDialogRequest& r) {
        EXPECT_EQ(r.FileName.str(), file);
        return false;
    });
    EXPECT_FALSE(QdT->SaveQdTResults());
}

TEST_F(QdTWindow, ClosingSwitchesTheTesterOffAndAFailedSaveKeepsTheWindow) {
    ScriptedDialogs dialogs;
    bool canClose = true;
    // Without points: one question, then the zero current and load and idle.
    dialogs.AnswerMessageBox([](const TMessageBoxRequest& r) {
        EXPECT_EQ(r.Text, "Do you want exit from test?");
        EXPECT_EQ(r.Caption, "Question ...");
        return mrNo;
    });
    QdT->FormCloseQuery(QdT, canClose);
    EXPECT_FALSE(canClose);

    Point(30, 10, 250);
    QdT->BitBtn_StartClick(nullptr);
    Posts.clear();
    // A save that fails is shown, and the window stays with its points.
    dialogs.AnswerMessageBox(mrYes);
    dialogs.AnswerMessageBox([](const TMessageBoxRequest& r) {
        EXPECT_EQ(r.Text, "The measuring history not saved.\nDo you want save it?");
        return mrYes;
    });
    dialogs.AnswerFileDialog(true, AnsiString(Folder.Path("no/such/folder.txt")));
    dialogs.AnswerMessageBox([](const TMessageBoxRequest& r) {
        EXPECT_EQ(r.Text.Pos("The results could not be saved."), 1) << r.Text.c_str();
        EXPECT_EQ(r.Caption, "Error.");
        return mrOk;
    });
    QdT->FormCloseQuery(QdT, canClose);
    EXPECT_FALSE(canClose);
    EXPECT_TRUE(Posts.empty());
    EXPECT_TRUE(QdT->Timer1->Enabled());

    // No to saving closes: the run ends, current and both loads go to 0.
    dialogs.AnswerMessageBox(mrYes);
    dialogs.AnswerMessageBox(mrNo);
    QdT->FormCloseQuery(QdT, canClose);
    EXPECT_TRUE(canClose);
    EXPECT_FALSE(QdT->Timer1->Enabled());
    EXPECT_EQ(Posts, (Cmds{{6, "0"}, {4, "0 0"}, {dcModeIdle, ""}}));
}

TEST_F(QdTWindow, TheTableIsStripedAndTheMarkedRowRed) {
    Point(30, 10, 250);
    Point(30, 20, 500);
    Point(30, 25, 600);
    Near(1);   // dT 10: row 2
    Application->ProcessMessages();
    FlushPaint();
    TStringGrid* g = QdT->StringGrid;
    HDC dc = GetDC(g->Handle());
    auto at = [&](int col, int row) {
        const TRect r = g->CellRect(col, row);
        return GetPixel(dc, r.Left + 1, r.Top + 1);
    };
    EXPECT_EQ(at(2, 0), static_cast<COLORREF>(15791348));
    EXPECT_EQ(at(2, 1), static_cast<COLORREF>(16777215));
    EXPECT_EQ(at(2, 2), ColorToRGB(clRed));
    EXPECT_EQ(at(2, 3), static_cast<COLORREF>(16777215));
    Near(0);   // dT 5: row 3
    Application->ProcessMessages();
    FlushPaint();
    EXPECT_EQ(at(2, 2), static_cast<COLORREF>(13158600));
    EXPECT_EQ(at(2, 3), ColorToRGB(clRed));
    ReleaseDC(g->Handle(), dc);
}

// --- the window in the program, against the tester simulator ------------------

using QdTInTheProgram = TesterProgramTest;

TEST_F(QdTInTheProgram, RunsFiveHeatLoadsToASavedResultFile) {
    RegisterQdTWindow();
    ASSERT_TRUE(StartProgram("[QdT]\nQ1=0\nQ2=0.25\nQ3=0.5\nQ4=0.75\nQ5=1\n"));
    auto cooler = std::make_unique<TEC_kw4170>();
    cooler->Name = "TB-127";
    cooler->Imax = 2000;
    cooler->Qmax = 2000;
    Main->CoolerSlot() = std::move(cooler);
    ASSERT_TRUE(Connect());

    ScriptedDialogs dialogs;
    Main->QdT1->Click();
    auto* qdt = dynamic_cast<TForm_QdT*>(Main->TestWindow());
    ASSERT_NE(qdt, nullptr);
    EXPECT_EQ(Main->FOpenWindowKind, 2);
    // The cooler's current and the list of loads from [QdT] and its Qmax.
    EXPECT_EQ(qdt->KwSpinEdit_Ic->Text(), "2000");
    const char* list[5] = {"0", "250", "500", "750", "1,000"};
    for (int n = 0; n < 5; ++n)
        EXPECT_EQ(dynamic_cast<TKwNumericEdit*>(qdt->FindComponent("NumericEdit_Q" + IntToStr(n + 1)))->Text(), list[n]);
    ASSERT_TRUE(PumpUntil([&] { return qdt->Label_I->Caption() != "-"; }, 5000));

    // A run as a user starts it, with a short stabilisation.
    qdt->NumericEdit_Tstab->SetValue(1);
    qdt->Timer1->SetInterval(300);
    qdt->BitBtn_Start->Click();
    ASSERT_TRUE(PumpUntil([&] { return !qdt->Timer1->Enabled(); }, 30000));
    ASSERT_EQ(qdt->Points().size(), 5u);
    ASSERT_TRUE(PumpUntil([&] { return SimSaw("sh 0") && SimSaw("cn 0"); }, 5000));
    for (const char* command : {"cn 2000", "sh 250", "sh 500", "sh 750", "sh 1000"}) EXPECT_TRUE(SimSaw(command)) << command;

    const std::string file = Folder.Path("result.txt");
    dialogs.AnswerFileDialog([&](TFileDialogRequest& r) {
        EXPECT_EQ(r.FileName.Pos("Standard Q(dT) TB-127 "), 1) << r.FileName.c_str();
        r.FileName = AnsiString(file);
        return true;
    });
    Main->Save1->Click();
    const std::vector<std::string> lines = CrLfLines(FileBytes(file));
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(lines[0], "KW4170 Standard mode: Q(dT) test");
    EXPECT_TRUE(std::regex_match(lines[1], std::regex("Date/Time:\t\\d\\d[./]\\d\\d[./]\\d{4} \\d\\d:\\d\\d:\\d\\d")))
        << lines[1];
    EXPECT_EQ(lines[2], "TE Cooler:\tTB-127");
    EXPECT_TRUE(std::regex_match(lines[3], std::regex("Base temperature :\t-?\\d+\\.\\d{6}\t\\[C\\]"))) << lines[3];
    EXPECT_EQ(lines[4], "Current of the measuring :\t2000\t[mA]");
    EXPECT_EQ(lines[5], "I [mA]\tQmax [mW]\tdT [C]\tQmax` [mW]\tdT` [C]\t");
    EXPECT_TRUE(std::regex_match(lines[6], std::regex("2000\t(-?\\d+\\.\\d\\d|-)\t(-?\\d+\\.\\d\\d|-)\t(-?\\d+\\.\\d\\d|-)\t(-?\\d+\\.\\d\\d|-)\t")))
        << lines[6];
    EXPECT_EQ(lines[7], "Results table");
    EXPECT_EQ(lines[8], "N\tI [mA]\tdT [C]\tQ [mW]\tQ` [mW]\tQw1 [mW]\tQw2 [mW]\t");
    const char* loads[5] = {"0", "250", "500", "750", "1000"};
    for (int n = 0; n < 5; ++n) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(lines[9 + n], m,
                                     std::regex("(\\d)\t2000\t(-?\\d+\\.\\d\\d)\t(\\d+)\t(-?\\d+\\.\\d{3})\t(-?\\d+\\.\\d{3})\t"
                                                "(-?\\d+\\.\\d{3})\t")))
            << lines[9 + n];
        EXPECT_EQ(m[1].str(), std::to_string(n + 1));
        EXPECT_EQ(m[3].str(), loads[n]);
        // The corrected load is the load and both leaks.
        EXPECT_NEAR(std::stod(m[4].str()), std::stod(m[3].str()) + std::stod(m[5].str()) + std::stod(m[6].str()), 0.0015);
    }

    // Closing: the tester's current and loads go to 0, then idle.
    const size_t before = Sim->Commands().size();
    dialogs.AnswerMessageBox(mrYes);   // "Do you want exit from test?"
    dialogs.AnswerMessageBox(mrNo);    // saved already: no
    qdt->BmpButton_Close->Click();
    Pump(20);
    EXPECT_EQ(Main->FOpenWindowKind, 0);
    EXPECT_EQ(Main->TestWindow(), nullptr);
    ASSERT_TRUE(PumpUntil([&] { return SimSaw("sh 0 0"); }, 5000));
    const std::vector<std::string> after = Sim->Commands();
    EXPECT_NE(std::find(after.begin() + static_cast<std::ptrdiff_t>(before), after.end(), "cn 0"), after.end());
    Main->Close();
}

// A current typed with a decimal comma or point and applied with a click:
// the tester gets the number typed in the whole milliamperes the edit keeps,
// not its digits run together (12345, which the edit's range makes 5500).
TEST_F(QdTInTheProgram, ACurrentTypedWithADecimalCommaOrPointReachesTheTesterAsTyped) {
    RegisterQdTWindow();
    ASSERT_TRUE(StartProgram());
    Main->SetBounds(0, 0, 1280, 900);
    ASSERT_TRUE(Connect());
    Main->QdT1->Click();
    auto* qdt = dynamic_cast<TForm_QdT*>(Main->TestWindow());
    ASSERT_NE(qdt, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return qdt->Label_I->Caption() != "-"; }, 5000));
    for (const char* typed : {"1234,5", "1234.5"}) {
        SCOPED_TRACE(typed);
        EXPECT_EQ(CurrentsSentBy(qdt->KwSpinEdit_Ic, typed, qdt->KwBitBtn4), std::vector<std::string>{"cn 1235"});
        EXPECT_EQ(qdt->KwSpinEdit_Ic->Text(), "1235");
    }
    // The heat power likewise: 12345 would be held at 6000 mW.
    for (const char* typed : {"1234,5", "1234.5"}) {
        SCOPED_TRACE(typed);
        EXPECT_EQ(CommandsSentBy(qdt->KwSpinEdit_Qc, typed, qdt->KwBitBtn1, "sh "), std::vector<std::string>{"sh 1235"});
        EXPECT_EQ(qdt->KwSpinEdit_Qc->Text(), "1235");
    }
    Main->FOpenWindowKind = 0;
}

// The line to the tester goes during a run while the operator reads the box
// that says so: the run stops at the load it had reached, no row repeats the
// readings from before the loss, nothing is fitted to them, and no second box
// comes when the next load cannot be posted.
TEST_F(QdTInTheProgram, ALostLineStopsTheRunWithoutAPointMore) {
    RegisterQdTWindow();
    ASSERT_TRUE(StartProgram("[QdT]\nQ1=0.1\nQ2=0.2\nQ3=0.3\nQ4=0.4\nQ5=0.5\n"));
    auto cooler = std::make_unique<TEC_kw4170>();
    cooler->Name = "TB-127";
    cooler->Imax = 2000;
    cooler->Qmax = 2000;
    Main->CoolerSlot() = std::move(cooler);
    ASSERT_TRUE(Connect());
    Main->QdT1->Click();
    auto* qdt = dynamic_cast<TForm_QdT*>(Main->TestWindow());
    ASSERT_NE(qdt, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return qdt->Label_I->Caption() != "-"; }, 5000));

    qdt->NumericEdit_Tstab->SetValue(1);
    qdt->BitBtn_Start->Click();
    ASSERT_TRUE(PumpUntil([&] { return qdt->Points().size() == 1; }, 10000));
    SlowlyReadBoxes boxes([&] { Pump(3000); });
    PullTheLine();
    ASSERT_TRUE(PumpUntil([&] { return Main->KwStatusDevice->Caption() == "Disconnected"; }, 15000));
    Pump(3000);

    EXPECT_EQ(boxes.Boxes, std::vector<std::string>{"Error|The connection to the KW4170 device was lost. Check "
                                                    "connection and\ncommunication parameters."});
    EXPECT_EQ(qdt->Points().size(), 1u);
    EXPECT_EQ(qdt->StringGrid->RowCount(), 2);
    EXPECT_FALSE(qdt->Timer1->Enabled());
    EXPECT_TRUE(qdt->BitBtn_Start->Enabled());
    EXPECT_FALSE(qdt->BitBtn_Stop->Enabled());
    EXPECT_EQ(qdt->KwBitBtn_GetPoint->Caption(), "Get Point");
    EXPECT_TRUE(qdt->StringGrid_Max->Cells(2, 1).IsEmpty());
    EXPECT_EQ(qdt->Label_dT->Caption(), "-");
    EXPECT_EQ(qdt->Label_Q->Caption(), "-");

    // A point by hand has no tester to read from either.
    qdt->KwBitBtn_GetPoint->Click();
    EXPECT_EQ(qdt->Points().size(), 1u);
    ASSERT_EQ(boxes.Boxes.size(), 2u);
    EXPECT_EQ(boxes.Boxes[1], "Error|KW4170 device not found. Check connection and\ncommunication parameters.");
    Main->FOpenWindowKind = 0;
}

}  // namespace
