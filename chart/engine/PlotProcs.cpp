// PlotProcs: the shared routines of the chart panel unit.
#include "chart/engine/PlotProcs.h"
#include "chart/engine/PlotCanvas.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/win/Controls.h"
#include "platform/rtl/DateUtils.h"
#include "platform/win/Forms.h"
#include "platform/gdi/Graphics.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Registry.h"
#include "platform/rtl/SysUtils.h"
#include "platform/gdi/WinGdi.h"

#include <cmath>
#include <numbers>
#include <string_view>
#include <utility>

namespace {
constexpr double OneMicroSecond = 1.0 / 86400000000.0;
constexpr double OneSecond = 1.0 / 86400.0;
constexpr double OneMinute = 1.0 / 1440.0;
}  // namespace

const double DateTimeStep[dtNone + 1] = {
    OneMicroSecond, 1.0 / 86400000.0, OneSecond, 5 * OneSecond, 10 * OneSecond, 15 * OneSecond,
    30 * OneSecond, OneMinute, 5 * OneMinute, 10 * OneMinute, 15 * OneMinute, 30 * OneMinute,
    1.0 / 24, 2.0 / 24, 0.25, 0.5, 1, 2, 3, 7,
    15, 30, 60, 90, 120, 182, 365, 0};

AnsiString PlotFieldsSeparator = ";";
TPlotTranslateHook PlotTranslateHook;

namespace {
// The hand over clickable chart parts: '#' black, '.' white, ' ' see-through.
constexpr const char* HandPicture[16] = {
    "    ##          ", "   #..#         ", "   #..#         ", "   #..#         ",
    "   #..###       ", "   #..#..###    ", "   #..#..#..##  ", "## #..#..#..#.# ",
    "#..#..........# ", "#...#.........# ", " #............# ", "  #...........# ",
    "  #..........#  ", "   #.........#  ", "    #.......#   ", "    #########   "};
HCURSOR gPlotHandCursor = nullptr;
}  // namespace

void PlotProcsInitialization() {
    if (gPlotHandCursor) return;
    unsigned char andPlane[32], xorPlane[32];
    for (int y = 0; y < 16; ++y)
        for (int half = 0; half < 2; ++half) {
            unsigned char a = 0, x = 0;
            for (int bit = 0; bit < 8; ++bit) {
                const char c = HandPicture[y][half * 8 + bit];
                a = static_cast<unsigned char>(a << 1 | (c == ' '));
                x = static_cast<unsigned char>(x << 1 | (c == '.'));
            }
            andPlane[y * 2 + half] = a;
            xorPlane[y * 2 + half] = x;
        }
    gPlotHandCursor = CreateCursor(nullptr, 5, 1, 16, 16, andPlane, xorPlane);
    RegisterCursorResource("PLOT_CURSOR_HAND", gPlotHandCursor);
    if (Screen) Screen->SetCursors(crPlotHand, LoadCursor(nullptr, "PLOT_CURSOR_HAND"));
}

void PlotProcsFinalization() {
    if (!gPlotHandCursor) return;
    if (Screen) Screen->SetCursors(crPlotHand, nullptr);
    RegisterCursorResource("PLOT_CURSOR_HAND", nullptr);
    DestroyCursor(gPlotHandCursor);
    gPlotHandCursor = nullptr;
}
const char* const PlotEditorKey = "\\Software\\KW4170\\Chart\\Editor";

// ---------------------------------------------------------------------------
AnsiString PlotStr(int value) { return IntToStr(value); }

namespace {
// Restores the global separator also when the call fails.
class TemporarySeparator {
public:
    explicit TemporarySeparator(const AnsiString& separator) : FOld(PlotFieldsSeparator) {
        PlotFieldsSeparator = separator;
    }
    ~TemporarySeparator() { PlotFieldsSeparator = FOld; }
    TemporarySeparator(const TemporarySeparator&) = delete;
    TemporarySeparator& operator=(const TemporarySeparator&) = delete;

private:
    AnsiString FOld;
};
}  // namespace

