// The framed string grid: its border in each state, the colours of the idle,
// focused and disabled grid, line colours, flat fixed cells, the stream rules
// of a controlled grid, and a frame switched on in place.
#include "controls/KwGrids.h"

#include "controls/KwGrafx.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/stdctrls/StdEdit.h"
#include "platform/win/Forms.h"

#include "support/ComponentText.h"
#include "support/FormTest.h"
#include "support/UserInput.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

COLORREF Rgb(TColor c) { return static_cast<COLORREF>(ColorToRGB(c)); }

class KwGridsTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        FForm = NewForm<TForm>(nullptr);
        FForm->SetBorderStyle(bsNone);
        FForm->SetBounds(100, 100, 400, 300);
        FForm->SetColor(clWhite);
        FGrid = new TKwStringGrid(FForm);
        FGrid->SetBounds(20, 20, 200, 120);
        FGrid->SetParent(FForm);
        FEdit = new TEdit(FForm);
        FEdit->SetBounds(250, 20, 100, 21);
        FEdit->SetParent(FForm);
    }
    COLORREF At(int x, int y) {
        FlushPaint();
        return GetWindowPixel(FForm->Handle(), FGrid->Left() + x, FGrid->Top() + y);
    }
    void MouseTo(TControl* c, int x, int y) {
        TPoint p = c->ClientToScreen(TPoint(x, y));
        InputMouseMove(POINT{p.x, p.y});
        Application->ProcessMessages();
    }
    TKwStringGrid* FGrid = nullptr;
    TEdit* FEdit = nullptr;
};

TEST_F(KwGridsTest, TheFrameTakesTheHotStyleUnderThePointer) {
    FGrid->SetFrameVisible(true);
    FGrid->SetFrameHotTrack(true);
    FGrid->SetFrameColor(clRed);
    FGrid->SetFrameHotColor(clBlue);
    FForm->Show();
    Settle();
    FEdit->SetFocus();
    Settle();
    // fsFlat: one line in the frame colour, the second ring the bevel's.
    EXPECT_EQ(At(0, 10), Rgb(clRed));
    EXPECT_EQ(At(1, 10), Rgb(FGrid->FixedColor()));
    MouseTo(FGrid, 50, 50);
    Settle();
    EXPECT_TRUE(FGrid->FrameHot());
    // fsFlatBold: two lines in the hot colour.
    EXPECT_EQ(At(0, 10), Rgb(clBlue));
    EXPECT_EQ(At(1, 10), Rgb(clBlue));
    MouseTo(FEdit, 5, 5);
    Settle();
    EXPECT_FALSE(FGrid->FrameHot());
    EXPECT_EQ(At(0, 10), Rgb(clRed));

    // Switching the frame off and on keeps the window and the grid's state.
    const HWND before = FGrid->Handle();
    FGrid->SetCol(3);
    FGrid->SetRow(2);
    FGrid->SetFrameVisible(false);
    FGrid->SetFrameVisible(true);
    Settle();
    EXPECT_EQ(FGrid->Handle(), before);
    EXPECT_EQ(FGrid->Col(), 3);
    EXPECT_EQ(FGrid->Row(), 2);
    EXPECT_EQ(At(0, 10), Rgb(clRed));
}

TEST_F(KwGridsTest, WithoutABorderNoFrameIsDrawn) {
    FGrid->SetBorderStyle(bsNone);
    FGrid->SetFrameVisible(true);
    FGrid->SetFrameColor(clRed);
    FForm->Show();
    Settle();
    EXPECT_NE(At(0, 10), Rgb(clRed));
}

