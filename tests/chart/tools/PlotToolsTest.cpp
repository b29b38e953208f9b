// The chart tools of the PlotTools unit on a drawn chart: the colour line's
// clamping, styles, hit tolerance, dragging and pixels; the nearest-point
// tool's search (ties, the plotting rectangle, nulls), its mouse and leave
// handling and its marker; the unit's registration.
#include "chart/tools/PlotTools.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotCanvas.h"
#include "chart/engine/PlotExtendedConst.h"
#include "platform/rtl/ComponentStream.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

class Panel : public TCustomAxisPanel {
public:
    using TCustomAxisPanel::TCustomAxisPanel;
    TRect walls{40, 20, 380, 230};
    void CalcWallsRect() override {
        RecalcWidthHeight(walls);
        CalcSize3DWalls();
    }
};

class Dots : public TChartSeries {
public:
    using TChartSeries::TChartSeries;
    // A point is hit within 3 pixels.
    int Clicked(int X, int Y) override {
        for (int i = 0; i < Count(); ++i)
            if (std::abs(CalcXPos(i) - X) <= 3 && std::abs(CalcYPos(i) - Y) <= 3) return i;
        return -1;
    }
};

struct Fixture {
    std::unique_ptr<TBitmap> bitmap{new TBitmap()};
    std::unique_ptr<TComponent> owner{new TComponent(nullptr)};
    Panel* chart = new Panel(owner.get());
    TPlotCanvas3D& canvas = *new TPlotCanvas3D;
    Fixture() {
        bitmap->SetPixelFormat(pf24bit);
        bitmap->SetSize(400, 300);
        chart->SetView3D(false);
        chart->SetInternalCanvas(&canvas);
        canvas.SetUseBuffer(false);
        canvas.InitWindow(bitmap->Canvas(), chart->View3DOptions(), clWhite, false, TRect(0, 0, 400, 300));
        canvas.ResetState();
        chart->ChartBounds = TRect(0, 0, 400, 300);
        chart->BottomAxis()->SetMinMax(0, 10);
        chart->LeftAxis()->SetMinMax(0, 10);
    }
    Dots* Series(std::initializer_list<std::pair<double, double>> points) {
        auto* s = new Dots(owner.get());
        chart->AddSeries(s);
        for (auto [x, y] : points) s->AddXY(x, y);
        return s;
    }
    template <class T>
    T* Tool() {
        auto* t = new T(owner.get());
        chart->Tools()->Add(t);
        return t;
    }
    void Draw() {
        bitmap->Canvas()->Brush()->SetColor(clWhite);
        bitmap->Canvas()->FillRect(TRect(0, 0, 400, 300));
        chart->InternalDraw(TRect(0, 0, 400, 300));
    }
    TColor Pixel(int x, int y) { return bitmap->Canvas()->Pixels(x, y); }
    int X(double v) { return chart->BottomAxis()->CalcPosValue(v); }
    int Y(double v) { return chart->LeftAxis()->CalcPosValue(v); }
};

TColorLineTool* Line(Fixture& f, TChartAxis* axis, double value) {
    auto* line = f.Tool<TColorLineTool>();
    line->SetAxis(axis);
    line->SetValue(value);
    line->Pen()->SetColor(clRed);
    return line;
}

TEST(ColorLineTool, ADraggableLineIsKeptInsideTheVisibleRange) {
    Fixture f;
    f.Series({{1, 1}});
    TColorLineTool* line = Line(f, f.chart->BottomAxis(), 25);
    f.Draw();
    EXPECT_DOUBLE_EQ(line->Value(), 10);
    const int x = f.X(10);
    EXPECT_EQ(f.Pixel(x, (f.chart->ChartRect.Top + f.chart->ChartRect.Bottom) / 2), clRed);

    Fixture g;
    g.Series({{1, 1}});
    TColorLineTool* free = Line(g, g.chart->LeftAxis(), -4);
    free->SetNoLimitDrag(true);
    g.Draw();
    EXPECT_DOUBLE_EQ(free->Value(), -4);
    // A horizontal line at the value of a vertical axis.
    TColorLineTool* mid = Line(g, g.chart->LeftAxis(), 2);
    mid->SetStyle(clCenter);
    g.Draw();
    EXPECT_DOUBLE_EQ(mid->CalcValue(), 5);
    EXPECT_EQ(g.Pixel((g.chart->ChartRect.Left + g.chart->ChartRect.Right) / 2, g.Y(5)), clRed);
    // Setting a value makes the style custom again.
    mid->SetStyle(clMaximum);
    mid->SetValue(3);
    EXPECT_EQ(mid->Style(), clCustom);
    EXPECT_DOUBLE_EQ(mid->CalcValue(), 3);
    EXPECT_EQ(line->Description(), PlotExtended::PlotMsg_ColorLineTool);
}

