// Tests of the grids: cell storage across size changes, the geometry of
// cells with fixed parts, line widths and scrolling, keyboard and mouse
// selection with a refusing SelectCell, the cell-drawing states, editing in
// place (commit and cancel, filtered keys, Enter before a default button),
// sizing lines and moving columns by mouse, scroll bars, streaming to and from
// a form resource, and the painted lines, also by a descendant that owns them.
#include "platform/rtl/ComponentStream.h"
#include "platform/win/Forms.h"
#include "platform/stdctrls/Grids.h"
#include "platform/win/ScrollBarControl.h"
#include "platform/kernel/WinBase.h"

#include "support/FormTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

COLORREF Rgb(TColor c) { return static_cast<COLORREF>(ColorToRGB(c)); }

std::string Str(const AnsiString& s) { return std::string(s.c_str()); }

// Records what a grid reports through its events.
class TGridLog : public TObject {
public:
    struct TDrawn {
        int Col, Row;
        TRect Rect;
        TGridDrawState State;
    };
    std::vector<TDrawn> Drawn;
    std::vector<std::string> Events;
    // SelectCell refuses this row; the handler writes what it saw.
    int RefusedRow = -1;
    // The grid's OnKeyPress lets only digits, Backspace and one "." per cell through.
    bool FilterDigits = false;
    TStringGrid* Grid = nullptr;

    void DrawCell(TObject*, int c, int r, TRect rect, TGridDrawState state) {
        Drawn.push_back({c, r, rect, state});
    }
    void SelectCell(TObject*, int c, int r, bool& can) {
        Events.push_back("select " + std::to_string(c) + "," + std::to_string(r) + " from " +
                         std::to_string(Grid->Col()) + "," + std::to_string(Grid->Row()) + " text '" +
                         Str(Grid->Cells(Grid->Col(), Grid->Row())) + "'");
        if (r == RefusedRow) can = false;
    }
    void SetEditText(TObject*, int c, int r, AnsiString value) {
        Events.push_back("set " + std::to_string(c) + "," + std::to_string(r) + " '" + Str(value) + "'");
    }
    void KeyPress(TObject*, char& key) {
        if (!FilterDigits) return;
        const bool digit = key >= '0' && key <= '9';
        const bool point = key == '.' && Grid->Cells(Grid->Col(), Grid->Row()).Pos(".") == 0 &&
                           Grid->InplaceEditor() && Grid->InplaceEditor()->Text().Pos(".") == 0;
        if (!digit && !point && key != 8) key = 0;
    }
    void MouseUp(TObject*, TMouseButton button, TShiftState, int x, int y) {
        int c, r;
        Grid->MouseToCell(x, y, c, r);
        Events.push_back(std::string(button == mbRight ? "right" : "left") + " up " + std::to_string(c) + "," +
                         std::to_string(r));
    }
};

class GridsTest : public FormTest {
protected:
    GridsTest() { FNow = 9000000; }
    void SetUp() override {
        FormTest::SetUp();
        FForm = NewForm<TForm>(nullptr);
        FForm->SetBorderStyle(bsNone);
        FForm->SetBounds(100, 100, 400, 300);
        FForm->SetColor(clBtnFace);
    }


    // A string grid on the shown form with plain, known geometry: no border,
    // no scroll bars, columns 40 wide, rows 20 high, the log on its events.
    TStringGrid* NewGrid(int cols = 5, int rows = 6) {
        auto* g = new TStringGrid(FForm);
        g->SetParent(FForm);
        g->SetBorderStyle(bsNone);
        g->SetScrollBars(ssNone);
        g->SetBounds(10, 10, 300, 200);
        g->SetColCount(cols);
        g->SetRowCount(rows);
        g->SetDefaultColWidth(40);
        g->SetDefaultRowHeight(20);
        FLog.Grid = g;
        g->OnSelectCell = TSelectCellEvent(&FLog, &TGridLog::SelectCell);
        g->OnSetEditText = TSetEditEvent(&FLog, &TGridLog::SetEditText);
        g->OnKeyPress = TKeyPressEvent(&FLog, &TGridLog::KeyPress);
        g->OnMouseUp = TMouseEvent(&FLog, &TGridLog::MouseUp);
        FForm->Show();
        Settle();
        return g;
    }

    void Key(WORD vk, char ch = 0) {
        InputKey(vk, true, ch);
        InputKey(vk, false);
        Settle();
    }
    void ShiftKey(WORD modifier, WORD vk, char ch = 0) {
        InputKey(modifier, true);
        InputKey(vk, true, ch);
        InputKey(vk, false);
        InputKey(modifier, false);
        Settle();
    }
    void Type(const char* text) {
        for (const char* p = text; *p; ++p) {
            const char c = *p;
            // Punctuation has keys of its own (VK 0x2E and 0x2D are Delete and Insert).
            WORD vk = static_cast<WORD>(c);
            if (c >= 'a' && c <= 'z') vk = static_cast<WORD>(c - 'a' + 'A');
            if (c == '.') vk = 0xBE;
            if (c == '-') vk = 0xBD;
            InputKey(vk, true, c);
            InputKey(vk, false);
        }
        Settle();
    }
    // Each press comes a second after the last one: never a double click.
    void Press(TControl* c, int x, int y, MouseButton button = MouseButton::Left) {
        FNow += 1000;
        TPoint p = c->ClientToScreen(TPoint(x, y));
        InputMouseMove(POINT{p.x, p.y});
        InputMouseButton(POINT{p.x, p.y}, button, true);
        Settle();
    }
    void Drag(TControl* c, int x, int y) {
        TPoint p = c->ClientToScreen(TPoint(x, y));
        InputMouseMove(POINT{p.x, p.y});
        Settle();
    }
    void Release(TControl* c, int x, int y, MouseButton button = MouseButton::Left) {
        TPoint p = c->ClientToScreen(TPoint(x, y));
        InputMouseMove(POINT{p.x, p.y});
        InputMouseButton(POINT{p.x, p.y}, button, false);
        Settle();
    }
    void Click(TControl* c, int x, int y, MouseButton button = MouseButton::Left) {
        Press(c, x, y, button);
        Release(c, x, y, button);
    }
    static std::string At(const TCustomGrid* g) { return std::to_string(g->Col()) + "," + std::to_string(g->Row()); }

