// The chart data grid: its layout over the series, cell texts, editing
// (numbers, empty cells, texts that are no number), cancelling, the keys that
// append and remove rows, inserting and deleting, 3D mode over the distinct
// X and Z values, the navigator's buttons, Home and End in the cell editor,
// and selected cells as a shown grid draws them.
#include "chart/tools/RazAradeGrid.h"

#include "chart/engine/PlotSeries.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/win/Forms.h"
#include "platform/win/WinUser.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>

namespace {
class RazAradeGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        grid = new TChartGrid(form.get());
        grid->SetParent(form.get());
        grid->SetBounds(0, 0, 400, 300);
        one = new TLineSeries(form.get());
        one->SetTitle("One");
        chart->AddSeries(one);
        for (int t = 0; t < 3; ++t) one->Add(t + 1);
        two = new TLineSeries(form.get());
        two->SetTitle("Two");
        chart->AddSeries(two);
        for (int t = 0; t < 5; ++t) two->Add(10 * (t + 1));
        grid->SetChart(chart);
    }
    std::unique_ptr<TForm> form{new TForm(nullptr)};
    TChart* chart = new TChart(form.get());
    TChartGrid* grid = nullptr;
    TLineSeries* one = nullptr;
    TLineSeries* two = nullptr;
};

TEST_F(RazAradeGridTest, LayoutOverTheSeriesOfAChart) {
    EXPECT_EQ(grid->RowCount(), 7);
    EXPECT_EQ(grid->ColCount(), 4);
    EXPECT_EQ(grid->CellText(0, 1), "#");
    EXPECT_EQ(grid->CellText(1, 1), "Text");
    EXPECT_EQ(grid->CellText(2, 1), "Y");
    EXPECT_EQ(grid->CellText(0, 2), "0");
    EXPECT_EQ(grid->CellText(2, 4), "3");
    EXPECT_EQ(grid->CellText(2, 5), "");
    EXPECT_EQ(grid->CellText(2, 6), "");
    EXPECT_EQ(grid->CellText(3, 6), "50");
    EXPECT_EQ(grid->Col(), 1);

    grid->SetShowXValues(cgsYes);
    EXPECT_EQ(grid->ColCount(), 6);
    grid->SetShowXValues(cgsNo);
    grid->SetShowLabels(false);
    grid->SetShowColors(true);
    EXPECT_EQ(grid->ColCount(), 4);
    EXPECT_EQ(grid->CellText(1, 1), "Colors");
    grid->SetShowFields(false);
    EXPECT_EQ(grid->RowCount(), 6);
    EXPECT_EQ(grid->CellText(0, 0), "#");
}

TEST_F(RazAradeGridTest, EditingValues) {
    grid->WriteCell(3, 2, "abc");
    EXPECT_EQ(two->Count(), 5) << "a text that is no number changes nothing";
    EXPECT_EQ(two->YValue(0), 10);
    grid->WriteCell(3, 9, "2.5");
    ASSERT_EQ(two->Count(), 8);
    EXPECT_EQ(two->YValue(7), 2.5);
    EXPECT_FALSE(two->IsNull(7));
    EXPECT_TRUE(two->IsNull(6));
    EXPECT_EQ(grid->RowCount(), 10);
    // Emptied with the editor closed: the point becomes null.
    grid->WriteCell(2, 2, "");
    EXPECT_TRUE(one->IsNull(0));
    // A label goes to every series.
    grid->WriteCell(1, 3, "b");
    EXPECT_EQ(one->GetXLabel(1), "b");
    EXPECT_EQ(two->GetXLabel(1), "b");
}

TEST_F(RazAradeGridTest, CancelPutsBackTheOldValueAndWritesNothingElse) {
    form->Show();
    grid->SetFocus();
    grid->SetCol(2);
    grid->SetRow(3);
    grid->StartEditing();
    ASSERT_TRUE(grid->EditorMode());
    grid->InplaceEditor()->SetText("99");
    Word key = VK_ESCAPE;
    grid->KeyDown(key, TShiftState());
    EXPECT_FALSE(grid->EditorMode());
    EXPECT_EQ(one->YValue(1), 2);

    // Past the series' points: cancelling appends nothing.
    grid->SetRow(6);
    grid->StartEditing();
    ASSERT_TRUE(grid->EditorMode());
    grid->InplaceEditor()->SetText("5");
    grid->StopEditing(true);
    EXPECT_EQ(one->Count(), 3);
}

