// The bar and stacking pages. Kept apart from the other pages' tests: the
// bar series' names clash with those of the common controls' header, so the
// up-downs are reached through the pages' own helpers.
#include "chart/editors/seriespages/PlotBarEdit.h"
#include "chart/editors/dialogs/PlotEdiGrad.h"
#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/editors/seriespages/PlotSeriesPageTools.h"
#include "chart/editors/seriespages/PlotStackBarEdit.h"

#include "chart/engine/Chart.h"
#include "chart/series/PlotBar.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdComboBox.h"
#include "platform/stdctrls/StdEdit.h"
#include "support/ChartEditorFixture.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Starts each test with a panel on the shown form and one fresh bar series in the chart. The pages
// are opened into that panel and edit that series, so a test can drive a control and read the
// series, or set the series and read the control.
class BarPagesTest : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        FForm->Show();
        host = new TPanel(FForm);
        host->SetParent(FForm);
        host->SetBounds(0, 0, 480, 320);
        bar = new TBarSeries(FForm);
        chart->AddSeries(bar);
    }
    // Builds the page from its class object with the form as owner, then hands it the panel and
    // whatever bar points to at that moment. A test that replaces bar has to open its pages again.
    // The cast is unchecked, so P must be the page's own class.
    template <class P>
    P* Open() {
        auto* page = static_cast<P*>(NewFormOfClass(P::StaticClass(), FForm));
        AddFormTo(page, host, bar);
        return page;
    }
    // Sets the index and then calls the change handler by hand, as a user's choice would. Callers
    // pass style constants as the index, so the combo's items must stand in the order of the enum.
    static void Pick(TComboBox* Combo, int Index) {
        Combo->SetItemIndex(Index);
        Combo->OnChange(Combo);
    }
    TPanel* host = nullptr;
    TBarSeries* bar = nullptr;
};

// One property, tested in both directions: setControl acts on an open page and wrote looks at the
// series; setSeries acts on a series before the pages open and shows looks at the controls. Both
// pages are always passed, and a case ignores the one it doesn't need.
struct BarCase {
    const char* name;
    std::function<void(TBarSeriesEditor*, TStackBarSeriesEditor*)> setControl;
    std::function<bool(TBarSeries*)> wrote;
    std::function<void(TBarSeries*)> setSeries;
    std::function<bool(TBarSeriesEditor*, TStackBarSeriesEditor*)> shows;
};

