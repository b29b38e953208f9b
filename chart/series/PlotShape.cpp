// PlotShape: the shape series.
#include "chart/series/PlotShape.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotCanvas.h"
#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotProcs.h"
#include "platform/gdi/WinGdi.h"

#include <algorithm>
#include <cmath>

namespace {
// Draws one figure, with a text, in the rectangle spanned by two points of the value lists.
// GetShapeRectangle turns these corners into pixels as FXYStyle asks; DrawValue uses them in
// sorted order for drawing, and Clicked tests them against the outline of each style. DrawShape
// has to run before DrawText, which looks at the brush colour left on the canvas. The legend
// symbol goes through DrawShape too. The font, gradient and text list belong to the shape and
// report their changes to SubChanged.
const bool gPlotShapeStreamClasses = (RegisterClasses({TChartShape::StaticClass()}), true);

// Truncation towards zero, within the integer range.
int TruncInt(double v) {
    // The cast is undefined for NaN and for values out of range, so NaN gives 0 and the rest stop
    // at the nearest limit. Otherwise the fraction is dropped: 2.9 gives 2 and -2.9 gives -2.
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(v);
}
}  // namespace

KW_IMPLEMENT_CLASS(TChartShape)
void TChartShape::DescribeClass(TClassBuilder<TChartShape>& c) {
    using T = TChartShape;
    c.Property("Alignment", &T::Alignment, &T::SetAlignment).Default(taCenter);
    c.Property("Font", &T::Font, &T::SetFont);
    c.Property("Gradient", &T::Gradient, &T::SetGradient);
    c.Property("RoundRectangle", &T::RoundRectangle, &T::SetRoundRectangle).Default(false);
    c.Property("Style", &T::Style, &T::SetStyle).Default(chasCircle);
    c.Property("Text", &T::Text, &T::SetText);
    c.Property("Transparent", &T::Transparent, &T::SetTransparent).Default(false);
    c.Property("VertAlign", &T::VertAlign, &T::SetVertAlign).Default(vaCenter);
    c.Property("XYStyle", &T::XYStyle, &T::SetXYStyle).Default(xysAxis);
    c.Property("X0", &T::X0, &T::SetX0);
    c.Property("Y0", &T::Y0, &T::SetY0);
    c.Property("X1", &T::X1, &T::SetX1);
    c.Property("Y1", &T::Y1, &T::SetY1);
}

TChartShape::TChartShape(TComponent* AOwner) : TChartSeries(AOwner) {
    const TNotifyEvent changed(this, &TChartShape::SubChanged);
    LimitToVisiblePoints = false;
    Brush()->SetColor(clWhite);
    FFont = new TPlotFont(changed);
    FGradient = new TPlotGradient(changed);
    FText = new TStringList;
    FText->OnChange = changed;
    // The base version is named outright to pass by this class's override, which would also write
    // the brush and FBrushOfSeries.
    TChartSeries::SetSeriesColor(Brush()->Color());
    KeepStartingColor();
    // DrawValue needs exactly two points, so a new shape starts with a pair.
    AddDefaultPoints();
}

TChartShape::~TChartShape() {
    delete FText;
    delete FGradient;
    delete FFont;
}

void TChartShape::AddDefaultPoints() {
    AddXY(0, 0);
    AddXY(100, 100);
}

double TChartShape::Corner(TChartValueList* List, int Index) const {
    // A corner whose point is missing reads as 0 instead of reaching past the list.
    return Index < List->Count() ? List->Values()[Index] : 0;
}

// Writes one coordinate of a corner; Index is 0 for the first point and 1 for the second. On a
// shape without points, setting the second X to 40 gives the corners (0, 0) and (40, 100), the
// other three coordinates coming from the defaults.
void TChartShape::SetCorner(TChartValueList* List, int Index, double Value) {
    if (Count() < 2) {
        // The corners need both points: a shape that lost them starts again
        // from the defaults.
        BeginUpdate();
        Clear();
        AddDefaultPoints();
        EndUpdate();
    }
    List->SetValue(Index, Value);
    ChangeToManual();
}

