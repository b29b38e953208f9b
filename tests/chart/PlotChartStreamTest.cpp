// A chart with series, axes, custom axes, data sources and functions
// streamed out and read back from a form resource, and the stream's damaged
// cases: unknown source names (skipped), circles, bad axis indices.
#include "chart/engine/Chart.h"
#include "chart/engine/PlotDraw3D.h"
#include "chart/engine/PlotFunctions.h"
#include "chart/functions/StatChar.h"
#include "chart/series/DizOzadu.h"
#include "chart/series/PlotFunnel.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/win/Forms.h"
#include "support/ScriptedDialogs.h"

#include "support/ComponentText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The reader creates child objects from the class names in the text, so each class a test streams
// has to be registered before loading. TForm is not in the list because the tests construct the
// root themselves and the reader only fills it.
void RegisterChartClasses() {
    RegisterClasses({TCustomAxisPanel::StaticClass(), TChartSeries::StaticClass(),
                     TAveragePlotFunction::StaticClass(), TAddPlotFunction::StaticClass()});
}

// The sample chart the round-trip and damage tests start from: Raw holds typed-in points, Average
// is computed from Raw, and Sum from both. The form owns the components, which is why the other
// members are plain pointers. It must stay declared ahead of chart, whose initializer already
// calls form.get().
struct Original {
    std::unique_ptr<TForm> form{new TForm(nullptr)};
    TCustomAxisPanel* chart = new TCustomAxisPanel(form.get());
    TChartSeries *raw, *average, *sum;
    TChartAxis* custom;
    Original() {
        static_cast<TComponent*>(form.get())->SetName("ChartForm");
        static_cast<TComponent*>(chart)->SetName("Chart1");
        chart->SetParent(form.get());
        chart->LeftAxis()->Title()->SetCaption("T [C]");
        chart->BottomAxis()->SetMinMax(0, 50);
        chart->SetMaxPointsPerPage(0);
        chart->SetColorPaletteIndex(8);
        // The only custom axis, so it gets index 0 in CustomAxes. The stream refers to it by that
        // index, not by a name, which is why the text is expected to hold "CustomVertAxis = 0".
        custom = new TChartAxis(chart);
        custom->SetHorizontal(false);
        custom->SetOtherSide(true);
        custom->SetLogarithmic(false);
        raw = new TChartSeries(form.get());
        raw->SetName("Raw");
        chart->AddSeries(raw);
        raw->SetTitle("Raw data");
        raw->Identifier = "id-1";
        // Two flags of the set; the text shows them as one number, 36 = 4 + 32, one bit for each
        // flag.
        raw->Style = TChartSeriesStyle{tssDenyDelete, tssHideDataSource};
        // X runs 0, 2, ... 18 and Y repeats 0, 1, 2. Point 4 alone has a label and point 7 alone
        // has the colour clNone, which makes it a null point, so the copy can be checked for both
        // kinds of per-point data.
        for (int t = 0; t < 10; ++t) raw->AddXY(t * 2, t % 3, t == 4 ? "four" : "", t == 7 ? clNone : clPlotAuto);
        raw->DataIsManual = true;
        raw->SetCustomVertAxis(custom);
        average = new TChartSeries(form.get());
        average->SetName("Average");
        chart->AddSeries(average);
        auto* f = new TAveragePlotFunction(form.get());
        f->SetName("AverageFunction");
        // Two source points go into each average, so the 10 points of Raw give 5.
        f->SetPeriod(2);
        average->SetFunction(f);
        average->SetDataSource(raw);
        sum = new TChartSeries(form.get());
        sum->SetName("Sum");
        chart->AddSeries(sum);
        auto* add = new TAddPlotFunction(form.get());
        add->SetName("SumFunction");
        sum->SetFunction(add);
        // Two sources of unequal length, 10 and 5 points; the result has as many points as the
        // longer one. The order of the Add calls is also the order in the stream, and the copy is
        // checked for Average at index 1.
        sum->DataSources().Add(raw);
        sum->DataSources().Add(average);
    }
};

