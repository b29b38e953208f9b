// StdScrollBar: TScrollBar, the class library's scroll-bar control, built on
// the "SCROLLBAR" window class. Its position moves by SmallChange and
// LargeChange on the bar's requests; OnScroll sees (and may change) each new
// position before it is taken, and OnChange fires on every change of
// Position, from the user or from code.
#pragma once

#include "platform/win/Controls.h"

enum TScrollBarKind { sbHorizontal, sbVertical };
KW_ENUM_INFO(TScrollBarKind, sbHorizontal, sbVertical)
enum TScrollCode { scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack, scTop, scBottom, scEndScroll };
KW_ENUM_INFO(TScrollCode, scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack, scTop, scBottom,
             scEndScroll)
using TScrollBarInc = int;
using TScrollEvent = TClosure<TObject*, TScrollCode, int&>;

class TScrollBar : public TWinControl {
    KW_CLASS(TScrollBar, TWinControl)
public:
    explicit TScrollBar(TComponent* AOwner);

    TScrollBarKind Kind() const { return FKind; }
    void SetKind(TScrollBarKind v);
    int Min() const { return FMin; }
    void SetMin(int v) { SetParams(FPosition, v, FMax); }
    int Max() const { return FMax; }
    void SetMax(int v) { SetParams(FPosition, FMin, v); }
    int Position() const { return FPosition; }
    void SetPosition(int v) { SetParams(v, FMin, FMax); }
    // The thumb's share of the range (0: a fixed-size thumb). The highest
    // position is then Max - PageSize + 1.
    int PageSize() const { return FPageSize; }
    void SetPageSize(int v);
    TScrollBarInc SmallChange() const { return FSmallChange; }
    void SetSmallChange(TScrollBarInc v) { FSmallChange = v; }
    TScrollBarInc LargeChange() const { return FLargeChange; }
    void SetLargeChange(TScrollBarInc v) { FLargeChange = v; }
    // Sets the three at once; raises EInvalidOperation when AMax < AMin. The
    // position is clamped into the range.
    void SetParams(int APosition, int AMin, int AMax);

    TNotifyEvent OnChange;
    TScrollEvent OnScroll;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void Dispatch(TMessage& Message) override;
    virtual void Change();
    virtual void Scroll(TScrollCode ScrollCode, int& ScrollPos);

private:
    void DoScroll(TMessage& Message);
    int HighestPosition() const;
    void UpdateBar();
    TScrollBarKind FKind = sbHorizontal;
    int FMin = 0;
    int FMax = 100;
    int FPosition = 0;
    int FPageSize = 0;
    TScrollBarInc FSmallChange = 1;
    TScrollBarInc FLargeChange = 1;
};
