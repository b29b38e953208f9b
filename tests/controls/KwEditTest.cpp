// Tests of the framed edits: state colours and their tracking, the frame
// painted in the frame colour, hot tracking and the obsolete stream
// properties, Enter-as-Tab; the numeric edit's evaluation, formats, key
// filter, range on leaving and on reading, and streaming; the memo's caret
// line and column, events and wheel; the hot-key edit's colours; the rich
// edit's RTF, caret, events, disabling, streaming and frame by state.
// The expand edit widening on focus and right clicks.
#include "controls/KwEdit.h"

#include "platform/rtl/ComponentStream.h"
#include "platform/rtl/SysUtils.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/stdwin/Rtf.h"
#include "platform/win/Clipbrd.h"
#include "platform/win/Forms.h"

#include "support/ComponentText.h"
#include "support/FormTest.h"
#include "support/UserInput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Form loaded from the resource text below. The tests reach its controls through the pointer
// members, so a control renamed in the resource must be renamed in DescribeClass too.
class TEditsForm : public TForm {
    KW_CLASS(TEditsForm, TForm)
public:
    explicit TEditsForm(TComponent* AOwner) : TForm(AOwner) {}
    // The pointers stay null until the resource is read, when each is filled with the component
    // whose name matches the one registered for it.
    TKwEdit* IdEdit = nullptr;
    TKwNumericEdit* PowerEdit = nullptr;
    TKwEdit* OldEdit = nullptr;
    TKwMemo* NotesMemo = nullptr;
    // Counts the OnChange calls of PowerEdit, which the resource wires to PowerChange. Nothing
    // resets it, so a form that has just been loaded must still read 0 here.
    int Changes = 0;
    void PowerChange(TObject*) { ++Changes; }
};

KW_IMPLEMENT_CLASS(TEditsForm)
void TEditsForm::DescribeClass(TClassBuilder<TEditsForm>& c) {
    // The strings tie the class to the resource text: field names must equal the object names
    // there, and "PowerChange" must equal the handler named by the OnChange line of PowerEdit.
    c.Field("IdEdit", &TEditsForm::IdEdit);
    c.Field("PowerEdit", &TEditsForm::PowerEdit);
    c.Field("OldEdit", &TEditsForm::OldEdit);
    c.Field("NotesMemo", &TEditsForm::NotesMemo);
    c.Method("PowerChange", &TEditsForm::PowerChange);
}

// The constant exists for its initializer: the resource is registered during static
// initialization, before a test creates the form. The order of the properties matters to the
// tests. PowerEdit has its Value ahead of its DisplayFormat, and OldEdit has FrameFlat ahead of
// FrameSides, so the sides given last have to survive what FrameFlat sets.
const bool gEditsFormResource = RegisterFormResource("TEditsForm", R"(object EditsForm: TEditsForm
  Left = 40
  Top = 40
  BorderStyle = bsNone
  ClientWidth = 320
  ClientHeight = 240
  object IdEdit: TKwEdit
    Left = 8
    Top = 8
    Width = 121
    Height = 21
    FrameColor = clRed
    FrameVisible = True
    TabOrder = 0
    Text = 'TB-127'
  end
  object PowerEdit: TKwNumericEdit
    Left = 8
    Top = 40
    Width = 80
    Height = 21
    Max = 5500
    Value = 1500
    DisplayFormat = ',0;'
    TabOrder = 1
    OnChange = PowerChange
  end
  object OldEdit: TKwEdit
    Left = 8
    Top = 72
    Width = 121
    Height = 21
    FrameFlat = True
    FrameSides = [sdLeft, sdTop]
    TabOrder = 2
  end
  object NotesMemo: TKwMemo
    Left = 140
    Top = 8
    Width = 170
    Height = 80
    Lines.Strings = (
      'one'
      'two two'
      'three')
    TabOrder = 3
  end
end
)");

// Fixture for the tests that need windows. The helpers below build a form at a known place, put
// controls on it, send keys and turn a component into its form text.
class KwEditTest : public FormTest {
protected:
    void SetUp() override {
        // The switch comes before the base set-up, so whatever that creates already finds the
        // in-process clipboard.
        UseInProcessClipboard(true);
        FormTest::SetUp();
    }

    // Gives a form without a border at screen position (100, 100). Without a border the client
    // area starts at the window's corner, so a point in the form is its screen point less 100, and
    // a control's Left and Top serve directly as pixel coordinates for GetWindowPixel. The form
    // has no owner component and is entered in FOwned instead.
    TForm* PlainForm() {
        auto* f = NewForm<TForm>(nullptr);
        FOwned.push_back(f);
        f->SetBorderStyle(bsNone);
        f->SetBounds(100, 100, 300, 200);
        return f;
    }
    // Creates a control that the form both owns and shows, at left 8 and the given top, with the
    // size the control gives itself. An edit placed at top 8 therefore covers the pixel (40, 18)
    // that several tests probe, 32 to the right and 10 down from its corner.
    template <class T>
    T* Place(TForm* form, int top) {
        auto* c = new T(form);
        c->SetParent(form);
        c->SetBounds(8, top, c->Width(), c->Height());
        return c;
    }
    // Sends one key down and up and then lets the messages run. The character goes with the
    // key-down alone. A modifier has to be held by the caller, with InputKey before and after this
    // call.
    void Key(WORD vk, char ch = 0) {
        InputKey(vk, true, ch);
        InputKey(vk, false);
        Settle();
    }
    // Letters are sent with the virtual key of their upper-case form: 'a' is 97, less 32 gives 65,
    // the code of the A key. For digits the key code and the character are the same number, so
    // they pass unchanged. Messages are settled after each character, since Key does so.
    void Type(const std::string& s) {
        for (char c : s) Key(static_cast<WORD>(c >= 'a' && c <= 'z' ? c - 32 : c), c);
    }
    // Streams the component as a form is saved, first to the binary format and then to text, so
    // that a test can search for property lines or load the result into another form.
    static std::string Written(TComponent* root) {
        TMemoryStream binary;
        {
            // The writer has its own block because it buffers: its destruction at the closing
            // brace puts the last bytes into the stream, and the conversion must not start before
            // that.
            TWriter writer(&binary);
            writer.WriteRootComponent(root);
        }
        // Writing leaves the position at the end of the stream, so without this the conversion
        // would find nothing to read.
        binary.SetPosition(0);
        TStringStream text;
        ObjectBinaryToText(&binary, &text);
        return text.DataString().c_str();
    }
};

// --- framing -----------------------------------------------------------------

TEST_F(KwEditTest, ReadOnlyEditShowsInfoColourAndFocusColourUnlessKeptOnFocus) {
    TForm* form = PlainForm();
    auto* edit = Place<TKwEdit>(form, 8);
    auto* other = Place<TKwEdit>(form, 40);
    form->Show();
    Settle();
    other->SetFocus();   // the form came up with the edit focused
    Settle();
    // The colour changes with the property itself. The focus is on the other edit here, so the
    // read-only colour applies at once.
    edit->SetReadOnly(true);
    EXPECT_EQ(edit->Color(), clInfoBk);
    edit->SetFocus();
    Settle();
    // Focus ranks above read-only by default: the focused read-only edit looks like an ordinary
    // one.
    EXPECT_EQ(edit->Color(), clWindow);
    other->SetFocus();
    Settle();
    EXPECT_EQ(edit->Color(), clInfoBk);
    // Set while the edit is not focused. The next SetFocus then has to keep the colour it would
    // otherwise have replaced.
    edit->SetReadOnlyColorOnFocus(true);
    edit->SetFocus();
    Settle();
    EXPECT_EQ(edit->Color(), clInfoBk);
    // Disabled outranks both other states: the edit is still read-only and was focused a moment
    // ago, yet it shows the disabled colour.
    edit->SetEnabled(false);
    Settle();
    EXPECT_EQ(edit->Color(), clBtnFace);
    // The window colour is this edit's colour at rest as well as its focus colour, so the
    // expectation holds whether or not enabling brings the focus back.
    edit->SetEnabled(true);
    edit->SetReadOnly(false);
    EXPECT_EQ(edit->Color(), clWindow);
}

// SetColor sets the idle colour, and moves the focus colour along when the two were equal before.
// The first edit starts with both equal and ends with yellow for both. The second was given aqua
// for focus beforehand, so yellow replaces its idle colour alone.
TEST_F(KwEditTest, AColourSetFromOutsideBecomesTheIdleColourAndTheFocusColourOnlyWhenEqual) {
    TForm* form = PlainForm();
    auto* same = Place<TKwEdit>(form, 8);
    auto* distinct = Place<TKwEdit>(form, 40);
    distinct->SetFocusColor(clAqua);
    same->SetColor(clYellow);
    distinct->SetColor(clYellow);
    EXPECT_EQ(same->IdleColor(), clYellow);
    EXPECT_EQ(same->FocusColor(), clYellow);
    EXPECT_EQ(distinct->IdleColor(), clYellow);
    EXPECT_EQ(distinct->FocusColor(), clAqua);
    form->Show();
    // The stored colours are now checked as shown colours: aqua while the edit has the focus,
    // yellow once the other edit takes it.
    distinct->SetFocus();
    Settle();
    EXPECT_EQ(distinct->Color(), clAqua);
    same->SetFocus();
    Settle();
    EXPECT_EQ(distinct->Color(), clYellow);
}

TEST_F(KwEditTest, FormResourceFramesInTheFrameColourAndMapsTheObsoleteFrameFlat) {
    auto* form = NewForm<TEditsForm>(nullptr);
    FForm = form;
    form->Show();
    Settle();
    // The frame is drawn inside the edit's own bounds. With Left at 8, the column x = 8 is the
    // outer line and x = 9 the second one. The probe lies 10 rows down, clear of the corners.
    TKwEdit* id = form->IdEdit;
    EXPECT_EQ(id->Text(), "TB-127");
    EXPECT_TRUE(id->FrameVisible());
    // The flat frame: its outer line in the frame colour, the second in the edit's colour.
    EXPECT_EQ(GetWindowPixel(form->Handle(), id->Left(), id->Top() + 10), static_cast<COLORREF>(ColorToRGB(clRed)));
    EXPECT_EQ(GetWindowPixel(form->Handle(), id->Left() + 1, id->Top() + 10),
              static_cast<COLORREF>(ColorToRGB(clWindow)));

    // The single line FrameFlat = True in the resource stands for several present settings: hot
    // tracking, a visible frame, the status style at rest and the lowered style when hot.
    TKwEdit* old = form->OldEdit;
    EXPECT_TRUE(old->FrameHotTrack());
    EXPECT_TRUE(old->FrameVisible());
    EXPECT_EQ(old->FrameStyle(), fsStatus);
    EXPECT_EQ(old->FrameHotStyle(), fsLowered);
    EXPECT_EQ(old->FrameSides(), (TSides{sdLeft, sdTop}));   // streamed sides stay while loading

    // Saving gives the settings that FrameFlat was turned into and not the old name, so a form
    // read with it is written in the present terms from then on.
    const std::string text = Written(form);
    EXPECT_EQ(text.find("FrameFlat"), std::string::npos) << text;
    EXPECT_NE(text.find("FrameHotTrack = True"), std::string::npos) << text;
    EXPECT_NE(text.find("FrameColor = clRed"), std::string::npos) << text;
}

