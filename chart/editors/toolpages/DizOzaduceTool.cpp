// DizOzaduceTool (editor page): the surface nearest tool page.
#include "chart/editors/toolpages/DizOzaduceTool.h"

#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/editors/toolpages/PlotToolPageKit.h"
#include "chart/engine/PlotExtendedConst.h"
#include "chart/series/DizOzadu.h"
#include "chart/tools/DizOzaduceTool.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdComboBox.h"

// Edits a surface nearest tool: which surface it follows and its three colours, each laid out as a
// row of one colour button, a "Default" box and a "None" box. The constructor builds the rows and
// stores the row number in each control's Tag, which the click handlers use to pick the colour
// through SetColor. FormShow binds the controls to the tool, and ShowColors then brings the boxes
// in line with the tool's colours. FLoading holds back the box handlers while code sets the boxes.
KW_IMPLEMENT_CLASS(TSurfaceNearest)
void TSurfaceNearest::DescribeClass(TClassBuilder<TSurfaceNearest>& c) {
    using T = TSurfaceNearest;
    c.Field("Label1", &T::Label1);
    c.Field("CBSeries", &T::CBSeries);
    c.Field("ButtonColor1", &T::ButtonColor1);
    c.Field("ButtonColor2", &T::ButtonColor2);
    c.Field("ButtonColor3", &T::ButtonColor3);
    c.Field("CheckBox1", &T::CheckBox1);
    c.Field("CheckBox2", &T::CheckBox2);
    c.Field("CheckBox3", &T::CheckBox3);
    c.Field("CheckBox4", &T::CheckBox4);
    c.Field("CheckBox5", &T::CheckBox5);
    c.Field("CheckBox6", &T::CheckBox6);
    c.Method("FormShow", &T::FormShow);
    c.Method("CBSeriesChange", &T::CBSeriesChange);
    c.Method("ButtonColorClick", &T::ButtonColorClick);
    c.Method("DefaultClick", &T::DefaultClick);
    c.Method("NoneClick", &T::NoneClick);
}

namespace {
// Listed in row order: cell, row, column. The colour buttons reach the tool's colours through
// these names, so they must match the tool's property names.
const char* const kProperties[] = {"CellColor", "RowColor", "ColumnColor"};
}  // namespace

TSurfaceNearest::TSurfaceNearest(TComponent* AOwner) : TForm(AOwner) {
    using T = TSurfaceNearest;
    SetCaption("Surface nearest");
    SetAlign(alClient);
    TToolPageLayout layout(this, this);
    CBSeries = layout.Combo("CBSeries", "Surface", {}, TNotifyEvent(this, &T::CBSeriesChange));
    Label1 = static_cast<TLabel*>(FindComponent("CBSeriesLabel"));
    const char* captions[] = {"&Cell...", "&Row...", "&Column..."};
    // These arrays hold the addresses of the member pointers, so the loop fills the fields
    // themselves and not copies of them.
    TButtonColor** buttons[] = {&ButtonColor1, &ButtonColor2, &ButtonColor3};
    TCheckBox** defaults[] = {&CheckBox1, &CheckBox2, &CheckBox3};
    TCheckBox** nones[] = {&CheckBox4, &CheckBox5, &CheckBox6};
    for (int row = 0; row < 3; ++row) {
        // Read before the button is added, so the two boxes line up with the button of the same
        // row.
        const int top = layout.Top();
        *buttons[row] = layout.Button<TButtonColor>("ButtonColor" + IntToStr(row + 1), captions[row],
                                                    TNotifyEvent(this, &T::ButtonColorClick));
        (*buttons[row])->SetTag(row);
        for (int kind = 0; kind < 2; ++kind) {
            auto* check = new TCheckBox(this);
            // Default boxes get the numbers 1 to 3 and None boxes 4 to 6: row 1 with kind 1 gives
            // 1 + 1 + 3 = 5, so CheckBox5. This agrees with the arrays above and the names in
            // DescribeClass.
            static_cast<TComponent*>(check)->SetName("CheckBox" + IntToStr(row + 1 + 3 * kind));
            check->SetCaption(kind == 0 ? "Default" : "None");
            // The Default box starts at 142 and the None box at 204, which leaves 2 between them
            // at a width of 60.
            check->SetBounds(142 + 62 * kind, top, 60, 20);
            check->SetParent(this);
            // The row travels in the tag, so one handler serves all three boxes of a kind.
            check->SetTag(row);
            check->OnClick = kind == 0 ? TNotifyEvent(this, &T::DefaultClick) : TNotifyEvent(this, &T::NoneClick);
            *(kind == 0 ? defaults[row] : nones[row]) = check;
        }
    }
    OnShow = TNotifyEvent(this, &T::FormShow);
}

