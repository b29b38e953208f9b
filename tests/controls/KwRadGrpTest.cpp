// The radio group and the check group on a headless form: column layout,
// index clamping, refusals by OnChanging (by the user and from code), the
// items following the strings, loading without events, stored check states
// (extra and invalid ones included) and grayed clicks.
#include "controls/KwRadGrp.h"

#include "platform/rtl/ComponentStream.h"
#include "platform/win/Forms.h"

#include "support/ComponentText.h"
#include "support/FormTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// Drives the radio group and the check group on a borderless form by injected mouse and key input
// or by setters, and compares items, events, pixels and streamed text with fixed expectations. A
// test puts a group on a form and, where events matter, hooks them to a GroupEvents, acts, then
// reads the log back. The three handlers append to one log, so its order is the order of the
// events. A form resource covers loading with stored values, and two logging subclasses show the
// order in which the groups call their virtual hooks.
struct GroupEvents : TObject {
    std::vector<std::string> log;
    bool allow = true;
    void Changing(TObject*, int index, bool& ok) {
        log.push_back("changing " + std::to_string(index));
        // The answer is overwritten on every call, so once allow is false each change is refused
        // until the test sets it back.
        ok = allow;
    }
    void Clicked(TObject*) { log.push_back("click"); }
    void Changed(TObject*, int index, TCheckBoxState state) {
        // The state is logged as its number: 0 unchecked, 1 checked, 2 grayed. Checking item 0
        // therefore gives "change 0 1".
        log.push_back("change " + std::to_string(index) + " " + std::to_string(int(state)));
    }
};

class KwRadGrpTest : public FormTest {
protected:
    // The base set-up has to run first, since NewForm and Settle belong to it. The form is shown
    // and settled before a group is added, so groups are created on a live window and input can
    // reach them.
    void SetUp() override {
        FormTest::SetUp();
        FForm = NewForm<TForm>(nullptr);
        FForm->SetBorderStyle(bsNone);
        FForm->SetBounds(0, 0, 400, 300);
        FForm->Show();
        Settle();
    }
    // Columns are set before the strings, so each Add already lays out for the final column count.
    // The group is owned by FForm, and the returned pointer is only borrowed.
    TKwRadioGroup* Radio(std::initializer_list<const char*> items, int columns = 1) {
        auto* g = new TKwRadioGroup(FForm);
        g->SetParent(FForm);
        g->SetBounds(10, 10, 300, 120);
        g->SetColumns(columns);
        for (const char* s : items) g->Items()->Add(s);
        return g;
    }
    void Click(TControl* c) {
        // A second passes on the test clock before each click, which keeps two successive clicks
        // from being taken as a double click.
        FNow += 1000;
        // The point lies five pixels from the left edge at half height, so it hits even an item
        // whose caption is a single letter.
        const TPoint p = c->ClientToScreen(TPoint(5, c->Height() / 2));
        InputMouseMove(POINT{p.x, p.y});
        InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, true);
        InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, false);
        Application->ProcessMessages();
    }
};

