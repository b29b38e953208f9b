// The border control (frame room, the divider line, following a frame
// controller) and the LED display (dot geometry, cells, alignment, scrolling
// and its timer).
#include "controls/KwBorder.h"

#include "controls/KwGrafx.h"
#include "platform/win/Forms.h"
#include "platform/win/HintWindow.h"

#include "support/ComponentText.h"
#include "support/FormTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

COLORREF Rgb(TColor c) { return static_cast<COLORREF>(ColorToRGB(c)); }

// Counts an LED display's completed scroll cycles.
struct CycleWatcher : TObject {
    int cycles = 0;
    void Done(TObject*) { ++cycles; }
};

class KwBorderTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        FForm = NewForm<TForm>(nullptr);
        FForm->SetBorderStyle(bsNone);
        FForm->SetBounds(100, 100, 320, 200);
        FForm->SetColor(clWhite);
    }
    template <class T>
    T* Add(int x, int y, int w, int h) {
        auto* c = new T(FForm);
        c->SetBounds(x, y, w, h);
        c->SetParent(FForm);
        return c;
    }
    COLORREF At(TControl* c, int x, int y) {
        FlushPaint();
        return GetWindowPixel(FForm->Handle(), c->Left() + x, c->Top() + y);
    }
};

TEST_F(KwBorderTest, FrameRoomFollowsStylesSidesAndBand) {
    TKwBorder b(nullptr);
    b.SetBounds(0, 0, 50, 40);
    struct Case {
        TFrameStyleEx Outer;
        TSides Sides;
        int Bevel, Band;
        TRect Client;
    } cases[] = {
        {fsGroove, AllSides, 1, 0, TRect(2, 2, 48, 38)},
        {fsFlat, TSides{sdTop}, 1, 0, TRect(0, 1, 50, 40)},
        {fsStatus, TSides{sdLeft, sdBottom}, 3, 0, TRect(3, 0, 50, 37)},
        {fsNone, TSides{}, 1, 4, TRect(4, 4, 46, 36)},
        {fsFlatRounded, AllSides, 1, 1, TRect(3, 3, 47, 37)},
        // Widths below their least values are taken as those: a bevel of 1, no band.
        {fsStatus, AllSides, 0, -5, TRect(1, 1, 49, 39)},
        {fsPopup, TSides{sdTop}, -3, 0, TRect(0, 1, 50, 40)},
    };
    for (const Case& c : cases) {
        b.SetBorderOuter(c.Outer);
        b.SetBorderSides(c.Sides);
        b.SetBevelWidth(c.Bevel);
        b.SetBorderWidth(c.Band);
        EXPECT_EQ(b.ClientRect(), c.Client) << int(c.Outer);
    }
    // The divider: 2 pixels high with a groove leaves nothing inside.
    b.SetBorderWidth(0);
    b.SetBorderOuter(fsGroove);
    b.SetBorderSides(AllSides);
    b.SetBounds(0, 0, 50, 2);
    EXPECT_EQ(b.ClientRect(), TRect(0, 0, 0, 0));
}

TEST_F(KwBorderTest, TheDividerDrawsItsGrooveInBothRowsAndLeavesTheParentAround) {
    TKwBorder* line = Add<TKwBorder>(10, 20, 40, 2);
    FForm->Show();
    Settle();
    EXPECT_EQ(At(line, 5, 0), Rgb(clBtnShadow));
    EXPECT_EQ(At(line, 5, 1), Rgb(clBtnHighlight));
    EXPECT_EQ(At(line, 5, 2), Rgb(clWhite));
    // A tall border is not opaque: its inside shows the parent.
    TKwBorder* box = Add<TKwBorder>(60, 20, 30, 30);
    Settle();
    EXPECT_EQ(At(box, 15, 15), Rgb(clWhite));
}

TEST_F(KwBorderTest, FollowsItsFrameControllerAndForgetsAFreedOne) {
    auto* fc = new TKwFrameController(nullptr);
    TKwBorder* b = Add<TKwBorder>(10, 10, 40, 40);
    b->SetFrameController(fc);
    fc->SetFrameStyle(fsFlat);
    EXPECT_EQ(b->BorderOuter(), fsGroove);  // FrameVisible is off
    fc->SetFrameVisible(true);
    fc->SetFrameColor(clRed);
    b->CustomFramingChanged();
    EXPECT_EQ(b->BorderOuter(), fsFlat);
    EXPECT_EQ(b->FlatColor(), clRed);
    EXPECT_EQ(b->FlatColorAdjustment(), 0);
    delete fc;
    EXPECT_EQ(b->FrameController(), nullptr);
    delete b;  // touches no controller
}

