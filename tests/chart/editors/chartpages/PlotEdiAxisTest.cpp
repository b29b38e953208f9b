// The axis page: every control writes its axis property and shows it back,
// the axis list with its custom axes (a deleted one goes at once and leaves no
// series on it), and the increment and minimum/maximum dialogs.
#include "chart/editors/chartpages/PlotAxMaxMin.h"
#include "chart/editors/chartpages/PlotAxisIncr.h"
#include "chart/editors/chartpages/PlotEdiAxis.h"
#include "chart/editors/dialogs/PlotPenDlg.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotConst.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/stdctrls/Buttons.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdComboBox.h"
#include "platform/stdctrls/StdEdit.h"
#include "platform/stdctrls/StdListBox.h"
#include "platform/win/Forms.h"
#include "platform/win/WinUser.h"
#include "support/ChartEditorFixture.h"
#include "support/ScriptedDialogs.h"
#include "support/UserInput.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace userinput;

// Runs the axis page on real charts: a page is opened on an axis, its controls, dialogs or list
// are used, and the result is read from the axis and from what the page shows. SetUp gives s1 ten
// points with Y from 0 to 90, which fixes the automatic maximum. ShowTab, Choose and Pick set a
// control and call its handler directly, while ClickMiddle, TypeKeys and PressKey stand for the
// user's mouse and keyboard. The two property tables build a chart for each row, so no setting
// reaches the next row.
class AxisPageTest : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        FForm->Show();
        for (int i = 0; i < 10; ++i) s1->AddXY(i, i * 10);
    }
    // Creates the page on the axis and puts it on a panel of the shown form. AfterConstruction is
    // called here because new by itself runs just the constructors. The form owns the page, so a
    // test may leave it alone or delete it early.
    TFormPlotAxis* Open(TChartAxis* axis) {
        auto* page = new TFormPlotAxis(FForm, axis);
        page->AfterConstruction();
        auto* host = new TPanel(FForm);
        host->SetParent(FForm);
        host->SetBounds(0, 0, 480, 300);
        AddFormTo(page, host);
        page->SetAlign(alClient);
        return page;
    }
    // Goes through the three steps of a tab change in order: the question whether the page may be
    // left, the switch, and the notice of the new page. Setting the active page alone would skip
    // both handlers.
    static void ShowTab(TFormPlotAxis* page, TTabSheet* tab) {
        bool allow = true;
        page->PageAxisChanging(page->PageAxis, allow);
        page->PageAxis->SetActivePage(tab);
        page->PageAxisChange(page->PageAxis);
    }
    // Selects a line of the axis list and calls the click handler, which is what makes the page
    // move on to that axis.
    static void Choose(TFormPlotAxis* page, int index) {
        page->LBAxes->SetItemIndex(index);
        page->LBAxesClick(page->LBAxes);
    }
    // Sets the item and then calls OnChange, since it is the handler that writes the choice to the
    // axis. The combo must have a handler assigned.
    static void Pick(TComboBox* combo, int index) {
        combo->SetItemIndex(index);
        combo->OnChange(combo);
    }
    std::vector<std::string> Lines(TFormPlotAxis* page) {
        std::vector<std::string> lines;
        for (int i = 0; i < page->LBAxes->Items()->Count(); ++i)
            lines.push_back(page->LBAxes->Items()->Strings(i).c_str());
        return lines;
    }
};

// Keeps the sender of the last call, so a test can tell which axis was reported and, from null,
// that none was.
struct HorizontalListener : TObject {
    TObject* Heard = nullptr;
    void Changed(TObject* Sender) { Heard = Sender; }
};

using TabOf = TTabSheet* TFormPlotAxis::*;

// One row of the control-to-axis table. The tab is a pointer to member because the table is built
// before a page exists; page->*c.Tab finds it on each new page.
struct ControlCase {
    const char* Name;
    TabOf Tab;
    std::function<void(TFormPlotAxis*)> SetControl;
    std::function<bool(TChartAxis*)> AxisShows;
};

