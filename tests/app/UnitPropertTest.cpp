// The properties dialog's wire grid: keys it takes, cells formatted on
// leaving, cells validated before they reach Parameters.ini, the resistivity
// shown times 1e8 and stored times 1e-8; the dialog driven by mouse and keys
// through the wire-type switch and OK.
#include "app/UnitPropert.h"
#include "controls/KwDlgBtns.h"

#include "support/ProgramFolder.h"
#include "support/TestFiles.h"
#include "platform/win/WinUser.h"
#include "support/FormTest.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

TEST(UnitPropert, KeysOfTheGrid) {
    EXPECT_TRUE(WireKeyAllowed("1", '5'));
    EXPECT_TRUE(WireKeyAllowed("1", '\b'));
    EXPECT_TRUE(WireKeyAllowed("1", '.'));
    EXPECT_FALSE(WireKeyAllowed("1.5", '.'));   // a second decimal point
    EXPECT_FALSE(WireKeyAllowed("1", '-'));
    EXPECT_FALSE(WireKeyAllowed("1", 'a'));
}

TEST(UnitPropert, CellsFormattedOnLeaving) {
    EXPECT_EQ(FormatWireCell(0, "2"), "2");
    EXPECT_EQ(FormatWireCell(1, "0.07"), "0.07");
    EXPECT_EQ(FormatWireCell(4, "1.667"), "1.6670");
    EXPECT_EQ(FormatWireCell(2, "abc"), "abc");
}

TEST(UnitPropert, SectionRoundTripAndValidation) {
    TempProgramFolder folder;
    auto cells = WireCellsFromSection(0);
    EXPECT_EQ(cells[0], "1");
    EXPECT_EQ(cells[4], "1.667");
    cells[4] = "1.6670";
    cells[0] = "3";
    WriteWireCells(1, cells);
    const TWireSettings w = ReadWireSettings(1);
    EXPECT_EQ(w.N, 3);
    EXPECT_NEAR(w.p, 1.667e-8, 1e-22);

    for (auto [row, text] : {std::pair{0, "1.5"}, {2, ""}, {3, "."}, {5, "x"}}) {
        auto bad = cells;
        bad[row] = text;
        EXPECT_FALSE(WireCellsError(bad).IsEmpty()) << row << text;
        const std::string before = FileBytes(folder.Path("Parameters.ini"));
        EXPECT_THROW(WriteWireCells(1, bad), EConvertError);
        EXPECT_EQ(FileBytes(folder.Path("Parameters.ini")), before);
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// The dialog as the operator drives it: mouse clicks on cells and radio
// buttons, keys typed into the grid.

namespace {

constexpr const char* SecondType = "[QdTWire1]\nN=2\nd=0.1\nL=20\nk=390\np=1.7e-08\nG=0.03\n";

class PropertiesDialog : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        Folder = std::make_unique<TempProgramFolder>();
        GlobalSettings = TGlobalSettings{};
    }
    void TearDown() override {
        FormTest::TearDown();
        GlobalSettings = TGlobalSettings{};
        Folder.reset();
    }
    TForm_Prop* Open() {
        auto* d = TForm_Prop::Create(nullptr);
        FOwned.push_back(d);
        d->Show();
        Settle();
        return d;
    }
    void Click(TControl* c, int x, int y) {
        FNow += 1000;   // never a double click
        const TPoint p = c->ClientToScreen(TPoint(x, y));
        InputMouseMove(POINT{p.x, p.y});
        InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, true);
        Settle();
        InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, false);
        Settle();
    }
    void ClickCentre(TControl* c) { Click(c, c->Width() / 2, c->Height() / 2); }
    void ClickCell(TStringGrid* g, int col, int row) {
        const TRect r = g->CellRect(col, row);
        Click(g, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }
    void Type(const char* text) {
        for (const char* p = text; *p; ++p) {
            WORD vk = static_cast<WORD>(*p);
            if (*p >= 'a' && *p <= 'z') vk = static_cast<WORD>(*p - 'a' + 'A');
            if (*p == '.') vk = 0xBE;
            if (*p == '-') vk = 0xBD;
            InputKey(vk, true, *p);
            InputKey(vk, false);
        }
        Settle();
    }
    static std::vector<std::string> Values(const TForm_Prop* d) {
        std::vector<std::string> values;
        for (int r = 0; r < WireRowCount; ++r) values.emplace_back(d->StringGrid_Wire->Cells(1, r).c_str());
        return values;
    }
    // Answers the save question after checking its text, title and buttons.
    static std::function<TModalResult(const TMessageBoxRequest&)> SaveQuestion(TModalResult answer, UINT buttons) {
        return [answer, buttons](const TMessageBoxRequest& r) {
            EXPECT_EQ(std::string(r.Text.c_str()), "Do you want save changes?");
            EXPECT_EQ(std::string(r.Caption.c_str()), "Information...");
            EXPECT_EQ(r.Flags & 0x0F, buttons);
            return answer;
        };
    }

    std::unique_ptr<TempProgramFolder> Folder;
};

