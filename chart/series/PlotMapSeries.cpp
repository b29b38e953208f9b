// PlotMapSeries: the map series.
#include "chart/series/PlotMapSeries.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotCanvas.h"
#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotExtendedConst.h"
#include "chart/engine/PlotProcs.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {
// Draws a chart of outlines in which each polygon of a collection is paired by index with one
// point of the series: the point holds value, label and colour, a private series holds the
// corners. Creating a polygon adds its point, and deleting on either side removes the partner,
// with FRemovingPolygons stopping the two sides from answering each other. Painting takes the
// sequence from DrawOrder, and Draw turns corners into pixels through the map's axes. Clicked
// walks that sequence backwards, and the axis ranges come from the outlines, not from the points.
const bool gPlotMapSeriesStreamClasses = (RegisterClasses({TMapSeries::StaticClass()}), true);

// X and Y are parallel lists: AddSampleValues loops over X.size() and reads Y at the same index,
// so Y must hold at least as many numbers as X.
struct TSampleShape {
    const char* Name;
    std::vector<int> X, Y;
};

// Twelve small outlines on a grid of about 0 to 16.
const TSampleShape SampleShapes[12] = {
    {"A", {1, 3, 4, 4, 5, 5, 6, 6, 4, 3, 2, 1, 2, 2}, {7, 5, 5, 7, 8, 9, 10, 11, 11, 12, 12, 11, 10, 8}},
    {"B", {5, 7, 8, 8, 7, 6, 5, 4, 4}, {4, 4, 5, 6, 7, 7, 8, 7, 5}},
    {"C", {8, 10, 12, 12, 10, 9, 8}, {1, 1, 2, 4, 4, 3, 3}},
    {"D", {12, 14, 15, 15, 13, 12, 12}, {4, 4, 6, 8, 8, 7, 6}},
    {"E", {8, 10, 12, 12, 10, 9, 8}, {5, 4, 6, 8, 9, 9, 7}},
    {"F", {6, 8, 10, 10, 9, 7, 6}, {11, 10, 10, 12, 13, 13, 12}},
    {"G", {10, 12, 13, 14, 13, 11, 10}, {9, 8, 8, 10, 12, 12, 11}},
    {"H", {1, 4, 5, 5, 3, 2, 1}, {1, 1, 2, 4, 4, 5, 4}},
    {"I", {5, 8, 8, 7, 5, 5, 5}, {1, 1, 3, 4, 4, 3, 2}},
    {"J", {1, 3, 6, 7, 6, 3, 1}, {13, 12, 12, 13, 15, 15, 14}},
    {"K", {7, 9, 11, 13, 13, 10, 8, 7}, {13, 13, 12, 12, 15, 15, 15, 14}},
    {"L", {13, 15, 16, 16, 15, 14, 13}, {12, 11, 12, 15, 16, 16, 15}},
};
}  // namespace

// --- the private outline series -------------------------------------------------------------
KW_IMPLEMENT_CLASS(TPolygonSeries)
void TPolygonSeries::DescribeClass(TClassBuilder<TPolygonSeries>&) {}

// Order loNone keeps the corners in the order they were added. Sorting them by X would join them
// in another sequence and give a different shape.
TPolygonSeries::TPolygonSeries(TComponent* AOwner) : TChartSeries(AOwner) {
    XValues()->InitOrder(loNone);
    SetShowInLegend(false);
}

// The private series sits in no chart, so a change to it has to be passed on to the map series to
// be painted. FPolygon is null before the polygon's constructor sets it and again while the
// polygon is being destroyed; then nothing happens.
void TPolygonSeries::RepaintMap() {
    if (FPolygon && !IsDestroying())
        if (TMapSeries* map = FPolygon->ParentSeries()) map->Repaint();
}

void TPolygonSeries::NotifyValue(TValueEvent ValueEvent, int ValueIndex) {
    TChartSeries::NotifyValue(ValueEvent, ValueIndex);
    RepaintMap();
}

