// The splitter and the size panel on a headless form, driven by the mouse
// through the window layer: bar limits and percentages, the hot spot,
// locked bars, live and masked drags, Esc, resizing with a fixed pane, the
// pane controls' streaming, and the size panel's drags, margins and hot spot.
#include "controls/KwSplit.h"

#include "platform/StdCtrls.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/win/Forms.h"

#include "support/ComponentText.h"
#include "support/FormTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Event sink for the splitter tests. A test points splitter at the control under test before
// binding Changed, because Changed reads the position through that pointer. The handlers are bound
// to an object on the test's stack, so it has to outlive the events it is meant to see.
struct Events : TObject {
    std::vector<int> positions;
    int clicks = 0;
    bool refuse = false;
    TKwSplitter* splitter = nullptr;
    // Stores the position as it stands when the event fires, so the vector shows both how often a
    // change was reported and in which order the bar moved.
    void Changed(TObject*) { positions.push_back(splitter->Position()); }
    // The answer goes back through the reference: with refuse set, allow becomes false and the bar
    // has to stay where it is.
    void Changing(TObject*, int, bool& allow) { allow = !refuse; }
    void HotSpot(TObject*) { ++clicks; }
};

// A panel, a splitter and a size panel whose form narrows the widths their Constraints allow.
class TLimitedPanelsForm : public TForm {
    KW_CLASS(TLimitedPanelsForm, TForm)
public:
    explicit TLimitedPanelsForm(TComponent* AOwner) : TForm(AOwner) {}
    TKwPanel* Plain = nullptr;
    TKwSplitter* Split = nullptr;
    TKwSizePanel* Sized = nullptr;
    // Writes just the maximum width and leaves the other three limits as they arrive. 90 lies
    // below the 200 the test asks for and below the 300 stored on Plain, so a width of 90 can come
    // from nowhere but this handler.
    void LimitWidth(TObject*, int&, int&, int& MaxWidth, int&) { MaxWidth = 90; }
};

KW_IMPLEMENT_CLASS(TLimitedPanelsForm)
void TLimitedPanelsForm::DescribeClass(TClassBuilder<TLimitedPanelsForm>& c) {
    // The names given here must match the object names in the form resource, since loading fills
    // the pointers by name.
    c.Field("Plain", &TLimitedPanelsForm::Plain);
    c.Field("Split", &TLimitedPanelsForm::Split);
    c.Field("Sized", &TLimitedPanelsForm::Sized);
    // Registered by name so that OnConstrainedResize = LimitWidth in the resource can be resolved
    // to this method.
    c.Method("LimitWidth", &TLimitedPanelsForm::LimitWidth);
}

// Registration runs as the initializer of a namespace-scope constant, so the resource is known
// before a test body asks NewForm for it. Plain also stores its own Constraints.MaxWidth of 300,
// which makes it the case where a stored limit and the handler's limit meet.
const bool gLimitedPanelsForm = RegisterFormResource("TLimitedPanelsForm", R"(object LimitedPanelsForm: TLimitedPanelsForm
  Left = 0
  Top = 0
  BorderStyle = bsNone
  ClientWidth = 400
  ClientHeight = 300
  object Plain: TKwPanel
    Left = 0
    Top = 0
    Width = 60
    Height = 40
    Constraints.MaxWidth = 300
    OnConstrainedResize = LimitWidth
  end
  object Split: TKwSplitter
    Left = 0
    Top = 50
    Width = 60
    Height = 40
    OnConstrainedResize = LimitWidth
  end
  object Sized: TKwSizePanel
    Left = 0
    Top = 100
    Width = 60
    Height = 40
    OnConstrainedResize = LimitWidth
  end
end
)");

class KwSplitTest : public FormTest {
protected:
    // A form without a border has a client area equal to its bounds, 400 x 300. The rectangles
    // written out in the tests rely on that size, and the form has to be shown before its pixels
    // can be read.
    void SetUp() override {
        FormTest::SetUp();
        FForm = NewForm<TForm>(nullptr);
        FForm->SetBorderStyle(bsNone);
        FForm->SetBounds(0, 0, 400, 300);
        FForm->Show();
        Settle();
    }
    // Places the splitter 17 pixels below the form's top, so a point of the splitter and the same
    // point of the form differ by 17 in y, and code that mixes up the two systems shows. Splitters
    // made in one test cover the same spot, so the loops that use the mouse delete theirs before
    // making the next.
    TKwSplitter* Splitter(int w, int h, TOrientation o = orHorizontal) {
        auto* s = new TKwSplitter(FForm);
        s->SetParent(FForm);
        s->SetBounds(0, 17, w, h);
        s->SetOrientation(o);
        return s;
    }
    // Takes client coordinates of the control and converts them at the moment of the call. If the
    // control has moved since the press, the same x and y mean another point on the screen.
    void Move(TControl* c, int x, int y) {
        const TPoint p = c->ClientToScreen(TPoint(x, y));
        InputMouseMove(POINT{p.x, p.y});
        Application->ProcessMessages();
    }
    // Moves the pointer to the point before changing the button, so a release at a new place also
    // counts as a move there. It leaves FNow alone; Click and Drag advance the time themselves.
    void Button(TControl* c, int x, int y, bool down) {
        const TPoint p = c->ClientToScreen(TPoint(x, y));
        InputMouseMove(POINT{p.x, p.y});
        InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, down);
        Application->ProcessMessages();
    }
    // Screen points are taken before the press: a panel may move meanwhile.
    void Drag(TControl* c, TPoint from, TPoint to) {
        // Keeps this press from pairing with an earlier one as a double click.
        FNow += 1000;
        const TPoint a = c->ClientToScreen(from), b = c->ClientToScreen(to);
        // Going through the midpoint gives two moves between press and release. A live drag
        // therefore passes through an intermediate position, and a masked drag has to take its
        // mask off one place before drawing it at the next.
        const TPoint mid((a.x + b.x) / 2, (a.y + b.y) / 2);
        InputMouseMove(POINT{a.x, a.y});
        InputMouseButton(POINT{a.x, a.y}, MouseButton::Left, true);
        Application->ProcessMessages();
        for (TPoint p : {mid, b}) {
            InputMouseMove(POINT{p.x, p.y});
            Application->ProcessMessages();
        }
        InputMouseButton(POINT{b.x, b.y}, MouseButton::Left, false);
        Application->ProcessMessages();
    }
    // Clicks far enough apart in time not to make a double click.
    void Click(TControl* c, int x, int y) {
        FNow += 1000;
        Button(c, x, y, true);
        Button(c, x, y, false);
    }
    // The form's pixels in a rectangle of its client area, row by row.
    std::vector<COLORREF> Pixels(const TRect& r) {
        // Rows outside, columns inside: MaskLook walks its rectangle in the same order and matches
        // the pixels by a running index.
        std::vector<COLORREF> px;
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x) px.push_back(GetWindowPixel(FForm->Handle(), x, y));
        return px;
    }
    // How a rectangle of the form differs from its pixels taken before:
    // "none", "solid" (every pixel inverted), "halftone" (every other pixel
    // inverted, the others kept, in a checkerboard) or "other".
    std::string MaskLook(const std::vector<COLORREF>& before, const TRect& r) {
        // The earlier pixels must come from the same rectangle, as the index has no other tie to x
        // and y. An empty rectangle gives "none", since zero kept pixels equal an area of zero.
        const std::vector<COLORREF> now = Pixels(r);
        int inverted = 0, kept = 0, onEven = 0;
        for (int y = r.Top, i = 0; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x, ++i) {
                if (now[i] == before[i]) {
                    ++kept;
                } else if (now[i] == (before[i] ^ 0xFFFFFFu)) {
                    ++inverted;
                    // Counts the inverted pixels that lie on even squares. If that is none or all
                    // of them, the inverted pixels share one colour of the checkerboard, whichever
                    // colour the pattern starts with.
                    if ((x + y) % 2 == 0) ++onEven;
                }
            }
        const int all = r.Width() * r.Height();
        if (kept == all) return "none";
        if (inverted == all) return "solid";
        // Three conditions make a halftone: each pixel is kept or inverted, the inverted ones lie
        // on one parity, and they are half the area give or take one. A 4 x 200 bar needs 400 of
        // 800; an odd area of 15 may have 7 or 8. A pixel of a third colour counts as neither and
        // leads to "other".
        if (inverted + kept == all && (onEven == 0 || onEven == inverted) && 2 * inverted >= all - 1 &&
            2 * inverted <= all + 1)
            return "halftone";
        return "other: " + std::to_string(inverted) + " inverted, " + std::to_string(kept) + " kept of " +
               std::to_string(all);
    }
};

