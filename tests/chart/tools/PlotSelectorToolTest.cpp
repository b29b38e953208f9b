// The selector tool: what a press picks (an annotation before the title under
// it, the legend, nothing), the handles drawn at the picked part, dragging a
// picked text box only after a move of more than 2 pixels, resizing the chart
// by its corner (never below one pixel), and a freed series leaving the
// selection.
#include "chart/tools/PlotSelectorTool.h"

#include "chart/engine/Chart.h"
#include "chart/tools/PlotTools.h"

#include "support/ChartBitmap.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The base class is built first, so its chart already exists when the tool is created with it as
// owner. The constructor ends with a drawing, because the tests press at ShapeBounds, which the
// drawing works out.
struct SelectorChart : ChartOnBitmap {
    TSelectorTool* tool = new TSelectorTool(chart.get());
    std::vector<const char*> events;
    struct Sink : TObject {
        SelectorChart* c = nullptr;
        void Selected(TObject*) { c->events.push_back("selected"); }
        void Dragging(TObject*) { c->events.push_back("dragging"); }
        void Dragged(TObject*) { c->events.push_back("dragged"); }
        void Resizing(TObject*) { c->events.push_back("resizing"); }
        void Resized(TObject*) { c->events.push_back("resized"); }
    } sink;
    SelectorChart() {
        chart->Title()->SetCaption("Temperatures");
        auto* s = new TChartSeries(chart.get());
        s->SetTitle("Hot");
        chart->AddSeries(s);
        for (int i = 0; i < 3; ++i) s->Add(i + 1);
        chart->Tools()->Add(tool);
        // Pen and brush get the same red, so one pixel is enough to tell whether a handle is
        // there.
        tool->Pen()->SetColor(clRed);
        tool->Brush()->SetColor(clRed);
        sink.c = this;
        tool->OnSelected = TNotifyEvent(&sink, &Sink::Selected);
        tool->OnDragging = TNotifyEvent(&sink, &Sink::Dragging);
        tool->OnDragged = TNotifyEvent(&sink, &Sink::Dragged);
        tool->OnResizing = TNotifyEvent(&sink, &Sink::Resizing);
        tool->OnResized = TNotifyEvent(&sink, &Sink::Resized);
        Draw();
    }
    // The white fill removes the handles of the drawing before; without it, a test that a handle
    // is gone would still find the old red.
    void Draw() {
        target->Canvas()->Brush()->SetColor(clWhite);
        target->Canvas()->FillRect(TRect(0, 0, 400, 300));
        chart->InternalDraw(TRect(0, 0, 400, 300));
    }
    void Mouse(TChartMouseEvent e, int x, int y, TMouseButton b = mbLeft) {
        // The event goes straight to the tool, past the chart's own mouse handling.
        tool->ChartMouseEvent(e, b, {}, x, y);
    }
    static TPoint Middle(const TRect& r) { return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }
};

TEST(SelectorTool, APressPicksTheAnnotationAboveTheTitle) {
    SelectorChart c;
    const TPoint title = SelectorChart::Middle(c.chart->Title()->ShapeBounds);
    c.Mouse(cmeDown, title.x, title.y);
    EXPECT_EQ(c.tool->Part.Part, cpTitle);
    EXPECT_EQ(c.tool->Shape(), c.chart->Title());
    EXPECT_EQ(c.tool->SelectedTitle(), c.chart->Title());
    c.Mouse(cmeUp, title.x, title.y);
    auto* note = new TAnnotationTool(c.chart.get());
    c.chart->Tools()->Add(note);
    note->SetText("Note over the title");
    note->SetLeft(title.x - 10);
    note->SetTop(title.y - 5);
    // The new annotation needs a drawing before it can be hit. It starts 10 pixels left of and 5
    // above the title's centre, so the next press at that centre lies on both.
    c.Draw();
    c.Mouse(cmeDown, title.x, title.y);
    EXPECT_EQ(c.tool->Annotation(), note);
    EXPECT_EQ(c.tool->Shape(), note->Shape());
    // An annotation is a tool and not a part of the chart, so Part goes back to cpNone although
    // something is selected.
    EXPECT_EQ(c.tool->Part.Part, cpNone);
    EXPECT_EQ(c.tool->SelectedTitle(), nullptr);
    c.Mouse(cmeUp, title.x, title.y);
    // A freed annotation leaves the selection.
    delete note;
    EXPECT_EQ(c.tool->Annotation(), nullptr);
    // The shape belonged to the freed annotation and must go with it, or the tool would keep a
    // dangling pointer.
    EXPECT_EQ(c.tool->Shape(), nullptr);
    // Only the left button picks.
    c.Mouse(cmeDown, title.x, title.y, mbRight);
    // The selection was empty before this press, so a shape here would mean that the right button
    // had picked the title.
    EXPECT_EQ(c.tool->Shape(), nullptr);
    // The selector never takes the mouse.
    EXPECT_FALSE(c.chart->CancelMouse);
}

