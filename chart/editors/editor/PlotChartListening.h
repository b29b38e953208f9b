// PlotChartListening: an editor page's place among a chart's listeners. The
// page hears the chart's series events while it listens to that chart, and
// no more once it listens to another chart, to none, or the chart is gone.
// Also the listener that forwards every chart event to an editor control.
#pragma once

#include "chart/engine/PlotProcs.h"

#include <functional>
#include <memory>

class TChartSeries;
class TComponent;
class TCustomAxisPanel;

// Forwards a chart's events to Target's Handler while Target lives. The chart
// may hold the listener longer: Target sets Target to nil as it goes.
template <class T, void (T::*Handler)(TPlotEvent*)>
class TPlotEventForwarder : public IPlotEventListener {
public:
    explicit TPlotEventForwarder(T* Owner) : Target(Owner) {}
    void PlotEvent(TPlotEvent* Event) override {
        if (Target) (Target->*Handler)(Event);
    }
    T* Target;
};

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