void TPolygonSeries::NotifyNewValue(TChartSeries* Sender, int ValueIndex) {
    TChartSeries::NotifyNewValue(Sender, ValueIndex);
    RepaintMap();
}

// TPlotPolygon::Draw tests Active() of this series, so switching it hides or shows one polygon and
// the map has to repaint.
void TPolygonSeries::SetActive(bool Value) {
    TChartSeries::SetActive(Value);
    RepaintMap();
}

void TPolygonSeries::SetSeriesColor(TColor Value) {
    TChartSeries::SetSeriesColor(Value);
    if (!ParentChart() && FPolygon) FPolygon->SetColor(Value);
}

// The symbol is drawn on the canvas of whoever draws it (a series list box
// lends its own), in the polygon's colour: the brush takes that colour here,
// after the common legend step has filled it with this private series' own.
void TPolygonSeries::DrawLegendShape(int ValueIndex, const TRect& Rect) {
    TCanvas3D* canvas = ParentChart() ? ParentChart()->Canvas3D() : nullptr;
    if (FPolygon && canvas) {
        // HasGradient is asked first because Gradient() creates an object when there is none, and
        // the polygon would then count as having a gradient to store.
        if (FPolygon->HasGradient() && FPolygon->Gradient()->Visible()) {
            FPolygon->Gradient()->Draw(canvas, Rect);
            return;
        }
        canvas->Brush()->SetColor(FPolygon->Color());
    }
    TChartSeries::DrawLegendShape(ValueIndex, Rect);
}

// --- one polygon ---------------------------------------------------------------------------
KW_IMPLEMENT_CLASS(TPlotPolygon)
void TPlotPolygon::DescribeClass(TClassBuilder<TPlotPolygon>& c) {
    using T = TPlotPolygon;
    c.Property("Brush", &T::Brush, &T::SetBrush);
    c.Property("Closed", &T::Closed, &T::SetClosed).Default(true);
    // Color, Text and Z have no field in the polygon: their getters and setters work on the paired
    // point of the map series.
    c.Property("Color", &T::Color, &T::SetColor).Stored(&T::IsColorStored);
    c.Property("Gradient", &T::Gradient, &T::SetGradient).Stored(&T::HasGradient);
    c.Property("ParentBrush", &T::ParentBrush, &T::SetParentBrush).Default(true);
    c.Property("ParentPen", &T::ParentPen, &T::SetParentPen).Default(true);
    c.Property("Pen", &T::Pen, &T::SetPen);
    c.Property("Text", &T::Text, &T::SetText);
    c.Property("Transparency", &T::Transparency, &T::SetTransparency).Default(0);
    c.Property("Z", &T::Z, &T::SetZ);
}

// The polygon joins its collection first, so ParentSeries can already find the map. The point
// added at (0, 0) is a placeholder that gives Color, Text and Z a slot; without it their setters
// return without effect, because they check the index against the map's Count().
TPlotPolygon::TPlotPolygon(TCollection* Collection) : TCollectionItem(Collection) {
    FPoints = new TPolygonSeries(nullptr);
    FPoints->FPolygon = this;
    // Polygon i and point i of the map stay paired.
    if (TMapSeries* map = ParentSeries()) map->AddXY(0, 0);
}

// A polygon deleted on its own takes its point along. When the map started the deletion the flag
// is already set and the point is left alone, since the map deals with it; the same holds while
// the map itself is being destroyed.
TPlotPolygon::~TPlotPolygon() {
    TMapSeries* map = ParentSeries();
    const int index = Index();
    if (map && !map->FRemovingPolygons && !map->IsDestroying() && index >= 0 && index < map->Count()) {
        map->FRemovingPolygons = true;
        // The qualified call goes past TMapSeries::Delete, which would try to delete this polygon
        // a second time.
        map->TCustom3DPaletteSeries::Delete(index);
        map->FRemovingPolygons = false;
    }
    // The link is cut before the series is deleted, so a notification during its teardown finds no
    // polygon and RepaintMap does nothing.
    FPoints->FPolygon = nullptr;
    delete FPoints;
    delete FGradient;
}