    TGridLog FLog;
};

TEST_F(GridsTest, GrowingKeepsCellsAndShrinkingDropsTheLastRowsAndColumns) {
    TStringGrid* g = NewGrid(3, 3);
    TObject marker;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) g->SetCells(c, r, AnsiString(std::to_string(c * 10 + r).c_str()));
    g->SetObjects(2, 2, &marker);

    g->SetColCount(5);
    g->SetRowCount(4);
    EXPECT_EQ(Str(g->Cells(2, 2)), "22");
    EXPECT_EQ(g->Objects(2, 2), &marker);
    EXPECT_EQ(Str(g->Cells(4, 3)), "");
    EXPECT_EQ(Str(g->Cells(0, 0)), "0");

    // Shrinking and growing again brings back empty cells, not the old ones.
    g->SetColCount(2);
    g->SetRowCount(2);
    EXPECT_EQ(Str(g->Cells(1, 1)), "11");
    g->SetColCount(3);
    g->SetRowCount(3);
    EXPECT_EQ(Str(g->Cells(2, 2)), "");
    EXPECT_EQ(g->Objects(2, 2), nullptr);
    EXPECT_EQ(Str(g->Cells(2, 0)), "");
    EXPECT_EQ(Str(g->Cells(1, 0)), "10");

    // The current cell never points past the end; fixed parts shrink with the grid.
    g->SetRow(2);
    g->SetRowCount(2);
    EXPECT_EQ(g->Row(), 1);
    g->SetRowCount(1);
    EXPECT_EQ(g->FixedRows(), 0);

    // Outside the grid: reading gives nothing, writing is refused.
    EXPECT_EQ(Str(g->Cells(7, 7)), "");
    EXPECT_THROW(g->SetCells(3, 0, "x"), EInvalidGridOperation);
    EXPECT_THROW(g->SetFixedCols(3), EInvalidGridOperation);
    EXPECT_THROW(g->SetRow(5), EInvalidGridOperation);
}

TEST_F(GridsTest, ColumnAndRowViewsReadAndWriteTheCells) {
    TStringGrid* g = NewGrid(3, 4);
    TStrings* col = g->Cols(1);
    EXPECT_EQ(col->Count(), 4);
    col->SetStrings(2, "a");
    EXPECT_EQ(Str(g->Cells(1, 2)), "a");
    g->SetCells(1, 3, "b");
    EXPECT_EQ(Str(g->Cols(1)->Strings(3)), "b");

    TStringList source;
    source.Add("x");
    source.Add("y");
    g->SetRows(0, &source);   // the rest of the row is emptied
    g->SetCells(2, 0, "gone?");
    g->SetRows(0, &source);
    EXPECT_EQ(Str(g->Cells(0, 0)), "x");
    EXPECT_EQ(Str(g->Cells(1, 0)), "y");
    EXPECT_EQ(Str(g->Cells(2, 0)), "");
    EXPECT_THROW(g->Rows(0)->Add("z"), EInvalidGridOperation);
    g->Cols(1)->Clear();
    EXPECT_EQ(Str(g->Cells(1, 2)), "");
}

