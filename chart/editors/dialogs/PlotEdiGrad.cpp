// PlotEdiGrad: the gradient editor and the gradient button.
#include "chart/editors/dialogs/PlotEdiGrad.h"

#include "chart/editors/dialogs/PlotGalleryPanel.h"

#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/engine/PlotConst.h"
#include "platform/gdi/WinGdi.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/rtl/SysUtils.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdComboBox.h"
#include "platform/stdctrls/StdListBox.h"
#include "platform/stdctrls/StdScrollBar.h"

namespace {
// Edits a gradient in place: the control handlers write straight into the caller's
// TCustomPlotGradient, and the preview and the sample charts are recoloured from it.
// RefreshGradient binds the editor to a gradient, takes the backup and loads the controls; after
// that a handler changes the gradient and ends in Modified, which sets FModified and calls
// SetPreview. FLoading is shared by handlers and loading code, so that a control set from code is
// not taken for a user's edit. A modal run needs its fields set before ShowModal, because FormShow
// does the binding; FormClose puts the backup back unless the run ends in OK.
const bool gGradientEditorForm = RegisterFormResource("TPlotGradientEditor",
#include "PlotEdiGrad.dfm.inc"
);
// The comma expression runs RegisterClasses during static initialization and yields true, so the
// constant exists only to make the call happen. TButtonGradient has no field on this form; it is
// registered for the pages that place it.
const bool gPlotEdiGradClasses = (RegisterClasses({TButtonColor::StaticClass(), TComboBox::StaticClass(),
                                        TButtonGradient::StaticClass()}),
                       true);

// One ready-made scheme, applied as a whole by DefaultGradient. The colour bytes stand in the
// order red, green, blue.
struct TScheme {
    BYTE start[3];
    // False means the scheme has two colours: mid is then ignored and the gradient gets clNone as
    // its middle colour.
    bool middle;
    BYTE mid[3];
    BYTE end[3];
    TGradientDirection direction;
    int balance;
};
// Matched to PlotGradientSchemeNames by position alone, so a scheme added, removed or moved here
// needs the same change there and in PlotGradientSchemeCount.
const TScheme kSchemes[PlotGradientSchemeCount] = {
    {{210, 223, 221}, true, {151, 10, 245}, {244, 128, 11}, gdTopBottom, 50},
    {{192, 192, 192}, true, {255, 255, 255}, {128, 128, 128}, gdTopBottom, 50},
    {{255, 0, 0}, false, {0, 0, 0}, {255, 255, 0}, gdTopBottom, 50},
    {{0, 0, 0}, true, {128, 128, 255}, {0, 0, 0}, gdBottomTop, 74},
    {{213, 106, 0}, true, {255, 255, 255}, {196, 98, 0}, gdBottomTop, 4},
    {{128, 255, 255}, true, {128, 128, 255}, {0, 0, 128}, gdBottomTop, 55},
    {{255, 255, 255}, true, {64, 0, 128}, {0, 0, 0}, gdTopBottom, 40},
    {{32, 3, 165}, true, {64, 0, 128}, {255, 255, 255}, gdFromTopLeft, 50},
    {{2, 153, 21}, true, {192, 192, 192}, {134, 249, 217}, gdTopBottom, 50},
    {{129, 56, 189}, true, {122, 96, 135}, {133, 235, 82}, gdTopBottom, 50},
    {{6, 90, 184}, true, {175, 216, 167}, {66, 16, 0}, gdTopBottom, 50},
    {{232, 30, 161}, true, {85, 131, 15}, {26, 1, 221}, gdTopBottom, 50},
    {{137, 116, 36}, true, {246, 145, 148}, {157, 139, 253}, gdTopBottom, 50},
    {{75, 65, 154}, true, {243, 47, 115}, {97, 215, 32}, gdTopBottom, 50},
    {{28, 3, 76}, true, {225, 203, 186}, {249, 30, 41}, gdTopBottom, 50},
    {{183, 95, 38}, true, {133, 113, 206}, {87, 68, 96}, gdTopBottom, 50},
    {{234, 243, 255}, true, {233, 230, 224}, {255, 219, 206}, gdTopBottom, 50},
};

// RGB puts red in the lowest byte: {213, 106, 0} becomes 0x006AD5. The array reference makes the
// compiler reject anything but three bytes.
TColor Rgb(const BYTE (&c)[3]) { return static_cast<TColor>(RGB(c[0], c[1], c[2])); }

// Directions for which EnableControls greys the middle colour controls, unless EditNoEnd is set.
bool IsRound(TGradientDirection d) {
    return d == gdFromCenter || d == gdFromTopLeft || d == gdFromBottomLeft || d == gdRadial;
}
}  // namespace

