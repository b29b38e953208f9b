// The glyph radio button and check box: checking among siblings, read-only
// groups, tabbing and pressing, the three-state cycle, Space and Escape,
// custom glyph cells, the glyph placement in pixels, and Enter as Tab.
#include "controls/KwRadChk.h"

#include "platform/rtl/ComponentStream.h"
#include "platform/win/Forms.h"

#include "support/FormTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Shared by the recorder and the tests. It outlives a single test, so SetUp empties it and Take
// drains it.
std::vector<std::string> gEvents;
struct Recorder : TObject {
    void Clicked(TObject* Sender) { gEvents.push_back("click:" + std::string(static_cast<TComponent*>(Sender)->Name().c_str())); }
};
using Log = std::vector<std::string>;

// Resolves system colours to real RGB values, so that they can be compared with pixels read from
// the screen.
COLORREF Rgb(TColor c) { return static_cast<COLORREF>(ColorToRGB(c)); }

// SetUp makes a form that is still hidden, Add puts buttons on it, and a test that needs input or
// pixels calls Show and Settle before it uses Mouse, Key or GetWindowPixel. Clicks gather in
// gEvents until Take fetches them.
class KwRadChkTest : public FormTest {
protected:
    void SetUp() override {
        gEvents.clear();
        FormTest::SetUp();
        FForm = NewForm<TForm>(nullptr);
        FForm->SetBorderStyle(bsNone);
        FForm->SetBounds(100, 100, 320, 200);
        FForm->SetColor(clBtnFace);
    }
    // The name doubles as the caption and as the text in the click log. The handler is attached
    // last, so nothing that happens while the button is set up gets recorded.
    template <class T>
    T* Add(const char* name, int x, int y) {
        auto* b = new T(FForm);
        static_cast<TComponent*>(b)->SetName(name);
        b->SetCaption(name);
        b->SetBounds(x, y, 100, 17);
        b->SetParent(FForm);
        b->OnClick = TNotifyEvent(&FRecorder, &Recorder::Clicked);
        return b;
    }
    // An action of 1 presses, -1 releases and 0 just moves the pointer; x and y are relative to
    // the control.
    void Mouse(TControl* c, int x, int y, int action) {
        TPoint p = c->ClientToScreen(TPoint(x, y));
        InputMouseMove(POINT{p.x, p.y});
        if (action) {
            // The clock moves on a full second per button event, so two calls in a row count as
            // separate clicks and not as a double click.
            FNow += 1000;
            InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, action > 0);
        }
        Application->ProcessMessages();
    }
    // ch is the character that goes with the key press; it stays 0 for keys such as Shift and for
    // releases.
    void Key(WORD vk, bool down, char ch = 0) {
        InputKey(vk, down, ch);
        Application->ProcessMessages();
    }
    // Swapping hands over the log and leaves gEvents empty, so the next Take reports just what
    // happened since this one.
    Log Take() {
        Log r;
        r.swap(gEvents);
        return r;
    }
    Recorder FRecorder;
};

TEST_F(KwRadChkTest, CheckingOneRadioButtonUnchecksItsSiblingsAndClicksOnlyItself) {
    auto* a = Add<TKwRadioButton>("A", 10, 10);
    auto* b = Add<TKwRadioButton>("B", 10, 30);
    auto* c = Add<TKwRadioButton>("C", 10, 50);
    // Checking from code fires OnClick too, even before the form is shown, and makes the button a
    // tab stop.
    a->SetCheckedValue(true);
    EXPECT_TRUE(a->TabStop());
    EXPECT_EQ(Take(), (Log{"click:A"}));
    // A loses its check and its tab stop without an OnClick of its own; the log holds B alone.
    b->SetCheckedValue(true);
    EXPECT_FALSE(a->Checked());
    EXPECT_FALSE(a->TabStop());
    EXPECT_TRUE(b->Checked());
    EXPECT_EQ(Take(), (Log{"click:B"}));
    // The button answers the standard Windows check query itself: 1 for checked, 0 for unchecked.
    EXPECT_EQ(b->Perform(BM_GETCHECK, 0, 0), 1);
    EXPECT_EQ(c->Perform(BM_GETCHECK, 0, 0), 0);

    // A press checks only on release inside.
    FForm->Show();
    Settle();
    Mouse(c, 5, 5, 1);
    EXPECT_FALSE(c->Checked());
    Mouse(c, 5, 5, -1);
    EXPECT_TRUE(c->Checked());
    EXPECT_FALSE(b->Checked());
    EXPECT_EQ(Take(), (Log{"click:C"}));

    // Read-only spreads to the siblings; clicks and focus change nothing.
    a->SetReadOnly(true);
    // The flag was set on A alone, yet its siblings report it, and clearing it on A further down
    // clears it for them as well.
    EXPECT_TRUE(b->ReadOnly());
    EXPECT_TRUE(c->ReadOnly());
    Mouse(a, 5, 5, 1);
    Mouse(a, 5, 5, -1);
    EXPECT_FALSE(a->Checked());
    EXPECT_TRUE(Take().empty());
    a->SetReadOnly(false);
    EXPECT_FALSE(b->ReadOnly());
}

