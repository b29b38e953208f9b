// Buttons: the speed button: glyph cells, layout of glyph and caption, the
// classic and flat looks, press tracking and toggle groups.
#include "platform/stdctrls/Buttons.h"

#include "platform/rtl/TypInfo.h"

#include <algorithm>

namespace {
// The lambda runs while the unit's static objects are initialised, so the class is registered
// without an explicit call; the constant only gives that call a place to run.
const bool gButtonsRegistered = [] {
    RegisterClasses({TSpeedButton::StaticClass()});
    return true;
}();

// A TColor may be a system colour such as clBtnFace, so it is resolved to a real RGB value before
// GDI gets it.
COLORREF Rgb(TColor c) { return static_cast<COLORREF>(ColorToRGB(c)); }

struct ButtonLayout {
    POINT glyph{0, 0};
    RECT text{0, 0, 0, 0};
};

// Places glyph and caption in Client. Beside each other (glyph left or right)
// both are centred vertically; above each other both are centred
// horizontally. Margin -1 centres the pair; Spacing -1 shares the free room.
ButtonLayout CalcLayout(const RECT& client, SIZE glyph, SIZE text, TButtonLayout layout, int margin, int spacing) {
    const int cw = client.right - client.left, ch = client.bottom - client.top;
    const bool across = layout == blGlyphLeft || layout == blGlyphRight;
    POINT g{0, 0}, t{0, 0};
    if (across) {
        // The axis across the pair is settled here and never touched again. The + 1 rounds a half
        // pixel up: a 16 pixel glyph in a height of 19 starts at (19 - 16 + 1) / 2 = 2.
        g.y = (ch - glyph.cy + 1) / 2;
        t.y = (ch - text.cy + 1) / 2;
    } else {
        g.x = (cw - glyph.cx + 1) / 2;
        t.x = (cw - text.cx + 1) / 2;
    }
    // A missing part leaves no gap. This also cancels Spacing -1, so a lone glyph or caption is
    // centred instead of being put at a third of the room.
    if (text.cx == 0 || glyph.cx == 0) spacing = 0;
    const int room = across ? cw : ch;
    const int glyphExtent = across ? glyph.cx : glyph.cy, textExtent = across ? text.cx : text.cy;
    if (margin == -1) {
        if (spacing == -1) {
            // The free room is split in three: before, between and after. With room 100, glyph 16
            // and text 40, both values become 44 / 3 = 14, so the glyph takes 14 to 30 and the
            // text 44 to 84.
            margin = (room - (glyphExtent + textExtent)) / 3;
            spacing = margin;
        } else {
            // Centres the pair including its gap: with room 100, glyph 16, spacing 4 and text 40
            // the margin is (100 - 60 + 1) / 2 = 20, and the pair ends at 80.
            margin = (room - (glyphExtent + spacing + textExtent) + 1) / 2;
        }
    } else if (spacing == -1) {
        // With a fixed margin the rest is halved around the text: room 100, margin 10, glyph 16
        // and text 40 give 34 / 2 = 17 pixels on either side of the caption.
        spacing = (room - (margin + glyphExtent) - textExtent) / 2;
    }
    switch (layout) {
    case blGlyphLeft:
        g.x = margin;
        t.x = g.x + glyph.cx + spacing;
        break;
    case blGlyphRight:
        // For right and bottom the margin counts from the far edge and the text is placed back
        // from the glyph: width 100, margin 10, glyph 16, spacing 4 and text 40 put the glyph at
        // 74 and the text at 30.
        g.x = cw - margin - glyph.cx;
        t.x = g.x - spacing - text.cx;
        break;
    case blGlyphTop:
        g.y = margin;
        t.y = g.y + glyph.cy + spacing;
        break;
    case blGlyphBottom:
        g.y = ch - margin - glyph.cy;
        t.y = g.y - spacing - text.cy;
        break;
    }
    ButtonLayout r;
    // Up to here the positions are relative to Client's corner; the caller draws with device
    // coordinates, so the corner is added back.
    r.glyph = POINT{g.x + client.left, g.y + client.top};
    r.text = RECT{t.x + client.left, t.y + client.top, t.x + client.left + text.cx, t.y + client.top + text.cy};
    return r;
}

constexpr UINT kCaptionFlags = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
}  // namespace