TEST_F(RazAradeGridTest, DownAppendsARowAndUpTakesItBack) {
    // In the longer series' column and in the shorter one's: either way the
    // new row's point is the column's series' own, and Up takes it back.
    for (const int column : {3, 2}) {
        TLineSeries* s = column == 3 ? two : one;
        SCOPED_TRACE(s->Title().str());
        const int count = s->Count();
        grid->SetCol(column);
        grid->SetRow(grid->RowCount() - 1);
        grid->Perform(WM_KEYDOWN, VK_DOWN, 0);
        EXPECT_EQ(grid->RowCount(), 8);
        EXPECT_EQ(grid->Row(), 7);
        ASSERT_EQ(s->Count(), 6);
        EXPECT_TRUE(s->IsNull(5));
        EXPECT_EQ(two->Count(), column == 3 ? 6 : 5) << "the other series keeps its points";
        grid->Perform(WM_KEYDOWN, VK_UP, 0);
        EXPECT_EQ(grid->RowCount(), 7);
        // The shorter series keeps the empty points that led to the row.
        EXPECT_EQ(s->Count(), column == 3 ? count : 5);
    }
}

TEST_F(RazAradeGridTest, InsertAndDelete) {
    grid->Insert();
    EXPECT_EQ(one->Count(), 4);
    EXPECT_EQ(two->Count(), 6);
    EXPECT_EQ(grid->Row(), grid->RowCount() - 1);
    grid->SetRow(2);
    grid->Delete();
    EXPECT_EQ(one->Count(), 3);
    EXPECT_EQ(one->YValue(0), 2);
    EXPECT_EQ(one->XValue(0), 0) << "X renumbered";
    // Without the editing option nothing changes.
    grid->SetOptions(grid->Options() >> goEditing);
    grid->Insert();
    EXPECT_EQ(one->Count(), 3);
}

TEST_F(RazAradeGridTest, ThreeDModeIndexesTheDistinctXAndZ) {
    auto* surface = new TChartSeries(form.get());
    auto* z = new TChartValueList(surface, "Z");
    chart->AddSeries(surface);
    // X 5, 7 and Z 100, 300: the cell shows the point of that X and Z.
    const double points[][3] = {{5, 1, 100}, {7, 2, 100}, {5, 3, 300}, {7, 4, 300}};
    for (const auto& p : points) {
        z->PendingValue = p[2];
        surface->AddXY(p[0], p[1]);
    }
    grid->SetGrid3DMode(true);
    EXPECT_EQ(grid->ColCount(), 3);
    EXPECT_EQ(grid->RowCount(), 4);
    EXPECT_EQ(grid->CellText(1, 1), "5");
    EXPECT_EQ(grid->CellText(2, 1), "7");
    EXPECT_EQ(grid->CellText(0, 2), "100");
    EXPECT_EQ(grid->CellText(0, 3), "300");
    EXPECT_EQ(grid->CellText(1, 2), "1");
    EXPECT_EQ(grid->CellText(2, 3), "4");
    grid->WriteCell(2, 2, "20");
    EXPECT_EQ(grid->CellText(2, 2), "20");
    EXPECT_EQ(surface->Count(), 4);
    EXPECT_EQ(grid->CellText(1, 2), "1");
    // Without the field row the X values are not shown; the rows stay.
    grid->SetShowFields(false);
    EXPECT_EQ(grid->FixedRows(), 2);
    EXPECT_EQ(grid->CellText(1, 1), "");
    EXPECT_EQ(grid->CellText(2, 1), "");
    EXPECT_EQ(grid->CellText(0, 2), "100");
    EXPECT_EQ(grid->CellText(2, 3), "4");
}