TEST_F(AxisPageTest, EveryControlWritesItsAxisProperty) {
    // A row proves something only if its value differs from what a fresh axis has, so keep that in
    // mind when adding one. Rows with a combo depend on the order of its items: item 4 of the
    // label styles is talText, item 2 of the formats is "0.0" and item 1 of the position units is
    // muPixels.
    const std::vector<ControlCase> cases = {
        {"Visible", &TFormPlotAxis::TabScales, [](auto* p) { p->CBVisible->SetChecked(false); },
         [](TChartAxis* a) { return !a->Visible(); }},
        {"Inverted", &TFormPlotAxis::TabScales, [](auto* p) { p->CBInverted->SetChecked(true); },
         [](TChartAxis* a) { return a->Inverted(); }},
        {"MinimumOffset", &TFormPlotAxis::TabScales, [](auto* p) { p->UDMinOff->SetPosition(-12); },
         [](TChartAxis* a) { return a->MinimumOffset() == -12; }},
        {"MaximumOffset", &TFormPlotAxis::TabScales, [](auto* p) {
             // The maximum offset lies on the second page of an inner page control, which is
             // opened before its control is used.
             p->PageScales->SetActivePage(p->PageScales->Pages(1));
             p->UDMaxOff->SetPosition(900);
         },
         [](TChartAxis* a) { return a->MaximumOffset() == 900; }},
        {"Title caption", &TFormPlotAxis::TabTitle, [](auto* p) { p->ETitle->SetText("Volts"); },
         [](TChartAxis* a) { return a->Title()->Caption() == "Volts"; }},
        {"Title angle", &TFormPlotAxis::TabTitle, [](auto* p) { p->UDTitleAngle->SetPosition(180); },
         [](TChartAxis* a) { return a->Title()->Angle() == 180; }},
        {"TitleSize", &TFormPlotAxis::TabTitle, [](auto* p) { p->UDTitleSize->SetPosition(40); },
         [](TChartAxis* a) { return a->TitleSize() == 40; }},
        {"Title visible", &TFormPlotAxis::TabTitle, [](auto* p) { p->CBTitleVisible->SetChecked(false); },
         [](TChartAxis* a) { return !a->Title()->Visible(); }},
        {"Labels", &TFormPlotAxis::TabLabels, [](auto* p) { p->CBLabels->SetChecked(false); },
         [](TChartAxis* a) { return !a->Labels(); }},
        {"LabelsMultiLine", &TFormPlotAxis::TabLabels, [](auto* p) { p->CBMultiline->SetChecked(true); },
         [](TChartAxis* a) { return a->LabelsMultiLine(); }},
        {"LabelsOnAxis", &TFormPlotAxis::TabLabels, [](auto* p) { p->CBOnAxis->SetChecked(false); },
         [](TChartAxis* a) { return !a->LabelsOnAxis(); }},
        {"RoundFirstLabel", &TFormPlotAxis::TabLabels, [](auto* p) { p->CBRoundFirst->SetChecked(false); },
         [](TChartAxis* a) { return !a->RoundFirstLabel(); }},
        {"LabelsAlternate", &TFormPlotAxis::TabLabels, [](auto* p) { p->CBAlternate->SetChecked(true); },
         [](TChartAxis* a) { return a->LabelsAlternate(); }},
        {"LabelsSize", &TFormPlotAxis::TabLabels, [](auto* p) { p->UDLabelsSize->SetPosition(33); },
         [](TChartAxis* a) { return a->LabelsSize() == 33; }},
        {"LabelsAngle", &TFormPlotAxis::TabLabels, [](auto* p) { p->UDLabelsAngle->SetPosition(90); },
         [](TChartAxis* a) { return a->LabelsAngle() == 90; }},
        {"LabelsSeparation", &TFormPlotAxis::TabLabels, [](auto* p) { p->UDSepar->SetPosition(40); },
         [](TChartAxis* a) { return a->LabelsSeparation() == 40; }},
        {"LabelStyle", &TFormPlotAxis::TabLabels, [](auto* p) { Pick(p->CBLabelStyle, 4); },
         [](TChartAxis* a) { return a->LabelStyle() == talText; }},
        {"LabelsExponent", &TFormPlotAxis::TabLabels, [](auto* p) { p->CBExpo->SetChecked(true); },
         [](TChartAxis* a) { return a->LabelsExponent(); }},
        {"LabelsAlign", &TFormPlotAxis::TabLabels, [](auto* p) { p->CBLabelAlign->SetChecked(false); },
         [](TChartAxis* a) { return a->LabelsAlign() == alOpposite; }},
        {"AxisValuesFormat", &TFormPlotAxis::TabLabels, [](auto* p) { Pick(p->CBFormat, 2); },
         [](TChartAxis* a) { return a->AxisValuesFormat() == "0.0"; }},
        {"TickLength", &TFormPlotAxis::TabTicks, [](auto* p) { p->UDAxisTickLength->SetPosition(12); },
         [](TChartAxis* a) { return a->TickLength() == 12; }},
        {"TickInnerLength", &TFormPlotAxis::TabTicks, [](auto* p) { p->UDInnerTicksLength->SetPosition(7); },
         [](TChartAxis* a) { return a->TickInnerLength() == 7; }},
        {"TickOnLabelsOnly", &TFormPlotAxis::TabTicks, [](auto* p) { p->CBTickOnLabels->SetChecked(false); },
         [](TChartAxis* a) { return !a->TickOnLabelsOnly(); }},
        {"Grid centered", &TFormPlotAxis::TabTicks, [](auto* p) { p->CBGridCentered->SetChecked(true); },
         [](TChartAxis* a) { return a->Grid()->Centered(); }},
        {"Grid Z", &TFormPlotAxis::TabTicks, [](auto* p) { p->UDGridZ->SetPosition(60); },
         [](TChartAxis* a) { return a->Grid()->ZPosition() == 60; }},
        {"MinorTickLength", &TFormPlotAxis::TabMinor, [](auto* p) { p->UDAxisMinorTickLen->SetPosition(5); },
         [](TChartAxis* a) { return a->MinorTickLength() == 5; }},
        {"MinorTickCount", &TFormPlotAxis::TabMinor, [](auto* p) { p->UDMinorCount->SetPosition(8); },
         [](TChartAxis* a) { return a->MinorTickCount() == 8; }},
        {"PositionPercent", &TFormPlotAxis::TabPosition, [](auto* p) { p->UDPos->SetPosition(-30); },
         [](TChartAxis* a) { return a->PositionPercent() == -30; }},
        {"StartPosition", &TFormPlotAxis::TabPosition, [](auto* p) { p->UDStart->SetPosition(20); },
         [](TChartAxis* a) { return a->StartPosition() == 20; }},
        {"EndPosition", &TFormPlotAxis::TabPosition, [](auto* p) { p->UDEnd->SetPosition(80); },
         [](TChartAxis* a) { return a->EndPosition() == 80; }},
        {"ZPosition", &TFormPlotAxis::TabPosition, [](auto* p) { p->UDZ->SetPosition(50); },
         [](TChartAxis* a) { return a->ZPosition() == 50; }},
        {"PositionUnits", &TFormPlotAxis::TabPosition, [](auto* p) { Pick(p->CBPosUnits, 1); },
         [](TChartAxis* a) { return a->PositionUnits() == muPixels; }},
    };
    for (const ControlCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The chart lives for one pass of the loop, so the axis starts from its defaults in each
        // row.
        TChart fresh(FForm);
        fresh.SetParent(FForm);
        TFormPlotAxis* page = Open(fresh.LeftAxis());
        ShowTab(page, page->*c.Tab);
        c.SetControl(page);
        EXPECT_TRUE(c.AxisShows(fresh.LeftAxis()));
        // The page works on an axis of fresh, so it has to go before the chart does at the end of
        // this pass.
        delete page;
    }
}

