// KwLabel: the framed, styled, rotating and blinking label and the URL label.
#include "controls/KwLabel.h"

#include "controls/KwBlink.h"
#include "controls/KwGrafx.h"
#include "platform/gdi/WinGdi.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/rtl/SysUtils.h"
#include "platform/services/ShellApi.h"
#include "platform/win/Forms.h"

#include <cmath>
#include <cstring>

namespace {
// Registers the two label classes for streaming and holds their setters, message handling, sizing
// and painting. A setter stores its value and asks for a repaint, and those that change the
// frame's room also go through AdjustBounds, which measures the text and adds the frame. Paint
// draws frame and fill, then hands the text to Draw3DText or DrawArcText. Enabled text is drawn in
// FCurrentColor, not straight from the font: CM_FONTCHANGED copies the font colour into it and
// CM_BLINK swaps it with FBlinkColor. Fly-by and the link's visited state therefore just set the
// font colour. Font replacement and resizing wait while properties are being read.
const bool gKwLabelRegistered = [] {
    RegisterClasses({TKwLabel::StaticClass(), TKwURLLabel::StaticClass()});
    return true;
}();


// Gives the thickness of one border on one side. FixClientRect and AdjustForBorders both take it
// from here, so a style's room is the same when it is subtracted and when it is added. Only
// fsStatus and fsPopup follow BevelWidth; fsFlat stays at 1 and the remaining styles at 2 whatever
// the bevel.
int StyleWidth(TFrameStyleEx Style, int BevelWidth) {
    switch (Style) {
    case fsNone: return 0;
    case fsFlat: return 1;
    case fsStatus:
    case fsPopup: return BevelWidth;
    default: return 2;
    }
}

// Rounds halves away from zero, as the size rules take it.
int RoundNear(double v) { return static_cast<int>(std::lround(v)); }

// Resolves system colours such as clBtnFace to real RGB values, which SetTextColor needs because
// it cannot take a system colour index.
COLORREF Rgb(TColor c) { return static_cast<COLORREF>(ColorToRGB(c)); }
}  // namespace

KW_IMPLEMENT_CLASS(TKwLabel)
void TKwLabel::DescribeClass(TClassBuilder<TKwLabel>& c) {
    using T = TKwLabel;
    // The defaults here must agree with the field initialisers and the constructor. A property
    // equal to its default is left out when a form is saved, so a mismatch would bring the label
    // back with a different value.
    c.Property("Color", &T::Color, &T::SetColor).Default(clBtnFace);
    c.Property("Angle", &T::Angle, &T::SetAngle).Default(0);
    c.Property("BevelWidth", &T::BevelWidth, &T::SetBevelWidth).Default(1);
    c.Property("BlinkColor", &T::BlinkColor, &T::SetBlinkColor).Default(clHighlight);
    c.Property("BlinkIntervalOff", &T::GetBlinkIntervalOff, &T::SetBlinkIntervalOff).Default(500);
    c.Property("BlinkIntervalOn", &T::GetBlinkIntervalOn, &T::SetBlinkIntervalOn).Default(500);
    c.Property("Blinking", &T::Blinking, &T::SetBlinking).Default(false);
    c.Property("BorderColor", &T::BorderColor, &T::SetBorderColor).Default(clBtnFace);
    c.Property("BorderHighlight", &T::BorderHighlight, &T::SetBorderHighlight).Default(clBtnHighlight);
    c.Property("BorderInner", &T::BorderInner, &T::SetBorderInner).Default(fsNone);
    c.Property("BorderOuter", &T::BorderOuter, &T::SetBorderOuter).Default(fsNone);
    c.Property("BorderShadow", &T::BorderShadow, &T::SetBorderShadow).Default(clBtnShadow);
    c.Property("BorderSides", &T::BorderSides, &T::SetBorderSides).Default(AllSides);
    c.Property("BorderWidth", &T::BorderWidth, &T::SetBorderWidth).Default(0);
    c.Property("CenterPoint", &T::CenterPoint, &T::SetCenterPoint).Default(cpCenter);
    c.Property("CondenseCaption", &T::CondenseCaption, &T::SetCondenseCaption).Default(ccNone);
    c.Property("FlatColor", &T::FlatColor, &T::SetFlatColor).Default(clBtnShadow);
    c.Property("FlatColorAdjustment", &T::FlatColorAdjustment, &T::SetFlatColorAdjustment).Default(30);
    c.Property("FlyByColor", &T::FlyByColor, &T::SetFlyByColor).Default(clHighlight);
    c.Property("FlyByEnabled", &T::FlyByEnabled, &T::SetFlyByEnabled).Default(false);
    c.Property("FrameController", &T::FrameController, &T::SetFrameController);
    c.Property("FrameControllerNotifications", &T::FrameControllerNotifications,
               &T::SetFrameControllerNotifications)
        .Default(AllFrameControllerNotifications());
    c.Property("HighlightColor", &T::HighlightColor, &T::SetHighlightColor).Default(clBtnHighlight);
    c.Property("LightTextStyle", &T::LightTextStyle, &T::SetLightTextStyle).Default(false);
    c.Property("Rotation", &T::Rotation, &T::SetRotation).Default(roNone);
    c.Property("ShadowColor", &T::ShadowColor, &T::SetShadowColor).Default(clBtnShadow);
    c.Property("ShadowDepth", &T::ShadowDepth, &T::SetShadowDepth).Default(2);
    c.Property("TextMargin", &T::TextMargin, &T::SetTextMargin).Default(0);
    c.Property("TextStyle", &T::TextStyle, &T::SetTextStyle).Default(tsNormal);
}