TEST(PlotChartStream, ChartRoundTripsThroughAFormResource) {
    RegisterChartClasses();
    Original o;
    // Both computed series must have their points before anything is written, otherwise the later
    // comparisons with the original would prove nothing.
    ASSERT_EQ(o.average->Count(), 5);
    ASSERT_EQ(o.sum->Count(), 10);
    const std::string text = ComponentToText(o.form.get());
    // A single source is written as a bare name, several as a quoted list. The search after this
    // loop starts at "object Average:", with the colon so that AverageFunction does not match, and
    // runs to the end of the text, so series written after Average may not hold stored points
    // either.
    for (const char* piece : {"object Raw: TChartSeries", "Identifier = 'id-1'", "Style = 36", "CustomVertAxis = 0",
                              "DataSource = Raw", "DataSources = (", "object AverageFunction: TAveragePlotFunction",
                              "Period = 2.0", "Caption = 'T [C]'", "Data = {"})
        EXPECT_NE(text.find(piece), std::string::npos) << piece << "\n" << text;
    // Computed points are not stored.
    EXPECT_EQ(text.find("Data = {", text.find("object Average:")), std::string::npos);

    RegisterFormResource("TChartStreamForm", text.c_str());
    TForm copy(nullptr);
    ReadComponentRes("TChartStreamForm", &copy);
    auto* chart = dynamic_cast<TCustomAxisPanel*>(copy.FindComponent("Chart1"));
    ASSERT_NE(chart, nullptr);
    ASSERT_EQ(chart->SeriesCount(), 3);
    EXPECT_EQ(chart->CustomAxes()->Count(), 1);
    EXPECT_EQ(chart->ColorPaletteIndex(), 8);
    EXPECT_EQ(chart->ChartPalette.size(), 25u);   // the rainbow palette
    EXPECT_EQ(chart->LeftAxis()->Title()->Caption(), "T [C]");
    EXPECT_EQ(chart->BottomAxis()->Maximum(), 50);
    EXPECT_FALSE(chart->BottomAxis()->Automatic());
    TChartSeries* raw = chart->GetSeries(0);
    EXPECT_EQ(raw->Name(), "Raw");
    EXPECT_EQ(raw->Title(), "Raw data");
    EXPECT_EQ(raw->Identifier, "id-1");
    EXPECT_TRUE(raw->Style == (TChartSeriesStyle{tssDenyDelete, tssHideDataSource}));
    // Compared with the copy's own axis object: the index has to be resolved against the chart
    // being loaded. The second check shows that the series also uses that axis as its effective
    // vertical axis.
    EXPECT_EQ(raw->CustomVertAxis(), chart->CustomAxes()->Get(0));
    EXPECT_EQ(raw->GetVertAxis(), chart->CustomAxes()->Get(0));
    ASSERT_EQ(raw->Count(), 10);
    EXPECT_EQ(raw->XValue(9), 18);
    EXPECT_EQ(raw->GetXLabel(4), "four");
    EXPECT_TRUE(raw->IsNull(7));
    EXPECT_TRUE(raw->DataIsManual);
    TChartSeries* average = chart->GetSeries(1);
    ASSERT_NE(average->GetFunction(), nullptr);
    EXPECT_EQ(average->GetFunction()->Period(), 2);
    EXPECT_EQ(average->DataSource(), raw);
    EXPECT_EQ(average->Count(), 5);
    // The file holds no points for Average, so an equal value here means the function ran again on
    // the loaded Raw.
    EXPECT_EQ(average->YValue(0), o.average->YValue(0));
    TChartSeries* sum = chart->GetSeries(2);
    ASSERT_EQ(sum->DataSources().Count(), 2);
    EXPECT_EQ(sum->DataSources()[1], average);
    EXPECT_EQ(sum->Count(), 10);
    // Writing the copy must give the same text again, which also covers the properties that have
    // no check of their own above.
    EXPECT_EQ(ComponentToText(&copy), text);
}