// Gives nullptr when the polygon has no collection or the collection's owner is no map series, so
// callers test the result before using it.
TMapSeries* TPlotPolygon::ParentSeries() const {
    return Collection() ? dynamic_cast<TMapSeries*>(Collection()->GetOwner()) : nullptr;
}

void TPlotPolygon::Changed() {
    if (TMapSeries* map = ParentSeries()) map->Repaint();
}

void TPlotPolygon::SetClosed(bool Value) {
    if (FClosed == Value) return;
    FClosed = Value;
    Changed();
}
void TPlotPolygon::SetParentPen(bool Value) {
    if (FParentPen == Value) return;
    FParentPen = Value;
    Changed();
}
void TPlotPolygon::SetParentBrush(bool Value) {
    if (FParentBrush == Value) return;
    FParentBrush = Value;
    Changed();
}
void TPlotPolygon::SetTransparency(TPlotTransparency Value) {
    if (FTransparency == Value) return;
    FTransparency = Value;
    Changed();
}

// GetValueColor gives the colour to draw with, palette included, while IsColorStored looks at the
// point's raw InternalColor. White is the answer when there is no paired point.
TColor TPlotPolygon::Color() const {
    TMapSeries* map = ParentSeries();
    const int i = Index();
    return map && i >= 0 && i < map->Count() ? map->GetValueColor(i) : TColor(0xFFFFFF);
}

void TPlotPolygon::SetColor(TColor Value) {
    TMapSeries* map = ParentSeries();
    const int i = Index();
    if (map && i >= 0 && i < map->Count()) map->SetValueColor(i, Value);
}

// Only a colour of the polygon's own: a palette colour stored would pin it.
bool TPlotPolygon::IsColorStored() const {
    TMapSeries* map = ParentSeries();
    const int i = Index();
    if (!map || i < 0 || i >= map->Count()) return false;
    // clPlotAuto and clPlotColor are markers for a colour worked out elsewhere. Any other value,
    // such as the 0xC0C0C0 set by PrepareForGallery, is the polygon's own and is stored.
    const TColor c = map->InternalColor(i);
    return c != clPlotAuto && c != clPlotColor;
}

double TPlotPolygon::Z() const {
    TMapSeries* map = ParentSeries();
    const int i = Index();
    return map && i >= 0 && i < map->Count() ? map->ZValues()->Value(i) : 0;
}

// The value goes straight into the map's Z list, so the repaint is requested here. Z drives the
// palette colour and, in 3D, the drawing order.
void TPlotPolygon::SetZ(double Value) {
    TMapSeries* map = ParentSeries();
    const int i = Index();
    if (!map || i < 0 || i >= map->Count()) return;
    map->ZValues()->SetValue(i, Value);
    map->Repaint();
}

AnsiString TPlotPolygon::Text() const {
    TMapSeries* map = ParentSeries();
    const int i = Index();
    return map && i >= 0 && i < map->Count() ? map->GetXLabel(i) : AnsiString();
}

void TPlotPolygon::SetText(const AnsiString& Value) {
    TMapSeries* map = ParentSeries();
    const int i = Index();
    if (map && i >= 0 && i < map->Count()) map->SetXLabel(i, Value);
}

// Code that merely wants to know whether a gradient exists should use HasGradient or test
// FGradient, as Draw does, because this call creates one.
TPlotGradient* TPlotPolygon::Gradient() {
    if (!FGradient) FGradient = new TPlotGradient(TNotifyEvent(FPoints, &TCustomChartElement::CanvasChanged));
    return FGradient;
}

// Passing nullptr deletes the gradient. Otherwise the settings are copied into the polygon's own
// object, and Value stays with the caller.
void TPlotPolygon::SetGradient(TPlotGradient* Value) {
    if (!Value) {
        delete FGradient;
        FGradient = nullptr;
    } else {
        Gradient()->Assign(Value);
    }
    Changed();
}

