// ExtCtrls: the timer component, the panel, bevel, shape, image, splitter
// and header.
#include "platform/stdctrls/ExtCtrls.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <unordered_map>

namespace {
// Form resources name these classes.
const bool gExtCtrlsRegistered = [] {
    // The lambda runs once, while this source file's statics are initialised, and its bool result
    // exists just to give the constant a value. A component class added to this unit goes in this
    // list too if forms are to name it.
    RegisterClasses({TTimer::StaticClass(), TPanel::StaticClass(), TBevel::StaticClass(), TShape::StaticClass(),
                     TImage::StaticClass(), TSplitter::StaticClass(), THeader::StaticClass()});
    return true;
}();

std::unordered_map<UINT_PTR, TTimer*>& Timers() {
    // Maps the id SetTimer returned to its TTimer, since the callback receives the id and no
    // object pointer. The map is allocated with new and stays allocated, so a timer destroyed
    // during static destruction can still erase its entry.
    static auto* map = new std::unordered_map<UINT_PTR, TTimer*>;
    return *map;
}
}  // namespace

// ===========================================================================
// TTimer

KW_IMPLEMENT_CLASS(TTimer)
void TTimer::DescribeClass(TClassBuilder<TTimer>& c) {
    c.Property("Enabled", &TTimer::Enabled, &TTimer::SetEnabled).Default(true);
    c.Property("Interval", &TTimer::Interval, &TTimer::SetInterval).Default(1000);
    c.Property("OnTimer", &TTimer::OnTimer, &TTimer::SetOnTimer);
}

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {}

TTimer::~TTimer() {
    // With FEnabled cleared first, UpdateTimer kills the running timer and cannot start another.
    // This also takes the pointer to this object out of the map before the object is gone.
    FEnabled = false;
    UpdateTimer();
}

void TTimer::SetEnabled(bool v) {
    if (FEnabled == v) return;
    FEnabled = v;
    UpdateTimer();
}

void TTimer::SetInterval(Cardinal v) {
    // Assigning the value already held does not restart the countdown. SetOnTimer has no such
    // test, so each assignment of a handler kills the running timer and begins a full interval
    // again.
    if (FInterval == v) return;
    FInterval = v;
    UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent v) {
    FOnTimer = v;
    UpdateTimer();
}

void TTimer::Loaded() {
    // The inherited call goes first because UpdateTimer refuses to start while csLoading is set.
    // Until then the setters merely record their values, whatever order the properties arrive in.
    TComponent::Loaded();
    UpdateTimer();
}

// Both stops and starts the timer: it removes the old one first, then creates a new one if the
// state allows. An object therefore has at most one live id, and FTimerId and the map entry change
// together.
void TTimer::UpdateTimer() {
    if (FTimerId) {
        KillTimer(nullptr, FTimerId);
        Timers().erase(FTimerId);
        FTimerId = 0;
    }
    if (!FEnabled || FInterval == 0 || !FOnTimer || ComponentState().Contains(csLoading) ||
        ComponentState().Contains(csDestroying))
        return;
    // With a null window SetTimer ignores the id passed in and makes up a new one, so the returned
    // value has to be kept for KillTimer and for the map. On failure it returns 0, which here also
    // means "not running".
    FTimerId = SetTimer(nullptr, 0, FInterval, &TTimer::TimerProc);
    if (!FTimerId) return;
    Timers()[FTimerId] = this;
    // Shorter than the timers' minimum: the first tick goes through the queue
    // at once (it only runs while this timer still exists).
    if (FInterval < 10)
        PostMessage(nullptr, WM_TIMER, FTimerId, reinterpret_cast<LPARAM>(&TTimer::TimerProc));
}

void TTimer::TimerProc(HWND, UINT, UINT_PTR id, DWORD) {
    // KillTimer does not remove WM_TIMER messages already queued, so a tick can arrive for an id
    // that has been erased; the failed lookup drops it. The iterator is not used after the call,
    // because the handler may change Enabled or Interval and so erase this entry.
    auto it = Timers().find(id);
    if (it != Timers().end()) it->second->Timer();
}

// Needs no test for an empty handler when reached from TimerProc: UpdateTimer registers a timer
// just while FOnTimer is set, and clearing the handler removes the entry.
void TTimer::Timer() { FOnTimer(this); }

// ===========================================================================
// TCustomPanel

