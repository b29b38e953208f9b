// The lenient date and time parsers under a dd.MM.yyyy locale: splitting of
// digit runs, numbers moved to the day, month names, short years through the
// strict conversion's window, impossible dates; 12-hour times, folding of
// out-of-range parts, and failure kept apart from midnight.
#include "controls/KwPopups.h"
#include "controls/KwGrafx.h"

#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

namespace {

// Fixture for the text parsers. They read the process-wide FormatSettings, so SetUp pins the
// formats the expected values rely on and TearDown puts the saved copy back; without that the
// dotted date format would leak into tests that run afterwards.
class KwDateTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        FSaved = FormatSettings;
        FormatSettings.ShortDateFormat = "dd.MM.yyyy";
        FormatSettings.DateSeparator = '.';
        FormatSettings.LongTimeFormat = "hh:mm:ss";
        // Today's year and month complete the texts that name neither. They are read once per
        // test, so a case such as "3.12" expects 3 December of the year in which the test started.
        DecodeDate(Date(), FYear, FMonth, FDay);
    }
    void TearDown() override { FormatSettings = FSaved; }
    // Narrows the ints of the case tables to Word in one place. EncodeDate raises on a date that
    // does not exist, so expected values must be real days. That is why the rows that fall back to
    // the current month use days 14 and 25, which occur in all twelve months.
    TDateTime D(int y, int m, int d) { return EncodeDate(static_cast<Word>(y), static_cast<Word>(m), static_cast<Word>(d)); }
    TFormatSettings FSaved;
    Word FYear = 0, FMonth = 0, FDay = 0;
};

TEST_F(KwDateTextTest, DatesFromWhatUsersType) {
    TDateTime shortYear = 0;
    // The century of a two-digit year comes from the strict conversion, not from a literal, so the
    // expected value moves with its window. It is an ASSERT because the table below is built from
    // the result.
    ASSERT_TRUE(TryStrToDate("03.12.24", shortYear));
    // Digit runs are cut into day, month and year: "0312" is 03 and 12, "312" is 3 and 12,
    // "03122024" is 03, 12 and 2024. A second number above 12 cannot be a month and becomes the
    // day, so "12 25 2024" gives day 25 in the current month and "13 14" gives day 14, the first
    // number being given up in both.
    const struct {
        const char* Text;
        TDateTime Expected;
    } cases[] = {
        {"3.12", D(FYear, 12, 3)},
        {"0312", D(FYear, 12, 3)},
        {"031224", shortYear},
        {"03122024", D(2024, 12, 3)},
        {"25 12 2024", D(2024, 12, 25)},
        {"12 25 2024", D(2024, FMonth, 25)},
        {"13 14", D(FYear, FMonth, 14)},
        {"dec 5", D(FYear, 12, 5)},
        {"5 December", D(FYear, 12, 5)},
        {"5-DeCeMbEr-2024", D(2024, 12, 5)},
        {"312", D(FYear, 12, 3)},
        {"1.1.1999", D(1999, 1, 1)},
    };
    for (const auto& c : cases) {
        // Starts at a value that no row expects, so a parser that returns true without writing its
        // result is caught.
        TDateTime v = -1;
        EXPECT_TRUE(StrToDateEx(c.Text, v)) << c.Text;
        EXPECT_EQ(v, c.Expected) << c.Text;
    }
    TDateTime dec = 0;
    // The name has already filled the month, so the run 31, 12, 24 supplies the day and then the
    // year: 12 is read as a year, not as December, and 24 finds no place left. The strict
    // conversion of 31.12.12 supplies the matching century below.
    EXPECT_TRUE(StrToDateEx("Dec 311224", dec));
    TDateTime windowed = 0;
    ASSERT_TRUE(TryStrToDate("31.12.12", windowed));
    EXPECT_EQ(dec, windowed) << "day 31, year 12 through the window, the third part dropped";
}

TEST_F(KwDateTextTest, EmptyAndImpossibleDates) {
    // An empty or blank text is a valid way to say "no date": the parser succeeds and yields 0.
    // The preset 5 proves that the 0 is written and not left over.
    for (const char* text : {"", "   "}) {
        TDateTime v = 5;
        EXPECT_TRUE(StrToDateEx(text, v));
        EXPECT_EQ(v, 0);
    }
    // Four ways to fail: a day February lacks, a run that splits into 99, 99 and 9999, a day and
    // month of zero, and a number too long for an integer. Failure also writes 0, the same value
    // as an empty text, so callers must look at the return value to tell the two apart.
    for (const char* text : {"31.02.2024", "99999999", "0.0.0", "12.12.99999999999999999999"}) {
        TDateTime v = 5;
        EXPECT_FALSE(StrToDateEx(text, v)) << text;
        EXPECT_EQ(v, 0) << text;
    }
}

TEST_F(KwDateTextTest, TimesFromWhatUsersType) {
    // Cases worth tracing: "12 am" is hour 0 while "12 P" is noon. In "25:70" the hour folds to 1
    // and the 70 becomes minute 0, with no carry into the hour. In "10 20 1230" the last run gives
    // 12 as the seconds and its 30 is dropped. "905" splits into 9 and 05.
    const struct {
        const char* Text;
        int H, M, S;
    } cases[] = {
        {"7:05 pm", 19, 5, 0}, {"12 am", 0, 0, 0},  {"1230", 12, 30, 0}, {"25:70", 1, 0, 0},
        {"10 20 1230", 10, 20, 12}, {"905", 9, 5, 0}, {"12 P", 12, 0, 0}, {"0", 0, 0, 0},
    };
    for (const auto& c : cases) {
        TDateTime v = -1;
        EXPECT_TRUE(StrToTimeEx(c.Text, v)) << c.Text;
        // Times are fractions of a day, so they are compared with a tolerance: 1e-9 of a day is
        // under a tenth of a millisecond.
        EXPECT_NEAR(v, EncodeTime(static_cast<Word>(c.H), static_cast<Word>(c.M), static_cast<Word>(c.S), 0), 1e-9)
            << c.Text;
        // The overload that returns the time directly must agree to the last bit, because both
        // forms should come from the same computation; no tolerance here.
        EXPECT_EQ(StrToTimeEx(AnsiString(c.Text)), v);
    }
}

TEST_F(KwDateTextTest, ATextWithoutANumberIsNoTimeNotMidnight) {
    // Unlike the date parser, the time parser refuses an empty text. Value 0 is a real time,
    // midnight, so an AM/PM marker, a word or bare separators must be reported through the return
    // value.
    for (const char* text : {"", "pm", "noon", "::"}) {
        TDateTime v = 5;
        EXPECT_FALSE(StrToTimeEx(text, v)) << text;
        EXPECT_EQ(v, 0);
    }
    TDateTime midnight = 5;
    // The counterpart of the failures above: the same value 0, but with true, because digits were
    // given.
    EXPECT_TRUE(StrToTimeEx("00:00", midnight));
    EXPECT_EQ(midnight, 0);
}

}  // namespace

// --- the popup host ------------------------------------------------------------------

#include "platform/StdCtrls.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/rtl/TypInfo.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/win/Forms.h"
#include "support/ComponentText.h"
#include "support/FormTest.h"
#include "support/PostedAction.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Collects the events of the popup panel and the form in one list, so that a test can check their
// order and number with a single comparison, and can see that an event did not come at all.
struct PopupLog : TObject {
    std::vector<std::string> log;
    void Opened(TObject*) { log.push_back("popup"); }
    void Closed(TObject*) { log.push_back("close"); }
    void Pressed(TObject*, TMouseButton, TShiftState, int, int) { log.push_back("form press"); }
};

// Fixture for the drop-down. Popup does not return until the drop-down ends, so whatever a test
// does while it is open has to be queued with FActor->Later beforehand and runs inside Popup's own
// loop. An action that fails to end the drop-down would leave the test hanging, hence the Esc
// fallbacks in many tests.
class KwPopupTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        FForm = NewForm<TForm>(nullptr);
        // Without a border, and placed at 0, 0, the form's client coordinates equal screen
        // coordinates, so the tests can state drop-down positions as plain numbers.
        FForm->SetBorderStyle(bsNone);
        FForm->SetBounds(0, 0, 640, 480);
        FForm->Show();
        FCaller = new TEdit(FForm);
        FCaller->SetParent(FForm);
        // The caller spans x 100 to 300 and ends at y 221. The expected placements below are
        // derived from these edges.
        FCaller->SetBounds(100, 200, 200, 21);
        FPanel = new TKwPopupPanel(FForm);
        FPanel->SetParent(FForm);
        FPanel->SetAutoSize(false);   // the placement cases need a fixed size
        FPanel->SetBounds(0, 0, 150, 100);
        FChild = new TButton(FForm);
        FChild->SetParent(FPanel);
        FChild->SetBounds(10, 10, 60, 25);
        FActor = new TPostedAction(FForm);
        FActor->SetParent(FForm);
        // The actor sits in the top right corner, away from the caller, from the place where the
        // drop-down opens and from the points that the tests click.
        FActor->SetBounds(600, 0, 10, 10);
        FPanel->OnPopup = TNotifyEvent(&FLog, &PopupLog::Opened);
        FPanel->OnClose = TNotifyEvent(&FLog, &PopupLog::Closed);
        Settle();
    }
    // Only queues the press and the release. Inside a Later action they are handled after the
    // action returns, by the loop of the open drop-down.
    void Key(WORD vk) {
        InputKey(vk, true);
        InputKey(vk, false);
    }
    TEdit* FCaller = nullptr;
    TKwPopupPanel* FPanel = nullptr;
    TButton* FChild = nullptr;
    TPostedAction* FActor = nullptr;
    PopupLog FLog;
};

// While the drop-down is up the panel's children live in a separate popup window, and the first of
// them gets the keyboard. Close makes the waiting Popup return true, by which time the children
// are back in the panel.
TEST_F(KwPopupTest, APickClosesWithTrueAndTheControlsGoBack) {
    TRect placed;
    // Starts as true so that the false checked below can only come from the nested Popup call.
    bool second = true;
    FActor->Later([&] {
        placed = FPanel->PopupWindow()->BoundsRect();
        EXPECT_EQ(FChild->Parent(), FPanel->PopupWindow());
        EXPECT_EQ(FPanel->PopupWindow()->KeyboardTarget(), FChild);
        // Called while the outer Popup is still looping. It has to refuse at once: it returns
        // false and, as the log shows, fires neither OnPopup nor OnClose a second time.
        second = FPanel->Popup(FCaller);
        FPanel->Close();
    });
    EXPECT_TRUE(FPanel->Popup(FCaller));
    EXPECT_FALSE(second) << "a second drop-down while one is up";
    // The caller's right edge is 300 and the panel is 150 wide, so the left is 150; the top is the
    // caller's bottom, 200 + 21 = 221, and the height of 100 gives 321.
    EXPECT_EQ(placed, TRect(150, 221, 300, 321)) << "right-justified under the caller";
    EXPECT_EQ(FChild->Parent(), FPanel);
    EXPECT_FALSE(FPanel->GetActive());
    EXPECT_EQ(FLog.log, (std::vector<std::string>{"popup", "close"}));
}

TEST_F(KwPopupTest, PlacementFollowsTheAlignmentAndTheScreen) {
    // Left-justified, the drop-down starts at the caller's left edge, 100. Centred, the 50 pixels
    // by which the caller is wider are split evenly: 100 + (200 - 150) / 2 = 125. The top is 221
    // in both.
    const struct {
        TAlignment Alignment;
        int CallerTop;
        int PanelHeight;
        TPoint Expected;
    } cases[] = {{taLeftJustify, 200, 100, {100, 221}}, {taCenter, 200, 100, {125, 221}}};
    for (const auto& c : cases) {
        FPanel->SetAlignment(c.Alignment);
        FCaller->SetTop(c.CallerTop);
        TPoint at;
        // The position can only be read while the popup window exists, so it is copied out before
        // Close ends the loop and lets Popup return.
        FActor->Later([&] {
            at = FPanel->PopupWindow()->BoundsRect().TopLeft();
            FPanel->Close();
        });
        FPanel->Popup(FCaller);
        EXPECT_EQ(at.x, c.Expected.x);
        EXPECT_EQ(at.y, c.Expected.y);
    }
}