TEST_F(KwBorderTest, LedDotGeometryAndCells) {
    auto* led = Add<TKwLEDDisplay>(10, 10, 100, 30);
    EXPECT_EQ(led->BorderOuter(), fsStatus);
    EXPECT_EQ(led->ClientHeight(), 28);
    EXPECT_EQ(led->DotSize(), 3);
    EXPECT_EQ(led->DotGap(), 0);
    // Column bytes of "1": 00 42 FE 02 00.
    const Byte* one = KwLEDGlyph('1');
    EXPECT_EQ(one[1], 0x42);
    EXPECT_EQ(one[2], 0xFE);
    EXPECT_EQ(KwLEDGlyph(0)[2], 0);
    FForm->Show();
    Settle();
    // An empty caption: unlit dots across the whole width; the first dot of
    // a cell at (client + 1, y0 + 1), y0 = 1 + (28 - 21) / 2.
    const int y0 = 1 + (28 - 21) / 2;
    EXPECT_EQ(At(led, 1 + 1, y0 + 1), Rgb(led->SegOffColor()));
    EXPECT_EQ(At(led, 1, y0), Rgb(led->BackColor()));  // the dot's outline
    EXPECT_EQ(At(led, 1 + 18 * 5 + 1, y0 + 1), Rgb(led->SegOffColor()));
    // "1" at the left: its column 2 is lit from the top row to the seventh.
    led->SetCaption("1");
    Settle();
    EXPECT_EQ(At(led, 1 + 2 * 3 + 1, y0 + 1), Rgb(led->SegOnColor()));
    EXPECT_EQ(At(led, 1 + 2 * 3 + 1, y0 + 6 * 3 + 1), Rgb(led->SegOnColor()));
    EXPECT_EQ(At(led, 1 + 0 * 3 + 1, y0 + 1), Rgb(led->SegOffColor()));
    // Right aligned: two characters end at the client's right edge.
    led->SetCaption("11");
    led->SetAlignment(taRightJustify);
    Settle();
    const int right = 1 + 98;
    EXPECT_EQ(At(led, right - 18 + 2 * 3 + 1, y0 + 1), Rgb(led->SegOnColor()));
    EXPECT_EQ(At(led, right - 36 + 2 * 3 + 1, y0 + 1), Rgb(led->SegOnColor()));
    // Too low for dots: only the border.
    led->SetBounds(10, 10, 100, 9);
    Settle();
    EXPECT_EQ(At(led, 50, 4), Rgb(clWhite));
}

TEST_F(KwBorderTest, LedScrollsOnlyWhileScrollingAndCompletesCycles) {
    CycleWatcher watcher;
    auto* led = Add<TKwLEDDisplay>(10, 10, 100, 30);
    led->OnScrollComplete = TNotifyEvent(&watcher, &CycleWatcher::Done);
    led->SetCaption("AB");
    EXPECT_EQ(led->CycleLength(), 3 * 6 * 2 + 100);
    EXPECT_FALSE(led->TimerRunning());
    // A scroll type alone does not start the timer.
    led->SetScrollType(stLeftToRight);
    EXPECT_FALSE(led->TimerRunning());
    led->TimerEventHandler(nullptr);
    EXPECT_EQ(led->ScrollPosition(), 0);
    led->SetScrolling(true);
    EXPECT_TRUE(led->TimerRunning());
    led->SetScrollType(stNone);
    EXPECT_FALSE(led->TimerRunning());
    led->SetScrollType(stRightToLeft);
    EXPECT_TRUE(led->TimerRunning());
    int ticks = 0;
    while (watcher.cycles == 0 && ticks < 100) {
        led->TimerEventHandler(nullptr);
        ++ticks;
        if (watcher.cycles == 0) {
            EXPECT_EQ(led->ScrollPosition(), 3 * ticks);
        }
    }
    EXPECT_EQ(watcher.cycles, 1);
    EXPECT_EQ(ticks, (136 + 2) / 3);  // the first tick at or past the cycle
    EXPECT_EQ(led->ScrollPosition(), 0);
    led->TimerEventHandler(nullptr);
    led->SetScrolling(false);
    EXPECT_EQ(led->ScrollPosition(), 0);
    EXPECT_FALSE(led->TimerRunning());
}

TEST_F(KwBorderTest, LedScrollingWithoutADirectionKeepsTheTextAndStillCompletesCycles) {
    CycleWatcher watcher;
    auto* led = Add<TKwLEDDisplay>(10, 10, 100, 30);
    led->OnScrollComplete = TNotifyEvent(&watcher, &CycleWatcher::Done);
    led->SetCaption("1");
    led->SetScrollType(stNone);
    led->SetScrollDelay(10);
    led->SetScrolling(true);
    FForm->Show();
    Settle();
    // A cycle is 18 + 100 pixels at 3 a tick: 40 ticks of the timer.
    const int y0 = 1 + (28 - 21) / 2;
    for (int tick = 0; tick < 45; ++tick) {
        FNow += 10;
        Settle();
        // The text stays where left alignment puts it: column 2 of "1" lit.
        ASSERT_EQ(At(led, 1 + 2 * 3 + 1, y0 + 1), Rgb(led->SegOnColor())) << tick;
    }
    EXPECT_EQ(watcher.cycles, 1);
    EXPECT_EQ(led->ScrollPosition(), 5 * 3);
    led->SetScrolling(false);
    EXPECT_FALSE(led->TimerRunning());
    EXPECT_EQ(led->ScrollPosition(), 0);
}

