// Tests of the framed combo box: the read-only mode, completion in the edit
// field (list-only, kept case), incremental search of drop-down lists, the
// wheel on a closed list, the not-in-list event, item values, and reading
// one from a form resource; the history combo's store and menu, and the
// image combo's ownership of its items; the colour combo's entries, names
// and custom colours; the font combo's listing rules, recent fonts, glyphs,
// preview panel and streaming.
#include "controls/KwCmboBx.h"

#include "controls/KwFrameCtrl.h"
#include "controls/KwRegIni.h"
#include "platform/gdi/ImgList.h"
#include "platform/rtl/IniFiles.h"
#include "platform/win/Clipbrd.h"
#include "platform/win/Menus.h"

#include "platform/rtl/ComponentStream.h"
#include "platform/win/Forms.h"

#include "support/ComponentText.h"
#include "support/FormTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The reader fills these two pointers from the form resource below, so they are null until the
// form has been read.
class TComboForm : public TForm {
    KW_CLASS(TComboForm, TForm)
public:
    explicit TComboForm(TComponent* AOwner) : TForm(AOwner) {}
    TKwComboBox* BaudCombo = nullptr;
    TKwComboBox* PortCombo = nullptr;
};

KW_IMPLEMENT_CLASS(TComboForm)
void TComboForm::DescribeClass(TClassBuilder<TComboForm>& c) {
    // The registered names must equal the component names in the resource text. The reader pairs
    // them by name, and a component without a matching field leaves its pointer null.
    c.Field("BaudCombo", &TComboForm::BaudCombo);
    c.Field("PortCombo", &TComboForm::PortCombo);
}

// Initialising this constant registers the text at program start, before a test creates the form.
// The first argument must be the class name, since that is how the form finds its resource. The
// two combos differ in the mode under test: one is read-only with an item already chosen, the
// other editable by list entries alone.
const bool gComboFormResource = RegisterFormResource("TComboForm", R"(object ComboForm: TComboForm
  Left = 40
  Top = 40
  BorderStyle = bsNone
  ClientWidth = 200
  ClientHeight = 100
  object BaudCombo: TKwComboBox
    Left = 8
    Top = 8
    Width = 120
    Height = 21
    ReadOnly = True
    FlatButtons = True
    Items.Strings = (
      '9600'
      '19200'
      '115200')
    ItemIndex = 1
    TabOrder = 0
    Text = '19200'
  end
  object PortCombo: TKwComboBox
    Left = 8
    Top = 40
    Width = 120
    Height = 21
    AllowEdit = False
    Items.Strings = (
      '1'
      '2'
      '10')
    TabOrder = 1
  end
end
)");

// Shared by the combo tests. NewCombo leaves a focused combo whose events go to FSink, and FOther
// is the place to send the focus when a test has to leave it. FSink lives as long as the test, so
// events of an earlier combo stay in it until the test clears them.
class KwCmboBxTest : public FormTest {
protected:
    // Records event names in the order they fire, so a test can compare a whole sequence and
    // notice a missing, doubled or swapped event.
    struct TSink : TObject {
        std::vector<std::string> events;
        void Click(TObject*) { events.push_back("click"); }
        void Change(TObject*) { events.push_back("change"); }
        void NotInList(TObject*) { events.push_back("notinlist"); }
    };

    // Builds a borderless form with the combo and a second one below it, shows it and focuses the
    // first. Each call makes a new form and points FOther at the new sibling, so after a second
    // call FOther belongs to the latest combo.
    TKwComboBox* NewCombo(std::initializer_list<const char*> items, TComboBoxStyle style = csDropDown) {
        auto* f = NewForm<TForm>(nullptr);
        FOwned.push_back(f);
        f->SetBorderStyle(bsNone);
        f->SetBounds(100, 100, 300, 200);
        auto* combo = new TKwComboBox(f);
        combo->SetParent(f);
        combo->SetStyle(style);
        combo->SetBounds(8, 8, 150, 21);
        for (const char* s : items) combo->Add(s);
        FOther = new TKwComboBox(f);
        FOther->SetParent(f);
        FOther->SetBounds(8, 60, 150, 21);
        // The handlers are attached after the items were added, so filling the list cannot leave
        // events in FSink.
        combo->OnClick = TNotifyEvent(&FSink, &TSink::Click);
        combo->OnChange = TNotifyEvent(&FSink, &TSink::Change);
        combo->OnNotInList = TNotifyEvent(&FSink, &TSink::NotInList);
        f->Show();
        // The focus is set after Show because a control on a hidden form cannot take it.
        combo->SetFocus();
        Settle();
        return combo;
    }
    // Sends a character with virtual key 0, so the combo gets the typed character without a
    // navigation or editing key code. Tests that need the key code as well, as for Backspace or
    // Enter, call InputKey themselves.
    void Char(char ch) {
        InputKey(0, true, ch);
        InputKey(0, false);
        Settle();
    }
    // Each character is settled before the next, so the combo searches each prefix in turn: "pe"
    // is looked up as "p" and then as "pe".
    void Type(const std::string& s) {
        for (char c : s) Char(c);
    }
    // Turns the wheel over the combo's upper left part; the input takes screen coordinates, hence
    // the conversion. A negative delta steps to the next item, a positive one to the previous, one
    // item for each WHEEL_DELTA.
    void Wheel(TControl* c, int delta) {
        const TPoint p = c->ClientToScreen(TPoint(10, 5));
        InputMouseWheel(POINT{p.x, p.y}, delta);
        Settle();
    }
    TSink FSink;
    // Takes the focus when a test leaves the combo. Null until NewCombo, or the history fixture's
    // own maker, has run.
    TKwComboBox* FOther = nullptr;
};

// "1" is the whole text of item 0 and is picked at once, although "10" begins with it too. The "0"
// extends the search to "10" and moves on to item 2. "10x" begins no item, so the character is
// refused.
TEST_F(KwCmboBxTest, ListOnlyComboCompletesTypedPrefixesAndRefusesOthers) {
    TKwComboBox* combo = NewCombo({"1", "2", "10"});
    combo->SetAllowEdit(false);
    Char('1');
    EXPECT_EQ(combo->Text(), "1");
    EXPECT_EQ(combo->ItemIndex(), 0);
    Char('0');
    EXPECT_EQ(combo->Text(), "10");
    EXPECT_EQ(combo->ItemIndex(), 2);
    // The beep counter runs on across tests, so the count is compared with one taken just before
    // the key.
    const int beeps = GetMessageBeepCount();
    Char('x');
    EXPECT_EQ(combo->Text(), "10");
    EXPECT_EQ(GetMessageBeepCount(), beeps + 1);
}

// Typing "pe" finds "Peltier" without regard to case and shows the item's own spelling. The caret
// stays behind the 2 typed characters and the other 5 of 7 are selected, so the next character
// replaces them.
TEST_F(KwCmboBxTest, CompletionSelectsTheTailAndKeepsTypedCaseWhenAsked) {
    TKwComboBox* combo = NewCombo({"Peltier", "THERMO"});
    Type("pe");
    EXPECT_EQ(combo->Text(), "Peltier");
    EXPECT_EQ(combo->SelStart(), 2);
    EXPECT_EQ(combo->SelLength(), 5);

    // Text, item and search string are all reset, so that "th" starts a new search instead of
    // going on from "pe".
    combo->SetText("");
    combo->SetItemIndex(-1);
    combo->ClearSearchString();
    combo->SetKeepSearchCase(true);
    Type("th");
    // The typed "th" keeps its case and only the completed tail comes from "THERMO".
    EXPECT_EQ(combo->Text(), "thERMO");
    // Free text still types where nothing matches.
    combo->SetText("");
    combo->ClearSearchString();
    Type("zz");
    EXPECT_EQ(combo->Text(), "zz");
}

// Keeping the typed case after the user picked another item: the search
// replaces the whole selected text, and the old pick does not come back.
TEST_F(KwCmboBxTest, KeepSearchCaseAfterAnotherItemWasPicked) {
    // The three items begin with different letters, so "ch" can match CHERRY alone and a leftover
    // of Apple would show in the text at once.
    TKwComboBox* combo = NewCombo({"Apple", "Banana", "CHERRY"});
    combo->SetKeepSearchCase(true);
    // One step down from no selection lands on the first item. This picks Apple without typing, so
    // no search text exists when typing starts.
    Wheel(combo, -WHEEL_DELTA);
    ASSERT_EQ(combo->Text(), "Apple");
    ASSERT_EQ(combo->ItemIndex(), 0);
    // Home puts the caret at the start, and End with Shift held extends the selection to the end.
    // The keys are released in reverse order, so Shift is still down while End is handled.
    for (WORD vk : {WORD(VK_HOME), WORD(VK_SHIFT), WORD(VK_END)}) InputKey(vk, true);
    for (WORD vk : {WORD(VK_END), WORD(VK_SHIFT), WORD(VK_HOME)}) InputKey(vk, false);
    Settle();
    ASSERT_EQ(combo->SelLength(), 5);
    Type("ch");
    // "ch" replaced the five selected characters of Apple; "ERRY" is the completed tail, hence the
    // caret at 2 and 4 selected.
    EXPECT_EQ(combo->Text(), "chERRY");
    EXPECT_EQ(combo->SelStart(), 2);
    EXPECT_EQ(combo->SelLength(), 4);
    EXPECT_NE(combo->ItemIndex(), 0) << "Apple no longer matches the text";
}

// A text the program sets is completed like a typed one: the first item it
// begins, the rest selected. An item's own text picks that item, an empty
// text picks none, and ForceText or AutoComplete off set the text as it is.
TEST_F(KwCmboBxTest, TextSetByTheProgramCompletesToTheItemItBegins) {
    // COM10 stands before COM1 on purpose. A plain prefix search for "COM1" would stop at COM10,
    // so index 3 shows that an item equal to the whole text wins over an earlier one that merely
    // begins with it.
    TKwComboBox* combo = NewCombo({"COM10", "apple", "cherry", "COM1"});
    // The focus is moved away first, so completion of a text set by the program is shown not to
    // need the focus.
    FOther->SetFocus();
    Settle();
    // One call and the state it must leave. A selStart of -1 means that caret and selection are
    // not checked for that case. For "ch" the result is "cherry" with the caret at 2 and 4
    // characters selected; for "COM1" nothing is left to select behind position 4.
    struct Case {
        const char* set;
        bool force, autoComplete;
        const char* text;
        int index, selStart, selLength;
    } cases[] = {
        {"ch", false, true, "cherry", 2, 2, 4},
        {"CH", false, true, "cherry", 2, 2, 4},
        {"COM1", false, true, "COM1", 3, 4, 0},
        {"zz", false, true, "zz", -1, -1, -1},
        {"", false, true, "", -1, -1, -1},
        {"ap", true, true, "ap", -1, -1, -1},
        {"ap", false, false, "ap", -1, -1, -1},
    };
    for (const Case& c : cases) {
        // Each case starts from the same state: a text that no item begins with and no item
        // chosen. ForceText is used for it because SetText would try to complete. AutoComplete
        // takes the case's own value last, so the reset does not depend on it.
        combo->SetAutoComplete(true);
        combo->ForceText("x");
        combo->SetItemIndex(-1);
        combo->SetAutoComplete(c.autoComplete);
        if (c.force)
            combo->ForceText(c.set);
        else
            combo->SetText(c.set);
        Settle();
        EXPECT_EQ(combo->Text(), c.text) << c.set;
        EXPECT_EQ(combo->ItemIndex(), c.index) << c.set;
        if (c.selStart >= 0) {
            EXPECT_EQ(combo->SelStart(), c.selStart) << c.set;
            EXPECT_EQ(combo->SelLength(), c.selLength) << c.set;
        }
    }
    combo->SetAutoComplete(true);
}

// After an arrow key nothing typed is left to step back in: Backspace beeps
// as an invalid key and the edit deletes as it does (the selected tail goes);
// a list-only combo refuses it.
TEST_F(KwCmboBxTest, BackspaceWithNothingTypedBeepsAndTheEditDeletes) {
    // Both modes run the same keys and differ only in the last check, what Backspace leaves in the
    // text.
    for (bool allowEdit : {true, false}) {
        TKwComboBox* combo = NewCombo({"apple", "banana"});
        combo->SetAllowEdit(allowEdit);
        // "b" completes to "banana" with "anana" selected. That selected tail is what the edit
        // field deletes later, leaving "b".
        Char('b');
        ASSERT_EQ(combo->Text(), "banana");
        ASSERT_EQ(combo->SelStart(), 1);
        InputKey(VK_DOWN, true);   // the last item: nothing moves, the typed text is forgotten
        InputKey(VK_DOWN, false);
        Settle();
        ASSERT_EQ(combo->SearchText(), "") << allowEdit;
        // Taken after the Down key, so that a beep caused by an earlier key would not be counted
        // as that of Backspace.
        const int beeps = GetMessageBeepCount();
        // Backspace is sent as a real key with its character, so both the key code and the '\b'
        // reach the combo.
        InputKey(VK_BACK, true, '\b');
        InputKey(VK_BACK, false);
        Settle();
        EXPECT_EQ(GetMessageBeepCount(), beeps + 1) << allowEdit;
        EXPECT_EQ(combo->Text(), allowEdit ? "b" : "banana") << allowEdit;
    }
}