TEST_F(KwEditTest, HotTrackFromCodeShowsTheFrameOnAllSidesAndDisabledEditsStoreNoColour) {
    TForm* form = PlainForm();
    auto* edit = Place<TKwEdit>(form, 8);
    // One side is set first so that the next call has something to undo. Hot tracking switched on
    // in code makes the frame visible and puts it on all sides, unlike the same setting read from
    // a form, where the streamed sides stay.
    edit->SetFrameSides(TSides{sdTop});
    edit->SetFrameHotTrack(true);
    EXPECT_TRUE(edit->FrameVisible());
    EXPECT_EQ(edit->FrameSides(), AllSides);

    // A colour of its own is worth storing, but not while the edit is disabled, when what it shows
    // is the colour of that state. Yellow is still set when the second check says no.
    edit->SetColor(clYellow);
    EXPECT_TRUE(edit->ColorStored());
    edit->SetEnabled(false);
    EXPECT_FALSE(edit->ColorStored());

    // The controller is a local while the edit lives on with its form, which is why the edit is
    // detached at the end of the test, before the controller goes out of scope.
    TKwFrameController controller(nullptr);
    edit->SetFrameController(&controller);
    EXPECT_FALSE(edit->FrameColorStored());
    // What the controller governs is limited to the notifications in this set. fcpColor does not
    // cover the frame colour, so the frame colour belongs to the edit again and is stored.
    edit->SetFrameControllerNotifications(TKwFrameControllerNotifications{fcpColor});
    EXPECT_TRUE(edit->FrameColorStored());
    edit->SetFrameController(nullptr);
}

// An edit that takes its parent's colour keeps following it after the user
// has focused it and left it: a new form colour shows at rest and, the
// focus colour having been the same, while focused.
TEST_F(KwEditTest, AnEditOnItsParentsColourFollowsTheParentAfterFocusComesAndGoes) {
    TForm* form = PlainForm();
    auto* edit = Place<TKwEdit>(form, 8);
    auto* other = Place<TKwEdit>(form, 60);
    edit->SetParentColor(true);
    form->Show();
    Settle();
    // A whole click as the user makes it: move, press, release, at a point 20 by 8 inside the
    // control. Moving FNow on by 1000 keeps successive clicks apart in time.
    const auto click = [&](TControl* c) {
        const TPoint p = c->ClientToScreen(TPoint(20, 8));
        InputMouseMove(POINT{p.x, p.y});
        InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, true);
        InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, false);
        Settle();
        FNow += 1000;
    };
    // Reads what is painted and not the Color property. The point lies 32 by 10 pixels inside the
    // edit, which Place put at (8, 8).
    const auto shown = [&] { return GetWindowPixel(form->Handle(), 40, 18); };
    // Entering and leaving is the step under test: both set the shown colour from the state, and
    // neither may count as a colour set on the edit, which would end its link to the parent.
    click(edit);
    click(other);
    EXPECT_EQ(shown(), static_cast<COLORREF>(ColorToRGB(clBtnFace)));
    // The new colour arrives while the edit is at rest. It becomes the idle colour and, the focus
    // colour having been equal, the focus colour too, which the click that follows shows.
    form->SetColor(clAqua);
    Settle();
    EXPECT_EQ(shown(), static_cast<COLORREF>(ColorToRGB(clAqua)));
    click(edit);
    EXPECT_EQ(shown(), static_cast<COLORREF>(ColorToRGB(clAqua)));
    // The same once more with the edit focused, so the new colour has to reach the state now on
    // show.
    form->SetColor(clLime);
    Settle();
    EXPECT_EQ(shown(), static_cast<COLORREF>(ColorToRGB(clLime)));
    // A focus colour of its own still shows, and cuts the link as any colour set on the edit does.
    click(other);
    edit->SetFocusColor(clYellow);
    click(edit);
    EXPECT_EQ(shown(), static_cast<COLORREF>(ColorToRGB(clYellow)));
    EXPECT_FALSE(edit->ParentColor());
}

// A focus colour apart from the edit's colour survives a save and a load,
// also when it is the window colour: read back, the edit focused by a click
// shows it, not the colour it has at rest.
TEST_F(KwEditTest, AFocusColourApartFromTheColourIsWrittenAndShownAfterLoading) {
    // The first pair is the hard one: the focus colour is the window colour, which is also what a
    // new edit has. A rule that stored the focus colour only when it differs from that default
    // would drop it, and the edit would come back with yellow for both states.
    struct Case {
        TColor color, focus;
    } cases[] = {{clYellow, clWindow}, {clWindow, clAqua}, {clYellow, clAqua}};
    for (const Case& c : cases) {
        SCOPED_TRACE(ColorToString(c.focus).c_str());
        TForm* saved = PlainForm();
        auto* edit = Place<TKwEdit>(saved, 8);
        // The name is what FindComponent looks for in the form that is read back.
        static_cast<TComponent*>(edit)->SetName("Edit");
        edit->SetColor(c.color);
        edit->SetFocusColor(c.focus);
        const std::string text = Written(saved);

        TForm* form = PlainForm();
        // The text of the first form is read into a second, still empty one, so what is checked
        // next came through the stream and not from the edit set up above.
        ComponentFromText(text, form);
        auto* loaded = dynamic_cast<TKwEdit*>(form->FindComponent("Edit"));
        ASSERT_NE(loaded, nullptr);
        auto* other = Place<TKwEdit>(form, 60);
        form->Show();
        // The focus is put elsewhere first, so the first probe sees the edit at rest and the click
        // below is what gives it the focus.
        other->SetFocus();
        Settle();
        EXPECT_EQ(GetWindowPixel(form->Handle(), 40, 18), static_cast<COLORREF>(ColorToRGB(c.color)));
        const TPoint p = loaded->ClientToScreen(TPoint(20, 8));
        InputMouseMove(POINT{p.x, p.y});
        InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, true);
        InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, false);
        Settle();
        ASSERT_TRUE(loaded->Focused());
        EXPECT_EQ(GetWindowPixel(form->Handle(), 40, 18), static_cast<COLORREF>(ColorToRGB(c.focus)));
        FNow += 1000;
    }
    // The same colour at rest and focused writes no focus colour.
    TForm* form = PlainForm();
    // SetColor took the equal focus colour along, so both are yellow here and there is nothing
    // separate to write.
    Place<TKwEdit>(form, 8)->SetColor(clYellow);
    EXPECT_EQ(Written(form).find("FocusColor"), std::string::npos);
}

// A form saved while an edit shows a state colour (read-only, or focused
// with a focus colour of its own) keeps the edit's own colour: read back
// and made writable, or left, the edit shows the window colour again, not
// the state's colour frozen in as its colour. The memo and the hot-key
// edit store their colours the same way.
TEST_F(KwEditTest, AnEditSavedShowingAStateColourComesBackWithItsOwnColour) {
    // Each case has three steps: make the control, bring it into a state that shows another
    // colour, and take the control read back out of that state. The two focus cases need nothing
    // for the last step, since the loop gives the focus to the other control in any case.
    const struct Case {
        const char* Name;
        std::function<TWinControl*(TForm*)> Make;
        std::function<void(TWinControl*)> IntoState;    // on the shown form
        std::function<void(TWinControl*)> OutOfState;   // on the form read back
    } cases[] = {
        {"read-only edit", [this](TForm* f) -> TWinControl* { return Place<TKwEdit>(f, 8); },
         [](TWinControl* c) { static_cast<TKwEdit*>(c)->SetReadOnly(true); },
         [](TWinControl* c) { static_cast<TKwEdit*>(c)->SetReadOnly(false); }},
        {"read-only memo", [this](TForm* f) -> TWinControl* { return Place<TKwMemo>(f, 8); },
         [](TWinControl* c) { static_cast<TKwMemo*>(c)->SetReadOnly(true); },
         [](TWinControl* c) { static_cast<TKwMemo*>(c)->SetReadOnly(false); }},
        {"focused edit", [this](TForm* f) -> TWinControl* { return Place<TKwEdit>(f, 8); },
         [this](TWinControl* c) {
             // The focus colour must differ from the window colour, or the focused edit would show
             // nothing that could be stored by mistake.
             static_cast<TKwEdit*>(c)->SetFocusColor(clAqua);
             ClickAndSettle(c, TPoint(20, 8));
         },
         [](TWinControl*) {}},
        {"focused hot-key edit", [this](TForm* f) -> TWinControl* { return Place<TKwHotKeyEdit>(f, 8); },
         [this](TWinControl* c) {
             // The hot-key edit goes through the same step as the plain edit, through its own
             // type: the focus colour is set first and the click then brings it on show.
             static_cast<TKwHotKeyEdit*>(c)->SetFocusColor(clAqua);
             ClickAndSettle(c, TPoint(20, 8));
         },
         [](TWinControl*) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TForm* saved = PlainForm();
        TWinControl* control = c.Make(saved);
        static_cast<TComponent*>(control)->SetName("Probe");
        auto* other = Place<TKwEdit>(saved, 150);
        saved->Show();
        other->SetFocus();
        Settle();
        c.IntoState(control);
        Settle();
        // A precondition of the case: if the state colour were not on show at the moment of
        // saving, the checks after loading would prove nothing.
        ASSERT_NE(control->Color(), clWindow) << "the state colour shows";
        const std::string text = Written(saved);
        // Both forms have the same bounds, so the saved one is taken off the screen before the
        // second is shown in its place.
        saved->Hide();

        TForm* form = PlainForm();
        ComponentFromText(text, form);
        auto* loaded = dynamic_cast<TWinControl*>(form->FindComponent("Probe"));
        ASSERT_NE(loaded, nullptr);
        form->Hide();   // the form was written shown; it comes up as a form of the program does
        form->Show();
        // Index 1 is the edit placed after the probe. Giving it the focus leaves the probe at
        // rest, which for the focus cases is the way out of the state.
        dynamic_cast<TWinControl*>(form->Controls(1))->SetFocus();
        Settle();
        c.OutOfState(loaded);
        Settle();
        // Two checks, for the pixel and for the property: the control has to paint the window
        // colour as well as report it.
        EXPECT_EQ(GetWindowPixel(form->Handle(), 40, 18), static_cast<COLORREF>(ColorToRGB(clWindow))) << text;
        EXPECT_EQ(loaded->Color(), clWindow) << text;
        FNow += 2000;
    }
}

// Right alignment is a setting of the edit the form keeps: a right-aligned
// plain or masked edit read back from its form shows its text at the right.
TEST_F(KwEditTest, ARightAlignedEditComesBackRightAlignedFromItsForm) {
    // The functions return the common base class, so the loop can treat the plain and the masked
    // edit alike. They capture this because Place is a member of the fixture.
    const std::function<TKwCustomEdit*(TForm*)> makes[] = {
        [this](TForm* f) -> TKwCustomEdit* { return Place<TKwEdit>(f, 8); },
        [this](TForm* f) -> TKwCustomEdit* { return Place<TKwMaskEdit>(f, 8); },
    };
    for (const auto& make : makes) {
        TForm* saved = PlainForm();
        TKwCustomEdit* edit = make(saved);
        SCOPED_TRACE(edit->ClassName().c_str());
        static_cast<TComponent*>(edit)->SetName("Probe");
        // One digit is much narrower than half the edit, so the place of its ink tells left from
        // right alignment without doubt.
        edit->SetText("7");
        edit->SetAlignment(taRightJustify);
        const std::string text = Written(saved);

        TForm* form = PlainForm();
        ComponentFromText(text, form);
        form->Show();
        Settle();
        auto* loaded = dynamic_cast<TKwCustomEdit*>(form->FindComponent("Probe"));
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->Alignment(), taRightJustify) << text;
        // The digit's ink: in the right half of the edit.
        int leftmostInk = loaded->Width();
        // Goes through the edit column by column for pure black pixels and keeps the smallest x.
        // Two rows at the top and two at the bottom are left out, to keep to the inside of the
        // edit.
        for (int x = 0; x < loaded->Width(); ++x)
            for (int y = 2; y < loaded->Height() - 2; ++y)
                if (GetWindowPixel(form->Handle(), loaded->Left() + x, loaded->Top() + y) == RGB(0, 0, 0))
                    leftmostInk = std::min(leftmostInk, x);
        EXPECT_GT(leftmostInk, loaded->Width() / 2);
    }
}

