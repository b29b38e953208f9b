// Tests of TEdit and TMemo on a form: OnChange for typed and coded changes,
// the key path (KeyDown and KeyPress filters, the CN_KEYDOWN pre-pass that
// must not cancel the character), AutoSelect, selection and clipboard
// methods, a subclass swallowing a paste, properties that survive a
// recreated window, colours, the memo's Lines, WantReturns and WantTabs, and
// reading and writing both from a form's text.
#include "platform/win/Clipbrd.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/win/Forms.h"
#include "platform/win/Menus.h"
#include "platform/stdctrls/StdEdit.h"
#include "platform/kernel/WinBase.h"

#include "support/FormTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Form read from the registered text further down. DescribeClass publishes its fields and method
// by name, which is how the objects in that text end up in NameEdit, NotesMemo and CodeEdit and
// how NameEdit's OnChange reaches NameChange. Changes counts those events, so a test can tell text
// that was loaded from text that was changed later.
class TEditForm : public TForm {
    KW_CLASS(TEditForm, TForm)
public:
    explicit TEditForm(TComponent* AOwner) : TForm(AOwner) {}
    TEdit* NameEdit = nullptr;
    TMemo* NotesMemo = nullptr;
    TMaskEdit* CodeEdit = nullptr;
    int Changes = 0;
    void NameChange(TObject*) { ++Changes; }
};

KW_IMPLEMENT_CLASS(TEditForm)
void TEditForm::DescribeClass(TClassBuilder<TEditForm>& c) {
    // These strings must match the object names and the handler name in the form text, because the
    // link is made by name at run time and not checked by the compiler. Rename a member and both
    // places have to follow.
    c.Field("NameEdit", &TEditForm::NameEdit);
    c.Field("NotesMemo", &TEditForm::NotesMemo);
    c.Field("CodeEdit", &TEditForm::CodeEdit);
    c.Method("NameChange", &TEditForm::NameChange);
}

// Initialising this constant registers the text before any test runs; the value itself is not read
// here. The key is the class name, so it must stay equal to the name of TEditForm. The last test
// checks many of these values after reading, so editing one means editing its expectation too.
const bool gEditFormResource = RegisterFormResource("TEditForm", R"(object EditForm: TEditForm
  Left = 50
  Top = 40
  BorderStyle = bsNone
  ClientWidth = 300
  ClientHeight = 200
  object NameEdit: TEdit
    Left = 8
    Top = 8
    Width = 121
    Height = 21
    CharCase = ecUpperCase
    MaxLength = 5
    PasswordChar = '#'
    TabOrder = 0
    Text = 'ABC'
    OnChange = NameChange
  end
  object NotesMemo: TMemo
    Left = 8
    Top = 40
    Width = 185
    Height = 89
    Lines.Strings = (
      'one'
      'two')
    ScrollBars = ssVertical
    WantTabs = True
    WordWrap = False
    TabOrder = 1
  end
  object CodeEdit: TMaskEdit
    Left = 8
    Top = 140
    Width = 121
    Height = 21
    EditMask = '!99;1;_'
    TabOrder = 2
    Text = '12'
  end
end
)");

// Fixture shared by all tests here. A test usually takes a form from PlainForm, puts controls on
// it with Place, then drives them through Key, Type and Chord, which each end with Settle so that
// the expectations see the finished result.
class StdEditTest : public FormTest {
protected:
    StdEditTest() { FNow = 7000000; }
    void SetUp() override {
        // SetUp runs ahead of each test body, so the clipboard mode is already chosen when a test
        // first copies or pastes.
        UseInProcessClipboard(true);
        FormTest::SetUp();
    }


    // Returns the form still hidden. Tests rely on that to set properties before the windows exist
    // and to check that they arrive when the form is shown. Without a border, the client area is
    // the full 300 by 200.
    TForm* PlainForm() {
        auto* f = NewForm<TForm>(nullptr);
        FOwned.push_back(f);
        f->SetBorderStyle(bsNone);
        f->SetBounds(100, 100, 300, 200);
        return f;
    }

    // Makes a control that is owned by the form and parented to it, so tests never delete it
    // themselves. Only the position is set: width and height stay as the constructor left them,
    // which the autosize test uses when it expects a memo height of 89. Callers pick tops far
    // enough apart that controls do not overlap.
    template <class T>
    T* Place(TForm* form, int top) {
        auto* c = new T(form);
        c->SetParent(form);
        c->SetBounds(8, top, c->Width(), c->Height());
        return c;
    }

