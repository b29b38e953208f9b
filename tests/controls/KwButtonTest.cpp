// The library's push and glyph buttons: press tracking, dialog keys and
// accelerators, toggle groups, the hot-track and classic looks in pixels,
// the glyph layout and kinds, streaming, and clicks that free their form.
#include "controls/KwButton.h"

#include "controls/KwGrafx.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/stdctrls/StdEdit.h"
#include "platform/win/Forms.h"

#include "support/FormTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string> gEvents;

struct Recorder : TObject {
    void Clicked(TObject* Sender) { gEvents.push_back("click:" + std::string(static_cast<TComponent*>(Sender)->Name().c_str())); }
    void Down(TObject* Sender, TMouseButton, TShiftState, int, int) {
        gEvents.push_back("down:" + std::string(static_cast<TComponent*>(Sender)->Name().c_str()));
    }
    void Entered(TObject*) { gEvents.push_back("enter"); }
    void Left(TObject*) { gEvents.push_back("leave"); }
};

using Log = std::vector<std::string>;

// Shows what a descendant sees.
class TProbeBitBtn : public TKwBitBtn {
public:
    using TKwBitBtn::TKwBitBtn;
    TRect CaptionRect() { return GetCaptionRect(); }
    TRect GlyphRect() { return GetGlyphRect(); }
};

class KwButtonTest : public FormTest {
protected:
    void SetUp() override {
        gEvents.clear();
        FormTest::SetUp();
        FForm = NewForm<TForm>(nullptr);
        FForm->SetBorderStyle(bsNone);
        FForm->SetBounds(100, 100, 320, 200);
        FForm->SetColor(clBtnFace);
    }

    template <class B = TKwButton>
    B* Add(const char* name, int x, int y, int w = 75, int h = 25) {
        auto* b = new B(FForm);
        static_cast<TComponent*>(b)->SetName(name);
        b->SetCaption("");
        b->SetBounds(x, y, w, h);
        b->SetParent(FForm);
        b->OnClick = TNotifyEvent(&FRecorder, &Recorder::Clicked);
        return b;
    }
    void Mouse(TControl* c, int x, int y, int action, MouseButton button = MouseButton::Left) {
        TPoint p = c->ClientToScreen(TPoint(x, y));
        InputMouseMove(POINT{p.x, p.y});
        if (action) {
            FNow += 1000;
            InputMouseButton(POINT{p.x, p.y}, button, action > 0);
        }
        Application->ProcessMessages();
    }
    void Key(WORD vk, bool down, char ch = 0) {
        InputKey(vk, down, ch);
        Application->ProcessMessages();
    }
    void Press(WORD vk, char ch = 0) {
        Key(vk, true, ch);
        Key(vk, false);
    }
    Log Take() {
        Log r;
        r.swap(gEvents);
        return r;
    }
    // Rows of the form's back buffer inside r as letters; colours not in the
    // map become '?'.
    std::vector<std::string> Picture(const TRect& r, const std::map<TColor, char>& letters) {
        FlushPaint();
        std::vector<std::string> rows;
        for (int y = r.Top; y < r.Bottom; ++y) {
            std::string row;
            for (int x = r.Left; x < r.Right; ++x) {
                const COLORREF c = GetWindowPixel(FForm->Handle(), x, y);
                char ch = '?';
                for (const auto& [color, letter] : letters)
                    if (static_cast<COLORREF>(ColorToRGB(color)) == c) ch = letter;
                row += ch;
            }
            rows.push_back(row);
        }
        return rows;
    }

    Recorder FRecorder;
};

TEST_F(KwButtonTest, PressTrackingClicksOnceOnAReleaseInsideThatAFocusedLeftPressBegan) {
    TKwButton* b = Add("B", 10, 10);
    b->OnMouseDown = TMouseEvent(&FRecorder, &Recorder::Down);
    FForm->Show();
    Settle();
    Mouse(b, 5, 5, 1);
    EXPECT_TRUE(b->Focused());
    EXPECT_TRUE(b->Tracking());
    EXPECT_TRUE(b->DrawPressed());
    Mouse(b, 200, 100, 0);  // out: the face springs up
    EXPECT_FALSE(b->DrawPressed());
    Mouse(b, 6, 6, 0);  // back in
    EXPECT_TRUE(b->DrawPressed());
    Mouse(b, 6, 6, -1);
    EXPECT_EQ(Take(), (Log{"down:B", "click:B"}));
    EXPECT_FALSE(b->Tracking());

    Mouse(b, 5, 5, 1);
    Mouse(b, 200, 100, -1);  // released outside
    EXPECT_EQ(Take(), (Log{"down:B"}));

    // The right button and a disabled button neither track nor click.
    Mouse(b, 5, 5, 1, MouseButton::Right);
    Mouse(b, 5, 5, -1, MouseButton::Right);
    EXPECT_FALSE(b->Tracking());
    b->SetEnabled(false);
    Mouse(b, 5, 5, 1);
    Mouse(b, 5, 5, -1);
    EXPECT_FALSE(b->Tracking());
    EXPECT_EQ(Take(), (Log{"down:B"}));
}

TEST_F(KwButtonTest, EnterEscapeSpaceAndTheAcceleratorFollowTheDialogRules) {
    auto* edit = new TEdit(FForm);
    edit->SetBounds(10, 100, 100, 21);
    edit->SetParent(FForm);
    TKwButton* ok = Add("OK", 10, 10);
    TKwButton* cancel = Add("Cancel", 100, 10);
    TKwButton* other = Add("Other", 190, 10);
    ok->SetDefault(true);
    ok->SetModalResult(mrOk);
    cancel->SetCancel(true);
    other->SetCaption("&Run");
    FForm->Show();
    Settle();
    edit->SetFocus();
    Settle();
    EXPECT_TRUE(ok->ActiveDefault());
    Press(VK_RETURN, '\r');
    EXPECT_EQ(Take(), (Log{"click:OK"}));
    EXPECT_EQ(FForm->ModalResult(), mrOk);
    Press(VK_ESCAPE, 27);
    EXPECT_EQ(Take(), (Log{"click:Cancel"}));
    // A click with ModalResult 0 sets the form's to 0.
    EXPECT_EQ(FForm->ModalResult(), mrNone);
    // Escape with Shift does nothing.
    Key(VK_SHIFT, true);
    Press(VK_ESCAPE, 27);
    Key(VK_SHIFT, false);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(other->Perform(CM_DIALOGCHAR, 'r', 0), 1);
    EXPECT_EQ(Take(), (Log{"click:Other"}));

    // Another focused button takes Enter, and only it shows the default look.
    other->SetFocus();
    Settle();
    EXPECT_TRUE(other->ActiveDefault());
    EXPECT_FALSE(ok->ActiveDefault());
    Press(VK_RETURN, '\r');
    EXPECT_EQ(Take(), (Log{"click:Other"}));

    // Space: pressed look on key-down, click on key-up; Alt+Space nothing;
    // losing the focus between the two cancels the click.
    Key(VK_SPACE, true, ' ');
    EXPECT_TRUE(other->DrawPressed());
    EXPECT_TRUE(Take().empty());
    Key(VK_SPACE, false);
    EXPECT_EQ(Take(), (Log{"click:Other"}));
    // Alt+Space right after that click: no second click.
    Key(VK_MENU, true);
    Key(VK_SPACE, true, ' ');
    EXPECT_FALSE(other->DrawPressed());
    Key(VK_SPACE, false);
    Key(VK_MENU, false);
    EXPECT_TRUE(Take().empty());
    Key(VK_SPACE, true, ' ');
    edit->SetFocus();
    Settle();
    EXPECT_FALSE(other->DrawPressed());
    other->SetFocus();
    Settle();
    Key(VK_SPACE, false);
    EXPECT_TRUE(Take().empty());

    // A disabled or hidden cancel button is not clicked; disabling the
    // focused button moves the focus away.
    cancel->SetEnabled(false);
    Press(VK_ESCAPE, 27);
    EXPECT_TRUE(Take().empty());
    other->SetEnabled(false);
    EXPECT_FALSE(other->Focused());
}

TEST_F(KwButtonTest, GroupedButtonsToggleOneAtATime) {
    TKwButton* a = Add("A", 10, 10);
    TKwButton* b = Add("B", 100, 10);
    TKwButton* plain = Add("Plain", 190, 10);
    a->SetGroupIndex(1);
    b->SetGroupIndex(1);
    plain->SetDown(true);
    EXPECT_FALSE(plain->Down());
    FForm->Show();
    Settle();
    Mouse(a, 5, 5, 1);
    Mouse(a, 5, 5, -1);
    EXPECT_TRUE(a->Down());
    Mouse(b, 5, 5, 1);
    Mouse(b, 5, 5, -1);
    EXPECT_TRUE(b->Down());
    EXPECT_FALSE(a->Down());
    // Without AllowAllUp the down button stays down but still clicks.
    Mouse(b, 5, 5, 1);
    Mouse(b, 5, 5, -1);
    EXPECT_TRUE(b->Down());
    b->SetDown(false);
    EXPECT_TRUE(b->Down());
    EXPECT_EQ(Take(), (Log{"click:A", "click:B", "click:B"}));
    a->SetAllowAllUp(true);
    EXPECT_TRUE(b->AllowAllUp());  // the group shares the setting
    b->SetDown(false);
    EXPECT_FALSE(a->Down());
    EXPECT_FALSE(b->Down());
}

