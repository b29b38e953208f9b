// KwCmboBx: the framed combo box.
#include "controls/KwCmboBx.h"

#include "controls/KwGrafx.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TypInfoWithdraw.h"
#include "platform/stdwin/ComboBoxControl.h"
#include "platform/win/Forms.h"
#include "platform/win/Menus.h"
#include "platform/win/Clipbrd.h"
#include "platform/gdi/ImgList.h"
#include "controls/KwRegIni.h"
#include "platform/services/Dialogs.h"
#include "platform/services/Printers.h"

#include <algorithm>
#include <cstring>

// The classes a form stream may name.
namespace {
// The constant is there to get its initializer run: the lambda registers the combo classes during
// static initialization, so a form stream read later can turn a class name into an object. A new
// streamable class in this unit needs its StaticClass() added here.
const bool gKwCmboBxRegistered = [] {
    RegisterClasses({TKwCustomComboBox::StaticClass(), TKwComboBox::StaticClass(), TKwMRUComboBox::StaticClass(),
                     TKwCustomImageComboBox::StaticClass(), TKwImageComboBox::StaticClass(),
                     TKwColorComboBox::StaticClass(), TKwPreviewFontPanel::StaticClass(),
                     TKwFontComboBox::StaticClass()});
    return true;
}();
}  // namespace

namespace {

// Every character from 32 up searches and completes, DEL (Ctrl+Backspace) too.
bool Printable(unsigned char ch) { return ch >= 32; }

}  // namespace

KW_IMPLEMENT_CLASS(TKwCustomComboBox)
void TKwCustomComboBox::DescribeClass(TClassBuilder<TKwCustomComboBox>&) {}

// The search timer has no owner component; the unique_ptr alone frees it. It is switched off
// before its interval is set, so it stays silent until DropDownListChar starts it. Without
// csSetCaption in the style, giving the combo a Name does not also write that name into its text.
TKwCustomComboBox::TKwCustomComboBox(TComponent* AOwner)
    : TKwFramed<TCustomComboBox>(AOwner), FSearchTimer(std::make_unique<TTimer>(nullptr)) {
    ControlStyle >> csSetCaption;
    FSearchTimer->SetEnabled(false);
    FSearchTimer->SetInterval(IncrementalSearchResetDelay);
    FSearchTimer->SetOnTimer(TNotifyEvent(this, &TKwCustomComboBox::SearchTimerExpired));
}

// The destroying state is set before anything is torn down, so code that asks for it during the
// teardown sees it. The timer is stopped while the object is still whole, because its handler is a
// method of this combo.
TKwCustomComboBox::~TKwCustomComboBox() {
    Destroying();
    FSearchTimer->SetEnabled(false);
}

// --- items and text -------------------------------------------------------------

bool TKwCustomComboBox::FindItem(const AnsiString& S) {
    // Looks for the whole text, where FindClosestItem accepts a beginning. On a miss the selection
    // is left as it was and false comes back.
    const int index = Items()->IndexOf(S);
    if (index == -1) return false;
    SetItemIndex(index);
    return true;
}

bool TKwCustomComboBox::FindClosestItem(const AnsiString& S) {
    const int index = FindClosest(S);
    if (index == -1) return false;
    SetItemIndex(index);
    return true;
}

// Returns the first item that begins with S, ignoring case, or -1 (CB_ERR) when there is none. The
// start index of -1 makes the search begin at the top of the list, so the answer does not depend
// on the current selection.
int TKwCustomComboBox::FindClosest(const AnsiString& S) {
    return static_cast<int>(Perform(CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(S.c_str())));
}

// Sets the text without completing it. The CM_TEXTCHANGED that follows is handled in Dispatch,
// which completes only while FAutoComplete is up, so the flag is lowered for the call and put back
// even when SetText throws. An equal text returns early and causes no change message.
void TKwCustomComboBox::ForceText(const AnsiString& S) {
    if (Text() == S) return;
    const bool saved = FAutoComplete;
    FAutoComplete = false;
    try {
        SetText(S);
    } catch (...) {
        FAutoComplete = saved;
        throw;
    }
    FAutoComplete = saved;
}

// The width is kept in the field whether or not there is a window; with none, CreateWnd sends it
// later. Zero stands for no width of its own, and CreateWnd then sends nothing.
void TKwCustomComboBox::SetDropDownWidth(int Value) {
    if (FDropDownWidth == Value) return;
    FDropDownWidth = Value;
    if (HandleAllocated()) Perform(CB_SETDROPPEDWIDTH, static_cast<WPARAM>(Value), 0);
}

// The drop-down width and the edit's read-only state belong to the window and are lost with it, so
// both are sent again to each new one. The inherited call comes first because the messages need
// the new handle.
void TKwCustomComboBox::CreateWnd() {
    TCustomComboBox::CreateWnd();
    if (FSavedDropDownWidth) FDropDownWidth = FSavedDropDownWidth;
    if (FDropDownWidth) Perform(CB_SETDROPPEDWIDTH, static_cast<WPARAM>(FDropDownWidth), 0);
    if (FReadOnly && EditHandle()) SendMessage(EditHandle(), EM_SETREADONLY, TRUE, 0);
}

// Keeps the width in use before the window goes, for CreateWnd to take up when the window is built
// again.
void TKwCustomComboBox::DestroyWnd() {
    FSavedDropDownWidth = FDropDownWidth;
    TCustomComboBox::DestroyWnd();
}

// The edit field gets the native read-only state, while the keys, clicks and wheel of the combo
// itself are refused in Dispatch, EditWndProc and WheelStep, which test the flag. The repaint is
// needed because PaintOver blanks the drop button of a read-only combo.
void TKwCustomComboBox::SetReadOnly(bool Value) {
    if (FReadOnly == Value) return;
    FReadOnly = Value;
    if (HasEdit() && HandleAllocated() && EditHandle()) SendMessage(EditHandle(), EM_SETREADONLY, Value, 0);
    UpdateColors();
    Invalidate();
}

// Does nothing for a style that is not owner-drawn. The height is stored before the window is
// recreated, since Windows asks a fixed owner-drawn combo for its item height while the window is
// being created.
void TKwCustomComboBox::SetKwItemHeight(int Value) {
    if (Style() != csOwnerDrawFixed && Style() != csOwnerDrawVariable) return;
    if (Value == ItemHeight()) return;
    SetItemHeight(Value);
    if (HandleAllocated()) RecreateWnd();
}

// --- framing -----------------------------------------------------------------------

void TKwCustomComboBox::UpdateFrame(bool ViaMouse, bool InControl) {
    // Mouse and focus keep separate flags, so the mouse leaving does not take the hot look from a
    // focused combo. The caller says through ViaMouse which of the two has changed.
    if (ViaMouse)
        FFraming.FrameHot = InControl;
    else
        FFraming.FrameFocused = InControl;
    // Nothing is invalidated while the list is open; CloseUp repaints the combo afterwards.
    if ((FFlatButtons || FFraming.FrameHotTrack) && !DroppedDown() && HandleAllocated()) {
        TRect r = ClientRect();
        // Without hot tracking only the flat button changes its look, so the repaint is cut down
        // to it. With a 17 pixel scroll bar the strip is 19 pixels wide: the button and the two
        // pixels PaintOver leaves at its right. RDW_NOERASE below spares the background erase and
        // its flicker.
        if (!FFraming.FrameHotTrack) r.Left = r.Right - (GetSystemMetrics(SM_CXVSCROLL) + 2);
        RECT rc{r.Left, r.Top, r.Right, r.Bottom};
        RedrawWindow(WindowHandle(), &rc, nullptr, RDW_INVALIDATE | RDW_NOERASE);
    }
    UpdateColors();
}

void TKwCustomComboBox::SetFlatButtons(bool Value) {
    if (FFlatButtons == Value) return;
    FFlatButtons = Value;
    Invalidate();
}
void TKwCustomComboBox::SetFlatButtonColor(TColor Value) {
    if (FFlatButtonColor == Value) return;
    FFlatButtonColor = Value;
    Invalidate();
}
// The library's frame and the platform's 3-D border exclude each other: showing the frame turns
// Ctl3D and ParentCtl3D off, hiding it turns both on again.
void TKwCustomComboBox::SetFrameVisible(bool Value) {
    if (FFraming.FrameVisible == Value) return;
    FFraming.FrameVisible = Value;
    ParentCtl3D = !Value;
    Ctl3D = !Value;
    Invalidate();
}
void TKwCustomComboBox::Loaded() {
    TCustomComboBox::Loaded();
    FramingLoaded();
}

// The frame and the flat button drawn over what the window painted.
void TKwCustomComboBox::PaintOver() {
    // Dispatch calls this right after the inherited WM_PAINT, so it draws on a DC of its own from
    // GetDC over the finished picture. The canvas merely borrows that DC: on both ways out the
    // handle is detached first and released after, so the canvas is not left holding a dead DC.
    if (!HandleAllocated()) return;
    HWND wnd = WindowHandle();
    HDC dc = GetDC(wnd);
    TCanvas* c = FrameCanvas();
    c->SetHandle(dc);
    try {
        const int w = ClientWidth(), h = ClientHeight();
        const TRect client(0, 0, w, h);
        const int i = 2;
        const int bw = GetSystemMetrics(SM_CXVSCROLL);
        // The button lies two pixels inside the client area on three sides and is as wide as a
        // scroll bar. A client area of 145 by 21 with a 17 pixel scroll bar gives the rectangle
        // 126, 2, 143, 19.
        const TRect button(w - bw - i, i, w - i, h - i);
        const bool custom = FFraming.FrameVisible && !UseThemes();
        const bool hot = FFocused || FFraming.FrameHot;
        // A two pixel border in the control's own colour first covers the edge painted before, so
        // the frame drawn at the end starts from a plain ground, also on sides that FrameSides
        // leaves out.
        if (custom) DrawBevel(c, client, Color(), Color(), 2, AllSides);
        if (Style() != csSimple) {
            // A read-only combo has its button painted over with the control's colour, since its
            // list cannot be opened. Without read-only and without flat buttons the platform's own
            // button stays as painted.
            if (FReadOnly) {
                c->Brush()->SetColor(Color());
                c->FillRect(button);
            } else if (FFlatButtons) {
                // A flat button at rest is a bare arrow on the control's colour; the border and
                // the button colour appear with the focus or the mouse over the combo.
                if (!hot) {
                    c->Brush()->SetColor(Color());
                    c->FillRect(button);
                    DrawDropDownArrow(c, button, uiWindows95, false, Enabled());
                } else {
                    const bool down = DroppedDown();
                    TRect inner;
                    // The standard button colour gets a bevel from the system's highlight and
                    // shadow, swapped while the list is open so the button looks pressed. Another
                    // colour gets a border that DrawColorBorder builds from it.
                    if (FFlatButtonColor == clBtnFace)
                        inner = down ? DrawBevel(c, button, clBtnShadow, clBtnHighlight, 1, AllSides)
                                     : DrawBevel(c, button, clBtnHighlight, clBtnShadow, 1, AllSides);
                    else
                        inner = DrawColorBorder(c, button, FFlatButtonColor, down ? fsStatus : fsPopup);
                    c->Brush()->SetColor(FFlatButtonColor);
                    c->FillRect(inner);
                    DrawDropDownArrow(c, inner, uiWindows95, down, Enabled());
                }
            }
        }
        if (custom) {
            // The hot style and colour apply only with hot tracking on; otherwise focus and mouse
            // leave the frame as it is. The style then picks the drawing: one line for flat, a two
            // pixel bevel for bold, and for the rest the plain border routine on clWindow or the
            // colour-based one on another ground.
            const bool useHot = FFraming.FrameHotTrack && hot;
            const TFrameStyle style = useHot ? FFraming.FrameHotStyle : FFraming.FrameStyle;
            const TColor fc = useHot ? FFraming.FrameHotColor : FFraming.FrameColor;
            if (style == fsFlat)
                DrawSides(c, client, fc, fc, FFraming.FrameSides);
            else if (style == fsFlatBold)
                DrawBevel(c, client, fc, fc, 2, FFraming.FrameSides);
            else if (Color() == clWindow)
                DrawBorderSides(c, client, style, FFraming.FrameSides);
            else
                DrawColorBorderSides(c, client, Color(), style, FFraming.FrameSides);
        }
    } catch (...) {
        c->SetHandle(HDC(nullptr));
        ReleaseDC(wnd, dc);
        throw;
    }
    c->SetHandle(HDC(nullptr));
    ReleaseDC(wnd, dc);
}

// --- keys ----------------------------------------------------------------------------

void TKwCustomComboBox::InvalidKeyPressed() {
    if (FBeepOnInvalidKey) MessageBeep(0);
}

// The Tab is posted, not sent, so the Enter being handled finishes first and the focus moves when
// the message loop reaches the Tab.
void TKwCustomComboBox::PostTab() {
    if (HandleAllocated()) PostMessage(WindowHandle(), WM_KEYDOWN, VK_TAB, 0);
}

void TKwCustomComboBox::KeyDown(Word& Key, TShiftState Shift) {
    // The list closes on the key going down, before its character arrives.
    FEnterOnOpenList = Key == VK_RETURN && DroppedDown();
    TCustomComboBox::KeyDown(Key, Shift);
}

// Tells an Enter that confirmed a pick from one pressed on a closed combo. By the time the
// character arrives DroppedDown() is already false, so the answer rests on what KeyDown noted.
// Both KeyPress methods here use it, so that picking an entry with Enter does not also tab on or
// commit the text.
bool TKwCustomComboBox::EnterClosedTheList(char Key) const { return Key == '\r' && FEnterOnOpenList; }

