// Tests of the spin family. The spinner: its defaults, the range and its absence, vetoed
// changes, auto-repeat and release stepping by the button under the cursor,
// keys and wheel, and the obsolete stream properties.
// The spin buttons: layout, glyphs, and their halves' arrows, colours,
// pressed and disabled looks and repeat; the repeating button's arrow
// glyph. The spin edit: stepping to the
// maximum, decimals, key entry off and on, reading clamped, pastes taken as
// they are, the caret kept inside the text and the read-only look.
#include "controls/KwSpin.h"

#include "platform/rtl/ComponentStream.h"
#include "platform/win/Clipbrd.h"
#include "platform/win/Forms.h"

#include "support/FormTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

class TSpinForm : public TForm {
    KW_CLASS(TSpinForm, TForm)
public:
    explicit TSpinForm(TComponent* AOwner) : TForm(AOwner) {}
    TKwSpinner* YearSpinner = nullptr;
};

KW_IMPLEMENT_CLASS(TSpinForm)
void TSpinForm::DescribeClass(TClassBuilder<TSpinForm>& c) { c.Field("YearSpinner", &TSpinForm::YearSpinner); }

const bool gSpinFormResource = RegisterFormResource("TSpinForm", R"(object SpinForm: TSpinForm
  Left = 40
  Top = 40
  BorderStyle = bsNone
  ClientWidth = 200
  ClientHeight = 100
  object YearSpinner: TKwSpinner
    Left = 8
    Top = 8
    Width = 85
    Height = 21
    Max = 2100
    Min = 1900
    Value = 2026
    Flat = True
    NumGlyphsMinus = 2
    ShowHexValue = True
    HexValuePrefix = '0x'
    TabOrder = 0
  end
end
)");

class KwSpinTest : public FormTest {
protected:
    struct TSink : TObject {
        std::vector<std::string> events;
        bool veto = false;
        void Change(TObject*) { events.push_back("change"); }
        void Changing(TObject*, int v, bool& allow) {
            events.push_back("changing " + std::to_string(v));
            if (veto) allow = false;
        }
        void Inc(TObject*, int a) { events.push_back("inc " + std::to_string(a)); }
        void Dec(TObject*, int a) { events.push_back("dec " + std::to_string(a)); }
    };

    TKwSpinner* NewSpinner() {
        auto* f = NewForm<TForm>(nullptr);
        FOwned.push_back(f);
        f->SetBorderStyle(bsNone);
        f->SetBounds(100, 100, 300, 200);
        auto* s = new TKwSpinner(f);
        s->SetParent(f);
        s->SetBounds(10, 10, 85, 21);
        FNext = new TKwSpinner(f);
        FNext->SetParent(f);
        FNext->SetBounds(10, 50, 85, 21);
        s->OnChange = TNotifyEvent(&FSink, &TSink::Change);
        s->OnChanging = TKwSpinnerEvent(&FSink, &TSink::Changing);
        s->OnIncrement = TKwSpinnerIncDecEvent(&FSink, &TSink::Inc);
        s->OnDecrement = TKwSpinnerIncDecEvent(&FSink, &TSink::Dec);
        f->Show();
        s->SetFocus();
        Settle();
        return s;
    }
    POINT At(TControl* c, int x, int y) {
        const TPoint p = c->ClientToScreen(TPoint(x, y));
        return POINT{p.x, p.y};
    }
    void Press(POINT p, bool down) {
        InputMouseMove(p);
        InputMouseButton(p, MouseButton::Left, down);
        Settle();
    }
    TSink FSink;
    TKwSpinner* FNext = nullptr;
};

TEST_F(KwSpinTest, NewSpinnerAndItsRangeWithVetoAndAtTheBound) {
    TKwSpinner* s = NewSpinner();
    EXPECT_EQ(s->Width(), 85);
    EXPECT_EQ(s->Height(), 21);
    EXPECT_EQ(s->Value(), 0);
    EXPECT_EQ(s->Min(), 0);
    EXPECT_EQ(s->Max(), 100);
    s->SetValue(100);
    FSink.events.clear();
    s->IncValue(1);
    EXPECT_TRUE(FSink.events.empty());   // at the bound: no change, no increment
    FSink.veto = true;
    s->DecValue(5);
    EXPECT_EQ(s->Value(), 100);
    EXPECT_EQ(FSink.events, (std::vector<std::string>{"changing 95"}));
    FSink.veto = false;
    s->SetMax(0);
    EXPECT_EQ(s->Min(), 0);
    EXPECT_EQ(s->Value(), 100);   // Min = Max: nothing is clamped
    s->SetValue(-500);   // Min = Max = 0 without CheckRange: no bounds
    EXPECT_EQ(s->Value(), -500);
    s->SetCheckRange(true);
    EXPECT_EQ(s->Value(), 0);
}

