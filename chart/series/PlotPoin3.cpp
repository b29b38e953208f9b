// PlotPoin3: the point 3D and bubble 3D series.
#include "chart/series/PlotPoin3.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotExtendedConst.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace PlotExtended;

namespace {
// Places points in the chart's 3D box by their X, Y and Z values and draws a marker, a base line
// and a joining line for them. Drawing, hit-testing and marks first have CalcZPositions turn a
// point's Z value into StartZ, MiddleZ and EndZ; these fields are shared, so they hold only for
// the point prepared last. The bubble series keeps the drawing and clicking code of the point
// series and replaces the virtual steps inside it: the depth, the marker size and the value
// ranges. Classes are registered for streaming during static initialization, while the gallery
// entries wait for the initialization function at the end.
const bool gPlotPoin3StreamClasses = (RegisterClasses({TPoint3DSeries::StaticClass(), TBubble3DSeries::StaticClass()}), true);
}

// --- point 3D ------------------------------------------------------------------

KW_IMPLEMENT_CLASS(TPoint3DSeries)
void TPoint3DSeries::DescribeClass(TClassBuilder<TPoint3DSeries>& c) {
    using T = TPoint3DSeries;
    c.Property("Pointer", &T::Pointer, &T::SetPointer);
    // The series pen is stored as LinePen.
    c.Property("Pen", &TCustomChartElement::Pen, &TCustomChartElement::SetPen).Stored(false);
    c.Property("LinePen", &T::LinePen, &T::SetLinePen);
    c.Property("BaseLine", &T::BaseLine, &T::SetBaseLine);
    c.Property("DepthSize", &T::DepthSize, &T::SetDepthSize);
    c.Property("ColorEachPoint", &TChartSeries::ColorEachPoint, &TChartSeries::SetColorEachPoint).Default(false);
    c.Property("OnClickPointer", &T::OnClickPointer);
    c.Property("OnGetPointerStyle", &T::OnGetPointerStyle);
}

TPoint3DSeries::TPoint3DSeries(TComponent* AOwner) : TCustom3DSeries(AOwner) {
    FPointer = new TSeriesPointer(this);
    // The pen reports its changes to CanvasChanged of this series. The pen and the pointer belong
    // to the series, and the destructor deletes both.
    FBaseLine = new TChartHiddenPen(TNotifyEvent(this, &TPoint3DSeries::CanvasChanged));
}

TPoint3DSeries::~TPoint3DSeries() {
    delete FPointer;
    delete FBaseLine;
}

// Spreads the point's depth evenly around its Z position. GetDepthSize is virtual and gives the
// half depth; at least 1 is used, so a point without depth at Z pixel 40 still spans 39 to 41.
void TPoint3DSeries::CalcZPositions(int ValueIndex) {
    MiddleZ = CalcZPos(ValueIndex);
    const int half = std::max(1, GetDepthSize(ValueIndex));
    StartZ = MiddleZ - half;
    EndZ = MiddleZ + half;
}

// Half of DepthSize in pixels, since the caller applies it to both sides: 9 pixels give 4. Without
// a depth axis the size is 0, which CalcZPositions raises to 1.
int TPoint3DSeries::GetDepthSize(int) {
    TChartAxis* depth = DepthAxisOf();
    return depth ? depth->CalcSizeValue(FDepthSize) / 2 : 0;
}

// The pointer's own style is the starting value, and a handler, when one is set, may replace it
// for this point alone.
TSeriesPointerStyle TPoint3DSeries::PointStyle(int ValueIndex) {
    TSeriesPointerStyle style = FPointer->Style();
    if (OnGetPointerStyle) OnGetPointerStyle(this, ValueIndex, style);
    return style;
}

void TPoint3DSeries::DrawAllValues() {
    // Without this reset the first point of a repaint would be joined to the last point of the
    // previous one.
    FHasPrevious = false;
    TCustom3DSeries::DrawAllValues();
}