// A zeroed Key is how the character is swallowed. Enter is looked at first, so on a closed combo
// with TabOnEnter it becomes a Tab and does not reach the inherited handling.
void TKwCustomComboBox::KeyPress(char& Key) {
    if (FTabOnEnter && Key == '\r' && !DroppedDown() && !EnterClosedTheList(Key)) {
        Key = 0;
        PostTab();
        return;
    }
    // Refuses a further character once the text is full. Control characters such as Backspace
    // pass, and so does typing over a selection, which makes room: with MaxLength 5 and "abcde",
    // an "f" beeps when nothing is selected and goes on when something is.
    if (Style() == csDropDown && MaxLength() > 0 && static_cast<unsigned char>(Key) >= 32 &&
        Text().Length() >= MaxLength() && SelLength() == 0) {
        InvalidKeyPressed();
        Key = 0;
        return;
    }
    TCustomComboBox::KeyPress(Key);
}

// Selects the first item that begins with S and reports it as if the user had picked it.
// FSearchText takes S only after a match, so a wrong key does not spoil the search: after "ca", a
// "z" that matches nothing beeps and the next key again extends "ca".
void TKwCustomComboBox::UpdateIndex(const AnsiString& S, TMessage& Message) {
    const int found = FindClosest(S);
    if (found == -1) {
        InvalidKeyPressed();
        return;
    }
    SetItemIndex(found);
    FSearchText = S;
    Click();
    Change();
    DoKeyPress(MessageAs<TWMKey>(Message));
}

// Incremental search for a combo without an edit field. Typed characters gather in FSearchText,
// and each new one looks for the longer beginning, so "b" then "a" searches for "ba". The pause
// timer or a navigation key starts the search afresh.
void TKwCustomComboBox::DropDownListChar(TMessage& Message) {
    const unsigned char ch = static_cast<unsigned char>(Message.WParam);
    if (ch == VK_BACK) {
        if (FSearchText.IsEmpty()) {
            InvalidKeyPressed();
            UpdateIndex(FSearchText, Message);
            return;
        }
        // Backspace takes back the last typed character and searches again, "ba" becoming "b".
        // When the last one goes, the first item is selected and the search is empty.
        FSearchText = FSearchText.SubString(1, FSearchText.Length() - 1);
        if (!FSearchText.IsEmpty()) {
            UpdateIndex(FSearchText, Message);
            return;
        }
        // Back to the top, where there is one.
        if (Count() > 0) {
            SetItemIndex(0);
            Click();
            Change();
        }
        FSearchText = AnsiString();
        DoKeyPress(MessageAs<TWMKey>(Message));
        return;
    }
    if (Printable(ch)) {
        // Click, Change and the key handler run inside UpdateIndex and may take long or pump
        // messages. The flag keeps a timer tick that comes in meanwhile from clearing the search
        // text, and it is lowered on an exception too, or the timer would be ignored from then on.
        FKeyProcessing = true;
        try {
            UpdateIndex(FSearchText + AnsiString(reinterpret_cast<const char*>(&ch), 1), Message);
        } catch (...) {
            FKeyProcessing = false;
            throw;
        }
        // Switching the timer off and on restarts the full delay, so the search text lasts until
        // the user pauses for one interval after the latest character, matched or not.
        FSearchTimer->SetEnabled(false);
        FSearchTimer->SetInterval(IncrementalSearchResetDelay);
        FSearchTimer->SetEnabled(true);
        FKeyProcessing = false;
        return;
    }
    TCustomComboBox::Dispatch(Message);
}

void TKwCustomComboBox::SearchTimerExpired(TObject*) {
    // A tick during a key leaves the timer running; DropDownListChar restarts it when the key is
    // done. Otherwise the timer stops itself, so it fires once for a pause.
    if (FKeyProcessing) return;
    FSearchTimer->SetEnabled(false);
    FSearchText = AnsiString();
}

bool TKwCustomComboBox::FindListItem(const AnsiString& S) {
    // The earlier index is kept so that Match() is called at the end only when the completion has
    // moved to another item, not for each further letter that still fits the same one.
    const int before = ItemIndex();
    const int found = FindClosest(S);
    if (found == -1) return false;
    const AnsiString item = Items()->Strings(found);
    // With the typed case kept, the text becomes what was typed plus the rest of the item: "ap"
    // against "Apple" gives "apple". ForceText and the skip flag both keep this text from being
    // completed a second time.
    if (FKeepSearchCase) {
        TFlagUp skip(FSkipCompletion);
        ForceText(S + item.SubString(S.Length() + 1, item.Length()));
    } else {
        // Dropping the selection first makes the second call a real change even when the same item
        // was selected already, so the edit shows the item's own text in place of the typed
        // letters.
        SetItemIndex(-1);
        SetItemIndex(found);
    }
    FSearchText = S;
    Click();
    Change();
    // The completed tail is left selected, so the next character replaces it. For "ap" and "Apple"
    // the selection starts at 2 and covers 3 characters.
    SetSelStart(S.Length());
    SetSelLength(item.Length() - S.Length());
    if (ItemIndex() != before) Match();
    return true;
}

void TKwCustomComboBox::UpdateSearchStr(bool Complete) {
    // Runs on a text change that no other code has claimed. A change made by typing only records
    // the text as the search text; a text set through WM_SETTEXT comes with Complete up and is
    // also matched against the list.
    if (Style() != csDropDown) return;
    // A text set while Enter is handled is completed from what was typed.
    if (FEnterPressed)
        FEnterPressed = false;
    else
        FSearchText = Text();
    // An empty text begins every item: it selects none. An item's own text
    // picks that item, not an earlier one it begins.
    if (!Complete || FSearchText.IsEmpty() || !HandleAllocated()) return;
    int found = static_cast<int>(
        Perform(CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(FSearchText.c_str())));
    if (found < 0) found = FindClosest(FSearchText);
    if (found < 0) return;
    {
        // Selecting the item changes the text and brings a CM_TEXTCHANGED back into Dispatch. The
        // raised flag stops that message from starting another completion inside this one.
        TFlagUp skip(FSkipCompletion);
        SetItemIndex(found);
    }
    // The part after the search text stays selected, as after typing: the text "Ca" completed to
    // "Cart" has its last two characters selected. An exact hit leaves a selection of length zero.
    SetSelStart(FSearchText.Length());
    SetSelLength(Items()->Strings(found).Length() - FSearchText.Length());
}

void TKwCustomComboBox::EditKeyDown(TMessage& Message) {
    // Works out what the key will do to the text before the edit sees it. To swallow a key it sets
    // WParam to 0, which EditWndProc checks right after the call.
    FSysKey = false;
    const WPARAM key = Message.WParam;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    switch (key) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_UP:
    case VK_DOWN:
        // These keys move through the list, and the text that follows is an item's own, so its
        // change must not be completed. The typed beginning no longer applies and is dropped.
        FSkipCompletion = true;
        FSearchText = AnsiString();
        break;
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_RIGHT: FSearchText = Text(); break;
    case VK_INSERT:
        if (!shift && !FAllowEdit) Message.WParam = 0;
        if (shift && !FAllowEdit) Message.WParam = 0;   // no paste into a list-only combo
        break;
    case VK_DELETE: {
        // The search text becomes what the edit will hold after the deletion. SelStart counts from
        // 0 and SubString from 1, and no selection counts as one character: "Apple" with the caret
        // at 1 gives "A" plus the text from position 3, "Aple". A combo without AllowEdit lets
        // Delete through only when the whole text is selected.
        const AnsiString text = Text();
        const int start = SelStart();
        const int len = std::max(SelLength(), 1);
        FSearchText = text.SubString(1, start) + text.SubString(start + len + 1, text.Length());
        if (!FAllowEdit && SelLength() < text.Length()) Message.WParam = 0;
        break;
    }
    default: break;
    }
}

// The completion of one typed character in the edit field; true when the
// character is taken (the edit does not insert it).
bool TKwCustomComboBox::EditChar(TMessage& Message) {
    auto& key = MessageAs<TWMKey>(Message);
    unsigned char ch = static_cast<unsigned char>(key.CharCode());
    // The character that follows an Alt key combination goes to the edit without search or
    // completion. The flag covers one character, and an ordinary key going down clears it as well.
    if (FSysKey) {
        FSysKey = false;
        return false;
    }
    if (ch == VK_BACK) {
        // The key handlers get their say before the text is touched; a true result means they took
        // the key.
        if (DoKeyPress(key)) return true;
        const AnsiString text = Text();
        const int start = SelStart();
        const int selLength = SelLength();
        // Nothing typed to step back in: an invalid key, which the edit then
        // handles as usual (a list-only combo refuses it).
        if (FSearchText.IsEmpty()) {
            InvalidKeyPressed();
            return !FAllowEdit || text.IsEmpty();
        }
        AnsiString search;
        // When the text still begins with the typed part and the caret is at its end or past it,
        // the rest is a completion, so one typed character is taken back and not merely the
        // selected tail. With "ap" typed and "Apple" shown, the search goes to "a"; deleting only
        // the tail would leave "ap", which would be completed to "Apple" again.
        if (start >= FSearchText.Length() && FSearchText.Length() > 0 && text.SubString(1, FSearchText.Length()) == FSearchText)
            search = FSearchText.SubString(1, FSearchText.Length() - 1);
        else if (!FAllowEdit)
            return InvalidKeyPressed(), true;
        else if (selLength > 0)
            search = text.SubString(1, start) + text.SubString(start + selLength + 1, text.Length());
        else if (start > 0)
            search = text.SubString(1, start - 1) + text.SubString(start + 1, text.Length());
        else
            return true;
        // Nothing is left to search for: the selection and the text are cleared and the change is
        // announced. The flag around ForceText keeps the empty text from being treated as a typed
        // one.
        if (search.IsEmpty()) {
            SetItemIndex(-1);
            {
                TFlagUp skip(FSkipCompletion);
                ForceText(AnsiString());
            }
            FSearchText = AnsiString();
            Click();
            Change();
            return true;
        }
        // The shorter text is completed afresh. Only when no item begins with it does it stand as
        // free text, and a combo without AllowEdit refuses that and keeps what it had.
        if (FindListItem(search)) return true;
        if (!FAllowEdit) {
            InvalidKeyPressed();
            return true;
        }
        {
            TFlagUp skip(FSkipCompletion);
            ForceText(search);
        }
        FSearchText = search;
        // Setting the whole text loses the caret, so it is put back where a Backspace leaves it:
        // one to the left, or at the start of the removed selection, and not past the end. With
        // "Apple" and the caret at 3 the text becomes "Aple" and the caret goes to 2.
        SetSelStart(std::min(start > 0 ? start - (selLength > 0 ? 0 : 1) : 0, search.Length()));
        SetSelLength(0);
        Change();
        return true;
    }
    if (ch == VK_RETURN) {
        // An open list is confirmed first, so a key handler for Enter finds the pick already made.
        // The mark set next makes UpdateSearchStr keep the typed search text if that handler sets
        // the combo's text.
        if (DroppedDown()) SelEndOk();
        FEnterPressed = true;
        return DoKeyPress(key);
    }
    if ((ch == 22 || ch == 24) && !FAllowEdit) return true;   // Ctrl+V, Ctrl+X
    if (ch == VK_ESCAPE) {
        // Escape ends the search. On a closed combo the key stops here; with the list open it goes
        // on to the edit field's default handling.
        FSearchText = AnsiString();
        if (DoKeyPress(key)) return true;
        return !DroppedDown();
    }
    if (!Printable(ch)) return DoKeyPress(key);
    if (DoKeyPress(key)) return true;
    // The handlers may have replaced the character, so it is read again from the message before it
    // is used. One turned into a control character is left to the edit.
    ch = static_cast<unsigned char>(key.CharCode());
    if (!Printable(ch)) return false;
    const AnsiString text = Text();
    const int start = SelStart();
    const int selLength = SelLength();
    const AnsiString before = text.SubString(1, start);
    const AnsiString typed = before + AnsiString(reinterpret_cast<const char*>(&ch), 1) +
                             text.SubString(start + selLength + 1, text.Length());
    // With the completed tail selected, what was typed is the part before it.
    const AnsiString search = (start + selLength >= text.Length())
                                  ? before + AnsiString(reinterpret_cast<const char*>(&ch), 1)
                                  : typed;
    // The search text depends on what follows the caret. With "Apple", caret 2 and the last 3
    // characters selected, an "r" searches for "Apr"; with "Aple", caret 2 and no selection, a "p"
    // searches for the whole new text, "Apple".
    if (FindListItem(search)) return true;
    if (!FAllowEdit) {
        InvalidKeyPressed();
        return true;
    }
    // The edit will insert the character itself, and the text change this causes must not start a
    // completion. EditWndProc lowers the flag again once the edit is done.
    FSkipCompletion = true;
    FSearchText = search;
    return false;
}

void TKwCustomComboBox::EditWndProc(TMessage& Message) {
    // A read-only combo filters the edit's messages by hand: keys that move or open the list,
    // typed characters and the editing commands are dropped, while other keys and messages reach
    // the inherited handler. This branch comes before the completion code, which would otherwise
    // change the text.
    if (FReadOnly && FAutoComplete) {
        switch (Message.Msg) {
        case WM_KEYDOWN:
            if (Message.WParam == VK_PRIOR || Message.WParam == VK_NEXT || Message.WParam == VK_UP ||
                Message.WParam == VK_DOWN || Message.WParam == VK_F4)
                return;
            break;
        case WM_CHAR:
            if (Message.WParam == 3) break;   // copying stays possible
            // Enter still moves on as a Tab in a read-only combo. KeyPress is not reached from
            // here, since the character is dropped, so the Tab is posted directly.
            if (Message.WParam == VK_RETURN && FTabOnEnter && !DroppedDown()) PostTab();
            return;
        case WM_SYSKEYDOWN:
            if (Message.WParam != VK_F4) return;
            break;
        case WM_PASTE:
        case WM_CUT:
        case WM_CLEAR:
        case WM_UNDO: return;
        default: break;
        }
        TCustomComboBox::EditWndProc(Message);
        return;
    }
    // Without completion the edit behaves as the platform made it. ForceText also brings this
    // state about for the length of its call.
    if (!FAutoComplete) {
        TCustomComboBox::EditWndProc(Message);
        return;
    }
    switch (Message.Msg) {
    case WM_KEYDOWN:
        EditKeyDown(Message);
        if (Message.WParam == 0) return;
        break;
    case WM_SYSKEYDOWN: FSysKey = true; break;
    case WM_LBUTTONDOWN:
        if (Style() == csDropDown) FSearchText = Text();
        break;
    case WM_CHAR: {
        // Shortcuts and dialog keys first, as for any other key.
        if (Perform(CN_CHAR, Message.WParam, Message.LParam) != 0) return;
        // Handlers run inside the calls around here may free the combo. After each of them its
        // life is checked before a field is touched.
        if (!ControlAlive(this)) return;
        const bool enter = Message.WParam == VK_RETURN;
        const bool swallowed = EditChar(Message);
        if (!ControlAlive(this)) return;
        if (!swallowed) {
            // The default handler puts the character in, and the text change arrives during this
            // call. The skip flag is therefore lowered after it, not before.
            DefaultEditHandler(Message);
            if (!ControlAlive(this)) return;
            FSkipCompletion = false;
        }
        // The Enter's mark covers the key's own handling only: a text the
        // program sets later is completed as it reads.
        if (enter) FEnterPressed = false;
        return;
    }
    case WM_CUT:
        if (!FAllowEdit) return;
        FSearchText = Text();
        break;
    case WM_PASTE:
        if (!FAllowEdit) return;
        // The paste is done first so that the new text can be read back; it is then completed like
        // a typed one, with the added tail selected.
        TCustomComboBox::EditWndProc(Message);
        FSearchText = Text();
        FindListItem(FSearchText);
        return;
    case WM_KILLFOCUS: FSearchText = AnsiString(); break;
    default: break;
    }
    TCustomComboBox::EditWndProc(Message);
}

