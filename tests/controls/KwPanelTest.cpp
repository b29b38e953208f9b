// The panel base, group box and spacer on a headless form: where children sit
// inside the frames and caption, the children's enabled state across a
// disable, the grid, streaming (old properties included) and the spacer.
#include "controls/KwPanel.h"

#include "controls/KwGrafx.h"
#include "platform/rtl/Registry.h"

#include "platform/StdCtrls.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/win/Forms.h"

#include "support/FormTest.h"

#include "support/ComponentText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// Fixture for the panel, group box and spacer tests. The form is borderless, so its client area
// starts at its own corner, and Place puts controls at (10, 10). That is why pixel positions below
// are written as 10 plus an offset inside the control.
class KwPanelTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        FForm = NewForm<TForm>(nullptr);
        FForm->SetBorderStyle(bsNone);
        FForm->SetBounds(0, 0, 300, 200);
        FForm->SetColor(clRed);
        FForm->Show();
        Settle();
    }
    // The form is both owner and parent of the control. Tests that run several cases delete it
    // themselves, so the next one is not placed on top of the last.
    template <class T>
    T* Place(int w, int h) {
        auto* c = new T(FForm);
        c->SetBounds(10, 10, w, h);
        c->SetParent(FForm);
        return c;
    }
    // An alClient child fills whatever room its parent leaves, so its BoundsRect shows the insets
    // directly without reading pixels.
    TControl* ClientChild(TWinControl* p) {
        auto* child = new TPanel(FForm);
        child->SetParent(p);
        child->SetAlign(alClient);
        return child;
    }
    COLORREF Pixel(int x, int y) { return GetWindowPixel(FForm->Handle(), x, y); }
    // Resolves system colours such as clBtnShadow to real RGB values. Without this they could not
    // be compared with a pixel read from the window.
    static COLORREF Rgb(TColor c) { return static_cast<COLORREF>(ColorToRGB(c)); }
};

TEST_F(KwPanelTest, ChildrenSitInsideTheFramesOnTheBorderedSides) {
    // Child is the rectangle left of a 100 by 50 panel. An inset of 13 on all sides gives (13, 13,
    // 100 - 13, 50 - 13) = (13, 13, 87, 37). A side missing from Sides takes no room: with only
    // left and bottom and an inset of 3, top stays 0, right stays 100 and bottom is 47.
    // BorderWidth insets even with both frames off, as the row with 9 shows.
    struct Case {
        TFrameStyleEx Outer, Inner;
        TSides Sides;
        int BevelWidth, BorderWidth;
        TRect Child;
    } cases[] = {
        {fsRaised, fsNone, AllSides, 1, 0, TRect(2, 2, 98, 48)},
        {fsRaised, fsPopup, AllSides, 11, 0, TRect(13, 13, 87, 37)},
        {fsRaised, fsNone, TSides{sdTop}, 1, 0, TRect(0, 2, 100, 50)},
        {fsFlat, fsFlatRounded, AllSides, 1, 4, TRect(7, 7, 93, 43)},
        {fsNone, fsNone, AllSides, 1, 9, TRect(9, 9, 91, 41)},
        {fsStatus, fsNone, TSides{sdLeft, sdBottom}, 3, 0, TRect(3, 0, 100, 47)},
    };
    for (const Case& c : cases) {
        auto* panel = Place<TKwPanel>(100, 50);
        panel->SetBevelWidth(c.BevelWidth);
        panel->SetBorderWidth(c.BorderWidth);
        panel->SetBorderOuter(c.Outer);
        panel->SetBorderInner(c.Inner);
        panel->SetBorderSides(c.Sides);
        TControl* child = ClientChild(panel);
        // The enum values are printed as numbers so a failure names the case of the loop it came
        // from.
        EXPECT_EQ(child->BoundsRect(), c.Child) << int(c.Outer) << "/" << int(c.Inner);
        delete panel;
    }
}