const char* const PlotGradientSchemeNames[PlotGradientSchemeCount] = {
    "Caribe Sun", "Business", "Hot",      "Ace",      "Farm",  "Sea",    "Night",     "Space",    "Golf",
    "Funky",      "Sunset",   "Rainbow",  "Pastel",   "Tropical", "Sea 2", "Desert", "Clear day"};

// Overwrites the three colours, the direction and the balance, and leaves visibility and the
// radial offsets as they are. An index outside 0 to 16 changes nothing. Index 2, "Hot", gives a
// red start, clNone in the middle, a yellow end, gdTopBottom and balance 50.
void DefaultGradient(TCustomPlotGradient* Gradient, int Index) {
    if (Index < 0 || Index >= PlotGradientSchemeCount) return;
    const TScheme& s = kSchemes[Index];
    Gradient->SetStartColor(Rgb(s.start));
    Gradient->SetMidColor(s.middle ? Rgb(s.mid) : clNone);
    Gradient->SetEndColor(Rgb(s.end));
    Gradient->SetDirection(s.direction);
    Gradient->SetBalance(s.balance);
}

// --- preview panel

KW_IMPLEMENT_CLASS(TPreviewGradient)
void TPreviewGradient::DescribeClass(TClassBuilder<TPreviewGradient>&) {}

TPreviewGradient::TPreviewGradient(TComponent* AOwner) : TCustomPlotPanelExtended(AOwner) {}

void TPreviewGradient::InternalDraw(const TRect& UserRectangle) { PanelPaint(UserRectangle); }

// --- the editor

