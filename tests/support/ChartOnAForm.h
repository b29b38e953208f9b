// ChartOnAForm: a chart at its real size (400 x 300) on a borderless form, for
// tests that read it back from the window or click it through mouse messages,
// in each of the views a user can set: flat, 3D seen square on, and 3D turned
// either way (a view turned to the left draws its points from the last).
#pragma once

#include "chart/engine/Chart.h"
#include "platform/gdi/WinGdi.h"
#include "platform/win/Forms.h"
#include "platform/win/WinUser.h"
#include "support/FormTest.h"

#include <vector>

class ChartOnAForm : public FormTest {
protected:
    // The form (FForm, not shown yet) and its chart, legend hidden.
    TChart* NewChartOnForm() {
        FForm = NewForm<TForm>(nullptr);
        FForm->SetBorderStyle(bsNone);
        FForm->SetBounds(20, 20, 420, 320);
        auto* chart = new TChart(FForm);
        chart->SetBounds(0, 0, 400, 300);
        chart->SetParent(FForm);
        chart->Legend()->SetVisible(false);
        return chart;
    }

    struct View {
        bool is3D, orthogonal;
        int rotation;
    };
    static constexpr View Views[] = {{false, true, 0}, {true, true, 345}, {true, false, 35}, {true, false, 325}};
    // Sets the view and draws the chart in it.
    void ShowView(TChart* chart, const View& v) {
        chart->SetView3D(v.is3D);
        chart->View3DOptions()->SetOrthogonal(v.orthogonal);
        chart->View3DOptions()->SetRotation(v.rotation);
        Settle();
    }

    // The value indexes the chart's series-click event names, in order.
    struct SeriesClicks : TObject {
        std::vector<int> indexes;
        explicit SeriesClicks(TChart* chart) { chart->OnClickSeries = TChartClickSeries(this, &SeriesClicks::Clicked); }
        void Clicked(TCustomChart*, TChartSeries*, int ValueIndex, TMouseButton, TShiftState, int, int) {
            indexes.push_back(ValueIndex);
        }
    };

    // What the shown chart's window holds, pixel for pixel.
    static void GrabChart(TChart* chart, TBitmap& seen) {
        seen.SetWidth(chart->Width());
        seen.SetHeight(chart->Height());
        HDC dc = GetDC(chart->Handle());
        BitBlt(seen.Canvas()->Handle(), 0, 0, chart->Width(), chart->Height(), dc, 0, 0, SRCCOPY);
        ReleaseDC(chart->Handle(), dc);
    }
};
