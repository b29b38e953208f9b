// The option pages of the functions: a table of control-to-property cases
// both ways (written only when applied), the compression modes, the volume
// lists of the on balance volume and close location value pages, lenient
// and strict number fields (a bad field stops Apply where it stands, the
// fields before it written), and the ADX and custom function pages that make
// the function on Apply. The last tests open the chart editor on a series'
// data source and drive a page in its "Options" tab by clicks and keys.
#include "chart/editors/functionpages/PlotADXFuncEditor.h"
#include "chart/editors/functionpages/PlotAvgFuncEditor.h"
#include "chart/editors/functionpages/PlotBollingerEditor.h"
#include "chart/editors/functionpages/PlotCCIFunction.h"
#include "chart/editors/functionpages/PlotCLVFunction.h"
#include "chart/editors/functionpages/PlotCompressOHLC.h"
#include "chart/editors/functionpages/PlotCustomFuncEditor.h"
#include "chart/editors/functionpages/PlotExpAveFuncEdit.h"
#include "chart/editors/editor/Editchar.h"
#include "chart/editors/editor/PlotEdiSeri.h"
#include "chart/editors/editor/PlotEditCha.h"
#include "chart/editors/editor/PlotFuncEdit.h"
#include "chart/editors/editor/PlotUnits.h"
#include "chart/editors/functionpages/PlotMACDFuncEdit.h"
#include "chart/editors/functionpages/PlotMovAveFuncEdit.h"
#include "chart/editors/functionpages/PlotOBVFunction.h"
#include "chart/editors/functionpages/PlotPVOFunction.h"
#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/editors/functionpages/PlotRMSFuncEdit.h"
#include "chart/editors/functionpages/PlotSmoothFuncEdit.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotButtons.h"
#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotFunctions.h"
#include "chart/functions/PlotCCIFunction.h"
#include "chart/functions/PlotCLVFunction.h"
#include "chart/functions/PlotCompressOHLC.h"
#include "chart/functions/PlotOBVFunction.h"
#include "chart/functions/PlotPVOFunction.h"
#include "chart/functions/PlotSpline.h"
#include "chart/functions/StatChar.h"
#include "chart/series/CandleCh.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdComboBox.h"
#include "platform/stdctrls/StdEdit.h"
#include "platform/win/WinUser.h"
#include "support/ChartEditorFixture.h"
#include "support/ScriptedDialogs.h"
#include "support/UserInput.h"

#include <functional>
#include <string>
#include <vector>
#include <gtest/gtest.h>