void TChartShape::ChangeToManual() {
    DataIsManual = true;
    Repaint();
}

// This setter and the three after it return early on an unchanged value, which spares a repaint.
void TChartShape::SetAlignment(TAlignment Value) {
    if (FAlignment == Value) return;
    FAlignment = Value;
    Repaint();
}

void TChartShape::SetStyle(TChartShapeStyle Value) {
    if (FStyle == Value) return;
    FStyle = Value;
    Repaint();
}

void TChartShape::SetVertAlign(TPlotVertAlign Value) {
    if (FVertAlign == Value) return;
    FVertAlign = Value;
    Repaint();
}

void TChartShape::SetXYStyle(TChartShapeXYStyle Value) {
    if (FXYStyle == Value) return;
    FXYStyle = Value;
    Repaint();
}

// FBrushOfSeries remembers the colour last put on the brush here. During loading, a brush that
// differs from it has a colour of its own and is kept; outside loading the brush follows the
// series colour.
void TChartShape::SetSeriesColor(TColor Value) {
    TChartSeries::SetSeriesColor(Value);
    // The brush is read before the series colour: while reading, a fill of
    // its own that the stream gave the figure is not painted over.
    // Nor is its style: a colour set on a clear brush makes it solid.
    if (ComponentState().Contains(csLoading) && (Brush()->Color() != FBrushOfSeries || Brush()->Color() == Value))
        return;
    Brush()->SetColor(Value);
    FBrushOfSeries = Value;
}

void TChartShape::SetShapeRectangle(const TRect& Rect) {
    // The mode changes first, so that the numbers stored next are not taken for axis values.
    SetXYStyle(xysPixels);
    SetX0(Rect.Left);
    SetY0(Rect.Top);
    SetX1(Rect.Right);
    SetY1(Rect.Bottom);
}

// The corners keep the order in which they were stored, so Left may exceed Right and Top may
// exceed Bottom. Callers that need a sorted rectangle swap them or use GetAdjustedRectangle.
TRect TChartShape::GetShapeRectangle() {
    TRect r;
    switch (FXYStyle) {
    case xysPixels: r = TRect(TruncInt(X0()), TruncInt(Y0()), TruncInt(X1()), TruncInt(Y1())); break;
    case xysAxis: r = TRect(CalcXPosValue(X0()), CalcYPosValue(Y0()), CalcXPosValue(X1()), CalcYPosValue(Y1())); break;
    case xysAxisOrigin: {
        // Here only the first corner is an axis position; X1 and Y1 are a width and a height in
        // pixels. A left of 120 with X1 = 50.7 gives a right of 170. The sum is made in double, so
        // it cannot overflow before TruncInt limits it.
        const int left = CalcXPosValue(X0()), top = CalcYPosValue(Y0());
        r = TRect(left, top, TruncInt(static_cast<double>(left) + TruncInt(X1())),
                  TruncInt(static_cast<double>(top) + TruncInt(Y1())));
        break;
    }
    }
    // Corners that a stored chart may put near the integer range end far
    // outside any picture instead, where the drawing's sums cannot overflow.
    constexpr int far = 1 << 29;
    // With each corner within 2^29, a sum such as Left + Right stays within 2^30 and fits an int.
    r.Left = std::clamp(r.Left, -far, far);
    r.Top = std::clamp(r.Top, -far, far);
    r.Right = std::clamp(r.Right, -far, far);
    r.Bottom = std::clamp(r.Bottom, -far, far);
    return r;
}

TRect TChartShape::GetAdjustedRectangle() {
    TRect r = GetShapeRectangle();
    if (r.Left > r.Right) std::swap(r.Left, r.Right);
    if (r.Top > r.Bottom) std::swap(r.Top, r.Bottom);
    // An empty width or height grows to one pixel: 50 to 50 becomes 50 to 51.
    if (r.Right == r.Left) ++r.Right;
    if (r.Bottom == r.Top) ++r.Bottom;
    return r;
}

void TChartShape::CalcZOrder() {
    if (UseAxis()) TChartSeries::CalcZOrder();
}