// The inputs run one after another and the state is checked once behind them, so a single one
// getting through shows as a changed item, a changed text or an open list. Item 1 is the middle of
// three, which leaves room to move in both directions.
TEST_F(KwCmboBxTest, ReadOnlyComboRefusesKeysWheelAndClicksAndHidesItsButton) {
    TKwComboBox* combo = NewCombo({"110", "9600", "921600"});
    combo->SetItemIndex(1);
    combo->SetReadOnly(true);
    Settle();
    EXPECT_EQ(combo->Color(), clWindow);   // focused, no read-only colour on focus
    Type("9");
    InputKey(VK_DOWN, true);
    InputKey(VK_DOWN, false);
    Wheel(combo, -WHEEL_DELTA);
    // At x = 140 of a width of 150 the click lands where the drop button of an editable combo
    // would be.
    const TPoint p = combo->ClientToScreen(TPoint(140, 10));
    InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, true);
    InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, false);
    Settle();
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(combo->Text(), "9600");
    EXPECT_FALSE(combo->DroppedDown());
    // The read-only colour appears once the focus has left; while focused the combo kept the
    // window colour.
    FOther->SetFocus();
    Settle();
    EXPECT_EQ(combo->Color(), clInfoBk);
    // Where the button was, the combo's colour.
    const int bx = combo->Width() - 2 - GetSystemMetrics(SM_CXVSCROLL) / 2;
    // The pixel is read from the form's window, so the combo's Left and Top are added. With a
    // scroll bar 16 pixels wide the column is 150 - 2 - 8 = 140, the middle of the button's place.
    EXPECT_EQ(GetWindowPixel(combo->Parent()->Handle(), combo->Left() + bx, combo->Top() + 10),
              static_cast<COLORREF>(ColorToRGB(clInfoBk)));
}

// The edit field, the face of a drop-down list and the open list show the
// colour of every state, not the system's window or read-only colour.
TEST_F(KwCmboBxTest, TheFaceShowsTheColourOfEachState) {
    for (TComboBoxStyle style : {csDropDown, csDropDownList}) {
        // No item is chosen and no text set, so the face is empty and the pixels read from it show
        // its background alone.
        TKwComboBox* combo = NewCombo({"110", "9600"}, style);
        // Focus, read-only and disabled state each get a colour of their own, so a face painted
        // for the wrong state cannot pass by having the same colour.
        combo->SetFocusColor(clYellow);
        combo->SetReadOnlyColor(clAqua);
        combo->SetDisabledColor(clSilver);
        const HWND form = combo->Parent()->Handle();
        // A step that enters a state and the face colour expected then.
        struct Case {
            const char* state;
            std::function<void()> enter;
            TColor expected;
        };
        // A focused drop-down list shows its face highlighted: its colour states are seen unfocused.
        const bool edit = style == csDropDown;
        // The order matters, since each step starts from the state the one before left. The lime
        // set in the third step is still the combo's own colour at the end, which is why "enabled
        // again" expects lime and not the window colour.
        const std::vector<Case> cases = {
            {"focused", [&] { combo->SetFocus(); }, edit ? clYellow : clHighlight},
            {"idle", [&] { FOther->SetFocus(); }, clWindow},
            {"idle in its own colour", [&] { combo->SetColor(clLime); }, clLime},
            {"read-only", [&] { combo->SetReadOnly(true); }, clAqua},
            {"disabled", [&] { combo->SetReadOnly(false); combo->SetEnabled(false); }, clSilver},
            {"enabled again", [&] { combo->SetEnabled(true); }, clLime},
        };
        for (const Case& c : cases) {
            // Each state is entered and settled before its pixels are read, so they come from a
            // repainted face.
            c.enter();
            Settle();
            // Color() gives the focus colour even where a focused drop-down list paints its face
            // highlighted. So for that one step the property is expected to be yellow while the
            // pixels are the highlight colour; in the others both agree.
            EXPECT_EQ(combo->Color(), edit || c.expected != clHighlight ? c.expected : clYellow) << c.state;
            for (int x : {12, 60, 110})   // clear of the caret
                EXPECT_EQ(GetWindowPixel(form, combo->Left() + x, combo->Top() + 4),
                          static_cast<COLORREF>(ColorToRGB(c.expected)))
                    << style << " " << c.state << " at " << x;
        }
        // The open list: its entries and the room below them on the combo's colour.
        FOther->SetFocus();
        // The own colour and the focus colour are made equal, because the list is open while the
        // combo has the focus and the check is for one colour.
        combo->SetColor(clLime);
        combo->SetFocusColor(clLime);
        combo->SetFocus();
        // With nothing selected no entry is highlighted, so the entries' plain background can be
        // read.
        combo->SetItemIndex(-1);
        // Alt+Down opens the list. Alt has to be held around the whole Down stroke, as Down alone
        // would move the selection.
        InputKey(VK_MENU, true);
        InputKey(VK_DOWN, true);
        InputKey(VK_DOWN, false);
        InputKey(VK_MENU, false);
        Settle();
        ASSERT_TRUE(combo->DroppedDown()) << style;
        const HWND list = combo->ListHandle();
        RECT r{};
        GetClientRect(list, &r);
        // Two pixels below the first entry is inside the second one, and x = 100 lies right of its
        // short text. The next check reads the bottom row of the list window, under the entries.
        EXPECT_EQ(GetWindowPixel(list, 100, combo->ItemHeight() + 2), static_cast<COLORREF>(ColorToRGB(clLime))) << style;
        EXPECT_EQ(GetWindowPixel(list, 100, r.bottom - 1), static_cast<COLORREF>(ColorToRGB(clLime))) << style;
        // Escape closes the list, so the pass for the next style does not begin with one open.
        InputKey(VK_ESCAPE, true, '\x1b');
        InputKey(VK_ESCAPE, false);
        Settle();
    }
}

// Made narrower while shown, a combo lays its edit field and drop button out
// again: its right end looks as that of a combo made at the new width, for the
// framed combo with and without an edit field and for the platform's own.
TEST_F(KwCmboBxTest, ANarrowedComboDrawsItsButtonAtItsNewRightEnd) {
    // A name for the messages and a function that makes the combo. It sets the style alone;
    // position and size come from the loop, so the two combos of a case differ only in how they
    // got their width.
    struct Case {
        const char* name;
        std::function<TCustomComboBox*(TForm*)> make;
    };
    const std::vector<Case> cases = {
        {"framed drop-down", [](TForm* f) { auto* c = new TKwComboBox(f); c->SetStyle(csDropDown); return c; }},
        {"framed drop-down list", [](TForm* f) { auto* c = new TKwComboBox(f); c->SetStyle(csDropDownList); return c; }},
        {"platform drop-down", [](TForm* f) { auto* c = new TComboBox(f); c->SetStyle(csDropDown); return c; }},
    };
    for (const Case& c : cases) {
        auto* f = NewForm<TForm>(nullptr);
        FOwned.push_back(f);
        f->SetBorderStyle(bsNone);
        f->SetBounds(100, 100, 300, 200);
        TCustomComboBox* narrowed = c.make(f);
        narrowed->SetParent(f);
        // Starts 30 pixels wider than the combo it is compared with and is narrowed only after the
        // form is shown, when its edit field and button already have their places.
        narrowed->SetBounds(8, 8, 150, 21);
        TCustomComboBox* made = c.make(f);
        made->SetParent(f);
        made->SetBounds(8, 60, 120, 21);
        auto* focused = new TEdit(f);   // a focused drop-down list shows its field highlighted
        focused->SetParent(f);
        focused->SetBounds(8, 120, 120, 21);
        f->Show();
        focused->SetFocus();
        Settle();
        // From here on both combos are 120 pixels wide and must look alike at their right end.
        narrowed->SetWidth(120);
        Settle();
        ASSERT_EQ(narrowed->Width(), 120) << c.name;
        // The button and the field's end left of it; clear of the caret.
        int differ = 0;
        // With a scroll bar 16 pixels wide the comparison starts at 120 - 2 - 16 - 6 = 96: the
        // button, the frame right of it and the last 6 pixels of the field. Each pixel is compared
        // at the same offset inside both combos, and the differing ones are counted.
        for (int x = 120 - 2 - GetSystemMetrics(SM_CXVSCROLL) - 6; x < 120; ++x)
            for (int y = 0; y < narrowed->Height(); ++y)
                differ += GetWindowPixel(f->Handle(), narrowed->Left() + x, narrowed->Top() + y) !=
                          GetWindowPixel(f->Handle(), made->Left() + x, made->Top() + y);
        EXPECT_EQ(differ, 0) << c.name;
        delete f;
        Settle();
    }
}

TEST_F(KwCmboBxTest, WheelOnAClosedListAnnouncesStepsAndNothingAtTheEnds) {
    // Up with nothing selected settles on the first item without events.
    TKwComboBox* up = NewCombo({"a", "b"}, csDropDownList);
    Wheel(up, WHEEL_DELTA);
    EXPECT_EQ(up->ItemIndex(), 0);
    EXPECT_TRUE(FSink.events.empty());

    // FSink is shared with the combo above. It is still empty here, so the pair checked below
    // comes from this combo's first step alone.
    TKwComboBox* combo = NewCombo({"a", "b"}, csDropDownList);
    Wheel(combo, -WHEEL_DELTA);
    EXPECT_EQ(combo->ItemIndex(), 0);
    // A step on a closed list reports click before change.
    EXPECT_EQ(FSink.events, (std::vector<std::string>{"click", "change"}));
    FSink.events.clear();
    // Of the three turns that follow, the first is stopped at item 0, the second moves from 0 to 1
    // and the third is stopped at item 1. One click and one change must therefore be all that is
    // recorded.
    Wheel(combo, WHEEL_DELTA);   // at the first item
    EXPECT_EQ(combo->ItemIndex(), 0);
    Wheel(combo, -WHEEL_DELTA);
    Wheel(combo, -WHEEL_DELTA);  // at the last item
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(FSink.events, (std::vector<std::string>{"click", "change"}));

    // With no items there is nothing to step to: the index stays -1 and no event is fired.
    TKwComboBox* empty = NewCombo({}, csDropDownList);
    FSink.events.clear();
    Wheel(empty, -WHEEL_DELTA);
    EXPECT_EQ(empty->ItemIndex(), -1);
    EXPECT_TRUE(FSink.events.empty());
}

// "a" finds apple first; "ab" moves on to Abacus, so the search ignores case. SearchText holds
// what was typed, not the spelling of the item.
TEST_F(KwCmboBxTest, DropDownListSearchesTypedPrefixesAndBackspaceNeedsItems) {
    TKwComboBox* combo = NewCombo({"apple", "Abacus", "cherry"}, csDropDownList);
    Type("ab");
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(combo->SearchText(), "ab");
    // DEL (Ctrl+Backspace) searches as any character from 32 up: it matches nothing.
    const int beeps = GetMessageBeepCount();
    Char('\x7f');
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(combo->SearchText(), "ab");
    EXPECT_EQ(GetMessageBeepCount(), beeps + 1);
    // The first Backspace shortens "ab" to "a", which finds apple at 0 again. After the second the
    // selection is still there.
    Char('\b');
    Char('\b');
    EXPECT_EQ(combo->ItemIndex(), 0);

    // Neither a character nor Backspace may pick an item or fire an event where the list has none.
    TKwComboBox* empty = NewCombo({}, csDropDownList);
    FSink.events.clear();
    Char('q');
    Char('\b');
    EXPECT_EQ(empty->ItemIndex(), -1);
    EXPECT_TRUE(FSink.events.empty());
}

TEST_F(KwCmboBxTest, TextOutsideTheListIsReportedOnLeaving) {
    TKwComboBox* combo = NewCombo({"one"});
    Type("xy");
    FOther->SetFocus();
    Settle();
    // Typing may have recorded events of its own, so just the last one is compared: leaving is
    // what came last.
    EXPECT_EQ(FSink.events.back(), "notinlist");
    combo->SetFocus();
    combo->SetText("");
    Settle();
    // Cleared after the text was set, so that the check below sees nothing but the events of
    // leaving.
    FSink.events.clear();
    FOther->SetFocus();
    Settle();
    EXPECT_TRUE(FSink.events.empty());
}

