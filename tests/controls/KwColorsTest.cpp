// The custom colours: defaults, fix-up of values, all-or-nothing replacement,
// and the settings store.
#include "controls/KwColors.h"

#include "controls/KwRegIni.h"
#include "platform/win/Forms.h"
#include "platform/win/Menus.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/Registry.h"
#include "platform/rtl/SysUtils.h"

#include "support/FormTest.h"
#include "support/PostedAction.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

TEST(KwCustomColors, SixteenWhiteEntriesAndHexFixup) {
    TKwCustomColors cc(nullptr);
    ASSERT_EQ(cc.Colors()->Count(), 16);
    EXPECT_EQ(cc.Colors()->Strings(0), "ColorA=FFFFFF");
    EXPECT_EQ(cc.Colors()->Strings(15), "ColorP=FFFFFF");
    EXPECT_EQ(cc.GetColorName(1), "ColorB");

    TStringList in;
    in.Add("ColorA=ff");
    in.Add("ColorB=1ABCDEF0");  // masked to 24 bits
    cc.SetColors(&in);
    ASSERT_EQ(cc.Colors()->Count(), 2);
    EXPECT_EQ(cc.Colors()->Strings(0), "ColorA=0000FF");
    EXPECT_EQ(cc.Colors()->Strings(1), "ColorB=BCDEF0");

    // A bad value halfway raises and leaves every colour as it was.
    TStringList bad;
    bad.Add("ColorA=123456");
    bad.Add("ColorB=zz");
    EXPECT_THROW(cc.SetColors(&bad), EConvertError);
    EXPECT_EQ(cc.Colors()->Strings(0), "ColorA=0000FF");
    EXPECT_EQ(cc.Colors()->Count(), 2);
}

TEST(KwCustomColors, SavesAndLoadsThroughTheSettingsStore) {
    TKwCustomColors cc(nullptr);
    try {
        cc.Save("Colors");
        FAIL() << "no store";
    } catch (const ENoRegIniFile& e) {
        EXPECT_EQ(e.Message, "Cannot save Custom Colors--No TKwRegIniFile component specified");
    }
    char tmpl[] = "/tmp/kwcolors-XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    const AnsiString ini = (dir + "/colors.ini").c_str();
    {
        TIniFile f(ini);
        f.WriteString("Custom", "ColorA", "ff00");
        f.WriteString("Custom", "ColorB", "abcdef");
    }
    TKwRegIniFile store(nullptr);
    store.SetPath(ini);
    cc.SetRegIniFile(&store);
    cc.Load("Custom");
    ASSERT_EQ(cc.Colors()->Count(), 2);
    EXPECT_EQ(cc.Colors()->Strings(0), "ColorA=00FF00");
    EXPECT_EQ(cc.Colors()->Strings(1), "ColorB=ABCDEF");
    cc.Save("Copy");
    EXPECT_EQ(TIniFile(ini).ReadString("Copy", "ColorA", ""), "00FF00");

    // A section holding garbage leaves the loaded colours alone.
    TIniFile(ini).WriteString("Bad", "ColorA", "nothex");
    EXPECT_THROW(cc.Load("Bad"), EConvertError);
    EXPECT_EQ(cc.Colors()->Strings(1), "ColorB=ABCDEF");
    std::system(("rm -rf " + dir).c_str());
}

// ---------------------------------------------------------------------------
// The menu controller.

namespace {
struct OwnDrawn : TObject {
    int draws = 0;
    void Draw(TObject*, TCanvas*, TRect, TOwnerDrawState) { ++draws; }
};
}  // namespace

TEST(KwMenuController, HooksTheFormsItemsButLeavesSelfDrawnOnes) {
    TComponent form(nullptr);
    auto* menu = new TPopupMenu(&form);
    auto* plain = new TMenuItem(&form);
    plain->SetCaption("&Open");
    auto* own = new TMenuItem(&form);
    OwnDrawn painter;
    own->OnAdvancedDrawItem = TAdvancedMenuDrawItemEvent(&painter, &OwnDrawn::Draw);
    menu->Items()->Add(plain);
    menu->Items()->Add(own);

    auto* controller = new TKwMenuController(&form);
    controller->SetupMenuItems();
    EXPECT_TRUE(static_cast<bool>(plain->OnAdvancedDrawItem));
    EXPECT_TRUE(static_cast<bool>(plain->OnMeasureItem));
    EXPECT_EQ(own->OnAdvancedDrawItem.Target(), &painter);   // kept its own painter
    EXPECT_FALSE(static_cast<bool>(own->OnMeasureItem));

    // An item the form gets later is hooked as the form reports it.
    auto* later = new TMenuItem(&form);
    EXPECT_TRUE(static_cast<bool>(later->OnAdvancedDrawItem));
    // Freed items are forgotten; the controller unhooks the rest when it goes.
    delete later;
    delete controller;
    EXPECT_FALSE(static_cast<bool>(plain->OnAdvancedDrawItem));
    EXPECT_EQ(own->OnAdvancedDrawItem.Target(), &painter);
}

