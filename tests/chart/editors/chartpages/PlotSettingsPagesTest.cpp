// The general, paging and 3D pages, the page navigator and the views
// gallery: controls write the chart, the margins refuse to cross, the
// navigator follows the pages, and the 3D view's enabling rules.
#include "chart/editors/chartpages/PlotEdi3D.h"
#include "chart/editors/chartpages/PlotEdiGene.h"
#include "chart/editors/chartpages/PlotEdiPage.h"
#include "chart/editors/dialogs/PlotGalleryPanel.h"
#include "chart/editors/dialogs/PlotPenDlg.h"

#include "chart/engine/Chart.h"
#include "chart/series/PlotPie.h"
#include "chart/editors/editor/PlotPrevi.h"
#include "chart/tools/PlotPageNumTool.h"
#include "platform/services/Printers.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdComboBox.h"
#include "platform/stdctrls/StdEdit.h"
#include "support/ChartEditorFixture.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

namespace {

class SettingsPagesTest : public EditorFixture {
protected:
    // The base set-up runs first because FForm comes from it. The form is shown here so that the
    // pages embedded later sit on a visible window.
    void SetUp() override {
        EditorFixture::SetUp();
        FForm->Show();
    }
    // Hosts a page the way an editor would. AfterConstruction is called by hand before the page
    // gets its place on a panel of 480 by 320 that FForm owns. The concrete type is kept in the
    // return value, so tests reach the page's controls without a cast.
    template <class T>
    T* Embed(T* page) {
        page->AfterConstruction();
        auto* host = new TPanel(FForm);
        host->SetParent(FForm);
        host->SetBounds(0, 0, 480, 320);
        AddFormTo(page, host);
        page->SetAlign(alClient);
        return page;
    }
    // Setting the index is followed by a direct call of the handler, so the page reacts as it
    // would to a user's choice. The handler is not tested for being set, so the combo must already
    // belong to a page that has wired it.
    static void Pick(TComboBox* combo, int index) {
        combo->SetItemIndex(index);
        combo->OnChange(combo);
    }
};

// One row of the table: SetControl works the page as a user would, and ChartShows reads the result
// back from the chart, not from the page.
struct GeneralCase {
    const char* Name;
    std::function<void(TFormPlotGeneral*)> SetControl;
    std::function<bool(TCustomChart*)> ChartShows;
};

TEST_F(SettingsPagesTest, GeneralControlsWriteTheChart) {
    // Check boxes, up-downs and the radio group are set directly and must reach the chart by their
    // own events; combos go through Pick, which fires theirs. The cursor row looks its index up by
    // text, so the order of the cursor list does not matter.
    const std::vector<GeneralCase> cases = {
        {"Animated", [](auto* p) { p->CBAnimatedZoom->SetChecked(true); },
         [](TCustomChart* c) { return c->Zoom()->Animated; }},
        {"AnimatedSteps", [](auto* p) { p->UDAniZoomSteps->SetPosition(20); },
         [](TCustomChart* c) { return c->Zoom()->AnimatedSteps == 20; }},
        {"MinimumPixels", [](auto* p) { p->UDMinPix->SetPosition(40); },
         [](TCustomChart* c) { return c->Zoom()->MinimumPixels == 40; }},
        {"Direction", [](auto* p) { Pick(p->CBDir, 1); },
         [](TCustomChart* c) { return c->Zoom()->Direction == tzdVertical; }},
        {"Zoom mouse button", [](auto* p) { Pick(p->CBZoomMouse, 2); },
         [](TCustomChart* c) { return c->Zoom()->MouseButton == mbMiddle; }},
        {"UpLeftZooms", [](auto* p) { p->CBUpLeft->SetChecked(true); },
         [](TCustomChart* c) { return c->Zoom()->UpLeftZooms; }},
        {"AllowPanning", [](auto* p) { p->RGPanning->SetItemIndex(1); },
         [](TCustomChart* c) { return c->AllowPanning == pmHorizontal; }},
        {"Scroll mouse button", [](auto* p) { Pick(p->CBScrollMouse, 0); },
         [](TCustomChart* c) { return c->ScrollMouseButton == mbLeft; }},
        {"Top margin", [](auto* p) { p->UDTopMa->SetPosition(20); },
         [](TCustomChart* c) { return c->MarginTop() == 20; }},
        {"Margin units", [](auto* p) { Pick(p->CBMarUnits, 1); },
         [](TCustomChart* c) { return c->MarginUnits() == muPixels; }},
        {"Cursor", [](auto* p) { Pick(p->CBCursor, p->CBCursor->Items()->IndexOf("Cross")); },
         [](TCustomChart* c) { return c->Cursor() == crCross && c->SavedCursor == crCross; }},
    };
    for (const GeneralCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new chart for each row keeps a value written by one row from satisfying the check of
        // another.
        TChart fresh(FForm);
        fresh.SetParent(FForm);
        auto* page = Embed(new TFormPlotGeneral(FForm, &fresh));
        // The names are compared as std::string because Name is a plain char pointer, and
        // comparing pointers would compare addresses. The two scrolling rows open TabScroll. The
        // margin and cursor rows run with TabZoom in front, so their controls must work from there
        // too.
        page->PageControl1->SetActivePage(c.Name == std::string("Scroll mouse button") ||
                                                  c.Name == std::string("AllowPanning")
                                              ? page->TabScroll
                                              : page->TabZoom);
        c.SetControl(page);
        EXPECT_TRUE(c.ChartShows(&fresh));
        // The page was given the address of fresh, which ends with this pass of the loop, so the
        // page has to go first.
        delete page;
    }
}

TEST_F(SettingsPagesTest, GeneralPageShowsTheChartAndFollowsAllow) {
    // The chart is filled before the page is built, since this test is about what the page reads
    // when it opens.
    chart->Zoom()->AnimatedSteps = 30;
    chart->Zoom()->Direction = tzdHorizontal;
    chart->AllowPanning = pmNone;
    chart->SetMarginLeft(11);
    chart->SetCursor(crCross);
    auto* page = Embed(new TFormPlotGeneral(FForm, chart));
    EXPECT_EQ(page->UDAniZoomSteps->Position(), 30);
    EXPECT_EQ(page->CBDir->ItemIndex(), 0);
    EXPECT_EQ(page->RGPanning->ItemIndex(), 0);
    // With panning off there is nothing for a scroll button to do, so its combo is disabled;
    // choosing row 3 of the panning group further down enables it again.
    EXPECT_FALSE(page->CBScrollMouse->Enabled());
    EXPECT_EQ(page->UDLeftMa->Position(), 11);
    EXPECT_EQ(page->CBCursor->Text(), "Cross");
    // The pointers are compared, not the pen settings: the button must hold the chart's own pen,
    // so that an edit through it lands in the chart and not in a copy.
    EXPECT_EQ(page->BZoomPen->GetPen(), chart->Zoom()->Pen());
    page->CBAllowZoom->SetChecked(false);
    EXPECT_FALSE(chart->Zoom()->Allow);
    // The list type is spelled out because the controls have different classes, and the compiler
    // could not deduce one common element type from them.
    for (TControl* c : std::initializer_list<TControl*>{
             page->CBAnimatedZoom, page->SEAniZoomSteps, page->UDAniZoomSteps, page->EMinPix, page->UDMinPix,
             page->CBDir, page->CBZoomMouse, page->CBUpLeft, page->BZoomPen, page->BZoomColor})
        EXPECT_FALSE(c->Enabled()) << c->Name().c_str();
    page->PageControl1->SetActivePage(page->TabScroll);
    page->RGPanning->SetItemIndex(3);
    EXPECT_TRUE(page->CBScrollMouse->Enabled());
}

TEST_F(SettingsPagesTest, PercentMarginsMayNotMeet) {
    // Left and right start at 60 and 30 percent, which leaves 10 percent of the width for the
    // chart.
    chart->SetMarginLeft(60);
    chart->SetMarginRight(30);
    auto* page = Embed(new TFormPlotGeneral(FForm, chart));
    EXPECT_EQ(page->UDRightMa->Max(), 100);
    // 60 + 40 = 100 would leave no room between the margins. The chart keeps 30, and the up-down
    // must also jump back to 30, or the page would show a value the chart does not have.
    page->UDRightMa->SetPosition(40);
    EXPECT_EQ(chart->MarginRight(), 30);
    EXPECT_EQ(page->UDRightMa->Position(), 30);
    // 60 + 35 = 95 still leaves room, so this one goes through. It shows that the refusal before
    // did not block later changes.
    page->UDRightMa->SetPosition(35);
    EXPECT_EQ(chart->MarginRight(), 35);
    // Row 1 stands for pixels. The range widens from percent to -2000 to 2000, and the limit on
    // the sum no longer applies, so a right margin of 400 is accepted.
    Pick(page->CBMarUnits, 1);
    EXPECT_EQ(page->UDRightMa->Min(), -2000);
    EXPECT_EQ(page->UDRightMa->Max(), 2000);
    page->UDRightMa->SetPosition(400);
    EXPECT_EQ(chart->MarginRight(), 400);
}

TEST_F(SettingsPagesTest, NavigatorFollowsThePages) {
    for (int i = 0; i < 30; ++i) s1->AddXY(i, i);
    TChartPageNavigator nav(FForm);
    nav.SetParent(FForm);
    nav.SetChart(chart);
    // Without paging the 30 points form a single page, so there is nowhere to go and the four
    // buttons are off. The button's number is printed with a failure to tell which one it was.
    for (TPlotNavigateBtn b : {nbFirst, nbPrior, nbNext, nbLast}) EXPECT_FALSE(nav.Buttons(b)->Enabled()) << b;
    EXPECT_EQ(nav.PageCount(), 1);
    // 30 points at 10 a page make 3 pages. Nothing is called on the navigator after this line, so
    // it must learn of the change from the chart itself.
    chart->SetMaxPointsPerPage(10);
    EXPECT_EQ(nav.PageCount(), 3);
    EXPECT_TRUE(nav.Buttons(nbNext)->Enabled());
    // BtnClick is called directly, without a mouse. On page 3 of 3 the forward buttons go off and
    // the way back is open.
    nav.BtnClick(nbLast);
    EXPECT_EQ(chart->Page(), 3);
    EXPECT_FALSE(nav.Buttons(nbNext)->Enabled());
    EXPECT_FALSE(nav.Buttons(nbLast)->Enabled());
    EXPECT_TRUE(nav.Buttons(nbFirst)->Enabled());
    nav.BtnClick(nbPrior);
    EXPECT_EQ(chart->Page(), 2);
    nav.BtnClick(nbFirst);
    EXPECT_EQ(chart->Page(), 1);
    // The chart is already on page 1, so going back must leave it there and not reach page 0. The
    // direct call also gets past the disabled state of the button.
    nav.BtnClick(nbPrior);
    EXPECT_EQ(chart->Page(), 1);
    // A panel that is no chart is refused.
    TCustomPlotPanel plain(FForm);
    // Refusing the panel also lets go of the chart linked before: Panel becomes null and the
    // buttons go off, although that chart still has further pages.
    nav.SetPanel(&plain);
    EXPECT_EQ(nav.Panel(), nullptr);
    EXPECT_FALSE(nav.Buttons(nbNext)->Enabled());
}

TEST_F(SettingsPagesTest, NavigatorPrintAsksThePagesOfAPagedChart) {
    for (int i = 0; i < 30; ++i) s1->AddXY(i, i);
    chart->SetMaxPointsPerPage(10);
    TChartPageNavigator nav(FForm);
    nav.SetParent(FForm);
    nav.SetChart(chart);
    ScriptedDialogs dialogs;
    // The checks sit inside the answer because the request exists while the dialog is being asked.
    // 30 points at 10 a page give 3 pages, so both the proposed range and its limits must run from
    // 1 to 3.
    dialogs.AnswerPrint([](TPrintRequest& r) {
        EXPECT_TRUE(r.Options.Contains(poPageNums));
        EXPECT_EQ(r.PrintRange, prPageNums);
        EXPECT_EQ(r.FromPage, 1);
        EXPECT_EQ(r.MinPage, 1);
        EXPECT_EQ(r.ToPage, 3);
        EXPECT_EQ(r.MaxPage, 3);
        return false;
    });
    nav.Print();
}

TEST_F(SettingsPagesTest, PagingPageShowsAndSetsThePaging) {
    for (int i = 0; i < 30; ++i) s1->AddXY(i, i);
    chart->SetMaxPointsPerPage(10);
    // The last page is chosen before the editor page is built, so the caption and the disabled
    // forward buttons must come from the chart's state and not from a fixed start on page 1.
    chart->SetPage(3);
    auto* page = Embed(new TFormPlotPage(FForm, chart));
    EXPECT_EQ(page->UDPointsPerPage->Position(), 10);
    EXPECT_EQ(page->LabelPages->Caption(), "Page 3 of 3");
    EXPECT_FALSE(page->ChartPageNavigator1->Buttons(nbNext)->Enabled());
    EXPECT_FALSE(page->ChartPageNavigator1->Buttons(nbLast)->Enabled());
    // The move is made through the embedded navigator, and the label beside it has to follow.
    page->ChartPageNavigator1->BtnClick(nbFirst);
    EXPECT_EQ(page->LabelPages->Caption(), "Page 1 of 3");
    // Halving the page size doubles the pages: 30 points at 5 a page make 6. The chart stays on
    // page 1.
    page->UDPointsPerPage->SetPosition(5);
    EXPECT_EQ(chart->MaxPointsPerPage(), 5);
    EXPECT_EQ(page->LabelPages->Caption(), "Page 1 of 6");
    // An emptied edit is taken as 0; it neither fails nor keeps the former 5.
    page->SEPointsPerPage->SetText("");
    EXPECT_EQ(chart->MaxPointsPerPage(), 0);
    // The box is set to the opposite of the chart's current value, so the click is a real change
    // whatever the default is. The legend box below is handled the same way.
    page->CBScaleLast->SetChecked(!chart->ScaleLastPage());
    EXPECT_EQ(chart->ScaleLastPage(), page->CBScaleLast->Checked());
    page->CBPageLegend->SetChecked(!chart->Legend()->CurrentPage());
    EXPECT_EQ(chart->Legend()->CurrentPage(), page->CBPageLegend->Checked());
}

TEST_F(SettingsPagesTest, PageNumberBoxNeedsTheToolClass) {
    // The tool class is a global shared with other tests. It is saved here and put back as soon as
    // the page without it has been checked.
    const TClass saved = PlotPageNumToolClass;
    PlotPageNumToolClass = nullptr;
    auto* page = Embed(new TFormPlotPage(FForm, chart));
    EXPECT_FALSE(page->CBPageNum->Visible());
    delete page;
    PlotPageNumToolClass = saved;
    const bool registered = PlotPageNumToolClass != nullptr;
    if (!registered) PlotPageNumToolInitialization();
    // Undoes the registration if this test made it. The work is in a destructor because a failing
    // ASSERT returns from the test early, and code at the end would then be skipped.
    struct TUnregister {
        bool Registered;
        ~TUnregister() {
            if (!Registered) PlotPageNumToolFinalization();
        }
    } unregister{registered};
    page = Embed(new TFormPlotPage(FForm, chart));
    EXPECT_TRUE(page->CBPageNum->Visible());
    EXPECT_FALSE(page->CBPageNum->Checked());
    // The first tick creates the tool, adds it to the chart and makes it active. Its owner is the
    // form, not the chart.
    page->CBPageNum->SetChecked(true);
    ASSERT_EQ(chart->Tools()->Count(), 1);
    EXPECT_TRUE(chart->Tools()->Get(0)->InheritsFrom(PlotPageNumToolClass));
    EXPECT_TRUE(chart->Tools()->Get(0)->Active());
    EXPECT_EQ(chart->Tools()->Get(0)->Owner(), FForm);
    // Clearing the box switches the tool off but leaves it in the chart's list, so the count stays
    // at 1.
    page->CBPageNum->SetChecked(false);
    EXPECT_EQ(chart->Tools()->Count(), 1);
    EXPECT_FALSE(chart->Tools()->Get(0)->Active());
}

// "Show Page Number" reads whether any page-number tool of the chart is
// active, not only the first: a chart whose first such tool is off but whose
// second one shows the page number opens with the box checked.
TEST_F(SettingsPagesTest, PageNumberBoxShowsAnActiveToolBeyondTheFirst) {
    const bool registered = PlotPageNumToolClass != nullptr;
    if (!registered) PlotPageNumToolInitialization();
    struct TUnregister {
        bool Registered;
        ~TUnregister() {
            if (!Registered) PlotPageNumToolFinalization();
        }
    } unregister{registered};
    // First and Second are the Active states of two page-number tools in the order they are added;
    // Checked is what the box must then show.
    struct Case {
        const char* Name;
        bool First, Second, Checked;
    };
    for (const Case& c : {Case{"none active", false, false, false}, Case{"first active", true, false, true},
                          Case{"second active", false, true, true}}) {
        SCOPED_TRACE(c.Name);
        TChart fresh(FForm);
        fresh.SetParent(FForm);
        // The order of the two adds matters: in the last row the inactive tool must come first in
        // the chart's list, or the case would test the same thing as the row before it.
        for (bool active : {c.First, c.Second}) {
            auto* tool = new TPageNumTool(FForm);
            tool->SetActive(active);
            fresh.Tools()->Add(tool);
        }
        auto* page = Embed(new TFormPlotPage(FForm, &fresh));
        EXPECT_EQ(page->CBPageNum->Checked(), c.Checked);
        delete page;
    }
}

// A PDF printer in a private folder for the printing cases.
class PrintingPagesTest : public SettingsPagesTest {
protected:
    // The base set-up has to come first because FDir, the parent of the output folder, is ready
    // after it. Old job records are cleared so that a test can count its own jobs from zero.
    void SetUp() override {
        SettingsPagesTest::SetUp();
        FPrints = std::filesystem::path(FDir) / "prints";
        std::filesystem::create_directories(FPrints);
        UsePdfPrinter("PDF", FPrints.string().c_str(), 100);
        ClearPrintJobs();
        chart->SetBounds(0, 0, 300, 200);
    }
    // Taken down in the reverse order of set-up: the printer goes before the base class cleans up,
    // and tests that follow do not find it still installed.
    void TearDown() override {
        UseNoPrinters();
        SettingsPagesTest::TearDown();
    }
    std::filesystem::path FPrints;
};

TEST_F(PrintingPagesTest, NavigatorPrintsASinglePageWithoutAsking) {
    s1->AddXY(1, 1);
    TChartPageNavigator nav(FForm);
    nav.SetParent(FForm);
    nav.SetChart(chart);
    ScriptedDialogs dialogs;  // any dialog would fail the test
    nav.Print();
    const std::vector<TPrintJobRecord> jobs = PrintJobs();
    // An ASSERT, so that the test stops here when nothing was printed and does not index an empty
    // list.
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].Pages, 1);
}

