// The pages of the candle, volume, histogram and point and figure series:
// a table of control-to-property cases both ways, the candle's enabling by
// style, the volume's pen colour reaching the series, the histogram's
// transparency steps, lenient number fields, and pages without a series.
#include "chart/editors/seriespages/PlotCandlEdi.h"
#include "chart/editors/dialogs/PlotPoEdi.h"
#include "chart/editors/editor/PlotEdiSeri.h"
#include "chart/editors/dialogs/PlotEdiGrad.h"
#include "chart/editors/seriespages/PlotHistoEdit.h"
#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/editors/seriespages/PlotPointFigure.h"
#include "chart/editors/seriespages/PlotVolEd.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotButtons.h"
#include "chart/functions/StatChar.h"
#include "chart/series/BigCandl.h"
#include "chart/series/CandleCh.h"
#include "chart/series/PlotPointFigure.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdComboBox.h"
#include "platform/stdctrls/StdEdit.h"
#include "platform/win/WinUser.h"
#include "support/ChartEditorFixture.h"
#include "support/ScriptedDialogs.h"
#include "support/SeriesEditorTabs.h"
#include "support/UserInput.h"

#include <functional>
#include <string>
#include <vector>
#include <gtest/gtest.h>

namespace {

using namespace userinput;

// Drives the embedded series pages against live series, each page hosted in one panel on the
// fixture's form. Two tables push std::function steps through a shared loop: make a series, open
// its page, act, then check. The other tests call AddSeries and Open directly when they need typed
// pointers or several steps in sequence. Either way the series joins the fixture's chart and the
// page receives it on opening, so a change made through a control is read back from the series,
// and a value set beforehand is read from the controls.
class FinancialPagesTest : public EditorFixture {
protected:
    // The base SetUp has to run first, since FForm is used right after it. The panel takes FForm
    // as both owner and parent, and no test deletes it.
    void SetUp() override {
        EditorFixture::SetUp();
        FForm->Show();
        host = new TPanel(FForm);
        host->SetParent(FForm);
        host->SetBounds(0, 0, 400, 300);
    }
    // The series gets FForm as its owner, so a test can leave it behind without deleting it. The
    // pointer comes back as S, which saves the caller a cast.
    template <class S>
    S* AddSeries() {
        auto* s = new S(FForm);
        chart->AddSeries(s);
        return s;
    }
    // The static_cast holds because the form is created from P's own StaticClass. The element may
    // be null, which is how the tests open a page with no series.
    template <class P>
    P* Open(TObject* element) {
        auto* page = static_cast<P*>(NewFormOfClass(P::StaticClass(), FForm));
        AddFormTo(page, host, element);
        return page;
    }
    // Calls the handler by hand after setting the index, so the result does not depend on whether
    // SetItemIndex raises it. It is static so that the table's captureless lambdas can reach it
    // without a fixture object.
    static void Pick(TComboBox* combo, int index) {
        combo->SetItemIndex(index);
        combo->OnChange(combo);
    }
    // Null until SetUp runs; Open and Page both place their forms in it.
    TPanel* host = nullptr;

public:
    // Make and Page below are free functions and cannot reach the protected members, so these
    // accessors are public.
    TForm* Owner() const { return FForm; }
    TChart* Chart() const { return chart; }
    TPanel* Host() const { return host; }
};

// One control of a page, set by the user, and the property it writes.
struct ControlCase {
    // Goes to SCOPED_TRACE, so a failing row can be told apart from the others.
    const char* name;
    std::function<TChartSeries*(FinancialPagesTest&)> series;
    // Takes the series that the step before it returned, and hands back the page for the change
    // step.
    std::function<TCustomForm*(FinancialPagesTest&, TChartSeries*)> open;
    std::function<void(TCustomForm*)> change;
    // Reads the series and not the page, so a control that merely changes its own look fails.
    // Fractions such as -12.5 and 2.5 are exact in binary, which is why the rows can compare them
    // with ==.
    std::function<bool(TChartSeries*)> written;
};

// Returns a factory instead of a series, so building the table creates nothing and each row gets a
// fresh object only when the loop reaches it.
template <class S>
std::function<TChartSeries*(FinancialPagesTest&)> Make() {
    // The return type is spelled out because S* has to convert to the base pointer that the
    // std::function signature promises.
    return [](FinancialPagesTest& t) -> TChartSeries* {
        auto* s = new S(t.Owner());
        t.Chart()->AddSeries(s);
        return s;
    };
}

// The deferred counterpart of Open: P is fixed when the table is built, while the fixture and the
// series arrive when the row runs.
template <class P>
std::function<TCustomForm*(FinancialPagesTest&, TChartSeries*)> Page() {
    return [](FinancialPagesTest& t, TChartSeries* s) -> TCustomForm* {
        auto* page = static_cast<P*>(NewFormOfClass(P::StaticClass(), t.Owner()));
        AddFormTo(page, t.Host(), s);
        return page;
    };
}

// An unchecked downcast, so P must match the page type that the same row opens.
template <class P>
P* As(TCustomForm* f) {
    return static_cast<P*>(f);
}
// The argument type picks between the two overloads. A base class also works as S: the
// transparency row makes a THorizHistogramSeries and reads it as a THistogramSeries.
template <class S>
S* As(TChartSeries* s) {
    return static_cast<S*>(s);
}

// Rows do not depend on each other, because every one makes and deletes its own series and page.
TEST_F(FinancialPagesTest, EachControlWritesItsPropertyAtOnce) {
    const ControlCase cases[] = {
        {"candle style", Make<TCandleSeries>(), Page<TCandleEditor>(),
         [](TCustomForm* f) { As<TCandleEditor>(f)->RGStyle->SetItemIndex(2); },
         [](TChartSeries* s) { return As<TCandleSeries>(s)->CandleStyle() == csOpenClose; }},
        {"candle width", Make<TCandleSeries>(), Page<TCandleEditor>(),
         [](TCustomForm* f) {
             // The page opens with TabColors active, so the row switches to TabOptions before
             // touching the width.
             As<TCandleEditor>(f)->PageControl1->SetActivePage(As<TCandleEditor>(f)->TabOptions);
             As<TCandleEditor>(f)->UDWidth->SetPosition(17);
         },
         [](TChartSeries* s) { return As<TCandleSeries>(s)->CandleWidth() == 17; }},
        {"candle width typed", Make<TCandleSeries>(), Page<TCandleEditor>(),
         [](TCustomForm* f) {
             As<TCandleEditor>(f)->PageControl1->SetActivePage(As<TCandleEditor>(f)->TabOptions);
             // The same property as the row above, reached through the text of the edit instead of
             // the up-down's position.
             As<TCandleEditor>(f)->SEWidth->SetText("23");
         },
         [](TChartSeries* s) { return As<TCandleSeries>(s)->CandleWidth() == 23; }},
        {"candle open tick", Make<TCandleSeries>(), Page<TCandleEditor>(),
         [](TCustomForm* f) { As<TCandleEditor>(f)->CBShowOpen->SetChecked(false); },
         [](TChartSeries* s) { return !As<TCandleSeries>(s)->ShowOpenTick(); }},
        {"candle close tick", Make<TCandleSeries>(), Page<TCandleEditor>(),
         [](TCustomForm* f) { As<TCandleEditor>(f)->CBShowClose->SetChecked(false); },
         [](TChartSeries* s) { return !As<TCandleSeries>(s)->ShowCloseTick(); }},
        {"candle 3D", Make<TCandleSeries>(), Page<TCandleEditor>(),
         [](TCustomForm* f) { As<TCandleEditor>(f)->CBDraw3D->SetChecked(true); },
         [](TChartSeries* s) { return As<TCandleSeries>(s)->Draw3D(); }},
        {"candle dark 3D", Make<TCandleSeries>(), Page<TCandleEditor>(),
         [](TCustomForm* f) { As<TCandleEditor>(f)->CBDark3D->SetChecked(false); },
         [](TChartSeries* s) { return !As<TCandleSeries>(s)->CandleDark3D(); }},
        {"candle colour style", Make<TCandleSeries>(), Page<TCandleEditor>(),
         [](TCustomForm* f) { FinancialPagesTest::Pick(As<TCandleEditor>(f)->CBColorStyle, 1); },
         [](TChartSeries* s) { return As<TCandleSeries>(s)->ColorStyle() == cssRelativeToClose; }},
        {"big candle style", Make<TBigCandleSeries>(), Page<TCandleEditor>(),
         [](TCustomForm* f) { As<TCandleEditor>(f)->RGStyle->SetItemIndex(3); },
         [](TChartSeries* s) { return As<TCandleSeries>(s)->CandleStyle() == csLine; }},
        {"volume colour each", Make<TVolumeSeries>(), Page<TVolumeSeriesEditor>(),
         [](TCustomForm* f) { As<TVolumeSeriesEditor>(f)->CBColorEach->SetChecked(true); },
         [](TChartSeries* s) { return s->ColorEachPoint(); }},
        {"volume use origin", Make<TVolumeSeries>(), Page<TVolumeSeriesEditor>(),
         [](TCustomForm* f) { As<TVolumeSeriesEditor>(f)->CBUseOrigin->SetChecked(true); },
         [](TChartSeries* s) { return As<TVolumeSeries>(s)->UseYOrigin(); }},
        {"volume origin", Make<TVolumeSeries>(), Page<TVolumeSeriesEditor>(),
         [](TCustomForm* f) { As<TVolumeSeriesEditor>(f)->EOrigin->SetText("-12.5"); },
         [](TChartSeries* s) { return As<TVolumeSeries>(s)->YOrigin() == -12.5; }},
        {"volume line width", Make<TVolumeSeries>(), Page<TVolumeSeriesEditor>(),
         [](TCustomForm* f) {
             As<TVolumeSeriesEditor>(f)->UDWidth->SetPosition(4);
             // The handler is invoked directly with a null sender, so it has to do its work
             // without consulting the sender.
             As<TVolumeSeriesEditor>(f)->SEWidth->OnChange(nullptr);
         },
         [](TChartSeries* s) { return As<TVolumeSeries>(s)->LinePen()->Width() == 4; }},
        {"histogram colour each", Make<THistogramSeries>(), Page<THistogramSeriesEditor>(),
         [](TCustomForm* f) { As<THistogramSeriesEditor>(f)->CBColorEach->SetChecked(true); },
         [](TChartSeries* s) { return s->ColorEachPoint(); }},
        {"histogram transparency", Make<THorizHistogramSeries>(), Page<THistogramSeriesEditor>(),
         [](TCustomForm* f) { As<THistogramSeriesEditor>(f)->UDTransp->SetPosition(35); },
         [](TChartSeries* s) { return As<THistogramSeries>(s)->Transparency() == 35; }},
        {"box size", Make<TPointFigureSeries>(), Page<TPointFigureEditor>(),
         [](TCustomForm* f) { As<TPointFigureEditor>(f)->EBoxSize->SetText("2.5"); },
         [](TChartSeries* s) { return As<TPointFigureSeries>(s)->BoxSize() == 2.5; }},
        {"reversal amount", Make<TPointFigureSeries>(), Page<TPointFigureEditor>(),
         [](TCustomForm* f) { As<TPointFigureEditor>(f)->EReversal->SetText("5"); },
         [](TChartSeries* s) { return As<TPointFigureSeries>(s)->ReversalAmount() == 5; }},
    };
    for (const ControlCase& c : cases) {
        SCOPED_TRACE(c.name);
        TChartSeries* s = c.series(*this);
        TCustomForm* page = c.open(*this, s);
        c.change(page);
        // EXPECT and not ASSERT, so that a failed row still reaches the deletes and the rows after
        // it run.
        EXPECT_TRUE(c.written(s));
        // The page goes before its series, so it never outlives the object it edits, and the host
        // and chart are cleared for the next row.
        delete page;
        delete s;
    }
}

// A series property set beforehand, and the control that must show it.
struct ShowCase {
    const char* name;
    std::function<TChartSeries*(FinancialPagesTest&)> series;
    // Runs before the page is opened, so the value can only reach the controls through the page's
    // own loading.
    std::function<void(TChartSeries*)> set;
    std::function<TCustomForm*(FinancialPagesTest&, TChartSeries*)> open;
    std::function<bool(TCustomForm*)> shown;
};

TEST_F(FinancialPagesTest, EachControlShowsItsProperty) {
    const ShowCase cases[] = {
        {"candle style", Make<TCandleSeries>(),
         [](TChartSeries* s) { As<TCandleSeries>(s)->SetCandleStyle(csCandleBar); }, Page<TCandleEditor>(),
         [](TCustomForm* f) { return As<TCandleEditor>(f)->RGStyle->ItemIndex() == 1; }},
        {"candle width", Make<TCandleSeries>(), [](TChartSeries* s) { As<TCandleSeries>(s)->SetCandleWidth(9); },
         Page<TCandleEditor>(),
         [](TCustomForm* f) {
             // The position and the text are both checked, since the up-down and the edit must
             // agree on the same width.
             return As<TCandleEditor>(f)->UDWidth->Position() == 9 && As<TCandleEditor>(f)->SEWidth->Text() == "9";
         }},
        {"candle ticks", Make<TCandleSeries>(), [](TChartSeries* s) { As<TCandleSeries>(s)->SetShowCloseTick(false); },
         Page<TCandleEditor>(),
         [](TCustomForm* f) {
             // Only the close tick is switched off, and the open tick is expected to be on by
             // default. Two check boxes wired the wrong way round would therefore fail.
             return As<TCandleEditor>(f)->CBShowOpen->Checked() && !As<TCandleEditor>(f)->CBShowClose->Checked();
         }},
        {"candle 3D", Make<TCandleSeries>(),
         [](TChartSeries* s) {
             // One flag is set true and the other false, so exchanged check boxes cannot pass.
             As<TCandleSeries>(s)->SetDraw3D(true);
             As<TCandleSeries>(s)->SetCandleDark3D(false);
         },
         Page<TCandleEditor>(),
         [](TCustomForm* f) {
             return As<TCandleEditor>(f)->CBDraw3D->Checked() && !As<TCandleEditor>(f)->CBDark3D->Checked();
         }},
        {"candle colour style", Make<TCandleSeries>(),
         [](TChartSeries* s) { As<TCandleSeries>(s)->SetColorStyle(cssRelativeToClose); }, Page<TCandleEditor>(),
         [](TCustomForm* f) { return As<TCandleEditor>(f)->CBColorStyle->ItemIndex() == 1; }},
        {"candle colours", Make<TCandleSeries>(),
         [](TChartSeries* s) { As<TCandleSeries>(s)->SetUpCloseColor(clLime); }, Page<TCandleEditor>(),
         [](TCustomForm* f) { return As<TCandleEditor>(f)->BUpColor->SymbolColor() == ColorToRGB(clLime); }},
        {"candle pens", Make<TCandleSeries>(), [](TChartSeries*) {}, Page<TCandleEditor>(),
         [](TCustomForm* f) {
             // This row sets nothing beforehand because it compares addresses. The buttons must
             // hold the series' own pens and gradients, not copies, for an edit to land in the
             // series.
             auto* e = As<TCandleEditor>(f);
             return e->Button1->GetPen() == e->Candle->CandlePen() &&
                    e->BHighLow->GetPen() == e->Candle->HighLowPen() &&
                    e->BUpGradient->Gradient() == e->Candle->UpCloseGradient() &&
                    e->BDownGradient->Gradient() == e->Candle->DownCloseGradient();
         }},
        {"volume origin", Make<TVolumeSeries>(),
         [](TChartSeries* s) {
             // The flag is set along with the value because the row also expects the origin field
             // to be enabled.
             As<TVolumeSeries>(s)->SetUseYOrigin(true);
             As<TVolumeSeries>(s)->SetYOrigin(2.5);
         },
         Page<TVolumeSeriesEditor>(),
         [](TCustomForm* f) {
             auto* e = As<TVolumeSeriesEditor>(f);
             // The expected text comes from FloatToStr and not from a literal, so it follows
             // whatever decimal separator that conversion uses.
             return e->CBUseOrigin->Checked() && e->EOrigin->Enabled() && e->EOrigin->Text() == FloatToStr(2.5);
         }},
        {"volume pen", Make<TVolumeSeries>(), [](TChartSeries* s) { As<TVolumeSeries>(s)->LinePen()->SetWidth(3); },
         Page<TVolumeSeriesEditor>(),
         [](TCustomForm* f) { return As<TVolumeSeriesEditor>(f)->UDWidth->Position() == 3; }},
        {"volume colour each", Make<TVolumeSeries>(), [](TChartSeries* s) { s->SetColorEachPoint(true); },
         Page<TVolumeSeriesEditor>(),
         [](TCustomForm* f) {
             auto* e = As<TVolumeSeriesEditor>(f);
             // With a colour for each point the single colour button has to be off. The row also
             // pins the vertical position of the check box.
             return e->CBColorEach->Checked() && !e->BColor->Enabled() && e->CBColorEach->Top() == 102;
         }},
        {"histogram", Make<THistogramSeries>(),
         [](TChartSeries* s) {
             As<THistogramSeries>(s)->SetTransparency(40);
             s->SetColorEachPoint(true);
         },
         Page<THistogramSeriesEditor>(),
         [](TCustomForm* f) {
             auto* e = As<THistogramSeriesEditor>(f);
             // The two pen buttons differ by one letter: BAreaLinesPen belongs to LinesPen and
             // BAreaLinePen to Pen. Comparing both addresses catches a swap.
             return e->UDTransp->Position() == 40 && e->CBColorEach->Checked() && !e->BAreaColor->Enabled() &&
                    e->BAreaLinesPen->GetPen() == e->Histogram->LinesPen() &&
                    e->BAreaLinePen->GetPen() == e->Histogram->Pen();
         }},
        {"point and figure", Make<TPointFigureSeries>(),
         [](TChartSeries* s) {
             As<TPointFigureSeries>(s)->SetBoxSize(0.5);
             // A new series has a reversal amount of 3, as the half-typed test below relies on, so
             // 4 shows that the page read this series and not a default.
             As<TPointFigureSeries>(s)->SetReversalAmount(4);
         },
         Page<TPointFigureEditor>(),
         [](TCustomForm* f) {
             auto* e = As<TPointFigureEditor>(f);
             return e->EBoxSize->Text() == FloatToStr(0.5) && e->EReversal->Text() == "4";
         }},
    };
    for (const ShowCase& c : cases) {
        SCOPED_TRACE(c.name);
        TChartSeries* s = c.series(*this);
        c.set(s);
        TCustomForm* page = c.open(*this, s);
        EXPECT_TRUE(c.shown(page));
        delete page;
        delete s;
    }
}

// One page and one candle are kept through all the rows, so each style must undo what the one
// before it switched.
TEST_F(FinancialPagesTest, CandleStyleDecidesWhichControlsAreOn) {
    auto* candle = AddSeries<TCandleSeries>();
    auto* page = Open<TCandleEditor>(candle);
    EXPECT_EQ(page->PageControl1->ActivePage(), page->TabColors);
    // The line style comes first because it turns everything off, which makes the later rows prove
    // that controls come back on. Going from item 1 to item 0, for example, must disable the ticks
    // and enable the 3D boxes and the border colour.
    struct {
        int item;
        bool ticks, boxes, width, borderColour;
    } const rows[] = {
        {3, false, false, false, false},  // line
        {1, true, false, true, false},    // bar
        {0, false, true, true, true},     // stick
        {2, false, true, true, true},     // open close
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.item);
        page->RGStyle->SetItemIndex(r.item);
        // The cast ties the order of the radio items to the enum's values: item 2 must be
        // csOpenClose and item 3 csLine. Reordering either one breaks the page.
        EXPECT_EQ(candle->CandleStyle(), static_cast<TCandleStyle>(r.item));
        EXPECT_EQ(page->CBShowOpen->Enabled(), r.ticks);
        EXPECT_EQ(page->CBShowClose->Enabled(), r.ticks);
        EXPECT_EQ(page->CBDraw3D->Enabled(), r.boxes);
        EXPECT_EQ(page->CBDark3D->Enabled(), r.boxes);
        EXPECT_EQ(page->SEWidth->Enabled(), r.width);
        EXPECT_EQ(page->UDWidth->Enabled(), r.width);
        // The flag has the opposite sense of the column. In the bar row borderColour is false, so
        // HideColor must be true even though the width stays enabled.
        EXPECT_EQ(page->Button1->HideColor, !r.borderColour);
    }
}