// A number property without a stream default is written whatever its value:
// a 0 left out would read back as the constructor's value (a deviation of 2, a
// quota limit of 30), and a saved palette start of 0 would be missing from the file.
TEST(PlotChartStream, NumbersWithoutAStreamDefaultAreWrittenAlsoWhenZero) {
    RegisterChartClasses();
    RegisterClasses({TSurfaceSeries::StaticClass(), TFunnelSeries::StaticClass(), TBollingerFunction::StaticClass(),
                     TMovingAverageFunction::StaticClass()});
    Original o;
    auto* surface = new TSurfaceSeries(o.form.get());
    surface->SetName("Surface1");
    o.chart->AddSeries(surface);
    surface->SetPaletteMin(0);
    surface->SetPaletteStep(0);
    auto* funnel = new TFunnelSeries(o.form.get());
    funnel->SetName("Funnel1");
    o.chart->AddSeries(funnel);
    funnel->SetDifferenceLimit(0);
    auto* bands = new TBollingerFunction(o.form.get());
    bands->SetName("Bands");
    // Takes the place of the averaging function that Original gave this series; the deviation is
    // set to 0 only after the function is attached.
    o.average->SetFunction(bands);
    bands->SetDeviation(0);
    // A moving function starts with a period of 1; 0 (the whole series) must survive.
    auto* moving = new TMovingAverageFunction(o.form.get());
    moving->SetName("Moving");
    o.sum->SetFunction(moving);
    moving->SetPeriod(0);

    const std::string text = ComponentToText(o.form.get());
    for (const char* line : {"PaletteMin = 0.0", "PaletteStep = 0.0", "DifferenceLimit = 0.0", "Deviation = 0.0"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    // Numbers whose stream default is 0 stay out of the file at 0.
    for (const char* line : {"StartPosition", "PositionPercent", "Increment"})
        EXPECT_EQ(text.find(line), std::string::npos) << line << "\n" << text;

    RegisterFormResource("TZeroNumbersForm", text.c_str());
    TForm copy(nullptr);
    ReadComponentRes("TZeroNumbersForm", &copy);
    EXPECT_EQ(dynamic_cast<TFunnelSeries*>(copy.FindComponent("Funnel1"))->DifferenceLimit(), 0);
    EXPECT_EQ(dynamic_cast<TBollingerFunction*>(copy.FindComponent("Bands"))->Deviation(), 0);
    // Period is not among the lines searched for in the text, so this is the direct check that 0
    // did not turn back into the constructor's 1.
    EXPECT_EQ(dynamic_cast<TMovingAverageFunction*>(copy.FindComponent("Moving"))->Period(), 0);
    EXPECT_EQ(ComponentToText(&copy), text);
}

// Changes the first occurrence only and works on its own copy of the text. A pattern that is not
// found is recorded as a failure and the text comes back unchanged; EXPECT is used because ASSERT
// would need a function returning void.
std::string Replace(std::string s, const std::string& from, const std::string& to) {
    const size_t p = s.find(from);
    EXPECT_NE(p, std::string::npos) << from;
    if (p != std::string::npos) s.replace(p, from.size(), to);
    return s;
}

TEST(PlotChartStream, DamagedReferencesAreReported) {
    RegisterChartClasses();
    Original o;
    const std::string text = ComponentToText(o.form.get());
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    };
    // In the circle, Average reads from Sum while Sum's list names Average in both places, so each
    // waits for the other. The quoted 'Raw' occurs in that list, whereas the single DataSource is
    // unquoted. In the second case index 7 is asked for although only axis 0 exists.
    const Case cases[] = {
        {"circle", Replace(Replace(text, "DataSource = Raw", "DataSource = Sum"), "'Raw'", "'Average'"),
         "Circular Series dependences are not allowed"},
        {"axis index", Replace(text, "CustomVertAxis = 0", "CustomVertAxis = 7"), "List index out of bounds (7)"},
    };
    for (const Case& c : cases) {
        // A fresh form for each case, since a load that stops with an exception may leave its form
        // half filled.
        TForm copy(nullptr);
        try {
            ComponentFromText(c.text, &copy);
            ADD_FAILURE() << c.what;
        } catch (const Exception& e) {
            EXPECT_NE(std::string(e.Message.c_str()).find(c.message), std::string::npos) << c.what << ": " << e.Message.c_str();
        }
    }
    // A reader whose error handler lets them pass keeps the rest.
    TForm copy(nullptr);
    // TReader works on the binary form of a stream, so the text is converted first. Writing leaves
    // a stream positioned at its end; each one is set back to 0 before it is read.
    TMemoryStream in, binary;
    const std::string bad = Replace(text, "CustomVertAxis = 0", "CustomVertAxis = 7");
    in.WriteBuffer(bad.data(), static_cast<int>(bad.size()));
    in.SetPosition(0);
    ObjectTextToBinary(&in, &binary);
    binary.SetPosition(0);
    std::vector<AnsiString> reported;
    {
        TReader r(&binary);
        // Setting handled makes the reader drop the failing property and go on; without a handler
        // the same index ended the load with an exception in the loop above.
        r.OnError = [&](TReader*, const AnsiString& m, bool& handled) {
            reported.push_back(m);
            handled = true;
        };
        r.ReadRootComponent(&copy);
    }
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], "List index out of bounds (7)");
    auto* raw = dynamic_cast<TChartSeries*>(copy.FindComponent("Raw"));
    ASSERT_NE(raw, nullptr);
    // The failed property keeps its initial null, while the points of the same series still
    // arrive.
    EXPECT_EQ(raw->CustomVertAxis(), nullptr);
    EXPECT_EQ(raw->Count(), 10);
}

