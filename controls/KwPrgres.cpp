// KwPrgres: the progress bar.
#include "controls/KwPrgres.h"

#include "controls/KwGrafx.h"
#include "controls/KwStatus.h"

#include <algorithm>

namespace {
// Runs during static initialisation, so both classes register themselves without a call from
// elsewhere. The lambda returns true only to give the constant a value.
const bool gKwPrgresRegistered = [] {
    RegisterClasses({TKwProgressBar::StaticClass(), TKwCustomProgressBar::StaticClass()});
    return true;
}();
}  // namespace

// The product is formed in 64 bits because 2147483647 * 100 does not fit in 32. With 1 of 8 parts
// the exact 12.5 becomes 12, and with 3 of 8 the exact 37.5 becomes 38. A count above the total
// gives more than 100, and the cap at 65535 keeps the result inside a Word.
Word PartsPercent(TUnsignedLongint PartsComplete, TUnsignedLongint TotalParts) {
    // Without a total there is nothing to measure against, so the answer is 0 and the division
    // below never sees a zero divisor.
    if (TotalParts <= 0) return 0;
    return static_cast<Word>(std::min<Int64>(RoundRatio(static_cast<Int64>(PartsComplete) * 100, TotalParts), 65535));
}

KW_IMPLEMENT_CLASS(TKwCustomProgressBar)
void TKwCustomProgressBar::DescribeClass(TClassBuilder<TKwCustomProgressBar>&) {}

KW_IMPLEMENT_CLASS(TKwProgressBar)
void TKwProgressBar::DescribeClass(TClassBuilder<TKwProgressBar>& c) {
    using T = TKwProgressBar;
    // The defaults in this list have to match what the constructor and the field initialisers give
    // a new bar. A value equal to its default is left out of the form, so on reading it stays as
    // construction left it.
    c.Property("Height", &T::Height, &T::SetHeight).Default(24);
    c.Property("Width", &T::Width, &T::SetWidth).Default(200);
    c.Property("BackColor", &T::BackColor, &T::SetBackColor).Default(clWhite);
    c.Property("BackColorStop", &T::BackColorStop, &T::SetBackColorStop).Default(clBtnFace);
    c.Property("BarColor", &T::BarColor, &T::SetBarColor).Default(clHighlight);
    c.Property("BarColorStop", &T::BarColorStop, &T::SetBarColorStop).Default(clGradientActiveCaption);
    c.Property("BarStyle", &T::BarStyle, &T::SetBarStyle).Default(bsTraditional);
    c.Property("BevelWidth", &T::BevelWidth, &T::SetBevelWidth).Default(1);
    c.Property("BorderColor", &T::BorderColor, &T::SetBorderColor).Default(clBtnFace);
    c.Property("BorderInner", &T::BorderInner, &T::SetBorderInner).Default(fsNone);
    c.Property("BorderOuter", &T::BorderOuter, &T::SetBorderOuter).Default(fsLowered);
    c.Property("BorderWidth", &T::BorderWidth, &T::SetBorderWidth).Default(0);
    c.Property("FlatColor", &T::FlatColor, &T::SetFlatColor).Default(clBtnShadow);
    c.Property("FlatColorAdjustment", &T::FlatColorAdjustment, &T::SetFlatColorAdjustment).Default(30);
    c.Property("FrameController", &T::FrameController, &T::SetFrameController);
    c.Property("FrameControllerNotifications", &T::FrameControllerNotifications,
               &T::SetFrameControllerNotifications)
        .Default(AllFrameControllerNotifications());
    c.Property("GradientDirection", &T::GradientDirection, &T::SetGradientDirection)
        .Default(KwCommon::gdHorizontalCenter);
    // The bar style sets the ring and the percent text as it is read, and the
    // bounds set the orientation: each is written whenever it differs from
    // what those make of it, so a user's own value is read back after them.
    c.Property("InteriorOffset", &T::InteriorOffset, &T::SetInteriorOffset)
        .NoDefault()
        .Stored([](const T& b) { return b.InteriorOffset() != (b.BarStyle() == bsLED ? 1 : 0); });
    c.Property("NumSegments", &T::NumSegments, &T::SetNumSegments).Default(20);
    // Only a horizontal bar with horizontal bounds goes unwritten. A bar 24 wide and 200 high that
    // is set to orHorizontal is written, because reading its bounds alone would turn it vertical.
    c.Property("Orientation", &T::Orientation, &T::SetOrientation).NoDefault().Stored([](const T& b) {
        return b.Orientation() != orHorizontal || b.Orientation() != b.OrientationOfBounds();
    });
    c.Property("PartsComplete", &T::PartsComplete, &T::SetPartsComplete).Default(0);
    // Stored in its own right, because a PartsComplete read from a form does not work out the
    // percentage.
    c.Property("Percent", &T::Percent, &T::SetPercent).Default(0);
    c.Property("ShowPercent", &T::ShowPercent, &T::SetShowPercent).NoDefault().Stored([](const T& b) {
        return b.ShowPercent() != (b.BarStyle() != bsLED);
    });
    c.Property("ThemeAware", &T::ThemeAware, &T::SetThemeAware).Default(true);
    c.Property("TotalParts", &T::TotalParts, &T::SetTotalParts).Default(0);
    c.Property("OnChange", &T::OnChange);
}