// The opposite direction of ControlCase: the axis is set first, then the page is opened and its
// controls are read.
struct ShowCase {
    const char* Name;
    TabOf Tab;
    std::function<void(TChartAxis*)> SetAxis;
    std::function<bool(TFormPlotAxis*)> ControlShows;
};

TEST_F(AxisPageTest, ThePageShowsTheAxisProperties) {
    // The logarithmic base row leaves the axis linear: the base 2 is shown, but its field stays
    // disabled. The format row also checks the label, which names a plain value format and not a
    // date-time one.
    const std::vector<ShowCase> cases = {
        {"Inverted", &TFormPlotAxis::TabScales, [](TChartAxis* a) { a->SetInverted(true); },
         [](auto* p) { return p->CBInverted->Checked(); }},
        {"Offsets", &TFormPlotAxis::TabScales,
         [](TChartAxis* a) {
             a->SetMinimumOffset(4);
             a->SetMaximumOffset(-6);
         },
         [](auto* p) { return p->UDMinOff->Position() == 4 && p->UDMaxOff->Position() == -6; }},
        {"Automatic off", &TFormPlotAxis::TabScales,
         [](TChartAxis* a) {
             // Automatic is switched off before the limits are set, so 2 and 300 stand as fixed
             // limits that the page has to show.
             a->SetAutomatic(false);
             a->SetMinMax(2, 300);
         },
         [](auto* p) {
             return !p->CBAutomatic->Checked() && !p->CBAutoMin->Checked() && p->LAxisMax->Caption() == "300";
         }},
        {"Log base", &TFormPlotAxis::TabScales, [](TChartAxis* a) { a->SetLogarithmicBase(2); },
         [](auto* p) { return p->ELogBase->Text() == "2" && !p->ELogBase->Enabled() && !p->LogE->Checked(); }},
        {"Title", &TFormPlotAxis::TabTitle,
         [](TChartAxis* a) {
             a->Title()->SetCaption("Amps");
             a->Title()->SetAngle(270);
             a->SetTitleSize(25);
         },
         [](auto* p) {
             return p->ETitle->Text() == "Amps" && p->UDTitleAngle->Position() == 270 &&
                    p->UDTitleSize->Position() == 25;
         }},
        {"Labels", &TFormPlotAxis::TabLabels,
         [](TChartAxis* a) {
             a->SetLabelsAngle(90);
             a->SetLabelStyle(talMark);
             a->SetLabelsSeparation(30);
             a->SetLabelsMultiLine(true);
         },
         [](auto* p) {
             // Item 3 of the label styles is talMark.
             return p->UDLabelsAngle->Position() == 90 && p->CBLabelStyle->ItemIndex() == 3 &&
                    p->UDSepar->Position() == 30 && p->CBMultiline->Checked();
         }},
        {"Values format", &TFormPlotAxis::TabLabels, [](TChartAxis* a) { a->SetAxisValuesFormat("00e-0"); },
         [](auto* p) { return p->CBFormat->Text() == "00e-0" && p->LabelAxisFormat->Caption() == "Values For&mat:"; }},
        {"Ticks", &TFormPlotAxis::TabTicks,
         [](TChartAxis* a) {
             a->SetTickLength(9);
             a->Grid()->SetCentered(true);
         },
         [](auto* p) { return p->UDAxisTickLength->Position() == 9 && p->CBGridCentered->Checked(); }},
        {"Minor", &TFormPlotAxis::TabMinor, [](TChartAxis* a) { a->SetMinorTickCount(6); },
         [](auto* p) { return p->UDMinorCount->Position() == 6; }},
        {"Position", &TFormPlotAxis::TabPosition,
         [](TChartAxis* a) {
             // The up-downs hold whole numbers: 10.4 is shown as 10 and 89.6 as 90, so the value
             // is rounded, not cut off.
             a->SetStartPosition(10.4);
             a->SetEndPosition(89.6);
             a->SetPosUnits(muPixels);
         },
         [](auto* p) {
             // LeftAxis is a standard axis, whose direction and side are given, so both switches
             // are closed.
             return p->UDStart->Position() == 10 && p->UDEnd->Position() == 90 && p->CBPosUnits->ItemIndex() == 1 &&
                    !p->CBHorizAxis->Enabled() && !p->CBOtherSide->Enabled();
         }},
    };
    for (const ShowCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TChart fresh(FForm);
        fresh.SetParent(FForm);
        // The axis is set before the page opens, so the check covers the filling of the controls
        // and not a later refresh.
        c.SetAxis(fresh.LeftAxis());
        TFormPlotAxis* page = Open(fresh.LeftAxis());
        ShowTab(page, page->*c.Tab);
        EXPECT_TRUE(c.ControlShows(page));
        delete page;
    }
}

TEST_F(AxisPageTest, TheListHoldsTheStandardAndCustomAxes) {
    TFormPlotAxis* page = Open(chart->BottomAxis());
    // The order of these six lines is relied on throughout: the tests below choose axes by index,
    // and custom axes begin at index 6.
    EXPECT_EQ(Lines(page), (std::vector<std::string>{"Left Axis", "Right Axis", "Top Axis", "Bottom Axis",
                                                     "Depth Right", "Depth Top"}));
    EXPECT_EQ(page->LBAxes->ItemIndex(), 3);
    EXPECT_FALSE(page->BDelete->Enabled());
    delete page;

    // The constructor enters the axis in the chart, so the result need not be kept; it turns up
    // below as "Custom 0".
    new TChartAxis(static_cast<TCustomAxisPanel*>(chart));
    auto* second = new TChartAxis(static_cast<TCustomAxisPanel*>(chart));
    page = Open(second);
    const std::vector<std::string> lines = Lines(page);
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[6], "Custom 0");
    EXPECT_EQ(lines[7], "Custom 1");
    EXPECT_EQ(page->LBAxes->ItemIndex(), 7);
    for (int i = 0; i < 8; ++i) {
        Choose(page, i);
        // The six standard axes cannot be deleted, so the button opens from index 6 on.
        EXPECT_EQ(page->BDelete->Enabled(), i >= 6) << i;
    }
    Choose(page, 2);
    EXPECT_EQ(page->TheAxis, chart->TopAxis());
    Choose(page, 4);
    // "Depth Right" is the chart's DepthAxis; the logarithmic switch is closed for it.
    EXPECT_EQ(page->TheAxis, chart->DepthAxis());
    EXPECT_FALSE(page->CBLogarithmic->Enabled());

    TStringList names;
    // With false the two depth axes are left out: four standard axes and two custom ones make 6,
    // and the first custom one moves up to index 4.
    PlotAddAxes(chart, &names, false);
    ASSERT_EQ(names.Count(), 6);
    EXPECT_EQ(names.Strings(3), "Bottom Axis");
    EXPECT_EQ(names.Strings(4), "Custom 0");
    // A null chart adds nothing and does not clear the names already there.
    PlotAddAxes(nullptr, &names, true);
    EXPECT_EQ(names.Count(), 6);
}

