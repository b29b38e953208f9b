// PlotEdiLege: the legend page of the chart editor.
#include "chart/editors/chartpages/PlotEdiLege.h"

#include "chart/editors/dialogs/PlotCustomShapeEditor.h"
#include "chart/editors/editor/PlotPageBuilder.h"
#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/editors/dialogs/PlotSymbolEditor.h"
#include "chart/engine/Chart.h"

#include <memory>

using namespace PlotPage;

// Builds the legend page in code and keeps its controls in step with one TCustomChartLegend. The
// constructor creates the controls, SetLegend binds the legend and adds the shape tabs, and
// FormShow copies the legend's settings into the controls; after that the event handlers write
// edits straight back. FLoading is the shared guard: while it is true CanChange() is false, so a
// control filled from code does not write to the legend. If no legend was bound beforehand,
// FormShow looks for one through the page element. EditChartLegend runs the same form as a modal
// dialog.
KW_IMPLEMENT_CLASS(TFormPlotLegend)
void TFormPlotLegend::DescribeClass(TClassBuilder<TFormPlotLegend>&) {}

// Build assigns OnCreate, so it has to come before AfterConstruction, where a VCL form raises that
// event. FLoading stays true until FormShow has filled the controls.
TFormPlotLegend::TFormPlotLegend(TComponent* AOwner) : TForm(AOwner) {
    FLoading = true;
    Build();
    AfterConstruction();
}

TFormPlotLegend::TFormPlotLegend(TComponent* AOwner, TCustomChartLegend* Legend) : TFormPlotLegend(AOwner) {
    SetLegend(Legend);
}