// --- drawing ---------------------------------------------------------------------
void TChartShape::DrawValue(int ValueIndex) {
    // Both points make one figure, so it is drawn at index 0 and index 1 is passed over.
    if (ValueIndex != 0 || Count() != 2 || !FParentChart) return;
    const TRect r = GetAdjustedRectangle();
    const TRect& chart = FParentChart->ChartRect;
    // A figure wholly outside the chart rectangle, or only touching its edge, is skipped along
    // with its text.
    if (r.Right <= chart.Left || r.Left >= chart.Right || r.Bottom <= chart.Top || r.Top >= chart.Bottom) return;
    // Corners given in pixels are screen positions, so such a shape stays flat even in a 3D chart.
    const bool is3D = FParentChart->View3D() && FXYStyle != xysPixels;
    // A line needs the unsorted corners. Sorting would turn one from (10, 50) to (60, 20) into
    // (10, 20) to (60, 50), the other diagonal.
    DrawShape(is3D, FStyle == chasLine ? GetShapeRectangle() : r);
    DrawText(r);
}

void TChartShape::DrawShape(bool Is3D, const TRect& R) {
    TCanvas3D* canvas = FParentChart ? FParentChart->Canvas3D() : nullptr;
    if (!canvas) return;
    canvas->AssignVisiblePen(Pen());
    if (FTransparent) canvas->Brush()->SetStyle(bsClear);
    else canvas->AssignBrush(Brush(), GetSeriesColor());
    canvas->SetBackMode(canvas->Brush()->Color() == clNone ? cbmTransparent : cbmOpaque);

    const int cx = (R.Left + R.Right) / 2, cy = (R.Top + R.Bottom) / 2;
    const int z = MiddleZ;
    // A gradient fills a rectangle, or an ellipse by clipping. The flat rounded rectangle is left
    // out because the fill would show outside its corners; in 3D the rounding is not drawn, so the
    // gradient is allowed.
    const bool gradient = !FTransparent && FGradient->Visible() && (FStyle == chasRectangle || FStyle == chasCircle) &&
                          !(FStyle == chasRectangle && FRoundRectangle && !Is3D);
    if (gradient) {
        // In 3D the gradient covers the rectangle as projected at the figure's depth.
        const TRect g = Is3D ? canvas->CalcRect3D(R, z) : R;
        if (FStyle == chasCircle) canvas->ClipEllipse(g, false);
        FGradient->Draw(canvas, g);
        // The clip must be lifted before the outline and the later items are drawn.
        if (FStyle == chasCircle) canvas->UnClipRectangle();
        // With a clear brush the figure below adds only its outline; a solid one would paint over
        // the gradient.
        canvas->Brush()->SetStyle(bsClear);
    }
    auto cross = [&] {
        if (Is3D) {
            canvas->VertLine3D(cx, R.Top, R.Bottom, z);
            canvas->HorizLine3D(R.Left, R.Right, cy, z);
        } else {
            canvas->DoVertLine(cx, R.Top, R.Bottom + 1);
            canvas->DoHorizLine(R.Left, R.Right + 1, cy);
        }
    };
    auto diagCross = [&] {
        if (Is3D) {
            canvas->LineWithZ(R.Left, R.Top, R.Right, R.Bottom, z);
            canvas->LineWithZ(R.Left, R.Bottom, R.Right, R.Top, z);
        } else {
            // A GDI line leaves out its end pixel, so each diagonal goes one step further; the
            // rising one therefore ends at Top - 1.
            canvas->Line(R.Left, R.Top, R.Right + 1, R.Bottom + 1);
            canvas->Line(R.Left, R.Bottom, R.Right + 1, R.Top - 1);
        }
    };
    switch (FStyle) {
    case chasRectangle:
        // The flat Rectangle call leaves out its right and bottom edges, hence the added pixel
        // there.
        if (Is3D) canvas->RectangleWithZ(R, z);
        else if (FRoundRectangle) canvas->RoundRect(R, 12, 12);
        else canvas->Rectangle(R.Left, R.Top, R.Right + 1, R.Bottom + 1);
        break;
    case chasCircle:
        if (Is3D) canvas->EllipseWithZ(R.Left, R.Top, R.Right, R.Bottom, z);
        else canvas->Ellipse(R);
        break;
    case chasVertLine:
        if (Is3D) canvas->VertLine3D(cx, R.Top, R.Bottom, z);
        else canvas->DoVertLine(cx, R.Top, R.Bottom);
        break;
    case chasHorizLine:
        if (Is3D) canvas->HorizLine3D(R.Left, R.Right, cy, z);
        else canvas->DoHorizLine(R.Left, R.Right + 1, cy);
        break;
    case chasTriangle:
    case chasPyramid:
        // Flat, a triangle and a pyramid look the same. In 3D the triangle lies in the middle
        // plane, while the pyramid fills the depth from StartZ to EndZ.
        if (!Is3D) canvas->Polygon({{R.Left, R.Bottom}, {cx, R.Top}, {R.Right, R.Bottom}});
        else if (FStyle == chasTriangle)
            canvas->TriangleWithZ(TPoint(R.Left, R.Bottom), TPoint(cx, R.Top), TPoint(R.Right, R.Bottom), z);
        else canvas->Pyramid(true, R.Left, R.Top, R.Right, R.Bottom, StartZ, EndZ, !FTransparent);
        break;
    case chasInvertTriangle:
    case chasInvertPyramid:
        // The inverted figures are the same calls with top and bottom exchanged.
        if (!Is3D) canvas->Polygon({{R.Left, R.Top}, {cx, R.Bottom}, {R.Right, R.Top}});
        else if (FStyle == chasInvertTriangle)
            canvas->TriangleWithZ(TPoint(R.Left, R.Top), TPoint(cx, R.Bottom), TPoint(R.Right, R.Top), z);
        else canvas->Pyramid(true, R.Left, R.Bottom, R.Right, R.Top, StartZ, EndZ, !FTransparent);
        break;
    case chasLine:
        if (Is3D) canvas->LineWithZ(R.Left, R.Top, R.Right, R.Bottom, z);
        else canvas->Line(R.Left, R.Top, R.Right, R.Bottom);
        break;
    case chasDiamond:
        if (Is3D)
            canvas->PlaneWithZ(TPoint(R.Left, cy), TPoint(cx, R.Top), TPoint(R.Right, cy), TPoint(cx, R.Bottom), z);
        else canvas->Polygon({{R.Left, cy}, {cx, R.Top}, {R.Right, cy}, {cx, R.Bottom}});
        break;
    case chasCube:
        if (Is3D) canvas->Cube(R.Left, R.Right, R.Top, R.Bottom, StartZ, EndZ, !FTransparent);
        else canvas->Rectangle(R);
        break;
    case chasCross: cross(); break;
    case chasDiagCross: diagCross(); break;
    case chasStar:
        cross();
        diagCross();
        break;
    }
}

