// Tests of the tabbed list box (cells, automatic tab stops, header errors)
// and the check list: its text format both ways (short and bad lines
// included), toggling by mouse and key with a veto, the box strip, enabled
// flags set by the control's Enabled, group rows, a recreated window and
// form streams.
#include "controls/KwChkLst.h"

#include "platform/rtl/ComponentStream.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/win/Forms.h"

#include "support/ComponentText.h"
#include "support/FormTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class TCheckForm : public TForm {
    KW_CLASS(TCheckForm, TForm)
public:
    explicit TCheckForm(TComponent* AOwner) : TForm(AOwner) {}
    TKwCheckList* Modes = nullptr;
};

KW_IMPLEMENT_CLASS(TCheckForm)
void TCheckForm::DescribeClass(TClassBuilder<TCheckForm>& c) { c.Field("Modes", &TCheckForm::Modes); }

const bool gCheckFormResource = RegisterFormResource("TCheckForm", R"(object CheckForm: TCheckForm
  Left = 40
  Top = 40
  BorderStyle = bsNone
  ClientWidth = 200
  ClientHeight = 200
  object Modes: TKwCheckList
    Left = 0
    Top = 0
    Width = 200
    Height = 200
    Items.Strings = (
      'ZM'
      'DT'
      'QT')
    Items.ItemEnabled = (
      True
      False
      True)
    Items.ItemState = (
      1
      0
      2)
    TabOrder = 0
  end
end
)");

class KwChkLstTest : public FormTest {
protected:
    template <class T>
    T* NewList() {
        auto* f = NewForm<TForm>(nullptr);
        FOwned.push_back(f);
        f->SetBorderStyle(bsNone);
        f->SetBounds(100, 100, 300, 200);
        auto* list = new T(f);
        list->SetParent(f);
        list->SetBounds(8, 8, 200, 150);
        f->Show();
        list->SetFocus();
        Settle();
        return list;
    }
    void ClickBox(TKwCheckList* list, int index, int x = 6) {
        const TRect r = list->ItemRect(index);
        const TPoint p = list->ClientToScreen(TPoint(r.Left + x, r.Top + r.Height() / 2));
        InputMouseMove(POINT{p.x, p.y});
        InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, true);
        InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, false);
        Settle();
        FNow += 1000;   // no double click
    }
    static std::string Saved(TKwCheckList* list) {
        TMemoryStream s;
        list->SaveToStream(&s);
        return std::string(static_cast<const char*>(s.Memory()), static_cast<size_t>(s.Size()));
    }
    static void Load(TKwCheckList* list, const std::string& text) {
        TMemoryStream s;
        s.WriteBuffer(text.data(), static_cast<int>(text.size()));
        s.SetPosition(0);
        list->LoadFromStream(&s);
    }
};

// --- tabbed list box ------------------------------------------------------------

TEST_F(KwChkLstTest, CellsAreReadAndReplacedBetweenTabsWithRangeErrors) {
    auto* list = NewList<TKwTabbedListBox>();
    list->Add("a\tb");
    list->Add("plain");
    EXPECT_EQ(list->GetCellText(0, 0), "a");
    EXPECT_EQ(list->GetCellText(1, 0), "b");
    try {
        list->GetCellText(2, 0);
        ADD_FAILURE();
    } catch (const EListError& e) {
        EXPECT_STREQ(e.Message.c_str(), "Column parameter out of range");
    }
    try {
        list->GetCellText(0, -1);
        ADD_FAILURE();
    } catch (const EListError& e) {
        EXPECT_STREQ(e.Message.c_str(), "Row parameter out of range");
    }
    list->SetCellText(0, 1, "whole");
    EXPECT_EQ(list->Items()->Strings(1), "whole");
    list->SetCellText(1, 0, "B2");
    EXPECT_EQ(list->Items()->Strings(0), "a\tB2");
    TPanel panel(nullptr);
    EXPECT_THROW(list->UpdateFromHeader(&panel), EHeaderError);
}

// The cells stand at the tab stops; the one tab width of the plain list box
// is not a property of the tabbed one and never reaches its stream.
TEST_F(KwChkLstTest, ATabbedListWritesItsTabStopsButNoTabWidth) {
    auto* list = NewList<TKwTabbedListBox>();
    list->TabStops()->Add(20);
    list->SetTabWidth(8);
    const std::string written = ComponentToText(list);
    EXPECT_NE(written.find("TabStops.Integers"), std::string::npos) << written;
    EXPECT_EQ(written.find("TabWidth"), std::string::npos) << written;
}