namespace {

using namespace userinput;

// Base for the option page tests. It puts a panel on the shown chart form and gives helpers that
// create a page in that panel, bind it to a function and load it. Tests then change the page's
// controls directly, call ApplyFormChanges and look at the function.
class FunctionPagesTest : public EditorFixture {
protected:
    void SetUp() override {
        // The base goes first because it supplies FForm, which both owns the panel and is its
        // parent.
        EditorFixture::SetUp();
        FForm->Show();
        host = new TPanel(FForm);
        host->SetParent(FForm);
        host->SetBounds(0, 0, 400, 300);
    }
    // An option page bound to Function, loaded as the function page loads it.
    template <class P>
    P* Load(TPlotFunction* Function) {
        // The cast is unchecked, so P must be the class whose StaticClass is passed. The form owns
        // the page, so tests that use Load need not delete it.
        auto* page = static_cast<P*>(NewFormOfClass(P::StaticClass(), FForm));
        AddFormTo(page, host, Function);
        // SetFunction takes no argument and works on TheFunction, so the field must be set before
        // the call.
        page->TheFunction = Function;
        page->SetFunction();
        return page;
    }
    // Creates a function and makes it the function of Series. Tests that depend on the series use
    // this, such as the volume lists that leave out the function's own series. Other tests pass a
    // loose function straight to Load.
    template <class F>
    F* Attach(TChartSeries* Series) {
        auto* f = new F(FForm);
        Series->SetFunction(f);
        return f;
    }
    // Chooses an item as a user would. Setting ItemIndex from code does not raise OnChange, so the
    // handler is called by hand; without that, a page that reacts to the choice, such as the
    // compression page switching its mode, would not notice it. Static, so the table lambdas can
    // call it without capturing the fixture.
    static void Pick(TComboBox* combo, int index) {
        combo->SetItemIndex(index);
        combo->OnChange(combo);
    }
    TPanel* host = nullptr;

public:
    TLineSeries* Series() const { return s1; }
    TForm* Owner() const { return FForm; }
    TPanel* Host() const { return host; }
};

// Unchecked downcasts that keep the table rows short. The argument type selects the overload, page
// or function. The class named must be the one the row creates, because nothing verifies it at run
// time.
template <class P>
P* As(TBaseFunctionEditor* f) {
    return static_cast<P*>(f);
}
template <class F>
F* As(TPlotFunction* f) {
    return static_cast<F*>(f);
}

// One page, its function, the user's change, and what Apply must write.
struct ApplyCase {
    // Shown by SCOPED_TRACE, so a failure inside the shared loop tells which row it came from.
    const char* name;
    TClass page;
    // Makes a fresh function for the row, with any starting values already set. The loop deletes
    // it when the row is done.
    std::function<TPlotFunction*(TComponent*)> make;
    std::function<void(TBaseFunctionEditor*)> change;
    // Returns true when the function holds what the change should have led to after Apply.
    std::function<bool(TPlotFunction*)> written;
};

// Builds a factory for functions of class F, with an optional step that prepares each new one.
// Rows that start from a plain function call it without an argument.
template <class F>
std::function<TPlotFunction*(TComponent*)> Make(std::function<void(F*)> set = {}) {
    // The preparing step is captured by value, because the factory is stored in the table and runs
    // long after Make has returned.
    return [set](TComponent* owner) -> TPlotFunction* {
        auto* f = new F(owner);
        // Calling an empty std::function throws, so a row without a preparing step has to skip the
        // call.
        if (set) set(f);
        return f;
    };
}

// Each row makes a function and a page, changes the page, applies and asks the function. Two rows
// pin down how text is read: "1,234" typed as a period must arrive as 1234, and "abc" in the CCI
// constant must leave the 0.03 set beforehand and raise nothing.
TEST_F(FunctionPagesTest, ApplyWritesEachControlIntoTheFunction) {
    const ApplyCase cases[] = {
        {"average nulls", TAverageFuncEditor::StaticClass(), Make<TAveragePlotFunction>(),
         [](TBaseFunctionEditor* p) { As<TAverageFuncEditor>(p)->CBNulls->SetChecked(false); },
         [](TPlotFunction* f) { return !As<TAveragePlotFunction>(f)->IncludeNulls(); }},
        {"rms complete", TRMSFuncEditor::StaticClass(), Make<TRMSFunction>(),
         [](TBaseFunctionEditor* p) { As<TRMSFuncEditor>(p)->CBComplete->SetChecked(true); },
         [](TPlotFunction* f) { return As<TRMSFunction>(f)->Complete(); }},
        {"std deviation complete", TRMSFuncEditor::StaticClass(), Make<TStdDeviationFunction>(),
         [](TBaseFunctionEditor* p) { As<TRMSFuncEditor>(p)->CBComplete->SetChecked(true); },
         [](TPlotFunction* f) { return As<TStdDeviationFunction>(f)->Complete(); }},
        {"moving period", TMovAveFuncEditor::StaticClass(), Make<TMovingAverageFunction>(),
         [](TBaseFunctionEditor* p) { As<TMovAveFuncEditor>(p)->UpDown1->SetPosition(12); },
         [](TPlotFunction* f) { return f->Period() == 12; }},
        {"moving period typed", TMovAveFuncEditor::StaticClass(), Make<TMovingAverageFunction>(),
         [](TBaseFunctionEditor* p) { As<TMovAveFuncEditor>(p)->Edit1->SetText("1,234"); },
         [](TPlotFunction* f) { return f->Period() == 1234; }},
        {"moving weighted by index", TMovAveFuncEditor::StaticClass(), Make<TMovingAverageFunction>(),
         [](TBaseFunctionEditor* p) { FunctionPagesTest::Pick(As<TMovAveFuncEditor>(p)->CBStyle, 2); },
         [](TPlotFunction* f) {
             // Style item 2 stands for weighting by index alone, so Apply must set that flag and
             // leave the plain one off.
             return !As<TMovingAverageFunction>(f)->Weighted() && As<TMovingAverageFunction>(f)->WeightedIndex();
         }},
        {"moving both flags", TMovAveFuncEditor::StaticClass(),
         Make<TMovingAverageFunction>([](TMovingAverageFunction* f) {
             // A function can carry both flags, but the style list can show just one choice.
             // Loading shows item 1 in that case, as the loading table checks, so an Apply without
             // any change keeps Weighted and clears WeightedIndex.
             f->SetWeighted(true);
             f->SetWeightedIndex(true);
         }),
         [](TBaseFunctionEditor*) {},
         [](TPlotFunction* f) {
             return As<TMovingAverageFunction>(f)->Weighted() && !As<TMovingAverageFunction>(f)->WeightedIndex();
         }},
        {"exp weight", TExpAveFuncEditor::StaticClass(), Make<TExpAverageFunction>(),
         [](TBaseFunctionEditor* p) { As<TExpAveFuncEditor>(p)->Edit1->SetText(FloatToStr(0.75)); },
         [](TPlotFunction* f) { return As<TExpAverageFunction>(f)->Weight() == 0.75; }},
        {"macd periods", TMACDFuncEditor::StaticClass(), Make<TMACDFunction>(),
         [](TBaseFunctionEditor* p) {
             // Three different numbers, so that a page writing one field into another's property
             // would fail the row.
             As<TMACDFuncEditor>(p)->UpDown1->SetPosition(30);
             As<TMACDFuncEditor>(p)->UpDown2->SetPosition(10);
             As<TMACDFuncEditor>(p)->UpDown3->SetPosition(7);
         },
         [](TPlotFunction* f) {
             return f->Period() == 30 && As<TMACDFunction>(f)->Period2() == 10 && As<TMACDFunction>(f)->Period3() == 7;
         }},
        {"bollinger", TBollingerFuncEditor::StaticClass(), Make<TBollingerFunction>(),
         [](TBaseFunctionEditor* p) {
             As<TBollingerFuncEditor>(p)->UpDown1->SetPosition(15);
             // A new function has Exponential on, as the loading table shows, so unchecking the
             // box is a real change.
             As<TBollingerFuncEditor>(p)->CheckBox1->SetChecked(false);
             As<TBollingerFuncEditor>(p)->Edit1->SetText(FloatToStr(1.5));
         },
         [](TPlotFunction* f) {
             return f->Period() == 15 && !As<TBollingerFunction>(f)->Exponential() &&
                    As<TBollingerFunction>(f)->Deviation() == 1.5;
         }},
        {"smoothing", TSmoothFuncEditor::StaticClass(), Make<TSmoothingFunction>(),
         [](TBaseFunctionEditor* p) {
             As<TSmoothFuncEditor>(p)->CBInterp->SetChecked(false);
             As<TSmoothFuncEditor>(p)->UpDown1->SetPosition(9);
         },
         [](TPlotFunction* f) {
             return !As<TSmoothingFunction>(f)->Interpolate() && As<TSmoothingFunction>(f)->Factor() == 9;
         }},
        {"volume oscillator", TPVOFuncEditor::StaticClass(), Make<TPVOFunction>(),
         [](TBaseFunctionEditor* p) {
             As<TPVOFuncEditor>(p)->UDPeriod->SetPosition(5);
             As<TPVOFuncEditor>(p)->UDPeriod2->SetPosition(40);
             As<TPVOFuncEditor>(p)->CBPercent->SetChecked(false);
         },
         [](TPlotFunction* f) {
             return f->Period() == 5 && As<TPVOFunction>(f)->Period2() == 40 && !As<TPVOFunction>(f)->Percentage();
         }},
        {"cci", TCCIFuncEditor::StaticClass(), Make<TCCIFunction>(),
         [](TBaseFunctionEditor* p) {
             // FloatToStr writes the decimal separator of the current locale, which the page
             // expects when it reads the field back. The row compares for equality, so the text
             // must convert to the same double as the literal 0.02.
             As<TCCIFuncEditor>(p)->EConst->SetText(FloatToStr(0.02));
             As<TCCIFuncEditor>(p)->UDPeriod->SetPosition(14);
         },
         [](TPlotFunction* f) { return As<TCCIFunction>(f)->Constant() == 0.02 && f->Period() == 14; }},
        {"cci constant no number", TCCIFuncEditor::StaticClass(),
         Make<TCCIFunction>([](TCCIFunction* f) { f->SetConstant(0.03); }),
         [](TBaseFunctionEditor* p) { As<TCCIFuncEditor>(p)->EConst->SetText("abc"); },
         [](TPlotFunction* f) { return As<TCCIFunction>(f)->Constant() == 0.03; }},
        {"clv accumulate", TCLVFuncEditor::StaticClass(), Make<TCLVFunction>(),
         [](TBaseFunctionEditor* p) { As<TCLVFuncEditor>(p)->CBAccumulate->SetChecked(false); },
         [](TPlotFunction* f) { return !As<TCLVFunction>(f)->Accumulate(); }},
    };
    // Every row gets its own page and function, so no state passes from one to the next. The check
    // is an EXPECT, so a failing row still reaches its deletes and the later rows run.
    for (const ApplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        TPlotFunction* f = c.make(FForm);
        // The page class is known only at run time here, so the loop repeats the steps of Load
        // without its template parameter.
        auto* page = static_cast<TBaseFunctionEditor*>(NewFormOfClass(c.page, FForm));
        AddFormTo(page, host, f);
        page->TheFunction = f;
        page->SetFunction();
        c.change(page);
        page->ApplyFormChanges();
        EXPECT_TRUE(c.written(f));
        // The page goes before the function because it still points to it. Both are owned by the
        // form, and a component deleted early takes itself off its owner's list, so the form does
        // not free them again.
        delete page;
        delete f;
    }
}

// A function set beforehand, and the controls that must show it.
struct LoadCase {
    const char* name;
    TClass page;
    std::function<TPlotFunction*(TComponent*)> make;
    // Returns true when the controls show the function's values. It receives just the page; rows
    // that compare pens reach the function through the page's TheFunction.
    std::function<bool(TBaseFunctionEditor*)> shown;
};

// Checks the direction from function to controls. Rows that leave a property alone also pin down
// its starting value, for instance that Exponential and Interpolate are on in a new function.
TEST_F(FunctionPagesTest, LoadingShowsTheFunction) {
    const LoadCase cases[] = {
        {"average", TAverageFuncEditor::StaticClass(),
         Make<TAveragePlotFunction>([](TAveragePlotFunction* f) { f->SetIncludeNulls(false); }),
         [](TBaseFunctionEditor* p) { return !As<TAverageFuncEditor>(p)->CBNulls->Checked(); }},
        {"std deviation", TRMSFuncEditor::StaticClass(),
         Make<TStdDeviationFunction>([](TStdDeviationFunction* f) { f->SetComplete(true); }),
         [](TBaseFunctionEditor* p) { return As<TRMSFuncEditor>(p)->CBComplete->Checked(); }},
        {"moving", TMovAveFuncEditor::StaticClass(), Make<TMovingAverageFunction>([](TMovingAverageFunction* f) {
             // The period is a floating point number but the up-down holds whole ones, so it is
             // rounded to the nearest: 6.6 shows as 7 here, and 20.4 as 20 in the MACD row.
             f->SetPeriod(6.6);
             f->SetWeighted(true);
             f->SetWeightedIndex(true);
         }),
         [](TBaseFunctionEditor* p) {
             // With both flags set, the plain weighting wins and the list shows item 1; item 2
             // appears only for WeightedIndex without Weighted.
             return As<TMovAveFuncEditor>(p)->UpDown1->Position() == 7 &&
                    As<TMovAveFuncEditor>(p)->CBStyle->ItemIndex() == 1;
         }},
        {"moving by index", TMovAveFuncEditor::StaticClass(),
         Make<TMovingAverageFunction>([](TMovingAverageFunction* f) { f->SetWeightedIndex(true); }),
         [](TBaseFunctionEditor* p) { return As<TMovAveFuncEditor>(p)->CBStyle->ItemIndex() == 2; }},
        {"exp weight", TExpAveFuncEditor::StaticClass(),
         Make<TExpAverageFunction>([](TExpAverageFunction* f) { f->SetWeight(0.5); }),
         [](TBaseFunctionEditor* p) { return As<TExpAveFuncEditor>(p)->Edit1->Text() == FloatToStr(0.5); }},
        {"macd", TMACDFuncEditor::StaticClass(), Make<TMACDFunction>([](TMACDFunction* f) {
             f->SetPeriod(20.4);
             f->SetPeriod2(8);
             f->SetPeriod3(4);
         }),
         [](TBaseFunctionEditor* p) {
             auto* e = As<TMACDFuncEditor>(p);
             auto* f = static_cast<TMACDFunction*>(e->TheFunction);
             // Besides the numbers, the pen buttons must refer to the function's own pens, because
             // a button left on another pen would edit something the chart does not draw with.
             return e->UpDown1->Position() == 20 && e->UpDown2->Position() == 8 && e->UpDown3->Position() == 4 &&
                    e->BHistogram->GetPen() == f->HistogramPen() && e->BMACDExp->GetPen() == f->MACDExpPen();
         }},
        {"bollinger", TBollingerFuncEditor::StaticClass(), Make<TBollingerFunction>([](TBollingerFunction* f) {
             f->SetPeriod(10);
             f->SetDeviation(2.5);
         }),
         [](TBaseFunctionEditor* p) {
             auto* e = As<TBollingerFuncEditor>(p);
             return e->UpDown1->Position() == 10 && e->CheckBox1->Checked() && e->Edit1->Text() == FloatToStr(2.5) &&
                    e->ButtonPen2->GetPen() == static_cast<TBollingerFunction*>(e->TheFunction)->LowBandPen();
         }},
        {"smoothing", TSmoothFuncEditor::StaticClass(),
         Make<TSmoothingFunction>([](TSmoothingFunction* f) { f->SetFactor(6); }),
         [](TBaseFunctionEditor* p) {
             return As<TSmoothFuncEditor>(p)->UpDown1->Position() == 6 && As<TSmoothFuncEditor>(p)->CBInterp->Checked();
         }},
        {"volume oscillator", TPVOFuncEditor::StaticClass(), Make<TPVOFunction>([](TPVOFunction* f) {
             f->SetPeriod(3);
             f->SetPeriod2(30);
             f->SetPercentage(false);
         }),
         [](TBaseFunctionEditor* p) {
             auto* e = As<TPVOFuncEditor>(p);
             return e->UDPeriod->Position() == 3 && e->UDPeriod2->Position() == 30 && !e->CBPercent->Checked();
         }},
        {"cci", TCCIFuncEditor::StaticClass(), Make<TCCIFunction>([](TCCIFunction* f) {
             f->SetConstant(0.5);
             f->SetPeriod(11);
         }),
         [](TBaseFunctionEditor* p) {
             return As<TCCIFuncEditor>(p)->EConst->Text() == FloatToStr(0.5) &&
                    As<TCCIFuncEditor>(p)->UDPeriod->Position() == 11;
         }},
        {"compress points", TCompressFuncEditor::StaticClass(), Make<TCompressFunction>([](TCompressFunction* f) {
             // A time and a number of points are both set, and the number decides: with a period
             // of 3 the page opens in points mode. The next row sets the same ocHour without a
             // period and must open in time mode.
             f->SetCompress(ocHour);
             f->SetPeriod(3);
         }),
         [](TBaseFunctionEditor* p) {
             return As<TCompressFuncEditor>(p)->RadioPoints->Checked() &&
                    As<TCompressFuncEditor>(p)->UpDown1->Position() == 3;
         }},
        {"compress hour", TCompressFuncEditor::StaticClass(),
         Make<TCompressFunction>([](TCompressFunction* f) { f->SetCompress(ocHour); }),
         [](TBaseFunctionEditor* p) {
             // Time and date compressions have separate lists with separate radio buttons. Hour
             // belongs to the time list and month to the date list, so the page has to choose the
             // right pair from one Compress value.
             auto* e = As<TCompressFuncEditor>(p);
             return e->RadioTime->Checked() && e->CBTimePeriod->Text() == "Hour";
         }},
        {"compress month", TCompressFuncEditor::StaticClass(),
         Make<TCompressFunction>([](TCompressFunction* f) { f->SetCompress(ocMonth); }),
         [](TBaseFunctionEditor* p) {
             auto* e = As<TCompressFuncEditor>(p);
             return e->RadioDate->Checked() && e->CBDatePeriod->Text() == "Monthly";
         }},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        TPlotFunction* f = c.make(FForm);
        auto* page = static_cast<TBaseFunctionEditor*>(NewFormOfClass(c.page, FForm));
        AddFormTo(page, host, f);
        page->TheFunction = f;
        page->SetFunction();
        EXPECT_TRUE(c.shown(page));
        delete page;
        delete f;
    }
}

TEST_F(FunctionPagesTest, CompressionAppliesTheCheckedMode) {
    auto* f = new TCompressFunction(FForm);
    // A period above 0 is what makes the page open in points mode, the starting point for the
    // switches below.
    f->SetPeriod(5);
    auto* page = Load<TCompressFuncEditor>(f);
    ASSERT_TRUE(page->RadioPoints->Checked());
    // Choosing in the date list checks its mode; the number field no longer counts.
    Pick(page->CBDatePeriod, 2);
    EXPECT_TRUE(page->RadioDate->Checked());
    page->ApplyFormChanges();
    EXPECT_EQ(f->Compress(), ocMonth);
    // The 5 points must be cleared along with the mode change, since a period left above 0 would
    // keep the function compressing by points.
    EXPECT_EQ(f->Period(), 0);
    // Goes straight from the date mode to the time mode. Item 9 of the time list is the hour, and
    // the date chosen earlier must no longer count.
    Pick(page->CBTimePeriod, 9);
    page->ApplyFormChanges();
    EXPECT_EQ(f->Compress(), ocHour);
    EXPECT_EQ(f->Period(), 0);
    // By points: the time item goes with it, so 0 points compress by that time.
    page->RadioPoints->SetChecked(true);
    page->UpDown1->SetPosition(4);
    page->ApplyFormChanges();
    EXPECT_EQ(f->Compress(), ocHour);
    EXPECT_EQ(f->Period(), 4);
    // Choosing the date mode sets the number to 0.
    page->RadioDate->SetChecked(true);
    EXPECT_EQ(page->UpDown1->Position(), 0);
}

// Adds nothing to the fixture; it gives the volume list tests a suite name of their own.
class VolumeListTest : public FunctionPagesTest {};

TEST_F(VolumeListTest, TheVolumeListOffersTheOtherSeriesOnceAndNeverTheFunctionsOwn) {
    auto* volume = new TVolumeSeries(FForm);
    volume->SetName("Vol");
    chart->AddSeries(volume);
    // The function has to sit on a series of the chart, as that is the series the list must leave
    // out.
    auto* obv = Attach<TOBVFunction>(s1);
    obv->SetVolume(volume);
    auto* page = Load<TOBVFuncEditor>(obv);
    // Loading again (the page is shown again) gives the same list, not a longer one.
    page->SetFunction();
    page->SetFunction();
    TStrings* items = page->CBVolume->Items();
    // The chart holds three series. Series1 owns the function and drops out, which leaves two
    // series and the empty choice. Had each load appended, three loads would have given more than
    // three items.
    ASSERT_EQ(items->Count(), 3);  // (none), Series2, Vol
    EXPECT_EQ(items->Strings(0), PlotMsg_None);
    // Each item carries its series as its object, and the empty choice carries null. That lets
    // Apply write the chosen item's object without treating the first item differently.
    EXPECT_EQ(items->Objects(0), nullptr);
    EXPECT_EQ(items->IndexOfObject(s1), -1);
    // Finds the item by its text and checks its object, so a list whose names and series are out
    // of step fails.
    EXPECT_EQ(items->Objects(items->IndexOf("Series2")), s2);
    EXPECT_EQ(page->CBVolume->ItemIndex(), items->IndexOfObject(volume));
    // Takes away a volume that was set, which shows that the empty choice is written and not
    // ignored.
    Pick(page->CBVolume, 0);
    page->ApplyFormChanges();
    EXPECT_EQ(obv->Volume(), nullptr);
    Pick(page->CBVolume, items->IndexOfObject(s2));
    page->ApplyFormChanges();
    EXPECT_EQ(obv->Volume(), s2);
}

TEST_F(VolumeListTest, CloseLocationPageAppliesVolumeThenAccumulate) {
    auto* clv = Attach<TCLVFunction>(s2);
    auto* page = Load<TCLVFuncEditor>(clv);
    page->SetFunction();
    // Only two series are on the chart here and the function belongs to the second, so one series
    // is left besides the empty choice.
    EXPECT_EQ(page->CBVolume->Items()->Count(), 2);  // (none), Series1
    EXPECT_EQ(page->CBVolume->ItemIndex(), 0);
    EXPECT_TRUE(page->CBAccumulate->Checked());
    // Item 1 is Series1, the only real series in this list.
    Pick(page->CBVolume, 1);
    page->CBAccumulate->SetChecked(false);
    page->ApplyFormChanges();
    EXPECT_EQ(clv->Volume(), s1);
    EXPECT_FALSE(clv->Accumulate());
    // A listed series that left the chart since is not taken.
    chart->RemoveSeries(s1);
    // The page is not loaded again after the removal. The volume must end as null even though the
    // previous Apply had stored Series1.
    page->ApplyFormChanges();
    EXPECT_EQ(clv->Volume(), nullptr);
}

TEST_F(FunctionPagesTest, AStrictFieldThatIsNoNumberStopsTheApplyThere) {
    auto* bollinger = new TBollingerFunction(FForm);
    // A value different from the 25 set on the page, so that the check after the failure proves
    // the period was written.
    bollinger->SetPeriod(10);
    auto* page = Load<TBollingerFuncEditor>(bollinger);
    page->UpDown1->SetPosition(25);
    page->CheckBox1->SetChecked(false);
    page->Edit1->SetText("1e");
    // The page writes period, then average type, then deviation, and the conversion error leaves
    // through ApplyFormChanges. What was written before it is not rolled back.
    EXPECT_THROW(page->ApplyFormChanges(), EConvertError);
    EXPECT_EQ(bollinger->Period(), 25);
    EXPECT_FALSE(bollinger->Exponential());
    // The test never sets a deviation, so 2 is the value the function was created with.
    EXPECT_EQ(bollinger->Deviation(), 2);

    auto* average = new TExpAverageFunction(FForm);
    auto* exp = Load<TExpAveFuncEditor>(average);
    // A lone sign fails in the conversion, before the function is asked. The 3 typed next converts
    // well and is refused by the function itself, so the two errors come from different places.
    exp->Edit1->SetText("-");
    EXPECT_THROW(exp->ApplyFormChanges(), EConvertError);
    exp->Edit1->SetText("3");
    // EXPECT_THROW cannot check the message, hence the try block. ADD_FAILURE reports the case in
    // which nothing is thrown.
    try {
        exp->ApplyFormChanges();
        ADD_FAILURE() << "a weight of 3 was taken";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "ExpAverage Weight must be between 0 and 1");
    }
    // Still the weight of a new function, after both refused values.
    EXPECT_EQ(average->Weight(), 0.2);
}