// The repeat and the release both step by the button under the cursor at that
// moment, whichever button (or the value) the press began on.
TEST_F(KwSpinTest, HeldPressStepsByTheButtonUnderTheCursor) {
    TKwSpinner* s = NewSpinner();
    enum Where { Minus, Value, Plus };
    struct Case {
        const char* name;
        Where press, hold, release;
        int heldMs;
        int whileHeld, afterRelease;
    } cases[] = {
        {"plus held 450 ms", Plus, Plus, Plus, 450, 51, 52},
        {"plus held, moved onto minus", Plus, Minus, Minus, 700, 46, 45},
        {"minus held, moved onto plus", Minus, Plus, Plus, 700, 54, 55},
        {"plus held, moved onto the value", Plus, Value, Value, 700, 50, 50},
        {"value pressed, released over plus", Value, Value, Plus, 0, 50, 51},
        {"minus pressed, released over plus", Minus, Minus, Plus, 0, 50, 51},
    };
    const POINT at[] = {At(s, 4, 10), At(s, 40, 10), At(s, 80, 10)};
    for (const Case& c : cases) {
        s->SetValue(50);
        Press(at[c.press], true);
        InputMouseMove(at[c.hold]);
        for (int ms = 0; ms < c.heldMs; ms += 50) {
            FNow += 50;
            Settle();
        }
        EXPECT_EQ(s->Value(), c.whileHeld) << c.name;
        Press(at[c.release], false);
        EXPECT_EQ(s->Value(), c.afterRelease) << c.name;
        FNow += 1000;   // released: the repeat has stopped
        Settle();
        EXPECT_EQ(s->Value(), c.afterRelease) << c.name;
    }
}

TEST_F(KwSpinTest, KeysAndWheelStepByIncrementAndPageSize) {
    TKwSpinner* s = NewSpinner();
    s->SetValue(50);
    struct Case {
        WORD key;
        int expect;
    } cases[] = {{VK_PRIOR, 60}, {VK_NEXT, 50}, {VK_UP, 51}, {VK_RIGHT, 52}, {VK_LEFT, 51}, {VK_DOWN, 50}};
    for (const Case& c : cases) {
        InputKey(c.key, true);
        InputKey(c.key, false);
        Settle();
        EXPECT_EQ(s->Value(), c.expect) << c.key;
    }
    InputMouseWheel(At(s, 40, 10), WHEEL_DELTA);
    Settle();
    EXPECT_EQ(s->Value(), 51);
    s->SetTabOnEnter(true);
    InputKey(VK_RETURN, true, '\r');
    InputKey(VK_RETURN, false);
    Settle();
    EXPECT_TRUE(FNext->Focused());
}

TEST_F(KwSpinTest, FormResourceDropsTheObsoletePropertiesAndWritesOnlyWhatDiffers) {
    auto* form = NewForm<TSpinForm>(nullptr);
    FForm = form;
    EXPECT_EQ(form->YearSpinner->Value(), 2026);
    EXPECT_EQ(form->YearSpinner->HexValuePrefix(), "0x");
    TMemoryStream binary;
    {
        TWriter writer(&binary);
        writer.WriteRootComponent(form);
    }
    binary.SetPosition(0);
    TStringStream text;
    ObjectBinaryToText(&binary, &text);
    const std::string written = text.DataString().c_str();
    EXPECT_EQ(written.find("Flat"), std::string::npos) << written;
    EXPECT_EQ(written.find("NumGlyphs"), std::string::npos) << written;
    EXPECT_NE(written.find("HexValuePrefix = '0x'"), std::string::npos) << written;
    EXPECT_NE(written.find("Value = 2026"), std::string::npos) << written;
}

}  // namespace

// --- spin buttons and spin edit -------------------------------------------------------