TEST_F(KwChkLstTest, AutomaticTabStopsFollowTheWidestFirstCellButWaitForTheUpdate) {
    auto* list = NewList<TKwTabbedListBox>();
    list->SetTabStopsMode(tsmAutomatic);
    list->Add("ab\tx");
    list->Add("abcdefgh\ty");
    TBitmap measure;
    measure.Canvas()->SetFont(list->Font());
    const int widest = measure.Canvas()->TextWidth("abcdefgh");
    ASSERT_EQ(list->TabStops()->Count(), 1);
    EXPECT_EQ(list->TabStops()->Items(0), widest / list->TabUnit() + 4);
    list->Items()->BeginUpdate();
    list->Add("abcdefghijklmnopqrstuvwxyz\tz");
    EXPECT_EQ(list->TabStops()->Items(0), widest / list->TabUnit() + 4);
    list->Items()->EndUpdate();
}

// --- check list ---------------------------------------------------------------------

TEST_F(KwChkLstTest, TextFormatWritesOneLineAnItemAndReadsItBackIntoASortedList) {
    auto* list = NewList<TKwCheckList>();
    list->AddEx("zeta", true, true);
    list->AddEx("alpha", false, false);
    const int grayed = list->AddEx("mid", false, true);
    list->SetItemState(grayed, cbGrayed);
    const std::string text = Saved(list);
    EXPECT_EQ(text, "&1 1 zeta\r\n&0 0 alpha\r\n&1 2 mid\r\n");

    auto* sorted = NewList<TKwCheckList>();
    sorted->SetSorted(true);
    Load(sorted, text + "plain line\r\n");
    ASSERT_EQ(sorted->Count(), 4);
    EXPECT_EQ(sorted->GetItems()->Strings(0), "alpha");
    EXPECT_FALSE(sorted->GetItemEnabled(0));
    EXPECT_EQ(sorted->GetItemState(0), cbUnchecked);
    EXPECT_EQ(sorted->GetItems()->Strings(1), "mid");
    EXPECT_EQ(sorted->GetItemState(1), cbGrayed);
    EXPECT_EQ(sorted->GetItems()->Strings(2), "plain line");
    EXPECT_TRUE(sorted->GetItemEnabled(2));
    EXPECT_EQ(sorted->GetItemState(3), cbChecked);
}

TEST_F(KwChkLstTest, ShortLinesKeepDefaultsAndABadLineLeavesTheListAsItWas) {
    struct Case {
        const char* line;
        const char* text;
        bool enabled;
        TCheckBoxState state;
    } cases[] = {
        {"&", "", true, cbUnchecked},   {"&0", "", false, cbUnchecked}, {"&1 2", "", true, cbGrayed},
        {"&1 1 ", "", true, cbChecked}, {"no amp", "no amp", true, cbUnchecked},
    };
    for (const Case& c : cases) {
        const TKwCheckListLine line = DecodeCheckListLine(c.line);
        EXPECT_EQ(line.Text, c.text) << c.line;
        EXPECT_EQ(line.Enabled, c.enabled) << c.line;
        EXPECT_EQ(line.State, c.state) << c.line;
    }
    auto* list = NewList<TKwCheckList>();
    list->AddEx("kept", true, true);
    EXPECT_THROW(Load(list, "&1 1 new\r\n&1 x broken\r\n"), EConvertError);
    EXPECT_THROW(Load(list, "&1 7 state\r\n"), EConvertError);
    ASSERT_EQ(list->Count(), 1);
    EXPECT_EQ(list->GetItems()->Strings(0), "kept");
    EXPECT_TRUE(list->GetItemChecked(0));
}

// A list window that refuses an item (out of memory) is reported with the
// library's text, for adding and for inserting alike.
TEST_F(KwChkLstTest, ARefusedItemRaisesUnableToInsertALine) {
    auto* list = NewList<TKwCheckList>();
    list->Items()->Add("kept");
    const auto inner = list->WindowProc;
    list->WindowProc = [&](TMessage& m) {
        if (m.Msg == LB_ADDSTRING || m.Msg == LB_INSERTSTRING) {
            m.Result = LB_ERRSPACE;
            return;
        }
        inner(m);
    };
    for (bool insert : {false, true}) {
        try {
            if (insert)
                list->Items()->Insert(0, "new");
            else
                list->Items()->Add("new");
            ADD_FAILURE() << "accepted";
        } catch (const EOutOfResources& e) {
            EXPECT_STREQ(e.Message.c_str(), "Unable to insert a line");
        }
    }
    list->WindowProc = inner;
    EXPECT_EQ(list->Items()->Count(), 1);
}

