// The tab controls: the region cache and tab data, layout (display area, rows,
// scroller need, mapping for the four sides), selection with its events and
// vetoes, the keyboard, a paint that survives a failing tab, the page control
// with hidden tabs and page order, and the collection tab control's deletes
// and closes.
#include "controls/KwTabs.h"

#include "controls/KwGrafx.h"

#include "platform/StdCtrls.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/win/DockTree.h"
#include "platform/win/Forms.h"

#include "support/ComponentText.h"
#include "support/FormTest.h"

#include <gtest/gtest.h>

#include <functional>

#include <map>
#include <string>
#include <vector>

namespace {

// The caller owns the region it gets back: either a cache takes it over, or the test frees it with
// DeleteObject as it does with the offered one below.
HRGN Region() { return CreateRectRgn(0, 0, 5, 5); }
// GetRgnBox returns 0 for a handle that names no region and a nonzero region kind otherwise, even
// for an empty region. A region that has been deleted therefore reads as dead, as long as its
// handle value has not been given to a newer object in between.
bool Alive(HRGN r) {
    RECT box;
    return r && GetRgnBox(r, &box) != 0;
}

TEST(KwTabData, RegionCacheKeepsTheMostRecentAndOwnsItsRegions) {
    TKwTabRegionCache cache;
    EXPECT_EQ(cache.Find(TRect(0, 0, 1, 1)), nullptr);
    HRGN first = Region(), second = Region();
    // A new cache holds one entry, so the second add pushes the first one out. The two rectangles
    // differ in their bottom edge alone, 10 against 11, so a lookup that compared anything less
    // than all four edges would confuse them.
    cache.Add(TRect(0, 0, 10, 10), first);
    cache.Add(TRect(0, 0, 10, 11), second);
    EXPECT_EQ(cache.Count(), 1);
    EXPECT_EQ(cache.Find(TRect(0, 0, 10, 10)), nullptr);
    EXPECT_EQ(cache.Find(TRect(0, 0, 10, 11)), second);

    // A region offered for a rectangle already cached is not taken over: it
    // stays alive for its caller to free, and the cached one stays.
    HRGN offered = Region();
    cache.Add(TRect(0, 0, 10, 11), offered);
    EXPECT_EQ(cache.Find(TRect(0, 0, 10, 11)), second);
    EXPECT_TRUE(Alive(second));
    EXPECT_TRUE(Alive(offered));
    DeleteObject(offered);

    // With -1 nothing is pushed out. The entry kept from above and the five added here make the 6
    // counted after the loop. The rectangles differ in Left alone, so each one is a key of its
    // own.
    cache.SetCapacity(-1);
    std::vector<HRGN> regions;
    for (int i = 0; i < 5; ++i) {
        regions.push_back(Region());
        cache.Add(TRect(i, 0, 20, 20), regions.back());
    }
    EXPECT_EQ(cache.Count(), 6);
    // Lowering the capacity trims the cache at once, oldest entries first. Of the six entries only
    // those added with i = 3 and i = 4 remain, and the survivor's region must still be alive,
    // since the cache frees regions as it drops them.
    cache.SetCapacity(2);
    EXPECT_EQ(cache.Count(), 2);
    EXPECT_EQ(cache.Find(TRect(4, 0, 20, 20)), regions[4]);
    EXPECT_EQ(cache.Find(TRect(3, 0, 20, 20)), regions[3]);
    EXPECT_TRUE(Alive(regions[4]));
    // The values 0 and -2 lie on either side of -1, the one negative value allowed. Reaching
    // ADD_FAILURE means that nothing was thrown. The check after the loop shows that a refused
    // value leaves the capacity at 2.
    for (int bad : {0, -2}) {
        try {
            cache.SetCapacity(bad);
            ADD_FAILURE() << bad;
        } catch (const EKwTabControlError& e) {
            EXPECT_EQ(e.Message, "Capacity must be -1 (to cache all regions) or > 0");
        }
    }
    EXPECT_EQ(cache.Capacity(), 2);
}

TEST(KwTabData, ListsCachesAndRectangles) {
    TKwTabDataList list;
    // The list is handed objects made with new and the test deletes none of them. Row and RawRect
    // get values other than their defaults, so that the copy further down can show they are not
    // carried over.
    for (const char* c : {"a", "b", "c"}) {
        auto* d = new TKwTabData;
        d->Caption = c;
        d->RawRect = TRect(1, 2, 3, 4);
        d->Row = 2;
        list.Add(d);
    }
    // This one lives on the stack and was not added, so Remove has to answer -1 and leave it
    // alone; deleting it would free memory that did not come from new.
    TKwTabData stranger;
    EXPECT_EQ(list.Remove(&stranger), -1);
    // Moving an entry onto its own place changes nothing. Moving 0 to 2 takes the entry out and
    // puts it in at the end, so a, b, c becomes b, c, a, which is why the copy below starts with
    // b.
    list.Move(2, 2);
    EXPECT_EQ(list.Items(2)->Caption, "c");
    list.Move(0, 2);
    EXPECT_EQ(list.Items(2)->Caption, "a");
    auto copy = std::make_unique<TKwTabDataList>();
    {
        // The source is gone before the copy is looked at, so Assign has to make tab data of its
        // own; sharing pointers would leave the copy with dangling ones. The caption travels
        // through both assignments, while the layout results RawRect and Row start again from
        // zero.
        TKwTabDataList source;
        source.Assign(&list);
        copy->Assign(&source);
    }
    EXPECT_EQ(copy->Count(), 3);
    EXPECT_EQ(copy->Items(0)->Caption, "b");
    EXPECT_EQ(copy->Items(0)->RawRect, TRect());
    EXPECT_EQ(copy->Items(0)->Row, 0);

    TKwTextExtentCache extents;
    // The lookup ignores case: the extent stored for "Hello" is found as "HELLO". A text that is
    // not stored gives false.
    extents.Add("Hello", TSize{10, 5});
    TSize s{0, 0};
    EXPECT_TRUE(extents.Find("HELLO", s));
    EXPECT_EQ(s.cx, 10);
    EXPECT_FALSE(extents.Find("other", s));

    // A rectangle is null when all four edges are zero. One with no width but a bottom of 1 is
    // empty and yet not null. The rectangle with its corners swapped is put in order first, to 0,
    // 0, 10, 10, so x = 5 is inside and x = 10 is not: the right edge is excluded.
    EXPECT_FALSE(IsNullRect(TRect(0, 0, 0, 1)));
    EXPECT_TRUE(IsNullRect(TRect()));
    EXPECT_TRUE(PtInNormalizedRect(TRect(10, 10, 0, 0), TPoint(5, 5)));
    EXPECT_FALSE(PtInNormalizedRect(TRect(10, 10, 0, 0), TPoint(10, 5)));
}

// The changing, change, click and page handlers write to one shared log, so a test can check the
// order across events and not just that they came. The flags are the answers given back to the
// control, and a failTab of -1 matches no tab. The object must outlive the control's use of its
// handlers.
struct TabEvents : TObject {
    std::vector<std::string> log;
    bool allow = true;
    bool allowClose = true;
    int failTab = -1;
    // The answer is written on each call, so setting allow to false turns the next selection into
    // a vetoed one. The call is logged before that, which is why a veto still leaves its
    // "changing" line.
    void Changing(TObject*, int i, bool& ok) {
        log.push_back("changing " + std::to_string(i));
        ok = allow;
    }
    void Changed(TObject*) { log.push_back("change"); }
    void Clicked(TObject*) { log.push_back("click"); }
    void PageChanged(TObject*) { log.push_back("page"); }
    void Close(TObject*, bool& ok) { ok = allowClose; }
    bool fillTabs = false;
    std::map<int, TRect> painted;
    // The failure comes before anything is drawn or recorded, so a failing tab has no entry in
    // painted. With fillTabs off the handler leaves handled as it was; with it on, it fills the
    // rectangle it was given and reports the background as done.
    void PaintTab(TObject*, TCanvas* c, int i, TRect r, bool& handled) {
        if (i == failTab) throw Exception("broken handler");
        if (!fillTabs) return;
        c->Brush()->SetColor(clFuchsia);
        c->FillRect(r);
        painted[i] = r;
        handled = true;
    }
};

class KwTabsTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        // The form has no border, so its client area starts at its own top left corner. A control
        // placed at 0, 0 then has the same coordinates as the form's window, and several tests
        // pass tab positions straight to GetWindowPixel on the form.
        FForm = NewForm<TForm>(nullptr);
        FForm->SetBorderStyle(bsNone);
        FForm->SetBounds(0, 0, 500, 400);
        FForm->Show();
        Settle();
    }
    // The form owns the control, so a test need not delete it. Tests that build one per case do
    // delete it, because they all sit at 0, 0 and would cover one another. The layout is worked
    // out before returning; after changing a property that moves tabs, call CheckCalcNeeded or let
    // a paint run before reading positions.
    TKwTabControl* Tabs(std::initializer_list<const char*> captions, int w = 312, int h = 308) {
        auto* t = new TKwTabControl(FForm);
        t->SetParent(FForm);
        t->SetBounds(0, 0, w, h);
        for (const char* c : captions) t->Tabs()->Add()->SetCaption(c);
        t->CheckCalcNeeded();
        return t;
    }
    // The point is in the control's own coordinates and is turned into screen coordinates, which
    // the input calls take. Moving the clock on by a second first keeps two calls in a row from
    // being taken for a double click.
    void ClickAt(TControl* c, TPoint p) {
        FNow += 1000;
        const TPoint s = c->ClientToScreen(p);
        InputMouseMove(POINT{s.x, s.y});
        InputMouseButton(POINT{s.x, s.y}, MouseButton::Left, true);
        InputMouseButton(POINT{s.x, s.y}, MouseButton::Left, false);
        Application->ProcessMessages();
    }
    static TPoint Centre(const TRect& r) { return TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2); }
};

TEST_F(KwTabsTest, ChildrenGetTheCardArea) {
    TKwTabControl* t = Tabs({"General"});
    t->SetTabHeight(19);
    t->CheckCalcNeeded();
    EXPECT_EQ(t->FixedDimension(), 19);
    // From 312 by 308 with a strip of 19, the children get one pixel less at the left and below
    // the strip (1 and 19 + 1 = 20) and three less at the right and bottom (309 and 305). Those
    // three match the frame line and the two shadow lines looked for in the paint tests.
    EXPECT_EQ(t->GetDisplayRect(), TRect(1, 20, 309, 305));
    auto* child = new TPanel(FForm);
    child->SetParent(t);
    child->SetAlign(alClient);
    EXPECT_EQ(child->BoundsRect(), TRect(1, 20, 309, 305));
    t->SetShowCard(false);
    t->CheckCalcNeeded();
    // Without a card the children's area is one pixel in size and lies outside the control, so an
    // aligned child is not seen, while the rectangle still has its edges in order.
    EXPECT_EQ(t->GetDisplayRect(), TRect(-2, -2, -1, -1));
}

TEST_F(KwTabsTest, TabsMapOntoEverySide) {
    TKwTabControl* t = Tabs({"One", "Two"}, 300, 200);
    const TRect top = t->CalcMappedTabRect(0);
    EXPECT_EQ(top.Top, 0);
    EXPECT_LT(top.Left, t->CalcMappedTabRect(1).Left) << "top tabs run left to right";
    t->SetTabOrientation(toBottom);
    t->CheckCalcNeeded();
    // The mapped far edge is the control's last pixel, 199 of a height of 200, and not one past
    // it. The right side below gives 299 of 300 in the same way, so these rectangles are to be
    // read with their far edges included.
    EXPECT_EQ(t->CalcMappedTabRect(0).Bottom, 199);
    t->SetTabOrientation(toLeft);
    t->CheckCalcNeeded();
    const TRect left0 = t->CalcMappedTabRect(0), left1 = t->CalcMappedTabRect(1);
    EXPECT_EQ(left0.Left, 0);
    EXPECT_GT(left0.Top, left1.Top) << "left tabs run upward from the bottom";
    t->SetTabOrientation(toRight);
    t->CheckCalcNeeded();
    EXPECT_EQ(t->CalcMappedTabRect(0).Right, 299);
    EXPECT_LT(t->CalcMappedTabRect(0).Top, t->CalcMappedTabRect(1).Top) << "right tabs run downward";
    // Reversing changes the end the tabs start from and not the side they are on. The first tab on
    // the right was above the second and is now below it.
    t->SetTabSequence(tsReverse);
    t->CheckCalcNeeded();
    EXPECT_GT(t->CalcMappedTabRect(0).Top, t->CalcMappedTabRect(1).Top) << "the reverse sequence starts at the far end";
}

// With the current tab bold, every tab is measured bold, the default width
// too: a caption narrower than the sample ("A", or "AAA" for round corners)
// gets the width the sample's own tab has (no image margin beside it).
TEST_F(KwTabsTest, BoldTabsAreNeverNarrowerThanTheBoldSample) {
    for (TKwTabStyle style : {tsSingleSlant, tsRoundCorners}) {
        // The sample is itself the middle tab, so one control gives both the wanted width and the
        // widths to compare. No number that depends on the font has to be written down.
        const char* sample = style == tsRoundCorners ? "AAA" : "A";
        TKwTabControl* t = Tabs({"i", sample, "i"}, 300, 200);
        t->SetTabStyle(style);
        t->SetBoldCurrentTab(true);
        t->SetImageMargin(0);
        t->CheckCalcNeeded();
        Settle();
        const TRect r0 = t->CalcMappedTabRect(0), r1 = t->CalcMappedTabRect(1), r2 = t->CalcMappedTabRect(2);
        EXPECT_EQ(r0.Width(), r1.Width()) << sample;
        EXPECT_EQ(r2.Width(), r1.Width()) << sample;
        EXPECT_EQ(r2.Left - r1.Left, r1.Left - r0.Left) << sample << ": later tabs do not shift";
        delete t;
    }
}

TEST_F(KwTabsTest, TooManyTabsNeedTheScrollerOrRows) {
    TKwTabControl* t = Tabs({"Thermostabilization", "Heat load one", "Heat load two", "Thermistor"}, 200, 150);
    EXPECT_TRUE(t->ScrollerNeeded());
    EXPECT_TRUE(t->TabInView(0));
    EXPECT_FALSE(t->TabInView(3));
    // Selecting tab 3 has to scroll the strip on, so the first tab in view is no longer tab 0.
    // Widening the control afterwards takes away the need for a scroller.
    t->SetTabIndex(3);
    EXPECT_TRUE(t->TabInView(3)) << "a selected tab is scrolled into view";
    EXPECT_GT(t->FirstTabInView(), 0);
    t->SetWidth(1200);
    t->CheckCalcNeeded();
    EXPECT_FALSE(t->ScrollerNeeded());

    t->SetWidth(200);
    t->SetMultiLine(true);
    t->SetAlignTabs(true);
    t->CheckCalcNeeded();
    EXPECT_FALSE(t->ScrollerNeeded());
    EXPECT_GE(t->RowExtent(), 2);
    EXPECT_LE(t->RowExtent(), 4) << "never more rows than tabs";
    // Each further row costs the strip one indent, and the rows share the length that is left.
    // With an indent of 5, three rows would each be 10 shorter than the strip. The margin keeps
    // its default here and is not part of the sum.
    const int u = t->IndexWidth() - (t->RowExtent() - 1) * t->RowIndent();
    for (int row = 0; row < t->RowExtent(); ++row) {
        // The start values lie beyond what a tab can have, so the first tab found in the row
        // replaces both. A row without tabs would leave right far below left and fail the
        // comparison.
        int right = -1, left = 1 << 30;
        for (int i = 0; i < t->TabCount(); ++i) {
            const TKwTabData* d = t->TabDataList()->Items(i);
            if (d->Row != row) continue;
            right = std::max(right, d->RawRect.Right);
            left = std::min(left, d->RawRect.Left);
        }
        EXPECT_EQ(right - left, u) << "row " << row << " fills the strip";
    }
    // The selected tab's row moves to the front.
    int back = -1;
    // The loop finds a tab in the rearmost row, the one with the highest row number. The assertion
    // after it keeps -1 from being used as an index. Selecting that tab has to renumber the rows
    // so that its own becomes row 0, the one next to the card.
    for (int i = 0; i < t->TabCount(); ++i)
        if (t->TabDataList()->Items(i)->Row == t->RowExtent() - 1) back = i;
    ASSERT_GE(back, 0);
    t->SetTabIndex(back);
    EXPECT_EQ(t->TabDataList()->Items(back)->Row, 0);

    // One tab longer than the strip is cut to it and stands alone.
    TKwTabControl* narrow = Tabs({"A very long caption indeed for one tab", "B"}, 80, 150);
    narrow->SetMultiLine(true);
    narrow->CheckCalcNeeded();
    EXPECT_LE(narrow->TabDataList()->Items(0)->RawRect.Width(), narrow->IndexWidth());
    EXPECT_EQ(narrow->RowExtent(), 2);
}