void TFormPlotLegend::Build() {
    NameForm(this, "FormPlotLegend");
    SetClientWidth(400);
    SetClientHeight(250);
    PageLegend = Pages(this, this, "PageLegend");

    TabStyle = Sheet(this, PageLegend, "TabStyle", "Style");
    CBShow = Check(this, TabStyle, "CBShow", "&Visible", 4, 4, 100);
    CBInverted = Check(this, TabStyle, "CBInverted", "&Inverted", 4, 24, 100);
    // The rows must stand in the order of TLegendStyle, because CBLegendStyleChange casts the row
    // number to that enum and FormShow uses the enum value as the row.
    CBLegendStyle = Combo(this, TabStyle, "CBLegendStyle", 110, 48, 130,
                          {"Automatic", "Series Names", "Series Values", "Last Values"});
    Label(this, TabStyle, "LLegendStyle", "Legend &Style:", 4, 52, CBLegendStyle);
    // Row order is the order of TLegendTextStyle, which is cast both ways: "Percent" is row 7 and
    // is written as enum value 7. A new row has to go in at the place its enum value has.
    CBLegStyle = Combo(this, TabStyle, "CBLegStyle", 110, 78, 130,
                       {"Plain", "Left Value", "Right Value", "Left Percent", "Right Percent", "X Value", "Value",
                        "Percent", "X and Value", "X and Percent"});
    CBLegStyle->SetDropDownCount(11);
    Label(this, TabStyle, "LLegStyle", "Text St&yle:", 4, 82, CBLegStyle);
    BDivLines = Make<TButtonPen>(this, TabStyle, "BDivLines", 250, 4, 120, 25);
    BDivLines->SetCaption("&Dividing Lines...");
    UpDownEdit(this, TabStyle, "EVertSpacing", "UDVertSpacing", 110, 108, -10, 100, 1, EVertSpacing, UDVertSpacing);
    Label(this, TabStyle, "LVertSpacing", "V&ert. Spacing:", 4, 112, EVertSpacing);
    CBFontColor = Check(this, TabStyle, "CBFontColor", "&Font Series Color", 4, 140, 150);
    CBCheckBoxes =
        Combo(this, TabStyle, "CBCheckBoxes", 4, 164, 150, {"No check boxes", "Check boxes", "Radio buttons"});

    TabPosition = Sheet(this, PageLegend, "TabPosition", "Position");
    CBResizeChart = Check(this, TabPosition, "CBResizeChart", "Resi&ze Chart", 4, 4, 120);
    UpDownEdit(this, TabPosition, "SETopPos", "UDTopPos", 120, 28, -100, 100, 1, SETopPos, UDTopPos);
    Label(this, TabPosition, "LTopPos", "&Position Offset %:", 4, 32, SETopPos);
    UpDownEdit(this, TabPosition, "SEMargin", "UDMargin", 120, 58, -1000, 1000, 1, SEMargin, UDMargin);
    Label(this, TabPosition, "LMargin", "&Margin:", 4, 62, SEMargin);
    // Rows 0 to 3 are cast to TLegendAlignment in RGPositionClick, so their order must match that
    // enum.
    RGPosition = Radio(this, TabPosition, "RGPosition", "Position", 4, 90, 110, 100,
                       {"&Left", "&Right", "&Top", "&Bottom"});
    GBCustPos = Make<TGroupBox>(this, TabPosition, "GBCustPos", 190, 4, 180, 110);
    GBCustPos->SetCaption("");
    CBCustPos = Check(this, GBCustPos, "CBCustPos", "&Custom:", 8, 8, 80);
    CBPosPercent = Check(this, GBCustPos, "CBPosPercent", "Percent", 90, 8, 80);
    UpDownEdit(this, GBCustPos, "ECustLeft", "UDLeft", 60, 34, -100, 1000, 5, ECustLeft, UDLeft);
    Label(this, GBCustPos, "LCustLeft", "L&eft:", 8, 38, ECustLeft);
    UpDownEdit(this, GBCustPos, "ECustTop", "UDTop", 60, 64, -100, 1000, 5, ECustTop, UDTop);
    Label(this, GBCustPos, "LCustTop", "T&op:", 8, 68, ECustTop);
    // No legend is bound yet at this point, so the custom position fields start disabled;
    // EnableCustomPosition sets their real state in FormShow.
    for (TControl* c : std::initializer_list<TControl*>{ECustLeft, UDLeft, ECustTop, UDTop}) c->SetEnabled(false);

    TabSymbols = Sheet(this, PageLegend, "TabSymbols", "Symbols");

    TabTitle = Sheet(this, PageLegend, "TabTitle", "Title");
    PageTitle = Pages(this, TabTitle, "PageTitle");
    TabTitleOptions = Sheet(this, PageTitle, "TabTitleOptions", "Options");
    MemoText = Make<TMemo>(this, TabTitleOptions, "MemoText", 4, 22, 200, 80);
    Label(this, TabTitleOptions, "LText", "&Text:", 4, 4, MemoText);
    CBTextAlign = Combo(this, TabTitleOptions, "CBTextAlign", 110, 110, 90, {"Left", "Center", "Right"});
    Label(this, TabTitleOptions, "LTextAlign", "Text &alignment:", 4, 114, CBTextAlign);
    CBTitleVisible = Check(this, TabTitleOptions, "CBTitleVisible", "&Visible", 4, 140, 100);

    OnCreate = TNotifyEvent(this, &TFormPlotLegend::FormCreate);
    OnShow = TNotifyEvent(this, &TFormPlotLegend::FormShow);
    CBShow->OnClick = TNotifyEvent(this, &TFormPlotLegend::CBShowClick);
    CBInverted->OnClick = TNotifyEvent(this, &TFormPlotLegend::CBInvertedClick);
    CBLegendStyle->OnChange = TNotifyEvent(this, &TFormPlotLegend::CBLegendStyleChange);
    CBLegStyle->OnChange = TNotifyEvent(this, &TFormPlotLegend::CBLegStyleChange);
    EVertSpacing->OnChange = TNotifyEvent(this, &TFormPlotLegend::EVertSpacingChange);
    CBFontColor->OnClick = TNotifyEvent(this, &TFormPlotLegend::CBFontColorClick);
    CBCheckBoxes->OnChange = TNotifyEvent(this, &TFormPlotLegend::CBCheckBoxesChange);
    CBResizeChart->OnClick = TNotifyEvent(this, &TFormPlotLegend::CBResizeChartClick);
    SETopPos->OnChange = TNotifyEvent(this, &TFormPlotLegend::SETopPosChange);
    SEMargin->OnChange = TNotifyEvent(this, &TFormPlotLegend::SEMarginChange);
    RGPosition->OnClick = TNotifyEvent(this, &TFormPlotLegend::RGPositionClick);
    CBCustPos->OnClick = TNotifyEvent(this, &TFormPlotLegend::CBCustPosClick);
    CBPosPercent->OnClick = TNotifyEvent(this, &TFormPlotLegend::CBPosPercentClick);
    ECustLeft->OnChange = TNotifyEvent(this, &TFormPlotLegend::ECustLeftChange);
    ECustTop->OnChange = TNotifyEvent(this, &TFormPlotLegend::ECustTopChange);
    MemoText->OnChange = TNotifyEvent(this, &TFormPlotLegend::MemoTextChange);
    CBTextAlign->OnChange = TNotifyEvent(this, &TFormPlotLegend::CBTextAlignChange);
    CBTitleVisible->OnClick = TNotifyEvent(this, &TFormPlotLegend::CBTitleVisibleClick);
}