TEST_F(KwPanelTest, DisablingRemembersWhichChildrenWereDisabled) {
    auto* panel = Place<TKwPanel>(100, 50);
    TButton* a = new TButton(FForm);
    TButton* b = new TButton(FForm);
    TButton* c = new TButton(FForm);
    for (TButton* x : {a, b, c}) x->SetParent(panel);
    // b is disabled before the panel is, so the state to bring back for it is false. Simply
    // enabling all children later would pass for a and c but fail for b.
    b->SetEnabled(false);

    panel->SetEnabled(false);
    EXPECT_FALSE(a->Enabled());
    EXPECT_FALSE(c->Enabled());
    // This child arrives after the states were saved, so there is no entry for it, and its own
    // SetEnabled(false) is not recorded either. Enabling the panel therefore turns it on, unlike
    // b.
    TButton* late = new TButton(FForm);
    late->SetParent(panel);
    late->SetEnabled(false);
    panel->SetEnabled(true);
    EXPECT_TRUE(a->Enabled());
    EXPECT_FALSE(b->Enabled()) << "was disabled before the panel";
    EXPECT_TRUE(c->Enabled());
    EXPECT_TRUE(late->Enabled()) << "a child added while disabled is enabled";

    // A freed child leaves the saved states: nothing refers to it any more.
    panel->SetEnabled(false);
    // The second disable takes the states afresh and now includes the late child: a, b, c and late
    // make four. Children that are already disabled are counted too.
    EXPECT_EQ(panel->SavedEnabledCount(), 4);
    delete b;
    EXPECT_EQ(panel->SavedEnabledCount(), 3);
    // Restoring after the free checks that the walk over the saved states copes with b being gone
    // and still reaches the remaining children.
    panel->SetEnabled(true);
    EXPECT_TRUE(a->Enabled());
    EXPECT_TRUE(late->Enabled());
}

TEST_F(KwPanelTest, GridOfLinesAndDots) {
    auto* panel = Place<TKwPanel>(20, 20);
    // With the frame off, the grid starts at the panel's own corner, so the offsets below count
    // from there.
    panel->SetBorderOuter(fsNone);
    panel->SetColor(clWhite);
    panel->SetGridColor(clBlue);
    panel->SetShowGrid(true);
    panel->SetGridStyle(gsSolidLines);
    // A line falls on the last pixel of a cell: a y spacing of 8 gives rows 8 - 1 = 7 and 16 - 1 =
    // 15, and the next, 23, is outside the 20-pixel panel. An x spacing of 0 means no vertical
    // lines, so (7, 3) keeps the panel colour.
    panel->SetGridSize(0, 8);
    Settle();
    // Only horizontal lines at 7 and 15 when the x spacing is 0.
    EXPECT_EQ(Pixel(10 + 3, 10 + 7), Rgb(clBlue));
    EXPECT_EQ(Pixel(10 + 3, 10 + 15), Rgb(clBlue));
    EXPECT_EQ(Pixel(10 + 7, 10 + 3), Rgb(clWhite));
    panel->SetGridStyle(gsDots);
    Settle();
    EXPECT_EQ(Pixel(10 + 7, 10 + 7), Rgb(clWhite)) << "no dots without an x spacing";
    // Spacing 5 puts dots where columns 4, 9, 14, 19 meet the same rows. (4, 4) and (9, 14) are
    // such crossings, while (5, 4) is one pixel beside one.
    panel->SetGridSize(5, 5);
    Settle();
    EXPECT_EQ(Pixel(10 + 4, 10 + 4), Rgb(clBlue));
    EXPECT_EQ(Pixel(10 + 9, 10 + 14), Rgb(clBlue));
    EXPECT_EQ(Pixel(10 + 5, 10 + 4), Rgb(clWhite));
    panel->SetGridStyle(gsDottedLines);
    Settle();
    // Dotted lines: every second pixel from one after the start.
    EXPECT_EQ(Pixel(10 + 4, 10 + 1), Rgb(clBlue));
    EXPECT_EQ(Pixel(10 + 4, 10 + 2), Rgb(clWhite));
    EXPECT_EQ(Pixel(10 + 4, 10 + 3), Rgb(clBlue));
}

