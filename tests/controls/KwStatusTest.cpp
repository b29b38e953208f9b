// The status bar and its panes on a headless form: the size grip's pixels,
// cursor and click; simple mode; proportional pane widths over repeated
// resizes; the automatic style when loading; pane auto-sizing, captions,
// blinking, embossing when disabled, glyph cells and image-list panes.
#include "controls/KwStatus.h"

#include "controls/KwBlink.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/win/Forms.h"
#include "platform/rtl/Files.h"
#include "platform/services/SysInfo.h"
#include "platform/kernel/WinBase.h"

#include "support/FormTest.h"

#include "support/ComponentText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

namespace {

// The fixture keeps one form in FForm, and MakeForm must run before Bar, Pane(FForm's child or a
// bar's) or Pixel, which use that form. What Bar and Pane create is owned by the form, so deleting
// the form frees it. Tests change a property, call Settle and then read either the control's
// numbers or the painted pixels.
class KwStatusTest : public FormTest {
protected:
    // The red ground is unlike the white, shadow and glyph colours the tests look for, so a spot
    // that no control painted cannot pass for one of them. The form is shown and settled here, so
    // controls added later join a form that is already on display.
    void MakeForm(TBorderStyle style, int width = 900) {
        FForm = NewForm<TForm>(nullptr);
        FForm->SetBorderStyle(style);
        FForm->SetBounds(0, 0, width, 200);
        FForm->SetColor(clRed);
        FForm->Show();
        Settle();
    }
    TKwStatusBar* Bar() {
        auto* bar = new TKwStatusBar(FForm);
        bar->SetParent(FForm);
        return bar;
    }
    // The owner is the form whatever the parent is, so a pane on a bar has two ties: the bar as
    // parent and the form as owner. The width is set before alLeft, and panes made one after
    // another line up along the left side.
    TKwStatusPane* Pane(TWinControl* parent, int width) {
        auto* p = new TKwStatusPane(FForm);
        p->SetParent(parent);
        p->SetWidth(width);
        p->SetAlign(alLeft);
        return p;
    }
    // Coordinates are those of the form, so a point inside a control needs the control's Left and
    // Top added first, as the grip test does with the bar's Top.
    COLORREF Pixel(int x, int y) { return GetWindowPixel(FForm->Handle(), x, y); }
    // Colours such as clBtnShadow name a system setting and not a colour value, so they are
    // resolved before they are compared with a pixel.
    static COLORREF Rgb(TColor c) { return static_cast<COLORREF>(ColorToRGB(c)); }
};

TEST_F(KwStatusTest, ClassicSizeGripDotsSitInTheBottomRightCorner) {
    MakeForm(bsSizeable, 870);
    TKwStatusBar* bar = Bar();
    bar->SetHeight(18);
    bar->SetColor(clWhite);
    ASSERT_EQ(bar->Width(), 870);
    // The client rectangle reaches one pixel past the bar at the left, right and bottom: 870 by 18
    // gives a right of 871 and a bottom of 19. The dots are measured from those two, not from the
    // bar's size: 871 - 5 = 866 and 19 - 12 = 7 for the first light square, 871 - 13 = 858 and 19
    // - 4 = 15 for the last.
    ASSERT_EQ(bar->ClientRect(), TRect(-1, 1, 871, 19));
    Settle();
    const int top = bar->Top();
    // Light squares at (r-5, b-12), (r-9, b-8), (r-13, b-4), dark ones one up and left.
    EXPECT_EQ(Pixel(866, top + 7), Rgb(clBtnHighlight));
    EXPECT_EQ(Pixel(865, top + 6), Rgb(clBtnShadow));
    EXPECT_EQ(Pixel(858, top + 15), Rgb(clBtnHighlight));
    EXPECT_EQ(Pixel(857, top + 14), Rgb(clBtnShadow));
    EXPECT_EQ(Pixel(857, top + 5), Rgb(clWhite)) << "outside the triangle";
    EXPECT_EQ(Pixel(856, top + 14), Rgb(clWhite));
    EXPECT_EQ(Pixel(867, top + 15), Rgb(clWhite));
}

// The grip needs both a sizeable border style and a form that is not maximised. Each case checks
// this twice, by what ValidateSizeGrip answers and by what a real click in the corner sends to the
// form, so the two cannot drift apart unseen.
TEST_F(KwStatusTest, GripOnlyOnASizeableNormalForm) {
    struct Case {
        TBorderStyle Style;
        bool Maximised;
        bool Usable;
    } cases[] = {{bsSizeable, false, true}, {bsSizeToolWin, false, true}, {bsDialog, false, false},
                 {bsSizeable, true, false}};
    for (const Case& c : cases) {
        MakeForm(c.Style, 400);
        if (c.Maximised) FForm->SetWindowState(wsMaximized);
        TKwStatusBar* bar = Bar();
        bar->SetColor(clWhite);
        std::vector<WPARAM> commands;
        auto previous = FForm->WindowProc;
        // The hook records each WM_SYSCOMMAND and still passes every message on, so the form
        // behaves as usual. It holds references to the locals of this pass and must not stay on
        // the form after it.
        FForm->WindowProc = [&](TMessage& m) {
            if (m.Msg == WM_SYSCOMMAND) commands.push_back(m.WParam);
            previous(m);
        };
        Settle();
        EXPECT_EQ(bar->ValidateSizeGrip(), c.Usable) << int(c.Style);
        // Four pixels in from the right edge lies within the grip. The input helpers take screen
        // coordinates, hence the conversion.
        const TPoint p = bar->ClientToScreen(TPoint(bar->Width() - 4, 10));
        InputMouseMove(POINT{p.x, p.y});
        InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, true);
        InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, false);
        Application->ProcessMessages();
        // A usable grip turns the click into exactly one command; on a dialog or a maximised form
        // the same click must send none.
        EXPECT_EQ(commands, c.Usable ? std::vector<WPARAM>{61448} : std::vector<WPARAM>{}) << int(c.Style);
        FForm->WindowProc = previous;
        // MakeForm overwrites FForm on the next pass, so this form is freed here with its bar. The
        // pointer is cleared so that nothing reaches the freed form through it after the last
        // case.
        delete FForm;
        FForm = nullptr;
    }
}