// Popup returns false for a dismissal and true for a pick. Esc and a press outside both count as
// dismissal, and the children have to come home in that case too.
TEST_F(KwPopupTest, EscAndClicksOutsideDismiss) {
    FActor->Later([&] { Key(VK_ESCAPE); });
    EXPECT_FALSE(FPanel->Popup(FCaller));
    EXPECT_EQ(FChild->Parent(), FPanel);

    FForm->OnMouseDown = TMouseEvent(&FLog, &PopupLog::Pressed);
    // Drops the events of the Esc round, so that the comparison at the end covers only the click.
    FLog.log.clear();
    FActor->Later([&] {
        // The point lies on the form but outside the drop-down, which covers x 150 to 300 and y
        // 221 to 321.
        const TPoint p = FForm->ClientToScreen(TPoint(400, 400));
        InputMouseMove(POINT{p.x, p.y});
        InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, true);
    });
    EXPECT_FALSE(FPanel->Popup(FCaller));
    // Gives a press that was put back or left in the queue the chance to reach the form and be
    // logged. Without this pump the log would lack "form press" merely because nothing had
    // dispatched it yet.
    Application->ProcessMessages();
    EXPECT_EQ(FLog.log, (std::vector<std::string>{"popup", "close"})) << "the click is not delivered";
}

// Switching to another program dismisses the drop-down like a click outside.
TEST_F(KwPopupTest, SwitchingToAnotherProgramDismisses) {
    bool stillUp = false;
    FActor->Later([&] {
        InputAppActivate(false);
        // The check is queued from inside the first action, so it comes after the deactivation has
        // been sent. If the drop-down has ended by then, it finds no popup window and types
        // nothing.
        FActor->Later([&] {
            // Still looping: end it, so that the test fails rather than hangs.
            stillUp = FPanel->PopupWindow() != nullptr;
            if (stillUp) Key(VK_ESCAPE);
        });
    });
    EXPECT_FALSE(FPanel->Popup(FCaller));
    // The inner action may still be waiting when Popup returns. It writes to the local stillUp
    // through a reference, so it must run before that value is read and before the test ends.
    Settle();
    InputAppActivate(true);
    EXPECT_FALSE(stillUp);
    EXPECT_EQ(FChild->Parent(), FPanel);
    EXPECT_EQ(FLog.log, (std::vector<std::string>{"popup", "close"}));
}

// Another form of the program taking the activation ends the drop-down as
// dismissed, and the keys typed then reach that form, not the drop-down.
TEST_F(KwPopupTest, AnotherFormBecomingActiveDismisses) {
    // A second place where the typed key could wrongly land. The test checks three edits: the one
    // in the second form must receive the "q", while this one and the caller must stay empty.
    auto* edit = new TEdit(FForm);
    edit->SetParent(FPanel);
    edit->SetBounds(10, 50, 100, 21);
    TForm* second = nullptr;
    TEdit* typed = nullptr;
    bool stillUp = false;
    FCaller->SetFocus();
    Settle();
    FActor->Later([&] {
        second = NewForm<TForm>(nullptr);
        FOwned.push_back(second);
        second->SetBorderStyle(bsNone);
        second->SetBounds(300, 300, 200, 100);
        typed = new TEdit(second);
        typed->SetParent(second);
        typed->SetBounds(10, 10, 100, 21);
        second->Show();
        typed->SetFocus();
        // One step per Later: first the second form is shown and focused, then the key is typed,
        // then the drop-down is examined. Typing in the same step would not show where keys go
        // once the change of activation has been handled.
        FActor->Later([&] {
            InputKey('Q', true, 'q');
            InputKey('Q', false);
            FActor->Later([&] {
                stillUp = FPanel->PopupWindow() != nullptr;
                if (stillUp) Key(VK_ESCAPE);   // end it, so that the test fails rather than hangs
            });
        });
    });
    EXPECT_FALSE(FPanel->Popup(FCaller));
    Settle();
    EXPECT_FALSE(stillUp);
    EXPECT_EQ(FChild->Parent(), FPanel);
    EXPECT_EQ(FLog.log, (std::vector<std::string>{"popup", "close"}));
    // The pointer is set inside a queued action. If that action never ran it is still null, so the
    // test stops here instead of reading through it.
    ASSERT_TRUE(typed);
    EXPECT_EQ(std::string(typed->Text().c_str()), "q") << "the key typed into the second form";
    EXPECT_EQ(std::string(edit->Text().c_str()), "");
    EXPECT_EQ(std::string(FCaller->Text().c_str()), "") << "the focus stays on the second form";
}

// A form shown, clicked and freed just before the drop-down (its click still
// queued) is no switch of the active form and no click outside the
// drop-down: the drop-down stays up until its own button closes it.
TEST_F(KwPopupTest, AFormFreedBeforeTheDropDownDoesNotEndIt) {
    auto* group = new TPanel(FForm);
    group->SetParent(FPanel);
    group->SetBounds(10, 40, 130, 30);
    auto* inner = new TButton(FForm);
    inner->SetParent(group);
    inner->SetBounds(5, 3, 50, 22);
    FChild->SetCaption("Done");
    // Close is bound directly as the click handler, so a click on the button counts as a pick and
    // Popup returns true. That separates the intended end from a dismissal, which returns false.
    FChild->OnClick = TNotifyEvent(FPanel, &TKwPopupPanel::Close);
    FCaller->SetFocus();
    Settle();
    auto* second = NewForm<TForm>(nullptr);
    second->SetBorderStyle(bsNone);
    second->SetBounds(300, 300, 200, 100);
    second->Show();
    Settle();
    const TPoint onSecond = second->ClientToScreen(TPoint(20, 20));
    // The press and release are queued but deliberately not processed before the form is deleted.
    // The drop-down's loop then meets input for a window that no longer exists and must not take
    // it for a click outside.
    InputMouseButton(POINT{onSecond.x, onSecond.y}, MouseButton::Left, true);
    InputMouseButton(POINT{onSecond.x, onSecond.y}, MouseButton::Left, false);
    delete second;
    FCaller->SetFocus();
    bool up = false;
    FActor->Later([&] {
        up = FPanel->PopupWindow() && FPanel->PopupWindow()->Visible();
        // If the drop-down has already ended there is nothing to click. The test then fails on
        // Popup's result and on the flag.
        if (!FPanel->PopupWindow()) return;
        const TPoint p = FChild->ClientToScreen(TPoint(10, 10));
        InputMouseMove(POINT{p.x, p.y});
        InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, true);
        InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, false);
    });
    EXPECT_TRUE(FPanel->Popup(FCaller)) << "closed by its Done button";
    EXPECT_TRUE(up);
    EXPECT_EQ(FChild->Parent(), FPanel);
}

// The drop-down as a user meets it: its windowed controls are shown, and a
// click on one inside a panel of its own is handled like any click there.
TEST_F(KwPopupTest, ControlsInTheDropDownAreShownAndTakeClicks) {
    auto* group = new TPanel(FForm);
    group->SetParent(FPanel);
    group->SetBounds(10, 40, 130, 50);
    auto* inner = new TButton(FForm);
    inner->SetParent(group);
    inner->SetBounds(5, 10, 60, 25);
    inner->OnClick = TNotifyEvent(FPanel, &TKwPopupPanel::Close);
    bool shown = false, innerShown = false;
    FActor->Later([&] {
        // IsWindowVisible is true only if the window and all its parents are visible, so this
        // covers the popup window as well as the button.
        shown = IsWindowVisible(FChild->Handle()) != FALSE;
        innerShown = IsWindowVisible(inner->Handle()) != FALSE;
        // The middle of the 60 by 25 button. ClientToScreen is called while the drop-down is up,
        // because the button's place on the screen depends on the popup window that holds it then.
        const TPoint s = inner->ClientToScreen(TPoint(30, 12));
        InputMouseMove(POINT{s.x, s.y});
        InputMouseButton(POINT{s.x, s.y}, MouseButton::Left, true);
        InputMouseButton(POINT{s.x, s.y}, MouseButton::Left, false);
        Key(VK_ESCAPE);   // dismisses what the click did not close
    });
    EXPECT_TRUE(FPanel->Popup(FCaller)) << "the click on the button inside the panel picks";
    EXPECT_TRUE(shown);
    EXPECT_TRUE(innerShown);
    // Only the nesting as a whole travels: the inner button keeps its own panel as parent
    // throughout, and that panel returns to the popup panel.
    EXPECT_EQ(inner->Parent(), group);
    EXPECT_EQ(group->Parent(), FPanel);
}

// The keyboard reaches the first enabled windowed child, characters included.
TEST_F(KwPopupTest, CharactersReachAnEditInTheDropDown) {
    // The button was made first and would take the keyboard. Disabled, it is passed over and the
    // edit becomes the first candidate.
    FChild->SetEnabled(false);
    auto* edit = new TEdit(FForm);
    edit->SetParent(FPanel);
    edit->SetBounds(10, 50, 100, 21);
    std::string typed;
    FActor->Later([&] {
        for (char c : std::string("ab1")) {
            // A letter's virtual key code is its upper-case character, so 'a' (97) is sent as 65
            // with the character passed separately. A digit's key code is the digit itself.
            InputKey(static_cast<WORD>(c >= 'a' ? c - 32 : c), true, c);
            InputKey(static_cast<WORD>(c >= 'a' ? c - 32 : c), false);
        }
        InputKey(VK_ESCAPE, true);
        InputKey(VK_ESCAPE, false);
    });
    EXPECT_FALSE(FPanel->Popup(FCaller));
    // The drop-down was dismissed with Esc, yet the text stays: dismissal reports false but undoes
    // nothing that was typed into the controls.
    EXPECT_EQ(std::string(edit->Text().c_str()), "ab1");
}

// With AutoSize the drop-down is the size of what it holds, inside its frame.
TEST_F(KwPopupTest, AnAutoSizedDropDownFitsItsControls) {
    FPanel->SetAutoSize(true);
    TRect drop, child;
    FActor->Later([&] {
        drop = FPanel->PopupWindow()->BoundsRect();
        const TPoint tl = FChild->ClientToScreen(TPoint(0, 0));
        child = TRect(tl.x, tl.y, tl.x + FChild->Width(), tl.y + FChild->Height());
        FPanel->Close();
    });
    EXPECT_TRUE(FPanel->Popup(FCaller));
    // Shrinks a sample rectangle by the panel's frame. What it loses on the left is the frame's
    // width, so the test does not depend on a fixed number.
    TRect inside(0, 0, 100, 100);
    FPanel->AdjustClientRect(inside);
    const int frame = inside.Left;
    ASSERT_GT(frame, 0);
    // The button is 60 by 25, so the drop-down must be exactly that plus a frame on both sides.
    // Although the button was placed at 10, 10 in the panel, it is expected directly inside the
    // frame; its offset does not enlarge the drop-down.
    EXPECT_EQ(drop.Width(), 60 + 2 * frame);
    EXPECT_EQ(drop.Height(), 25 + 2 * frame);
    EXPECT_EQ(child.Left - drop.Left, frame);
    EXPECT_EQ(child.Top - drop.Top, frame);
    EXPECT_EQ(drop.Right, 300) << "right-justified under the caller";
}

// A stay-on-top form of the program covering the place the drop-down opens
// at: the drop-down shows above it, so a click on its button picks.
TEST_F(KwPopupTest, TheDropDownShowsAboveAStayOnTopForm) {
    auto* onTop = NewForm<TForm>(nullptr);
    FOwned.push_back(onTop);
    onTop->SetBorderStyle(bsNone);
    onTop->SetFormStyle(fsStayOnTop);
    // Covers x 120 to 420 and y 180 to 380, and so the whole place where the drop-down opens, x
    // 150 to 300 and y 221 to 321.
    onTop->SetBounds(120, 180, 300, 200);
    onTop->Show();
    Settle();
    // Showing the other form may have taken the activation. Giving the focus back to the caller
    // sets the usual starting point, so the drop-down has to rise above the other form by itself.
    FForm->SetFocus();
    FCaller->SetFocus();
    Settle();
    FChild->OnClick = TNotifyEvent(FPanel, &TKwPopupPanel::Close);
    bool stillUp = false;
    FActor->Later([&] {
        const TPoint p = FChild->ClientToScreen(TPoint(30, 12));
        InputMouseMove(POINT{p.x, p.y});
        InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, true);
        InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, false);
        FActor->Later([&] {
            // GetActive is asked first because there may be no popup window to take a handle from
            // once the drop-down has closed.
            stillUp = FPanel->GetActive() && IsWindowVisible(FPanel->PopupWindow()->Handle());
            if (stillUp) Key(VK_ESCAPE);   // end it, so that the test fails rather than hangs
        });
    });
    EXPECT_TRUE(FPanel->Popup(FCaller)) << "the click went to the stay-on-top form";
}

