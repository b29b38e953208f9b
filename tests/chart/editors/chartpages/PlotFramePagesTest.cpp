// The legend, titles, walls and panel pages: each control writes its
// property and shows it back, and the enabling rules the pages follow.
#include "chart/editors/chartpages/PlotChartPages.h"
#include "chart/editors/dialogs/PlotCustomShapeEditor.h"
#include "chart/editors/dialogs/PlotEdiGrad.h"
#include "chart/editors/chartpages/PlotEdiLege.h"
#include "chart/editors/chartpages/PlotEdiPane.h"
#include "chart/editors/chartpages/PlotEdiTitl.h"
#include "chart/editors/chartpages/PlotEdiWall.h"
#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/editors/dialogs/PlotShadowEditor.h"
#include "chart/editors/dialogs/PlotSymbolEditor.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotConst.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdComboBox.h"
#include "platform/stdctrls/StdEdit.h"
#include "support/ChartEditorFixture.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Drives the chart editor's legend, title, wall and panel pages through their real controls and
// checks the chart objects behind them. Tests either set up the chart first, embed a page and read
// its controls, or change a control and read the chart back. The fixture supplies the shared form
// and chart; pages go through Embed, except in the last test, which creates them by class name.
// Combo and tab changes made in code are followed by an explicit OnChange call, and scripted
// dialogs stand in for the user when a button opens a modal window.
class FramePagesTest : public EditorFixture {
protected:
    // The base fixture has to run first because it provides FForm, which is shown here before a
    // test puts a page on it.
    void SetUp() override {
        EditorFixture::SetUp();
        FForm->Show();
    }
    // Embeds the page as the chart editor does and shows it.
    template <class T>
    T* Embed(T* page, TObject* element = nullptr) {
        // A page built with plain new gets its AfterConstruction call here, before it is hosted.
        // Pages from NewFormOfClass, used in the last test, are hosted without this explicit call.
        page->AfterConstruction();
        // The host panel is owned by FForm, so a test that deletes its page leaves the panel to
        // the form.
        auto* host = new TPanel(FForm);
        host->SetParent(FForm);
        host->SetBounds(0, 0, 480, 320);
        // With element left null, the page works on whatever its constructor received; the by-name
        // test passes the element here instead.
        AddFormTo(page, host, element);
        page->SetAlign(alClient);
        return page;
    }
    // Setting ItemIndex in code does not raise OnChange, as a user's choice would, so the handler
    // is called by hand. Without that call the page would not write the new choice to the chart.
    static void Pick(TComboBox* combo, int index) {
        combo->SetItemIndex(index);
        combo->OnChange(combo);
    }
};

// One row of the table test: SetControl works on the page alone and LegendShows looks at the
// legend alone, so a row passes only if the page carried the value across.
struct LegendCase {
    const char* Name;
    int Tab;  // 0 Style, 1 Position, 3 Title
    std::function<void(TFormPlotLegend*)> SetControl;
    std::function<bool(TCustomChartLegend*)> LegendShows;
};