TEST_F(KwRadChkTest, TabbingOntoARadioButtonChecksIt) {
    auto* a = Add<TKwRadioButton>("A", 10, 10);
    auto* b = Add<TKwRadioButton>("B", 10, 30);
    a->SetCheckedValue(true);
    // Drops the click that checking A has just logged, so that the later comparison sees B's click
    // alone.
    Take();
    FForm->Show();
    Settle();
    // Gaining the focus is enough to check the button and fire its OnClick; no key or mouse press
    // is involved.
    b->SetFocus();
    Settle();
    EXPECT_TRUE(b->Checked());
    EXPECT_FALSE(a->Checked());
    EXPECT_EQ(Take(), (Log{"click:B"}));
    // The accelerator focuses, and so checks.
    a->SetCaption("&Alpha");
    // The lower-case 'a' matches the accelerator in "&Alpha", and the result 1 says that the
    // button has handled the character.
    EXPECT_EQ(a->Perform(CM_DIALOGCHAR, 'a', 0), 1);
    Settle();
    EXPECT_TRUE(a->Checked());
}

// A double click on a radio button is told through OnDblClick; its first
// click checks it as any click does.
TEST_F(KwRadChkTest, ADoubleClickOnARadioButtonFiresOnDblClick) {
    struct Doubles : TObject {
        int count = 0;
        void Double(TObject*) { ++count; }
    } doubles;
    auto* a = Add<TKwRadioButton>("A", 10, 10);
    a->OnDblClick = TNotifyEvent(&doubles, &Doubles::Double);
    FForm->Show();
    Settle();
    const TPoint at = a->ClientToScreen(TPoint(5, 5));
    InputMouseMove(POINT{at.x, at.y});
    // The helper Mouse would not do here, since it advances the clock by 1000 per button event.
    // With steps of 50 the second press falls into the double-click time of the first: one
    // OnDblClick results, and one logged click, from the first press.
    for (int press = 0; press < 2; ++press) {
        FNow += 50;  // well within the double-click time
        InputMouseButton(POINT{at.x, at.y}, MouseButton::Left, true);
        InputMouseButton(POINT{at.x, at.y}, MouseButton::Left, false);
        Application->ProcessMessages();
    }
    EXPECT_EQ(doubles.count, 1);
    EXPECT_TRUE(a->Checked());
    EXPECT_EQ(Take(), (Log{"click:A"}));
}

TEST_F(KwRadChkTest, CheckBoxCyclesAndSpaceEscapeCancel) {
    auto* box = Add<TKwCheckBox>("Box", 10, 10);
    FForm->Show();
    Settle();
    auto click = [&] {
        Mouse(box, 5, 5, 1);
        Mouse(box, 5, 5, -1);
    };
    click();
    EXPECT_EQ(box->State(), cbChecked);
    click();
    EXPECT_EQ(box->State(), cbUnchecked);
    // Without the grayed state the box flips between checked and unchecked. With it the order is
    // unchecked, grayed, checked, unchecked.
    box->SetAllowGrayed(true);
    click();
    EXPECT_EQ(box->State(), cbGrayed);
    // The indeterminate state is reported as 2, as a native check box does.
    EXPECT_EQ(box->Perform(BM_GETCHECK, 0, 0), 2);
    click();
    EXPECT_EQ(box->State(), cbChecked);
    click();
    EXPECT_EQ(box->State(), cbUnchecked);
    // The five clicks so far each changed the state and each fired OnClick once.
    EXPECT_EQ(Take().size(), 5u);

    // Space down, Escape, Space up: unchanged.
    Key(VK_SPACE, true, ' ');
    EXPECT_TRUE(box->DrawPressed());
    // Escape disarms the key that is still down, so the Space release that follows finds nothing
    // to toggle.
    Key(VK_ESCAPE, true, 27);
    Key(VK_ESCAPE, false);
    Key(VK_SPACE, false);
    EXPECT_EQ(box->State(), cbUnchecked);
    // A fresh press and release works again after the cancel and goes on in the cycle, from
    // unchecked to grayed.
    Key(VK_SPACE, true, ' ');
    Key(VK_SPACE, false);
    EXPECT_EQ(box->State(), cbGrayed);
    // Read-only: the mouse changes nothing.
    box->SetReadOnly(true);
    click();
    EXPECT_EQ(box->State(), cbGrayed);
    // InitState shows a state without a click.
    Take();
    box->InitState(cbChecked);
    EXPECT_TRUE(Take().empty());
}