namespace {
// Counts the drop-downs an edit announces.
struct DropCounter : TObject {
    // The count keeps growing over a test, so the tests compare it with an earlier reading or with
    // the number of the round.
    int n = 0;
    void Drop(TObject*) { ++n; }
};
}  // namespace

// The drop button takes exactly the clicks on its own pixels: its first and
// last column and its top and bottom row open the drop-down; the edit's last
// text column and the edit's border around the button do not.
TEST_F(KwEditTest, TheDropButtonTakesTheClicksOnItsPixelsAndNoOthers) {
    TForm* form = PlainForm();
    auto* other = Place<TKwEdit>(form, 60);
    auto* edit = Place<TKwEdit>(form, 8);
    edit->SetDropButtonVisible(true);
    DropCounter drops;
    // An event is an object together with one of its methods. That is why the counter derives from
    // TObject instead of being a plain lambda.
    edit->OnDropDown = TNotifyEvent(&drops, &DropCounter::Drop);
    form->Show();
    Settle();
    const int w = edit->Width(), h = edit->Height();
    // From the right edge inwards come two columns of border and then the button, as wide as a
    // vertical scroll bar. For a width of 121 and a scroll bar of 17 the button begins at column
    // 102. The check below then expects a client width of 100, the columns 2 to 101, so the text
    // area ends right where the button begins.
    const int button = w - 2 - GetSystemMetrics(SM_CXVSCROLL);   // its first column, in the window
    ASSERT_EQ(edit->ClientWidth(), button - 2);
    // Coordinates are in the edit's window, border included. The first four points are the
    // outermost pixels of the button on each side: first column, last column w - 3, row 2 and row
    // h - 3. The other four lie one pixel further out and must open nothing.
    const struct {
        int X, Y;
        bool Opens;
    } clicks[] = {
        {button, h / 2, true},     {w - 3, h / 2, true},   {button + 4, 2, true}, {button + 4, h - 3, true},
        {button - 1, h / 2, false}, {w - 2, h / 2, false}, {button + 4, 1, false}, {button + 4, h - 2, false},
    };
    for (const auto& c : clicks) {
        SCOPED_TRACE(testing::Message() << "(" << c.X << ", " << c.Y << ")");
        // Moving the focus away gives each click the same starting point, whatever the one before
        // it did.
        other->SetFocus();
        Settle();
        RECT wr;
        // The window rectangle is in screen coordinates and includes the border, so adding the
        // table's X and Y gives the screen point directly. ClientToScreen would count from the
        // client area and miss by the border.
        GetWindowRect(edit->Handle(), &wr);
        const int before = drops.n;
        const POINT p{wr.left + c.X, wr.top + c.Y};
        InputMouseMove(p);
        InputMouseButton(p, MouseButton::Left, true);
        InputMouseButton(p, MouseButton::Left, false);
        Settle();
        FNow += 2000;
        EXPECT_EQ(drops.n - before, c.Opens ? 1 : 0);
    }
}

// A drop-down opened from the keyboard leaves the mouse free: the next
// click on another control takes the focus there, after Alt+Down as after
// a click on the button.
TEST_F(KwEditTest, AfterADropDownFromTheKeyboardTheNextClickReachesItsControl) {
    TForm* form = PlainForm();
    auto* edit = Place<TKwEdit>(form, 8);
    auto* other = Place<TKwEdit>(form, 60);
    edit->SetDropButtonVisible(true);
    DropCounter drops;
    edit->OnDropDown = TNotifyEvent(&drops, &DropCounter::Drop);
    form->Show();
    Settle();
    // The second round repeats the sequence after a completed one, so a state left behind by the
    // first drop-down or by the click would show as well.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        edit->SetFocus();
        Settle();
        // Alt is held down around the whole Down key, press and release, so the edit sees Alt+Down
        // and not a plain Down.
        InputKey(VK_MENU, true);
        Key(VK_DOWN);
        InputKey(VK_MENU, false);
        Settle();
        EXPECT_EQ(drops.n, round + 1);
        // This click is the first mouse action after the drop-down. Were the mouse still held for
        // the drop button, the click would not reach the other edit and the focus would stay.
        ClickAndSettle(other, TPoint(10, 8));
        EXPECT_TRUE(other->Focused());
    }
}

// The context-menu key opens the focused edit's own menu at the edit, as a
// right click does, and types nothing.
TEST_F(KwEditTest, TheContextMenuKeyOpensTheFocusedEditsMenu) {
    TForm* form = PlainForm();
    auto* edit = Place<TKwEdit>(form, 8);
    edit->SetText("TB-7");
    // The form owns the menu and the menu owns its item, so neither is deleted here.
    auto* menu = new TPopupMenu(form);
    auto* item = new TMenuItem(menu);
    item->SetCaption("Clear");
    menu->Items()->Add(item);
    // Handler object for the menu item. It clears the edit, which makes the choice of the item
    // visible in the text.
    struct Sink : TObject {
        TKwEdit* edit = nullptr;
        void Clear(TObject*) { edit->SetText(""); }
    } sink;
    sink.edit = edit;
    item->OnClick = TNotifyEvent(&sink, &Sink::Clear);
    edit->SetPopupMenu(menu);
    form->Show();
    Settle();
    edit->SetFocus();
    Settle();
    std::vector<std::string> shown;
    // The hook is given the items as the menu opens and answers with the caption to choose. It
    // names "Clear" only if the menu was opened for this edit, so a menu opened on behalf of
    // another component would leave the text in place and fail the check below.
    SetMenuHook([&](const std::vector<TMenuHookItem>& items) {
        for (const auto& i : items) shown.push_back(i.Caption.c_str());
        return AnsiString(menu->PopupComponent() == edit ? "Clear" : "");
    });
    Key(VK_APPS);
    // The hook holds references to locals of this test, so it is replaced by an empty one before
    // they go out of scope.
    SetMenuHook({});
    // One caption in the list means that the menu opened exactly once. A second opening would have
    // added the caption again.
    EXPECT_EQ(shown, std::vector<std::string>{"Clear"});
    // Empty for two reasons together: the item's handler ran, and the key itself added no
    // character afterwards.
    EXPECT_EQ(edit->Text(), "");
    EXPECT_TRUE(edit->Focused());
}

// With TabOnEnter the Enter key is used up before the key-press stage: it moves the focus, the
// program's OnKeyPress does not see the carriage return, and the text stays as it was.
TEST_F(KwEditTest, EnterWithTabOnEnterMovesTheFocusAndNeverReachesTheText) {
    TForm* form = PlainForm();
    auto* edit = Place<TKwEdit>(form, 8);
    // Placed second, so it follows the edit in the tab order and is where the focus has to arrive.
    auto* next = Place<TKwEdit>(form, 40);
    edit->SetTabOnEnter(true);
    int presses = 0;
    struct Sink : TObject {
        int* n;
        void Press(TObject*, char& k) {
            if (k == '\r') ++*n;
        }
    } sink;
    // The sink writes through a pointer to the local counter, which is therefore declared ahead of
    // it.
    sink.n = &presses;
    edit->OnKeyPress = TKeyPressEvent(&sink, &Sink::Press);
    form->Show();
    edit->SetFocus();
    Settle();
    // The character goes along with the key, so an Enter that was not taken earlier would reach
    // OnKeyPress as '\r' and be counted.
    Key(VK_RETURN, '\r');
    EXPECT_TRUE(next->Focused());
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(edit->Text(), "");
    // The sink is about to go out of scope while the edit lives on with its form, so the event is
    // cleared first.
    edit->OnKeyPress = TKeyPressEvent();
}

// --- numeric edit --------------------------------------------------------------

TEST(KwNumericText, EvaluationReadsSignsExponentsAndGroupingAsTheFormatsWriteThem) {
    // Rules shown by the table: grouping commas are skipped, parentheses or a leading minus make
    // the value negative, and a blank after the sign does no harm. A number followed by other text
    // counts up to that text, so "12 kg" is 12. What is no number at all, has two decimal points
    // or is too large, as 1e99999, gives 0 instead of an exception.
    struct Case {
        const char* text;
        long double value;
    } cases[] = {
        {"", 0},           {"0", 0},          {"1,234", 1234},     {"(1,234)", -1234},  {"-12", -12},
        {"+12", 12},       {"1e-5", 1e-5L},   {"1E-5", 1e-5L},     {"-1e-5", -1e-5L},   {"2.5E3", 2500},
        {"abc", 0},        {"1.2.3", 0},      {"1e99999", 0},      {"12 kg", 12},       {"- 3", -3},
    };
    // Both sides are cast because EXPECT_NEAR compares doubles. The tolerance is there for values
    // such as 1e-5, which have no exact binary form.
    for (const Case& c : cases) EXPECT_NEAR(static_cast<double>(EvaluateNumericText(c.text)), static_cast<double>(c.value), 1e-12) << c.text;
    // Text far beyond 255 characters is read whole.
    std::string longText(300, '0');
    // Together 302 characters. The zeros in front do not change the value, so 42 can come out only
    // if the last two characters were read.
    longText += "42";
    EXPECT_EQ(EvaluateNumericText(longText.c_str()), 42);
}

TEST_F(KwEditTest, NumericEditFormatsThroughDisplayFormatAndReadsBackWhatItShows) {
    TForm* form = PlainForm();
    auto* edit = Place<TKwNumericEdit>(form, 8);
    // A new numeric edit is not blank: it shows "0", reads 0 and is aligned to the right.
    EXPECT_EQ(edit->Text(), "0");
    EXPECT_EQ(edit->GetValue(), 0);
    EXPECT_EQ(edit->Alignment(), taRightJustify);
    // The value read is that of the text shown, not the one that was set. With ",0;(,0)", 2.6 is
    // shown as "3" and reads 3. With ";0" the second section, used for negative numbers, has no
    // sign, so -2.6 is shown as "3" and reads as plus 3. With one decimal -1234.56 becomes
    // -1234.6.
    struct Case {
        const char* format;
        long double set;
        const char* shown;
        long double read;
    } cases[] = {
        {",0;(,0)", -1234, "(1,234)", -1234},
        {",0;(,0)", 2.6L, "3", 3},
        {";0", -2.6L, "3", 3},
        {",0.0;-,0.0", -1234.56L, "-1,234.6", -1234.6L},
        {"0.###", 0.00001L, "0", 0},
    };
    for (const Case& c : cases) {
        // The format is set before the value, since SetValue turns the number into text through
        // the format in force.
        edit->SetDisplayFormat(c.format);
        edit->SetValue(c.set);
        EXPECT_EQ(edit->Text(), c.shown) << c.format;
        EXPECT_NEAR(static_cast<double>(edit->GetValue()), static_cast<double>(c.read), 1e-9) << c.format;
    }
    // The value the text already shows changes nothing.
    int changes = 0;
    struct Sink : TObject {
        int* n;
        void Change(TObject*) { ++*n; }
    } sink;
    sink.n = &changes;
    // The handler is attached after the loop, so only the SetValue that follows can be counted.
    edit->OnChange = TNotifyEvent(&sink, &Sink::Change);
    edit->SetValue(edit->GetValue());
    EXPECT_EQ(changes, 0);
    edit->OnChange = TNotifyEvent();
}

