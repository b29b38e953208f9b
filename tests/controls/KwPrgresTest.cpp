// The progress bar: parts turned into percentages (halves to even, any part
// counts), styles, orientation and the change event.
#include "controls/KwPrgres.h"

#include "controls/KwStatus.h"
#include "platform/win/Forms.h"

#include "support/ComponentText.h"
#include "support/FormTest.h"
#include "support/UserInput.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Collects the percentages handed to OnChange in the order they arrive, so a test can compare the
// whole sequence and notice an extra or a lacking event.
struct Watcher : TObject {
    std::vector<int> seen;
    void Changed(TObject*, Word percent) { seen.push_back(percent); }
};

// The exact halves show the rounding: 1/8 is 12.5 and goes down to 12, 3/8 is 37.5 and goes up to
// 38, 5/8 is 62.5 and goes down to 62. In the rows near 2147483647 the parts done times 100 no
// longer fit an int.
TEST(KwProgressBar, PartsBecomePercentagesHalvesToEven) {
    struct Case {
        int Done, Total, Percent;
    } cases[] = {{1, 3, 33}, {2, 3, 67}, {3, 3, 100}, {1, 8, 12}, {3, 8, 38}, {5, 8, 62}, {0, 7, 0},
                 {2147483647, 2147483647, 100}, {1073741823, 2147483647, 50}, {21474836, 2147483647, 1}};
    for (const Case& c : cases) EXPECT_EQ(PartsPercent(c.Done, c.Total), c.Percent) << c.Done << "/" << c.Total;

    TKwProgressBar bar(nullptr);
    Watcher w;
    bar.OnChange = TProgressChangeEvent(&w, &Watcher::Changed);
    bar.SetTotalParts(3);
    // Setting the total fired no event, and the fourth step would go past it: the parts stay at 3
    // and the handler hears three events, not four.
    for (int i = 0; i < 4; ++i) bar.IncPartsByOne();
    EXPECT_EQ(w.seen, (std::vector<int>{33, 67, 100}));
    EXPECT_EQ(bar.PartsComplete(), 3);
    // A new total starts the count afresh, so the parts done and the percentage both fall back to
    // 0.
    bar.SetTotalParts(2000000000);
    EXPECT_EQ(bar.Percent(), 0);
    EXPECT_EQ(bar.PartsComplete(), 0);
    // One part is still to do, yet 99.99999995 rounds to 100, so a percentage of 100 does not
    // prove that the parts are complete.
    bar.IncParts(1999999999);
    EXPECT_EQ(bar.Percent(), 100);
    // A percentage set directly is not cut to 100, unlike the parts, which stop at their total.
    bar.SetPercent(150);
    EXPECT_EQ(bar.Percent(), 150);
}

TEST(KwProgressBar, StylesAndOrientation) {
    TKwProgressBar bar(nullptr);
    EXPECT_EQ(bar.Orientation(), orHorizontal);
    // The orientation follows the bounds: 20 wide by 200 tall turns the bar vertical without a
    // call to SetOrientation.
    bar.SetBounds(0, 0, 20, 200);
    EXPECT_EQ(bar.Orientation(), orVertical);
    // A style brings settings of its own: LED takes the percent text away and sets an interior
    // offset of 1, and going back to traditional undoes both.
    bar.SetBarStyle(bsLED);
    EXPECT_FALSE(bar.ShowPercent());
    EXPECT_EQ(bar.InteriorOffset(), 1);
    bar.SetBarStyle(bsTraditional);
    EXPECT_TRUE(bar.ShowPercent());
    EXPECT_EQ(bar.InteriorOffset(), 0);
    bar.SetBarColor(clRed);
    EXPECT_EQ(bar.Font()->Color(), clRed);
}