// --- wheel -------------------------------------------------------------------------

bool TKwCustomComboBox::WheelStep(int Step) {
    // True means the wheel has been dealt with. A read-only combo takes it without moving its
    // selection.
    if (FReadOnly) return true;
    if (DroppedDown()) {
        // An open list scrolls by the number of lines set in the system, with 3 standing in should
        // the query fail. A step up from top index 2 by 3 lines stops at 0.
        UINT lines = 3;
        SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
        const int top = static_cast<int>(Perform(CB_GETTOPINDEX, 0, 0));
        Perform(CB_SETTOPINDEX, static_cast<WPARAM>(std::max(0, top + Step * static_cast<int>(lines))), 0);
        return true;
    }
    // A closed combo: a step announces the selection it changes; an empty
    // list or a step past the end changes nothing and says nothing, and a
    // step up with nothing selected settles on the first item silently.
    const int count = Count();
    if (count == 0) return true;
    const int current = ItemIndex();
    if (Step < 0 && current <= 0) {
        if (current < 0) SetItemIndex(0);
        return true;
    }
    // With nothing selected a step down starts at the first item. Otherwise the new index is held
    // within the list: on item 4 of 5 items (0 to 4) a step down gives 4 again, which the next
    // line treats as no change.
    const int next = current < 0 ? 0 : std::clamp(current + Step, 0, count - 1);
    if (next == current) return true;
    SetItemIndex(next);
    Click();
    // A Click handler may free the combo, and Change must not run on it then.
    if (!ControlAlive(this)) return true;
    Change();
    return true;
}

// The inherited method runs for its own handling and its answer is dropped; WheelStep's answer
// counts, and it is true on each of its paths. A turn down is a step of +1 through the list, a
// turn up one of -1.
bool TKwCustomComboBox::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
    TCustomComboBox::DoMouseWheelDown(Shift, MousePos);
    return WheelStep(1);
}

bool TKwCustomComboBox::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
    TCustomComboBox::DoMouseWheelUp(Shift, MousePos);
    return WheelStep(-1);
}

// The button was drawn pressed while the list was open, and UpdateFrame holds back its repaints
// during that time, so the whole control is painted again here.
void TKwCustomComboBox::CloseUp() {
    TCustomComboBox::CloseUp();
    Invalidate();
}

// --- messages ------------------------------------------------------------------------

// The entry is drawn as the platform does it, but the selected entry's focus
// border is the library's dotted one, and only when the focus-border flag
// asks for it (the image combo clears it).
void TKwCustomComboBox::DrawItemMessage(TMessage& Message) {
    auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam);
    if (!dis) return;
    const TOwnerDrawState state = TOwnerDrawState::FromBits(dis->itemState);
    // Windows passes an item ID of -1 for a combo with nothing to draw, which becomes index -1.
    // Then DrawItem is not called: a selected field gets the focus border and another is filled
    // with the background.
    const int index = static_cast<int>(dis->itemID);
    const TRect rect(dis->rcItem.left, dis->rcItem.top, dis->rcItem.right, dis->rcItem.bottom);
    TCanvas* c = Canvas();
    PaintOnCanvas(c, dis->hDC, [&] {
        c->Font()->Assign(Font());
        c->Brush()->SetColor(Color());
        if (index >= 0) {
            if (state.Contains(odSelected)) {
                c->Brush()->SetColor(clHighlight);
                c->Font()->SetColor(clHighlightText);
            }
            DrawItem(index, rect, state);
            if (state.Contains(odSelected) && FFocusBorder) DrawFocusBorder(c, rect);
        } else if (state.Contains(odSelected)) {
            DrawFocusBorder(c, rect);
        } else {
            c->FillRect(rect);
        }
    });
    // Tells Windows that the entry has been drawn.
    Message.Result = TRUE;
}

void TKwCustomComboBox::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_KEYDOWN:
        // Returning without the inherited call drops the key, so a read-only combo cannot change
        // its selection from the keyboard.
        if (FReadOnly) return;
        // The range 33 to 40 covers Page Up, Page Down, End, Home and the arrow keys. They move
        // the selection by themselves, so the characters typed before no longer describe the place
        // in the list.
        if (Message.WParam == VK_ESCAPE || (Message.WParam >= 33 && Message.WParam <= 40)) FSearchText = AnsiString();
        break;
    case WM_CHAR:
        if (FReadOnly) return;
        // In these styles no edit field receives the characters, so the list search handles them
        // here. With an edit field they go through EditWndProc.
        if (Style() == csDropDownList || Style() == csOwnerDrawFixed || Style() == csOwnerDrawVariable) {
            if (!HasEdit()) {
                DropDownListChar(Message);
                return;
            }
        }
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (FReadOnly) {
            // A click on a read-only combo still gives it the focus, so its text can be reached,
            // but the list does not open.
            if (!Focused() && CanFocus()) SetFocus();
            return;
        }
        break;
    case WM_KILLFOCUS: FSearchText = AnsiString(); break;
    case WM_PAINT:
        TCustomComboBox::Dispatch(Message);
        PaintOver();
        return;
    case WM_SETTEXT: {
        // The flag is up exactly while WM_SETTEXT is handled. A CM_TEXTCHANGED raised inside that
        // call thus knows that the program set the text, which is the case UpdateSearchStr
        // completes.
        TFlagUp fromProgram(FTextFromProgram);
        TCustomComboBox::Dispatch(Message);
        return;
    }
    case CM_TEXTCHANGED:
        TCustomComboBox::Dispatch(Message);
        // With the list open the text follows the highlighted entry and is not completed.
        // FSkipCompletion is good for one text change: it is lowered below whether or not it was
        // needed.
        if (FAutoComplete && !FSkipCompletion && !DroppedDown() && !IsDesigning()) UpdateSearchStr(FTextFromProgram);
        FSkipCompletion = false;
        return;
    case CN_COMMAND:
        TCustomComboBox::Dispatch(Message);
        if (!ControlAlive(this)) return;
        if (HIWORD(Message.WParam) == CBN_SELENDOK) {
            // The text change that follows a confirmed pick brings the item's own text, so it is
            // marked to pass without completion before the handlers run.
            FSkipCompletion = true;
            SelEndOk();
        } else if (HIWORD(Message.WParam) == CBN_SELENDCANCEL) {
            SelEndCancel();
        }
        return;
    case CN_DRAWITEM:
        DrawItemMessage(Message);
        return;
    case CN_DELETEITEM: {
        auto* dis = reinterpret_cast<DELETEITEMSTRUCT*>(Message.LParam);
        if (dis && dis->itemData) {
            DeleteItem(reinterpret_cast<void*>(dis->itemData));
            // The data has been handed to DeleteItem and is cleared, because the message goes on
            // to the inherited handler, which must not see it a second time.
            dis->itemData = 0;
        }
        break;
    }
    case CM_ENTER:
        TCustomComboBox::Dispatch(Message);
        FFocused = true;
        UpdateFrame(false, true);
        return;
    case CM_EXIT:
        TCustomComboBox::Dispatch(Message);
        FFocused = false;
        UpdateFrame(false, false);
        // On leaving the combo a typed text that matches no item is reported. An empty text is
        // not, and neither are the other styles.
        if (Style() == csDropDown && !Text().IsEmpty() && Items()->IndexOf(Text()) == -1) NotInList();
        return;
    case CM_MOUSEENTER:
        TCustomComboBox::Dispatch(Message);
        UpdateFrame(true, true);
        return;
    case CM_MOUSELEAVE:
        TCustomComboBox::Dispatch(Message);
        UpdateFrame(true, false);
        return;
    case CM_COLORCHANGED:
    case CM_PARENTCOLORCHANGED:
        TCustomComboBox::Dispatch(Message);
        if (Message.Msg == CM_COLORCHANGED) TrackColorChange();
        return;
    case CM_ENABLEDCHANGED:
        TCustomComboBox::Dispatch(Message);
        UpdateColors();
        return;
    case WM_SIZE:
        TCustomComboBox::Dispatch(Message);
        // The frame is drawn along the client edge, so after a change of size the old line has to
        // be painted over and a new one drawn.
        if (FFraming.FrameVisible && !UseThemes()) Invalidate();
        return;
    case WM_MOUSEWHEEL:
        // The control answers the wheel itself (DoMouseWheelUp/Down), never the class.
        TWinControl::Dispatch(Message);
        return;
    default: break;
    }
    TCustomComboBox::Dispatch(Message);
}

namespace {

// The end of a pick in the open list, published by every combo that offers one.
template <class C>
void DescribeSelectionEnd(TClassBuilder<C>& c) {
    c.Property("OnSelEndCancel", &TKwCustomComboBox::OnSelEndCancel);
    c.Property("OnSelEndOk", &TKwCustomComboBox::OnSelEndOk);
}

// The list events of the framed combo, published alike by its descendants.
template <class C>
void DescribeListEvents(TClassBuilder<C>& c) {
    c.Property("OnDeleteItem", &TKwCustomComboBox::OnDeleteItem);
    c.Property("OnMatch", &TKwCustomComboBox::OnMatch);
    c.Property("OnNotInList", &TKwCustomComboBox::OnNotInList);
    DescribeSelectionEnd(c);
}

}  // namespace

// ===========================================================================
// TKwComboBox

namespace {
// The drop button's flat look: left out of a form while a frame controller
// governs it, which then gives it to the combo again.
template <class T>
void DescribeComboFlatButtons(TClassBuilder<T>& c) {
    using B = TKwCustomComboBox;
    c.Property("FlatButtonColor", &B::FlatButtonColor, &B::SetFlatButtonColor).Default(clBtnFace)
        .Stored(&B::FlatButtonColorStored);
    c.Property("FlatButtons", &B::FlatButtons, &B::SetFlatButtons).Default(false).Stored(&B::FlatButtonsStored);
}
}  // namespace

KW_IMPLEMENT_CLASS(TKwComboBox)
void TKwComboBox::DescribeClass(TClassBuilder<TKwComboBox>& c) {
    using T = TKwCustomComboBox;
    DescribeFraming(c);
    c.Property("ImeMode", &TKwCustomComboBox::ImeMode).Default(imDontCare);
    c.Property("ImeName", &TKwCustomComboBox::ImeName);
    c.Property("ParentCtl3D", &TKwCustomComboBox::ParentCtl3D).Default(true);
    c.Property("AllowEdit", &T::AllowEdit, &T::SetAllowEdit).Default(true);
    c.Property("AutoComplete", &T::AutoComplete, &T::SetAutoComplete).Default(true);
    c.Property("BeepOnInvalidKey", &T::BeepOnInvalidKey, &T::SetBeepOnInvalidKey).Default(true);
    c.Property("DropDownWidth", &T::DropDownWidth, &T::SetDropDownWidth).Default(0);
    DescribeComboFlatButtons(c);
    c.Property("KeepSearchCase", &T::KeepSearchCase, &T::SetKeepSearchCase).Default(false);
    c.Property("ReadOnly", &T::ReadOnly, &T::SetReadOnly).Default(false);
    c.Property("TabOnEnter", &T::TabOnEnter, &T::SetTabOnEnter).Default(false);
    c.Property("Values", &TKwComboBox::Values, &TKwComboBox::SetValues);
    DescribeListEvents(c);
}

TKwComboBox::TKwComboBox(TComponent* AOwner) : TKwCustomComboBox(AOwner), FValues(std::make_unique<TStringList>()) {
    FValues->OnChange = TNotifyEvent(this, &TKwComboBox::ValuesChanged);
}

// The handler is taken off first, so no change notice from the list of values can call into a
// combo that is being destroyed.
TKwComboBox::~TKwComboBox() { FValues->OnChange = TNotifyEvent(); }

// Item and value belong together by their index. The item goes in first because adding the value
// fires ValuesChanged, which looks up the current value among the items.
void TKwComboBox::AddItemValue(const AnsiString& Item, const AnsiString& Value) {
    Items()->Add(Item);
    FValues->Add(Value);
}

void TKwComboBox::InsertItemValue(int Index, const AnsiString& Item, const AnsiString& Value) {
    Items()->Insert(Index, Item);
    FValues->Insert(Index, Value);
}

void TKwComboBox::ClearItemsValues() {
    Items()->Clear();
    FValues->Clear();
}

// An item without a value of its own, or with an empty one, counts as its own value: with items
// "One" and "Two" and values "1" and "", index 1 gives "Two". An index outside both lists gives an
// empty string.
AnsiString TKwComboBox::GetItemValue(int Index) {
    if (Index >= 0 && Index < FValues->Count() && !FValues->Strings(Index).IsEmpty()) return FValues->Strings(Index);
    if (Index >= 0 && Index < Items()->Count()) return Items()->Strings(Index);
    return AnsiString();
}

