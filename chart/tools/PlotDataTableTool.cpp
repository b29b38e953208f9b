// PlotDataTableTool: the data table tool (see the header).
#include "chart/tools/PlotDataTableTool.h"

#include "chart/engine/PlotCanvas.h"
#include "chart/engine/PlotExtendedConst.h"
#include "platform/rtl/DateUtils.h"

#include <algorithm>
#include <utility>

// --- legend column -------------------------------------------------------------------

KW_IMPLEMENT_CLASS(TTableLegend)
void TTableLegend::DescribeClass(TClassBuilder<TTableLegend>& c) {
    using T = TTableLegend;
    // The values given to Default and Stored decide what a saved chart holds, so each Default has
    // to match the state a new object starts with. A changed start value with an unchanged Default
    // would make old files load differently.
    c.Property("Brush", &T::Brush, &T::SetBrush);
    c.Property("Color", &T::Color, &T::SetColor).Default(clWhite);
    c.Property("Font", &T::Font, &T::SetFont);
    c.Property("FontSeriesColor", &T::FontSeriesColor, &T::SetFontSeriesColor).Default(false);
    c.Property("Gradient", &T::Gradient, &T::SetGradient).Stored(&T::HasGradient);
    c.Property("OtherSide", &T::OtherSide, &T::SetOtherSide).Default(false);
    c.Property("Pen", &T::Pen, &T::SetPen);
    c.Property("Symbol", &T::Symbol, &T::SetSymbol);
    c.Property("Transparency", &T::Transparency, &T::SetTransparency).Default(0);
    c.Property("Transparent", &T::Transparent, &T::SetTransparent).Stored(&T::IsTransparentStored);
    c.Property("Visible", &T::Visible, &T::SetVisible).Default(true);
}

// The base is built with the panel first, and only then the symbol's host. While the base
// constructor runs, a virtual SetParent call reaches the base's version, so the override below
// can't touch FSymbolHost before it is set.
TTableLegend::TTableLegend(TCustomPlotPanel* AOwner) : TPlotCustomShape(AOwner), FSymbolHost(new TChartLegend(AOwner)) {
    DefaultTransparent = true;
    SetTransparent(true);
}

TTableLegend::~TTableLegend() { delete FSymbolHost; }

void TTableLegend::SetFontSeriesColor(bool Value) {
    if (FFontSeriesColor == Value) return;
    FFontSeriesColor = Value;
    Repaint();
}

void TTableLegend::SetOtherSide(bool Value) {
    if (FOtherSide == Value) return;
    FOtherSide = Value;
    Repaint();
}

void TTableLegend::SetParent(TCustomPlotPanel* Value) {
    TPlotCustomShape::SetParent(Value);
    // Made after the base's constructor has set the parent.
    if (FSymbolHost) FSymbolHost->SetParent(Value);
}

// The symbol is copied by value into this object's own host, so the two legends share nothing
// afterwards. A source of another class skips this block and is left to the base.
void TTableLegend::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TTableLegend*>(Source)) {
        FFontSeriesColor = s->FFontSeriesColor;
        Symbol()->Assign(s->Symbol());
    }
    TPlotCustomShape::Assign(Source);
}

// --- data table ----------------------------------------------------------------------

KW_IMPLEMENT_CLASS(TDataTableTool)
void TDataTableTool::DescribeClass(TClassBuilder<TDataTableTool>& c) {
    using T = TDataTableTool;
    c.Property("AutoPosition", &T::AutoPosition, &T::SetAutoPos).Default(true);
    c.Property("ClipText", &T::ClipText, &T::SetClipText).Default(true);
    c.Property("ColumnPen", &T::ColumnPen, &T::SetColumnPen);
    c.Property("Font", &T::Font, &T::SetFont);
    c.Property("Inverted", &T::Inverted, &T::SetInverted).Default(false);
    c.Property("Left", &T::Left, &T::SetLeft).Default(0);
    c.Property("Legend", &T::Legend, &T::SetLegend);
    c.Property("RowPen", &T::RowPen, &T::SetRowPen);
    c.Property("Top", &T::Top, &T::SetTop).Default(0);
}

// The legend starts without a panel and gets one in SetParentChart. Only the column pen is created
// here, because the row pen is the tool's inherited Pen.
TDataTableTool::TDataTableTool(TComponent* AOwner) : TPlotCustomTool(AOwner) {
    FColumnPen = CreateChartPen();
    FFont = new TPlotFont(TNotifyEvent(this, &TDataTableTool::CanvasChanged));
    FLegend = new TTableLegend(nullptr);
}

