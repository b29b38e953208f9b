// PlotSelectorTool: the selector tool (see the header).
#include "chart/tools/PlotSelectorTool.h"

#include "chart/engine/PlotCanvas.h"
#include "chart/engine/PlotExtendedConst.h"
#include "chart/tools/PlotTools.h"

#include <algorithm>
#include <cstdlib>

// Lets the user pick a part of a chart with the mouse, marks it with small handles and drags it,
// or resizes the whole chart by its corner. The selection is spread over Part, FAnnotation, FShape
// and FWall: the setters and a selecting press empty all four through EmptySelection, fill in the
// new choice and call DoSelected to repaint and report. FShape is the part that can be dragged,
// borrowed from the chart or the annotation. DrawHandles reads the selection after the chart has
// been drawn.
KW_IMPLEMENT_CLASS(TSelectorTool)
void TSelectorTool::DescribeClass(TClassBuilder<TSelectorTool>& c) {
    using T = TSelectorTool;
    c.Property("AllowDrag", &T::AllowDrag).Default(true);
    c.Property("AllowResizeChart", &T::AllowResizeChart).Default(false);
    c.Property("HandleSize", &T::HandleSize, &T::SetHandleSize).Default(3);
    c.Property("OnDragged", &T::OnDragged);
    c.Property("OnDragging", &T::OnDragging);
    c.Property("OnResized", &T::OnResized);
    c.Property("OnResizing", &T::OnResizing);
    c.Property("OnSelected", &T::OnSelected);
}

TSelectorTool::~TSelectorTool() {
    Watch(Part.ASeries, nullptr);
    Watch(FAnnotation, nullptr);
}

AnsiString TSelectorTool::Description() const { return PlotExtended::PlotMsg_SelectorTool; }

// The picked series and annotation are watched: one that is freed leaves the
// selection instead of staying in it.
void TSelectorTool::Watch(TComponent* Old, TComponent* New) {
    if (Old == New) return;
    if (Old && Old != Part.ASeries && Old != FAnnotation) Old->RemoveFreeNotification(this);
    if (New) New->FreeNotification(this);
}

// Clears pointers to a component that is being freed. FShape belongs to the annotation and must go
// with it, and a drag in progress would otherwise go on moving it. OnSelected is not fired here.
void TSelectorTool::Notification(TComponent* AComponent, TOperation Operation) {
    TPlotCustomTool::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == Part.ASeries) {
        Part.ASeries = nullptr;
        if (Part.Part == cpSeries || Part.Part == cpSeriesMarks) Part.Part = cpNone;
    }
    if (AComponent == FAnnotation) {
        FAnnotation = nullptr;
        FShape = nullptr;
        StopDragging();
    }
}

// Only the bottom right corner counts: in a chart 400 wide, X from 392 to 408 is close enough.
bool TSelectorTool::ClickedCorner(int X, int Y) const {
    if (!FParentChart) return false;
    return std::abs(X - FParentChart->Width()) <= 8 && std::abs(Y - FParentChart->Height()) <= 8;
}

// The old pointers are copied and the fields cleared first, because Watch gives up a notification
// only when neither field still holds the component.
void TSelectorTool::EmptySelection() {
    TComponent* series = Part.ASeries;
    TComponent* annotation = FAnnotation;
    Part = TChartClickedPart{};
    FAnnotation = nullptr;
    FShape = nullptr;
    FWall = nullptr;
    Watch(series, nullptr);
    Watch(annotation, nullptr);
}

void TSelectorTool::ClearSelection() {
    // With nothing selected there is no repaint and no OnSelected.
    if (Part.Part == cpNone && !Part.ASeries && !Part.AAxis && !FAnnotation && !FShape && !FWall) return;
    EmptySelection();
    DoSelected();
}

void TSelectorTool::StopDragging() { FDragging = FMoved = FResizing = FResized = false; }

void TSelectorTool::DoSelected() {
    Repaint();
    if (OnSelected) OnSelected(this);
}

void TSelectorTool::SetAnnotation(TAnnotationTool* Value) {
    if (Part.Part == cpNone && Value == FAnnotation) return;
    EmptySelection();
    FAnnotation = Value;
    Watch(nullptr, Value);
    FShape = Value ? Value->Shape() : nullptr;
    DoSelected();
}

void TSelectorTool::SetWall(TCustomChartWall* Value) {
    if (Part.Part == cpNone && Value == FWall) return;
    EmptySelection();
    FWall = Value;
    // Only the back wall has a part of its own to set; with another wall Part stays cpNone and
    // FWall alone tells what is selected.
    if (TCustomChart* chart = Chart(); chart && Value && Value == chart->BackWall()) Part.Part = cpChartRect;
    DoSelected();
}