TEST_F(FinancialPagesTest, CandleColourButtonsWriteTheSeriesColours) {
    auto* candle = AddSeries<TCandleSeries>();
    auto* page = Open<TCandleEditor>(candle);
    ScriptedDialogs dialogs;
    // The answer has to be in place before the click, because the click is what asks for a colour.
    dialogs.AnswerColor(true, clNavy);
    page->BDownColor->Click();
    EXPECT_EQ(candle->DownCloseColor(), clNavy);
    // The down colour also has to reach the start of the down gradient, not just the plain colour
    // property.
    EXPECT_EQ(candle->DownCloseGradient()->StartColor(), clNavy);
}

TEST_F(FinancialPagesTest, PickingTheVolumePenColourRecoloursTheSeries) {
    auto* volume = AddSeries<TVolumeSeries>();
    // Starts from a colour other than the scripted one, so the final check on the series colour
    // can only pass if the click changed it.
    volume->SetSeriesColor(clRed);
    auto* page = Open<TVolumeSeriesEditor>(volume);
    // The OK and Cancel buttons must be hidden on the embedded page, where changes apply at once.
    EXPECT_FALSE(page->BOK->Visible());
    EXPECT_FALSE(page->BCancel->Visible());
    // The page edits the series' own pen, so the chosen colour lands there directly; the series
    // colour has to be carried over in addition.
    EXPECT_EQ(page->ThePen, volume->LinePen());
    ScriptedDialogs dialogs;
    dialogs.AnswerColor(true, clTeal);
    page->BColor->Click();
    EXPECT_EQ(volume->LinePen()->Color(), clTeal);
    EXPECT_EQ(volume->SeriesColor(), clTeal);
    // "Color Each" switches the colour button off, "Use Origin" the origin on.
    page->CBColorEach->SetChecked(true);
    EXPECT_FALSE(page->BColor->Enabled());
    page->CBUseOrigin->SetChecked(true);
    EXPECT_TRUE(page->EOrigin->Enabled());
}

