// The library's label: frame room and automatic size, centred and shadowed
// text in pixels, angles and rotation, blinking with the shared timer,
// fly-by colour, arcs, streaming, and the URL label's addresses.
#include "controls/KwLabel.h"

#include "controls/KwBlink.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/win/Forms.h"
#include "platform/StdCtrls.h"

#include "support/FormTest.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

COLORREF Rgb(TColor c) { return static_cast<COLORREF>(ColorToRGB(c)); }

// A file of the current folder as the desktop's opener is handed it.
std::string QualifiedFileUrl(const std::string& Name) {
    return "file://" + (std::filesystem::current_path() / Name).string();
}

class KwLabelTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        FForm = NewForm<TForm>(nullptr);
        FForm->SetBorderStyle(bsNone);
        FForm->SetBounds(100, 100, 320, 200);
        FForm->SetColor(clWhite);
    }
    TKwLabel* Add(int x, int y, int w, int h, const char* caption) {
        auto* l = new TKwLabel(FForm);
        l->SetAutoSize(false);
        l->SetBounds(x, y, w, h);
        l->SetParent(FForm);
        l->SetCaption(caption);
        return l;
    }
    // The box around every pixel of colour c inside the label (with Not,
    // around every pixel of another colour).
    TRect Ink(TControl* l, TColor c, bool Not = false) {
        FlushPaint();
        TRect box(1000, 1000, -1, -1);
        for (int y = 0; y < l->Height(); ++y)
            for (int x = 0; x < l->Width(); ++x)
                if ((GetWindowPixel(FForm->Handle(), l->Left() + x, l->Top() + y) == Rgb(c)) != Not) {
                    box.Left = std::min(box.Left, x);
                    box.Top = std::min(box.Top, y);
                    box.Right = std::max(box.Right, x + 1);
                    box.Bottom = std::max(box.Bottom, y + 1);
                }
        return box;
    }
    int Count(TControl* l, TColor c) {
        FlushPaint();
        int n = 0;
        for (int y = 0; y < l->Height(); ++y)
            for (int x = 0; x < l->Width(); ++x)
                n += GetWindowPixel(FForm->Handle(), l->Left() + x, l->Top() + y) == Rgb(c);
        return n;
    }
};

TEST_F(KwLabelTest, ACentredLabelOfTheWindowsKindCentresItsTextBothWays) {
    TKwLabel* l = Add(10, 10, 120, 40, "WWWW");
    l->SetAlignment(taCenter);
    l->SetLayout(tlCenter);
    l->Font()->SetStyle(TFontStyles{fsBold});
    l->Font()->SetColor(clBlack);
    l->SetParentColor(false);
    l->SetColor(clYellow);
    FForm->Show();
    Settle();
    const TRect ink = Ink(l, clBlack);
    ASSERT_GT(ink.Right, ink.Left);
    EXPECT_NEAR(ink.Left, 120 - ink.Right, 2);
    EXPECT_NEAR(ink.Top, 40 - ink.Bottom, 3);
    EXPECT_EQ(Count(l, clWhite), 0);  // opaque: filled with its colour
}

TEST_F(KwLabelTest, TheCaptionIsDrawnInTheLabelsOwnFont) {
    // The same caption in the same large font inks the same box as the
    // class library's plain label does.
    auto* kw = new TKwLabel(FForm);
    auto* plain = new TLabel(FForm);
    int top = 0;
    for (TCustomLabel* l : {static_cast<TCustomLabel*>(kw), static_cast<TCustomLabel*>(plain)}) {
        l->Font()->SetName("Arial");
        l->Font()->SetSize(20);
        l->Font()->SetStyle(TFontStyles{fsBold});
        l->SetParent(FForm);
        l->SetBounds(0, top, 10, 10);
        l->SetAutoSize(true);
        l->SetCaption("88.8 Tamb");
        top += 80;
    }
    FForm->Show();
    const TRect a = Ink(kw, clWhite, true);
    const TRect b = Ink(plain, clWhite, true);
    EXPECT_EQ(kw->Width(), plain->Width());
    EXPECT_EQ(kw->Height(), plain->Height());
    EXPECT_EQ(a, b);
    EXPECT_GT(a.Height(), 18);
}