TEST_F(KwButtonTest, TheHotTrackLookCutsItsCornersAndFramesTheFace) {
    FForm->SetColor(clTeal);
    TKwButton* b = Add("B", 20, 20, 12, 10);
    b->SetHotTrack(true);
    b->SetShowFocusRect(false);
    EXPECT_TRUE(b->Transparent());
    FForm->Show();
    Settle();
    const TColor P = clTeal, D = DarkerColor(P, 20), L = LighterColor(P, 20);
    const std::map<TColor, char> letters{{P, '.'}, {D, 'd'}, {L, 'l'}, {cl3DDkShadow, 'F'},
                                         {DarkerColor(clBtnFace, 20), '2'}, {DarkerColor(clBtnFace, 30), '3'}};
    const std::vector<std::string> rows = Picture(TRect(20, 20, 32, 30), letters);
    EXPECT_EQ(rows[0], "..dddddddd..");
    EXPECT_EQ(rows[1], ".dFFFFFFFFd.");
    EXPECT_EQ(rows[2].substr(0, 2), "dF");
    EXPECT_EQ(rows[2].substr(10), "Fl");
    EXPECT_EQ(rows[6], "dF22222222Fl");
    EXPECT_EQ(rows[7], "dF33333333Fl");
    EXPECT_EQ(rows[8], ".dFFFFFFFFl.");
    EXPECT_EQ(rows[9], "..llllllll..");

    // Pressed: the face is one flat darker colour.
    Mouse(b, 5, 5, 1);
    const std::vector<std::string> pressed =
        Picture(TRect(22, 22, 30, 28), {{DarkerColor(clBtnFace, 10), 'p'}});
    for (const std::string& row : pressed) EXPECT_EQ(row, "pppppppp");
    Mouse(b, 5, 5, -1);
}

TEST_F(KwButtonTest, TheClassicLookOfTheDefaultButtonAndARightAlignedCaption) {
    TKwButton* b = Add("B", 20, 20, 40, 25);
    b->SetDefault(true);
    auto* edit = new TEdit(FForm);   // holds the focus: the button shows no focus rectangle
    edit->SetParent(FForm);
    edit->SetBounds(100, 100, 80, 21);
    FForm->Show();
    Settle();
    edit->SetFocus();
    Settle();
    const std::map<TColor, char> letters{{clWindowFrame, 'k'}, {clBtnHighlight, 'w'}, {clBtnShadow, 's'},
                                         {cl3DDkShadow, 'D'}, {clBtnFace, '.'}};
    const std::vector<std::string> rows = Picture(TRect(20, 20, 25, 25), letters);
    // The default button's black ring, then the raised button border.
    EXPECT_EQ(rows[0], "kkkkk");
    EXPECT_EQ(rows[1][0], 'k');
    EXPECT_NE(rows[1][1], '.');

    // A right-aligned normal caption stands TextShadowDepth pixels in from
    // the caption rectangle's right edge (5 from the client's).
    b->SetDefault(false);
    b->SetAlignment(taRightJustify);
    b->SetCaption("I");
    b->SetTextShadowDepth(4);
    Settle();
    FlushPaint();
    int rightmost = -1;
    for (int x = 3; x < 37; ++x)
        for (int y = 5; y < 20; ++y)
            if (GetWindowPixel(FForm->Handle(), 20 + x, 20 + y) != static_cast<COLORREF>(ColorToRGB(clBtnFace)))
                rightmost = x;
    EXPECT_GE(rightmost, 40 - 5 - 4 - 3);
    EXPECT_LT(rightmost, 40 - 5 - 4);
}

TEST_F(KwButtonTest, AClickThatFreesItsFormTouchesNothingAfterwards) {
    struct Closer : TObject {
        TForm* form = nullptr;
        int clicks = 0;
        void CloseNow(TObject*) {
            ++clicks;
            delete form;
        }
        void CloseLater(TObject*) {
            ++clicks;
            form->Release();
        }
    } closer;
    for (bool later : {false, true}) {
        TForm* form = NewForm<TForm>(nullptr);
        form->SetBorderStyle(bsNone);
        form->SetBounds(50, 50, 200, 100);
        auto* b = new TKwButton(form);
        b->SetParent(form);
        b->SetBounds(10, 10, 75, 25);
        b->SetHotTrack(true);
        closer.form = form;
        b->OnClick = later ? TNotifyEvent(&closer, &Closer::CloseLater) : TNotifyEvent(&closer, &Closer::CloseNow);
        form->Show();
        Settle();
        TPoint p = b->ClientToScreen(TPoint(5, 5));
        InputMouseMove(POINT{p.x, p.y});
        InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, true);
        Application->ProcessMessages();
        InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, false);
        Application->ProcessMessages();
        Settle();
        EXPECT_FALSE(ControlAlive(form));
    }
    EXPECT_EQ(closer.clicks, 2);
}

TEST_F(KwButtonTest, KindsGiveCaptionResultFlagsAndTheirTwoCellGlyph) {
    auto* b = Add<TProbeBitBtn>("Bit", 10, 10);
    b->SetKind(bkOK);
    EXPECT_EQ(b->Caption(), "OK");
    EXPECT_EQ(b->ModalResult(), mrOk);
    EXPECT_TRUE(b->Default());
    EXPECT_FALSE(b->Cancel());
    EXPECT_EQ(b->NumGlyphs(), 2);
    EXPECT_EQ(b->Glyph()->Width(), 32);
    EXPECT_EQ(b->Kind(), bkOK);
    b->SetModalResult(mrNone);
    EXPECT_EQ(b->Kind(), bkCustom);
    b->SetKind(bkCancel);
    EXPECT_EQ(b->Caption(), "Cancel");
    EXPECT_TRUE(b->Cancel());
    EXPECT_FALSE(b->Default());
    b->SetKind(bkAbort);
    EXPECT_EQ(b->Caption(), "Abort");
    EXPECT_EQ(b->ModalResult(), mrAbort);

    // Glyph strips set NumGlyphs when they are 1 to 4 squares wide.
    for (auto [width, cells] : std::vector<std::pair<int, int>>{{64, 4}, {80, 1}, {50, 1}, {32, 2}, {50, 2}}) {
        TBitmap g;
        g.SetSize(width, 16);
        b->SetGlyph(&g);
        EXPECT_EQ(b->NumGlyphs(), cells) << width;
    }
    EXPECT_EQ(b->Kind(), bkCustom);
    b->SetMargin(-2);
    EXPECT_EQ(b->Margin(), 2);
    b->SetMargin(-1);
    EXPECT_EQ(b->Margin(), -1);
}

// The cell count survives a save and a load also where the glyph's shape
// suggests another one (a 64 x 16 picture of one cell is not four cells).
TEST_F(KwButtonTest, AGlyphButtonKeepsItsCellCountThroughASaveAndALoad) {
    struct Case {
        int width;
        TNumGlyphs cells;
    };
    for (const Case c : {Case{64, 1}, Case{64, 3}, Case{64, 4}, Case{32, 2}, Case{32, 1}, Case{48, 1}, Case{50, 3}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x 16 in " + std::to_string(c.cells));
        TForm form(nullptr);
        static_cast<TComponent&>(form).SetName("Host");
        auto* button = new TKwBitBtn(&form);
        static_cast<TComponent*>(button)->SetName("Probe");
        button->SetParent(&form);
        TBitmap glyph;
        glyph.SetPixelFormat(pf24bit);
        glyph.SetSize(c.width, 16);
        button->SetGlyph(&glyph);
        button->SetNumGlyphs(c.cells);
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
        auto* read = dynamic_cast<TKwBitBtn*>(back.FindComponent("Probe"));
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->Glyph()->Width(), c.width);
        EXPECT_EQ(read->NumGlyphs(), c.cells);
    }
}

TEST_F(KwButtonTest, GlyphGeometryAndTheCellOfEachState) {
    auto* b = Add<TProbeBitBtn>("Bit", 10, 10, 100, 30);
    TBitmap g;
    g.SetPixelFormat(pf24bit);
    g.SetSize(32, 16);
    g.Canvas()->Brush()->SetColor(clRed);
    g.Canvas()->FillRect(TRect(0, 0, 16, 16));
    g.Canvas()->Brush()->SetColor(clBlue);
    g.Canvas()->FillRect(TRect(16, 0, 32, 16));
    g.Canvas()->SetPixels(0, 15, clOlive);  // the transparent corner
    b->SetGlyph(&g);
    // Caption rectangle (5, 5, 95, 25) less margin 2 + 16 + spacing 4.
    EXPECT_EQ(b->CaptionRect(), TRect(27, 5, 95, 25));
    EXPECT_EQ(b->GlyphRect(), TRect(7, 7, 23, 23));
    b->SetLayout(blGlyphRight);
    EXPECT_EQ(b->CaptionRect(), TRect(5, 5, 73, 25));
    EXPECT_EQ(b->GlyphRect(), TRect(77, 7, 93, 23));
    b->SetLayout(blGlyphLeft);
    FForm->Show();
    Settle();
    auto at = [&](int x, int y) { return GetWindowPixel(FForm->Handle(), 10 + x, 10 + y); };
    FlushPaint();
    EXPECT_EQ(at(10, 10), static_cast<COLORREF>(ColorToRGB(clRed)));
    EXPECT_EQ(at(7, 22), static_cast<COLORREF>(ColorToRGB(clBtnFace)));  // the olive corner is left out
    b->SetEnabled(false);
    Settle();
    FlushPaint();
    EXPECT_EQ(at(10, 10), static_cast<COLORREF>(ColorToRGB(clBlue)));
    // A one-cell glyph shows no disabled look.
    TBitmap one;
    one.SetPixelFormat(pf24bit);
    one.SetSize(16, 16);
    one.Canvas()->Brush()->SetColor(clRed);
    one.Canvas()->FillRect(TRect(0, 0, 16, 16));
    one.Canvas()->SetPixels(0, 15, clOlive);
    b->SetGlyph(&one);
    Settle();
    FlushPaint();
    EXPECT_EQ(at(10, 10), static_cast<COLORREF>(ColorToRGB(clRed)));
}

