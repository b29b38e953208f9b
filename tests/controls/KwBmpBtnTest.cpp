// The bitmap button: sizing to its bitmap, press tracking, Enter and Space,
// the state pictures over the parent, the made-up disabled picture, toggle
// groups, the shared pattern, and a Close button that frees its form.
#include "controls/KwBmpBtn.h"

#include "platform/rtl/ComponentStream.h"
#include "platform/win/Forms.h"

#include "support/FormTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::vector<std::string> gEvents;
struct Recorder : TObject {
    void Clicked(TObject* Sender) { gEvents.push_back("click:" + std::string(static_cast<TComponent*>(Sender)->Name().c_str())); }
};
using Log = std::vector<std::string>;

COLORREF Rgb(TColor c) { return static_cast<COLORREF>(ColorToRGB(c)); }

// A w x h picture: olive (transparent) background with a filled square of
// ink inset by 3 pixels.
void Paint(TBitmap* b, int w, int h, TColor ink) {
    b->SetPixelFormat(pf24bit);
    b->SetSize(w, h);
    b->Canvas()->Brush()->SetColor(clOlive);
    b->Canvas()->FillRect(TRect(0, 0, w, h));
    b->Canvas()->Brush()->SetColor(ink);
    b->Canvas()->FillRect(TRect(3, 3, w - 3, h - 3));
}

class KwBmpBtnTest : public FormTest {
protected:
    void SetUp() override {
        gEvents.clear();
        FormTest::SetUp();
        FForm = NewForm<TForm>(nullptr);
        FForm->SetBorderStyle(bsNone);
        FForm->SetBounds(100, 100, 300, 200);
        FForm->SetColor(clTeal);
    }
    TKwBmpButton* Add(const char* name, int x, int y) {
        auto* b = new TKwBmpButton(FForm);
        static_cast<TComponent*>(b)->SetName(name);
        b->SetLeft(x);
        b->SetTop(y);
        b->SetParent(FForm);
        TBitmap up, down;
        Paint(&up, 16, 14, clBlack);
        Paint(&down, 16, 14, clRed);
        b->Bitmaps()->SetUp(&up);
        b->Bitmaps()->SetDown(&down);
        b->OnClick = TNotifyEvent(&FRecorder, &Recorder::Clicked);
        return b;
    }
    void Mouse(TControl* c, int x, int y, int action) {
        TPoint p = c->ClientToScreen(TPoint(x, y));
        InputMouseMove(POINT{p.x, p.y});
        if (action) {
            FNow += 1000;
            InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, action > 0);
        }
        Application->ProcessMessages();
    }
    void Key(WORD vk, bool down, char ch = 0, bool repeat = false) {
        InputKey(vk, down, ch, repeat);
        Application->ProcessMessages();
    }
    COLORREF At(TControl* c, int x, int y) {
        FlushPaint();
        return GetWindowPixel(FForm->Handle(), c->Left() + x, c->Top() + y);
    }
    Log Take() {
        Log r;
        r.swap(gEvents);
        return r;
    }
    Recorder FRecorder;
};

TEST_F(KwBmpBtnTest, TheButtonTakesItsBitmapsSizeAndShowsTheParentAroundTheInk) {
    TKwBmpButton* b = Add("Close", 20, 20);
    EXPECT_EQ(b->Width(), 16);
    EXPECT_EQ(b->Height(), 14);
    b->SetButtonBorder(bbSingle);
    EXPECT_EQ(b->Width(), 18);
    b->SetButtonBorder(bbButton);
    EXPECT_EQ(b->Width(), 20);
    EXPECT_EQ(b->Height(), 18);
    b->SetButtonStyle(bsWin31);
    EXPECT_EQ(b->Width(), 22);
    b->SetButtonBorder(bbNone);
    EXPECT_EQ(b->Width(), 16);

    FForm->Show();
    Settle();
    EXPECT_EQ(At(b, 0, 0), Rgb(clTeal));  // olive is left out: the parent shows
    EXPECT_EQ(At(b, 5, 5), Rgb(clBlack));
    // Pressed: the Down picture while the pointer stays over the button.
    Mouse(b, 5, 5, 1);
    EXPECT_EQ(b->State(), bsDown);
    EXPECT_EQ(At(b, 5, 5), Rgb(clRed));
    Mouse(b, 100, 100, 0);
    EXPECT_EQ(b->State(), bsUp);
    EXPECT_EQ(At(b, 5, 5), Rgb(clBlack));
    Mouse(b, 100, 100, -1);
    EXPECT_TRUE(Take().empty());
    Mouse(b, 5, 5, 1);
    Mouse(b, 5, 5, -1);
    EXPECT_EQ(Take(), (Log{"click:Close"}));
}

