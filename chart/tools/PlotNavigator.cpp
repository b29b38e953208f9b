// PlotNavigator: the navigator button bar.
#include "chart/tools/PlotNavigator.h"

#include "chart/engine/PlotConst.h"
#include "platform/gdi/WinGdi.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TypInfoWithdraw.h"
#include "platform/win/Forms.h"

#include <algorithm>
#include <array>
#include <string>

// Builds and runs the button bar. The constructor has InitButtons make the buttons from glyph
// strips registered once per program. Every later size change passes through SetSize, which shares
// the width among the visible buttons. A click travels from a button's OnClick through
// ButtonClicked to the virtual BtnClick, while a held button clicks itself again from its timer.
// FFocusedButton ties the bar's keyboard handling to the buttons' painting, and a small listener
// object passes the panel's events to DoPlotEvent.
KW_IMPLEMENT_CLASS(TPlotNavButton)
void TPlotNavButton::DescribeClass(TClassBuilder<TPlotNavButton>&) {}
KW_IMPLEMENT_CLASS(TCustomPlotNavigator)
void TCustomPlotNavigator::DescribeClass(TClassBuilder<TCustomPlotNavigator>& c) {
    // These defaults must equal what the constructor sets (bsNone, clBtnFace, no tab stop): a
    // property at its default is not stored, so a mismatch would change the bar on loading.
    c.Property("BorderStyle", &TCustomPlotNavigator::BorderStyle, &TCustomPlotNavigator::SetBorderStyle)
        .Default(bsNone);
    c.Property("Color", &TCustomPlotNavigator::Color, &TCustomPlotNavigator::SetColor).Default(clBtnFace);
    c.Property("TabStop", &TCustomPlotNavigator::TabStop, &TCustomPlotNavigator::SetTabStop).Default(false);
    // A flat bar: the panel's bevels and repainting it switches off are not its settings.
    for (const char* name : {"BevelInner", "BevelOuter", "BevelWidth", "FullRepaint"})
        WithdrawPublishedProperty(StaticClass(), name);
}

namespace {

// The glyph strip of a button: normal and disabled cells of 10 x 13 pixels on
// a transparent olive (the colour of the bottom-left pixel).
TBitmap* MakeGlyph(TPlotNavigateBtn Index) {
    // The caller owns the bitmap returned. The shapes stay within rows 2 to 10, so the bottom-left
    // pixel keeps the olive that marks transparency.
    auto* bitmap = new TBitmap;
    bitmap->SetPixelFormat(pf24bit);
    bitmap->SetSize(20, 13);
    TCanvas* c = bitmap->Canvas();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clOlive);
    c->FillRect(TRect(0, 0, 20, 13));
    for (int cell = 0; cell < 2; ++cell) {
        const int x = cell * 10;
        const TColor ink = cell == 0 ? clBlack : clGray;
        c->Brush()->SetColor(ink);
        c->Pen()->SetColor(ink);
        const auto left = [&](int at) {
            const TPoint p[3] = {TPoint(x + at + 4, 2), TPoint(x + at + 4, 10), TPoint(x + at, 6)};
            c->Polygon(p, 3);
        };
        const auto right = [&](int at) {
            const TPoint p[3] = {TPoint(x + at, 2), TPoint(x + at, 10), TPoint(x + at + 4, 6)};
            c->Polygon(p, 3);
        };
        switch (Index) {
            case nbFirst: c->FillRect(TRect(x + 2, 2, x + 3, 11)); left(4); break;
            case nbPrior: left(3); break;
            case nbNext: right(3); break;
            case nbLast: right(2); c->FillRect(TRect(x + 7, 2, x + 8, 11)); break;
            case nbInsert: c->FillRect(TRect(x + 2, 6, x + 9, 7)); c->FillRect(TRect(x + 5, 3, x + 6, 10)); break;
            case nbDelete: c->FillRect(TRect(x + 2, 6, x + 9, 7)); break;
            case nbEdit: c->FillRect(TRect(x + 2, 9, x + 9, 10)); c->FillRect(TRect(x + 5, 2, x + 6, 9)); break;
            case nbPost: {
                const TPoint p[3] = {TPoint(x + 1, 6), TPoint(x + 4, 9), TPoint(x + 9, 2)};
                c->Polyline(p, 3);
                break;
            }
            case nbCancel:
                c->MoveTo(x + 2, 3);
                c->LineTo(x + 8, 9);
                c->MoveTo(x + 8, 3);
                c->LineTo(x + 2, 9);
                break;
        }
    }
    return bitmap;
}

// Indexed by TPlotNavigateBtn, so the order must follow that enumeration.
const char* const GlyphNames[PlotNavButtonCount] = {"First",  "Prior", "Next", "Last",  "Insert",
                                                     "Delete", "Edit",  "Post", "Cancel"};