TEST_F(FramePagesTest, LegendControlsWriteTheLegend) {
    // Rows rely on a new legend's defaults. The margin row expects 25 in HorizMargin and 0 in
    // VertMargin because the legend starts at the right. The check box combo folds two properties
    // into one index: 1 gives CheckBoxes with cbsCheck, 2 gives CheckBoxes with cbsRadio. The
    // title visibility row flips the current state and compares it with the legend title of
    // another new chart, so it holds whichever default applies.
    const std::vector<LegendCase> cases = {
        {"Visible", 0, [](auto* p) { p->CBShow->SetChecked(false); }, [](auto* l) { return !l->Visible(); }},
        {"Inverted", 0, [](auto* p) { p->CBInverted->SetChecked(true); }, [](auto* l) { return l->Inverted(); }},
        {"LegendStyle", 0, [](auto* p) { Pick(p->CBLegendStyle, 2); },
         [](auto* l) { return l->LegendStyle() == lsValues; }},
        {"TextStyle", 0, [](auto* p) { Pick(p->CBLegStyle, 9); },
         [](auto* l) { return l->TextStyle() == ltsXAndPercent; }},
        {"VertSpacing", 0, [](auto* p) { p->UDVertSpacing->SetPosition(-5); },
         [](auto* l) { return l->VertSpacing() == -5; }},
        {"FontSeriesColor", 0, [](auto* p) { p->CBFontColor->SetChecked(true); },
         [](auto* l) { return l->FontSeriesColor(); }},
        {"Radio buttons", 0, [](auto* p) { Pick(p->CBCheckBoxes, 2); },
         [](auto* l) { return l->CheckBoxes() && l->CheckBoxesStyle() == cbsRadio; }},
        {"Check boxes", 0, [](auto* p) { Pick(p->CBCheckBoxes, 1); },
         [](auto* l) { return l->CheckBoxes() && l->CheckBoxesStyle() == cbsCheck; }},
        {"ResizeChart", 1, [](auto* p) { p->CBResizeChart->SetChecked(false); },
         [](auto* l) { return !l->ResizeChart(); }},
        {"TopPos", 1, [](auto* p) { p->UDTopPos->SetPosition(-40); }, [](auto* l) { return l->TopPos() == -40; }},
        {"Margin of a legend at the right", 1, [](auto* p) { p->UDMargin->SetPosition(25); },
         [](auto* l) { return l->HorizMargin() == 25 && l->VertMargin() == 0; }},
        {"Alignment", 1, [](auto* p) { p->RGPosition->SetItemIndex(3); },
         [](auto* l) { return l->Alignment() == laBottom; }},
        {"Title lines", 3, [](auto* p) { p->MemoText->SetText("Hot\r\nCold"); },
         [](auto* l) {
             // The memo text is split at the line break, so "Hot\r\nCold" must arrive as two
             // separate title lines.
             return l->Title()->Text()->Count() == 2 && l->Title()->Text()->Strings(0) == "Hot" &&
                    l->Title()->Text()->Strings(1) == "Cold";
         }},
        {"Title alignment", 3, [](auto* p) { Pick(p->CBTextAlign, 2); },
         [](auto* l) { return l->Title()->TextAlignment() == taRightJustify; }},
        {"Title visible", 3, [](auto* p) { p->CBTitleVisible->SetChecked(!p->CBTitleVisible->Checked()); },
         [](auto* l) { return l->Title()->Visible() != TChart(nullptr).Legend()->Title()->Visible(); }},
    };
    for (const LegendCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each row gets its own chart, so a value written by one row cannot satisfy or upset the
        // next.
        TChart fresh(FForm);
        fresh.SetParent(FForm);
        auto* page = Embed(new TFormPlotLegend(FForm, fresh.Legend()));
        page->PageLegend->SetActivePage(page->PageLegend->Pages(c.Tab));
        c.SetControl(page);
        EXPECT_TRUE(c.LegendShows(fresh.Legend()));
        // The page refers to the legend of the local chart, so it is deleted before that chart
        // goes out of scope at the end of the iteration.
        delete page;
    }
}

TEST_F(FramePagesTest, LegendPageShowsTheLegend) {
    TChartLegend* legend = chart->Legend();
    // These values are set before the page exists, since the test is about what the page loads,
    // not what it writes. The vertical and horizontal margins differ (12 and 3) so that the single
    // margin control reveals which one it shows.
    legend->SetLegendStyle(lsLastValues);
    legend->SetTextStyle(ltsPercent);
    legend->SetCheckBoxes(true);
    legend->SetCheckBoxesStyle(cbsRadio);
    legend->SetAlignment(laTop);
    legend->SetVertMargin(12);
    legend->SetHorizMargin(3);
    legend->Title()->Text()->Add("Series");
    legend->Title()->SetTextAlignment(taCenter);
    auto* page = Embed(new TFormPlotLegend(FForm, legend));
    EXPECT_EQ(page->CBLegendStyle->ItemIndex(), 3);
    EXPECT_EQ(page->CBLegStyle->ItemIndex(), 7);
    // CheckBoxes being on together with cbsRadio is shown as index 2, the reverse of the "Radio
    // buttons" row in the table test.
    EXPECT_EQ(page->CBCheckBoxes->ItemIndex(), 2);
    EXPECT_EQ(page->RGPosition->ItemIndex(), 2);
    EXPECT_EQ(page->UDMargin->Position(), 12);  // a legend on top shows its vertical margin
    EXPECT_EQ(page->CBTextAlign->ItemIndex(), 1);
    EXPECT_EQ(page->MemoText->Lines()->Strings(0), "Series");
    EXPECT_EQ(page->BDivLines->GetPen(), legend->DividingLines());
    // Stops the test before the embedded editor is dereferenced if the page did not create it.
    ASSERT_NE(page->SymbolEditor, nullptr);
    EXPECT_EQ(page->SymbolEditor->Symbol, legend->Symbol());
    EXPECT_EQ(page->PageLegend->ActivePage(), page->TabStyle);
    page->PageLegend->SetActivePage(page->TabSymbols);
    // The embedded symbol editor works on the legend's own symbol, so its width of 33 shows up in
    // the legend with no apply step.
    page->SymbolEditor->UDColWi->SetPosition(33);
    EXPECT_EQ(legend->Symbol()->Width(), 33);
    ASSERT_NE(page->ShapeForm, nullptr);
    EXPECT_EQ(page->ShapeForm->TheShape, legend);
    EXPECT_EQ(page->TitleShapeForm->TheShape, legend->Title());
}