// Leaving simple mode shows every pane, also one hidden before it began.
TEST_F(KwStatusTest, SimpleModeHidesThePanesAndLeavingItShowsThemAll) {
    MakeForm(bsSizeable);
    TKwStatusBar* bar = Bar();
    TKwStatusPane* a = Pane(bar, 100);
    TKwStatusPane* hidden = Pane(bar, 100);
    hidden->SetVisible(false);
    bar->SetSimpleStatus(true);
    EXPECT_FALSE(a->Visible());
    // Simple mode also moves the top of the client rectangle from 1 to 2, and leaving it must
    // bring back 1.
    EXPECT_EQ(bar->ClientRect().Top, 2);
    bar->SetSimpleStatus(false);
    EXPECT_TRUE(a->Visible());
    EXPECT_TRUE(hidden->Visible()) << "hidden before simple mode";
    EXPECT_GT(hidden->Width(), 0);
    EXPECT_EQ(bar->ClientRect().Top, 1);
}

// Pane widths follow from a reference pair, the pane's width and the bar's width at that time, and
// not from the last scaled result. From 800 to 1000 the factor is 1.25, so 200 becomes 250 and 100
// becomes 125.
TEST_F(KwStatusTest, PanesScaleInProportionWithoutDrifting) {
    MakeForm(bsSizeable, 800);
    TKwStatusBar* bar = Bar();
    bar->AutoScalePanes = true;
    TKwStatusPane* a = Pane(bar, 200);
    TKwStatusPane* b = Pane(bar, 100);
    FForm->SetWidth(1000);
    EXPECT_EQ(a->Width(), 250);
    EXPECT_EQ(b->Width(), 125);
    // Many small steps there and back end where they began.
    for (int w = 1000; w > 700; w -= 7) FForm->SetWidth(w);
    FForm->SetWidth(800);
    EXPECT_EQ(a->Width(), 200);
    EXPECT_EQ(b->Width(), 100);
    // A pane sized by hand becomes the new reference.
    b->SetWidth(150);
    FForm->SetWidth(1600);
    EXPECT_EQ(a->Width(), 400);
    EXPECT_EQ(b->Width(), 300);
}

// A form read back from its stream and given another width before it shows
// (as a program restores its window's size) scales its panes from the width
// the bar was stored with; a drag on the grip then goes on from there.
TEST_F(KwStatusTest, PanesOfALoadedBarScaleFromItsStoredWidth) {
    TForm form(nullptr);
    static_cast<TComponent&>(form).SetName("Host");
    form.SetBorderStyle(bsSizeable);
    form.SetBounds(0, 0, 400, 200);
    auto* bar = new TKwStatusBar(&form);
    static_cast<TComponent*>(bar)->SetName("Bar");
    bar->SetParent(&form);
    bar->AutoScalePanes = true;
    // The names are needed because the loaded copies are later looked up by them. The stored
    // proportions are 200 and 100 on a bar 400 wide.
    for (auto [name, width] : {std::pair{"A", 200}, std::pair{"B", 100}}) {
        auto* pane = new TKwStatusPane(&form);
        static_cast<TComponent*>(pane)->SetName(name);
        pane->SetParent(bar);
        pane->SetWidth(width);
        pane->SetAlign(alLeft);
    }
    const std::string text = ComponentToText(&form);

    FForm = NewForm<TForm>(nullptr);
    ComponentFromText(text, FForm);
    auto* bar2 = dynamic_cast<TKwStatusBar*>(FForm->FindComponent("Bar"));
    auto* a = dynamic_cast<TKwStatusPane*>(FForm->FindComponent("A"));
    auto* b = dynamic_cast<TKwStatusPane*>(FForm->FindComponent("B"));
    ASSERT_TRUE(bar2 && a && b);
    ASSERT_EQ(bar2->Width(), 400);
    // The form is widened after loading but before it is shown, so the panes must still know the
    // stored 400 when the bar gets its new width: 200 * 600 / 400 = 300 and 100 * 600 / 400 = 150.
    FForm->SetBounds(0, 0, 600, 200);
    FForm->Show();
    Settle();
    ASSERT_EQ(bar2->Width(), 600);
    EXPECT_EQ(a->Width(), 300);
    EXPECT_EQ(b->Width(), 150);

    const TPoint from = bar2->ClientToScreen(TPoint(bar2->Width() - 4, 10));
    InputMouseMove(POINT{from.x, from.y});
    InputMouseButton(POINT{from.x, from.y}, MouseButton::Left, true);
    // The press is processed before the pointer moves, so that the sizing starts from the grip and
    // the following move counts as 200 pixels to the right.
    Application->ProcessMessages();
    InputMouseMove(POINT{from.x + 200, from.y});
    Application->ProcessMessages();
    InputMouseButton(POINT{from.x + 200, from.y}, MouseButton::Left, false);
    Settle();
    // The reference is still the stored one after the drag: 800 is twice 400, so the panes are
    // twice 200 and twice 100.
    ASSERT_EQ(bar2->Width(), 800);
    EXPECT_EQ(a->Width(), 400);
    EXPECT_EQ(b->Width(), 200);
}