TKwLabel::TKwLabel(TComponent* AOwner) : TLabel(AOwner) {
    // While this flag is set, Dispatch drops CM_PARENTCOLORCHANGED, so the colour calls below
    // cannot set off that handling on a half-built label.
    FInConstructor = true;
    ControlStyle << csOpaque;
    SetColor(clBtnFace);
    SetParentColor(true);
    FInConstructor = false;
    SetLayout(tlTop);
    FRememberedColor = FCurrentColor = Font()->Color();
    // Every label is in the shared list for its whole life, blinking or not.
    if (!BlinkingControls) BlinkingControls = new TKwBlinkingControlsList;
    BlinkingControls->Add(this);
}

// Leaves the frame controller and the blink list first, so that neither keeps a pointer to a
// destroyed label. The null test covers a list that no longer exists.
TKwLabel::~TKwLabel() {
    if (FFrameController) FFrameController->RemoveControl(this);
    if (BlinkingControls) {
        BlinkingControls->Remove(this);
        FreeBlinkingControlsListIfEmpty();
    }
}

// True while properties are still arriving from a stream. Setters then leave font and size alone,
// since the values they would judge by may not have been read yet; Loaded makes the font check
// afterwards.
bool TKwLabel::Reading() const {
    return ComponentState().Contains(csReading) || ComponentState().Contains(csLoading);
}

// Defines a setter that ignores an unchanged value, then stores the new one and asks for a repaint
// without measuring the label again.
#define KW_LABEL_LOOK(Name, Type, Field) \
    void TKwLabel::Set##Name(Type Value) { \
        if (Field == Value) return;       \
        Field = Value;                    \
        Invalidate();                     \
    }
// As above, but also resizes the label. The Invalidate is still needed, because AdjustBounds
// returns at once when AutoSize is off or the label is being read.
#define KW_LABEL_GEOMETRY(Name, Type, Field) \
    void TKwLabel::Set##Name(Type Value) {   \
        if (Field == Value) return;          \
        Field = Value;                       \
        AdjustBounds();                      \
        Invalidate();                        \
    }
KW_LABEL_LOOK(BlinkColor, TColor, FBlinkColor)
KW_LABEL_LOOK(BorderColor, TColor, FBorderColor)
KW_LABEL_LOOK(BorderHighlight, TColor, FBorderHighlight)
KW_LABEL_LOOK(BorderShadow, TColor, FBorderShadow)
KW_LABEL_LOOK(FlatColor, TColor, FFlatColor)
KW_LABEL_LOOK(FlatColorAdjustment, int, FFlatColorAdjustment)
KW_LABEL_LOOK(CenterPoint, TCenterPoint, FCenterPoint)
KW_LABEL_LOOK(FlyByColor, TColor, FFlyByColor)
KW_LABEL_LOOK(LightTextStyle, bool, FLightTextStyle)
KW_LABEL_LOOK(TextMargin, int, FTextMargin)
KW_LABEL_LOOK(TextStyle, TTextStyle, FTextStyle)
KW_LABEL_LOOK(HighlightColor, TColor, FHighlightColor)
KW_LABEL_LOOK(ShadowColor, TColor, FShadowColor)
KW_LABEL_LOOK(ShadowDepth, int, FShadowDepth)
KW_LABEL_GEOMETRY(BevelWidth, int, FBevelWidth)
KW_LABEL_GEOMETRY(BorderSides, TSides, FBorderSides)
KW_LABEL_GEOMETRY(BorderInner, TFrameStyleEx, FBorderInner)
KW_LABEL_GEOMETRY(BorderOuter, TFrameStyleEx, FBorderOuter)
KW_LABEL_GEOMETRY(BorderWidth, int, FBorderWidth)

void TKwLabel::SetAngle(int Value) {
    if (Value == FAngle) return;
    // Any angle, however far below -360, is kept as 0 .. 359.
    FAngle = ((Value % 360) + 360) % 360;
    // GDI cannot turn bitmap fonts, so a font that is not TrueType is replaced before the text is
    // rotated. This is skipped while reading and done in Loaded instead.
    if (!Reading() && Value != 0 && !IsTrueTypeFont(Font())) Font()->SetName("Verdana");
    // An angle has no effect with roNone, so setting one switches to flat rotation. It also makes
    // streaming work: with Angle read first, a following Rotation of roFlat finds nothing to
    // change and SetRotation returns before it could reset the angle.
    if (FAngle != 0 && FRotation == roNone) FRotation = roFlat;
    AdjustBounds();
    Repaint();
}