    // The character goes with the press only. Leave ch at 0 for keys that type nothing, such as
    // Home or Delete.
    void Key(WORD vk, char ch = 0) {
        InputKey(vk, true, ch);
        InputKey(vk, false);
        Settle();
    }
    void Type(const std::string& s) {
        // Virtual key codes for letters are the upper-case ASCII values, so 'a' (97) is sent as
        // key 65 while the character stays 'a'. Digits need no change, since their codes equal
        // their characters.
        for (char c : s) Key(static_cast<WORD>(c >= 'a' && c <= 'z' ? c - 32 : c), c);
    }
    // The modifier goes down first and comes up last, so it is held for the whole of the other
    // key. No character is passed, which means the shortcut has to be recognised from the keys
    // alone.
    void Chord(WORD modifier, WORD vk) {
        InputKey(modifier, true);
        InputKey(vk, true);
        InputKey(vk, false);
        InputKey(modifier, false);
        Settle();
    }

};

// --- the edit mask -----------------------------------------------------------------

// Typed on a shown edit: each mask character takes what it allows, in the
// case it asks for, literals stay in place, and Text keeps or drops them.
TEST_F(StdEditTest, AnEditMaskTakesWhatEachPositionAllowsAndKeepsItsLiterals) {
    TForm* form = PlainForm();
    auto* edit = Place<TMaskEdit>(form, 8);
    form->Show();
    // Here shown is what EditText gives, with blanks drawn in the mask's last field, and text is
    // what Text gives, with blanks as spaces. For "000;1;_" the typed "1a2" loses its 'a' and
    // leaves "12_" shown and "12 " as text. Where the middle field is 0, literals are left out of
    // Text: "7*-z9" is shown but Text is "7 z9".
    struct Case {
        const char* mask;
        const char* typed;
        const char* shown;
        const char* text;
    } cases[] = {
        {"000;1;_", "1a2", "12_", "12 "},
        {">LL-0000;1;_", "ab1234", "AB-1234", "AB-1234"},
        {"<LL;0;_", "Xy", "xy", "xy"},
        {"99\\-aa;0;*", "7-z9", "7*-z9", "7 z9"},    // the dash typed steps over the literal
        {"#0:00;1;_", "-5x30", "-5:30", "-5:30"},
        {"Cc;1; ", "% ", "% ", "% "},
    };
    for (const Case& c : cases) {
        // One edit serves all the cases, so the old text is cleared before the mask changes and is
        // not carried over to the next mask.
        edit->SetText("");
        edit->SetEditMask(c.mask);
        edit->SetFocus();
        Settle();
        // Typing has to begin at the first position with nothing selected, whatever taking the
        // focus did to the selection.
        edit->SetSelStart(0);
        edit->SetSelLength(0);
        Type(c.typed);
        EXPECT_EQ(edit->EditText(), c.shown) << c.mask;
        EXPECT_EQ(edit->Text(), c.text) << c.mask;
    }
    // Delete and Backspace empty positions; the text keeps its length.
    edit->SetEditMask("00/00;1;_");
    edit->SetText("12/34");
    // The caret is in front of the '2'. Delete blanks that position only; '/', '3' and '4' do not
    // move left as they would in an unmasked edit.
    edit->SetSelStart(1);
    edit->SetSelLength(0);
    Key(VK_DELETE);
    EXPECT_EQ(edit->EditText(), "1_/34");
    // Position 3 is just after the '/', and position 1 before it was emptied by the Delete above,
    // so the text stays the same.
    edit->SetSelStart(3);
    edit->SetSelLength(0);
    Key(VK_BACK, '\b');
    EXPECT_EQ(edit->EditText(), "1_/34") << "Backspace steps over the literal onto an empty position";
    // From position 4 Backspace reaches the '3' at position 3 and blanks it.
    edit->SetSelStart(4);
    Key(VK_BACK, '\b');
    EXPECT_EQ(edit->EditText(), "1_/_4");
    // A pasted text goes in as typed, up to what does not fit.
    Clipboard()->SetAsText("98x7");
    // All five characters are selected, so an accepted paste would replace everything. With
    // "98x7", 9 and 8 fit but 'x' meets a digit position, and the old contents stay, without even
    // the two digits that fitted.
    edit->SetSelStart(0);
    edit->SetSelLength(5);
    Chord(VK_CONTROL, 'V');
    EXPECT_EQ(edit->EditText(), "1_/_4") << "refused whole";
    Clipboard()->SetAsText("9876");
    // The selection is not set again, so the result also depends on the refused paste leaving the
    // insertion point at the start. The mask supplies the '/' between "98" and "76".
    Chord(VK_CONTROL, 'V');
    EXPECT_EQ(edit->Text(), "98/76");
}

