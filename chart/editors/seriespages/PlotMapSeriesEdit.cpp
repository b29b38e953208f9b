// PlotMapSeriesEdit: the map series page.
#include "chart/editors/seriespages/PlotMapSeriesEdit.h"
#include "chart/editors/dialogs/PlotNumberFields.h"

#include "chart/editors/dialogs/PlotBrushDlg.h"
#include "chart/editors/dialogs/PlotEdiGrad.h"
#include "chart/editors/dialogs/PlotLisB.h"
#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/editors/seriespages/PlotSeriesPageTabs.h"
#include "chart/engine/PlotExtendedConst.h"
#include "chart/series/PlotMapSeries.h"
#include "chart/tools/RazAradeGrid.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/rtl/SysUtils.h"
#include "platform/stdctrls/Buttons.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdEdit.h"

#include <algorithm>

namespace {
// Edits a map series on two levels: settings of the whole map, and those of the shape selected in
// the list. FormShow binds the map and fills the list, whose positions match the map's polygon
// indexes; Shape() turns the selection into a polygon. ChartListBox1Click loads that polygon into
// the controls with FFilling set, so their change events are not written back. Handlers that
// change the selection or the set of shapes must call ChartListBox1Click afterwards, or the
// controls go on showing the previous shape.
const bool gPlotMapSeriesEditForm = RegisterFormResource("TMapSeriesEditor",
#include "PlotMapSeriesEdit.dfm.inc"
);

// A gradient the shape does not have yet: the gradient button edits this
// one, and the shape takes it only when the editor is closed with OK, so
// looking at a shape does not give it a gradient to store.
class TPendingGradient : public TComponent {
    KW_CLASS(TPendingGradient, TComponent)
public:
    explicit TPendingGradient(TComponent* AOwner) : TComponent(AOwner) {}
    TPlotGradient Gradient;
};
// Found by name from the start, also where no start-up table runs the units.
const bool gRegisteredMapSeriesEditor = (RegisterClass(TMapSeriesEditor::StaticClass()), true);
}  // namespace

KW_IMPLEMENT_CLASS(TPendingGradient)
void TPendingGradient::DescribeClass(TClassBuilder<TPendingGradient>&) {}