// Asks each control for a width of 200 and expects the handler's 90. This covers the whole path
// from the resource: the event name is read, resolved to a method of the form and called while the
// control is being sized.
TEST(KwConstrainedResize, PanelsFromAFormResourceTakeTheLimitsTheirHandlerGives) {
    auto* form = NewForm<TLimitedPanelsForm>(nullptr);
    for (TControl* c : std::vector<TControl*>{form->Plain, form->Split, form->Sized}) {
        ASSERT_NE(c, nullptr);
        c->SetWidth(200);
        EXPECT_EQ(c->Width(), 90) << c->Name().c_str();
    }
    // This test runs without the fixture, so it deletes the form itself.
    delete form;
}

// The percentage is taken of the extent less 2, not less the bar's 4 pixels: 200 gives 198 and 400
// gives 398, whose halves are 99 and 199. The position is worked out afresh from the percentage at
// each size, so rounding at one width does not carry over to the next.
TEST_F(KwSplitTest, PercentPlacesTheBarAndSurvivesResizing) {
    TKwSplitter* s = Splitter(200, 100);
    s->SetUsePercent(true);
    s->SetPercent(50);
    EXPECT_EQ(s->Position(), 99);
    s->SetWidth(201);
    EXPECT_EQ(s->Position(), 100) << "Round(0.5 x 199), halves to even";
    s->SetWidth(200);
    EXPECT_EQ(s->Position(), 99) << "Round(0.5 x 198)";
    EXPECT_EQ(s->Percent(), 50);
    // The three rectangles meet without gap or overlap: the first pane ends at 99, the bar takes
    // 99 to 103 and the second pane has the rest up to 200.
    EXPECT_EQ(s->Pane(1)->BoundsRect(), TRect(0, 0, 99, 100));
    EXPECT_EQ(s->BarRect(), TRect(99, 0, 103, 100));
    EXPECT_EQ(s->Pane(2)->BoundsRect(), TRect(103, 0, 200, 100));
    s->SetWidth(400);
    EXPECT_EQ(s->Position(), 199);
}

// Percentages and positions from each other are rounded exactly: a half
// goes to the even neighbour where a floating-point quotient misses it.
TEST_F(KwSplitTest, PercentAndPositionRoundExactHalvesToEven) {
    TKwSplitter* s = Splitter(202, 100);  // a percentage base of 200
    s->SetPosition(100);
    Settle();
    // The press is one pixel inside the bar, and that offset is kept through the drag: 101 to 110
    // moves the bar by 9, from 100 to 109. Of a base of 200 that is exactly 54.5 percent, and the
    // even neighbour is 54.
    Drag(s, TPoint(101, 50), TPoint(110, 50));
    EXPECT_EQ(s->Position(), 109);
    EXPECT_EQ(s->Percent(), 54) << "54.5";
    // Six more pixels bring the bar to 115, or 57.5 percent, which goes up to the even 58.
    // Computed as a double, 0.575 x 100 falls just short of the half and would round to 57.
    Drag(s, TPoint(110, 50), TPoint(116, 50));
    EXPECT_EQ(s->Percent(), 58) << "57.5";
    s->SetBounds(0, 17, 47, 100);  // a base of 45
    // The other direction: 70 percent of 45 is 31.5, which goes to the even 32.
    s->SetPercent(70);
    EXPECT_EQ(s->Position(), 32) << "31.5";
}

TEST_F(KwSplitTest, MarginsLimitThePositionAndTheUpperLimitWins) {
    TKwSplitter* s = Splitter(200, 100);
    s->SetMarginMax(50);
    s->SetPosition(190);
    // The upper limit is the width less the bar and the upper margin: 200 - 4 - 50 = 146.
    EXPECT_EQ(s->Position(), 146);
    s->SetMarginMin(180);
    // The minimum margin is itself cut to what the maximum leaves, 200 - 50 = 150. That is still
    // above the upper limit of 146, so the two limits cross and even position 0 ends at 146.
    EXPECT_EQ(s->MarginMin(), 150);
    s->SetPosition(0);
    EXPECT_EQ(s->Position(), 146);
    // Frames count twice on the upper limit.
    TKwSplitter* framed = Splitter(200, 100);
    framed->SetBorderOuter(fsRaised);
    framed->SetPosition(500);
    // The raised frame takes 2 pixels on each side, 4 along the axis, and those 4 are subtracted
    // twice: 200 - 4 - 8 = 188.
    EXPECT_EQ(framed->Position(), 200 - 4 - 2 * 4);
}

// A visible hot spot needs 7 pixels and the groove style 6, so the default bar of 4 grows to fit.
// The bar already set to 10 meets both needs and keeps its width.
TEST_F(KwSplitTest, BarWidensForHotSpotAndStylesButNeverNarrows) {
    TKwSplitter* s = Splitter(200, 100);
    s->SetHotSpotVisible(true);
    EXPECT_EQ(s->SplitterWidth(), 7);
    TKwSplitter* t = Splitter(200, 100);
    t->SetSplitterStyle(ssGroove);
    EXPECT_EQ(t->SplitterWidth(), 6);
    TKwSplitter* wide = Splitter(200, 100);
    wide->SetSplitterWidth(10);
    wide->SetHotSpotVisible(true);
    wide->SetSplitterStyle(ssBump);
    EXPECT_EQ(wide->SplitterWidth(), 10);
}

// Runs one splitter through closing to the minimum, restoring, closing to the maximum and
// reopening by a drag. Both rounds differ in one result: closing to the minimum reaches 0 when
// margins are ignored and stops at the margin of 20 when they are not.
TEST_F(KwSplitTest, HotSpotCollapsesTheSideClickedAndRestores) {
    for (bool ignoreMargins : {true, false}) {
        TKwSplitter* s = Splitter(300, 200, orVertical);
        s->SetHotSpotVisible(true);
        s->SetHotSpotDirection(hsdBoth);
        s->HotSpotIgnoreMargins = ignoreMargins;
        s->SetMarginMin(20);
        s->SetPosition(100);
        Events e;
        e.splitter = s;
        s->OnHotSpotClick = TNotifyEvent(&e, &Events::HotSpot);
        const TRect hot = s->HotSpotRect();
        // With both directions allowed, the half that is clicked decides which side collapses. The
        // hot spot must be wide enough for Left + 3 and Right - 3 to fall in different halves.
        ASSERT_GT(hot.Width(), 20);
        const int y = hot.Top + 3;
        Click(s, hot.Left + 3, y);
        EXPECT_TRUE(s->HotSpotClosedToMin());
        EXPECT_EQ(s->Position(), ignoreMargins ? 0 : 20);
        EXPECT_EQ(e.clicks, 1);
        // The hot spot travels with the bar, so its rectangle is asked for again after each move.
        // A click at the old place would miss it.
        const TRect hot2 = s->HotSpotRect();
        Click(s, hot2.Left + 3, hot2.Top + 3);
        EXPECT_FALSE(s->HotSpotClosed());
        EXPECT_EQ(s->Position(), 100);
        // The right half collapses the lower pane.
        const TRect hot3 = s->HotSpotRect();
        Click(s, hot3.Right - 3, hot3.Top + 3);
        EXPECT_TRUE(s->HotSpotClosedToMax());
        EXPECT_EQ(s->Position(), 200 - 7);
        // Dragging the collapsed bar opens it without a click event.
        const TRect bar = s->BarRect();
        // The drag goes up by 40 from the collapsed position of 193, which gives 153. The click
        // count stays at the 3 clicks made before it, so opening by a drag does not pass for a
        // click.
        Drag(s, TPoint(bar.Left + 5, bar.Top + 2), TPoint(bar.Left + 5, bar.Top - 38));
        EXPECT_FALSE(s->HotSpotClosed());
        EXPECT_EQ(s->Position(), 200 - 7 - 40);
        EXPECT_EQ(e.clicks, 3);
        // Takes the splitter away while the Events object bound to it still exists, and clears the
        // spot for the second round.
        delete s;
    }
}