// A border changed on a shown display draws it as one made with that border:
// the dots take the new client height at once.
TEST_F(KwBorderTest, ALedBorderChangedWhileShownRedrawsWithTheNewDotSize) {
    // Each height puts the client area of the status frame and of the new
    // border on two sides of a dot size step.
    const struct {
        const char* name;
        int height;
        std::function<void(TKwLEDDisplay*)> change;
    } cases[] = {
        {"band 5", 40, [](TKwLEDDisplay* l) { l->SetBorderWidth(5); }},
        {"bevel 6", 40, [](TKwLEDDisplay* l) { l->SetBevelWidth(6); }},
        {"inner lowered", 40, [](TKwLEDDisplay* l) { l->SetBorderInner(fsLowered); }},
        {"outer raised", 40, [](TKwLEDDisplay* l) { l->SetBorderOuter(fsRaised); }},
        {"top and bottom off", 39, [](TKwLEDDisplay* l) { l->SetBorderSides(TSides{sdLeft, sdRight}); }},
    };
    FForm->Show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Made with the border before it is placed on the form.
        auto* fresh = new TKwLEDDisplay(FForm);
        fresh->SetBounds(10, 60, 120, c.height);
        fresh->SetCaption("8W");
        c.change(fresh);
        fresh->SetParent(FForm);
        auto* shown = Add<TKwLEDDisplay>(10, 10, 120, c.height);
        shown->SetCaption("8W");
        Settle();
        ASSERT_NE(fresh->DotSize(), shown->DotSize()) << "the change gives other dots";
        c.change(shown);
        Settle();
        int wrong = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < 120; ++x)
                wrong += GetWindowPixel(FForm->Handle(), 10 + x, 10 + y) != GetWindowPixel(FForm->Handle(), 10 + x, 60 + y);
        EXPECT_EQ(wrong, 0);
        delete shown;
        delete fresh;
    }
}

// Of all 256 codes exactly the listed ones are blank; the marks of the upper
// half that have no plain letter (no-break space, diaeresis, macron, acute,
// cedilla) light dots of their own, on the display too.
TEST_F(KwBorderTest, LedGlyphsAreBlankForExactlyTheBlankCodes) {
    const std::set<int> blank = {0, 4, 19, 23, 32, 128, 133, 134, 145, 146, 153};
    for (int code = 0; code < 256; ++code) {
        const Byte* g = KwLEDGlyph(static_cast<unsigned char>(code));
        const bool lit = (g[0] | g[1] | g[2] | g[3] | g[4]) & 0xFE;
        EXPECT_EQ(lit, !blank.count(code)) << "code " << code;
    }
    auto* led = Add<TKwLEDDisplay>(10, 10, 100, 30);
    FForm->Show();
    for (int code : {160, 168, 175, 180, 184}) {
        led->SetCaption(AnsiString(static_cast<char>(code)));
        Settle();
        int lit = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 18; ++x) lit += GetWindowPixel(FForm->Handle(), 10 + x, 10 + y) == Rgb(led->SegOnColor());
        EXPECT_GT(lit, 0) << "code " << code;
    }
}

}  // namespace