// Enter keeps what was typed as the search for a text set while the key is
// handled (a key-press handler dropping the suggested tail gets it back,
// still selected); a text set after the key is completed afresh.
TEST_F(KwCmboBxTest, EnterKeepsTheTypedSearchOnlyWhileTheKeyIsHandled) {
    // Two items begin with "ap", so a kept search can be told from a lost one by whether the next
    // character narrows it from apple to apricot.
    TKwComboBox* combo = NewCombo({"apple", "apricot", "banana"});
    // On Enter this handler cuts the text back to the part before the caret. SubString counts from
    // 1, so with the caret at 2 it takes characters 1 and 2 of "apple", which is "ap".
    struct TTrim : TObject {
        TKwComboBox* Combo = nullptr;
        void KeyPress(TObject*, char& Key) {
            if (Key == '\r') Combo->SetText(Combo->Text().SubString(1, Combo->SelStart()));
        }
    } trim;
    trim.Combo = combo;
    combo->OnKeyPress = TKeyPressEvent(&trim, &TTrim::KeyPress);
    const auto enter = [&] {
        InputKey(VK_RETURN, true, '\r');
        InputKey(VK_RETURN, false);
        Settle();
    };
    Type("ap");
    ASSERT_EQ(combo->Text(), "apple");
    // The handler sets "ap" while Enter is still being handled. The typed search "ap" is still
    // held then, so the text completes to "apple" again with the last 3 characters selected.
    enter();
    EXPECT_EQ(combo->Text(), "apple") << "the typed part completed again";
    EXPECT_EQ(combo->ItemIndex(), 0);
    EXPECT_EQ(combo->SelStart(), 2);
    EXPECT_EQ(combo->SelLength(), 3);
    // The kept search "ap" grows to "apr", which apple no longer matches and apricot does.
    Type("r");
    EXPECT_EQ(combo->Text(), "apricot") << "typing goes on from the kept search";

    // The event is detached, so this Enter passes without a text being set during it. What is
    // tested next is a text set after the key.
    combo->OnKeyPress = TKeyPressEvent();
    enter();
    Type("x");
    // "aprx" begins no item, so the "x" just replaces the selected tail behind "apr".
    ASSERT_EQ(combo->Text(), "aprx");
    // "ban" must complete by itself to "banana", with the caret at 3 and the other 3 characters
    // selected, whatever was typed before.
    combo->SetText("ban");
    Settle();
    EXPECT_EQ(combo->Text(), "banana") << "not held back by the Enter typed before";
    EXPECT_EQ(combo->ItemIndex(), 2);
    EXPECT_EQ(combo->SelStart(), 3);
    EXPECT_EQ(combo->SelLength(), 3);
}

// One value is given for two items. Item 0 has the value "x"; item 1 has none, so its text "b"
// stands in; an index beyond the list gives an empty value.
TEST_F(KwCmboBxTest, ValuesStandApartFromTheTexts) {
    TKwComboBox* combo = NewCombo({"a", "b"}, csDropDownList);
    combo->Values()->Add("x");
    EXPECT_EQ(combo->GetItemValue(0), "x");
    EXPECT_EQ(combo->GetItemValue(1), "b");
    EXPECT_EQ(combo->GetItemValue(5), "");
    combo->SetItemIndex(0);
    EXPECT_EQ(combo->GetValue(), "x");
    // Setting a value searches the same effective values that GetItemValue returns, so "b" finds
    // item 1 through its text.
    combo->SetValue("b");
    EXPECT_EQ(combo->ItemIndex(), 1);
    // A value that belongs to no item clears the selection instead of leaving the old one.
    combo->SetValue("nope");
    EXPECT_EQ(combo->ItemIndex(), -1);
}

// The flat button's look belongs to the frame controller while it governs
// it: a form then writes it only with the controller, and the combo's own
// value again once the controller lets it go.
TEST(KwCmboBxStream, FlatButtonsAreWrittenOnlyWhereNoControllerGovernsThem) {
    // The form is never shown. Writing a component needs its properties, not a window.
    TForm form(nullptr);
    static_cast<TComponent&>(form).SetName("Host");
    auto* controller = new TKwFrameController(&form);
    static_cast<TComponent*>(controller)->SetName("Frames");
    auto* combo = new TKwComboBox(&form);
    // The names appear in the written text, and probeText finds the combo by "object Probe".
    static_cast<TComponent*>(combo)->SetName("Probe");
    combo->SetParent(&form);
    combo->SetFrameController(controller);
    // Set on the controller after the combo was attached, so the values reach the combo through
    // the controller and not through its own setters.
    controller->SetFlatButtons(true);
    controller->SetFlatButtonColor(clAqua);
    ASSERT_TRUE(combo->FlatButtons());
    ASSERT_EQ(combo->FlatButtonColor(), clAqua);
    // Cuts the combo's block out of the form's text, from its "object" line to the next "end". The
    // controller writes properties of the same names in its own block, and a search over the whole
    // text would find those.
    auto probeText = [&] {
        const std::string text = ComponentToText(&form);
        const size_t at = text.find("object Probe");
        return text.substr(at, text.find("end", at) - at);
    };
    std::string written = probeText();
    EXPECT_EQ(written.find("FlatButtons"), std::string::npos) << written;
    EXPECT_EQ(written.find("FlatButtonColor"), std::string::npos) << written;

    // The full set less the two flat button entries: the combo stays attached to the controller
    // but no longer follows it in these two properties.
    TKwFrameControllerNotifications own = AllFrameControllerNotifications();
    own >> fcpFlatButtons;
    own >> fcpFlatButtonColor;
    combo->SetFrameControllerNotifications(own);
    // The combo still holds the look it took over, True and clAqua. It now counts as its own, so
    // both lines must appear.
    written = probeText();
    EXPECT_NE(written.find("FlatButtons = True"), std::string::npos) << written;
    EXPECT_NE(written.find("FlatButtonColor = clAqua"), std::string::npos) << written;
}

// Older forms name the hot-track look "FrameFlat" (a status frame, lowered
// when hot), the hot style "FrameFocusStyle" and a dropped "FrameFlatStyle":
// they are read into today's properties and never written again.
TEST_F(KwCmboBxTest, ObsoleteFramePropertiesOfAnOlderFormAreReadIntoTodaysOnes) {
    const TSides all = AllSides;
    // The lines to read and the frame they must produce. Where FrameFlat = False or FrameFlatStyle
    // is read, the expected values are those of a combo whose frame was not touched. With both old
    // names present, FrameFlat = True comes last and replaces the button-down hot style by the
    // lowered one.
    struct Case {
        const char* lines;
        bool hotTrack, visible;
        TFrameStyle style, hotStyle;
        TSides sides;
    } cases[] = {
        {"FrameFlat = True", true, true, fsStatus, fsLowered, all},
        {"FrameSides = [sdTop]\n    FrameFlat = True", true, true, fsStatus, fsLowered, TSides() << sdTop},
        {"FrameFlat = False", false, false, fsFlat, fsFlatBold, all},
        {"FrameFocusStyle = fsButtonDown", false, false, fsFlat, fsButtonDown, all},
        {"FrameFocusStyle = fsButtonDown\n    FrameFlat = True", true, true, fsStatus, fsLowered, all},
        {"FrameFlatStyle = fsFlat", false, false, fsFlat, fsFlatBold, all},
    };
    for (const Case& c : cases) {
        auto* form = NewForm<TForm>(nullptr);
        FOwned.push_back(form);
        // The case's lines are put into a small form text as properties of the combo. A case with
        // two properties carries its own line break and indentation between them.
        ComponentFromText(std::string("object F: TForm\n  object C: TKwComboBox\n    Left = 8\n    ") + c.lines +
                              "\n  end\nend\n",
                          form);
        // The combo was made by the reader, so it is found by its name in the text. The check for
        // null comes before its use, since a text that could not be read would leave no such
        // component.
        auto* combo = dynamic_cast<TKwComboBox*>(form->FindComponent("C"));
        ASSERT_NE(combo, nullptr) << c.lines;
        EXPECT_EQ(combo->FrameHotTrack(), c.hotTrack) << c.lines;
        EXPECT_EQ(combo->FrameVisible(), c.visible) << c.lines;
        EXPECT_EQ(combo->Ctl3D, !c.visible) << c.lines << ": the custom frame replaces the 3D one";
        EXPECT_EQ(combo->FrameStyle(), c.style) << c.lines;
        EXPECT_EQ(combo->FrameHotStyle(), c.hotStyle) << c.lines;
        EXPECT_TRUE(combo->FrameSides() == c.sides) << c.lines;
        const std::string written = ComponentToText(form);
        // Searching for "FrameFlat" also catches "FrameFlatStyle", which begins with it, so two
        // names cover the three old properties.
        for (const char* old : {"FrameFlat", "FrameFocusStyle"})
            EXPECT_EQ(written.find(old), std::string::npos) << c.lines << "\n" << written;
    }
}

TEST_F(KwCmboBxTest, FormResourcePlacesReadOnlyAndListOnlyCombos) {
    // The form is made through its class, so both combos and their settings come from the
    // registered resource and the two fields are filled by name.
    auto* form = NewForm<TComboForm>(nullptr);
    FForm = form;
    form->Show();
    Settle();
    form->PortCombo->SetFocus();   // the read-only combo unfocused shows its own colour
    Settle();
    EXPECT_TRUE(form->BaudCombo->ReadOnly());
    // ReadOnly is read before ItemIndex in the resource, so this also shows that the mode keeps
    // out the user's input but not a selection made by the reader.
    EXPECT_EQ(form->BaudCombo->ItemIndex(), 1);
    EXPECT_EQ(form->BaudCombo->Text(), "19200");
    EXPECT_EQ(form->BaudCombo->Color(), clInfoBk);
    EXPECT_FALSE(form->PortCombo->AllowEdit());
    EXPECT_EQ(form->PortCombo->Items()->Count(), 3);

    TMemoryStream binary;
    {
        // The writer has a block of its own because it buffers its output: its destructor hands
        // the rest to the stream, and the form would otherwise be incomplete when it is converted
        // below.
        TWriter writer(&binary);
        writer.WriteRootComponent(form);
    }
    // Writing left the position at the end, and the conversion reads from the current position.
    binary.SetPosition(0);
    TStringStream text;
    ObjectBinaryToText(&binary, &text);
    const std::string written = text.DataString().c_str();
    EXPECT_NE(written.find("ReadOnly = True"), std::string::npos) << written;
    EXPECT_NE(written.find("AllowEdit = False"), std::string::npos) << written;
    EXPECT_NE(written.find("FlatButtons = True"), std::string::npos) << written;
}

}  // namespace

// --- most-recently-used and image combo boxes ------------------------------------------