TEST_F(KwRadGrpTest, ItemsAreLaidOutColumnByColumn) {
    // Two items in two columns give one row, so both tops are equal and only the left edges
    // differ.
    TKwRadioGroup* two = Radio({"Copper", "Manganin"}, 2);
    TBitmap scratch;
    scratch.SetSize(1, 1);
    // The text has to be measured in the items' own font, because the column width is derived from
    // the caption as it is drawn.
    scratch.Canvas()->SetFont(two->ItemFont());
    // The column step is the caption width, a 13-pixel glyph and 12 pixels of padding. The item
    // itself is 4 pixels narrower: a caption of 40 gives a step of 65 and a width of 61, so the
    // second item starts at 8 + 65 = 73.
    const int first = scratch.Canvas()->TextWidth("Copper") + 13 + 12;
    TRect client = two->ClientRect();
    // The client rectangle is narrowed to the area the group leaves for its children, and the
    // first row starts 2 pixels below the top of that.
    two->AdjustClientRect(client);
    EXPECT_EQ(two->Item(0)->BoundsRect(), TRect(8, client.Top + 2, 8 + first - 4, client.Top + 2 + 17));
    EXPECT_EQ(two->Item(1)->Left(), 8 + first);
    EXPECT_EQ(two->Item(1)->Top(), two->Item(0)->Top());

    // Five items in two columns make three rows, filled downwards: items 0 to 2 stand in the first
    // column, 3 and 4 in the second. Item 2 is two rows down, 2 * (17 + 3) = 40 pixels below item
    // 0.
    TKwRadioGroup* five = Radio({"a", "b", "c", "d", "e"}, 2);
    EXPECT_EQ(five->Item(2)->Left(), five->Item(0)->Left());
    EXPECT_EQ(five->Item(2)->Top(), five->Item(0)->Top() + 2 * (17 + 3));
    EXPECT_EQ(five->Item(3)->Top(), five->Item(0)->Top());
    EXPECT_GT(five->Item(3)->Left(), five->Item(0)->Left());
    five->SetSpaceEvenly(true);
    five->Arrange();
    // Spaced evenly, the columns share the width and ignore the captions: (300 - 8 - 0 - 10) / 2 =
    // 141 pixels each.
    EXPECT_EQ(five->Item(0)->Width(), (300 - 8 - 0 - 10) / 2);
    // The column count is kept within 1 to 16, so 0 becomes 1 and 20 becomes 16.
    five->SetColumns(0);
    EXPECT_EQ(five->Columns(), 1);
    five->SetColumns(20);
    EXPECT_EQ(five->Columns(), 16);
}

TEST_F(KwRadGrpTest, ItemIndexIsClampedAndFollowsTheStrings) {
    TKwRadioGroup* g = Radio({"a", "b", "c"});
    // An index past the end selects the last item, here 2 of three, while anything below -1 means
    // no selection.
    g->SetItemIndex(7);
    EXPECT_EQ(g->ItemIndex(), 2);
    EXPECT_TRUE(g->Item(2)->Checked());
    g->SetItemIndex(-5);
    EXPECT_EQ(g->ItemIndex(), -1);
    EXPECT_FALSE(g->Item(2)->Checked());
    g->SetItemIndex(2);
    // The selected item is deleted first, then the one before it. The selection moves to an item
    // that still exists instead of dropping to -1, and only an empty list clears it.
    g->Items()->Delete(2);
    g->Items()->Delete(1);
    EXPECT_EQ(g->ItemCount(), 1);
    EXPECT_EQ(g->ItemIndex(), 0);
    EXPECT_TRUE(g->Item(0)->Checked()) << "the last remaining item";
    g->Items()->Clear();
    EXPECT_EQ(g->ItemCount(), 0);
    EXPECT_EQ(g->ItemIndex(), -1);
}

TEST_F(KwRadGrpTest, ARefusedChangeKeepsTheOldItem) {
    TKwRadioGroup* g = Radio({"Copper", "Manganin", "Constantan"});
    GroupEvents e;
    g->OnChanging = TKwIndexChangingEvent(&e, &GroupEvents::Changing);
    g->OnClick = TNotifyEvent(&e, &GroupEvents::Clicked);
    // Selecting from code raises OnChanging first and OnClick after it, just as a user's click
    // would.
    g->SetItemIndex(0);
    EXPECT_EQ(e.log, (std::vector<std::string>{"changing 0", "click"})) << "code changes are asked too";
    e.log.clear();
    e.allow = false;
    Click(g->Item(1));
    // The log holds the question alone: a refused click raises no OnClick, and the check mark goes
    // back to item 0.
    EXPECT_EQ(e.log, std::vector<std::string>{"changing 1"});
    EXPECT_EQ(g->ItemIndex(), 0);
    EXPECT_TRUE(g->Item(0)->Checked());
    EXPECT_FALSE(g->Item(1)->Checked());
    // From code as well: the old index stands.
    g->SetItemIndex(2);
    EXPECT_EQ(g->ItemIndex(), 0);
    EXPECT_TRUE(g->Item(0)->Checked());
    EXPECT_FALSE(g->Item(2)->Checked());

    // The sink still refuses here. With no earlier item to return to, undoing the click has to
    // leave both the index at -1 and the button unchecked.
    TKwRadioGroup* none = Radio({"x", "y"});
    none->OnChanging = TKwIndexChangingEvent(&e, &GroupEvents::Changing);
    Click(none->Item(1));
    EXPECT_EQ(none->ItemIndex(), -1);
    EXPECT_FALSE(none->Item(1)->Checked()) << "without a previous selection the click is undone";
}