KW_IMPLEMENT_CLASS(TPlotGradientEditor)
void TPlotGradientEditor::DescribeClass(TClassBuilder<TPlotGradientEditor>& c) {
    // The strings tie the members to the controls of the form resource, so renaming a control
    // means changing both. Directions and the preview panel are not listed because FormCreate
    // builds them in code.
    c.Field("Panel1", &TPlotGradientEditor::Panel1);
    c.Field("CBVisible", &TPlotGradientEditor::CBVisible);
    c.Field("Label1", &TPlotGradientEditor::Label1);
    c.Field("CBDirection", &TPlotGradientEditor::CBDirection);
    c.Field("PageControl1", &TPlotGradientEditor::PageControl1);
    c.Field("TabDefault", &TPlotGradientEditor::TabDefault);
    c.Field("Gallery", &TPlotGradientEditor::Gallery);
    c.Field("TabColors", &TPlotGradientEditor::TabColors);
    c.Field("BStart", &TPlotGradientEditor::BStart);
    c.Field("BMid", &TPlotGradientEditor::BMid);
    c.Field("BEnd", &TPlotGradientEditor::BEnd);
    c.Field("CBMid", &TPlotGradientEditor::CBMid);
    c.Field("BSwap", &TPlotGradientEditor::BSwap);
    c.Field("TabOptions", &TPlotGradientEditor::TabOptions);
    c.Field("TabDirections", &TPlotGradientEditor::TabDirections);
    c.Field("Label2", &TPlotGradientEditor::Label2);
    c.Field("SBBalance", &TPlotGradientEditor::SBBalance);
    c.Field("LabelBalance", &TPlotGradientEditor::LabelBalance);
    c.Field("GroupBox1", &TPlotGradientEditor::GroupBox1);
    c.Field("Label3", &TPlotGradientEditor::Label3);
    c.Field("TrackBar1", &TPlotGradientEditor::TrackBar1);
    c.Field("LRadialX", &TPlotGradientEditor::LRadialX);
    c.Field("Label4", &TPlotGradientEditor::Label4);
    c.Field("TrackBar2", &TPlotGradientEditor::TrackBar2);
    c.Field("LRadialY", &TPlotGradientEditor::LRadialY);
    c.Field("PanelButtons", &TPlotGradientEditor::PanelButtons);
    c.Field("BOk", &TPlotGradientEditor::BOk);
    c.Field("BCancel", &TPlotGradientEditor::BCancel);
    // Handlers are found by these names too. DirectionChosen is not among them; FormCreate
    // attaches it directly.
    c.Method("FormCreate", &TPlotGradientEditor::FormCreate);
    c.Method("FormShow", &TPlotGradientEditor::FormShow);
    c.Method("FormClose", &TPlotGradientEditor::FormClose);
    c.Method("CBVisibleClick", &TPlotGradientEditor::CBVisibleClick);
    c.Method("CBDirectionChange", &TPlotGradientEditor::CBDirectionChange);
    c.Method("GalleryClick", &TPlotGradientEditor::GalleryClick);
    c.Method("ColorClick", &TPlotGradientEditor::ColorClick);
    c.Method("CBMidClick", &TPlotGradientEditor::CBMidClick);
    c.Method("BSwapClick", &TPlotGradientEditor::BSwapClick);
    c.Method("SBBalanceChange", &TPlotGradientEditor::SBBalanceChange);
    c.Method("TrackBarChange", &TPlotGradientEditor::TrackBarChange);
    c.Method("BCancelClick", &TPlotGradientEditor::BCancelClick);
}

TPlotGradientEditor::TPlotGradientEditor(TComponent* AOwner) : TForm(AOwner) {}

// AfterConstruction has to come first: PanelButtons and BOk start as null and are used a few lines
// down, and RefreshGradient needs the preview that FormCreate makes. The tag keeps the gradient as
// well, so FormShow can find it there when TheGradient is null.
TPlotGradientEditor::TPlotGradientEditor(TComponent* AOwner, TCustomPlotGradient* Gradient) : TForm(AOwner) {
    AfterConstruction();
    TheGradient = Gradient;
    SetTag(reinterpret_cast<std::intptr_t>(static_cast<TObject*>(Gradient)));
    PanelButtons->SetVisible(false);
    // The form gives up the height of the hidden button bar, measured by the OK button.
    SetClientHeight(ClientHeight() - BOk->Height());
    RefreshGradient(Gradient);
}

TPlotGradientEditor::~TPlotGradientEditor() = default;

