// KwDlgBtns: the dialog-button bar.
#include "controls/KwDlgBtns.h"

#include "controls/KwGrafx.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/win/ActnList.h"
#include "platform/win/Forms.h"

#include <algorithm>

namespace {
// Builds a panel around three push buttons and lays them out again whenever docking, visibility,
// widths or size change. Property setters forward the looks to the buttons but keep widths in
// FWidths, because a hidden button is given empty bounds and could not tell its width later.
// Setters that affect geometry run AdjustPanelSize before PositionButtons, since the row is
// measured from the panel's final width. A click travels from the button to the bar's handler,
// which runs the button's action and then fires the bar's own event.
const bool gKwDlgBtnsRegistered = (RegisterClass(TKwDialogButtons::StaticClass()), true);

// Binds the button number at compile time, because a published property takes accessors without an
// index: Indexed<2>::Caption calls GetBtnCaption(2). The numbers must match those Button()
// understands.
template <int I>
struct Indexed {
    static AnsiString Caption(const TKwDialogButtons& b) { return b.GetBtnCaption(I); }
    static void SetCaption(TKwDialogButtons& b, const AnsiString& v) { b.SetBtnCaption(I, v); }
    static bool Enable(const TKwDialogButtons& b) { return b.GetBtnEnable(I); }
    static void SetEnable(TKwDialogButtons& b, bool v) { b.SetBtnEnable(I, v); }
    static int Width(const TKwDialogButtons& b) { return b.GetBtnWidth(I); }
    static void SetWidth(TKwDialogButtons& b, int v) { b.SetBtnWidth(I, v); }
    static int Result(const TKwDialogButtons& b) { return b.GetBtnModalResult(I); }
    static void SetResult(TKwDialogButtons& b, int v) { b.SetBtnModalResult(I, v); }
    static bool Show(const TKwDialogButtons& b) { return b.GetShowButton(I); }
    static TBasicAction* Action(const TKwDialogButtons& b) { return b.GetBtnAction(I); }
    static void SetAction(TKwDialogButtons& b, TBasicAction* v) { b.SetBtnAction(I, v); }
    static void SetShow(TKwDialogButtons& b, bool v) { b.SetShowButton(I, v); }
};
}  // namespace

KW_IMPLEMENT_CLASS(TKwDialogButtons)
void TKwDialogButtons::DescribeClass(TClassBuilder<TKwDialogButtons>& c) {
    using T = TKwDialogButtons;
    // The defaults in this list have to agree with the state the constructor leaves, such as Align
    // alBottom, three widths of 75 and a hidden Help button; change both together.
    c.Property("ActionOk", &Indexed<1>::Action, &Indexed<1>::SetAction);
    c.Property("ActionCancel", &Indexed<2>::Action, &Indexed<2>::SetAction);
    c.Property("ActionHelp", &Indexed<3>::Action, &Indexed<3>::SetAction);
    c.Property("Align", &T::GetAlign, &T::SetAlignValue).Default(alBottom);
    c.Property("ButtonColor", &T::GetButtonColor, &T::SetButtonColor).Default(clBtnFace);
    c.Property("ButtonFrameColor", &T::GetButtonFrameColor, &T::SetButtonFrameColor).Default(cl3DDkShadow);
    c.Property("CaptionOk", &Indexed<1>::Caption, &Indexed<1>::SetCaption);
    c.Property("CaptionCancel", &Indexed<2>::Caption, &Indexed<2>::SetCaption);
    c.Property("CaptionHelp", &Indexed<3>::Caption, &Indexed<3>::SetCaption);
    c.Property("EnableOk", &Indexed<1>::Enable, &Indexed<1>::SetEnable).Default(true);
    c.Property("EnableCancel", &Indexed<2>::Enable, &Indexed<2>::SetEnable).Default(true);
    c.Property("EnableHelp", &Indexed<3>::Enable, &Indexed<3>::SetEnable).Default(true);
    c.Property("HotTrack", &T::GetHotTrack, &T::SetHotTrack).Default(false);
    c.Property("HighlightColor", &T::GetHighlightColor, &T::SetHighlightColor).Default(clHighlight);
    c.Property("HotTrackColor", &T::GetHotTrackColor, &T::SetHotTrackColor).Default(1350640);
    c.Property("HotTrackColorType", &T::GetHotTrackColorType, &T::SetHotTrackColorType).Default(htctActual);
    c.Property("CancelCancel", &T::GetCancelCancel, &T::SetCancelCancel).Default(true);
    c.Property("OKDefault", &T::GetOKDefault, &T::SetOKDefault).Default(true);
    c.Property("ModalResultOk", &Indexed<1>::Result, &Indexed<1>::SetResult).Default(mrOk);
    c.Property("ModalResultCancel", &Indexed<2>::Result, &Indexed<2>::SetResult).Default(mrCancel);
    c.Property("ModalResultHelp", &Indexed<3>::Result, &Indexed<3>::SetResult).Default(0);
    c.Property("ShowDivider", &T::ShowDivider, &T::SetShowDivider).Default(false);
    c.Property("ShowGlyphs", &T::ShowGlyphs, &T::SetShowGlyphs).Default(false);
    c.Property("ShowOKButton", &Indexed<1>::Show, &Indexed<1>::SetShow).Default(true);
    c.Property("ShowCancelButton", &Indexed<2>::Show, &Indexed<2>::SetShow).Default(true);
    c.Property("ShowHelpButton", &Indexed<3>::Show, &Indexed<3>::SetShow).Default(false);
    c.Property("WidthOk", &Indexed<1>::Width, &Indexed<1>::SetWidth).Default(75);
    c.Property("WidthCancel", &Indexed<2>::Width, &Indexed<2>::SetWidth).Default(75);
    c.Property("WidthHelp", &Indexed<3>::Width, &Indexed<3>::SetWidth).Default(75);
    // 36 is the button height of 25 plus the 11 that AdjustPanelSize adds for a bar docked at the
    // top or bottom.
    c.Property("Height", &T::Height, &T::SetHeight).Default(36);
    c.Property("BorderOuter", &T::BorderOuter, &T::SetBorderOuter).Default(fsNone);
    c.Property("OnClickOk", &T::OnClickOk);
    c.Property("OnClickCancel", &T::OnClickCancel);
    c.Property("OnClickHelp", &T::OnClickHelp);
}