void Frame3D(TCanvas* Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, int Width) {
    // Right and Bottom become the last pixel inside the rectangle while the rings are drawn, and
    // are put back at the end. For (0,0,10,10) and Width 2 the rings have corners (0,0)-(9,9) and
    // (1,1)-(8,8), and Rect comes back as (2,2,8,8). Width 0 draws nothing and leaves Rect as it
    // was.
    Rect.Bottom -= 1;
    Rect.Right -= 1;
    for (int i = 0; i < Width; ++i) {
        TPoint tl[3] = {TPoint(Rect.Left, Rect.Bottom), TPoint(Rect.Left, Rect.Top), TPoint(Rect.Right, Rect.Top)};
        Canvas->Pen()->SetColor(TopColor);
        Canvas->Polyline(tl, 3);
        // A polyline leaves out its last point, so this one runs on to Left - 1 to cover the
        // bottom-left pixel. Being drawn second, it gives both corners shared by the two lines,
        // top-right and bottom-left, the BottomColor.
        TPoint br[3] = {TPoint(Rect.Right, Rect.Top), TPoint(Rect.Right, Rect.Bottom), TPoint(Rect.Left - 1, Rect.Bottom)};
        Canvas->Pen()->SetColor(BottomColor);
        Canvas->Polyline(br, 3);
        Rect = TRect(Rect.Left + 1, Rect.Top + 1, Rect.Right - 1, Rect.Bottom - 1);
    }
    Rect.Bottom += 1;
    Rect.Right += 1;
}

KW_IMPLEMENT_CLASS(TCustomPanel)
void TCustomPanel::DescribeClass(TClassBuilder<TCustomPanel>& c) {
    c.Property("Alignment", &TCustomPanel::Alignment, &TCustomPanel::SetAlignment).Default(taCenter);
    c.Property("BevelInner", &TCustomPanel::BevelInner, &TCustomPanel::SetBevelInner).Default(bvNone);
    c.Property("BevelOuter", &TCustomPanel::BevelOuter, &TCustomPanel::SetBevelOuter).Default(bvRaised);
    c.Property("BevelWidth", &TCustomPanel::BevelWidth, &TCustomPanel::SetBevelWidth).Default(1);
    c.Property("BorderStyle", &TCustomPanel::BorderStyle, &TCustomPanel::SetBorderStyle).Default(bsNone);
    // These three are bound straight to public fields, so setting one neither repaints the panel
    // nor recreates its window.
    c.Property("FullRepaint", &TCustomPanel::FullRepaint).Default(true);
    c.Property("Locked", &TCustomPanel::Locked).Default(false);
    c.Property("ParentBackground", &TCustomPanel::ParentBackground).Default(false);
    c.Property("Color", &TCustomPanel::Color, &TCustomPanel::SetColor).Default(clBtnFace);
    c.Property("ParentColor", &TCustomPanel::ParentColor, &TCustomPanel::SetParentColor).Default(false);
}

KW_IMPLEMENT_CLASS(TPanel)
void TPanel::DescribeClass(TClassBuilder<TPanel>&) {}

TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner) {
    // Assigned as a whole set, so a flag the base constructor put in survives just if it is listed
    // here. The bevel, shape and image constructors add to the inherited set with << instead.
    ControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csOpaque,
                                 csDoubleClicks, csReplicatable};
    FWidth = 185;
    FHeight = 41;
    FColor = clBtnFace;
    FParentColor = false;
}

void TCustomPanel::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    // The border is part of the window's style, not something Paint draws, which is why
    // SetBorderStyle has to recreate the window. FullRepaint is read here as well, so a later
    // change to it shows when the window is next created.
    if (FBorderStyle == bsSingle) {
        if (Ctl3D)
            Params.ExStyle |= WS_EX_CLIENTEDGE;
        else
            Params.Style |= WS_BORDER;
    }
    // Only a full repaint keeps a centred caption right after a resize.
    if (!FullRepaint) Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TCustomPanel::Changed() {
    // Bevel settings alter the inset AdjustClientRect reports, so aligned children have to be laid
    // out again before the repaint. SetAlignment moves nothing but the caption and therefore just
    // invalidates.
    Realign();
    Invalidate();
}

void TCustomPanel::SetAlignment(TAlignment v) {
    FAlignment = v;
    Invalidate();
}
void TCustomPanel::SetBevelInner(TBevelCut v) {
    FBevelInner = v;
    Changed();
}
void TCustomPanel::SetBevelOuter(TBevelCut v) {
    FBevelOuter = v;
    Changed();
}
void TCustomPanel::SetBevelWidth(int v) {
    FBevelWidth = v;
    Changed();
}
void TCustomPanel::SetBorderStyle(TBorderStyle v) {
    if (FBorderStyle == v) return;
    FBorderStyle = v;
    RecreateWnd();
}