// The automatic style is on unless the stream turns it off, and it wins over stored values: the
// raised frame and the height of 30 are replaced by no frame and 19. With AutoStyle = False both
// stored values survive. Setting a frame from code switches the style off by itself, or the choice
// would be lost.
TEST_F(KwStatusTest, AutoStyleResetsTheFramesWhenLoading) {
    TKwStatusBar automatic(nullptr);
    ComponentFromText("object B: TKwStatusBar\n  BorderOuter = fsRaised\n  Height = 30\nend\n", &automatic);
    EXPECT_EQ(automatic.BorderOuter(), fsNone);
    EXPECT_EQ(automatic.Height(), 19);
    EXPECT_TRUE(automatic.AutoStyle);
    TKwStatusBar kept(nullptr);
    ComponentFromText("object B: TKwStatusBar\n  AutoStyle = False\n  BorderOuter = fsStatus\n  Height = 30\nend\n", &kept);
    EXPECT_EQ(kept.BorderOuter(), fsStatus);
    EXPECT_EQ(kept.Height(), 30);
    kept.SetBorderOuter(fsNone);
    TKwStatusBar code(nullptr);
    code.SetBorderInner(fsFlat);
    EXPECT_FALSE(code.AutoStyle) << "a frame change ends the automatic style";
}

TEST_F(KwStatusTest, AutoSizedPaneMeasuresItsWholeCaption) {
    MakeForm(bsSizeable);
    TKwStatusBar* bar = Bar();
    TKwStatusPane* pane = Pane(bar, 100);
    pane->SetCaptionOffset(0);
    pane->SetAutoSize(true);
    EXPECT_EQ(pane->Width(), 40) << "DefaultWidth without a caption";
    TBitmap scratch;
    // A canvas needs a bitmap to measure on, and one pixel is enough. It takes the pane's font so
    // that its text widths can be compared with the pane's.
    scratch.SetSize(1, 1);
    scratch.Canvas()->SetFont(pane->Font());
    pane->SetCaption("ZM");
    // The width is the text plus 2, the caption offset, which was set to 0, and 6. The long
    // caption below follows the same sum, text plus 8, although it is far wider than the form.
    EXPECT_EQ(pane->Width(), scratch.Canvas()->TextWidth("ZM") + 2 + 0 + 6);
    const AnsiString longCaption(std::string(300, 'W').c_str());
    pane->SetCaption(longCaption);
    EXPECT_EQ(pane->Width(), scratch.Canvas()->TextWidth(longCaption) + 8);

    int changes = 0;
    auto previous = pane->WindowProc;
    pane->WindowProc = [&](TMessage& m) {
        if (m.Msg == CM_TEXTCHANGED) ++changes;
        previous(m);
    };
    // Setting the caption it already has must send no CM_TEXTCHANGED, so a program may write the
    // same text again and again without setting off what hangs on that message.
    pane->SetCaption(longCaption);
    EXPECT_EQ(changes, 0);
    pane->SetCaption("x");
    EXPECT_EQ(changes, 1);
    // The hook refers to locals of this test, so it is taken off before they go out of scope.
    pane->WindowProc = previous;
}

// The interval and the blink phase belong to the shared list: an interval set through one pane is
// read back through the other. TimerFired is called by hand, so no time has to pass.
TEST_F(KwStatusTest, PanesBlinkTogetherOnTheSharedTimer) {
    MakeForm(bsSizeable);
    TKwStatusBar* bar = Bar();
    TKwStatusPane* a = Pane(bar, 100);
    TKwStatusPane* b = Pane(bar, 100);
    a->SetBlinkIntervalOn(1000);
    EXPECT_EQ(b->GetBlinkIntervalOn(), 1000);
    EXPECT_EQ(BlinkingControls->IntervalOn(), 1000);
    a->Font()->SetColor(clNavy);
    a->SetBlinkColor(clYellow);
    a->SetBlinking(true);
    // The phase the list is in at this point is not known, so the test accepts either colour first
    // and only requires that the next firing shows the other one.
    BlinkingControls->TimerFired(nullptr);
    const TColor first = a->CaptionColor();
    BlinkingControls->TimerFired(nullptr);
    EXPECT_NE(first, a->CaptionColor());
    EXPECT_TRUE((first == clYellow && a->CaptionColor() == clNavy) ||
                (first == clNavy && a->CaptionColor() == clYellow));
    EXPECT_EQ(b->CaptionColor(), b->Font()->Color()) << "not blinking";
    // Blinking must be stopped while the blink colour shows. In the other phase the caption is
    // navy already, and the check that stopping brings back the font colour would prove nothing.
    if (a->CaptionColor() == clNavy) BlinkingControls->TimerFired(nullptr);
    a->SetBlinking(false);
    EXPECT_EQ(a->CaptionColor(), clNavy);
    // The interval is shared and not the pane's own, so it is not left at 1000.
    a->SetBlinkIntervalOn(500);
}

