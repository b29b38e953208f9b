// Framed shapes drawn onto a white bitmap through a chart panel's canvas:
// fill, frame, drop shadow, bevel, rounded corners, transparency; the rotated
// corners; copying and reading shapes from older streams.
#include "chart/engine/PlotProcs.h"

#include "platform/rtl/ComponentStream.h"
#include "platform/win/Forms.h"

#include "support/ComponentText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {
std::unique_ptr<TBitmap> WhiteBitmap(int width, int height) {
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetPixelFormat(pf24bit);
    bitmap->SetSize(width, height);
    bitmap->Canvas()->Brush()->SetColor(clWhite);
    bitmap->Canvas()->FillRect(TRect(0, 0, width, height));
    return bitmap;
}

// Counts the pixels of area that differ from color; the right and bottom edges are left out, and
// an empty area gives 0.
int CountNot(TCanvas* canvas, const TRect& area, TColor color) {
    int count = 0;
    for (int y = area.Top; y < area.Bottom; ++y)
        for (int x = area.Left; x < area.Right; ++x) count += canvas->Pixels(x, y) != color;
    return count;
}

// A panel whose canvas draws straight onto an 80 x 60 white bitmap.
struct ShapeFixture {
    // shape is built from panel, so it must be declared after it; it is then also destroyed first.
    std::unique_ptr<TCustomPlotPanel> panel{new TCustomPlotPanel(nullptr)};
    std::unique_ptr<TBitmap> target = WhiteBitmap(80, 60);
    TPlotShape shape{panel.get()};
    ShapeFixture() {
        TCanvas3D* canvas = panel->Canvas3D();
        // Without the buffer the drawing lands in target directly, so a test can read pixels right
        // after Draw.
        canvas->SetUseBuffer(false);
        canvas->InitWindow(target->Canvas(), nullptr, clWhite, false, TRect(0, 0, 80, 60));
        canvas->ResetState();
        shape.Brush()->SetStyle(bsSolid);
        shape.SetColor(clRed);
        shape.Pen()->SetColor(clBlue);
    }
    TColor Pixel(int x, int y) { return target->Canvas()->Pixels(x, y); }
};
}  // namespace

TEST(PlotShape, BoxHasFillFrameAndShadowBelowRight) {
    ShapeFixture f;
    // Right and bottom are exclusive: the last frame pixel is (49, 29), and the shadow takes
    // columns 50 to 52 and rows 30 to 32. Its lower band begins at column 10 + 3 = 13, so column
    // 12 stays white.
    f.shape.ShapeBounds = TRect(10, 10, 50, 30);
    f.shape.Draw();
    EXPECT_EQ(f.Pixel(10, 10), clBlue);  // frame
    EXPECT_EQ(f.Pixel(49, 29), clBlue);
    EXPECT_EQ(f.Pixel(30, 20), clRed);   // fill
    // The shadow: 3 pixels right and below, starting black beside the box.
    EXPECT_EQ(f.Pixel(50, 20), clBlack);
    EXPECT_EQ(f.Pixel(20, 30), clBlack);
    EXPECT_EQ(f.Pixel(12, 31), clWhite) << "the shadow starts 3 pixels in from the left";
    EXPECT_EQ(f.Pixel(9, 9), clWhite);
}

TEST(PlotShape, NothingWhenTransparentAndNoShadowWithClearBrush) {
    {
        ShapeFixture f;
        f.shape.SetTransparent(true);
        f.shape.DrawRectRotated(TRect(10, 10, 50, 30));
        EXPECT_EQ(CountNot(f.target->Canvas(), TRect(0, 0, 80, 60), clWhite), 0);
    }
    {
        ShapeFixture f;
        // A shadow would show through an empty box, so a clear brush leaves just the frame. The
        // two areas counted below cover the right and lower sides, where the shadow would lie.
        f.shape.Brush()->SetStyle(bsClear);
        f.shape.DrawRectRotated(TRect(10, 10, 50, 30));
        EXPECT_EQ(f.Pixel(10, 10), clBlue);
        EXPECT_EQ(f.Pixel(30, 20), clWhite);
        EXPECT_EQ(CountNot(f.target->Canvas(), TRect(50, 0, 80, 60), clWhite), 0) << "no shadow";
        EXPECT_EQ(CountNot(f.target->Canvas(), TRect(0, 30, 80, 60), clWhite), 0);
    }
}