namespace {

TEST_F(KwBorderTest, MeterRangeStaysOrderedAndScalesIn64Bits) {
    TKwMeter m(nullptr);
    m.SetMin(100);  // at the maximum: one below it
    EXPECT_EQ(m.Min(), 99);
    EXPECT_EQ(m.Max(), 100);
    m.SetMax(99);
    EXPECT_EQ(m.Max(), 100);
    m.SetMin(500);  // above the maximum: the maximum follows
    EXPECT_EQ(m.Min(), 500);
    EXPECT_EQ(m.Max(), 501);
    m.SetMax(-10);  // below the minimum: the minimum follows
    EXPECT_LT(m.Min(), m.Max());
    // A huge range does not overflow.
    m.SetMin(-2000000000);
    m.SetMax(2000000000);
    m.SetValue(1000000000);
    EXPECT_EQ(m.GetPercent(), 75);
    EXPECT_EQ(m.Scaled(1000), 750);
    m.SetValue(2100000000);
    EXPECT_EQ(m.Value(), 2000000000);
    EXPECT_EQ(m.GetPercent(), 100);
}

TEST_F(KwBorderTest, MeterSegmentsLightByGroupAndNoSegmentsDrawNothing) {
    auto* m = Add<TKwMeter>(10, 10, 150, 30);
    m->SetBackColor(clBlack);
    m->SetValue(80);  // 8 of 10 segments: five green, three yellow
    FForm->Show();
    Settle();
    // Inside the fsStatus frame (1) the drawing area starts one pixel further
    // out; segments are (150 - 2 - 2*3 + 1 - 8*2) / 10 = 12 wide, 2 apart.
    auto seg = [&](int k) { return At(m, 1 + (-1 + 3) + k * 14 + 5, 15); };
    EXPECT_EQ(seg(0), Rgb(static_cast<TColor>(0x008000)));
    EXPECT_EQ(seg(4), Rgb(static_cast<TColor>(0x008000)));
    EXPECT_EQ(seg(5), Rgb(static_cast<TColor>(0x00FFFF)));
    EXPECT_EQ(seg(7), Rgb(static_cast<TColor>(0x00FFFF)));
    EXPECT_EQ(seg(8), Rgb(m->SegOffColor()));
    m->SetValue(55);
    Settle();
    EXPECT_EQ(seg(4), Rgb(static_cast<TColor>(0x008000)));
    EXPECT_EQ(seg(5), Rgb(m->SegOffColor()));
    // Without segments only the background is shown.
    m->SetBackColor(clNavy);
    for (int i = 0; i < 3; ++i) m->SetSegCount(i, 0);
    Settle();
    EXPECT_EQ(At(m, 40, 15), Rgb(clNavy));
    // A flat bar at the maximum fills the client area in every direction.
    m->SetMeterType(mtNormal);
    m->SetShowPercent(false);
    m->SetValue(m->Max());
    for (TDirection d : {dirUp, dirDown, dirLeft, dirRight}) {
        m->SetDirection(d);
        Settle();
        EXPECT_EQ(At(m, 2, 2), Rgb(m->BarColor())) << int(d);
        EXPECT_EQ(At(m, 147, 27), Rgb(m->BarColor())) << int(d);
    }
    m->SetValue(m->Min());
    Settle();
    EXPECT_EQ(At(m, 75, 15), Rgb(clNavy));
    // Too small to draw at all.
    auto* tiny = Add<TKwMeter>(200, 10, 3, 30);
    tiny->SetBackColor(clRed);
    Settle();
    EXPECT_EQ(At(tiny, 1, 10), Rgb(clWhite));
}

// At the minimum a flat or bevelled bar shows nothing of the bar in any
// direction, whatever fills it; one step above, the bar is there.
TEST_F(KwBorderTest, MeterAtTheMinimumShowsNoBar) {
    auto* m = Add<TKwMeter>(10, 10, 150, 30);
    m->SetBackColor(clBlack);
    m->SetShowPercent(false);
    m->SetMin(-50);
    m->SetMax(50);
    FForm->Show();
    Settle();
    auto barPixels = [&] {
        int n = 0;
        for (int y = 0; y < m->Height(); ++y)
            for (int x = 0; x < m->Width(); ++x)
                if (At(m, x, y) == Rgb(m->BarColor())) ++n;
        return n;
    };
    struct Fill {
        TKwMeterType type;
        TBrushStyle brush;
        const char* name;
    } fills[] = {{mtNormal, bsSolid, "flat"}, {mtNormal, bsCross, "hatched"}, {mtBar3D, bsSolid, "bevelled"}};
    for (const Fill& f : fills) {
        m->SetMeterType(f.type);
        m->SetBrush(f.brush);
        for (TDirection d : {dirUp, dirDown, dirLeft, dirRight}) {
            m->SetDirection(d);
            m->SetValue(-50);
            Settle();
            EXPECT_EQ(barPixels(), 0) << f.name << " direction " << int(d);
            m->SetValue(-40);
            Settle();
            EXPECT_GT(barPixels(), 0) << f.name << " direction " << int(d);
        }
    }
}

// A range saved with the form comes back as it was, also one whose minimum
// equals the maximum at creation (read before its own maximum).
TEST_F(KwBorderTest, AMeterKeepsItsRangeAndValueThroughASaveAndALoad) {
    struct Case {
        int Min, Max, Value;
    } cases[] = {{100, 200, 150}, {100, 101, 101}, {150, 300, 160}, {-300, -200, -250}, {-5, 0, -1}, {10, 20, 10}};
    for (const Case& c : cases) {
        TForm* saved = NewForm<TForm>(nullptr);
        auto* m = new TKwMeter(saved);
        static_cast<TComponent*>(m)->SetName("Meter");
        m->SetParent(saved);
        m->SetMax(1000);
        m->SetMin(-1000);
        m->SetMin(c.Min);
        m->SetMax(c.Max);
        m->SetValue(c.Value);
        ASSERT_EQ(m->Min(), c.Min);
        ASSERT_EQ(m->Max(), c.Max);
        TForm* loaded = NewForm<TForm>(nullptr);
        ComponentFromText(ComponentToText(saved), loaded);
        auto* back = static_cast<TKwMeter*>(loaded->FindComponent("Meter"));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->Min(), c.Min) << c.Min << ".." << c.Max;
        EXPECT_EQ(back->Max(), c.Max) << c.Min << ".." << c.Max;
        EXPECT_EQ(back->Value(), c.Value) << c.Min << ".." << c.Max;
    }
}

// A bevelled bar gets its bevel once the bar, measured on the client
// rectangle, is more than twice the bevel wide and high: on a 28-pixel client
// starting at 1 that is 14 % (29 * 14 div 100 - 1 = 3), not 11 %.
TEST_F(KwBorderTest, ABevelledMeterBevelsItsBarFromTheSameValueInEveryDirection) {
    auto* wide = Add<TKwMeter>(10, 10, 150, 30);
    auto* tall = Add<TKwMeter>(200, 10, 30, 150);
    FForm->Show();
    struct Case {
        TKwMeter* Meter;
        TDirection Direction;
    } cases[] = {{wide, dirUp}, {wide, dirDown}, {tall, dirLeft}, {tall, dirRight}};
    for (const Case& c : cases) {
        TKwMeter* m = c.Meter;
        m->SetMeterType(mtBar3D);
        m->SetShowPercent(false);
        m->SetDirection(c.Direction);
        auto bevelPixels = [&] {
            int n = 0;
            for (int y = 1; y < m->Height() - 1; ++y)
                for (int x = 1; x < m->Width() - 1; ++x) {
                    const COLORREF p = At(m, x, y);
                    if (p != Rgb(m->BarColor()) && p != Rgb(m->BackColor())) ++n;
                }
            return n;
        };
        for (int v : {11, 13}) {
            m->SetValue(v);
            Settle();
            EXPECT_EQ(bevelPixels(), 0) << "value " << v << ", direction " << int(c.Direction);
        }
        m->SetValue(14);
        Settle();
        EXPECT_GT(bevelPixels(), 0) << "direction " << int(c.Direction);
    }
}