TEST_F(KwPanelTest, RaisedFrameAndClientFill) {
    auto* panel = Place<TKwPanel>(30, 20);
    panel->SetColor(clWhite);
    Settle();
    // The raised frame is two pixels deep: (0, 0) lies on its outer ring, (1, 1) on its inner one,
    // and (29, 19) is the far corner of the 30 by 20 panel. (5, 5) is well inside, where only the
    // fill shows.
    EXPECT_EQ(Pixel(10, 10), Rgb(cl3DLight));
    EXPECT_EQ(Pixel(11, 11), Rgb(clBtnHighlight));
    EXPECT_EQ(Pixel(10 + 29, 10 + 19), Rgb(cl3DDkShadow));
    EXPECT_EQ(Pixel(10 + 5, 10 + 5), Rgb(clWhite));
    panel->SetTransparent(true);
    Settle();
    EXPECT_EQ(Pixel(10 + 5, 10 + 5), Rgb(clRed)) << "the form shows through";
}

TEST_F(KwPanelTest, StreamsItsPropertiesAndReadsOldOnes) {
    TKwPanel a(nullptr);
    static_cast<TComponent&>(a).SetName("P");
    a.SetBorderInner(fsFlatRounded);
    a.SetBorderOuter(fsNone);
    a.SetBorderSides(TSides{sdTop, sdBottom});
    a.SetBevelWidth(11);
    a.SetAlignmentVertical(avBottom);
    a.SetGridStyle(gsSolidLines);
    a.SetVisualStyle(vsGradient);
    a.SetGradientDirection(KwCommon::gdVerticalBox);
    const std::string text = ComponentToText(&a);
    EXPECT_NE(text.find("BorderInner = fsFlatRounded"), std::string::npos) << text;
    EXPECT_EQ(text.find("WordWrap"), std::string::npos) << "defaults are not stored";
    TKwPanel b(nullptr);
    ComponentFromText(text, &b);
    EXPECT_EQ(b.BorderInner(), fsFlatRounded);
    EXPECT_EQ(b.BorderOuter(), fsNone);
    // The extra parentheses are needed because the preprocessor would otherwise split the macro
    // argument at the comma inside the braces.
    EXPECT_EQ(b.BorderSides(), (TSides{sdTop, sdBottom}));
    EXPECT_EQ(b.BevelWidth(), 11);
    EXPECT_EQ(b.AlignmentVertical(), avBottom);
    EXPECT_EQ(b.GridStyle(), gsSolidLines);
    EXPECT_EQ(b.GradientDirection(), KwCommon::gdVerticalBox);
    EXPECT_EQ(b.VisualStyle(), vsGradient);

    // UseGradients no longer has a property of its own here: with ThemeAware on, True reads as
    // vsGradient and False as vsWinXP. FrameSides only has to be accepted by the reader, since its
    // value is not checked.
    for (const char* old : {"True", "False"}) {
        TKwPanel c(nullptr);
        ComponentFromText(std::string("object P: TKwPanel\n  FrameSides = [sdLeft]\n  ThemeAware = True\n  UseGradients = ") +
                 old + "\nend\n",
             &c);
        EXPECT_EQ(c.VisualStyle(), std::string(old) == "True" ? vsGradient : vsWinXP);
    }
}

// The platform panel's bevels are off and never drawn in a framed panel: a
// raised bevel set on one is not a value a form can hold, so a form text that
// names one is refused rather than read back as the panel's hidden bevel.
TEST_F(KwPanelTest, AFormTextNamingThePlatformBevelsIsRefused) {
    for (const char* line : {"BevelOuter = bvRaised", "BevelInner = bvLowered", "BorderStyle = bsSingle",
                             "ParentBackground = False"}) {
        SCOPED_TRACE(line);
        TKwPanel p(nullptr);
        EXPECT_THROW(ComponentFromText(std::string("object P: TKwPanel\n  ") + line + "\nend\n", &p), EReadError);
        EXPECT_EQ(p.BevelOuter(), bvNone);
    }
    TKwPanel a(nullptr);
    static_cast<TComponent&>(a).SetName("P");
    // Set from code, the bevel is still left out of the text. The search for "Bevel" would also
    // find BevelWidth, which is absent because it keeps its default here.
    a.SetBevelOuter(bvRaised);
    EXPECT_EQ(ComponentToText(&a).find("Bevel"), std::string::npos);
}