void TFormPlotLegend::FormCreate(TObject*) {
    FLoading = true;
    PageLegend->SetActivePage(TabStyle);
}

// The shape forms are created once, for the first non-null legend. A later call swaps FLegend and
// returns, and the next FormShow refreshes both shape forms with the new legend and title. Passing
// null unbinds the page, and CanChange() then keeps the handlers idle.
void TFormPlotLegend::SetLegend(TCustomChartLegend* Legend) {
    FLegend = Legend;
    if (!FLegend || ShapeForm) return;
    ShapeForm = InsertPlotObjectForm(PageLegend, FLegend);
    TitleShapeForm = InsertPlotObjectForm(PageTitle, FLegend->Title());
    PageLegend->SetActivePage(TabStyle);
    PageTitle->SetActivePage(TabTitleOptions);
}

void TFormPlotLegend::FormShow(TObject*) {
    if (!FLegend) {
        // The page element may be the legend itself or the whole chart; in the second case the
        // chart's own legend is edited.
        if (auto* legend = PlotPageElement<TCustomChartLegend>(this)) SetLegend(legend);
        else if (auto* chart = PlotPageElement<TCustomChart>(this)) SetLegend(chart->Legend());
    }
    if (!FLegend) return;
    // Each setter below may raise a change event, so the guard goes up before the first one and
    // comes down after the last. Without it a half-filled page would write its values back to the
    // legend.
    FLoading = true;
    CBShow->SetChecked(FLegend->Visible());
    CBInverted->SetChecked(FLegend->Inverted());
    CBLegendStyle->SetItemIndex(FLegend->LegendStyle());
    CBLegStyle->SetItemIndex(FLegend->TextStyle());
    BDivLines->LinkPen(FLegend->DividingLines());
    UDVertSpacing->SetPosition(FLegend->VertSpacing());
    CBFontColor->SetChecked(FLegend->FontSeriesColor());
    // Two legend properties share one combo: check boxes off gives row 0, on with cbsRadio gives
    // row 2, and on with another style gives row 1. CBCheckBoxesChange does the reverse.
    CBCheckBoxes->SetItemIndex(!FLegend->CheckBoxes() ? 0 : FLegend->CheckBoxesStyle() == cbsRadio ? 2 : 1);
    CBResizeChart->SetChecked(FLegend->ResizeChart());
    UDTopPos->SetPosition(FLegend->TopPos());
    ShowMargin();
    RGPosition->SetItemIndex(FLegend->Alignment());
    CBCustPos->SetChecked(FLegend->CustomPosition());
    CBPosPercent->SetChecked(FLegend->PositionUnits() == muPercent);
    EnableCustomPosition();
    ShowCustomPosition();
    // The symbol editor is created on the first show that has a legend, since it needs the
    // legend's symbol, and is kept for later shows.
    if (!SymbolEditor) {
        SymbolEditor = static_cast<TSymbolEditor*>(NewFormOfClass(TSymbolEditor::StaticClass(), this));
        SymbolEditor->Symbol = FLegend->Symbol();
        AddFormTo(SymbolEditor, TabSymbols, FLegend->Symbol());
    }
    TLegendTitle* title = FLegend->Title();
    MemoText->SetText(title->Text()->Text());
    CBTextAlign->SetItemIndex(title->TextAlignment() == taLeftJustify ? 0 : title->TextAlignment() == taCenter ? 1 : 2);
    CBTitleVisible->SetChecked(title->Visible());
    if (ShapeForm) ShapeForm->RefreshControls(FLegend);
    if (TitleShapeForm) TitleShapeForm->RefreshControls(title);
    FLoading = false;
    // The memo holds the user's title, not a text of the program.
    PlotTranslateControl(this, {MemoText});
}