TEST_F(FunctionPagesTest, TheRmsPageWritesNothingIntoOtherFunctions) {
    // The page serves the two functions with a Complete property in the tables above. Given
    // another class, it has to check before it writes, as an unchecked cast would write into an
    // object of the wrong type.
    auto* variance = new TVarianceFunction(FForm);
    auto* page = Load<TRMSFuncEditor>(variance);
    page->CBComplete->SetChecked(true);
    page->ApplyFormChanges();  // no crash, nothing to write
    SUCCEED();
}

// Fixture for the ADX and custom function pages, which create their function themselves. They need
// the function page as owner, because that is where they find the series to attach to and the
// Apply button to enable.
class FunctionPageHostTest : public FunctionPagesTest {
protected:
    void SetUp() override {
        FunctionPagesTest::SetUp();
        funcPage = static_cast<TPlotFuncEditor*>(NewFormOfClass(TPlotFuncEditor::StaticClass(), FForm));
        funcPage->TheSeries = s1;
        // Starts disabled, so that a test can tell whether the option page has enabled it.
        funcPage->BApply->SetEnabled(false);
    }
    // Unlike Load, this does not set TheFunction or call SetFunction; the page gets its function
    // from AddFormTo alone. A null Function stands for a series that has none yet.
    template <class P>
    P* OpenOwned(TPlotFunction* Function) {
        auto* page = static_cast<P*>(NewFormOfClass(P::StaticClass(), funcPage));
        AddFormTo(page, host, Function);
        return page;
    }
    TPlotFuncEditor* funcPage = nullptr;
};