// An item the form hands to another owner lives on: the controller lets go of
// it, so it neither stays in the controller's look nor calls a controller
// that is freed afterwards; given back, it is hooked again.
TEST(KwMenuController, AnItemTheFormHandsOnIsUnhooked) {
    TComponent form(nullptr), other(nullptr);
    auto* controller = new TKwMenuController(&form);
    auto* item = new TMenuItem(&form);
    ASSERT_EQ(item->OnAdvancedDrawItem.Target(), controller);
    form.RemoveComponent(item);
    other.InsertComponent(item);
    EXPECT_FALSE(static_cast<bool>(item->OnAdvancedDrawItem));
    EXPECT_FALSE(static_cast<bool>(item->OnMeasureItem));

    other.RemoveComponent(item);
    form.InsertComponent(item);
    EXPECT_EQ(item->OnAdvancedDrawItem.Target(), controller);
    form.RemoveComponent(item);
    other.InsertComponent(item);
    delete controller;
    EXPECT_FALSE(static_cast<bool>(item->OnAdvancedDrawItem));
}

TEST(KwMenuController, MeasuresSeparatorsAndWidensPopupItems) {
    TComponent form(nullptr);
    auto* menu = new TPopupMenu(&form);
    auto* item = new TMenuItem(&form);
    item->SetCaption("Item");
    auto* line = new TMenuItem(&form);
    line->SetCaption("-");
    menu->Items()->Add(item);
    menu->Items()->Add(line);
    TKwMenuController controller(&form);
    TBitmap bmp;
    int w = 40, h = 0;
    controller.MeasureMenuItem(item, bmp.Canvas(), w, h);
    EXPECT_EQ(w, 71);
    EXPECT_EQ(h, 22);
    w = 40;
    controller.MeasureMenuItem(line, bmp.Canvas(), w, h);
    EXPECT_EQ(h, 3);
}

TEST(KwMenuController, PaintsTheIconBarAndTheMenuColour) {
    TComponent form(nullptr);
    auto* menu = new TPopupMenu(&form);
    auto* item = new TMenuItem(&form);
    item->SetCaption("Item");
    menu->Items()->Add(item);
    TKwMenuController controller(&form);
    controller.GradientColorStyle = gcsCustom;
    controller.IconBarColorStart = clRed;
    controller.IconBarColorStop = clRed;
    controller.MenuColor = clLime;
    TBitmap bmp;
    bmp.SetPixelFormat(pf24bit);
    bmp.SetSize(120, 22);
    controller.PaintMenuItem(item, bmp.Canvas(), TRect(0, 0, 120, 22), TOwnerDrawState());
    EXPECT_EQ(bmp.Canvas()->Pixels(2, 11), clRed);     // the 24-pixel icon bar
    EXPECT_EQ(bmp.Canvas()->Pixels(23, 11), clRed);
    EXPECT_EQ(bmp.Canvas()->Pixels(24, 2), clLime);    // the text area
    EXPECT_EQ(bmp.Canvas()->Pixels(118, 20), clLime);
}

// ---------------------------------------------------------------------------
// The menu controller on a shown form's bar, driven by the pointer and keys.

