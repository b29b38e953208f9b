// PlotFuncPageSupport: small routines the function and financial series
// pages share: the element a page edits and the texts of numbers.
#pragma once

#include "chart/editors/dialogs/PlotPenDlg.h"
#include "platform/rtl/SysUtils.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/StdEdit.h"

#include <cmath>
#include <limits>
#include <string>

// The element the page edits: its binding (cleared when the element is
// freed), else a plain object in its Tag, as the two AddFormTo overloads give.
template <class T>
T* PlotPageElement(TCustomForm* Page) {
    if (T* e = PlotEditedElementAs<T>(Page)) return e;
    if (PlotEditedElement(Page) || !Page->Tag()) return nullptr;
    return dynamic_cast<T*>(reinterpret_cast<TObject*>(Page->Tag()));
}

// A period rounded to the nearest integer for an up-down, within int.
inline int PlotRoundedPeriod(double Value) {
    if (!std::isfinite(Value)) return 0;
    constexpr double top = std::numeric_limits<int>::max(), bottom = std::numeric_limits<int>::min();
    return static_cast<int>(std::lround(std::fmax(bottom, std::fmin(top, Value))));
}

class TChartSeries;
class TPlotFunction;

// The function page that owns an option page, its series and Apply.
// Enables the Apply button of the function page that owns Page (if any).
void PlotEnableFunctionApply(TCustomForm* Page);
// The series of the function page that owns Page, or nil.
TChartSeries* PlotFunctionPageSeries(TCustomForm* Page);
// Binds Function to the series of Page's function page when that series
// has no function yet.
void PlotAttachNewFunction(TCustomForm* Page, TPlotFunction* Function);
// The function class chosen on Page's function page, or nil.
TClass PlotFunctionPageClass(TCustomForm* Page);
