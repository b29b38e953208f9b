// SeriesEditorTabs: the tabs a series editor's page added. Compiled apart
// (tests/CMakeLists.txt) because it needs the page control's header, whose
// up-down names clash with the bar series' in the bar pages' tests.
#pragma once

#include <string>
#include <vector>

class TFormPlotSeries;

// The captions of the visible tabs between "Format" and "General".
std::vector<std::string> SeriesEditorAddedTabs(TFormPlotSeries* Host);
