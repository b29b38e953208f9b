// The toolbar: rows and wrapping with the sizes the layout rules give, the
// overflow button and its popup of cut-off buttons, the text-label presets,
// the saved layout, the refusal of auto-resizing in a page scroller, and the
// customising dialog's list, check boxes and moves.
#include "controls/KwToolbar.h"

#include "controls/KwChkLst.h"
#include "controls/KwCmboBx.h"
#include "controls/KwLabel.h"
#include "controls/KwPopups.h"
#include "platform/rtl/Registry.h"
#include "platform/win/Forms.h"
#include "support/ComponentText.h"
#include "support/FormTest.h"
#include "support/PostedAction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

class TPageScroller : public TWinControl {
    KW_CLASS(TPageScroller, TWinControl)
public:
    explicit TPageScroller(TComponent* AOwner) : TWinControl(AOwner) {}
};
KW_IMPLEMENT_CLASS(TPageScroller)
void TPageScroller::DescribeClass(TClassBuilder<TPageScroller>&) {}

namespace {

struct ClickLog : TObject {
    std::vector<std::string> log;
    void Clicked(TObject* Sender) { log.push_back(static_cast<TComponent*>(Sender)->Name().c_str()); }
};

class KwToolbarTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        FForm = NewForm<TForm>(nullptr);
        FForm->SetBorderStyle(bsNone);
        FForm->SetBounds(0, 0, 400, 300);
        FForm->Show();
        FBar = new TKwToolbar(FForm);
        static_cast<TComponent*>(FBar)->SetName("Bar");
        FBar->SetParent(FForm);
        FBar->SetAlign(alNone);
        FBar->SetBounds(0, 0, 60, 32);
        FActor = new TPostedAction(FForm);
        FActor->SetParent(FForm);
        FActor->SetBounds(390, 290, 5, 5);
    }
    TKwToolButton* AddButton(const char* name) {
        auto* b = new TKwToolButton(FForm);
        static_cast<TComponent*>(b)->SetName(name);
        b->SetParent(FBar);
        b->OnClick = TNotifyEvent(&FLog, &ClickLog::Clicked);
        return b;
    }
    void Click(TControl* c, TPoint at) {
        const TPoint s = c->ClientToScreen(at);
        InputMouseMove(POINT{s.x, s.y});
        InputMouseButton(POINT{s.x, s.y}, MouseButton::Left, true);
        InputMouseButton(POINT{s.x, s.y}, MouseButton::Left, false);
    }
    static TPoint At(TControl* c) { return TPoint(c->Left(), c->Top()); }
    TKwToolbar* FBar = nullptr;
    TPostedAction* FActor = nullptr;
    ClickLog FLog;
};

TEST_F(KwToolbarTest, ButtonsWrapIntoRowsAndTheBarFitsThem) {
    TKwToolButton* a = AddButton("A");
    TKwToolButton* b = AddButton("B");
    TKwToolButton* c = AddButton("C");
    EXPECT_EQ(FBar->ControlList()->Count(), 3);
    EXPECT_EQ(At(a), TPoint(4, 2));
    EXPECT_EQ(At(b), TPoint(29, 2));
    EXPECT_EQ(At(c), TPoint(4, 27)) << "4 + 25 + 25 + 25 passes 60 - 4";
    EXPECT_EQ(FBar->Height(), 25 * 2 + 4);
    EXPECT_FALSE(FBar->ShowToolbarPopupButton());

    FBar->SetWrapControls(false);
    EXPECT_EQ(At(c), TPoint(54, 2));
    EXPECT_EQ(FBar->Height(), 29);
    EXPECT_TRUE(FBar->ShowToolbarPopupButton());
    ASSERT_NE(FBar->PopupButton(), nullptr);
    EXPECT_EQ(FBar->PopupButton()->BoundsRect(), TRect(46, 0, 60, 29));
    EXPECT_EQ(FBar->PopupButton()->HiddenButtons(), (std::vector<TKwToolButton*>{c})) << "B ends at 54, within 60 - 4";

    delete b;
    EXPECT_EQ(FBar->ControlList()->Count(), 2);
    EXPECT_EQ(At(c), TPoint(29, 2)) << "a freed control leaves the list and the rest close up";
    c->SetParent(FForm);
    EXPECT_EQ(FBar->ControlList()->Count(), 1);
}

// The overflow button belongs to a horizontal bar that does not wrap: one
// shown goes from the picture when the bar starts wrapping, turns vertical
// or loses its controls, and comes back when the bar cuts a control off.
TEST_F(KwToolbarTest, TheOverflowButtonGoesWhenTheBarWrapsOrTurns) {
    FForm->SetColor(clRed);
    std::vector<TKwToolButton*> buttons;
    for (const char* name : {"A", "B", "C"}) buttons.push_back(AddButton(name));
    FBar->SetWrapControls(false);
    Settle();
    TKwToolbarPopupButton* chevron = FBar->PopupButton();
    ASSERT_NE(chevron, nullptr);
    // The chevron's bar: row Bottom - 4 - 5 of the 14-wide button, x 4..10.
    const TPoint glyph(46 + 7, 29 - 9);
    const auto glyphShown = [&] {
        FlushPaint();
        return GetWindowPixel(FForm->Handle(), glyph.x, glyph.y) == 0;
    };
    ASSERT_TRUE(glyphShown());

    const std::pair<const char*, std::function<void()>> changes[] = {
        {"wrapping", [&] { FBar->SetWrapControls(true); }},
        {"vertical", [&] {
             FBar->SetWrapControls(false);
             Settle();
             ASSERT_TRUE(chevron->Visible()) << "cut off again without wrapping";
             FBar->SetOrientation(orVertical);
         }},
        {"emptied", [&] {
             FBar->SetOrientation(orHorizontal);
             FBar->SetWidth(60);
             Settle();
             ASSERT_TRUE(chevron->Visible()) << "cut off again when horizontal";
             for (TKwToolButton* b : buttons) delete b;
         }},
    };
    for (const auto& [name, change] : changes) {
        change();
        Settle();
        EXPECT_FALSE(FBar->ShowToolbarPopupButton()) << name;
        EXPECT_FALSE(chevron->Visible()) << name;
        EXPECT_FALSE(glyphShown()) << name;
    }
}