TEST(ColorLineTool, PressWithinTwoPixelsDragsAndTheLineFollows) {
    Fixture f;
    f.Series({{1, 1}});
    TColorLineTool* line = Line(f, f.chart->BottomAxis(), 4);
    line->SetDragRepaint(true);
    f.Draw();
    const int x = f.X(4), y = (f.chart->ChartRect.Top + f.chart->ChartRect.Bottom) / 2;
    struct Case {
        int dx, y;
        bool hit;
    };
    for (const Case& c : {Case{2, y, true}, Case{-2, y, true}, Case{3, y, false}, Case{-3, y, false},
                          Case{0, f.chart->ChartRect.Bottom, true}, Case{0, f.chart->ChartRect.Bottom + 1, false}}) {
        line->ChartMouseEvent(cmeDown, mbLeft, {}, x + c.dx, c.y);
        EXPECT_EQ(line->Dragging(), c.hit) << c.dx << " " << c.y;
        EXPECT_EQ(f.chart->CancelMouse, c.hit);
        line->ChartMouseEvent(cmeUp, mbLeft, {}, x + c.dx, c.y);
    }
    line->ChartMouseEvent(cmeDown, mbRight, {}, x, y);
    EXPECT_FALSE(line->Dragging());

    std::vector<std::string> events;
    struct Sink : TObject {
        std::vector<std::string>* log;
        void Begin(TColorLineTool*) { log->push_back("begin"); }
        void Drag(TColorLineTool*) { log->push_back("drag"); }
        void End(TColorLineTool*) { log->push_back("end"); }
    } sink;
    sink.log = &events;
    line->OnBeginDragLine = TColorLineToolOnDrag(&sink, &Sink::Begin);
    line->OnDragLine = TColorLineToolOnDrag(&sink, &Sink::Drag);
    line->OnEndDragLine = TColorLineToolOnDrag(&sink, &Sink::End);
    line->ChartMouseEvent(cmeDown, mbLeft, {}, x, y);
    line->ChartMouseEvent(cmeMove, mbLeft, {}, f.X(7), y);
    EXPECT_NEAR(line->Value(), 7, 0.05);
    // Beyond the axis the value stops at its end.
    line->ChartMouseEvent(cmeMove, mbLeft, {}, f.chart->ChartRect.Right + 50, y);
    EXPECT_DOUBLE_EQ(line->Value(), 10);
    line->ChartMouseEvent(cmeUp, mbLeft, {}, 0, 0);
    EXPECT_FALSE(line->Dragging());
    EXPECT_EQ(events, (std::vector<std::string>{"begin", "drag", "drag", "end"}));

    // Hovering over the line shows the split cursor; a line that may not be dragged ignores the mouse.
    line->ChartMouseEvent(cmeMove, mbLeft, {}, f.X(10), y);
    EXPECT_EQ(f.chart->Cursor(), crHSplit);
    line->SetAllowDrag(false);
    line->ChartMouseEvent(cmeDown, mbLeft, {}, f.X(10), y);
    EXPECT_FALSE(line->Dragging());
}

TEST(ColorLineTool, AnInvertingDragLeavesOneLineAndRepaintsAtTheEnd) {
    Fixture f;
    f.Series({{1, 1}});
    TColorLineTool* line = Line(f, f.chart->BottomAxis(), 4);
    f.Draw();
    const int y = (f.chart->ChartRect.Top + f.chart->ChartRect.Bottom) / 2;
    line->ChartMouseEvent(cmeDown, mbLeft, {}, f.X(4), y);
    line->ChartMouseEvent(cmeMove, mbLeft, {}, f.X(6), y);
    EXPECT_NEAR(line->Value(), 6, 0.05);
    // The old line is erased, the new one drawn (pen red, inverted over white: red).
    EXPECT_EQ(f.Pixel(f.X(4), y), clWhite);
    EXPECT_NE(f.Pixel(f.X(line->Value()), y), clWhite);
    line->ChartMouseEvent(cmeUp, mbLeft, {}, 0, 0);
    EXPECT_EQ(f.canvas.Pen()->Mode(), pmCopy);
}