TEST_F(FunctionPageHostTest, TheAdxPageMakesAndAttachesItsFunctionOnApply) {
    // The rest of the test means something only if the series starts without a function.
    ASSERT_EQ(s1->FunctionType(), nullptr);
    auto* page = OpenOwned<TADXFuncEditor>(nullptr);
    EXPECT_EQ(page->UDPeriod->Min(), 2);
    page->UDPeriod->SetPosition(7);
    // A change of the period alone must enable Apply, before any function exists.
    EXPECT_TRUE(funcPage->BApply->Enabled());
    page->UDPeriod->SetPosition(1);  // below the range: 2
    bool canClose = false;
    // These pages apply in their close query, which is called directly here in place of a click on
    // Apply. It must also allow the close.
    page->FormCloseQuery(page, canClose);
    EXPECT_TRUE(canClose);
    // The cast gives null both for a missing function and for one of another class, so one check
    // covers both.
    auto* adx = dynamic_cast<TADXFunction*>(s1->FunctionType());
    ASSERT_NE(adx, nullptr);
    EXPECT_EQ(adx->Period(), 2);
    // The new function gets the same owner as the series and not the page, so it does not
    // disappear when the page is freed.
    EXPECT_EQ(adx->Owner(), s1->Owner());
    // A second Apply writes into the same function.
    page->UDPeriod->SetPosition(9);
    page->FormCloseQuery(page, canClose);
    // The same pointer as before: making a new function on each Apply would lose whatever else had
    // been set on the first.
    EXPECT_EQ(s1->FunctionType(), adx);
    EXPECT_EQ(adx->Period(), 9);
}