TEST_F(KwLabelTest, FrameRoomAndTheAutomaticSize) {
    TKwLabel* l = Add(10, 10, 60, 20, "");
    l->SetBorderOuter(fsFlat);
    l->SetBorderSides(TSides{sdTop});
    l->SetBorderWidth(2);
    l->SetBorderInner(fsStatus);
    l->SetBevelWidth(3);
    // Auto size: the text plus the room each style takes on its sides.
    TKwLabel* plain = Add(10, 40, 60, 20, "Abc");
    plain->SetAutoSize(true);
    const int w = plain->Width(), h = plain->Height();
    l->SetCaption("Abc");
    l->SetAutoSize(true);
    EXPECT_EQ(l->Width(), w);
    EXPECT_EQ(l->Height(), h + 1 + 2 + 3);
    l->SetBorderSides(AllSides);
    EXPECT_EQ(l->Width(), w + 2 * (1 + 2 + 3));
    plain->SetTextStyle(tsShadow);
    plain->SetCaption("Abcd");
    plain->SetCaption("Abc");
    EXPECT_EQ(plain->Width(), w + 2);
    EXPECT_EQ(plain->Height(), h + 2);
    // A condensed caption is no longer sized automatically.
    l->SetCondenseCaption(ccAtEnd);
    EXPECT_FALSE(l->AutoSize());
}

TEST_F(KwLabelTest, ATabInTheCaptionMovesTheRestOnToTheNextStopOfEightAverageWidths) {
    TKwLabel* tabbed = Add(10, 10, 60, 20, "i\tW");
    TKwLabel* plain = Add(10, 40, 60, 20, "W");
    tabbed->SetAutoSize(true);
    plain->SetAutoSize(true);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, tabbed->Font()->Handle());
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    DeleteDC(dc);
    EXPECT_EQ(tabbed->Width() - plain->Width(), 8 * tm.tmAveCharWidth);
    // Drawn, the "W" stands where it stands alone, moved on by the stop.
    FForm->Show();
    Settle();
    const TRect alone = Ink(plain, clWhite, true);
    const TRect after = Ink(tabbed, clWhite, true);
    EXPECT_EQ(after.Right, alone.Right + 8 * tm.tmAveCharWidth);
}

TEST_F(KwLabelTest, AWrappedCaptionCondensedAtItsEndCutsAnOverLongInnerWord) {
    // The word too wide for the label sits inside the caption: the label cuts
    // it at its edge, as it would without condensing; the end fits.
    TKwLabel* plain = Add(10, 10, 40, 60, "ab WWWWWWWWW cd");
    TKwLabel* condensed = Add(60, 10, 40, 60, "ab WWWWWWWWW cd");
    for (TKwLabel* l : {plain, condensed}) {
        l->SetWordWrap(true);
        l->SetColor(clWhite);
    }
    condensed->SetCondenseCaption(ccAtEnd);
    FForm->Show();
    Settle();
    FlushPaint();
    int differ = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 40; ++x)
            differ += GetWindowPixel(FForm->Handle(), 10 + x, 10 + y) != GetWindowPixel(FForm->Handle(), 60 + x, 10 + y);
    EXPECT_EQ(differ, 0);
    EXPECT_NE(Ink(condensed, clWhite, true).Right, -1);   // the caption is drawn
}

TEST_F(KwLabelTest, AnglesAreKeptWithinOneTurnAndRotationFollows) {
    TKwLabel* l = Add(10, 10, 60, 60, "A");
    struct Case {
        int Set, Stored;
    } cases[] = {{-90, 270}, {720, 0}, {-400, 320}, {45, 45}, {-1080, 0}, {359, 359}};
    for (const Case& c : cases) {
        l->SetAngle(c.Set);
        EXPECT_EQ(l->Angle(), c.Stored) << c.Set;
        EXPECT_GE(l->Angle(), 0);
    }
    TKwLabel* r = Add(10, 80, 60, 60, "A");
    r->SetAngle(45);
    EXPECT_EQ(r->Rotation(), roFlat);
    EXPECT_EQ(r->Angle(), 45);
    r->SetRotation(roCurve);
    r->SetCenterPoint(cpLowerLeft);
    EXPECT_EQ(r->Angle(), 45);
    r->SetRotation(roFlat);
    EXPECT_EQ(r->Angle(), 0);
    EXPECT_EQ(r->CenterPoint(), cpCenter);
}

