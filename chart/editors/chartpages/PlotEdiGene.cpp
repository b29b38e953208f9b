// PlotEdiGene: the general page of the chart editor, the page navigator and
// the chart print preview.
#include "chart/editors/chartpages/PlotEdiGene.h"

#include "chart/editors/dialogs/PlotBrushDlg.h"
#include "chart/editors/dialogs/PlotNumberFields.h"
#include "chart/editors/editor/PlotPageBuilder.h"
#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/editors/editor/PlotPrevi.h"
#include "chart/engine/Chart.h"
#include "platform/services/Dialogs.h"

#include <memory>

using namespace PlotPage;

// --- the page navigator

KW_IMPLEMENT_CLASS(TChartPageNavigator)
void TChartPageNavigator::DescribeClass(TClassBuilder<TChartPageNavigator>&) {}

// Hides the buttons for inserting, deleting, editing, posting and cancelling, which have no
// meaning for paging. The size is then set to its own present value, after the hiding, so that
// SetSize works with the reduced set of buttons. No panel is linked yet, so EnableButtons turns
// the four paging buttons off.
TChartPageNavigator::TChartPageNavigator(TComponent* AOwner) : TCustomPlotNavigator(AOwner) {
    for (TPlotNavigateBtn b : {nbInsert, nbDelete, nbEdit, nbPost, nbCancel}) Buttons(b)->SetVisible(false);
    int w = Width(), h = Height();
    SetSize(w, h);
    EnableButtons();
}

// Null when no panel is linked, and also when the panel is an axis panel but not a TCustomChart.
// The paging methods cast to TCustomAxisPanel instead, so they still work in that second case.
TCustomChart* TChartPageNavigator::Chart() const { return dynamic_cast<TCustomChart*>(Panel()); }

void TChartPageNavigator::SetChart(TCustomChart* Value) { SetPanel(Value); }

// A panel that is not a TCustomAxisPanel has no pages to move through; the cast turns it into
// null, and the base class receives the same value as for no panel at all.
void TChartPageNavigator::SetPanel(TCustomPlotPanel* Value) {
    TCustomPlotNavigator::SetPanel(dynamic_cast<TCustomAxisPanel*>(Value));
}

// Refreshes the buttons on the two events that can make them out of date: a change of page, and a
// change of series data, since more or fewer points can alter the number of pages. Other events
// are ignored.
void TChartPageNavigator::DoPlotEvent(TPlotEvent* Event) {
    if (dynamic_cast<TChartChangePage*>(Event)) EnableButtons();
    else if (auto* e = dynamic_cast<TPlotSeriesEvent*>(Event); e && e->Event == seDataChanged) EnableButtons();
}

// Without an axis panel the answer is 1, not 0, which agrees with the fallback in EnableButtons.
int TChartPageNavigator::PageCount() {
    auto* chart = dynamic_cast<TCustomAxisPanel*>(Panel());
    return chart ? chart->NumPages() : 1;
}

// Pages count from 1. On page 1 of 3 only Next and Last are enabled, on page 2 all four are, and
// on page 3 only First and Prior. With a single page, or with no chart, all four are off.
void TChartPageNavigator::EnableButtons() {
    auto* chart = dynamic_cast<TCustomAxisPanel*>(Panel());
    const int page = chart ? chart->Page() : 1;
    const int pages = chart ? chart->NumPages() : 1;
    Buttons(nbFirst)->SetEnabled(chart && page > 1);
    Buttons(nbPrior)->SetEnabled(chart && page > 1);
    Buttons(nbNext)->SetEnabled(chart && page < pages);
    Buttons(nbLast)->SetEnabled(chart && page < pages);
}

// Repeats the bounds of EnableButtons, so a click that arrives at either end leaves the page
// alone. The buttons are not refreshed here: that happens in DoPlotEvent when the chart reports a
// TChartChangePage.
void TChartPageNavigator::BtnClick(TPlotNavigateBtn Index) {
    if (auto* chart = dynamic_cast<TCustomAxisPanel*>(Panel())) {
        const int page = chart->Page();
        const int pages = chart->NumPages();
        switch (Index) {
            case nbFirst:
                if (page > 1) chart->SetPage(1);
                break;
            case nbPrior:
                if (page > 1) chart->SetPage(page - 1);
                break;
            case nbNext:
                if (page < pages) chart->SetPage(page + 1);
                break;
            case nbLast:
                if (page < pages) chart->SetPage(pages);
                break;
            default: break;
        }
    }
    // Called last and for every button, with or without a chart, so the base class handles the
    // click when the chart is already on its new page.
    TCustomPlotNavigator::BtnClick(Index);
}