TEST_F(PrintingPagesTest, ChartPreviewHasThePageNavigator) {
    for (int i = 0; i < 30; ++i) s1->AddXY(i, i);
    chart->SetMaxPointsPerPage(10);
    ScriptedDialogs dialogs;
    // The script is installed before ChartPreview is called at the end, because its body has to
    // run while the preview is open.
    dialogs.WhileModal("ChartPreview", [&](TCustomForm* f) {
        auto* preview = static_cast<TChartPreview*>(f);
        auto* nav = dynamic_cast<TChartPageNavigator*>(preview->PageNavigator());
        ASSERT_NE(nav, nullptr);
        EXPECT_EQ(nav->Chart(), chart);
        EXPECT_EQ(nav->PageCount(), 3);
        // The click in the preview must turn the page of the chart itself, which shows that the
        // preview works on the caller's chart and not on a copy.
        nav->BtnClick(nbNext);
        EXPECT_EQ(chart->Page(), 2);
        // Ends the modal state, so that ChartPreview can return to the test.
        f->SetModalResult(mrOk);
    });
    ChartPreview(nullptr, chart);
}

// The counterpart of GeneralCase for the 3D page: one action on a control and one reading of the
// chart.
struct ViewCase {
    const char* Name;
    std::function<void(TFormPlot3D*)> SetControl;
    std::function<bool(TCustomChart*)> ChartShows;
};