TEST_F(KwPanelTest, GroupBoxChildrenSitBelowTheCaption) {
    TCanvas* measure = FForm->Canvas();
    measure->SetFont(FForm->Font());
    // The caption height depends on the font in use, so the expected rectangles are built from h
    // instead of fixed numbers.
    const int h = measure->TextHeight("Yy");
    // Child is what a 100 by 80 box leaves. With BorderWidth 5 the sides move in by 5 + 2 = 7,
    // giving 7, 93 and 73, but the top is 5 + (h - 5) + 2 = h + 2, the same as without a border:
    // the caption's height absorbs the border instead of adding to it. The top-line, banner and
    // underline styles take room at the top only.
    struct Case {
        TKwGroupBoxStyle Style;
        const char* Caption;
        int BorderWidth;
        TRect Child;
    } cases[] = {
        {gsStandard, "Box", 0, TRect(2, h + 2, 98, 78)},
        {gsStandard, "Box", 5, TRect(7, 5 + (h - 5) + 2, 93, 73)},
        {gsFlat, "Box", 0, TRect(1, h + 1, 99, 79)},
        {gsCustom, "", 0, TRect(2, 2, 98, 78)},
        {gsCustom, "Box", 0, TRect(2, h + 2, 98, 78)},
        {gsTopLine, "Box", 0, TRect(0, h, 100, 80)},
        {gsBanner, "Box", 0, TRect(0, h + 8, 100, 80)},
        {gsUnderline, "Box", 0, TRect(0, h + 4, 100, 80)},
    };
    for (const Case& c : cases) {
        auto* box = Place<TKwGroupBox>(100, 80);
        box->SetCaption(c.Caption);
        box->SetBorderWidth(c.BorderWidth);
        box->SetGroupBoxStyle(c.Style);
        TControl* child = ClientChild(box);
        EXPECT_EQ(child->BoundsRect(), c.Child) << int(c.Style) << " bw " << c.BorderWidth;
        delete box;
    }
}

// A custom-style box makes room for its caption, or gives it back, as the
// caption changes, without a resize.
TEST_F(KwPanelTest, CustomGroupBoxMovesItsChildrenWhenTheCaptionChanges) {
    TCanvas* measure = FForm->Canvas();
    measure->SetFont(FForm->Font());
    const int h = measure->TextHeight("Yy");
    auto* box = Place<TKwGroupBox>(100, 80);
    box->SetGroupBoxStyle(gsCustom);
    TControl* child = ClientChild(box);
    Settle();
    EXPECT_EQ(child->Top(), 2);
    // The child's position is read straight after the setter with no Settle between, so SetCaption
    // itself has to realign the children before it returns.
    box->SetCaption("Box");
    EXPECT_EQ(child->Top(), h + 2);
    box->SetCaption("");
    EXPECT_EQ(child->Top(), 2);
}

// The underline style draws its line in the frame colour along the bottom
// edge of the caption box, opaque or transparent.
TEST_F(KwPanelTest, UnderlineGroupBoxShowsItsLineBelowTheCaption) {
    TCanvas* measure = FForm->Canvas();
    measure->SetFont(FForm->Font());
    const int cy = measure->TextHeight("Box");
    for (bool transparent : {false, true}) {
        auto* box = Place<TKwGroupBox>(100, 60);
        box->SetGroupBoxStyle(gsUnderline);
        box->SetCaption("Box");
        box->SetColor(clWhite);
        box->SetFlatColor(clBlue);
        box->SetFlatColorAdjustment(0);
        box->SetTransparent(transparent);
        Settle();
        // The box starts at y = 10 and the line is at row cy + 2 inside it. Children of this style
        // begin at caption height + 4, so with a height of 13 the line is at row 15 and the
        // children start at 17.
        const int y = 10 + cy + 2;
        // Covers the full 100-pixel width. ASSERT stops at the first wrong column instead of
        // reporting up to a hundred.
        for (int x = 10; x < 110; ++x) ASSERT_EQ(Pixel(x, y), Rgb(clBlue)) << x << " transparent " << transparent;
        EXPECT_NE(Pixel(50, y + 1), Rgb(clBlue));
        EXPECT_NE(Pixel(50, y - 1), Rgb(clBlue));
        delete box;
        // Lets the form repaint the place of the deleted box before the transparent one is put
        // there.
        Settle();
    }
}

