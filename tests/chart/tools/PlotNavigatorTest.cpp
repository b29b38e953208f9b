// The navigator bar: its first layout, the spread of an aligned bar's
// remainder, hints, clicks, the focus keys and the panel it listens to.
#include "chart/tools/PlotNavigator.h"

#include "platform/win/Forms.h"
#include "platform/win/Messages.h"
#include "support/FormTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {
// Enables every visible button and records what reaches it.
class TTestNavigator : public TCustomPlotNavigator {
public:
    explicit TTestNavigator(TComponent* AOwner) : TCustomPlotNavigator(AOwner) {}
    // Switches on all nine buttons, hidden ones included, whatever the panel would allow, so tests
    // can click without a panel. The count shows how often the bar asks for an update.
    void EnableButtons() override {
        ++enables;
        for (int i = 0; i < PlotNavButtonCount; ++i) Buttons(static_cast<TPlotNavigateBtn>(i))->SetEnabled(true);
    }
    // Only counts and does not pass the event to the base class, so the count is the number of
    // panel events that reached the bar.
    void DoPlotEvent(TPlotEvent*) override { ++events; }
    int enables = 0;
    int events = 0;
};

class Clicks : public TObject {
public:
    void Clicked(TPlotNavigateBtn b) { buttons.push_back(b); }
    std::vector<TPlotNavigateBtn> buttons;
};

// Widths of the visible buttons in enum order. Hidden buttons are left out, so comparing the whole
// vector also checks how many buttons are shown.
std::vector<int> Widths(TCustomPlotNavigator* bar) {
    std::vector<int> w;
    for (int i = 0; i < PlotNavButtonCount; ++i)
        if (bar->Buttons(static_cast<TPlotNavigateBtn>(i))->Visible())
            w.push_back(bar->Buttons(static_cast<TPlotNavigateBtn>(i))->Width());
    return w;
}

TEST(PlotNavigator, NewBarShowsFourButtonsSharingItsWidth) {
    TCustomPlotNavigator bar(nullptr);
    EXPECT_EQ(Widths(&bar), (std::vector<int>{60, 60, 60, 60}));
    EXPECT_EQ(bar.Width(), 240) << "an unaligned bar takes the buttons' width";
    EXPECT_EQ(bar.Height(), 25);
    // The expected Left of 60 * i works because the enum values from nbFirst to nbLast serve as
    // positions 0 to 3, giving 0, 60, 120 and 180.
    for (int i = nbFirst; i <= nbLast; ++i) {
        auto* b = bar.Buttons(static_cast<TPlotNavigateBtn>(i));
        EXPECT_EQ(b->Left(), 60 * i);
        EXPECT_FALSE(b->Enabled());
        EXPECT_TRUE(b->Flat());
    }
    EXPECT_FALSE(bar.Buttons(nbInsert)->Visible());
    EXPECT_GT(bar.Buttons(nbInsert)->Left(), bar.Width()) << "hidden buttons lie beyond the right edge";
    EXPECT_EQ(bar.FocusedButton(), 0);
    // Too narrow: the bar grows to the minimum of 20 pixels a button.
    bar.SetBounds(0, 0, 30, 10);
    // Four visible buttons at 20 pixels each make 80, so the requested 30 is overridden. The
    // height is likewise raised from 10 to 18.
    EXPECT_EQ(bar.Width(), 80);
    EXPECT_EQ(bar.Height(), 18);
}

TEST(PlotNavigator, AnAlignedBarSpreadsTheRemainder) {
    TCustomPlotNavigator bar(nullptr);
    bar.SetAlign(alTop);
    bar.SetBounds(0, 0, 243, 25);
    // 243 is 4 x 60 with 3 left over. The three spare pixels go to the first, third and fourth
    // buttons, not simply to the first three.
    EXPECT_EQ(Widths(&bar), (std::vector<int>{61, 60, 61, 61}));
    EXPECT_EQ(bar.Width(), 243);
    // The three buttons before it take 61 + 60 + 61 = 182, and its own 61 pixels end exactly at
    // 243, so no gap is left at the right edge.
    EXPECT_EQ(bar.Buttons(nbLast)->Left(), 182);
}

