// Tests of the framed list box: deleting and the selection that follows,
// incremental search (prefixes, the reset delay, misses, Backspace, every
// character from the blank up), Escape, hints of clipped items, group rows and their operations, the
// horizontal extent, and reading one from a form resource with the
// obsolete frame property; the edit list box (F2, Enter, Escape, an editor
// that finds its item again after the program changed the list, sorted
// renames) and the rank list box (Shift keys, drags); the font list box
// (preview while pressed, the recent section and its separator, search).
#include "controls/KwLstBox.h"

#include "platform/rtl/ComponentStream.h"
#include "platform/win/Forms.h"

#include "support/ComponentText.h"
#include "support/FormTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The click handler only counts, so a test can tell whether setting the selection from code raises
// OnClick.
class TListForm : public TForm {
    KW_CLASS(TListForm, TForm)
public:
    explicit TListForm(TComponent* AOwner) : TForm(AOwner) {}
    TKwListBox* IdList = nullptr;
    int Clicks = 0;
    void IdListClick(TObject*) { ++Clicks; }
};

KW_IMPLEMENT_CLASS(TListForm)
void TListForm::DescribeClass(TClassBuilder<TListForm>& c) {
    // Both names must match the form resource: the object named IdList is stored in this field
    // when the form is read, and OnClick = IdListClick is looked up among the registered methods.
    c.Field("IdList", &TListForm::IdList);
    c.Method("IdListClick", &TListForm::IdListClick);
}

// The constant exists for its initializer, which registers the text before the tests run. The
// strings are out of order on purpose: with Sorted = True the list must come up as KW-3, TB-127,
// TB-7. FrameFlat is the obsolete property, which is read here but must not be written back.
const bool gListFormResource = RegisterFormResource("TListForm", R"(object ListForm: TListForm
  Left = 40
  Top = 40
  BorderStyle = bsNone
  ClientWidth = 200
  ClientHeight = 200
  object IdList: TKwListBox
    Left = 0
    Top = 0
    Width = 200
    Height = 200
    Align = alClient
    FrameFlat = True
    Items.Strings = (
      'TB-7'
      'TB-127'
      'KW-3')
    Sorted = True
    TabOrder = 0
    OnClick = IdListClick
  end
end
)");

// A virtual framed list of "row 0".."row 49" whose objects and lookups come from its form.
class TVirtualKwListForm : public TForm {
    KW_CLASS(TVirtualKwListForm, TForm)
public:
    explicit TVirtualKwListForm(TComponent* AOwner) : TForm(AOwner) {}
    TKwListBox* Rows = nullptr;
    // One object for each of the 50 rows. RowsDataObject indexes this array unchecked, so the
    // list's count must not exceed 50.
    TObject Marks[50];
    // Each string the list asked OnDataFind about, in order, misses included.
    std::vector<std::string> Searched;
    void RowsData(TWinControl*, int Index, AnsiString& Text) { Text = AnsiString("row ") + IntToStr(Index); }
    void RowsDataObject(TWinControl*, int Index, TObject*& DataObject) { DataObject = &Marks[Index]; }
    // Answers only "r" and "r4". For other text it leaves Index as the caller passed it, and the
    // test expects that to mean "not found".
    void RowsDataFind(TWinControl*, const AnsiString& FindString, int& Index) {
        Searched.push_back(FindString.c_str());
        if (FindString == "r") Index = 0;
        if (FindString == "r4") Index = 40;
    }
};

KW_IMPLEMENT_CLASS(TVirtualKwListForm)
void TVirtualKwListForm::DescribeClass(TClassBuilder<TVirtualKwListForm>& c) {
    // These are the names the resource uses for the list object and its three events. Renaming a
    // member means changing the string here and in the resource together.
    c.Field("Rows", &TVirtualKwListForm::Rows);
    c.Method("RowsData", &TVirtualKwListForm::RowsData);
    c.Method("RowsDataObject", &TVirtualKwListForm::RowsDataObject);
    c.Method("RowsDataFind", &TVirtualKwListForm::RowsDataFind);
}

// The list stores no strings of its own in the lbVirtual style, so the resource has no Items. The
// number of rows is not set here either: the test does that with SetCount before it shows the
// form.
const bool gVirtualKwListFormResource = RegisterFormResource("TVirtualKwListForm", R"(object VirtualKwListForm: TVirtualKwListForm
  Left = 40
  Top = 40
  BorderStyle = bsNone
  ClientWidth = 200
  ClientHeight = 200
  object Rows: TKwListBox
    Left = 0
    Top = 0
    Width = 200
    Height = 200
    Style = lbVirtual
    OnData = RowsData
    OnDataFind = RowsDataFind
    OnDataObject = RowsDataObject
  end
end
)");

class KwLstBoxTest : public FormTest {
protected:
    // Builds a borderless form with one focused list on it. OnClick is attached after the initial
    // items are added, so a test that needs an exact number of clicks only has to reset FClicks
    // just before the step it measures.
    TKwListBox* NewList(std::initializer_list<const char*> items) {
        auto* f = NewForm<TForm>(nullptr);
        FOwned.push_back(f);
        f->SetBorderStyle(bsNone);
        f->SetBounds(100, 100, 300, 200);
        auto* list = new TKwListBox(f);
        list->SetParent(f);
        list->SetBounds(8, 8, 150, 150);
        for (const char* s : items) list->Add(s);
        list->OnClick = TNotifyEvent(&FSink, &TSink::Clicked);
        // The form must be visible before the list can take the focus, and without the focus the
        // simulated keys would not reach the list.
        f->Show();
        list->SetFocus();
        Settle();
        return list;
    }
    // Sends a character with key code 0, so the list has only the character to act on. Key below
    // does the reverse: it sends a virtual key without a character, as for arrows.
    void Char(char ch) {
        InputKey(0, true, ch);
        InputKey(0, false);
        Settle();
    }
    void Key(WORD vk) {
        InputKey(vk, true);
        InputKey(vk, false);
        Settle();
    }
    struct TSink : TObject {
        int n = 0;
        void Clicked(TObject*) { ++n; }
    };
    TSink FSink;
    // A reference into FSink, so FClicks = 0 resets the sink's own counter. It is declared after
    // FSink because members are initialized in order of declaration and it binds to a part of that
    // one.
    int& FClicks = FSink.n;
};

