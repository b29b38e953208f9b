// Tests of TListBox: a list read from a form resource, Items going through the
// window's messages (seen by a subclass after the window handled them), item
// data, selection from code (silent) and from the user (OnClick), multiple
// selection, hit tests, owner drawing and a new window keeping everything.
#include "platform/rtl/ComponentStream.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/win/Forms.h"
#include "platform/stdctrls/StdListBox.h"
#include "platform/kernel/WinBase.h"

#include "support/FormTest.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

// A form whose list is built by the resource reader rather than by code. Fruits stays null until
// the reader creates an object of that name, and Clicks counts the OnClick calls that reach the
// handler named in the resource.
class TListForm : public TForm {
    KW_CLASS(TListForm, TForm)
public:
    explicit TListForm(TComponent* AOwner) : TForm(AOwner) {}
    TListBox* Fruits = nullptr;
    int Clicks = 0;
    void FruitsClick(TObject*) { ++Clicks; }
};

KW_IMPLEMENT_CLASS(TListForm)
void TListForm::DescribeClass(TClassBuilder<TListForm>& c) {
    // The strings are the link to the resource text: "Fruits" has to equal the object's name there
    // and "FruitsClick" the value of its OnClick. Renaming one side alone breaks the lookup.
    c.Field("Fruits", &TListForm::Fruits);
    c.Method("FruitsClick", &TListForm::FruitsClick);
}

// Registered by the initializer of a namespace-scope constant, so the resource is known before a
// test asks for the form. Items.Strings comes ahead of MultiSelect, Sorted and Style, so the three
// texts, given out of order, must survive the properties read after them.
const bool gListFormResource = RegisterFormResource("TListForm", R"(object ListForm: TListForm
  Left = 40
  Top = 30
  BorderStyle = bsNone
  ClientWidth = 200
  ClientHeight = 150
  object Fruits: TListBox
    Left = 10
    Top = 10
    Width = 120
    Height = 100
    ItemHeight = 18
    Items.Strings = (
      'pear'
      'Apple'
      'fig')
    MultiSelect = True
    Sorted = True
    Style = lbOwnerDrawFixed
    OnClick = FruitsClick
  end
end
)");

// Records what the window answered to the storage messages, after it answered.
class THookedListBox : public TListBox {
public:
    explicit THookedListBox(TComponent* AOwner) : TListBox(AOwner) {}
    std::vector<std::string> Heard;
    // The inherited call comes first because Message.Result holds the window's answer only
    // afterwards: the index for an add or insert, the number of items left for a delete.
    void WndProc(TMessage& Message) override {
        TListBox::WndProc(Message);
        switch (Message.Msg) {
        case LB_ADDSTRING:
            // LParam of LB_ADDSTRING points to the item's text, so adding "c" as the third item is
            // noted as "add c@2".
            Heard.push_back("add " + std::string(reinterpret_cast<const char*>(Message.LParam)) + "@" +
                            std::to_string(Message.Result));
            break;
        case LB_INSERTSTRING: Heard.push_back("insert@" + std::to_string(Message.Result)); break;
        case LB_DELETESTRING: Heard.push_back("delete " + std::to_string(Message.WParam) + " left " +
                                              std::to_string(Message.Result));
            break;
        case LB_RESETCONTENT: Heard.push_back("reset"); break;
        default: break;
        }
    }
};

