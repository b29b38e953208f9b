// Every registered series kind written by the XML exporter and read back
// into an empty chart by the XML source: the same class with exactly the
// points written, value list by value list (the extra lists too, such as a
// gantt's next tasks). Lives with the editor's programs because only they
// link every series unit, as the program does.
#include "chart/editors/editor/PlotUnits.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotEngine.h"
#include "chart/series/PlotGantt.h"
#include "chart/tools/PlotStore.h"
#include "chart/tools/PlotXML.h"
#include "support/FormTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

namespace {

class XMLRoundTrip : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        InitializePlotUnits();
        FForm = NewForm<TForm>(nullptr);
        FForm->SetBounds(10, 10, 400, 300);
    }
    // The document of a chart holding the one series.
    static std::string Written(TChart* chart) {
        TSeriesDataXML data(chart, nullptr);
        data.IncludePointLabels = true;
        return data.AsString().str();
    }
    static void Read(const std::string& document, TChart* chart, TComponent* owner) {
        TXmlDomDocument dom;
        TStringList lines;
        lines.SetText(AnsiString(document));
        OpenXMLDocument(dom, &lines, "");
        TPlotXMLTarget target;
        target.Chart = chart;
        target.Owner = owner;
        LoadXMLSeries(dom, target);
    }
    // Writes a chart of one series of the kind and reads it back.
    void RoundTrip(TClass kind);
    TForm* FForm = nullptr;
};

TEST_F(XMLRoundTrip, EverySeriesKindComesBackWithExactlyItsPoints) {
    std::set<TClass> seen;
    int kinds = 0;
    for (int i = 0; i < PlotSeriesTypes->Count(); ++i) {
        const TPlotSeriesType* type = PlotSeriesTypes->Get(i);
        if (type->FunctionClass || !seen.insert(type->SeriesClass).second) continue;
        // A description that another class also has reads back as the first of them.
        bool shared = false;
        for (int j = 0; j < i && !shared; ++j) {
            const TPlotSeriesType* other = PlotSeriesTypes->Get(j);
            shared = !other->FunctionClass && other->SeriesClass != type->SeriesClass &&
                     SameText(other->DescriptionText(), type->DescriptionText());
        }
        if (shared) continue;
        ++kinds;
        RoundTrip(type->SeriesClass);
    }
    EXPECT_GT(kinds, 40);
}

void XMLRoundTrip::RoundTrip(TClass kind) {
        const AnsiString name = kind->ClassName();
        SCOPED_TRACE(name.str());

        auto* source = new TChart(FForm);
        source->SetParent(FForm);
        auto* series = static_cast<TChartSeries*>(kind->CreateComponent(FForm));
        source->AddSeries(series);
        series->Clear();
        series->FillSampleValues(5);
        if (auto* gantt = dynamic_cast<TGanttSeries*>(series)) {
            gantt->NextTask()->SetValue(0, 3);
            gantt->NextTask()->SetValue(2, 4);
        }
        ASSERT_GT(series->Count(), 0);
        const std::string document = Written(source);

        auto* target = new TChart(FForm);
        target->SetParent(FForm);
        ASSERT_NO_THROW(Read(document, target, FForm)) << document;
        ASSERT_EQ(target->SeriesCount(), 1);
        TChartSeries* back = target->Series(0);
        EXPECT_EQ(back->ClassType(), series->ClassType());
        ASSERT_EQ(back->Count(), series->Count()) << document;
        ASSERT_EQ(back->ValuesList().Count(), series->ValuesList().Count());
        for (int v = 0; v < series->ValuesList().Count(); ++v) {
            TChartValueList* want = series->ValuesList()[v];
            TChartValueList* got = back->ValuesList()[v];
            for (int p = 0; p < series->Count(); ++p) {
                const double a = want->Value(p), b = got->Value(p);
                EXPECT_LE(std::fabs(a - b), 1e-9 * std::max(1.0, std::fabs(a)))
                    << want->Name().str() << "[" << p << "]: " << a << " came back as " << b;
            }
        }
        delete target;
        delete source;
}

}  // namespace