void TPlotGradientEditor::FormCreate(TObject*) {
    FPreview = new TPreviewGradient(this);
    FPreview->SetParent(TabDefault);
    FPreview->SetAlign(alClient);
    FPreview->Gradient()->SetVisible(true);
    // Each entry carries its scheme index in the object slot. GalleryClick reads the index from
    // there and not from the list position, so the order of the list does not matter.
    for (int i = 0; i < PlotGradientSchemeCount; ++i)
        Gallery->Items()->AddObject(PlotGradientSchemeNames[i], reinterpret_cast<TObject*>(static_cast<std::intptr_t>(i)));
    Directions = new TChartGalleryPanel(this);
    static_cast<TComponent*>(Directions)->SetName("Directions");
    Directions->DisplaySub = false;
    Directions->FocusRotation = false;
    Directions->SetParent(TabDirections);
    Directions->SetAlign(alClient);
    Directions->SetView3D(false);
    Directions->SetNumCols(5);
    Directions->SetNumRows(2);
    // One chart for each entry of CBDirection. The entry's position is cast to TGradientDirection,
    // so the list must follow the order of the enum; RefreshDirections and DirectionChosen rely on
    // the same match between chart position and direction.
    for (int d = 0; d < CBDirection->Items()->Count(); ++d) {
        TGalleryChart* chart = Directions->AddChart();
        chart->SetHint(CBDirection->Items()->Strings(d));
        chart->SetShowHint(true);
        chart->Title()->Text()->Clear();
        chart->SetView3D(false);
        chart->Axes()->SetVisible(false);
        TChartBackWall* wall = chart->BackWall();
        wall->SetTransparent(false);
        // The back wall is the sample itself: with title and axes gone and the wall opaque, its
        // gradient fills the chart. Only the direction is set here; the colours come later from
        // RefreshDirections and SetPreview.
        wall->Gradient()->SetVisible(true);
        wall->Gradient()->SetDirection(static_cast<TGradientDirection>(d));
        chart->SetMargin(0, 16);
        chart->SetMargin(1, 22);
        chart->SetMargin(2, 16);
        chart->SetMargin(3, 22);
    }
    Directions->ResizeCharts();
    // Attached after the charts are built, so that adding and sizing them cannot reach
    // DirectionChosen.
    Directions->OnChangeChart = TNotifyEvent(this, &TPlotGradientEditor::DirectionChosen);
    PlotTranslateControl(Directions);
    PageControl1->SetActivePage(TabColors);
}

// For a modal run this is where the gradient is first loaded, after EditPlotGradient has set
// EditNoEnd, which EnableControls needs. An embedded editor was loaded by its constructor and is
// loaded again here, with a new backup. Clearing FModified makes later changes count from this
// point.
void TPlotGradientEditor::FormShow(TObject*) {
    if (!TheGradient) TheGradient = reinterpret_cast<TCustomPlotGradient*>(Tag());
    if (TheGradient) RefreshGradient(TheGradient);
    FModified = false;
    PlotTranslateControl(this);
}

// Copies the colours into the buttons, which hold their own. TheGradient must not be null.
void TPlotGradientEditor::BindButtons() {
    BStart->SetSymbolColor(TheGradient->StartColor());
    BMid->SetSymbolColor(TheGradient->MidColor());
    BEnd->SetSymbolColor(TheGradient->EndColor());
}

// Null only unbinds the editor: the controls keep their last state and the handlers return early.
// Otherwise the backup is taken before any control is touched, so it holds the gradient as it was
// at this call. FLoading stays set throughout, to keep the handlers that test it from writing back
// while the controls are filled.
void TPlotGradientEditor::RefreshGradient(TCustomPlotGradient* Gradient) {
    TheGradient = Gradient;
    if (!TheGradient) return;
    FLoading = true;
    FBackup = std::make_unique<TPlotGradient>();
    FBackup->Assign(TheGradient);
    BindButtons();
    RefreshControls();
    EnableControls();
    SetPreview();
    RefreshDirections();
    FLoading = false;
}

void TPlotGradientEditor::RefreshDirections() {
    if (!Directions || !TheGradient) return;
    // The old value is put back at the end instead of false, because RefreshGradient calls this
    // while it is still loading.
    const bool loading = FLoading;
    FLoading = true;
    for (TGalleryChart* chart : Directions->Charts()) {
        TPlotGradient* g = chart->BackWall()->Gradient();
        g->SetStartColor(TheGradient->StartColor());
        g->SetMidColor(TheGradient->MidColor());
        g->SetEndColor(TheGradient->EndColor());
    }
    // The direction doubles as the position of its chart. The bounds check leaves the selection
    // alone when there is no chart for it. SelectChart can lead to DirectionChosen, which returns
    // at once while FLoading is set.
    const auto index = static_cast<std::size_t>(TheGradient->Direction());
    if (index < Directions->Charts().size()) Directions->SelectChart(Directions->Charts()[index]);
    FLoading = loading;
}