// Handlers that only record, so a test can compare what was fired with what it expects.
struct TEvents : TObject {
    int Clicks = 0;
    int DoubleClicks = 0;
    std::vector<std::string> Drawn;
    void OnClick(TObject*) { ++Clicks; }
    void OnDblClick(TObject*) { ++DoubleClicks; }
    // Writes one line per drawn item, such as "1 selected focused at 10", where the last number is
    // the top of the item's rectangle. The fill goes through the control's own canvas.
    void OnDraw(TWinControl* control, int index, TRect rect, TOwnerDrawState state) {
        Drawn.push_back(std::to_string(index) + (state.Contains(odSelected) ? " selected" : "") +
                        (state.Contains(odFocused) ? " focused" : "") + " at " + std::to_string(rect.Top));
        auto* list = static_cast<TCustomListBox*>(control);
        list->Canvas()->FillRect(rect);
    }
    // Gives each index a different height: 10, 15 and 20 for the first three items, which puts
    // their tops at 0, 10 and 25.
    void OnMeasure(TWinControl*, int index, int& height) { height = 10 + index * 5; }
};

// Supplies texts computed from the index, so no strings are stored anywhere; Asked tells whether
// the list requested them at all.
struct TDataSource : TObject {
    int Asked = 0;
    void Text(TWinControl*, int index, AnsiString& text) {
        ++Asked;
        text = AnsiString("row ") + IntToStr(index);
    }
};

class StdListBoxTest : public FormTest {
protected:
    StdListBoxTest() { FNow = 3000000; }
    // Makes the form on first use and returns the same one afterwards. A test that puts its own
    // form into FForm first gets that one back instead.
    TForm* Form() {
        if (!FForm) {
            FForm = NewForm<TForm>(nullptr);
            FForm->SetBorderStyle(bsNone);
            FForm->SetBounds(100, 100, 240, 200);
            FForm->Show();
        }
        return FForm;
    }
    // Builds a list of type T, owned by and placed on the shared form, and adds the items only
    // after the parent and bounds are set.
    template <class T = TListBox>
    T* NewList(std::initializer_list<const char*> items = {}) {
        auto* l = new T(Form());
        l->SetParent(Form());
        l->SetBounds(10, 10, 120, 100);
        for (const char* s : items) l->Items()->Add(s);
        return l;
    }
    // Takes client coordinates of the control and sends a full press and release. The clock moves
    // 2000 ahead first so that two calls in a row count as separate clicks, and messages are
    // processed after each half so the press is handled before the release arrives.
    void Click(TControl* c, int x, int y) {
        FNow += 2000;
        TPoint p = c->ClientToScreen(TPoint(x, y));
        InputMouseMove(POINT{p.x, p.y});
        InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, true);
        Application->ProcessMessages();
        InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, false);
        Application->ProcessMessages();
    }
    static std::vector<std::string> Texts(TCustomListBox* l) {
        std::vector<std::string> out;
        for (int i = 0; i < l->Items()->Count(); ++i) out.push_back(l->Items()->Strings(i).c_str());
        return out;
    }
    // A y coordinate three pixels inside item i, for use with Click. With 18-pixel items and the
    // list unscrolled, item 1 gives 18 + 3 = 21.
    int Row(TCustomListBox* l, int i) { return l->ItemRect(i).Top + 3; }

    // A fixture member, so the target of OnData outlives the body of the test that connects it.
    TDataSource FData;
};

TEST_F(StdListBoxTest, ListFromAFormResourceKeepsItsItemsSortedAndStyle) {
    auto* form = NewForm<TListForm>(nullptr);
    FForm = form;
    ASSERT_NE(form->Fruits, nullptr);
    form->Show();
    Settle();
    TListBox* l = form->Fruits;
    EXPECT_TRUE(l->HandleAllocated());
    EXPECT_EQ(Texts(l), (std::vector<std::string>{"Apple", "fig", "pear"}));
    EXPECT_TRUE(l->MultiSelect());
    EXPECT_EQ(l->Style(), lbOwnerDrawFixed);
    EXPECT_EQ(l->ItemHeight(), 18);
    // Two items of 18 pixels lie above the third: 2 * 18 = 36.
    EXPECT_EQ(l->ItemRect(2).Top, 36);
    DWORD style = static_cast<DWORD>(GetWindowLong(l->Handle(), GWL_STYLE));
    EXPECT_TRUE(style & LBS_SORT);
    // The resource sets MultiSelect but never mentions ExtendedSelect, so this style bit also
    // shows that extended selection is the default.
    EXPECT_TRUE(style & LBS_EXTENDEDSEL);
    EXPECT_TRUE(style & LBS_OWNERDRAWFIXED);
    Click(l, 20, Row(l, 1));
    EXPECT_EQ(form->Clicks, 1);
    EXPECT_TRUE(l->Selected(1));
}