TDataTableTool::~TDataTableTool() {
    // The handler added in SetParentChart captures this object, so it must leave the axes' list
    // before the object goes.
    if (FParentChart && FParentChart->Axes()) FParentChart->Axes()->OnCalcPosLabels.Remove(this);
    delete FLegend;
    delete FFont;
    delete FColumnPen;
}

AnsiString TDataTableTool::Description() const { return PlotExtended::PlotMsg_DataTableTool; }

// The table draws on a chart component only: any other parent is left alone.
TCustomChart* TDataTableTool::Chart() const { return dynamic_cast<TCustomChart*>(FParentChart); }

// Moves the tool from one chart to another. The label handler is removed while FParentChart still
// names the old chart, since the base call replaces it.
void TDataTableTool::SetParentChart(TCustomAxisPanel* Value) {
    if (FParentChart && FParentChart->Axes()) FParentChart->Axes()->OnCalcPosLabels.Remove(this);
    TPlotCustomTool::SetParentChart(Value);
    // A tool being destroyed stops here, so it doesn't subscribe again with a handler that would
    // outlive it.
    if (ComponentState().Contains(csDestroying)) return;
    FLegend->SetParent(Value);
    // The tool itself is the key of the handler, which is how Remove finds it. The handler writes
    // the widened label position back through the reference.
    if (Value && Value->Axes())
        Value->Axes()->OnCalcPosLabels.Add(this, [this](TChartAxis* Axis, int& Position) {
            Position = CalcPosLabels(Axis, Position);
        });
    Repaint();
}

void TDataTableTool::ChartEvent(TChartToolEvent Event) {
    TPlotCustomTool::ChartEvent(Event);
    // Drawing waits until the chart is finished, so the table lies on top of it and the axis has
    // its tick pixels for this pass.
    if (Event == cteAfterDraw) Draw();
}

// The one test for which series get a row. Sizes, row lines, cells and legend all go through it,
// so a change here stays consistent across them.
bool TDataTableTool::Counts(TChartSeries* Series) const { return Series->Active() && !Series->UsesZValues; }

// The first series that counts decides the axis for the whole table. When its values run along Y
// the categories lie on its horizontal axis, otherwise on its vertical one. Null when no series
// counts.
TChartAxis* TDataTableTool::GuessAxis() const {
    if (!FParentChart) return nullptr;
    for (int t = 0; t < FParentChart->SeriesCount(); ++t) {
        TChartSeries* s = FParentChart->Series(t);
        if (Counts(s)) return s->YIsMandatory() ? s->GetHorizAxis() : s->GetVertAxis();
    }
    return nullptr;
}

int TDataTableTool::VisibleSeriesCount() const {
    int n = 0;
    if (FParentChart)
        for (int t = 0; t < FParentChart->SeriesCount(); ++t) n += Counts(FParentChart->Series(t));
    return n;
}

// The longest counted series sets the number of points. Draw uses it to number the columns from
// the far end when the ticks run from high to low.
int TDataTableTool::CalcMaxSeriesCount() const {
    int n = 0;
    if (FParentChart)
        for (int t = 0; t < FParentChart->SeriesCount(); ++t)
            if (TChartSeries* s = FParentChart->Series(t); Counts(s)) n = std::max(n, s->Count());
    return n;
}

// Widest title plus one font height as margin, plus the symbol's width, which is itself worked out
// from that sum. A widest title of 60 with font height 13 gives 73, and a symbol of 10 makes it
// 83. SymbolWidth is 0 when the symbol is hidden. The canvas is left with the legend's font, so
// callers set their own font again.
int TDataTableTool::LegendWidth(int& SymbolWidth) const {
    SymbolWidth = 0;
    if (!FParentChart || !FParentChart->Canvas3D()) return 0;
    TCanvas3D* canvas = FParentChart->Canvas3D();
    canvas->AssignFont(FLegend->Font());
    int w = 0;
    for (int t = 0; t < FParentChart->SeriesCount(); ++t)
        if (TChartSeries* s = FParentChart->Series(t); Counts(s))
            w = std::max(w, canvas->TextWidth(SeriesTitleOrName(s)));
    w += canvas->GetFontHeight();
    if (FLegend->Symbol()->Visible()) SymbolWidth = FLegend->Symbol()->CalcWidth(w);
    return w + SymbolWidth;
}

