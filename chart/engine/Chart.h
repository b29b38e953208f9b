// Chart: the chart unit's registries and palettes: the series-type registry
// (series and function classes with their gallery descriptions), the
// tool-type registry, giving a chart a named or a custom palette, the base
// of chart themes, and the unit's start-up and shut-down.
#pragma once

#include "chart/engine/PlotEngine.h"

#include <functional>
#include <initializer_list>
#include <vector>

// One registry entry. Description and page point at message-text variables,
// so a translation installed later shows in the galleries.
class TPlotSeriesType {
public:
    TClass SeriesClass = nullptr;
    TClass FunctionClass = nullptr;
    const AnsiString* Description = nullptr;
    const AnsiString* GalleryPage = nullptr;
    int NumGallerySeries = 2;
    AnsiString DescriptionText() const { return Description ? *Description : AnsiString(); }
    AnsiString GalleryPageText() const { return GalleryPage ? *GalleryPage : AnsiString(); }
};

class TPlotSeriesTypes {
public:
    ~TPlotSeriesTypes() { Clear(); }
    int Count() const { return static_cast<int>(FItems.size()); }
    TPlotSeriesType* Get(int Index) const { return FItems.at(static_cast<size_t>(Index)); }
    TPlotSeriesType* operator[](int Index) const { return Get(Index); }
    // The entry of the series class without a function; nullptr when none.
    TPlotSeriesType* Find(TClass SeriesClass) const;
    void Add(TPlotSeriesType* Item) { FItems.push_back(Item); }
    void Delete(int Index);
    void Clear();

private:
    std::vector<TPlotSeriesType*> FItems;
};

class TPlotToolTypes {
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    TClass Get(int Index) const { return FItems.at(static_cast<size_t>(Index)); }
    int IndexOf(TClass Class) const;
    void Add(TClass Class) { FItems.push_back(Class); }
    void Delete(int Index) { FItems.erase(FItems.begin() + Index); }
    void Clear() { FItems.clear(); }

private:
    std::vector<TClass> FItems;
};

extern TPlotSeriesTypes* PlotSeriesTypes;
extern TPlotToolTypes* PlotToolTypes;

void RegisterPlotSeriesFunction(TClass SeriesClass, TClass FunctionClass, const AnsiString* Description,
                                const AnsiString* GalleryPage, int NumGallerySeries);
void RegisterPlotSeries(TClass SeriesClass, const AnsiString* Description, const AnsiString* GalleryPage,
                        int NumGallerySeries);
// Page "Standard", two gallery series.
void RegisterPlotSeries(TClass SeriesClass, const AnsiString* Description);
void RegisterPlotFunction(TClass FunctionClass, const AnsiString* Description, const AnsiString* GalleryPage,
                          int NumGallerySeries);
void RegisterPlotBasicFunction(TClass FunctionClass, const AnsiString* Description);
void UnRegisterPlotSeries(std::initializer_list<TClass> Classes);
void UnRegisterPlotFunctions(std::initializer_list<TClass> Classes);
// The registered description of the series' class, else its class name.
AnsiString GetGallerySeriesName(TChartSeries* Series);
void RegisterPlotTools(std::initializer_list<TClass> Classes);
void UnRegisterPlotTools(std::initializer_list<TClass> Classes);

// Giving a chart a palette: TColorPalettes::ApplyPalette (PlotProcs.h), by
// index or by a list of colours; defined in this unit.

// The base of chart themes; the editor's themes derive from it.
class TChartTheme : public TPersistent {
    KW_CLASS(TChartTheme, TPersistent)
public:
    explicit TChartTheme(TCustomAxisPanel* AChart) : FChart(AChart) {}
    TCustomAxisPanel* Chart() const { return FChart; }
    virtual void Apply() {}
    virtual AnsiString Description() { return "Default"; }

private:
    TCustomAxisPanel* FChart;
};

// The editor's entry for choosing a theme for a chart; empty at start-up.
using TPlotThemeSelectorHook = std::function<void(TCustomAxisPanel* Chart)>;
extern TPlotThemeSelectorHook PlotThemeSelectorHook;

// Chart unit start-up: seeds the random numbers and creates the registries.
void ChartInitialization();
void ChartFinalization();
