// PlotEdiPane: the panel page of the chart editor.
#include "chart/editors/chartpages/PlotEdiPane.h"

#include "chart/editors/dialogs/PlotBrushDlg.h"
#include "chart/editors/dialogs/PlotEdiGrad.h"
#include "chart/editors/editor/PlotPageBuilder.h"
#include "chart/editors/dialogs/PlotShadowEditor.h"
#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotProcs.h"

using namespace PlotPage;

// Builds the panel page and edits one TCustomPlotPanelExtended in place: background, image,
// borders, gradient and shadow. Bind stores the panel and creates the two embedded editors, either
// from the constructor or, if no panel was given, from FormShow. FormShow then fills the controls
// from the panel with FShowing false, and the handlers write later edits back. FWritingDefault is
// a second guard, used just for the default color box. Handlers that alter the image or the color
// also recompute which controls are enabled.
KW_IMPLEMENT_CLASS(TFormPlotPanel)
void TFormPlotPanel::DescribeClass(TClassBuilder<TFormPlotPanel>&) {}

TFormPlotPanel::TFormPlotPanel(TComponent* AOwner, TCustomPlotPanelExtended* Panel) : TForm(AOwner) {
    NameForm(this, "FormPlotPanel");
    SetCaption("Panel Editor");
    SetClientWidth(380);
    SetClientHeight(250);
    PagePanel = Pages(this, this, "PagePanel");

    TabBack = Sheet(this, PagePanel, "TabBack", "Background");
    BPanelColor = Make<TButtonColor>(this, TabBack, "BPanelColor", 4, 4, 100, 25);
    BPanelColor->SetCaption("&Color...");
    CBColorDef = Check(this, TabBack, "CBColorDef", "&Default", 110, 8, 90);
    GBImage = Make<TGroupBox>(this, TabBack, "GBImage", 4, 36, 360, 150);
    GBImage->SetCaption("Back Image:");
    // The rows stand in the order of TPlotBackImageMode, to which RGBitmapClick casts the row
    // number.
    RGBitmap = Radio(this, GBImage, "RGBitmap", "St&yle", 8, 18, 110, 110, {"Stretch", "Tile", "Center", "C&ustom"});
    BBrowseImage = Button(this, GBImage, "BBrowseImage", PlotMsg_BrowseImage, 130, 18, 90);
    CBImageInside = Check(this, GBImage, "CBImageInside", "I&nside", 130, 50, 90);
    CBTransp = Check(this, GBImage, "CBTransp", "&Transparent", 130, 72, 100);
    UpDownEdit(this, GBImage, "ELeft", "UDLeft", 270, 18, 0, 100, 1, ELeft, UDLeft, 40);
    Label(this, GBImage, "LLeft", "&Left:", 230, 22, ELeft);
    UpDownEdit(this, GBImage, "ETop", "UDTop", 270, 48, 0, 100, 1, ETop, UDTop, 40);
    Label(this, GBImage, "LTop", "T&op:", 230, 52, ETop);

    TabBorders = Sheet(this, PagePanel, "TabBorders", "Borders");
    UpDownEdit(this, TabBorders, "SEPanelBor", "UDPanelBor", 110, 4, 0, 100, 1, SEPanelBor, UDPanelBor);
    Label(this, TabBorders, "LPanelBor", "&Separation:", 4, 8, SEPanelBor);
    UpDownEdit(this, TabBorders, "SEPanelWi", "UDPanelWi", 110, 34, 0, 100, 1, SEPanelWi, UDPanelWi);
    Label(this, TabBorders, "LPanelWi", "Widt&h:", 4, 38, SEPanelWi);
    UpDownEdit(this, TabBorders, "ERound", "UDRound", 110, 64, 0, 10000, 1, ERound, UDRound);
    Label(this, TabBorders, "LRound", "&Round border:", 4, 68, ERound);
    CBInner = Combo(this, TabBorders, "CBInner", 110, 94, 100, {"None", "Lowered", "Raised"});
    Label(this, TabBorders, "LInner", "Bevel &inner:", 4, 98, CBInner);
    CBOuter = Combo(this, TabBorders, "CBOuter", 110, 124, 100, {"None", "Lowered", "Raised"});
    Label(this, TabBorders, "LOuter", "Bevel &outer:", 4, 128, CBOuter);
    BBorder = Make<TButtonPen>(this, TabBorders, "BBorder", 230, 4, 100, 25);
    BBorder->SetCaption("&Border...");

    TabGradient = Sheet(this, PagePanel, "TabGradient", "Gradient");
    TabShadow = Sheet(this, PagePanel, "TabShadow", "Shadow");

    OnCreate = TNotifyEvent(this, &TFormPlotPanel::FormCreate);
    OnShow = TNotifyEvent(this, &TFormPlotPanel::FormShow);
    BPanelColor->OnClick = TNotifyEvent(this, &TFormPlotPanel::BPanelColorClick);
    CBColorDef->OnClick = TNotifyEvent(this, &TFormPlotPanel::CBColorDefClick);
    RGBitmap->OnClick = TNotifyEvent(this, &TFormPlotPanel::RGBitmapClick);
    BBrowseImage->OnClick = TNotifyEvent(this, &TFormPlotPanel::BBrowseImageClick);
    CBImageInside->OnClick = TNotifyEvent(this, &TFormPlotPanel::CBImageInsideClick);
    CBTransp->OnClick = TNotifyEvent(this, &TFormPlotPanel::CBTranspClick);
    ELeft->OnChange = TNotifyEvent(this, &TFormPlotPanel::ELeftChange);
    ETop->OnChange = TNotifyEvent(this, &TFormPlotPanel::ETopChange);
    SEPanelBor->OnChange = TNotifyEvent(this, &TFormPlotPanel::SEPanelBorChange);
    SEPanelWi->OnChange = TNotifyEvent(this, &TFormPlotPanel::SEPanelWiChange);
    ERound->OnChange = TNotifyEvent(this, &TFormPlotPanel::ERoundChange);
    CBInner->OnChange = TNotifyEvent(this, &TFormPlotPanel::CBInnerChange);
    CBOuter->OnChange = TNotifyEvent(this, &TFormPlotPanel::CBOuterChange);

    // Panel may be null here; Bind then creates nothing and FormShow tries again.
    Bind(Panel);
    AfterConstruction();
}