void TPoint3DSeries::DrawValue(int ValueIndex) {
    const TColor color = GetValueColor(ValueIndex);
    // A point left out here does not touch the previous position either, so the line bridges it:
    // with point 1 skipped, point 0 is joined straight to point 2.
    if (color == clNone || color == clPlotAuto) return;
    TCanvas3D* canvas = Canvas3D();
    if (!canvas) return;
    // Must come before the marker is drawn and before VertSize is read for the base line: the
    // bubble series sets both sizes here, point by point.
    PreparePointer(ValueIndex);
    // Sets MiddleZ, which both the base line and the joining line read below.
    CalcZPositions(ValueIndex);
    const int x = CalcXPos(ValueIndex), y = CalcYPos(ValueIndex);
    if (FPointer->Visible()) {
        FPointer->PrepareCanvas(canvas, color);
        FPointer->Draw(x, y, color, PointStyle(ValueIndex));
    }
    if (FBaseLine->Visible()) {
        TChartAxis* vertical = GetVertAxis();
        // Screen Y grows downwards, so this is the marker's lower edge. With y 100, a vertical
        // size of 4 and an axis end at 200, the base line runs from 104 to 200; a marker that
        // reaches the axis end gets none.
        const int top = y + FPointer->VertSize();
        if (vertical && top < vertical->EndPos()) {
            canvas->AssignVisiblePen(FBaseLine);
            canvas->VertLine3D(x, top, vertical->EndPos(), MiddleZ);
        }
    }
    // The first point drawn in a pass has no predecessor and only records its position for the
    // next one.
    if (LinePen()->Visible() && FHasPrevious) {
        canvas->AssignVisiblePen(LinePen());
        canvas->SetBackMode(cbmTransparent);
        canvas->MoveTo3D(FPrevX, FPrevY, FPrevZ);
        canvas->LineTo3D(x, y, MiddleZ);
    }
    // Recorded even while the line is hidden, and only after the line to this point has used the
    // old values.
    FHasPrevious = true;
    FPrevX = x;
    FPrevY = y;
    FPrevZ = MiddleZ;
}

// The base class looks first, and its hit wins. Otherwise the markers are tried in index order, so
// of two overlapping markers the one with the lower index is returned.
int TPoint3DSeries::Clicked(int X, int Y) {
    const int mark = TCustom3DSeries::Clicked(X, Y);
    if (mark != -1 || !FPointer->Visible()) return mark;
    TCanvas3D* canvas = Canvas3D();
    for (int i = 0; i < Count(); ++i) {
        CalcZPositions(i);
        PreparePointer(i);
        // Fresh copies for each point: the click is mapped back to the plane of that point's
        // MiddleZ, and the next point may lie at another depth.
        int x = X, y = Y;
        if (canvas) canvas->Calculate2DPosition(x, y, MiddleZ);
        // The limits are exclusive: a horizontal size of 4 accepts offsets from -3 to 3 pixels.
        if (std::abs(x - CalcXPos(i)) < FPointer->HorizSize() && std::abs(y - CalcYPos(i)) < FPointer->VertSize()) {
            OnClickPointer(this, i, X, Y);
            return i;
        }
    }
    return -1;
}

void TPoint3DSeries::DrawLegendShape(int ValueIndex, const TRect& Rect) {
    if (!FPointer->Visible()) {
        TCustom3DSeries::DrawLegendShape(ValueIndex, Rect);
        return;
    }
    // Index -1 stands for the series as a whole, which has no point colour to ask for.
    const TColor color = ValueIndex == -1 ? GetSeriesColor() : GetValueColor(ValueIndex);
    TCanvas3D* canvas = Canvas3D();
    if (canvas && LinePen()->Visible()) {
        canvas->AssignVisiblePen(LinePen());
        canvas->DoHorizLine(Rect.Left, Rect.Right, (Rect.Top + Rect.Bottom) / 2);
    }
    PlotPointerDrawLegend(FPointer, color, Rect, LinePen()->Visible());
}

// The base class sets its margins first, and the pointer then works on the same two variables.
void TPoint3DSeries::CalcHorizMargins(int& Left, int& Right) {
    TCustom3DSeries::CalcHorizMargins(Left, Right);
    FPointer->CalcHorizMargins(Left, Right);
}

void TPoint3DSeries::CalcVerticalMargins(int& Top, int& Bottom) {
    TCustom3DSeries::CalcVerticalMargins(Top, Bottom);
    FPointer->CalcVerticalMargins(Top, Bottom);
}

void TPoint3DSeries::DrawMark(int ValueIndex, const AnsiString& St, TSeriesMarkPosition& APosition) {
    // The depth fields still belong to the last point drawn or tested, so they are set again for
    // the point that owns this mark.
    CalcZPositions(ValueIndex);
    Marks()->ApplyArrowLength(APosition);
    TCustom3DSeries::DrawMark(ValueIndex, St, APosition);
}

// Leaves room on the depth axis for the points' own depth: a largest Z of 50 with a DepthSize of
// 10 gives 60.
double TPoint3DSeries::MaxZValue() { return TCustom3DSeries::MaxZValue() + FDepthSize; }

void TPoint3DSeries::SetParentChart(TCustomAxisPanel* Value) {
    TCustom3DSeries::SetParentChart(Value);
    // The pointer is a separate object with its own parent, so it has to follow the series to the
    // new chart.
    FPointer->SetParent(Value);
}