TEST_F(StdListBoxTest, ItemsGoThroughTheWindowSoASubclassHearsEveryChangeAfterIt) {
    // Items added before the window exists reach it as messages when it is made.
    auto* l = new THookedListBox(nullptr);
    // Without a parent there can be no window yet, so the list itself has to hold these two texts.
    l->Items()->Add("b");
    l->Items()->Add("a");
    EXPECT_FALSE(l->HandleAllocated());
    EXPECT_TRUE(l->Heard.empty());
    l->SetParent(Form());
    l->HandleNeeded();
    // Sorted is still off, so the items arrive in the order they were added and not
    // alphabetically.
    EXPECT_EQ(l->Heard, (std::vector<std::string>{"add b@0", "add a@1"}));
    l->Heard.clear();

    l->SetSorted(true);   // a new window: the items come back in order
    EXPECT_EQ(Texts(l), (std::vector<std::string>{"a", "b"}));
    // Drops whatever the rebuilding of the window sent, so that only the four changes below are
    // compared.
    l->Heard.clear();
    EXPECT_EQ(l->Items()->Add("c"), 2);
    l->Items()->Insert(0, "z");
    l->Items()->Delete(1);
    l->Items()->Clear();
    // The list starts as a, b. Adding c gives index 2; the insert ignores the sort order and puts
    // z at 0, giving z, a, b, c; deleting index 1 removes a and leaves 3.
    EXPECT_EQ(l->Heard, (std::vector<std::string>{"add c@2", "insert@0", "delete 1 left 3", "reset"}));
    // Created with a null owner, so the test deletes it itself.
    delete l;
}

TEST_F(StdListBoxTest, ObjectsAreItemDataAndReplacingATextKeepsDataAndSelection) {
    TListBox* l = NewList({"one", "two", "three"});
    TObject a, b;
    l->Items()->SetObjects(1, &a);
    l->Items()->AddObject("four", &b);
    EXPECT_EQ(l->Items()->Objects(1), &a);
    // Asks the window directly, which shows that the object pointer is stored as the window's item
    // data and not merely in a table beside it.
    EXPECT_EQ(SendMessage(l->Handle(), LB_GETITEMDATA, 3, 0), reinterpret_cast<LRESULT>(&b));
    l->SetItemIndex(1);
    // A list box has no message that changes a text in place, so the item must be replaced, and
    // its data and selection have to be carried across.
    l->Items()->SetStrings(1, "TWO");
    EXPECT_EQ(Texts(l), (std::vector<std::string>{"one", "TWO", "three", "four"}));
    EXPECT_EQ(l->Items()->Objects(1), &a);
    EXPECT_EQ(l->ItemIndex(), 1);
    EXPECT_EQ(l->Items()->IndexOf("THREE"), 2);   // exact, ignoring case
    // A mere prefix of "three" must not match, although the window's own LB_FINDSTRING would
    // accept it.
    EXPECT_EQ(l->Items()->IndexOf("thr"), -1);
    // With four items the valid indexes are 0 to 3; both ends of the range raise an exception
    // instead of returning something empty.
    EXPECT_THROW(l->Items()->Strings(4), EListError);
    EXPECT_THROW(l->Items()->Delete(-1), EListError);
}