namespace {

class TSpinEditForm : public TForm {
    KW_CLASS(TSpinEditForm, TForm)
public:
    explicit TSpinEditForm(TComponent* AOwner) : TForm(AOwner) {}
    TKwSpinEdit* CurrentEdit = nullptr;
};

KW_IMPLEMENT_CLASS(TSpinEditForm)
void TSpinEditForm::DescribeClass(TClassBuilder<TSpinEditForm>& c) {
    c.Field("CurrentEdit", &TSpinEditForm::CurrentEdit);
}

const bool gSpinEditFormResource = RegisterFormResource("TSpinEditForm", R"(object SpinEditForm: TSpinEditForm
  Left = 40
  Top = 40
  BorderStyle = bsNone
  ClientWidth = 200
  ClientHeight = 100
  object CurrentEdit: TKwSpinEdit
    Left = 8
    Top = 8
    Width = 80
    Height = 21
    Increment = 20
    Min = 20
    Value = 40
    FlatButtonParentColor = True
    TabOrder = 0
  end
end
)");

class KwSpinEditTest : public FormTest {
protected:
    void SetUp() override {
        UseInProcessClipboard(true);
        FormTest::SetUp();
    }
    TKwSpinEdit* NewEdit() {
        auto* f = NewForm<TForm>(nullptr);
        FOwned.push_back(f);
        f->SetBorderStyle(bsNone);
        f->SetBounds(100, 100, 300, 200);
        auto* e = new TKwSpinEdit(f);
        e->SetParent(f);
        e->SetBounds(10, 10, 80, 21);
        FNext = new TKwEdit(f);
        FNext->SetParent(f);
        FNext->SetBounds(10, 50, 80, 21);
        f->Show();
        e->SetFocus();
        Settle();
        return e;
    }
    void Key(WORD vk, char ch = 0) {
        InputKey(vk, true, ch);
        InputKey(vk, false);
        Settle();
    }
    void Type(const std::string& s) {
        for (char c : s) Key(static_cast<WORD>(c), c);
    }
    TKwEdit* FNext = nullptr;
};

TEST_F(KwSpinEditTest, SpinButtonsSplitTheirSizeAndTurnWithTheirOrientation) {
    TKwSpinButtons buttons(nullptr);
    EXPECT_EQ(buttons.Width(), 16);
    EXPECT_EQ(buttons.Height(), 25);
    EXPECT_EQ(buttons.UpRightButton()->BoundsRect(), TRect(0, 0, 16, 12));
    EXPECT_EQ(buttons.DownLeftButton()->BoundsRect(), TRect(0, 12, 16, 25));
    buttons.SetOrientation(orHorizontal);
    EXPECT_EQ(buttons.Width(), 32);
    EXPECT_EQ(buttons.DownLeftButton()->BoundsRect(), TRect(0, 0, 16, 25));
    EXPECT_EQ(buttons.UpRightButton()->BoundsRect(), TRect(16, 0, 32, 25));
    TBitmap custom;
    custom.SetWidth(8);
    custom.SetHeight(8);
    custom.Canvas()->Brush()->SetColor(clRed);
    custom.Canvas()->FillRect(TRect(0, 0, 8, 8));
    buttons.SetUpRightGlyph(&custom);
    EXPECT_TRUE(buttons.UpRightGlyphStored());
    buttons.SetDirection(sdLeftRight);
    EXPECT_FALSE(buttons.UpRightGlyphStored());
    EXPECT_EQ(buttons.UpRightButton()->Style(), cbsRight);
    EXPECT_EQ(buttons.DownLeftButton()->Style(), cbsLeft);
}

// Each button of a shown spin edit carries its whole arrow, enabled and
// disabled: a full triangle, symmetric about the axis through its tip. Read
// along the arrow's axis, the runs of arrow pixels across it are unbroken,
// centred on one line, and grow by two from a one-pixel tip to the base.
TEST_F(KwSpinEditTest, EachSpinButtonShowsAWholeSymmetricArrow) {
    struct Case {
        TSpinDirection direction;
        bool enabled;
    };
    for (const Case& k : {Case{sdUpDown, true}, Case{sdLeftRight, true}, Case{sdUpDown, false}}) {
        TKwSpinEdit* e = NewEdit();
        if (k.direction == sdLeftRight) {
            e->SetOrientation(orHorizontal);
            e->SetDirection(sdLeftRight);
        }
        e->SpinButtons()->SetAllEnabled(k.enabled);
        Settle();
        HWND form = e->Parent()->Handle();
        const COLORREF ink = k.enabled ? RGB(0, 0, 0) : ColorToRGB(clBtnShadow);
        const bool across = k.direction == sdLeftRight;   // runs are columns
        for (TKwControlButton* b : {e->SpinButtons()->UpRightButton(), e->SpinButtons()->DownLeftButton()}) {
            const std::string what = std::string(across ? "left/right" : "up/down") +
                                     (k.enabled ? "" : " disabled") + " button " + b->Name().c_str() +
                                     " style " + std::to_string(int(b->Style()));
            const TPoint o = e->Parent()->ScreenToClient(b->ClientToScreen(TPoint(0, 0)));
            const int along = across ? b->Width() : b->Height(), wide = across ? b->Height() : b->Width();
            struct Run {
                int first, last, count;
            };
            std::vector<Run> runs;
            // From the inner ring's row or column on: an arrow may reach it.
            for (int i = 1; i < along - 2; ++i) {
                Run r{-1, -1, 0};
                for (int j = 2; j < wide - 2; ++j) {
                    const int x = across ? i : j, y = across ? j : i;
                    if (GetWindowPixel(form, o.x + x, o.y + y) != ink) continue;
                    if (r.first < 0) r.first = j;
                    r.last = j;
                    ++r.count;
                }
                if (r.count) runs.push_back(r);
            }
            ASSERT_GE(runs.size(), 3u) << what << ": no arrow";
            const bool tipFirst = runs.front().count < runs.back().count;
            for (size_t n = 0; n < runs.size(); ++n) {
                const Run& r = runs[tipFirst ? n : runs.size() - 1 - n];
                EXPECT_EQ(r.count, r.last - r.first + 1) << what << ": a broken run";
                EXPECT_EQ(r.count, int(2 * n + 1)) << what << ": run " << n << " from the tip";
                EXPECT_EQ(r.first + r.last, runs.front().first + runs.front().last) << what << ": not symmetric";
            }
            // Up and left point to the start of the axis.
            EXPECT_EQ(tipFirst, b == e->SpinButtons()->UpRightButton() ? !across : across) << what;
        }
    }
}

// Up and down arrows sit centred between a button's edge lines: the face rows
// free above and below the arrow (the row under the top highlight counts as
// face) differ by one at most, and the arrow never covers an edge line.
TEST_F(KwSpinEditTest, UpAndDownArrowsSitCentredBetweenTheButtonEdges) {
    for (int height : {21, 24, 25}) {
        TKwSpinEdit* e = NewEdit();
        e->SetHeight(height);
        Settle();
        HWND form = e->Parent()->Handle();
        for (TKwControlButton* b : {e->GetButton(sbUp), e->GetButton(sbDown)}) {
            const std::string what = std::to_string(b->Height()) + "-row " + (b == e->GetButton(sbUp) ? "up" : "down") +
                                     " half of a " + std::to_string(e->Height()) + "-pixel edit";
            const TPoint o = e->Parent()->ScreenToClient(b->ClientToScreen(TPoint(0, 0)));
            int top = -1, bottom = -1;
            for (int y = 0; y < b->Height(); ++y)
                for (int x = 0; x < b->Width(); ++x)
                    if (GetWindowPixel(form, o.x + x, o.y + y) == RGB(0, 0, 0)) {
                        if (top < 0) top = y;
                        bottom = y;
                    }
            ASSERT_GE(top, 0) << what << ": no arrow";
            const int freeAbove = top - 1, freeBelow = (b->Height() - 2) - bottom - 1;
            EXPECT_GE(freeAbove, 0) << what;
            EXPECT_GE(freeBelow, 0) << what;
            EXPECT_LE(std::abs(freeAbove - freeBelow), 1) << what << ": " << freeAbove << " rows free above, "
                                                          << freeBelow << " below";
        }
    }
}

// The up and down arrows sit where the arrow routine's anchor puts them: the
// last row of the arrow's four is the face's middle row (the upper one of
// two) moved down by one, the face being what lies inside the button's two
// edge rings. In the 21-pixel edit of the tester's windows each arrow then
// keeps one free face row toward the other button: the up arrow no longer
// touches its lower edge line.
TEST_F(KwSpinEditTest, UpAndDownArrowsEndOnTheAnchorRowOfTheirFace) {
    for (int height : {21, 22, 23, 24, 25}) {
        TKwSpinEdit* e = NewEdit();
        e->SetHeight(height);
        Settle();
        HWND form = e->Parent()->Handle();
        for (TKwControlButton* b : {e->GetButton(sbUp), e->GetButton(sbDown)}) {
            const bool up = b == e->GetButton(sbUp);
            const std::string what = std::to_string(b->Height()) + "-row " + (up ? "up" : "down") + " half of a " +
                                     std::to_string(e->Height()) + "-pixel edit";
            const TPoint o = e->Parent()->ScreenToClient(b->ClientToScreen(TPoint(0, 0)));
            int top = -1, bottom = -1;
            for (int y = 0; y < b->Height(); ++y)
                for (int x = 0; x < b->Width(); ++x)
                    if (GetWindowPixel(form, o.x + x, o.y + y) == RGB(0, 0, 0)) {
                        if (top < 0) top = y;
                        bottom = y;
                    }
            ASSERT_GE(top, 0) << what << ": no arrow";
            const int face = b->Height() - 4;
            const int anchor = 2 + face / 2 - (face % 2 == 0 ? 1 : 0) + 1;
            EXPECT_EQ(bottom, anchor) << what;
            EXPECT_EQ(top, anchor - 3) << what;
            if (e->Height() == 21) {
                // Rows 1 .. height - 3 show the face colour inside the edge lines.
                if (up) EXPECT_EQ((b->Height() - 3) - bottom, 1) << what << ": free rows below the arrow";
                else EXPECT_EQ(top - 1, 1) << what << ": free rows above the arrow";
            }
        }
    }
}

// --- the spin buttons' halves ---------------------------------------------------------

class KwSpinButtonsTest : public FormTest {
protected:
    TKwSpinButtons* NewButtons(TOrientation orientation, TSpinDirection direction, int w, int h) {
        auto* f = NewForm<TForm>(nullptr);
        FOwned.push_back(f);
        f->SetBorderStyle(bsNone);
        f->SetBounds(100, 100, 200, 100);
        auto* b = new TKwSpinButtons(f);
        b->SetParent(f);
        b->SetOrientation(orientation);
        b->SetDirection(direction);
        b->SetBounds(10, 10, w, h);
        b->OnUpRightClick = TNotifyEvent(&FClicks, &TClicks::UpRight);
        b->OnDownLeftClick = TNotifyEvent(&FClicks, &TClicks::DownLeft);
        f->Show();
        Settle();
        return b;
    }
    static COLORREF Rgb(TColor c) { return static_cast<COLORREF>(ColorToRGB(c)); }
    // The pixel at (x, y) of a half, read off its form's window.
    static COLORREF Pixel(TControl* half, int x, int y) {
        TWinControl* form = half->Parent();
        while (form->Parent()) form = form->Parent();
        const TPoint o = form->ScreenToClient(half->ClientToScreen(TPoint(x, y)));
        return GetWindowPixel(form->Handle(), o.x, o.y);
    }
    // The bounds of the pixels of colour ink inside a half's face (within
    // its rings: two, or the one of a pressed half); empty when none.
    static TRect InkBounds(TControl* half, COLORREF ink, bool down = false) {
        const int ring = down ? 1 : 2;
        TRect r(half->Width(), half->Height(), -1, -1);
        for (int y = ring; y < half->Height() - ring; ++y)
            for (int x = ring; x < half->Width() - ring; ++x)
                if (Pixel(half, x, y) == ink) r = TRect(std::min(r.Left, x), std::min(r.Top, y),
                                                        std::max(r.Right, x + 1), std::max(r.Bottom, y + 1));
        return r.Right < 0 ? TRect() : r;
    }
    // Where the arrow routine puts a classic spin arrow in a raised half of
    // w x h (pressed: inside the one-pixel box, moved by one pixel), as far
    // as it falls on the face.
    static TRect ArrowBounds(TDirection dir, int w, int h, bool down) {
        const int ring = down ? 1 : 2;
        const int fw = w - 2 * ring, fh = h - 2 * ring;
        int x = ring + fw / 2, y = ring + fh / 2 - (fh % 2 == 0 ? 1 : 0);
        if (dir == dirUp || dir == dirDown)
            ++y;
        else
            x -= 2;
        if (down) {
            ++x;
            ++y;
        }
        const TRect arrow = dir == dirUp || dir == dirDown ? TRect(x - 3, y - 3, x + 4, y + 1)
                                                           : TRect(x, y - 3, x + 4, y + 4);
        return TRect(std::max(arrow.Left, ring), std::max(arrow.Top, ring), std::min(arrow.Right, w - ring),
                     std::min(arrow.Bottom, h - ring));
    }
    void Press(TControl* half, bool down) {
        const TPoint p = half->ClientToScreen(TPoint(half->Width() / 2, half->Height() / 2));
        InputMouseMove(POINT{p.x, p.y});
        InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, down);
        Settle();
    }
    struct TClicks : TObject {
        int upRight = 0, downLeft = 0;
        void UpRight(TObject*) { ++upRight; }
        void DownLeft(TObject*) { ++downLeft; }
    };
    TClicks FClicks;
};

