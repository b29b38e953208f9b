// PlotDragMarksEdit: the drag marks tool page.
#include "chart/editors/toolpages/PlotDragMarksEdit.h"

#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotEngine.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdComboBox.h"

// Lets the user choose whose marks the tool drags and put moved marks back. The base page fills
// the series combo and finds the tool; FormShow runs after it and replaces the first entry. The
// button then acts on the tool's current series or, when it has none, on the whole chart.
KW_IMPLEMENT_CLASS(TDragMarksToolEditor)
void TDragMarksToolEditor::DescribeClass(TClassBuilder<TDragMarksToolEditor>& c) {
    using T = TDragMarksToolEditor;
    c.Field("Button1", &T::Button1);
    c.Method("FormShow", &T::FormShow);
    c.Method("Button1Click", &T::Button1Click);
}

TDragMarksToolEditor::TDragMarksToolEditor(TComponent* AOwner) : TSeriesToolEditor(AOwner) {
    Button1 = FLayout.Button<TButton>("Button1", "&Reset positions",
                                      TNotifyEvent(this, &TDragMarksToolEditor::Button1Click));
    OnShow = TNotifyEvent(this, &TDragMarksToolEditor::FormShow);
}

void TDragMarksToolEditor::FormShow(TObject* Sender) {
    TSeriesToolEditor::FormShow(Sender);
    // Without a series the tool drags the marks of every series.
    if (CBSeries->Items()->Count() > 0) {
        // Read before the delete, which can disturb the selection. One entry goes and one comes
        // in, so index 2 still names the same series; -1 becomes 0, the entry with no series
        // object.
        const int index = CBSeries->ItemIndex();
        CBSeries->Items()->Delete(0);
        CBSeries->Items()->InsertObject(0, PlotMsg_All, nullptr);
        CBSeries->SetItemIndex(index < 0 ? 0 : index);
    }
}

void TDragMarksToolEditor::Button1Click(TObject*) {
    TPlotCustomToolSeries* tool = SeriesTool();
    if (!tool) return;
    // A tool with neither a series nor a chart leaves everything as it is.
    if (TChartSeries* series = tool->Series()) {
        series->Marks()->ResetPositions();
    } else if (TCustomAxisPanel* chart = tool->ParentChart()) {
        for (int i = 0; i < chart->SeriesCount(); ++i) chart->Series(i)->Marks()->ResetPositions();
    }
}