int TPlotPolygon::AddXY(double X, double Y) { return FPoints->AddXY(X, Y); }

// Each call recalculates all pixels, so a change of axes or zoom is picked up. The reference leads
// to the shared FPixels vector, which the next call overwrites; copy it to keep it. Without a map
// the vector has the right size but nothing is converted.
const std::vector<TPoint>& TPlotPolygon::GetPoints() {
    TMapSeries* map = ParentSeries();
    const int n = FPoints->Count();
    FPixels.resize(static_cast<size_t>(n));
    if (!map) return FPixels;
    const double* x = FPoints->XValues()->Values();
    const double* y = FPoints->YValues()->Values();
    for (int t = 0; t < n; ++t) FPixels[static_cast<size_t>(t)] = TPoint(map->CalcXPosValue(x[t]), map->CalcYPosValue(y[t]));
    return FPixels;
}

TRect TPlotPolygon::Bounds() {
    const std::vector<TPoint>& p = GetPoints();
    if (p.empty()) return TRect(0, 0, 0, 0);
    // Starting from the first corner instead of zero keeps the origin out of the result: corners
    // (10,40), (30,20), (20,50) give the rectangle 10, 20, 30, 50.
    TRect r(p[0].x, p[0].y, p[0].x, p[0].y);
    for (const TPoint& q : p) {
        r.Left = std::min(r.Left, q.x);
        r.Top = std::min(r.Top, q.y);
        r.Right = std::max(r.Right, q.x);
        r.Bottom = std::max(r.Bottom, q.y);
    }
    return r;
}

// Four axis conversions replace one pair per corner. The largest Y gives the top because pixel
// rows count downwards; on an inverted axis the two ends come out reversed, for example top 160
// and bottom 0, and are swapped, since Visible and Clicked rely on Left <= Right and Top <=
// Bottom.
TRect TPlotPolygon::ExtentRect() const {
    TMapSeries* map = ParentSeries();
    if (!map || FPoints->Count() == 0) return TRect(0, 0, 0, 0);
    int l = map->CalcXPosValue(FPoints->XValues()->MinValue()), r = map->CalcXPosValue(FPoints->XValues()->MaxValue());
    int t = map->CalcYPosValue(FPoints->YValues()->MaxValue()), b = map->CalcYPosValue(FPoints->YValues()->MinValue());
    if (l > r) std::swap(l, r);  // inverted axes
    if (t > b) std::swap(t, b);
    return TRect(l, t, r, b);
}

bool TPlotPolygon::Visible() {
    TMapSeries* map = ParentSeries();
    if (!map || !map->ParentChart()) return false;
    if (!map->ParentChart()->ClipPoints()) return true;
    const TRect e = ExtentRect(), c = map->ParentChart()->ChartRect;
    // Touching counts as visible: with a plot rectangle ending at 100, an outline starting at 100
    // is drawn and one starting at 101 is skipped.
    return e.Left <= c.Right && e.Right >= c.Left && e.Top <= c.Bottom && e.Bottom >= c.Top;
}

