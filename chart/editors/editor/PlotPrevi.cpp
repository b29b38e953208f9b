// PlotPrevi: the print preview dialog.
#include "chart/editors/editor/PlotPrevi.h"

#include "chart/editors/dialogs/PlotNumberFields.h"

#include "platform/rtl/SysUtils.h"
#include "platform/services/Printers.h"

#include <iterator>
#include <memory>

// Builds and runs a modal print preview whose controls write straight to the printer and to the
// previewed panel's print settings, so closing it takes nothing back. The constructor makes and
// connects the controls while FUpdating is still true; DoShow then loads the printer's and the
// panel's state into them and clears the flag. Typed margins go through ChangeMargin into the
// panel, and margins computed or changed in the preview come back through ShowPanelMargins.
// FUpdating and FChangingProp mark such writes by code, so that they don't count as the user's own
// changes.
bool PlotChangePaperOrientation = true;

KW_IMPLEMENT_CLASS(TChartPreview)
void TChartPreview::DescribeClass(TClassBuilder<TChartPreview>&) {}

namespace {
template <class T>
T* Make(TComponent* owner, TWinControl* parent, const AnsiString& name, int left, int top, int width, int height) {
    T* control = new T(owner);
    static_cast<TComponent*>(control)->SetName(name);
    control->SetParent(parent);
    control->SetBounds(left, top, width, height);
    return control;
}

// The size serves as width and height at once; the alignment decides which of the two lasts.
TPanel* MakePanel(TComponent* owner, TWinControl* parent, const AnsiString& name, TAlign align, int size) {
    TPanel* panel = Make<TPanel>(owner, parent, name, 0, 0, size, size);
    panel->SetAlign(align);
    panel->SetBevelOuter(bvNone);
    panel->SetCaption("");
    return panel;
}

// An edit with its up-down, stepping by 5 between 0 and 100.
void MakeMarginEdit(TComponent* owner, TWinControl* parent, const AnsiString& name, const AnsiString& upDown,
                    int left, int top, TEdit*& edit, TUpDown*& ud) {
    edit = Make<TEdit>(owner, parent, name, left, top, 30, 21);
    edit->SetText("0");
    ud = Make<TUpDown>(owner, parent, upDown, left + 30, top, 15, 21);
    ud->SetMin(0);
    ud->SetMax(100);
    ud->SetIncrement(5);
    // Joined to the edit last, with range and step in place. ChangeMargin relies on this link to
    // find the edit from its up-down.
    ud->SetAssociate(edit);
}
}  // namespace