TEST_F(FramePagesTest, LegendCustomPositionSwapsTheEnabledControls) {
    TChartLegend* legend = chart->Legend();
    auto* page = Embed(new TFormPlotLegend(FForm, legend));
    page->PageLegend->SetActivePage(page->TabPosition);
    EXPECT_FALSE(page->ECustLeft->Enabled());
    EXPECT_TRUE(page->CBResizeChart->Enabled());
    // One click has several effects: the legend switches to a custom position and stops resizing
    // the chart, the resize and margin controls are disabled, and the left edit and percent box
    // are enabled.
    page->CBCustPos->SetChecked(true);
    EXPECT_TRUE(legend->CustomPosition());
    EXPECT_FALSE(legend->ResizeChart());
    EXPECT_FALSE(page->CBResizeChart->Checked());
    EXPECT_FALSE(page->CBResizeChart->Enabled());
    EXPECT_FALSE(page->SEMargin->Enabled());
    EXPECT_TRUE(page->ECustLeft->Enabled());
    EXPECT_TRUE(page->CBPosPercent->Enabled());
    // Going back to automatic placement enables the resize box again but does not restore its
    // earlier tick: ResizeChart was true before, and stays false until it is set again.
    page->CBCustPos->SetChecked(false);
    EXPECT_TRUE(page->CBResizeChart->Enabled());
    EXPECT_FALSE(page->CBResizeChart->Checked());
    EXPECT_FALSE(legend->ResizeChart());
}

TEST_F(FramePagesTest, LegendPositionInPixelsOrPercent) {
    TChartLegend* legend = chart->Legend();
    legend->SetCustomPosition(true);
    // Pixel and percent positions are stored separately, so both pairs are given different values
    // to show which pair the controls display.
    legend->SetPositionUnits(muPixels);
    legend->SetLeft(120);
    legend->SetTop(35);
    legend->SetLeftPercent(60);
    legend->SetTopPercent(15);
    auto* page = Embed(new TFormPlotLegend(FForm, legend));
    page->PageLegend->SetActivePage(page->TabPosition);
    EXPECT_EQ(page->UDLeft->Position(), 120);
    EXPECT_EQ(page->UDTop->Position(), 35);
    // Changing the units reloads the same two controls from the percent pair: left goes from 120
    // to 60 and top from 35 to 15, with no conversion between them.
    page->CBPosPercent->SetChecked(true);
    EXPECT_EQ(legend->PositionUnits(), muPercent);
    EXPECT_EQ(page->UDLeft->Position(), 60);
    EXPECT_EQ(page->UDTop->Position(), 15);
    // With percent units active, the edit reaches LeftPercent only; the pixel value must remain
    // 120.
    page->UDLeft->SetPosition(70);
    EXPECT_EQ(legend->LeftPercent(), 70);
    EXPECT_EQ(legend->Left(), 120);
}

