// Series read from XML: colour texts, a target series cleared or appended
// to, the element chosen by title, null points, extra value lists, a whole
// chart made from a document, every failure message, and the document as
// outside input (entities refused, parse errors with line and column, size).
#include "chart/tools/PlotXML.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotExtendedConst.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/Forms.h"
#include "support/PeakMemory.h"
#include "support/Sanitizer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <fstream>
#include <memory>
#include <string>

namespace {

class TXmlLineSeries : public TChartSeries {
    KW_CLASS(TXmlLineSeries, TChartSeries)
public:
    explicit TXmlLineSeries(TComponent* AOwner) : TChartSeries(AOwner) {}
};
class TXmlBubbleSeries : public TChartSeries {
    KW_CLASS(TXmlBubbleSeries, TChartSeries)
public:
    explicit TXmlBubbleSeries(TComponent* AOwner) : TChartSeries(AOwner) {
        Radius = new TChartValueList(this, "Radius");
    }
    TChartValueList* Radius;
};
KW_IMPLEMENT_CLASS(TXmlLineSeries)
void TXmlLineSeries::DescribeClass(TClassBuilder<TXmlLineSeries>&) {}
KW_IMPLEMENT_CLASS(TXmlBubbleSeries)
void TXmlBubbleSeries::DescribeClass(TClassBuilder<TXmlBubbleSeries>&) {}

const AnsiString LineDescription = "Line";
const AnsiString BubbleDescription = "Bubble";

const char* const ThreeSeries = R"(<?xml version="1.0"?>
<chart>
  <series title="Hot" type="line" color="#FF0000">
    <points count="3">
      <point index="0" text="a" X="1" Y="10" color="#00FF00"/>
      <point index="1" X="2" Y="20"/>
      <point index="2" text="n"/>
    </points>
  </series>
  <series title="Cold" type="BUBBLE" color="#0080ff">
    <points count="2">
      <point X="1" Y="5" Radius="2"/>
      <point X="2" Y="6"/>
    </points>
  </series>
  <series title="Other" type="Pie">
    <points count="0"/>
  </series>
</chart>
)";

class PlotXml : public ::testing::Test {
protected:
    void SetUp() override {
        PlotSetConstants();
        ChartInitialization();
        RegisterPlotSeries(TXmlLineSeries::StaticClass(), &LineDescription);
        RegisterPlotSeries(TXmlBubbleSeries::StaticClass(), &BubbleDescription);
    }
    void TearDown() override { ChartFinalization(); }
    // Loads the text into the target; the failure's message, or "" when none.
    std::string Load(const std::string& text, TPlotXMLTarget target) {
        TXmlDomDocument document;
        TStringList lines;
        lines.SetText(AnsiString(text));
        try {
            OpenXMLDocument(document, &lines, "");
            LoadXMLSeries(document, target);
        } catch (const Exception& e) {
            return e.Message.str();
        }
        return "";
    }
    TPlotXMLTarget Into(TChartSeries* series, bool append = false, const char* node = "") {
        TPlotXMLTarget t;
        t.Series = series;
        t.Append = append;
        t.SeriesNode = node;
        return t;
    }
};

TEST_F(PlotXml, ColourTexts) {
    EXPECT_EQ(XMLColorText("#FF0000"), static_cast<TColor>(0x0000FF));
    EXPECT_EQ(XMLColorText("  #0080ff "), static_cast<TColor>(0x00 + 0x80 * 256 + 0xFF * 65536));
    EXPECT_EQ(XMLColorText("#123456FF"), static_cast<TColor>(0x12 + 0x34 * 256 + 0x56 * 65536));
    EXPECT_EQ(XMLColorText("#12345"), static_cast<TColor>(0x12 + 0x34 * 256 + 0x5 * 65536));
    for (const char* automatic : {"red", "", "   ", "0xFF0000"}) EXPECT_EQ(XMLColorText(automatic), clPlotAuto) << automatic;
    for (const char* bad : {"#GG0000", "#12", "#", "#12 456"}) EXPECT_THROW(XMLColorText(bad), EConvertError) << bad;
}