// A chart with fewer than two pages is printed at once, without a dialog, as there is no range to
// choose. Otherwise the user picks the range, and cancelling the dialog prints nothing.
void TChartPageNavigator::Print() {
    auto* chart = dynamic_cast<TCustomAxisPanel*>(Panel());
    if (!chart) return;
    const int pages = chart->NumPages();
    if (pages < 2) {
        chart->PrintPages(1, 1);
        return;
    }
    // The unique_ptr deletes the dialog on leaving the method, so it does not stay with its owner,
    // the navigator, until that is destroyed.
    std::unique_ptr<TPrintDialog> dialog(new TPrintDialog(this));
    // Turns on the page range fields, and the lines below preselect them with the whole chart: for
    // 5 pages the dialog opens with 1 to 5 and accepts nothing outside those limits.
    dialog->Options << poPageNums;
    dialog->PrintRange = prPageNums;
    dialog->FromPage = 1;
    dialog->MinPage = 1;
    dialog->ToPage = pages;
    dialog->MaxPage = pages;
    if (dialog->Execute()) chart->PrintPages(dialog->FromPage, dialog->ToPage);
}

namespace {
// A plain function, because PlotPreview takes a function pointer with which to create its
// navigator; this one gives the preview paging by chart page.
TCustomPlotNavigator* NewPageNavigator(TComponent* AOwner) { return new TChartPageNavigator(AOwner); }
}  // namespace

void ChartPreview(TComponent* AOwner, TCustomPlotPanel* Panel) { PlotPreview(AOwner, Panel, &NewPageNavigator); }

// --- the general page

KW_IMPLEMENT_CLASS(TFormPlotGeneral)
void TFormPlotGeneral::DescribeClass(TClassBuilder<TFormPlotGeneral>&) {}

