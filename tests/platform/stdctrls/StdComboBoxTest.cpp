// Tests of TComboBox: items through CB_ messages that a WindowProc hook sees,
// which changes fire events (the user's, not the code's), the editable style
// with its hookable edit procedure, owner drawing through the canvas, a new
// window keeping the state, and a combo read from a form resource.
#include "platform/rtl/ComponentStream.h"
#include "platform/win/Forms.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdComboBox.h"
#include "platform/kernel/WinBase.h"

#include "support/FormTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// Events travel through this one log: the handlers of TEventLog append a word each, and a test
// compares the whole sequence, so order and repetition count as much as presence. SetUp empties it
// before a test, and Take empties it on each read, so an expectation covers just what happened
// since the previous Take. A step whose events are not taken leaks them into the next comparison.
std::vector<std::string> gEvents;

// Records the events of the combos it is bound to.
class TEventLog : public TObject {
public:
    void Change(TObject*) { gEvents.push_back("change"); }
    void Click(TObject*) { gEvents.push_back("click"); }
    void Select(TObject*) { gEvents.push_back("select"); }
    void DropDown(TObject*) { gEvents.push_back("dropdown"); }
    void CloseUp(TObject*) { gEvents.push_back("closeup"); }
    // Overwrites whatever handlers the combo had for these five events. The events point back at
    // this object, so it has to stay alive for as long as the combo can fire.
    void Bind(TCustomComboBox* c) {
        c->OnChange = TNotifyEvent(this, &TEventLog::Change);
        c->OnClick = TNotifyEvent(this, &TEventLog::Click);
        c->OnSelect = TNotifyEvent(this, &TEventLog::Select);
        c->OnDropDown = TNotifyEvent(this, &TEventLog::DropDown);
        c->OnCloseUp = TNotifyEvent(this, &TEventLog::CloseUp);
    }
};

// Counterpart of the form resource below. Baud starts null and is set by name when the form is
// read, and the counter shows whether the handler named in the resource was really connected.
class TComboForm : public TForm {
    KW_CLASS(TComboForm, TForm)
public:
    explicit TComboForm(TComponent* AOwner) : TForm(AOwner) {}
    TComboBox* Baud = nullptr;
    int Changes = 0;
    void BaudChange(TObject*) { ++Changes; }
};

KW_IMPLEMENT_CLASS(TComboForm)
void TComboForm::DescribeClass(TClassBuilder<TComboForm>& c) {
    // Both strings have to match the resource text exactly: "Baud" is the object's name there and
    // "BaudChange" is the value of its OnChange.
    c.Field("Baud", &TComboForm::Baud);
    c.Method("BaudChange", &TComboForm::BaudChange);
}

// The constant exists for its initializer, which registers the text during static initialization,
// before a test can create the form. ItemIndex counts from zero, so 1 selects '19200'.
const bool gComboFormResource = RegisterFormResource("TComboForm", R"(object ComboForm: TComboForm
  Left = 40
  Top = 30
  BorderStyle = bsNone
  ClientWidth = 200
  ClientHeight = 150
  object Baud: TComboBox
    Left = 8
    Top = 8
    Width = 100
    Height = 21
    Style = csDropDownList
    DropDownCount = 12
    ItemHeight = 13
    Items.Strings = (
      '9600'
      '19200'
      '115200')
    ItemIndex = 1
    OnChange = BaudChange
  end
end
)");

class StdComboBoxTest : public FormTest {
protected:
    StdComboBoxTest() { FNow = 9000000; }
    void SetUp() override {
        gEvents.clear();
        FormTest::SetUp();
    }


    TForm* PlainForm() {
        auto* f = NewForm<TForm>(nullptr);
        FOwned.push_back(f);
        f->SetBorderStyle(bsNone);
        f->SetBounds(100, 100, 300, 250);
        return f;
    }

    // The style is set before the parent, and the items are added after it, the reverse of the
    // first test, where they are added while there is no parent. Leave the list empty when a
    // handler must be bound before items arrive, as the variable height case does.
    TComboBox* NewCombo(TForm* form, TComboBoxStyle style, std::initializer_list<const char*> items = {}) {
        auto* c = new TComboBox(form);
        c->SetStyle(style);
        c->SetBounds(10, 10, 120, 21);
        c->SetParent(form);
        for (const char* s : items) c->Items()->Add(s);
        return c;
    }