namespace {

// A form that hooks the selection events of a history combo and an image combo.
class THistoryForm : public TForm {
    // Both combos report into the one Events list, so the order across the two can be checked as
    // well as that within each.
    KW_CLASS(THistoryForm, TForm)
public:
    explicit THistoryForm(TComponent* AOwner) : TForm(AOwner) {}
    TKwMRUComboBox* History = nullptr;
    TKwImageComboBox* Pictures = nullptr;
    std::vector<std::string> Events;
    void HistoryPicked(TObject*) { Events.push_back("history picked"); }
    void HistoryCancelled(TObject*) { Events.push_back("history cancelled"); }
    // Bound to the match and not-in-list events of the history combo. Picking and cancelling by
    // mouse must fire neither, so "history other" in the list fails the comparison.
    void HistoryOther(TObject*) { Events.push_back("history other"); }
    // Has a second parameter for the item's data, as the delete event passes one. A pick that the
    // history moves to the top must not show up here as a deleted item.
    void HistoryItemGone(TObject*, void*) { Events.push_back("history item gone"); }
    void PicturePicked(TObject*) { Events.push_back("picture picked"); }
    void PictureCancelled(TObject*) { Events.push_back("picture cancelled"); }
};

KW_IMPLEMENT_CLASS(THistoryForm)
void THistoryForm::DescribeClass(TClassBuilder<THistoryForm>& c) {
    c.Field("History", &THistoryForm::History);
    c.Field("Pictures", &THistoryForm::Pictures);
    // Event lines in the resource name a handler, and the reader finds it through these
    // registrations. The string must match both the method's name in the resource and the one
    // given here.
    c.Method("HistoryPicked", &THistoryForm::HistoryPicked);
    c.Method("HistoryCancelled", &THistoryForm::HistoryCancelled);
    c.Method("HistoryOther", &THistoryForm::HistoryOther);
    c.Method("HistoryItemGone", &THistoryForm::HistoryItemGone);
    c.Method("PicturePicked", &THistoryForm::PicturePicked);
    c.Method("PictureCancelled", &THistoryForm::PictureCancelled);
}

// The image combo gets no items here: its entries carry images and indents, so the test adds them
// in code.
const bool gHistoryFormResource = RegisterFormResource("THistoryForm", R"(object HistoryForm: THistoryForm
  Left = 40
  Top = 40
  BorderStyle = bsNone
  ClientWidth = 300
  ClientHeight = 200
  object History: TKwMRUComboBox
    Left = 8
    Top = 8
    Width = 150
    Height = 21
    Items.Strings = (
      'COM1'
      'COM2')
    TabOrder = 0
    OnDeleteItem = HistoryItemGone
    OnMatch = HistoryOther
    OnNotInList = HistoryOther
    OnSelEndCancel = HistoryCancelled
    OnSelEndOk = HistoryPicked
  end
  object Pictures: TKwImageComboBox
    Left = 8
    Top = 40
    Width = 150
    Height = 21
    TabOrder = 1
    OnSelEndCancel = PictureCancelled
    OnSelEndOk = PicturePicked
  end
end
)");

// Both combos take their list events from the form; a pick by mouse reports
// the end of the selection, a press outside the open list its cancelling.
TEST_F(KwCmboBxTest, HistoryAndImageCombosTakeTheirSelectionEventsFromTheForm) {
    auto* form = NewForm<THistoryForm>(nullptr);
    FForm = form;
    // Added before the form is shown, and two of them, so that a click on the second row has an
    // entry to hit. The image index -1 stands for an entry without a picture.
    form->Pictures->AddItem("Root", -1, 0);
    form->Pictures->AddItem("Leaf", -1, 1);
    form->Show();
    Settle();
    // Clicks at a point given in a window's own coordinates. FNow is moved on by 1000 before each
    // click, which sets it apart from the click before it.
    auto click = [&](HWND wnd, int x, int y) {
        FNow += 1000;
        POINT p{x, y};
        ClientToScreen(wnd, &p);
        InputMouseMove(p);
        InputMouseButton(p, MouseButton::Left, true);
        InputMouseButton(p, MouseButton::Left, false);
        Settle();
    };
    for (TKwCustomComboBox* combo : {static_cast<TKwCustomComboBox*>(form->History),
                                     static_cast<TKwCustomComboBox*>(form->Pictures)}) {
        // Five pixels from the right edge is on the drop button.
        click(combo->Handle(), combo->Width() - 5, combo->Height() / 2);
        ASSERT_TRUE(combo->DroppedDown());
        // One and a half item heights down is the middle of the second row, index 1.
        click(combo->ListHandle(), 20, combo->ItemHeight() + combo->ItemHeight() / 2);
        EXPECT_EQ(combo->ItemIndex(), combo == form->History ? 0 : 1);   // the history moves its pick first
        click(combo->Handle(), combo->Width() - 5, combo->Height() / 2);
        ASSERT_TRUE(combo->DroppedDown());
        // The point 250,150 is on the form but clear of both combos, which end at x = 158, and of
        // the open list.
        click(form->Handle(), 250, 150);
    }
    // Also shows that nothing else was recorded: no deletion, match or not-in-list event came with
    // the four expected ones.
    EXPECT_EQ(form->Events, (std::vector<std::string>{"history picked", "history cancelled", "picture picked",
                                                      "picture cancelled"}));
}

// Adds a settings file in a directory of its own for each test, so that no history is left over
// from another test. The combos write through FStore, and the tests look at the file itself with
// Stored.
class KwMruComboTest : public KwCmboBxTest {
protected:
    void SetUp() override {
        KwCmboBxTest::SetUp();
        // mkdtemp writes the chosen name over the X characters, so the template has to be a
        // writable array and not a string constant.
        char tmpl[] = "/tmp/kwmru-XXXXXX";
        FDir = mkdtemp(tmpl);
        FIni = (FDir + "/history.ini").c_str();
        // Created without an owner, so the unique_ptr alone frees it.
        FStore = std::make_unique<TKwRegIniFile>(nullptr);
        FStore->SetPath(FIni);
    }
    void TearDown() override {
        // The base teardown goes first, while the store that the combos point at still exists. The
        // store is freed next and the directory removed last, when nothing can write to it any
        // more.
        KwCmboBxTest::TearDown();
        FStore.reset();
        std::system(("rm -rf " + FDir).c_str());
    }
    // Like NewCombo, but with a history combo tied to the store and without handlers. Store,
    // section and ID are set before the form is shown, so the combo knows its place in the file
    // from the start. FOther is a plain combo without a history.
    TKwMRUComboBox* NewMru() {
        auto* f = NewForm<TForm>(nullptr);
        FOwned.push_back(f);
        f->SetBorderStyle(bsNone);
        f->SetBounds(100, 100, 300, 200);
        auto* combo = new TKwMRUComboBox(f);
        combo->SetParent(f);
        combo->SetBounds(8, 8, 150, 21);
        combo->SetMruRegIniFile(FStore.get());
        combo->SetMruSection("History");
        combo->SetMruID("Port");
        FOther = new TKwComboBox(f);
        FOther->SetParent(f);
        FOther->SetBounds(8, 60, 150, 21);
        f->Show();
        combo->SetFocus();
        Settle();
        return combo;
    }
    AnsiString Stored(const char* key) { return TIniFile(FIni).ReadString("History", key, "<none>"); }
    std::string FDir;
    AnsiString FIni;
    std::unique_ptr<TKwRegIniFile> FStore;
};

// The typed text is in no list entry, so leaving adds it in front: COM3x, COM1, COM2. That gives a
// count of 3 and puts COM2 under number 2 in the file.
TEST_F(KwMruComboTest, LeavingPutsTheTextFirstAndWritesTheHistory) {
    TKwMRUComboBox* combo = NewMru();
    combo->Add("COM1");
    combo->Add("COM2");
    Type("COM3x");
    FOther->SetFocus();
    Settle();
    EXPECT_EQ(combo->Items()->Strings(0), "COM3x");
    EXPECT_EQ(Stored("Port_Count"), "3");
    EXPECT_EQ(Stored("Port_Item0"), "COM3x");
    EXPECT_EQ(Stored("Port_Item2"), "COM2");
    combo->SetFocus();
    // ForceText puts a listed text into the field without choosing from the list. Leaving must
    // then find COM2 at index 2 and move it to the front.
    combo->ForceText("COM2");
    FOther->SetFocus();
    Settle();
    EXPECT_EQ(combo->Count(), 3);   // moved, not doubled
    EXPECT_EQ(combo->Items()->Strings(0), "COM2");
}

// Enter on the open list picks from it and keeps the focus; only an Enter on
// the closed combo is the combo's own Enter (event, history, next control).
TEST_F(KwMruComboTest, EnterOnTheOpenListOnlyPicks) {
    // Two entries, so the second can be picked and its move to the top be seen.
    TKwMRUComboBox* combo = NewMru();
    combo->Add("COM1");
    combo->Add("COM2");
    // With this set, Enter on the closed combo passes the focus on. That makes an Enter wrongly
    // taken from the open list visible as a lost focus.
    combo->SetTabOnEnter(true);
    struct Sink : TObject {
        int enters = 0;
        void Enter(TObject*) { ++enters; }
    } sink;
    combo->OnEnterKeyPressed = TNotifyEvent(&sink, &Sink::Enter);
    auto press = [&](WORD vk, char ch = 0) {
        InputKey(vk, true, ch);
        InputKey(vk, false);
        Settle();
    };
    // F4 opens the list, the first Down goes to COM1 and the second to COM2. Enter then picks
    // COM2, and the history moves it from index 1 to 0.
    press(VK_F4);
    press(VK_DOWN);
    press(VK_DOWN);
    press(VK_RETURN, '\r');
    EXPECT_EQ(combo->Items()->Strings(0), "COM2");
    EXPECT_EQ(sink.enters, 0);
    EXPECT_TRUE(combo->Focused());
    // The same key again, now with the list closed: the event fires once and the focus goes to the
    // next control.
    press(VK_RETURN, '\r');
    EXPECT_EQ(sink.enters, 1);
    EXPECT_FALSE(combo->Focused());
    // The sink is a local of this test and the combo outlives it, so the event is detached before
    // the sink goes.
    combo->OnEnterKeyPressed = TNotifyEvent();
}

// A right click on the text, or the menu key, brings the history's own menu;
// a combo without a menu of its own keeps the edit field's built-in one.
TEST_F(KwMruComboTest, TheHistoryMenuComesUpOverTheTextAndRemovesIt) {
    TKwMRUComboBox* combo = NewMru();
    combo->Add("COM1");
    combo->Add("COM2");
    std::vector<std::string> shown;
    AnsiString choice;
    // The hook stands in for the user when a menu comes up. It notes the captions on offer and
    // returns the one to choose. The choice is written without the "&" that the listed caption
    // has.
    SetMenuHook([&](const std::vector<TMenuHookItem>& items) {
        shown.clear();
        for (const TMenuHookItem& item : items) shown.push_back(item.Caption.c_str());
        return choice;
    });
    // The click goes to the middle of the control at x = 20, over the text and clear of the drop
    // button.
    auto rightClick = [&](TWinControl* c) {
        POINT p{20, c->Height() / 2};
        ClientToScreen(c->Handle(), &p);
        InputMouseMove(p);
        InputMouseButton(p, MouseButton::Right, true);
        InputMouseButton(p, MouseButton::Right, false);
        Settle();
    };
    // COM2 is the current text. Removing it clears the field, leaves COM1 as the one entry and
    // writes the shortened history at once, so COM1 is entry 0 in the file.
    combo->SetItemIndex(1);
    choice = "Remove item from history list";
    rightClick(combo);
    // The number of entries tells the two menus apart: the history's menu has 10 and ends with its
    // remove command, the edit field's built-in one has 8 and ends with Select All.
    ASSERT_EQ(shown.size(), 10u);
    EXPECT_EQ(shown.back(), "&Remove item from history list");
    EXPECT_EQ(combo->Text(), "");
    EXPECT_EQ(combo->Count(), 1);
    EXPECT_EQ(Stored("Port_Item0"), "COM1");

    choice = "";
    shown.clear();
    // The menu key must bring the same menu as the mouse, without a click position.
    InputKey(VK_APPS, true);
    InputKey(VK_APPS, false);
    Settle();
    EXPECT_EQ(shown.size(), 10u) << "the menu key";

    rightClick(FOther);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.size(), 8u);
    EXPECT_EQ(shown.back(), "Select &All");
    // The hook refers to locals of this test, so it is taken out before they go.
    SetMenuHook({});
}

// The menu's edit commands work on the text of the edit field.
TEST_F(KwMruComboTest, TheMenuCutsCopiesPastesAndDeletesTheText) {
    TKwMRUComboBox* combo = NewMru();
    Type("COM3");
    // The clipboard is shared beyond this test, so it is emptied before the first step checks it.
    Clipboard()->Clear();
    AnsiString choice;
    // Returns whatever command sets next. It holds a reference to choice, so one hook serves all
    // steps.
    SetMenuHook([&](const std::vector<TMenuHookItem>&) { return choice; });
    // Opens the menu with a right click over the text and has the hook choose the caption. The
    // click must leave the selection as it is, or Copy and Cut after Select All would have nothing
    // to work on.
    auto command = [&](const char* caption) {
        choice = caption;
        POINT p{20, combo->Height() / 2};
        ClientToScreen(combo->Handle(), &p);
        InputMouseMove(p);
        InputMouseButton(p, MouseButton::Right, true);
        InputMouseButton(p, MouseButton::Right, false);
        Settle();
    };
    // A menu command with the text and the clipboard content expected after it.
    struct Step {
        const char* command;
        const char* text;
        const char* clipboard;
    };
    // Each step starts from the state of the one before. Delete takes the text away but leaves the
    // clipboard as it was, so the Paste behind it can bring COM3 back; after Cut the same text
    // comes back through the clipboard again.
    for (const Step& step : {Step{"Select All", "COM3", ""}, Step{"Copy", "COM3", "COM3"}, Step{"Delete", "", "COM3"},
                             Step{"Paste", "COM3", "COM3"}, Step{"Select All", "COM3", "COM3"}, Step{"Cut", "", "COM3"},
                             Step{"Paste", "COM3", "COM3"}}) {
        command(step.command);
        EXPECT_EQ(combo->Text(), step.text) << step.command;
        EXPECT_EQ(Clipboard()->AsText(), step.clipboard) << step.command;
    }
    SetMenuHook({});
}

// The combo keeps its usual limit of 25. Of the 30 entries, numbered from 0, the last one written
// is 24 and number 25 is missing in the file.
TEST_F(KwMruComboTest, OnlyMaxHistoryEntriesAreWrittenAndStaleOnesDeleted) {
    TKwMRUComboBox* combo = NewMru();
    for (int i = 0; i < 30; ++i) combo->Add(IntToStr(i));
    combo->SaveMRUData();
    EXPECT_EQ(Stored("Port_Count"), "25");
    EXPECT_EQ(Stored("Port_Item24"), "24");
    EXPECT_EQ(Stored("Port_Item25"), "<none>");
    // The second, shorter history has 10 entries. Entries 10 to 24 of the first are still in the
    // file until saving deletes them; otherwise they would lie behind the new count.
    combo->ClearItems();
    for (int i = 0; i < 10; ++i) combo->Add(IntToStr(i));
    combo->SaveMRUData();
    EXPECT_EQ(Stored("Port_Count"), "10");
    EXPECT_EQ(Stored("Port_Item9"), "9");
    EXPECT_EQ(Stored("Port_Item10"), "<none>");
}

