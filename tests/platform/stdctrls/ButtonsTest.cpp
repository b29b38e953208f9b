// Tests of the speed button: press tracking with the capture and the click on
// release, toggle groups with and without AllowAllUp, the glyph cells per
// state and the made-up disabled glyph, the glyph layout, and the flat hot
// and pressed looks in pixels.
#include "platform/stdctrls/Buttons.h"
#include "platform/win/Forms.h"
#include "platform/kernel/WinBase.h"

#include "support/FormTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> gEvents;

struct Recorder : TObject {
    void Clicked(TObject* Sender) {
        gEvents.push_back("click:" + std::string(static_cast<TComponent*>(Sender)->Name().c_str()));
    }
};

// Shows the state a descendant sees.
class TProbeButton : public TSpeedButton {
public:
    using TSpeedButton::TSpeedButton;
    TButtonState State() const { return FState; }
};

COLORREF Rgb(TColor c) { return static_cast<COLORREF>(ColorToRGB(c)); }
constexpr TColor kOlive = static_cast<TColor>(0x008080);

// A glyph strip of square cells, each filled with its colour, with an olive
// (transparent) bottom-left pixel in the first cell.
TBitmap* Strip(int size, std::initializer_list<TColor> cells) {
    auto* b = new TBitmap;
    b->SetSize(size * static_cast<int>(cells.size()), size);
    int i = 0;
    for (TColor c : cells) {
        b->Canvas()->Brush()->SetColor(c);
        b->Canvas()->FillRect(TRect(i * size, 0, (i + 1) * size, size));
        ++i;
    }
    b->Canvas()->SetPixels(0, size - 1, kOlive);
    return b;
}

class ButtonsTest : public FormTest {
protected:
    ButtonsTest() { FNow = 8000000; }
    void SetUp() override {
        gEvents.clear();
        FormTest::SetUp();
        FForm = NewForm<TForm>(nullptr);
        FForm->SetBorderStyle(bsNone);
        FForm->SetBounds(100, 100, 300, 200);
        FForm->SetColor(clTeal);
    }