// Builds the controls first, connects the events next and takes the chart last, so the values set
// while building reach none of this form's handlers. Chart may be null; FormShow then looks for
// one.
TFormPlotGeneral::TFormPlotGeneral(TComponent* AOwner, TCustomChart* Chart) : TForm(AOwner) {
    NameForm(this, "FormPlotGeneral");
    SetClientWidth(420);
    SetClientHeight(250);
    PanelLeft = Panel(this, this, "PanelLeft", alLeft, 150);
    CBCursor = Combo(this, PanelLeft, "CBCursor", 4, 22, 140, {});
    // Sorting makes an item's index depend on its text, so CBCursorChange works from the text and
    // not from the index.
    CBCursor->SetSorted(true);
    Label(this, PanelLeft, "LCursor", "&Cursor:", 4, 4, CBCursor);
    BPrint = Button(this, PanelLeft, "BPrint", "Print &Preview...", 4, 52, 140);
    GBMargins = Make<TGroupBox>(this, PanelLeft, "GBMargins", 4, 84, 140, 130);
    GBMargins->SetCaption("Margins (%)");
    // The four fields form a cross that mirrors the margins: top at 48,16, left at 4,44, right at
    // 86,44 and bottom at 48,72. The limits of 0 and 100 suit percentages; SetMarginLimits
    // replaces them once the chart's units are known.
    UpDownEdit(this, GBMargins, "SETopMa", "UDTopMa", 48, 16, 0, 100, 5, SETopMa, UDTopMa, 35);
    UpDownEdit(this, GBMargins, "SELeftMa", "UDLeftMa", 4, 44, 0, 100, 5, SELeftMa, UDLeftMa, 35);
    UpDownEdit(this, GBMargins, "SERightMa", "UDRightMa", 86, 44, 0, 100, 5, SERightMa, UDRightMa, 35);
    UpDownEdit(this, GBMargins, "SEBotMa", "UDBotMa", 48, 72, 0, 100, 5, SEBotMa, UDBotMa, 35);
    // The item order must follow TPlotUnits, since the index is cast straight to that type and
    // back. The same holds for CBDir with TPlotZoomDirection, the two mouse button lists with
    // TMouseButton, and RGPanning with TPanningMode.
    CBMarUnits = Combo(this, GBMargins, "CBMarUnits", 50, 100, 84, {"Percent", "Pixels"});
    Label(this, GBMargins, "LMarUnits", "&Units:", 4, 104, CBMarUnits);

    PageControl1 = Pages(this, this, "PageControl1");
    TabZoom = Sheet(this, PageControl1, "TabZoom", "Zoom");
    CBAllowZoom = Check(this, TabZoom, "CBAllowZoom", "&Allow", 4, 4, 100);
    CBAnimatedZoom = Check(this, TabZoom, "CBAnimatedZoom", "An&imated", 4, 26, 100);
    UpDownEdit(this, TabZoom, "SEAniZoomSteps", "UDAniZoomSteps", 170, 24, 0, 100, 1, SEAniZoomSteps, UDAniZoomSteps,
               40);
    // Only a starting value: FormShow overwrites it with the chart's own step count, as it does
    // with the minimum pixels below.
    UDAniZoomSteps->SetPosition(8);
    Label(this, TabZoom, "LAniZoomSteps", "&Steps:", 110, 28, SEAniZoomSteps);
    UpDownEdit(this, TabZoom, "EMinPix", "UDMinPix", 170, 54, 0, 100, 1, EMinPix, UDMinPix, 40);
    UDMinPix->SetPosition(16);
    Label(this, TabZoom, "LMinPix", "&Minimum pixels:", 4, 58, EMinPix);
    CBDir = Combo(this, TabZoom, "CBDir", 110, 84, 110, {"Horizontal", "Vertical", "Both"});
    Label(this, TabZoom, "LDir", "&Direction:", 4, 88, CBDir);
    CBZoomMouse = Combo(this, TabZoom, "CBZoomMouse", 110, 114, 110, {"Left", "Right", "Middle"});
    Label(this, TabZoom, "LZoomMouse", "M&ouse Button:", 4, 118, CBZoomMouse);
    CBUpLeft = Check(this, TabZoom, "CBUpLeft", "Zoom on &Up Left drag", 4, 144, 170);
    BZoomPen = Make<TButtonPen>(this, TabZoom, "BZoomPen", 4, 170, 90, 25);
    BZoomPen->SetCaption("P&en...");
    BZoomColor = Button(this, TabZoom, "BZoomColor", "P&attern...", 100, 170, 90);
    TabScroll = Sheet(this, PageControl1, "TabScroll", "Scroll");
    RGPanning = Radio(this, TabScroll, "RGPanning", "Allow Scroll:", 4, 4, 120, 110,
                      {"&None", "&Horizontal", "&Vertical", "&Both"});
    CBScrollMouse = Combo(this, TabScroll, "CBScrollMouse", 130, 24, 100, {"Left", "Right", "Middle"});
    Label(this, TabScroll, "LScrollMouse", "&Mouse Button:", 130, 4, CBScrollMouse);

    OnCreate = TNotifyEvent(this, &TFormPlotGeneral::FormCreate);
    OnShow = TNotifyEvent(this, &TFormPlotGeneral::FormShow);
    CBCursor->OnChange = TNotifyEvent(this, &TFormPlotGeneral::CBCursorChange);
    BPrint->OnClick = TNotifyEvent(this, &TFormPlotGeneral::BPrintClick);
    // One handler serves all four margins and tells them apart by Sender.
    for (TEdit* e : {SETopMa, SELeftMa, SERightMa, SEBotMa})
        e->OnChange = TNotifyEvent(this, &TFormPlotGeneral::MarginChange);
    CBMarUnits->OnChange = TNotifyEvent(this, &TFormPlotGeneral::CBMarUnitsChange);
    CBAllowZoom->OnClick = TNotifyEvent(this, &TFormPlotGeneral::CBAllowZoomClick);
    CBAnimatedZoom->OnClick = TNotifyEvent(this, &TFormPlotGeneral::CBAnimatedZoomClick);
    SEAniZoomSteps->OnChange = TNotifyEvent(this, &TFormPlotGeneral::SEAniZoomStepsChange);
    EMinPix->OnChange = TNotifyEvent(this, &TFormPlotGeneral::EMinPixChange);
    CBDir->OnChange = TNotifyEvent(this, &TFormPlotGeneral::CBDirChange);
    CBZoomMouse->OnChange = TNotifyEvent(this, &TFormPlotGeneral::CBZoomMouseChange);
    CBUpLeft->OnClick = TNotifyEvent(this, &TFormPlotGeneral::CBUpLeftClick);
    BZoomColor->OnClick = TNotifyEvent(this, &TFormPlotGeneral::BZoomColorClick);
    RGPanning->OnClick = TNotifyEvent(this, &TFormPlotGeneral::RGPanningClick);
    CBScrollMouse->OnChange = TNotifyEvent(this, &TFormPlotGeneral::CBScrollMouseChange);
    TheChart = Chart;
    // A percent margin refused shows the margin in force before the typing
    // again, which a margin taken digit by digit would have moved: the
    // margins take what is typed when left.
    PlotKeepSpinEdits(this, {.WhenLeft = {SETopMa, SELeftMa, SERightMa, SEBotMa}});
    // Stays at the end, because this step fires OnCreate, which must be assigned by then and whose
    // handler uses PageControl1 and TabZoom.
    AfterConstruction();
}