TEST_F(FunctionPageHostTest, TheAdxPageShowsItsFunctionAndLinksThePens) {
    auto* adx = Attach<TADXFunction>(s1);
    auto* page = OpenOwned<TADXFuncEditor>(adx);
    // The period of a new ADX function, which the test does not set.
    EXPECT_EQ(page->UDPeriod->Position(), 14);
    EXPECT_EQ(page->BUp->GetPen(), adx->UpLinePen());
    EXPECT_EQ(page->BDown->GetPen(), adx->DownLinePen());
    EXPECT_FALSE(funcPage->BApply->Enabled());  // loading enables nothing
}

TEST_F(FunctionPageHostTest, TheCustomFunctionPageMakesItsFunctionAndWritesItsFieldsInTurn) {
    auto* page = OpenOwned<TCustomFunctionEditor>(nullptr);
    // With no function to load, the page shows these starting values itself. They equal the values
    // the new function holds in the checks below.
    EXPECT_EQ(page->EStart->Text(), "0");
    EXPECT_EQ(page->EStep->Text(), "1");
    EXPECT_EQ(page->ENum->Text(), "100");
    bool canClose = false;
    // A bad field stops the apply: the function is made, the fields before
    // the bad one are written, and it is not attached until an apply succeeds.
    struct {
        const char *start, *step, *num;
        // What the function must hold after the failed apply of that row.
        double startX, period;
    } const bad[] = {{"x", "1", "10", 0, 1}, {"1", "1e", "10", 1, 1}, {"2", "2", "3.5", 2, 2}, {"5", "-1", "10", 5, 2}};
    // The rows build on each other because they share one function. The third row writes step 2
    // before "3.5" fails as a number of points, so the fourth, whose step -1 is refused, still
    // expects a period of 2. Reordering the rows changes the expected values.
    for (const auto& b : bad) {
        SCOPED_TRACE(b.start);
        page->EStart->SetText(b.start);
        page->EStep->SetText(b.step);
        page->ENum->SetText(b.num);
        // The rows fail for different reasons, some in the conversion and one because the function
        // refuses a negative period, so no single exception type is named.
        EXPECT_ANY_THROW(page->FormCloseQuery(page, canClose));
        EXPECT_EQ(s1->FunctionType(), nullptr);
        ASSERT_NE(page->Custom, nullptr);
        EXPECT_EQ(page->Custom->StartX(), b.startX);
        EXPECT_EQ(page->Custom->Period(), b.period);
        // The number of points is written last and no row gets past it, so the starting 100 stays.
        EXPECT_EQ(page->Custom->NumPoints(), 100);
    }
    // Kept to show that the later successful apply attaches this very function and does not make
    // another.
    TCustomPlotFunction* made = page->Custom;
    EXPECT_EQ(made->Owner(), s1->Owner());
    EXPECT_TRUE(funcPage->BApply->Enabled());
    page->EStart->SetText(FloatToStr(-2.5));
    page->EStep->SetText(FloatToStr(0.5));
    page->ENum->SetText("40");
    page->FormCloseQuery(page, canClose);
    auto* custom = dynamic_cast<TCustomPlotFunction*>(s1->FunctionType());
    ASSERT_EQ(custom, made);
    EXPECT_EQ(custom->StartX(), -2.5);
    EXPECT_EQ(custom->Period(), 0.5);
    EXPECT_EQ(custom->NumPoints(), 40);
    // An existing function: the start is written before the bad number.
    page->EStart->SetText("7");
    page->ENum->SetText("many");
    EXPECT_ANY_THROW(page->FormCloseQuery(page, canClose));
    // Being attached does not change the order of writing: the new start is in, and the 40 points
    // remain because "many" does not convert.
    EXPECT_EQ(custom->StartX(), 7);
    EXPECT_EQ(custom->NumPoints(), 40);
}