TEST_F(GridsTest, CellRectsAndHitTestsFollowFixedPartsLineWidthsAndScrolling) {
    TStringGrid* g = NewGrid(6, 12);
    g->SetFixedRows(2);
    g->SetGridLineWidth(2);
    g->SetColWidths(0, 10);
    g->SetRowHeights(1, 30);
    // Columns: 0 at 0..10, line 10..12, 1 at 12..52, line, 2 at 54..94 ...
    // Rows: 0 at 0..20, line, 1 at 22..52, line, 2 at 54..74, 3 at 76..96 ...
    struct {
        int col, row;
        TRect rect;
    } cells[] = {
        {0, 0, TRect(0, 0, 10, 20)},
        {1, 1, TRect(12, 22, 52, 52)},
        {2, 2, TRect(54, 54, 94, 74)},
        {5, 3, TRect(180, 76, 220, 96)},
    };
    for (const auto& c : cells) EXPECT_EQ(g->CellRect(c.col, c.row), c.rect) << c.col << "," << c.row;

    struct {
        int x, y, col, row;
    } hits[] = {
        {0, 0, 0, 0},
        {11, 21, 0, 0},      // the line after a cell belongs to the cell
        {12, 22, 1, 1},
        {53, 75, 1, 2},
        {221, 97, 5, 3},
        {222, 10, -1, -1},   // right of the last column
        {290, 190, -1, -1},
    };
    for (const auto& h : hits) {
        int c = 0, r = 0;
        g->MouseToCell(h.x, h.y, c, r);
        EXPECT_EQ(c, h.col) << h.x << "," << h.y;
        EXPECT_EQ(r, h.row) << h.x << "," << h.y;
    }

    // 200 pixels show the two fixed rows (54) and six full rows of 22 (132) below them.
    EXPECT_EQ(g->VisibleRowCount(), 6);
    g->SetTopRow(5);
    EXPECT_EQ(g->TopRow(), 5);
    EXPECT_EQ(g->CellRect(1, 3), TRect());           // scrolled away
    EXPECT_EQ(g->CellRect(1, 5), TRect(12, 54, 52, 74));
    EXPECT_EQ(g->CellRect(1, 1), TRect(12, 22, 52, 52));   // fixed rows stay
    EXPECT_EQ(g->MouseCoord(13, 55), (TGridCoord{1, 5}));
    // The top row cannot go further than showing the last row at the bottom.
    g->SetTopRow(11);
    EXPECT_EQ(g->TopRow(), 6);
}

TEST_F(GridsTest, KeysMoveTheCurrentCellWithinTheScrollingPart) {
    TStringGrid* g = NewGrid(5, 30);
    g->SetFocus();
    Settle();
    struct {
        WORD modifier, vk;
        const char* at;
    } steps[] = {
        {0, VK_RIGHT, "2,1"},       {0, VK_DOWN, "2,2"},         {0, VK_LEFT, "1,2"},
        {0, VK_LEFT, "1,2"},        // the fixed column is never entered
        {0, VK_UP, "1,1"},          {0, VK_UP, "1,1"},           {0, VK_END, "4,1"},
        {0, VK_HOME, "1,1"},        {VK_CONTROL, VK_END, "4,29"}, {VK_CONTROL, VK_HOME, "1,1"},
        {0, VK_NEXT, "1,9"},        // a page is the rows shown in full below the fixed row (179 / 21 = 8)
        {0, VK_PRIOR, "1,1"},
    };
    for (const auto& s : steps) {
        if (s.modifier)
            ShiftKey(s.modifier, s.vk);
        else
            Key(s.vk);
        EXPECT_EQ(At(g), s.at) << "after key " << s.vk;
    }
    // The current cell is kept in view.
    ShiftKey(VK_CONTROL, VK_END);
    EXPECT_EQ(g->TopRow(), 29 - g->VisibleRowCount() + 1);
    EXPECT_GT(g->CellRect(4, 29).Height(), 0);
}

TEST_F(GridsTest, TabMovesAlongRowsOnlyWithTheTabsOption) {
    TStringGrid* g = NewGrid(3, 3);
    auto* other = new TStringGrid(FForm);
    other->SetParent(FForm);
    other->SetBounds(320, 10, 50, 50);
    g->SetFocus();
    Settle();
    Key(VK_TAB, '\t');
    EXPECT_TRUE(other->Focused());   // without goTabs Tab leaves the grid

    g->SetOptions(g->Options() + TGridOptions{goTabs});
    g->SetFocus();
    Settle();
    Key(VK_TAB, '\t');
    EXPECT_EQ(At(g), "2,1");
    Key(VK_TAB, '\t');
    EXPECT_EQ(At(g), "1,2");   // on to the next row
    Key(VK_TAB, '\t');
    Key(VK_TAB, '\t');
    EXPECT_EQ(At(g), "1,1");   // and round
    ShiftKey(VK_SHIFT, VK_TAB, '\t');
    EXPECT_EQ(At(g), "2,2");
    EXPECT_TRUE(g->Focused());
}

TEST_F(GridsTest, SelectCellIsAskedWithTheNewCellAndCanKeepTheOldOne) {
    TStringGrid* g = NewGrid(4, 5);
    FLog.RefusedRow = 3;
    g->SetFocus();
    Settle();
    Key(VK_DOWN);
    Key(VK_DOWN);
    EXPECT_EQ(At(g), "1,2");
    EXPECT_EQ(FLog.Events, (std::vector<std::string>{"select 1,2 from 1,1 text ''", "select 1,3 from 1,2 text ''"}));

    // Refused from code, by mouse and by keys alike.
    g->SetRow(3);
    EXPECT_EQ(g->Row(), 2);
    Click(g, 50, 3 * 21 + 5);
    EXPECT_EQ(At(g), "1,2");
    Click(g, 90, 4 * 21 + 5);
    EXPECT_EQ(At(g), "2,4");
    EXPECT_EQ(g->Selection(), (TGridRect{2, 4, 2, 4}));
}