TEST(NearestTool, FindsTheNearestPointInsideThePlotArea) {
    Fixture f;
    Dots* s = f.Series({{2, 2}, {4, 2}, {6, 2}, {9.9, 9.9}});
    f.Draw();
    const int y = f.Y(2);
    // Halfway between the first two: the lower index.
    EXPECT_EQ(TNearestTool::GetNearestPoint(s, (f.X(2) + f.X(4)) / 2, y), 0);
    EXPECT_EQ(TNearestTool::GetNearestPoint(s, f.X(4) + 1, y + 1), 1);
    EXPECT_EQ(TNearestTool::GetNearestPoint(s, f.X(9.9), f.Y(9.9)), 3);
    // Scrolled out of view: never the nearest, however close.
    f.chart->BottomAxis()->SetMinMax(0, 5);
    f.Draw();
    EXPECT_EQ(TNearestTool::GetNearestPoint(s, f.X(6), y), 1);
    // Nulls are skipped unless asked for.
    s->SetNull(1);
    EXPECT_EQ(TNearestTool::GetNearestPoint(s, f.X(4), y), 0);
    EXPECT_EQ(TNearestTool::GetNearestPoint(s, f.X(4), y, true), 1);
    EXPECT_EQ(TNearestTool::GetNearestPoint(f.Series({}), 100, 100), -1);
    EXPECT_EQ(TNearestTool::GetNearestPoint(nullptr, 100, 100), -1);
}

TEST(NearestTool, FollowsTheMouseAndForgetsThePointWhenItLeaves) {
    Fixture f;
    Dots* s = f.Series({{2, 2}, {5, 5}, {8, 3}});
    auto* tool = f.Tool<TNearestTool>();
    EXPECT_EQ(tool->Point, -1);
    EXPECT_EQ(tool->Size(), 20);
    EXPECT_EQ(tool->Style(), hsCircle);
    EXPECT_EQ(tool->Pen()->Style(), psDot);
    EXPECT_EQ(tool->Brush()->Style(), bsClear);
    f.Draw();
    int changes = 0;
    struct Sink : TObject {
        int* n;
        void Changed(TObject*) { ++*n; }
    } sink;
    sink.n = &changes;
    tool->OnChange = TNotifyEvent(&sink, &Sink::Changed);
    tool->ChartMouseEvent(cmeMove, mbLeft, {}, f.X(5), f.Y(5));
    EXPECT_EQ(tool->Point, -1);   // no series: nothing
    EXPECT_EQ(changes, 0);
    tool->SetSeries(s);
    tool->ChartMouseEvent(cmeMove, mbLeft, {}, f.X(8) - 3, f.Y(3) + 2);
    EXPECT_EQ(tool->Point, 2);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(f.chart->CancelMouse);
    tool->ChartEvent(cteMouseLeave);
    EXPECT_EQ(tool->Point, -1);
    // The series goes: the tool forgets it.
    delete s;
    EXPECT_EQ(tool->Series(), nullptr);
}

TEST(NearestTool, DrawsItsMarkerAroundThePoint) {
    Fixture f;
    Dots* s = f.Series({{5, 5}});
    auto* tool = f.Tool<TNearestTool>();
    tool->SetSeries(s);
    tool->Pen()->SetStyle(psSolid);
    tool->Pen()->SetColor(clRed);
    tool->SetSize(7);
    tool->SetDrawLine(false);
    f.Draw();
    tool->ChartMouseEvent(cmeMove, mbLeft, {}, f.X(5), f.Y(5));
    ASSERT_EQ(tool->Point, 0);
    f.Draw();
    const int x = f.X(5), y = f.Y(5);
    EXPECT_EQ(f.Pixel(x - 7, y), clRed);
    EXPECT_EQ(f.Pixel(x, y - 7), clRed);
    EXPECT_NE(f.Pixel(x + 3, y), clBlack);   // a clear brush fills nothing
    tool->SetStyle(hsRectangle);
    f.Draw();
    EXPECT_EQ(f.Pixel(x - 7, y - 7), clRed);
    EXPECT_EQ(tool->Description(), PlotExtended::PlotMsg_NearestTool);
}

int Count(Fixture& f, TColor colour, const TRect& area) {
    int n = 0;
    for (int y = area.Top; y < area.Bottom; ++y)
        for (int x = area.Left; x < area.Right; ++x) n += f.Pixel(x, y) == colour;
    return n;
}

