// PlotProcs: the shared routines of the chart panel unit.
#include "chart/engine/PlotProcs.h"
#include "chart/engine/PlotCanvas.h"
#include "chart/engine/PlotEngine.h"
#include "platform/win/Clipbrd.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/win/Controls.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/Files.h"
#include "platform/win/Forms.h"
#include "platform/gdi/Graphics.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Registry.h"
#include "platform/rtl/SysUtils.h"
#include "platform/gdi/WinGdi.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>
#include <utility>

namespace {
// A TDateTime counts in days, so these are fractions of a day: 24 x 60 x 60 = 86400 seconds, times
// a million for microseconds. The microsecond doubles as the tolerance of FindDateTimeStep.
constexpr double OneMicroSecond = 1.0 / 86400000000.0;
constexpr double OneSecond = 1.0 / 86400.0;
constexpr double OneMinute = 1.0 / 1440.0;
}  // namespace

// Indexed by TDateTimeStep and counted in days. The values rise up to the 365 of dtOneYear, and
// the 0 of dtNone closes the table. FindDateTimeStep and NextDateTimeStep walk it by index, so a
// new entry must go into the enum and the table at the same place and keep the rising order.
// Months are nominal here (30, 60, 90 days); PlotDateTimeIncrement does the real calendar steps.
const double DateTimeStep[dtNone + 1] = {
    OneMicroSecond, 1.0 / 86400000.0, OneSecond, 5 * OneSecond, 10 * OneSecond, 15 * OneSecond,
    30 * OneSecond, OneMinute, 5 * OneMinute, 10 * OneMinute, 15 * OneMinute, 30 * OneMinute,
    1.0 / 24, 2.0 / 24, 0.25, 0.5, 1, 2, 3, 7,
    15, 30, 60, 90, 120, 182, 365, 0};

// The field routines without a separator argument read this global. Their overloads with one swap
// it for the length of the call.
AnsiString PlotFieldsSeparator = ";";
TPlotTranslateHook PlotTranslateHook;

namespace {
// The hand over clickable chart parts: '#' black, '.' white, ' ' see-through.
constexpr const char* HandPicture[16] = {
    "    ##          ", "   #..#         ", "   #..#         ", "   #..#         ",
    "   #..###       ", "   #..#..###    ", "   #..#..#..##  ", "## #..#..#..#.# ",
    "#..#..........# ", "#...#.........# ", " #............# ", "  #...........# ",
    "  #..........#  ", "   #.........#  ", "    #.......#   ", "    #########   "};
// Also tells whether the set-up has run: initialization stops when it is set, finalization when it
// is null.
HCURSOR gPlotHandCursor = nullptr;
}  // namespace

// Turns HandPicture into the two bit planes of a Windows cursor, registers the cursor under a name
// and puts it into the screen's cursor list. A second call does nothing.
void PlotProcsInitialization() {
    if (gPlotHandCursor) return;
    // 16 rows of 16 pixels at one bit each make 2 bytes a row, 32 bytes a plane.
    unsigned char andPlane[32], xorPlane[32];
    for (int y = 0; y < 16; ++y)
        for (int half = 0; half < 2; ++half) {
            // One byte holds the 8 pixels of half a row. The shifts below put the leftmost pixel
            // into the highest bit, as CreateCursor expects.
            unsigned char a = 0, x = 0;
            for (int bit = 0; bit < 8; ++bit) {
                const char c = HandPicture[y][half * 8 + bit];
                // AND 1 with XOR 0 keeps the screen, AND 0 with XOR 0 gives black and AND 0 with
                // XOR 1 gives white. The left half of the first row, four blanks, two '#' and two
                // blanks, becomes 11110011 in the AND plane and 0 in the XOR plane.
                a = static_cast<unsigned char>(a << 1 | (c == ' '));
                x = static_cast<unsigned char>(x << 1 | (c == '.'));
            }
            andPlane[y * 2 + half] = a;
            xorPlane[y * 2 + half] = x;
        }
    // The hot spot is column 5 of row 1, a white pixel in the tip of the raised finger.
    gPlotHandCursor = CreateCursor(nullptr, 5, 1, 16, 16, andPlane, xorPlane);
    // The name must be registered before LoadCursor looks it up on the next line.
    RegisterCursorResource("PLOT_CURSOR_HAND", gPlotHandCursor);
    // Without a Screen object the cursor is registered by name but gets no crPlotHand entry.
    if (Screen) Screen->SetCursors(crPlotHand, LoadCursor(nullptr, "PLOT_CURSOR_HAND"));
}

// Undoes the set-up in reverse: the screen entry and the registered name go first, so that neither
// still points to the cursor when it is destroyed.
void PlotProcsFinalization() {
    if (!gPlotHandCursor) return;
    if (Screen) Screen->SetCursors(crPlotHand, nullptr);
    RegisterCursorResource("PLOT_CURSOR_HAND", nullptr);
    DestroyCursor(gPlotHandCursor);
    // Makes a second call harmless and lets the initialization build the cursor again.
    gPlotHandCursor = nullptr;
}
// The read and save option routines below share this one registry key.
const char* const PlotEditorKey = "\\Software\\KW4170\\Chart\\Editor";

// ---------------------------------------------------------------------------
AnsiString PlotStr(int value) { return IntToStr(value); }

namespace {
// Restores the global separator also when the call fails.
class TemporarySeparator {
public:
    // The old separator is copied in the initializer list, before the body overwrites the global.
    explicit TemporarySeparator(const AnsiString& separator) : FOld(PlotFieldsSeparator) {
        PlotFieldsSeparator = separator;
    }
    ~TemporarySeparator() { PlotFieldsSeparator = FOld; }
    // A copy would put the old separator back a second time when it dies, possibly over a newer
    // value.
    TemporarySeparator(const TemporarySeparator&) = delete;
    TemporarySeparator& operator=(const TemporarySeparator&) = delete;

private:
    AnsiString FOld;
};
}  // namespace

// Counts the separators and adds one, so empty fields count too: "a;;b" has 3 fields. An empty
// text has none.
int PlotNumFields(const AnsiString& text) {
    if (text.IsEmpty()) return 0;
    const std::string_view sep = PlotFieldsSeparator.view();
    // An empty separator is found at every position without moving on, so the loop below would not
    // end. The whole text is one field instead.
    if (sep.empty()) return 1;
    int count = 1;
    // The search goes on behind the whole separator, so long separators do not overlap: with ";;"
    // the text ";;;" has one match and therefore 2 fields.
    for (std::size_t at = text.view().find(sep); at != std::string_view::npos;
         at = text.view().find(sep, at + sep.size()))
        ++count;
    return count;
}

int PlotNumFields(const AnsiString& text, const AnsiString& separator) {
    // The one-argument form reads the global separator, so it is replaced until this function
    // returns.
    TemporarySeparator keep(separator);
    return PlotNumFields(text);
}

// Fields count from 1. An index below 1 gives an empty result, while one past the end gives the
// last field: from "a;b;c" index 2 gives "b" and index 9 gives "c".
AnsiString PlotExtractField(const AnsiString& text, int index) {
    if (text.IsEmpty() || index < 1) return AnsiString();
    const std::string_view all = text.view();
    const std::string_view sep = PlotFieldsSeparator.view();
    if (sep.empty()) return text;
    std::size_t start = 0;
    // Steps over index - 1 separators, so that start ends up on the first character of the wanted
    // field.
    for (int field = 1; field < index; ++field) {
        const std::size_t next = all.find(sep, start);
        if (next == std::string_view::npos) break;  // fewer fields: the last one
        start = next + sep.size();
    }
    const std::size_t end = all.find(sep, start);
    // The last field has no separator behind it; it runs to the end of the text.
    return AnsiString(all.substr(start, end == std::string_view::npos ? all.size() - start : end - start));
}

AnsiString PlotExtractField(const AnsiString& text, int index, const AnsiString& separator) {
    TemporarySeparator keep(separator);
    return PlotExtractField(text, index);
}

// Tries prefix1, prefix2 and so on until the owner has no component of that name, so gaps are
// filled: beside Axis1 and Axis3 the result is Axis2. The name is not reserved; a second call
// before it is used returns the same one. Without an owner there is nothing to clash with.
AnsiString PlotGetUniqueName(TComponent* owner, const AnsiString& prefix) {
    if (!owner) return prefix + "1";
    for (int number = 1;; ++number) {
        AnsiString name = prefix + IntToStr(number);
        if (!owner->FindComponent(name)) return name;
    }
}

// ---------------------------------------------------------------------------
int DaysInMonth(int year, int month) {
    return DaysInAMonth(static_cast<Word>(year), static_cast<Word>(month));
}

// Finds the table entry within a microsecond of the step, since computed fractions of a day seldom
// match exactly. A step of 0.25 gives the six-hour entry, and 0.3 gives dtNone.
TDateTimeStep FindDateTimeStep(double step) {
    for (int s = dtOneYear; s >= dtOneMicroSecond; --s)
        if (std::fabs(DateTimeStep[s] - step) < OneMicroSecond) return static_cast<TDateTimeStep>(s);
    return dtNone;
}

// Gives the table value that follows the largest one not above the step: 7 days lead to 15, and 20
// days (above 15, below 30) lead to 30.
double NextDateTimeStep(double step) {
    // Starts at six months, so that s + 1 reaches one year at most and not the 0 of dtNone.
    for (int s = dtSixMonths; s >= dtOneMicroSecond; --s)
        if (DateTimeStep[s] <= step) return DateTimeStep[s + 1];
    return DateTimeStep[dtOneYear];
}

namespace {
TDateTime LowerRoundingDate() {
    // A local static is computed at the first call, so it does not depend on the order in which
    // globals are set up.
    static const TDateTime limit = EncodeDate(1900, 1, 1);
    return limit;
}
}  // namespace

// Moves a date back to the start of its half month, month or year. With dtHalfMonth 17 March
// becomes 15 March, with a month step 1 March, with dtOneYear 1 January. Steps of several months
// also go to the first of the date's own month, not to a multiple of the step. Shorter steps keep
// the day.
TDateTime PlotRoundDate(TDateTime date, TDateTimeStep step) {
    // Dates up to 1 January 1900 come back untouched, with their time of day.
    if (date <= LowerRoundingDate()) return date;
    Word year = 0, month = 0, day = 0;
    DecodeDate(date, year, month, day);
    switch (step) {
        case dtHalfMonth: day = day < 15 ? 1 : 15; break;
        case dtOneMonth:
        case dtTwoMonths:
        case dtThreeMonths:
        case dtFourMonths:
        case dtSixMonths: day = 1; break;
        case dtOneYear: day = 1; month = 1; break;
        default: break;
    }
    // Encoding from year, month and day drops the time of day, whatever the step.
    return EncodeDate(year, month, day);
}

namespace {
// The half month and the year give 0 here; PlotDateTimeIncrement handles both before it asks.
int MonthsOfStep(TDateTimeStep step) {
    switch (step) {
        case dtOneMonth: return 1;
        case dtTwoMonths: return 2;
        case dtThreeMonths: return 3;
        case dtFourMonths: return 4;
        case dtSixMonths: return 6;
        default: return 0;
    }
}
}  // namespace

// Moves an axis value one step forwards or backwards. Steps from half a month to a year follow the
// calendar and ignore the amount, because months differ in length; the rest simply add or subtract
// it.
double PlotDateTimeIncrement(bool isDateTime, bool increment, double value, double amount,
                             TDateTimeStep step) {
    // This comparison relies on the enum order: steps shorter than dtHalfMonth have a fixed
    // length, and dtNone stands behind dtOneYear, so it needs its own test.
    if (!isDateTime || step < dtHalfMonth || step == dtNone) return increment ? value + amount : value - amount;
    Word y = 0, m = 0, d = 0;
    DecodeDate(value, y, m, d);
    // Signed copies, because the month may fall below 1 or rise above 12 for a moment, which the
    // unsigned Word parts cannot show.
    int year = y, month = m, day = d;
    if (step == dtHalfMonth) {
        if (increment) {
            // Forwards lands on the next 15th or 1st.
            if (day < 15) day = 15;
            else {
                // From the 15th on, the next stop is the first of the following month: 3 March
                // goes to 15 March, then to 1 April.
                day = 1;
                if (++month > 12) { month = 1; ++year; }
            }
        } else if (day > 15) {
            // Backwards the stops are the same: 20 March goes to 15 March, then 1 March, then 15
            // February.
            day = 15;
        } else if (day > 1) {
            day = 1;
        } else {
            // From the 1st the way back leads into the previous month, and from January into
            // December of the year before.
            day = 15;
            if (--month < 1) { month = 12; --year; }
        }
    } else if (step == dtOneYear) {
        year += increment ? 1 : -1;
        // 29 February of a leap year has no twin in the next or previous year.
        day = Min(day, DaysInMonth(year, month));
    } else {
        const int n = MonthsOfStep(step);
        if (increment) {
            // A step has 6 months at most, so the sum stays at 18 or below and taking off 12 once
            // is enough.
            month += n;
            if (month > 12) { month -= 12; ++year; }
        } else if (n < month) {
            month -= n;
        } else {
            // A step as long as the month number or longer crosses the year: February less 3
            // months is 2 + 12 - 3 = 11, November of the year before. March less 3 gives 12,
            // December.
            month = month + 12 - n;
            --year;
        }
        // Month steps land on the first, so 31 January plus one month is 1 February and the length
        // of the target month does not matter.
        day = 1;
    }
    // The result is a whole day; a time of day in the value is lost in the calendar steps.
    return EncodeDate(static_cast<Word>(year), static_cast<Word>(month), static_cast<Word>(day));
}

// ---------------------------------------------------------------------------
namespace {
// Projects the point on the line through the two ends. t is the foot's position, 0 at the first
// end and 1 at the second. For the point (5, 3) and the segment from (0, 0) to (10, 0), t is 0.5,
// the foot is (5, 0) and the distance 3.
double DistanceToSegment(const TPoint& p, int x0, int y0, int x1, int y1) {
    const double px = p.x, py = p.y, ax = x0, ay = y0, bx = x1, by = y1;
    // Both ends in one place would make the divisor of t zero.
    if (x0 == x1 && y0 == y1) return std::hypot(px - ax, py - ay);
    const double dx = bx - ax, dy = by - ay;
    const double t = ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy);
    // Outside 0 to 1 the foot lies beyond the segment, so the nearer end counts.
    if (t < 0) return std::hypot(px - ax, py - ay);
    if (t > 1) return std::hypot(px - bx, py - by);
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}
}  // namespace

// True when the point lies within the tolerance plus one pixel of the segment, so that a tolerance
// of 0 still catches a thin line one pixel away. The shared test behind both PointInLine forms.
bool PointInLineTolerance(const TPoint& p, int x0, int y0, int x1, int y1, int tolerance) {
    // The end points count as hits whatever the tolerance is, even a negative one.
    if ((p.x == x0 && p.y == y0) || (p.x == x1 && p.y == y1)) return true;
    return DistanceToSegment(p, x0, y0, x1, y1) <= tolerance + 1;
}

bool PointInLine(const TPoint& p, int x0, int y0, int x1, int y1, int tolerance) {
    return PointInLineTolerance(p, x0, y0, x1, y1, tolerance);
}

bool PointInLine(const TPoint& p, const TPoint& p0, const TPoint& p1, int tolerance) {
    return PointInLineTolerance(p, p0.x, p0.y, p1.x, p1.y, tolerance);
}