KW_IMPLEMENT_CLASS(TMapSeriesEditor)
void TMapSeriesEditor::DescribeClass(TClassBuilder<TMapSeriesEditor>& c) {
    c.Field("PageControl2", &TMapSeriesEditor::PageControl2);
    c.Field("TabGlobal", &TMapSeriesEditor::TabGlobal);
    c.Field("BMapBrush", &TMapSeriesEditor::BMapBrush);
    c.Field("ButtonPen1", &TMapSeriesEditor::ButtonPen1);
    c.Field("TabShapes", &TMapSeriesEditor::TabShapes);
    c.Field("Panel1", &TMapSeriesEditor::Panel1);
    c.Field("ChartListBox1", &TMapSeriesEditor::ChartListBox1);
    c.Field("Panel2", &TMapSeriesEditor::Panel2);
    c.Field("SBAdd", &TMapSeriesEditor::SBAdd);
    c.Field("SBDelete", &TMapSeriesEditor::SBDelete);
    c.Field("PageControl1", &TMapSeriesEditor::PageControl1);
    c.Field("TabValues", &TMapSeriesEditor::TabValues);
    c.Field("Label1", &TMapSeriesEditor::Label1);
    c.Field("ShapeIndex", &TMapSeriesEditor::ShapeIndex);
    c.Field("Label2", &TMapSeriesEditor::Label2);
    c.Field("EText", &TMapSeriesEditor::EText);
    c.Field("Label3", &TMapSeriesEditor::Label3);
    c.Field("EditZ", &TMapSeriesEditor::EditZ);
    c.Field("TabFormat", &TMapSeriesEditor::TabFormat);
    c.Field("ButtonPen2", &TMapSeriesEditor::ButtonPen2);
    c.Field("CBGlobalPen", &TMapSeriesEditor::CBGlobalPen);
    c.Field("BBrush", &TMapSeriesEditor::BBrush);
    c.Field("CBGlobalBrush", &TMapSeriesEditor::CBGlobalBrush);
    c.Field("BGradient", &TMapSeriesEditor::BGradient);
    c.Field("ButtonColor1", &TMapSeriesEditor::ButtonColor1);
    c.Field("CBDefaultColor", &TMapSeriesEditor::CBDefaultColor);
    c.Field("CBClosed", &TMapSeriesEditor::CBClosed);
    c.Field("CBVisible", &TMapSeriesEditor::CBVisible);
    c.Field("Label4", &TMapSeriesEditor::Label4);
    c.Field("ETransp", &TMapSeriesEditor::ETransp);
    c.Field("UDTransp", &TMapSeriesEditor::UDTransp);
    c.Field("TabPoints", &TMapSeriesEditor::TabPoints);
    c.Field("ChartGrid1", &TMapSeriesEditor::ChartGrid1);
    c.Field("ChartGridNavigator1", &TMapSeriesEditor::ChartGridNavigator1);
    c.Method("FormCreate", &TMapSeriesEditor::FormCreate);
    c.Method("FormShow", &TMapSeriesEditor::FormShow);
    c.Method("BMapBrushClick", &TMapSeriesEditor::BMapBrushClick);
    c.Method("PageControl2Change", &TMapSeriesEditor::PageControl2Change);
    c.Method("ChartListBox1Click", &TMapSeriesEditor::ChartListBox1Click);
    c.Method("SBAddClick", &TMapSeriesEditor::SBAddClick);
    c.Method("SBDeleteClick", &TMapSeriesEditor::SBDeleteClick);
    c.Method("ETextChange", &TMapSeriesEditor::ETextChange);
    c.Method("EditZChange", &TMapSeriesEditor::EditZChange);
    c.Method("EditZExit", &TMapSeriesEditor::EditZExit);
    c.Method("ButtonPen2Click", &TMapSeriesEditor::ButtonPen2Click);
    c.Method("CBGlobalPenClick", &TMapSeriesEditor::CBGlobalPenClick);
    c.Method("BBrushClick", &TMapSeriesEditor::BBrushClick);
    c.Method("CBGlobalBrushClick", &TMapSeriesEditor::CBGlobalBrushClick);
    c.Method("BGradientClick", &TMapSeriesEditor::BGradientClick);
    c.Method("ButtonColor1Click", &TMapSeriesEditor::ButtonColor1Click);
    c.Method("CBDefaultColorClick", &TMapSeriesEditor::CBDefaultColorClick);
    c.Method("CBClosedClick", &TMapSeriesEditor::CBClosedClick);
    c.Method("CBVisibleClick", &TMapSeriesEditor::CBVisibleClick);
    c.Method("ETranspChange", &TMapSeriesEditor::ETranspChange);
}

void TMapSeriesEditor::FormCreate(TObject*) {
    ChartListBox1->SetShowSeriesIcon(false);
    ChartListBox1->EnableChangeType = false;
    // The entries are the shapes' own point lists, not series of a chart:
    // the list must not add, delete or reorder them behind the map's back.
    ChartListBox1->AllowAddSeries = false;
    ChartListBox1->AllowDeleteSeries = false;
    ChartListBox1->EnableDragSeries = false;
    ChartListBox1->OnChangeColor = TNotifySeriesEvent(this, &TMapSeriesEditor::ListColorChanged);
    ChartGrid1->SetOptions(ChartGrid1->Options() << goEditing);
    ChartGrid1->OnSetEditText = TSetEditEvent(this, &TMapSeriesEditor::GridSetEditText);
}

// Looks the shape up anew at each call instead of keeping a pointer that a deletion could leave
// dangling. The result is null with nothing selected (index -1) and when the list is longer than
// the map: index 3 with 3 polygons gives null.
TPlotPolygon* TMapSeriesEditor::Shape() const {
    const int index = ChartListBox1->ItemIndex();
    return Map && index >= 0 && index < Map->PolygonCount() ? Map->GetPolygon(index) : nullptr;
}