// The reverse of RefreshDirections: the position of the selected chart is the direction, so the
// chart at position 2 gives the direction with value 2. The combo box is moved under FLoading,
// which stops CBDirectionChange from applying the same change again.
void TPlotGradientEditor::DirectionChosen(TObject*) {
    if (FLoading || !TheGradient || !Directions->SelectedChart) return;
    const auto& charts = Directions->Charts();
    const auto at = std::find(charts.begin(), charts.end(), Directions->SelectedChart);
    if (at == charts.end()) return;
    const int d = static_cast<int>(at - charts.begin());
    TheGradient->SetDirection(static_cast<TGradientDirection>(d));
    FLoading = true;
    CBDirection->SetItemIndex(d);
    FLoading = false;
    EnableControls();
    Modified();
}

// Fills the controls from the gradient; TheGradient must not be null. FLoading is saved and
// restored because GalleryClick calls this outside a load and RefreshGradient within one.
void TPlotGradientEditor::RefreshControls() {
    const bool loading = FLoading;
    FLoading = true;
    SBBalance->SetPosition(TheGradient->Balance());
    LabelBalance->SetCaption(FormatFloat(PlotMsg_DefPercentFormat, TheGradient->Balance()));
    CBVisible->SetChecked(TheGradient->Visible());
    CBDirection->SetItemIndex(static_cast<int>(TheGradient->Direction()));
    // The box stands for "no middle colour": ticked means clNone. CBMidClick and ColorClick keep
    // to the same sense.
    CBMid->SetChecked(TheGradient->MidColor() == clNone);
    TrackBar1->SetPosition(TheGradient->RadialX());
    TrackBar2->SetPosition(TheGradient->RadialY());
    LRadialX->SetCaption(IntToStr(TheGradient->RadialX()));
    LRadialY->SetCaption(IntToStr(TheGradient->RadialY()));
    BindButtons();
    for (TButtonColor* b : {BStart, BMid, BEnd}) b->Invalidate();
    FLoading = loading;
}

// The preview has a gradient of its own, so values are copied and the edited gradient is only
// read.
void TPlotGradientEditor::SetPreview() {
    TPlotGradient* g = FPreview->Gradient();
    g->SetVisible(TheGradient->Visible());
    g->SetDirection(TheGradient->Direction());
    g->SetStartColor(TheGradient->StartColor());
    g->SetMidColor(TheGradient->MidColor());
    g->SetEndColor(TheGradient->EndColor());
    FPreview->Invalidate();
    // The sample charts take the colours but keep their own directions, which are what they are
    // there to show.
    if (Directions)
        for (TGalleryChart* chart : Directions->Charts()) {
            TPlotGradient* wall = chart->BackWall()->Gradient();
            wall->SetStartColor(TheGradient->StartColor());
            wall->SetMidColor(TheGradient->MidColor());
            wall->SetEndColor(TheGradient->EndColor());
        }
}

// Must run after every change of visibility or direction, as both decide what can be used. With
// EditNoEnd the colour controls stay enabled even for a hidden gradient.
void TPlotGradientEditor::EnableControls() {
    const bool on = TheGradient->Visible() || EditNoEnd;
    for (TControl* c : std::initializer_list<TControl*>{CBDirection, BStart, CBMid, BMid, BEnd, BSwap, Gallery})
        c->SetEnabled(on);
    // This second pass overrides the first for CBMid and BMid. A visible gradient with
    // gdFromCenter leaves the start and end buttons enabled but greys these two.
    const bool middle = EditNoEnd || (TheGradient->Visible() && !IsRound(TheGradient->Direction()));
    CBMid->SetEnabled(middle);
    BMid->SetEnabled(middle);
    // The two offsets can be changed for gdRadial only, whatever the visibility.
    const bool radial = TheGradient->Direction() == gdRadial;
    for (TControl* c : std::initializer_list<TControl*>{TrackBar1, TrackBar2, LRadialX, LRadialY, Label3, Label4})
        c->SetEnabled(radial);
}

// Last step of the edit handlers. Without the flag FormClose would keep the change on Cancel.
void TPlotGradientEditor::Modified() {
    FModified = true;
    SetPreview();
}

