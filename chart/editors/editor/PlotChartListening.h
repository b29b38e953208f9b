// PlotChartListening: an editor page's place among a chart's listeners. The
// page hears the chart's series events while it listens to that chart, and
// no more once it listens to another chart, to none, or the chart is gone.
#pragma once

#include <functional>
#include <memory>

class TChartSeries;
class TComponent;
class TCustomAxisPanel;
class IPlotEventListener;

class TPlotChartListening {
public:
    using TSeriesEvent = std::function<void(int Event, TChartSeries* Series)>;
    // Page is told when the chart goes (its Notification must call Removed).
    TPlotChartListening(TComponent* Page, TSeriesEvent OnSeriesEvent);
    ~TPlotChartListening();
    TPlotChartListening(const TPlotChartListening&) = delete;
    TPlotChartListening& operator=(const TPlotChartListening&) = delete;

    TCustomAxisPanel* Chart() const { return FChart; }
    // Leaves the chart listened to and listens to Chart (nil: to none).
    void ListenTo(TCustomAxisPanel* Chart);
    // From the page's Notification: the chart going ends the listening.
    void Removed(TComponent* AComponent);

private:
    class TListener;
    void Drop();
    TComponent* FPage;
    TSeriesEvent FOnSeriesEvent;
    TCustomAxisPanel* FChart = nullptr;
    std::shared_ptr<TListener> FListener;
};
