// PlotLegendScrollBar (editor page): the scroll bar tool page.
#include "chart/editors/toolpages/PlotLegendScrollBar.h"

#include "chart/editors/dialogs/PlotBrushDlg.h"
#include "chart/editors/dialogs/PlotEdiGrad.h"
#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/editors/toolpages/PlotToolPageKit.h"
#include "chart/tools/PlotLegendScrollBar.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdComboBox.h"
#include "platform/stdctrls/StdEdit.h"

// Edits the look and behaviour of a chart scroll bar: border, brushes, bevel, gradient, size and
// repeat. It is a plain form, not a series tool page, so it builds its own layout and finds its
// tool through PlotPageElement. FormShow loads the values and links the pen, colour and gradient
// buttons to the tool's objects; the other handlers write single values or open the brush dialog.
KW_IMPLEMENT_CLASS(TScrollbarEditor)
void TScrollbarEditor::DescribeClass(TClassBuilder<TScrollbarEditor>& c) {
    using T = TScrollbarEditor;
    c.Field("ButtonPen1", &T::ButtonPen1);
    c.Field("Button1", &T::Button1);
    c.Field("Button2", &T::Button2);
    c.Field("Button3", &T::Button3);
    c.Field("ComboBox1", &T::ComboBox1);
    c.Field("CBAuto", &T::CBAuto);
    c.Field("Edit1", &T::Edit1);
    c.Field("UpDown1", &T::UpDown1);
    c.Field("Edit2", &T::Edit2);
    c.Field("UpDown2", &T::UpDown2);
    c.Field("ButtonColor1", &T::ButtonColor1);
    c.Field("BGradient", &T::BGradient);
    c.Method("FormShow", &T::FormShow);
    c.Method("Button1Click", &T::Button1Click);
    c.Method("Button2Click", &T::Button2Click);
    c.Method("Button3Click", &T::Button3Click);
    c.Method("ComboBox1Change", &T::ComboBox1Change);
    c.Method("CBAutoClick", &T::CBAutoClick);
    c.Method("Edit1Change", &T::Edit1Change);
    c.Method("Edit2Change", &T::Edit2Change);
}

TScrollbarEditor::TScrollbarEditor(TComponent* AOwner) : TForm(AOwner) {
    using T = TScrollbarEditor;
    SetCaption("Scroll bar");
    SetAlign(alClient);
    TToolPageLayout layout(this, this);
    // Has no click handler: FormShow links it to the tool's pen. The colour and gradient buttons
    // below work alike.
    ButtonPen1 = layout.Button<TButtonPen>("ButtonPen1", "&Border...");
    Button1 = layout.Button<TButton>("Button1", "&Thumb...", TNotifyEvent(this, &T::Button1Click));
    Button2 = layout.Button<TButton>("Button2", "B&ack...", TNotifyEvent(this, &T::Button2Click));
    Button3 = layout.Button<TButton>("Button3", "A&rrows...", TNotifyEvent(this, &T::Button3Click));
    // The item order must match TBevelCut, where none, lowered and raised are 0, 1 and 2.
    ComboBox1 = layout.Combo("ComboBox1", "B&evel:", {"None", "Lowered", "Raised"}, TNotifyEvent(this, &T::ComboBox1Change));
    CBAuto = layout.Check("CBAuto", "A&uto-repeat", TNotifyEvent(this, &T::CBAutoClick));
    // The smallest size is 1, so the page cannot ask for a bar of no thickness.
    Edit1 = layout.Number("Edit1", "UpDown1", "&Size:", 1, 300, TNotifyEvent(this, &T::Edit1Change), UpDown1);
    Edit2 = layout.Number("Edit2", "UpDown2", "&Initial delay", 0, 5000, TNotifyEvent(this, &T::Edit2Change), UpDown2,
                          25, false);
    ButtonColor1 = layout.Button<TButtonColor>("ButtonColor1", "Back &Color...");
    BGradient = layout.Button<TButtonGradient>("BGradient", "&Gradient...");
    // Beside the first buttons, so the page fits the editor as it opens.
    ButtonColor1->SetBounds(144, ButtonPen1->Top(), 112, 25);
    BGradient->SetBounds(144, Button1->Top(), 112, 25);
    OnShow = TNotifyEvent(this, &T::FormShow);
}

TPlotScrollBar* TScrollbarEditor::Tool() const {
    // The lookup takes a non-const page, while Tool() is const; the cast bridges the two.
    return PlotPageElement<TPlotScrollBar>(const_cast<TScrollbarEditor*>(this));
}

void TScrollbarEditor::FormShow(TObject*) {
    if (TPlotScrollBar* tool = Tool()) {
        // Guards the fields below, whose setters can fire the change handlers.
        FLoading = true;
        ButtonPen1->LinkPen(tool->Pen());
        // TBevelCut has values past bvRaised that the combo does not list. They show as -1, no
        // selection, and ComboBox1Change ignores -1, so the tool's value is kept.
        ComboBox1->SetItemIndex(tool->Bevel() <= bvRaised ? static_cast<int>(tool->Bevel()) : -1);
        CBAuto->SetChecked(tool->AutoRepeat);
        UpDown1->SetPosition(tool->Size());
        UpDown2->SetPosition(tool->InitialDelay);
        // The tool itself is the object linked here, with the property found by name.
        ButtonColor1->LinkProperty(tool, "BackColor");
        BGradient->LinkGradient(tool->Gradient());
    }
    // Comes last, and also without a tool, so that later edits are let through.
    FLoading = false;
}

void TScrollbarEditor::Button1Click(TObject*) {
    // The dialog gets the tool's own thumb brush, so there is no result to copy back.
    if (TPlotScrollBar* tool = Tool()) EditChartBrush(this, tool->ThumbBrush());
}
void TScrollbarEditor::Button2Click(TObject*) {
    // The bar's general brush, which the page labels as its back.
    if (TPlotScrollBar* tool = Tool()) EditChartBrush(this, tool->Brush());
}
void TScrollbarEditor::Button3Click(TObject*) {
    // The arrows have a brush of their own, apart from thumb and back.
    if (TPlotScrollBar* tool = Tool()) EditChartBrush(this, tool->ArrowBrush());
}
void TScrollbarEditor::ComboBox1Change(TObject*) {
    if (TPlotScrollBar* tool = Tool(); tool && ComboBox1->ItemIndex() >= 0)
        tool->SetBevel(static_cast<TBevelCut>(ComboBox1->ItemIndex()));
}
void TScrollbarEditor::CBAutoClick(TObject*) {
    // A plain field, written only for a user's click and not while FormShow sets the box.
    if (TPlotScrollBar* tool = Tool(); tool && !FLoading) tool->AutoRepeat = CBAuto->Checked();
}
void TScrollbarEditor::Edit1Change(TObject*) {
    // Size goes through its setter, whereas the delay below is a plain field.
    if (TPlotScrollBar* tool = Tool(); tool && !FLoading) tool->SetSize(UpDown1->Position());
}
void TScrollbarEditor::Edit2Change(TObject*) {
    // The up-down holds the value within 0 to 5000, so no range test is made here.
    if (TPlotScrollBar* tool = Tool(); tool && !FLoading) tool->InitialDelay = UpDown2->Position();
}