TEST_F(GridsTest, DrawCellGetsFixedFocusedAndSelectedStates) {
    TStringGrid* g = NewGrid(3, 3);
    g->SetDefaultDrawing(false);
    g->OnDrawCell = TDrawCellEvent(&FLog, &TGridLog::DrawCell);
    g->SetSelection(TGridRect{1, 1, 2, 2});   // current at the bottom right
    g->SetFocus();
    Settle();
    FLog.Drawn.clear();
    g->Invalidate();
    Settle();
    auto stateOf = [&](int c, int r) {
        for (const auto& d : FLog.Drawn)
            if (d.Col == c && d.Row == r) return d.State;
        ADD_FAILURE() << "cell " << c << "," << r << " not drawn";
        return TGridDrawState{};
    };
    EXPECT_EQ(stateOf(0, 0), (TGridDrawState{gdFixed}));
    EXPECT_EQ(stateOf(1, 0), (TGridDrawState{gdFixed}));
    EXPECT_EQ(stateOf(0, 2), (TGridDrawState{gdFixed}));
    EXPECT_EQ(stateOf(1, 1), (TGridDrawState{gdSelected}));
    EXPECT_EQ(stateOf(2, 2), (TGridDrawState{gdSelected, gdFocused}));
    EXPECT_EQ(FLog.Drawn.size(), 9u);
    for (const auto& d : FLog.Drawn) EXPECT_EQ(d.Rect, g->CellRect(d.Col, d.Row));

    // Without the focus no cell is focused; the selection stays.
    auto* other = new TStringGrid(FForm);
    other->SetParent(FForm);
    other->SetBounds(320, 10, 50, 50);
    other->SetFocus();
    Settle();
    FLog.Drawn.clear();
    g->Invalidate();
    Settle();
    EXPECT_EQ(stateOf(2, 2), (TGridDrawState{gdSelected}));

    // Drawn by default, the focused cell is highlighted only with goDrawFocusSelected.
    g->SetDefaultDrawing(true);
    g->SetFocus();
    Settle();
    const TRect focusedCell = g->CellRect(2, 2);
    const int cx = (focusedCell.Left + focusedCell.Right) / 2;
    const int cy = (focusedCell.Top + focusedCell.Bottom) / 2;
    EXPECT_EQ(GetWindowPixel(g->Handle(), cx, cy), Rgb(clWindow));
    EXPECT_EQ(GetWindowPixel(g->Handle(), 50, 30), Rgb(clHighlight));
    g->SetOptions(g->Options() + TGridOptions{goDrawFocusSelected});
    Settle();
    EXPECT_EQ(GetWindowPixel(g->Handle(), cx, cy), Rgb(clHighlight));
    g->SetDefaultDrawing(false);
    other->SetFocus();

    // With default drawing off the handler alone paints the scrolling cells.
    g->OnDrawCell = nullptr;
    RECT all{0, 0, 300, 200};
    ::InvalidateRect(g->Handle(), &all, TRUE);
    Settle();
    EXPECT_EQ(GetWindowPixel(g->Handle(), 50, 30), Rgb(clWindow));   // erased, not highlighted
}

TEST_F(GridsTest, ShiftKeysAndMouseDragsSelectRangesAndRowSelectTakesWholeRows) {
    TStringGrid* g = NewGrid(5, 6);
    g->SetFocus();
    Settle();
    ShiftKey(VK_SHIFT, VK_DOWN);
    ShiftKey(VK_SHIFT, VK_RIGHT);
    EXPECT_EQ(g->Selection(), (TGridRect{1, 1, 2, 2}));
    Key(VK_DOWN);   // a plain move collapses it
    EXPECT_EQ(g->Selection(), (TGridRect{2, 3, 2, 3}));

    // Press on (1,1), drag to (3,2): the pressed cell stays current.
    Press(g, 45, 25);
    Drag(g, 100, 40);
    Drag(g, 130, 50);
    Release(g, 130, 50);
    EXPECT_EQ(g->Selection(), (TGridRect{1, 1, 3, 2}));
    EXPECT_EQ(At(g), "1,1");

    // Without range selection a drag only moves the current cell.
    g->SetOptions(g->Options() - TGridOptions{goRangeSelect});
    Press(g, 45, 25);
    Drag(g, 130, 50);
    Release(g, 130, 50);
    EXPECT_EQ(g->Selection(), (TGridRect{3, 2, 3, 2}));

    g->SetOptions(g->Options() + TGridOptions{goRowSelect});
    EXPECT_EQ(g->Selection(), (TGridRect{1, 2, 4, 2}));
    Key(VK_DOWN);
    EXPECT_EQ(g->Selection(), (TGridRect{1, 3, 4, 3}));
    g->SetRow(5);   // rows chosen from code
    EXPECT_EQ(g->Selection(), (TGridRect{1, 5, 4, 5}));
    g->SetSelection(TGridRect{1, 2, 4, 4});
    EXPECT_EQ(g->Selection(), (TGridRect{1, 2, 4, 4}));
    EXPECT_EQ(g->Row(), 4);

    // Mouse-up reports the button and the cell under it.
    FLog.Events.clear();
    Click(g, 45, 25, MouseButton::Right);
    EXPECT_EQ(FLog.Events, (std::vector<std::string>{"right up 1,1"}));
}