// A list style goes by its selected index. A style with an edit field goes by its text, so a typed
// text equal to an item counts as that item without having been picked. Text that matches nothing,
// or has no value, is returned as it stands.
AnsiString TKwComboBox::GetValue() {
    int index;
    if (Style() == csDropDownList || Style() == csOwnerDrawFixed || Style() == csOwnerDrawVariable)
        index = ItemIndex();
    else
        index = Text().IsEmpty() ? -1 : Items()->IndexOf(Text());
    if (index >= 0 && index < FValues->Count() && !FValues->Strings(index).IsEmpty()) return FValues->Strings(index);
    return Text();
}

// Selects the first item whose value matches, or nothing when none does. A value equal to the last
// one returns at once, except while the values themselves are changing, when the same value may
// belong to another item. FSettingValue keeps Click and Change from coming back here while the
// index is set.
void TKwComboBox::SetValue(const AnsiString& Value) {
    if (Value == FLastValue && !FValuesChanging) return;
    TFlagUp up(FSettingValue);
    int found = -1;
    for (int i = 0; i < Items()->Count() && found == -1; ++i)
        if (GetItemValue(i) == Value) found = i;
    SetItemIndex(found);
    FLastValue = Value;
}

// After an edit of the value list the current value is looked up again. The raised flag lets
// SetValue pass its test for an equal value and holds back Change meanwhile.
void TKwComboBox::ValuesChanged(TObject*) {
    TFlagUp up(FValuesChanging);
    SetValue(GetValue());
}

void TKwComboBox::Change() {
    if (FSettingValue || FValuesChanging) return;
    TKwCustomComboBox::Change();
    // The change event has run; now the value behind the new selection becomes the last known one,
    // so that setting this value later counts as no change. Click does the same.
    if (ItemIndex() >= 0) SetValue(GetItemValue(ItemIndex()));
}

void TKwComboBox::Click() {
    if (FSettingValue) return;
    TKwCustomComboBox::Click();
    if (ItemIndex() >= 0) SetValue(GetItemValue(ItemIndex()));
}

// ===========================================================================
// TKwMRUComboBox

KW_IMPLEMENT_CLASS(TKwMRUComboBox)
void TKwMRUComboBox::DescribeClass(TClassBuilder<TKwMRUComboBox>& c) {
    using T = TKwMRUComboBox;
    using B = TKwCustomComboBox;
    DescribeFraming(c);
    c.Property("ImeMode", &TKwCustomComboBox::ImeMode).Default(imDontCare);
    c.Property("ImeName", &TKwCustomComboBox::ImeName);
    c.Property("ParentCtl3D", &TKwCustomComboBox::ParentCtl3D).Default(true);
    c.Property("AllowEdit", &B::AllowEdit, &B::SetAllowEdit).Default(true);
    c.Property("AutoComplete", &B::AutoComplete, &B::SetAutoComplete).Default(true);
    c.Property("BeepOnInvalidKey", &B::BeepOnInvalidKey, &B::SetBeepOnInvalidKey).Default(true);
    c.Property("DropDownWidth", &B::DropDownWidth, &B::SetDropDownWidth).Default(0);
    DescribeComboFlatButtons(c);
    c.Property("KeepSearchCase", &B::KeepSearchCase, &B::SetKeepSearchCase).Default(false);
    c.Property("ReadOnly", &B::ReadOnly, &B::SetReadOnly).Default(false);
    c.Property("TabOnEnter", &B::TabOnEnter, &B::SetTabOnEnter).Default(false);
    c.Property("MaxHistory", &T::MaxHistory, &T::SetMaxHistory).Default(25);
    c.Property("MruPath", &T::MruPath, &T::SetMruPath);
    c.Property("MruRegIniFile", &T::MruRegIniFile, &T::SetMruRegIniFile);
    c.Property("MruSection", &T::MruSection, &T::SetMruSection);
    c.Property("MruID", &T::MruID, &T::SetMruID);
    c.Property("RemoveItemCaption", &T::RemoveItemCaption, &T::SetRemoveItemCaption)
        .Stored(&T::RemoveItemCaptionStored);
    c.Property("SelectFirstItemOnLoad", &T::SelectFirstItemOnLoad, &T::SetSelectFirstItemOnLoad).Default(false);
    c.Property("OnEnterKeyPressed", &T::OnEnterKeyPressed);
    c.Property("OnEscapeKeyPressed", &T::OnEscapeKeyPressed);
    // Its own menu comes with every combo; only a menu the user gave it instead is written.
    c.Property("PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu).Stored(&T::PopupMenuStored);
    DescribeListEvents(c);
}

// The order of the entries is their order of use, so sorting has to be off. The menu is built in
// three steps that depend on one another: the item objects are made, then given captions and
// handlers, then added to the menu.
TKwMRUComboBox::TKwMRUComboBox(TComponent* AOwner) : TKwCustomComboBox(AOwner) {
    SetSorted(false);
    CreatePopupMenuItems();
    InitializePopupMenuItems();
    AddMenuItemsToPopupMenu();
}

TKwMRUComboBox::~TKwMRUComboBox() { Destroying(); }

// The combo owns the menu and the menu owns its items, so the component system frees them and no
// destructor here does.
void TKwMRUComboBox::CreatePopupMenuItems() {
    FMenu = new TPopupMenu(this);
    FMenu->OnPopup = TNotifyEvent(this, &TKwMRUComboBox::MenuPopup);
    SetPopupMenu(FMenu);
    for (TMenuItem*& item : FMenuItems) item = new TMenuItem(FMenu);
}

void TKwMRUComboBox::SetupMenuItem(TMenuItem* Item, const AnsiString& Caption, TNotifyEvent Handler) {
    Item->SetCaption(Caption);
    Item->SetChecked(false);
    Item->SetRadioItem(false);
    Item->SetGroupIndex(0);
    Item->SetShortCut(0);
    Item->OnClick = Handler;
    Item->SetTag(FMenuTag++);
}

// The edit commands carry captions of their own, so the menu never shows an
// empty line where the system would have had a text.
void TKwMRUComboBox::InitializePopupMenuItems() {
    using T = TKwMRUComboBox;
    // The position in FMenuItems is the command's identity: MenuPopup and SetRemoveItemCaption use
    // fixed indices, so a new command changes those too. Positions 1, 6 and 8 are separators.
    SetupMenuItem(FMenuItems[0], "&Undo", TNotifyEvent(this, &T::MenuUndo));
    SetupMenuItem(FMenuItems[1], "-", TNotifyEvent());
    SetupMenuItem(FMenuItems[2], "Cu&t", TNotifyEvent(this, &T::MenuCut));
    SetupMenuItem(FMenuItems[3], "&Copy", TNotifyEvent(this, &T::MenuCopy));
    SetupMenuItem(FMenuItems[4], "&Paste", TNotifyEvent(this, &T::MenuPaste));
    SetupMenuItem(FMenuItems[5], "&Delete", TNotifyEvent(this, &T::MenuDelete));
    SetupMenuItem(FMenuItems[6], "-", TNotifyEvent());
    SetupMenuItem(FMenuItems[7], "Select &All", TNotifyEvent(this, &T::MenuSelectAll));
    SetupMenuItem(FMenuItems[8], "-", TNotifyEvent());
    SetupMenuItem(FMenuItems[9], FRemoveItemCaption, TNotifyEvent(this, &T::MenuRemove));
}

void TKwMRUComboBox::AddMenuItemsToPopupMenu() {
    for (TMenuItem* item : FMenuItems) FMenu->Items()->Add(item);
}

void TKwMRUComboBox::SetRemoveItemCaption(const AnsiString& Value) {
    if (FRemoveItemCaption == Value) return;
    FRemoveItemCaption = Value;
    FMenuItems[9]->SetCaption(Value);
}

// Asks the component to announce its end, so that Notification can drop the pointer. WithStore
// would otherwise go on using a freed store.
void TKwMRUComboBox::SetMruRegIniFile(TKwRegIniFile* Value) {
    if (FMruRegIniFile == Value) return;
    FMruRegIniFile = Value;
    if (Value) Value->FreeNotification(this);
}

void TKwMRUComboBox::Notification(TComponent* AComponent, TOperation Operation) {
    TKwCustomComboBox::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FMruRegIniFile) FMruRegIniFile = nullptr;
}

bool TKwMRUComboBox::PopupMenuStored() const { return PopupMenu() && PopupMenu() != FMenu; }

// A history needs a place, which is a registry path or a store component, and also both a section
// and an ID. While one of these is missing, loading and saving quietly do nothing.
bool TKwMRUComboBox::HistoryUsable() const {
    return (!FMruPath.IsEmpty() || FMruRegIniFile) && !FMruSection.IsEmpty() && !FMruID.IsEmpty();
}

// Runs Action on the assigned store component, or, without one, on a registry store that lives for
// this call. Action must therefore not keep the pointer it gets.
template <class F>
void TKwMRUComboBox::WithStore(F&& Action) {
    if (FMruRegIniFile) {
        Action(FMruRegIniFile);
        return;
    }
    TKwRegIniFile store(nullptr);
    store.SetPathType(ptRegistry);
    store.SetPath(FMruPath);
    Action(&store);
}

// Writes the count and the first entries, then deletes the keys above them, so that a shorter list
// leaves no old entries behind. With the ID "Find", 3 items and a maximum of 25, it writes
// Find_Count and Find_Item0 to Find_Item2 and deletes Find_Item3 to Find_Item24.
void TKwMRUComboBox::SaveMRUData() {
    if (!HistoryUsable()) return;
    WithStore([this](TKwRegIniFile* store) {
        const int n = std::min(Count(), FMaxHistory);
        store->WriteInteger(FMruSection, FMruID + "_Count", n);
        for (int i = 0; i < n; ++i) store->WriteString(FMruSection, FMruID + "_Item" + IntToStr(i), Items()->Strings(i));
        for (int i = n; i < FMaxHistory; ++i) store->DeleteKey(FMruSection, FMruID + "_Item" + IntToStr(i));
    });
}

// Merges the stored entries into the list: one already present is not added twice, and an empty
// one is skipped. With Reorder each goes to its stored place: items "A", "B" and a history of "B",
// "C" become "B", "A" and then "B", "C", "A".
void TKwMRUComboBox::LoadMRUData(bool Reorder) {
    if (ComponentState().Contains(csDesigning) || !HistoryUsable()) return;
    WithStore([&](TKwRegIniFile* store) {
        const int count = store->ReadInteger(FMruSection, FMruID + "_Count", 0);
        for (int i = 0; i < count; ++i) {
            const AnsiString entry = store->ReadString(FMruSection, FMruID + "_Item" + IntToStr(i), AnsiString());
            if (entry.IsEmpty()) continue;
            int at = Items()->IndexOf(entry);
            if (at == -1) at = Items()->Add(entry);
            if (Reorder) Items()->Move(at, std::min(i, Count() - 1));
        }
    });
    if (FSelectFirstItemOnLoad && Count() > 0) SetItemIndex(0);
    // Keeps CreateWnd from loading the history again when the window is built anew.
    FLoaded = true;
}

// Brings the current text to the top of the history and saves it; an empty text is not recorded. A
// known text is moved, not added again, and then the selection or the text is set once more so
// that the field goes on showing it.
void TKwMRUComboBox::UpdateMRUList() {
    const AnsiString text = Text();
    if (text.IsEmpty()) return;
    const int at = Items()->IndexOf(text);
    if (at == -1) {
        Items()->Insert(0, text);
    } else {
        Items()->Move(at, 0);
        if (Style() == csDropDownList)
            SetItemIndex(0);
        else
            ForceText(text);
    }
    SaveMRUData();
}

// Drops the current text from the history and saves when it was there. The field is emptied and
// the change announced in either case.
void TKwMRUComboBox::RemoveCurrentItem() {
    const int at = Items()->IndexOf(Text());
    if (at != -1) {
        Items()->Delete(at);
        SaveMRUData();
    }
    ForceText(AnsiString());
    Change();
}

void TKwMRUComboBox::CreateWnd() {
    TKwCustomComboBox::CreateWnd();
    // This path is for a combo created by code. One being read from a form waits for Loaded, when
    // its path, section and ID have been read.
    if (!ComponentState().Contains(csLoading) && !FLoaded && HistoryUsable()) LoadMRUData(false);
}

void TKwMRUComboBox::Loaded() {
    TKwCustomComboBox::Loaded();
    // The list read from the form may already hold items, so the stored entries are put into their
    // saved order among them.
    LoadMRUData(true);
}

void TKwMRUComboBox::DoExit() {
    TKwCustomComboBox::DoExit();
    UpdateMRUList();
}

void TKwMRUComboBox::KeyPress(char& Key) {
    // Enter on a closed combo records the text before the event fires, so a handler finds the
    // history up to date. An Enter that closed the list falls through to the inherited handling,
    // as CloseUp has already done the recording.
    if (Key == '\r' && !DroppedDown() && !EnterClosedTheList(Key)) {
        UpdateMRUList();
        EnterKeyPressed();
        if (TabOnEnter()) {
            Key = 0;
            if (HandleAllocated()) PostMessage(WindowHandle(), WM_KEYDOWN, VK_TAB, 0);
        }
        return;
    }
    if (Key == VK_ESCAPE) {
        EscapeKeyPressed();
        return;
    }
    TKwCustomComboBox::KeyPress(Key);
}

// The selected entry moves to the top, its selection goes with it, and the new order is stored. It
// goes by the selected index alone, so a list closed with nothing selected changes nothing.
void TKwMRUComboBox::CloseUp() {
    TKwCustomComboBox::CloseUp();
    const int index = ItemIndex();
    if (index < 0) return;
    Items()->Move(index, 0);
    SetItemIndex(0);
    SaveMRUData();
}