int PlotNumFields(const AnsiString& text) {
    if (text.IsEmpty()) return 0;
    const std::string_view sep = PlotFieldsSeparator.view();
    if (sep.empty()) return 1;
    int count = 1;
    for (std::size_t at = text.view().find(sep); at != std::string_view::npos;
         at = text.view().find(sep, at + sep.size()))
        ++count;
    return count;
}

int PlotNumFields(const AnsiString& text, const AnsiString& separator) {
    TemporarySeparator keep(separator);
    return PlotNumFields(text);
}

AnsiString PlotExtractField(const AnsiString& text, int index) {
    if (text.IsEmpty() || index < 1) return AnsiString();
    const std::string_view all = text.view();
    const std::string_view sep = PlotFieldsSeparator.view();
    if (sep.empty()) return text;
    std::size_t start = 0;
    for (int field = 1; field < index; ++field) {
        const std::size_t next = all.find(sep, start);
        if (next == std::string_view::npos) break;  // fewer fields: the last one
        start = next + sep.size();
    }
    const std::size_t end = all.find(sep, start);
    return AnsiString(all.substr(start, end == std::string_view::npos ? all.size() - start : end - start));
}

AnsiString PlotExtractField(const AnsiString& text, int index, const AnsiString& separator) {
    TemporarySeparator keep(separator);
    return PlotExtractField(text, index);
}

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

TDateTimeStep FindDateTimeStep(double step) {
    for (int s = dtOneYear; s >= dtOneMicroSecond; --s)
        if (std::fabs(DateTimeStep[s] - step) < OneMicroSecond) return static_cast<TDateTimeStep>(s);
    return dtNone;
}

double NextDateTimeStep(double step) {
    for (int s = dtSixMonths; s >= dtOneMicroSecond; --s)
        if (DateTimeStep[s] <= step) return DateTimeStep[s + 1];
    return DateTimeStep[dtOneYear];
}

namespace {
TDateTime LowerRoundingDate() {
    static const TDateTime limit = EncodeDate(1900, 1, 1);
    return limit;
}
}  // namespace

TDateTime PlotRoundDate(TDateTime date, TDateTimeStep step) {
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
    return EncodeDate(year, month, day);
}

namespace {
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

double PlotDateTimeIncrement(bool isDateTime, bool increment, double value, double amount,
                             TDateTimeStep step) {
    if (!isDateTime || step < dtHalfMonth || step == dtNone) return increment ? value + amount : value - amount;
    Word y = 0, m = 0, d = 0;
    DecodeDate(value, y, m, d);
    int year = y, month = m, day = d;
    if (step == dtHalfMonth) {
        if (increment) {
            // Forwards lands on the next 15th or 1st.
            if (day < 15) day = 15;
            else {
                day = 1;
                if (++month > 12) { month = 1; ++year; }
            }
        } else if (day > 15) {
            day = 15;
        } else if (day > 1) {
            day = 1;
        } else {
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
            month += n;
            if (month > 12) { month -= 12; ++year; }
        } else if (n < month) {
            month -= n;
        } else {
            month = month + 12 - n;
            --year;
        }
        day = 1;
    }
    return EncodeDate(static_cast<Word>(year), static_cast<Word>(month), static_cast<Word>(day));
}

// ---------------------------------------------------------------------------
namespace {
double DistanceToSegment(const TPoint& p, int x0, int y0, int x1, int y1) {
    const double px = p.x, py = p.y, ax = x0, ay = y0, bx = x1, by = y1;
    if (x0 == x1 && y0 == y1) return std::hypot(px - ax, py - ay);
    const double dx = bx - ax, dy = by - ay;
    const double t = ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy);
    if (t < 0) return std::hypot(px - ax, py - ay);
    if (t > 1) return std::hypot(px - bx, py - by);
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}
}  // namespace

bool PointInLineTolerance(const TPoint& p, int x0, int y0, int x1, int y1, int tolerance) {
    if ((p.x == x0 && p.y == y0) || (p.x == x1 && p.y == y1)) return true;
    return DistanceToSegment(p, x0, y0, x1, y1) <= tolerance + 1;
}