TEST_F(PlotXml, ATargetSeriesIsClearedOrAppendedTo) {
    TChartSeries series(nullptr);
    series.AddXY(100, 100);
    ASSERT_EQ(Load(ThreeSeries, Into(&series)), "");
    // The first element only; its type, title and colour are not used.
    ASSERT_EQ(series.Count(), 3);
    EXPECT_EQ(series.XValue(0), 1);
    EXPECT_EQ(series.YValue(1), 20);
    EXPECT_EQ(series.Labels().GetLabel(0), "a");
    EXPECT_EQ(series.ValueColor(0), static_cast<TColor>(0x00FF00));
    EXPECT_EQ(series.ValueColor(1), clPlotAuto);
    // A point without the mandatory value is a null point with its label.
    EXPECT_TRUE(series.IsNull(2));
    EXPECT_EQ(series.Labels().GetLabel(2), "n");
    EXPECT_EQ(series.Title(), "");
    EXPECT_EQ(series.SeriesColor(), clPlotAuto);

    ASSERT_EQ(Load(ThreeSeries, Into(&series, true)), "");
    EXPECT_EQ(series.Count(), 6);
    ASSERT_EQ(Load(ThreeSeries, Into(&series, false)), "");
    EXPECT_EQ(series.Count(), 3);

    // By title, whatever the letter case; the extra value list is not the target's.
    ASSERT_EQ(Load(ThreeSeries, Into(&series, false, "cOLD")), "");
    ASSERT_EQ(series.Count(), 2);
    EXPECT_EQ(series.YValue(1), 6);
    EXPECT_EQ(Load(ThreeSeries, Into(&series, false, "Warm")), "RazArade XML: Series Warm not found");
    // An empty <points> loads nothing and is no error.
    ASSERT_EQ(Load(ThreeSeries, Into(&series, false, "Other")), "");
    EXPECT_EQ(series.Count(), 0);
}

TEST_F(PlotXml, ValueAttributesFollowTheValueSources) {
    TXmlBubbleSeries series(nullptr);
    const std::string doc = R"(<series><points>
        <point X="1" Y="10" Radius="3" v="7" r="9"/>
        <point X="2" Y="20"/>
        <point X="5"/>
        <point Y="4"/>
      </points></series>)";
    ASSERT_EQ(Load(doc, Into(&series)), "");
    ASSERT_EQ(series.Count(), 4);
    EXPECT_EQ(series.Radius->Value(0), 3);
    // A missing attribute leaves the pending value as it was.
    EXPECT_EQ(series.Radius->Value(1), 3);
    // Only the not-mandatory value: a null point at X, Y 0 (the series keeps
    // its points ordered by X; the last point's X is its index).
    EXPECT_TRUE(series.IsNull(3));
    EXPECT_EQ(series.XValue(3), 5);
    EXPECT_EQ(series.YValue(3), 0);
    EXPECT_FALSE(series.IsNull(2));
    EXPECT_EQ(series.YValue(2), 4);

    // The source's value source names the mandatory attribute when the list
    // names none; a list's own value source comes first.
    TPlotXMLTarget target = Into(&series);
    target.ValueSource = "v";
    ASSERT_EQ(Load(doc, target), "");
    EXPECT_EQ(series.YValue(0), 7);
    series.Radius->SetValueSource("r");
    series.YValues()->SetValueSource("Radius");
    ASSERT_EQ(Load(doc, target), "");
    EXPECT_EQ(series.YValue(0), 3);
    EXPECT_EQ(series.Radius->Value(0), 9);
}