void TKwLabel::SetRotation(TRotation Value) {
    if (Value == FRotation) return;
    if (!Reading() && Value != roNone && !IsTrueTypeFont(Font())) Font()->SetName("Verdana");
    FRotation = Value;
    // Leaving rotation drops the angle. Choosing roFlat starts again from 0 degrees around the
    // centre, so a caller who wants both must set the angle after the rotation. Changing to
    // roCurve keeps the angle, which becomes the position of the first letter.
    if (Value == roNone) FAngle = 0;
    if (Value == roFlat) {
        FAngle = 0;
        FCenterPoint = cpCenter;
    }
    Invalidate();
}

void TKwLabel::SetCondenseCaption(TKwCondenseCaption Value) {
    if (Value == FCondenseCaption) return;
    FCondenseCaption = Value;
    // An ellipsis needs a fixed width to cut the text against, so the label must stop sizing
    // itself to its caption.
    if (Value != ccNone) SetAutoSize(false);
    Invalidate();
}

void TKwLabel::SetBlinking(bool Value) {
    if (Value == FBlinking) return;
    FBlinking = Value;
    if (!Value) {
        // Blinking may be stopped during the phase that shows FBlinkColor, so the normal colour is
        // put back here rather than left to a later message.
        FCurrentColor = FRememberedColor;
        Repaint();
    }
}

// With no shared list the answer is 500, the same as the published default.
Word TKwLabel::GetBlinkIntervalOn() const { return BlinkingControls ? BlinkingControls->IntervalOn() : 500; }
void TKwLabel::SetBlinkIntervalOn(Word Value) {
    if (BlinkingControls) BlinkingControls->SetIntervalOn(Value);
}
Word TKwLabel::GetBlinkIntervalOff() const { return BlinkingControls ? BlinkingControls->IntervalOff() : 500; }
void TKwLabel::SetBlinkIntervalOff(Word Value) {
    if (BlinkingControls) BlinkingControls->SetIntervalOff(Value);
}

void TKwLabel::Blink(bool Phase) {
    FCurrentColor = Phase ? FBlinkColor : FRememberedColor;
    Refresh();
}

void TKwLabel::SetFlyByEnabled(bool Value) {
    if (Value == FFlyByEnabled) return;
    FFlyByEnabled = Value;
    // Only a fly-by colour on show is taken back; before any hover there is
    // nothing to restore.
    if (!Value && FFlyByShowing) {
        FFlyByShowing = false;
        Font()->SetColor(FFlyBySavedColor);
    }
    Invalidate();
}

void TKwLabel::SetFrameController(TKwFrameController* Value) {
    // The old controller lets go before the new one is taken. FFrameController is set before
    // AddControl, so the field is already right if the controller calls back during that call.
    // FreeNotification makes sure Notification hears when the controller is destroyed.
    if (FFrameController) FFrameController->RemoveControl(this);
    FFrameController = Value;
    if (Value) {
        Value->AddControl(this);
        Value->FreeNotification(this);
    }
}

void TKwLabel::Notification(TComponent* AComponent, TOperation Operation) {
    TLabel::Notification(AComponent, Operation);
    // A controller being destroyed is only forgotten, not called. Without this the destructor
    // would call RemoveControl through a dangling pointer.
    if (Operation == opRemove && AComponent == FFrameController) FFrameController = nullptr;
}

// Copies from the controller just those settings that FNotifications lets through, and nothing
// while its frame is not visible. The border fields are written directly instead of through their
// setters, so they cause one repaint at the end and no resize.
void TKwLabel::CustomFramingChanged() {
    TKwFrameController* fc = FFrameController;
    if (!fc || !fc->FrameVisible()) return;
    const TKwFrameControllerNotifications n = FNotifications;
    if (n.Contains(fcpFrameStyle)) FBorderOuter = fc->FrameStyle();
    if (n.Contains(fcpFrameSides)) FBorderSides = fc->FrameSides();
    if (n.Contains(fcpFrameColor)) {
        FFlatColor = fc->FrameColor();
        // The label's own adjustment, 30 by default, is cleared along with taking over the
        // controller's frame colour.
        FFlatColorAdjustment = 0;
    }
    if (n.Contains(fcpColor)) SetColor(fc->Color());
    if (n.Contains(fcpParentColor)) SetParentColor(fc->ParentColor());
    // Tested a second time on purpose: SetParentColor above may change Color(), and the two border
    // shades must be derived from the colour the label ends up with.
    if (n.Contains(fcpColor)) {
        FBorderHighlight = LighterColor(Color(), 100);
        FBorderShadow = DarkerColor(Color(), 50);
    }
    Invalidate();
}