namespace {

class KwMenuControllerBarTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        char pattern[] = "/tmp/kw-menuctl-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        FDir = pattern;
        SetRegistryFileName((FDir + "/registry").c_str());
        FForm = NewForm<TForm>(nullptr);
        FForm->SetBorderStyle(bsNone);
        FForm->SetBounds(40, 40, 300, 160);
        // Items the form gets after its controller are hooked as it reports them.
        auto* controller = new TKwMenuController(FForm);
        controller->GradientColorStyle = gcsCustom;
        controller->SelectionFrameColor = clRed;
        controller->SelectionColorStart = clLime;
        controller->SelectionColorStop = clLime;
        controller->MenuFontColor = clBlack;
        auto* menu = new TMainMenu(FForm);
        menu->SetOwnerDraw(true);
        for (const char* caption : {"&File", "&Tests"}) {
            auto* item = new TMenuItem(FForm);
            item->SetCaption(caption);
            auto* sub = new TMenuItem(FForm);
            sub->SetCaption("&Run");
            item->Add(sub);
            menu->Items()->Add(item);
        }
        FForm->SetMenu(menu);
        FForm->Show();
        Settle();
        FMenu = menu;
    }
    void TearDown() override {
        FormTest::TearDown();
        SetRegistryFileName("");
        std::filesystem::remove_all(FDir);
    }
    // The desktop's keyboard cues (bit 0x20 of the preference mask's first byte).
    void SetKeyboardCues(bool shown) {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("\\Control Panel\\Desktop", true));
        const unsigned char first = shown ? 0xBE : 0x9E;
        const unsigned char mask[8] = {first, 0x1E, 0x07, 0x80, 0x12, 0, 0, 0};
        reg.WriteBinaryData("UserPreferencesMask", mask, 8);
    }
    // A bar item's rectangle in the form's client coordinates (above its client area).
    RECT Item(int index) {
        RECT r{};
        EXPECT_TRUE(GetMenuItemRect(FForm->Handle(), FMenu->Handle(), static_cast<UINT>(index), &r));
        POINT tl{r.left, r.top}, br{r.right, r.bottom};
        ScreenToClient(FForm->Handle(), &tl);
        ScreenToClient(FForm->Handle(), &br);
        return RECT{tl.x, tl.y, br.x, br.y};
    }
    void PointAt(int index) {
        RECT r{};
        GetMenuItemRect(FForm->Handle(), FMenu->Handle(), static_cast<UINT>(index), &r);
        InputMouseMove(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
        Settle();
    }
    bool Framed(int index) {
        const RECT r = Item(index);
        return GetWindowPixel(FForm->Handle(), r.left + 1, r.top + 1) == RGB(255, 0, 0);
    }
    int BlackPixels(int index) {
        const RECT r = Item(index);
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += GetWindowPixel(FForm->Handle(), x, y) == RGB(0, 0, 0);
        return n;
    }

    TMainMenu* FMenu = nullptr;
    std::string FDir;
};

}  // namespace

// The bar item under the pointer gets the selection box while no menu is
// open, and loses it when the pointer moves on.
TEST_F(KwMenuControllerBarTest, TheBarItemUnderThePointerIsDrawnSelected) {
    ASSERT_FALSE(Framed(0));
    PointAt(1);
    EXPECT_TRUE(Framed(1));
    EXPECT_FALSE(Framed(0));
    PointAt(0);
    EXPECT_TRUE(Framed(0));
    EXPECT_FALSE(Framed(1));
    InputMouseMove(POINT{5, 900});
    Settle();
    EXPECT_FALSE(Framed(0));
    EXPECT_FALSE(Framed(1));
}

// The underline of a bar caption's accelerator goes where the desktop hides
// them, and comes back for a menu entered from the keyboard.
TEST_F(KwMenuControllerBarTest, AcceleratorUnderlinesFollowTheDesktopUnlessTheKeyboardIsUsed) {
    SetKeyboardCues(true);
    PointAt(0);
    ASSERT_TRUE(Framed(0));
    const int underlined = BlackPixels(0);
    SetKeyboardCues(false);
    PointAt(1);
    PointAt(0);
    ASSERT_TRUE(Framed(0));
    EXPECT_LT(BlackPixels(0), underlined) << "the pointer over the bar: no underline";
    InputMouseMove(POINT{5, 900});
    Settle();
    int byKeyboard = -1;
    TPostedAction* later = new TPostedAction(FForm);
    later->SetParent(FForm);
    InputKey(VK_F10, true);
    InputKey(VK_F10, false);
    later->Later([&] {
        FlushPaint();
        byKeyboard = BlackPixels(0);
        InputKey(VK_ESCAPE, true);
        InputKey(VK_ESCAPE, false);
    });
    Settle();
    EXPECT_FALSE(MenuTracking());
    EXPECT_EQ(byKeyboard, underlined) << "F10: the underline is back";
}