TEST_F(KwLstBoxTest, DeletingMovesTheSelectionToTheNextOrNewLastItemWithOneClick) {
    // One row of the table: the items, the index selected and the index deleted, then the
    // selection and number of clicks expected afterwards. An index of -1 stands for no selection.
    struct Case {
        std::vector<const char*> items;
        int selected, deleted, expectIndex, expectClicks;
    } cases[] = {
        {{"a", "b", "c"}, 2, 2, 1, 1},   // the selected last item: the new last one
        {{"a", "b", "c"}, 0, 0, 0, 1},   // the next item takes the place
        {{"a"}, 0, 0, -1, 0},            // nothing left: no selection, no click
        {{"a", "b"}, -1, 0, -1, 0},      // nothing selected before: no click
    };
    for (const Case& c : cases) {
        // Every case gets a new list, so no selection is carried over from the case before.
        TKwListBox* list = NewList({});
        for (const char* s : c.items) list->Add(s);
        list->SetItemIndex(c.selected);
        // Reset after the selection is set, so that only clicks raised by Delete are counted.
        FClicks = 0;
        list->Delete(c.deleted);
        EXPECT_EQ(list->ItemIndex(), c.expectIndex) << c.items.size() << " " << c.selected;
        EXPECT_EQ(FClicks, c.expectClicks) << c.items.size() << " " << c.selected;
    }
}

TEST_F(KwLstBoxTest, SelectedItemAndIndexOfAnswerEmptyAndMinusOneWhenThereIsNothing) {
    TKwListBox* list = NewList({});
    EXPECT_EQ(list->SelectedItem(), "");
    list->Add("Alpha");
    list->Add("beta");
    EXPECT_EQ(list->SelectedItem(), "");
    EXPECT_EQ(list->IndexOf("gamma"), -1);
    // IndexOf ignores case: "BETA" finds "beta" at index 1. It only looks, while FindItem below
    // also selects what it finds.
    EXPECT_EQ(list->IndexOf("BETA"), 1);
    EXPECT_TRUE(list->FindItem("beta"));
    EXPECT_EQ(list->SelectedItem(), "beta");
    // A failed FindItem must leave the earlier selection at index 1 alone.
    EXPECT_FALSE(list->FindItem("nope"));
    EXPECT_EQ(list->ItemIndex(), 1);
}

TEST_F(KwLstBoxTest, TypedPrefixesSearchUntilTheResetDelayAndAMissBeepsAndKeepsTheSelection) {
    TKwListBox* list = NewList({"apple", "Abacus", "abs", "cherry", "\xC4\xE0\xED\xED\xFB\xE5"});
    // "a" alone matches "apple" at 0. Adding "B" makes the search "aB", which "apple" no longer
    // matches, so the choice moves on to "Abacus" at 1. "abs" at 2 would match too, but the first
    // match wins.
    Char('a');
    Char('B');
    EXPECT_EQ(list->ItemIndex(), 1);   // first item beginning with "ab", any case
    EXPECT_EQ(list->SearchText(), "aB");
    // A starting value for the comparisons below, which count only the beeps added from here on.
    const int beeps = GetMessageBeepCount();
    // "aBz" begins no item, so the character is dropped again: the search text stays "aB" and can
    // still be extended.
    Char('z');
    EXPECT_EQ(list->ItemIndex(), 1);
    EXPECT_EQ(list->SearchText(), "aB");
    EXPECT_EQ(GetMessageBeepCount(), beeps + 1);
    // DEL (Ctrl+Backspace) searches as any character from 32 up: it matches nothing.
    Char('\x7f');
    EXPECT_EQ(list->ItemIndex(), 1);
    EXPECT_EQ(list->SearchText(), "aB");
    EXPECT_EQ(GetMessageBeepCount(), beeps + 2);
    // The test's clock is moved by hand past the reset delay, so nothing has to wait in real time.
    // Settle then gives the list the chance to drop its search text.
    FNow += 1600;
    Settle();
    EXPECT_EQ(list->SearchText(), "");
    // Finds "cherry" only because the old text is gone: "aBc" would match nothing.
    Char('c');
    EXPECT_EQ(list->ItemIndex(), 3);
    // A letter of the code page's upper half searches too.
    FNow += 1600;
    Settle();
    // The item begins with byte C4 and the typed byte is E4, so this match also needs case to be
    // ignored in the upper half of the code page.
    Char('\xE4');
    EXPECT_EQ(list->ItemIndex(), 4);
    // Arrow keys forget the search; Escape clears the selection.
    Key(VK_UP);
    EXPECT_EQ(list->SearchText(), "");
    Key(VK_ESCAPE);
    EXPECT_EQ(list->ItemIndex(), -1);
}

TEST_F(KwLstBoxTest, AVirtualListSearchesAndFindsThroughTheHandlersOfItsForm) {
    auto* form = NewForm<TVirtualKwListForm>(nullptr);
    FOwned.push_back(form);
    TKwListBox* list = form->Rows;
    ASSERT_NE(list, nullptr);
    // Matches the size of Marks, so every row index the list can ask about has an object.
    list->SetCount(50);
    form->Show();
    list->SetFocus();
    Settle();
    EXPECT_EQ(list->Items()->Objects(7), &form->Marks[7]);
    // The answer 40 can only come from RowsDataFind, since row 40's text is "row 40". In the same
    // way "row 4" is the real text of row 4 and is still not found, because the handler does not
    // know it: a virtual list does not compare the row texts itself.
    EXPECT_EQ(list->IndexOf("r4"), 40);
    EXPECT_EQ(list->IndexOf("row 4"), -1);
    // The two IndexOf calls above went through the same handler and were recorded too.
    form->Searched.clear();
    Char('r');
    Char('4');
    EXPECT_EQ(list->ItemIndex(), 40);
    EXPECT_EQ(list->SearchText(), "r4");
    Char('x');   // a miss keeps the choice and the search text
    EXPECT_EQ(list->ItemIndex(), 40);
    EXPECT_EQ(list->SearchText(), "r4");
    // Each typed character causes one lookup with the whole prefix so far. The miss was asked
    // about as "r4x" but not kept as the search text.
    EXPECT_EQ(form->Searched, (std::vector<std::string>{"r", "r4", "r4x"}));
}