// The caller's form re-created while its drop-down is up (its border changed
// by the program) takes the panel's window with it, which closes the
// drop-down as picked: it must not stay up with its close lost, nor take a
// later Esc for a pick.
TEST_F(KwPopupTest, TheFormReCreatedWhileTheDropDownIsUpClosesIt) {
    FCaller->SetFocus();
    Settle();
    bool stillUp = false;
    FActor->Later([&] {
        FForm->SetBorderStyle(bsSingle);
        // Two further turns of the queue pass before the check, so that the closing set off by the
        // re-created window has time to go through.
        FActor->Later([&] {
            FActor->Later([&] {
                stillUp = FPanel->GetActive();
                if (stillUp) Key(VK_ESCAPE);   // end it, so that the test fails rather than hangs
            });
        });
    });
    EXPECT_TRUE(FPanel->Popup(FCaller));
    EXPECT_FALSE(stillUp);
    EXPECT_EQ(FChild->Parent(), FPanel);
    // The drop-down window is owned by the panel and may be freed only after Popup has returned,
    // so pending work is run before the components are counted.
    Settle();
    EXPECT_EQ(FPanel->ComponentCount(), 0) << "the drop-down window is freed";
}

// Each drop-down gets a fresh panel window, made after OnPopup.
TEST_F(KwPopupTest, EachDropDownReCreatesThePanelsWindow) {
    // Makes sure the panel already has a window before the first round, so there is one to be
    // replaced. The second round then starts from the window that the first drop-down left behind.
    FPanel->HandleNeeded();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const HWND before = FPanel->Handle();
        HWND during = nullptr;
        FActor->Later([&] {
            during = FPanel->Handle();
            FPanel->Close();
        });
        EXPECT_TRUE(FPanel->Popup(FCaller));
        EXPECT_NE(during, before);
        // Checked after Popup has returned: the window made for the drop-down outlives the closing
        // and is given up only when the next drop-down opens.
        EXPECT_TRUE(IsWindow(during));
    }
}

TEST_F(KwPopupTest, TheLoopEndsWhenItsCallerIsFreed) {
    FActor->Later([&] {
        // The control that Popup was called for disappears while Popup is waiting. The loop has to
        // notice this, end as a dismissal and let go of its pointer, which the check of
        // PopupControl confirms.
        delete FCaller;
        FCaller = nullptr;
    });
    EXPECT_FALSE(FPanel->Popup(FCaller));
    EXPECT_EQ(FChild->Parent(), FPanel);
    EXPECT_EQ(FPanel->PopupControl(), nullptr);
}

}  // namespace

// --- the time picker -------------------------------------------------------------------

#include <cmath>

namespace {

struct TimeLog : TObject {
    int changes = 0;
    void Changed(TObject*) { ++changes; }
};

// Fixture for the clock face. The picker gets no bounds, so it stands at 0, 0 in its automatic
// size, and its own pixels can be read from the form's window at the same coordinates.
class KwTimePickerTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        FForm = NewForm<TForm>(nullptr);
        FForm->SetBorderStyle(bsNone);
        FForm->SetBounds(0, 0, 400, 400);
        FForm->Show();
        FPicker = new TKwTimePicker(FForm);
        FPicker->SetParent(FForm);
        FPicker->OnChange = TNotifyEvent(&FLog, &TimeLog::Changed);
        // Centre, Radius and the part rectangles are results of this call, and the tests turn
        // clock positions into points with them, so the layout is computed before any test starts.
        FPicker->CalcRects();
        Settle();
    }
    // The point at a clock position (v of n per turn) on the face.
    TPoint At(double v, int n, double share = 0.6) {
        // Clock positions run clockwise from the top while angles start at the right, hence the
        // quarter turn taken off. At(3, 12) gives angle 0, a point right of the centre; At(0, 60)
        // gives minus a quarter turn, which is above it because y grows downwards. The default
        // share keeps the point well inside the rim.
        const double a = v * 2 * 3.14159265358979323846 / n - 3.14159265358979323846 / 2;
        const TPoint c = FPicker->Centre();
        const int r = static_cast<int>(FPicker->Radius() * share);
        return TPoint(c.x + static_cast<int>(std::lround(r * std::cos(a))), c.y + static_cast<int>(std::lround(r * std::sin(a))));
    }
    // The time is a fraction of a day, so 0.5 gives 720. Rounding is needed because most minutes
    // have no exact binary fraction, and cutting off could lose one.
    int Minutes() { return static_cast<int>(std::lround(FPicker->Time() * 1440)); }
    TKwTimePicker* FPicker = nullptr;
    TimeLog FLog;
};

TEST_F(KwTimePickerTest, HoursFromTheFace) {
    EXPECT_TRUE(FPicker->IsClear());
    EXPECT_FALSE(FPicker->PM());
    const TPoint c = FPicker->Centre();
    EXPECT_EQ(FPicker->GetHourFromXY(c.x, c.y - 20), 12);
    EXPECT_EQ(FPicker->GetHourFromXY(c.x, c.y + 20), 6);
    // From 2 to 11 an hour owns the area around its mark, tested up to 0.4 of an hour to either
    // side. The two checks after the loop show that 12 and 1 are split differently: 12.6 is still
    // 12, where plain rounding would give 1, and 1 begins at its own mark.
    for (int h = 2; h <= 11; ++h)
        for (double off : {-0.4, 0.0, 0.4}) EXPECT_EQ(FPicker->GetHourFromXY(At(h + off, 12).x, At(h + off, 12).y), h) << h << off;
    EXPECT_EQ(FPicker->GetHourFromXY(At(12.6, 12).x, At(12.6, 12).y), 12) << "12 reaches up to the 1 o'clock mark";
    EXPECT_EQ(FPicker->GetHourFromXY(At(1.3, 12).x, At(1.3, 12).y), 1);
    FPicker->SetHour(3);
    EXPECT_EQ(Minutes(), 3 * 60);
    FPicker->ChangeToPM();
    EXPECT_EQ(Minutes(), 15 * 60);
    // Hour 12 does not follow the usual "add twelve for PM". With PM set it is noon, 720 minutes,
    // and switching to AM turns it into midnight, 0.
    FPicker->SetHour(12);
    EXPECT_EQ(Minutes(), 12 * 60) << "12 while PM is noon";
    FPicker->ChangeToAM();
    EXPECT_EQ(Minutes(), 0);
}

TEST_F(KwTimePickerTest, MinutesSnapWithoutDividingByZero) {
    EXPECT_EQ(FPicker->GetMinuteFromXY(At(15, 60).x, At(15, 60).y, false), 15);
    // The last argument asks for snapping for this one call, with a step of 5: 11 goes to 10.
    // Minute 58 rounds up to 60, which has to come back as 0 because a clock has no minute 60.
    EXPECT_EQ(FPicker->GetMinuteFromXY(At(11, 60).x, At(11, 60).y, true), 10);
    EXPECT_EQ(FPicker->GetMinuteFromXY(At(58, 60).x, At(58, 60).y, true), 0);
    // A step of 0 would be a division by zero when snapping, so the setter raises it to 1. With a
    // step of 1 snapping changes nothing, and 37 stays 37 even with RestrictMinutes on.
    FPicker->SetRestrictMinutesBy(0);
    EXPECT_EQ(FPicker->RestrictMinutesBy(), 1);
    FPicker->RestrictMinutes = true;
    EXPECT_EQ(FPicker->GetMinuteFromXY(At(37, 60).x, At(37, 60).y, false), 37);
}

TEST_F(KwTimePickerTest, KeysWrapAroundMidnight) {
    FPicker->SetTime((23 * 60 + 30) / 1440.0);
    FPicker->SetFocus();
    // Page Up adds an hour: 23:30 is minute 1410, plus 60 makes 1470, and taking off a day's 1440
    // leaves 30. Down from midnight goes the other way, from 0 to 1439, and so also changes AM to
    // PM.
    FPicker->Perform(WM_KEYDOWN, VK_PRIOR, 0);
    EXPECT_EQ(Minutes(), 30);
    FPicker->SetTime(0);
    FPicker->Perform(WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(Minutes(), 23 * 60 + 59);
    EXPECT_TRUE(FPicker->PM());
}

// A time with seconds is not the whole minute the picker shows: it is taken
// (without its seconds) and reported; the very same time is not.
TEST_F(KwTimePickerTest, SetTimeKeepsWholeMinutesAndReportsATimeThatDiffers) {
    FPicker->SetTime((10 * 60 + 15) / 1440.0);
    EXPECT_EQ(FLog.changes, 1);
    // 10:15:40 differs from the stored 10:15, so a change is reported even though the stored time
    // is 10:15 again afterwards. That is also why the next assignment of 10:15 reports nothing.
    FPicker->SetTime((10 * 3600 + 15 * 60 + 40) / 86400.0);
    EXPECT_EQ(Minutes(), 10 * 60 + 15);
    EXPECT_EQ(FLog.changes, 2) << "10:15:40 while showing 10:15";
    FPicker->SetTime((10 * 60 + 15) / 1440.0);
    EXPECT_EQ(FLog.changes, 2) << "10:15 while showing 10:15";
    // The whole part of a TDateTime counts days. It is ignored in the comparison, so the same time
    // three days on is no change.
    FPicker->SetTime(3 + (10 * 60 + 15) / 1440.0);
    EXPECT_EQ(FLog.changes, 2) << "another day, the same time of day";
    FPicker->ChangeToAM();
    EXPECT_EQ(FLog.changes, 2) << "already AM";
}

struct SetLog : TObject {
    int clicks = 0;
    void Set(TObject*) { ++clicks; }
};

// The captions' accelerators (Alt and the underlined letter) choose AM or PM
// and click Set, also while the Set button is not shown.
TEST_F(KwTimePickerTest, TheCaptionsAcceleratorsActOnThePicker) {
    SetLog log;
    FPicker->OnSetBtnClick = TNotifyEvent(&log, &SetLog::Set);
    FPicker->SetCaptionPM("&PM");
    FPicker->SetCaptionSet("&Set");
    FPicker->SetTime((9 * 60 + 5) / 1440.0);
    FPicker->SetFocus();
    Settle();
    // Alt goes down before the letter and comes up after it, so that the letter arrives as an
    // accelerator and not as plain typing.
    auto alt = [&](WORD vk, char ch) {
        InputKey(VK_MENU, true);
        InputKey(vk, true, ch);
        InputKey(vk, false);
        InputKey(VK_MENU, false);
        Application->ProcessMessages();
    };
    alt('P', 'p');
    // PM adds twelve hours and keeps the minutes: 9:05 becomes 21:05.
    EXPECT_EQ(Minutes(), 21 * 60 + 5);
    alt('S', 's');
    EXPECT_EQ(log.clicks, 1) << "Set hidden";
    FPicker->SetShowSetButton(true);
    alt('S', 's');
    EXPECT_EQ(log.clicks, 2);
}

// The face's rim darkens while the picker has the focus, entered and left
// by Tab, for the face colour in use.
TEST_F(KwTimePickerTest, TheFacesRimShowsWhetherThePickerHasTheFocus) {
    auto* other = new TButton(FForm);
    other->SetBounds(250, 10, 80, 25);
    other->SetParent(FForm);
    other->SetFocus();
    Settle();
    // Reads the leftmost point of the face, where the circle touches its rectangle at the height
    // of the centre. Painting is flushed first so that the pixel shows the current focus state.
    const auto rim = [&] {
        FlushPaint();
        return GetWindowPixel(FForm->Handle(), FPicker->Left() + FPicker->FaceRect().Left,
                              FPicker->Top() + FPicker->Centre().y);
    };
    const auto tab = [&] {
        InputKey(VK_TAB, true, '\t');
        InputKey(VK_TAB, false);
        Settle();
    };
    for (TColor face : {clBtnFace, clYellow}) {
        SCOPED_TRACE(face);
        TKwClockFaceColors colors(nullptr);
        colors.SetColor(0, face);
        FPicker->SetClockFaceColors(&colors);
        Settle();
        ASSERT_TRUE(other->Focused());
        // A TColor may name a system colour such as clBtnFace, so it is resolved to RGB before it
        // is compared with a pixel.
        EXPECT_EQ(rim(), static_cast<COLORREF>(ColorToRGB(face)));
        tab();
        ASSERT_TRUE(FPicker->Focused());
        EXPECT_EQ(rim(), static_cast<COLORREF>(ColorToRGB(DarkerColor(face, 40))));
        // The form has two stops for the Tab key, so a second Tab leads back to the button. This
        // leaves the focus where the next face colour expects it.
        tab();
        ASSERT_TRUE(other->Focused());
        EXPECT_EQ(rim(), static_cast<COLORREF>(ColorToRGB(face)));
    }
}

// Dragging the minute hand with the right button: the hour follows the hand
// across twelve o'clock, forward or back; across six it stays.
TEST_F(KwTimePickerTest, TheHourFollowsTheMinuteHandAcrossTwelve) {
    // One drag of the minute hand. The rows show that a press just places the hand: from 10:00,
    // pressing at 57 stays within hour 10. Later steps count by direction: 59 to 2 is a short way
    // forward over twelve, so 10:59 becomes 11:02, and 0 to 59 is a step back, so 11:00 becomes
    // 10:59.
    struct Case {
        int From;                  // the time before, in minutes of the day
        std::vector<int> Minutes;  // the press, the moves, the release
        int To;
    } cases[] = {
        {10 * 60, {29, 30, 31}, 10 * 60 + 31},          // clockwise past six
        {10 * 60, {31, 30, 29}, 10 * 60 + 29},          // back past six
        {10 * 60, {57, 58, 59, 0, 1}, 11 * 60 + 1},     // clockwise past twelve
        {10 * 60, {57, 59, 2}, 11 * 60 + 2},            // past twelve without stopping on it
        {11 * 60, {2, 1, 0, 59, 58}, 10 * 60 + 58},     // back past twelve
        {23 * 60 + 50, {55, 0, 5}, 5},                  // into the next day
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.From << " over " << c.Minutes.size() << " steps");
        FPicker->SetTime(c.From / 1440.0);
        FNow += 1000;
        for (size_t i = 0; i < c.Minutes.size(); ++i) {
            const TPoint s = FPicker->ClientToScreen(At(c.Minutes[i], 60));
            InputMouseMove(POINT{s.x, s.y});
            if (i == 0) InputMouseButton(POINT{s.x, s.y}, MouseButton::Right, true);
            if (i + 1 == c.Minutes.size()) InputMouseButton(POINT{s.x, s.y}, MouseButton::Right, false);
            // Dispatches each step before the next one is sent. Windows merges waiting mouse moves
            // into one, and a merged move would hide the steps by which the crossing is
            // recognised.
            Application->ProcessMessages();
        }
        EXPECT_EQ(Minutes(), c.To);
    }
}