TEST_F(KwLabelTest, RotatedTextIsDrawnAroundTheCentre) {
    TKwLabel* l = Add(10, 10, 80, 80, "MMMM");
    l->Font()->SetColor(clBlack);
    l->SetRotation(roFlat);
    l->SetAlignment(taCenter);
    FForm->Show();
    Settle();
    const TRect flat = Ink(l, clWhite, true);
    // Centred on the control's centre.
    ASSERT_GT(flat.Width(), 10);
    EXPECT_NEAR(flat.Top, 80 - flat.Bottom, 3);
    EXPECT_NEAR(flat.Left, 80 - flat.Right, 2);
    l->SetAngle(90);
    Settle();
    const TRect up = Ink(l, clWhite, true);
    // Standing up: taller than wide.
    EXPECT_GT(up.Height(), up.Width());
    EXPECT_GT(up.Height(), flat.Width() / 2);
}

TEST_F(KwLabelTest, BlinkingAlternatesColoursThroughTheSharedTimer) {
    TKwLabel* l = Add(10, 10, 60, 20, "Blink");
    TKwLabel* other = Add(10, 40, 60, 20, "Other");
    l->Font()->SetColor(clNavy);
    l->SetBlinkColor(clRed);
    EXPECT_EQ(l->Perform(CM_GETBLINKING, 0, 0), 0);
    l->Perform(CM_BLINK, bsOff, 0);
    EXPECT_EQ(l->TextColor(), clNavy);  // not blinking: ignored
    l->SetBlinking(true);
    EXPECT_EQ(l->Perform(CM_GETBLINKING, 0, 0), 1);
    l->Perform(CM_BLINK, bsOff, 0);
    EXPECT_EQ(l->TextColor(), clRed);
    l->Perform(CM_BLINK, bsOn, 0);
    EXPECT_EQ(l->TextColor(), clNavy);
    l->Perform(CM_BLINK, bsOff, 0);
    l->SetBlinking(false);
    EXPECT_EQ(l->TextColor(), clNavy);
    // The phase lengths are every blinking control's.
    l->SetBlinkIntervalOn(1000);
    EXPECT_EQ(other->GetBlinkIntervalOn(), 1000);
    ASSERT_NE(BlinkingControls, nullptr);
    EXPECT_EQ(BlinkingControls->IntervalOn(), 1000);
    l->SetBlinkIntervalOn(500);
}

// A phase of length zero must not stop the shared timer: the labels do not
// freeze in the blink colour, and a later interval takes effect.
TEST_F(KwLabelTest, AZeroBlinkIntervalKeepsTheSharedTimerRunning) {
    const ULONGLONG start = FNow;
    TKwLabel* l = Add(10, 10, 60, 20, "Blink");
    l->Font()->SetColor(clNavy);
    l->SetBlinkColor(clRed);
    l->SetBlinking(true);
    FForm->Show();
    l->SetBlinkIntervalOn(0);
    l->SetBlinkIntervalOff(100);
    // The times at which the label turns red and back, the clock in 5 ms steps.
    std::vector<ULONGLONG> reds, navies;
    auto run = [&](ULONGLONG until) {
        for (; FNow < start + until; FNow += 5) {
            const TColor before = l->TextColor();
            Application->ProcessMessages();
            if (l->TextColor() != before) (l->TextColor() == clRed ? reds : navies).push_back(FNow - start);
        }
    };
    run(2000);
    // The blink colour's phase takes no time: the label shows its own colour,
    // not the blink colour frozen for good.
    EXPECT_EQ(l->TextColor(), clNavy);

    l->SetBlinkIntervalOn(300);
    reds.clear();
    navies.clear();
    run(4000);
    ASSERT_GE(navies.size(), 3u);
    ASSERT_GE(reds.size(), 3u);
    EXPECT_EQ(navies[2] - reds[2], 300u);
    EXPECT_EQ(reds[2] - navies[1], 100u);
    l->SetBlinkIntervalOn(500);
    l->SetBlinkIntervalOff(500);
}

