// PlotExtraLegendTool (editor page): the extra legend tool page.
#include "chart/editors/toolpages/PlotExtraLegendTool.h"

#include "chart/tools/PlotExtraLegendTool.h"
#include "platform/stdctrls/StdButtons.h"

// Offers the series choice of the base page and a button that opens a legend editor on the tool's
// own legend. The editor is reached through the PlotToolPageLegendDialog hook, so this page does
// not depend on the dialog itself.
KW_IMPLEMENT_CLASS(TExtraLegendEditor)
void TExtraLegendEditor::DescribeClass(TClassBuilder<TExtraLegendEditor>& c) {
    using T = TExtraLegendEditor;
    c.Field("Button1", &T::Button1);
    c.Method("FormShow", &T::FormShow);
    c.Method("Button1Click", &T::Button1Click);
}

TExtraLegendEditor::TExtraLegendEditor(TComponent* AOwner) : TSeriesToolEditor(AOwner) {
    Button1 = FLayout.Button<TButton>("Button1", "&Edit Legend...", TNotifyEvent(this, &TExtraLegendEditor::Button1Click));
    OnShow = TNotifyEvent(this, &TExtraLegendEditor::FormShow);
}

void TExtraLegendEditor::FormShow(TObject* Sender) {
    TSeriesToolEditor::FormShow(Sender);
    // Without a hook the button could do nothing, so it is greyed.
    Button1->SetEnabled(PlotToolPageLegendDialog != nullptr);
}

void TExtraLegendEditor::Button1Click(TObject*) {
    auto* tool = dynamic_cast<TExtraLegendTool*>(SeriesTool());
    // The enabled state says nothing about the tool, so both are tested here.
    if (tool && PlotToolPageLegendDialog) PlotToolPageLegendDialog(this, tool->Legend());
}