TEST_F(GridsTest, TypingOpensTheEditorEnterCommitsAndEscapeWritesNothing) {
    TStringGrid* g = NewGrid(3, 4);
    g->SetOptions(g->Options() + TGridOptions{goEditing});
    g->SetCells(1, 1, "old");
    g->SetFocus();
    Settle();

    // Esc: the cell keeps its text and SetEditText is never called.
    Type("12");
    ASSERT_TRUE(g->EditorMode());
    EXPECT_EQ(Str(g->InplaceEditor()->Text()), "12");
    EXPECT_EQ(Str(g->Cells(1, 1)), "old");
    Key(VK_ESCAPE, '\x1b');
    EXPECT_FALSE(g->EditorMode());
    EXPECT_EQ(Str(g->Cells(1, 1)), "old");
    EXPECT_TRUE(g->Focused());

    // Enter writes once through SetEditText.
    Type("34");
    Key(VK_RETURN, '\r');
    EXPECT_FALSE(g->EditorMode());
    EXPECT_EQ(Str(g->Cells(1, 1)), "34");
    // Opening and closing without typing writes nothing either.
    Key(VK_F2);
    EXPECT_TRUE(g->EditorMode());
    Key(VK_RETURN, '\r');

    // Leaving the cell writes before SelectCell is asked, so its handler sees the text.
    Type("5");
    Key(VK_DOWN);
    EXPECT_EQ(Str(g->Cells(1, 1)), "5");
    EXPECT_EQ(At(g), "1,2");
    // Backspace edits the opened text.
    Key(VK_F2);
    Type("78");
    Key(VK_BACK, 8);
    Key(VK_RETURN, '\r');
    EXPECT_EQ(Str(g->Cells(1, 2)), "7");
    EXPECT_EQ(FLog.Events, (std::vector<std::string>{"set 1,1 '34'", "set 1,1 '5'", "select 1,2 from 1,1 text '5'",
                                                     "set 1,2 '7'"}));
}

// Takes Enter as a form's default button does.
class TDefaultButtonStandIn : public TCustomControl {
public:
    explicit TDefaultButtonStandIn(TComponent* AOwner) : TCustomControl(AOwner) {}
    int Pressed = 0;
    void Dispatch(TMessage& Message) override {
        if (Message.Msg == CM_DIALOGKEY && Message.WParam == VK_RETURN) {
            ++Pressed;
            Message.Result = 1;
            return;
        }
        TCustomControl::Dispatch(Message);
    }
};

TEST_F(GridsTest, EnterEndsTheEditBeforeTheDefaultButtonSeesIt) {
    TStringGrid* g = NewGrid(3, 3);
    auto* button = new TDefaultButtonStandIn(FForm);
    button->SetParent(FForm);
    button->SetBounds(320, 10, 50, 20);
    g->SetOptions(g->Options() + TGridOptions{goEditing});
    g->SetFocus();
    Settle();
    Type("42");
    Key(VK_RETURN, '\r');
    EXPECT_EQ(Str(g->Cells(1, 1)), "42");
    EXPECT_EQ(button->Pressed, 0);
    Key(VK_RETURN, '\r');   // no edit open: the form's button takes it
    EXPECT_EQ(button->Pressed, 1);
    EXPECT_FALSE(g->EditorMode());
}

TEST_F(GridsTest, TheGridsKeyPressFiltersWhatTheEditorTypes) {
    TStringGrid* g = NewGrid(2, 6);
    g->SetFixedCols(0);
    g->SetFixedRows(0);
    g->SetOptions(g->Options() + TGridOptions{goEditing});
    FLog.FilterDigits = true;
    g->SetFocus();
    Settle();
    Type("1a.-2.5");
    ASSERT_NE(g->InplaceEditor(), nullptr);
    EXPECT_EQ(Str(g->InplaceEditor()->Text()), "1.25");

    // Focus leaving the grid commits, and the editor goes.
    auto* other = new TStringGrid(FForm);
    other->SetParent(FForm);
    other->SetBounds(320, 10, 50, 50);
    other->SetFocus();
    Settle();
    EXPECT_EQ(Str(g->Cells(0, 0)), "1.25");
    EXPECT_FALSE(g->EditorMode());
    EXPECT_FALSE(g->InplaceEditor()->Visible());
}

TEST_F(GridsTest, ResizingUnderAnOpenEditorWritesOnlyToCellsThatStay) {
    TStringGrid* g = NewGrid(3, 5);
    g->SetOptions(g->Options() + TGridOptions{goEditing});
    g->SetFocus();
    Settle();
    g->SetRow(4);
    Type("7");
    g->SetRowCount(8);   // the edited cell stays: its text is kept
    EXPECT_EQ(Str(g->Cells(1, 4)), "7");
    Key(VK_F2);
    Type("9");
    FLog.Events.clear();
    g->SetRowCount(3);   // the edited cell goes: nothing is written
    EXPECT_EQ(FLog.Events, std::vector<std::string>{});
    EXPECT_EQ(At(g), "1,2");
    EXPECT_FALSE(g->EditorMode());
    g->SetRowCount(5);
    EXPECT_EQ(Str(g->Cells(1, 4)), "");
}