// The focus rectangle follows the focus: an arrow the group refuses leaves it
// on the old item only, and Tab takes it out of the group.
TEST_F(KwRadGrpTest, TheFocusRectangleLeavesTheItemsWithTheFocus) {
    TKwRadioGroup* g = Radio({"Copper", "Manganin", "Constantan"});
    GroupEvents e;
    g->OnChanging = TKwIndexChangingEvent(&e, &GroupEvents::Changing);
    g->SetItemIndex(0);
    auto* next = new TKwCheckBox(FForm);
    next->SetCaption("Next");
    // The check box starts at y = 150, below the group's lower edge at 130, so its own focus
    // rectangle never shows up in the pictures compared.
    next->SetBounds(10, 150, 100, 17);
    next->SetParent(FForm);
    Settle();
    // Pending painting is flushed first, then every window pixel in the group's rectangle is
    // collected row by row. Two pictures are equal only if no pixel in the group differs.
    auto picture = [&] {
        FlushPaint();
        std::vector<COLORREF> px;
        for (int y = g->Top(); y < g->Top() + g->Height(); ++y)
            for (int x = g->Left(); x < g->Left() + g->Width(); ++x) px.push_back(GetWindowPixel(FForm->Handle(), x, y));
        return px;
    };
    auto key = [&](WORD vk, char ch = 0) {
        InputKey(vk, true, ch);
        InputKey(vk, false);
        Application->ProcessMessages();
    };
    next->SetFocus();
    Settle();
    // The reference picture is taken with the focus outside the group, and the next one must
    // differ from it. Without that check the later comparisons would pass even if no focus
    // rectangle were ever drawn.
    const std::vector<COLORREF> idle = picture();
    g->Item(0)->SetFocus();
    Settle();
    const std::vector<COLORREF> onFirst = picture();
    EXPECT_NE(onFirst, idle);

    // From here the arrow key is refused: the focus has to be back on item 0, and the picture must
    // match the earlier one exactly, so a stray rectangle on item 1 would fail the test.
    e.allow = false;
    key(VK_DOWN);
    ASSERT_TRUE(g->Item(0)->Focused());
    EXPECT_EQ(g->ItemIndex(), 0);
    EXPECT_EQ(picture(), onFirst) << "no rectangle stays on the refused item";

    key(VK_TAB, '\t');
    ASSERT_TRUE(next->Focused());
    EXPECT_EQ(picture(), idle);
}