// The overflow button wears the bar's colour: a bar painted anew paints it
// anew, and moved with the bar's right edge it leaves nothing behind.
TEST_F(KwToolbarTest, TheOverflowButtonIsRepaintedWithTheBar) {
    for (const char* name : {"A", "B", "C", "D"}) AddButton(name);
    FBar->SetWrapControls(false);
    Settle();
    ASSERT_TRUE(FBar->ShowToolbarPopupButton());
    const auto pixel = [&](int x, int y) {
        FlushPaint();
        return GetWindowPixel(FForm->Handle(), x, y);
    };
    const unsigned face = pixel(48, 3);
    FBar->SetColor(clYellow);
    Settle();
    EXPECT_EQ(pixel(48, 3), static_cast<unsigned>(ColorToRGB(clYellow))) << "inside the button's frame";
    EXPECT_NE(pixel(48, 3), face);
    for (int width : {90, 50}) {
        FBar->SetWidth(width);
        Settle();
        ASSERT_EQ(FBar->PopupButton()->Left(), width - 14);
        EXPECT_EQ(pixel(width - 14 + 7, 29 - 9), 0u) << width << ": the chevron where the button is now";
        EXPECT_EQ(pixel(width - 14 + 2, 3), static_cast<unsigned>(ColorToRGB(clYellow))) << width;
        EXPECT_NE(pixel(46 + 7, 29 - 9), 0u) << width << ": none where it was";
    }
}

TEST_F(KwToolbarTest, VerticalColumns) {
    FBar->SetOrientation(orVertical);
    FBar->SetAutoResize(false);
    FBar->SetHeight(60);
    TKwToolButton* a = AddButton("A");
    TKwToolButton* b = AddButton("B");
    TKwToolButton* c = AddButton("C");
    EXPECT_EQ(At(a), TPoint(4, 4));
    EXPECT_EQ(At(b), TPoint(4, 29));
    EXPECT_EQ(At(c), TPoint(29, 4)) << "4 + 25 + 25 + 25 passes 60 - 4: a new column";
    FBar->SetAutoResize(true);
    EXPECT_EQ(FBar->Height(), 4 + 54) << "the margin and the extent of the longest column";
    FBar->SetAlign(alLeft);
    EXPECT_EQ(At(c), TPoint(4, 54)) << "docked left the bar is as tall as the form";
    EXPECT_EQ(FBar->Width(), 25 + 2 + 2) << "columns by the row height, the top margin and 2";
}

// The margins place the first control and end the room of a row (or column),
// the top margin offsets the rows, and both enter the size the bar takes.
TEST_F(KwToolbarTest, TheMarginsPlaceTheControlsAndSizeTheBar) {
    struct Case {
        const char* name;
        TOrientation orientation;
        TAlign align;
        int width, height, margin, topMargin;
        TPoint a, b;
        int barWidth, barHeight;
    } cases[] = {
        {"rows, room ends at the margin", orHorizontal, alNone, 60, 32, 10, 5, {10, 5}, {10, 30}, 60, 25 * 2 + 2 * 5},
        {"rows, both fit", orHorizontal, alNone, 60, 32, 4, 5, {4, 5}, {29, 5}, 60, 25 + 2 * 5},
        {"rows docked left", orHorizontal, alLeft, 60, 32, 7, 0, {7, 0}, {7, 25}, 7 + 32, 300},
        {"columns", orVertical, alNone, 40, 60, 6, 3, {6, 6}, {31, 6}, 40, 6 + 31},
        {"columns docked left", orVertical, alLeft, 40, 60, 6, 3, {6, 6}, {6, 31}, 25 + 3 + 2, 300},
    };
    for (const Case& c : cases) {
        auto* bar = new TKwToolbar(FForm);
        bar->SetParent(FForm);
        bar->SetAlign(alNone);
        bar->SetOrientation(c.orientation);
        bar->SetBounds(0, 0, c.width, c.height);
        bar->SetMargin(c.margin);
        bar->SetTopMargin(c.topMargin);
        auto* a = new TKwToolButton(FForm);
        a->SetParent(bar);
        auto* b = new TKwToolButton(FForm);
        b->SetParent(bar);
        bar->SetAlign(c.align);
        Settle();
        EXPECT_EQ(At(a), c.a) << c.name;
        EXPECT_EQ(At(b), c.b) << c.name;
        EXPECT_EQ(bar->Width(), c.barWidth) << c.name;
        EXPECT_EQ(bar->Height(), c.barHeight) << c.name;
        delete bar;
    }

    // Without wrapping the overflow button comes when the last control ends
    // inside the right margin, and goes when a smaller margin leaves room.
    AddButton("A");
    AddButton("B");
    FBar->SetWidth(80);
    FBar->SetWrapControls(false);
    FBar->SetMargin(20);
    EXPECT_TRUE(FBar->ShowToolbarPopupButton()) << "B ends at 70, past 80 - 20";
    FBar->SetMargin(10);
    EXPECT_FALSE(FBar->ShowToolbarPopupButton()) << "B ends at 60, within 80 - 10";
}

class TSizeLogForm : public TForm {
public:
    explicit TSizeLogForm(TComponent* AOwner) : TForm(AOwner) {}
    std::vector<std::pair<WPARAM, LPARAM>> Sizes;
    void Dispatch(TMessage& Message) override {
        if (Message.Msg == WM_SIZE) Sizes.emplace_back(Message.WParam, Message.LParam);
        TForm::Dispatch(Message);
    }
};

