// PlotArea: the area series and its horizontal form.
#include "chart/series/PlotArea.h"

#include "chart/engine/PlotCanvas.h"
#include "chart/engine/PlotConst.h"
#include "platform/rtl/TypInfoWithdraw.h"

#include <algorithm>

namespace {
// Form streams name these classes; registering them links the unit.
const bool gPlotAreaStreamClasses = (RegisterClasses({TAreaSeries::StaticClass(), THorizAreaSeries::StaticClass()}), true);
}  // namespace

// Sets up the line and area drawing of TCustomSeries as a filled area and adds an optional origin.
// When UseYOrigin is on, the origin is both the base the area is filled from and a value the axis
// range must include, so GetOriginPos and the four range methods depend on the same two fields.
// Stacking has no field here: MultiArea is a view of the base class's Stacked.
KW_IMPLEMENT_CLASS(TAreaSeries)
void TAreaSeries::DescribeClass(TClassBuilder<TAreaSeries>& c) {
    // The area is filled with AreaChartBrush, its pen is published as
    // LinePen and its stacking as MultiArea.
    for (const char* name : {"Brush", "Pen", "Stacked"}) WithdrawPublishedProperty(StaticClass(), name);
    c.Property("AreaBrush", &TAreaSeries::AreaBrush, &TAreaSeries::SetAreaBrush).Default(bsSolid);
    c.Property("AreaChartBrush", &TCustomSeries::AreaChartBrush, &TCustomSeries::SetAreaChartBrush);
    c.Property("AreaColor", &TCustomSeries::AreaColor, &TCustomSeries::SetAreaColor).Default(clPlotAuto);
    c.Property("AreaLinesPen", &TCustomSeries::AreaLinesPen, &TCustomSeries::SetAreaLinesPen);
    c.Property("ColorEachLine", &TCustomSeries::ColorEachLine, &TCustomSeries::SetColorEachLine).Default(true);
    c.Property("Dark3D", &TCustomSeries::Dark3D, &TCustomSeries::SetDark3D).Default(true);
    // Has no fixed default to compare with; IsDrawAreaStored decides whether it is written.
    c.Property("DrawArea", &TCustomSeries::DrawArea, &TCustomSeries::SetDrawArea)
        .NoDefault()
        .Stored(&TCustomSeries::IsDrawAreaStored);
    c.Property("Gradient", &TCustomSeries::GetGradient, &TCustomSeries::SetGradient);
    c.Property("InvertedStairs", &TCustomSeries::InvertedStairs, &TCustomSeries::SetInvertedStairs).Default(false);
    c.Property("LinePen", &TCustomLineSeries::LinePen, &TCustomLineSeries::SetLinePen);
    c.Property("MultiArea", &TAreaSeries::MultiArea, &TAreaSeries::SetMultiArea).Default(maNone);
    c.Property("Stairs", &TCustomSeries::Stairs, &TCustomSeries::SetStairs).Default(false);
    c.Property("Transparency", &TCustomSeries::GetTransparency, &TCustomSeries::SetTransparency).Default(0);
    c.Property("UseYOrigin", &TAreaSeries::UseYOrigin, &TAreaSeries::SetUseYOrigin).Default(false);
    c.Property("YOrigin", &TAreaSeries::YOrigin, &TAreaSeries::SetYOrigin);
    c.Property("OnClickPointer", &TCustomSeries::OnClickPointer);
}

TAreaSeries::TAreaSeries(TComponent* AOwner) : TCustomSeries(AOwner) {
    InitDrawArea(true);
    // Starts with the points hidden; Assign returns to this state when the source is not a related
    // area series.
    Pointer()->SetVisible(false);
    FunctionResultAsPoint = false;
}

TMultiArea TAreaSeries::MultiArea() const {
    switch (Stacked()) {
    case cssStack: return maStacked;
    case cssStack100: return maStacked100;
    // Stacking modes of the base class other than these two read as maNone.
    default: return maNone;
    }
}