void TCustomPanel::AdjustClientRect(TRect& Rect) {
    TCustomControl::AdjustClientRect(Rect);
    // Each bevel other than bvNone takes BevelWidth from all four sides, bvSpace included. With
    // both bevels on and BevelWidth 2 the inset is 4, so an area of 185 by 41 shrinks to 177 by
    // 33. Paint takes the same widths off, and the two must agree or children would cover the
    // bevels.
    int inset = 0;
    if (FBevelOuter != bvNone) inset += FBevelWidth;
    if (FBevelInner != bvNone) inset += FBevelWidth;
    Rect = TRect(Rect.Left + inset, Rect.Top + inset, Rect.Right - inset, Rect.Bottom - inset);
}

void TCustomPanel::Paint() {
    TCanvas* c = Canvas();
    // Painting works from the outside in: outer bevel, border band, inner bevel, then the face.
    // Each Frame3D call shrinks r, so the order of the steps sets where each part lands, and the
    // caption is laid out in what remains.
    TRect r = ClientRect();
    if (FBevelOuter != bvNone) {
        // The test is for bvLowered alone, so bvRaised and bvSpace both get the highlight at the
        // top left and the shadow at the bottom right.
        Frame3D(c, r, FBevelOuter == bvLowered ? clBtnShadow : clBtnHighlight,
                FBevelOuter == bvLowered ? clBtnHighlight : clBtnShadow, FBevelWidth);
    }
    // For clNone the border band is skipped by shrinking r by hand. The inner bevel and the
    // caption then sit where they would on an opaque panel, while the pixels of the band stay
    // untouched.
    bool transparent = Color() == clNone;
    if (transparent)
        r = TRect(r.Left + FBorderWidth, r.Top + FBorderWidth, r.Right - FBorderWidth, r.Bottom - FBorderWidth);
    else
        Frame3D(c, r, Color(), Color(), FBorderWidth);
    if (FBevelInner != bvNone) {
        Frame3D(c, r, FBevelInner == bvLowered ? clBtnShadow : clBtnHighlight,
                FBevelInner == bvLowered ? clBtnHighlight : clBtnShadow, FBevelWidth);
    }
    if (!transparent) {
        c->Brush()->SetColor(Color());
        c->Brush()->SetStyle(bsSolid);
        c->FillRect(r);
    }
    if (Caption().IsEmpty()) return;
    c->Brush()->SetStyle(bsClear);
    c->Font()->Assign(Font());
    RECT tr{r.Left, r.Top, r.Right, r.Bottom};
    UINT align = FAlignment == taLeftJustify ? DT_LEFT : FAlignment == taRightJustify ? DT_RIGHT : DT_CENTER;
    SetBkMode(c->Handle(), TRANSPARENT);
    SetTextColor(c->Handle(), static_cast<COLORREF>(ColorToRGB(Font()->Color())));
    // DT_VCENTER works just together with DT_SINGLELINE, so a long caption is clipped and does not
    // wrap. DT_NOPREFIX is not given, so a single "&" underlines the character after it and is not
    // drawn itself.
    DrawText(c->Handle(), Caption().c_str(), -1, &tr, align | DT_VCENTER | DT_SINGLELINE);
}

// ===========================================================================
// TBevel

KW_IMPLEMENT_CLASS(TBevel)
void TBevel::DescribeClass(TClassBuilder<TBevel>& c) {
    c.Property("Shape", &TBevel::Shape, &TBevel::SetShape).Default(bsBox);
    c.Property("Style", &TBevel::Style, &TBevel::SetStyle).Default(bsLowered);
}

TBevel::TBevel(TComponent* AOwner) : TGraphicControl(AOwner) {
    ControlStyle << csReplicatable;
    FWidth = 50;
    FHeight = 50;
}

void TBevel::SetShape(TBevelShape v) {
    if (FShape == v) return;
    FShape = v;
    Invalidate();
}

void TBevel::SetStyle(TBevelStyle v) {
    if (FStyle == v) return;
    FStyle = v;
    Invalidate();
}