TChartPreview::TChartPreview(TComponent* AOwner) : TForm(AOwner) {
    TComponent::SetName("ChartPreview");
    SetCaption("RazArade Print Preview");
    SetPosition(poScreenCenter);
    KeyPreview = true;
    SetClientWidth(594);
    SetClientHeight(400);

    Panel1 = MakePanel(this, this, "Panel1", alTop, 33);
    Label1 = Make<TLabel>(this, Panel1, "Label1", 8, 10, 40, 13);
    Label1->SetCaption("P&rinter:");
    CBPrinters = Make<TComboBox>(this, Panel1, "CBPrinters", 56, 6, 200, 21);
    CBPrinters->SetStyle(csDropDownList);
    Label1->SetFocusControl(CBPrinters);
    // The Close button has an aligned panel to itself, so HideCloseButton removes the button
    // together with its space.
    PanelClose = MakePanel(this, Panel1, "PanelClose", alRight, 88);
    BClose = Make<TButton>(this, PanelClose, "BClose", 6, 4, 75, 25);
    BClose->SetCaption("Close");
    // Enter and Esc both close the dialog with mrOk. The result tells nothing, since changes are
    // applied as they are made and PlotPreview doesn't look at it.
    BClose->SetDefault(true);
    BClose->SetCancel(true);
    BClose->SetModalResult(mrOk);
    Panel3 = MakePanel(this, Panel1, "Panel3", alRight, 170);
    BSetupPrinter = Make<TButton>(this, Panel3, "BSetupPrinter", 6, 4, 75, 25);
    BSetupPrinter->SetCaption("&Setup...");
    BPrint = Make<TButton>(this, Panel3, "BPrint", 88, 4, 75, 25);
    BPrint->SetCaption("&Print");

    Panel2 = MakePanel(this, this, "Panel2", alLeft, 150);
    // The tops of the five groups in Panel2 (4, 68, 168, 242 and 300) are repeated in
    // StackOptions, so a group moved here has to be moved there too.
    Orientation = Make<TRadioGroup>(this, Panel2, "Orientation", 4, 4, 140, 60);
    Orientation->SetCaption("Orien&tation:");
    Orientation->Items()->Add("P&ortrait");
    Orientation->Items()->Add("&Landscape");
    GBMargins = Make<TGroupBox>(this, Panel2, "GBMargins", 4, 68, 140, 96);
    GBMargins->SetCaption("Margins (%)");
    MakeMarginEdit(this, GBMargins, "SETopMa", "UDTopMa", 48, 16, SETopMa, UDTopMa);
    MakeMarginEdit(this, GBMargins, "SELeftMa", "UDLeftMa", 6, 42, SELeftMa, UDLeftMa);
    MakeMarginEdit(this, GBMargins, "SERightMa", "UDRightMa", 90, 42, SERightMa, UDRightMa);
    MakeMarginEdit(this, GBMargins, "SEBotMa", "UDBotMa", 48, 68, SEBotMa, UDBotMa);
    ChangeDetailGroup = Make<TGroupBox>(this, Panel2, "ChangeDetailGroup", 4, 168, 140, 70);
    ChangeDetailGroup->SetCaption("Detail:");
    Resolution = Make<TTrackBar>(this, ChangeDetailGroup, "Resolution", 4, 16, 132, 30);
    // The slider's 0 to 100 stands for a PrintResolution of -100 to 0: ResolutionChange subtracts
    // 100 and DoShow adds it again.
    Resolution->SetMin(0);
    Resolution->SetMax(100);
    Resolution->SetLineSize(2);
    Resolution->SetFrequency(10);
    Resolution->SetPosition(99);
    Label2 = Make<TLabel>(this, ChangeDetailGroup, "Label2", 6, 50, 30, 13);
    Label2->SetCaption("More");
    Label3 = Make<TLabel>(this, ChangeDetailGroup, "Label3", 96, 50, 40, 13);
    Label3->SetCaption("Normal");
    PanelMargins = Make<TPanel>(this, Panel2, "PanelMargins", 4, 242, 140, 56);
    PanelMargins->SetBevelOuter(bvNone);
    PanelMargins->SetCaption("");
    BReset = Make<TButton>(this, PanelMargins, "BReset", 0, 2, 140, 25);
    BReset->SetCaption("Reset &Margins");
    // Stays disabled until ChangeMargin finds margins that differ from FOldMargins.
    BReset->SetEnabled(false);
    ShowMargins = Make<TCheckBox>(this, PanelMargins, "ShowMargins", 4, 32, 130, 17);
    ShowMargins->SetCaption("&View Margins");
    ShowMargins->SetChecked(true);
    Panel4 = Make<TPanel>(this, Panel2, "Panel4", 4, 300, 140, 44);
    Panel4->SetBevelOuter(bvNone);
    Panel4->SetCaption("");
    CBProp = Make<TCheckBox>(this, Panel4, "CBProp", 4, 2, 130, 17);
    CBProp->SetCaption("Proport&ional");
    CBProp->SetChecked(true);
    CheckBox1 = Make<TCheckBox>(this, Panel4, "CheckBox1", 4, 22, 130, 17);
    CheckBox1->SetCaption("S&mooth");

    PlotPreviewPanel1 = new TPlotPreviewPanel(this);
    static_cast<TComponent*>(PlotPreviewPanel1)->SetName("PlotPreviewPanel1");
    PlotPreviewPanel1->SetParent(this);
    // Takes the room that the top panel and the left panel leave.
    PlotPreviewPanel1->SetAlign(alClient);
    PlotPreviewPanel1->SetShadowColor(static_cast<TColor>(0x808080));
    PlotPreviewPanel1->SetShadowSize(4);
    PlotPreviewPanel1->Gradient()->SetVisible(true);
    PlotPreviewPanel1->Gradient()->SetDirection(gdFromTopLeft);
    PlotPreviewPanel1->Gradient()->SetEndColor(clGray);
    PlotPreviewPanel1->OnChangeMargins = TOnChangeMarginsEvent(this, &TChartPreview::PanelMarginsChanged);

    SETopMa->OnChange = TNotifyEvent(this, &TChartPreview::SETopMaChange);
    SELeftMa->OnChange = TNotifyEvent(this, &TChartPreview::SELeftMaChange);
    SEBotMa->OnChange = TNotifyEvent(this, &TChartPreview::SEBotMaChange);
    SERightMa->OnChange = TNotifyEvent(this, &TChartPreview::SERightMaChange);
    // Typed margins are taken when their edit is left: a margin refused shows
    // the margin in force before the typing again, and the first digit of
    // "75" is no margin of its own.
    PlotKeepSpinEdits(this, {.WhenLeft = {SETopMa, SELeftMa, SEBotMa, SERightMa}});
    CBProp->OnClick = TNotifyEvent(this, &TChartPreview::CBPropClick);
    BReset->OnClick = TNotifyEvent(this, &TChartPreview::BResetClick);
    Orientation->OnClick = TNotifyEvent(this, &TChartPreview::OrientationClick);
    CBPrinters->OnChange = TNotifyEvent(this, &TChartPreview::CBPrintersChange);
    BSetupPrinter->OnClick = TNotifyEvent(this, &TChartPreview::BSetupPrinterClick);
    Resolution->OnChange = TNotifyEvent(this, &TChartPreview::ResolutionChange);
    ShowMargins->OnClick = TNotifyEvent(this, &TChartPreview::ShowMarginsClick);
    CheckBox1->OnClick = TNotifyEvent(this, &TChartPreview::CheckBox1Click);
    BPrint->OnClick = TNotifyEvent(this, &TChartPreview::BPrintClick);

    // Made without an owner, so the destructor has to delete it; the controls above belong to the
    // form and go with it.
    PrinterSetupDialog1 = new TPrinterSetupDialog(nullptr);
    Resize();
}