TColorBandTool* Band(Fixture& f, double start, double end) {
    auto* band = f.Tool<TColorBandTool>();
    band->SetAxis(f.chart->BottomAxis());
    band->SetColor(clYellow);
    band->Pen()->SetVisible(false);
    band->SetStartValue(start);
    band->SetEndValue(end);
    return band;
}

TEST(ColorBandTool, PaintsTheStripBetweenItsValuesInEitherOrder) {
    Fixture a, b;
    a.Series({{1, 1}});
    b.Series({{1, 1}});
    TColorBandTool* forward = Band(a, 2, 5);
    TColorBandTool* backward = Band(b, 5, 2);
    a.Draw();
    b.Draw();
    const TRect all(0, 0, 400, 300);
    EXPECT_GT(Count(a, clYellow, all), 0);
    EXPECT_EQ(Count(a, clYellow, all), Count(b, clYellow, all));
    EXPECT_EQ(forward->BoundsRect(), backward->BoundsRect());
    const int mid = (a.chart->ChartRect.Top + a.chart->ChartRect.Bottom) / 2;
    EXPECT_EQ(a.Pixel(a.X(3.5), mid), clYellow);
    EXPECT_NE(a.Pixel(a.X(6.5), mid), clYellow);
    EXPECT_NE(a.Pixel(a.X(1.5), mid), clYellow);
    EXPECT_TRUE(forward->Clicked(a.X(3.5), mid));
    EXPECT_FALSE(forward->Clicked(a.X(7), mid));

    // Wholly outside the axis range: nothing painted, nothing hit.
    Fixture c;
    c.Series({{1, 1}});
    TColorBandTool* outside = Band(c, 12, 15);
    c.Draw();
    EXPECT_EQ(Count(c, clYellow, all), 0);
    EXPECT_FALSE(outside->Clicked(c.X(10) - 1, mid));
}

TEST(ColorBandTool, ItsEdgeLinesAreDraggedThroughTheBand) {
    Fixture f;
    f.Series({{1, 1}});
    TColorBandTool* band = Band(f, 2, 5);
    EXPECT_FALSE(band->ResizeStart());
    band->SetResizeStart(true);
    EXPECT_TRUE(band->StartLine()->Active());
    // The edge lines never sit in the chart's tool list.
    EXPECT_EQ(f.chart->Tools()->Count(), 1);
    EXPECT_EQ(band->StartLine()->Chart(), f.chart);
    f.Draw();
    const int mid = (f.chart->ChartRect.Top + f.chart->ChartRect.Bottom) / 2;
    band->ChartMouseEvent(cmeDown, mbLeft, {}, f.X(2), mid);
    EXPECT_TRUE(band->StartLine()->Dragging());
    band->ChartMouseEvent(cmeMove, mbLeft, {}, f.X(3), mid);
    EXPECT_NEAR(band->StartValue(), 3, 0.05);
    band->ChartMouseEvent(cmeUp, mbLeft, {}, f.X(3), mid);
    // The end line is off: a press on it does nothing.
    band->ChartMouseEvent(cmeDown, mbLeft, {}, f.X(5), mid);
    EXPECT_FALSE(band->EndLine()->Dragging());
    EXPECT_DOUBLE_EQ(band->EndValue(), 5);
}

TEST(ColorBandTool, ABandReadFromAStreamHandsItsAxisToItsEdges) {
    Fixture f;
    TColorBandTool* band = Band(f, 2, 5);
    band->SetResizeEnd(true);
    auto* copy = f.Tool<TColorBandTool>();
    TMemoryStream stream;
    {
        TWriter w(&stream, 1024);
        w.WriteListBegin();
        w.WriteProperties(band);
        w.WriteListEnd();
    }
    stream.SetPosition(0);
    TReader r(&stream, 1024);
    r.ReadListBegin();
    while (!r.EndOfList()) r.ReadProperty(copy);
    r.ReadListEnd();
    copy->Loaded();
    EXPECT_EQ(copy->Axis(), f.chart->BottomAxis());
    EXPECT_EQ(copy->EndLine()->Axis(), f.chart->BottomAxis());
    EXPECT_EQ(copy->StartLine()->Axis(), f.chart->BottomAxis());
    EXPECT_TRUE(copy->ResizeEnd());
    EXPECT_DOUBLE_EQ(copy->EndLine()->Value(), 5);
    EXPECT_DOUBLE_EQ(copy->StartLine()->Value(), 2);
    EXPECT_EQ(f.chart->Tools()->Count(), 2);   // the edges stay out of the list
}