KW_IMPLEMENT_CLASS(TSpeedButton)
void TSpeedButton::DescribeClass(TClassBuilder<TSpeedButton>& c) {
    c.Property("AllowAllUp", &TSpeedButton::AllowAllUp, &TSpeedButton::SetAllowAllUp).Default(false);
    // GroupIndex has to be applied before Down: SetDown turns true into false while the group is
    // 0.
    c.Property("GroupIndex", &TSpeedButton::GroupIndex, &TSpeedButton::SetGroupIndex)
        .Default(0)
        .Stored(&TSpeedButton::IsGroupIndexStored);
    c.Property("Down", &TSpeedButton::Down, &TSpeedButton::SetDown).Default(false).Stored(&TSpeedButton::IsDownStored);
    c.Property("Flat", &TSpeedButton::Flat, &TSpeedButton::SetFlat).Default(false);
    c.Property("Glyph", &TSpeedButton::Glyph);
    c.Property("Layout", &TSpeedButton::Layout, &TSpeedButton::SetLayout).Default(blGlyphLeft);
    c.Property("Margin", &TSpeedButton::Margin, &TSpeedButton::SetMargin).Default(-1);
    c.Property("NumGlyphs", &TSpeedButton::NumGlyphs, &TSpeedButton::SetNumGlyphs).Default(1);
    c.Property("Spacing", &TSpeedButton::Spacing, &TSpeedButton::SetSpacing).Default(4);
}

TSpeedButton::TSpeedButton(TComponent* AOwner) : TGraphicControl(AOwner), FGlyph(new TBitmap) {
    ControlStyle = TControlStyle{csCaptureMouse, csDoubleClicks};
    FWidth = 23;
    FHeight = 22;
    FColor = clBtnFace;
    // Glyph() hands out the bitmap itself, so a change made directly to it must come back through
    // OnChange to drop the cached outline and repaint.
    FGlyph->OnChange = TNotifyEvent(this, &TSpeedButton::GlyphChanged);
}

TSpeedButton::~TSpeedButton() {
    // Unhooked first, so that nothing the bitmap does while it is deleted calls back into a button
    // that is being destroyed.
    FGlyph->OnChange = TNotifyEvent();
    delete FGlyph;
}

void TSpeedButton::GlyphChanged(TObject*) {
    // The outline was computed from the old pixels and the old cell width; DrawGlyph rebuilds it
    // when it next needs it.
    FDisabledInkValid = false;
    Invalidate();
}

void TSpeedButton::SetGlyph(TBitmap* Value) {
    FGlyph->Assign(Value);
    // The cell count is guessed from square cells: 32 x 16 gives 2, while 80 x 16 gives 5, which
    // is out of range and becomes 1. A width that is not a multiple of the height leaves NumGlyphs
    // as it was.
    if (Value && Value->Height() > 0 && Value->Width() % Value->Height() == 0) {
        int cells = Value->Width() / Value->Height();
        SetNumGlyphs(cells >= 1 && cells <= 4 ? cells : 1);
    }
    // SetNumGlyphs returns early when the count is unchanged, so the new pixels are announced here
    // in any case.
    GlyphChanged(FGlyph);
}

void TSpeedButton::SetNumGlyphs(TNumGlyphs Value) {
    // The count is a divisor for the cell width in DrawGlyph and Paint, so it must never reach 0.
    Value = std::clamp(Value, 1, 4);
    if (FNumGlyphs == Value) return;
    FNumGlyphs = Value;
    GlyphChanged(FGlyph);
}

void TSpeedButton::SetFlat(bool Value) {
    if (FFlat == Value) return;
    FFlat = Value;
    Invalidate();
}

