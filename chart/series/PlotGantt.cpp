// PlotGantt: the gantt series.
#include "chart/series/PlotGantt.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotCanvas.h"
#include "chart/engine/PlotConst.h"
#include "platform/rtl/DateUtils.h"

#include <algorithm>
#include <cmath>

namespace {
// Initialising this constant runs RegisterClasses during static initialisation; the comma
// expression then yields true, so the constant exists only for that side effect.
const bool gPlotGanttStreamClasses = (RegisterClasses({TGanttSeries::StaticClass()}), true);
}

// Each task is one point: X is the start date, Y the row, and two extra lists of the same index
// hold the end date and the next task. Drawing, hit testing and marks all turn the end date into a
// pixel through CalcXPosValue, so a bar and its clickable area agree.
KW_IMPLEMENT_CLASS(TGanttSeries)
void TGanttSeries::DescribeClass(TClassBuilder<TGanttSeries>& c) {
    using T = TGanttSeries;
    c.Property("ColorEachPoint", &TChartSeries::ColorEachPoint, &TChartSeries::SetColorEachPoint).Default(true);
    // The series pen is published as ConnectingPen and the X values are stored as StartValues.
    c.Property("ConnectingPen", &T::ConnectingPen, &T::SetConnectingPen);
    // StartValues reaches this same list, so saving both would write the start dates twice.
    c.Property("XValues", &TChartSeries::XValues, &TChartSeries::SetXValues).Stored(false);
    c.Property("StartValues", &T::StartValues, &T::SetStartValues);
    c.Property("EndValues", &T::EndValues, &T::SetEndValues);
    c.Property("NextTask", &T::NextTask, &T::SetNextTask);
}

// Both extra lists are created here, before a point can be added, because AddGanttColor and AddXY
// write to them without a null check.
TGanttSeries::TGanttSeries(TComponent* AOwner) : TPointSeries(AOwner) {
    SetHorizontal();
    XValues()->SetName(PlotMsg_ValuesGanttStart);
    XValues()->InitDateTime(true);
    FEndValues = new TChartValueList(this, PlotMsg_ValuesGanttEnd);
    FEndValues->InitDateTime(true);
    FNextTask = new TChartValueList(this, PlotMsg_ValuesGanttNextTask);
    InitClickableLine(false);
    // A bar can reach into view although its start lies outside the visible range, so points are
    // not skipped by their X value alone.
    LimitToVisiblePoints = false;
    SetColorEachPoint(true);
    Pointer()->SetStyle(psRectangle);
}

int TGanttSeries::AddGantt(double Start, double End, double Y, const AnsiString& Label) {
    return AddGanttColor(Start, End, Y, Label, clPlotAuto);
}

// The end date is left as the list's pending value for the point that AddXY adds next, so it must
// be set before that call.
int TGanttSeries::AddGanttColor(double Start, double End, double Y, const AnsiString& Label, TColor Color) {
    FEndValues->PendingValue = End;
    return AddXY(Start, Y, Label, Color);
}

int TGanttSeries::AddXY(double X, double Y, const AnsiString& Label, TColor Color) {
    // Points read from the stream keep the next task they were stored with.
    if (!FReadingPoints) FNextTask->PendingValue = -1;
    return TPointSeries::AddXY(X, Y, Label, Color);
}

// The bar is a pointer drawn around its middle. With a start at pixel 100 and an end at 160, h is
// 30 and the centre is 130. A hidden pointer also hides the connecting line.
void TGanttSeries::DrawValue(int ValueIndex) {
    TCanvas3D* canvas = Canvas3D();
    if (!canvas || !Pointer()->Visible()) return;
    const TColor color = GetValueColor(ValueIndex);
    Pointer()->PrepareCanvas(canvas, color);
    const int x0 = CalcXPos(ValueIndex);
    const int x1 = CalcXPosValue(FEndValues->GetValue(ValueIndex));
    const int y = CalcYPos(ValueIndex);
    const int h = (x1 - x0) / 2;
    Pointer()->DrawPointer(canvas, Is3D(), x0 + h, y, h, Pointer()->VertSize(), color, PointerStyle(ValueIndex));
    if (!ConnectingPen()->Visible()) return;
    // The list stores indexes as doubles, hence the rounding. Written this way round, the test
    // rejects -1, indexes past the last point and also NaN, before the cast to int.
    const double next = std::round(FNextTask->GetValue(ValueIndex));
    if (!(next >= 0 && next < Count())) return;
    const int n = static_cast<int>(next);
    const int xn = CalcXPos(n), yn = CalcYPos(n);
    // The connector has three parts that bend halfway between this task's end and the next one's
    // start: from 160 to 200 the vertical part stands at 180.
    const int m = x1 + (xn - x1) / 2;
    canvas->AssignVisiblePen(ConnectingPen());
    canvas->Brush()->SetStyle(bsClear);
    canvas->LineWithZ(x1, y, m, y, MiddleZ);
    canvas->LineWithZ(m, y, m, yn, MiddleZ);
    canvas->LineWithZ(m, yn, xn, yn, MiddleZ);
}

