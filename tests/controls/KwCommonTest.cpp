// Shared tables and the free helpers of the control library.
#include "controls/KwCommon.h"

#include "platform/rtl/ComponentStream.h"
#include "platform/gdi/ImgList.h"
#include "platform/services/SysInfo.h"
#include "platform/win/Forms.h"

#include <gtest/gtest.h>

#include <memory>

// One bit stands for one side: left and right share the mask 5 (1 + 4), top and bottom the mask 10
// (2 + 8), so all four give 15 and the empty set 0.
TEST(KwCommon, SidesTravelAsAOneByteMask) {
    EXPECT_EQ(SidesToByte(AllSides), 15);
    EXPECT_EQ(SidesToByte(TSides{}), 0);
    EXPECT_EQ(SidesToByte(TSides{sdTop, sdBottom}), 10);
    EXPECT_EQ(ByteToSides(5), (TSides{sdLeft, sdRight}));
    EXPECT_TRUE(IsFrameStyle(fsFlatBold));
    EXPECT_FALSE(IsFrameStyle(fsFlatRounded));
    // The message numbers are compared with literals, so renumbering one of these constants fails
    // here even though code using the names would still compile.
    EXPECT_EQ(CM_GETBLINKING, 0xB3E8u);
    EXPECT_EQ(CM_HIDEPREVIEWPANEL, 0xB3EEu);
    EXPECT_EQ(CM_KWBUTTONPRESSED, 0x2421u);
    EXPECT_EQ(ULFrameColor[fsRaised], cl3DDkShadow);
    EXPECT_EQ(LRFrameColor[fsRaised], clBtnFace);
}

// RunningUnder wants the same platform family and the exact major.minor pair; RunningAtLeast wants
// the same family and a pair no lower. The pair is compared as a whole: 6.0 passes for WinXP (5.1)
// although its minor number is smaller. Across families both answer false, as for NT 4.0 against
// Win98 or 4.90 against Win2000.
TEST(KwCommon, VersionTestsCompareFamilyAndVersionPairs) {
    struct Case {
        int Platform, Major, Minor;
        TKwWindowsVersion Version;
        bool Under, AtLeast;
    } cases[] = {
        {VER_PLATFORM_WIN32_NT, 5, 0, WinXP, false, false},
        {VER_PLATFORM_WIN32_NT, 5, 0, Win2000, true, true},
        {VER_PLATFORM_WIN32_NT, 6, 0, WinXP, false, true},
        {VER_PLATFORM_WIN32_NT, 6, 0, Win2000, false, true},
        {VER_PLATFORM_WIN32_NT, 5, 1, WinXP, true, true},
        {VER_PLATFORM_WIN32_NT, 5, 1, Win2000, false, true},
        {VER_PLATFORM_WIN32_NT, 6, 1, WinVista, false, true},
        {VER_PLATFORM_WIN32_NT, 4, 0, Win98, false, false},
        {VER_PLATFORM_WIN32_WINDOWS, 4, 10, Win98, true, true},
        {VER_PLATFORM_WIN32_WINDOWS, 4, 90, Win2000, false, false},
        {VER_PLATFORM_WIN32_WINDOWS, 4, 0, Win95, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RunningUnder(c.Version, c.Platform, c.Major, c.Minor), c.Under)
            << c.Major << "." << c.Minor << " v" << int(c.Version);
        EXPECT_EQ(RunningAtLeast(c.Version, c.Platform, c.Major, c.Minor), c.AtLeast)
            << c.Major << "." << c.Minor << " v" << int(c.Version);
    }
    EXPECT_TRUE(RunningAtLeast(WinXP));
}

TEST(KwCommon, StringHelpers) {
    struct PrefixCase {
        const char* In;
        const char* Out;
    } prefixes[] = {{"&File", "File"}, {"A&&B", "A&B"}, {"Save&", "Save&"}, {"", ""}, {"&&&x", "&x"}};
    // A doubled ampersand becomes one literal ampersand and a single one is dropped. In "&&&x" the
    // first two make "&" and the third merely marks the x. A lone ampersand at the end has nothing
    // to mark and stays.
    for (const auto& c : prefixes) EXPECT_EQ(RemovePrefixChars(c.In), c.Out) << c.In;

    // Arguments are the text, a start position counted from 1, the delimiter and how many
    // delimiters to pass. The last delimiter counted is part of the result.
    EXPECT_EQ(CopyEx("a,b,c", 1, ',', 2), "a,b,");
    EXPECT_EQ(CopyEx("a,b,c", 3, ',', 1), "b,");
    // From a later start the copy still ends at the counted delimiter.
    EXPECT_EQ(CopyEx("ab,cd,ef", 4, ',', 1), "cd,");
    EXPECT_EQ(CopyEx("a,b,c", 1, ',', 3), "a,b,c");  // too few delimiters
    // A start beyond the end (9 in a text of 3) returns the whole text, not an empty one.
    EXPECT_EQ(CopyEx("a,b", 9, ',', 1), "a,b");
    EXPECT_EQ(CountChar('a', "banana"), 3);
    EXPECT_EQ(LastChar("abc"), 'c');
    EXPECT_EQ(LastChar(""), '\0');  // no read past an empty string

    // The string is changed in place and just the first match goes, so the second dash survives.
    // The result tells whether a match was found.
    AnsiString s = "a-b-c";
    EXPECT_TRUE(RemoveChar(s, '-'));
    EXPECT_EQ(s, "ab-c");
    EXPECT_FALSE(RemoveChar(s, 'x'));

    setenv("KW_COMMON_TEST_VAR", "xyz", 1);
    EXPECT_EQ(ExpandEnvironmentVariables("a%KW_COMMON_TEST_VAR%b"), "axyzb");
    // A percent sign with no closing partner is ordinary text and must come through unchanged.
    EXPECT_EQ(ExpandEnvironmentVariables("100% sure"), "100% sure");
}

