// KwPopups: the popup host and the date and time text parsers.
#include "controls/KwPopups.h"

#include "controls/KwBorder.h"
#include "controls/KwColors.h"
#include "controls/KwGrafx.h"
#include "controls/KwThemes.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TypInfoWithdraw.h"
#include "platform/win/Forms.h"

#include <cctype>

#include <algorithm>
#include <cmath>
#include <iterator>

#include <string>
#include <vector>

namespace {

// Letters of code page 1251: the Latin ones and the Cyrillic ones, including
// those of the languages beside Russian that sit below 0xC0.
bool IsLetter(unsigned char c) {
    // The parameter is unsigned on purpose: as a plain char the codes above 0x7F could be negative
    // and would miss the test against 0xC0. The range test settles most characters before the
    // table is searched.
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0xC0) return true;
    static const unsigned char extra[] = {0x80, 0x81, 0x83, 0x8A, 0x8C, 0x8D, 0x8E, 0x8F, 0x90, 0x9A, 0x9C,
                                          0x9D, 0x9E, 0x9F, 0xA1, 0xA2, 0xA3, 0xA5, 0xA8, 0xAA, 0xAF, 0xB2,
                                          0xB3, 0xB4, 0xB8, 0xBA, 0xBC, 0xBD, 0xBE, 0xBF};
    for (unsigned char e : extra)
        if (c == e) return true;
    // Separators, signs, spaces and digits end up here. TTokenReader relies on a character being
    // either a letter or a digit but not both, since a token's kind is read from its first
    // character.
    return false;
}
// Tests the ten ASCII digits directly, so the answer does not depend on the C locale and Number
// may subtract '0' from whatever passed here.
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// The letters of Set in their first-occurrence order in the upper-cased format.
std::string OrderOf(const AnsiString& Format, const char* Set) {
    // Built by scanning the format once and keeping a letter of Set the first time it turns up.
    // "dd.mm.yyyy" with the set "DMY" gives "DMY", "m/d/yyyy" gives "MDY". The parsers take
    // letters off this string as numbers arrive.
    std::string order;
    // Set is written in capitals, so the format is raised to capitals before the comparison;
    // otherwise a lower-case "d" would not be found.
    const std::string f = AnsiUpperCase(Format).str();
    for (char ch : f) {
        bool inSet = false;
        for (const char* p = Set; *p; ++p) inSet |= *p == ch;
        // A repeated letter is skipped, so "yyyy" contributes a single Y and one number is enough
        // to fill the field.
        if (inSet && order.find(ch) == std::string::npos) order += ch;
    }
    return order;
}

// Splits upper-cased text into letter runs and digit runs.
class TTokenReader {
public:
    // The text is upper-cased once here, which is why the comparisons with month names and with AM
    // and PM further down use upper-cased strings as well.
    explicit TTokenReader(const AnsiString& S) : FText(AnsiUpperCase(S).str()) {}
    // False when no letter or digit is left.
    bool Next(std::string& Token, bool& Alpha) {
        while (FPos < FText.size() && !IsLetter(Byte(FText[FPos])) && !IsDigit(Byte(FText[FPos]))) ++FPos;
        // Trailing separators were skipped by the loop above, so text such as "5." ends here after
        // its one token instead of yielding an empty one.
        if (FPos >= FText.size()) return false;
        // The first character fixes the kind of the whole token, and the run stops where the kind
        // changes: "12MAR" is read as "12" and then "MAR" although nothing separates them.
        Alpha = IsLetter(Byte(FText[FPos]));
        const size_t start = FPos;
        while (FPos < FText.size() && (Alpha ? IsLetter(Byte(FText[FPos])) : IsDigit(Byte(FText[FPos])))) ++FPos;
        Token = FText.substr(start, FPos - start);
        return true;
    }

private:
    // A char may be signed; the cast keeps letters above 0x7F positive for IsLetter.
    static unsigned char Byte(char c) { return static_cast<unsigned char>(c); }
    std::string FText;
    // Position of the first unread character. It only moves forward, so once Next has returned
    // false further calls return false too, and the parsers may keep calling it in their remaining
    // passes.
    size_t FPos = 0;
};

// Full English names accepted beside the names of the current settings, so that "MARCH" is
// understood whatever language the settings use. Element 0 is January, hence the i + 1 in MonthOf.
const char* const EnglishMonths[12] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                       "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};

// The month (1..12) an alphabetic token names, or 0.
int MonthOf(const std::string& Token) {
    // The match is on the whole token, with no prefixes: an abbreviation counts only when it
    // equals the short name in the settings. The names are upper-cased because the token already
    // is.
    for (int i = 0; i < 12; ++i) {
        if (Token == AnsiUpperCase(FormatSettings.ShortMonthNames[i]).str()) return i + 1;
        if (Token == AnsiUpperCase(FormatSettings.LongMonthNames[i]).str()) return i + 1;
        if (Token == EnglishMonths[i]) return i + 1;
    }
    return 0;
}

// A number of the token; digits beyond what an int holds saturate.
long long Number(const std::string& digits) {
    // Expects digits only. An empty string gives 0.
    long long v = 0;
    for (char c : digits) {
        v = v * 10 + (c - '0');
        // Clamping inside the loop keeps v * 10 far below the limit of long long however many
        // digits are typed: "99999999999" stops at 1000000000, which the later range checks treat
        // like other oversized numbers.
        if (v > 1000000000LL) v = 1000000000LL;
    }
    return v;
}

// Cuts t into consecutive pieces of the given lengths, so "311299" with {2, 2, 2} becomes "31",
// "12" and "99". The lengths must not add up to more than t holds, since substr raises once its
// start lies past the end; the callers choose them by the token's size.
std::vector<std::string> SplitDigits(const std::string& t, std::initializer_list<int> parts) {
    std::vector<std::string> out;
    size_t at = 0;
    for (int n : parts) {
        out.push_back(t.substr(at, static_cast<size_t>(n)));
        at += static_cast<size_t>(n);
    }
    return out;
}

// Control characters count as blank along with spaces, and an empty string is blank. The unsigned
// cast keeps letters above 0x7F from looking smaller than a space.
bool Blank(const AnsiString& S) {
    for (char c : S.str())
        if (static_cast<unsigned char>(c) > ' ') return false;
    return true;
}

}  // namespace

// Starts from today's day, month and year, overwrites the fields that the text supplies, and
// converts the result at the end. With the order DMY, "15" therefore means the 15th of the current
// month. Blank text succeeds with 0; on a false return Value is 0 as well, so callers must look at
// the result to tell the two apart.
bool StrToDateEx(const AnsiString& S, TDateTime& Value) {
    Value = 0;
    if (Blank(S)) return true;
    std::string order = OrderOf(FormatSettings.ShortDateFormat, "DMY");
    // store uses up the letters in order, but the rebuilding of a date with a short year at the
    // end needs the complete sequence again.
    const std::string remembered = order;
    Word year, month, day;
    // These are the fallbacks for fields that are not typed.
    DecodeDate(Date(), year, month, day);
    long long d = day, m = month, y = year;
    // A number goes to the field of the first open letter, except that one
    // above 999 is a year and one above 12 cannot be a month. The year closes
    // its own letter, so no later number replaces a year typed first; any
    // other number closes the first open letter. Without open letters the
    // number is dropped.
    auto store = [&](long long v) {
        // Numbers left over once every field has been filled change nothing.
        if (order.empty()) return;
        const char first = order[0];
        // With the order DMY, "2024 5 3" runs as follows: 2024 is above 999 and becomes the year,
        // closing Y and leaving "DM"; 5 then goes to the day and 3 to the month.
        const char letter = v > 999 ? 'Y' : (v > 12 && first != 'Y') ? 'D' : first;
        switch (letter) {
        case 'D': d = v; break;
        case 'M': m = v; break;
        default: y = v; break;
        }
        // order is not empty here, so when Y has already been closed the fallback to index 0 still
        // has a letter to erase.
        const size_t closes = v > 999 ? order.find('Y') : 0;
        order.erase(closes == std::string::npos ? 0 : closes, 1);
    };
    // Decides whether a run of digits may be cut up. "1204" without a separator is 12 and 04; once
    // a separator appears anywhere in the text, digit runs are taken whole.
    const bool hasSeparator = S.str().find(FormatSettings.DateSeparator) != std::string::npos;
    TTokenReader reader(S);
    std::string token;
    bool alpha = false;
    // A pass consumes the words in front of the next number and then that number, so at most three
    // digit runs are used: one for the day, the month and the year.
    for (int pass = 0; pass < 3; ++pass) {
        bool found = reader.Next(token, alpha);
        while (found && alpha) {
            // A month name fills the month and closes its letter, so the numbers around it go to
            // the other fields: with the order MDY, "March 5 2024" leaves "DY" for 5 and 2024.
            // Words that name no month are passed over.
            if (const int month = MonthOf(token)) {
                m = month;
                if (const auto at = order.find('M'); at != std::string::npos) order.erase(at, 1);
            }
            found = reader.Next(token, alpha);
        }
        // Either the text has ended or no field is open; the remaining passes then run through
        // without storing anything.
        if (!found || order.empty()) continue;
        const size_t n = token.size();
        // When only the year is open the run is not cut: in "5 March 2024" with the order DMY,
        // 2024 has to stay whole and not become 20 and 24. Runs of one, two or seven digits are
        // not cut either.
        if ((n == 3 || n == 4 || n == 5 || n == 6 || n == 8) && !hasSeparator && order != "Y") {
            std::vector<std::string> parts;
            switch (n) {
            // An odd number of digits means that the first field was typed with a single digit:
            // "512" is 5 and 12, "51299" is 5, 12 and 99. Eight digits end in a four-digit year,
            // as in 31, 12 and 1999.
            case 3: parts = SplitDigits(token, {1, 2}); break;
            case 4: parts = SplitDigits(token, {2, 2}); break;
            case 5: parts = SplitDigits(token, {1, 2, 2}); break;
            case 6: parts = SplitDigits(token, {2, 2, 2}); break;
            default: parts = SplitDigits(token, {2, 2, 4}); break;
            }
            // The pieces pass through store one after another, as if they had been typed with
            // separators between them.
            for (const std::string& p : parts) store(Number(p));
        } else {
            store(Number(token));
        }
    }
    // A year of three or more digits is taken literally. Below 100 it may be an abbreviation,
    // which the second half leaves to the strict conversion.
    if (y >= 100) {
        TDateTime result;
        // The ranges are checked before the casts, because a saturated number of 1000000000 would
        // otherwise be cut down to some harmless-looking Word. TryEncodeDate then turns down days
        // that the month lacks, such as 31 April.
        if (y > 9999 || m < 1 || m > 12 || d < 1 || d > 31 ||
            !TryEncodeDate(static_cast<Word>(y), static_cast<Word>(m), static_cast<Word>(d), result))
            return false;
        Value = result;
        return true;
    }
    // A short year goes through the strict conversion and its year window.
    std::string text;
    // Writes the fields back in the order of the settings, since TryStrToDate reads them in that
    // order: day 5, month 3 and year 24 with DMY and "/" become "5/3/24".
    for (char letter : remembered) {
        if (!text.empty()) text += FormatSettings.DateSeparator;
        text += std::to_string(letter == 'D' ? d : letter == 'M' ? m : y);
    }
    TDateTime result;
    // Day and month have not been range-checked on this path; the strict conversion does it. Value
    // still holds the 0 set at the start when it refuses.
    if (!TryStrToDate(AnsiString(text.c_str()), result)) return false;
    Value = result;
    return true;
}

// Reads up to four numbers into hour, minute, second and millisecond in the order of the long time
// format, then applies an AM or PM marker. "930pm" yields 930, which is cut into 9 and 30, then
// PM, and ends as 21:30. Fields that are not typed stay 0.
bool StrToTimeEx(const AnsiString& S, TDateTime& Value) {
    Value = 0;
    // Both M and N stand for minutes in store. A format without a Z leaves no place for a fourth
    // number, which is then dropped.
    std::string order = OrderOf(FormatSettings.LongTimeFormat, "HMNSZ");
    long long h = 0, mi = 0, s = 0, ms = 0;
    int half = 0;   // 1 AM, 2 PM
    // Set only when a number really reaches a field, so that a lone "PM" is not mistaken for
    // midnight.
    bool anyNumber = false;
    // Upper-cased to match the reader's tokens. The plain English markers and their single letters
    // are accepted beside these.
    const std::string am = AnsiUpperCase(FormatSettings.TimeAMString).str();
    const std::string pm = AnsiUpperCase(FormatSettings.TimePMString).str();
    auto store = [&](long long v) {
        if (order.empty()) return;
        anyNumber = true;
        switch (order[0]) {
        case 'H': h = v; break;
        case 'M':
        case 'N': mi = v; break;
        case 'S': s = v; break;
        default: ms = v; break;
        }
        order.erase(0, 1);
    };
    TTokenReader reader(S);
    std::string token;
    bool alpha = false;
    for (int pass = 0; pass < 4; ++pass) {
        bool found = reader.Next(token, alpha);
        while (found && alpha) {
            // The first marker found decides; later ones and unknown words are skipped.
            if (half == 0) {
                if (token == am || token == "AM" || token == "A")
                    half = 1;
                else if (token == pm || token == "PM" || token == "P")
                    half = 2;
            }
            found = reader.Next(token, alpha);
        }
        if (!found || order.empty()) continue;
        // Three and four digits are hours and minutes written together: "930" is 9 and 30, "0930"
        // is 09 and 30. One or two digits fill a single field.
        if (token.size() == 3) {
            for (const std::string& p : SplitDigits(token, {1, 2})) store(Number(p));
        } else if (token.size() == 4) {
            for (const std::string& p : SplitDigits(token, {2, 2})) store(Number(p));
        } else {
            store(Number(token));
        }
    }
    // Unlike StrToDateEx, blank text fails here, because no number was stored.
    if (!anyNumber) return false;
    // Noon and midnight are the exceptions of the 12-hour clock: 12 PM stays 12 and 12 AM becomes
    // 0. An hour already above 12 is left alone, so "21 PM" is still 21.
    if (half == 2 && h < 12) h += 12;
    if (half == 1 && h == 12) h = 0;
    // Out-of-range fields are brought into range instead of being refused: hour 25 becomes 1,
    // minute 75 becomes 0, and 1234 milliseconds lose digits until 123 remain. This also makes the
    // Word casts below lossless.
    h %= 24;
    if (mi > 59) mi = 0;
    if (s > 59) s = 0;
    while (ms > 999) ms /= 10;
    TDateTime result;
    if (!TryEncodeTime(static_cast<Word>(h), static_cast<Word>(mi), static_cast<Word>(s), static_cast<Word>(ms), result))
        return false;
    Value = result;
    return true;
}

// Drops the success flag. The other overload zeroes the value before parsing, so text without a
// usable number comes back as 0, that is midnight; use the two-argument form where that difference
// matters.
TDateTime StrToTimeEx(const AnsiString& S) {
    TDateTime value;
    StrToTimeEx(S, value);
    return value;
}

// ===========================================================================
// The popup host

KW_IMPLEMENT_CLASS(TKwCustomPopup)
void TKwCustomPopup::DescribeClass(TClassBuilder<TKwCustomPopup>& c) {
    using T = TKwCustomPopup;
    // Always stored: a popup is made with the popup frame 2 wide, so leaving
    // out a raised or a missing frame would load that frame back.
    c.Property("BorderOuter", &T::BorderOuter, &T::SetBorderOuter).NoDefault();
    c.Property("BorderWidth", &T::BorderWidth, &T::SetBorderWidth).NoDefault();
    // The default has to repeat what the constructor sets, 0 here against 30 in the panel base,
    // because a property equal to its default is left out when the form is written.
    c.Property("FlatColorAdjustment", &T::FlatColorAdjustment, &T::SetFlatColorAdjustment).Default(0);
}

// The values go straight into the fields, so no virtual setter runs while the object is still
// being built. A popup starts hidden; TKwPopup::Popup makes it visible once it has been placed.
TKwCustomPopup::TKwCustomPopup(TComponent* AOwner) : TKwCustomPanel(AOwner) {
    FBorderWidth = 2;
    FBorderOuter = fsPopup;
    FFlatColorAdjustment = 0;
    FVisible = false;
}

void TKwCustomPopup::AdjustClientRect(TRect& Rect) {
    // FixClientRect takes only the frames off here: false keeps it from taking off the BorderWidth
    // band in the same call.
    inherited::AdjustClientRect(Rect);
    FixClientRect(Rect, false);
}

// The frames are taken off once, by AdjustClientRect.
void TKwCustomPopup::AlignControls(TControl* AControl, TRect& Rect) { TCustomPanel::AlignControls(AControl, Rect); }

// The panel is the lasting half of a drop-down: it holds the controls and their settings. For the
// time of a Popup call it lends its children to a temporary TKwPopup window, which shows them and
// then hands them back.
KW_IMPLEMENT_CLASS(TKwPopupPanel)
void TKwPopupPanel::DescribeClass(TClassBuilder<TKwPopupPanel>& c) {
    using T = TKwPopupPanel;
    // These defaults repeat the values the constructor gives; change one and the other has to
    // follow, or a property at its default would load differently from how it was saved.
    c.Property("Alignment", &T::Alignment, &T::SetAlignment).Default(taRightJustify);
    c.Property("AutoSize", &T::AutoSize, &T::SetAutoSize).Default(true);
    c.Property("ParentCtl3D", &T::ParentCtl3D).Default(true);
    c.Property("OnPopup", &T::OnPopup);
    c.Property("OnClose", &T::OnClose);
}

// Size, colour and AutoSize are set as fields, which avoids realigning before the panel has a
// window or children.
TKwPopupPanel::TKwPopupPanel(TComponent* AOwner) : TKwCustomPopup(AOwner) {
    SetAlignment(taRightJustify);
    FWidth = 100;
    FHeight = 100;
    ControlStyle << csAcceptsControls;
    FColor = clBtnFace;
    FParentColor = false;
    FAutoSize = true;
}

TKwPopupPanel::~TKwPopupPanel() = default;

// The caller may be freed while its drop-down waits: the loop then ends.
void TKwPopupPanel::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    // Only the control the drop-down hangs from matters here.
    if (Operation == opRemove && FPopupControl && static_cast<TComponent*>(FPopupControl) == AComponent) {
        // Cleared so that Popup does not call RemoveFreeNotification on an object that is gone.
        // RunLoop polls FControlGone and ends the drop-down as cancelled.
        FPopupControl = nullptr;
        FControlGone = true;
    }
}

// Works like a modal call: it returns only after the drop-down has ended, with true when it was
// ended through Close and false when it was cancelled or a drop-down was already active. By then
// the children are back on this panel, so callers can still read their values.
bool TKwPopupPanel::Popup(TControl* Control, int X, int Y) {
    // The members below describe a single drop-down, so a nested call on the same panel is turned
    // away before it can overwrite them.
    if (GetActive()) return false;
    FPopupControl = Control;
    FControlGone = false;
    // Asks the control to report its destruction to Notification, since handlers run by the loop
    // may free it.
    if (Control) Control->FreeNotification(this);
    TCustomForm* form = GetParentForm(this);
    // Remembered before anything below moves the focus, so that it can be given back afterwards.
    TWinControl* active = form ? form->ActiveControl() : nullptr;
    bool result = false;
    try {
        // The order matters. DoPopup goes first, while the contents can still be changed before
        // they are measured. The window is re-created before FPopupWindow is set, because
        // DestroyWnd closes an open drop-down. SizeToControls comes last, as TKwPopup::Popup takes
        // the panel's size for its own.
        DoPopup();
        HandleNeeded();
        RecreateWnd();
        SizeToControls();
        // The drop-down is owned by the panel but not deleted here: it has itself freed when its
        // posted close message is dispatched after the loop. That is why the pointer is merely
        // cleared below.
        FPopupWindow = new TKwPopup(this);
        FPopupWindow->SetBorderOuter(BorderOuter());
        FPopupWindow->SetFlatColor(FlatColor());
        result = FPopupWindow->Popup(Control, Alignment(), X, Y);
        DoClose();
    } catch (...) {
        // The panel is made ready for another Popup before the exception goes on. The pointer test
        // covers a control that was freed in the meantime.
        if (FPopupControl) FPopupControl->RemoveFreeNotification(this);
        FPopupControl = nullptr;
        FPopupWindow = nullptr;
        throw;
    }
    // The focus goes back only while the program and the form are still the
    // active ones: a drop-down ended by a switch elsewhere leaves the focus
    // where the user took it.
    if (active && ControlAlive(active) && active->CanFocus() && form && form->Visible() && form->HandleAllocated() &&
        GetForegroundWindow() == form->WindowHandle())
        active->SetFocus();
    // FPopupControl is null here when the control was freed while the drop-down was up; there is
    // then no notification left to withdraw.
    if (FPopupControl) FPopupControl->RemoveFreeNotification(this);
    FPopupControl = nullptr;
    FPopupWindow = nullptr;
    return result;
}