void TBevel::Paint() {
    TCanvas* c = Canvas();
    int w = Width(), h = Height();
    TColor first = FStyle == bsLowered ? clBtnShadow : clBtnHighlight;
    TColor second = FStyle == bsLowered ? clBtnHighlight : clBtnShadow;
    // Right and bottom are exclusive, as in FillRect, so band(color, 0, 0, 1, h) is a column one
    // pixel wide. All the bevel's shapes are built from such filled strips, with no pen involved.
    auto band = [&](TColor color, int l, int t, int r, int b) {
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(color);
        c->FillRect(TRect(l, t, r, b));
    };
    // A 1-px ring whose corners are (l,t) and (r,b), both included.
    auto ring = [&](TColor color, int l, int t, int r, int b) {
        band(color, l, t, r + 1, t + 1);
        band(color, l, b, r + 1, b + 1);
        band(color, l, t, l + 1, b + 1);
        band(color, r, t, r + 1, b + 1);
    };
    switch (FShape) {
    // The strips are arranged so that the bottom-left pixel keeps the first colour and the
    // top-right pixel gets the second. The top strip stops at w - 1 and the bottom strip starts at
    // 1 for that reason.
    case bsBox:
        band(first, 0, 0, 1, h);
        band(first, 0, 0, w - 1, 1);
        band(second, w - 1, 0, w, h);
        band(second, 1, h - 1, w, h);
        break;
    case bsFrame:
        // Etched: the second colour offset by one, the first on top of it.
        ring(second, 1, 1, w - 1, h - 1);
        // At 50 by 50 the second colour's ring runs from 1 to 49 and this one from 0 to 48. What
        // stays visible of the second is a line just inside the top and left edges and one along
        // the outer right and bottom. Drawn the other way round, the crossing pixels would change
        // colour.
        ring(first, 0, 0, w - 2, h - 2);
        break;
    case bsTopLine:
        band(first, 0, 0, w, 1);
        band(second, 0, 1, w, 2);
        break;
    case bsBottomLine:
        // The line takes the last two rows: with a height of 50, row 48 gets the first colour and
        // row 49 the second. bsRightLine does the same with the last two columns.
        band(first, 0, h - 2, w, h - 1);
        band(second, 0, h - 1, w, h);
        break;
    case bsLeftLine:
        band(first, 0, 0, 1, h);
        band(second, 1, 0, 2, h);
        break;
    case bsRightLine:
        band(first, w - 2, 0, w - 1, h);
        band(second, w - 1, 0, w, h);
        break;
    case bsSpacer: break;
    }
}

// ===========================================================================
// TShape

KW_IMPLEMENT_CLASS(TShape)
void TShape::DescribeClass(TClassBuilder<TShape>& c) {
    c.Property("Brush", &TShape::Brush);
    c.Property("Pen", &TShape::Pen);
    c.Property("Shape", &TShape::Shape, &TShape::SetShape).Default(stRectangle);
}

TShape::TShape(TComponent* AOwner) : TGraphicControl(AOwner), FBrush(new TBrush), FPen(new TPen) {
    ControlStyle << csReplicatable;
    FWidth = 65;
    FHeight = 65;
    // Callers reach the brush and pen through Brush() and Pen() and change them in place, without
    // passing a setter of this class. These hooks are what turns such a change into a repaint.
    FBrush->OnChange = TNotifyEvent(this, &TShape::StyleChanged);
    FPen->OnChange = TNotifyEvent(this, &TShape::StyleChanged);
}

TShape::~TShape() {
    delete FBrush;
    delete FPen;
}

void TShape::SetShape(TShapeType v) {
    if (FShape == v) return;
    FShape = v;
    Invalidate();
}

void TShape::StyleChanged(TObject*) { Invalidate(); }

void TShape::Paint() {
    TCanvas* c = Canvas();
    c->SetPen(FPen);
    c->SetBrush(FBrush);
    int penWidth = FPen->Width();
    // The pen is centred on the outline, so the figure is moved in by half the pen width to keep
    // the stroke inside the control. At 65 by 65, a pen of 1 gives the box (0,0,65,65) and a pen
    // of 4 gives (2,2,64,64). Width 0 would come out one pixel too large, so it is reduced to the
    // box of a pen of 1.
    int x = penWidth / 2, y = x;
    int w = Width() - penWidth + 1, h = Height() - penWidth + 1;
    if (penWidth == 0) {
        --w;
        --h;
    }
    // The square kinds use the shorter side and split the remainder evenly. A control of 100 by 60
    // with a pen of 1 gives side 60, x 20 and y 0. The rounded kinds also use side: their corner
    // ellipse is a quarter of it.
    int side = std::min(w, h);
    if (FShape == stSquare || FShape == stRoundSquare || FShape == stCircle) {
        x += (w - side) / 2;
        y += (h - side) / 2;
        w = h = side;
    }
    switch (FShape) {
    case stRectangle:
    case stSquare: c->Rectangle(x, y, x + w, y + h); break;
    case stRoundRect:
    case stRoundSquare: c->RoundRect(x, y, x + w, y + h, side / 4, side / 4); break;
    case stEllipse:
    case stCircle: c->Ellipse(x, y, x + w, y + h); break;
    }
}