// Characters that an identifier cannot hold are dropped, including a leading digit, and the rest
// is closed up. The second argument is the fallback when nothing usable is left.
TEST(KwCommon, IdentifiersAndComponentNames) {
    EXPECT_EQ(CreateValidIdent("1abc", "X"), "abc");
    EXPECT_EQ(CreateValidIdent("!!", "X"), "X");
    EXPECT_EQ(CreateValidIdent("", "X"), "X");
    EXPECT_EQ(CreateValidIdent("Ok_1", "X"), "Ok_1");
    EXPECT_EQ(CreateValidIdent("a b-c", "X"), "abc");

    TComponent owner(nullptr);
    auto* b1 = new TComponent(&owner);
    b1->SetName("Button1");
    // With false a number is appended in any case, and Button1 is taken, so 2 follows. With true
    // the bare name is tried first: "Button" is free and kept, while "Button1" is taken and gets a
    // 1 appended, giving "Button11".
    EXPECT_EQ(GetNewComponentName(&owner, "Button", false), "Button2");
    EXPECT_EQ(GetNewComponentName(&owner, "Button", true), "Button");
    EXPECT_EQ(GetNewComponentName(&owner, "Button1", true), "Button11");
}

TEST(KwCommon, CentringKeepsTheBoxOnTheLimitingArea) {
    EXPECT_EQ(CenterRect(TRect(0, 0, 100, 50), 20, 10), TRect(40, 20, 60, 30));
    int left, top;
    CenterWithin(TRect(100, 100, 300, 200), TRect(0, 0, 1024, 768), 100, 50, left, top);
    // The box is 100 x 50 in a 200 x 100 area: 100 + (200 - 100) / 2 = 150 and 100 + (100 - 50) /
    // 2 = 125.
    EXPECT_EQ(left, 150);
    EXPECT_EQ(top, 125);
    // Wider than the work area: the right-edge rule wins over the zero rule.
    CenterWithin(TRect(0, 0, 800, 600), TRect(0, 0, 800, 600), 1000, 100, left, top);
    // Plain centring would give (800 - 1000) / 2 = -100; putting the right edge at 800 moves it to
    // -200.
    EXPECT_EQ(left, -200);
    CenterWithin(TRect(900, 0, 1000, 100), TRect(0, 0, 960, 600), 100, 20, left, top);
    // Centred, the box would span 900 to 1000; the limiting area ends at 960, so it is pushed left
    // by 40.
    EXPECT_EQ(left, 860);
}

TEST(KwCommon, GlyphsJoinAnImageList) {
    auto list = std::unique_ptr<TCustomImageList>(TCustomImageList::CreateSize(16, 16));
    auto glyph = [](int w, int h) {
        auto b = std::make_unique<TBitmap>();
        b->SetPixelFormat(pf24bit);
        b->SetSize(w, h);
        return b;
    };
    // Both results start uninitialised, so the helper has to set them on every path, including the
    // one without a list, where -1 means no image.
    int image, disabled;
    AddImageToImageList(nullptr, glyph(16, 16).get(), false, image, disabled);
    EXPECT_EQ(image, -1);
    EXPECT_EQ(disabled, -1);
    AddImageToImageList(list.get(), glyph(16, 16).get(), true, image, disabled);
    EXPECT_EQ(image, 0);
    EXPECT_EQ(disabled, -1);
    // A glyph twice as wide as the list's images holds two cells. With the flag set they become
    // two consecutive entries, 1 and 2; the 16-pixel glyph above had no second cell and reported
    // -1.
    AddImageToImageList(list.get(), glyph(32, 16).get(), true, image, disabled);
    EXPECT_EQ(image, 1);
    EXPECT_EQ(disabled, 2);
    AddImageToImageList(list.get(), glyph(32, 16).get(), false, image, disabled);
    EXPECT_EQ(image, 3);
    EXPECT_EQ(disabled, -1);
    // One, two and one images were added, so the call without the flag left no extra entry behind.
    EXPECT_EQ(list->Count(), 4);
}