// A kind's greyed cell keeps the light marks of its motif: wherever the
// enabled button shows white inside its glyph, the disabled one does too.
TEST_F(KwButtonTest, DisabledKindGlyphsKeepTheirLightMarks) {
    auto* b = Add<TProbeBitBtn>("Bit", 10, 10, 100, 30);
    FForm->Show();
    Settle();
    const COLORREF white = static_cast<COLORREF>(ColorToRGB(clWhite));
    for (int k = bkOK; k <= bkAll; ++k) {
        b->SetKind(static_cast<TBitBtnKind>(k));
        b->SetEnabled(true);
        Settle();
        FlushPaint();
        const TRect g = b->GlyphRect();
        std::vector<TPoint> marks;
        for (int y = g.Top; y < g.Bottom; ++y)
            for (int x = g.Left; x < g.Right; ++x)
                if (GetWindowPixel(FForm->Handle(), 10 + x, 10 + y) == white) marks.push_back(TPoint(x, y));
        b->SetEnabled(false);
        Settle();
        FlushPaint();
        int kept = 0;
        for (const TPoint& p : marks)
            if (GetWindowPixel(FForm->Handle(), 10 + p.x, 10 + p.y) == white) ++kept;
        EXPECT_EQ(kept, static_cast<int>(marks.size())) << b->Caption().c_str();
    }
}

// Changing the image list's picture shows on the button at once.
TEST_F(KwButtonTest, AGlyphButtonShowsItsImageListsChangeAtOnce) {
    std::unique_ptr<TCustomImageList> list(TCustomImageList::CreateSize(16, 16));
    TBitmap red, blue;
    for (auto [bitmap, color] : {std::pair{&red, clRed}, std::pair{&blue, clBlue}}) {
        bitmap->SetPixelFormat(pf24bit);
        bitmap->SetSize(16, 16);
        bitmap->Canvas()->Brush()->SetColor(color);
        bitmap->Canvas()->FillRect(TRect(0, 0, 16, 16));
    }
    list->Add(&red, nullptr);
    auto* b = Add<TProbeBitBtn>("Bit", 10, 10, 100, 30);
    b->SetImages(list.get());
    b->SetImageIndex(0);
    FForm->Show();
    Settle();
    const TRect g = b->GlyphRect();
    auto middle = [&] {
        FlushPaint();
        return GetWindowPixel(FForm->Handle(), 10 + g.Left + 8, 10 + g.Top + 8);
    };
    EXPECT_EQ(middle(), static_cast<COLORREF>(ColorToRGB(clRed)));
    list->Replace(0, &blue, nullptr);
    Settle();
    EXPECT_EQ(middle(), static_cast<COLORREF>(ColorToRGB(clBlue)));
    b->SetImages(nullptr);
}

class TKwButtonForm : public TForm {
    KW_CLASS(TKwButtonForm, TForm)
public:
    explicit TKwButtonForm(TComponent* AOwner) : TForm(AOwner) {}
    TKwBitBtn* Ok = nullptr;
    TKwBitBtn* Own = nullptr;
    TKwButton* Old = nullptr;
};
KW_IMPLEMENT_CLASS(TKwButtonForm)
void TKwButtonForm::DescribeClass(TClassBuilder<TKwButtonForm>& c) {
    c.Field("Ok", &TKwButtonForm::Ok);
    c.Field("Own", &TKwButtonForm::Own);
    c.Field("Old", &TKwButtonForm::Old);
}
const bool gKwButtonForm = RegisterFormResource("TKwButtonForm", R"(object KwButtonForm: TKwButtonForm
  Left = 10
  Top = 10
  BorderStyle = bsNone
  ClientWidth = 300
  ClientHeight = 100
  object Ok: TKwBitBtn
    Left = 8
    Top = 8
    Kind = bkOK
    HotTrack = True
  end
  object Own: TKwBitBtn
    Left = 100
    Top = 8
    Caption = 'Go on'
    Kind = bkYes
  end
  object Old: TKwButton
    Left = 200
    Top = 8
    Caption = 'Old'
    FrameFlat = True
  end
end
)");

TEST_F(KwButtonTest, FormsPlaceAndStreamTheButtons) {
    auto* form = NewForm<TKwButtonForm>(nullptr);
    FOwned.push_back(form);
    ASSERT_NE(form->Ok, nullptr);
    EXPECT_EQ(form->Ok->Caption(), "OK");
    EXPECT_EQ(form->Ok->Width(), 75);
    EXPECT_EQ(form->Ok->Height(), 25);
    EXPECT_TRUE(form->Ok->HotTrack());
    EXPECT_EQ(form->Own->Caption(), "Go on");
    EXPECT_EQ(form->Own->Kind(), bkYes);
    EXPECT_TRUE(form->Old->HotTrack());

    // Written back: the kind's own values and caption are left out.
    TMemoryStream binary, text;
    binary.WriteComponent(form->Ok);
    binary.SetPosition(0);
    ObjectBinaryToText(&binary, &text);
    const std::string written(static_cast<const char*>(text.Memory()), static_cast<size_t>(text.Size()));
    EXPECT_NE(written.find("Kind = bkOK"), std::string::npos) << written;
    EXPECT_EQ(written.find("Caption"), std::string::npos) << written;
    EXPECT_EQ(written.find("ModalResult"), std::string::npos) << written;
    EXPECT_EQ(written.find("Default"), std::string::npos) << written;
    binary.SetPosition(0);
    auto* copy = new TKwBitBtn(form);
    binary.ReadComponent(copy);
    EXPECT_EQ(copy->Kind(), bkOK);
    EXPECT_EQ(copy->Caption(), "OK");
}

}  // namespace