TEST_F(KwEditTest, NumericEditKeepsTypedTextButReadsItInsideTheRangeAndCorrectsOnLeaving) {
    TForm* form = PlainForm();
    auto* edit = Place<TKwNumericEdit>(form, 8);
    auto* next = Place<TKwEdit>(form, 40);
    // Format, maximum and focus are in place before typing, so the text passes through three
    // stages: typed as it is, read within the range, and formatted when the edit is left.
    edit->SetDisplayFormat(",0;");
    edit->SetMax(5500);
    form->Show();
    edit->SetFocus();
    Settle();
    // The edit starts with "0". With all of it selected the first typed digit replaces it.
    edit->SelectAll();
    Type("6000");
    EXPECT_EQ(edit->Text(), "6000");
    // The value is brought down to the maximum for the caller while the typed text stays. 6000 in
    // the text reads 5500 and is replaced by "5,500" only when the focus leaves.
    EXPECT_EQ(edit->GetValue(), 5500);   // a default button's Enter reads a value in range
    next->SetFocus();
    Settle();
    EXPECT_EQ(edit->Text(), "5,500");

    // Letters never reach the text; a beep tells.
    edit->SetFocus();
    Settle();
    // The count of beeps runs on across tests, so the expectation below is relative to this
    // reading.
    const int beeps = GetMessageBeepCount();
    edit->SetSelStart(edit->Text().Length());
    // Both characters are refused: the letter because it is no part of a number, the point because
    // the edit takes whole numbers only until IntegersOnly is switched off below. Each refusal
    // beeps once, hence beeps + 2.
    Type("x.");
    EXPECT_EQ(edit->Text(), "5,500");
    EXPECT_EQ(GetMessageBeepCount(), beeps + 2);
    // With fractions allowed the first point is taken and the second refused, since a number has
    // one decimal point at most. The text becomes "5,500." and no longer.
    edit->SetIntegersOnly(false);
    edit->SetSelStart(edit->Text().Length());
    Type("..");
    EXPECT_EQ(edit->Text(), "5,500.");
}

TEST_F(KwEditTest, ARefusedCorrectionKeepsTheFocusAndTheTypedText) {
    TForm* form = PlainForm();
    auto* edit = Place<TKwNumericEdit>(form, 8);
    auto* next = Place<TKwEdit>(form, 40);
    edit->SetMin(10);
    edit->SetMax(20);
    // The handler is told what was typed and what it would be corrected to, and decides through
    // autoCorrect. Setting that to false refuses the correction.
    struct Sink : TObject {
        int calls = 0;
        long double entered = 0, adjusted = 0;
        void Range(TObject*, long double e, long double a, bool& autoCorrect) {
            ++calls;
            entered = e;
            adjusted = a;
            autoCorrect = false;
        }
    } sink;
    edit->OnRangeError = TKwRangeErrorEvent(&sink, &Sink::Range);
    form->Show();
    edit->SetFocus();
    Settle();
    edit->SelectAll();
    // 5 lies below the minimum of 10, so the range check on leaving offers 10, the nearer end of
    // the range, as the corrected value.
    Type("5");
    next->SetFocus();
    Settle();
    // Exactly one call: the focus coming back to the edit does not raise the question again.
    EXPECT_EQ(sink.calls, 1);
    EXPECT_EQ(sink.entered, 5);
    EXPECT_EQ(sink.adjusted, 10);
    EXPECT_TRUE(edit->Focused());
    EXPECT_EQ(edit->Text(), "5");
    // The refusal concerns the text alone. Reading the value still gives one within the range, 10,
    // while the edit goes on showing "5".
    EXPECT_EQ(edit->GetValue(), 10);
    edit->OnRangeError = TKwRangeErrorEvent();
}

TEST_F(KwEditTest, EmptyNumericEditReadsItsMinimumOrItsBlankValue) {
    TForm* form = PlainForm();
    auto* edit = Place<TKwNumericEdit>(form, 8);
    edit->SetMin(-5);
    edit->SetMax(5);
    // With blanks not allowed, an emptied edit counts as its minimum. It then also shows it,
    // "(5)", as the format it starts with puts negative numbers in parentheses.
    edit->SetText("");
    EXPECT_EQ(edit->GetValue(), -5);
    EXPECT_EQ(edit->Text(), "(5)");
    // Now the empty text may stay empty, and the value read comes from BlankValue, not from the
    // range.
    edit->SetAllowBlank(true);
    edit->SetBlankValue(3);
    edit->SetText("");
    EXPECT_EQ(edit->GetValue(), 3);
    EXPECT_EQ(edit->Text(), "");
}

TEST_F(KwEditTest, NumericEditLoadsItsValueInTheStoredFormatWithoutAChangeAndWritesNoText) {
    auto* form = NewForm<TEditsForm>(nullptr);
    FForm = form;
    // The resource gives the Value before the DisplayFormat, yet the grouped text appears, so the
    // format read later is applied to the value already held.
    EXPECT_EQ(form->PowerEdit->Text(), "1,500");
    EXPECT_EQ(form->PowerEdit->GetValue(), 1500);
    // Loading sets text and value, but this is not a change by the user or the program, so
    // OnChange stays silent although it is wired in the resource.
    EXPECT_EQ(form->Changes, 0);
    const std::string text = Written(form);
    EXPECT_NE(text.find("Value = 1500"), std::string::npos) << text;
    EXPECT_NE(text.find("DisplayFormat = ',0;'"), std::string::npos) << text;
    // The text follows from Value and DisplayFormat, which are both written. Text in the form as
    // well would be a second source for the same number.
    EXPECT_EQ(text.find("Text = '1,500'"), std::string::npos) << text;
}

// A value saved with its form comes back whole: the stored format shows the
// digits it showed before, not the value rounded by the format a new edit
// starts with (the value is read from the stream before the format).
TEST_F(KwEditTest, NumericEditSavedAndLoadedShowsTheDigitsOfItsOwnFormat) {
    // Each value needs the decimals of its own format. 4.25 passed through a format for whole
    // numbers would come back as 4, and 0.000012345 uses all nine decimals that its format allows.
    struct Case {
        const char* format;
        long double value;
        const char* shown;
    } cases[] = {
        {"0.##", 4.25L, "4.25"},
        {",0.0;-,0.0", -1234.5L, "-1,234.5"},
        {"0.###", 0.125L, "0.125"},
        {"0.#########", 0.000012345L, "0.000012345"},
    };
    for (const Case& c : cases) {
        TForm* form = PlainForm();
        auto* edit = Place<TKwNumericEdit>(form, 8);
        static_cast<TComponent*>(edit)->SetName("Amount");
        edit->SetIntegersOnly(false);
        edit->SetDisplayFormat(c.format);
        edit->SetValue(c.value);
        // Makes sure that the digits were right before saving, so a failure further down belongs
        // to the stream.
        ASSERT_EQ(edit->Text(), c.shown) << c.format;
        TForm* copy = PlainForm();
        ComponentFromText(ComponentToText(form), copy);
        auto* loaded = static_cast<TKwNumericEdit*>(copy->FindComponent("Amount"));
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->Text(), c.shown) << c.format;
        // The value is compared as well as the text, with a tolerance far below the last digit
        // shown, which is the ninth decimal.
        EXPECT_NEAR(static_cast<double>(loaded->GetValue()), static_cast<double>(c.value), 1e-12) << c.format;
    }
}

// --- memo --------------------------------------------------------------------------

TEST_F(KwEditTest, MemoReportsCaretLineAndColumnAndMovesThereOnRequest) {
    auto* form = NewForm<TEditsForm>(nullptr);
    FForm = form;
    form->Show();
    Settle();
    TKwMemo* memo = form->NotesMemo;
    std::vector<std::string> seen;
    struct Sink : TObject {
        std::vector<std::string>* seen;
        void LineCol(TObject*, int l, int c) { seen->push_back("L" + std::to_string(l) + "C" + std::to_string(c)); }
        void Clip(TObject*, bool sel, bool) { seen->push_back(sel ? "sel" : "nosel"); }
    } sink;
    sink.seen = &seen;
    memo->OnLineColChange = TLineColChangeEvent(&sink, &Sink::LineCol);
    memo->OnClipboardChange = TClipboardChangeEvent(&sink, &Sink::Clip);

    // Lines and columns count from 1. Setting the line puts the caret in its first column and
    // reports the new position first, then the clipboard state.
    memo->SetLine(2);
    EXPECT_EQ(memo->GetLine(), 2);
    EXPECT_EQ(memo->GetColumn(), 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"L2C1", "nosel"}));
    seen.clear();
    // "two two" has seven characters, so the caret has eight places in the line, columns 1 to 8.
    // Column 50 is not cut back to the last place but ignored, without an event.
    memo->SetColumn(50);   // beyond the line: nothing
    EXPECT_TRUE(seen.empty());
    memo->SetColumn(8);    // just after the last character of "two two"
    EXPECT_EQ(memo->GetColumn(), 8);
    EXPECT_EQ(seen, (std::vector<std::string>{"L2C8", "nosel"}));
    memo->JumpTo(3, 2);
    EXPECT_EQ(memo->GetLine(), 3);
    EXPECT_EQ(memo->GetColumn(), 2);
    // The memo has three lines. A request for the ninth leaves the caret where JumpTo put it.
    memo->SetLine(9);      // no such line
    EXPECT_EQ(memo->GetLine(), 3);
    // The sink and the list it fills are locals, so the memo lets go of both handlers before they
    // end.
    memo->OnLineColChange = TLineColChangeEvent();
    memo->OnClipboardChange = TClipboardChangeEvent();
}

TEST_F(KwEditTest, MemoWheelScrollsLinesAndStopsAtTheTop) {
    TForm* form = PlainForm();
    auto* memo = Place<TKwMemo>(form, 8);
    // At a height of 40 only a few of the lines are visible, so there is something to scroll.
    memo->SetBounds(8, 8, 150, 40);
    std::string text;
    for (int i = 0; i < 20; ++i) text += "line " + std::to_string(i) + "\r\n";
    memo->SetText(text.c_str());
    form->Show();
    memo->SetFocus();
    Settle();
    // Screen coordinates: the form stands at (100, 100), and 20 further right and down is inside
    // the memo, which covers 8 to 158 across and 8 to 48 down in the form.
    const POINT at{100 + 20, 100 + 20};
    InputMouseWheel(at, -WHEEL_DELTA);
    Settle();
    EXPECT_EQ(SendMessage(memo->Handle(), EM_GETFIRSTVISIBLELINE, 0, 0), 3);
    InputMouseWheel(at, 2 * WHEEL_DELTA);
    Settle();
    EXPECT_EQ(SendMessage(memo->Handle(), EM_GETFIRSTVISIBLELINE, 0, 0), 0);
}