void TPlotPolygon::Draw(TCanvas3D* Canvas, int ValueIndex) {
    TMapSeries* map = ParentSeries();
    if (!map || !FPoints->Active() || FPoints->Count() == 0 || !Visible()) return;
    TCustomAxisPanel* chart = map->ParentChart();
    Canvas->AssignVisiblePen(FParentPen ? map->Pen() : Pen());
    // The fill colour comes from the point even when the polygon uses its own brush; the brush
    // supplies the rest of the fill settings.
    Canvas->AssignBrush(FParentBrush ? map->Brush() : Brush(), map->GetValueColor(ValueIndex));
    const std::vector<TPoint>& points = GetPoints();
    const bool is3D = chart->View3D();
    const int z = is3D ? map->CalcZPos(ValueIndex) : 0;
    TPlotBlend* blend = nullptr;
    if (FTransparency > 0) {
        // Bounds refills the same FPixels vector that points refers to. The corner count is
        // unchanged, so the reference still holds the right pixels afterwards.
        TRect r = Bounds();
        // All four corners projected: a turned face is no rectangle.
        if (is3D) r = Canvas->RectFromRectZ(r, z);
        // Blending has to begin before the first stroke and end after the last one, so a return
        // added between here and EndBlending would leave it open.
        blend = Canvas->BeginBlending(r, FTransparency);
    }
    if (FGradient && FGradient->Visible() && chart->CanClip()) {
        FGradient->Draw(Canvas, points, z, is3D);
        // The gradient has already filled the shape. A clear brush lets the polygon call below
        // draw the border without painting over it.
        Canvas->Brush()->SetStyle(bsClear);
    }
    if (FClosed) {
        if (is3D) Canvas->PolygonWithZ(points, z);
        else Canvas->Polygon(points);
    } else {
        if (is3D) Canvas->Polyline(points, z);
        else Canvas->Polyline(points);
    }
    if (blend) Canvas->EndBlending(blend);
}

void TPlotPolygon::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TPlotPolygon*>(Source)) {
        FClosed = s->FClosed;
        FParentPen = s->FParentPen;
        FParentBrush = s->FParentBrush;
        FTransparency = s->FTransparency;
        // A source without a gradient passes nullptr here, which removes this polygon's gradient
        // as well.
        SetGradient(s->FGradient);
        FPoints->Pen()->Assign(s->Pen());
        FPoints->Brush()->Assign(s->Brush());
        FPoints->Clear();
        FPoints->AssignValues(s->FPoints);
        SetZ(s->Z());
        SetText(s->Text());
        // A palette colour is not copied, so it is not pinned as the polygon's own. In that case
        // the colour already set on this polygon stays as it was.
        if (s->IsColorStored()) SetColor(s->Color());
        return;
    }
    TCollectionItem::Assign(Source);
}

void TPlotPolygon::DefineProperties(TFiler* Filer) {
    TCollectionItem::DefineProperties(Filer);
    TMapSeries* map = ParentSeries();
    const bool store = map && (map->DataIsManual || map->AlwaysStoreData);
    // The corners travel as one binary block with the polygon. Whether they are written is decided
    // by the map's flags, not by those of the private series; a polygon without a map writes none.
    Filer->DefineBinaryProperty(
        "Data",
        [this](TStream* s) {
            FPoints->ReadData(s);
            FPoints->DataIsManual = true;
        },
        [this](TStream* s) { FPoints->WriteData(s); }, store);
}

// --- the collection -------------------------------------------------------------------------
KW_IMPLEMENT_CLASS(TPlotPolygonList)
void TPlotPolygonList::DescribeClass(TClassBuilder<TPlotPolygonList>&) {}

TPlotPolygonList::TPlotPolygonList(TMapSeries* AOwner) : TOwnedCollection(AOwner, TPlotPolygon::StaticClass()) {}

TPlotPolygon* TPlotPolygonList::Add() { return static_cast<TPlotPolygon*>(TCollection::Add()); }

void TPlotPolygonList::Delete(int Index, int Count) {
    // Each deletion moves the rest down, so the same Index is deleted again and again. With 5
    // polygons, Delete(3, 4) removes two and stops because 3 is no longer below the count. The
    // parameter hides the method Count, hence this->.
    for (int t = 0; t < Count && Index < this->Count(); ++t) TCollection::Delete(Index);
}

TPlotPolygon* TPlotPolygonList::GetByName(const AnsiString& Name) const {
    for (int t = 0; t < Count(); ++t)
        if (SameText(Polygon(t)->Text(), Name)) return Polygon(t);
    return nullptr;
}

TMapSeries* TPlotPolygonList::Owner() const { return static_cast<TMapSeries*>(GetOwner()); }

// --- the map series ---------------------------------------------------------------------------
KW_IMPLEMENT_CLASS(TMapSeries)
void TMapSeries::DescribeClass(TClassBuilder<TMapSeries>& c) {
    c.Property("Shapes", &TMapSeries::Shapes, &TMapSeries::SetShapes);
}