// A bar that resized itself tells its form to realign in the state the form
// is in, so a maximised or minimised form stays so; a bar that does not size
// itself, or sits on a hidden form, tells nothing.
TEST_F(KwToolbarTest, TheFormIsToldToRealignInTheStateItIsIn) {
    auto* form = new TSizeLogForm(nullptr);
    FOwned.push_back(form);
    form->SetBounds(50, 50, 300, 200);
    auto* bar = new TKwToolbar(form);
    bar->SetParent(form);
    form->Show();
    Settle();
    int margin = 3;
    const auto relayout = [&](TWindowState state) {
        form->SetWindowState(state);
        Settle();
        form->Sizes.clear();
        bar->SetTopMargin(++margin);
        Settle();
    };
    const std::pair<TWindowState, WPARAM> states[] = {
        {wsNormal, SIZE_RESTORED}, {wsMaximized, SIZE_MAXIMIZED}, {wsMinimized, SIZE_MINIMIZED}, {wsNormal, SIZE_RESTORED}};
    for (const auto& [state, kind] : states) {
        relayout(state);
        ASSERT_EQ(form->Sizes.size(), 1u) << state;
        EXPECT_EQ(form->Sizes[0].first, kind) << state;
        EXPECT_EQ(form->Sizes[0].second, MAKELPARAM(form->Width(), form->Height())) << state;
        EXPECT_EQ(form->WindowState(), state);
    }
    bar->SetAutoResize(false);
    relayout(wsNormal);
    EXPECT_TRUE(form->Sizes.empty()) << "no size of its own";
    bar->SetAutoResize(true);
    form->Hide();
    relayout(wsNormal);
    EXPECT_TRUE(form->Sizes.empty()) << "a hidden form";
}

// Scaling the form scales the rows with the buttons, so a doubled button
// still sits inside its row and the bar grows to hold it.
TEST_F(KwToolbarTest, ScalingTheFormScalesTheRows) {
    FBar->SetWidth(200);
    TKwToolButton* a = AddButton("A");
    Settle();
    FForm->ChangeScale(2, 1);
    Settle();
    EXPECT_EQ(FBar->RowHeight(), 50);
    EXPECT_EQ(a->Height(), 50);
    EXPECT_EQ(a->Top(), 2) << "the row's top margin, centred in a 50-pixel row";
    EXPECT_EQ(FBar->Height(), 50 + 2 * 2);
}

TEST_F(KwToolbarTest, TextOptionPresets) {
    TKwToolButton* a = AddButton("A");
    a->SetCaption("Go");
    FBar->SetButtonWidth(30);
    EXPECT_EQ(FBar->TextOptions(), ttoCustom);
    EXPECT_EQ(a->Width(), 30) << "the button follows the toolbar's size";
    FBar->SetTextOptions(ttoShowTextLabels);
    EXPECT_EQ(FBar->ButtonWidth(), 60);
    EXPECT_EQ(FBar->ButtonHeight(), 40);
    EXPECT_EQ(FBar->RowHeight(), 40);
    EXPECT_TRUE(FBar->ShowButtonCaptions());
    EXPECT_EQ(FBar->ButtonLayout(), blGlyphTop);
    EXPECT_EQ(FBar->TextOptions(), ttoShowTextLabels);
    EXPECT_EQ(a->Width(), 60);
    EXPECT_EQ(a->Height(), 40);
    EXPECT_TRUE(a->ShowCaption());
    EXPECT_EQ(a->Layout(), blGlyphTop);
    a->SetWidth(70);
    FBar->SetTextOptions(ttoNoTextLabels);
    EXPECT_EQ(a->Width(), 70) << "an own width stops following";
    EXPECT_EQ(a->Height(), 40);
    EXPECT_EQ(FBar->RowHeight(), 25);
}

TEST_F(KwToolbarTest, APageScrollerRefusesAutoResize) {
    auto* scroller = new TPageScroller(FForm);
    scroller->SetParent(FForm);
    FBar->SetParent(scroller);
    EXPECT_FALSE(FBar->AutoResize());
    FBar->SetAutoResize(true);
    EXPECT_FALSE(FBar->AutoResize());
}

TEST_F(KwToolbarTest, TheOverflowPopupClicksTheChosenButton) {
    AddButton("A");
    AddButton("B");
    AddButton("C");
    FBar->SetWrapControls(false);
    TKwToolbarPopupButton* chevron = FBar->PopupButton();
    ASSERT_NE(chevron, nullptr);
    Settle();
    std::vector<std::string> shown;
    Click(chevron, TPoint(5, 5));   // queued ahead of the action below
    FActor->Later([&] {
        for (int i = 0; i < chevron->ComponentCount(); ++i)
            if (auto* panel = dynamic_cast<TKwPopupPanel*>(chevron->Components(i)))
                if (TKwPopup* window = panel->PopupWindow())
                    for (int j = 0; j < window->ControlCount(); ++j)
                        if (auto* bar = dynamic_cast<TKwToolbar*>(window->Controls(j)))
                            for (int k = 0; k < bar->ControlCount(); ++k)
                                if (auto* copy = dynamic_cast<TKwPopupToolButton*>(bar->Controls(k))) {
                                    shown.push_back(copy->SourceButton()->Name().c_str());
                                    if (copy->SourceButton()->Name() == "C") copy->Click();
                                }
    });
    Settle();
    EXPECT_EQ(shown, (std::vector<std::string>{"C"}));
    EXPECT_EQ(FLog.log, (std::vector<std::string>{"C"})) << "the source button clicks after the popup is gone";

    // Pressing the chevron and letting go outside shows nothing.
    const TPoint in = chevron->ClientToScreen(TPoint(5, 5)), out = chevron->ClientToScreen(TPoint(-30, 5));
    InputMouseMove(POINT{in.x, in.y});
    InputMouseButton(POINT{in.x, in.y}, MouseButton::Left, true);
    InputMouseMove(POINT{out.x, out.y});
    InputMouseButton(POINT{out.x, out.y}, MouseButton::Left, false);
    Settle();
    EXPECT_EQ(FLog.log.size(), 1u);
}