// The file is filled before the combo exists. Its middle entry is empty, and "a" is also in the
// combo's own list, but at another position.
TEST_F(KwMruComboTest, ReadingSkipsEmptyEntriesAndReordersByPosition) {
    FStore->WriteInteger("History", "Port_Count", 3);
    FStore->WriteString("History", "Port_Item0", "b");
    FStore->WriteString("History", "Port_Item1", "");
    FStore->WriteString("History", "Port_Item2", "a");
    TKwMRUComboBox* combo = NewMru();
    // Emptied and refilled by hand, so the load below starts from a, c whatever was read while the
    // combo was set up.
    combo->ClearItems();
    combo->Add("a");
    combo->Add("c");
    combo->LoadMRUData(true);
    // The stored "b" goes to position 0, giving b, a, c. The empty entry is skipped. "a" was
    // stored at position 2 and is moved there rather than added again, giving b, c, a.
    ASSERT_EQ(combo->Count(), 3);
    EXPECT_EQ(combo->Items()->Strings(0), "b");
    EXPECT_EQ(combo->Items()->Strings(2), "a");
}

TEST_F(KwMruComboTest, MenuCaptionsAreBuiltInAndRemovingAnUnlistedTextOnlyClearsIt) {
    TKwMRUComboBox* combo = NewMru();
    // The menu belongs to the combo from its creation, so its entries can be examined without
    // showing it.
    TMenuItem* root = combo->EmbeddedMenu()->Items();
    ASSERT_EQ(root->Count(), 10);
    for (int i = 0; i < root->Count(); ++i) EXPECT_FALSE(root->Items(i)->Caption().IsEmpty()) << i;
    EXPECT_EQ(root->Items(9)->Caption(), "&Remove item from history list");
    combo->Add("kept");
    // "other" is in no entry: the remove command just clears the text and the count stays 1.
    // "kept" is listed, so the same call takes the entry away as well.
    combo->ForceText("other");
    combo->RemoveCurrentItem();
    EXPECT_EQ(combo->Text(), "");
    EXPECT_EQ(combo->Count(), 1);
    combo->ForceText("kept");
    combo->RemoveCurrentItem();
    EXPECT_EQ(combo->Count(), 0);

    struct Sink : TObject {
        int escapes = 0;
        void Escape(TObject*) { ++escapes; }
    } sink;
    combo->OnEscapeKeyPressed = TNotifyEvent(&sink, &Sink::Escape);
    // Escape is sent as a character to the closed combo, which must report it once.
    Char('\x1b');
    EXPECT_EQ(sink.escapes, 1);
    // Detached because the sink is a local and the combo lives on after the test body.
    combo->OnEscapeKeyPressed = TNotifyEvent();
}

// The history combo's own menu is not written to a form, so a form read back
// gets the menu its combo made; a menu the user gave it instead is written
// and comes back, with all its other settings.
TEST_F(KwMruComboTest, AUsersMenuAndTheHistorySettingsSurviveASaveAndALoad) {
    TForm form(nullptr);
    static_cast<TComponent*>(&form)->SetName("Host");
    auto* menu = new TPopupMenu(&form);
    static_cast<TComponent*>(menu)->SetName("UserMenu");
    // Left with the menu it made itself, next to a second combo that is given the user's. The pair
    // shows both sides of the rule in one written form.
    auto* own = new TKwMRUComboBox(&form);
    static_cast<TComponent*>(own)->SetName("Own");
    own->SetParent(&form);
    auto* given = new TKwMRUComboBox(&form);
    static_cast<TComponent*>(given)->SetName("Given");
    given->SetParent(&form);
    given->SetPopupMenu(menu);
    // All these values differ from those of a new combo, so that they have to be written and
    // cannot come back as defaults.
    given->SetMaxHistory(7);
    given->SetMruPath("\\Software\\Bench");
    given->SetMruSection("S");
    given->SetMruID("I");
    given->SetRemoveItemCaption("Forget");
    given->SetSelectFirstItemOnLoad(true);
    const std::string text = ComponentToText(&form);
    // The first place with the user's menu and the last place with any PopupMenu line are the
    // same, so the text has exactly one such line.
    EXPECT_EQ(text.find("PopupMenu = UserMenu"), text.rfind("PopupMenu = ")) << "only the user's menu is written";

    TForm back(nullptr);
    ComponentFromText(text, &back);
    auto* ownBack = dynamic_cast<TKwMRUComboBox*>(back.FindComponent("Own"));
    auto* givenBack = dynamic_cast<TKwMRUComboBox*>(back.FindComponent("Given"));
    ASSERT_TRUE(ownBack && givenBack);
    // The comparisons use the components of the form just read. A reference to the old form's menu
    // would be a different pointer and fail.
    EXPECT_EQ(ownBack->PopupMenu(), ownBack->EmbeddedMenu());
    EXPECT_EQ(givenBack->PopupMenu(), back.FindComponent("UserMenu"));
    EXPECT_EQ(givenBack->MaxHistory(), 7);
    EXPECT_EQ(givenBack->MruPath(), "\\Software\\Bench");
    EXPECT_EQ(givenBack->MruSection(), "S");
    EXPECT_EQ(givenBack->MruID(), "I");
    EXPECT_EQ(givenBack->RemoveItemCaption(), "Forget");
    // The caption read from the form must also reach the menu entry itself, number 9, the last of
    // the ten.
    EXPECT_EQ(givenBack->EmbeddedMenu()->Items()->Items(9)->Caption(), "Forget");
    EXPECT_TRUE(givenBack->SelectFirstItemOnLoad());
}

// An item that counts the items alive, to see who frees them.
struct TCountedImageItem : TKwImageComboBoxItem {
    // Counts the items between construction and destruction. Being static it runs across combos,
    // so the test sets it to 0 before it starts.
    static int Alive;
    explicit TCountedImageItem(TKwCustomImageComboBox* Owner) : TKwImageComboBoxItem(Owner) { ++Alive; }
    ~TCountedImageItem() override { --Alive; }
};
int TCountedImageItem::Alive = 0;

// Makes entries of the counted kind and is otherwise the image combo. Replacing AddItem is enough,
// because the combo finds and frees its items through the objects stored beside the texts and the
// item's destructor is virtual.
class TCountingImageCombo : public TKwImageComboBox {
public:
    explicit TCountingImageCombo(TComponent* AOwner) : TKwImageComboBox(AOwner) {}
    TKwImageComboBoxItem* AddItem(const AnsiString& Caption, int ImageIndex, int IndentLevel) override {
        auto* item = new TCountedImageItem(this);
        item->SetCaption(Caption);
        item->SetImageIndex(ImageIndex);
        item->SetIndentLevel(IndentLevel);
        // The item goes into the list as the object of its text, after its properties are set, so
        // the combo never has a half-made item in its list.
        Items()->AddObject(Caption, item);
        return item;
    }
};

// Every entry that goes with its item fires OnDeleteItem. Delete and the
// combo's own end free the item after it; Items.Delete and Items.Clear leave
// it to the handler, which may keep it or free it.
TEST_F(KwCmboBxTest, ImageComboFreesTheItemsOfDeleteAndItsEndAndLeavesTheOthersToTheHandler) {
    auto* f = NewForm<TForm>(nullptr);
    FOwned.push_back(f);
    f->SetBounds(100, 100, 300, 200);
    auto* combo = new TCountingImageCombo(f);
    combo->SetParent(f);
    f->Show();
    Settle();
    // Keeps the caption and the pointer of each item reported. Reading the caption in the handler
    // also shows that the item is still alive while the event runs.
    struct Sink : TObject {
        std::vector<std::string> deleted;
        std::vector<TKwImageComboBoxItem*> kept;
        void Deleted(TObject*, TKwImageComboBoxItem* item) {
            deleted.push_back(item->Caption().c_str());
            kept.push_back(item);
        }
    } sink;
    combo->OnDeleteImageItem = TKwDeleteImageComboBoxItemEvent(&sink, &Sink::Deleted);
    TCountedImageItem::Alive = 0;
    // The entries are Root 0, Child 1, Leaf 2 and Spare 3, with "plain" behind them at 4: four
    // counted items and one text without an item.
    combo->AddItem("Root", 0, 0);
    TKwImageComboBoxItem* child = combo->AddItem("Child", 1, 1);
    combo->AddItem("Leaf", 2, 2);
    combo->AddItem("Spare", 2, 2);
    // The data pointer is used as a mark to search for, so an address that is unique in this test
    // will do.
    child->Data = &sink;
    combo->Items()->Add("plain");   // an entry without an item
    // Found in lower case, so the search by caption ignores case.
    EXPECT_EQ(combo->IndexOf("child"), 1);
    EXPECT_EQ(combo->IndexOfData(&sink), 1);
    // Searching for null finds the first item without data, which is Root at 0.
    EXPECT_EQ(combo->IndexOfData(nullptr), 0);

    // The count goes from 4 to 3: the event has fired and the item was freed after it.
    combo->Delete(1);
    EXPECT_EQ(sink.deleted, (std::vector<std::string>{"Child"}));
    EXPECT_EQ(TCountedImageItem::Alive, 3) << "Delete frees the item";
    // The pointer noted for Child now leads to a freed item, so it is dropped before the list is
    // used for deleting.
    sink.kept.clear();

    // Root goes by Delete, then Leaf and Spare by Clear. "plain" has no item and is not reported.
    // The count stays at 3, because the list's own methods leave the items alive.
    combo->Items()->Delete(0);
    combo->Items()->Clear();
    EXPECT_EQ(sink.deleted, (std::vector<std::string>{"Child", "Root", "Leaf", "Spare"}));
    EXPECT_EQ(TCountedImageItem::Alive, 3) << "the handler's to free";
    ASSERT_EQ(sink.kept.size(), 3u);
    EXPECT_EQ(sink.kept[2]->Caption(), "Spare");
    // The handler took these three over, so the test frees them here; the combo no longer knows
    // them.
    for (TKwImageComboBoxItem* item : sink.kept) delete item;
    EXPECT_EQ(TCountedImageItem::Alive, 0);

    combo->AddItem("Left behind", 0, 0);
    // The combo still has one entry when it goes. The item is reported first and then freed, so
    // the event has a living item.
    delete combo;
    EXPECT_EQ(sink.deleted.back(), "Left behind");
    EXPECT_EQ(TCountedImageItem::Alive, 0) << "freed with the combo";

    // A combo that goes with its form frees its items without the event.
    combo = new TCountingImageCombo(f);
    combo->SetParent(f);
    // The same handler is attached again, so the empty record below shows that the form's end does
    // not fire it and not merely that nobody listened.
    combo->OnDeleteImageItem = TKwDeleteImageComboBoxItemEvent(&sink, &Sink::Deleted);
    combo->AddItem("With the form", 0, 0);
    sink.deleted.clear();
    delete f;
    EXPECT_TRUE(sink.deleted.empty());
    EXPECT_EQ(TCountedImageItem::Alive, 0);
}

// Large images make the closed combo as tall as its items: the face holds the
// selected entry's whole image inside the frame.
TEST_F(KwCmboBxTest, ImageComboGrowsToItsImagesAndKeepsThemInsideItsFrame) {
    auto* f = NewForm<TForm>(nullptr);
    FOwned.push_back(f);
    f->SetBorderStyle(bsNone);
    f->SetBounds(100, 100, 300, 200);
    auto* images = new TImageList(f);
    // 32 pixels is more than a text row needs, so the image decides the item height.
    images->SetWidth(32);
    images->SetHeight(32);
    // One solid red picture in a colour that nothing else in the combo has, so each red pixel
    // found belongs to the image.
    TBitmap red;
    red.SetSize(32, 32);
    red.Canvas()->Brush()->SetColor(clRed);
    red.Canvas()->FillRect(TRect(0, 0, 32, 32));
    images->Add(&red, nullptr);
    auto* combo = new TKwImageComboBox(f);
    combo->SetParent(f);
    // The height of 21 is too small for the image on purpose; the combo has to grow beyond it.
    combo->SetBounds(8, 8, 150, 21);
    combo->SetImages(images);
    combo->AddItem("Heat sink", 0, 0);
    combo->SetItemIndex(0);
    f->Show();
    Settle();
    EXPECT_EQ(combo->ItemHeight(), 32);
    // The item height of 32 and 3 pixels of frame above and below make 38.
    EXPECT_EQ(combo->Height(), 38);
    // The frame (three pixels on each side) shows no red; the face 32 red rows.
    const HWND form = f->Handle();
    // Counts the red pixels in one row of the form, across the width of the combo.
    auto redIn = [&](int y) {
        int n = 0;
        for (int x = combo->Left(); x < combo->Left() + combo->Width(); ++x)
            if (GetWindowPixel(form, x, y) == RGB(255, 0, 0)) ++n;
        return n;
    };
    int redRows = 0;
    // The scan starts 2 rows above the combo and ends 2 rows below it, so red painted outside its
    // bounds is found too.
    for (int y = combo->Top() - 2; y < combo->Top() + combo->Height() + 2; ++y) {
        // The face is the combo less 3 rows at each end, 38 - 6 = 32 rows, exactly the height of
        // the image. Every one of them must have red and no other row any.
        const bool inFace = y >= combo->Top() + 3 && y < combo->Top() + combo->Height() - 3;
        if (!inFace) {
            EXPECT_EQ(redIn(y), 0) << "row " << y;
        }
        if (redIn(y)) ++redRows;
    }
    EXPECT_EQ(redRows, 32);
    // Smaller images: the item height follows the font (13 + 4), the combo the items.
    images->SetHeight(16);
    images->SetWidth(16);
    // The list is handed over again after its size changed, so the combo works its heights out
    // anew.
    combo->SetImages(images);
    Settle();
    // The text row of 17 is now taller than the 16-pixel images and decides. With the frame the
    // combo is 17 + 6 = 23 high, so it also shrinks again.
    EXPECT_EQ(combo->ItemHeight(), 17);
    EXPECT_EQ(combo->Height(), 23);
}

}  // namespace