void TChartShape::DrawText(const TRect& R) {
    TCanvas3D* canvas = FParentChart ? FParentChart->Canvas3D() : nullptr;
    if (!canvas || FText->Count() == 0) return;
    canvas->AssignFont(FFont);
    // Text in the colour of the fill just drawn would be invisible, so black turns white and any
    // other colour turns black. Only the canvas font changes; FFont keeps its colour.
    if (canvas->Brush()->Color() == canvas->Font()->Color())
        canvas->Font()->SetColor(canvas->Font()->Color() == clBlack ? clWhite : clBlack);
    const int h = canvas->GetFontHeight();
    const int lines = FText->Count();
    const int cx = (R.Left + R.Right) / 2, cy = (R.Top + R.Bottom) / 2;
    int top = R.Top;
    // Centres the whole block of lines. Three lines of 15 pixels take 45, half of which rounds to
    // the even 22, so with a centre at 100 the text starts at 78.
    if (FVertAlign == vaCenter) top = cy - static_cast<int>(std::nearbyint(lines * h / 2.0));
    else if (FVertAlign == vaBottom) top = R.Bottom - lines * h;
    // DrawShape may have left the opaque mode on, which would put a filled box behind each line.
    canvas->SetBackMode(cbmTransparent);
    // The position of each line is worked out below from its width, so the canvas must not align
    // it again.
    canvas->SetTextAlign(TA_LEFT);
    // The same test as in DrawValue, so that the text lies in the same view as its figure.
    const bool is3D = FParentChart->View3D() && FXYStyle != xysPixels;
    const int penWidth = Pen()->Width();
    for (int t = 0; t < lines; ++t) {
        const AnsiString line = FText->Strings(t);
        const int width = canvas->TextWidth(line);
        int x = cx - width / 2;
        // Text at a side keeps 4 pixels plus the pen width from the edge: a left of 10 and a pen
        // of 2 start it at 16.
        if (FAlignment == taLeftJustify) x = R.Left + penWidth + 4;
        else if (FAlignment == taRightJustify) x = R.Right - penWidth - width - 4;
        if (is3D) canvas->TextOut3D(x, top, StartZ, line);
        else canvas->TextOut(x, top, line);
        top += h;
    }
}

