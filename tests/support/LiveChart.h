// LiveChart: the main window's live temperature chart as its form places it
// (hot side on the left axis in the upper 48 %, cold side on a custom axis
// from 51 % down, fixed ranges, bottom axis of point numbers), and the
// main window's way of feeding it: a point a tick, ranges from the values,
// scrolling by 50 points once 500 are kept.
#pragma once

#include "chart/engine/Chart.h"
#include "chart/engine/PlotSeries.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/win/Forms.h"

#include <algorithm>
#include <cmath>

// The series class the live chart's form names.
#define KW_LIVE_SERIES_CLASS "TLineSeries"

inline const char* LiveChartForm() {
    static const AnsiString text = AnsiString(R"(object LiveChartForm: TForm
  Left = 0
  Top = 0
  Width = 260
  Height = 200
  object Chart_Tcoldhot: TChart
    Left = 0
    Top = 0
    Width = 247
    Height = 166
    BackWall.Color = clWhite
    Legend.Visible = False
    MarginRight = 5
    LeftAxis.Automatic = False
    LeftAxis.AutomaticMaximum = False
    LeftAxis.AutomaticMinimum = False
    LeftAxis.Axis.Color = clRed
    LeftAxis.EndPosition = 48.0
    LeftAxis.LabelsOnAxis = False
    LeftAxis.Maximum = 80.0
    LeftAxis.Minimum = -20.0
    LeftAxis.Title.Caption = 'Thot, C'
    BottomAxis.Automatic = False
    BottomAxis.AutomaticMaximum = False
    BottomAxis.AutomaticMinimum = False
    BottomAxis.AxisValuesFormat = '#,##0.##'
    BottomAxis.LabelsFont.Height = -9
    BottomAxis.Maximum = 500.0
    BottomAxis.Minimum = 1.0
    BottomAxis.MinorTickCount = 4
    BottomAxis.Title.Caption = 'Points'
    CustomAxes = <
      item
        Automatic = False
        AutomaticMaximum = False
        AutomaticMinimum = False
        Axis.Color = clBlue
        Horizontal = False
        OtherSide = False
        Maximum = 80.0
        Minimum = -20.0
        MinorGrid.Color = clBlue
        MinorGrid.Visible = True
        LabelsOnAxis = False
        StartPosition = 51.0
        Title.Angle = 90
        Title.Caption = 'Tcold, C'
      end>
    View3D = False
    object Series1: )") + KW_LIVE_SERIES_CLASS + R"(
      SeriesColor = clRed
      Title = 'T1'
    end
    object Series2: )" + KW_LIVE_SERIES_CLASS + R"(
      SeriesColor = clBlue
      Title = 'T2'
      VertAxis = aCustomVertAxis
      CustomVertAxis = 0
    end
  end
end
)";
    return text.c_str();
}

struct LiveChart {
    static constexpr int KeepPoints = 500;
    static constexpr int ScrollPoints = 50;

    TForm form{nullptr};
    TChart* chart = nullptr;
    TChartSeries* hot = nullptr;
    TChartSeries* cold = nullptr;

    LiveChart() {
        static const bool registered = RegisterFormResource("TLiveChartForm", LiveChartForm());
        (void)registered;
        RegisterClasses({TLineSeries::StaticClass()});
        ReadComponentRes("TLiveChartForm", &form);
        chart = dynamic_cast<TChart*>(form.FindComponent("Chart_Tcoldhot"));
        hot = chart->GetSeries(0);
        cold = chart->GetSeries(1);
    }

    static double NextX(TChartSeries* s) { return s->Count() ? s->XValues()->Last() + 1 : 1; }
    static void FitRange(TChartSeries* s, TChartAxis* axis) {
        const double lo = s->YValues()->GetMinValue(), hi = s->YValues()->GetMaxValue();
        axis->SetMinMax(lo - std::fabs(0.2 * lo), hi + std::fabs(0.2 * hi));
    }
    // One tick of the main window: a hot and a cold reading.
    void AddReading(double t1, double t2) {
        hot->AddXY(NextX(hot), t1, "", clRed);
        FitRange(hot, chart->LeftAxis());
        if (hot->Count() >= KeepPoints) Scroll();
        cold->AddXY(NextX(cold), t2, "", clBlue);
        FitRange(cold, chart->CustomAxes()->Get(0));
    }
    void Scroll() {
        hot->Delete(0, std::min(ScrollPoints, hot->Count()));
        cold->Delete(0, std::min(ScrollPoints, cold->Count()));
        const double last = hot->XValues()->Last();
        chart->BottomAxis()->SetMinMax(last - KeepPoints + ScrollPoints, last + ScrollPoints);
    }
};