TChartPreview::~TChartPreview() {
    // The panel must stop listening before the form's controls go.
    PlotPreviewPanel1->OnChangeMargins = TOnChangeMarginsEvent();
    delete PrinterSetupDialog1;
}

void TChartPreview::Resize() {
    TForm::Resize();
    // A resize can arrive while the constructor is still building, hence the null checks. Of the
    // 346 pixels, 56 lie left of the combo and 88 + 170 belong to the two right-hand panels, which
    // leaves a gap of 32. A top panel 594 wide gives a combo of 248, and a narrow one stops at 40.
    if (Panel1 && CBPrinters) CBPrinters->SetWidth(std::max(40, Panel1->Width() - 346));
}

void TChartPreview::FillPrinters() {
    TPrinter* printer = Printer();
    printer->Refresh();
    CBPrinters->Items()->Assign(printer->Printers());
    // A printer index of -1 selects the first entry; without a printer nothing is selected.
    if (printer->HasPrinter()) CBPrinters->SetItemIndex(std::max(0, printer->PrinterIndex()));
}

void TChartPreview::ShowPrinterOrientation() {
    TPrinter* printer = Printer();
    if (!printer->HasPrinter()) return;
    // Setting a radio group's item index fires OnClick. The handler is taken off meanwhile, or
    // showing the orientation would set it on the printer again and reset the margins.
    const TNotifyEvent click = Orientation->OnClick;
    Orientation->OnClick = TNotifyEvent();
    Orientation->SetItemIndex(printer->Orientation() == poPortrait ? 0 : 1);
    Orientation->OnClick = click;
}

// The option groups down the left side at their designed places; a group its
// host hid (the editor hides the margins) leaves no gap, so the rest stay
// within a smaller window.
void TChartPreview::StackOptions() {
    // Both arrays run in step, from top to bottom. With GBMargins hidden the shift becomes 168 -
    // 68 = 100, so the detail group moves to 68, PanelMargins to 142 and Panel4 to 200.
    TControl* const parts[] = {Orientation, GBMargins, ChangeDetailGroup, PanelMargins, Panel4};
    const int designed[] = {4, 68, 168, 242, 300};
    int shift = 0;
    for (size_t i = 0; i < std::size(parts); ++i) {
        if (!parts[i]->Visible()) {
            // The shift grows by the distance to the next group's designed top. The last group has
            // none after it, and the test keeps the index inside the array.
            if (i + 1 < std::size(parts)) shift += designed[i + 1] - designed[i];
            continue;
        }
        parts[i]->SetTop(designed[i] - shift);
    }
}