TEST_F(KwChkLstTest, ClicksOnTheBoxCycleStatesAndAVetoChangesNothing) {
    auto* list = NewList<TKwCheckList>();
    list->AddEx("one", false, true);
    list->AddEx("//Group", false, true);
    list->SetItemIndex(0);
    ClickBox(list, 0);
    EXPECT_EQ(list->GetItemState(0), cbChecked);
    ClickBox(list, 0);
    EXPECT_EQ(list->GetItemState(0), cbUnchecked);
    list->SetAllowGrayed(true);
    std::vector<TCheckBoxState> seen;
    for (int i = 0; i < 3; ++i) {
        ClickBox(list, 0);
        seen.push_back(list->GetItemState(0));
    }
    EXPECT_EQ(seen, (std::vector<TCheckBoxState>{cbGrayed, cbChecked, cbUnchecked}));

    struct Sink : TObject {
        int changes = 0;
        void Changing(TObject*, int, TCheckBoxState, bool& allow) { allow = false; }
        void Change(TObject*, int, TCheckBoxState) { ++changes; }
    } sink;
    list->OnChanging = TStateChangingEvent(&sink, &Sink::Changing);
    list->OnChange = TStateChangeEvent(&sink, &Sink::Change);
    InputKey(VK_SPACE, true, ' ');
    InputKey(VK_SPACE, false);
    Settle();
    EXPECT_EQ(list->GetItemState(0), cbUnchecked);
    EXPECT_EQ(sink.changes, 0);
    list->OnChanging = TStateChangingEvent();
    InputKey(VK_SPACE, true, ' ');
    InputKey(VK_SPACE, false);
    Settle();
    EXPECT_EQ(list->GetItemState(0), cbGrayed);
    EXPECT_EQ(sink.changes, 1);
    list->OnChange = TStateChangeEvent();

    ClickBox(list, 1);   // a group row has no box
    EXPECT_EQ(list->GetItemState(1), cbUnchecked);
    list->CheckAll();
    EXPECT_EQ(list->ItemsChecked(), 1);
}

// The box strip is the glyph and the four pixels before it: a click between
// the box and the text selects the item but leaves its state.
TEST_F(KwChkLstTest, OnlyAClickInTheBoxStripToggles) {
    auto* list = NewList<TKwCheckList>();
    list->AddEx("one", false, true);
    list->SetItemIndex(0);
    for (int x = 0; x <= 24; ++x) {
        ClickBox(list, 0, x);
        const bool toggled = list->GetItemChecked(0);
        EXPECT_EQ(toggled, x <= 16) << "a click " << x << " px from the left";
        list->SetItemChecked(0, false);
    }
}

TEST_F(KwChkLstTest, EnablingTheListEnablesEveryItemAndANewWindowKeepsTheItems) {
    auto* list = NewList<TKwCheckList>();
    list->AddEx("a", true, true);
    list->AddEx("b", false, false);
    list->SetEnabled(false);
    EXPECT_FALSE(list->GetItemEnabled(0));
    EXPECT_FALSE(list->GetItemEnabled(1));
    list->SetEnabled(true);
    EXPECT_TRUE(list->GetItemEnabled(0));
    EXPECT_TRUE(list->GetItemEnabled(1)) << "disabled one by one before: enabled again";
    list->SetItemEnabled(1, false);

    list->GetItems()->SetObjects(0, list);
    list->SetItemIndex(1);
    list->SetHorzScrollBar(true);            // a new window
    EXPECT_TRUE(list->GetItemChecked(0));
    EXPECT_FALSE(list->GetItemEnabled(1));
    EXPECT_EQ(list->GetItems()->Objects(0), list);
    EXPECT_EQ(list->ItemIndex(), 1);
    list->GetItems()->Exchange(0, 1);
    EXPECT_EQ(list->GetItems()->Strings(0), "b");
    EXPECT_FALSE(list->GetItemEnabled(0));
    EXPECT_TRUE(list->GetItemChecked(1));
}

// The items are a string list to their callers: a bad index raises the
// string list's error.
TEST_F(KwChkLstTest, ABadIndexRaisesTheStringListsError) {
    auto* list = NewList<TKwCheckList>();
    list->AddEx("a", true, true);
    EXPECT_THROW(list->GetItems()->Strings(1), EStringListError);
    EXPECT_THROW(list->GetItems()->Objects(-1), EStringListError);
    try {
        list->GetItems()->Strings(5);
    } catch (const EStringListError& e) {
        EXPECT_STREQ(e.what(), "List index out of bounds (5)");
    }
}

