// KwStatus: the status bar and the status panes.
#include "controls/KwStatus.h"

#include "controls/KwBlink.h"
#include "controls/KwGrafx.h"
#include "controls/KwThemes.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/SysUtils.h"
#include "platform/services/SysInfo.h"
#include "platform/win/ActnList.h"
#include "platform/win/Forms.h"

#include <algorithm>
#include <cmath>

using namespace KwCommon;

namespace {
// Puts a status bar and its family of panes on screen: plain text, glyph, labelled field, clock,
// key state, resources, progress, version data and scrolling text. Setters mostly store a value
// and ask for a repaint. The base pane's Paint then draws the frame and the caption, and
// descendants reshape the result through GetCaptionRect, GetMinWidth and DrawCaption. While
// painting, panes look at their parent bar to follow its visual style. Blinking panes share one
// list, and polling panes share one timer that the first pane creates and the last one deletes.
// Work that setters put off during streaming is finished in Loaded.
const bool gKwStatusRegistered = (RegisterClasses({TKwStatusBar::StaticClass(), TKwStatusPane::StaticClass(),
                                           TKwGlyphStatus::StaticClass(), TKwFieldStatus::StaticClass(),
                                           TKwClockStatus::StaticClass(), TKwKeyStatus::StaticClass(),
                                           TKwProgressStatus::StaticClass(), TKwMarqueeStatus::StaticClass(),
                                           TKwResourceStatus::StaticClass(), TKwVersionInfo::StaticClass(),
                                           TKwVersionInfoStatus::StaticClass(), TKwCustomStatusPane::StaticClass(),
                                           TKwCustomGlyphStatus::StaticClass(), TKwCustomFieldStatus::StaticClass(),
                                           TKwPollingStatus::StaticClass()}),
                          true);

// GDI does not paint the end point of a line, so the second point is exclusive. Callers pass one
// past the last pixel they want.
void Line(TCanvas* c, int x1, int y1, int x2, int y2) {
    c->MoveTo(x1, y1);
    c->LineTo(x2, y2);
}

// A one-pixel rectangle with its corner pixels left out.
void CutCornerBox(TCanvas* c, const TRect& r, TColor color) {
    c->Pen()->SetColor(color);
    c->Pen()->SetStyle(psSolid);
    c->Pen()->SetWidth(1);
    // For a box of (0,0,10,10) the left side runs from y 1 up to 8 and the right side stands at x
    // 9 with the same span, because LineTo leaves out its end point. The four pixels at (0,0),
    // (9,0), (0,9) and (9,9) are therefore never touched.
    Line(c, r.Left, r.Top + 1, r.Left, r.Bottom - 1);
    Line(c, r.Left + 1, r.Top, r.Right - 1, r.Top);
    Line(c, r.Right - 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
    Line(c, r.Left + 1, r.Bottom - 1, r.Right - 1, r.Bottom - 1);
}
}  // namespace

// ===========================================================================
// TKwStatusBar

KW_IMPLEMENT_CLASS(TKwStatusBar)
void TKwStatusBar::DescribeClass(TClassBuilder<TKwStatusBar>& c) {
    using T = TKwStatusBar;
    // A default here tells the streaming writer which value it may leave out. It does not set
    // anything, so it has to agree with what a newly constructed bar holds.
    c.Property("AutoScalePanes", &T::AutoScalePanes).Default(false);
    c.Property("AutoStyle", &T::AutoStyle).Default(true);
    c.Property("ShowSizeGrip", &T::ShowSizeGrip, &T::SetShowSizeGrip).Default(true);
    c.Property("SimpleCaption", &T::SimpleCaption, &T::SetSimpleCaption);
    FrameStyleProperty(c, "SimpleFrameStyle", &T::SimpleFrameStyle, &T::SetSimpleFrameStyle).Default(fsFlat);
    c.Property("SimpleStatus", &T::SimpleStatus, &T::SetSimpleStatus).Default(false);
    c.Property("Align", &T::Align, &T::SetAlign).Default(alBottom);
    c.Property("BorderInner", &T::BorderInner, &T::SetBorderInner).NoDefault();
    c.Property("BorderOuter", &T::BorderOuter, &T::SetBorderOuter).NoDefault();
    c.Property("BorderSides", &T::BorderSides, &T::SetBorderSides).NoDefault();
    c.Property("BorderWidth", &T::BorderWidth, &T::SetBorderWidth).NoDefault();
    c.Property("Height", &T::Height, &T::SetHeight).NoDefault();
}

// The frame fields are written directly rather than through SetBorderInner and its siblings,
// because those setters switch AutoStyle off when the value differs and the bar is not loading.
TKwStatusBar::TKwStatusBar(TComponent* AOwner) : TKwCustomPanel(AOwner) {
    SetAlign(alBottom);
    FBorderInner = fsNone;
    FBorderOuter = fsNone;
    FBorderSides = AllSides;
    FHeight = 19;
    FBorderWidth = 0;
}

TKwStatusBar::~TKwStatusBar() = default;

void TKwStatusBar::Loaded() {
    inherited::Loaded();
    // Runs after the inherited call, when the stored properties are in, so the automatic style
    // overrides stored frames, sides and height.
    if (AutoStyle) AdjustStyle();
    // The panes were stored for the width the bar was stored with: that is
    // the width the first resize scales from, also when the form's window
    // was made (and sized) while the bar was still loading.
    if (FFirstResize) {
        // Clearing the flag here makes the next Resize compare against the stored width instead of
        // treating itself as the first one. A bar stored at 400 and then widened to 600 thus
        // reports a change of 200, and its panes are scaled.
        FFirstResize = false;
        FWidthChange = 0;
        FLastWidth = Width();
    }
}

// Puts the frame, sides and height back to the constructor's values. The setters used here end the
// automatic style as a side effect, so AutoStyle is saved first and put back last; without that,
// applying the style would switch it off.
void TKwStatusBar::AdjustStyle() {
    const bool autoStyle = AutoStyle;
    SetBorderInner(fsNone);
    SetBorderOuter(fsNone);
    SetBorderSides(AllSides);
    SetHeight(19);
    SetBorderWidth(0);
    AutoStyle = autoStyle;
}

// Stored frames do not end the automatic style: whether it holds is the
// stored AutoStyle's say, and Loaded applies it.
void TKwStatusBar::SetBorderInner(TFrameStyleEx Value) {
    // An unchanged value returns before AutoStyle is touched, so assigning the frame the bar
    // already has does not end the automatic style. The outer frame and the sides work the same
    // way.
    if (Value == FBorderInner) return;
    inherited::SetBorderInner(Value);
    if (!ComponentState().Contains(csLoading)) AutoStyle = false;
}
void TKwStatusBar::SetBorderOuter(TFrameStyleEx Value) {
    if (Value == FBorderOuter) return;
    inherited::SetBorderOuter(Value);
    if (!ComponentState().Contains(csLoading)) AutoStyle = false;
}
void TKwStatusBar::SetBorderSides(TSides Value) {
    if (Value == FBorderSides) return;
    inherited::SetBorderSides(Value);
    if (!ComponentState().Contains(csLoading)) AutoStyle = false;
}

void TKwStatusBar::SetShowSizeGrip(bool Value) {
    if (FShowSizeGrip == Value) return;
    FShowSizeGrip = Value;
    // Refreshes FGripUsable for the new setting. The wish to show the grip and the form's ability
    // to be sized are kept apart, and the code that draws or serves the grip tests both.
    ValidateSizeGrip();
    Invalidate();
}

void TKwStatusBar::SetSimpleCaption(const AnsiString& Value) {
    if (FSimpleCaption == Value) return;
    FSimpleCaption = Value;
    Invalidate();
}

void TKwStatusBar::SetSimpleFrameStyle(TFrameStyle Value) {
    if (FSimpleFrameStyle == Value) return;
    FSimpleFrameStyle = Value;
    Invalidate();
}

// Simple mode hides every pane; leaving it shows every pane, also one that
// was hidden before.
void TKwStatusBar::SetSimpleStatus(bool Value) {
    if (FSimpleStatus == Value) return;
    FSimpleStatus = Value;
    // Alignment is held back so the children are laid out once at the end and not after each
    // visibility change. The disable count must be matched even when a SetVisible throws, hence
    // the catch that enables and rethrows.
    DisableAlign();
    try {
        // The loop takes in all child controls of the bar, whether or not they are status panes.
        for (int i = 0; i < ControlCount(); ++i) Controls(i)->SetVisible(!Value);
    } catch (...) {
        EnableAlign();
        throw;
    }
    EnableAlign();
    Invalidate();
}

// Works out afresh whether the parent form can be sized by its corner: it needs a sizeable border
// and must not be maximized. The paint, mouse and cursor code call this each time because the
// form's state can change between them. Without a parent form the answer is false.
bool TKwStatusBar::ValidateSizeGrip() {
    FGripUsable = false;
    if (TCustomForm* form = GetParentForm(this)) {
        FGripUsable = (form->BorderStyle() == bsSizeable || form->BorderStyle() == bsSizeToolWin) &&
                      form->WindowState() != wsMaximized;
    }
    return FGripUsable;
}

void TKwStatusBar::CreateWnd() {
    ValidateSizeGrip();
    inherited::CreateWnd();
}

// Shifts the area that panes are aligned in. From an inherited (0,0,300,19) the normal mode gives
// (-1,1,301,20), so the outermost panes reach one pixel past each side, while simple mode gives
// (0,2,300,20). Top is set outright, not moved. Code that draws on the bar itself takes the extra
// bottom row off again.
TRect TKwStatusBar::GetClientRect() const {
    TRect r = inherited::GetClientRect();
    // Styles are never available here: the classic correction.
    r.Bottom += 1;
    if (FSimpleStatus) {
        r.Top = 2;
    } else {
        r.Top = 1;
        r.Left -= 1;
        r.Right += 1;
    }
    return r;
}

// Gives the pair of colours for the bar's gradient. In the custom style the stop colour comes out
// as First and the start colour as Second. The scrolling pane asks for the same pair to rebuild
// the background under its text, so a change of order here shows there too.
void TKwStatusBar::GetGradientColors(TColor& First, TColor& Second) const {
    if (FGradientColorStyle == gcsCustom) {
        First = FGradientColorStop;
        Second = FGradientColorStart;
    } else {
        TColor frame;
        GetGradientStatusBarColors(FGradientColorStyle, First, Second, frame);
    }
}

void TKwStatusBar::Paint() {
    inherited::Paint();
    TRect r = GetClientRect();
    // Takes back the extra row that GetClientRect adds, so the frame's lower edge falls inside the
    // window.
    r.Bottom -= 1;
    if (!FSimpleStatus) return;
    DrawSimpleStatusBorder(r);
    r = TRect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
    if (FSimpleCaption.IsEmpty()) return;
    TCanvas* c = Canvas();
    c->SetFont(Font());
    c->Brush()->SetStyle(bsClear);
    // The height is measured on a fixed sample with a capital and a descender, not on the caption,
    // so the baseline stays put whatever text is shown.
    const int y = r.Top + (r.Height() - c->TextHeight("Pp")) / 2;
    c->TextRect(r, r.Left + 2, y, FSimpleCaption);
    // The brush was made clear so the text would not paint over the background. It is set back to
    // solid for whatever uses this canvas next.
    c->Brush()->SetStyle(bsSolid);
}

void TKwStatusBar::DrawSimpleStatusBorder(TRect R) {
    // The frame around the simple caption belongs to the classic style; the other visual styles
    // leave it out.
    if (FVisualStyle != vsClassic) return;
    if (FSimpleFrameStyle == fsFlat)
        CutCornerBox(Canvas(), R, AdjustColor(FFlatColor, FFlatColorAdjustment));
    else
        DrawBorder(Canvas(), R, FSimpleFrameStyle);
}

// Draws the grip as six small raised squares in a triangle at the lower right. It is called after
// the inherited WM_PAINT handling has drawn the graphic panes, so the grip ends up on top of them.
// By then the paint's device context is gone, which is why it uses a control canvas of its own.
void TKwStatusBar::PaintSizeGrip() {
    TRect r = GetClientRect();
    r.Bottom -= 1;
    if (!ValidateSizeGrip() || !FShowSizeGrip) return;
    TColor light = clBtnHighlight, dark = clBtnShadow;
    if (FVisualStyle == vsGradient) {
        TColor first;
        // The call's second colour becomes the light part of each square and its third one the
        // dark part. The first is fetched because the call returns three, and is not used.
        GetGradientStatusBarColors(FGradientColorStyle, first, light, dark);
    }
    TControlCanvas canvas;
    canvas.SetControl(this);
    const int rr = r.Right, b = r.Bottom;
    // The squares measure two by two pixels and are spaced four pixels apart: three in the right
    // column, two in the next and one in the last. With Right 301 and Bottom 19 the first light
    // square is (296,7,298,9).
    const TRect squares[] = {{rr - 5, b - 12, rr - 3, b - 10}, {rr - 5, b - 8, rr - 3, b - 6},
                             {rr - 5, b - 4, rr - 3, b - 2},   {rr - 9, b - 8, rr - 7, b - 6},
                             {rr - 9, b - 4, rr - 7, b - 2},   {rr - 13, b - 4, rr - 11, b - 2}};
    for (const TRect& s : squares) {
        canvas.Brush()->SetColor(light);
        canvas.Brush()->SetStyle(bsSolid);
        canvas.FillRect(s);
        canvas.Brush()->SetColor(dark);
        // The dark square is laid one pixel up and left over the light one. It hides one of the
        // four light pixels, and the three left over form the lit lower right edge, so the drawing
        // order matters.
        canvas.FillRect(TRect(s.Left - 1, s.Top - 1, s.Right - 1, s.Bottom - 1));
    }
}

void TKwStatusBar::WndProc(TMessage& Message) {
    // The press is caught before the inherited handling, which would otherwise pass it on to the
    // pane lying over the grip. At design time the mouse is left to the designer.
    if (Message.Msg == WM_LBUTTONDOWN && !ComponentState().Contains(csDesigning) && ValidateSizeGrip() &&
        FShowSizeGrip) {
        // The coordinates are signed 16-bit halves of LParam. Without the cast to short, a
        // negative position would turn into a large positive one.
        const TPoint p(static_cast<short>(LOWORD(Message.LParam)), static_cast<short>(HIWORD(Message.LParam)));
        const TRect g = SizeGripRect();
        if (p.x >= g.Left && p.x < g.Right && p.y >= g.Top && p.y < g.Bottom) {
            // The form can only start its own sizing loop once no other window holds the mouse.
            // The system command with 8 added to SC_SIZE asks for sizing from the bottom right
            // corner, and the bar then skips its normal click handling.
            ReleaseCapture();
            if (TCustomForm* form = GetParentForm(this))
                SendMessage(form->Handle(), WM_SYSCOMMAND, SC_SIZE + 8, 0);
            return;
        }
    }
    inherited::WndProc(Message);
}

void TKwStatusBar::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_PAINT:
        // The inherited call comes first: it paints the bar and its panes, and the grip has to go
        // over them.
        inherited::Dispatch(Message);
        PaintSizeGrip();
        return;
    case WM_SETCURSOR:
        if (FShowSizeGrip && ValidateSizeGrip() && !ComponentState().Contains(csDesigning)) {
            const TPoint p = CursorPosition();
            const TRect g = SizeGripRect();
            if (p.x >= g.Left && p.x < g.Right && p.y >= g.Top && p.y < g.Bottom) {
                ::SetCursor(Screen->Cursors(crSizeNWSE));
                // A nonzero result says the cursor has been chosen, so the default handling does
                // not replace it with the ordinary arrow.
                Message.Result = 1;
                return;
            }
        }
        break;
    default: break;
    }
    inherited::Dispatch(Message);
}

