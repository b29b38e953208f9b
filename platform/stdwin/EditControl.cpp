// EditControl: the "EDIT" window class. Each edit keeps its text, selection,
// undo snapshot, margins, font and scroll position in a record of its own;
// lines (hard, or wrapped to the formatting width) are recomputed on demand.
// All drawing happens in WM_PAINT: changes invalidate the client.
#include "platform/stdwin/EditControl.h"

#include "platform/stdwin/RichEditControl.h"
#include "platform/stdwin/Rtf.h"

#include "platform/win/Clipbrd.h"
#include "platform/win/Menus.h"
#include "platform/win/ScrollBarControl.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// ===========================================================================
// The system caret

namespace {

// One caret serves all windows: CreateCaret takes it over for a window. A null owner means there
// is no caret. hideLevel counts hides and the caret shows at 0 alone, so a new caret at level 1
// needs one ShowCaret.
struct Caret {
    HWND owner = nullptr;
    int width = 1;
    int height = 0;
    POINT pos{0, 0};
    int hideLevel = 1;
};
Caret gCaret;

// Nothing is drawn here. Marking the rectangle makes Paint run again, which fills the background
// and then inverts the caret or leaves it out, so the same call both shows and erases it.
void InvalidateCaret() {
    if (!gCaret.owner || !IsWindow(gCaret.owner)) return;
    RECT r{gCaret.pos.x, gCaret.pos.y, gCaret.pos.x + gCaret.width, gCaret.pos.y + gCaret.height};
    InvalidateRect(gCaret.owner, &r, FALSE);
}

}  // namespace

// Takes the caret away from any earlier owner and starts it hidden at 0,0, so callers must place
// it and call ShowCaret. The bitmap is ignored, and a width or height below 1 becomes 1.
BOOL CreateCaret(HWND wnd, HBITMAP, int width, int height) {
    if (!IsWindow(wnd)) return FALSE;
    DestroyCaret();
    gCaret.owner = wnd;
    gCaret.width = std::max(1, width);
    gCaret.height = std::max(1, height);
    gCaret.pos = POINT{0, 0};
    gCaret.hideLevel = 1;
    return TRUE;
}

BOOL DestroyCaret() {
    if (!gCaret.owner) return FALSE;
    // This must come before the owner is cleared, because InvalidateCaret needs the owner to know
    // which window to repaint. A hidden caret has left no pixels to erase.
    if (gCaret.hideLevel == 0) InvalidateCaret();
    gCaret.owner = nullptr;
    return TRUE;
}

BOOL ShowCaret(HWND wnd) {
    // A null window stands for whichever window owns the caret. The level stops at 0, so extra
    // shows are not saved up against later hides.
    if (!gCaret.owner || (wnd && wnd != gCaret.owner) || gCaret.hideLevel == 0) return FALSE;
    // Hides nest: after two HideCaret calls the level is 2, and one show brings it to 1, which is
    // still hidden. The step to 0 is the one that changes the screen.
    if (--gCaret.hideLevel == 0) InvalidateCaret();
    return TRUE;
}

BOOL HideCaret(HWND wnd) {
    if (!gCaret.owner || (wnd && wnd != gCaret.owner)) return FALSE;
    // The old level is tested, so a repaint is asked for just on the step from 0 to 1, when a
    // visible caret disappears.
    if (gCaret.hideLevel++ == 0) InvalidateCaret();
    return TRUE;
}

BOOL SetCaretPos(int x, int y) {
    if (!gCaret.owner) return FALSE;
    if (gCaret.pos.x == x && gCaret.pos.y == y) return TRUE;
    // Both places need a repaint: the old rectangle before pos changes, to erase the caret there,
    // and the new one afterwards.
    if (gCaret.hideLevel == 0) InvalidateCaret();
    gCaret.pos = POINT{x, y};
    if (gCaret.hideLevel == 0) InvalidateCaret();
    return TRUE;
}

BOOL GetCaretPos(POINT* point) {
    if (!point) return FALSE;
    *point = gCaret.owner ? gCaret.pos : POINT{0, 0};
    return gCaret.owner ? TRUE : FALSE;
}

// Paint asks this to decide whether to invert the caret's rectangle over the finished text.
bool CaretVisibleIn(HWND wnd) { return wnd && gCaret.owner == wnd && gCaret.hideLevel == 0; }

// ===========================================================================
// The edit