void TChartShape::DrawLegendShape(int, const TRect& Rect) { DrawShape(false, Rect); }

// --- mouse -------------------------------------------------------------------------
int TChartShape::Clicked(int X, int Y) {
    // A shape that lost its points is not drawn, so nothing of it can be hit.
    if (Count() < 2) return -1;
    // The mouse point is brought back to the plane at StartZ, since the rectangle is measured
    // without the 3D projection.
    int x = X, y = Y;
    if (FParentChart)
        if (TCanvas3D* canvas = FParentChart->Canvas3D()) canvas->Calculate2DPosition(x, y, StartZ);
    const TPoint p(x, y);
    const TRect r = GetShapeRectangle();
    const int cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
    // Two rectangles are kept: r in stored order, so that a line keeps its slope, and o sorted,
    // since a range test on exchanged edges would not match.
    TRect o = r;
    if (o.Left > o.Right) std::swap(o.Left, o.Right);
    if (o.Top > o.Bottom) std::swap(o.Top, o.Bottom);
    bool inside;
    switch (FStyle) {
    case chasCircle: inside = PointInEllipse(p, o); break;
    case chasVertLine: inside = PointInLine(p, cx, r.Top, cx, r.Bottom); break;
    case chasHorizLine: inside = PointInLine(p, r.Left, cy, r.Right, cy); break;
    case chasLine: inside = PointInLine(p, r.Left, r.Top, r.Right, r.Bottom); break;
    case chasTriangle:
    case chasPyramid: inside = PointInTriangle(p, o.Left, o.Right, o.Top, o.Bottom); break;
    case chasInvertTriangle:
    // Exchanging top and bottom turns the tested triangle over, as DrawShape does with the drawn
    // one.
    case chasInvertPyramid: inside = PointInTriangle(p, o.Left, o.Right, o.Bottom, o.Top); break;
    case chasDiamond: {
        const TPoint diamond[4] = {TPoint(cx, r.Top), TPoint(r.Right, cy), TPoint(cx, r.Bottom), TPoint(r.Left, cy)};
        inside = PointInPolygon(p, diamond, 4);
        break;
    }
    // The remaining styles, crosses and star included, are hit anywhere in their rectangle, edges
    // included.
    default: inside = x >= o.Left && x <= o.Right && y >= o.Top && y <= o.Bottom; break;
    }
    // The whole figure answers as value 0; the second point is not reported.
    return inside ? 0 : -1;
}

// --- samples and gallery ---------------------------------------------------------------
void TChartShape::AddSampleValues(int, bool) {
    const TSeriesRandomBounds b = RandomBounds(1);
    // A zero step would give a shape without width, so the default corners are used.
    if (b.XStep == 0) {
        AddDefaultPoints();
        return;
    }
    // The sample keeps an eighth of the step free on both sides: X = 0 and a step of 80 give
    // corners at 10 and 70.
    AddXY(b.X + b.XStep / 8, b.Y / 2);
    AddXY(b.X + b.XStep - b.XStep / 8, b.Y + RandomValue(RoundInt(b.YRange)));
}

