// PlotEdiTitl: the titles page of the chart editor.
#include "chart/editors/chartpages/PlotEdiTitl.h"

#include "chart/editors/dialogs/PlotCustomShapeEditor.h"
#include "chart/editors/editor/PlotPageBuilder.h"
#include "chart/engine/Chart.h"

using namespace PlotPage;

// Edits one chart title at a time and writes changes straight to it. The constructor builds the
// controls, hooks their events and stores the chart and title; FormShow looks for a title if none
// was given, selects its entry in the list and has FillControls copy the title into the controls.
// CBTitlesChange later points FTitle at another title and fills again. FLoading and FMemo are
// shared by these methods and the handlers, so that values written by code do not come back as
// user edits.
KW_IMPLEMENT_CLASS(TFormPlotTitle)
void TFormPlotTitle::DescribeClass(TClassBuilder<TFormPlotTitle>&) {}

TFormPlotTitle::TFormPlotTitle(TComponent* AOwner, TCustomChart* Chart, TChartTitle* Title) : TForm(AOwner) {
    NameForm(this, "FormPlotTitle");
    SetClientWidth(400);
    SetClientHeight(250);
    TPanel* top = Panel(this, this, "PanelTop", alTop, 32);
    CBTitles = Combo(this, top, "CBTitles", 4, 4, 150, {"Title", "SubTitle", "SubFoot", "Foot"});
    PageControlTitle = Pages(this, this, "PageControlTitle");
    TabStyle = Sheet(this, PageControlTitle, "TabStyle", "Style");
    CBVisible = Check(this, TabStyle, "CBVisible", "&Visible", 4, 4, 100);
    CBAdjust = Check(this, TabStyle, "CBAdjust", "&Adjust Frame", 4, 24, 120);
    CBAlign = Combo(this, TabStyle, "CBAlign", 220, 4, 90, {"Left", "Center", "Right"});
    Label(this, TabStyle, "LAlign", "Alig&nment:", 140, 8, CBAlign);
    MText = Make<TMemo>(this, TabStyle, "MText", 4, 70, 320, 100);
    MText->SetScrollBars(ssBoth);
    MText->SetWantTabs(true);
    MText->SetWordWrap(false);
    Label(this, TabStyle, "LText", "&Text:", 4, 50, MText);
    TabPosition = Sheet(this, PageControlTitle, "TabPosition", "Position");
    CBCustPos = Check(this, TabPosition, "CBCustPos", "&Custom:", 4, 4, 100);
    UpDownEdit(this, TabPosition, "ECustLeft", "UDLeft", 60, 30, -1000, 1000, 5, ECustLeft, UDLeft);
    Label(this, TabPosition, "LLeft", "L&eft:", 4, 34, ECustLeft);
    UpDownEdit(this, TabPosition, "ECustTop", "UDTop", 60, 60, -1000, 1000, 5, ECustTop, UDTop);
    Label(this, TabPosition, "LTop", "T&op:", 4, 64, ECustTop);
    // The position fields start disabled; EnableCustomPosition turns them on once a title with a
    // custom position is loaded.
    for (TControl* c : std::initializer_list<TControl*>{ECustLeft, UDLeft, ECustTop, UDTop}) c->SetEnabled(false);

    OnCreate = TNotifyEvent(this, &TFormPlotTitle::FormCreate);
    OnShow = TNotifyEvent(this, &TFormPlotTitle::FormShow);
    CBTitles->OnChange = TNotifyEvent(this, &TFormPlotTitle::CBTitlesChange);
    CBVisible->OnClick = TNotifyEvent(this, &TFormPlotTitle::CBVisibleClick);
    CBAdjust->OnClick = TNotifyEvent(this, &TFormPlotTitle::CBAdjustClick);
    CBAlign->OnChange = TNotifyEvent(this, &TFormPlotTitle::CBAlignChange);
    MText->OnChange = TNotifyEvent(this, &TFormPlotTitle::MTextChange);
    CBCustPos->OnClick = TNotifyEvent(this, &TFormPlotTitle::CBCustPosClick);
    ECustLeft->OnChange = TNotifyEvent(this, &TFormPlotTitle::ECustLeftChange);
    ECustTop->OnChange = TNotifyEvent(this, &TFormPlotTitle::ECustTopChange);

    // Stored after the controls are set up and hooked. Until then FTitle is null, and the handlers
    // that write to the title return without touching it.
    FChart = Chart;
    FTitle = Title;
    FMemo = false;
    // Without a title there is nothing for the shape tabs to edit, so FormShow inserts them later;
    // its test of ShapeForm prevents a second set.
    if (FTitle) ShapeForm = InsertPlotObjectForm(PageControlTitle, FTitle);
    AfterConstruction();
}

void TFormPlotTitle::FormCreate(TObject*) {
    // Stays true until FormShow has filled the controls, so events raised in between are not
    // applied to the title.
    FLoading = true;
    SetBorderStyle(bsNone);
    PageControlTitle->SetActivePage(TabStyle);
}