TEST_F(GridsTest, AlwaysShownEditorFollowsTheCurrentCell) {
    TStringGrid* g = NewGrid(3, 4);
    g->SetCells(1, 2, "next");
    g->SetOptions(g->Options() + TGridOptions{goEditing, goAlwaysShowEditor});
    FForm->SetActiveControl(nullptr);   // the grid, focused as the form came up, is entered anew
    Settle();
    g->SetFocus();
    Settle();
    ASSERT_NE(g->InplaceEditor(), nullptr);
    EXPECT_TRUE(g->InplaceEditor()->Visible());
    EXPECT_TRUE(g->InplaceEditor()->Focused());
    EXPECT_EQ(g->InplaceEditor()->BoundsRect(), g->CellRect(1, 1));
    Type("9");
    Key(VK_DOWN);
    EXPECT_EQ(Str(g->Cells(1, 1)), "9");
    EXPECT_EQ(g->InplaceEditor()->BoundsRect(), g->CellRect(1, 2));
    EXPECT_EQ(Str(g->InplaceEditor()->Text()), "next");
    Type("x");
    Key(VK_ESCAPE, '\x1b');
    EXPECT_TRUE(g->InplaceEditor()->Visible());
    EXPECT_EQ(Str(g->InplaceEditor()->Text()), "next");
    EXPECT_EQ(Str(g->Cells(1, 2)), "next");
}

TEST_F(GridsTest, DraggingALineInTheFixedBandSizesItsColumnOrRow) {
    TStringGrid* g = NewGrid(4, 4);
    // Column 1 ends at 81 (0..40, line, 41..81); its line is at x = 81.
    Press(g, 81, 10);
    Drag(g, 90, 10);
    Release(g, 96, 10);
    EXPECT_EQ(g->ColWidths(1), 40);   // sizing is off by default

    g->SetOptions(g->Options() + TGridOptions{goColSizing, goRowSizing});
    Press(g, 81, 10);
    EXPECT_EQ(g->GridState(), gsColSizing);
    Drag(g, 90, 10);
    Release(g, 96, 10);
    EXPECT_EQ(g->ColWidths(1), 55);
    EXPECT_EQ(g->GridState(), gsNormal);
    EXPECT_EQ(g->CellRect(2, 1).Left, 41 + 55 + 1);

    // Row 2 ends at 62 (0..20, 21..41, 42..62); narrowing below zero stops at zero.
    Press(g, 10, 62);
    Release(g, 10, 50);
    EXPECT_EQ(g->RowHeights(2), 8);
    Press(g, 10, 50);
    Release(g, 10, 0);
    EXPECT_EQ(g->RowHeights(2), 0);

    // In the scrolling part the same place only selects.
    Click(g, 81, 30);
    EXPECT_EQ(g->ColWidths(1), 55);
    EXPECT_EQ(At(g), "1,1");
}

TEST_F(GridsTest, DraggingAHeadingMovesItsColumnWithItsCellsAndWidth) {
    TStringGrid* g = NewGrid(4, 3);
    g->SetOptions(g->Options() + TGridOptions{goColMoving, goRowMoving});
    for (int c = 0; c < 4; ++c) g->SetCells(c, 1, AnsiString(std::string(1, static_cast<char>('a' + c)).c_str()));
    g->SetColWidths(1, 30);
    // Heading of column 1 (0..40, 41..71) dropped on column 3 (113..153).
    Press(g, 50, 5);
    EXPECT_EQ(g->GridState(), gsColMoving);
    Drag(g, 100, 5);
    Release(g, 120, 5);
    EXPECT_EQ(Str(g->Cells(1, 1)), "c");
    EXPECT_EQ(Str(g->Cells(2, 1)), "d");
    EXPECT_EQ(Str(g->Cells(3, 1)), "b");
    EXPECT_EQ(g->ColWidths(3), 30);
    EXPECT_EQ(g->ColWidths(1), 40);

    // Rows move by their fixed column the same way.
    g->SetCells(0, 2, "last");
    Press(g, 5, 50);
    Release(g, 5, 25);
    EXPECT_EQ(Str(g->Cells(0, 1)), "last");
    EXPECT_EQ(Str(g->Cells(1, 2)), "c");
}

TEST_F(GridsTest, WheelMovesTheRowAndDoubleClickReachesTheHandler) {
    TStringGrid* g = NewGrid(3, 10);
    int doubleClicks = 0;
    struct TCounter : TObject {
        int* count;
        void Dbl(TObject*) { ++*count; }
    } counter;
    counter.count = &doubleClicks;
    g->OnDblClick = TNotifyEvent(&counter, &TCounter::Dbl);
    g->SetFocus();
    Settle();
    TPoint p = g->ClientToScreen(TPoint(50, 50));
    InputMouseWheel(POINT{p.x, p.y}, -120);
    InputMouseWheel(POINT{p.x, p.y}, -120);
    Settle();
    EXPECT_EQ(g->Row(), 3);
    InputMouseWheel(POINT{p.x, p.y}, 120);
    Settle();
    EXPECT_EQ(g->Row(), 2);
    Click(g, 50, 50);
    InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, true);   // at once: a double click
    InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, false);
    Settle();
    EXPECT_EQ(doubleClicks, 1);
}

