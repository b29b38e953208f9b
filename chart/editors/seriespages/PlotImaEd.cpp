// PlotImaEd: the image bar series page (its class description and start-up
// are in PlotBarSeriesPages).
#include "chart/editors/seriespages/PlotImaEd.h"

#include "chart/editors/dialogs/PlotBrushDlg.h"
#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/editors/seriespages/PlotSeriesPageTabs.h"
#include "chart/engine/PlotConst.h"
#include "chart/series/ImageBar.h"
#include "platform/gdi/Graphics.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/stdctrls/StdButtons.h"

// Edits the picture of an image bar series and embeds the ordinary bar page as an extra tab for
// the remaining settings. FormShow binds the series, fills the controls under FLoading and adds
// the tab; the browse button then loads or clears the picture and refreshes the preview.
void TImageBarSeriesEditor::FormCreate(TObject*) { FLoading = true; }

void TImageBarSeriesEditor::FormShow(TObject*) {
    FLoading = true;
    ImageBar = PlotPageElement<TImageBarSeries>(this);
    if (ImageBar) {
        CBTiled->SetChecked(ImageBar->ImageTiled());
        RefreshImage();
        // BarForm is kept, so showing the page again does not add a second tab; a null result is
        // tried again at the next showing.
        if (!BarForm) BarForm = PlotInsertSeriesTab(this, "TBarSeriesEditor", ImageBar, PlotMsg_GalleryBar);
        if (BarForm) {
            // The image takes the place of the bar style.
            if (auto* style = dynamic_cast<TWinControl*>(BarForm->FindComponent("CBBarStyle"))) {
                style->SetVisible(false);
                // The style box's label is recognised by its FocusControl, so its name need not be
                // known.
                for (int i = 0; i < BarForm->ComponentCount(); ++i)
                    if (auto* label = dynamic_cast<TLabel*>(BarForm->Components(i)))
                        if (label->FocusControl() == style) label->SetVisible(false);
            }
        }
    }
    FLoading = false;
}

// Needs ImageBar to be set; both callers test it first.
void TImageBarSeriesEditor::RefreshImage() {
    const bool hasImage = ImageBar->Image()->Graphic() != nullptr;
    BBrowse->SetCaption(hasImage ? PlotMsg_ClearImage : PlotMsg_BrowseImage);
    CBTiled->SetEnabled(hasImage);
    Image1->Picture()->Assign(ImageBar->Image());
}

void TImageBarSeriesEditor::BBrowseClick(TObject*) {
    if (!ImageBar) return;
    PlotLoadClearImage(this, ImageBar->Image());
    ImageBar->Repaint();
    RefreshImage();
}

void TImageBarSeriesEditor::CBTiledClick(TObject*) {
    if (ImageBar && !FLoading) ImageBar->SetImageTiled(CBTiled->Checked());
}