// A program's wheel handler that leaves the turn unhandled leaves the memo
// (and the rich edit) to scroll by its own window; one that takes it stops it.
TEST_F(KwEditTest, AWheelTurnTheHandlerLeavesScrollsTheMemoByItsOwnWindow) {
    // A wheel handler whose answer is set by the case: it counts the call and reports the turn as
    // handled or not.
    struct Handler : TObject {
        bool take = false;
        int calls = 0;
        void Wheel(TObject*, TShiftState, int, TPoint, bool& handled) {
            ++calls;
            handled = take;
        }
    };
    struct Case {
        const char* name;
        std::function<TCustomMemo*(TForm*)> make;
        // Attaching the handler is a function of its own in each case because OnMouseWheel is set
        // through the concrete class, while the loop knows the control only as TCustomMemo.
        std::function<void(TCustomMemo*, TMouseWheelEvent)> hook;
        bool take;
        int firstLine;
    };
    auto memo = [](TForm* f) -> TCustomMemo* { return new TKwMemo(f); };
    auto rich = [](TForm* f) -> TCustomMemo* { return new TKwRichEdit(f); };
    // The static_cast is valid because each row of the table pairs this function with the one that
    // makes the same class. A new row has to keep the pair together.
    auto hookMemo = [](TCustomMemo* m, TMouseWheelEvent e) { static_cast<TKwMemo*>(m)->OnMouseWheel = e; };
    auto hookRich = [](TCustomMemo* m, TMouseWheelEvent e) { static_cast<TKwRichEdit*>(m)->OnMouseWheel = e; };
    // Three lines are what one notch scrolls when the control does it itself. 0 means that the
    // handler's answer stopped it.
    const Case cases[] = {
        {"memo, handler leaves it", memo, hookMemo, false, 3},
        {"memo, handler takes it", memo, hookMemo, true, 0},
        {"rich edit, handler leaves it", rich, hookRich, false, 3},
        {"rich edit, handler takes it", rich, hookRich, true, 0},
    };
    std::string text;
    for (int i = 0; i < 20; ++i) text += "line " + std::to_string(i) + "\r\n";
    for (const Case& c : cases) {
        TForm* form = PlainForm();
        TCustomMemo* m = c.make(form);
        // Place cannot be used here, since the class is chosen at run time, so parent and bounds
        // are set by hand.
        m->SetParent(form);
        m->SetBounds(8, 8, 150, 40);
        Handler handler;
        handler.take = c.take;
        c.hook(m, TMouseWheelEvent(&handler, &Handler::Wheel));
        form->Show();
        m->SetText(text.c_str());
        m->SetFocus();
        Settle();
        InputMouseWheel(POINT{100 + 20, 100 + 20}, -WHEEL_DELTA);
        Settle();
        // One call for one turn, also where the control goes on to scroll by itself: the scrolling
        // does not bring the turn back to the handler.
        EXPECT_EQ(handler.calls, 1) << c.name;
        EXPECT_EQ(SendMessage(m->Handle(), EM_GETFIRSTVISIBLELINE, 0, 0), c.firstLine) << c.name;
        // The handler is local to the loop body and the control is not, so the event is cleared
        // before the next round.
        c.hook(m, TMouseWheelEvent());
    }
}

TEST_F(KwEditTest, ReadOnlyMemoShowsTheReadOnlyColour) {
    TForm* form = PlainForm();
    auto* memo = Place<TKwMemo>(form, 8);
    memo->SetReadOnly(true);
    // The read-only colour is there before the form has been shown, so it does not depend on a
    // visible window.
    EXPECT_EQ(memo->Color(), clInfoBk);
    form->Show();
    // As with the plain edit, focus ranks above read-only unless the memo is told otherwise.
    memo->SetFocus();
    Settle();
    EXPECT_EQ(memo->Color(), clWindow);
}

}  // namespace

namespace {

TEST_F(KwEditTest, HotKeyEditIsFramedAndColouredByFocus) {
    TForm* form = PlainForm();
    auto* hotKey = Place<TKwHotKeyEdit>(form, 8);
    auto* other = Place<TKwEdit>(form, 40);
    // The height and colour a new hot-key edit starts with, before anything is set on it.
    EXPECT_EQ(hotKey->Height(), 21);
    EXPECT_EQ(hotKey->Color(), clWindow);
    hotKey->SetFocusColor(clAqua);
    form->Show();
    hotKey->SetFocus();
    Settle();
    EXPECT_EQ(hotKey->Color(), clAqua);
    other->SetFocus();
    Settle();
    EXPECT_EQ(hotKey->Color(), clWindow);
    // Makes the focus colour equal to the idle one again. The following SetColor then moves both
    // to yellow, the rule that the plain edit keeps too.
    hotKey->SetFocusColor(clWindow);
    hotKey->SetColor(clYellow);
    EXPECT_EQ(hotKey->FocusColor(), clYellow);
    EXPECT_EQ(hotKey->IdleColor(), clYellow);
}

// What the field shows is its state colour: disabled, its DisabledColor.
TEST_F(KwEditTest, HotKeyEditShowsItsDisabledColourWhileDisabled) {
    TForm* form = PlainForm();
    auto* hotKey = Place<TKwHotKeyEdit>(form, 8);
    hotKey->SetFrameVisible(true);
    hotKey->SetDisabledColor(clSilver);
    form->Show();
    Settle();
    const HWND wnd = form->Handle();
    // The probe lies 10 pixels in from the right edge, inside the field and clear of the frame and
    // of the text, which starts at the left.
    const int x = hotKey->Left() + hotKey->Width() - 10, y = hotKey->Top() + 10;
    auto rgb = [](TColor c) { return static_cast<COLORREF>(ColorToRGB(c)); };
    EXPECT_EQ(GetWindowPixel(wnd, x, y), rgb(clWindow));
    // Checked by pixel, there and back: the disabled colour is painted while the field is
    // disabled, and the window colour returns with enabling.
    hotKey->SetEnabled(false);
    Settle();
    EXPECT_EQ(GetWindowPixel(wnd, x, y), rgb(clSilver));
    hotKey->SetEnabled(true);
    Settle();
    EXPECT_EQ(GetWindowPixel(wnd, x, y), rgb(clWindow));
}

// The field is entered with a click, as any edit: it takes the focus, shows
// the focus colour and the hot frame, and records the keys then held down.
TEST_F(KwEditTest, HotKeyEditTakesTheFocusFromAClickAndRecordsTheKeys) {
    TForm* form = PlainForm();
    auto* hotKey = Place<TKwHotKeyEdit>(form, 8);
    auto* other = Place<TKwEdit>(form, 40);
    // The colours differ for each part and state: red for the frame at rest, blue for the hot
    // frame, aqua for the focused field. A pixel therefore tells which part was painted and in
    // which state.
    hotKey->SetFocusColor(clAqua);
    hotKey->SetFrameVisible(true);
    hotKey->SetFrameColor(clRed);
    hotKey->SetFrameHotTrack(true);
    hotKey->SetFrameHotColor(clBlue);
    form->Show();
    // With the focus on the other edit, only the click can bring it to the hot-key edit.
    other->SetFocus();
    Settle();
    auto click = [&](TControl* c) {
        const TPoint p = c->ClientToScreen(TPoint(20, 8));
        InputMouseMove(POINT{p.x, p.y});
        InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, true);
        InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, false);
        Settle();
    };
    const HWND wnd = form->Handle();
    const int y = hotKey->Top() + 10;
    auto rgb = [](TColor c) { return static_cast<COLORREF>(ColorToRGB(c)); };
    click(hotKey);
    // The mouse gone, the frame stays hot for the focus.
    const TPoint away = form->ClientToScreen(TPoint(250, 150));
    // Hot tracking reacts to the mouse and to the focus. With the pointer off the field, the blue
    // frame below can come only from the focus.
    InputMouseMove(POINT{away.x, away.y});
    Settle();
    ASSERT_TRUE(hotKey->Focused());
    EXPECT_EQ(hotKey->Color(), clAqua);
    // Cross-section from the left edge: the hot frame is two columns wide, and the third column
    // already belongs to the field in its focus colour.
    EXPECT_EQ(GetWindowPixel(wnd, hotKey->Left(), y), rgb(clBlue));
    EXPECT_EQ(GetWindowPixel(wnd, hotKey->Left() + 1, y), rgb(clBlue));
    EXPECT_EQ(GetWindowPixel(wnd, hotKey->Left() + 2, y), rgb(clAqua));

    // Both modifiers go down before K and come up after it, so the field sees the letter while
    // they are held.
    InputKey(VK_CONTROL, true);
    InputKey(VK_SHIFT, true);
    userinput::PressKey('K', 'K');
    InputKey(VK_SHIFT, false);
    InputKey(VK_CONTROL, false);
    Settle();
    EXPECT_EQ(hotKey->HotKeyText(), "Ctrl+Shift+K");

    click(other);
    InputMouseMove(POINT{away.x, away.y});
    Settle();
    EXPECT_FALSE(hotKey->Focused());
    EXPECT_EQ(hotKey->Color(), clWindow);
    // At rest the frame is one red column, and the second column shows the field's colour, where
    // the hot frame had its second line.
    EXPECT_EQ(GetWindowPixel(wnd, hotKey->Left(), y), rgb(clRed));
    EXPECT_EQ(GetWindowPixel(wnd, hotKey->Left() + 1, y), rgb(clWindow));
    // Leaving the field, and releasing the modifiers before that, does not clear the recorded
    // combination.
    EXPECT_EQ(hotKey->HotKeyText(), "Ctrl+Shift+K");
}

}  // namespace

namespace {

TEST_F(KwEditTest, ExpandEditWidensWhileFocusedOrAfterARightClick) {
    TForm* form = PlainForm();
    auto* edit = Place<TKwExpandEdit>(form, 8);
    auto* other = Place<TKwEdit>(form, 40);
    edit->SetWidth(60);
    edit->SetExpandOn(etFocus);
    edit->SetExpandedWidth(200);
    form->Show();
    edit->SetFocus();
    Settle();
    EXPECT_EQ(edit->Width(), 200);
    // The edit grows to the right: its left edge stays, so a point near that edge is inside it at
    // either width.
    EXPECT_EQ(edit->Left(), 8);
    other->SetFocus();
    Settle();
    EXPECT_EQ(edit->Width(), 60);

    edit->SetExpandOn(etMouseButton2Click);
    // Computed once for both clicks. The point is 10 pixels from the left edge, so it lies within
    // the edit at 60 as well as at 200.
    const TPoint p = edit->ClientToScreen(TPoint(10, 5));
    // The right click works as a switch: the first opens the edit to 200, the second closes it to
    // 60 again.
    for (int expected : {200, 60}) {
        InputMouseButton(POINT{p.x, p.y}, MouseButton::Right, true);
        InputMouseButton(POINT{p.x, p.y}, MouseButton::Right, false);
        Settle();
        FNow += 1000;
        EXPECT_EQ(edit->Width(), expected);
    }
    // An expanded width of 0 means no expanding. The trigger is set to focus again, and still the
    // edit keeps its 60 when it gets the focus.
    edit->SetExpandedWidth(0);
    edit->SetExpandOn(etFocus);
    // The focus goes elsewhere first, so the SetFocus that follows is a real entry and would set
    // off the trigger.
    other->SetFocus();
    edit->SetFocus();
    Settle();
    EXPECT_EQ(edit->Width(), 60);
}

// An expand edit widened while the program switches expanding off (no
// trigger, or no width) still narrows when the user leaves it, and gives the
// neighbour it covered the clicks again.
TEST_F(KwEditTest, AnExpandEditWhoseExpandingIsSwitchedOffWhileWideNarrowsOnLeaving) {
    // Two ways of switching expanding off. Either takes away a condition that the narrowing could
    // rest on, so the edit must remember that it is wide independently of both.
    const std::function<void(TKwExpandEdit*)> switchOffs[] = {
        [](TKwExpandEdit* e) { e->SetExpandOn(etNone); },
        [](TKwExpandEdit* e) { e->SetExpandedWidth(0); },
    };
    for (const auto& switchOff : switchOffs) {
        TForm* form = PlainForm();
        auto* edit = Place<TKwExpandEdit>(form, 8);
        auto* neighbour = Place<TKwEdit>(form, 8);
        auto* other = Place<TKwEdit>(form, 60);
        edit->SetWidth(60);
        // The neighbour starts at 100 in the same row. Clear of the edit at its width of 60, it is
        // covered when the edit is 200 wide and reaches from 8 to 208.
        neighbour->SetLeft(100);
        edit->SetExpandOn(etFocus);
        edit->SetExpandedWidth(200);
        form->Show();
        other->SetFocus();
        Settle();
        const auto click = [&](TControl* c) {
            const TPoint p = c->ClientToScreen(TPoint(10, 8));
            InputMouseMove(POINT{p.x, p.y});
            InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, true);
            InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, false);
            Settle();
            FNow += 1000;
        };
        click(edit);
        ASSERT_EQ(edit->Width(), 200);
        // Happens while the edit is open and focused. It need not narrow here: the checks come
        // after the user has left it.
        switchOff(edit);
        click(other);
        EXPECT_EQ(edit->Width(), 60);
        EXPECT_FALSE(edit->Expanded());
        // The point clicked is 10 pixels into the neighbour, x = 110 in the form, which the wide
        // edit covered. The neighbour gets the focus only if the edit has really given the area
        // back.
        click(neighbour);
        EXPECT_TRUE(neighbour->Focused());
    }
}