// --- change events ---------------------------------------------------------------

TEST_F(StdEditTest, OnChangeFiresForTypingAndCodeButNotForTheFirstText) {
    TForm* form = PlainForm();
    auto* edit = Place<TEdit>(form, 8);
    // Set before the form is shown, so this becomes the window's first text.
    edit->SetText("start");
    std::vector<std::string> seen;
    struct Sink : TObject {
        std::vector<std::string>* seen;
        TEdit* edit;
        // Reads the text inside the handler, so each entry also proves that the new text is
        // already in place when the event fires.
        void Change(TObject*) { seen->push_back(edit->Text().c_str()); }
    } sink;
    sink.seen = &seen;
    sink.edit = edit;
    edit->OnChange = TNotifyEvent(&sink, &Sink::Change);
    form->Show();
    Settle();
    EXPECT_TRUE(seen.empty());   // the window got its text without a change
    EXPECT_EQ(edit->Text(), "start");

    edit->SetFocus();
    // Puts the caret behind the five letters and drops any selection, so that "!" is appended and
    // does not replace the word.
    edit->SetSelStart(5);
    Type("!");
    edit->SetText("coded");
    edit->SetText("coded");   // the same text is no change
    edit->Clear();
    EXPECT_EQ(seen, (std::vector<std::string>{"start!", "coded", ""}));
    // The sink is a local object while the edit lives on after this body, so the event must be
    // detached before the sink goes away.
    edit->OnChange = TNotifyEvent();
}

// --- the key path ------------------------------------------------------------------

class TFilterEdit : public TEdit {
    KW_CLASS(TFilterEdit, TEdit)
public:
    explicit TFilterEdit(TComponent* AOwner) : TEdit(AOwner) {}
    // Counts the pre-pass messages for the C key, which proves that the zeroing really took place.
    int PreKeys = 0;

    // The message is altered in place and then passed on, so the base class handles a pre-pass
    // whose key is 0. The WM_KEYDOWN that follows is a separate message and keeps its own key
    // code, which is why the character can still arrive.
    void Dispatch(TMessage& Message) override {
        // A shortcut blocker: the pre-pass zeroes "C", which must still type "c".
        if (Message.Msg == CN_KEYDOWN && Message.WParam == 'C') {
            ++PreKeys;
            MessageAs<TWMKey>(Message).SetCharCode(0);
        }
        TEdit::Dispatch(Message);
    }

protected:
    // Key is a reference: setting it to 0 tells the caller that the key has been dealt with and
    // keeps it from the edit.
    void KeyDown(Word& Key, TShiftState Shift) override {
        if (Key == VK_DELETE) Key = 0;   // Delete never reaches the window
        TEdit::KeyDown(Key, Shift);
    }
    // Works on the character after KeyDown has passed the key. Zero drops the character, any other
    // value replaces it, and the base class sees the result. Enter is counted but left unchanged.
    void KeyPress(char& Key) override {
        if (Key >= '0' && Key <= '9') Key = 0;   // digits are refused
        if (Key == 'a') Key = 'b';               // and "a" becomes "b"
        if (Key == '\r') ++Enters;
        TEdit::KeyPress(Key);
    }

public:
    int Enters = 0;
};
KW_IMPLEMENT_CLASS(TFilterEdit)
void TFilterEdit::DescribeClass(TClassBuilder<TFilterEdit>&) {}