namespace {

// The selected entry's focus border follows the combo's own flag, closed and
// dropped: the plain framed combo draws its dotted border in black, the image
// combo (which clears the flag) none; neither the platform's inverted one.
TEST_F(KwCmboBxTest, TheFocusBorderAroundTheSelectedEntryFollowsTheFlag) {
    // Fills each entry completely with lime and ignores its state. What is not lime inside an
    // entry must therefore have been drawn by the combo around or after the handler.
    struct Fill : TObject {
        TCustomComboBox* combo = nullptr;
        void Draw(TWinControl*, int, TRect r, TOwnerDrawState) {
            combo->Canvas()->Brush()->SetColor(clLime);
            combo->Canvas()->FillRect(r);
        }
    };
    const COLORREF lime = RGB(0, 255, 0), black = RGB(0, 0, 0);
    // The pixels of the drawn entry in a window: those of the box around the
    // lime fill, lime or not.
    struct Seen {
        // Two counts for the pixels that are not lime: black ones, from the framed combo's dotted
        // border, and those of any other colour. An inverted border would turn lime into magenta
        // and be counted as other.
        int other = 0, black = 0;
    };
    // Reads a window in two passes: the first finds the smallest box around the lime pixels, the
    // second counts what is not lime inside it. A dotted border leaves lime between its dots, so
    // the box reaches out to it.
    auto look = [&](HWND wnd) {
        RECT cr;
        GetClientRect(wnd, &cr);
        const int w = cr.right, h = cr.bottom;
        // The box starts inside out, so the first lime pixel sets all four sides. Without any lime
        // the second pass does not run and the width check below fails.
        int l = w, t = h, r = -1, b = -1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (GetWindowPixel(wnd, x, y) == lime) {
                    l = std::min(l, x), t = std::min(t, y), r = std::max(r, x), b = std::max(b, y);
                }
        Seen seen;
        for (int y = t; y <= b; ++y)
            for (int x = l; x <= r; ++x) {
                const COLORREF c = GetWindowPixel(wnd, x, y);
                if (c == black) ++seen.black;
                else if (c != lime) ++seen.other;
            }
        EXPECT_GT(r - l, 10) << "an entry was drawn";
        return seen;
    };
    for (bool image : {false, true}) {
        SCOPED_TRACE(image ? "image combo" : "framed combo");
        auto* f = NewForm<TForm>(nullptr);
        FOwned.push_back(f);
        f->SetBorderStyle(bsNone);
        f->SetBounds(100, 100, 300, 200);
        TKwCustomComboBox* combo = image ? static_cast<TKwCustomComboBox*>(new TKwImageComboBox(f)) : new TKwComboBox(f);
        combo->SetParent(f);
        // In this style the combo leaves the drawing of its entries to OnDrawItem, which the fill
        // depends on.
        combo->SetStyle(csOwnerDrawFixed);
        combo->SetBounds(8, 8, 150, 21);
        Fill fill;
        fill.combo = combo;
        combo->OnDrawItem = TDrawItemEvent(&fill, &Fill::Draw);
        for (const char* s : {"one", "two", "three"}) combo->Items()->Add(s);
        f->Show();
        combo->SetFocus();
        // The border goes around the selected entry of a focused combo, so both have to be set
        // before the closed combo is examined.
        combo->SetItemIndex(1);
        Settle();
        Seen closed = look(combo->Handle());
        EXPECT_EQ(closed.other, 0) << "no inverted dots";
        // The image combo must show no black at all, the framed one some.
        EXPECT_EQ(closed.black > 0, !image);
        combo->SetDroppedDown(true);
        Settle();
        ASSERT_NE(combo->ListHandle(), nullptr);
        // The open list is a window of its own and is searched separately. Its entries lie below
        // one another, so the box spans all of them and the one selected entry decides the count
        // of black.
        Seen dropped = look(combo->ListHandle());
        EXPECT_EQ(dropped.other, 0) << "no inverted dots";
        EXPECT_EQ(dropped.black > 0, !image);
        // The list is closed and the handler removed before fill goes at the end of this pass; the
        // combo would otherwise draw through a dead object.
        combo->SetDroppedDown(false);
        combo->OnDrawItem = TDrawItemEvent();
        Settle();
    }
}

// A combo with an edit field is focused while its edit field holds the
// focus: given by code, by Tab and by a click, and no longer after leaving.
TEST_F(KwCmboBxTest, FocusedFollowsTheFocusInTheEditField) {
    TKwComboBox* combo = NewCombo({"alpha", "beta"}, csDropDown);
    // NewCombo gave the focus by code, the first of the three ways.
    EXPECT_TRUE(combo->Focused());
    EXPECT_FALSE(FOther->Focused());
    InputKey(VK_TAB, true);
    InputKey(VK_TAB, false);
    Settle();
    EXPECT_FALSE(combo->Focused());
    EXPECT_TRUE(FOther->Focused());
    // A point in the left part of the combo is over the edit field, not the button, so the click
    // brings the focus without opening the list.
    const TPoint s = combo->ClientToScreen(TPoint(10, 5));
    InputMouseMove(POINT{s.x, s.y});
    InputMouseButton(POINT{s.x, s.y}, MouseButton::Left, true);
    InputMouseButton(POINT{s.x, s.y}, MouseButton::Left, false);
    Settle();
    EXPECT_TRUE(combo->Focused());
    EXPECT_FALSE(FOther->Focused());
}

TEST_F(KwCmboBxTest, ColourComboListsItsEntriesKeepsRenamedNamesAndSelectsCustomForAnyColour) {
    auto* f = NewForm<TForm>(nullptr);
    FOwned.push_back(f);
    f->SetBounds(100, 100, 300, 200);
    auto* combo = new TKwColorComboBox(f);
    combo->SetParent(f);
    f->Show();
    Settle();
    // The entries are Default at 0, the standard colours, the system colours and Custom at 42, the
    // last.
    EXPECT_EQ(combo->Count(), 43);
    EXPECT_EQ(combo->Items()->Strings(0), "Default");
    EXPECT_EQ(combo->Items()->Strings(42), "Custom");
    combo->SetItemIndex(10);
    combo->ColorNames()->SetStdName(9, "Rot");   // Red, item 10 after Default
    // The shown list takes the new name at once, while the selection and the colour behind the
    // entry stay as they were.
    EXPECT_EQ(combo->Items()->Strings(10), "Rot");
    EXPECT_EQ(combo->ItemIndex(), 10);
    EXPECT_EQ(combo->GetSelectedColor(), clRed);
    combo->ColorNames()->SetCustomName("Eigene");
    combo->Font()->SetSize(12);   // a new window, the same names
    Settle();
    EXPECT_EQ(combo->Items()->Strings(10), "Rot");
    EXPECT_EQ(combo->Items()->Strings(42), "Eigene");
    EXPECT_EQ(combo->ItemIndex(), 10);
    // Names that differ from the built-in ones count as worth storing.
    EXPECT_TRUE(combo->ColorNamesStored());
    combo->InitColorNames();   // the tables' names again, in the shown list
    EXPECT_EQ(combo->Items()->Strings(10), "Red");
    EXPECT_EQ(combo->Items()->Strings(42), "Custom");
    EXPECT_EQ(combo->ItemIndex(), 10);
    // Renamed once more, so what follows runs with changed names: finding a colour must not depend
    // on what its entry is called.
    combo->ColorNames()->SetStdName(9, "Rot");
    combo->ColorNames()->SetCustomName("Eigene");

    // No entry has this colour, so the Custom entry at 42 is selected and takes it over.
    combo->SetSelectedColor(static_cast<TColor>(0x123456));
    EXPECT_EQ(combo->ItemIndex(), 42);
    EXPECT_EQ(combo->CustomColor(), static_cast<TColor>(0x123456));
    EXPECT_EQ(combo->GetSelectedColor(), static_cast<TColor>(0x123456));
    combo->SetShowSysColors(false);
    Settle();
    // Hiding the system colours takes 25 of the 43 entries away. What stays is Default, 16
    // standard colours and Custom.
    EXPECT_EQ(combo->Count(), 18);
}

// The list exists only with a window, so a form being read has none: the
// colour it saved is selected once the list is built, and written again by
// a form that is read and saved without ever being shown.
TEST_F(KwCmboBxTest, ASavedSelectedColourIsSelectedAgainWhenTheFormIsRead) {
    // A colour with an entry of its own, and one that needs the Custom entry. Olive is item 4,
    // after Default, Black, Maroon and Green; the custom colour then keeps its initial black.
    struct Case {
        TColor color;
        int item;
        TColor custom;
    } cases[] = {{clOlive, 4, clBlack}, {static_cast<TColor>(0x123456), 42, static_cast<TColor>(0x123456)}};
    for (const Case& c : cases) {
        auto* f = NewForm<TForm>(nullptr);
        FOwned.push_back(f);
        f->SetBounds(100, 100, 300, 200);
        auto* source = new TKwColorComboBox(f);
        source->SetParent(f);
        f->Show();
        Settle();
        source->SetSelectedColor(c.color);
        const std::string text = ComponentToText(source);
        // Takes the one line with the property out of the text, up to the line's end, so two texts
        // can be compared in it alone. Without the property it gives an empty string, which the
        // check below refuses.
        auto selectedLine = [](const std::string& t) {
            const size_t at = t.find("SelectedColor");
            return at == std::string::npos ? std::string() : t.substr(at, t.find('\n', at) - at);
        };
        ASSERT_FALSE(selectedLine(text).empty()) << text;

        // Gets no parent, so it has no window and no list. The colour it read must be held
        // elsewhere until then and come out unchanged when it is written.
        auto* unseen = new TKwColorComboBox(f);
        ComponentFromText(text, unseen);
        EXPECT_EQ(selectedLine(ComponentToText(unseen)), selectedLine(text)) << "read and saved again unshown";

        auto* read = new TKwColorComboBox(f);
        // The text is read before the parent is set, as with a form being loaded: the colour is
        // known first, and the list to select it in is built afterwards.
        ComponentFromText(text, read);
        read->SetParent(f);
        read->SetTop(40);
        Settle();
        EXPECT_EQ(read->ItemIndex(), c.item) << text;
        EXPECT_EQ(read->GetSelectedColor(), c.color) << text;
        EXPECT_EQ(read->CustomColor(), c.custom) << text;
    }
}

// Black picked beside a Default entry of another colour is still black
// after the form is saved and read: a form read with no colour selects the
// Default entry.
TEST_F(KwCmboBxTest, BlackPickedBesideAColouredDefaultEntrySurvivesASaveAndALoad) {
    // Whether there is a Default entry, its colour, the way to Black by keyboard and the item
    // expected. With a red Default, Black is one step down at 1. With a black Default the first
    // entry already gives black, and without a Default entry Black itself is item 0.
    struct Case {
        bool showDefault;
        TColor defaultColor;
        int downs;   // Down presses from the first entry to Black
        int item;
    } cases[] = {{true, clRed, 1, 1}, {true, clBlack, 0, 0}, {false, clRed, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.showDefault) + " " + std::to_string(c.defaultColor));
        auto* f = NewForm<TForm>(nullptr);
        FOwned.push_back(f);
        f->SetBounds(100, 100, 300, 200);
        auto* source = new TKwColorComboBox(f);
        source->SetParent(f);
        source->SetShowDefaultColor(c.showDefault);
        source->SetDefaultColor(c.defaultColor);
        f->Show();
        source->SetFocus();
        Settle();
        // The Down presses are counted from item 0, so the starting point is checked first.
        ASSERT_EQ(source->ItemIndex(), 0);
        // Picked by keyboard as a user would, not by setting the colour.
        for (int i = 0; i < c.downs; ++i) {
            InputKey(VK_DOWN, true);
            InputKey(VK_DOWN, false);
        }
        Settle();
        // All three cases reach black here by a different way, so the saved text is what must tell
        // them apart.
        ASSERT_EQ(source->GetSelectedColor(), clBlack);
        const std::string text = ComponentToText(source);

        auto* read = new TKwColorComboBox(f);
        ComponentFromText(text, read);
        read->SetParent(f);
        read->SetTop(40);
        Settle();
        // In the first case a lost colour would show as item 0 and red, those of the Default
        // entry.
        EXPECT_EQ(read->ItemIndex(), c.item) << text;
        EXPECT_EQ(read->GetSelectedColor(), clBlack) << text;
    }
}