void TKwMRUComboBox::MenuPopup(TObject*) {
    // The commands act on this combo's text, so it takes the focus before the menu shows. If it
    // cannot get it, the items keep their former state.
    if (CanFocus()) SetFocus();
    if (!Focused() && !IsFocused()) return;
    const bool selection = HasEdit() && SelLength() != 0;
    FMenuItems[0]->SetEnabled(EditHandle() && SendMessage(EditHandle(), EM_CANUNDO, 0, 0) != 0);
    FMenuItems[2]->SetEnabled(selection);
    FMenuItems[3]->SetEnabled(selection);
    FMenuItems[4]->SetEnabled(Clipboard()->HasFormat(CF_TEXT));
    FMenuItems[5]->SetEnabled(selection);
    FMenuItems[7]->SetEnabled(!Text().IsEmpty());
    FMenuItems[9]->SetEnabled(!Text().IsEmpty());
}

void TKwMRUComboBox::MenuUndo(TObject*) {
    if (EditHandle()) SendMessage(EditHandle(), EM_UNDO, 0, 0);
}
// These commands are sent to the combo window, which passes them to its edit field.
void TKwMRUComboBox::MenuCut(TObject*) { Perform(WM_CUT, 0, 0); }
void TKwMRUComboBox::MenuCopy(TObject*) { Perform(WM_COPY, 0, 0); }
void TKwMRUComboBox::MenuPaste(TObject*) { Perform(WM_PASTE, 0, 0); }
void TKwMRUComboBox::MenuDelete(TObject*) { Perform(WM_CLEAR, 0, 0); }
// The low word is the start and the high word the end of the selection; 0xFFFF reads as -1, which
// stands for the end of the text.
void TKwMRUComboBox::MenuSelectAll(TObject*) { Perform(CB_SETEDITSEL, 0, MAKELPARAM(0, 0xFFFF)); }

// ===========================================================================
// TKwImageComboBoxItem, TKwCustomImageComboBox

KW_IMPLEMENT_CLASS(TKwImageComboBoxItem)
void TKwImageComboBoxItem::DescribeClass(TClassBuilder<TKwImageComboBoxItem>&) {}

// An item without an owning combo can still be changed; there is then nothing to repaint.
void TKwImageComboBoxItem::Repaint() {
    if (FOwner) FOwner->Invalidate();
}
// Changes the item's caption and not the string that AddItem gave the list. Drawing and IndexOf
// read the caption, so they see the new one.
void TKwImageComboBoxItem::SetCaption(const AnsiString& Value) {
    FCaption = Value;
    Repaint();
}
void TKwImageComboBoxItem::SetImageIndex(int Value) {
    FImageIndex = Value;
    Repaint();
}
void TKwImageComboBoxItem::SetIndentLevel(int Value) {
    FIndentLevel = Value;
    Repaint();
}
void TKwImageComboBoxItem::SetOverlayIndex(int Value) {
    FOverlayIndex = Value;
    Repaint();
}

KW_IMPLEMENT_CLASS(TKwCustomImageComboBox)
void TKwCustomImageComboBox::DescribeClass(TClassBuilder<TKwCustomImageComboBox>&) {
    // Made owner-drawn: its entries are drawn with their images.
    WithdrawPublishedProperty(StaticClass(), "Style");
}

KW_IMPLEMENT_CLASS(TKwImageComboBox)
void TKwImageComboBox::DescribeClass(TClassBuilder<TKwImageComboBox>& c) {
    using T = TKwCustomImageComboBox;
    using B = TKwCustomComboBox;
    DescribeFraming(c);
    c.Property("ImeMode", &TKwCustomComboBox::ImeMode).Default(imDontCare);
    c.Property("ImeName", &TKwCustomComboBox::ImeName);
    c.Property("ParentCtl3D", &TKwCustomComboBox::ParentCtl3D).Default(true);
    c.Property("DropDownWidth", &B::DropDownWidth, &B::SetDropDownWidth).Default(0);
    DescribeComboFlatButtons(c);
    c.Property("ReadOnly", &B::ReadOnly, &B::SetReadOnly).Default(false);
    c.Property("TabOnEnter", &B::TabOnEnter, &B::SetTabOnEnter).Default(false);
    c.Property("AutoSizeHeight", &T::AutoSizeHeight, &T::SetAutoSizeHeight).Default(true);
    c.Property("Images", &T::Images, &T::SetImages);
    c.Property("ItemIndent", &T::ItemIndent, &T::SetItemIndent).Default(12);
    // The entries are image items the program adds; no form holds them.
    for (const char* name : {"Items", "ItemIndex", "Text"}) WithdrawPublishedProperty(StaticClass(), name);
    c.Property("OnDeleteItem", &T::OnDeleteImageItem);
    c.Property("OnGetItemData", &T::OnGetItemData);
    DescribeSelectionEnd(c);
}

// The entries are drawn by this class, selection included, so the base's dotted focus border is
// turned off.
TKwCustomImageComboBox::TKwCustomImageComboBox(TComponent* AOwner) : TKwCustomComboBox(AOwner) {
    FFocusBorder = false;
    SetStyle(csOwnerDrawFixed);
}

// The items left go with the combo, each after its event. A combo that goes
// with its form (or another container) frees them without it: the handlers
// may belong to the part of the form already destroyed.
TKwCustomImageComboBox::~TKwCustomImageComboBox() {
    Destroying();
    // The items are collected and their list entries emptied before one is freed, so nothing that
    // runs afterwards finds a pointer to a freed item through the list.
    std::vector<TKwImageComboBoxItem*> left;
    for (int i = 0; i < Count(); ++i)
        if (TKwImageComboBoxItem* item = GetImageComboBoxItem(i)) {
            left.push_back(item);
            Items()->SetObjects(i, nullptr);
        }
    // The owner and the whole chain of parents are asked, since either may be the container that
    // is going and takes the combo with it.
    bool withContainer = Owner() && Owner()->ComponentState().Contains(csDestroying);
    for (TWinControl* p = Parent(); p && !withContainer; p = p->Parent())
        withContainer = p->ComponentState().Contains(csDestroying);
    if (withContainer) {
        for (TKwImageComboBoxItem* item : left) delete item;
        return;
    }
    try {
        // An event handler may throw, and an exception must not leave a destructor, so it goes to
        // the application's handler. ItemsGone has freed the remaining items before it passes the
        // exception on.
        ItemsGone(left);
    } catch (...) {
        if (Application) Application->HandleException(this);
    }
}

// The list entry carries the item as its object, which is how the other methods find it. The combo
// frees it in Delete or in its destructor, so the caller must not.
TKwImageComboBoxItem* TKwCustomImageComboBox::AddItem(const AnsiString& Caption, int ImageIndex, int IndentLevel) {
    auto* item = new TKwImageComboBoxItem(this);
    item->FCaption = Caption;
    item->FImageIndex = ImageIndex;
    item->FIndentLevel = IndentLevel;
    item->FIndex = Items()->AddObject(Caption, item);
    return item;
}

// The cast gives null for an entry that holds no image item, so callers test the result.
TKwImageComboBoxItem* TKwCustomImageComboBox::GetImageComboBoxItem(int Index) const {
    return dynamic_cast<TKwImageComboBoxItem*>(Items()->Objects(Index));
}

// Deleting from the list sends CB_DELETESTRING, and Dispatch passes the item to ItemsGone. The
// raised flag tells it to free the item as well; an entry removed directly through Items() is
// reported to the event but not freed there.
void TKwCustomImageComboBox::Delete(int Index) {
    FDeleting = true;
    try {
        Items()->Delete(Index);
    } catch (...) {
        FDeleting = false;
        throw;
    }
    FDeleting = false;
}

void TKwCustomImageComboBox::DeleteImageItem(TKwImageComboBoxItem* Item) { OnDeleteImageItem(this, Item); }

// Reports the items one after the other and frees each after its event, but only when the combo is
// deleting or being destroyed. If an event throws, that item and those after it are freed first,
// since nothing in the list points to them any more.
void TKwCustomImageComboBox::ItemsGone(const std::vector<TKwImageComboBoxItem*>& Items) {
    const bool owned = FDeleting || ComponentState().Contains(csDestroying);
    for (size_t i = 0; i < Items.size(); ++i) {
        try {
            DeleteImageItem(Items[i]);
        } catch (...) {
            if (owned)
                for (size_t j = i; j < Items.size(); ++j) delete Items[j];
            throw;
        }
        if (owned) delete Items[i];
    }
}

int TKwCustomImageComboBox::IndexOf(const AnsiString& S) {
    // Compares the items' captions without regard to case; the strings in the list may differ from
    // them after SetCaption. The first match wins.
    for (int i = 0; i < Count(); ++i)
        if (const TKwImageComboBoxItem* item = GetImageComboBoxItem(i); item && AnsiCompareText(item->Caption(), S) == 0)
            return i;
    return -1;
}

int TKwCustomImageComboBox::IndexOfItem(TKwImageComboBoxItem* Item) const {
    for (int i = 0; i < Count(); ++i)
        if (GetImageComboBoxItem(i) == Item) return i;
    return -1;
}

int TKwCustomImageComboBox::IndexOfData(void* P) const {
    for (int i = 0; i < Count(); ++i)
        if (const TKwImageComboBoxItem* item = GetImageComboBoxItem(i); item && item->Data == P) return i;
    return -1;
}

// The list of images may belong to another component, so its end has to be announced; Notification
// then clears the pointer. While a form is loading the height is left alone.
void TKwCustomImageComboBox::SetImages(TCustomImageList* Value) {
    FImages = Value;
    if (Value) Value->FreeNotification(this);
    Invalidate();
    if (!ComponentState().Contains(csLoading)) AutoSize(Font()->Handle());
}

void TKwCustomImageComboBox::SetItemIndent(int Value) {
    if (FItemIndent == Value) return;
    FItemIndent = Value;
    Invalidate();
}

void TKwCustomImageComboBox::Notification(TComponent* AComponent, TOperation Operation) {
    TKwCustomComboBox::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FImages) FImages = nullptr;
}

// The row height is the font's height plus 4, or the image height if that is larger: a 13 pixel
// font gives 17, images 24 high give 24. The font is measured on a screen DC, and the old font is
// selected back before that DC is released.
void TKwCustomImageComboBox::AutoSize(HFONT Font) {
    if (!FAutoSizeHeight) return;
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, Font);
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    int height = std::abs(static_cast<int>(tm.tmHeight)) + 4;
    if (FImages) height = std::max(height, FImages->Height());
    SetKwItemHeight(height);
}

void TKwCustomImageComboBox::CreateWnd() {
    TKwCustomComboBox::CreateWnd();
    // Asks the combo for its extended keyboard interface, under which Down Arrow opens the closed
    // list. It is a window setting, so each new window needs it.
    Perform(CB_SETEXTENDEDUI, TRUE, 0);
}

void TKwCustomImageComboBox::DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) {
    // An assigned OnDrawItem takes over the whole drawing; none of the steps below run then.
    if (OnDrawItem) {
        OnDrawItem(this, Index, Rect, State);
        return;
    }
    TKwImageComboBoxItem* item = Index >= 0 && Index < Count() ? GetImageComboBoxItem(Index) : nullptr;
    if (!item) return;
    // The handler may fill in the item's data at this point, before the image, indent and caption
    // are read.
    GetItemData(item);
    // The indent shows the level within the open list; the closed field starts at its left edge.
    const int indent = State.Contains(odComboBoxEdit) ? 0 : item->IndentLevel();
    TCanvas* c = Canvas();
    c->Brush()->SetColor(Color());
    c->FillRect(Rect);
    if (FImages) {
        const TColor saved = FImages->BkColor();
        // The images are drawn against the combo's colour, and the list's own background colour is
        // put back afterwards because other controls may share the list.
        FImages->SetBkColor(static_cast<TColor>(ColorToRGB(Color())));
        const int x = FItemIndent * indent + Rect.Left + 2;
        const int y = (Rect.Top + Rect.Bottom - FImages->Height()) / 2;
        if (item->OverlayIndex() >= 0)
            FImages->DrawOverlay(c, x, y, item->ImageIndex(), item->OverlayIndex(), true);
        else
            FImages->Draw(c, x, y, item->ImageIndex(), true);
        FImages->SetBkColor(saved);
    }
    if (State.Contains(odSelected)) c->Brush()->SetColor(clHighlight);
    if (!item->Caption().IsEmpty()) {
        // The text starts after the indent and the image. At level 2 with an indent of 12 and
        // images 16 wide, a row starting at 0 gives 1 + 24 + 20 = 45, and the caption is drawn one
        // pixel further in. The highlight covers only this rectangle, not the whole row.
        const int left = Rect.Left + 1 + FItemIndent * indent + (FImages ? FImages->Width() + 4 : 4);
        const TRect text(left, Rect.Top, left + c->TextWidth(item->Caption()) + 3, Rect.Bottom - 1);
        if (!Enabled()) c->Font()->SetColor(clBtnShadow);
        c->TextRect(text, text.Left + 1, text.Top + 1, item->Caption());
    }
}