// With AutoSize the panel, and so the drop-down, wraps what it holds: the
// controls move to the inside of the frame and the panel takes their extent
// plus the frame.
void TKwPopupPanel::SizeToControls() {
    // With AutoSize off, the panel keeps the size it was given and its controls stay where they
    // are.
    if (!AutoSize()) return;
    bool any = false;
    TRect extent;
    for (int i = 0; i < ControlCount(); ++i) {
        const TControl* c = Controls(i);
        // Hidden controls neither widen the extent nor are they moved below.
        if (!c->Visible()) continue;
        const TRect b = c->BoundsRect();
        // The first visible control starts the extent. Starting from an empty rectangle would
        // always pull the corner 0, 0 into it and leave a gap at the top left.
        extent = any ? TRect(std::min(extent.Left, b.Left), std::min(extent.Top, b.Top), std::max(extent.Right, b.Right),
                             std::max(extent.Bottom, b.Bottom))
                     : b;
        any = true;
    }
    // Nothing visible means there is nothing to wrap, so the old size stays.
    if (!any) return;
    TRect inside(0, 0, Width(), Height());
    AdjustClientRect(inside);
    // With a 100 by 100 panel whose inside starts at 2, 2, a control spanning 10, 20 to 110, 70
    // gives dx = -8 and dy = -18, which puts it exactly at the inner corner.
    const int dx = inside.Left - extent.Left, dy = inside.Top - extent.Top;
    if (dx != 0 || dy != 0)
        for (int i = 0; i < ControlCount(); ++i) {
            TControl* c = Controls(i);
            // Aligned controls get their place from the alignment, so only the free ones are
            // shifted.
            if (c->Visible() && c->Align() == alNone) c->SetBounds(c->Left() + dx, c->Top() + dy, c->Width(), c->Height());
        }
    // The difference between Width and inside.Width is what the frame takes. In the example above,
    // 100 + 100 - 96 makes the panel 104 wide, and 50 + 100 - 96 makes it 54 high.
    SetBounds(Left(), Top(), extent.Width() + Width() - inside.Width(), extent.Height() + Height() - inside.Height());
}

// The unused parameter gives it the shape of a notify event, so a picker's OnClick can be wired
// straight to it. It ends the drop-down as accepted and does nothing while none is up.
void TKwPopupPanel::Close(TObject*) {
    if (FPopupWindow) FPopupWindow->Close();
}

void TKwPopupPanel::DestroyWnd() {
    // A drop-down cannot outlast the window of its panel, so its close is posted first.
    Close();
    inherited::DestroyWnd();
}

// The drop-down window: a temporary top-level window that borrows the panel's children, runs its
// own message loop and reports whether it was accepted. FCancelled holds the outcome, FLooping
// tells WndProc that the loop is running, and FClosePosted and FCloseArrived track the one close
// message on its way.
KW_IMPLEMENT_CLASS(TKwPopup)
void TKwPopup::DescribeClass(TClassBuilder<TKwPopup>&) {}

TKwPopup::TKwPopup(TComponent* AOwner) : TKwCustomPopup(AOwner), FPanel(dynamic_cast<TKwPopupPanel*>(AOwner)) {
    FVisible = false;
    // An owner that is no TKwPopupPanel leaves FPanel null, and the window then gets neither a
    // parent nor a look of its own. Popup needs FPanel and must not be called on such an object.
    if (FPanel) {
        // The form becomes the parent, not the panel, which itself stays hidden.
        if (TCustomForm* form = GetParentForm(FPanel)) SetParent(form);
        SetColor(FPanel->Color());
        Font()->Assign(FPanel->Font());
        SetHint(FPanel->Hint());
        SetShowHint(FPanel->ShowHint());
    }
    Ctl3D = false;
}

void TKwPopup::CreateParams(TCreateParams& Params) {
    inherited::CreateParams(Params);
    // Assigned, not added: the child style set by the inherited call has to go, or the window
    // would be clipped to the form and could not reach beyond its edge.
    Params.Style = WS_POPUP;
}

void TKwPopup::MoveControls(TWinControl* Source, TWinControl* Dest) {
    // Counts down because SetParent takes the control out of Source's list; going up would skip
    // every second one.
    for (int i = Source->ControlCount() - 1; i >= 0; --i) Source->Controls(i)->SetParent(Dest);
}

bool TKwPopup::IsPopupWindow(HWND Handle) {
    // Climbs from the window to its parents, so a press in an edit inside the drop-down counts as
    // inside. GetParent also returns the owner of a popup window, which takes in such windows
    // opened from the drop-down. A null handle gives false.
    if (!HandleAllocated()) return false;
    for (HWND h = Handle; h; h = GetParent(h))
        if (h == WindowHandle()) return true;
    return false;
}

bool TKwPopup::PointerOverDropDown() {
    // WindowFromPoint may return one of the child windows, hence the climb through IsPopupWindow
    // in place of a direct comparison.
    POINT p{};
    GetCursorPos(&p);
    return IsPopupWindow(WindowFromPoint(p));
}

// Ends the drop-down as accepted. Popup starts with FCancelled set and this is where it is
// cleared; Cancel alone only posts the close and leaves the outcome as it stands.
void TKwPopup::Close() {
    FCancelled = false;
    Cancel();
}

void TKwPopup::Cancel() {
    // The flag is raised even when there is no window to post to: CreateWnd looks at it and posts
    // the message once a window exists.
    FClosePosted = true;
    // Posted, not sent, so the handler of a child control that asked for the close can finish
    // before the window goes.
    if (HandleAllocated()) PostMessage(WindowHandle(), CM_KWPOPUPCLOSE, 0, 0);
}

// The window re-created with its form (the form's border changed while the
// drop-down is up) loses what was posted to the old one: a close on its way
// is posted again, or the loop would wait for it for ever.
void TKwPopup::CreateWnd() {
    inherited::CreateWnd();
    if (FClosePosted) PostMessage(WindowHandle(), CM_KWPOPUPCLOSE, 0, 0);
}

void TKwPopup::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    // A click inside must not activate the drop-down: the form under it stays the active one,
    // which ActivationMovedAway relies on.
    case WM_MOUSEACTIVATE: Message.Result = MA_NOACTIVATE; return;
    case WM_NCACTIVATE: Message.Result = 0; return;
    case WM_SYSCOMMAND: Cancel(); return;
    case CM_KWPOPUPCLOSE:
        // The message has arrived, so a window created from now on must not post it again.
        FClosePosted = false;
        // Dispatched by another message loop (a handler's own) while ours
        // still runs: ours ends on it and posts it again to free the window.
        if (FLooping) {
            // Only noted here, since the loop still uses this object; RunLoop sees the flag on its
            // next turn.
            FCloseArrived = true;
            return;
        }
        // Freed later and not at once, because this is the window procedure of the very object
        // being freed.
        FreeControlLater(this);
        return;
    case WM_ACTIVATEAPP:
        // Switching to another program dismisses the drop-down. The platform
        // sends this to every top-level window instead of queueing it, so the
        // loop's look into the queue would never see it. A window manager
        // whose focus follows the pointer takes the program's focus as the
        // pointer moves onto the drop-down (a window that takes no focus):
        // that is no switch.
        if (FLooping && !Message.WParam && !PointerOverDropDown()) {
            // Set explicitly because an earlier Close may already have cleared it.
            FCancelled = true;
            Cancel();
        }
        break;
    default: break;
    }
    // The drop-down takes no activation, so key messages that reach it are handed to the first
    // usable control inside. Escape asks for the close and is still passed on after that.
    if (Message.Msg >= WM_KEYDOWN && Message.Msg <= 264) {
        if (Message.Msg == WM_KEYDOWN && Message.WParam == VK_ESCAPE) Cancel();
        // The target may have been freed by a handler since Popup chose it; the message is then
        // handled as an ordinary one of this window.
        if (FKeyboardTarget && ControlAlive(FKeyboardTarget)) {
            FKeyboardTarget->WndProc(Message);
            return;
        }
    }
    inherited::WndProc(Message);
}