// CreateButtons and PositionButtons are virtual, but a call from here runs this class's versions,
// so an override in a derived class takes no part in construction.
TKwDialogButtons::TKwDialogButtons(TComponent* AOwner) : TKwCustomPanel(AOwner) {
    ControlStyle >> csSetCaption;
    FHeight = 36;
    SetAlign(alBottom);
    FBorderOuter = fsNone;
    CreateButtons();
    PositionButtons();
}

// Help is made like the others and then hidden, which is the state the ShowHelpButton default
// describes. FWidths is filled first, so PositionButtons finds a width for the hidden button too.
void TKwDialogButtons::CreateButtons() {
    for (int& w : FWidths) w = FDefaultWidth;
    FOk = MakeButton(mrOk, bkOK, &TKwDialogButtons::OkClicked);
    FOk->SetDefault(true);
    FCancel = MakeButton(mrCancel, bkCancel, &TKwDialogButtons::CancelClicked);
    FCancel->SetCancel(true);
    FHelp = MakeButton(mrNone, bkHelp, &TKwDialogButtons::HelpClicked);
    FHelp->SetVisible(false);
}

// Kind only picks the caption here; the picture comes later from SetShowGlyphs. The bounds are
// provisional until PositionButtons runs. The click handler is bound to the bar, not to the
// button.
TKwBitBtn* TKwDialogButtons::MakeButton(TModalResult Result, TBitBtnKind Kind,
                                        void (TKwDialogButtons::*Handler)(TObject*)) {
    auto* b = new TKwBitBtn(this);
    b->SetParent(this);
    b->SetBounds(0, 0, FDefaultWidth, FButtonHeight);
    b->SetModalResult(Result);
    b->SetCaption(BitBtnCaptions[Kind]);
    b->OnClick = TNotifyEvent(this, Handler);
    return b;
}

// The new alignment must be in place first, because AdjustPanelSize and PositionButtons both
// choose their layout by Align().
void TKwDialogButtons::SetAlignValue(TAlign Value) {
    if (Value == Align()) return;
    SetAlign(Value);
    AdjustPanelSize();
    PositionButtons();
    Invalidate();
}