// A bordered button draws its picture inside the border, not over it.
TEST_F(KwBmpBtnTest, ABorderedButtonDrawsItsPictureInsideTheBorder) {
    TKwBmpButton* b = Add("Framed", 20, 20);
    b->SetButtonBorder(bbSingle);
    ASSERT_EQ(b->Width(), 18);
    FForm->Show();
    Settle();
    EXPECT_EQ(At(b, 0, 0), Rgb(clWindowFrame));
    EXPECT_EQ(At(b, 17, 15), Rgb(clWindowFrame));
    // The ink square is inset by 3 in the picture, which starts at (1, 1).
    EXPECT_NE(At(b, 3, 3), Rgb(clBlack));
    EXPECT_EQ(At(b, 4, 4), Rgb(clBlack));
    EXPECT_EQ(At(b, 13, 11), Rgb(clBlack));
    EXPECT_NE(At(b, 14, 12), Rgb(clBlack));
}

TEST_F(KwBmpBtnTest, EnterClicksOnEveryKeyDownAndSpaceOnRelease) {
    TKwBmpButton* b = Add("B", 20, 20);
    FForm->Show();
    Settle();
    b->SetFocus();
    Settle();
    Key(VK_RETURN, true, '\r');
    Key(VK_RETURN, true, '\r', true);
    Key(VK_RETURN, false);
    EXPECT_EQ(Take(), (Log{"click:B", "click:B"}));
    Key(VK_SPACE, true, ' ');
    EXPECT_EQ(b->State(), bsDown);
    EXPECT_TRUE(Take().empty());
    Key(VK_SPACE, false);
    EXPECT_EQ(Take(), (Log{"click:B"}));
    EXPECT_EQ(b->State(), bsUp);
}

TEST_F(KwBmpBtnTest, ADisabledButtonWithoutItsBitmapShowsUpEmbossed) {
    TKwBmpButton* b = Add("B", 20, 20);
    b->SetButtonSize(bszNeither);
    b->SetBounds(20, 20, 16, 14);
    b->SetEnabled(false);
    FForm->Show();
    Settle();
    // Up's black square (3..12 x 3..10) turns clBtnShadow, with a white copy
    // one pixel down and right; the rest is clBtnFace.
    EXPECT_EQ(At(b, 3, 3), Rgb(clBtnShadow));
    EXPECT_EQ(At(b, 12, 10), Rgb(clBtnShadow));
    EXPECT_EQ(At(b, 13, 11), Rgb(clWhite));
    EXPECT_EQ(At(b, 13, 4), Rgb(clWhite));
    EXPECT_EQ(At(b, 1, 1), Rgb(clBtnFace));
    EXPECT_EQ(b->State(), bsDisabled);
    // Enabled again, it is up.
    b->SetEnabled(true);
    EXPECT_EQ(At(b, 5, 5), Rgb(clBlack));
    EXPECT_EQ(b->State(), bsUp);
}

TEST_F(KwBmpBtnTest, GroupsAndTheSharedPattern) {
    const int before = TKwBmpButton::InstanceCount();
    TKwBmpButton* a = Add("A", 20, 20);
    TKwBmpButton* b = Add("B", 50, 20);
    a->SetGroupIndex(3);
    b->SetGroupIndex(3);
    a->SetDown(true);
    b->SetDown(true);
    EXPECT_FALSE(a->Down());
    EXPECT_TRUE(b->Down());
    b->SetDown(false);  // the only down button of the group stays down
    EXPECT_TRUE(b->Down());
    FForm->Show();
    Settle();
    Mouse(b, 5, 5, 1);
    Mouse(b, 5, 5, -1);
    EXPECT_TRUE(b->Down());
    EXPECT_EQ(Take(), (Log{"click:B"}));
    EXPECT_EQ(TKwBmpButton::InstanceCount(), before + 2);
    b->SetButtonBorder(bbButton);  // a bordered down button paints the pattern
    Settle();
    FlushPaint();
    EXPECT_TRUE(TKwBmpButton::PatternExists());
    delete a;
    delete b;
    if (before == 0) {
        EXPECT_FALSE(TKwBmpButton::PatternExists());
    }
}

TEST_F(KwBmpBtnTest, ACloseButtonReleasesItsFormOnceHoweverOftenEnterRepeats) {
    struct Closer : TObject {
        TForm* form = nullptr;
        int clicks = 0;
        void Close(TObject*) {
            ++clicks;
            form->Release();
        }
    } closer;
    TForm* form = NewForm<TForm>(nullptr);
    form->SetBorderStyle(bsNone);
    form->SetBounds(50, 50, 200, 100);
    closer.form = form;
    auto* b = new TKwBmpButton(form);
    b->SetParent(form);
    b->OnClick = TNotifyEvent(&closer, &Closer::Close);
    form->Show();
    Settle();
    b->SetFocus();
    Settle();
    // The repeats arrive before the release is handled.
    InputKey(VK_RETURN, true, '\r');
    InputKey(VK_RETURN, true, '\r', true);
    InputKey(VK_RETURN, true, '\r', true);
    Application->ProcessMessages();
    Settle();
    EXPECT_FALSE(ControlAlive(form));
    EXPECT_GE(closer.clicks, 1);
}