// A strip put in place of another while custom glyphs are on lays the items
// out for its own cells, as a strip set once does: the captions keep room
// beside the wider glyphs the items now draw.
TEST_F(KwRadGrpTest, AReplacedGlyphStripLaysTheItemsOutForItsCells) {
    // The cell count stands for the kind of group: a radio strip has 6 cells and a check strip 9.
    // Cell width is strip width over cell count, so the large strips of 120 and 180 pixels both
    // give 20.
    const int cellCounts[] = {6, 9};
    for (int cells : cellCounts) {
        SCOPED_TRACE(cells);
        auto group = [&](int top) -> TKwCustomItemGroup* {
            TKwCustomItemGroup* g = cells == 6 ? static_cast<TKwCustomItemGroup*>(new TKwRadioGroup(FForm))
                                               : new TKwCheckGroup(FForm);
            g->SetParent(FForm);
            g->SetBounds(10, top, 300, 60);
            g->SetColumns(2);
            g->Items()->Add("Wide glyph caption");
            g->Items()->Add("Copper");
            return g;
        };
        TBitmap small, large;
        small.SetSize(cells * 11, 11);
        large.SetSize(cells * 20, 20);
        // One group gets the small strip and then the large one, the other only the large one.
        // Equal positions and widths show that nothing of the 11-pixel layout remains after the
        // replacement.
        TKwCustomItemGroup* replaced = group(10);
        replaced->SetCustomGlyphs(&small);
        replaced->SetCustomGlyphs(&large);
        TKwCustomItemGroup* once = group(80);
        once->SetCustomGlyphs(&large);
        Settle();
        EXPECT_EQ(replaced->GlyphCell().cx, 20);
        EXPECT_EQ(replaced->GlyphCell().cy, 20);
        EXPECT_EQ(replaced->Item(0)->GlyphWidth(), 20);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(replaced->Item(i)->Left(), once->Item(i)->Left()) << i;
            EXPECT_EQ(replaced->Item(i)->Width(), once->Item(i)->Width()) << i;
        }
        // Both groups are deleted before the next pass, so the following kind starts on an empty
        // form at the same positions.
        delete replaced;
        delete once;
    }
}

TEST_F(KwRadGrpTest, ItemsFollowTheGroupFontUntilSetOnTheirOwn) {
    TKwRadioGroup* g = Radio({"a"});
    g->Font()->SetSize(12);
    EXPECT_EQ(g->ItemFont()->Size(), 12);
    EXPECT_EQ(g->Item(0)->Font()->Size(), 12);
    // Changing the item font directly ends its link to the group font: the later 14 on the group
    // no longer reaches the items, which stay at 9.
    g->ItemFont()->SetSize(9);
    g->Font()->SetSize(14);
    EXPECT_EQ(g->ItemFont()->Size(), 9);
}

// The field and method names repeat the object and handler names of the form resource.
// DescribeClass registers them as strings, and loading matches by those strings, so a rename has
// to be made in all three places.
class TGroupForm : public TForm {
    KW_CLASS(TGroupForm, TForm)
public:
    explicit TGroupForm(TComponent* AOwner) : TForm(AOwner) {}
    TKwRadioGroup* Wires = nullptr;
    TKwCheckGroup* CheckGroup_GO = nullptr;
    TKwCheckGroup* Odd = nullptr;
    GroupEvents Events;
    void WiresChanging(TObject* s, int i, bool& ok) { Events.Changing(s, i, ok); }
    void CheckGroup_GOChange(TObject* s, int i, TCheckBoxState st) { Events.Changed(s, i, st); }
};

}  // namespace

KW_IMPLEMENT_CLASS(TGroupForm)
void TGroupForm::DescribeClass(TClassBuilder<TGroupForm>& c) {
    c.Field("Wires", &TGroupForm::Wires);
    c.Field("CheckGroup_GO", &TGroupForm::CheckGroup_GO);
    c.Field("Odd", &TGroupForm::Odd);
    c.Method("WiresChanging", &TGroupForm::WiresChanging);
    c.Method("CheckGroup_GOChange", &TGroupForm::CheckGroup_GOChange);
}