// Even-odd rule: a ray runs from the point to the right, and each edge it crosses flips the
// answer. In a square from 0 to 10 the point (5, 5) crosses the right edge but not the left one,
// so one flip leaves it inside. Without points the result is false.
bool PointInPolygon(const TPoint& p, const TPoint* points, int count) {
    bool inside = false;
    // j starts at the last point, so the edge that closes the outline is tested too and callers
    // need not repeat the first point.
    for (int i = 0, j = count - 1; i < count; j = i++) {
        const TPoint& a = points[i];
        const TPoint& b = points[j];
        // One end of the height range is open: a corner shared by two edges is not counted twice,
        // and a horizontal edge is skipped, which also keeps the division below from a zero
        // divisor.
        if (((a.y <= p.y && p.y < b.y) || (b.y <= p.y && p.y < a.y)) &&
            p.x < static_cast<double>(b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

bool PointInPolygon(const TPoint& p, const std::vector<TPoint>& points) {
    return PointInPolygon(p, points.data(), static_cast<int>(points.size()));
}

// The arguments come as both x values, then both y values, not as points. The tip is in the middle
// at y0 and the base lies along y1; swapping y0 and y1 turns the triangle over.
bool PointInTriangle(const TPoint& p, int x0, int x1, int y0, int y1) {
    const TPoint corners[3] = {{x0, y1}, {(x0 + x1) / 2, y0}, {x1, y1}};
    return PointInPolygon(p, corners, 3);
}

// The sideways form takes the y values first: the tip is at x0, halfway between y0 and y1, and the
// base stands along x1.
bool PointInHorizTriangle(const TPoint& p, int y0, int y1, int x0, int x1) {
    const TPoint corners[3] = {{x1, y0}, {x0, (y0 + y1) / 2}, {x1, y1}};
    return PointInPolygon(p, corners, 3);
}

// Scales the distances from the centre by the half axes and compares the sum of squares with 1.
// For the box (0, 0, 20, 10) the centre is (10, 5), and the point (13, 7) gives 9/100 + 4/25 =
// 0.25, inside. The rim counts as inside.
bool PointInEllipse(const TPoint& p, int left, int top, int right, int bottom) {
    const int cx = (left + right) / 2, cy = (top + bottom) / 2;
    const double a2 = Sqr(static_cast<double>(cx - left)), b2 = Sqr(static_cast<double>(cy - top));
    // A box without width or height has no inside, and its zero square must not become a divisor.
    if (a2 == 0 || b2 == 0) return false;
    return Sqr(static_cast<double>(p.x - cx)) / a2 + Sqr(static_cast<double>(p.y - cy)) / b2 <= 1;
}

bool PointInEllipse(const TPoint& p, const TRect& rect) {
    return PointInEllipse(p, rect.Left, rect.Top, rect.Right, rect.Bottom);
}

namespace {
// Which side of the line through (x1, y1), (x2, y2) the point lies on.
double SideOf(double x1, double y1, double x2, double y2, double x, double y) {
    // The sign tells the side and 0 means on the line. Only the sign is used by CrossingLines.
    return (y2 - y1) * x - (x2 - x1) * y - (x1 * y2 - x2 * y1);
}
}  // namespace

// Returns true when the two segments cross. x and y receive a point in every case, also when the
// answer is false: then it is where the endless lines meet, or a stand-by point for parallel
// lines.
bool CrossingLines(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                   double& x, double& y) {
    if (x1 != x2 && x3 != x4) {
        const double m1 = (y2 - y1) / (x2 - x1), m2 = (y4 - y3) / (x4 - x3);
        const double b1 = y1 - m1 * x1, b2 = y3 - m2 * x3;
        // Setting m1 x + b1 equal to m2 x + b2 gives this quotient. The lines from (0, 0) to (10,
        // 10) and from (0, 10) to (10, 0) have slopes 1 and -1 and offsets 0 and 10, so x is -10 /
        // -2 = 5 and y is 5. Almost equal slopes would blow the quotient up, so x3 is taken.
        x = std::fabs(m2 - m1) > 1e-15 ? (b1 - b2) / (m2 - m1) : x3;
        y = m1 * x + b1;
    } else {
        // A vertical segment has no slope: cross the lines by their determinant.
        const double denominator = (x1 - x2) * (y3 - y4) - (y1 - y2) * (x3 - x4);
        // Zero means that the lines are parallel, such as two vertical ones; the end of the first
        // segment serves as the point.
        if (denominator == 0) {
            x = x2;
            y = y2;
        } else {
            const double a = x1 * y2 - y1 * x2, b = x3 * y4 - y3 * x4;
            x = (a * (x3 - x4) - (x1 - x2) * b) / denominator;
            y = (a * (y3 - y4) - (y1 - y2) * b) / denominator;
        }
    }
    // The segments cross when the ends of each lie on opposite sides of the other.
    const double s3 = SideOf(x1, y1, x2, y2, x3, y3), s4 = SideOf(x1, y1, x2, y2, x4, y4);
    const double s1 = SideOf(x3, y3, x4, y4, x1, y1), s2 = SideOf(x3, y3, x4, y4, x2, y2);
    // The comparisons are strict, so segments that merely touch, where one value is 0, do not
    // count as crossing.
    return ((s3 > 0 && s4 < 0) || (s3 < 0 && s4 > 0)) && ((s1 > 0 && s2 < 0) || (s1 < 0 && s2 > 0));
}

// ---------------------------------------------------------------------------
void PlotSort(int startIndex, int endIndex, const TPlotCompareProc& compare, const TPlotSwapProc& swap) {
    // The ranges still to sort, the next on top: the left part of a split is
    // sorted before its right part (the two may share an index, so the order
    // decides where equal items end), without a call depth that grows with
    // badly split data.
    std::vector<std::pair<int, int>> ranges{{startIndex, endIndex}};
    while (!ranges.empty()) {
        // The pair is copied, not referenced, because the next line removes it from the vector.
        const auto [l, r] = ranges.back();
        ranges.pop_back();
        // compare and swap work on item numbers, so the routine never sees the data. compare must
        // return 0 for an item against itself; the two scans below stop on the pivot because of
        // that. An empty range, with the end before the start, falls through without a call.
        int i = l, j = r, m = (l + r) / 2;  // the pivot is an index and follows its item
        while (j > i) {
            while (compare(i, m) < 0) ++i;
            while (compare(m, j) < 0) --j;
            // When both scans stop on the same item nothing is swapped, but the indexes still move
            // apart below, which ends the loop.
            if (i < j) {
                swap(i, j);
                // The swap may have moved the pivot's item, so m goes along; otherwise the scans
                // would compare with a different item halfway through.
                if (i == m) m = j;
                else if (j == m) m = i;
            }
            if (i <= j) {
                ++i;
                --j;
            }
        }
        // Parts with a single item are done and not stored. The left part is stored last, which
        // puts it on top of the stack.
        if (i < r) ranges.emplace_back(i, r);
        if (l < j) ranges.emplace_back(l, j);
    }
}

// ---------------------------------------------------------------------------
void EnableControls(bool enable, const std::vector<TControl*>& controls) {
    for (TControl* control : controls)
        if (control) control->SetEnabled(enable);
}

// The system draws the box in its own look at a fixed 13 by 13 pixels, so the unnamed colour
// argument has no effect. With checkBox false a round radio button appears instead.
void PlotDrawCheckBox(int x, int y, TCanvas* canvas, bool checked, TColor, bool checkBox) {
    RECT r{x, y, x + 13, y + 13};
    UINT state = checkBox ? DFCS_BUTTONCHECK : DFCS_BUTTONRADIO;
    if (checked) state |= DFCS_CHECKED;
    DrawFrameControl(canvas->Handle(), &r, DFC_BUTTON, state);
}

// Loads the first of the two resources that can be read. When both fail, the exceptions stay here
// and the caller is not told.
void PlotLoadBitmap(TBitmap* bitmap, const AnsiString& name1, const AnsiString& name2) {
    for (const AnsiString* name : {&name1, &name2}) {
        try {
            bitmap->LoadFromResourceName(nullptr, *name);
            return;
        } catch (const Exception&) {
            // missing or unreadable: try the next name
        }
    }
}

// Looks for a picture named after the object's own class, then after its parent class, so a
// derived class without a picture of its own shows its parent's.
void PlotGetBitmapEditor(TObject* object, TBitmap* bitmap) {
    const TClass parent = object->ClassType()->ClassParent();
    PlotLoadBitmap(bitmap, object->ClassName(), parent ? parent->ClassName() : AnsiString());
}

void PlotTranslateControl(TControl* control) { PlotTranslateControl(control, {}); }

void PlotTranslateControl(TControl* control, const std::vector<TControl*>& exclude) {
    // Without a hook the texts stay as they are.
    if (PlotTranslateHook) PlotTranslateHook(control, exclude);
}

// ---------------------------------------------------------------------------
namespace {
// Opens the key, checks that the value is there and hands the open registry to the read function.
// A missing key, a missing value and a value of the wrong type all lead to the default.
template <class Reader, class T>
T ReadOption(const AnsiString& name, T defaultValue, Reader read) {
    // Read access alone is asked for, so options can be read by a user who may not write the key.
    TRegistry registry(KEY_READ);
    if (!registry.OpenKeyReadOnly(PlotEditorKey) || !registry.ValueExists(name)) return defaultValue;
    try {
        return read(registry);
    } catch (const ERegistryException&) {
        return defaultValue;  // a value of another type counts as missing
    }
}
}  // namespace

bool PlotReadBoolOption(const AnsiString& name, bool defaultValue) {
    return ReadOption(name, defaultValue, [&](TRegistry& r) { return r.ReadBool(name); });
}

int PlotReadIntegerOption(const AnsiString& name, int defaultValue) {
    return ReadOption(name, defaultValue, [&](TRegistry& r) { return r.ReadInteger(name); });
}

void PlotSaveBoolOption(const AnsiString& name, bool value) {
    TRegistry registry;
    // The true argument creates the key when it is not there yet. If it cannot be opened, the
    // option is not saved and nothing is reported.
    if (registry.OpenKey(PlotEditorKey, true)) registry.WriteBool(name, value);
}

void PlotSaveIntegerOption(const AnsiString& name, int value) {
    TRegistry registry;
    if (registry.OpenKey(PlotEditorKey, true)) registry.WriteInteger(name, value);
}

// ---------------------------------------------------------------------------
namespace {
TColorArray Colors(std::initializer_list<std::uint32_t> values) {
    TColorArray out;
    out.reserve(values.size());
    for (std::uint32_t v : values) out.push_back(TColorOf(v));
    return out;
}

const TColorArray& DefaultPalette() {
    // Kept inside a function, so the list exists whenever it is first needed, be it for setting up
    // ColorPalette or for a later reset.
    static const TColorArray palette = {clRed,    clGreen,  clYellow, clBlue,  clWhite,      clGray,    clFuchsia,
                                        clTeal,   clNavy,   clMaroon, clLime,  clOlive,      clPurple,  clSilver,
                                        clAqua,   clBlack,  clMoneyGreen, clSkyBlue, clCream, clMedGray};
    return palette;
}
}  // namespace

// The palette in use, a copy that can be changed without touching the default list.
// GetDefaultColor reads it at each call.
TColorArray ColorPalette = DefaultPalette();

// Walks round the palette in both directions. With the 20 default colours index 22 gives entry 2
// (yellow) and index -1 gives entry 19, the last. An empty palette gives black.
TColor GetDefaultColor(int index) {
    if (ColorPalette.empty()) return clBlack;
    const int count = static_cast<int>(ColorPalette.size());
    // In C++ the remainder of a negative number is negative or zero; adding the count and taking
    // the remainder again brings it into the range.
    return ColorPalette[((index % count) + count) % count];
}

void SetDefaultColorPalette() { ColorPalette = DefaultPalette(); }

void SetDefaultColorPalette(const TColorArray& palette) {
    // A palette with fewer than two colours could not tell series apart, so the default one is put
    // back instead.
    if (palette.size() < 2) SetDefaultColorPalette();
    else ColorPalette = palette;
}

// These lists are handed out by reference through PlotPaletteColors, whose numbers follow the
// order of the names in TColorPalettes.
const TColorArray ExcelPalette = Colors(
    {0xFF9999, 0x663399, 0xCCFFFF, 0xFFFFCC, 0x660066, 0x8080FF, 0xCC6600, 0xFFCCCC, 0x800000, 0xFF00FF, 0x00FFFF,
     0xFFFF00, 0x800080, 0x000080, 0x808000, 0xFF0000, 0xFFCC00, 0xFFFFCC, 0xCCFFCC, 0x00FFFF, 0xFFCC99, 0xCC99FF});
const TColorArray VictorianPalette = Colors({0xA1A55D, 0x3153C4, 0x0996E7, 0x4AE8F6, 0xA7A2B1, 0x84A7C9, 0x51798C,
                                             0xB7CDD8, 0x536508, 0x7BD8F7, 0x846401});
const TColorArray PastelsPalette = Colors({0xFFFFCC, 0xCCFFFF, 0xFFCCCC, 0xCCCC00, 0xCCCCCC, 0x999900, 0x999999,
                                           0xCCCCFF, 0x66CCFF, 0xFFCCCC, 0x9999FF, 0x99FFFF, 0xFFCC99, 0xCCFFCC});
const TColorArray SolidPalette =
    Colors({0xFF0000, 0x0000FF, 0x00FF00, 0x00CCFF, 0x404040, 0x00FFFF, 0xC000FF, 0xFFFFFF});
const TColorArray ClassicPalette = Colors({0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0x800000,
                                           0x008000, 0x808000, 0x000080, 0x800080, 0x008080});
const TColorArray WebPalette =
    Colors({0x00A5FF, 0xCE0000, 0x00CE00, 0x40FFFF, 0xFFFF40, 0xFF40FF, 0x0040FF, 0xA58080, 0x408080});
const TColorArray ModernPalette = Colors({0x6699FF, 0x6666FF, 0xFFCC99, 0x669966, 0x99CCCC, 0xCC6699, 0x6666CC,
                                          0x99CCFF, 0xFF6699, 0xCCCCCC, 0xCCFF66, 0xFF9966, 0x996699, 0xFFCCCC});
const TColorArray RainbowPalette = Colors(
    {0x000099, 0x0000C3, 0x0000EE, 0x001AFF, 0x0046FF, 0x0073FF, 0x009FFF, 0x00CBFF, 0x00F7FF,
     0x08F4E3, 0x11E7C3, 0x1BDAA3, 0x25CD83, 0x2EC063, 0x38B342, 0x42A622, 0x4B9A02, 0x6A870C,
     0x8A751A, 0xAA6328, 0xCB5036, 0xEB3E44, 0xFF2A61, 0xFF1596, 0xFF00CC});
const TColorArray WindowsXPPalette = Colors({0xFE9B82, 0x24D1FC, 0x0DBC7C, 0x2F85FD, 0xFCFEFD, 0x214EE2, 0xD63829,
                                             0x0094B7, 0x00865A, 0x0046D2, 0xFAE5D3, 0xD8D8D8, 0x7B715F});

KW_IMPLEMENT_CLASS(TColorPalettes)
void TColorPalettes::DescribeClass(TClassBuilder<TColorPalettes>&) {}

TColorPalettes::TColorPalettes() {
    // The position of a name is the number that PlotPaletteColors understands: "Excel" is 1 and
    // "Win. XP" is 9. A new palette needs its name here and its case there at the same number.
    for (const char* name :
         {"RazArade", "Excel", "Victorian", "Pastels", "Solid", "Classic", "Web", "Modern", "Rainbow", "Win. XP"})
        Add(name);
}

namespace {
// Lives as long as the program.
TColorPalettes PaletteNames;
}  // namespace

// Points to a static object, so it must not be deleted.
TColorPalettes* ColorPalettes = &PaletteNames;

// Number 0 and unknown numbers give an empty list. Passed on to SetDefaultColorPalette, an empty
// list brings the default palette back, which is how the first name in the list can be served.
const TColorArray& PlotPaletteColors(int index) {
    static const TColorArray none;
    switch (index) {
        case 1: return ExcelPalette;
        case 2: return VictorianPalette;
        case 3: return PastelsPalette;
        case 4: return SolidPalette;
        case 5: return ClassicPalette;
        case 6: return WebPalette;
        case 7: return ModernPalette;
        case 8: return RainbowPalette;
        case 9: return WindowsXPPalette;
        default: return none;
    }
}

// ---------------------------------------------------------------------------
KW_IMPLEMENT_CLASS(TCustomPanelNoCaption)
void TCustomPanelNoCaption::DescribeClass(TClassBuilder<TCustomPanelNoCaption>&) {}

TCustomPanelNoCaption::TCustomPanelNoCaption(TComponent* AOwner) : TCustomPanel(AOwner) {
    // With this style a control takes its name as its caption; a chart panel shall not show one.
    ControlStyle >> csSetCaption;
}

// ---------------------------------------------------------------------------
// Events to listeners and export data.
KW_IMPLEMENT_CLASS(TPlotEvent)
void TPlotEvent::DescribeClass(TClassBuilder<TPlotEvent>&) {}
KW_IMPLEMENT_CLASS(TPlotMouseEvent)
void TPlotMouseEvent::DescribeClass(TClassBuilder<TPlotMouseEvent>&) {}
KW_IMPLEMENT_CLASS(TPlotView3DEvent)
void TPlotView3DEvent::DescribeClass(TClassBuilder<TPlotView3DEvent>&) {}

// Adding a listener that is already in the list returns its old position and does not store it
// again, so it is not called twice for one event.
int TPlotEventListeners::Add(const IPlotEventListenerRef& Listener) {
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i] == Listener) return static_cast<int>(i);
    FItems.push_back(Listener);
    return Count() - 1;
}

// Returns the position the listener had, or -1 when it was not in the list. The ones behind it
// move down by one.
int TPlotEventListeners::Remove(const IPlotEventListenerRef& Listener) {
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i] == Listener) {
            FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(i));
            return static_cast<int>(i);
        }
    return -1;
}