// LockBar stops dragging but not collapsing: the drag leaves the bar at 100, while the hot spot
// still takes it to 0 and back to the 100 it had before.
TEST_F(KwSplitTest, LockedBarStaysButItsHotSpotWorks) {
    TKwSplitter* s = Splitter(300, 200);
    s->LockBar = true;
    s->SetHotSpotVisible(true);
    s->SetPosition(100);
    Drag(s, TPoint(102, 10), TPoint(150, 10));
    EXPECT_EQ(s->Position(), 100);
    const TRect hot = s->HotSpotRect();
    Click(s, hot.Left + 2, hot.Top + 4);
    EXPECT_EQ(s->Position(), 0);
    Click(s, s->HotSpotRect().Left + 2, s->HotSpotRect().Top + 4);
    EXPECT_EQ(s->Position(), 100);
}

TEST_F(KwSplitTest, MaskedDragMovesOnReleaseAndEscLeavesNothing) {
    TKwSplitter* s = Splitter(300, 200);
    // With panes and bar all white, the area is the same colour before and after a move, so a
    // change in the pixels comes from the mask and not from the bar or a pane.
    s->Pane(1)->SetColor(clWhite);
    s->Pane(2)->SetColor(clWhite);
    s->SetColor(clWhite);
    s->SetPosition(100);
    Settle();
    Events e;
    e.splitter = s;
    s->OnChange = TNotifyEvent(&e, &Events::Changed);
    // The splitter stands 17 pixels below the form's top: the mask lies over
    // the new place of the bar all the same.
    const TRect from(100, 17, 104, 17 + 200), to(130, 17, 134, 17 + 200);
    // Both places are read before the press, as the mask appears at once when the button goes
    // down. The press at 101 is one pixel into the bar, so moving to 131 puts the mask at 130 to
    // 134.
    const std::vector<COLORREF> atFrom = Pixels(from), atTo = Pixels(to);
    Button(s, 101, 50, true);
    EXPECT_EQ(MaskLook(atFrom, from), "halftone") << "the mask shows over the bar as it is pressed";
    Move(s, 131, 50);
    EXPECT_EQ(MaskLook(atTo, to), "halftone");
    EXPECT_EQ(MaskLook(atFrom, from), "none") << "the mask left its old place";
    EXPECT_EQ(s->Position(), 100) << "nothing moves before the release";
    EXPECT_TRUE(e.positions.empty());
    // Esc ends the drag while the button is still down. The release that follows finds no drag to
    // finish, so the position stays 100.
    InputKey(VK_ESCAPE, true);
    InputKey(VK_ESCAPE, false);
    Application->ProcessMessages();
    EXPECT_FALSE(s->Dragging());
    EXPECT_EQ(MaskLook(atTo, to), "none") << "mask erased";
    Button(s, 131, 50, false);
    EXPECT_EQ(s->Position(), 100);

    Drag(s, TPoint(101, 50), TPoint(141, 50));
    EXPECT_EQ(s->Position(), 140);
    // One change is reported for the whole drag, though the pointer moved twice.
    EXPECT_EQ(e.positions, std::vector<int>{140});
    // The midpoint of this drag is x = 121, where the mask lay from 120 to 124 for a moment. The
    // pixel there must be white again once the bar stands at 140.
    EXPECT_EQ(GetWindowPixel(FForm->Handle(), 121, 17 + 50), RGB(255, 255, 255));
}

TEST_F(KwSplitTest, RealTimeDragChangesOnEveryMoveAndARefusalHolds) {
    TKwSplitter* s = Splitter(300, 200);
    s->RealTimeDrag = true;
    s->SetPosition(100);
    // The position is set before the handler is bound, so the recorded list starts with the drag.
    Events e;
    e.splitter = s;
    s->OnChange = TNotifyEvent(&e, &Events::Changed);
    s->OnChanging = TPositionChangingEvent(&e, &Events::Changing);
    Button(s, 101, 50, true);
    Move(s, 111, 50);
    Move(s, 121, 50);
    Button(s, 121, 50, false);
    // Each move of 10 pixels reports its own position, and the release at the last point adds
    // none.
    EXPECT_EQ(e.positions, (std::vector<int>{110, 120}));
    e.refuse = true;
    // With refuse set, OnChanging turns down the move, so a drag of 50 pixels leaves the bar at
    // 120.
    Drag(s, TPoint(121, 50), TPoint(171, 50));
    EXPECT_EQ(s->Position(), 120);
    e.refuse = false;
    // A resize reports a change even when the bar stays.
    e.positions.clear();
    s->SetHeight(150);
    EXPECT_EQ(e.positions, std::vector<int>{120});
}

// The drag to 200 leaves 100 on the far side, bar included, and that extent is remembered. At
// width 400 it gives 300; at 150 it would give 50, but the minimum margin holds the bar at 100.
// Returning to 300 gives 200 again, which shows that the squeeze did not overwrite the remembered
// extent.
TEST_F(KwSplitTest, LowerRightPaneKeepsTheExtentTheUserChose) {
    TKwSplitter* s = Splitter(300, 200);
    s->SetFixedPane(fpLowerRight);
    s->SetMarginMin(100);
    s->SetPosition(150);
    Drag(s, TPoint(151, 50), TPoint(201, 50));
    ASSERT_EQ(s->Position(), 200);
    s->SetWidth(400);
    EXPECT_EQ(s->Position(), 300) << "the lower-right pane keeps 100";
    s->SetWidth(150);
    EXPECT_EQ(s->Position(), 100) << "squeezed to the margin";
    s->SetWidth(300);
    EXPECT_EQ(s->Position(), 200) << "back to the chosen 100";
}

TEST_F(KwSplitTest, AHiddenPaneLeavesTheOtherTheWholeArea) {
    TKwSplitter* s = Splitter(300, 200);
    s->SetPosition(100);
    s->Pane(2)->SetVisible(false);
    EXPECT_EQ(s->Pane(1)->BoundsRect(), TRect(0, 0, 300, 200));
    EXPECT_EQ(s->BarRect().Width(), 0);
    s->SetPosition(290);
    EXPECT_EQ(s->Position(), 290) << "no margins without the other pane";
    // Collapsing to the maximum keeps the bar within the splitter.
    s->CloseHotSpot(false);
    // Closing to the maximum normally stops short by the bar's width. With the pane hidden the bar
    // has no width, so the limit is the full 300.
    EXPECT_EQ(s->Position(), 300);
    s->Pane(2)->SetVisible(true);
    // Position 300 is kept when the second pane returns, so the first pane still covers
    // everything.
    EXPECT_EQ(s->Pane(1)->BoundsRect(), TRect(0, 0, 300, 200));
}