TEST_F(KwLstBoxTest, BackspaceToAnEmptySearchReturnsToTheTopButNotOnAnEmptyList) {
    TKwListBox* list = NewList({"one", "two"});
    Char('t');
    EXPECT_EQ(list->ItemIndex(), 1);
    FClicks = 0;
    // Removes the only character of the search. The selection goes from "two" at 1 back to the
    // first item, and that counts as a click.
    Char('\b');
    EXPECT_EQ(list->ItemIndex(), 0);
    EXPECT_EQ(FClicks, 1);

    // The new list is on its own form and takes the focus, so the next characters go to it. It
    // reports to the same sink as the first list, hence the second reset of FClicks.
    TKwListBox* empty = NewList({});
    FClicks = 0;
    Char('t');
    Char('\b');
    EXPECT_EQ(empty->ItemIndex(), -1);
    EXPECT_EQ(FClicks, 0);
}

// A group caption starts (row height − text height) / 2 below the row's top
// and is centred in what is left: in a row taller than the font it sits lower
// than an ordinary item's text, which is centred in the whole row.
TEST_F(KwLstBoxTest, AGroupCaptionIsCentredBelowItsOffsetInATallRow) {
    // Both rows show the same "Pp", since the group prefix is not drawn. Their first inked lines
    // can therefore be compared directly, and any difference comes from the placing alone.
    TKwListBox* list = NewList({"Pp", "//Pp"});
    list->SetShowGroups(true);
    // From here to the white list colour, everything but the text is made white and all text plain
    // black, so that a dark pixel inside a row can only belong to a letter.
    list->SetUseGradients(false);
    list->SetGroupColor(clWhite);
    list->GroupFont()->SetStyle(TFontStyles{});
    list->GroupFont()->SetColor(clBlack);
    list->Font()->SetColor(clBlack);
    list->SetColor(clWhite);
    const HWND form = list->Parent()->Handle();
    TCanvas* c = list->Canvas();
    HDC dc = GetDC(nullptr);
    // The canvas borrows a screen device context just to measure the group font. It has to be
    // detached from the canvas before ReleaseDC, or the canvas would keep a handle that is no
    // longer valid.
    c->SetHandle(dc);
    c->SetFont(list->GroupFont());
    const int textHeight = c->TextHeight("Pp");
    c->SetHandle(HDC(nullptr));
    ReleaseDC(nullptr, dc);
    // The list's own row height first, where the two offsets may hardly differ, then two taller
    // rows where the caption must sit clearly lower.
    for (int rowHeight : {list->ItemHeight(), 30, 41}) {
        list->SetItemHeight(rowHeight);
        // A selected row would be drawn in the highlight colour, which could pass for ink.
        list->SetItemIndex(-1);
        Settle();
        // The first row (in the form) with ink, within one list row.
        auto inkTop = [&](int index) {
            const TRect r = list->ItemRect(index);
            // Item rectangles are in the list's coordinates, but pixels are read from the form's
            // window. Going through screen coordinates gives the distance between the two.
            const TPoint at = list->ClientToScreen(TPoint(0, r.Top));
            const TPoint origin = list->Parent()->ClientToScreen(TPoint(0, 0));
            const int top = at.y - origin.y, left = at.x - origin.x;
            // A pixel is ink when its three channels add up to less than 384, an average below
            // 128, so faint smoothing around the letters is ignored. The scan starts two pixels in
            // from the row's left edge.
            for (int y = top; y < top + r.Height(); ++y)
                for (int x = left + 2; x < left + 30; ++x)
                    if (const COLORREF p = GetWindowPixel(form, x, y);
                        GetRValue(p) + GetGValue(p) + GetBValue(p) < 3 * 128)
                        return y - top;
            return -1;
        };
        // Example with a row of 41 and a text of 13: offset and centred are both 14, lower is 14 +
        // (41 - 14 - 13) / 2 = 21, so the caption starts 7 pixels below an ordinary item's text.
        // The divisions round down, so the steps must stay separate.
        const int offset = (rowHeight - textHeight) / 2;
        const int centred = (rowHeight - textHeight) / 2;
        const int lower = offset + (rowHeight - offset - textHeight) / 2;
        // Without this check, two rows with no ink at all would give -1 - -1 = 0 and could pass
        // where no difference is expected.
        ASSERT_NE(inkTop(0), -1) << rowHeight;
        EXPECT_EQ(inkTop(1) - inkTop(0), lower - centred) << rowHeight;
    }
}