TEST_F(AxisPageTest, PlusAddsACustomAxisWhosePositionSwitchesAreOpen) {
    TFormPlotAxis* page = Open(chart->LeftAxis());
    // The new axis is appended behind the six standard ones and selected at once, which gives 7
    // lines and index 6.
    page->BAdd->Click();
    ASSERT_EQ(chart->CustomAxes()->Count(), 1);
    EXPECT_EQ(page->TheAxis, chart->CustomAxes()->Get(0));
    EXPECT_EQ(page->LBAxes->Items()->Count(), 7);
    EXPECT_EQ(page->LBAxes->ItemIndex(), 6);
    EXPECT_TRUE(page->BDelete->Enabled());
    ShowTab(page, page->TabPosition);
    EXPECT_TRUE(page->CBHorizAxis->Enabled());
    HorizontalListener listener;
    // The listener is attached before the switch is used; it must be told the axis that was
    // changed, not the page or the box.
    page->OnChangeHorizontal = TNotifyEvent(&listener, &HorizontalListener::Changed);
    page->CBHorizAxis->SetChecked(true);
    EXPECT_TRUE(chart->CustomAxes()->Get(0)->Horizontal());
    EXPECT_EQ(listener.Heard, chart->CustomAxes()->Get(0));
    // Once the axis is horizontal, the label alignment switch closes.
    EXPECT_FALSE(page->CBLabelAlign->Enabled());
}

// "-" clicked on a custom axis deletes it at once, with no question, and
// moves the series drawn on it back to the standard axes.
TEST_F(AxisPageTest, MinusDeletesTheAxisAndMovesItsSeriesBackToAStandardAxis) {
    auto* custom = new TChartAxis(static_cast<TCustomAxisPanel*>(chart));
    // The axis is used by one series as vertical and by the other as horizontal, so the deletion
    // has to clear both kinds of reference.
    s1->SetCustomVertAxis(custom);
    s2->SetCustomHorizAxis(custom);
    TFormPlotAxis* page = Open(custom);
    // Pending messages are handled first, so the page is laid out before the mouse is aimed at the
    // button.
    Application->ProcessMessages();
    ASSERT_TRUE(page->BDelete->Enabled());
    {
        ScriptedDialogs dialogs;   // nothing is asked
        ClickMiddle(page->BDelete);
    }
    EXPECT_EQ(chart->CustomAxes()->Count(), 0);
    EXPECT_EQ(chart->Axes()->Count(), 6);
    EXPECT_EQ(s1->CustomVertAxis(), nullptr);
    EXPECT_EQ(s1->VertAxis(), aLeftAxis);
    EXPECT_EQ(s1->GetVertAxis(), chart->LeftAxis());
    EXPECT_EQ(s2->CustomHorizAxis(), nullptr);
    EXPECT_EQ(s2->GetHorizAxis(), chart->BottomAxis());
    EXPECT_EQ(Lines(page).size(), 6u);
    // The deleted axis was the last line, index 6, so the selection falls back to the new last
    // one, index 5, "Depth Top", which cannot be deleted.
    EXPECT_EQ(page->LBAxes->ItemIndex(), 5);
    EXPECT_EQ(page->TheAxis, chart->DepthTopAxis());
    EXPECT_FALSE(page->BDelete->Enabled());
    // The chart still draws with the series back on the standard axes.
    std::unique_ptr<TBitmap> picture(chart->PlotCreateBitmap());
    EXPECT_NE(picture, nullptr);
}

TEST_F(AxisPageTest, IncrementTexts) {
    // An increment of 0 on a date-time axis reads as one second, 1/86400 of a day.
    EXPECT_EQ(GetIncrementText(FForm, 0, true, false, ""), TimeToStr(1.0 / 86400));
    // A day and a half is written as the whole days followed by the time of the rest: "1 " and
    // twelve hours.
    EXPECT_EQ(GetIncrementText(FForm, 1.5, true, false, ""), AnsiString("1 ") + TimeToStr(0.5));
    // The name of a standard step appears only with the exact flag; without it the same 7 days are
    // the plain number "7".
    EXPECT_EQ(GetIncrementText(FForm, 7, true, true, ""), "One Week");
    EXPECT_EQ(GetIncrementText(FForm, 7, true, false, ""), "7");
    // The format is not applied to a plain increment: 2500 gets no thousands separator, and 2.25
    // keeps both decimals under "0.0", so accepting the text again cannot change the value.
    EXPECT_EQ(GetIncrementText(FForm, 2500, false, false, "#,##0.###"), "2500");
    EXPECT_EQ(GetIncrementText(FForm, 2.5, false, false, "0.0"), "2.5");
    EXPECT_EQ(GetIncrementText(FForm, 2.25, false, false, "0.0"), "2.25");
}