// Cut-off buttons that show their captions: the popup still opens, shows
// them in toolbar order (a disabled one disabled), and a mouse click on a copy
// clicks its source once the popup is gone; Escape closes it clicking nothing.
TEST_F(KwToolbarTest, TheOverflowPopupTakesMouseClicksOnCaptionedCopies) {
    for (const char* name : {"A", "B", "C", "D"}) {
        TKwToolButton* b = AddButton(name);
        b->SetCaption(name);
        b->SetShowCaption(true);
        if (b->Name() == "D") b->SetEnabled(false);
    }
    FBar->SetWrapControls(false);
    TKwToolbarPopupButton* chevron = FBar->PopupButton();
    ASSERT_NE(chevron, nullptr);
    Settle();
    auto copies = [&] {
        std::vector<TKwPopupToolButton*> out;
        for (int i = 0; i < chevron->ComponentCount(); ++i)
            if (auto* panel = dynamic_cast<TKwPopupPanel*>(chevron->Components(i)))
                if (TKwPopup* window = panel->PopupWindow())
                    for (int j = 0; j < window->ControlCount(); ++j)
                        if (auto* bar = dynamic_cast<TKwToolbar*>(window->Controls(j)))
                            for (int k = 0; k < bar->ControlCount(); ++k)
                                if (auto* copy = dynamic_cast<TKwPopupToolButton*>(bar->Controls(k))) out.push_back(copy);
        return out;
    };
    std::vector<std::string> shown;
    Click(chevron, TPoint(5, 5));
    FActor->Later([&] {
        for (TKwPopupToolButton* copy : copies()) {
            shown.push_back(std::string(copy->SourceButton()->Name().c_str()) + (copy->Enabled() ? "" : " disabled"));
            if (copy->SourceButton()->Name() == "C") Click(copy, TPoint(copy->Width() / 2, copy->Height() / 2));
        }
    });
    Settle();
    EXPECT_EQ(shown, (std::vector<std::string>{"C", "D disabled"}));
    EXPECT_EQ(FLog.log, (std::vector<std::string>{"C"}));
    EXPECT_TRUE(copies().empty()) << "the popup is gone";

    size_t open = 0;
    Click(chevron, TPoint(5, 5));
    FActor->Later([&] {
        open = copies().size();
        InputKey(VK_ESCAPE, true);
        InputKey(VK_ESCAPE, false);
    });
    Settle();
    EXPECT_EQ(open, 2u);
    EXPECT_EQ(FLog.log.size(), 1u) << "closing the popup clicks nothing";
}

class KwToolbarLayoutTest : public KwToolbarTest {
protected:
    void SetUp() override {
        KwToolbarTest::SetUp();
        char tmpl[] = "/tmp/kwtoolbar-XXXXXX";
        FDir = mkdtemp(tmpl);
        SetRegistryFileName((FDir + "/registry.dat").c_str());
        FStore = new TKwRegIniFile(FForm);
        FStore->SetPathType(ptRegistry);
        FStore->SetPath("\\Software\\KwToolbarTest");
    }
    void TearDown() override {
        KwToolbarTest::TearDown();
        SetRegistryFileName("");
        std::system(("rm -rf " + FDir).c_str());
    }
    std::string FDir;
    TKwRegIniFile* FStore = nullptr;
};

// Putting an entry in a place: the entry already there stays alive and in
// use; another entry takes the place, and the layout follows the list.
TEST_F(KwToolbarTest, PuttingAnEntryTakesItsPlaceInTheOrder) {
    FBar->SetWidth(200);
    TKwToolButton* a = AddButton("A");
    TKwToolButton* b = AddButton("B");
    TKwToolbarControlList* list = FBar->ControlList();
    list->Put(1, list->Get(1));
    ASSERT_EQ(list->Count(), 2);
    EXPECT_EQ(list->Get(1)->Control, b);
    EXPECT_EQ(list->Get(1)->ControlName, "B");
    FBar->Realign();
    EXPECT_EQ(At(b), TPoint(29, 2));

    auto* entry = new TKwToolbarControl();
    entry->Control = a;
    entry->ControlName = "A";
    list->Put(1, entry);
    auto* first = new TKwToolbarControl();
    first->Control = b;
    first->ControlName = "B";
    list->Put(0, first);
    FBar->Realign();
    EXPECT_EQ(At(b), TPoint(4, 2));
    EXPECT_EQ(At(a), TPoint(29, 2));
}

// A stored control list names the bar's order: only the named children join
// it (a name that finds no control is skipped), and a child left out keeps
// the place it was stored at.
TEST_F(KwToolbarTest, AStoredControlListAddsOnlyTheNamedChildren) {
    const std::string text = R"(object Stored: TForm
  Left = 0
  Top = 0
  Width = 400
  Height = 200
  object Bar: TKwToolbar
    Left = 0
    Top = 0
    Width = 300
    Height = 32
    Align = alNone
    ToolbarControls = (
      Y
      Nobody
      X)
    object X: TKwToolButton
      Left = 4
      Top = 2
      Width = 25
      Height = 25
    end
    object Y: TKwToolButton
      Left = 29
      Top = 2
      Width = 25
      Height = 25
    end
    object Z: TKwToolButton
      Left = 150
      Top = 3
      Width = 25
      Height = 25
    end
  end
end
)";
    auto* form = NewForm<TForm>(nullptr);
    FOwned.push_back(form);
    ComponentFromText(text, form);
    auto* bar = dynamic_cast<TKwToolbar*>(form->FindComponent("Bar"));
    ASSERT_TRUE(bar);
    std::vector<std::string> names;
    for (int i = 0; i < bar->ControlList()->Count(); ++i)
        names.push_back(bar->ControlList()->Get(i)->Control->Name().c_str());
    EXPECT_EQ(names, (std::vector<std::string>{"Y", "X"}));
    auto* z = dynamic_cast<TControl*>(form->FindComponent("Z"));
    ASSERT_TRUE(z);
    EXPECT_EQ(At(z), TPoint(150, 3));
    EXPECT_EQ(At(dynamic_cast<TControl*>(form->FindComponent("X"))), TPoint(29, 2));
}