TEST_F(SettingsPagesTest, ThreeDControlsWriteTheView) {
    const std::vector<ViewCase> cases = {
        {"View3D", [](auto* p) { p->CBView3d->SetChecked(false); }, [](TCustomChart* c) { return !c->View3D(); }},
        {"3D percent", [](auto* p) { p->UD3D->SetPosition(40); },
         [](TCustomChart* c) { return c->Chart3DPercent() == 40; }},
        {"Orthogonal", [](auto* p) { p->CBOrthogonal->SetChecked(false); },
         [](TCustomChart* c) { return !c->View3DOptions()->Orthogonal(); }},
        {"OrthoAngle", [](auto* p) { p->UDOrthoAngle->SetPosition(60); },
         [](TCustomChart* c) { return c->View3DOptions()->OrthoAngle() == 60; }},
        {"Zoom", [](auto* p) { p->SBZoom->SetPosition(150); },
         [](TCustomChart* c) { return c->View3DOptions()->Zoom() == 150; }},
        {"HorizOffset", [](auto* p) { p->SBHOffset->SetPosition(-200); },
         [](TCustomChart* c) { return c->View3DOptions()->HorizOffset() == -200; }},
        {"VertOffset", [](auto* p) { p->SBVOffset->SetPosition(300); },
         [](TCustomChart* c) { return c->View3DOptions()->VertOffset() == 300; }},
        {"Perspective", [](auto* p) { p->SBPerspec->SetPosition(50); },
         [](TCustomChart* c) { return c->View3DOptions()->Perspective() == 50; }},
        {"ZoomText", [](auto* p) { p->CBZoomText->SetChecked(false); },
         [](TCustomChart* c) { return !c->View3DOptions()->ZoomText(); }},
        {"FontZoom", [](auto* p) { p->UDTextSize->SetPosition(150); },
         [](TCustomChart* c) { return c->View3DOptions()->FontZoom() == 150; }},
        {"ClipPoints", [](auto* p) { p->CBClipPoints->SetChecked(false); },
         [](TCustomChart* c) { return !c->ClipPoints(); }},
        {"Rotation and elevation",
         [](auto* p) {
             // Orthogonal has to be cleared first, since the rotation and elevation bars are
             // disabled while it is on.
             p->CBOrthogonal->SetChecked(false);
             p->SBRotation->SetPosition(300);
             p->SBElevation->SetPosition(290);
         },
         [](TCustomChart* c) {
             return c->View3DOptions()->Rotation() == 300 && c->View3DOptions()->Elevation() == 290;
         }},
    };
    for (const ViewCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TChart fresh(FForm);
        fresh.SetParent(FForm);
        auto* page = Embed(new TFormPlot3D(FForm, &fresh));
        c.SetControl(page);
        EXPECT_TRUE(c.ChartShows(&fresh));
        delete page;
    }
}