void TChartPreview::DoShow() {
    StackOptions();
    // The navigator is made at the first showing and kept for later ones.
    if (PageNavigatorClass && !FNavigator) {
        FNavigator = PageNavigatorClass(this);
        FNavigator->HelpContext = 1488;
        FNavigator->SetParent(Panel2);
        FNavigator->SetAlign(alBottom);
        FNavigator->OnButtonClicked = TPlotNavClickEvent(this, &TChartPreview::NavigatorClicked);
    }
    Screen->SetCursor(crDefault);
    // A nonzero Tag is taken as a pointer to the panel to preview and replaces the one set before,
    // so a host may put nothing else there.
    if (Tag() != 0) PlotPreviewPanel1->SetPanel(reinterpret_cast<TCustomPlotPanel*>(Tag()));
    FillPrinters();
    TPrinter* printer = Printer();
    if (!printer->HasPrinter()) {
        BPrint->SetEnabled(false);
        BSetupPrinter->SetEnabled(false);
        Orientation->SetEnabled(false);
    } else {
        // Comes before ShowPrinterOrientation, so the radio group shows the orientation just set.
        if (PlotChangePaperOrientation) printer->SetOrientation(poLandscape);
        ShowPrinterOrientation();
    }
    if (TCustomPlotPanel* panel = PreviewedPanel()) {
        // Without the flag, CBPropClick would take this as a click, write the value back and reset
        // the margins.
        FChangingProp = true;
        CBProp->SetChecked(panel->PrintProportional);
        FChangingProp = false;
        // A PrintResolution of -1 puts the slider at 99. ResolutionChange may answer by storing
        // the position less 100, which is the same value again within -100 to 0.
        Resolution->SetPosition(panel->PrintResolution + 100);
        // These are the margins that "Reset Margins" returns to. ResetMargins replaces them with
        // calculated ones when the panel prints proportionally and there is a printer.
        FOldMargins = panel->PrintMargins;
        ResetMargins();
        if (FNavigator) FNavigator->SetPanel(panel);
    } else {
        // With no panel to preview, the settings that would be written to it are disabled, and so
        // is printing.
        CBProp->SetEnabled(false);
        Resolution->SetEnabled(false);
        GBMargins->SetEnabled(false);
        BPrint->SetEnabled(false);
    }
    CheckBox1->SetChecked(PlotPreviewPanel1->AsBitmap());
    // Runs after the navigator has been made, so that its texts are within reach of the
    // translation too.
    PlotTranslateControl(this);
    // From here on, a change in a margin edit counts as the user's. The inherited call comes last
    // and finds the controls loaded.
    FUpdating = false;
    TForm::DoShow();
}

void TChartPreview::ShowPanelMargins(bool DisableProportional, const TRect& Margins) {
    // The former value is put back rather than false: called from DoShow, the flag has to stay
    // true until the loading is done.
    const bool old = FUpdating;
    FUpdating = true;
    try {
        UDTopMa->SetPosition(Margins.Top);
        SETopMa->SetText(IntToStr(Margins.Top));
        UDLeftMa->SetPosition(Margins.Left);
        SELeftMa->SetText(IntToStr(Margins.Left));
        UDBotMa->SetPosition(Margins.Bottom);
        SEBotMa->SetText(IntToStr(Margins.Bottom));
        UDRightMa->SetPosition(Margins.Right);
        SERightMa->SetText(IntToStr(Margins.Right));
        // The margins no longer follow from the proportions, so the panel's flag goes off with the
        // check box; left on, the next ResetMargins would overwrite them with calculated ones.
        if (DisableProportional) {
            if (TCustomPlotPanel* panel = PreviewedPanel()) panel->PrintProportional = false;
            FChangingProp = true;
            CBProp->SetChecked(false);
            FChangingProp = false;
        }
    } catch (...) {
        // Both flags are restored on an exception as well. Left set, they would make later edits
        // and clicks pass for writes by code.
        FUpdating = old;
        FChangingProp = false;
        throw;
    }
    FUpdating = old;
}