TEST_F(StdListBoxTest, ItemIndexFromCodeIsSilentWhileTheUsersChoicesClick) {
    TListBox* l = NewList({"a", "b", "c"});
    TEvents events;
    l->OnClick = TNotifyEvent(&events, &TEvents::OnClick);
    l->OnDblClick = TNotifyEvent(&events, &TEvents::OnDblClick);
    Settle();
    // Three ways of changing the selection from code, including clearing it with -1; none may
    // raise OnClick.
    l->SetItemIndex(2);
    l->SetSelected(0, true);
    l->SetItemIndex(-1);
    EXPECT_EQ(events.Clicks, 0);
    EXPECT_EQ(l->ItemIndex(), -1);

    Click(l, 20, Row(l, 1));
    EXPECT_EQ(events.Clicks, 1);
    EXPECT_EQ(l->ItemIndex(), 1);
    // The earlier click gave the list the focus, so the arrow key reaches it and moves the choice
    // from 1 to 2. A choice made by key counts as a click too.
    InputKey(VK_DOWN, true);
    InputKey(VK_DOWN, false);
    Application->ProcessMessages();
    EXPECT_EQ(events.Clicks, 2);
    EXPECT_EQ(l->ItemIndex(), 2);
    // Typed letters choose too, unless the type-ahead is off.
    InputKey('A', true, 'a');
    InputKey('A', false);
    Application->ProcessMessages();
    EXPECT_EQ(l->ItemIndex(), 0);
    EXPECT_EQ(events.Clicks, 3);
    // With type-ahead off, the letter c no longer jumps to item 2, so the index stays at 0 and no
    // click is added.
    l->SetAutoComplete(false);
    InputKey('C', true, 'c');
    InputKey('C', false);
    Application->ProcessMessages();
    EXPECT_EQ(l->ItemIndex(), 0);

    TPoint p = l->ClientToScreen(TPoint(20, Row(l, 2)));
    // The clock advances once before the loop and not inside it, so the two presses form a double
    // click that is separate from the earlier input.
    FNow += 2000;
    for (int i = 0; i < 2; ++i) {
        InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, true);
        Application->ProcessMessages();
        InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, false);
        Application->ProcessMessages();
    }
    EXPECT_EQ(events.DoubleClicks, 1);
    // Of the two presses only the first raises OnClick, taking the count from 3 to 4; the second
    // is reported as OnDblClick.
    EXPECT_EQ(events.Clicks, 4);
}

TEST_F(StdListBoxTest, MultiSelectSelectedSelCountAndSelectAll) {
    TListBox* l = NewList({"a", "b", "c", "d"});
    l->SetMultiSelect(true);
    // Leaves simple multiple selection, in which items are switched individually.
    l->SetExtendedSelect(false);
    l->SetSelected(1, true);
    l->SetSelected(3, true);
    EXPECT_EQ(l->SelCount(), 2);
    EXPECT_TRUE(l->Selected(3));
    EXPECT_FALSE(l->Selected(0));
    l->SetItemIndex(2);   // the caret: selects nothing
    EXPECT_EQ(l->ItemIndex(), 2);
    EXPECT_EQ(l->SelCount(), 2);
    l->SelectAll();
    EXPECT_EQ(l->SelCount(), 4);
    // Four items end at index 3, so even a query for index 4 raises an exception.
    EXPECT_THROW(l->Selected(4), EListError);

    TListBox* single = NewList({"x"});
    single->SelectAll();   // nothing without MultiSelect
    EXPECT_EQ(single->SelCount(), 0);
}

