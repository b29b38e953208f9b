// PlotGantt: the gantt series (TGanttSeries): a point series whose pointer is
// stretched into a bar from each task's start to its end date, with a
// connecting line to the task's next task.
#pragma once

#include "chart/engine/PlotSeries.h"

class TGanttSeries : public TPointSeries {
    KW_CLASS(TGanttSeries, TPointSeries)
public:
    explicit TGanttSeries(TComponent* AOwner);

    TChartValueList* StartValues() const { return XValues(); }
    void SetStartValues(TChartValueList* Value) { SetXValues(Value); }
    TChartValueList* EndValues() const { return FEndValues; }
    void SetEndValues(TChartValueList* Value) { FEndValues->Assign(Value); }
    // The index of each task's next task; -1 for none.
    TChartValueList* NextTask() const { return FNextTask; }
    void SetNextTask(TChartValueList* Value) { FNextTask->Assign(Value); }
    TChartPen* ConnectingPen() const { return Pen(); }
    void SetConnectingPen(TChartPen* Value) { SetPen(Value); }

    int AddGantt(double Start, double End, double Y, const AnsiString& Label = AnsiString());
    int AddGanttColor(double Start, double End, double Y, const AnsiString& Label = AnsiString(),
                      TColor Color = clPlotAuto);
    // Every task starts without a next task.
    int AddXY(double X, double Y, const AnsiString& Label = AnsiString(), TColor Color = clPlotAuto) override;

    AnsiString GetEditorClass() const override { return "TGanttSeriesEditor"; }
    void Assign(TPersistent* Source) override;
    void DrawMark(int ValueIndex, const AnsiString& St, TSeriesMarkPosition& APosition) override;
    void DrawValue(int ValueIndex) override;
    double MaxXValue() override;
    bool ClickedPointer(int ValueIndex, int PX, int PY, int ClickX, int ClickY) override;
    bool IsValidSourceOf(TChartSeries* Value) override;
    void ReadData(TStream* Stream) override;
    void PrepareForGallery(bool IsEnabled) override;
    void AddSampleValues(int NumValues, bool OnlyMandatory = false) override;

private:
    TChartValueList* FEndValues;
    TChartValueList* FNextTask;
    bool FReadingPoints = false;
};

// Unit start-up: registers the type in the series gallery.
void PlotGanttInitialization();
void PlotGanttFinalization();
