// Every window of the tester program drawn offscreen and compared pixel for
// pixel with its stored picture (tests/data/formpictures): the main window
// with a tester found and readings on its live chart, each test window in it
// (the four Z-meter variants, dT(I), Q(dT), expert mode), the measuring
// history, the cooler database, the properties and the connection dialogs.
// A blank glyph, a clipped caption or an empty LED changes a picture. To
// accept a deliberate change, run this program with
// KW_REGENERATE_FORM_PICTURES=1 (see README), look at the new pictures and
// commit them.
#include "app/Addtype.h"
#include "app/HistoryUnit.h"
#include "app/UnitAdv.h"
#include "app/UnitMainV2.h"
#include "app/UnitPropForm.h"
#include "app/UnitPropert.h"
#include "app/UnitQdT.h"
#include "app/UnitStddTI.h"
#include "app/UnitZmeter.h"
#include "app/TecFile.h"
#include "controls/KwStatus.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/win/Forms.h"
#include "platform/win/WinUser.h"

#include "support/FormPictures.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

namespace {

// Every one-line label under `root` shows its whole caption inside its own
// box, and its box lies inside its parent; a status pane's text fits
// between its borders.
void ExpectCaptionsFit(TWinControl* root, const std::string& name) {
    TBitmap measure;
    measure.SetSize(1, 1);
    TCanvas* c = measure.Canvas();
    for (int i = 0; i < root->ControlCount(); ++i) {
        TControl* control = root->Controls(i);
        if (!control->Visible()) continue;
        const std::string where = name + ": " + control->Name().c_str();
        if (auto* label = dynamic_cast<TCustomLabel*>(control)) {
            AnsiString text = label->Caption();
            if (label->ShowAccelChar()) text = StringReplace(text, "&", "", rfReplaceAll);
            if (!label->WordWrap() && !text.IsEmpty()) {
                c->SetFont(label->Font());
                EXPECT_LE(c->TextWidth(text), label->Width()) << where << " \"" << text.c_str() << "\"";
                EXPECT_LE(c->TextHeight(text), label->Height()) << where;
            }
            EXPECT_LE(label->Top() + label->Height(), root->ClientHeight()) << where << " hangs below its parent";
        } else if (auto* grid = dynamic_cast<TStringGrid*>(control); grid && grid->FixedRows() > 0) {
            // Each heading inside its column, in the grid's font.
            c->SetFont(grid->Font());
            for (int col = 0; col < grid->ColCount(); ++col)
                EXPECT_LE(c->TextWidth(grid->Cells(col, 0)), grid->ColWidths(col))
                    << where << " heading \"" << grid->Cells(col, 0).c_str() << "\"";
        } else if (auto* pane = dynamic_cast<TKwStatusPane*>(control)) {
            c->SetFont(pane->Font());
            EXPECT_LE(c->TextWidth(pane->Caption()) + 4, pane->Width()) << where << " \"" << pane->Caption().c_str() << "\"";
        }
        if (auto* parent = dynamic_cast<TWinControl*>(control)) ExpectCaptionsFit(parent, name);
    }
}

class FormPictures : public ::testing::Test {
protected:
    void SetUp() override {
        // The test windows, as the program registers them at start.
        RegisterAdvWindow();
        RegisterStddTIWindow();
        RegisterQdTWindow();
        GlobalSettings = TGlobalSettings{};
        Folder = std::make_unique<TempProgramFolder>();
        std::filesystem::create_directories(Folder->Dir / "own");
        Folder->WriteIni("[General]\nComPort=0\n[ListTECBASE]\nOwn=" + Folder->Path("own/") + "\n");
        GlobalSettings.TecBaseFolder = AnsiString(Folder->Path("own/"));
    }
    void TearDown() override {
        if (Main && ControlAlive(Main)) {
            Main->FOpenWindowKind = 0;
            delete Main;
        }
        for (int i = 0; i < 5; ++i) Application->ProcessMessages();
        GlobalSettings = TGlobalSettings{};
        Folder.reset();
    }
    // The main window at a fixed size, as the tester reports itself: found,
    // every status pane on, no vacuum, the LED lit, and a minute of steady
    // readings (the live chart's axes then end on labels).
    void OpenMain() {
        Main = NewForm<TForm_Main_>(nullptr);
        Main->SetWindowState(wsNormal);
        Main->SetBounds(0, 0, 1024, 740);
        Main->Show();
        Main->ShowDeviceCaption("KW4170 ver. 123 found at com port 9.");
        Main->ShowStatusBits(0xFF, 0);
        Main->ShowHotSideSetPoint(25);
        Readings(60);
    }
    void Readings(int n) {
        for (int i = 0; i < n; ++i) {
            TDeviceReadings r;
            r.T1 = 25;
            r.T2 = 10;
            r.I = 1500;
            r.U = 3200;
            r.Status12 = 0x80;
            r.Read = 0xFFFF;
            Main->ShowReadings(r, 0, 1000);
        }
    }
    std::unique_ptr<TempProgramFolder> Folder;
    TForm_Main_* Main = nullptr;
};

TEST_F(FormPictures, MainWindowWithTheTesterFound) {
    OpenMain();
    // The LED pictures are drawn: the lit one is lime in its middle.
    ASSERT_EQ(Main->ImageList_Led->Count(), 3);
    TBitmap lit;
    Main->ImageList_Led->GetBitmap(0, &lit);
    ASSERT_EQ(lit.Width(), 17);
    ASSERT_EQ(lit.Height(), 17);
    EXPECT_EQ(ColorToRGB(lit.Canvas()->Pixels(8, 8)), ColorToRGB(clLime));
    ExpectCaptionsFit(Main, "main");
    ExpectPicture(Main->Handle(), "main");
}

// The live chart's last bottom label is centred on the end of its axis, where
// the chart keeps no room of its own: once labels have five characters and
// more, the chart still shows all of the last one, a blank column before its
// right border.
TEST_F(FormPictures, TheLiveChartShowsItsLastBottomLabelWhole) {
    OpenMain();
    TChart* chart = Main->Chart_Tcoldhot;
    int shown = 60;
    for (const auto& [readings, label] : {std::pair{950, "1,000"}, std::pair{9950, "10,000"}}) {
        SCOPED_TRACE(label);
        Readings(readings - shown);
        shown = readings;
        for (int i = 0; i < 5; ++i) Application->ProcessMessages();
        FlushPaint();
        TChartAxis* bottom = chart->BottomAxis();
        ASSERT_EQ(bottom->LabelValue(bottom->Maximum()), label);
        const TPoint o = Main->ScreenToClient(chart->ClientToScreen(TPoint(0, 0)));
        // The rightmost dark pixel below the axis, short of the bevel.
        int rightmost = -1;
        for (int y = bottom->PosAxis() + 2; y < chart->Height() - 1; ++y)
            for (int x = chart->Width() - 40; x < chart->Width() - 1; ++x) {
                const COLORREF c = GetWindowPixel(Main->Handle(), o.x + x, o.y + y);
                if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 100) rightmost = std::max(rightmost, x);
            }
        EXPECT_GT(rightmost, chart->Width() - 30) << "no label at the end of the axis";
        EXPECT_LT(rightmost, chart->Width() - 2) << "the label runs into the chart's right edge";
    }
}