void TMapSeriesEditor::FormShow(TObject*) {
    FFilling = false;
    if (Parent()) SetAlign(alClient);
    Map = PlotPageElement<TMapSeries>(this);
    if (!Map) return;
    ButtonPen1->LinkPen(Map->Pen());
    ButtonPen1->SetEnabled(true);
    // Added once and remembered, so later showings do not add the tab again.
    if (!Grid3DForm) Grid3DForm = PlotInsertSeriesTab(this, "TGrid3DSeriesEditor", Map, PlotExtended::PlotMsg_Grid3D);
    PageControl2->SetActivePage(TabGlobal);
    ChartGrid1->SetShowFields(false);
    EnableShapeControls(Map->PolygonCount() > 0);
    ChartGridNavigator1->Buttons(nbInsert)->SetVisible(true);
    ChartGridNavigator1->Buttons(nbDelete)->SetVisible(true);
    if (Map->PolygonCount() > 0) {
        FillShapes();
        ChartListBox1->SetItemIndex(0);
    }
    // Also run when the map has no shapes: it then blanks the shape controls and drops their
    // links.
    ChartListBox1Click(nullptr);
    PageControl2->SetActivePage(TabGlobal);
    PageControl1->SetActivePage(TabValues);
}

void TMapSeriesEditor::FillShapes() {
    TStrings* items = ChartListBox1->Items();
    items->BeginUpdate();
    items->Clear();
    if (Map)
        for (int i = 0; i < Map->PolygonCount(); ++i) {
            // A shape without a label is listed by its zero-based index, so an unnamed third shape
            // appears as "2".
            AnsiString text = Map->GetXLabel(i);
            if (text.IsEmpty()) text = IntToStr(i);
            // Entry i must stand for polygon i, since Shape() and SBDeleteClick use the list
            // position as the polygon index. Sorting or filtering the list would break this.
            items->AddObject(text, Map->GetPolygon(i)->Points());
        }
    items->EndUpdate();
}

void TMapSeriesEditor::PageControl2Change(TObject*) {
    // The number of shapes may have changed while another tab was in front. The list is rebuilt
    // only when the counts differ, so a plain tab change keeps the selection.
    if (Map && ChartListBox1->Items()->Count() != Map->PolygonCount()) {
        FillShapes();
        ChartListBox1Click(nullptr);
    }
}

void TMapSeriesEditor::EnableShapeControls(bool Enabled) {
    // Only the direct children of the three tabs are switched; the tabs themselves stay enabled
    // and can still be opened.
    for (TTabSheet* tab : {TabValues, TabFormat, TabPoints})
        for (int i = 0; i < tab->ControlCount(); ++i) tab->Controls(i)->SetEnabled(Enabled);
}

// Brings the default colour box in line with the selected shape. It is called both during filling
// and from handlers outside it, so it restores the earlier FFilling instead of clearing it;
// clearing it would end the protection in ChartListBox1Click too soon.
void TMapSeriesEditor::RefreshDefaultColor() {
    TPlotPolygon* shape = Shape();
    const bool automatic = shape && Map->InternalColor(shape->Index()) == clPlotAuto;
    const bool filling = FFilling;
    FFilling = true;
    CBDefaultColor->SetChecked(automatic);
    // The box works in one direction: it can be ticked while the shape has a colour of its own.
    // Once the colour is automatic the box is disabled, and the way back is to choose a colour.
    CBDefaultColor->SetEnabled(shape && !automatic);
    FFilling = filling;
}