void TChartPreview::ResetMargins() {
    TCustomPlotPanel* panel = PreviewedPanel();
    if (!panel) return;
    // Margins are calculated only for proportional printing and with a printer present; otherwise
    // the panel's margins stay and are merely shown. The calculated ones also become the state
    // that "Reset Margins" returns to.
    if (panel->PrintProportional && Printer()->HasPrinter()) {
        panel->PrintMargins = panel->CalcProportionalMargins();
        FOldMargins = panel->PrintMargins;
    }
    ShowPanelMargins(false, panel->PrintMargins);
    PlotPreviewPanel1->Invalidate();
}

void TChartPreview::PanelMarginsChanged(TObject*, bool DisableProportional, const TRect& Margins) {
    ShowPanelMargins(DisableProportional, Margins);
}

// Margin refers to a field of the panel's PrintMargins, so assigning it changes the panel itself.
// Opposite is the margin on the facing side.
void TChartPreview::ChangeMargin(TUpDown* UpDown, int& Margin, int Opposite) {
    auto* edit = static_cast<TEdit*>(UpDown->Associate());
    // Empty text or text that is no number becomes -1 and is refused along with negative values.
    const int value = StrToIntDef(edit->Text(), -1);
    // Two facing margins have to leave some of the page: against an opposite margin of 60, 39 is
    // accepted and 40 is refused.
    if (value < 0 || value + Opposite >= 100) {
        // Refused: the edit shows the margin in force again.
        const bool old = FUpdating;
        FUpdating = true;
        UpDown->SetPosition(Margin);
        edit->SetText(IntToStr(Margin));
        FUpdating = old;
        return;
    }
    Margin = value;
    // The position lags behind when the value was typed rather than stepped. It is set under
    // FUpdating, so an event this causes ends before the part below.
    if (UpDown->Position() != value) {
        const bool old = FUpdating;
        FUpdating = true;
        UpDown->SetPosition(value);
        FUpdating = old;
    }
    // The margin is stored by now in either case; repainting, the Reset button and the check box
    // follow only the user's own changes.
    if (FUpdating) return;
    PlotPreviewPanel1->Invalidate();
    TCustomPlotPanel* panel = PreviewedPanel();
    // The callers have checked that there is a panel. Typing the old values back disables the
    // button again.
    BReset->SetEnabled(panel->PrintMargins != FOldMargins);
    FChangingProp = true;
    CBProp->SetChecked(false);
    FChangingProp = false;
}

// The four margin handlers share this guard: nothing happens without a panel, or while values are
// loaded before the form shows. Once it shows, writes by code do reach ChangeMargin, which stores
// them and stops at FUpdating.
void TChartPreview::SETopMaChange(TObject*) {
    if (TCustomPlotPanel* p = PreviewedPanel(); p && !(FUpdating && !Showing()))
        ChangeMargin(UDTopMa, p->PrintMargins.Top, p->PrintMargins.Bottom);
}
void TChartPreview::SELeftMaChange(TObject*) {
    if (TCustomPlotPanel* p = PreviewedPanel(); p && !(FUpdating && !Showing()))
        ChangeMargin(UDLeftMa, p->PrintMargins.Left, p->PrintMargins.Right);
}
void TChartPreview::SEBotMaChange(TObject*) {
    if (TCustomPlotPanel* p = PreviewedPanel(); p && !(FUpdating && !Showing()))
        ChangeMargin(UDBotMa, p->PrintMargins.Bottom, p->PrintMargins.Top);
}
void TChartPreview::SERightMaChange(TObject*) {
    if (TCustomPlotPanel* p = PreviewedPanel(); p && !(FUpdating && !Showing()))
        ChangeMargin(UDRightMa, p->PrintMargins.Right, p->PrintMargins.Left);
}

void TChartPreview::CBPropClick(TObject*) {
    if (FChangingProp) return;
    if (TCustomPlotPanel* panel = PreviewedPanel()) {
        // The flag has to be set before ResetMargins reads it. Switching it on calculates new
        // margins if there is a printer; switching it off keeps the present ones.
        panel->PrintProportional = CBProp->Checked();
        ResetMargins();
    }
}