TEST_F(FormPictures, TestWindowsInTheMainWindow) {
    const std::pair<int, const char*> windows[] = {{11, "zmeter-air"},        {12, "zmeter-vacuum"}, {13, "zmeter-stabilised"},
                                                   {14, "zmeter-materials"},  {1, "dti"},            {2, "qdt"},
                                                   {20, "expert"}};
    for (const auto& [kind, name] : windows) {
        SCOPED_TRACE(name);
        RecordedBoxes boxes;   // the materials variant says its settings lack polynomials
        OpenMain();
        Main->OpenTestWindow(kind);
        ASSERT_NE(Main->TestWindow(), nullptr);
        Readings(20);
        ExpectCaptionsFit(Main, name);
        ExpectPicture(Main->Handle(), name);
        if (kind == 13 || kind == 14) {
            // The measuring history beside it.
            Main->ShowHistory1Click(nullptr);
            ASSERT_NE(Main->HistoryWindow(), nullptr);
            Main->HistoryWindow()->SetBounds(40, 40, 640, 420);
            const std::string history = kind == 13 ? "history" : "history-materials";
            ExpectCaptionsFit(Main->HistoryWindow(), history);
            ExpectPicture(Main->HistoryWindow()->Handle(), history);
            Main->HistoryWindow()->Hide();
        }
        Main->FOpenWindowKind = 0;
        delete Main;
        Main = nullptr;
        for (int i = 0; i < 5; ++i) Application->ProcessMessages();
    }
}