void TKwCustomImageComboBox::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CB_DELETESTRING: {
        // The entry's item is reported once the entry has gone.
        std::vector<TKwImageComboBoxItem*> gone;
        const int index = static_cast<int>(Message.WParam);
        // The item has to be fetched now, because after the message its index is gone or names
        // another entry. It is reported only if the deletion worked; CB_ERR is negative.
        if (index >= 0 && index < Count())
            if (TKwImageComboBoxItem* item = GetImageComboBoxItem(index)) gone.push_back(item);
        TKwCustomComboBox::Dispatch(Message);
        if (Message.Result >= 0) ItemsGone(gone);
        return;
    }
    case CB_RESETCONTENT: {
        std::vector<TKwImageComboBoxItem*> gone;
        for (int i = 0; i < Count(); ++i)
            if (TKwImageComboBoxItem* item = GetImageComboBoxItem(i)) gone.push_back(item);
        TKwCustomComboBox::Dispatch(Message);
        ItemsGone(gone);
        return;
    }
    case CN_DELETEITEM: return;   // the items are reported above
    case WM_SETFONT:
        // AutoSize may recreate the window, which sets the font again and brings this message
        // back. The flag stops that round from starting another, and is lowered on an exception
        // too.
        if (!FSettingFont) {
            FSettingFont = true;
            try {
                AutoSize(reinterpret_cast<HFONT>(Message.WParam));
            } catch (...) {
                FSettingFont = false;
                throw;
            }
            FSettingFont = false;
        }
        break;
    case WM_ERASEBKGND: {
        // The background takes the colour of the owning form, or clWindow when the owner is no
        // form. The local canvas lets go of the DC before it is destroyed, since the DC belongs to
        // the message.
        TCustomForm* form = dynamic_cast<TCustomForm*>(Owner());
        TCanvas canvas;
        canvas.SetHandle(reinterpret_cast<HDC>(Message.WParam));
        canvas.Brush()->SetColor(form ? form->Color() : clWindow);
        canvas.FillRect(ClientRect());
        canvas.SetHandle(HDC(nullptr));
        Message.Result = 1;
        return;
    }
    default: break;
    }
    TKwCustomComboBox::Dispatch(Message);
}

// ===========================================================================
// TKwColorNames, TKwColorComboBox

namespace {
// The published names of the system colours ("3D..." names cannot be identifiers).
const char* SysNameProperty(int i) {
    const char* name = SysColorItems[i].Name;
    if (std::string(name) == "3DDkShadow") return "DkShadow3D";
    if (std::string(name) == "3DLight") return "Light3D";
    return name;
}
}  // namespace

KW_IMPLEMENT_CLASS(TKwColorNames)
void TKwColorNames::DescribeClass(TClassBuilder<TKwColorNames>& c) {
    using T = TKwColorNames;
    c.Property("Default", &T::DefaultName, &T::SetDefaultName);
    c.Property("Custom", &T::CustomName, &T::SetCustomName);
    // Each colour becomes a property that reads and writes by its index. The index is captured by
    // value because the accessors outlive the loop.
    for (int i = 0; i < 16; ++i)
        c.Property(
            StdColorItems[i].Name, [i](T& n) { return n.StdName(i); },
            [i](T& n, const AnsiString& v) { n.SetStdName(i, v); });
    for (int i = 0; i < 25; ++i)
        c.Property(
            SysNameProperty(i), [i](T& n) { return n.SysName(i); },
            [i](T& n, const AnsiString& v) { n.SetSysName(i, v); });
}

// Combo may be null: TKwColorComboBox keeps such a detached set to carry names over a window
// rebuild. The setters then store the names and touch no list.
TKwColorNames::TKwColorNames(TKwColorComboBox* Combo) : FCombo(Combo) {
    FDefault = DefaultColorItem.Name;
    FCustom = CustomColorItem.Name;
    for (int i = 0; i < 16; ++i) FStd[i] = StdColorItems[i].Name;
    for (int i = 0; i < 25; ++i) FSys[i] = SysColorItems[i].Name;
}

// Marks the names as changed, so that DestroyWnd saves them, and writes the new text into the list
// when there is a window and such an entry. Replacing a string can disturb the selection, so it is
// noted before and set again after.
void TKwColorNames::Rename(int Item, const AnsiString& Value) {
    if (!FCombo) return;
    FCombo->NamesChanged();
    if (!FCombo->HandleAllocated() || Item < 0 || Item >= FCombo->Count()) return;
    const int selected = FCombo->ItemIndex();
    FCombo->Items()->SetStrings(Item, Value);
    FCombo->SetItemIndex(selected);
}

void TKwColorNames::SetDefaultName(const AnsiString& Value) {
    FDefault = Value;
    if (ShowDefaultColor) Rename(0, Value);
    else if (FCombo) FCombo->NamesChanged();
}

void TKwColorNames::SetCustomName(const AnsiString& Value) {
    // The custom entry is the last in the list. With an empty list the index is -1, which Rename
    // turns away.
    FCustom = Value;
    if (ShowCustomColor && FCombo) Rename(FCombo->Count() - 1, Value);
    else if (FCombo) FCombo->NamesChanged();
}

void TKwColorNames::SetStdName(int Index, const AnsiString& Value) {
    // The standard colours start at entry 0, or at 1 behind a shown default entry: index 3 is then
    // entry 4.
    FStd[Index] = Value;
    Rename(Index + (ShowDefaultColor ? 1 : 0), Value);
}

void TKwColorNames::SetSysName(int Index, const AnsiString& Value) {
    // The system colours follow the 16 standard ones, so index 2 is entry 18, or 19 with the
    // default entry shown. If they are hidden no entry exists, and the name waits for the next
    // list.
    FSys[Index] = Value;
    if (ShowSysColors) Rename(Index + (ShowDefaultColor ? 17 : 16), Value);
    else if (FCombo) FCombo->NamesChanged();
}

void TKwColorNames::Assign(TPersistent* Source) {
    auto* other = dynamic_cast<TKwColorNames*>(Source);
    if (!other) {
        TPersistent::Assign(Source);
        return;
    }
    // Goes through the setters so that the entries in the list change along with the names. Names
    // of a hidden group are not copied, and it is this object's own Show flags that decide, not
    // those of the source.
    if (ShowDefaultColor) SetDefaultName(other->FDefault);
    for (int i = 0; i < 16; ++i) SetStdName(i, other->FStd[i]);
    if (ShowSysColors)
        for (int i = 0; i < 25; ++i) SetSysName(i, other->FSys[i]);
    if (ShowCustomColor) SetCustomName(other->FCustom);
}

KW_IMPLEMENT_CLASS(TKwColorComboBox)
void TKwColorComboBox::DescribeClass(TClassBuilder<TKwColorComboBox>& c) {
    using T = TKwColorComboBox;
    using B = TKwCustomComboBox;
    DescribeFraming(c);
    c.Property("ParentCtl3D", &B::ParentCtl3D).Default(true);
    c.Property("BeepOnInvalidKey", &B::BeepOnInvalidKey, &B::SetBeepOnInvalidKey).Default(true);
    c.Property("DropDownWidth", &B::DropDownWidth, &B::SetDropDownWidth).Default(0);
    DescribeComboFlatButtons(c);
    c.Property("ReadOnly", &B::ReadOnly, &B::SetReadOnly).Default(false);
    c.Property("TabOnEnter", &B::TabOnEnter, &B::SetTabOnEnter).Default(false);
    // The list is the colours, drawn by the control and built with its window
    // in their fixed order; the selection is stored as the colour.
    for (const char* name : {"CharCase", "Items", "ItemIndex", "MaxLength", "Sorted", "Style", "Text", "OnDrawItem",
                             "OnMeasureItem"})
        WithdrawPublishedProperty(StaticClass(), name);
    c.Property(
         "ColorDlgOptions", [](T& e) { return e.ColorDlgOptions; },
         [](T& e, TColorDialogOptions v) { e.ColorDlgOptions = v; })
        .Default(TColorDialogOptions{cdFullOpen});
    c.Property("ColorNames", &T::ColorNames, &T::SetColorNames).Stored(&T::ColorNamesStored);
    c.Property("CustomColor", &T::CustomColor, &T::SetCustomColor).Default(clBlack);
    c.Property("CustomColors", &T::CustomColors, &T::SetCustomColors);
    c.Property("DefaultColor", &T::DefaultColor, &T::SetDefaultColor).Default(clBlack);
    c.Property("RegIniFile", &T::RegIniFile, &T::SetRegIniFile);
    // Black is left out only where a form read without a colour (the first
    // entry selected) gives black again.
    c.Property("SelectedColor", &T::GetSelectedColor, &T::SetSelectedColor).Stored([](const T& e) {
        return e.GetSelectedColor() != clBlack || (e.FShowDefaultColor && e.FDefaultColor != clBlack);
    });
    c.Property("ShowColorNames", &T::ShowColorNames, &T::SetShowColorNames).Default(true);
    c.Property("ShowCustomColor", &T::ShowCustomColor, &T::SetShowCustomColor).Default(true);
    c.Property("ShowDefaultColor", &T::ShowDefaultColor, &T::SetShowDefaultColor).Default(true);
    c.Property("ShowSysColors", &T::ShowSysColors, &T::SetShowSysColors).Default(true);
}

TKwColorComboBox::TKwColorComboBox(TComponent* AOwner)
    : TKwCustomComboBox(AOwner),
      FColorNames(std::make_unique<TKwColorNames>(this)),
      FCustomColors(std::make_unique<TStringList>()) {
    SetStyle(csOwnerDrawFixed);
    InitColorNames();
    // Setting the initial names has marked them as changed. The mark is taken back, so that the
    // built-in names are not carried over a rebuild as if they had been given.
    FNamesChanged = false;
}

void TKwColorComboBox::InitColorNames() {
    FColorNames->SetDefaultName(DefaultColorItem.Name);
    for (int i = 0; i < 16; ++i) FColorNames->SetStdName(i, StdColorItems[i].Name);
    for (int i = 0; i < 25; ++i) FColorNames->SetSysName(i, SysColorItems[i].Name);
    FColorNames->SetCustomName(CustomColorItem.Name);
}

TKwColorComboBox::~TKwColorComboBox() { Destroying(); }

void TKwColorComboBox::CreateWnd() {
    TKwCustomComboBox::CreateWnd();
    TStrings* items = Items();
    // The order built here is what the index arithmetic elsewhere relies on: default, 16 standard,
    // 25 system, custom. With all shown that makes 43 entries, the default at 0, the standard ones
    // at 1 to 16, the system ones at 17 to 41 and custom at 42.
    items->BeginUpdate();
    items->Clear();
    // The colour itself is stored in the object slot as a number. It is no object and must not be
    // used as one; GetColorFromItem casts it back.
    auto add = [&](const AnsiString& name, TColor color) {
        items->AddObject(name, reinterpret_cast<TObject*>(static_cast<std::intptr_t>(color)));
    };
    if (FShowDefaultColor) add(FColorNames->DefaultName(), FDefaultColor);
    for (int i = 0; i < 16; ++i) add(FColorNames->StdName(i), StdColorItems[i].Color);
    if (FShowSysColors)
        for (int i = 0; i < 25; ++i) add(FColorNames->SysName(i), SysColorItems[i].Color);
    if (FShowCustomColor) add(FColorNames->CustomName(), FCustomColor);
    items->EndUpdate();
    // The names are put back only now, because the setters rename entries in the list and these
    // have just been built.
    if (FSavedNames) {
        FColorNames->Assign(FSavedNames.get());
        FSavedNames.reset();
    }
    // A colour set while there was no window goes before the selection of the former window. The
    // flag is lowered first, since GetSelectedColor would otherwise go on answering with the
    // waiting colour.
    if (FSelectWhenBuilt) {
        FSelectWhenBuilt = false;
        SelectColor(FColorToSelect);
    } else if (FSavedCustom && FShowCustomColor) {
        // The custom entry chosen stays chosen wherever the rebuilt list puts it.
        SetItemIndex(Count() - 1);
    } else {
        SetItemIndex(FSavedItemIndex);   // past the end: nothing selected
    }
    // Records how this list was built. FShowCustomColor can change before the window is taken
    // down, and DestroyWnd has to judge the old list.
    FListHasCustom = FShowCustomColor;
}

// Reads the selection while the list still exists. Whether the custom entry was chosen is kept
// apart from the index, because showing or hiding a group shifts the last place: from 42 to 17
// when the system colours go.
void TKwColorComboBox::DestroyWnd() {
    FSavedItemIndex = ItemIndex();
    FSavedCustom = FListHasCustom && Count() > 0 && FSavedItemIndex == Count() - 1;
    if (Count() > 0 && FNamesChanged) {
        FSavedNames = std::make_unique<TKwColorNames>(nullptr);
        // The Show flags are copied before Assign, which uses those of its target to decide which
        // names to take over.
        FSavedNames->ShowDefaultColor = FShowDefaultColor;
        FSavedNames->ShowCustomColor = FShowCustomColor;
        FSavedNames->ShowSysColors = FShowSysColors;
        FSavedNames->Assign(FColorNames.get());
    }
    TKwCustomComboBox::DestroyWnd();
}

void TKwColorComboBox::Loaded() {
    TKwCustomComboBox::Loaded();
    // A form that stored no selected colour gets the first entry, as the Stored rule of
    // SelectedColor counts on.
    if (ItemIndex() == -1 && Count() > 0) SetItemIndex(0);
}

void TKwColorComboBox::Notification(TComponent* AComponent, TOperation Operation) {
    TKwCustomComboBox::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FRegIniFile) FRegIniFile = nullptr;
}

TColor TKwColorComboBox::GetColorFromItem(int Index) const {
    return static_cast<TColor>(reinterpret_cast<std::intptr_t>(Items()->Objects(Index)));
}

TColor TKwColorComboBox::GetSelectedColor() const {
    // A colour waiting for the window counts as the selected one already. With nothing selected
    // the default colour is the answer.
    if (FSelectWhenBuilt) return FColorToSelect;
    const int index = ItemIndex();
    return index == -1 ? FDefaultColor : GetColorFromItem(index);
}

// The list exists only with a window: a colour read with a form is kept
// until the list is built, and is what the form writes again meanwhile.
void TKwColorComboBox::SetSelectedColor(TColor Value) {
    if (!HandleAllocated()) {
        FSelectWhenBuilt = true;
        FColorToSelect = Value;
        // A form being read may name the entries shown only later.
        if (!ComponentState().Contains(csLoading) && !Listed(Value)) SetCustomColor(Value);
    } else {
        SelectColor(Value);
    }
    Change();
}

// Tells without a window whether CreateWnd will build an entry of this colour; its tests follow
// the groups built there and must change with them. SetSelectedColor makes a colour that will have
// no entry the custom colour at once.
bool TKwColorComboBox::Listed(TColor Value) const {
    if (FShowDefaultColor && FDefaultColor == Value) return true;
    for (const auto& item : StdColorItems)
        if (item.Color == Value) return true;
    if (FShowSysColors)
        for (const auto& item : SysColorItems)
            if (item.Color == Value) return true;
    return FShowCustomColor && FCustomColor == Value;
}