TEST_F(SettingsPagesTest, ThreeDPageShowsTheViewAndWidensTheOffsetBar) {
    // The offset of 2000 is set before the page is built, and the bar then opens with a range of
    // -3000 to 3000. It is widened on both sides, so the value fits and can still be moved either
    // way.
    chart->View3DOptions()->SetHorizOffset(2000);
    chart->View3DOptions()->SetZoom(700);
    chart->View3DOptions()->SetPerspective(55);
    chart->Set3DPercent(35);
    auto* page = Embed(new TFormPlot3D(FForm, chart));
    EXPECT_EQ(page->SBHOffset->Max(), 3000);
    EXPECT_EQ(page->SBHOffset->Min(), -3000);
    EXPECT_EQ(page->SBHOffset->Position(), 2000);
    EXPECT_EQ(page->LHOffset->Caption(), "2000");
    EXPECT_EQ(page->LPerspec->Caption(), "55");
    EXPECT_EQ(page->UD3D->Position(), 35);
    // A zoom beyond the bar's range is shown clamped but left alone.
    EXPECT_EQ(page->SBZoom->Position(), 500);
    EXPECT_EQ(chart->View3DOptions()->Zoom(), 700);
    // The label follows the bar, not the chart: it says 500% while the chart keeps its zoom of
    // 700.
    EXPECT_EQ(page->LZoom->Caption(), "500%");
}

