// Element details of the visual-style service and the library's load counting.
#include "controls/KwThemes.h"
#include "platform/win/Themes.h"

#include <gtest/gtest.h>

// Pins down how a themed element and the ordinal of one of its values become a part and a state
// number, first from plain integers and then from the typed enums, which have to agree. The
// remaining tests run with no visual style available: colours pass through, theme handles are null
// and loading the library fails. They work on the one object ThemeServices() returns and on a
// shared reference count, so what one test leaves behind is there for the next.
TEST(KwThemes, ValuesMapToPartAndState) {
    struct Case {
        TThemedElement Element;
        int Ordinal, Part, State;
    } cases[] = {
        {teButton, 3, 1, 2},       // push button, hot
        {teStatus, 4, 3, 1},       // gripper
        {teEdit, 1, 0, 2},         // root
        {teEdit, 0, 0, 1},         // don't care
        {teButton, 29, 5, 1},      // user button
        {teProgress, 4, 3, 1},     // chunk
        {teProgress, 5, 4, 1},     // vertical chunk
        {teComboBox, 2, 1, 1},     // drop-down button, normal
        {teWindow, 116, 37, 1},    // the last window part
        {teScrollBar, 51, 10, 2},  // size box
    };
    for (const Case& c : cases) {
        const TThemedElementDetails d = GetElementDetails(c.Element, c.Ordinal);
        EXPECT_EQ(d.Element, c.Element);
        EXPECT_EQ(d.Part, c.Part) << int(c.Element) << ":" << c.Ordinal;
        EXPECT_EQ(d.State, c.State) << int(c.Element) << ":" << c.Ordinal;
    }
    // The header pin group of the explorer bar has states 1 .. 6.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(GetElementDetails(teExplorerBar, 8 + i).State, i + 1);
    // Ordinal 13 is 8 + 5, so it is state 6 of part 3, the pair tebHeaderPinSelectedPressed gives
    // in the next test.
    EXPECT_EQ(GetElementDetails(teExplorerBar, 13).Part, 3);

    // One count per element in enum order, because e indexes the array. A count is the last
    // ordinal plus one: teWindow ends at 116, so its entry is 117.
    const int counts[] = {30, 3, 6, 10, 33, 13, 11, 10, 18, 6, 18, 52,
                          18, 17, 5, 44, 5, 3, 38, 13, 36, 4, 10, 117};
    for (int e = 0; e < ThemedElementCount; ++e)
        EXPECT_EQ(ThemedValueCount(static_cast<TThemedElement>(e)), counts[e]) << e;
}

TEST(KwThemes, TypedValuesKnowTheirElementAndNames) {
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ(GetElementDetails(tbPushButtonHot), (TThemedElementDetails{teButton, 1, 2}));
    EXPECT_EQ(GetElementDetails(tsGripper), (TThemedElementDetails{teStatus, 3, 1}));
    EXPECT_EQ(GetElementDetails(teEditRoot), (TThemedElementDetails{teEdit, 0, 2}));
    EXPECT_EQ(GetElementDetails(tbCheckBoxMixedDisabled), (TThemedElementDetails{teButton, 3, 12}));
    EXPECT_EQ(GetElementDetails(tpChunkVert), (TThemedElementDetails{teProgress, 4, 1}));
    EXPECT_EQ(GetElementDetails(tebHeaderPinSelectedPressed), (TThemedElementDetails{teExplorerBar, 3, 6}));
    EXPECT_EQ(GetElementDetails(twSmallFrameBottomSizingTemplate), (TThemedElementDetails{teWindow, 37, 1}));
    // The null pointer only carries the enum's type to EnumTypeInfo; there is no value behind it.
    EXPECT_EQ(EnumTypeInfo(static_cast<TThemedButton*>(nullptr)).Name(tbPushButtonDefaulted), "tbPushButtonDefaulted");
    EXPECT_EQ(EnumTypeInfo(static_cast<TThemedWindow*>(nullptr)).Count(), 117);
    EXPECT_EQ(EnumTypeInfo(static_cast<TThemedScrollBar*>(nullptr)).Value("tsSizeBoxLeftAlign"), 51);
}

TEST(KwThemes, ColoursComeBackUnchangedWithoutAStyle) {
    // Explicit or system, with or without an element: no style has a colour
    // of its own here, so the caller's colour stands.
    const TColor colours[] = {clBtnFace, clWindow, static_cast<TColor>(0x123456), clNone};
    for (TColor c : colours) {
        EXPECT_EQ(ThemeServices()->ColorToRGB(c), c);
        EXPECT_EQ(ThemeServices()->ColorToRGB(c, teButton), c);
    }
    EXPECT_FALSE(UseThemes());
    EXPECT_EQ(ThemeServices(), ThemeServices());
}

TEST(KwThemes, NoStyleLibraryAndBalancedCounting) {
    EXPECT_FALSE(KwThemesEnabled());
    const int before = ThemeLibraryReferenceCount();
    EXPECT_FALSE(InitThemeLibrary());
    // A failed load still counts, so InitThemeLibrary needs its FreeThemeLibrary whatever it
    // returned.
    EXPECT_EQ(ThemeLibraryReferenceCount(), before + 1);
    // With before + 1 references held, this frees two too many: from 0 it is three calls for one
    // reference. The count has to stop at zero, not go negative.
    for (int i = 0; i < before + 3; ++i) FreeThemeLibrary();
    EXPECT_EQ(ThemeLibraryReferenceCount(), 0);
}

namespace {
struct ThemeWatcher : TObject {
    TObject* sender = nullptr;
    int calls = 0;
    void Changed(TObject* s) {
        sender = s;
        ++calls;
    }
};
}  // namespace

TEST(KwThemes, AStyleChangeIsAnnouncedAndStylesStayOff) {
    TThemeServices* services = ThemeServices();
    for (int e = teButton; e <= teWindow; ++e) EXPECT_EQ(services->GetTheme(e), nullptr);
    ThemeWatcher watcher;
    services->OnThemeChange = TNotifyEvent(&watcher, &ThemeWatcher::Changed);
    services->ThemeChanged();
    EXPECT_EQ(watcher.calls, 1);
    EXPECT_EQ(watcher.sender, services);
    EXPECT_FALSE(KwThemesEnabled());
    // The services object outlives the local watcher, so a handler left set would point at a dead
    // object.
    services->OnThemeChange = TNotifyEvent();
}