TEST_F(BarPagesTest, EveryControlWritesItsPropertyAndShowsItAgain) {
    using E = TBarSeriesEditor;
    using K = TStackBarSeriesEditor;
    // A new case needs values that differ from those of a fresh series, or its check passes even
    // if nothing was written. Some checks also fix the item order: bsDiamond must show as item 10,
    // and item 5 of the multiple bar group must write mbSelfStack.
    const BarCase cases[] = {
        {"style", [](E* e, K*) { Pick(e->CBBarStyle, bsCone); }, [](TBarSeries* s) { return s->BarStyle() == bsCone; },
         [](TBarSeries* s) { s->SetBarStyle(bsDiamond); }, [](E* e, K*) { return e->CBBarStyle->ItemIndex() == 10; }},
        {"colour each", [](E* e, K*) { e->CBColorEach->SetChecked(true); },
         [](TBarSeries* s) { return s->ColorEachPoint(); }, [](TBarSeries* s) { s->SetColorEachPoint(true); },
         [](E* e, K*) { return e->CBColorEach->Checked() && !e->BBarColor->Enabled(); }},
        {"bevel", [](E* e, K*) { e->EBevel->SetText("12"); }, [](TBarSeries* s) { return s->BevelSize() == 12; },
         [](TBarSeries* s) { s->SetBevelSize(6); }, [](E* e, K*) { return e->EBevel->Text() == "6"; }},
        {"dark sides", [](E* e, K*) { e->CBDarkBar->SetChecked(false); }, [](TBarSeries* s) { return !s->Dark3D(); },
         [](TBarSeries* s) { s->SetDark3D(false); }, [](E* e, K*) { return !e->CBDarkBar->Checked(); }},
        {"width", [](E* e, K*) {
             PlotSetActivePage(e->PageControl1, e->TabSize);
             e->SEBarwidth->SetText("45");
         },
         [](TBarSeries* s) { return s->BarWidthPercent() == 45; }, [](TBarSeries* s) { s->SetBarWidthPercent(90); },
         [](E* e, K*) { return PlotSpinPosition(e->UDBarWidth) == 90; }},
        {"offset", [](E* e, K*) {
             // Goes in through the up-down and is read back from the edit, while the width case
             // types text and reads the up-down, so the pair is covered both ways. The value is
             // negative because offsets may go below zero.
             PlotSetActivePage(e->PageControl1, e->TabSize);
             PlotSetSpinPosition(e->UDBarOffset, -35);
         },
         [](TBarSeries* s) { return s->OffsetPercent() == -35; }, [](TBarSeries* s) { s->SetOffsetPercent(20); },
         [](E* e, K*) { return e->SEBarOffset->Text() == "20"; }},
        {"depth", [](E* e, K*) {
             PlotSetActivePage(e->PageControl1, e->TabSize);
             e->Edit1->SetText("60");
         }, [](TBarSeries* s) { return s->DepthPercent() == 60; },
         [](TBarSeries* s) { s->SetDepthPercent(25); }, [](E* e, K*) { return PlotSpinPosition(e->UDDepth) == 25; }},
        {"side margins", [](E* e, K*) { e->CBBarSideMargins->SetChecked(!e->CBBarSideMargins->Checked()); },
         [](TBarSeries* s) { return !s->SideMargins(); }, [](TBarSeries* s) { s->SetSideMargins(false); },
         [](E* e, K*) { return !e->CBBarSideMargins->Checked(); }},
        {"auto mark position", [](E* e, K*) { e->CBMarksAutoPosition->SetChecked(false); },
         [](TBarSeries* s) { return !s->AutoMarkPosition(); }, [](TBarSeries* s) { s->SetAutoMarkPosition(false); },
         [](E* e, K*) { return !e->CBMarksAutoPosition->Checked(); }},
        {"use origin", [](E*, K* k) { k->CBYOrigin->SetChecked(true); }, [](TBarSeries* s) { return s->UseYOrigin(); },
         [](TBarSeries* s) { s->SetUseYOrigin(true); },
         [](E*, K* k) { return k->CBYOrigin->Checked() && k->EYOrigin->Enabled(); }},
        {"origin", [](E*, K* k) { k->EYOrigin->SetText("-2.5"); }, [](TBarSeries* s) { return s->YOrigin() == -2.5; },
         [](TBarSeries* s) { s->SetYOrigin(1.75); }, [](E*, K* k) { return k->EYOrigin->Text() == "1.75"; }},
        {"multiple bar", [](E*, K* k) { k->RGMultiBar->SetItemIndex(5); },
         [](TBarSeries* s) { return s->MultiBar() == mbSelfStack; }, [](TBarSeries* s) { s->SetMultiBar(mbStacked); },
         [](E*, K* k) { return k->RGMultiBar->ItemIndex() == 2; }},
        {"stack group", [](E*, K* k) { k->EGroup->SetText("4"); }, [](TBarSeries* s) { return s->StackGroup() == 4; },
         [](TBarSeries* s) { s->SetStackGroup(9); }, [](E*, K* k) { return PlotSpinPosition(k->UDGroup) == 9; }},
    };
    for (const BarCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the series left by SetUp or by the previous case, so that no setting carries
        // over from one case to the next.
        delete bar;
        bar = new TBarSeries(FForm);
        chart->AddSeries(bar);
        auto* e = Open<TBarSeriesEditor>();
        auto* k = Open<TStackBarSeriesEditor>();
        c.setControl(e, k);
        EXPECT_TRUE(c.wrote(bar));
        // The pages go before the series they were opened on.
        delete e;
        delete k;
        // A second new series makes sure that what the pages show comes from setSeries and not
        // from the control driven above.
        delete bar;
        bar = new TBarSeries(FForm);
        chart->AddSeries(bar);
        // Set before the pages open, since the check is on what they load from the series.
        c.setSeries(bar);
        e = Open<TBarSeriesEditor>();
        k = Open<TStackBarSeriesEditor>();
        EXPECT_TRUE(c.shows(e, k));
        delete e;
        delete k;
    }
}