// A trapezoidal meter tiles its bitmap inside the bar's trapezoid only: the
// corners of the bar's rectangle outside the trapezoid keep the face colour,
// as they do under a bar of plain colour.
TEST_F(KwBorderTest, ATrapezoidalMeterTilesItsBitmapInsideTheTrapezoidOnly) {
    TBitmap tile;
    tile.SetSize(4, 4);
    tile.Canvas()->Brush()->SetColor(clLime);
    tile.Canvas()->FillRect(TRect(0, 0, 4, 4));
    auto* m = Add<TKwMeter>(10, 10, 150, 30);
    m->SetMeterType(mtNormal);
    m->SetMeterShape(msTrapezoidal);
    m->SetShowPercent(false);
    m->SetBarColor(clLime);
    m->SetValue(m->Max());
    FForm->Show();
    for (TTrapDirect dir : {tdLargeToSmall, tdSmallToLarge}) {
        m->SetTrapDirect(dir);
        m->SetBitmap(nullptr);
        Settle();
        std::vector<bool> plain;
        for (int y = 0; y < m->Height(); ++y)
            for (int x = 0; x < m->Width(); ++x) plain.push_back(At(m, x, y) == Rgb(clLime));
        m->SetBitmap(&tile);
        Settle();
        int differ = 0, outside = 0;
        for (int y = 0, i = 0; y < m->Height(); ++y)
            for (int x = 0; x < m->Width(); ++x, ++i) {
                const bool tiled = At(m, x, y) == Rgb(clLime);
                if (tiled != plain[static_cast<size_t>(i)]) ++differ;
                if (tiled && !plain[static_cast<size_t>(i)]) ++outside;
            }
        EXPECT_EQ(outside, 0) << "tile pixels outside the trapezoid, direction " << int(dir);
        EXPECT_LE(differ, m->Width()) << "the tiled and the plain bar cover the same trapezoid, direction " << int(dir);
        // The narrow end's corner lies outside the trapezoid.
        EXPECT_EQ(At(m, dir == tdLargeToSmall ? m->Width() - 2 : 1, 1), Rgb(clBtnFace)) << int(dir);
    }
}

}  // namespace

#include "controls/KwColors.h"
#include "support/ScriptedDialogs.h"