// The flag makes AddXY leave the pending next task alone while points are read. It is cleared on
// an exception too; otherwise tasks added later would no longer start at -1.
void TGanttSeries::ReadData(TStream* Stream) {
    FReadingPoints = true;
    try {
        TPointSeries::ReadData(Stream);
    } catch (...) {
        FReadingPoints = false;
        throw;
    }
    FReadingPoints = false;
}

// The hit area runs from the start pixel to the end pixel inclusive, and vertically to less than
// VertSize from the row's centre.
bool TGanttSeries::ClickedPointer(int ValueIndex, int PX, int PY, int ClickX, int ClickY) {
    const int end = CalcXPosValue(FEndValues->GetValue(ValueIndex));
    return PX <= ClickX && ClickX <= end && std::abs(PY - ClickY) < Pointer()->VertSize();
}

// Moves the mark by half the distance from the arrow start to the bar's end, and down by half its
// own height, before the base class draws it.
void TGanttSeries::DrawMark(int ValueIndex, const AnsiString& St, TSeriesMarkPosition& APosition) {
    const int end = CalcXPosValue(FEndValues->GetValue(ValueIndex));
    APosition.TopLeft.x += (end - APosition.ArrowStart.x) / 2;
    APosition.TopLeft.y += APosition.Height / 2;
    TPointSeries::DrawMark(ValueIndex, St, APosition);
}

// The X values hold only start dates, so the end dates are compared as well: a last task from 10
// to 25 needs an axis up to 25.
double TGanttSeries::MaxXValue() { return std::max(TPointSeries::MaxXValue(), FEndValues->GetMaxValue()); }

bool TGanttSeries::IsValidSourceOf(TChartSeries* Value) {
    return Value != this && dynamic_cast<TGanttSeries*>(Value) != nullptr;
}

void TGanttSeries::AddSampleValues(int NumValues, bool) {
    const AnsiString* labels[10] = {&PlotMsg_GanttSample1, &PlotMsg_GanttSample2, &PlotMsg_GanttSample3,
                                    &PlotMsg_GanttSample4, &PlotMsg_GanttSample5, &PlotMsg_GanttSample6,
                                    &PlotMsg_GanttSample7, &PlotMsg_GanttSample8, &PlotMsg_GanttSample9,
                                    &PlotMsg_GanttSample10};
    // The loop below includes k, so at most NumValues tasks are added, and never more than 30.
    const int k = std::min(NumValues - 1, RandomValue(20) + 10);
    const double today = Date();
    for (int i = 0; i <= k; ++i) {
        const double start = today + 3 * i + RandomValue(5);
        const double end = start + 9 + RandomValue(16);
        const int t = AddGantt(start, end, i % 10, *labels[i % 10]);
        // Links the new task to the first earlier one that has no next task yet and ends before
        // this one starts. The break gives each new task at most one predecessor.
        for (int j = 0; j < Count(); ++j) {
            if (j == t) continue;
            if (FNextTask->GetValue(j) == -1 && FEndValues->GetValue(j) < start) {
                FNextTask->SetValue(j, t);
                break;
            }
        }
    }
}

void TGanttSeries::PrepareForGallery(bool IsEnabled) {
    TPointSeries::PrepareForGallery(IsEnabled);
    SetColorEachPoint(IsEnabled);
    Pointer()->SetVertSize(3);
    Pointer()->Gradient()->SetVisible(true);
}

// Only another gantt series supplies a connecting pen; whatever the source is, the base class gets
// its turn afterwards.
void TGanttSeries::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TGanttSeries*>(Source)) ConnectingPen()->Assign(s->ConnectingPen());
    TPointSeries::Assign(Source);
}

void PlotGanttInitialization() {
    RegisterPlotSeries(TGanttSeries::StaticClass(), &PlotMsg_GalleryGantt, &PlotMsg_GalleryStandard, 1);
}
void PlotGanttFinalization() { UnRegisterPlotSeries({TGanttSeries::StaticClass()}); }