// A child a stored list left out stays out only while the form is read: once
// the read is over, the child's own change of size asks the bar to align it
// and it joins the list, laid out after the listed ones.
TEST_F(KwToolbarTest, AChildLeftOutOfAStoredListJoinsWhenItChangesAfterTheRead) {
    const std::string text = R"(object Stored: TForm
  Left = 0
  Top = 0
  Width = 400
  Height = 200
  object Bar: TKwToolbar
    Left = 0
    Top = 0
    Width = 300
    Height = 32
    Align = alNone
    ToolbarControls = (
      Y
      X)
    object X: TKwToolButton
      Left = 4
      Top = 2
      Width = 25
      Height = 25
    end
    object Y: TKwToolButton
      Left = 29
      Top = 2
      Width = 25
      Height = 25
    end
    object Z: TKwToolButton
      Left = 150
      Top = 3
      Width = 25
      Height = 25
    end
  end
end
)";
    struct Case {
        const char* name;
        std::function<void(TControl*)> change;
        int width;
    };
    const Case cases[] = {
        {"a new width", [](TControl* z) { z->SetWidth(30); }, 30},
        {"hidden and shown", [](TControl* z) { z->Hide(); z->Show(); }, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* form = NewForm<TForm>(nullptr);
        FOwned.push_back(form);
        ComponentFromText(text, form);
        auto* bar = dynamic_cast<TKwToolbar*>(form->FindComponent("Bar"));
        auto* z = dynamic_cast<TControl*>(form->FindComponent("Z"));
        ASSERT_TRUE(bar && z);
        ASSERT_EQ(bar->ControlList()->Count(), 2) << "left out while read";
        ASSERT_EQ(At(z), TPoint(150, 3));

        c.change(z);
        std::vector<std::string> names;
        for (int i = 0; i < bar->ControlList()->Count(); ++i)
            names.push_back(bar->ControlList()->Get(i)->Control->Name().c_str());
        EXPECT_EQ(names, (std::vector<std::string>{"Y", "X", "Z"}));
        EXPECT_EQ(At(z), TPoint(54, 2)) << "placed after X";
        EXPECT_EQ(z->Width(), c.width);
    }
}

// The frame of an auto-styled bar is its style's, however its properties
// come in order from the form: a bar without a divider stays auto-styled
// (its frame read before ShowDivider does not end the style), and a frame
// of the user's own still ends it.
TEST(KwToolbarStream, TheAutomaticStyleHoldsThroughASaveAndALoad) {
    RegisterClasses({TKwToolbar::StaticClass()});
    struct Case {
        const char* name;
        std::function<void(TKwToolbar*)> set;
        bool autoStyle;
        TFrameStyleEx outer;
        TSides sidesAtTheBottom;   // after aligning the bar read back to the bottom
    };
    const Case cases[] = {
        {"without a divider", [](TKwToolbar* b) { b->SetShowDivider(false); }, true, fsNone, TSides{sdBottom}},
        {"with a frame of its own", [](TKwToolbar* b) { b->SetBorderOuter(fsLowered); }, false, fsLowered,
         TSides{sdTop}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TForm form(nullptr);
        static_cast<TComponent&>(form).SetName("Host");
        auto* bar = new TKwToolbar(&form);
        static_cast<TComponent*>(bar)->SetName("Bar");
        bar->SetParent(&form);
        c.set(bar);
        ASSERT_EQ(bar->AutoStyle, c.autoStyle);
        TForm back(nullptr);
        ComponentFromText(ComponentToText(&form), &back);
        auto* read = dynamic_cast<TKwToolbar*>(back.FindComponent("Bar"));
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->AutoStyle, c.autoStyle);
        EXPECT_EQ(read->BorderOuter(), c.outer);
        read->SetAlign(alBottom);
        EXPECT_EQ(read->BorderSides(), c.sidesAtTheBottom);
    }
}

// A bar's own size and row height come back from the form as they were
// saved: the stored alignment does not put the bar back to 32 pixels, and a
// label preset does not take back a row height set after it.
TEST(KwToolbarStream, ItsSizeAndRowHeightSurviveASaveAndALoad) {
    RegisterClasses({TKwToolbar::StaticClass()});
    struct Case {
        const char* name;
        std::function<void(TKwToolbar*)> set;
        int width, height, rowHeight;
        TKwToolbarTextOptions options;
    };
    const Case cases[] = {
        {"docked left, not resizing itself",
         [](TKwToolbar* b) { b->SetAutoResize(false); b->SetAlign(alLeft); b->SetWidth(77); }, 77, 300, 25,
         ttoNoTextLabels},
        {"docked right and empty", [](TKwToolbar* b) { b->SetAlign(alRight); b->SetWidth(60); }, 60, 300, 25,
         ttoNoTextLabels},
        {"at the bottom, not resizing itself",
         [](TKwToolbar* b) { b->SetAutoResize(false); b->SetAlign(alBottom); b->SetHeight(50); }, 400, 50, 25,
         ttoNoTextLabels},
        {"text on the right, then a row of its own",
         [](TKwToolbar* b) { b->SetTextOptions(ttoSelectiveTextOnRight); b->SetRowHeight(33); }, 400, 33 + 4, 33,
         ttoSelectiveTextOnRight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TForm form(nullptr);
        static_cast<TComponent&>(form).SetName("Host");
        form.SetBounds(0, 0, 400, 300);
        auto* bar = new TKwToolbar(&form);
        static_cast<TComponent*>(bar)->SetName("Bar");
        bar->SetParent(&form);
        c.set(bar);
        ASSERT_EQ(bar->BoundsRect().Width(), c.width);
        ASSERT_EQ(bar->BoundsRect().Height(), c.height);
        TForm back(nullptr);
        ComponentFromText(ComponentToText(&form), &back);
        auto* read = dynamic_cast<TKwToolbar*>(back.FindComponent("Bar"));
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->Width(), c.width);
        EXPECT_EQ(read->Height(), c.height);
        EXPECT_EQ(read->RowHeight(), c.rowHeight);
        EXPECT_EQ(read->TextOptions(), c.options);
    }
}