// Space pressed on a check box arms it until released there: the focus
// going away and coming back while the key is held takes the pressed look
// away but not the arming.
TEST_F(KwRadChkTest, SpaceHeldAcrossAFocusRoundTripTogglesOnRelease) {
    auto* box = Add<TKwCheckBox>("Box", 10, 10);
    auto* other = Add<TKwCheckBox>("Other", 10, 40);
    FForm->Show();
    Settle();
    box->SetFocus();
    Settle();
    Key(VK_SPACE, true, ' ');
    // Space has not been released yet: Tab carries the focus to the other box while the key stays
    // down, and Shift+Tab brings it back.
    Key(VK_TAB, true, '\t');
    Key(VK_TAB, false);
    ASSERT_TRUE(other->Focused());
    EXPECT_FALSE(box->DrawPressed());
    Key(VK_SHIFT, true);
    Key(VK_TAB, true, '\t');
    Key(VK_TAB, false);
    Key(VK_SHIFT, false);
    ASSERT_TRUE(box->Focused());
    // The release toggles the box because the press was made there. The other box saw neither the
    // press nor the release of Space and stays unchecked.
    Key(VK_SPACE, false);
    EXPECT_EQ(box->State(), cbChecked);
    EXPECT_EQ(Take(), (Log{"click:Box"}));
    EXPECT_EQ(other->State(), cbUnchecked);
}

TEST_F(KwRadChkTest, EnterMovesOnWithTabOnEnter) {
    auto* box = Add<TKwCheckBox>("Box", 10, 10);
    auto* next = Add<TKwCheckBox>("Next", 10, 40);
    box->SetTabOnEnter(true);
    FForm->Show();
    Settle();
    box->SetFocus();
    Settle();
    char enter = '\r';
    // The character goes straight to the box. It moves the focus on as Tab would and does not
    // toggle the box, as the unchecked state below shows.
    box->Perform(WM_CHAR, static_cast<WPARAM>(enter), 0);
    Settle();
    EXPECT_TRUE(next->Focused());
    EXPECT_EQ(box->State(), cbUnchecked);
}

// Tabbing away leaves the button as it was before it had the focus: no dotted
// rectangle stays behind around its caption.
TEST_F(KwRadChkTest, TabbingAwayRemovesTheFocusRectangle) {
    for (const bool radio : {true, false}) {
        SCOPED_TRACE(radio ? "radio button" : "check box");
        // One branch needs the cast: the two button types are unrelated pointers to the
        // conditional operator until one of them is the common base.
        TKwCustomGlyphButton* b = radio ? static_cast<TKwCustomGlyphButton*>(Add<TKwRadioButton>("Alpha", 10, 10))
                                        : Add<TKwCheckBox>("Alpha", 10, 10);
        // A radio button is checked when it gets the focus. Checking it beforehand keeps its glyph
        // the same throughout, so that a difference between the pictures comes from the focus
        // mark. It also makes the button a tab stop, which Shift+Tab needs to reach it.
        b->SetCheckedValue(true);
        auto* next = Add<TKwCheckBox>("Next", 10, 40);
        FForm->Show();
        Settle();
        // Reads the button's pixels row by row out of the form's window; the offset 10, 10 is
        // where Add placed it. Pending painting is flushed first, or an old picture could be read.
        auto picture = [&] {
            FlushPaint();
            std::vector<COLORREF> px;
            for (int y = 0; y < b->Height(); ++y)
                for (int x = 0; x < b->Width(); ++x) px.push_back(GetWindowPixel(FForm->Handle(), 10 + x, 10 + y));
            return px;
        };
        next->SetFocus();
        Settle();
        const std::vector<COLORREF> idle = picture();
        Key(VK_SHIFT, true);
        Key(VK_TAB, true, '\t');
        Key(VK_TAB, false);
        Key(VK_SHIFT, false);
        ASSERT_TRUE(b->Focused());
        // Shows that the comparison can see the mark at all; without this the last check would
        // also pass if no focus rectangle were ever drawn.
        EXPECT_NE(picture(), idle) << "the focus rectangle shows while focused";
        Key(VK_TAB, true, '\t');
        Key(VK_TAB, false);
        ASSERT_TRUE(next->Focused());
        EXPECT_EQ(picture(), idle);
        // Both buttons go before the next round, which places new ones with the same names at the
        // same spots.
        FForm->Hide();
        delete next;
        delete b;
        Settle();
    }
}