// Room for the rows across the axis: three series at a font height of 13 take 13 * 3 + 10 = 49
// pixels. Beside a vertical axis a row is as wide as the sample text "#.###". Changes the canvas
// font.
int TDataTableTool::TableSize() const {
    TChartAxis* axis = GuessAxis();
    if (!axis || !FParentChart->Canvas3D()) return 0;
    TCanvas3D* canvas = FParentChart->Canvas3D();
    canvas->AssignFont(FFont);
    if (axis->Horizontal()) return canvas->GetFontHeight() * VisibleSeriesCount() + 10;
    return canvas->TextWidth("#.###") * VisibleSeriesCount() + 16;
}

// The table's own axis always gets the table's size added. An axis crossing it is only raised to
// the legend's width, and only on the side where the legend stands, as labels and legend may share
// that room.
int TDataTableTool::CalcPosLabels(TChartAxis* Axis, int Position) const {
    // A table switched off is not drawn, so it keeps no room.
    if (!Axis || Axis->IsDepth || !FAutoPosition || !Active()) return Position;
    TChartAxis* table = GuessAxis();
    if (!table) return Position;
    if (Axis == table) return Position + TableSize();
    if (!FLegend->Visible()) return Position;
    int symbol = 0;
    const int w = LegendWidth(symbol);
    const TRect& rect = FParentChart->ChartRect;
    const TRect& bounds = FParentChart->ChartBounds;
    const bool legendOther = FLegend->OtherSide();
    if (table->Horizontal()) {
        if (Axis->Horizontal()) return Position;
        if (!Axis->OtherSide() && !legendOther) return std::max(Position, w);
        // The gap between chart rectangle and bounds already gives part of the room. With w 83,
        // rect.Right 380 and bounds.Right 400, 63 pixels are still needed.
        if (Axis->OtherSide() && legendOther) return std::max(Position, w + rect.Right - bounds.Right);
        return Position;
    }
    if (!Axis->Horizontal()) return Position;
    if (Axis->OtherSide() && !legendOther) return std::max(Position, w);
    if (!Axis->OtherSide() && legendOther) return std::max(Position, w + rect.Bottom - bounds.Bottom);
    return Position;
}

// Counts the shown series that come before Index and steps that many rows away from the origin, so
// hidden series take no room. With a row size of 13 and three shown series, index 0 lies at
// distance 23, index 2 at 49 and index 3 at 62. When inverted, the series after Index are counted,
// which puts -1 at the far edge and the series count at the near one.
int TDataTableTool::RowLine(int Index) const {
    int k = 0;
    if (FParentChart) {
        const int n = FParentChart->SeriesCount();
        for (int t = 0; t < n; ++t) {
            const bool before = FInverted ? t > Index : t < Index;
            if (before && Counts(FParentChart->Series(t))) ++k;
        }
    }
    int d = FRowSize * (k + 1) + 10;
    // Rows grow away from the plot: down from a bottom axis, up from a top one, left from a left
    // one and right from a right one.
    if (FAxisOtherSide) d = -d;
    return FHorizontal ? FOrigin + d : FOrigin - d;
}