// ===========================================================================
// TImage

KW_IMPLEMENT_CLASS(TImage)
void TImage::DescribeClass(TClassBuilder<TImage>& c) {
    c.Property("Center", &TImage::Center, &TImage::SetCenter).Default(false);
    c.Property("Picture", &TImage::Picture);
    c.Property("Proportional", &TImage::Proportional, &TImage::SetProportional).Default(false);
    c.Property("Stretch", &TImage::Stretch, &TImage::SetStretch).Default(false);
    c.Property("Transparent", &TImage::Transparent, &TImage::SetTransparent).Default(false);
}

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner), FPicture(new TPicture) {
    ControlStyle << csReplicatable;
    FWidth = 105;
    FHeight = 105;
    FPicture->OnChange = TNotifyEvent(this, &TImage::PictureChanged);
}

TImage::~TImage() { delete FPicture; }

void TImage::SetPicture(TPicture* v) { FPicture->Assign(v); }

TCanvas* TImage::Canvas() {
    // The bitmap takes the control's size at this moment. Once it exists the picture has a
    // graphic, so later calls return its canvas at that size even if the control has been resized
    // since.
    if (!FPicture->Graphic()) {
        TBitmap* bmp = FPicture->Bitmap();
        bmp->SetSize(Width(), Height());
        return bmp->Canvas();
    }
    auto* bmp = dynamic_cast<TBitmap*>(FPicture->Graphic());
    if (!bmp) throw EInvalidOperation("Can only modify an image if it contains a bitmap");
    return bmp->Canvas();
}

void TImage::SetStretch(bool v) {
    if (FStretch == v) return;
    FStretch = v;
    Invalidate();
}
void TImage::SetCenter(bool v) {
    if (FCenter == v) return;
    FCenter = v;
    Invalidate();
}
void TImage::SetProportional(bool v) {
    if (FProportional == v) return;
    FProportional = v;
    Invalidate();
}
void TImage::SetTransparent(bool v) {
    if (FTransparent == v) return;
    FTransparent = v;
    // Goes through PictureChanged and not plain Invalidate, because the flag has to be copied to
    // the bitmap before the repaint.
    PictureChanged(this);
}

void TImage::SetAutoSize(bool v) {
    TGraphicControl::SetAutoSize(v);
    if (v) PictureChanged(this);
}

bool TImage::CanAutoSize(int& NewWidth, int& NewHeight) {
    // Without a usable picture size the proposed dimensions are left as they came in, so an empty
    // picture does not collapse the control to nothing.
    if (FPicture->Width() <= 0 || FPicture->Height() <= 0) return true;
    NewWidth = FPicture->Width();
    NewHeight = FPicture->Height();
    return true;
}

TRect TImage::DestRect() const {
    int w = FPicture->Width(), h = FPicture->Height();
    int cw = Width(), ch = Height();
    // Proportional alone acts just when the picture is larger than the control in some direction,
    // so it shrinks but does not enlarge. Together with Stretch it does both. Stretch alone takes
    // the control's size and ignores the aspect.
    if (FStretch || (FProportional && (w > cw || h > ch))) {
        // The size test keeps the division below from meeting a zero height; a picture without a
        // size falls through to the control's size.
        if (FProportional && w > 0 && h > 0) {
            // The longer side fills the control; the other follows the aspect.
            double aspect = static_cast<double>(w) / h;
            if (w > h) {
                // Fits the width first, then falls back to the height if the result is too tall. A
                // 400 by 200 picture in a 105 by 105 control becomes 105 by 52. A 300 by 200
                // picture in a 200 by 50 control first gives 200 by 133, which is too tall, and
                // ends as 75 by 50.
                w = cw;
                h = static_cast<int>(cw / aspect);
                if (h > ch) {
                    h = ch;
                    w = static_cast<int>(ch * aspect);
                }
            } else {
                h = ch;
                w = static_cast<int>(ch * aspect);
                if (w > cw) {
                    w = cw;
                    h = static_cast<int>(cw / aspect);
                }
            }
        } else {
            w = cw;
            h = ch;
        }
    }
    TRect r(0, 0, w, h);
    // A picture larger than the control gets a negative offset and loses the same amount on both
    // sides: a width of 205 in a control of 105 runs from -50 to 155. Right and bottom are
    // computed from the offset plus the size, so rounding cannot alter the size.
    if (FCenter) r = TRect((cw - w) / 2, (ch - h) / 2, (cw - w) / 2 + w, (ch - h) / 2 + h);
    return r;
}

