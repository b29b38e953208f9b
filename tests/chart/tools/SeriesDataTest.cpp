// Series data export: delimited text, XML, HTML table and spreadsheet, byte
// for byte as they are laid out, and each read back by a reader that is not
// ours (xmllint and Python's XML, html5lib and xlrd); quoting, escaping,
// unique XML names, the encoding, the decimal separator, the sheet's limits.
#include "chart/tools/PlotStore.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotSeries.h"
#include "chart/series/OHLChart.h"
#include "chart/series/PlotStandardSeries.h"
#include "chart/tools/PlotXML.h"
#include "platform/rtl/SysUtils.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

// The string is built from pointer and length, not as a C string, because spreadsheet exports hold
// zero bytes that would otherwise cut it short.
std::string Saved(TPlotExportData& data) {
    TMemoryStream stream;
    data.SaveToStream(&stream);
    return std::string(static_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
}

// The output of a command and its exit status.
std::pair<std::string, int> RunCommand(const std::string& command) {
    std::string out;
    // Error output is folded into the same pipe, so a failing reader's message ends up in the
    // returned text and is printed with the failed check.
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    // A pipe that cannot be opened gives status -1, which fails the callers' comparison with 0
    // just as a failing command does.
    if (!pipe) return {"", -1};
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    // pclose returns the wait status rather than the plain exit code. It is 0 only when the
    // command ended normally with exit code 0, so compare it with 0 and with no other number.
    const int status = ::pclose(pipe);
    return {out, status};
}

// Reads an export with a reader from outside the program and prints one cell
// or value a line, so the test compares values, not bytes.
const char* const ReaderScript = R"PY(
import sys
kind, path = sys.argv[1], sys.argv[2]
if kind == "xml":
    import xml.etree.ElementTree as ET
    root = ET.parse(path).getroot()
    for s in ([root] if root.tag == "series" else root.findall("series")):
        print("series|" + s.get("title") + "|" + s.get("type") + "|" + s.get("color"))
        for p in s.find("points").findall("point"):
            print("|".join(k + "=" + v for k, v in p.attrib.items()))
elif kind == "html":
    import html5lib
    doc = html5lib.parse(open(path, "rb").read().decode("cp1251"), namespaceHTMLElements=False)
    for tr in doc.iter("tr"):
        print("|".join("".join(td.itertext()) for td in tr.findall("td")))
elif kind == "xls":
    import xlrd
    import os
    book = xlrd.open_workbook(path, logfile=open(os.devnull, "w"))
    sheet = book.sheet_by_index(0)
    for r in range(sheet.nrows):
        print("|".join(str(c.value) for c in sheet.row(r)))
)PY";