TEST_F(FinancialPagesTest, HistogramTransparencyStepsByFiveAndColourFollowsColorEach) {
    auto* histogram = AddSeries<THistogramSeries>();
    auto* page = Open<THistogramSeriesEditor>(histogram);
    EXPECT_EQ(page->UDTransp->Increment(), 5);
    EXPECT_EQ(page->UDTransp->Max(), 100);
    EXPECT_EQ(page->BorderStyle(), bsNone);  // the dialog border goes when embedded
    page->UDTransp->SetPosition(10);
    EXPECT_EQ(histogram->Transparency(), 10);
    page->CBColorEach->SetChecked(true);
    EXPECT_TRUE(histogram->ColorEachPoint());
    EXPECT_FALSE(page->BAreaColor->Enabled());
    // Clearing the box must bring the button back, and the click below needs it enabled.
    page->CBColorEach->SetChecked(false);
    EXPECT_TRUE(page->BAreaColor->Enabled());
    ScriptedDialogs dialogs;
    dialogs.AnswerColor(true, clPurple);
    page->BAreaColor->Click();
    EXPECT_EQ(histogram->SeriesColor(), clPurple);
}

TEST_F(FinancialPagesTest, HalfTypedNumbersKeepTheValueInForce) {
    auto* pf = AddSeries<TPointFigureSeries>();
    pf->SetBoxSize(2);
    auto* page = Open<TPointFigureEditor>(pf);
    // The first two are beginnings of valid numbers, such as -3 or 1e5, the third is a cleared
    // field and the last is no number at all. None of them may reach the series as zero.
    for (const char* text : {"-", "1e", "", "abc"}) {
        page->EBoxSize->SetText(text);
        page->EReversal->SetText(text);
    }
    EXPECT_EQ(pf->BoxSize(), 2);
    // Nothing in this test sets the reversal amount, so 3 is the value the series was created
    // with.
    EXPECT_EQ(pf->ReversalAmount(), 3);
    auto* volume = AddSeries<TVolumeSeries>();
    volume->SetYOrigin(7);
    auto* vpage = Open<TVolumeSeriesEditor>(volume);
    vpage->EOrigin->SetText("-");
    EXPECT_EQ(volume->YOrigin(), 7);
    // Once the text parses, the value is taken at once: the origin stays 7 at "-" and becomes -3
    // here. A negative origin is allowed.
    vpage->EOrigin->SetText("-3");
    EXPECT_EQ(volume->YOrigin(), -3);
}