TEST_F(AxisPageTest, IncrementDialogReadsDaysAndTimeAndRefusesAWord) {
    // The axis takes its date-time nature from the X values of its series, so this comes before
    // the page is opened.
    s1->XValues()->SetDateTime(true);
    TFormPlotAxis* page = Open(chart->BottomAxis());
    ASSERT_TRUE(chart->BottomAxis()->IsDateTime());
    ScriptedDialogs dialogs;
    dialogs.WhileModal("AxisIncrement", [&](TCustomForm* f) {
        auto* d = static_cast<TAxisIncrement*>(f);
        EXPECT_EQ(d->Caption(), "Desired Bottom Axis Increment");
        EXPECT_TRUE(d->CBExact->Visible());
        // Item 1 is the custom increment and item 0 a standard step; the increment of 0 is shown
        // as one second.
        EXPECT_EQ(d->RadioGroup1->ItemIndex(), 1);
        EXPECT_EQ(d->ECustom->Text(), TimeToStr(1.0 / 86400));
        {
            ScriptedDialogs boxes;
            boxes.AnswerMessageBox([](const TMessageBoxRequest& r) {
                // rfind with position 0 compares at the start of the text, so this checks the
                // prefix and leaves the reason after it free.
                EXPECT_EQ(std::string(r.Text.c_str()).rfind("Incorrect value. Reason: ", 0), 0u) << r.Text.c_str();
                return mrOk;
            });
            d->ECustom->SetText("weekly");
            d->BOk->Click();
        }
        // After a refusal the result stays mrNone, so the dialog remains open with the text still
        // there to be corrected.
        EXPECT_EQ(d->ModalResult(), mrNone);
        EXPECT_EQ(d->ECustom->Text(), "weekly");
        // Two days and six hours, 2 + 0.25, are read back as an increment of 2.25.
        d->ECustom->SetText(AnsiString("2 ") + TimeToStr(0.25));
        d->BOk->Click();
    });
    page->BIncre->Click();
    EXPECT_DOUBLE_EQ(chart->BottomAxis()->Increment(), 2.25);
    EXPECT_EQ(page->LAxisIncre->Caption(), AnsiString("2 ") + TimeToStr(0.25));
}

TEST_F(AxisPageTest, IncrementDialogStandardStepOfAnExactAxis) {
    s1->XValues()->SetDateTime(true);
    chart->BottomAxis()->SetIncrement(DateTimeStep[dtOneHour]);
    // With the exact flag the hour counts as a named step, which the page shows as "One Hour" and
    // the dialog finds in its list.
    chart->BottomAxis()->SetExactDateTime(true);
    TFormPlotAxis* page = Open(chart->BottomAxis());
    EXPECT_EQ(page->LAxisIncre->Caption(), "One Hour");
    ScriptedDialogs dialogs;
    dialogs.WhileModal("AxisIncrement", [&](TCustomForm* f) {
        auto* d = static_cast<TAxisIncrement*>(f);
        EXPECT_EQ(d->RadioGroup1->ItemIndex(), 0);
        // The steps are listed in enum order, so an item's index is the step itself.
        EXPECT_EQ(d->CBSteps->ItemIndex(), dtOneHour);
        EXPECT_FALSE(d->ECustom->Enabled());
        // A standard step leaves the custom field empty and closed, so the two ways of entry do
        // not contradict each other.
        EXPECT_EQ(d->ECustom->Text(), "");
        Pick(d->CBSteps, dtOneDay);
        d->BOk->Click();
    });
    page->BIncre->Click();
    EXPECT_DOUBLE_EQ(chart->BottomAxis()->Increment(), 1.0);
    EXPECT_TRUE(chart->BottomAxis()->ExactDateTime());
}

TEST_F(AxisPageTest, IncrementDialogSwitchesBetweenStandardAndCustom) {
    s1->XValues()->SetDateTime(true);
    chart->BottomAxis()->SetIncrement(0.3);
    TFormPlotAxis* page = Open(chart->BottomAxis());
    ScriptedDialogs dialogs;
    dialogs.WhileModal("AxisIncrement", [&](TCustomForm* f) {
        auto* d = static_cast<TAxisIncrement*>(f);
        // 0.3 of a day matches no standard step, so the dialog opens on the custom side.
        EXPECT_EQ(d->IStep, dtNone);
        EXPECT_EQ(d->RadioGroup1->ItemIndex(), 1);
        // Going to the standard side with no step known selects the first one and checks the exact
        // box.
        d->RadioGroup1->SetItemIndex(0);
        EXPECT_EQ(d->CBSteps->ItemIndex(), 0);
        EXPECT_TRUE(d->CBExact->Checked());
        EXPECT_FALSE(d->ECustom->Enabled());
        Pick(d->CBSteps, dtTwoHours);
        // Unchecking the exact box leads back to the custom side. The field shows 0.3, the
        // increment still in force, since the picked step has not been accepted yet.
        d->CBExact->SetChecked(false);
        EXPECT_EQ(d->RadioGroup1->ItemIndex(), 1);
        EXPECT_TRUE(d->ECustom->Enabled());
        EXPECT_FALSE(d->CBSteps->Enabled());
        EXPECT_EQ(d->ECustom->Text(), TimeToStr(0.3));
        // Coming back to the standard side finds the step picked before, two hours, and not the
        // first one again.
        d->RadioGroup1->SetItemIndex(0);
        EXPECT_EQ(d->CBSteps->ItemIndex(), dtTwoHours);
        d->BOk->Click();
    });
    page->BIncre->Click();
    EXPECT_DOUBLE_EQ(chart->BottomAxis()->Increment(), DateTimeStep[dtTwoHours]);
    EXPECT_TRUE(chart->BottomAxis()->ExactDateTime());
}

TEST_F(AxisPageTest, ThePageTakesBackItsMovedTabsWhenItGoes) {
    TFormPlotAxis* page = Open(chart->LeftAxis());
    auto* elsewhere = new TPanel(FForm);
    elsewhere->SetParent(FForm);
    // The tab control is moved to another parent, as a host does that shows the tabs without the
    // page around them.
    page->PageAxis->SetParent(elsewhere);
    delete page;
    // Deleting the page must take the moved tabs along; otherwise they would stay in the other
    // panel without the page that handles them.
    EXPECT_EQ(elsewhere->ControlCount(), 0);
}

