// The about box: its texts, the caller's caption and version, the pulsing
// background, and a link that opens only web and mail addresses, whole.
#include "chart/editors/dialogs/PlotAbout.h"

#include "chart/engine/PlotProcs.h"
#include "platform/gdi/WinGdi.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "support/FormTest.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class AboutTest : public FormTest {};

TEST_F(AboutTest, TheBoxShowsItsOwnTextsOrTheCallers) {
    // The first two fields are what the caller passes, the last two what the box must show. Empty
    // strings stand for "use the product's own text": the title itself as version, and "About "
    // with the title as caption.
    struct Case {
        const char* caption;
        const char* version;
        std::string shownCaption, shownVersion;
    };
    const std::string title = PlotProductTitle;
    for (const Case& c : {Case{"", "", "About " + title, title}, Case{"About the chart", "2.1", "About the chart", "2.1"}}) {
        SCOPED_TRACE(c.caption);
        ScriptedDialogs dialogs;
        // Installed before the box is shown, because PlotShowAboutBox hands control to this body
        // while the form is modal. The click on the close button at its end lets the call return.
        dialogs.WhileModal("PlotAboutForm", [&](TCustomForm* f) {
            auto* about = static_cast<TPlotAboutForm*>(f);
            EXPECT_EQ(std::string(about->Caption().c_str()), c.shownCaption);
            EXPECT_EQ(std::string(about->LabelVersion->Caption().c_str()), c.shownVersion);
            EXPECT_FALSE(about->LabelCopy->Caption().IsEmpty());
            EXPECT_EQ(about->Labelwww->Caption(), PlotProductAddress);
            EXPECT_EQ(about->Labelwww->Width(), 313);
            EXPECT_EQ(about->Timer1->Interval(), 100u);
            EXPECT_EQ(about->BClose->Caption(), "Close");
            EXPECT_FALSE(about->Image1->Picture()->Empty());
            EXPECT_FALSE(about->Image2->Picture()->Empty());
            about->BClose->Click();
        });
        PlotShowAboutBox(c.caption, c.version);
    }
}

TEST_F(AboutTest, TheBackgroundDarkensToBlackThenTurnsBack) {
    auto* about = static_cast<TPlotAboutForm*>(NewFormOfClass(TPlotAboutForm::StaticClass(), nullptr));
    FOwned.push_back(about);
    EXPECT_EQ(ColorToRGB(about->Color1), static_cast<int>(RGB(224, 224, 224)));
    EXPECT_EQ(ColorToRGB(about->Color2), static_cast<int>(RGB(128, 128, 128)));
    // The handler is called by hand, so no time has to pass. Color1 falls by 4 a tick from 224:
    // after 55 ticks it is at 224 - 220 = 4, and the step has not turned yet.
    for (int i = 0; i < 55; ++i) about->Timer1Timer(nullptr);
    EXPECT_EQ(about->Step, 4);
    // Tick 56 brings Color1 to 0 and flips the step to -4. Color2 moves the other way and is held
    // at 255, since 128 + 56 * 4 would overshoot.
    about->Timer1Timer(nullptr);
    EXPECT_EQ(ColorToRGB(about->Color1), 0);
    EXPECT_EQ(ColorToRGB(about->Color2), static_cast<int>(RGB(255, 255, 255)));
    EXPECT_EQ(about->Step, -4);
    about->Timer1Timer(nullptr);
    EXPECT_EQ(ColorToRGB(about->Color1), static_cast<int>(RGB(4, 4, 4)));
    EXPECT_EQ(ColorToRGB(about->Color2), static_cast<int>(RGB(251, 251, 251)));
    about->Show();
    about->Repaint();  // paints the gradient without trouble
}

TEST_F(AboutTest, OnlyWebAndMailAddressesAreOpenedAndWhole) {
    // More than 300 characters long, so an address cut to a short fixed buffer would show up in
    // the comparison with the log.
    const std::string longAddress = "https://www.kw4170.example/" + std::string(300, 'a');
    struct Case {
        std::string address;
        bool opened;
    };
    for (const Case& c : {Case{"https://www.kw4170.example/chart", true}, Case{"mailto:lab@kw4170.example", true},
                          Case{longAddress, true}, Case{"file:///bin/sh", false}, Case{"/usr/bin/xterm", false},
                          Case{"calc.exe", false}, Case{"javascript:alert(1)", false}}) {
        SCOPED_TRACE(c.address.substr(0, 40));
        ScriptedDialogs dialogs;
        // An answer is scripted for the addresses that should open. For the others the log must
        // stay empty: the refusal has to come before anything is asked to open.
        if (c.opened) dialogs.AnswerOpenUrl(true);
        EXPECT_EQ(GotoURL(nullptr, c.address.c_str()), c.opened);
        if (c.opened) {
            ASSERT_EQ(dialogs.Log().size(), 1u);
            EXPECT_EQ(std::string(dialogs.Log()[0].c_str()), "OpenUrl " + c.address);
        } else {
            EXPECT_TRUE(dialogs.Log().empty());
        }
    }
    // A click on the link opens its (possibly translated) text.
    auto* about = static_cast<TPlotAboutForm*>(NewFormOfClass(TPlotAboutForm::StaticClass(), nullptr));
    FOwned.push_back(about);
    // The caption is replaced by the path of a local program. The click uses the label's current
    // text, so the same check must refuse it and leave the log empty.
    about->Labelwww->SetCaption("C:\\Windows\\notepad.exe");
    ScriptedDialogs none;
    about->Labelwww->Click();
    EXPECT_TRUE(none.Log().empty());
}

}  // namespace