// Runs one drop-down from start to end: works out the anchor rectangle, borrows the panel's
// children, places and shows the window, loops until it is closed, and gives the children back.
// The result is true only when Close cleared FCancelled.
bool TKwPopup::Popup(TControl* Control, TAlignment Alignment, int X, int Y) {
    FControl = Control;
    TRect rc;
    if (Control) {
        const TPoint tl = Control->ClientToScreen(TPoint(0, 0));
        rc = TRect(tl.x, tl.y, tl.x + Control->Width(), tl.y + Control->Height());
        // For a windowed control the real window rectangle replaces the first estimate, whose
        // corner is that of the client area and would be off by the width of a border.
        if (auto* win = dynamic_cast<TWinControl*>(Control); win && win->HandleAllocated()) {
            RECT wr;
            GetWindowRect(win->WindowHandle(), &wr);
            rc = TRect(wr.left, wr.top, wr.right, wr.bottom);
        }
    }
    // Has to come before the search for a keyboard target and before SetVisible, both of which
    // work on the children of this window.
    MoveControls(FPanel, this);
    // Stays null when no child is an enabled, visible windowed control; keys then remain with this
    // window.
    FKeyboardTarget = nullptr;
    for (int i = 0; i < ControlCount(); ++i)
        if (auto* w = dynamic_cast<TWinControl*>(Controls(i)); w && w->Enabled() && w->Visible()) {
            FKeyboardTarget = w;
            break;
        }
    if (FPanel->HandleAllocated()) ::SetFocus(FPanel->WindowHandle());
    // Read after SizeToControls has run in the caller, so this is already the size that wraps the
    // contents.
    const int w = FPanel->Width(), h = FPanel->Height();
    int left, top;
    // -1 for both coordinates asks for the place under the control. With a control from 200 to 300
    // and a width of 160, the left edge is 200 for left, 140 for right and 170 for centred
    // alignment.
    if (X == -1 && Y == -1) {
        top = rc.Bottom;
        switch (Alignment) {
        case taLeftJustify: left = rc.Left; break;
        case taRightJustify: left = rc.Right - w; break;
        default: left = (rc.Left + rc.Right - w) / 2; break;
        }
    } else {
        // Other values are offsets from the top left corner of the control, not from its lower
        // edge.
        left = rc.Left + X;
        top = rc.Top + Y;
    }
    MONITORINFO info{};
    info.cbSize = sizeof info;
    // Measured against the work area of the monitor nearest the chosen corner, so the drop-down is
    // not pushed onto another screen. Without monitor data the place is used as computed.
    if (GetMonitorInfo(MonitorFromPoint(POINT{left, top}, MONITOR_DEFAULTTONEAREST), &info)) {
        const RECT& work = info.rcWork;
        if (left + w > work.right) left = work.right - w;
        // Flips above the control when there is no room below: with the work area ending at 1040,
        // a control from 1000 to 1020 and a height of 150, the top moves from 1020 to 850.
        if (top + h > work.bottom) top = rc.Top - h;
        // The left and top limits are applied last, so a drop-down larger than the work area loses
        // its right or bottom part and keeps its upper left corner in view.
        left = std::max<int>(left, work.left);
        top = std::max<int>(top, work.top);
    }
    HandleNeeded();
    SetBounds(left, top, w, h);
    // Above every other window of the program, stay-on-top forms included:
    // the drop-down belongs to the active form and is shown only while it is.
    SetWindowPos(WindowHandle(), HWND_TOPMOST, left, top, w, h, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    // Through the property, so the controls moved in while the window was
    // hidden are shown with it.
    SetVisible(true);
    // Cancelled is the assumed outcome. Every way out of the loop that does not pass through Close
    // therefore reports false.
    FCancelled = true;
    // A caller that held the mouse (a drop button pressed) lets it go, so
    // presses reach the drop-down.
    ReleaseCapture();
    try {
        // Raised for the run of the loop only and lowered on an exception too: WndProc frees the
        // window on a close message as soon as this flag is down.
        TFlagUp looping(FLooping);
        RunLoop();
    } catch (...) {
        // The children must return to the panel on failure as well, or they would stay with a
        // window that is about to disappear.
        CleanUp();
        throw;
    }
    CleanUp();
    return !FCancelled;
}

void TKwPopup::CleanUp() {
    // Hidden directly and without activation first, so no other window is brought forward by the
    // hiding.
    if (HandleAllocated())
        SetWindowPos(WindowHandle(), nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetVisible(false);
    // Callers read the calendar or picker after Popup returns, so the controls have to be back on
    // the panel before this window is freed.
    MoveControls(this, FPanel);
}

// Another window of the program taking the activation while the drop-down is
// up: the platform sends the activation messages to the forms directly, so a
// look into the queue never sees them; the active window tells instead. The
// window active when the drop-down opened and the panel's own form are no
// switch (the latter may take the activation back after the program had
// none).
bool TKwPopup::ActivationMovedAway(HWND ActiveAtStart) {
    const HWND now = GetActiveWindow();
    // No active window at all means that the whole program lost the activation, which the
    // WM_ACTIVATEAPP branch of WndProc judges instead.
    if (!now || now == ActiveAtStart || IsPopupWindow(now)) return false;
    TCustomForm* own = GetParentForm(FPanel);
    return !(own && own->HandleAllocated() && own->WindowHandle() == now);
}

// Looks at the next message without removing it, decides whether it ends the drop-down, and
// otherwise lets the application handle it. Our own close message is left in the queue when the
// loop returns on it: dispatched later, with FLooping down, it is what frees the window.
void TKwPopup::RunLoop() {
    // Marks the outcome and posts the close, so that a window whose loop ends early is still freed
    // by that message.
    auto endCancelled = [this] {
        FCancelled = true;
        Cancel();
    };
    // Taken before the first message is handled, as the reference for noticing a change of the
    // active window.
    const HWND activeAtStart = GetActiveWindow();
    while (!Application->Terminated()) {
        if (FCloseArrived) {
            // Another loop swallowed the close, so it is posted afresh for the time after this
            // loop. Cancel does not touch FCancelled, so an accepted drop-down stays accepted.
            Cancel();
            return;
        }
        if (FPanel->FControlGone || ActivationMovedAway(activeAtStart)) {
            endCancelled();
            return;
        }
        MSG m{};
        // Nothing is queued: the application gets its idle turn, after which the checks above are
        // made again before the next message is examined.
        if (!PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE)) {
            Application->HandleMessage();
            continue;
        }
        switch (m.message) {
        case CM_KWPOPUPCLOSE:
            FClosePosted = false;
            // A close meant for another drop-down window is dispatched like any other message.
            if (m.hwnd == WindowHandle()) return;
            break;
        case WM_KILLFOCUS: return;
        case WM_ACTIVATEAPP:
        case CM_ACTIVATE: endCancelled(); return;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONDBLCLK:
        case WM_NCLBUTTONDOWN:
        case WM_NCRBUTTONDOWN:
        case WM_NCMBUTTONDOWN:
            // A press still queued for a window that is gone (a form clicked
            // and freed just before the drop-down) was made before the
            // drop-down and hits nothing: it is dropped, no click outside.
            if (m.hwnd && !IsWindow(m.hwnd)) {
                // The filter on the exact message number removes that press and leaves the other
                // kinds of message in the queue.
                PeekMessage(&m, nullptr, m.message, m.message, PM_REMOVE);
                continue;
            }
            if (!IsPopupWindow(m.hwnd)) {
                // Taken out of the queue so that the press only closes the drop-down. Left there,
                // a click on the drop button would close the list and open it again at once.
                PeekMessage(&m, nullptr, m.message, m.message, PM_REMOVE);
                endCancelled();
                return;
            }
            break;
        default:
            if (m.message >= WM_KEYDOWN && m.message <= 264) {
                // Keys are removed here and sent to this window, whichever window of the program
                // has the focus; WndProc passes them on to the keyboard target.
                PeekMessage(&m, nullptr, m.message, m.message, PM_REMOVE);
                // A key's character follows it through the loop to the keyboard target.
                TranslateMessage(&m);
                // A handler run by an earlier message may have destroyed the window, so the handle
                // is checked before sending.
                if (HandleAllocated()) SendMessage(WindowHandle(), m.message, m.wParam, m.lParam);
                continue;
            }
            break;
        }
        Application->HandleMessage();
    }
    // Reached only when the program is terminating; whatever was chosen is not reported as
    // accepted.
    FCancelled = true;
}

// ===========================================================================
// The time picker

KW_IMPLEMENT_CLASS(TKwPartColors)
void TKwPartColors::DescribeClass(TClassBuilder<TKwPartColors>&) {}

TColor TKwPartColors::GetColor(int Index) const {
    // An index outside the table gives clNone, so a caller need not know how many colours a
    // descendant has.
    return Index >= 0 && Index < static_cast<int>(FColors.size()) ? FColors[static_cast<size_t>(Index)] : clNone;
}

void TKwPartColors::SetColor(int Index, TColor Value) {
    // Indexes outside the table and unchanged values are ignored, which saves the repaint.
    if (Index < 0 || Index >= static_cast<int>(FColors.size()) || FColors[static_cast<size_t>(Index)] == Value) return;
    FColors[static_cast<size_t>(Index)] = Value;
    // The owner may be absent: TKwDateTimeEdit creates its colour sets without one, and there is
    // then nothing to repaint.
    if (FOwner) FOwner->Invalidate();
}

void TKwPartColors::Assign(TPersistent* Source) {
    // Colours are matched by index alone, so the source has to be of the same class or a
    // descendant; the third colour of a calendar is not the third of a clock face. Anything else
    // is left to the base class.
    if (auto* s = dynamic_cast<TKwPartColors*>(Source); s && s->ClassType()->InheritsFrom(ClassType())) {
        for (int i = 0; i < static_cast<int>(FColors.size()); ++i) SetColor(i, s->GetColor(i));
        return;
    }
    TPersistent::Assign(Source);
}

namespace {
// Names and defaults run in parallel: the same index stands for the same colour in both arrays and
// in FColors. The count also appears in DescribeClass and has to follow when a colour is added.
const char* const ClockFaceColorNames[5] = {"Face", "Hands", "Numbers", "HourTicks", "MinuteTicks"};
const TColor ClockFaceColorDefaults[5] = {clBtnFace, clWindowText, clWindowText, clBtnShadow, clWindowText};
}  // namespace

namespace {
// The calendar and the time picker draw every pixel themselves: the framed
// panel's caption, grid, gradient, text layout and docking are no settings of
// theirs (a caption or a grid read from a form was painted over the days).
void WithdrawPanelProperties(TClass Class) {
    // Works by name on the given class. DescribeClass calls it before publishing its own
    // properties, so what the class publishes itself afterwards stands.
    for (const char* name :
         {"Caption", "FullRepaint", "Locked", "AlignmentVertical", "GradientColorStyle", "GradientColorStart",
          "GradientColorStop", "GradientDirection", "GridColor", "GridStyle", "GridXSize", "GridYSize",
          "PaintClientArea", "ShowGrid", "Transparent", "TextMargin", "TextMarginVertical", "WordWrap", "VisualStyle",
          "ShowDockClientCaptions", "DockSite", "UseDockManager", "Action", "OnPaint", "OnResize", "OnCanResize",
          "OnConstrainedResize", "OnMouseEnter", "OnMouseLeave", "OnMouseWheel", "OnMouseWheelDown",
          "OnMouseWheelUp", "OnDockOver", "OnDockDrop", "OnUnDock", "OnGetSiteInfo"})
        WithdrawPublishedProperty(Class, name);
}
}  // namespace

KW_IMPLEMENT_CLASS(TKwClockFaceColors)
void TKwClockFaceColors::DescribeClass(TClassBuilder<TKwClockFaceColors>& c) {
    DescribeColors(c, ClockFaceColorNames, ClockFaceColorDefaults, std::make_index_sequence<5>());
}

TKwClockFaceColors::TKwClockFaceColors(TControl* Owner)
    : TKwPartColors(Owner, std::vector<TColor>(std::begin(ClockFaceColorDefaults), std::end(ClockFaceColorDefaults))) {}

KW_IMPLEMENT_CLASS(TKwTimePicker)
void TKwTimePicker::DescribeClass(TClassBuilder<TKwTimePicker>& c) {
    using T = TKwTimePicker;
    // Always painted through a bitmap of its own: not a setting.
    WithdrawPublishedProperty(StaticClass(), "DoubleBuffered");
    WithdrawPanelProperties(StaticClass());
    c.Property("Time", &T::Time, &T::SetTime).NoDefault().AsDate();
    c.Property("Format", &T::TimeFormat, &T::SetFormat);
    c.Property("ShowTime", &T::ShowTime, &T::SetShowTime).Default(true);
    c.Property("ShowSetButton", &T::ShowSetButton, &T::SetShowSetButton).Default(false);
    c.Property("CaptionAM", &T::CaptionAM, &T::SetCaptionAM);
    c.Property("CaptionPM", &T::CaptionPM, &T::SetCaptionPM);
    c.Property("CaptionSet", &T::CaptionSet, &T::SetCaptionSet);
    // Published without a setter, because nothing that is painted depends on it; GetMinuteFromXY
    // reads it at the next use of the mouse.
    c.Property("RestrictMinutes", &T::RestrictMinutes).Default(false);
    c.Property("RestrictMinutesBy", &T::RestrictMinutesBy, &T::SetRestrictMinutesBy).Default(5);
    c.Property("ShowHowToUseHint", &T::ShowHowToUseHint).Default(true);
    c.Property("HowToUseMsg", &T::HowToUseMsg);
    c.Property("ButtonColor", &T::ButtonColor, &T::SetButtonColor).Default(clBtnFace);
    c.Property("ButtonFontColor", &T::ButtonFontColor, &T::SetButtonFontColor).Default(clWindowText);
    c.Property("ClockFaceColors", &T::ClockFaceColors, &T::SetClockFaceColors);
    c.Property("ThemeAware", &T::ThemeAware, &T::SetThemeAware).Default(true);
    // Restated here because the picker's constructor departs from the panel base: a lowered frame
    // in place of a raised one, and a colour adjustment of 0 in place of 30.
    c.Property("BorderOuter", &T::BorderOuter, &T::SetBorderOuter).Default(fsLowered);
    c.Property("Color", &T::Color, &T::SetColor).Default(clWindow);
    c.Property("FlatColorAdjustment", &T::FlatColorAdjustment, &T::SetFlatColorAdjustment).Default(0);
    c.Property("AutoSize", &T::AutoSize, &T::SetAutoSize).Default(true);
    c.Property("TabStop", &T::TabStop, &T::SetTabStop).Default(true);
    c.Property("OnChange", &T::OnChange);
    c.Property("OnSetBtnClick", &T::OnSetBtnClick);
    c.Property("OnSetTime", &T::OnSetTime);
}

namespace {
// Registers the classes during static initialisation, so that a form being loaded can create them
// by name. The comma expression only supplies a value for the constant.
const bool gPickerRegistered = (RegisterClasses({TKwTimePicker::StaticClass(), TKwPopupPanel::StaticClass(),
                                                  TKwCustomPopup::StaticClass(), TKwPopup::StaticClass()}),
                                 true);
constexpr double ClockPi = 3.14159265358979323846;
// nearbyint follows the current rounding mode, which by default rounds halves to the even
// neighbour: 2.5 gives 2 and 3.5 gives 4.
int RoundHalfEven(double v) { return static_cast<int>(std::nearbyint(v)); }
}  // namespace

TKwTimePicker::TKwTimePicker(TComponent* AOwner)
    : TKwCustomPanel(AOwner), FColors(std::make_unique<TKwClockFaceColors>(this)) {
    // The picker draws its whole surface, so it takes no child controls and does not let its name
    // become its caption.
    ControlStyle >> csAcceptsControls;
    ControlStyle >> csSetCaption;
    FColor = clWindow;
    FParentColor = false;
    FFlatColorAdjustment = 0;
    FBorderOuter = fsLowered;
    SetTabStop(true);
    DoubleBuffered = true;
    FWidth = 160;
    FHeight = 190;
    FAutoSize = true;
    FHintTimer = new TTimer(this);
    // The timer stays off until DoHint shows the hint window, and it is switched off again when
    // the pointer leaves the face.
    FHintTimer->SetEnabled(false);
    FHintTimer->SetInterval(1000);
    FHintTimer->SetOnTimer(TNotifyEvent(this, &TKwTimePicker::CheckHintWindowHandler));
    // 160 x 190 is only the start: the picker takes its automatic size at once.
    AdjustSize();
}

TKwTimePicker::~TKwTimePicker() = default;

// FTime is a fraction such as 420 / 1440, and multiplying it back may land a hair below the whole
// hour. The small addition keeps 7:00 from reading as 6, and the remainder turns a rounded-up 24
// into 0.
int TKwTimePicker::Hours() const { return static_cast<int>(std::floor(FTime * 24 + 1e-9)) % 24; }
int TKwTimePicker::Minutes() const {
    // Same guard as in Hours, counted in minutes of the day; the remainder drops the hours.
    const long long total = static_cast<long long>(std::floor(FTime * 1440 + 1e-6));
    return static_cast<int>(total % 60);
}

void TKwTimePicker::AdjustClientRect(TRect& Rect) {
    inherited::AdjustClientRect(Rect);
    FixClientRect(Rect, false);
}

void TKwTimePicker::SetTime(TDateTime T) {
    // The time of day to the millisecond, seconds included: a time with
    // seconds differs from the whole minute shown, and is reported.
    constexpr long long msPerDay = 86400000;
    // Subtracting the floor drops the date, also for negative values, so 45000.5 becomes 43200000,
    // which is noon. The final remainder turns a fraction that rounds up to a full day into
    // midnight.
    const long long ms = std::llround((T - std::floor(T)) * msPerDay) % msPerDay;
    // FTime holds whole minutes only. While 9:30 is shown, setting 9:30:15 compares 34215000 with
    // 34200000, so it goes on and is reported although the stored time is again 9:30.
    if (ms == std::llround(FTime * 1440) * 60000) return;
    const long long minutes = ms / 60000;
    FTime = static_cast<double>(minutes) / 1440.0;
    // Keeps the AM/PM flag in step with the time: from minute 720 on, the division gives 12 or
    // more.
    FPM = minutes / 60 > 11;
    // The new time stays even if Changed raises. The picker is repainted on that path too, so that
    // it shows what it holds.
    try {
        Changed();
    } catch (...) {
        Invalidate();
        throw;
    }
    Invalidate();
}

void TKwTimePicker::SetHour(int H) {
    // H comes from the face as 1 to 12 and FPM tells the half of the day: 3 in the afternoon
    // becomes 15, 12 in the morning becomes 0, and 12 in the afternoon stays 12.
    if (FPM && H < 12) H += 12;
    if (!FPM && H == 12) H = 0;
    SetTime((H * 60 + Minutes()) / 1440.0);
}

// The hour is taken from the current time, so a caller that moves the hour as well has to do that
// first.
void TKwTimePicker::SetMinutes(int M) { SetTime((Hours() * 60 + M) / 1440.0); }

void TKwTimePicker::ChangeToAM() {
    // The guard matters for the arithmetic too: with FPM set the hour is at least 12, so
    // subtracting 12 cannot go below midnight. 15:20 becomes 3:20.
    if (!FPM) return;
    FPM = false;
    SetTime(((Hours() - 12) * 60 + Minutes()) / 1440.0);
}

void TKwTimePicker::ChangeToPM() {
    // Mirror image of ChangeToAM: with FPM clear the hour is below 12, and adding 12 stays within
    // the day.
    if (FPM) return;
    FPM = true;
    SetTime(((Hours() + 12) * 60 + Minutes()) / 1440.0);
}

// Ten days' worth of minutes are added so that the remainder is taken of a positive number for
// steps backwards. One hour back from 0:10 is (-60 + 10 + 14400) % 1440 = 1390, which is 23:10.
void TKwTimePicker::AdjustHour(int N) { SetTime(((Hours() + N) * 60 + Minutes() + 1440 * 10) % 1440 / 1440.0); }
// Steps carry into the hour and wrap at midnight: one minute after 23:59 gives 0:00, and one
// before 0:00 gives 23:59.
void TKwTimePicker::AdjustMinute(int N) { SetTime(((Hours() * 60 + Minutes() + N) + 1440 * 10) % 1440 / 1440.0); }

void TKwTimePicker::SetShowTime(bool v) {
    if (v == FShowTime) return;
    FShowTime = v;
    Invalidate();
}

void TKwTimePicker::SetFormat(const AnsiString& Value) {
    if (Value == FTimeFormat) return;
    FTimeFormat = Value;
    Invalidate();
}

// Shared by the setters of the captions. The size is taken anew because CanAutoSize reckons with
// the length of the Set caption.
void TKwTimePicker::SetCaption(AnsiString& Field, const AnsiString& Value) {
    if (Value == Field) return;
    Field = Value;
    AdjustSize();
    Invalidate();
}

void TKwTimePicker::SetShowSetButton(bool v) {
    if (v == FShowSetButton) return;
    FShowSetButton = v;
    // A repaint is enough: CanAutoSize leaves room for the Set button whether it is shown or not.
    Invalidate();
}

// Lays out the time band at the top, the AM, PM and Set row at the bottom and the round face
// between them, and stores the rectangles in fields. Paint and MouseDown call it first; MouseMove
// and MouseUp then work with the stored rectangles. A one-pixel bitmap serves for measuring text
// without a window.
void TKwTimePicker::CalcRects() {
    TBitmap scratch;
    scratch.SetSize(1, 1);
    scratch.Canvas()->SetFont(Font());
    const int th = scratch.Canvas()->TextHeight("0") + 2;
    TRect r = ClientRect();
    AdjustClientRect(r);
    // With the time hidden the band gets no height but keeps a valid Bottom, from which the room
    // for the face is measured below.
    FTimeRect = FShowTime ? TRect(r.Left, r.Top, r.Right, th + 4) : TRect(r.Left, r.Top, r.Right, r.Top);
    // The row is th + 4 high and starts th + 9 above the lower edge, which leaves 5 pixels under
    // it.
    const int top = Height() - th - 9;
    // The extra 14 pixels hold the 13-pixel radio mark and one pixel of gap; Paint starts the
    // caption at the same offset.
    FAMRect = Bounds(5, top, scratch.Canvas()->TextWidth(AMText()) + 14, th + 4);
    FPMRect = Bounds(FAMRect.Right + 5, top, scratch.Canvas()->TextWidth(PMText()) + 14, th + 4);
    // Starts a third of the way into the room right of PM. With PM ending at 80 and a width of
    // 160, that is 80 + 75 / 3 = 105, and the button runs to 155.
    FSetRect = TRect(FPMRect.Right + (Width() - FPMRect.Right - 5) / 3, top, Width() - 5, FPMRect.Bottom);
    const int space = FAMRect.Top - FTimeRect.Bottom - 10;
    FCentre = TPoint((Width() - 10) / 2 + 5, FTimeRect.Bottom + space / 2 + 3);
    // The face must fit both ways. With the band ending at 20, the row starting at 150 and a width
    // of 160, the space is 120, the centre is 80, 83 and the radius is the smaller of 75 and 60.
    FRadius = std::min((Width() - 10) / 2, space / 2);
    FFaceRect = TRect(FCentre.x - FRadius, FCentre.y - FRadius, FCentre.x + FRadius, FCentre.y + FRadius);
}

// CanAutoSize replaces w and h with the size the contents need. With AutoSize that size is final;
// without it, it is the minimum. If 156 by 190 is needed and 300 by 100 is asked for, the results
// are 156 by 190 and 300 by 190.
void TKwTimePicker::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    int w = AWidth, h = AHeight;
    CanAutoSize(w, h);
    if (!AutoSize()) {
        w = std::max(w, AWidth);
        h = std::max(h, AHeight);
    }
    inherited::SetBounds(ALeft, ATop, w, h);
}

bool TKwTimePicker::CanAutoSize(int& NewWidth, int& NewHeight) {
    TBitmap scratch;
    scratch.SetSize(1, 1);
    scratch.Canvas()->SetFont(Font());
    const int cw = scratch.Canvas()->TextWidth("0"), tht = scratch.Canvas()->TextHeight("0");
    // The size follows from the font alone, and the incoming values are ignored. A text height of
    // 13 gives 14 * 13 + 8 = 190.
    NewHeight = 14 * tht + 8;
    // Room for the Set button: a fixed 24 characters for the built-in caption, otherwise twice the
    // caption's length plus two. With characters 6 wide, "OK" needs 2 * 6 * 4 = 48, so the other
    // term of the maximum, 156, decides the width.
    const int second = FCaptionSet.IsEmpty() ? 24 * cw : 2 * cw * (FCaptionSet.Length() + 2);
    NewWidth = std::max(13 * cw + 78, 12 * cw + second);
    return true;
}

namespace {
// Clockwise screen angle from 3 o'clock, in [0, 2 pi).
double NormalizedArcTan(double dx, double dy) {
    // atan only tells half the circle, so the signs of dx and dy restore the rest. Screen y grows
    // downwards, which makes the angle run clockwise: -1, 0 gives pi, nine o'clock, and 1, -1
    // gives 7/4 pi. dx must not be 0; both callers deal with that case first.
    double a = std::atan(dy / dx);
    if (dx > 0 && dy < 0) a += 2 * ClockPi;
    if (dx < 0) a += ClockPi;
    return a;
}
}  // namespace

int TKwTimePicker::GetHourFromXY(int X, int Y) const {
    const int dx = X - FCentre.x, dy = Y - FCentre.y;
    // Straight above or below the centre there is no quotient to take an angle from. The centre
    // itself counts as 12.
    if (dx == 0) return dy <= 0 ? 12 : 6;
    double a = NormalizedArcTan(dx, dy) + ClockPi / 3;
    if (a > 2 * ClockPi) a -= 2 * ClockPi;
    for (int h = 1; h <= 12; ++h)
        if (a < h * ClockPi / 6 - ClockPi / 12) return h;
    return 12;
}

int TKwTimePicker::GetMinuteFromXY(int X, int Y, bool Restrict) const {
    const int dx = X - FCentre.x, dy = Y - FCentre.y;
    // Stays 0 when the loop finds no sector, which is right for the last three degrees before
    // twelve: they belong to minute 0 of the next round.
    int minute = 0;
    if (dx == 0) {
        minute = dy <= 0 ? 0 : 30;
    } else {
        // A quarter turn is added so that the angle counts from twelve o'clock. A point due right
        // has 0 + 90 = 90 degrees; the first v with 90 below 6 * v - 3 is 16, which gives minute
        // 15.
        double a = NormalizedArcTan(dx, dy) + ClockPi / 2;
        if (a > 2 * ClockPi) a -= 2 * ClockPi;
        for (int v = 1; v <= 60; ++v)
            if (a < v * ClockPi / 30 - ClockPi / 60) {
                minute = v - 1;
                break;
            }
    }
    if (RestrictMinutes || Restrict) {
        const int by = FRestrictMinutesBy;
        // Rounds to the nearest step: with steps of 5, minute 13 gives 13 / 60 * 12 = 2.6, rounded
        // to 3, hence 15. The step has to be at least 1, as 60 is divided by it.
        minute = by * RoundHalfEven(minute / 60.0 * (60 / by));
        // Minute 58 rounds up to 60, which is the 0 at the top of the face; the hour is not
        // touched here.
        if (minute >= 60) minute = 0;
    }
    return minute;
}

bool TKwTimePicker::InFace(int X, int Y) const {
    // Tests the square around the face, so its corners count as well. Right and bottom edges lie
    // outside.
    return X >= FFaceRect.Left && X < FFaceRect.Right && Y >= FFaceRect.Top && Y < FFaceRect.Bottom;
}

// A press on the face sets the hour (left button) or the minute (right button) at once and starts
// a drag. A press on AM, PM or Set is only noted, and MouseUp carries it out.
void TKwTimePicker::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    inherited::MouseDown(Button, Shift, X, Y);
    // As part of a drop-down the picker must not take the focus, and in the designer a click
    // selects the control instead.
    if (!ComponentState().Contains(csDesigning) && !IsPopup && CanFocus()) SetFocus();
    // Size or font may have changed since the last painting, and the hit tests below need
    // rectangles that match.
    CalcRects();
    const TPoint p(X, Y);
    auto in = [&](const TRect& r) { return p.x >= r.Left && p.x < r.Right && p.y >= r.Top && p.y < r.Bottom; };
    if (Button == mbRight) {
        FRightDown = true;
        if (InFace(X, Y)) {
            FDragging = true;
            const int m = GetMinuteFromXY(X, Y, Shift.Contains(ssCtrl));
            // The starting point for MouseMove, which works out from it whether the hand has
            // crossed twelve.
            FLastMinute = m;
            SetMinutes(m);
        }
    } else if (Button == mbLeft) {
        FLeftDown = true;
        if (in(FAMRect))
            FAMPressed = true;
        else if (in(FPMRect))
            FPMPressed = true;
        else if (FShowSetButton && in(FSetRect))
            FSetPressed = true;
        else if (InFace(X, Y)) {
            FDragging = true;
            SetHour(GetHourFromXY(X, Y));
        }
    } else {
        // Other buttons change nothing, so they cause no repaint either.
        return;
    }
    Invalidate();
}

void TKwTimePicker::SetButtonColor(TColor Value) {
    if (Value == FButtonColor) return;
    FButtonColor = Value;
    Invalidate();
}

void TKwTimePicker::SetButtonFontColor(TColor Value) {
    if (Value == FButtonFontColor) return;
    FButtonFontColor = Value;
    Invalidate();
}

void TKwTimePicker::SetThemeAware(bool Value) {
    if (Value == FThemeAware) return;
    FThemeAware = Value;
    Invalidate();
}

AnsiString TKwTimePicker::HowToUseText() const {
    // A text supplied by the program replaces the built-in one. In the built-in text the number is
    // the step that the Ctrl key applies in GetMinuteFromXY.
    if (!HowToUseMsg.IsEmpty()) return HowToUseMsg;
    return Format("Left-click to set Hour\rRight-click to set Minute\r    Ctrl key restricts to %d minutes",
                  FRestrictMinutesBy);
}