KW_IMPLEMENT_CLASS(TPlotExportData)
void TPlotExportData::DescribeClass(TClassBuilder<TPlotExportData>&) {}

// The clipboard, stream and file routes all take their content from AsString, so they agree with
// each other.
void TPlotExportData::CopyToClipboard() { Clipboard()->SetAsText(AsString()); }

void TPlotExportData::SaveToStream(TStream* Stream) {
    const AnsiString text = AsString();
    // The bytes go out without a length or a closing zero, and an empty text writes nothing.
    if (!text.IsEmpty()) Stream->WriteBuffer(text.c_str(), static_cast<int>(text.Length()));
}

// Through a temporary file: a failed save leaves the old file whole and says
// which file failed and why.
void TPlotExportData::SaveToFile(const AnsiString& FileName) {
    // The whole text is gathered in memory before the file is touched, so an error while it is
    // being built leaves the disk alone.
    TMemoryStream stream;
    SaveToStream(&stream);
    SaveFileAtomically(FileName, std::string_view(static_cast<const char*>(stream.Memory()),
                                                  static_cast<size_t>(stream.Size())));
}

// ---------------------------------------------------------------------------
// Zoom settings.
double AnimatedZoomFactor = 3.0;
// Keys that must be held to start a scroll with the mouse; while the set is empty no key is
// needed.
TShiftState PlotScrollKeyShift;
bool PlotUseMouseWheel = true;

KW_IMPLEMENT_CLASS(TZoomPanning)
void TZoomPanning::DescribeClass(TClassBuilder<TZoomPanning>&) {}

// Both corners start at the mouse position, so the drag begins as an empty rectangle.
void TZoomPanning::Activate(int X, int Y) {
    X0 = X1 = X;
    Y0 = Y1 = Y;
    Active = true;
}

// Swaps the corners so that X0, Y0 is the upper left one. This loses the direction of the drag, so
// MouseUp has to judge that direction before the zoom calls this.
void TZoomPanning::Check() {
    if (X1 < X0) std::swap(X0, X1);
    if (Y1 < Y0) std::swap(Y0, Y1);
}

KW_IMPLEMENT_CLASS(TPlotZoomPen)
void TPlotZoomPen::DescribeClass(TClassBuilder<TPlotZoomPen>& c) {
    // Written whenever it is not white, also as the black of other pens.
    c.Property("Color", &TPen::Color, &TPen::SetColor).NoDefault().Stored([](const TPlotZoomPen& p) {
        return p.Color() != clWhite;
    });
}
TPlotZoomPen::TPlotZoomPen(TNotifyEvent onChange) : TChartPen(onChange) {
    // The change event is taken off while white is set, so the owner is not told of a change while
    // it may still be building itself.
    const TNotifyEvent saved = OnChange;
    OnChange = nullptr;
    SetColor(clWhite);
    OnChange = saved;
}

KW_IMPLEMENT_CLASS(TPlotZoomBrush)
void TPlotZoomBrush::DescribeClass(TClassBuilder<TPlotZoomBrush>& c) {
    // Written whenever they differ from the zoom's white and clear fill,
    // also as the solid fill of other brushes.
    c.Property("Color", &TBrush::Color, &TBrush::SetColor).NoDefault().Stored([](const TPlotZoomBrush& b) {
        return b.Color() != clWhite;
    });
    c.Property("Style", &TBrush::Style, &TBrush::SetStyle).NoDefault().Stored([](const TPlotZoomBrush& b) {
        return b.Style() != bsClear;
    });
}
TPlotZoomBrush::TPlotZoomBrush(TNotifyEvent onChange) : TChartBrush(onChange) {
    // As with the zoom pen, the starting colour and style are set with the change event taken off.
    const TNotifyEvent saved = OnChange;
    OnChange = nullptr;
    SetColor(clWhite);
    SetStyle(bsClear);
    OnChange = saved;
}

KW_IMPLEMENT_CLASS(TPlotZoom)
void TPlotZoom::DescribeClass(TClassBuilder<TPlotZoom>& c) {
    // A value equal to its Default is left out when the object is written, so a default here must
    // match the starting value of a new object; otherwise a reloaded chart would differ from the
    // saved one.
    c.Property("Allow", &TPlotZoom::GetAllow, &TPlotZoom::SetAllow).Default(true);
    c.Property("Animated", &TPlotZoom::GetAnimated, &TPlotZoom::SetAnimated).Default(false);
    c.Property("AnimatedSteps", &TPlotZoom::GetAnimatedSteps, &TPlotZoom::SetAnimatedSteps).Default(8);
    c.Property("Brush", &TPlotZoom::Brush, &TPlotZoom::SetBrush).Stored(&TPlotZoom::HasBrush);
    c.Property("Direction", &TPlotZoom::GetDirection, &TPlotZoom::SetDirection).Default(tzdBoth);
    c.Property("KeyShift", &TPlotZoom::KeyShift).Default(TShiftState{});
    c.Property("MinimumPixels", &TPlotZoom::GetMinimumPixels, &TPlotZoom::SetMinimumPixels).Default(16);
    c.Property("MouseButton", &TPlotZoom::GetMouseButton, &TPlotZoom::SetMouseButton).Default(mbLeft);
    c.Property("Pen", &TPlotZoom::Pen, &TPlotZoom::SetPen).Stored(&TPlotZoom::HasPen);
    c.Property("UpLeftZooms", &TPlotZoom::GetUpLeftZooms, &TPlotZoom::SetUpLeftZooms).Default(false);
}

TPlotZoom::~TPlotZoom() {
    delete FBrush;
    delete FPen;
}

// Made at the first request, so asking is enough to create a brush. Code that wants to know
// whether there is one must use HasBrush, as DrawZoomRectangle does.
TPlotZoomBrush* TPlotZoom::Brush() {
    if (!FBrush) FBrush = new TPlotZoomBrush;
    return FBrush;
}

// Null removes the brush. Another brush is copied into the own one and stays the caller's.
void TPlotZoom::SetBrush(TPlotZoomBrush* Value) {
    if (!Value) {
        delete FBrush;
        FBrush = nullptr;
    } else {
        Brush()->Assign(Value);
    }
}

// Made at the first request, like the brush.
TPlotZoomPen* TPlotZoom::Pen() {
    if (!FPen) FPen = new TPlotZoomPen;
    return FPen;
}

void TPlotZoom::SetPen(TPlotZoomPen* Value) {
    if (!Value) {
        delete FPen;
        FPen = nullptr;
    } else {
        Pen()->Assign(Value);
    }
}

void TPlotZoom::Assign(TPersistent* Source) {
    auto* other = dynamic_cast<TPlotZoom*>(Source);
    if (!other) {
        TZoomPanning::Assign(Source);
        return;
    }
    Allow = other->Allow;
    Animated = other->Animated;
    AnimatedSteps = other->AnimatedSteps;
    // Reads the other zoom's field and not its Brush(), which would create a brush there. A source
    // without one passes null, which removes the brush here as well.
    SetBrush(other->FBrush);
    Direction = other->Direction;
    KeyShift = other->KeyShift;
    MouseButton = other->MouseButton;
    SetPen(other->FPen);
}

// ---------------------------------------------------------------------------
// The chart panel.
bool PlotClipWhenPrinting = true;
bool PlotClipWhenMetafiling = true;
bool PlotEraseBack = false;
bool PrintPlotPanel = false;

// Width divided by height of the device in millimetres, or 0 when the device reports no height.
double ScreenRatio(TCanvas* Canvas) {
    const int v = GetDeviceCaps(Canvas->Handle(), VERTSIZE);
    if (v == 0) return 0;
    return static_cast<double>(GetDeviceCaps(Canvas->Handle(), HORZSIZE)) / v;
}

KW_IMPLEMENT_CLASS(TCustomPlotPanel)
void TCustomPlotPanel::DescribeClass(TClassBuilder<TCustomPlotPanel>& c) {
    c.Property("Border", &TCustomPlotPanel::Border, &TCustomPlotPanel::SetBorder);
    // Older streams keep the frame as the panel's border style; it is read
    // into the frame pen and never written.
    c.Property("BorderStyle", &TCustomPlotPanel::GetBorderStyle, &TCustomPlotPanel::SetTheBorderStyle)
        .Stored(&TCustomPlotPanel::NeverStored);
    // The margins, units and switches below name the values of a new panel as defaults; a changed
    // starting value has to be changed in both places.
    c.Property("BorderRound", &TCustomPlotPanel::BorderRound, &TCustomPlotPanel::SetBorderRound).Default(0);
    c.Property("BufferedDisplay", &TCustomPlotPanel::GetBufferedDisplay, &TCustomPlotPanel::SetBufferedDisplay)
        .Default(true);
    c.Property("MarginBottom", &TCustomPlotPanel::MarginBottom, &TCustomPlotPanel::SetMarginBottom).Default(4);
    c.Property("MarginLeft", &TCustomPlotPanel::MarginLeft, &TCustomPlotPanel::SetMarginLeft).Default(3);
    c.Property("MarginRight", &TCustomPlotPanel::MarginRight, &TCustomPlotPanel::SetMarginRight).Default(3);
    c.Property("MarginTop", &TCustomPlotPanel::MarginTop, &TCustomPlotPanel::SetMarginTop).Default(4);
    c.Property("MarginUnits", &TCustomPlotPanel::MarginUnits, &TCustomPlotPanel::SetMarginUnits).Default(muPercent);
    c.Property("Monochrome", &TCustomPlotPanel::GetMonochrome, &TCustomPlotPanel::SetMonochrome).Default(false);
    c.Property("PrintProportional", &TCustomPlotPanel::GetPrintProportional,
               &TCustomPlotPanel::SetPrintProportional)
        .Default(true);
    c.Property("PrintResolution", &TCustomPlotPanel::GetPrintResolution, &TCustomPlotPanel::SetPrintResolution)
        .Default(0);
    c.Property("Shadow", &TCustomPlotPanel::Shadow, &TCustomPlotPanel::SetShadow);
    c.Property("View3D", &TCustomPlotPanel::View3D, &TCustomPlotPanel::SetView3D).Default(true);
    c.Property("View3DOptions", &TCustomPlotPanel::View3DOptions, &TCustomPlotPanel::SetView3DOptions);
}

// Builds the parts the panel owns, then the canvas, then sets the starting size of 400 by 250.
TCustomPlotPanel::TCustomPlotPanel(TComponent* AOwner) : TCustomPanelNoCaption(AOwner) {
    const TNotifyEvent changed(this, &TCustomPlotPanel::CanvasChanged);
    // The pen is made without a change event and gets it after its end style is set, so this
    // set-up does not reach CanvasChanged.
    FBorder = new TChartHiddenPen(nullptr);
    FBorder->SetDefaultEndStyle(esFlat);
    FBorder->OnChange = changed;
    FShadow = new TPlotShadow(changed);
    FView3DOptions = new TView3DOptions(this);
    FPanning = new TZoomPanning;
    FListeners = new TPlotEventListeners;
    SavedCursor = Cursor();
    // The canvas has to exist before the size is set on the next line, because Resize uses it
    // without a check.
    SetInternalCanvas(new TPlotCanvas3D);
    SetBounds(Left(), Top(), 400, 250);
    // The first panel made at design time stops the erase-background messages.
    if (PlotEraseBack && IsDesigning()) PlotEraseBack = false;
}

TCustomPlotPanel::~TCustomPlotPanel() {
    // From here on BroadcastPlotEvent returns without calling a listener.
    FDestroyingPanel = true;
    delete FListeners;
    FListeners = new TPlotEventListeners;  // late broadcasts find an empty list
    delete FCanvas3D;
    // Invalidate tests this pointer, so a change reported while the other parts are deleted does
    // not reach a dead canvas.
    FCanvas3D = nullptr;
    delete FBorder;
    delete FShadow;
    delete FView3DOptions;
    delete FPanning;
    delete FListeners;
    // Goes last, after the 3D canvas that may have been bound to this bitmap.
    delete FMeasureBitmap;
}

// The canvas to measure and rest on. Without a parent there is no window to take a canvas from, so
// a bitmap of one pixel, made at the first need and kept, stands in for it.
TCanvas* TCustomPlotPanel::DefaultCanvas() {
    if (Parent() || ParentWindow()) return Canvas();
    if (!FMeasureBitmap) {
        FMeasureBitmap = new TBitmap;
        FMeasureBitmap->SetSize(1, 1);
    }
    return FMeasureBitmap->Canvas();
}

// Takes over the new canvas and deletes the old one; the caller must not free either. A null
// canvas changes nothing.
void TCustomPlotPanel::SetInternalCanvas(TCanvas3D* NewCanvas) {
    if (!NewCanvas) return;
    NewCanvas->SetCanvas(DefaultCanvas());
    if (FCanvas3D) {
        const bool saved = AutoRepaint;
        // Copying the old canvas's settings may report changes, which would ask for a repaint
        // while the exchange is half done. The old canvas must live until the copy is finished.
        AutoRepaint = false;
        NewCanvas->Assign(FCanvas3D);
        AutoRepaint = saved;
        delete FCanvas3D;
    }
    FCanvas3D = NewCanvas;
    Invalidate();
}

void TCustomPlotPanel::SetView3D(bool Value) {
    if (FView3D == Value) return;
    SetBooleanProperty(FView3D, Value);
    // Listeners hear of the change after the new value is stored, so they can read it from the
    // panel. Setting the same value again sends nothing.
    TPlotView3DEvent event;
    BroadcastPlotEvent(&event);
}

// These setters copy into the panel's own objects and do not keep the one passed in, so pointers
// to the options, border and shadow stay valid.
void TCustomPlotPanel::SetView3DOptions(TView3DOptions* Value) { FView3DOptions->Assign(Value); }
void TCustomPlotPanel::SetBorder(TChartHiddenPen* Value) { FBorder->Assign(Value); }
void TCustomPlotPanel::SetShadow(TPlotShadow* Value) { FShadow->Assign(Value); }

void TCustomPlotPanel::SetBorderRound(int Value) {
    if (FBorderRound == Value) return;
    FBorderRound = Value;
    // While the panel is being read from a stream its final size is not known; Loaded shapes the
    // window afterwards.
    if (!ComponentState().Contains(csLoading)) SetControlRounded();
}

void TCustomPlotPanel::SetMarginUnits(TPlotUnits Value) {
    if (FMarginUnits == Value) return;
    FMarginUnits = Value;
    Invalidate();
}

// Monochrome and buffering live in the canvas. The panel keeps no copy, so these four need a
// canvas to be there.
bool TCustomPlotPanel::GetMonochrome() const { return FCanvas3D->GetMonochrome(); }
void TCustomPlotPanel::SetMonochrome(bool Value) { FCanvas3D->SetMonochrome(Value); }
bool TCustomPlotPanel::GetBufferedDisplay() const { return FCanvas3D->GetUseBuffer(); }
void TCustomPlotPanel::SetBufferedDisplay(bool Value) { FCanvas3D->SetUseBuffer(Value); }

// The border style is a second view of the frame pen: bsSingle means that the pen is visible.
TBorderStyle TCustomPlotPanel::GetBorderStyle() const { return FBorder->Visible() ? bsSingle : bsNone; }
void TCustomPlotPanel::SetTheBorderStyle(TBorderStyle Value) { FBorder->SetVisible(Value == bsSingle); }

void TCustomPlotPanel::RemoveListener(const IPlotEventListenerRef& Listener) {
    if (FListeners) FListeners->Remove(Listener);
}

