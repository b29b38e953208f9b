// StdScrollBar: TScrollBar on the "SCROLLBAR" window class.
#include "platform/stdctrls/StdScrollBar.h"

#include "platform/win/ScrollBarControl.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>

namespace {
// Form resources name this class.
const bool gStdScrollBarRegistered = [] {
    // The bool exists only so that this call runs during static initialization.
    RegisterClasses({TScrollBar::StaticClass()});
    return true;
}();
}  // namespace

KW_IMPLEMENT_CLASS(TScrollBar)
void TScrollBar::DescribeClass(TClassBuilder<TScrollBar>& c) {
    // These defaults repeat the field initializers in the header and the FTabStop set in the
    // constructor; change them together.
    c.Property("Kind", &TScrollBar::Kind, &TScrollBar::SetKind).Default(sbHorizontal);
    c.Property("LargeChange", &TScrollBar::LargeChange, &TScrollBar::SetLargeChange).Default(1);
    c.Property("Max", &TScrollBar::Max, &TScrollBar::SetMax).Default(100);
    c.Property("Min", &TScrollBar::Min, &TScrollBar::SetMin).Default(0);
    c.Property("PageSize", &TScrollBar::PageSize, &TScrollBar::SetPageSize).Default(0);
    c.Property("Position", &TScrollBar::Position, &TScrollBar::SetPosition).Default(0);
    c.Property("SmallChange", &TScrollBar::SmallChange, &TScrollBar::SetSmallChange).Default(1);
    c.Property("TabStop", &TScrollBar::TabStop, &TScrollBar::SetTabStop).Default(true);
    c.Property("OnChange", &TScrollBar::OnChange);
    c.Property("OnScroll", &TScrollBar::OnScroll);
}

TScrollBar::TScrollBar(TComponent* AOwner) : TWinControl(AOwner) {
    // No mouse capture of the control's own: the bar holds the mouse while it tracks.
    ControlStyle = TControlStyle{csFramed, csDoubleClicks, csOpaque};
    FWidth = 121;
    FHeight = GetSystemMetrics(SM_CYHSCROLL);
    FTabStop = true;
}

void TScrollBar::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    RegisterScrollBarClass();
    CreateSubClass(Params, "SCROLLBAR");
    // The kind becomes a window style only here, at creation, which is why SetKind has to recreate
    // the window.
    Params.Style |= FKind == sbVertical ? SBS_VERT : SBS_HORZ;
}

void TScrollBar::CreateWnd() {
    TWinControl::CreateWnd();
    UpdateBar();
}

void TScrollBar::UpdateBar() {
    // Setters may run before there is a window. The fields then hold the values, and CreateWnd
    // calls here again once the window exists.
    if (!HandleAllocated()) return;
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = FMin;
    si.nMax = FMax;
    si.nPage = static_cast<UINT>(FPageSize);
    si.nPos = FPosition;
    ::SetScrollInfo(WindowHandle(), SB_CTL, &si, TRUE);
}

void TScrollBar::SetKind(TScrollBarKind v) {
    if (FKind == v) return;
    FKind = v;
    // Width and height trade places, so a 121 by 17 bar becomes 17 by 121. While loading, the
    // bounds are left as they are.
    if (!ComponentState().Contains(csLoading)) SetBounds(FLeft, FTop, FHeight, FWidth);
    RecreateWnd();
}

// With Min 0, Max 100 and PageSize 10 the result is 91, so the page covers 91 to 100. The std::max
// keeps the result from falling below Min, as std::clamp in SetParams needs ordered bounds.
int TScrollBar::HighestPosition() const { return FPageSize > 0 ? std::max(FMin, FMax - FPageSize + 1) : FMax; }

void TScrollBar::SetParams(int APosition, int AMin, int AMax) {
    if (AMax < AMin) throw EInvalidOperation("Scroll bar property out of range");
    bool rangeChanged = AMin != FMin || AMax != FMax;
    FMin = AMin;
    FMax = AMax;
    // The page must shrink to the new range before HighestPosition uses it for the clamp below.
    if (FPageSize > FMax - FMin + 1) FPageSize = FMax - FMin + 1;
    int pos = std::clamp(APosition, FMin, HighestPosition());
    bool moved = pos != FPosition;
    FPosition = pos;
    if (rangeChanged || moved) UpdateBar();
    // Comes last so that an OnChange handler reads the new range and position. Lowering Max from
    // 100 to 50 with Position at 80 moves it to 50 and fires OnChange; setting the same position
    // again fires nothing.
    if (moved) Change();
}

void TScrollBar::SetPageSize(int v) {
    // The range counts both ends, so 0 to 100 allows a page of up to 101. The sum is done in long
    // long because FMax - FMin can exceed int.
    if (v < 0 || static_cast<long long>(v) > static_cast<long long>(FMax) - FMin + 1)
        throw EInvalidOperation("Scroll bar property out of range");
    if (v == FPageSize) return;
    FPageSize = v;
    // SetParams below skips its own update when neither range nor position changes, so the new
    // page needs this call.
    UpdateBar();
    SetParams(FPosition, FMin, FMax);   // a larger page lowers the highest position
}

void TScrollBar::Change() {
    if (OnChange) OnChange(this);
}

void TScrollBar::Scroll(TScrollCode ScrollCode, int& ScrollPos) {
    if (OnScroll) OnScroll(this, ScrollCode, ScrollPos);
}

void TScrollBar::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CN_HSCROLL:
    case CN_VSCROLL: DoScroll(Message); return;
    default: break;
    }
    TWinControl::Dispatch(Message);
}

void TScrollBar::DoScroll(TMessage& Message) {
    // Wide, so a step past the ends of int cannot overflow.
    long long pos = FPosition;
    TScrollCode code = scEndScroll;
    switch (LOWORD(Message.WParam)) {
    case SB_LINEUP: code = scLineUp; pos -= FSmallChange; break;
    case SB_LINEDOWN: code = scLineDown; pos += FSmallChange; break;
    case SB_PAGEUP: code = scPageUp; pos -= FLargeChange; break;
    case SB_PAGEDOWN: code = scPageDown; pos += FLargeChange; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
        code = LOWORD(Message.WParam) == SB_THUMBTRACK ? scTrack : scPosition;
        // The message carries 16 bits; the bar knows the whole value.
        SCROLLINFO si;
        si.fMask = SIF_TRACKPOS;
        pos = HandleAllocated() && ::GetScrollInfo(WindowHandle(), SB_CTL, &si) ? si.nTrackPos : HIWORD(Message.WParam);
        break;
    }
    case SB_TOP: code = scTop; pos = FMin; break;
    case SB_BOTTOM: code = scBottom; pos = FMax; break;
    case SB_ENDSCROLL: code = scEndScroll; break;
    default: return;
    }
    // The clamp is to Max, not to the highest position: with Max 100 and PageSize 10, SB_BOTTOM
    // shows OnScroll 100, and SetPosition then takes 91. A value the handler changes is clamped
    // there too.
    int scrollPos = static_cast<int>(std::clamp<long long>(pos, FMin, FMax));
    Scroll(code, scrollPos);
    SetPosition(scrollPos);
    Message.Result = 0;
}