void TKwTimePicker::DoHint(int X, int Y) {
    // Shows the hint while the pointer is over the face and the program is active; in every other
    // case it falls through to the part that takes the hint away.
    if (!IsDesigning() && InFace(X, Y) && Application->Active()) {
        // Created at the first use and then kept. ReleaseHint gives up only its handle, so the
        // object can be shown again.
        if (!FHintWindow) {
            FHintWindow = new THintWindow(this);
            FHintWindow->SetColor(Application->HintColor);
        }
        const AnsiString text = HowToUseText();
        TRect r = FHintWindow->CalcHintRect(Screen ? Screen->Width() : 1024, text, nullptr);
        const TPoint at = ClientToScreen(TPoint(0, Height()));
        r = TRect(at.x, at.y, at.x + r.Width(), at.y + r.Height());
        const bool shown = FHintWindow->HandleAllocated() && IsWindowVisible(FHintWindow->WindowHandle());
        // Called for every move of the mouse, so the window is activated again only when it is
        // hidden or no longer in the right place.
        if (!shown || FHintWindow->BoundsRect() != r) {
            FHintWindow->ActivateHint(r, text);
            FHintTimer->SetEnabled(true);
        }
        return;
    }
    FHintTimer->SetEnabled(false);
    ReleaseHint();
    Repaint();
}

void TKwTimePicker::ReleaseHint() {
    if (FHintWindow) FHintWindow->ReleaseHandle();
}

// Once a second while the hint shows: the pointer may have left without a move here.
void TKwTimePicker::CheckHintWindowHandler(TObject*) {
    POINT p;
    GetCursorPos(&p);
    const TPoint local = ScreenToClient(TPoint(p.x, p.y));
    if (InFace(local.x, local.y)) return;
    FHintTimer->SetEnabled(false);
    ReleaseHint();
    Repaint();
}

void TKwTimePicker::MouseMove(TShiftState Shift, int X, int Y) {
    if (ShowHowToUseHint) DoHint(X, Y);
    inherited::MouseMove(Shift, X, Y);
    // Moves outside the face are ignored without ending the drag, which goes on when the pointer
    // returns.
    if (!FDragging || !InFace(X, Y)) return;
    if (FLeftDown) {
        SetHour(GetHourFromXY(X, Y));
    } else if (FRightDown) {
        const int m = GetMinuteFromXY(X, Y, Shift.Contains(ssCtrl));
        // The hand took the shorter way round from the last minute: past
        // twelve the hour follows it, forward or back; past six it stays.
        const int turned = FLastMinute + (m - FLastMinute + 90) % 60 - 30;
        // From minute 58 to 2, (2 - 58 + 90) % 60 - 30 is 4, so turned is 62 and the hour goes
        // forward. From 2 to 58 the step is -4, turned is -2 and the hour goes back. From 29 to 31
        // it is 31 and the hour stays.
        if (turned >= 60) AdjustHour(1);
        if (turned < 0) AdjustHour(-1);
        FLastMinute = m;
        // The hour has been moved before this, so a hand passing twelve takes 9:58 first to 10:58
        // and then to 10:02. Changed runs for both steps.
        SetMinutes(m);
    }
}

// Completes what MouseDown began. AM, PM and Set act only when the button is released over the
// same rectangle in which it was pressed; a drag ends with the value under the pointer.
void TKwTimePicker::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    inherited::MouseUp(Button, Shift, X, Y);
    const TPoint p(X, Y);
    auto in = [&](const TRect& r) { return p.x >= r.Left && p.x < r.Right && p.y >= r.Top && p.y < r.Bottom; };
    if (Button == mbLeft && FLeftDown) {
        if (FAMPressed && in(FAMRect))
            ChangeToAM();
        else if (FPMPressed && in(FPMRect))
            ChangeToPM();
        else if (FSetPressed && in(FSetRect))
            SetBtnClick();
        else if (FDragging && InFace(X, Y)) {
            // Read once more at the point of release, and OnSetTime comes after it, so its handler
            // sees the final hour.
            SetHour(GetHourFromXY(X, Y));
            OnSetTime(this);
        }
    } else if (Button == mbRight && FRightDown && FDragging && InFace(X, Y)) {
        SetMinutes(GetMinuteFromXY(X, Y, Shift.Contains(ssCtrl)));
        OnSetTime(this);
    }
    if (Button == mbRight) FRightDown = false;
    // Letting go of any button ends the drag and drops the pressed marks, whether or not something
    // was carried out.
    FLeftDown = FAMPressed = FPMPressed = FSetPressed = FDragging = false;
    Invalidate();
}

void TKwTimePicker::KeyDown(Word& Key, TShiftState Shift) {
    // The inherited call comes first, so a key handler can set Key to 0 and keep the picker from
    // acting on it.
    inherited::KeyDown(Key, Shift);
    switch (Key) {
    case VK_RETURN:
        // Enter stands for the Set button and does nothing while that button is not shown.
        if (FShowSetButton) SetBtnClick();
        break;
    case VK_PRIOR: AdjustHour(1); break;
    case VK_NEXT: AdjustHour(-1); break;
    case VK_UP: AdjustMinute(1); break;
    case VK_DOWN: AdjustMinute(-1); break;
    default: break;
    }
}

void TKwTimePicker::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    // Asks for the arrow keys, which a form would otherwise use to move the focus between
    // controls; KeyDown steps the minutes with them.
    case WM_GETDLGCODE: Message.Result = DLGC_WANTARROWS; return;
    case CM_DIALOGCHAR:
        if (Enabled()) {
            const Word key = static_cast<Word>(Message.WParam);
            // The captions are tried in the order AM, PM, Set, so the first one carrying the
            // accelerator gets it. A Result of 1 reports the key as handled.
            if (IsAccel(key, AMText())) {
                ChangeToAM();
                Message.Result = 1;
                return;
            }
            if (IsAccel(key, PMText())) {
                ChangeToPM();
                Message.Result = 1;
                return;
            }
            if (IsAccel(key, SetText())) {
                SetBtnClick();
                Message.Result = 1;
                return;
            }
        }
        break;
    case CM_FONTCHANGED:
        // The new font has to be in place before AdjustSize measures with it.
        inherited::Dispatch(Message);
        AdjustSize();
        Invalidate();
        return;
    case CM_MOUSEENTER:
        inherited::Dispatch(Message);
        // The pointer can enter straight onto the face, so the hint is tried without waiting for
        // the first move.
        if (ShowHowToUseHint) {
            POINT p;
            GetCursorPos(&p);
            const TPoint local = ScreenToClient(TPoint(p.x, p.y));
            DoHint(local.x, local.y);
        }
        return;
    case CM_MOUSELEAVE:
        inherited::Dispatch(Message);
        ReleaseHint();
        return;
    default: break;
    }
    inherited::Dispatch(Message);
}