// Gives the window rounded corners, or its plain shape back when the rounding is 0. Without a
// parent it does nothing.
void TCustomPlotPanel::SetControlRounded() {
    // Setting a window region sends position messages that can lead back here through Resize; the
    // flag stops that circle.
    if (FRounding || !Parent()) return;
    FRounding = true;
    try {
        // A null region removes an earlier one, so the window becomes rectangular again.
        HRGN region = FBorderRound > 0 ? CreateRoundRectRgn(0, 0, Width(), Height(), FBorderRound, FBorderRound)
                                       : nullptr;
        // After this call the region belongs to Windows, so it is not deleted here.
        SetWindowRgn(Handle(), region, TRUE);
    } catch (...) {
        FRounding = false;
        throw;
    }
    FRounding = false;
}

// Differs from the next method by one letter's case: this one takes a new chart rectangle and then
// lets the other put it right.
void TCustomPlotPanel::RecalcWidthHeight(const TRect& R) {
    ChartRect = R;
    ReCalcWidthHeight();
}

// Keeps the chart rectangle inside the upper left limits, gives it a size above zero and derives
// the width, height and centre that the drawing uses. To be called after each change of ChartRect.
void TCustomPlotPanel::ReCalcWidthHeight() {
    TRect& r = ChartRect;
    if (r.Left < ChartBounds.Left) r.Left = ChartBounds.Left;
    if (r.Top < ChartBounds.Top) r.Top = ChartBounds.Top;
    // A rectangle turned inside out becomes one pixel wide, while one of no width takes the
    // panel's full width: with the left side at 50, a right side of 40 becomes 51, and a right
    // side of 50 becomes 50 + Width(). The height follows the same rule.
    if (r.Right < r.Left) r.Right = r.Left + 1;
    else if (r.Right == r.Left) r.Right = r.Left + Width();
    if (r.Bottom < r.Top) r.Bottom = r.Top + 1;
    else if (r.Bottom == r.Top) r.Bottom = r.Top + Height();
    ChartWidth = r.Right - r.Left;
    ChartHeight = r.Bottom - r.Top;
    ChartXCenter = (r.Left + r.Right) / 2;
    ChartYCenter = (r.Top + r.Bottom) / 2;
}

// While AutoRepaint is off neither the buffer nor the window is marked. Code that draws off screen
// uses this to change settings for a moment without a trace.
void TCustomPlotPanel::Invalidate() {
    if (!AutoRepaint) return;
    // The canvas is marked too, because Paint would otherwise show the kept picture again. The
    // pointer is null during construction and destruction.
    if (FCanvas3D) FCanvas3D->Invalidate();
    TCustomPanelNoCaption::Invalidate();
}

// Without a window there is no client area to ask for, so the control's own size is used, which
// lets a chart without a parent be drawn and exported.
TRect TCustomPlotPanel::GetRectangle() {
    if (Parent() || ParentWindow()) return GetClientRect();
    return TRect(0, 0, Width(), Height());
}

TPoint TCustomPlotPanel::GetCursorPos() {
    POINT p{};
    ::GetCursorPos(&p);
    return ScreenToClient(TPoint(p.x, p.y));
}

void TCustomPlotPanel::Draw() { Draw(Canvas(), GetRectangle()); }

// Draws the chart on a given canvas: sets up the canvas for the target, works out the chart
// rectangle from frame and margins, draws, and lets the canvas show the result. Painting, printing
// and exporting come through here.
void TCustomPlotPanel::Draw(TCanvas* UserCanvas, const TRect& UserRect) {
    // The bounds returned by the canvas may differ from the rectangle passed in, so everything
    // that follows is measured from them.
    ChartBounds = FCanvas3D->InitWindow(UserCanvas, FView3DOptions, Color(), FView3D, UserRect);
    const int w = ChartBounds.Width(), h = ChartBounds.Height();
    // Sums up what surrounds the chart on each side: the border width, one bevel width for each
    // bevel in use and the width of a visible frame pen.
    int frame = BorderWidth();
    if (BevelInner() != bvNone) frame += BevelWidth();
    if (BevelOuter() != bvNone) frame += BevelWidth();
    if (FBorder->Visible()) frame += FBorder->Width();
    // Margin numbers 0 to 3 stand for left, top, right and bottom. In percent they refer to the
    // whole bounds, without taking the frame off first: 3 % of 400 pixels are 12.
    const auto margin = [&](int index, int size) {
        return FMarginUnits == muPixels ? FMargins[index] : FMargins[index] * size / 100;
    };
    ChartRect = TRect(ChartBounds.Left + frame + margin(0, w), ChartBounds.Top + frame + margin(1, h),
                      ChartBounds.Right - frame - margin(2, w), ChartBounds.Bottom - frame - margin(3, h));
    // Large margins can leave nothing or turn the rectangle round; this repairs it before anything
    // is drawn.
    ReCalcWidthHeight();
    try {
        InternalDraw(ChartBounds);
    } catch (...) {
        // The canvas must not stay bound to a target the caller may free.
        FCanvas3D->SetCanvas(DefaultCanvas());
        throw;
    }
    // Shows the finished picture on the target and hands the canvas its resting place again.
    FCanvas3D->ShowImage(UserCanvas, DefaultCanvas(), UserRect);
}

void TCustomPlotPanel::Paint() {
    // While printing, the canvas is bound to the printer and must not be turned to the window.
    if (Printing) return;
    // The last drawing may have left the canvas bound to another target.
    if (FCanvas3D->ReferenceCanvas() != Canvas()) FCanvas3D->SetCanvas(Canvas());
    // The kept picture is used when it is still valid; otherwise the chart is drawn anew.
    if (!FCanvas3D->ReDrawBitmap()) Draw();
}

// Draws the frame pen, the outer bevel, the border band and the inner bevel from outside to
// inside. Rect shrinks with each of them, so it ends as the area inside.
void TCustomPlotPanel::DrawPanelBevels(TRect& Rect) {
    TCanvas3D* c = FCanvas3D;
    c->Brush()->SetStyle(bsClear);
    if (FBorder->Visible()) {
        c->AssignVisiblePen(FBorder);
        const bool dots = FBorder->SmallDots();
        // A wide pen is centred on its line, so the rectangle moves inwards to keep the whole
        // stroke inside. For width 5, w is 4 and h is 2: left and top move in by 2, and so do
        // right and bottom. The later shrink of k + 1 = 3 makes 5, the full pen width.
        const int w = dots ? 1 : FBorder->Width() - 1;
        int k = w;
        if (!dots && w > 0) {
            const int h = w / 2;
            Rect.Left += h + w % 2;
            Rect.Top += h + w % 2;
            k = h - h % 2;
            Rect.Right -= k;
            Rect.Bottom -= k;
        }
        if (FBorderRound > 0) {
            --Rect.Right;
            --Rect.Bottom;
            c->RoundRect(Rect, FBorderRound, FBorderRound);
            Rect = TRect(Rect.Left + k, Rect.Top + k, Rect.Right - k, Rect.Bottom - k);
        } else {
            c->Rectangle(Rect);
            const int shrink = dots ? k : k + 1;
            Rect = TRect(Rect.Left + shrink, Rect.Top + shrink, Rect.Right - shrink, Rect.Bottom - shrink);
        }
    }
    // In print the bevels and border band are left out unless PrintPlotPanel is set; the frame
    // above is printed in both cases.
    if (Printing && !PrintPlotPanel) return;
    // The frame may have left a wide, dotted or otherwise set pen, which the bevel lines must not
    // inherit.
    c->Pen()->SetStyle(psSolid);
    c->Pen()->SetWidth(1);
    c->Pen()->SetMode(pmCopy);
    DrawBevel(c, BevelOuter(), Rect, BevelWidth(), FBorderRound);
    // Both colours are the panel's own, so the band between the two bevels takes up room without
    // being seen as an edge.
    if (BorderWidth() != 0) c->Frame3D(Rect, Color(), Color(), BorderWidth());
    DrawBevel(c, BevelInner(), Rect, BevelWidth(), FBorderRound);
}

void TCustomPlotPanel::SetBrushCanvas(TColor AColor, TChartBrush* ABrush, TColor ABackColor) {
    // A pattern in the colour of its background could not be seen, so it turns black, or white on
    // a black background. A solid brush keeps its colour.
    if (ABrush->Style() != bsSolid && AColor == ABackColor) AColor = ABackColor == clBlack ? clWhite : clBlack;
    FCanvas3D->AssignBrushColor(ABrush, AColor, ABackColor);
}

// Colour depth is bits per pixel times planes; from 15 bits on it counts as high. A canvas with
// full rotation counts without being asked.
bool TCustomPlotPanel::IsScreenHighColor() {
    if (FCanvas3D->GetSupportsFullRotation()) return true;
    const HDC dc = FCanvas3D->GetHandle();
    return GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES) >= 15;
}

// On screen clipping is allowed; in print and in metafiles it depends on the two switches.
// Printing goes through DrawToMetaCanvas, so both states hold at once while the chart is drawn,
// and either switch is enough then.
bool TCustomPlotPanel::CanClip() {
    if (FCanvas3D->GetSupportsFullRotation()) return false;
    const bool metafiling = FCanvas3D->Metafiling;
    return (!Printing && !metafiling) || (Printing && PlotClipWhenPrinting) ||
           (metafiling && PlotClipWhenMetafiling);
}

// The property setters below share one pattern: an equal value does nothing, a new one is stored
// and asks for a repaint. Shapes that belong to the panel pass their own fields in, so they
// repaint the same way.
void TCustomPlotPanel::SetBooleanProperty(bool& Variable, bool Value) {
    if (Variable != Value) { Variable = Value; Invalidate(); }
}
void TCustomPlotPanel::SetIntegerProperty(int& Variable, int Value) {
    if (Variable != Value) { Variable = Value; Invalidate(); }
}
void TCustomPlotPanel::SetDoubleProperty(double& Variable, double Value) {
    if (Variable != Value) { Variable = Value; Invalidate(); }
}
void TCustomPlotPanel::SetColorProperty(TColor& Variable, TColor Value) {
    if (Variable != Value) { Variable = Value; Invalidate(); }
}
void TCustomPlotPanel::SetStringProperty(AnsiString& Variable, const AnsiString& Value) {
    if (Variable != Value) { Variable = Value; Invalidate(); }
}

// Sends an event to the listeners in the order they were added and returns the same event. A panel
// that is being destroyed sends nothing.
TPlotEvent* TCustomPlotPanel::BroadcastPlotEvent(TPlotEvent* Event) {
    if (FDestroyingPanel || ComponentState().Contains(csDestroying)) return Event;
    Event->Sender = this;
    // CancelMouse can cut off mouse events alone; the other kinds reach the rest of the listeners
    // even if the flag is still set from earlier.
    const bool mouse = dynamic_cast<TPlotMouseEvent*>(Event) != nullptr;
    // The count is read at every step: a listener may add or remove listeners.
    for (int t = 0; t < FListeners->Count(); ++t) {
        // Held in a local variable and not as a reference into the list, since the call may change
        // the list.
        const IPlotEventListenerRef listener = FListeners->Get(t);
        listener->PlotEvent(Event);
        if (mouse && CancelMouse) break;
    }
    return Event;
}

void TCustomPlotPanel::BroadcastMouseEvent(TPlotMouseEventKind Kind, TMouseButton Button, TShiftState Shift, int X,
                                           int Y) {
    // Saves building the event when nobody listens, which counts for mouse moves.
    if (FListeners->Count() == 0) return;
    TPlotMouseEvent event;
    event.Event = Kind;
    event.Button = Button;
    event.Shift = Shift;
    event.X = X;
    event.Y = Y;
    BroadcastPlotEvent(&event);
}

void TCustomPlotPanel::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // Cleared before the handlers run, so a cancel from an earlier click does not affect this one.
    // The inherited call comes next, then the listeners.
    CancelMouse = false;
    TCustomPanelNoCaption::MouseDown(Button, Shift, X, Y);
    BroadcastMouseEvent(meDown, Button, Shift, X, Y);
}

void TCustomPlotPanel::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomPanelNoCaption::MouseUp(Button, Shift, X, Y);
    BroadcastMouseEvent(meUp, Button, Shift, X, Y);
}

void TCustomPlotPanel::MouseMove(TShiftState Shift, int X, int Y) {
    CancelMouse = false;
    TCustomPanelNoCaption::MouseMove(Shift, X, Y);
    // Moves are not sent at design time. The left button is a filler here, because a move has no
    // button of its own.
    if (FListeners->Count() > 0 && !IsDesigning()) BroadcastMouseEvent(meMove, mbLeft, Shift, X, Y);
}

void TCustomPlotPanel::DblClick() {
    CancelMouse = false;
    TCustomPanelNoCaption::DblClick();
    // Abort raises the silent exception, which stops the code that would otherwise go on after the
    // double click.
    if (CancelMouse) Abort();
}

void TCustomPlotPanel::WndProc(TMessage& Message) {
    switch (Message.Msg) {
        // When the mouse leaves, the panel's own cursor returns and a scroll in progress ends, so
        // it does not go on when the mouse comes back.
        case CM_MOUSELEAVE:
            SetCursor(SavedCursor);
            FPanning->Active = false;
            break;
        case WM_SYSCOLORCHANGE:
        case CM_SYSCOLORCHANGE:
            // System colours may be part of the kept picture, so it has to be drawn again.
            Invalidate();
            break;
        case WM_ERASEBKGND:
            // The chart covers its whole window: erasing first only flickers.
            if (PlotEraseBack) TCustomPanelNoCaption::WndProc(Message);
            // Tells Windows that the background is done.
            Message.Result = 1;
            return;
        case WM_GETDLGCODE:
            TCustomPanelNoCaption::WndProc(Message);
            // Without this flag a dialog keeps the arrow keys for moving the focus. It is added
            // after the inherited call, so the flags from there stay.
            Message.Result |= DLGC_WANTARROWS;
            return;
        default:
            break;
    }
    TCustomPanelNoCaption::WndProc(Message);
}

void TCustomPlotPanel::CreateParams(TCreateParams& Params) {
    TCustomPanelNoCaption::CreateParams(Params);
    // With no colour of its own the panel lets what is behind it show, so Windows has to paint the
    // windows below it first.
    if (Color() == clNone) Params.ExStyle |= WS_EX_TRANSPARENT;
    // A window is about to be made; the next Draw hands the options to the canvas again through
    // InitWindow.
    FCanvas3D->View3DOptions = nullptr;
}

void TCustomPlotPanel::Resize() {
    // The buffer has the old size: the next paint draws anew.
    FCanvas3D->Invalidate();
    TCustomPanelNoCaption::Resize();
    // The rounded region was made for the old size and would cut the window wrongly. While
    // loading, this is left to Loaded.
    if (!ComponentState().Contains(csLoading) && FBorderRound > 0) SetControlRounded();
}

void TCustomPlotPanel::Loaded() {
    TCustomPanelNoCaption::Loaded();
    // The constructor saved the cursor before the stream was read, so it is taken again here.
    SavedCursor = Cursor();
    if (FBorderRound > 0) SetControlRounded();
}

void TCustomPlotPanel::ReadBorderStyle(TReader* Reader) {
    // Reads the style by name: bsSingle shows the frame, another name hides it.
    FBorder->SetVisible(Reader->ReadIdent() == "bsSingle");
}

void TCustomPlotPanel::DefineProperties(TFiler* Filer) {
    TCustomPanelNoCaption::DefineProperties(Filer);
    // There is a reader but no writer, so the value is accepted from a stream and not written
    // back.
    Filer->DefineProperty("BorderStyle", [this](TReader* r) { ReadBorderStyle(r); }, nullptr, false);
}

// Copies the settings from another chart panel; other kinds of source go to the inherited method.
// The size, parent and listeners stay as they are.
void TCustomPlotPanel::Assign(TPersistent* Source) {
    auto* other = dynamic_cast<TCustomPlotPanel*>(Source);
    if (!other) {
        TCustomPanelNoCaption::Assign(Source);
        return;
    }
    FBorder->Assign(other->FBorder);
    SetBorderRound(other->FBorderRound);   // a shown window takes the copied shape
    SetBufferedDisplay(other->GetBufferedDisplay());
    PrintMargins = other->PrintMargins;
    PrintProportional = other->PrintProportional;
    PrintResolution = other->PrintResolution;
    for (int i = 0; i < 4; ++i) FMargins[i] = other->FMargins[i];
    FMarginUnits = other->FMarginUnits;
    SetMonochrome(other->GetMonochrome());
    FShadow->Assign(other->FShadow);
    // Set directly, so listeners get no TPlotView3DEvent for a copied value, unlike a change
    // through SetView3D.
    FView3D = other->FView3D;
    FView3DOptions->Assign(other->FView3DOptions);
    SetColor(other->Color());
}

