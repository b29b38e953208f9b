// The chart panel drawn into bitmaps and on a form: the chart rectangle inside
// margins, border and bevels, the frame and bevels, background fill, gradient,
// shadow and back image, the repaint from the buffer, printing without the
// panel colour, and the panel's properties in streams.
#include "chart/engine/PlotProcs.h"
#include "chart/engine/Chart.h"

#include "platform/gdi/WinGdi.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/win/Forms.h"
#include "support/FormTest.h"

#include "support/ComponentText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {
// Paints the panel background, then the chart rectangle red.
class TPaintedPanel : public TCustomPlotPanelExtended {
    KW_CLASS(TPaintedPanel, TCustomPlotPanelExtended)
public:
    explicit TPaintedPanel(TComponent* AOwner) : TCustomPlotPanelExtended(AOwner) {}
    // The background has to come first, as it would otherwise cover the red. The red area makes
    // ChartRect visible to the pixel checks.
    void InternalDraw(const TRect& UserRect) override {
        ++Draws;
        PanelPaint(UserRect);
        if (!PaintChart) return;
        Canvas3D()->Brush()->SetColor(clRed);
        Canvas3D()->Brush()->SetStyle(bsSolid);
        Canvas3D()->FillRect(ChartRect);
    }
    // Counts real drawings, which tells a redraw from a mere copy of the buffer.
    int Draws = 0;
    // Switched off by tests that look at the background in the middle of the panel, which would
    // otherwise be red.
    bool PaintChart = true;
};
}  // namespace
KW_IMPLEMENT_CLASS(TPaintedPanel)
void TPaintedPanel::DescribeClass(TClassBuilder<TPaintedPanel>&) {}

namespace {
// Turns system colours such as clBtnHighlight into the actual RGB value, since that is what a
// pixel read from a bitmap holds.
TColor Rgb(TColor c) { return TColorOf(static_cast<std::uint32_t>(ColorToRGB(c))); }

// No fill is done here: the printing test counts on white wherever the panel paints nothing.
std::unique_ptr<TBitmap> WhiteBitmap(int width, int height) {
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetPixelFormat(pf24bit);
    bitmap->SetSize(width, height);
    return bitmap;
}

// A panel without bevels on a yellow ground, and a bitmap to draw it into. Tests build a new one
// for each case, so settings on one panel don't carry over to the next.
struct PanelFixture {
    std::unique_ptr<TPaintedPanel> panel{new TPaintedPanel(nullptr)};
    std::unique_ptr<TBitmap> target = WhiteBitmap(400, 250);
    PanelFixture() {
        panel->SetBevelOuter(bvNone);
        panel->SetColor(clYellow);
    }
    // The rectangle must match the bitmap's 400 by 250, on which the expected coordinates in these
    // tests are based.
    void Draw() { panel->Draw(target->Canvas(), TRect(0, 0, 400, 250)); }
    TColor Pixel(int x, int y) { return target->Canvas()->Pixels(x, y); }
};
}  // namespace