namespace {

constexpr int kLargestLimit = 0x7FFFFFFE;
constexpr int kDefaultMargin = 1;

// A displayed line as byte offsets into the text. "ab\r\ncd" gives {0, 2} and {4, 2}, since a hard
// break takes two characters that belong to no line's length. After a soft wrap the next line
// starts right at start + length.
struct Line {
    int start = 0;
    int length = 0;     // shown characters, without the line break
};

// The whole state one undo step brings back. The text is copied in full, so no list of changes has
// to be replayed.
struct Snapshot {
    std::string text;
    int anchor = 0;
    int caret = 0;
    std::vector<RichRun> runs;
};

// The state of one edit window. Selection and line positions are byte offsets in 0..size of text.
// The record is erased at WM_NCDESTROY, and a message sent to the parent can lead there, so code
// that goes on after such a call keeps the window handle and looks the record up again with Get.
struct Edit {
    HWND wnd = nullptr;
    std::string text;
    int anchor = 0;          // the fixed end of the selection
    int caret = 0;           // the moving end, where the caret is
    bool modified = false;
    int limit = kLargestLimit;
    Snapshot undo;
    bool canUndo = false;
    bool typingRun = false;  // consecutive typing shares one undo step
    int leftMargin = kDefaultMargin;
    int rightMargin = kDefaultMargin;
    HFONT font = nullptr;
    char passwordChar = 0;
    // An index into the displayed lines, so in a wrapping edit it counts soft-wrapped rows and not
    // paragraphs.
    int firstLine = 0;
    // How many pixels the text is scrolled to the left. ScrollCaretIntoView puts it back to 0 in a
    // wrapping edit.
    int xOffset = 0;
    bool focused = false;
    bool selecting = false;
    int wordAnchorLo = -1;   // the word a double click selected, kept while dragging
    int wordAnchorHi = -1;
    int desiredX = -1;       // the column Up and Down keep
    // A cache that Lines fills. Whatever changes the text, font, width, margins or wrapping style
    // must clear linesValid, or drawing and hit testing go on using old offsets.
    std::vector<Line> lines;
    bool linesValid = false;
    // A rich edit's formatting: runs over the text as it stood when they were
    // last brought up to date (runsText), the format new text takes, the
    // fonts of the formats in use, and what the parent is told about.
    bool rich = false;
    std::vector<RichRun> runs;
    std::string runsText;
    RichCharFormat defaultFormat;
    RichCharFormat typingFormat;
    bool typingFormatSet = false;
    // Mutable because measuring works on a const edit and still adds fonts through FontFor. The
    // handles belong to this map and are deleted at WM_NCDESTROY.
    mutable std::map<std::string, HFONT> fonts;
    // Stays 0 until UpdateRichMetrics has run; until then LineHeight falls back to the window's
    // font.
    int richLineHeight = 0;
    DWORD eventMask = 0;
};

// The records are held by pointer, so an Edit* stays valid when other edits are added and the map
// rehashes. Just the erase in WM_NCDESTROY ends its life.
std::unordered_map<HWND, std::unique_ptr<Edit>>& Edits() {
    static std::unordered_map<HWND, std::unique_ptr<Edit>> edits;
    return edits;
}

// Returns nullptr for a window without a record, which is how callers find out that an edit was
// destroyed during a message they sent.
Edit* Get(HWND wnd) {
    auto& all = Edits();
    auto it = all.find(wnd);
    return it == all.end() ? nullptr : it->second.get();
}

// The style is read from the window each time, so a change made through SetWindowLong takes effect
// without a copy to keep in step.
DWORD StyleOf(const Edit* e) { return static_cast<DWORD>(GetWindowLong(e->wnd, GWL_STYLE)); }
bool IsMulti(const Edit* e) { return (StyleOf(e) & ES_MULTILINE) != 0; }
bool IsReadOnly(const Edit* e) { return (StyleOf(e) & ES_READONLY) != 0; }
// Either horizontal scrolling style turns wrapping off, since a line that can scroll sideways has
// no width to be broken at.
bool Wraps(const Edit* e) { return IsMulti(e) && !(StyleOf(e) & (ES_AUTOHSCROLL | WS_HSCROLL)); }
int Len(const Edit* e) { return static_cast<int>(e->text.size()); }
int SelLo(const Edit* e) { return std::min(e->anchor, e->caret); }
int SelHi(const Edit* e) { return std::max(e->anchor, e->caret); }

// Without a WM_SETFONT font the stock GUI font is used. The font set by the window's user is not
// owned by the record and is not deleted here.
HFONT FontOf(const Edit* e) {
    return e->font ? e->font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// A screen DC with the edit's font, for measuring.
class MeasureDC {
public:
    // The DC is that of the screen, so measuring also works outside a paint. The font selected
    // before is kept, to be put back before the DC is released.
    explicit MeasureDC(const Edit* e) : FDC(GetDC(nullptr)) { FOld = SelectObject(FDC, FontOf(e)); }
    ~MeasureDC() {
        SelectObject(FDC, FOld);
        ReleaseDC(nullptr, FDC);
    }
    // A copy would restore and release the same DC a second time.
    MeasureDC(const MeasureDC&) = delete;
    MeasureDC& operator=(const MeasureDC&) = delete;
    HDC dc() const { return FDC; }

private:
    HDC FDC;
    HGDIOBJ FOld;
};

// What the edit shows: the text, or the password character in its place
// (then built in scratch).
const std::string& Shown(const Edit* e, std::string& scratch) {
    // A multi-line edit shows its real text even when a password character is set. Otherwise
    // scratch has one mask character for each byte, so offsets into the text fit the masked string
    // too. The caller must keep scratch alive as long as it uses the reference.
    if (!e->passwordChar || IsMulti(e)) return e->text;
    scratch.assign(e->text.size(), e->passwordChar);
    return scratch;
}

int RichWidth(const Edit* e, HDC dc, int start, int n);

int Width(const Edit* e, HDC dc, const char* s, int n) {
    if (n <= 0) return 0;
    // The pointer tells whether the characters lie in the edit's own text; just then do they have
    // an offset that the runs can be looked up with. A password mask lives in another string and
    // is measured below in one font.
    if (e->rich && s >= e->text.data() && s + n <= e->text.data() + e->text.size())
        return RichWidth(e, dc, static_cast<int>(s - e->text.data()), n);
    // Multi-line text is drawn with expanded tabs, so it must be measured that way too, or the
    // caret and the selection would not line up with the glyphs. The width is in the low word of
    // the result.
    if (IsMulti(e)) return LOWORD(GetTabbedTextExtent(dc, s, n, 0, nullptr));
    SIZE size{0, 0};
    GetTextExtentPoint32(dc, s, n, &size);
    return size.cx;
}

// At least 1, because VisibleLines and CharFromPoint divide by it. A rich edit uses one height for
// all its lines, so a line's y stays a plain multiplication.
int LineHeight(const Edit* e) {
    if (e->rich && e->richLineHeight > 0) return e->richLineHeight;
    MeasureDC m(e);
    TEXTMETRIC tm;
    GetTextMetrics(m.dc(), &tm);
    return std::max<int>(1, tm.tmHeight);
}

// --- rich formatting ---

const RichCharFormat& FormatAtIndex(const Edit* e, const std::vector<RichRun>& runs, int i) {
    // Finds the first run starting after i; the run before it holds i. With runs at 0, 5 and 9,
    // index 4 gives the run at 0 and index 5 the run at 5. With no runs the default format
    // answers.
    auto it = std::upper_bound(runs.begin(), runs.end(), i, [](int v, const RichRun& r) { return v < r.start; });
    if (it == runs.begin()) return e->defaultFormat;
    return std::prev(it)->format;
}
const RichCharFormat& FormatAtIndex(const Edit* e, int i) { return FormatAtIndex(e, e->runs, i); }

// Where the run holding index i ends.
int RunEnd(const Edit* e, int i) {
    // For an index inside the text the result is greater than i, because upper_bound looks for a
    // strictly later start. The loops that step from run to run depend on this to make progress.
    auto it = std::upper_bound(e->runs.begin(), e->runs.end(), i, [](int v, const RichRun& r) { return v < r.start; });
    return it == e->runs.end() ? static_cast<int>(e->text.size()) : it->start;
}

HFONT FontFor(const Edit* e, const RichCharFormat& f) {
    // The key has each attribute that goes into the LOGFONT. Colour is left out because it is set
    // on the DC while drawing, so two runs that differ in colour alone share a font.
    const std::string key = f.face + "|" + std::to_string(f.charset) + "|" + std::to_string(f.halfPoints) + "|" +
                            (f.bold ? "b" : "") + (f.italic ? "i" : "") + (f.underline ? "u" : "");
    auto it = e->fonts.find(key);
    if (it != e->fonts.end()) return it->second;
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    LOGFONT lf{};
    // There are 144 half points to an inch. At 96 dpi, 24 half points (12 point) become 24 * 96 /
    // 144 = 16 pixels; the minus sign asks for that character height without the internal leading.
    lf.lfHeight = -MulDiv(f.halfPoints, dpi, 144);
    lf.lfWeight = f.bold ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = f.italic ? 1 : 0;
    lf.lfUnderline = f.underline ? 1 : 0;
    lf.lfCharSet = static_cast<BYTE>(f.charset);
    // The struct was zeroed and one byte is held back, so a face name that is too long is cut and
    // still ends with a NUL.
    std::strncpy(lf.lfFaceName, f.face.c_str(), sizeof lf.lfFaceName - 1);
    HFONT font = CreateFontIndirect(&lf);
    e->fonts[key] = font;
    return font;
}

// Puts the former font back, because the DC belongs to the caller, which may be in the middle of
// drawing with it.
int FontHeight(HDC dc, HFONT font) {
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    return std::max<int>(1, tm.tmHeight);
}

// Lines are as tall as the tallest format in use.
void UpdateRichMetrics(Edit* e) {
    HDC dc = GetDC(nullptr);
    // The default format counts even when no run uses it, so an empty edit still has a line height
    // and a caret of sensible size.
    int h = FontHeight(dc, FontFor(e, e->defaultFormat));
    for (const RichRun& r : e->runs) h = std::max(h, FontHeight(dc, FontFor(e, r.format)));
    ReleaseDC(nullptr, dc);
    e->richLineHeight = h;
    // New fonts mean new widths, so the wrapping has to be computed again.
    e->linesValid = false;
}

// Adds up the widths of the pieces between format changes, each measured in its own font. Five
// characters with a run starting at offset 2 are measured as two characters and then three.
int RichWidth(const Edit* e, HDC dc, int start, int n) {
    int w = 0;
    const char* s = e->text.data();
    for (int a = start, end = start + n; a < end;) {
        const int b = std::min(end, RunEnd(e, a));
        HGDIOBJ old = SelectObject(dc, FontFor(e, FormatAtIndex(e, a)));
        if (IsMulti(e)) {
            w += LOWORD(GetTabbedTextExtent(dc, s + a, b - a, 0, nullptr));
        } else {
            SIZE size{0, 0};
            GetTextExtentPoint32(dc, s + a, b - a, &size);
            w += size.cx;
        }
        SelectObject(dc, old);
        a = b;
    }
    return w;
}

// Sorted, one run a start, neighbours of one format joined, nothing past the end.
void NormaliseRuns(std::vector<RichRun>& runs, int length) {
    // The sort must be stable: of several runs with one start, the one added last replaces the
    // others in the loop below. Callers can therefore append a run to override an earlier one.
    std::stable_sort(runs.begin(), runs.end(), [](const RichRun& a, const RichRun& b) { return a.start < b.start; });
    std::vector<RichRun> out;
    for (const RichRun& r : runs) {
        // The runs are sorted, so once one starts at or past the end, the rest do too. An empty
        // text ends up with no runs.
        if (r.start >= length) break;
        if (!out.empty() && out.back().start == r.start) out.back() = r;
        else out.push_back(r);
        // A run with the same format as the one before it adds nothing. Starts 0 bold, 4 bold, 7
        // plain become 0 bold, 7 plain.
        if (out.size() > 1 && out[out.size() - 2].format == out.back().format) out.pop_back();
    }
    // The first run is drawn back to 0, so that the list covers the text from its first character.
    if (!out.empty()) out.front().start = 0;
    runs.swap(out);
}

// The text changed from runsText to text: the runs follow. Inserted text
// takes the typing format, else that of the character before it.
void ReconcileRuns(Edit* e) {
    // Runs are brought up to date by comparing texts, so the editing code can change the text
    // freely as long as it ends in Changed. Code that sets the runs itself sets runsText too,
    // which makes this return at once.
    if (!e->rich || e->runsText == e->text) return;
    const std::string& a = e->runsText;
    const std::string& b = e->text;
    // The change is taken to be what lies between the common start and the common end. "hello" to
    // "heyo" gives p = 2 and q = 1, so 2 characters were removed and 1 inserted at 2.
    size_t p = 0;
    while (p < a.size() && p < b.size() && a[p] == b[p]) ++p;
    // The bounds keep the common end from running into the common start. For "aa" to "aaa", p is 2
    // and q must stay 0, or the inserted count would come out wrong.
    size_t q = 0;
    while (q < a.size() - p && q < b.size() - p && a[a.size() - 1 - q] == b[b.size() - 1 - q]) ++q;
    const int removed = static_cast<int>(a.size() - q - p);
    const int inserted = static_cast<int>(b.size() - q - p);
    const int at = static_cast<int>(p);
    // Taken from the old runs, before they are rebuilt. At the very start there is no character
    // before, so the format at index 0 is used.
    const RichCharFormat typed = e->typingFormatSet ? e->typingFormat
                                 : at > 0           ? FormatAtIndex(e, at - 1)
                                                    : FormatAtIndex(e, 0);
    std::vector<RichRun> out;
    for (const RichRun& r : e->runs)
        if (r.start < at) out.push_back(r);
    if (inserted > 0) out.push_back(RichRun{at, typed});
    // The text after the change keeps the format it had, even when the run it belonged to began
    // inside the removed part; a run is therefore started for it at its new place.
    if (at + removed < static_cast<int>(a.size())) out.push_back(RichRun{at + inserted, FormatAtIndex(e, at + removed)});
    // Runs that start later keep their format and move by the difference in length: with 2 removed
    // and 1 inserted, a run at 6 moves to 5.
    for (const RichRun& r : e->runs)
        if (r.start > at + removed) out.push_back(RichRun{r.start + inserted - removed, r.format});
    NormaliseRuns(out, static_cast<int>(b.size()));
    e->runs.swap(out);
    e->runsText = b;
    // A chosen typing format is used up by the first insertion. The characters typed next still
    // get it, as the format of the character before them.
    e->typingFormatSet = false;
    UpdateRichMetrics(e);
}

RECT Client(const Edit* e) {
    RECT r{0, 0, 0, 0};
    GetClientRect(e->wnd, &r);
    return r;
}

// The formatting rectangle: the client less the margins; a single line sits
// one pixel below the top when there is room.
RECT FormatRect(const Edit* e) {
    RECT r = Client(e);
    r.left += e->leftMargin;
    // In a window narrower than its margins the rectangle becomes empty and not inverted.
    r.right = std::max(r.left, r.right - e->rightMargin);
    if (!IsMulti(e) && r.bottom - r.top > LineHeight(e)) r.top += 1;
    return r;
}

int FormatWidth(const Edit* e) {
    RECT r = FormatRect(e);
    // Never less than one pixel, so that wrapping has a positive width to work with even in an
    // empty client.
    return std::max<LONG>(1, r.right - r.left);
}

int VisibleLines(const Edit* e) {
    RECT r = FormatRect(e);
    // A line that is cut off at the bottom does not count, yet a window lower than one line still
    // counts as one, which keeps page and scroll steps above zero.
    return std::max(1, static_cast<int>(r.bottom - r.top) / LineHeight(e));
}

// True at the CR of a CR LF pair. An index at or past the last character gives false, but a
// negative one must be ruled out by the caller, as SetSel and PrevPos do.
bool IsBreakAt(const std::string& s, int i) {
    return i + 1 < static_cast<int>(s.size()) && s[i] == '\r' && s[i + 1] == '\n';
}

// Splits one paragraph into displayed lines. With room for 9 characters, "one two three" fits as
// "one two t", goes back to the blank and yields {0, 8}; "three" is left as {8, 5}. An empty
// paragraph still yields one line.
void WrapLine(const Edit* e, HDC dc, int start, int length, int width, std::vector<Line>& out) {
    const std::string& s = e->text;
    while (length > 0) {
        if (Width(e, dc, s.data() + start, length) <= width) break;
        // The longest prefix that fits, at least one character.
        int fit = 1, over = length;   // widths grow with the prefix: bisect
        // The whole length was just found too wide, so over starts as a length that does not fit,
        // and the two close in until they are neighbours. fit starts at 1, which is accepted even
        // if that character is too wide.
        while (over - fit > 1) {
            int mid = (fit + over) / 2;
            if (Width(e, dc, s.data() + start, mid) <= width)
                fit = mid;
            else
                over = mid;
        }
        // Break after the last blank inside it, keeping the blanks on this line.
        int cut = fit;
        while (cut > 0 && s[start + cut - 1] != ' ' && s[start + cut - 1] != '\t') --cut;
        // A single word longer than the line has no blank to break at and is cut where the room
        // ends. The cut is then at least 1, so each round uses up text and the loop ends.
        if (cut == 0) cut = fit;
        while (cut < length && (s[start + cut] == ' ')) ++cut;
        out.push_back(Line{start, cut});
        start += cut;
        length -= cut;
    }
    out.push_back(Line{start, length});
}

const std::vector<Line>& Lines(Edit* e) {
    if (e->linesValid) return e->lines;
    e->lines.clear();
    if (!IsMulti(e)) {
        e->lines.push_back(Line{0, Len(e)});
    } else {
        MeasureDC m(e);
        bool wrap = Wraps(e);
        int width = FormatWidth(e);
        int start = 0;
        const int n = Len(e);
        // The loop includes i == n so that what follows the last break becomes a line as well.
        // "ab\r\n" gives {0, 2} and an empty line {4, 0}, where the caret can stand.
        for (int i = 0; i <= n; ++i) {
            if (i == n || IsBreakAt(e->text, i)) {
                if (wrap)
                    WrapLine(e, m.dc(), start, i - start, width, e->lines);
                else
                    e->lines.push_back(Line{start, i - start});
                // The next line starts after both break characters; the extra step of i, with the
                // loop's own, passes over the LF.
                start = i + 2;
                ++i;
            }
        }
    }
    e->linesValid = true;
    return e->lines;
}

int LineCount(Edit* e) { return static_cast<int>(Lines(e).size()); }

// Picks the last line that starts at or before the index. At a soft wrap the shared offset
// therefore belongs to the lower line, and an index inside a hard break to the line before it.
int LineOf(Edit* e, int index) {
    const auto& lines = Lines(e);
    int line = 0;
    for (int i = 0; i < static_cast<int>(lines.size()); ++i)
        if (lines[i].start <= index) line = i;
    return line;
}

int LineWidth(Edit* e, HDC dc, int line) {
    const Line& l = Lines(e)[line];
    std::string scratch;
    const std::string& shown = Shown(e, scratch);
    return Width(e, dc, shown.data() + l.start, l.length);
}

// The blank space left of a line. With 50 pixels to spare it is 50 for right-aligned and 25 for
// centred text; a line that fills the width or is wider starts at 0.
int AlignOffset(Edit* e, HDC dc, int line) {
    DWORD style = StyleOf(e);
    int room = FormatWidth(e) - LineWidth(e, dc, line);
    if (room <= 0) return 0;
    if (style & ES_RIGHT) return room;
    if (style & ES_CENTER) return room / 2;
    return 0;
}

// The x of a character boundary within its line, from the line's left end.
int XInLine(Edit* e, HDC dc, int index) {
    const Line& l = Lines(e)[LineOf(e, index)];
    std::string scratch;
    const std::string& shown = Shown(e, scratch);
    // An index inside the line break is drawn back to the end of the visible characters.
    int n = std::clamp(index - l.start, 0, l.length);
    return AlignOffset(e, dc, LineOf(e, index)) + Width(e, dc, shown.data() + l.start, n);
}

// In client coordinates, with both scroll positions taken off, so a character that is scrolled out
// of view gets a position outside the client, possibly a negative one.
POINT PosOfChar(Edit* e, int index) {
    MeasureDC m(e);
    RECT f = FormatRect(e);
    int line = LineOf(e, index);
    return POINT{f.left + XInLine(e, m.dc(), index) - e->xOffset, f.top + (line - e->firstLine) * LineHeight(e)};
}

// The boundary of a line nearest to an x from the line's left end.
int NearestInLine(Edit* e, HDC dc, int line, int x) {
    const Line& l = Lines(e)[line];
    std::string scratch;
    const std::string& shown = Shown(e, scratch);
    int left = AlignOffset(e, dc, line);
    int prev = left;
    for (int k = 1; k <= l.length; ++k) {
        // Each boundary is measured from the start of the line, the same way as PaintLine does it,
        // so tabs and mixed fonts give the same positions in both.
        int w = left + Width(e, dc, shown.data() + l.start, k);
        // The boundary changes at the middle of a character: between 10 and 18 the limit is (10 +
        // 18 + 1) / 2 = 14, so x = 13 picks the left edge and x = 14 the right one.
        if (x < (prev + w + 1) / 2) return l.start + k - 1;
        prev = w;
    }
    return l.start + l.length;
}

// Points outside the text are accepted and drawn to the nearest line and boundary, which lets a
// drag go on beyond the window.
void CharFromPoint(Edit* e, int x, int y, int* index, int* line) {
    MeasureDC m(e);
    RECT f = FormatRect(e);
    int lh = LineHeight(e);
    int dy = y - f.top;
    // Rounds down for points above the rectangle too. With 16-pixel lines, dy = -1 gives row -1; a
    // plain division would give 0, and dragging upwards would not reach the line above.
    int row = dy >= 0 ? dy / lh : -((-dy + lh - 1) / lh);
    int l = std::clamp(e->firstLine + row, 0, LineCount(e) - 1);
    *line = l;
    *index = NearestInLine(e, m.dc(), l, x - f.left + e->xOffset);
}

// --- scrolling ---

int MaxFirstLine(Edit* e) { return std::max(0, LineCount(e) - VisibleLines(e)); }

// Measures each line afresh, so its cost grows with the text; it is used for the horizontal scroll
// range.
int WidestLine(Edit* e) {
    MeasureDC m(e);
    int widest = 0;
    for (int i = 0; i < LineCount(e); ++i) widest = std::max(widest, LineWidth(e, m.dc(), i));
    return widest;
}

void UpdateScrollBars(Edit* e) {
    DWORD style = StyleOf(e);
    if (!IsMulti(e) || !(style & (WS_VSCROLL | WS_HSCROLL))) return;
    if (style & WS_VSCROLL) {
        SCROLLINFO si;
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
        si.nMin = 0;
        // The range is in lines and includes its upper end, hence the count less one.
        si.nMax = std::max(0, LineCount(e) - 1);
        si.nPage = static_cast<UINT>(VisibleLines(e));
        si.nPos = e->firstLine;
        SetScrollInfo(e->wnd, SB_VERT, &si, TRUE);
    }
    if ((style & WS_HSCROLL) && (e = Get(e->wnd))) {
        SCROLLINFO si;
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
        si.nMin = 0;
        si.nMax = std::max(0, WidestLine(e));
        si.nPage = static_cast<UINT>(FormatWidth(e));
        si.nPos = e->xOffset;
        SetScrollInfo(e->wnd, SB_HORZ, &si, TRUE);
    }
}

void Redraw(Edit* e) { InvalidateRect(e->wnd, nullptr, FALSE); }

// Does nothing while another window has the caret, so an edit without focus can change its text
// without moving somebody else's caret.
void PlaceCaret(Edit* e) {
    if (gCaret.owner != e->wnd) return;
    POINT p = PosOfChar(e, e->caret);
    SetCaretPos(p.x, p.y);
}

void ScrollCaretIntoView(Edit* e) {
    int line = LineOf(e, e->caret);
    if (IsMulti(e)) {
        int visible = VisibleLines(e);
        if (line < e->firstLine) e->firstLine = line;
        if (line >= e->firstLine + visible) e->firstLine = line - visible + 1;
        e->firstLine = std::clamp(e->firstLine, 0, std::max(0, LineCount(e) - 1));
    }
    if (!Wraps(e)) {
        MeasureDC m(e);
        int width = FormatWidth(e);
        int x = XInLine(e, m.dc(), e->caret);
        // Scrolls a quarter of the width further than needed, so the view does not move again with
        // each keystroke. With width 200 and offset 300, a caret at 250 gives 250 - 50 = 200.
        if (x < e->xOffset) e->xOffset = std::max(0, x - width / 4);
        // The same on the right: with width 200 and offset 300, a caret at 520 gives 520 - 200 + 1
        // + 50 = 371.
        if (x >= e->xOffset + width) e->xOffset = x - width + 1 + width / 4;
        // Never leave blank room on the right while the text could fill it.
        int needed = IsMulti(e) ? e->xOffset : std::max(0, LineWidth(e, m.dc(), line) + 1 - width);
        // In a single line the offset may not exceed the line's width plus one pixel for the caret
        // less the room. After text is deleted this draws the rest back into view.
        e->xOffset = std::clamp(e->xOffset, 0, std::max(needed, 0));
    } else {
        e->xOffset = 0;
    }
    PlaceCaret(e);
}

void NotifyParent(HWND wnd, WORD code) {
    // A rich edit tells of changes only as its event mask asks.
    if (const Edit* e = Get(wnd); e && e->rich) {
        if (code == EN_CHANGE && !(e->eventMask & ENM_CHANGE)) return;
        if (code == EN_UPDATE && !(e->eventMask & ENM_UPDATE)) return;
    }
    HWND parent = GetParent(wnd);
    // For a window that is not a child, GetParent can return its owner, which should not get
    // control notifications.
    if (!parent || (GetWindowLong(wnd, GWL_STYLE) & WS_CHILD) == 0) return;
    SendMessage(parent, WM_COMMAND, MAKEWPARAM(GetWindowLong(wnd, GWL_ID), code), reinterpret_cast<LPARAM>(wnd));
}

// The text changed: lines, view and caret follow; then EN_UPDATE and EN_CHANGE.
void Changed(Edit* e) {
    // Kept aside because the scroll bar update and the notifications can run code that destroys
    // the edit; after them the handle is used to look the record up again.
    HWND wnd = e->wnd;
    // The runs come first, because the lines recomputed below are measured with the formats of the
    // new text.
    ReconcileRuns(e);
    e->linesValid = false;
    ScrollCaretIntoView(e);
    UpdateScrollBars(e);
    if (!(e = Get(wnd))) return;
    Redraw(e);
    NotifyParent(wnd, EN_UPDATE);
    // The parent's EN_UPDATE handler may have destroyed the edit, so the second notification is
    // sent just if the record still exists.
    if (Get(wnd)) NotifyParent(wnd, EN_CHANGE);
}

// Follows a caret move without a text change. Ending the typing run here means that what is typed
// after a click or an arrow key gets an undo step of its own; typing itself goes through Changed,
// which leaves the run open.
void SelectionMoved(Edit* e) {
    e->typingRun = false;
    HWND wnd = e->wnd;
    int oldFirst = e->firstLine;
    ScrollCaretIntoView(e);
    if (e->firstLine != oldFirst) UpdateScrollBars(e);
    if ((e = Get(wnd))) Redraw(e);
}

// Offsets out of range are clamped, and the caret may lie before the anchor. In "ab\r\ncd" offset
// 3 falls between CR and LF and becomes 2, so an edit cannot split a break at the selection's
// ends.
void SetSel(Edit* e, int anchor, int caret) {
    e->anchor = std::clamp(anchor, 0, Len(e));
    e->caret = std::clamp(caret, 0, Len(e));
    // Never between the CR and the LF of a line break.
    if (e->anchor > 0 && IsBreakAt(e->text, e->anchor - 1)) --e->anchor;
    if (e->caret > 0 && IsBreakAt(e->text, e->caret - 1)) --e->caret;
    SelectionMoved(e);
}

// --- changing the text ---

std::string CaseConverted(const Edit* e, const std::string& s) {
    DWORD style = StyleOf(e);
    if (!(style & (ES_UPPERCASE | ES_LOWERCASE))) return s;
    AnsiString in(s.data(), static_cast<int>(s.size()));
    AnsiString out = (style & ES_UPPERCASE) ? AnsiUpperCase(in) : AnsiLowerCase(in);
    return std::string(out.c_str(), static_cast<size_t>(out.Length()));
}

// Line breaks as the edit keeps them: CR LF in a multi-line edit; a single
// line takes the text up to its first break.
std::string NormalisedBreaks(const Edit* e, const std::string& s) {
    // find gives the largest size_t when nothing is found, so the smaller result is the first
    // break or, without one, the whole string. "ab\ncd" gives "ab".
    if (!IsMulti(e)) return s.substr(0, std::min(s.find('\r'), s.find('\n')));
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r' || s[i] == '\n') {
            out += "\r\n";
            // The LF of a pair was written along with its CR and is passed over, or each pair
            // would become two breaks. "a\nb\r\nc" comes out as "a\r\nb\r\nc".
            if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

// While a typing run goes on, the snapshot from before its first character is kept, so one undo
// removes the whole run. Any other change takes a new snapshot and ends the run.
void TakeUndoSnapshot(Edit* e, bool typing) {
    if (!(typing && e->typingRun)) {
        e->undo = Snapshot{e->text, e->anchor, e->caret, e->runs};
        e->canUndo = true;
    }
    e->typingRun = typing;
}

// Replaces the selection with the text the user gave (typing, paste) within
// the limit. Returns false when nothing could change.
bool ReplaceSelection(Edit* e, std::string ins, bool typing, bool undoable = true) {
    HWND wnd = e->wnd;
    if (IsReadOnly(e)) {
        MessageBeep(0);
        return false;
    }
    int lo = SelLo(e), hi = SelHi(e);
    // The characters about to be replaced count as free. With a limit of 10, 8 characters and 3 of
    // them selected, there is room for 10 - 5 = 5.
    int room = e->limit - (Len(e) - (hi - lo));
    bool full = static_cast<int>(ins.size()) > room;
    if (full) {
        // Text set from code can already be longer than the limit, which makes the room negative;
        // it then counts as none.
        ins.resize(static_cast<size_t>(std::max(0, room)));
        // The cut may fall inside a CR LF pair. A lone CR must not get into the text, as the line
        // code knows just the pair.
        if (!ins.empty() && ins.back() == '\r') ins.pop_back();
        if (ins.empty()) {
            if (typing) MessageBeep(0);
            NotifyParent(wnd, EN_MAXTEXT);
            return false;
        }
    }
    if (ins.empty() && lo == hi) return false;
    if (undoable)
        TakeUndoSnapshot(e, typing && lo == hi);
    else
        e->typingRun = false;
    e->text.replace(static_cast<size_t>(lo), static_cast<size_t>(hi - lo), ins);
    e->anchor = e->caret = lo + static_cast<int>(ins.size());
    e->modified = true;
    e->desiredX = -1;
    Changed(e);
    // When part of the text was inserted, the parent hears of the change first and of the limit
    // afterwards. If nothing fitted, EN_MAXTEXT was sent above without a change.
    if (full && Get(wnd)) NotifyParent(wnd, EN_MAXTEXT);
    return true;
}

// The range should not split a line break; Backspace and Delete see to this by taking it from
// PrevPos and NextPos. An empty range, as for Backspace at the start, leaves the undo step alone.
void DeleteRange(Edit* e, int lo, int hi) {
    if (IsReadOnly(e)) {
        MessageBeep(0);
        return;
    }
    if (lo >= hi) return;
    TakeUndoSnapshot(e, false);
    e->text.erase(static_cast<size_t>(lo), static_cast<size_t>(hi - lo));
    e->anchor = e->caret = lo;
    e->modified = true;
    e->desiredX = -1;
    Changed(e);
}

bool DoUndo(Edit* e) {
    if (!e->canUndo) return false;
    // The present state is taken before anything is restored, as it becomes the next undo
    // snapshot.
    Snapshot now{e->text, e->anchor, e->caret, e->runs};
    e->text = e->undo.text;
    if (e->rich) {
        e->runs = e->undo.runs;
        // The runs are restored as a whole, so the compared text is set as well. Otherwise
        // ReconcileRuns, called from Changed, would work out the runs again from the text
        // difference.
        e->runsText = e->text;
        UpdateRichMetrics(e);
    }
    e->anchor = std::min(e->undo.anchor, Len(e));
    e->caret = std::min(e->undo.caret, Len(e));
    e->undo = now;                 // a second undo takes the change back again
    e->typingRun = false;
    e->modified = true;
    Changed(e);
    return true;
}

// --- moving ---

int PrevPos(const Edit* e, int i) {
    if (i <= 0) return 0;
    return (i >= 2 && IsBreakAt(e->text, i - 2)) ? i - 2 : i - 1;
}

int NextPos(const Edit* e, int i) {
    if (i >= Len(e)) return Len(e);
    return IsBreakAt(e->text, i) ? i + 2 : i + 1;
}

bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Passes blanks first and then the word, so it stops at the start of a word: in "one two" from 7
// to 4, and from 4 to 0. Line breaks count as blanks, so the move crosses lines.
int WordLeft(const Edit* e, int i) {
    while (i > 0 && IsWhite(e->text[i - 1])) --i;
    while (i > 0 && !IsWhite(e->text[i - 1])) --i;
    return i;
}

// Passes the rest of the word and then the blanks, so it too stops at the start of a word: in "one
// two" from 0 to 4.
int WordRight(const Edit* e, int i) {
    int n = Len(e);
    while (i < n && !IsWhite(e->text[i])) ++i;
    while (i < n && IsWhite(e->text[i])) ++i;
    return i;
}

// The run of word or blank characters around a point (a double click).
void WordAround(const Edit* e, int i, int* lo, int* hi) {
    int n = Len(e);
    if (n == 0) {
        *lo = *hi = 0;
        return;
    }
    int at = std::min(i, n - 1);
    // A double click past the end of a line gives the index of its break or the end of the text;
    // the character before it is taken, so the last word on the line gets selected.
    if (i == n || (i > 0 && e->text[at] == '\r')) at = std::max(0, i - 1);
    bool blank = IsWhite(e->text[at]);
    // Widens in both directions over characters of the same kind and stops at a line break. In
    // "one two" a click at 5 gives 4 to 7.
    int a = at, b = at + 1;
    while (a > 0 && IsWhite(e->text[a - 1]) == blank && e->text[a - 1] != '\n') --a;
    while (b < n && IsWhite(e->text[b]) == blank && e->text[b] != '\r') ++b;
    // On an empty line there is no word, and the result is an empty range at the click.
    if (e->text[at] == '\r' || e->text[at] == '\n') a = b = i;
    *lo = a;
    *hi = b;
}

int LineStart(Edit* e, int line) { return Lines(e)[line].start; }
int LineEnd(Edit* e, int line) {
    const Line& l = Lines(e)[line];
    return l.start + l.length;
}

// Works out the target index without moving the caret. The column is kept in pixels, so on the way
// from x = 80 over a short line and on to a long one the caret returns to the boundary nearest 80.
// Past the first or last line it stays on that line.
int VerticalMove(Edit* e, int lines) {
    MeasureDC m(e);
    if (e->desiredX < 0) e->desiredX = XInLine(e, m.dc(), e->caret);
    int line = std::clamp(LineOf(e, e->caret) + lines, 0, LineCount(e) - 1);
    return NearestInLine(e, m.dc(), line, e->desiredX);
}

// Forgets the kept column unless told otherwise, so vertical moves must pass keepColumn. Without
// extend the anchor goes along and the selection collapses.
void MoveCaret(Edit* e, int to, bool extend, bool keepColumn = false) {
    if (!keepColumn) e->desiredX = -1;
    SetSel(e, extend ? e->anchor : to, to);
}

// --- clipboard ---

void CopySelection(Edit* e) {
    // A masked password does not go to the clipboard, and with nothing selected the clipboard
    // keeps what it had.
    if (SelLo(e) == SelHi(e) || (e->passwordChar && !IsMulti(e))) return;
    std::string s = e->text.substr(static_cast<size_t>(SelLo(e)), static_cast<size_t>(SelHi(e) - SelLo(e)));
    Clipboard()->SetAsText(AnsiString(s.data(), static_cast<int>(s.size())));
}

void Paste(Edit* e) {
    AnsiString text = Clipboard()->AsText();
    std::string s(text.c_str(), static_cast<size_t>(text.Length()));
    // Breaks and case are settled before ReplaceSelection, so that the limit is applied to the
    // text as it will be stored.
    s = CaseConverted(e, NormalisedBreaks(e, s));
    // A clipboard without usable text leaves the selection alone; going on would delete it.
    if (s.empty()) return;
    ReplaceSelection(e, s, false);
}

// --- keys ---

bool Down(int vk) { return GetKeyState(vk) < 0; }

void KeyDown(Edit* e, WPARAM vk) {
    HWND wnd = e->wnd;
    bool shift = Down(VK_SHIFT), ctrl = Down(VK_CONTROL);
    bool multi = IsMulti(e);
    switch (vk) {
    case VK_LEFT:
    case VK_UP:
        // In a single line Up and Down have no line to go to and act as Left and Right.
        if (vk == VK_UP && multi) {
            MoveCaret(e, VerticalMove(e, -1), shift, true);
        } else if (!shift && SelLo(e) != SelHi(e) && !ctrl) {
            // Without Shift or Ctrl, an arrow key collapses a selection to its near edge and does
            // not step on from the caret.
            MoveCaret(e, SelLo(e), false);
        } else {
            MoveCaret(e, ctrl ? WordLeft(e, e->caret) : PrevPos(e, e->caret), shift);
        }
        break;
    case VK_RIGHT:
    case VK_DOWN:
        if (vk == VK_DOWN && multi) {
            MoveCaret(e, VerticalMove(e, 1), shift, true);
        } else if (!shift && SelLo(e) != SelHi(e) && !ctrl) {
            MoveCaret(e, SelHi(e), false);
        } else {
            MoveCaret(e, ctrl ? WordRight(e, e->caret) : NextPos(e, e->caret), shift);
        }
        break;
    case VK_HOME: MoveCaret(e, ctrl ? 0 : LineStart(e, LineOf(e, e->caret)), shift); break;
    case VK_END: MoveCaret(e, ctrl ? Len(e) : LineEnd(e, LineOf(e, e->caret)), shift); break;
    case VK_PRIOR:
    case VK_NEXT:
        if (multi) {
            // One line less than is visible, so the line at the edge stays in view: 10 visible
            // lines give a step of 9.
            int page = std::max(1, VisibleLines(e) - 1);
            int to = VerticalMove(e, vk == VK_PRIOR ? -page : page);
            // The view is moved by the same page as the caret, which keeps the caret on about the
            // same row. MoveCaret then scrolls further just if the caret would be out of view.
            e->firstLine = std::clamp(e->firstLine + (vk == VK_PRIOR ? -page : page), 0, MaxFirstLine(e));
            MoveCaret(e, to, shift, true);
            UpdateScrollBars(e);
        }
        break;
    case VK_DELETE:
        // Shift+Delete cuts, and Ctrl+Insert and Shift+Insert below copy and paste. They are sent
        // as messages to the window, so a procedure placed over this one sees them.
        if (shift) {
            SendMessage(wnd, WM_CUT, 0, 0);
        } else if (SelLo(e) != SelHi(e)) {
            SendMessage(wnd, WM_CLEAR, 0, 0);
        } else {
            DeleteRange(e, e->caret, NextPos(e, e->caret));
        }
        break;
    case VK_INSERT:
        if (ctrl)
            SendMessage(wnd, WM_COPY, 0, 0);
        else if (shift)
            SendMessage(wnd, WM_PASTE, 0, 0);
        break;
    default: break;
    }
}

void Char(Edit* e, WPARAM code) {
    HWND wnd = e->wnd;
    auto c = static_cast<unsigned char>(code);
    bool multi = IsMulti(e);
    switch (c) {
    case 0x01: SetSel(e, 0, Len(e)); return;                          // Ctrl+A
    case 0x03: SendMessage(wnd, WM_COPY, 0, 0); return;               // Ctrl+C
    case 0x16: SendMessage(wnd, WM_PASTE, 0, 0); return;              // Ctrl+V
    case 0x18: SendMessage(wnd, WM_CUT, 0, 0); return;                // Ctrl+X
    case 0x1A: SendMessage(wnd, WM_UNDO, 0, 0); return;               // Ctrl+Z
    case 0x08:
        // A selection is deleted as a whole; otherwise the step before the caret goes, which is
        // both characters of a line break.
        if (SelLo(e) != SelHi(e))
            DeleteRange(e, SelLo(e), SelHi(e));
        else
            DeleteRange(e, PrevPos(e, e->caret), e->caret);
        return;
    case '\r':
        // Enter is not counted as typing, so it ends the typing run and has its own undo step. In
        // a single line it is dropped without a sound.
        if (multi) ReplaceSelection(e, "\r\n", false);
        return;
    case '\t':
        if (multi) ReplaceSelection(e, "\t", true);
        return;
    default: break;
    }
    // The control characters not handled above must not get into the text, nor must 0x7F, which
    // Ctrl+Backspace sends.
    if (c < 0x20 || c == 0x7F) return;
    ReplaceSelection(e, CaseConverted(e, std::string(1, static_cast<char>(c))), true);
}

// --- mouse ---

void MousePress(Edit* e, LPARAM lp, bool dbl) {
    HWND wnd = e->wnd;
    // Focus is taken before the click is used. Its notifications run the parent's code, which may
    // destroy the edit, hence the new lookup.
    if (GetFocus() != wnd) {
        SetFocus(wnd);
        if (!(e = Get(wnd))) return;
    }
    int index = 0, line = 0;
    CharFromPoint(e, GET_X_LPARAM(lp), GET_Y_LPARAM(lp), &index, &line);
    e->desiredX = -1;
    if (dbl) {
        int lo = 0, hi = 0;
        WordAround(e, index, &lo, &hi);
        e->wordAnchorLo = lo;
        e->wordAnchorHi = hi;
        SetSel(e, lo, hi);
    } else {
        e->wordAnchorLo = e->wordAnchorHi = -1;
        // With Shift held the old anchor stays and the selection is drawn out to the click;
        // otherwise both ends go to the click.
        SetSel(e, Down(VK_SHIFT) ? e->anchor : index, index);
    }
    if (!(e = Get(wnd))) return;
    // Set after SetSel, when the record is known to exist. The capture keeps mouse moves coming
    // when the pointer leaves the window while dragging.
    e->selecting = true;
    SetCapture(wnd);
}

void MouseDrag(Edit* e, LPARAM lp) {
    if (!e->selecting) return;
    int index = 0, line = 0;
    CharFromPoint(e, GET_X_LPARAM(lp), GET_Y_LPARAM(lp), &index, &line);
    if (e->wordAnchorLo >= 0) {
        // Dragging after a double click extends by whole words.
        int lo = 0, hi = 0;
        WordAround(e, index, &lo, &hi);
        // The first word stays selected whichever way the drag goes, because the anchor changes
        // sides. In "one two" with "two" (4 to 7) double-clicked, a drag to 1 sets the anchor to 7
        // and the caret to 0.
        if (index < e->wordAnchorLo)
            SetSel(e, e->wordAnchorHi, lo);
        else
            SetSel(e, e->wordAnchorLo, std::max(hi, e->wordAnchorHi));
    } else {
        SetSel(e, e->anchor, index);
    }
}

// --- the context menu ---

// The built-in menu; its commands are the edit's own messages, so a subclass
// that swallows them swallows the menu's too.
void ContextMenu(Edit* e, LPARAM lp) {
    HWND wnd = e->wnd;
    if (GetFocus() != wnd) {
        SetFocus(wnd);
        if (!(e = Get(wnd))) return;
    }
    POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    if (p.x == -1 && p.y == -1) {   // from the keyboard: at the caret
        p = PosOfChar(e, e->caret);
        ClientToScreen(wnd, &p);
    }
    bool selection = SelLo(e) != SelHi(e);
    bool readOnly = IsReadOnly(e);
    // A masked password can't be cut or copied from the menu, though it can still be deleted or
    // pasted over.
    bool secret = e->passwordChar && !IsMulti(e);
    HMENU menu = CreatePopupMenu();
    // The message numbers serve as command ids, so the chosen id can be sent to the window as it
    // is.
    auto add = [&](UINT id, const char* caption, bool enabled) {
        AppendMenu(menu, MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED), id, caption);
    };
    add(WM_UNDO, "&Undo", e->canUndo && !readOnly);
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    add(WM_CUT, "Cu&t", selection && !readOnly && !secret);
    add(WM_COPY, "&Copy", selection && !secret);
    add(WM_PASTE, "&Paste", !readOnly && Clipboard()->HasFormat(CF_TEXT));
    add(WM_CLEAR, "&Delete", selection && !readOnly);
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    // Grey when all the text is selected already, which includes an empty edit.
    add(EM_SETSEL, "Select &All", !(SelLo(e) == 0 && SelHi(e) == Len(e)));
    auto command = static_cast<UINT>(
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, p.x, p.y, 0, wnd, nullptr));
    // The menu is destroyed before the check below, so it is freed even when nothing was chosen or
    // the window is gone. The menu runs a message loop, in which the edit may be destroyed.
    DestroyMenu(menu);
    if (!command || !IsWindow(wnd)) return;
    if (command == EM_SETSEL)
        SendMessage(wnd, EM_SETSEL, 0, -1);
    else
        SendMessage(wnd, command, 0, 0);
}

// --- painting ---

void PaintLine(Edit* e, HDC dc, int line, int y, int lh, const RECT& f, bool showSel, COLORREF text) {
    const Line& l = Lines(e)[line];
    std::string scratch;
    const std::string& shown = Shown(e, scratch);
    bool multi = IsMulti(e);
    int x0 = f.left + AlignOffset(e, dc, line) - e->xOffset;
    // The selection is cut down to offsets within this line. For a line of 5 characters starting
    // at 10, a selection from 8 to 12 becomes 0 to 2; a line outside the selection gets two equal
    // ends.
    int selLo = std::clamp(SelLo(e) - l.start, 0, l.length);
    int selHi = std::clamp(SelHi(e) - l.start, 0, l.length);
    if (!showSel) selLo = selHi = 0;
    // Draws part of a line, given as offsets from the line's start. Both edges are measured from
    // that start, so neighbouring pieces meet without a gap.
    auto draw = [&](int from, int to, bool selected) {
        if (from >= to) return;
        if (e->rich) {
            // Run by run, each in its font and colour, standing on the line's bottom.
            for (int a = from; a < to;) {
                // Runs are in offsets of the whole text while a and b count within the line, so
                // the line's start is added for the lookup and taken off again.
                const int b = std::min(to, RunEnd(e, l.start + a) - l.start);
                const RichCharFormat& fmt = FormatAtIndex(e, l.start + a);
                const int xa = x0 + Width(e, dc, shown.data() + l.start, a);
                const int xb = x0 + Width(e, dc, shown.data() + l.start, b);
                if (selected) {
                    RECT r{xa, y, xb, y + lh};
                    FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
                    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
                } else {
                    // A run with automatic colour follows the colour passed in, and so does all
                    // text of a disabled edit, which is how it turns grey.
                    SetTextColor(dc, fmt.autoColor || !IsWindowEnabled(e->wnd) ? text : fmt.color);
                }
                HFONT font = FontFor(e, fmt);
                // Smaller fonts move down to share a bottom edge: with a line of 20 and a font of
                // 16 pixels, the text starts 4 pixels lower.
                const int top = y + lh - FontHeight(dc, font);
                HGDIOBJ old = SelectObject(dc, font);
                TabbedTextOut(dc, xa, top, shown.data() + l.start + a, b - a, 0, nullptr, x0);
                SelectObject(dc, old);
                a = b;
            }
            return;
        }
        int xa = x0 + Width(e, dc, shown.data() + l.start, from);
        int xb = x0 + Width(e, dc, shown.data() + l.start, to);
        if (selected) {
            RECT r{xa, y, xb, y + lh};
            FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
            SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        } else {
            SetTextColor(dc, text);
        }
        if (multi)
            TabbedTextOut(dc, xa, y, shown.data() + l.start + from, to - from, 0, nullptr, x0);
        else
            TextOut(dc, xa, y, shown.data() + l.start + from, to - from);
    };
    // The selection divides the line into at most three pieces. Empty pieces return at once, so an
    // unselected line is drawn in a single call.
    draw(0, selLo, false);
    draw(selLo, selHi, true);
    draw(selHi, l.length, false);
}

void Paint(Edit* e, HDC given) {
    HWND wnd = e->wnd;
    PAINTSTRUCT ps;
    // With a DC passed in wParam the edit is drawn into that one, and BeginPaint and EndPaint are
    // left out, as the DC is the caller's.
    HDC dc = given ? given : BeginPaint(wnd, &ps);
    if (!dc) return;
    // The font, colours and clipping set below are undone through this, which matters most when
    // the DC belongs to the caller.
    int saved = SaveDC(dc);
    bool enabled = IsWindowEnabled(wnd) != 0;
    bool readOnly = IsReadOnly(e);
    bool grey = readOnly || !enabled;
    // The usual colours are set before the parent is asked, so a parent that changes nothing gets
    // them, and one that handles the message can replace them in the DC.
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(grey ? COLOR_BTNFACE : COLOR_WINDOW));
    HBRUSH brush = nullptr;
    if (HWND parent = GetParent(wnd); parent && (GetWindowLong(wnd, GWL_STYLE) & WS_CHILD))
        brush = reinterpret_cast<HBRUSH>(SendMessage(parent, grey ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT,
                                                     reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(wnd)));
    // The parent's colour handler may have destroyed the edit. The DC must still be restored and
    // the paint ended before leaving.
    if (!(e = Get(wnd))) {
        RestoreDC(dc, saved);
        if (!given) EndPaint(wnd, &ps);
        return;
    }
    if (!brush) brush = GetSysColorBrush(grey ? COLOR_BTNFACE : COLOR_WINDOW);
    // The text colour is read back from the DC, as the parent may have changed it. A disabled edit
    // is grey whatever the parent chose.
    COLORREF text = enabled ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
    RECT client = Client(e);
    FillRect(dc, &client, brush);
    SelectObject(dc, FontOf(e));
    SetBkMode(dc, TRANSPARENT);
    RECT f = FormatRect(e);
    // The sides are clipped to the formatting rectangle, so text scrolled sideways does not run
    // into the margins. From top to bottom the whole client may be drawn on.
    IntersectClipRect(dc, f.left, client.top, f.right, client.bottom);
    int lh = LineHeight(e);
    bool showSel = e->focused || (StyleOf(e) & ES_NOHIDESEL);
    int count = LineCount(e);
    // Starts at the first visible line and stops below the client, so a line cut off at the bottom
    // is still drawn.
    for (int line = e->firstLine, y = f.top; line < count && y < client.bottom; ++line, y += lh)
        PaintLine(e, dc, line, y, lh, f, showSel, text);
    RestoreDC(dc, saved);
    // Comes after RestoreDC, so the clipping to the margins does not cut the caret off. The
    // inversion works on freshly filled pixels; that is why showing or hiding the caret takes a
    // repaint.
    if (CaretVisibleIn(wnd)) PatBlt(dc, gCaret.pos.x, gCaret.pos.y, gCaret.width, gCaret.height, DSTINVERT);
    if (!given) EndPaint(wnd, &ps);
}