void TFormPlotPanel::FormCreate(TObject*) { SetAlign(alClient); }

void TFormPlotPanel::Bind(TCustomPlotPanelExtended* Panel) {
    ThePanel = Panel;
    // The embedded editors are built once. A later call with another panel replaces ThePanel but
    // keeps the editors that exist.
    if (!ThePanel || GradientEditor) return;
    GradientEditor = new TPlotGradientEditor(this, ThePanel->Gradient());
    AddFormTo(GradientEditor, TabGradient, ThePanel->Gradient());
    GradientEditor->SetAlign(alClient);
    ShadowEditor = InsertPlotShadowEditor(TabShadow);
    ShadowEditor->RefreshControls(ThePanel->Shadow());
    PagePanel->SetActivePage(TabBack);
}

void TFormPlotPanel::FormShow(TObject*) {
    // Bind accepts the null that results when the page has no panel element, so the test below
    // covers both cases.
    if (!ThePanel) Bind(PlotPageElement<TCustomPlotPanelExtended>(this));
    if (!ThePanel) return;
    // Goes down before the first control is set and up again as the last step, which separates
    // filling the page from edits by the user.
    FShowing = false;
    CBInner->SetItemIndex(ThePanel->BevelInner());
    CBOuter->SetItemIndex(ThePanel->BevelOuter());
    BBorder->LinkPen(ThePanel->Border());
    UDRound->SetPosition(ThePanel->BorderRound());
    UDPanelWi->SetPosition(ThePanel->BevelWidth());
    UDPanelBor->SetPosition(ThePanel->BorderWidth());
    TBackImage* image = ThePanel->BackImage();
    RGBitmap->SetItemIndex(image->Mode());
    CBImageInside->SetChecked(image->Inside());
    UDLeft->SetPosition(image->Left());
    UDTop->SetPosition(image->Top());
    EnableImageControls();
    // Set after EnableImageControls, which also touches this box, so on showing the page the tick
    // comes from the panel's own transparency value. Without a graphic the box is disabled and
    // clear.
    CBTransp->SetEnabled(image->Graphic() != nullptr);
    CBTransp->SetChecked(CBTransp->Enabled() && ThePanel->GetBackImageTransp());
    CheckDefaultColor();
    BPanelColor->LinkProperty(ThePanel, "Color");
    if (GradientEditor) GradientEditor->SetVisible(true);
    PagePanel->SetActivePage(TabBack);
    FShowing = true;
}

