// The free 3D drawing panel: background and frame alone without OnPaint; what
// OnPaint draws lands in the panel's 3D space, deeper is moved by the view;
// changes made while painting ask for no other paint.
#include "chart/engine/PlotDraw3D.h"

#include "chart/engine/PlotCanvas.h"
#include "platform/win/Forms.h"
#include "platform/win/WinUser.h"

#include "support/FormTest.h"

#include <gtest/gtest.h>

namespace {

struct Painter : TObject {
    int paints = 0;
    int depth = 0;
    TPoint front, back;
    void Paint(TObject* Sender, const TRect&) {
        auto* panel = static_cast<TDraw3D*>(Sender);
        ++paints;
        TCanvas3D* c = panel->Canvas3D();
        c->Brush()->SetColor(clRed);
        c->Pen()->SetColor(clRed);
        c->RectangleWithZ(TRect(40, 40, 60, 60), depth);
        front = c->Calculate3DPosition(40, 40, 0);
        back = c->Calculate3DPosition(40, 40, 100);
        panel->SetColor(clYellow);   // no further paint may follow from this
    }
};

class Draw3DTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        FForm = NewForm<TForm>(nullptr);
        FForm->SetBorderStyle(bsNone);
        FForm->SetBounds(30, 30, 240, 200);
        Panel = new TDraw3D(FForm);
        Panel->SetBounds(10, 10, 200, 160);
        Panel->SetParent(FForm);
    }
    COLORREF Pixel(int x, int y) {
        FlushPaint();
        return GetWindowPixel(FForm->Handle(), Panel->Left() + x, Panel->Top() + y);
    }
    TDraw3D* Panel = nullptr;
    Painter FPainter;
};

TEST_F(Draw3DTest, WithoutOnPaintOnlyTheBackgroundAndFrameShow) {
    FForm->Show();
    const COLORREF face = static_cast<COLORREF>(ColorToRGB(clBtnFace));
    EXPECT_EQ(Pixel(100, 80), face);
    // The raised outer bevel: light at the top left, dark at the bottom right.
    EXPECT_EQ(Pixel(0, 50), static_cast<COLORREF>(ColorToRGB(clBtnHighlight)));
    EXPECT_EQ(Pixel(199, 50), static_cast<COLORREF>(ColorToRGB(clBtnShadow)));
}

TEST_F(Draw3DTest, OnPaintDrawsInTheThreeDSpaceAndItsChangesAskNoPaint) {
    Panel->OnPaint = TDraw3DPaintEvent(&FPainter, &Painter::Paint);
    FForm->Show();
    FlushPaint();
    EXPECT_EQ(FPainter.paints, 1);
    EXPECT_EQ(Panel->Width3D, 100);
    // The deepest plane is moved by the 3D view; the front is where drawn.
    EXPECT_NE(FPainter.front, FPainter.back);
    EXPECT_EQ(Pixel(FPainter.front.x + 5, FPainter.front.y + 5), RGB(255, 0, 0));
    RECT update;
    EXPECT_FALSE(GetUpdateRect(Panel->Handle(), &update, FALSE));
    Settle();
    EXPECT_EQ(FPainter.paints, 1);
}

}  // namespace