void TChartShape::PrepareForGallery(bool IsEnabled) {
    TChartSeries::PrepareForGallery(IsEnabled);
    FFont->SetColor(IsEnabled ? static_cast<TColor>(0xFFFF) : static_cast<TColor>(0x808080));
    FFont->SetStyle(TFontStyles{fsBold});
    FFont->SetSize(12);
    FText->Clear();
    // The second series of a gallery chart becomes a circle and the others a triangle, so that two
    // shapes side by side differ.
    const bool second = FParentChart && FParentChart->SeriesCount() > 1 && FParentChart->GetSeries(1) == this;
    if (second) {
        SetStyle(chasCircle);
        Brush()->SetColor(IsEnabled ? static_cast<TColor>(0xFF0000) : clSilver);
        FText->Add(PlotMsg_ShapeGallery1);
    } else {
        SetStyle(chasTriangle);
        Brush()->SetColor(IsEnabled ? static_cast<TColor>(0xFF) : clSilver);
        FText->Add(PlotMsg_ShapeGallery2);
    }
}

void TChartShape::CreateSubGallery(const TSubGalleryProc& AddSubChart) {
    TChartSeries::CreateSubGallery(AddSubChart);
    for (const AnsiString* name :
         {&PlotMsg_Rectangle, &PlotMsg_VertLine, &PlotMsg_HorizLine, &PlotMsg_Ellipse, &PlotMsg_DownTri, &PlotMsg_Line,
          &PlotMsg_Diamond, &PlotMsg_Cube, &PlotMsg_Cross, &PlotMsg_DiagCross, &PlotMsg_Star, &PlotMsg_Pyramid,
          &PlotMsg_InvPyramid, &PlotMsg_Hollow})
        AddSubChart(*name);
}

// The indexes follow the order of the names added in CreateSubGallery, from 1 for the rectangle to
// 14 for the hollow figure; a name added or moved there needs the same change here.
void TChartShape::SetSubGallery(TChartSeries* Series, int Index) {
    auto* s = dynamic_cast<TChartShape*>(Series);
    if (!s) return;
    switch (Index) {
    case 1: s->SetStyle(chasRectangle); break;
    case 2: s->SetStyle(chasVertLine); break;
    case 3: s->SetStyle(chasHorizLine); break;
    case 4: s->SetStyle(chasCircle); break;
    case 5: s->SetStyle(chasInvertTriangle); break;
    // This turns the present state over and keeps the style, so choosing it twice restores the
    // fill.
    case 14: s->SetTransparent(!s->Transparent()); break;
    default:
        // The cast relies on the style values 6 to 13 running in the same order as the names from
        // the line to the inverted pyramid.
        if (Index >= 6 && Index <= 13) s->SetStyle(static_cast<TChartShapeStyle>(Index));
        break;
    }
}

bool TChartShape::IsValidSourceOf(TChartSeries* Value) {
    // A shape takes its data only from another shape, and not from itself.
    return Value != this && dynamic_cast<TChartShape*>(Value) != nullptr;
}

void TChartShape::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TChartShape*>(Source)) {
        FAlignment = s->FAlignment;
        // The font, gradient and text are owned by each shape, so their contents are copied. The
        // plain fields are written directly, without the repaint their setters would ask for.
        FFont->Assign(s->FFont);
        FGradient->Assign(s->FGradient);
        FRoundRectangle = s->FRoundRectangle;
        FStyle = s->FStyle;
        FText->Assign(s->FText);
        FTransparent = s->FTransparent;
        FVertAlign = s->FVertAlign;
        FXYStyle = s->FXYStyle;
    }
    TChartSeries::Assign(Source);
}

void PlotShapeInitialization() {
    RegisterPlotSeries(TChartShape::StaticClass(), &PlotMsg_GalleryShape, &PlotMsg_GalleryStandard, 2);
}
void PlotShapeFinalization() { UnRegisterPlotSeries({TChartShape::StaticClass()}); }