void TKwColorComboBox::SelectColor(TColor Value) {
    // The first entry of the colour wins, so a colour that is both the default and a standard one
    // selects the default entry. One without an entry becomes the custom colour, whose entry is
    // the last.
    int found = -1;
    for (int i = 0; i < Count() && found == -1; ++i)
        if (GetColorFromItem(i) == Value) found = i;
    if (found == -1) {
        SetCustomColor(Value);
        found = Count() - 1;
    }
    SetItemIndex(found);
}

void TKwColorComboBox::SetDefaultColor(TColor Value) {
    FDefaultColor = Value;
    if (FShowDefaultColor && HandleAllocated() && Count() > 0) {
        Items()->SetObjects(0, reinterpret_cast<TObject*>(static_cast<std::intptr_t>(Value)));
        Invalidate();
    }
}

void TKwColorComboBox::SetCustomColor(TColor Value) {
    // The value -1 is stored as black, so it never reaches the list as a colour.
    if (Value == static_cast<TColor>(-1)) Value = clBlack;
    FCustomColor = Value;
    if (FShowCustomColor && HandleAllocated() && Count() > 0) {
        Items()->SetObjects(Count() - 1, reinterpret_cast<TObject*>(static_cast<std::intptr_t>(Value)));
        Invalidate();
    }
}

void TKwColorComboBox::SetShowDefaultColor(bool Value) {
    if (FShowDefaultColor == Value) return;
    // The flag is kept here and in the colour names, which need it for their entry positions. Both
    // must be set before the window is recreated, because CreateWnd builds the list from them; the
    // two setters below do the same.
    FShowDefaultColor = FColorNames->ShowDefaultColor = Value;
    if (HandleAllocated()) RecreateWnd();
}

void TKwColorComboBox::SetShowCustomColor(bool Value) {
    if (FShowCustomColor == Value) return;
    FShowCustomColor = FColorNames->ShowCustomColor = Value;
    if (HandleAllocated()) RecreateWnd();
}

void TKwColorComboBox::SetShowSysColors(bool Value) {
    if (FShowSysColors == Value) return;
    FShowSysColors = FColorNames->ShowSysColors = Value;
    if (HandleAllocated()) RecreateWnd();
}

void TKwColorComboBox::SetShowColorNames(bool Value) {
    FShowColorNames = Value;
    Invalidate();
}

void TKwColorComboBox::SetCustomColors(TStrings* Value) {
    FCustomColors->Assign(Value);
    FixupCustomColors();
}

void TKwColorComboBox::SetRegIniFile(TKwRegIniFile* Value) {
    FRegIniFile = Value;
    if (Value) Value->FreeNotification(this);
}

// Brings each value to six hexadecimal digits and drops what lies above the lower 24 bits: "12"
// becomes "000012" and "FF001234" becomes "001234". The "$" makes StrToInt64 read the value as
// hexadecimal; one that cannot be read raises an exception.
void TKwColorComboBox::FixupCustomColors() {
    for (int i = 0; i < FCustomColors->Count(); ++i) {
        const Int64 number = StrToInt64("$" + FCustomColors->ValueFromIndex(i));
        const AnsiString digits = Format("%.6x", static_cast<int>(number & 0xFFFFFF));
        FCustomColors->SetStrings(i, FCustomColors->Names(i) + "=" + digits);
    }
}

void TKwColorComboBox::LoadCustomColors(const AnsiString& Section) {
    // Fails before the present colours are touched.
    if (!FRegIniFile) throw ENoRegIniFile("Cannot load Custom Colors--No TKwRegIniFile component specified");
    FRegIniFile->ReadSectionValues(Section, FCustomColors.get());
    FixupCustomColors();
}

void TKwColorComboBox::SaveCustomColors(const AnsiString& Section) {
    if (!FRegIniFile) throw ENoRegIniFile("Cannot save Custom Colors--No TKwRegIniFile component specified");
    for (int i = 0; i < FCustomColors->Count(); ++i)
        FRegIniFile->WriteString(Section, FCustomColors->Names(i), FCustomColors->ValueFromIndex(i));
}

void TKwColorComboBox::SetFrameVisible(bool Value) {
    // The selection is remembered as a colour and looked for again afterwards, so it holds even if
    // the change of frame has disturbed the list.
    const TColor selected = GetSelectedColor();
    TKwCustomComboBox::SetFrameVisible(Value);
    if (HandleAllocated() && Count() > 0) {
        for (int i = 0; i < Count(); ++i)
            if (GetColorFromItem(i) == selected) {
                SetItemIndex(i);
                break;
            }
    }
}

void TKwColorComboBox::CloseUp() {
    TKwCustomComboBox::CloseUp();
    // The dialog opens only when the list closed on a confirmed pick of the custom entry. Dispatch
    // records a cancel from the notification that comes before the list closes, so leaving with
    // Escape while that entry is selected brings no dialog.
    if (FCancelled || !FShowCustomColor || ItemIndex() != Count() - 1 || Count() == 0) return;
    TColorDialog dialog(nullptr);
    dialog.SetColor(GetSelectedColor());
    dialog.SetCustomColors(FCustomColors.get());
    dialog.Options = ColorDlgOptions;
    if (!dialog.Execute()) return;
    // The palette edited in the dialog is taken over along with the chosen colour. A cancelled
    // dialog has returned above and changes neither.
    FCustomColors->Assign(dialog.CustomColors());
    FixupCustomColors();
    SetCustomColor(dialog.Color());
}

void TKwColorComboBox::DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) {
    TCanvas* c = Canvas();
    c->FillRect(Rect);
    if (Index < 0 || Index >= Count()) return;
    TRect box(Rect.Left + 2, Rect.Top + 2, Rect.Right - 2, Rect.Bottom - 2);
    if (!State.Contains(odComboBoxEdit)) box = TRect(box.Left + 2, box.Top, box.Right + 2, box.Bottom);
    const bool custom = FShowCustomColor && Index == Count() - 1;
    // With names shown, Dispatch has moved Rect 24 pixels to the right, and the swatch goes into
    // that free column, 16 pixels wide. For a list row whose Rect now starts at 24 the box runs
    // from 4 to 20. Without names the swatch fills the row, and the custom entry leaves room for
    // its dots.
    if (FShowColorNames)
        box = TRect(box.Left - 24, box.Top, box.Left - 8, box.Bottom);
    else if (custom)
        box.Right -= 20;
    const TColor color = GetColorFromItem(Index);
    c->Brush()->SetColor(color);
    c->Pen()->SetColor(clBtnShadow);
    c->Rectangle(box.Left, box.Top, box.Right, box.Bottom);
    const std::int32_t rgb = ColorToRGB(color);
    // One colour channel above 128 is enough to count as light and get a gray edge; darker colours
    // get a black one.
    const bool light = (rgb & 0xFF) > 0x80 || ((rgb >> 8) & 0xFF) > 0x80 || ((rgb >> 16) & 0xFF) > 0x80;
    DrawSides(c, box, light ? static_cast<TColor>(0x808080) : clBlack, light ? static_cast<TColor>(0x808080) : clBlack,
              AllSides);
    if (State.Contains(odSelected)) {
        c->Brush()->SetColor(clHighlight);
        c->Pen()->SetColor(clHighlightText);
    } else {
        c->Brush()->SetColor(Color());
        c->Pen()->SetColor(Enabled() ? clWindowText : clBtnShadow);
    }
    if (custom) {
        // Three small blocks, two by three pixels, make the ellipsis that marks the entry leading
        // to the dialog.
        for (int dx : {16, 12, 8})
            c->Rectangle(Rect.Right - dx, Rect.Bottom - 7, Rect.Right - dx + 2, Rect.Bottom - 4);
    }
    if (FShowColorNames) {
        if (!Enabled()) c->Font()->SetColor(clBtnShadow);
        const AnsiString name = Items()->Strings(Index);
        c->TextOut(Rect.Left + 2, Rect.Top + (Rect.Height() - c->TextHeight("Yy")) / 2, name);
    }
}

void TKwColorComboBox::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CN_DRAWITEM:
        if (FShowColorNames) {
            // Makes the swatch column by moving the rectangle before the inherited code draws, so
            // the selection colour covers the name and not the swatch. DrawItem counts on these
            // same 24 pixels.
            if (auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam)) dis->rcItem.left += 24;
        }
        break;
    case CN_COMMAND:
        // Noted before the inherited handling; CloseUp reads it to tell a pick from a cancel.
        if (HIWORD(Message.WParam) == CBN_SELENDCANCEL) FCancelled = true;
        if (HIWORD(Message.WParam) == CBN_SELENDOK) FCancelled = false;
        break;
    case CM_FONTCHANGED:
        TKwCustomComboBox::Dispatch(Message);
        // A fixed owner-drawn combo asks for its row height when its window is created, so a new
        // font needs a new window.
        if (HandleAllocated()) RecreateWnd();
        return;
    default: break;
    }
    TKwCustomComboBox::Dispatch(Message);
}

// ===========================================================================
// TKwPreviewFontPanel

KW_IMPLEMENT_CLASS(TKwPreviewFontPanel)
void TKwPreviewFontPanel::DescribeClass(TClassBuilder<TKwPreviewFontPanel>&) {}

// Starts hidden: the picker shows and hides it through SetWindowPos, not through Visible. The size
// set here is a start value, as ShowPreviewPanel places it anew each time.
TKwPreviewFontPanel::TKwPreviewFontPanel(TComponent* AOwner) : TCustomPanel(AOwner) {
    SetColor(clWindow);
    SetBounds(0, 0, 260, 65);
    SetVisible(false);
    SetCaption(DefaultPreviewText);
    SetBevelOuter(bvNone);
    Font()->SetSize(36);
}

void TKwPreviewFontPanel::CreateParams(TCreateParams& Params) {
    TCustomPanel::CreateParams(Params);
    // A window of its own beside the open list, not a child of the control.
    Params.Style = (Params.Style & ~WS_CHILD) | WS_POPUP;
    Params.WindowClass.style = CS_SAVEBITS;
}

void TKwPreviewFontPanel::Paint() {
    TCustomPanel::Paint();
    // A one-pixel frame around the sample.
    Canvas()->Brush()->SetStyle(bsClear);
    Canvas()->Rectangle(0, 0, Width(), Height());
}

void TKwPreviewFontPanel::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CM_CANCELMODE:
        // A cancel caused by the panel itself is ignored; one from elsewhere hides it. The panel
        // asks its control to do the hiding, so the picker's record of whether it is shown stays
        // right.
        if (reinterpret_cast<TControl*>(Message.LParam) != this && FControl)
            FControl->Perform(CM_HIDEPREVIEWPANEL, 0, 0);
        break;
    case WM_KILLFOCUS:
        TCustomPanel::Dispatch(Message);
        if (FControl) FControl->Perform(CM_HIDEPREVIEWPANEL, 0, 0);
        return;
    case CM_SHOWINGCHANGED: return;   // its control shows and hides it
    default: break;
    }
    TCustomPanel::Dispatch(Message);
}

// ===========================================================================
// TKwFontPicker

namespace {

// The order matches the enum below, whose values index the loaded glyphs in DrawEntry. A new kind
// has to be added at the same place in both, and in the loop of LoadBitmaps.
const char* const FontGlyphNames[5] = {"KWCMBOBX_TRUETYPE", "KWCMBOBX_FIXEDPITCH", "KWCMBOBX_TRUETYPEFIXED",
                                       "KWCMBOBX_PRINTER", "KWCMBOBX_DEVICE"};
enum { glyphTrueType, glyphFixedPitch, glyphTrueTypeFixed, glyphPrinter, glyphDevice };
const TColor GlyphTransparent = static_cast<TColor>(0x008080);   // olive

// Carries the list and the filter through the LPARAM of the font enumeration. It lives on the
// stack of LoadFonts, which is enough because the enumeration ends before that method returns.
struct TFontListing {
    TStrings* Items;
    TKwFontType Type;
    bool ShowSymbolFonts;
};

// Called once per font family. Returning 1 keeps the enumeration going, for a skipped font too; 0
// would end it. The pitch byte goes into the object slot as a number, and DrawEntry reads it back
// through PitchOf to choose the glyph.
int AddFontFamily(const LOGFONT* font, const TEXTMETRIC* metrics, DWORD, LPARAM data) {
    auto* listing = reinterpret_cast<TFontListing*>(data);
    const BYTE pitch = metrics->tmPitchAndFamily;
    if (font->lfCharSet == SYMBOL_CHARSET && !listing->ShowSymbolFonts) return 1;
    bool take = false;
    switch (listing->Type) {
    case ftAll: take = true; break;
    case ftTrueType: take = (pitch & TMPF_TRUETYPE) != 0; break;
    case ftFixedPitch: take = (pitch & TMPF_FIXED_PITCH) == 0; break;   // the bit means variable pitch
    case ftPrinter: take = false; break;
    }
    if (!take) return 1;
    // The whole name, bounded by the record's own size.
    const AnsiString name(font->lfFaceName, static_cast<int>(strnlen(font->lfFaceName, LF_FACESIZE)));
    listing->Items->AddObject(name, reinterpret_cast<TObject*>(static_cast<std::intptr_t>(pitch)));
    return 1;
}

BYTE PitchOf(TStrings* Items, int Index) {
    return static_cast<BYTE>(reinterpret_cast<std::intptr_t>(Items->Objects(Index)));
}

}  // namespace

TKwFontPicker::TKwFontPicker(TWinControl* Control, bool MaintainMRU)
    : MaintainMRUFonts(MaintainMRU), FControl(Control), FSelectedFont(std::make_unique<TFont>()) {
    FSelectedFont->SetSize(8);
    if (!Control->IsDesigning()) {
        // The control owns the panel and frees it, so the picker's pointer is a plain one. At
        // design time no panel is made, and the methods that use it test for null.
        FPanel = new TKwPreviewFontPanel(Control);
        FPanel->SetControl(Control);
        FPanel->SetParent(Control);
    }
    LoadBitmaps();
}

