// PlotSeriesBandTool (editor page): the series band tool page.
#include "chart/editors/toolpages/PlotSeriesBandTool.h"

#include "chart/editors/dialogs/PlotBrushDlg.h"
#include "chart/editors/dialogs/PlotEdiGrad.h"
#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/tools/PlotSeriesBandTool.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdComboBox.h"
#include "platform/stdctrls/StdEdit.h"

// Builds the editor page of a band tool on top of the series page it derives from: the inherited
// list picks the first series, CBSeries2 the second, and the other controls edit the band's look.
// Each control handler looks the tool up again through Tool(), so with no band tool bound it does
// nothing. FormShow loads the tool's values into the controls, and FLoading keeps the check box
// and transparency handlers from writing those values straight back.
KW_IMPLEMENT_CLASS(TSeriesBandToolEdit)
void TSeriesBandToolEdit::DescribeClass(TClassBuilder<TSeriesBandToolEdit>& c) {
    using T = TSeriesBandToolEdit;
    c.Field("CBSeries2", &T::CBSeries2);
    c.Field("Button1", &T::Button1);
    c.Field("CBDrawBehindSeries", &T::CBDrawBehindSeries);
    c.Field("BPen", &T::BPen);
    c.Field("BGradient", &T::BGradient);
    c.Field("ETransp", &T::ETransp);
    c.Field("UDTransp", &T::UDTransp);
    c.Method("FormShow", &T::FormShow);
    c.Method("CBSeries2Change", &T::CBSeries2Change);
    c.Method("Button1Click", &T::Button1Click);
    c.Method("CBDrawBehindSeriesClick", &T::CBDrawBehindSeriesClick);
    c.Method("ETranspChange", &T::ETranspChange);
}

TSeriesBandToolEdit::TSeriesBandToolEdit(TComponent* AOwner) : TSeriesToolEditor(AOwner) {
    using T = TSeriesBandToolEdit;
    // The list starts empty because the series are known only once a tool is bound; FormShow fills
    // it.
    CBSeries2 = FLayout.Combo("CBSeries2", "S&eries 2:", {}, TNotifyEvent(this, &T::CBSeries2Change));
    Button1 = FLayout.Button<TButton>("Button1", "&Brush...", TNotifyEvent(this, &T::Button1Click));
    CBDrawBehindSeries = FLayout.Check("CBDrawBehindSeries", "&Draw Behind Series",
                                       TNotifyEvent(this, &T::CBDrawBehindSeriesClick));
    BPen = FLayout.Button<TButtonPen>("BPen", "&Pen...");
    BGradient = FLayout.Button<TButtonGradient>("BGradient", "&Gradient...");
    ETransp = FLayout.Number("ETransp", "UDTransp", "&Transparency:", 0, 100, TNotifyEvent(this, &T::ETranspChange),
                             UDTransp);
    // FormShow is not virtual, so the event set by the base constructor would run the base part
    // alone. It is pointed at this class's version, which calls the base one itself.
    OnShow = TNotifyEvent(this, &T::FormShow);
}

// Gives null for a bound series tool of another type as well as for no tool.
TSeriesBandTool* TSeriesBandToolEdit::Tool() const { return dynamic_cast<TSeriesBandTool*>(SeriesTool()); }

void TSeriesBandToolEdit::FormShow(TObject* Sender) {
    TSeriesToolEditor::FormShow(Sender);
    if (TSeriesBandTool* tool = Tool()) {
        // Set again at each show, because the previous one left it false and the setters below may
        // raise the change events.
        FLoading = true;
        FillSeriesCombo(CBSeries2, tool->Series2(), tool->ParentChart());
        CBDrawBehindSeries->SetChecked(tool->DrawBehindSeries());
        BPen->LinkPen(tool->Pen());
        BGradient->LinkGradient(tool->Gradient());
        UDTransp->SetPosition(tool->Transparency());
    }
    FLoading = false;
}

void TSeriesBandToolEdit::CBSeries2Change(TObject*) {
    // The "(none)" entry carries a null object, so choosing it passes null to SetSeries2.
    if (TSeriesBandTool* tool = Tool())
        tool->SetSeries2(dynamic_cast<TChartSeries*>(SelectedItemObject(CBSeries2)));
}
void TSeriesBandToolEdit::Button1Click(TObject*) {
    if (TSeriesBandTool* tool = Tool()) EditChartBrush(this, tool->Brush());
}
void TSeriesBandToolEdit::CBDrawBehindSeriesClick(TObject*) {
    if (TSeriesBandTool* tool = Tool(); tool && !FLoading) tool->SetDrawBehind(CBDrawBehindSeries->Checked());
}
void TSeriesBandToolEdit::ETranspChange(TObject*) {
    if (TSeriesBandTool* tool = Tool(); tool && !FLoading) tool->SetTransparency(UDTransp->Position());
}
