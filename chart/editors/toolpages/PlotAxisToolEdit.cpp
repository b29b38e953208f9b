// PlotAxisToolEdit: the axis tool page.
#include "chart/editors/toolpages/PlotAxisToolEdit.h"

#include "chart/editors/chartpages/PlotEdiAxis.h"
#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/engine/PlotEngine.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdComboBox.h"

// Builds the axis list and pen button shared by the axis tool pages and ties them to the bound
// tool. Showing the form fills the list from the tool's chart, selects its axis and links its pen;
// picking an item sends the axis back to the tool. The tool is looked up on each use, not stored.
KW_IMPLEMENT_CLASS(TAxisToolEditor)
void TAxisToolEditor::DescribeClass(TClassBuilder<TAxisToolEditor>& c) {
    using T = TAxisToolEditor;
    c.Field("Panel1", &T::Panel1);
    c.Field("Label1", &T::Label1);
    c.Field("CBAxis", &T::CBAxis);
    c.Field("BPen", &T::BPen);
    c.Method("FormShow", &T::FormShow);
    c.Method("CBAxisChange", &T::CBAxisChange);
}

TAxisToolEditor::TAxisToolEditor(TComponent* AOwner) : TForm(AOwner), FLayout(this, this, 8, 72) {
    SetCaption("Axis tool");
    SetBorderStyle(bsDialog);
    SetClientWidth(360);
    SetClientHeight(300);
    Panel1 = new TPanel(this);
    static_cast<TComponent*>(Panel1)->SetName("Panel1");
    Panel1->SetCaption("");
    Panel1->SetBevelOuter(bvNone);
    Panel1->SetHeight(66);
    Panel1->SetParent(this);
    Panel1->SetAlign(alTop);
    TToolPageLayout top(this, Panel1);
    CBAxis = top.Combo("CBAxis", "&Axis:", {}, TNotifyEvent(this, &TAxisToolEditor::CBAxisChange));
    // Found by name, so this must follow the Combo call that creates the list and its label.
    Label1 = static_cast<TLabel*>(FindComponent("CBAxisLabel"));
    BPen = top.Button<TButtonPen>("BPen", "&Border...");
    OnShow = TNotifyEvent(this, &TAxisToolEditor::FormShow);
}

TPlotCustomToolAxis* TAxisToolEditor::AxisTool() const {
    return PlotPageElement<TPlotCustomToolAxis>(const_cast<TAxisToolEditor*>(this));
}

void TAxisToolEditor::FormShow(TObject*) {
    TPlotCustomToolAxis* tool = AxisTool();
    // With no tool the controls stay as they are.
    if (!tool) return;
    PlotAddAxes(tool->ParentChart(), CBAxis->Items(), false);
    // The list must be filled first, as this index points into it; CBAxisChange uses
    // ToolAxisOfItem for the way back.
    CBAxis->SetItemIndex(ToolAxisItemIndex(tool->ParentChart(), tool->Axis()));
    BPen->LinkPen(tool->Pen());
    // A tool that doesn't publish a Pen property gets no border button.
    BPen->SetVisible(IsPublishedProp(tool, "Pen"));
}

void TAxisToolEditor::CBAxisChange(TObject*) {
    if (TPlotCustomToolAxis* tool = AxisTool()) tool->SetAxis(ToolAxisOfItem(tool->ParentChart(), CBAxis->ItemIndex()));
}