TEST(PlotPanelPaint, ChartRectangleInsideMarginsBorderAndBevels) {
    // Percent margins are taken from the full panel size: 3% of 400 is 12 and 4% of 250 is 10,
    // giving (12, 10, 388, 240). Bevels, border width and frame pen are then added on each side.
    // With two bevels of 2, a border of 3 and a pen of 2 that is 9, so the left edge is 12 + 9 =
    // 21 and the right one 400 - 21 = 379. Fractions are cut off: 1% of 250 is 2.
    struct Case {
        const char* what;
        TBevelCut outer, inner;
        int bevelWidth, borderWidth, penWidth;
        TPlotUnits units;
        // In the order left, top, right, bottom. In pixels, {10, 20, 30, 40} leaves 400 - 30 = 370
        // on the right and 250 - 40 = 210 at the bottom. A right edge that falls left of the left
        // one, as 400 - 350 = 50 against 100, is moved to left + 1 = 101.
        int margins[4];
        TRect expected;
    } cases[] = {
        {"plain, margins in percent", bvNone, bvNone, 1, 0, 0, muPercent, {3, 4, 3, 4}, TRect(12, 10, 388, 240)},
        {"raised outer bevel", bvRaised, bvNone, 1, 0, 0, muPercent, {3, 4, 3, 4}, TRect(13, 11, 387, 239)},
        {"both bevels, border width, frame pen", bvRaised, bvLowered, 2, 3, 2, muPercent, {3, 4, 3, 4},
         TRect(21, 19, 379, 231)},
        {"margins in pixels", bvNone, bvNone, 1, 0, 0, muPixels, {10, 20, 30, 40}, TRect(10, 20, 370, 210)},
        {"percent truncates", bvNone, bvNone, 1, 0, 0, muPercent, {1, 1, 1, 1}, TRect(4, 2, 396, 248)},
        {"right edge left of the left one", bvNone, bvNone, 1, 0, 0, muPixels, {100, 0, 350, 0},
         TRect(100, 0, 101, 250)},
        {"edges meet", bvNone, bvNone, 1, 0, 0, muPixels, {100, 0, 300, 0}, TRect(100, 0, 500, 250)},
    };
    for (const Case& c : cases) {
        PanelFixture f;
        f.panel->SetBevelOuter(c.outer);
        f.panel->SetBevelInner(c.inner);
        f.panel->SetBevelWidth(c.bevelWidth);
        f.panel->SetBorderWidth(c.borderWidth);
        // A pen width of 0 stands for no frame: the border is left as the panel made it, and it
        // takes no room in those cases.
        if (c.penWidth > 0) {
            f.panel->Border()->Show();
            f.panel->Border()->SetWidth(c.penWidth);
        }
        f.panel->SetMarginUnits(c.units);
        for (int i = 0; i < 4; ++i) f.panel->SetMargin(i, c.margins[i]);
        f.Draw();
        // The bounds stay the whole drawing area whatever the margins and bevels are; just
        // ChartRect shrinks.
        EXPECT_EQ(f.panel->ChartBounds, TRect(0, 0, 400, 250)) << c.what;
        EXPECT_EQ(f.panel->ChartRect, c.expected) << c.what;
        EXPECT_EQ(f.panel->ChartWidth, c.expected.Width()) << c.what;
        // The centre is that of the chart rectangle, not of the panel, so uneven margins move it:
        // the pixel margins give (10 + 370) / 2 = 190 instead of 200.
        EXPECT_EQ(f.panel->ChartXCenter, (c.expected.Left + c.expected.Right) / 2) << c.what;
        EXPECT_EQ(f.panel->ChartYCenter, (c.expected.Top + c.expected.Bottom) / 2) << c.what;
    }
}

// Reads the layers from the edge inwards. The frame takes pixel 0, the bevel of width 2 takes
// pixels 1 and 2, and the fill starts at 3. On the far sides the bevel lies at 397 to 398 and 247
// to 248, inside the frame at 399 and 249.
TEST(PlotPanelPaint, FrameBevelsAndFill) {
    PanelFixture f;
    f.panel->Border()->Show();
    f.panel->SetBevelOuter(bvRaised);
    f.panel->SetBevelWidth(2);
    f.Draw();
    // The frame line on the outermost pixels, the bevel inside it.
    EXPECT_EQ(f.Pixel(0, 0), clBlack);
    EXPECT_EQ(f.Pixel(399, 249), clBlack);
    EXPECT_EQ(f.Pixel(200, 1), Rgb(clBtnHighlight));
    EXPECT_EQ(f.Pixel(1, 100), Rgb(clBtnHighlight));
    EXPECT_EQ(f.Pixel(200, 2), Rgb(clBtnHighlight));
    // A raised bevel is light at the top and left and dark at the right and bottom.
    EXPECT_EQ(f.Pixel(398, 100), Rgb(clBtnShadow));
    EXPECT_EQ(f.Pixel(200, 247), Rgb(clBtnShadow));
    EXPECT_EQ(f.Pixel(200, 3), clYellow);
    EXPECT_EQ(f.Pixel(5, 5), clYellow);
    EXPECT_EQ(f.Pixel(200, 120), clRed);
    // The default margins of 12 and 10 plus 1 for the frame and 2 for the bevel: 15 and 13 from
    // each side.
    EXPECT_EQ(f.panel->ChartRect, TRect(15, 13, 385, 237));
}

