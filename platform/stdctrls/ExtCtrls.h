// ExtCtrls: the timer component, the panel, and the extra controls forms
// place: bevel, shape, image, splitter and a simple header.
#pragma once

#include "platform/win/Controls.h"
#include "platform/win/WinUser.h"

#include <vector>

// Fires OnTimer every Interval milliseconds on the main thread, through the
// message queue (so also inside modal loops). Changing Enabled or Interval
// restarts the countdown; a change made inside OnTimer applies from the next
// tick. Interval 0 or no OnTimer: stopped. Late ticks never pile up. An
// Interval below the window timers' 10 ms minimum ticks first at once (the
// next turn of the message loop), which makes the 1 ms one-shot a zero-delay
// shot; later ticks come every 10 ms.
class TTimer : public TComponent {
    KW_CLASS(TTimer, TComponent)
public:
    explicit TTimer(TComponent* AOwner);
    ~TTimer() override;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool v);
    Cardinal Interval() const { return FInterval; }
    void SetInterval(Cardinal v);
    TNotifyEvent OnTimer() const { return FOnTimer; }
    void SetOnTimer(TNotifyEvent v);
    void Loaded() override;

protected:
    virtual void Timer();

private:
    static void TimerProc(HWND, UINT, UINT_PTR, DWORD);
    void UpdateTimer();
    bool FEnabled = true;
    Cardinal FInterval = 1000;
    TNotifyEvent FOnTimer;
    UINT_PTR FTimerId = 0;
};

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
KW_ENUM_INFO(TBevelCut, bvNone, bvLowered, bvRaised, bvSpace)
using TBevelWidth = int;

// A container with optional bevels and a centred caption; its client area for
// alignment is inset by the border and bevel widths.
// Color clNone leaves it transparent: only the bevels and the caption draw.
class TCustomPanel : public TCustomControl {
    KW_CLASS(TCustomPanel, TCustomControl)
public:
    explicit TCustomPanel(TComponent* AOwner);

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment v);
    TBevelCut BevelInner() const { return FBevelInner; }
    void SetBevelInner(TBevelCut v);
    TBevelCut BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TBevelCut v);
    int BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(int v);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle v);
    bool FullRepaint = true;
    bool Locked = false;
    bool ParentBackground = false;

    void AdjustClientRect(TRect& Rect) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;

private:
    void Changed() override;
    TAlignment FAlignment = taCenter;
    TBevelCut FBevelInner = bvNone;
    TBevelCut FBevelOuter = bvRaised;
    int FBevelWidth = 1;
    TBorderStyle FBorderStyle = bsNone;
};

class TPanel : public TCustomPanel {
    KW_CLASS(TPanel, TCustomPanel)
public:
    explicit TPanel(TComponent* AOwner) : TCustomPanel(AOwner) {}
};

// Draws a 1..Width ring, top-left in one colour, bottom-right in the other,
// and shrinks Rect by it.
void Frame3D(TCanvas* Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, int Width);

// --- bevel --------------------------------------------------------------------
enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
KW_ENUM_INFO(TBevelShape, bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer)
enum TBevelStyle { bsLowered, bsRaised };
KW_ENUM_INFO(TBevelStyle, bsLowered, bsRaised)

// An etched box, frame or line: shadow and highlight, swapped when raised.
// Lines are 2 pixels: the top, bottom, left or right edge of the control.
class TBevel : public TGraphicControl {
    KW_CLASS(TBevel, TGraphicControl)
public:
    explicit TBevel(TComponent* AOwner);
    TBevelShape Shape() const { return FShape; }
    void SetShape(TBevelShape v);
    TBevelStyle Style() const { return FStyle; }
    void SetStyle(TBevelStyle v);

protected:
    void Paint() override;

private:
    TBevelShape FShape = bsBox;
    TBevelStyle FStyle = bsLowered;
};

// --- shape --------------------------------------------------------------------
enum TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };
KW_ENUM_INFO(TShapeType, stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle)

// A figure drawn with Pen and Brush inside the control; the square kinds
// take the shorter side and sit centred.
class TShape : public TGraphicControl {
    KW_CLASS(TShape, TGraphicControl)
public:
    explicit TShape(TComponent* AOwner);
    ~TShape() override;
    TShapeType Shape() const { return FShape; }
    void SetShape(TShapeType v);
    TBrush* Brush() const { return FBrush; }
    void SetBrush(TBrush* v) { FBrush->Assign(v); }
    TPen* Pen() const { return FPen; }
    void SetPen(TPen* v) { FPen->Assign(v); }

protected:
    void Paint() override;

private:
    void StyleChanged(TObject*);
    TShapeType FShape = stRectangle;
    TBrush* FBrush;
    TPen* FPen;
};