void TFormPlotGeneral::FormCreate(TObject*) {
    SetAlign(alClient);
    PageControl1->SetActivePage(TabZoom);
}

// Copies the chart's settings into the controls. A chart given to the constructor wins; otherwise
// the page's element is used if it is a chart, and with neither the controls stay as built.
void TFormPlotGeneral::FormShow(TObject*) {
    if (!TheChart) TheChart = PlotPageElement<TCustomChart>(this);
    if (!TheChart) return;
    // Off while the fields are being filled and on again at the end; MarginChange uses the flag in
    // the same way when it puts a margin back. Handlers that test only TheChart are not held back
    // by it, but they would write the value just read from the chart.
    FShowing = false;
    RGPanning->SetItemIndex(TheChart->AllowPanning);
    CBMarUnits->SetItemIndex(TheChart->MarginUnits());
    // Must come before the positions: an up-down keeps its position within its limits, so a margin
    // of 250 pixels would be cut to 100 under the percent range.
    SetMarginLimits();
    // Margins are numbered clockwise from the left: 0 left, 1 top, 2 right, 3 bottom. MarginChange
    // relies on the same numbering.
    UDLeftMa->SetPosition(TheChart->GetMargin(0));
    UDTopMa->SetPosition(TheChart->GetMargin(1));
    UDRightMa->SetPosition(TheChart->GetMargin(2));
    UDBotMa->SetPosition(TheChart->GetMargin(3));
    TPlotZoom* zoom = TheChart->Zoom();
    CBAllowZoom->SetChecked(zoom->Allow);
    CBAnimatedZoom->SetChecked(zoom->Animated);
    UDAniZoomSteps->SetPosition(zoom->AnimatedSteps);
    UDMinPix->SetPosition(zoom->MinimumPixels);
    CBDir->SetItemIndex(zoom->Direction);
    CBZoomMouse->SetItemIndex(zoom->MouseButton);
    CBUpLeft->SetChecked(zoom->UpLeftZooms);
    // Reads the check box and not the chart, so it has to follow the SetChecked call for
    // CBAllowZoom.
    EnableZoomControls();
    BZoomPen->LinkPen(zoom->Pen());
    CBScrollMouse->SetItemIndex(TheChart->ScrollMouseButton);
    CBScrollMouse->SetEnabled(TheChart->AllowPanning != pmNone);
    PlotFillCursors(CBCursor, TheChart->Cursor());
    FShowing = true;
}

// Pixel margins may be negative, from -2000 to 2000, while percentages stay within 0 to 100. The
// units come from the chart, not from the combo box, so the chart must be up to date first.
void TFormPlotGeneral::SetMarginLimits() {
    const bool pixels = TheChart->MarginUnits() == muPixels;
    for (TUpDown* ud : {UDTopMa, UDLeftMa, UDBotMa, UDRightMa}) {
        ud->SetMin(pixels ? -2000 : 0);
        ud->SetMax(pixels ? 2000 : 100);
    }
}

void TFormPlotGeneral::EnableZoomControls() {
    const bool allow = CBAllowZoom->Checked();
    // The list type is spelled out because the controls have different classes, from which a bare
    // braced list could not deduce a common pointer type. CBAllowZoom is left out, or it could not
    // be used to turn zooming on again.
    for (TControl* c : std::initializer_list<TControl*>{CBAnimatedZoom, SEAniZoomSteps, UDAniZoomSteps, EMinPix,
                                                        UDMinPix, CBDir, CBZoomMouse, CBUpLeft, BZoomPen, BZoomColor})
        c->SetEnabled(allow);
}

void TFormPlotGeneral::CBCursorChange(TObject*) {
    if (!TheChart) return;
    const TCursor cursor = PlotSetCursor(TheChart->Cursor(), CBCursor->Text());
    TheChart->SetCursor(cursor);
    // Kept equal to the live cursor, so that the chart does not hold two different choices.
    TheChart->SavedCursor = cursor;
}