TEST_F(KwRadChkTest, CustomGlyphCellsAndTheirPlace) {
    auto* box = Add<TKwCheckBox>("Box", 10, 10);
    box->SetCaption("");
    // 9 cells of 8 x 13, each filled with its own shade.
    TBitmap strip;
    strip.SetPixelFormat(pf24bit);
    // A cell is a ninth of the strip, rounded down: 78 / 9 gives 8. The nine cells cover 72 pixels
    // and the last 6 columns belong to none.
    strip.SetSize(78, 13);
    for (int i = 0; i < 9; ++i) {
        // The red part is ten times the cell's index, so a pixel read back tells which cell was
        // drawn.
        strip.Canvas()->Brush()->SetColor(KwRGB(10 * i, 0, 200));
        strip.Canvas()->FillRect(TRect(i * 8, 0, i * 8 + 8, 13));
    }
    // Handing over a strip that is not empty switches the custom glyphs on by itself.
    box->SetCustomGlyphs(&strip);
    EXPECT_TRUE(box->UseCustomGlyphs());
    EXPECT_EQ(box->GlyphWidth(), 8);
    EXPECT_EQ(box->GlyphHeight(), 13);
    FForm->Show();
    Settle();
    FlushPaint();
    // avTop: the glyph at (0, 2) on the left (the caption on the right).
    auto at = [&](int x, int y) {
        FlushPaint();
        return GetWindowPixel(FForm->Handle(), 10 + x, 10 + y);
    };
    // Red 0 is cell 0, the unchecked box. The checks below find red 10, cell 1, for the checked
    // box and red 70, cell 7, for the checked box once it is disabled.
    EXPECT_EQ(at(2, 5), Rgb(KwRGB(0, 0, 200)));
    box->InitState(cbChecked);
    EXPECT_EQ(at(2, 5), Rgb(KwRGB(10, 0, 200)));
    box->SetEnabled(false);
    Settle();
    EXPECT_EQ(at(2, 5), Rgb(KwRGB(70, 0, 200)));
    TBitmap none;
    // An empty bitmap switches the custom glyphs off again, and the width returns to the 13 of the
    // built-in glyph.
    box->SetCustomGlyphs(&none);
    EXPECT_FALSE(box->UseCustomGlyphs());
    EXPECT_EQ(box->GlyphWidth(), 13);
}

TEST_F(KwRadChkTest, AGlyphStripSwitchedOffStaysOffAfterASaveAndALoad) {
    TBitmap strip;
    strip.SetPixelFormat(pf24bit);
    strip.SetSize(78, 13);
    for (bool radio : {false, true}) {
        SCOPED_TRACE(radio ? "radio button" : "check box");
        TForm form(nullptr);
        static_cast<TComponent&>(form).SetName("Host");
        TKwCustomGlyphButton* button = radio ? static_cast<TKwCustomGlyphButton*>(new TKwRadioButton(&form))
                                             : static_cast<TKwCustomGlyphButton*>(new TKwCheckBox(&form));
        static_cast<TComponent*>(button)->SetName("Probe");
        button->SetParent(&form);
        button->SetCustomGlyphs(&strip);
        // This has to follow SetCustomGlyphs, which switches the glyphs on. The same could happen
        // while a form is read, when the strip comes in, so the stored False must hold against it.
        button->SetUseCustomGlyphs(false);
        ASSERT_EQ(button->GlyphWidth(), 13);

        TMemoryStream stream;
        {
            TWriter w(&stream);
            w.WriteRootComponent(&form);
        }
        stream.SetPosition(0);
        TForm back(nullptr);
        {
            TReader r(&stream);
            r.ReadRootComponent(&back);
        }
        auto* read = dynamic_cast<TKwCustomGlyphButton*>(back.FindComponent("Probe"));
        ASSERT_NE(read, nullptr);
        EXPECT_FALSE(read->CustomGlyphs()->Empty());
        EXPECT_FALSE(read->UseCustomGlyphs());
        EXPECT_EQ(read->GlyphWidth(), 13);   // the plain box, not the strip's cell
        EXPECT_EQ(read->GlyphHeight(), 13);

        // Switched on, it comes back on with the strip's cells.
        button->SetUseCustomGlyphs(true);
        TMemoryStream on;
        {
            TWriter w(&on);
            w.WriteRootComponent(&form);
        }
        on.SetPosition(0);
        TForm backOn(nullptr);
        {
            TReader r(&on);
            r.ReadRootComponent(&backOn);
        }
        auto* readOn = dynamic_cast<TKwCustomGlyphButton*>(backOn.FindComponent("Probe"));
        ASSERT_NE(readOn, nullptr);
        EXPECT_TRUE(readOn->UseCustomGlyphs());
        EXPECT_EQ(readOn->GlyphWidth(), button->GlyphWidth());
    }
}