TEST(PlotNavigator, UserHintsReplaceOnlyTheirNonEmptyLines) {
    TCustomPlotNavigator bar(nullptr);
    EXPECT_EQ(bar.Buttons(nbFirst)->Hint(), "First");
    EXPECT_EQ(bar.Buttons(nbCancel)->Hint(), "Cancel");
    // A hint line belongs to the button with the same index, so the empty line holds the first
    // button's place and leaves its default text. The Next button lies past the end of the list
    // and keeps its default too.
    bar.Hints()->Add("");
    bar.Hints()->Add("Back");
    EXPECT_EQ(bar.Buttons(nbFirst)->Hint(), "First");
    EXPECT_EQ(bar.Buttons(nbPrior)->Hint(), "Back");
    EXPECT_EQ(bar.Buttons(nbNext)->Hint(), "Next");
}

TEST(PlotNavigator, ClicksAndKeys) {
    TTestNavigator bar(nullptr);
    bar.EnableButtons();
    Clicks clicks;
    bar.OnButtonClicked = TPlotNavClickEvent(&clicks, &Clicks::Clicked);
    // Taken after the direct call above, so the later comparison counts only the update made by
    // the click.
    const int enables = bar.enables;
    bar.Buttons(nbNext)->Click();
    EXPECT_EQ(clicks.buttons, (std::vector<TPlotNavigateBtn>{nbNext}));
    EXPECT_EQ(bar.enables, enables + 1) << "a click updates the buttons first";
    Word key = VK_RIGHT;
    // With four visible buttons, at most three steps reach the last one; the remaining presses
    // push against the end. The key is set again on each pass, so every press starts from the same
    // code whatever KeyDown leaves in the variable.
    for (int t = 0; t < 5; ++t) {
        key = VK_RIGHT;
        bar.KeyDown(key, TShiftState());
    }
    EXPECT_EQ(bar.FocusedButton(), nbLast) << "not past the last visible button";
    key = VK_SPACE;
    bar.KeyDown(key, TShiftState());
    EXPECT_EQ(clicks.buttons.back(), nbLast);
    key = VK_LEFT;
    bar.KeyDown(key, TShiftState());
    EXPECT_EQ(bar.FocusedButton(), nbNext);
    for (int t = 0; t < 5; ++t) {
        key = VK_LEFT;
        bar.KeyDown(key, TShiftState());
    }
    EXPECT_EQ(bar.FocusedButton(), nbFirst);
    bar.Buttons(nbFirst)->SetEnabled(false);
    key = VK_SPACE;
    // The count can stay unchanged only if the enabled state is looked at before the buttons are
    // updated, because this bar's EnableButtons would switch the first button on again.
    const size_t before = clicks.buttons.size();
    bar.KeyDown(key, TShiftState());
    EXPECT_EQ(clicks.buttons.size(), before) << "a disabled button is not clicked";
    // Windows sends this message to ask a control which keys it wants. Without the arrow answer, a
    // dialog would use the arrow keys to move between controls and they would not reach KeyDown.
    TMessage m{WM_GETDLGCODE, 0, 0, 0};
    bar.Dispatch(m);
    EXPECT_EQ(m.Result, DLGC_WANTARROWS);
}

TEST(PlotNavigator, FollowsItsPanelUntilThePanelGoes) {
    TTestNavigator bar(nullptr);
    auto panel = std::make_unique<TCustomPlotPanel>(nullptr);
    // The checks are relative to this count, so they hold even if a new panel starts with
    // listeners of its own.
    const int before = panel->Listeners()->Count();
    bar.SetPanel(panel.get());
    EXPECT_EQ(panel->Listeners()->Count(), before + 1);
    TPlotEvent event;
    panel->BroadcastPlotEvent(&event);
    EXPECT_EQ(bar.events, 1);
    // The panel dies while the bar still refers to it; the bar must drop its pointer by itself.
    panel.reset();
    EXPECT_EQ(bar.Panel(), nullptr);
    auto other = std::make_unique<TCustomPlotPanel>(nullptr);
    bar.SetPanel(other.get());
    bar.SetPanel(nullptr);
    // Here the panel outlives the link, so the bar has to take itself off the listener list. The
    // count from the first panel serves because both panels start out alike.
    EXPECT_EQ(other->Listeners()->Count(), before);
}