TEST_F(KwTimePickerTest, MouseSetsHourAndMinute) {
    const TPoint three = At(3, 12);
    const TPoint s = FPicker->ClientToScreen(three);
    InputMouseMove(POINT{s.x, s.y});
    InputMouseButton(POINT{s.x, s.y}, MouseButton::Left, true);
    InputMouseButton(POINT{s.x, s.y}, MouseButton::Left, false);
    Application->ProcessMessages();
    // The left button sets the hour and leaves the minutes at 0; the right button afterwards sets
    // minute 20 and leaves the hour at 3.
    EXPECT_EQ(Minutes(), 3 * 60);
    FNow += 1000;
    const TPoint q = FPicker->ClientToScreen(At(20, 60));
    InputMouseMove(POINT{q.x, q.y});
    InputMouseButton(POINT{q.x, q.y}, MouseButton::Right, true);
    InputMouseButton(POINT{q.x, q.y}, MouseButton::Right, false);
    Application->ProcessMessages();
    EXPECT_EQ(Minutes(), 3 * 60 + 20);
}

TEST_F(KwTimePickerTest, TheUsageHintShowsUnderThePickerWhileThePointerIsOverTheFace) {
    EXPECT_EQ(FPicker->HowToUseText(),
              "Left-click to set Hour\rRight-click to set Minute\r    Ctrl key restricts to 5 minutes");
    // The step named in the text is taken from the current setting, so changing it changes the
    // hint without a text being assigned.
    FPicker->SetRestrictMinutesBy(15);
    EXPECT_EQ(FPicker->HowToUseText(),
              "Left-click to set Hour\rRight-click to set Minute\r    Ctrl key restricts to 15 minutes");

    auto moveTo = [&](TPoint local) {
        const TPoint s = FPicker->ClientToScreen(local);
        InputMouseMove(POINT{s.x, s.y});
        Application->ProcessMessages();
    };
    moveTo(At(3, 12));
    THintWindow* hint = FPicker->HowToUseWindow();
    ASSERT_NE(hint, nullptr);
    ASSERT_TRUE(hint->HandleAllocated());
    EXPECT_TRUE(IsWindowVisible(hint->WindowHandle()));
    EXPECT_EQ(hint->Caption(), FPicker->HowToUseText());
    // The hint's place in screen coordinates: the client point at the left edge, one full picker
    // height down.
    const TPoint corner = FPicker->ClientToScreen(TPoint(0, FPicker->Height()));
    EXPECT_EQ(TPoint(hint->Left(), hint->Top()), corner) << "under the picker's bottom-left corner";
    EXPECT_TRUE(FPicker->HintCheckTimer()->Enabled());

    // Off the face (still over the picker): the hint goes.
    moveTo(TPoint(2, FPicker->Height() - 2));
    // The hint may be gone in either of two ways, its window destroyed or merely hidden, so the
    // handle is tested before visibility is asked. The checking timer must stop along with it.
    EXPECT_FALSE(hint->HandleAllocated() && IsWindowVisible(hint->WindowHandle()));
    EXPECT_FALSE(FPicker->HintCheckTimer()->Enabled());

    // A text of the picker's own; no hint at all when switched off.
    FPicker->HowToUseMsg = "Pick the time";
    moveTo(At(6, 12));
    EXPECT_EQ(hint->Caption(), "Pick the time");
    moveTo(TPoint(2, FPicker->Height() - 2));
    FPicker->ShowHowToUseHint = false;
    moveTo(At(9, 12));
    EXPECT_FALSE(hint->HandleAllocated() && IsWindowVisible(hint->WindowHandle()));
}

// New captions size the picker again at once; a new time format shows at once.
// Made without a parent, a picker already has its automatic size (as a
// calendar does): a caller placing it by its width, and a form holding it
// before it is placed, see the size it will show.
TEST_F(KwTimePickerTest, ANewPickerHasItsAutomaticSizeAtOnce) {
    // A one-pixel bitmap serves only for its canvas: it measures text in the picker's font, so the
    // expected sizes follow the font of the machine that runs the test.
    TBitmap scratch;
    scratch.SetSize(1, 1);
    scratch.Canvas()->SetFont(FPicker->Font());
    const int cw = scratch.Canvas()->TextWidth("0"), th = scratch.Canvas()->TextHeight("0");
    std::unique_ptr<TKwTimePicker> picker(new TKwTimePicker(nullptr));
    // The larger of two needs wins. With a digit 6 pixels wide they are 13 * 6 + 78 = 156 and 36 *
    // 6 = 216, so the width is 216; the first one decides only for digits up to 3 pixels wide.
    EXPECT_EQ(picker->Width(), std::max(13 * cw + 78, 36 * cw));
    EXPECT_EQ(picker->Height(), 14 * th + 8);
    static_cast<TComponent*>(picker.get())->SetName("Picker");
    const std::string text = ComponentToText(picker.get());
    // The width is written to the stream although it was computed and not assigned.
    EXPECT_NE(text.find("Width = " + std::to_string(picker->Width())), std::string::npos) << text;
}

TEST_F(KwTimePickerTest, CaptionsResizeAndTheFormatRepaints) {
    TBitmap scratch;
    scratch.SetSize(1, 1);
    scratch.Canvas()->SetFont(FPicker->Font());
    const int cw = scratch.Canvas()->TextWidth("0");
    FPicker->SetShowSetButton(true);
    FPicker->SetCaptionSet("Apply this time");
    // The caption "Apply this time" has 15 characters. Its button takes two digit widths for each
    // character plus two spare ones, 34 in all, next to the fixed 12. With an empty caption the
    // button falls back to 24 digit widths.
    EXPECT_EQ(FPicker->Width(), std::max(13 * cw + 78, 12 * cw + 2 * cw * (15 + 2)));
    FPicker->SetCaptionSet("");
    EXPECT_EQ(FPicker->Width(), std::max(13 * cw + 78, 12 * cw + 24 * cw));
    const TRect pm = FPicker->PMRect();
    FPicker->SetCaptionAM("Before noon");
    // Part rectangles are layout results, so they are computed again before the new PM position is
    // compared with the copy taken earlier.
    FPicker->CalcRects();
    EXPECT_GT(FPicker->PMRect().Left, pm.Left) << "the PM choice moves right of the longer AM caption";
    EXPECT_EQ(FPicker->CaptionAM(), "Before noon");

    FPicker->SetTime((13 * 60 + 5) / 1440.0);
    FPicker->SetButtonFontColor(clFuchsia);
    Settle();
    // Counts the pixels of the text colour in the band above the face. Fuchsia is used because
    // nothing else in the picker is expected to have it, so the count measures how much time text
    // is drawn.
    auto inkInTimeBand = [&] {
        FlushPaint();
        int n = 0;
        const TRect b = FPicker->BoundsRect();
        for (int y = b.Top; y < b.Top + FPicker->FaceRect().Top; ++y)
            for (int x = b.Left; x < b.Right; ++x)
                n += GetWindowPixel(FForm->Handle(), x, y) == static_cast<COLORREF>(ColorToRGB(clFuchsia));
        return n;
    };
    const int shortText = inkInTimeBand();
    FPicker->SetFormat("hh:nn:ss ampm");
    EXPECT_EQ(FPicker->TimeFormat(), "hh:nn:ss ampm");
    Settle();
    EXPECT_GT(inkInTimeBand(), shortText) << "the longer time text shows without another repaint";
}

// The Set button is the calendar's button face: flat with a flat border,
// raised otherwise, and pressed (caption moved in) while the left button
// holds it down.
TEST_F(KwTimePickerTest, TheSetButtonIsTheCalendarsButtonFace) {
    // Moves the picker off the form's corner, so that picker and form coordinates differ and the
    // offset kept in "at" is really needed when pixels are read from the form.
    FPicker->SetLeft(20);
    FPicker->SetTop(20);
    FPicker->SetShowSetButton(true);
    FPicker->SetCaptionSet("Set");
    const TPoint at = FPicker->BoundsRect().TopLeft();
    // Differing pixels between the Set button on the form and the face drawn
    // into a bitmap of its size.
    auto differing = [&](bool pressed, bool flat) {
        FlushPaint();
        const TRect r = FPicker->SetRect();
        TBitmap face;   // the picker's size, so the text is centred alike
        face.SetSize(FPicker->Width(), FPicker->Height());
        face.Canvas()->SetFont(FPicker->Font());
        // The reference picture comes from the calendar's own drawing routine with the picker's
        // current colours. Comparing all pixels therefore shows that the picker draws the very
        // same button, in whichever state is asked for.
        DrawCalendarButtonFace(face.Canvas(), r, "Set", true, pressed, flat, FPicker->ButtonFontColor(),
                               FPicker->ButtonColor());
        int n = 0;
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x)
                n += GetWindowPixel(FForm->Handle(), at.x + x, at.y + y) !=
                     static_cast<COLORREF>(ColorToRGB(face.Canvas()->Pixels(x, y)));
        return n;
    };
    for (TFrameStyleEx outer : {fsLowered, fsFlat}) {
        SCOPED_TRACE(int(outer));
        FPicker->SetBorderOuter(outer);
        Settle();
        const bool flat = outer == fsFlat;
        EXPECT_EQ(differing(false, flat), 0);
        const TRect r = FPicker->SetRect();
        const TPoint s = FPicker->ClientToScreen(TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
        InputMouseMove(POINT{s.x, s.y});
        InputMouseButton(POINT{s.x, s.y}, MouseButton::Left, true);
        // The pressed look is compared between press and release, since it exists only while the
        // button is held.
        Settle();
        EXPECT_EQ(differing(true, flat), 0) << "held down";
        InputMouseButton(POINT{s.x, s.y}, MouseButton::Left, false);
        Settle();
        EXPECT_EQ(differing(false, flat), 0) << "let go";
    }
}