TEST_F(FramePagesTest, TitlesPageEditsTheChosenTitle) {
    chart->Title()->Text()->Add("Main");
    chart->SubTitle()->SetAlignment(taRightJustify);
    // The page opens on the subtitle it was given, which is index 1 in the combo; 0 is the title
    // and 2 the sub-foot.
    auto* page = Embed(new TFormPlotTitle(FForm, chart, chart->SubTitle()));
    EXPECT_EQ(page->CBTitles->ItemIndex(), 1);
    EXPECT_EQ(page->CBAlign->ItemIndex(), 2);
    // From here the edits must land on the sub-foot. The foot is checked as well, since it has to
    // keep its visibility and its empty text.
    Pick(page->CBTitles, 2);
    EXPECT_EQ(page->TheTitle(), chart->SubFoot());
    page->CBVisible->SetChecked(false);
    page->MText->SetText("Line one\r\nLine two");
    Pick(page->CBAlign, 0);
    page->CBAdjust->SetChecked(false);
    EXPECT_FALSE(chart->SubFoot()->Visible());
    EXPECT_TRUE(chart->Foot()->Visible());
    ASSERT_EQ(chart->SubFoot()->Text()->Count(), 2);
    EXPECT_EQ(chart->SubFoot()->Text()->Strings(1), "Line two");
    EXPECT_EQ(chart->Foot()->Text()->Count(), 0);
    EXPECT_EQ(chart->SubFoot()->Alignment(), taLeftJustify);
    EXPECT_FALSE(chart->SubFoot()->AdjustFrame());
    // Returning to the title must reload the memo and point the embedded shape editor at the
    // title; otherwise later edits would still reach the sub-foot.
    Pick(page->CBTitles, 0);
    EXPECT_EQ(page->MText->Lines()->Strings(0), "Main");
    EXPECT_EQ(page->ShapeForm->TheShape, chart->Title());
}

TEST_F(FramePagesTest, TitlesCustomPosition) {
    TChartTitle* title = chart->Title();
    auto* page = Embed(new TFormPlotTitle(FForm, chart, title));
    page->PageControlTitle->SetActivePage(page->TabPosition);
    EXPECT_FALSE(page->ECustLeft->Enabled());
    // Moving the position while the custom box is off must not switch the title to a custom
    // position. Only ticking the box does that, and the later values 55 and -20 are then written
    // through.
    page->UDLeft->SetPosition(50);
    EXPECT_FALSE(title->CustomPosition());
    page->CBCustPos->SetChecked(true);
    EXPECT_TRUE(title->CustomPosition());
    EXPECT_TRUE(page->ECustLeft->Enabled());
    page->UDLeft->SetPosition(55);
    page->UDTop->SetPosition(-20);
    EXPECT_EQ(title->Left(), 55);
    EXPECT_EQ(title->Top(), -20);
}

TEST_F(FramePagesTest, WallsPageEditsTheChosenWall) {
    // A wall of size 0 has its Dark3D box disabled. Raising the size to 6 below must enable the
    // box at once, without reopening the page.
    chart->LeftWall()->SetSize(0);
    auto* page = Embed(new TFormPlotWall(FForm, chart->LeftWall()));
    EXPECT_EQ(page->TabSubWalls->TabIndex(), 0);
    EXPECT_FALSE(page->CBDark3D->Enabled());
    EXPECT_TRUE(page->CBAutoHide->Visible());
    page->UDWallSize->SetPosition(6);
    EXPECT_EQ(chart->LeftWall()->Size(), 6);
    EXPECT_TRUE(page->CBDark3D->Enabled());
    page->CBDark3D->SetChecked(false);
    page->CBTransp->SetChecked(true);
    page->UDTransp->SetPosition(40);
    page->CBAutoHide->SetChecked(true);
    page->CBVisible->SetChecked(false);
    EXPECT_FALSE(chart->LeftWall()->Dark3D());
    EXPECT_TRUE(chart->LeftWall()->Transparent());
    EXPECT_EQ(chart->LeftWall()->Transparency(), 40);
    EXPECT_TRUE(chart->LeftWall()->AutoHide());
    EXPECT_FALSE(chart->LeftWall()->Visible());
    EXPECT_EQ(page->BWallPen->GetPen(), chart->LeftWall()->Pen());

    // As with the combos, the tab's OnChange is called by hand after the index is set. Tabs run
    // left, right, bottom, back, so 2 selects the bottom wall, for which the auto-hide box is
    // hidden.
    page->TabSubWalls->SetTabIndex(2);
    page->TabSubWalls->OnChange(page->TabSubWalls);
    EXPECT_EQ(page->TheWall, chart->BottomWall());
    EXPECT_FALSE(page->CBAutoHide->Visible());
    // The all-walls size writes to the four walls together, replacing the left wall's 6, and the
    // size control of the current wall has to follow to 9.
    page->UDAllSize->SetPosition(9);
    for (TCustomChartWall* w : std::initializer_list<TCustomChartWall*>{chart->LeftWall(), chart->RightWall(),
                                                                       chart->BottomWall(), chart->BackWall()})
        EXPECT_EQ(w->Size(), 9);
    EXPECT_EQ(page->UDWallSize->Position(), 9);
    page->CBView3dWalls->SetChecked(false);
    EXPECT_FALSE(chart->View3DWalls());
}