void TKwLabel::Loaded() {
    TLabel::Loaded();
    // Makes up for what the setters skipped while reading: the font is checked against the final
    // rotation, and both text colours are taken from the font as it was loaded.
    if (FAngle != 0 && FRotation == roNone) FRotation = roFlat;
    if (FRotation != roNone && !IsTrueTypeFont(Font())) Font()->SetName("Verdana");
    FRememberedColor = FCurrentColor = Font()->Color();
    if (IsDesigning()) Repaint();
}

void TKwLabel::DefineProperties(TFiler* Filer) {
    TLabel::DefineProperties(Filer);
    // Accepts a property name found in older forms, which would otherwise stop the form from
    // loading. The lambda captures nothing, so the value read does not reach this label, and with
    // no writer and false as the last argument it is not saved again.
    Filer->DefineProperty("FrameSides", [](TReader* r) { TKwOldPropReader::ReadOldSetProp(r); }, nullptr, false);
}

void TKwLabel::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CM_GETBLINKING:
        // The inherited handling runs first, because it could otherwise overwrite the Result set
        // on the next line.
        TLabel::Dispatch(Message);
        Message.Result = FBlinking ? 1 : 0;
        return;
    case CM_BLINK:
        TLabel::Dispatch(Message);
        // The phase is in the low byte of WParam. bsOff shows FBlinkColor and other phases show
        // the remembered colour; a label that is not blinking ignores the message.
        if (FBlinking) Blink((Message.WParam & 0xFF) == bsOff);
        return;
    case CM_FONTCHANGED:
        TLabel::Dispatch(Message);
        if (!Reading()) {
            // While blinking, the colours are left alone so that a font change does not disturb
            // the phase on show. Otherwise this is the step by which a new font colour reaches the
            // painted text.
            if (!FBlinking) FRememberedColor = FCurrentColor = Font()->Color();
            // When a font that cannot be turned is chosen later, the font is respected and the
            // angle is given up, the reverse of what SetAngle does.
            if (FAngle != 0 && !IsTrueTypeFont(Font())) FAngle = 0;
        }
        return;
    case CM_TEXTCHANGED:
        TLabel::Dispatch(Message);
        Repaint();
        return;
    case CM_MOUSEENTER:
        if (FFlyByEnabled) {
            // The old colour must be saved before the font is changed. The change comes ahead of
            // the inherited dispatch, so an OnMouseEnter handler already sees the fly-by colour.
            FFlyBySavedColor = Font()->Color();
            FFlyByShowing = true;
            Font()->SetColor(FFlyByColor);
        }
        TLabel::Dispatch(Message);  // OnMouseEnter
        return;
    case CM_MOUSELEAVE:
        // FFlyByShowing is tested as well because fly-by may have been enabled with the pointer
        // already inside; FFlyBySavedColor would then hold no colour taken from this font.
        if (FFlyByEnabled && FFlyByShowing) {
            FFlyByShowing = false;
            Font()->SetColor(FFlyBySavedColor);
        }
        TLabel::Dispatch(Message);  // OnMouseLeave
        return;
    case CM_PARENTCOLORCHANGED:
        if (FInConstructor) return;
        break;
    default: break;
    }
    TLabel::Dispatch(Message);
}

UINT TKwLabel::CondenseFlags() const {
    return FCondenseCaption == ccAtEnd ? DT_END_ELLIPSIS : FCondenseCaption == ccWithinPath ? DT_PATH_ELLIPSIS : 0u;
}

void TKwLabel::FixClientRect(TRect& R, bool ShrinkByBorder) {
    // BorderWidth comes off all four sides, while the border styles below come off only the sides
    // in FBorderSides. With all sides, a fsFlat outer border, no inner one and BorderWidth 3, a
    // 100 by 20 rectangle shrinks by 4 on each side to 92 by 12.
    if (ShrinkByBorder) R = TRect(R.Left + FBorderWidth, R.Top + FBorderWidth, R.Right - FBorderWidth, R.Bottom - FBorderWidth);
    for (TFrameStyleEx style : {FBorderOuter, FBorderInner}) {
        const int w = StyleWidth(style, FBevelWidth);
        if (FBorderSides.Contains(sdLeft)) R.Left += w;
        if (FBorderSides.Contains(sdTop)) R.Top += w;
        if (FBorderSides.Contains(sdRight)) R.Right -= w;
        if (FBorderSides.Contains(sdBottom)) R.Bottom -= w;
    }
}