TMapSeries::TMapSeries(TComponent* AOwner) : TCustom3DPaletteSeries(AOwner) {
    // The Z list carries the values: it becomes the mandatory list, which the
    // palette colours by.
    ReplaceList(YValues(), ZValues());
    // The points need no storage of their own: reading the polygons creates them again, and the Z,
    // Text and Color properties fill them.
    NeverStoreData = true;
    // The X of the map's points is a placeholder, so choosing points by the visible axis range
    // would say nothing about the outlines. TPlotPolygon::Visible tests each outline instead.
    LimitToVisiblePoints = false;
    FShapes = new TPlotPolygonList(this);
}

TMapSeries::~TMapSeries() {
    // Set so that the polygons' destructors leave the points alone while the whole collection
    // goes.
    FRemovingPolygons = true;
    delete FShapes;
}

// Refills FOrder and returns a copy of it. The smaller of both counts is used, so a point without
// a polygon, or the reverse, is left out.
std::vector<int> TMapSeries::DrawOrder() {
    const int n = std::min(Count(), FShapes->Count());
    FOrder.resize(static_cast<size_t>(n));
    std::iota(FOrder.begin(), FOrder.end(), 0);
    if (FParentChart && FParentChart->View3D()) {
        std::stable_sort(FOrder.begin(), FOrder.end(), [this](int a, int b) {
            return ZValues()->Value(a) < ZValues()->Value(b);
        });
        // Reversing also turns round equal values: Z of 0.2, 0.9, 0.2 sorts to 0, 2, 1 and ends as
        // 1, 2, 0, so among equals the lowest index is drawn last.
        std::reverse(FOrder.begin(), FOrder.end());
    }
    return FOrder;
}

// a and b are positions in FOrder, not polygon indexes. DrawOrder must have run before, as at()
// throws on a position that does not exist.
int TMapSeries::CompareOrder(int a, int b) const {
    const double za = ZValues()->Value(FOrder.at(static_cast<size_t>(a)));
    const double zb = ZValues()->Value(FOrder.at(static_cast<size_t>(b)));
    return za < zb ? -1 : za > zb ? 1 : 0;
}

// Changes the kept sequence alone, not the polygons. The next DrawOrder call builds the sequence
// anew and the swap is gone.
void TMapSeries::SwapPolygon(int a, int b) { std::swap(FOrder.at(static_cast<size_t>(a)), FOrder.at(static_cast<size_t>(b))); }

void TMapSeries::DrawValue(int ValueIndex) {
    if (ValueIndex < FShapes->Count() && FParentChart)
        GetPolygon(ValueIndex)->Draw(FParentChart->Canvas3D(), ValueIndex);
}

void TMapSeries::DrawAllValues() {
    if (!FParentChart) return;
    if (!FParentChart->View3D()) {
        TChartSeries::DrawAllValues();
        return;
    }
    for (int i : DrawOrder()) GetPolygon(i)->Draw(FParentChart->Canvas3D(), i);
}

void TMapSeries::DrawMark(int ValueIndex, const AnsiString& St, TSeriesMarkPosition& APosition) {
    if (ValueIndex < FShapes->Count()) {
        const TRect r = GetPolygon(ValueIndex)->Bounds();
        const int cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
        // The mark is centred on the bounding rectangle: for 10 to 50 across and 20 to 40 down, a
        // mark of 20 by 10 starts at (20, 25). Both arrow ends meet in the centre, which leaves
        // the arrow no length.
        APosition.TopLeft = TPoint(cx - APosition.Width / 2, cy - APosition.Height / 2);
        APosition.ArrowStart = APosition.ArrowEnd = TPoint(cx, cy);
    }
    TCustom3DPaletteSeries::DrawMark(ValueIndex, St, APosition);
}