TEST_F(GridsTest, ScrollBarsAppearOnlyWhenThereIsSomethingToScroll) {
    TStringGrid* g = NewGrid(4, 5);
    g->SetScrollBars(ssBoth);
    auto style = [&] { return static_cast<DWORD>(GetWindowLong(g->Handle(), GWL_STYLE)); };
    EXPECT_EQ(style() & (WS_VSCROLL | WS_HSCROLL), 0u);
    EXPECT_EQ(g->ClientWidth(), 300);

    g->SetRowCount(40);
    EXPECT_NE(style() & WS_VSCROLL, 0u);
    EXPECT_EQ(style() & WS_HSCROLL, 0u);
    EXPECT_EQ(g->ClientWidth(), 300 - GetSystemMetrics(SM_CXVSCROLL));
    // The bar scrolls the rows; a line at a time or to the end.
    SendMessage(g->Handle(), WM_VSCROLL, 1, 0);
    EXPECT_EQ(g->TopRow(), 2);
    SendMessage(g->Handle(), WM_VSCROLL, 7, 0);
    EXPECT_EQ(g->TopRow(), 40 - g->VisibleRowCount());
    EXPECT_EQ(GetScrollPos(g->Handle(), SB_VERT), g->TopRow() - 1);
    // Dragging the thumb scrolls while it moves only with thumb tracking.
    SendMessage(g->Handle(), WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 4), 0);
    EXPECT_EQ(g->TopRow(), 40 - g->VisibleRowCount());
    g->SetOptions(g->Options() + TGridOptions{goThumbTracking});
    SendMessage(g->Handle(), WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 4), 0);
    EXPECT_EQ(g->TopRow(), 5);
    SendMessage(g->Handle(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 30), 0);
    EXPECT_EQ(g->TopRow(), 31);
    // Pressing the bar's up arrow (top of the bar, right of the client) scrolls back a row.
    const int top = g->TopRow();
    TPoint arrow = g->ClientToScreen(TPoint(g->ClientWidth() + 5, 5));
    FNow += 1000;
    InputMouseMove(POINT{arrow.x, arrow.y});
    InputMouseButton(POINT{arrow.x, arrow.y}, MouseButton::Left, true);
    InputMouseButton(POINT{arrow.x, arrow.y}, MouseButton::Left, false);
    Settle();
    EXPECT_EQ(g->TopRow(), top - 1);

    g->SetRowCount(5);
    EXPECT_EQ(style() & WS_VSCROLL, 0u);
    EXPECT_EQ(g->TopRow(), 1);
}

TEST_F(GridsTest, LinesArePaintedInTheirColoursAndWidths) {
    TStringGrid* g = NewGrid(4, 4);
    g->SetGridLineWidth(2);
    g->SetColor(clWhite);
    g->SetFixedColor(clBtnFace);
    FForm->SetActiveControl(nullptr);   // the form came up with the grid focused
    Settle();
    HWND wnd = g->Handle();
    // Columns: 0..40, line 40..42, 42..82, line 82..84. Rows: 0..20, line 20..22, 22..42 ...
    struct {
        int x, y;
        TColor color;
    } probes[] = {
        {10, 10, clBtnFace},   // fixed cell
        {40, 10, clBlack},     // fixed line, both pixels
        {41, 10, clBlack},
        {10, 21, clBlack},
        {60, 30, clHighlight}, // the current cell of a grid without the focus
        {100, 30, clWhite},    // scrolling cell
        {82, 30, clSilver},    // scrolling line, both pixels
        {83, 30, clSilver},
        {60, 42, clSilver},
        {250, 150, clWhite},   // beyond the cells
    };
    for (const auto& p : probes) EXPECT_EQ(GetWindowPixel(wnd, p.x, p.y), Rgb(p.color)) << p.x << "," << p.y;

    // Without the vertical cell option the scrolling columns keep their
    // lines' place (the fixed option still draws its lines), in the cells'
    // colour; without both vertical options they close up.
    g->SetOptions(g->Options() - TGridOptions{goVertLine});
    Settle();
    EXPECT_EQ(g->CellRect(2, 1).Left, 84);
    EXPECT_EQ(GetWindowPixel(wnd, 82, 30), Rgb(clWhite));
    EXPECT_EQ(GetWindowPixel(wnd, 40, 10), Rgb(clBlack));
    g->SetOptions(g->Options() - TGridOptions{goFixedVertLine});
    Settle();
    EXPECT_EQ(g->CellRect(2, 1).Left, 80);
    EXPECT_EQ(GetWindowPixel(wnd, 81, 30), Rgb(clWhite));
}

// A grid that owns two of the paint steps, as a control library's grid does:
// its own line colours and flat fixed cells.
class TFlatLinesGrid : public TStringGrid {
public:
    explicit TFlatLinesGrid(TComponent* AOwner) : TStringGrid(AOwner) {}

protected:
    void PaintGridLines(const TGridDrawInfo& di) override {
        DrawGridLines(di, true, true, 0, 0, TRect(0, 0, di.Horz.FixedBoundary, di.Vert.FixedBoundary), clRed,
                      FixedColor());
        DrawGridLines(di, true, true, LeftCol(), TopRow(),
                      TRect(di.Horz.FixedBoundary, di.Vert.FixedBoundary, di.Horz.GridBoundary, di.Vert.GridBoundary),
                      clBlue, Color());
    }
    void DrawFixedCellEdges(const TRect&) override {}
};