TEST(PlotPanelPaint, PrintingLeavesOutThePanelColourButNotTheGradient) {
    struct Case {
        bool printing, printPanel, gradient;
        TColor expected;
    } cases[] = {
        {false, false, false, clYellow}, {true, false, false, clWhite}, {true, true, false, clYellow},
        {true, false, true, clBlue},     {false, false, true, clBlue},
    };
    for (const Case& c : cases) {
        PanelFixture f;
        // The pixel checked below lies inside the chart rectangle and must show the panel's
        // background.
        f.panel->PaintChart = false;
        f.panel->Printing = c.printing;
        // A global switch, not a property of the panel, so it is put back to false right after
        // drawing, before the check.
        PrintPlotPanel = c.printPanel;
        if (c.gradient) {
            // Start and end are the same colour, so the gradient gives plain blue at whichever
            // pixel is read.
            f.panel->Gradient()->SetStartColor(clBlue);
            f.panel->Gradient()->SetEndColor(clBlue);
            f.panel->Gradient()->SetVisible(true);
        }
        f.Draw();
        PrintPlotPanel = false;
        EXPECT_EQ(f.Pixel(200, 120), c.expected) << c.printing << c.printPanel << c.gradient;
    }
}

TEST(PlotPanelPaint, ShadowTakesTheBottomRightOfThePanel) {
    PanelFixture f;
    f.panel->PaintChart = false;
    // Without smoothing the shadow has one flat colour that can be compared exactly.
    f.panel->Shadow()->SetSmooth(false);
    f.panel->Shadow()->SetColor(clNavy);
    f.panel->Shadow()->SetSize(6);
    f.Draw();
    // A shadow of size 6 leaves the panel body 394 by 244. Row 247 and column 397 therefore fall
    // in the shadow, while (200, 240) is still body.
    EXPECT_EQ(f.Pixel(200, 247), clNavy);
    EXPECT_EQ(f.Pixel(397, 100), clNavy);
    EXPECT_EQ(f.Pixel(200, 240), clYellow);
    EXPECT_EQ(f.Pixel(2, 247), clYellow) << "left of the shadow: the parent's colour (here the panel's)";
}

TEST(PlotPanelPaint, BackImageTiledCentredOrNotAtAll) {
    TBitmap image;
    image.SetPixelFormat(pf24bit);
    image.SetSize(30, 20);
    image.Canvas()->Brush()->SetColor(clGreen);
    image.Canvas()->FillRect(TRect(0, 0, 30, 20));
    // A single red pixel in the top left corner of a green image marks where each copy starts.
    image.Canvas()->SetPixels(0, 0, clRed);
    {
        PanelFixture f;
        f.panel->PaintChart = false;
        f.panel->BackImage()->SetGraphic(&image);
        f.panel->SetBackImageMode(pbmTile);
        f.Draw();
        EXPECT_EQ(f.Pixel(0, 0), clRed);
        EXPECT_EQ(f.Pixel(30, 20), clRed);
        // Tiles start at multiples of 30 and 20, so 390 = 13 * 30 and 240 = 12 * 20 begin the last
        // one, which is cut off by the panel's edge.
        EXPECT_EQ(f.Pixel(390, 240), clRed);
        EXPECT_EQ(f.Pixel(391, 241), clGreen);
    }
    {
        PanelFixture f;
        f.panel->PaintChart = false;
        f.panel->BackImage()->SetGraphic(&image);
        f.panel->SetBackImageMode(pbmCenter);
        f.Draw();
        EXPECT_EQ(f.Pixel(185, 115), clRed) << "centred: (400 - 30) / 2, (250 - 20) / 2";
        EXPECT_EQ(f.Pixel(184, 115), clYellow);
        EXPECT_EQ(f.Pixel(200, 120), clGreen);
    }
    {
        PanelFixture f;
        f.panel->PaintChart = false;
        f.panel->BackImage()->SetGraphic(&image);
        f.Draw();  // stretched over the whole panel by default
        EXPECT_EQ(f.Pixel(0, 0), clRed);
        // Stretching 30 by 20 to 400 by 250 enlarges the red pixel to about 13.3 by 12.5, so (12,
        // 11) is still within it.
        EXPECT_EQ(f.Pixel(12, 11), clRed);
        EXPECT_EQ(f.Pixel(200, 120), clGreen);
        EXPECT_EQ(f.Pixel(399, 249), clGreen);
    }
    {
        PanelFixture f;
        f.panel->PaintChart = false;
        // Setting a mode without a graphic doesn't count as having an image, and the panel colour
        // stays visible.
        f.panel->BackImage()->SetMode(pbmTile);
        EXPECT_FALSE(f.panel->HasBackImage());
        f.Draw();
        EXPECT_EQ(f.Pixel(0, 0), clYellow);
    }
}