// Each half draws its arrow where the arrow routine's anchor puts it in the
// face inside the half's two rings, whichever way the pair stands and points.
TEST_F(KwSpinButtonsTest, EachHalfDrawsItsArrowAtTheAnchorOfItsFace) {
    struct Case {
        TOrientation orientation;
        TSpinDirection direction;
        int w, h;
    } cases[] = {{orVertical, sdUpDown, 16, 25}, {orVertical, sdLeftRight, 16, 25}, {orVertical, sdLeftRight, 17, 21},
                 {orHorizontal, sdUpDown, 32, 25}, {orHorizontal, sdLeftRight, 33, 20}};
    for (const Case& c : cases) {
        TKwSpinButtons* b = NewButtons(c.orientation, c.direction, c.w, c.h);
        const bool lr = c.direction == sdLeftRight;
        for (TControl* half : std::initializer_list<TControl*>{b->UpRightButton(), b->DownLeftButton()}) {
            const bool upRight = half == b->UpRightButton();
            const TDirection dir = lr ? (upRight ? dirRight : dirLeft) : (upRight ? dirUp : dirDown);
            EXPECT_EQ(InkBounds(half, RGB(0, 0, 0)), ArrowBounds(dir, half->Width(), half->Height(), false))
                << (c.orientation == orVertical ? "vertical " : "horizontal ") << (lr ? "left/right " : "up/down ")
                << c.w << "x" << c.h << (upRight ? " up/right" : " down/left");
        }
    }
}