bool PointInLine(const TPoint& p, int x0, int y0, int x1, int y1, int tolerance) {
    return PointInLineTolerance(p, x0, y0, x1, y1, tolerance);
}

bool PointInLine(const TPoint& p, const TPoint& p0, const TPoint& p1, int tolerance) {
    return PointInLineTolerance(p, p0.x, p0.y, p1.x, p1.y, tolerance);
}

bool PointInPolygon(const TPoint& p, const TPoint* points, int count) {
    bool inside = false;
    for (int i = 0, j = count - 1; i < count; j = i++) {
        const TPoint& a = points[i];
        const TPoint& b = points[j];
        if (((a.y <= p.y && p.y < b.y) || (b.y <= p.y && p.y < a.y)) &&
            p.x < static_cast<double>(b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

bool PointInPolygon(const TPoint& p, const std::vector<TPoint>& points) {
    return PointInPolygon(p, points.data(), static_cast<int>(points.size()));
}

bool PointInTriangle(const TPoint& p, int x0, int x1, int y0, int y1) {
    const TPoint corners[3] = {{x0, y1}, {(x0 + x1) / 2, y0}, {x1, y1}};
    return PointInPolygon(p, corners, 3);
}

bool PointInHorizTriangle(const TPoint& p, int y0, int y1, int x0, int x1) {
    const TPoint corners[3] = {{x1, y0}, {x0, (y0 + y1) / 2}, {x1, y1}};
    return PointInPolygon(p, corners, 3);
}

bool PointInEllipse(const TPoint& p, int left, int top, int right, int bottom) {
    const int cx = (left + right) / 2, cy = (top + bottom) / 2;
    const double a2 = Sqr(static_cast<double>(cx - left)), b2 = Sqr(static_cast<double>(cy - top));
    if (a2 == 0 || b2 == 0) return false;
    return Sqr(static_cast<double>(p.x - cx)) / a2 + Sqr(static_cast<double>(p.y - cy)) / b2 <= 1;
}

bool PointInEllipse(const TPoint& p, const TRect& rect) {
    return PointInEllipse(p, rect.Left, rect.Top, rect.Right, rect.Bottom);
}

namespace {
// Which side of the line through (x1, y1), (x2, y2) the point lies on.
double SideOf(double x1, double y1, double x2, double y2, double x, double y) {
    return (y2 - y1) * x - (x2 - x1) * y - (x1 * y2 - x2 * y1);
}
}  // namespace

bool CrossingLines(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                   double& x, double& y) {
    if (x1 != x2 && x3 != x4) {
        const double m1 = (y2 - y1) / (x2 - x1), m2 = (y4 - y3) / (x4 - x3);
        const double b1 = y1 - m1 * x1, b2 = y3 - m2 * x3;
        x = std::fabs(m2 - m1) > 1e-15 ? (b1 - b2) / (m2 - m1) : x2;
        y = m1 * x + b1;
    } else {
        // A vertical segment has no slope: cross the lines by their determinant.
        const double denominator = (x1 - x2) * (y3 - y4) - (y1 - y2) * (x3 - x4);
        if (denominator == 0) {
            x = x2;
            y = y2;
        } else {
            const double a = x1 * y2 - y1 * x2, b = x3 * y4 - y3 * x4;
            x = (a * (x3 - x4) - (x1 - x2) * b) / denominator;
            y = (a * (y3 - y4) - (y1 - y2) * b) / denominator;
        }
    }
    const double s3 = SideOf(x1, y1, x2, y2, x3, y3), s4 = SideOf(x1, y1, x2, y2, x4, y4);
    const double s1 = SideOf(x3, y3, x4, y4, x1, y1), s2 = SideOf(x3, y3, x4, y4, x2, y2);
    return ((s3 > 0 && s4 < 0) || (s3 < 0 && s4 > 0)) && ((s1 > 0 && s2 < 0) || (s1 < 0 && s2 > 0));
}

// ---------------------------------------------------------------------------
void PlotSort(int startIndex, int endIndex, const TPlotCompareProc& compare, const TPlotSwapProc& swap) {
    int l = startIndex, r = endIndex;
    while (l < r) {
        int i = l, j = r, m = (l + r) / 2;  // the pivot is an index and follows its item
        while (j > i) {
            while (compare(i, m) < 0) ++i;
            while (compare(m, j) < 0) --j;
            if (i < j) {
                swap(i, j);
                if (i == m) m = j;
                else if (j == m) m = i;
            }
            if (i <= j) {
                ++i;
                --j;
            }
        }
        // Recurse into the smaller part and loop on the larger, so the depth
        // stays logarithmic whatever the data.
        if (j - l < r - i) {
            if (l < j) PlotSort(l, j, compare, swap);
            l = i;
        } else {
            if (i < r) PlotSort(i, r, compare, swap);
            r = j;
        }
    }
}

// ---------------------------------------------------------------------------
void EnableControls(bool enable, const std::vector<TControl*>& controls) {
    for (TControl* control : controls)
        if (control) control->SetEnabled(enable);
}

void PlotDrawCheckBox(int x, int y, TCanvas* canvas, bool checked, TColor, bool checkBox) {
    RECT r{x, y, x + 13, y + 13};
    UINT state = checkBox ? DFCS_BUTTONCHECK : DFCS_BUTTONRADIO;
    if (checked) state |= DFCS_CHECKED;
    DrawFrameControl(canvas->Handle(), &r, DFC_BUTTON, state);
}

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

void PlotGetBitmapEditor(TObject* object, TBitmap* bitmap) {
    const TClass parent = object->ClassType()->ClassParent();
    PlotLoadBitmap(bitmap, object->ClassName(), parent ? parent->ClassName() : AnsiString());
}

void PlotTranslateControl(TControl* control) { PlotTranslateControl(control, {}); }

void PlotTranslateControl(TControl* control, const std::vector<TControl*>& exclude) {
    if (PlotTranslateHook) PlotTranslateHook(control, exclude);
}

// ---------------------------------------------------------------------------
namespace {
template <class Reader, class T>
T ReadOption(const AnsiString& name, T defaultValue, Reader read) {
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
    static const TColorArray palette = {clRed,    clGreen,  clYellow, clBlue,  clWhite,      clGray,    clFuchsia,
                                        clTeal,   clNavy,   clMaroon, clLime,  clOlive,      clPurple,  clSilver,
                                        clAqua,   clBlack,  clMoneyGreen, clSkyBlue, clCream, clMedGray};
    return palette;
}
}  // namespace

TColorArray ColorPalette = DefaultPalette();

TColor GetDefaultColor(int index) {
    if (ColorPalette.empty()) return clBlack;
    const int count = static_cast<int>(ColorPalette.size());
    return ColorPalette[((index % count) + count) % count];
}

void SetDefaultColorPalette() { ColorPalette = DefaultPalette(); }

void SetDefaultColorPalette(const TColorArray& palette) {
    if (palette.size() < 2) SetDefaultColorPalette();
    else ColorPalette = palette;
}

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
    for (const char* name :
         {"RazArade", "Excel", "Victorian", "Pastels", "Solid", "Classic", "Web", "Modern", "Rainbow", "Win. XP"})
        Add(name);
}

namespace {
// Lives as long as the program.
TColorPalettes PaletteNames;
}  // namespace

TColorPalettes* ColorPalettes = &PaletteNames;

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
    ControlStyle >> csSetCaption;
}

KW_IMPLEMENT_CLASS(TCustomPlotPanel)
void TCustomPlotPanel::DescribeClass(TClassBuilder<TCustomPlotPanel>& c) {
    c.Property("View3D", &TCustomPlotPanel::View3D, &TCustomPlotPanel::SetView3D).Default(true);
}
KW_IMPLEMENT_CLASS(TCustomPlotPanelExtended)
void TCustomPlotPanelExtended::DescribeClass(TClassBuilder<TCustomPlotPanelExtended>&) {}

TCustomPlotPanel::TCustomPlotPanel(TComponent* AOwner) : TCustomPanelNoCaption(AOwner) {
    FView3DOptions = new TView3DOptions(this);
    SetInternalCanvas(new TPlotCanvas3D);
    SetBounds(Left(), Top(), 400, 250);
}

TCustomPlotPanel::~TCustomPlotPanel() {
    delete FCanvas3D;
    delete FView3DOptions;
    delete FMeasureBitmap;
}

TCanvas* TCustomPlotPanel::DefaultCanvas() {
    if (Parent() || ParentWindow()) return Canvas();
    if (!FMeasureBitmap) {
        FMeasureBitmap = new TBitmap;
        FMeasureBitmap->SetSize(1, 1);
    }
    return FMeasureBitmap->Canvas();
}

void TCustomPlotPanel::SetInternalCanvas(TCanvas3D* NewCanvas) {
    if (!NewCanvas) return;
    NewCanvas->SetCanvas(DefaultCanvas());
    if (FCanvas3D) {
        const bool saved = AutoRepaint;
        AutoRepaint = false;
        NewCanvas->Assign(FCanvas3D);
        AutoRepaint = saved;
        delete FCanvas3D;
    }
    FCanvas3D = NewCanvas;
    Invalidate();
}

bool TCustomPlotPanel::CanClip() { return !(FCanvas3D && FCanvas3D->GetSupportsFullRotation()); }

void TCustomPlotPanel::RecalcWidthHeight(const TRect& R) {
    ChartRect = R;
    ChartWidth = R.Right - R.Left;
    ChartHeight = R.Bottom - R.Top;
    ChartXCenter = (R.Left + R.Right) / 2;
    ChartYCenter = (R.Top + R.Bottom) / 2;
}

void TCustomPlotPanel::Invalidate() {
    if (AutoRepaint) TCustomPanelNoCaption::Invalidate();
}

void TCustomPlotPanel::SetBrushCanvas(TColor AColor, TChartBrush* ABrush, TColor ABackColor) {
    if (ABrush->Style() != bsSolid && AColor == ABackColor) AColor = ABackColor == clBlack ? clWhite : clBlack;
    Canvas3D()->AssignBrushColor(ABrush, AColor, ABackColor);
}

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

// ---------------------------------------------------------------------------
void DrawBevel(TPlotCanvas* Canvas, TBevelCut Bevel, TRect& R, int Width, int RoundSize) {
    if (Bevel == bvNone) return;
    if (RoundSize < 1) {
        const TColor top = Bevel == bvLowered ? clBtnShadow : clBtnHighlight;
        const TColor bottom = Bevel == bvRaised ? clBtnShadow : clBtnHighlight;
        Canvas->Frame3D(R, top, bottom, Width);
        return;
    }
    Canvas->Pen()->SetColor(Bevel == bvLowered ? clBtnShadow : clBtnHighlight);
    Canvas->Brush()->SetStyle(bsClear);
    Canvas->RoundRect(R, RoundSize, RoundSize);
    R = TRect(R.Left + Width, R.Top + Width, R.Right - Width, R.Bottom - Width);
}

void RectToFourPoints(const TRect& Rect, double Angle, TFourPoints& Points) {
    const int cx = (Rect.Left + Rect.Right) / 2, cy = (Rect.Top + Rect.Bottom) / 2;
    const double a = Angle * std::numbers::pi / 180.0, s = std::sin(a), c = std::cos(a);
    const TPoint corners[4] = {{Rect.Left, Rect.Top}, {Rect.Right, Rect.Top}, {Rect.Right, Rect.Bottom},
                               {Rect.Left, Rect.Bottom}};
    for (int i = 0; i < 4; ++i) {
        const double dx = corners[i].x - cx, dy = corners[i].y - cy;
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

TChartBrush* TPlotCustomShapeBrushPen::Brush() {
    if (!FBrush) {
        TObject* made = GetBrushClass()->CreateObject();
        FBrush = dynamic_cast<TChartBrush*>(made);
        if (!FBrush) {
            delete made;
            FBrush = new TChartBrush;
        }
        FBrush->OnChange = TNotifyEvent(this, &TPlotCustomShapeBrushPen::CanvasChanged);
    }
    return FBrush;
}

void TPlotCustomShapeBrushPen::SetVisible(bool Value) {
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
    if (Parent()) Parent()->SetColorProperty(FColor, Value);
    else FColor = Value;
}

void TPlotCustomShape::SetTransparent(bool Value) {
    if (Parent()) Parent()->SetBooleanProperty(FTransparent, Value);
    else FTransparent = Value;
}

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
    if (FShadow) FShadow->SetColor(Value);
}

void TPlotCustomShape::SetShadowSize(int Value) {
    if (FShadow) FShadow->SetSize(Value);
}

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

void TPlotCustomShape::ReadShadowColor(TReader* Reader) {
    TColor color = clBlack;
    if (Reader->NextValue() == vaIdent) {
        std::int32_t value = 0;
        const AnsiString ident = Reader->ReadIdent();
        if (!IdentToColor(ident, value)) throw EReadError("Invalid property value");
        color = static_cast<TColor>(value);
    } else {
        color = static_cast<TColor>(Reader->ReadInteger());
    }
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
    Filer->DefineProperty("ShadowColor", [this](TReader* r) { ReadShadowColor(r); }, nullptr, false);
    Filer->DefineProperty("ShadowSize", [this](TReader* r) { ReadShadowSize(r); }, nullptr, false);
}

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

void TPlotCustomShape::DrawRectRotated(const TRect& Rect, int Angle, int Z) {
    if (FTransparent || !Parent() || !Parent()->Canvas3D()) return;
    TCanvas3D* canvas = Parent()->Canvas3D();
    TFourPoints points{};
    const bool turned = Angle > 0;
    if (Angle != 0) RectToFourPoints(Rect, Angle, points);

    TPlotBlend* blend = nullptr;
    if (FTransparency > 0)
        blend = canvas->BeginBlending(Angle != 0 ? RectFromPolygon(points.data(), 4) : Rect, FTransparency);

    if (FShadow && FShadow->Size() != 0 && Brush()->Style() != bsClear) {
        if (Angle == 0 && FShapeStyle == fosRectangle) {
            const bool flat = !canvas->GetSupportsFullRotation();
            if (flat) canvas->FrontPlaneBegin();
            FShadow->Draw(canvas, Rect, Z);
            if (flat) canvas->FrontPlaneEnd();
        }
        if (FTransparency > 0) {
            int dx = FShadow->HorizSize(), dy = FShadow->VertSize();
            if (FShadow->Size() > 0 && Pen()->Visible()) {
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
        canvas->Brush()->SetStyle(bsClear);
    } else {
        canvas->AssignBrush(Brush(), FColor);
    }

    canvas->AssignVisiblePen(Pen());
    DrawOutline(canvas, Rect, turned ? &points : nullptr, Z);

    if (Angle == 0) {
        TRect r = Rect;
        DrawBevel(canvas, FBevel, r, FBevelWidth, 0);
    }
    if (blend) canvas->EndBlending(blend);
}

KW_IMPLEMENT_CLASS(TPlotShape)
void TPlotShape::DescribeClass(TClassBuilder<TPlotShape>& c) {
    c.Property("Bevel", &TPlotShape::Bevel, &TPlotShape::SetBevel).Default(bvNone);
    c.Property("BevelWidth", &TPlotShape::BevelWidth, &TPlotShape::SetBevelWidth).Default(2);
    c.Property("Color", &TPlotShape::Color, &TPlotShape::SetColor).Default(clWhite);
    c.Property("Font", &TPlotShape::Font, &TPlotShape::SetFont);
    c.Property("Gradient", &TPlotShape::Gradient, &TPlotShape::SetGradient).Stored(&TPlotShape::HasGradient);
    c.Property("Shadow", &TPlotShape::Shadow, &TPlotShape::SetShadow);
    c.Property("ShapeStyle", &TPlotShape::ShapeStyle, &TPlotShape::SetShapeStyle).Default(fosRectangle);
    c.Property("Transparent", &TPlotShape::Transparent, &TPlotShape::SetTransparent)
        .Stored(&TPlotShape::IsTransparentStored);
}