TEST_F(KwPanelTest, GroupBoxDrawsItsCaptionEmbossedWhenDisabled) {
    auto* box = Place<TKwGroupBox>(100, 60);
    box->SetGroupBoxStyle(gsTopLine);
    box->SetCaption("W");
    box->SetColor(clWhite);
    box->Font()->SetColor(clBlack);
    Settle();
    // Counts exact colour matches in the 20 by 16 corner where the caption starts, so the test
    // does not depend on which pixels the font sets.
    auto count = [&](TColor color) {
        int n = 0;
        for (int y = 10; y < 10 + 16; ++y)
            for (int x = 10; x < 10 + 20; ++x) n += Pixel(x, y) == Rgb(color);
        return n;
    };
    EXPECT_GT(count(clBlack), 0);
    box->SetEnabled(false);
    Settle();
    EXPECT_EQ(count(clBlack), 0);
    EXPECT_GT(count(clBtnShadow), 0);
    EXPECT_GT(count(clBtnHighlight), 0);
}

TEST_F(KwPanelTest, GroupBoxAcceleratorFocusesItsFirstChild) {
    auto* box = Place<TKwGroupBox>(100, 80);
    box->SetCaption("&Range");
    auto* edit = new TEdit(FForm);
    edit->SetParent(box);
    auto* other = new TEdit(FForm);
    other->SetParent(FForm);
    other->SetTop(150);
    // Focus starts outside the box, so finding it in edit afterwards proves that the accelerator
    // moved it.
    other->SetFocus();
    // 'R' is the letter marked by the ampersand in the caption. The message is dispatched straight
    // to the box, and a result of 1 tells the sender it was handled.
    TMessage m{CM_DIALOGCHAR, 'R', 0, 0};
    box->Dispatch(m);
    EXPECT_EQ(m.Result, 1);
    EXPECT_TRUE(edit->Focused());
}

TEST_F(KwPanelTest, SpacerGroovesAndSwapsItsSides) {
    auto* spacer = new TKwSpacer(FForm);
    spacer->SetParent(FForm);
    spacer->SetBounds(10, 10, 25, 8);
    spacer->SetGrooved(true);
    FForm->SetColor(clWhite);
    Settle();
    // Wider than tall: y = 8 div 2 - 1 = 3.
    EXPECT_EQ(Pixel(10 + 5, 10 + 3), Rgb(clBtnShadow));
    EXPECT_EQ(Pixel(10 + 5, 10 + 4), Rgb(clBtnHighlight));
    EXPECT_EQ(Pixel(10, 10 + 3), Rgb(clWhite)) << "starts one pixel in";
    spacer->SetOrientation(orVertical);
    EXPECT_EQ(spacer->Width(), 8);
    EXPECT_EQ(spacer->Height(), 25);

    TKwSpacer loaded(nullptr);
    // The streamed Width and Height already belong to the vertical spacer. Orientation is read
    // after them, so a swap at that point would turn 25 by 8 into 8 by 25.
    ComponentFromText("object S: TKwSpacer\n  Width = 25\n  Height = 8\n  Orientation = orVertical\nend\n", &loaded);
    EXPECT_EQ(loaded.Width(), 25) << "no swap while loading";
    EXPECT_EQ(loaded.Orientation(), orVertical);
}

}  // namespace

#include "platform/win/DockTree.h"