void TPlotGradientEditor::CBVisibleClick(TObject*) {
    if (FLoading || !TheGradient) return;
    TheGradient->SetVisible(CBVisible->Checked());
    EnableControls();
    Modified();
}

void TPlotGradientEditor::CBDirectionChange(TObject*) {
    // The index is below zero when nothing is selected, and that must not be cast to a direction.
    if (FLoading || !TheGradient || CBDirection->ItemIndex() < 0) return;
    const auto d = static_cast<TGradientDirection>(CBDirection->ItemIndex());
    TheGradient->SetDirection(d);
    EnableControls();
    // Directions past gdRightLeft in the enum drop the scheme selection; GalleryClick ignores an
    // index of -1.
    if (d > gdRightLeft) Gallery->SetItemIndex(-1);
    Modified();
    // Moves the selection on the directions page to the chart that matches the combo box.
    RefreshDirections();
}

// A scheme replaces direction and balance besides the colours, so the controls are reloaded and
// their enabled state is worked out again before the preview is drawn.
void TPlotGradientEditor::GalleryClick(TObject*) {
    const int item = Gallery->ItemIndex();
    if (FLoading || !TheGradient || item < 0) return;
    DefaultGradient(TheGradient,
                    static_cast<int>(reinterpret_cast<std::intptr_t>(static_cast<TObject*>(Gallery->Items()->Objects(item)))));
    RefreshControls();
    EnableControls();
    Modified();
}

// The sender already holds the picked colour, which is copied into the matching part of the
// gradient.
void TPlotGradientEditor::ColorClick(TObject* Sender) {
    if (!TheGradient) return;
    if (Sender == BStart) TheGradient->SetStartColor(BStart->SymbolColor());
    else if (Sender == BMid) TheGradient->SetMidColor(BMid->SymbolColor());
    else if (Sender == BEnd) TheGradient->SetEndColor(BEnd->SymbolColor());
    // A picked middle colour has to untick CBMid. Without FLoading, CBMidClick could run and call
    // UseMiddleColor over the colour just picked.
    FLoading = true;
    CBMid->SetChecked(TheGradient->MidColor() == clNone);
    FLoading = false;
    Modified();
}

void TPlotGradientEditor::CBMidClick(TObject*) {
    if (FLoading || !TheGradient) return;
    if (CBMid->Checked()) {
        TheGradient->SetMidColor(clNone);
    } else {
        // If the middle colour is still clNone after this call, white is used, so that an unticked
        // box always goes with a real colour.
        TheGradient->UseMiddleColor();
        if (TheGradient->MidColor() == clNone) TheGradient->SetMidColor(clWhite);
    }
    BMid->SetSymbolColor(TheGradient->MidColor());
    BMid->Invalidate();
    Modified();
}

void TPlotGradientEditor::BSwapClick(TObject*) {
    if (!TheGradient) return;
    // Kept aside because the next call overwrites it. The middle colour takes no part: red to
    // yellow becomes yellow to red around the same middle.
    const TColor start = TheGradient->StartColor();
    TheGradient->SetStartColor(TheGradient->EndColor());
    TheGradient->SetEndColor(start);
    BindButtons();
    for (TButtonColor* b : {BStart, BEnd}) b->Invalidate();
    Modified();
}

void TPlotGradientEditor::SBBalanceChange(TObject*) {
    if (FLoading || !TheGradient) return;
    TheGradient->SetBalance(SBBalance->Position());
    LabelBalance->SetCaption(FormatFloat(PlotMsg_DefPercentFormat, SBBalance->Position()));
    Modified();
}

// Serves both track bars; a sender other than TrackBar1 is taken for the vertical one.
void TPlotGradientEditor::TrackBarChange(TObject* Sender) {
    if (FLoading || !TheGradient) return;
    if (Sender == TrackBar1) {
        TheGradient->SetRadialX(TrackBar1->Position());
        LRadialX->SetCaption(IntToStr(TrackBar1->Position()));
    } else {
        TheGradient->SetRadialY(TrackBar2->Position());
        LRadialY->SetCaption(IntToStr(TrackBar2->Position()));
    }
    Modified();
}