// Custom glyphs switched on with no strip: the cells are the empty strip's,
// so no glyph is drawn and the caption starts where the glyph would be.
TEST_F(KwRadChkTest, CustomGlyphsOnWithoutAStripDrawNoGlyph) {
    for (const bool radio : {false, true}) {
        SCOPED_TRACE(radio ? "radio button" : "check box");
        TKwCustomGlyphButton* b = radio ? static_cast<TKwCustomGlyphButton*>(Add<TKwRadioButton>("Wide", 10, 10))
                                        : Add<TKwCheckBox>("Wide", 10, 10);
        b->SetColor(clWhite);
        // Plain vertical strokes, so the first dark column found is the left edge of the caption.
        b->SetCaption("|||");
        b->SetTabStop(false);   // no focus mark beside the caption
        b->SetUseCustomGlyphs(true);
        EXPECT_EQ(b->GlyphWidth(), 0);
        EXPECT_EQ(b->GlyphHeight(), 0);
        FForm->Show();
        Settle();
        FlushPaint();
        int firstDark = -1, notWhite = 0;
        // Columns form the outer loop, so the first dark hit is the leftmost one. Dark is judged
        // by the red byte, the lowest of a COLORREF; notWhite also counts the paler edge pixels.
        for (int x = 0; x < 20; ++x)
            for (int y = 0; y < 17; ++y) {
                const COLORREF p = GetWindowPixel(FForm->Handle(), 10 + x, 10 + y);
                if (p != Rgb(clWhite)) ++notWhite;
                if (firstDark < 0 && (p & 0xFF) < 0x80) firstDark = x;
            }
        // The caption starts at 5, and up to 7 leaves room for the blank edge of the first
        // character. A glyph 13 wide would push it to 1 + 13 + 4 = 18. If nothing dark is found,
        // firstDark stays -1 and fails here.
        EXPECT_GE(firstDark, 5);
        EXPECT_LT(firstDark, 8) << "the caption at 1 + 0 + 4";
        EXPECT_GT(notWhite, 0);
        FForm->Hide();
        delete b;
        Settle();
    }
}

// A checked radio button the form author took out of the tab order stays out
// of it after a save and a load; one in it stays in it.
TEST_F(KwRadChkTest, ACheckedRadioButtonKeepsItsTabStopThroughASaveAndALoad) {
    for (const bool tabStop : {false, true}) {
        SCOPED_TRACE(tabStop ? "in the tab order" : "out of the tab order");
        TForm form(nullptr);
        static_cast<TComponent&>(form).SetName("Host");
        auto* radio = new TKwRadioButton(&form);
        static_cast<TComponent*>(radio)->SetName("Probe");
        radio->SetParent(&form);
        radio->SetCheckedValue(true);
        // Set after the check, because checking turns the tab stop on. Loading meets the same
        // conflict: the stored Checked must not override a stored TabStop of False.
        radio->SetTabStop(tabStop);
        TMemoryStream stream;
        {
            TWriter w(&stream);
            w.WriteRootComponent(&form);
        }
        stream.SetPosition(0);
        TForm back(nullptr);
        {
            TReader r(&stream);
            r.ReadRootComponent(&back);
        }
        auto* read = dynamic_cast<TKwRadioButton*>(back.FindComponent("Probe"));
        ASSERT_NE(read, nullptr);
        EXPECT_TRUE(read->Checked());
        EXPECT_EQ(read->TabStop(), tabStop);
    }
}