// Form whose published fields are filled from the resource below. Both panels belong to the form
// as components but must end up as children of the splitter's panes.
class TSplitForm : public TForm {
    KW_CLASS(TSplitForm, TForm)
public:
    explicit TSplitForm(TComponent* AOwner) : TForm(AOwner) {}
    TKwSplitter* Split = nullptr;
    TKwPanel* Panel_Top = nullptr;
    TKwPanel* Panel_Bottom = nullptr;
};

}  // namespace

KW_IMPLEMENT_CLASS(TSplitForm)
void TSplitForm::DescribeClass(TClassBuilder<TSplitForm>& c) {
    c.Field("Split", &TSplitForm::Split);
    c.Field("Panel_Top", &TSplitForm::Panel_Top);
    c.Field("Panel_Bottom", &TSplitForm::Panel_Bottom);
}

namespace {

// The stored values disagree on purpose of the test: Position is 120, while 46 percent of 298 is
// 137. The panels are written as children of the splitter, and the two name lists say which pane
// takes them. "Missing" names no object in the resource, so loading has to cope with a list entry
// it cannot resolve.
const bool gSplitForm = RegisterFormResource("TSplitForm", R"(object SplitForm: TSplitForm
  Left = 0
  Top = 0
  BorderStyle = bsNone
  ClientWidth = 400
  ClientHeight = 300
  object Split: TKwSplitter
    Left = 0
    Top = 0
    Width = 400
    Height = 300
    Orientation = orVertical
    Position = 120
    Percent = 46
    UsePercent = True
    UpperLeft.Color = clWhite
    BarSize = (0 120 400 124)
    UpperLeftControls = (Panel_Top)
    LowerRightControls = (Panel_Bottom Missing)
    object Panel_Top: TKwPanel
      Align = alClient
      Caption = 'Charts'
    end
    object Panel_Bottom: TKwPanel
      Align = alClient
      Caption = 'Readings'
    end
  end
end
)");

// Round trip: loads the form, checks that the panels were moved onto their panes, then writes it
// out and checks that the text again names them by list, without the panes themselves.
TEST_F(KwSplitTest, PaneControlsComeFromTheFormAndGoBackIntoIt) {
    auto* form = NewForm<TSplitForm>(nullptr);
    FOwned.push_back(form);
    form->SetBounds(0, 0, 400, 300);
    TKwSplitter* s = form->Split;
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(form->Panel_Top->Parent(), s->Pane(1));
    EXPECT_EQ(form->Panel_Bottom->Parent(), s->Pane(2));
    EXPECT_EQ(s->Pane(1)->Color(), clWhite);
    EXPECT_TRUE(s->UsePercent());
    EXPECT_EQ(s->Percent(), 46);
    // Two different heights are needed to cause a resize that ends at 300. The position is then
    // recomputed from the percentage: 0.46 x 298 = 137.08, so 137.
    s->SetHeight(301);
    s->SetHeight(300);
    EXPECT_EQ(s->Position(), 137) << "Round(0.46 x 298)";
    // With alClient the panel fills its pane, which is what remains below the bar: 300 - 137 - 4 =
    // 159 high, at the pane's own origin.
    EXPECT_EQ(form->Panel_Bottom->BoundsRect(), TRect(0, 0, 400, 300 - 137 - 4));

    TMemoryStream bin;
    {
        // The inner block ends the writer before the stream is rewound, so anything written on its
        // destruction is already in the stream when the conversion to text begins.
        TWriter w(&bin);
        w.WriteRootComponent(form);
    }
    bin.SetPosition(0);
    TStringStream text{AnsiString()};
    ObjectBinaryToText(&bin, &text);
    std::string out = text.DataString().str();
    // The searches below span line breaks and expect a bare newline, so carriage returns are
    // removed first.
    std::erase(out, '\r');
    EXPECT_NE(out.find("UpperLeftControls = (\n      Panel_Top)"), std::string::npos) << out;
    // The closing bracket directly after Panel_Bottom shows that the unresolved name "Missing" is
    // not written back.
    EXPECT_NE(out.find("LowerRightControls = (\n      Panel_Bottom)"), std::string::npos) << out;
    EXPECT_NE(out.find("object Panel_Top: TKwPanel"), std::string::npos);
    EXPECT_EQ(out.find("TKwSplitterPane"), std::string::npos) << "panes are never streamed";
}

// --- size panel ------------------------------------------------------------------

class KwSizePanelTest : public KwSplitTest {
protected:
    // Alignment comes first, then the one dimension it leaves free: width for left and right,
    // height for top and bottom. The other dimension follows the 400 x 300 form, which the mask
    // and bar rectangles in the tests rely on.
    TKwSizePanel* Panel(TAlign align, int size) {
        auto* p = new TKwSizePanel(FForm);
        p->SetParent(FForm);
        p->SetAlignValue(align);
        if (align == alLeft || align == alRight)
            p->SetWidth(size);
        else
            p->SetHeight(size);
        return p;
    }
};

// Forms made for the other system carry its 3D-look flag: loaded, kept,
// written back, and nothing else changes.
TEST_F(KwSizePanelTest, TheOldThreeDFlagLoadsAndIsWrittenBack) {
    TKwSizePanel plain(nullptr), stored(nullptr);
    EXPECT_EQ(ComponentToText(&plain).find("ParentCtl3D"), std::string::npos) << "on is the default";
    // The flag is written when it differs from its default, so the False read here must reappear,
    // while the untouched panel writes nothing.
    ComponentFromText("object P: TKwSizePanel\n  ParentCtl3D = False\nend\n", &stored);
    EXPECT_NE(ComponentToText(&stored).find("ParentCtl3D = False"), std::string::npos);
}

// Counts the paint calls and passes each on to the inherited Paint, so the panel still draws as
// usual.
class TPaintCountingSizePanel : public TKwSizePanel {
public:
    using TKwSizePanel::TKwSizePanel;
    int paints = 0;

protected:
    void Paint() override {
        ++paints;
        TKwSizePanel::Paint();
    }
};

// The bar's and the hot spot's look show as soon as they are set; the same
// value again paints nothing.
TEST_F(KwSizePanelTest, ChangingTheBarsLookRepaintsIt) {
    auto* p = new TPaintCountingSizePanel(FForm);
    p->SetParent(FForm);
    p->SetAlignValue(alLeft);
    p->SetWidth(150);
    p->SetHotSpotVisible(true);
    // The hot spot and a bar style are in place before counting starts, so the properties tested
    // have something on the panel to change.
    p->SetSizeBarStyle(ssGroupBar);
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"HotSpotColor", [&] { p->SetHotSpotColor(clRed); }},
        {"HotSpotDotColor", [&] { p->SetHotSpotDotColor(clNavy); }},
        {"HotSpotFrameColor", [&] { p->SetHotSpotFrameColor(clGreen); }},
        {"HotSpotHighlight", [&] { p->SetHotSpotHighlight(clYellow); }},
        {"GradientColorAdjustment", [&] { p->SetGradientColorAdjustment(50); }},
        {"GradientPath", [&] { p->SetGradientPath(gpBottomToTop); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        Settle();
        // The count is taken after pending paints have run; otherwise a leftover paint from the
        // setup could pass for the effect of the change.
        const int before = p->paints;
        change();
        Settle();
        EXPECT_GT(p->paints, before);
        const int after = p->paints;
        // Runs the same setter with the value it has just stored. The count must stay put, so the
        // setter has to compare before it asks for a repaint.
        change();
        Settle();
        EXPECT_EQ(p->paints, after);
    }
    EXPECT_EQ(p->HotSpotColor(), clRed);
    EXPECT_EQ(p->HotSpotDotColor(), clNavy);
    EXPECT_EQ(p->HotSpotFrameColor(), clGreen);
    EXPECT_EQ(p->HotSpotHighlight(), clYellow);
    EXPECT_EQ(p->GradientColorAdjustment(), 50);
    EXPECT_EQ(p->GradientPath(), gpBottomToTop);
}

// From a width of 150, a masked drag of 20 pixels gives exactly 170. A live one ends one pixel
// away along the pointer's direction: 171 on the left, 169 on the right. The expected values keep
// that difference between the two modes.
TEST_F(KwSizePanelTest, DraggingTheBarSizesThePanel) {
    struct Case {
        TAlign Align;
        bool RealTime;
        int Move;
        int Width;
    } cases[] = {{alLeft, false, 20, 170}, {alLeft, true, 20, 171}, {alRight, false, -20, 170},
                 {alRight, true, -20, 169}};
    for (const Case& c : cases) {
        TKwSizePanel* p = Panel(c.Align, 150);
        p->RealTimeDrag = c.RealTime;
        // The bar lies on the edge facing the rest of the form: 145 to 150 in a left panel, 0 to 5
        // in a right one. Both press points fall inside it.
        const int barX = c.Align == alLeft ? 148 : 1;
        const int right = p->Left() + p->Width();
        Drag(p, TPoint(barX, 50), TPoint(barX + c.Move, 50));
        EXPECT_EQ(p->Width(), c.Width) << int(c.Align) << c.RealTime;
        if (c.Align == alRight) {
            EXPECT_EQ(p->Left() + p->Width(), right) << "the right edge stays";
        }
        delete p;
    }
}

// The mask shows where the bar will go, over the panel when it shrinks and
// over what lies beside it when it grows (the form is 400 x 300).
TEST_F(KwSizePanelTest, TheDragMaskShowsWhereTheBarWillGoEitherWay) {
    struct Case {
        TAlign Align;
        TPoint Press;  // on the bar, in the panel
        int Move;      // along the axis that sizes the panel
        TRect Mask;    // in the form
    } cases[] = {
        {alLeft, {148, 50}, 20, {166, 0, 170, 300}},   {alLeft, {148, 50}, -20, {126, 0, 130, 300}},
        {alRight, {1, 50}, -20, {231, 0, 235, 300}},   {alRight, {1, 50}, 20, {271, 0, 275, 300}},
        {alTop, {50, 98}, 20, {0, 116, 400, 120}},     {alBottom, {50, 1}, -20, {0, 181, 400, 185}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "align " << int(c.Align) << " move " << c.Move);
        TKwSizePanel* p = Panel(c.Align, c.Align == alLeft || c.Align == alRight ? 150 : 100);
        Settle();
        const std::vector<COLORREF> before = Pixels(c.Mask);
        const bool across = c.Align == alLeft || c.Align == alRight;
        Button(p, c.Press.x, c.Press.y, true);
        Move(p, c.Press.x + (across ? c.Move : 0), c.Press.y + (across ? 0 : c.Move));
        EXPECT_EQ(MaskLook(before, c.Mask), "halftone");
        InputKey(VK_ESCAPE, true);
        InputKey(VK_ESCAPE, false);
        Application->ProcessMessages();
        EXPECT_EQ(MaskLook(before, c.Mask), "none") << "Esc erases it";
        // The button is still down after Esc. Releasing it here leaves the next case a fresh press
        // to start with.
        Button(p, c.Press.x, c.Press.y, false);
        delete p;
        Settle();
    }
}

// A dock-site panel paints its bar like any other, in the panel's colour,
// and a docked control's caption band spans the control's new width at once.
TEST_F(KwSizePanelTest, ADockSitePaintsItsBarAndTheWholeCaptionBand) {
    // A red form makes a bar pixel that was not painted in the panel's colour stand out.
    FForm->SetColor(clRed);
    struct Case {
        TAlign Align;
        TRect Bar;    // in the form
        TPoint Band;  // a point of the caption band beyond the control's old size, in the form
    } cases[] = {
        {alLeft, {195, 0, 200, 300}, {150, 3}},
        {alTop, {0, 95, 400, 100}, {5, 80}},
        {alRight, {200, 0, 205, 300}, {320, 3}},
        {alBottom, {0, 200, 400, 205}, {5, 290}},
    };
    const COLORREF face = static_cast<COLORREF>(ColorToRGB(clBtnFace));
    const COLORREF caption = static_cast<COLORREF>(ColorToRGB(clInactiveCaption));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "align " << int(c.Align));
        TKwSizePanel* p = Panel(c.Align, c.Align == alLeft || c.Align == alRight ? 200 : 100);
        p->SetDockSite(true);
        auto* client = new TPanel(FForm);
        client->SetCaption("Log");
        client->SetParent(FForm);
        // The control starts at 50 x 50, and the band points lie beyond that size. For the left
        // panel, x = 150 carries the caption colour only if the band was drawn for the docked
        // width.
        client->SetBounds(0, 0, 50, 50);
        Settle();
        client->ManualDock(p);
        Settle();
        // Counts the wrong pixels and reports them once instead of failing for each pixel of the
        // bar.
        int wrong = 0;
        for (int y = c.Bar.Top; y < c.Bar.Bottom; ++y)
            for (int x = c.Bar.Left; x < c.Bar.Right; ++x)
                if (GetWindowPixel(FForm->Handle(), x, y) != face) ++wrong;
        EXPECT_EQ(wrong, 0) << "pixels of the bar not in the panel's colour";
        EXPECT_EQ(GetWindowPixel(FForm->Handle(), c.Band.x, c.Band.y), caption);
        // The docked control goes before its site, and the panel before the next one is aligned to
        // the same form.
        delete client;
        delete p;
        Settle();
    }
}