// The dialog opens as the menu opens it, modal, on its grid page with the
// "Number of wires" value highlighted: the keys typed go into that cell.
TEST_F(PropertiesDialog, OpensWithTheHighlightedCellTakingTheKeys) {
    TForm_Prop* d = TForm_Prop::Create(nullptr);
    FOwned.push_back(d);
    ScriptedDialogs dialogs;
    dialogs.WhileModal("Form_Prop", [&](TCustomForm*) {
        Settle();
        EXPECT_EQ(d->PageControl1->ActivePage(), d->TabSheet2);
        EXPECT_EQ(d->StringGrid_Wire->Col(), 1);
        EXPECT_EQ(d->StringGrid_Wire->Row(), 0);
        EXPECT_TRUE(d->StringGrid_Wire->Focused());
        Type("2");
        ClickCell(d->StringGrid_Wire, 1, 3);   // leaving the cell takes what was typed
        EXPECT_EQ(Values(d)[0], "2");
        d->SetModalResult(mrCancel);
    });
    d->ShowModal();
}

// The wire table: six rows 18 pixels high, no fixed row, two columns.
TEST_F(PropertiesDialog, TheWireTableHasSixRowsEighteenPixelsHigh) {
    TForm_Prop* d = Open();
    TStringGrid* g = d->StringGrid_Wire;
    EXPECT_EQ(g->RowCount(), 6);
    EXPECT_EQ(g->ColCount(), 2);
    EXPECT_EQ(g->FixedRows(), 0);
    for (int r = 0; r < g->RowCount(); ++r) EXPECT_EQ(g->RowHeights(r), 18) << r;
    EXPECT_EQ(g->CellRect(0, 1).Top - g->CellRect(0, 0).Top, 18 + g->GridLineWidth());
}

TEST_F(PropertiesDialog, TypedKeysAreFilteredAndTheCellIsFormattedOnLeaving) {
    TForm_Prop* d = Open();
    TStringGrid* g = d->StringGrid_Wire;
    ClickCell(g, 1, 1);
    // A letter, a minus sign and a second decimal point are refused.
    Type("1a-.5.");
    ASSERT_TRUE(g->EditorMode());
    EXPECT_EQ(std::string(g->InplaceEditor()->Text().c_str()), "1.5");
    EXPECT_TRUE(d->Changed());
    ClickCell(g, 1, 4);
    EXPECT_EQ(std::string(g->Cells(1, 1).c_str()), "1.50");
    Type("2");
    ClickCell(g, 1, 3);
    EXPECT_EQ(std::string(g->Cells(1, 4).c_str()), "2.0000");
}

// The decimal point goes into every row while the cell holds none, the
// number of wires too; that cell is then shown whole when it is left.
TEST_F(PropertiesDialog, TheDecimalPointIsTakenInEveryRowOnce) {
    TForm_Prop* d = Open();
    TStringGrid* g = d->StringGrid_Wire;
    for (int row = 0; row < WireRowCount; ++row) {
        SCOPED_TRACE(row);
        ClickCell(g, 1, row);
        Type("2.5.");
        ASSERT_TRUE(g->EditorMode());
        EXPECT_EQ(std::string(g->InplaceEditor()->Text().c_str()), "2.5");
    }
    ClickCell(g, 1, 1);
    EXPECT_EQ(std::string(g->Cells(1, 0).c_str()), FormatWireCell(0, "2.5").c_str());
    EXPECT_EQ(std::string(g->Cells(1, 5).c_str()), "2.50");
}