namespace {

TEST_F(KwPanelTest, APanelDockSiteGivesEachClientACaptionGrabber) {
    auto* site = Place<TKwPanel>(200, 150);   // raised outer frame: 2 pixels
    site->SetDockSite(true);
    auto* manager = dynamic_cast<TKwPanelDockManager*>(site->DockManager());
    ASSERT_NE(manager, nullptr) << "the library's own dock manager";
    EXPECT_TRUE(site->DoubleBuffered);
    EXPECT_EQ(manager->TitleFont()->Name(), "Verdana");
    EXPECT_EQ(manager->CloseFont()->Name(), "Marlett");

    auto* client = new TPanel(FForm);
    client->SetCaption("Log");
    client->SetParent(FForm);
    client->SetBounds(0, 0, 50, 50);
    client->ManualDock(site);
    EXPECT_EQ(client->HostDockSite(), site);
    // The top is the 2-pixel frame plus the 14-pixel grabber, 16. The other sides lose only the
    // frame: 200 - 2 = 198 and 150 - 2 = 148.
    EXPECT_EQ(client->BoundsRect(), TRect(2, 2 + 14, 198, 148)) << "inside the frame, under a 14-pixel grabber";
    Settle();
    // An unfocused windowed client: the inactive caption colours.
    const TPoint band = site->ClientToScreen(TPoint(60, 3));
    const TPoint inForm = FForm->ScreenToClient(band);
    EXPECT_EQ(GetWindowPixel(FForm->Handle(), inForm.x, inForm.y), static_cast<COLORREF>(ColorToRGB(clInactiveCaption)));
    EXPECT_EQ(manager->CloseBox(TRect(1, 1, 199, 149)), TRect(199 - 15, 2, 199 - 2, 13));

    // A horizontal strip puts the grabber on the left.
    site->SetAlign(alTop);
    EXPECT_TRUE(manager->GrabberOnLeft());
    // Lays the docked client out again, so its bounds match the grabber's new side before they are
    // read.
    manager->ResetBounds(true);
    const TRect zone = manager->ZoneRect(client);
    EXPECT_EQ(client->Left(), zone.Left + 14);
    EXPECT_EQ(client->Top(), zone.Top);
    EXPECT_EQ(manager->CloseBox(zone), TRect(zone.Left + 1, zone.Top + 1, zone.Left + 12, zone.Top + 12));

    // Without captions the plain grabber of the platform.
    site->SetAlign(alNone);
    // Alignment to the top changed the panel's bounds and alNone does not bring them back, so the
    // first size is set again.
    site->SetBounds(10, 10, 200, 150);
    site->SetShowDockClientCaptions(false);
    Settle();
    const TPoint plain = FForm->ScreenToClient(site->ClientToScreen(TPoint(60, 2 + 3)));
    EXPECT_EQ(GetWindowPixel(FForm->Handle(), plain.x, plain.y), static_cast<COLORREF>(ColorToRGB(clBtnHighlight)));

    // Only the library's panels take this manager.
    TPanel other(nullptr);
    // Braces are needed: with parentheses the statement would parse as a declaration of a
    // reference named other instead of constructing a manager.
    EXPECT_THROW(TKwPanelDockManager{&other}, EInvalidCast);
}

}  // namespace

namespace {

// A theme change sent to a panel reads the colour scheme again from the
// user's settings, so the library's scheme colours follow the new one.
TEST_F(KwPanelTest, AThemeChangeRereadsTheColourScheme) {
    // mkdtemp writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/kwpanel-XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    SetRegistryFileName((dir + "/registry.dat").c_str());
    // The scheme is a global shared with the other tests in the process, so it is saved here and
    // put back at the end.
    const TKwXPColorScheme before = CurrentXPColorScheme;
    auto* panel = Place<TKwPanel>(100, 50);
    auto theme = [&](const char* ColorName) {
        TRegIniFile settings("\\Software\\Microsoft\\Windows\\CurrentVersion");
        settings.WriteString("ThemeManager", "ColorName", ColorName);
        // SendMessage returns only after the panel has handled the message, so the global can be
        // read on the next line.
        SendMessage(panel->Handle(), WM_THEMECHANGED, 0, 0);
        return static_cast<int>(CurrentXPColorScheme);
    };
    EXPECT_EQ(theme("Metallic"), xpcsSilver);
    EXPECT_EQ(theme("HomeStead"), xpcsGreen);
    EXPECT_EQ(theme("NormalColor"), xpcsBlue);
    CurrentXPColorScheme = before;
    SetRegistryFileName("");
    std::system(("rm -rf " + dir).c_str());
}

}  // namespace