// An edit that narrows back gives the neighbour it covered its own picture
// again, also where the form clips its children: the expand edit opened by a
// click and closed by Tab, and a plain edit brought to the front and resized.
TEST_F(KwEditTest, AnEditThatNarrowsLeavesNoPictureOnTheNeighbourItUncovers) {
    TForm* form = PlainForm();
    auto* plain = Place<TKwEdit>(form, 40);   // first in the tab order: the form opens on it
    auto* edit = Place<TKwExpandEdit>(form, 8);
    auto* neighbour = new TPanel(form);
    neighbour->SetParent(form);
    // Without bevel and caption the panel is one yellow area, so a pixel of another colour on it
    // must come from an edit.
    neighbour->SetBevelOuter(bvNone);
    neighbour->SetCaption("");
    neighbour->SetColor(clYellow);
    // The panel covers 80 to 230 across and 4 to 68 down, beside both edits. At a width of 60 they
    // end at 68 and do not touch it; at 200 they reach 208 and lie across it.
    neighbour->SetBounds(80, 4, 150, 64);
    neighbour->BringToFront();
    edit->SetWidth(60);
    edit->SetText("TB-127 thermoelectric module, batch 42");
    edit->SetExpandOn(etFocus);
    edit->SetExpandedWidth(200);
    plain->SetWidth(60);
    plain->SetText("a plain edit's long text over the neighbour");
    form->Show();
    Settle();
    const HWND wnd = form->Handle();
    // Counts the pixels within the panel's bounds that are not yellow. 0 means that the panel
    // shows its own picture whole. While an edit lies over it, the count is the part covered.
    auto staleOnNeighbour = [&] {
        int stale = 0;
        for (int y = neighbour->Top(); y < neighbour->Top() + neighbour->Height(); ++y)
            for (int x = neighbour->Left(); x < neighbour->Left() + neighbour->Width(); ++x)
                if (GetWindowPixel(wnd, x, y) != static_cast<COLORREF>(ColorToRGB(clYellow))) ++stale;
        return stale;
    };
    // The starting state must be clean, or the later counts could not be put down to the edits.
    ASSERT_EQ(staleOnNeighbour(), 0);

    const TPoint p = edit->ClientToScreen(TPoint(10, 5));
    InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, true);
    InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, false);
    Settle();
    ASSERT_EQ(edit->Width(), 200);
    EXPECT_GT(staleOnNeighbour(), 0);   // the open edit lies over it
    // Tab takes the focus away from the expand edit, which closes it, and the area it uncovers has
    // to be painted again by the panel.
    Key(VK_TAB);
    ASSERT_EQ(edit->Width(), 60);
    EXPECT_EQ(staleOnNeighbour(), 0) << "the expand edit closed by Tab";
    // The key goes to the control that Tab moved to. Its repaint and that of the whole form must
    // not bring back an old picture.
    Type("7");
    form->Invalidate();
    Settle();
    EXPECT_EQ(staleOnNeighbour(), 0) << "after typing and a repaint of the form";

    // The plain edit does not expand by itself, so the test raises it above the panel and sets the
    // widths. This checks the uncovering for an ordinary change of size.
    plain->BringToFront();
    plain->SetWidth(200);
    Settle();
    EXPECT_GT(staleOnNeighbour(), 0);
    plain->SetWidth(60);
    Settle();
    EXPECT_EQ(staleOnNeighbour(), 0) << "the plain edit brought to the front and narrowed";
    // Keeps a picture of the form in the temporary directory, and only when a check has failed.
    if (HasFailure()) SaveWindowToPng(wnd, (std::filesystem::temp_directory_path() / "narrowed.png").string().c_str());
}


// --- rich edit ---------------------------------------------------------------------

class TRichForm : public TForm {
    KW_CLASS(TRichForm, TForm)
public:
    explicit TRichForm(TComponent* AOwner) : TForm(AOwner) {}
    // Notes carries the present framing properties and Older the obsolete ones. Other is a plain
    // edit that can take the focus from both.
    TKwRichEdit* Notes = nullptr;
    TKwRichEdit* Older = nullptr;
    TKwEdit* Other = nullptr;
};

KW_IMPLEMENT_CLASS(TRichForm)
void TRichForm::DescribeClass(TClassBuilder<TRichForm>& c) {
    // As in the first form, these names must match the objects in the resource text.
    c.Field("Notes", &TRichForm::Notes);
    c.Field("Older", &TRichForm::Older);
    c.Field("Other", &TRichForm::Other);
}

// The order of lines counts here as well. Notes has FrameHotTrack before FrameSides and no
// FrameVisible line at all, so its visible frame has to come from the hot tracking. In Older,
// FrameFlat comes before FrameFocusStyle, whose fsRaised then replaces the hot style set by
// FrameFlat.
const bool gRichFormResource = RegisterFormResource("TRichForm", R"(object RichForm: TRichForm
  Left = 60
  Top = 60
  BorderStyle = bsNone
  ClientWidth = 320
  ClientHeight = 200
  object Notes: TKwRichEdit
    Left = 10
    Top = 10
    Width = 200
    Height = 60
    FrameColor = clRed
    FrameHotColor = clBlue
    FrameHotTrack = True
    FrameSides = [sdLeft, sdTop]
    ReadOnlyColor = clYellow
    TabOnEnter = True
    TabOrder = 0
  end
  object Older: TKwRichEdit
    Left = 10
    Top = 80
    Width = 200
    Height = 40
    FrameFlat = True
    FrameFocusStyle = fsRaised
    FrameFlatStyle = fsFlat
    TabOrder = 1
  end
  object Other: TKwEdit
    Left = 10
    Top = 130
    Width = 100
    Height = 21
    TabOrder = 2
  end
end
)");

// Loads through Lines, the way a program does. The length is passed with the data, so the string
// is taken whole and not up to a first zero byte. The edit must not be in plain-text mode, or the
// RTF would be loaded as text.
void LoadRtf(TKwRichEdit* edit, const std::string& rtf) {
    TStringStream in(AnsiString(rtf.data(), static_cast<int>(rtf.size())));
    edit->Lines()->LoadFromStream(&in);
}

TEST_F(KwEditTest, RichEditGivesItsContentAsTheRtfTheWindowWritesWithNothingAdded) {
    TForm* form = PlainForm();
    auto* edit = Place<TKwRichEdit>(form, 8);
    form->Show();
    // Two paragraphs that differ in several ways: plain and bold in the first font, then italic
    // red in the second font at \fs28. Each of these is looked for again after the round trip.
    LoadRtf(edit, R"({\rtf1\ansi{\fonttbl{\f0 Arial;}{\f1 Courier New;}}{\colortbl;\red255\green0\blue0;})"
                  R"(\f0\fs20 plain \b bold\b0\par \f1\fs28\cf1\i red italic\i0\cf0})");
    const AnsiString rtf = edit->GetRtfData();
    // Copied with its length, so that nothing after a possible zero byte would go unnoticed.
    const std::string data(rtf.c_str(), static_cast<size_t>(rtf.Length()));
    ASSERT_EQ(data.rfind("{\\rtf", 0), 0u);
    // The document's own end, with no line break gained after it.
    ASSERT_GE(data.size(), 5u);
    EXPECT_EQ(data.substr(data.size() - 5), "\r\n}\r\n");

    // What it says is the content: text, paragraphs and formats read back.
    RichText back;
    ASSERT_TRUE(RtfRead(data, back).ok);
    // Offsets used below: "plain " takes 0 to 5, "bold" 6 to 9, the line break 10 and 11, and "red
    // italic" starts at 12. Position 7 is therefore inside the bold word and 13 inside the red
    // one.
    EXPECT_EQ(back.text, "plain bold\r\nred italic");
    const RichCharFormat fallback;
    EXPECT_FALSE(RichFormatAt(back, 0, fallback).bold);
    EXPECT_TRUE(RichFormatAt(back, 7, fallback).bold);
    const RichCharFormat& red = RichFormatAt(back, 13, fallback);
    EXPECT_EQ(red.face, "Courier New");
    // Sizes are kept in half points, as RTF writes them: \fs28 is 14 points.
    EXPECT_EQ(red.halfPoints, 28);
    EXPECT_TRUE(red.italic);
    EXPECT_FALSE(red.autoColor);
    // The colour value has red in its lowest byte, so \red255\green0\blue0 reads as 0x0000FF.
    EXPECT_EQ(red.color, 0x0000FFu);

    // Written again, the same RTF comes back byte for byte.
    LoadRtf(edit, data);
    EXPECT_EQ(edit->GetRtfData(), rtf);

    // RTF even while the lines load and save plain text.
    edit->SetPlainText(true);
    EXPECT_EQ(edit->GetRtfData(), rtf);
    edit->SetPlainText(false);

    // An empty edit still gives a whole document.
    edit->Clear();
    const AnsiString empty = edit->GetRtfData();
    RichText none;
    ASSERT_TRUE(RtfRead(std::string(empty.c_str(), static_cast<size_t>(empty.Length())), none).ok);
    EXPECT_EQ(none.text, "");
}