// Each of the two global switches matters just for its own kind of output. With clipping off for
// printing, the panel still clips once Printing is false, even while Metafiling is true.
TEST(PlotPanelPaint, CanClipFollowsTheSwitchesAndSetBrushCanvasAvoidsTheBackColour) {
    PanelFixture f;
    EXPECT_TRUE(f.panel->CanClip());
    f.panel->Printing = true;
    EXPECT_TRUE(f.panel->CanClip());
    PlotClipWhenPrinting = false;
    EXPECT_FALSE(f.panel->CanClip());
    f.panel->Printing = false;
    f.panel->Canvas3D()->Metafiling = true;
    EXPECT_TRUE(f.panel->CanClip());
    PlotClipWhenMetafiling = false;
    EXPECT_FALSE(f.panel->CanClip());
    // The switches are global, so both are set back to true for the tests that follow.
    PlotClipWhenPrinting = PlotClipWhenMetafiling = true;
    f.panel->Canvas3D()->Metafiling = false;

    TChartBrush hatch;
    hatch.SetStyle(bsCross);
    // Pattern lines in the colour of their background could not be seen, so white on white becomes
    // black and black on black becomes white. The solid brush further down has no pattern to lose
    // and keeps its white.
    f.panel->SetBrushCanvas(clWhite, &hatch, clWhite);
    EXPECT_EQ(f.panel->Canvas3D()->Brush()->Color(), clBlack);
    f.panel->SetBrushCanvas(clBlack, &hatch, clBlack);
    EXPECT_EQ(f.panel->Canvas3D()->Brush()->Color(), clWhite);
    TChartBrush solid;
    f.panel->SetBrushCanvas(clWhite, &solid, clWhite);
    EXPECT_EQ(f.panel->Canvas3D()->Brush()->Color(), clWhite);
}

namespace {
// Shows the painted panel in a real window, so that update regions, window messages and the buffer
// take part. The panel sits at (10, 10) on the form, which is why pixel checks add 10 to panel
// coordinates.
class PlotPanelOnForm : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        FForm = new TForm(nullptr);
        // Without a window border, form coordinates and the pixels read from its window start at
        // the same corner.
        FForm->SetBorderStyle(bsNone);
        FForm->SetBounds(0, 0, 420, 270);
        panel = new TPaintedPanel(FForm);
        panel->SetBevelOuter(bvNone);
        panel->SetColor(clYellow);
        panel->SetBounds(10, 10, 400, 250);
        panel->SetParent(FForm);
        FForm->Show();
        // Lets the first paint finish, so each test starts with one drawing done and nothing
        // pending.
        Settle();
    }
    // Asks whether the window has an area waiting to be painted. GetUpdateRect leaves that area in
    // place, so asking doesn't use up the repaint.
    bool Pending() { return GetUpdateRect(panel->Handle(), nullptr, false) != 0; }
    TColor Pixel(int x, int y) { return TColorOf(static_cast<std::uint32_t>(GetWindowPixel(FForm->Handle(), x, y))); }
    TPaintedPanel* panel = nullptr;
};
}  // namespace

TEST_F(PlotPanelOnForm, PaintsThroughInternalDrawOnceAndRepaintsFromTheBuffer) {
    EXPECT_EQ(panel->Draws, 1);
    EXPECT_EQ(Pixel(10 + 5, 10 + 5), clYellow);
    EXPECT_EQ(Pixel(10 + 200, 10 + 120), clRed);
    EXPECT_EQ(panel->ChartRect, TRect(12, 10, 388, 240));

    // The window alone needs painting: the buffer is copied, the chart not drawn.
    InvalidateRect(panel->Handle(), nullptr, false);
    Settle();
    EXPECT_EQ(panel->Draws, 1);
    EXPECT_EQ(Pixel(10 + 200, 10 + 120), clRed);

    // Unlike InvalidateRect on the window handle, the panel's own Invalidate also makes the buffer
    // out of date, so the chart is drawn again.
    panel->Invalidate();
    Settle();
    EXPECT_EQ(panel->Draws, 2);

    panel->SetBounds(10, 10, 300, 200);
    Settle();
    EXPECT_EQ(panel->Draws, 3) << "a new size draws anew";
    // Percent margins follow the new size: 3% of 300 is 9 and 4% of 200 is 8.
    EXPECT_EQ(panel->ChartRect, TRect(9, 8, 291, 192));
}