// Keeps FWidthChange as the difference from the previous width and, with AutoScalePanes on, scales
// the panes in proportion. Widths are worked out from remembered reference widths rather than from
// the last rounded result. Take a pane of 50 on a bar of 400: at 500 the exact width is 62.5 and
// it gets 62, and at 600 it gets 75. Scaling the rounded 62 once more would give 74.
void TKwStatusBar::Resize() {
    inherited::Resize();
    // The first call has no earlier width to compare with, so it reports no change and just
    // records the width at the end of the method.
    if (FFirstResize) {
        FFirstResize = false;
        FWidthChange = 0;
    } else {
        FWidthChange = Width() - FLastWidth;
    }
    if (AutoScalePanes && ControlCount() > 0 && FWidthChange != 0 && FLastWidth > 0) {
        // Take new references when the panes changed since we last scaled them.
        bool rebase = FReferences.size() != static_cast<size_t>(ControlCount()) || FReferenceWidth <= 0;
        // LastSet holds the width the pane had after the last scaling. A different width now means
        // something else has sized the pane, for instance AutoSize or the user's code, and that
        // new width becomes the reference.
        for (int i = 0; !rebase && i < ControlCount(); ++i)
            rebase = FReferences[static_cast<size_t>(i)].Pane != Controls(i) ||
                     FReferences[static_cast<size_t>(i)].LastSet != Controls(i)->Width();
        if (rebase) {
            FReferences.clear();
            for (int i = 0; i < ControlCount(); ++i)
                FReferences.push_back({Controls(i), Controls(i)->Width(), Controls(i)->Width()});
            // The panes' present widths belong to the bar's width before this resize, so that
            // earlier width is their reference and not the new one.
            FReferenceWidth = FLastWidth;
        }
        // Stops the bar from aligning its panes after each single width change. The catch below
        // keeps the disable count even if a pane throws.
        DisableAlign();
        try {
            for (TPaneReference& ref : FReferences) {
                const double exact = static_cast<double>(ref.Width) * Width() / FReferenceWidth;
                const int w = static_cast<int>(std::nearbyint(exact));
                ref.Pane->SetWidth(w);
                // Reads the width back instead of storing w, since a pane may settle on another
                // width. Storing w would then look like a foreign change on the next resize and
                // force new references.
                ref.LastSet = ref.Pane->Width();
            }
        } catch (...) {
            EnableAlign();
            throw;
        }
        EnableAlign();
    }
    FLastWidth = Width();
}

// ===========================================================================
// TKwCustomStatusPane

KW_IMPLEMENT_CLASS(TKwCustomStatusPane)
void TKwCustomStatusPane::DescribeClass(TClassBuilder<TKwCustomStatusPane>& c) {
    using T = TKwCustomStatusPane;
    c.Property("Alignment", &T::Alignment, &T::SetAlignment).Default(taLeftJustify);
    c.Property("AutoHint", &T::AutoHint).Default(false);
    c.Property("Blinking", &T::Blinking, &T::SetBlinking).Default(false);
    c.Property("BlinkColor", &T::BlinkColor, &T::SetBlinkColor).Default(clHighlight);
    // Both blink intervals live in the shared blinking list, not in the pane. Setting one on a
    // pane changes the rhythm for all panes in that list.
    c.Property("BlinkIntervalOff", &T::GetBlinkIntervalOff, &T::SetBlinkIntervalOff).Default(500);
    c.Property("BlinkIntervalOn", &T::GetBlinkIntervalOn, &T::SetBlinkIntervalOn).Default(500);
    c.Property("BorderWidth", &T::BorderWidth, &T::SetBorderWidth).Default(1);
    c.Property("Caption", &T::Caption, &T::SetCaption);
    c.Property("CaptionOffset", &T::CaptionOffset, &T::SetCaptionOffset).Default(2);
    c.Property("DefaultWidth", &T::DefaultWidth, &T::SetDefaultWidth).Default(40);
    // Written by a test of its own and not against a fixed default, because the fill colour can
    // follow the pane's Color.
    c.Property("FillColor", &T::FillColor, &T::SetFillColor).Stored(&T::FillColorStored);
    c.Property("ParentFillColor", &T::ParentFillColor, &T::SetParentFillColor).Default(true);
    c.Property("FlatColor", &T::FlatColor, &T::SetFlatColor).Default(clBtnShadow);
    c.Property("FlatColorAdjustment", &T::FlatColorAdjustment, &T::SetFlatColorAdjustment).Default(30);
    FrameStyleProperty(c, "FrameStyle", &T::FrameStyle, &T::SetFrameStyle).Default(fsFlat);
    c.Property("FrameController", &T::FrameController, &T::SetFrameController);
    c.Property("FrameControllerNotifications", &T::FrameControllerNotifications)
        .Default(AllFrameControllerNotifications());
    c.Property("Transparent", &T::Transparent, &T::SetTransparent).Default(true);
    c.Property("Color", &T::Color, &T::SetColor).Default(clWindow);
    c.Property("ParentColor", &T::ParentColor, &T::SetParentColor).Default(true);
    c.Property("Height", &T::Height, &T::SetHeight).Default(20);
    c.Property("Width", &T::Width, &T::SetWidth).Default(100);
}

KW_IMPLEMENT_CLASS(TKwStatusPane)
void TKwStatusPane::DescribeClass(TClassBuilder<TKwStatusPane>&) {}

// Fields are set directly so no setter asks a pane that has no parent yet to repaint. The shared
// blinking list is created by the first pane that needs it.
TKwCustomStatusPane::TKwCustomStatusPane(TComponent* AOwner) : TGraphicControl(AOwner) {
    ControlStyle >> csOpaque;
    ControlStyle << csNoDesignVisible;
    FWidth = 100;
    FHeight = 20;
    FColor = clWindow;
    FParentColor = true;
    // The fill colour starts as a copy of the pane's colour and is copied again on colour changes
    // as long as ParentFillColor holds.
    FFillColor = Color();
    if (!BlinkingControls) BlinkingControls = new TKwBlinkingControlsList;
    BlinkingControls->Add(this);
}

// The controller and the blinking list hold pointers to this pane, so it leaves both before it is
// gone. The list itself is freed when no pane is left in it.
TKwCustomStatusPane::~TKwCustomStatusPane() {
    if (FFrameController) FFrameController->RemoveControl(this);
    if (BlinkingControls) {
        BlinkingControls->Remove(this);
        FreeBlinkingControlsListIfEmpty();
    }
}

void TKwCustomStatusPane::Loaded() {
    inherited::Loaded();
    // A pane stored with a colour of its own has to paint its background, so it is made opaque
    // here whatever Transparent was stored as.
    if (!ParentColor()) {
        FTransparent = false;
        ControlStyle << csOpaque;
    }
    // Font changes during loading do not update the caption colours, and AdjustBounds does nothing
    // then either. Both are caught up here, after the inherited call has ended the loading state.
    FNormalColor = Font()->Color();
    FCaptionColor = FNormalColor;
    AdjustBounds();
}

void TKwCustomStatusPane::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    // The controller is not owned by the pane. When it is destroyed first, this drops the pointer
    // before the pane can use it.
    if (Operation == opRemove && AComponent == FFrameController) FFrameController = nullptr;
}

