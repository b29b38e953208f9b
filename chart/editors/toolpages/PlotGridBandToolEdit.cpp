// PlotGridBandToolEdit: the grid band tool page.
#include "chart/editors/toolpages/PlotGridBandToolEdit.h"

#include "chart/editors/dialogs/PlotBrushDlg.h"
#include "chart/editors/dialogs/PlotEdiGrad.h"
#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/engine/PlotCanvas.h"
#include "chart/tools/PlotTools.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdEdit.h"

// Edits the two bands of a grid band tool, one at a time, with a live preview. The selected tab
// decides the band; ShowBand links the buttons, the transparency and the preview to it, and must
// run after each change of tab. The click handlers ask Band() again, change that band in place and
// invalidate the preview, whose Paint reads the band afresh.
KW_IMPLEMENT_CLASS(TGridBandPreview)
void TGridBandPreview::DescribeClass(TClassBuilder<TGridBandPreview>&) {}

void TGridBandPreview::Paint() {
    // Nothing is drawn until ShowBand has set a band, or when there is no tool.
    if (!Band || !Canvas()) return;
    TPlotCanvas3D plot;
    plot.SetCanvas(Canvas());
    TRect r = ClientRect();
    // A visible gradient fills the whole area and replaces the brush, so the rest is skipped.
    if (Band->Gradient()->Visible()) {
        Band->Gradient()->Draw(&plot, r);
        return;
    }
    // Leaves a one pixel margin: a client area of 60 by 50 is filled from (1, 1) to (59, 49).
    r = TRect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
    // The tool is asked for the back colour when it is known; the band's own colour is the
    // fallback.
    plot.AssignBrushColor(Band, Band->Color(), Tool ? Tool->BandBackColor(Band) : Band->BackColor());
    // A clear pen keeps an outline from being drawn around the fill.
    plot.Pen()->SetStyle(psClear);
    plot.FillRect(r);
}

KW_IMPLEMENT_CLASS(TGridBandToolEdit)
void TGridBandToolEdit::DescribeClass(TClassBuilder<TGridBandToolEdit>& c) {
    using T = TGridBandToolEdit;
    c.Field("TabControl1", &T::TabControl1);
    c.Field("Draw3D1", &T::Draw3D1);
    c.Field("BBand1", &T::BBand1);
    c.Field("ButtonColor1", &T::ButtonColor1);
    c.Field("ButtonGradient1", &T::ButtonGradient1);
    c.Field("Edit1", &T::Edit1);
    c.Field("UpDown1", &T::UpDown1);
    c.Method("FormShow", &T::FormShow);
    c.Method("TabControl1Change", &T::TabControl1Change);
    c.Method("Draw3D1Click", &T::Draw3D1Click);
    c.Method("BBand1Click", &T::BBand1Click);
    c.Method("ButtonColor1Click", &T::ButtonColor1Click);
    c.Method("ButtonGradient1Click", &T::ButtonGradient1Click);
    c.Method("Edit1Change", &T::Edit1Change);
}

TGridBandToolEdit::TGridBandToolEdit(TComponent* AOwner) : TAxisToolEditor(AOwner) {
    using T = TGridBandToolEdit;
    TabControl1 = new TTabControl(this);
    static_cast<TComponent*>(TabControl1)->SetName("TabControl1");
    TabControl1->SetParent(this);
    TabControl1->SetAlign(alClient);
    TabControl1->Tabs()->Add("Band 1");
    TabControl1->Tabs()->Add("Band 2");
    TabControl1->OnChange = TNotifyEvent(this, &T::TabControl1Change);
    // Places the band controls inside the tab control, starting at 32 to leave room for the tabs.
    TToolPageLayout band(this, TabControl1, 8, 32);
    Draw3D1 = new TGridBandPreview(this);
    static_cast<TComponent*>(Draw3D1)->SetName("Draw3D1");
    // Set by hand to the right of the buttons, level with the first one.
    Draw3D1->SetBounds(150, 32, 60, 50);
    Draw3D1->SetParent(TabControl1);
    Draw3D1->SetCursor(crHandPoint);
    Draw3D1->OnClick = TNotifyEvent(this, &T::Draw3D1Click);
    BBand1 = band.Button<TButton>("BBand1", "&Pattern...", TNotifyEvent(this, &T::BBand1Click));
    ButtonColor1 = band.Button<TButtonColor>("ButtonColor1", "Ba&ck...", TNotifyEvent(this, &T::ButtonColor1Click));
    ButtonGradient1 = band.Button<TButtonGradient>("ButtonGradient1", "&Gradient...",
                                                    TNotifyEvent(this, &T::ButtonGradient1Click));
    Edit1 = band.Number("Edit1", "UpDown1", "&Transparency:", 0, 100, TNotifyEvent(this, &T::Edit1Change), UpDown1);
    OnShow = TNotifyEvent(this, &T::FormShow);
}

TGridBandTool* TGridBandToolEdit::Tool() const { return dynamic_cast<TGridBandTool*>(AxisTool()); }

TGridBandBrush* TGridBandToolEdit::Band() const {
    TGridBandTool* tool = Tool();
    if (!tool) return nullptr;
    // Any index but 1, including -1 for no tab, gives the first band.
    return TabControl1->TabIndex() == 1 ? tool->Band2() : tool->Band1();
}

void TGridBandToolEdit::ShowBand() {
    TGridBandBrush* band = Band();
    // The preview only borrows these pointers. They are set even when null, so it does not keep an
    // earlier band.
    Draw3D1->Tool = Tool();
    Draw3D1->Band = band;
    if (band) {
        // The old value is restored, not simply cleared: within FormShow the flag may still be
        // true and must stay so, while after a tab change it goes back to false.
        const bool loading = FLoading;
        FLoading = true;
        // Linked by property name, so the button edits BackColor of this band until the next link.
        ButtonColor1->LinkProperty(band, "BackColor");
        ButtonGradient1->LinkGradient(band->Gradient());
        UpDown1->SetPosition(band->Transparency());
        FLoading = loading;
    }
    Draw3D1->Invalidate();
}

void TGridBandToolEdit::FormShow(TObject* Sender) {
    TAxisToolEditor::FormShow(Sender);
    // The base page's pen button is not used for bands.
    BPen->SetVisible(false);
    TabControl1->SetTabIndex(0);
    // Called directly, so the first band is loaded whether or not setting the tab index fires
    // OnChange.
    ShowBand();
    FLoading = false;
}

void TGridBandToolEdit::TabControl1Change(TObject*) { ShowBand(); }

void TGridBandToolEdit::Draw3D1Click(TObject*) {
    if (TGridBandBrush* band = Band()) {
        band->SetColor(EditColor(this, band->Color()));
        Draw3D1->Invalidate();
    }
}
void TGridBandToolEdit::BBand1Click(TObject*) {
    if (TGridBandBrush* band = Band()) {
        EditChartBrush(this, band);
        Draw3D1->Invalidate();
    }
}
// The linked button edits the colour itself; only the preview has to be refreshed.
void TGridBandToolEdit::ButtonColor1Click(TObject*) { Draw3D1->Invalidate(); }
void TGridBandToolEdit::ButtonGradient1Click(TObject*) { Draw3D1->Invalidate(); }
void TGridBandToolEdit::Edit1Change(TObject*) {
    // Without the flag, loading another band's value would be taken for a user change.
    if (TGridBandBrush* band = Band(); band && !FLoading) band->SetTransparency(UpDown1->Position());
}