TEST_F(StdListBoxTest, ANewWindowKeepsItemsDataSelectionAndTopIndex) {
    TListBox* l = NewList();
    TObject tag;
    for (int i = 0; i < 20; ++i) l->Items()->Add(AnsiString("item ") + IntToStr(i));
    l->Items()->SetObjects(7, &tag);
    // The selection is set before the top index because choosing an item can scroll the list and
    // would move a top that was set earlier.
    l->SetItemIndex(9);
    l->SetTopIndex(5);
    HWND before = l->Handle();
    // Property changes that need a window with other styles. They are applied one after another to
    // the same list, so each check also covers the changes before it, and the name tells which
    // step failed.
    struct Change {
        const char* name;
        std::function<void()> apply;
    } changes[] = {
        {"style", [&] { l->SetStyle(lbOwnerDrawFixed); }},
        {"integral height", [&] { l->SetIntegralHeight(true); }},
        {"border", [&] { l->SetBorderStyle(bsNone); }},
    };
    for (const Change& c : changes) {
        c.apply();
        EXPECT_EQ(l->Items()->Count(), 20) << c.name;
        EXPECT_EQ(l->Items()->Strings(19), "item 19") << c.name;
        EXPECT_EQ(l->Items()->Objects(7), &tag) << c.name;
        EXPECT_EQ(l->ItemIndex(), 9) << c.name;
        EXPECT_EQ(l->TopIndex(), 5) << c.name;
    }
    EXPECT_NE(l->Handle(), before);
    // The single selection carries over into multiple selection, which survives too.
    l->SetMultiSelect(true);
    l->SetSelected(2, true);
    l->SetSelected(4, true);
    // Another change of window style, this time with several items selected. Item 9 from the
    // single selection plus 2 and 4 make three, and the caret remains on 9 because SetSelected
    // does not move it.
    l->SetExtendedSelect(false);
    EXPECT_TRUE(l->Selected(2));
    EXPECT_TRUE(l->Selected(4));
    EXPECT_TRUE(l->Selected(9));
    EXPECT_EQ(l->SelCount(), 3);
    EXPECT_EQ(l->ItemIndex(), 9);
}

TEST_F(StdListBoxTest, ItemAtPosAndItemRect) {
    TListBox* l = NewList({"a", "b", "c"});
    l->SetStyle(lbOwnerDrawFixed);
    l->SetItemHeight(20);
    EXPECT_EQ(l->ItemRect(1).Top, 20);
    EXPECT_EQ(l->ItemRect(3).Top, 60);   // where a fourth item would go
    EXPECT_EQ(l->ItemRect(4), TRect(0, 0, 0, 0));
    // Three 20-pixel items cover y 0 to 59. Thus 45 falls in item 2, while 70 lies below them all:
    // -1 when an existing item is required, otherwise 3, the position after the last.
    EXPECT_EQ(l->ItemAtPos(TPoint(5, 45), true), 2);
    EXPECT_EQ(l->ItemAtPos(TPoint(5, 70), true), -1);
    EXPECT_EQ(l->ItemAtPos(TPoint(5, 70), false), 3);
    EXPECT_EQ(l->ItemAtPos(TPoint(5, 500), false), -1);   // outside the client
}

TEST_F(StdListBoxTest, OwnerDrawGivesIndexRectAndStateAndMeasuresVariableItems) {
    TListBox* l = NewList({"a", "b", "c"});
    TEvents events;
    l->SetStyle(lbOwnerDrawVariable);
    l->OnMeasureItem = TMeasureItemEvent(&events, &TEvents::OnMeasure);
    l->OnDrawItem = TDrawItemEvent(&events, &TEvents::OnDraw);
    // The window was already rebuilt for the new style before OnMeasureItem was connected, so it
    // has to be made again for the handler's heights to be used.
    l->RecreateWnd();   // measured as the items come back
    EXPECT_EQ(l->ItemRect(2).Top, 10 + 15);
    l->SetItemIndex(1);
    l->SetFocus();
    Settle();
    // Forgets earlier paints, so the list compared below holds exactly one full redraw.
    events.Drawn.clear();
    l->Invalidate();
    Settle();
    EXPECT_EQ(events.Drawn, (std::vector<std::string>{"0 at 0", "1 selected focused at 10", "2 at 25"}));

    // Without a handler the control fills with the highlight and writes the text.
    l->OnDrawItem = TDrawItemEvent();
    l->SetStyle(lbOwnerDrawFixed);
    l->SetItemHeight(16);
    l->SetItemIndex(0);
    Settle();
    // With 16-pixel items, y = 8 is the middle of the selected first item and y = 24 the middle of
    // the second. x = 100 is well to the right of the one-letter texts, so only background is
    // sampled.
    EXPECT_EQ(GetWindowPixel(l->Handle(), 100, 8), static_cast<COLORREF>(ColorToRGB(clHighlight)));
    EXPECT_EQ(GetWindowPixel(l->Handle(), 100, 24), static_cast<COLORREF>(ColorToRGB(clWindow)));
}

