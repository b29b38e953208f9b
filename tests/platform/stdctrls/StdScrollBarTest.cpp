// Tests of TScrollBar: position changes from code and from the bar fire
// OnChange, OnScroll sees each request and may change the new position, the
// thumb's full 32-bit position reaches the control, and the kind and range
// rules hold.
#include "platform/stdctrls/StdScrollBar.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/win/Forms.h"
#include "platform/win/ScrollBarControl.h"
#include "platform/rtl/SysUtils.h"
#include "platform/kernel/WinBase.h"

#include "support/FormTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Recorder : TObject {
    std::vector<std::string> events;
    TScrollBar* bar = nullptr;
    int clampTo = -1;   // OnScroll changes the new position to this when set
    void Changed(TObject*) { events.push_back("change:" + std::to_string(bar->Position())); }
    void Scrolled(TObject*, TScrollCode code, int& pos) {
        events.push_back("scroll:" + std::to_string(static_cast<int>(code)) + ":" + std::to_string(pos));
        if (clampTo >= 0 && pos > clampTo) pos = clampTo;
    }
};

class ScrollBarControlClassTest : public FormTest {
protected:
    ScrollBarControlClassTest() { FNow = 5000000; }
    void SetUp() override {
        FormTest::SetUp();
        FForm = NewForm<TForm>(nullptr);
        FForm->SetBorderStyle(bsNone);
        FForm->SetBounds(100, 100, 300, 200);
        FBar = new TScrollBar(FForm);
        FBar->SetParent(FForm);
        FBar->SetBounds(10, 10, 200, 17);
        FRec.bar = FBar;
        FBar->OnChange = TNotifyEvent(&FRec, &Recorder::Changed);
        FBar->OnScroll = TScrollEvent(&FRec, &Recorder::Scrolled);
        FForm->Show();
        Settle();
    }
    void ClickAt(int x, int y) {
        POINT p{100 + x, 100 + y};
        InputMouseMove(p);
        InputMouseButton(p, MouseButton::Left, true);
        Settle();
        InputMouseButton(p, MouseButton::Left, false);
        Settle();
    }
    std::vector<std::string> Take() {
        std::vector<std::string> r;
        r.swap(FRec.events);
        return r;
    }

    TScrollBar* FBar = nullptr;
    Recorder FRec;
};

using Events = std::vector<std::string>;

TEST_F(ScrollBarControlClassTest, PositionFromCodeIsClampedAndFiresOnChangeOnlyWhenItMoves) {
    FBar->SetPosition(40);
    FBar->SetPosition(40);
    FBar->SetPosition(500);    // clamped to Max
    FBar->SetMin(10);          // no move: 100 stays inside
    FBar->SetMax(50);          // pulls the position down
    EXPECT_EQ(Take(), (Events{"change:40", "change:100", "change:50"}));
    EXPECT_EQ(GetScrollPos(FBar->Handle(), SB_CTL), 50);
    int mn = 0, mx = 0;
    GetScrollRange(FBar->Handle(), SB_CTL, &mn, &mx);
    EXPECT_EQ(mn, 10);
    EXPECT_EQ(mx, 50);

    // A page lowers the highest position to Max - PageSize + 1.
    FBar->SetPageSize(11);
    EXPECT_EQ(FBar->Position(), 40);
    EXPECT_EQ(Take(), Events{"change:40"});
    EXPECT_THROW(FBar->SetParams(0, 60, 50), EInvalidOperation);
    EXPECT_THROW(FBar->SetPageSize(100), EInvalidOperation);
    EXPECT_EQ(FBar->Min(), 10);
    EXPECT_EQ(FBar->Max(), 50);
}