TEST_F(KwTimePickerTest, ButtonColoursRepaintWhenChanged) {
    auto count = [&](TColor c) {
        FlushPaint();
        int n = 0;
        const TRect b = FPicker->BoundsRect();
        for (int y = b.Top; y < b.Bottom; ++y)
            for (int x = b.Left; x < b.Right; ++x)
                if (GetWindowPixel(FForm->Handle(), x, y) == static_cast<COLORREF>(ColorToRGB(c))) ++n;
        return n;
    };
    FPicker->SetShowSetButton(true);
    Settle();
    // Shows that the colour is absent at first; without this the counts above zero further down
    // would prove nothing.
    EXPECT_EQ(count(clFuchsia), 0);
    FPicker->SetButtonColor(clFuchsia);
    Settle();
    EXPECT_GT(count(clFuchsia), 0) << "the time band and the Set button take the colour at once";
    // Takes the fuchsia background away before the font colour is set to it, so that the last
    // count can come only from the text.
    FPicker->SetButtonColor(clBtnFace);
    FPicker->SetButtonFontColor(clFuchsia);
    Settle();
    EXPECT_GT(count(clFuchsia), 0);
    FPicker->SetThemeAware(false);
    EXPECT_FALSE(FPicker->ThemeAware());
}

}  // namespace

// --- the calendar ----------------------------------------------------------------------

namespace {

struct CalendarLog : TObject {
    std::vector<std::string> log;
    void Changed(TObject*) { log.push_back("change"); }
    void Clicked(TObject*) { log.push_back("click"); }
    void Bold(TObject*, Word, Word, Cardinal& mask) { mask = DaysToBitmask({1, 2, 3}); }
};

// Fixture for the calendar. It stands at 10, 10 in its automatic size; the tests work out click
// points from its own layout instead of fixed pixels, so they hold for whatever font is in use.
class KwCalendarTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        FForm = NewForm<TForm>(nullptr);
        FForm->SetBorderStyle(bsNone);
        FForm->SetBounds(0, 0, 400, 400);
        FForm->Show();
        FCal = new TKwCalendar(FForm);
        FCal->SetParent(FForm);
        FCal->SetLeft(10);
        FCal->SetTop(10);
        FCal->HandleNeeded();
        FCal->OnChange = TNotifyEvent(&FLog, &CalendarLog::Changed);
        FCal->OnClick = TNotifyEvent(&FLog, &CalendarLog::Clicked);
        Settle();
    }
    static TDateTime D(int y, int m, int d) { return EncodeDate(static_cast<Word>(y), static_cast<Word>(m), static_cast<Word>(d)); }
    // The centre of the grid cell that shows a date (client coordinates).
    TPoint CellOf(TDateTime d) {
        TKwCalendarAreas areas;
        FCal->CalcAreas(areas);
        // Days since the first cell give the position in a grid seven cells wide. With the grid
        // starting on 25 November 2024, 2 January 2025 is cell 38, that is row 5, column 3. The
        // date must lie within the 42 cells shown, or the point falls outside the grid.
        const int i = static_cast<int>(d - FCal->GridStart());
        return TPoint(areas[caDays].Left + (i % 7) * FCal->CellWidth() + FCal->CellWidth() / 2,
                      areas[caDays].Top - 1 + (i / 7) * FCal->CellHeight() + FCal->CellHeight() / 2);
    }
    // Moves the pointer, sends one press or one release and processes it, so that a test can look
    // at the calendar while the button is still down.
    void Press(TPoint client, bool down) {
        const TPoint s = FCal->ClientToScreen(client);
        InputMouseMove(POINT{s.x, s.y});
        InputMouseButton(POINT{s.x, s.y}, MouseButton::Left, down);
        Application->ProcessMessages();
    }
    TKwCalendar* FCal = nullptr;
    CalendarLog FLog;
};

TEST_F(KwCalendarTest, AutomaticSizeFollowsTheFont) {
    TBitmap scratch;
    scratch.SetSize(1, 1);
    scratch.Canvas()->SetFont(FCal->Font());
    const int cw = scratch.Canvas()->TextWidth("0"), th = scratch.Canvas()->TextHeight("0");
    const int captions = scratch.Canvas()->TextWidth("Today") + scratch.Canvas()->TextWidth("Clear");
    // Guards the width formula below: it holds only while the two button captions are narrower
    // than the grid. With a font where they are wider the test stops here with a clear reason.
    ASSERT_LE(captions + 39, 14 * cw + 35) << "the captions do not decide the width here";
    // header th + 9, weekday row and six weeks 7 th + 16, buttons th + 17; width 14 cw + 35 + 4 cw
    EXPECT_EQ(FCal->Width(), 18 * cw + 35);
    EXPECT_EQ(FCal->Height(), 9 * th + 42);
    FCal->SetElements(DefaultCalendarElements + TKwCalendarElements{ceWeekNumbers});
    // The column of week numbers adds two digit widths and 5 pixels. With the days switched off,
    // the height shrinks to the header alone.
    EXPECT_EQ(FCal->Width(), 20 * cw + 40);
    FCal->SetShowDays(false);
    EXPECT_EQ(FCal->Height(), th + 9);
}

TEST_F(KwCalendarTest, TheGridStartsOnTheFirstWeekdayBeforeTheMonth) {
    EXPECT_EQ(FCal->ResolvedFirstDay(), 0) << "the locale's week starts on Monday";
    // The grid shows at least one day of the previous month. 1 December 2024 is a Sunday, so a
    // week starting on Sunday could begin on it, yet the grid starts a full week earlier, on 24
    // November. January 2024 begins on a Monday and is treated alike, starting on 25 December.
    const struct {
        TKwFirstDayOfWeek First;
        TDateTime Date, Start;
    } cases[] = {
        {fdowMonday, D(2024, 12, 10), D(2024, 11, 25)},
        {fdowSunday, D(2024, 12, 10), D(2024, 11, 24)},
        {fdowMonday, D(2024, 1, 15), D(2023, 12, 25)},
        {fdowLocale, D(2024, 12, 31), D(2024, 11, 25)},
    };
    for (const auto& c : cases) {
        FCal->SetFirstDayOfWeek(c.First);
        FCal->SetDate(c.Date);
        EXPECT_EQ(FCal->ViewDate(), StartOfTheMonth(c.Date));
        EXPECT_EQ(FCal->GridStart(), c.Start) << DateToStr(c.Date).c_str() << " " << int(c.First);
    }
    FLog.log.clear();
    FCal->SetFirstDayOfWeek(fdowWednesday);
    EXPECT_EQ(FCal->GridStart(), D(2024, 11, 27));
    EXPECT_EQ(FLog.log, (std::vector<std::string>{"change"})) << "changing the first day rebuilds and reports";
}