void TKwLabel::AdjustForBorders(TRect& R) {
    // Left and right both add to R.Right, top and bottom both to R.Bottom, because R holds a size
    // starting at 0, 0 and not a position. With all four sides a width of 2 adds 4 each way.
    auto grow = [&](int w) {
        if (FBorderSides.Contains(sdLeft)) R.Right += w;
        if (FBorderSides.Contains(sdRight)) R.Right += w;
        if (FBorderSides.Contains(sdTop)) R.Bottom += w;
        if (FBorderSides.Contains(sdBottom)) R.Bottom += w;
    };
    grow(StyleWidth(FBorderOuter, FBevelWidth));
    grow(FBorderWidth);
    grow(StyleWidth(FBorderInner, FBevelWidth));
    if (FRotation == roNone && FTextStyle == tsShadow) {
        R.Right += FShadowDepth;
        R.Bottom += FShadowDepth;
    } else if (FRotation == roFlat && FAngle != 0 && FAngle != 180) {
        if (FTextStyle == tsShadow) {
            // Rotated shadow text is drawn half the depth either side of its point, so half the
            // depth is added here.
            R.Right += FShadowDepth / 2;
            R.Bottom += FShadowDepth / 2;
        }
        // The label grows to the box around the turned text. A text of 100 by 20 at 45 degrees
        // gives 70.7 + 14.1, so 85 both ways.
        const double w = R.Right, h = R.Bottom;
        double theta = (FAngle % 90) * Pi / 180;
        // The remainder by 90 is 0 for 90 and 270 degrees, so the quarter turn is added back. A
        // text of 100 by 20 then becomes 20 by 100.
        if (FAngle == 90 || FAngle == 270) theta += Pi / 2;
        R.Right = R.Left + RoundNear(w * std::cos(theta) + h * std::sin(theta));
        R.Bottom = R.Top + RoundNear(w * std::sin(theta) + h * std::cos(theta));
    }
}

void TKwLabel::AdjustBounds() {
    if (Reading() || !AutoSize()) return;
    // The present inner width is passed to the measurement, since with word wrap it decides where
    // lines break. The rectangle is moved to 0, 0 so that Right and Bottom can be read as width
    // and height.
    TRect r = ClientRect();
    FixClientRect(r, true);
    r = TRect(0, 0, r.Width(), r.Height());
    TCanvas* c = Canvas();
    // Measuring may happen outside painting, when the canvas has no device context, so the
    // screen's is borrowed. Asking HandleAllocated first avoids creating a handle just to save it.
    // Both the normal and the exception path must restore the canvas before releasing the screen
    // context.
    HDC previous = c->HandleAllocated() ? c->Handle() : nullptr;
    HDC screen = GetDC(nullptr);
    c->SetHandle(screen);
    try {
        DoDrawText(r, DT_EXPANDTABS | DT_CALCRECT | (WordWrap() ? DT_WORDBREAK : 0u) | CondenseFlags());
    } catch (...) {
        c->SetHandle(previous);
        ReleaseDC(nullptr, screen);
        throw;
    }
    c->SetHandle(previous);
    ReleaseDC(nullptr, screen);
    r = TRect(0, 0, r.Width(), r.Height());
    AdjustForBorders(r);
    int left = Left();
    // Keeps the right edge in place. With Left 10 and Width 100, a new width of 60 moves Left to
    // 50, and the edge stays at 110.
    if (Alignment() == taRightJustify) left += Width() - r.Right;
    SetBounds(left, Top(), r.Right, r.Bottom);
}

TPoint TKwLabel::CalcCenterPoint() {
    const int W = Width(), H = Height(), B = FBorderWidth;
    // Flat rotation turns around the middle whatever CenterPoint says; the other choices matter to
    // the curved text.
    if (FRotation == roFlat) return TPoint(W / 2, H / 2);
    switch (FCenterPoint) {
    case cpUpperLeft: return TPoint(B, B);
    case cpUpperCenter: return TPoint(W / 2, B);
    case cpUpperRight: return TPoint(W - B, B);
    case cpLeftCenter: return TPoint(B, H / 2);
    case cpCenter: return TPoint(W / 2, H / 2);
    case cpRightCenter: return TPoint(W - B, H / 2);
    case cpLowerLeft: return TPoint(B, H - B);
    case cpLowerCenter: return TPoint(W / 2, H - B);
    case cpLowerRight: return TPoint(W - B, H - B);
    }
    return TPoint(W / 2, H / 2);
}

// Gives the arc separate width and height radii, so it can be an ellipse. A centre in a corner
// leaves the full size for the arc, and a centre in the middle of an edge halves the direction
// along that edge. With Width 200 and BorderWidth 5, a corner gives 190 across and cpCenter gives
// 90.
TPoint TKwLabel::CalcRadius() {
    const int W = Width(), H = Height(), D = 2 * FBorderWidth;
    switch (FCenterPoint) {
    case cpUpperLeft:
    case cpUpperRight:
    case cpLowerLeft:
    case cpLowerRight: return TPoint(W - D, H - D);
    case cpUpperCenter:
    case cpLowerCenter: return TPoint(W / 2 - D, H - D);
    case cpLeftCenter:
    case cpRightCenter: return TPoint(W - D, H / 2 - D);
    case cpCenter: return TPoint(W / 2 - D, H / 2 - D);
    }
    return TPoint(W / 2 - D, H / 2 - D);
}