TEST_F(KwToolbarLayoutTest, OrderAndVisibilitySurviveASaveAndRestore) {
    EXPECT_THROW(FBar->SaveLayout(), ENoRegIniFile);
    FBar->SetRegIniFile(FStore);
    TKwToolButton* a = AddButton("A");
    TKwToolButton* b = AddButton("B");
    b->SetVisible(false);
    FBar->SetTextOptions(ttoSelectiveTextOnRight);
    FBar->SaveLayout();
    EXPECT_EQ(std::string(FStore->ReadString("Bar", "Control1", "").c_str()), "##B");
    EXPECT_EQ(FStore->ReadInteger("Bar", "Count", 0), 2);
    EXPECT_EQ(FStore->ReadInteger("Bar", "TextOptions", -1), 2);

    FStore->WriteString("Bar", "Control0", "##b");
    FStore->WriteString("Bar", "Control1", "A");
    b->SetVisible(true);
    FBar->SetTextOptions(ttoNoTextLabels);
    FBar->RestoreLayout();
    EXPECT_EQ(FBar->ControlList()->Get(0)->Control, b);
    EXPECT_EQ(FBar->ControlList()->Get(1)->Control, a);
    EXPECT_FALSE(b->Visible());
    EXPECT_EQ(At(a), TPoint(4, 2));
    EXPECT_EQ(FBar->TextOptions(), ttoSelectiveTextOnRight);

    FStore->WriteInteger("Bar", "Count", 3);
    b->SetVisible(true);
    FBar->RestoreLayout();
    EXPECT_TRUE(b->Visible()) << "a count that differs leaves the layout alone";
}

// Each entry of the customising list shows its control's picture: a tool
// button's image, a spacer's glyph with its background shown white.
TEST_F(KwToolbarTest, TheCustomisingListShowsEachControlsPicture) {
    auto* images = new TCustomImageList(FForm);
    images->SetWidth(8);
    images->SetHeight(8);
    TBitmap red;
    red.SetSize(8, 8);
    red.Canvas()->Brush()->SetColor(clRed);
    red.Canvas()->FillRect(TRect(0, 0, 8, 8));
    images->Add(&red, nullptr);
    TKwToolButton* a = AddButton("A");
    a->SetCaption("Open");
    a->SetImages(images);
    a->SetImageIndex(0);
    auto* spacer = new TKwSpacer(FForm);
    spacer->SetParent(FBar);
    auto* dialog = new TKwFrmCustomizeToolbar(nullptr, FForm, FBar);
    FOwned.push_back(dialog);
    dialog->UpdateControls(FBar->CustomizeCaptions(), false);
    dialog->Show();
    Settle();
    const HWND list = dialog->LstControls->Handle();
    auto count = [&](int Item, TColor Color) {
        const TRect row = dialog->LstControls->ItemRect(Item);
        int n = 0;
        for (int y = row.Top; y < row.Bottom; ++y)
            for (int x = row.Left; x < row.Right; ++x)
                n += GetWindowPixel(list, x, y) == static_cast<COLORREF>(ColorToRGB(Color));
        return n;
    };
    EXPECT_EQ(count(0, clRed), 64) << "the tool button's image";
    EXPECT_EQ(count(1, clRed), 0);
    EXPECT_EQ(count(1, clFuchsia), 0) << "the spacer glyph's background is shown white";
    // The spacer glyph's arrow line, 13 pixels long, 8 below the glyph's top.
    const TRect row = dialog->LstControls->ItemRect(1);
    int run = 0, longest = 0;
    for (int x = row.Left; x < row.Right; ++x) {
        run = GetWindowPixel(list, x, row.Top + 10) == static_cast<COLORREF>(ColorToRGB(clBlack)) ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    EXPECT_GE(longest, 13);
}

// A saved layout naming a control the toolbar no longer has (renamed since)
// skips that name and applies the rest.
// A saved name that matches no control (renamed or gone since) fails the
// restore with the list's index error; the names before it are applied.
TEST_F(KwToolbarLayoutTest, ASavedNameWithoutAControlFailsTheRestore) {
    FBar->SetRegIniFile(FStore);
    TKwToolButton* a = AddButton("A");
    TKwToolButton* b = AddButton("B");
    FStore->WriteInteger("Bar", "Count", 2);
    FStore->WriteString("Bar", "Control0", "##B");
    FStore->WriteString("Bar", "Control1", "Renamed");
    FStore->WriteInteger("Bar", "TextOptions", 1);
    try {
        FBar->RestoreLayout();
        ADD_FAILURE() << "restored without a control named Renamed";
    } catch (const EListError& e) {
        EXPECT_EQ(std::string(e.Message.c_str()), "List index out of bounds (-1)");
    }
    EXPECT_EQ(FBar->ControlList()->Get(0)->Control, b);
    EXPECT_FALSE(b->Visible());
    EXPECT_TRUE(a->Visible());
    EXPECT_EQ(FBar->TextOptions(), ttoNoTextLabels) << "the restore stopped at the failing name";
}

// Moved by the Move buttons or by dragging, each entry keeps its check box,
// which keeps showing whether its control is visible.
TEST_F(KwToolbarTest, MovedEntriesKeepTheirCheckBoxes) {
    for (const char* name : {"A", "B", "C", "D", "E"}) AddButton(name)->SetCaption(name);
    Settle();
    TKwFrmCustomizeToolbar* dialog = nullptr;
    std::vector<std::string> seen;   // per step: the entries with their boxes, and the toolbar
    auto look = [&](const char* step) {
        std::string s = std::string(step) + ":";
        for (int i = 0; i < dialog->LstControls->Items()->Count(); ++i)
            s += std::string(" ") + dialog->LstControls->Items()->Strings(i).c_str() +
                 (dialog->LstControls->GetItemChecked(i) ? "+" : "-");
        s += " |";
        for (int i = 0; i < FBar->ControlList()->Count(); ++i) {
            TControl* c = FBar->ControlList()->Get(i)->Control;
            s += std::string(" ") + c->Name().c_str() + (c->Visible() ? "+" : "-");
        }
        seen.push_back(s);
    };
    auto press = [&](TControl* c, TPoint at) {
        Click(c, at);
    };
    auto row = [&](int Index) {
        const TRect r = dialog->LstControls->ItemRect(Index);
        return TPoint(r.Left, (r.Top + r.Bottom) / 2);
    };
    std::function<void()> close = [&] {
        look("dragged D onto B");
        press(dialog->BtnClose, TPoint(10, 10));
    };
    std::function<void()> drag = [&] {
        look("moved A down");
        const TPoint from = row(3), to = row(1);
        const TPoint s = dialog->LstControls->ClientToScreen(TPoint(60, from.y));
        InputMouseMove(POINT{s.x, s.y});
        InputMouseButton(POINT{s.x, s.y}, MouseButton::Left, true);
        for (int y = from.y; y >= to.y; y -= 4) {
            const TPoint m = dialog->LstControls->ClientToScreen(TPoint(60, y));
            InputMouseMove(POINT{m.x, m.y});
        }
        const TPoint e = dialog->LstControls->ClientToScreen(TPoint(60, to.y));
        InputMouseButton(POINT{e.x, e.y}, MouseButton::Left, false);
        FActor->Later(close);
    };
    std::function<void()> moveDown = [&] {
        look("hid B");
        press(dialog->LstControls, TPoint(60, row(0).y));   // A's text selects A
        press(dialog->BtnMoveDown, TPoint(10, 10));
        FActor->Later(drag);
    };
    FActor->Later([&] {
        for (int i = 0; i < Application->ComponentCount() && !dialog; ++i)
            dialog = dynamic_cast<TKwFrmCustomizeToolbar*>(Application->Components(i));
        ASSERT_NE(dialog, nullptr);
        press(dialog->LstControls, TPoint(row(1).x + 8, row(1).y));   // B's check box
        FActor->Later(moveDown);
    });
    FBar->Customize(false);
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "hid B: A+ B- C+ D+ E+ | A+ B- C+ D+ E+",
                        "moved A down: B- A+ C+ D+ E+ | B- A+ C+ D+ E+",
                        "dragged D onto B: B- D+ A+ C+ E+ | B- D+ A+ C+ E+",
                    }));
}