// Thickness of the frame that DrawStatusBorder draws. GetCaptionRect and the glyph position rest
// on it, so a new frame style needs its thickness here as well.
int TKwCustomStatusPane::FrameWidth() const {
    switch (FFrameStyle) {
    case fsNone: return 0;
    case fsFlat:
    case fsStatus:
    case fsPopup: return 1;
    default: return 2;
    }
}

// The room left for text inside border and frame. A pane of 100 by 20 with a border of 1 and a
// flat frame has an inset of 2, which gives (2,2,98,18).
TRect TKwCustomStatusPane::GetCaptionRect() {
    const int inset = FBorderWidth + FrameWidth();
    const TRect r = ClientRect();
    return TRect(r.Left + inset, r.Top + inset, r.Right - inset, r.Bottom - inset);
}

// Measures on a scratch bitmap because a graphic control has no usable canvas before it has a
// parent. One pixel is enough: with DT_CALCRECT the call computes the rectangle and draws nothing.
int TKwCustomStatusPane::MeasureText(const AnsiString& S, UINT Flags) {
    TBitmap scratch;
    scratch.SetSize(1, 1);
    scratch.Canvas()->SetFont(Font());
    TRect r(0, 0, 0, 0);
    CanvasDrawText(scratch.Canvas(), S, r, Flags | DT_CALCRECT);
    return r.Width();
}

// The whole caption is measured, however long.
int TKwCustomStatusPane::GetMinWidth() {
    // With no caption the default width is the whole answer, without borders or offset added.
    // Otherwise a text of 60 pixels, a border of 1 and an offset of 2 give 60 + 2 + 2 + 6 = 70.
    if (FCaption.IsEmpty()) return FDefaultWidth;
    return MeasureText(FCaption, DT_NOPREFIX | DT_EXPANDTABS) + 2 * FBorderWidth + FCaptionOffset + 6;
}

// Fits the width of an AutoSize pane to GetMinWidth, which the glyph and field panes extend with
// their own parts. During reading and loading it does nothing, so the stored width stays and
// half-read properties are not measured.
void TKwCustomStatusPane::AdjustBounds() {
    if (ComponentState().Contains(csReading) || ComponentState().Contains(csLoading) || !AutoSize()) return;
    SetWidth(GetMinWidth());
}

void TKwCustomStatusPane::SetAutoSize(bool Value) {
    FAutoSize = Value;
    AdjustBounds();
}

void TKwCustomStatusPane::SetDefaultWidth(int Value) {
    FDefaultWidth = Value;
    AdjustBounds();
}

void TKwCustomStatusPane::SetCaptionOffset(int Value) {
    FCaptionOffset = Value;
    Invalidate();
    AdjustBounds();
}

void TKwCustomStatusPane::SetCaption(const AnsiString& Value) {
    if (FCaption == Value) return;
    FCaption = Value;
    // Goes through the message so that Dispatch repaints and resizes the pane, and so that the
    // scrolling pane can measure its pass again. Code that writes FCaption directly gets none of
    // this.
    Perform(CM_TEXTCHANGED, 0, 0);
}

// Common body for properties whose change shows at the next paint. An equal value returns early,
// so repeated assignments cost no repaint.
#define KW_PANE_SETTER(Name, Type, Field)              \
    void TKwCustomStatusPane::Set##Name(Type Value) { \
        if (Field == Value) return;                   \
        Field = Value;                                \
        Invalidate();                                 \
    }
KW_PANE_SETTER(Alignment, TAlignment, FAlignment)
KW_PANE_SETTER(BlinkColor, TColor, FBlinkColor)
KW_PANE_SETTER(BorderWidth, int, FBorderWidth)
KW_PANE_SETTER(FlatColor, TColor, FFlatColor)
KW_PANE_SETTER(FlatColorAdjustment, int, FFlatColorAdjustment)
KW_PANE_SETTER(FrameStyle, TFrameStyle, FFrameStyle)
#undef KW_PANE_SETTER

void TKwCustomStatusPane::SetFillColor(TColor Value) {
    // There is no test for an equal colour: assigning even the present one must still detach the
    // fill colour from the pane's Color.
    FFillColor = Value;
    FParentFillColor = false;
    Invalidate();
}

void TKwCustomStatusPane::SetParentFillColor(bool Value) {
    FParentFillColor = Value;
    // Sends the pane the message its own Dispatch answers by copying Color into the fill colour
    // when the flag is set. When it is cleared, the handler leaves the fill colour as it is.
    if (Parent() && !ComponentState().Contains(csReading)) Perform(CM_PARENTCOLORCHANGED, 0, 0);
}

void TKwCustomStatusPane::SetTransparent(bool Value) {
    FTransparent = Value;
    // csOpaque tells the library that the control covers its whole area and nothing beneath it
    // needs painting. It must stay the opposite of FTransparent, or a see-through pane would show
    // stale pixels.
    if (Value)
        ControlStyle >> csOpaque;
    else
        ControlStyle << csOpaque;
    Invalidate();
}

void TKwCustomStatusPane::SetFrameController(TKwFrameController* Value) {
    if (FFrameController == Value) return;
    // The pane leaves the old controller before it joins the new one, so it is never registered
    // with both. FreeNotification makes sure Notification hears of the controller's end and clears
    // the pointer.
    if (FFrameController) FFrameController->RemoveControl(this);
    FFrameController = Value;
    if (Value) {
        Value->AddControl(this);
        Value->FreeNotification(this);
    }
}

// Copies from the controller the aspects this pane has asked for in FrameControllerNotifications.
// An invisible frame changes nothing. The controller's colour goes to the fill colour, and
// SetFillColor also turns ParentFillColor off, so a later colour change of the parent does not
// overwrite it.
void TKwCustomStatusPane::CustomFramingChanged() {
    if (!FFrameController || !FFrameController->FrameVisible()) return;
    const TKwFrameControllerNotifications n = FrameControllerNotifications;
    if (n.Contains(fcpFrameStyle)) SetFrameStyle(FFrameController->FrameStyle());
    if (n.Contains(fcpFrameColor)) {
        FFlatColor = FFrameController->FrameColor();
        // The pane's own adjustment belonged to its own flat colour. It is zeroed so that it is
        // not applied to the colour the controller supplied.
        FFlatColorAdjustment = 0;
    }
    if (n.Contains(fcpColor)) SetFillColor(FFrameController->Color());
    if (n.Contains(fcpParentColor)) SetParentColor(FFrameController->ParentColor());
    Invalidate();
}

// 500 stands in when the shared list does not exist, the same figure the property declares as its
// default.
Word TKwCustomStatusPane::GetBlinkIntervalOff() const { return BlinkingControls ? BlinkingControls->IntervalOff() : 500; }
void TKwCustomStatusPane::SetBlinkIntervalOff(Word Value) {
    if (BlinkingControls) BlinkingControls->SetIntervalOff(Value);
}
Word TKwCustomStatusPane::GetBlinkIntervalOn() const { return BlinkingControls ? BlinkingControls->IntervalOn() : 500; }
void TKwCustomStatusPane::SetBlinkIntervalOn(Word Value) {
    if (BlinkingControls) BlinkingControls->SetIntervalOn(Value);
}

void TKwCustomStatusPane::SetBlinking(bool Value) {
    if (FBlinking == Value) return;
    FBlinking = Value;
    // Switching off may catch the pane in its blink colour, and no later tick would put it right,
    // so the normal colour is restored and painted at once. Switching on paints nothing: the next
    // blink message does.
    if (!Value) {
        FCaptionColor = FNormalColor;
        Repaint();
    }
}

// The on phase shows the normal caption colour and the off phase the blink colour, so the text
// stays visible throughout. Repaint shows the phase change straight away.
void TKwCustomStatusPane::Blink(TBlinkState State) {
    FCaptionColor = State == bsOn ? FNormalColor : FBlinkColor;
    Repaint();
}

// A pane with no parent, or with a parent of another class, fails the cast and is drawn without
// themes.
bool TKwCustomStatusPane::UseThemes() const {
    const auto* bar = dynamic_cast<const TKwStatusBar*>(Parent());
    return bar && bar->VisualStyle() == vsWinXP && KwThemesEnabled();
}

// Tells whether the rectangle reaches the bar's right edge, where the grip is drawn. Both edges
// are turned into screen coordinates because one is relative to the pane and the other to the bar.
// The bar's edge comes from GetClientRect, which puts it one pixel further right outside simple
// mode, just where aligned panes end.
bool TKwCustomStatusPane::UnderSizeGrip(TRect R) {
    auto* bar = dynamic_cast<TKwStatusBar*>(Parent());
    if (!bar || !bar->ShowSizeGrip()) return false;
    const TPoint right = ClientToScreen(TPoint(R.Right, R.Top));
    const TPoint barRight = bar->ClientToScreen(TPoint(bar->ClientRect().Right, 0));
    return right.x >= barRight.x;
}

void TKwCustomStatusPane::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CM_TEXTCHANGED:
        Invalidate();
        AdjustBounds();
        return;
    case CM_COLORCHANGED:
    case CM_PARENTCOLORCHANGED:
        // The inherited handler runs first because it may take over the parent's colour. Copying
        // Color before that would leave the fill colour one change behind.
        inherited::Dispatch(Message);
        if (FParentFillColor) FFillColor = Color();
        Invalidate();
        return;
    case CM_FONTCHANGED:
        inherited::Dispatch(Message);
        if (!ComponentState().Contains(csLoading)) {
            FNormalColor = Font()->Color();
            // A blinking pane keeps the colour of its current phase. The next blink picks up the
            // new normal colour by itself.
            if (!FBlinking) FCaptionColor = FNormalColor;
            AdjustBounds();
        }
        return;
    case CM_GETBLINKING:
        inherited::Dispatch(Message);
        // Answers the question whether this pane wants to blink. The inherited call comes first so
        // that it cannot overwrite the result.
        Message.Result = FBlinking ? 1 : 0;
        return;
    case CM_BLINK: Blink(static_cast<TBlinkState>(Message.WParam)); return;
    case CM_HITTEST: {
        inherited::Dispatch(Message);
        if (!UnderSizeGrip(ClientRect())) return;
        // The plain cast is good here because UnderSizeGrip returned true, which it does only for
        // a parent that is a TKwStatusBar.
        auto* bar = static_cast<TKwStatusBar*>(Parent());
        const int x = ScreenToClient(bar->ClientToScreen(TPoint(bar->ClientRect().Right, 0))).x;
        const auto& hit = MessageAs<TCMHitTest>(Message);
        // Points in the last 12 pixels before the bar's right edge are answered by the bar, not by
        // the pane. With the pane's left at 200 and the bar's edge at 301, x is 101, so positions
        // 89 to 100 count.
        if (hit.XPos() >= x - 12 && hit.XPos() < x && hit.YPos() >= 0 && hit.YPos() < Height())
            Message.Result = bar->Perform(WM_NCHITTEST, Message.WParam, Message.LParam);
        return;
    }
    default: break;
    }
    inherited::Dispatch(Message);
}

void TKwCustomStatusPane::Paint() {
    // The border step goes first because it also fills the background of an opaque pane and would
    // wipe out a caption drawn earlier.
    DrawStatusBorder();
    DrawCaption(FCaption);
}