    TProbeButton* Add(const char* name, int x, int y, int w = 40, int h = 30, TWinControl* parent = nullptr) {
        auto* b = new TProbeButton(FForm);
        static_cast<TComponent*>(b)->SetName(name);
        b->SetBounds(x, y, w, h);
        b->SetParent(parent ? parent : FForm);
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
    void Click(TControl* c) {
        Mouse(c, 5, 5, 1);
        Mouse(c, 5, 5, -1);
    }
    std::vector<std::string> Take() {
        std::vector<std::string> r;
        r.swap(gEvents);
        return r;
    }
    // A pixel of the button, in its own coordinates.
    COLORREF Pixel(TControl* c, int x, int y) {
        FlushPaint();
        return GetWindowPixel(FForm->Handle(), c->Left() + x, c->Top() + y);
    }

    Recorder FRecorder;
};

using Log = std::vector<std::string>;

TEST_F(ButtonsTest, PressShowsDownWhileOverItHoldsTheCaptureAndClicksOnlyOnReleaseOverIt) {
    TProbeButton* b = Add("B", 10, 10);
    FForm->Show();
    Settle();
    Mouse(b, 5, 5, 1);
    EXPECT_EQ(b->State(), bsDown);
    EXPECT_TRUE(b->MouseCapture());
    Mouse(b, 100, 100, 0);
    EXPECT_EQ(b->State(), bsUp);
    Mouse(b, 6, 6, 0);
    EXPECT_EQ(b->State(), bsDown);
    Mouse(b, 100, 100, 0);
    Mouse(b, 100, 100, -1);
    EXPECT_FALSE(b->MouseCapture());
    EXPECT_EQ(b->State(), bsUp);
    EXPECT_TRUE(Take().empty());

    Click(b);
    EXPECT_EQ(Take(), (Log{"click:B"}));
    EXPECT_EQ(b->State(), bsUp);

    // The caption's accelerator clicks it too, unless it is disabled.
    b->SetCaption("&Run");
    EXPECT_EQ(b->Perform(CM_DIALOGCHAR, 'r', 0), 1);
    EXPECT_EQ(b->Perform(CM_DIALOGCHAR, 'x', 0), 0);
    EXPECT_EQ(Take(), (Log{"click:B"}));

    b->SetEnabled(false);
    Click(b);
    EXPECT_EQ(b->Perform(CM_DIALOGCHAR, 'r', 0), 0);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(b->State(), bsDisabled);
}

TEST_F(ButtonsTest, GroupedButtonsStayDownOneAtATimeAndAllowAllUpLetsTheLastOneUp) {
    TProbeButton* a = Add("A", 10, 10);
    TProbeButton* b = Add("B", 60, 10);
    TProbeButton* c = Add("C", 110, 10);
    TProbeButton* other = Add("Other", 160, 10);
    for (TSpeedButton* s : {a, b, c}) s->SetGroupIndex(1);
    other->SetGroupIndex(2);
    other->SetDown(true);
    FForm->Show();
    Settle();

    Click(a);
    EXPECT_TRUE(a->Down());
    EXPECT_EQ(a->State(), bsExclusive);
    Click(b);
    EXPECT_FALSE(a->Down());
    EXPECT_EQ(a->State(), bsUp);
    EXPECT_TRUE(b->Down());
    Click(b);   // the only down button of the group cannot be clicked up
    EXPECT_TRUE(b->Down());
    EXPECT_EQ(b->State(), bsExclusive);
    EXPECT_EQ(Take(), (Log{"click:A", "click:B", "click:B"}));

    c->SetAllowAllUp(true);   // told to the whole group
    EXPECT_TRUE(a->AllowAllUp());
    EXPECT_TRUE(b->AllowAllUp());
    Click(b);
    EXPECT_FALSE(b->Down());
    for (TSpeedButton* s : {a, b, c}) EXPECT_FALSE(s->Down());
    EXPECT_TRUE(other->Down());   // another group
    EXPECT_FALSE(other->AllowAllUp());

    // From code the same rules hold; an ungrouped button never stays down.
    c->SetDown(true);
    a->SetDown(true);
    EXPECT_FALSE(c->Down());
    TProbeButton* loose = Add("Loose", 210, 10);
    loose->SetDown(true);
    EXPECT_FALSE(loose->Down());
}

TEST_F(ButtonsTest, EachStateDrawsItsGlyphCellAndMissingCellsFallBackToTheUpCell) {
    std::unique_ptr<TBitmap> strip(Strip(16, {clRed, clLime, clBlue, clYellow}));
    TProbeButton* b = Add("B", 10, 10, 40, 30);
    b->SetGroupIndex(3);
    b->SetAllowAllUp(true);
    b->SetMargin(2);
    b->SetGlyph(strip.get());
    EXPECT_EQ(b->NumGlyphs(), 4);   // from the strip's proportions
    FForm->Show();
    Settle();
    // The glyph's middle: left margin 2 inside the 2-pixel frame, centred vertically.
    const int gx = 2 + 2 + 8, gy = 2 + (26 - 16 + 1) / 2 + 8;
    EXPECT_EQ(Pixel(b, gx, gy), Rgb(clRed));
    EXPECT_EQ(Pixel(b, 4, 7 + 15), Rgb(clBtnFace));   // the olive corner is transparent
    Mouse(b, 5, 5, 1);
    EXPECT_EQ(Pixel(b, gx + 1, gy + 1), Rgb(clBlue));   // pressed: shifted by one
    Mouse(b, 5, 5, -1);
    EXPECT_EQ(Pixel(b, gx + 1, gy + 1), Rgb(clYellow));   // held down by its group
    b->SetDown(false);
    b->SetEnabled(false);
    EXPECT_EQ(Pixel(b, gx, gy), Rgb(clLime));

    struct Case {
        int cells;
        TColor exclusive;   // the held-down look without a fourth cell is the up cell
    } fallbacks[] = {{1, clRed}, {2, clRed}, {3, clRed}};
    b->SetEnabled(true);
    for (const Case& c : fallbacks) {
        b->SetNumGlyphs(c.cells);   // fewer cells of a wider glyph
        b->SetDown(true);
        EXPECT_EQ(Pixel(b, 4 + 1 + 2, gy + 1), Rgb(c.exclusive)) << c.cells;
        b->SetDown(false);
    }
}

TEST_F(ButtonsTest, DisabledGlyphIsMadeFromTheUpCellAsAnEtchedOutline) {
    // 8x8: olive background, a black 4x4 square at (2,2), white pixel at (7,0).
    TBitmap glyph;
    glyph.SetSize(8, 8);
    glyph.Canvas()->Brush()->SetColor(kOlive);
    glyph.Canvas()->FillRect(TRect(0, 0, 8, 8));
    glyph.Canvas()->Brush()->SetColor(clBlack);
    glyph.Canvas()->FillRect(TRect(2, 2, 6, 6));
    glyph.Canvas()->SetPixels(7, 0, clWhite);
    TProbeButton* b = Add("B", 10, 10, 28, 28);
    b->SetMargin(0);
    b->SetGlyph(&glyph);
    b->SetEnabled(false);
    FForm->Show();
    Settle();
    // Glyph at (2, 2 + (24 - 8 + 1) / 2) = (2, 10).
    const int x = 2, y = 10;
    EXPECT_EQ(Pixel(b, x + 2, y + 2), Rgb(clBtnShadow));       // the ink, grey
    EXPECT_EQ(Pixel(b, x + 5, y + 5), Rgb(clBtnShadow));
    EXPECT_EQ(Pixel(b, x + 6, y + 6), Rgb(clBtnHighlight));    // its light copy down and right
    EXPECT_EQ(Pixel(b, x + 6, y + 3), Rgb(clBtnHighlight));
    EXPECT_EQ(Pixel(b, x + 1, y + 1), Rgb(clBtnFace));         // transparent stays the face
    EXPECT_EQ(Pixel(b, x + 7, y + 0), Rgb(clBtnFace));         // white is no ink
    b->SetEnabled(true);
    EXPECT_EQ(Pixel(b, x + 2, y + 2), Rgb(clBlack));
    EXPECT_EQ(Pixel(b, x + 7, y + 0), Rgb(clWhite));
}

TEST_F(ButtonsTest, LayoutPlacesTheGlyphByMarginOnEachSide) {
    std::unique_ptr<TBitmap> strip(Strip(16, {clRed}));
    TProbeButton* b = Add("B", 10, 10, 40, 30);
    b->SetGlyph(strip.get());
    b->SetMargin(2);
    FForm->Show();
    Settle();
    // Inside the 2-pixel frame the client is 36 x 26.
    struct Case {
        TButtonLayout layout;
        int x, y;   // the glyph's top-left
    } cases[] = {
        {blGlyphLeft, 2 + 2, 2 + 5},
        {blGlyphRight, 2 + 36 - 2 - 16, 2 + 5},
        {blGlyphTop, 2 + 10, 2 + 2},
        {blGlyphBottom, 2 + 10, 2 + 26 - 2 - 16},
    };
    for (const Case& c : cases) {
        b->SetLayout(c.layout);
        EXPECT_EQ(Pixel(b, c.x + 1, c.y + 1), Rgb(clRed)) << c.layout;
        EXPECT_EQ(Pixel(b, c.x + 15, c.y + 15), Rgb(clRed)) << c.layout;
        EXPECT_NE(Pixel(b, c.x - 1, c.y + 8), Rgb(clRed)) << c.layout;
        EXPECT_NE(Pixel(b, c.x + 16, c.y + 8), Rgb(clRed)) << c.layout;
    }
    // Margin -1 with a caption centres glyph, spacing and text together.
    b->SetLayout(blGlyphLeft);
    b->SetMargin(-1);
    b->SetBounds(10, 10, 120, 30);
    b->SetCaption("Go");
    HDC dc = GetDC(nullptr);
    SelectObject(dc, b->Font()->Handle());
    SIZE text;
    GetTextExtentPoint32(dc, "Go", 2, &text);
    ReleaseDC(nullptr, dc);
    const int margin = (116 - (16 + 4 + text.cx) + 1) / 2;
    EXPECT_EQ(Pixel(b, 2 + margin, 12), Rgb(clRed));
    EXPECT_NE(Pixel(b, 2 + margin - 1, 12), Rgb(clRed));
}

TEST_F(ButtonsTest, FlatButtonShowsTheParentUntilHotAndRaisedOrSunkenFramesWhenPressed) {
    TProbeButton* flat = Add("Flat", 10, 10);
    flat->SetFlat(true);
    TProbeButton* plain = Add("Plain", 100, 10);
    FForm->Show();
    Settle();
    EXPECT_EQ(Pixel(flat, 0, 0), Rgb(clTeal));
    EXPECT_EQ(Pixel(flat, 20, 15), Rgb(clTeal));
    Mouse(flat, 20, 15, 0);   // the pointer arrives: hot
    EXPECT_EQ(Pixel(flat, 0, 0), Rgb(clBtnHighlight));
    EXPECT_EQ(Pixel(flat, 39, 29), Rgb(clBtnShadow));
    EXPECT_EQ(Pixel(flat, 20, 15), Rgb(clTeal));   // still see-through inside
    Mouse(flat, 20, 15, 1);
    EXPECT_EQ(Pixel(flat, 0, 0), GetSysColor(COLOR_3DDKSHADOW));   // sunken while pressed
    Mouse(flat, 20, 15, -1);
    Mouse(flat, 200, 150, 0);   // and leaves
    EXPECT_EQ(Pixel(flat, 0, 0), Rgb(clTeal));

    // The classic look: raised, sunken when pressed, dithered when held by a group.
    EXPECT_EQ(Pixel(plain, 0, 0), Rgb(clBtnHighlight));
    EXPECT_EQ(Pixel(plain, 20, 15), Rgb(clBtnFace));
    Mouse(plain, 20, 15, 1);
    EXPECT_EQ(Pixel(plain, 0, 0), GetSysColor(COLOR_3DDKSHADOW));
    Mouse(plain, 20, 15, -1);
    plain->SetGroupIndex(5);
    plain->SetDown(true);
    EXPECT_NE(Pixel(plain, 20, 15), Pixel(plain, 21, 15));
    EXPECT_EQ(Pixel(plain, 20, 15), Pixel(plain, 21, 16));
}

}  // namespace