TEST_F(KwToolbarTest, TheCustomisingDialog) {
    TKwToolButton* a = AddButton("A");
    a->SetCaption("Open");
    auto* spacer = new TKwSpacer(FForm);
    spacer->SetParent(FBar);
    auto* plain = new TKwToolButton(FForm);
    static_cast<TComponent*>(plain)->SetName("Plain");
    plain->SetHint("Print it");
    plain->SetParent(FBar);
    TKwFrmCustomizeToolbar dialog(nullptr, FForm, FBar);
    dialog.UpdateControls(FBar->CustomizeCaptions(), false);
    EXPECT_EQ(std::string(dialog.Caption().c_str()), "Customize Toolbar");
    EXPECT_EQ(dialog.ClientHeight(), 237);
    EXPECT_FALSE(dialog.CbxTextOptions->Visible());
    TStrings* items = dialog.LstControls->Items();
    ASSERT_EQ(items->Count(), 3);
    EXPECT_EQ(std::string(items->Strings(0).c_str()), "Open");
    EXPECT_EQ(std::string(items->Strings(1).c_str()), "Spacer");
    EXPECT_EQ(std::string(items->Strings(2).c_str()), "Print it");
    EXPECT_FALSE(dialog.BtnMoveUp->Enabled());
    EXPECT_TRUE(dialog.BtnMoveDown->Enabled());
    const std::pair<TSpeedButton*, const char*> spacerHints[] = {
        {dialog.BtnSpacer, "Add a Spacer"},
        {dialog.BtnGrooveSpacer, "Add a Grooved Spacer"},
    };
    for (const auto& [button, hint] : spacerHints) {
        EXPECT_EQ(button->Hint(), hint);
        EXPECT_FALSE(button->Visible());
        EXPECT_EQ(button->NumGlyphs(), 2);
        EXPECT_EQ(button->Glyph()->Width(), 32);
    }

    dialog.LstControls->SetItemChecked(0, false);
    dialog.LstControlsChange(dialog.LstControls, 0, cbUnchecked);
    EXPECT_FALSE(a->Visible());
    EXPECT_EQ(spacer->Left(), 4) << "the toolbar closes the gap";

    dialog.LstControls->SetItemIndex(2);
    dialog.BtnMoveUpClick(nullptr);
    EXPECT_EQ(FBar->ControlList()->Get(1)->Control, plain);
    EXPECT_EQ(std::string(items->Strings(1).c_str()), "Print it");
    EXPECT_EQ(dialog.LstControls->ItemIndex(), 1);
    dialog.LstControls->SetItemIndex(2);
    dialog.LstControlsClick(nullptr);
    EXPECT_FALSE(dialog.BtnMoveDown->Enabled()) << "the last item never moves down";
}

}  // namespace