void TKwCustomStatusPane::DrawStatusBorder() {
    TCanvas* c = Canvas();
    TRect r(0, 0, Width(), Height());
    if (!FTransparent) {
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(Color());
        c->FillRect(r);
    }
    c->Pen()->SetWidth(1);
    r = TRect(r.Left + FBorderWidth, r.Top + FBorderWidth, r.Right - FBorderWidth, r.Bottom - FBorderWidth);
    if (auto* bar = dynamic_cast<TKwStatusBar*>(Parent()); bar && bar->VisualStyle() == vsGradient) {
        // On a gradient bar a pane has no frame, just a dividing line on its left. The first pane
        // has nothing to be divided from, so with a bar border of 0 a pane at -1 or 0 gets no line
        // and one at 100 does.
        if (Left() > bar->BorderWidth()) {
            TColor first, second, third;
            GetGradientStatusBarColors(bar->GradientColorStyle(), first, second, third);
            c->Pen()->SetColor(third);
            Line(c, r.Left, r.Top + 1, r.Left, r.Bottom - 1);
        }
        return;
    }
    if (FFrameStyle == fsFlat)
        CutCornerBox(c, r, AdjustColor(FFlatColor, FFlatColorAdjustment));
    else
        DrawBorder(c, r, FFrameStyle);
}

// Common painting for the progress and resource panes, which differ in the look and percentage
// they pass. The bar fills the caption rectangle less one row at top and bottom, and DrawCaption
// is not called.
void TKwCustomStatusPane::PaintPercentBar(const TPercentBarLook& Look, int Percent) {
    DrawStatusBorder();
    TCanvas* c = Canvas();
    c->SetFont(Font());
    TRect r = GetCaptionRect();
    r.Top += 1;
    r.Bottom -= 1;
    switch (Look.Style) {
    case bsLED: DrawLEDBar(c, r, Look.Orientation, Look.Bar, Look.Back, Look.Segments, Percent, true, true); break;
    case bsGradient:
        DrawGradientPercentBar(c, r, Look.Orientation, Look.Bar, Look.BarStop, Look.Back, Look.BackStop, Look.Direction,
                               Percent, Look.ShowPercent, true);
        break;
    default: DrawPercentBar(c, r, Look.Orientation, Look.Bar, Look.Back, Percent, Look.ShowPercent, true); break;
    }
}

// Draws one line of text, centred in height and placed by Alignment, clipped to the caption
// rectangle. The text alignment is set on the device context, so x means the left edge, the centre
// or the right edge of the text. For (2,2,98,18) and an offset of 2 that is 5, 50 or 95.
void TKwCustomStatusPane::DrawCaption(const AnsiString& S) {
    TCanvas* c = Canvas();
    c->SetFont(Font());
    c->Font()->SetColor(FCaptionColor);
    const TRect k = GetCaptionRect();
    int x;
    UINT align;
    switch (FAlignment) {
    case taRightJustify:
        align = TA_RIGHT;
        x = k.Right - FCaptionOffset - 1;
        break;
    case taCenter:
        align = TA_CENTER;
        x = k.Left + k.Width() / 2;
        break;
    default:
        align = TA_LEFT;
        x = k.Left + FCaptionOffset + 1;
        break;
    }
    const int y = k.Top + (k.Height() - c->TextHeight("Pp")) / 2;
    // The old alignment is kept and restored below because a graphic control draws on its parent's
    // device context, and the controls painted after it would inherit the change.
    const UINT oldAlign = SetTextAlign(c->Handle(), align);
    if (FTransparent) {
        c->Brush()->SetStyle(bsClear);
    } else {
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(FFillColor);
    }
    // Disabled text is drawn twice: a highlight copy one pixel down and right, then the shadow
    // copy over it. The brush is made clear in between, since an opaque second pass would erase
    // the highlight.
    if (!Enabled()) {
        c->Font()->SetColor(clBtnHighlight);
        c->TextRect(k, x + 1, y + 1, S);
        c->Font()->SetColor(clBtnShadow);
        c->Brush()->SetStyle(bsClear);
    }
    c->TextRect(k, x, y, S);
    SetTextAlign(c->Handle(), oldAlign);
}

// ===========================================================================
// TKwCustomGlyphStatus

KW_IMPLEMENT_CLASS(TKwCustomGlyphStatus)
void TKwCustomGlyphStatus::DescribeClass(TClassBuilder<TKwCustomGlyphStatus>& c) {
    using T = TKwCustomGlyphStatus;
    c.Property("Glyph", &T::Glyph, &T::SetGlyph);
    c.Property("GlyphAlignment", &T::GlyphAlignment, &T::SetGlyphAlignment).Default(gaLeft);
    c.Property("GlyphOffset", &T::GlyphOffset, &T::SetGlyphOffset).Default(2);
    // GlyphChanged guesses this count whenever the picture changes, so code that needs another
    // count must set it after the glyph.
    c.Property("NumGlyphs", &T::NumGlyphs, &T::SetNumGlyphs).Default(1);
    c.Property("ShowGlyph", &T::ShowGlyph, &T::SetShowGlyph).Default(true);
    c.Property("Images", &T::Images, &T::SetImages);
    c.Property("ImageIndex", &T::ImageIndex, &T::SetImageIndex).Default(-1);
    c.Property("DisabledIndex", &T::DisabledIndex, &T::SetDisabledIndex).Default(-1);
}

KW_IMPLEMENT_CLASS(TKwGlyphStatus)
void TKwGlyphStatus::DescribeClass(TClassBuilder<TKwGlyphStatus>&) {}

TKwCustomGlyphStatus::TKwCustomGlyphStatus(TComponent* AOwner)
    : TKwCustomStatusPane(AOwner), FGlyph(std::make_unique<TBitmap>()), FImageLink(std::make_unique<TChangeLink>()) {
    // Both the bitmap and the image list report changes through these hooks. Changes made inside
    // the bitmap arrive here as well as a new bitmap assigned from outside.
    FGlyph->OnChange = TNotifyEvent(this, &TKwCustomGlyphStatus::GlyphChanged);
    FImageLink->OnChange = TNotifyEvent(this, &TKwCustomGlyphStatus::ImagesChanged);
}

TKwCustomGlyphStatus::~TKwCustomGlyphStatus() {
    // The image list keeps a pointer to the link, which this pane owns. It has to be taken out
    // before the link is destroyed.
    if (FImages) FImages->UnRegisterChanges(FImageLink.get());
}

void TKwCustomGlyphStatus::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    // Clears the pointer when the image list is destroyed first; ImageSize and Paint then fall
    // back to the bitmap.
    if (Operation == opRemove && AComponent == FImages) FImages = nullptr;
}

// An image list counts when an index is set, otherwise the size is that of one cell of the bitmap
// strip. A strip of 32 by 16 with two glyphs gives 16 by 16. The test for a positive count guards
// the division, as GlyphChanged can arrive at 0 for a bitmap with height but no width.
TSize TKwCustomGlyphStatus::ImageSize() const {
    if (FImages && FImageIndex != -1) return TSize{FImages->Width(), FImages->Height()};
    return TSize{FNumGlyphs > 0 ? FGlyph->Width() / FNumGlyphs : 0, FGlyph->Height()};
}

TRect TKwCustomGlyphStatus::GetCaptionRect() {
    TRect r = inherited::GetCaptionRect();
    if (FShowGlyph) {
        // The caption gives way on the glyph's side. With a glyph of 16 and an offset of 2,
        // (2,2,98,18) becomes (20,2,98,18) for a left glyph and (2,2,80,18) for a right one.
        const int w = ImageSize().cx + FGlyphOffset;
        if (FGlyphAlignment == gaLeft)
            r.Left += w;
        else
            r.Right -= w;
    }
    return r;
}

int TKwCustomGlyphStatus::GetMinWidth() {
    int w = inherited::GetMinWidth() + FGlyphOffset;
    if (FShowGlyph) w += ImageSize().cx;
    return w;
}

void TKwCustomGlyphStatus::GlyphChanged(TObject*) {
    const int h = FGlyph->Height(), w = FGlyph->Width();
    // Guesses the number of square cells in the strip. 48 by 16 gives 3, while 80 by 16 would give
    // 5, is taken for one wide picture and gives 1. If the width is not a multiple of the height,
    // or the bitmap is empty, the earlier count stays.
    if (h != 0 && w % h == 0) FNumGlyphs = w / h < 5 ? w / h : 1;
    Invalidate();
    AdjustBounds();
}

// The list's pictures changed: show them now, not at the next paint of the bar.
void TKwCustomGlyphStatus::ImagesChanged(TObject*) { Repaint(); }

// Copies the picture into the pane's own bitmap, so the caller keeps ownership of Value. The
// repaint and the new cell count follow from the bitmap's change event.
void TKwCustomGlyphStatus::SetGlyph(TBitmap* Value) { FGlyph->Assign(Value); }

void TKwCustomGlyphStatus::SetGlyphAlignment(TGlyphAlignment Value) {
    if (FGlyphAlignment == Value) return;
    FGlyphAlignment = Value;
    Invalidate();
}

void TKwCustomGlyphStatus::SetGlyphOffset(int Value) {
    FGlyphOffset = Value;
    Invalidate();
    AdjustBounds();
}

void TKwCustomGlyphStatus::SetNumGlyphs(int Value) {
    // A count below 1 is ignored, since the strip's width is divided by it.
    if (FNumGlyphs == Value || Value < 1) return;
    FNumGlyphs = Value;
    Invalidate();
}

void TKwCustomGlyphStatus::SetShowGlyph(bool Value) {
    FShowGlyph = Value;
    Invalidate();
    AdjustBounds();
}

void TKwCustomGlyphStatus::SetImages(TCustomImageList* Value) {
    // The link is taken from the old list before the new one gets it, so changes in a list no
    // longer used do not repaint this pane. FreeNotification lets Notification clear the pointer
    // later.
    if (FImages) FImages->UnRegisterChanges(FImageLink.get());
    FImages = Value;
    if (FImages) {
        FImages->RegisterChanges(FImageLink.get());
        FImages->FreeNotification(this);
    }
    Invalidate();
}

void TKwCustomGlyphStatus::SetImageIndex(int Value) {
    if (FImageIndex == Value) return;
    FImageIndex = Value;
    Invalidate();
}

void TKwCustomGlyphStatus::SetDisabledIndex(int Value) {
    if (FDisabledIndex == Value) return;
    FDisabledIndex = Value;
    Invalidate();
}

// Draws the frame and caption first, then the picture beside the text. A pane of 100 by 20 with
// border 1, flat frame, offset 2 and a glyph of 16 by 16 puts it at (4,2,20,18); aligned right, it
// starts at x 80. A glyph taller than the caption rectangle is limited to that height.
void TKwCustomGlyphStatus::Paint() {
    inherited::Paint();
    if (!FShowGlyph) return;
    const TSize size = ImageSize();
    const TRect k = GetCaptionRect();
    const TRect base = inherited::GetCaptionRect();
    const int h = std::min<int>(size.cy, k.Height());
    int x = FGlyphAlignment == gaLeft ? FGlyphOffset + FBorderWidth
                                      : Width() - (FGlyphOffset + size.cx + FBorderWidth + 2);
    x += FrameWidth();
    const int dy = FBorderWidth + std::abs(Height() - h - FBorderWidth - 1) / 2;
    const TRect g(x, dy, x + size.cx, dy + h);
    // The inherited caption filled just its own, narrowed rectangle. This fills the strip left of
    // it so that the glyph stands on the same colour as the text.
    if (!FTransparent && FGlyphAlignment == gaLeft) {
        Canvas()->Brush()->SetStyle(bsSolid);
        Canvas()->Brush()->SetColor(FFillColor);
        Canvas()->FillRect(TRect(base.Left, base.Top, k.Left, base.Bottom));
    }
    if (FImages && FImageIndex != -1)
        DrawImage(g);
    else if (!FGlyph->Empty())
        DrawGlyph(g);
}

