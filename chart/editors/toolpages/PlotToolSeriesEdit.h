// PlotToolSeriesEdit: the page of a tool bound to a series, TSeriesToolEditor:
// the "&Series:" list of the chart's series; the pages of the series tools
// build on it.
#pragma once

#include "chart/editors/toolpages/PlotToolPageKit.h"
#include "platform/win/Forms.h"

class TChartSeries;
class TComboBox;
class TCustomAxisPanel;
class TLabel;
class TPlotCustomToolSeries;

class TSeriesToolEditor : public TForm {
    KW_CLASS(TSeriesToolEditor, TForm)
public:
    explicit TSeriesToolEditor(TComponent* AOwner);

    // Fills Combo with the chart's series shown in the editor after a
    // "(none)" entry, enabled only with series, Selected's entry selected.
    static void FillSeriesCombo(TComboBox* Combo, TChartSeries* Selected, TCustomAxisPanel* Chart);

    TLabel* Label1 = nullptr;
    TComboBox* CBSeries = nullptr;

    void FormShow(TObject* Sender);
    void CBSeriesChange(TObject* Sender);

protected:
    // The bound tool; nil when none (or freed).
    TPlotCustomToolSeries* SeriesTool() const;
    // Places the pages' own controls under the series list.
    TToolPageLayout FLayout;
};