TEST(SelectorTool, HandlesMarkThePickedPart) {
    SelectorChart c;
    // Empty area: the whole chart, handles at its corners.
    c.Mouse(cmeDown, 2, 150);
    c.Mouse(cmeUp, 2, 150);
    // cpNone alone does not mean that nothing happened: the press on the empty area still reports
    // a selection, and the handles go to the chart's corners.
    EXPECT_EQ(c.tool->Part.Part, cpNone);
    EXPECT_EQ(c.events, std::vector<const char*>{"selected"});
    c.Draw();
    EXPECT_EQ(c.Pixel(3, 3), clRed);
    EXPECT_EQ(c.Pixel(396, 296), clRed);
    EXPECT_NE(c.Pixel(200, 3), clRed);
    // The legend: handles at its corners, not at the chart's.
    TRect legend = c.chart->Legend()->ShapeBounds;
    const TPoint m = SelectorChart::Middle(legend);
    c.Mouse(cmeDown, m.x, m.y);
    c.Mouse(cmeUp, m.x, m.y);
    EXPECT_EQ(c.tool->Part.Part, cpLegend);
    c.Draw();
    // Read again, since the drawing may have laid out the legend anew.
    legend = c.chart->Legend()->ShapeBounds;
    EXPECT_EQ(c.Pixel(legend.Left, legend.Top), clRed);
    EXPECT_EQ(c.Pixel(legend.Right, legend.Bottom), clRed);
    EXPECT_NE(c.Pixel(3, 3), clRed);
    // Hidden handles, or no selection drawn while printing.
    c.tool->HandlesVisible = false;
    c.Draw();
    EXPECT_NE(c.Pixel(legend.Left, legend.Top), clRed);
    c.tool->HandlesVisible = true;
    c.chart->Printing = true;
    c.Draw();
    c.chart->Printing = false;
    EXPECT_NE(c.Pixel(legend.Left, legend.Top), clRed);
}

TEST(SelectorTool, APickedTextBoxMovesAfterMoreThanTwoPixels) {
    struct Case {
        int dx, dy;
        bool moves;
    };
    // The distance counts for each direction by itself and without its sign: 2 and -2 are still a
    // click, 3 is a drag. A new chart for each case keeps the moves from adding up.
    for (const Case& k : {Case{2, 0, false}, Case{0, -2, false}, Case{3, 0, true}, Case{0, 3, true}}) {
        SelectorChart c;
        TChartLegend* legend = c.chart->Legend();
        const TPoint m = SelectorChart::Middle(legend->ShapeBounds);
        const int left = legend->Left(), top = legend->Top();
        c.Mouse(cmeDown, m.x, m.y);
        // The drag state begins with the press, before it is known whether the mouse will move far
        // enough.
        ASSERT_TRUE(c.tool->Dragging());
        c.Mouse(cmeMove, m.x + k.dx, m.y + k.dy);
        c.Mouse(cmeUp, m.x + k.dx, m.y + k.dy);
        EXPECT_EQ(legend->Left(), k.moves ? left + k.dx : left) << k.dx << "," << k.dy;
        EXPECT_EQ(legend->Top(), k.moves ? top + k.dy : top) << k.dx << "," << k.dy;
        const std::vector<const char*> moved{"selected", "dragging", "dragged"};
        // A press that stays within the limit still reports "dragging"; "dragged" comes only when
        // the box really moved.
        const std::vector<const char*> still{"selected", "dragging"};
        EXPECT_EQ(c.events, k.moves ? moved : still);
        EXPECT_FALSE(c.tool->Dragging());
    }
    // Without AllowDrag nothing is dragged.
    SelectorChart c;
    c.tool->AllowDrag = false;
    const TPoint m = SelectorChart::Middle(c.chart->Legend()->ShapeBounds);
    c.Mouse(cmeDown, m.x, m.y);
    EXPECT_FALSE(c.tool->Dragging());
}