namespace {

// Picking an entry with the mouse sets the move buttons for it, so a middle
// entry can go up and down, the first only down and the last only up; the
// buttons, clicked, move the picked entry and the toolbar's control with it.
TEST_F(KwToolbarTest, AnEntryPickedWithTheMouseCanBeMoved) {
    for (const char* name : {"A", "B", "C", "D"}) AddButton(name)->SetCaption(name);
    auto* dialog = new TKwFrmCustomizeToolbar(nullptr, FForm, FBar);
    FOwned.push_back(dialog);
    dialog->UpdateControls(FBar->CustomizeCaptions(), false);
    dialog->Show();
    Settle();
    auto pick = [&](int Index) {
        const TRect r = dialog->LstControls->ItemRect(Index);
        Click(dialog->LstControls, TPoint(r.Left + 60, (r.Top + r.Bottom) / 2));
        Settle();
    };
    auto order = [&] {
        std::string s;
        for (int i = 0; i < FBar->ControlList()->Count(); ++i) s += FBar->ControlList()->Get(i)->Control->Name().c_str();
        return s;
    };
    const struct {
        int item;
        bool up, down;
    } cases[] = {{2, true, true}, {3, true, false}, {0, false, true}, {1, true, true}};
    for (const auto& c : cases) {
        pick(c.item);
        EXPECT_EQ(dialog->LstControls->ItemIndex(), c.item);
        EXPECT_EQ(dialog->BtnMoveUp->Enabled(), c.up) << "entry " << c.item;
        EXPECT_EQ(dialog->BtnMoveDown->Enabled(), c.down) << "entry " << c.item;
    }
    pick(2);
    Click(dialog->BtnMoveUp, TPoint(40, 12));
    Settle();
    EXPECT_EQ(order(), "ACBD");
    EXPECT_EQ(dialog->LstControls->ItemIndex(), 1);
    pick(3);
    Click(dialog->BtnMoveUp, TPoint(40, 12));
    Settle();
    EXPECT_EQ(order(), "ACDB");
}

// An entry the bar holds by name only (its control not made yet) still has
// its own item, so the items after it act on their own entries: the check
// box hides its control and a move takes its control along.
TEST_F(KwToolbarTest, EveryEntryHasItsItemAlsoWithoutAControl) {
    AddButton("A")->SetCaption("A");
    auto* spacer = new TKwSpacer(FForm);
    static_cast<TComponent*>(spacer)->SetName("Gap");
    spacer->SetParent(FBar);
    AddButton("B")->SetCaption("B");
    TKwToolbarControlList* list = FBar->ControlList();
    list->Move(list->AddControlName("Later"), 0);
    auto* dialog = new TKwFrmCustomizeToolbar(nullptr, FForm, FBar);
    FOwned.push_back(dialog);
    dialog->UpdateControls(FBar->CustomizeCaptions(), false);
    dialog->Show();
    Settle();
    TStrings* items = dialog->LstControls->Items();
    ASSERT_EQ(items->Count(), 4);
    EXPECT_EQ(std::string(items->Strings(0).c_str()), "Later");
    EXPECT_FALSE(dialog->LstControls->GetItemChecked(0)) << "no control, nothing shown";
    EXPECT_EQ(std::string(items->Strings(2).c_str()), "Spacer");
    auto row = [&](int Index) {
        const TRect r = dialog->LstControls->ItemRect(Index);
        return TPoint(r.Left, (r.Top + r.Bottom) / 2);
    };
    Click(dialog->LstControls, TPoint(row(2).x + 8, row(2).y));   // the spacer's check box
    Settle();
    EXPECT_FALSE(spacer->Visible());
    Click(dialog->LstControls, TPoint(60, row(3).y));   // B's text picks B
    Settle();
    Click(dialog->BtnMoveUp, TPoint(40, 12));
    Settle();
    std::string order;
    for (int i = 0; i < list->Count(); ++i) order += std::string(list->Get(i)->ControlName.c_str()) + " ";
    EXPECT_EQ(order, "Later A B Gap ");
    EXPECT_EQ(std::string(items->Strings(2).c_str()), "B");
}

}  // namespace

namespace {

// Holding a dragged entry at the list's bottom edge scrolls the list down,
// at its top edge back up, one entry every 100 ms; the drop selects the entry
// under the mouse, also when that is the entry the drag started from, so the
// move buttons and the selection agree.
TEST_F(KwToolbarTest, DraggingNearTheListsEdgesScrollsIt) {
    FBar->SetWidth(400);
    for (int i = 0; i < 15; ++i) {
        const std::string name = "B" + std::to_string(i);
        AddButton(name.c_str())->SetCaption(name.c_str());
    }
    auto* dialog = new TKwFrmCustomizeToolbar(nullptr, FForm, FBar);
    FOwned.push_back(dialog);
    dialog->UpdateControls(FBar->CustomizeCaptions(), false);
    dialog->Show();
    Settle();
    TKwCheckList* list = dialog->LstControls;
    auto moveTo = [&](int fromY, int toY) {
        for (int y = fromY; fromY < toY ? y <= toY : y >= toY; y += fromY < toY ? 5 : -5) {
            const TPoint m = list->ClientToScreen(TPoint(60, y));
            InputMouseMove(POINT{m.x, m.y});
        }
        Settle();
    };
    auto hold = [&](int steps) {
        std::string tops;
        for (int i = 0; i < steps; ++i) {
            FNow += 100;
            Settle();
            tops += std::to_string(list->TopIndex());
        }
        return tops;
    };
    const TPoint start = list->ClientToScreen(TPoint(60, 10));
    InputMouseMove(POINT{start.x, start.y});
    InputMouseButton(POINT{start.x, start.y}, MouseButton::Left, true);
    Settle();
    moveTo(10, 195);
    EXPECT_EQ(hold(7), "1234555") << "down to the last full page";
    moveTo(195, 5);
    EXPECT_EQ(hold(6), "432100");
    const TPoint end = list->ClientToScreen(TPoint(60, 5));
    InputMouseButton(POINT{end.x, end.y}, MouseButton::Left, false);
    Settle();
    EXPECT_FALSE(dialog->Timer1->Enabled()) << "the end of the drag stops the scrolling";
    EXPECT_EQ(list->ItemIndex(), 0) << "the drop selects the entry under the mouse";
    EXPECT_FALSE(dialog->BtnMoveUp->Enabled());
    Click(dialog->BtnMoveDown, TPoint(40, 12));
    Settle();
    EXPECT_EQ(FBar->ControlList()->Get(1)->Control->Name(), "B0") << "Move Down moves the selected entry";
}

}  // namespace