TEST_F(SettingsPagesTest, APieFirstKeepsTheViewFromTurning) {
    TChart pies(FForm);
    pies.SetParent(FForm);
    auto* pie = new TPieSeries(FForm);
    pies.AddSeries(pie);
    auto* page = Embed(new TFormPlot3D(FForm, &pies));
    // With a pie as the first series the page decides against turning when it opens, and the
    // orthogonal box, its angle and the rotation bar are disabled as a result.
    EXPECT_FALSE(page->AllowRotation);
    EXPECT_FALSE(page->CBOrthogonal->Enabled());
    EXPECT_FALSE(page->SBRotation->Enabled());
    EXPECT_FALSE(page->EOrthoAngle->Enabled());
    EXPECT_FALSE(page->UDOrthoAngle->Enabled());
    // The page goes before the local chart it was built on, and before the next page is embedded.
    delete page;

    auto* lines = Embed(new TFormPlot3D(FForm, chart));
    EXPECT_TRUE(lines->AllowRotation);
    EXPECT_TRUE(lines->CBOrthogonal->Enabled());
    // Orthogonal on a canvas without full rotation: no elevation or rotation.
    EXPECT_FALSE(lines->SBElevation->Enabled());
    EXPECT_FALSE(lines->SBRotation->Enabled());
    lines->CBOrthogonal->SetChecked(false);
    EXPECT_TRUE(lines->SBElevation->Enabled());
    EXPECT_TRUE(lines->SBRotation->Enabled());
    // Orthogonal is still cleared at this point, which alone would leave the elevation bar
    // enabled. Turning 3D off must override that and disable both controls.
    lines->CBView3d->SetChecked(false);
    EXPECT_FALSE(lines->CBOrthogonal->Enabled());
    EXPECT_FALSE(lines->SBElevation->Enabled());
}