int TMapSeries::Clicked(int X, int Y) {
    if (!FParentChart) return -1;
    const bool clip = FParentChart->ClipPoints();
    const TRect c = FParentChart->ChartRect;
    const bool is3D = FParentChart->View3D();
    // The reverse of the drawing order: the polygon on top answers.
    std::vector<int> order = DrawOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const int i = *it;
        TPlotPolygon* p = GetPolygon(i);
        if (p->Points()->Count() == 0) continue;
        if (clip) {
            const TRect e = p->ExtentRect();
            if (e.Right < c.Left || e.Left > c.Right || e.Bottom < c.Top || e.Top > c.Bottom) continue;
        }
        // Every polygon can lie at its own depth in 3D, so each conversion starts again from the
        // original click and not from the previous result.
        int x = X, y = Y;
        if (is3D) FParentChart->Canvas3D()->Calculate2DPosition(x, y, CalcZPos(i));
        // Outside the polygon's extent no point needs converting.
        const TRect e = p->ExtentRect();
        if (x < e.Left || x > e.Right || y < e.Top || y > e.Bottom) continue;
        if (PointInPolygon(TPoint(x, y), p->GetPoints())) return i;
    }
    return -1;
}

void TMapSeries::Delete(int Index) {
    TCustom3DPaletteSeries::Delete(Index);
    if (FRemovingPolygons || Index >= FShapes->Count()) return;
    // Without the flag the polygon's destructor would delete a point too. After point 3 is gone,
    // the former point 4 has index 3 and would be lost with it.
    FRemovingPolygons = true;
    // Named with its class because TPlotPolygonList::Delete, which takes two arguments, hides the
    // version with one.
    FShapes->TCollection::Delete(Index);
    FRemovingPolygons = false;
}

void TMapSeries::Delete(int Start, int Quantity, bool RemoveGap) {
    TCustom3DPaletteSeries::Delete(Start, Quantity, RemoveGap);
    if (FRemovingPolygons) return;
    FRemovingPolygons = true;
    FShapes->Delete(Start, Quantity);
    FRemovingPolygons = false;
}

void TMapSeries::Clear() {
    TCustom3DPaletteSeries::Clear();
    // A stream holding the map's own points reads them after the polygons,
    // clearing first: the polygons just read stay, and the points pair again.
    if (FRemovingPolygons || ComponentState().Contains(csReading)) return;
    FRemovingPolygons = true;
    FShapes->Clear();
    FRemovingPolygons = false;
}

void TMapSeries::SwapValueIndex(int a, int b) {
    TCustom3DPaletteSeries::SwapValueIndex(a, b);
    if (a == b || a >= FShapes->Count() || b >= FShapes->Count()) return;
    // Both polygons change places, so every point keeps its own outline.
    TPlotPolygon* pa = GetPolygon(a);
    TPlotPolygon* pb = GetPolygon(b);
    // SetIndex moves one item and shifts those between, so two moves make a swap: in A B C D with
    // 1 and 3, B goes to the end (A C D B), then D to place 1 (A D C B). Both pointers are fetched
    // beforehand because the indexes shift.
    pa->SetIndex(b);
    pb->SetIndex(a);
    Repaint();
}

// Takes the first outline's value as it is, which the flag any makes possible. Starting from 0
// would make the minimum of outlines spanning 5 to 9 come out as 0. Outlines without corners are
// skipped, and 0 is returned when none has any.
double TMapSeries::Extent(bool X, bool Max) {
    double result = 0;
    bool any = false;
    for (int t = 0; t < FShapes->Count(); ++t) {
        TPolygonSeries* s = GetPolygon(t)->Points();
        if (s->Count() == 0) continue;
        const double v = X ? (Max ? s->MaxXValue() : s->MinXValue()) : (Max ? s->MaxYValue() : s->MinYValue());
        result = !any ? v : Max ? std::max(result, v) : std::min(result, v);
        any = true;
    }
    return result;
}

double TMapSeries::MaxXValue() { return Extent(true, true); }
double TMapSeries::MaxYValue() { return Extent(false, true); }
double TMapSeries::MinXValue() { return Extent(true, false); }
double TMapSeries::MinYValue() { return Extent(false, false); }