// The button's palette is its Up bitmap's, whichever picture shows.
TEST_F(KwBmpBtnTest, ThePaletteIsTheUpBitmaps) {
    TKwBmpButton* b = Add("B", 20, 20);
    EXPECT_EQ(b->GetPalette(), nullptr);
    LOGPALETTE one{0x300, 1, {{255, 0, 0, 0}}};
    TBitmap up, down;
    Paint(&up, 16, 14, clBlack);
    up.SetPalette(CreatePalette(&one));
    Paint(&down, 16, 14, clRed);
    down.SetPalette(CreatePalette(&one));
    b->Bitmaps()->SetUp(&up);
    b->Bitmaps()->SetDown(&down);
    ASSERT_NE(b->GetPalette(), nullptr);
    EXPECT_EQ(b->GetPalette(), b->Bitmaps()->Up()->Palette());
    PALETTEENTRY e{};
    EXPECT_EQ(GetPaletteEntries(b->GetPalette(), 0, 1, &e), 1u);
    EXPECT_EQ(e.peRed, 255);
}

TEST_F(KwBmpBtnTest, StreamsItsBitmapsAndAlwaysItsTransparentColour) {
    TKwBmpButton* b = Add("B", 20, 20);
    b->SetButtonBorder(bbSingle);
    TMemoryStream binary, text;
    binary.WriteComponent(b);
    binary.SetPosition(0);
    ObjectBinaryToText(&binary, &text);
    const std::string written(static_cast<const char*>(text.Memory()), static_cast<size_t>(text.Size()));
    EXPECT_NE(written.find("Bitmaps.TransparentColor = clOlive"), std::string::npos) << written;
    EXPECT_NE(written.find("Bitmaps.Up.Data"), std::string::npos);
    EXPECT_NE(written.find("ButtonBorder = bbSingle"), std::string::npos);
    binary.SetPosition(0);
    auto* copy = new TKwBmpButton(FForm);
    binary.ReadComponent(copy);
    EXPECT_EQ(copy->Bitmaps()->Up()->Width(), 16);
    EXPECT_EQ(copy->Bitmaps()->Down()->Height(), 14);
    EXPECT_EQ(copy->Width(), 18);
    EXPECT_EQ(copy->ButtonBorder(), bbSingle);
}

// The face colour is the button's own: written always, also while the
// button follows its parent's colour, and read back.
TEST_F(KwBmpBtnTest, TheFaceColourIsAlwaysStored) {
    const TColor faces[] = {clRed, clBtnFace};
    for (TColor face : faces) {
        SCOPED_TRACE(static_cast<int>(face));
        TKwBmpButton* b = Add("B", 20, 20);
        b->SetColor(face);
        TMemoryStream binary, text;
        binary.WriteComponent(b);
        binary.SetPosition(0);
        ObjectBinaryToText(&binary, &text);
        const std::string written(static_cast<const char*>(text.Memory()), static_cast<size_t>(text.Size()));
        EXPECT_NE(written.find(face == clRed ? "  Color = clRed" : "  Color = clBtnFace"), std::string::npos)
            << written;
        binary.SetPosition(0);
        auto* copy = new TKwBmpButton(FForm);
        binary.ReadComponent(copy);
        EXPECT_EQ(copy->Color(), face);
        delete copy;
        delete b;
    }
}

// A double click on a down button of a group reaches OnDblClick, once; on a
// button that is up both presses are only presses (each clicks).
TEST_F(KwBmpBtnTest, ADoubleClickReachesOnDblClickOnlyOnADownButton) {
    struct DblLog : TObject {
        void Dbl(TObject*) { gEvents.push_back("dbl"); }
    } dbl;
    TKwBmpButton* b = Add("B", 20, 20);
    b->OnDblClick = TNotifyEvent(&dbl, &DblLog::Dbl);
    FForm->Show();
    Settle();
    auto doubleClick = [&] {
        FNow += 5000;
        const TPoint p = b->ClientToScreen(TPoint(5, 5));
        for (int i = 0; i < 2; ++i) {
            InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, true);
            InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, false);
            FNow += 50;
        }
        Application->ProcessMessages();
    };
    doubleClick();
    EXPECT_EQ(Take(), (Log{"click:B", "click:B"})) << "up: no OnDblClick";
    b->SetGroupIndex(1);
    b->SetDown(true);
    doubleClick();
    const Log events = Take();
    EXPECT_EQ(std::count(events.begin(), events.end(), "dbl"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "click:B"), 2) << "the second press is tracked like a first";
    EXPECT_TRUE(b->Down());
}

// A button leaving its group is no longer down: it presses as a plain button.
TEST_F(KwBmpBtnTest, AButtonTakenOutOfItsGroupIsNotDown) {
    TKwBmpButton* b = Add("B", 20, 20);
    b->SetGroupIndex(2);
    b->SetDown(true);
    FForm->Show();
    Settle();
    b->SetGroupIndex(0);
    EXPECT_FALSE(b->Down());
    Settle();
    EXPECT_EQ(At(b, 8, 7), Rgb(clBlack)) << "the up picture";
    Mouse(b, 5, 5, 1);
    EXPECT_EQ(b->State(), bsDown);
    EXPECT_EQ(At(b, 8, 7), Rgb(clRed)) << "the pressed picture";
    Mouse(b, 5, 5, -1);
    EXPECT_EQ(b->State(), bsUp);
    EXPECT_EQ(Take(), (Log{"click:B"}));
}

}  // namespace