    // Messages are pumped between press and release, so whatever the press causes, such as a list
    // opening, is finished before the key goes up. A zero ch sends a key without a character.
    void Key(WORD vk, char ch = 0) {
        InputKey(vk, true, ch);
        Application->ProcessMessages();
        InputKey(vk, false);
        Application->ProcessMessages();
    }

    // Takes a window rather than a control because the dropped list is clicked through its own
    // handle. The point is in client coordinates, and the conversion changes the local copy.
    void Click(HWND wnd, POINT p) {
        // Moves the clock on so that two clicks in a row do not count as a double click.
        FNow += 1000;
        ClientToScreen(wnd, &p);
        InputMouseMove(p);
        InputMouseButton(p, MouseButton::Left, true);
        Application->ProcessMessages();
        InputMouseButton(p, MouseButton::Left, false);
        Application->ProcessMessages();
    }

    // Frees a form before the test's own hooks and handlers go out of scope.
    void Free(TForm* form) {
        // The pointer must leave the owned list before the delete, or the fixture would be left
        // holding a freed form.
        FOwned.erase(std::remove(FOwned.begin(), FOwned.end(), form), FOwned.end());
        delete form;
        Settle();
    }

    static std::vector<std::string> Take() {
        std::vector<std::string> r;
        r.swap(gEvents);
        return r;
    }

    TEventLog FLog;
};

using Events = std::vector<std::string>;