TEST_F(FramePagesTest, WallColourAndAVisibleGradientMakeTheWallOpaque) {
    TChartWall* back = chart->BackWall();
    back->SetTransparent(true);
    auto* page = Embed(new TFormPlotWall(FForm, back));
    EXPECT_EQ(page->TabSubWalls->TabIndex(), 3);
    {
        // The inner block ends this script before the next one is created, so the colour answer
        // does not overlap with the gradient script.
        ScriptedDialogs dialogs;
        dialogs.AnswerColor(true, clMaroon);
        page->BWallColor->Click();
    }
    EXPECT_EQ(back->Color(), clMaroon);
    ScriptedDialogs dialogs;
    // The callback has to be registered before the click, because the gradient editor is modal: it
    // ticks Visible and presses OK from inside the dialog, which lets Click return.
    dialogs.WhileModal("PlotGradientEditor", [](TCustomForm* f) {
        auto* g = static_cast<TPlotGradientEditor*>(f);
        g->CBVisible->SetChecked(true);
        g->BOk->Click();
    });
    page->BGradient->Click();
    // Turning the gradient on through the dialog must leave the wall opaque, and the page's own
    // transparency box must be refreshed to match.
    EXPECT_TRUE(back->Gradient()->Visible());
    EXPECT_FALSE(back->Transparent());
    EXPECT_FALSE(page->CBTransp->Checked());
}

TEST_F(FramePagesTest, PanelPageBordersAndDefaultColour) {
    // clBtnFace counts as the default panel colour, so the box starts ticked and disabled: there
    // is nothing to reset. Choosing teal unticks and enables it, and ticking it again restores
    // clBtnFace and disables it once more.
    chart->SetColor(clBtnFace);
    auto* page = Embed(new TFormPlotPanel(FForm, chart));
    EXPECT_EQ(page->Caption(), "Panel Editor");
    EXPECT_EQ(page->PagePanel->ActivePage(), page->TabBack);
    EXPECT_TRUE(page->CBColorDef->Checked());
    EXPECT_FALSE(page->CBColorDef->Enabled());
    EXPECT_FALSE(page->RGBitmap->Enabled());
    EXPECT_FALSE(page->CBImageInside->Enabled());
    EXPECT_EQ(page->BBrowseImage->Caption(), "B&rowse...");
    EXPECT_EQ(page->GradientEditor->TheGradient, chart->Gradient());
    EXPECT_EQ(page->ShadowEditor->TheShadow, chart->Shadow());
    {
        ScriptedDialogs dialogs;
        dialogs.AnswerColor(true, clTeal);
        page->BPanelColor->Click();
    }
    EXPECT_EQ(chart->Color(), clTeal);
    EXPECT_FALSE(page->CBColorDef->Checked());
    EXPECT_TRUE(page->CBColorDef->Enabled());
    page->CBColorDef->SetChecked(true);
    EXPECT_EQ(chart->Color(), clBtnFace);
    EXPECT_FALSE(page->CBColorDef->Enabled());

    page->PagePanel->SetActivePage(page->TabBorders);
    page->UDPanelBor->SetPosition(7);
    page->UDPanelWi->SetPosition(3);
    page->UDRound->SetPosition(20);
    // The bevel combos use 0 for bvNone and 1 for bvLowered; inner and outer get different values
    // so that a mix-up between them would show.
    Pick(page->CBInner, 1);
    Pick(page->CBOuter, 0);
    EXPECT_EQ(chart->BorderWidth(), 7);
    EXPECT_EQ(chart->BevelWidth(), 3);
    EXPECT_EQ(chart->BorderRound(), 20);
    EXPECT_EQ(chart->BevelInner(), bvLowered);
    EXPECT_EQ(chart->BevelOuter(), bvNone);
    EXPECT_EQ(page->BBorder->GetPen(), chart->Border());
}