void TImage::PictureChanged(TObject*) {
    // FDrawing marks changes this class causes itself. Without it, setting the transparency below
    // could call back into this method, and a change notice raised while painting would invalidate
    // the control again and keep it repainting.
    if (FDrawing) return;
    if (TGraphic* g = FPicture->Graphic(); g && g->Transparent() != FTransparent && dynamic_cast<TBitmap*>(g)) {
        FDrawing = true;
        g->SetTransparent(FTransparent);
        FDrawing = false;
    }
    if (FAutoSize && FPicture->Width() > 0 && FPicture->Height() > 0)
        SetBounds(FLeft, FTop, FPicture->Width(), FPicture->Height());
    Invalidate();
}

void TImage::Paint() {
    TGraphic* g = FPicture->Graphic();
    if (!g || g->Empty()) return;
    FDrawing = true;
    try {
        // The qualified call is needed because TImage::Canvas hides the inherited one and returns
        // the canvas of the picture's bitmap, not the control's. The catch block matters as much:
        // if FDrawing stayed true after an exception, PictureChanged would ignore later changes to
        // the picture.
        TGraphicControl::Canvas()->StretchDraw(DestRect(), g);
    } catch (...) {
        FDrawing = false;
        throw;
    }
    FDrawing = false;
}

// ===========================================================================
// TSplitter

KW_IMPLEMENT_CLASS(TSplitter)
void TSplitter::DescribeClass(TClassBuilder<TSplitter>& c) {
    c.Property("Align", &TSplitter::Align, &TSplitter::SetAlign).Default(alLeft);
    c.Property("AutoSnap", &TSplitter::AutoSnap, &TSplitter::SetAutoSnap).Default(true);
    c.Property("Beveled", &TSplitter::Beveled, &TSplitter::SetBeveled).Default(false);
    c.Property("Cursor", &TSplitter::Cursor, &TSplitter::SetCursor).Idents(&CursorIdents()).Default(crHSplit);
    c.Property("MinSize", &TSplitter::MinSize, &TSplitter::SetMinSize).Default(30);
    c.Property("ResizeStyle", &TSplitter::ResizeStyle, &TSplitter::SetResizeStyle).Default(rsPattern);
    c.Property("OnCanResize", &TSplitter::OnCanResize);
    c.Property("OnMoved", &TSplitter::OnMoved);
}

TSplitter::TSplitter(TComponent* AOwner) : TGraphicControl(AOwner) {
    FAlign = alLeft;
    FWidth = 3;
    FHeight = 100;
    FCursor = crHSplit;
}

void TSplitter::SetBeveled(bool v) {
    if (FBeveled == v) return;
    FBeveled = v;
    Invalidate();
}

void TSplitter::Paint() {
    TCanvas* c = Canvas();
    TRect r = ClientRect();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(Color());
    c->FillRect(r);
    if (!FBeveled) return;
    if (Horizontal())
        r = TRect(r.Left + (r.Width() > 2 ? 1 : 0), r.Top, r.Right - (r.Width() > 2 ? 1 : 0), r.Bottom);
    else
        r = TRect(r.Left, r.Top + (r.Height() > 2 ? 1 : 0), r.Right, r.Bottom - (r.Height() > 2 ? 1 : 0));
    Frame3D(c, r, clBtnHighlight, clBtnShadow, 1);
}

// The aligned control the splitter sits after: just before its leading edge
// (alLeft, alTop) or just past its trailing edge (alRight, alBottom).
TControl* TSplitter::FindNeighbour() const {
    if (!FParent) return nullptr;
    TPoint p;
    switch (FAlign) {
    // The probe is one pixel outside the splitter, halfway along its length. For an alLeft
    // splitter at Left 120 it lies at x 119, inside a neighbour that spans 0 to 120.
    case alLeft: p = TPoint(FLeft - 1, FTop + FHeight / 2); break;
    case alRight: p = TPoint(FLeft + FWidth, FTop + FHeight / 2); break;
    case alTop: p = TPoint(FLeft + FWidth / 2, FTop - 1); break;
    case alBottom: p = TPoint(FLeft + FWidth / 2, FTop + FHeight); break;
    default: return nullptr;
    }
    for (int i = 0; i < FParent->ControlCount(); ++i) {
        TControl* c = FParent->Controls(i);
        if (c == this || !c->Visible() || c->Align() != FAlign) continue;
        TRect r = c->BoundsRect();
        // A collapsed control is still found on its edge.
        if (r.Width() == 0) {
            // For alLeft with a neighbour collapsed at 0, the splitter is at 0 too and probes x
            // -1. The widened range of -1 to 1 contains that point, so the neighbour can be
            // dragged open again.
            r.Left -= 1;
            r.Right += 1;
        }
        if (r.Height() == 0) {
            r.Top -= 1;
            r.Bottom += 1;
        }
        if (p.x >= r.Left && p.x < r.Right && p.y >= r.Top && p.y < r.Bottom) return c;
    }
    return nullptr;
}