// What OK writes is the text each cell shows (the resistivity converted back
// to Ohm m): a cell left is written as formatted, the cell still being
// edited as typed. The number of wires is written whole, as the heat-load
// test reads it.
TEST_F(PropertiesDialog, OkWritesTheCellsAsShown) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, const char*>> typed;   // row, text, in this order
        const char* section;
    };
    const Case cases[] = {
        {"length left, conductivity last", {{2, "20"}, {3, "400"}},
         "[QdTWire0]\r\nN=1\r\nd=0.07\r\nL=20.00\r\nk=400\r\np=1.667E-8\r\nG=0.02\r\n"},
        {"wires last", {{5, "0.5"}, {4, "1.6"}, {0, "2.0"}},
         "[QdTWire0]\r\nN=2\r\nd=0.07\r\nL=15\r\nk=400\r\np=1.6E-8\r\nG=0.50\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(ParametersFileName().c_str());
        TForm_Prop* d = Open();
        for (const auto& [row, text] : c.typed) {
            ClickCell(d->StringGrid_Wire, 1, row);
            Type(text);
        }
        ScriptedDialogs dialogs;
        dialogs.AnswerMessageBox(SaveQuestion(mrYes, MB_YESNO));
        ClickCentre(d->Button_OK);
        EXPECT_EQ(d->ModalResult(), mrOk);
        const std::string ini = FileBytes(ParametersFileName().c_str());
        EXPECT_EQ(ini.substr(0, ini.find("[Constant]")), c.section);
    }
}

// The grid's two columns fill it exactly, so moving about it never scrolls
// the labels out of sight (it has no scroll bar to bring them back).
TEST_F(PropertiesDialog, TheLabelsStayInSightAfterTabbingOut) {
    TForm_Prop* d = Open();
    TStringGrid* g = d->StringGrid_Wire;
    EXPECT_EQ(g->ColWidths(0) + g->GridLineWidth() + g->ColWidths(1), g->ClientWidth());
    ClickCell(g, 1, 0);
    for (WORD vk : {VK_DOWN, VK_DOWN}) {
        InputKey(vk, true);
        InputKey(vk, false);
    }
    Settle();
    Type("12.5");
    EXPECT_EQ(g->Row(), 2);
    InputKey(VK_TAB, true, '\t');
    InputKey(VK_TAB, false);
    Settle();
    EXPECT_EQ(g->LeftCol(), 0);
    EXPECT_EQ(g->CellRect(0, 2).Left, 0);
    InputKey(VK_SHIFT, true);
    InputKey(VK_TAB, true, '\t');
    InputKey(VK_TAB, false);
    InputKey(VK_SHIFT, false);
    Settle();
    EXPECT_EQ(g->LeftCol(), 0);
}

TEST_F(PropertiesDialog, SwitchingTheWireTypeAsksAndFollowsTheAnswer) {
    Folder->WriteIni(SecondType);
    const std::string file = FileBytes(Folder->Path("Parameters.ini"));
    TForm_Prop* d = Open();
    TStringGrid* g = d->StringGrid_Wire;
    const std::vector<std::string> firstType{"1", "0.07", "15", "400", "1.667", "0.02"};
    const std::vector<std::string> secondType{"2", "0.1", "20", "390", "1.7", "0.03"};
    ASSERT_EQ(Values(d), firstType);
    ScriptedDialogs dialogs;

    // No: the edits are lost and the second section shows.
    ClickCell(g, 1, 2);
    Type("33");
    dialogs.AnswerMessageBox(SaveQuestion(mrNo, MB_YESNOCANCEL));
    ClickCentre(d->RadioGroup_Wires->GetButtons(1));
    EXPECT_EQ(d->RadioGroup_Wires->ItemIndex(), 1);
    EXPECT_EQ(Values(d), secondType);
    EXPECT_FALSE(d->Changed());
    EXPECT_EQ(FileBytes(Folder->Path("Parameters.ini")), file);

    // Unchanged: back without a question.
    ClickCentre(d->RadioGroup_Wires->GetButtons(0));
    EXPECT_EQ(d->RadioGroup_Wires->ItemIndex(), 0);
    EXPECT_EQ(Values(d), firstType);

    // Cancel: the type and the edits stay.
    ClickCell(g, 1, 2);
    Type("44");
    dialogs.AnswerMessageBox(SaveQuestion(mrCancel, MB_YESNOCANCEL));
    ClickCentre(d->RadioGroup_Wires->GetButtons(1));
    EXPECT_EQ(d->RadioGroup_Wires->ItemIndex(), 0);
    EXPECT_EQ(std::string(g->Cells(1, 2).c_str()), "44");
    EXPECT_TRUE(d->Changed());

    // Yes: the first section takes the edits, then the second shows.
    dialogs.AnswerMessageBox(SaveQuestion(mrYes, MB_YESNOCANCEL));
    ClickCentre(d->RadioGroup_Wires->GetButtons(1));
    EXPECT_EQ(d->RadioGroup_Wires->ItemIndex(), 1);
    EXPECT_EQ(Values(d), secondType);
    EXPECT_EQ(ReadWireSettings(0).L, 44);
    EXPECT_EQ(ReadWireSettings(1).L, 20);
}