TEST_F(KwLstBoxTest, GroupRowsAreMarkedByThePrefixAndCountTheItemsBelowThem) {
    TKwListBox* list = NewList({"loose", "//Coolers", "TB-7", "TB-127", "//Modules", "M-1"});
    EXPECT_FALSE(list->GetItemIsGroup(0));
    EXPECT_TRUE(list->GetItemIsGroup(1));
    EXPECT_EQ(list->ItemCaption(1), "Coolers");
    EXPECT_EQ(list->ItemCaption(2), "TB-7");
    // Groups are numbered from 0 in list order, so group 1 is "//Modules" in row 4. A group number
    // past the last one gives -1.
    EXPECT_EQ(list->ItemIndexOfGroup(1), 4);
    EXPECT_EQ(list->ItemIndexOfGroup(2), -1);
    EXPECT_EQ(list->ItemsInGroup(0), 2);
    EXPECT_EQ(list->ItemsInGroup(1), 1);
    EXPECT_EQ(list->ItemsInGroup(7), 1);   // no such group: the items before the first row
    // Answers with the row of the group's caption, not the group's number: "TB-127" in row 3
    // belongs to the caption in row 1. "loose" stands above the first caption and gets -1.
    EXPECT_EQ(list->ItemGroupIndex(3), 1);
    EXPECT_EQ(list->ItemGroupIndex(0), -1);
    // The reverse of ItemIndexOfGroup: caption row 4 is group number 1. Row 2 is an ordinary item,
    // so it has no number.
    EXPECT_EQ(list->GroupIndexOfItem(4), 1);
    EXPECT_EQ(list->GroupIndexOfItem(2), -1);

    // The caption is in row 1 and the group holds two items, so position 2 is row 1 + 1 + 2 = 4.
    // "//Modules" moves down to row 5.
    EXPECT_EQ(list->InsertItemIntoGroup(0, 2, "TB-9"), 4);   // one past the last: the group's end
    // The group now has three items, so 3 would be the last position allowed. 4 is refused and
    // nothing is inserted.
    EXPECT_EQ(list->InsertItemIntoGroup(0, 4, "x"), -1);
    // After the insertion above, "M-1" is in row 6, so the end of the second group is row 7.
    EXPECT_EQ(list->AddItemToGroup(1, "M-2"), 7);
    list->SetItemIndex(0);
    // Turning an item into a group row and back only adds or removes the prefix in its string. The
    // row must stay selected although its text is replaced.
    list->ItemToGroup(0);
    EXPECT_EQ(list->Items()->Strings(0), "//loose");
    EXPECT_EQ(list->ItemIndex(), 0);
    list->GroupToItem(0);
    EXPECT_EQ(list->Items()->Strings(0), "loose");
    list->SetGroupPrefix("");
    EXPECT_TRUE(list->GetItemIsGroup(0));
}

TEST_F(KwLstBoxTest, HorizontalExtentIsTheWidestTextWithOneXAndWaitsForTheEndOfAnUpdate) {
    TKwListBox* list = NewList({});
    list->SetHorzScrollBar(true);
    list->Add("Thermoelectric");
    TCanvas* c = list->Canvas();
    HDC dc = GetDC(nullptr);
    c->SetHandle(dc);
    c->SetFont(list->Font());
    // The same text with one "x" added, measured in the list's own font, gives the extent expected
    // below.
    const int width = c->TextWidth("Thermoelectricx");
    c->SetHandle(HDC(nullptr));
    ReleaseDC(nullptr, dc);
    EXPECT_EQ(list->HorzExtent(), width);
    list->Items()->BeginUpdate();
    list->Add("Thermoelectric module of many stages");
    // Inside BeginUpdate the longer item does not count yet, so the extent is still that of the
    // first item.
    EXPECT_EQ(list->HorzExtent(), width);
    list->Items()->EndUpdate();
}

TEST_F(KwLstBoxTest, FormResourcePlacesASortedFramedListThatAddsInOrder) {
    auto* form = NewForm<TListForm>(nullptr);
    FForm = form;
    form->Show();
    Settle();
    TKwListBox* list = form->IdList;
    // The resource sets only FrameFlat = True. These four values are what the list makes of it
    // when it is read.
    EXPECT_TRUE(list->FrameHotTrack());
    EXPECT_TRUE(list->FrameVisible());
    EXPECT_EQ(list->FrameStyle(), fsStatus);
    EXPECT_EQ(list->FrameHotStyle(), fsLowered);
    // The list holds KW-3, TB-127, TB-7 at this point, and "TB-100" sorts before "TB-127", so it
    // goes in at 1.
    EXPECT_EQ(list->Add("TB-100"), 1);
    EXPECT_EQ(list->Items()->Strings(0), "KW-3");
    list->SetItemIndex(2);
    EXPECT_EQ(list->SelectedItem(), "TB-127");
    // Setting ItemIndex from code raises no OnClick, even though the resource connected the
    // handler.
    EXPECT_EQ(form->Clicks, 0);

    TMemoryStream binary;
    {
        // The writer buffers its output and flushes it when destroyed. The inner scope makes that
        // happen before the stream is read.
        TWriter writer(&binary);
        writer.WriteRootComponent(form);
    }
    // Writing left the position at the end, and the conversion reads from the current position.
    binary.SetPosition(0);
    TStringStream text;
    ObjectBinaryToText(&binary, &text);
    const std::string written = text.DataString().c_str();
    // The obsolete property must not come back on saving: the frame is written through FrameStyle
    // instead. GroupPrefix was not changed, so it is left out as well.
    EXPECT_EQ(written.find("FrameFlat"), std::string::npos) << written;
    EXPECT_NE(written.find("FrameStyle = fsStatus"), std::string::npos) << written;
    EXPECT_EQ(written.find("GroupPrefix"), std::string::npos) << written;
}

}  // namespace

// --- edit and rank list boxes ----------------------------------------------------------