TKwCustomProgressBar::TKwCustomProgressBar(TComponent* AOwner) : TGraphicControl(AOwner) {
    // Paint covers the whole rectangle, so nothing behind the bar needs to be drawn first.
    ControlStyle << csOpaque;
    // The size goes straight into the fields, past SetBounds. The initial orHorizontal already
    // agrees with 200 by 24.
    FWidth = 200;
    FHeight = 24;
}

TKwCustomProgressBar::~TKwCustomProgressBar() {
    // The controller keeps a list of its controls, so the bar has to leave it before it goes away.
    if (FFrameController) FFrameController->RemoveControl(this);
}

// Builds a setter that does nothing when the value is unchanged. Refresh names the member to call
// afterwards: Repaint draws at once, while Invalidate only marks the area for a later paint.
#define KW_BAR_SETTER(Name, Type, Field, Refresh) \
    void TKwCustomProgressBar::Set##Name(Type Value) { \
        if (Field == Value) return;                   \
        Field = Value;                                \
        Refresh();                                    \
    }
KW_BAR_SETTER(ShowPercent, bool, FShowPercent, Repaint)
KW_BAR_SETTER(Orientation, TOrientation, FOrientation, Repaint)
KW_BAR_SETTER(BarColorStop, TColor, FBarColorStop, Repaint)
KW_BAR_SETTER(BackColor, TColor, FBackColor, Repaint)
KW_BAR_SETTER(BackColorStop, TColor, FBackColorStop, Repaint)
KW_BAR_SETTER(GradientDirection, KwCommon::TGradientDirection, FGradientDirection, Repaint)
KW_BAR_SETTER(BorderOuter, TFrameStyleEx, FBorderOuter, Repaint)
KW_BAR_SETTER(BorderInner, TFrameStyleEx, FBorderInner, Repaint)
KW_BAR_SETTER(BorderWidth, int, FBorderWidth, Repaint)
KW_BAR_SETTER(BorderColor, TColor, FBorderColor, Repaint)
KW_BAR_SETTER(InteriorOffset, Byte, FInteriorOffset, Repaint)
KW_BAR_SETTER(FlatColor, TColor, FFlatColor, Invalidate)
KW_BAR_SETTER(FlatColorAdjustment, int, FFlatColorAdjustment, Invalidate)
KW_BAR_SETTER(ThemeAware, bool, FThemeAware, Invalidate)

void TKwCustomProgressBar::SetBevelWidth(int Value) {
    // Raised to at least 1 before the comparison, so writing 0 to a bar whose width is 1 counts as
    // no change and does not repaint.
    Value = std::max(1, Value);
    if (FBevelWidth == Value) return;
    FBevelWidth = Value;
    Repaint();
}

void TKwCustomProgressBar::SetNumSegments(int Value) {
    // Kept within 1 to 100 before the comparison: 0 becomes 1 and 250 becomes 100, so DrawLEDBar
    // never gets a count of zero.
    Value = std::clamp(Value, 1, 100);
    if (FNumSegments == Value) return;
    FNumSegments = Value;
    Repaint();
}