// A bar read from its form keeps the parts done of the parts it was saved
// with, whichever of the two the stream holds first: the next step goes on
// from there.
TEST(KwProgressBar, AReadBackBarGoesOnFromThePartsItWasSavedWith) {
    TForm form(nullptr);
    static_cast<TComponent*>(&form)->SetName("PartsForm");
    auto* bar = new TKwProgressBar(&form);
    static_cast<TComponent*>(bar)->SetName("Bar1");
    bar->SetParent(&form);
    // The total comes first because setting it puts the parts done back to 0.
    bar->SetTotalParts(10);
    bar->SetPartsComplete(5);
    const std::string text = ComponentToText(&form);

    TForm back(nullptr);
    ComponentFromText(text, &back);
    auto* read = dynamic_cast<TKwProgressBar*>(back.FindComponent("Bar1"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->TotalParts(), 10);
    EXPECT_EQ(read->PartsComplete(), 5);
    EXPECT_EQ(read->Percent(), 50);
    // From 5 of 10 the step leads to 6 of 10, hence 60. A bar that had kept its percentage but
    // lost its count would show 10 here.
    read->IncPartsByOne();
    EXPECT_EQ(read->Percent(), 60);
    const std::string again = ComponentToText(&back);
    EXPECT_NE(again.find("PartsComplete = 6"), std::string::npos) << again;
    EXPECT_NE(again.find("TotalParts = 10"), std::string::npos) << again;
}


// What a user set on a bar comes back from its form as it was, also where the
// bar style or the bounds would otherwise make it anew while the form is read.
TEST(KwProgressBar, SettingsTheStyleOrTheBoundsWouldRemakeSurviveASaveAndALoad) {
    struct Case {
        const char* Name;
        // The first call in a setter makes the bar derive a value, such as offset 1 from the LED
        // style, and the second overrides it. In the other order the derived value would replace
        // the chosen one.
        std::function<void(TKwProgressBar*)> Set;
        std::function<int(TKwProgressBar*)> Get;
    } cases[] = {
        {"an LED bar without its ring", [](TKwProgressBar* b) { b->SetBarStyle(bsLED); b->SetInteriorOffset(0); },
         [](TKwProgressBar* b) { return int(b->InteriorOffset()); }},
        {"an LED bar keeping its percent text", [](TKwProgressBar* b) { b->SetBarStyle(bsLED); b->SetShowPercent(true); },
         [](TKwProgressBar* b) { return int(b->ShowPercent()); }},
        {"a tall bar made horizontal", [](TKwProgressBar* b) { b->SetBounds(0, 0, 20, 200); b->SetOrientation(orHorizontal); },
         [](TKwProgressBar* b) { return int(b->Orientation()); }},
        {"a wide bar made vertical", [](TKwProgressBar* b) { b->SetBounds(0, 0, 300, 24); b->SetOrientation(orVertical); },
         [](TKwProgressBar* b) { return int(b->Orientation()); }},
        {"a font colour chosen after the bar colour", [](TKwProgressBar* b) { b->SetBarColor(clRed); b->Font()->SetColor(clBlue); },
         [](TKwProgressBar* b) { return int(b->Font()->Color()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TForm form(nullptr);
        static_cast<TComponent*>(&form)->SetName("Host");
        auto* bar = new TKwProgressBar(&form);
        static_cast<TComponent*>(bar)->SetName("Bar1");
        bar->SetParent(&form);
        c.Set(bar);
        // The expected value is taken from the live bar once its setter has run, so what is
        // compared is the state before the save with the state after the load.
        const int set = c.Get(bar);
        const std::string text = ComponentToText(&form);
        TForm back(nullptr);
        ComponentFromText(text, &back);
        auto* read = dynamic_cast<TKwProgressBar*>(back.FindComponent("Bar1"));
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(c.Get(read), set) << text;
    }
}

class KwProgressBarOnAStatusBar : public FormTest {};

// On a status bar the bar's rightmost 12 pixels belong to the status bar, as
// far as the mouse goes, so that its size grip is reached over the bar.
TEST_F(KwProgressBarOnAStatusBar, LeavesTheMouseToTheStatusBarOverItsLast12Pixels) {
    // Logs the class name of whichever control receives a mouse move; bar and status bar share it,
    // so one list tells who took the move.
    struct Moves : TObject {
        std::vector<std::string> seen;
        void Moved(TObject* Sender, TShiftState, int, int) { seen.push_back(Sender->ClassName().c_str()); }
    } moves;
    FForm = NewForm<TForm>(nullptr);
    FForm->SetBounds(100, 100, 400, 300);
    auto* status = new TKwStatusBar(FForm);
    status->SetParent(FForm);
    auto* bar = new TKwProgressBar(FForm);
    bar->SetParent(status);
    bar->SetAlign(alRight);
    bar->SetWidth(150);
    bar->OnMouseMove = TMouseMoveEvent(&moves, &Moves::Moved);
    status->OnMouseMove = TMouseMoveEvent(&moves, &Moves::Moved);
    FForm->Show();
    Settle();
    // At a width of 150 the last 12 pixels are x 138 to 149: 137 is the last one the bar keeps and
    // 138 the first one the status bar gets.
    const struct {
        int X;
        const char* Taker;
    } points[] = {{bar->Width() - 13, "TKwProgressBar"}, {bar->Width() - 12, "TKwStatusBar"},
                  {bar->Width() - 2, "TKwStatusBar"}, {0, "TKwProgressBar"}};
    for (const auto& p : points) {
        // Emptied before each move, so the comparison below demands exactly one move, taken by one
        // control.
        moves.seen.clear();
        userinput::MoveMouseTo(bar, TPoint(p.X, bar->Height() / 2));
        Application->ProcessMessages();
        EXPECT_EQ(moves.seen, std::vector<std::string>{p.Taker}) << "at " << p.X;
    }
}

}  // namespace