TEST(PlotNavigator, RepeatTimerSpeedsUpAfterTheFirstExpiry) {
    TForm form(nullptr);
    auto* bar = new TTestNavigator(&form);
    bar->SetParent(&form);
    bar->EnableButtons();
    TPlotNavButton* next = bar->Buttons(nbNext);
    // The message goes straight to the button, and the zero last parameter is the point (0, 0),
    // which lies inside it.
    next->Perform(WM_LBUTTONDOWN, MK_LBUTTON, 0);
    ASSERT_NE(next->RepeatTimer(), nullptr);
    EXPECT_EQ(next->RepeatTimer()->Interval(), 400u);
    EXPECT_TRUE(next->RepeatTimer()->Enabled());
    // Called by hand, so the change from 400 to 100 ms is checked without waiting for a real
    // expiry.
    next->TimerExpired(next->RepeatTimer());
    EXPECT_EQ(next->RepeatTimer()->Interval(), 100u);
    next->Perform(WM_LBUTTONUP, 0, 0);
    EXPECT_FALSE(next->RepeatTimer()->Enabled());
}

// A click that asks the user (a modal question) runs with the timer stopped,
// so the question is never clicked through again; holding on, it repeats.
class TimerDuringClick : public TObject {
public:
    TPlotNavButton* button = nullptr;
    // One entry per click, so the size also shows that a single expiry clicked exactly once.
    std::vector<bool> enabled;
    void Clicked(TPlotNavigateBtn) { enabled.push_back(button->RepeatTimer()->Enabled()); }
};

TEST(PlotNavigator, TheRepeatTimerWaitsForTheClick) {
    TForm form(nullptr);
    auto* bar = new TTestNavigator(&form);
    bar->SetParent(&form);
    bar->EnableButtons();
    TPlotNavButton* next = bar->Buttons(nbNext);
    TimerDuringClick probe;
    // Must be set before the first click, since the handler reads the timer through this pointer.
    probe.button = next;
    bar->OnButtonClicked = TPlotNavClickEvent(&probe, &TimerDuringClick::Clicked);
    next->Perform(WM_LBUTTONDOWN, MK_LBUTTON, 0);
    next->TimerExpired(next->RepeatTimer());
    ASSERT_EQ(probe.enabled.size(), 1u);
    EXPECT_FALSE(probe.enabled[0]);
    EXPECT_TRUE(next->RepeatTimer()->Enabled()) << "still held: it goes on";
    next->Perform(WM_LBUTTONUP, 0, 0);
    EXPECT_FALSE(next->RepeatTimer()->Enabled());
}
// The user's hand on a shown bar: the mouse held on a button, the clock
// moving on, the pointer sliding off the button and back.
class PlotNavigatorHeld : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        FForm = new TForm(nullptr);
        FForm->SetBounds(100, 100, 400, 200);
        bar = new TTestNavigator(FForm);
        bar->SetParent(FForm);
        bar->EnableButtons();
        bar->OnButtonClicked = TPlotNavClickEvent(&clicks, &Clicks::Clicked);
        FForm->Show();
        Settle();
    }
    // Press is 0 to move only, positive to push the left button and negative to release it. The
    // move comes first, so the button change happens with the pointer already at that point.
    void MouseTo(TControl* Control, TPoint At, int Press = 0) {
        const TPoint p = Control->ClientToScreen(At);
        InputMouseMove(POINT{p.x, p.y});
        if (Press) InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, Press > 0);
        Application->ProcessMessages();
    }
    // The clock moved on by Ms in steps of 50 ms; the clicks it brought.
    size_t Wait(int Ms) {
        const size_t before = clicks.buttons.size();
        // Small steps with a settle after each let a timer that falls due during the wait act at
        // that moment. A wait that is no multiple of 50 is rounded up.
        for (int t = 0; t < Ms; t += 50) {
            FNow += 50;
            Settle();
        }
        return clicks.buttons.size() - before;
    }
    TTestNavigator* bar = nullptr;
    Clicks clicks;
};