TKwFontPicker::~TKwFontPicker() = default;

void TKwFontPicker::LoadBitmaps() {
    InitKwResources();
    for (int i = 0; i < 5; ++i) {
        FGlyphs[i] = std::make_unique<TBitmap>();
        try {
            FGlyphs[i]->LoadFromResourceName(nullptr, FontGlyphNames[i]);
        } catch (const Exception&) {
            // An empty bitmap keeps the slot usable: DrawEntry finds it empty and draws a blank
            // square.
            FGlyphs[i] = std::make_unique<TBitmap>();   // no glyph for that kind
        }
    }
}

void TKwFontPicker::LoadFonts(TStrings* Items) {
    // A new list has no recent section: its positions would name other fonts.
    LastRecent = -1;
    if (FontDevice == fdPrinter && !Printer()->HasPrinter()) return;   // no printer, no printer fonts
    TFontListing listing{Items, FontType, ShowSymbolFonts};
    // Fonts are added to what Items already holds; nothing is cleared here. Update notices wait
    // until the whole enumeration is in.
    Items->BeginUpdate();
    if (FontDevice == fdPrinter) {
        EnumFontFamilies(Printer()->Handle(), nullptr, AddFontFamily, reinterpret_cast<LPARAM>(&listing));
    } else {
        HDC dc = GetDC(nullptr);
        EnumFontFamilies(dc, nullptr, AddFontFamily, reinterpret_cast<LPARAM>(&listing));
        ReleaseDC(nullptr, dc);
    }
    Items->EndUpdate();
}

// One font object serves each call: the caller gets a pointer that the picker keeps and that the
// next call changes.
TFont* TKwFontPicker::FontFor(const AnsiString& Family) {
    FSelectedFont->SetName(Family);
    FSelectedFont->SetSize(FontSize);
    FSelectedFont->SetStyle(FontStyle);
    return FSelectedFont.get();
}

void TKwFontPicker::DrawEntry(TCanvas* C, TStrings* Items, int Index, const TRect& Rect, TOwnerDrawState State,
                              bool ClipNames) {
    // The glyph column left of Rect is part of the row: painted on the
    // control's colour, so nothing of an earlier picture of the list (a
    // shorter list's border, a recent section's former line) stays there.
    const TColor brush = C->Brush()->Color();
    C->Brush()->SetColor(FControl->Color());
    C->FillRect(TRect(Rect.Left - GlyphColumn, Rect.Top, Rect.Left, Rect.Bottom));
    C->Brush()->SetColor(brush);
    C->FillRect(Rect);
    if (Index < 0 || Index >= Items->Count()) return;
    const AnsiString name = Items->Strings(Index);
    const BYTE pitch = PitchOf(Items, Index);
    const bool trueType = (pitch & TMPF_TRUETYPE) != 0;
    const bool fixed = (pitch & TMPF_FIXED_PITCH) == 0;
    // A font with both traits gets the combined glyph, so that case is tested first. One that is
    // neither TrueType nor fixed is shown as a printer or device font, according to where the list
    // comes from. The fixed pitch bit is set for fonts of variable width.
    int kind = FontDevice == fdPrinter ? glyphPrinter : glyphDevice;
    if (trueType && fixed) kind = glyphTrueTypeFixed;
    else if (trueType) kind = glyphTrueType;
    else if (fixed) kind = glyphFixedPitch;

    // The glyph on the control's colour.
    const TColor back = FControl->Color();
    TBitmap* glyph = FGlyphs[kind].get();
    const int gy = Rect.Top + (Rect.Height() - 12) / 2;
    // The glyph is copied pixel by pixel onto a square of the control's colour, leaving out the
    // transparent one, and that square is drawn. A glyph smaller than 12 by 12 leaves the rest
    // blank, a larger one is cut off.
    TBitmap mark;
    mark.SetSize(12, 12);
    mark.Canvas()->Brush()->SetColor(back);
    mark.Canvas()->FillRect(TRect(0, 0, 12, 12));
    if (glyph && !glyph->Empty())
        for (int y = 0; y < 12 && y < glyph->Height(); ++y)
            for (int x = 0; x < 12 && x < glyph->Width(); ++x) {
                const TColor p = glyph->Canvas()->Pixels(x, y);
                if (ColorToRGB(p) != ColorToRGB(GlyphTransparent)) mark.Canvas()->SetPixels(x, y, p);
            }
    C->Draw(Rect.Left - 20, gy, &mark);

    const bool enabled = FControl->Enabled();
    if (!enabled) C->Font()->SetColor(clBtnShadow);
    TKwShowStyle style = ShowStyle;
    // The closed field shows the name alone, where the list shows name and sample side by side.
    if (State.Contains(odComboBoxEdit) && style == ssFontNameAndSample) style = ssFontName;
    // The offset centres the text by the height of the font in use now. Selecting the sample font
    // later does not change it, so name and sample start at the same height.
    const int offset = (Rect.Height() - C->TextHeight("Yy")) / 2;
    auto drawName = [&](const TRect& r, int x) {
        if (ClipNames)
            C->TextRect(r, x, Rect.Top + offset, name);
        else
            C->TextOut(x, Rect.Top + offset, name);
    };
    switch (style) {
    case ssFontName:
    case ssFontPreview: drawName(Rect, Rect.Left + 2); break;
    case ssFontSample:
        C->Font()->SetName(name);
        drawName(Rect, Rect.Left + 2);
        break;
    case ssFontNameAndSample: {
        const int middle = (Rect.Left + Rect.Right) / 2;
        C->TextRect(TRect(Rect.Left, Rect.Top, middle - 4, Rect.Bottom), Rect.Left + 2, Rect.Top + offset, name);
        C->Pen()->SetColor(enabled ? clWindowText : clBtnShadow);
        C->MoveTo(middle - 2, Rect.Top);
        C->LineTo(middle - 2, Rect.Bottom);
        C->Font()->SetName(name);
        C->TextRect(TRect(middle, Rect.Top, Rect.Right, Rect.Bottom), middle, Rect.Top + offset, name);
        break;
    }
    }

    // The focused row drives the preview: while the user moves through the list the panel takes
    // over the font just drawn.
    if (ShowStyle == ssFontPreview && State.Contains(odFocused) && FPanel) {
        FPanel->Font()->SetName(name);
        FPanel->Canvas()->SetFont(FPanel->Font());
        UpdatePreviewText();
    }
    // A line under the last recent font parts the recent section from the full list. It starts at
    // 0 to cover the glyph column too, and the closed field has none.
    if (MaintainMRUFonts && !State.Contains(odComboBoxEdit) && Index == LastRecent) {
        C->MoveTo(0, Rect.Bottom - 1);
        C->LineTo(Rect.Right, Rect.Bottom - 1);
    }
}

void TKwFontPicker::UpdatePreviewText() {
    if (!FPanel) return;
    // The sample comes from the first source at hand: the linked edit's selection, or else its
    // first 10 characters, and without an edit the preview text or the default one. A text of the
    // last two that is too wide in this font gives way to a short sample, and then to a shorter
    // one.
    AnsiString sample = PreviewText.IsEmpty() ? AnsiString(DefaultPreviewText) : PreviewText;
    FPanel->SetAlignment(taCenter);
    if (PreviewEdit) {
        FPanel->SetAlignment(taLeftJustify);
        sample = PreviewEdit->SelLength() > 0 ? PreviewEdit->SelText() : PreviewEdit->Text().SubString(1, 10);
    } else {
        TCanvas* c = FPanel->Canvas();
        c->SetFont(FPanel->Font());
        if (c->TextWidth(sample) >= PreviewWidth) {
            sample = "AaBbYyZ";
            if (c->TextWidth(sample) >= PreviewWidth) sample = "AaBbYy";
        }
    }
    FPanel->SetCaption(sample);
}

void TKwFontPicker::ShowPreviewPanel(int Left, int Top, int Width, int CheckWidth) {
    if (!FPanel) return;
    // The panel goes to the right of the list and changes to the left when it would pass the edge
    // of the work area. With Left 100, Width 200 and CheckWidth 260 it needs 560 pixels; on an
    // area ending at 500 it starts at 100 less its own width.
    int x = Left + Width;
    const POINT at{x, Top};
    HMONITOR monitor = MonitorFromPoint(at, MONITOR_DEFAULTTONULL);
    const int right = monitor ? GetMonitorWorkArea(monitor).Right : GetActiveWorkAreaWidth(FControl);
    if (x + CheckWidth > right) x = Left - PreviewWidth;
    FPanel->Font()->SetSize(PreviewFontSize);
    // The panel must not be activated: taking the focus from the combo would close the list it
    // belongs to.
    SetWindowPos(FPanel->Handle(), HWND_TOP, x - 1, Top, PreviewWidth, PreviewHeight,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
    PreviewShown = true;
}

void TKwFontPicker::HidePreviewPanel() {
    if (!PreviewShown) return;
    // Tests for a handle first, so that hiding does not create a window just to hide it.
    if (FPanel && FPanel->HandleAllocated())
        SetWindowPos(FPanel->WindowHandle(), nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    PreviewShown = false;
}

// Rows 0 to LastRecent are copies of recently chosen fonts above the full list. A font already
// among them moves to the top; another gets a copy there and the section grows by one. With
// LastRecent 1, choosing row 6 inserts a copy at 0 and makes LastRecent 2. Row 0 and no selection
// need no change; true tells the caller to select the top row.
bool TKwFontPicker::PromoteRecent(TStrings* Items, int Selected) {
    if (!MaintainMRUFonts || Selected <= 0 || Selected >= Items->Count()) return false;
    const AnsiString name = Items->Strings(Selected);
    for (int i = 0; i <= LastRecent && i < Items->Count(); ++i)
        if (Items->Strings(i) == name) {
            Items->Move(i, 0);
            return true;
        }
    Items->InsertObject(0, name, Items->Objects(Selected));
    if (LastRecent < Selected) ++LastRecent;
    return true;
}

// ===========================================================================
// TKwFontComboBox

KW_IMPLEMENT_CLASS(TKwFontComboBox)
void TKwFontComboBox::DescribeClass(TClassBuilder<TKwFontComboBox>& c) {
    using B = TKwCustomComboBox;
    DescribeFraming(c);
    c.Property("ParentCtl3D", &B::ParentCtl3D).Default(true);
    c.Property("BeepOnInvalidKey", &B::BeepOnInvalidKey, &B::SetBeepOnInvalidKey).Default(true);
    c.Property("DropDownWidth", &B::DropDownWidth, &B::SetDropDownWidth).Default(0);
    DescribeComboFlatButtons(c);
    c.Property("ReadOnly", &B::ReadOnly, &B::SetReadOnly).Default(false);
    c.Property("TabOnEnter", &B::TabOnEnter, &B::SetTabOnEnter).Default(false);
    c.Property("DropDownCount", &TCustomComboBox::DropDownCount, &TCustomComboBox::SetDropDownCount).Default(14);
    c.Property("Sorted", &TCustomComboBox::Sorted, &TCustomComboBox::SetSorted).Default(true);
    // The list is the fonts, drawn by the control and built with its window;
    // the selection is stored as the font's name.
    for (const char* name :
         {"CharCase", "Items", "ItemIndex", "MaxLength", "Style", "Text", "OnDrawItem", "OnMeasureItem"})
        WithdrawPublishedProperty(StaticClass(), name);
    DescribeFontPicking(c, true);
}

// The drop-down count and the sorting set here equal the defaults published for them, so a form
// leaves them out while they are unchanged.
TKwFontComboBox::TKwFontComboBox(TComponent* AOwner) : TKwFontPicking(AOwner, true) {
    SetStyle(csOwnerDrawFixed);
    SetSorted(true);
    SetDropDownCount(14);
}

TKwFontComboBox::~TKwFontComboBox() { Destroying(); }

void TKwFontComboBox::DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) {
    FFonts.DrawEntry(Canvas(), Items(), Index, Rect, State, true);
    // The column the entry leaves free on the right, on the control's colour.
    TCanvas* c = Canvas();
    // Dispatch has taken one pixel off the right of the row, and DrawEntry does not paint it. It
    // is filled here so that nothing of an earlier picture stays there, and the brush gets its
    // colour back.
    const TColor brush = c->Brush()->Color();
    c->Brush()->SetColor(Color());
    c->FillRect(TRect(Rect.Right, Rect.Top, Rect.Right + 1, Rect.Bottom));
    c->Brush()->SetColor(brush);
}

void TKwFontComboBox::ShowPreviewPanel() {
    if (Items()->Count() == 0 || !HandleAllocated()) return;
    RECT r{};
    GetWindowRect(WindowHandle(), &r);
    // A drop-down width of 0 means that the list is as wide as the combo.
    const int width = DropDownWidth() ? DropDownWidth() : Width();
    FFonts.ShowPreviewPanel(r.left, r.top, width, FFonts.PreviewWidth);
}

void TKwFontComboBox::DropDown() {
    // The sample text is set before the list opens, so the panel has it when it appears beside the
    // list.
    FFonts.UpdatePreviewText();
    TKwCustomComboBox::DropDown();
    if (FFonts.ShowStyle == ssFontPreview) ShowPreviewPanel();
}

void TKwFontComboBox::CloseUp() {
    TKwCustomComboBox::CloseUp();
    if (FFonts.ShowStyle == ssFontPreview) HidePreviewPanel();
    // The recent section is updated after the list has closed. The selection follows the font to
    // row 0, where its copy or its moved entry now stands.
    if (FFonts.PromoteRecent(Items(), ItemIndex())) SetItemIndex(0);
}

void TKwFontComboBox::Dispatch(TMessage& Message) {
    if (Message.Msg == CN_DRAWITEM)
        if (auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam)) {
            // Keeps the glyph column free on the left and one pixel on the right before the
            // inherited code works out the row. DrawEntry paints the glyph left of its rectangle,
            // so it relies on this shift.
            dis->rcItem.left += TKwFontPicker::GlyphColumn;
            dis->rcItem.right -= 1;
        }
    TKwFontPicking::Dispatch(Message);
}