// --- image --------------------------------------------------------------------

// Shows a picture: at its own size from the top-left, centred, stretched to
// the control, or (Proportional) scaled down keeping its aspect. AutoSize
// sizes the control to the picture. Canvas draws on the picture's bitmap,
// making one of the control's size when the picture is empty.
class TImage : public TGraphicControl {
    KW_CLASS(TImage, TGraphicControl)
public:
    explicit TImage(TComponent* AOwner);
    ~TImage() override;
    TPicture* Picture() const { return FPicture; }
    void SetPicture(TPicture* v);
    // Raises EInvalidOperation when the picture holds something other than a bitmap.
    TCanvas* Canvas();
    bool Stretch() const { return FStretch; }
    void SetStretch(bool v);
    bool Center() const { return FCenter; }
    void SetCenter(bool v);
    bool Proportional() const { return FProportional; }
    void SetProportional(bool v);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool v);
    void SetAutoSize(bool v) override;
    // Where the picture lands in the control.
    TRect DestRect() const;

protected:
    void Paint() override;
    bool CanAutoSize(int& NewWidth, int& NewHeight) override;

private:
    void PictureChanged(TObject*);
    TPicture* FPicture;
    bool FStretch = false;
    bool FCenter = false;
    bool FProportional = false;
    bool FTransparent = false;
    bool FDrawing = false;
};

// --- splitter -----------------------------------------------------------------
enum TResizeStyle { rsNone, rsLine, rsUpdate, rsPattern };
KW_ENUM_INFO(TResizeStyle, rsNone, rsLine, rsUpdate, rsPattern)
using TSplitterCanResizeEvent = TClosure<TObject*, int&, bool&>;

// A bar aligned beside another aligned control; dragging it resizes that
// control (the one it sits after in the alignment order) between MinSize and
// what leaves MinSize for the rest of the parent. rsUpdate resizes while
// dragging; rsLine and rsPattern show an inverted line and resize on release;
// rsNone resizes on release only. OnCanResize may change or refuse each new
// size; OnMoved follows each applied change. AutoSnap collapses the control
// when it is dragged below MinSize.
class TSplitter : public TGraphicControl {
    KW_CLASS(TSplitter, TGraphicControl)
public:
    explicit TSplitter(TComponent* AOwner);
    int MinSize() const { return FMinSize; }
    void SetMinSize(int v) { FMinSize = v < 1 ? 1 : v; }
    TResizeStyle ResizeStyle() const { return FResizeStyle; }
    void SetResizeStyle(TResizeStyle v) { FResizeStyle = v; }
    bool AutoSnap() const { return FAutoSnap; }
    void SetAutoSnap(bool v) { FAutoSnap = v; }
    bool Beveled() const { return FBeveled; }
    void SetBeveled(bool v);
    TNotifyEvent OnMoved;
    // Sees each new size of the neighbour (and hides the control's own
    // OnCanResize, which is about the splitter's size).
    TSplitterCanResizeEvent OnCanResize;

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    bool Horizontal() const { return FAlign == alLeft || FAlign == alRight; }
    TControl* FindNeighbour() const;
    int NewSizeAt(int parentCoord) const;
    bool ApplySize(int size);
    void ToggleLine();
    int LinePosition() const;
    TControl* FControl = nullptr;    // the control being resized
    int FDownPos = 0;                // parent coordinate of the press
    int FStartSize = 0;
    int FMaxSize = 0;
    int FNewSize = 0;
    bool FLineVisible = false;
    int FLineAt = 0;
    bool FSizing = false;
    int FMinSize = 30;
    TResizeStyle FResizeStyle = rsPattern;
    bool FAutoSnap = true;
    bool FBeveled = false;
};

// --- header -------------------------------------------------------------------
// A row of raised sections with captions (Sections) and widths (SectionWidth).
class THeader : public TCustomControl {
    KW_CLASS(THeader, TCustomControl)
public:
    explicit THeader(TComponent* AOwner);
    ~THeader() override;
    TStrings* Sections() const { return FSections; }
    void SetSections(TStrings* v);
    int SectionCount() const;
    // 0 for an index out of range; a new width repaints.
    int SectionWidth(int Index) const;
    void SetSectionWidth(int Index, int Width);

protected:
    void Paint() override;

private:
    void SectionsChanged(TObject*);
    TStrings* FSections;
    std::vector<int> FWidths;
};