void TDataTableTool::Draw() {
    TCustomChart* chart = Chart();
    if (!chart || !chart->Canvas3D() || !Active()) return;
    TChartAxis* axis = GuessAxis();
    if (!axis || VisibleSeriesCount() == 0) return;
    TCanvas3D* canvas = chart->Canvas3D();
    const bool h = axis->Horizontal();
    const bool other = axis->OtherSide();
    // RowLine reads these layout fields, so they, FRowSize and FOrigin must be set before its
    // first call below.
    FHorizontal = h;
    FAxisOtherSide = other;
    canvas->AssignFont(FFont);
    const int fontHeight = canvas->GetFontHeight();
    FRowSize = h ? fontHeight : canvas->TextWidth("#.###");

    // Origin across the axis and shift along it.
    int shift = 0;
    if (FAutoPosition) {
        FOrigin = axis->PosAxis();
        // In 3D an axis on the other side is drawn at the back, so the table follows it by the
        // series depth in both directions.
        if (chart->View3D() && other) {
            const int depth = chart->SeriesDepth;
            FOrigin += h ? -depth : depth;
            shift = h ? depth : -depth;
        }
        // The automatic place is written straight to the fields behind Left and Top, without the
        // setters, so the properties show where the table was last put.
        if (h) {
            FTop = FOrigin;
            FLeft = 0;
        } else {
            FLeft = FOrigin;
            FTop = 0;
        }
    } else {
        FOrigin = h ? FTop : FLeft;
        shift = h ? FLeft : FTop;
    }
    const int seriesCount = chart->SeriesCount();
    const int farD = FRowSize * (VisibleSeriesCount() + 1) + 10;
    const int nearD = FRowSize + 10;
    // Same sign rules as RowLine, but for a distance in pixels. farD equals the distance RowLine
    // gives for the outermost line.
    const auto across = [&](int d) {
        if (other) d = -d;
        return h ? FOrigin + d : FOrigin - d;
    };
    const int farLine = across(farD) + (h ? 1 : 0);
    // Placed automatically, the separators start at the axis itself; placed by hand, they start at
    // the first row line.
    const int separatorFrom = FAutoPosition ? FOrigin : across(nearD);
    // Text is placed by its top or left edge. Where rows grow up or to the left, that edge is the
    // line on the far side of the row, which is the line of the next index, or of the previous one
    // when inverted.
    const auto textRow = [&](int n) {
        int row = n;
        if (h && other) row = FInverted ? n - 1 : n + 1;
        else if (!h && !other) row = FInverted ? n - 1 : n + 1;
        return RowLine(row);
    };

    if (h) canvas->SetTextAlign(TA_CENTER);
    canvas->SetBackMode(cbmTransparent);
    // The pens follow the direction on the screen: vertical lines use the column pen and
    // horizontal ones the row pen, whichever way the table lies.
    canvas->AssignVisiblePen(h ? FColumnPen : Pen());
    const auto separator = [&](int at) {
        if (h)
            canvas->DoVertLine(at, separatorFrom, farLine);
        else
            canvas->DoHorizLine(separatorFrom, farLine, at);
    };

    const std::vector<int>& ticks = axis->TickPixels;
    const int nTicks = static_cast<int>(ticks.size());
    bool ascending = false;
    // True when the ticks are listed from the low end of the axis to the high end. Pixels grow
    // downwards, hence the opposite test for a vertical axis. A single tick shows no direction and
    // counts as not ascending.
    if (nTicks >= 2) {
        ascending = h ? ticks[0] < ticks[1] : ticks[0] > ticks[1];
        if (axis->Inverted()) ascending = !ascending;
    }
    const int maxCount = CalcMaxSeriesCount();
    const auto cells = [&](int tick, int point) {
        canvas->AssignFont(FFont);
        if (h) canvas->SetTextAlign(TA_CENTER);
        for (int n = 0; n < seriesCount; ++n) {
            TChartSeries* s = chart->Series(n);
            // Ticks can outnumber the points of a shorter series, so a cell without a point, or
            // with a null one, stays blank.
            if (!Counts(s) || point < 0 || point >= s->Count() || s->IsNull(point)) continue;
            const double v = s->GetMarkValue(point);
            const AnsiString text = s->MandatoryValueList()->DateTime()
                                        ? FormatDateTime(DateTimeDefaultFormat(v), v)
                                        : FormatFloat(s->ValueFormat(), v);
            if (h)
                canvas->TextOut(tick + shift, textRow(n), text);
            else
                canvas->TextOut(textRow(n) + 4, tick + shift - fontHeight / 2, text);
        }
    };
    for (int i = 0; i + 1 < nTicks; ++i) {
        // Separators lie halfway between neighbouring ticks: 100 and 200 give 150. The last tick
        // has no neighbour after it and is handled below.
        separator((ticks[static_cast<size_t>(i)] + ticks[static_cast<size_t>(i) + 1]) / 2 + shift);
        cells(ticks[static_cast<size_t>(i)], ascending ? i : maxCount - 1 - i);
    }

    // An axis may run either way, and std::clamp needs its lower limit first.
    const int lo = std::min(axis->StartPos(), axis->EndPos());
    const int hi = std::max(axis->StartPos(), axis->EndPos());
    int start, end;
    if (nTicks > 0) {
        cells(ticks.back(), ascending ? maxCount - 1 : maxCount - nTicks);
        if (nTicks == 1) {
            start = h ? axis->StartPos() : axis->EndPos();
            end = h ? axis->EndPos() : axis->StartPos();
        } else {
            const int last = ticks.back(), secondLast = ticks[static_cast<size_t>(nTicks) - 2];
            // The outer edges lie half a step beyond the outer ticks, kept within the axis. Ticks
            // 100, 200, 300 on an axis from 50 to 350 give start 350 and end 50, so start belongs
            // to the last tick, not to the left side.
            start = std::clamp(last - (secondLast - last) / 2, lo, hi);
            end = std::clamp(ticks[0] + (ticks[0] - ticks[1]) / 2, lo, hi);
        }
        canvas->AssignVisiblePen(h ? FColumnPen : Pen());
        separator(start + shift);
        separator(end + shift);
    } else {
        start = axis->StartPos();
        end = axis->EndPos();
    }
    // The shift comes only now: the limits above are unshifted, and the separator calls added it
    // themselves.
    start += shift;
    end += shift;

    int from = start, to = end;
    if (FLegend->Visible()) {
        int s0 = start, e0 = end;
        // With two or more ticks, the swaps leave s0 at the left and e0 at the right, or s0 at the
        // bottom and e0 at the top for a vertical axis. On an inverted axis the second swap makes
        // up for the flip of ascending.
        if (ascending) std::swap(s0, e0);
        if (axis->Inverted()) std::swap(s0, e0);
        int symbolWidth = 0;
        const int w = LegendWidth(symbolWidth);
        const bool legendOther = FLegend->OtherSide();
        // For a horizontal axis a is the legend's left edge on either side; for a vertical one v
        // is its top edge. With s0 120, e0 420 and w 83 the legend starts at 37, or at 420 on the
        // other side with its outer line at 503.
        int a, v;
        if (!legendOther) {
            a = h ? s0 - w : s0;
            v = h ? e0 : e0 - w;
        } else {
            a = h ? e0 : s0 - w;
            v = h ? e0 + w : s0;
        }
        canvas->AssignFont(FLegend->Font());
        canvas->SetTextAlign(TA_LEFT);
        canvas->AssignVisiblePen(h ? FColumnPen : Pen());
        const int outer0 = RowLine(-1), outer1 = RowLine(seriesCount);
        if (h)
            canvas->DoVertLine(legendOther ? v : a, outer0, outer1);
        else
            canvas->DoHorizLine(outer0, outer1, legendOther ? v + w : v);
        TLegendSymbol* symbol = FLegend->Symbol();
        const bool symbolShown = symbol->Visible();
        for (int k = 0; k < seriesCount; ++k) {
            const int n = FInverted ? seriesCount - 1 - k : k;
            TChartSeries* s = chart->Series(n);
            if (!Counts(s)) continue;
            const int row = textRow(n);
            // Set again for each series, which also undoes the colour the previous title may have
            // left on the canvas font.
            canvas->AssignFont(FLegend->Font());
            canvas->SetTextAlign(TA_LEFT);
            canvas->SetBackMode(cbmTransparent);
            if (FLegend->FontSeriesColor()) canvas->Font()->SetColor(s->GetSeriesColor());
            const AnsiString title = SeriesTitleOrName(s);
            TRect r;
            if (h) {
                const bool left = symbolShown && symbol->Position() == spLeft;
                // A symbol of width 10 on the left covers a + 4 to a + 14, and the title begins at
                // a + 18, four pixels after it.
                canvas->TextOut(left ? a + symbolWidth + 8 : a + 4, row, title);
                r = symbol->Position() == spLeft ? TRect(a + 4, row + 4, a + 4 + symbolWidth, row + 12)
                                                 : TRect(a + w - 4 - symbolWidth, row + 4, a + w - 4, row + 12);
            } else {
                const bool right = symbolShown && symbol->Position() == spRight;
                canvas->RotateLabel(row + 4, right ? v + w - 4 : v + w - symbolWidth - 8, title, 90);
                r = symbol->Position() == spRight
                        ? TRect(row + 6, v + 4, row + 6 + symbolWidth, v + 4 + symbolWidth)
                        : TRect(row + 6, v + w - 4, row + 18, v + w - 4 - symbolWidth);
            }
            if (symbolShown) {
                if (symbol->Gradient()->Visible())
                    symbol->Draw(s->GetSeriesColor(), r);
                else
                    s->DrawLegend(-1, r);
            }
        }
        if (h) {
            // The row lines are lengthened by w on the legend's side, so they frame the titles
            // too.
            from = legendOther ? s0 : s0 - w;
            to = legendOther ? e0 + w : e0;
        } else {
            from = legendOther ? s0 + w : s0;
            to = legendOther ? e0 : e0 - w;
        }
    }

    canvas->AssignVisiblePen(h ? Pen() : FColumnPen);
    // Some passes fall on the same line: a hidden series repeats its neighbour's, and one outer
    // index repeats that of the series next to it. Three shown series make five passes and four
    // distinct lines.
    for (int n = -1; n <= seriesCount; ++n) {
        const int line = RowLine(n);
        if (h)
            canvas->DoHorizLine(from, to, line);
        else
            canvas->DoVertLine(line, from, to);
    }
}

void PlotDataTableToolInitialization() { RegisterPlotTools({TDataTableTool::StaticClass()}); }

void PlotDataTableToolFinalization() { UnRegisterPlotTools({TDataTableTool::StaticClass()}); }