namespace {

class KwEditRankTest : public FormTest {
protected:
    // The list type is a parameter because the edit list box and the rank list box need the same
    // setup. No event is attached here: each test connects the ones it watches.
    template <class T>
    T* NewList(std::initializer_list<const char*> items) {
        auto* f = NewForm<TForm>(nullptr);
        FOwned.push_back(f);
        f->SetBorderStyle(bsNone);
        f->SetBounds(100, 100, 300, 200);
        auto* list = new T(f);
        list->SetParent(f);
        list->SetBounds(8, 8, 150, 150);
        for (const char* s : items) list->Add(s);
        f->Show();
        list->SetFocus();
        Settle();
        return list;
    }
    // Enter and Escape are passed with their character as well, as a real keyboard would deliver
    // them. Keys such as F2 or the arrows have none.
    void Key(WORD vk, char ch = 0) {
        InputKey(vk, true, ch);
        InputKey(vk, false);
        Settle();
    }
    // Shift is held around the whole press and release of the key, and let go before the test goes
    // on.
    void Chord(WORD vk) {
        InputKey(VK_SHIFT, true);
        Key(vk);
        InputKey(VK_SHIFT, false);
        Settle();
    }
    void Type(const std::string& s) {
        // The virtual key of a letter is its upper-case code, so 'z' (122) is sent as key 90 with
        // the character 'z'. Other characters use their own code as the key, which suits digits
        // but not punctuation: '.' is 46, the code of VK_DELETE.
        for (char c : s) Key(static_cast<WORD>(c >= 'a' && c <= 'z' ? c - 32 : c), c);
    }
    // Changed and Moved write to the same vector. Moved packs both indexes into one number, so a
    // move from 1 to 3 is stored as 13 and one from 0 to 1 as 1. This is unambiguous only for
    // indexes below 10.
    struct TSink : TObject {
        std::vector<int> changed;
        bool refuse = false;
        void Changed(TObject*, int i) { changed.push_back(i); }
        void Showing(TObject*, int, bool& allow) { allow = !refuse; }
        void Moved(TObject*, int from, int to) { changed.push_back(from * 10 + to); }
    } FSink;
};

TEST_F(KwEditRankTest, F2EditsTheCaretItemEnterStoresEscapeDiscards) {
    auto* list = NewList<TKwEditListBox>({"one", "two", "three"});
    list->OnItemChanged = TKwItemChangedEvent(&FSink, &TSink::Changed);
    list->SetItemIndex(1);
    Key(VK_F2);
    ASSERT_TRUE(list->PopupVisible());
    EXPECT_EQ(list->PopupEdit()->Text(), "two");
    EXPECT_TRUE(list->PopupEdit()->Focused());
    // The typed text replaces "two" instead of being added to it, without anything being deleted
    // first.
    Type("zwei");
    EXPECT_EQ(list->PopupEdit()->Text(), "zwei");
    Key(VK_RETURN, '\r');
    EXPECT_FALSE(list->PopupVisible());
    EXPECT_EQ(list->Items()->Strings(1), "zwei");
    EXPECT_EQ(list->ItemIndex(), 1);
    Key(VK_F2);
    Type("nothing");
    Key(VK_ESCAPE, '\x1b');
    EXPECT_FALSE(list->PopupVisible());
    EXPECT_EQ(list->Items()->Strings(1), "zwei");
    // OnItemChanged comes once for each editing session with the item's index, also for the one
    // Escape discarded. It tells that editing ended, not that the text differs.
    EXPECT_EQ(FSink.changed, (std::vector<int>{1, 1}));
    // Published: a caller reading the list's properties sees the editor come and go.
    Key(VK_F2);
    // Read by name as text, so this also fails if the property is no longer published.
    EXPECT_EQ(GetPropValue(list, "PopupVisible"), "True");
    Key(VK_ESCAPE, '\x1b');
    EXPECT_EQ(GetPropValue(list, "PopupVisible"), "False");
    FSink.changed.clear();
    FSink.refuse = true;
    // The handler sets its allow argument to false while refuse is set, so F2 must not open the
    // editor.
    list->OnShowingEditor = TKwShowingEditorEvent(&FSink, &TSink::Showing);
    Key(VK_F2);
    EXPECT_FALSE(list->PopupVisible());
    EXPECT_EQ(list->ItemIndex(), -1) << "a refused editor leaves the selection cleared";
    EXPECT_FALSE(list->Selected(1));
    list->OnShowingEditor = TKwShowingEditorEvent();
    list->OnItemChanged = TKwItemChangedEvent();
}

// OnHidingEditor comes while the editor is still up, OnItemChanged after it
// is gone, however the editing ends: Enter, Escape or a click elsewhere.
TEST_F(KwEditRankTest, TheHidingEventSeesTheEditorStillUpAndTheChangeSeesItGone) {
    auto* list = NewList<TKwEditListBox>({"one", "two"});
    // A second control, clear of the list (which ends at x = 158), to take the click that ends the
    // editing in the last case.
    auto* other = new TKwListBox(list->Owner());
    other->SetParent(list->Parent());
    other->SetBounds(170, 8, 100, 60);
    Settle();
    struct TWatch : TObject {
        TKwEditListBox* list = nullptr;
        std::vector<std::string> seen;
        // Each handler notes whether the editor was still visible at the moment it ran. That is
        // the only way to check the order, as it is gone by the time the test looks.
        void Hiding(TObject*) { seen.push_back(list->PopupVisible() ? "hiding:up" : "hiding:gone"); }
        void Changed(TObject*, int) { seen.push_back(list->PopupVisible() ? "changed:up" : "changed:gone"); }
    } watch;
    watch.list = list;
    list->OnHidingEditor = TNotifyEvent(&watch, &TWatch::Hiding);
    list->OnItemChanged = TKwItemChangedEvent(&watch, &TWatch::Changed);
    // The full sequence, so an event that comes twice or in the wrong order fails just like a
    // missing one.
    const std::vector<std::string> once{"hiding:up", "changed:gone"};
    const std::vector<std::pair<const char*, std::function<void()>>> endings = {
        {"Enter", [&] { Key(VK_RETURN, '\r'); }},
        {"Escape", [&] { Key(VK_ESCAPE, '\x1b'); }},
        {"a click elsewhere",
         [&] {
             const TPoint p = other->ClientToScreen(TPoint(10, 10));
             InputMouseMove(POINT{p.x, p.y});
             InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, true);
             InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, false);
             Settle();
         }},
    };
    for (const auto& [name, end] : endings) {
        // The case with the click leaves the focus on the other list, so each round takes it back
        // before F2.
        list->SetFocus();
        list->SetItemIndex(1);
        Settle();
        Key(VK_F2);
        ASSERT_TRUE(list->PopupVisible()) << name;
        // Drops whatever opening the editor recorded, so that only the events of the ending are
        // compared.
        watch.seen.clear();
        end();
        EXPECT_FALSE(list->PopupVisible()) << name;
        EXPECT_EQ(watch.seen, once) << name;
    }
    // The watcher is a local of this test while the list belongs to the form. The handlers are
    // detached before the watcher goes out of scope, so that a later event cannot call into it.
    list->OnHidingEditor = TNotifyEvent();
    list->OnItemChanged = TKwItemChangedEvent();
}