// The halves take the pair's colour on their faces; inside a spin edit they
// keep the button face whatever the edit's colour.
TEST_F(KwSpinButtonsTest, TheFacesTakeThePairsColourOutsideASpinEdit) {
    TKwSpinButtons* b = NewButtons(orVertical, sdUpDown, 16, 25);
    b->SetButtonsColor(clYellow);
    Settle();
    for (TControl* half : std::initializer_list<TControl*>{b->UpRightButton(), b->DownLeftButton()}) {
        EXPECT_EQ(Pixel(half, 3, 3), RGB(255, 255, 0));
        EXPECT_EQ(Pixel(half, half->Width() - 4, half->Height() - 4), RGB(255, 255, 0));
    }

    auto* e = new TKwSpinEdit(b->Parent());
    e->SetParent(b->Parent());
    e->SetBounds(60, 10, 80, 21);
    e->SetColor(clYellow);
    Settle();
    for (TControl* half : std::initializer_list<TControl*>{e->SpinButtons()->UpRightButton(),
                                                           e->SpinButtons()->DownLeftButton()})
        EXPECT_EQ(Pixel(half, 3, 3), Rgb(clBtnFace));
}

// Disabled, each arrow is drawn once in the shadow colour (no highlight
// copy beside it) at the same place.
TEST_F(KwSpinButtonsTest, ADisabledArrowIsDrawnFlatInTheShadowColour) {
    TKwSpinButtons* b = NewButtons(orVertical, sdUpDown, 16, 25);
    b->SetAllEnabled(false);
    Settle();
    for (TControl* half : std::initializer_list<TControl*>{b->UpRightButton(), b->DownLeftButton()}) {
        const TDirection dir = half == b->UpRightButton() ? dirUp : dirDown;
        const TRect face(2, 2, half->Width() - 2, half->Height() - 2);
        int highlights = 0, shadows = 0;
        for (int y = face.Top; y < face.Bottom; ++y)
            for (int x = face.Left; x < face.Right; ++x) {
                highlights += Pixel(half, x, y) == Rgb(clBtnHighlight);
                shadows += Pixel(half, x, y) == Rgb(clBtnShadow);
            }
        EXPECT_EQ(highlights, 0) << "an embossed arrow";
        EXPECT_EQ(shadows, 16) << "the arrow's 16 pixels";
        const TRect at = ArrowBounds(dir, half->Width(), half->Height(), false);
        EXPECT_EQ(InkBounds(half, Rgb(clBtnShadow)), at);
    }
}