namespace {

// A disc of radius 15 on an olive (transparent) 60 x 40 bitmap.
void Disc(TBitmap* b) {
    b->SetPixelFormat(pf24bit);
    b->SetSize(60, 40);
    b->Canvas()->Brush()->SetColor(clOlive);
    b->Canvas()->FillRect(TRect(0, 0, 60, 40));
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            if ((x - 30) * (x - 30) + (y - 20) * (y - 20) <= 15 * 15) b->Canvas()->SetPixels(x, y, clYellow);
}

TEST_F(KwButtonTest, ShapeButtonRimsFollowTheOutlineAndOnlyTheShapeIsHit) {
    auto* s = new TKwShapeButton(FForm);
    s->SetParent(FForm);
    s->SetLeft(50);
    s->SetTop(50);
    TBitmap disc;
    Disc(&disc);
    s->SetBitmap(&disc);
    EXPECT_EQ(s->Width(), 64);
    EXPECT_EQ(s->Height(), 44);
    s->SetBevelWidth(5);
    EXPECT_EQ(s->BevelWidth(), 2);
    // Up: the outer ring in the border colour, the light rim upper left and
    // the dark one lower right.
    TCanvas* up = s->BitmapUp()->Canvas();
    // The disc spans rows 5 .. 35 at column 30; two bevel rings, then the border.
    EXPECT_EQ(ColorToRGB(up->Pixels(30, 2)), ColorToRGB(cl3DDkShadow));
    EXPECT_EQ(ColorToRGB(up->Pixels(30, 3)), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(ColorToRGB(up->Pixels(30, 4)), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(ColorToRGB(up->Pixels(30, 36)), ColorToRGB(clBtnShadow));
    EXPECT_EQ(ColorToRGB(up->Pixels(30, 37)), ColorToRGB(clBtnShadow));
    EXPECT_EQ(ColorToRGB(up->Pixels(30, 38)), ColorToRGB(cl3DDkShadow));
    EXPECT_EQ(ColorToRGB(up->Pixels(0, 0)), ColorToRGB(clOlive));
    // Down: colours swapped, no outer ring on the lower right.
    TCanvas* down = s->BitmapDown()->Canvas();
    EXPECT_EQ(ColorToRGB(down->Pixels(30, 4)), ColorToRGB(clBtnShadow));
    EXPECT_EQ(ColorToRGB(down->Pixels(30, 36)), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(ColorToRGB(down->Pixels(30, 37)), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(ColorToRGB(down->Pixels(30, 38)), ColorToRGB(clOlive));
    EXPECT_EQ(ColorToRGB(down->Pixels(30, 2)), ColorToRGB(cl3DDkShadow));

    // Hits: the shape only; points off the bitmap are outside.
    EXPECT_TRUE(s->PtInMask(30, 20));
    EXPECT_FALSE(s->PtInMask(1, 1));
    EXPECT_FALSE(s->PtInMask(62, 42));
    EXPECT_FALSE(s->PtInMask(-5, 10));
    EXPECT_FALSE(s->PtInMask(10000, 10000));
    EXPECT_EQ(s->Perform(CM_HITTEST, 0, MAKELPARAM(30, 20)), 1);
    EXPECT_EQ(s->Perform(CM_HITTEST, 0, MAKELPARAM(1, 1)), 0);
    s->SetPreciseClick(false);
    EXPECT_EQ(s->Perform(CM_HITTEST, 0, MAKELPARAM(1, 1)), 1);
    s->SetPreciseClick(true);

    s->OnClick = TNotifyEvent(&FRecorder, &Recorder::Clicked);
    static_cast<TComponent*>(s)->SetName("Shape");
    FForm->Show();
    Settle();
    Mouse(s, 2, 2, 1);  // a corner: goes to the form, not the button
    Mouse(s, 2, 2, -1);
    EXPECT_TRUE(Take().empty());
    Mouse(s, 30, 20, 1);
    EXPECT_EQ(s->State(), bsDown);
    Mouse(s, 30, 20, -1);
    EXPECT_EQ(Take(), (Log{"click:Shape"}));
    s->SetCaptionX(5);
    EXPECT_EQ(s->CaptionPosition(), cpXY);
}

// Building the pictures shows the hourglass and puts the cursor back after,
// also when a bad palette stops the build.
TEST_F(KwButtonTest, ShapeButtonShowsTheHourglassWhileItBuildsItsPictures) {
    struct Watch : TObject {
        std::vector<TCursor> seen;
        void Changed(TObject*) { seen.push_back(Screen->Cursor()); }
    } watch;
    auto* s = new TKwShapeButton(FForm);
    s->SetParent(FForm);
    FForm->Show();
    Settle();
    Screen->SetCursor(crHandPoint);
    s->BitmapUp()->OnChange = TNotifyEvent(&watch, &Watch::Changed);
    TBitmap disc;
    Disc(&disc);
    s->SetBitmap(&disc);
    ASSERT_FALSE(watch.seen.empty());
    for (TCursor c : watch.seen) EXPECT_EQ(c, crHourGlass);
    EXPECT_EQ(Screen->Cursor(), crHandPoint);
    LOGPALETTE one{0x300, 1, {PALETTEENTRY{0, 0, 0, 0}}};
    HPALETTE gone = CreatePalette(&one);
    DeleteObject(gone);
    EXPECT_THROW(s->Bitmap()->SetPalette(gone), Exception);
    EXPECT_EQ(Screen->Cursor(), crHandPoint);
    s->BitmapUp()->OnChange = TNotifyEvent();
    s->Bitmap()->SetPalette(nullptr);
    Screen->SetCursor(crDefault);
}

// A shape button that counts the stream routines of its pictures.
class CountingShapeButton : public TKwShapeButton {
public:
    using TKwShapeButton::TKwShapeButton;
    int Reads = 0, Writes = 0;

protected:
    void ReadBitmapUpData(TStream* s) override { ++Reads, TKwShapeButton::ReadBitmapUpData(s); }
    void WriteBitmapUpData(TStream* s) override { ++Writes, TKwShapeButton::WriteBitmapUpData(s); }
    void ReadBitmapDownData(TStream* s) override { ++Reads, TKwShapeButton::ReadBitmapDownData(s); }
    void WriteBitmapDownData(TStream* s) override { ++Writes, TKwShapeButton::WriteBitmapDownData(s); }
};

std::string Bytes(TMemoryStream& m) { return std::string(static_cast<const char*>(m.Memory()), static_cast<size_t>(m.Size())); }

TEST_F(KwButtonTest, ShapeButtonFormsCarryTheirPicturesThroughTheirStreamRoutines) {
    auto* s = new TKwShapeButton(FForm);
    s->SetParent(FForm);
    TBitmap disc;
    Disc(&disc);
    s->SetBitmap(&disc);
    // Marks that building the pictures would not give: a copy that shows
    // them read its pictures from the stream.
    s->BitmapUp()->Canvas()->SetPixels(0, 0, clRed);
    s->BitmapDown()->Canvas()->SetPixels(59, 39, clLime);
    TMemoryStream binary, text;
    binary.WriteComponent(s);
    binary.SetPosition(0);
    ObjectBinaryToText(&binary, &text);
    const std::string written = Bytes(text);
    EXPECT_NE(written.find("BitmapUp = {"), std::string::npos) << written.substr(0, 400);
    EXPECT_NE(written.find("BitmapDown = {"), std::string::npos);

    binary.SetPosition(0);
    auto* copy = new CountingShapeButton(FForm);
    copy->SetParent(FForm);
    binary.ReadComponent(copy);
    EXPECT_EQ(copy->Reads, 2);
    EXPECT_EQ(ColorToRGB(copy->BitmapUp()->Canvas()->Pixels(0, 0)), ColorToRGB(clRed));
    EXPECT_EQ(ColorToRGB(copy->BitmapDown()->Canvas()->Pixels(59, 39)), ColorToRGB(clLime));
    EXPECT_EQ(ColorToRGB(copy->BitmapUp()->Canvas()->Pixels(30, 2)), ColorToRGB(cl3DDkShadow));
    // The hit mask is the bitmap's shape and the stored up picture's.
    EXPECT_TRUE(copy->PtInMask(0, 0));
    EXPECT_TRUE(copy->PtInMask(30, 20));
    EXPECT_FALSE(copy->PtInMask(1, 1));

    // Written back: the same pictures.
    TMemoryStream again, againText;
    again.WriteComponent(copy);
    EXPECT_EQ(copy->Writes, 2);
    again.SetPosition(0);
    ObjectBinaryToText(&again, &againText);
    const std::string rewritten = Bytes(againText);
    ASSERT_NE(rewritten.find("BitmapUp = {"), std::string::npos);
    EXPECT_EQ(rewritten.substr(rewritten.find("BitmapUp = {")), written.substr(written.find("BitmapUp = {")));

    // Without pictures nothing of them is written.
    auto* bare = new CountingShapeButton(FForm);
    TMemoryStream none, noneText;
    none.WriteComponent(bare);
    none.SetPosition(0);
    ObjectBinaryToText(&none, &noneText);
    EXPECT_EQ(bare->Writes, 0);
    EXPECT_EQ(Bytes(noneText).find("Bitmap"), std::string::npos) << Bytes(noneText);
}

TEST(KwShapeButtonTexts, PaletteErrorsAreTheSystemsOwn) {
    const std::pair<const char*, const char*> texts[] = {
        {SInvalidPaletteInCopy, "Invalid palette in CopyPalette"},
        {SCannotGetPaletteEntriesInCopy, "Cannot get palette entries in CopyPalette"},
        {SCannotCreatePaletteInCopy, "Cannot create palette in CopyPalette"},
    };
    for (const auto& [variable, text] : texts) EXPECT_STREQ(variable, text);
}

// A palette of the given colours (0x00RRGGBB).
HPALETTE MakePalette(std::initializer_list<std::uint32_t> Colors) {
    std::vector<BYTE> block(sizeof(LOGPALETTE) + Colors.size() * sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(block.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = WORD(Colors.size());
    PALETTEENTRY* e = lp->palPalEntry;
    for (std::uint32_t c : Colors) *e++ = PALETTEENTRY{BYTE(c >> 16), BYTE(c >> 8), BYTE(c), 0};
    return CreatePalette(lp);
}

std::vector<std::uint32_t> EntriesOf(HPALETTE Palette) {
    std::vector<PALETTEENTRY> e(GetPaletteEntries(Palette, 0, 0, nullptr));
    GetPaletteEntries(Palette, 0, UINT(e.size()), e.data());
    std::vector<std::uint32_t> colors;
    for (const PALETTEENTRY& p : e) colors.push_back(std::uint32_t(p.peRed) << 16 | p.peGreen << 8 | p.peBlue);
    return colors;
}

TEST(KwShapeButtonPalette, CopyPaletteMakesAPaletteOfItsOwnOrSaysWhyNot) {
    EXPECT_EQ(CopyPalette(nullptr), nullptr);
    HPALETTE source = MakePalette({0x808000, 0xFFFF00, 0x000000});
    HPALETTE copy = CopyPalette(source);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, source);
    EXPECT_EQ(EntriesOf(copy), EntriesOf(source));
    DeleteObject(copy);
    DeleteObject(source);
    // A palette that is gone cannot be read: the plain error, not a resource one.
    try {
        CopyPalette(source);
        ADD_FAILURE() << "no error";
    } catch (const EOutOfResources&) {
        ADD_FAILURE() << "a resource error";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.Message.c_str(), "Invalid palette in CopyPalette");
    }
}

// The glyph buttons answer with their glyph's palette.
TEST_F(KwButtonTest, GlyphButtonsAnswerWithTheirGlyphsPalette) {
    auto* bit = new TKwBitBtn(FForm);
    auto* control = new TKwControlButton(FForm);
    const std::pair<TControl*, std::function<void(TBitmap*)>> buttons[] = {
        {bit, [bit](TBitmap* g) { bit->SetGlyph(g); }}, {control, [control](TBitmap* g) { control->SetGlyph(g); }}};
    for (const auto& [button, setGlyph] : buttons) {
        EXPECT_EQ(button->GetPalette(), nullptr);
        TBitmap glyph;
        glyph.SetSize(32, 16);
        glyph.SetPalette(MakePalette({0x102030, 0x405060}));
        setGlyph(&glyph);
        ASSERT_NE(button->GetPalette(), nullptr);
        EXPECT_EQ(EntriesOf(button->GetPalette()), (std::vector<std::uint32_t>{0x102030, 0x405060}));
    }
}

TEST_F(KwButtonTest, ShapeButtonPicturesCarryTheBitmapsPaletteAndABadOneStopsTheBuild) {
    auto* s = new TKwShapeButton(FForm);
    s->SetParent(FForm);
    s->SetLeft(10);
    s->SetTop(10);
    TBitmap disc;
    Disc(&disc);
    disc.SetPalette(MakePalette({0x808000, 0xFFFF00}));
    s->SetBitmap(&disc);
    ASSERT_NE(s->GetPalette(), nullptr);
    EXPECT_EQ(s->GetPalette(), s->Bitmap()->Palette());
    for (TBitmap* picture : {s->BitmapUp(), s->BitmapDown()}) {
        ASSERT_NE(picture->Palette(), nullptr);
        EXPECT_NE(picture->Palette(), s->GetPalette());
        EXPECT_EQ(EntriesOf(picture->Palette()), (std::vector<std::uint32_t>{0x808000, 0xFFFF00}));
    }
    // Drawn with its palette, the button still shows its shape over the form.
    FForm->Show();
    Settle();
    EXPECT_EQ(GetWindowPixel(FForm->Handle(), 10 + 30, 10 + 20), static_cast<COLORREF>(ColorToRGB(clYellow)));
    EXPECT_EQ(GetWindowPixel(FForm->Handle(), 10 + 1, 10 + 1), static_cast<COLORREF>(ColorToRGB(FForm->Color())));

    // A palette handle that no longer stands for a palette fails the rebuild
    // with the copy's error.
    HPALETTE gone = MakePalette({0x000000});
    DeleteObject(gone);
    try {
        s->Bitmap()->SetPalette(gone);
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.Message.c_str(), "Invalid palette in CopyPalette");
    }
    s->Bitmap()->SetPalette(nullptr);  // rebuilt without a palette
    EXPECT_EQ(s->BitmapUp()->Palette(), nullptr);
    EXPECT_FALSE(s->BitmapUp()->Empty());
}

}  // namespace

#include "platform/win/Menus.h"

namespace {

// A pop-up menu of one item, "First".
TPopupMenu* OneItemMenu(TComponent* Owner) {
    auto* menu = new TPopupMenu(Owner);
    auto* item = new TMenuItem(menu);
    item->SetCaption("First");
    menu->Items()->Add(item);
    return menu;
}

// Counts the menus the platform is asked to drop, choosing no item; the test
// takes the hook away again before drops goes.
void CountMenuDrops(int& drops) {
    SetMenuHook([&drops](const std::vector<TMenuHookItem>&) {
        ++drops;
        return AnsiString();
    });
}

TEST_F(KwButtonTest, AMenuButtonDropsItsMenuInsteadOfClicking) {
    auto* menu = OneItemMenu(FForm);
    int drops = 0;
    CountMenuDrops(drops);
    auto* b = Add<TKwMenuButton>("Menu", 10, 10, 110, 25);
    EXPECT_EQ(b->Width(), 110);
    b->SetDropDownMenu(menu);
    FForm->Show();
    Settle();
    Mouse(b, 5, 5, 1);
    Mouse(b, 5, 5, -1);
    EXPECT_EQ(drops, 1);
    EXPECT_TRUE(Take().empty());  // no click
    EXPECT_FALSE(b->DrawPressed());
    // Space and F4 drop it too.
    Key(VK_SPACE, true, ' ');
    Key(VK_SPACE, false);
    EXPECT_EQ(drops, 2);
    Key(VK_F4, true);
    Key(VK_F4, false);
    EXPECT_EQ(drops, 3);
    EXPECT_TRUE(Take().empty());
    // Enter on a default button with DropDownOnEnter off clicks.
    b->SetDefault(true);
    b->SetDropDownOnEnter(false);
    b->SetModalResult(mrOk);
    Key(VK_RETURN, true, '\r');
    Key(VK_RETURN, false);
    EXPECT_EQ(drops, 3);
    EXPECT_EQ(Take(), (Log{"click:Menu"}));
    EXPECT_EQ(FForm->ModalResult(), mrOk);
    // Without a menu it is a glyph button.
    b->SetDropDownMenu(nullptr);
    Mouse(b, 5, 5, 1);
    Mouse(b, 5, 5, -1);
    EXPECT_EQ(Take(), (Log{"click:Menu"}));
    SetMenuHook(nullptr);
}

// Space, the accelerator and Enter drop the menu as a left press at the
// button's corner does: the press reaches OnMouseDown, takes the focus from
// wherever it was and holds the face down while the menu is up.
TEST_F(KwButtonTest, AMenuButtonDroppedByAKeyIsPressedAsByTheMouse) {
    auto* menu = OneItemMenu(FForm);
    auto* edit = new TEdit(FForm);
    edit->SetParent(FForm);
    edit->SetBounds(10, 60, 100, 22);
    auto* b = Add<TKwMenuButton>("Menu", 10, 10, 110, 25);
    b->SetCaption("&Menu");
    b->SetDropDownMenu(menu);
    b->OnMouseDown = TMouseEvent(&FRecorder, &Recorder::Down);
    int drops = 0;
    bool pressedWhileUp = false, focusedWhileUp = false;
    SetMenuHook([&](const std::vector<TMenuHookItem>&) {
        ++drops;
        pressedWhileUp = b->DrawPressed();
        focusedWhileUp = b->Focused();
        return AnsiString();
    });
    FForm->Show();
    Settle();
    const struct {
        const char* how;
        TWinControl* focus;
        std::function<void()> keys;
    } cases[] = {
        {"Space on the button", b, [&] { Press(VK_SPACE, ' '); }},
        {"Alt+M in the edit", edit, [&] {
             Key(VK_MENU, true);
             Press('M', 'm');
             Key(VK_MENU, false);
         }},
        {"Enter in the edit, the button default", edit, [&] { Press(VK_RETURN, '\r'); }},
    };
    b->SetDefault(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        drops = 0;
        pressedWhileUp = focusedWhileUp = false;
        c.focus->SetFocus();
        Settle();
        FNow += 1000;
        c.keys();
        EXPECT_EQ(drops, 1);
        EXPECT_TRUE(pressedWhileUp) << "the face is down while the menu is up";
        EXPECT_TRUE(focusedWhileUp);
        EXPECT_TRUE(b->Focused());
        EXPECT_FALSE(b->DrawPressed()) << "up again once the menu closed";
        EXPECT_EQ(Take(), (Log{"down:Menu"})) << "a press, and no click";
    }
    SetMenuHook(nullptr);
}

// The pointer leaving a menu button is told once, whether it moves onto
// another window of the program or off them all.
TEST_F(KwButtonTest, AMenuButtonHearsThePointerLeaveOnce) {
    auto* b = Add<TKwMenuButton>("Menu", 10, 10, 110, 25);
    b->OnMouseEnter = TNotifyEvent(&FRecorder, &Recorder::Entered);
    b->OnMouseLeave = TNotifyEvent(&FRecorder, &Recorder::Left);
    FForm->Show();
    Settle();
    Mouse(b, 5, 5, 0);
    Mouse(b, 8, 6, 0);
    Mouse(FForm, 300, 180, 0);
    Settle();
    EXPECT_EQ(Take(), (Log{"enter", "leave"}));
    EXPECT_FALSE(b->PointerOver());
    Mouse(b, 5, 5, 0);
    InputMouseMove(POINT{5000, 5000});  // onto no window
    Settle();
    EXPECT_EQ(Take(), (Log{"enter", "leave"}));
    EXPECT_FALSE(b->PointerOver());
}

// A press with Shift or Ctrl held is a plain press: the menu drops when it is
// released, as a click would drop it, and no click reaches OnClick.
TEST_F(KwButtonTest, AMenuButtonPressedWithShiftOrCtrlDropsItsMenuOnRelease) {
    auto* menu = OneItemMenu(FForm);
    int drops = 0;
    CountMenuDrops(drops);
    auto* b = Add<TKwMenuButton>("Menu", 10, 10, 110, 25);
    b->SetDropDownMenu(menu);
    FForm->Show();
    Settle();
    for (WORD modifier : {WORD(VK_SHIFT), WORD(VK_CONTROL)}) {
        drops = 0;
        Key(modifier, true);
        Mouse(b, 5, 5, 1);
        EXPECT_EQ(drops, 0) << modifier;
        EXPECT_TRUE(b->DrawPressed()) << modifier;
        Mouse(b, 5, 5, -1);
        Key(modifier, false);
        EXPECT_EQ(drops, 1) << modifier;
        EXPECT_TRUE(Take().empty()) << modifier;
        EXPECT_FALSE(b->DrawPressed()) << modifier;
    }
    SetMenuHook(nullptr);
}

}  // namespace

#include "platform/stdctrls/ExtCtrls.h"

namespace {

TEST_F(KwButtonTest, AControlButtonRepeatsWhileHeldAndClicksOnceMoreOnRelease) {
    auto* b = new TKwControlButton(FForm);
    static_cast<TComponent*>(b)->SetName("Spin");
    b->SetParent(FForm);
    b->SetBounds(10, 10, 17, 21);
    b->SetStyle(cbsUp);
    b->SetRepeatClicks(true);
    b->OnClick = TNotifyEvent(&FRecorder, &Recorder::Clicked);
    FForm->Show();
    Settle();
    Mouse(b, 5, 5, 1);
    EXPECT_TRUE(b->Down());
    ASSERT_NE(b->RepeatTimer(), nullptr);
    EXPECT_TRUE(b->RepeatTimer()->Enabled());
    EXPECT_EQ(b->RepeatTimer()->Interval(), 400u);
    b->TimerExpired(nullptr);  // the first tick: then every 100 ms
    EXPECT_EQ(b->RepeatTimer()->Interval(), 100u);
    b->TimerExpired(nullptr);
    Mouse(b, 5, 5, -1);
    EXPECT_EQ(Take(), (Log{"click:Spin", "click:Spin", "click:Spin"}));
    EXPECT_FALSE(b->RepeatTimer()->Enabled());
    // Released outside: no click; a right press starts the timer but never clicks.
    Mouse(b, 5, 5, 1);
    Mouse(b, 100, 100, -1);
    EXPECT_TRUE(Take().empty());
    Mouse(b, 5, 5, 1, MouseButton::Right);
    EXPECT_FALSE(b->Down());
    b->TimerExpired(nullptr);
    Mouse(b, 5, 5, -1, MouseButton::Right);
    EXPECT_TRUE(Take().empty());
    // Glyph cells.
    TBitmap g;
    g.SetSize(0, 16);
    b->SetGlyph(&g);
    EXPECT_EQ(b->NumGlyphs(), 1);
    g.SetSize(48, 16);
    b->SetGlyph(&g);
    EXPECT_EQ(b->NumGlyphs(), 3);
}

TEST_F(KwButtonTest, AFlatIdleControlButtonShowsItsFaceAndArrowOnly) {
    auto* b = new TKwControlButton(FForm);
    b->SetParent(FForm);
    b->SetBounds(10, 10, 17, 21);
    b->SetStyle(cbsDown);
    b->SetFlat(true);
    b->SetColor(clYellow);
    FForm->Show();
    Settle();
    FlushPaint();
    // The corner is the face colour: no border while idle.
    EXPECT_EQ(GetWindowPixel(FForm->Handle(), 10, 10), static_cast<COLORREF>(ColorToRGB(clYellow)));
    EXPECT_EQ(GetWindowPixel(FForm->Handle(), 26, 30), static_cast<COLORREF>(ColorToRGB(clYellow)));
    b->SetFlat(false);
    Settle();
    FlushPaint();
    EXPECT_NE(GetWindowPixel(FForm->Handle(), 10, 10), static_cast<COLORREF>(ColorToRGB(clYellow)));
}

}  // namespace

namespace {

TEST_F(KwButtonTest, ToolbarButtonsSwapInTheirHotGlyphAndHideTheirCaption) {
    auto* b = new TKwToolbarButton(FForm);
    b->SetParent(FForm);
    b->SetBounds(10, 10, 40, 30);
    EXPECT_TRUE(b->Flat());
    TBitmap normal, hot;
    normal.SetSize(16, 16);
    hot.SetSize(32, 16);
    b->SetGlyph(&normal);
    b->SetHotGlyph(&hot);
    EXPECT_TRUE(b->UseHotGlyph());
    EXPECT_EQ(b->HotNumGlyphs(), 2);
    b->Perform(CM_MOUSEENTER, 0, 0);
    EXPECT_EQ(b->Glyph()->Width(), 32);
    b->Perform(CM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(b->Glyph()->Width(), 16);
    EXPECT_EQ(b->NumGlyphs(), 1);

    b->SetCaption("Run");
    b->SetShowCaption(false);
    EXPECT_EQ(b->GetCaption(), "");
    TMemoryStream binary, text;
    binary.WriteComponent(b);
    binary.SetPosition(0);
    ObjectBinaryToText(&binary, &text);
    const std::string written(static_cast<const char*>(text.Memory()), static_cast<size_t>(text.Size()));
    EXPECT_NE(written.find("SaveCaption = 'Run'"), std::string::npos) << written;
    b->SetShowCaption(true);
    EXPECT_EQ(b->GetCaption(), "Run");
    // A caption set while hidden is the one shown again; a hidden caption is
    // written even when it is empty.
    b->SetShowCaption(false);
    b->SetCaption("Stop");
    EXPECT_EQ(b->GetCaption(), "");
    b->SetShowCaption(true);
    EXPECT_EQ(b->GetCaption(), "Stop");
    auto* blank = new TKwToolbarButton(FForm);
    blank->SetShowCaption(false);
    TMemoryStream blankBinary, blankText;
    blankBinary.WriteComponent(blank);
    blankBinary.SetPosition(0);
    ObjectBinaryToText(&blankBinary, &blankText);
    const std::string blankWritten(static_cast<const char*>(blankText.Memory()), static_cast<size_t>(blankText.Size()));
    EXPECT_NE(blankWritten.find("SaveCaption = ''"), std::string::npos) << blankWritten;

    // The menu variant drops its menu from the arrow part only.
    auto* menu = new TPopupMenu(FForm);
    int drops = 0;
    CountMenuDrops(drops);
    auto* m = new TKwMenuToolbarButton(FForm);
    static_cast<TComponent*>(m)->SetName("Tool");
    m->SetParent(FForm);
    m->SetBounds(60, 10, 40, 30);
    m->SetDropDownMenu(menu);
    m->OnClick = TNotifyEvent(&FRecorder, &Recorder::Clicked);
    FForm->Show();
    Settle();
    Mouse(m, 5, 5, 1);
    Mouse(m, 5, 5, -1);
    EXPECT_EQ(drops, 0);
    EXPECT_EQ(Take(), (Log{"click:Tool"}));
    Mouse(m, 35, 5, 1);
    Mouse(m, 35, 5, -1);
    EXPECT_EQ(drops, 1);
    EXPECT_TRUE(Take().empty());
    SetMenuHook(nullptr);
}

}  // namespace

// --- the tool button ------------------------------------------------------------------

#include "controls/KwToolbar.h"
#include "support/PostedAction.h"

namespace {

struct DropLog : TObject {
    TObject* sender = nullptr;
    void Dropped(TObject* Sender) { sender = Sender; }
};

TEST_F(KwButtonTest, AToolButtonFollowsItsToolbarUntilItsOwnSizeIsSet) {
    auto* bar = new TKwToolbar(FForm);
    bar->SetParent(FForm);
    bar->SetButtonWidth(40);
    bar->SetShowButtonCaptions(true);
    auto* b = new TKwToolButton(FForm);
    b->SetCaption("A rather long caption");
    b->SetParent(bar);
    TBitmap scratch;
    scratch.SetSize(1, 1);
    scratch.Canvas()->SetFont(b->Font());
    const int text = scratch.Canvas()->TextWidth("A rather long caption");
    EXPECT_TRUE(b->ShowCaption());
    EXPECT_EQ(b->Width(), std::max(40, text + 12)) << "glyph left: no image, the caption and 12";
    b->SetCaption("");
    EXPECT_EQ(b->Width(), 40);
    b->SetWidth(50);
    EXPECT_FALSE(b->UseToolbarButtonSize());
    bar->SetButtonWidth(30);
    EXPECT_EQ(b->Width(), 50);

    b->SetGroupIndex(3);
    b->SetToolStyle(tsDropDown);
    EXPECT_EQ(b->Width(), 64);
    EXPECT_EQ(b->GroupIndex(), 0);
    b->SetGroupIndex(3);
    EXPECT_EQ(b->GroupIndex(), 0) << "a drop-down button takes no group";

    std::unique_ptr<TCustomImageList> images(TCustomImageList::CreateSize(32, 32));
    auto* plain = new TKwToolButton(FForm);
    plain->SetParent(FForm);
    plain->SetImages(images.get());
    EXPECT_EQ(plain->Width(), 32);
    EXPECT_EQ(plain->Height(), 32);
    plain->SetImages(nullptr);
}

TEST_F(KwButtonTest, AToolButtonClicksAndDropsItsMenu) {
    auto* menu = OneItemMenu(FForm);
    int drops = 0;
    CountMenuDrops(drops);
    auto* b = new TKwToolButton(FForm);
    static_cast<TComponent*>(b)->SetName("Tool");
    b->SetParent(FForm);
    b->SetBounds(10, 10, 25, 25);
    FForm->Show();
    Settle();
    b->OnClick = TNotifyEvent(&FRecorder, &Recorder::Clicked);
    Mouse(b, 5, 5, 1);
    EXPECT_EQ(b->State(), tbsDown);
    Mouse(b, 5, 5, -1);
    EXPECT_EQ(Take(), (Log{"click:Tool"}));
    EXPECT_EQ(b->State(), tbsUp);

    // A split button: the arrow part drops the menu, the rest clicks.
    DropLog dropLog;
    b->OnDropDown = TNotifyEvent(&dropLog, &DropLog::Dropped);
    b->SetToolStyle(tsDropDown);
    b->SetDropDownMenu(menu);
    ASSERT_EQ(b->Width(), 39);
    Mouse(b, 30, 5, 1);
    Mouse(b, 30, 5, -1);
    EXPECT_EQ(drops, 1);
    EXPECT_EQ(dropLog.sender, static_cast<TObject*>(menu)) << "the menu is the sender";
    EXPECT_TRUE(Take().empty());
    // The menu has closed: the next press on the main part clicks.
    Mouse(b, 5, 5, 1);
    Mouse(b, 5, 5, -1);
    EXPECT_EQ(drops, 1);
    EXPECT_EQ(Take(), (Log{"click:Tool"}));

    // Without OnClick a press anywhere drops the menu; a press within 100 ms
    // of the menu closing does not drop it again.
    b->OnClick = TNotifyEvent();
    const TPoint at = b->ClientToScreen(TPoint(5, 5));
    auto button = [&](bool down) {
        InputMouseButton(POINT{at.x, at.y}, MouseButton::Left, down);
        Application->ProcessMessages();
    };
    button(true);
    button(false);
    EXPECT_EQ(drops, 2);
    FNow += 50;
    button(true);
    button(false);
    EXPECT_EQ(drops, 2) << "50 ms after the menu closed";
    FNow += 1000;
    button(true);
    button(false);
    EXPECT_EQ(drops, 3);
    SetMenuHook(nullptr);
}

// The menu runs its own loop here, and the user closes it in each of the ways
// the loop knows. Whatever closed it, one press on the main part is one click.
TEST_F(KwButtonTest, ASplitToolButtonClicksOnTheFirstPressAfterItsMenuCloses) {
    auto* menu = OneItemMenu(FForm);
    auto* b = new TKwToolButton(FForm);
    static_cast<TComponent*>(b)->SetName("Tool");
    b->SetParent(FForm);
    b->SetBounds(10, 10, 25, 25);
    b->SetToolStyle(tsDropDown);
    b->SetDropDownMenu(menu);
    b->OnClick = TNotifyEvent(&FRecorder, &Recorder::Clicked);
    DropLog dropLog;
    b->OnDropDown = TNotifyEvent(&dropLog, &DropLog::Dropped);
    auto* actor = new TPostedAction(FForm);
    actor->SetParent(FForm);
    actor->SetBounds(300, 0, 10, 10);
    FForm->Show();
    Settle();
    auto at = [&](int x, int y) {
        const TPoint p = b->ClientToScreen(TPoint(x, y));
        return POINT{p.x, p.y};
    };
    auto press = [](POINT p) {
        InputMouseMove(p);
        InputMouseButton(p, MouseButton::Left, true);
        InputMouseButton(p, MouseButton::Left, false);
    };
    auto keys = [](std::initializer_list<WORD> vks) {
        for (WORD vk : vks) {
            InputKey(vk, true);
            InputKey(vk, false);
        }
    };
    const struct {
        const char* how;
        std::function<void()> close;
    } cases[] = {
        {"a press beside the button", [&] { press(at(150, 120)); }},
        {"a press on the button's main part", [&] { press(at(5, 5)); }},
        {"Esc", [&] { keys({VK_ESCAPE}); }},
        {"the item chosen by keys", [&] { keys({VK_DOWN, VK_RETURN}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        dropLog.sender = nullptr;
        bool closedInside = false;
        InputMouseMove(at(30, 5));
        InputMouseButton(at(30, 5), MouseButton::Left, true);
        actor->Later([&] {
            closedInside = MenuTracking();
            InputMouseButton(at(30, 5), MouseButton::Left, false);
            c.close();
        });
        FNow += 1000;
        Application->ProcessMessages();
        EXPECT_TRUE(closedInside) << "the menu was up";
        EXPECT_FALSE(MenuTracking());
        EXPECT_EQ(dropLog.sender, static_cast<TObject*>(menu));
        EXPECT_TRUE(Take().empty()) << "the arrow part and the closing input click nothing";
        Mouse(b, 5, 5, 1);
        Mouse(b, 5, 5, -1);
        EXPECT_EQ(Take(), (Log{"click:Tool"}));
        EXPECT_EQ(b->State(), tbsUp);
    }
}

// A split button's separator: hot, a highlight line with a shadow line left of
// it; pressed on its main part, only the shadow line, one pixel to the right.
TEST_F(KwButtonTest, ASplitToolButtonKeepsItsShadowSeparatorWhilePressed) {
    auto* b = Add<TKwToolButton>("Split", 10, 10, 39, 25);
    b->SetToolStyle(tsDropDown);
    b->SetWidth(39);
    FForm->Show();
    Settle();
    const TPoint origin(b->Left(), b->Top());
    auto columns = [&] {
        std::string row;
        for (const std::string& r : Picture(TRect(origin.x + 23, origin.y + 12, origin.x + 28, origin.y + 13),
                                             {{clBtnHighlight, 'H'}, {clBtnShadow, 'S'}, {clBtnFace, '.'}}))
            row += r;
        return row;
    };
    Mouse(b, 5, 5, 0);
    EXPECT_EQ(columns(), ".SH..") << "hot: shadow at x = 24, highlight at x = 25";
    Mouse(b, 5, 5, 1);
    ASSERT_EQ(b->State(), tbsDown);
    EXPECT_EQ(columns(), "..S..") << "pressed: the shadow line alone, at x = 25";
    Mouse(b, 5, 5, -1);
}

// A justified button moves its image and caption block to its edge, 4 pixels
// in; without an image a justified caption moves as far as the image would.
TEST_F(KwButtonTest, AJustifiedToolButtonPutsItsImageOrCaptionAtItsEdge) {
    std::unique_ptr<TCustomImageList> images(TCustomImageList::CreateSize(16, 16));
    TBitmap red;
    red.SetSize(16, 16);
    red.Canvas()->Brush()->SetColor(clRed);
    red.Canvas()->FillRect(TRect(0, 0, 16, 16));
    images->Add(&red, nullptr);
    FForm->Show();
    const struct {
        const char* name;
        TAlignment alignment;
        bool image;
    } cases[] = {
        {"left, image", taLeftJustify, true},
        {"left, no image", taLeftJustify, false},
        {"right, no image", taRightJustify, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* b = new TKwToolButton(FForm);
        b->SetParent(FForm);
        b->SetBounds(10, 10, 120, 30);
        b->SetCaption("Wide");
        b->SetShowCaption(true);
        b->SetAlignment(c.alignment);
        if (c.image) {
            b->SetImages(images.get());
            b->SetImageIndex(0);
        }
        Settle();
        TRect image, caption;
        b->GetImageAndCaptionRects(image, caption);
        if (c.alignment == taLeftJustify) {
            EXPECT_EQ(c.image ? image.Left : caption.Left, 4);
        } else {
            // Without an image the block moves right by where the image would
            // stand: its left edge, which is the centred caption's less 4.
            b->SetAlignment(taCenter);
            TRect centredImage, centred;
            b->GetImageAndCaptionRects(centredImage, centred);
            b->SetAlignment(c.alignment);
            EXPECT_EQ(caption.Left, centred.Left + centred.Left - 4);
            EXPECT_EQ(caption.Width(), centred.Width());
        }
        // The caption is measured as wide as its text: its ink starts at its
        // rectangle's left, not centred in the room beside the image.
        if (c.alignment == taLeftJustify) {
            FlushPaint();
            int firstInk = -1;
            for (int x = 0; x < b->Width() && firstInk < 0; ++x) {
                for (int y = 0; y < b->Height(); ++y) {
                    const COLORREF p = GetWindowPixel(FForm->Handle(), b->Left() + x, b->Top() + y);
                    if (p != static_cast<COLORREF>(ColorToRGB(clRed)) && GetRValue(p) + GetGValue(p) + GetBValue(p) < 3 * 128) {
                        firstInk = x;
                        break;
                    }
                }
            }
            const int captionLeft = c.image ? 4 + 16 + 4 : 4;
            EXPECT_GE(firstInk, captionLeft);
            EXPECT_LT(firstInk, captionLeft + 3);
        }
        if (c.image) {
            FlushPaint();
            EXPECT_EQ(GetWindowPixel(FForm->Handle(), b->Left() + 4, b->Top() + 15), static_cast<COLORREF>(ColorToRGB(clRed)));
            EXPECT_NE(GetWindowPixel(FForm->Handle(), b->Left() + 3, b->Top() + 15), static_cast<COLORREF>(ColorToRGB(clRed)));
        }
        b->SetImages(nullptr);
        delete b;
    }
}

TEST_F(KwButtonTest, GroupedToolButtonsStayDownOneAtATime) {
    auto* a = new TKwToolButton(FForm);
    auto* b = new TKwToolButton(FForm);
    for (TKwToolButton* t : {a, b}) {
        t->SetParent(FForm);
        t->SetGroupIndex(1);
    }
    b->SetLeft(30);
    a->SetDown(true);
    EXPECT_EQ(a->State(), tbsExclusive);
    b->SetDown(true);
    EXPECT_FALSE(a->Down());
    EXPECT_TRUE(b->Down());
    b->SetDown(false);
    EXPECT_TRUE(b->Down()) << "without AllowAllUp the down button stays down";
}

}  // namespace

#include "platform/win/ActnList.h"

namespace {

struct ActionLog : TObject {
    std::vector<std::string> runs;
    void Execute(TObject* Sender) {
        auto* a = static_cast<TBasicAction*>(Sender);
        runs.push_back(a->ActionComponent() ? a->ActionComponent()->Name().c_str() : "-");
    }
};

TEST_F(KwButtonTest, AGlyphButtonTakesItsActionsImageIndexUnlessItHasOne) {
    auto* action = new TAction(FForm);
    action->SetCaption("Measure");
    action->SetImageIndex(3);
    auto* b = Add<TKwBitBtn>("Bit", 10, 10);
    b->SetAction(action);
    EXPECT_EQ(b->Caption(), "Measure");
    EXPECT_EQ(b->ImageIndex(), 3);

    // Read from a form: an index of its own stays.
    struct TLoadingBitBtn : TKwBitBtn {
        using TKwBitBtn::TKwBitBtn;
        void SetLoading(bool On) { SetComponentStateFlag(csLoading, On); }
    };
    auto* kept = new TLoadingBitBtn(FForm);
    kept->SetCaption("Own");
    kept->SetImageIndex(1);
    kept->SetLoading(true);
    kept->SetAction(action);
    kept->SetLoading(false);
    EXPECT_EQ(kept->ImageIndex(), 1);
    EXPECT_EQ(kept->Caption(), "Own");
}

TEST_F(KwButtonTest, ToolbarButtonsTakeTheActionsImageAsTheirGlyphAndItsCheckedAsDown) {
    std::unique_ptr<TCustomImageList> images(TCustomImageList::CreateSize(16, 16));
    for (int i = 0; i < 4; ++i) {
        TBitmap cell;
        cell.SetSize(16, 16);
        cell.Canvas()->Brush()->SetColor(i == 3 ? clRed : clBlue);
        cell.Canvas()->FillRect(TRect(0, 0, 16, 16));
        cell.Canvas()->Brush()->SetColor(clFuchsia);
        cell.Canvas()->FillRect(TRect(0, 8, 8, 16));   // the image's own background corner
        images->AddMasked(&cell, clFuchsia);
    }
    auto* list = new TActionList(FForm);
    list->SetImages(images.get());
    auto* action = new TAction(FForm);
    action->SetActionList(list);
    action->SetCaption("Log");
    action->SetImageIndex(3);
    action->SetGroupIndex(2);
    action->SetChecked(true);

    auto* b = new TKwToolbarButton(FForm);
    b->SetParent(FForm);
    b->SetAllowAllUp(true);
    b->SetAction(action);
    EXPECT_EQ(b->Glyph()->Width(), 16);
    EXPECT_EQ(b->Glyph()->Height(), 16);
    EXPECT_EQ(b->Glyph()->Canvas()->Pixels(0, 15), clFuchsia) << "the transparent corner";
    EXPECT_EQ(b->Glyph()->Canvas()->Pixels(12, 4), clRed);
    EXPECT_EQ(b->GroupIndex(), 2);
    EXPECT_TRUE(b->Down());
    EXPECT_EQ(b->GetCaption(), "Log");
    action->SetChecked(false);
    EXPECT_FALSE(b->Down());

    auto* quiet = new TKwToolbarButton(FForm);
    quiet->SetParent(FForm);
    quiet->SetCaption("Own");
    quiet->SetIgnoreActionCaption(true);
    quiet->SetAction(action);
    EXPECT_EQ(quiet->GetCaption(), "Own");
    action->SetCaption("Log 2");
    EXPECT_EQ(quiet->GetCaption(), "Own");
    EXPECT_EQ(b->GetCaption(), "Log 2");
}

TEST_F(KwButtonTest, AToolButtonFollowsItsActionAndAnActionMakesASplitButton) {
    auto* menu = OneItemMenu(FForm);
    int drops = 0;
    CountMenuDrops(drops);
    ActionLog log;
    auto* action = new TAction(FForm);
    action->SetName("Run");
    action->SetImageIndex(2);
    action->SetChecked(true);
    action->SetOnExecute(TNotifyEvent(&log, &ActionLog::Execute));

    auto* b = new TKwToolButton(FForm);
    static_cast<TComponent*>(b)->SetName("Tool");
    b->SetParent(FForm);
    b->SetBounds(10, 10, 25, 25);
    b->SetGroupIndex(1);
    b->SetAllowAllUp(true);
    b->SetAction(action);
    EXPECT_TRUE(b->Down());
    EXPECT_EQ(b->ImageIndex(), 2);
    action->SetImageIndex(5);
    EXPECT_EQ(b->ImageIndex(), 5);
    action->SetChecked(false);
    EXPECT_FALSE(b->Down());
    b->SetImageIndex(7);   // its own now
    action->SetImageIndex(6);
    EXPECT_EQ(b->ImageIndex(), 7);

    // Streamed: the values the action supplies are left out.
    auto* other = new TAction(FForm);
    other->SetImageIndex(4);
    auto* linked = new TKwToolButton(FForm);
    linked->SetAction(other);
    EXPECT_FALSE(TKwToolButton::StaticClass()->FindProperty("ImageIndex")->IsStored(linked));
    EXPECT_FALSE(TKwToolButton::StaticClass()->FindProperty("Caption")->IsStored(linked));
    EXPECT_TRUE(TKwToolButton::StaticClass()->FindProperty("ImageIndex")->IsStored(b));

    // With an action and no OnClick the button is a split button: the left
    // part runs the action, the arrow part drops the menu.
    b->SetGroupIndex(0);
    b->SetToolStyle(tsDropDown);
    b->SetDropDownMenu(menu);
    FForm->Show();
    Settle();
    Mouse(b, 5, 5, 1);
    Mouse(b, 5, 5, -1);
    EXPECT_EQ(log.runs, std::vector<std::string>{"Tool"});
    EXPECT_EQ(drops, 0);
    FNow += 1000;
    Mouse(b, 30, 5, 1);
    Mouse(b, 30, 5, -1);
    EXPECT_EQ(drops, 1);
    EXPECT_EQ(log.runs.size(), 1u);
    SetMenuHook(nullptr);
}

}  // namespace

// --- cell counts and hidden captions through a save and a load ---------------------

namespace {

// Reads back what Source writes, into a new button of the same class.
template <class B>
B* SavedAndLoaded(B* Source, TComponent* Owner) {
    TMemoryStream binary;
    binary.WriteComponent(Source);
    binary.SetPosition(0);
    auto* copy = new B(Owner);
    binary.ReadComponent(copy);
    return copy;
}

// A strip of three 8 x 8 cells, red, lime and blue, whose bottom-left
// (transparent) pixel is white.
void ThreeCells(TBitmap* b) {
    b->SetPixelFormat(pf24bit);
    b->SetSize(24, 8);
    const TColor colors[] = {clRed, clLime, clBlue};
    for (int i = 0; i < 3; ++i) {
        b->Canvas()->Brush()->SetColor(colors[i]);
        b->Canvas()->FillRect(TRect(8 * i, 0, 8 * i + 8, 8));
    }
    b->Canvas()->SetPixels(0, 7, clWhite);
}

// A count set against the picture's shape (a strip drawn whole as one cell)
// is the count read back, not the one the shape suggests.
TEST_F(KwButtonTest, ACellCountUnlikeThePicturesShapeSurvivesASaveAndALoad) {
    TBitmap strip;
    ThreeCells(&strip);
    for (int cells : {1, 2, 3}) {
        SCOPED_TRACE(cells);
        auto* c = new TKwControlButton(FForm);
        c->SetGlyph(&strip);
        c->SetNumGlyphs(cells);
        auto* copy = SavedAndLoaded(c, FForm);
        EXPECT_EQ(copy->NumGlyphs(), cells);
        copy->SetParent(FForm);
        copy->SetBounds(10, 10, 40, 21);
        FForm->Show();
        Settle();
        // Drawn whole as one cell, the blue third shows; as cells, only the red first.
        FlushPaint();
        bool blue = false;
        for (int x = 10; x < 50; ++x)
            blue = blue || GetWindowPixel(FForm->Handle(), x, 20) == static_cast<COLORREF>(ColorToRGB(clBlue));
        EXPECT_EQ(blue, cells == 1);
        delete copy;
        delete c;
    }

    // The toolbar button's hot glyph: its count is the one the pointer brings in.
    for (int cells : {1, 3}) {
        SCOPED_TRACE(cells);
        auto* t = new TKwToolbarButton(FForm);
        TBitmap normal;
        normal.SetSize(16, 16);
        t->SetGlyph(&normal);
        t->SetHotGlyph(&strip);
        t->SetHotNumGlyphs(cells);
        auto* copy = SavedAndLoaded(t, FForm);
        EXPECT_EQ(copy->HotNumGlyphs(), cells);
        copy->SetParent(FForm);
        copy->SetBounds(10, 40, 40, 30);
        FForm->Show();
        Settle();
        Mouse(FForm, 300, 180, 0);
        Mouse(copy, 5, 5, 0);
        EXPECT_EQ(copy->Glyph()->Width(), 24) << "the hot glyph is in";
        EXPECT_EQ(copy->NumGlyphs(), cells);
        Mouse(FForm, 300, 180, 0);
        delete copy;
        delete t;
    }
}

// A caption cleared while it is hidden is the caption shown again: empty, as
// any other caption set meanwhile is the one shown.
TEST_F(KwButtonTest, AToolbarButtonCaptionClearedWhileHiddenStaysClearedWhenShown) {
    auto* t = new TKwToolbarButton(FForm);
    t->SetParent(FForm);
    t->SetCaption("&Go");
    t->SetShowCaption(false);
    t->SetCaption("");
    t->SetShowCaption(true);
    EXPECT_EQ(t->GetCaption(), "");
    // Nor does its old accelerator click it.
    t->OnClick = TNotifyEvent(&FRecorder, &Recorder::Clicked);
    FForm->Show();
    Settle();
    Key(VK_MENU, true);
    Press('G', 'g');
    Key(VK_MENU, false);
    EXPECT_TRUE(Take().empty());
}

}  // namespace
