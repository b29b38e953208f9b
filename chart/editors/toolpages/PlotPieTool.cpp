// PlotPieTool (editor page): the pie tool page.
#include "chart/editors/toolpages/PlotPieTool.h"

#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/editors/toolpages/PlotToolPageKit.h"
#include "chart/engine/PlotConst.h"
#include "chart/series/PlotPie.h"
#include "chart/tools/PlotPieTool.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdComboBox.h"

// Edits a TPieTool: the pie it acts on, its style and its pen. FormShow rebuilds the series list
// from the tool's chart each time the page is shown, so series added or deleted in between are
// picked up, and then selects the current one. A choice in the list or the radio group is written
// to the tool at once, and the pen button works on the linked pen. Without a tool FormShow stops
// early and the handlers do nothing.
KW_IMPLEMENT_CLASS(TPieToolEditor)
void TPieToolEditor::DescribeClass(TClassBuilder<TPieToolEditor>& c) {
    using T = TPieToolEditor;
    c.Field("Label1", &T::Label1);
    c.Field("CBPieSeries", &T::CBPieSeries);
    c.Field("RGStyle", &T::RGStyle);
    c.Field("BPen", &T::BPen);
    c.Method("FormShow", &T::FormShow);
    c.Method("CBPieSeriesChange", &T::CBPieSeriesChange);
    c.Method("RGStyleClick", &T::RGStyleClick);
}

TPieToolEditor::TPieToolEditor(TComponent* AOwner) : TForm(AOwner) {
    using T = TPieToolEditor;
    SetCaption("Pie tool");
    SetAlign(alClient);
    TToolPageLayout layout(this, this);
    CBPieSeries = layout.Combo("CBPieSeries", "Pie", {}, TNotifyEvent(this, &T::CBPieSeriesChange));
    // The combo row creates its label itself, so the label is fetched by name; FormShow uses
    // Label1 without a null test.
    Label1 = static_cast<TLabel*>(FindComponent("CBPieSeriesLabel"));
    RGStyle = new TRadioGroup(this);
    static_cast<TComponent*>(RGStyle)->SetName("RGStyle");
    RGStyle->SetCaption("&Style:");
    RGStyle->SetBounds(8, layout.Top(), 200, 44);
    RGStyle->SetParent(this);
    RGStyle->SetColumns(2);
    RGStyle->Items()->Add("Focus");
    RGStyle->Items()->Add("Explode");
    RGStyle->OnClick = TNotifyEvent(this, &T::RGStyleClick);
    layout.Skip(50);
    BPen = layout.Button<TButtonPen>("BPen", "&Border...");
    OnShow = TNotifyEvent(this, &T::FormShow);
}

TPieTool* TPieToolEditor::Tool() const { return PlotPageElement<TPieTool>(const_cast<TPieToolEditor*>(this)); }

void TPieToolEditor::FormShow(TObject*) {
    Label1->SetCaption(PlotMsg_GalleryPie);
    TPieTool* tool = Tool();
    if (!tool) return;
    FLoading = true;
    CBPieSeries->Items()->Clear();
    TCustomAxisPanel* chart = tool->ParentChart();
    // Only pie series are listed, each with its object: a chart of a bar, a pie and a line gives
    // one item. Item indexes therefore differ from series indexes, and the change handler goes by
    // the object.
    if (chart)
        for (int i = 0; i < chart->SeriesCount(); ++i)
            if (auto* pie = dynamic_cast<TPieSeries*>(chart->Series(i)))
                CBPieSeries->Items()->AddObject(SeriesTitleOrName(pie), pie);
    CBPieSeries->SetEnabled(chart && chart->SeriesCount() > 0);
    SelectItemObject(CBPieSeries, tool->Series());
    RGStyle->SetItemIndex(tool->Style);
    BPen->LinkPen(tool->Pen());
    FLoading = false;
}

void TPieToolEditor::CBPieSeriesChange(TObject*) {
    if (TPieTool* tool = Tool()) tool->SetSeries(dynamic_cast<TChartSeries*>(SelectedItemObject(CBPieSeries)));
}
void TPieToolEditor::RGStyleClick(TObject*) {
    if (TPieTool* tool = Tool(); tool && !FLoading && RGStyle->ItemIndex() >= 0)
        tool->Style = static_cast<TPieToolStyle>(RGStyle->ItemIndex());
}