TSurfaceNearestTool* TSurfaceNearest::Tool() const {
    // The lookup takes a non-const page, hence the cast; the result is null when the page has no
    // such tool.
    return PlotPageElement<TSurfaceNearestTool>(const_cast<TSurfaceNearest*>(this));
}

TColor TSurfaceNearest::Color(int Row) const {
    TSurfaceNearestTool* tool = Tool();
    if (!tool) return clNone;
    // A row other than 0 or 1 means the column colour, here and in SetColor, so callers must keep
    // to 0 to 2.
    return Row == 0 ? tool->CellColor() : Row == 1 ? tool->RowColor() : tool->ColumnColor();
}

void TSurfaceNearest::SetColor(int Row, TColor Value) {
    TSurfaceNearestTool* tool = Tool();
    if (!tool) return;
    if (Row == 0) tool->SetCell(Value);
    else if (Row == 1) tool->SetRow(Value);
    else tool->SetColumn(Value);
}

void TSurfaceNearest::ShowColors() {
    // The old flag is saved and put back because FormShow calls this while it is still loading;
    // clearing the flag here would end that state too early.
    const bool loading = FLoading;
    FLoading = true;
    TButtonColor* buttons[] = {ButtonColor1, ButtonColor2, ButtonColor3};
    TCheckBox* defaults[] = {CheckBox1, CheckBox2, CheckBox3};
    TCheckBox* nones[] = {CheckBox4, CheckBox5, CheckBox6};
    for (int row = 0; row < 3; ++row) {
        // A colour that is neither automatic nor none leaves both boxes unchecked, which is how a
        // chosen colour shows.
        defaults[row]->SetChecked(Color(row) == clPlotAuto);
        nones[row]->SetChecked(Color(row) == clNone);
        // The button paints the linked colour, which may have changed through a box, so it has to
        // be drawn again.
        buttons[row]->Invalidate();
    }
    FLoading = loading;
}

void TSurfaceNearest::FormShow(TObject*) {
    Label1->SetCaption(PlotExtended::PlotMsg_GallerySurface);
    TSurfaceNearestTool* tool = Tool();
    // Returning here leaves FLoading as it was, so a page that has never had a tool goes on
    // ignoring its box clicks.
    if (!tool) return;
    FLoading = true;
    // The list is rebuilt on each show, as the chart's series may have changed; without the
    // clearing, titles would pile up. Each entry carries its series as the item object, so equal
    // titles still lead to the right one.
    CBSeries->Items()->Clear();
    TCustomAxisPanel* chart = tool->ParentChart();
    if (chart)
        for (int i = 0; i < chart->SeriesCount(); ++i)
            if (auto* surface = dynamic_cast<TSurfaceSeries*>(chart->Series(i)))
                CBSeries->Items()->AddObject(SeriesTitleOrName(surface), surface);
    CBSeries->SetEnabled(chart && chart->SeriesCount() > 0);
    SelectItemObject(CBSeries, tool->Series());
    ButtonColor1->LinkProperty(tool, kProperties[0]);
    ButtonColor2->LinkProperty(tool, kProperties[1]);
    ButtonColor3->LinkProperty(tool, kProperties[2]);
    ShowColors();
    FLoading = false;
}

void TSurfaceNearest::CBSeriesChange(TObject*) {
    // With no series behind the selection the cast gives null, and the tool is then set to no
    // series.
    if (TSurfaceNearestTool* tool = Tool()) tool->SetSeries(dynamic_cast<TChartSeries*>(SelectedItemObject(CBSeries)));
}

// The colour button has stored the chosen colour already.
void TSurfaceNearest::ButtonColorClick(TObject*) { ShowColors(); }

// A click sets the colour the box names, also when the box was checked:
// the boxes then show the colour again, so a box stays checked while its
// colour holds.
void TSurfaceNearest::DefaultClick(TObject* Sender) {
    if (FLoading) return;
    // The tag was set from the row in the constructor, so the cast relies on the sender being one
    // of the six boxes.
    SetColor(static_cast<TCheckBox*>(Sender)->Tag(), clPlotAuto);
    ShowColors();
}

void TSurfaceNearest::NoneClick(TObject* Sender) {
    if (FLoading) return;
    SetColor(static_cast<TCheckBox*>(Sender)->Tag(), clNone);
    ShowColors();
}