// What the page shows after each step equals a repaint of the whole window:
// moving the focus off the tabs (Tab, a click in the grid), to the other
// page and back, leaves no control of a page painted over.
TEST_F(PropertiesDialog, ThePagesKeepTheirControlsAsTheFocusMoves) {
    TForm_Prop* d = Open();
    const HWND form = d->Handle();
    const auto shownPage = [&] {
        TKwTabSheet* page = d->PageControl1->ActivePage();
        std::vector<COLORREF> pixels;
        for (int y = 0; y < page->Height(); ++y)
            for (int x = 0; x < page->Width(); ++x) pixels.push_back(GetWindowPixel(page->Handle(), x, y));
        return pixels;
    };
    const auto clickTab = [&](int tab) {
        TKwPageControl* pages = d->PageControl1;
        for (int y = 0; y < pages->Height(); y += 2)
            for (int x = 0; x < pages->Width(); x += 4)
                if (pages->TabAtPos(x, y) == tab) return Click(pages, x + 2, y + 1);
        FAIL() << "no tab " << tab;
    };
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"Tab off the tabs", [&] { Type("\t"); }},
        {"a click in the grid", [&] { ClickCell(d->StringGrid_Wire, 1, 3); }},
        {"the first page", [&] { clickTab(0); }},
        {"Tab on the first page", [&] { Type("\t"); }},
        {"back to the second page", [&] { clickTab(1); }},
    };
    for (const auto& [step, act] : steps) {
        act();
        const std::vector<COLORREF> shown = shownPage();
        const std::string picture =
            (std::filesystem::temp_directory_path() / ("properties, " + std::string(step) + ".png")).string();
        SaveWindowToPng(form, picture.c_str());
        RedrawWindow(form, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
        Settle();
        const std::vector<COLORREF> repainted = shownPage();
        int differ = 0;
        for (size_t i = 0; i < shown.size(); ++i) differ += shown[i] != repainted[i];
        EXPECT_EQ(differ, 0) << "after " << step << " pixels of the page not painted by its controls, shown in "
                             << picture;
        if (!differ) std::remove(picture.c_str());
    }
    EXPECT_EQ(d->PageControl1->ActivePage(), d->TabSheet2);
}

// The pages fill the dialog down to its buttons, however large it is made.
TEST_F(PropertiesDialog, ThePagesFillTheDialogAsItGrows) {
    TForm_Prop* d = Open();
    for (const int grow : {0, 120}) {
        d->SetBounds(d->Left(), d->Top(), d->Width() + grow, d->Height() + grow);
        Settle();
        const TKwPageControl* pages = d->PageControl1;
        EXPECT_EQ(pages->Top(), 0) << grow;
        EXPECT_EQ(pages->Width(), d->ClientWidth()) << grow;
        EXPECT_EQ(pages->Top() + pages->Height(), d->DialogButtons->Top()) << grow << ": no band above the buttons";
    }
}

// The bar's buttons track the pointer: the one under it lights up in the
// bar's orange hot-track colour, the others stay as they were.
TEST_F(PropertiesDialog, TheButtonUnderThePointerLightsUp) {
    TForm_Prop* d = Open();
    TKwDialogButtons* bar = d->DialogButtons;
    const auto orangePixels = [](TControl* button) {
        int n = 0;
        for (int y = 0; y < button->Height(); ++y)
            for (int x = 0; x < button->Width(); ++x) {
                const COLORREF c = GetWindowPixel(button->Parent()->Handle(), button->Left() + x, button->Top() + y);
                n += GetRValue(c) > 200 && GetGValue(c) > 120 && GetGValue(c) < 190 && GetBValue(c) < 90;
            }
        return n;
    };
    const TPoint over = bar->Button(1)->ClientToScreen(TPoint(bar->Button(1)->Width() / 2, 3));
    InputMouseMove(POINT{over.x, over.y});
    Settle();
    EXPECT_GT(orangePixels(bar->Button(1)), 0) << "OK under the pointer";
    EXPECT_EQ(orangePixels(bar->Button(2)), 0) << "Cancel away from it";
}