TEST_F(StdEditTest, KeyFiltersChangeOrDropCharactersAndAZeroedPrePassStillTypes) {
    TForm* form = PlainForm();
    auto* edit = Place<TFilterEdit>(form, 8);
    form->Show();
    edit->SetFocus();
    Settle();
    // 'a' becomes 'b', '1' and '2' are dropped, and 'c' gets through although its pre-pass was
    // zeroed. That leaves "bc" and one counted pre-pass.
    Type("a1c2");
    EXPECT_EQ(edit->Text(), "bc");
    EXPECT_EQ(edit->PreKeys, 1);
    Key(VK_RETURN, '\r');
    EXPECT_EQ(edit->Enters, 1);
    EXPECT_EQ(edit->Text(), "bc");   // Enter inserts nothing
    // Home puts the caret before the 'b', where an unfiltered Delete would remove it. Unchanged
    // text therefore shows that the KeyDown filter worked.
    Key(VK_HOME);
    Key(VK_DELETE);
    EXPECT_EQ(edit->Text(), "bc");
    Key(VK_BACK, 8);   // at the start: nothing to remove
    // From the end, Backspace does remove the 'c', so the filters have not blocked editing keys in
    // general.
    Key(VK_END);
    Key(VK_BACK, 8);
    EXPECT_EQ(edit->Text(), "b");
}

TEST_F(StdEditTest, TabbingIntoAnEditSelectsAllUnlessAutoSelectIsOff) {
    TForm* form = PlainForm();
    auto* first = Place<TEdit>(form, 8);
    auto* second = Place<TEdit>(form, 40);
    auto* third = Place<TEdit>(form, 72);
    second->SetText("second");
    third->SetText("third");
    third->SetAutoSelect(false);
    form->Show();
    first->SetFocus();
    Settle();
    // Tab moves through the edits in the order they were placed. The expected length of 6 is the
    // whole of "second".
    Key(VK_TAB, 9);
    ASSERT_TRUE(second->Focused());
    EXPECT_EQ(second->SelLength(), 6);
    Key(VK_TAB, 9);
    ASSERT_TRUE(third->Focused());
    EXPECT_EQ(third->SelLength(), 0);

    // A click places the caret instead of selecting all.
    first->SetFocus();
    Settle();
    POINT p{30, 8};
    // The mouse helpers take screen coordinates, so the point inside the edit is converted first.
    ClientToScreen(second->Handle(), &p);
    InputMouseMove(p);
    InputMouseButton(p, MouseButton::Left, true);
    Settle();
    InputMouseButton(p, MouseButton::Left, false);
    Settle();
    EXPECT_TRUE(second->Focused());
    EXPECT_EQ(second->SelLength(), 0);
}

// Control that notes, for each CM_CANCELMODE it receives, whether it still had the focus at that
// moment. The order of cancelling and focus change can then be checked after both are over.
class TCancelLog : public TCustomControl {
    KW_CLASS(TCancelLog, TCustomControl)
public:
    explicit TCancelLog(TComponent* AOwner) : TCustomControl(AOwner) { SetTabStop(true); }
    std::vector<bool> FocusedWhenCancelled;
    void Dispatch(TMessage& Message) override {
        if (Message.Msg == CM_CANCELMODE) FocusedWhenCancelled.push_back(Focused());
        TCustomControl::Dispatch(Message);
    }
};
KW_IMPLEMENT_CLASS(TCancelLog)
void TCancelLog::DescribeClass(TClassBuilder<TCancelLog>&) {}

TEST_F(StdEditTest, AClickOnAnEditCancelsTheFocusedControlsModeBeforeTakingTheFocus) {
    TForm* form = PlainForm();
    auto* other = Place<TCancelLog>(form, 8);
    auto* edit = Place<TEdit>(form, 40);
    form->Show();
    other->SetFocus();
    Settle();
    POINT p{10, 8};
    ClientToScreen(edit->Handle(), &p);
    InputMouseMove(p);
    InputMouseButton(p, MouseButton::Left, true);
    Settle();
    InputMouseButton(p, MouseButton::Left, false);
    Settle();
    EXPECT_TRUE(edit->Focused());
    // Exactly one entry, and true: the message came once, while the focus had not yet moved to the
    // edit.
    EXPECT_EQ(other->FocusedWhenCancelled, std::vector<bool>{true});
}

// --- selection and clipboard ---------------------------------------------------------

