// PlotTransposeTool (editor page): the grid transpose tool page.
#include "chart/editors/toolpages/PlotTransposeTool.h"

#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/editors/toolpages/PlotToolPageKit.h"
#include "chart/series/DizOzadu.h"
#include "chart/tools/PlotTransposeTool.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdComboBox.h"

// Runs the page of a tool that transposes a grid series. Showing the page lists the chart's grid
// series and selects the tool's own; choosing another one binds it to the tool, and the button
// then transposes it. The button is enabled exactly while the list has a selection, which both
// FormShow and CBSeriesChange bring up to date.
KW_IMPLEMENT_CLASS(TGridTransposeToolEdit)
void TGridTransposeToolEdit::DescribeClass(TClassBuilder<TGridTransposeToolEdit>& c) {
    using T = TGridTransposeToolEdit;
    c.Field("CBSeries", &T::CBSeries);
    c.Field("BTranspose", &T::BTranspose);
    c.Method("FormShow", &T::FormShow);
    c.Method("CBSeriesChange", &T::CBSeriesChange);
    c.Method("BTransposeClick", &T::BTransposeClick);
}

TGridTransposeToolEdit::TGridTransposeToolEdit(TComponent* AOwner) : TForm(AOwner) {
    using T = TGridTransposeToolEdit;
    SetCaption("Grid transpose");
    SetAlign(alClient);
    // A local helper is enough, since the layout is needed only while the two controls are
    // created; they belong to the page, not to it.
    TToolPageLayout layout(this, this);
    CBSeries = layout.Combo("CBSeries", "&Grid 3D Series:", {}, TNotifyEvent(this, &T::CBSeriesChange));
    BTranspose = layout.Button<TButton>("BTranspose", "&Transpose now", TNotifyEvent(this, &T::BTransposeClick));
    BTranspose->SetEnabled(false);
    OnShow = TNotifyEvent(this, &T::FormShow);
}

TGridTransposeTool* TGridTransposeToolEdit::Tool() const {
    return PlotPageElement<TGridTransposeTool>(const_cast<TGridTransposeToolEdit*>(this));
}

void TGridTransposeToolEdit::FormShow(TObject*) {
    TGridTransposeTool* tool = Tool();
    // Cleared before the tool is checked, so a page without a tool or chart shows an empty list
    // rather than the entries of an earlier show.
    CBSeries->Items()->Clear();
    if (tool && tool->ParentChart()) {
        TCustomAxisPanel* chart = tool->ParentChart();
        // Series of other kinds are left out, which means an entry's position differs from the
        // series' index in the chart; the entry's object is what identifies it.
        for (int i = 0; i < chart->SeriesCount(); ++i)
            if (auto* grid = dynamic_cast<TCustom3DGridSeries*>(chart->Series(i)))
                CBSeries->Items()->AddObject(SeriesTitleOrName(grid), grid);
        SelectItemObject(CBSeries, tool->Series());
    }
    BTranspose->SetEnabled(CBSeries->ItemIndex() >= 0);
}

void TGridTransposeToolEdit::CBSeriesChange(TObject*) {
    if (TGridTransposeTool* tool = Tool())
        tool->SetSeries(dynamic_cast<TCustom3DGridSeries*>(SelectedItemObject(CBSeries)));
    BTranspose->SetEnabled(CBSeries->ItemIndex() >= 0);
}

void TGridTransposeToolEdit::BTransposeClick(TObject*) {
    TGridTransposeTool* tool = Tool();
    // Checked again at the click, because the tool or its series may have gone since the button
    // was enabled.
    if (tool && tool->Series()) tool->Transpose();
}
