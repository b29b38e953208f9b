// PlotDataTableEditor: the data table tool page.
#include "chart/editors/toolpages/PlotDataTableEditor.h"

#include "chart/editors/dialogs/PlotEdiFont.h"
#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/editors/dialogs/PlotSymbolEditor.h"
#include "chart/editors/toolpages/PlotToolPageKit.h"
#include "chart/tools/PlotDataTableTool.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdEdit.h"

// Builds and runs the page for a chart's data table, with tabs for the grid, the legend and the
// text, the legend having inner tabs of its own. FormShow copies the tool's state into the
// controls and binds the embedded symbol and font editors, which are created on the first show
// that finds a tool. Handlers then send changes to the tool or its legend. Position fields count
// just while automatic placement is off, so EnablePosition must follow each change of that box.
KW_IMPLEMENT_CLASS(TDataTableEditor)
void TDataTableEditor::DescribeClass(TClassBuilder<TDataTableEditor>& c) {
    using T = TDataTableEditor;
    c.Field("PageControl1", &T::PageControl1);
    c.Field("TabFormat", &T::TabFormat);
    c.Field("TabLegend", &T::TabLegend);
    c.Field("TabText", &T::TabText);
    c.Field("PageControl2", &T::PageControl2);
    c.Field("TabLegendFormat", &T::TabLegendFormat);
    c.Field("TabSymbol", &T::TabSymbol);
    c.Field("TabLegendText", &T::TabLegendText);
    c.Field("ButtonPen1", &T::ButtonPen1);
    c.Field("ButtonPen2", &T::ButtonPen2);
    c.Field("CBInverted", &T::CBInverted);
    c.Field("CBAutoPos", &T::CBAutoPos);
    c.Field("Edit1", &T::Edit1);
    c.Field("UDLeft", &T::UDLeft);
    c.Field("Edit2", &T::Edit2);
    c.Field("UDTop", &T::UDTop);
    c.Field("CBLegVisible", &T::CBLegVisible);
    c.Field("CBFontColor", &T::CBFontColor);
    c.Field("CBOtherSide", &T::CBOtherSide);
    c.Method("FormShow", &T::FormShow);
    c.Method("CBInvertedClick", &T::CBInvertedClick);
    c.Method("CBAutoPosClick", &T::CBAutoPosClick);
    c.Method("Edit1Change", &T::Edit1Change);
    c.Method("Edit2Change", &T::Edit2Change);
    c.Method("CBLegVisibleClick", &T::CBLegVisibleClick);
    c.Method("CBFontColorClick", &T::CBFontColorClick);
    c.Method("CBOtherSideClick", &T::CBOtherSideClick);
}

TDataTableEditor::TDataTableEditor(TComponent* AOwner) : TForm(AOwner) {
    using T = TDataTableEditor;
    SetCaption("Data table");
    SetAlign(alClient);
    PageControl1 = AddToolPageControl(this, this, "PageControl1");
    TabFormat = AddToolPageSheet(this, PageControl1, "Format");
    TabLegend = AddToolPageSheet(this, PageControl1, "Legend");
    TabText = AddToolPageSheet(this, PageControl1, "Text");
    // Sits inside the Legend tab, so the three sheets after it are inner tabs; two of them share
    // their captions with outer ones.
    PageControl2 = AddToolPageControl(this, TabLegend, "PageControl2");
    TabLegendFormat = AddToolPageSheet(this, PageControl2, "Format");
    TabSymbol = AddToolPageSheet(this, PageControl2, "Symbol");
    TabLegendText = AddToolPageSheet(this, PageControl2, "Text");

    TToolPageLayout format(this, TabFormat);
    ButtonPen1 = format.Button<TButtonPen>("ButtonPen1", "&Rows...");
    ButtonPen2 = format.Button<TButtonPen>("ButtonPen2", "&Columns...");
    CBInverted = format.Check("CBInverted", "&Inverted", TNotifyEvent(this, &T::CBInvertedClick));
    format.Label("LabelPosition", "Position:");
    format.Skip(20);
    CBAutoPos = format.Check("CBAutoPos", "&Automatic", TNotifyEvent(this, &T::CBAutoPosClick));
    // Negative offsets are allowed, down to -1000. The up-down is returned through the last
    // argument and is what Edit1Change reads.
    Edit1 = format.Number("Edit1", "UDLeft", "&Left:", -1000, 1000, TNotifyEvent(this, &T::Edit1Change), UDLeft);
    Edit2 = format.Number("Edit2", "UDTop", "&Top:", -1000, 1000, TNotifyEvent(this, &T::Edit2Change), UDTop);

    TToolPageLayout legend(this, TabLegendFormat);
    CBLegVisible = legend.Check("CBLegVisible", "&Visible", TNotifyEvent(this, &T::CBLegVisibleClick));
    CBFontColor = legend.Check("CBFontColor", "Font Series &Color", TNotifyEvent(this, &T::CBFontColorClick));
    CBOtherSide = legend.Check("CBOtherSide", "&Other Side", TNotifyEvent(this, &T::CBOtherSideClick));
    OnShow = TNotifyEvent(this, &T::FormShow);
}