TEST_F(StdListBoxTest, ColorFontAndBorderReachTheWindowsOwnPainting) {
    TListBox* l = NewList({"a", "b"});
    l->SetColor(clYellow);
    Settle();
    EXPECT_EQ(GetWindowPixel(l->Handle(), 100, 5), static_cast<COLORREF>(ColorToRGB(clYellow)));
    // The sunken client edge around it.
    EXPECT_EQ(GetWindowPixel(l->Handle(), -2, -2), GetSysColor(COLOR_BTNSHADOW));
    // Negative client coordinates reach into the border: the edge is two pixels wide, with -2 on
    // its outer ring and -1 on its inner one.
    EXPECT_EQ(GetWindowPixel(l->Handle(), -1, -1), GetSysColor(COLOR_3DDKSHADOW));
    int before = l->ItemHeight();
    l->Font()->SetSize(20);
    // The item height was never set here, so it has to follow the font.
    EXPECT_GT(l->ItemHeight(), before);
}

TEST_F(StdListBoxTest, AVirtualListIsCountedAndDrawsTheTextsOnDataGives) {
    TListBox* l = NewList();
    l->SetStyle(lbVirtual);
    l->OnData = TLBGetDataEvent(&FData, &TDataSource::Text);
    l->SetCount(1000);
    EXPECT_EQ(l->Items()->Count(), 1000);
    // No text is stored for a virtual item; reading one calls OnData with the index.
    EXPECT_EQ(l->Items()->Strings(765), "row 765");
    // The items are only a count, so there is nowhere to put a text; Add reports -1.
    EXPECT_EQ(l->Items()->Add("ignored"), -1);
    l->SetItemIndex(500);
    // Selecting scrolls just far enough to make item 500 the last whole row. If six rows fitted,
    // the top would be 500 - 6 + 1 = 495.
    EXPECT_EQ(l->TopIndex(), 500 - (l->ClientHeight() / l->ItemHeight()) + 1);
    l->SetBorderStyle(bsNone);   // a new window keeps the count and the selection
    EXPECT_EQ(l->Items()->Count(), 1000);
    EXPECT_EQ(l->ItemIndex(), 500);
    Settle();
    // Only a lower bound, since the number of requests depends on how many rows get painted and
    // how often.
    EXPECT_GE(FData.Asked, 1);
}

// A virtual list of the rows "row 0".."row 99" whose objects and lookups come from its form.
class TVirtualListForm : public TForm {
    KW_CLASS(TVirtualListForm, TForm)
public:
    explicit TVirtualListForm(TComponent* AOwner) : TForm(AOwner) {}
    TListBox* Rows = nullptr;
    // One object per row, so its address identifies the row. RowsDataObject does not check the
    // index, so the list's count must not exceed 100.
    TObject Marks[100];
    std::vector<std::string> Searched;
    int Clicks = 0;
    void RowsData(TWinControl*, int Index, AnsiString& Text) { Text = AnsiString("row ") + IntToStr(Index); }
    void RowsDataObject(TWinControl*, int Index, TObject*& DataObject) { DataObject = &Marks[Index]; }
    // A prefix "row N" finds row N; anything else finds nothing.
    void RowsDataFind(TWinControl*, const AnsiString& FindString, int& Index) {
        // Noted before matching, so failed lookups are recorded as well.
        Searched.push_back(FindString.c_str());
        std::string s = FindString.c_str();
        // rfind with position 0 tests for the prefix. "row 12" yields 12, while "row " alone is
        // too short and leaves Index as the caller set it, which means not found. stoi throws if
        // no number follows, so tests must search for digits after the prefix.
        if (s.rfind("row ", 0) == 0 && s.size() > 4) Index = std::stoi(s.substr(4));
    }
    void RowsClick(TObject*) { ++Clicks; }
};