// A hidden Cancel button cannot take Esc, so OK takes it while Cancel is hidden.
void TKwDialogButtons::SetShowButton(int Index, bool Value) {
    // Visibility changes before the layout calls, as both of them skip or collapse hidden buttons.
    Button(Index)->SetVisible(Value);
    if (Button(Index) == FCancel) FOk->SetCancel(!Value);
    AdjustPanelSize();
    PositionButtons();
}

// A width given to a hidden button is kept and takes effect when the button is shown again.
void TKwDialogButtons::SetBtnWidth(int Index, int Value) {
    FWidths[Index == 1 ? 0 : Index == 2 ? 1 : 2] = Value;
    AdjustPanelSize();
    PositionButtons();
    Invalidate();
}

// Hidden buttons receive the look as well, so one shown later matches. Keeping all three alike is
// also what lets the getter ask only the OK button; the setters below follow the same rule.
void TKwDialogButtons::SetButtonColor(TColor Value) {
    for (TKwBitBtn* b : {FOk, FCancel, FHelp}) b->SetColor(Value);
}
void TKwDialogButtons::SetButtonFrameColor(TColor Value) {
    for (TKwBitBtn* b : {FOk, FCancel, FHelp}) b->SetFrameColor(Value);
}
void TKwDialogButtons::SetHotTrack(bool Value) {
    for (TKwBitBtn* b : {FOk, FCancel, FHelp}) b->SetHotTrack(Value);
}
void TKwDialogButtons::SetHighlightColor(TColor Value) {
    for (TKwBitBtn* b : {FOk, FCancel, FHelp}) b->SetHighlightColor(Value);
}
void TKwDialogButtons::SetHotTrackColor(TColor Value) {
    for (TKwBitBtn* b : {FOk, FCancel, FHelp}) b->SetHotTrackColor(Value);
}
void TKwDialogButtons::SetHotTrackColorType(TKwHotTrackColorType Value) {
    for (TKwBitBtn* b : {FOk, FCancel, FHelp}) b->SetHotTrackColorType(Value);
}

void TKwDialogButtons::SetShowDivider(bool Value) {
    if (Value == FShowDivider) return;
    FShowDivider = Value;
    Invalidate();
}

void TKwDialogButtons::SetShowGlyphs(bool Value) {
    if (Value == FShowGlyphs) return;
    FShowGlyphs = Value;
    // The two arrays run in parallel: the kind at a position selects the glyph for the button at
    // that position.
    const TBitBtnKind kinds[3] = {bkOK, bkCancel, bkHelp};
    TKwBitBtn* buttons[3] = {FOk, FCancel, FHelp};
    for (int i = 0; i < 3; ++i) {
        if (Value) {
            // A kind for which no picture is found leaves its button as it was.
            if (TBitmap* glyph = GetBitBtnGlyph(kinds[i])) buttons[i]->SetGlyph(glyph);
        } else {
            TBitmap empty;
            buttons[i]->SetGlyph(&empty);
        }
    }
    Invalidate();
}

// Sets only the dimension that docking leaves free: the width of a column, the height of a row.
// Other alignments keep the size they have.
void TKwDialogButtons::AdjustPanelSize() {
    switch (Align()) {
    case alLeft:
    case alRight: {
        int widest = 0;
        for (int i = 1; i <= 3; ++i)
            if (Button(i)->Visible()) widest = std::max(widest, GetBtnWidth(i));
        // The 12 makes a margin of 6 on both sides of the column, matching the left position 6 in
        // PositionButtons. A widest button of 75 gives 87; with no visible button the width is 12.
        SetWidth(widest + 12);
        break;
    }
    case alTop:
    case alBottom: SetHeight(FButtonHeight + 11); break;
    default: break;
    }
}