TEST_F(KwChkLstTest, FormStreamCarriesStatesAndEnabledFlagsBothWays) {
    auto* form = NewForm<TCheckForm>(nullptr);
    FForm = form;
    TKwCheckList* list = form->Modes;
    ASSERT_EQ(list->Count(), 3);
    EXPECT_EQ(list->GetItemState(0), cbChecked);
    EXPECT_FALSE(list->GetItemEnabled(1));
    EXPECT_EQ(list->GetItemState(2), cbGrayed);
    TMemoryStream binary;
    {
        TWriter writer(&binary);
        writer.WriteRootComponent(form);
    }
    binary.SetPosition(0);
    TStringStream text;
    ObjectBinaryToText(&binary, &text);
    const std::string written = text.DataString().c_str();
    EXPECT_NE(written.find("Items.ItemEnabled"), std::string::npos) << written;
    EXPECT_NE(written.find("Items.ItemState"), std::string::npos) << written;
    EXPECT_EQ(written.find(" Style ="), std::string::npos) << written;
    EXPECT_EQ(written.find("AutoComplete"), std::string::npos) << written;
}

// A check list's Items is its own string list, whoever asks for it: what a
// caller writes or reads through it keeps every item's state and enabled
// flag in the text format, and a line of that format given to it is decoded.
TEST_F(KwChkLstTest, ItemsCarryStatesAndFlagsThroughTheTextFormat) {
    auto* list = NewList<TKwCheckList>();
    TStringList given;
    given.Add("&0 2 cooler");
    given.Add("plain");
    list->Items()->AddStrings(&given);
    ASSERT_EQ(list->Count(), 2);
    EXPECT_EQ(list->Items()->Strings(0), "cooler");
    EXPECT_FALSE(list->GetItemEnabled(0));
    EXPECT_EQ(list->GetItemState(0), cbGrayed);
    EXPECT_EQ(list->Items()->Strings(1), "plain");

    list->SetItemChecked(1, true);
    TMemoryStream written;
    list->Items()->SaveToStream(&written);
    EXPECT_EQ(std::string(static_cast<const char*>(written.Memory()), static_cast<size_t>(written.Size())),
              "&0 2 cooler\r\n&1 1 plain\r\n");

    TStringList other;
    other.Add("&1 1 heater");
    list->Items()->Assign(&other);
    ASSERT_EQ(list->Count(), 1);
    EXPECT_EQ(list->Items()->Strings(0), "heater");
    EXPECT_EQ(list->GetItemState(0), cbChecked);
}

// Custom glyphs switched off by the user stay off through a save and a load,
// and switched on they come back at the bitmap's glyph size.
TEST_F(KwChkLstTest, UseCustomGlyphsSurvivesASaveAndALoadEitherWay) {
    for (bool use : {false, true}) {
        TForm form(nullptr);
        static_cast<TComponent&>(form).SetName("Host");
        auto* list = new TKwCheckList(&form);
        static_cast<TComponent*>(list)->SetName("Glyphs");
        list->SetParent(&form);
        TBitmap strip;
        strip.SetWidth(6 * 11);
        strip.SetHeight(15);
        list->CustomGlyphs()->Assign(&strip);
        ASSERT_TRUE(list->UseCustomGlyphs());
        list->SetUseCustomGlyphs(use);
        TForm back(nullptr);
        ComponentFromText(ComponentToText(&form), &back);
        auto* read = dynamic_cast<TKwCheckList*>(back.FindComponent("Glyphs"));
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->UseCustomGlyphs(), use);
        EXPECT_EQ(read->GlyphWidth(), use ? 11 : 13) << use;
        EXPECT_EQ(read->GlyphHeight(), use ? 15 : 13) << use;
        EXPECT_EQ(read->CustomGlyphs()->Width(), 66);
    }
}

// A glyph strip drawn on olive lets the list's colour through there, by
// default; the rest of the glyph is drawn as it is.
TEST_F(KwChkLstTest, OlivePixelsOfCustomGlyphsShowTheListsColour) {
    auto* list = NewList<TKwCheckList>();
    list->Add("one");
    list->SetColor(clSilver);
    TBitmap strip;
    strip.SetWidth(6 * 10);
    strip.SetHeight(10);
    strip.Canvas()->Brush()->SetColor(clRed);
    strip.Canvas()->FillRect(TRect(0, 0, 60, 10));
    strip.Canvas()->Brush()->SetColor(clOlive);
    strip.Canvas()->FillRect(TRect(0, 0, 5, 10));   // the left half of the unchecked glyph
    list->CustomGlyphs()->Assign(&strip);
    Settle();
    EXPECT_EQ(list->TransparentColor(), clOlive);
    const TRect item = list->ItemRect(0);
    const int x = 4, y = item.Top + (list->ItemHeight() - 10) / 2;   // where the glyph is drawn
    EXPECT_EQ(GetWindowPixel(list->Handle(), x + 2, y + 5), static_cast<COLORREF>(ColorToRGB(clSilver)));
    EXPECT_EQ(GetWindowPixel(list->Handle(), x + 7, y + 5), static_cast<COLORREF>(ColorToRGB(clRed)));
}

}  // namespace