// Every visible control under `root` lies inside its parent's client area:
// none is cut by an edge.
void ExpectControlsInside(TWinControl* root, const std::string& name) {
    for (int i = 0; i < root->ControlCount(); ++i) {
        TControl* control = root->Controls(i);
        // A splitter's panes lie over its frame by design.
        if (!control->Visible() || control->ClassName() == "TKwSplitterPane") continue;
        const std::string where = name + ": " + control->Name().c_str() + " (" + control->ClassName().c_str() + " " +
                                  std::to_string(control->Left()) + "," + std::to_string(control->Top()) + " " +
                                  std::to_string(control->Width()) + "x" + std::to_string(control->Height()) + " in " +
                                  std::to_string(root->ClientWidth()) + "x" + std::to_string(root->ClientHeight()) + ")";
        EXPECT_GE(control->Left(), 0) << where;
        EXPECT_GE(control->Top(), 0) << where;
        EXPECT_LE(control->Left() + control->Width(), root->ClientWidth()) << where << " cut at the right";
        EXPECT_LE(control->Top() + control->Height(), root->ClientHeight()) << where << " cut at the bottom";
        if (auto* parent = dynamic_cast<TWinControl*>(control)) ExpectControlsInside(parent, name);
    }
}

// The text of each heading and of the first row of every table under
// `root` stays inside its cell, off its edges: the pixel columns of the
// cell's padding at either side show the cell's own colour.
void ExpectCellTextsInsideTheirCells(TWinControl* root, const std::string& name) {
    for (int i = 0; i < root->ControlCount(); ++i) {
        TControl* control = root->Controls(i);
        if (!control->Visible()) continue;
        if (auto* grid = dynamic_cast<TStringGrid*>(control); grid && grid->FixedRows() > 0) {
            const HWND wnd = grid->Handle();
            for (int row = 0; row < std::min(2, grid->RowCount()); ++row)
                for (int col = 0; col < grid->ColCount(); ++col) {
                    if (row == grid->Row() && col == grid->Col()) continue;   // the focused cell has its frame
                    const TRect r = grid->CellRect(col, row);
                    if (r.Width() < 6 || grid->Cells(col, row).IsEmpty()) continue;
                    const COLORREF fill = GetWindowPixel(wnd, r.Left, r.Top);
                    int strayed = 0;
                    for (int d = 0; d < CellTextPadding; ++d)
                        for (int x : {r.Left + d, r.Right - 1 - d})
                            for (int y = r.Top; y < r.Bottom; ++y) strayed += GetWindowPixel(wnd, x, y) != fill;
                    EXPECT_EQ(strayed, 0) << name << ": " << grid->Name().c_str() << " cell " << col << "," << row
                                          << " \"" << grid->Cells(col, row).c_str() << "\" reaches its edge";
                }
        }
        if (auto* parent = dynamic_cast<TWinControl*>(control)) ExpectCellTextsInsideTheirCells(parent, name);
    }
}