// Freeing a status bar frees its panes although the form owns them; a
// blinking one leaves the shared blink list with it.
TEST_F(KwStatusTest, AFreedStatusBarTakesItsFormOwnedPanesWithIt) {
    MakeForm(bsSizeable);
    // The list may not exist yet, which counts as empty. The count is compared with its value from
    // before, since other controls could be listed too.
    const int listed = BlinkingControls ? BlinkingControls->GetCount() : 0;
    TKwStatusBar* bar = Bar();
    TKwStatusPane* a = Pane(bar, 100);
    TKwStatusPane* b = Pane(bar, 100);
    a->SetBlinking(true);
    Settle();
    delete bar;
    Settle();
    // Both pointers dangle once the bar is gone, so ControlAlive is asked about them and nothing
    // is called on the panes.
    EXPECT_FALSE(ControlAlive(a));
    EXPECT_FALSE(ControlAlive(b));
    EXPECT_EQ(BlinkingControls ? BlinkingControls->GetCount() : 0, listed);
}

TEST_F(KwStatusTest, DisabledPaneCaptionIsEmbossed) {
    MakeForm(bsSizeable);
    auto* panel = new TPanel(FForm);
    panel->SetParent(FForm);
    panel->SetBounds(0, 0, 200, 40);
    panel->SetColor(clWhite);
    panel->SetBevelOuter(bvNone);
    // The pane sits at the corner of a flat white panel with alNone, so its own coordinates are
    // also the form's, and count can scan its inside directly. Finding no shadow pixels while it
    // is enabled shows that those found later come from the embossed text.
    TKwStatusPane* pane = Pane(panel, 100);
    pane->SetAlign(alNone);
    pane->SetBounds(0, 0, 100, 20);
    pane->Font()->SetColor(clBlack);
    pane->SetCaption("WWW");
    auto count = [&](TColor c) {
        int n = 0;
        for (int y = 2; y < 18; ++y)
            for (int x = 3; x < 60; ++x) n += Pixel(x, y) == Rgb(c);
        return n;
    };
    Settle();
    EXPECT_GT(count(clBlack), 0);
    EXPECT_EQ(count(clBtnShadow), 0);
    pane->SetEnabled(false);
    Settle();
    EXPECT_EQ(count(clBlack), 0);
    EXPECT_GT(count(clBtnShadow), 0);
}

TEST_F(KwStatusTest, GlyphCellsAndImageListIndexes) {
    MakeForm(bsSizeable);
    auto* glyphPane = new TKwGlyphStatus(FForm);
    TBitmap g;
    g.SetSize(32, 16);
    // The number of glyphs comes from width over height: 32 / 16 gives 2. A ratio of 80 / 16 = 5
    // is not taken as a strip, so the whole bitmap counts as one picture.
    glyphPane->SetGlyph(&g);
    EXPECT_EQ(glyphPane->NumGlyphs(), 2);
    g.SetSize(80, 16);
    glyphPane->SetGlyph(&g);
    EXPECT_EQ(glyphPane->NumGlyphs(), 1) << "a ratio of 5 is one glyph";

    std::unique_ptr<TCustomImageList> images(TCustomImageList::CreateSize(8, 8));
    // The order gives the indexes used below: lime is 0, blue 1 and fuchsia 2. Blue is never
    // selected, so finding it would mean a wrong index.
    for (TColor c : {clLime, clBlue, clFuchsia}) {
        TBitmap cell;
        cell.SetPixelFormat(pf24bit);
        cell.SetSize(8, 8);
        cell.Canvas()->Brush()->SetColor(c);
        cell.Canvas()->FillRect(TRect(0, 0, 8, 8));
        images->Add(&cell, nullptr);
    }
    auto* panel = new TPanel(FForm);
    panel->SetParent(FForm);
    panel->SetBounds(0, 0, 200, 40);
    panel->SetBevelOuter(bvNone);
    panel->SetColor(clWhite);
    auto* led = new TKwGlyphStatus(FForm);
    led->SetParent(panel);
    led->SetBounds(0, 0, 40, 20);
    led->SetImages(images.get());
    led->SetImageIndex(0);
    led->SetDisabledIndex(2);
    Settle();
    // Glyph at x = GlyphOffset + BorderWidth + frame = 4, y centred.
    const int y = 1 + std::abs(20 - 8 - 1 - 1) / 2 + 3;
    EXPECT_EQ(Pixel(4 + 3, y), Rgb(clLime));
    led->SetEnabled(false);
    Settle();
    EXPECT_EQ(Pixel(4 + 3, y), Rgb(clFuchsia)) << "undimmed disabled image";
    // The image list is freed when this test returns, while the pane lives on with the form, so
    // the pane has to let go of it first.
    led->SetImages(nullptr);
}