// Selects the series as a whole, hence the point index of -1, and moves the tool to the series'
// chart if it sits on another one. A null Value still leaves Part at cpSeries, which DrawHandles
// meets by drawing nothing.
void TSelectorTool::SetSeries(TChartSeries* Value) {
    if (Part.Part == cpSeries && Part.ASeries == Value) return;
    EmptySelection();
    Part.Part = cpSeries;
    Part.ASeries = Value;
    Watch(nullptr, Value);
    if (Value && Value->ParentChart() != FParentChart) SetParentChart(Value->ParentChart());
    Part.PointIndex = -1;
    DoSelected();
}

TChartTitle* TSelectorTool::SelectedTitle() const {
    TCustomChart* chart = Chart();
    if (!chart) return nullptr;
    switch (Part.Part) {
    case cpTitle: return chart->Title();
    case cpFoot: return chart->Foot();
    case cpSubTitle: return chart->SubTitle();
    case cpSubFoot: return chart->SubFoot();
    default: return nullptr;
    }
}

void TSelectorTool::DrawHandles() {
    TCustomAxisPanel* chart = FParentChart;
    TCanvas3D* canvas = chart->Canvas3D();
    canvas->AssignVisiblePen(Pen());
    canvas->AssignBrush(Brush(), Brush()->Color());
    const int h = FHandleSize;
    const auto around = [&](int x, int y) { canvas->Rectangle(x - h, y - h, x + h, y + h); };
    const auto aroundZ = [&](int x, int y, int z) { canvas->RectangleWithZ(TRect(x - h, y - h, x + h, y + h), z); };
    const auto corners = [&](const TRect& r) {
        // A rectangle without width has no corners to mark.
        if (r.Right == r.Left) return;
        around(r.Left, r.Top);
        around(r.Left, r.Bottom);
        around(r.Right, r.Top);
        around(r.Right, r.Bottom);
    };
    // Tested before Part, since a picked annotation has a shape while Part stays cpNone, which
    // would put the handles round the whole chart.
    if (FShape) {
        corners(FShape->ShapeBounds);
        return;
    }
    TCustomChart* full = Chart();
    switch (Part.Part) {
    case cpNone:
        // Moved in by the handle size so that the handles fit inside the chart: with 3, the first
        // covers 0 to 6.
        corners(TRect(h, h, chart->Width() - h, chart->Height() - h));
        return;
    case cpLegend:
        if (full && full->Legend()->Visible()) corners(full->Legend()->ShapeBounds);
        return;
    case cpAxis:
        if (Part.AAxis) corners(Part.AAxis->AxisRect());
        return;
    case cpTitle:
    case cpFoot:
    case cpSubTitle:
    case cpSubFoot:
        if (TChartTitle* t = SelectedTitle()) corners(t->ShapeBounds);
        return;
    case cpChartRect: {
        const TRect& r = chart->ChartRect;
        if (r.Right == r.Left) return;
        for (TPoint p : {TPoint{r.Left, r.Top}, TPoint{r.Left, r.Bottom}, TPoint{r.Right, r.Top},
                         TPoint{r.Right, r.Bottom}}) {
            // The back wall lies at the far depth, so each corner is projected to the screen first
            // and the handle is then drawn flat.
            const TPoint q = canvas->Calculate3DPosition(p.x, p.y, chart->Width3D);
            around(q.x, q.y);
        }
        return;
    }
    case cpSeries:
    case cpSeriesMarks: {
        TChartSeries* s = Part.ASeries;
        if (!s || s->Count() == 0) return;
        const int first = s->FirstDrawnIndex == -1 ? 0 : s->FirstDrawnIndex;
        const int last = std::min(s->LastDrawnIndex == -1 ? s->Count() - 1 : s->LastDrawnIndex, s->Count() - 1);
        // Thins the handles on long series. Drawn points 10 to 50 give n = 40 and step 2, so 21
        // handles. When both indexes are equal the full count is used: with both at -1 and 500
        // points the step is 25, giving 20 handles from 0 to 475. Below 21 the step is 1, as n /
        // 20 could be 0 and the loop would not end.
        const int n = s->LastDrawnIndex == s->FirstDrawnIndex ? s->Count() : s->LastDrawnIndex - s->FirstDrawnIndex;
        const int step = n < 21 ? 1 : n / 20;
        for (int i = first; i <= last; i += step) {
            if (Part.Part == cpSeries) {
                aroundZ(s->CalcXPos(i), s->CalcYPos(i), s->MiddleZ);
                continue;
            }
            const TSeriesMarkPosition* p = s->Marks()->Positions().Get(i);
            if (!p) continue;
            const TRect r = p->Bounds();
            if (r.Right == r.Left) continue;
            const int z = s->Marks()->ZPosition;
            for (TPoint c : {TPoint{r.Left, r.Top}, TPoint{r.Left, r.Bottom}, TPoint{r.Right, r.Top},
                             TPoint{r.Right, r.Bottom}})
                aroundZ(c.x, c.y, z);
        }
        return;
    }
    }
}