void TPoint3DSeries::AddSampleValues(int NumValues, bool) {
    for (int t = 0; t < NumValues; ++t) {
        const double x = RandomValue(100);
        const double y = RandomValue(100);
        const double z = RandomValue(100);
        AddXYZ(x, y, z);
    }
}

void TPoint3DSeries::PrepareForGallery(bool IsEnabled) {
    TCustom3DSeries::PrepareForGallery(IsEnabled);
    LinePen()->SetColor(TColor(0x800000));
    if (FParentChart && FParentChart->View3DOptions()) FParentChart->View3DOptions()->SetZoom(60);
}

void TPoint3DSeries::CreateSubGallery(const TSubGalleryProc& AddSubChart) {
    TCustom3DSeries::CreateSubGallery(AddSubChart);
    if (!AddSubChart) return;
    // The order must match the case numbers in SetSubGallery: PlotMsg_NoPoint is case 1 and
    // PlotMsg_NoBorder case 7. The second list goes on with PlotMsg_Point2D as 8 and ends with
    // PlotMsg_Diamond as 14.
    for (const AnsiString* name : {&PlotMsg_NoPoint, &PlotMsg_Lines, &PlotMsg_NoLine, &PlotMsg_Colors, &PlotMsg_Marks,
                                   &PlotMsg_Hollow, &PlotMsg_NoBorder})
        AddSubChart(*name);
    // The bubble series answers false and so offers only the first seven variants, without the
    // marker shapes.
    if (!SubGalleryStyles()) return;
    for (const AnsiString* name : {&PlotMsg_Point2D, &PlotMsg_Triangle, &PlotMsg_Star, &PlotMsg_Circle,
                                   &PlotMsg_DownTri, &PlotMsg_Cross, &PlotMsg_Diamond})
        AddSubChart(*name);
}

// Changes the series passed in, not this one. A series of another class or an unknown index is
// left as it is.
void TPoint3DSeries::SetSubGallery(TChartSeries* Series, int Index) {
    auto* s = dynamic_cast<TPoint3DSeries*>(Series);
    if (!s) return;
    TSeriesPointer* p = s->Pointer();
    switch (Index) {
    case 1: p->SetVisible(false); break;
    case 2: s->BaseLine()->SetVisible(true); break;
    case 3: s->LinePen()->SetVisible(false); break;
    case 4: s->SetColorEachPoint(true); break;
    case 5: s->Marks()->SetVisible(true); break;
    case 6: p->Brush()->SetStyle(bsClear); break;
    case 7: p->Pen()->SetVisible(false); break;
    case 8: p->SetDraw3D(false); break;
    case 9: p->SetStyle(psTriangle); break;
    case 10: p->SetStyle(psStar); break;
    case 11: p->SetStyle(psCircle); break;
    case 12: p->SetStyle(psDownTriangle); break;
    case 13: p->SetStyle(psCross); break;
    case 14: p->SetStyle(psDiamond); break;
    default: break;
    }
}

// Pointer and pen are copied by content, so each series keeps its own objects. A source of another
// class skips this block and hands over only what the base class can take.
void TPoint3DSeries::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TPoint3DSeries*>(Source)) {
        FPointer->Assign(s->FPointer);
        FDepthSize = s->FDepthSize;
        FBaseLine->Assign(s->FBaseLine);
    }
    TCustom3DSeries::Assign(Source);
}

// --- bubble 3D ------------------------------------------------------------------

KW_IMPLEMENT_CLASS(TBubble3DSeries)
void TBubble3DSeries::DescribeClass(TClassBuilder<TBubble3DSeries>& c) {
    using T = TBubble3DSeries;
    // Declared again because the default differs: the constructor turns the property on here,
    // while the point series declares false.
    c.Property("ColorEachPoint", &TChartSeries::ColorEachPoint, &TChartSeries::SetColorEachPoint).Default(true);
    c.Property("RadiusValues", &T::RadiusValues, &T::SetRadiusValues);
}

TBubble3DSeries::TBubble3DSeries(TComponent* AOwner) : TPoint3DSeries(AOwner) {
    FRadiusValues = new TChartValueList(this, "Radius");
    // PreparePointer overwrites the size from each point's radius, so a size set by hand would not
    // last.
    Pointer()->SizeEditable = false;
    Pointer()->SetDefaultStyle(psCircle);
    SetColorEachPoint(true);
    LinePen()->SetVisible(false);
    LinePen()->KeepStartingValues();
}

