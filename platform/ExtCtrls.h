// ExtCtrls: the timer component and the panel.
#pragma once

#include "platform/Controls.h"
#include "platform/WinUser.h"

// Fires OnTimer every Interval milliseconds on the main thread, through the
// message queue (so also inside modal loops). Changing Enabled or Interval
// restarts the countdown; a change made inside OnTimer applies from the next
// tick. Interval 0 or no OnTimer: stopped. Late ticks never pile up.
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
    void Changed();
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