TEST_F(PlotXml, AChartGetsOneSeriesPerElementAndLosesItsOwn) {
    auto owner = std::make_unique<TComponent>(nullptr);
    auto* chart = new TCustomAxisPanel(owner.get());
    chart->AddSeries(new TChartSeries(owner.get()));
    chart->AddSeries(new TXmlLineSeries(owner.get()));
    TPlotXMLTarget target;
    target.Chart = chart;
    target.Owner = owner.get();
    ASSERT_EQ(Load(ThreeSeries, target), "");
    ASSERT_EQ(chart->SeriesCount(), 3);
    EXPECT_EQ(chart->Series(0)->ClassType(), TXmlLineSeries::StaticClass());
    EXPECT_EQ(chart->Series(1)->ClassType(), TXmlBubbleSeries::StaticClass());
    EXPECT_EQ(chart->Series(0)->Title(), "Hot");
    EXPECT_EQ(chart->Series(0)->GetSeriesColor(), static_cast<TColor>(0x0000FF));
    EXPECT_EQ(chart->Series(1)->GetSeriesColor(), static_cast<TColor>(0xFF8000));
    EXPECT_EQ(chart->Series(0)->Count(), 3);
    EXPECT_EQ(dynamic_cast<TXmlBubbleSeries*>(chart->Series(1))->Radius->Value(0), 2);
    // An unknown type is a bar series (the plain series where bars are not linked in).
    const TClass bars = GetClass("TBarSeries");
    EXPECT_EQ(chart->Series(2)->ClassType(), bars ? bars : TChartSeries::StaticClass());
    EXPECT_EQ(chart->Series(2)->Owner(), owner.get());
    EXPECT_EQ(chart->Series(2)->Count(), 0);

    // By title, only that one.
    target.SeriesNode = "cold";
    ASSERT_EQ(Load(ThreeSeries, target), "");
    ASSERT_EQ(chart->SeriesCount(), 1);
    EXPECT_EQ(chart->Series(0)->Title(), "Cold");

    TStringList titles;
    TXmlDomDocument document;
    ASSERT_TRUE(document.LoadXML(ThreeSeries));
    titles.Add("old");
    XMLSeriesTitles(document, &titles);
    EXPECT_EQ(titles.Text(), "Hot\r\nCold\r\nOther\r\n");
}

TEST_F(PlotXml, FailuresSayWhatIsMissing) {
    TChartSeries series(nullptr);
    struct Case {
        const char* document;
        const char* message;
    };
    for (const Case& c : {
             Case{"<chart/>", "RazArade XML: Empty <series> node."},
             Case{"<chart><series title='a'/></chart>", "RazArade XML: No <points> node."},
             Case{"<series><points>\n<point X='1' Y='x1'/></points></series>",
                  "'x1' is not a valid floating point value"},
             Case{"<series><points><point Y='1'/>\n\n  <point X='1' Y='2' color='#zz0000'/></points></series>",
                  "'zz' is not a valid integer value"},
         })
        EXPECT_EQ(Load(c.document, Into(&series)), c.message) << c.document;
    // No target at all: nothing happens.
    EXPECT_EQ(Load("<chart/>", TPlotXMLTarget{}), "");
}

// A document that fails part way leaves the target as it was: a series keeps
// its points (cleared or appended to), a chart its series.
TEST_F(PlotXml, AFailedLoadLeavesTheTargetAsItWas) {
    const char* const bad = "<chart><series title='New' type='Line'><points><point Y='1'/><point Y='2'/></points></series>"
                            "<series title='Bad' type='Line'><points><point Y='3'/><point Y='?'/></points></series></chart>";
    TChartSeries series(nullptr);
    series.AddXY(1, 10, "kept");
    for (bool append : {false, true}) {
        EXPECT_EQ(Load("<series><points><point Y='1'/><point Y='2'/><point Y='?'/></points></series>",
                       Into(&series, append)),
                  "'?' is not a valid floating point value");
        ASSERT_EQ(series.Count(), 1);
        EXPECT_EQ(series.YValue(0), 10);
        EXPECT_EQ(series.Labels().GetLabel(0), "kept");
    }
    auto owner = std::make_unique<TComponent>(nullptr);
    auto* chart = new TCustomAxisPanel(owner.get());
    auto* own = new TXmlLineSeries(owner.get());
    own->SetTitle("Own");
    own->AddXY(1, 2);
    chart->AddSeries(own);
    const int components = owner->ComponentCount();
    TPlotXMLTarget target;
    target.Chart = chart;
    target.Owner = owner.get();
    const std::string failure = Load(bad, target);
    EXPECT_EQ(failure, "'?' is not a valid floating point value");
    ASSERT_EQ(chart->SeriesCount(), 1);
    EXPECT_EQ(chart->Series(0), own);
    EXPECT_EQ(own->Count(), 1);
    EXPECT_EQ(owner->ComponentCount(), components) << "the series made for the document are gone";
    // Not-a-number and infinities are read as the writer writes them.
    ASSERT_EQ(Load("<series><points><point Y='NAN'/><point Y='INF'/><point Y='-INF'/></points></series>",
                   Into(&series)),
              "");
    ASSERT_EQ(series.Count(), 3);
    EXPECT_TRUE(std::isnan(series.YValue(0)));
    EXPECT_EQ(series.YValue(1), std::numeric_limits<double>::infinity());
    EXPECT_EQ(series.YValue(2), -std::numeric_limits<double>::infinity());
}