TEST_F(KwGridsTest, IdleFocusedAndDisabledColours) {
    FGrid->SetFocusColor(clYellow);
    FGrid->SetDisabledColor(clSilver);
    FForm->Show();
    Settle();
    FEdit->SetFocus();
    Settle();
    EXPECT_EQ(FGrid->Color(), clWindow);
    FGrid->SetFocus();
    Settle();
    EXPECT_EQ(FGrid->Color(), clYellow);
    FEdit->SetFocus();
    Settle();
    EXPECT_EQ(FGrid->Color(), clWindow);
    FGrid->SetEnabled(false);
    EXPECT_EQ(FGrid->Color(), clSilver);
    FGrid->SetEnabled(true);
    EXPECT_EQ(FGrid->Color(), clWindow);
    // A colour set from outside becomes the idle colour, and the focus
    // colour too when it was the same.
    FGrid->SetFocusColor(clWindow);
    FGrid->SetColor(clAqua);
    EXPECT_EQ(FGrid->IdleColor(), clAqua);
    EXPECT_EQ(FGrid->FocusColor(), clAqua);
}

TEST_F(KwGridsTest, LinesTakeTheirColoursAndFixedCellsStayFlat) {
    FGrid->SetColCount(3);
    FGrid->SetRowCount(3);
    FGrid->SetBorderStyle(bsNone);
    FGrid->SetOptions(TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine});
    FGrid->SetLineColor(clWindow);  // the same as the cells: drawn darker
    FGrid->SetFixedLineColor(clRed);
    FForm->Show();
    Settle();
    // Column widths 60, row heights 18, lines of one pixel.
    EXPECT_EQ(At(60, 5), Rgb(clRed));                             // a fixed line
    EXPECT_EQ(At(60 + 1 + 60, 30), Rgb(DarkerColor(clWindow, 50)));  // a cell line
    EXPECT_EQ(At(130, 45), Rgb(clWindow));  // a cell away from the current one
    // A fixed cell has no raised edge: its corner is the fixed colour.
    EXPECT_EQ(At(0, 0), Rgb(FGrid->FixedColor()));
    EXPECT_EQ(At(59, 17), Rgb(FGrid->FixedColor()));
}

// Each area's lines follow their own options: the fixed rows' and columns'
// lines show with only the fixed-line options set (the fixed cells stay
// apart), the cells' lines with only the cell-line options; a direction
// switched off in one area is painted in that area's colour.
TEST_F(KwGridsTest, FixedLinesAndCellLinesFollowTheirOwnOptions) {
    FGrid->SetColCount(3);
    FGrid->SetRowCount(4);
    FGrid->SetFixedCols(1);
    FGrid->SetFixedRows(1);
    FGrid->SetBorderStyle(bsNone);
    FGrid->SetLineColor(clBlue);
    FGrid->SetFixedLineColor(clRed);
    FForm->Show();
    const COLORREF fixedColor = Rgb(FGrid->FixedColor()), cellColor = Rgb(clWindow);
    struct Case {
        const char* name;
        TGridOptions options;
        COLORREF fixedVert, fixedHorz, cellVert, cellHorz;
    } cases[] = {
        {"fixed lines only", TGridOptions{goFixedVertLine, goFixedHorzLine}, Rgb(clRed), Rgb(clRed), cellColor,
         cellColor},
        {"cell lines only", TGridOptions{goVertLine, goHorzLine}, fixedColor, fixedColor, Rgb(clBlue), Rgb(clBlue)},
        {"fixed vertical, cell horizontal", TGridOptions{goFixedVertLine, goHorzLine}, Rgb(clRed), fixedColor,
         cellColor, Rgb(clBlue)},
    };
    for (const Case& c : cases) {
        FGrid->SetOptions(c.options);
        Settle();
        // Columns of 60 and rows of 18 with a one-pixel line after each.
        EXPECT_EQ(At(60, 5), c.fixedVert) << c.name << ": between the fixed row's first cells";
        EXPECT_EQ(At(5, 18), c.fixedHorz) << c.name << ": below the fixed column's first cell";
        EXPECT_EQ(At(121, 40), c.cellVert) << c.name << ": between two cells";
        EXPECT_EQ(At(90, 37), c.cellHorz) << c.name << ": below a cell";
    }
}