TEST_F(KwSizePanelTest, MarginsAndWorkingArea) {
    TKwSizePanel* p = Panel(alLeft, 150);
    p->SetMarginMin(30);
    Drag(p, TPoint(148, 50), TPoint(20, 50));
    // The pointer goes far past the limit; without a margin the panel would end near 22. The least
    // width is 30 + 4 + 1 = 35, so the bar stays whole beside the margin.
    EXPECT_EQ(p->Width(), 35) << "MarginMin + SizeBarWidth + 1";
    auto* b = new TButton(FForm);
    b->SetParent(FForm);
    b->SetBounds(300, 10, 60, 25);
    const TRect w = p->GetParentWorkingRect();
    // The button stands free at x = 300, yet its 60 pixels of width are added to the panel's 35,
    // so the working area starts at 95.
    EXPECT_EQ(w.Left, 35 + 60) << "an unaligned control counts on the panel's side";
}

// Without a parent there is no working area to hold the margins against: a
// margin change fails, and says why.
TEST_F(KwSizePanelTest, MarginsOfAPanelWithoutAParentFail) {
    TKwSizePanel loose(nullptr);
    for (const auto& set : std::vector<std::function<void()>>{[&] { loose.SetMarginMin(70); },
                                                              [&] { loose.SetMarginMax(5000); },
                                                              [&] { loose.GetParentWorkingRect(); }}) {
        // Caught by hand instead of with EXPECT_THROW, because the message is checked as well as
        // the type.
        try {
            set();
            ADD_FAILURE() << "no failure";
        } catch (const Exception& e) {
            EXPECT_EQ(std::string(e.Message.c_str()), "No parent specified");
        }
    }
}

TEST_F(KwSizePanelTest, HotSpotCollapsesToTheBarAndRestores) {
    TKwSizePanel* p = Panel(alLeft, 200);
    p->SetHotSpotVisible(true);
    EXPECT_EQ(p->SizeBarWidth(), 7);
    p->SetSizeBarWidth(7);
    p->SetMarginMin(30);
    const TRect bar = p->GetSizeBarRect();
    const TRect hot = p->HotSpotRect();
    ASSERT_EQ(bar.Left, 200 - 7);
    Click(p, hot.Left + 2, hot.Top + hot.Height() / 2);
    // Collapsing stops at the margin plus the widened bar: 30 + 7 + 1 = 38. The second click
    // brings back the width of 200 from before the collapse.
    EXPECT_EQ(p->Width(), 38);
    EXPECT_TRUE(p->HotSpotClosed());
    const TRect hot2 = p->HotSpotRect();
    Click(p, hot2.Left + 2, hot2.Top + hot2.Height() / 2);
    EXPECT_EQ(p->Width(), 200);
    TKwSizePanel* q = Panel(alTop, 50);
    q->SetSizeBarWidth(3);
    q->SetSizeBarStyle(ssBump);
    // The bump style widens a bar set to 3 up to the 6 it needs.
    EXPECT_EQ(q->SizeBarWidth(), 6);
}