void TKwLabel::AdjustForLayout(const AnsiString& Text, UINT Flags, TRect& R) {
    if (Layout() != tlTop) {
        RECT m{R.Left, R.Top, R.Right, R.Bottom};
        // DrawText aligns vertically only for single lines, so the text's height is measured into
        // a copy and R is moved instead. With R 50 high and text 20 high, 30 are free: the text
        // moves down 30 for tlBottom and 15 for tlCenter.
        DrawText(Canvas()->Handle(), Text.c_str(), Text.Length(), &m, Flags | DT_CALCRECT | CondenseFlags());
        const int free = R.Height() - (m.bottom - m.top);
        const int dy = Layout() == tlBottom ? free : free / 2;
        R = TRect(R.Left, R.Top + dy, R.Right, R.Bottom + dy);
    }
    // Text held to the right or bottom edge is moved back by the shadow's depth, so that the
    // shadow ends at the edge instead of beyond it.
    if ((Flags & DT_RIGHT) && FTextStyle == tsShadow) R = TRect(R.Left - FShadowDepth, R.Top, R.Right - FShadowDepth, R.Bottom);
    if (Layout() == tlBottom && FTextStyle == tsShadow)
        R = TRect(R.Left, R.Top - FShadowDepth, R.Right, R.Bottom - FShadowDepth);
}

void TKwLabel::Paint() {
    TCanvas* C = Canvas();
    TColor parentColor = Parent() ? Parent()->Color() : clBtnFace;
    // The frame drawing returns the rectangle left inside the borders, and only that is filled, so
    // the fill does not cover the frame.
    TRect R = DrawInnerOuterBorders(C, TRect(0, 0, Width(), Height()), FBorderOuter, FBorderInner, FBorderWidth,
                                    FBorderSides, FBevelWidth, FBorderColor, FBorderHighlight, FBorderShadow,
                                    FFlatColor, FFlatColorAdjustment, Color(), parentColor, Transparent(), false);
    if (!Transparent()) {
        C->Brush()->SetColor(Color());
        C->Brush()->SetStyle(bsSolid);
        C->FillRect(R);
    }
    C->Brush()->SetStyle(bsClear);
    if (FRotation == roCurve)
        DrawArcText();
    else
        Draw3DText();
    C->Brush()->SetStyle(bsSolid);
}