void TKwTimePicker::Paint() {
    // The panel base paints frame and background; everything below is drawn over it.
    inherited::Paint();
    CalcRects();
    TCanvas* c = Canvas();
    c->SetFont(Font());
    // The three flat frame styles leave the time band and the Set button without a raised edge.
    const bool flat = FBorderOuter == fsFlat || FBorderOuter == fsFlatBold || FBorderOuter == fsFlatRounded;
    if (FShowTime) {
        TRect band = FTimeRect;
        if (!flat) band = DrawBorder(c, band, fsPopup);
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(FButtonColor);
        c->FillRect(band);
        c->Brush()->SetStyle(bsClear);
        c->Font()->SetColor(FButtonFontColor);
        // A copy, because CanvasDrawText takes its rectangle by reference. The whole band is used
        // and not the part inside the border, so the text is centred in the same way with and
        // without one.
        TRect text = FTimeRect;
        CanvasDrawText(c, FormatDateTime(FTimeFormat.IsEmpty() ? AnsiString("h:mm ampm") : FTimeFormat, FTime), text,
                       DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    DrawClock(FFaceRect, FCentre, FRadius);
    c->Pen()->SetColor(FFlatColor);
    c->MoveTo(5, FAMRect.Top - 5);
    c->LineTo(Width() - 5, FAMRect.Top - 5);
    for (int i = 0; i < 2; ++i) {
        const TRect r = i == 0 ? FAMRect : FPMRect;
        // True for the first caption in the morning and for the second in the afternoon, so
        // exactly one of the two marks is filled.
        const bool marked = (i == 1) == FPM;
        const TRect glyph = Bounds(r.Left, r.Top + (r.Height() - 13) / 2, 13, 13);
        DrawRadioButton(c, glyph, marked, bdsNormal, false, htsFrame, FFlatColor, clHighlight, clWindow, clWindow,
                        clBtnFace, clNone, clNone, Color(), false, clNone, false, false, clNone);
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(Color());
        c->Font()->SetColor(Font()->Color());
        TRect text(r.Left + 14, r.Top, r.Right, r.Bottom);
        CanvasDrawText(c, i == 0 ? AMText() : PMText(), text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    if (FShowSetButton) {
        c->SetFont(Font());   // not the clock numbers' bold
        // The button is drawn pressed only while the left button that went down on it is still
        // held.
        DrawCalendarButtonFace(c, FSetRect, SetText(), FThemeAware, FSetPressed && FLeftDown, flat, FButtonFontColor,
                               FButtonColor);
    }
}

// DrawClock gives the face a darker outline while the picker has the focus, so gaining or losing
// it calls for a repaint.
void TKwTimePicker::DoEnter() {
    inherited::DoEnter();
    Invalidate();
}

void TKwTimePicker::DoExit() {
    inherited::DoExit();
    Invalidate();
}

// Draws the face, the numbers, the ticks and the hands around C, with lengths given as fractions
// of R so that the clock scales with the picker.
void TKwTimePicker::DrawClock(TRect Rect, TPoint C, int R) {
    TCanvas* c = Canvas();
    const TColor face = FColors->Face();
    c->Pen()->SetColor(Focused() ? DarkerColor(face, 40) : face);
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(face);
    c->Ellipse(Rect);
    auto at = [&](double v, int n, int L) {
        // Turns step v of n into an angle, with v = 0 at the top and growing clockwise. Step 3 of
        // 12 gives angle 0, a point L pixels right of the centre.
        const double a = v * 2 * ClockPi / n - ClockPi / 2;
        return TPoint(C.x + RoundHalfEven(L * std::cos(a)), C.y + RoundHalfEven(L * std::sin(a)));
    };
    c->Font()->SetStyle(TFontStyles{fsBold});
    // At least 1, since a font height of 0 would ask the platform for its default size in place of
    // a tiny one.
    c->Font()->SetHeight(std::max(1, RoundHalfEven(0.2 * R)));
    c->Font()->SetColor(FColors->Numbers());
    c->Brush()->SetStyle(bsClear);
    const int half = c->TextHeight("0") / 2;
    for (int i = 1; i <= 12; ++i) {
        const TPoint p = at(i, 12, RoundHalfEven(0.75 * R));
        const AnsiString s = IntToStr(i);
        c->TextOut(p.x - c->TextWidth(s) / 2, p.y - half, s);
    }
    c->Brush()->SetStyle(bsSolid);
    // Half the side of an hour tick. At a radius of 60 it is 1, and since FillRect leaves out the
    // right and bottom edges, the + 1 below makes a square of 3 pixels.
    const int e = RoundHalfEven(0.02 * R);
    for (int i = 1; i <= 60; ++i) {
        const TPoint p = at(i, 60, RoundHalfEven(0.92 * R));
        if (i % 5 == 0) {
            c->Brush()->SetColor(FColors->HourTicks());
            c->FillRect(TRect(p.x - e, p.y - e, p.x + e + 1, p.y + e + 1));
        } else {
            c->SetPixels(p.x, p.y, FColors->MinuteTicks());
        }
    }
    const int hours = Hours() % 12, minutes = Minutes();
    // A hand is a four-cornered shape: from the centre out to two points beside the axis at
    // distance base, then on to the tip. wv is the step at right angles to the axis that gives the
    // hand its width.
    auto hand = [&](double a, int base, int tip) {
        const int w = RoundHalfEven(0.04 * R);
        const TPoint wv(RoundHalfEven(w * std::cos(a + ClockPi / 2)), RoundHalfEven(w * std::sin(a + ClockPi / 2)));
        const TPoint b(C.x + RoundHalfEven(base * std::cos(a)), C.y + RoundHalfEven(base * std::sin(a)));
        const TPoint t(C.x + RoundHalfEven(tip * std::cos(a)), C.y + RoundHalfEven(tip * std::sin(a)));
        const TPoint pts[4] = {C, TPoint(b.x - wv.x, b.y - wv.y), t, TPoint(b.x + wv.x, b.y + wv.y)};
        c->Polygon(pts, 4);
    };
    c->Pen()->SetColor(FColors->Hands());
    c->Brush()->SetColor(FColors->Hands());
    hand(minutes * ClockPi / 30 - ClockPi / 2, RoundHalfEven(0.25 * R), RoundHalfEven(0.8 * R));
    // The hour hand moves on with the minutes: at 3:30 it stands 15 degrees past three, halfway to
    // four.
    hand(hours * ClockPi / 6 + minutes * ClockPi / 360 - ClockPi / 2, RoundHalfEven(0.15 * R), RoundHalfEven(0.5 * R));
}

// ===========================================================================
// The calendar

Cardinal DaysToBitmask(std::initializer_list<Byte> Days) {
    // Day d sits in bit d - 1, the layout that Paint tests for bold days. {1, 15, 31} gives
    // 0x40004001. Values outside 1 to 31 are left out, which keeps the shift within the 32 bits.
    Cardinal mask = 0;
    for (Byte d : Days)
        if (d >= 1 && d <= 31) mask |= Cardinal(1) << (d - 1);
    return mask;
}

void DrawCalendarButtonFace(TCanvas* Canvas, TRect R, const AnsiString& Caption, bool, bool Pressed, bool Flat,
                            TColor FontColor, TColor FaceColor) {
    // Visual styles are never active here, so the theme flag changes nothing.
    TRect inner;
    // With the system face colour the borders use the system edge colours; with any other colour
    // they are derived from FaceColor, so that the edge matches the button. Each of the three
    // helpers returns the rectangle left inside its border.
    if (FaceColor == clBtnFace)
        inner = Pressed ? DrawButtonBorder(Canvas, R, true) : Flat ? DrawBorder(Canvas, R, fsFlat) : DrawCtl3DBorder(Canvas, R, false);
    else
        inner = Pressed ? DrawColorButtonBorder(Canvas, R, FaceColor, true)
                : Flat  ? DrawColorBorder(Canvas, R, FaceColor, fsFlat)
                        : DrawColorButtonBorder(Canvas, R, FaceColor, false);
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(FaceColor);
    Canvas->FillRect(inner);
    TRect text = inner;
    // Moving only the left and top edges by 2 shifts the centred caption by one pixel right and
    // down, which makes the button look pressed.
    if (Pressed) {
        text.Left += 2;
        text.Top += 2;
    }
    Canvas->Brush()->SetStyle(bsClear);
    Canvas->Font()->SetColor(FontColor);
    CanvasDrawText(Canvas, Caption, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // Leaves the brush solid again for the painting that follows in the callers.
    Canvas->Brush()->SetStyle(bsSolid);
}

namespace {
// Runs in parallel with the defaults below and with the indexes of FColors, in the same way as the
// clock face colours.
const char* const CalendarColorNames[7] = {"Days",  "FillDays", "DaysOfWeek", "Lines", "SelectedDateBack",
                                           "SelectedDateFore", "TodaysDateFrame"};
const TColor CalendarColorDefaults[7] = {clWindowText, clBtnShadow,     clWindowText, clBtnShadow,
                                         clHighlight,  clHighlightText, static_cast<TColor>(128)};
}  // namespace

KW_IMPLEMENT_CLASS(TKwCalendarColors)
void TKwCalendarColors::DescribeClass(TClassBuilder<TKwCalendarColors>& c) {
    DescribeColors(c, CalendarColorNames, CalendarColorDefaults, std::make_index_sequence<7>());
}

TKwCalendarColors::TKwCalendarColors(TControl* Owner)
    : TKwPartColors(Owner, std::vector<TColor>(std::begin(CalendarColorDefaults), std::end(CalendarColorDefaults))) {}

KW_IMPLEMENT_CLASS(TKwYearSpinner)
void TKwYearSpinner::DescribeClass(TClassBuilder<TKwYearSpinner>&) {}

// Stays hidden and outside the tab order until the calendar shows it over the year in its header.
// The range set here holds only while the calendar has no limits of its own.
TKwYearSpinner::TKwYearSpinner(TComponent* AOwner) : TKwSpinner(AOwner) {
    SetVisible(false);
    SetTabStop(false);
    SetMin(0);
    SetMax(9999);
    SetShowFocusRect(false);
}

void TKwYearSpinner::CreateParams(TCreateParams& Params) {
    inherited::CreateParams(Params);
    Params.WindowClass.style |= CS_SAVEBITS;
}

void TKwYearSpinner::KeyPress(char& Key) {
    // Enter and Escape both just put the spinner away. The steps have moved the view as they were
    // made, so there is nothing to confirm or undo. Key is zeroed so that it is not processed any
    // further.
    if (Key == '\r' || Key == 27) {
        Key = 0;
        if (Calendar) Calendar->HideYearSpinner();
        return;
    }
    if (Key == '\t') {
        Key = 0;
        return;
    }
    inherited::KeyPress(Key);
}

void TKwYearSpinner::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CN_KEYDOWN:
        if (Message.WParam == VK_ESCAPE) {
            if (Calendar) Calendar->HideYearSpinner();
            Message.Result = 1;
            return;
        }
        if (Message.WParam == 67) {
            Message.Result = 1;
            return;
        }
        break;
    case WM_KILLFOCUS:
        // The base finishes with the loss of focus before the calendar hides the spinner.
        // HideYearSpinner lowers its flag first, so messages caused by the hiding come back to it
        // without effect.
        inherited::Dispatch(Message);
        if (Calendar) Calendar->HideYearSpinner();
        return;
    case CM_CANCELMODE:
        // The message carries the control that was clicked; a click on the spinner itself must not
        // close it.
        if (reinterpret_cast<TControl*>(Message.LParam) != this && Calendar) Calendar->HideYearSpinner();
        break;
    default: break;
    }
    inherited::Dispatch(Message);
}

// The calendar keeps three dates: FDate is the selected day with 0 for none, FViewDate the first
// day of the month shown, and FGridStart the day in the first of the 42 cells. CalcAreas gives the
// layout that painting and hit testing share. FOverArea and FPressedArea drive buttons and clicks,
// with caFillDays standing for no area at all.
KW_IMPLEMENT_CLASS(TKwCalendar)
void TKwCalendar::DescribeClass(TClassBuilder<TKwCalendar>& c) {
    using T = TKwCalendar;
    // Always painted through a bitmap of its own: not a setting.
    WithdrawPublishedProperty(StaticClass(), "DoubleBuffered");
    WithdrawPanelProperties(StaticClass());
    // Uses the setter that raises for a date outside the limits; SetDate, used by keys and code,
    // ignores such a date silently.
    c.Property("Date", &T::Date, &T::SetDateProperty).NoDefault().AsDate();
    c.Property("MinDate", &T::MinDate, &T::SetMinDate).Default(0.0).AsDate();
    c.Property("MaxDate", &T::MaxDate, &T::SetMaxDate).Default(0.0).AsDate();
    c.Property("FirstDayOfWeek", &T::FirstDayOfWeek, &T::SetFirstDayOfWeek).Default(fdowLocale);
    c.Property("Elements", &T::Elements, &T::SetElements).Default(DefaultCalendarElements);
    c.Property("ShowDays", &T::ShowDays, &T::SetShowDays).Default(true);
    c.Property("ButtonColor", &T::ButtonColor, &T::SetButtonColor).Default(clBtnFace);
    c.Property("ButtonFontColor", &T::ButtonFontColor, &T::SetButtonFontColor).Default(clWindowText);
    c.Property("CaptionTodayBtn", &T::CaptionTodayBtn, &T::SetCaptionTodayBtn);
    c.Property("CaptionClearBtn", &T::CaptionClearBtn, &T::SetCaptionClearBtn);
    c.Property("CalendarColors", &T::CalendarColors, &T::SetCalendarColors);
    c.Property("ThemeAware", &T::ThemeAware, &T::SetThemeAware).Default(true);
    c.Property("AutoSize", &T::AutoSize, &T::SetAutoSize).Default(true);
    // Always stored: a calendar is made with the lowered frame, so leaving out
    // a status frame would load the lowered one back.
    c.Property("BorderOuter", &T::BorderOuter, &T::SetBorderOuter).NoDefault();
    c.Property("Color", &T::Color, &T::SetColor).Default(clWindow);
    c.Property("FlatColorAdjustment", &T::FlatColorAdjustment, &T::SetFlatColorAdjustment).Default(0);
    c.Property("TabStop", &T::TabStop, &T::SetTabStop).Default(true);
    c.Property("ParentCtl3D", &T::ParentCtl3D).Default(true);
    c.Property("OnChange", &T::OnChange);
    c.Property("OnGetBoldDays", &T::OnGetBoldDays);
    c.Property("OnGetDayFormat", &T::OnGetDayFormat);
    c.Property("OnGetWeekNumber", &T::OnGetWeekNumber);
    c.Property("OnViewDateChange", &T::OnViewDateChange);
    c.Property("OnToday", &T::OnToday);
    c.Property("OnClear", &T::OnClear);
}

namespace {
const bool gCalendarRegistered =
    (RegisterClasses({TKwCalendar::StaticClass(), TKwYearSpinner::StaticClass()}), true);
constexpr UINT_PTR CalendarTimerId = 1;
// Left and top edges belong to the rectangle, right and bottom edges do not, so a point on the
// border of two neighbouring cells hits just one of them.
bool Inside(const TRect& r, TPoint p) { return p.x >= r.Left && p.x < r.Right && p.y >= r.Top && p.y < r.Bottom; }
double WholeDays(TDateTime d) { return std::trunc(d); }
}  // namespace

TKwCalendar::TKwCalendar(TComponent* AOwner)
    : TKwCustomPanel(AOwner), FColors(std::make_unique<TKwCalendarColors>(this)) {
    ControlStyle >> csAcceptsControls;
    ControlStyle >> csSetCaption;
    ControlStyle >> csNoStdEvents;
    ControlStyle << csReflector;
    // In the designer the calendar starts without a date; at run time it starts on today.
    if (ComponentState().Contains(csDesigning))
        FDate = 0;
    else
        FDate = WholeDays(::Date());
    FWidth = 147;
    FHeight = 159;
    FColor = clWindow;
    FParentColor = false;
    FFlatColorAdjustment = 0;
    FBorderOuter = fsLowered;
    SetTabStop(true);
    DoubleBuffered = true;
    FAutoSize = true;
    // The grid needs a resolved first day before the window exists: Monday
    // until CreateWnd reads the locale.
    FViewDate = StartOfTheMonth(FDate != 0 ? FDate : WholeDays(::Date()));
    {
        // FViewDate was assigned just above, so an ordinary SetViewDate would see no change and
        // return before working out FGridStart.
        TFlagUp forced(FForcing);
        SetViewDate(FViewDate);
    }
    FMonthMenu = new TPopupMenu(this);
    for (int m = 1; m <= 12; ++m) {
        auto* item = new TMenuItem(FMonthMenu);
        item->SetCaption(FormatSettings.LongMonthNames[m - 1]);
        // The tag carries the month number from 1 to 12, which DisplayMonthPopupMenu and the click
        // handler read back.
        item->SetTag(m);
        item->OnClick = TNotifyEvent(this, &TKwCalendar::MonthPopupClickHandler);
        FMonthMenu->Items()->Add(item);
    }
    FYearSpinner = new TKwYearSpinner(this);
    FYearSpinner->SetParent(this);
    // The spinner reports to the calendar through this pointer; the destructor clears it again.
    FYearSpinner->Calendar = this;
    FYearSpinner->OnDecrement = TKwSpinnerIncDecEvent(this, &TKwCalendar::YearSpinnerDecrementHandler);
    FYearSpinner->OnIncrement = TKwSpinnerIncDecEvent(this, &TKwCalendar::YearSpinnerIncrementHandler);
    // Measures the font and takes the automatic size. It comes last because it depends on the
    // elements and captions being in their starting state.
    AdjustForFont();
}

TKwCalendar::~TKwCalendar() {
    StopTimer();
    // The spinner outlives this body and may still receive messages, such as a loss of focus,
    // while the base classes are being taken down. Without the pointer it no longer calls into the
    // calendar.
    if (FYearSpinner) FYearSpinner->Calendar = nullptr;
}

void TKwCalendar::AdjustClientRect(TRect& Rect) {
    inherited::AdjustClientRect(Rect);
    FixClientRect(Rect, false);
}

void TKwCalendar::CreateHandle() {
    inherited::CreateHandle();
    // A new window starts with no area pressed, whatever was being held down in the old one.
    FPressedArea = caFillDays;
}

void TKwCalendar::CreateWnd() {
    inherited::CreateWnd();
    // FFirstDay is resolved only while a window exists, so the setting is applied again here. This
    // also replaces the provisional first day used by the constructor.
    SetFirstDayOfWeek(FFirstDayOfWeek);
}

AnsiString TKwCalendar::TodayText() const { return FCaptionTodayBtn.IsEmpty() ? AnsiString("Today") : FCaptionTodayBtn; }
AnsiString TKwCalendar::ClearText() const { return FCaptionClearBtn.IsEmpty() ? AnsiString("Clear") : FCaptionClearBtn; }

// Stores the text measures that CalcAreas and CanAutoSize compute with. Any change of font or
// button caption has to pass through here, which AdjustForFont sees to.
void TKwCalendar::CalcFontSize() {
    TBitmap scratch;
    scratch.SetSize(1, 1);
    scratch.Canvas()->SetFont(Font());
    FCharWidth = scratch.Canvas()->TextWidth("0");
    FTextHeight = scratch.Canvas()->TextHeight("0");
    FTodayWidth = scratch.Canvas()->TextWidth(TodayText());
    FClearWidth = scratch.Canvas()->TextWidth(ClearText());
}

void TKwCalendar::AdjustForFont() {
    CalcFontSize();
    AdjustSize();
    Invalidate();
}

void TKwCalendar::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    int w = AWidth, h = AHeight;
    // Same rule as in the time picker: the needed size is exact with AutoSize and a minimum
    // without it.
    CanAutoSize(w, h);
    if (!AutoSize()) {
        w = std::max(w, AWidth);
        h = std::max(h, AHeight);
    }
    inherited::SetBounds(ALeft, ATop, w, h);
}

bool TKwCalendar::CanAutoSize(int& NewWidth, int& NewHeight) {
    CalcFontSize();
    const int cw = FCharWidth, th = FTextHeight;
    // The header counts only when the year or the month is shown. With a text height of 13 it
    // takes 22 pixels.
    int h = FElements.Contains(ceYear) || FElements.Contains(ceMonth) ? th + 9 : 4;
    // Without the days only the height is prescribed, and the width stays as requested.
    if (!FShowDays) {
        NewHeight = h;
        return true;
    }
    // Six week rows are planned for every month, so the calendar does not change its size while
    // paging. With the row of day names and a text height of 13 this adds 7 * 13 + 16 = 107, and
    // the buttons add 30 more: 159 in all.
    h += FElements.Contains(ceDaysOfWeek) ? 7 * th + 16 : 6 * th + 13;
    int w = FElements.Contains(ceWeekNumbers) ? 16 * cw + 40 : 14 * cw + 35;
    const bool today = FElements.Contains(ceTodayButton), clear = FElements.Contains(ceClearButton);
    if (today || clear) {
        h += th + 17;
        // The buttons may be wider than the days: their captions plus fixed room for edges and
        // gaps set a lower limit on the width.
        const int least = today && clear ? FTodayWidth + FClearWidth + 39
                          : today        ? FTodayWidth + 34
                                         : FClearWidth + 34;
        w = std::max(w, least);
    }
    NewWidth = w + 4 * cw;
    NewHeight = h;
    return true;
}

// Cuts the client area from the outside in: header, buttons, week numbers, day names, and what
// remains is for the days. It also sets FCellWidth and FCellHeight, so it has to run before any
// code that turns a point or a date into a cell.
void TKwCalendar::CalcAreas(TKwCalendarAreas& Areas) {
    TRect R = ClientRect();
    AdjustClientRect(R);
    // Elements that are not shown keep an empty rectangle, in which no point can lie.
    Areas.fill(TRect());
    const int cw = FCharWidth, th = FTextHeight;
    if (FElements.Contains(ceYear) || FElements.Contains(ceMonth)) {
        const TRect header(R.Left, R.Top, R.Right, R.Top + th + 5);
        // The year gets the whole header for now. The month and the arrows lie on top of it, and
        // the search in WM_NCHITTEST reaches the year last, so the more specific areas win.
        Areas[caYear] = header;
        TBitmap scratch;
        scratch.SetSize(1, 1);
        scratch.Canvas()->SetFont(Font());
        const AnsiString text = FormatDateTime(FElements.Contains(ceYear) ? "mmmm yyyy" : "mmmm", FViewDate);
        const int w = scratch.Canvas()->TextWidth(text);
        const int yw = FElements.Contains(ceYear) ? scratch.Canvas()->TextWidth(FormatDateTime("yyyy", FViewDate)) : 0;
        Areas[caMonth] = header;
        // The month reaches to where the year begins in the centred text. In a header from 0 to
        // 140 with a text 80 wide, 24 of it for the year, that is 70 - 40 + 80 - 24 = 86.
        // ShowYearSpinner places itself by the same edge.
        Areas[caMonth].Right = header.Left + header.Width() / 2 - w / 2 + w - yw;
        if (FElements.Contains(ceArrows)) {
            Areas[caLeftArrow] = TRect(header.Left, header.Top, header.Left + th + 5, header.Bottom);
            Areas[caRightArrow] = TRect(header.Right - th - 5, header.Top, header.Right, header.Bottom);
        }
        R.Top = header.Bottom;
    }
    if (FShowDays) {
        // A margin of about two characters on either side, matching the 4 * cw that CanAutoSize
        // adds to the width.
        R.Left += 2 * cw - 1;
        R.Right -= 2 * cw + 1;
        const bool today = FElements.Contains(ceTodayButton), clear = FElements.Contains(ceClearButton);
        if (today || clear) {
            const TRect B(R.Left, R.Bottom - th - 18, R.Right, R.Bottom);
            TRect todayPart = B, clearPart = B;
            if (today && clear) {
                // Splits the strip so that the pair is centred as a whole: from 0 to 140 with two
                // captions 30 wide, the first part ends at (140 - 65) / 2 + 30 = 67 and the second
                // starts at 72.
                todayPart.Right = (B.Left + B.Right - FTodayWidth - FClearWidth - 5) / 2 + FTodayWidth;
                clearPart.Left = todayPart.Right + 5;
            }
            if (today) Areas[caTodayButton] = CenterRect(todayPart, FTodayWidth + 17, th + 7);
            if (clear) Areas[caClearButton] = CenterRect(clearPart, FClearWidth + 17, th + 7);
            R.Bottom = B.Top + 1;
        }
        if (FElements.Contains(ceWeekNumbers)) {
            Areas[caWeekNumbers] = TRect(R.Left, R.Top, R.Left + 2 * cw + 10, R.Bottom);
            // The day columns begin to the right of the week numbers, so the cells shrink and do
            // not overlap them.
            R.Left += 2 * cw + 10;
        }
        const int n = FElements.Contains(ceDaysOfWeek) ? 7 : 6;
        FCellWidth = (R.Right - R.Left) / 7;
        // The row of day names counts as a seventh row, and n - 5 keeps back the pixels for the
        // gap under it. 107 pixels with seven rows give (107 - 2) / 7 = 15; the remainder stays
        // free at the bottom.
        FCellHeight = (R.Bottom - R.Top - (n - 5)) / n;
        if (FElements.Contains(ceDaysOfWeek)) {
            Areas[caDaysOfWeek] = TRect(R.Left, R.Top, R.Right, R.Top + FCellHeight);
            if (FElements.Contains(ceWeekNumbers)) Areas[caWeekNumbers].Top = Areas[caDaysOfWeek].Bottom;
            R.Top = Areas[caDaysOfWeek].Bottom + 2;
        }
    }
    Areas[caDays] = R;
}

TRect TKwCalendar::AreaRect(TKwCalendarArea A) {
    TKwCalendarAreas areas;
    // Computes the complete layout for one rectangle, and so refreshes the cell size as well,
    // which HitTest depends on.
    CalcAreas(areas);
    return areas[A];
}

// --- the date, the range and the view ---------------------------------------------

int TKwCalendar::DateInRange(TDateTime D) const {
    // Returns 1 above the maximum, -1 below the minimum and 0 inside. A limit of 0 means that
    // there is none on that side.
    if (FMaxDate != 0 && D > FMaxDate) return 1;
    if (FMinDate != 0 && D < FMinDate) return -1;
    return 0;
}

bool TKwCalendar::ViewMonthInRange(TDateTime D) const {
    // Compares whole months, so the month that contains a limit can still be viewed: with a
    // maximum of 10 March, 1 March passes and 1 April does not. D has to be the first of a month.
    if (FMaxDate != 0 && D > StartOfTheMonth(FMaxDate)) return false;
    if (FMinDate != 0 && D < StartOfTheMonth(FMinDate)) return false;
    return true;
}

bool TKwCalendar::IsClear() const { return WholeDays(FDate) == 0; }

void TKwCalendar::ForcedSetDate(TDateTime D) {
    // The flag lifts the checks for an unchanged or out-of-range date, both in SetDate and in the
    // SetViewDate it calls. Clearing needs this, because 0 lies below any minimum, and so does
    // rebuilding the grid for the same date.
    TFlagUp forced(FForcing);
    SetDate(D);
}

void TKwCalendar::SetDate(TDateTime D) {
    const TDateTime day = WholeDays(D);
    // Out-of-range dates are dropped without a word, so the arrow keys simply stop at a limit.
    if (!FForcing && (day == FDate || DateInRange(day) != 0)) return;
    FDate = day;
    // The view follows the date; with the date cleared it shows the current month.
    SetViewDate(FDate != 0 ? FDate : WholeDays(::Date()));
    // FDate is already set, so an exception from Changed does not take it back; the repaint keeps
    // the display in agreement with it.
    try {
        Changed();
    } catch (...) {
        Invalidate();
        throw;
    }
    Invalidate();
}

void TKwCalendar::SetDateProperty(TDateTime D) {
    // Checked before anything is changed, so a refused date leaves the calendar as it was.
    switch (DateInRange(D)) {
    case 1: throw EKwCalendarError(Format("Date exceeds maximum of %s", DateToStr(FMaxDate)));
    case -1: throw EKwCalendarError(Format("Date is less than minimum of %s", DateToStr(FMinDate)));
    default: SetDate(D);
    }
}

void TKwCalendar::SetRange(TDateTime Min, TDateTime Max) {
    // A calendar without a date stays without one: a new limit must not select a day.
    if (FDate == 0) return;
    // Moves the date onto the nearer limit: with 5 March selected and a minimum of 10 March, the
    // date becomes 10 March and is reported as a change.
    if (Min != 0 && WholeDays(Min) > FDate) SetDate(Min);
    if (Max != 0 && WholeDays(Max) < FDate) SetDate(Max);
}

void TKwCalendar::SetMinDate(TDateTime D) {
    const TDateTime t = WholeDays(D);
    // A minimum above the maximum is refused before anything changes. 0 on either side means no
    // limit and is not compared.
    if (t != 0 && FMaxDate != 0 && t > FMaxDate)
        throw EKwCalendarError(Format("Date exceeds maximum of %s", DateToStr(FMaxDate)));
    if (t == FMinDate) return;
    // The limit goes in first, so that SetDate accepts the date it moves to.
    FMinDate = 0;
    // FMinDate is 0 during this call, so the old minimum cannot hold up the move; the maximum has
    // been compared above and does not reject t.
    SetRange(t, FMaxDate);
    FMinDate = t;
}

void TKwCalendar::SetMaxDate(TDateTime D) {
    const TDateTime t = WholeDays(D);
    if (t != 0 && FMinDate != 0 && t < FMinDate)
        throw EKwCalendarError(Format("Date is less than minimum of %s", DateToStr(FMinDate)));
    if (t == FMaxDate) return;
    FMaxDate = 0;
    // As in SetMinDate: the old maximum is out of the way while the date moves, and the new one is
    // stored afterwards.
    SetRange(FMinDate, t);
    FMaxDate = t;
}

void TKwCalendar::SetViewDate(TDateTime D) {
    const TDateTime v = StartOfTheMonth(WholeDays(D));
    // A month outside the limits is ignored, which is how the arrows and the month menu stop at
    // the range.
    if (!FForcing && (v == FViewDate || !ViewMonthInRange(v))) return;
    FViewDate = v;
    ViewDateChange(v);
    const TDateTime p = v - 1;
    // Steps back from the last day of the previous month to the first day of its week. For March
    // 2024 with weeks from Monday, that day is Thursday 29 February: (5 + 5 - 0) % 7 = 3, so the
    // grid starts on Monday 26 February. The first row thus holds at least one day of the previous
    // month.
    const int back = (DayOfWeek(p) + 5 - FFirstDay) % 7;
    FGridStart = p - back;
    Invalidate();
}

void TKwCalendar::SetFirstDayOfWeek(TKwFirstDayOfWeek F) {
    // Without a window the wish is only remembered; CreateWnd calls this again.
    if (HandleAllocated()) {
        if (F == fdowLocale) {
            // The platform answers with one digit as text, where "0" is Monday and "6" is Sunday.
            // FFirstDay uses the same scale, and a failed query counts as Monday.
            char buffer[4] = {};
            FFirstDay = GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_IFIRSTDAYOFWEEK, buffer, sizeof buffer) > 0
                            ? std::clamp(buffer[0] - '0', 0, 6)
                            : 0;
        } else {
            FFirstDay = static_cast<int>(F);
        }
    }
    FFirstDayOfWeek = F;
    // The date stays the same, but the forced call works out FGridStart for the new first day.
    // Changed runs as part of it.
    ForcedSetDate(FDate);
}

void TKwCalendar::Clear() {
    // The OnClear handler is asked first and can refuse. The forced call is needed because 0 would
    // fail against a minimum date.
    if (CanClear()) ForcedSetDate(0);
}

void TKwCalendar::Today() {
    if (CanGoToToday()) ForcedSetDate(::Date());
}

bool TKwCalendar::CanClear() {
    // Starts as true, so without a handler the action is allowed; the handler gets it by reference
    // and may turn it down.
    bool allow = true;
    OnClear(this, allow);
    return allow;
}

bool TKwCalendar::CanGoToToday() {
    bool allow = true;
    OnToday(this, allow);
    return allow;
}

void TKwCalendar::SetElements(TKwCalendarElements E) {
    if (E == FElements) return;
    FElements = E;
    // The elements decide the size of the calendar, so it is measured again and not merely
    // repainted.
    AdjustForFont();
}

void TKwCalendar::SetShowDays(bool V) {
    if (V == FShowDays) return;
    FShowDays = V;
    AdjustForFont();
}

void TKwCalendar::SetCaptionTodayBtn(const AnsiString& V) {
    if (V == FCaptionTodayBtn) return;
    FCaptionTodayBtn = V;
    AdjustForFont();
}

void TKwCalendar::SetCaptionClearBtn(const AnsiString& V) {
    if (V == FCaptionClearBtn) return;
    FCaptionClearBtn = V;
    AdjustForFont();
}

void TKwCalendar::SetButtonColor(TColor V) {
    if (V == FButtonColor) return;
    FButtonColor = V;
    Invalidate();
}

void TKwCalendar::SetButtonFontColor(TColor V) {
    if (V == FButtonFontColor) return;
    FButtonFontColor = V;
    Invalidate();
}

void TKwCalendar::SetThemeAware(bool V) {
    if (V == FThemeAware) return;
    FThemeAware = V;
    Invalidate();
}

void TKwCalendar::GetBoldDays(Word Year, Word Month, Cardinal& Bitmask) { OnGetBoldDays(this, Year, Month, Bitmask); }

bool TKwCalendar::GetDayFormat(TDateTime DayDate, Word Year, Word Month, Word Day, TColor& DayColor,
                               TColor& DayFontColor, TFontStyles& DayFontStyle) {
    // Without a handler the answer is false, and Paint falls back on the bold-day masks. With one,
    // the handler alone decides the font style of the day.
    if (!OnGetDayFormat) return false;
    OnGetDayFormat(this, DayDate, Year, Month, Day, DayColor, DayFontColor, DayFontStyle);
    return true;
}

// --- hit testing and the mouse -------------------------------------------------

TDateTime TKwCalendar::InternalHitTest(const TRect& DaysRect, TPoint P) {
    // 0 stands for no day: a point outside the grid, or on a cell whose day is not shown.
    if (!Inside(DaysRect, P)) return 0;
    TDateTime d = FGridStart;
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 7; ++col, d += 1) {
            // Must use the same cell geometry as Paint, including the one pixel upwards, or clicks
            // near an edge would choose the neighbouring day.
            const TRect cell = Bounds(DaysRect.Left + col * FCellWidth, DaysRect.Top - 1 + row * FCellHeight,
                                      FCellWidth, FCellHeight);
            if (!Inside(cell, P)) continue;
            // Days of the neighbouring months can be hit only while they are displayed.
            if (FElements.Contains(ceFillDays) || MonthOf(d) == MonthOf(FViewDate)) return d;
        }
    return 0;
}