KW_IMPLEMENT_CLASS(TVirtualListForm)
void TVirtualListForm::DescribeClass(TClassBuilder<TVirtualListForm>& c) {
    // All five names appear in the resource below, which connects the list and its four handlers
    // by these strings alone.
    c.Field("Rows", &TVirtualListForm::Rows);
    c.Method("RowsData", &TVirtualListForm::RowsData);
    c.Method("RowsDataObject", &TVirtualListForm::RowsDataObject);
    c.Method("RowsDataFind", &TVirtualListForm::RowsDataFind);
    c.Method("RowsClick", &TVirtualListForm::RowsClick);
}

// The style is virtual and no count is given, so the list starts without rows until the test sets
// one.
const bool gVirtualListFormResource = RegisterFormResource("TVirtualListForm", R"(object VirtualListForm: TVirtualListForm
  Left = 40
  Top = 30
  BorderStyle = bsNone
  ClientWidth = 200
  ClientHeight = 150
  object Rows: TListBox
    Left = 10
    Top = 10
    Width = 120
    Height = 100
    Style = lbVirtual
    OnClick = RowsClick
    OnData = RowsData
    OnDataFind = RowsDataFind
    OnDataObject = RowsDataObject
  end
end
)");

TEST_F(StdListBoxTest, AVirtualListTakesItsObjectsAndLookupsFromTheHandlersOfItsForm) {
    auto* form = NewForm<TVirtualListForm>(nullptr);
    FForm = form;
    form->Show();
    TListBox* l = form->Rows;
    ASSERT_NE(l, nullptr);
    // Matches the size of Marks, so every valid row has an object.
    l->SetCount(100);
    Settle();
    EXPECT_EQ(l->Items()->Objects(42), &form->Marks[42]);
    EXPECT_EQ(l->Items()->IndexOf("row 7"), 7);
    EXPECT_EQ(l->Items()->IndexOf("nothing"), -1);
    // Each IndexOf asks the handler once with the whole text; the list does not go through the
    // rows comparing them.
    EXPECT_EQ(form->Searched, (std::vector<std::string>{"row 7", "nothing"}));

    // Typed characters build one search text, each step looked up by the handler;
    // a pause starts a new text, and a text the handler does not find keeps the choice.
    form->Searched.clear();
    l->SetFocus();
    for (char ch : std::string("row 12")) {
        // The virtual key code of a letter or digit equals its upper-case character, hence
        // toupper; the character itself is passed separately.
        InputKey(static_cast<WORD>(ch == ' ' ? VK_SPACE : toupper(ch)), true, ch);
        InputKey(static_cast<WORD>(ch == ' ' ? VK_SPACE : toupper(ch)), false);
        Application->ProcessMessages();
        // A short step of the clock, which keeps the next character part of the same search text.
        FNow += 100;
    }
    EXPECT_EQ(form->Searched, (std::vector<std::string>{"r", "ro", "row", "row ", "row 1", "row 12"}));
    EXPECT_EQ(l->ItemIndex(), 12);
    // The first four searches find nothing and leave the selection alone, so only the last two,
    // choosing 1 and then 12, raise OnClick.
    EXPECT_EQ(form->Clicks, 2);   // "row 1" then "row 12"
    // Backspace shortens the search text to "row 1" and looks it up again, which moves the choice
    // back to 1 and adds the third click.
    InputKey(VK_BACK, true, '\b');
    InputKey(VK_BACK, false);
    Application->ProcessMessages();
    EXPECT_EQ(form->Searched.back(), "row 1");
    EXPECT_EQ(l->ItemIndex(), 1);
    // Long enough to end the running search text, so the next one is "x" and not "row 1x".
    FNow += 5000;
    InputKey('X', true, 'x');
    InputKey('X', false);
    Application->ProcessMessages();
    EXPECT_EQ(form->Searched.back(), "x");
    EXPECT_EQ(l->ItemIndex(), 1);
    EXPECT_EQ(form->Clicks, 3);

    // Without handlers a virtual list has no objects and finds nothing.
    l->OnDataObject = nullptr;
    l->OnDataFind = nullptr;
    EXPECT_EQ(l->Items()->Objects(42), nullptr);
    EXPECT_EQ(l->Items()->IndexOf("row 7"), -1);
}