void TSplitter::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TGraphicControl::MouseDown(Button, Shift, X, Y);
    // The inherited call may run a handler that frees the splitter, so ControlAlive is asked
    // before members are touched.
    if (Button != mbLeft || !ControlAlive(this)) return;
    FControl = FindNeighbour();
    if (!FControl) return;
    // Asks to be told if the neighbour is destroyed during the drag; Notification then clears
    // FControl. MouseUp withdraws the request.
    FControl->FreeNotification(this);
    bool horizontal = Horizontal();
    // X and Y are relative to the splitter, which can itself move during a drag with rsUpdate.
    // Adding its position gives a parent coordinate that stays comparable from one mouse move to
    // the next.
    FDownPos = horizontal ? FLeft + X : FTop + Y;
    FStartSize = FNewSize = horizontal ? FControl->Width() : FControl->Height();
    // What the other controls on this axis leave, minus MinSize for the rest.
    TRect client = FParent->ClientRect();
    FParent->AdjustClientRect(client);
    // The splitter is not skipped in the loop, so its own thickness is subtracted too. With a
    // client width of 600, a splitter of 3 and an alRight control of 100, room is 497; with
    // MinSize 30 the neighbour may grow to 467. The max() below keeps the upper limit from
    // dropping under MinSize in a small parent.
    int room = horizontal ? client.Width() : client.Height();
    for (int i = 0; i < FParent->ControlCount(); ++i) {
        TControl* c = FParent->Controls(i);
        if (c == FControl || !c->Visible()) continue;
        TAlign a = c->Align();
        if (horizontal && (a == alLeft || a == alRight)) room -= c->Width();
        if (!horizontal && (a == alTop || a == alBottom)) room -= c->Height();
    }
    FMaxSize = std::max(room - FMinSize, FMinSize);
    FSizing = true;
    if (FResizeStyle == rsLine || FResizeStyle == rsPattern) {
        FLineAt = LinePosition();
        ToggleLine();
    }
}

int TSplitter::NewSizeAt(int parentCoord) const {
    int delta = parentCoord - FDownPos;
    // For alRight and alBottom the neighbour lies on the far side, so moving towards it makes it
    // smaller. From a start size of 150, a move of -52 gives 98 for alLeft and 202 for alRight. A
    // result of 20 with MinSize 30 becomes 0 with AutoSnap and 30 without.
    int size = (FAlign == alLeft || FAlign == alTop) ? FStartSize + delta : FStartSize - delta;
    size = std::min(size, FMaxSize);
    if (size < FMinSize) size = FAutoSnap ? 0 : FMinSize;
    return size;
}

// Where the splitter would sit with the control at FNewSize (parent coordinates).
int TSplitter::LinePosition() const {
    if (!FControl) return 0;
    switch (FAlign) {
    case alLeft: return FControl->Left() + FNewSize;
    case alRight: return FControl->Left() + FControl->Width() - FNewSize - FWidth;
    case alTop: return FControl->Top() + FNewSize;
    case alBottom: return FControl->Top() + FControl->Height() - FNewSize - FHeight;
    default: return 0;
    }
}

// The drag line is inverted onto the parent, so drawing it twice removes it.
void TSplitter::ToggleLine() {
    if (!FParent || !FParent->HandleAllocated()) return;
    HWND wnd = FParent->WindowHandle();
    HDC dc = GetDC(wnd);
    if (!dc) return;
    if (Horizontal())
        PatBlt(dc, FLineAt, FTop, FWidth, FHeight, DSTINVERT);
    else
        PatBlt(dc, FLeft, FLineAt, FWidth, FHeight, DSTINVERT);
    ReleaseDC(wnd, dc);
    // Flipped just after a line was really drawn or erased, so it stays false if the parent has no
    // window or no DC. Callers must leave FLineAt alone between drawing and erasing, or the second
    // inversion would hit other pixels.
    FLineVisible = !FLineVisible;
}

bool TSplitter::ApplySize(int size) {
    if (!FControl) return false;
    int current = Horizontal() ? FControl->Width() : FControl->Height();
    // An unchanged size ends here, so a click without movement does not fire OnMoved.
    if (size == current) return false;
    if (Horizontal())
        FControl->SetWidth(size);
    else
        FControl->SetHeight(size);
    if (FParent) FParent->Update();
    OnMoved(this);
    return true;
}