// Each test starts from a chart with two line series of unequal length: "Hot" with 1.5, 2, 3 in
// red and "Cold" with 10 to 14 in blue. The expected texts below are spelled out from these
// values, and the two points Hot lacks are what produce the empty cells in rows 3 and 4. Changing
// a value, a title or a colour here breaks most of the literals.
class SeriesDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SetUp runs before every test, so when several tests share one process these two calls
        // are repeated in it and have to bear that.
        ChartInitialization();
        RegisterPlotStandardSeries();
        hot = new TLineSeries(owner.get());
        hot->SetTitle("Hot");
        hot->SetSeriesColor(clRed);
        chart->AddSeries(hot);
        for (const double y : {1.5, 2.0, 3.0}) hot->Add(y);
        cold = new TLineSeries(owner.get());
        cold->SetTitle("Cold");
        cold->SetSeriesColor(clBlue);
        chart->AddSeries(cold);
        for (int t = 0; t < 5; ++t) cold->Add(10 + t);
        // The folder carries the test's name, so different tests running at the same time do not
        // overwrite each other's export and script files.
        folder = std::filesystem::path(::testing::TempDir()) /
                 (std::string("series_data_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    // This also runs after a failed ASSERT, which only leaves the test body, so no files stay
    // behind.
    void TearDown() override { std::filesystem::remove_all(folder); }

    // The reader's lines for an export written to a file.
    std::string ReadBack(const char* kind, const std::string& bytes) {
        // The kind serves twice: it picks the branch in the reader script and it is the extension
        // of the export file.
        const auto script = folder / "reader.py";
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file. A named stream would still hold the script in its buffer when Python starts.
        std::ofstream(script) << ReaderScript;
        const auto file = folder / (std::string("export.") + kind);
        // Binary mode keeps the CR LF pairs and the zero bytes as the exporter made them.
        std::ofstream(file, std::ios::binary) << bytes;
        const auto [out, status] = RunCommand("/usr/bin/python3 " + script.string() + " " + kind + " " + file.string());
        // EXPECT rather than ASSERT, because ASSERT can only be used in a function returning void.
        // After a failure the caller still gets the output and compares it.
        EXPECT_EQ(status, 0) << out;
        return out;
    }

    // Has to stay above the chart: members are initialised in order of declaration and the chart's
    // initialiser already uses this owner. The chart and the series are created with it as owner
    // and are freed with it, so the tests delete none of them.
    std::unique_ptr<TComponent> owner{new TComponent(nullptr)};
    TChart* chart = new TChart(owner.get());
    TLineSeries* hot = nullptr;
    TLineSeries* cold = nullptr;
    std::filesystem::path folder;
};

TEST_F(SeriesDataTest, TextOfAChartKeepsTheDelimitersOfTheShorterSeries) {
    // A null series means the whole chart, with one column for each series; a given series exports
    // that one alone.
    TSeriesDataText text(chart, nullptr);
    text.IncludePointIndex = true;
    text.IncludeHeader = true;
    // Rows run to the longest series. In row 3 Hot has no point, yet its field stays, so the line
    // is "3", tab, nothing, tab, "13" and Cold's values keep to the third column. An empty line
    // closes the text.
    EXPECT_EQ(text.AsString().str(),
              "Index\tHot\tCold\r\n"
              "0\t1.5\t10\r\n1\t2\t11\r\n2\t3\t12\r\n3\t\t13\r\n4\t\t14\r\n\r\n");
    // Saved as the same bytes, without terminator.
    EXPECT_EQ(Saved(text), text.AsString().str());
}

TEST_F(SeriesDataTest, TextLabelsColoursAndListNames) {
    // A single label is enough to bring in the label column for all rows: points 0 and 2 have none
    // and start with a bare delimiter.
    hot->SetXLabel(1, "b");
    // Only point 2 has its own colour and is written as #00ff00; the other two fall back to the
    // red of the series.
    hot->SetValueColor(2, clLime);
    TSeriesDataText text(chart, hot);
    text.IncludeHeader = true;
    text.IncludePointColors = true;
    text.Delimiter = ';';
    // The quote character goes around the header names and around labels that are not empty.
    // Colours, numbers and empty labels stay bare, as the expected rows show.
    text.Quotes = "'";
    EXPECT_EQ(text.AsString().str(),
              "'Text';'Colors';'Hot'\r\n"
              ";#ff0000;1.5\r\n'b';#ff0000;2\r\n;#00ff00;3\r\n\r\n");

    // More than two value lists: the list names, not the title.
    auto* ohlc = new TOHLCSeries(owner.get());
    // The arguments are open, high, low and close, while the columns come out as Close, High, Low,
    // Open. So 1, 4, 0.5, 2 is written as 2, 4, 0.5, 1.
    ohlc->AddOHLC(1, 4, 0.5, 2);
    TSeriesDataText lists(chart, ohlc);
    lists.IncludeHeader = true;
    EXPECT_EQ(lists.AsString().str(), "Close\tHigh\tLow\tOpen\r\n2\t4\t0.5\t1\r\n\r\n");
}

TEST_F(SeriesDataTest, TextQuotesLabelsHoldingQuotesOrDelimiters) {
    struct Case {
        const char* label;
        const char* quotes;
        const char* cell;
    } cases[] = {
        {"plain", "", "plain"},
        {"a;b", "", "\"a;b\""},
        {"say \"hi\"", "", "\"say \"\"hi\"\"\""},
        {"two\r\nlines", "", "\"two\r\nlines\""},
        {"it's", "'", "'it''s'"},
        {"a;b", "'", "'a;b'"},
    };
    // With no quote character set, a label is wrapped in double quotes only if it holds the
    // delimiter, a double quote or a line break. With one set, even a harmless label is wrapped.
    // In both cases a quote inside the label is doubled, so it's becomes 'it''s'.
    for (const Case& c : cases) {
        hot->SetXLabel(0, c.label);
        TSeriesDataText text(chart, hot);
        text.Delimiter = ';';
        text.Quotes = c.quotes;
        // Cuts out the first cell by looking for the delimiter together with the first value, 1.5.
        // Searching for the delimiter alone would stop inside the label a;b.
        const std::string first = text.AsString().str().substr(0, text.AsString().str().find(";1.5"));
        EXPECT_EQ(first, c.cell) << c.label;
    }
}

// Text and HTML write their numbers as the float conversion does, with the
// decimal separator in use; a number pattern too.
TEST_F(SeriesDataTest, TextAndHtmlNumbersFollowTheDecimalSeparator) {
    // A value small enough for exponent form: the plain conversion writes 1.25E-7, while the
    // patterns with one or two decimals round it to zero.
    hot->Add(1.25e-7);
    struct Case {
        char decimal;
        const char* format;
        const char* text;
        const char* html;
    } cases[] = {
        {',', "", "1,5\r\n2\r\n3\r\n1,25E-7\r\n\r\n", "<td>1,5</td>"},
        {'.', "", "1.5\r\n2\r\n3\r\n1.25E-7\r\n\r\n", "<td>1.5</td>"},
        {',', "0.00", "1,50\r\n2,00\r\n3,00\r\n0,00\r\n\r\n", "<td>1,5</td>"},
        {'.', "#,##0.0", "1.5\r\n2.0\r\n3.0\r\n0.0\r\n\r\n", "<td>1.5</td>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.decimal) + " " + c.format);
        // The separators are program-wide variables. Both exports are made between the change and
        // the restoring below, and the checks come afterwards, so later tests find the old
        // separators again.
        const char oldDecimal = DecimalSeparator, oldThousand = ThousandSeparator;
        DecimalSeparator = c.decimal;
        // The thousand separator takes the other character, so the two are never the same while
        // numbers are written.
        ThousandSeparator = c.decimal == ',' ? '.' : ',';
        TSeriesDataText text(chart, hot);
        // The pattern is set on the text exporter only. That is why the HTML column of the cases
        // still expects 1,5 where the text has 1,50.
        text.NumberFormat = c.format;
        const std::string written = text.AsString().str();
        TSeriesDataHTML html(chart, hot);
        const std::string table = html.AsString().str();
        DecimalSeparator = oldDecimal;
        ThousandSeparator = oldThousand;
        EXPECT_EQ(written, c.text);
        EXPECT_NE(table.find(c.html), std::string::npos) << table;
        EXPECT_NE(table.find(c.decimal == ',' ? "<td>1,25E-7</td>" : "<td>1.25E-7</td>"), std::string::npos) << table;
    }
}

// Numbers are written fast, but with the digits of the float-to-text conversion.
TEST_F(SeriesDataTest, NumbersHaveTheDigitsOfTheFloatConversion) {
    // This series is not added to the chart; the exporter takes its points from the series it is
    // given.
    auto* values = new TLineSeries(owner.get());
    // Values picked at the edges of a 15-digit conversion: sums such as 0.1 + 0.2 that must shrink
    // to 0.3, numbers with more digits than are kept, very large and very small magnitudes, and
    // the smallest negative double.
    const double fixed[] = {0.1 + 0.2, 1e15, 1e16, 123456789012345.6, 999999999999999.5, 9.9999999999999995,
                            -0.000123456, 0.0001, 0.00001, 1e300, -5e-324, 2.5e-5, 1.0 / 3, -2.0 / 3, 1e14 + 0.5,
                            0.30000000000000004, 4503599627370497.0, 1.23456789012345e-7};
    std::vector<double> all(std::begin(fixed), std::end(fixed));
    // The fixed start value gives the same 20000 numbers on each run, so a failure can be
    // repeated.
    std::uint64_t state = 12345;
    for (int t = 0; t < 20000; ++t) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        double v;
        // Turns random bits into a finite positive double. The shift clears the sign bit, and the
        // mask clears the lowest exponent bit, so the exponent can never be all ones, which would
        // be an infinity or not-a-number.
        const std::uint64_t bits = (state >> 1) & 0x7FEFFFFFFFFFFFFFULL;
        std::memcpy(&v, &bits, sizeof v);
        // Three kinds take turns: raw bit patterns over the whole range of magnitudes, numbers up
        // to about 9 million with many decimals, and quotients by 7 up to about 2.5e12. Raw
        // patterns alone would hardly ever give numbers of everyday size.
        all.push_back(t % 3 == 0 ? v : (t % 3 == 1 ? (state >> 11) * 1e-9 : (state >> 20) / 7.0));
    }
    for (double v : all) values->Add(v);
    TSeriesDataText text(chart, values);
    const std::string bytes = text.AsString().str();
    // The expected digits use a point, so this test relies on the point being the separator in use
    // during the export.
    TFormatSettings dot = FormatSettings;
    dot.DecimalSeparator = '.';
    // Without header, index or labels each point is one line holding just its number. The position
    // moves from one CR LF to the next, in step with the list of values.
    size_t at = 0;
    for (double v : all) {
        const size_t end = bytes.find("\r\n", at);
        // ASSERT stops at the first wrong number instead of reporting thousands of them.
        ASSERT_EQ(bytes.substr(at, end - at), FloatToStr(v, dot).str()) << v;
        at = end + 2;
    }
}

TEST_F(SeriesDataTest, XmlOfAChartIsLaidOutAndReadsBack) {
    TSeriesDataXML xml(chart, nullptr);
    xml.IncludePointIndex = true;
    const std::string bytes = xml.AsString().str();
    // Colours are written as red, green, blue, so clRed gives #ff0000, although a TColor holds red
    // in its lowest byte. Unlike the text export, each series lists only its own points and needs
    // no empty cells.
    EXPECT_EQ(bytes,
              "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<chart>\r\n"
              "<series title=\"Hot\" type=\"Line\" color=\"#ff0000\">\r\n<points count=\"3\">\r\n"
              "<point index=\"0\" Y=\"1.5\"/>\r\n<point index=\"1\" Y=\"2\"/>\r\n<point index=\"2\" Y=\"3\"/>\r\n"
              "</points>\r\n</series>\r\n\r\n"
              "<series title=\"Cold\" type=\"Line\" color=\"#0000ff\">\r\n<points count=\"5\">\r\n"
              "<point index=\"0\" Y=\"10\"/>\r\n<point index=\"1\" Y=\"11\"/>\r\n<point index=\"2\" Y=\"12\"/>\r\n"
              "<point index=\"3\" Y=\"13\"/>\r\n<point index=\"4\" Y=\"14\"/>\r\n"
              "</points>\r\n</series>\r\n\r\n</chart>");

    // Read back by our own reader into an empty chart: same classes, titles, colours and points.
    TChart target(nullptr);
    TPlotXMLSource source(owner.get());
    auto* lines = new TStringList;
    lines->SetText(AnsiString(bytes));
    source.SetXML(lines);
    // The list is freed before Load runs, so the test also demands that the source does not depend
    // on the caller's list after SetXML.
    delete lines;
    source.SetChart(&target);
    source.Load();
    // ASSERT, because the loop below fetches both series by index.
    ASSERT_EQ(target.SeriesCount(), 2);
    for (int s = 0; s < 2; ++s) {
        TChartSeries* from = chart->GetSeries(s);
        TChartSeries* to = target.GetSeries(s);
        EXPECT_EQ(to->ClassType(), from->ClassType());
        EXPECT_EQ(to->Title(), from->Title());
        EXPECT_EQ(to->GetSeriesColor(), from->GetSeriesColor());
        ASSERT_EQ(to->Count(), from->Count());
        for (int t = 0; t < to->Count(); ++t) EXPECT_EQ(to->YValue(t), from->YValue(t));
    }
}

TEST_F(SeriesDataTest, XmlOfOneSeriesHasNoChartElementAndSkipsTheIndexBlank) {
    hot->SetXLabel(0, "a");
    TSeriesDataXML xml(chart, hot);
    xml.IncludeHeader = false;
    // One label gives all three points a text attribute, empty where there is none. The two blanks
    // after "point" are part of the layout: without an index its place stays empty but its blank
    // remains.
    EXPECT_EQ(xml.AsString().str(),
              "<series title=\"Hot\" type=\"Line\" color=\"#ff0000\">\r\n<points count=\"3\">\r\n"
              "<point  text=\"a\" Y=\"1.5\"/>\r\n<point  text=\"\" Y=\"2\"/>\r\n<point  text=\"\" Y=\"3\"/>\r\n"
              "</points>\r\n</series>\r\n\r\n");
}

TEST_F(SeriesDataTest, XmlIsWellFormedWhateverTheNamesAndTexts) {
    // A list name with a blank, names that clash once made valid, a title
    // with markup characters, labels with line breaks, control characters
    // and Cyrillic letters.
    auto* ohlc = new TOHLCSeries(owner.get());
    ohlc->SetTitle("Q&A <\"1\">");
    ohlc->SetSeriesColor(clLime);
    // Open's name turns into Open_Close, which is already the name of High. High is written
    // earlier and keeps it, and Open becomes Open_Close_2. The name of Low gets an underscore in
    // front, since an XML name cannot begin with a digit.
    ohlc->OpenValues()->SetName("Open Close");
    ohlc->HighValues()->SetName("Open_Close");
    ohlc->LowValues()->SetName("1st");
    ohlc->AddOHLC(1, 4, 0.5, 2);
    // The last three bytes are Cyrillic letters in code page 1251, which force the change of
    // encoding checked below. The control character 01 is not allowed in XML 1.0 and comes out as
    // a question mark.
    ohlc->SetXLabel(0, "line\r\nbreak\ttab\x01\xC0\xE1\xE2");
    TSeriesDataXML xml(chart, ohlc);
    const std::string bytes = xml.AsString().str();
    EXPECT_NE(bytes.find("title=\"Q&amp;A &lt;&quot;1&quot;>\""), std::string::npos);
    // Cyrillic letters have no byte in ISO-8859-1: the document is UTF-8 and says so.
    EXPECT_EQ(bytes.substr(0, 40), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
    // Line breaks and tabs are written as character references, because an XML parser turns raw
    // ones inside an attribute value into blanks.
    EXPECT_NE(bytes.find("text=\"line&#13;&#10;break&#9;tab?\xD0\x90\xD0\xB1\xD0\xB2\""), std::string::npos) << bytes;

    const auto file = folder / "export.xml";
    std::ofstream(file, std::ios::binary) << bytes;
    const auto [lint, status] = RunCommand("xmllint --noout " + file.string());
    EXPECT_EQ(status, 0) << lint;
    EXPECT_EQ(ReadBack("xml", bytes),
              "series|Q&A <\"1\">|TOHLCSeries|#00ff00\n"
              "text=line\r\nbreak\ttab?\xD0\x90\xD0\xB1\xD0\xB2|Close=2|Open_Close=4|_1st=0.5|Open_Close_2=1\n")
        << bytes;

    // The reader maps the names the same way: the values come back.
    auto* back = new TOHLCSeries(owner.get());
    chart->AddSeries(back);
    // The names have to be set before loading, as the reader finds a value list by the attribute
    // name derived from its name.
    back->OpenValues()->SetName("Open Close");
    back->HighValues()->SetName("Open_Close");
    back->LowValues()->SetName("1st");
    TPlotXMLSource source(owner.get());
    source.SetFileName(AnsiString(file.string()));
    source.SetSeries(back);
    source.Load();
    ASSERT_EQ(back->Count(), 1);
    // The value 1 shows that Open was filled from Open_Close_2; mixing up the two clashing names
    // would give 4 here.
    EXPECT_EQ(back->OpenValues()->Value(0), 1);
    EXPECT_EQ(back->HighValues()->Value(0), 4);
    EXPECT_EQ(back->LowValues()->Value(0), 0.5);
    EXPECT_EQ(back->CloseValues()->Value(0), 2);
    // The question mark stays: the control character was lost on writing and cannot be recovered.
    EXPECT_EQ(back->GetXLabel(0), AnsiString("line\r\nbreak\ttab?\xC0\xE1\xE2"));
}

// The bytes are in the encoding the declaration names: ISO-8859-1 by
// default (the degree sign is its byte B0), code page 1251 or UTF-8 when so
// named, no encoding named without a name (UTF-8 then), and UTF-8, named so,
// where the encoding asked for cannot hold the text. Each reads back.
TEST_F(SeriesDataTest, XmlIsInTheEncodingItsDeclarationNames) {
    struct Case {
        const char* encoding;   // nullptr: the default
        const char* title;      // in the program's code page 1251
        const char* declared;   // nullptr: no encoding attribute
        const char* titleBytes;
    };
    // The literals are split after \xB0 because the C that follows is a hexadecimal digit and
    // would be taken into the escape.
    const Case cases[] = {
        {nullptr, "20 \xB0" "C", "ISO-8859-1", "20 \xB0" "C"},
        {nullptr, "\xC6\xE0\xF0", "UTF-8", "\xD0\x96\xD0\xB0\xD1\x80"},
        {"windows-1251", "\xC6\xE0\xF0", "windows-1251", "\xC6\xE0\xF0"},
        {"UTF-8", "20 \xB0" "C", "UTF-8", "20 \xC2\xB0" "C"},
        {"", "20 \xB0" "C", nullptr, "20 \xC2\xB0" "C"},
        {"shift_jis", "plain", "shift_jis", "plain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encoding ? c.encoding : "(default)");
        hot->SetTitle(c.title);
        TSeriesDataXML xml(chart, hot);
        // A null encoding leaves the exporter's default alone, whereas the empty string is really
        // assigned and leads to a declaration that names no encoding.
        if (c.encoding) xml.Encoding = c.encoding;
        const std::string bytes = xml.AsString().str();
        const std::string declaration = c.declared ? std::string("<?xml version=\"1.0\" encoding=\"") + c.declared +
                                                         "\"?>\r\n"
                                                   : std::string("<?xml version=\"1.0\"?>\r\n");
        EXPECT_EQ(bytes.substr(0, declaration.size()), declaration);
        EXPECT_NE(bytes.find(std::string("title=\"") + c.titleBytes + "\""), std::string::npos) << bytes;
        // For this encoding only the declaration and the ASCII title are checked; it is not read
        // back.
        if (c.encoding && std::string(c.encoding) == "shift_jis") continue;
        // Read back from a file by our reader: the title in the program's code page.
        const auto file = folder / "encoded.xml";
        std::ofstream(file, std::ios::binary) << bytes;
        TChart target(nullptr);
        TPlotXMLSource source(owner.get());
        source.SetFileName(AnsiString(file.string()));
        source.SetChart(&target);
        source.Load();
        ASSERT_EQ(target.SeriesCount(), 1);
        EXPECT_EQ(target.GetSeries(0)->Title(), AnsiString(c.title));
    }
}

// The XML exporter publishes its encoding and header switch: set and read
// by name, the encoding stored only when it is not the system's own.
TEST_F(SeriesDataTest, XmlPublishesItsEncodingAndHeaderSwitch) {
    TSeriesDataXML xml(chart, nullptr);
    // ASSERT, since the property information fetched below is dereferenced without a further
    // check.
    ASSERT_TRUE(IsPublishedProp(&xml, "Encoding"));
    ASSERT_TRUE(IsPublishedProp(&xml, "IncludeHeader"));
    const TPropInfo* encoding = GetPropInfo(&xml, "Encoding");
    const TPropInfo* header = GetPropInfo(&xml, "IncludeHeader");
    EXPECT_EQ(GetStrProp(&xml, "Encoding"), TSeriesDataXML::DefaultEncoding());
    EXPECT_FALSE(encoding->IsStored(&xml)) << "the system's own encoding";
    EXPECT_TRUE(header->IsDefaultValue(&xml)) << "a new exporter writes the declaration";
    SetStrProp(&xml, "Encoding", "UTF-8");
    // The value is given as text, the way a property is set by name, and has to be converted to
    // the boolean.
    SetPropValue(&xml, "IncludeHeader", "False");
    EXPECT_TRUE(encoding->IsStored(&xml));
    EXPECT_FALSE(header->IsDefaultValue(&xml));
    // Searching backwards from position 0 can only match at the very start, so this asks whether
    // the document begins with a declaration.
    EXPECT_EQ(xml.AsString().str().rfind("<?xml", 0), std::string::npos) << "no declaration without the header";
    EXPECT_EQ(xml.Encoding, AnsiString("UTF-8"));
    SetStrProp(&xml, "Encoding", "");
    EXPECT_FALSE(encoding->IsStored(&xml)) << "no encoding";
    // The other exporters publish neither.
    TSeriesDataText text(chart, nullptr);
    EXPECT_FALSE(IsPublishedProp(&text, "IncludeHeader"));
    EXPECT_FALSE(IsPublishedProp(&text, "Encoding"));
}

TEST_F(SeriesDataTest, HtmlTableIsEscapedAndReadsBack) {
    // One label on Hot gives every series of the chart a Text column. Cold has no labels, so its
    // column is there but empty in each row.
    hot->SetXLabel(0, "a<b&c");
    TSeriesDataHTML html(chart, nullptr);
    html.IncludeHeader = true;
    html.IncludePointIndex = true;
    const std::string bytes = html.AsString().str();
    EXPECT_EQ(bytes,
              "<table border=\"1\">\r\n"
              "<tr><td>Index</td><td>Text</td><td>Hot</td><td>Text</td><td>Cold</td></tr>\r\n"
              "<tr><td>0</td><td>a&lt;b&amp;c</td><td>1.5</td><td></td><td>10</td></tr>\r\n"
              "<tr><td>1</td><td></td><td>2</td><td></td><td>11</td></tr>\r\n"
              "<tr><td>2</td><td></td><td>3</td><td></td><td>12</td></tr>\r\n"
              "<tr><td>3</td><td></td><td></td><td></td><td>13</td></tr>\r\n"
              "<tr><td>4</td><td></td><td></td><td></td><td>14</td></tr>\r\n"
              "\r\n</table>");
    // The parser undoes the escaping, so the label reads a<b&c again. The empty cells of Hot in
    // rows 3 and 4 survive as empty fields.
    EXPECT_EQ(ReadBack("html", bytes),
              "Index|Text|Hot|Text|Cold\n0|a<b&c|1.5||10\n1||2||11\n2||3||12\n3||||13\n4||||14\n");
}

// The begin-of-file record, then the dimensions of rows x columns.
std::string SheetHead(unsigned rows, unsigned columns) {
    // The lengths are given because the literals hold zero bytes, at which a plain C string would
    // end. The whole head is 26 bytes long, the number the cell test below cuts off.
    std::string b("\x09\x08\x08\x00\x00\x00\x10\x00\x00\x00\x00\x00", 12);
    b += std::string("\x00\x02\x0A\x00\x00\x00", 6);
    // Counts are stored low byte first: 6 rows become 06 00.
    b += static_cast<char>(rows & 0xFF);
    b += static_cast<char>(rows >> 8);
    b += std::string("\x00\x00", 2);
    b += static_cast<char>(columns & 0xFF);
    b += static_cast<char>(columns >> 8);
    b += std::string("\x00\x00", 2);
    return b;
}
const std::string SheetEnd("\x0A\x00\x00\x00", 4);

TEST_F(SeriesDataTest, SpreadsheetOfAChartWithoutSeries) {
    TChart empty(nullptr);
    TSeriesDataXLS none(&empty, nullptr);
    // The row count agrees with MaxSeriesCount, which is -1 for a chart without series: in 16 bits
    // that is 0xFFFF. The header adds one row, which makes it 0 in the next check.
    EXPECT_EQ(Saved(none), SheetHead(0xFFFF, 0) + SheetEnd);
    none.IncludeHeader = true;
    none.IncludePointIndex = true;
    EXPECT_EQ(Saved(none), SheetHead(0, 1) + std::string("\x04\x00\x0D\x00\x00\x00\x00\x00\x00\x00\x00\x05", 12) +
                               "Index" + SheetEnd);
}

TEST_F(SeriesDataTest, SpreadsheetCellsAndReadBack) {
    // An empty point leaves its cell out, so the row of index 1 reads back with nothing in the
    // third column.
    cold->SetNull(1);
    TSeriesDataXLS xls(chart, nullptr);
    xls.IncludeHeader = true;
    xls.IncludePointIndex = true;
    const std::string bytes = Saved(xls);
    // The first cells: the header "Index" and "Y" of the first series.
    ASSERT_GT(bytes.size(), 50u);
    // Six rows are the header and the five points of Cold; three columns are the index and the two
    // series.
    EXPECT_EQ(bytes.substr(0, 26), SheetHead(6, 3));
    EXPECT_EQ(bytes.substr(26, 13), std::string("\x04\x00\x0D\x00\x00\x00\x00\x00\x00\x00\x00\x05", 12) + "I");
    EXPECT_EQ(bytes.substr(bytes.size() - 4), SheetEnd);
    // The sheet's header names the value list, Y, and not the series title as text and HTML do.
    // The reader returns numbers as floats, so index 0 prints as 0.0.
    EXPECT_EQ(ReadBack("xls", bytes),
              "Index|Y|Y\n0.0|1.5|10.0\n1.0|2.0|\n2.0|3.0|12.0\n3.0||13.0\n4.0||14.0\n");
}

TEST_F(SeriesDataTest, SpreadsheetCutsLongLabelsAndNamesItsCodePage) {
    const std::string longLabel(300, 'x');
    hot->SetXLabel(0, AnsiString(longLabel));
    hot->SetXLabel(1, "\xC0\xE1\xE2");
    TSeriesDataXLS xls(chart, hot);
    const std::string bytes = Saved(xls);
    // These six bytes stand between the first record and the dimensions, and only when a text goes
    // beyond ASCII, as the label of point 1 does here.
    EXPECT_EQ(bytes.substr(12, 6), std::string("\x42\x00\x02\x00\xE3\x04", 6));
    // The label of 300 characters is cut to 255. The Cyrillic one comes out as UTF-8, so the
    // reader took the code page from the sheet itself.
    EXPECT_EQ(ReadBack("xls", bytes), longLabel.substr(0, 255) + "|1.5\n\xD0\x90\xD0\xB1\xD0\xB2|2.0\n|3.0\n");
    // The other formats keep the whole label.
    TSeriesDataText text(chart, hot);
    EXPECT_EQ(text.AsString().str().substr(0, 301), longLabel + "\t");

    // ASCII texts need no code page record.
    hot->SetXLabel(1, "b");
    // The same exporter is saved again after the label changed, so it has to read the series at
    // each save. The bytes of the dimensions record now follow directly.
    EXPECT_EQ(Saved(xls).substr(12, 2), std::string("\x00\x02", 2));
}

TEST_F(SeriesDataTest, SpreadsheetRefusesMoreRowsOrColumnsThanItHolds) {
    auto* big = new TLineSeries(owner.get());
    // Fills the sheet to its last row, which still has to work. The header then needs one row more
    // and tips it over the limit.
    for (int t = 0; t < SeriesDataXLSMaxRows; ++t) big->Add(t);
    TSeriesDataXLS rows(chart, big);
    EXPECT_NO_THROW(Saved(rows));
    rows.IncludeHeader = true;
    TMemoryStream stream;
    EXPECT_THROW(rows.SaveToStream(&stream), ChartException);
    // Nothing may have been written, so the limit has to be checked before the first byte goes to
    // the stream.
    EXPECT_EQ(stream.Size(), 0);

    TChart wide(nullptr);
    // 255 series without labels take 255 columns and still fit; the index column is the 256th and
    // is refused.
    for (int t = 0; t < 255; ++t) wide.AddSeries(new TLineSeries(&wide));
    TSeriesDataXLS columns(&wide, nullptr);
    EXPECT_NO_THROW(Saved(columns));
    columns.IncludePointIndex = true;
    EXPECT_THROW(Saved(columns), ChartException);
}

TEST_F(SeriesDataTest, MaxSeriesCount) {
    // For a chart the longest series counts, here Cold with 5 points, while a given series counts
    // alone. Without any series the result is -1 and not 0.
    EXPECT_EQ(TSeriesDataText(chart, nullptr).MaxSeriesCount(), 5);
    EXPECT_EQ(TSeriesDataText(chart, hot).MaxSeriesCount(), 3);
    TChart empty(nullptr);
    EXPECT_EQ(TSeriesDataText(&empty, nullptr).MaxSeriesCount(), -1);
}

}  // namespace

namespace {
// The XML of a series (or of the chart) read back into a series of the same
// class (or into an empty chart) by a source that the owner keeps.
void ReadXml(const std::string& bytes, TChartSeries* series, TCustomChart* chart, TComponent* owner) {
    // The owner is the fixture's, so the source outlives the local charts and series that some
    // tests load into, and has to bear their going first.
    auto* source = new TPlotXMLSource(owner);
    TStringList lines;
    lines.SetText(AnsiString(bytes));
    source->SetXML(&lines);
    // Callers pass either a series or a chart; the chart is looked at only when the series is
    // null.
    if (series) source->SetSeries(series);
    else source->SetChart(chart);
    source->Load();
}

// Not-a-number is unequal even to itself, so a plain comparison would fail for a value that came
// back correctly.
bool SameValue(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }
}  // namespace

// The colour written is the one the series is drawn in: on its automatic
// colour a series is not black.
TEST_F(SeriesDataTest, XmlColoursAreTheDrawnOnesAndComeBack) {
    auto* automatic = new TLineSeries(owner.get());
    chart->AddSeries(automatic);
    automatic->Add(7);
    // SeriesColor is the stored setting and GetSeriesColor the colour it resolves to. Both
    // conditions must hold, or the test would say nothing about automatic colours.
    ASSERT_EQ(automatic->SeriesColor(), clPlotAuto);
    ASSERT_NE(automatic->GetSeriesColor(), clPlotAuto);
    auto* palette = new TLineSeries(owner.get());
    // Sets a palette colour explicitly, as a counterpart to the series above that is left on
    // automatic.
    palette->SetSeriesColor(chart->GetDefaultColor(5));
    chart->AddSeries(palette);
    palette->Add(8);
    TSeriesDataXML xml(chart, nullptr);
    const std::string bytes = xml.AsString().str();
    EXPECT_NE(bytes.find("color=\"" + SeriesDataColorText(automatic->GetSeriesColor()).str() + "\""), std::string::npos);
    EXPECT_EQ(bytes.find("#000000"), std::string::npos) << bytes;
    TChart target(nullptr);
    ReadXml(bytes, nullptr, &target, owner.get());
    ASSERT_EQ(target.SeriesCount(), 4);
    for (int s = 0; s < 4; ++s) EXPECT_EQ(target.GetSeries(s)->GetSeriesColor(), chart->GetSeries(s)->GetSeriesColor()) << s;
}

// The XML holds the float conversion's digits: a value of up to 15 digits
// comes back as it was, a longer one as its 15 digits read back; not-a-number
// and the infinities come back, and a value that 15 digits would round past
// the largest double still reads.
TEST_F(SeriesDataTest, XmlNumbersHaveTheFloatConversionsDigitsAndReadBack) {
    auto* values = new TLineSeries(owner.get());
    chart->AddSeries(values);
    const double inf = std::numeric_limits<double>::infinity(), max = std::numeric_limits<double>::max();
    const double ys[] = {std::nan(""), inf, -inf, max, -max, 1.797693134862315e308, 0.1 + 0.2, 1.0 / 3,
                         std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::min(), 2.5, 0,
                         123456789012345.0};
    // 0.1 * 3 is slightly more than 0.3 in binary, so the X values too go through the rounding to
    // 15 digits: the first is written as 0.3.
    for (size_t t = 0; t < std::size(ys); ++t) values->AddXY(static_cast<double>(t) + 0.1 * 3, ys[t]);
    TSeriesDataXML xml(chart, values);
    const std::string bytes = xml.AsString().str();
    // The largest double appears with 17 digits. Rounded to 15 it would read 1.79769313486232E308,
    // which is beyond the range of a double.
    for (const char* written : {"Y=\"2.5\"", "Y=\"0.3\"", "Y=\"0.333333333333333\"", "X=\"0.3\"",
                                "Y=\"1.7976931348623157E308\"", "Y=\"123456789012345\""})
        EXPECT_NE(bytes.find(written), std::string::npos) << written << "\n" << bytes;
    auto* back = new TLineSeries(owner.get());
    chart->AddSeries(back);
    ReadXml(bytes, back, nullptr, owner.get());
    ASSERT_EQ(back->Count(), values->Count());
    TFormatSettings dot = FormatSettings;
    dot.DecimalSeparator = '.';
    for (int t = 0; t < back->Count(); ++t) {
        const double y = values->YValue(t);
        // Finite values below the limit are expected back as their 15 digits, so 0.1 + 0.2 returns
        // as 0.3. Not-a-number, the infinities and values from the limit upwards must return
        // unchanged.
        const double expected = std::isfinite(y) && std::fabs(y) < 1.797693134862315e308
                                    ? StrToFloat(FloatToStr(y, dot), dot) : y;
        EXPECT_TRUE(SameValue(back->YValue(t), expected)) << t << ": " << back->YValue(t);
        EXPECT_EQ(back->XValue(t), StrToFloat(FloatToStr(values->XValue(t), dot), dot)) << t;
    }
    // Text and HTML likewise.
    auto* big = new TLineSeries(owner.get());
    // The limit seen from both sides: 1.797693134862315e308 has 16 digits and would round up out
    // of range, so it keeps them all, whereas 1.79769313486231e308 already fits in 15.
    for (const double v : {max, 1.797693134862315e308, 1.79769313486231e308, 0.1 + 0.2}) big->Add(v);
    TSeriesDataText text(chart, big);
    EXPECT_EQ(text.AsString().str(),
              "1.7976931348623157E308\r\n1.797693134862315E308\r\n1.79769313486231E308\r\n0.3\r\n\r\n");
}

// Every series kind, the horizontal ones too, comes back with each value in
// its own list, alone and as part of a chart.
TEST_F(SeriesDataTest, XmlOfEverySeriesKindReadsBackIntoTheSameLists) {
    TChart all(nullptr);
    std::vector<TChartSeries*> made;
    for (int i = 0; i < PlotSeriesTypes->Count(); ++i) {
        const TPlotSeriesType* type = PlotSeriesTypes->Get(i);
        // Function types and entries without a series class are passed over, as there is no series
        // of their own to fill.
        if (type->FunctionClass || !type->SeriesClass) continue;
        auto* series = dynamic_cast<TChartSeries*>(type->SeriesClass->CreateComponent(owner.get()));
        ASSERT_NE(series, nullptr);
        series->SetTitle(type->DescriptionText());
        all.AddSeries(series);
        for (int t = 0; t < 3; ++t) {
            // AddXY supplies the first two lists; the further ones take their PendingValue, which
            // therefore has to be set before each call. List 2 gets 200, 201, 202 and list 3 gets
            // 300, 301, 302, so a value that lands in the wrong list is noticed.
            for (int v = 2; v < series->ValuesList().Count(); ++v) series->ValuesList()[v]->PendingValue = 100 * v + t;
            // Quarters and halves are exact in binary and short in decimal, so the values can be
            // compared directly after the round trip.
            series->AddXY(t + 0.25, 5 + 3.5 * t);
        }
        made.push_back(series);
    }
    // Guards against an empty or shortened type list, with which the loops below would pass
    // without checking much.
    ASSERT_GE(made.size(), 9u);
    // The ASSERT inside leaves only this lambda, so after a count that differs the remaining
    // series are still compared.
    auto same = [](TChartSeries* a, TChartSeries* b) {
        ASSERT_EQ(a->Count(), b->Count()) << a->Title().c_str();
        for (int v = 0; v < a->ValuesList().Count(); ++v)
            // A list without a name (a pie's X) is not written.
            for (int t = 0; t < a->Count() && !a->ValuesList()[v]->Name().IsEmpty(); ++t)
                EXPECT_EQ(b->ValuesList()[v]->Value(t), a->ValuesList()[v]->Value(t))
                    << a->Title().c_str() << " list " << a->ValuesList()[v]->Name().c_str() << " point " << t;
    };
    for (TChartSeries* series : made) {
        TSeriesDataXML xml(&all, series);
        TChart holder(nullptr);
        // Created without an owner and declared after its chart, so the series is destroyed first,
        // while the chart it belongs to still exists.
        std::unique_ptr<TChartSeries> back(dynamic_cast<TChartSeries*>(series->ClassType()->CreateComponent(nullptr)));
        holder.AddSeries(back.get());
        ReadXml(xml.AsString().str(), back.get(), nullptr, owner.get());
        same(series, back.get());
    }
    // The second half exports all kinds in one document. Here the reader has to create each series
    // from the type named in the XML, where above it filled one that was already there.
    TSeriesDataXML xml(&all, nullptr);
    TChart target(nullptr);
    ReadXml(xml.AsString().str(), nullptr, &target, owner.get());
    ASSERT_EQ(target.SeriesCount(), static_cast<int>(made.size()));
    for (size_t s = 0; s < made.size(); ++s) {
        EXPECT_EQ(target.GetSeries(static_cast<int>(s))->ClassType(), made[s]->ClassType());
        same(made[s], target.GetSeries(static_cast<int>(s)));
    }
}

// The XML writes its numbers with the decimal separator in use, short and
// long fractions and those in exponent form alike, and reads them back.
TEST_F(SeriesDataTest, XmlNumbersFollowTheDecimalSeparatorAndReadBack) {
    auto* values = new TLineSeries(owner.get());
    chart->AddSeries(values);
    // Covers a short fraction, one that is rounded to 15 digits, a repeating one, both directions
    // of exponent form, and a whole number, which has no separator in either case.
    const double ys[] = {1.5, 0.1 + 0.2, -2.0 / 3, 1.25e-7, 3e20, 42};
    for (size_t t = 0; t < std::size(ys); ++t) values->AddXY(static_cast<double>(t) + 0.5, ys[t]);
    struct Case {
        char decimal;
        const char* half;
    };
    for (const Case k : {Case{',', "Y=\"1,5\""}, Case{'.', "Y=\"1.5\""}}) {
        SCOPED_TRACE(k.decimal);
        const char oldDecimal = DecimalSeparator, oldThousand = ThousandSeparator;
        DecimalSeparator = k.decimal;
        ThousandSeparator = k.decimal == ',' ? '.' : ',';
        TSeriesDataXML xml(chart, values);
        const std::string document = xml.AsString().str();
        // Each round adds another series to the chart. The exporter is bound to the one series of
        // values, so the extra ones do not show up in the document.
        auto* back = new TLineSeries(owner.get());
        chart->AddSeries(back);
        // Reading takes place while the separator of the document is still in use; the old ones
        // are put back only afterwards.
        ReadXml(document, back, nullptr, owner.get());
        DecimalSeparator = oldDecimal;
        ThousandSeparator = oldThousand;
        EXPECT_NE(document.find(k.half), std::string::npos) << document;
        EXPECT_NE(document.find(k.decimal == ',' ? "X=\"0,5\"" : "X=\"0.5\""), std::string::npos) << document;
        EXPECT_NE(document.find(k.decimal == ',' ? "Y=\"1,25E-7\"" : "Y=\"1.25E-7\""), std::string::npos) << document;
        EXPECT_NE(document.find("Y=\"42\""), std::string::npos) << document;
        ASSERT_EQ(back->Count(), values->Count());
        TFormatSettings dot = FormatSettings;
        dot.DecimalSeparator = '.';
        for (int t = 0; t < back->Count(); ++t) {
            // Y is compared with its 15 digits read back, as 0.1 + 0.2 and -2/3 lose their tail. X
            // values such as 0.5 and 1.5 are exact and must return unchanged.
            EXPECT_EQ(back->YValue(t), StrToFloat(FloatToStr(values->YValue(t), dot), dot)) << t;
            EXPECT_EQ(back->XValue(t), values->XValue(t)) << t;
        }
    }
}