TEST_F(PropertiesDialog, OkWritesOnlyAChangedGridAndOnlyWhenTold) {
    {
        // Untouched grid: no question, nothing written, even with a constant edited.
        TForm_Prop* d = Open();
        d->PageControl1->SetActivePage(d->TabSheet1);
        Settle();
        SendMessage(d->Edit_Cp->Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("1010"));
        ScriptedDialogs dialogs;
        ClickCentre(d->Button_OK);
        EXPECT_EQ(d->ModalResult(), mrOk);
        EXPECT_FALSE(FileExists(ParametersFileName()));
    }
    {
        // Changed, answered No: nothing written, the dialog closes.
        TForm_Prop* d = Open();
        ClickCell(d->StringGrid_Wire, 1, 2);
        Type("33");
        ScriptedDialogs dialogs;
        dialogs.AnswerMessageBox(SaveQuestion(mrNo, MB_YESNO));
        ClickCentre(d->Button_OK);
        EXPECT_EQ(d->ModalResult(), mrOk);
        EXPECT_FALSE(FileExists(ParametersFileName()));
    }
    {
        // Changed, answered Yes: the section and the eight constants.
        TForm_Prop* d = Open();
        ClickCell(d->StringGrid_Wire, 1, 2);
        Type("33");
        ScriptedDialogs dialogs;
        dialogs.AnswerMessageBox(SaveQuestion(mrYes, MB_YESNO));
        ClickCentre(d->Button_OK);
        EXPECT_EQ(d->ModalResult(), mrOk);
        EXPECT_EQ(ReadWireSettings(0).L, 33);
        const std::string ini = FileBytes(ParametersFileName().c_str());
        for (const char* key : {"Sb=", "Gam=", "Cp=", "A1=", "A2=", "Ae=", "F2=", "Fe="})
            EXPECT_NE(ini.find(std::string("\n") + key), std::string::npos) << key;
    }
}

// A constant the file gave as no number stays out of the file until the user
// changes it; typed on its page, the default itself counts as the change:
// the user's mend is written over the broken text.
TEST_F(PropertiesDialog, AMalformedConstantTypedOnItsPageIsWrittenEvenAtItsDefault) {
    Folder->WriteIni("[Constant]\r\nGam=0.8x\r\nA2=0.4x\r\nCp=1005\r\n");
    EXPECT_THROW(LoadConstants(GlobalSettings.Constants), EConvertError);
    TForm_Prop* d = Open();
    const auto clickTab = [&](TKwTabSheet* sheet) {
        const TRect r = d->PageControl1->CalcMappedTabRect(sheet->PageIndex());
        Click(d->PageControl1, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    };
    clickTab(d->TabSheet1);
    ASSERT_EQ(d->PageControl1->ActivePage(), d->TabSheet1);
    ClickCentre(d->Edit_Gam);
    ASSERT_TRUE(d->Edit_Gam->Focused());
    InputKey(VK_HOME, true);
    InputKey(VK_HOME, false);
    InputKey(VK_SHIFT, true);
    InputKey(VK_END, true);
    InputKey(VK_END, false);
    InputKey(VK_SHIFT, false);
    Type("0.8");
    clickTab(d->TabSheet2);
    ClickCell(d->StringGrid_Wire, 1, 2);
    Type("33");
    ScriptedDialogs dialogs;
    dialogs.AnswerMessageBox(SaveQuestion(mrYes, MB_YESNO));
    ClickCentre(d->Button_OK);
    EXPECT_EQ(d->ModalResult(), mrOk);
    const std::string ini = FileBytes(ParametersFileName().c_str());
    EXPECT_NE(ini.find("\nGam=0.8\r\n"), std::string::npos) << ini;
    // Untouched, the other one keeps the user's text to mend.
    EXPECT_NE(ini.find("\nA2=0.4x\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("\nCp=1005\r\n"), std::string::npos) << ini;
    GlobalSettings.Constants = TPhysicalConstants{};
}

}  // namespace