void TKwLabel::Draw3DText() {
    TCanvas* C = Canvas();
    TRect R = ClientRect();
    FixClientRect(R, true);
    R = TRect(R.Left + FTextMargin, R.Top + FTextMargin, R.Right - FTextMargin, R.Bottom - FTextMargin);
    const int half = FShadowDepth / 2;
    // These flags serve DrawText in the unrotated path. The rotated path uses ExtTextOut, which
    // has no word wrap, ellipsis or accelerator prefix.
    UINT flags = (Alignment() == taRightJustify ? DT_RIGHT : Alignment() == taCenter ? DT_CENTER : DT_LEFT) |
                 DT_EXPANDTABS | CondenseFlags();
    if (WordWrap()) flags |= DT_WORDBREAK;
    if (!ShowAccelChar()) flags |= DT_NOPREFIX;
    C->SetFont(Font());
    const AnsiString text = GetLabelText();
    HDC dc = C->Handle();
    // The text is drawn in several overlapping passes; an opaque background would let each pass
    // wipe out part of the one before.
    SetBkMode(dc, TRANSPARENT);
    TPoint P = CalcCenterPoint();

    if (FRotation == roFlat) {
        // A quarter of the text height is roughly the distance from the baseline to the middle of
        // the letters. Moving the baseline by it, at right angles to the text, centres the letters
        // on P.
        const int q = C->TextHeight("Pp") / 4;
        const int E = FTextStyle == tsShadow ? half : 0;
        const int W = C->TextWidth(text) + E, H = C->TextHeight("Pp") + E;
        const double theta = (FAngle + 90) * Pi / 180;
        UINT align = TA_BASELINE;
        switch (FAngle) {
        case 0:
            // Zero means left and top alignment, so here P is the top of the text and half the
            // height is taken off to centre it. The other angles place P on the baseline.
            align = 0;
            if (Alignment() == taCenter)
                align = TA_CENTER;
            else if (Alignment() == taRightJustify)
                P.x = R.Right - W - E;
            else
                P.x = R.Left + E;
            P.y -= H / 2;
            break;
        case 90:
            P.x -= RoundNear(std::cos(theta) * q);
            // Text at 90 degrees runs upwards, so it starts at its lower end. With R.Bottom 100
            // and W 60, centred text starts at 80 and ends at 20. At 270 degrees it runs down and
            // starts at 20.
            P.y = Alignment() == taCenter ? R.Bottom - (R.Bottom - W) / 2
                  : Alignment() == taRightJustify ? R.Top + W + E
                                                  : R.Bottom - E;
            break;
        case 180:
            P.x = Alignment() == taCenter ? R.Right - (R.Right - W) / 2
                  : Alignment() == taRightJustify ? R.Left + W
                                                  : R.Right - E;
            P.y -= H / 4;
            break;
        case 270:
            P.x -= RoundNear(std::cos(theta) * q);
            P.y = Alignment() == taCenter ? (R.Bottom - W) / 2
                  : Alignment() == taRightJustify ? R.Bottom - W - E
                                                  : R.Top + E;
            break;
        default:
            P.x -= RoundNear(std::cos(theta) * q);
            P.y += RoundNear(std::sin(theta) * q);
            align = TA_CENTER | TA_BASELINE;
            break;
        }
        // The label's own font turned by the angle (as RotateFont builds it,
        // from the font's full description).
        LOGFONT lf{};
        GetObject(Font()->Handle(), sizeof lf, &lf);
        // GDI counts escapement in tenths of a degree, anticlockwise, so 45 degrees becomes 450.
        lf.lfEscapement = FAngle * 10;
        lf.lfOrientation = 0;
        HFONT rotated = CreateFontIndirect(&lf);
        HGDIOBJ old = SelectObject(dc, rotated);
        SetTextAlign(dc, align);
        const RECT clip{R.Left, R.Top, R.Right, R.Bottom};
        auto pass = [&](int dx, int dy, TColor color) {
            SetTextColor(dc, Rgb(color));
            ExtTextOut(dc, P.x + dx, P.y + dy, ETO_CLIPPED, &clip, text.c_str(), static_cast<UINT>(text.Length()),
                       nullptr);
        };
        if (Enabled()) {
            // Raised text has its shadow below right and its highlight above left, and recessed
            // text has them the other way round. In both cases LightTextStyle leaves out the pass
            // in the shadow colour. The edges come first so that the text itself covers their
            // middle.
            if (FTextStyle == tsRaised || FTextStyle == tsRecessed) {
                if (!(FTextStyle == tsRaised && FLightTextStyle))
                    pass(1, 1, FTextStyle == tsRaised ? FShadowColor : FHighlightColor);
                if (!(FTextStyle == tsRecessed && FLightTextStyle))
                    pass(-1, -1, FTextStyle == tsRaised ? FHighlightColor : FShadowColor);
            }
            if (FTextStyle == tsShadow) {
                pass(half, half, FShadowColor);
                pass(-half, -half, FCurrentColor);
            } else {
                pass(0, 0, FCurrentColor);
            }
        } else {
            pass(1, 1, clBtnHighlight);
            pass(0, 0, clBtnShadow);
        }
        SetTextAlign(dc, 0);
        // The old font goes back before DeleteObject, since a font still selected into a device
        // context must not be deleted.
        SelectObject(dc, old);
        DeleteObject(rotated);
        return;
    }

    AdjustForLayout(text, flags, R);
    auto pass = [&](int dx, int dy, TColor color) {
        SetTextColor(dc, Rgb(color));
        RECT r{R.Left + dx, R.Top + dy, R.Right + dx, R.Bottom + dy};
        DrawText(dc, text.c_str(), text.Length(), &r, flags);
    };
    if (Enabled()) {
        if (FTextStyle == tsRaised || FTextStyle == tsRecessed) {
            if (!(FTextStyle == tsRaised && FLightTextStyle))
                pass(1, 1, FTextStyle == tsRaised ? FShadowColor : FHighlightColor);
            if (!(FTextStyle == tsRecessed && FLightTextStyle))
                pass(-1, -1, FTextStyle == tsRaised ? FHighlightColor : FShadowColor);
        }
        // Here the shadow takes the full depth and the text stays in place, unlike the rotated
        // path, which splits the offset between the two.
        if (FTextStyle == tsShadow) pass(FShadowDepth, FShadowDepth, FShadowColor);
        pass(0, 0, FCurrentColor);
    } else {
        pass(1, 1, clBtnHighlight);
        pass(0, 0, clBtnShadow);
    }
}