// The LED pane shows the new picture as soon as its image list changes,
// with nothing else invalidated on the form.
TEST_F(KwStatusTest, AnImagePaneRepaintsWhenItsImageListChanges) {
    MakeForm(bsSizeable);
    std::unique_ptr<TCustomImageList> images(TCustomImageList::CreateSize(8, 8));
    // The bitmap is returned in a unique_ptr, so in the calls below it lives only until the end of
    // the statement that passes it to the list.
    auto cell = [](TColor c) {
        auto b = std::make_unique<TBitmap>();
        b->SetPixelFormat(pf24bit);
        b->SetSize(8, 8);
        b->Canvas()->Brush()->SetColor(c);
        b->Canvas()->FillRect(TRect(0, 0, 8, 8));
        return b;
    };
    images->Add(cell(clBlue).get(), nullptr);
    auto* panel = new TPanel(FForm);
    panel->SetParent(FForm);
    panel->SetBounds(0, 0, 200, 40);
    panel->SetBevelOuter(bvNone);
    panel->SetColor(clWhite);
    auto* led = new TKwGlyphStatus(FForm);
    led->SetParent(panel);
    led->SetBounds(0, 0, 40, 20);
    led->SetImages(images.get());
    led->SetImageIndex(0);
    Settle();
    const TPoint inside(4 + 3, 1 + std::abs(20 - 8 - 1 - 1) / 2 + 3);
    ASSERT_EQ(Pixel(inside.x, inside.y), Rgb(clBlue));
    // Nothing is set on the pane between this call and the pixel check, so the repaint can only
    // come from the list telling the pane that it changed.
    images->Replace(0, cell(clYellow).get(), nullptr);
    Settle();
    EXPECT_EQ(Pixel(inside.x, inside.y), Rgb(clYellow));
    images->Add(cell(clLime).get(), nullptr);
    led->SetImageIndex(1);
    Settle();
    EXPECT_EQ(Pixel(inside.x, inside.y), Rgb(clLime));
    led->SetImages(nullptr);
}

// A stored colour with ParentColor = False makes the pane opaque on loading, and its fill colour
// is kept apart from it. A pane stored without either stays transparent. No form or parent is
// needed for this.
TEST_F(KwStatusTest, PaneLoadedWithOwnColourIsOpaque) {
    TKwStatusPane pane(nullptr);
    ComponentFromText("object P: TKwStatusPane\n  Color = clYellow\n  ParentColor = False\n  FillColor = clAqua\n"
         "  ParentFillColor = False\nend\n",
         &pane);
    EXPECT_FALSE(pane.Transparent());
    EXPECT_EQ(pane.FillColor(), clAqua);
    TKwStatusPane plain(nullptr);
    ComponentFromText("object P: TKwStatusPane\nend\n", &plain);
    EXPECT_TRUE(plain.Transparent());
}

TEST_F(KwStatusTest, FieldPaneReservesItsLabel) {
    MakeForm(bsSizeable);
    auto* field = new TKwFieldStatus(FForm);
    field->SetParent(FForm);
    field->SetCaption("12.5");
    // Both measures are taken before the label is set, so the test sees only what the label adds:
    // the minimum width grows by the label's text width, and the caption's left edge moves by that
    // width plus two caption offsets.
    const int plain = field->GetMinWidth();
    const TRect before = field->GetCaptionRect();
    field->SetFieldLabel("T1:");
    TBitmap scratch;
    scratch.SetSize(1, 1);
    scratch.Canvas()->SetFont(field->Font());
    const int lw = scratch.Canvas()->TextWidth("T1:");
    EXPECT_EQ(field->GetMinWidth(), plain + lw);
    EXPECT_EQ(field->GetCaptionRect().Left, before.Left + lw + 2 * field->CaptionOffset());
}

}  // namespace

// --- polling, progress and marquee panes -----------------------------------------------

namespace {

// It derives from TObject so that a TNotifyEvent can be bound to its method. Several panes may
// share one log, and ticks is then their sum.
struct TickLog : TObject {
    int ticks = 0;
    void Tick(TObject*) { ++ticks; }
};

TEST_F(KwStatusTest, PollingPanesShareOneTimerAndSkipHiddenPanes) {
    MakeForm(bsNone);
    TKwStatusBar* bar = Bar();
    // The shared list exists only while there are polling panes, so this also requires that no
    // earlier test left one behind.
    EXPECT_EQ(TKwPollingList::Instance(), nullptr);
    auto* a = new TKwClockStatus(FForm);
    a->SetParent(bar);
    auto* b = new TKwClockStatus(FForm);
    b->SetParent(bar);
    TKwPollingList* list = TKwPollingList::Instance();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Count(), 2);
    EXPECT_EQ(a->Width(), 150);
    a->SetInterval(250);
    EXPECT_EQ(b->GetInterval(), 250);
    EXPECT_EQ(list->Timer()->Interval(), 250u);
    TickLog log;
    a->OnTimerExpired = TNotifyEvent(&log, &TickLog::Tick);
    b->OnTimerExpired = TNotifyEvent(&log, &TickLog::Tick);
    b->SetVisible(false);
    // The test clock moves 300 ms, past the interval of 250 once but not twice. Both panes report
    // to the same log, so a refresh of the hidden one would make the count 2.
    FNow += 300;
    Settle();
    EXPECT_EQ(log.ticks, 1) << "the hidden pane is not refreshed";
    // A new format is applied at once, without waiting for a tick. With only the year in it, the
    // text hardly depends on the moment it is compared.
    a->SetFormat("yyyy");
    EXPECT_EQ(a->LastText(), FormatDateTime("yyyy", Now()));
    delete a;
    EXPECT_EQ(TKwPollingList::Instance(), list);
    delete b;
    EXPECT_EQ(TKwPollingList::Instance(), nullptr) << "the last pane frees the timer";
}