TEST_F(AxisPageTest, IncrementDialogOfAPlainAxisTakesANumber) {
    TFormPlotAxis* page = Open(chart->LeftAxis());
    ScriptedDialogs dialogs;
    dialogs.WhileModal("AxisIncrement", [&](TCustomForm* f) {
        auto* d = static_cast<TAxisIncrement*>(f);
        // The exact box, the steps and the choice between them make sense for dates alone, so a
        // plain axis offers just the number.
        EXPECT_FALSE(d->CBExact->Visible());
        EXPECT_FALSE(d->CBSteps->Visible());
        EXPECT_FALSE(d->RadioGroup1->Visible());
        // A plain increment of 0 is shown as "0", not as one second as on a date-time axis.
        EXPECT_EQ(d->ECustom->Text(), "0");
        d->ECustom->SetText("12.5");
        d->BOk->Click();
    });
    page->BIncre->Click();
    EXPECT_DOUBLE_EQ(chart->LeftAxis()->Increment(), 12.5);
}

TEST_F(AxisPageTest, MaximumDialogSetsTheValueAndClearsAuto) {
    TFormPlotAxis* page = Open(chart->LeftAxis());
    EXPECT_TRUE(page->CBAutoMax->Checked());
    ScriptedDialogs dialogs;
    dialogs.WhileModal("AxisMaxMin", [&](TCustomForm* f) {
        auto* d = static_cast<TAxisMaxMin*>(f);
        EXPECT_EQ(d->Caption(), "Maximum Left Axis");
        EXPECT_EQ(d->Label1->Caption(), "Value:");
        // A plain value needs one field, EMaximum; the second one is hidden.
        EXPECT_FALSE(d->EMinimum->Visible());
        {
            ScriptedDialogs boxes;
            boxes.AnswerMessageBox(mrOk);
            d->EMaximum->SetText("lots");
            d->BitBtn1->Click();
        }
        // The refused word leaves the dialog open, so a number can be entered in the same run.
        EXPECT_EQ(d->ModalResult(), mrNone);
        d->EMaximum->SetText("250");
        d->BitBtn1->Click();
    });
    page->BAxisMax->Click();
    EXPECT_DOUBLE_EQ(chart->LeftAxis()->Maximum(), 250);
    // A maximum given by hand ends the automatic one, and the overall automatic box may not stay
    // checked either.
    EXPECT_FALSE(chart->LeftAxis()->AutomaticMaximum());
    EXPECT_FALSE(page->CBAutoMax->Checked());
    EXPECT_FALSE(page->CBAutomatic->Checked());
}

// The minimum/maximum dialog opens ready to take what the user types: its
// edit focused with the value selected, so typing replaces it and Return
// accepts the typed value.
TEST_F(AxisPageTest, MinMaxDialogTakesWhatIsTypedAtOnce) {
    struct Case {
        bool dateTime;
        bool maximum;
        const char* typed;
        double expected;
    };
    // The text is copied into a std::string because the cases keep a bare pointer to it; the
    // temporary returned by TimeToStr is gone after this statement.
    const std::string time = TimeToStr(0.5).c_str();
    for (const Case& c : {Case{false, true, "250", 250}, Case{false, false, "-4", -4},
                          Case{true, false, time.c_str(), 0.5}}) {
        SCOPED_TRACE(c.typed);
        s1->XValues()->SetDateTime(c.dateTime);
        TChartAxis* axis = c.dateTime ? chart->BottomAxis() : chart->LeftAxis();
        if (c.dateTime) {
            axis->SetAutomatic(false);
            // A minimum of 0.25 is under a day, so the dialog shows its time field alone and that
            // is where the typing goes.
            axis->SetMinMax(0.25, 100);
        }
        TFormPlotAxis* page = Open(axis);
        ScriptedDialogs dialogs;
        dialogs.WhileModal("AxisMaxMin", [&](TCustomForm* f) {
            // Messages are handled first, so the focus has arrived before it is checked and the
            // keys are sent.
            Application->ProcessMessages();
            auto* d = static_cast<TAxisMaxMin*>(f);
            // A plain value is edited in EMaximum for both limits; EMinimum holds the time part of
            // a date-time value.
            TEdit* edit = c.dateTime ? d->EMinimum : d->EMaximum;
            EXPECT_TRUE(edit->Focused());
            TypeKeys(c.typed);
            // Equality shows that the typed text replaced the old value: with the text not
            // selected, the old characters would still be there.
            EXPECT_EQ(edit->Text(), c.typed);
            PressKey(VK_RETURN, 13);
        });
        (c.maximum ? page->BAxisMax : page->BAxisMin)->Click();
        EXPECT_DOUBLE_EQ(c.maximum ? axis->Maximum() : axis->Minimum(), c.expected);
        delete page;
    }
}

// The minimum/maximum and increment dialogs open over the page that asks,
// wherever its window is, never at a spot of their own.
TEST_F(AxisPageTest, ValueDialogsOpenOnThePage) {
    // The form is moved away from the corner of the screen, so a dialog opened at a fixed spot
    // there falls outside the page.
    FForm->SetBounds(600, 400, 500, 400);
    TFormPlotAxis* page = Open(chart->LeftAxis());
    Settle();
    RECT r;
    // The page's rectangle is taken in screen coordinates, the ones the dialog's Left and Top are
    // compared in.
    GetWindowRect(page->Handle(), &r);
    struct Case {
        const char* dialog;
        // A pointer to member names the button, so one loop can click each of the three.
        TButton* TFormPlotAxis::*button;
    };
    for (const Case& c : {Case{"AxisMaxMin", &TFormPlotAxis::BAxisMax}, Case{"AxisMaxMin", &TFormPlotAxis::BAxisMin},
                          Case{"AxisIncrement", &TFormPlotAxis::BIncre}}) {
        SCOPED_TRACE(c.dialog);
        ScriptedDialogs dialogs;
        // The position is checked inside the script, so without this flag a dialog that did not
        // open would pass unnoticed.
        bool shown = false;
        dialogs.WhileModal(c.dialog, [&](TCustomForm* f) {
            shown = true;
            // The centre is compared and not the corners, so a dialog larger than the page still
            // counts as lying over it.
            const int x = f->Left() + f->Width() / 2, y = f->Top() + f->Height() / 2;
            EXPECT_TRUE(x >= r.left && x < r.right && y >= r.top && y < r.bottom)
                << "centre (" << x << ", " << y << ") outside the page (" << r.left << ", " << r.top << ")-(" << r.right
                << ", " << r.bottom << ")";
            f->SetModalResult(mrCancel);
        });
        (page->*c.button)->Click();
        EXPECT_TRUE(shown);
    }
}