// Lets a picture or graphic take the chart by assignment: the chart is drawn into a bitmap of its
// present size, which is freed after the target has copied it.
void TCustomPlotPanel::AssignTo(TPersistent* Dest) {
    if (dynamic_cast<TGraphic*>(Dest) || dynamic_cast<TPicture*>(Dest)) {
        std::unique_ptr<TBitmap> bitmap(PlotCreateBitmap());
        Dest->Assign(bitmap.get());
        return;
    }
    TCustomPanelNoCaption::AssignTo(Dest);
}

// ---------------------------------------------------------------------------
KW_IMPLEMENT_CLASS(TBackImage)
void TBackImage::DescribeClass(TClassBuilder<TBackImage>& c) {
    c.Property("Inside", &TBackImage::Inside, &TBackImage::SetInside).Default(false);
    c.Property("Left", &TBackImage::Left, &TBackImage::SetLeft).Default(0);
    c.Property("Mode", &TBackImage::Mode, &TBackImage::SetMode).Default(pbmStretch);
    c.Property("Top", &TBackImage::Top, &TBackImage::SetTop).Default(0);
}

// Shared body of the setters below: OnChange is called after the new value is stored, and not at
// all for an equal one.
template <class V>
void TBackImage::Change(V& field, V value) {
    if (field == value) return;
    field = value;
    if (OnChange) OnChange(this);
}

void TBackImage::SetInside(bool Value) { Change(FInside, Value); }
void TBackImage::SetLeft(int Value) { Change(FLeft, Value); }
void TBackImage::SetTop(int Value) { Change(FTop, Value); }
void TBackImage::SetMode(TPlotBackImageMode Value) { Change(FMode, Value); }

void TBackImage::Assign(TPersistent* Source) {
    // The placement is copied first and without OnChange. The picture follows through the
    // inherited method, which also serves sources that are not a TBackImage.
    if (auto* other = dynamic_cast<TBackImage*>(Source)) {
        FInside = other->FInside;
        FLeft = other->FLeft;
        FTop = other->FTop;
        FMode = other->FMode;
    }
    TPicture::Assign(Source);
}

// ---------------------------------------------------------------------------
KW_IMPLEMENT_CLASS(TCustomPlotPanelExtended)
void TCustomPlotPanelExtended::DescribeClass(TClassBuilder<TCustomPlotPanelExtended>& c) {
    c.Property("AllowPanning", &TCustomPlotPanelExtended::GetAllowPanning,
               &TCustomPlotPanelExtended::SetAllowPanning)
        .Default(pmBoth);
    // The test looks at the field, because BackImage() would create an image just by being asked.
    c.Property("BackImage", &TCustomPlotPanelExtended::BackImage, &TCustomPlotPanelExtended::SetBackImage)
        .Stored([](const TCustomPlotPanelExtended& t) { return t.FBackImage != nullptr; });
    c.Property("Gradient", &TCustomPlotPanelExtended::Gradient, &TCustomPlotPanelExtended::SetGradient)
        .Stored(&TCustomPlotPanelExtended::HasGradient);
    c.Property("ScrollMouseButton", &TCustomPlotPanelExtended::GetScrollMouseButton,
               &TCustomPlotPanelExtended::SetScrollMouseButton)
        .Default(mbRight);
    c.Property("Zoom", &TCustomPlotPanelExtended::Zoom, &TCustomPlotPanelExtended::SetZoom);
}

TCustomPlotPanelExtended::TCustomPlotPanelExtended(TComponent* AOwner) : TCustomPlotPanel(AOwner) {
    FZoom = new TPlotZoom;
}

TCustomPlotPanelExtended::~TCustomPlotPanelExtended() {
    delete FZoom;
    delete FGradient;
    delete FBackImage;
}

// Made at the first request and tied to CanvasChanged, so a change of the gradient reaches the
// panel.
TPlotGradient* TCustomPlotPanelExtended::Gradient() {
    if (!FGradient) FGradient = new TPlotGradient(TNotifyEvent(this, &TCustomPlotPanelExtended::CanvasChanged));
    return FGradient;
}

// Null removes the gradient; another one is copied into the panel's own and stays the caller's.
void TCustomPlotPanelExtended::SetGradient(TPlotGradient* Value) {
    if (!Value) {
        delete FGradient;
        FGradient = nullptr;
    } else {
        Gradient()->Assign(Value);
    }
}

TBackImage* TCustomPlotPanelExtended::BackImage() {
    // Made at the first request. HasBackImage reads the field instead and can be asked without
    // creating anything.
    if (!FBackImage) {
        FBackImage = new TBackImage;
        FBackImage->OnChange = TNotifyEvent(this, &TCustomPlotPanelExtended::BackImageChanged);
    }
    return FBackImage;
}

void TCustomPlotPanelExtended::SetBackImage(TBackImage* Value) {
    if (!Value) {
        delete FBackImage;
        FBackImage = nullptr;
    } else {
        BackImage()->Assign(Value);
    }
}

// An image object without a loaded graphic counts as none, so drawing code can use the graphic
// after this test.
bool TCustomPlotPanelExtended::HasBackImage() const { return FBackImage && FBackImage->Graphic(); }

// These shortcuts go through BackImage() and so create the image object, even when a value is
// merely read.
bool TCustomPlotPanelExtended::GetBackImageInside() { return BackImage()->Inside(); }
void TCustomPlotPanelExtended::SetBackImageInside(bool Value) { BackImage()->SetInside(Value); }
TPlotBackImageMode TCustomPlotPanelExtended::GetBackImageMode() { return BackImage()->Mode(); }
void TCustomPlotPanelExtended::SetBackImageMode(TPlotBackImageMode Value) { BackImage()->SetMode(Value); }
bool TCustomPlotPanelExtended::GetBackImageTransp() {
    return BackImage()->Graphic() && BackImage()->Graphic()->Transparent();
}
void TCustomPlotPanelExtended::SetBackImageTransp(bool Value) {
    // Transparency belongs to the loaded graphic; without one the value is dropped.
    if (TGraphic* g = BackImage()->Graphic()) g->SetTransparent(Value);
}

void TCustomPlotPanelExtended::Assign(TPersistent* Source) {
    if (auto* other = dynamic_cast<TCustomPlotPanelExtended*>(Source)) {
        // Fields are passed instead of accessors: a source without an image or gradient gives
        // null, which removes it here, and the source itself gets no new objects.
        SetBackImage(other->FBackImage);
        SetGradient(other->FGradient);
        AllowPanning = other->AllowPanning;
        FZoom->Assign(other->FZoom);
    }
    TCustomPlotPanel::Assign(Source);
}

// The next three read names that older streams store on the panel itself and put the values into
// the zoom object, where they are properties now.
void TCustomPlotPanelExtended::ReadAllowZoom(TReader* Reader) { FZoom->Allow = Reader->ReadBoolean(); }
void TCustomPlotPanelExtended::ReadAnimatedZoom(TReader* Reader) { FZoom->Animated = Reader->ReadBoolean(); }
void TCustomPlotPanelExtended::ReadAnimatedZoomSteps(TReader* Reader) {
    FZoom->AnimatedSteps = Reader->ReadInteger();
}

// Reads four numbers in the order left, top, right, bottom. WritePrintMargins must keep the same
// order and the same list marks.
void TCustomPlotPanelExtended::ReadPrintMargins(TReader* Reader) {
    Reader->ReadListBegin();
    PrintMargins.Left = Reader->ReadInteger();
    PrintMargins.Top = Reader->ReadInteger();
    PrintMargins.Right = Reader->ReadInteger();
    PrintMargins.Bottom = Reader->ReadInteger();
    Reader->ReadListEnd();
}

void TCustomPlotPanelExtended::WritePrintMargins(TWriter* Writer) {
    Writer->WriteListBegin();
    Writer->WriteInteger(PrintMargins.Left);
    Writer->WriteInteger(PrintMargins.Top);
    Writer->WriteInteger(PrintMargins.Right);
    Writer->WriteInteger(PrintMargins.Bottom);
    Writer->WriteListEnd();
}

void TCustomPlotPanelExtended::DefineProperties(TFiler* Filer) {
    TCustomPlotPanel::DefineProperties(Filer);
    Filer->DefineProperty("AllowZoom", [this](TReader* r) { ReadAllowZoom(r); }, nullptr, false);
    Filer->DefineProperty("AnimatedZoom", [this](TReader* r) { ReadAnimatedZoom(r); }, nullptr, false);
    Filer->DefineProperty("AnimatedZoomSteps", [this](TReader* r) { ReadAnimatedZoomSteps(r); }, nullptr, false);
    const TRect& m = PrintMargins;
    // 15 % on each side is the starting value, so the margins are written when at least one of
    // them differs.
    const bool differs = m.Left != 15 || m.Top != 15 || m.Right != 15 || m.Bottom != 15;
    Filer->DefineProperty("PrintMargins", [this](TReader* r) { ReadPrintMargins(r); },
                          [this](TWriter* w) { WritePrintMargins(w); }, differs);
}

// A visible gradient replaces the plain colour. The plain colour is left out for a transparent
// panel, and in print unless PrintPlotPanel is set, so the paper stays blank.
void TCustomPlotPanelExtended::FillPanelRect(const TRect& Rect) {
    TCanvas3D* c = Canvas3D();
    if (FGradient && FGradient->Visible()) {
        FGradient->Draw(c, Rect);
    } else if ((!Printing || PrintPlotPanel) && Color() != clNone) {
        c->Brush()->SetColor(Color());
        c->Brush()->SetStyle(bsSolid);
        c->EraseBackground(Rect);
    }
}

// Paints the panel from back to front: shadow, fill, back image, frame and bevels. Each step
// covers part of the one before, so the order matters.
void TCustomPlotPanelExtended::PanelPaint(const TRect& UserRect) {
    TCanvas3D* c = Canvas3D();
    TRect r = UserRect;
    // Has a matching FrontPlaneEnd on both ways out, with and without an exception.
    c->FrontPlaneBegin();
    try {
        if (Shadow()->Size() > 0) {
            // The shadow does not fill the strip it lies on, so the whole area first takes the
            // parent's colour and looks like part of the form.
            c->Brush()->SetColor(Parent() ? Parent()->Color() : Color());
            c->Brush()->SetStyle(bsSolid);
            c->EraseBackground(r);
            // The panel gives up room on the right and at the bottom for the shadow; what follows
            // draws in the smaller rectangle.
            r.Right -= Shadow()->HorizSize();
            r.Bottom -= Shadow()->VertSize();
            Shadow()->Draw(c, r);
        }
        FillPanelRect(r);
        // An image marked as Inside is not drawn in this pass.
        if (HasBackImage() && !FBackImage->Inside()) DrawBitmap(r, 0);
        DrawPanelBevels(r);
    } catch (...) {
        c->FrontPlaneEnd();
        throw;
    }
    c->FrontPlaneEnd();
}

// Draws the back image stretched, tiled, centred or at its own offset. Z below 1 draws flat in the
// rectangle. Deeper in an orthogonal view the rectangle is moved to its projected place and drawn
// flat there; in other views the canvas draws the image at depth Z.
void TCustomPlotPanelExtended::DrawBitmap(const TRect& Rect, int Z) {
    if (!HasBackImage()) return;
    TCanvas3D* c = Canvas3D();
    TGraphic* graphic = FBackImage->Graphic();
    const bool ortho = View3DOptions()->Orthogonal();
    const TPlotBackImageMode mode = FBackImage->Mode();
    // A stretched image fills its rectangle exactly, so it returns before the clipping that the
    // other modes need.
    if (mode == pbmStretch) {
        if (Z < 1) c->StretchDraw(Rect, graphic);
        else if (ortho) c->StretchDraw(c->CalcRect3D(Rect, Z), graphic);
        else c->StretchDraw(Rect, graphic, Z);
        return;
    }
    const bool clip = CanClip();
    // Tiles and images larger than the rectangle would spill over its edges. The flag is kept, so
    // the clip is taken off at the end under the same condition.
    if (clip) {
        if (Z != 0) c->ClipCube(Rect, 0, Width3D);
        else c->ClipRectangle(Rect);
    }
    TRect r = Rect;
    if (Z > 0 && ortho) {
        r = c->CalcRect3D(r, Z);
        if (!View3D()) ++r.Top;
    }
    const int iw = graphic->Width(), ih = graphic->Height();
    if (mode == pbmTile) {
        // An image without width or height would never advance the loops.
        if (iw > 0 && ih > 0)
            for (int y = 0; y < r.Height(); y += ih)
                for (int x = 0; x < r.Width(); x += iw) {
                    if (Z > 0 && !ortho)
                        c->StretchDraw(TRect(r.Left + x, r.Top + y, r.Left + x + iw, r.Top + y + ih), graphic, Z);
                    else c->Draw(r.Left + x, r.Top + y, graphic);
                }
    } else {
        // A single image may leave part of the area open, so the background is filled first.
        FillPanelRect(Rect);
        TPoint at(r.Left, r.Top);
        if (mode == pbmCustom) {
            at = TPoint(r.Left + FBackImage->Left(), r.Top + FBackImage->Top());
        } else {
            // Half the difference in size centres the image: 40 in 100 pixels gives -(40 - 100) /
            // 2 = 30 from the left. A larger image gets a negative offset and overhangs evenly.
            at = TPoint(r.Left - (iw - r.Width()) / 2, r.Top - (ih - r.Height()) / 2);
        }
        if (Z < 1 || ortho) c->Draw(at.x, at.y, graphic);
        else c->StretchDraw(TRect(at.x, at.y, at.x + iw, at.y + ih), graphic, Z);
    }
    if (clip) c->UnClipRectangle();
}

// ---------------------------------------------------------------------------
// Zoom and scroll: the extended panel knows the axes only through the axis
// panel that derives from it; a plain panel has nothing to zoom.
namespace {
TCustomAxisPanel* AxisPanelOf(TCustomPlotPanelExtended* panel) { return dynamic_cast<TCustomAxisPanel*>(panel); }

// Zooming makes no sense when the active series all do without axes, as a pie would. A chart with
// no active series still counts as using them.
bool ActiveSeriesUseAxis(TCustomAxisPanel* chart) {
    bool anyActive = false;
    for (int t = 0; t < chart->SeriesCount(); ++t) {
        TChartSeries* s = chart->GetSeries(t);
        if (!s->Active()) continue;
        anyActive = true;
        if (s->UseAxis()) return true;
    }
    return !anyActive;
}

// Prepares a colour for the pmNotXor pen, which shows NOT(screen XOR pen). Over the background the
// result is the wanted colour. For one channel with background F0 and colour 20, the pen becomes
// 20 XOR 0F = 2F, and NOT(F0 XOR 2F) is 20 again.
TColor XorColor(TColor color, std::uint32_t back) {
    return TColorOf((static_cast<std::uint32_t>(ColorToRGB(color)) ^ (0xFFFFFFu - back)) & 0xFFFFFFu);
}
}  // namespace

// Remembers range and automatic flags of the axes before the first zoom or scroll. The callers
// guard it with FRestoredScales, so later steps do not overwrite the original scales.
void TCustomPlotPanelExtended::SaveScales() {
    TCustomAxisPanel* chart = AxisPanelOf(this);
    if (!chart) return;
    // One record for each axis, so that the index in both lists agrees; depth axes keep an invalid
    // record and are passed over when restoring.
    FSavedScales.assign(static_cast<size_t>(chart->Axes()->Count()), TSavedScale{});
    for (int t = 0; t < chart->Axes()->Count(); ++t) {
        TChartAxis* axis = chart->Axes()->Get(t);
        if (axis->IsDepth) continue;
        TSavedScale& s = FSavedScales[static_cast<size_t>(t)];
        s.Valid = true;
        s.Automatic = axis->Automatic();
        s.AutomaticMinimum = axis->AutomaticMinimum();
        s.AutomaticMaximum = axis->AutomaticMaximum();
        s.Min = axis->Minimum();
        s.Max = axis->Maximum();
    }
}