TEST_F(PlotXml, TheDocumentIsOutsideInput) {
    TChartSeries series(nullptr);
    // Entities could pull in outside files or expand without end.
    EXPECT_EQ(Load("<?xml version='1.0'?>\n<!DOCTYPE s [<!ENTITY e SYSTEM 'file:///etc/passwd'>]>\n"
                   "<series><points><point text='&e;' Y='1'/></points></series>",
                   Into(&series)),
              "RazArade XML: Cannot load the XML text: Entity declarations are not accepted");
    EXPECT_EQ(series.Count(), 0);
    // A parse error names its place.
    const std::string broken = Load("<series>\n<points>\n<point Y='1'\n</points></series>", Into(&series));
    EXPECT_EQ(broken.rfind("RazArade XML: Cannot load the XML text: ", 0), 0u) << broken;
    EXPECT_NE(broken.find("(line 4, column "), std::string::npos) << broken;

    const auto dir = std::filesystem::temp_directory_path() /
                     ("kw_plotxml_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(dir);
    TXmlDomDocument document;
    auto open = [&](const std::string& name) -> std::string {
        try {
            OpenXMLDocument(document, nullptr, AnsiString(name));
        } catch (const ChartException& e) {
            return e.Message.str();
        }
        return "";
    };
    const std::string good = (dir / "good.xml").string();
    std::ofstream(good) << ThreeSeries;
    EXPECT_EQ(open(good), "");
    TPlotXMLTarget target = Into(&series);
    LoadXMLSeries(document, target);
    EXPECT_EQ(series.Count(), 3);
    const std::string missing = (dir / "missing.xml").string();
    EXPECT_EQ(open(missing).rfind("RazArade XML: Cannot load " + missing + ": ", 0), 0u) << open(missing);
    // A file above the limit is refused before it is read.
    const std::string huge = (dir / "huge.xml").string();
    {
        std::ofstream out(huge, std::ios::binary);
        out << "<series>";
        out.seekp(PlotXMLMaxBytes);
        out << ' ';
    }
    EXPECT_EQ(open(huge), "RazArade XML: Cannot load " + huge + ": the document is larger than 64 MiB");
    // No text and no file: nothing to open.
    EXPECT_FALSE(OpenXMLDocument(document, nullptr, ""));
    std::filesystem::remove_all(dir);
}


// An element with more attributes than the format can use is refused before
// the parser spends time on it (its cost grows with their square); a large
// document takes a few times its size in memory, not tens of times.
TEST_F(PlotXml, LargeAndHostileDocumentsAreBounded) {
    TChartSeries series(nullptr);
    auto point = [](int attributes) {
        std::string text = "<series><points>\n<point Y=\"1\"";
        for (int i = 1; i < attributes; ++i) text += " a" + std::to_string(i) + "=\"1\"";
        return text + "/></points></series>";
    };
    EXPECT_EQ(Load(point(PlotXMLMaxAttributes), Into(&series)), "");
    EXPECT_EQ(series.Count(), 1);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Load(point(300000), Into(&series)),
              "RazArade XML: Cannot load the XML text: An element with more than 32 attributes is not accepted "
              "(line 2, column 1)");
    // (a sanitizer's build runs many times slower: the bound is for the program's)
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
              Sanitizer::Active ? 60.0 : 5.0);
    EXPECT_EQ(series.Count(), 1);

    const int count = 500000;
    std::string document = "<series title=\"big\"><points>\r\n";
    for (int i = 0; i < count; ++i) document += "<point Y=\"" + std::to_string(100000 + i) + "\"/>\r\n";
    document += "</points></series>";
    TMemoryStream bytes;
    bytes.WriteBuffer(document.data(), static_cast<int>(document.size()));
    bytes.SetPosition(0);
    TChartSeries big(nullptr);
    TXmlDomDocument dom;
    const long long growth = PeakMemory::Growth([&] {
        OpenXMLBytes(dom, &bytes, "big.xml");
        LoadXMLSeries(dom, Into(&big));
    });
    ASSERT_EQ(big.Count(), count);
    EXPECT_EQ(big.YValue(count - 1), 100000 + count - 1);
    const double ratio = static_cast<double>(growth) / static_cast<double>(document.size());
    std::printf("%d points, %zu bytes: peak growth %.1f MiB, %.2f times the document\n", count, document.size(),
                static_cast<double>(growth) / (1 << 20), ratio);
    if (PeakMemory::Measured) {
        EXPECT_LT(ratio, 4.0);
    }
}