TEST(PlotShape, BevelInsideTheFrameAndRoundCorners) {
    ShapeFixture f;
    // With neither shadow nor frame the bevel starts at the box edge: at width 2 rows 10 and 11
    // are light, and row 12 is fill again.
    f.shape.SetShadow(nullptr);
    f.shape.Pen()->Hide();
    f.shape.SetBevel(bvRaised);
    f.shape.SetBevelWidth(2);
    f.shape.DrawRectRotated(TRect(10, 10, 50, 30));
    // The button colours are system colours, not RGB values; they are resolved first, as Pixels
    // returns the real colour.
    const TColor light = TColorOf(static_cast<std::uint32_t>(ColorToRGB(clBtnHighlight)));
    const TColor dark = TColorOf(static_cast<std::uint32_t>(ColorToRGB(clBtnShadow)));
    EXPECT_EQ(f.Pixel(20, 10), light);
    EXPECT_EQ(f.Pixel(20, 11), light);
    EXPECT_EQ(f.Pixel(10, 20), light);
    EXPECT_EQ(f.Pixel(20, 29), dark);
    EXPECT_EQ(f.Pixel(49, 20), dark);
    EXPECT_EQ(f.Pixel(20, 12), clRed);

    ShapeFixture round;
    round.shape.SetShapeStyle(fosRoundRectangle);
    round.shape.DrawRectRotated(TRect(10, 10, 50, 30));
    EXPECT_EQ(round.Pixel(10, 10), clWhite) << "the corner is cut";
    EXPECT_EQ(round.Pixel(30, 10), clBlue);
    EXPECT_EQ(round.Pixel(30, 20), clRed);
}

TEST(PlotShape, TurnedBoxIsThePolygonOfItsCorners) {
    TFourPoints p{};
    // The points run clockwise from the top left, each turned about the centre (5, 2): (0, 0) lies
    // at (-5, -2) from it, the quarter turn makes that (-2, 5), and this gives (3, 7).
    RectToFourPoints(TRect(0, 0, 10, 4), 90, p);
    EXPECT_EQ(p[0], TPoint(3, 7));
    EXPECT_EQ(p[1], TPoint(3, -3));
    EXPECT_EQ(p[2], TPoint(7, -3));
    EXPECT_EQ(p[3], TPoint(7, 7));
    // Halves round to even: at 180 degrees the centre (5, 2) of (0, 0, 11, 5) mirrors.
    RectToFourPoints(TRect(0, 0, 11, 5), 180, p);
    EXPECT_EQ(p[0], TPoint(10, 4));
    EXPECT_EQ(p[2], TPoint(-1, -1));

    ShapeFixture f;
    // The box of 40 x 10 around (40, 30) becomes 10 x 40, rows 10 to 50. (40, 12) lies in the
    // turned box alone, (25, 30) in the unturned one alone.
    f.shape.DrawRectRotated(TRect(20, 25, 60, 35), 90);
    EXPECT_EQ(f.Pixel(40, 12), clRed) << "the box now stands upright";
    EXPECT_EQ(f.Pixel(25, 30), clWhite);
}

TEST(PlotShape, WidthHeightFromBounds) {
    TPlotShape shape;
    // Width and height count both end pixels here, so 10 to 10 is 1. The setters keep left and top
    // and move the far edge: 10 + 20 - 1 = 29.
    shape.ShapeBounds = TRect(10, 10, 10, 10);
    EXPECT_EQ(shape.Width(), 1);
    EXPECT_EQ(shape.Height(), 1);
    shape.SetWidth(20);
    shape.SetHeight(5);
    EXPECT_EQ(shape.ShapeBounds, TRect(10, 10, 29, 14));
}