void TFormPlotTitle::FormShow(TObject*) {
    if (!FTitle) {
        // A title is looked for first, because it names exactly what to edit; a chart alone leads
        // to its main title.
        if (auto* title = PlotPageElement<TChartTitle>(this)) {
            FTitle = title;
            // The cast gives null when the parent is not a chart. The title can still be edited
            // then, but CBTitlesChange cannot switch to another one.
            FChart = dynamic_cast<TCustomChart*>(title->Parent());
        } else if (auto* chart = PlotPageElement<TCustomChart>(this)) {
            FChart = chart;
            FTitle = chart->Title();
        }
        if (FTitle && !ShapeForm) {
            ShapeForm = InsertPlotObjectForm(PageControlTitle, FTitle);
            // Chosen again after the shape tabs are inserted, so that the page opens on Style
            // whichever tab was left active.
            PageControlTitle->SetActivePage(TabStyle);
        }
    }
    if (!FTitle) return;
    // The index follows the order of the entries in CBTitles. Foot, 3, is what remains when the
    // title is none of the other three, and it also stands when there is no chart.
    int index = 3;
    if (FChart) {
        if (FTitle == FChart->Title()) index = 0;
        else if (FTitle == FChart->SubTitle()) index = 1;
        else if (FTitle == FChart->SubFoot()) index = 2;
    }
    CBTitles->SetItemIndex(index);
    FillControls();
    FLoading = false;
}

// Needs a non-null FTitle. It leaves FLoading true on return, so the caller must clear the flag
// afterwards or later clicks would be ignored.
void TFormPlotTitle::FillControls() {
    FLoading = true;
    const TAlignment align = FTitle->Alignment();
    CBAlign->SetItemIndex(align == taLeftJustify ? 0 : align == taCenter ? 1 : 2);
    CBVisible->SetChecked(FTitle->Visible());
    CBAdjust->SetChecked(FTitle->AdjustFrame());
    CBCustPos->SetChecked(FTitle->CustomPosition());
    UDLeft->SetPosition(FTitle->Left());
    UDTop->SetPosition(FTitle->Top());
    EnableCustomPosition();
    // MTextChange does not test FLoading, so the memo needs its own guard while its lines are
    // replaced.
    FMemo = true;
    MText->Lines()->Assign(FTitle->Text());
    FMemo = false;
    if (ShapeForm) ShapeForm->RefreshControls(FTitle);
}

// Reads the state from the title, not from the check box, so a caller that changes the setting
// must write it to the title first.
void TFormPlotTitle::EnableCustomPosition() {
    const bool custom = FTitle->CustomPosition();
    for (TControl* c : std::initializer_list<TControl*>{ECustLeft, UDLeft, ECustTop, UDTop}) c->SetEnabled(custom);
    if (custom) {
        // The old value is put back at the end: FillControls calls this with FLoading true and
        // needs it to stay true, while CBCustPosClick calls it with false and must remain able to
        // edit.
        const bool loading = FLoading;
        FLoading = true;
        UDLeft->SetPosition(FTitle->Left());
        UDTop->SetPosition(FTitle->Top());
        FLoading = loading;
    }
}

void TFormPlotTitle::CBTitlesChange(TObject*) {
    if (!FChart) return;
    // The case numbers must match the order of the strings given to CBTitles. No selection, -1,
    // keeps the current title.
    switch (CBTitles->ItemIndex()) {
        case 0: FTitle = FChart->Title(); break;
        case 1: FTitle = FChart->SubTitle(); break;
        case 2: FTitle = FChart->SubFoot(); break;
        case 3: FTitle = FChart->Foot(); break;
        default: return;
    }
    FillControls();
    FLoading = false;
}

void TFormPlotTitle::CBVisibleClick(TObject*) {
    if (CanChange()) FTitle->SetVisible(CBVisible->Checked());
}
void TFormPlotTitle::CBAdjustClick(TObject*) {
    if (CanChange()) FTitle->SetAdjustFrame(CBAdjust->Checked());
}
void TFormPlotTitle::CBAlignChange(TObject*) {
    if (!CanChange()) return;
    static const TAlignment aligns[] = {taLeftJustify, taCenter, taRightJustify};
    const int index = CBAlign->ItemIndex();
    // The list entries and the table share one order, so index 1 gives taCenter; the range test
    // keeps an empty selection, -1, from reading outside the table.
    if (index >= 0 && index < 3) FTitle->SetAlignment(aligns[index]);
}

void TFormPlotTitle::MTextChange(TObject*) {
    if (FMemo || !FTitle) return;
    // Text equal to the title's own is not written back, which spares the title a needless change.
    if (!MText->Lines()->Equals(FTitle->Text())) FTitle->SetText(MText->Lines());
}

void TFormPlotTitle::CBCustPosClick(TObject*) {
    if (!CanChange()) return;
    FTitle->SetCustomPosition(CBCustPos->Checked());
    EnableCustomPosition();
}

void TFormPlotTitle::ECustLeftChange(TObject*) {
    // The number comes from the up-down, not from the edit's text. The comparison drops events
    // that would set the value the title already has, and a title without a custom position is
    // left alone.
    if (CanChange() && FTitle->CustomPosition() && UDLeft->Position() != FTitle->Left())
        FTitle->SetLeft(UDLeft->Position());
}
void TFormPlotTitle::ECustTopChange(TObject*) {
    if (CanChange() && FTitle->CustomPosition() && UDTop->Position() != FTitle->Top())
        FTitle->SetTop(UDTop->Position());
}