// A data-source name that names no component is left out without a word,
// by the plain form reader as by a chart file; the other sources stay.
TEST(PlotChartStream, AnUnknownDataSourceNameIsSkippedSilently) {
    RegisterChartClasses();
    Original o;
    const std::string text = Replace(ComponentToText(o.form.get()), "'Raw'", "'NoSuchSeries'");
    // Replace hands back the original text when its pattern is missing, so the test stops here
    // rather than load an undamaged form.
    ASSERT_NE(text.find("'NoSuchSeries'"), std::string::npos);
    RegisterFormResource("TUnknownSourceForm", text.c_str());
    TForm copy(nullptr);
    ASSERT_NO_THROW(ReadComponentRes("TUnknownSourceForm", &copy));
    auto* sum = dynamic_cast<TChartSeries*>(copy.FindComponent("Sum"));
    ASSERT_NE(sum, nullptr);
    ASSERT_EQ(sum->DataSources().Count(), 1);
    EXPECT_EQ(sum->DataSources()[0], copy.FindComponent("Average"));
    // Computed from the source that is there: the total of its points.
    auto* average = dynamic_cast<TChartSeries*>(copy.FindComponent("Average"));
    double total = 0;
    for (int i = 0; i < average->Count(); ++i) total += average->YValue(i);
    // With two sources the function adds point by point and gave 10 points; with only one left it
    // reduces that source to a single total.
    ASSERT_EQ(sum->Count(), 1);
    EXPECT_DOUBLE_EQ(sum->YValue(0), total);
}

TEST(PlotChartStream, ObsoleteMultiplierIsShownAndIgnored) {
    RegisterChartClasses();
    // Has to exist before the load, because it collects the message boxes that reading the text
    // brings up.
    RecordedBoxes boxes;
    const std::string text =
        "object F: TForm\n"
        "  object C: TCustomAxisPanel\n"
        "    object S: TChartSeries\n"
        "      YValues.Multiplier = 2.0\n"
        "      XValues.Multiplier = 1.0\n"
        "    end\n"
        "  end\n"
        "end\n";
    TForm form(nullptr);
    ComponentFromText(text, &form);
    // Two multipliers are read but one box is expected: the value 2.0 is reported, while 1.0
    // changes nothing and passes silently.
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    // Searching backwards from position 0 can only match at the start, so this tests the beginning
    // of the message and leaves the rest open.
    EXPECT_EQ(boxes.Boxes[0].rfind("|Error: Multiplier property is obsolete.\r", 0), 0u) << boxes.Boxes[0];
    // The whole of a long message reaches the box.
    boxes.Boxes.clear();
    const AnsiString longText = StringOfChar('m', 3000);
    ShowMessageUser(longText);
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    EXPECT_EQ(boxes.Boxes[0], "|" + std::string(3000, 'm'));
}

}  // namespace