TEST(PlotShape, AssignCopiesTheBoxAndDropsAMissingGradient) {
    TPlotShape source, target;
    source.SetBevel(bvLowered);
    source.SetColor(clGreen);
    source.SetTransparency(40);
    source.SetShapeStyle(fosRoundRectangle);
    source.SetTextFormat(ttfHtml);
    source.Shadow()->SetSize(5);
    source.Pen()->SetColor(clRed);
    source.Hide();
    // target has a gradient and source has none, so Assign must remove it and not just skip it.
    // Calling Gradient() creates one, so the check has to ask HasGradient().
    target.Gradient()->SetVisible(true);
    target.Assign(&source);
    EXPECT_FALSE(target.HasGradient());
    EXPECT_EQ(target.Bevel(), bvLowered);
    EXPECT_EQ(target.Color(), clGreen);
    EXPECT_EQ(target.Transparency(), 40);
    EXPECT_EQ(target.ShapeStyle(), fosRoundRectangle);
    EXPECT_EQ(target.TextFormat(), ttfHtml);
    EXPECT_EQ(target.GetShadowSize(), 5);
    EXPECT_EQ(target.Pen()->Color(), clRed);
    EXPECT_FALSE(target.Visible());

    source.Gradient()->SetStartColor(clNavy);
    target.Assign(&source);
    ASSERT_TRUE(target.HasGradient());
    EXPECT_EQ(target.Gradient()->StartColor(), clNavy);
}

TEST(PlotShape, ChangesRepaintThePanelOnlyWhenTheyChange) {
    TForm form(nullptr);
    auto* panel = new TCustomPlotPanel(&form);
    panel->SetParent(&form);
    TPlotShape shape(panel);
    form.Show();
    panel->Repaint();
    // Asks the window whether an area is still to be painted, without painting it. Repaint has
    // cleared that area, and the first two values set equal the present ones, so nothing may be
    // pending until the bevel really changes.
    auto pending = [&] { return GetUpdateRect(panel->Handle(), nullptr, false) != 0; };
    ASSERT_FALSE(pending());
    shape.SetColor(clWhite);
    shape.SetBevel(bvNone);
    EXPECT_FALSE(pending());
    shape.SetBevel(bvRaised);
    EXPECT_TRUE(pending());
}

namespace {
class TShapeHolder : public TComponent {
    KW_CLASS(TShapeHolder, TComponent)
public:
    explicit TShapeHolder(TComponent* AOwner) : TComponent(AOwner) {}
    // Hands out the member itself, so the reader can set Shape.Bevel and the like in place;
    // SetShape copies the value and keeps no pointer.
    TPlotShape* Shape() const { return const_cast<TPlotShape*>(&FShape); }
    void SetShape(TPlotShape* Value) { FShape.Assign(Value); }

private:
    TPlotShape FShape;
};
}  // namespace
KW_IMPLEMENT_CLASS(TShapeHolder)
void TShapeHolder::DescribeClass(TClassBuilder<TShapeHolder>& c) {
    c.Property("Shape", &TShapeHolder::Shape, &TShapeHolder::SetShape);
}


TEST(PlotShape, OldStreamsGiveTheShadowColourAndSize) {
    TShapeHolder holder(nullptr);
    ComponentFromText("object H: TShapeHolder\n  Shape.ShadowColor = clRed\n  Shape.ShadowSize = 7\nend\n", &holder);
    EXPECT_EQ(holder.Shape()->GetShadowColor(), clRed);
    EXPECT_EQ(holder.Shape()->GetShadowSize(), 7);
    TShapeHolder other(nullptr);
    // 255 is 0000FF, and red is the lowest byte of a colour, so the number means clRed. Bevel
    // shows that reading goes on after the old property.
    ComponentFromText("object H: TShapeHolder\n  Shape.ShadowColor = 255\n  Shape.Bevel = bvRaised\nend\n", &other);
    EXPECT_EQ(other.Shape()->GetShadowColor(), clRed);
    EXPECT_EQ(other.Shape()->Bevel(), bvRaised);
}
