// PlotToolSeriesEdit: the series tool page.
#include "chart/editors/toolpages/PlotToolSeriesEdit.h"

#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/engine/PlotEngine.h"
#include "chart/engine/PlotConst.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdComboBox.h"

// Runs the page of a tool bound to one series. Showing the page fills the list from the tool's
// chart and selects the tool's series, and choosing an entry writes that entry's series to the
// tool. The entries carry the series as their objects, so no index has to be translated.
KW_IMPLEMENT_CLASS(TSeriesToolEditor)
void TSeriesToolEditor::DescribeClass(TClassBuilder<TSeriesToolEditor>& c) {
    using T = TSeriesToolEditor;
    c.Field("Label1", &T::Label1);
    c.Field("CBSeries", &T::CBSeries);
    c.Method("FormShow", &T::FormShow);
    c.Method("CBSeriesChange", &T::CBSeriesChange);
}

TSeriesToolEditor::TSeriesToolEditor(TComponent* AOwner) : TForm(AOwner), FLayout(this, this) {
    SetCaption("Series tool");
    SetClientWidth(340);
    SetClientHeight(260);
    SetAlign(alClient);
    CBSeries = FLayout.Combo("CBSeries", "&Series:", {}, TNotifyEvent(this, &TSeriesToolEditor::CBSeriesChange));
    // Combo() names its label after the control with "Label" added, and the page owns it, so it is
    // found here by that name. Renaming the combo means changing this string too.
    Label1 = static_cast<TLabel*>(FindComponent("CBSeriesLabel"));
    OnShow = TNotifyEvent(this, &TSeriesToolEditor::FormShow);
}

TPlotCustomToolSeries* TSeriesToolEditor::SeriesTool() const {
    return PlotPageElement<TPlotCustomToolSeries>(const_cast<TSeriesToolEditor*>(this));
}

void TSeriesToolEditor::FillSeriesCombo(TComboBox* Combo, TChartSeries* Selected, TCustomAxisPanel* Chart) {
    TStrings* items = Combo->Items();
    items->Clear();
    if (Chart) FillSeriesItems(items, Chart->SeriesList());
    // Inserted after the series have been filled in, so that "(none)" is entry 0 whatever the list
    // holds.
    items->InsertObject(0, PlotMsg_None, nullptr);
    Combo->SetEnabled(Chart && Chart->SeriesCount() > 0);
    SelectItemObject(Combo, Selected);
    // A null selection is mapped to "(none)" explicitly. A series that is not in the list leaves
    // nothing selected.
    if (!Selected) Combo->SetItemIndex(0);
}

void TSeriesToolEditor::FormShow(TObject*) {
    if (TPlotCustomToolSeries* tool = SeriesTool()) FillSeriesCombo(CBSeries, tool->Series(), tool->ParentChart());
}

void TSeriesToolEditor::CBSeriesChange(TObject*) {
    if (TPlotCustomToolSeries* tool = SeriesTool())
        tool->SetSeries(dynamic_cast<TChartSeries*>(SelectedItemObject(CBSeries)));
}