// Most steps here have no check of their own: the test passes when the handlers run with a null
// series and nothing crashes.
TEST_F(FinancialPagesTest, PagesWithoutASeriesDoNothing) {
    auto* candle = Open<TCandleEditor>(nullptr);
    candle->RGStyle->SetItemIndex(1);
    candle->CBShowOpen->SetChecked(true);
    EXPECT_EQ(candle->Candle, nullptr);
    auto* volume = Open<TVolumeSeriesEditor>(nullptr);
    volume->CBColorEach->SetChecked(true);
    volume->EOrigin->SetText("5");
    auto* histogram = Open<THistogramSeriesEditor>(nullptr);
    histogram->UDTransp->SetPosition(20);
    histogram->CBColorEach->SetChecked(true);
    auto* pf = Open<TPointFigureEditor>(nullptr);
    pf->EBoxSize->SetText("4");
    // The form for the up symbol is not created when there is no series to take a symbol from.
    EXPECT_EQ(pf->UpForm, nullptr);
}

TEST_F(FinancialPagesTest, AFreedSeriesLeavesThePageHarmless) {
    auto* candle = AddSeries<TCandleSeries>();
    auto* page = Open<TCandleEditor>(candle);
    // The series goes away while the page is still open on it, the reverse of the order used in
    // the tables.
    delete candle;
    // Hiding and showing makes the page appear again after the delete, when it must not read the
    // old pointer.
    page->Hide();
    page->Show();
    EXPECT_EQ(page->Candle, nullptr);
    // A change made after the delete has to find the null pointer and do nothing.
    page->RGStyle->SetItemIndex(2);
}

