/*
 * Collects tab captions in one pass over the page control, in page order.
 */
#include "support/SeriesEditorTabs.h"

#include "chart/editors/editor/PlotEdiSeri.h"
#include "platform/stdctrls/ComCtrls.h"

std::vector<std::string> SeriesEditorAddedTabs(TFormPlotSeries* Host) {
    std::vector<std::string> added;
    bool inside = false;
    for (int i = 0; i < Host->PageSeries->PageCount(); ++i) {
        TTabSheet* tab = Host->PageSeries->Pages(i);
        if (!tab->TabVisible()) continue;
        const std::string caption = tab->Caption().c_str();
        if (caption == "General") break;
        if (inside) added.push_back(caption);
        // Set after the push, so "Format" itself is left out; with no visible "Format" the result
        // is empty.
        if (caption == "Format") inside = true;
    }
    return added;
}