void TKwDialogButtons::PositionButtons() {
    // A layout request may come before CreateButtons has made all three buttons; it is then
    // ignored.
    if (!FOk || !FCancel || !FHelp) return;
    const int h = FButtonHeight;
    const int w1 = FWidths[0], w2 = FWidths[1], w3 = FWidths[2];
    const bool s1 = FOk->Visible(), s2 = FCancel->Visible(), s3 = FHelp->Visible();
    switch (Align()) {
    case alLeft:
    case alRight:
    case alCustom: {
        FOk->SetBounds(6, 8, w1, h);
        // Cancel moves up to OK's place when OK is hidden. With a height of 25 its top is
        // otherwise 41: 8 above OK, 25 for OK and a gap of 8.
        FCancel->SetBounds(6, s1 ? h + 16 : 8, w2, h);
        const int visible = int(s1) + int(s2) + int(s3);
        // The top is found from the number of visible buttons: all three at height 25 give 2 * 33
        // + 8 = 74, Help alone gives 8. A result computed while Help is hidden is replaced by
        // empty bounds below.
        FHelp->SetBounds(6, (visible - 1) * (h + 8) + 8, w3, h);
        break;
    }
    default: {
        // The row is built from the right edge, and a hidden button takes up no room. At a panel
        // width of 300 with three buttons of 75, Help starts at 217, Cancel at 134 and OK at 51;
        // without Help, Cancel starts at 217 and OK at 134.
        const int help = s3 ? w3 + 8 : 0;
        const int cancel = s2 ? w2 + 8 : 0;
        const int ok = s1 ? w1 + 8 : 0;
        FHelp->SetBounds(Width() - w3 - 8, 6, w3, h);
        FCancel->SetBounds(Width() - (cancel + help), 6, w2, h);
        FOk->SetBounds(Width() - (ok + cancel + help), 6, w1, h);
        break;
    }
    }
    // This must come after the layout, which has just given the hidden buttons real bounds too.
    for (TKwBitBtn* b : {FOk, FCancel, FHelp})
        if (!b->Visible()) b->SetBounds(0, 0, 0, 0);
}

// Laid out once more after streaming, when the stored widths, visibility and alignment are all in.
void TKwDialogButtons::Loaded() {
    inherited::Loaded();
    PositionButtons();
}

// The row hangs on the right edge, so a new panel width moves its buttons.
void TKwDialogButtons::Resize() {
    inherited::Resize();
    PositionButtons();
}

// The remembered measures are scaled too, or the next layout would bring back the old sizes. From
// 96 to 120 a button height of 25 becomes 31 and a width of 75 becomes 94, rounded by MulDiv.
void TKwDialogButtons::ChangeScale(int M, int D) {
    inherited::ChangeScale(M, D);
    FButtonHeight = MulDiv(FButtonHeight, M, D);
    FDefaultWidth = MulDiv(FDefaultWidth, M, D);
    for (int& w : FWidths) w = MulDiv(w, M, D);
    PositionButtons();
}

void TKwDialogButtons::DefineProperties(TFiler* Filer) {
    inherited::DefineProperties(Filer);
    // Older streams hold FrameFlat, which is read as hot tracking. The final false means there is
    // nothing to write, so the name does not return to new streams.
    Filer->DefineProperty("FrameFlat", [this](TReader* r) { SetHotTrack(r->ReadBoolean()); },
                          &TKwOldPropReader::WriteOldProp, false);
}

void TKwDialogButtons::Paint() {
    inherited::Paint();
    // The divider lies on the side facing away from the docked edge: the bottom for a bar at the
    // top, the top for one at the bottom. A bar aligned alCustom has none.
    if (!FShowDivider || Align() == alCustom) return;
    TSide side;
    switch (Align()) {
    case alTop: side = sdBottom; break;
    case alLeft: side = sdRight; break;
    case alRight: side = sdLeft; break;
    default: side = sdTop; break;
    }
    DrawBorderSides(Canvas(), ClientRect(), fsGroove, TSides{side});
}

// --- actions ---

void TKwDialogButtons::SetBtnAction(int Index, TBasicAction* Value) {
    TKwBitBtn* button = Button(Index);
    // The button keeps the bar's click handler, which runs the action itself.
    const TNotifyEvent handler = button->OnClick;
    button->SetAction(Value);
    button->OnClick = handler;
}

void TKwDialogButtons::RunAction(TKwBitBtn* Button) {
    // The link receives the button as the sender, whereas the bar's own click events pass the bar.
    if (Button->ActionLink() && Button->Action()) Button->ActionLink()->Execute(Button);
}

void TKwDialogButtons::OkClicked(TObject*) {
    RunAction(FOk);
    BtnOkClick();
}

void TKwDialogButtons::CancelClicked(TObject*) {
    RunAction(FCancel);
    BtnCancelClick();
}

void TKwDialogButtons::HelpClicked(TObject*) {
    RunAction(FHelp);
    BtnHelpClick();
}
