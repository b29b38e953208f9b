// The custom colours: defaults, fix-up of values, all-or-nothing replacement,
// and the settings store.
#include "controls/KwColors.h"

#include "controls/KwRegIni.h"
#include "platform/win/Menus.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>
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