// Every function and financial series class of this family names a page
// that is registered under that name.
TEST_F(FunctionPagesTest, EveryClassFindsItsRegisteredPage) {
    // Created without an owner, so nothing else frees them; the loop deletes each one while its
    // page is still up.
    std::vector<TComponent*> elements = {
        new TAveragePlotFunction(nullptr),   new TRMSFunction(nullptr),        new TStdDeviationFunction(nullptr),
        new TMovingAverageFunction(nullptr), new TExpAverageFunction(nullptr), new TMACDFunction(nullptr),
        new TBollingerFunction(nullptr),     new TSmoothingFunction(nullptr),  new TPVOFunction(nullptr),
        new TCCIFunction(nullptr),           new TOBVFunction(nullptr),        new TCLVFunction(nullptr),
        new TCompressFunction(nullptr),      new TADXFunction(nullptr),        new TCustomPlotFunction(nullptr),
    };
    for (TComponent* e : elements) {
        SCOPED_TRACE(e->ClassName().c_str());
        const AnsiString name = static_cast<TPlotFunction*>(e)->GetEditorClass();
        // Looks the name up among the registered classes. A page that was never registered, or a
        // misspelled name in GetEditorClass, gives null here.
        TClass page = GetClass(name);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->ClassName(), name);
        // The pointer frees the page at the end of each round, before the next one is created.
        std::unique_ptr<TCustomForm> form(NewFormOfClass(page, FForm));
        AddFormTo(form.get(), host, e);
        delete e;  // the page forgets its element
        // Showing the page again runs its show code with the element already gone. A page that
        // kept the old pointer would read freed memory at this point.
        form->Hide();
        form->Show();
    }
}