namespace {

// Initialising the constant does the registration, so the resource is in place before a test
// creates the form. Odd deliberately stores six states for three items, with an invalid 7 among
// them.
const bool gGroupForm = RegisterFormResource("TGroupForm", R"(object GroupForm: TGroupForm
  BorderStyle = bsNone
  ClientWidth = 400
  ClientHeight = 400
  object Wires: TKwRadioGroup
    Left = 0
    Top = 0
    Width = 200
    Caption = 'Wires type'
    Columns = 2
    GroupStyle = gsCustom
    ItemIndex = 0
    Items.Strings = (
      'Copper'
      'Manganin')
    OnChanging = WiresChanging
  end
  object CheckGroup_GO: TKwCheckGroup
    Left = 0
    Top = 110
    Width = 200
    Height = 150
    Caption = 'Device Mode'
    Items.Strings = (
      'Thermostabilization'
      'Heat Load 1'
      'Heat Load 2'
      'Thermistor'
      'Vacuum'
      'Temperature channel 2')
    CheckStates = (0 0 0 0 0 0)
    OnChange = CheckGroup_GOChange
  end
  object Odd: TKwCheckGroup
    Left = 210
    Top = 0
    Items.Strings = (
      'a'
      'b'
      'c')
    CheckStates = (0 1 7 2 1 1)
    OnChange = CheckGroup_GOChange
  end
end
)");

TEST_F(KwRadGrpTest, GroupsLoadTheirSelectionAndStatesQuietly) {
    // Loading sets ItemIndex = 0 without asking OnChanging, and the all-zero states report
    // nothing. The stored 1 for item b does raise OnChange, so the shared log ends up with exactly
    // one entry.
    auto* form = NewForm<TGroupForm>(nullptr);
    FOwned.push_back(form);
    ASSERT_EQ(form->Wires->ItemCount(), 2);
    EXPECT_EQ(form->Wires->ItemIndex(), 0);
    EXPECT_TRUE(form->Wires->Item(0)->Checked());
    EXPECT_EQ(form->Wires->Item(1)->Top(), form->Wires->Item(0)->Top());
    ASSERT_EQ(form->CheckGroup_GO->ItemCount(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(form->CheckGroup_GO->GetItemChecked(i));
    EXPECT_EQ(form->CheckGroup_GO->Item(5)->Caption(), "Temperature channel 2");
    // Only the valid stored states within the items apply: 1 for b; 7 and the
    // states beyond the three items are left out.
    EXPECT_EQ(form->Events.log, std::vector<std::string>{"change 1 1"});
    EXPECT_EQ(form->Odd->GetItemState(1), cbChecked);
    EXPECT_EQ(form->Odd->GetItemState(2), cbUnchecked);

    TMemoryStream bin;
    {
        TWriter w(&bin);
        // The inner scope destroys the writer before the stream is rewound, so anything it still
        // holds is written before the reading starts.
        w.WriteRootComponent(form);
    }
    bin.SetPosition(0);
    TStringStream text{AnsiString()};
    ObjectBinaryToText(&bin, &text);
    std::string out = text.DataString().str();
    // Carriage returns are removed so that the multi-line search text, which has bare line feeds,
    // can match.
    std::erase(out, '\r');
    // Writing gives one state per item, 0 1 0, so the surplus and invalid values of the resource
    // are gone after one load and save.
    EXPECT_NE(out.find("CheckStates = (\n      0\n      1\n      0)"), std::string::npos) << out;
    EXPECT_EQ(out.find("TKwGroupCheck"), std::string::npos) << "items are not streamed";
}

TEST_F(KwRadGrpTest, CheckGroupReportsStateChanges) {
    auto* g = new TKwCheckGroup(FForm);
    g->SetParent(FForm);
    g->SetBounds(10, 10, 200, 120);
    GroupEvents e;
    g->OnChange = TStateChangeEvent(&e, &GroupEvents::Changed);
    // With grayed allowed, a click takes an unchecked item to grayed first, hence state 2 in the
    // log and not 1.
    g->SetAllowGrayed(true);
    g->Items()->Add("a");
    g->Items()->Add("b");
    Click(g->Item(1));
    EXPECT_EQ(e.log, std::vector<std::string>{"change 1 2"}) << "unchecked becomes grayed";
    g->SetItemChecked(0, true);
    EXPECT_EQ(e.log.back(), "change 0 1");
    g->Items()->Add("c");
    EXPECT_EQ(g->GetItemState(2), cbUnchecked);
    EXPECT_EQ(g->GetItemState(0), cbChecked) << "states stay when strings change";

    // A group without items writes no CheckStates at all, rather than an empty list.
    TKwCheckGroup empty(nullptr);
    TMemoryStream bin;
    {
        TWriter w(&bin);
        w.WriteRootComponent(&empty);
    }
    bin.SetPosition(0);
    TStringStream text{AnsiString()};
    ObjectBinaryToText(&bin, &text);
    EXPECT_EQ(text.DataString().str().find("CheckStates"), std::string::npos);

    TBitmap strip;
    // A strip of 117 pixels holds nine cells of 13. Assigning it also switches the custom glyphs
    // on.
    strip.SetSize(117, 13);
    g->SetCustomGlyphs(&strip);
    EXPECT_TRUE(g->UseCustomGlyphs());
    EXPECT_EQ(g->GlyphCell().cx, 13);
}

}  // namespace

namespace {

// Every item property of the groups reaches every item, and a change takes
// effect at once (the items are re-laid and restyled).
TEST_F(KwRadGrpTest, ItemPropertiesReachTheLibrarysOwnItems) {
    auto* checks = new TKwCheckGroup(FForm);
    checks->SetParent(FForm);
    checks->SetBounds(10, 140, 300, 120);
    checks->Items()->Add("Vacuum");
    checks->Items()->Add("Thermistor");
    TKwRadioGroup* radios = Radio({"Copper", "Manganin"});

    // The items are the library's glyph check box and radio button.
    EXPECT_NE(dynamic_cast<TKwCheckBox*>(checks->GetChecks(1)), nullptr);
    EXPECT_NE(dynamic_cast<TKwRadioButton*>(radios->GetButtons(1)), nullptr);

    TBitmap radioStrip;
    radioStrip.SetSize(6 * 11, 11);
    TBitmap checkStrip;
    checkStrip.SetSize(9 * 11, 11);
    radios->SetCustomGlyphs(&radioStrip);
    checks->SetCustomGlyphs(&checkStrip);
    // Both groups go through the same base-class setters, so one loop covers them. Each value is
    // read back from the items, not from the group, to prove that it was passed on.
    for (TKwCustomItemGroup* g : {static_cast<TKwCustomItemGroup*>(checks), static_cast<TKwCustomItemGroup*>(radios)}) {
        g->SetItemFrameColor(clRed);
        g->SetItemHotTrack(true);
        g->SetItemHighlightColor(clLime);
        g->SetItemHotTrackColor(clAqua);
        g->SetItemHotTrackColorType(htctComplement);
        g->SetTextStyle(tsRaised);
        g->SetLightTextStyle(true);
        g->SetTextHighlightColor(clYellow);
        g->SetTextShadowColor(clNavy);
        g->SetTextShadowDepth(3);
        g->SetTransparentColor(clTeal);
        g->SetWinMaskColor(clOlive);
        for (int i = 0; i < g->ItemCount(); ++i) {
            TKwCustomGlyphButton* item = g->Item(i);
            SCOPED_TRACE(std::string(g->ClassName().c_str()) + " item " + std::to_string(i));
            EXPECT_EQ(item->FrameColor(), clRed);
            EXPECT_TRUE(item->HotTrack());
            EXPECT_EQ(item->HighlightColor(), clLime);
            EXPECT_EQ(item->HotTrackColor(), clAqua);
            EXPECT_EQ(item->HotTrackColorType(), htctComplement);
            EXPECT_EQ(item->TextStyle(), tsRaised);
            EXPECT_TRUE(item->LightTextStyle());
            EXPECT_EQ(item->TextHighlightColor(), clYellow);
            EXPECT_EQ(item->TextShadowColor(), clNavy);
            EXPECT_EQ(item->TextShadowDepth(), 3);
            EXPECT_EQ(item->TransparentColor(), clTeal);
            EXPECT_EQ(item->WinMaskColor(), clOlive);
            EXPECT_TRUE(item->UseCustomGlyphs());
            EXPECT_EQ(item->CustomGlyphs()->Width(), g->CustomGlyphs()->Width());
            EXPECT_EQ(item->GlyphWidth(), 11) << "the item's cells are the group's";
        }
    }

    // Layout properties move the items at once.
    const int top = checks->Item(1)->Top();
    // The second row starts one item height plus one spacing below the first. Height 17 to 21
    // moves it by 4, and spacing 3 to 5 by 2 more, which gives top + 6.
    checks->SetItemHeight(21);
    EXPECT_EQ(checks->Item(1)->Top(), top + 4);
    checks->SetVerticalSpacing(5);
    EXPECT_EQ(checks->Item(1)->Top(), top + 6);
    checks->SetStartYPos(6);
    // The distance between the rows is now 21 + 5 = 26, whatever the start position is.
    EXPECT_EQ(checks->Item(0)->Top(), checks->Item(1)->Top() - 26);
    checks->SetStartXPos(20);
    EXPECT_EQ(checks->Item(0)->Left(), 20);
    checks->SetSpaceEvenly(true);
    EXPECT_EQ(checks->Item(0)->Width(), 300 - 20 - 10);
}

}  // namespace

namespace {

// Descendants that hook the groups' item building and layout, as a derived
// group does to lay its items out its own way.
class TLoggedCheckGroup : public TKwCheckGroup {
public:
    using TKwCheckGroup::TKwCheckGroup;
    std::vector<std::string> log;
    // Each hook logs before it calls the base method, so an outer call appears ahead of the hooks
    // it triggers: update, then count, then arrange.
    void UpdateChecks() override {
        log.push_back("update");
        TKwCheckGroup::UpdateChecks();
    }

protected:
    void SetCheckCount(int N) override {
        log.push_back("count " + std::to_string(N));
        TKwCheckGroup::SetCheckCount(N);
    }
    void ArrangeChecks() override {
        log.push_back("arrange");
        TKwCheckGroup::ArrangeChecks();
        // The derived layout: every item one pixel further right.
        for (int i = 0; i < ItemCount(); ++i) Item(i)->SetLeft(Item(i)->Left() + 1);
    }
};

class TLoggedRadioGroup : public TKwRadioGroup {
public:
    using TKwRadioGroup::TKwRadioGroup;
    std::vector<std::string> log;

protected:
    void SetButtonCount(int N) override {
        log.push_back("count " + std::to_string(N));
        TKwRadioGroup::SetButtonCount(N);
    }
    void ArrangeButtons() override {
        log.push_back("arrange");
        TKwRadioGroup::ArrangeButtons();
    }
    void UpdateButtons() override {
        log.push_back("update");
        TKwRadioGroup::UpdateButtons();
    }
};

TEST_F(KwRadGrpTest, DescendantsBuildAndLayTheirItemsThroughTheGroupsHooks) {
    auto* checks = new TLoggedCheckGroup(FForm);
    checks->SetParent(FForm);
    checks->SetBounds(10, 10, 200, 120);
    // Placing the group may already have called the hooks, so the log is emptied to record the Add
    // alone.
    checks->log.clear();
    checks->Items()->Add("Vacuum");
    EXPECT_EQ(checks->log, (std::vector<std::string>{"update", "count 1", "arrange"}));
    EXPECT_EQ(checks->Item(0)->Left(), 8 + 1) << "the derived layout has the last word";

    // Every re-layout goes through the derived layout: size, columns, grayed.
    const std::pair<const char*, std::function<void()>> relayouts[] = {
        {"size", [&] { checks->SetBounds(10, 10, 220, 120); }},
        {"columns", [&] { checks->SetColumns(2); }},
        {"grayed", [&] { checks->SetAllowGrayed(true); }},
        {"start x", [&] { checks->SetStartPos(1, 12); }},
    };
    for (const auto& [what, change] : relayouts) {
        // The log is cleared before each change, so an arrange from an earlier entry cannot
        // satisfy the check. The changes themselves add up: the x start of 12 is still in force
        // after the loop.
        checks->log.clear();
        change();
        EXPECT_NE(std::find(checks->log.begin(), checks->log.end(), "arrange"), checks->log.end()) << what;
    }
    EXPECT_EQ(checks->StartXPos(), 12);
    EXPECT_EQ(checks->Item(0)->Left(), 12 + 1);
    // The first argument selects the start position: 1 sets x, 2 sets y.
    checks->SetStartPos(2, 9);
    EXPECT_EQ(checks->StartYPos(), 9);

    // Rebuilding keeps the states.
    checks->Items()->Add("Thermistor");
    checks->SetItemChecked(1, true);
    checks->log.clear();
    checks->UpdateChecks();
    EXPECT_EQ(checks->log, (std::vector<std::string>{"update", "count 2", "arrange"}));
    EXPECT_TRUE(checks->GetItemChecked(1));
    checks->Items()->Clear();
    EXPECT_EQ(checks->ItemCount(), 0);
    EXPECT_NE(std::find(checks->log.begin(), checks->log.end(), "count 0"), checks->log.end());

    auto* radios = new TLoggedRadioGroup(FForm);
    radios->SetParent(FForm);
    radios->SetBounds(10, 140, 200, 120);
    radios->log.clear();
    radios->Items()->Add("Copper");
    radios->Items()->Add("Manganin");
    // Each added string triggers a complete rebuild of its own, so two strings give the three
    // hooks twice.
    EXPECT_EQ(radios->log, (std::vector<std::string>{"update", "count 1", "arrange", "update", "count 2", "arrange"}));
    radios->log.clear();
    radios->SetStartPos(2, 7);
    // A new start position only lays the buttons out again. It neither updates nor recounts them.
    EXPECT_EQ(radios->log, std::vector<std::string>{"arrange"});
    EXPECT_EQ(radios->StartYPos(), 7);
}

}  // namespace

namespace {

// A glyph strip the user keeps but switched off stays off through a save and
// a load, and switched on it comes back with the strip's cells, in both
// groups and in every item.
TEST_F(KwRadGrpTest, UseCustomGlyphsSurvivesASaveAndALoadEitherWay) {
    for (const int cells : {6, 9})
        for (const bool use : {false, true}) {
            SCOPED_TRACE(std::to_string(cells) + (use ? " on" : " off"));
            TForm form(nullptr);
            static_cast<TComponent&>(form).SetName("Host");
            TKwCustomItemGroup* g = cells == 6 ? static_cast<TKwCustomItemGroup*>(new TKwRadioGroup(&form))
                                               : new TKwCheckGroup(&form);
            // The loaded form is searched for this name, so the group needs one before it is
            // written.
            static_cast<TComponent*>(g)->SetName("Group");
            g->SetParent(&form);
            g->Items()->Add("Copper");
            TBitmap strip;
            strip.SetSize(cells * 11, 15);
            g->SetCustomGlyphs(&strip);
            ASSERT_TRUE(g->UseCustomGlyphs());
            // The switch has to be set after the strip, because assigning a strip turns custom
            // glyphs on.
            g->SetUseCustomGlyphs(use);
            TForm back(nullptr);
            ComponentFromText(ComponentToText(&form), &back);
            auto* read = dynamic_cast<TKwCustomItemGroup*>(back.FindComponent("Group"));
            ASSERT_NE(read, nullptr);
            EXPECT_EQ(read->UseCustomGlyphs(), use);
            // Switched on, the cell is the strip's 11 pixels; switched off, it falls back to the
            // built-in 13 although the strip is still stored.
            EXPECT_EQ(read->GlyphCell().cx, use ? 11 : 13);
            EXPECT_EQ(read->CustomGlyphs()->Width(), cells * 11) << "the strip is kept either way";
            ASSERT_EQ(read->ItemCount(), 1);
            EXPECT_EQ(read->Item(0)->UseCustomGlyphs(), use);
            EXPECT_EQ(read->Item(0)->GlyphWidth(), use ? 11 : 13);
        }
}

}  // namespace