TEST_F(KwEditTest, RichEditReportsItsCaretAndTheSelectionMadeWithTheMouse) {
    TForm* form = PlainForm();
    auto* edit = Place<TKwRichEdit>(form, 8);
    edit->SetBounds(8, 8, 200, 60);
    form->Show();
    edit->SetText("first line\r\nsecond");
    edit->SetFocus();
    Settle();
    std::vector<std::string> seen;
    struct Sink : TObject {
        std::vector<std::string>* seen;
        void LineCol(TObject*, int l, int c) { seen->push_back("L" + std::to_string(l) + "C" + std::to_string(c)); }
        void Clip(TObject*, bool sel, bool) { seen->push_back(sel ? "sel" : "nosel"); }
    } sink;
    sink.seen = &seen;
    edit->OnLineColChange = TLineColChangeEvent(&sink, &Sink::LineCol);
    edit->OnClipboardChange = TClipboardChangeEvent(&sink, &Sink::Clip);

    // The rich edit reports more than the memo does: moving the caret is a change of selection
    // here, which sends its clipboard state ahead of the position.
    edit->SetLine(2);
    EXPECT_EQ(edit->GetLine(), 2);
    EXPECT_EQ(edit->GetColumn(), 1);
    // The caret move is a selection change too (its own clipboard state first).
    EXPECT_EQ(seen, (std::vector<std::string>{"nosel", "L2C1", "nosel"}));
    // "second" has six characters, so 7 is its last caret place and the 8 tried next is ignored
    // without an event.
    edit->SetColumn(7);   // after "second"
    EXPECT_EQ(edit->GetColumn(), 7);
    seen.clear();
    edit->SetColumn(8);   // past the end of the line: nothing
    EXPECT_TRUE(seen.empty());

    // A drag over the top line selects: the clipboard state says so.
    seen.clear();
    // Screen coordinates: form at 100, edit at 8, then 4 or 60 pixels into the edit and 6 down,
    // which is in the top visible line.
    const POINT from{100 + 8 + 4, 100 + 8 + 6};
    const POINT to{100 + 8 + 60, 100 + 8 + 6};
    InputMouseButton(from, MouseButton::Left, true);
    InputMouseMove(to);
    InputMouseButton(to, MouseButton::Left, false);
    Settle();
    EXPECT_GT(edit->SelLength(), 0);
    // The list must not be empty, or back() on the next line would be undefined.
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), "sel");
    // "first line" has ten characters and the line break two, so the second line begins at 12. The
    // drag began at the left end of that line.
    EXPECT_EQ(edit->SelStart(), 12);   // "second", scrolled to the top by SetLine
    EXPECT_EQ(edit->GetLine(), 2);
    edit->OnLineColChange = TLineColChangeEvent();
    edit->OnClipboardChange = TClipboardChangeEvent();
}

TEST_F(KwEditTest, DisablingTheFocusedRichEditMovesTheFocusAwayAndShowsTheDisabledColour) {
    TForm* form = PlainForm();
    auto* edit = Place<TKwRichEdit>(form, 8);
    auto* other = Place<TKwEdit>(form, 90);
    form->Show();
    edit->SetFocus();
    Settle();
    ASSERT_TRUE(edit->Focused());
    edit->SetDisabledColor(clSilver);
    // The edit has the focus at this moment. A disabled window cannot take keys, so the focus must
    // be gone afterwards.
    edit->SetEnabled(false);
    Settle();
    EXPECT_FALSE(edit->Focused());
    EXPECT_EQ(edit->Color(), clSilver);
    // Looks at the window's own style bit and not only at the control's property, as this bit is
    // what makes Windows refuse input.
    EXPECT_TRUE(GetWindowLong(edit->Handle(), GWL_STYLE) & WS_DISABLED);
    // Keys no longer reach it.
    other->SetFocus();
    Settle();
    edit->SetEnabled(true);
    Settle();
    EXPECT_FALSE(GetWindowLong(edit->Handle(), GWL_STYLE) & WS_DISABLED);
    // Enabled and not focused, the edit is back to its own colour, and the silver has left no
    // trace in it.
    EXPECT_EQ(edit->Color(), clWindow);
    edit->SetFocus();
    Settle();
    EXPECT_TRUE(edit->Focused());
}

TEST_F(KwEditTest, RichEditStreamsItsFramingBothWaysAndReadsTheObsoleteProperties) {
    auto* form = NewForm<TRichForm>(nullptr);
    FForm = form;
    TKwRichEdit* notes = form->Notes;
    EXPECT_EQ(notes->FrameColor(), clRed);
    EXPECT_EQ(notes->FrameHotColor(), clBlue);
    EXPECT_TRUE(notes->FrameHotTrack());
    // The resource does not say so; visibility comes with FrameHotTrack = True.
    EXPECT_TRUE(notes->FrameVisible());
    EXPECT_EQ(notes->FrameSides(), (TSides{sdLeft, sdTop}));   // streamed sides stay while loading
    EXPECT_EQ(notes->ReadOnlyColor(), clYellow);
    EXPECT_TRUE(notes->TabOnEnter());
    TKwRichEdit* older = form->Older;
    EXPECT_TRUE(older->FrameHotTrack());
    EXPECT_EQ(older->FrameStyle(), fsStatus);
    EXPECT_EQ(older->FrameHotStyle(), fsRaised);   // FrameFocusStyle comes after FrameFlat

    // Disabled before saving, so the edit shows a state colour at that moment, which must not end
    // up in the form.
    older->SetEnabled(false);
    const std::string text = Written(form);
    const size_t at = text.find("object Notes: TKwRichEdit");
    const size_t olderAt = text.find("object Older: TKwRichEdit");
    ASSERT_NE(at, std::string::npos);
    ASSERT_NE(olderAt, std::string::npos);
    // Notes is written before Older, so the text between the two headings belongs to Notes alone.
    // A line found there cannot come from another control.
    const std::string notesText = text.substr(at, olderAt - at);
    const std::string olderText = text.substr(olderAt);
    for (const char* line : {"FrameColor = clRed", "FrameHotColor = clBlue", "FrameHotTrack = True",
                             "FrameSides = [sdLeft, sdTop]", "FrameVisible = True", "ReadOnlyColor = clYellow",
                             "TabOnEnter = True"})
        EXPECT_NE(notesText.find(line), std::string::npos) << line;
    for (const char* obsolete : {"FrameFlat", "FrameFocusStyle"})
        EXPECT_EQ(text.find(obsolete), std::string::npos) << obsolete;
    // The search ends at the first "end", so it does not run on into the object that follows. The
    // blanks before Color keep longer names that end in Color, such as FrameColor, from matching.
    EXPECT_EQ(olderText.substr(0, olderText.find("end")).find("  Color ="), std::string::npos);

    // And read back into a fresh form, the same values.
    auto* again = new TRichForm(nullptr);
    FOwned.push_back(again);
    // The text just written serves as the form's description in the second direction. Reading it
    // binds the pointer members again, which the checks below rely on.
    ComponentFromText(text, again);
    EXPECT_EQ(again->Notes->FrameHotColor(), clBlue);
    EXPECT_EQ(again->Notes->FrameSides(), (TSides{sdLeft, sdTop}));
    // The raised style now comes from the present property name, as the obsolete one is no longer
    // in the text.
    EXPECT_EQ(again->Older->FrameHotStyle(), fsRaised);
    EXPECT_FALSE(again->Older->Enabled());
}

TEST_F(KwEditTest, RichEditFramePixelsFollowTheState) {
    auto* form = NewForm<TRichForm>(nullptr);
    FForm = form;
    form->Show();
    Settle();
    form->Other->SetFocus();   // at rest: the form came up with the notes focused
    Settle();
    TKwRichEdit* notes = form->Notes;
    // The resource limits the frame to the left and the top. The test puts it on all sides before
    // comparing the states.
    notes->SetFrameSides(AllSides);
    const HWND wnd = form->Handle();
    // The probe row lies halfway down the 60 pixels of height, so the two columns read are the
    // left frame line and the one beside it, away from corners.
    const int x = notes->Left(), y = notes->Top() + 30;
    auto at = [&](int dx) { return GetWindowPixel(wnd, x + dx, y); };
    auto rgb = [](TColor c) { return static_cast<COLORREF>(ColorToRGB(c)); };
    struct Case {
        const char* state;
        std::function<void()> enter;
        TColor outer, inner;
    };
    // The steps build on each other: each starts from the state the one before it left, so their
    // order matters. The read-only step has to move the focus away itself, and the disabled step
    // first takes the read-only setting back.
    const std::vector<Case> cases = {
        // At rest: the flat frame, one line in the frame colour, then the edit's colour.
        {"idle", [] {}, clRed, clWindow},
        // Focused with hot tracking: the bold flat frame, two lines in the hot colour.
        {"focused", [&] { notes->SetFocus(); }, clBlue, clBlue},
        // Read-only and not focused: the frame at rest around the read-only colour.
        {"read-only", [&] { form->Other->SetFocus(); notes->SetReadOnly(true); }, clRed, clYellow},
        {"disabled", [&] { notes->SetReadOnly(false); notes->SetEnabled(false); }, clRed, clBtnFace},
    };
    for (const Case& c : cases) {
        c.enter();
        Settle();
        EXPECT_EQ(at(0), rgb(c.outer)) << c.state;
        EXPECT_EQ(at(1), rgb(c.inner)) << c.state;
    }
}

}  // namespace

#include "controls/KwChkLst.h"
#include "controls/KwCmboBx.h"
#include "controls/KwLstBox.h"
#include "controls/KwPanel.h"
#include "controls/KwPopups.h"
#include "controls/KwSpin.h"
#include "controls/KwStatus.h"
#include "controls/KwToolbar.h"

namespace {

// Input-method, 3D-parent and OEM settings do nothing here, but forms written
// elsewhere carry them: each control that publishes them loads them, keeps
// them and writes them back, and writes nothing while they hold their defaults.
TEST(KwInertSettings, FormsCarryingThemLoadAndWriteThemBack) {
    // The lists name the lines that each group of controls is checked with. Values are chosen to
    // differ from the defaults, since a default would not be written back and the search would
    // fail.
    const std::vector<std::string> edit = {"ImeMode = imDisable", "ImeName = 'Pinyin'", "OEMConvert = True",
                                           "ParentCtl3D = False"};
    const std::vector<std::string> list = {"ImeMode = imClose", "ImeName = 'Kana'", "ParentCtl3D = False"};
    const std::vector<std::string> panel = {"ParentCtl3D = False"};
    // The class name goes into the heading of the text, and the function makes the object that the
    // text is read into, so both must name the same class.
    struct Case {
        const char* className;
        std::function<TComponent*()> make;
        std::vector<std::string> lines;
    } cases[] = {
        {"TKwEdit", [] { return new TKwEdit(nullptr); }, edit},
        {"TKwMaskEdit", [] { return new TKwMaskEdit(nullptr); }, edit},
        {"TKwNumericEdit", [] { return new TKwNumericEdit(nullptr); }, edit},
        {"TKwSpinEdit", [] { return new TKwSpinEdit(nullptr); }, edit},
        {"TKwDateTimeEdit", [] { return new TKwDateTimeEdit(nullptr); }, {"ImeMode = imOpen", "OEMConvert = True"}},
        {"TKwColorEdit", [] { return new TKwColorEdit(nullptr); }, {"ImeMode = imOpen", "ImeName = 'Kana'"}},
        {"TKwListBox", [] { return new TKwListBox(nullptr); }, list},
        {"TKwTabbedListBox", [] { return new TKwTabbedListBox(nullptr); }, list},
        {"TKwEditListBox", [] { return new TKwEditListBox(nullptr); }, list},
        {"TKwCheckList", [] { return new TKwCheckList(nullptr); }, list},
        {"TKwFontListBox", [] { return new TKwFontListBox(nullptr); }, panel},
        {"TKwComboBox", [] { return new TKwComboBox(nullptr); }, list},
        {"TKwMRUComboBox", [] { return new TKwMRUComboBox(nullptr); }, list},
        {"TKwImageComboBox", [] { return new TKwImageComboBox(nullptr); }, list},
        {"TKwColorComboBox", [] { return new TKwColorComboBox(nullptr); }, panel},
        {"TKwSpinButtons", [] { return new TKwSpinButtons(nullptr); }, panel},
        {"TKwPanel", [] { return new TKwPanel(nullptr); }, panel},
        {"TKwGroupBox", [] { return new TKwGroupBox(nullptr); }, panel},
        {"TKwStatusBar", [] { return new TKwStatusBar(nullptr); }, panel},
        {"TKwToolbar", [] { return new TKwToolbar(nullptr); }, panel},
    };
    for (const Case& c : cases) {
        // The first half of the rule: an object as created holds the defaults and must not mention
        // these settings.
        std::unique_ptr<TComponent> fresh(c.make());
        const std::string plain = ComponentToText(fresh.get());
        for (const char* name : {"ImeMode", "ImeName", "OEMConvert", "ParentCtl3D"})
            EXPECT_EQ(plain.find(name), std::string::npos) << c.className << " writes a default " << name;

        // Builds a small form text by hand, for instance "object Carrier: TKwPanel", a line "
        // ParentCtl3D = False" and "end".
        std::string text = std::string("object Carrier: ") + c.className + "\n";
        for (const std::string& line : c.lines) text += "  " + line + "\n";
        text += "end\n";
        std::unique_ptr<TComponent> loaded(c.make());
        try {
            // A property that the class does not publish makes the reader throw. That is recorded
            // as a failure of this class, and the loop goes on, so the others are still checked.
            ComponentFromText(text, loaded.get());
        } catch (const Exception& e) {
            ADD_FAILURE() << c.className << ": " << e.what();
            continue;
        }
        // The second half of the rule: each line put in must come out again in the same words.
        const std::string written = ComponentToText(loaded.get());
        for (const std::string& line : c.lines)
            EXPECT_NE(written.find(line), std::string::npos) << c.className << " lost " << line << ":\n" << written;
    }
}

}  // namespace