// The function page as the user meets it: the chart editor opened on a
// series' data source at its own size, the option page in "Options" typed
// into and clicked, Apply pressed with the mouse; what the error display
// showed is kept.
class FunctionPagesByHandTest : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        InitializePlotUnits();
        FForm->Show();
        // Thirty fixed values between 10 and 20 that rise and fall (10, 17, 13 and so on), so a
        // function over them gives varying results that are the same on every run.
        for (int i = 0; i < 30; ++i) s1->Add(10 + (i * 7) % 11);
    }
    // The editor opened on Series' data source; While runs with the function
    // page while it is up, then the editor is closed, its changes dropped.
    void Edit(TChartSeries* Series, const std::function<void(TPlotFuncEditor*)>& While) {
        // The callback must be in place before the editor opens, because EditSeriesDataSource does
        // not return until the modal form has closed.
        dialogs.WhileModal("ChartEditForm", [&](TCustomForm* f) {
            auto* editor = dynamic_cast<TChartEditForm*>(f);
            ASSERT_NE(editor, nullptr);
            Settle();
            TFormPlotSeries* page = nullptr;
            // The series page is found by its class among the editor's components, and the search
            // stops at the first one.
            for (int i = 0; i < editor->ComponentCount() && !page; ++i)
                page = dynamic_cast<TFormPlotSeries*>(editor->Components(i));
            ASSERT_NE(page, nullptr);
            auto* functionPage = dynamic_cast<TPlotFuncEditor*>(page->DataSourceForm);
            ASSERT_NE(functionPage, nullptr);
            While(functionPage);
            // With Apply still enabled, closing asks whether to keep the changes. The answer is
            // set up before the click on Close, since the click does not come back until the
            // question is answered.
            if (functionPage->BApply->Enabled()) dialogs.AnswerMessageBox(mrNo);
            Click(editor->BClose);
        });
        EditSeriesDataSource(FForm, Series);
    }
    void Click(TControl* Control, TPoint At) { ClickAndSettle(Control, At); }
    void Click(TControl* Control) { Click(Control, MiddleOf(Control)); }
    // A check box or radio button clicked on its box.
    void Tick(TControl* Box) { Click(Box, TPoint(6, Box->Height() / 2)); }
    // Into the field with a click, its text all selected and Text typed.
    void Type(TCustomEdit* Edit, const std::string& Text) {
        Click(Edit);
        // The keys go to whichever control has the focus, so typing without this check could
        // change another field and fail far from the cause.
        ASSERT_TRUE(Edit->Focused());
        TypeOverFocused(Text);
    }
    // The "Options" tab clicked; its page, of class P.
    template <class P>
    P* Options(TPlotFuncEditor* FunctionPage) {
        TPageControl* pages = FunctionPage->PageControl1;
        Click(pages, TabMiddle(FunctionPage->TabOptions));
        EXPECT_EQ(pages->ActivePage(), FunctionPage->TabOptions);
        // Gives null when the tab holds a page of another class, so callers check the result
        // before using it.
        return dynamic_cast<P*>(FunctionPage->TheFormFunction);
    }
    // Apply clicked; the boxes the error display showed ("caption|text").
    std::vector<std::string> Apply(TPlotFuncEditor* FunctionPage) {
        // The recorder has to exist before the click, as the boxes appear while the click is being
        // handled.
        RecordedBoxes errors;
        Click(FunctionPage->BApply);
        return errors.Boxes;
    }
    // The text of the one box shown, or what was shown instead.
    static std::string OneError(const std::vector<std::string>& Boxes) {
        // A successful Apply therefore reads as "0 boxes", which tests use as the expected text
        // when no error is due.
        if (Boxes.size() != 1) return std::to_string(Boxes.size()) + " boxes";
        // Keeps what follows the first bar. If there is no bar, find returns npos, adding 1 wraps
        // it to 0, and the whole string is returned.
        return Boxes[0].substr(Boxes[0].find('|') + 1);
    }
    ScriptedDialogs dialogs;
};

// A deviation that is no number stops Apply there: the period and the
// average typed before it are written, the function recalculated, and the
// error display shows the conversion error; Apply stays enabled.
TEST_F(FunctionPagesByHandTest, ABollingerDeviationThatIsNoNumberStopsApplyAfterThePeriod) {
    auto* bollinger = new TBollingerFunction(FForm);
    s2->SetFunction(bollinger);
    s2->SetDataSource(s1);
    bollinger->SetPeriod(3);
    bollinger->SetDeviation(2);
    // The number of points calculated with a period of 3, taken before the editor opens.
    const int countBefore = s2->Count();
    Edit(s2, [&](TPlotFuncEditor* functionPage) {
        auto* page = Options<TBollingerFuncEditor>(functionPage);
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(page->CheckBox1->Checked());
        Type(page->ENum, "7");
        // A click toggles the box, so the check above that it starts checked is what makes this
        // turn the average type off.
        Tick(page->CheckBox1);
        Type(page->Edit1, "x");
        EXPECT_EQ(bollinger->Period(), 3);  // nothing written while typing
        EXPECT_EQ(OneError(Apply(functionPage)), "'x' is not a valid floating point value");
        EXPECT_EQ(bollinger->Period(), 7);
        EXPECT_FALSE(bollinger->Exponential());
        EXPECT_EQ(bollinger->Deviation(), 2);
        // The series must be recalculated with the new period even though Apply ended in an error;
        // otherwise the chart would not match the function.
        EXPECT_NE(s2->Count(), countBefore);  // recalculated over 7 points
        EXPECT_TRUE(functionPage->BApply->Enabled());
    });
}