TEST_F(PlotPanelOnForm, NoRepaintWhileAutoRepaintIsOffOrNothingChanged) {
    // The setters still store their values while this is off; they just ask for no repaint.
    panel->AutoRepaint = false;
    panel->SetMarginLeft(20);
    panel->SetView3D(false);
    EXPECT_FALSE(Pending());
    panel->AutoRepaint = true;
    // The margin is already 20 from the call above, so even with AutoRepaint on there is nothing
    // to repaint.
    panel->SetMarginLeft(20);
    EXPECT_FALSE(Pending());
    panel->Invalidate();
    EXPECT_TRUE(Pending());
    Settle();
    // The margin set while repainting was off now takes effect: 20% of 400 is 80.
    EXPECT_EQ(panel->ChartRect.Left, 80);
}

namespace {
// Counts its calls and, if asked to, cancels from inside the event handler by setting the panel's
// flag.
struct ClickHandler : TObject {
    TCustomPlotPanel* panel = nullptr;
    bool cancel = false;
    int clicks = 0;
    void Clicked(TObject*) {
        ++clicks;
        if (cancel) panel->CancelMouse = true;
    }
};
}  // namespace

TEST_F(PlotPanelOnForm, RoundBorderShapesTheWindow) {
    // GetWindowRgn copies into a region that must already exist, hence the empty one. It returns
    // ERROR for a window without a region, which here means a plain rectangle.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetWindowRgn(panel->Handle(), region), ERROR) << "no shape of its own at first";
    panel->SetBorderRound(40);
    ASSERT_NE(GetWindowRgn(panel->Handle(), region), ERROR);
    EXPECT_FALSE(PtInRegion(region, 1, 1)) << "the corner is cut off";
    EXPECT_TRUE(PtInRegion(region, 200, 1));
    panel->SetBorderRound(0);
    EXPECT_EQ(GetWindowRgn(panel->Handle(), region), ERROR);
    // The region is the test's own copy, separate from the window's, and has to be freed here.
    DeleteObject(region);
}

TEST_F(PlotPanelOnForm, DoubleClickStopsSilentlyWhenAHandlerCancels) {
    ClickHandler handler;
    handler.panel = panel;
    handler.cancel = true;
    panel->OnDblClick = TNotifyEvent(&handler, &ClickHandler::Clicked);
    // The handler runs first and sets the flag; DblClick then leaves by EAbort, the exception that
    // the runtime library treats as silent.
    EXPECT_THROW(panel->DblClick(), EAbort);
    EXPECT_EQ(handler.clicks, 1);
    handler.cancel = false;
    // The earlier cancel doesn't carry over: a handler that leaves the flag alone lets this double
    // click end normally.
    EXPECT_NO_THROW(panel->DblClick());
    EXPECT_EQ(handler.clicks, 2);
}