// --- queries ---

LRESULT LineIndex(Edit* e, WPARAM wp) {
    int line = static_cast<int>(static_cast<LONG>(wp));
    // A negative argument means the line with the caret.
    if (line < 0) line = LineOf(e, e->caret);
    if (line >= LineCount(e)) return -1;
    return LineStart(e, line);
}

LRESULT LineLength(Edit* e, WPARAM wp) {
    int index = static_cast<int>(static_cast<LONG>(wp));
    if (!IsMulti(e)) return Len(e);
    if (index < 0) {
        // The characters on the selection's lines that are not selected.
        int lo = SelLo(e), hi = SelHi(e);
        if (lo == hi) return 0;
        int first = LineOf(e, lo), last = LineOf(e, hi);
        // For "abcde\r\nfghij" with 3 to 9 selected, 3 characters are left over before the
        // selection and 12 - 9 = 3 after it, which gives 6. Line breaks do not count.
        return (lo - LineStart(e, first)) + (LineEnd(e, last) - hi);
    }
    const Line& l = Lines(e)[LineOf(e, std::min(index, Len(e)))];
    return l.length;
}

LRESULT Scroll(Edit* e, WPARAM command) {
    if (!IsMulti(e)) return 0;
    int page = std::max(1, VisibleLines(e) - 1);
    int delta = 0;
    switch (LOWORD(command)) {
    case SB_LINEUP: delta = -1; break;
    case SB_LINEDOWN: delta = 1; break;
    case SB_PAGEUP: delta = -page; break;
    case SB_PAGEDOWN: delta = page; break;
    default: return 0;
    }
    int before = e->firstLine;
    // Down never goes back up when code scrolled past the last full page.
    e->firstLine = std::clamp(before + delta, 0, std::max(before, MaxFirstLine(e)));
    // The real distance, which at either end of the text can be less than was asked for.
    int moved = e->firstLine - before;
    if (moved == 0) return 0;   // high word 0: nothing scrolled
    HWND wnd = e->wnd;
    PlaceCaret(e);
    UpdateScrollBars(e);
    if ((e = Get(wnd))) Redraw(e);
    NotifyParent(wnd, EN_VSCROLL);
    // The low word is the signed number of lines moved and the high word says that something
    // moved. The mouse wheel loop reads that high word to know when to stop.
    return MAKELONG(static_cast<WORD>(static_cast<short>(moved)), 1);
}