// The chart's series groups, its back image settings under the panel's names
// and the zoom keys survive a form resource; files that name the other
// published settings load.
TEST(PlotChartStream, GroupsBackImageSettingsAndZoomKeysSurvive) {
    RegisterClasses({TChart::StaticClass(), TChartSeries::StaticClass()});
    std::unique_ptr<TForm> form{new TForm(nullptr)};
    static_cast<TComponent*>(form.get())->SetName("GroupForm");
    auto* chart = new TChart(form.get());
    static_cast<TComponent*>(chart)->SetName("Chart1");
    chart->SetParent(form.get());
    TChartSeries* series[3];
    const char* names[] = {"Hot", "Cold", "Delta"};
    for (int t = 0; t < 3; ++t) {
        series[t] = new TChartSeries(form.get());
        series[t]->SetName(names[t]);
        chart->AddSeries(series[t]);
    }
    TSeriesGroup* sides = chart->SeriesList()->AddGroup("Sides");
    // Cold goes in before Hot, the reverse of their order in the chart, so the copy shows whether
    // the group's own order was kept. Delta belongs to no group.
    sides->Add(series[1]);
    sides->Add(series[0]);
    chart->SeriesList()->AddGroup("Empty");
    chart->Zoom()->KeyShift = TShiftState{ssShift, ssCtrl};
    chart->SetBackImageMode(pbmTile);
    chart->SetBackImageInside(true);

    const std::string text = ComponentToText(form.get());
    for (const char* piece : {"SeriesList.Groups = <", "Name = 'Sides'", "Series = (", "'Cold'", "Name = 'Empty'",
                              "Zoom.KeyShift = [ssShift, ssCtrl]", "BackImageMode = pbmTile", "BackImageInside = True"})
        EXPECT_NE(text.find(piece), std::string::npos) << piece << "\n" << text;

    RegisterFormResource("TChartGroupForm", text.c_str());
    TForm copy(nullptr);
    ReadComponentRes("TChartGroupForm", &copy);
    auto* loaded = dynamic_cast<TChart*>(copy.FindComponent("Chart1"));
    ASSERT_NE(loaded, nullptr);
    TSeriesGroups* groups = loaded->SeriesList()->Groups();
    ASSERT_EQ(groups->Count(), 2);
    EXPECT_EQ(groups->Get(0)->Name, "Sides");
    ASSERT_EQ(groups->Get(0)->Series()->Count(), 2);
    // Members are stored by name and must resolve to the series of the loaded form, not to those
    // of the original.
    EXPECT_EQ(groups->Get(0)->Series()->Get(0), copy.FindComponent("Cold"));
    EXPECT_EQ(groups->Get(0)->Series()->Get(1), copy.FindComponent("Hot"));
    EXPECT_EQ(groups->Get(1)->Series()->Count(), 0);
    EXPECT_TRUE(loaded->Zoom()->KeyShift == (TShiftState{ssShift, ssCtrl}));
    EXPECT_EQ(loaded->GetBackImageMode(), pbmTile);
    EXPECT_TRUE(loaded->GetBackImageInside());
    EXPECT_EQ(ComponentToText(&copy), text);

    // A group naming a series the file does not hold keeps the others.
    const std::string damaged = Replace(text, "'Cold'", "'Missing'");
    RegisterFormResource("TChartGroupForm2", damaged.c_str());
    TForm other(nullptr);
    ReadComponentRes("TChartGroupForm2", &other);
    auto* chart2 = dynamic_cast<TChart*>(other.FindComponent("Chart1"));
    ASSERT_NE(chart2, nullptr);
    // The unresolved name leaves no gap: Hot moves from index 1 to index 0.
    ASSERT_EQ(chart2->SeriesList()->Groups()->Get(0)->Series()->Count(), 1);
    EXPECT_EQ(chart2->SeriesList()->Groups()->Get(0)->Series()->Get(0), other.FindComponent("Hot"));

    // The other names these files may hold are published.
    for (const char* name : {"BackImageTransp", "OnBeforePrint", "SeriesList"})
        EXPECT_NE(GetPropInfo(chart, name), nullptr) << name;
    // Looked up through the class itself, so no instance is needed, unlike the names above, which
    // are looked up on the chart object.
    EXPECT_NE(TDraw3D::StaticClass()->FindProperty("BackImageMode"), nullptr);
}