TEST_F(KwLabelTest, FlyByColourShowsUnderThePointerAndNeverTurnsBlack) {
    TKwLabel* l = Add(10, 10, 60, 20, "Fly");
    l->Font()->SetColor(clNavy);
    l->SetFlyByEnabled(true);
    l->SetFlyByColor(clRed);
    // Switched off before any hover: the font keeps its colour.
    l->SetFlyByEnabled(false);
    EXPECT_EQ(l->Font()->Color(), clNavy);
    l->SetFlyByEnabled(true);
    l->Perform(CM_MOUSEENTER, 0, 0);
    EXPECT_EQ(l->Font()->Color(), clRed);
    EXPECT_EQ(l->TextColor(), clRed);
    l->Perform(CM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(l->Font()->Color(), clNavy);
    l->Perform(CM_MOUSEENTER, 0, 0);
    l->SetFlyByEnabled(false);  // off while showing: back to the font's own
    EXPECT_EQ(l->Font()->Color(), clNavy);
}

TEST_F(KwLabelTest, DisabledTextIsEtchedAndArcsNeedARadius) {
    TKwLabel* l = Add(10, 10, 80, 24, "Etched");
    l->Font()->SetColor(clRed);
    l->Font()->SetHeight(-16);   // stems of whole pixels take the shadow colour unblended
    l->SetTextStyle(tsRaised);
    l->SetEnabled(false);
    FForm->Show();
    Settle();
    EXPECT_EQ(Count(l, clRed), 0);
    EXPECT_GT(Count(l, clBtnShadow), 0);

    // Arc text: an empty caption or no room for a radius draws only the fill.
    TKwLabel* arc = Add(100, 10, 60, 60, "");
    arc->SetRotation(roCurve);
    arc->Font()->SetColor(clRed);
    arc->SetParentColor(false);
    arc->SetColor(clYellow);
    Settle();
    EXPECT_EQ(Count(arc, clYellow), 60 * 60);
    arc->SetBorderWidth(20);  // the radius 60/2 - 40 is below zero
    Settle();
    const int fill = Count(arc, clYellow);
    arc->SetCaption("Arc");
    Settle();
    EXPECT_EQ(Count(arc, clYellow), fill);
    arc->SetBorderWidth(0);
    Settle();
    EXPECT_LT(Count(arc, clYellow), 60 * 60);
}

// A click opens the label's URL, else its caption, with the desktop's opener:
// an address as it is, anything else as a file of the current folder.
// An arc flattened to no height still has a width to step along: its letters
// are drawn, each at its place across the label.
TEST_F(KwLabelTest, ArcTextOfAFlatArcIsDrawn) {
    TKwLabel* arc = Add(10, 10, 120, 20, "");
    arc->SetRotation(roCurve);
    arc->SetParentColor(false);
    arc->SetColor(clYellow);
    arc->SetBorderColor(clYellow);
    arc->Font()->SetColor(clRed);
    arc->SetBorderWidth(5);   // radii 60 - 10 across, 10 - 10 up
    FForm->Show();
    Settle();
    const int empty = Count(arc, clYellow);
    arc->SetCaption("Arc");
    Settle();
    EXPECT_LT(Count(arc, clYellow), empty);
    EXPECT_GT(Ink(arc, clYellow, true).Width(), 0);
}

TEST_F(KwLabelTest, TheUrlLabelOpensItsUrlOrCaptionThroughTheDesktop) {
    auto* u = new TKwURLLabel(FForm);
    u->SetAutoSize(false);
    u->SetBounds(10, 10, 120, 20);
    u->SetParent(FForm);
    EXPECT_EQ(u->Cursor(), crKwHandPoint);
    EXPECT_EQ(u->Font()->Color(), clHighlight);
    EXPECT_TRUE(u->Font()->Style().Contains(fsUnderline));
    FForm->Show();
    Settle();
    const std::string here = QualifiedFileUrl("readme.txt");
    const struct {
        const char* caption;
        const char* url;
        std::string opened;   // empty: nothing is handed to the desktop
    } cases[] = {
        {"readme.txt", "", "OpenUrl " + here},
        {"readme.txt", "   ", "OpenUrl " + here},
        {"Our site", " https://example.org/a ", "OpenUrl https://example.org/a"},
        {"mailto:a@b.c", "", "OpenUrl mailto:a@b.c"},
        {"  ", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        u->SetCaption(c.caption);
        u->SetURL(c.url);
        u->SetVisited(false);
        ScriptedDialogs dialogs;
        if (!c.opened.empty()) dialogs.AnswerOpenUrl(true);
        ClickAndSettle(u, TPoint(5, 5));
        std::vector<std::string> log;
        for (const AnsiString& line : dialogs.Log()) log.push_back(line.c_str());
        EXPECT_EQ(log, c.opened.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.opened});
        EXPECT_EQ(u->Visited(), !c.opened.empty());
    }
    // A target the desktop cannot open leaves the label unvisited.
    u->SetVisited(false);
    u->SetCaption("readme.txt");
    {
        ScriptedDialogs dialogs;
        dialogs.AnswerOpenUrl(false);
        ClickAndSettle(u, TPoint(5, 5));
    }
    EXPECT_FALSE(u->Visited());
    EXPECT_EQ(u->Font()->Color(), clHighlight);
    u->SetVisited(true);
    EXPECT_EQ(u->Font()->Color(), static_cast<TColor>(0x800080));
}

class TLabelForm : public TForm {
    KW_CLASS(TLabelForm, TForm)
public:
    explicit TLabelForm(TComponent* AOwner) : TForm(AOwner) {}
    TKwLabel* Value = nullptr;
};
KW_IMPLEMENT_CLASS(TLabelForm)
void TLabelForm::DescribeClass(TClassBuilder<TLabelForm>& c) { c.Field("Value", &TLabelForm::Value); }
const bool gLabelForm = RegisterFormResource("TLabelForm", R"(object LabelForm: TLabelForm
  BorderStyle = bsNone
  ClientWidth = 200
  ClientHeight = 100
  object Value: TKwLabel
    Left = 8
    Top = 8
    Width = 100
    Height = 30
    Alignment = taCenter
    AutoSize = False
    Caption = '12.5'
    Layout = tlCenter
    BlinkIntervalOff = 1000
    BlinkIntervalOn = 1000
    BorderOuter = fsLowered
    FrameSides = [sdLeft]
    TextStyle = tsRecessed
    Angle = 0
  end
end
)");

TEST_F(KwLabelTest, FormsPlaceTheLabelAndItStreamsBack) {
    auto* form = NewForm<TLabelForm>(nullptr);
    FOwned.push_back(form);
    ASSERT_NE(form->Value, nullptr);
    EXPECT_EQ(form->Value->Caption(), "12.5");
    EXPECT_EQ(form->Value->BorderOuter(), fsLowered);
    EXPECT_EQ(form->Value->TextStyle(), tsRecessed);
    EXPECT_EQ(form->Value->Layout(), tlCenter);
    EXPECT_EQ(form->Value->GetBlinkIntervalOn(), 1000);
    EXPECT_TRUE(form->Value->ParentColor());
    TMemoryStream binary;
    binary.WriteComponent(form->Value);
    binary.SetPosition(0);
    auto* copy = new TKwLabel(form);
    binary.ReadComponent(copy);
    EXPECT_EQ(copy->BorderOuter(), fsLowered);
    EXPECT_EQ(copy->TextStyle(), tsRecessed);
    EXPECT_EQ(copy->Caption(), "12.5");
    form->Value->SetBlinkIntervalOn(500);
    form->Value->SetBlinkIntervalOff(500);
}

}  // namespace
