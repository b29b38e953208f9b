// The tool button's classic raised look and its toggle groups shared with
// the platform's speed buttons, driven by the mouse on a shown form.
#include "controls/KwButton.h"

#include "platform/stdctrls/Buttons.h"
#include "platform/win/Forms.h"

#include "support/FormTest.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

class KwToolButtonTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        FForm = NewForm<TForm>(nullptr);
        FForm->SetBorderStyle(bsNone);
        FForm->SetBounds(100, 100, 200, 100);
        FForm->SetColor(clBtnFace);
    }
    void Mouse(TControl* c, int x, int y, int action) {
        const TPoint p = c->ClientToScreen(TPoint(x, y));
        InputMouseMove(POINT{p.x, p.y});
        if (action) {
            FNow += 1000;
            InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, action > 0);
        }
        Application->ProcessMessages();
    }
    // The button's outer two rings along a row and a column through its
    // middle, as letters: H highlight, S shadow, D dark shadow, . face.
    std::string Rings(TControl* c) {
        FlushPaint();
        const std::map<TColor, char> letters{
            {clBtnHighlight, 'H'}, {clBtnShadow, 'S'}, {cl3DDkShadow, 'D'}, {clBtnFace, '.'}};
        auto at = [&](int x, int y) {
            const COLORREF col = GetWindowPixel(FForm->Handle(), c->Left() + x, c->Top() + y);
            for (const auto& [colour, letter] : letters)
                if (static_cast<COLORREF>(ColorToRGB(colour)) == col) return letter;
            return '?';
        };
        const int w = c->Width(), h = c->Height(), mx = w / 2, my = h / 2;
        return std::string{at(0, my), at(1, my), '|', at(mx, 0), at(mx, 1), '|', at(w - 2, my), at(w - 1, my), '|',
                           at(mx, h - 2), at(mx, h - 1)};
    }
};

// Without the hot-tracking style (classic and not flat) the border is always
// there: one raised line up, one sunken line pressed or staying down, and the
// same raised line under the pointer and when disabled.
TEST_F(KwToolButtonTest, AClassicRaisedButtonDrawsAOnePixelEdgeInEveryState) {
    auto* b = new TKwToolButton(FForm);
    b->SetParent(FForm);
    b->SetBounds(10, 10, 25, 25);
    b->SetVisualStyle(vsClassic);
    b->SetFlat(false);
    b->SetGroupIndex(1);
    b->SetAllowAllUp(true);
    FForm->Show();
    Settle();
    const std::string raised = "H.|H.|.S|.S", sunken = "S.|S.|.H|.H";
    Mouse(b, 100, 80, 0);
    EXPECT_EQ(Rings(b), raised) << "up";
    Mouse(b, 5, 5, 0);
    EXPECT_EQ(Rings(b), raised) << "under the pointer";
    Mouse(b, 5, 5, 1);
    ASSERT_EQ(b->State(), tbsDown);
    EXPECT_EQ(Rings(b), sunken) << "pressed";
    Mouse(b, 5, 5, -1);
    Mouse(b, 100, 80, 0);
    ASSERT_EQ(b->State(), tbsExclusive);
    // Staying down the inside takes the dotted pattern: the rings' outer
    // pixels are the edge.
    const std::string down = Rings(b);
    const std::string outer{down[0], down[3], down[7], down[10]};
    EXPECT_EQ(outer, "SSHH") << down;
    Mouse(b, 5, 5, 1);
    Mouse(b, 5, 5, -1);
    ASSERT_FALSE(b->Down());
    b->SetEnabled(false);
    Settle();
    EXPECT_EQ(Rings(b), raised) << "disabled";
}

// Tool buttons and speed buttons of one group: pressing either releases the
// other, and the pressed one's AllowAllUp becomes the group's.
TEST_F(KwToolButtonTest, ToolButtonsAndSpeedButtonsShareAGroup) {
    auto* tool = new TKwToolButton(FForm);
    tool->SetParent(FForm);
    tool->SetBounds(10, 10, 25, 25);
    tool->SetGroupIndex(1);
    auto* speed = new TSpeedButton(FForm);
    speed->SetParent(FForm);
    speed->SetBounds(50, 10, 25, 25);
    speed->SetGroupIndex(1);
    FForm->Show();
    Settle();
    Mouse(speed, 5, 5, 1);
    Mouse(speed, 5, 5, -1);
    ASSERT_TRUE(speed->Down());
    Mouse(tool, 5, 5, 1);
    Mouse(tool, 5, 5, -1);
    EXPECT_TRUE(tool->Down());
    EXPECT_FALSE(speed->Down()) << "the tool button took the group";
    Mouse(speed, 5, 5, 1);
    Mouse(speed, 5, 5, -1);
    EXPECT_TRUE(speed->Down());
    EXPECT_FALSE(tool->Down()) << "the speed button took it back";
    tool->SetAllowAllUp(true);
    EXPECT_TRUE(speed->AllowAllUp());
    Mouse(speed, 5, 5, 1);
    Mouse(speed, 5, 5, -1);
    EXPECT_FALSE(speed->Down()) << "all up allowed";
}

}  // namespace