void TKwCustomGlyphStatus::DrawImage(TRect G) {
    // With no picture for the disabled state, the list is told the pane's state and draws its own
    // disabled look. When there is one, it is drawn as a normal image, because it already shows
    // that look.
    if (FDisabledIndex == -1) {
        FImages->Draw(Canvas(), G.Left, G.Top, FImageIndex, Enabled());
        return;
    }
    const int index = Enabled() ? FImageIndex : FDisabledIndex;
    if (index != -1) FImages->Draw(Canvas(), G.Left, G.Top, index, true);
}

void TKwCustomGlyphStatus::DrawGlyph(TRect G) {
    const int w = G.Width(), h = G.Height();
    // In a strip of two or more cells the second one is the disabled picture, so at a width of 16
    // a disabled pane copies columns 16 to 31. With a single cell the first is used in both
    // states.
    const int cell = FNumGlyphs >= 2 && !Enabled() ? 1 : 0;
    // Source and target have the same size, so a glyph too tall for the pane loses its lower rows
    // and is not scaled.
    DrawTransparentBitmap(Canvas(), FGlyph.get(), G, TRect(cell * w, 0, cell * w + w, h), FGlyph->TransparentColor());
}

// ===========================================================================
// TKwCustomFieldStatus

KW_IMPLEMENT_CLASS(TKwCustomFieldStatus)
void TKwCustomFieldStatus::DescribeClass(TClassBuilder<TKwCustomFieldStatus>& c) {
    using T = TKwCustomFieldStatus;
    c.Property("FieldLabel", &T::FieldLabel, &T::SetFieldLabel);
    c.Property("FieldLabelColor", &T::FieldLabelColor, &T::SetFieldLabelColor).Default(clHighlight);
}

KW_IMPLEMENT_CLASS(TKwFieldStatus)
void TKwFieldStatus::DescribeClass(TClassBuilder<TKwFieldStatus>&) {}

void TKwCustomFieldStatus::SetFieldLabel(const AnsiString& Value) {
    if (FFieldLabel == Value) return;
    FFieldLabel = Value;
    Invalidate();
}

void TKwCustomFieldStatus::SetFieldLabelColor(TColor Value) {
    if (FFieldLabelColor == Value) return;
    FFieldLabelColor = Value;
    Invalidate();
}

TRect TKwCustomFieldStatus::GetCaptionRect() {
    TRect r = BaseCaptionRect();
    // Moves the caption right by the label and an offset on each side of it. A label of 40 pixels
    // with an offset of 2 takes 44. Without a label the caption keeps the full rectangle.
    if (!FFieldLabel.IsEmpty()) r.Left += MeasureText(FFieldLabel, DT_NOPREFIX | DT_SINGLELINE) + 2 * FCaptionOffset;
    return r;
}

// Adds the label's width and both offsets to the caption's need. The offsets are counted even
// while the label is empty.
int TKwCustomFieldStatus::GetMinWidth() {
    return MeasureText(FFieldLabel, DT_NOPREFIX | DT_SINGLELINE) + inherited::GetMinWidth() + 2 * FCaptionOffset;
}

void TKwCustomFieldStatus::DrawCaption(const AnsiString& S) {
    // The inherited call draws the caption and also sets the canvas font, which the label's
    // measuring and drawing below depend on.
    inherited::DrawCaption(S);
    if (FFieldLabel.IsEmpty()) return;
    TCanvas* c = Canvas();
    const int lw = c->TextWidth(FFieldLabel);
    TRect l = BaseCaptionRect();
    // The text starts at the offset plus 1, so this leaves one spare pixel on the right for the
    // shifted highlight of a disabled label. With the default offset of 2 it ends where the
    // caption's rectangle begins.
    l.Right = l.Left + lw + FCaptionOffset + 2;
    if (FTransparent) {
        c->Brush()->SetStyle(bsClear);
    } else {
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(FFillColor);
    }
    const UINT oldAlign = SetTextAlign(c->Handle(), TA_LEFT);
    const int y = l.Top + (l.Height() - c->TextHeight("Pp")) / 2;
    if (!Enabled()) {
        c->Font()->SetColor(clBtnHighlight);
        c->TextRect(l, l.Left + FCaptionOffset + 2, y + 1, FFieldLabel);
        c->Brush()->SetStyle(bsClear);
    }
    c->Font()->SetColor(FFieldLabelColor);
    c->TextRect(l, l.Left + FCaptionOffset + 1, y, FFieldLabel);
    SetTextAlign(c->Handle(), oldAlign);
}

// ===========================================================================
// Polling panes

namespace {
// One list and one timer serve all polling panes. It exists while at least one such pane does, so
// accessors test it for null.
TKwPollingList* gPollingList = nullptr;
}  // namespace

KW_IMPLEMENT_CLASS(TKwPollingList)
void TKwPollingList::DescribeClass(TClassBuilder<TKwPollingList>&) {}

// The timer has no owner component and lives and dies with the list. It starts running at once, at
// two ticks a second.
TKwPollingList::TKwPollingList() : FTimer(std::make_unique<TTimer>(nullptr)) {
    FTimer->SetInterval(500);
    FTimer->SetOnTimer(TNotifyEvent(this, &TKwPollingList::TimerExpired));
    FTimer->SetEnabled(true);
}

TKwPollingList::~TKwPollingList() = default;

TKwPollingList* TKwPollingList::Instance() { return gPollingList; }

bool TKwPollingList::GetEnabled() const { return FTimer->Enabled(); }

void TKwPollingList::SetEnabled(bool Value) {
    if (Value != FTimer->Enabled()) FTimer->SetEnabled(Value);
}

Word TKwPollingList::GetInterval() const { return static_cast<Word>(FTimer->Interval()); }

void TKwPollingList::SetInterval(Word Value) {
    if (Value != GetInterval()) FTimer->SetInterval(Value);
}

void TKwPollingList::Remove(TKwPollingStatus* Pane) {
    // Taking out a pane that is not in the list changes nothing.
    FPanes.erase(std::remove(FPanes.begin(), FPanes.end(), Pane), FPanes.end());
}

void TKwPollingList::TimerExpired(TObject*) {
    // A pane may go while the others are served: walk a snapshot.
    const std::vector<TKwPollingStatus*> panes = FPanes;
    // The pointer is looked up in the live list before it is used, because a pane in the snapshot
    // may have been destroyed by an earlier one's handler. Hidden panes are passed over, so they
    // neither update nor fire their event.
    for (TKwPollingStatus* pane : panes)
        if (std::find(FPanes.begin(), FPanes.end(), pane) != FPanes.end() && pane->Visible()) pane->TimerExpired();
}

KW_IMPLEMENT_CLASS(TKwPollingStatus)
void TKwPollingStatus::DescribeClass(TClassBuilder<TKwPollingStatus>& c) {
    using T = TKwPollingStatus;
    // Active and Interval are passed on to the shared list. Stopping or retiming one polling pane
    // does the same to all the others.
    c.Property("Active", &T::GetActive, &T::SetActive).Default(true);
    c.Property("Interval", [](const T& t) { return static_cast<int>(t.GetInterval()); },
               [](T& t, int v) { t.SetInterval(static_cast<Word>(v)); })
        .Default(500);
    c.Property("OnTimerExpired", &T::OnTimerExpired);
}

TKwPollingStatus::TKwPollingStatus(TComponent* AOwner) : TKwCustomStatusPane(AOwner) {
    if (!gPollingList) gPollingList = new TKwPollingList();
    gPollingList->Add(this);
}

TKwPollingStatus::~TKwPollingStatus() {
    if (!gPollingList) return;
    // The pane must be out of the list before the count is tested. When it was the last, the list
    // goes too and takes its timer with it.
    gPollingList->Remove(this);
    if (gPollingList->Count() == 0) {
        delete gPollingList;
        gPollingList = nullptr;
    }
}

bool TKwPollingStatus::GetActive() const { return gPollingList && gPollingList->GetEnabled(); }
void TKwPollingStatus::SetActive(bool Value) {
    if (gPollingList) gPollingList->SetEnabled(Value);
}
Word TKwPollingStatus::GetInterval() const { return gPollingList ? gPollingList->GetInterval() : 0; }
void TKwPollingStatus::SetInterval(Word Value) {
    if (gPollingList) gPollingList->SetInterval(Value);
}

KW_IMPLEMENT_CLASS(TKwClockStatus)
void TKwClockStatus::DescribeClass(TClassBuilder<TKwClockStatus>& c) {
    using T = TKwClockStatus;
    c.Property("Format", &T::Format, &T::SetFormat);
    c.Property("OnGetDateTime", &T::OnGetDateTime);
    c.Property("Width", &T::Width, &T::SetWidth).Default(150);
}

TKwClockStatus::TKwClockStatus(TComponent* AOwner) : TKwPollingStatus(AOwner) { FWidth = 150; }

// Builds the text and changes the caption only if it differs. At two ticks a second a clock
// showing seconds has nothing new on about half the calls, and the early return saves those
// repaints. The time passes through OnGetDateTime before it is formatted. An empty format uses the
// system's usual date and time form.
void TKwClockStatus::UpdateText() {
    TDateTime t = Now();
    OnGetDateTime(this, t);
    const AnsiString text = FFormat.IsEmpty() ? DateTimeToStr(t) : FormatDateTime(FFormat, t);
    if (text == FLastText) return;
    FLastText = text;
    SetCaption(text);
    AdjustBounds();
    Invalidate();
}

void TKwClockStatus::SetFormat(const AnsiString& Value) {
    FFormat = Value;
    UpdateText();
    Invalidate();
}

void TKwClockStatus::Loaded() {
    TKwPollingStatus::Loaded();
    UpdateText();
    // UpdateText returns early when its text equals FLastText, which may have been set while the
    // format was being read. The caption could since have been replaced by a stored one, so it is
    // set again here.
    SetCaption(FLastText);
    AdjustBounds();
}

void TKwClockStatus::TimerExpired() {
    // The text is brought up to date before the event fires, so a handler sees the current
    // caption.
    UpdateText();
    OnTimerExpired(this);
}

TRect TKwClockStatus::GetCaptionRect() {
    TRect r = TKwPollingStatus::GetCaptionRect();
    // Keeps the time clear of the size grip when the pane lies at the bar's right end. The 12
    // pixels are the same width that the base pane's hit test hands over to the bar.
    if (UnderSizeGrip(ClientRect())) r.Right -= 12;
    return r;
}

void TKwClockStatus::Paint() {
    // The clock's text wins over a caption assigned from outside. The field is written directly,
    // as SetCaption would ask for another repaint from within this one.
    if (FCaption != FLastText) FCaption = FLastText;
    TKwPollingStatus::Paint();
}

KW_IMPLEMENT_CLASS(TKwKeyStrings)
void TKwKeyStrings::DescribeClass(TClassBuilder<TKwKeyStrings>& c) {
    using T = TKwKeyStrings;
#define KW_KEY_STRING(i, name)                                                                                \
    c.Property(name, [](const T& t) { return t.GetString(i); }, [](T& t, const AnsiString& v) { t.SetString(i, v); })
    // The numbers are slots in the string table. GetKeyString turns a TKwToggleKey into a slot by
    // a plain cast, so the lock keys must keep the order of that enumeration. The insert key uses
    // slots 3 and 4, one for each state.
    KW_KEY_STRING(0, "CapsLock");
    KW_KEY_STRING(1, "NumLock");
    KW_KEY_STRING(2, "ScrollLock");
    KW_KEY_STRING(3, "Insert");
    KW_KEY_STRING(4, "Overwrite");
#undef KW_KEY_STRING
}