TEST_F(StdEditTest, SelectionAndClipboardMethodsWorkOnTheWindow) {
    TForm* form = PlainForm();
    auto* edit = Place<TEdit>(form, 8);
    form->Show();
    edit->SetText("hello world");
    // "hello " takes offsets 0 to 5, so offset 6 with length 5 covers "world".
    edit->SetSelStart(6);
    edit->SetSelLength(5);
    EXPECT_EQ(edit->SelText(), "world");
    edit->CopyToClipboard();
    EXPECT_EQ(Clipboard()->AsText(), "world");
    edit->SetSelText("there");
    EXPECT_EQ(edit->Text(), "hello there");
    edit->SelectAll();
    EXPECT_EQ(edit->SelLength(), 11);
    edit->CutToClipboard();
    EXPECT_EQ(edit->Text(), "");
    EXPECT_EQ(Clipboard()->AsText(), "hello there");
    // A single-line edit takes a paste only up to the first line break, so "two" is lost.
    Clipboard()->SetAsText("one\r\ntwo");
    edit->PasteFromClipboard();
    EXPECT_EQ(edit->Text(), "one");
    EXPECT_TRUE(edit->CanUndo());
    // Undo takes back the paste and returns to the empty text that the cut had left.
    edit->Undo();
    EXPECT_EQ(edit->Text(), "");
    // An undo in an edit can itself be undone, so CanUndo is expected to be false only after the
    // buffer is emptied explicitly.
    edit->ClearUndo();
    EXPECT_FALSE(edit->CanUndo());
    edit->SetText("abc");
    edit->SelectAll();
    edit->ClearSelection();
    EXPECT_EQ(edit->Text(), "");
}

class TNoPasteEdit : public TEdit {
    KW_CLASS(TNoPasteEdit, TEdit)
public:
    explicit TNoPasteEdit(TComponent* AOwner) : TEdit(AOwner) {}
    int Refused = 0;
    // Returning without calling the base class swallows the paste. This works only if each way of
    // pasting arrives here as WM_PASTE, which is what the test below checks.
    void Dispatch(TMessage& Message) override {
        if (Message.Msg == WM_PASTE) {
            ++Refused;
            return;
        }
        TEdit::Dispatch(Message);
    }
};
KW_IMPLEMENT_CLASS(TNoPasteEdit)
void TNoPasteEdit::DescribeClass(TClassBuilder<TNoPasteEdit>&) {}

TEST_F(StdEditTest, AControlThatSwallowsPasteStopsTheMethodAndTheKeys) {
    TForm* form = PlainForm();
    auto* edit = Place<TNoPasteEdit>(form, 8);
    form->Show();
    edit->SetFocus();
    Settle();
    Clipboard()->SetAsText("x");
    edit->PasteFromClipboard();
    Chord(VK_CONTROL, 'V');
    Chord(VK_SHIFT, VK_INSERT);
    // One for the method, one for Ctrl+V and one for Shift+Insert.
    EXPECT_EQ(edit->Refused, 3);
    EXPECT_EQ(edit->Text(), "");
}

TEST_F(StdEditTest, AHandledContextPopupKeepsTheBuiltInMenuAway) {
    TForm* form = PlainForm();
    auto* edit = Place<TEdit>(form, 8);
    edit->SetText("text");
    form->Show();
    Settle();
    struct Sink : TObject {
        int asked = 0;
        void Popup(TObject*, TPoint, bool& handled) {
            ++asked;
            // Setting handled is what keeps the edit's own menu from opening afterwards.
            handled = true;
        }
    } sink;
    std::vector<std::string> shown;
    // The hook notes the first caption of each menu that would open, so an empty list means that
    // no menu was tried.
    SetMenuHook([&](const std::vector<TMenuHookItem>& items) {
        shown.push_back(items.empty() ? "" : items.front().Caption.c_str());
        return AnsiString();
    });
    auto rightClick = [&] {
        POINT p{20, 8};
        ClientToScreen(edit->Handle(), &p);
        InputMouseMove(p);
        InputMouseButton(p, MouseButton::Right, true);
        InputMouseButton(p, MouseButton::Right, false);
        Settle();
    };
    edit->OnContextPopup = TContextPopupEvent(&sink, &Sink::Popup);
    rightClick();
    EXPECT_EQ(sink.asked, 1);
    EXPECT_TRUE(shown.empty());
    // The same click without a handler must bring up the built-in menu. This shows that the empty
    // list above came from the handler and not from a click that missed.
    edit->OnContextPopup = TContextPopupEvent();
    rightClick();
    EXPECT_EQ(shown, std::vector<std::string>{"&Undo"});
    // The hook holds a reference to the local list, so it has to be removed before this body ends.
    SetMenuHook({});
}

// --- properties ------------------------------------------------------------------------