void TSelectorTool::ChartEvent(TChartToolEvent Event) {
    TPlotCustomTool::ChartEvent(Event);
    // Handles go on top of the finished chart and stay out of it while it is printing.
    if (Event != cteAfterDraw || !HandlesVisible || !FParentChart || FParentChart->Printing ||
        !FParentChart->Canvas3D())
        return;
    DrawHandles();
}

void TSelectorTool::ChartMouseEvent(TChartMouseEvent Event, TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Shift.Contains(ssDouble) || !FParentChart) return;
    switch (Event) {
    case cmeDown: {
        if (Button != mbLeft) return;
        // Resizing is tried before picking, so a press on the corner keeps the current selection.
        if (AllowResizeChart && ClickedCorner(X, Y)) {
            FResizing = true;
            FResized = false;
            return;
        }
        FResizing = false;
        EmptySelection();
        TChartTools* tools = FParentChart->Tools();
        // Annotations are asked before the chart's own parts, and the first one hit wins.
        for (int i = 0; tools && i < tools->Count(); ++i)
            if (auto* a = dynamic_cast<TAnnotationTool*>(tools->Get(i)); a && a->Clicked(X, Y)) {
                FAnnotation = a;
                Watch(nullptr, a);
                FShape = a->Shape();
                break;
            }
        if (!FAnnotation) {
            if (TCustomChart* chart = Chart()) {
                TChartClickedPart part;
                chart->CalcClickedPart(TPoint{X, Y}, part);
                Part = part;
                Watch(nullptr, part.ASeries);
                switch (part.Part) {
                case cpLegend: FShape = chart->Legend(); break;
                case cpTitle: FShape = chart->Title(); break;
                case cpFoot: FShape = chart->Foot(); break;
                case cpSubTitle: FShape = chart->SubTitle(); break;
                case cpSubFoot: FShape = chart->SubFoot(); break;
                case cpChartRect: FWall = chart->BackWall(); break;
                default: break;
                }
            }
        }
        DoSelected();
        // Read after DoSelected, because an OnSelected handler may have changed the selection.
        // Parts without a shape, such as series and axes, cannot be dragged.
        FDragging = AllowDrag && FShape;
        if (FDragging) {
            FGrabX = FShape->Left() - X;
            FGrabY = FShape->Top() - Y;
            FMoved = false;
        }
        return;
    }
    case cmeMove:
        if (FDragging && FShape) {
            // A drag starts only after a move of more than 2 pixels.
            const int l = FGrabX + X;
            // FGrabX keeps the distance from the pointer to the shape's left edge. A shape at 100
            // pressed at 110 gives -10: at 112 it stays, at 113 it jumps to 103. Once FMoved is
            // set, both directions follow each pixel.
            if (l != FShape->Left() && (FMoved || std::abs(FShape->Left() - l) > 2)) {
                FShape->SetLeft(l);
                FMoved = true;
            }
            const int t = FGrabY + Y;
            if (t != FShape->Top() && (FMoved || std::abs(FShape->Top() - t) > 2)) {
                FShape->SetTop(t);
                FMoved = true;
            }
            if (OnDragging) OnDragging(this);
        } else if (FResizing) {
            TCustomAxisPanel* chart = FParentChart;
            // An aligned chart takes its size from its parent, which would undo the widths and
            // heights set below.
            if (chart->Align() != alNone) chart->SetAlign(alNone);
            // A chart is never made narrower or lower than one pixel.
            const int w = std::max(1, X), h = std::max(1, Y);
            if (chart->Width() != w) chart->SetWidth(w);
            if (chart->Height() != h) chart->SetHeight(h);
            FResized = true;
            if (OnResizing) OnResizing(this);
        }
        return;
    case cmeUp:
        // Reported only if something really moved or changed size, so a plain click fires neither;
        // the flags are cleared after the handlers have run.
        if (FMoved && OnDragged) OnDragged(this);
        if (FResized && OnResized) OnResized(this);
        StopDragging();
        return;
    }
}

void PlotSelectorToolInitialization() { RegisterPlotTools({TSelectorTool::StaticClass()}); }

// Undoes the registration above and must name the same class.
void PlotSelectorToolFinalization() { UnRegisterPlotTools({TSelectorTool::StaticClass()}); }