// One field serves two properties: a vertical legend shows its horizontal margin, any other its
// vertical margin. SEMarginChange makes the same choice when writing. Callers raise FLoading
// first, so that showing the value does not write it back.
void TFormPlotLegend::ShowMargin() {
    UDMargin->SetPosition(FLegend->Vertical() ? FLegend->HorizMargin() : FLegend->VertMargin());
}

// Automatic and custom placement exclude each other: with a custom position the offset, margin and
// resize controls are disabled and the left, top and percent controls enabled, and the other way
// round. CBCustPos itself is left alone, so the user can switch back.
void TFormPlotLegend::EnableCustomPosition() {
    const bool custom = FLegend->CustomPosition();
    for (TControl* c : std::initializer_list<TControl*>{ECustLeft, UDLeft, ECustTop, UDTop, CBPosPercent})
        c->SetEnabled(custom);
    for (TControl* c : std::initializer_list<TControl*>{CBResizeChart, SEMargin, UDMargin, SETopPos, UDTopPos})
        c->SetEnabled(!custom);
}

void TFormPlotLegend::ShowCustomPosition() {
    // The previous guard value is restored instead of plain false, because FormShow calls this
    // while FLoading is already true and still has controls to fill.
    const bool loading = FLoading;
    FLoading = true;
    // The same two fields show pixels or percentages, depending on the legend's units.
    // ECustLeftChange and ECustTopChange test the same units, so a 50 typed under muPixels goes to
    // Left and otherwise to LeftPercent.
    if (FLegend->PositionUnits() == muPixels) {
        UDLeft->SetPosition(FLegend->Left());
        UDTop->SetPosition(FLegend->Top());
    } else {
        UDLeft->SetPosition(FLegend->LeftPercent());
        UDTop->SetPosition(FLegend->TopPercent());
    }
    FLoading = loading;
}

void TFormPlotLegend::CBShowClick(TObject*) {
    if (CanChange()) FLegend->SetVisible(CBShow->Checked());
}
void TFormPlotLegend::CBInvertedClick(TObject*) {
    if (CanChange()) FLegend->SetInverted(CBInverted->Checked());
}
void TFormPlotLegend::CBLegendStyleChange(TObject*) {
    // ItemIndex is -1 when no row is selected, which must not be cast to the enum.
    if (CanChange() && CBLegendStyle->ItemIndex() >= 0)
        FLegend->SetLegendStyle(static_cast<TLegendStyle>(CBLegendStyle->ItemIndex()));
}
void TFormPlotLegend::CBLegStyleChange(TObject*) {
    if (CanChange() && CBLegStyle->ItemIndex() >= 0)
        FLegend->SetTextStyle(static_cast<TLegendTextStyle>(CBLegStyle->ItemIndex()));
}
void TFormPlotLegend::EVertSpacingChange(TObject*) {
    if (CanChange()) FLegend->SetVertSpacing(UDVertSpacing->Position());
}
void TFormPlotLegend::CBFontColorClick(TObject*) {
    if (CanChange()) FLegend->SetFontSeriesColor(CBFontColor->Checked());
}
void TFormPlotLegend::CBCheckBoxesChange(TObject*) {
    if (!CanChange()) return;
    const int index = CBCheckBoxes->ItemIndex();
    // Row 0 turns the boxes off but leaves their style as it was; row 2 sets radio buttons and row
    // 1 check boxes.
    FLegend->SetCheckBoxes(index > 0);
    if (index > 0) FLegend->SetCheckBoxesStyle(index == 2 ? cbsRadio : cbsCheck);
}
void TFormPlotLegend::CBResizeChartClick(TObject*) {
    if (CanChange()) FLegend->SetResizeChart(CBResizeChart->Checked());
}
void TFormPlotLegend::SETopPosChange(TObject*) {
    if (CanChange()) FLegend->SetTopPos(UDTopPos->Position());
}
void TFormPlotLegend::SEMarginChange(TObject*) {
    if (!CanChange()) return;
    if (FLegend->Vertical()) FLegend->SetHorizMargin(UDMargin->Position());
    else FLegend->SetVertMargin(UDMargin->Position());
}
void TFormPlotLegend::RGPositionClick(TObject*) {
    if (!CanChange() || RGPosition->ItemIndex() < 0) return;
    FLegend->SetAlignment(static_cast<TLegendAlignment>(RGPosition->ItemIndex()));
    // A new alignment can change Vertical(), and with it the property behind the margin field, so
    // the field is shown again. The guard keeps the new number from being written back as an edit.
    const bool loading = FLoading;
    FLoading = true;
    ShowMargin();
    FLoading = loading;
}