void TKwCustomProgressBar::SetBarColor(TColor Value) {
    // An unchanged colour returns here, so a font colour chosen separately survives writing the
    // same bar colour again.
    if (FBarColor == Value) return;
    FBarColor = Value;
    // A form being read holds the font as it was saved, its colour included.
    if (!ComponentState().Contains(csLoading)) Font()->SetColor(Value);
    Repaint();
}

void TKwCustomProgressBar::SetBarStyle(TBarStyle Value) {
    if (FBarStyle == Value) return;
    FBarStyle = Value;
    // The style overwrites the percent text flag and the ring, so a caller wanting other values
    // must set them after BarStyle. Writing the fields directly leaves a single repaint for all
    // three changes.
    FShowPercent = Value != bsLED;
    FInteriorOffset = Value == bsLED ? 1 : 0;
    Repaint();
}

void TKwCustomProgressBar::SetPercent(Word Value) {
    if (FPercent == Value) return;
    FPercent = Value;
    // Runs after the field has changed and before the repaint, so an OnChange handler already
    // reads the new Percent.
    PercentChanged();
    Repaint();
}

void TKwCustomProgressBar::SetTotalParts(TUnsignedLongint Value) {
    // There is no test for an unchanged total: outside loading, writing the same number again
    // restarts the count at 0.
    FTotalParts = std::max<TUnsignedLongint>(0, Value);
    // While a form is read, the parts done and the percentage may already have been set, and
    // resetting them would lose the stored values.
    if (ComponentState().Contains(csLoading)) return;
    FPartsComplete = 0;
    SetPercent(0);
}

void TKwCustomProgressBar::SetPartsComplete(TUnsignedLongint Value) {
    if (Value == FPartsComplete) return;
    // The stream may hold the parts done before the parts they count: they
    // are held against the total once it is read too (Loaded).
    if (ComponentState().Contains(csLoading)) {
        // Only negative values are cut off here. The percentage is left alone, since the form
        // stores it separately.
        FPartsComplete = std::max<TUnsignedLongint>(Value, 0);
        return;
    }
    // With a total of 10, a value of 15 is held at 10 and gives 100 percent. With a total of 0 the
    // count stays 0 and Percent keeps its value, so a bar driven through Percent alone is not
    // disturbed.
    FPartsComplete = std::clamp<TUnsignedLongint>(Value, 0, FTotalParts);
    if (FTotalParts != 0) SetPercent(PartsPercent(FPartsComplete, FTotalParts));
}

void TKwCustomProgressBar::Loaded() {
    TGraphicControl::Loaded();
    // Both numbers have been read by now, so the limit can be applied. Percent stays as it was
    // read.
    FPartsComplete = std::clamp<TUnsignedLongint>(FPartsComplete, 0, FTotalParts);
}

void TKwCustomProgressBar::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    TGraphicControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    // Each change of bounds picks the orientation anew, so an orientation set by hand lasts until
    // the next call.
    SetOrientation(OrientationOfBounds());
}

void TKwCustomProgressBar::SetFrameController(TKwFrameController* Value) {
    // The old controller is left before the new one is joined, so the bar is never listed with
    // two. A null Value just detaches it.
    if (FFrameController) FFrameController->RemoveControl(this);
    FFrameController = Value;
    if (Value) {
        Value->AddControl(this);
        // Asks to be told when the controller is freed; Notification then clears the pointer.
        Value->FreeNotification(this);
    }
}

void TKwCustomProgressBar::Notification(TComponent* AComponent, TOperation Operation) {
    TGraphicControl::Notification(AComponent, Operation);
    // The controller is on its way out, so the pointer is only dropped and RemoveControl is not
    // called on it.
    if (Operation == opRemove && AComponent == FFrameController) FFrameController = nullptr;
}