// A form file keeps no column widths or row heights of the grid, and the
// grid read from one has its header row 20 pixels high whatever its default
// row height.
TEST_F(RazAradeGridTest, AFormFileKeepsNoExtentsAndTheHeaderRowStays20High) {
    RegisterClasses({TChartGrid::StaticClass()});
    static_cast<TComponent*>(form.get())->SetName("F");
    static_cast<TComponent*>(grid)->SetName("G");
    grid->SetColWidths(2, 90);
    grid->SetDefaultRowHeight(18);
    TMemoryStream binary, text;
    binary.WriteComponent(form.get());
    binary.SetPosition(0);
    ObjectBinaryToText(&binary, &text);
    const std::string written(static_cast<const char*>(text.Memory()), static_cast<size_t>(text.Size()));
    EXPECT_NE(written.find("object G: TChartGrid"), std::string::npos) << written;
    EXPECT_EQ(written.find("ColWidths"), std::string::npos) << written;
    EXPECT_EQ(written.find("RowHeights"), std::string::npos) << written;
    binary.SetPosition(0);
    TForm read(nullptr);
    binary.ReadComponent(&read);
    auto* back = dynamic_cast<TChartGrid*>(read.FindComponent("G"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->DefaultRowHeight(), 18);
    EXPECT_EQ(back->RowHeights(0), 20);
    EXPECT_EQ(back->RowHeights(1), 18);
    EXPECT_EQ(back->ColWidths(0), 30);
}

TEST_F(RazAradeGridTest, TheNavigatorFollowsTheRow) {
    TChartGridNavigator bar(form.get());
    bar.SetParent(form.get());
    bar.SetGrid(grid);
    grid->SetRow(2);
    bar.EnableButtons();
    EXPECT_FALSE(bar.Buttons(nbFirst)->Enabled());
    EXPECT_TRUE(bar.Buttons(nbNext)->Enabled());
    bar.BtnClick(nbLast);
    EXPECT_EQ(grid->Row(), 6);
    EXPECT_FALSE(bar.Buttons(nbNext)->Enabled());
    EXPECT_TRUE(bar.Buttons(nbFirst)->Enabled());
    bar.BtnClick(nbPrior);
    EXPECT_EQ(grid->Row(), 5);
    bar.BtnClick(nbInsert);
    EXPECT_EQ(two->Count(), 6);
    bar.SetGrid(nullptr);
}
}  // namespace

namespace {
class RazAradeGridColoursTest : public RazAradeGridTest {
protected:
    void SetUp() override {
        RazAradeGridTest::SetUp();
        grid->SetShowLabels(false);
        grid->SetShowColors(true);   // column 1: colours of the first series
        grid->OnChangeColor = TNotifyEvent(&changes, &Counter::Changed);
    }
    struct Counter : TObject {
        int count = 0;
        void Changed(TObject*) { ++count; }
    } changes;
};

TEST_F(RazAradeGridColoursTest, TheColourDialogSetsThePointColour) {
    ScriptedDialogs dialogs;
    grid->SetCol(1);
    grid->SetRow(grid->FirstDataRow() + 1);
    // Enter, Space, F2 and a double click on the colour column each ask.
    const Word keys[] = {VK_RETURN, VK_SPACE, VK_F2};
    const TColor colours[] = {clFuchsia, clGreen, clBlue};
    for (int k = 0; k < 3; ++k) {
        dialogs.AnswerColor(true, colours[k]);
        Word key = keys[k];
        grid->KeyDown(key, {});
        EXPECT_EQ(key, 0);
        EXPECT_EQ(one->GetValueColor(1), colours[k]);
        EXPECT_EQ(changes.count, k + 1) << k;
    }
    dialogs.AnswerColor(true, clYellow);
    grid->DblClick();
    EXPECT_EQ(one->GetValueColor(1), clYellow);
    EXPECT_TRUE(one->DataIsManual);
    EXPECT_EQ(changes.count, 4);
    // Cancelled: nothing changes.
    dialogs.AnswerColor(false);
    Word key = VK_F2;
    grid->KeyDown(key, {});
    EXPECT_EQ(one->GetValueColor(1), clYellow);
    EXPECT_EQ(changes.count, 4);
    // Beyond the points of the series no dialog opens.
    grid->SetRow(grid->RowCount() - 1);
    key = VK_RETURN;
    grid->KeyDown(key, {});
}

TEST_F(RazAradeGridColoursTest, TheHandShowsOverAnEditableColourCell) {
    const TRect cell = grid->CellRect(1, grid->FirstDataRow());
    grid->MouseMove({}, cell.Left + 3, cell.Top + 3);
    EXPECT_EQ(grid->Cursor(), crHandPoint);
    const TRect value = grid->CellRect(2, grid->FirstDataRow());
    grid->MouseMove({}, value.Left + 3, value.Top + 3);
    EXPECT_EQ(grid->Cursor(), crDefault);
    // No point of the first series on the last row.
    const TRect past = grid->CellRect(1, grid->RowCount() - 1);
    grid->MouseMove({}, past.Left + 3, past.Top + 3);
    EXPECT_EQ(grid->Cursor(), crDefault);
}

TEST_F(RazAradeGridColoursTest, AHeaderPressSelectsTheColumnsPoints) {
    const TRect header = grid->CellRect(3, 0);
    grid->MouseDown(mbLeft, {}, header.Left + 5, header.Top + 5);
    const TGridRect sel = grid->Selection();
    EXPECT_EQ(sel.Left, 3);
    EXPECT_EQ(sel.Right, 3);
    EXPECT_EQ(sel.Top, grid->FirstDataRow());
    EXPECT_EQ(sel.Bottom, grid->RowCount() - 1);
}

TEST_F(RazAradeGridColoursTest, TheHeaderShowsEachSeriesSymbol) {
    one->SetSeriesColor(clRed);
    two->SetSeriesColor(clBlue);
    TBitmap shot;
    shot.SetPixelFormat(pf24bit);
    shot.SetSize(400, 300);
    grid->PaintTo(shot.Canvas()->Handle(), 0, 0);
    auto count = [&](int col, TColor colour) {
        const TRect r = grid->CellRect(col, 0);
        int n = 0;
        for (int y = r.Top + 4; y < r.Top + 16; ++y)
            for (int x = r.Left + 4; x < r.Left + 16; ++x) n += ColorToRGB(shot.Canvas()->Pixels(x, y)) == ColorToRGB(colour);
        return n;
    };
    EXPECT_GT(count(2, clRed), 0);
    EXPECT_GT(count(3, clBlue), 0);
}
}  // namespace

