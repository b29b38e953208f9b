// PlotImageToolEdit: the chart image tool page.
#include "chart/editors/toolpages/PlotImageToolEdit.h"

#include "chart/editors/dialogs/PlotBrushDlg.h"
#include "chart/engine/PlotConst.h"
#include "chart/tools/PlotTools.h"
#include "platform/gdi/Graphics.h"
#include "platform/services/Dialogs.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/stdctrls/StdButtons.h"

#include <memory>

// Shows the picture of a chart image tool and lets the user load, clear or save it. One button
// both browses and clears: ShowImage looks at the tool's picture, sets FClear and from it the
// caption, the preview and the Save button. It must run after each change of the picture, or the
// button would do something other than its caption says.
KW_IMPLEMENT_CLASS(TChartImageToolEditor)
void TChartImageToolEditor::DescribeClass(TClassBuilder<TChartImageToolEditor>& c) {
    using T = TChartImageToolEditor;
    c.Field("GroupBox1", &T::GroupBox1);
    c.Field("Image1", &T::Image1);
    c.Field("Button1", &T::Button1);
    c.Field("BSave", &T::BSave);
    c.Method("FormShow", &T::FormShow);
    c.Method("Button1Click", &T::Button1Click);
    c.Method("BSaveClick", &T::BSaveClick);
}

TChartImageToolEditor::TChartImageToolEditor(TComponent* AOwner) : TSeriesToolEditor(AOwner) {
    using T = TChartImageToolEditor;
    GroupBox1 = new TGroupBox(this);
    static_cast<TComponent*>(GroupBox1)->SetName("GroupBox1");
    GroupBox1->SetCaption("Image:");
    GroupBox1->SetBounds(8, FLayout.Top(), 252, 150);
    GroupBox1->SetParent(this);
    Image1 = new TImage(this);
    static_cast<TComponent*>(Image1)->SetName("Image1");
    // Left of the buttons, which start at 134.
    Image1->SetBounds(8, 20, 120, 120);
    // The picture is scaled to the 120 by 120 preview whatever its own size.
    Image1->SetStretch(true);
    Image1->SetParent(GroupBox1);
    TToolPageLayout buttons(this, GroupBox1, 134, 24);
    Button1 = buttons.Button<TButton>("Button1", PlotMsg_BrowseImage, TNotifyEvent(this, &T::Button1Click));
    BSave = buttons.Button<TButton>("BSave", "&Save...", TNotifyEvent(this, &T::BSaveClick));
    // Stays off until ShowImage finds a picture to save.
    BSave->SetEnabled(false);
    // Beside the preview, inside the group as the editor opens.
    Button1->SetWidth(110);
    BSave->SetWidth(110);
    OnShow = TNotifyEvent(this, &T::FormShow);
}

TChartImageTool* TChartImageToolEditor::Tool() const { return dynamic_cast<TChartImageTool*>(SeriesTool()); }

void TChartImageToolEditor::ShowImage() {
    TChartImageTool* tool = Tool();
    // All three tests are needed: a tool, a graphic in its picture, and a graphic that is not
    // empty.
    FClear = tool && tool->Picture()->Graphic() && !tool->Picture()->Empty();
    Button1->SetCaption(FClear ? PlotMsg_ClearImage : PlotMsg_BrowseImage);
    // FClear implies a tool, so tool needs no test here. The preview gets its picture by Assign
    // and is cleared the same way.
    if (FClear) Image1->Picture()->Assign(tool->Picture());
    else Image1->Picture()->Assign(nullptr);
    BSave->SetEnabled(FClear);
}

void TChartImageToolEditor::FormShow(TObject* Sender) {
    TSeriesToolEditor::FormShow(Sender);
    // Runs after the base page's show, which prepares the series part.
    ShowImage();
}

void TChartImageToolEditor::Button1Click(TObject*) {
    TChartImageTool* tool = Tool();
    if (!tool) return;
    // Goes by the flag that chose the caption, not by a new look at the picture.
    if (FClear) {
        tool->Picture()->Assign(nullptr);
    } else {
        const AnsiString name = PlotGetPictureFileName(this);
        // An empty name means no file was chosen, and the present picture is kept.
        if (!name.IsEmpty()) {
            tool->Picture()->LoadFromFile(name);
            tool->Repaint();
        }
    }
    // Also turns the button round: after a successful load it clears, after a clear it browses.
    ShowImage();
}

void TChartImageToolEditor::BSaveClick(TObject*) {
    TChartImageTool* tool = Tool();
    // The graphic is used below for its class and for saving, so it must exist.
    if (!tool || !tool->Picture()->Graphic()) return;
    TGraphic* graphic = tool->Picture()->Graphic();
    // Freed on return, so dialogs do not pile up under the owning form.
    auto dialog = std::make_unique<TSaveDialog>(this);
    // Filter and extension come from the graphic's class, so the dialog offers the format the
    // picture already has.
    dialog->Filter = GraphicFilter(graphic->ClassType());
    dialog->DefaultExt = GraphicExtension(graphic->ClassType());
    if (dialog->Execute()) graphic->SaveToFile(dialog->FileName);
}