// --- the source component -----------------------------------------------------

class XmlSource : public PlotXml {
protected:
    void SetUp() override {
        PlotXml::SetUp();
        PlotXMLInitialization();
        Dir = std::filesystem::temp_directory_path() /
              ("kw_xmlsource_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        std::filesystem::create_directories(Dir);
        File = (Dir / "three.xml").string();
        std::ofstream(File) << ThreeSeries;
    }
    void TearDown() override {
        PlotXMLFinalization();
        std::filesystem::remove_all(Dir);
        PlotXml::TearDown();
    }
    std::filesystem::path Dir;
    std::string File;
};

TEST_F(XmlSource, OpensIntoItsSeriesAndClosesByItsLoadMode) {
    EXPECT_NE(std::find(PlotSources().begin(), PlotSources().end(), TPlotXMLSource::StaticClass()), PlotSources().end());
    TCustomAxisPanel chart(nullptr);
    TChartSeries series(nullptr);
    chart.AddSeries(&series);
    TPlotXMLSource source(nullptr);
    EXPECT_EQ(source.Description(), "XML file");
    source.XML()->SetText(ThreeSeries);
    source.SetSeries(&series);
    EXPECT_EQ(series.DataSource(), &source);
    source.SetActive(true);
    EXPECT_EQ(series.Count(), 3);
    EXPECT_NE(source.Document(), nullptr);
    // Closing with lmClear empties the series and lets the document go.
    source.Close();
    EXPECT_EQ(series.Count(), 0);
    EXPECT_EQ(source.Document(), nullptr);
    // lmAppend: each opening adds; closing keeps the points.
    source.SetLoadMode(lmAppend);
    source.Open();
    source.Close();
    source.Open();
    EXPECT_EQ(series.Count(), 6);
    // A new file name or series node closes the source first.
    source.SetSeriesNode("Cold");
    EXPECT_FALSE(source.Active());
    EXPECT_EQ(series.Count(), 6);
    source.SetLoadMode(lmClear);
    source.Open();
    EXPECT_EQ(series.Count(), 2);
    source.SetFileName(AnsiString(File));
    EXPECT_FALSE(source.Active());
    EXPECT_EQ(series.Count(), 0);

    TStringList titles;
    source.FillSeries(&titles);
    EXPECT_EQ(titles.Text(), "Hot\r\nCold\r\nOther\r\n");
}

TEST_F(XmlSource, WithoutASeriesItFillsItsChartFromTheFile) {
    auto owner = std::make_unique<TComponent>(nullptr);
    auto* chart = new TCustomAxisPanel(owner.get());
    auto* source = new TPlotXMLSource(owner.get());
    source->SetChart(chart);
    source->SetActive(true);   // no file yet: nothing
    EXPECT_EQ(chart->SeriesCount(), 0);
    source->SetActive(false);
    source->SetFileName(AnsiString(File));
    source->SetActive(true);
    ASSERT_EQ(chart->SeriesCount(), 3);
    EXPECT_EQ(chart->Series(1)->Title(), "Cold");
    EXPECT_EQ(chart->Series(1)->Owner(), owner.get());
    // A file that is not there fails with its name.
    source->SetFileName(AnsiString((Dir / "none.xml").string()));
    try {
        source->SetActive(true);
        ADD_FAILURE() << "no failure";
    } catch (const ChartException& e) {
        EXPECT_EQ(e.Message.Pos("RazArade XML: Cannot load "), 1) << e.Message.c_str();
    }
    // The chart going clears the reference.
    delete chart;
    EXPECT_EQ(source->Chart(), nullptr);
}

// The XML lines are the program's own text, already read: whatever encoding
// their declaration names (a document exported in code page 1251 and pasted
// in, say), the labels come back as they were typed.
TEST_F(XmlSource, TheTextOfItsLinesIsTakenAsItIsWhateverItsDeclarationSays) {
    TCustomAxisPanel chart(nullptr);
    TChartSeries series(nullptr);
    chart.AddSeries(&series);
    TPlotXMLSource source(nullptr);
    source.SetSeries(&series);
    // "Privet & ji" in code page 1251, written in the document with the ampersand escaped.
    const AnsiString label = "\xcf\xf0\xe8\xe2\xe5\xf2 & \xe9";
    for (const char* declaration :
         {"", "<?xml version=\"1.0\"?>", "<?xml version=\"1.0\" encoding=\"windows-1251\"?>",
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>",
          "<?xml version=\"1.0\" encoding=\"UTF-16\"?>"}) {
        source.XML()->SetText(AnsiString(declaration) + "\r\n<series><points><point text=\"\xcf\xf0\xe8\xe2\xe5\xf2 &amp; \xe9\" Y=\"1\"/>"
                              "</points></series>");
        source.Close();
        try {
            source.Open();
        } catch (const Exception& e) {
            ADD_FAILURE() << declaration << ": " << e.Message.c_str();
            continue;
        }
        ASSERT_EQ(series.Count(), 1) << declaration;
        EXPECT_EQ(series.Labels().GetLabel(0), label) << declaration;
    }
}

// A value or a colour that is no number fails with the platform's own
// conversion error, and the series keeps the points it had.
TEST_F(XmlSource, AValueThatIsNoNumberFailsWithTheConversionError) {
    TCustomAxisPanel chart(nullptr);
    TChartSeries series(nullptr);
    chart.AddSeries(&series);
    TPlotXMLSource source(nullptr);
    source.SetSeries(&series);
    series.AddXY(1, 10);
    const struct {
        const char* document;
        const char* message;
    } cases[] = {
        {"<series><points><point Y='1'/><point Y='x1'/></points></series>", "'x1' is not a valid floating point value"},
        {"<series><points><point Y='1' color='#zz0000'/></points></series>", "'zz' is not a valid integer value"},
    };
    for (const auto& c : cases) {
        source.XML()->SetText(c.document);
        try {
            source.Load();
            ADD_FAILURE() << "no failure: " << c.document;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message, c.message);
        } catch (const Exception& e) {
            ADD_FAILURE() << "not the conversion error: " << e.Message.c_str();
        }
        ASSERT_EQ(series.Count(), 1) << c.document;
        EXPECT_EQ(series.YValue(0), 10);
    }
    // The series colour of a chart's new series too.
    auto owner = std::make_unique<TComponent>(nullptr);
    auto* target = new TCustomAxisPanel(owner.get());
    TPlotXMLSource fill(owner.get());
    fill.SetChart(target);
    fill.XML()->SetText("<series title='s' color='#12x456'><points/></series>");
    EXPECT_THROW(fill.Load(), EConvertError);
    EXPECT_EQ(target->SeriesCount(), 0);
    source.SetSeries(nullptr);
}