void TCustomPlotPanelExtended::RestoreScales() {
    TCustomAxisPanel* chart = AxisPanelOf(this);
    if (!chart) return;
    // Axes added after the scales were saved have no record: they keep theirs.
    const int count = std::min(chart->Axes()->Count(), static_cast<int>(FSavedScales.size()));
    for (int t = 0; t < count; ++t) {
        TChartAxis* axis = chart->Axes()->Get(t);
        const TSavedScale& s = FSavedScales[static_cast<size_t>(t)];
        if (axis->IsDepth || !s.Valid) continue;
        // The range goes in first and the automatic flags after it, so the saved flags hold
        // whatever setting a range does to them.
        axis->SetMinMax(s.Min, s.Max);
        axis->SetAutomatic(s.Automatic);
        axis->SetAutomaticMinimum(s.AutomaticMinimum);
        axis->SetAutomaticMaximum(s.AutomaticMaximum);
    }
    FSavedScales.clear();
}

// Goes back to the scales from before the first zoom or scroll, not one step at a time. The event
// and the repaint happen even when there is nothing to restore.
void TCustomPlotPanelExtended::UndoZoom() {
    // The flag is true while no saved scales wait; DoZoom and scrolling set it to false right
    // after saving.
    if (!FRestoredScales) {
        RestoreScales();
        FRestoredScales = true;
    }
    if (OnUndoZoom) OnUndoZoom(this);
    Invalidate();
    Zoomed = false;
}

// Zooms to a rectangle in panel pixels, the same way as a mouse drag that ends there.
void TCustomPlotPanelExtended::ZoomRect(const TRect& Rect) {
    FZoom->X0 = Rect.Left;
    FZoom->Y0 = Rect.Top;
    FZoom->X1 = Rect.Right;
    FZoom->Y1 = Rect.Bottom;
    CalcZoomPoints();
}

void TCustomPlotPanelExtended::CalcZoomPoints() {
    TCustomAxisPanel* chart = AxisPanelOf(this);
    if (!chart) return;
    // Puts the corners in order, since the conversion below takes X0 as the low and X1 as the high
    // end.
    FZoom->Check();
    const TPlotZoom& z = *FZoom;
    // The axes of a direction the zoom leaves alone keep their scales: the
    // rectangle's edges in that direction are the chart rectangle's, which
    // lies beyond the ends of an axis that leaves room for its points.
    const bool horizontal = z.Direction != tzdVertical, vertical = z.Direction != tzdHorizontal;
    const auto from = [](TChartAxis* axis, bool zoomed, int pixel0, int pixel1, double& min, double& max) {
        min = zoomed ? axis->CalcPosPoint(pixel0) : axis->Minimum();
        max = zoomed ? axis->CalcPosPoint(pixel1) : axis->Maximum();
    };
    // The order is top, bottom, left, right with minimum and maximum each, as the arguments of
    // DoZoom expect.
    double v[8];
    from(chart->TopAxis(), horizontal, z.X0, z.X1, v[0], v[1]);
    from(chart->BottomAxis(), horizontal, z.X0, z.X1, v[2], v[3]);
    // Pixels count downwards while values grow upwards, so the lower edge Y1 gives the minimum.
    from(chart->LeftAxis(), vertical, z.Y1, z.Y0, v[4], v[5]);
    from(chart->RightAxis(), vertical, z.Y1, z.Y0, v[6], v[7]);
    DoZoom(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
}

// Sets the ranges of the four main axes, in small steps first when the zoom is animated, and then
// reports through OnZoom.
void TCustomPlotPanelExtended::DoZoom(double topi, double topf, double boti, double botf, double lefi, double leff,
                                      double rigi, double rigf) {
    TCustomAxisPanel* chart = AxisPanelOf(this);
    if (!chart) return;
    // Saved at the first zoom alone, so a zoom within a zoom still leads UndoZoom back to the full
    // view.
    if (FRestoredScales) {
        SaveScales();
        FRestoredScales = false;
    }
    struct Target {
        TChartAxis* axis;
        double min, max;
    };
    const Target targets[4] = {{chart->LeftAxis(), lefi, leff},
                               {chart->RightAxis(), rigi, rigf},
                               {chart->TopAxis(), topi, topf},
                               {chart->BottomAxis(), boti, botf}};
    if (FZoom->Animated)
        for (int step = 1; step < FZoom->AnimatedSteps; ++step) {
            for (const Target& t : targets) {
                const double min = t.axis->Minimum(), max = t.axis->Maximum();
                // Each step covers a third of the way still left at the usual factor 3: a minimum
                // on its way from 0 to 30 goes to 10, 16.7, 21.1. The default 8 steps give 7 of
                // these pictures and leave about 6 % of the way for the last jump.
                t.axis->SetMinMax(min + (t.min - min) / AnimatedZoomFactor,
                                  max - (max - t.max) / AnimatedZoomFactor);
            }
            // Draws at once; a mere Invalidate would join the steps into one picture.
            Repaint();
        }
    // The steps approach the target without reaching it, so the exact ranges are set at the end.
    for (const Target& t : targets) t.axis->SetMinMax(t.min, t.max);
    Zoomed = true;
    if (OnZoom) OnZoom(this);
}

void TCustomPlotPanelExtended::ZoomPercent(double PercentZoom) {
    TCustomAxisPanel* chart = AxisPanelOf(this);
    if (!chart) return;
    // At 150 % the range shrinks to nothing and beyond it turns inside out:
    // such a zoom keeps the middle 2 % of each range instead.
    const double percent = PercentZoom < 150 ? PercentZoom : 149.0;
    double v[4][2];
    // Must stay in the order top, bottom, left, right, because the results are passed to DoZoom by
    // position.
    TChartAxis* axes[4] = {chart->TopAxis(), chart->BottomAxis(), chart->LeftAxis(), chart->RightAxis()};
    for (int i = 0; i < 4; ++i) {
        TChartAxis* axis = axes[i];
        const bool horizontal = axis->Horizontal();
        // The axis' own range: the values at its end pixels lie beyond it by
        // the room it leaves for its points, so that 100 % would widen it.
        double a = axis->Minimum();
        double b = axis->Maximum();
        // An axis outside the zoom direction keeps its range and is still passed on unchanged.
        const bool zoomed = horizontal ? FZoom->Direction != tzdVertical : FZoom->Direction != tzdHorizontal;
        if (zoomed) {
            // The same amount goes off both ends. On a range from 0 to 100, 120 % gives 20 to 80,
            // 100 % changes nothing and 50 % widens it to -50 to 150.
            const double c = (b - a) * (percent - 100) * 0.01;
            a += c;
            b -= c;
        }
        v[i][0] = a;
        v[i][1] = b;
    }
    DoZoom(v[0][0], v[0][1], v[1][0], v[1][1], v[2][0], v[2][1], v[3][0], v[3][1]);
    Repaint();
}

// Draws with an inverting pen, so a second call with the same corners wipes the rectangle out.
// Start, move and release of the mouse depend on such pairs: the corners must not change between
// drawing and wiping, and nothing may paint over it in between.
void TCustomPlotPanelExtended::DrawZoomRectangle() {
    TCanvas3D* c = Canvas3D();
    const auto back = static_cast<std::uint32_t>(ColorToRGB(GetBackColor())) & 0xFFFFFFu;
    // Asks first, because Brush() would create a brush that the user did not set.
    if (FZoom->HasBrush())
        SetBrushCanvas(XorColor(FZoom->Brush()->Color(), back), FZoom->Brush(), TColorOf(back));
    else c->Brush()->SetStyle(bsClear);
    c->AssignVisiblePenColor(FZoom->Pen(), XorColor(FZoom->Pen()->Color(), back));
    // This mode stays on the pen until MouseUp sets pmCopy again.
    c->Pen()->SetMode(pmNotXor);
    if (!FZoom->HasBrush() || FZoom->Brush()->Style() == bsClear) c->SetBackMode(cbmTransparent);
    c->Rectangle(FZoom->X0, FZoom->Y0, FZoom->X1, FZoom->Y1);
}

void TCustomPlotPanelExtended::ScrollVerticalAxes(bool Up) {
    TCustomAxisPanel* chart = AxisPanelOf(this);
    if (!chart) return;
    for (int t = 0; t < chart->Axes()->Count(); ++t) {
        TChartAxis* axis = chart->Axes()->Get(t);
        if (axis->Horizontal() || axis->IsDepth) continue;
        // One notch of the wheel moves an axis by 3 % of its range, so 6 units on an axis from 0
        // to 200.
        const double offset = (axis->Maximum() - axis->Minimum()) * 3.0 / 100.0;
        axis->Scroll(Up ? offset : -offset, false);
    }
}

bool TCustomPlotPanelExtended::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
    // The inherited handling, with the user's events, runs first, and its answer is returned
    // unchanged whether or not the axes scroll.
    const bool handled = TCustomPlotPanel::DoMouseWheelDown(Shift, MousePos);
    if (PlotUseMouseWheel) ScrollVerticalAxes(true);
    return handled;
}

bool TCustomPlotPanelExtended::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
    const bool handled = TCustomPlotPanel::DoMouseWheelUp(Shift, MousePos);
    if (PlotUseMouseWheel) ScrollVerticalAxes(false);
    return handled;
}

void TCustomPlotPanelExtended::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomPlotPanel::MouseDown(Button, Shift, X, Y);
    StartZoomOrScroll(Button, Shift, X, Y);
}

// Starts a zoom or a scroll for a pressed button and tells whether one began. Does nothing while a
// drag is already running or when the active series use no axes.
bool TCustomPlotPanelExtended::StartZoomOrScroll(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomAxisPanel* chart = AxisPanelOf(this);
    if (!chart || FZoom->Active || Panning()->Active || !ActiveSeriesUseAxis(chart)) return false;
    bool started = false;
    // Taking the pressed keys from the required ones leaves nothing when the required keys are all
    // held; further keys do no harm.
    if (FZoom->Allow && Button == FZoom->MouseButton && (FZoom->KeyShift - Shift).Empty()) {
        const TPlotZoomDirection d = FZoom->Direction;
        // In a single direction the rectangle spans the whole chart the other way, so the mouse
        // moves just the two edges that matter.
        FZoom->Activate(d == tzdVertical ? ChartRect.Left : X, d == tzdHorizontal ? ChartRect.Top : Y);
        if (d == tzdVertical) FZoom->X1 = ChartRect.Right;
        if (d == tzdHorizontal) FZoom->Y1 = ChartRect.Bottom;
        DrawZoomRectangle();
        started = true;
    }
    // Not an alternative to the zoom: with the same button for both, both become active, and
    // ContinueZoomOrScroll then serves the zoom first.
    if (AllowPanning != pmNone && Button == ScrollMouseButton && (PlotScrollKeyShift - Shift).Empty()) {
        Panning()->Activate(X, Y);
        started = true;
    }
    if (started) SetCursor(SavedCursor);
    return started;
}

void TCustomPlotPanelExtended::MouseMove(TShiftState Shift, int X, int Y) {
    TCustomPlotPanel::MouseMove(Shift, X, Y);
    // A handler or listener that sets CancelMouse keeps the move from the zoom and scroll.
    if (!CancelMouse) ContinueZoomOrScroll(X, Y);
}

// Follows the mouse: redraws the zoom rectangle, shifts the axes, or without a drag updates the
// cursor.
void TCustomPlotPanelExtended::ContinueZoomOrScroll(int X, int Y) {
    TCustomAxisPanel* chart = AxisPanelOf(this);
    if (!chart) return;
    if (FZoom->Active) {
        // Holds the edge of the unused direction in place, as StartZoomOrScroll set it.
        if (FZoom->Direction == tzdVertical) X = ChartRect.Right;
        if (FZoom->Direction == tzdHorizontal) Y = ChartRect.Bottom;
        // An unmoved mouse would wipe and redraw the same rectangle, which flickers.
        if (X != FZoom->X1 || Y != FZoom->Y1) {
            // Wipes the old rectangle while X1 and Y1 still hold its corner; the second call draws
            // the new one.
            DrawZoomRectangle();
            FZoom->X1 = X;
            FZoom->Y1 = Y;
            DrawZoomRectangle();
        }
        return;
    }
    TZoomPanning* pan = Panning();
    if (!pan->Active) {
        // No drag: the series under the mouse show their cursor; over none,
        // the chart's own cursor comes back (also after a tool's cursor).
        if (!chart->CheckMouseSeries(X, Y)) SetCursor(SavedCursor);
        return;
    }
    // Leaving the chart rectangle ends the scroll; the button has to be pressed again to go on.
    if (!PointInRect(ChartRect, X, Y)) {
        pan->Active = false;
        return;
    }
    if (X == pan->X1 && Y == pan->Y1) return;
    // The corners are not put in order here: the shift is always from the
    // last point, also when the drag turns back past its start.
    if (FRestoredScales) {
        // A scroll is undone like a zoom, so the first one saves the scales too.
        SaveScales();
        FRestoredScales = false;
    }
    const auto shift = [&](bool horizontal, int from, int to) {
        for (int t = 0; t < chart->Axes()->Count(); ++t) {
            TChartAxis* axis = chart->Axes()->Get(t);
            if (axis->IsDepth || axis->Horizontal() != horizontal) continue;
            // The value under the old pixel less the one under the new pixel makes the chart
            // follow the mouse. On an axis from 0 to 100 over 200 pixels, 10 pixels to the right
            // give 50 - 55 = -5, so the range becomes -5 to 95.
            const double delta = axis->CalcPosPoint(from) - axis->CalcPosPoint(to);
            double amin = axis->Minimum() + delta, amax = axis->Maximum() + delta;
            bool allow = true;
            // The handler can refuse the move for one axis while the others still scroll.
            if (OnAllowScroll) OnAllowScroll(axis, amin, amax, allow);
            if (allow) axis->SetMinMax(amin, amax);
        }
    };
    bool moved = false;
    if (pan->X1 != X && (AllowPanning == pmHorizontal || AllowPanning == pmBoth)) {
        shift(true, pan->X1, X);
        moved = true;
    }
    if (pan->Y1 != Y && (AllowPanning == pmVertical || AllowPanning == pmBoth)) {
        shift(false, pan->Y1, Y);
        moved = true;
    }
    // The last point moves on even if the direction was not allowed or an axis refused, so the
    // next shift covers just the new part of the way.
    pan->X1 = X;
    pan->Y1 = Y;
    if (moved) {
        if (OnScroll) OnScroll(this);
        Invalidate();
    }
}

void TCustomPlotPanelExtended::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // The inherited MouseUp does not clear the flag itself, so it is done here before the handlers
    // run.
    CancelMouse = false;
    TCustomPlotPanel::MouseUp(Button, Shift, X, Y);
    if (AxisPanelOf(this) && FZoom->Active && Button == FZoom->MouseButton) {
        TPlotZoom& z = *FZoom;
        z.Active = false;
        // Wipes the rectangle with the corners it was last drawn with, so this must come before X1
        // and Y1 take the release point.
        DrawZoomRectangle();
        // Ends the inverting mode; the next drawing would otherwise mix with the screen.
        Canvas3D()->Pen()->SetMode(pmCopy);
        if (z.Direction != tzdVertical) z.X1 = X;
        if (z.Direction != tzdHorizontal) z.Y1 = Y;
        // In each zoomed direction the drag must be longer than MinimumPixels, so a plain click or
        // a small slip changes nothing. With the default 16, a drag of 16 pixels is ignored and
        // one of 17 counts.
        if ((z.Direction == tzdVertical || std::abs(z.X1 - z.X0) > z.MinimumPixels) &&
            (z.Direction == tzdHorizontal || std::abs(z.Y1 - z.Y0) > z.MinimumPixels)) {
            // A drag to the right zooms in, one to the left undoes the zoom; for a vertical zoom
            // down and up take these parts. With UpLeftZooms each direction zooms in.
            if (z.UpLeftZooms || (z.Direction == tzdVertical && z.Y1 > z.Y0) ||
                (z.Direction != tzdVertical && z.X1 > z.X0))
                CalcZoomPoints();
            else UndoZoom();
            Invalidate();
        }
    }
    // The release of a button ends a scroll, whichever button it is.
    Panning()->Active = false;
}

// ---------------------------------------------------------------------------
// Pictures and printing.
namespace {
// a × b ÷ c rounded to the nearest integer, halves to even.
int MulDivRound(int a, int b, int c) {
    // The product is formed in floating point, since two large ints could overflow. The divisor
    // must not be zero; CalcMetaBounds checks the view size before it divides by it.
    const long double v = static_cast<long double>(a) * b / c;
    return static_cast<int>(std::nearbyint(v));
}
}  // namespace