void TFormPlotLegend::CBCustPosClick(TObject*) {
    if (!CanChange()) return;
    FLegend->SetCustomPosition(CBCustPos->Checked());
    if (FLegend->CustomPosition()) {
        // A custom position switches chart resizing off. The box is unticked under the guard, as
        // the legend has already been changed. Leaving the custom position does not turn resizing
        // on again.
        FLegend->SetResizeChart(false);
        const bool loading = FLoading;
        FLoading = true;
        CBResizeChart->SetChecked(false);
        FLoading = loading;
    }
    EnableCustomPosition();
    ShowCustomPosition();
}

void TFormPlotLegend::CBPosPercentClick(TObject*) {
    if (!CanChange()) return;
    // The units are changed first, since ShowCustomPosition reads them to decide which pair of
    // values to display.
    FLegend->SetPositionUnits(CBPosPercent->Checked() ? muPercent : muPixels);
    ShowCustomPosition();
}

void TFormPlotLegend::ECustLeftChange(TObject*) {
    if (!CanChange() || !FLegend->CustomPosition()) return;
    if (FLegend->PositionUnits() == muPixels) FLegend->SetLeft(UDLeft->Position());
    else FLegend->SetLeftPercent(UDLeft->Position());
}

void TFormPlotLegend::ECustTopChange(TObject*) {
    if (!CanChange() || !FLegend->CustomPosition()) return;
    if (FLegend->PositionUnits() == muPixels) FLegend->SetTop(UDTop->Position());
    else FLegend->SetTopPercent(UDTop->Position());
}

void TFormPlotLegend::MemoTextChange(TObject*) {
    if (!CanChange()) return;
    // Without line feeds the memo's lines become the title's lines.
    AnsiString text = MemoText->Text();
    AnsiString plain;
    // AnsiString counts characters from 1, so the loop runs up to and including Length().
    // "One\r\nTwo" becomes "One\rTwo".
    for (int i = 1; i <= text.Length(); ++i)
        if (text[i] != '\n') plain += text[i];
    FLegend->Title()->Text()->SetText(plain);
}

void TFormPlotLegend::CBTextAlignChange(TObject*) {
    if (!CanChange()) return;
    // The combo lists left, center, right; the table maps those rows by name, so the page does not
    // depend on the numeric order of TAlignment. The bounds test keeps -1, no selection, out of
    // the array.
    static const TAlignment aligns[] = {taLeftJustify, taCenter, taRightJustify};
    const int index = CBTextAlign->ItemIndex();
    if (index >= 0 && index < 3) FLegend->Title()->SetTextAlignment(aligns[index]);
}

void TFormPlotLegend::CBTitleVisibleClick(TObject*) {
    if (CanChange()) FLegend->Title()->SetVisible(CBTitleVisible->Checked());
}

// The form is freed when the function returns, even though AOwner was passed to it. SetLegend runs
// before ShowModal, so for a non-null Legend FormShow finds it bound and does not search for a
// page element.
void EditChartLegend(TComponent* AOwner, TCustomChartLegend* Legend) {
    std::unique_ptr<TFormPlotLegend> editor(
        static_cast<TFormPlotLegend*>(PlotCreateForm(TFormPlotLegend::StaticClass(), AOwner)));
    editor->SetLegend(Legend);
    PlotTranslateControl(editor.get(), {editor->MemoText});
    editor->ShowModal();
}