std::string FormText(const std::string& file, bool active) {
    return "object F: TForm\n"
           "  object C: TCustomAxisPanel\n"
           "    object S: TChartSeries\n"
           "    end\n"
           "  end\n"
           "  object X: TPlotXMLSource\n"
           "    Active = " + std::string(active ? "True" : "False") + "\n"
           "    FileName = '" + file + "'\n"
           "    Series = S\n"
           "    SeriesNode = 'hot'\n"
           "  end\n"
           "end\n";
}

TEST_F(XmlSource, ReadFromAFormItLoadsOnlyWhenActiveAndThenOnce) {
    RegisterClasses({TCustomAxisPanel::StaticClass(), TChartSeries::StaticClass()});
    for (bool active : {false, true}) {
        TForm form(nullptr);
        TMemoryStream in, binary;
        const std::string text = FormText(File, active);
        in.WriteBuffer(text.data(), static_cast<int>(text.size()));
        in.SetPosition(0);
        ObjectTextToBinary(&in, &binary);
        binary.SetPosition(0);
        {
            TReader r(&binary);
            r.ReadRootComponent(&form);
        }
        auto* source = dynamic_cast<TPlotXMLSource*>(form.FindComponent("X"));
        auto* series = dynamic_cast<TChartSeries*>(form.FindComponent("S"));
        ASSERT_NE(source, nullptr);
        ASSERT_NE(series, nullptr);
        EXPECT_EQ(source->Series(), series);
        EXPECT_EQ(source->FileName().str(), File);
        EXPECT_EQ(source->SeriesNode(), "hot");
        EXPECT_EQ(source->Active(), active);
        EXPECT_EQ(series->Count(), active ? 3 : 0) << active;
    }
}

}  // namespace
