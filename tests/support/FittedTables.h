// FittedTables: checks that a result table's columns fill its client, and
// drags the bar between a test window's charts and its tables as a user does,
// checking both tables after each drag.
#pragma once

#include "controls/KwSplit.h"
#include "platform/stdctrls/Grids.h"
#include "platform/win/Forms.h"
#include "platform/win/WinUser.h"
#include "support/UserInput.h"

#include <gtest/gtest.h>

// The fitted columns fill the grid's client exactly: no horizontal scroll bar
// over the rows, no gap at the right.
inline void ExpectColumnsFill(TStringGrid* g, const char* name) {
    int used = 0;
    for (int c = 0; c < g->ColCount(); ++c) used += g->ColWidths(c) + (c + 1 < g->ColCount() ? g->GridLineWidth() : 0);
    EXPECT_EQ(used, g->ClientWidth()) << name;
    EXPECT_EQ(GetWindowLong(g->Handle(), GWL_STYLE) & WS_HSCROLL, 0) << name << " has a horizontal scroll bar";
    EXPECT_EQ(g->LeftCol(), g->FixedCols()) << name;
}

// The bar dragged 100 pixels down and back: the points table gains and loses
// its vertical scroll bar, and both tables' columns follow the client.
inline void ExpectTablesFollowTheSplitter(TKwSplitter* splitter, TStringGrid* points, TStringGrid* maxima) {
    ASSERT_EQ(GetWindowLong(points->Handle(), GWL_STYLE) & WS_VSCROLL, 0);
    const TPoint bar = userinput::MiddleOf(splitter->BarRect());
    const TPoint below(bar.x, bar.y + 100);
    struct {
        TPoint from, to;
        bool scrolls;
    } drags[] = {{bar, below, true}, {below, bar, false}};
    for (const auto& d : drags) {
        userinput::MoveMouseTo(splitter, d.from);
        const TPoint from = splitter->ClientToScreen(d.from), to = splitter->ClientToScreen(d.to);
        InputMouseButton(POINT{from.x, from.y}, MouseButton::Left, true);
        InputMouseMove(POINT{to.x, to.y});
        InputMouseButton(POINT{to.x, to.y}, MouseButton::Left, false);
        Application->ProcessMessages();
        FlushPaint();
        ASSERT_EQ((GetWindowLong(points->Handle(), GWL_STYLE) & WS_VSCROLL) != 0, d.scrolls) << d.to.y;
        ExpectColumnsFill(points, "StringGrid");
        ExpectColumnsFill(maxima, "StringGrid_Max");
    }
}