TEST_F(PlotPanelOnForm, MessagesArrowKeysEraseLeavingAndColourChanges) {
    // Asking for the arrow keys keeps a dialog from using them to move the focus.
    EXPECT_TRUE((panel->Perform(WM_GETDLGCODE, 0, 0) & DLGC_WANTARROWS) != 0);
    // A result of 1 tells Windows that the background is dealt with, so it isn't erased before the
    // panel paints.
    EXPECT_EQ(panel->Perform(WM_ERASEBKGND, 0, 0), 1);
    panel->SetCursor(crCross);
    panel->Panning()->Activate(5, 5);
    // The mouse leaving ends a panning in progress and drops the crCross cursor set above.
    panel->Perform(CM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(panel->Panning()->Active);
    EXPECT_EQ(panel->Cursor(), crDefault) << "the cursor the panel had when made";
    // Must hold before the next message, or the pending repaint checked after it could stem from
    // an earlier step.
    ASSERT_FALSE(Pending());
    panel->Perform(WM_SYSCOLORCHANGE, 0, 0);
    EXPECT_TRUE(Pending());
}


TEST(PlotPanelPaint, StreamsItsPropertiesAndReadsOldOnes) {
    TPaintedPanel a(nullptr);
    static_cast<TComponent&>(a).SetName("P");
    a.SetMarginLeft(7);
    a.SetMarginUnits(muPixels);
    a.PrintMargins = TRect(10, 20, 30, 40);
    a.Border()->Show();
    a.SetView3D(false);
    a.Zoom()->MinimumPixels = 5;
    a.AllowPanning = pmVertical;
    const std::string text = ComponentToText(&a);
    EXPECT_NE(text.find("MarginLeft = 7"), std::string::npos) << text;
    EXPECT_NE(text.find("PrintMargins = ("), std::string::npos) << text;
    // The frame is shown, but it is written through Border; BorderStyle is just read, as the old
    // text further down does.
    EXPECT_EQ(text.find("BorderStyle"), std::string::npos) << text;
    EXPECT_EQ(text.find("EndStyle"), std::string::npos) << "the frame's flat ends are its default";
    EXPECT_EQ(text.find("MarginTop"), std::string::npos) << "defaults are not written";

    // Loads the text into a fresh panel, so each value checked here had to travel through the
    // stream.
    TPaintedPanel b(nullptr);
    ComponentFromText(text, &b);
    EXPECT_EQ(b.MarginLeft(), 7);
    EXPECT_EQ(b.MarginUnits(), muPixels);
    EXPECT_EQ(b.PrintMargins, TRect(10, 20, 30, 40));
    EXPECT_TRUE(b.Border()->Visible());
    EXPECT_FALSE(b.View3D());
    EXPECT_EQ(b.Zoom()->MinimumPixels, 5);
    EXPECT_EQ(b.AllowPanning, pmVertical);

    TPaintedPanel plain(nullptr);
    static_cast<TComponent&>(plain).SetName("Q");
    EXPECT_EQ(ComponentToText(&plain).find("PrintMargins"), std::string::npos);

    // Names from older streams are still understood: BorderStyle = bsSingle shows the frame, and
    // the three zoom properties end up in the Zoom object.
    TPaintedPanel old(nullptr);
    ComponentFromText("object P: TPaintedPanel\n  BorderStyle = bsSingle\n  AllowZoom = False\n  AnimatedZoom = True\n"
         "  AnimatedZoomSteps = 3\nend\n",
         &old);
    EXPECT_TRUE(old.Border()->Visible());
    EXPECT_EQ(old.GetBorderStyle(), bsSingle);
    EXPECT_FALSE(old.Zoom()->Allow);
    EXPECT_TRUE(old.Zoom()->Animated);
    EXPECT_EQ(old.Zoom()->AnimatedSteps, 3);
}

TEST(PlotPanelPaint, AssignCopiesThePanelSettings) {
    TPaintedPanel a(nullptr), b(nullptr);
    a.SetMarginTop(9);
    a.SetBorderRound(5);
    a.PrintResolution = -50;
    a.SetColor(clAqua);
    a.Gradient()->SetVisible(true);
    a.Zoom()->Animated = true;
    a.Zoom()->UpLeftZooms = true;
    b.Assign(&a);
    EXPECT_EQ(b.MarginTop(), 9);
    EXPECT_EQ(b.BorderRound(), 5);
    EXPECT_EQ(b.PrintResolution, -50);
    EXPECT_EQ(b.Color(), clAqua);
    // Asked before Gradient() is used on b, so it shows that Assign itself brought the gradient
    // over.
    ASSERT_TRUE(b.HasGradient());
    EXPECT_TRUE(b.Gradient()->Visible());
    EXPECT_TRUE(b.Zoom()->Animated);
    EXPECT_FALSE(b.Zoom()->UpLeftZooms) << "a copied zoom keeps its own UpLeftZooms";
}

namespace {
// Two charts side by side on a shown form whose own colour is lime.
class ChartPanelsOnForm : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        FForm = new TForm(nullptr);
        FForm->SetBorderStyle(bsNone);
        FForm->SetColor(clLime);
        FForm->SetBounds(0, 0, 840, 300);
        for (int i = 0; i < 2; ++i) {
            charts[i] = new TChart(FForm);
            // The charts start at x = 10 and x = 420 and are 400 wide, which leaves a strip of 10
            // of the form between them.
            charts[i]->SetBounds(10 + 410 * i, 10, 400, 250);
            charts[i]->SetParent(FForm);
        }
        FForm->Show();
        Settle();
    }
    TColor Pixel(int x, int y) { return TColorOf(static_cast<std::uint32_t>(GetWindowPixel(FForm->Handle(), x, y))); }
    TChart* charts[2] = {};
};
}  // namespace