int TBubble3DSeries::AddBubble(double X, double Y, double Z, double Radius, const AnsiString& Text, TColor Color) {
    // Has to be set before the point is added, because AddXYZ has no argument for the radius.
    FRadiusValues->PendingValue = Radius;
    return AddXYZ(X, Y, Z, Text, Color);
}

// Starts from Value, so a series without points returns it unchanged. With Value 10 and a point at
// 9 with radius 3, the maximum becomes 12.
double TBubble3DSeries::ApplyRadius(TChartValueList* List, bool IsMax, double Value) {
    double result = Value;
    for (int t = 0; t < Count(); ++t) {
        const double v = List->GetValue(t), r = FRadiusValues->GetValue(t);
        result = IsMax ? std::max(result, v + r) : std::min(result, v - r);
    }
    return result;
}

// The whole radius, not half of it as in the point series: the result is the distance from the
// bubble's middle to its front or back.
int TBubble3DSeries::GetDepthSize(int ValueIndex) {
    TChartAxis* depth = DepthAxisOf();
    return depth ? depth->CalcSizeValue(FRadiusValues->GetValue(ValueIndex)) : 0;
}

void TBubble3DSeries::CalcZPositions(int ValueIndex) {
    TCanvas3D* canvas = Canvas3D();
    // With a 3D pointer on a canvas that can rotate fully, the bubble is centred on its Z value
    // like a plain point.
    if (Pointer()->Draw3D() && canvas && canvas->GetSupportsFullRotation()) {
        TPoint3DSeries::CalcZPositions(ValueIndex);
        return;
    }
    // The bubble lies behind its Z position.
    StartZ = CalcZPos(ValueIndex);
    // For a Z position of 30 and a radius of 12 pixels the bubble spans 30 to 54 with its middle
    // at 42. A radius of 0 still gets a depth of 2.
    const int half = std::max(1, GetDepthSize(ValueIndex));
    MiddleZ = StartZ + half;
    EndZ = MiddleZ + half;
}

void TBubble3DSeries::PreparePointer(int ValueIndex) {
    // Both sizes come from the vertical axis, so the marker is equally wide and high whatever the
    // scale of the horizontal axis.
    const int size = CalcYSizeValue(FRadiusValues->GetValue(ValueIndex));
    Pointer()->ChangeHorizSize(size);
    Pointer()->ChangeVertSize(size);
}

// These ranges take in the whole bubble and not just its centre, so an axis scaled by them leaves
// room for the outermost ones.
double TBubble3DSeries::MaxYValue() { return ApplyRadius(YValues(), true, TPoint3DSeries::MaxYValue()); }
double TBubble3DSeries::MinYValue() { return ApplyRadius(YValues(), false, TPoint3DSeries::MinYValue()); }
double TBubble3DSeries::MaxZValue() { return ApplyRadius(ZValues(), true, TPoint3DSeries::MaxZValue()); }
double TBubble3DSeries::MinZValue() { return ApplyRadius(ZValues(), false, TPoint3DSeries::MinZValue()); }

// Another bubble series is required, since other series have no radius list. A null argument fails
// the cast and gives false.
bool TBubble3DSeries::IsValidSourceOf(TChartSeries* Value) {
    return Value != this && dynamic_cast<TBubble3DSeries*>(Value) != nullptr;
}

void TBubble3DSeries::AddSampleValues(int NumValues, bool) {
    const TSeriesRandomBounds b = RandomBounds(NumValues);
    const int range = RoundInt(b.YRange);
    for (int t = 0; t < NumValues; ++t) {
        const double y = RandomValue(range);
        const double z = RandomValue(200);
        // The radius follows the Y range: for a range of 150 and a random part of 5 it is 150 / 15
        // + 150 / 15, which is 20.
        const double radius = std::nearbyint(b.YRange / (10 + RandomValue(15))) + b.YRange / 15;
        AddBubble(b.X + t * b.XStep, y, z, radius);
    }
}

void TBubble3DSeries::PrepareForGallery(bool IsEnabled) {
    TPoint3DSeries::PrepareForGallery(IsEnabled);
    Pointer()->Gradient()->SetVisible(true);
}

void PlotPoin3Initialization() {
    RegisterPlotSeries(TPoint3DSeries::StaticClass(), &PlotMsg_GalleryPoint3D, &PlotMsg_Gallery3D, 1);
    RegisterPlotSeries(TBubble3DSeries::StaticClass(), &PlotMsg_GalleryBubble3D, &PlotMsg_Gallery3D, 1);
}
void PlotPoin3Finalization() {
    // Must name the same classes as the initialization above, or an entry would stay in the
    // gallery.
    UnRegisterPlotSeries({TPoint3DSeries::StaticClass(), TBubble3DSeries::StaticClass()});
}