// Rows break where a tab reaches U = strip length - 2 * Margin (less an indent
// per further row), the margin counted once at each end, not added to U.
TEST_F(KwTabsTest, MultiLineRowsBreakAtTheStripLessBothMargins) {
    {
        TKwTabControl* wide = Tabs({"Thermostabilization", "Heat load one", "Heat load two", "Thermistor"}, 1200, 150);
        std::vector<int> lengths;
        for (int i = 0; i < 4; ++i) lengths.push_back(wide->TabDataList()->Items(i)->RawRect.Width());
        // The table below holds for exactly these text widths. If the font measures differently,
        // the test stops here with the widths in view and does not go on to report rows that were
        // worked out for other lengths.
        ASSERT_EQ(lengths, (std::vector<int>{120, 93, 92, 79})) << "the lengths the rows below are worked out from";
        ASSERT_EQ(wide->GetTabOffset(wide->FixedDimension()), 9);
        ASSERT_EQ(wide->RowIndent(), 5);
        delete wide;
    }
    // Tab 2 is 92 long and the slant offset is 9, so a tab following it in the same row starts at
    // 92 - 9 + 1 = 84. A margin of 3 moves that to 87 and one of 6 to 90. A last tab alone in its
    // row starts at the margin itself, which gives the 3 and the 6.
    const struct {
        int Margin, Width;
        std::vector<int> Rows;   // of each tab
        int LastLeft;            // the last tab's left end
    } cases[] = {
        {0, 189, {0, 1, 2, 2}, 84}, {0, 230, {0, 0, 1, 1}, 84}, {3, 189, {0, 1, 2, 2}, 87},
        {3, 200, {0, 1, 1, 2}, 3},  {6, 189, {0, 1, 2, 3}, 6},  {6, 200, {0, 1, 2, 2}, 90},
        {6, 230, {0, 1, 1, 2}, 6},  {6, 260, {0, 0, 1, 1}, 90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "margin " << c.Margin << " width " << c.Width);
        TKwTabControl* t = Tabs({"Thermostabilization", "Heat load one", "Heat load two", "Thermistor"}, c.Width, 150);
        t->SetMultiLine(true);
        t->SetMargin(c.Margin);
        t->CheckCalcNeeded();
        std::vector<int> rows;
        for (int i = 0; i < 4; ++i) rows.push_back(t->TabDataList()->Items(i)->Row);
        EXPECT_EQ(rows, c.Rows);
        // Rows are filled in tab order, so the last tab is in the highest row and the number of
        // rows is that row plus one.
        EXPECT_EQ(t->RowExtent(), c.Rows.back() + 1);
        EXPECT_EQ(t->TabDataList()->Items(3)->RawRect.Left, c.LastLeft);
        delete t;
    }
}

// Only a line's first accelerator marker counts, in the measure as in the
// drawing: the tab is as wide as the text it shows.
TEST_F(KwTabsTest, CaptionsMeasureAsTheyAreDrawn) {
    TKwTabControl* t = Tabs({"A&&B&C"}, 300, 100);
    // The bitmap lends a canvas with the control's font, so the expected widths and the control's
    // own come from the same text measure.
    TBitmap scratch;
    scratch.SetSize(1, 1);
    scratch.Canvas()->SetFont(t->Font());
    auto width = [&](const char* s) { return static_cast<int>(scratch.Canvas()->TextExtent(s).cx); };
    // Each pair is a caption and the text it shows. In "A&&B&C" the doubled marker becomes one
    // ampersand and, being the first marker, leaves the later one as plain text. In "A&B&&C" the
    // first marker is used up at B, so both later ampersands show. A marker at the end of the line
    // marks nothing and stays.
    const std::pair<const char*, const char*> shown[] = {
        {"A&&B&C", "A&B&C"}, {"A&B&C", "AB&C"}, {"&&AB", "&AB"}, {"AB&", "AB&"}, {"A&B&&C", "AB&&C"}, {"ABC", "ABC"},
    };
    for (const auto& [caption, text] : shown) EXPECT_EQ(t->CalcTextExtent(caption).cx, width(text)) << caption;
    const TRect face = t->CalcTabFaceRect(t->CalcMappedTabRect(0));
    EXPECT_GE(face.Width(), width("A&B&C")) << "the tab holds the text it draws";
}

TEST_F(KwTabsTest, SelectionAsksFirstAndReportsOnce) {
    TKwTabControl* t = Tabs({"One", "Two", "Three"});
    TabEvents e;
    t->OnChanging = TKwTabChangingEvent(&e, &TabEvents::Changing);
    t->OnChange = TNotifyEvent(&e, &TabEvents::Changed);
    t->OnTabClick = TNotifyEvent(&e, &TabEvents::Clicked);
    // This selection raises events too. The log is cleared after it so that the click below is
    // judged alone.
    t->SetTabIndex(0);
    e.log.clear();
    ClickAt(t, Centre(t->CalcMappedTabRect(1)));
    // The question comes first, then the change, then the click. When the answer is no, the
    // sequence ends after "changing 2": neither a change nor a click is reported and tab 1 stays
    // selected.
    EXPECT_EQ(e.log, (std::vector<std::string>{"changing 1", "change", "click"}));
    e.log.clear();
    e.allow = false;
    ClickAt(t, Centre(t->CalcMappedTabRect(2)));
    EXPECT_EQ(t->TabIndex(), 1);
    EXPECT_EQ(e.log, std::vector<std::string>{"changing 2"});
    e.allow = true;
    e.log.clear();
    // An index past the last tab is taken as no selection, -1, and not cut to the last tab. It
    // happens silently: even the question is not asked.
    t->SetTabIndex(99);
    EXPECT_EQ(t->TabIndex(), -1);
    EXPECT_TRUE(e.log.empty());
}