// The main window made smaller, down to sizes an operator picks, with each
// test window in it: no table's text runs out of its cell, and no control
// is cut by an edge (the window keeps a size at which they fit).
TEST_F(FormPictures, TestWindowsFitWhenTheMainWindowIsMadeSmaller) {
    const std::pair<int, const char*> windows[] = {{1, "dti"}, {2, "qdt"}, {20, "expert"}, {11, "zmeter-air"},
                                                   {13, "zmeter-stabilised"}, {14, "zmeter-materials"}};
    const TSize sizes[] = {{1000, 700}, {705, 526}, {654, 485}, {300, 200}};
    for (const auto& [kind, name] : windows) {
        for (const TSize& size : sizes) {
            const std::string where = std::string(name) + " at " + std::to_string(size.cx) + "x" + std::to_string(size.cy);
            SCOPED_TRACE(where);
            RecordedBoxes boxes;
            OpenMain();
            Main->OpenTestWindow(kind);
            TForm* window = Main->TestWindow();
            ASSERT_NE(window, nullptr);
            Main->SetBounds(0, 0, size.cx, size.cy);
            Readings(20);
            for (int i = 0; i < 5; ++i) Application->ProcessMessages();
            FlushPaint();
            ExpectCellTextsInsideTheirCells(window, where);
            ExpectControlsInside(window, where);
            // The main window's own control panel, beside the test window.
            if (Main->KwSizePanel1->Visible())
                ExpectControlsInside(static_cast<TWinControl*>(Main->FindComponent("GroupBox_Control")),
                                     where + ", control panel");
            EXPECT_LE(window->Width(), Main->KwPanel_Main->ClientWidth()) << where;
            EXPECT_LE(window->Height(), Main->KwPanel_Main->ClientHeight()) << where;
            // It fills the client panel inside the panel's frame: as much
            // room on its right and below as on its left and above.
            EXPECT_EQ(Main->KwPanel_Main->ClientWidth() - (window->Left() + window->Width()), window->Left()) << where;
            EXPECT_EQ(Main->KwPanel_Main->ClientHeight() - (window->Top() + window->Height()), window->Top()) << where;
            // Kept in the test's folder when the test fails.
            const std::string picture = (std::filesystem::temp_directory_path() / (where + ".png")).string();
            SaveWindowToPng(Main->Handle(), picture.c_str());
            Main->FOpenWindowKind = 0;
            delete Main;
            Main = nullptr;
            for (int i = 0; i < 5; ++i) Application->ProcessMessages();
        }
    }
}

TEST_F(FormPictures, Dialogs) {
    TEC_kw4170 c;
    c.Name = "TB-127";
    // Values with decimals, as the edits show them.
    c.ColdA = 40.25;
    c.ColdB = 40;
    c.HotA = 40.25;
    c.HotB = 40;
    c.CeramicsThickness = 0.75;
    c.PelletA = c.PelletB = 1.4;
    c.PelletHeight = 1.65;
    c.PelletCount = 127;
    c.WireResistivity = 1.72e-5;
    c.WireLength = 12.5;
    c.WireDiameter = 0.5;
    c.Imax = 5300.5;
    c.Qmax = 51.5;
    ASSERT_EQ(WriteTecFile(AnsiString(Folder->Path("own/TB-127.TEC")), c), 0);
    OpenMain();
    ScriptedDialogs dialogs;
    dialogs.WhileModal("TypeForm", [&](TCustomForm* f) {
        ExpectCaptionsFit(f, "cooler-database");
        ExpectPicture(f->Handle(), "cooler-database");
        f->SetModalResult(mrCancel);
    });
    Main->CoolerSelection1->Click();
    dialogs.WhileModal("Form_Prop", [&](TCustomForm* f) {
        ExpectCaptionsFit(f, "properties");
        ExpectPicture(f->Handle(), "properties");
        f->SetModalResult(mrCancel);
    });
    Main->Raza1->Click();
    dialogs.WhileModal("Form_Proper", [&](TCustomForm* f) {
        ExpectCaptionsFit(f, "connection");
        ExpectPicture(f->Handle(), "connection");
        f->SetModalResult(mrCancel);
    });
    Main->Settings1->Click();
}

}  // namespace