TEST(SelectorTool, TheCornerResizesTheChartToAtLeastOnePixel) {
    struct Case {
        int x, y;
        bool resizes;
    };
    // The chart's corner is at (400, 300), and the grip reaches 8 pixels to both sides of it: 392
    // and 408 are caught, while 391, 9 pixels away, is not.
    for (const Case& k : {Case{392, 292, true}, Case{391, 292, false}, Case{400, 300, true}, Case{408, 300, true}}) {
        SelectorChart c;
        c.tool->AllowResizeChart = true;
        c.Mouse(cmeDown, k.x, k.y);
        EXPECT_EQ(c.tool->Resizing(), k.resizes) << k.x << "," << k.y;
    }
    SelectorChart c;
    // An aligned chart takes its size from its parent, so the resize has to set Align to alNone
    // for the new size to hold.
    c.chart->SetAlign(alClient);
    c.Mouse(cmeDown, 400, 300);
    EXPECT_FALSE(c.tool->Resizing()) << "not allowed";
    c.tool->AllowResizeChart = true;
    c.events.clear();
    c.Mouse(cmeDown, 400, 300);
    c.Mouse(cmeMove, 350, 250);
    EXPECT_EQ(c.chart->Align(), alNone);
    EXPECT_EQ(c.chart->Width(), 350);
    EXPECT_EQ(c.chart->Height(), 250);
    // The size follows the mouse position, which would make the width -20 and the height 0 here;
    // both stop at 1.
    c.Mouse(cmeMove, -20, 0);
    EXPECT_EQ(c.chart->Width(), 1);
    EXPECT_EQ(c.chart->Height(), 1);
    c.Mouse(cmeUp, -20, 0);
    // The list was cleared after the first press, so it holds this resize alone. There is no
    // "selected" in it: a press on the corner picks nothing.
    const std::vector<const char*> expected{"resizing", "resizing", "resized"};
    EXPECT_EQ(c.events, expected);
    EXPECT_FALSE(c.tool->Resizing());
}

TEST(SelectorTool, SelectionByProgramAndAFreedSeries) {
    SelectorChart c;
    auto* s = c.chart->Series(0);
    c.tool->SetSeries(s);
    EXPECT_EQ(c.tool->Part.Part, cpSeries);
    EXPECT_EQ(c.tool->Series(), s);
    c.tool->SetSeries(s);
    EXPECT_EQ(c.events.size(), 1u) << "the same series again is no new selection";
    c.Draw();
    // The series is freed while it is selected. The tool must drop it and reset Part, since the
    // next drawing would otherwise look for handle positions on a freed object.
    delete s;
    EXPECT_EQ(c.tool->Series(), nullptr);
    EXPECT_EQ(c.tool->Part.Part, cpNone);
    c.Draw();
    c.tool->SetWall(c.chart->BackWall());
    EXPECT_EQ(c.tool->Part.Part, cpChartRect);
    EXPECT_EQ(c.tool->Wall(), c.chart->BackWall());
    c.tool->ClearSelection();
    EXPECT_EQ(c.tool->Wall(), nullptr);
    // Taken after the first clearing, so whatever that one reported is already counted and the
    // second must add nothing.
    const size_t n = c.events.size();
    c.tool->ClearSelection();
    EXPECT_EQ(c.events.size(), n) << "nothing to clear";
    EXPECT_EQ(c.tool->Description(), "Selector");
}

}  // namespace