void TChartPreview::BResetClick(TObject*) {
    if (TCustomPlotPanel* panel = PreviewedPanel()) {
        // The panel gets its margins before the edits do, because ChangeMargin checks each edit
        // against the panel's opposite margin. Going from top 10, bottom 60 back to top 60, bottom
        // 10, the top would otherwise be tested as 60 + 60 and refused.
        panel->PrintMargins = FOldMargins;
        ShowPanelMargins(false, FOldMargins);
    }
    PlotPreviewPanel1->Invalidate();
    // Done by hand, as ShowPanelMargins works under FUpdating and ChangeMargin then returns before
    // it gets to the button.
    BReset->SetEnabled(false);
}

void TChartPreview::OrientationClick(TObject*) {
    TPrinter* printer = Printer();
    // With no item selected the index is -1, and the printer keeps its orientation.
    if (printer->HasPrinter() && Orientation->ItemIndex() >= 0)
        printer->SetOrientation(Orientation->ItemIndex() == 0 ? poPortrait : poLandscape);
    // Turning the paper changes the page's shape, so proportional margins have to be calculated
    // again. Without a panel this returns early, hence the separate repaint below.
    ResetMargins();
    PlotPreviewPanel1->Invalidate();
}

void TChartPreview::CBPrintersChange(TObject*) {
    TPrinter* printer = Printer();
    if (CBPrinters->ItemIndex() < 0 || !printer->HasPrinter()) return;
    // The list position serves as the printer index, which holds because FillPrinters takes over
    // the printer's list in its order.
    printer->SetPrinterIndex(CBPrinters->ItemIndex());
    // Shows the new printer's own orientation first. OrientationClick sets the printer from the
    // radio group, and would otherwise force the previous printer's choice on it.
    ShowPrinterOrientation();
    OrientationClick(Orientation);
}

void TChartPreview::BSetupPrinterClick(TObject*) {
    PrinterSetupDialog1->Execute();
    // The setup dialog can change both the printer and the orientation, so both are read again,
    // after a cancel too.
    FillPrinters();
    ShowPrinterOrientation();
    PlotPreviewPanel1->Invalidate();
}

void TChartPreview::ResolutionChange(TObject*) {
    if (TCustomPlotPanel* panel = PreviewedPanel()) panel->PrintResolution = Resolution->Position() - 100;
    PlotPreviewPanel1->Invalidate();
}

void TChartPreview::ShowMarginsClick(TObject*) { PlotPreviewPanel1->Margins()->SetVisible(ShowMargins->Checked()); }

void TChartPreview::CheckBox1Click(TObject*) { PlotPreviewPanel1->SetAsBitmap(CheckBox1->Checked()); }

void TChartPreview::BPrintClick(TObject*) {
    // Shows the wait cursor until the handler is left, by an exception as well.
    TScreenHourGlass wait;
    // Several pages are printed through the navigator; a single page, or a chart without a
    // navigator, through the preview panel.
    if (FNavigator && FNavigator->PageCount() > 1)
        FNavigator->Print();
    else
        PlotPreviewPanel1->Print();
}

// Whichever button was clicked, the preview only has to be drawn again.
void TChartPreview::NavigatorClicked(TPlotNavigateBtn) { PlotPreviewPanel1->Invalidate(); }

void PlotPreview(TComponent* AOwner, TCustomPlotPanel* Panel, TPlotNavigatorClass PageNavigatorClass) {
    // The form has an owner but is deleted here already, so previews don't pile up under AOwner
    // while the program runs.
    std::unique_ptr<TChartPreview> preview(new TChartPreview(AOwner));
    preview->PageNavigatorClass = PageNavigatorClass;
    // Has to come before ShowModal, as DoShow reads the panel's settings. A null panel is allowed
    // and leaves the dialog with those settings disabled.
    preview->PreviewPanel()->SetPanel(Panel);
    try {
        preview->ShowModal();
    } catch (...) {
        // Both ways out destroy the form before the panel is repainted; this one then passes the
        // exception on.
        preview.reset();
        if (Panel) Panel->Repaint();
        throw;
    }
    preview.reset();
    if (Panel) Panel->Repaint();
}
