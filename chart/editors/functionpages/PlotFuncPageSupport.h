// PlotFuncPageSupport: small routines the function and financial series
// pages share: the texts of numbers and the function page that owns an option page.
#pragma once

#include "chart/editors/dialogs/PlotPenDlg.h"
#include "platform/rtl/SysUtils.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/StdEdit.h"

#include <cmath>
#include <limits>
#include <string>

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