// Unlike Scroll, this may bring the last line up to the top of the window, and it sends no
// EN_VSCROLL.
void LineScroll(Edit* e, int chars, int lines) {
    HWND wnd = e->wnd;
    if (IsMulti(e)) e->firstLine = std::clamp(e->firstLine + lines, 0, std::max(0, LineCount(e) - 1));
    if (chars && !Wraps(e)) {
        MeasureDC m(e);
        int avg = 0;
        TEXTMETRIC tm;
        if (GetTextMetrics(m.dc(), &tm)) avg = tm.tmAveCharWidth;
        // Characters are turned into pixels with the average width of the font, taken as at least
        // 1.
        e->xOffset = std::max(0, e->xOffset + chars * std::max(1, avg));
    }
    PlaceCaret(e);
    UpdateScrollBars(e);
    if ((e = Get(wnd))) Redraw(e);
}

void ScrollRequest(Edit* e, int bar, WPARAM wp) {
    HWND wnd = e->wnd;
    WORD code = LOWORD(wp);
    if (bar == SB_VERT) {
        if (code == SB_THUMBTRACK || code == SB_THUMBPOSITION) {
            SCROLLINFO si;
            // The tracking position is asked from the scroll bar as a full int; the message itself
            // has just 16 bits for it.
            si.fMask = SIF_TRACKPOS;
            GetScrollInfo(wnd, SB_VERT, &si);
            e->firstLine = std::clamp(si.nTrackPos, 0, MaxFirstLine(e));
        } else if (code == SB_TOP) {
            e->firstLine = 0;
        } else if (code == SB_BOTTOM) {
            e->firstLine = MaxFirstLine(e);
        } else {
            // Line and page steps go to Scroll, which places the caret, updates the bar, redraws
            // and notifies by itself. For codes it does not know, it does nothing.
            Scroll(e, code);
            return;
        }
    } else {
        MeasureDC m(e);
        int width = FormatWidth(e);
        // One pixel is added so that the caret fits after the last character of the widest line.
        int maxX = std::max(0, WidestLine(e) - width + 1);
        switch (code) {
        case SB_LINELEFT: e->xOffset -= 8; break;
        case SB_LINERIGHT: e->xOffset += 8; break;
        case SB_PAGELEFT: e->xOffset -= width; break;
        case SB_PAGERIGHT: e->xOffset += width; break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
            SCROLLINFO si;
            si.fMask = SIF_TRACKPOS;
            GetScrollInfo(wnd, SB_HORZ, &si);
            e->xOffset = si.nTrackPos;
            break;
        }
        case SB_LEFT: e->xOffset = 0; break;
        case SB_RIGHT: e->xOffset = maxX; break;
        default: return;
        }
        // The steps above may overshoot on either side and are brought back into range here, in
        // one place.
        e->xOffset = std::clamp(e->xOffset, 0, maxX);
    }
    PlaceCaret(e);
    UpdateScrollBars(e);
    if ((e = Get(wnd))) Redraw(e);
}