TEST_F(AxisPageTest, MinimumDialogOfADateTimeAxisReadsDateAndTime) {
    s1->XValues()->SetDateTime(true);
    chart->BottomAxis()->SetAutomatic(false);
    chart->BottomAxis()->SetMinMax(0.25, 100);
    TFormPlotAxis* page = Open(chart->BottomAxis());
    ScriptedDialogs dialogs;
    dialogs.WhileModal("AxisMaxMin", [&](TCustomForm* f) {
        auto* d = static_cast<TAxisMaxMin*>(f);
        EXPECT_FALSE(d->EMaximum->Visible());  // under a day: time only
        // The minimum of 0.25 is six in the morning without a date, so the one visible field holds
        // a time.
        EXPECT_EQ(d->EMinimum->Text(), TimeToStr(0.25));
        d->EMinimum->SetText(TimeToStr(0.5));
        d->BitBtn1->Click();
    });
    page->BAxisMin->Click();
    EXPECT_DOUBLE_EQ(chart->BottomAxis()->Minimum(), 0.5);
}

// A date-time axis shows its minimum and maximum of a day or more as the
// date followed by the time, midnight included; under a day, the time alone.
TEST_F(AxisPageTest, ADateTimeAxisShowsItsLimitsAsDateAndTime) {
    s1->XValues()->SetDateTime(true);
    // The first pair has both limits with a date, 40 being midnight. In the second 0.25 is a time
    // alone and 3.5 a date with noon, so each limit is judged for itself.
    const struct {
        double Min, Max;
    } cases[] = {{2.25, 40}, {0.25, 3.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Max);
        chart->BottomAxis()->SetAutomatic(false);
        chart->BottomAxis()->SetMinMax(c.Min, c.Max);
        TFormPlotAxis* page = Open(chart->BottomAxis());
        ClickTab(page->TabScales);
        const auto shown = [](double v) { return v >= 1 ? DateToStr(v) + " " + TimeToStr(v) : TimeToStr(v); };
        EXPECT_EQ(page->LAxisMin->Caption(), shown(c.Min));
        EXPECT_EQ(page->LAxisMax->Caption(), shown(c.Max));
        delete page;
    }
}

TEST_F(AxisPageTest, LogBaseIgnoresOneAndZero) {
    // The base field is open on a logarithmic axis only, so the scale is switched before the page
    // opens.
    chart->LeftAxis()->SetLogarithmic(true);
    TFormPlotAxis* page = Open(chart->LeftAxis());
    EXPECT_TRUE(page->ELogBase->Enabled());
    // The text is applied as it changes. 1 and 0 cannot be a base, so the 10 in force stays until
    // the 2 arrives.
    page->ELogBase->SetText("1");
    EXPECT_EQ(chart->LeftAxis()->LogarithmicBase(), 10);
    page->ELogBase->SetText("0");
    EXPECT_EQ(chart->LeftAxis()->LogarithmicBase(), 10);
    page->ELogBase->SetText("2");
    EXPECT_EQ(chart->LeftAxis()->LogarithmicBase(), 2);
    page->LogE->SetChecked(true);
    EXPECT_EQ(chart->LeftAxis()->LogarithmicBase(), std::exp(1.0));
    EXPECT_TRUE(page->LogE->Checked());
    EXPECT_FALSE(page->LogE->Enabled());
}

// A click on "e" gives the axis the base e whatever the box showed: the box
// then reads checked and is disabled. On an axis already in base e the page
// opens with the box checked and enabled, and a click there must not leave it
// unchecked beside the base e it stands for.
TEST_F(AxisPageTest, TheEBoxClickedLeavesBaseECheckedAndDisabled) {
    const double e = std::exp(1.0);
    // The base e uses the same std::exp(1.0) that the checks expect, so the exact comparisons
    // below hold.
    for (double base : {2.0, e}) {
        SCOPED_TRACE(base);
        TChart fresh(FForm);
        fresh.SetParent(FForm);
        fresh.LeftAxis()->SetLogarithmic(true);
        fresh.LeftAxis()->SetLogarithmicBase(base);
        TFormPlotAxis* page = Open(fresh.LeftAxis());
        Settle();
        ASSERT_TRUE(page->LogE->Enabled());
        EXPECT_EQ(page->LogE->Checked(), base == e);
        // On the second pass the box is already checked, and a click by itself would clear it; the
        // page has to put the check back.
        ClickMiddle(page->LogE);
        EXPECT_EQ(fresh.LeftAxis()->LogarithmicBase(), e);
        EXPECT_EQ(page->ELogBase->Text(), FloatToStr(e));
        EXPECT_TRUE(page->LogE->Checked());
        EXPECT_FALSE(page->LogE->Enabled());
        delete page;
    }
}