TEST_F(SettingsPagesTest, ViewsGallerySelectsTheMatchingViewAndAppliesAChoice) {
    auto* page = Embed(new TFormPlot3D(FForm, chart));
    // The rotation is changed after the page was built, so the gallery must compare with the
    // chart's present state when its tab opens. None of the six views has a rotation of 123 in
    // this state, so nothing is selected.
    chart->View3DOptions()->SetRotation(123);
    page->PageControl1->SetActivePage(page->TabViews);
    // The handler is called directly so that the gallery is certainly set up for the new tab
    // before the checks below use it.
    page->PageControl1Change(page->PageControl1);
    ASSERT_NE(page->ChartGalleryPanel1, nullptr);
    ASSERT_EQ(page->ChartGalleryPanel1->Charts().size(), 6u);
    EXPECT_EQ(page->ChartGalleryPanel1->SelectedChart, nullptr);
    EXPECT_EQ(page->ChartGalleryPanel1->Charts()[0]->Title()->Text()->Strings(0), "2D");
    EXPECT_EQ(page->ChartGalleryPanel1->Charts()[5]->Title()->Text()->Strings(0), "3D Left");

    TGalleryChart* left = page->ChartGalleryPanel1->Charts()[5];
    // Selecting a view applies it to the chart at once. The four values that follow replace the
    // earlier state, including the rotation of 123.
    page->ChartGalleryPanel1->SelectChart(left);
    EXPECT_TRUE(chart->View3D());
    EXPECT_FALSE(chart->View3DOptions()->Orthogonal());
    EXPECT_EQ(chart->View3DOptions()->Rotation(), 45);
    EXPECT_EQ(chart->View3DOptions()->Elevation(), 360);

    // The tab is left and opened again further down, so that the search for a matching view runs a
    // second time on the changed chart.
    page->PageControl1->SetActivePage(page->TabOptions);
    page->PageControl1Change(page->PageControl1);
    chart->SetView3D(false);
    TGalleryChart* flat = page->ChartGalleryPanel1->Charts()[0];
    // The settings are copied from the gallery's own flat view instead of being written as
    // numbers, so the match does not depend on what that view holds. Together with 3D switched off
    // they must make it the selected one.
    chart->View3DOptions()->SetOrthogonal(flat->View3DOptions()->Orthogonal());
    chart->View3DOptions()->SetOrthoAngle(flat->View3DOptions()->OrthoAngle());
    chart->View3DOptions()->SetRotation(flat->View3DOptions()->Rotation());
    chart->View3DOptions()->SetElevation(flat->View3DOptions()->Elevation());
    page->PageControl1->SetActivePage(page->TabViews);
    page->PageControl1Change(page->PageControl1);
    EXPECT_EQ(page->ChartGalleryPanel1->SelectedChart, flat);
}

}  // namespace