// Style, inside and transparent need a graphic, so they follow its presence. The button changes
// its caption with it: clear when there is an image, browse when there is none.
void TFormPlotPanel::EnableImageControls() {
    TBackImage* image = ThePanel->BackImage();
    const bool hasGraphic = image->Graphic() != nullptr;
    RGBitmap->SetEnabled(hasGraphic);
    CBImageInside->SetEnabled(hasGraphic);
    BBrowseImage->SetCaption(hasGraphic ? PlotMsg_ClearImage : PlotMsg_BrowseImage);
    if (CBTransp->Visible()) {
        // The earlier value is restored, not true, because FormShow calls this while FShowing is
        // still false and has more controls to fill.
        const bool showing = FShowing;
        FShowing = false;
        CBTransp->SetEnabled(RGBitmap->Enabled());
        CBTransp->SetChecked(CBTransp->Enabled() && hasGraphic && image->Graphic()->Transparent());
        FShowing = showing;
    }
    // Left and top are enabled just for the custom mode, so RGBitmapClick has to call this after
    // setting a new mode.
    const bool custom = image->Mode() == pbmCustom;
    for (TControl* c : std::initializer_list<TControl*>{ELeft, UDLeft, ETop, UDTop}) c->SetEnabled(custom);
}

void TFormPlotPanel::CheckDefaultColor() {
    // SetChecked can raise CBColorDefClick, which does not look at FShowing, so this flag stops it
    // from setting the color again.
    FWritingDefault = true;
    const bool isDefault = ThePanel->Color() == clBtnFace;
    CBColorDef->SetChecked(isDefault);
    // While the panel has the default color the box is ticked and disabled; choosing another color
    // clears and enables it. The user can therefore tick it but not untick it.
    CBColorDef->SetEnabled(!isDefault);
    FWritingDefault = false;
}

void TFormPlotPanel::BPanelColorClick(TObject*) {
    if (!ThePanel) return;
    // The color button is linked to the panel's Color property, so no color is assigned here; the
    // panel is repainted and the default box updated.
    ThePanel->Invalidate();
    CheckDefaultColor();
}

void TFormPlotPanel::CBColorDefClick(TObject*) {
    if (FWritingDefault || !ThePanel || !CBColorDef->Checked()) return;
    ThePanel->SetColor(clBtnFace);
    // The color was changed behind the button's back, so the button is repainted to show it.
    BPanelColor->Repaint();
    CheckDefaultColor();
}

void TFormPlotPanel::RGBitmapClick(TObject*) {
    if (!CanChange() || RGBitmap->ItemIndex() < 0) return;
    ThePanel->BackImage()->SetMode(static_cast<TPlotBackImageMode>(RGBitmap->ItemIndex()));
    EnableImageControls();
}

void TFormPlotPanel::BBrowseImageClick(TObject*) {
    if (!ThePanel) return;
    // One button both loads and clears the image. The outcome is read back from the panel
    // afterwards, so the controls are right in either case.
    PlotLoadClearImage(this, ThePanel->BackImage());
    EnableImageControls();
}

void TFormPlotPanel::CBImageInsideClick(TObject*) {
    if (CanChange()) ThePanel->BackImage()->SetInside(CBImageInside->Checked());
}

void TFormPlotPanel::CBTranspClick(TObject*) {
    if (CanChange() && CBTransp->Enabled()) ThePanel->SetBackImageTransp(CBTransp->Checked());
}

void TFormPlotPanel::ELeftChange(TObject*) {
    if (CanChange()) ThePanel->BackImage()->SetLeft(UDLeft->Position());
}
void TFormPlotPanel::ETopChange(TObject*) {
    if (CanChange()) ThePanel->BackImage()->SetTop(UDTop->Position());
}
void TFormPlotPanel::SEPanelBorChange(TObject*) {
    // The comparison skips the write when the number is the one the panel already has.
    if (CanChange() && UDPanelBor->Position() != ThePanel->BorderWidth())
        ThePanel->SetBorderWidth(UDPanelBor->Position());
}
void TFormPlotPanel::SEPanelWiChange(TObject*) {
    if (CanChange() && UDPanelWi->Position() != ThePanel->BevelWidth()) ThePanel->SetBevelWidth(UDPanelWi->Position());
}
void TFormPlotPanel::ERoundChange(TObject*) {
    if (CanChange()) ThePanel->SetBorderRound(UDRound->Position());
}
void TFormPlotPanel::CBInnerChange(TObject*) {
    // No loading guard is tested here. When FormShow selects the row from the panel's own bevel
    // the two values are equal, so nothing is written; the test for 0 keeps out -1, no selection.
    if (ThePanel && CBInner->ItemIndex() >= 0 && CBInner->ItemIndex() != ThePanel->BevelInner())
        ThePanel->SetBevelInner(static_cast<TBevelCut>(CBInner->ItemIndex()));
}
void TFormPlotPanel::CBOuterChange(TObject*) {
    if (ThePanel && CBOuter->ItemIndex() >= 0 && CBOuter->ItemIndex() != ThePanel->BevelOuter())
        ThePanel->SetBevelOuter(static_cast<TBevelCut>(CBOuter->ItemIndex()));
}