void TAreaSeries::SetMultiArea(TMultiArea Value) {
    if (MultiArea() == Value) return;
    SetStacked(Value == maStacked ? cssStack : Value == maStacked100 ? cssStack100 : cssNone);
}

int TAreaSeries::GetOriginPos(int ValueIndex) {
    // The origin is a value on the value axis, so it has to be turned into a pixel position.
    if (FUseOrigin) return CalcPosValue(FOrigin);
    return TCustomSeries::GetOriginPos(ValueIndex);
}

double TAreaSeries::WithOrigin(double Value, bool IsMax) const {
    if (!FUseOrigin) return Value;
    // Stretches a limit just far enough to take in the origin: with an origin of 0, a maximum of
    // -5 becomes 0 and a minimum of 3 becomes 0, while a maximum of 8 stays.
    return IsMax ? std::max(Value, FOrigin) : std::min(Value, FOrigin);
}

double TAreaSeries::MaxXValue() {
    const double v = TCustomSeries::MaxXValue();
    // The origin belongs to the value axis. That is Y when MandatoryIsY() holds and X otherwise,
    // so the X methods skip it in the first case and the Y methods in the second.
    return MandatoryIsY() ? v : WithOrigin(v, true);
}
double TAreaSeries::MinXValue() {
    const double v = TCustomSeries::MinXValue();
    return MandatoryIsY() ? v : WithOrigin(v, false);
}
double TAreaSeries::MaxYValue() {
    const double v = TCustomSeries::MaxYValue();
    return MandatoryIsY() ? WithOrigin(v, true) : v;
}
double TAreaSeries::MinYValue() {
    const double v = TCustomSeries::MinYValue();
    return MandatoryIsY() ? WithOrigin(v, false) : v;
}

bool TAreaSeries::DrawSeriesForward(int ValueIndex) {
    if (MultiArea() == maNone) return TCustomSeries::DrawSeriesForward(ValueIndex);
    TChartAxis* axis = MandatoryAxis();
    // Stacked areas take their drawing order from the value axis alone: forward, unless that axis
    // is inverted. With no axis they go forward too.
    return !(axis && axis->Inverted());
}

void TAreaSeries::CreateSubGallery(const TSubGalleryProc& AddSubChart) {
    TCustomSeries::CreateSubGallery(AddSubChart);
    // The order matters: these nine names correspond to cases 1 to 9 of SetSubGallery, so Stairs
    // is 1 and Gradient is 9. A name added or moved here needs the same change there.
    for (const AnsiString* name : {&PlotMsg_Stairs, &PlotMsg_Marks, &PlotMsg_Colors, &PlotMsg_Hollow,
                                   &PlotMsg_NoLines, &PlotMsg_Stack, &PlotMsg_Stack100, &PlotMsg_Points,
                                   &PlotMsg_Gradient})
        AddSubChart(*name);
}

void TAreaSeries::SetSubGallery(TChartSeries* Series, int Index) {
    auto* s = dynamic_cast<TAreaSeries*>(Series);
    // Series is the chart being altered, not this object; anything but an area series is left as
    // it is.
    if (!s) return;
    switch (Index) {
    case 1: s->SetStairs(true); break;
    case 2: s->Marks()->SetVisible(true); break;
    case 3: s->SetColorEachPoint(true); break;
    case 4: s->SetAreaBrush(bsClear); break;
    case 5: s->AreaLinesPen()->SetVisible(false); break;
    case 6: s->SetMultiArea(maStacked); break;
    case 7: s->SetMultiArea(maStacked100); break;
    case 8: s->Pointer()->SetVisible(true); break;
    case 9: s->GetGradient()->SetVisible(true); break;
    default: break;
    }
}

void TAreaSeries::PrepareForGallery(bool IsEnabled) {
    TCustomSeries::PrepareForGallery(IsEnabled);
    GetGradient()->SetVisible(true);
    // Ends the gradient in the series' own colour, so that gallery samples still differ by colour.
    GetGradient()->SetEndColor(GetSeriesColor());
}