void TKwKeyStrings::SetString(int Index, const AnsiString& Value) {
    // Slots outside 0 to 4 are ignored. An equal text returns before FChanged is set, so the
    // strings are still not stored after such an assignment.
    if (Index < 0 || Index > 4 || FStrings[Index] == Value) return;
    FStrings[Index] = Value;
    FChanged = true;
    if (FOwner) FOwner->Invalidate();
}

void TKwKeyStrings::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TKwKeyStrings*>(Source)) {
        // Goes through SetString, so texts that differ mark the table as changed and repaint the
        // owning pane.
        for (int i = 0; i < 5; ++i) SetString(i, s->FStrings[i]);
        return;
    }
    TPersistent::Assign(Source);
}

KW_IMPLEMENT_CLASS(TKwKeyStatus)
void TKwKeyStatus::DescribeClass(TClassBuilder<TKwKeyStatus>& c) {
    using T = TKwKeyStatus;
    c.Property("Key", &T::Key, &T::SetKey).Default(tkCapsLock);
    c.Property("KeyOffAppearance", &T::KeyOffAppearance, &T::SetKeyOffAppearance).Default(koaBlank);
    c.Property("KeyStrings", &T::KeyStrings, &T::SetKeyStrings).Stored([](const T& t) { return t.KeyStrings()->Changed(); });
    c.Property("InsertState", &T::InsertState, &T::SetInitInsertState).Default(isInsert);
    c.Property("Width", &T::Width, &T::SetWidth).Default(45);
    c.Property("Alignment", &T::Alignment, &T::SetAlignment).Default(taCenter);
}

TKwKeyStatus::TKwKeyStatus(TComponent* AOwner)
    : TKwPollingStatus(AOwner), FKeyStrings(std::make_unique<TKwKeyStrings>(this)) {
    FWidth = 45;
    FAlignment = taCenter;
    // The low bit of GetKeyState flips with each press of the key. Its value now is the base line
    // that later presses are compared with.
    FInsertToggle = (GetKeyState(VK_INSERT) & 1) != 0;
}

void TKwKeyStatus::SetKey(TKwToggleKey Value) {
    if (Value == FKey) return;
    FKey = Value;
    Invalidate();
}

void TKwKeyStatus::SetKeyOffAppearance(TKwKeyOffAppearance Value) {
    if (Value == FKeyOffAppearance) return;
    FKeyOffAppearance = Value;
    Invalidate();
}

void TKwKeyStatus::SetState(TKwToggleState Value) {
    if (Value == FState) return;
    FState = Value;
    Invalidate();
}

void TKwKeyStatus::SetCurrentInsertState(TKwInsertState Value) {
    if (Value == FCurrentInsertState) return;
    FCurrentInsertState = Value;
    Invalidate();
}

// Sets the state to start from and takes the key's present toggle bit as belonging to it. The new
// value therefore shows at once, however often Insert was pressed before.
void TKwKeyStatus::SetInitInsertState(TKwInsertState Value) {
    FInsertState = Value;
    FCurrentInsertState = Value;
    FInsertToggle = (GetKeyState(VK_INSERT) & 1) != 0;
    Invalidate();
}

AnsiString TKwKeyStatus::GetKeyString(TKwToggleKey Key) const { return FKeyStrings->GetString(static_cast<int>(Key)); }

// Reads the watched key on each tick. The lock keys have a true on and off state, found in the low
// bit. Insert has none that the system defines, so its state is relative: while the bit equals
// FInsertToggle the initial state holds, and otherwise the other one. Starting from isInsert, one
// press gives isOverwrite and a second one gives isInsert again.
void TKwKeyStatus::TimerExpired() {
    switch (FKey) {
    case tkCapsLock: SetState((GetKeyState(VK_CAPITAL) & 1) ? tsOn : tsOff); break;
    case tkNumLock: SetState((GetKeyState(VK_NUMLOCK) & 1) ? tsOn : tsOff); break;
    case tkScrollLock: SetState((GetKeyState(VK_SCROLL) & 1) ? tsOn : tsOff); break;
    case tkInsert:
        // At design time presses of Insert are meant for the editor, so the pane keeps the state
        // that was set.
        if (!ComponentState().Contains(csDesigning)) {
            const bool toggle = (GetKeyState(VK_INSERT) & 1) != 0;
            const TKwInsertState other = FInsertState == isInsert ? isOverwrite : isInsert;
            SetCurrentInsertState(toggle == FInsertToggle ? FInsertState : other);
        }
        break;
    }
    OnTimerExpired(this);
}

// For Insert there is a text in either state. For a lock key that is off, the dimmed appearance
// keeps the text and leaves it to ShownColor to grey it; otherwise the pane is blank.
AnsiString TKwKeyStatus::ShownCaption() const {
    if (FKey == tkInsert) return FKeyStrings->GetString(FCurrentInsertState == isOverwrite ? 4 : 3);
    if (FKeyOffAppearance == koaDimmed) return GetKeyString(FKey);
    return FState == tsOff ? AnsiString() : GetKeyString(FKey);
}

TColor TKwKeyStatus::ShownColor() const {
    if (FKey != tkInsert && FKeyOffAppearance == koaDimmed && FState == tsOff) return clGrayText;
    return FNormalColor;
}

// Puts the text in the field directly, so painting does not trigger another repaint. The colour is
// swapped for this one paint and restored, because FCaptionColor also carries the blinking state.
void TKwKeyStatus::Paint() {
    FCaption = ShownCaption();
    const TColor saved = FCaptionColor;
    if (FKey != tkInsert) FCaptionColor = ShownColor();
    TKwPollingStatus::Paint();
    FCaptionColor = saved;
}

// ===========================================================================
// The progress pane

// ===========================================================================
// The resource pane

int GetFreeSystemResources(TFreeSystemResources Kind) {
    // Only the older family has the resource meter; nothing is loaded elsewhere.
    if (Win32Platform != VER_PLATFORM_WIN32_WINDOWS) return 0;
    struct Meter {
        HMODULE Library = 0;
        FARPROC Proc = nullptr;
        ~Meter() {
            if (Library) FreeLibrary(Library);
        }
    };
    // The library and its entry point are looked up once and kept until the program ends, when the
    // destructor frees the library. A lookup that failed leaves its member empty and is tried
    // again on the next call; until it succeeds the answer is 0.
    static Meter meter;
    if (!meter.Library) meter.Library = LoadLibrary("RSRC32.DLL");
    if (meter.Library && !meter.Proc) meter.Proc = GetProcAddress(meter.Library, "_MyGetFreeSystemResources32@4");
    if (!meter.Proc) return 0;
    return reinterpret_cast<int (*)(int)>(meter.Proc)(static_cast<int>(Kind));
}

KW_IMPLEMENT_CLASS(TKwResourceStrings)
void TKwResourceStrings::DescribeClass(TClassBuilder<TKwResourceStrings>& c) {
    using T = TKwResourceStrings;
    c.Property("System", [](const T& t) { return t.GetString(0); }, [](T& t, const AnsiString& v) { t.SetString(0, v); });
    c.Property("Memory", [](const T& t) { return t.GetString(1); }, [](T& t, const AnsiString& v) { t.SetString(1, v); });
}

void TKwResourceStrings::SetString(int Index, const AnsiString& Value) {
    // An index other than 0 or 1, or a text already there, leaves both FChanged and the owner
    // alone. A real change tells the pane, which rebuilds its hint.
    if (Index < 0 || Index > 1 || FStrings[Index] == Value) return;
    FStrings[Index] = Value;
    FChanged = true;
    if (FOnChange) FOnChange();
}

void TKwResourceStrings::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TKwResourceStrings*>(Source)) {
        for (int i = 0; i < 2; ++i) SetString(i, s->FStrings[i]);
        return;
    }
    TPersistent::Assign(Source);
}

// The texts of the older family's other meters are read and dropped.
void TKwResourceStrings::DefineProperties(TFiler* Filer) {
    TPersistent::DefineProperties(Filer);
    // The final false says that there is nothing to write, so these entries are accepted from
    // older streams and vanish on the next save.
    Filer->DefineProperty("User", &TKwOldPropReader::ReadOldStringProp, &TKwOldPropReader::WriteOldProp, false);
    Filer->DefineProperty("GDI", &TKwOldPropReader::ReadOldStringProp, &TKwOldPropReader::WriteOldProp, false);
}