namespace {
struct TPictureItems : TObject {
    TBitmap* Picture = nullptr;
    TKwCheckList* List = nullptr;
    void Draw(TWinControl*, int, TRect Rect, TOwnerDrawState) {
        List->Canvas()->FillRect(Rect);
        List->Canvas()->Draw(Rect.Left + 2, Rect.Top + 2, Picture);
    }
};
// Paints well past its item on every side.
struct TSpillingItems : TObject {
    TKwCheckList* List = nullptr;
    std::vector<TRect> Given;   // the rectangles the handler was given
    void Draw(TWinControl*, int, TRect Rect, TOwnerDrawState) {
        Given.push_back(Rect);
        List->Canvas()->Brush()->SetColor(clRed);
        List->Canvas()->FillRect(TRect(Rect.Left - 40, Rect.Top - 6, Rect.Right + 6, Rect.Bottom + 6));
    }
};
}  // namespace

// A handler paints only its item's text area: the check glyph beside it and
// the other items stay as they were.
TEST_F(KwChkLstTest, AHandlerIsClippedToItsItem) {
    auto* list = NewList<TKwCheckList>();
    list->Items()->Add("ZM");
    list->Items()->Add("DT");
    list->Items()->Add("QT");
    TSpillingItems spill;
    spill.List = list;
    list->OnDrawItem = TDrawItemEvent(&spill, &TSpillingItems::Draw);
    list->Invalidate();
    Settle();
    ASSERT_FALSE(spill.Given.empty());
    int outside = 0, inside = 0;
    for (int y = 0; y < list->ClientHeight(); ++y)
        for (int x = 0; x < list->ClientWidth(); ++x) {
            const bool red = GetWindowPixel(list->Handle(), x, y) == static_cast<COLORREF>(ColorToRGB(clRed));
            bool given = false;
            for (const TRect& r : spill.Given) given = given || (x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom);
            if (red && !given) ++outside;
            if (red && given) ++inside;
        }
    EXPECT_GT(inside, 0);
    EXPECT_EQ(outside, 0) << "the handler painted beyond its item";
    list->OnDrawItem = TDrawItemEvent();   // the handler's object ends here; the list lives on
}

// The check glyph is drawn before the handler runs; the handler still finds a
// canvas that copies a bitmap as it is, plain or with its transparent colour.
TEST_F(KwChkLstTest, AHandlerDrawsABitmapBesideTheCheckGlyph) {
    for (bool transparent : {false, true}) {
        SCOPED_TRACE(transparent ? "transparent" : "plain");
        auto* list = NewList<TKwCheckList>();
        list->Items()->Add("ZM");
        list->Items()->Add("DT");
        TBitmap picture;
        picture.SetSize(8, 8);
        picture.Canvas()->Brush()->SetColor(clRed);
        picture.Canvas()->FillRect(TRect(0, 0, 8, 8));
        picture.Canvas()->SetPixels(0, 7, clFuchsia);   // the transparent colour
        picture.SetTransparent(transparent);
        TPictureItems items;
        items.Picture = &picture;
        items.List = list;
        list->OnDrawItem = TDrawItemEvent(&items, &TPictureItems::Draw);
        list->Invalidate();
        Settle();
        auto count = [&](int Item, TColor Color) {
            const TRect r = list->ItemRect(Item);
            int n = 0;
            for (int y = r.Top; y < r.Bottom; ++y)
                for (int x = r.Left; x < r.Right; ++x)
                    n += GetWindowPixel(list->Handle(), x, y) == static_cast<COLORREF>(ColorToRGB(Color));
            return n;
        };
        for (int item : {0, 1}) {
            EXPECT_EQ(count(item, clRed), 63);
            EXPECT_EQ(count(item, clFuchsia), transparent ? 0 : 1);
        }
        // The handler's object ends with this round; the list lives on.
        list->OnDrawItem = TDrawItemEvent();
    }
}
