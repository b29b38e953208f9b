// PlotChartListening: an editor page's place among a chart's listeners.
#include "chart/editors/editor/PlotChartListening.h"

#include "chart/engine/PlotEngine.h"

// Outlives the page when the chart still holds it: the page cuts it loose.
class TPlotChartListening::TListener : public IPlotEventListener {
public:
    explicit TListener(TPlotChartListening* Owner) : FOwner(Owner) {}
    void PlotEvent(TPlotEvent* Event) override {
        if (auto* e = dynamic_cast<TPlotSeriesEvent*>(Event); e && FOwner && FOwner->FOnSeriesEvent)
            FOwner->FOnSeriesEvent(e->Event, e->Series);
    }
    TPlotChartListening* FOwner;
};

TPlotChartListening::TPlotChartListening(TComponent* Page, TSeriesEvent OnSeriesEvent)
    : FPage(Page), FOnSeriesEvent(std::move(OnSeriesEvent)) {}

TPlotChartListening::~TPlotChartListening() { ListenTo(nullptr); }

void TPlotChartListening::Drop() {
    if (FListener) FListener->FOwner = nullptr;
    FListener.reset();
}

void TPlotChartListening::ListenTo(TCustomAxisPanel* Chart) {
    if (FChart == Chart) return;
    if (FChart) {
        if (FListener) FChart->RemoveListener(FListener);
        FChart->RemoveFreeNotification(FPage);
    }
    FChart = Chart;
    if (!Chart) {
        Drop();
        return;
    }
    if (!FListener) FListener = std::make_shared<TListener>(this);
    Chart->Listeners()->Add(FListener);
    Chart->FreeNotification(FPage);
}

void TPlotChartListening::Removed(TComponent* AComponent) {
    if (!AComponent || AComponent != static_cast<TComponent*>(FChart)) return;
    // The chart is going: nothing left to leave.
    FChart = nullptr;
    Drop();
}