TEST_F(StdEditTest, PropertiesReachTheWindowAndSurviveARecreatedOne) {
    TForm* form = PlainForm();
    auto* edit = Place<TEdit>(form, 8);
    // Both properties are set while there is no window, so they must be kept by the control and
    // applied when the window is made.
    edit->SetMaxLength(4);
    edit->SetReadOnly(true);
    form->Show();
    edit->SetText("abcd");
    EXPECT_EQ(SendMessage(edit->Handle(), EM_GETLIMITTEXT, 0, 0), 4);
    EXPECT_TRUE(GetWindowLong(edit->Handle(), GWL_STYLE) & ES_READONLY);
    edit->SetReadOnly(false);
    // Modified flag and selection live in the window and would be lost with it. They get values
    // that a fresh window would not have, so the checks after the border change can notice a loss.
    edit->SetModified(true);
    edit->SetSelStart(1);
    edit->SetSelLength(2);

    HWND before = edit->Handle();
    edit->SetBorderStyle(bsNone);   // a new window
    EXPECT_NE(edit->Handle(), before);
    EXPECT_EQ(GetWindowLong(edit->Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
    EXPECT_EQ(edit->Text(), "abcd");
    EXPECT_TRUE(edit->Modified());
    EXPECT_EQ(edit->SelStart(), 1);
    EXPECT_EQ(edit->SelLength(), 2);
    EXPECT_EQ(SendMessage(edit->Handle(), EM_GETLIMITTEXT, 0, 0), 4);

    // Changing the case converts text that is already there, not just what is typed later.
    edit->SetCharCase(ecUpperCase);
    EXPECT_EQ(edit->Text(), "ABCD");
    edit->SetPasswordChar('*');
    EXPECT_EQ(SendMessage(edit->Handle(), EM_GETPASSWORDCHAR, 0, 0), '*');
    edit->SetPasswordChar(0);
    EXPECT_EQ(SendMessage(edit->Handle(), EM_GETPASSWORDCHAR, 0, 0), 0);
}

// Measures the font's line height on a screen device context, apart from the control being tested.
// The old font is selected back before the context is released, so the tested font is not left
// selected in it.
int LineHeightOf(TFont* font) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font->Handle());
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return tm.tmHeight;
}

TEST_F(StdEditTest, AutoSizeFitsAOneLineEditToItsFont) {
    TForm* form = PlainForm();
    auto* sized = Place<TEdit>(form, 8);
    auto* fixed = Place<TEdit>(form, 40);
    // Autosizing is switched off first; otherwise the height of 40 would be open to being fitted
    // to the font.
    fixed->SetAutoSize(false);
    fixed->SetHeight(40);
    auto* memo = Place<TMemo>(form, 90);
    form->Show();
    Settle();
    // The expected height is one text line plus 8 pixels for the border and inner space. It is
    // computed from the font, so it holds whatever font is in use.
    EXPECT_EQ(sized->Height(), LineHeightOf(sized->Font()) + 8);
    sized->Font()->SetSize(20);
    fixed->Font()->SetSize(20);
    memo->Font()->SetSize(20);
    EXPECT_EQ(sized->Height(), LineHeightOf(sized->Font()) + 8);
    EXPECT_GT(sized->Height(), 30);
    EXPECT_EQ(fixed->Height(), 40);
    EXPECT_EQ(memo->Height(), 89);
    // Without the 3-D border the allowance drops from 8 pixels to 6. AutoSize is turned off and on
    // to have the height fitted anew.
    sized->Ctl3D = false;
    sized->SetAutoSize(false);
    sized->SetAutoSize(true);
    EXPECT_EQ(sized->Height(), LineHeightOf(sized->Font()) + 6);
}

TEST_F(StdEditTest, TheEditPaintsInItsColourAndFontColour) {
    TForm* form = PlainForm();
    auto* edit = Place<TEdit>(form, 8);
    edit->SetColor(clYellow);
    edit->Font()->SetColor(clRed);
    edit->Font()->SetSize(14);
    edit->SetText("WWW");
    edit->SetHeight(30);
    form->Show();
    form->SetActiveControl(nullptr);   // unfocused: the text is not selected
    Settle();
    HWND h = edit->Handle();
    // This point lies to the right of the three letters, so it shows background only.
    EXPECT_EQ(GetWindowPixel(h, 100, 20), static_cast<COLORREF>(ColorToRGB(clYellow)));
    int red = 0;
    // Only pixels of exactly the font colour count. Blended glyph edges do not match, which is why
    // the test asks for more than ten hits and not for an exact number.
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 24; ++y)
            if (GetWindowPixel(h, x, y) == static_cast<COLORREF>(ColorToRGB(clRed))) ++red;
    EXPECT_GT(red, 10);
}