// The hot spot lights under the pointer and goes plain again when the
// pointer leaves it, also straight off the panel.
TEST_F(KwSizePanelTest, TheHotSpotLightsOnlyUnderThePointer) {
    TKwSizePanel* p = Panel(alLeft, 200);
    p->SetHotSpotVisible(true);
    p->SetHotSpotHighlight(clYellow);
    Settle();
    const TRect hot = p->HotSpotRect();
    const TPoint in(hot.Left + 3, hot.Top + 20);  // inside the frame, clear of arrows and dots
    const COLORREF yellow = static_cast<COLORREF>(ColorToRGB(clYellow));
    const COLORREF plain = static_cast<COLORREF>(ColorToRGB(clBtnFace));
    // Starts from a point off the hot spot, so that the next move is an entry wherever the pointer
    // was before.
    Move(p, 100, 100);
    Move(p, in.x, in.y);
    EXPECT_EQ(GetWindowPixel(FForm->Handle(), in.x, in.y), yellow);
    Move(p, 100, 100);
    EXPECT_EQ(GetWindowPixel(FForm->Handle(), in.x, in.y), plain) << "left onto the panel";
    Move(p, in.x, in.y);
    EXPECT_EQ(GetWindowPixel(FForm->Handle(), in.x, in.y), yellow);
    // x = 300 is past the panel's width of 200, so the pointer leaves the panel altogether and the
    // panel gets no further move of its own to notice it by.
    Move(p, 300, 100);
    EXPECT_EQ(GetWindowPixel(FForm->Handle(), in.x, in.y), plain) << "left onto the form";
}

// First a locked bar ignores a whole drag, then the unlocked bar starts one that Esc cancels.
// Dragging is checked before Esc as well, since a drag that never began would also leave the width
// at 150.
TEST_F(KwSizePanelTest, LockedBarAndEscLeaveTheSize) {
    TKwSizePanel* p = Panel(alRight, 150);
    p->LockBar = true;
    Drag(p, TPoint(1, 50), TPoint(-40, 50));
    EXPECT_EQ(p->Width(), 150);
    p->LockBar = false;
    Button(p, 1, 50, true);
    Move(p, -30, 50);
    EXPECT_TRUE(p->Dragging());
    InputKey(VK_ESCAPE, true);
    InputKey(VK_ESCAPE, false);
    Application->ProcessMessages();
    EXPECT_FALSE(p->Dragging());
    Button(p, -30, 50, false);
    EXPECT_EQ(p->Width(), 150);
}

}  // namespace

#include "platform/win/DockTree.h"

namespace {

// Records which pane event arrived and which object it named as sender. LRUnDock also refuses, so
// a control docked on the lower-right pane cannot be taken off it.
struct PaneDockLog : TObject {
    std::vector<std::string> log;
    TObject* sender = nullptr;
    void ULDrop(TObject* Sender, TDragDockObject*, int, int) {
        sender = Sender;
        log.push_back("UL drop");
    }
    void LRDrop(TObject* Sender, TDragDockObject*, int, int) {
        sender = Sender;
        log.push_back("LR drop");
    }
    void LRUnDock(TObject* Sender, TControl*, TWinControl*, bool& Allow) {
        sender = Sender;
        log.push_back("LR undock");
        Allow = false;
    }
};

// The handlers are set on the splitter while the docking happens on its panes, so the splitter
// must pass the events on and name itself as sender. Docking a and b logs the two drops.
TEST(KwSplitterDocking, ThePanesDockingEventsReachTheSplitter) {
    TForm form(nullptr);
    auto* splitter = new TKwSplitter(&form);
    splitter->SetParent(&form);
    splitter->SetBounds(0, 0, 300, 200);
    splitter->Pane(1)->SetDockSite(true);
    splitter->Pane(2)->SetDockSite(true);
    PaneDockLog log;
    splitter->OnULDockDrop = TDockDropEvent(&log, &PaneDockLog::ULDrop);
    splitter->OnLRDockDrop = TDockDropEvent(&log, &PaneDockLog::LRDrop);
    splitter->OnLRUnDock = TUnDockEvent(&log, &PaneDockLog::LRUnDock);
    auto* a = new TPanel(&form);
    a->SetParent(&form);
    a->ManualDock(splitter->Pane(1));
    auto* b = new TPanel(&form);
    b->SetParent(&form);
    b->ManualDock(splitter->Pane(2));
    EXPECT_EQ(log.sender, static_cast<TObject*>(splitter));
    // Moving b to the other pane first asks the pane it is on. The handler refuses, ManualDock
    // returns false, and no second "UL drop" is logged.
    EXPECT_FALSE(b->ManualDock(splitter->Pane(1))) << "the lower-right pane keeps it";
    EXPECT_EQ(log.log, (std::vector<std::string>{"UL drop", "LR drop", "LR undock"}));
    EXPECT_NE(TKwSplitter::StaticClass()->FindProperty("OnULGetSiteInfo"), nullptr);
    EXPECT_NE(TKwSplitter::StaticClass()->FindProperty("OnLRDockOver"), nullptr);
}

}  // namespace