void TMapSeriesEditor::ChartListBox1Click(TObject*) {
    EnableShapeControls(Map && Map->PolygonCount() > 0);
    TPlotPolygon* shape = Shape();
    FFilling = true;
    if (!shape) {
        ShapeIndex->SetCaption("");
        EText->SetText("");
        EditZ->SetText("0");
        // The links are dropped so that the buttons and the grid do not keep pointing into a shape
        // that has just been deleted.
        ButtonPen2->LinkPen(nullptr);
        ButtonColor1->LinkProperty(nullptr, "");
        ChartGrid1->SetSeries(nullptr);
        SBDelete->SetEnabled(false);
    } else {
        ShapeIndex->SetCaption(IntToStr(shape->Index()));
        EText->SetText(shape->Text());
        EditZ->SetText(FloatToStr(shape->Z()));
        ButtonPen2->LinkPen(shape->Pen());
        CBGlobalPen->SetChecked(shape->ParentPen());
        CBGlobalBrush->SetChecked(shape->ParentBrush());
        ButtonColor1->LinkProperty(shape, "Color");
        CBClosed->SetChecked(shape->Closed());
        // The visible state is the Active flag of the shape's point list, the same flag
        // CBVisibleClick writes.
        CBVisible->SetChecked(shape->Points()->Active());
        UDTransp->SetPosition(shape->Transparency());
        ChartGrid1->SetSeries(shape->Points());
        SBDelete->SetEnabled(true);
    }
    if (shape && shape->HasGradient()) {
        BGradient->LinkGradient(shape->Gradient());
    } else {
        // The earlier pending gradient goes first because the new one takes the same name, which
        // must be unique within the form. A fresh one for each such selection also keeps settings
        // tried on one shape from carrying over to the next. With none found, the delete does
        // nothing.
        delete FindComponent("PendingGradient");
        // Owned by the form, so the last one is freed with it.
        auto* pending = new TPendingGradient(this);
        pending->SetName("PendingGradient");
        BGradient->LinkGradient(&pending->Gradient);
    }
    // Still within the filling, so ticking the box here cannot reset the shape's colour.
    RefreshDefaultColor();
    ButtonColor1->Repaint();
    FFilling = false;
}

// The cell and its text are not used here; the handler only has the map redrawn after an edit in
// the points grid.
void TMapSeriesEditor::GridSetEditText(TObject*, int, int, AnsiString) {
    if (Map) Map->Repaint();
}

// A colour chosen in the list's colour box is the shape's own from now on.
void TMapSeriesEditor::ListColorChanged(TObject*, TChartSeries*) {
    RefreshDefaultColor();
    ButtonColor1->Repaint();
    ChartListBox1->Repaint();
}

void TMapSeriesEditor::BMapBrushClick(TObject*) {
    if (Map) EditChartBrush(this, Map->Brush());
}

void TMapSeriesEditor::SBAddClick(TObject*) {
    if (!Map) return;
    TPlotPolygon* shape = Map->Shapes()->Add();
    shape->SetText(IntToStr(Map->Count()));
    FillShapes();
    // Selects the last entry, where the added shape is listed: with 4 entries that is index 3.
    ChartListBox1->SetItemIndex(ChartListBox1->Items()->Count() - 1);
    // Giving focus to a control that cannot take it is an error, for example while its tab is
    // hidden.
    if (ChartListBox1->CanFocus()) ChartListBox1->SetFocus();
    ChartListBox1Click(nullptr);
}

void TMapSeriesEditor::SBDeleteClick(TObject*) {
    TPlotPolygon* shape = Shape();
    if (!shape) return;
    // Read before the list is cleared, because clearing also loses the selection.
    const int index = ChartListBox1->ItemIndex();
    // The entries point at the shapes' point lists: none may outlive its shape.
    ChartListBox1->Items()->Clear();
    Map->Delete(index);
    FillShapes();
    const int count = Map->PolygonCount();
    SBDelete->SetEnabled(count > 0);
    // Keeps the position, which now holds the shape that followed, or steps back at the end.
    // Deleting index 4 of 5 leaves 4 shapes and selects min(4, 3) = 3; deleting index 1 keeps 1;
    // deleting the only shape selects -1.
    ChartListBox1->SetItemIndex(count == 0 ? -1 : std::min(index, count - 1));
    ChartListBox1Click(nullptr);
}

void TMapSeriesEditor::ETextChange(TObject*) {
    TPlotPolygon* shape = Shape();
    // Equal text is skipped, so setting the edit to what the shape already holds does not rewrite
    // the list entry.
    if (FFilling || !shape || EText->Text() == shape->Text()) return;
    shape->SetText(EText->Text());
    const int index = ChartListBox1->ItemIndex();
    ChartListBox1->Items()->SetStrings(index, EText->Text());
    // Replacing an entry's text can lose the selection, and Shape() would then return null for the
    // next keystroke.
    ChartListBox1->SetItemIndex(index);
}