// A form whose content comes from the resource text below; DescribeClass ties the object names
// there to the two fields, which stay null until the form is loaded.
class TChecksForm : public TForm {
    KW_CLASS(TChecksForm, TForm)
public:
    explicit TChecksForm(TComponent* AOwner) : TForm(AOwner) {}
    TKwCheckBox* Wire = nullptr;
    TKwRadioButton* Air = nullptr;
};
KW_IMPLEMENT_CLASS(TChecksForm)
void TChecksForm::DescribeClass(TClassBuilder<TChecksForm>& c) {
    // The string has to match the object's name in the resource, or the field would not be filled.
    c.Field("Wire", &TChecksForm::Wire);
    c.Field("Air", &TChecksForm::Air);
}
// The bool exists to run the registration during static initialisation, before a test creates the
// form. The key is the class name of the form.
const bool gChecksForm = RegisterFormResource("TChecksForm", R"(object ChecksForm: TChecksForm
  BorderStyle = bsNone
  ClientWidth = 200
  ClientHeight = 100
  object Wire: TKwCheckBox
    Left = 8
    Top = 8
    Width = 120
    Height = 17
    Caption = 'Wire losses'
    AllowGrayed = True
    State = cbGrayed
    HotTrack = True
    Flat = True
  end
  object Air: TKwRadioButton
    Left = 8
    Top = 30
    Width = 120
    Height = 17
    Caption = 'Air'
    Checked = True
  end
end
)");

TEST_F(KwRadChkTest, FormsPlaceThemWithTheirState) {
    auto* form = NewForm<TChecksForm>(nullptr);
    FOwned.push_back(form);
    ASSERT_NE(form->Wire, nullptr);
    EXPECT_EQ(form->Wire->State(), cbGrayed);
    EXPECT_TRUE(form->Wire->HotTrack());
    EXPECT_TRUE(form->Air->Checked());
    // The resource says nothing of a tab stop for Air; it follows from Checked = True.
    EXPECT_TRUE(form->Air->TabStop());
    form->Show();
    Settle();
    FlushPaint();  // the flat look paints without fault
}

}  // namespace

#include "platform/win/ActnList.h"

namespace {

TEST_F(KwRadChkTest, ALinkedActionSetsTheCheckedStateWithoutAClick) {
    auto* action = new TAction(FForm);
    action->SetCaption("Heater");
    action->SetChecked(true);
    auto* box = Add<TKwCheckBox>("Box", 10, 10);
    auto* radio = Add<TKwRadioButton>("Radio", 10, 40);
    // Linking copies the caption and the checked state the action already has, so both buttons are
    // checked from here on without a call of their own.
    box->SetAction(action);
    radio->SetAction(action);
    // The action's handler became the click handler; record clicks again.
    box->OnClick = TNotifyEvent(&FRecorder, &Recorder::Clicked);
    radio->OnClick = TNotifyEvent(&FRecorder, &Recorder::Clicked);
    EXPECT_TRUE(box->Checked());
    EXPECT_TRUE(radio->Checked());
    EXPECT_EQ(box->Caption(), "Heater");
    Take();

    // One change of the action reaches both buttons, first off and then on again, and the log
    // stays empty through both.
    action->SetChecked(false);
    EXPECT_FALSE(box->Checked());
    EXPECT_FALSE(radio->Checked());
    action->SetChecked(true);
    EXPECT_TRUE(box->GetChecked());
    EXPECT_TRUE(radio->GetChecked());
    EXPECT_TRUE(Take().empty()) << "no OnClick from a linked change";

    // Checked is stored only while no action governs it.
    EXPECT_FALSE(TKwCheckBox::StaticClass()->FindProperty("Checked")->IsStored(box));
    // Box and action now disagree, false against true, so the action no longer governs the box's
    // state and Checked is stored again.
    box->SetChecked(false);   // public, as the library's callers use it
    Take();
    EXPECT_TRUE(TKwCheckBox::StaticClass()->FindProperty("Checked")->IsStored(box));
    // Once the two agree again the box follows again.
    action->SetChecked(false);
    action->SetChecked(true);
    EXPECT_TRUE(box->GetChecked());
}

}  // namespace