TEST_F(StdComboBoxTest, ItemsAreMessagesAHookSeesAndItemsGivenBeforeTheWindowArriveInIt) {
    TForm* form = PlainForm();
    auto* c = new TComboBox(form);
    TObject tag;
    // No parent yet: the items wait for the window.
    c->Items()->Add("COM3");
    c->Items()->AddObject("COM1", &tag);
    c->SetItemIndex(1);
    EXPECT_FALSE(c->HandleAllocated());
    std::vector<UINT> seen;
    // The previous procedure is kept and called for each message; the hook just listens. Both
    // locals are captured by reference, which is why the form is freed at the end of the test
    // while they still exist.
    auto inner = c->WindowProc;
    c->WindowProc = [&](TMessage& m) {
        // Records just the combo box message range, so painting, focus and sizing traffic does not
        // disturb the exact comparison below.
        if (m.Msg >= CB_GETEDITSEL && m.Msg <= CB_SETDROPPEDWIDTH) seen.push_back(m.Msg);
        inner(m);
    };
    c->SetParent(form);
    form->Show();
    Settle();
    ASSERT_TRUE(c->HandleAllocated());
    EXPECT_EQ(SendMessage(c->Handle(), CB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(c->Items()->Strings(1), "COM1");
    EXPECT_EQ(c->Items()->Objects(1), &tag);
    EXPECT_EQ(c->ItemIndex(), 1);
    EXPECT_EQ(c->Text(), "COM1");

    // Forgets the messages sent while the window was made and by the checks above, leaving one
    // message for each of the five calls that follow.
    seen.clear();
    // The items go from COM3, COM1 to COM2, COM3, COM1, and deleting index 1 leaves COM2, COM1.
    // Looking up "com1" then gives 1, which also shows that the search ignores case.
    c->Items()->Insert(0, "COM2");
    c->Items()->Delete(1);
    EXPECT_EQ(c->Items()->IndexOf("com1"), 1);
    EXPECT_EQ(c->Items()->Count(), 2);
    c->Items()->Clear();
    EXPECT_EQ(seen, (std::vector<UINT>{CB_INSERTSTRING, CB_DELETESTRING, CB_FINDSTRINGEXACT, CB_GETCOUNT,
                                      CB_RESETCONTENT}));
    // An index outside the list raises an exception instead of being ignored; after Clear even 0
    // is out of range.
    EXPECT_THROW(c->Items()->Delete(0), EStringListError);
    Free(form);
}

TEST_F(StdComboBoxTest, OnlyTheUsersChoicesFireEventsAndInTheirOrder) {
    TForm* form = PlainForm();
    TComboBox* c = NewCombo(form, csDropDownList, {"9600", "19200", "38400"});
    FLog.Bind(c);
    form->Show();
    Settle();
    c->SetItemIndex(2);
    c->Items()->Add("57600");
    // In the list style, setting the text selects the item that matches it, here moving the index
    // from 2 to 0, still without an event.
    c->SetText("9600");
    EXPECT_EQ(c->ItemIndex(), 0);
    EXPECT_TRUE(Take().empty());

    c->SetFocus();
    Settle();
    Key(VK_DOWN);
    EXPECT_EQ(Take(), (Events{"click", "change", "select"}));
    EXPECT_EQ(c->ItemIndex(), 1);
    // The wheel on the closed list is a choice of the user too.
    TPoint at = c->ClientToScreen(TPoint(20, 10));
    // A positive delta moves towards the start of the list, from 1 to 0, and the negative one
    // below moves back to 1.
    InputMouseWheel(POINT{at.x, at.y}, WHEEL_DELTA);
    Application->ProcessMessages();
    EXPECT_EQ(Take(), (Events{"click", "change", "select"}));
    EXPECT_EQ(c->ItemIndex(), 0);
    InputMouseWheel(POINT{at.x, at.y}, -WHEEL_DELTA);
    Application->ProcessMessages();
    EXPECT_EQ(Take(), (Events{"click", "change", "select"}));
    EXPECT_EQ(c->ItemIndex(), 1);
    Key(VK_F4);
    EXPECT_TRUE(c->DroppedDown());
    // With the list open, the arrow moves the highlight without reporting a choice; click, change
    // and select come after closeup, once Enter accepts the row.
    Key(VK_DOWN);
    Key(VK_RETURN, '\r');
    EXPECT_EQ(Take(), (Events{"dropdown", "closeup", "click", "change", "select"}));
    EXPECT_EQ(c->ItemIndex(), 2);
    // Cancelling changes nothing; picking the same item again is a choice
    // (a list of one item can be chosen from), its index stays.
    Key(VK_F4);
    Key(VK_ESCAPE, 0x1B);
    // Opening from code does fire OnDropDown, unlike a selection from code. The first dropdown and
    // closeup pair in the expected list belongs to the cancelled opening, the second to this one.
    c->SetDroppedDown(true);
    Key(VK_RETURN, '\r');
    EXPECT_EQ(Take(), (Events{"dropdown", "closeup", "dropdown", "closeup", "click", "change", "select"}));
    EXPECT_EQ(c->ItemIndex(), 2);

    // The list may be filled as it opens; a click on a row picks it.
    c->OnDropDown = TNotifyEvent();
    struct Filler : TObject {
        TComboBox* Combo = nullptr;
        void Fill(TObject*) {
            // Replaces the items while the list is opening. The height check below proves that the
            // list is sized after this handler has run, for five rows rather than the four it had
            // before.
            Combo->Items()->Clear();
            for (const char* s : {"A", "B", "C", "D", "E"}) Combo->Items()->Add(s);
        }
    } filler;
    filler.Combo = c;
    c->OnDropDown = TNotifyEvent(&filler, &Filler::Fill);
    Click(c->Handle(), POINT{60, 10});
    ASSERT_TRUE(c->DroppedDown());
    const int row = static_cast<int>(SendMessage(c->Handle(), CB_GETITEMHEIGHT, 0, 0));
    RECT lr{};
    GetWindowRect(c->ListHandle(), &lr);
    EXPECT_EQ(lr.bottom - lr.top, 5 * row + 2);
    // Rows are counted from zero, so 3 * row + 1 falls just inside the fourth row, which holds
    // "D".
    Click(c->ListHandle(), POINT{10, 3 * row + 1});
    EXPECT_EQ(c->Text(), "D");
    EXPECT_EQ(Take(), (Events{"closeup", "click", "change", "select"}));

    // AutoDropDown: a typed character opens the list at the item it starts; Enter takes it.
    c->OnDropDown = TNotifyEvent(&FLog, &TEventLog::DropDown);
    c->SetAutoDropDown(true);
    Key('B', 'b');
    EXPECT_TRUE(c->DroppedDown());
    // Typing has moved the highlight to "B", but the index still names "D" (3) until Enter commits
    // the choice.
    EXPECT_EQ(c->ItemIndex(), 3);
    Key(VK_RETURN, '\r');
    EXPECT_EQ(c->Text(), "B");
    EXPECT_EQ(Take(), (Events{"dropdown", "closeup", "click", "change", "select"}));
    Free(form);
}

TEST_F(StdComboBoxTest, TheEditableStyleTypesThroughAHookableEditAndReportsTyping) {
    TForm* form = PlainForm();
    TComboBox* c = NewCombo(form, csDropDown, {"Alpha", "Beta"});
    FLog.Bind(c);
    form->Show();
    Settle();
    ASSERT_TRUE(c->EditHandle());
    int textChanged = 0;
    // Counts text notifications separately from OnChange, since the two are different channels;
    // the count is reset before typing so that the changes made from code do not satisfy the
    // check.
    auto inner = c->WindowProc;
    c->WindowProc = [&](TMessage& m) {
        if (m.Msg == CM_TEXTCHANGED) ++textChanged;
        inner(m);
    };
    // Text and selection from code: no change event.
    c->SetText("Gam");
    c->SetItemIndex(1);
    EXPECT_EQ(c->Text(), "Beta");
    EXPECT_TRUE(Take().empty());

    // The edit's messages reach the control first: 'x' and pasting are swallowed.
    std::vector<UINT> editSeen;
    auto editInner = c->EditWindowProc;
    // Returning without calling the inner procedure is what swallows a message. Everything else
    // must be passed on, or the edit would stop working.
    c->EditWindowProc = [&](TMessage& m) {
        if (m.Msg == WM_PASTE || (m.Msg == WM_CHAR && m.WParam == 'x')) {
            editSeen.push_back(m.Msg);
            return;
        }
        editInner(m);
    };
    c->SetFocus();
    Settle();
    EXPECT_EQ(GetFocus(), c->EditHandle());
    c->SelectAll();
    EXPECT_EQ(c->SelLength(), 4);
    // Collapses the selection to the end of "Beta"; with the four letters still selected, the
    // typed character would replace them instead of being appended.
    c->SetSelStart(4);
    textChanged = 0;
    Key('X', 'x');
    Key('S', 's');
    SendMessage(c->EditHandle(), WM_PASTE, 0, 0);
    EXPECT_EQ(c->Text(), "Betas");
    EXPECT_EQ(editSeen, (std::vector<UINT>{WM_CHAR, WM_PASTE}));
    EXPECT_EQ(Take(), (Events{"change"}));
    EXPECT_GE(textChanged, 1);

    // OnKeyDown sees the edit's keys and can zero them; OnKeyPress may change the character.
    struct Keys : TObject {
        void Down(TObject*, Word& key, TShiftState) {
            if (key == VK_DOWN) key = 0;
        }
        void Press(TObject*, char& ch) {
            if (ch == 'q') ch = 'Q';
        }
    } keys;
    c->OnKeyDown = TKeyEvent(&keys, &Keys::Down);
    c->OnKeyPress = TKeyPressEvent(&keys, &Keys::Press);
    Key(VK_DOWN);
    Key('Q', 'q');
    EXPECT_EQ(c->Text(), "BetasQ");
    EXPECT_EQ(c->ItemIndex(), -1) << "a typed text no item matches leaves none selected";
    c->OnKeyDown = TKeyEvent();

    // Picking puts the item's text in the edit.
    Key(VK_UP);
    EXPECT_EQ(c->Text(), "Alpha");
    EXPECT_EQ(Take(), (Events{"change", "click", "change", "select"}));
    c->SetSelStart(1);
    c->SetSelLength(3);
    EXPECT_EQ(c->SelText(), "lph");
    // Replaces the selected "lph", so "Alpha" becomes "A-a", three characters long. Under the
    // limit of 4, the first 'z' fits and the second is refused.
    c->SetSelText("-");
    EXPECT_EQ(c->Text(), "A-a");
    c->SetMaxLength(4);
    c->SetSelStart(3);
    Key('Z', 'z');
    Key('Z', 'z');
    EXPECT_EQ(c->Text(), "A-az");

    // Upper case: a new window whose edit converts what it is given and what is typed, and keeps the focus.
    c->SetMaxLength(0);
    c->SetCharCase(ecUpperCase);
    Settle();
    EXPECT_EQ(GetFocus(), c->EditHandle());
    EXPECT_EQ(c->Text(), "A-AZ");
    c->SetSelStart(4);
    Key('B', 'b');
    EXPECT_EQ(c->Text(), "A-AZB");
    Free(form);
}

TEST_F(StdComboBoxTest, AltAndALetterInTheEditableStyleReachTheFormsAccelerator) {
    TForm* form = PlainForm();
    TComboBox* c = NewCombo(form, csDropDown, {"Alpha", "Beta"});
    auto* box = new TCheckBox(form);
    box->SetCaption("&Go");
    box->SetBounds(10, 60, 100, 20);
    box->SetParent(form);
    form->Show();
    c->SetFocus();
    Settle();
    ASSERT_EQ(GetFocus(), c->EditHandle());
    // Alt stays down while the letter is pressed and its messages are pumped. The letter must
    // toggle the box and leave the edit empty, even though the edit has the focus.
    InputKey(VK_MENU, true);
    Key('G');
    InputKey(VK_MENU, false);
    Application->ProcessMessages();
    EXPECT_TRUE(box->Checked());
    EXPECT_EQ(c->Text(), "");
}

TEST_F(StdComboBoxTest, OwnerDrawingGoesThroughTheCanvasWithTheItemStates) {
    TForm* form = PlainForm();
    TComboBox* c = NewCombo(form, csOwnerDrawFixed, {"one", "two", "three"});
    c->SetItemHeight(19);
    EXPECT_EQ(SendMessage(c->Handle(), CB_GETITEMHEIGHT, 0, 0), 19);
    // An index of -1 asks for the height of the closed combo's own field, which follows the item
    // height in the fixed style.
    EXPECT_EQ(SendMessage(c->Handle(), CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0), 19);
    struct Draw : TObject {
        std::vector<std::string> calls;
        // Turns each call into text, the index and then the states in a fixed order, so a call can
        // be compared as a string. It fills with the canvas as received and sets no brush, which
        // lets the pixel check below test the colours prepared by the control.
        void Item(TWinControl* control, int index, TRect rect, TOwnerDrawState state) {
            std::string s = std::to_string(index);
            if (state.Contains(odSelected)) s += " selected";
            if (state.Contains(odFocused)) s += " focused";
            if (state.Contains(odComboBoxEdit)) s += " face";
            calls.push_back(s);
            auto* combo = static_cast<TComboBox*>(control);
            combo->Canvas()->FillRect(rect);
        }
    } draw;
    c->OnDrawItem = TDrawItemEvent(&draw, &Draw::Item);
    c->SetItemIndex(1);
    form->Show();
    c->SetFocus();
    Settle();
    ASSERT_FALSE(draw.calls.empty());
    EXPECT_EQ(draw.calls.back(), "1 selected focused face");
    // The handler paints with the brush the control prepared: the selection colour.
    EXPECT_EQ(GetWindowPixel(c->Handle(), 20, 10), GetSysColor(COLOR_HIGHLIGHT));
    draw.calls.clear();
    c->SetDroppedDown(true);
    Settle();
    // Once the list is open, the selection and focus marks move to row 1 of the list, and the
    // closed part is drawn as a plain "1 face". The calls are searched rather than compared as a
    // sequence, so extra repaints do no harm.
    for (const char* s : {"0", "1 selected focused", "2", "1 face"})
        EXPECT_NE(std::find(draw.calls.begin(), draw.calls.end(), s), draw.calls.end()) << s;
    c->SetDroppedDown(false);

    // Without a handler the item's text is drawn on the prepared colours.
    c->OnDrawItem = TDrawItemEvent();
    c->Invalidate();
    Settle();
    // The sample point lies well to the right of the short text "two", so it hits background
    // rather than a letter.
    EXPECT_EQ(GetWindowPixel(c->Handle(), 90, 10), GetSysColor(COLOR_HIGHLIGHT));

    // Variable heights come from OnMeasureItem, item by item.
    TComboBox* v = NewCombo(form, csOwnerDrawVariable);
    struct Measure : TObject {
        void Item(TWinControl*, int index, int& height) { height = 10 + index; }
    } measure;
    // Must be bound before the items are added, because a height is asked for as an item goes in.
    // Index 2 gives 10 + 2 = 12, while the ItemHeight property keeps its own value of 16.
    v->OnMeasureItem = TMeasureItemEvent(&measure, &Measure::Item);
    for (const char* s : {"a", "b", "c"}) v->Items()->Add(s);
    EXPECT_EQ(SendMessage(v->Handle(), CB_GETITEMHEIGHT, 2, 0), 12);
    EXPECT_EQ(v->ItemHeight(), 16);
    Free(form);
}

TEST_F(StdComboBoxTest, ANewWindowKeepsItemsDataSelectionTextTopIndexAndDropDownWidth) {
    TForm* form = PlainForm();
    TComboBox* c = NewCombo(form, csDropDown);
    TObject objects[12];
    // The names run backwards, from "item 11" at index 0 to "item 0" at index 11, so index 4 holds
    // "item 7" and sorting later has real work to do.
    for (int i = 0; i < 12; ++i) c->Items()->AddObject(AnsiString("item ") + AnsiString(std::to_string(11 - i).c_str()), &objects[i]);
    form->Show();
    Settle();
    c->SetItemIndex(4);
    // Width and top index are set by message, past the control's properties, so they survive only
    // if the control reads them back from the old window.
    SendMessage(c->Handle(), CB_SETDROPPEDWIDTH, 300, 0);
    SendMessage(c->Handle(), CB_SETTOPINDEX, 3, 0);
    int deletes = 0;
    auto inner = c->WindowProc;
    c->WindowProc = [&](TMessage& m) {
        if (m.Msg == CN_DELETEITEM) ++deletes;
        inner(m);
    };
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    // Each step starts from the window the previous one left, so a value lost once stays lost and
    // the step named in the message is the first to fail. The middle step makes a new window
    // without changing a property.
    const Step steps[] = {
        {"style", [&] { c->SetStyle(csSimple); }},
        {"recreated", [&] { c->RecreateWnd(); }},
        {"style back", [&] { c->SetStyle(csDropDown); }},
    };
    for (const Step& s : steps) {
        const HWND before = c->Handle();
        s.change();
        Settle();
        EXPECT_NE(c->Handle(), before) << s.what;
        ASSERT_EQ(c->Items()->Count(), 12) << s.what;
        EXPECT_EQ(c->Items()->Strings(4), "item 7") << s.what;
        EXPECT_EQ(c->Items()->Objects(4), &objects[4]) << s.what;
        EXPECT_EQ(c->ItemIndex(), 4) << s.what;
        EXPECT_EQ(c->Text(), "item 7") << s.what;
        EXPECT_EQ(SendMessage(c->Handle(), CB_GETDROPPEDWIDTH, 0, 0), 300) << s.what;
        EXPECT_EQ(SendMessage(c->Handle(), CB_GETTOPINDEX, 0, 0), 3) << s.what;
    }
    EXPECT_EQ(deletes, 0);   // the data moved with the items and was not given up

    // Sorting re-orders the items; the selected item stays selected.
    c->SetSorted(true);
    Settle();
    EXPECT_EQ(c->Items()->Strings(0), "item 0");
    EXPECT_EQ(c->Items()->Objects(0), &objects[11]);
    // The order is by text, not by number: 0, 1, 10, 11, 2, 3, 4, 5, 6, 7 puts "item 7" at index
    // 9. The object of "item 0" is the last one added, objects[11].
    EXPECT_EQ(c->ItemIndex(), 9);
    EXPECT_EQ(c->Items()->Strings(9), "item 7");
    EXPECT_EQ(c->Text(), "item 7");
    // A typed text (no item selected with it) is kept by a new window too.
    c->SetText("typed");
    c->RecreateWnd();
    Settle();
    EXPECT_EQ(c->Text(), "typed");
    EXPECT_EQ(c->ItemIndex(), -1);
    // Deleting an item whose data is set tells the control.
    c->Items()->Delete(0);
    // The count runs from before the first new window, so 1 also shows that sorting and the last
    // recreation gave up no data.
    EXPECT_EQ(deletes, 1);
    Free(form);
}

TEST_F(StdComboBoxTest, AComboReadFromAFormResourceHasItsItemsSelectionAndEvents) {
    auto* form = NewForm<TComboForm>(nullptr);
    FOwned.push_back(form);
    ASSERT_TRUE(form->Baud);
    form->Show();
    Settle();
    TComboBox* c = form->Baud;
    EXPECT_EQ(c->Style(), csDropDownList);
    EXPECT_EQ(c->DropDownCount(), 12);
    EXPECT_EQ(c->Items()->Count(), 3);
    EXPECT_EQ(c->ItemIndex(), 1);
    EXPECT_EQ(c->Text(), "19200");
    // DropDownCount has to reach the window itself, not just the property.
    EXPECT_EQ(SendMessage(c->Handle(), CB_GETMINVISIBLE, 0, 0), 12);
    c->SetFocus();
    Settle();
    Key(VK_DOWN);
    // Exactly 1 means that reading ItemIndex from the resource and showing the form fired nothing;
    // the key alone moved the selection from 1 to 2.
    EXPECT_EQ(form->Changes, 1);
    EXPECT_EQ(c->Text(), "115200");
}

}  // namespace