void TKwLabel::DrawArcText() {
    const TPoint M = CalcCenterPoint();
    const TPoint radius = CalcRadius();
    // The letters step by a division by the width radius: without one there
    // is no way along the arc (and below zero they would run backwards).
    if (radius.x <= 0) return;
    TCanvas* C = Canvas();
    C->SetFont(Font());
    HDC dc = C->Handle();
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_CENTER | TA_BASELINE);
    LOGFONT lf{};
    GetObject(Font()->Handle(), sizeof lf, &lf);
    // The angle is in radians, with 0 at the top of the arc. It shrinks from letter to letter,
    // which carries the text clockwise.
    double a = FAngle * Pi / 180;
    const AnsiString text = GetLabelText();
    const int h = C->TextHeight("Yy");
    const int step = C->TextWidth("w") + 2;
    // AnsiString counts its characters from 1, so the loop includes Length().
    for (int i = 1; i <= text.Length(); ++i) {
        const int X = M.x - RoundNear(std::sin(a) * (radius.x - h));
        const int Y = M.y - RoundNear(std::cos(a) * (radius.y - h));
        // Each letter gets its own font, turned to stand along the arc. Half of Pi gives 900, a
        // quarter turn.
        lf.lfEscapement = RoundNear(a * 1800 / Pi);
        HFONT font = CreateFontIndirect(&lf);
        HGDIOBJ old = SelectObject(dc, font);
        const char ch = text[i];
        auto pass = [&](int dx, int dy, TColor color) {
            SetTextColor(dc, Rgb(color));
            TextOut(dc, X + dx, Y + dy, &ch, 1);
        };
        if (FTextStyle == tsRaised || FTextStyle == tsRecessed) {
            if (!(FTextStyle == tsRaised && FLightTextStyle))
                pass(1, 1, FTextStyle == tsRaised ? FShadowColor : FHighlightColor);
            if (!(FTextStyle == tsRecessed && FLightTextStyle))
                pass(-1, -1, FTextStyle == tsRaised ? FHighlightColor : FShadowColor);
        } else if (FTextStyle == tsShadow) {
            pass(FShadowDepth, FShadowDepth, FShadowColor);
        }
        if (Enabled()) {
            pass(0, 0, FCurrentColor);
        } else {
            pass(1, 1, clBtnHighlight);
            pass(0, 0, clBtnShadow);
        }
        SelectObject(dc, old);
        DeleteObject(font);
        // Every letter advances by the same step, the width of "w" plus 2, whatever its own width.
        // With a step of 10 and a width radius of 100 that is 0.1 radian, about 5.7 degrees.
        a -= static_cast<double>(step) / radius.x;
    }
    SetTextAlign(dc, 0);
}

// ===========================================================================
// TKwURLLabel

KW_IMPLEMENT_CLASS(TKwURLLabel)
void TKwURLLabel::DescribeClass(TClassBuilder<TKwURLLabel>& c) {
    using T = TKwURLLabel;
    c.Property("Cursor", &T::Cursor, &T::SetCursor).Idents(&CursorIdents()).Default(crKwHandPoint);
    // Made with a font of its own, the link's, so not following the parent's.
    c.Property("ParentFont", &T::ParentFont, &T::SetParentFont).Default(false);
    c.Property("URL", &T::URL, &T::SetURL);
    c.Property("UnvisitedColor", &T::UnvisitedColor, &T::SetUnvisitedColor).Default(clHighlight);
    c.Property("Visited", &T::Visited, &T::SetVisited).Default(false);
    c.Property("VisitedColor", &T::VisitedColor, &T::SetVisitedColor).Default(static_cast<TColor>(0x800080));
}

TKwURLLabel::TKwURLLabel(TComponent* AOwner) : TKwLabel(AOwner) {
    // The hand cursor must be registered before its number is set as the cursor. The font colour
    // below matches the initial FUnvisitedColor, so a new link looks the same as after
    // UpdateFontColor.
    RegisterHandCursor();
    SetCursor(crKwHandPoint);
    Font()->SetColor(clHighlight);
    Font()->SetStyle(TFontStyles{fsUnderline});
    Font()->KeepStartingValues();
}

// Replaces the font colour with the one for the present state. CM_FONTCHANGED then carries it to
// the painted text, so a font colour set by hand lasts only until a visited property changes.
void TKwURLLabel::UpdateFontColor() { Font()->SetColor(FVisited ? FVisitedColor : FUnvisitedColor); }

void TKwURLLabel::SetVisited(bool Value) {
    if (Value == FVisited) return;
    FVisited = Value;
    UpdateFontColor();
    Invalidate();
}

void TKwURLLabel::SetVisitedColor(TColor Value) {
    if (Value == FVisitedColor) return;
    FVisitedColor = Value;
    UpdateFontColor();
    Invalidate();
}

void TKwURLLabel::SetUnvisitedColor(TColor Value) {
    if (Value == FUnvisitedColor) return;
    FUnvisitedColor = Value;
    UpdateFontColor();
    Invalidate();
}

void TKwURLLabel::Click() {
    TKwLabel::Click();
    // The inherited Click runs the OnClick handler, which may destroy this label, so no member may
    // be touched until this test has passed.
    if (!ControlAlive(this)) return;
    const AnsiString target = FURL.Trim().IsEmpty() ? Caption().Trim() : FURL.Trim();
    if (target.IsEmpty()) return;
    SHELLEXECUTEINFO info;
    info.fMask = SEE_MASK_FLAG_DDEWAIT | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = "Open";
    info.lpFile = target.c_str();
    info.nShow = SW_SHOWNORMAL;
    // The label is marked visited only when the launch succeeded. It is tested for life again
    // because messages handled during the launch could have destroyed it.
    if (ShellExecuteEx(&info) && ControlAlive(this)) SetVisited(true);
}