TEST_F(StdListBoxTest, AListInsideAPanelWithoutAFormKeepsItsItemsUntilItGetsAWindow) {
    auto* panel = new TPanel(nullptr);
    auto* l = new TListBox(panel);
    l->SetParent(panel);
    l->Items()->Add("kept");
    // The index, like the item, must be remembered by the control while there is no window to hold
    // it.
    l->SetItemIndex(0);
    EXPECT_FALSE(l->HandleAllocated());
    EXPECT_FALSE(panel->HandleAllocated());
    EXPECT_EQ(l->ItemIndex(), 0);
    // The form is already showing, so giving the panel a parent creates windows for the panel and
    // the list inside it.
    panel->SetParent(Form());
    EXPECT_EQ(l->Items()->Strings(0), "kept");
    EXPECT_TRUE(l->HandleAllocated());
    EXPECT_EQ(l->ItemIndex(), 0);
    // The panel has no owner, so it is deleted here, and the list it owns goes with it.
    delete panel;
}

TEST_F(StdListBoxTest, PublishedPropertiesAreWrittenAndReadBack) {
    TListBox original(nullptr);
    static_cast<TComponent&>(original).SetName("Names");
    // Set before the items are added, so the list is already sorted when "beta" and "alpha"
    // arrive.
    original.SetSorted(true);
    original.Items()->Add("beta");
    original.Items()->Add("alpha");
    original.SetStyle(lbOwnerDrawFixed);
    original.SetItemHeight(24);
    original.SetMultiSelect(true);
    TMemoryStream binary;
    binary.WriteComponent(&original);
    binary.SetPosition(0);
    TStringStream text;
    // The binary form is turned into text only so the test can search it for property lines; the
    // copy below is read from the binary stream.
    ObjectBinaryToText(&binary, &text);
    std::string written = text.DataString().str();
    for (const char* line : {"ItemHeight = 24", "MultiSelect = True", "Sorted = True", "Style = lbOwnerDrawFixed",
                             "'alpha'"})
        EXPECT_NE(written.find(line), std::string::npos) << line << " in\n" << written;
    // A plain substring search, so "Color" would also be found inside a longer property name.
    for (const char* absent : {"TabWidth", "Columns", "ExtendedSelect", "Color"})   // defaults stay out
        EXPECT_EQ(written.find(absent), std::string::npos) << absent << " in\n" << written;

    // The conversion to text read the stream to its end, so it must be rewound before the
    // component is read from it.
    binary.SetPosition(0);
    TListBox copy(nullptr);
    binary.ReadComponent(&copy);
    EXPECT_EQ(Texts(&copy), (std::vector<std::string>{"alpha", "beta"}));
    EXPECT_EQ(copy.ItemHeight(), 24);
    EXPECT_TRUE(copy.MultiSelect());
    EXPECT_EQ(copy.Style(), lbOwnerDrawFixed);
}

}  // namespace