TEST(KwCommon, ScreenAreasAndOldStreamProperties) {
    EXPECT_EQ(GetMonitorContainingPoint(TPoint(-100000, -100000)), nullptr);
    const TRect desk = GetDesktopClientRect();
    EXPECT_GT(desk.Width(), 0);
    // The point lies one pixel inside the corner, clear of the edge, so that a monitor must be
    // found there.
    const HMONITOR m = GetMonitorContainingPoint(TPoint(desk.Left + 1, desk.Top + 1));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(GetMonitorBoundsRect(m), desk);

    // Obsolete values are consumed whole, so the next property reads cleanly.
    TMemoryStream s;
    {
        // The writer buffers its output; closing this block destroys it and flushes the bytes
        // before the stream is rewound for reading.
        TWriter w(&s, 256);
        w.WriteBoolean(true);
        w.WriteIdent("fsBump");
        // The null pointer is never followed: its type alone selects the type information for
        // TSide. The value 5 is the mask for left and right.
        w.WriteSet(EnumTypeInfo(static_cast<TSide*>(nullptr)), 5);
        w.WriteString("old caption");
        w.WriteInteger(1234);
        w.WriteInteger(77);
    }
    s.SetPosition(0);
    TReader r(&s, 256);
    // These calls must follow the order of the writes above, since the stream holds typed values
    // one after another. The final 77 is a sentinel: it reads correctly if the five readers
    // consumed exactly their own values.
    TKwOldPropReader::ReadOldBooleanProp(&r);
    TKwOldPropReader::ReadOldEnumProp(&r);
    TKwOldPropReader::ReadOldSetProp(&r);
    TKwOldPropReader::ReadOldStringProp(&r);
    TKwOldPropReader::ReadOldIntegerProp(&r);
    EXPECT_EQ(r.ReadInteger(), 77);
}

TEST(KwCommon, TheLibraryPicturesAreRegisteredUnderTheirNames) {
    // Initialisation comes first because the lookups below find pictures and cursors by name.
    InitKwCommon();
    // Glyphs of the button kinds: 32 x 16, two cells, a background in the
    // bottom-left pixel that the motif leaves alone in both cells.
    for (int k = 1; k < BitBtnKindCount; ++k) {
        TBitmap b;
        b.LoadFromResourceName(nullptr, BitBtnResNames[k]);
        ASSERT_EQ(b.Width(), 32) << BitBtnResNames[k];
        ASSERT_EQ(b.Height(), 16);
        const TColor key = b.Canvas()->Pixels(0, 15);
        EXPECT_EQ(b.TransparentColor(), key);
        int normalInk = 0, greyInk = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // The comparison adds 1 for a pixel that differs from the background. The next
                // line does the same 16 pixels to the right, in the second cell.
                normalInk += b.Canvas()->Pixels(x, y) != key;
                greyInk += b.Canvas()->Pixels(16 + x, y) != key;
            }
        // The threshold shows that a cell is not blank without pinning the drawing itself.
        EXPECT_GT(normalInk, 10) << BitBtnResNames[k];
        EXPECT_GT(greyInk, 10) << BitBtnResNames[k];
    }
    for (const char* name : {"KWCMBOBX_TRUETYPE", "KWCMBOBX_FIXEDPITCH", "KWCMBOBX_TRUETYPEFIXED",
                             "KWCMBOBX_PRINTER", "KWCMBOBX_DEVICE"}) {
        TBitmap b;
        b.LoadFromResourceName(nullptr, name);
        EXPECT_EQ(b.Width(), 12) << name;
        EXPECT_EQ(b.Height(), 12) << name;
    }
    for (const char* name : {"KWCOMMON_HANDCURSOR", "KWSPLIT_HORZ", "KWSPLIT_VERT", "KWSPLIT_HORZHOTSPOT",
                             "KWSPLIT_VERTHOTSPOT"})
        EXPECT_NE(LoadCursor(nullptr, name), nullptr) << name;
    // The pointing hand is screen cursor 26000 (the system's hand here).
    EXPECT_EQ(GetCursorStandardId(Screen->Cursors(crKwHandPoint)), IDC_HAND);
}

TEST(KwCommon, CentringOverAChildFormGoesThroughTheMainFormsClientArea) {
    TForm* main = NewForm<TForm>(nullptr);
    main->SetBorderStyle(bsNone);
    main->SetBounds(100, 50, 600, 400);
    TForm* child = NewForm<TForm>(main);
    child->SetBorderStyle(bsNone);
    child->SetParent(main);
    child->SetBounds(20, 10, 200, 100);
    // The box has no parent; its size of 100 x 50 is what the centring needs.
    TControl box(nullptr);
    box.SetBounds(0, 0, 100, 50);
    int left = 0, top = 0;
    CenterToMDIChild(&box, child, left, top);
    const TPoint origin = main->ClientToScreen(TPoint(0, 0));
    // 20 is the child's offset in the main form and 50 is (200 - 100) / 2. Vertically these are 10
    // and (100 - 50) / 2 = 25. Starting from the measured client origin keeps the test independent
    // of where the window ends up.
    EXPECT_EQ(left, origin.x + 20 + 50);
    EXPECT_EQ(top, origin.y + 10 + 25);
    // The child is owned by the main form and is freed along with it.
    delete main;
}
