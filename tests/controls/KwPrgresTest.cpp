// The progress bar: parts turned into percentages (halves to even, any part
// counts), styles, orientation and the change event.
#include "controls/KwPrgres.h"

#include "platform/win/Forms.h"

#include "support/ComponentText.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Watcher : TObject {
    std::vector<int> seen;
    void Changed(TObject*, Word percent) { seen.push_back(percent); }
};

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
    for (int i = 0; i < 4; ++i) bar.IncPartsByOne();
    EXPECT_EQ(w.seen, (std::vector<int>{33, 67, 100}));
    EXPECT_EQ(bar.PartsComplete(), 3);
    bar.SetTotalParts(2000000000);
    EXPECT_EQ(bar.Percent(), 0);
    EXPECT_EQ(bar.PartsComplete(), 0);
    bar.IncParts(1999999999);
    EXPECT_EQ(bar.Percent(), 100);
    bar.SetPercent(150);
    EXPECT_EQ(bar.Percent(), 150);
}

TEST(KwProgressBar, StylesAndOrientation) {
    TKwProgressBar bar(nullptr);
    EXPECT_EQ(bar.Orientation(), orHorizontal);
    bar.SetBounds(0, 0, 20, 200);
    EXPECT_EQ(bar.Orientation(), orVertical);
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
    read->IncPartsByOne();
    EXPECT_EQ(read->Percent(), 60);
    const std::string again = ComponentToText(&back);
    EXPECT_NE(again.find("PartsComplete = 6"), std::string::npos) << again;
    EXPECT_NE(again.find("TotalParts = 10"), std::string::npos) << again;
}

}  // namespace