TDateTime TKwCalendar::HitTest(int X, int Y) { return InternalHitTest(AreaRect(caDays), TPoint(X, Y)); }

void TKwCalendar::SetOverArea(TKwCalendarArea A) {
    if (A == FOverArea) return;
    const TKwCalendarArea old = FOverArea;
    FOverArea = A;
    // A button looks pressed only while the pointer is over it, so a repaint is due when the
    // pointer enters or leaves the pressed area, and not for other moves.
    if ((old == FPressedArea || A == FPressedArea) && HandleAllocated()) {
        const TRect r = AreaRect(FPressedArea);
        RECT rc{r.Left, r.Top, r.Right, r.Bottom};
        InvalidateRect(WindowHandle(), &rc, FALSE);
    }
}

// The area let go is repainted too: a button pressed there comes up even when
// its click repaints nothing (refused, or released elsewhere).
void TKwCalendar::SetPressedArea(TKwCalendarArea A) {
    if (A == FPressedArea) return;
    const TKwCalendarArea old = FPressedArea;
    FPressedArea = A;
    if (HandleAllocated()) {
        TKwCalendarAreas areas;
        CalcAreas(areas);
        for (const TKwCalendarArea a : {old, A}) {
            const TRect& r = areas[a];
            RECT rc{r.Left, r.Top, r.Right, r.Bottom};
            InvalidateRect(WindowHandle(), &rc, FALSE);
        }
    }
}

void TKwCalendar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    inherited::MouseDown(Button, Shift, X, Y);
    // While the year spinner is open, a press on the calendar only puts it away and does nothing
    // else.
    if (FYearSpinnerShown) {
        HideYearSpinner();
        return;
    }
    if (!ComponentState().Contains(csDesigning) && !IsPopup && Visible() && CanFocus()) SetFocus();
    if (Button != mbLeft) return;
    // A press outside the client area can arrive while FOverArea still names the area crossed
    // last.
    if (!Inside(ClientRect(), TPoint(X, Y))) SetOverArea(caFillDays);
    TKwCalendarAreas areas;
    CalcAreas(areas);
    // The rectangle is kept from the moment of the press, and UpdateHighlight looks for the day
    // inside it.
    FPressedRect = FOverArea == caDays || FOverArea == caTodayButton || FOverArea == caClearButton ? areas[FOverArea]
                                                                                                   : TRect();
    FInvalidClick = false;
    // Has to come before the switch: StartTimer takes its first step at once, and that step
    // compares FPressedArea with FOverArea.
    SetPressedArea(FOverArea);
    switch (FPressedArea) {
    case caLeftArrow:
    case caRightArrow: StartTimer(); break;
    case caYear: ShowYearSpinner(); break;
    case caMonth: DisplayMonthPopupMenu(X, Y); break;
    default: UpdateHighlight(X, Y); break;
    }
}

void TKwCalendar::UpdateHighlight(int X, int Y) {
    if (FPressedArea != caDays || FOverArea != caDays) return;
    const TDateTime d = InternalHitTest(FPressedRect, TPoint(X, Y));
    // An empty spot or a day beyond the limits marks the click as invalid, so the coming Click
    // neither moves the view nor raises its event.
    if (d == 0 || DateInRange(d) != 0) {
        FInvalidClick = true;
        return;
    }
    const TDateTime old = FDate;
    // Set directly and not through SetDate, which would turn the page to a neighbouring month
    // under a button still held down. Click moves the view afterwards.
    FDate = d;
    try {
        if (d != old) Changed();
    } catch (...) {
        Invalidate();
        throw;
    }
    Invalidate();
}

void TKwCalendar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft) {
        // The release ends the press and the arrow's repetition, wherever the pointer is by now.
        SetPressedArea(caFillDays);
        StopTimer();
    }
    inherited::MouseUp(Button, Shift, X, Y);
}

void TKwCalendar::Click() {
    // A click counts only when the pointer is still over the area in which the button went down.
    if (FPressedArea != FOverArea) return;
    switch (FPressedArea) {
    case caTodayButton: Today(); break;
    case caClearButton:
        // TKwDateTimeEdit reads this after its drop-down has closed, to tell an emptied date from
        // a chosen one.
        ClearClicked = true;
        Clear();
        break;
    case caDays:
        // A day of a neighbouring month was chosen: now that the click is complete the view turns
        // to its month.
        if (!FInvalidClick && MonthOf(FDate) != MonthOf(FViewDate)) SetViewDate(FDate);
        break;
    // Clicks on the header and its arrows raise no click event. In a drop-down that event closes
    // the panel, so paging through months leaves it open.
    default: return;
    }
    if (!FInvalidClick) inherited::Click();
}

void TKwCalendar::DblClick() {
    FPressedArea = FOverArea;
    if (FPressedArea == caDays || FPressedArea == caTodayButton || FPressedArea == caClearButton) inherited::DblClick();
}

void TKwCalendar::DoEnter() {
    inherited::DoEnter();
    Invalidate();
}

void TKwCalendar::DoExit() {
    inherited::DoExit();
    Invalidate();
}

void TKwCalendar::KeyDown(Word& Key, TShiftState Shift) {
    inherited::KeyDown(Key, Shift);
    // Keys with a modifier are left to the program.
    if (Shift.Contains(ssShift) || Shift.Contains(ssCtrl) || Shift.Contains(ssAlt)) return;
    // With no date selected the keys count from today, so Right selects tomorrow.
    const TDateTime base = IsClear() ? WholeDays(::Date()) : FDate;
    switch (Key) {
    case VK_END: SetDate(EndOfTheMonth(base)); break;
    case VK_HOME: SetDate(StartOfTheMonth(base)); break;
    case VK_LEFT: SetDate(base - 1); break;
    case VK_UP: SetDate(base - 7); break;
    case VK_RIGHT: SetDate(base + 1); break;
    case VK_DOWN: SetDate(base + 7); break;
    case VK_PRIOR:
        // IncMonth keeps to the days the target month has, so a month back from 31 March 2024 is
        // 29 February. Without the month in the header the key does nothing.
        if (FElements.Contains(ceMonth)) SetDate(IncMonth(base, -1));
        break;
    case VK_NEXT:
        if (FElements.Contains(ceMonth)) SetDate(IncMonth(base, 1));
        break;
    // Calls the inherited method directly, past the comparison of mouse areas in Click, which
    // means nothing for a key. In a drop-down this accepts the date.
    case VK_RETURN: inherited::Click(); break;
    default: break;
    }
}

// --- arrows, month menu and year spinner ------------------------------------------

void TKwCalendar::StartTimer() {
    // Starting at -1 makes the first call below count as 0, which acts at once, so a short press
    // already turns one page.
    FRepeatCount = -1;
    TimerExpired();
    if (HandleAllocated()) {
        SetTimer(WindowHandle(), CalendarTimerId, 50, nullptr);
        FTimerRunning = true;
    }
}

void TKwCalendar::StopTimer() {
    // Can be called when no timer runs: the flag tells, and it is lowered in any case.
    if (FTimerRunning && HandleAllocated()) KillTimer(WindowHandle(), CalendarTimerId);
    FTimerRunning = false;
}

void TKwCalendar::TimerExpired() {
    ++FRepeatCount;
    const int n = FRepeatCount;
    // Paging speeds up the longer the arrow is held. With ticks of 50 ms it acts on every fifth
    // tick at first, about four times a second, from tick 20 on every second one, and from tick
    // 200 on every one.
    const bool act = n < 20 ? n % 5 == 0 : n < 200 ? n % 2 == 0 : true;
    // With the pointer off the arrow the paging pauses, but the count goes on; it resumes when the
    // pointer comes back.
    if (!act || FPressedArea != FOverArea) return;
    if (FPressedArea == caLeftArrow)
        SetViewDate(IncMonth(FViewDate, -1));
    else if (FPressedArea == caRightArrow)
        SetViewDate(IncMonth(FViewDate, 1));
}

void TKwCalendar::DisplayMonthPopupMenu(int X, int Y) {
    const int month = MonthOf(FViewDate);
    for (int i = 0; i < FMonthMenu->Items()->Count(); ++i) {
        TMenuItem* item = FMonthMenu->Items()->Items(i);
        // Done at each opening, because the view may have moved by other means since the last
        // time.
        item->SetChecked(item->Tag() == month);
    }
    const TPoint p = ClientToScreen(TPoint(X, Y));
    FMonthMenu->Popup(p.x, p.y);
}

void TKwCalendar::MonthPopupClickHandler(TObject* Sender) {
    // The difference of the month numbers keeps the year: from March, choosing January is a step
    // of 1 - 3 = -2. SetViewDate ignores a month outside the limits.
    if (auto* item = dynamic_cast<TMenuItem*>(Sender))
        SetViewDate(IncMonth(FViewDate, static_cast<int>(item->Tag()) - MonthOf(FViewDate)));
}

void TKwCalendar::ShowYearSpinner() {
    // Set while FYearSpinnerShown is still false, so the step handlers would ignore anything this
    // triggers.
    FYearSpinner->SetValue(YearOf(FViewDate));
    if (FMaxDate != 0) {
        FYearSpinner->SetMax(YearOf(FMaxDate));
        FYearSpinner->SetCheckRange(true);
    }
    if (FMinDate != 0) {
        FYearSpinner->SetMin(YearOf(FMinDate));
        FYearSpinner->SetCheckRange(true);
    }
    TKwCalendarAreas areas;
    CalcAreas(areas);
    TBitmap scratch;
    scratch.SetSize(1, 1);
    scratch.Canvas()->SetFont(Font());
    const int blank = scratch.Canvas()->TextWidth(" ");
    const int yearWidth = scratch.Canvas()->TextWidth(FormatDateTime("yyyy", FViewDate));
    const int bw = FYearSpinner->ButtonWidth();
    // Laid out so that the spinner's text covers the year in the header. With the year starting at
    // 86, buttons of 12 and a blank of 3, the left edge is 71, and the text begins after button
    // and blank at 86 again.
    FYearSpinner->SetBounds(areas[caMonth].Right - bw - blank, areas[caYear].Top - 1,
                            2 * blank + yearWidth + 2 * bw, areas[caYear].Height() + 2);
    FYearSpinnerShown = true;
    FYearSpinner->SetVisible(true);
    if (FYearSpinner->CanFocus()) FYearSpinner->SetFocus();
}

void TKwCalendar::HideYearSpinner() {
    if (!FYearSpinnerShown) return;
    // Lowered before hiding: losing the focus sends the spinner back to this method, and the
    // second call must return at once.
    FYearSpinnerShown = false;
    FYearSpinner->SetVisible(false);
    if (CanFocus()) SetFocus();
}

void TKwCalendar::YearSpinnerDecrementHandler(TObject*, int Amount) {
    if (!FYearSpinnerShown) return;
    TDateTime d = IncYear(FViewDate, -Amount);
    // Stops at the limit in place of refusing the step: with a minimum of 10 June 2020, a year
    // back from March 2021 gives March 2020, which is raised to June 2020.
    if (FMinDate != 0 && d < StartOfTheMonth(FMinDate)) d = StartOfTheMonth(FMinDate);
    SetViewDate(d);
}

void TKwCalendar::YearSpinnerIncrementHandler(TObject*, int Amount) {
    if (!FYearSpinnerShown) return;
    TDateTime d = IncYear(FViewDate, Amount);
    // The counterpart for the maximum: a step past it lands on the month of the maximum.
    if (FMaxDate != 0 && d > StartOfTheMonth(FMaxDate)) d = StartOfTheMonth(FMaxDate);
    SetViewDate(d);
}

void TKwCalendar::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    // Reports the background as erased without touching it; Paint covers the surface itself, and
    // erasing first would flicker.
    case WM_ERASEBKGND: Message.Result = 1; return;
    case WM_GETDLGCODE: Message.Result = DLGC_WANTARROWS; return;
    case WM_TIMER:
        // Other timer numbers belong to someone else and go on to the base class.
        if (Message.WParam == CalendarTimerId) {
            TimerExpired();
            return;
        }
        break;
    // The platform asks this before mouse moves and presses, so it is the place where FOverArea is
    // kept current. MouseDown relies on it having run.
    case WM_NCHITTEST: {
        inherited::Dispatch(Message);
        if (!HandleAllocated()) return;
        const TPoint p = ScreenToClient(TPoint(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)));
        TKwCalendarAreas areas;
        CalcAreas(areas);
        TKwCalendarArea over = caFillDays;
        // Runs from the last area down to the year, whose rectangle spans the whole header and
        // would otherwise hide the month and the arrows.
        for (int a = caClearButton; a >= caYear; --a)
            if (a != caFillDays && Inside(areas[a], p)) {
                over = static_cast<TKwCalendarArea>(a);
                break;
            }
        SetOverArea(over);
        return;
    }
    case CM_FONTCHANGED:
        inherited::Dispatch(Message);
        AdjustForFont();
        return;
    case CM_DIALOGCHAR:
        if (Enabled()) {
            const Word key = static_cast<Word>(Message.WParam);
            // The Clear caption is tried first, so it wins if both captions carry the same
            // accelerator.
            if (IsAccel(key, ClearText())) {
                Clear();
                Message.Result = 1;
                return;
            }
            if (IsAccel(key, TodayText())) {
                Today();
                Message.Result = 1;
                return;
            }
        }
        break;
    default: break;
    }
    inherited::Dispatch(Message);
}

// --- painting --------------------------------------------------------------------

void TKwCalendar::DrawSeparator(TCanvas* C, int X1, int Y1, int X2, int Y2) {
    C->Pen()->SetStyle(psSolid);
    C->Pen()->SetColor(FColors->Lines());
    C->MoveTo(X1, Y1);
    C->LineTo(X2, Y2);
}