// The new margins are packed as left in the low word and right in the high word, and the flags say
// which of them to take. EC_USEFONTINFO, as the flags or as a single value, stands for the default
// margin.
void SetMargins(Edit* e, WPARAM flags, LPARAM lp) {
    int left = LOWORD(static_cast<DWORD>(lp)), right = HIWORD(static_cast<DWORD>(lp));
    if (flags == EC_USEFONTINFO) {
        e->leftMargin = e->rightMargin = kDefaultMargin;
    } else {
        if (flags & EC_LEFTMARGIN) e->leftMargin = left == EC_USEFONTINFO ? kDefaultMargin : left;
        if (flags & EC_RIGHTMARGIN) e->rightMargin = right == EC_USEFONTINFO ? kDefaultMargin : right;
    }
    // The margins change the width that lines are wrapped to.
    e->linesValid = false;
    ScrollCaretIntoView(e);
    Redraw(e);
}

// A null pointer sets an empty text. Undo is emptied and the modified flag cleared, since the new
// text is a fresh start and not an edit by the user; the parent still gets EN_UPDATE and EN_CHANGE
// through Changed.
LRESULT SetText(Edit* e, const char* s) {
    std::string t = s ? s : "";
    if (StyleOf(e) & (ES_UPPERCASE | ES_LOWERCASE)) t = CaseConverted(e, t);
    e->text = t;
    // Text set from code leaves the caret where it was (within the new text).
    e->caret = e->anchor = std::min(e->caret, Len(e));
    if (e->caret > 0 && IsBreakAt(e->text, e->caret - 1)) e->caret = e->anchor = e->caret - 1;
    e->modified = false;
    e->canUndo = false;
    e->typingRun = false;
    e->desiredX = -1;
    e->linesValid = false;
    // Shorter text may no longer have the line that was at the top. linesValid was cleared just
    // before, so LineCount counts the new lines.
    e->firstLine = std::min(e->firstLine, std::max(0, LineCount(e) - 1));
    Changed(e);
    return TRUE;
}