// The strips are the program's named pictures "PlotNav_First" to
// "PlotNav_Cancel", made once, before the first bar takes them.
void RegisterGlyphs() {
    // Static because RegisterResourceBitmap is given pointers into these strings: they stay in
    // place, unchanged, after the function returns.
    static std::array<std::string, PlotNavButtonCount> files;
    static bool done = false;
    if (done) return;
    done = true;
    for (int i = 0; i < PlotNavButtonCount; ++i) {
        std::unique_ptr<TBitmap> glyph(MakeGlyph(static_cast<TPlotNavigateBtn>(i)));
        TMemoryStream stream;
        glyph->SaveToStream(&stream);
        // The bytes are copied out, since the stream dies at the end of each pass.
        files[i].assign(static_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
        RegisterResourceBitmap(AnsiString("PlotNav_") + GlyphNames[i], files[i].data(), files[i].size());
    }
}
}  // namespace

// --- the buttons ---------------------------------------------------------------
TPlotNavButton::TPlotNavButton(TComponent* AOwner) : TSpeedButton(AOwner) {}

// Starts the auto-repeat: the first repeat comes after 400 ms, and TimerExpired then shortens the
// wait to 100 ms.
void TPlotNavButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TSpeedButton::MouseDown(Button, Shift, X, Y);
    if (!FRepeatTimer) {
        FRepeatTimer = new TTimer(this);
        FRepeatTimer->SetOnTimer(TNotifyEvent(this, &TPlotNavButton::TimerExpired));
    }
    // Switched off and on again so that each press waits its full 400 ms; an earlier hold may have
    // left the interval at 100.
    FRepeatTimer->SetEnabled(false);
    FRepeatTimer->SetInterval(400);
    FRepeatTimer->SetEnabled(true);
}

void TPlotNavButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // Stopped before the base handles the release, so no repeat can fire during a click that the
    // release brings about.
    if (FRepeatTimer) FRepeatTimer->SetEnabled(false);
    TSpeedButton::MouseUp(Button, Shift, X, Y);
}

// The timer runs until the mouse is released: a button the pointer slid off
// while held waits, and repeats again once it is shown down again. It is
// stopped while the click runs, so a click that asks the user (a modal
// confirmation) is not clicked again under the question; a click that fails
// leaves it stopped.
void TPlotNavButton::TimerExpired(TObject*) {
    FRepeatTimer->SetEnabled(false);
    FRepeatTimer->SetInterval(100);
    if (FState == bsDown && MouseCapture()) Click();
    // Going on only while the mouse is still held on the button.
    if (MouseCapture()) FRepeatTimer->SetEnabled(true);
}

// The focus belongs to the bar, not to the button, so the button asks its parent whether to draw
// the focus rectangle. On any other kind of parent none is drawn.
void TPlotNavButton::Paint() {
    TSpeedButton::Paint();
    auto* bar = dynamic_cast<TCustomPlotNavigator*>(Parent());
    if (!bar || !bar->Focused() || bar->FocusedButton() != static_cast<int>(Index)) return;
    TRect r(3, 3, Width() - 3, Height() - 3);
    // The rectangle moves one pixel with the pressed face: a 60 x 25 button has (3, 3, 57, 22)
    // when up and (4, 4, 58, 23) when down.
    if (FState == bsDown) r = TRect(r.Left + 1, r.Top + 1, r.Right + 1, r.Bottom + 1);
    Canvas()->DrawFocusRect(r);
}

// --- the bar -------------------------------------------------------------------
class TCustomPlotNavigator::TListener : public IPlotEventListener {
public:
    explicit TListener(TCustomPlotNavigator* Bar) : FBar(Bar) {}
    void PlotEvent(TPlotEvent* Event) override { FBar->DoPlotEvent(Event); }

private:
    // Not owned. The bar's destructor takes the listener off the panel, so the panel sends no
    // event through this pointer once the bar is gone.
    TCustomPlotNavigator* FBar;
};

TCustomPlotNavigator::TCustomPlotNavigator(TComponent* AOwner)
    : TCustomPanelNoCaption(AOwner), FHints(std::make_unique<TStringList>()),
      FDefaultHints(std::make_unique<TStringList>()) {
    ControlStyle >> csAcceptsControls;
    ControlStyle << csOpaque;
    SetBorderStyle(bsNone);
    SetColor(clBtnFace);
    SetTabStop(false);
    FHints->OnChange = TNotifyEvent(this, &TCustomPlotNavigator::HintsChanged);
    FListener = std::make_shared<TListener>(this);
    // A virtual call inside a constructor runs this class's InitButtons, even where a descendant
    // overrides it. The buttons must exist before ApplyHints and SetBounds below, which pass over
    // missing ones.
    InitButtons();
    ApplyHints();
    SetBevelInner(bvNone);
    SetBevelOuter(bvNone);
    FullRepaint = false;
    // With four buttons visible and no alignment, 241 / 4 gives 60 for each button, and SetSize
    // trims the bar to 240.
    SetBounds(Left(), Top(), 241, 25);
    FFocusedButton = 0;
}