TEST_F(BarPagesTest, TheStyleEnablesTheGradientAndTheBevel) {
    auto* e = Open<TBarSeriesEditor>();
    Pick(e->CBBarStyle, bsBevel);
    EXPECT_TRUE(e->EBevel->Enabled());
    EXPECT_TRUE(e->LBevel->Enabled());
    EXPECT_FALSE(e->BGradient->Enabled());
    Pick(e->CBBarStyle, bsRectangle);
    EXPECT_FALSE(e->EBevel->Enabled());
    EXPECT_TRUE(e->BGradient->Enabled());
    // Neither bevel nor cylinder offers the gradient; of the styles tried here, only the two
    // rectangle ones do.
    Pick(e->CBBarStyle, bsCilinder);
    EXPECT_FALSE(e->BGradient->Enabled());
    Pick(e->CBBarStyle, bsRectGradient);
    EXPECT_TRUE(e->BGradient->Enabled());
}

TEST_F(BarPagesTest, TheGradientButtonSwitchesToTheGradientStyleBeforeTheEditorOpens) {
    auto* e = Open<TBarSeriesEditor>();
    // Stops the test if the series already has another style, as the switch checked below would
    // then prove nothing.
    ASSERT_EQ(bar->BarStyle(), bsRectangle);
    ScriptedDialogs dialogs;
    // Registered before the click, because the checks have to run while the editor is open: by
    // then both the series and the combo must have changed, before anything is chosen in the
    // editor.
    dialogs.WhileModal("PlotGradientEditor", [&](TCustomForm* f) {
        EXPECT_EQ(bar->BarStyle(), bsRectGradient);
        EXPECT_EQ(e->CBBarStyle->ItemIndex(), static_cast<int>(bsRectGradient));
        auto* g = static_cast<TPlotGradientEditor*>(f);
        EXPECT_FALSE(g->CBVisible->Visible());
        EXPECT_FALSE(g->BEnd->Visible());
        EXPECT_FALSE(g->BSwap->Visible());
        // Closes the editor from inside, which ends the modal state.
        g->BCancel->Click();
    });
    e->BGradient->Click();
}

TEST_F(BarPagesTest, TheStackGroupIsOfferedOnlyWhileStacked) {
    auto* k = Open<TStackBarSeriesEditor>();
    for (int item = 0; item < k->RGMultiBar->Items()->Count(); ++item) {
        k->RGMultiBar->SetItemIndex(item);
        // Compares the item index with the enum directly, so the radio items must keep the enum's
        // order. Every item is tried, so an added one is expected to leave the group disabled
        // unless it is listed here.
        const bool stacked = item == mbStacked || item == mbStacked100;
        EXPECT_EQ(k->EGroup->Enabled(), stacked) << item;
        EXPECT_EQ(k->LGroup->Enabled(), stacked) << item;
    }
}

TEST_F(BarPagesTest, AnOriginThatIsNoNumberKeepsTheOriginInForce) {
    bar->SetYOrigin(5);
    auto* k = Open<TStackBarSeriesEditor>();
    // The first two are what the field holds on the way to entries such as -2.5 or 1e3. None of
    // the four may reset the origin to zero or change it otherwise.
    for (const char* typed : {"-", "1e", "abc", ""}) {
        k->EYOrigin->SetText(typed);
        EXPECT_EQ(bar->YOrigin(), 5) << typed;
    }
    k->EYOrigin->SetText("1e3");
    EXPECT_EQ(bar->YOrigin(), 1000);
}

TEST_F(BarPagesTest, HalfTypedPercentsAreNotWritten) {
    bar->SetOffsetPercent(10);
    auto* e = Open<TBarSeriesEditor>();
    PlotSetActivePage(e->PageControl1, e->TabSize);
    // The first keystroke of -40: the 10 must stay until a digit follows.
    e->SEBarOffset->SetText("-");
    EXPECT_EQ(bar->OffsetPercent(), 10);
    e->SEBarOffset->SetText("-40");
    EXPECT_EQ(bar->OffsetPercent(), -40);
    // Read from the series instead of written as a number, so the check doesn't depend on the
    // default width.
    const int width = bar->BarWidthPercent();
    // The field must hold the focus first, or moving to the offset field below would not count as
    // leaving it.
    e->SEBarwidth->SetFocus();
    e->SEBarwidth->SetText("0");  // below the range: not taken while typing ...
    EXPECT_EQ(bar->BarWidthPercent(), width);
    e->SEBarOffset->SetFocus();  // ... and its end when the field is left
    // Leaving the field raises the typed 0 to the lower limit of 1, in the series and in the text
    // alike.
    EXPECT_EQ(bar->BarWidthPercent(), 1);
    EXPECT_EQ(e->SEBarwidth->Text(), "1");
}

}  // namespace