void TMapSeries::CalcHorizMargins(int& Left, int& Right) {
    TCustom3DPaletteSeries::CalcHorizMargins(Left, Right);
    // A border is drawn centred on its outline or beside it, so outlines that reach the axis ends
    // get extra room: a pen 3 wide adds 3 on both sides.
    if (Pen()->Visible()) {
        Left += Pen()->Width();
        Right += Pen()->Width();
    }
}

void TMapSeries::CalcVerticalMargins(int& Top, int& Bottom) {
    TCustom3DPaletteSeries::CalcVerticalMargins(Top, Bottom);
    ++Bottom;
    if (Pen()->Visible()) {
        Top += Pen()->Width();
        Bottom += Pen()->Width();
    }
}

void TMapSeries::Assign(TPersistent* Source) {
    TCustom3DPaletteSeries::Assign(Source);
    auto* s = dynamic_cast<TMapSeries*>(Source);
    // Assigning a map to itself stops here, because Clear would empty the source before it is
    // read.
    if (!s || s == this) return;
    // The base class has just copied the points. They are dropped again because every Add below
    // creates a point of its own, and keeping both would double the count.
    Clear();
    for (int t = 0; t < s->Count() && t < s->FShapes->Count(); ++t) FShapes->Add()->Assign(s->GetPolygon(t));
}

void TMapSeries::AddSampleValues(int NumValues, bool) {
    for (int k = 0; k < NumValues; ++k) {
        // The shapes repeat after twelve: k = 13 takes index 1, the shape "B".
        const TSampleShape& shape = SampleShapes[k % 12];
        const bool shift = Count() > 12;
        TPlotPolygon* p = FShapes->Add();
        const int dx = shift ? RandomValue(12) : 0, dy = shift ? RandomValue(12) : 0;
        p->Points()->BeginUpdate();
        for (size_t t = 0; t < shape.X.size(); ++t) p->AddXY(shape.X[t] + dx, shape.Y[t] + dy);
        p->Points()->EndUpdate();
        p->SetText(shape.Name);
        // Dividing by 1000.0 keeps the fraction, so 250 becomes 0.25; whole-number division would
        // give 0.
        p->SetZ(RandomValue(1000) / 1000.0);
    }
}

void TMapSeries::PrepareForGallery(bool IsEnabled) {
    TCustom3DPaletteSeries::PrepareForGallery(IsEnabled);
    if (!IsEnabled)
        for (int t = 0; t < FShapes->Count(); ++t) GetPolygon(t)->SetColor(TColor(0xC0C0C0));
}

void TMapSeries::CreateSubGallery(const TSubGalleryProc& AddSubChart) {
    TCustom3DPaletteSeries::CreateSubGallery(AddSubChart);
    if (AddSubChart) AddSubChart(PlotMsg_Colors);
}

void TMapSeries::SetSubGallery(TChartSeries* Series, int Index) {
    // This number must match the place of the Colors entry, which CreateSubGallery appends after
    // the entries of the base class.
    if (Index == 2) {
        Series->SetColorEachPoint(true);
        return;
    }
    TCustom3DPaletteSeries::SetSubGallery(Series, Index);
}

void TMapSeries::GalleryChanged3D(bool Is3D) {
    if (Is3D) TCustom3DPaletteSeries::GalleryChanged3D(Is3D);
    else if (FParentChart) FParentChart->SetView3D(false);
}

// Registers the series for the gallery, which takes an explicit call. The registration for
// streaming is separate and happens by itself when gPlotMapSeriesStreamClasses is initialised.
void PlotMapSeriesInitialization() {
    RegisterPlotSeries(TMapSeries::StaticClass(), &PlotExtended::PlotMsg_GalleryMap, &PlotMsg_GalleryExtended, 1);
}
void PlotMapSeriesFinalization() { UnRegisterPlotSeries({TMapSeries::StaticClass()}); }
