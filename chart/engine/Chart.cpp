// Chart: registries, palettes and themes of the chart unit.
#include "chart/engine/Chart.h"

#include "chart/engine/PlotConst.h"
#include "platform/rtl/Math.h"

#include <algorithm>

TPlotSeriesTypes* PlotSeriesTypes = nullptr;
TPlotToolTypes* PlotToolTypes = nullptr;
TPlotThemeSelectorHook PlotThemeSelectorHook;

namespace {
// Registration may come before the chart unit's start-up in tests and tools:
// the lists are made on first use as well.
TPlotSeriesTypes& SeriesTypes() {
    if (!PlotSeriesTypes) PlotSeriesTypes = new TPlotSeriesTypes;
    return *PlotSeriesTypes;
}
TPlotToolTypes& ToolTypes() {
    if (!PlotToolTypes) PlotToolTypes = new TPlotToolTypes;
    return *PlotToolTypes;
}
}  // namespace

TPlotSeriesType* TPlotSeriesTypes::Find(TClass SeriesClass) const {
    for (TPlotSeriesType* t : FItems)
        if (t->SeriesClass == SeriesClass && !t->FunctionClass) return t;
    return nullptr;
}
void TPlotSeriesTypes::Delete(int Index) {
    delete FItems.at(static_cast<size_t>(Index));
    FItems.erase(FItems.begin() + Index);
}
void TPlotSeriesTypes::Clear() {
    for (TPlotSeriesType* t : FItems) delete t;
    FItems.clear();
}

int TPlotToolTypes::IndexOf(TClass Class) const {
    for (int t = 0; t < Count(); ++t)
        if (FItems[static_cast<size_t>(t)] == Class) return t;
    return -1;
}

void RegisterPlotSeriesFunction(TClass SeriesClass, TClass FunctionClass, const AnsiString* Description,
                                const AnsiString* GalleryPage, int NumGallerySeries) {
    if (SeriesClass) RegisterClass(SeriesClass);
    if (FunctionClass) RegisterClass(FunctionClass);
    TPlotSeriesTypes& types = SeriesTypes();
    for (int t = 0; t < types.Count(); ++t)
        if (types[t]->SeriesClass == SeriesClass && types[t]->FunctionClass == FunctionClass) return;
    auto* entry = new TPlotSeriesType;
    entry->SeriesClass = SeriesClass;
    entry->FunctionClass = FunctionClass;
    entry->Description = Description;
    entry->GalleryPage = GalleryPage;
    entry->NumGallerySeries = NumGallerySeries;
    types.Add(entry);
}

void RegisterPlotSeries(TClass SeriesClass, const AnsiString* Description, const AnsiString* GalleryPage,
                        int NumGallerySeries) {
    RegisterPlotSeriesFunction(SeriesClass, nullptr, Description, GalleryPage, NumGallerySeries);
}
void RegisterPlotSeries(TClass SeriesClass, const AnsiString* Description) {
    RegisterPlotSeries(SeriesClass, Description, &PlotMsg_GalleryStandard, 2);
}
void RegisterPlotFunction(TClass FunctionClass, const AnsiString* Description, const AnsiString* GalleryPage,
                          int NumGallerySeries) {
    RegisterPlotSeriesFunction(nullptr, FunctionClass, Description, GalleryPage, NumGallerySeries);
}
void RegisterPlotBasicFunction(TClass FunctionClass, const AnsiString* Description) {
    RegisterPlotFunction(FunctionClass, Description, &PlotMsg_GalleryStandard, 2);
}

namespace {
void UnRegister(std::initializer_list<TClass> Classes, bool Series) {
    if (!PlotSeriesTypes) return;
    for (TClass c : Classes)
        for (int t = PlotSeriesTypes->Count() - 1; t >= 0; --t) {
            TPlotSeriesType* e = PlotSeriesTypes->Get(t);
            if ((Series ? e->SeriesClass : e->FunctionClass) == c) PlotSeriesTypes->Delete(t);
        }
}
}  // namespace

void UnRegisterPlotSeries(std::initializer_list<TClass> Classes) { UnRegister(Classes, true); }
void UnRegisterPlotFunctions(std::initializer_list<TClass> Classes) { UnRegister(Classes, false); }

AnsiString GetGallerySeriesName(TChartSeries* Series) {
    if (TPlotSeriesType* t = SeriesTypes().Find(Series->ClassType())) return t->DescriptionText();
    return Series->ClassName();
}

void RegisterPlotTools(std::initializer_list<TClass> Classes) {
    for (TClass c : Classes) {
        if (ToolTypes().IndexOf(c) >= 0) continue;
        RegisterClass(c);
        ToolTypes().Add(c);
    }
}
void UnRegisterPlotTools(std::initializer_list<TClass> Classes) {
    for (TClass c : Classes) {
        const int i = ToolTypes().IndexOf(c);
        if (i >= 0) ToolTypes().Delete(i);
    }
}

void TColorPalettes::ApplyPalette(TCustomAxisPanel* Chart, int Index) { Chart->SetColorPaletteIndex(Index); }

void TColorPalettes::ApplyPalette(TCustomAxisPanel* Chart, const TColorArray& Palette) {
    Chart->ChartPalette = Palette;
    Chart->ColorPaletteChanged();
}

KW_IMPLEMENT_CLASS(TChartTheme)
void TChartTheme::DescribeClass(TClassBuilder<TChartTheme>&) {}

void ChartInitialization() {
    Randomize();
    SeriesTypes();
    ToolTypes();
}

void ChartFinalization() {
    delete PlotSeriesTypes;
    PlotSeriesTypes = nullptr;
    delete PlotToolTypes;
    PlotToolTypes = nullptr;
}