TEST_F(KwTabsTest, ArrowKeysSkipDisabledTabs) {
    TKwTabControl* t = Tabs({"One", "Two", "Three"});
    // With the middle tab disabled, Right goes from 0 straight to 2. Home and End then look for
    // the first and last enabled tab, which here are 0 and 2.
    t->Tabs()->Items(1)->SetEnabled(false);
    t->SetTabIndex(0);
    t->SetFocus();
    Word key = VK_RIGHT;
    TMessage m{WM_KEYDOWN, VK_RIGHT, 0, 0};
    t->Perform(WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(t->TabIndex(), 2);
    t->Perform(WM_KEYDOWN, VK_HOME, 0);
    EXPECT_EQ(t->TabIndex(), 0);
    t->Perform(WM_KEYDOWN, VK_END, 0);
    EXPECT_EQ(t->TabIndex(), 2);
    t->SetTabOrientation(toLeft);
    t->CheckCalcNeeded();
    t->SetTabIndex(0);
    t->Perform(WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(t->TabIndex(), 2) << "on the left, Up goes to the next tab";
    (void)key;
    (void)m;
    // With no enabled tab left, the search for the next one has to come to an end and leave the
    // selection as it is. A search that stopped only at an enabled tab would go round for ever.
    for (int i = 0; i < 3; ++i) t->Tabs()->Items(i)->SetEnabled(false);
    t->CheckCalcNeeded();
    const int before = t->TabIndex();
    t->Perform(WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(t->TabIndex(), before);
}

// With no tab selected, the key toward the next tab selects the first one and
// the key toward the previous tab wraps round to the last one.
TEST_F(KwTabsTest, ArrowKeysFromNoSelectionStartAtEitherEnd) {
    struct Case {
        TKwTabOrientation orientation;
        TKwTabSequence sequence;
        WORD key;
        int selected;
    };
    // With four tabs, the next tab from -1 is 0 and the previous one wraps to 3. A reversed strip
    // swaps Left and Right. On the left side the tabs run upward, so Up means next; on the right
    // side they run downward, so Up means previous.
    const Case cases[] = {
        {toTop, tsStandard, VK_RIGHT, 0}, {toTop, tsStandard, VK_LEFT, 3},  {toTop, tsStandard, VK_UP, 3},
        {toTop, tsReverse, VK_LEFT, 0},   {toTop, tsReverse, VK_RIGHT, 3},  {toBottom, tsStandard, VK_DOWN, 0},
        {toLeft, tsStandard, VK_UP, 0},   {toLeft, tsStandard, VK_DOWN, 3}, {toRight, tsStandard, VK_UP, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "orientation " << int(c.orientation) << " sequence " << int(c.sequence)
                                        << " key " << c.key);
        TKwTabControl* t = Tabs({"One", "Two", "Three", "Four"});
        t->SetTabOrientation(c.orientation);
        t->SetTabSequence(c.sequence);
        t->SetTabIndex(-1);
        t->SetFocus();
        Settle();
        // These keys go in through the input queue and reach whichever control has the focus.
        // Without this check a missing focus would show up as a wrong selection.
        ASSERT_TRUE(t->Focused());
        InputKey(c.key, true);
        InputKey(c.key, false);
        Settle();
        EXPECT_EQ(t->TabIndex(), c.selected);
        delete t;
    }
}

// The area beside the tabs follows the parent's colour until the control is
// given a colour of its own; giving it the colour it already shows changes nothing.
TEST_F(KwTabsTest, TheBackgroundFollowsTheParentUntilGivenAnotherColour) {
    TKwTabControl* t = Tabs({"One"}, 300, 100);
    // The window is read and not the control's state, so outstanding painting has to be finished
    // first. With one short tab in a strip 300 wide, x = 250 is well clear of it.
    auto beside = [&] {   // a pixel of the strip right of the only tab
        Settle();
        return GetWindowPixel(FForm->Handle(), 250, 5);
    };
    auto rgb = [](TColor c) { return static_cast<COLORREF>(ColorToRGB(c)); };
    FForm->SetColor(clAqua);
    EXPECT_EQ(beside(), rgb(clAqua));
    // Setting the colour it already shows must not count as giving it one of its own. If it did,
    // the flag would drop here and the strip would stay aqua when the form turns yellow below.
    t->SetBackgroundColor(clAqua);   // the colour it already shows
    EXPECT_TRUE(t->ParentBackgroundColor());
    FForm->SetColor(clYellow);
    EXPECT_EQ(beside(), rgb(clYellow));
    t->SetBackgroundColor(clRed);
    EXPECT_FALSE(t->ParentBackgroundColor());
    FForm->SetColor(clLime);
    EXPECT_EQ(beside(), rgb(clRed));
    // Going back to the parent's colour takes up the form's present colour, lime, at once. The red
    // it had is dropped without waiting for the form to change again.
    t->SetParentBackgroundColor(true);
    EXPECT_EQ(beside(), rgb(clLime));
}

// Read from a form, a tab control that follows its parent's colour takes
// the colour the form was read with, without waiting for the next change.
TEST_F(KwTabsTest, AControlReadFromAFormFollowsItsParentsColour) {
    // Neither text names a background colour, so whatever the control shows must come from the
    // form around it. The page control names its active page before the sheet itself has been
    // read, so that reference can be filled in only once the sheet exists.
    const struct {
        const char* name;
        const char* control;
    } cases[] = {
        {"tab control", R"(  object T: TKwTabControl
    Left = 0
    Top = 0
    Width = 300
    Height = 100
    Tabs = <
      item
        Caption = 'One'
      end>
  end
)"},
        {"page control", R"(  object T: TKwPageControl
    Left = 0
    Top = 0
    Width = 300
    Height = 100
    ActivePage = S
    object S: TKwTabSheet
      Caption = 'One'
    end
  end
)"},
    };
    for (const auto& c : cases) {
        // The form's own lines come first and the control's block is put in before the closing
        // "end". The colour is thus read before the control that has to follow it.
        const std::string text = std::string("object Read: TForm\n  Left = 0\n  Top = 0\n  Width = 400\n"
                                             "  Height = 300\n  BorderStyle = bsNone\n  Color = clYellow\n") +
                                 c.control + "end\n";
        auto* form = NewForm<TForm>(nullptr);
        FOwned.push_back(form);
        ComponentFromText(text, form);
        form->Show();
        Settle();
        auto* t = dynamic_cast<TKwCustomTabControl*>(form->FindComponent("T"));
        ASSERT_TRUE(t) << c.name;
        EXPECT_TRUE(t->ParentBackgroundColor()) << c.name;
        EXPECT_EQ(t->BackgroundColor(), clYellow) << c.name;
        EXPECT_EQ(GetWindowPixel(form->Handle(), 250, 5), static_cast<COLORREF>(ColorToRGB(clYellow)))
            << c.name << ": the strip beside the tab";
        delete form;
    }
}

// A paint handler that fails ends the paint and its error reaches the
// application's handler, once per paint; the tab's clipping does not outlive
// the failure, so the next paint draws every tab whole.
struct ReportedErrors : TObject {
    std::vector<std::string> messages;
    // The message is copied into a string because the exception need not live on after the handler
    // returns.
    void Report(TObject*, Exception* e) { messages.push_back(e->Message.c_str()); }
};

TEST_F(KwTabsTest, AFailingTabPaintReachesTheApplicationsHandler) {
    TKwTabControl* t = Tabs({"One", "Two", "Three"});
    TabEvents e;
    e.failTab = 1;
    e.fillTabs = true;
    t->OnPaintTabBackground = TKwPaintTabBackgroundEvent(&e, &TabEvents::PaintTab);
    ReportedErrors errors;
    // The application's handler is shared by the whole program, while errors lives on this test's
    // stack. The old handler is put back further down, and only non-fatal checks stand in between,
    // so that line is reached even when one of them fails.
    const TExceptionEvent saved = Application->OnException;
    Application->OnException = TExceptionEvent(&errors, &ReportedErrors::Report);
    t->Invalidate();
    Settle();
    // Half a second passes and messages are handled again. The failed paint must not be tried and
    // reported a second time just because time goes by, so the list still holds one message.
    FNow += 500;
    Settle();
    EXPECT_EQ(errors.messages, std::vector<std::string>{"broken handler"});
    EXPECT_EQ(e.painted.count(1), 0u);
    e.failTab = -1;
    e.painted.clear();
    t->Invalidate();
    Settle();
    Application->OnException = saved;
    EXPECT_EQ(errors.messages.size(), 1u);
    for (int tab : {0, 1, 2}) {
        SCOPED_TRACE("tab " + std::to_string(tab));
        EXPECT_EQ(e.painted.count(tab), 1u);
        const TRect r = t->CalcMappedTabRect(tab);
        int fuchsia = 0;
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x)
                if (GetWindowPixel(FForm->Handle(), x, y) == static_cast<COLORREF>(ColorToRGB(clFuchsia))) ++fuchsia;
        // A tab's rectangle is larger than its slanted shape, and neighbours overlap it, so a full
        // count cannot be asked for. More than a third in the handler's colour is enough to tell a
        // tab drawn whole from one drawn under another tab's clipping.
        EXPECT_GT(fuchsia, r.Width() * r.Height() / 3);
    }
}

// Tabs added in the form designer are named after their place; tabs added at
// run time or read from a stream keep their own captions.
TEST_F(KwTabsTest, TabsAddedInTheDesignerAreNamedAfterTheirPlace) {
    // The state flag is not open to callers from outside the class, so a derived class sets it.
    // Everything else is the ordinary tab control.
    struct TDesignTabs : TKwTabControl {
        using TKwTabControl::TKwTabControl;
        void Design() { SetComponentStateFlag(csDesigning, true); }
    };
    TDesignTabs designed(nullptr);
    EXPECT_EQ(designed.Tabs()->Add()->Caption(), "") << "at run time";
    designed.Design();
    // The first tab was added before design mode and has no caption, but it still takes a place.
    // The next ones are therefore named Tab2, Tab3 and Tab4.
    for (int i = 2; i <= 4; ++i) EXPECT_EQ(designed.Tabs()->Add()->Caption(), "Tab" + std::to_string(i));

    TDesignTabs read(nullptr);
    // Design mode is on during the reading too. The item without a caption shows that it is the
    // reading, and not the missing flag, that keeps the naming away.
    read.Design();
    ComponentFromText("object T: TKwTabControl\n  Tabs = <\n    item\n      Caption = 'Coolers'\n    end\n    item\n    end>\nend\n",
                      &read);
    ASSERT_EQ(read.Tabs()->Count(), 2);
    EXPECT_EQ(read.Tabs()->Items(0)->Caption(), "Coolers");
    EXPECT_EQ(read.Tabs()->Items(1)->Caption(), "") << "a stored empty caption stays empty";
}

TEST_F(KwTabsTest, CollectionDeletesReportOnceAndClosesTwice) {
    TKwTabControl* t = Tabs({"a", "b", "c"});
    TabEvents e;
    t->OnChange = TNotifyEvent(&e, &TabEvents::Changed);
    t->SetTabIndex(2);
    e.log.clear();
    // Deleting the selected last tab moves the selection back to the new last one, 1. Deleting the
    // selected first tab leaves the index at 0, which now means the tab that moved up. With the
    // last tab gone the index is -1.
    t->Tabs()->Delete(2);
    EXPECT_EQ(t->TabIndex(), 1);
    t->SetTabIndex(0);
    t->Tabs()->Delete(0);
    EXPECT_EQ(t->TabIndex(), 0);
    t->Tabs()->Delete(0);
    EXPECT_EQ(t->TabIndex(), -1);

    TKwTabControl* c = Tabs({"x", "y", "z"});
    c->OnChange = TNotifyEvent(&e, &TabEvents::Changed);
    c->SetTabIndex(1);
    e.log.clear();
    c->CloseActiveTab();
    EXPECT_EQ(c->Tabs()->Count(), 3) << "nothing closes without an OnClose that allows it";
    // Closing needs a handler that agrees; with none set the call does nothing and logs nothing.
    // The log therefore holds two changes from this one close and none from the attempt before it.
    c->OnClose = TKwTabCloseEvent(&e, &TabEvents::Close);
    c->CloseActiveTab();
    EXPECT_EQ(c->Tabs()->Count(), 2);
    EXPECT_EQ(e.log, (std::vector<std::string>{"change", "change"})) << "the delete's change, then the close's";

    c->Tabs()->Items(0)->SetVisible(false);
    c->CheckCalcNeeded();
    EXPECT_FALSE(c->TabInView(0));
    // A hidden item keeps its entry in the tab data, so item indexes and tab indexes stay the same
    // here. The page control tested below is different: there a hidden page has no tab at all and
    // TabCount goes down.
    EXPECT_EQ(c->TabDataList()->Count(), 2);
}

// --- page control ----------------------------------------------------------------

class TPageForm : public TForm {
    // A form class with its own published names, so that the form text below can be read into its
    // pointers. Changes counts OnChange calls and shows whether loading stayed quiet.
    KW_CLASS(TPageForm, TForm)
public:
    explicit TPageForm(TComponent* AOwner) : TForm(AOwner) {}
    TKwPageControl* Pages = nullptr;
    TKwTabSheet* TabSheet1 = nullptr;
    TKwTabSheet* TabSheet2 = nullptr;
    TEdit* Edit1 = nullptr;
    int Changes = 0;
    void PagesChange(TObject*) { ++Changes; }
};

}  // namespace

KW_IMPLEMENT_CLASS(TPageForm)
void TPageForm::DescribeClass(TClassBuilder<TPageForm>& c) {
    // These names have to match the form text below: the objects Pages, TabSheet1, TabSheet2 and
    // Edit1, and the handler in "OnChange = PagesChange". A rename has to be made in both places,
    // or the pointer stays null or the event unbound.
    c.Field("Pages", &TPageForm::Pages);
    c.Field("TabSheet1", &TPageForm::TabSheet1);
    c.Field("TabSheet2", &TPageForm::TabSheet2);
    c.Field("Edit1", &TPageForm::Edit1);
    c.Method("PagesChange", &TPageForm::PagesChange);
}

namespace {

// The registration runs while the program's globals are being set up, before any test body, so the
// text is there when a test makes a TPageForm. ActivePage and TabIndex both name the second page,
// and they stand before the sheets they refer to.
const bool gPageForm = RegisterFormResource("TPageForm", R"(object PageForm: TPageForm
  BorderStyle = bsNone
  ClientWidth = 400
  ClientHeight = 300
  object Pages: TKwPageControl
    Left = 0
    Top = 0
    Width = 400
    Height = 300
    ActivePage = TabSheet2
    Align = alClient
    TabIndex = 1
    FixedDimension = 19
    OnChange = PagesChange
    object TabSheet1: TKwTabSheet
      Caption = 'Constants'
    end
    object TabSheet2: TKwTabSheet
      Caption = 'Wires'
      object Edit1: TEdit
        Left = 8
        Top = 8
        Width = 60
        Height = 21
      end
    end
  end
end
)");

TEST_F(KwTabsTest, PageControlComesUpOnItsStoredPageQuietly) {
    auto* form = NewForm<TPageForm>(nullptr);
    FOwned.push_back(form);
    ASSERT_NE(form->Pages, nullptr);
    EXPECT_EQ(form->Pages->PageCount(), 2);
    EXPECT_EQ(form->Pages->ActivePage(), form->TabSheet2);
    EXPECT_EQ(form->Pages->TabIndex(), 1);
    EXPECT_TRUE(form->TabSheet2->Visible());
    EXPECT_FALSE(form->TabSheet1->Visible());
    EXPECT_EQ(form->Edit1->Parent(), form->TabSheet2);
    EXPECT_EQ(form->Changes, 0) << "no OnChange while loading";
    // Loading had to stay silent, while the same change made afterwards counts once. The sheets
    // swap visibility with it, since one page is shown at a time.
    form->Pages->SetActivePage(form->TabSheet1);
    EXPECT_EQ(form->Changes, 1);
    EXPECT_TRUE(form->TabSheet1->Visible());
    EXPECT_FALSE(form->TabSheet2->Visible());

    // The form is written in binary and turned back into text to see what was stored. The stored
    // active page is the one chosen above and not the one the form was loaded with, and the sheets
    // are written in page order.
    TMemoryStream bin;
    {
        TWriter w(&bin);
        w.WriteRootComponent(form);
    }
    bin.SetPosition(0);
    TStringStream text{AnsiString()};
    ObjectBinaryToText(&bin, &text);
    std::string out = text.DataString().str();
    std::erase(out, '\r');
    EXPECT_NE(out.find("ActivePage = TabSheet1"), std::string::npos) << out;
    EXPECT_NE(out.find("FixedDimension = "), std::string::npos);
    EXPECT_LT(out.find("object TabSheet1"), out.find("object TabSheet2"));
}

// A page control read from a form makes the buttons of its strip as it lays
// itself out at the end of loading, while its pages are being fitted to it:
// a strip too narrow for its tabs (the scroller), the close button and the
// menu button each come up with the form.
TEST_F(KwTabsTest, AFormWhosePageControlShowsTheButtonsOfItsStripLoads) {
    // Each case gives an extra property line, a width and the way to fetch the button it should
    // bring up. The scroller needs no property: at 120 pixels the four captions cannot fit.
    struct Case {
        const char* Setting;
        int Width;
        std::function<TControl*(TKwPageControl*)> Button;
    };
    const Case cases[] = {
        {"", 120, [](TKwPageControl* p) -> TControl* { return p->Scroller(); }},
        {"    ShowCloseButton = True\n", 300, [](TKwPageControl* p) -> TControl* { return p->CloseButton(); }},
        {"    ShowMenuButton = True\n", 300, [](TKwPageControl* p) -> TControl* { return p->MenuButton(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Setting);
        std::string text = "object Host: TForm\n  Width = 400\n  Height = 300\n  object P: TKwPageControl\n    Width = " +
                           std::to_string(c.Width) + "\n    Height = 150\n" + c.Setting;
        // The object names are S and the caption's first letter: ST, SH, SW and SC. A caption
        // added to this list has to start with a letter not used yet, or two sheets would share a
        // name.
        for (const char* caption : {"Thermostabilization", "Heat load", "Wires", "Constants"})
            text += std::string("    object S") + caption[0] + ": TKwTabSheet\n      Caption = '" + caption + "'\n    end\n";
        text += "  end\nend\n";
        // The host is read but not shown, so the button has to exist once loading ends and cannot
        // be left to the first paint.
        TForm host(nullptr);
        ComponentFromText(text, &host);
        auto* pages = dynamic_cast<TKwPageControl*>(host.FindComponent("P"));
        ASSERT_NE(pages, nullptr);
        EXPECT_EQ(pages->PageCount(), 4);
        TControl* button = c.Button(pages);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->Parent(), pages);
        EXPECT_TRUE(button->Visible());
    }
}

// A sheet fills its page control's card: its alignment is no property of
// its own, and a form text naming one is refused rather than kept unsaved.
TEST_F(KwTabsTest, ASheetPublishesNoAlignment) {
    // The classes are registered first, so the read error expected below is about the Align line
    // and not about a class name the reader does not know.
    RegisterClasses({TKwPageControl::StaticClass(), TKwTabSheet::StaticClass()});
    TForm host(nullptr);
    EXPECT_THROW(ComponentFromText("object Host: TForm\n  object P: TKwPageControl\n    object S: TKwTabSheet\n"
                                   "      Align = alLeft\n    end\n  end\nend\n",
                                   &host),
                 EReadError);
    TKwTabSheet sheet(nullptr);
    // The sheet reports alClient although it belongs to no page control yet. The value is fixed in
    // the sheet itself; it is merely kept out of the published properties.
    EXPECT_FALSE(IsPublishedProp(&sheet, "Align"));
    EXPECT_EQ(sheet.Align(), alClient);
}

TEST_F(KwTabsTest, HiddenTabsAndPageOrder) {
    auto* pages = new TKwPageControl(FForm);
    pages->SetParent(FForm);
    pages->SetBounds(0, 0, 300, 200);
    TKwTabSheet* sheets[3];
    for (int i = 0; i < 3; ++i) {
        sheets[i] = new TKwTabSheet(FForm);
        sheets[i]->SetCaption(AnsiString(("Page" + std::to_string(i)).c_str()));
        sheets[i]->SetPageControl(pages);
    }
    // Page indexes and tab indexes part here: with the tab of page 1 hidden, page 2 has tab 1 and
    // the control counts two tabs while still having three pages.
    sheets[1]->SetTabVisible(false);
    EXPECT_EQ(pages->TabCount(), 2);
    EXPECT_EQ(sheets[2]->TabIndex(), 1);
    pages->SetActivePage(sheets[0]);
    pages->SelectNextPage(true);
    EXPECT_EQ(pages->ActivePage(), sheets[2]) << "the page without a tab is passed over";
    pages->SelectNextPage(true);
    EXPECT_EQ(pages->ActivePage(), sheets[0]) << "and it wraps around";

    TabEvents e;
    pages->OnPageChange = TNotifyEvent(&e, &TabEvents::PageChanged);
    // Choosing a page directly works even when it has no tab, unlike stepping through the pages,
    // which passed over it. No tab can be selected for it, so TabIndex is -1, and the page change
    // is still reported once.
    pages->SetActivePage(sheets[1]);
    EXPECT_EQ(pages->ActivePage(), sheets[1]);
    EXPECT_EQ(pages->TabIndex(), -1) << "a page without a tab selects no tab";
    EXPECT_EQ(e.log, std::vector<std::string>{"page"});

    // With three pages the range is 0 to 2, and one value from beyond each end is tried. For 5 the
    // message reads "5 is an invalid PageIndex value. PageIndex must be between 0 and 2".
    for (int bad : {5, -1}) {
        try {
            sheets[0]->SetPageIndex(bad);
            ADD_FAILURE();
        } catch (const EKwTabControlError& err) {
            EXPECT_EQ(err.Message, AnsiString(("" + std::to_string(bad) +
                                                 " is an invalid PageIndex value. PageIndex must be between 0 and 2")
                                                    .c_str()));
        }
    }
    EXPECT_THROW(sheets[0]->SetSheetVisible(true), EKwTabControlError);
    // Moving the last sheet to the front makes the order 2, 0, 1. The next lines free sheet 0
    // while it is active: no neighbour takes its place, so two pages remain and none of them is
    // shown.
    sheets[2]->SetPageIndex(0);
    EXPECT_EQ(pages->Pages(0), sheets[2]);

    pages->SetActivePage(sheets[0]);
    delete sheets[0];
    EXPECT_EQ(pages->ActivePage(), nullptr);
    EXPECT_EQ(pages->TabIndex(), -1);
    EXPECT_EQ(pages->PageCount(), 2);
}

// A program that colours a sheet gets a coloured tab, as the form stream
// does: colouring switches coloured tabs on, and the tab shows the colour at
// once, before and after the user picks it.
// A tab's data taken from a sheet by a caller's Assign holds what the sheet's
// tab shows; what knows nothing of sheets still refuses one.
// A tab's data assigned from Source holds its disabled, hidden tab with
// these values; a font still refuses Source.
void ExpectTheTabIn(TPersistent* Source, const char* Caption, TColor Color, const char* Hint, int ImageIndex,
                    int DisabledIndex) {
    // A new data object is filled by Assign alone, so the values compared below can have come from
    // nowhere but Source.
    TKwTabData data;
    data.Assign(Source);
    EXPECT_EQ(std::string(data.Caption.c_str()), Caption);
    EXPECT_EQ(data.Color, Color);
    EXPECT_FALSE(data.Enabled);
    EXPECT_FALSE(data.Visible);
    EXPECT_EQ(std::string(data.Hint.c_str()), Hint);
    EXPECT_EQ(data.ImageIndex, ImageIndex);
    EXPECT_EQ(data.DisabledIndex, DisabledIndex);
    TFont font;
    EXPECT_THROW(font.Assign(Source), EConvertError);
}

TEST_F(KwTabsTest, ATabsDataAssignedFromASheetHoldsItsTab) {
    TKwTabSheet sheet(nullptr);
    sheet.SetCaption("Wires");
    sheet.SetColor(clRed);
    sheet.SetTabEnabled(false);
    sheet.SetTabVisible(false);
    sheet.SetHint("Wire constants");
    // The two image indexes differ, 3 and 4, so mixing them up on the way into the tab's data
    // would show.
    sheet.SetImageIndex(3);
    sheet.SetDisabledIndex(4);
    ExpectTheTabIn(&sheet, "Wires", clRed, "Wire constants", 3, 4);
}

TEST_F(KwTabsTest, ATabsDataAssignedFromACollectionItemHoldsItsTab) {
    TKwTabControl tabs(nullptr);
    TKwTabCollectionItem* item = tabs.Tabs()->Add();
    item->SetCaption("Coolers");
    item->SetColor(clLime);
    item->SetEnabled(false);
    item->SetVisible(false);
    item->SetHint("All coolers");
    item->SetImageIndex(2);
    item->SetDisabledIndex(5);
    ExpectTheTabIn(item, "Coolers", clLime, "All coolers", 2, 5);
}

TEST_F(KwTabsTest, ColouringASheetInCodeColoursItsTab) {
    auto* pages = new TKwPageControl(FForm);
    pages->SetParent(FForm);
    pages->SetBounds(0, 0, 300, 200);
    TKwTabSheet* sheets[2];
    for (int i = 0; i < 2; ++i) {
        sheets[i] = new TKwTabSheet(FForm);
        sheets[i]->SetCaption(i == 0 ? "One" : "Two");
        sheets[i]->SetPageControl(pages);
    }
    pages->SetActivePage(sheets[0]);
    Settle();
    // The colour is set after a finished paint and without touching UseColoredTabs. The setter has
    // to switch coloured tabs on and ask for a repaint by itself, or the tab would still be drawn
    // in its old colour.
    sheets[1]->SetColor(clRed);
    Settle();
    EXPECT_TRUE(pages->UseColoredTabs());
    const TRect tab = pages->CalcMappedTabRect(1);
    // Beside the caption, below the selected tab's highlight stripe.
    const TPoint at(tab.Left + 5, (tab.Top + tab.Bottom) / 2);
    // The pixel is read from the window by way of screen coordinates. A tab's colour runs toward a
    // darker one across its height, so the check takes a strong red with little green and blue,
    // and not the exact value.
    const auto red = [&](const char* what) {
        const TPoint p = FForm->ScreenToClient(pages->ClientToScreen(at));
        const COLORREF c = GetWindowPixel(FForm->Handle(), p.x, p.y);
        EXPECT_TRUE(GetRValue(c) >= 0xC0 && GetGValue(c) < 60 && GetBValue(c) < 60) << what << std::hex << c;
    };
    red("the tab before it is picked: ");
    ClickAt(pages, TPoint((tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2));
    Settle();
    EXPECT_EQ(pages->ActivePage(), sheets[1]);
    red("the picked tab: ");
}

TEST_F(KwTabsTest, SavingResourcesKeepsAWindowForTheActivePageOnlyAndAllTabsHideAndShow) {
    auto* form = NewForm<TPageForm>(nullptr);
    FOwned.push_back(form);
    form->Show();
    Settle();
    TKwPageControl* pages = form->Pages;
    // Both pages are shown once so that both have windows. Otherwise the hidden page would have
    // nothing to give back, and the check after SetSaveResources would pass without it having done
    // anything.
    pages->SetActivePage(form->TabSheet1);
    pages->SetActivePage(form->TabSheet2);
    ASSERT_TRUE(form->TabSheet1->HandleAllocated());
    pages->SetSaveResources(true);
    EXPECT_FALSE(form->TabSheet1->HandleAllocated()) << "the hidden page gives its window back";
    EXPECT_TRUE(form->TabSheet2->HandleAllocated());
    pages->SetActivePage(form->TabSheet1);
    Settle();
    EXPECT_TRUE(form->TabSheet1->HandleAllocated()) << "made again when shown";
    EXPECT_FALSE(form->TabSheet2->HandleAllocated());
    // The edit sits on the page that was hidden, so its window goes with its parent's. Showing the
    // page again has to make both, which the check after the next page change confirms.
    EXPECT_FALSE(form->Edit1->HandleAllocated());
    pages->SetActivePage(form->TabSheet2);
    Settle();
    EXPECT_TRUE(form->Edit1->HandleAllocated());

    // For a page control, hiding the tabs empties the strip while the pages stay, so TabCount is
    // 0. The collection tab control below keeps its three items and marks them invisible.
    pages->HideAllTabs();
    EXPECT_FALSE(form->TabSheet1->TabVisible());
    EXPECT_FALSE(form->TabSheet2->TabVisible());
    EXPECT_EQ(pages->TabCount(), 0);
    pages->ShowAllTabs();
    EXPECT_EQ(pages->TabCount(), 2);

    TKwTabControl* t = Tabs({"One", "Two", "Three"});
    t->HideAllTabs();
    EXPECT_EQ(t->Tabs()->Count(), 3) << "the items keep their places";
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(t->Tabs()->Items(i)->Visible());
    t->ShowAllTabs();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(t->Tabs()->Items(i)->Visible());
}

TEST_F(KwTabsTest, ImageAlignmentRepaintsWhenChanged) {
    TKwTabControl* t = Tabs({"One", "Two"});
    struct Paints : TObject {
        // It counts background paints and leaves the flag it is given alone, so the control goes
        // on drawing its background itself.
        int n = 0;
        void Paint(TObject*, TCanvas*, TRect, bool&) { ++n; }
    } paints;
    t->OnPaintBackground = TKwPaintBackgroundEvent(&paints, &Paints::Paint);
    Settle();
    const int before = paints.n;
    // The paint counter is read after a Settle on both sides of the change, so a paint left over
    // from making the control cannot pass for the one the setter asks for.
    t->SetImageAlignment(haRight);
    Settle();
    EXPECT_GT(paints.n, before);
    const int after = paints.n;
    t->SetImageAlignmentVertical(vaBottom);
    Settle();
    EXPECT_GT(paints.n, after);
    t->SetImageAlignmentVertical(vaBottom);
    Settle();
    EXPECT_EQ(t->ImageAlignmentVertical(), vaBottom);
    // Through the base class too.
    static_cast<TKwCustomTabControl*>(t)->HideAllTabs();
    EXPECT_FALSE(t->Tabs()->Items(0)->Visible());
}

// Caption alignment, hot-track look and the focus rectangle take effect when
// set: the caption alignments lay the tabs out again, the rest repaint; an
// unchanged value does neither.
TEST_F(KwTabsTest, CaptionAndHotTrackLookTakeEffectWhenSet) {
    TKwTabControl* t = Tabs({"One", "Two"});
    struct Paints : TObject {
        int n = 0;
        void Paint(TObject*, TCanvas*, TRect, bool&) { ++n; }
    } paints;
    t->OnPaintBackground = TKwPaintBackgroundEvent(&paints, &Paints::Paint);
    struct Case {
        const char* name;
        std::function<void()> change;
        bool relayout;
    };
    const Case cases[] = {
        {"TextAlignment", [&] { t->SetTextAlignment(haLeft); }, true},
        {"TextAlignmentVertical", [&] { t->SetTextAlignmentVertical(vaBottom); }, true},
        {"HotTrackColor", [&] { t->SetHotTrackColor(clRed); }, false},
        {"HotTrackColorType", [&] { t->SetHotTrackColorType(htctComplement); }, false},
        {"HotTrackStyle", [&] { t->SetHotTrackStyle(htsText); }, false},
        {"ShowFocusRect", [&] { t->SetShowFocusRect(false); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settle();
        ASSERT_FALSE(t->CalcNeeded());
        const int before = paints.n;
        c.change();
        // The layout flag has to be read before Settle, because the repaint works the layout out
        // and clears it. The assertion above makes sure that it starts clear in each case.
        EXPECT_EQ(t->CalcNeeded(), c.relayout);
        Settle();
        EXPECT_GT(paints.n, before);
        const int after = paints.n;
        // The same setter runs a second time with the value already in place. The count must not
        // move, so each setter has to compare before it asks for a repaint.
        c.change();
        Settle();
        EXPECT_EQ(paints.n, after) << "the same value again";
    }
    EXPECT_EQ(t->TextAlignment(), haLeft);
    EXPECT_EQ(t->TextAlignmentVertical(), vaBottom);
    EXPECT_EQ(t->HotTrackColor(), clRed);
    EXPECT_EQ(t->HotTrackColorType(), htctComplement);
    EXPECT_EQ(t->HotTrackStyle(), htsText);
    EXPECT_FALSE(t->ShowFocusRect());
    // A stored form can name handlers for the caption colours and the cards.
    for (const char* event : {"OnGetTextColor", "OnPaintCardBackground"})
        EXPECT_NE(TKwTabControl::StaticClass()->FindProperty(event), nullptr) << event;
}

TEST_F(KwTabsTest, ADockedControlGetsASheetOfItsOwnAndADoubleClickFloatsIt) {
    auto* pages = new TKwPageControl(FForm);
    pages->SetParent(FForm);
    pages->SetBounds(0, 0, 300, 200);
    pages->SetDockSite(true);
    auto* first = new TKwTabSheet(FForm);
    first->SetCaption("Constants");
    first->SetPageControl(pages);
    auto* log = new TPanel(FForm);
    log->SetParent(FForm);
    log->SetBounds(320, 10, 100, 60);
    // Docking goes through the page control, which makes a sheet for the panel and becomes its
    // host. The panel's parent is the new sheet and not the page control, so parent and
    // HostDockSite differ from here on.
    log->ManualDock(pages);
    ASSERT_EQ(pages->PageCount(), 2);
    TKwTabSheet* sheet = pages->Pages(1);
    EXPECT_EQ(log->Parent(), sheet);
    EXPECT_EQ(log->HostDockSite(), pages);
    EXPECT_EQ(log->Align(), alClient);
    EXPECT_EQ(pages->ActivePage(), sheet) << "a visible control's sheet comes to the front";
    // The answer starts as true so that the page control has to withdraw it. A control already
    // docked here cannot be docked here a second time.
    bool canDock = true;
    TRect influence;
    pages->GetSiteInfo(log, influence, TPoint(0, 0), canDock);
    EXPECT_FALSE(canDock) << "docked here already";

    // A double click on its tab floats it; its sheet goes.
    pages->CheckCalcNeeded();
    const TRect tab = pages->CalcMappedTabRect(sheet->TabIndex());
    const TPoint at((tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2);
    // The message carries the point in the page control's own coordinates, packed as two 16-bit
    // words. Sending it directly skips the two clicks that would come before it in real input.
    pages->Perform(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y)));
    EXPECT_EQ(pages->PageCount(), 1);
    EXPECT_EQ(pages->ActivePage(), first);
    ASSERT_NE(dynamic_cast<TCustomDockForm*>(log->HostDockSite()), nullptr);
    EXPECT_EQ(log->Align(), alClient) << "filling its floating host";

    // Without DblClickUndocks the click leaves it docked.
    log->ManualDock(pages);
    pages->DblClickUndocks = false;
    pages->CheckCalcNeeded();
    const TRect again = pages->CalcMappedTabRect(pages->Pages(1)->TabIndex());
    pages->Perform(WM_LBUTTONDBLCLK, MK_LBUTTON,
                   MAKELPARAM(static_cast<WORD>((again.Left + again.Right) / 2), static_cast<WORD>(again.Top + 3)));
    EXPECT_EQ(log->HostDockSite(), pages);
    Settle();
}

// The log holds the ends of drags, and dockRect the last rectangle proposed during a move. Other
// drag states are passed over, so entering or leaving the page control does not overwrite it.
struct PageDockLog : TObject {
    std::vector<std::string> log;
    TRect dockRect;
    void Over(TObject*, TDragDockObject* Source, int, int, TDragState State, bool&) {
        if (State == dsDragMove) dockRect = Source->DockRect;
    }
    void Ended(TObject*, TObject* Target, int, int) { log.push_back(Target ? "end in site" : "end no site"); }
};

TEST_F(KwTabsTest, ADockedControlIsDraggedOutByItsTabAndDraggedBackFillsThePageControl) {
    auto* pages = new TKwPageControl(FForm);
    pages->SetParent(FForm);
    pages->SetBounds(10, 10, 300, 200);
    pages->SetDockSite(true);
    auto* first = new TKwTabSheet(FForm);
    first->SetCaption("Constants");
    first->SetPageControl(pages);
    auto* log = new TPanel(FForm);
    log->SetCaption("Log");
    log->SetParent(FForm);
    log->SetBounds(320, 10, 100, 60);
    // dkDock makes a drag of this panel a docking drag. The drag mode is left alone until the
    // panel floats, so in the first half it is the page control's tab that starts the drag.
    log->SetDragKind(dkDock);
    PageDockLog events;
    log->OnEndDock = TEndDragEvent(&events, &PageDockLog::Ended);
    pages->OnDockOver = TDockOverEvent(&events, &PageDockLog::Over);
    log->ManualDock(pages);
    ASSERT_EQ(pages->PageCount(), 2);
    // The panel's own page is put behind the first one, so the press on its tab has a selection to
    // make.
    pages->SetActivePage(first);
    Settle();
    events.log.clear();
    // Press, move and release are separate so that the test can look at the state while the button
    // is down. The clock moves on before each press, which keeps successive presses from forming a
    // double click.
    auto press = [&](TPoint s) {
        FNow += 1000;
        InputMouseMove(POINT{s.x, s.y});
        InputMouseButton(POINT{s.x, s.y}, MouseButton::Left, true);
        Application->ProcessMessages();
    };
    auto moveTo = [&](TPoint s) {
        InputMouseMove(POINT{s.x, s.y});
        Application->ProcessMessages();
    };
    auto release = [&](TPoint s) {
        InputMouseButton(POINT{s.x, s.y}, MouseButton::Left, false);
        Application->ProcessMessages();
    };
    TRect frame;
    int width = 0;

    // A press on its tab selects it and holds the control for a drag; a
    // release without moving leaves it docked.
    pages->CheckCalcNeeded();
    const TPoint tab = pages->ClientToScreen(Centre(pages->CalcMappedTabRect(1)));
    press(tab);
    EXPECT_EQ(pages->ActivePage(), pages->Pages(1));
    EXPECT_TRUE(log->Dragging());
    release(tab);
    EXPECT_EQ(log->HostDockSite(), pages);
    EXPECT_TRUE(events.log.empty());

    // Over its own page control it cannot dock again: it would float, at the
    // size it had before it docked; Esc leaves it where it is.
    press(tab);
    moveTo(TPoint(tab.x + 10, tab.y + 40));
    ASSERT_TRUE(DockDragFrame(frame, width));
    // The panel fills its sheet while docked, but the frame shows 100 by 60, the bounds it was
    // given before ManualDock. That size has to be remembered through the docking.
    EXPECT_EQ(frame.Width(), 100);
    EXPECT_EQ(frame.Height(), 60);
    // Esc ends the drag while the button is still down. The release after it must not drop
    // anything: the panel stays docked and one end without a site is logged.
    InputKey(VK_ESCAPE, true);
    InputKey(VK_ESCAPE, false);
    Application->ProcessMessages();
    release(TPoint(tab.x + 10, tab.y + 40));
    EXPECT_EQ(log->HostDockSite(), pages);
    EXPECT_EQ(pages->PageCount(), 2);
    EXPECT_EQ(events.log, (std::vector<std::string>{"end no site"}));

    // Dragged out and let go, it floats and its sheet goes.
    events.log.clear();
    press(tab);
    // The first short move starts the drag and the second carries it outside the form, which is
    // 500 by 400 at the screen's corner. Letting go there has no site to dock in, so the panel
    // gets a floating host of its remembered width, 100.
    moveTo(TPoint(tab.x + 10, tab.y + 40));
    moveTo(TPoint(600, 500));
    release(TPoint(600, 500));
    EXPECT_EQ(pages->PageCount(), 1);
    EXPECT_EQ(pages->ActivePage(), first);
    ASSERT_NE(dynamic_cast<TCustomDockForm*>(log->HostDockSite()), nullptr);
    EXPECT_EQ(log->HostDockSite()->BoundsRect().Width(), 100);
    EXPECT_EQ(events.log, (std::vector<std::string>{"end no site"}));

    // Dragged back over the page control the frame fills its whole window,
    // and the drop gives it a sheet again.
    Settle();
    // Floating, the panel has no tab to be dragged by. With automatic drag mode a press on the
    // panel itself starts the docking drag.
    log->SetDragMode(dmAutomatic);
    const TPoint grip = log->ClientToScreen(TPoint(10, 10));
    press(grip);
    const TPoint over = pages->ClientToScreen(TPoint(150, 120));
    moveTo(TPoint(grip.x + 10, grip.y));
    moveTo(over);
    const TPoint origin = pages->ClientToScreen(TPoint(0, 0));
    // The proposed rectangle is in screen coordinates and covers the page control's whole 300 by
    // 200, tab strip included, and not just the card where the panel will end up.
    const TRect whole(origin.x, origin.y, origin.x + 300, origin.y + 200);
    EXPECT_EQ(events.dockRect, whole);
    ASSERT_TRUE(DockDragFrame(frame, width));
    EXPECT_EQ(frame, whole);
    release(over);
    EXPECT_EQ(log->HostDockSite(), pages);
    ASSERT_EQ(pages->PageCount(), 2);
    EXPECT_EQ(log->Parent(), pages->Pages(1));
    EXPECT_EQ(pages->ActivePage(), pages->Pages(1));
    EXPECT_EQ(events.log.back(), "end in site");
    Settle();

    // The held drag does not keep a double click on the tab from floating it.
    pages->CheckCalcNeeded();
    const TPoint again = pages->ClientToScreen(Centre(pages->CalcMappedTabRect(1)));
    // The clock is moved on once, before both clicks, so the second falls within the double click
    // time. Calling press twice would put a second between them and give two single clicks.
    FNow += 1000;
    InputMouseMove(POINT{again.x, again.y});
    for (int i = 0; i < 2; ++i) {
        InputMouseButton(POINT{again.x, again.y}, MouseButton::Left, true);
        InputMouseButton(POINT{again.x, again.y}, MouseButton::Left, false);
    }
    Application->ProcessMessages();
    EXPECT_NE(dynamic_cast<TCustomDockForm*>(log->HostDockSite()), nullptr);
    EXPECT_EQ(pages->PageCount(), 1);
    Settle();
}

TEST_F(KwTabsTest, ADockedControlsTextAndVisibilityReachItsTab) {
    auto* pages = new TKwPageControl(FForm);
    pages->SetParent(FForm);
    pages->SetBounds(0, 0, 300, 200);
    pages->SetDockSite(true);
    auto* log = new TPanel(FForm);
    log->SetParent(FForm);
    // The page control has no pages of its own here, so the sheet made by docking is page 0.
    log->ManualDock(pages);
    TKwTabSheet* sheet = pages->Pages(0);
    log->SetCaption("Log\r\nof the run");
    EXPECT_EQ(sheet->Caption(), "Log") << "the first line only";
    // Hiding the docked panel takes away its tab, and showing it brings the tab back. The sheet
    // itself stays, which is why the same pointer is used throughout.
    log->SetVisible(false);
    EXPECT_FALSE(sheet->TabVisible());
    log->SetVisible(true);
    EXPECT_TRUE(sheet->TabVisible());
    // A control that is only placed on a sheet, not docked, names nothing.
    auto* placed = new TPanel(FForm);
    placed->SetParent(sheet);
    placed->SetCaption("Other");
    EXPECT_EQ(sheet->Caption(), "Log");
}

TEST_F(KwTabsTest, AFormNamingTheSavingAndUndockingSwitchesLoads) {
    TKwPageControl pages(nullptr);
    ComponentFromText("object P: TKwPageControl\n  SaveResources = True\n  DblClickUndocks = False\nend\n", &pages);
    EXPECT_TRUE(pages.SaveResources());
    EXPECT_FALSE(pages.DblClickUndocks);
    // The property is written back out as well as read, so a form saved after loading keeps the
    // switch.
    const std::string text = ComponentToText(&pages);
    EXPECT_NE(text.find("SaveResources = True"), std::string::npos);
}

}  // namespace

// --- the scroller, close and menu buttons ------------------------------------------------

#include "platform/win/Menus.h"

namespace {

// Two handlers that tell apart which half of the scroller fired. The close button's test uses one
// of them too, where the word "right" just means that the event came.
struct HalfLog : TObject {
    std::vector<std::string> log;
    void Left(TObject*) { log.push_back("left"); }
    void Right(TObject*) { log.push_back("right"); }
};

class KwTabButtonsTest : public KwTabsTest {
protected:
    // Press and release are separate calls and the clock is left alone, so a test decides for
    // itself how long the button is held. ClickAt, by contrast, does both at once and moves the
    // clock on.
    void Press(TControl* c, TPoint p, bool down) {
        const TPoint s = c->ClientToScreen(p);
        InputMouseMove(POINT{s.x, s.y});
        InputMouseButton(POINT{s.x, s.y}, MouseButton::Left, down);
        Application->ProcessMessages();
    }
    void MoveTo(TControl* c, TPoint p) {
        const TPoint s = c->ClientToScreen(p);
        InputMouseMove(POINT{s.x, s.y});
        Application->ProcessMessages();
    }
};

TEST_F(KwTabButtonsTest, TheScrollerRepeatsWhileHeldAndFiresOnlyOverItsHalf) {
    TKwTabControl* t = Tabs({"Thermostabilization", "Heat load one", "Heat load two", "Thermistor"}, 200, 150);
    auto* s = new TKwTabScroller(t);
    // The scroller is 34 wide, so x = 5 lies in its left half and x = 25 in its right one. The
    // expected halves below depend on this width.
    s->SetBounds(150, 2, 34, 17);
    HalfLog log;
    s->OnDownLeftClick = TNotifyEvent(&log, &HalfLog::Left);
    s->OnUpRightClick = TNotifyEvent(&log, &HalfLog::Right);
    Settle();
    // Left half pressed, dragged onto the right half: nothing on release.
    Press(s, TPoint(5, 8), true);
    EXPECT_TRUE(s->Down());
    MoveTo(s, TPoint(25, 8));
    EXPECT_FALSE(s->Down());
    Press(s, TPoint(25, 8), false);
    EXPECT_TRUE(log.log.empty());
    // The right half held one second: ticks at 400, 500, ..., 1000 ms, and once on release.
    Press(s, TPoint(25, 8), true);
    EXPECT_EQ(s->PressedHalf(), 1);
    // Time passes in steps of 100 ms with messages handled after each, so each repeat gets its
    // turn. The ticks at 400 to 1000 ms make 7, and the release adds the eighth.
    for (int ms = 100; ms <= 1000; ms += 100) {
        FNow += 100;
        Settle();
    }
    EXPECT_EQ(log.log.size(), 7u);
    Press(s, TPoint(25, 8), false);
    EXPECT_EQ(log.log, std::vector<std::string>(8, "right"));
    FNow += 1000;
    Settle();
    EXPECT_EQ(log.log.size(), 8u) << "the release stops the repeat";
}

TEST_F(KwTabButtonsTest, TheScrollerScrollsItsTabControl) {
    TKwTabControl* t = Tabs({"Thermostabilization", "Heat load one", "Heat load two", "Thermistor"}, 200, 150);
    ASSERT_TRUE(t->ScrollerNeeded());
    auto* s = new TKwTabScroller(t);
    s->SetBounds(150, 2, 34, 17);
    Settle();
    // At the first tab there is nothing to go back to, so that half is off. One click on the right
    // half moves the strip by one tab and opens the way back, and one on the left half returns to
    // tab 0.
    EXPECT_FALSE(s->CanScrollBack());
    EXPECT_TRUE(s->CanScrollOn());
    Press(s, TPoint(25, 8), true);
    Press(s, TPoint(25, 8), false);
    EXPECT_EQ(t->FirstTabInView(), 1);
    EXPECT_TRUE(s->CanScrollBack());
    Press(s, TPoint(5, 8), true);
    Press(s, TPoint(5, 8), false);
    EXPECT_EQ(t->FirstTabInView(), 0);
}

// A reversed strip along a side whose last slanted tab runs past its end
// gets the scroller, and selecting that tab scrolls it wholly into view,
// clear of the close button.
TEST_F(KwTabButtonsTest, AReversedSideStripThatDoesNotFitScrollsItsLastTabIntoView) {
    for (TKwTabOrientation side : {toLeft, toRight}) {
        TKwTabControl* t = Tabs({"Thermostabilization", "Thermostabilization", "Thermostabilization"}, 260, 260);
        t->SetTabOrientation(side);
        t->SetTabSequence(tsReverse);
        t->SetTabStyle(tsSingleSlant);
        t->SetShowCloseButton(true);
        t->CheckCalcNeeded();
        Settle();
        // The last tab lies partly under the others and the close button:
        // the keyboard reaches it from the first tab.
        ClickAt(t, Centre(t->CalcMappedTabRect(0)));
        // The first click selected the tab; the second, on the tab now selected, gives the control
        // the focus, which the keys below need.
        ClickAt(t, Centre(t->CalcMappedTabRect(0)));
        ASSERT_TRUE(t->Focused()) << int(side);
        // Which of the two keys leads to the last tab depends on how the reversed strip runs on
        // that side. The loop stops at the one that selects tab 2, and the assertion after it
        // fails if neither does.
        for (Word key : {VK_END, VK_HOME}) {
            InputKey(key, true);
            InputKey(key, false);
            Application->ProcessMessages();
            if (t->TabIndex() == 2) break;
        }
        ASSERT_EQ(t->TabIndex(), 2) << int(side);
        EXPECT_TRUE(t->ScrollerNeeded()) << int(side);
        ASSERT_NE(t->Scroller(), nullptr) << int(side);
        EXPECT_TRUE(t->Scroller()->Visible()) << int(side);
        const TRect last = t->CalcMappedTabRect(2);
        const TRect close = t->CloseButton()->BoundsRect();
        EXPECT_TRUE(last.Top >= 0 && last.Bottom <= t->Height()) << int(side) << ": " << last.Top << ".." << last.Bottom;
        EXPECT_TRUE(last.Bottom <= close.Top || last.Top >= close.Bottom) << int(side) << ": clear of the close button";
        delete t;
    }
}

TEST_F(KwTabButtonsTest, CloseAndMenuButtons) {
    TKwTabControl* t = Tabs({"One", "Two", "Three"});
    // The middle tab is hidden so that the menu has something to leave out.
    t->Tabs()->Items(1)->SetVisible(false);
    t->CheckCalcNeeded();
    auto* close = new TKwTabCloseButton(t);
    close->SetBounds(280, 2, 15, 15);
    HalfLog log;
    close->OnCloseClick = TNotifyEvent(&log, &HalfLog::Right);
    auto* menu = new TKwTabMenuButton(t);
    menu->SetBounds(262, 2, 15, 15);
    Settle();
    Press(close, TPoint(5, 5), true);
    // The button is 15 wide, so x = 40 is outside. It has to come up as soon as the mouse leaves,
    // and the release there must not count as a click.
    MoveTo(close, TPoint(40, 5));
    EXPECT_FALSE(close->Down());
    Press(close, TPoint(40, 5), false);
    EXPECT_TRUE(log.log.empty()) << "released outside";
    Press(close, TPoint(5, 5), true);
    Press(close, TPoint(5, 5), false);
    EXPECT_EQ(log.log, (std::vector<std::string>{"right"}));

    t->SetTabIndex(0);
    std::vector<std::string> offered;
    // The hook takes the place of the user at the popup menu: it sees the items and returns the
    // caption to pick. It refers to a local variable, so it is removed as soon as the menu has
    // been used.
    SetMenuHook([&](const std::vector<TMenuHookItem>& items) {
        for (const auto& i : items) offered.push_back(std::string(i.Caption.c_str()) + (i.Checked ? "*" : ""));
        return AnsiString("Three");
    });
    Press(menu, TPoint(5, 5), true);
    Press(menu, TPoint(5, 5), false);
    SetMenuHook({});
    EXPECT_EQ(offered, (std::vector<std::string>{"One*", "Three"})) << "visible tabs only, the selected one checked";
    // "Three" is the second line of the menu but tab 2 of the control. The choice has to be turned
    // back into a tab index that counts the hidden tab.
    EXPECT_EQ(t->TabIndex(), 2);
}

// The close button closes the selected item only when OnClose allows it;
// then the delete reports the change and the close reports it once more.
TEST_F(KwTabButtonsTest, TheCloseButtonClosesTheSelectedItemWhenAllowed) {
    TKwTabControl* t = Tabs({"Coolers", "Wires", "Constants"});
    TabEvents e;
    t->OnChange = TNotifyEvent(&e, &TabEvents::Changed);
    t->SetShowCloseButton(true);
    t->SetTabIndex(1);
    Settle();
    TControl* close = t->CloseButton();
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(close->Visible());
    e.log.clear();
    ClickAt(close, TPoint(close->Width() / 2, close->Height() / 2));
    EXPECT_EQ(t->Tabs()->Count(), 3) << "no OnClose: nothing closes";
    EXPECT_TRUE(e.log.empty());

    t->OnClose = TKwTabCloseEvent(&e, &TabEvents::Close);
    // The handler is called and says no. Nothing closes and no change is reported, the same
    // outcome as with no handler at all.
    e.allowClose = false;
    ClickAt(close, TPoint(close->Width() / 2, close->Height() / 2));
    EXPECT_EQ(t->Tabs()->Count(), 3) << "refused";
    EXPECT_TRUE(e.log.empty());

    e.allowClose = true;
    ClickAt(close, TPoint(close->Width() / 2, close->Height() / 2));
    ASSERT_EQ(t->Tabs()->Count(), 2);
    EXPECT_EQ(t->Tabs()->Items(0)->Caption(), "Coolers");
    EXPECT_EQ(t->Tabs()->Items(1)->Caption(), "Constants");
    // Closing the tab at index 1 selects the one before it, index 0, and not the one that moved
    // into its place.
    EXPECT_EQ(t->TabIndex(), 0);
    EXPECT_EQ(e.log, (std::vector<std::string>{"change", "change"}));
}

// Three pages, each with an edit, under an edit of the form's own.
class KwPageUseTest : public KwTabButtonsTest {
protected:
    void SetUp() override {
        KwTabButtonsTest::SetUp();
        // The edit starts at x = 320, right of the page control's 300, so neither covers the other
        // and clicks reach the one they are meant for.
        FOutside = new TEdit(FForm);
        FOutside->SetParent(FForm);
        FOutside->SetBounds(320, 8, 60, 21);
        FPages = new TKwPageControl(FForm);
        FPages->SetParent(FForm);
        FPages->SetBounds(0, 0, 300, 200);
        for (int i = 0; i < 3; ++i) {
            FSheets[i] = new TKwTabSheet(FForm);
            FSheets[i]->SetCaption(AnsiString(("Page" + std::to_string(i)).c_str()));
            FSheets[i]->SetPageControl(FPages);
            FEdits[i] = new TEdit(FForm);
            FEdits[i]->SetParent(FSheets[i]);
            FEdits[i]->SetBounds(8, 8, 60, 21);
        }
        FPages->SetActivePage(FSheets[0]);
        Settle();
    }
    // The number counts tabs and not sheets. The two agree only while each sheet has its tab and
    // none has been freed; after sheet 0 is gone, tab 0 belongs to sheet 1.
    void ClickTab(int Tab) { ClickAt(FPages, Centre(FPages->CalcMappedTabRect(Tab))); }
    void Key(Word K) {
        InputKey(K, true);
        InputKey(K, false);
        Application->ProcessMessages();
    }
    TEdit* FOutside = nullptr;
    TKwPageControl* FPages = nullptr;
    TKwTabSheet* FSheets[3] = {};
    TEdit* FEdits[3] = {};
};

// Freeing the active sheet selects no tab, so a click on the tab now first
// shows its page.
TEST_F(KwPageUseTest, FreeingTheActiveSheetLeavesNoPageAndNoSelectedTab) {
    delete FSheets[0];
    // The pointer is cleared so that nothing in the fixture goes on using the freed sheet.
    FSheets[0] = nullptr;
    EXPECT_EQ(FPages->ActivePage(), nullptr);
    EXPECT_EQ(FPages->TabIndex(), -1);
    ClickTab(0);
    EXPECT_EQ(FPages->ActivePage(), FSheets[1]);
    EXPECT_TRUE(FSheets[1]->Showing());
}

// Showing a page, or a control on it, brings that page forward as the active
// page, in front of the one that was active, with its tab selected.
TEST_F(KwPageUseTest, ShowingAPageOrAControlOnItMakesThePageActive) {
    // A page can come forward by itself or through a control on it. Each round starts from page 0
    // again, so both cases have a page to replace.
    const struct {
        const char* name;
        int page;
        TControl* shown;
    } cases[] = {
        {"the third sheet", 2, FSheets[2]},
        {"an edit on the second sheet", 1, FEdits[1]},
    };
    for (const auto& c : cases) {
        FPages->SetActivePage(FSheets[0]);
        Settle();
        c.shown->Show();
        Settle();
        EXPECT_EQ(FPages->ActivePage(), FSheets[c.page]) << c.name;
        EXPECT_EQ(FPages->TabIndex(), c.page) << c.name;
        EXPECT_TRUE(FSheets[c.page]->Showing()) << c.name;
        EXPECT_FALSE(FSheets[0]->Showing()) << c.name << ": the old page goes";
        // The point lies on the card, clear of the edit at 8, 8, so the topmost control there is
        // the sheet itself. Asking for the drag target checks the stacking order, which Showing
        // does not tell.
        const TPoint inside = FPages->ClientToScreen(TPoint(150, 120));
        EXPECT_EQ(FindDragTarget(inside, false), static_cast<TControl*>(FSheets[c.page])) << c.name << " is in front";
    }
}

// Only the page control shows and hides its pages: a sheet's Visible is read
// in code, set by nobody (setting it raises and leaves the page as it was),
// and is no property a form stores or names.
TEST_F(KwPageUseTest, ASheetsVisibilityIsItsPageControlsAlone) {
    for (bool value : {true, false}) {
        SCOPED_TRACE(value);
        // Each value is tried on a sheet where it would change something: true on the hidden third
        // sheet and false on the one being shown. The checks after the refusal would notice either
        // change.
        TKwTabSheet* sheet = FSheets[value ? 2 : 0];
        try {
            sheet->SetVisible(value);
            ADD_FAILURE() << "no error";
        } catch (const EKwTabControlError& e) {
            EXPECT_STREQ(e.what(), "You cannot change the Visible property of a page");
        }
        Settle();
        EXPECT_EQ(FPages->ActivePage(), FSheets[0]);
        EXPECT_TRUE(FSheets[0]->Showing());
        EXPECT_FALSE(FSheets[2]->Showing());
    }
    EXPECT_FALSE(IsPublishedProp(FSheets[0], "Visible"));
    TForm host(nullptr);
    EXPECT_THROW(ComponentFromText("object Host: TForm\n  object P: TKwPageControl\n    object S: TKwTabSheet\n"
                                   "      Visible = True\n    end\n  end\nend\n",
                                   &host),
                 EReadError);
}

// The close button frees the active page and shows the page of the tab
// before it, or of the first tab.
TEST_F(KwPageUseTest, TheCloseButtonShowsThePageOfTheTabBefore) {
    TabEvents e;
    FPages->OnClose = TKwTabCloseEvent(&e, &TabEvents::Close);
    FPages->SetShowCloseButton(true);
    // Closing page 2 brings up page 1, the tab before it. Then page 0 is closed, which has no tab
    // before it, so the first remaining tab is shown: that is page 1 again, now at index 0.
    ClickTab(2);
    ASSERT_EQ(FPages->ActivePage(), FSheets[2]);
    TControl* close = FPages->CloseButton();
    ASSERT_NE(close, nullptr);
    const TPoint middle(close->Width() / 2, close->Height() / 2);
    ClickAt(close, middle);
    EXPECT_EQ(FPages->PageCount(), 2);
    EXPECT_EQ(FPages->ActivePage(), FSheets[1]);
    EXPECT_TRUE(FSheets[1]->Showing());
    ClickTab(0);
    ClickAt(close, middle);
    ASSERT_EQ(FPages->PageCount(), 1);
    EXPECT_EQ(FPages->ActivePage(), FSheets[1]) << "the first tab's page";
    EXPECT_EQ(FPages->TabIndex(), 0);
    EXPECT_TRUE(FSheets[1]->Showing());
}

// A page shown without a tab still takes the focus into its controls.
TEST_F(KwPageUseTest, TabbingIntoAPageWithoutATabFocusesItsFirstControl) {
    FSheets[1]->SetTabVisible(false);
    FPages->SetActivePage(FSheets[1]);
    // The page control comes first and the outside edit last, so Tab from the edit wraps round to
    // the page control. As no tab is selected there, the focus has to go on into the page's edit.
    FPages->SetTabOrder(0);
    FOutside->SetTabOrder(1);
    FOutside->SetFocus();
    Settle();
    ASSERT_TRUE(FOutside->Focused());
    Key(VK_TAB);
    EXPECT_TRUE(FEdits[1]->Focused());
}

// With the focus on a control of the active page, showing no page leaves the
// focus on the page control: the arrow keys then bring a page back.
TEST_F(KwPageUseTest, ShowingNoPageKeepsTheFocusOnThePageControl) {
    ClickAt(FEdits[0], TPoint(5, 5));
    Settle();
    ASSERT_TRUE(FEdits[0]->Focused());
    FPages->SetActivePage(nullptr);
    Settle();
    EXPECT_FALSE(FSheets[0]->Showing());
    EXPECT_TRUE(FPages->Focused());
    Key(VK_RIGHT);
    Settle();
    EXPECT_EQ(FPages->ActivePage(), FSheets[0]);
    EXPECT_TRUE(FSheets[0]->Showing());
}

// A sheet handler that raises: the application's handler gets the error, an
// abort stays silent, and the page the user clicked still becomes active.
struct FailingSheetHandlers : TObject {
    // One object plays both roles: it raises from the sheet's show and hide events, and it is the
    // application's handler that receives what was raised. Its log belongs to the test, so the
    // order against the page change event can be checked.
    std::vector<std::string>* log = nullptr;
    enum { raiseNothing, raiseError, raiseAbort, raiseOther } onShow = raiseNothing, onHide = raiseNothing;
    static void Raise(int What) {
        if (What == raiseError) throw Exception("broken handler");
        if (What == raiseAbort) throw EAbort("quiet");
        // An int is not derived from Exception, so this case checks that even a foreign error
        // reaches the application's handler. There is no message to pass on, hence the expected
        // "handled " with nothing after it.
        if (What == raiseOther) throw 42;
    }
    void Show(TObject*) { Raise(onShow); }
    void Hide(TObject*) { Raise(onHide); }
    void Handled(TObject*, Exception* E) { log->push_back(std::string("handled ") + E->Message.c_str()); }
};

TEST_F(KwPageUseTest, AnErrorInASheetsShowOrHideGoesToTheApplicationsHandler) {
    using H = FailingSheetHandlers;
    struct Case {
        const char* name;
        decltype(H::onShow) onShow, onHide;
        std::vector<std::string> handled;
    };
    for (const Case& c : {Case{"error on show", H::raiseError, H::raiseNothing, {"handled broken handler"}},
                          Case{"error on hide", H::raiseNothing, H::raiseError, {"handled broken handler"}},
                          Case{"abort on show", H::raiseAbort, H::raiseNothing, {}},
                          Case{"other on show", H::raiseOther, H::raiseNothing, {"handled "}}}) {
        SCOPED_TRACE(c.name);
        // Page 0 is brought back before the handlers are attached, so what the log holds comes
        // from the one change to tab 1.
        ClickTab(0);
        TabEvents e;
        H h;
        h.log = &e.log;
        h.onShow = c.onShow;
        h.onHide = c.onHide;
        FPages->OnPageChange = TNotifyEvent(&e, &TabEvents::PageChanged);
        FSheets[1]->OnShow = TNotifyEvent(&h, &H::Show);
        FSheets[0]->OnHide = TNotifyEvent(&h, &H::Hide);
        const TExceptionEvent previous = Application->OnException;
        Application->OnException = TExceptionEvent(&h, &H::Handled);
        EXPECT_NO_THROW(ClickTab(1));
        // The handlers point at h and e, which end with this round of the loop. They are taken off
        // before that, or the next round's first click would call into objects that are gone.
        Application->OnException = previous;
        FSheets[1]->OnShow = TNotifyEvent();
        FSheets[0]->OnHide = TNotifyEvent();
        FPages->OnPageChange = TNotifyEvent();
        EXPECT_EQ(FPages->ActivePage(), FSheets[1]);
        EXPECT_TRUE(FSheets[1]->Showing());
        std::vector<std::string> expected = c.handled;
        // The page change is still reported, and after the error: a sheet handler that fails does
        // not cut the change short.
        expected.push_back("page");
        EXPECT_EQ(e.log, expected);
    }
}

}  // namespace

// --- the buttons placed by the tab control ------------------------------------------------

namespace {

struct ButtonCase {
    TKwTabOrientation orientation;
    TKwTabSequence sequence;
};

TEST_F(KwTabButtonsTest, TheStripPlacesItsButtonsAtItsEnd) {
    const char* captions[] = {"Thermostabilization", "Heat load one", "Heat load two", "Thermistor"};
    for (const ButtonCase c : {ButtonCase{toTop, tsStandard}, ButtonCase{toTop, tsReverse}, ButtonCase{toBottom, tsStandard},
                               ButtonCase{toBottom, tsReverse}, ButtonCase{toLeft, tsStandard},
                               ButtonCase{toLeft, tsReverse}, ButtonCase{toRight, tsStandard},
                               ButtonCase{toRight, tsReverse}}) {
        SCOPED_TRACE(testing::Message() << "orientation " << int(c.orientation) << " sequence " << int(c.sequence));
        // The captions are in an array here, which the helper's braced list cannot take, so the
        // control is made empty and filled afterwards. At 220 by 220 the strip is too short on all
        // four sides, so the scroller is needed in each case.
        TKwTabControl* t = Tabs({}, 220, 220);
        for (const char* caption : captions) t->Tabs()->Add()->SetCaption(caption);
        t->SetTabOrientation(c.orientation);
        t->SetTabSequence(c.sequence);
        t->SetShowCloseButton(true);
        t->SetShowMenuButton(true);
        t->Invalidate();
        Settle();
        ASSERT_TRUE(t->ScrollerNeeded());
        ASSERT_NE(t->Scroller(), nullptr);
        ASSERT_NE(t->CloseButton(), nullptr);
        ASSERT_NE(t->MenuButton(), nullptr);
        EXPECT_TRUE(t->Scroller()->Visible());
        EXPECT_EQ(t->Scroller()->Orientation(), c.orientation == toTop || c.orientation == toBottom ? orHorizontal
                                                                                                   : orVertical);

        TBitmap scratch;
        scratch.Canvas()->SetFont(t->Font());
        // The buttons are square with a side of the text height plus 4, but at least two pixels
        // less than the strip is deep.
        const int s = std::min(scratch.Canvas()->TextHeight("A") + 4, t->FixedDimension() - 2);
        EXPECT_EQ(t->GetScrollerSize(), s);
        const TRect i = t->IndexRect();
        // A close or menu button takes its side plus a gap of 2, and the scroller's two halves
        // share one pixel. With s = 17, k and n are 19 and along is 33. On top the scroller starts
        // 72 before the strip's right edge, the menu button 37 and the close button 18, which
        // leaves gaps of 2.
        const int k = s + 2, n = s + 2, along = 2 * s - 1;
        const bool standard = c.sequence == tsStandard;
        TPoint close, menu, scroller;
        switch (c.orientation) {
        case toTop:
            close = standard ? TPoint(i.Right - s - 1, i.Bottom - s - 2) : TPoint(i.Left, i.Bottom - s - 2);
            menu = standard ? TPoint(i.Right - s - k - 1, i.Bottom - s - 2) : TPoint(i.Left + k, i.Bottom - s - 2);
            scroller = standard ? TPoint(i.Right - along - k - n - 1, i.Bottom - s - 2)
                                : TPoint(i.Left + k + n, i.Bottom - s - 2);
            break;
        // The left side's tabs run upward, so the far end of a standard strip is its top and the
        // close button goes there, with the menu button and the scroller below it. A reversed
        // strip starts at the top and has them at the bottom, in mirrored order.
        case toLeft:
            close = standard ? TPoint(i.Right - s - 2, i.Top) : TPoint(i.Right - s - 2, i.Bottom - s + 1);
            menu = standard ? TPoint(i.Right - s - 2, i.Top + k) : TPoint(i.Right - s - 2, i.Bottom - s + 1 - k);
            scroller = standard ? TPoint(i.Right - s - 2, i.Top + k + n)
                                : TPoint(i.Right - s - 2, i.Bottom - along + 1 - k - n);
            break;
        case toBottom:
            close = standard ? TPoint(i.Right - s + 1, i.Top + 2) : TPoint(i.Left, i.Top + 2);
            menu = standard ? TPoint(i.Right - s + 1 - k, i.Top + 2) : TPoint(i.Left + k, i.Top + 2);
            scroller = standard ? TPoint(i.Right - along + 1 - k - n, i.Top + 2) : TPoint(i.Left + k + n, i.Top + 2);
            break;
        case toRight:
            close = standard ? TPoint(i.Left + 2, i.Bottom - s + 1) : TPoint(i.Left + 2, i.Top);
            menu = standard ? TPoint(i.Left + 2, i.Bottom - s + 1 - k) : TPoint(i.Left + 2, i.Top + k);
            scroller = standard ? TPoint(i.Left + 2, i.Bottom - along + 1 - k - n) : TPoint(i.Left + 2, i.Top + k + n);
            break;
        }
        const bool horizontal = c.orientation == toTop || c.orientation == toBottom;
        EXPECT_EQ(t->CloseButton()->BoundsRect(), Bounds(close.x, close.y, s, s));
        EXPECT_EQ(t->MenuButton()->BoundsRect(), Bounds(menu.x, menu.y, s, s));
        EXPECT_EQ(t->Scroller()->BoundsRect(),
                  horizontal ? Bounds(scroller.x, scroller.y, along, s) : Bounds(scroller.x, scroller.y, s, along));

        // The tabs in view keep clear of the buttons.
        const int room = t->IndexWidth() - 2 * s - 2 * (s + 2);
        for (int tab = 0; tab < t->TabCount(); ++tab) {
            if (!t->TabInView(tab)) continue;
            const TRect r = t->TabDataList()->Items(tab)->RawRect;
            EXPECT_LE(std::abs(r.Right - r.Left), room);
        }
        delete t;
    }
}

// Showing the close or the menu button makes it at once, framed in the
// control's flat colour, so a caller can reach it before the next paint.
TEST_F(KwTabButtonsTest, ShowingAButtonMakesItAtOnce) {
    TKwTabControl* t = Tabs({"One", "Two"});
    t->SetFlatColor(clNavy);
    // Each pair is a setter and the matching getter, so both buttons go through the same steps.
    // There is no Settle in the loop: the button has to exist as soon as the setter returns.
    const std::pair<std::function<void(bool)>, std::function<TControl*()>> buttons[] = {
        {[&](bool v) { t->SetShowCloseButton(v); }, [&] { return static_cast<TControl*>(t->CloseButton()); }},
        {[&](bool v) { t->SetShowMenuButton(v); }, [&] { return static_cast<TControl*>(t->MenuButton()); }},
    };
    for (const auto& [show, button] : buttons) {
        ASSERT_EQ(button(), nullptr);
        show(true);
        ASSERT_NE(button(), nullptr);
        EXPECT_TRUE(button()->Visible());
        EXPECT_EQ(button()->Parent(), t);
        show(false);
        ASSERT_NE(button(), nullptr) << "hidden, it stays made";
        EXPECT_FALSE(button()->Visible());
    }
    EXPECT_EQ(t->CloseButton()->FrameColor(), AdjustColor(clNavy, 0));
    EXPECT_EQ(t->MenuButton()->FrameColor(), AdjustColor(clNavy, 0));
}

TEST_F(KwTabButtonsTest, TheButtonsComeAndGoWithTheirNeed) {
    TKwTabControl* t = Tabs({"Thermostabilization", "Heat load one", "Heat load two", "Thermistor"}, 200, 150);
    t->Invalidate();
    Settle();
    ASSERT_NE(t->Scroller(), nullptr);
    EXPECT_EQ(t->CloseButton(), nullptr) << "made only when shown";
    const TRect placed = t->Scroller()->BoundsRect();
    // Widened until every tab fits: the scroller leaves the view, keeping its size.
    t->SetWidth(1200);
    Settle();
    EXPECT_FALSE(t->ScrollerNeeded());
    // The scroller is not hidden but moved out of view, one pixel beyond its own size. With a
    // width of 33 it would start at -34 and end at -1. Its size stays, so it can be put back as it
    // was.
    EXPECT_EQ(t->Scroller()->BoundsRect(), Bounds(-placed.Width() - 1, -placed.Height() - 1, placed.Width(),
                                                  placed.Height()));
    t->SetWidth(200);
    Settle();
    EXPECT_EQ(t->Scroller()->BoundsRect(), placed);

    // Its halves scroll the strip: the right half forward.
    Press(t->Scroller(), TPoint(placed.Width() - 3, 5), true);
    Press(t->Scroller(), TPoint(placed.Width() - 3, 5), false);
    EXPECT_EQ(t->FirstTabInView(), 1);
    Press(t->Scroller(), TPoint(2, 5), true);
    Press(t->Scroller(), TPoint(2, 5), false);
    EXPECT_EQ(t->FirstTabInView(), 0);

    // The close button closes the selected tab when OnClose allows it; hidden,
    // it stays made and the strip takes its room back.
    TabEvents e;
    t->OnClose = TKwTabCloseEvent(&e, &TabEvents::Close);
    t->SetTabIndex(0);
    t->SetShowCloseButton(true);
    Settle();
    ASSERT_NE(t->CloseButton(), nullptr);
    const TRect scrollerWithClose = t->Scroller()->BoundsRect();
    // The close button takes the end of the strip and pushes the scroller back by one button and
    // its gap of 2.
    EXPECT_EQ(scrollerWithClose.Left, placed.Left - (t->GetScrollerSize() + 2));
    Press(t->CloseButton(), TPoint(3, 3), true);
    Press(t->CloseButton(), TPoint(3, 3), false);
    EXPECT_EQ(t->Tabs()->Count(), 3);
    t->SetShowCloseButton(false);
    Settle();
    EXPECT_FALSE(t->CloseButton()->Visible());
    // Three tabs are left, with lengths 93, 92 and 79 by the measure above. Overlapping by 8, they
    // need about 248 pixels, more than the 200 there are. The scroller is still needed and returns
    // to the exact place it had before the close button came.
    EXPECT_EQ(t->Scroller()->BoundsRect(), placed);

    // The frame colour follows the control's.
    t->SetFlatColor(clRed);
    EXPECT_EQ(t->Scroller()->FrameColor(), AdjustColor(clRed, 0));
    EXPECT_EQ(t->CloseButton()->FrameColor(), AdjustColor(clRed, 0));
}

// On every side and in both sequences the half of the scroller that points
// toward the later tabs scrolls on, and the half toward the earlier ones
// shows its arrow greyed while the strip starts at its first tab.
TEST_F(KwTabButtonsTest, TheScrollerHalvesPointAlongTheStripOnEverySide) {
    // On the left side a standard strip runs upward, so the upper half leads on and the lower one
    // back. On the right side it runs downward and the lower half leads on. Reversing the sequence
    // swaps the two.
    const struct {
        TKwTabOrientation side;
        TKwTabSequence sequence;
        bool lowHalfOnward;   // the left half of a horizontal scroller, the lower of a vertical one
    } cases[] = {
        {toTop, tsStandard, false}, {toTop, tsReverse, true},     {toBottom, tsStandard, false},
        {toBottom, tsReverse, true}, {toLeft, tsStandard, false}, {toLeft, tsReverse, true},
        {toRight, tsStandard, true}, {toRight, tsReverse, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "side " << int(c.side) << " sequence " << int(c.sequence));
        TKwTabControl* t = Tabs({"Thermostabilization", "Heat load one", "Heat load two", "Thermistor", "Fifth"}, 260, 260);
        t->SetTabOrientation(c.side);
        t->SetTabSequence(c.sequence);
        t->Invalidate();
        Settle();
        TKwTabScroller* s = t->Scroller();
        ASSERT_NE(s, nullptr);
        const bool horizontal = s->Orientation() == orHorizontal;
        // Black pixels stand for an arrow that can be used, since a greyed one has none. The
        // halves are told apart by column for a horizontal scroller and by row for a vertical one,
        // where low means the rows below the middle. The device context is given back after each
        // count.
        auto blackIn = [&](bool low) {
            int count = 0;
            HDC dc = GetDC(s->Handle());
            for (int x = 0; x < s->Width(); ++x)
                for (int y = 0; y < s->Height(); ++y)
                    if ((horizontal ? x < s->Width() / 2 : y > s->Height() / 2) == low && GetPixel(dc, x, y) == 0) ++count;
            ReleaseDC(s->Handle(), dc);
            return count;
        };
        EXPECT_EQ(blackIn(!c.lowHalfOnward), 0) << "the way back is greyed at the start";
        EXPECT_GT(blackIn(c.lowHalfOnward), 0);
        const TPoint low = horizontal ? TPoint(2, s->Height() / 2) : TPoint(s->Width() / 2, s->Height() - 3);
        const TPoint high = horizontal ? TPoint(s->Width() - 3, s->Height() / 2) : TPoint(s->Width() / 2, 2);
        const TPoint onward = c.lowHalfOnward ? low : high, back = c.lowHalfOnward ? high : low;
        Press(s, onward, true);
        Press(s, onward, false);
        Settle();
        EXPECT_EQ(t->FirstTabInView(), 1);
        EXPECT_GT(blackIn(!c.lowHalfOnward), 0) << "the way back is open";
        Press(s, back, true);
        Press(s, back, false);
        EXPECT_EQ(t->FirstTabInView(), 0);
        delete t;
    }
}

// Scrolled on with the scroller, a strip whose first tab in view is hidden
// starts at the next tab, in either sequence: it does not jump back to its
// first tab.
TEST_F(KwTabButtonsTest, HidingTheFirstTabInViewStartsTheStripAtTheNextTab) {
    for (TKwTabSequence sequence : {tsStandard, tsReverse}) {
        SCOPED_TRACE(int(sequence));
        TKwTabControl* t = Tabs({"Thermostabilization", "Heat load one two", "Thermostabilization two",
                                 "Heat load three four", "Five", "Six"},
                                260, 150);
        t->SetTabSequence(sequence);
        t->Invalidate();
        Settle();
        TKwTabScroller* s = t->Scroller();
        ASSERT_NE(s, nullptr);
        // The half toward the later tabs: right on a standard strip, left on a reversed one.
        const TPoint onward = sequence == tsStandard ? TPoint(s->Width() - 3, s->Height() / 2) : TPoint(2, s->Height() / 2);
        // Two clicks take the strip from tab 0 to tab 2. Nothing is selected, which the assertion
        // below confirms, so no selected tab can pull the strip somewhere else while it is laid
        // out again.
        for (int i = 0; i < 2; ++i) {
            Press(s, onward, true);
            Press(s, onward, false);
        }
        Settle();
        ASSERT_EQ(t->FirstTabInView(), 2);
        ASSERT_EQ(t->TabIndex(), -1);

        t->Tabs()->Items(2)->SetVisible(false);
        Settle();
        EXPECT_EQ(t->FirstTabInView(), 3);
        // A standard strip starts at its left end and a reversed one at its right. The margin is
        // therefore added to the left edge in one case and taken from the right edge in the other.
        const TRect next = t->CalcMappedTabRect(3), strip = t->IndexRect();
        if (sequence == tsStandard)
            EXPECT_EQ(next.Left, strip.Left + t->Margin()) << "the next tab starts the strip";
        else
            EXPECT_EQ(next.Right, strip.Right - t->Margin()) << "the next tab starts the strip";
        delete t;
    }
}

}  // namespace

// --- drawing ------------------------------------------------------------------------

namespace {

class KwTabPaintTest : public KwTabButtonsTest {
protected:
    TKwTabControl* Painted(std::initializer_list<const char*> captions, TKwTabOrientation o = toTop, int w = 300,
                           int h = 160) {
        TKwTabControl* t = Tabs(captions, w, h);
        t->SetTabOrientation(o);
        return Repainted(t);
    }
    // A whole repaint is asked for and carried out, so the paint buffer read by Px matches the
    // properties just set. Call it after a change and before looking at pixels.
    TKwTabControl* Repainted(TKwTabControl* t) {
        t->Invalidate();
        Settle();
        return t;
    }
    // Pixels come from the control's paint buffer, in the control's own coordinates, and not from
    // the window. Both this and Rgb turn colours into plain RGB, so a system colour such as the
    // button face can be compared.
    static COLORREF Px(TKwTabControl* t, int x, int y) {
        return static_cast<COLORREF>(ColorToRGB(t->PaintBuffer()->Canvas()->Pixels(x, y)));
    }
    static COLORREF Rgb(TColor c) { return static_cast<COLORREF>(ColorToRGB(c)); }
public:
    // Within a gradient's step of the colour.
    static bool Near(COLORREF p, TColor c, int tolerance = 12) {
        const COLORREF q = Rgb(c);
        return std::abs(int(GetRValue(p)) - int(GetRValue(q))) <= tolerance &&
               std::abs(int(GetGValue(p)) - int(GetGValue(q))) <= tolerance &&
               std::abs(int(GetBValue(p)) - int(GetBValue(q))) <= tolerance;
    }
};

TEST_F(KwTabPaintTest, TheFaceRectangleFollowsTheShape) {
    struct Case {
        TKwTabStyle style;
        TKwTabOrientation orientation;
        TRect face;
    };
    // From a 60 by 20 tab at the origin (offset of a slant: half the height).
    const Case cases[] = {
        {tsSingleSlant, toTop, TRect(5, 4, 39, 18)},   {tsSingleSlant, toBottom, TRect(5, 3, 39, 17)},
        {tsBackSlant, toTop, TRect(21, 4, 55, 18)},    {tsBackSlant, toBottom, TRect(21, 1, 55, 15)},
        {tsRoundCorners, toTop, TRect(5, 3, 55, 17)},  {tsCutCorner, toTop, TRect(10, 5, 50, 18)},
        {tsDoubleSlant, toTop, TRect(21, 4, 41, 18)},
    };
    TKwTabControl* t = Tabs({"One"});
    for (const Case& c : cases) {
        t->SetTabStyle(c.style);
        t->SetTabOrientation(c.orientation);
        // The rectangle is passed in and not taken from a tab, so caption and font play no part.
        // The back slant is the single slant mirrored across the 60 pixels: 5 and 39 become 60 -
        // 39 = 21 and 60 - 5 = 55.
        EXPECT_EQ(t->CalcTabFaceRect(TRect(0, 0, 60, 20)), c.face) << int(c.style) << " " << int(c.orientation);
    }
}

TEST_F(KwTabPaintTest, UnselectedTabsRunFromTheirColourToTheShadowTowardTheCard) {
    for (TKwTabOrientation o : {toTop, toLeft, toBottom, toRight}) {
        SCOPED_TRACE(int(o));
        TKwTabControl* t = Tabs({"One", "Two"}, 300, 200);
        t->SetTabOrientation(o);
        t->SetTabStyle(tsRoundCorners);
        t->TabColors()->SetUnselected(clRed);
        t->TabColors()->SetShadow(clBlue);
        t->SetTabIndex(0);
        Repainted(t);
        const TRect r = t->CalcMappedTabRect(1);
        const int cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
        // Just inside the outline at the outer edge and at the card's edge.
        COLORREF outer = 0, inner = 0;
        // The gradient runs across the strip's depth, so the two points lie on a line from the
        // outer edge to the card and change places with the side. They are one pixel inside the
        // rectangle, where the colour is close to the end of its run but not equal to it, hence
        // the limits of 200 and 55.
        switch (o) {
        case toTop: outer = Px(t, cx, r.Top + 1), inner = Px(t, cx, r.Bottom - 1); break;
        case toBottom: outer = Px(t, cx, r.Bottom - 1), inner = Px(t, cx, r.Top + 1); break;
        case toLeft: outer = Px(t, r.Left + 1, cy), inner = Px(t, r.Right - 1, cy); break;
        case toRight: outer = Px(t, r.Right - 1, cy), inner = Px(t, r.Left + 1, cy); break;
        }
        EXPECT_GT(GetRValue(outer), 200) << std::hex << outer;
        EXPECT_LT(GetBValue(outer), 55);
        EXPECT_GT(GetBValue(inner), 200) << std::hex << inner;
        EXPECT_LT(GetRValue(inner), 55);
        // The selected tab is the card's colour and joins the card through a gap in its frame.
        const TRect s = t->CalcMappedTabRect(0);
        // These points lie on the edge the selected tab shares with the card, where an unbroken
        // frame line would show its own colour.
        const int sx = (s.Left + s.Right) / 2, sy = (s.Top + s.Bottom) / 2;
        switch (o) {
        case toTop: EXPECT_EQ(Px(t, sx, s.Bottom), Rgb(t->Color())); break;
        case toBottom: EXPECT_EQ(Px(t, sx, s.Top), Rgb(t->Color())); break;
        case toLeft: EXPECT_EQ(Px(t, s.Right, sy), Rgb(t->Color())); break;
        case toRight: EXPECT_EQ(Px(t, s.Left, sy), Rgb(t->Color())); break;
        }
        delete t;
    }
}

TEST_F(KwTabPaintTest, ColouredTabsShadeTowardADarkerColourOrTheFaceForWhite) {
    TKwTabControl* t = Tabs({"One", "Two", "Three"});
    t->SetUseColoredTabs(true);
    t->Tabs()->Items(1)->SetColor(clWhite);
    t->Tabs()->Items(2)->SetColor(clLime);
    t->SetTabIndex(0);
    Repainted(t);
    const TRect white = t->CalcMappedTabRect(1), lime = t->CalcMappedTabRect(2);
    const int wx = (white.Left + white.Right) / 2, lx = (lime.Left + lime.Right) / 2;
    // One pixel inside the tab the shading has already moved a little, so the colours are compared
    // with a tolerance. White ends in the face colour, while lime ends in a darker lime.
    EXPECT_TRUE(Near(Px(t, wx, white.Top + 1), clWhite));
    EXPECT_TRUE(Near(Px(t, wx, white.Bottom - 1), clBtnFace));
    EXPECT_TRUE(Near(Px(t, lx, lime.Top + 1), clLime));
    EXPECT_TRUE(Near(Px(t, lx, lime.Bottom - 1), DarkerColor(clLime, 30)));
}

TEST_F(KwTabPaintTest, TheCardCastsASoftShadowOnTheParent) {
    FForm->SetColor(clWhite);
    TKwTabControl* t = Painted({"One"});
    // The card's right edge is its last pixel: the frame is two before it and the two shadow
    // columns follow, the stronger one first. The form is white so that the blended colours can be
    // worked out here.
    const TRect card = t->CalcMappedCardRect(0);
    const int y = (card.Top + card.Bottom) / 2;
    EXPECT_EQ(Px(t, card.Right - 2, y), Rgb(AdjustColor(clBtnShadow, 0))) << "the frame stands 2 pixels in";
    EXPECT_EQ(Px(t, card.Right - 1, y), Rgb(BlendColors(clBlack, clWhite, 30)));
    EXPECT_EQ(Px(t, card.Right, y), Rgb(BlendColors(clBlack, clWhite, 15)));
    const int x = (card.Left + card.Right) / 2;
    EXPECT_EQ(Px(t, x, card.Bottom - 1), Rgb(BlendColors(clBlack, clWhite, 30)));
    EXPECT_EQ(Px(t, x, card.Bottom), Rgb(BlendColors(clBlack, clWhite, 15)));
    EXPECT_EQ(GetWindowPixel(FForm->Handle(), card.Right, y), Rgb(BlendColors(clBlack, clWhite, 15)))
        << "the buffer reaches the window";

    // Without a full frame only the tab side of the card is outlined.
    t->SetShowFullFrame(false);
    // With a tab selected there would be a gap in the card's top edge, and the point in its middle
    // might fall into it. Selecting none keeps that line whole.
    t->SetTabIndex(-1);
    Repainted(t);
    const TRect open = t->CalcMappedCardRect(0);
    EXPECT_EQ(Px(t, (open.Left + open.Right) / 2, open.Top), Rgb(AdjustColor(clBtnShadow, 0)));
    EXPECT_EQ(Px(t, open.Left, (open.Top + open.Bottom) / 2), Rgb(t->Color()));
    EXPECT_EQ(Px(t, open.Right, (open.Top + open.Bottom) / 2), Rgb(t->Color()));
}

struct ColourHook : TObject {
    // It answers for unselected tabs alone and leaves the colour and the flag as they were for the
    // rest, so selected and disabled captions keep the control's own colours.
    void Colour(TObject*, int, TKwTextStyle style, TColor& c, bool& handled) {
        if (style == tsUnselected) {
            c = clFuchsia;
            handled = true;
        }
    }
};

// Both far edges are included, matching the mapped rectangles. The wide tolerance of 40 also takes
// in pixels that are merely close to the colour.
int CountColour(TKwTabControl* t, const TRect& r, TColor c) {
    int n = 0;
    for (int y = r.Top; y <= r.Bottom; ++y)
        for (int x = r.Left; x <= r.Right; ++x)
            n += KwTabPaintTest::Near(static_cast<COLORREF>(ColorToRGB(t->PaintBuffer()->Canvas()->Pixels(x, y))), c, 40);
    return n;
}

// A click on a tab makes it hot and selects it before the control paints:
// the repaint of the selection is a whole one and keeps the card's shadow.
TEST_F(KwTabPaintTest, ClickingATabKeepsTheCardsShadow) {
    FForm->SetColor(clWhite);
    TKwTabControl* t = Painted({"One", "Two"});
    const TRect card = t->CalcMappedCardRect(0);
    const int y = (card.Top + card.Bottom) / 2, x = (card.Left + card.Right) / 2;
    const COLORREF shadow = Rgb(BlendColors(clBlack, clWhite, 15));
    // The shadow is checked before the click too, so a failure afterwards means that the repaint
    // lost it and not that it was never there.
    ASSERT_EQ(GetWindowPixel(FForm->Handle(), card.Right, y), shadow);
    ClickAt(t, Centre(t->CalcMappedTabRect(1)));
    Settle();
    ASSERT_EQ(t->TabIndex(), 1);
    ASSERT_EQ(t->HotTabIndex(), 1);
    EXPECT_EQ(GetWindowPixel(FForm->Handle(), card.Right, y), shadow);
    EXPECT_EQ(GetWindowPixel(FForm->Handle(), x, card.Bottom), shadow);
}

// The mouse coming onto a tab while a whole repaint waits (a key changed the
// selection) is no hot-tracking-only repaint either.
TEST_F(KwTabPaintTest, AHotTabOverAWaitingSelectionKeepsTheCardsShadow) {
    FForm->SetColor(clWhite);
    TKwTabControl* t = Painted({"One", "Two", "Three"});
    t->SetTabIndex(0);
    t->SetFocus();
    Settle();
    const TRect card = t->CalcMappedCardRect(0);
    const int y = (card.Top + card.Bottom) / 2;
    const COLORREF shadow = Rgb(BlendColors(clBlack, clWhite, 15));
    ASSERT_EQ(GetWindowPixel(FForm->Handle(), card.Right, y), shadow);
    // There is no Settle between the key and the mouse move. One here would paint the new
    // selection first, and the hot tab would no longer meet a repaint that is still waiting.
    InputKey(VK_RIGHT, true);
    InputKey(VK_RIGHT, false);
    MoveTo(t, Centre(t->CalcMappedTabRect(2)));
    Settle();
    ASSERT_EQ(t->TabIndex(), 1);
    ASSERT_EQ(t->HotTabIndex(), 2);
    EXPECT_EQ(GetWindowPixel(FForm->Handle(), card.Right, y), shadow);
}

TEST_F(KwTabPaintTest, CaptionsTakeTheColourOfTheirState) {
    TKwTabControl* t = Tabs({"Alpha", "Beta", "Gamma"});
    t->TextColors()->SetDisabledHighlight(clRed);
    t->TextColors()->SetDisabledShadow(clBlue);
    t->TextColors()->SetSelected(clGreen);
    t->Tabs()->Items(2)->SetEnabled(false);
    t->SetTabIndex(0);
    ColourHook hook;
    t->OnGetTextColor = TKwGetTextColorEvent(&hook, &ColourHook::Colour);
    Repainted(t);
    // Faces only: neighbouring tab rectangles overlap at the slants.
    const TRect selected = t->CalcTabFaceRect(t->CalcMappedTabRect(0)),
                unselected = t->CalcTabFaceRect(t->CalcMappedTabRect(1)),
                disabled = t->CalcTabFaceRect(t->CalcMappedTabRect(2));
    EXPECT_GT(CountColour(t, selected, clGreen), 5);
    EXPECT_GT(CountColour(t, unselected, clFuchsia), 5) << "the handler colours unselected tabs";
    EXPECT_EQ(CountColour(t, selected, clFuchsia), 0) << "and only those";
    // A disabled caption twice: the highlight one pixel right and down, the shadow on top.
    EXPECT_GT(CountColour(t, disabled, clRed), 3);
    // The shadow caption is drawn over most of the highlight one, which shifts by a single pixel,
    // so fewer red pixels than blue ones are asked for.
    EXPECT_GT(CountColour(t, disabled, clBlue), 5);
    EXPECT_EQ(CountColour(t, disabled, clFuchsia), 0);
}

TEST_F(KwTabPaintTest, OutlinesHaveTheirShapesPointCountAndStayOpenTowardTheCard) {
    TKwTabControl* t = Tabs({"One", "Two"});
    struct Case {
        TKwTabStyle style;
        bool soft;
        int lines;
    };
    for (const Case c : {Case{tsDoubleSlant, true, 5}, Case{tsDoubleSlant, false, 3}, Case{tsSingleSlant, false, 4},
                         Case{tsSingleSlant, true, 5}, Case{tsCutCorner, false, 4}}) {
        t->SetTabStyle(c.style);
        t->SetSoftCorners(c.soft);
        t->CheckCalcNeeded();
        // The outline is open, so it has one point more than it has lines: 4 points for the plain
        // double slant, 6 with soft corners. A count that does not fit the shape would show up
        // below as a skipped tab.
        EXPECT_EQ(t->CalcMappedTabRegionPts(1).size(), static_cast<size_t>(c.lines + 1));
        Repainted(t);
        EXPECT_EQ(t->SkippedTabs(), 0) << "every outline has the count its shape expects";
    }
    // A selected round-corner tab is 2 pixels wider at each end and 2 taller.
    t->SetTabStyle(tsRoundCorners);
    t->SetTabIndex(0);
    t->CheckCalcNeeded();
    const TRect raw = t->TabDataList()->Items(0)->RawRect, drawn = t->CalcTabRect(0);
    // The tab grows away from the card and to both sides, while the edge on the card stays where
    // it is. The raw rectangle in the tab data is left unchanged, so its neighbours do not move.
    EXPECT_EQ(drawn, TRect(raw.Left - 2, raw.Top - 2, raw.Right + 2, raw.Bottom));
}

// A selected tab without a caption still shows the focus while the control
// has it.
TEST_F(KwTabPaintTest, ASelectedTabWithoutACaptionShowsTheFocus) {
    TKwTabControl* t = Tabs({"", "Two"});
    t->SetTabStop(true);
    t->SetHotTrack(false);   // no highlight bar across the face
    t->SetTabIndex(0);
    Repainted(t);
    // The window's pixels are compared with the tab's fill, so anything drawn on the face counts,
    // be it text, bar or focus mark. That is why the caption is empty and hot tracking is off. The
    // area reaches a little beyond the face to take in a mark drawn just around it.
    auto marked = [&] {   // face pixels other than the tab's fill
        const TRect face = t->CalcTabFaceRect(t->CalcMappedTabRect(0));
        int n = 0;
        for (int y = face.Top - 1; y <= face.Bottom + 1; ++y)
            for (int x = face.Left - 2; x <= face.Right + 1; ++x) {
                const TPoint w = FForm->ScreenToClient(t->ClientToScreen(TPoint(x, y)));
                n += GetWindowPixel(FForm->Handle(), w.x, w.y) != Rgb(t->Color());
            }
        return n;
    };
    EXPECT_EQ(marked(), 0) << "without the focus the face is plain";
    ClickAt(t, Centre(t->CalcMappedTabRect(0)));   // the selected tab: the control takes the focus
    Settle();
    ASSERT_TRUE(t->Focused());
    EXPECT_GT(marked(), 20);
}

TEST_F(KwTabPaintTest, TheTabUnderTheMouseIsHotUntilTheMouseLeavesTheTabs) {
    TKwTabControl* t = Tabs({"One", "Two", "Three"});
    t->SetTabIndex(0);
    t->SetHotTrackColor(clRed);
    Repainted(t);
    const TRect two = t->CalcMappedTabRect(1);
    MoveTo(t, Centre(two));
    EXPECT_EQ(t->HotTabIndex(), 1);
    Settle();
    // The bar along the outer edge of the hot tab, in the hot-track colour.
    EXPECT_EQ(Px(t, Centre(two).x, two.Top + 1), Rgb(clRed));
    // The selected tab carries the highlight bar meanwhile.
    const TRect one = t->CalcMappedTabRect(0);
    EXPECT_EQ(Px(t, Centre(one).x, one.Top + 1), Rgb(t->TabColors()->HighlightBar()));
    // Onto the card: no tab is hot and the bar is gone.
    MoveTo(t, TPoint(150, 100));
    EXPECT_EQ(t->HotTabIndex(), -1);
    Settle();
    EXPECT_NE(Px(t, Centre(two).x, two.Top + 1), Rgb(clRed));
    // Leaving the control without a move over it: the 60 ms timer ends it.
    MoveTo(t, Centre(two));
    EXPECT_EQ(t->HotTabIndex(), 1);
    const TPoint away = t->ClientToScreen(TPoint(-50, -50));
    // The cursor is moved without a mouse message, so the control is not told that it left. Its
    // timer has to compare the cursor's place with its own when 60 ms are up.
    SetCursorPos(away.x, away.y);
    FNow += 60;
    Settle();
    EXPECT_EQ(t->HotTabIndex(), -1);
    // Complement colour type.
    t->SetHotTrackColorType(htctComplement);
    MoveTo(t, Centre(two));
    Settle();
    EXPECT_EQ(Px(t, Centre(two).x, two.Top + 1), Rgb(ComplementaryColor(clRed, 140)));
    // Hot tracking and tab hints both off: the timer is stopped, so leaving
    // the control no longer ends anything.
    EXPECT_EQ(t->HotTabIndex(), 1);
    t->SetHotTrack(false);
    SetCursorPos(away.x, away.y);
    FNow += 60;
    Settle();
    // Turning hot tracking off does not clear the hot tab by itself; the index stays 1 because
    // nothing is left running that would end it.
    EXPECT_EQ(t->HotTabIndex(), 1);
}

}  // namespace

// --- dragging tabs ------------------------------------------------------------------

namespace {

struct OrderLog : TObject {
    std::vector<std::string> log;
    void Order(TObject*, int from, int to) { log.push_back("order " + std::to_string(from) + ">" + std::to_string(to)); }
    // The answer is not touched, so the selection goes ahead as it would without a handler.
    void Changing(TObject*, int i, bool&) { log.push_back("changing " + std::to_string(i)); }
    void Changed(TObject*) { log.push_back("change"); }
};

class KwTabDragTest : public KwTabPaintTest {
protected:
    // The first tab is selected so that the drags start from the selected tab, and the control is
    // painted before the window's pixels are compared.
    TKwTabControl* Draggable(std::initializer_list<const char*> captions, int w = 300) {
        TKwTabControl* t = Tabs(captions, w, 160);
        t->AllowTabDragging = true;
        t->SetTabIndex(0);
        return Repainted(t);
    }
    // Unlike Press, this does not move the mouse first. During a drag each move counts, so a test
    // places the cursor with MoveTo and then presses or releases at the same point.
    void Button(TControl* c, TPoint p, bool down) {
        const TPoint s = c->ClientToScreen(p);
        InputMouseButton(POINT{s.x, s.y}, MouseButton::Left, down);
        Application->ProcessMessages();
    }
    // The move indicator is drawn on the window and not in the paint buffer, so it has to be
    // looked for here; Px would not see it.
    COLORREF Window(TControl* c, TPoint p) {
        const TPoint s = FForm->ScreenToClient(c->ClientToScreen(p));
        return GetWindowPixel(FForm->Handle(), s.x, s.y);
    }
};

TEST_F(KwTabDragTest, ADroppedTabMovesThereAndStaysSelected) {
    TKwTabControl* t = Draggable({"Alpha", "Beta", "Gamma"});
    OrderLog log;
    t->OnTabOrderChange = TKwTabOrderChangeEvent(&log, &OrderLog::Order);
    t->OnChanging = TKwTabChangingEvent(&log, &OrderLog::Changing);
    t->OnChange = TNotifyEvent(&log, &OrderLog::Changed);
    const TPoint from = Centre(t->CalcMappedTabRect(0)), onto = Centre(t->CalcMappedTabRect(2));
    MoveTo(t, from);
    Button(t, from, true);
    EXPECT_EQ(t->MouseDownTab(), 0);
    MoveTo(t, TPoint(from.x + 2, from.y));   // starts the drag
    EXPECT_TRUE(t->Dragging());

    // Over tab 2 (after the selected tab): an arrow head at its far end,
    // inverted in our own window.
    const TRect expected = t->CalcMoveIndicatorRect(2);
    const TRect r = t->CalcMappedTabRect(2);
    const int h = t->FixedDimension() / 2;
    // The indicator is 15 wide and 8 high and reaches 2 above the tab. It is centred on the middle
    // of the slanted end, half the strip's depth before the tab's right edge: 7 columns before
    // that point, the point itself and 7 after it.
    EXPECT_EQ(expected, TRect(r.Right - 7 - h, r.Top - 2, r.Right + 8 - h, r.Top + 6));
    // The head point is the arrow's middle column in the tab's first row, which lies inside the
    // control. The corner point is in the indicator's rectangle but outside the arrow.
    const TPoint head(expected.Left + 7, expected.Top + 2), corner(expected.Left, expected.Bottom - 1);
    const COLORREF headBefore = Window(t, head), cornerBefore = Window(t, corner);
    MoveTo(t, onto);
    EXPECT_EQ(t->DragTargetTab(), 2);
    ASSERT_TRUE(t->MoveIndicatorShown());
    EXPECT_EQ(t->MoveIndicatorRect(), expected);
    // The arrow is combined with the picture by exclusive or, so a second drawing takes it away
    // again and black leaves a pixel as it was. A repaint replaces the picture below it, so the
    // indicator has to be put back exactly once afterwards.
    EXPECT_EQ(Window(t, head), headBefore ^ Rgb(clBtnShadow));
    EXPECT_EQ(Window(t, corner), cornerBefore) << "the black corners leave the picture as it was";
    t->Invalidate();
    Settle();
    EXPECT_EQ(Window(t, head), headBefore ^ Rgb(clBtnShadow)) << "a repaint keeps the indicator";

    log.log.clear();
    Button(t, onto, false);
    EXPECT_FALSE(t->Dragging());
    EXPECT_FALSE(t->MoveIndicatorShown());
    EXPECT_EQ(t->Tabs()->Items(2)->Caption(), "Alpha");
    EXPECT_EQ(t->TabIndex(), 2);
    // The move is reported first and then the selection at the new index, as question and change.
    // Alpha goes from 0 to 2, so its selected index has to follow it.
    EXPECT_EQ(log.log, (std::vector<std::string>{"order 0>2", "changing 2", "change"}));
    Settle();
    EXPECT_EQ(Window(t, head), Px(t, head.x, head.y)) << "no indicator left in the window";

    // Onto itself or outside every tab: nothing moves.
    const TPoint self = Centre(t->CalcMappedTabRect(2));
    for (TPoint drop : {self, TPoint(150, 120)}) {
        log.log.clear();
        MoveTo(t, self);
        Button(t, self, true);
        MoveTo(t, TPoint(self.x + 3, self.y));
        MoveTo(t, drop);
        EXPECT_FALSE(t->MoveIndicatorShown());
        Button(t, drop, false);
        EXPECT_EQ(t->Tabs()->Items(2)->Caption(), "Alpha");
        EXPECT_TRUE(log.log.empty());
    }
}

TEST_F(KwTabDragTest, TheIndicatorPointsAtTheCardFromEverySide) {
    for (TKwTabOrientation o : {toTop, toLeft, toBottom, toRight}) {
        SCOPED_TRACE(int(o));
        TKwTabControl* t = Draggable({"Alpha", "Beta", "Gamma"});
        t->SetTabOrientation(o);
        t->SetTabStyle(tsCutCorner);
        // Tab 0 comes before the selected tab and tab 2 after it, so one layout gives both ends:
        // the near end of tab 0 and the far end of tab 2.
        t->SetTabIndex(1);
        t->CheckCalcNeeded();
        const TRect a = t->CalcMappedTabRect(0), g = t->CalcMappedTabRect(2);
        TRect before, after;
        switch (o) {
        case toTop:
            before = TRect(a.Left - 8, a.Top - 2, a.Left + 7, a.Top + 6);
            after = TRect(g.Right - 6, g.Top - 2, g.Right + 9, g.Top + 6);
            break;
        case toBottom:
            before = TRect(a.Left - 8, a.Bottom - 6, a.Left + 7, a.Bottom + 2);
            after = TRect(g.Right - 6, g.Bottom - 6, g.Right + 9, g.Bottom + 2);
            break;
        // Along a side the indicator is turned, 8 wide and 15 high. The left strip runs upward, so
        // the start of the first tab is its bottom edge and the end of the last one its top edge;
        // on the right it is the other way round.
        case toLeft:
            before = TRect(a.Left - 2, a.Bottom - 6, a.Left + 6, a.Bottom + 9);
            after = TRect(g.Left - 2, g.Top - 8, g.Left + 6, g.Top + 7);
            break;
        case toRight:
            before = TRect(a.Right - 5, a.Top - 8, a.Right + 3, a.Top + 7);
            after = TRect(g.Right - 5, g.Bottom - 6, g.Right + 3, g.Bottom + 9);
            break;
        }
        EXPECT_EQ(t->CalcMoveIndicatorRect(0), before);
        EXPECT_EQ(t->CalcMoveIndicatorRect(2), after);
        delete t;
    }
}

// The indicator straddles the strip's outer edge: its base, outside the
// control, shows on what lies around it, and goes again with it.
TEST_F(KwTabDragTest, TheIndicatorShowsWhollyWhereItPassesTheControlsEdge) {
    for (TKwTabOrientation o : {toTop, toLeft, toBottom, toRight}) {
        SCOPED_TRACE(int(o));
        TKwTabControl* t = Draggable({"Alpha", "Beta", "Gamma"});
        // The control is moved away from the form's edge so that the pixels just outside it still
        // belong to the form and can be read.
        t->SetBounds(40, 40, 300, 160);
        t->SetTabOrientation(o);
        Repainted(t);
        const TRect r = t->CalcMoveIndicatorRect(2);
        // The middle of the arrow head's base, the row or column farthest from the card.
        const TPoint base = o == toTop      ? TPoint(r.Left + 7, r.Top)
                            : o == toBottom ? TPoint(r.Left + 7, r.Bottom - 1)
                            : o == toLeft   ? TPoint(r.Left, r.Top + 7)
                                            : TPoint(r.Right - 1, r.Top + 7);
        ASSERT_FALSE(base.x >= 0 && base.y >= 0 && base.x < t->Width() && base.y < t->Height()) << "the base lies outside";
        const COLORREF before = Window(t, base);
        const TPoint from = Centre(t->CalcMappedTabRect(0)), onto = Centre(t->CalcMappedTabRect(2));
        MoveTo(t, from);
        Button(t, from, true);
        MoveTo(t, TPoint(from.x + 6, from.y + 6));
        MoveTo(t, onto);
        ASSERT_TRUE(t->MoveIndicatorShown());
        EXPECT_EQ(Window(t, base), before ^ Rgb(clBtnShadow));
        // Off the control the inverted pixel has to return to exactly what it was, also on the
        // form, which the control's own repaint does not reach.
        MoveTo(t, TPoint(-30, -30));   // off the control: the indicator goes
        EXPECT_FALSE(t->MoveIndicatorShown());
        EXPECT_EQ(Window(t, base), before);
        Button(t, TPoint(-30, -30), false);
        delete t;
    }
}

TEST_F(KwTabDragTest, HoldingADraggedTabPastTheStripScrollsIt) {
    TKwTabControl* t = Draggable({"Thermostabilization", "Heat load one", "Heat load two", "Thermistor"}, 200);
    ASSERT_TRUE(t->ScrollerNeeded());
    const TPoint from = Centre(t->CalcMappedTabRect(0));
    MoveTo(t, from);
    Button(t, from, true);
    MoveTo(t, TPoint(from.x + 2, from.y));
    MoveTo(t, TPoint(100, 120));   // over no tab: the scroll timer starts
    MoveTo(t, TPoint(260, 120));   // right of the control
    EXPECT_EQ(t->FirstTabInView(), 0);
    // One millisecond before the delay is up nothing may have moved, and the next one brings the
    // first step. Together they fix the delay at 400 ms and not merely at about that.
    FNow += 399;
    Settle();
    EXPECT_EQ(t->FirstTabInView(), 0);
    FNow += 1;
    Settle();
    EXPECT_EQ(t->FirstTabInView(), 1) << "first after 400 ms";
    FNow += 300;
    Settle();
    EXPECT_EQ(t->FirstTabInView(), 2) << "then every 300 ms";
    MoveTo(t, TPoint(100, 120));   // back inside: nothing scrolls
    // The timer goes on running while the mouse is inside but scrolls nothing. That is why the
    // next step, to the left, comes 300 ms later and not after another 400.
    FNow += 300;
    Settle();
    EXPECT_EQ(t->FirstTabInView(), 2);
    MoveTo(t, TPoint(-60, 120));   // left of it: backward
    FNow += 300;
    Settle();
    EXPECT_EQ(t->FirstTabInView(), 1);
    Button(t, TPoint(-60, 120), false);
    FNow += 600;
    Settle();
    EXPECT_EQ(t->FirstTabInView(), 1) << "the drop stops the timer";
}

// The first pixel past the control's far end already counts as beyond it;
// the last pixel inside does not.
TEST_F(KwTabDragTest, ADraggedTabHeldJustPastTheFarEndScrolls) {
    struct Case {
        TKwTabOrientation orientation;
        int beyond;   // 0: the last pixel inside, 1: the first outside
        int first;    // FirstTabInView after one tick
    };
    const Case cases[] = {
        {toTop, 0, 0}, {toTop, 1, 1}, {toBottom, 0, 0}, {toBottom, 1, 1}, {toRight, 0, 0}, {toRight, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "orientation " << int(c.orientation) << " beyond " << c.beyond);
        // On the right side the strip runs down the control, so that control is made 120 high to
        // be too short, and being beyond its end is judged by y and not by x.
        const bool across = c.orientation == toRight;
        TKwTabControl* t = Tabs({"Thermostabilization", "Heat load one", "Heat load two", "Thermistor"},
                                across ? 300 : 200, across ? 120 : 160);
        t->SetTabOrientation(c.orientation);
        t->AllowTabDragging = true;
        t->SetTabIndex(0);
        Repainted(t);
        ASSERT_TRUE(t->ScrollerNeeded());
        // Near the tab's start, clear of its slanted end.
        const TRect tab = t->CalcMappedTabRect(0);
        const TPoint from = across ? TPoint(tab.Left + 5, tab.Top + 5) : Centre(tab);
        MoveTo(t, from);
        Button(t, from, true);
        MoveTo(t, TPoint(from.x + 2, from.y + 2));
        const TRect card = t->CalcMappedCardRect(0);
        MoveTo(t, Centre(card));   // over no tab: the scroll timer starts
        // With a width of 200, beyond 0 gives x = 199, the last pixel inside, and beyond 1 gives x
        // = 200. The other coordinate stays on the card, so no tab is under the mouse in either
        // case.
        const TPoint at = across ? TPoint(card.Left + 10, t->Height() - 1 + c.beyond)
                                 : TPoint(t->Width() - 1 + c.beyond, Centre(card).y);
        MoveTo(t, at);
        FNow += 400;
        Settle();
        EXPECT_EQ(t->FirstTabInView(), c.first);
        Button(t, at, false);
        // The clock moves on after the release so that the next round's press is not taken for the
        // second half of a double click.
        FNow += 1000;
        Settle();
        delete t;
    }
}

}  // namespace

namespace {

TEST_F(KwTabPaintTest, TabHintsStandInForTheControlsOwnHint) {
    TKwTabControl* t = Tabs({"One", "Two"});
    t->SetTabHints(true);
    // The control's own hint is read through the same Hint as the tab's, so it has to be kept
    // aside while a tab's hint shows and given back over the card, as the last check asks.
    t->SetHint("own");
    t->Tabs()->Items(0)->SetHint("first");
    t->Tabs()->Items(1)->SetHint("second");
    Repainted(t);
    MoveTo(t, Centre(t->CalcMappedTabRect(1)));
    EXPECT_EQ(t->Hint(), "second");
    MoveTo(t, Centre(t->CalcMappedTabRect(0)));
    EXPECT_EQ(t->Hint(), "first");
    // The empty end of the strip shows no hint; the card shows the control's own.
    const TRect strip = t->IndexRect();
    MoveTo(t, TPoint(strip.Right - 5, strip.Top + 3));
    EXPECT_EQ(t->HotTabIndex(), -1);
    EXPECT_EQ(t->Hint(), "");
    MoveTo(t, TPoint(150, 150));
    EXPECT_EQ(t->Hint(), "own");
}

}  // namespace

namespace {

TEST_F(KwTabPaintTest, ImagesSitInTheFaceAndDisabledTabsShowTheirOwnOrAGreyedOne) {
    auto* images = new TCustomImageList(FForm);
    images->SetWidth(8);
    images->SetHeight(8);
    // The images are plain squares, red as index 0 and blue as index 1, so a single pixel tells
    // which one was drawn.
    for (TColor c : {clRed, clBlue}) {
        TBitmap bmp;
        bmp.SetSize(8, 8);
        bmp.Canvas()->Brush()->SetColor(c);
        bmp.Canvas()->FillRect(TRect(0, 0, 8, 8));
        images->Add(&bmp, nullptr);
    }
    TKwTabControl* t = Tabs({"One", "Two", "Three"});
    t->SetImages(images);
    for (int i = 0; i < 3; ++i) t->Tabs()->Items(i)->SetImageIndex(0);
    t->Tabs()->Items(1)->SetEnabled(false);
    // Both disabled tabs share image 0, but only this one has an image for its disabled state. The
    // other has to fall back on a greyed form of image 0.
    t->Tabs()->Items(1)->SetDisabledIndex(1);
    t->Tabs()->Items(2)->SetEnabled(false);
    t->SetTabIndex(0);
    Repainted(t);
    // The 8 by 8 image starts at the face's left edge and is centred across its height; adding 4
    // each way gives its middle. In a face 14 high it starts 3 down and is read at 7.
    auto imageCentre = [&](int tab) {
        const TRect f = t->CalcTabFaceRect(t->CalcMappedTabRect(tab));
        return TPoint(f.Left + 4, f.Top + (f.Height() - 8) / 2 + 4);
    };
    const TPoint a = imageCentre(0), b = imageCentre(1), c = imageCentre(2);
    EXPECT_EQ(Px(t, a.x, a.y), Rgb(clRed)) << "at the left of the face, centred across it";
    EXPECT_EQ(Px(t, b.x, b.y), Rgb(clBlue)) << "a disabled tab's own image";
    EXPECT_NE(Px(t, c.x, c.y), Rgb(clRed)) << "otherwise the image greyed";
}

}  // namespace
namespace {

// The box of the caption's pixels in a tab face.
TRect CaptionBox(TKwTabControl* t, int tab) {
    const TRect f = t->CalcTabFaceRect(t->CalcMappedTabRect(tab));
    // The box starts turned inside out, so the first matching pixel sets all four edges. If no
    // pixel matches, Right stays below Left, which a caller can test for. The edges are the
    // outermost matching pixels themselves.
    TRect box(1 << 20, 1 << 20, -1, -1);
    for (int y = f.Top; y <= f.Bottom; ++y)
        for (int x = f.Left; x <= f.Right; ++x)
            if (KwTabPaintTest::Near(static_cast<COLORREF>(ColorToRGB(t->PaintBuffer()->Canvas()->Pixels(x, y))),
                                     clBtnText, 60)) {
                box.Left = std::min(box.Left, x), box.Top = std::min(box.Top, y);
                box.Right = std::max(box.Right, x), box.Bottom = std::max(box.Bottom, y);
            }
    return box;
}

TEST_F(KwTabPaintTest, VerticalCaptionsRunAlongVerticalStrips) {
    for (TKwTabOrientation o : {toLeft, toRight}) {
        SCOPED_TRACE(int(o));
        TKwTabControl* t = Tabs({"Heat load", "Wires"}, 200, 260);
        t->SetTabOrientation(o);
        t->SetTextOrientation(orVertical);
        // The first tab is selected so that the box is taken from an unselected tab, free of the
        // focus mark and the highlight bar.
        t->SetTabIndex(0);
        Repainted(t);
        const TRect box = CaptionBox(t, 1);
        // This stops the test when no caption pixel was found; the height and width of the
        // inside-out box would mean nothing in the comparison below.
        ASSERT_GE(box.Right, box.Left);
        EXPECT_GT(box.Height(), 2 * box.Width()) << "the caption stands on its side";
        const TRect tab = t->CalcMappedTabRect(1);
        EXPECT_GT(tab.Height(), tab.Width()) << "and the tab is long along the strip";
        delete t;
    }
}

}  // namespace