// Draws straight on the target without the off-screen buffer, and puts the buffer setting back
// also when the drawing fails.
void TCustomPlotPanel::NonBufferDraw(TCanvas* ACanvas, const TRect& R) {
    const bool buffered = GetBufferedDisplay();
    SetBufferedDisplay(false);
    try {
        Draw(ACanvas, R);
    } catch (...) {
        SetBufferedDisplay(buffered);
        throw;
    }
    SetBufferedDisplay(buffered);
}

void TCustomPlotPanel::DrawToMetaCanvas(TCanvas* ACanvas, const TRect& Rect) {
    // Read by CanClip and by the canvas during the drawing, so it must be taken back on both ways
    // out.
    FCanvas3D->Metafiling = true;
    try {
        NonBufferDraw(ACanvas, Rect);
    } catch (...) {
        FCanvas3D->Metafiling = false;
        throw;
    }
    FCanvas3D->Metafiling = false;
}

// Draws the chart into a new bitmap that the caller has to free. Until the drawing has succeeded a
// smart pointer holds it, so an exception leaves nothing behind.
TBitmap* TCustomPlotPanel::PlotCreateBitmap(TColor ABackColor, const TRect& Rect, TPixelFormat APixelFormat) {
    std::unique_ptr<TBitmap> bitmap(new TBitmap);
    bitmap->SetPixelFormat(FCanvas3D->GetSupportsFullRotation() ? pf24bit : APixelFormat);
    // A reversed rectangle gives an empty bitmap instead of a negative size.
    bitmap->SetSize(std::max(0, Rect.Width()), std::max(0, Rect.Height()));
    // A new bitmap is white already, so just other colours need filling.
    if (ABackColor != clWhite) {
        bitmap->Canvas()->Brush()->SetColor(ABackColor);
        bitmap->Canvas()->Brush()->SetStyle(bsSolid);
        bitmap->Canvas()->FillRect(Rect);
    }
    NonBufferDraw(bitmap->Canvas(), Rect);
    return bitmap.release();
}

TBitmap* TCustomPlotPanel::PlotCreateBitmap() { return PlotCreateBitmap(Color(), GetRectangle(), pfDevice); }

// Records the chart into a new metafile that the caller has to free. Its size is at least 1 by 1.
TMetafile* TCustomPlotPanel::PlotCreateMetafile(bool Enhanced, const TRect& R) {
    std::unique_ptr<TMetafile> metafile(new TMetafile);
    metafile->Enhanced = Enhanced;
    metafile->SetWidth(std::max(1, R.Width()));
    metafile->SetHeight(std::max(1, R.Height()));
    {
        // The recording is put into the metafile when the canvas is destroyed, so the inner block
        // must end before the metafile is released.
        TMetafileCanvas canvas(metafile.get(), nullptr);
        DrawToMetaCanvas(&canvas, R);
    }
    return metafile.release();
}

void TCustomPlotPanel::SaveToBitmapFile(const AnsiString& FileName) { SaveToBitmapFile(FileName, GetRectangle()); }

void TCustomPlotPanel::SaveToBitmapFile(const AnsiString& FileName, const TRect& R) {
    std::unique_ptr<TBitmap> bitmap(PlotCreateBitmap(clWhite, R, pfDevice));
    bitmap->SaveToFile(FileName);
}

void TCustomPlotPanel::SaveToMetafile(const AnsiString& FileName) {
    SaveToMetafileRect(false, FileName, GetRectangle());
}

void TCustomPlotPanel::SaveToMetafileEnh(const AnsiString& FileName) {
    SaveToMetafileRect(true, FileName, GetRectangle());
}

void TCustomPlotPanel::SaveToMetafileRect(bool Enhanced, const AnsiString& FileName, const TRect& R) {
    std::unique_ptr<TMetafile> metafile(PlotCreateMetafile(Enhanced, R));
    // The kind asked for, whatever the extension says; written atomically like
    // every picture file, so a full disk never leaves a torn picture behind.
    TMemoryStream stream;
    metafile->SaveToStream(&stream);
    SaveFileAtomically(FileName, std::string_view(static_cast<const char*>(stream.Memory()),
                                                  static_cast<size_t>(stream.Size())));
}

void TCustomPlotPanel::CopyToClipboardBitmap() { CopyToClipboardBitmap(GetRectangle()); }

void TCustomPlotPanel::CopyToClipboardBitmap(const TRect& R) {
    // The clipboard takes its own copy; the bitmap is freed when this method returns.
    std::unique_ptr<TBitmap> bitmap(PlotCreateBitmap(clWhite, R, pfDevice));
    Clipboard()->Assign(bitmap.get());
}

void TCustomPlotPanel::CopyToClipboardMetafile(bool Enhanced) { CopyToClipboardMetafile(Enhanced, GetRectangle()); }

void TCustomPlotPanel::CopyToClipboardMetafile(bool Enhanced, const TRect& R) {
    std::unique_ptr<TMetafile> metafile(PlotCreateMetafile(Enhanced, R));
    Clipboard()->Assign(metafile.get());
}

// Works out the mapping for print: ViewWidth and ViewHeight are the target in device pixels,
// WinWidth and WinHeight the logical units laid over it. R is converted from the first to the
// second.
void TCustomPlotPanel::CalcMetaBounds(TRect& R, const TRect& AChartRect, int& WinWidth, int& WinHeight,
                                      int& ViewWidth, int& ViewHeight) {
    ViewWidth = R.Width();
    ViewHeight = R.Height();
    const int pw = AChartRect.Width(), ph = AChartRect.Height();
    // PrintResolution is a percentage taken off the panel size. At 0 a panel 400 wide keeps 400
    // units; at -50 it gets 600, so texts and lines come out smaller on the same paper.
    WinWidth = pw - MulDivRound(pw, PrintResolution, 100);
    WinHeight = ph - MulDivRound(ph, PrintResolution, 100);
    // An empty target has no scale: it is left as it is.
    if (ViewWidth == 0 || ViewHeight == 0) return;
    // With 400 units over a target from 1000 to 3000, 2000 pixels wide, the edges become 200 and
    // 600.
    R = TRect(MulDivRound(R.Left, WinWidth, ViewWidth), MulDivRound(R.Top, WinHeight, ViewHeight),
              MulDivRound(R.Right, WinWidth, ViewWidth), MulDivRound(R.Bottom, WinHeight, ViewHeight));
}

// Prints the chart into part of a canvas by laying logical units of about the panel's size over
// it, so the chart is drawn as on screen and Windows enlarges it.
void TCustomPlotPanel::PrintPartialCanvas(TCanvas* PrintCanvas, const TRect& PrinterRect) {
    TRect r = OrientRectangle(PrinterRect);
    const TRect p = GetRectangle();
    // Nothing can be seen in an empty target, and it has no scale.
    if (r.Width() == 0 || r.Height() == 0 || p.Width() <= 0 || p.Height() <= 0) return;
    int lw = 0, lh = 0, rw = 0, rh = 0;
    CalcMetaBounds(r, p, lw, lh, rw, rh);
    // A PrintResolution of 100 or more leaves no units to draw in.
    if (lw <= 0 || lh <= 0) return;
    const HDC dc = PrintCanvas->Handle();
    const int oldMode = GetMapMode(dc);
    // Must come before the extents: Windows ignores them in the fixed mapping modes.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetWindowExtEx(dc, lw, lh, nullptr);
    SetViewportExtEx(dc, rw, rh, nullptr);
    SetViewportOrgEx(dc, 0, 0, nullptr);
    bool clipped = false;
    try {
        // From here on Paint does nothing, and the panel background follows PrintPlotPanel.
        Printing = true;
        if (CanClip()) {
            // The clip uses the converted rectangle, because the new mapping is already in force.
            ClipCanvas(PrintCanvas, r);
            clipped = true;
        }
        // The handler can draw under the chart and receives the rectangle in logical units.
        if (OnBeforePrint) OnBeforePrint(this, PrintCanvas, r);
        DrawToMetaCanvas(PrintCanvas, r);
    } catch (...) {
        // A failure takes back the clip, the printing flag and the mapping mode before the
        // exception goes on, as the normal way out does below.
        if (clipped) UnClipCanvas(PrintCanvas);
        Printing = false;
        SetMapMode(dc, oldMode);
        throw;
    }
    if (clipped) UnClipCanvas(PrintCanvas);
    Printing = false;
    SetMapMode(dc, oldMode);
}

void TCustomPlotPanel::PrintPartial(const TRect& PrinterRect) { PrintPartialCanvas(Printer()->Canvas(), PrinterRect); }

void TCustomPlotPanel::PrintRect(const TRect& R) {
    TPrinter* printer = Printer();
    // The component's name becomes the title of the print job; without a name the printer keeps
    // its title.
    if (!Name().IsEmpty()) printer->Title = Name();
    printer->BeginDoc();
    try {
        PrintPartial(R);
    } catch (...) {
        // A failed print is thrown away instead of leaving half a page; the document is closed if
        // the printer still counts as printing.
        printer->Abort();
        if (printer->Printing()) printer->EndDoc();
        throw;
    }
    printer->EndDoc();
}

void TCustomPlotPanel::Print() { PrintRect(ChartPrintRect()); }

void TCustomPlotPanel::PrintOrientation(TPrinterOrientation Orientation) {
    TPrinter* printer = Printer();
    const TPrinterOrientation old = printer->Orientation();
    // The orientation is set before Print, because the page size that the margins are worked out
    // from depends on it. It is put back on both ways out.
    printer->SetOrientation(Orientation);
    try {
        Print();
    } catch (...) {
        printer->SetOrientation(old);
        throw;
    }
    printer->SetOrientation(old);
}

void TCustomPlotPanel::PrintPortrait() { PrintOrientation(poPortrait); }
void TCustomPlotPanel::PrintLandscape() { PrintOrientation(poLandscape); }

TRect TCustomPlotPanel::ChartPrintRect() {
    // Overwrites PrintMargins, so with PrintProportional on, margins set by hand do not last
    // beyond this call.
    if (PrintProportional) PrintMargins = CalcProportionalMargins();
    TPrinter* printer = Printer();
    const int pw = printer->PageWidth(), ph = printer->PageHeight();
    const auto part = [](int margin, int size) {
        // Margins are percentages of the page: 15 on a page 4000 wide is 600, so the chart runs
        // from 600 to 3400.
        return static_cast<int>(std::nearbyint(static_cast<double>(margin) * size / 100.0));
    };
    return TRect(part(PrintMargins.Left, pw), part(PrintMargins.Top, ph), pw - part(PrintMargins.Right, pw),
                 ph - part(PrintMargins.Bottom, ph));
}

TRect TCustomPlotPanel::CalcProportionalMargins() {
    const TRect p = GetRectangle();
    const double w = p.Width(), h = p.Height();
    double pw = 0, ph = 0, c = 1;
    try {
        TPrinter* printer = Printer();
        pw = printer->PageWidth();
        ph = printer->PageHeight();
        const HDC dc = printer->Handle();
        const int ppiY = GetDeviceCaps(dc, LOGPIXELSY);
        // Corrects for printers whose dots are not square, for instance 600 by 300 to the inch,
        // which gives 2.
        c = ppiY > 0 ? static_cast<double>(GetDeviceCaps(dc, LOGPIXELSX)) / ppiY : 1;
    } catch (const EPrinter&) {
        // Without a printer the screen's size stands in, so the margins can still be worked out.
        pw = Screen->Width();
        ph = Screen->Height();
        c = 1;
    }
    return PlotProportionalMargins(static_cast<int>(w), static_cast<int>(h), pw, ph, c);
}

// Keeps the panel's shape on the page: the longer side gets margins of 15 %, and the other side
// gets margins that match its share.
TRect PlotProportionalMargins(int Width, int Height, double PageWidth, double PageHeight, double Ratio) {
    // Without a size on either side there is no proportion to keep.
    if (Width <= 0 || Height <= 0 || PageWidth <= 0 || PageHeight <= 0) return TRect(15, 15, 15, 15);
    // A panel too tall or too wide for the rule would get negative margins.
    const auto margin = [](double page, double other) {
        // 15 % on both sides leaves 0.7 of the page, hence the factor. A panel of 400 by 250 on a
        // page of 2000 by 3000 has 2000 x 0.625 = 1250; (3000 - 875) / 3000 is 71 %, and half of
        // it, 35, goes to the top and to the bottom.
        return std::max(0, static_cast<int>(std::nearbyint((page - 0.7 * other) * 100 / page)) / 2);
    };
    const double w = Width, h = Height;
    if (w > h) {
        const int m = margin(PageHeight, PageWidth * (h / w) * Ratio);
        return TRect(15, m, 15, m);
    }
    const int m = margin(PageWidth, PageHeight * (w / h) * Ratio);
    return TRect(m, 15, m, 15);
}

// Draws the chart at twice its size and averages each block of four pixels, which smooths the
// edges. The caller frees the bitmap returned.
TBitmap* PlotAntiAlias(TCustomPlotPanel* Panel) {
    const bool autoRepaint = Panel->AutoRepaint;
    // The settings changed below would otherwise repaint the visible chart, twice, for a picture
    // that is made off screen.
    Panel->AutoRepaint = false;
    const int w = Panel->Width(), h = Panel->Height();
    TView3DOptions* view = Panel->View3DOptions();
    const int fontZoom = view->FontZoom();
    // Fonts have to grow with the doubled area, or the texts would come out at half their size.
    view->SetFontZoom(fontZoom * 2);
    const bool buffered = Panel->GetBufferedDisplay();
    Panel->Canvas3D()->SetUseBuffer(false);
    std::unique_ptr<TBitmap> big;
    try {
        big.reset(Panel->PlotCreateBitmap(Panel->Color(), TRect(0, 0, 2 * w, 2 * h), pf24bit));
    } catch (...) {
        // Puts back what was changed, so a failed drawing does not leave the panel with doubled
        // fonts.
        Panel->SetBufferedDisplay(buffered);
        view->SetFontZoom(fontZoom);
        Panel->AutoRepaint = autoRepaint;
        throw;
    }
    Panel->SetBufferedDisplay(buffered);
    view->SetFontZoom(fontZoom);
    // The averaging below reads three bytes a pixel, so both bitmaps must have this format,
    // whatever the drawing left.
    big->SetPixelFormat(pf24bit);
    auto* small = new TBitmap;
    small->SetPixelFormat(pf24bit);
    small->SetSize(w, h);
    for (int y = 0; y < h; ++y) {
        const auto* row0 = static_cast<const Byte*>(big->ScanLine(2 * y));
        const auto* row1 = static_cast<const Byte*>(big->ScanLine(2 * y + 1));
        auto* out = static_cast<Byte*>(small->ScanLine(y));
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < 3; ++k) {
                // Each result pixel covers two source pixels of 3 bytes, so x steps by 6, and a +
                // 3 is the same colour channel of the right neighbour. For x = 5 and k = 1 the
                // source bytes are 31 and 34 in both rows, and the result goes to byte 16.
                const int a = 6 * x + k;
                // The sum of four bytes is formed as an int, up to 1020, and fits a byte again
                // after the division.
                out[3 * x + k] = static_cast<Byte>((row0[a] + row0[a + 3] + row1[a] + row1[a + 3]) / 4);
            }
    }
    Panel->AutoRepaint = autoRepaint;
    return small;
}

// ---------------------------------------------------------------------------
void DrawBevel(TPlotCanvas* Canvas, TBevelCut Bevel, TRect& R, int Width, int RoundSize) {
    if (Bevel == bvNone) return;
    // Square bevels have a light and a dark side: raised is light at the top, lowered is dark
    // there. A bevel of another kind gets the light colour on both.
    if (RoundSize < 1) {
        const TColor top = Bevel == bvLowered ? clBtnShadow : clBtnHighlight;
        const TColor bottom = Bevel == bvRaised ? clBtnShadow : clBtnHighlight;
        Canvas->Frame3D(R, top, bottom, Width);
        return;
    }
    // A rounded outline is drawn in one stroke, so it has a single colour instead of two sides.
    Canvas->Pen()->SetColor(Bevel == bvLowered ? clBtnShadow : clBtnHighlight);
    Canvas->Brush()->SetStyle(bsClear);
    Canvas->RoundRect(R, RoundSize, RoundSize);
    // Takes the bevel's width off the rectangle, so what comes next is drawn inside it.
    R = TRect(R.Left + Width, R.Top + Width, R.Right - Width, R.Bottom - Width);
}