namespace {

// A size panel dock site: each alignment's caption band lies clear of the
// bar, and what the frame of a dragged control shows leaves the bar's width.
TEST_F(KwSizePanelTest, ASizePanelDockSiteKeepsItsGrabbersClearOfTheBar) {
    struct Case {
        TAlign Align;
        TPoint InBand;     // a point of the caption band, in the panel
        TPoint OutOfBand;  // beside it, where the client shows
    } cases[] = {
        {alLeft, TPoint(60, 3), TPoint(60, 20)},      // band (0,0,145,14)
        {alRight, TPoint(60, 3), TPoint(60, 20)},     // band (5,0,150,14)
        {alTop, TPoint(5, 10), TPoint(30, 10)},       // band (0,0,14,95)
        {alBottom, TPoint(5, 20), TPoint(30, 20)},    // band (0,5,14,100)
    };
    const COLORREF caption = static_cast<COLORREF>(ColorToRGB(clInactiveCaption));
    for (const Case& c : cases) {
        TKwSizePanel* p = Panel(c.Align, c.Align == alLeft || c.Align == alRight ? 150 : 100);
        p->SetDockSite(true);
        // Turning the panel into a dock site is enough to give it its own kind of dock manager;
        // the test does not assign one.
        auto* manager = dynamic_cast<TKwSizePanelDockManager*>(p->DockManager());
        ASSERT_NE(manager, nullptr) << int(c.Align);
        EXPECT_TRUE(p->DoubleBuffered);
        auto* client = new TPanel(FForm);
        client->SetCaption("Log");
        client->SetParent(FForm);
        // White and without a bevel, the control shows plain white right beside the caption band,
        // so the second point can tell the band's edge from the control's face.
        client->SetColor(clWhite);
        client->SetBevelOuter(bvNone);
        client->SetBounds(0, 0, 50, 50);
        client->ManualDock(p);
        Settle();
        const TPoint band = FForm->ScreenToClient(p->ClientToScreen(c.InBand));
        const TPoint beside = FForm->ScreenToClient(p->ClientToScreen(c.OutOfBand));
        EXPECT_EQ(GetWindowPixel(FForm->Handle(), band.x, band.y), caption) << int(c.Align);
        EXPECT_EQ(GetWindowPixel(FForm->Handle(), beside.x, beside.y), static_cast<COLORREF>(0xFFFFFF))
            << int(c.Align);
        delete client;
        delete p;
    }

    // The close glyph's box follows the side the grabber is on.
    TKwSizePanel* right = Panel(alRight, 150);
    right->SetDockSite(true);
    auto* manager = static_cast<TKwSizePanelDockManager*>(right->DockManager());
    // On a right panel the box sits near the right end of the band: 154 - 5 = 149 is its right
    // edge and 135 its left. After the switch to alBottom the band runs down the left side, and
    // the box starts 5 below the top, from 6 to 18. The manager thus goes by the panel's current
    // alignment.
    EXPECT_EQ(manager->SizePanelCloseBox(TRect(1, 0, 154, 328)), TRect(154 - 14 - 4 - 1, 1, 154 - 4 - 1, 12));
    right->SetAlignValue(alBottom);
    EXPECT_EQ(manager->SizePanelCloseBox(TRect(0, 1, 428, 104)), TRect(1, 1 + 4 + 1, 13, 1 + 4 + 13));

    // Only size panels take this manager.
    TKwPanel other(nullptr);
    EXPECT_THROW(TKwSizePanelDockManager{&other}, EInvalidCast);
}

TEST_F(KwSizePanelTest, AClosedSizePanelPaintsNoGrabbers) {
    TKwSizePanel* p = Panel(alLeft, 150);
    p->SetDockSite(true);
    auto* client = new TPanel(FForm);
    client->SetParent(FForm);
    client->ManualDock(p);
    auto* manager = static_cast<TKwSizePanelDockManager*>(p->DockManager());
    TBitmap bitmap;
    bitmap.SetSize(150, 300);
    // Repaints the bitmap white before each call, so the band drawn for the open panel cannot be
    // mistaken for one drawn after closing. The point (60, 3) lies inside the caption band of an
    // open left panel.
    auto painted = [&] {
        bitmap.Canvas()->Brush()->SetColor(clWhite);
        bitmap.Canvas()->FillRect(TRect(0, 0, 150, 300));
        manager->PaintSite(bitmap.Canvas()->Handle());
        return bitmap.Canvas()->Pixels(60, 3) != clWhite;
    };
    EXPECT_TRUE(painted());
    p->CloseHotSpot();
    EXPECT_FALSE(painted());
}

// Keeps the dock rectangle that the drag offers at the latest dock-over event, before anything is
// dropped.
struct SizeDockLog : TObject {
    TRect dockRect;
    void Over(TObject*, TDragDockObject* Source, int, int, TDragState, bool&) { dockRect = Source->DockRect; }
};

TEST_F(KwSizePanelTest, AControlDraggedOntoTheSizePanelIsShownClearOfTheBar) {
    for (TAlign align : {alRight, alBottom, alLeft}) {
        TKwSizePanel* p = Panel(align, 150);
        p->SetDockSite(true);
        SizeDockLog log;
        p->OnDockOver = TDockOverEvent(&log, &SizeDockLog::Over);
        auto* client = new TPanel(FForm);
        client->SetParent(FForm);
        // Puts the control clear of the panel: at x = 300 beside a left panel that ends at 150,
        // and at (20, 20) away from the right and bottom panels, which start at 250 and 150.
        client->SetBounds(align == alLeft ? 300 : 20, 20, 60, 40);
        client->SetDragKind(dkDock);
        client->SetDragMode(dmAutomatic);
        Settle();
        // Both points are fixed in screen coordinates before the press, so the release lands on
        // the panel whatever happens to the control in between.
        const TPoint grip = client->ClientToScreen(TPoint(10, 10));
        const TPoint over = p->ClientToScreen(TPoint(60, 60));
        InputMouseMove(POINT{grip.x, grip.y});
        InputMouseButton(POINT{grip.x, grip.y}, MouseButton::Left, true);
        Application->ProcessMessages();
        Move(p, 60, 60);
        // The site's client area (without the bar) under the grabber, then
        // the bar's width off the side next to it.
        const TPoint o = p->ClientToScreen(TPoint(0, 0));
        TRect expected;
        // On the right, 5 for the bar and 4 more come off the left side, and the 14-pixel grabber
        // off the top. At the bottom the grabber is on the left and the 5 + 4 come off the top. On
        // the left only the bar's 5 are taken: 150 - 5 = 145.
        switch (align) {
        case alRight: expected = TRect(o.x + 5 + 4, o.y + 14, o.x + 150, o.y + 300); break;
        case alBottom: expected = TRect(o.x + 14, o.y + 5 + 4, o.x + 400, o.y + 150); break;
        default: expected = TRect(o.x, o.y + 14, o.x + 145, o.y + 300); break;
        }
        EXPECT_EQ(log.dockRect, expected) << int(align);
        TRect frame;
        int width = 0;
        // The frame drawn on the screen has to match the rectangle the event handler saw; the
        // release then docks the control there.
        EXPECT_TRUE(DockDragFrame(frame, width));
        EXPECT_EQ(frame, expected);
        InputMouseButton(POINT{over.x, over.y}, MouseButton::Left, false);
        Application->ProcessMessages();
        EXPECT_EQ(client->HostDockSite(), p);
        delete client;
        delete p;
    }
}

}  // namespace