// --- memo ------------------------------------------------------------------------------

TEST_F(StdEditTest, MemoLinesEditTheTextWithCrLfAndEachEditIsAChange) {
    TForm* form = PlainForm();
    auto* memo = Place<TMemo>(form, 8);
    int changes = 0;
    struct Sink : TObject {
        int* n;
        void Change(TObject*) { ++*n; }
    } sink;
    sink.n = &changes;
    memo->Lines()->Add("kept before the window");   // no window yet
    form->Show();
    EXPECT_EQ(memo->Text(), "kept before the window\r\n");
    // Attached after the first line was added and the form shown, so neither is counted in the
    // total below.
    memo->OnChange = TNotifyEvent(&sink, &Sink::Change);

    TStrings* lines = memo->Lines();
    lines->Clear();
    lines->Add("one");
    lines->Add("three");
    lines->Insert(1, "two");
    EXPECT_EQ(memo->Text(), "one\r\ntwo\r\nthree\r\n");
    EXPECT_EQ(lines->Count(), 3);
    lines->SetStrings(2, "THREE");
    lines->Delete(0);
    EXPECT_EQ(memo->Text(), "two\r\nTHREE\r\n");
    EXPECT_EQ(lines->Strings(1), "THREE");
    // Clear, two Adds, Insert, SetStrings and Delete make six; replacing a line counts as a single
    // change.
    EXPECT_EQ(changes, 6);
    // Valid indexes are 0 and 1. The line break that ends the text does not open a third line for
    // Strings.
    EXPECT_THROW(lines->Strings(2), Exception);

    memo->SetText("a\r\nb");   // no final line break: still two lines
    EXPECT_EQ(lines->Count(), 2);
    EXPECT_EQ(lines->Strings(1), "b");
    // The last line, "b", had no break, so Add has to end it first; otherwise the text would run
    // on as "bc".
    lines->Add("c");
    EXPECT_EQ(memo->Text(), "a\r\nb\r\nc\r\n");
    // The window counts the empty line after the final break as well, so three lines of text give
    // 4 here.
    EXPECT_EQ(SendMessage(memo->Handle(), EM_GETLINECOUNT, 0, 0), 4);
    memo->OnChange = TNotifyEvent();
}

// A word-wrapping memo made narrower while shown wraps its words again at
// its new width: the words that no longer fit show on the next line.
TEST_F(StdEditTest, AWrappingMemoNarrowedWhileShownWrapsAtItsNewWidth) {
    TForm* form = PlainForm();
    auto* memo = Place<TMemo>(form, 8);
    memo->SetBounds(8, 8, 280, 80);
    memo->SetScrollBars(ssNone);
    memo->SetWordWrap(true);
    memo->SetText("alpha beta gamma delta");
    form->Show();
    Settle();
    // Judges wrapping by what is painted, so a memo that recounts its lines but does not repaint
    // them still fails.
    auto inkOnLine = [&](int line) {
        // Dark pixels of the form's picture in the band of the memo's given text line.
        TBitmap measure;
        // Measuring with the memo's own font gives the height of one line, from which the band for
        // each line number follows.
        measure.Canvas()->SetFont(memo->Font());
        const int h = measure.Canvas()->TextHeight("A");
        int ink = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < memo->ClientWidth(); ++x) {
                // The band starts one pixel below the top of the client area. Points go from the
                // memo to the screen and then to the form, because the pixels are read from the
                // form's window.
                TPoint p = memo->ClientToScreen(TPoint(x, 1 + line * h + y));
                p = form->ScreenToClient(p);
                const COLORREF c = GetWindowPixel(form->Handle(), p.x, p.y);
                // A pixel counts as ink when all three colour parts are below 100; the comparison
                // adds 1 or 0.
                ink += GetRValue(c) < 100 && GetGValue(c) < 100 && GetBValue(c) < 100;
            }
        return ink;
    };
    ASSERT_GT(inkOnLine(0), 0);
    // Second line must be empty before the memo is narrowed, or ink found there later would prove
    // nothing.
    ASSERT_EQ(inkOnLine(1), 0) << "one line at 280 wide";
    memo->SetWidth(70);
    Settle();
    EXPECT_GT(inkOnLine(1), 0) << "the words that no longer fit go to the next line";
    EXPECT_GT(SendMessage(memo->Handle(), EM_GETLINECOUNT, 0, 0), 1);
}