// Takes the listener and the free notification off a panel still attached. Descendants are already
// destroyed here, so this class's SetPanel and EnableButtons run.
TCustomPlotNavigator::~TCustomPlotNavigator() { SetPanel(nullptr); }

void TCustomPlotNavigator::InitButtons() {
    RegisterGlyphs();
    for (int i = nbFirst; i <= nbCancel; ++i) {
        auto* button = new TPlotNavButton(this);
        button->SetFlat(true);
        button->Index = static_cast<TPlotNavigateBtn>(i);
        button->SetVisible(true);
        // Disabled until a descendant's EnableButtons decides otherwise; the one in this class
        // does nothing.
        button->SetEnabled(false);
        button->SetBounds(i * PlotNavMinButtonWidth, 0, PlotNavMinButtonWidth, PlotNavMinButtonHeight);
        TBitmap glyph;
        glyph.LoadFromResourceName(nullptr, AnsiString("PlotNav_") + GlyphNames[i]);
        button->SetGlyph(&glyph);
        button->SetNumGlyphs(2);
        button->OnClick = TNotifyEvent(this, &TCustomPlotNavigator::ButtonClicked);
        button->OnMouseDown = TMouseEvent(this, &TCustomPlotNavigator::ButtonMouseDown);
        button->SetParent(this);
        FButtons[i] = button;
    }
    // The five editing buttons start hidden, which leaves the first four to share the width. A
    // descendant that wants the others must show them.
    for (int i = nbInsert; i <= nbCancel; ++i) FButtons[i]->SetVisible(false);
}

// Defaults go in first and the user's lines over them, so clearing a line brings its default back.
// With the lines "" and "Back", the first button keeps its default, the second shows "Back" and
// the rest keep theirs.
void TCustomPlotNavigator::ApplyHints() {
    if (FDefaultHints->Count() == 0)
        for (const AnsiString* text : {&PlotMsg_First, &PlotMsg_Prior, &PlotMsg_Next, &PlotMsg_Last, &PlotMsg_Insert,
                                       &PlotMsg_Delete, &PlotMsg_Edit, &PlotMsg_Post, &PlotMsg_Cancel})
            FDefaultHints->Add(*text);
    for (int i = 0; i < PlotNavButtonCount; ++i)
        if (FButtons[i]) FButtons[i]->SetHint((*FDefaultHints)[i]);
    for (int i = 0; i < std::min(PlotNavButtonCount, FHints->Count()); ++i)
        if (!(*FHints)[i].IsEmpty() && FButtons[i]) FButtons[i]->SetHint((*FHints)[i]);
}

// W and H come in as the wanted size and go out as the size the bar must take; the buttons are
// placed on the way.
void TCustomPlotNavigator::SetSize(int& W, int& H) {
    if (!FButtons[0]) return;
    int n = 0;
    for (TPlotNavButton* b : FButtons) n += b->Visible() ? 1 : 0;
    // At least one, so that the division below holds when every button is hidden.
    n = std::max(1, n);
    W = std::max(W, n * PlotNavMinButtonWidth);
    H = std::max(H, PlotNavMinButtonHeight);
    FButtonWidth = W / n;
    int remainder = 0;
    // A free bar shrinks to a whole number of button widths. An aligned bar must keep the width it
    // was given, so the pixels left over go to the buttons.
    if (Align() == alNone)
        W = n * FButtonWidth;
    else
        remainder = W - n * FButtonWidth;
    // Spreads the spare pixels evenly. For an aligned bar of 103 with four buttons, the width is
    // 25 and the remainder 3; the accumulator runs 2, 3, 0, 1, 2 and the buttons get 26, 25, 26
    // and 26, which is 103 again.
    int accumulator = n / 2;
    int x = 0;
    const int h = BorderStyle() == bsSingle ? H - 4 : H;
    for (TPlotNavButton* b : FButtons) {
        if (!b->Visible()) {
            // Hidden buttons are parked just beyond the right edge.
            b->SetBounds(W + 1, 0, FButtonWidth, h);
            continue;
        }
        int width = FButtonWidth;
        accumulator -= remainder;
        if (accumulator < 0) {
            accumulator += n;
            ++width;
        }
        b->SetBounds(x, 0, width, h);
        x += width;
    }
}