namespace {

struct HoverLog : TObject {
    // Labels for the senders, filled in by the test before the mouse moves. An unlisted sender
    // would be logged with an empty label and so would not match an expected entry.
    std::map<TObject*, std::string> names;
    std::vector<std::string> events;
    void Entered(TObject* Sender) { events.push_back(names[Sender] + " enter"); }
    void Left(TObject* Sender) { events.push_back(names[Sender] + " leave"); }
};

// A control is entered and left as a whole: the pointer going from the text
// of a framed edit onto its drop button, or from a combo's edit field onto
// its button, stays over the control, which stays hot.
TEST_F(KwEditTest, TheMouseEntersAndLeavesAFramedEditOrAComboAsAWhole) {
    TForm* form = PlainForm();
    Place<TKwEdit>(form, 150);   // takes the focus, so that only the mouse makes the others hot
    auto* edit = Place<TKwEdit>(form, 8);
    edit->SetWidth(150);
    edit->SetDropButtonVisible(true);
    edit->SetFlatButtons(true);
    edit->SetFrameColor(clRed);
    edit->SetFrameHotTrack(true);
    edit->SetFrameHotColor(clBlue);
    auto* combo = Place<TKwComboBox>(form, 60);
    combo->SetStyle(csDropDown);
    HoverLog log;
    // Both controls share one log, so an event of the wrong control would show in the list too.
    log.names = {{edit, "edit"}, {combo, "combo"}};
    for (TControl* c : std::initializer_list<TControl*>{edit, combo}) {
        c->OnMouseEnter = TNotifyEvent(&log, &HoverLog::Entered);
        c->OnMouseLeave = TNotifyEvent(&log, &HoverLog::Left);
    }
    form->Show();
    Settle();
    // Takes form coordinates and lets the messages run after each move, so that each step is a
    // separate mouse move to the controls.
    auto moveTo = [&](int x, int y) {
        const TPoint p = form->ClientToScreen(TPoint(x, y));
        InputMouseMove(POINT{p.x, p.y});
        Settle();
    };
    const HWND wnd = form->Handle();
    const COLORREF blue = static_cast<COLORREF>(ColorToRGB(clBlue));
    const int frameY = edit->Top() + edit->Height() / 2;
    // Starts outside both controls, so that the first step into the edit counts as entering it.
    moveTo(250, 120);
    // Walks through the edit in steps of 4 pixels. At left 8 and width 150 the steps go from 18 to
    // 154, across the text and well into the button at the right end, so the border between the
    // two is crossed on the way.
    for (int x = edit->Left() + 10; x < edit->Left() + edit->Width(); x += 4) moveTo(x, frameY);
    EXPECT_EQ(GetWindowPixel(wnd, edit->Left(), frameY), blue) << "hot over the drop button";
    // A single entry shows that crossing onto the button gave neither a leave nor a second enter.
    EXPECT_EQ(log.events, (std::vector<std::string>{"edit enter"}));
    moveTo(250, 120);
    EXPECT_EQ(log.events, (std::vector<std::string>{"edit enter", "edit leave"}));
    // The check for blue is repeated with the pointer gone, which shows that the colour above came
    // from the hover.
    EXPECT_NE(GetWindowPixel(wnd, edit->Left(), frameY), blue);

    log.events.clear();
    const int comboY = combo->Top() + combo->Height() / 2;
    moveTo(combo->Left() + 10, comboY);
    EXPECT_EQ(log.events, (std::vector<std::string>{"combo enter"})) << "over the edit field";
    // The same walk over the combo, whose edit field is a part of its own. The events must still
    // come from the combo as a whole, and once only.
    for (int x = combo->Left() + 10; x < combo->Left() + combo->Width(); x += 4) moveTo(x, comboY);
    EXPECT_EQ(log.events, (std::vector<std::string>{"combo enter"})) << "over the button";
    moveTo(250, 120);
    EXPECT_EQ(log.events, (std::vector<std::string>{"combo enter", "combo leave"}));
}

}  // namespace

namespace {

// Watches both ends of a refused validation: the event that may give the message, and the
// application's exception handler, where the resulting error arrives.
struct ValidateWatch : TObject {
    int errors = 0, shown = 0;
    AnsiString message;
    void Error(TObject*, AnsiString& ErrorMsg) {
        ++errors;
        ErrorMsg = message;
    }
    void Shown(TObject*, Exception* E) {
        ++shown;
        // The text is copied, because the exception object does not outlast its handling.
        last = E->Message;
    }
    AnsiString last;
};

// The masked edit takes only what its mask allows, keeps the literals in
// place and, left with a position to fill still empty, asks OnValidateError
// and keeps the focus; the handler's message is the error shown.
TEST_F(KwEditTest, AMaskedEditTakesOnlyWhatItsMaskAllowsAndValidatesOnLeaving) {
    TForm* form = PlainForm();
    auto* code = Place<TKwMaskEdit>(form, 8);
    auto* other = Place<TKwEdit>(form, 40);
    // Three required digits. The second part of the mask keeps literals in Text, and the third is
    // the character shown for a position not yet filled.
    code->SetEditMask("000;1;_");
    ValidateWatch watch;
    code->OnValidateError = TKwValidateErrorEvent(&watch, &ValidateWatch::Error);
    // The application object outlives the test, so its handler is kept here and put back at the
    // end. Otherwise it would go on pointing to the local watch.
    auto oldHandler = Application->OnException;
    Application->OnException = TExceptionEvent(&watch, &ValidateWatch::Shown);
    form->Show();
    code->SetFocus();
    Settle();
    EXPECT_EQ(code->EditText(), "___");
    Type("a");
    EXPECT_EQ(code->EditText(), "___") << "a letter where a digit must go";
    Type("12");
    EXPECT_EQ(code->EditText(), "12_");
    // "12_" has an open position, so Tab is refused: one call of the event, one error shown, and
    // the focus stays.
    Key(VK_TAB);
    EXPECT_EQ(watch.errors, 1);
    EXPECT_EQ(watch.shown, 1);
    EXPECT_TRUE(code->Focused()) << "the incomplete text keeps the focus";
    EXPECT_FALSE(other->Focused());
    // The caret is still at the third position after the refusal, so one digit completes the text
    // to "123" and the next Tab passes without another error.
    Type("3");
    EXPECT_EQ(code->Text(), "123");
    Key(VK_TAB);
    EXPECT_EQ(watch.errors, 1);
    EXPECT_TRUE(other->Focused());

    // Literals stay where they are; the handler's message is the error shown.
    code->SetText("");
    // This mask has a literal in the middle, leaves literals out of Text through the 0, and shows
    // open positions as asterisks.
    code->SetEditMask("00-00;0;*");
    EXPECT_EQ(code->EditText(), "**-**");
    watch.message = "Give the four digits of the batch";
    code->SetFocus();
    Settle();
    // The letter is refused without using up a position, so the 7 lands in the second place and
    // not the third.
    Type("4x7");
    EXPECT_EQ(code->EditText(), "47-**");
    // Backspace empties the second place and moves the caret back to it, and the 5 fills it again.
    Key(VK_BACK, '\b');
    Type("5");
    EXPECT_EQ(code->EditText(), "45-**");
    Key(VK_TAB);
    EXPECT_EQ(watch.errors, 2);
    EXPECT_EQ(watch.last, "Give the four digits of the batch");
    EXPECT_TRUE(code->Focused());
    // The caret passes over the hyphen by itself: typing goes on with 6 and 7 in the places after
    // it.
    Type("67");
    EXPECT_EQ(code->Text(), "4567") << "the literal is left out of Text";
    Key(VK_TAB);
    EXPECT_TRUE(other->Focused());
    Application->OnException = oldHandler;
}

}  // namespace

namespace {

// A frame controller that owns the drop button's look owns its storing too:
// the colour and date edits write FlatButtons and FlatButtonColor only while
// no controller sets them for them.
TEST(KwEditStream, FlatButtonsAreWrittenOnlyWhileNoControllerOwnsThem) {
    const std::function<TKwCustomEdit*(TComponent*)> makes[] = {
        [](TComponent* o) -> TKwCustomEdit* { return new TKwColorEdit(o); },
        [](TComponent* o) -> TKwCustomEdit* { return new TKwDateTimeEdit(o); },
    };
    // Controlled says whether the controller is attached, Owned what it may set, and Written the
    // result expected. In the first row Owned is not applied, as there is no controller. The last
    // row has one that is limited to fcpColor, so the button settings remain the edit's own and
    // are written.
    const struct {
        bool Controlled;
        TKwFrameControllerNotifications Owned;
        bool Written;
    } cases[] = {
        {false, AllFrameControllerNotifications(), true},
        {true, AllFrameControllerNotifications(), false},
        {true, TKwFrameControllerNotifications{fcpColor}, true},
    };
    for (const auto& make : makes)
        for (const auto& c : cases) {
            // The form owns the edit and the controller made below. Being local to the loop body,
            // it takes both with it before the next case starts.
            TForm form(nullptr);
            static_cast<TComponent&>(form).SetName("Host");
            TKwCustomEdit* edit = make(&form);
            SCOPED_TRACE(testing::Message() << edit->ClassName().c_str() << " controlled " << c.Controlled);
            edit->SetParent(&form);
            static_cast<TComponent*>(edit)->SetName("Probe");
            auto* controller = new TKwFrameController(&form);
            static_cast<TComponent*>(controller)->SetName("Frames");
            if (c.Controlled) {
                // The limits are set before the controller is attached, so that it is bound by
                // them from its first contact with the edit.
                edit->SetFrameControllerNotifications(c.Owned);
                edit->SetFrameController(controller);
            }
            // Set by property name, since the edit is known here only by its base class. Both
            // values are set after the controller is attached, so it is the storing that is tested
            // and not the order of the two.
            SetPropValue(edit, "FlatButtons", "True");
            SetPropValue(edit, "FlatButtonColor", "clRed");
            const std::string text = ComponentToText(&form);
            // The comparison works in both directions: the line must be there when Written is true
            // and must be missing when it is false.
            EXPECT_EQ(text.find("FlatButtons = True") != std::string::npos, c.Written) << text;
            EXPECT_EQ(text.find("FlatButtonColor = clRed") != std::string::npos, c.Written) << text;
        }
}

}  // namespace