TEST_F(ChartPanelsOnForm, AssigningAChartCopiesItsPanelSettings) {
    TChart* a = charts[0];
    TChart* b = charts[1];
    a->SetColor(clAqua);
    a->SetMarginLeft(9);
    a->SetMarginUnits(muPixels);
    a->Border()->SetVisible(true);
    a->Border()->SetColor(clRed);
    a->SetBorderRound(20);
    a->Shadow()->SetSize(6);
    a->PrintProportional = false;
    b->Assign(a);
    // Both windows must have painted before their pixels are read.
    Settle();
    EXPECT_EQ(b->Color(), clAqua);
    EXPECT_EQ(b->MarginLeft(), 9);
    EXPECT_EQ(b->MarginUnits(), muPixels);
    EXPECT_TRUE(b->Border()->Visible());
    EXPECT_EQ(b->Border()->Color(), clRed);
    EXPECT_EQ(b->BorderRound(), 20);
    EXPECT_EQ(b->Shadow()->Size(), 6);
    EXPECT_FALSE(b->PrintProportional);
    // The copy looks like the original, pixel for pixel.
    EXPECT_EQ(Pixel(420 + 200, 10 + 4), clAqua);
    // Adds up the differences, so a mismatch is reported as one number instead of up to 100,000
    // failed checks.
    int differing = 0;
    for (int y = 0; y < 250; ++y)
        for (int x = 0; x < 400; ++x) differing += Pixel(10 + x, 10 + y) != Pixel(420 + x, 10 + y);
    EXPECT_EQ(differing, 0);
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(b->Handle(), region), ERROR) << "the copy's window is rounded too";
    EXPECT_FALSE(PtInRegion(region, 1, 1));
    DeleteObject(region);
}

namespace {
// One recorder serves both the chart and the form, so the list of senders shows in order which of
// them got each press.
struct MouseDowns : TObject {
    std::vector<TObject*> senders;
    void Down(TObject* Sender, TMouseButton, TShiftState, int, int) { senders.push_back(Sender); }
};
}  // namespace

// A rounded chart is drawn inside its window's shape: the cut-off corners show
// the form beneath, and a click there goes to the form, not the chart.
TEST_F(ChartPanelsOnForm, RoundedCornersShowTheFormBeneath) {
    TChart* chart = charts[0];
    chart->SetColor(clAqua);
    Settle();
    ASSERT_EQ(Pixel(10, 10), Pixel(10, 11)) << "square at first: the chart's frame";
    chart->SetBorderRound(40);
    Settle();
    // The corner points lie up to 3 pixels inside the edges, for example 396 = 399 - 3, so the cut
    // must be a real curve and not just the outermost pixel.
    for (TPoint corner : {TPoint(0, 0), TPoint(3, 3), TPoint(399, 0), TPoint(0, 249), TPoint(396, 246)})
        EXPECT_EQ(Pixel(10 + corner.x, 10 + corner.y), clLime) << corner.x << "," << corner.y;
    EXPECT_EQ(Pixel(10 + 200, 10 + 5), clAqua) << "inside the shape the chart draws";
    EXPECT_EQ(Pixel(10 + 5, 10 + 125), clAqua);

    MouseDowns downs;
    chart->OnMouseDown = TMouseEvent(&downs, &MouseDowns::Down);
    FForm->OnMouseDown = TMouseEvent(&downs, &MouseDowns::Down);
    for (TPoint at : {TPoint(2, 2), TPoint(200, 100)}) {
        // The simulated input works in screen coordinates, while the points are given relative to
        // the chart.
        const TPoint s = chart->ClientToScreen(at);
        InputMouseButton(POINT{s.x, s.y}, MouseButton::Left, true);
        InputMouseButton(POINT{s.x, s.y}, MouseButton::Left, false);
        // Puts time between the two clicks so that the second isn't taken as part of a double
        // click.
        FNow += 1000;
        Application->ProcessMessages();
    }
    // One press per click: neither was lost, and neither was reported by both the chart and the
    // form.
    ASSERT_EQ(downs.senders.size(), 2u);
    EXPECT_EQ(downs.senders[0], FForm) << "the corner belongs to the form";
    EXPECT_EQ(downs.senders[1], chart);

    // Square again: the corners are the chart's once more.
    chart->SetBorderRound(0);
    Settle();
    EXPECT_NE(Pixel(10 + 3, 10 + 3), clLime);
}