void TAreaSeries::PrepareLegendCanvas(int ValueIndex, TColor& BackColor, TBrushStyle& BrushStyle) {
    TCanvas3D* c = Canvas3D();
    if (!c) return;
    // The results go back through the reference parameters, which keep the caller's values when
    // there is no canvas.
    BackColor = GetAreaBrushColor(c->Brush()->Color());
    c->AssignVisiblePen(AreaLinesPen());
    BrushStyle = AreaBrush();
}

void TAreaSeries::DrawLegendShape(int ValueIndex, const TRect& Rect) {
    TCanvas3D* c = Canvas3D();
    if (!c) return;
    if (GetGradient()->Visible()) {
        GetGradient()->Draw(c, Rect);
        // A visible gradient fills the whole legend symbol, so neither the brush image nor the
        // base class's shape is drawn.
        return;
    }
    TChartBrush* brush = AreaChartBrush();
    if (brush->HasImage() && FParentChart) {
        // The brush's own colour wins; when it is automatic, an index of -1 stands for the whole
        // series and takes the series colour, and other indexes take the colour of their legend
        // item.
        const TColor color = brush->Color() != clPlotAuto ? brush->Color()
                             : ValueIndex == -1 ? GetSeriesColor() : LegendItemColor(ValueIndex);
        const TColor area = GetAreaBrushColor(color);
        // If pattern and background came out in the same colour the pattern would vanish, so white
        // replaces the background in that case.
        FParentChart->SetBrushCanvas(color, brush, area == color ? clWhite : area);
    }
    TCustomSeries::DrawLegendShape(ValueIndex, Rect);
}

void TAreaSeries::Assign(TPersistent* Source) {
    TCustomSeries::Assign(Source);
    // Has to follow the base class's copy, since a source that draws no area or no line would
    // otherwise switch them off here.
    SetDrawArea(true);
    SetDrawLine(true);
    auto* s = dynamic_cast<TAreaSeries*>(Source);
    // Holds when either class descends from the other, so the origin is copied between TAreaSeries
    // and THorizAreaSeries in both directions.
    if (s && (s->InheritsFrom(ClassType()) || InheritsFrom(s->ClassType()))) {
        FUseOrigin = s->FUseOrigin;
        FOrigin = s->FOrigin;
    } else {
        Pointer()->SetVisible(false);
    }
}

KW_IMPLEMENT_CLASS(THorizAreaSeries)
void THorizAreaSeries::DescribeClass(TClassBuilder<THorizAreaSeries>&) {}

THorizAreaSeries::THorizAreaSeries(TComponent* AOwner) : TAreaSeries(AOwner) {
    SetHorizontal();
    // The points of a horizontal area advance along Y, so the sorting moves from the X list to the
    // Y list.
    XValues()->InitOrder(loNone);
    YValues()->InitOrder(loAscending);
    // Turned to run along the horizontal value direction.
    GetGradient()->SetDirection(gdRightLeft);
    GetGradient()->KeepStartingValues();
}

// Moves the mark from its place above the point to the right of it, then leaves the drawing to the
// base class. Take length 10, distance 5 and a mark 40 wide whose left edge is at 180, with the
// arrow end at x 200: l is 15, the left edge moves by 15 + 20 to 215, and the arrow end also lands
// on 215, touching the mark.
void THorizAreaSeries::DrawMark(int ValueIndex, const AnsiString& St, TSeriesMarkPosition& APosition) {
    TMarksCallout* callout = Marks()->Callout();
    const int l = callout->Length() + callout->Distance();
    // Centres the mark on the arrow's height: for an arrow end at y 100 and a height of 20 the top
    // is 90.
    APosition.TopLeft.y = APosition.ArrowEnd.y - APosition.Height / 2;
    APosition.TopLeft.x += l + APosition.Width / 2;
    APosition.ArrowEnd.x += l;
    // Puts both ends at the same height, which makes the arrow horizontal.
    APosition.ArrowStart.y = APosition.ArrowEnd.y;
    // The start moves by the distance only, which leaves a gap beside the point and an arrow as
    // long as the callout's length.
    APosition.ArrowStart.x += callout->Distance();
    TAreaSeries::DrawMark(ValueIndex, St, APosition);
}