// Closing restores the gradient (FormClose).
void TPlotGradientEditor::BCancelClick(TObject*) { SetModalResult(mrCancel); }

// Whatever closes the editor other than OK (Cancel, Esc, the close box)
// gives a changed gradient back as it was opened, with one notification.
// Embedded in a page the editor edits for good: it has no Cancel.
void TPlotGradientEditor::FormClose(TObject*, TCloseAction&) {
    // An embedded editor is not modal and leaves here with its changes kept, as does a run closed
    // with OK.
    if (!FormState.Contains(fsModal) || ModalResult() == mrOk) return;
    if (FModified && TheGradient && FBackup) {
        // One notification for the whole restore.
        const TNotifyEvent onChange = TheGradient->OnChange;
        // Muted while Assign puts the values back, then restored before the single call, so the
        // listener sees the gradient complete.
        TheGradient->OnChange = nullptr;
        TheGradient->Assign(FBackup.get());
        TheGradient->OnChange = onChange;
        if (onChange) onChange(TheGradient);
        FModified = false;
    }
}

bool EditPlotGradient(TComponent* AOwner, TCustomPlotGradient* Gradient) {
    return EditPlotGradient(AOwner, Gradient, false, false);
}

// The gradient is edited live, so there is nothing to copy after OK, and the result is true on OK
// even when nothing was changed. The form is destroyed on return by the unique_ptr. All settings
// must precede ShowModal, since FormShow reads them.
bool EditPlotGradient(TComponent* AOwner, TCustomPlotGradient* Gradient, bool EditNoEnd, bool HideVisible) {
    std::unique_ptr<TPlotGradientEditor> editor(
        static_cast<TPlotGradientEditor*>(PlotCreateForm(TPlotGradientEditor::StaticClass(), AOwner)));
    editor->SetTag(reinterpret_cast<std::intptr_t>(static_cast<TObject*>(Gradient)));
    editor->TheGradient = Gradient;
    editor->EditNoEnd = EditNoEnd;
    if (EditNoEnd) {
        editor->BEnd->SetVisible(false);
        editor->BSwap->SetVisible(false);
    }
    if (HideVisible) editor->CBVisible->SetVisible(false);
    return editor->ShowModal() == mrOk;
}

// --- the gradient button

KW_IMPLEMENT_CLASS(TButtonGradient)
void TButtonGradient::DescribeClass(TClassBuilder<TButtonGradient>&) {}

// Keeps a plain pointer without owning it, so the gradient has to outlive the link. Null unlinks:
// Click then does nothing and no symbol is drawn.
void TButtonGradient::LinkGradient(TCustomPlotGradient* Gradient) {
    FGradient = Gradient;
    Invalidate();
}

void TButtonGradient::Click() {
    if (!FGradient) return;
    // The inherited Click runs after OK only, so code that reacts to the button hears of accepted
    // edits and not of the mere press. After Cancel the gradient is back as it was and needs no
    // repaint.
    if (EditPlotGradient(this, FGradient, EditNoEnd, false)) {
        Repaint();
        TButton::Click();
    }
}

void TButtonGradient::DrawSymbol(TPlotCanvas* ACanvas) {
    if (!Enabled() || !FGradient) return;
    const TRect r = SymbolRectangle();
    // A copy is drawn so that a hidden gradient can be shown without making the real one visible.
    TPlotGradient shown;
    shown.Assign(FGradient);
    shown.SetVisible(true);
    shown.Draw(ACanvas, r);
    // The clear brush keeps Rectangle from painting over the gradient just drawn.
    ACanvas->Brush()->SetStyle(bsClear);
    ACanvas->Pen()->SetStyle(psSolid);
    ACanvas->Pen()->SetWidth(1);
    // The frame tells the state: black for a visible gradient, grey for a hidden one.
    ACanvas->Pen()->SetColor(FGradient->Visible() ? clBlack : static_cast<TColor>(RGB(128, 128, 128)));
    ACanvas->Rectangle(r);
}
