// PlotVolumePipeEditor: the volume pipe series page.
#include "chart/editors/seriespages/PlotVolumePipeEditor.h"
#include "chart/editors/dialogs/PlotNumberFields.h"

#include "chart/editors/dialogs/PlotBrushDlg.h"
#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/editors/seriespages/PlotSeriesPageTabs.h"
#include "chart/series/PlotVolumePipe.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/rtl/SysUtils.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdComboBox.h"
#include "platform/stdctrls/StdEdit.h"

namespace {
// Edits a volume pipe series: pens, brush, cone percent and gradient. FormShow looks up the
// series, keeps it in Pipe and loads the controls with FLoading raised, and the handlers test Pipe
// before they touch the series. The cone percent takes two steps: Edit2Change stores every integer
// it can read, and Edit2Exit checks the text when the field is left. Separate start and end
// functions register and unregister the page class.
const bool gPlotVolumePipeEditorForm = RegisterFormResource("TVolumePipeSeriesEditor",
#include "PlotVolumePipeEditor.dfm.inc"
);
// Found by name from the start, also where no start-up table runs the units.
const bool gRegisteredVolumePipeSeriesEditor = (RegisterClass(TVolumePipeSeriesEditor::StaticClass()), true);
}  // namespace

KW_IMPLEMENT_CLASS(TVolumePipeSeriesEditor)
void TVolumePipeSeriesEditor::DescribeClass(TClassBuilder<TVolumePipeSeriesEditor>& c) {
    c.Field("ButtonPen1", &TVolumePipeSeriesEditor::ButtonPen1);
    c.Field("ButtonPen2", &TVolumePipeSeriesEditor::ButtonPen2);
    c.Field("Button1", &TVolumePipeSeriesEditor::Button1);
    c.Field("CheckBox1", &TVolumePipeSeriesEditor::CheckBox1);
    c.Field("Label1", &TVolumePipeSeriesEditor::Label1);
    c.Field("Edit2", &TVolumePipeSeriesEditor::Edit2);
    c.Field("UpDown1", &TVolumePipeSeriesEditor::UpDown1);
    c.Field("CheckGradient", &TVolumePipeSeriesEditor::CheckGradient);
    c.Field("Label2", &TVolumePipeSeriesEditor::Label2);
    c.Field("CBDirection", &TVolumePipeSeriesEditor::CBDirection);
    c.Method("FormCreate", &TVolumePipeSeriesEditor::FormCreate);
    c.Method("FormShow", &TVolumePipeSeriesEditor::FormShow);
    c.Method("Button1Click", &TVolumePipeSeriesEditor::Button1Click);
    c.Method("CheckBox1Click", &TVolumePipeSeriesEditor::CheckBox1Click);
    c.Method("Edit2Change", &TVolumePipeSeriesEditor::Edit2Change);
    c.Method("Edit2Exit", &TVolumePipeSeriesEditor::Edit2Exit);
    c.Method("CheckGradientClick", &TVolumePipeSeriesEditor::CheckGradientClick);
    c.Method("CBDirectionChange", &TVolumePipeSeriesEditor::CBDirectionChange);
}

void TVolumePipeSeriesEditor::FormCreate(TObject*) {
    // Remains raised until FormShow ends, so changes made while the form is being set up are not
    // taken for user input.
    FLoading = true;
    // The cone percent is any integer typed, checked when left.
    PlotKeepSpinEdits(this, {.ReadByPage = {Edit2}});
}

void TVolumePipeSeriesEditor::FormShow(TObject*) {
    FLoading = true;
    // Looked up afresh at each show, so a page shown again for another series does not keep the
    // old pointer.
    Pipe = PlotPageElement<TVolumePipeSeries>(this);
    if (Pipe) {
        ButtonPen1->LinkPen(Pipe->Pen());
        ButtonPen2->LinkPen(Pipe->LinesPen());
        UpDown1->SetPosition(Pipe->ConePercent());
        // Written in addition to the up-down position, so the field shows the stored percent
        // itself.
        Edit2->SetText(IntToStr(Pipe->ConePercent()));
        CheckGradient->SetChecked(Pipe->Gradient()->Visible());
        // Every direction other than gdTopBottom appears as the second item. Showing the page does
        // not alter the stored direction; only a choice in the list does.
        CBDirection->SetItemIndex(Pipe->Gradient()->Direction() == gdTopBottom ? 0 : 1);
    }
    FLoading = false;
}

void TVolumePipeSeriesEditor::Button1Click(TObject*) {
    if (!Pipe) return;
    EditChartBrush(this, Pipe->Brush());
    // Comes after the dialog on purpose: while the box is ticked, clNone overrides whatever colour
    // was picked there.
    if (CheckBox1->Checked()) Pipe->Brush()->SetColor(clNone);
}

void TVolumePipeSeriesEditor::CheckBox1Click(TObject*) {
    // Only ticking acts. Clearing the box leaves the brush at clNone until a colour is chosen
    // through Button1.
    if (Pipe && !FLoading && CheckBox1->Checked()) Pipe->Brush()->SetColor(clNone);
}

void TVolumePipeSeriesEditor::Edit2Change(TObject*) {
    if (!Pipe || FLoading || !Showing()) return;
    int value = 0;
    // Text that is not an integer, such as a lone minus sign, leaves the percent in force.
    if (PlotTypedInteger(Edit2, value)) Pipe->SetConePercent(value);
}

void TVolumePipeSeriesEditor::Edit2Exit(TObject*) {
    // Hands over the percent the series holds now, which is the last one accepted, as the
    // reference text for the check.
    if (Pipe) PlotCheckIntegerEdit(Edit2, IntToStr(Pipe->ConePercent()));
}

void TVolumePipeSeriesEditor::CheckGradientClick(TObject*) {
    if (Pipe && !FLoading) Pipe->Gradient()->SetVisible(CheckGradient->Checked());
}

// "Left Right" draws from right to left, as the series has always stored it.
void TVolumePipeSeriesEditor::CBDirectionChange(TObject*) {
    // Only index 0 selects top to bottom; index 1, and also -1 for no selection, store
    // gdRightLeft. FormShow maps that value back to index 1, so the choice survives a reload.
    if (Pipe && !FLoading) Pipe->Gradient()->SetDirection(CBDirection->ItemIndex() == 0 ? gdTopBottom : gdRightLeft);
}

void PlotVolumePipeEditorInitialization() {
    // Registers the controls shared by the pages before the page class itself.
    PlotRegisterPageControls();
    RegisterClass(TVolumePipeSeriesEditor::StaticClass());
}
// Withdraws the page class only; the controls registered at start-up are left in place.
void PlotVolumePipeEditorFinalization() { UnRegisterClass(TVolumePipeSeriesEditor::StaticClass()); }
