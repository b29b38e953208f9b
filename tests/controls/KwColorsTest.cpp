// The custom colours: defaults, fix-up of values, all-or-nothing replacement,
// and the settings store.
#include "controls/KwColors.h"

#include "controls/KwRegIni.h"
#include "platform/IniFiles.h"
#include "platform/SysUtils.h"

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