TEST_F(KwGridsTest, AControllerOwnsWhatItSetsInTheStream) {
    auto write = [&]() {
        TMemoryStream binary, text;
        binary.WriteComponent(FGrid);
        binary.SetPosition(0);
        ObjectBinaryToText(&binary, &text);
        return std::string(static_cast<const char*>(text.Memory()), static_cast<size_t>(text.Size()));
    };
    FGrid->SetFrameStyle(fsLowered);
    FGrid->SetFrameVisible(true);
    EXPECT_NE(write().find("FrameStyle = fsLowered"), std::string::npos);
    TKwFrameController fc(nullptr);
    FGrid->SetFrameController(&fc);
    const std::string owned = write();
    EXPECT_EQ(owned.find("FrameStyle"), std::string::npos) << owned;
    EXPECT_EQ(owned.find("FrameVisible"), std::string::npos) << owned;
    FGrid->SetFrameController(nullptr);
}

// A grid saved while it shows a state's colour (disabled, or focused) comes
// back with its own colours: enabled and left it shows its idle colour,
// focused its focus colour. So does a focus colour that equals the stream's
// default while the grid's own colour does not.
TEST_F(KwGridsTest, ASavedGridKeepsItsOwnColoursWhateverStateItWasIn) {
    struct Case {
        const char* name;
        TColor idle, focus;
        bool disabled, focused;
    } cases[] = {
        {"disabled", clAqua, clYellow, true, false},
        {"focused", clAqua, clYellow, false, true},
        {"focus colour the default", clYellow, clWindow, false, false},
    };
    FForm->Show();
    Settle();
    for (const Case& c : cases) {
        ClickAndSettle(FEdit, TPoint(5, 5));
        FGrid->SetEnabled(true);
        FGrid->SetColor(c.idle);
        FGrid->SetFocusColor(c.focus);
        if (c.focused) ClickAndSettle(FGrid, TPoint(100, 50));
        if (c.disabled) FGrid->SetEnabled(false);
        Settle();
        TMemoryStream stream;
        stream.WriteComponent(FGrid);

        std::unique_ptr<TKwStringGrid> copy(new TKwStringGrid(nullptr));
        stream.SetPosition(0);
        stream.ReadComponent(copy.get());
        copy->SetParent(FForm);
        copy->SetBounds(20, 150, 200, 120);
        copy->SetEnabled(true);
        Settle();
        ClickAndSettle(FEdit, TPoint(5, 5));
        EXPECT_EQ(copy->Color(), c.idle) << c.name;
        ClickAndSettle(copy.get(), TPoint(100, 50));
        ASSERT_TRUE(copy->Focused()) << c.name;
        EXPECT_EQ(copy->Color(), c.focus) << c.name;
    }
}

// A row-selecting grid wider than its window frames the selected row with the
// focus rectangle up to the window's edge; nothing of it is lost because the
// row's last cells lie outside.
TEST_F(KwGridsTest, TheRowSelectFocusRectangleShowsWhenTheRowIsWiderThanTheGrid) {
    FGrid->SetBorderStyle(bsNone);
    FGrid->SetScrollBars(ssNone);
    FGrid->SetColCount(8);  // 8 columns of 60 in a grid 200 wide
    FGrid->SetOptions(TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRowSelect});
    FForm->Show();
    Settle();
    userinput::ClickAt(FGrid, TPoint(100, 30));
    Settle();
    ASSERT_EQ(FGrid->Row(), 1);
    // The selected row starts below the fixed row and its line (18 + 1); its
    // top edge is the dotted line: not all of it is the selection's colour.
    int dotted = 0;
    for (int x = 62; x < 120; ++x)
        if (At(x, 19) != Rgb(clHighlight)) ++dotted;
    EXPECT_GT(dotted, 20);
}

}  // namespace