// FSizing lets a nested call, made while SetSize moves the buttons, go straight to the base
// instead of starting the layout again. The base receives the fitted size, not the one asked for.
void TCustomPlotNavigator::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    if (!FSizing && FButtons[0]) {
        FSizing = true;
        try {
            SetSize(AWidth, AHeight);
        } catch (...) {
            // Left set, the flag would switch off the layout for every later resize.
            FSizing = false;
            throw;
        }
        FSizing = false;
    }
    TCustomPanelNoCaption::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TCustomPlotNavigator::Loaded() {
    TCustomPanelNoCaption::Loaded();
    // The size was read before the size limits: set through the control's
    // bounds, the laid-out size is held to them, as a size set later is.
    int w = Width(), h = Height();
    SetSize(w, h);
    TCustomPanelNoCaption::SetBounds(Left(), Top(), w, h);
    ApplyHints();
    EnableButtons();
}

void TCustomPlotNavigator::SetEnabled(bool Value) {
    TCustomPanelNoCaption::SetEnabled(Value);
    // During loading the button states wait for Loaded, which calls EnableButtons itself.
    if (!ComponentState().Contains(csLoading)) EnableButtons();
}

// The old panel is let go before the new one is taken, so setting the same panel again does not
// add the listener twice. Null just detaches.
void TCustomPlotNavigator::SetPanel(TCustomPlotPanel* Value) {
    if (FPanel) {
        FPanel->RemoveListener(FListener);
        FPanel->RemoveFreeNotification(this);
    }
    FPanel = Value;
    if (FPanel) {
        FPanel->FreeNotification(this);
        FPanel->Listeners()->Add(FListener);
    }
    EnableButtons();
}

void TCustomPlotNavigator::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomPanelNoCaption::Notification(AComponent, Operation);
    // Compared by address: the panel may be half destroyed already, so its
    // lists are let go of before the panel is taken away as any other.
    if (Operation == opRemove && FPanel && static_cast<TComponent*>(FPanel) == AComponent) {
        // Cleared first so that SetPanel skips its calls on the dying panel, yet overrides of
        // SetPanel still run and the buttons are updated.
        FPanel = nullptr;
        SetPanel(nullptr);
    }
}

void TCustomPlotNavigator::BtnClick(TPlotNavigateBtn Index) {
    // The states are refreshed before the event, so its handler sees the bar as it stands after
    // the step.
    EnableButtons();
    OnButtonClicked(Index);
}

void TCustomPlotNavigator::ButtonClicked(TObject* Sender) {
    BtnClick(static_cast<TPlotNavButton*>(Sender)->Index);
}

// The focused button moves even when the bar takes no focus. If the bar gains focus here, DoEnter
// repaints the new button; if it already had it, no such call comes, so both buttons are repainted
// by hand.
void TCustomPlotNavigator::ButtonMouseDown(TObject* Sender, TMouseButton, TShiftState, int, int) {
    const int old = FFocusedButton;
    FFocusedButton = static_cast<TPlotNavButton*>(Sender)->Index;
    if (!TabStop()) return;
    if (!Focused()) {
        if (CanFocus()) SetFocus();
    } else {
        FButtons[old]->Invalidate();
        FButtons[FFocusedButton]->Invalidate();
    }
}

void TCustomPlotNavigator::Dispatch(TMessage& Message) {
    // Without this answer a form would use the arrow keys to move between controls, and KeyDown
    // would not get them.
    if (Message.Msg == WM_GETDLGCODE) {
        Message.Result = DLGC_WANTARROWS;
        return;
    }
    TCustomPanelNoCaption::Dispatch(Message);
}

// Space clicks the focused button if it is enabled. The arrows skip hidden buttons but stop at
// disabled ones, and do not wrap: with only the first four visible, Right on button 3 finds
// nothing and the focus stays. The key goes on to the base unchanged.
void TCustomPlotNavigator::KeyDown(Word& Key, TShiftState Shift) {
    const int old = FFocusedButton;
    if (Key == VK_SPACE) {
        if (FButtons[old]->Enabled()) FButtons[old]->Click();
    } else if (Key == VK_LEFT || Key == VK_RIGHT) {
        const int step = Key == VK_LEFT ? -1 : 1;
        for (int i = old + step; i >= 0 && i < PlotNavButtonCount; i += step)
            if (FButtons[i]->Visible()) {
                FFocusedButton = i;
                break;
            }
        if (FFocusedButton != old) {
            FButtons[old]->Invalidate();
            FButtons[FFocusedButton]->Invalidate();
        }
    }
    TCustomPanelNoCaption::KeyDown(Key, Shift);
}

void TCustomPlotNavigator::DoEnter() {
    FButtons[FFocusedButton]->Invalidate();
    TCustomPanelNoCaption::DoEnter();
}

void TCustomPlotNavigator::DoExit() {
    // Invalidate only marks the button; by the time it paints, the bar has lost the focus and the
    // rectangle is left out.
    FButtons[FFocusedButton]->Invalidate();
    TCustomPanelNoCaption::DoExit();
}