// ===========================================================================
// The window procedure

LRESULT EditWndProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    // The record is made at the first message that carries the creation data, so that it exists
    // for WM_CREATE and whatever follows.
    if (msg == WM_NCCREATE) {
        auto e = std::make_unique<Edit>();
        e->wnd = wnd;
        if (auto* cs = reinterpret_cast<CREATESTRUCT*>(lp); cs && cs->lpszName) e->text = cs->lpszName;
        DWORD style = static_cast<DWORD>(GetWindowLong(wnd, GWL_STYLE));
        if ((style & ES_PASSWORD) && !(style & ES_MULTILINE)) e->passwordChar = '*';
        Edits()[wnd] = std::move(e);
        return DefWindowProc(wnd, msg, wp, lp);
    }
    Edit* e = Get(wnd);
    // Messages can come before the record is made or after it is erased; those get the default
    // handling.
    if (!e) return DefWindowProc(wnd, msg, wp, lp);
    switch (msg) {
    case WM_NCDESTROY:
        if (gCaret.owner == wnd) DestroyCaret();
        // From here on e points to a freed record, so just the window handle may be used.
        Edits().erase(wnd);
        return DefWindowProc(wnd, msg, wp, lp);
    case WM_CREATE:
        if (StyleOf(e) & (ES_UPPERCASE | ES_LOWERCASE)) e->text = CaseConverted(e, e->text);
        return 0;
    case WM_SETTEXT: return SetText(e, reinterpret_cast<const char*>(lp));
    case WM_GETTEXT: {
        auto* buf = reinterpret_cast<char*>(lp);
        int size = static_cast<int>(wp);
        if (!buf || size <= 0) return 0;
        // Copies what fits and ends it with a NUL: "hello" into a buffer of 4 gives "hel" and
        // returns 3.
        int n = std::min(Len(e), size - 1);
        std::memcpy(buf, e->text.data(), static_cast<size_t>(n));
        buf[n] = 0;
        return n;
    }
    case WM_GETTEXTLENGTH: return Len(e);
    case WM_SETFONT:
        e->font = reinterpret_cast<HFONT>(wp);
        e->linesValid = false;
        if (gCaret.owner == wnd) {
            // The caret's height follows the font, so the caret is made anew. That puts it at 0,0,
            // and ScrollCaretIntoView below moves it back to its character.
            CreateCaret(wnd, nullptr, 1, LineHeight(e));
            ShowCaret(wnd);
        }
        ScrollCaretIntoView(e);
        if (lp) Redraw(e);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(e->font);
    case WM_SIZE:
        // The width may have changed, and wrapped lines depend on it.
        e->linesValid = false;
        ScrollCaretIntoView(e);
        UpdateScrollBars(e);
        if ((e = Get(wnd))) Redraw(e);
        return 0;
    case WM_STYLECHANGED:
        // The new style may have turned wrapping on or off.
        e->linesValid = false;
        Redraw(e);
        return 0;
    case WM_ENABLE: Redraw(e); return 0;
    case WM_ERASEBKGND: return 1;   // the paint fills the background
    case WM_PAINT: Paint(e, reinterpret_cast<HDC>(wp)); return 0;
    case WM_GETDLGCODE: {
        LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        // A multi-line edit needs Enter and Tab for its text, so it asks the dialog code for all
        // keys.
        if (IsMulti(e)) code |= DLGC_WANTALLKEYS;
        return code;
    }
    case WM_SETFOCUS:
        e->focused = true;
        // The new caret is hidden, so it can be placed before it shows and is not seen at 0,0
        // first.
        CreateCaret(wnd, nullptr, 1, LineHeight(e));
        PlaceCaret(e);
        ShowCaret(wnd);
        Redraw(e);
        NotifyParent(wnd, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        e->focused = false;
        e->selecting = false;
        // Another window may have made its own caret by now, and that one must be left alone.
        if (gCaret.owner == wnd) DestroyCaret();
        Redraw(e);
        NotifyParent(wnd, EN_KILLFOCUS);
        return 0;
    case WM_KEYDOWN: KeyDown(e, wp); return 0;
    case WM_CHAR: Char(e, wp); return 0;
    case WM_LBUTTONDOWN: MousePress(e, lp, false); return 0;
    case WM_LBUTTONDBLCLK: MousePress(e, lp, true); return 0;
    case WM_MOUSEMOVE: MouseDrag(e, lp); return 0;
    case WM_LBUTTONUP:
        if (e->selecting) {
            e->selecting = false;
            if (GetCapture() == wnd) ReleaseCapture();
        }
        return 0;
    // If something else takes the capture, the button release will not arrive here, so the drag
    // has to end now.
    case WM_CAPTURECHANGED: e->selecting = false; return 0;
    case WM_CONTEXTMENU: ContextMenu(e, lp); return 0;
    case WM_CUT:
        if (IsReadOnly(e) || (e->passwordChar && !IsMulti(e)) || SelLo(e) == SelHi(e)) return 0;
        CopySelection(e);
        // Setting the clipboard may run other code, so the record is looked up again before the
        // text is deleted.
        if ((e = Get(wnd))) DeleteRange(e, SelLo(e), SelHi(e));
        return 0;
    case WM_COPY: CopySelection(e); return 0;
    case WM_PASTE: Paste(e); return 0;
    case WM_CLEAR:
        if (SelLo(e) != SelHi(e)) DeleteRange(e, SelLo(e), SelHi(e));
        return 0;
    case WM_UNDO:
    case EM_UNDO: return DoUndo(e) ? TRUE : FALSE;
    case EM_CANUNDO: return e->canUndo ? TRUE : FALSE;
    case EM_EMPTYUNDOBUFFER:
        e->canUndo = false;
        e->typingRun = false;
        return 0;
    case EM_GETSEL: {
        auto lo = static_cast<DWORD>(SelLo(e)), hi = static_cast<DWORD>(SelHi(e));
        // Either pointer may be null. They receive the full offsets, while the returned words stop
        // at 65535 each, so long texts need the pointers.
        if (wp) *reinterpret_cast<DWORD*>(wp) = lo;
        if (lp) *reinterpret_cast<DWORD*>(lp) = hi;
        return MAKELONG(static_cast<WORD>(std::min<DWORD>(lo, 0xFFFF)), static_cast<WORD>(std::min<DWORD>(hi, 0xFFFF)));
    }
    case EM_SETSEL: {
        int start = static_cast<int>(static_cast<LONG>(wp)), end = static_cast<int>(static_cast<LONG>(lp));
        e->desiredX = -1;
        // A negative start drops the selection and leaves the caret in place. Start 0 with end -1
        // selects everything, with the caret at the end.
        if (start < 0) {
            SetSel(e, e->caret, e->caret);
        } else {
            if (end < 0) end = Len(e);
            SetSel(e, start, end);
        }
        return 0;
    }
    case EM_REPLACESEL: {
        const char* s = reinterpret_cast<const char*>(lp);
        std::string t = CaseConverted(e, NormalisedBreaks(e, s ? s : ""));
        // ReplaceSelection refuses to work on a read-only edit, so the style is lifted for the
        // call and put back afterwards, if the edit has survived its notifications.
        bool readOnly = IsReadOnly(e);
        // Code may replace the selection of a read-only edit.
        if (readOnly) SetWindowLong(wnd, GWL_STYLE, static_cast<LONG>(StyleOf(e) & ~ES_READONLY));
        ReplaceSelection(e, t, false, wp != 0);
        if (readOnly && (e = Get(wnd))) SetWindowLong(wnd, GWL_STYLE, static_cast<LONG>(StyleOf(e) | ES_READONLY));
        return 0;
    }
    case EM_GETMODIFY: return e->modified ? TRUE : FALSE;
    case EM_SETMODIFY: e->modified = wp != 0; return 0;
    case EM_SETREADONLY: {
        DWORD style = StyleOf(e);
        style = wp ? (style | ES_READONLY) : (style & ~ES_READONLY);
        SetWindowLong(wnd, GWL_STYLE, static_cast<LONG>(style));
        if ((e = Get(wnd))) Redraw(e);
        return TRUE;
    }
    case EM_LIMITTEXT: {
        int limit = static_cast<int>(static_cast<LONG>(wp));
        // Zero or less means no practical limit. Text that is already longer is not cut; the limit
        // works on what is typed or pasted next.
        e->limit = limit <= 0 ? kLargestLimit : limit;
        return 0;
    }
    case EM_GETLIMITTEXT: return e->limit;
    case EM_SETPASSWORDCHAR: {
        // What is shown depends on this character; the style bit is kept in step for those who
        // read it. A zero turns the masking off.
        e->passwordChar = static_cast<char>(wp);
        DWORD style = StyleOf(e);
        SetWindowLong(wnd, GWL_STYLE, static_cast<LONG>(wp ? (style | ES_PASSWORD) : (style & ~ES_PASSWORD)));
        if ((e = Get(wnd))) {
            e->linesValid = false;
            ScrollCaretIntoView(e);
            Redraw(e);
        }
        return 0;
    }
    case EM_GETPASSWORDCHAR: return static_cast<unsigned char>(e->passwordChar);
    case EM_SETMARGINS: SetMargins(e, wp, lp); return 0;
    case EM_GETMARGINS: return MAKELONG(static_cast<WORD>(e->leftMargin), static_cast<WORD>(e->rightMargin));
    case EM_GETRECT:
        if (lp) *reinterpret_cast<RECT*>(lp) = FormatRect(e);
        return 0;
    case EM_CHARFROMPOS: {
        int index = 0, line = 0;
        if (!EditCharFromPos(wnd, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}, &index, &line)) return -1;
        return MAKELONG(static_cast<WORD>(index), static_cast<WORD>(line));
    }
    case EM_POSFROMCHAR: {
        int index = static_cast<int>(static_cast<LONG>(wp));
        // The offset just past the last character is allowed, as the caret can stand there.
        if (index < 0 || index > Len(e)) return -1;
        POINT p = PosOfChar(e, index);
        return MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
    }
    case EM_LINEFROMCHAR: {
        int index = static_cast<int>(static_cast<LONG>(wp));
        return LineOf(e, index < 0 ? SelLo(e) : std::min(index, Len(e)));
    }
    case EM_LINEINDEX: return LineIndex(e, wp);
    case EM_LINELENGTH: return LineLength(e, wp);
    case EM_GETLINECOUNT: return LineCount(e);
    case EM_GETLINE: {
        int line = static_cast<int>(wp);
        auto* buf = reinterpret_cast<char*>(lp);
        if (!buf || line < 0 || line >= LineCount(e)) return 0;
        // By the rules of this message, the first WORD of the buffer holds its size. It has to be
        // read before the text overwrites it, and memcpy does so without needing alignment. No NUL
        // is written, so the caller goes by the returned length.
        WORD size = 0;
        std::memcpy(&size, buf, sizeof size);
        const Line& l = Lines(e)[line];
        int n = std::min<int>(l.length, size);
        std::memcpy(buf, e->text.data() + l.start, static_cast<size_t>(n));
        return n;
    }
    case EM_GETFIRSTVISIBLELINE:
        if (IsMulti(e)) return e->firstLine;
        {
            MeasureDC m(e);
            // A single line has no first line to report, so the answer is the first visible
            // character: the boundary nearest to the scroll offset.
            return NearestInLine(e, m.dc(), 0, e->xOffset);
        }
    case EM_LINESCROLL:
        LineScroll(e, static_cast<int>(static_cast<LONG>(wp)), static_cast<int>(static_cast<LONG>(lp)));
        return IsMulti(e) ? TRUE : FALSE;
    case EM_SCROLL: return Scroll(e, wp);
    case EM_SCROLLCARET:
        ScrollCaretIntoView(e);
        UpdateScrollBars(e);
        if ((e = Get(wnd))) Redraw(e);
        return TRUE;
    case WM_VSCROLL: ScrollRequest(e, SB_VERT, wp); return 0;
    case WM_HSCROLL: ScrollRequest(e, SB_HORZ, wp); return 0;
    case WM_MOUSEWHEEL: {
        if (!IsMulti(e)) return DefWindowProc(wnd, msg, wp, lp);
        // Whole notches alone count; a smaller turn comes out as 0 and scrolls nothing.
        int notches = GET_WHEEL_DELTA_WPARAM(wp) / WHEEL_DELTA;
        // Used if the system setting can't be read.
        UINT lines = 3;
        SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
        // Two notches at three lines each make six single steps, and a page setting makes one page
        // for each notch. Each step goes through Scroll and so notifies the parent by itself.
        for (int i = 0, n = std::abs(notches) * (lines == WHEEL_PAGESCROLL ? 1 : static_cast<int>(lines)); i < n; ++i) {
            WPARAM cmd = lines == WHEEL_PAGESCROLL ? (notches > 0 ? SB_PAGEUP : SB_PAGEDOWN)
                                                    : (notches > 0 ? SB_LINEUP : SB_LINEDOWN);
            // Stops at the end of the text, where Scroll reports no movement, or when a
            // notification has destroyed the edit.
            if (!(e = Get(wnd)) || HIWORD(static_cast<DWORD>(Scroll(e, cmd))) == 0) break;
        }
        return 0;
    }
    default: return DefWindowProc(wnd, msg, wp, lp);
    }
}