// Typed and left with Tab: a base the axis refuses (1, 0) or text that is no
// number leaves the base in force, and the field shows it again.
TEST_F(AxisPageTest, ALogBaseRefusedShowsTheBaseInForceWhenLeft) {
    chart->LeftAxis()->SetLogarithmic(true);
    TFormPlotAxis* page = Open(chart->LeftAxis());
    Settle();
    ASSERT_TRUE(page->ELogBase->Enabled());
    // The rows share one axis, so each starts from the base the row before left: the second "0"
    // falls back to 2 and not to 10, and the last "1" to 2.5.
    const struct {
        const char* Typed;
        double Base;
        const char* Shown;
    } cases[] = {{"1", 10, "10"}, {"0", 10, "10"}, {"2", 2, "2"}, {"0", 2, "2"}, {"x", 2, "2"}, {"", 2, "2"},
                 {"2.5", 2.5, "2.5"}, {"1", 2.5, "2.5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        TypeOver(page->ELogBase, c.Typed);
        // While the field has the focus the typed text stays as it is; putting the base back this
        // early would get in the user's way.
        EXPECT_STREQ(page->ELogBase->Text().c_str(), c.Typed);
        // Leaving the field is what restores the base in force; the 9 is the character code of the
        // Tab key.
        PressKey(VK_TAB, 9);
        EXPECT_FALSE(page->ELogBase->Focused());
        EXPECT_EQ(chart->LeftAxis()->LogarithmicBase(), c.Base);
        EXPECT_STREQ(page->ELogBase->Text().c_str(), c.Shown);
    }
    // A base the axis itself refuses reaches the error display as typed, and
    // the field shows the base in force when left.
    ScriptedDialogs dialogs;
    int errors = 0;
    dialogs.AnswerMessageBox([&](const TMessageBoxRequest&) { ++errors; return mrOk; });
    TypeOver(page->ELogBase, "-3");
    // One box for two typed characters: "-" alone is no number and is passed over, and just the
    // complete "-3" reaches the axis.
    EXPECT_EQ(errors, 1);
    PressKey(VK_TAB, 9);
    // 2.5 is the last base accepted in the table above.
    EXPECT_EQ(chart->LeftAxis()->LogarithmicBase(), 2.5);
    EXPECT_STREQ(page->ELogBase->Text().c_str(), "2.5");
}

TEST_F(AxisPageTest, ARefusedLogarithmicScaleIsSwitchedOff) {
    // A value below zero has no logarithm, which makes the axis refuse the scale.
    s1->AddXY(20, -50);
    TFormPlotAxis* page = Open(chart->LeftAxis());
    // The refusal reaches the caller as an exception, so the page has to take back the axis, the
    // box and the base field while it passes through.
    EXPECT_ANY_THROW(page->CBLogarithmic->SetChecked(true));
    EXPECT_FALSE(chart->LeftAxis()->Logarithmic());
    EXPECT_FALSE(page->CBLogarithmic->Checked());
    EXPECT_FALSE(page->ELogBase->Enabled());
}

TEST_F(AxisPageTest, StartAndEndCannotCross) {
    chart->LeftAxis()->SetEndPosition(50);
    TFormPlotAxis* page = Open(chart->LeftAxis());
    ShowTab(page, page->TabPosition);
    // A start of 60 would lie beyond the end at 50, so the axis keeps 0 and the control returns to
    // it.
    page->UDStart->SetPosition(60);
    EXPECT_EQ(chart->LeftAxis()->StartPosition(), 0);
    EXPECT_EQ(page->UDStart->Position(), 0);
    page->UDStart->SetPosition(30);
    // 30 is a valid start, but an end equal to it would leave the axis no length, so equal
    // positions are refused as well.
    page->UDEnd->SetPosition(30);
    EXPECT_EQ(chart->LeftAxis()->EndPosition(), 50);
    EXPECT_EQ(page->UDEnd->Position(), 50);
}

TEST_F(AxisPageTest, ADateTimeAxisUnderADayOffersTimeFormats) {
    s1->XValues()->SetDateTime(true);
    chart->BottomAxis()->SetAutomatic(false);
    // Both limits lie under one day, so formats with a date would have nothing to show.
    chart->BottomAxis()->SetMinMax(0.1, 0.6);
    TFormPlotAxis* page = Open(chart->BottomAxis());
    ShowTab(page, page->TabLabels);
    EXPECT_EQ(page->LabelAxisFormat->Caption(), "DateTime For&mat:");
    std::vector<std::string> items;
    for (int i = 0; i < page->CBFormat->Items()->Count(); ++i)
        items.push_back(page->CBFormat->Items()->Strings(i).c_str());
    // The first two formats come from the regional settings, so they are compared with the
    // variables and not with fixed text.
    EXPECT_EQ(items, (std::vector<std::string>{ShortTimeFormat.c_str(), LongTimeFormat.c_str(), "hh:nn", "hh:nn:ss",
                                               "hh:nn:ss.zzz"}));
    EXPECT_EQ(page->CBFormat->Text(), ShortTimeFormat);
    // The combo also takes a format that is not in its list; it is written to the axis by the
    // handler called next.
    page->CBFormat->SetText("hh");
    page->CBFormat->OnChange(page->CBFormat);
    EXPECT_EQ(chart->BottomAxis()->DateTimeFormat(), "hh");
}

TEST_F(AxisPageTest, AutomaticBoxesRecomputeTheRange) {
    TFormPlotAxis* page = Open(chart->LeftAxis());
    // The overall box takes the automatic maximum along, and its own box follows.
    page->CBAutomatic->SetChecked(false);
    EXPECT_FALSE(chart->LeftAxis()->Automatic());
    EXPECT_FALSE(chart->LeftAxis()->AutomaticMaximum());
    EXPECT_FALSE(page->CBAutoMax->Checked());
    // Checking the box again recalculates the limit from the data: the highest of the ten points
    // is 9 * 10 = 90.
    page->CBAutoMax->SetChecked(true);
    EXPECT_TRUE(chart->LeftAxis()->AutomaticMaximum());
    EXPECT_DOUBLE_EQ(chart->LeftAxis()->Maximum(), 90);
    // This box and the one below act on all axes of the chart together, not on the axis chosen in
    // the list.
    page->CBShow->SetChecked(false);
    EXPECT_FALSE(chart->Axes()->Visible());
    page->CBAxisBeh->SetChecked(false);
    EXPECT_FALSE(chart->Axes()->Behind());
}

}  // namespace