void TSpeedButton::SetDown(bool Value) {
    // Without a group a button cannot stay down, so a request for true is treated as false.
    if (FGroupIndex == 0) Value = false;
    if (Value == FDown) return;
    // The one down button of a group stays down unless all may be up.
    if (FDown && !FAllowAllUp) return;
    // FDown is set before UpdateExclusive, because the siblings read Down() back from this button
    // while they handle the message.
    FDown = Value;
    if (Value) {
        if (FState == bsUp) Invalidate();
        FState = bsExclusive;
        UpdateExclusive();
    } else {
        FState = bsUp;
        Invalidate();
    }
}

void TSpeedButton::SetGroupIndex(int Value) {
    if (FGroupIndex == Value) return;
    FGroupIndex = Value;
    UpdateExclusive();
}

void TSpeedButton::SetAllowAllUp(bool Value) {
    if (FAllowAllUp == Value) return;
    FAllowAllUp = Value;
    UpdateExclusive();
}

void TSpeedButton::SetLayout(TButtonLayout Value) {
    if (FLayout == Value) return;
    FLayout = Value;
    Invalidate();
}

void TSpeedButton::SetMargin(int Value) {
    // -1 is the lowest meaningful value (centred); anything below it is ignored and the old margin
    // stays.
    if (FMargin == Value || Value < -1) return;
    FMargin = Value;
    Invalidate();
}

void TSpeedButton::SetSpacing(int Value) {
    if (FSpacing == Value) return;
    FSpacing = Value;
    Invalidate();
}

void TSpeedButton::UpdateExclusive() {
    if (FGroupIndex == 0 || !Parent()) return;
    // The message carries the group and the sender only; receivers ask the sender for Down and
    // AllowAllUp. It is sent for changes of GroupIndex and AllowAllUp too, even when this button
    // is up, which is how AllowAllUp stays equal across the group.
    TMessage m{CM_BUTTONPRESSED, static_cast<WPARAM>(FGroupIndex), reinterpret_cast<LPARAM>(this), 0};
    Parent()->Broadcast(m);
}

void TSpeedButton::UpdateTracking() {
    if (!FFlat || !Enabled()) return;
    // Asks for the real cursor position instead of relying on enter and leave messages, which can
    // be skipped while a press is tracked or the button is disabled. It repaints only when the
    // answer changes.
    POINT p;
    GetCursorPos(&p);
    TPoint q = ScreenToClient(TPoint(p.x, p.y));
    bool inside = Parent() && Parent()->Showing() && q.x >= 0 && q.x < Width() && q.y >= 0 && q.y < Height();
    if (inside == FMouseInControl) return;
    FMouseInControl = inside;
    Invalidate();
}

void TSpeedButton::Loaded() {
    TGraphicControl::Loaded();
    // FState is derived once more from the loaded values, since Enabled and Down may have been set
    // in any order.
    FState = Enabled() ? (FDown ? bsExclusive : bsUp) : bsDisabled;
}

void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TGraphicControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || !Enabled()) return;
    // A button already held down keeps its look, but the press is tracked all the same so that a
    // release over it can click it up.
    if (!FDown) {
        FState = bsDown;
        Invalidate();
    }
    FDragging = true;
}

void TSpeedButton::MouseMove(TShiftState Shift, int X, int Y) {
    TGraphicControl::MouseMove(Shift, X, Y);
    if (!FDragging) {
        if (!FMouseInControl) UpdateTracking();
        return;
    }
    const bool over = X >= 0 && X < ClientWidth() && Y >= 0 && Y < ClientHeight();
    // Sliding off a pressed button shows it up again and sliding back shows it down; a button held
    // by its group stays exclusive throughout.
    TButtonState state = FDown ? bsExclusive : (over ? bsDown : bsUp);
    if (state != FState) {
        FState = state;
        Invalidate();
    }
}

void TSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TGraphicControl::MouseUp(Button, Shift, X, Y);
    if (!FDragging || Button != mbLeft) return;
    // Tracking ends before anything else, so code run by Click already sees the press as finished.
    FDragging = false;
    const bool click = X >= 0 && X < ClientWidth() && Y >= 0 && Y < ClientHeight();
    if (FGroupIndex == 0) {
        FState = bsUp;
        // Forgetting the hot state lets UpdateTracking at the end find a change and light a flat
        // button again if the pointer is still over it.
        FMouseInControl = false;
        Invalidate();
    } else if (click) {
        // SetDown may refuse: the only down button of a group without AllowAllUp stays down when
        // clicked, and the next line then restores its look from bsDown or bsUp.
        SetDown(!FDown);
        // A down button that may not come up shows down again.
        if (FDown) FState = bsExclusive;
        Invalidate();
    } else {
        FState = FDown ? bsExclusive : bsUp;
        Invalidate();
    }
    if (click) Click();
    // The click handler may have destroyed the button, so no member may be touched before this
    // check. Down and FState are settled before Click, so the handler reads the new values.
    if (ControlAlive(this)) UpdateTracking();
}

void TSpeedButton::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CM_BUTTONPRESSED: {
        auto* sender = static_cast<TControl*>(MessageAs<TCMButtonPressed>(Message).Sender());
        // The broadcast goes to the parent's controls, the sender among them, so a button must
        // skip its own message or it would release itself.
        if (static_cast<int>(Message.WParam) != FGroupIndex || sender == this || !sender) return;
        // Other group buttons (the control library's tool buttons) share the
        // group too: they tell their state through their published properties.
        bool senderDown = false, senderAllowAllUp = false;
        if (auto* speed = dynamic_cast<TSpeedButton*>(sender)) {
            senderDown = speed->Down();
            senderAllowAllUp = speed->AllowAllUp();
        } else if (IsPublishedProp(sender, "Down") && IsPublishedProp(sender, "AllowAllUp")) {
            senderDown = GetOrdProp(sender, "Down") != 0;
            senderAllowAllUp = GetOrdProp(sender, "AllowAllUp") != 0;
        } else {
            return;
        }
        if (senderDown && FDown) {
            // The fields are written directly: SetDown would refuse to release the button while
            // AllowAllUp is false, and the setters would broadcast again from inside this
            // broadcast.
            FDown = false;
            FState = bsUp;
            Invalidate();
        }
        FAllowAllUp = senderAllowAllUp;
        return;
    }
    case CM_DIALOGCHAR: {
        auto& key = MessageAs<TWMKey>(Message);
        if (IsAccel(key.CharCode(), Caption()) && Enabled() && Visible() && Parent() && Parent()->Showing()) {
            Click();
            Message.Result = 1;
            return;
        }
        break;
    }
    case CM_ENABLEDCHANGED:
        FState = Enabled() ? (FDown ? bsExclusive : bsUp) : bsDisabled;
        if (!Enabled()) FDragging = false;
        // Does nothing while disabled; once enabled again it picks up where the pointer is now.
        UpdateTracking();
        Invalidate();
        return;
    case CM_MOUSEENTER:
        TGraphicControl::Dispatch(Message);
        // While some window of this thread holds the mouse capture, a drag may be passing over,
        // and the button must not turn hot for it.
        if (FFlat && !FMouseInControl && Enabled() && GetCapture() == nullptr) {
            FMouseInControl = true;
            Invalidate();
        }
        return;
    case CM_MOUSELEAVE:
        TGraphicControl::Dispatch(Message);
        // During a tracked press the hot state is kept; MouseUp looks at the pointer again when
        // the press ends.
        if (FFlat && FMouseInControl && Enabled() && !FDragging) {
            FMouseInControl = false;
            Invalidate();
        }
        return;
    case CM_TEXTCHANGED: Invalidate(); return;
    default: break;
    }
    TGraphicControl::Dispatch(Message);
}