TEST_F(KwStatusTest, KeyPanesFollowTheToggleKeys) {
    MakeForm(bsNone);
    TKwStatusBar* bar = Bar();
    auto* num = new TKwKeyStatus(FForm);
    num->SetParent(bar);
    num->SetKey(tkNumLock);
    auto* ins = new TKwKeyStatus(FForm);
    ins->SetParent(bar);
    ins->SetKey(tkInsert);
    ins->SetInitInsertState(isInsert);
    // The panes poll the key state on their timer, so TimerExpired is called on both after each
    // tap instead of waiting for the interval.
    auto tap = [&](WORD vk) {
        InputKey(vk, true);
        InputKey(vk, false);
        Settle();
        num->TimerExpired();
        ins->TimerExpired();
    };
    // The low bit of GetKeyState is the toggle state. NumLock may be on at the start, and the
    // checks below count on it being off.
    if (GetKeyState(VK_NUMLOCK) & 1) tap(VK_NUMLOCK);
    num->TimerExpired();
    ins->TimerExpired();
    EXPECT_EQ(num->State(), tsOff);
    EXPECT_EQ(std::string(num->ShownCaption().c_str()), "") << "blank while off";
    num->SetKeyOffAppearance(koaDimmed);
    EXPECT_EQ(std::string(num->ShownCaption().c_str()), "NUM");
    EXPECT_EQ(num->ShownColor(), clGrayText);
    EXPECT_EQ(std::string(ins->ShownCaption().c_str()), "Insert");
    tap(VK_NUMLOCK);
    EXPECT_EQ(num->State(), tsOn);
    EXPECT_NE(num->ShownColor(), clGrayText);
    // The off appearance matters only while the key is off, so a lit pane keeps its text under
    // koaBlank.
    num->SetKeyOffAppearance(koaBlank);
    EXPECT_EQ(std::string(num->ShownCaption().c_str()), "NUM");
    tap(VK_INSERT);
    EXPECT_EQ(std::string(ins->ShownCaption().c_str()), "Overwrite");
    tap(VK_INSERT);
    EXPECT_EQ(std::string(ins->ShownCaption().c_str()), "Insert");
    tap(VK_NUMLOCK);
}

TEST_F(KwStatusTest, ProgressFromPartsCompleted) {
    auto* p = new TKwProgressStatus(nullptr);
    FOwned.push_back(p);
    p->SetTotalParts(8);
    p->IncParts(3);
    // 3 of 8 is 37.5 percent, shown as 38. Another 20 parts would make 23 and are held at 8, and a
    // new total starts the count again at 0.
    EXPECT_EQ(p->Percent(), 38);
    p->IncParts(20);
    EXPECT_EQ(p->PartsComplete(), 8u) << "held at the total";
    EXPECT_EQ(p->Percent(), 100);
    p->SetTotalParts(10);
    EXPECT_EQ(p->PartsComplete(), 0u);
    EXPECT_EQ(p->Percent(), 0);
    p->SetShowPercent(true);
    p->SetBarStyle(bsLED);
    EXPECT_FALSE(p->ShowPercent());

    // Exactly half way between two percentages, the even one.
    struct Case {
        Cardinal Total, Done;
        int Percent;
    } cases[] = {{200, 1, 0}, {200, 3, 2}, {200, 5, 2}, {200, 109, 54}, {200, 115, 58},
                 {40, 23, 58}, {160, 92, 58}, {200, 199, 100}, {3, 2, 67}};
    for (const Case& c : cases) {
        // Going through 0 makes every total a change, so the count starts afresh even where two
        // cases in a row have the same total of 200.
        p->SetTotalParts(0);
        p->SetTotalParts(c.Total);
        p->IncParts(c.Done);
        EXPECT_EQ(p->Percent(), c.Percent) << c.Done << " of " << c.Total;
    }
}

TEST_F(KwStatusTest, TheMarqueeScrollsThroughThePane) {
    MakeForm(bsNone);
    TKwStatusBar* bar = Bar();
    auto* m = new TKwMarqueeStatus(FForm);
    m->SetParent(bar);
    m->SetWidth(100);
    m->SetCaption("Scrolling text");
    const int text = [&] {
        TBitmap scratch;
        scratch.SetSize(1, 1);
        scratch.Canvas()->SetFont(m->Font());
        return scratch.Canvas()->TextWidth("Scrolling text");
    }();
    m->Perform(CM_TEXTCHANGED, 0, 0);
    // A pass is the text width plus the pane width, 100 here: the text enters at the right edge
    // and must leave completely on the left.
    EXPECT_EQ(m->PassLength(), text + 100);
    EXPECT_TRUE(m->Timer()->Enabled());
    EXPECT_EQ(m->TextX(), 100) << "the text enters at the right edge";
    // Each 100 ms on the test clock moves the text by one pixel, so after five steps the position
    // is 5 and the text starts at 100 - 5 = 95.
    for (int i = 0; i < 5; ++i) {
        FNow += 100;
        Settle();
    }
    EXPECT_EQ(m->Position(), 5);
    EXPECT_EQ(m->TextX(), 95);
    for (int i = 5; i < text + 100; ++i) {
        FNow += 100;
        Settle();
    }
    EXPECT_EQ(m->Position(), 0) << "a pass restarts after text width + pane width steps";
    // One more step takes the position off 0, so that the reset made by SetScrolling(false) can be
    // seen.
    FNow += 100;
    Settle();
    m->SetScrolling(false);
    EXPECT_EQ(m->Position(), 0);
    EXPECT_FALSE(m->Timer()->Enabled());
    m->SetScrolling(true);
    // Scrolling is on again here, yet the scroll type alone is enough to keep the timer stopped.
    m->SetScrollType(stNone);
    EXPECT_FALSE(m->Timer()->Enabled());
    m->SetScrollSize(0);
    EXPECT_EQ(m->ScrollSize(), 1);
}