TEST_F(ScrollBarControlClassTest, ClicksOnArrowsAndTrackMoveBySmallAndLargeChange) {
    FBar->SetSmallChange(2);
    FBar->SetLargeChange(25);
    Take();
    ClickAt(10 + 200 - 5, 18);   // right arrow
    EXPECT_EQ(Take(), (Events{"scroll:1:2", "change:2", "scroll:8:2"}));
    ClickAt(10 + 150, 18);       // track right of the thumb
    EXPECT_EQ(Take(), (Events{"scroll:3:27", "change:27", "scroll:8:27"}));
    // OnScroll may hold the position back.
    FRec.clampTo = 30;
    ClickAt(10 + 170, 18);
    EXPECT_EQ(FBar->Position(), 30);
    ClickAt(10 + 5, 18);         // left arrow
    EXPECT_EQ(FBar->Position(), 28);
}

TEST_F(ScrollBarControlClassTest, ThumbDragFollowsTheFullPositionAndKeysScroll) {
    FBar->SetParams(0, 0, 100000);
    FBar->SetWidth(217);
    Settle();
    Take();
    // Thumb at the start of the 183-px track (17 px wide); drag it half the 166-px travel.
    POINT start{100 + 10 + 17 + 5, 100 + 18};
    InputMouseButton(start, MouseButton::Left, true);
    Settle();
    InputMouseMove(POINT{start.x + 83, start.y});
    Settle();
    InputMouseButton(POINT{start.x + 83, start.y}, MouseButton::Left, false);
    Settle();
    EXPECT_EQ(Take(), (Events{"scroll:5:50000", "change:50000", "scroll:4:50000", "scroll:8:50000"}));

    FBar->SetFocus();
    InputKey(VK_END, true);
    InputKey(VK_END, false);
    Settle();
    EXPECT_EQ(FBar->Position(), 100000);
}

TEST_F(ScrollBarControlClassTest, KindTurnsTheBarAndStreams) {
    FBar->SetKind(sbVertical);
    EXPECT_EQ(FBar->Width(), 17);
    EXPECT_EQ(FBar->Height(), 200);
    EXPECT_TRUE(GetWindowLong(FBar->Handle(), GWL_STYLE) & SBS_VERT);

    TMemoryStream stream;
    FBar->SetParams(30, 5, 60);
    stream.WriteComponent(FBar);
    stream.SetPosition(0);
    auto* copy = new TScrollBar(FForm);
    stream.ReadComponent(copy);
    EXPECT_EQ(copy->Kind(), sbVertical);
    EXPECT_EQ(copy->Min(), 5);
    EXPECT_EQ(copy->Max(), 60);
    EXPECT_EQ(copy->Position(), 30);
}

// A control with a bar of its own: the press reaches the non-client bar
// through the control's message chain, and its WM_VSCROLL comes back to it.
class TScrolledBox : public TCustomControl {
    KW_CLASS(TScrolledBox, TCustomControl)
public:
    explicit TScrolledBox(TComponent* AOwner) : TCustomControl(AOwner) {}
    std::vector<int> codes;

protected:
    void CreateParams(TCreateParams& Params) override {
        TCustomControl::CreateParams(Params);
        Params.Style |= WS_VSCROLL;
    }
    void Dispatch(TMessage& Message) override {
        if (Message.Msg == WM_VSCROLL) {
            codes.push_back(LOWORD(Message.WParam));
            return;
        }
        TCustomControl::Dispatch(Message);
    }
};
KW_IMPLEMENT_CLASS(TScrolledBox)
void TScrolledBox::DescribeClass(TClassBuilder<TScrolledBox>&) {}

TEST_F(ScrollBarControlClassTest, AControlsOwnBarScrollsThroughItsMessageChain) {
    auto* box = new TScrolledBox(FForm);
    box->SetParent(FForm);
    box->SetBounds(10, 40, 100, 100);
    Settle();
    EXPECT_EQ(box->ClientWidth(), 100 - 17);
    ClickAt(10 + 100 - 8, 40 + 100 - 5);   // the down arrow
    EXPECT_EQ(box->codes, (std::vector<int>{SB_LINEDOWN, SB_ENDSCROLL}));
}

}  // namespace