void TSpeedButton::DrawGlyph(HDC DC, int X, int Y, TButtonState State) {
    // The strip is cut into equal cells; a strip narrower than its cell count gives width 0 and
    // nothing is drawn.
    const int h = FGlyph->Height(), w = FGlyph->Width() / FNumGlyphs;
    if (w <= 0 || h <= 0) return;
    const COLORREF key = Rgb(FGlyph->TransparentColor());
    HDC src = FGlyph->Canvas()->Handle();
    if (State == bsDisabled && FNumGlyphs < 2) {
        // Made from the up cell: every pixel that is neither transparent nor
        // white, etched (a light copy down and right under a dark one).
        if (!FDisabledInkValid) {
            FDisabledInk.assign(static_cast<size_t>(w) * static_cast<size_t>(h), false);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    COLORREF c = GetPixel(src, x, y);
                    FDisabledInk[static_cast<size_t>(y * w + x)] = c != key && c != RGB(255, 255, 255);
                }
            FDisabledInkValid = true;
        }
        for (COLORREF color : {Rgb(clBtnHighlight), Rgb(clBtnShadow)}) {
            // The highlight comes first in the list and is shifted by one pixel, so the shadow
            // pass paints over it where the two overlap.
            const int d = color == Rgb(clBtnHighlight) ? 1 : 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (FDisabledInk[static_cast<size_t>(y * w + x)]) SetPixelV(DC, X + x + d, Y + y + d, color);
        }
        return;
    }
    // The enumerator is the cell number. With 3 cells bsDown uses cell 2, while bsExclusive (3)
    // has none and falls back to cell 0.
    int cell = static_cast<int>(State);
    if (cell >= FNumGlyphs) cell = 0;
    TransparentBlt(DC, X, Y, w, h, src, cell * w, 0, w, h, key);
}

void TSpeedButton::Paint() {
    // Brings FState back in line with Enabled before drawing, since SetDown can set an up or
    // exclusive state on a disabled button.
    if (!Enabled()) {
        FState = bsDisabled;
        FDragging = false;
    } else if (FState == bsDisabled) {
        FState = FDown && FGroupIndex != 0 ? bsExclusive : bsUp;
    }
    HDC dc = Canvas()->Handle();
    // The font, text colour and background mode set below are undone by RestoreDC, so an early
    // return between the two would leak them into the canvas.
    const int saved = SaveDC(dc);
    RECT r{0, 0, Width(), Height()};
    const bool pressed = FState == bsDown || FState == bsExclusive;
    if (!FFlat) {
        DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0u));
        // The layout works inside the frame: a 23 x 22 button leaves 19 x 18, so a lone 16 x 16
        // glyph lands at x 2 + 2 = 4 and y 2 + 1 = 3.
        InflateRect(&r, -2, -2);
    } else {
        // Flat: the parent shows through until the button is hot or down.
        if (pressed || (FMouseInControl && FState != bsDisabled)) {
            RECT e = r;
            DrawEdge(dc, &e, pressed ? BDR_SUNKENINNER : BDR_RAISEDINNER, BF_RECT);
        }
        InflateRect(&r, -1, -1);
    }
    int offset = 0;
    if (pressed) {
        if (FState == bsExclusive && (!FFlat || !FMouseInControl)) {
            // A button held down by its group shows a light dither.
            const COLORREF face = Rgb(clBtnFace), light = Rgb(clBtnHighlight);
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x) SetPixelV(dc, x, y, ((x + y) & 1) ? light : face);
        }
        // Glyph and caption move one pixel down and right together, after the layout, so the press
        // does not change their spacing.
        offset = 1;
    }

    SelectObject(dc, Font()->Handle());
    const AnsiString caption = Caption();
    SIZE textSize{0, 0};
    if (!caption.IsEmpty()) {
        RECT m{0, 0, r.right - r.left, 0};
        DrawText(dc, caption.c_str(), caption.Length(), &m, DT_CALCRECT | DT_SINGLELINE);
        textSize = SIZE{m.right - m.left, m.bottom - m.top};
    }
    SIZE glyphSize{0, 0};
    if (!FGlyph->Empty()) glyphSize = SIZE{FGlyph->Width() / FNumGlyphs, FGlyph->Height()};
    ButtonLayout place = CalcLayout(r, glyphSize, textSize, FLayout, FMargin, FSpacing);
    OffsetRect(&place.text, offset, offset);
    if (glyphSize.cx > 0) DrawGlyph(dc, place.glyph.x + offset, place.glyph.y + offset, FState);
    if (!caption.IsEmpty()) {
        SetBkMode(dc, TRANSPARENT);
        if (FState == bsDisabled) {
            RECT e = place.text;
            OffsetRect(&e, 1, 1);
            SetTextColor(dc, Rgb(clBtnHighlight));
            DrawText(dc, caption.c_str(), caption.Length(), &e, kCaptionFlags);
            SetTextColor(dc, Rgb(clBtnShadow));
        } else {
            SetTextColor(dc, Rgb(Font()->Color()));
        }
        DrawText(dc, caption.c_str(), caption.Length(), &place.text, kCaptionFlags);
    }
    RestoreDC(dc, saved);
}