// ===========================================================================
// The rich edit: the edit's procedure with formatting and streaming on top.

RichCharFormat FormatOfFont(HFONT font) {
    RichCharFormat f;
    LOGFONT lf{};
    // Without a readable font the format keeps its built-in defaults.
    if (!font || !GetObject(font, sizeof lf, &lf)) return f;
    f.face = lf.lfFaceName;
    f.charset = lf.lfCharSet;
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    const int pixels = lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight;
    // Reverses the sum in FontFor: 16 pixels at 96 dpi give 16 * 144 / 96 = 24 half points. A
    // height of 0 leaves the default size.
    if (pixels > 0) f.halfPoints = std::max(2, MulDiv(pixels, 144, dpi));
    f.bold = lf.lfWeight >= FW_BOLD;
    f.italic = lf.lfItalic != 0;
    f.underline = lf.lfUnderline != 0;
    return f;
}

// Fills in all the attributes but not dwMask, which the caller sets to say which of them hold.
void FormatToCharFormat(const RichCharFormat& f, CHARFORMATA& cf) {
    cf.dwEffects = (f.bold ? CFE_BOLD : 0) | (f.italic ? CFE_ITALIC : 0) | (f.underline ? CFE_UNDERLINE : 0) |
                   (f.autoColor ? CFE_AUTOCOLOR : 0);
    // The height is in twips, 20 to the point and so 10 to the half point: 24 half points become
    // 240.
    cf.yHeight = f.halfPoints * 10;
    cf.crTextColor = f.color;
    cf.bCharSet = static_cast<BYTE>(f.charset);
    std::memset(cf.szFaceName, 0, sizeof cf.szFaceName);
    std::strncpy(cf.szFaceName, f.face.c_str(), sizeof cf.szFaceName - 1);
}

// Changes just the attributes named in the mask, so making a mixed selection bold keeps each run's
// face, size and colour.
void ApplyCharFormat(const CHARFORMATA& cf, RichCharFormat& f) {
    const DWORD m = cf.dwMask;
    if (m & CFM_BOLD) f.bold = (cf.dwEffects & CFE_BOLD) != 0;
    if (m & CFM_ITALIC) f.italic = (cf.dwEffects & CFE_ITALIC) != 0;
    if (m & CFM_UNDERLINE) f.underline = (cf.dwEffects & CFE_UNDERLINE) != 0;
    if (m & CFM_SIZE) f.halfPoints = std::clamp<LONG>(cf.yHeight / 10, 2, 3276);
    if (m & CFM_COLOR) {
        f.autoColor = (cf.dwEffects & CFE_AUTOCOLOR) != 0;
        f.color = cf.crTextColor;
    }
    if (m & CFM_CHARSET) f.charset = cf.bCharSet;
    // The name may fill the array without a NUL, so its length is bounded. An empty name leaves
    // the face as it was.
    if ((m & CFM_FACE) && cf.szFaceName[0]) f.face.assign(cf.szFaceName, strnlen(cf.szFaceName, sizeof cf.szFaceName));
}

// Runs cover [0, length) from 0 with a run starting exactly at `at`.
void SplitRunsAt(Edit* e, int at) {
    // Makes sure that a run starts at 0, so the search below has a run before the position it
    // finds.
    if (e->runs.empty() || e->runs.front().start > 0) e->runs.insert(e->runs.begin(), RichRun{0, e->defaultFormat});
    if (at <= 0 || at >= Len(e)) return;
    auto it = std::upper_bound(e->runs.begin(), e->runs.end(), at, [](int v, const RichRun& r) { return v < r.start; });
    if (std::prev(it)->start == at) return;
    // Cuts a run in two with the same format: {0} split at 4 becomes {0} and {4}. Nothing looks
    // different until one half is changed, and NormaliseRuns joins halves that stay equal.
    e->runs.insert(it, RichRun{at, std::prev(it)->format});
}

LRESULT SetCharFormat(Edit* e, WPARAM scope, const CHARFORMATA* cf) {
    if (!cf) return 0;
    int lo = SelLo(e), hi = SelHi(e);
    // Formatting everything also changes the default format, so text that comes in later starts
    // out the same.
    if (scope & SCF_ALL) {
        lo = 0;
        hi = Len(e);
        ApplyCharFormat(*cf, e->defaultFormat);
    } else if (!(scope & SCF_SELECTION)) {
        // With neither flag just the default changes, and text that has runs keeps its formats. In
        // an empty edit the format is also set as the one for typing.
        ApplyCharFormat(*cf, e->defaultFormat);
        if (Len(e) > 0) {
            UpdateRichMetrics(e);
            Redraw(e);
            return TRUE;
        }
        lo = hi = 0;
    }
    if (lo == hi) {
        // No text chosen: the format waits for what is typed next.
        e->typingFormat = e->typingFormatSet ? e->typingFormat : FormatAtIndex(e, std::max(0, lo - 1));
        ApplyCharFormat(*cf, e->typingFormat);
        e->typingFormatSet = true;
        UpdateRichMetrics(e);
        return TRUE;
    }
    // After both splits each run lies wholly inside or wholly outside the range. Bold for 3 to 6
    // on one run gives starts 0, 3 and 6, and the middle one alone is changed.
    SplitRunsAt(e, lo);
    SplitRunsAt(e, hi);
    for (RichRun& r : e->runs)
        if (r.start >= lo && r.start < hi) ApplyCharFormat(*cf, r.format);
    NormaliseRuns(e->runs, Len(e));
    e->modified = true;
    UpdateRichMetrics(e);
    HWND wnd = e->wnd;
    ScrollCaretIntoView(e);
    UpdateScrollBars(e);
    if ((e = Get(wnd))) Redraw(e);
    return TRUE;
}

LRESULT GetCharFormat(Edit* e, WPARAM scope, CHARFORMATA* cf) {
    if (!cf) return 0;
    const DWORD all = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_SIZE | CFM_COLOR | CFM_FACE | CFM_CHARSET;
    if (!(scope & SCF_SELECTION)) {
        FormatToCharFormat(e->defaultFormat, *cf);
        cf->dwMask = all;
        return all;
    }
    const int lo = SelLo(e), hi = SelHi(e);
    // Without a selection the answer is the format that typing would take: the chosen one, else
    // that of the character before the caret.
    const RichCharFormat first = lo == hi && e->typingFormatSet ? e->typingFormat
                                 : lo == hi                     ? FormatAtIndex(e, std::max(0, lo - 1))
                                                                : FormatAtIndex(e, lo);
    FormatToCharFormat(first, *cf);
    DWORD mask = all;
    // An attribute that differs within the selection is left out of the mask.
    for (int a = lo; a < hi;) {
        const RichCharFormat& f = FormatAtIndex(e, a);
        if (f.bold != first.bold) mask &= ~CFM_BOLD;
        if (f.italic != first.italic) mask &= ~CFM_ITALIC;
        if (f.underline != first.underline) mask &= ~CFM_UNDERLINE;
        if (f.halfPoints != first.halfPoints) mask &= ~CFM_SIZE;
        if (f.autoColor != first.autoColor || f.color != first.color) mask &= ~CFM_COLOR;
        if (f.face != first.face) mask &= ~CFM_FACE;
        if (f.charset != first.charset) mask &= ~CFM_CHARSET;
        a = RunEnd(e, a);
    }
    cf->dwMask = mask;
    return mask;
}