void TFormPlotGeneral::BPrintClick(TObject*) {
    if (TheChart) ChartPreview(nullptr, TheChart);
}

// The defaults describe the left margin, and the branches replace them for the other three.
// Opposite sides are two apart in the numbering: 0 with 2, 1 with 3.
void TFormPlotGeneral::MarginChange(TObject* Sender) {
    if (!CanChange()) return;
    int index = 0, opposite = 2;
    TUpDown* ud = UDLeftMa;
    if (Sender == SETopMa) { index = 1; opposite = 3; ud = UDTopMa; }
    else if (Sender == SERightMa) { index = 2; opposite = 0; ud = UDRightMa; }
    else if (Sender == SEBotMa) { index = 3; opposite = 1; ud = UDBotMa; }
    const int value = ud->Position();
    // Percent margins that would meet or cross the opposite one are refused.
    if (TheChart->MarginUnits() == muPercent && value + TheChart->GetMargin(opposite) >= 100) {
        // With a right margin of 45, a left margin of 54 makes 99 and is accepted, while 55 makes
        // 100 and ends up here. FShowing is off while the old margin is put back, because setting
        // the position raises the change event again, and its former value is restored afterwards.
        const bool showing = FShowing;
        FShowing = false;
        ud->SetPosition(TheChart->GetMargin(index));
        FShowing = showing;
        return;
    }
    TheChart->SetMargin(index, value);
}

void TFormPlotGeneral::CBMarUnitsChange(TObject*) {
    // An index of -1 means that nothing is selected, and casting it would give a value outside the
    // enumeration. The other list handlers guard against it too.
    if (!TheChart || CBMarUnits->ItemIndex() < 0) return;
    // The chart gets its new units first, since SetMarginLimits reads them back from it.
    TheChart->SetMarginUnits(static_cast<TPlotUnits>(CBMarUnits->ItemIndex()));
    SetMarginLimits();
}

// Stores the switch, then enables or greys the other zoom controls to match; their settings are
// kept while zooming is off.
void TFormPlotGeneral::CBAllowZoomClick(TObject*) {
    if (!TheChart) return;
    TheChart->Zoom()->Allow = CBAllowZoom->Checked();
    EnableZoomControls();
}
void TFormPlotGeneral::CBAnimatedZoomClick(TObject*) {
    if (TheChart) TheChart->Zoom()->Animated = CBAnimatedZoom->Checked();
}
void TFormPlotGeneral::SEAniZoomStepsChange(TObject*) {
    // The number is taken from the up-down and not parsed from the edit's text.
    if (CanChange()) TheChart->Zoom()->AnimatedSteps = UDAniZoomSteps->Position();
}
void TFormPlotGeneral::EMinPixChange(TObject*) {
    if (CanChange()) TheChart->Zoom()->MinimumPixels = UDMinPix->Position();
}
void TFormPlotGeneral::CBDirChange(TObject*) {
    if (TheChart && CBDir->ItemIndex() >= 0)
        TheChart->Zoom()->Direction = static_cast<TPlotZoomDirection>(CBDir->ItemIndex());
}
void TFormPlotGeneral::CBZoomMouseChange(TObject*) {
    if (TheChart && CBZoomMouse->ItemIndex() >= 0)
        TheChart->Zoom()->MouseButton = static_cast<TMouseButton>(CBZoomMouse->ItemIndex());
}
void TFormPlotGeneral::CBUpLeftClick(TObject*) {
    if (TheChart) TheChart->Zoom()->UpLeftZooms = CBUpLeft->Checked();
}
void TFormPlotGeneral::BZoomColorClick(TObject*) {
    if (TheChart) EditChartBrush(this, TheChart->Zoom()->Brush());
}
void TFormPlotGeneral::RGPanningClick(TObject*) {
    if (!TheChart || RGPanning->ItemIndex() < 0) return;
    TheChart->AllowPanning = static_cast<TPanningMode>(RGPanning->ItemIndex());
    // The same rule as in FormShow: with no panning allowed, the choice of scroll button has no
    // use and is greyed.
    CBScrollMouse->SetEnabled(TheChart->AllowPanning != pmNone);
}
void TFormPlotGeneral::CBScrollMouseChange(TObject*) {
    if (TheChart && CBScrollMouse->ItemIndex() >= 0)
        TheChart->ScrollMouseButton = static_cast<TMouseButton>(CBScrollMouse->ItemIndex());
}