// Turns the corners about the centre of the rectangle, from the upper left one clockwise. The
// angle is in degrees, and since y grows downwards a positive one turns anticlockwise on screen.
// For (0, 0, 20, 10) at 90 degrees the corner (20, 0) lies (10, -5) from the centre (10, 5) and
// goes to (5, -5).
void RectToFourPoints(const TRect& Rect, double Angle, TFourPoints& Points) {
    const int cx = (Rect.Left + Rect.Right) / 2, cy = (Rect.Top + Rect.Bottom) / 2;
    const double a = Angle * std::numbers::pi / 180.0, s = std::sin(a), c = std::cos(a);
    const TPoint corners[4] = {{Rect.Left, Rect.Top}, {Rect.Right, Rect.Top}, {Rect.Right, Rect.Bottom},
                               {Rect.Left, Rect.Bottom}};
    for (int i = 0; i < 4; ++i) {
        const double dx = corners[i].x - cx, dy = corners[i].y - cy;
        // The offsets are rounded before the centre is added, so that opposite corners stay
        // symmetrical about it.
        Points[static_cast<size_t>(i)] = {static_cast<int>(std::nearbyint(dx * c + dy * s)) + cx,
                                          static_cast<int>(std::nearbyint(-dx * s + dy * c)) + cy};
    }
}

// ---------------------------------------------------------------------------
KW_IMPLEMENT_CLASS(TPlotCustomShapeBrushPen)
void TPlotCustomShapeBrushPen::DescribeClass(TClassBuilder<TPlotCustomShapeBrushPen>&) {}

TPlotCustomShapeBrushPen::TPlotCustomShapeBrushPen() {
    FPen = new TChartPen(TNotifyEvent(this, &TPlotCustomShapeBrushPen::CanvasChanged));
}

TPlotCustomShapeBrushPen::~TPlotCustomShapeBrushPen() {
    delete FBrush;
    delete FPen;
}

// Made at the first request, of the class that GetBrushClass names, so a derived shape can have
// its own kind of brush.
TChartBrush* TPlotCustomShapeBrushPen::Brush() {
    if (!FBrush) {
        TObject* made = GetBrushClass()->CreateObject();
        FBrush = dynamic_cast<TChartBrush*>(made);
        if (!FBrush) {
            // A class that is not a chart brush is given up, and a plain TChartBrush is used, so
            // the result is not null.
            delete made;
            FBrush = new TChartBrush;
        }
        FBrush->OnChange = TNotifyEvent(this, &TPlotCustomShapeBrushPen::CanvasChanged);
    }
    return FBrush;
}

void TPlotCustomShapeBrushPen::SetVisible(bool Value) {
    // On a panel the setter compares, stores and repaints; without one the value is just stored.
    if (FParent) FParent->SetBooleanProperty(FVisible, Value);
    else FVisible = Value;
}

void TPlotCustomShapeBrushPen::CanvasChanged(TObject*) {
    if (FParent) FParent->Invalidate();
}

void TPlotCustomShapeBrushPen::Assign(TPersistent* Source) {
    if (auto* other = dynamic_cast<TPlotCustomShapeBrushPen*>(Source)) {
        Brush()->Assign(other->Brush());
        FPen->Assign(other->FPen);
        FVisible = other->FVisible;
        return;
    }
    TPersistent::Assign(Source);
}

// ---------------------------------------------------------------------------
KW_IMPLEMENT_CLASS(TPlotCustomShape)
void TPlotCustomShape::DescribeClass(TClassBuilder<TPlotCustomShape>&) {}

TPlotCustomShape::TPlotCustomShape(TCustomPlotPanel* AOwner) {
    // The parent is set first, so the change events tied below find their panel.
    SetParent(AOwner);
    const TNotifyEvent changed(this, &TPlotCustomShape::CanvasChanged);
    FFont = new TPlotFont(changed);
    FShadow = new TPlotShadow(changed);
    InitShadow();
}

TPlotCustomShape::~TPlotCustomShape() {
    delete FFont;
    delete FShadow;
    delete FGradient;
}

// Gives the shadow its black colour and size 3, both as value and as default. The change event is
// off meanwhile, so the set-up asks for no repaint.
void TPlotCustomShape::InitShadow() {
    if (!FShadow) return;
    FShadow->SetDefaultColor(clBlack);
    FShadow->SetDefaultSize(3);
    const TNotifyEvent saved = FShadow->OnChange;
    FShadow->OnChange = nullptr;
    FShadow->SetColor(clBlack);
    FShadow->SetSize(3);
    FShadow->OnChange = saved;
}

void TPlotCustomShape::Repaint() {
    if (Parent()) Parent()->Invalidate();
}

namespace {
// Shared body of the setters below. A shape without a panel stores the value, and Repaint then
// does nothing.
template <class V>
void StoreAndRepaint(V& field, V value, TPlotCustomShape* shape) {
    if (field == value) return;
    field = value;
    shape->Repaint();
}
}  // namespace

void TPlotCustomShape::SetBevel(TBevelCut Value) { StoreAndRepaint(FBevel, Value, this); }
void TPlotCustomShape::SetBevelWidth(TBevelWidth Value) { StoreAndRepaint(FBevelWidth, Value, this); }
void TPlotCustomShape::SetShapeStyle(TChartObjectShapeStyle Value) { StoreAndRepaint(FShapeStyle, Value, this); }
void TPlotCustomShape::SetTextFormat(TTextFormat Value) { StoreAndRepaint(FTextFormat, Value, this); }
void TPlotCustomShape::SetTransparency(TPlotTransparency Value) { StoreAndRepaint(FTransparency, Value, this); }

void TPlotCustomShape::SetColor(TColor Value) {
    // The panel's setter compares, stores and repaints in one go.
    if (Parent()) Parent()->SetColorProperty(FColor, Value);
    else FColor = Value;
}

void TPlotCustomShape::SetTransparent(bool Value) {
    if (Parent()) Parent()->SetBooleanProperty(FTransparent, Value);
    else FTransparent = Value;
}

// Null removes the shadow, so code that draws or sets it has to test FShadow. A later shadow is
// made anew with the starting values before the new ones are copied in.
void TPlotCustomShape::SetShadow(TPlotShadow* Value) {
    if (!Value) {
        delete FShadow;
        FShadow = nullptr;
        Repaint();
        return;
    }
    if (!FShadow) {
        FShadow = new TPlotShadow(TNotifyEvent(this, &TPlotCustomShape::CanvasChanged));
        InitShadow();
    }
    FShadow->Assign(Value);
}

void TPlotCustomShape::SetShadowColor(TColor Value) {
    // Without a shadow the value is dropped; none is created for it.
    if (FShadow) FShadow->SetColor(Value);
}

void TPlotCustomShape::SetShadowSize(int Value) {
    if (FShadow) FShadow->SetSize(Value);
}

// Follows the pattern of Brush(): made at the first request, of the class GetGradientClass names,
// with a plain gradient when that does not fit.
TPlotGradient* TPlotCustomShape::Gradient() {
    if (!FGradient) {
        TObject* made = GetGradientClass()->CreateObject();
        FGradient = dynamic_cast<TPlotGradient*>(made);
        if (!FGradient) {
            delete made;
            FGradient = new TPlotGradient;
        }
        FGradient->OnChange = TNotifyEvent(this, &TPlotCustomShape::CanvasChanged);
    }
    return FGradient;
}

void TPlotCustomShape::SetGradient(TPlotGradient* Value) {
    if (!Value) {
        delete FGradient;
        FGradient = nullptr;
        return;
    }
    Gradient()->Assign(Value);
}

// The source's gradient and shadow are read as fields, so a missing one arrives as null and is
// removed here too. Pen, brush and visibility follow in the inherited method.
void TPlotCustomShape::Assign(TPersistent* Source) {
    if (auto* other = dynamic_cast<TPlotCustomShape*>(Source)) {
        FBevel = other->FBevel;
        FBevelWidth = other->FBevelWidth;
        FColor = other->FColor;
        FFont->Assign(other->FFont);
        SetGradient(other->FGradient);
        FShapeStyle = other->FShapeStyle;
        SetShadow(other->FShadow);
        FTextFormat = other->FTextFormat;
        FTransparent = other->FTransparent;
        FTransparency = other->FTransparency;
    }
    TPlotCustomShapeBrushPen::Assign(Source);
}

// Records the present font, pen, shadow, visibility and transparency as the starting values, and
// FKeepsStart notes that the record is there. To be called once the shape has been given its own
// defaults.
void TPlotCustomShape::KeepStartingValues() {
    FFont->KeepStartingValues();
    Pen()->KeepStartingValues();
    if (FShadow) FShadow->KeepStartingValues();
    FStartVisible = Visible();
    FStartTransparency = FTransparency;
    FKeepsStart = true;
}

void TPlotCustomShape::ReadShadowColor(TReader* Reader) {
    TColor color = clBlack;
    // Streams hold a colour either as a name, such as clGray, or as a number. An unknown name
    // stops the reading with an error instead of giving a wrong colour.
    if (Reader->NextValue() == vaIdent) {
        std::int32_t value = 0;
        const AnsiString ident = Reader->ReadIdent();
        if (!IdentToColor(ident, value)) throw EReadError("Invalid property value");
        color = static_cast<TColor>(value);
    } else {
        color = static_cast<TColor>(Reader->ReadInteger());
    }
    // The shadow may have been removed, so one is made to take the value read.
    if (!FShadow) FShadow = new TPlotShadow(TNotifyEvent(this, &TPlotCustomShape::CanvasChanged));
    FShadow->SetColor(color);
}

void TPlotCustomShape::ReadShadowSize(TReader* Reader) {
    const int size = Reader->ReadInteger();
    if (!FShadow) FShadow = new TPlotShadow(TNotifyEvent(this, &TPlotCustomShape::CanvasChanged));
    FShadow->SetSize(size);
}

void TPlotCustomShape::DefineProperties(TFiler* Filer) {
    TPlotCustomShapeBrushPen::DefineProperties(Filer);
    // Reads the two shadow values older streams keep on the shape itself; they are not written.
    Filer->DefineProperty("ShadowColor", [this](TReader* r) { ReadShadowColor(r); }, nullptr, false);
    Filer->DefineProperty("ShadowSize", [this](TReader* r) { ReadShadowSize(r); }, nullptr, false);
}

// Draws the shape's body with the present pen and brush. DrawRectRotated uses it for the shadow
// and for the box, so both have the same form. The turned corners take precedence over the shape
// style.
void TPlotCustomShape::DrawOutline(TCanvas3D* Canvas, const TRect& Rect, const TFourPoints* Points, int Z) {
    if (Points) {
        Canvas->Polygon(TPointArray(Points->begin(), Points->end()));
    } else if (Canvas->GetSupportsFullRotation()) {
        Canvas->RectangleWithZ(Rect, Z);
    } else if (FShapeStyle == fosRoundRectangle) {
        Canvas->RoundRect(Rect, 16, 16);
    } else {
        Canvas->Rectangle(Rect);
    }
}

// Draws the box in the order shadow, filling, outline, bevel. A transparent shape, or one without
// a panel or canvas, draws nothing.
void TPlotCustomShape::DrawRectRotated(const TRect& Rect, int Angle, int Z) {
    if (FTransparent || !Parent() || !Parent()->Canvas3D()) return;
    TCanvas3D* canvas = Parent()->Canvas3D();
    TFourPoints points{};
    const bool turned = Angle > 0;
    if (Angle != 0) RectToFourPoints(Rect, Angle, points);

    TPlotBlend* blend = nullptr;
    // Has to begin before the first stroke, because the drawing is mixed with what was there
    // before. A turned box needs the rectangle round its four corners.
    if (FTransparency > 0)
        blend = canvas->BeginBlending(Angle != 0 ? RectFromPolygon(points.data(), 4) : Rect, FTransparency);

    // Without a filling the shadow would show through the box, so it is left out.
    if (FShadow && FShadow->Size() != 0 && Brush()->Style() != bsClear) {
        // The shadow's own drawing knows upright rectangles alone, so rounded and turned boxes do
        // not use it.
        if (Angle == 0 && FShapeStyle == fosRectangle) {
            const bool flat = !canvas->GetSupportsFullRotation();
            if (flat) canvas->FrontPlaneBegin();
            FShadow->Draw(canvas, Rect, Z);
            if (flat) canvas->FrontPlaneEnd();
        }
        if (FTransparency > 0) {
            int dx = FShadow->HorizSize(), dy = FShadow->VertSize();
            if (FShadow->Size() > 0 && Pen()->Visible()) {
                // The outline adds to the box, so the shadow moves on by the pen's width: size 3
                // and pen width 1 give an offset of 4.
                dx += Pen()->Width();
                dy += Pen()->Width();
            }
            canvas->Pen()->SetStyle(psClear);
            canvas->Brush()->SetStyle(bsSolid);
            canvas->Brush()->SetColor(FShadow->Color());
            const TRect moved(Rect.Left + dx, Rect.Top + dy, Rect.Right + dx, Rect.Bottom + dy);
            TFourPoints movedPoints = points;
            for (TPoint& p : movedPoints) p = {p.x + dx, p.y + dy};
            TPlotBlend* shadowBlend = nullptr;
            // The shadow has its own transparency and is mixed within the blending of the box, so
            // it must end before the box is drawn.
            if (FShadow->Transparency() > 0)
                shadowBlend = canvas->BeginBlending(turned ? RectFromPolygon(movedPoints.data(), 4) : moved,
                                                    FShadow->Transparency());
            DrawOutline(canvas, moved, turned ? &movedPoints : nullptr, Z);
            if (shadowBlend) {
                canvas->EndBlending(shadowBlend);
                // The canvas keeps one blending percent: give the box's back.
                canvas->BlendTransparency = static_cast<Byte>(FTransparency & 0x7F);
            }
        }
    }

    if (FGradient && FGradient->Visible()) {
        if (turned) {
            if (canvas->GetSupportsFullRotation()) FGradient->Draw(canvas, points, Z);
            else FGradient->Draw(canvas, points);
        } else {
            FGradient->Draw(canvas, Rect, FShapeStyle == fosRoundRectangle ? 16 : 0);
        }
        // The outline is drawn with the same call that fills, so the brush is cleared to keep the
        // gradient visible.
        canvas->Brush()->SetStyle(bsClear);
    } else {
        canvas->AssignBrush(Brush(), FColor);
    }

    canvas->AssignVisiblePen(Pen());
    DrawOutline(canvas, Rect, turned ? &points : nullptr, Z);

    if (Angle == 0) {
        // DrawBevel shrinks the rectangle it gets, so it works on a copy.
        TRect r = Rect;
        DrawBevel(canvas, FBevel, r, FBevelWidth, 0);
    }
    // Ends the blending after the bevel, so the whole box is mixed with the background as one.
    if (blend) canvas->EndBlending(blend);
}

KW_IMPLEMENT_CLASS(TPlotShape)
void TPlotShape::DescribeClass(TClassBuilder<TPlotShape>& c) {
    // The published shape lists the inherited settings with their starting values as defaults; a
    // derived starting value must agree with the one given here.
    c.Property("Bevel", &TPlotShape::Bevel, &TPlotShape::SetBevel).Default(bvNone);
    c.Property("BevelWidth", &TPlotShape::BevelWidth, &TPlotShape::SetBevelWidth).Default(2);
    c.Property("Color", &TPlotShape::Color, &TPlotShape::SetColor).Default(clWhite);
    c.Property("Font", &TPlotShape::Font, &TPlotShape::SetFont);
    // HasGradient decides about writing, so a shape without a gradient does not have to store one.
    c.Property("Gradient", &TPlotShape::Gradient, &TPlotShape::SetGradient).Stored(&TPlotShape::HasGradient);
    c.Property("Shadow", &TPlotShape::Shadow, &TPlotShape::SetShadow);
    c.Property("ShapeStyle", &TPlotShape::ShapeStyle, &TPlotShape::SetShapeStyle).Default(fosRectangle);
    c.Property("Transparent", &TPlotShape::Transparent, &TPlotShape::SetTransparent)
        .Stored(&TPlotShape::IsTransparentStored);
}