TDataTableTool* TDataTableEditor::Tool() const {
    // The cast is needed because this method is const while the lookup takes a plain form pointer.
    return PlotPageElement<TDataTableTool>(const_cast<TDataTableEditor*>(this));
}

void TDataTableEditor::EnablePosition() {
    // Reads the check box and not the tool, so the box must already hold the new state when this
    // is called.
    const bool custom = !CBAutoPos->Checked();
    for (TControl* c : std::initializer_list<TControl*>{Edit1, UDLeft, Edit2, UDTop}) c->SetEnabled(custom);
}

void TDataTableEditor::FormShow(TObject*) {
    TDataTableTool* tool = Tool();
    // Leaves before anything is created or filled, so the embedded editors may still be null after
    // a show without a tool.
    if (!tool) return;
    // Marks the changes below as the page's own, so that setting the up-downs and boxes isn't
    // taken for user input.
    FLoading = true;
    ButtonPen1->LinkPen(tool->RowPen());
    ButtonPen2->LinkPen(tool->ColumnPen());
    CBInverted->SetChecked(tool->Inverted());
    CBAutoPos->SetChecked(tool->AutoPosition());
    UDLeft->SetPosition(tool->Left());
    UDTop->SetPosition(tool->Top());
    // Comes after CBAutoPos is set, since that box decides whether the four position controls are
    // enabled.
    EnablePosition();
    CBLegVisible->SetChecked(tool->Legend()->Visible());
    CBFontColor->SetChecked(tool->Legend()->FontSeriesColor());
    CBOtherSide->SetChecked(tool->Legend()->OtherSide());
    // The embedded editors are placed once per page; a later show only
    // binds them again.
    if (!SymbolEditor) {
        // The page is passed as the owner, and the pointer is kept so that later shows find the
        // editor and don't place a second one.
        SymbolEditor = static_cast<TSymbolEditor*>(NewFormOfClass(TSymbolEditor::StaticClass(), this));
        SymbolEditor->SetAlign(alClient);
        AddFormTo(SymbolEditor, TabSymbol, tool->Legend()->Symbol());
        // Neither font editor is given a font here; RefreshControls below hands them one on every
        // show that has a tool.
        LegendFontEditor = InsertPlotFontEditor(TabLegendText);
        FontEditor = InsertPlotFontEditor(TabText);
    } else {
        // The symbol is passed again because the page may now be bound to another tool, whose
        // legend has its own symbol.
        AddFormTo(SymbolEditor, TabSymbol, tool->Legend()->Symbol());
    }
    // Filled now: the editor's own show waits until its tab is shown.
    SymbolEditor->FormShow(SymbolEditor);
    LegendFontEditor->RefreshControls(tool->Legend()->Font());
    FontEditor->RefreshControls(tool->Font());
    // Each show that finds a tool starts on the first tabs, whatever was open before.
    PageControl1->SetActivePage(TabFormat);
    PageControl2->SetActivePage(TabLegendFormat);
    FLoading = false;
}

void TDataTableEditor::CBInvertedClick(TObject*) {
    if (CanChange()) Tool()->SetInverted(CBInverted->Checked());
}
void TDataTableEditor::CBAutoPosClick(TObject*) {
    if (!CanChange()) return;
    Tool()->SetAutoPos(CBAutoPos->Checked());
    // The user's click has already changed the box, so the position fields can be switched
    // straight away.
    EnablePosition();
    // On leaving automatic placement the fields take the tool's present left and top, so that
    // editing starts from where the table is and not from older numbers.
    if (!CBAutoPos->Checked()) {
        // Without the flag, setting UDLeft could fire Edit1Change and send the position back to
        // the tool as if it had been typed.
        FLoading = true;
        UDLeft->SetPosition(Tool()->Left());
        UDTop->SetPosition(Tool()->Top());
        FLoading = false;
    }
}
void TDataTableEditor::Edit1Change(TObject*) {
    // Tests the tool's own state as well: under automatic placement a change in the field must not
    // set a fixed left position.
    if (CanChange() && !Tool()->AutoPosition()) Tool()->SetLeft(UDLeft->Position());
}
void TDataTableEditor::Edit2Change(TObject*) {
    if (CanChange() && !Tool()->AutoPosition()) Tool()->SetTop(UDTop->Position());
}
void TDataTableEditor::CBLegVisibleClick(TObject*) {
    // The legend's switches go to the tool's Legend object, not to the table itself.
    if (CanChange()) Tool()->Legend()->SetVisible(CBLegVisible->Checked());
}
void TDataTableEditor::CBFontColorClick(TObject*) {
    if (CanChange()) Tool()->Legend()->SetFontSeriesColor(CBFontColor->Checked());
}
void TDataTableEditor::CBOtherSideClick(TObject*) {
    if (CanChange()) Tool()->Legend()->SetOtherSide(CBOtherSide->Checked());
}