// A colour given to a combo whose form is not shown yet announces the change
// and takes the custom entry's colour at once, as on a shown one.
TEST_F(KwCmboBxTest, AColourGivenBeforeTheFormIsShownAnnouncesItselfAndSetsTheCustomColour) {
    // The same steps and checks run for a hidden form and a shown one, so both have to behave
    // alike.
    for (bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "shown" : "not shown");
        auto* f = NewForm<TForm>(nullptr);
        FOwned.push_back(f);
        f->SetBounds(100, 100, 300, 200);
        auto* combo = new TKwColorComboBox(f);
        combo->SetParent(f);
        combo->OnChange = TNotifyEvent(&FSink, &TSink::Change);
        if (shown) f->Show();
        Settle();
        // Events from setting up and showing are dropped, so the counts below belong to the two
        // colours.
        FSink.events.clear();
        combo->SetSelectedColor(clRed);
        EXPECT_EQ(FSink.events, std::vector<std::string>{"change"});
        combo->SetSelectedColor(static_cast<TColor>(0x123456));
        // One more event for the second colour, two in all. The custom colour is checked before
        // the form is shown, so it cannot depend on the list being there.
        EXPECT_EQ(FSink.events.size(), 2u);
        EXPECT_EQ(combo->CustomColor(), static_cast<TColor>(0x123456));
        EXPECT_EQ(combo->GetSelectedColor(), static_cast<TColor>(0x123456));
        // In the hidden case the list is first built now, and the colour given earlier must be
        // found at Custom.
        f->Show();
        Settle();
        EXPECT_EQ(combo->ItemIndex(), 42);
        EXPECT_EQ(combo->CustomColor(), static_cast<TColor>(0x123456));
    }
}

// A list rebuilt without some entries keeps the custom entry chosen, and
// leaves nothing selected where the chosen entry's place is gone.
TEST_F(KwCmboBxTest, AListRebuiltWithFewerEntriesKeepsTheCustomEntryAndDropsAGoneOne) {
    // A colour to choose, a change that rebuilds the list, and the state afterwards. Of 43 entries
    // 18 remain without the system colours, so Custom moves from 42 to 17; without the Default
    // entry 42 remain and it moves to 41.
    struct Case {
        const char* name;
        TColor chosen;
        std::function<void(TKwColorComboBox*)> change;
        int item;
        TColor color;
    } cases[] = {
        {"custom, system colours hidden", static_cast<TColor>(0x123456),
         [](TKwColorComboBox* c) { c->SetShowSysColors(false); }, 17, static_cast<TColor>(0x123456)},
        {"custom, default entry hidden", static_cast<TColor>(0x123456),
         [](TKwColorComboBox* c) { c->SetShowDefaultColor(false); }, 41, static_cast<TColor>(0x123456)},
        {"last system colour, custom and system colours hidden", clInfoBk,
         [](TKwColorComboBox* c) {
             // Hiding Custom leaves the last system colour at 41 in place. Hiding the system
             // colours as well leaves 17 entries, so position 41 is gone and nothing is selected.
             c->SetShowCustomColor(false);
             c->SetShowSysColors(false);
         },
         -1, clGreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* f = NewForm<TForm>(nullptr);
        FOwned.push_back(f);
        f->SetBounds(100, 100, 300, 200);
        auto* combo = new TKwColorComboBox(f);
        combo->SetParent(f);
        // Green as the default colour makes the last case readable: with nothing selected the
        // combo answers with this colour, which differs from the black of a new combo.
        combo->SetDefaultColor(clGreen);
        f->Show();
        Settle();
        combo->SetSelectedColor(c.chosen);
        c.change(combo);
        Settle();
        EXPECT_EQ(combo->ItemIndex(), c.item);
        EXPECT_EQ(combo->GetSelectedColor(), c.color);
    }
}

// Custom colours are six upper-case hex digits; a value that is no
// hexadecimal number is refused with the conversion error, whether the
// program, a form or a settings file hands it over.
TEST(KwColorComboCustomColors, ValuesBecomeSixHexDigitsAndANonHexValueRaises) {
    // The combo has neither owner nor window here; the custom colours are checked and stored
    // without either.
    TKwColorComboBox combo(nullptr);
    TStringList colors;
    colors.Add("ColorA=ff");
    colors.Add("ColorC=1abcdef0");
    combo.SetCustomColors(&colors);
    ASSERT_EQ(combo.CustomColors()->Count(), 2);
    // "ff" is filled up with zeros on the left to 0000FF. Of the eight digits of "1abcdef0" the
    // last six are kept, BCDEF0.
    EXPECT_EQ(combo.CustomColors()->Strings(0), "ColorA=0000FF");
    EXPECT_EQ(combo.CustomColors()->Strings(1), "ColorC=BCDEF0");
    // Loading without a settings file attached has an error of its own, distinct from that of a
    // bad value.
    EXPECT_THROW(combo.LoadCustomColors("Colors"), ENoRegIniFile);

    // A value that is no number at all and one that is missing are both refused.
    for (const char* bad : {"ColorB=xyz", "ColorD="}) {
        TStringList wrong;
        wrong.Add(bad);
        EXPECT_THROW(combo.SetCustomColors(&wrong), EConvertError) << bad;
    }

    char folder[] = "/tmp/kwcolors-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const AnsiString ini = AnsiString(folder) + "/colors.ini";
    {
        // The file object goes out of scope before the store reads the same file. A good value
        // stands beside the bad one, so the error comes from the bad entry and not from an empty
        // section.
        TIniFile file(ini);
        file.WriteString("Colors", "ColorA", "00ff00");
        file.WriteString("Colors", "ColorB", "xyz");
    }
    TKwRegIniFile store(nullptr);
    store.SetPath(ini);
    combo.SetRegIniFile(&store);
    EXPECT_THROW(combo.LoadCustomColors("Colors"), EConvertError);
    // Locals are destroyed in reverse order, so the store goes before the combo. It is detached
    // first, so the combo is not left pointing at it.
    combo.SetRegIniFile(nullptr);
    std::system((std::string("rm -rf ") + folder).c_str());
}

// --- font combo box ------------------------------------------------------------------

class TFontForm : public TForm {
    // Used in two ways: filled from the resource below, and filled from a text the test has
    // written.
    KW_CLASS(TFontForm, TForm)
public:
    explicit TFontForm(TComponent* AOwner) : TForm(AOwner) {}
    TKwFontComboBox* Fonts = nullptr;
    TEdit* Sample = nullptr;
};

KW_IMPLEMENT_CLASS(TFontForm)
void TFontForm::DescribeClass(TClassBuilder<TFontForm>& c) {
    c.Field("Fonts", &TFontForm::Fonts);
    c.Field("Sample", &TFontForm::Sample);
}

// PreviewEdit names a component that comes later in the text, so the reader can connect the two
// only after Sample has been made. Most of the properties are set away from their defaults, so
// that they have to be written again.
const bool gFontFormResource = RegisterFormResource("TFontForm", R"(object FontForm: TFontForm
  Left = 40
  Top = 40
  BorderStyle = bsNone
  ClientWidth = 300
  ClientHeight = 100
  object Fonts: TKwFontComboBox
    Left = 8
    Top = 8
    Width = 160
    Height = 21
    FontName = 'Tahoma'
    FontSize = 12
    FontStyle = [fsBold]
    MaintainMRUFonts = False
    PreviewEdit = Sample
    PreviewText = 'Hello'
    ShowStyle = ssFontNameAndSample
    ShowSymbolFonts = False
    FrameVisible = True
    TabOrder = 0
  end
  object Sample: TEdit
    Left = 8
    Top = 40
    Width = 160
    Height = 21
    TabOrder = 1
  end
end
)");

// Makes font combos and picks fonts in them as a user would. The focus is not set, unlike in the
// combo fixture above.
class KwFontComboTest : public FormTest {
protected:
    TKwFontComboBox* NewFontCombo(int left = 8) {
        auto* f = NewForm<TForm>(nullptr);
        FOwned.push_back(f);
        f->SetBorderStyle(bsNone);
        f->SetBounds(100, 100, 300, 200);
        auto* combo = new TKwFontComboBox(f);
        combo->SetParent(f);
        combo->SetBounds(left, 8, 150, 21);
        f->Show();
        Settle();
        return combo;
    }
    // The texts in list order. With recent fonts a name can appear twice, once in the recent
    // section and once at its alphabetical place.
    static std::vector<std::string> Names(TKwFontComboBox* combo) {
        std::vector<std::string> names;
        for (int i = 0; i < combo->Count(); ++i) names.push_back(combo->Items()->Strings(i).c_str());
        return names;
    }
    // Opens the list, moves to the font and closes it as a choice.
    void Choose(TKwFontComboBox* combo, const char* name) {
        // The list has to be open while the item changes, because closing it is what turns the
        // selection into a choice. IndexOf returns the first match, so a font that is already
        // recent is chosen from the recent section.
        combo->SetDroppedDown(true);
        Settle();
        combo->SetItemIndex(combo->Items()->IndexOf(name));
        combo->SetDroppedDown(false);
        Settle();
    }
};

TEST_F(KwFontComboTest, ListsTheFamiliesTheTypeAndSymbolRulesAllow) {
    TKwFontComboBox* combo = NewFontCombo();
    struct Case {
        TKwFontType type;
        bool symbols;
        std::vector<std::string> names;
    };
    // The names are listed in the sorted order the combo shows them in. Without symbol fonts
    // Marlett and Symbol drop out, which leaves 6 of 8. No family counts as a printer font, so
    // that list is empty and not an error.
    const std::vector<Case> cases = {
        {ftAll, true,
         {"Arial", "Courier New", "Marlett", "MS Sans Serif", "Symbol", "Tahoma", "Times New Roman", "Verdana"}},
        {ftAll, false, {"Arial", "Courier New", "MS Sans Serif", "Tahoma", "Times New Roman", "Verdana"}},
        {ftTrueType, false, {"Arial", "Courier New", "MS Sans Serif", "Tahoma", "Times New Roman", "Verdana"}},
        {ftFixedPitch, true, {"Courier New"}},
        {ftPrinter, true, {}},
    };
    for (const Case& c : cases) {
        combo->SetFontType(c.type);
        combo->SetShowSymbolFonts(c.symbols);
        Settle();
        EXPECT_EQ(Names(combo), c.names) << int(c.type) << c.symbols;
    }
}

TEST_F(KwFontComboTest, AChosenFontGoesToTheTopOnceAndARebuiltListStartsWithoutRecentFonts) {
    TKwFontComboBox* combo = NewFontCombo();
    // The later counts are relative to this one. With 8 families the list goes to 9 and 10 with
    // two recent fonts, to 6 when rebuilt without symbol fonts, and to 7 with one recent font
    // again.
    const int count = combo->Count();
    Choose(combo, "Tahoma");
    // The font is copied to the top and keeps its place among the others, hence one entry more.
    EXPECT_EQ(combo->Count(), count + 1);
    EXPECT_EQ(combo->Items()->Strings(0), "Tahoma");
    EXPECT_EQ(combo->ItemIndex(), 0);
    EXPECT_EQ(combo->LastRecentIndex(), 0);
    EXPECT_EQ(combo->GetFontName(), "Tahoma");
    Choose(combo, "Verdana");
    EXPECT_EQ(Names(combo)[0], "Verdana");
    // A newer choice pushes the older one down, so the recent section is entries 0 to
    // LastRecentIndex, the latest first.
    EXPECT_EQ(Names(combo)[1], "Tahoma");
    EXPECT_EQ(combo->LastRecentIndex(), 1);
    // Tahoma again, from the recent section: it only moves to the top.
    combo->SetDroppedDown(true);
    combo->SetItemIndex(1);
    combo->SetDroppedDown(false);
    Settle();
    EXPECT_EQ(combo->Count(), count + 2);
    EXPECT_EQ(Names(combo)[0], "Tahoma");
    EXPECT_EQ(Names(combo)[1], "Verdana");
    EXPECT_EQ(combo->LastRecentIndex(), 1);
    // The first entry chosen again changes nothing.
    Choose(combo, "Tahoma");
    EXPECT_EQ(combo->Count(), count + 2);

    // A rebuilt list has no recent section: no separator or search over the new positions.
    combo->SetShowSymbolFonts(false);
    Settle();
    EXPECT_EQ(combo->LastRecentIndex(), -1);
    EXPECT_EQ(combo->Count(), count - 2);
    EXPECT_EQ(combo->GetFontName(), "Tahoma");   // the selection survives the new window
    Choose(combo, "Verdana");
    EXPECT_EQ(combo->Count(), count - 1);
    EXPECT_EQ(combo->LastRecentIndex(), 0);

    // With the recent fonts switched off a choice just selects. The count does not grow, and Arial
    // is found at its ordinary place.
    combo->SetMaintainMRUFonts(false);
    Choose(combo, "Arial");
    EXPECT_EQ(combo->Count(), count - 1);
    EXPECT_EQ(combo->GetFontName(), "Arial");
}

TEST_F(KwFontComboTest, SelectedFontCarriesTheSizeAndStyle) {
    TKwFontComboBox* combo = NewFontCombo();
    // Nothing is selected yet, so there is no font to hand out; callers have to expect null.
    EXPECT_EQ(combo->GetSelectedFont(), nullptr);
    // Size and style are properties of the combo and are set before a font is chosen. The font
    // given below brings its name alone; its own size and style do not replace these.
    combo->SetFontSize(14);
    combo->SetFontStyle(TFontStyles{fsItalic});
    TFont wanted;
    wanted.SetName("Times New Roman");
    combo->SetSelectedFont(&wanted);
    TFont* font = combo->GetSelectedFont();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->Name(), "Times New Roman");
    EXPECT_EQ(font->Size(), 14);
    EXPECT_EQ(font->Style(), TFontStyles{fsItalic});
    // A name that is not in the list clears the selection instead of keeping the font before it.
    combo->SetFontName("No Such Face");
    EXPECT_EQ(combo->ItemIndex(), -1);
    EXPECT_EQ(combo->GetFontName(), "");
}

