// PlotToolsGallery: the tools gallery.
#include "chart/editors/dialogs/PlotToolsGallery.h"
#include "chart/editors/dialogs/PlotTypePictures.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotCanvas.h"
#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotEngine.h"
#include "chart/engine/PlotProcs.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdListBox.h"

#include <memory>

namespace {
// Lists the registered tool classes by family on three tabs and lets the user pick one. Changing
// the tab refills the list: each class is instantiated briefly to learn its family and
// description, and the class pointer is kept in the row's object slot. SelectedTool and the row
// painter read that slot back. After the dialog closes with mrOk, the caller asks SelectedTool for
// the class and creates the real tool itself.
const bool gToolsGalleryForm = RegisterFormResource("TPlotToolsGallery",
#include "PlotToolsGallery.dfm.inc"
);

// Makes a tool without an owner component, so the returned pointer alone owns it. A null class
// gives null, and so does a class that is not a tool, whose instance is deleted here.
std::unique_ptr<TPlotCustomTool> MakeTool(TClass ToolClass) {
    TObject* made = ToolClass ? ToolClass->CreateComponent(nullptr) : nullptr;
    auto* tool = dynamic_cast<TPlotCustomTool*>(made);
    if (!tool) delete made;
    return std::unique_ptr<TPlotCustomTool>(tool);
}
}  // namespace

KW_IMPLEMENT_CLASS(TPlotToolsGallery)
void TPlotToolsGallery::DescribeClass(TClassBuilder<TPlotToolsGallery>& c) {
    c.Field("TabControl1", &TPlotToolsGallery::TabControl1);
    c.Field("LBTool", &TPlotToolsGallery::LBTool);
    c.Field("Panel1", &TPlotToolsGallery::Panel1);
    c.Field("BAdd", &TPlotToolsGallery::BAdd);
    c.Field("BCancel", &TPlotToolsGallery::BCancel);
    c.Method("FormShow", &TPlotToolsGallery::FormShow);
    c.Method("TabControl1Change", &TPlotToolsGallery::TabControl1Change);
    c.Method("LBToolClick", &TPlotToolsGallery::LBToolClick);
    c.Method("LBToolDblClick", &TPlotToolsGallery::LBToolDblClick);
    c.Method("LBToolDrawItem", &TPlotToolsGallery::LBToolDrawItem);
}

TPlotToolsGallery::TPlotToolsGallery(TComponent* AOwner) : TForm(AOwner) {}

void TPlotToolsGallery::FormShow(TObject*) {
    TStrings* tabs = TabControl1->Tabs();
    tabs->Clear();
    // The order of the three tabs is fixed by the numbers 0, 1 and 2 that TabControl1Change
    // computes for the families.
    tabs->Add(PlotMsg_Series);
    tabs->Add("Axis");
    tabs->Add(PlotMsg_PieOther);
    TabControl1->SetTabIndex(0);
    // Called directly, so that the first list is filled whether or not setting the index raises
    // the event.
    TabControl1Change(TabControl1);
    PlotTranslateControl(this);
}

void TPlotToolsGallery::TabControl1Change(TObject*) {
    TStrings* items = LBTool->Items();
    items->BeginUpdate();
    items->Clear();
    const int tab = TabControl1->TabIndex();
    if (PlotToolTypes)
        for (int i = 0; i < PlotToolTypes->Count(); ++i) {
            const TClass cls = PlotToolTypes->Get(i);
            std::unique_ptr<TPlotCustomTool> tool = MakeTool(cls);
            if (!tool) continue;
            // Axis tools give 1 and appear only under the second tab; a tool that is neither a
            // series nor an axis tool gives 2.
            const int kind = dynamic_cast<TPlotCustomToolSeries*>(tool.get())  ? 0
                             : dynamic_cast<TPlotCustomToolAxis*>(tool.get()) ? 1
                                                                               : 2;
            // The slot holds a class pointer disguised as an object. It must be cast back to
            // TClass before use and never be treated as a TObject.
            if (kind == tab) items->AddObject(tool->Description(), reinterpret_cast<TObject*>(const_cast<TClassInfo*>(cls)));
        }
    items->EndUpdate();
    // Refilling the list has dropped the selection, so there is nothing to add until a row is
    // clicked.
    BAdd->SetEnabled(false);
}

TClass TPlotToolsGallery::SelectedTool() const {
    const int index = LBTool->ItemIndex();
    if (index < 0) return nullptr;
    return reinterpret_cast<TClass>(static_cast<TObject*>(LBTool->Items()->Objects(index)));
}

void TPlotToolsGallery::LBToolClick(TObject*) { BAdd->SetEnabled(LBTool->ItemIndex() >= 0); }

void TPlotToolsGallery::LBToolDblClick(TObject*) {
    // A double click on the empty part of the list has no item and must not close the dialog.
    if (LBTool->ItemIndex() >= 0) SetModalResult(mrOk);
}

void TPlotToolsGallery::LBToolDrawItem(TWinControl*, int Index, TRect Rect, TOwnerDrawState State) {
    const TClass cls = reinterpret_cast<TClass>(static_cast<TObject*>(LBTool->Items()->Objects(Index)));
    // Each painted row builds a temporary tool, which is freed when the handler returns.
    std::unique_ptr<TPlotCustomTool> tool = MakeTool(cls);
    PlotDrawTool(LBTool, Index, Rect, tool.get(), State);
}

// Paints the background first, then the icon, then the text. A null Tool gives a row with text
// only, whose text still starts at the same place.
void PlotDrawTool(TListBox* List, int Index, const TRect& Rect, TPlotCustomTool* Tool, TOwnerDrawState State) {
    TCanvas* canvas = List->Canvas();
    const bool selected = State.Contains(odSelected);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(selected ? clHighlight : List->Color());
    canvas->FillRect(Rect);
    if (Tool) {
        TPlotCanvas3D plot;
        plot.SetCanvas(canvas);
        // Must come before the drawing, as it makes and registers the class's picture on the first
        // call.
        PlotEnsureTypePicture(Tool);
        PlotDrawBitmapEditor(&plot, Tool, Rect.Left + 2, Rect.Top + 1);
    }
    // With a clear brush the text is drawn without a background box of its own over the row's
    // fill.
    canvas->Brush()->SetStyle(bsClear);
    canvas->Font()->SetColor(selected ? clHighlightText : List->Font()->Color());
    canvas->TextOut(Rect.Left + 22, Rect.Top + 2, List->Items()->Strings(Index));
}