TEST_F(KwCalendarTest, LimitsRaiseOnAssignmentAndStopKeys) {
    FCal->SetDate(D(2024, 6, 10));
    FCal->SetMaxDate(D(2024, 6, 12));
    // Written as try and catch because the message is checked too; FAIL reports the case where
    // nothing is thrown. The refused assignment must leave the old date in place, which is checked
    // afterwards.
    try {
        FCal->SetDateProperty(D(2024, 6, 13));
        FAIL() << "no error";
    } catch (const EKwCalendarError& e) {
        EXPECT_EQ(AnsiString(e.what()), "Date exceeds maximum of " + DateToStr(D(2024, 6, 12)));
    }
    EXPECT_EQ(FCal->Date(), D(2024, 6, 10));
    // A minimum of 20 June would lie above the maximum of 12 June. Such a pair is refused, whereas
    // a valid minimum that merely lies above the current date moves the date up to it, as shown
    // further down.
    EXPECT_THROW(FCal->SetMinDate(D(2024, 6, 20)), EKwCalendarError);
    FCal->SetFocus();
    // Down asks for 17 June, past the maximum. The key is ignored and the date is not pulled to
    // the limit. Of the three Right keys after it, two lead to the 12th and the third is ignored
    // in the same way.
    FCal->Perform(WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(FCal->Date(), D(2024, 6, 10)) << "a week on is beyond the maximum";
    FCal->Perform(WM_KEYDOWN, VK_RIGHT, 0);
    FCal->Perform(WM_KEYDOWN, VK_RIGHT, 0);
    FCal->Perform(WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(FCal->Date(), D(2024, 6, 12));
    FCal->Perform(WM_KEYDOWN, VK_HOME, 0);
    EXPECT_EQ(FCal->Date(), D(2024, 6, 1));
    FCal->SetMinDate(D(2024, 6, 5));
    EXPECT_EQ(FCal->Date(), D(2024, 6, 5)) << "a minimum above the date moves the date";
    EXPECT_THROW(FCal->SetDateProperty(D(2024, 6, 4)), EKwCalendarError);
    // Clearing is exempt from the limits: the date becomes 0 although a minimum of 5 June is set.
    FCal->Clear();
    EXPECT_TRUE(FCal->IsClear());
    EXPECT_EQ(FCal->Date(), 0);
}

TEST_F(KwCalendarTest, ClickingADayOfTheNextMonth) {
    FCal->SetDate(D(2024, 12, 10));
    FLog.log.clear();
    const TDateTime target = D(2025, 1, 2);
    // Confirms that 2 January is among the 42 cells of the December view, so that it can be
    // clicked at all.
    ASSERT_LT(target - FCal->GridStart(), 42);
    // The press selects the date and reports the change, but the grid stays as it is. The release
    // can therefore be aimed at the same cell; it then moves the view to January and reports the
    // click.
    Press(CellOf(target), true);
    EXPECT_EQ(FCal->Date(), target);
    EXPECT_EQ(FCal->ViewDate(), D(2024, 12, 1)) << "the view moves only at the release";
    EXPECT_EQ(FLog.log, (std::vector<std::string>{"change"}));
    Press(CellOf(target), false);
    EXPECT_EQ(FCal->ViewDate(), D(2025, 1, 1));
    EXPECT_EQ(FLog.log, (std::vector<std::string>{"change", "click"}));
}

TEST_F(KwCalendarTest, ADayOutsideTheLimitsIsNoClick) {
    FCal->SetDate(D(2024, 12, 10));
    FCal->SetMaxDate(D(2024, 12, 20));
    FLog.log.clear();
    // 24 December is shown but lies beyond the maximum of the 20th. Pressing and releasing on it
    // must produce neither a change nor a click event.
    const TPoint at = CellOf(D(2024, 12, 24));
    Press(at, true);
    Press(at, false);
    EXPECT_EQ(FCal->Date(), D(2024, 12, 10));
    EXPECT_TRUE(FLog.log.empty());
}

TEST_F(KwCalendarTest, HoldingAnArrowAccelerates) {
    FCal->SetDate(D(2024, 1, 15));
    TKwCalendarAreas areas;
    FCal->CalcAreas(areas);
    const TPoint arrow((areas[caRightArrow].Left + areas[caRightArrow].Right) / 2,
                       (areas[caRightArrow].Top + areas[caRightArrow].Bottom) / 2);
    Press(arrow, true);
    EXPECT_EQ(FCal->PressedArea(), caRightArrow);
    EXPECT_EQ(FCal->ViewDate(), D(2024, 2, 1)) << "one month at the press";
    // Three seconds of 50 ms ticks: three more in the first second, then one
    // every 100 ms.
    for (int tick = 1; tick <= 60; ++tick) FCal->Perform(WM_TIMER, 1, 0);
    EXPECT_EQ(FCal->ViewDate(), IncMonth(D(2024, 1, 1), 25));
    Press(arrow, false);
    FCal->Perform(WM_TIMER, 1, 0);
    EXPECT_EQ(FCal->ViewDate(), IncMonth(D(2024, 1, 1), 25)) << "the release stops it";
    EXPECT_EQ(FCal->Date(), D(2024, 1, 15)) << "arrows move the view, not the date";
}

TEST_F(KwCalendarTest, TheMonthMenuAndTodayButton) {
    FCal->SetDate(D(2024, 3, 5));
    TKwCalendarAreas areas;
    FCal->CalcAreas(areas);
    std::vector<std::string> offered;
    // The hook stands in for the user at the popup menu: it sees the items and answers with the
    // caption to choose. Month names count from 0, so index 7 is August, and the checked item,
    // index 2, is March, the month on view.
    SetMenuHook([&](const std::vector<TMenuHookItem>& items) {
        for (const auto& i : items)
            if (i.Checked) offered.push_back(i.Caption.c_str());
        return AnsiString(FormatSettings.LongMonthNames[7]);
    });
    const TPoint month(areas[caMonth].Right - 3, (areas[caMonth].Top + areas[caMonth].Bottom) / 2);
    Press(month, true);
    Press(month, false);
    // The hook holds a reference to the local list, so it is removed as soon as the click is done.
    SetMenuHook({});
    EXPECT_EQ(offered, (std::vector<std::string>{FormatSettings.LongMonthNames[2].c_str()}));
    EXPECT_EQ(FCal->ViewDate(), D(2024, 8, 1));
    // Choosing a month moves only the view. The date changes with the Today and Clear buttons that
    // follow.
    EXPECT_EQ(FCal->Date(), D(2024, 3, 5));

    const TPoint today((areas[caTodayButton].Left + areas[caTodayButton].Right) / 2, (areas[caTodayButton].Top + areas[caTodayButton].Bottom) / 2);
    Press(today, true);
    Press(today, false);
    EXPECT_EQ(FCal->Date(), std::trunc(Date()));
    const TPoint clear((areas[caClearButton].Left + areas[caClearButton].Right) / 2, (areas[caClearButton].Top + areas[caClearButton].Bottom) / 2);
    Press(clear, true);
    Press(clear, false);
    EXPECT_TRUE(FCal->IsClear());
    EXPECT_TRUE(FCal->ClearClicked);
}

// A button drawn pressed comes up at the release also when its click changes
// nothing (refused by its handler), or when the press was let go elsewhere.
TEST_F(KwCalendarTest, AButtonComesUpAtTheReleaseWhateverItsClickDid) {
    struct Refuse : TObject {
        void Today(TObject*, bool& allow) { allow = false; }
        void Clear(TObject*, bool& allow) { allow = false; }
    } refuse;
    // Both handlers set allow to false, so the clicks change no date. A repaint that depended on a
    // new date would therefore not happen, and the button has to be redrawn for its own sake.
    FCal->OnToday = TKwCalendarTodayEvent(&refuse, &Refuse::Today);
    FCal->OnClear = TKwCalendarClearEvent(&refuse, &Refuse::Clear);
    FCal->SetDate(D(2024, 6, 12));
    Settle();
    TKwCalendarAreas areas;
    FCal->CalcAreas(areas);
    for (const TKwCalendarArea button : {caTodayButton, caClearButton}) {
        SCOPED_TRACE(int(button));
        const TRect b = areas[button];
        // Takes all pixels of the button after pending painting is done, so that two states can be
        // compared without knowing how either of them looks.
        auto face = [&] {
            Settle();
            std::vector<COLORREF> v;
            for (int y = b.Top; y < b.Bottom; ++y)
                for (int x = b.Left; x < b.Right; ++x) v.push_back(GetWindowPixel(FCal->Handle(), x, y));
            return v;
        };
        const auto up = face();
        const TPoint mid((b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2);
        Press(mid, true);
        // Makes sure that the pressed picture differs from the raised one; if it did not, the
        // later comparisons with "up" would pass whatever happened.
        ASSERT_NE(face(), up) << "drawn pressed";
        Press(mid, false);
        EXPECT_EQ(FCal->Date(), D(2024, 6, 12));
        EXPECT_EQ(face(), up) << "released over it";
        Press(mid, true);
        Press(TPoint(b.Left - 20, b.Top - 20), false);
        EXPECT_EQ(face(), up) << "released elsewhere";
    }
}

// The part colours store only what differs from their defaults and come
// back from the stream; an index outside the set is nothing.
TEST_F(KwCalendarTest, PartColoursStoreWhatDiffersAndReadBack) {
    auto* picker = new TKwTimePicker(FForm);
    picker->SetParent(FForm);
    picker->SetLeft(200);
    static_cast<TComponent*>(picker)->SetName("Picker");
    static_cast<TComponent*>(FCal)->SetName("Cal");
    FCal->CalendarColors()->SetColor(6, clRed);  // TodaysDateFrame
    picker->ClockFaceColors()->SetColor(1, clBlue);  // Hands
    const std::string text = ComponentToText(FForm);
    EXPECT_NE(text.find("CalendarColors.TodaysDateFrame"), std::string::npos) << text;
    EXPECT_NE(text.find("ClockFaceColors.Hands"), std::string::npos) << text;
    // These parts kept their default colours and must not appear in the text. The space after
    // "Days" limits the search to that very name, so that a longer name beginning the same way
    // does not match.
    for (const char* kept : {"CalendarColors.Days ", "CalendarColors.SelectedDateBack", "ClockFaceColors.Face",
                             "ClockFaceColors.MinuteTicks"})
        EXPECT_EQ(text.find(kept), std::string::npos) << kept;
    std::unique_ptr<TForm> back(NewForm<TForm>(nullptr));
    // Loads into a new form, so the values checked below can only come from the text or from the
    // defaults of newly made controls.
    ComponentFromText(text, back.get());
    auto* cal = dynamic_cast<TKwCalendar*>(back->FindComponent("Cal"));
    auto* face = dynamic_cast<TKwTimePicker*>(back->FindComponent("Picker"));
    ASSERT_TRUE(cal && face);
    EXPECT_EQ(cal->CalendarColors()->TodaysDateFrame(), clRed);
    EXPECT_EQ(cal->CalendarColors()->Days(), clWindowText);
    EXPECT_EQ(face->ClockFaceColors()->Hands(), clBlue);
    EXPECT_EQ(face->ClockFaceColors()->Face(), clBtnFace);
    // Copies go between sets of one kind.
    TKwCalendarColors copy;
    copy.Assign(cal->CalendarColors());
    EXPECT_EQ(copy.TodaysDateFrame(), clRed);
    // The calendar's set is read and written by index 0 to 6, so 7 and -1 fall just outside at
    // either end. Writing there is ignored, and reading gives clNone instead of touching other
    // memory.
    copy.SetColor(7, clRed);
    copy.SetColor(-1, clRed);
    EXPECT_EQ(copy.GetColor(7), clNone);
    EXPECT_EQ(TKwClockFaceColors().GetColor(5), clNone);
}

// The calendar and the time picker publish their own settings, the frame and
// the usual control ones, not the framed panel's caption, grid, gradient and
// docking: a caption or a grid loaded with a calendar painted over its days.
TEST_F(KwCalendarTest, OnlyTheCalendarsAndTheFramesPropertiesArePublished) {
    auto* picker = new TKwTimePicker(FForm);
    // Names that both controls must publish. They are held against the calendar and the time
    // picker alike, so a name added here has to exist in both; the calendar's own names are in a
    // separate list further down.
    const char* const shared[] = {"Align", "Alignment", "Anchors", "AutoSize", "BevelWidth", "BiDiMode", "BorderInner",
        "BorderOuter", "BorderSides", "BorderColor", "BorderHighlight", "BorderShadow", "BorderWidth", "ButtonColor",
        "ButtonFontColor", "Color", "Constraints", "Ctl3D", "DragCursor", "DragKind", "DragMode", "Enabled",
        "FlatColor", "FlatColorAdjustment", "Font", "FrameController", "FrameControllerNotifications",
        "ParentBiDiMode", "ParentColor", "ParentCtl3D", "ParentFont", "ParentShowHint", "PopupMenu", "ShowHint",
        "TabOrder", "TabStop", "ThemeAware", "Visible", "OnChange", "OnClick", "OnContextPopup", "OnDblClick",
        "OnDragDrop", "OnDragOver", "OnEndDrag", "OnEndDock", "OnEnter", "OnExit", "OnMouseDown", "OnMouseMove",
        "OnMouseUp", "OnStartDock", "OnStartDrag", "OnKeyDown", "OnKeyPress", "OnKeyUp"};
    for (const char* name : shared) {
        EXPECT_TRUE(IsPublishedProp(FCal, name)) << name;
        EXPECT_TRUE(IsPublishedProp(picker, name)) << name;
    }
    for (const char* name : {"Date", "MinDate", "MaxDate", "FirstDayOfWeek", "Elements", "ShowDays", "CaptionTodayBtn",
                             "CaptionClearBtn", "CalendarColors", "OnGetBoldDays", "OnGetDayFormat", "OnGetWeekNumber",
                             "OnViewDateChange", "OnToday", "OnClear"})
        EXPECT_TRUE(IsPublishedProp(FCal, name)) << name;
    for (const char* name : {"Caption", "FullRepaint", "Locked", "AlignmentVertical", "GradientColorStyle",
                             "GradientColorStart", "GradientColorStop", "GradientDirection", "GridColor", "GridStyle",
                             "GridXSize", "GridYSize", "PaintClientArea", "ShowGrid", "Transparent", "TextMargin",
                             "TextMarginVertical", "WordWrap", "VisualStyle", "ShowDockClientCaptions", "DockSite",
                             "UseDockManager", "Action", "OnPaint", "OnResize", "OnCanResize", "OnConstrainedResize",
                             "OnMouseEnter", "OnMouseLeave", "OnMouseWheel", "OnMouseWheelDown", "OnMouseWheelUp",
                             "OnDockOver", "OnDockDrop", "OnUnDock", "OnGetSiteInfo"}) {
        EXPECT_FALSE(IsPublishedProp(FCal, name)) << name;
        EXPECT_FALSE(IsPublishedProp(picker, name)) << name;
    }
    // A form naming the panel's caption or grid is refused, and draws nothing over the days.
    for (const char* line : {"Caption = 'Over the days'", "ShowGrid = True"}) {
        SCOPED_TRACE(line);
        TKwCalendar c(nullptr);
        // A property that is not published is unknown to the reader, which raises EReadError and
        // does not skip the line.
        EXPECT_THROW(ComponentFromText(std::string("object C: TKwCalendar\n  ") + line + "\nend\n", &c), EReadError);
    }
}

TEST(KwCalendarMask, DaysToBitmaskIgnoresDaysOutsideAMonth) {
    // Day d is stored in bit d - 1, so day 1 is bit 0 and day 31 is bit 30. Days 0, 32 and 255
    // have to be dropped before shifting: 32 would set a bit that belongs to no day, and the
    // others would shift by an amount outside the width of the mask.
    EXPECT_EQ(DaysToBitmask({1, 15, 31}), (1u << 0) | (1u << 14) | (1u << 30));
    EXPECT_EQ(DaysToBitmask({0, 32, 255}), 0u);
}

}  // namespace

// --- the date and time edit and the colour edit ------------------------------------------

#include "controls/KwBorder.h"
#include "support/ScriptedDialogs.h"

namespace {

// Logs the events of the edits and also steers one of them: keepText is handed back by the
// invalid-date handler, so a test sets it beforehand to choose whether the bad text survives.
struct EditLog : TObject {
    std::vector<std::string> log;
    bool keepText = false;
    void Changed(TObject*) { log.push_back("change"); }
    void Invalid(TObject*, bool&, bool& keepInvalidText, TDateTime&) {
        log.push_back("invalid");
        keepInvalidText = keepText;
    }
};

// Fixture for the drop-down edits. As with the popup panel, an open drop-down keeps the message
// loop busy until it is closed, so work inside it goes through FActor. The date and time formats
// are pinned here because the tests compare the edit's text.
class KwDropEditTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        FSaved = FormatSettings;
        FormatSettings.ShortDateFormat = "dd.MM.yyyy";
        FormatSettings.DateSeparator = '.';
        FormatSettings.ShortTimeFormat = "hh:nn";
        FForm = NewForm<TForm>(nullptr);
        FForm->SetBorderStyle(bsNone);
        FForm->SetBounds(0, 0, 500, 400);
        FForm->Show();
        FEdit = new TKwDateTimeEdit(FForm);
        FEdit->SetParent(FForm);
        FEdit->SetBounds(20, 20, 120, 21);
        FOther = new TEdit(FForm);
        FOther->SetParent(FForm);
        FOther->SetBounds(20, 300, 100, 21);
        FActor = new TPostedAction(FForm);
        FActor->SetParent(FForm);
        FActor->SetBounds(490, 0, 5, 5);
        FEdit->OnInvalidDate = TKwInvalidDateEvent(&FLog, &EditLog::Invalid);
        Settle();
    }
    void TearDown() override {
        FormTest::TearDown();
        FormatSettings = FSaved;
    }
    // Types a key and lets the program handle it completely. It must not be used inside an open
    // drop-down, whose own loop has to take the keys; LoopKey, which only queues them, is meant
    // for that.
    void Key(WORD vk, char ch = 0) {
        InputKey(vk, true, ch);
        InputKey(vk, false);
        Settle();
    }
    void Type(const std::string& s) {
        for (char c : s) Key(static_cast<WORD>(c >= 'a' && c <= 'z' ? c - 32 : c), c);
    }
    // A key typed inside a drop-down's loop, which takes it from the queue.
    static void LoopKey(WORD vk) {
        InputKey(vk, true);
        InputKey(vk, false);
    }
    // Alt+Down on the focused control, with an action to run inside the
    // drop-down it opens.
    void AltDownWith(std::function<void()> action) {
        // The action is queued after the keys that open the drop-down and before their release, so
        // it runs once the drop-down is up. Settle does not come back before the drop-down has
        // ended, so the action has to queue a key or a click that closes it.
        InputKey(VK_MENU, true);
        InputKey(VK_DOWN, true);
        FActor->Later(std::move(action));
        InputKey(VK_DOWN, false);
        InputKey(VK_MENU, false);
        Settle();
    }
    static TDateTime D(int y, int m, int d) { return EncodeDate(static_cast<Word>(y), static_cast<Word>(m), static_cast<Word>(d)); }
    std::string Text() { return FEdit->Text().c_str(); }
    // The calendar of the open drop-down, or none.
    TKwCalendar* Calendar() {
        // The popup panel is owned by the edit and the calendar by the panel, so the search goes
        // down two levels of components. Only a panel that is open counts; one that stays behind
        // after closing is passed over.
        for (int i = 0; i < FEdit->ComponentCount(); ++i)
            if (auto* p = dynamic_cast<TKwPopupPanel*>(FEdit->Components(i)); p && p->GetActive())
                for (int j = 0; j < p->ComponentCount(); ++j)
                    if (auto* c = dynamic_cast<TKwCalendar*>(p->Components(j))) return c;
        return nullptr;
    }
    TFormatSettings FSaved;
    TKwDateTimeEdit* FEdit = nullptr;
    TEdit* FOther = nullptr;
    TPostedAction* FActor = nullptr;
    EditLog FLog;
};

TEST_F(KwDropEditTest, ANewEditIsEmptyAndLimitsRaise) {
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(FEdit->GetDate(), 0);
    EXPECT_TRUE(FEdit->DropButtonVisible());
    FEdit->SetMaxDate(D(2024, 6, 30));
    try {
        FEdit->SetDate(D(2024, 7, 1));
        FAIL() << "no error";
    } catch (const EKwCalendarError& e) {
        EXPECT_EQ(std::string(e.what()), "Date exceeds maximum of 30.06.2024");
    }
    FEdit->SetDate(D(2024, 6, 10));
    EXPECT_EQ(Text(), "10.06.2024");
    FEdit->SetMinDate(D(2024, 6, 15));
    EXPECT_EQ(FEdit->GetDate(), D(2024, 6, 15)) << "a new minimum takes the date along";
    // 1 June lies before the minimum of 15 June just set, and limits that cross are refused.
    EXPECT_THROW(FEdit->SetMaxDate(D(2024, 6, 1)), EKwCalendarError);
}

TEST_F(KwDropEditTest, KeysStepTheValue) {
    FEdit->SetFocus();
    Key(VK_DOWN);
    EXPECT_EQ(FEdit->GetDate(), std::trunc(Date()) - 1) << "an empty edit steps from today";
    FEdit->SetDate(D(2024, 2, 29));
    // Shift with Page Up goes one year forward. 29 February 2024 has no counterpart in 2025, so
    // the day drops back to the 28th, and adding a day from there gives 1 March.
    InputKey(VK_SHIFT, true);
    Key(VK_PRIOR);
    InputKey(VK_SHIFT, false);
    EXPECT_EQ(FEdit->GetDate(), D(2025, 2, 28));
    Key(0xBB, '+');
    EXPECT_EQ(Text(), "01.03.2025");

    FEdit->SetTime(EncodeTime(0, 30, 0, 0));
    EXPECT_EQ(FEdit->EditType(), etTime);
    // In time mode "+" and "-" step by an hour and the arrows by a minute. 00:30 less an hour
    // would be negative; text and value both have to wrap to 23:30, so the value is checked as
    // well as what is shown.
    Key(0xBD, '-');
    EXPECT_EQ(Text(), "23:30") << "an hour back from 00:30 wraps to the evening";
    EXPECT_NEAR(FEdit->GetTime(), EncodeTime(23, 30, 0, 0), 1e-9) << "the value wraps with the text";
    EXPECT_GE(FEdit->EditValue(), 0);
    Key(VK_UP);
    EXPECT_EQ(Text(), "23:31");
    Key('X', 'x');
    EXPECT_EQ(Text(), "23:31") << "letters other than A, M, P are refused";
}

// Setting a date on an edit that shows a time (and back) keeps the value set:
// the other mode's text is not taken for something the user typed.
TEST_F(KwDropEditTest, SettingTheOtherModeKeepsTheValueSet) {
    // Each round switches an edit that shows a time over to a date. If the old text were parsed as
    // a date during the switch, it would either replace the new value or raise the invalid-date
    // event; the log is cleared first so that such an event is seen.
    for (const TDateTime time : {EncodeTime(9, 0, 0, 0), EncodeTime(23, 45, 0, 0)}) {
        FEdit->SetTime(time);
        FLog.log.clear();
        FEdit->SetDate(D(2024, 6, 10));
        EXPECT_EQ(FEdit->EditType(), etDate);
        EXPECT_EQ(FEdit->GetDate(), D(2024, 6, 10)) << FormatDateTime("t", time).c_str();
        EXPECT_EQ(Text(), "10.06.2024");
        EXPECT_EQ(std::count(FLog.log.begin(), FLog.log.end(), "invalid"), 0) << "no text was typed";
    }
    FEdit->SetTime(EncodeTime(7, 15, 0, 0));
    EXPECT_EQ(FEdit->EditType(), etTime);
    EXPECT_NEAR(FEdit->GetTime(), EncodeTime(7, 15, 0, 0), 1e-9);
    EXPECT_EQ(Text(), "07:15");
}

TEST_F(KwDropEditTest, AReadOnlyEditHasNoButtonButStillSteps) {
    FEdit->SetDate(D(2024, 5, 5));
    FEdit->SetReadOnly(true);
    EXPECT_FALSE(FEdit->DropButtonVisible());
    FEdit->SetFocus();
    // The character "+" is refused as typing in a read-only edit, while the arrow key after it
    // still moves the date by a day.
    Key(0xBB, '+');
    EXPECT_EQ(FEdit->GetDate(), D(2024, 5, 5));
    Key(VK_UP);
    EXPECT_EQ(FEdit->GetDate(), D(2024, 5, 6));
}

// A four-digit number is the year and takes the year's place in the order:
// the numbers after it fill the day and the month, never the year again.
TEST_F(KwDropEditTest, AYearTypedAnywhereStays) {
    // Once the year is recognised, the remaining numbers fill day and month in that order.
    // "2024.3.5" is therefore 3 May and not 5 March, while "5.2024.3" is 5 March.
    const struct {
        const char* Typed;
        TDateTime Expected;
    } cases[] = {
        {"2024.3.5", D(2024, 5, 3)},
        {"5.2024.3", D(2024, 3, 5)},
        {"25.12.2024", D(2024, 12, 25)},
    };
    for (const auto& c : cases) {
        FEdit->SetFocus();
        Settle();
        Key(VK_END);
        // Empties the edit by keyboard. The length is read once before the loop, because the text
        // gets shorter with each Backspace.
        for (size_t i = 0, n = Text().size(); i < n; ++i) Key(VK_BACK);
        Type(c.Typed);
        Key(VK_TAB);
        // The text is turned into a date when the edit is left, so the value is worth checking
        // only if Tab has really moved the focus away.
        ASSERT_FALSE(FEdit->Focused()) << c.Typed;
        EXPECT_EQ(FEdit->GetDate(), c.Expected) << c.Typed << " gave " << Text();
    }
}

// An edit left empty comes back empty from a form, not showing day 0 or
// midnight; a typed date or time comes back as typed.
TEST_F(KwDropEditTest, AnEmptyEditComesBackEmptyAndATypedValueAsTyped) {
    struct Case {
        TKwDTEditType type;
        const char* typed;   // "" leaves the edit empty
        const char* shown;
    } cases[] = {
        {etDate, "", ""},
        {etTime, "", ""},
        {etDate, "12.06.2024", "12.06.2024"},
        {etTime, "13:45", "13:45"},
    };
    for (const Case& c : cases) {
        // Clears before the type is changed, so that no value of the previous round is carried
        // into this one.
        FEdit->Clear();
        FEdit->SetEditType(c.type);
        static_cast<TComponent*>(FEdit)->SetName("Edit");
        if (*c.typed) {
            FEdit->SetFocus();
            Type(c.typed);
            FOther->SetFocus();
            Settle();
        }
        ASSERT_EQ(Text(), c.shown) << c.typed;
        const std::string text = ComponentToText(FEdit);
        std::unique_ptr<TKwDateTimeEdit> edit(new TKwDateTimeEdit(nullptr));
        edit->SetParent(FForm);
        ComponentFromText(text, edit.get());
        // An empty edit holds 0, which is also midnight. The reloaded edit must stay blank and not
        // show "00:00" or the date of day 0, and the edit type has to come back with it.
        EXPECT_EQ(std::string(edit->Text().c_str()), c.shown) << c.typed << "\n" << text;
        EXPECT_EQ(edit->EditType(), c.type) << c.typed;
    }
}

TEST_F(KwDropEditTest, TextThatIsNoDateOnLeaving) {
    FEdit->SetFocus();
    Type("31.02.2024");
    // First round: the handler asks to keep the text, so the focus returns to the edit with the
    // text unchanged. In the second round it does not, and leaving clears the text and sets the
    // value to 0.
    FLog.keepText = true;
    FOther->SetFocus();
    Settle();
    EXPECT_EQ(FLog.log, (std::vector<std::string>{"invalid"}));
    EXPECT_TRUE(FEdit->Focused()) << "the handler kept the text, so the edit keeps the focus";
    EXPECT_EQ(Text(), "31.02.2024");
    FLog.keepText = false;
    FOther->SetFocus();
    Settle();
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(FEdit->EditValue(), 0);
}

TEST_F(KwDropEditTest, LeavingWithADateOutOfRangeShowsABox) {
    FEdit->SetMaxDate(D(2024, 6, 30));
    FEdit->SetFocus();
    Type("05.07.2024");
    // Stands ready before the focus moves, because the box is shown while the edit is being left
    // and would otherwise wait for an answer. Assigning a date beyond the limit raises an
    // exception; typing one leads to this message, and the focus stays for a correction.
    ScriptedDialogs dialogs;
    dialogs.AnswerMessageBox([](const TMessageBoxRequest& r) {
        EXPECT_EQ(std::string(r.Text.c_str()), "Date is beyond valid date range");
        return mrOk;
    });
    FOther->SetFocus();
    Settle();
    EXPECT_TRUE(FEdit->Focused());
}

TEST_F(KwDropEditTest, TheCalendarDropsDownAndPicks) {
    FEdit->SetFocus();
    AltDownWith([&] { LoopKey(VK_ESCAPE); });
    // The date is set when the calendar opens, not when a day is picked, so Esc does not take it
    // back.
    EXPECT_EQ(FEdit->GetDate(), std::trunc(Date())) << "opening on an empty edit sets today, even when cancelled";

    FEdit->SetDate(D(2024, 12, 10));
    // Found while the drop-down is up and used only there. After it has closed the pointer is
    // merely compared with null, since the calendar may no longer exist.
    TKwCalendar* shown = nullptr;
    AltDownWith([&] {
        for (int i = 0; i < FEdit->ComponentCount(); ++i)
            if (auto* p = dynamic_cast<TKwPopupPanel*>(FEdit->Components(i)))
                for (int j = 0; j < p->ComponentCount(); ++j)
                    if (auto* c = dynamic_cast<TKwCalendar*>(p->Components(j))) shown = c;
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->Date(), D(2024, 12, 10));
        // Right moves the calendar's date from the 10th to the 11th, and Enter closes the
        // drop-down as a pick, which hands that date to the edit.
        LoopKey(VK_RIGHT);
        LoopKey(VK_RETURN);
    });
    EXPECT_NE(shown, nullptr);
    EXPECT_EQ(FEdit->GetDate(), D(2024, 12, 11));
    EXPECT_EQ(Text(), "11.12.2024");
}