// Held down, a half shows a one-pixel shadow box around its face with the
// arrow moved by one pixel; it clicks after 400 ms and then every 100 ms
// even when the pointer is dragged off, and a release outside adds none.
TEST_F(KwSpinButtonsTest, AHeldHalfShowsAShadowBoxAndKeepsClickingWhenDraggedOff) {
    TKwSpinButtons* b = NewButtons(orVertical, sdUpDown, 16, 25);
    TControl* up = b->UpRightButton();
    Press(up, true);
    const int w = up->Width(), h = up->Height();
    for (const TPoint& p : {TPoint(0, 0), TPoint(w / 2, 0), TPoint(w - 1, 0), TPoint(0, h / 2), TPoint(w - 1, h / 2),
                            TPoint(0, h - 1), TPoint(w / 2, h - 1), TPoint(w - 1, h - 1)})
        EXPECT_EQ(Pixel(up, p.x, p.y), Rgb(clBtnShadow)) << p.x << "," << p.y << ": the box";
    for (const TPoint& p : {TPoint(1, 1), TPoint(w - 2, 1), TPoint(1, h - 2), TPoint(w - 2, h - 2)})
        EXPECT_EQ(Pixel(up, p.x, p.y), Rgb(clBtnFace)) << p.x << "," << p.y << ": the face";
    EXPECT_EQ(InkBounds(up, RGB(0, 0, 0), true), ArrowBounds(dirUp, w, h, true));

    const TPoint away = up->ClientToScreen(TPoint(w + 60, h + 40));
    InputMouseMove(POINT{away.x, away.y});
    for (int ms = 0; ms < 1000; ms += 50) {
        FNow += 50;
        Settle();
    }
    EXPECT_EQ(FClicks.upRight, 7) << "at 400, 500, ... 1000 ms";
    InputMouseButton(POINT{away.x, away.y}, MouseButton::Left, false);
    Settle();
    FNow += 1000;
    Settle();
    EXPECT_EQ(FClicks.upRight, 7) << "released outside: no click, and the repeat has stopped";
    EXPECT_EQ(FClicks.downLeft, 0);
}

// A press hands the focus to the associated control when it can take it by
// Tab; when it cannot, a pair that is a tab stop takes the focus itself, and
// the arrow keys then click its halves. A refused focus drops the press.
TEST_F(KwSpinButtonsTest, APressFocusesTheAssociatedControlOrElseThePairItself) {
    TKwSpinButtons* b = NewButtons(orVertical, sdUpDown, 16, 25);
    TForm* form = static_cast<TForm*>(b->Parent());
    auto* target = new TEdit(form);
    target->SetParent(form);
    target->SetBounds(60, 10, 80, 21);
    auto* other = new TEdit(form);
    other->SetParent(form);
    other->SetBounds(60, 50, 80, 21);
    b->SetFocusControl(target);
    b->SetTabStop(true);
    other->SetFocus();
    Settle();
    Press(b->UpRightButton(), true);
    Press(b->UpRightButton(), false);
    EXPECT_TRUE(target->Focused());
    EXPECT_EQ(FClicks.upRight, 1);

    // Refused: the focus is sent on at once, the press is dropped.
    struct Steal : TObject {
        TWinControl* to = nullptr;
        void Enter(TObject*) { to->SetFocus(); }
    } steal;
    steal.to = other;
    other->SetFocus();
    Settle();
    target->OnEnter = TNotifyEvent(&steal, &Steal::Enter);
    Press(b->UpRightButton(), true);
    Press(b->UpRightButton(), false);
    EXPECT_TRUE(other->Focused());
    EXPECT_EQ(FClicks.upRight, 1);
    target->OnEnter = TNotifyEvent();

    // The associated control is no tab stop: the pair takes the focus.
    target->SetTabStop(false);
    Press(b->DownLeftButton(), true);
    Press(b->DownLeftButton(), false);
    EXPECT_TRUE(b->Focused());
    EXPECT_EQ(FClicks.downLeft, 1);
    InputKey(VK_UP, true);
    InputKey(VK_UP, false);
    Settle();
    EXPECT_EQ(FClicks.upRight, 2);
}

// A stand-alone repeating button shows the system's scroll arrow as one
// glyph of the arrow's own size.
TEST_F(KwSpinButtonsTest, ARepeatingButtonsArrowGlyphHasTheArrowsSize) {
    struct Case {
        TKwScrollStyle style;
        int w, h;
    } cases[] = {{scsLeft, 9, 9}, {scsRight, 9, 9}, {scsUp, 9, 6}, {scsDown, 9, 6}};
    for (const Case& c : cases) {
        TKwRapidFireButton button(nullptr);
        button.SetScrollStyle(c.style);
        EXPECT_EQ(button.Glyph()->Width(), c.w) << int(c.style);
        EXPECT_EQ(button.Glyph()->Height(), c.h) << int(c.style);
    }
}

TEST_F(KwSpinEditTest, StreamedEditStepsByItsIncrementUpToItsMaximum) {
    auto* form = NewForm<TSpinEditForm>(nullptr);
    FForm = form;
    form->Show();
    form->CurrentEdit->SetFocus();
    Settle();
    TKwSpinEdit* e = form->CurrentEdit;
    EXPECT_EQ(e->Text(), "40");
    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        Key(VK_UP);
        seen.push_back(e->Text().c_str());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"60", "80", "100", "100"}));
}