namespace {

struct PickWatcher : TObject {
    int changes = 0, clicks = 0;
    void Changed(TObject*) { ++changes; }
    void Clicked(TObject*) { ++clicks; }
};

TEST_F(KwBorderTest, ColorPickerSizesItselfAndSelectsByColour) {
    auto* p = Add<TKwColorPicker>(10, 10, 10, 10);
    const TRect cr = p->ClientRect();
    EXPECT_EQ(cr.Left, 4);  // band 2 + lowered 2
    EXPECT_EQ(p->Width(), 144 + 8);
    EXPECT_EQ(p->Height(), 90 + 8);
    p->SetShowSystemColors(true);
    EXPECT_EQ(p->Height(), 170 + 8);
    p->SetSelectedColor(clRed);
    EXPECT_EQ(p->SelColorIndex(), 16);
    p->SetSelectedColor(clBtnFace);
    EXPECT_EQ(p->SelColorIndex(), 55);
    p->SetShowSystemColors(false);
    p->SetSelectedColor(clBtnFace);
    EXPECT_EQ(p->SelColorIndex(), pcCustom);
    EXPECT_EQ(p->CustomColor(), static_cast<TColor>(ColorToRGB(clBtnFace)));
    p->SetSelectedColor(clHighlight);  // the default colour, but no default band
    EXPECT_NE(p->SelColorIndex(), pcDefault);
    p->SetShowDefaultColor(true);
    p->SetSelectedColor(clHighlight);
    EXPECT_EQ(p->SelColorIndex(), pcDefault);
    p->SetSelectedColor(clNone);
    EXPECT_EQ(p->SelColorIndex(), pcNoColor);
}

TEST_F(KwBorderTest, ColorPickerHitsTheCellUnderThePointInsideTheFrame) {
    auto* p = Add<TKwColorPicker>(10, 10, 10, 10);
    p->SetShowSystemColors(true);
    const TRect cr = p->ClientRect();  // 18 x 18 cells from (4, 4)
    // Right at the right and bottom edges of a cell it is still that cell.
    const TRect c9 = p->GetCellRect(9);
    EXPECT_EQ(c9, TRect(cr.Left + 18, cr.Top + 18, cr.Left + 36, cr.Top + 36));
    EXPECT_EQ(p->HitTest(c9.Right - 1, c9.Bottom - 1), 9);
    EXPECT_EQ(p->HitTest(c9.Left, c9.Top), 9);
    EXPECT_EQ(p->HitTest(c9.Right, c9.Top), 10);
    for (int i : {0, 39, 40, 63, 69}) {
        const TRect r = p->GetCellRect(i);
        EXPECT_EQ(p->HitTest(r.Left + 1, r.Top + 1), i);
        EXPECT_EQ(p->HitTest(r.Right - 1, r.Bottom - 1), i);
    }
    // The gap above the system colours and the missing last cells select nothing.
    EXPECT_EQ(p->HitTest(cr.Left + 5, p->GetCellRect(39).Bottom + 3), pcNothing);
    EXPECT_EQ(p->HitTest(p->GetCellRect(69).Right + 5, p->GetCellRect(69).Top + 2), pcNothing);
    EXPECT_EQ(p->HitTest(1, 1), pcNoColor);  // the frame

    // Clicks: a cell selects and fires OnChange; the gap changes nothing;
    // the custom swatch clicks every time.
    PickWatcher w;
    p->OnChange = TNotifyEvent(&w, &PickWatcher::Changed);
    p->OnClick = TNotifyEvent(&w, &PickWatcher::Clicked);
    p->SetShowCustomColor(true);
    FForm->SetBounds(100, 100, 320, 260);
    FForm->Show();
    Settle();
    auto press = [&](int x, int y) {
        TPoint s = p->ClientToScreen(TPoint(x, y));
        InputMouseMove(POINT{s.x, s.y});
        FNow += 1000;
        InputMouseButton(POINT{s.x, s.y}, MouseButton::Left, true);
        InputMouseButton(POINT{s.x, s.y}, MouseButton::Left, false);
        Application->ProcessMessages();
    };
    const TRect c16 = p->GetCellRect(16);
    press(c16.Left + 5, c16.Top + 5);
    EXPECT_EQ(p->SelectedColor(), static_cast<TColor>(0x0000FF));
    EXPECT_EQ(w.changes, 1);
    press(cr.Left + 5, p->GetCellRect(39).Bottom + 3);
    EXPECT_EQ(w.changes, 1);
    const int swatchX = p->Width() - 6, swatchY = p->Height() - 8;
    EXPECT_EQ(p->HitTest(swatchX, swatchY), pcCustom) << p->Width() << "x" << p->Height();
    press(swatchX, swatchY);
    press(swatchX, swatchY);
    EXPECT_EQ(p->SelColorIndex(), pcCustom);
    EXPECT_EQ(w.changes, 3);
    EXPECT_GE(w.clicks, 2);
}

// The line between the standard and the system colours starts 3 pixels into
// the client area and ends at the client width, short of the right frame by
// the inset.
TEST_F(KwBorderTest, ColorPickerSeparatorRunsFromThreeInToTheClientWidth) {
    auto* p = Add<TKwColorPicker>(10, 10, 10, 10);
    p->SetShowSystemColors(true);
    FForm->Show();
    Settle();
    const TRect cr = p->ClientRect();
    const int y = p->GetCellRect(39).Bottom + 4;
    int first = -1, last = -1;
    for (int x = cr.Left; x < cr.Right; ++x)
        if (At(p, x, y) == Rgb(clBtnShadow)) {
            if (first < 0) first = x;
            last = x;
        }
    EXPECT_EQ(first, cr.Left + 3);
    EXPECT_EQ(last, cr.Width() - 1);
}

TEST_F(KwBorderTest, ColorPickerTakesTheDialogsColourAndCustomColours) {
    auto* p = Add<TKwColorPicker>(10, 10, 10, 10);
    TKwCustomColors store(nullptr);
    p->SetCustomColors(&store);
    p->SetShowCustomColor(true);
    {
        ScriptedDialogs dialogs;
        dialogs.AnswerColor(true, static_cast<TColor>(0x123456));
        p->PickCustomColor();
    }
    EXPECT_EQ(p->CustomColor(), static_cast<TColor>(0x123456));
    EXPECT_EQ(p->SelColorIndex(), pcCustom);
}

// "More Colors..." opens the dialog on the colour selected now: no colour
// (which the dialog shows as black), a table colour, or a system colour's RGB.
TEST_F(KwBorderTest, ColorPickerOpensTheDialogOnTheSelectedColour) {
    auto* p = Add<TKwColorPicker>(10, 10, 10, 10);
    p->SetShowCustomColor(true);
    p->SetShowSystemColors(true);
    p->SetCustomColor(static_cast<TColor>(0x123456));
    FForm->SetBounds(100, 100, 320, 260);
    FForm->Show();
    Settle();
    struct Case {
        TColor Selected, DialogStart;
    } cases[] = {
        {clNone, clBlack},
        {static_cast<TColor>(0x0000FF), static_cast<TColor>(0x0000FF)},
        {clBtnFace, static_cast<TColor>(ColorToRGB(clBtnFace))},
    };
    const TPoint more = p->ClientToScreen(TPoint(p->ClientRect().Left + 10, p->Height() - 8));
    for (const Case& c : cases) {
        p->SetSelectedColor(c.Selected);
        TColor started = clNone;
        {
            ScriptedDialogs dialogs;
            dialogs.AnswerColor([&](TColorRequest& r) {
                started = r.Color;
                return false;
            });
            InputMouseMove(POINT{more.x, more.y});
            FNow += 1000;
            InputMouseButton(POINT{more.x, more.y}, MouseButton::Left, true);
            InputMouseButton(POINT{more.x, more.y}, MouseButton::Left, false);
            Application->ProcessMessages();
        }
        EXPECT_EQ(started, c.DialogStart) << std::hex << c.Selected;
        EXPECT_EQ(p->SelectedColor(), c.Selected);  // cancelled: nothing changes
    }
}

// A picker saved and read back selects what it selected: the stream holds the
// selected colour before the switches that decide which cell takes it.
TEST_F(KwBorderTest, ColorPickerKeepsItsSelectionThroughASaveAndALoad) {
    const struct {
        const char* name;
        bool system, defaultBand;
        std::function<void(TKwColorPicker*)> pick;
        int index;
    } cases[] = {
        {"Button Face among the system colours", true, false, [](TKwColorPicker* p) { p->SetSelectedColor(clBtnFace); },
         55},
        {"Window among the system colours", true, false, [](TKwColorPicker* p) { p->SetSelectedColor(clWindow); }, 45},
        {"the default band", false, true, [](TKwColorPicker* p) { p->SetSelectedColor(clHighlight); }, pcDefault},
        {"the custom swatch", false, true, [](TKwColorPicker* p) { p->SetSelectedColor(static_cast<TColor>(0x112233)); },
         pcCustom},
        {"a standard colour", true, true, [](TKwColorPicker* p) { p->SetSelectedColor(clRed); }, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* p = Add<TKwColorPicker>(10, 10, 10, 10);
        p->SetShowSystemColors(c.system);
        p->SetShowDefaultColor(c.defaultBand);
        p->SetCustomColor(static_cast<TColor>(0x112233));
        c.pick(p);
        ASSERT_EQ(p->SelColorIndex(), c.index);
        TMemoryStream binary;
        binary.WriteComponent(p);
        binary.SetPosition(0);
        auto* copy = new TKwColorPicker(FForm);
        binary.ReadComponent(copy);
        EXPECT_EQ(copy->SelColorIndex(), c.index);
        EXPECT_EQ(copy->SelectedColor(), p->SelectedColor());
        EXPECT_EQ(copy->CustomColor(), static_cast<TColor>(0x112233));
        delete copy;
        delete p;
    }
}

// With AutoSize on, the picker keeps the size its frame asks for: after a
// border change at run time and against a size set by hand.
TEST_F(KwBorderTest, ColorPickerWithAutoSizeKeepsItsSizeAfterABorderChange) {
    auto* p = Add<TKwColorPicker>(10, 10, 10, 10);
    FForm->Show();
    p->SetBorderWidth(6);
    const TRect cr = p->ClientRect();
    EXPECT_EQ(cr.Width(), 144);
    EXPECT_EQ(cr.Height(), 90);
    EXPECT_EQ(p->GetCellRect(9).Width(), 18);
    EXPECT_EQ(p->GetCellRect(9).Height(), 18);
    p->SetBounds(20, 20, 300, 40);
    EXPECT_EQ(p->BoundsRect(), TRect(20, 20, 20 + 144 + 16, 20 + 90 + 16));
    p->SetAutoSize(false);
    p->SetBounds(20, 20, 300, 40);
    EXPECT_EQ(p->BoundsRect(), TRect(20, 20, 320, 60)) << "sized by hand without AutoSize";
}

// The colour's name shows under the cell only while the program is in front;
// leaving the picker takes it away.
TEST_F(KwBorderTest, ColorPickerNamesTheColourOnlyWhileTheProgramIsInFront) {
    auto* p = Add<TKwColorPicker>(10, 10, 10, 10);
    FForm->Show();
    Settle();
    auto hintShown = [&] {
        return p->HintWindow() && p->HintWindow()->HandleAllocated() && IsWindowVisible(p->HintWindow()->Handle());
    };
    auto over = [&](int index, int dx) {
        const TRect r = p->GetCellRect(index);
        const TPoint s = p->ClientToScreen(TPoint(r.Left + 6 + dx, r.Top + 6));
        InputMouseMove(POINT{s.x, s.y});
        Application->ProcessMessages();
    };
    InputAppActivate(false);
    Application->ProcessMessages();
    EXPECT_FALSE(Application->Active());
    over(20, 0);
    over(20, 1);
    EXPECT_EQ(p->HighlightColorIndex(), 20);
    EXPECT_FALSE(hintShown());

    InputAppActivate(true);
    Application->ProcessMessages();
    over(21, 0);
    ASSERT_TRUE(hintShown());
    EXPECT_EQ(p->HintWindow()->Caption(), "Light Blue");
    RECT at;
    GetWindowRect(p->HintWindow()->Handle(), &at);
    const TRect cell = p->GetCellRect(21);
    EXPECT_EQ(TPoint(at.left, at.top), p->ClientToScreen(TPoint(cell.Left + 4, cell.Bottom + 12)));

    const TPoint away = FForm->ClientToScreen(TPoint(300, 180));
    InputMouseMove(POINT{away.x, away.y});
    Application->ProcessMessages();
    EXPECT_EQ(p->HighlightColorIndex(), pcNoHighlight);
    EXPECT_FALSE(hintShown());
}

// Switching the colour hints off takes a shown hint away; moving on over
// other cells brings none back.
TEST_F(KwBorderTest, ColorPickerHintGoesWhenColourHintsAreSwitchedOff) {
    auto* p = Add<TKwColorPicker>(10, 10, 10, 10);
    FForm->Show();
    Settle();
    InputAppActivate(true);
    Application->ProcessMessages();
    auto hintShown = [&] {
        return p->HintWindow() && p->HintWindow()->HandleAllocated() && IsWindowVisible(p->HintWindow()->Handle());
    };
    auto over = [&](int index) {
        const TRect r = p->GetCellRect(index);
        const TPoint s = p->ClientToScreen(TPoint(r.Left + 6, r.Top + 6));
        InputMouseMove(POINT{s.x, s.y});
        Application->ProcessMessages();
    };
    over(21);
    ASSERT_TRUE(hintShown());
    p->SetShowColorHints(false);
    EXPECT_FALSE(hintShown());
    over(22);
    EXPECT_EQ(p->HighlightColorIndex(), 22);
    EXPECT_FALSE(hintShown());
    p->SetShowColorHints(true);
    over(23);
    ASSERT_TRUE(hintShown());
    EXPECT_EQ(p->HintWindow()->Caption(), "Gray 40%");
}

// A picker sized by hand keeps room that no cell takes (right of the eight
// columns, below the rows). With the custom band shown, a click there belongs
// to the band: the "More Colors..." part opens the dialog, the swatch part
// selects the custom colour; it never clears the selection.
TEST_F(KwBorderTest, ColorPickerRoomBesideTheCellsBelongsToTheCustomBand) {
    auto* p = Add<TKwColorPicker>(10, 10, 10, 10);
    p->SetShowCustomColor(true);
    p->SetAutoSize(false);
    p->SetBounds(10, 10, 163, 190);
    FForm->SetBounds(100, 100, 320, 260);
    FForm->Show();
    Settle();
    const TRect cr = p->ClientRect();
    const int m = p->Margin();
    ASSERT_EQ(cr.Width() % 8, 3);  // a strip of 3 pixels right of the columns
    const TRect c4 = p->GetCellRect(4 * 8);
    ASSERT_LT(c4.Bottom, cr.Bottom - m);  // and rows of room below the cells
    auto click = [&](int x, int y) {
        const TPoint s = p->ClientToScreen(TPoint(x, y));
        InputMouseMove(POINT{s.x, s.y});
        FNow += 1000;
        InputMouseButton(POINT{s.x, s.y}, MouseButton::Left, true);
        InputMouseButton(POINT{s.x, s.y}, MouseButton::Left, false);
        Application->ProcessMessages();
    };
    p->SetSelectedColor(clRed);
    {
        ScriptedDialogs dialogs;
        dialogs.AnswerColor(false);
        click(cr.Left + 10, c4.Bottom + 1);  // below the rows, left of W - M
    }
    EXPECT_EQ(p->SelColorIndex(), 16);
    click(cr.Right - 1, p->GetCellRect(8).Top + 5);  // the strip, right of W - M
    EXPECT_EQ(p->SelColorIndex(), pcCustom);
}


// The caption buttons are boxed in the flat colour as it is set, not as the
// frame adjusts it, and filled with the button colour.
TEST_F(KwBorderTest, ColorPickerBoxesItsCaptionButtonsInTheFlatColour) {
    auto* p = Add<TKwColorPicker>(10, 10, 10, 10);
    p->SetShowNoColor(true);
    p->SetShowCustomColor(true);
    p->SetFlatColor(clRed);
    p->SetFlatColorAdjustment(50);
    p->SetButtonColor(clYellow);
    FForm->SetBounds(100, 100, 320, 260);
    FForm->Show();
    Settle();
    const TRect cr = p->ClientRect();
    const int m = p->Margin();
    // The no-colour button's box runs 3 pixels inside its band, the fill 1 further.
    EXPECT_EQ(At(p, cr.Left + 3, cr.Top + m / 2), Rgb(clRed));
    EXPECT_EQ(At(p, cr.Right - 4, cr.Top + m / 2), Rgb(clRed));
    EXPECT_EQ(At(p, cr.Left + 4, cr.Top + m / 2), Rgb(clYellow));
    // "More Colors...": its box along the bottom band, left of the swatch.
    EXPECT_EQ(At(p, cr.Left + 10, cr.Bottom - 4), Rgb(clRed));
    EXPECT_EQ(At(p, cr.Left + 10, cr.Bottom - 5), Rgb(clYellow));
}

// A selected band shows its frame where the band's colour is: the default
// band's swatch, not its caption button; the no-colour band is one button
// and shows the frame itself.
TEST_F(KwBorderTest, ColorPickerFramesTheSelectedBandWhereItsColourIs) {
    auto* p = Add<TKwColorPicker>(10, 10, 10, 10);
    p->SetShowNoColor(true);
    p->SetShowDefaultColor(true);
    FForm->SetBounds(100, 100, 320, 260);
    FForm->Show();
    Settle();
    const TRect cr = p->ClientRect();
    const int m = p->Margin(), split = cr.Left + cr.Width() - m;
    const TRect none(cr.Left, cr.Top, cr.Right, cr.Top + m);
    const TRect caption(cr.Left, cr.Top + m + 1, split, cr.Top + 2 * m + 1);
    const TRect swatch(split, cr.Top + m + 1, cr.Right, cr.Top + 2 * m + 1);
    auto click = [&](TPoint at) {
        const TPoint s = p->ClientToScreen(at);
        InputMouseMove(POINT{s.x, s.y});
        FNow += 1000;
        InputMouseButton(POINT{s.x, s.y}, MouseButton::Left, true);
        InputMouseButton(POINT{s.x, s.y}, MouseButton::Left, false);
        Application->ProcessMessages();
        // Away again: the highlight would cover the band's look.
        const TPoint away = FForm->ClientToScreen(TPoint(300, 240));
        InputMouseMove(POINT{away.x, away.y});
        Application->ProcessMessages();
    };
    auto framed = [&](const TRect& r) { return At(p, r.Left, r.Top) == Rgb(clHighlight); };
    p->SetSelectedColor(clRed);
    click(TPoint(caption.Left + 10, caption.Top + 5));
    ASSERT_EQ(p->SelColorIndex(), pcDefault);
    EXPECT_TRUE(framed(swatch));
    EXPECT_FALSE(framed(caption));
    EXPECT_FALSE(framed(none));
    click(TPoint(none.Left + 10, none.Top + 5));
    ASSERT_EQ(p->SelColorIndex(), pcNoColor);
    EXPECT_TRUE(framed(none));
    EXPECT_FALSE(framed(swatch));
}

}  // namespace