TEST(GridBandTool, PaintsStripesBetweenTheAxisTicks) {
    Fixture f;
    f.Series({{1, 1}});
    auto* tool = f.Tool<TGridBandTool>();
    tool->SetAxis(f.chart->BottomAxis());
    tool->Band1()->SetColor(clYellow);
    tool->Band2()->SetColor(clAqua);
    f.Draw();
    TChartAxis* axis = f.chart->BottomAxis();
    const TRect all(0, 0, 400, 300);
    EXPECT_GT(Count(f, clYellow, all), 0);
    EXPECT_GT(Count(f, clAqua, all), 0);
    const int mid = (f.chart->ChartRect.Top + f.chart->ChartRect.Bottom) / 2;
    const std::vector<int> ticks = axis->TickPixels;
    ASSERT_GE(ticks.size(), 3u);
    // Consecutive stripes alternate.
    const int between1 = (ticks[1] + ticks[2]) / 2, between2 = (ticks[2] + ticks[3 % ticks.size()]) / 2;
    EXPECT_NE(f.Pixel(between1, mid), f.Pixel(between2, mid));

    // One tick: nothing; two: only the stripe between the axis end and the first tick.
    for (size_t n : {size_t(1), size_t(2)}) {
        f.bitmap->Canvas()->Brush()->SetColor(clWhite);
        f.bitmap->Canvas()->FillRect(all);
        axis->TickPixels = {f.X(3), f.X(6)};
        axis->TickPixels.resize(n);
        tool->DrawGrids(axis);
        const int painted = Count(f, clYellow, all) + Count(f, clAqua, all);
        if (n == 1) {
            EXPECT_EQ(painted, 0);
        } else {
            EXPECT_GT(painted, 0);
            EXPECT_EQ(Count(f, clAqua, all), 0);
            EXPECT_EQ(f.Pixel(f.X(3) + 5, mid), clYellow);
            EXPECT_EQ(f.Pixel(f.X(3) - 5, mid), clWhite);
        }
    }
    // The axis hook goes with the tool.
    delete tool;
    EXPECT_FALSE(axis->GridsHook);
}

TEST(CursorTool, IsPlacedInTheMiddleOnceAndSnapsToPoints) {
    Fixture f;
    Dots* s = f.Series({{2, 2}, {6, 7}, {9, 4}});
    auto* cursor = f.Tool<TCursorTool>();
    cursor->Snap = true;
    cursor->SetSeries(s);
    int changes = 0;
    struct Sink : TObject {
        int* n;
        void Changed(TCursorTool*, int, int, double, double, TChartSeries*, int) { ++*n; }
    } sink;
    sink.n = &changes;
    cursor->OnChange = TCursorToolChangeEvent(&sink, &Sink::Changed);
    EXPECT_EQ(cursor->X, -1);
    f.Draw();
    // The middle (5, 5) snapped to the nearest point (6, 7).
    EXPECT_EQ(changes, 1);
    EXPECT_DOUBLE_EQ(cursor->XValue(), 6);
    EXPECT_DOUBLE_EQ(cursor->YValue(), 7);
    EXPECT_EQ(cursor->X, f.X(6));
    EXPECT_EQ(cursor->Y, f.Y(7));
    f.Draw();
    EXPECT_EQ(changes, 1);

    // Horizontal only: dragging moves Y, snapping compares Y values only.
    cursor->SetStyle(cssHorizontal);
    f.Draw();
    EXPECT_EQ(cursor->Clicked(cursor->X + 50, cursor->Y + 3), TCursorClicked::ccHorizontal);
    EXPECT_EQ(cursor->Clicked(cursor->X + 50, cursor->Y + 4), TCursorClicked::ccNone);
    cursor->ChartMouseEvent(cmeDown, mbLeft, {}, f.X(1), cursor->Y);
    EXPECT_TRUE(f.chart->CancelMouse);
    cursor->ChartMouseEvent(cmeMove, mbLeft, {}, f.X(1), f.Y(4.4));
    EXPECT_DOUBLE_EQ(cursor->XValue(), 6);
    EXPECT_DOUBLE_EQ(cursor->YValue(), 4);   // the point at Y 4
    cursor->ChartMouseEvent(cmeUp, mbLeft, {}, 0, 0);
    EXPECT_EQ(cursor->IDragging, TCursorClicked::ccNone);
}