namespace {

// Turned with the bar at the same offset, the panes still follow the new
// direction: one above the other, not left side by side.
TEST_F(KwSplitTest, TurningASplitterLaysThePanesOutTheNewWay) {
    TKwSplitter* s = Splitter(200, 200);
    s->SetUsePercent(true);
    s->SetPercent(50);
    ASSERT_EQ(s->Position(), 99);
    s->SetOrientation(orVertical);
    EXPECT_EQ(s->Position(), 99);
    EXPECT_EQ(s->Pane(1)->BoundsRect(), TRect(0, 0, 200, 99));
    EXPECT_EQ(s->BarRect(), TRect(0, 99, 200, 103));
    EXPECT_EQ(s->Pane(2)->BoundsRect(), TRect(0, 103, 200, 200));
    s->SetOrientation(orHorizontal);
    EXPECT_EQ(s->Pane(1)->BoundsRect(), TRect(0, 0, 99, 200));
    EXPECT_EQ(s->Pane(2)->BoundsRect(), TRect(103, 0, 200, 200));
}

// A control shown on a hidden pane brings the pane back beside the bar.
TEST_F(KwSplitTest, ShowingAControlOnAHiddenPaneShowsThePane) {
    TKwSplitter* s = Splitter(300, 200);
    s->SetPosition(100);
    auto* b = new TButton(FForm);
    b->SetParent(s->Pane(2));
    // Button and pane are both hidden at first, which gives the first pane the full 300. Showing
    // the button must make its pane visible and use the bar's position of 100 again, with the
    // second pane from 104.
    b->SetVisible(false);
    s->Pane(2)->SetVisible(false);
    Settle();
    ASSERT_EQ(s->Pane(1)->Width(), 300);
    b->Show();
    Settle();
    EXPECT_TRUE(s->Pane(2)->Visible());
    EXPECT_TRUE(b->Showing());
    EXPECT_EQ(s->Pane(1)->BoundsRect(), TRect(0, 0, 100, 200));
    EXPECT_EQ(s->Pane(2)->BoundsRect(), TRect(104, 0, 300, 200));
}

// A splitter that is a dock site lays its panes over its whole area, frame
// or not; its window clips the panes when it paints.
TEST_F(KwSplitTest, ADockSiteSplitterGivesItsPanesTheWholeArea) {
    TKwSplitter* s = Splitter(300, 200);
    s->SetBorderOuter(fsRaised);
    s->SetPosition(100);
    // Normally the frame's 2 pixels shift the panes inward, and the position counts from inside
    // the frame: 2 + 100 = 102.
    ASSERT_EQ(s->Pane(1)->BoundsRect(), TRect(2, 2, 102, 198));
    s->SetDockSite(true);
    // Asks for a new layout explicitly, so the check does not depend on SetDockSite doing one.
    s->ResizePanes();
    EXPECT_EQ(s->ClientRect(), TRect(0, 0, 300, 200));
    EXPECT_EQ(s->Pane(1)->BoundsRect(), TRect(0, 0, 100, 200));
    EXPECT_NE(GetWindowLong(s->Handle(), GWL_STYLE) & WS_CLIPCHILDREN, 0);
}

// On a framed splitter, too, the mask lies over the bar as it is pressed,
// and the bar ends where the mask showed it.
TEST_F(KwSplitTest, TheDragMaskOfAFramedSplitterLiesOverTheBar) {
    for (TOrientation o : {orHorizontal, orVertical}) {
        SCOPED_TRACE(int(o));
        TKwSplitter* s = Splitter(300, 200, o);
        s->SetBorderOuter(fsRaised);
        s->SetBorderWidth(2);
        for (TKwCustomPanel* c : {static_cast<TKwCustomPanel*>(s), static_cast<TKwCustomPanel*>(s->Pane(1)),
                                  static_cast<TKwCustomPanel*>(s->Pane(2))})
            c->SetColor(clWhite);
        s->SetPosition(80);
        Settle();
        // Frame and border width shift the bar away from its plain position of 80. The test reads
        // the real rectangle and adds 17 for the splitter's place on the form, instead of assuming
        // where it lies.
        const TRect bar = s->BarRect();
        const TPoint step = o == orHorizontal ? TPoint(30, 0) : TPoint(0, 30);
        const TRect from(bar.Left, 17 + bar.Top, bar.Right, 17 + bar.Bottom);
        const TRect to(from.Left + step.x, from.Top + step.y, from.Right + step.x, from.Bottom + step.y);
        const std::vector<COLORREF> atFrom = Pixels(from), atTo = Pixels(to);
        // One pixel into the bar both ways, so the press hits it in either orientation. Moving by
        // 30 must then give 110 and shift the bar's rectangle by exactly that step.
        const TPoint press(bar.Left + 1, bar.Top + 1);
        Button(s, press.x, press.y, true);
        EXPECT_EQ(MaskLook(atFrom, from), "halftone");
        Move(s, press.x + step.x, press.y + step.y);
        EXPECT_EQ(MaskLook(atTo, to), "halftone");
        Button(s, press.x + step.x, press.y + step.y, false);
        EXPECT_EQ(s->Position(), 110);
        EXPECT_EQ(s->BarRect(), TRect(bar.Left + step.x, bar.Top + step.y, bar.Right + step.x, bar.Bottom + step.y));
        delete s;
        Settle();
    }
}

// The pane marked for the designer is published but never stored.
TEST_F(KwSplitTest, TheSelectedPaneIsPublishedButNotStored) {
    TKwSplitter* s = Splitter(300, 200);
    const TPropInfo* p = TKwSplitter::StaticClass()->FindProperty("SelectedPane");
    ASSERT_NE(p, nullptr);
    // Sets the value through the published property, as a property editor would. The pane lookup
    // then follows it, and the streamed text still leaves it out.
    p->SetOrd(s, spLowerRight);
    EXPECT_EQ(s->GetSelectedPaneControl(), s->Pane(2));
    EXPECT_EQ(ComponentToText(s).find("SelectedPane"), std::string::npos);
}

// A panel placed by hand on the right or the bottom of its parent grows
// toward the bar the user drags, its far edge staying put, as a docked one does.
TEST_F(KwSizePanelTest, AnUndockedFarSidePanelKeepsItsFarEdge) {
    struct Case {
        TSide Side;
        bool RealTime;
        int Grown;
    } cases[] = {{sdRight, false, 20}, {sdRight, true, 19}, {sdBottom, false, 20}, {sdBottom, true, 19}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "side " << int(c.Side) << " live " << c.RealTime);
        auto* p = new TKwSizePanel(FForm);
        p->SetParent(FForm);
        p->SetSide(c.Side);
        p->SetAlignValue(alNone);
        p->RealTimeDrag = c.RealTime;
        const bool right = c.Side == sdRight;
        if (right)
            p->SetBounds(250, 0, 150, 300);
        else
            p->SetBounds(0, 200, 400, 100);
        Settle();
        if (right)
            Drag(p, TPoint(1, 50), TPoint(-19, 50));
        else
            Drag(p, TPoint(50, 1), TPoint(50, -19));
        if (right) {
            EXPECT_EQ(p->Width(), 150 + c.Grown);
            EXPECT_EQ(p->Left() + p->Width(), 400);
        } else {
            EXPECT_EQ(p->Height(), 100 + c.Grown);
            EXPECT_EQ(p->Top() + p->Height(), 300);
        }
        delete p;
    }
    // Its hot spot, too, collapses it onto its bar and back.
    auto* p = new TKwSizePanel(FForm);
    p->SetParent(FForm);
    p->SetSide(sdRight);
    p->SetAlignValue(alNone);
    p->SetBounds(250, 0, 150, 300);
    p->SetHotSpotVisible(true);
    Settle();
    p->GetSizeBarRect();
    const TRect hot = p->HotSpotRect();
    Click(p, hot.Left + 2, hot.Top + hot.Height() / 2);
    ASSERT_TRUE(p->HotSpotClosed());
    // The collapsed panel is 7 + 1 = 8 wide and stands against its far edge, from 392 to 400. The
    // second click restores the origin of 250 along with the width.
    EXPECT_EQ(p->BoundsRect(), TRect(400 - 8, 0, 400, 300));
    p->GetSizeBarRect();
    const TRect hot2 = p->HotSpotRect();
    Click(p, hot2.Left + 2, hot2.Top + hot2.Height() / 2);
    EXPECT_EQ(p->BoundsRect(), TRect(250, 0, 400, 300));
}

}  // namespace
namespace {

// Controls a form puts on one pane keep the tab order it saved for them: Tab
// goes from each to the next by that order, not by the order they were read.
TEST_F(KwSplitTest, ControlsOnAPaneKeepTheirSavedTabOrder) {
    auto* form = new TForm(nullptr);
    FOwned.push_back(form);
    // Loaded into a plain TForm without published fields, so the controls are found by name later.
    // The saved order is Cancel, Help, Ok, Apply, which differs both from the order of the objects
    // and from the order in UpperLeftControls.
    ComponentFromText(R"(object F: TForm
  Left = 0
  Top = 0
  Width = 400
  Height = 300
  object S: TKwSplitter
    Width = 300
    Height = 200
    Position = 100
    UpperLeftControls = (Ok Cancel Help)
    LowerRightControls = (Apply)
    object Ok: TButton
      Top = 5
      TabOrder = 2
    end
    object Cancel: TButton
      Top = 40
      TabOrder = 0
    end
    object Help: TButton
      Top = 75
      TabOrder = 1
    end
    object Apply: TButton
      Top = 5
      TabOrder = 3
    end
  end
end
)",
                      form);
    form->Show();
    Settle();
    // The form has to be shown before a control can take the focus. Cancel has the lowest tab
    // order, so the walk starts at the beginning.
    static_cast<TWinControl*>(form->FindComponent("Cancel"))->SetFocus();
    Settle();
    std::vector<std::string> visited;
    // Four presses go once round: Help and Ok on the same pane, Apply on the other, then back to
    // Cancel. Following the order of reading would lead from Cancel to Help and then straight to
    // Apply.
    for (int i = 0; i < 4; ++i) {
        InputKey(VK_TAB, true);
        InputKey(VK_TAB, false);
        Application->ProcessMessages();
        visited.push_back(form->ActiveControl() ? form->ActiveControl()->Name().c_str() : "");
    }
    EXPECT_EQ(visited, (std::vector<std::string>{"Help", "Ok", "Apply", "Cancel"}));
}

}  // namespace