TEST_F(FramePagesTest, PanelPageShowsItsValues) {
    chart->SetColor(clWhite);
    chart->SetBevelWidth(4);
    chart->SetBorderRound(12);
    chart->SetBevelOuter(bvLowered);
    // The custom image mode selects index 3 and enables the left position edit.
    chart->BackImage()->SetMode(pbmCustom);
    auto* page = Embed(new TFormPlotPanel(FForm, chart));
    EXPECT_EQ(page->UDPanelWi->Position(), 4);
    EXPECT_EQ(page->UDRound->Position(), 12);
    EXPECT_EQ(page->CBOuter->ItemIndex(), 1);
    EXPECT_EQ(page->RGBitmap->ItemIndex(), 3);
    EXPECT_TRUE(page->ELeft->Enabled());
    EXPECT_FALSE(page->CBColorDef->Checked());
}

TEST_F(FramePagesTest, PagesAreFoundByNameAndTakeTheirElementFromTheTag) {
    // Registration comes first, because the pages are then looked up by class name alone.
    RegisterPlotChartPages();
    struct ByName {
        const char* Class;
        TObject* Element;
    };
    // The elements vary on purpose: some pages take the whole chart, others a title, wall or axis.
    // The lower-case "tformplotaxis" shows that the lookup ignores case.
    for (const ByName& b : {ByName{"TFormPlotLegend", chart}, ByName{"TFormPlotTitle", chart->SubTitle()},
                            ByName{"TFormPlotWall", chart->RightWall()}, ByName{"TFormPlotPanel", chart},
                            ByName{"tformplotaxis", chart->RightAxis()}, ByName{"TFormPlotGeneral", chart},
                            ByName{"TFormPlotPage", chart}, ByName{"TFormPlot3D", chart}}) {
        SCOPED_TRACE(b.Class);
        TClass cls = GetClass(b.Class);
        ASSERT_NE(cls, nullptr);
        auto* page = NewFormOfClass(cls, FForm);
        auto* host = new TPanel(FForm);
        host->SetParent(FForm);
        host->SetBounds(0, 0, 480, 320);
        // The loop makes no check on the page itself; it proves that each named page can be
        // created, hosted with its element and deleted.
        AddFormTo(page, host, b.Element);
        delete page;
    }
    // The cast relies on the registered name yielding that very class; the loop above has already
    // shown that the name is found.
    auto* legend = static_cast<TFormPlotLegend*>(NewFormOfClass(GetClass("TFormPlotLegend"), FForm));
    auto* host = new TPanel(FForm);
    host->SetParent(FForm);
    // The legend page is handed the chart, not a legend, and must find the chart's legend by
    // itself. The title and wall pages below get their element directly and must also select the
    // matching combo entry or tab.
    AddFormTo(legend, host, chart);
    EXPECT_EQ(legend->TheLegend(), chart->Legend());
    auto* title = static_cast<TFormPlotTitle*>(NewFormOfClass(GetClass("TFormPlotTitle"), FForm));
    AddFormTo(title, host, chart->SubTitle());
    EXPECT_EQ(title->TheTitle(), chart->SubTitle());
    EXPECT_EQ(title->CBTitles->ItemIndex(), 1);
    auto* wall = static_cast<TFormPlotWall*>(NewFormOfClass(GetClass("TFormPlotWall"), FForm));
    AddFormTo(wall, host, chart->RightWall());
    EXPECT_EQ(wall->TabSubWalls->TabIndex(), 1);
}

}  // namespace