// A see-through marquee on a gradient bar shows the bar's gradient behind
// its text, row for row, not a block of its fill colour.
TEST_F(KwStatusTest, ATransparentMarqueeShowsTheBarsGradientBehindItsText) {
    MakeForm(bsNone, 400);
    TKwStatusBar* bar = Bar();
    bar->SetVisualStyle(vsGradient);
    bar->SetGradientColorStyle(gcsCustom);
    bar->SetGradientColorStart(clBlue);
    bar->SetGradientColorStop(clYellow);
    bar->SetGradientDirection(KwCommon::gdHorizontalEnd);
    auto* m = new TKwMarqueeStatus(FForm);
    m->SetParent(bar);
    m->SetAlign(alLeft);
    m->SetWidth(100);
    m->SetCaption("Scrolling text");
    m->SetScrolling(false);   // the text waits beyond the right edge
    Settle();
    ASSERT_TRUE(m->Transparent());
    const TRect k = m->GetCaptionRect();
    int differing = 0;
    for (int y = k.Top; y < k.Bottom; ++y) {
        // The gradient changes from row to row and is even along a row, so each pane pixel is
        // compared with the bare bar in the same row of the form.
        const int formY = bar->Top() + m->Top() + y;
        const COLORREF under = Pixel(300, formY);   // the bar itself, no pane there
        for (int x = k.Left; x < k.Right; ++x) differing += Pixel(m->Left() + x, formY) != under;
    }
    EXPECT_EQ(differing, 0);
    // On a bar of one colour the comparison above would hold without proving anything, so two rows
    // near the top and the bottom must differ.
    EXPECT_NE(Pixel(300, bar->Top() + 2), Pixel(300, bar->Top() + bar->Height() - 3)) << "the bar is a gradient";
}

}  // namespace

namespace {

TEST_F(KwStatusTest, AnAutoHintPaneShowsTheApplicationsHint) {
    MakeForm(bsSizeable);
    TKwStatusBar* bar = Bar();
    TKwStatusPane* plain = Pane(bar, 100);
    TKwStatusPane* hints = Pane(bar, 200);
    plain->SetCaption("Port");
    hints->AutoHint = true;
    Application->SetHint("Measure the module");
    EXPECT_EQ(hints->Caption(), "Measure the module");
    EXPECT_EQ(plain->Caption(), "Port");
    Application->SetHint("");
    EXPECT_EQ(hints->Caption(), "");

    // An OnHint of the application's own takes the hint instead.
    struct OwnHint : TObject {
        int calls = 0;
        void Hint(TObject*) { ++calls; }
    } own;
    // The handler belongs to a local object while Application lives on, so it is removed straight
    // after the one hint it should receive.
    Application->OnHint = TNotifyEvent(&own, &OwnHint::Hint);
    Application->SetHint("Elsewhere");
    Application->OnHint = TNotifyEvent();
    EXPECT_EQ(own.calls, 1);
    EXPECT_EQ(hints->Caption(), "");
    Application->SetHint("");
}

}  // namespace