TEST_F(StdEditTest, MemoKeysFollowWantReturnsAndWantTabs) {
    TForm* form = PlainForm();
    auto* memo = Place<TMemo>(form, 8);
    auto* after = Place<TEdit>(form, 120);
    form->Show();
    memo->SetFocus();
    Settle();
    Type("a");
    Key(VK_RETURN, '\r');
    Type("b");
    EXPECT_EQ(memo->Text(), "a\r\nb");
    // Column and row both count from 0, so behind "b" on the second line is (1, 1).
    EXPECT_EQ(memo->CaretPos(), TPoint(1, 1));
    Key(VK_TAB, 9);   // without WantTabs Tab moves on
    EXPECT_TRUE(after->Focused());

    memo->SetFocus();
    memo->SetWantTabs(true);
    memo->SetWantReturns(false);
    Settle();
    // "a", the two line break characters and "b" make four, so offset 4 is the end of the text.
    memo->SetSelStart(4);
    // With the options reversed, Tab is typed into the text and Enter adds no line, while the
    // focus stays in the memo.
    Key(VK_TAB, 9);
    Key(VK_RETURN, '\r');
    EXPECT_TRUE(memo->Focused());
    EXPECT_EQ(memo->Text(), "a\r\nb\t");
    EXPECT_EQ(GetWindowLong(memo->Handle(), GWL_STYLE) & ES_MULTILINE, ES_MULTILINE);
    EXPECT_EQ(GetWindowLong(memo->Handle(), GWL_STYLE) & ES_AUTOHSCROLL, 0);   // word wrap
}

TEST_F(StdEditTest, EditsAndMemosReadAndWriteThroughFormText) {
    auto* form = NewForm<TEditForm>(nullptr);
    FOwned.push_back(form);
    ASSERT_NE(form->NameEdit, nullptr);
    ASSERT_NE(form->NotesMemo, nullptr);
    form->Show();
    Settle();
    EXPECT_EQ(form->NameEdit->Text(), "ABC");
    EXPECT_EQ(form->NameEdit->MaxLength(), 5);
    EXPECT_EQ(form->NameEdit->CharCase(), ecUpperCase);
    EXPECT_EQ(form->NameEdit->PasswordChar(), '#');
    // NameEdit's handler and text both come from the form text, yet loading them must not count as
    // a change.
    EXPECT_EQ(form->Changes, 0);
    // Each string of the list gets its own line break when read, the last one included.
    EXPECT_EQ(form->NotesMemo->Text(), "one\r\ntwo\r\n");
    EXPECT_EQ(form->NotesMemo->ScrollBars(), ssVertical);
    EXPECT_TRUE(GetWindowLong(form->NotesMemo->Handle(), GWL_STYLE) & WS_VSCROLL);
    EXPECT_TRUE(form->NotesMemo->WantTabs());
    EXPECT_FALSE(form->NotesMemo->WordWrap());

    // The mask is kept and the text read under it.
    ASSERT_NE(form->CodeEdit, nullptr);
    EXPECT_TRUE(form->CodeEdit->IsMasked());
    EXPECT_EQ(form->CodeEdit->EditText(), "12");

    // The handler bound by name fires for a change made in code, and the new value makes the
    // written text differ from the registered one.
    form->NameEdit->SetText("XY");
    EXPECT_EQ(form->Changes, 1);
    TMemoryStream binary;
    {
        // The inner block ends the writer's life before the stream is read, so anything it still
        // buffers is written out by then.
        TWriter writer(&binary);
        writer.WriteRootComponent(form);
    }
    // Writing leaves the position at the end, so without this the conversion would find nothing to
    // read.
    binary.SetPosition(0);
    TStringStream text;
    ObjectBinaryToText(&binary, &text);
    std::string written = text.DataString().c_str();
    EXPECT_NE(written.find("Text = 'XY'"), std::string::npos) << written;
    EXPECT_NE(written.find("PasswordChar = '#'"), std::string::npos) << written;
    EXPECT_NE(written.find("'two'"), std::string::npos) << written;
    EXPECT_NE(written.find("EditMask = '!99;1;_'"), std::string::npos) << written;
    EXPECT_EQ(written.find("Caption"), std::string::npos) << written;
    // AutoSelect was never changed on these controls, so it must not appear in the written text.
    EXPECT_EQ(written.find("AutoSelect"), std::string::npos) << written;
}

}  // namespace