// Paints in layers over the inherited panel: header, buttons, day names, grid, week numbers,
// separators. CalcAreas runs first and supplies both the rectangles and the cell size.
void TKwCalendar::Paint() {
    inherited::Paint();
    TCanvas* c = Canvas();
    c->SetFont(Font());
    const bool flat = FBorderOuter == fsFlat || FBorderOuter == fsFlatBold || FBorderOuter == fsFlatRounded;
    TKwCalendarAreas areas;
    CalcAreas(areas);
    const bool header = FElements.Contains(ceYear) || FElements.Contains(ceMonth);
    if (header) {
        TRect band = areas[caYear];
        // Without the days, the header text stands directly on the panel background with no band
        // behind it.
        if (FShowDays) {
            if (!flat) band = DrawBorder(c, band, fsPopup);
            c->Brush()->SetStyle(bsSolid);
            c->Brush()->SetColor(FButtonColor);
            c->FillRect(band);
        }
        c->Brush()->SetStyle(bsClear);
        if (FElements.Contains(ceArrows)) {
            // The arrow glyphs: the library's scroll arrows in the button font colour.
            for (const TKwCalendarArea a : {caLeftArrow, caRightArrow}) {
                const TRect r = areas[a];
                // The glyph grows with the font and stays at least 4 pixels wide: a text height of
                // 13 gives 13 / 2 + 2 = 8.
                const TRect glyph = CenterRect(r, std::max(4, FTextHeight / 2 + 2), std::max(4, FTextHeight / 2 + 2));
                c->Brush()->SetStyle(bsSolid);
                c->Brush()->SetColor(FButtonFontColor);
                c->Pen()->SetColor(FButtonFontColor);
                const int midY = (glyph.Top + glyph.Bottom) / 2;
                const int half = glyph.Height() / 2;
                if (a == caLeftArrow) {
                    // In a glyph from 0 to 8, half is 4: the tip lies at 2, 4 and the base at x =
                    // 6 from y = 0 to 8. The right arrow mirrors this.
                    const TPoint pts[3] = {TPoint(glyph.Left + half / 2, midY), TPoint(glyph.Left + half / 2 + half, midY - half),
                                           TPoint(glyph.Left + half / 2 + half, midY + half)};
                    c->Polygon(pts, 3);
                } else {
                    const TPoint pts[3] = {TPoint(glyph.Right - half / 2 - 1, midY),
                                           TPoint(glyph.Right - half / 2 - 1 - half, midY - half),
                                           TPoint(glyph.Right - half / 2 - 1 - half, midY + half)};
                    c->Polygon(pts, 3);
                }
            }
            c->Brush()->SetStyle(bsClear);
        }
        c->Font()->SetColor(FButtonFontColor);
        // The full header is used and not the band inside its border, because CalcAreas placed the
        // edge between month and year by centring the text in the full header.
        TRect text = areas[caYear];
        CanvasDrawText(c, FormatDateTime(FElements.Contains(ceYear) ? "mmmm yyyy" : "mmmm", FViewDate), text,
                       DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        c->Brush()->SetStyle(bsSolid);
    }
    if (!FShowDays) return;

    const bool buttons = FElements.Contains(ceTodayButton) || FElements.Contains(ceClearButton);
    if (FElements.Contains(ceTodayButton))
        DrawCalendarButtonFace(c, areas[caTodayButton], TodayText(), FThemeAware,
                               FPressedArea == caTodayButton && FOverArea == caTodayButton, flat, FButtonFontColor,
                               FButtonColor);
    if (FElements.Contains(ceClearButton))
        DrawCalendarButtonFace(c, areas[caClearButton], ClearText(), FThemeAware,
                               FPressedArea == caClearButton && FOverArea == caClearButton, flat, FButtonFontColor,
                               FButtonColor);
    c->SetFont(Font());
    const TRect& days = areas[caDays];
    const bool weeks = FElements.Contains(ceWeekNumbers);
    if (FElements.Contains(ceDaysOfWeek)) {
        const TRect row = areas[caDaysOfWeek];
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(Color());
        c->Font()->SetColor(FColors->DaysOfWeek());
        c->Font()->SetSize(Font()->Size() - 1);
        // The widest name decides for the whole row, so long and shortened names do not stand side
        // by side.
        int widest = 0;
        for (int i = 0; i < 7; ++i) widest = std::max(widest, c->TextWidth(FormatSettings.ShortDayNames[i]));
        for (int i = 0; i < 7; ++i) {
            // ShortDayNames starts with Sunday while FFirstDay counts from Monday, hence the 2:
            // with FFirstDay 0 the first column gets k = 2, Monday, and the seventh gets 8 - 7 =
            // 1, Sunday.
            int k = FFirstDay + i + 2;
            if (k > 7) k -= 7;
            AnsiString name = FormatSettings.ShortDayNames[k - 1];
            TRect cell = Bounds(row.Left + i * FCellWidth, row.Top - 1, FCellWidth - 2, FCellHeight);
            // Shortened to two letters when these fit the cell, otherwise to one.
            if (cell.Width() < widest) name = name.SubString(1, c->TextWidth(name.SubString(1, 2)) <= cell.Width() ? 2 : 1);
            CanvasDrawText(c, name, cell, DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_NOCLIP);
        }
        c->Font()->SetSize(Font()->Size());
        const int y = row.Top - 1 + FCellHeight;
        DrawSeparator(c, weeks ? areas[caWeekNumbers].Right - 5 : row.Left, y, row.Right, y);
    }
    Word vy, vm, vd;
    DecodeDate(FViewDate, vy, vm, vd);
    // One bit mask of bold days for each month that can appear in the grid. The neighbours are
    // asked for only when their days are shown, which spares the handler the extra calls.
    Cardinal masks[3] = {0, 0, 0};   // previous, view, next month
    GetBoldDays(vy, vm, masks[1]);
    if (FElements.Contains(ceFillDays)) {
        const TDateTime prev = IncMonth(FViewDate, -1), next = IncMonth(FViewDate, 1);
        GetBoldDays(YearOf(prev), MonthOf(prev), masks[0]);
        GetBoldDays(YearOf(next), MonthOf(next), masks[2]);
    }
    if (weeks) {
        const TRect& col = areas[caWeekNumbers];
        DrawSeparator(c, col.Right - 5, col.Top, col.Right - 5, col.Bottom);
    }
    const TDateTime today = WholeDays(::Date());
    TDateTime d = FGridStart;
    for (int row = 0; row < 6; ++row) {
        for (int col = 0; col < 7; ++col, d += 1) {
            Word y, m, day;
            DecodeDate(d, y, m, day);
            const bool inView = m == vm && y == vy;
            TColor dayColor = Color();
            TColor fontColor = inView ? FColors->Days() : FColors->FillDays();
            // A day outside the view month belongs to the previous month when it lies before the
            // first of the view month, and otherwise to the next.
            const Cardinal mask = inView ? masks[1] : d < FViewDate ? masks[0] : masks[2];
            TFontStyles style;
            // The colours go in with their normal values, so a handler changes only what it wants
            // to.
            const bool formatted = GetDayFormat(d, y, m, day, dayColor, fontColor, style);
            if (!formatted) {
                if (mask & (Cardinal(1) << (day - 1))) style << fsBold;
            }
            const TRect cell = Bounds(days.Left + col * FCellWidth, days.Top - 1 + row * FCellHeight, FCellWidth - 2,
                                      FCellHeight);
            TRect wide = cell;
            // The text cell leaves out two pixels to keep the number off the edge; the filled area
            // takes them in, so neighbouring fills meet without a gap.
            wide.Right += 2;
            c->Font()->SetStyle(style);
            c->Brush()->SetStyle(bsSolid);
            c->Brush()->SetColor(dayColor);
            // Compared as resolved RGB values, so a system colour and a fixed colour that look
            // alike count as equal and the fill is saved.
            if (ColorToRGB(dayColor) != ColorToRGB(Color())) c->FillRect(wide);
            // Stands after the handler's fill, so a hidden day may still show a background but
            // gets no number, selection or frame. The date still advances, since d moves on in the
            // loop header.
            if (!FElements.Contains(ceFillDays) && !inView) continue;
            // The selection overrides the colours from the handler, and the font colour is applied
            // only after this.
            if (d == FDate) {
                c->Brush()->SetColor(FColors->SelectedDateBack());
                c->FillRect(wide);
                fontColor = FColors->SelectedDateFore();
                if (Focused()) c->DrawFocusRect(wide);
            }
            c->Font()->SetColor(fontColor);
            TRect text = cell;
            c->Brush()->SetStyle(bsClear);
            CanvasDrawText(c, IntToStr(day), text, DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_NOCLIP);
            if (d == today) {
                // With a clear brush the rectangle draws only its outline, leaving number and fill
                // visible.
                c->Brush()->SetStyle(bsClear);
                c->Pen()->SetStyle(psSolid);
                c->Pen()->SetColor(FColors->TodaysDateFrame());
                c->Rectangle(wide);
            }
            c->Brush()->SetStyle(bsSolid);
        }
        if (weeks) {
            const TRect& colRect = areas[caWeekNumbers];
            c->Brush()->SetStyle(bsSolid);
            c->Brush()->SetColor(Color());
            // The last day drawn may have been bold, and the week number must not inherit that.
            c->Font()->SetStyle(TFontStyles());
            c->Font()->SetColor(FColors->DaysOfWeek());
            // d has already moved to the next row, so d - 6 is the second day of this one.
            // WeekOfTheYear counts weeks from Monday, so in a row that starts on Sunday 25
            // February 2024 the second day gives week 9, which fits the rest of the row, while the
            // Sunday itself is in week 8.
            const TDateTime second = d - 6;
            int week = WeekOfTheYear(second);
            // The handler receives the computed number and may replace it.
            OnGetWeekNumber(this, second, week);
            TRect cell(colRect.Left, colRect.Top + 1 + row * FCellHeight, colRect.Right - 5,
                       colRect.Top + 1 + (row + 1) * FCellHeight);
            CanvasDrawText(c, IntToStr(week), cell, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOCLIP);
        }
    }
    c->Font()->SetStyle(TFontStyles());
    if (buttons) {
        const int y = days.Bottom - 1;
        DrawSeparator(c, weeks ? areas[caWeekNumbers].Right - 5 : days.Left, y, days.Right, y);
    }
}

// ===========================================================================
// TKwColorEdit

KW_IMPLEMENT_CLASS(TKwColorEdit)
void TKwColorEdit::DescribeClass(TClassBuilder<TKwColorEdit>& c) {
    using T = TKwColorEdit;
    // It shows a colour, never text: its text, the caption, is not published;
    // nor is the 3D look, which its frame sets for itself.
    WithdrawPublishedProperty(StaticClass(), "Caption");
    WithdrawPublishedProperty(StaticClass(), "Ctl3D");
    c.Property("CharCase", &TCustomEdit::CharCase, &TCustomEdit::SetCharCase).Default(ecNormal);
    c.Property("ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(false);
    c.Property("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(true);
    c.Property("AutoSize", &TControl::AutoSize, &TCustomEdit::SetAutoSize).Default(true);
    c.Property("BorderStyle", &TCustomEdit::BorderStyle, &TCustomEdit::SetBorderStyle).Default(bsSingle);
    c.Property("ReadOnly", &TKwCustomEdit::GetReadOnly, &TKwCustomEdit::SetReadOnly).Default(false);
    c.Property("ImeMode", &TKwCustomEdit::ImeMode).Default(imDontCare);
    c.Property("ImeName", &TKwCustomEdit::ImeName);
    c.Property("TabOnEnter", &TKwCustomEdit::TabOnEnter, &TKwCustomEdit::SetTabOnEnter).Default(false);
    c.Property("DropButtonVisible", &TKwCustomEdit::DropButtonVisible, &TKwCustomEdit::SetDropButtonVisible).Default(true);
    DescribeEditFlatButtons(c);
    c.Property("SelectedColor", &T::SelectedColor, &T::SetSelectedColor).Default(clNone);
    // The settings without a setter are not painted by the edit itself; DisplayColorPicker hands
    // them to the picker at the next drop-down.
    c.Property("CustomColor", &T::CustomColor).Default(clWhite);
    c.Property("DefaultColor", &T::DefaultColor).Default(clHighlight);
    c.Property("ShowNoColor", &T::ShowNoColor).Default(false);
    c.Property("ShowCustomColor", &T::ShowCustomColor).Default(false);
    c.Property("ShowDefaultColor", &T::ShowDefaultColor).Default(false);
    c.Property("ShowSystemColors", &T::ShowSystemColors).Default(false);
    c.Property("ShowColorHints", &T::ShowColorHints).Default(true);
    c.Property("NoColorCaption", &T::NoColorCaption);
    c.Property("CustomColorCaption", &T::CustomColorCaption);
    c.Property("DefaultColorCaption", &T::DefaultColorCaption);
    c.Property("CustomColors", &T::CustomColors, &T::SetCustomColors);
    c.Property("ColorDlgOptions", &T::ColorDlgOptions).Default(TColorDialogOptions{cdFullOpen});
    c.Property("OnChange", &TCustomEdit::OnChange);
    c.Property("OnDropDown", &TKwCustomEdit::OnDropDown);
    c.Property("OnCloseUp", &TKwCustomEdit::OnCloseUp);
    DescribeFraming(c);
}

TKwColorEdit::TKwColorEdit(TComponent* AOwner) : TKwCustomEdit(AOwner) {
    // Without double clicks, the second press of a quick pair arrives as an ordinary press.
    ControlStyle >> csDoubleClicks;
    SetDropButtonVisible(true);
    SetParentColor(false);
}

void TKwColorEdit::SetSelectedColor(TColor Value) {
    if (Value == FSelectedColor) return;
    FSelectedColor = Value;
    Invalidate();
}

void TKwColorEdit::SetCustomColors(TKwCustomColors* Value) {
    if (Value == FCustomColors) return;
    FCustomColors = Value;
    // The list belongs to someone else. The notification lets the edit drop its pointer when the
    // list is freed.
    if (Value) Value->FreeNotification(this);
}

void TKwColorEdit::Notification(TComponent* AComponent, TOperation Operation) {
    TKwCustomEdit::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FCustomColors) FCustomColors = nullptr;
}

void TKwColorEdit::DropDown() {
    TKwCustomEdit::DropDown();
    // A read-only edit opens no picker, so its colour cannot be changed that way.
    if (!ReadOnly()) DisplayColorPicker();
}

// Builds a panel with a picker for a single use, shows it under the edit and copies the results
// back if it was accepted. The picker is owned by the panel, so the unique_ptr frees both on every
// way out.
void TKwColorEdit::DisplayColorPicker() {
    TCustomForm* form = GetParentForm(this);
    // The drop-down needs a form as its parent; an edit that is not on one does nothing.
    if (!form) return;
    std::unique_ptr<TKwPopupPanel> panel(new TKwPopupPanel(this));
    panel->SetParent(form);
    panel->Font()->SetName(Font()->Name());
    auto* picker = new TKwColorPicker(panel.get());
    picker->SetParent(panel.get());
    picker->SetNoColorCaption(NoColorCaption);
    picker->SetShowNoColor(ShowNoColor);
    picker->SetCustomColorCaption(CustomColorCaption);
    picker->SetDefaultColorCaption(DefaultColorCaption);
    picker->SetShowCustomColor(ShowCustomColor);
    picker->SetShowDefaultColor(ShowDefaultColor);
    picker->SetShowSystemColors(ShowSystemColors);
    picker->SetShowColorHints(ShowColorHints);
    picker->SetCustomColor(CustomColor);
    picker->SetDefaultColor(DefaultColor);
    picker->SetSelectedColor(FSelectedColor);
    picker->SetCustomColors(FCustomColors);
    picker->SetColorDlgOptions(ColorDlgOptions);
    // A flat frame of the edit is carried over to the picker: fsFlat only while the frame is
    // visible and no themes are used, fsFlatBold in either case.
    if ((FrameVisible() && !UseThemes() && FrameStyle() == fsFlat) || FrameStyle() == fsFlatBold) {
        picker->SetBorderOuter(fsFlat);
        picker->SetFlatColor(FrameColor());
    }
    picker->SetVisible(true);
    // A click in the picker ends the drop-down as accepted, which makes the Popup call below
    // return true.
    picker->OnClick = TNotifyEvent(panel.get(), &TKwPopupPanel::Close);
    if (panel->Popup(this)) {
        SetSelectedColor(picker->SelectedColor());
        // The custom colour and the list may have been changed in the picker as well, so they are
        // taken over together with the selection.
        CustomColor = picker->CustomColor();
        SetCustomColors(picker->CustomColors());
        Change();
    }
}

void TKwColorEdit::WndProc(TMessage& Message) {
    const UINT msg = Message.Msg;
    // Key messages and right presses are dropped before the edit sees them, since there is no text
    // to type or to offer a menu for. Alt with Down, without Ctrl or Shift, is let through.
    if ((msg >= WM_KEYDOWN && msg <= 0x108) || msg == WM_RBUTTONDOWN) {
        const bool altDown = msg == WM_SYSKEYDOWN && Message.WParam == VK_DOWN && (GetKeyState(VK_MENU) < 0) &&
                             GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_SHIFT) >= 0;
        if (!altDown) return;
    }
    TKwCustomEdit::WndProc(Message);
    // The press may have run a whole drop-down, in which a handler could free this edit; that is
    // checked before its capture is looked at.
    if (msg == WM_LBUTTONDOWN && !ComponentState().Contains(csDesigning) && ControlAlive(this) && MouseCapture())
        SetMouseCapture(false);
}

void TKwColorEdit::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    // The painting is replaced completely, as the ordinary one would draw text.
    case WM_PAINT: PaintColor(Message); return;
    case WM_NCHITTEST:
        TKwCustomEdit::Dispatch(Message);
        // The whole edit is the drop button.
        SetCursorOnButton(true);
        Message.Result = HTCLIENT;
        return;
    case WM_SETFOCUS:
        TKwCustomEdit::Dispatch(Message);
        // The focus rectangle and the colour of the hatching depend on the focus.
        Invalidate();
        return;
    case WM_KILLFOCUS:
        TKwCustomEdit::Dispatch(Message);
        // While its drop-down is up the edit goes on looking active, as PaintColor counts that as
        // active too.
        if (ControlAlive(this) && !DropDownActive()) Invalidate();
        return;
    default: break;
    }
    TKwCustomEdit::Dispatch(Message);
}

void TKwColorEdit::PaintColor(TMessage& Message) {
    if (!HandleAllocated()) return;
    HWND wnd = WindowHandle();
    PAINTSTRUCT ps{};
    // A caller may supply its own device context in WParam. Only when it does not is BeginPaint
    // used, and only then must EndPaint follow.
    HDC dc = reinterpret_cast<HDC>(Message.WParam);
    const bool own = dc == nullptr;
    if (own) dc = BeginPaint(wnd, &ps);
    TControlCanvas canvas;
    canvas.SetControl(this);
    canvas.SetHandle(dc);
    try {
        TCanvas* c = &canvas;
        c->SetFont(Font());
        c->Brush()->SetColor(Color());
        const TRect client = ClientRect();
        c->FillRect(client);
        TRect r(client.Left + 2, client.Top + 2, client.Right - 2, client.Bottom - 2);
        const bool active = Focused() || DropDownActive();
        // No colour chosen is shown as a hatched box, which cannot be mistaken for a real colour;
        // its lines are darker while the edit is active.
        if (FSelectedColor == clNone) {
            const TColor line = active ? clBtnShadow : clBtnFace;
            const TPenStyle oldPen = c->Pen()->Style();
            const TBrushStyle oldBrush = c->Brush()->Style();
            c->Pen()->SetColor(line);
            c->Brush()->SetColor(line);
            c->Brush()->SetStyle(bsBDiagonal);
            // The platform fills the gaps of a hatched brush with the background colour, so it is
            // set to the colour of the edit.
            SetBkColor(c->Handle(), ColorToRGB(Color()));
            c->Rectangle(r);
            c->Pen()->SetStyle(oldPen);
            c->Brush()->SetStyle(oldBrush);
        } else {
            RECT rc{r.Left, r.Top, r.Right, r.Bottom};
            // BF_ADJUST shrinks rc to the area inside the edge, and that area is then filled with
            // the colour.
            DrawEdge(c->Handle(), &rc, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST | BF_FLAT);
            r = TRect(rc.left, rc.top, rc.right, rc.bottom);
            c->Brush()->SetStyle(bsSolid);
            c->Brush()->SetColor(FSelectedColor);
            c->FillRect(r);
        }
        if (active) c->DrawFocusRect(r);
    } catch (...) {
        // The canvas only borrows the context, so it is detached before EndPaint takes the context
        // back. The exception path has to do the same.
        canvas.SetHandle(HDC(nullptr));
        if (own) EndPaint(wnd, &ps);
        throw;
    }
    canvas.SetHandle(HDC(nullptr));
    if (own) EndPaint(wnd, &ps);
    Message.Result = 0;
}

// ===========================================================================
// TKwDateTimeEdit

KW_IMPLEMENT_CLASS(TKwDateTimeEdit)
void TKwDateTimeEdit::DescribeClass(TClassBuilder<TKwDateTimeEdit>& c) {
    using T = TKwDateTimeEdit;
    DescribeEditProps(c);
    c.Property("Alignment", &TKwCustomEdit::Alignment, &TKwCustomEdit::SetAlignment).Default(taLeftJustify);
    c.Property("BeepOnInvalidKey", &TKwCustomEdit::BeepOnInvalidKey, &TKwCustomEdit::SetBeepOnInvalidKey).Default(true);
    c.Property("DropButtonVisible", &TKwCustomEdit::DropButtonVisible, &TKwCustomEdit::SetDropButtonVisible).Default(true);
    DescribeEditFlatButtons(c);
    c.Property("EditType", &T::EditType, &T::SetEditType).NoDefault();
    // A value of 0 is an empty edit: writing it would read back as entered,
    // showing day 0 or midnight in an edit left empty.
    c.Property("Date", &T::GetDate, &T::SetDate).Stored(&T::IsDate).Default(0.0).AsDate();
    c.Property("Time", &T::GetTime, &T::SetTime).Stored(&T::IsTime).Default(0.0).AsDate();
    c.Property("MinDate", &T::MinDate, &T::SetMinDate).Default(0.0).AsDate();
    c.Property("MaxDate", &T::MaxDate, &T::SetMaxDate).Default(0.0).AsDate();
    c.Property("Format", &T::Format, &T::SetFormat);
    // These have no setters: they concern the drop-down only and are read when one is built.
    c.Property("CalendarElements", &T::CalendarElements).Default(DefaultCalendarElements);
    c.Property("FirstDayOfWeek", &T::FirstDayOfWeek).Default(fdowLocale);
    c.Property("CaptionTodayBtn", &T::CaptionTodayBtn);
    c.Property("CaptionClearBtn", &T::CaptionClearBtn);
    c.Property("CaptionAM", &T::CaptionAM);
    c.Property("CaptionPM", &T::CaptionPM);
    c.Property("CaptionSet", &T::CaptionSet);
    c.Property("HowToUseMsg", &T::HowToUseMsg);
    c.Property("ShowHowToUseHint", &T::ShowHowToUseHint).Default(true);
    c.Property("RestrictMinutes", &T::RestrictMinutes).Default(false);
    c.Property("CalendarColors", &T::CalendarColors, &T::SetCalendarColors);
    c.Property("ClockFaceColors", &T::ClockFaceColors, &T::SetClockFaceColors);
    c.Property("PopupButtonColor", &T::PopupButtonColor).Default(clBtnFace);
    c.Property("PopupButtonFontColor", &T::PopupButtonFontColor).Default(clWindowText);
    c.Property("OnDateTimeChange", &T::OnDateTimeChange);
    c.Property("OnInvalidDate", &T::OnInvalidDate);
    c.Property("OnGetBoldDays", &T::OnGetBoldDays);
    c.Property("OnGetDayFormat", &T::OnGetDayFormat);
    c.Property("OnGetWeekNumber", &T::OnGetWeekNumber);
    c.Property("OnViewDateChange", &T::OnViewDateChange);
    c.Property("OnDropDown", &TKwCustomEdit::OnDropDown);
    c.Property("OnCloseUp", &TKwCustomEdit::OnCloseUp);
}