TEST_F(KwSpinEditTest, DecimalsFormatTheTextAndTheRangeClampsIt) {
    TKwSpinEdit* e = NewEdit();
    EXPECT_EQ(e->Text(), "0");
    e->SetDecimals(1);
    e->SetIncrement(0.1L);
    e->SetMin(-30);
    e->SetMax(80);
    e->SetIntegersOnly(false);
    e->SetDecimals(1);
    Key(VK_UP);
    EXPECT_EQ(e->Text(), "0.1");
    e->SetValue(85);
    EXPECT_EQ(e->Text(), "80.0");
    e->SetValue(-1e400L);
    EXPECT_EQ(e->Text(), "-30.0");
    e->SetMin(0);
    e->SetMax(0);
    e->SetValue(1234);
    EXPECT_EQ(e->Text(), "1234.0");   // Min = Max without CheckRange: no range
}

TEST_F(KwSpinEditTest, WithoutKeyEditOnlyStepsChangeTheValue) {
    TKwSpinEdit* e = NewEdit();
    const int beeps = GetMessageBeepCount();
    Type("5");
    Key(VK_BACK, '\b');
    Key(VK_DELETE);
    Clipboard()->SetAsText("7");
    e->PasteFromClipboard();
    EXPECT_EQ(e->Text(), "0");
    EXPECT_GE(GetMessageBeepCount(), beeps + 3);
    Key(VK_PRIOR);
    EXPECT_EQ(e->Text(), "10");
    Key(VK_DOWN);
    EXPECT_EQ(e->Text(), "9");
    const TPoint p = e->ClientToScreen(TPoint(10, 5));
    InputMouseWheel(POINT{p.x, p.y}, WHEEL_DELTA);
    Settle();
    EXPECT_EQ(e->Text(), "10");
}

TEST_F(KwSpinEditTest, TypedValuesAboveTheMaximumReadClampedAndAreCorrectedOnLeaving) {
    TKwSpinEdit* e = NewEdit();
    e->SetAllowKeyEdit(true);
    e->SelectAll();
    Type("250");
    EXPECT_EQ(e->Text(), "250");
    EXPECT_EQ(e->GetValue(), 100);   // what the program reads is in range
    FNext->SetFocus();
    Settle();
    EXPECT_EQ(e->Text(), "100");
    e->SetText("");
    EXPECT_EQ(e->GetValue(), 0);
    EXPECT_EQ(e->Text(), "0");
}

// With key editing a paste (Ctrl+V) is taken as it is, as typing is not:
// text that is no number reads as the minimum and becomes it on leaving, a
// number beyond the range is brought into it then.
TEST_F(KwSpinEditTest, PastedTextIsTakenAsItIsAndCorrectedOnLeaving) {
    TKwSpinEdit* e = NewEdit();
    e->SetAllowKeyEdit(true);
    e->SetMin(5);
    struct Case {
        const char* paste;
        const char* pasted;
        long double read;
        const char* left;
    } cases[] = {{"abc", "abc", 5, "5"},       {"1e5", "1e5", 100, "100"}, {"-42", "-42", 5, "5"},
                 {"12 kg", "12 kg", 5, "5"},   {"42", "42", 42, "42"},      {"12\r\n3", "12", 12, "12"}};
    for (const Case& c : cases) {
        e->SetFocus();
        Settle();
        e->SelectAll();
        Clipboard()->SetAsText(c.paste);
        InputKey(VK_CONTROL, true);
        Key('V');
        InputKey(VK_CONTROL, false);
        Settle();
        EXPECT_EQ(e->Text(), c.pasted) << c.paste;
        EXPECT_EQ(e->GetValue(), c.read) << c.paste;
        FNext->SetFocus();
        Settle();
        EXPECT_EQ(e->Text(), c.left) << c.paste;
    }
    e->SetMin(0);
    e->SetText("-42");
    e->SetSelStart(0);
    e->SetValue(5);   // the text shrinks by two; the caret stays at 0
    EXPECT_EQ(e->Text(), "5");
    EXPECT_EQ(e->SelStart(), 0);
    EXPECT_EQ(e->SelLength(), 0);
}

// A value set by the program keeps the caret where the operator left it,
// counted from the end of the text: on the same digit however many signs
// and digits the new value gains or loses in front.
TEST_F(KwSpinEditTest, SetValueKeepsTheCaretsDistanceFromTheEnd) {
    TKwSpinEdit* e = NewEdit();
    e->SetAllowKeyEdit(true);
    e->SetIntegersOnly(false);
    e->SetDecimals(1);
    e->SetMin(-30);
    e->SetMax(80);
    struct Case {
        long double from;
        int left;   // Left-arrow presses after End
        long double value;
        const char* text;
        int selStart;
    } cases[] = {{5, 0, -12.5L, "-12.5", 5}, {5, 1, -12.5L, "-12.5", 4}, {5, 2, -12.5L, "-12.5", 3},
                 {-12.5L, 0, 7, "7.0", 3}, {-12.5L, 3, 7, "7.0", 0}};
    for (const Case& c : cases) {
        e->SetValue(c.from);
        Key(VK_END);
        for (int i = 0; i < c.left; ++i) Key(VK_LEFT);
        e->SetValue(c.value);
        EXPECT_EQ(e->Text(), c.text);
        EXPECT_EQ(e->SelStart(), c.selStart) << c.text << " after " << c.left << " Left";
        EXPECT_EQ(e->SelLength(), 0) << c.text;
    }
}