TEST_F(KwFontComboTest, TheEditPartShowsTheGlyphOfTheFontKindOnTheControlColour) {
    TKwFontComboBox* combo = NewFontCombo();
    // A colour that is in none of the glyph colours looked for, so the background can be told from
    // the glyph.
    combo->SetColor(clAqua);
    const HWND form = combo->Parent()->Handle();
    // The glyphs' stem: dark blue in the TrueType fixed one, grey in the TrueType one.
    const COLORREF grey = RGB(128, 128, 128), blue = RGB(0, 0, 176);
    // Collects the pixels of one colour in the first 40 columns, where the glyph stands. It goes
    // row by row, so the first entry is the topmost pixel.
    auto inked = [&](COLORREF colour) {
        std::vector<std::pair<int, int>> at;
        for (int y = combo->Top(); y < combo->Top() + combo->Height(); ++y)
            for (int x = combo->Left(); x < combo->Left() + 40; ++x)
                if (GetWindowPixel(form, x, y) == colour) at.emplace_back(x, y);
        return at;
    };
    combo->SetFontName("Courier New");
    Settle();
    // Courier New is a fixed-pitch TrueType font, so its glyph has the blue stem. The positions
    // are kept to look at the same pixels again below.
    const auto stem = inked(blue);
    ASSERT_EQ(stem.size(), 14u);
    // The glyph's corner (4 rows above and 5 columns left of its stem) shows
    // the control's colour instead of the see-through olive.
    const int gx = stem.front().first - 5, gy = stem.front().second - 4;
    EXPECT_EQ(GetWindowPixel(form, gx, gy), static_cast<COLORREF>(ColorToRGB(clAqua)));
    combo->SetFontName("Arial");
    Settle();
    EXPECT_TRUE(inked(blue).empty());
    // Arial has the glyph of the same shape with a grey stem, so blue is gone and the very same
    // pixels are grey.
    for (auto [x, y] : stem) EXPECT_EQ(GetWindowPixel(form, x, y), grey) << x << "," << y;
}

// The columns left and right of the names hold only the glyphs on the
// control's colour (and the line under the recent fonts), also when the list
// comes up taller after a font chosen by mouse joined the recent section.
TEST_F(KwFontComboTest, TheGlyphColumnOfTheOpenListIsOnTheControlColour) {
    TKwFontComboBox* combo = NewFontCombo();
    // Opens the list and picks from it with the real mouse messages, because the height of the
    // list after such a pick is what this test is about.
    auto click = [&](HWND wnd, int x, int y) {
        FNow += 1000;
        POINT p{x, y};
        ClientToScreen(wnd, &p);
        InputMouseMove(p);
        InputMouseButton(p, MouseButton::Left, true);
        InputMouseButton(p, MouseButton::Left, false);
        Settle();
    };
    // The combo's colour can be a system colour index, while the pixels are plain RGB values, so
    // it is converted first.
    const COLORREF back = ColorToRGB(combo->Color());
    // Each font chosen joins the recent section, so the list is one entry longer at each opening.
    for (const char* chosen : {"Tahoma", "Verdana", "Arial"}) {
        SCOPED_TRACE(chosen);
        click(combo->Handle(), combo->Width() - 5, combo->Height() / 2);
        ASSERT_TRUE(combo->DroppedDown());
        const HWND list = combo->ListHandle();
        RECT r{};
        GetClientRect(list, &r);
        const int h = combo->ItemHeight();
        // Columns 1 and 2 lie left of every glyph; the last one right of every name.
        for (int row = 0; row < combo->Count(); ++row)
            for (int y = row * h; y < (row + 1) * h && y < r.bottom; ++y)
                for (int x : {1, 2, int(r.right) - 1}) {
                    // The line under the recent fonts is drawn in the last pixel row of the last
                    // recent entry. With LastRecentIndex at -1 no row matches and nothing is
                    // skipped.
                    if (row == combo->LastRecentIndex() && y == row * h + h - 1) continue;   // the separator
                    EXPECT_EQ(GetWindowPixel(list, x, y), back) << "row " << row << " at " << x << "," << y;
                }
        // The middle of the font's row, at a column over the names. The index counts from the top
        // of the list, so the list must have opened unscrolled.
        click(list, 60, combo->Items()->IndexOf(chosen) * h + h / 2);
        ASSERT_FALSE(combo->DroppedDown());
        EXPECT_EQ(combo->GetFontName(), chosen);
    }
}

TEST_F(KwFontComboTest, PreviewPanelShowsTheSampleBesideTheListAndHidesOnClosing) {
    TKwFontComboBox* combo = NewFontCombo();
    // The panel belongs to this show style, so the style is set before the panel is asked for.
    combo->SetShowStyle(ssFontPreview);
    combo->SetFontName("Arial");
    TKwPreviewFontPanel* panel = combo->PreviewPanel();
    ASSERT_NE(panel, nullptr);
    combo->SetDroppedDown(true);
    Settle();
    ASSERT_TRUE(combo->PreviewShown());
    EXPECT_TRUE(IsWindowVisible(panel->Handle()));
    RECT wr{}, pr{};
    GetWindowRect(combo->Handle(), &wr);
    GetWindowRect(panel->Handle(), &pr);
    // The panel starts in the combo's last column, one pixel inside it, so the two borders fall
    // together. Its top is level with the combo, not with the list.
    EXPECT_EQ(pr.left, wr.left + combo->Width() - 1);
    EXPECT_EQ(pr.top, wr.top);
    // Size, caption and font size are those of a combo on which none of them was set.
    EXPECT_EQ(pr.right - pr.left, 260);
    EXPECT_EQ(pr.bottom - pr.top, 65);
    EXPECT_EQ(panel->Caption(), "AaBbYyZz");
    EXPECT_EQ(panel->Font()->Size(), 36);
    combo->SetDroppedDown(false);
    Settle();
    EXPECT_FALSE(combo->PreviewShown());
    EXPECT_FALSE(IsWindowVisible(panel->Handle()));
}

TEST_F(KwFontComboTest, PreviewPanelOpensOnTheLeftWhenTheRightLacksRoom) {
    const POINT origin{0, 0};
    const TRect work = GetMonitorWorkArea(MonitorFromPoint(origin, MONITOR_DEFAULTTONEAREST));
    auto* f = NewForm<TForm>(nullptr);
    FOwned.push_back(f);
    f->SetBorderStyle(bsNone);
    // The form touches the right edge of the work area. The combo ends at 200 + 150 = 350 of its
    // 400 pixels, so 50 are left on the right where the panel needs 260.
    f->SetBounds(work.Right - 400, 100, 400, 100);
    auto* combo = new TKwFontComboBox(f);
    combo->SetParent(f);
    combo->SetBounds(200, 8, 150, 21);
    combo->SetShowStyle(ssFontPreview);
    f->Show();
    Settle();
    combo->SetDroppedDown(true);
    Settle();
    RECT wr{}, pr{};
    GetWindowRect(combo->Handle(), &wr);
    GetWindowRect(combo->PreviewPanel()->Handle(), &pr);
    // The panel's 260 pixels and one more lie left of the combo.
    EXPECT_EQ(pr.left, wr.left - 260 - 1);
    combo->SetDroppedDown(false);
    Settle();
}

TEST_F(KwFontComboTest, PreviewTextShortensWhenTooWideAndFollowsThePreviewEdit) {
    TKwFontComboBox* combo = NewFontCombo();
    combo->SetShowStyle(ssFontPreview);
    combo->SetFontName("Arial");
    TKwPreviewFontPanel* panel = combo->PreviewPanel();
    // Opens the list, reads the caption and closes it again. The text is worked out on opening, so
    // a changed width or text shows at the next call.
    auto shown = [&] {
        combo->SetDroppedDown(true);
        Settle();
        const std::string caption = panel->Caption().c_str();
        combo->SetDroppedDown(false);
        Settle();
        return caption;
    };
    // The canvas gets the panel's font before it measures, otherwise the width would be that of
    // another font and size.
    panel->Canvas()->SetFont(panel->Font());
    const int seven = panel->Canvas()->TextWidth("AaBbYyZ");
    // Too wide for the narrow cases. The combo then falls back to its built-in sample and shortens
    // that one, rather than cutting this text.
    combo->SetPreviewText("A sample far wider than the panel");
    struct Case {
        int width;
        const char* caption;
    };
    // "At least as wide as the panel" is too wide.
    for (const Case& c : {Case{seven + 1, "AaBbYyZ"}, Case{seven, "AaBbYy"}, Case{2000, "A sample far wider than the panel"}}) {
        combo->SetPreviewWidth(c.width);
        EXPECT_EQ(shown(), c.caption) << c.width;
    }
    EXPECT_EQ(panel->Alignment(), taCenter);

    auto* edit = new TEdit(combo->Owner());
    edit->SetParent(combo->Parent());
    edit->SetBounds(8, 60, 150, 21);
    edit->SetText("eighteen character");
    combo->SetPreviewEdit(edit);
    // Of the edit's text the first 10 characters are shown, aligned left rather than centred,
    // although the panel is still 2000 wide.
    EXPECT_EQ(shown(), "eighteen c");
    EXPECT_EQ(panel->Alignment(), taLeftJustify);
    // The selection starts behind "eighteen " with its 9 characters, and 4 from there are "char".
    // A selection in the edit goes before the start of its text.
    edit->SetSelStart(9);
    edit->SetSelLength(4);
    EXPECT_EQ(shown(), "char");
    delete edit;   // the combo lets go of it
    EXPECT_EQ(combo->PreviewEdit(), nullptr);
}

TEST_F(KwFontComboTest, StreamsItsPublishedPropertiesBothWays) {
    // Everything checked up to the first change comes from the resource, apart from style, sorting
    // and drop-down count, which the combo sets for itself.
    auto* form = NewForm<TFontForm>(nullptr);
    FForm = form;
    form->Show();
    Settle();
    TKwFontComboBox* combo = form->Fonts;
    EXPECT_EQ(combo->GetFontName(), "Tahoma");
    EXPECT_EQ(combo->FontSize(), 12);
    EXPECT_EQ(combo->FontStyle(), TFontStyles{fsBold});
    EXPECT_FALSE(combo->MaintainMRUFonts());
    EXPECT_EQ(combo->PreviewEdit(), form->Sample);
    EXPECT_EQ(combo->PreviewText(), "Hello");
    EXPECT_EQ(combo->ShowStyle(), ssFontNameAndSample);
    EXPECT_FALSE(combo->ShowSymbolFonts());
    EXPECT_EQ(combo->Items()->IndexOf("Symbol"), -1);
    EXPECT_EQ(combo->Style(), csOwnerDrawFixed);
    EXPECT_TRUE(combo->Sorted());
    EXPECT_EQ(combo->DropDownCount(), 14);

    // Changing the font type rebuilds the list. Verdana is allowed by the new type and must still
    // be selected when the form is written.
    combo->SetFontName("Verdana");
    combo->SetFontType(ftTrueType);
    const std::string text = ComponentToText(form);
    for (const char* line : {"FontName = 'Verdana'", "FontSize = 12", "FontStyle = [fsBold]", "FontType = ftTrueType",
                             "MaintainMRUFonts = False", "PreviewEdit = Sample", "PreviewText = 'Hello'",
                             "ShowStyle = ssFontNameAndSample", "ShowSymbolFonts = False"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    // The entries are built from the installed fonts, so neither they nor the index are written;
    // the font's name stands for the selection. The others still have their defaults.
    for (const char* absent : {"Items.Strings", "ItemIndex", "DropDownCount", "Sorted", "PreviewWidth"})
        EXPECT_EQ(text.find(absent), std::string::npos) << absent;

    // Made directly and filled from the written text, so its values come from that text and not
    // from the first form's resource.
    auto* again = new TFontForm(nullptr);
    FOwned.push_back(again);
    ComponentFromText(text, again);
    again->Show();
    Settle();
    EXPECT_EQ(again->Fonts->GetFontName(), "Verdana");
    EXPECT_EQ(again->Fonts->FontType(), ftTrueType);
    // The reference must lead to the Sample of this form, not to that of the form the text was
    // written from.
    EXPECT_EQ(again->Fonts->PreviewEdit(), again->Sample);
}

}  // namespace