// The calendar's drop-down as a user meets it: opened by the drop button,
// the calendar shown whole in it, a day picked with the mouse; and opened by
// Alt+Down, it stays open when Alt is let go.
TEST_F(KwDropEditTest, TheCalendarDropDownShowsTheCalendarAndTakesClicks) {
    FEdit->SetDate(D(2024, 12, 10));
    TKwCalendar* cal = nullptr;
    bool visible = false;
    TRect drop, calendar;
    RECT er;
    GetWindowRect(FEdit->Handle(), &er);
    // Six pixels in from the right edge, at half height: a point on the drop button.
    const POINT button{er.right - 6, (er.top + er.bottom) / 2};
    InputMouseMove(button);
    InputMouseButton(button, MouseButton::Left, true);
    InputMouseButton(button, MouseButton::Left, false);
    FActor->Later([&] {
        cal = Calendar();
        ASSERT_NE(cal, nullptr);
        visible = IsWindowVisible(cal->Handle()) != FALSE;
        RECT pr, cr;
        // The parent of the calendar's window is the drop-down itself. Both rectangles are copied
        // in screen coordinates, because the windows can be gone by the time they are compared.
        GetWindowRect(GetParent(cal->Handle()), &pr);
        GetWindowRect(cal->Handle(), &cr);
        drop = TRect(pr.left, pr.top, pr.right, pr.bottom);
        calendar = TRect(cr.left, cr.top, cr.right, cr.bottom);
        TKwCalendarAreas areas;
        cal->CalcAreas(areas);
        // With a grid that starts on 25 November, the 19th is cell 24, that is row 3, column 3.
        // The point is the centre of that cell.
        const int i = static_cast<int>(D(2024, 12, 19) - cal->GridStart());
        const TPoint s = cal->ClientToScreen(TPoint(areas[caDays].Left + (i % 7) * cal->CellWidth() + cal->CellWidth() / 2,
                                                    areas[caDays].Top - 1 + (i / 7) * cal->CellHeight() + cal->CellHeight() / 2));
        InputMouseMove(POINT{s.x, s.y});
        InputMouseButton(POINT{s.x, s.y}, MouseButton::Left, true);
        InputMouseButton(POINT{s.x, s.y}, MouseButton::Left, false);
        LoopKey(VK_ESCAPE);   // dismisses what the click did not close
    });
    Settle();
    ASSERT_NE(cal, nullptr);
    EXPECT_TRUE(visible);
    // The left margin serves as the measure for the other three sides: if they all equal it, the
    // calendar is neither cut off nor surrounded by spare space.
    const int frame = calendar.Left - drop.Left;
    EXPECT_GT(frame, 0);
    EXPECT_EQ(drop.Right - calendar.Right, frame) << "the drop-down is sized around the calendar";
    EXPECT_EQ(calendar.Top - drop.Top, frame);
    EXPECT_EQ(drop.Bottom - calendar.Bottom, frame);
    EXPECT_EQ(Text(), "19.12.2024");

    bool open = false;
    FEdit->SetFocus();
    InputKey(VK_MENU, true);
    InputKey(VK_DOWN, true);
    InputKey(VK_DOWN, false);
    // Alt comes up before the action is queued, so the release reaches the open drop-down first.
    // The action then looks for the calendar to show that the release did not close it.
    InputKey(VK_MENU, false);
    FActor->Later([&] {
        open = Calendar() != nullptr;
        LoopKey(VK_RIGHT);
        LoopKey(VK_RETURN);
        LoopKey(VK_ESCAPE);
    });
    Settle();
    EXPECT_TRUE(open) << "letting Alt go leaves the drop-down open";
    EXPECT_EQ(Text(), "20.12.2024");
}