TEST_F(KwSpinEditTest, ReadOnlyEditHidesItsButtonsAndStepsOnlyBeep) {
    TKwSpinEdit* e = NewEdit();
    e->SetReadOnly(true);
    EXPECT_FALSE(e->SpinButtons()->Visible());
    const int beeps = GetMessageBeepCount();
    Key(VK_UP);
    EXPECT_EQ(e->Text(), "0");
    EXPECT_EQ(GetMessageBeepCount(), beeps + 1);
    e->SetReadOnly(false);
    EXPECT_TRUE(e->SpinButtons()->Visible());
    // A click on the up half steps once and leaves the focus in the edit.
    FNext->SetFocus();
    Settle();
    TKwControlButton* up = e->GetButton(sbUp);
    const TPoint p = up->ClientToScreen(TPoint(up->Width() / 2, up->Height() / 2));
    InputMouseMove(POINT{p.x, p.y});
    InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, true);
    InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, false);
    Settle();
    EXPECT_EQ(e->Text(), "1");
    EXPECT_TRUE(e->Focused());
}

}  // namespace

#include "support/ComponentText.h"

namespace {

TEST_F(KwSpinEditTest, ButtonGlyphsReachTheSpinButtonsAndAreWrittenOnlyWhenCustom) {
    TKwSpinEdit* e = NewEdit();
    EXPECT_EQ(e->GetButtonUpNumGlyphs(), 2);
    EXPECT_EQ(e->GetButtonDownNumGlyphs(), 2);
    const TClass cls = TKwSpinEdit::StaticClass();
    for (const char* name : {"ButtonUpGlyph", "ButtonUpNumGlyphs", "ButtonDownGlyph", "ButtonDownNumGlyphs"})
        EXPECT_FALSE(cls->FindProperty(name)->IsStored(e)) << name;

    TBitmap up;
    up.SetSize(27, 9);
    e->SetButtonUpGlyph(&up);
    e->SetButtonUpNumGlyphs(3);
    EXPECT_EQ(e->SpinButtons()->UpRightButton()->Glyph()->Width(), 27);
    EXPECT_EQ(e->SpinButtons()->UpRightButton()->NumGlyphs(), 3);
    EXPECT_EQ(e->GetButtonUpGlyph()->Width(), 27);
    EXPECT_TRUE(cls->FindProperty("ButtonUpGlyph")->IsStored(e));
    EXPECT_TRUE(cls->FindProperty("ButtonUpNumGlyphs")->IsStored(e));
    EXPECT_FALSE(cls->FindProperty("ButtonDownGlyph")->IsStored(e));

    TBitmap down;
    down.SetSize(9, 9);
    e->SetButtonDownGlyph(&down);
    e->SetButtonDownNumGlyphs(1);
    EXPECT_EQ(e->SpinButtons()->DownLeftButton()->Glyph()->Width(), 9);
    EXPECT_EQ(e->GetButtonDownNumGlyphs(), 1);

    // Written and read back with the edit.
    const std::string text = ComponentToText(e);
    EXPECT_NE(text.find("ButtonUpNumGlyphs = 3"), std::string::npos) << text;
    TKwSpinEdit copy(nullptr);
    ComponentFromText(text, &copy);
    EXPECT_EQ(copy.GetButtonUpGlyph()->Width(), 27);
    EXPECT_EQ(copy.GetButtonUpNumGlyphs(), 3);
    EXPECT_EQ(copy.GetButtonDownNumGlyphs(), 1);

    e->SetButtonUpGlyph(nullptr);
    EXPECT_FALSE(cls->FindProperty("ButtonUpGlyph")->IsStored(e)) << "back to the drawn arrow";
}

}  // namespace

namespace {

// A glyph that reaches a spin button other than through the glyph setter (a
// form read into the bitmap, a program drawing on it) is the user's own: it
// is written with the edit again; emptied in place, the arrow returns.
TEST_F(KwSpinEditTest, AGlyphReadOrDrawnInPlaceIsKeptAndWrittenAgain) {
    TKwSpinEdit source(nullptr);
    TBitmap up;
    up.SetSize(27, 9);
    source.SetButtonUpGlyph(&up);
    source.SetButtonUpNumGlyphs(3);
    TKwSpinEdit copy(nullptr);
    ComponentFromText(ComponentToText(&source), &copy);
    EXPECT_TRUE(copy.ButtonUpGlyphStored());
    TKwSpinEdit again(nullptr);
    ComponentFromText(ComponentToText(&copy), &again);
    EXPECT_EQ(again.GetButtonUpGlyph()->Width(), 27) << "the glyph was lost on the second save";
    EXPECT_EQ(again.GetButtonUpNumGlyphs(), 3);

    TKwSpinEdit drawn(nullptr);
    drawn.GetButtonDownGlyph()->SetSize(12, 12);
    EXPECT_TRUE(drawn.ButtonDownGlyphStored());
    drawn.SetDirection(sdUpDown);   // no change of direction: the glyph stays
    EXPECT_EQ(drawn.GetButtonDownGlyph()->Width(), 12);
    TBitmap empty;
    drawn.GetButtonDownGlyph()->Assign(&empty);
    EXPECT_FALSE(drawn.ButtonDownGlyphStored());
    EXPECT_EQ(drawn.SpinButtons()->DownLeftButton()->Style(), cbsDown) << "the arrow is back";
}

}  // namespace