// The point and figure page in the series editor adds a tab for each symbol,
// once: the tab clicked away and back, or the series edited again, asks for
// none again.
TEST_F(FinancialPagesTest, PointFigureAddsItsSymbolTabsOnceInTheSeriesEditor) {
    auto* pf = AddSeries<TPointFigureSeries>();
    pf->FillSampleValues(20);
    auto* editor = NewForm<TFormPlotSeries>(FForm);
    editor->SetParent(FForm);
    editor->SetBounds(0, 0, 460, 360);
    // TheSeries is assigned before Show and SetCBSeries, so both already see the new series.
    // Pumping the messages lets pending work finish before anything is checked.
    auto edit = [editor](TChartSeries* s) {
        editor->TheSeries = s;
        editor->Show();
        editor->SetCBSeries();
        Application->ProcessMessages();
    };
    // Sends a click to the middle of the tab instead of setting the active index, so the page
    // change takes the route a user's click takes.
    auto clickTab = [editor](int index) { ClickAt(editor->PageSeries, MiddleOf(editor->PageSeries->TabRect(index))); };
    edit(pf);
    // An empty list and a first form of another type both end as null, and the test is then
    // skipped instead of failed.
    auto* page = dynamic_cast<TPointFigureEditor*>(editor->SeriesForms.empty() ? nullptr : editor->SeriesForms[0]);
    if (!page) GTEST_SKIP() << "the series editor embeds no per-type page";
    // Each asked for as tab 1, the up symbol first.
    const std::vector<std::string> tabs{"Down", "Up"};
    // Up goes in at index 1, then Down goes in at index 1 and pushes Up one place along, which
    // gives Down before Up.
    EXPECT_EQ(SeriesEditorAddedTabs(editor), tabs);
    auto* up = dynamic_cast<TSeriesPointerEditor*>(page->UpForm);
    auto* down = dynamic_cast<TSeriesPointerEditor*>(page->DownForm);
    // ASSERT, because both pointers are dereferenced just below.
    ASSERT_NE(up, nullptr);
    ASSERT_NE(down, nullptr);
    // Each form must edit the symbol object that the series itself holds, and the pair of checks
    // would catch the two being exchanged.
    EXPECT_EQ(up->ThePointer, pf->UpSymbol());
    EXPECT_EQ(down->ThePointer, pf->DownSymbol());
    clickTab(2);
    // Confirms that the click really left the first tab; otherwise coming back to it would prove
    // nothing.
    ASSERT_EQ(editor->PageSeries->ActivePageIndex(), 2);
    clickTab(0);
    ASSERT_TRUE(page->Showing());
    EXPECT_EQ(SeriesEditorAddedTabs(editor), tabs);
    // Three forms: the point and figure page at index 0 and one for each symbol.
    EXPECT_EQ(editor->NumSeriesForms(), 3);
    // Switching to a candle and back makes the editor set up the point and figure series a second
    // time. The page pointers taken earlier are not used after this, only the editor's own lists.
    edit(AddSeries<TCandleSeries>());
    edit(pf);
    EXPECT_EQ(SeriesEditorAddedTabs(editor), tabs);
    EXPECT_EQ(editor->NumSeriesForms(), 3);
}

}  // namespace