void TSplitter::MouseMove(TShiftState Shift, int X, int Y) {
    TGraphicControl::MouseMove(Shift, X, Y);
    if (!FSizing || !FControl || !ControlAlive(this)) return;
    int size = NewSizeAt(Horizontal() ? FLeft + X : FTop + Y);
    bool accept = true;
    // The handler gets the size after NewSizeAt has applied the limits and the snap, and what it
    // writes back is used as it stands. Refusing leaves FNewSize at the last accepted size, which
    // is what MouseUp applies.
    OnCanResize(this, size, accept);
    if (!accept || size == FNewSize) return;
    FNewSize = size;
    if (FResizeStyle == rsUpdate) {
        ApplySize(size);
    } else if (FLineVisible) {
        // Erase at the old position, move, draw at the new one: the first call needs the old
        // FLineAt.
        ToggleLine();
        FLineAt = LinePosition();
        ToggleLine();
    }
}

void TSplitter::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    bool sizing = FSizing;
    // Cleared before anything else, so a mouse move that arrives while the size is applied no
    // longer counts as dragging. The line is erased before the resize, because inverting it after
    // the parent has repainted would leave a mark. FControl is tested again since an OnMoved
    // handler may have freed the neighbour.
    FSizing = false;
    if (sizing) {
        if (FLineVisible) ToggleLine();
        if (FResizeStyle != rsUpdate) ApplySize(FNewSize);
        if (FControl) FControl->RemoveFreeNotification(this);
        FControl = nullptr;
    }
    if (ControlAlive(this)) TGraphicControl::MouseUp(Button, Shift, X, Y);
}

void TSplitter::Notification(TComponent* AComponent, TOperation Operation) {
    TGraphicControl::Notification(AComponent, Operation);
    // Ends the drag without applying a size; MouseMove and MouseUp then see FSizing false and
    // leave the neighbour alone.
    if (Operation == opRemove && AComponent == FControl) {
        FControl = nullptr;
        FSizing = false;
        FLineVisible = false;
    }
}

// ===========================================================================
// THeader

namespace {
constexpr int DefaultSectionWidth = 100;
}

KW_IMPLEMENT_CLASS(THeader)
void THeader::DescribeClass(TClassBuilder<THeader>& c) { c.Property("Sections", &THeader::Sections, &THeader::SetSections); }

THeader::THeader(TComponent* AOwner) : TCustomControl(AOwner), FSections(new TStringList) {
    FWidth = 250;
    FHeight = 25;
    // The cast is needed because FSections is declared as TStrings, while the hook is set on the
    // TStringList made above. Through it, edits made directly on Sections() also reach
    // SectionsChanged.
    static_cast<TStringList*>(FSections)->OnChange = TNotifyEvent(this, &THeader::SectionsChanged);
}

THeader::~THeader() { delete FSections; }

void THeader::SetSections(TStrings* v) { FSections->Assign(v); }

int THeader::SectionCount() const { return FSections->Count(); }

void THeader::SectionsChanged(TObject*) {
    // Keeps one width per section. Existing widths stay with their index, not their caption, and
    // new entries get the default: 80 and 120 become 80, 120 and 100 when a third section is
    // added. Removing sections drops widths from the end.
    FWidths.resize(static_cast<size_t>(FSections->Count()), DefaultSectionWidth);
    Invalidate();
}

int THeader::SectionWidth(int Index) const {
    if (Index < 0 || Index >= static_cast<int>(FWidths.size())) return 0;
    return FWidths[static_cast<size_t>(Index)];
}

void THeader::SetSectionWidth(int Index, int Width) {
    if (Index < 0 || Index >= static_cast<int>(FWidths.size())) return;
    FWidths[static_cast<size_t>(Index)] = std::max(0, Width);
    Invalidate();
}

void THeader::Paint() {
    TCanvas* c = Canvas();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clBtnFace);
    c->FillRect(ClientRect());
    c->Font()->Assign(Font());
    int x = 0;
    for (int i = 0; i < SectionCount(); ++i) {
        // x carries the sum of the widths so far, so widths of 80 and 120 give sections at 0 to 80
        // and 80 to 200. The space to the right of the last section keeps the plain face colour
        // filled in above.
        RECT r{x, 0, x + SectionWidth(i), Height()};
        DrawEdge(c->Handle(), &r, EDGE_RAISED, BF_RECT);
        RECT text{r.left + 4, r.top, r.right - 2, r.bottom};
        SetBkMode(c->Handle(), TRANSPARENT);
        DrawText(c->Handle(), FSections->Strings(i).c_str(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        x += SectionWidth(i);
    }
}