void TMapSeriesEditor::EditZChange(TObject*) {
    TPlotPolygon* shape = Shape();
    double value = 0;
    // While the text is not a usable number, as in the middle of typing, the shape keeps its last
    // Z.
    if (FFilling || !shape || !PlotTypedFloat(EditZ, value)) return;
    if (value != shape->Z()) shape->SetZ(value);  // repaints the map
}

void TMapSeriesEditor::EditZExit(TObject*) {
    // The text is checked on leaving the field, not during typing, with the shape's current Z
    // supplied as the value to compare or fall back on.
    if (TPlotPolygon* shape = Shape()) PlotCheckFloatEdit(EditZ, FloatToStr(shape->Z()), TPlotEmptyField::Refused);
}

// Runs after the pen dialog closed with OK: the shape has a pen of its own now.
void TMapSeriesEditor::ButtonPen2Click(TObject*) {
    if (!Shape()) return;
    // Clearing the box may run CBGlobalPenClick, which sets the same value; the direct call below
    // also covers a box that was already clear.
    CBGlobalPen->SetChecked(false);
    Shape()->SetParentPen(false);
    Map->Repaint();
}

void TMapSeriesEditor::CBGlobalPenClick(TObject*) {
    if (!FFilling && Shape()) Shape()->SetParentPen(CBGlobalPen->Checked());
}

void TMapSeriesEditor::BBrushClick(TObject*) {
    TPlotPolygon* shape = Shape();
    // When the dialog reports no change accepted, the shape goes on using the map's brush if it
    // did so before.
    if (!shape || !EditChartBrush(this, shape->Brush())) return;
    CBGlobalBrush->SetChecked(false);
    shape->SetParentBrush(false);
    Map->Repaint();
}

void TMapSeriesEditor::CBGlobalBrushClick(TObject*) {
    if (!FFilling && Shape()) Shape()->SetParentBrush(CBGlobalBrush->Checked());
}

// Runs after the gradient editor closed with OK.
void TMapSeriesEditor::BGradientClick(TObject*) {
    TPlotPolygon* shape = Shape();
    if (!shape) return;
    if (!shape->HasGradient()) {
        // The button holds the pending gradient from ChartListBox1Click here, which is a
        // TPlotGradient, so the cast is valid.
        shape->SetGradient(static_cast<TPlotGradient*>(BGradient->Gradient()));
        // From now on the button edits the shape's own gradient; left on the pending one, later
        // edits would not reach the shape, as this branch is not taken again.
        BGradient->LinkGradient(shape->Gradient());
    }
    Map->Repaint();
    ChartListBox1->Repaint();
}

// Runs after a colour was chosen (the button wrote it into the shape).
void TMapSeriesEditor::ButtonColor1Click(TObject*) {
    RefreshDefaultColor();
    ChartListBox1->Repaint();
}

void TMapSeriesEditor::CBDefaultColorClick(TObject*) {
    TPlotPolygon* shape = Shape();
    // Only ticking the box acts. Clearing it has no colour to go back to, so it is ignored.
    if (FFilling || !shape || !CBDefaultColor->Checked()) return;
    shape->SetColor(clPlotAuto);
    ButtonColor1->Repaint();
    ChartListBox1->Repaint();
    // Comes after the colour is set, since it reads the colour back to tick and disable the box.
    RefreshDefaultColor();
}

void TMapSeriesEditor::CBClosedClick(TObject*) {
    if (!FFilling && Shape()) Shape()->SetClosed(CBClosed->Checked());
}

void TMapSeriesEditor::CBVisibleClick(TObject*) {
    if (FFilling || !Shape()) return;
    Shape()->Points()->SetActive(CBVisible->Checked());
    Map->Repaint();
}

void TMapSeriesEditor::ETranspChange(TObject*) {
    // Besides the filling test, Showing() holds back changes the edit reports before the page is
    // visible.
    if (!FFilling && Showing() && Shape()) Shape()->SetTransparency(UDTransp->Position());
}

void PlotMapSeriesEditInitialization() {
    PlotRegisterPageControls();
    RegisterClass(TMapSeriesEditor::StaticClass());
}
// Undoes the class registration; afterwards the page can no longer be found by its class name.
void PlotMapSeriesEditFinalization() { UnRegisterClass(TMapSeriesEditor::StaticClass()); }
