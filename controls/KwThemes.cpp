// KwThemes: element details and the style library's load counting.
#include "controls/KwThemes.h"

#include "platform/win/Controls.h"
#include "platform/win/Themes.h"

#include <initializer_list>
#include <mutex>
#include <vector>

namespace {
// Sizes of the consecutive groups of values after don't-care and root, one
// group per part, in schema order.
const std::vector<int>& PartGroups(TThemedElement e) {
    // Rows are indexed by the enumerator's number, so they must stand in the order of
    // TThemedElement. A row's sum plus 2 is the size of that element's enumeration: the button's
    // 5+8+12+2+1 is 28, and its enumeration has 30 values.
    static const std::vector<int> groups[ThemedElementCount] = {
        {5, 8, 12, 2, 1},                                                   // button
        {1},                                                                // clock
        {4},                                                                // combo box
        {7, 1},                                                             // edit
        {3, 3, 6, 3, 1, 3, 3, 1, 1, 3, 3, 1},                               // explorer bar
        {3, 3, 3, 2},                                                       // header
        {5, 1, 1, 1, 1},                                                    // list view
        {3, 1, 1, 1, 1, 1},                                                 // menu
        {4, 4, 4, 4},                                                       // page
        {1, 1, 1, 1},                                                       // progress
        {1, 1, 6, 4, 4},                                                    // rebar
        {16, 4, 4, 4, 4, 4, 4, 4, 4, 2},                                    // scroll bar
        {4, 4, 4, 4},                                                       // spin
        {1, 1, 3, 1, 1, 1, 1, 1, 3, 1, 1},                                  // start panel
        {1, 1, 1},                                                          // status
        {5, 5, 5, 5, 5, 5, 5, 5, 1, 1},                                     // tab
        {1, 1, 1},                                                          // task band
        {1},                                                                // task bar
        {6, 6, 6, 6, 6, 6},                                                 // tool bar
        {2, 2, 2, 2, 3},                                                    // tool tip
        {1, 1, 5, 5, 5, 5, 5, 5, 1, 1},                                     // track bar
        {1, 1},                                                             // tray notify
        {5, 2, 1},                                                          // tree view
        {3, 3, 3, 3, 3, 3, 2, 2, 2, 2, 2, 2, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5,
         4, 4, 4, 4, 1, 1, 1, 1, 1, 1, 1, 1, 1},                            // window
    };
    // There is no range check, so the argument must be one of the declared enumerators.
    return groups[e];
}

// A function-local static is built on first use, so the lock also works for a caller that runs
// during static initialisation.
std::mutex& LibraryLock() {
    static std::mutex m;
    return m;
}
// Read and changed under LibraryLock; it does not fall below 0.
int LibraryRefs = 0;
}  // namespace

// Starts at 2 for don't-care and root. The edit gives 2+7+1 = 10, so its ordinals run from 0 to 9.
int ThemedValueCount(TThemedElement Element) {
    int n = 2;
    for (int g : PartGroups(Element)) n += g;
    return n;
}

// Walks the group sizes until the ordinal falls inside one. Button ordinal 15 passes the groups
// that start at 2 and 7 and is the first value of the one at 15: part 3, state 1.
TThemedElementDetails GetElementDetails(TThemedElement Element, int Ordinal) {
    TThemedElementDetails d;
    d.Element = Element;
    // Don't-care and root belong to part 0, with states 1 and 2.
    if (Ordinal < 2) {
        d.Part = 0;
        d.State = Ordinal + 1;
        return d;
    }
    // The ordinal of the current part's first state, and the part's number, counted from 1.
    int first = 2, part = 1;
    for (int g : PartGroups(Element)) {
        // Ordinals below first have already returned, so the upper bound is test enough.
        if (Ordinal < first + g) {
            d.Part = part;
            d.State = Ordinal - first + 1;
            return d;
        }
        first += g;
        ++part;
    }
    // Past the enumeration: no part of the schema.
    d.Part = 0;
    // State 0 tells this result from don't-care and root, which share part 0. Clock ordinal 3 ends
    // here.
    d.State = 0;
    return d;
}

bool InitThemeLibrary() {
    std::lock_guard<std::mutex> lock(LibraryLock());
    ++LibraryRefs;  // counted even though no library loads
    return false;
}

void FreeThemeLibrary() {
    std::lock_guard<std::mutex> lock(LibraryLock());
    // The test keeps a surplus free from driving the count negative, which would swallow a later
    // load.
    if (LibraryRefs > 0) --LibraryRefs;
}

int ThemeLibraryReferenceCount() {
    std::lock_guard<std::mutex> lock(LibraryLock());
    return LibraryRefs;
}

bool KwThemesEnabled() { return ThemeServices()->ThemesEnabled(); }

void DrawIcon(HDC, const TThemedElementDetails&, const TRect&, TCustomImageList*, int) {
    // Styles never draw here; the caller's own path paints the icon.
}

void PaintBorder(TWinControl* Control, bool EraseLRCorner) {
    if (!Control || !Control->HandleAllocated()) return;
    HWND wnd = Control->WindowHandle();
    const DWORD exStyle = static_cast<DWORD>(GetWindowLong(wnd, GWL_EXSTYLE));
    if (!(exStyle & WS_EX_CLIENTEDGE)) return;
    RECT wr{};
    GetWindowRect(wnd, &wr);
    // A window DC has its origin at the window's own corner, so the screen rectangle is moved to
    // 0, 0.
    const RECT r{0, 0, wr.right - wr.left, wr.bottom - wr.top};
    HDC dc = GetWindowDC(wnd);
    const DWORD style = static_cast<DWORD>(GetWindowLong(wnd, GWL_STYLE));
    if (EraseLRCorner && (style & WS_HSCROLL) && (style & WS_VSCROLL)) {
        // The frame is taken as 2 pixels wide. With a 200 x 100 window and 17-pixel bars the
        // corner is 181, 81 to 198, 98.
        RECT corner{r.right - 2 - GetSystemMetrics(SM_CXVSCROLL), r.bottom - 2 - GetSystemMetrics(SM_CYHSCROLL),
                    r.right - 2, r.bottom - 2};
        FillRect(dc, &corner, GetSysColorBrush(COLOR_BTNFACE));
    }
    // Leaves a 2-pixel ring to draw on. It must follow the corner's fill, which lies inside the
    // excluded area and would be clipped away.
    ExcludeClipRect(dc, r.left + 2, r.top + 2, r.right - 2, r.bottom - 2);
    ThemeServices()->DrawElement(dc, 0, TRect(r.left, r.top, r.right, r.bottom));
    ReleaseDC(wnd, dc);
}