void TKwCustomProgressBar::CustomFramingChanged() {
    TKwFrameController* fc = FFrameController;
    // Without a controller, or while its framing is not visible, the bar keeps its own colours and
    // borders.
    if (!fc || !fc->FrameVisible()) return;
    if (FNotifications.Contains(fcpFrameStyle)) FBorderOuter = fc->FrameStyle();
    if (FNotifications.Contains(fcpFrameColor)) {
        FFlatColor = fc->FrameColor();
        // The controller's colour is to be taken as it is, so the bar's own adjustment of 30 must
        // not be applied on top.
        FFlatColorAdjustment = 0;
    }
    // This setter repaints by itself when the colour changes; the Invalidate at the end covers the
    // fields written directly above.
    if (FNotifications.Contains(fcpColor)) SetBackColor(fc->Color());
    if (FNotifications.Contains(fcpParentColor)) SetParentColor(fc->ParentColor());
    Invalidate();
}

void TKwCustomProgressBar::Dispatch(TMessage& Message) {
    if (Message.Msg == CM_HITTEST) {
        // The inherited answer comes first and stands unless the status bar replaces it below.
        TGraphicControl::Dispatch(Message);
        // The status bar answers for the bar's right end, asked with the
        // bar's own point: the bar then leaves the mouse there to the status
        // bar and its size grip, as a status pane does.
        auto* bar = dynamic_cast<TKwStatusBar*>(Parent());
        auto& hit = MessageAs<TCMHitTest>(Message);
        // On a bar 200 wide this covers x from 188 on. A status bar whose window does not exist
        // yet is not asked.
        if (bar && bar->HandleAllocated() && hit.XPos() >= ClientWidth() - 12)
            Message.Result = bar->Perform(WM_NCHITTEST, Message.WParam, Message.LParam);
        return;
    }
    TGraphicControl::Dispatch(Message);
}

void TKwCustomProgressBar::Paint() {
    const int W = Width(), H = Height();
    if (W <= 0 || H <= 0) return;
    // Everything is drawn into a bitmap and copied to the screen in one step, so the half-drawn
    // stages never show as flicker.
    TBitmap b;
    b.SetPixelFormat(pf24bit);
    b.SetSize(W, H);
    TCanvas* C = b.Canvas();
    C->SetFont(Font());
    TRect R(0, 0, W, H);
    const int io = FInteriorOffset;
    C->Brush()->SetColor(FBorderColor);
    C->FillRect(R);
    const TColor parentColor = Parent() ? Parent()->Color() : clBtnFace;
    // Draws the borders and returns the rectangle left inside them, which the ring and the bar
    // then share.
    R = DrawInnerOuterBorders(C, R, FBorderOuter, FBorderInner, FBorderWidth, AllSides, FBevelWidth, FBorderColor,
                              clBtnHighlight, clBtnShadow, FFlatColor, FFlatColorAdjustment, FBackColor, parentColor,
                              false, true);
    // Draws a ring in the back colour, io pixels thick, between border and bar. With io = 1 an
    // inner area of (2, 2, 198, 22) shrinks to (3, 3, 197, 21).
    if (io > 0) {
        C->Pen()->SetWidth(io);
        C->Pen()->SetStyle(psInsideFrame);
        C->Pen()->SetColor(FBackColor);
        // Rectangle also fills with the brush, so the brush is cleared for the ring. Brush and pen
        // are put back afterwards because the bar is drawn on the same canvas.
        C->Brush()->SetStyle(bsClear);
        C->Rectangle(R);
        C->Brush()->SetStyle(bsSolid);
        C->Pen()->SetWidth(1);
        C->Pen()->SetStyle(psSolid);
        R = TRect(R.Left + io, R.Top + io, R.Right - io, R.Bottom - io);
    }
    switch (FBarStyle) {
    case bsTraditional: DrawPercentBar(C, R, FOrientation, FBarColor, FBackColor, FPercent, FShowPercent, false); break;
    // The LED call takes no ShowPercent, so that flag has no effect in this style; NumSegments and
    // ThemeAware are used by this style only.
    case bsLED: DrawLEDBar(C, R, FOrientation, FBarColor, FBackColor, FNumSegments, FPercent, FThemeAware, false); break;
    case bsGradient:
        DrawGradientPercentBar(C, R, FOrientation, FBarColor, FBarColorStop, FBackColor, FBackColorStop,
                               FGradientDirection, FPercent, FShowPercent, false);
        break;
    }
    Canvas()->Draw(0, 0, &b);
}