// Adds a colour edit to the form of the date edit and keeps its helpers and its log. "change"
// entries can come only from the colour edit, since the date edit reports nothing but invalid text
// to this log.
class KwColorEditTest : public KwDropEditTest {
protected:
    void SetUp() override {
        KwDropEditTest::SetUp();
        FColor = new TKwColorEdit(FForm);
        FColor->SetParent(FForm);
        FColor->SetBounds(200, 20, 80, 21);
        FColor->OnChange = TNotifyEvent(&FLog, &EditLog::Changed);
        Settle();
    }
    TKwColorPicker* Picker() {
        for (int i = 0; i < FColor->ComponentCount(); ++i)
            if (auto* p = dynamic_cast<TKwPopupPanel*>(FColor->Components(i)))
                for (int j = 0; j < p->ComponentCount(); ++j)
                    if (auto* c = dynamic_cast<TKwColorPicker*>(p->Components(j))) return c;
        return nullptr;
    }
    TKwColorEdit* FColor = nullptr;
};

TEST_F(KwColorEditTest, KeysDoNothingAndAltDownOpensThePicker) {
    EXPECT_EQ(FColor->SelectedColor(), clNone);
    FColor->SetFocus();
    // The colour edit has the focus but takes no text: the digits must neither show nor alter the
    // colour.
    Type("12");
    EXPECT_EQ(std::string(FColor->Text().c_str()), "");
    bool opened = false;
    AltDownWith([&] {
        opened = Picker() != nullptr;
        LoopKey(VK_ESCAPE);
    });
    EXPECT_TRUE(opened);
    EXPECT_EQ(FColor->SelectedColor(), clNone) << "a cancelled picker changes nothing";
    EXPECT_TRUE(FLog.log.empty());
}

// Over a drop button the pointer is the arrow, over the text the I-beam: on
// the framed edit and the date edit; the colour edit, all of it a button,
// shows no text cursor anywhere.
TEST_F(KwColorEditTest, TheDropButtonShowsNoTextCursor) {
    auto* plain = new TKwEdit(FForm);
    plain->SetParent(FForm);
    plain->SetBounds(300, 20, 100, 21);
    plain->SetDropButtonVisible(true);
    Settle();
    for (TKwCustomEdit* e : {static_cast<TKwCustomEdit*>(plain), static_cast<TKwCustomEdit*>(FEdit),
                             static_cast<TKwCustomEdit*>(FColor)}) {
        SCOPED_TRACE(e->ClassName().c_str());
        RECT wr;
        GetWindowRect(e->Handle(), &wr);
        const int y = (wr.top + wr.bottom) / 2;
        // The first point lies in the text area, ten pixels from the left; the second one below
        // lies over the drop button at the right. Messages are processed after each move because
        // the cursor is chosen in answer to them.
        InputMouseMove(POINT{wr.left + 10, y});
        Application->ProcessMessages();
        EXPECT_EQ(GetCursorStandardId(GetCursor()), e == FColor ? IDC_ARROW : IDC_IBEAM);
        InputMouseMove(POINT{wr.right - 6, y});
        Application->ProcessMessages();
        EXPECT_EQ(GetCursorStandardId(GetCursor()), IDC_ARROW);
    }
}

TEST_F(KwColorEditTest, APickReportsOnce) {
    bool shown = false;
    const TPoint s = FColor->ClientToScreen(TPoint(10, 10));
    InputMouseMove(POINT{s.x, s.y});
    // Pressing anywhere on the colour edit opens the picker; the point is near its left end, far
    // from where a drop button would be.
    InputMouseButton(POINT{s.x, s.y}, MouseButton::Left, true);
    FActor->Later([&] {
        TKwColorPicker* p = Picker();
        ASSERT_NE(p, nullptr);
        const TRect cell = p->GetCellRect(3);
        const TPoint s = p->ClientToScreen(TPoint((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2));
        InputMouseMove(POINT{s.x, s.y});
        InputMouseButton(POINT{s.x, s.y}, MouseButton::Left, true);
        InputMouseButton(POINT{s.x, s.y}, MouseButton::Left, false);
        shown = true;
    });
    Settle();
    ASSERT_TRUE(shown);
    EXPECT_NE(FColor->SelectedColor(), clNone) << "a cell of the table was picked";
    // One pick gives exactly one event. Opening the picker and closing it afterwards must not add
    // another.
    EXPECT_EQ(FLog.log, (std::vector<std::string>{"change"}));
    FColor->SetReadOnly(true);
    EXPECT_FALSE(FColor->DropButtonVisible());
}

}  // namespace

namespace {

// Forms made for the other system carry its 3D-look flag: the popup panel and
// the calendar load it, keep it and write it back, and look the same.
TEST_F(KwPopupTest, TheOldThreeDFlagLoadsAndIsWrittenBack) {
    // Each entry pairs the class name used in the stream text with a function that makes such a
    // component, so both kinds run through the same checks.
    const std::pair<const char*, std::function<TComponent*()>> kinds[] = {
        {"TKwPopupPanel", [] { return new TKwPopupPanel(nullptr); }},
        {"TKwCalendar", [] { return new TKwCalendar(nullptr); }},
    };
    for (const auto& [name, make] : kinds) {
        SCOPED_TRACE(name);
        std::unique_ptr<TComponent> plain(make()), stored(make());
        EXPECT_EQ(ComponentToText(plain.get()).find("ParentCtl3D"), std::string::npos) << "on is the default";
        // True is the default and is left out of the text, so False is the value that shows
        // whether the flag is really kept and written again.
        ComponentFromText(std::string("object C: ") + name + "\n  ParentCtl3D = False\nend\n", stored.get());
        const std::string text = ComponentToText(stored.get());
        EXPECT_NE(text.find("ParentCtl3D = False"), std::string::npos) << text;
    }
}

// A popup panel's frame is stored whatever it is: the constructor's popup
// frame 2 wide is always written, and a raised or a missing frame chosen in
// its place comes back from a save and a load instead of the popup frame.
TEST_F(KwPopupTest, TheFrameComesBackFromASaveAndALoad) {
    // The line serves twice, as the text that is loaded and as the text that must turn up after
    // saving. Holds checks the property itself, both after the first load and after the round
    // trip.
    const struct {
        const char* Line;
        std::function<bool(TKwPopupPanel*)> Holds;
    } cases[] = {
        {"BorderOuter = fsPopup", [](TKwPopupPanel* p) { return p->BorderOuter() == fsPopup; }},
        {"BorderOuter = fsRaised", [](TKwPopupPanel* p) { return p->BorderOuter() == fsRaised; }},
        {"BorderWidth = 2", [](TKwPopupPanel* p) { return p->BorderWidth() == 2; }},
        {"BorderWidth = 0", [](TKwPopupPanel* p) { return p->BorderWidth() == 0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Line);
        // The second panel starts with the constructor's frame. If a width of 0 were left out of
        // the text as an ordinary default, this panel would keep its width of 2, and the last
        // check would show it.
        std::unique_ptr<TKwPopupPanel> stored(new TKwPopupPanel(nullptr)), loaded(new TKwPopupPanel(nullptr));
        ComponentFromText(std::string("object C: TKwPopupPanel\n  ") + c.Line + "\nend\n", stored.get());
        ASSERT_TRUE(c.Holds(stored.get()));
        const std::string text = ComponentToText(stored.get());
        EXPECT_NE(text.find(c.Line), std::string::npos) << text;
        ComponentFromText(text, loaded.get());
        EXPECT_TRUE(c.Holds(loaded.get())) << text;
    }
}

// A pick whose handler closes the drop-down and then lets the program go on
// working (a message loop of its own: a box shown, the queue emptied) ends
// the drop-down as picked instead of leaving it waiting for ever.
struct CloseThenPump : TObject {
    TKwPopupPanel* Panel = nullptr;
    void Click(TObject*) {
        // The order is the point: the inner message loop can swallow whatever Close has queued for
        // the waiting Popup, so Popup must be able to learn of the closing without it.
        Panel->Close();
        Application->ProcessMessages();
    }
};

TEST_F(KwPopupTest, APickWhoseHandlerRunsAMessageLoopEndsTheDropDown) {
    CloseThenPump handler;
    handler.Panel = FPanel;
    FChild->OnClick = TNotifyEvent(&handler, &CloseThenPump::Click);
    // The second round shows that the first left nothing behind that would close the next
    // drop-down early or keep it from closing.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        FActor->Later([&] {
            const TPoint p = FChild->ClientToScreen(TPoint(10, 10));
            InputMouseMove(POINT{p.x, p.y});
            InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, true);
            InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, false);
        });
        EXPECT_TRUE(FPanel->Popup(FCaller));
        EXPECT_EQ(FChild->Parent(), FPanel);
        Settle();
        EXPECT_EQ(FPanel->ComponentCount(), 0) << "the drop-down window is freed";
    }
}

// A calendar is made with the lowered frame; a status frame chosen in its
// place is stored and comes back, and the lowered one is always written.
TEST(KwCalendarStream, TheOuterFrameComesBackFromASaveAndALoad) {
    // Lowered is what the constructor sets; it is written all the same, so "BorderOuter" must be
    // in the text for all three styles. The other two show that a loaded value replaces the
    // constructor's.
    for (const TFrameStyleEx style : {fsLowered, fsStatus, fsRaised}) {
        SCOPED_TRACE(static_cast<int>(style));
        std::unique_ptr<TKwCalendar> stored(new TKwCalendar(nullptr)), loaded(new TKwCalendar(nullptr));
        stored->SetBorderOuter(style);
        const std::string text = ComponentToText(stored.get());
        EXPECT_NE(text.find("BorderOuter"), std::string::npos) << text;
        ComponentFromText(text, loaded.get());
        EXPECT_EQ(loaded->BorderOuter(), style) << text;
    }
}

}  // namespace