namespace {

// The texts the resource and version-information panes show, as written.
TEST_F(KwStatusTest, ResourceAndVersionPaneTextsAreTheirOwn) {
    TKwResourceStrings strings;
    const std::pair<AnsiString, const char*> texts[] = {
        {strings.GetString(0), "System"},
        {strings.GetString(1), "Memory"},
        {VersionValueNotAvailable, "Value Not Available"},
    };
    for (const auto& [variable, literal] : texts) EXPECT_EQ(variable, literal);

    // At design time a version pane shows its field's token.
    struct TDesignPane : TKwVersionInfoStatus {
        using TKwVersionInfoStatus::TKwVersionInfoStatus;
        void Design() { SetComponentStateFlag(csDesigning, true); }
    };
    const std::pair<TKwVersionInfoField, const char*> tokens[] = {
        {vifCompanyName, "{CompanyName}"},       {vifFileDescription, "{FileDescription}"},
        {vifFileVersion, "{FileVersion}"},       {vifInternalName, "{InternalName}"},
        {vifCopyright, "{Copyright}"},           {vifTrademarks, "{Trademarks}"},
        {vifOriginalFilename, "{OriginalFilename}"}, {vifProductName, "{ProductName}"},
        {vifProductVersion, "{ProductVersion}"}, {vifComments, "{Comments}"},
    };
    // The pane has no version component attached, so the token can only come from the field
    // itself. One pane runs through all fields, which shows that SetField renews the caption each
    // time.
    TDesignPane pane(nullptr);
    pane.Design();
    for (const auto& [field, token] : tokens) {
        pane.SetField(field);
        EXPECT_EQ(pane.Caption(), token);
    }
}

TEST_F(KwStatusTest, TheResourcePaneShowsTheFreePageFile) {
    // Fixed figures replace the machine's own. The odd 1023 bytes must be cut off, not rounded up,
    // leaving 1234567 KB. That is 30.9 percent of the page file, shown as 31, while the physical
    // memory figures would give 50, so a mix-up of the two would show.
    SetMemoryStatusHook([](MEMORYSTATUS& m) {
        m.dwTotalPhys = 2000000ull * 1024;
        m.dwAvailPhys = 1000000ull * 1024;
        m.dwTotalPageFile = 4000000ull * 1024;
        m.dwAvailPageFile = 1234567ull * 1024 + 1023;
    });
    MakeForm(bsSizeable);
    TKwStatusBar* bar = Bar();
    auto* pane = new TKwResourceStatus(FForm);
    pane->SetParent(bar);
    EXPECT_EQ(pane->ResourceType(), rtMemory) << "the newer system family";
    EXPECT_TRUE(pane->ShowHint());
    pane->TimerExpired();
    EXPECT_EQ(pane->FreeKilobytes(), 1234567u);
    EXPECT_EQ(pane->PercentFree(), 31);
    EXPECT_EQ(pane->Hint(), "Memory: 31%");
    EXPECT_EQ(pane->ShownText(), "1,234,567 KB");
    pane->ResourceStrings()->SetString(1, "Page file");
    EXPECT_EQ(pane->Hint(), "Page file: 31%");
    EXPECT_EQ(GetFreeSystemResources(gfsr_SystemResources), 0);

    // Text mode paints the figure as the caption; a bar style change drops the percent text.
    pane->SetDisplayStyle(dsText);
    Settle();
    EXPECT_EQ(pane->Caption(), "1,234,567 KB");
    pane->SetShowPercent(true);
    pane->SetBarStyle(bsLED);
    EXPECT_FALSE(pane->ShowPercent());

    // The generated hint is not written; changed strings are.
    const std::string text = ComponentToText(pane);
    // The line break and indent in the search text keep it from matching ShowHint, which ends in
    // the same word.
    EXPECT_EQ(text.find("\n  Hint ="), std::string::npos) << text;
    EXPECT_NE(text.find("ResourceStrings.Memory = 'Page file'"), std::string::npos) << text;
    // Older forms name the resource kind and the other meters' texts.
    TKwResourceStatus read(nullptr);
    // DisplayStyle stands after the older names, so reading it back shows that the loader got past
    // them and went on.
    ComponentFromText("object P: TKwResourceStatus\n  ResourceType = rtUser\n  ResourceStrings.User = 'U'\n"
                      "  ResourceStrings.GDI = 'G'\n  DisplayStyle = dsText\nend\n",
                      &read);
    EXPECT_EQ(read.DisplayStyle(), dsText);
    // The hook is global, so an empty one is set to keep these figures out of later tests.
    SetMemoryStatusHook({});
}

TEST_F(KwStatusTest, VersionPanesShowTheirFieldOfTheFile) {
    MakeForm(bsSizeable);
    TKwStatusBar* bar = Bar();
    auto* info = new TKwVersionInfo(FForm);
    auto* product = new TKwVersionInfoStatus(FForm);
    auto* comments = new TKwVersionInfoStatus(FForm);
    product->SetParent(bar);
    comments->SetParent(bar);
    EXPECT_EQ(product->Field(), vifProductVersion);
    comments->SetField(vifComments);
    product->SetVersionInfo(info);
    comments->SetVersionInfo(info);
    // The program's own file carries version information.
    TFileVersionInfo own;
    ASSERT_TRUE(GetFileVersionInfo(ProgramFileName(), own));
    AnsiString version;
    ASSERT_TRUE(VerQueryValue(own, "\\StringFileInfo\\040904e3\\ProductVersion", version));
    // No file path was set on the component, and its values match those read from the program's
    // own file, which is thus the default.
    EXPECT_TRUE(info->HasVersionInfo());
    EXPECT_EQ(product->Caption(), version);
    // A missing key has two results: the pane shows an empty caption, while GetCustomKeyValue
    // returns the text for an unavailable value. Without any version information both give that
    // text.
    EXPECT_EQ(comments->Caption(), "") << "a key the table lacks";
    EXPECT_EQ(info->GetCustomKeyValue("ProductVersion"), version);
    EXPECT_EQ(info->GetCustomKeyValue("NoSuchKey"), "Value Not Available");

    // A file without version information.
    info->SetFilePath("/nonexistent/kw4170.bin");
    EXPECT_FALSE(info->HasVersionInfo());
    EXPECT_EQ(product->Caption(), "Value Not Available");
    EXPECT_EQ(comments->Caption(), "Value Not Available");
    EXPECT_EQ(info->GetCustomKeyValue("ProductVersion"), "Value Not Available");

    // The panes outlive the component, so its deletion has to clear their reference, or the
    // SetField below would use a freed object.
    delete info;
    EXPECT_EQ(product->VersionInfo(), nullptr);
    product->SetField(vifFileVersion);   // no component: the caption stays
    EXPECT_EQ(product->Caption(), "Value Not Available");
}

}  // namespace