// --- action ---

TControlActionLink* TSpeedButton::CreateActionLink() { return new TSpeedButtonActionLink(this); }

void TSpeedButton::ActionChange(TObject* Sender, bool CheckDefaults) {
    inherited::ActionChange(Sender, CheckDefaults);
    auto* action = dynamic_cast<TCustomAction*>(Sender);
    if (!action) return;
    // With CheckDefaults a group index already set on the button wins over the action's; only the
    // default 0 is replaced.
    if (!CheckDefaults || FGroupIndex == 0) SetGroupIndex(action->GroupIndex());
    TCustomImageList* images = action->Images();
    if (FGlyph->Empty() && images && action->ImageIndex() >= 0 && action->ImageIndex() < images->Count()) {
        TBitmap image;
        image.SetSize(images->Width(), images->Height());
        // The image gets a plain button-face background, so that its uncovered pixels have one
        // colour that can serve as the transparent one. SetGlyph copies the bitmap, so the local
        // one may go.
        image.Canvas()->Brush()->SetColor(clBtnFace);
        image.Canvas()->FillRect(TRect(0, 0, images->Width(), images->Height()));
        images->Draw(image.Canvas(), 0, 0, action->ImageIndex());
        SetGlyph(&image);
    }
}

// A value that follows the action is not stored with the button; without a link it is.
bool TSpeedButton::IsDownStored() const { return !FActionLink || !FActionLink->IsCheckedLinked(); }
bool TSpeedButton::IsGroupIndexStored() const { return !FActionLink || !FActionLink->IsGroupIndexLinked(); }

void TSpeedButtonActionLink::AssignClient(TObject* AClient) {
    TControlActionLink::AssignClient(AClient);
    // Null when the client is no speed button; the two link tests then answer false and the
    // setters do nothing.
    FSpeedClient = dynamic_cast<TSpeedButton*>(AClient);
}

bool TSpeedButtonActionLink::IsCheckedLinked() {
    // AllowAllUp is required because SetDown(false) would otherwise be refused and Down could not
    // follow Checked. A button whose Down already differs from the action counts as unlinked.
    return TControlActionLink::IsCheckedLinked() && FSpeedClient && FSpeedClient->GroupIndex() != 0 &&
           FSpeedClient->AllowAllUp() && FSpeedClient->Down() == CustomAction()->Checked();
}

bool TSpeedButtonActionLink::IsGroupIndexLinked() {
    return FSpeedClient && CustomAction() && FSpeedClient->GroupIndex() == CustomAction()->GroupIndex();
}

void TSpeedButtonActionLink::SetChecked(bool Value) {
    // The link test compares the present values, so the new one reaches the button only if the
    // action still holds the old one when this is called.
    if (IsCheckedLinked()) FSpeedClient->SetDown(Value);
}

void TSpeedButtonActionLink::SetGroupIndex(int Value) {
    if (IsGroupIndexLinked()) FSpeedClient->SetGroupIndex(Value);
}