namespace {
// The grid on a shown form at its real size, driven by mouse and key messages
// on its window; its drawing is read back from the window.
class RazAradeGridShownTest : public RazAradeGridTest {
protected:
    void SetUp() override {
        RazAradeGridTest::SetUp();
        one->YValues()->SetValue(0, 1.5);
        form->SetBounds(10, 10, 420, 320);
        form->Show();
        Settle();
    }
    void Settle() {
        for (int i = 0; i < 3; ++i) Application->ProcessMessages();
        FlushPaint();
    }
    void Click(int ACol, int ARow) {
        const TRect r = grid->CellRect(ACol, ARow);
        const LPARAM at = MAKELPARAM(r.Left + 5, r.Top + 5);
        SendMessage(grid->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessage(grid->Handle(), WM_LBUTTONUP, 0, at);
        Settle();
    }
    void Key(Word Key) {
        SendMessage(grid->Handle(), WM_KEYDOWN, Key, 0);
        SendMessage(grid->Handle(), WM_KEYUP, Key, 0);
        Settle();
    }
    // Keys and characters typed as a user types them: to the window that has
    // the focus (the grid, or its cell editor while one is open).
    void Press(Word Key) {
        SendMessage(GetFocus(), WM_KEYDOWN, Key, 0);
        SendMessage(GetFocus(), WM_KEYUP, Key, 0);
        Settle();
    }
    void Type(const char* Text) {
        for (const char* c = Text; *c; ++c) SendMessage(GetFocus(), WM_CHAR, static_cast<unsigned char>(*c), 0);
        Settle();
    }
    // The grid's window as drawn.
    std::unique_ptr<TBitmap> Shot() {
        Settle();
        const std::filesystem::path file = std::filesystem::temp_directory_path() / "razaradegrid-shown.png";
        EXPECT_TRUE(SaveWindowToPng(grid->Handle(), file.string().c_str()));
        auto shot = std::make_unique<TBitmap>();
        shot->LoadFromFile(file.string().c_str());
        std::filesystem::remove(file);
        return shot;
    }
    // Inside the cell (two pixels at its border, where the focus frame goes,
    // left out): the pixels that differ from the cell's fill (the text), and
    // whether that fill is the selection's colour.
    static int TextPixels(TBitmap& Shot, const TRect& Cell, bool& FilledAsSelected) {
        std::map<int, int> colours;
        for (int y = Cell.Top + 2; y < Cell.Bottom - 2; ++y)
            for (int x = Cell.Left + 2; x < Cell.Right - 2; ++x) ++colours[ColorToRGB(Shot.Canvas()->Pixels(x, y))];
        auto fill = colours.begin();
        int total = 0;
        for (auto it = colours.begin(); it != colours.end(); ++it) {
            total += it->second;
            if (it->second > fill->second) fill = it;
        }
        FilledAsSelected = fill->first == ColorToRGB(clHighlight);
        return total - fill->second;
    }
};

TEST_F(RazAradeGridShownTest, SelectedCellsShowTheirValues) {
    const int first = grid->FirstDataRow();
    // The current cell, chosen by a click, holds 1.5.
    Click(2, first);
    ASSERT_EQ(grid->Col(), 2);
    ASSERT_EQ(grid->Row(), first);
    ASSERT_EQ(grid->CellText(2, first), "1.5");
    {
        auto shot = Shot();
        bool filled = false;
        EXPECT_GT(TextPixels(*shot, grid->CellRect(2, first), filled), 8) << "the text of 1.5";
        EXPECT_TRUE(filled);
    }
    // Moved by the Down key: the next value, 2, shows the same way.
    Key(VK_DOWN);
    ASSERT_EQ(grid->Row(), first + 1);
    {
        auto shot = Shot();
        bool filled = false;
        EXPECT_GT(TextPixels(*shot, grid->CellRect(2, first + 1), filled), 4) << "the text of 2";
        EXPECT_TRUE(filled);
    }
    // A press on the second series' header selects its column: all five
    // values show on the selection's fill.
    Click(3, 0);
    ASSERT_EQ(grid->Selection().Left, 3);
    ASSERT_EQ(grid->Selection().Bottom, grid->RowCount() - 1);
    auto shot = Shot();
    for (int row = first; row < grid->RowCount(); ++row) {
        bool filled = false;
        EXPECT_GT(TextPixels(*shot, grid->CellRect(3, row), filled), 8) << "row " << row;
        EXPECT_TRUE(filled) << "row " << row;
    }
    // The first series' cells, not selected, keep the grid's own colour.
    bool filled = true;
    TextPixels(*shot, grid->CellRect(2, first), filled);
    EXPECT_FALSE(filled);
}
// The label column and the "Colors" title start at the cell's left; the
// indices, "#" and the values end at its right.
TEST_F(RazAradeGridShownTest, TextsSitWhereTheirColumnAligns) {
    grid->SetShowColors(true);
    one->SetXLabel(0, "lab");
    const int first = grid->FirstDataRow();
    auto shot = Shot();
    // The first and last column of ink in the cell, against its most common colour.
    auto ink = [&](int col, int row) {
        const TRect r = grid->CellRect(col, row);
        std::map<int, int> colours;
        for (int y = r.Top + 1; y < r.Bottom - 1; ++y)
            for (int x = r.Left + 1; x < r.Right - 1; ++x) ++colours[ColorToRGB(shot->Canvas()->Pixels(x, y))];
        int fill = colours.begin()->first;
        for (const auto& [c, n] : colours)
            if (n > colours[fill]) fill = c;
        int lo = r.Width(), hi = -1;
        for (int y = r.Top + 1; y < r.Bottom - 1; ++y)
            for (int x = r.Left + 1; x < r.Right - 1; ++x)
                if (ColorToRGB(shot->Canvas()->Pixels(x, y)) != fill) {
                    lo = std::min(lo, x - r.Left);
                    hi = std::max(hi, x - r.Left);
                }
        return std::pair<int, int>{lo, r.Width() - 1 - hi};   // free pixels on the left and on the right
    };
    const struct {
        int col, row;
        bool left;
        const char* what;
    } cells[] = {
        {0, first - 1, false, "#"},   {0, first + 2, false, "index 2"}, {1, first - 1, true, "Colors"},
        {2, first - 1, true, "Text"}, {2, first, true, "a label"},       {3, first, false, "a value"},
    };
    for (const auto& c : cells) {
        const auto [freeLeft, freeRight] = ink(c.col, c.row);
        if (c.left)
            EXPECT_LE(freeLeft, 4) << c.what;
        else
            EXPECT_LE(freeRight, 4) << c.what;
    }
}

// One series without the field row: its header row names each column's
// value list after the symbol's place, with no symbol; with the field row
// the symbol and title come back.
TEST_F(RazAradeGridShownTest, OneSeriesWithoutFieldsNamesItsListsInTheHeader) {
    one->SetSeriesColor(clRed);
    grid->SetSeries(one);
    grid->SetShowXValues(cgsYes);
    grid->SetShowFields(false);
    ASSERT_EQ(grid->ColCount(), 4);
    auto red = [](TBitmap& shot, const TRect& r) {
        int n = 0;
        for (int y = r.Top + 4; y < r.Top + 16; ++y)
            for (int x = r.Left + 4; x < r.Left + 16; ++x) n += ColorToRGB(shot.Canvas()->Pixels(x, y)) == ColorToRGB(clRed);
        return n;
    };
    // The text's ink in the header cell: the columns that differ from the cell's fixed colour.
    auto inkFrom = [](TBitmap& shot, const TRect& r) {
        const TColor fill = shot.Canvas()->Pixels(r.Right - 3, r.Top + 2);
        for (int x = r.Left + 1; x < r.Right - 1; ++x)
            for (int y = r.Top + 2; y < r.Bottom - 2; ++y)
                if (shot.Canvas()->Pixels(x, y) != fill) return x - r.Left;
        return -1;
    };
    auto shot = Shot();
    for (int col = 2; col <= 3; ++col) {
        const TRect r = grid->CellRect(col, 0);
        EXPECT_EQ(red(*shot, r), 0) << "no symbol in column " << col;
        EXPECT_GE(inkFrom(*shot, r), 18) << "the list's name at +18 in column " << col;
    }
    grid->SetShowFields(true);
    shot = Shot();
    EXPECT_GT(red(*shot, grid->CellRect(2, 0)), 0) << "with fields: the series' symbol";
}

// Up on the last row takes its empty, unlabelled point away, also when that
// row is the only one: the grid keeps its one empty row.
TEST_F(RazAradeGridShownTest, UpTakesTheEmptyPointOfTheOnlyRowAway) {
    auto* empty = new TLineSeries(form.get());
    chart->AddSeries(empty);
    empty->AddNull();
    grid->SetSeries(empty);
    grid->SetFocus();
    const int first = grid->FirstDataRow();
    Click(2, first);
    ASSERT_EQ(grid->RowCount(), first + 1);
    Key(VK_UP);
    EXPECT_EQ(empty->Count(), 0);
    EXPECT_EQ(grid->RowCount(), first + 1);
    EXPECT_EQ(grid->Row(), first);
    // A labelled empty point stays.
    empty->AddNull("kept");
    empty->RefreshSeries();
    Click(2, first);
    Key(VK_UP);
    EXPECT_EQ(empty->Count(), 1);
}

// A series that leaves the chart leaves the grid at once: its columns go,
// and one that is destroyed is never read again as the grid repaints.
TEST_F(RazAradeGridShownTest, ASeriesLeavingTheChartLeavesTheGrid) {
    const int first = grid->FirstDataRow();
    chart->RemoveSeries(one);
    EXPECT_EQ(grid->ColCount(), 3);
    EXPECT_EQ(grid->CellText(2, first), "10");
    EXPECT_EQ(grid->RowCount(), first + 5);
    chart->AddSeries(one);
    EXPECT_EQ(grid->ColCount(), 4);
    delete two;
    two = nullptr;
    EXPECT_EQ(grid->ColCount(), 3);
    EXPECT_EQ(grid->RowCount(), first + 3);
    grid->Invalidate();
    auto shot = Shot();
    bool filled = false;
    EXPECT_GT(TextPixels(*shot, grid->CellRect(2, first), filled), 4) << "the first series' 1.5";
    EXPECT_EQ(grid->CellText(2, first + 2), "3");
}

// Home and End in an open cell editor move its caret, also right after F2
// with the whole text selected: the typed digits go into that text, and no
// other cell (of this series or another) changes.
TEST_F(RazAradeGridShownTest, HomeAndEndInTheCellEditorMoveItsCaret) {
    const int first = grid->FirstDataRow();
    Click(2, first);
    ASSERT_EQ(grid->Col(), 2);
    grid->SetFocus();
    Settle();
    struct Case {
        Word key;
        const char* typed;
        double value;
    } cases[] = {{VK_END, "7", 1.57}, {VK_HOME, "2", 21.57}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Press(VK_F2);
        ASSERT_TRUE(grid->EditorMode());
        Press(c.key);
        EXPECT_TRUE(grid->EditorMode()) << "the editor stays open";
        EXPECT_EQ(grid->Col(), 2);
        EXPECT_EQ(grid->Row(), first);
        Type(c.typed);
        Type("\r");   // Enter posts the text
        EXPECT_FALSE(grid->EditorMode());
        EXPECT_EQ(grid->Col(), 2);
        EXPECT_DOUBLE_EQ(one->YValue(0), c.value);
    }
    for (int t = 1; t < 3; ++t) EXPECT_DOUBLE_EQ(one->YValue(t), t + 1);
    for (int t = 0; t < 5; ++t) EXPECT_DOUBLE_EQ(two->YValue(t), 10 * (t + 1)) << t;
    EXPECT_EQ(two->Count(), 5);
}
}  // namespace