// The custom function's fields are written in order, start, step, number of
// points, each converted as it is written: the first that fails stops Apply
// with the fields before it written.
TEST_F(FunctionPagesByHandTest, TheCustomFunctionWritesItsFieldsUpToTheOneThatFails) {
    auto* custom = new TCustomPlotFunction(FForm);
    s2->SetFunction(custom);
    struct Case {
        const char *start, *step, *num;
        // The text of the error box, or "0 boxes" for the row that succeeds.
        std::string error;
        double startX, period;
        int numPoints;
    };
    // In the second row, for example, the start 5 is written, the step -1 is refused, and so the
    // period stays 1 and the number of points 100. The last row gets through and shows that the
    // page still works after three failures.
    const Case cases[] = {
        {"x", "2", "10", "'x' is not a valid floating point value", 0, 1, 100},
        {"5", "-1", "10", "Function Period should be >= 0", 5, 1, 100},
        {"6", "2", "3.5", "'3.5' is not a valid integer value", 6, 2, 100},
        {"7", "0.5", "40", "0 boxes", 7, 0.5, 40},
    };
    Edit(s2, [&](TPlotFuncEditor* functionPage) {
        auto* page = Options<TCustomFunctionEditor>(functionPage);
        ASSERT_NE(page, nullptr);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.start);
            // Put back before each row, so every row's expected values stand on their own and do
            // not depend on what an earlier row managed to write.
            custom->SetStartX(0);
            custom->SetPeriod(1);
            custom->SetNumPoints(100);
            Type(page->EStart, c.start);
            Type(page->EStep, c.step);
            Type(page->ENum, c.num);
            EXPECT_EQ(OneError(Apply(functionPage)), c.error);
            EXPECT_EQ(custom->StartX(), c.startX);
            EXPECT_EQ(custom->Period(), c.period);
            EXPECT_EQ(custom->NumPoints(), c.numPoints);
            // The page writes into the function the series already has; neither a failed nor a
            // successful Apply may replace it.
            EXPECT_EQ(s2->GetFunction(), custom);
        }
    });
}

// The average page applies its period controls first: a negative number of
// points, refused by the function, stops Apply after the alignment is
// written and before "Include Null values".
TEST_F(FunctionPagesByHandTest, TheAveragePageStopsAtARefusedPeriodAfterTheAlignment) {
    auto* average = new TAveragePlotFunction(FForm);
    s2->SetFunction(average);
    s2->SetDataSource(s1);
    average->SetPeriod(2);
    Edit(s2, [&](TPlotFuncEditor* functionPage) {
        auto* page = Options<TAverageFuncEditor>(functionPage);
        ASSERT_NE(page, nullptr);
        // A period of 2 opens the page in the mode where the number field counts. In another mode
        // the -4 typed below might not be used.
        ASSERT_EQ(page->CBStyle->Text(), "Every number of points");
        // The click gives the list the focus and may drop it down; Escape closes it again, and
        // Home then moves to the first item, which must arrive as paFirst.
        Click(page->CBAlign);
        PressKey(VK_ESCAPE);
        PressKey(VK_HOME);
        Type(page->ENum, "-4");
        Tick(page->CBNulls);
        EXPECT_EQ(OneError(Apply(functionPage)), "Function Period should be >= 0");
        EXPECT_EQ(average->PeriodAlign(), TFunctionPeriodAlign::paFirst);
        EXPECT_EQ(average->Period(), 2);
        // The box was clicked, but its value comes after the refused period in the order of
        // writing, so the function keeps its old setting.
        EXPECT_TRUE(average->IncludeNulls());
    });
}

// The ADX and custom pages forget a function freed while they are up (the
// series lost it to a caller): Apply then makes a new one for the series
// with what the page shows, as for a series that never had one.
TEST_F(FunctionPagesByHandTest, TheAdxAndCustomPagesMakeANewFunctionWhenTheirsWasFreed) {
    auto* candles = new TCandleSeries(FForm);
    chart->AddSeries(candles);
    // The source for the ADX function, which works on high, low and close. In every bar the open
    // (10 to 12) and the close (11 to 14) lie between the low of 8 and the high (14 to 18).
    for (int i = 0; i < 30; ++i) candles->AddOHLC(40000 + i, 10 + i % 3, 14 + i % 5, 8, 11 + i % 4);
    {
        auto* adx = new TADXFunction(FForm);
        s2->SetFunction(adx);
        s2->SetDataSource(candles);
        Edit(s2, [&](TPlotFuncEditor* functionPage) {
            auto* page = Options<TADXFuncEditor>(functionPage);
            ASSERT_NE(page, nullptr);
            Type(page->EPeriod, "5");
            // This frees the function while the page is up, so adx must not be used from here on.
            // The period was typed beforehand to show that the page keeps its own text.
            s2->SetFunction(nullptr);
            EXPECT_EQ(OneError(Apply(functionPage)), "0 boxes");
            // Asked from the series again, since the new function is a different object from the
            // one created above.
            auto* made = dynamic_cast<TADXFunction*>(s2->GetFunction());
            ASSERT_NE(made, nullptr);
            EXPECT_EQ(made->Period(), 5);
            EXPECT_EQ(made->Owner(), s2->Owner());
        });
    }
    {
        // The series still reads from the candles of the first block. The custom function is
        // tested without a source, so the link is cleared first.
        s2->SetDataSource(nullptr);
        auto* custom = new TCustomPlotFunction(FForm);
        s2->SetFunction(custom);
        Edit(s2, [&](TPlotFuncEditor* functionPage) {
            auto* page = Options<TCustomFunctionEditor>(functionPage);
            ASSERT_NE(page, nullptr);
            Type(page->EStart, "3");
            s2->SetFunction(nullptr);
            EXPECT_EQ(OneError(Apply(functionPage)), "0 boxes");
            auto* made = dynamic_cast<TCustomPlotFunction*>(s2->GetFunction());
            ASSERT_NE(made, nullptr);
            // The 3 was typed before the old function was freed, so it can only have come from the
            // page's field.
            EXPECT_EQ(made->StartX(), 3);
        });
    }
}

}  // namespace