TEST_F(KwEditRankTest, TheEditorWritesToTheItemItOpenedOnAfterTheProgramChangedTheList) {
    auto* list = NewList<TKwEditListBox>({"a", "b", "c"});
    list->SetItemIndex(2);
    list->ShowEditor();
    list->PopupEdit()->SetText("C2");
    list->Items()->Delete(0);   // the edited item is now at 1
    // The argument true stores the text. The item is looked up again at this moment: "c" has moved
    // from 2 to 1, and writing to the remembered index 2 would miss it.
    list->HideEditor(true);
    EXPECT_EQ(list->Items()->Strings(0), "b");
    EXPECT_EQ(list->Items()->Strings(1), "C2");

    list->SetItemIndex(1);
    list->ShowEditor();
    list->PopupEdit()->SetText("lost");
    list->Items()->Delete(1);   // the edited item is gone: nothing is written
    list->HideEditor(true);
    // Checked before the string is read. The text "lost" must neither overwrite "b" nor be added
    // as a new item.
    ASSERT_EQ(list->Items()->Count(), 1);
    EXPECT_EQ(list->Items()->Strings(0), "b");

    auto* sorted = NewList<TKwEditListBox>({});
    sorted->SetSorted(true);
    // The list itself serves as the item's object simply because it is a pointer the test can
    // recognise later.
    sorted->Items()->AddObject("m", sorted);
    sorted->Add("a");
    sorted->Add("z");
    sorted->SetItemIndex(1);
    sorted->ShowEditor();
    // The order is a, m, z with "m" being edited. Renamed to "zz" it belongs after "z", so it
    // moves from 1 to 2, and its object has to move along with it.
    sorted->PopupEdit()->SetText("zz");
    sorted->HideEditor(true);
    EXPECT_EQ(sorted->Items()->Strings(2), "zz");
    EXPECT_EQ(sorted->Items()->Objects(2), sorted);
}

TEST_F(KwEditRankTest, ShiftKeysAndDragsReorderTheRankList) {
    auto* list = NewList<TKwRankListBox>({"a", "b", "c", "d"});
    list->OnMoveItem = TKwMoveItemEvent(&FSink, &TSink::Moved);
    list->SetItemIndex(0);
    // Moves "a" from 0 to 1, giving b, a, c, d. The selection follows the item, so the next chord
    // moves the same "a" from 1 to 3.
    Chord(VK_DOWN);
    EXPECT_EQ(list->Items()->Strings(1), "a");
    Chord(VK_END);
    EXPECT_EQ(list->Items()->Strings(3), "a");
    Chord(VK_END);   // already last: nothing moves
    EXPECT_EQ(FSink.changed, (std::vector<int>{1, 13}));
    // A drag without Shift moves nothing; with the modifier off it does.
    const TRect first = list->ItemRect(0);
    const TPoint from = list->ClientToScreen(TPoint(10, first.Top + 2));
    const TPoint above = list->ClientToScreen(TPoint(10, -30));
    // Presses on the first row, moves 40 pixels down and lets go there. The clock is then moved
    // on, so the next press comes well apart from this one.
    auto drag = [&] {
        InputMouseMove(POINT{from.x, from.y});
        InputMouseButton(POINT{from.x, from.y}, MouseButton::Left, true);
        InputMouseMove(POINT{from.x, from.y + 40});
        InputMouseButton(POINT{from.x, from.y + 40}, MouseButton::Left, false);
        Settle();
        FNow += 1000;
    };
    const AnsiString before = list->Items()->Text();
    drag();
    EXPECT_EQ(list->Items()->Text(), before);
    list->SetModifierKey(mkNone);
    drag();
    EXPECT_NE(list->Items()->Text(), before);
    // The keys left b, c, d, a. Dragging "b" down puts "c" first.
    EXPECT_EQ(list->Items()->Strings(0), "c");
    (void)above;
    list->OnMoveItem = TKwMoveItemEvent();
}

}  // namespace