KW_IMPLEMENT_CLASS(TKwResourceStatus)
void TKwResourceStatus::DescribeClass(TClassBuilder<TKwResourceStatus>& c) {
    using T = TKwResourceStatus;
    c.Property("BackColor", &T::BackColor, &T::SetBackColor).Default(clBtnFace);
    c.Property("BackColorStop", &T::BackColorStop).Default(clBtnFace);
    c.Property("BarColor", &T::BarColor, &T::SetBarColor).Default(clHighlight);
    c.Property("BarColorStop", &T::BarColorStop).Default(clHotLight);
    c.Property("BarStyle", &T::BarStyle, &T::SetBarStyle).Default(bsTraditional);
    c.Property("DisplayStyle", &T::DisplayStyle, &T::SetDisplayStyle).Default(dsBar);
    c.Property("GradientDirection", &T::GradientDirection).Default(KwCommon::gdHorizontalCenter);
    c.Property("NumSegments", &T::NumSegments, &T::SetNumSegments).Default(15);
    c.Property("Orientation", &T::Orientation, &T::SetOrientation).Default(orHorizontal);
    c.Property("ResourceStrings", &T::ResourceStrings, &T::SetResourceStrings)
        .Stored([](const T& t) { return t.ResourceStrings()->Changed(); });
    c.Property("ShowPercent", &T::ShowPercent, &T::SetShowPercent).Default(false);
    // The hint is built by the pane from its own figures, so storing it would be of no use.
    c.Property("Hint", &T::Hint, &T::SetHint).Stored(false);
    c.Property("ShowHint", &T::ShowHint, &T::SetShowHint).Default(true);
    // Showing its hint of its own, the pane is made not following its parent's.
    c.Property("ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(false);
}

// The platform decides what is measured: memory on the NT family, the system resource meter
// elsewhere. The strings call back through a captured pointer to the pane, which is sound because
// the pane owns them.
TKwResourceStatus::TKwResourceStatus(TComponent* AOwner)
    : TKwPollingStatus(AOwner),
      FResourceStrings(std::make_unique<TKwResourceStrings>([this] { StringsChanged(); })),
      FResourceType(Win32Platform == VER_PLATFORM_WIN32_NT ? rtMemory : rtSystem) {
    SetShowHint(true);
}

#define KW_RESOURCE_SETTER(Name, Type, Field) \
    void TKwResourceStatus::Name(Type Value) { \
        if (Value == Field) return;            \
        Field = Value;                         \
        Invalidate();                          \
    }
KW_RESOURCE_SETTER(SetBackColor, TColor, FBackColor)
KW_RESOURCE_SETTER(SetBarColor, TColor, FBarColor)
KW_RESOURCE_SETTER(SetDisplayStyle, TDisplayStyle, FDisplayStyle)
KW_RESOURCE_SETTER(SetOrientation, TOrientation, FOrientation)
KW_RESOURCE_SETTER(SetShowPercent, bool, FShowPercent)
#undef KW_RESOURCE_SETTER

void TKwResourceStatus::SetNumSegments(int Value) {
    // Clamping comes before the comparison, so 0 counts as 1 and 500 as 100, and asking again for
    // an out-of-range value causes no repaint.
    Value = std::clamp(Value, 1, 100);
    if (Value == FNumSegments) return;
    FNumSegments = Value;
    Invalidate();
}

void TKwResourceStatus::SetBarStyle(TBarStyle Value) {
    if (Value == FBarStyle) return;
    FBarStyle = Value;
    // A new bar style turns the percentage text off. Code that wants both has to set the style
    // first and ShowPercent after it.
    FShowPercent = false;
    Invalidate();
}

void TKwResourceStatus::StringsChanged() {
    UpdateHint();
    Invalidate();
}

void TKwResourceStatus::UpdateHint() {
    // A doubled percent sign prints as one, so 42 reads as the resource's name followed by ":
    // 42%". A negative figure is shown as 0.
    SetHint(Format("%s: %d%%", GetResourceString(FResourceType), std::max(FPercent, 0)));
}

void TKwResourceStatus::TimerExpired() {
    int percent = 0;
    if (FResourceType == rtSystem) {
        percent = GetFreeSystemResources(gfsr_SystemResources);
    } else {
        MEMORYSTATUS status;
        status.dwLength = sizeof status;
        GlobalMemoryStatus(&status);
        // Works in kilobytes, both for the text display and for the ratio. With 3,145,728 KB free
        // of 4,194,304 KB the result is 75. A total of zero gives 0 instead of a division by it.
        FKilobytes = status.dwAvailPageFile / 1024;
        const SIZE_T total = status.dwTotalPageFile / 1024;
        percent = total ? static_cast<int>(std::nearbyint(static_cast<double>(FKilobytes) / static_cast<double>(total) * 100))
                        : 0;
    }
    // Hint and display are renewed when the rounded figure moves, so a steady value costs no
    // painting at each tick.
    if (percent != FPercent) {
        FPercent = percent;
        UpdateHint();
        Invalidate();
    }
    // The event is fired by the base class last, after the new figure is in place, and on each
    // tick even if nothing changed.
    TKwPollingStatus::TimerExpired();
}

AnsiString TKwResourceStatus::ShownText() const {
    // Memory is shown as an amount with digit grouping, such as 1,234,567 KB, and the system meter
    // as a percentage.
    if (FResourceType == rtMemory) return FormatFloat("#,##0", static_cast<long double>(FKilobytes)) + " KB";
    return Format("%u%%", static_cast<unsigned>(std::max(FPercent, 0)));
}

void TKwResourceStatus::DefineProperties(TFiler* Filer) {
    TKwPollingStatus::DefineProperties(Filer);
    // The kind of resource follows from the platform in the constructor, so an old stored choice
    // is read past and not written again.
    Filer->DefineProperty("ResourceType", &TKwOldPropReader::ReadOldEnumProp, &TKwOldPropReader::WriteOldProp, false);
}

void TKwResourceStatus::Paint() {
    if (FDisplayStyle == dsText) {
        // SetCaption asks for a repaint when the text is new. The following paint finds the same
        // text and returns early, so this does not go on repeating.
        SetCaption(ShownText());
        TKwPollingStatus::Paint();
        return;
    }
    PaintPercentBar({FBarStyle, FOrientation, FBarColor, BarColorStop, FBackColor, BackColorStop, GradientDirection,
                     FNumSegments, FShowPercent},
                    std::max(FPercent, 0));
}

// ===========================================================================
// Version information

const char* const VersionValueNotAvailable = "Value Not Available";

KW_IMPLEMENT_CLASS(TKwVersionInfo)
void TKwVersionInfo::DescribeClass(TClassBuilder<TKwVersionInfo>& c) {
    c.Property("FilePath", &TKwVersionInfo::FilePath, &TKwVersionInfo::SetFilePath);
}

TKwVersionInfo::TKwVersionInfo(TComponent* AOwner) : TComponent(AOwner) {
    // Reads the program's own data at once, so a component created in code can be used without
    // being streamed. A later FilePath replaces it.
    if (!IsDesigning()) GetVersionInfo();
}

TKwVersionInfo::~TKwVersionInfo() {
    // Clears the panes' pointers back to this object, since a pane that outlives it would
    // otherwise call RemoveStatus on it from its destructor.
    for (TKwVersionInfoStatus* pane : FPanes) pane->FVersionInfo = nullptr;
    FPanes.clear();
}

void TKwVersionInfo::Loaded() {
    TComponent::Loaded();
    if (IsDesigning()) return;
    // FilePath may have arrived while loading, when its setter reads nothing, so the data is read
    // again here. The panes are then told, whichever order the components were loaded in.
    GetVersionInfo();
    UpdateStatusControls();
}

void TKwVersionInfo::SetFilePath(const AnsiString& Value) {
    if (Value == FFilePath) return;
    FFilePath = Value;
    // During loading the file is left alone, and Loaded reads it once all properties are in.
    if (IsDesigning() || ComponentState().Contains(csLoading)) return;
    GetVersionInfo();
    UpdateStatusControls();
}

// Fills FValues with the texts of the fixed keys, in the order of VersionInfoKeys, so that a field
// number serves as the index. An empty path means the running program. If the file has no readable
// version data, all ten entries say so; if just one key is missing, its entry is empty.
void TKwVersionInfo::GetVersionInfo() {
    AnsiString path = FFilePath.IsEmpty() ? ProgramFileName() : FFilePath;
    if (path.Length() > 260) path = path.SubString(1, 260);
    FAvailable = ::GetFileVersionInfoSize(path) != 0;
    FTablePath = "";
    std::vector<AnsiString> values;
    TFileVersionInfo info;
    if (FAvailable && ::GetFileVersionInfo(path, info)) {
        DWORD translation = 0;
        // The string table is named by language and then code page, four hex digits each. A
        // translation value of 0x04E40409 has the language in its low half and gives 040904e4. The
        // path ends in a separator, so a key can be added directly.
        if (VerQueryTranslation(info, translation))
            FTablePath = "StringFileInfo\\" + Format("%.4x", static_cast<unsigned>(translation & 0xFFFF)) +
                         Format("%.4x", static_cast<unsigned>(translation >> 16)) + "\\";
        for (const char* key : VersionInfoKeys) {
            AnsiString value;
            if (FTablePath.IsEmpty() || !VerQueryValue(info, FTablePath + key, value)) value = "";
            values.push_back(value);
        }
    } else {
        FAvailable = false;
        values.assign(10, VersionValueNotAvailable);
    }
    // The list is built aside and moved in as a whole, so old and new values are never mixed.
    FValues = std::move(values);
}

AnsiString TKwVersionInfo::GetField(int Index) const {
    // An index past the list, or any index before the data has been read, gives an empty text.
    if (Index < 0 || Index >= static_cast<int>(FValues.size())) return "";
    return FValues[static_cast<size_t>(Index)];
}

// Looks up a key outside the fixed set. It opens the version data again on each call but relies on
// the table path from the last GetVersionInfo. A missing key gives the not-available text here,
// while GetField gives an empty one for a missing fixed key.
AnsiString TKwVersionInfo::GetCustomKeyValue(const AnsiString& Key) const {
    if (!FAvailable || FTablePath.IsEmpty()) return VersionValueNotAvailable;
    TFileVersionInfo info;
    if (!::GetFileVersionInfo(FFilePath.IsEmpty() ? ProgramFileName() : FFilePath, info)) return VersionValueNotAvailable;
    AnsiString value;
    if (!VerQueryValue(info, FTablePath + Key, value)) return VersionValueNotAvailable;
    return value;
}

void TKwVersionInfo::AddStatus(TKwVersionInfoStatus* Pane) {
    // A pane is held once however often it is added, so it gets one update per change.
    if (std::find(FPanes.begin(), FPanes.end(), Pane) == FPanes.end()) FPanes.push_back(Pane);
}

void TKwVersionInfo::RemoveStatus(TKwVersionInfoStatus* Pane) {
    FPanes.erase(std::remove(FPanes.begin(), FPanes.end(), Pane), FPanes.end());
}

void TKwVersionInfo::UpdateStatusControls() {
    // Walks a copy of the list, so a pane may join or leave during its update without upsetting
    // the loop.
    for (TKwVersionInfoStatus* pane : std::vector<TKwVersionInfoStatus*>(FPanes)) pane->UpdateCaption();
}

KW_IMPLEMENT_CLASS(TKwVersionInfoStatus)
void TKwVersionInfoStatus::DescribeClass(TClassBuilder<TKwVersionInfoStatus>& c) {
    using T = TKwVersionInfoStatus;
    c.Property("Field", &T::Field, &T::SetField).Default(vifProductVersion);
    c.Property("VersionInfo", &T::VersionInfo, &T::SetVersionInfo);
}

TKwVersionInfoStatus::TKwVersionInfoStatus(TComponent* AOwner) : TKwCustomFieldStatus(AOwner) {}

TKwVersionInfoStatus::~TKwVersionInfoStatus() {
    if (FVersionInfo) FVersionInfo->RemoveStatus(this);
}

void TKwVersionInfoStatus::SetVersionInfo(TKwVersionInfo* Value) {
    // The old source forgets the pane first, which also makes assigning the same source again
    // harmless. With null the method stops early and the caption keeps its last text.
    if (FVersionInfo) FVersionInfo->RemoveStatus(this);
    FVersionInfo = Value;
    if (!Value) return;
    Value->AddStatus(this);
    Value->FreeNotification(this);
    UpdateCaption();
}

void TKwVersionInfoStatus::SetField(TKwVersionInfoField Value) {
    FField = Value;
    UpdateCaption();
}

// At design time a placeholder for the field is shown instead of real data. The table is indexed
// by the field number, so its order must match the enumeration and the list of keys. At run time
// without a source the caption is left alone.
void TKwVersionInfoStatus::UpdateCaption() {
    static const char* const tokens[10] = {"{CompanyName}",     "{FileDescription}", "{FileVersion}",
                                           "{InternalName}",    "{Copyright}",       "{Trademarks}",
                                           "{OriginalFilename}", "{ProductName}",    "{ProductVersion}",
                                           "{Comments}"};
    if (IsDesigning())
        SetCaption(tokens[FField]);
    else if (FVersionInfo)
        SetCaption(FVersionInfo->GetVerField(FField));
}

void TKwVersionInfoStatus::Notification(TComponent* AComponent, TOperation Operation) {
    TKwCustomFieldStatus::Notification(AComponent, Operation);
    // When the source is destroyed, going through the setter clears the pointer and leaves its
    // list in one step.
    if (Operation == opRemove && AComponent == FVersionInfo) SetVersionInfo(nullptr);
}

KW_IMPLEMENT_CLASS(TKwProgressStatus)
void TKwProgressStatus::DescribeClass(TClassBuilder<TKwProgressStatus>& c) {
    using T = TKwProgressStatus;
    c.Property("BackColor", &T::BackColor, &T::SetBackColor).Default(clBtnFace);
    c.Property("BackColorStop", &T::BackColorStop).Default(clBtnFace);
    c.Property("BarColor", &T::BarColor, &T::SetBarColor).Default(clHighlight);
    c.Property("BarColorStop", &T::BarColorStop).Default(clHotLight);
    c.Property("BarStyle", &T::BarStyle, &T::SetBarStyle).Default(bsTraditional);
    c.Property("GradientDirection", &T::GradientDirection).Default(KwCommon::gdHorizontalCenter);
    c.Property("NumSegments", &T::NumSegments, &T::SetNumSegments).Default(15);
    // Passed as a 64-bit number because the count is unsigned, and values above 2,147,483,647
    // would turn negative in an int.
    c.Property("TotalParts", [](const T& t) { return static_cast<long long>(t.TotalParts()); },
               [](T& t, long long v) { t.SetTotalParts(static_cast<Cardinal>(v)); })
        .Default(0LL);
    c.Property("PartsComplete", [](const T& t) { return static_cast<long long>(t.PartsComplete()); },
               [](T& t, long long v) { t.SetPartsComplete(static_cast<Cardinal>(v)); })
        .Default(0LL);
    c.Property("Percent", [](const T& t) { return static_cast<int>(t.Percent()); },
               [](T& t, int v) { t.SetPercent(static_cast<Word>(v)); })
        .Default(0);
    c.Property("ShowPercent", &T::ShowPercent, &T::SetShowPercent).Default(false);
    c.Property("Hint", &T::Hint, &T::SetHint).Stored(false);
    c.Property("ShowHint", &T::ShowHint, &T::SetShowHint).Default(true);
    // Showing its hint of its own, the pane is made not following its parent's.
    c.Property("ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(false);
}

TKwProgressStatus::TKwProgressStatus(TComponent* AOwner) : TKwCustomStatusPane(AOwner) { SetShowHint(true); }

#define KW_PROGRESS_SETTER(Name, Type, Field) \
    void TKwProgressStatus::Name(Type Value) { \
        if (Value == Field) return;            \
        Field = Value;                         \
        Invalidate();                          \
    }
KW_PROGRESS_SETTER(SetBackColor, TColor, FBackColor)
KW_PROGRESS_SETTER(SetBarColor, TColor, FBarColor)
KW_PROGRESS_SETTER(SetShowPercent, bool, FShowPercent)
#undef KW_PROGRESS_SETTER

void TKwProgressStatus::SetNumSegments(int Value) {
    Value = std::clamp(Value, 1, 100);
    if (Value == FNumSegments) return;
    FNumSegments = Value;
    Invalidate();
}

void TKwProgressStatus::SetBarStyle(TBarStyle Value) {
    if (Value == FBarStyle) return;
    FBarStyle = Value;
    FShowPercent = false;
    Invalidate();
}

// Turns finished parts into a percentage, so 3 of 4 gives 75. The count is capped at the total,
// which means that TotalParts has to be set first. The product is formed in 64 bits because more
// than 42,949,672 parts times 100 no longer fits in 32.
void TKwProgressStatus::SetPartsComplete(Cardinal Value) {
    if (Value == FPartsComplete) return;
    FPartsComplete = std::min(Value, FTotalParts);
    // While loading, the stored Percent is left to stand, and with a total of zero there is no
    // ratio to work out.
    if (!ComponentState().Contains(csLoading) && FTotalParts != 0)
        SetPercent(static_cast<Word>(RoundRatio(Int64(FPartsComplete) * 100, FTotalParts)));
}

void TKwProgressStatus::SetTotalParts(Cardinal Value) {
    if (Value == FTotalParts) return;
    FTotalParts = Value;
    // A new total starts a new run from zero. During loading this is skipped, as it would wipe out
    // values already read from the stream.
    if (!ComponentState().Contains(csLoading)) {
        FPartsComplete = 0;
        SetPercent(0);
    }
}

void TKwProgressStatus::SetPercent(Word Value) {
    if (Value == FPercent) return;
    FPercent = Value;
    // Paints at once instead of waiting for the message loop, so progress is visible while the
    // caller is busy with the work being measured.
    Repaint();
}

void TKwProgressStatus::Paint() {
    PaintPercentBar({FBarStyle, orHorizontal, FBarColor, BarColorStop, FBackColor, BackColorStop, GradientDirection,
                     FNumSegments, FShowPercent},
                    FPercent);
}

// ===========================================================================
// The marquee pane

KW_IMPLEMENT_CLASS(TKwMarqueeStatus)
void TKwMarqueeStatus::DescribeClass(TClassBuilder<TKwMarqueeStatus>& c) {
    using T = TKwMarqueeStatus;
    c.Property("ScrollType", &T::ScrollType, &T::SetScrollType).Default(stRightToLeft);
    c.Property("Scrolling", &T::Scrolling, &T::SetScrolling).Default(true);
    c.Property("ScrollSize", [](const T& t) { return static_cast<int>(t.ScrollSize()); },
               [](T& t, int v) { t.SetScrollSize(static_cast<Word>(v)); })
        .Default(1);
    c.Property("ScrollDelay", [](const T& t) { return static_cast<int>(t.ScrollDelay()); },
               [](T& t, int v) { t.SetScrollDelay(static_cast<Word>(v)); })
        .Default(100);
}

TKwMarqueeStatus::TKwMarqueeStatus(TComponent* AOwner)
    : TKwStatusPane(AOwner), FBuffer(std::make_unique<TBitmap>()), FTimer(std::make_unique<TTimer>(nullptr)) {
    // The pane scrolls over whatever lies behind it, so it does not claim to cover its area. It
    // has a timer of its own and does not use the shared polling one, since its delay is set for
    // each pane.
    ControlStyle >> csOpaque;
    FTimer->SetInterval(FScrollDelay);
    FTimer->SetOnTimer(TNotifyEvent(this, &TKwMarqueeStatus::TimerExpired));
    FTimer->SetEnabled(true);
    // A first value for the length of a pass. The text is measured later, when the bounds, caption
    // or font change.
    FPassLength = Width();
}

// Stops the ticks before the members are torn down, so none reaches a pane that is partly gone.
TKwMarqueeStatus::~TKwMarqueeStatus() { FTimer->SetEnabled(false); }

void TKwMarqueeStatus::UpdateTimer() { FTimer->SetEnabled(FScrolling && FScrollType != stNone); }

void TKwMarqueeStatus::SetScrollType(TKwScrollType Value) {
    FScrollType = Value;
    UpdateTimer();
    Invalidate();
}

void TKwMarqueeStatus::SetScrolling(bool Value) {
    FScrolling = Value;
    UpdateTimer();
    // Stopping goes back to the beginning, so the next start opens with a full pass.
    if (!Value) FPosition = 0;
    Invalidate();
}

// A step of 0 would leave the position where it is for good, so it is taken as 1.
void TKwMarqueeStatus::SetScrollSize(Word Value) { FScrollSize = Value == 0 ? 1 : Value; }

void TKwMarqueeStatus::SetScrollDelay(Word Value) {
    FScrollDelay = Value;
    FTimer->SetInterval(Value);
}

void TKwMarqueeStatus::UpdatePass() {
    if (FScrollSize == 0) return;
    // A pass lasts until the text has crossed the pane and left it entirely. Text of 60 pixels in
    // a pane of 100 needs 160.
    FPassLength = MeasureText(FCaption, DT_NOPREFIX | DT_SINGLELINE) + Width();
}

void TKwMarqueeStatus::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    TKwStatusPane::SetBounds(ALeft, ATop, AWidth, AHeight);
    UpdatePass();
}

void TKwMarqueeStatus::Dispatch(TMessage& Message) {
    // The base class goes first, as it may resize an AutoSize pane. The pass is then measured with
    // the new text, font and width.
    TKwStatusPane::Dispatch(Message);
    if (Message.Msg == CM_TEXTCHANGED || Message.Msg == CM_FONTCHANGED) {
        UpdatePass();
        Invalidate();
    }
}

// Left edge of the text for the present position. With text of 60 in a pane of 100, scrolling to
// the left starts at 100 and ends at -60 after 160 pixels, and scrolling to the right starts at
// -60 and ends at 100. Both ends are just out of view, so the jump back to 0 is not seen.
int TKwMarqueeStatus::TextX() {
    if (FScrollType == stLeftToRight) return FPosition - MeasureText(FCaption, DT_NOPREFIX | DT_SINGLELINE);
    return Width() - FPosition;
}

void TKwMarqueeStatus::TimerExpired(TObject*) {
    if (!FTimer->Enabled() || !Visible()) return;
    FPosition += FScrollSize;
    // The step shows at once: the pane repaints now rather than at idle time.
    Repaint();
    // The position wraps after the repaint, so the last step is still shown. With a step of 7 and
    // a pass of 160 it reaches 161, is painted there, and the next tick begins again from 0.
    if (FPosition >= FPassLength) FPosition = 0;
}

// Builds each step in an off-screen bitmap and copies it over in one go, so the moving text does
// not flicker. Without a scroll type it falls back to the ordinary caption.
void TKwMarqueeStatus::DrawCaption(const AnsiString& S) {
    if (FScrollType == stNone) {
        TKwStatusPane::DrawCaption(S);
        return;
    }
    const TRect k = GetCaptionRect();
    // A narrow pane may have no room left inside its border, and a bitmap without area cannot be
    // drawn on.
    if (k.Width() <= 0 || k.Height() <= 0) return;
    FBuffer->SetSize(k.Width(), k.Height());
    TCanvas* b = FBuffer->Canvas();
    b->SetFont(Font());
    b->Font()->SetColor(FCaptionColor);
    b->Brush()->SetStyle(bsSolid);
    auto* bar = dynamic_cast<TKwStatusBar*>(Parent());
    if (FTransparent && bar && bar->Width() > 0 && bar->Height() > 0) {
        // See-through: the text scrolls over what the bar shows there, its
        // gradient or its colour, taken from where the buffer lands.
        TBitmap under;
        // The background is made as large as the whole bar, because a gradient depends on the
        // bar's full extent. Painting it at pane size would not match what shows around the text.
        under.SetSize(bar->Width(), bar->Height());
        TCanvas* u = under.Canvas();
        const TRect all(0, 0, bar->Width(), bar->Height());
        if (bar->VisualStyle() == vsGradient) {
            TColor first, second;
            bar->GetGradientColors(first, second);
            PaintGradient(u, all, bar->GradientDirection(), first, second, 1);
        } else {
            u->Brush()->SetStyle(bsSolid);
            u->Brush()->SetColor(Color());
            u->FillRect(all);
        }
        // The buffer's top left corner in the bar's coordinates. A pane at Left 200 with a border
        // of 1 copies from column 202, so the piece lines up with the bar around it.
        const int x0 = Left() + FBorderWidth + 1, y0 = Top() + FBorderWidth + 1;
        b->CopyRect(TRect(0, 0, k.Width(), k.Height()), u, TRect(x0, y0, x0 + k.Width(), y0 + k.Height()));
    } else {
        b->Brush()->SetColor(FFillColor);
        b->FillRect(TRect(0, 0, k.Width(), k.Height()));
    }
    b->Brush()->SetStyle(bsClear);
    // The caption rectangle is in pane coordinates but the buffer starts at its own 0, so the
    // place where the buffer lands is taken off. With a top of 2, a height of 16, text of 13 and a
    // border of 1 this gives 2 + 1 - 2 = 1.
    const int y = k.Top + (k.Height() - b->TextHeight("Pp")) / 2 - FBorderWidth - 1;
    TRect clip(0, 0, k.Width(), k.Height());
    b->TextRect(clip, TextX(), y, S);
    Canvas()->Draw(FBorderWidth + 1, FBorderWidth + 1, FBuffer.get());
}

bool TKwCustomStatusPane::ExecuteAction(TBasicAction* Action) {
    // A hint action carries the hint text of the control under the mouse. A pane with AutoHint
    // shows it as its caption and returns true, which marks the action as handled, so it is not
    // offered further. All other actions take the normal route.
    if (auto* hint = dynamic_cast<THintAction*>(Action); hint && AutoHint) {
        SetCaption(hint->Hint());
        return true;
    }
    return inherited::ExecuteAction(Action);
}