// Lone CR or LF (the edit keeps only CR LF pairs) become blanks, so the
// runs' positions hold.
void BlankLoneBreaks(std::string& s) {
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') {
            ++i;
            continue;
        }
        if (s[i] == '\r' || s[i] == '\n') s[i] = ' ';
    }
}

LRESULT StreamIn(Edit* e, WPARAM format, EDITSTREAM* es) {
    if (!es || !es->pfnCallback) return 0;
    std::string bytes;
    BYTE buf[4096];
    for (;;) {
        // All input is read and parsed before the edit is touched, so a failing callback, too much
        // data or bad RTF leaves text and formats as they were.
        LONG got = 0;
        es->dwError = es->pfnCallback(es->dwCookie, buf, static_cast<LONG>(sizeof buf), &got);
        if (es->dwError != 0) return 0;
        if (got <= 0) break;
        // The callback's count is held to the size of the buffer, so a wrong count can't make this
        // read past it.
        bytes.append(reinterpret_cast<const char*>(buf), static_cast<size_t>(std::min<LONG>(got, sizeof buf)));
        if (bytes.size() > RtfMaxInput) {
            es->dwError = static_cast<DWORD>(-1);
            return 0;
        }
    }
    RichText in;
    if (format & SF_RTF) {
        if (!RtfRead(bytes, in, e->defaultFormat).ok) {
            es->dwError = static_cast<DWORD>(-1);
            return 0;
        }
        BlankLoneBreaks(in.text);
    } else {
        // Plain text has no positions tied to it yet, so its breaks can be changed to CR LF pairs,
        // though this alters the length.
        in.text = NormalisedBreaks(e, bytes);
        if (!in.text.empty()) in.runs.push_back(RichRun{0, e->defaultFormat});
    }
    const bool selection = (format & SFF_SELECTION) != 0;
    const int lo = selection ? SelLo(e) : 0;
    const int hi = selection ? SelHi(e) : Len(e);
    const int n = static_cast<int>(in.text.size());
    std::vector<RichRun> runs;
    for (const RichRun& r : e->runs)
        if (r.start < lo) runs.push_back(r);
    for (const RichRun& r : in.runs) runs.push_back(RichRun{lo + r.start, r.format});
    // The text after the inserted part keeps its format, even when its run began inside what was
    // replaced.
    if (hi < Len(e)) runs.push_back(RichRun{lo + n, FormatAtIndex(e, hi)});
    for (const RichRun& r : e->runs)
        if (r.start > hi) runs.push_back(RichRun{r.start - (hi - lo) + n, r.format});
    e->text.replace(static_cast<size_t>(lo), static_cast<size_t>(hi - lo), in.text);
    NormaliseRuns(runs, Len(e));
    e->runs.swap(runs);
    // The runs are already right for the new text, and this keeps ReconcileRuns, called from
    // Changed, from deriving them again.
    e->runsText = e->text;
    e->anchor = e->caret = selection ? lo + n : 0;
    e->canUndo = false;
    e->typingRun = false;
    e->typingFormatSet = false;
    // A whole document read in counts as unmodified; text streamed into the selection is a change
    // to it.
    e->modified = selection;
    e->desiredX = -1;
    if (!selection) e->firstLine = 0;
    UpdateRichMetrics(e);
    Changed(e);
    return n;
}

LRESULT StreamOut(Edit* e, WPARAM format, EDITSTREAM* es) {
    if (!es || !es->pfnCallback) return 0;
    const bool selection = (format & SFF_SELECTION) != 0;
    const int lo = selection ? SelLo(e) : 0;
    const int hi = selection ? SelHi(e) : Len(e);
    std::string out;
    if (format & SF_RTF) {
        RichText t;
        t.text = e->text.substr(static_cast<size_t>(lo), static_cast<size_t>(hi - lo));
        // The runs sent out are relative to the range and need one at 0, even when the range
        // starts in the middle of a run.
        t.runs.push_back(RichRun{0, FormatAtIndex(e, lo)});
        for (const RichRun& r : e->runs)
            if (r.start > lo && r.start < hi) t.runs.push_back(RichRun{r.start - lo, r.format});
        if (t.text.empty()) t.runs.front().format = e->defaultFormat;
        out = RtfWrite(t);
    } else {
        out = e->text.substr(static_cast<size_t>(lo), static_cast<size_t>(hi - lo));
    }
    size_t done = 0;
    // The callback may take less than it is offered; the rest is offered again. Output of 10000
    // bytes goes out as 4096, 4096 and 1808 if all is taken.
    while (done < out.size()) {
        LONG chunk = static_cast<LONG>(std::min<size_t>(out.size() - done, 4096));
        LONG taken = 0;
        es->dwError = es->pfnCallback(es->dwCookie, reinterpret_cast<BYTE*>(out.data() + done), chunk, &taken);
        // An error ends the transfer, and so does a callback that takes nothing, which would
        // otherwise loop for ever. The result is the number of bytes handed over.
        if (es->dwError != 0 || taken <= 0) break;
        done += static_cast<size_t>(std::min(taken, chunk));
    }
    return static_cast<LRESULT>(done);
}

// The structure lives on the stack, which is enough because SendMessage returns after the parent
// has handled it.
void NotifySelectionChange(Edit* e) {
    HWND wnd = e->wnd;
    HWND parent = GetParent(wnd);
    if (!parent || (GetWindowLong(wnd, GWL_STYLE) & WS_CHILD) == 0) return;
    SELCHANGE sc;
    sc.nmhdr.hwndFrom = wnd;
    sc.nmhdr.idFrom = static_cast<UINT_PTR>(GetWindowLong(wnd, GWL_ID));
    sc.nmhdr.code = EN_SELCHANGE;
    sc.chrg.cpMin = SelLo(e);
    sc.chrg.cpMax = SelHi(e);
    sc.seltyp = SelLo(e) == SelHi(e) ? SEL_EMPTY : SEL_TEXT;
    SendMessage(parent, WM_NOTIFY, sc.nmhdr.idFrom, reinterpret_cast<LPARAM>(&sc));
}

LRESULT RichWndProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        // The plain edit's procedure makes the record first; it is then turned into a rich one,
        // with a single run over any text from the creation data.
        const LRESULT r = EditWndProc(wnd, msg, wp, lp);
        if (Edit* e = Get(wnd)) {
            e->rich = true;
            e->defaultFormat = FormatOfFont(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
            e->runsText = e->text;
            if (!e->text.empty()) e->runs.push_back(RichRun{0, e->defaultFormat});
            UpdateRichMetrics(e);
        }
        return r;
    }
    Edit* e = Get(wnd);
    if (!e) return EditWndProc(wnd, msg, wp, lp);
    switch (msg) {
    case WM_NCDESTROY:
        // The fonts must go before the plain procedure erases the record, which holds the last
        // reference to them.
        for (auto& [key, font] : e->fonts) DeleteObject(font);
        e->fonts.clear();
        return EditWndProc(wnd, msg, wp, lp);
    case WM_SETFONT: {
        const LRESULT r = EditWndProc(wnd, msg, wp, lp);
        if (!(e = Get(wnd))) return r;
        // The window's font becomes the format of all the text.
        e->defaultFormat = FormatOfFont(reinterpret_cast<HFONT>(wp));
        e->runs.clear();
        if (Len(e) > 0) e->runs.push_back(RichRun{0, e->defaultFormat});
        e->typingFormatSet = false;
        UpdateRichMetrics(e);
        if (gCaret.owner == wnd) {
            // The plain procedure made the caret with the old rich line height. The metrics are
            // new now, so the caret is made again at the right height and placed.
            CreateCaret(wnd, nullptr, 1, LineHeight(e));
            PlaceCaret(e);
            ShowCaret(wnd);
        }
        Redraw(e);
        return r;
    }
    case EM_EXGETSEL:
        if (auto* r = reinterpret_cast<CHARRANGE*>(lp)) {
            r->cpMin = SelLo(e);
            r->cpMax = SelHi(e);
        }
        return 0;
    case EM_EXSETSEL: {
        auto* r = reinterpret_cast<CHARRANGE*>(lp);
        if (!r) return SelHi(e);
        // Goes back through this procedure and not straight to the plain one, so that the parent
        // is told about the moved selection.
        RichWndProc(wnd, EM_SETSEL, static_cast<WPARAM>(r->cpMin), static_cast<LPARAM>(r->cpMax));
        return (e = Get(wnd)) ? SelHi(e) : 0;
    }
    case EM_EXLINEFROMCHAR: return EditWndProc(wnd, EM_LINEFROMCHAR, static_cast<WPARAM>(lp), 0);
    case EM_SETEVENTMASK: {
        const DWORD old = e->eventMask;
        e->eventMask = static_cast<DWORD>(lp);
        return old;
    }
    case EM_GETEVENTMASK: return e->eventMask;
    case EM_GETCHARFORMAT: return GetCharFormat(e, wp, reinterpret_cast<CHARFORMATA*>(lp));
    case EM_SETCHARFORMAT: return SetCharFormat(e, wp, reinterpret_cast<const CHARFORMATA*>(lp));
    case EM_STREAMOUT: return StreamOut(e, wp, reinterpret_cast<EDITSTREAM*>(lp));
    default: break;
    }
    // Everything else is the edit's; a moved selection is told to the parent.
    const int anchor = e->anchor, caret = e->caret;
    const size_t lengthBefore = e->text.size();
    const LRESULT r = msg == EM_STREAMIN ? StreamIn(e, wp, reinterpret_cast<EDITSTREAM*>(lp)) : EditWndProc(wnd, msg, wp, lp);
    if (!(e = Get(wnd))) return r;
    if (e->anchor != anchor || e->caret != caret) {
        // The same length is taken as a mere caret move, and a format chosen for typing lapses
        // when the caret leaves its place. When text was inserted, ReconcileRuns has already used
        // the format up.
        if (e->text.size() == lengthBefore) e->typingFormatSet = false;
        if (e->eventMask & ENM_SELCHANGE) NotifySelectionChange(e);
    }
    return r;
}

}  // namespace

// Answers just for points inside the client, unlike CharFromPoint, which draws outside points to
// the nearest line. Either result pointer may be null.
BOOL EditCharFromPos(HWND edit, POINT client, int* charIndex, int* line) {
    Edit* e = Get(edit);
    if (!e) return FALSE;
    RECT r = Client(e);
    if (!PtInRect(&r, client)) return FALSE;
    int index = 0, l = 0;
    CharFromPoint(e, client.x, client.y, &index, &l);
    if (charIndex) *charIndex = index;
    if (line) *line = l;
    return TRUE;
}

void RegisterRichEditClass() {
    WNDCLASS existing;
    // A class that is registered already is left alone, so this can be called any number of times.
    if (GetClassInfo(nullptr, RICHEDIT_CLASS, &existing)) return;
    WNDCLASS wc;
    // Without CS_DBLCLKS the window would get no WM_LBUTTONDBLCLK, and double clicks could not
    // select words.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = RichWndProc;
    wc.hCursor = LoadCursor(nullptr, MAKEINTRESOURCE(IDC_IBEAM));
    wc.lpszClassName = RICHEDIT_CLASS;
    RegisterClass(&wc);
}

void RegisterEditClass() {
    WNDCLASS existing;
    if (GetClassInfo(nullptr, "EDIT", &existing)) return;
    WNDCLASS wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = EditWndProc;
    wc.hCursor = LoadCursor(nullptr, MAKEINTRESOURCE(IDC_IBEAM));
    wc.lpszClassName = "EDIT";
    RegisterClass(&wc);
}