TEST(CursorTool, DrawsByInversionAndHoverSetsTheChartCursor) {
    Fixture f;
    f.Series({{2, 2}});
    auto* cursor = f.Tool<TCursorTool>();
    f.Draw();   // placed in the middle first
    cursor->SetXValue(4.5);
    cursor->SetYValue(6.5);
    f.Draw();
    const int x = f.X(4.5), y = f.Y(6.5);
    EXPECT_EQ(cursor->X, x);
    const TColor away = f.Pixel(x + 20, y + 20);
    EXPECT_NE(f.Pixel(x + 20, y), f.Pixel(x + 20, y + 20));   // the horizontal line
    cursor->RedrawCursor();                                   // drawn again: erased
    EXPECT_EQ(f.Pixel(x + 20, y), away);
    cursor->ChartMouseEvent(cmeMove, mbLeft, {}, x, y);
    EXPECT_EQ(f.chart->Cursor(), crSizeAll);
    cursor->ChartMouseEvent(cmeMove, mbLeft, {}, x + 3, y + 30);
    EXPECT_EQ(f.chart->Cursor(), crHSplit);
    cursor->ChartMouseEvent(cmeMove, mbLeft, {}, x + 30, y + 30);
    EXPECT_FALSE(f.chart->CancelMouse);
}

TEST(MarksTipTool, ShowsTheMarkTextOfThePointUnderTheMouse) {
    Fixture f;
    Dots* s = f.Series({{2, 2}, {6, 7}});
    s->SetXLabel(1, "second");
    auto* tip = f.Tool<TMarksTipTool>();
    f.Draw();
    tip->ChartMouseEvent(cmeMove, mbLeft, {}, f.X(6), f.Y(7));
    EXPECT_EQ(f.chart->Hint(), "second");
    EXPECT_TRUE(f.chart->ShowHint());
    tip->ChartMouseEvent(cmeMove, mbLeft, {}, f.X(4), f.Y(4));
    EXPECT_EQ(f.chart->Hint(), "");
    // Click mode ignores moves.
    tip->SetMouseAction(mtmClick);
    tip->ChartMouseEvent(cmeMove, mbLeft, {}, f.X(6), f.Y(7));
    EXPECT_EQ(f.chart->Hint(), "");
    tip->ChartMouseEvent(cmeDown, mbLeft, {}, f.X(6), f.Y(7));
    EXPECT_EQ(f.chart->Hint(), "second");
    // With a second tip tool, moving off a point leaves the hint to it.
    tip->SetMouseAction(mtmMove);
    f.chart->SetHint("kept");
    f.Tool<TMarksTipTool>();
    tip->ChartMouseEvent(cmeMove, mbLeft, {}, f.X(4), f.Y(4));
    EXPECT_EQ(f.chart->Hint(), "kept");
    tip->SetActive(false);
    EXPECT_EQ(f.chart->Hint(), "");
    // The delay is the program's one hint pause.
    tip->SetMouseDelay(321);
    EXPECT_EQ(Application->HintPause, 321);
    tip->SetMouseDelay(500);
}

TEST(PlotToolsUnit, RegistersItsToolsAndTakesThemBack) {
    PlotToolsInitialization();
    ASSERT_NE(PlotToolTypes, nullptr);
    // The gallery's order and texts (the tools built so far, in their places
    // among the sixteen).
    struct Entry {
        int place;
        TClass cls;
        const char* description;
        AnsiString (*describe)();
    };
    const Entry entries[] = {
        {1, TCursorTool::StaticClass(), "Cursor", [] { return TCursorTool(nullptr).Description(); }},
        {5, TNearestTool::StaticClass(), "Nearest Point", [] { return TNearestTool(nullptr).Description(); }},
        {6, TColorBandTool::StaticClass(), "Color Band", [] { return TColorBandTool(nullptr).Description(); }},
        {7, TColorLineTool::StaticClass(), "Color Line", [] { return TColorLineTool(nullptr).Description(); }},
        {10, TMarksTipTool::StaticClass(), "Mark Tips", [] { return TMarksTipTool(nullptr).Description(); }},
        {13, TGridBandTool::StaticClass(), "Grid Band", [] { return TGridBandTool(nullptr).Description(); }},
    };
    int previous = -1;
    for (const Entry& e : entries) {
        const int at = PlotToolTypes->IndexOf(e.cls);
        EXPECT_GT(at, previous) << "place " << e.place;
        previous = at;
        EXPECT_EQ(e.describe(), e.description) << "place " << e.place;
    }
    PlotToolsFinalization();
    for (const Entry& e : entries) EXPECT_EQ(PlotToolTypes->IndexOf(e.cls), -1);
}

}  // namespace