TEST_F(PlotNavigatorHeld, HoldingAButtonRepeatsItsClickWhileItIsShownDown) {
    TPlotNavButton* next = bar->Buttons(nbNext);
    const TPoint on(next->Width() / 2, next->Height() / 2);
    MouseTo(next, on, +1);
    EXPECT_EQ(Wait(350), 0u);
    EXPECT_EQ(Wait(50), 1u) << "the first repeat after 400 ms";
    EXPECT_EQ(Wait(300), 3u) << "then one every 100 ms";
    // Slid off while held: the button is no longer shown down and waits.
    MouseTo(bar, TPoint(bar->Width() / 2, bar->Height() + 40));
    EXPECT_EQ(Wait(300), 0u);
    // Back over it, still held: it repeats again.
    MouseTo(next, on);
    EXPECT_EQ(Wait(300), 3u);
    MouseTo(next, on, -1);
    // The sum of the steps above: 1 at 400 ms, 3 in the next 300 ms, none while off the button, 3
    // after coming back, and 1 for the release.
    EXPECT_EQ(clicks.buttons.size(), 8u) << "released over it: the button's own click";
    EXPECT_EQ(Wait(500), 0u);
    for (TPlotNavigateBtn b : clicks.buttons) EXPECT_EQ(b, nbNext);
}

// A descendant that keeps something of its panel hears of the panel's going
// through the same operation that gave it the panel.
class TPanelKeeper : public TCustomPlotNavigator {
public:
    explicit TPanelKeeper(TComponent* AOwner) : TCustomPlotNavigator(AOwner) {}
    // Records the value before handing it on, so kept follows every call made through the virtual
    // method.
    void SetPanel(TCustomPlotPanel* Value) override {
        kept = Value;
        TCustomPlotNavigator::SetPanel(Value);
    }
    TCustomPlotPanel* kept = nullptr;
};

TEST(PlotNavigator, APanelThatGoesIsTakenAwayThroughSetPanel) {
    TPanelKeeper bar(nullptr);
    auto panel = std::make_unique<TCustomPlotPanel>(nullptr);
    bar.SetPanel(panel.get());
    ASSERT_EQ(bar.kept, panel.get());
    panel.reset();
    // Holds only if the bar reacts to the panel's end by calling the virtual SetPanel with null.
    // Clearing the base class's own pointer directly would satisfy the next check but leave kept
    // dangling.
    EXPECT_EQ(bar.kept, nullptr);
    EXPECT_EQ(bar.Panel(), nullptr);
}
// The glyphs are the program's named pictures, two cells each (normal and
// disabled), so whoever loads "PLOTNAV_NEXT" gets the Next button's glyph.
TEST(PlotNavigator, ButtonGlyphsAreTheProgramsNamedPictures) {
    TCustomPlotNavigator bar(nullptr);
    // The order must match TPlotNavigateBtn, because the index is cast to the button whose glyph
    // is compared.
    const char* const names[PlotNavButtonCount] = {"PLOTNAV_FIRST",  "PLOTNAV_PRIOR", "PLOTNAV_NEXT",
                                                   "PLOTNAV_LAST",   "PLOTNAV_INSERT", "PLOTNAV_DELETE",
                                                   "PLOTNAV_EDIT",   "PLOTNAV_POST",  "PLOTNAV_CANCEL"};
    for (int i = 0; i < PlotNavButtonCount; ++i) {
        SCOPED_TRACE(names[i]);
        TBitmap named;
        ASSERT_NO_THROW(named.LoadFromResourceName(nullptr, names[i]));
        ASSERT_EQ(named.Width(), 20);
        ASSERT_EQ(named.Height(), 13);
        TBitmap* glyph = bar.Buttons(static_cast<TPlotNavigateBtn>(i))->Glyph();
        ASSERT_EQ(glyph->Width(), 20);
        ASSERT_EQ(glyph->Height(), 13);
        int differ = 0, normalVsDisabled = 0;
        for (int y = 0; y < 13; ++y)
            for (int x = 0; x < 20; ++x) {
                differ += named.Canvas()->Pixels(x, y) != glyph->Canvas()->Pixels(x, y);
                // Compares each pixel of the left cell with its counterpart 10 columns to the
                // right; the limit on x keeps x + 10 within the 20-pixel width.
                if (x < 10) normalVsDisabled += named.Canvas()->Pixels(x, y) != named.Canvas()->Pixels(x + 10, y);
            }
        EXPECT_EQ(differ, 0);
        EXPECT_GT(normalVsDisabled, 0) << "a normal and a disabled cell";
    }
}
}  // namespace