TEST_F(GridsTest, ADescendantRepaintsLinesAndFixedCellsThroughThePaintSteps) {
    TStringGrid* plain = NewGrid(3, 3);
    auto* flat = new TFlatLinesGrid(FForm);
    flat->SetParent(FForm);
    flat->SetBorderStyle(bsNone);
    flat->SetScrollBars(ssNone);
    flat->SetBounds(10, 220, 200, 70);
    flat->SetDefaultColWidth(40);
    flat->SetDefaultRowHeight(20);
    Settle();
    // The default fixed cell is raised; the descendant's is flat.
    EXPECT_EQ(GetWindowPixel(plain->Handle(), 0, 0), Rgb(clBtnHighlight));
    EXPECT_EQ(GetWindowPixel(plain->Handle(), 39, 19), Rgb(clBtnShadow));
    EXPECT_EQ(GetWindowPixel(flat->Handle(), 0, 0), Rgb(clBtnFace));
    EXPECT_EQ(GetWindowPixel(flat->Handle(), 39, 19), Rgb(clBtnFace));
    EXPECT_EQ(GetWindowPixel(flat->Handle(), 40, 10), Rgb(clRed));
    EXPECT_EQ(GetWindowPixel(flat->Handle(), 81, 30), Rgb(clBlue));
    EXPECT_EQ(GetWindowPixel(flat->Handle(), 100, 41), Rgb(clBlue));
}

class TGridForm : public TForm {
    KW_CLASS(TGridForm, TForm)
public:
    explicit TGridForm(TComponent* AOwner) : TForm(AOwner) {}
    TStringGrid* Table = nullptr;
    int Drawn = 0;
    void TableDrawCell(TObject*, int, int, TRect, TGridDrawState) { ++Drawn; }
};

KW_IMPLEMENT_CLASS(TGridForm)
void TGridForm::DescribeClass(TClassBuilder<TGridForm>& c) {
    c.Field("Table", &TGridForm::Table);
    c.Method("TableDrawCell", &TGridForm::TableDrawCell);
}

const bool gGridFormResource = RegisterFormResource("TGridForm", R"(object GridForm: TGridForm
  Left = 0
  Top = 0
  BorderStyle = bsNone
  ClientWidth = 300
  ClientHeight = 200
  object Table: TStringGrid
    Left = 0
    Top = 0
    Width = 300
    Height = 120
    BorderStyle = bsNone
    ColCount = 13
    DefaultDrawing = False
    FixedCols = 0
    RowCount = 3
    FixedRows = 2
    Options = [goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect, goEditing]
    ScrollBars = ssNone
    OnDrawCell = TableDrawCell
    ColWidths = (
      7
      64
      64
      64
      64
      64
      64
      64
      64
      64
      64
      64
      64)
  end
end
)");

TEST_F(GridsTest, AGridIsReadFromAFormResource) {
    auto* form = NewForm<TGridForm>(nullptr);
    ASSERT_NE(form->Table, nullptr);
    TStringGrid* g = form->Table;
    EXPECT_EQ(g->ColCount(), 13);
    EXPECT_EQ(g->RowCount(), 3);
    EXPECT_EQ(g->FixedRows(), 2);
    EXPECT_EQ(g->FixedCols(), 0);
    EXPECT_EQ(g->ColWidths(0), 7);
    EXPECT_EQ(g->ColWidths(12), 64);
    EXPECT_FALSE(g->DefaultDrawing());
    EXPECT_TRUE(g->Options().Contains(goEditing));
    EXPECT_EQ(g->Row(), 2);
    form->Show();
    Settle();
    EXPECT_GT(form->Drawn, 0);

    // Written back: the sizes that differ from the defaults go as lists.
    g->SetRowHeights(1, 30);
    TMemoryStream binary;
    {
        TWriter writer(&binary);
        writer.WriteRootComponent(form);
    }
    binary.SetPosition(0);
    TStringStream text;
    ObjectBinaryToText(&binary, &text);
    std::string written = text.DataString().c_str();
    for (const char* expected : {"ColCount = 13", "FixedRows = 2", "FixedCols = 0", "DefaultDrawing = False",
                                 "ColWidths = (\r\n      7\r\n      64", "RowHeights = (\r\n      24\r\n      30",
                                 "ScrollBars = ssNone", "goEditing]"})
        EXPECT_NE(written.find(expected), std::string::npos) << expected << "\n" << written;
    EXPECT_EQ(written.find("DefaultColWidth"), std::string::npos) << written;
    delete form;
}

}  // namespace

TEST_F(GridsTest, ACanvasTakenOutsidePaintingOutlivesItsWindowWhenTheFormMoves) {
    // The grid's canvas takes a device context of its window outside any
    // paint (measuring a text). Re-parenting the form destroys that window;
    // the canvas must then neither draw through a freed context nor free it
    // a second time when it lets it go.
    TStringGrid* g = NewGrid();
    EXPECT_GT(g->Canvas()->TextWidth("0.000"), 0);
    HWND before = g->WindowHandle();
    auto* host = new TForm(nullptr);
    FOwned.push_back(host);
    host->SetBounds(50, 50, 500, 400);
    host->Show();
    FForm->SetParent(host);
    Settle();
    EXPECT_NE(g->WindowHandle(), before);
    EXPECT_FALSE(IsWindow(before));
    // Drawing on the canvas it still holds reaches nothing and frees nothing.
    g->Canvas()->TextOut(0, 0, "x");
    g->Canvas()->FillRect(TRect(0, 0, 5, 5));
    delete g;   // lets the context go
    Settle();
    // The form still paints and draws normally afterwards.
    TStringGrid* again = NewGrid();
    again->SetCells(0, 0, "ok");
    Settle();
    EXPECT_GT(again->Canvas()->TextWidth("ok"), 0);
}