namespace {

TEST_F(KwLstBoxTest, AClippedItemShowsItsWholeTextInAHintOverIt) {
    TKwListBox* list = NewList({"short", "a very long item text that the narrow list cannot show whole"});
    // Narrow enough to cut off the long item while "short" still fits, so only one of the two
    // should get a hint.
    list->SetWidth(80);
    // The hint is shown only while the program is active, so the test activates it explicitly
    // instead of relying on the state it starts in.
    InputAppActivate(true);
    Settle();
    const TRect longItem = list->ItemRect(1);
    const TPoint over = list->ClientToScreen(TPoint(10, longItem.Top + 2));
    InputMouseMove(POINT{over.x, over.y});
    Settle();
    ASSERT_NE(list->ItemHintWindow(), nullptr);
    EXPECT_TRUE(IsWindowVisible(list->ItemHintWindow()->Handle()));
    EXPECT_EQ(list->ItemHintWindow()->Caption(), "a very long item text that the narrow list cannot show whole");
    const TPoint shortItem = list->ClientToScreen(TPoint(10, list->ItemRect(0).Top + 2));
    InputMouseMove(POINT{shortItem.x, shortItem.y});
    Settle();
    // Handle() would create a window that does not exist yet. Asking HandleAllocated first and
    // then reading WindowHandle checks the hint without bringing one into being.
    EXPECT_FALSE(list->ItemHintWindow()->HandleAllocated() && IsWindowVisible(list->ItemHintWindow()->WindowHandle()));

    // With the program in the background the pointer over the clipped item shows nothing.
    InputAppActivate(false);
    Settle();
    // One pixel below the earlier point, so that the last move, back to the point itself, is still
    // a real change of position.
    InputMouseMove(POINT{over.x, over.y + 1});
    Settle();
    EXPECT_FALSE(list->ItemHintWindow()->HandleAllocated() && IsWindowVisible(list->ItemHintWindow()->WindowHandle()));
    InputAppActivate(true);
    Settle();
    InputMouseMove(POINT{over.x, over.y});
    Settle();
    EXPECT_TRUE(IsWindowVisible(list->ItemHintWindow()->Handle()));
}


TEST_F(KwLstBoxTest, FramePixelsFollowTheState) {
    TKwListBox* list = NewList({"one", "two"});
    auto* other = new TKwListBox(list->Owner());
    other->SetParent(list->Parent());
    other->SetBounds(170, 8, 100, 60);
    list->SetFrameColor(clRed);
    list->SetFrameHotColor(clBlue);
    list->SetFrameHotTrack(true);   // shows the frame too
    // NewList gave the focus to the list under test. It has to lose it for the first case, which
    // expects the idle frame.
    other->SetFocus();
    Settle();
    const HWND form = list->Parent()->Handle();
    // A point on the left edge, 40 pixels down and so away from the corners. x is the outermost
    // column of the frame and x + 1 the one inside it.
    const int x = list->Left(), y = list->Top() + 40;
    auto rgb = [](TColor c) { return static_cast<COLORREF>(ColorToRGB(c)); };
    struct Case {
        const char* state;
        std::function<void()> enter;
        TColor outer, inner;
    };
    // The cases run on one list and build on each other: the first relies on the focus set above,
    // and the last gives the focus away before it disables the list.
    const std::vector<Case> cases = {
        {"idle", [] {}, clRed, clWindow},                              // flat: one line, then the list's colour
        {"focused", [&] { list->SetFocus(); }, clBlue, clBlue},        // bold flat in the hot colour
        {"disabled", [&] { other->SetFocus(); list->SetEnabled(false); }, clRed, clBtnFace},
    };
    for (const Case& c : cases) {
        c.enter();
        Settle();
        EXPECT_EQ(GetWindowPixel(form, x, y), rgb(c.outer)) << c.state;
        EXPECT_EQ(GetWindowPixel(form, x + 1, y), rgb(c.inner)) << c.state;
    }
}

// The strip left of indented items is part of the row: it takes the list's
// colour whenever the list changes it, not only when the whole window is
// erased (a focus change does that; a colour set by the program does not).
TEST_F(KwLstBoxTest, TheIndentStripOfOwnerDrawnItemsFollowsTheListsColour) {
    struct Case {
        const char* change;
        std::function<void(TKwListBox*)> apply;
    };
    // The second case needs no step of its own for the focus, because NewList leaves the list
    // focused. The third disables the list first, since DisabledColor shows only then.
    const std::vector<Case> cases = {
        {"Color", [](TKwListBox* l) { l->SetColor(clYellow); }},
        {"FocusColor while focused", [](TKwListBox* l) { l->SetFocusColor(clYellow); }},
        {"DisabledColor while disabled",
         [](TKwListBox* l) {
             l->SetEnabled(false);
             l->SetDisabledColor(clYellow);
         }},
    };
    for (const Case& c : cases) {
        // A new list for each case, so that no colour or disabled state is left from the one
        // before.
        TKwListBox* list = NewList({"one", "two", "three"});
        list->SetShowGroups(true);
        list->SetOwnerDrawIndent(10);
        Settle();
        c.apply(list);
        Settle();
        const HWND form = list->Parent()->Handle();
        const TRect row = list->ItemRect(1);
        // With an indent of 10, x = 0 and 9 are the two ends of the strip and 12 lies just past
        // it. All three must agree, or the strip would show as a bar of another colour.
        for (int x : {0, 9, 12}) {
            const TPoint at = list->Parent()->ScreenToClient(list->ClientToScreen(TPoint(x, row.Top + 1)));
            EXPECT_EQ(GetWindowPixel(form, at.x, at.y), static_cast<COLORREF>(ColorToRGB(clYellow)))
                << c.change << " x=" << x;
        }
    }
}

// A disabled list shows its disabled colour, but the colour it returns to
// when enabled is the user's and survives a save and a load.
TEST_F(KwLstBoxTest, ADisabledListKeepsItsOwnColourThroughASaveAndALoad) {
    TForm form(nullptr);
    static_cast<TComponent&>(form).SetName("Host");
    auto* list = new TKwListBox(&form);
    static_cast<TComponent*>(list)->SetName("Ids");
    list->SetParent(&form);
    list->SetColor(clYellow);
    list->SetDisabledColor(clSilver);
    list->SetEnabled(false);
    // Makes sure the saved state is the difficult one: at this moment Color answers with the
    // disabled colour, and a plain save of that value would lose the yellow.
    ASSERT_EQ(list->Color(), clSilver);

    const std::string text = ComponentToText(&form);
    TForm back(nullptr);
    ComponentFromText(text, &back);
    auto* read = dynamic_cast<TKwListBox*>(back.FindComponent("Ids"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Color(), clSilver) << text;
    // Enabling brings the list's own colour back. If the save had stored the colour on show, it
    // would stay silver here.
    read->SetEnabled(true);
    EXPECT_EQ(read->Color(), clYellow) << text;
}

// --- font list box -------------------------------------------------------------------

class KwFontListTest : public FormTest {
protected:
    TKwFontListBox* NewFontList() {
        auto* f = NewForm<TForm>(nullptr);
        FOwned.push_back(f);
        f->SetBorderStyle(bsNone);
        f->SetBounds(100, 100, 300, 220);
        auto* list = new TKwFontListBox(f);
        list->SetParent(f);
        list->SetBounds(8, 8, 150, 200);
        f->Show();
        list->SetFocus();
        Settle();
        return list;
    }
    // The screen point in the middle of item Index.
    static POINT ItemPoint(TKwFontListBox* list, int Index) {
        // The list box is asked directly for the rectangle as currently scrolled, so the item has
        // to be in view for a click at the returned point to reach it.
        RECT r{};
        SendMessage(list->Handle(), LB_GETITEMRECT, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&r));
        const TPoint p = list->ClientToScreen(TPoint(60, (r.top + r.bottom) / 2));
        return POINT{p.x, p.y};
    }
};

TEST_F(KwFontListTest, HoldingTheMouseOnAnItemShowsItsSampleBesideTheListUntilReleased) {
    TKwFontListBox* list = NewFontList();
    list->SetShowStyle(ssFontPreview);
    EXPECT_EQ(list->MaintainMRUFonts(), false);
    const int verdana = list->Items()->IndexOf("Verdana");
    // The test needs this font to be installed. Without it the index would be -1 and the point
    // below meaningless.
    ASSERT_GE(verdana, 0);
    const POINT at = ItemPoint(list, verdana);
    // Only the press: the button stays down while the panel is examined, and the release further
    // down is what must hide it.
    InputMouseButton(at, MouseButton::Left, true);
    Settle();
    TKwPreviewFontPanel* panel = list->PreviewPanel();
    ASSERT_TRUE(list->PreviewShown());
    EXPECT_TRUE(IsWindowVisible(panel->Handle()));
    EXPECT_EQ(panel->Font()->Name(), "Verdana");
    EXPECT_EQ(panel->Caption(), "AaBbYyZz");
    RECT wr{}, pr{};
    GetWindowRect(list->Handle(), &wr);
    GetWindowRect(panel->Handle(), &pr);
    // The panel overlaps the list by one pixel: a list starting at 108 and 150 wide has its last
    // column at 257, and the panel starts there, so the two borders fall together.
    EXPECT_EQ(pr.left, wr.left + list->Width() - 1);
    InputMouseButton(at, MouseButton::Left, false);
    Settle();
    EXPECT_FALSE(list->PreviewShown());
    EXPECT_FALSE(IsWindowVisible(panel->Handle()));
    // Showing the sample does not replace the normal click: the item is selected afterwards.
    EXPECT_EQ(list->GetFontName(), "Verdana");
}

TEST_F(KwFontListTest, TheProgramFillsTheRecentSectionWithOneCopyEachAndASeparatorUnderIt) {
    TKwFontListBox* list = NewFontList();
    // The number of installed fonts varies, so later counts are compared with this one.
    const int count = list->Count();
    list->SetFontName("Tahoma");
    list->AddFontToMRUList();   // not kept: nothing
    EXPECT_EQ(list->Count(), count);
    EXPECT_EQ(list->GetFontName(), "Tahoma");

    list->SetMaintainMRUFonts(true);
    list->AddFontToMRUList();
    // The name is in the list twice now, and the search from the top finds the copy in the recent
    // section. Adding it again from there must not make a second copy, so the count stays one
    // above the start.
    list->SetFontName("Tahoma");   // the copy at the top now
    list->AddFontToMRUList();
    EXPECT_EQ(list->Count(), count + 1);
    EXPECT_EQ(list->Items()->Strings(0), "Tahoma");
    EXPECT_EQ(list->ItemIndex(), 0);
    EXPECT_EQ(list->LastRecentIndex(), 0);

    // The separator: the bottom row of the last recent entry, drawn across it.
    list->SetItemIndex(3);
    Settle();
    RECT r{};
    SendMessage(list->Handle(), LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
    const HWND form = list->Parent()->Handle();
    const TPoint origin = list->Parent()->ScreenToClient(list->ClientToScreen(TPoint(0, 0)));
    for (int x : {30, 60, 120})
        EXPECT_EQ(GetWindowPixel(form, origin.x + x, origin.y + r.bottom - 1), RGB(0, 0, 0)) << x;
    // A rectangle's bottom is exclusive, so r.bottom - 1 is the last line of the recent entry and
    // r.bottom the first of the next row. That one must be plain background: the separator does
    // not reach into it.
    EXPECT_EQ(GetWindowPixel(form, origin.x + 60, origin.y + r.bottom), static_cast<COLORREF>(ColorToRGB(clWindow)));
}

TEST_F(KwFontListTest, IncrementalSearchFindsFamilyNames) {
    TKwFontListBox* list = NewFontList();
    InputKey(0, true, 't');
    InputKey(0, false);
    Settle();
    EXPECT_EQ(list->GetFontName(), "Tahoma");
    // Typed without moving the clock, so it extends the search to "ti". "Tahoma" no longer matches
    // and the choice moves on.
    InputKey(0, true, 'i');
    InputKey(0, false);
    Settle();
    EXPECT_EQ(list->GetFontName(), "Times New Roman");
}

}  // namespace

namespace {

TEST_F(KwLstBoxTest, AtMostAThousandTabStopsReachTheWindowTheRestStayInTheList) {
    auto* list = new TKwTabbedListBox(FForm);
    list->SetParent(FForm);
    list->SetBounds(10, 10, 200, 100);
    TKwIntegerList stops;
    // The stops are 3, 6, 9 and so on up to 3600, which is 200 more than the window is given.
    for (int i = 1; i <= 1200; ++i) stops.Add(i * 3);
    list->SetTabStops(&stops);
    EXPECT_EQ(list->TabStops()->Count(), 1200);
    int count = 0;
    std::vector<int> positions;
    list->GetTabArray(count, positions);
    EXPECT_EQ(count, 1000);
    // Stops the test before positions[999] is read if the vector is shorter.
    ASSERT_EQ(positions.size(), 1000u);
    EXPECT_EQ(positions[0], 3 * 4) << "four dialog units a tab unit";
    // The thousandth stop is 3000, which becomes 12000: the first thousand are passed on in order
    // and the last 200 are dropped.
    EXPECT_EQ(positions[999], 1000 * 3 * 4);

    // Exactly a thousand all go through.
    stops.Clear();
    // The limit itself, to catch a comparison that is off by one and would cut the list at 999.
    for (int i = 1; i <= 1000; ++i) stops.Add(i);
    list->SetTabStops(&stops);
    list->GetTabArray(count, positions);
    EXPECT_EQ(count, 1000);
}

}  // namespace