namespace {
const bool gDateEditsRegistered =
    (RegisterClasses({TKwColorEdit::StaticClass(), TKwDateTimeEdit::StaticClass()}), true);
}  // namespace

TKwDateTimeEdit::TKwDateTimeEdit(TComponent* AOwner)
    : TKwCustomEdit(AOwner),
      FCalendarColors(std::make_unique<TKwCalendarColors>()),
      FClockFaceColors(std::make_unique<TKwClockFaceColors>()) {
    SetDropButtonVisible(true);
}

TKwDateTimeEdit::~TKwDateTimeEdit() = default;

// FEditValue holds both parts in one number, whole days before the point and the time of day after
// it. The edit type tells which part is shown and typed.
TDateTime TKwDateTimeEdit::GetDate() const { return std::trunc(FEditValue); }
TDateTime TKwDateTimeEdit::GetTime() const { return FEditValue - std::trunc(FEditValue); }

AnsiString TKwDateTimeEdit::ShownFormat() const {
    if (!FFormat.IsEmpty()) return FFormat;
    // Without a format of its own the edit uses the short time or the short date format of the
    // settings, for which these two codes stand.
    return FEditType == etTime ? AnsiString("t") : AnsiString("ddddd");
}

void TKwDateTimeEdit::CheckChange() {
    // Only the part that the edit type shows is compared: in a date edit, going from 45000.25 to
    // 45000.75 is no change.
    const bool changed = FEditType == etTime
                             ? FEditValue - std::trunc(FEditValue) != FReportedValue - std::trunc(FReportedValue)
                             : std::trunc(FEditValue) != std::trunc(FReportedValue);
    if (!changed) return;
    DateTimeChange();
    // Stored after the event, so a change whose handler raised still counts as unreported and is
    // tried again at the next check.
    FReportedValue = FEditValue;
}

// Turns what the user typed into FEditValue. UpdateText clears the modified mark, so text written
// by the edit itself is not parsed back, which could lose seconds or a year that the format does
// not show.
void TKwDateTimeEdit::ParseTypedText() {
    if (!Modified()) return;
    // Cleared first, so the same text is judged once even if a handler called from here leads back
    // to this method.
    SetModified(false);
    try {
        if (FEditType == etTime) {
            FEditValue = StrToTimeEx(Text());
            TimeEntered = true;
        } else {
            TDateTime d = 0;
            // Unreadable text gives 0 here without any complaint, since it may be half typed;
            // Reformat judges it when the edit is left.
            FEditValue = StrToDateEx(Text(), d) ? d : 0;
            DateEntered = true;
        }
        CheckChange();
    } catch (const Exception&) {
        // Typing goes on; the value stays what it was.
    }
}

void TKwDateTimeEdit::UpdateText() {
    // Raised so that Change does not take the text written below for typing.
    TFlagUp up(FTextUpdating);
    const AnsiString format = ShownFormat();
    const bool time = FEditType == etTime;
    const bool beingSet = time ? FTimeBeingSet : FDateBeingSet;
    const bool entered = time ? TimeEntered : DateEntered;
    const bool picked = time ? FTimeFromPicker : FDateFromCalendar;
    bool empty = false;
    // A value of 0 may mean nothing or midnight. It is shown as a time or date when it is just
    // being set or picked, or when it was entered and text is present; an untouched edit stays
    // empty.
    if (!beingSet && FEditValue == 0) {
        if (!entered)
            empty = true;
        else if (Text().IsEmpty() && !picked)
            empty = true;
    }
    SetText(empty ? AnsiString() : FormatDateTime(format, FEditValue));
    SetModified(false);
}

void TKwDateTimeEdit::SetDate(TDateTime D) {
    // Does two things while it is raised: SetEditType skips its Reformat, and UpdateText shows the
    // value even if it is 0.
    TFlagUp up(FDateBeingSet);
    // Both limits are checked before anything is stored, so a refused date leaves the edit as it
    // was.
    if (FMaxDate != 0 && D > FMaxDate)
        throw EKwCalendarError(::Format("Date exceeds maximum of %s", DateToStr(FMaxDate)));
    if (FMinDate != 0 && D < FMinDate)
        throw EKwCalendarError(::Format("Date is less than minimum of %s", DateToStr(FMinDate)));
    FEditValue = D;
    DateEntered = true;
    SetEditType(etDate);
    CheckChange();
    UpdateText();
}

void TKwDateTimeEdit::SetTime(TDateTime T) {
    TFlagUp up(FTimeBeingSet);
    // The mode switch below must not judge the old text, which is why the flag was raised first.
    // Dates have limits, times have none.
    FEditValue = T;
    TimeEntered = true;
    SetEditType(etTime);
    CheckChange();
    UpdateText();
}

void TKwDateTimeEdit::Clear() {
    TCustomEdit::Clear();
    FEditValue = 0;
    CheckChange();
    // Both marks go down before UpdateText, which would otherwise take the 0 for an entered value.
    TimeEntered = false;
    DateEntered = false;
    UpdateText();
}

void TKwDateTimeEdit::SetEditType(TKwDTEditType Value) {
    if (Value == FEditType) return;
    FEditType = Value;
    // A date or time being set brings its own value and text; the text of
    // the other mode is no typing to judge and would clear that value.
    if (FDateBeingSet || FTimeBeingSet) return;
    Reformat();
}

void TKwDateTimeEdit::SetFormat(const AnsiString& Value) {
    if (Value == FFormat) return;
    // The text still follows the old format, so it is read before the format changes and
    // UpdateText overwrites it.
    ParseTypedText();
    FFormat = Value;
    UpdateText();
}

void TKwDateTimeEdit::ApplyRange() {
    // Limits concern only a date edit that holds a day; an empty one is not filled by setting a
    // limit.
    if (FEditType != etDate || std::trunc(FEditValue) == 0) return;
    // The limit is stored already, so SetDate accepts it as the new value: 5 March with a minimum
    // of 10 March becomes 10 March.
    if (FMinDate != 0 && FEditValue < FMinDate) SetDate(FMinDate);
    if (FMaxDate != 0 && FEditValue > FMaxDate) SetDate(FMaxDate);
}

void TKwDateTimeEdit::SetMinDate(TDateTime D) {
    const TDateTime t = std::trunc(D);
    if (t != 0 && FMaxDate != 0 && t > FMaxDate)
        throw EKwCalendarError(::Format("Date exceeds maximum of %s", DateToStr(FMaxDate)));
    if (t == FMinDate) return;
    FMinDate = t;
    ApplyRange();
}

void TKwDateTimeEdit::SetMaxDate(TDateTime D) {
    const TDateTime t = std::trunc(D);
    if (t != 0 && FMinDate != 0 && t < FMinDate)
        throw EKwCalendarError(::Format("Date is less than minimum of %s", DateToStr(FMinDate)));
    if (t == FMaxDate) return;
    FMaxDate = t;
    ApplyRange();
}

// Takes in the typed text, judges it and writes the value back in its format. It runs when the
// edit is left and when the edit type changes. A date outside the limits raises here; DoExit turns
// that into a message.
void TKwDateTimeEdit::Reformat() {
    // Kept because the InvalidDate handler may ask for the invalid text to stay in the edit.
    const AnsiString old = Text();
    ParseTypedText();
    if (FEditType == etTime) {
        UpdateText();
        return;
    }
    bool keepFocused = false, keepInvalidText = false;
    TDateTime probe = 0;
    // ParseTypedText has already turned unreadable text into 0, which looks like an empty edit, so
    // the text is parsed again just to learn whether it was valid. Blank text counts as valid.
    if (!StrToDateEx(Text(), probe)) {
        TDateTime newDate = 0;
        InvalidDate(keepFocused, keepInvalidText, newDate);
        FEditValue = newDate;
        if (keepFocused || keepInvalidText) {
            if (CanFocus()) SetFocus();
            if (keepInvalidText) {
                // Putting text back is not typing, and parsing it would override the value the
                // handler chose.
                TFlagUp up(FTextUpdating);
                SetText(old);
            } else if (FEditValue == 0) {
                TFlagUp up(FTextUpdating);
                SetText("");
            }
        }
        // With the mark down, a value of 0 is shown as an empty edit.
        DateEntered = false;
    }
    const TDateTime day = std::trunc(FEditValue);
    // While typing the limits are not enforced, since the first digits of a valid date may well
    // lie outside them. The check comes here.
    if (day != 0 && FMaxDate != 0 && day > FMaxDate)
        throw EKwCalendarError(::Format("Date exceeds maximum of %s", DateToStr(FMaxDate)));
    if (day != 0 && FMinDate != 0 && day < FMinDate)
        throw EKwCalendarError(::Format("Date is less than minimum of %s", DateToStr(FMinDate)));
    if (!keepFocused && !keepInvalidText) UpdateText();
}

void TKwDateTimeEdit::Change() {
    // Text set by the edit itself is not parsed; only what comes from outside is.
    if (!FTextUpdating) {
        ParseTypedText();
        DateTimeChange();
    }
    TKwCustomEdit::Change();
}

void TKwDateTimeEdit::DoEnter() {
    TKwCustomEdit::DoEnter();
    UpdateText();
}

void TKwDateTimeEdit::DoExit() {
    TKwCustomEdit::DoExit();
    // Showing a message or moving the focus back can make the edit lose the focus once more; the
    // guard stops that from starting a second round. DisplayCalendar raises it too, because its
    // drop-down takes the focus away.
    if (FExitGuard || ComponentState().Contains(csDestroying)) return;
    TFlagUp guard(FExitGuard);
    try {
        Reformat();
    } catch (const Exception&) {
        // Reformat raises for a date beyond the limits. The user is told and put back into the
        // edit to correct it.
        Application->MessageBox("Date is beyond valid date range", Application->Title, MB_OK | MB_ICONERROR);
        if (CanFocus()) SetFocus();
    }
}

void TKwDateTimeEdit::Step(TStep Kind, int Amount) {
    // An empty edit starts counting from the present moment, so the first step gives a date or
    // time near now.
    if (FEditValue == 0) FEditValue = Kind == stHour || Kind == stMinute ? Now() : ::Date();
    switch (Kind) {
    case stYear: FEditValue = IncYear(FEditValue, Amount); break;
    case stMonth: FEditValue = IncMonth(FEditValue, Amount); break;
    case stDay: FEditValue = IncDay(FEditValue, Amount); break;
    case stHour: FEditValue = IncHour(FEditValue, Amount); break;
    case stMinute: FEditValue = IncMinute(FEditValue, Amount); break;
    }
    // A time before midnight of day 0 wraps to the evening of day 0, as a
    // value too, so that Time and the clock face read 23:30 and not a
    // negative fraction.
    if (FEditValue < 0) FEditValue = IncDay(FEditValue, 1);
    // Marks the value as entered, so that UpdateText does not show a step that ends on 0 as an
    // empty edit.
    if (FEditType == etTime) TimeEntered = true; else DateEntered = true;
    CheckChange();
    UpdateText();
}

void TKwDateTimeEdit::KeyDown(Word& Key, TShiftState Shift) {
    TKwCustomEdit::KeyDown(Key, Shift);
    if (FEditType == etTime) {
        switch (Key) {
        case VK_PRIOR: Step(stHour, 1); break;
        case VK_NEXT: Step(stHour, -1); break;
        case VK_UP: Step(stMinute, 1); break;
        case VK_DOWN: Step(stMinute, -1); break;
        default: break;
        }
        return;
    }
    switch (Key) {
    // Page Up and Page Down step by months in a date edit and, with Shift, by years.
    case VK_PRIOR: Step(Shift.Contains(ssShift) ? stYear : stMonth, 1); break;
    case VK_NEXT: Step(Shift.Contains(ssShift) ? stYear : stMonth, -1); break;
    case VK_UP: Step(stDay, 1); break;
    case VK_DOWN: Step(stDay, -1); break;
    default: break;
    }
}

void TKwDateTimeEdit::KeyPress(char& Key) {
    // "=" counts up like "+" and "_" counts down like "-", so the step keys work with or without
    // Shift.
    const bool stepKey = Key == '+' || Key == '-' || Key == '=' || Key == '_';
    // Read-only edits swallow the step keys here, before Step could change the value.
    if (ReadOnly() && stepKey) {
        Key = 0;
        return;
    }
    if (FEditType == etTime) {
        const unsigned char k = static_cast<unsigned char>(Key);
        const bool letter = (k >= 'A' && k <= 'Z') || (k >= 'a' && k <= 'z') || k >= 0xC0;
        const char up = static_cast<char>(std::toupper(k));
        // In a time only the letters of AM and PM make sense; others are refused. Digits and signs
        // pass on to the checks below.
        if (letter && up != 'A' && up != 'M' && up != 'P') {
            Key = 0;
            InvalidKeyPressed();
            return;
        }
    }
    const char separator = FEditType == etTime ? FormatSettings.TimeSeparator : FormatSettings.DateSeparator;
    // Where the separator itself is one of these characters, as "-" is in some date settings, it
    // is typed as text and does not step.
    if (stepKey && Key != separator) {
        const int amount = Key == '+' || Key == '=' ? 1 : -1;
        Key = 0;
        Step(FEditType == etTime ? stHour : stDay, amount);
        return;
    }
    TKwCustomEdit::KeyPress(Key);
}

void TKwDateTimeEdit::DropDown() {
    if (ReadOnly()) return;
    TKwCustomEdit::DropDown();
    // Opening the drop-down moves the focus around. The program's enter and exit handlers are
    // taken off for that time and automatic selection is turned off, so none of this looks like
    // the user leaving the edit.
    const TNotifyEvent enter = OnEnter, exit = OnExit;
    const bool autoSelect = AutoSelect();
    OnEnter = TNotifyEvent();
    OnExit = TNotifyEvent();
    SetAutoSelect(false);
    try {
        if (FEditType == etDate)
            DisplayCalendar();
        else
            DisplayTimePicker();
    } catch (const Exception&) {
        // A failing popup leaves the value as it was.
    }
    // A handler may have freed the edit while the drop-down was up; then no member may be touched
    // any more.
    if (!ControlAlive(this)) return;
    OnEnter = enter;
    OnExit = exit;
    SetAutoSelect(autoSelect);
}

void TKwDateTimeEdit::DisplayCalendar() {
    TCustomForm* form = GetParentForm(this);
    // Without a form there is nothing the drop-down could belong to.
    if (!form) return;
    std::unique_ptr<TKwPopupPanel> panel(new TKwPopupPanel(this));
    panel->SetParent(form);
    panel->Font()->SetName(Font()->Name());
    panel->Font()->SetColor(Font()->Color());
    auto* cal = new TKwCalendar(panel.get());
    // Keeps the calendar from taking the focus when it is clicked, since it sits in a window that
    // is not activated.
    cal->IsPopup = true;
    cal->SetColor(Color());
    cal->SetButtonColor(PopupButtonColor);
    cal->SetButtonFontColor(PopupButtonFontColor);
    cal->SetElements(CalendarElements);
    cal->SetFirstDayOfWeek(FirstDayOfWeek);
    cal->SetCaptionTodayBtn(CaptionTodayBtn);
    cal->SetCaptionClearBtn(CaptionClearBtn);
    cal->OnGetBoldDays = OnGetBoldDays;
    cal->OnGetDayFormat = OnGetDayFormat;
    cal->OnGetWeekNumber = OnGetWeekNumber;
    cal->OnViewDateChange = OnViewDateChange;
    // The limits go in before the date, so that the dates given below are already judged by them.
    cal->SetMinDate(FMinDate);
    cal->SetMaxDate(FMaxDate);
    const TDateTime day = std::trunc(FEditValue);
    if (day == 0) {
        SetDate(::Date());
        cal->SetDate(::Date());
    } else if (FMaxDate != 0 && day > FMaxDate) {
        // SetDate would silently ignore a day beyond a limit and leave the calendar on its
        // starting date, so the nearest limit is shown instead.
        cal->SetDate(FMaxDate);
    } else if (FMinDate != 0 && day < FMinDate) {
        cal->SetDate(FMinDate);
    } else {
        cal->SetDate(day);
    }
    if ((FrameVisible() && !UseThemes() && FrameStyle() == fsFlat) || FrameStyle() == fsFlatBold) {
        cal->SetBorderOuter(fsFlat);
        cal->SetFlatColor(FrameColor());
    }
    cal->SetParent(panel.get());
    cal->SetVisible(true);
    cal->SetCalendarColors(FCalendarColors.get());
    // Click raises this for a valid day and for Today and Clear, but not for paging, so those are
    // the choices that accept and close.
    cal->OnClick = TNotifyEvent(panel.get(), &TKwPopupPanel::Close);
    bool accepted = false;
    {
        // Covers only the time of the drop-down, in which the edit may lose the focus without
        // being left by the user.
        TFlagUp guard(FExitGuard);
        accepted = panel->Popup(this);
    }
    // Cancelled, or the edit was freed meanwhile: there is nothing to take over. The panel and its
    // calendar are freed in either case.
    if (!accepted || !ControlAlive(this)) return;
    // Tells UpdateText that the value was picked, so it is shown even when the text is still
    // empty.
    TFlagUp picked(FDateFromCalendar);
    // A cleared calendar holds the date 0, which SetDate would display as a day; Clear empties the
    // edit instead.
    if (cal->ClearClicked)
        Clear();
    else
        SetDate(cal->Date());
}

void TKwDateTimeEdit::DisplayTimePicker() {
    TCustomForm* form = GetParentForm(this);
    if (!form) return;
    std::unique_ptr<TKwPopupPanel> panel(new TKwPopupPanel(this));
    panel->SetParent(form);
    panel->Font()->SetName(Font()->Name());
    panel->Font()->SetColor(Font()->Color());
    auto* picker = new TKwTimePicker(panel.get());
    picker->IsPopup = true;
    picker->SetColor(Color());
    picker->SetButtonColor(PopupButtonColor);
    picker->SetButtonFontColor(PopupButtonFontColor);
    picker->SetCaptionAM(CaptionAM);
    picker->SetCaptionPM(CaptionPM);
    picker->SetCaptionSet(CaptionSet);
    // Set before the change of parent and before the drop-down opens, so the clock appears with
    // the time of the edit.
    picker->SetTime(GetTime());
    if ((FrameVisible() && !UseThemes() && FrameStyle() == fsFlat) || FrameStyle() == fsFlatBold) {
        picker->SetBorderOuter(fsFlat);
        picker->SetFlatColor(FrameColor());
    }
    picker->SetParent(panel.get());
    picker->SetVisible(true);
    picker->SetClockFaceColors(FClockFaceColors.get());
    picker->SetFormat(FFormat);
    // The Set button is what accepts here: turning the hands does not close the drop-down, so hour
    // and minute can both be set before it is pressed.
    picker->SetShowSetButton(true);
    picker->ShowHowToUseHint = ShowHowToUseHint;
    picker->HowToUseMsg = HowToUseMsg;
    picker->RestrictMinutes = RestrictMinutes;
    picker->OnSetBtnClick = TNotifyEvent(panel.get(), &TKwPopupPanel::Close);
    // A time changed on the face but not confirmed is dropped with the picker.
    if (!panel->Popup(this) || !ControlAlive(this)) return;
    TFlagUp picked(FTimeFromPicker);
    SetTime(picker->Time());
}

void TKwDateTimeEdit::Dispatch(TMessage& Message) {
    if (Message.Msg == WM_GETDLGCODE) {
        // Asks for arrows and characters, so that a form does not use them for moving the focus or
        // for accelerators; KeyDown and KeyPress need them.
        Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
        return;
    }
    TKwCustomEdit::Dispatch(Message);
}
