// PlotXML: series read from XML documents.
#include "chart/tools/PlotXML.h"

#include "chart/tools/PlotStore.h"
#include "chart/tools/PlotURL.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotExtendedConst.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <system_error>

namespace {

AnsiString WhereItFailed(const TXmlDomDocument& document) {
    AnsiString text = document.ParseErrorReason();
    if (document.ParseErrorLine() > 0)
        text += " (line " + IntToStr(document.ParseErrorLine()) + ", column " + IntToStr(document.ParseErrorColumn()) +
                ")";
    return text;
}

AnsiString TooLarge() {
    return "the document is larger than " + IntToStr(static_cast<int>(PlotXMLMaxBytes / (1024 * 1024))) + " MiB";
}

// One pair of hexadecimal digits of a colour text (shorter at its end).
int HexPair(const AnsiString& text, int index) {
    const AnsiString pair = text.SubString(index, 2);
    int value = 0;
    bool any = false;
    for (int i = 1; i <= pair.Length(); ++i) {
        const char c = pair[i];
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else {
            any = false;
            break;
        }
        value = value * 16 + digit;
        any = true;
    }
    if (!any) throw EConvertError("'" + pair + "' is not a valid integer value");
    return value;
}

TXmlDomNode* Attribute(TXmlDomNamedNodeMap* attributes, const AnsiString& name) {
    return attributes && !name.IsEmpty() ? attributes->GetNamedItem(name) : nullptr;
}

// The attribute of a value list: its value source, else the fallback, else
// its name as the XML export writes it.
AnsiString ListAttribute(const TChartValueList* list, const std::vector<AnsiString>& names,
                         const AnsiString& fallback = AnsiString()) {
    if (!list) return AnsiString();
    if (!list->ValueSource().IsEmpty()) return list->ValueSource();
    if (!fallback.IsEmpty()) return fallback;
    const int at = list->Owner() ? list->Owner()->ValuesList().IndexOf(list) : -1;
    return at >= 0 && at < static_cast<int>(names.size()) ? names[static_cast<size_t>(at)] : list->Name();
}

// Numbers are written with the decimal separator in use; a document
// written with "." reads whatever that separator is.
// Values that are not finite are written as the float-to-text conversion
// writes them, and read back as such.
double XMLNumber(const AnsiString& text) {
    static const TFormatSettings dot = [] {
        TFormatSettings s = FormatSettings;
        s.DecimalSeparator = '.';
        return s;
    }();
    double value = 0;
    if (TryStrToFloat(text, value, dot)) return value;
    const AnsiString word = text.Trim().UpperCase();
    if (word == "NAN") return std::numeric_limits<double>::quiet_NaN();
    if (word == "INF" || word == "+INF") return std::numeric_limits<double>::infinity();
    if (word == "-INF") return -std::numeric_limits<double>::infinity();
    return StrToFloat(text);
}

// The class of a new series: the registered type of that description, else bars.
TClass SeriesClassOf(TXmlDomNode* type) {
    if (type && PlotSeriesTypes) {
        const AnsiString text = type->NodeValue();
        for (int i = 0; i < PlotSeriesTypes->Count(); ++i) {
            const TPlotSeriesType* entry = PlotSeriesTypes->Get(i);
            if (!entry->FunctionClass && entry->SeriesClass && SameText(entry->DescriptionText(), text))
                return entry->SeriesClass;
        }
    }
    if (TClass bars = GetClass("TBarSeries")) return bars;
    // Without the bar series linked in, the plain series stands for it.
    return TChartSeries::StaticClass();
}

}  // namespace

void XMLError(const AnsiString& message) {
    throw ChartException(Format("RazArade XML: %s", message));
}

TColor XMLColorText(const AnsiString& text) {
    const AnsiString s = text.Trim();
    if (s.IsEmpty() || s[1] != '#') return clPlotAuto;
    const int red = HexPair(s, 2), green = HexPair(s, 4), blue = HexPair(s, 6);
    return static_cast<TColor>(red + 256 * green + 65536 * blue);
}

bool OpenXMLDocument(TXmlDomDocument& document, const TStrings* xml, const AnsiString& fileName) {
    document.Async = false;
    document.MaxAttributes = PlotXMLMaxAttributes;
    if (xml && xml->Count() > 0) {
        const AnsiString text = xml->Text();
        if (text.Length() > PlotXMLMaxBytes) XMLError("Cannot load the XML text: " + TooLarge());
        if (!document.LoadXML(text)) XMLError("Cannot load the XML text: " + WhereItFailed(document));
        return true;
    }
    if (fileName.IsEmpty()) return false;
    const AnsiString address = fileName.Trim();
    if (!PlotIsURL(address)) {
        // Measured before reading: the whole file would be read into memory.
        std::error_code error;
        const auto size = std::filesystem::file_size(OsFileName(ExpandFileName(fileName)), error);
        if (!error && size > static_cast<std::uintmax_t>(PlotXMLMaxBytes))
            XMLError("Cannot load " + PlotShownAddress(fileName) + ": " + TooLarge());
    }
    // Files and addresses are read as every file source reads them.
    TMemoryStream bytes;
    try {
        if (PlotIsURL(address)) TPlotSeriesSourceFile::ReadURL(address, bytes);
        else TPlotSeriesSourceFile::ReadFile(fileName, bytes);
    } catch (const Exception& e) {
        XMLError("Cannot load " + PlotShownAddress(fileName) + ": " + e.Message);
    }
    OpenXMLBytes(document, &bytes, fileName);
    return true;
}

void OpenXMLBytes(TXmlDomDocument& document, TStream* stream, const AnsiString& name) {
    document.Async = false;
    document.MaxAttributes = PlotXMLMaxAttributes;
    const Int64 size = stream->Size() - stream->Position();
    if (size > PlotXMLMaxBytes) XMLError("Cannot load " + PlotShownAddress(name) + ": " + TooLarge());
    bool loaded;
    if (auto* memory = dynamic_cast<TMemoryStream*>(stream)) {
        // Parsed where they are: a large document is not copied first.
        loaded = document.LoadBytes(static_cast<const char*>(memory->Memory()) + stream->Position(), size);
        stream->SetPosition(stream->Size());
    } else {
        std::string bytes(static_cast<size_t>(size), '\0');
        if (size > 0) stream->ReadBuffer(bytes.data(), static_cast<int>(size));
        loaded = document.LoadBytes(bytes.data(), static_cast<long long>(bytes.size()));
    }
    if (!loaded) XMLError("Cannot load " + PlotShownAddress(name) + ": " + WhereItFailed(document));
}

namespace {

// The points of one series element. Read once to check every number and
// colour without touching the series, then again to add them: a document
// that fails leaves the series as it was. A value or colour that is no
// number fails with the conversion error.
void ReadXMLPoints(TXmlDomDocument& document, TXmlDomNode* node, TChartSeries* series, const AnsiString& valueSource,
                   bool add) {
    TXmlDomNodeList* pointsList = node->getElementsByTagName("points");
    TXmlDomNode* points = pointsList ? pointsList->Item(0) : nullptr;
    if (!points) XMLError("No <points> node.");
    const std::vector<int> items = document.ElementNumbers("point", points);

    const std::vector<AnsiString> names = SeriesDataXMLNames(series);
    const int mandatory = document.NameNumber(ListAttribute(series->MandatoryValueList(), names, valueSource));
    const int notMandatory = document.NameNumber(ListAttribute(series->NotMandatoryValueList(), names));
    const int text = document.NameNumber("text"), colour = document.NameNumber("color");
    TChartValueLists& lists = series->ValuesList();
    std::vector<int> further;
    for (int v = 2; v < lists.Count(); ++v) further.push_back(document.NameNumber(ListAttribute(lists[v], names)));
    // A horizontal series keeps its mandatory values in X.
    const bool horizontal = !series->YIsMandatory();
    AnsiString value, label;
    std::vector<std::pair<int, double>> given;
    for (size_t i = 0; i < items.size(); ++i) {
        const int element = items[i];
        label = AnsiString();
        if (add) document.AttributeText(element, text, label);
        const TColor color = document.AttributeText(element, colour, value) ? XMLColorText(value) : clPlotAuto;
        // What the element gives of the further lists, set again once the
        // point is in: a series' own Add may set a list's pending value
        // (a gantt task starts without a next task).
        given.clear();
        for (size_t v = 0; v < further.size(); ++v)
            if (document.AttributeText(element, further[v], value)) {
                const double number = XMLNumber(value);
                if (add) lists[static_cast<int>(v) + 2]->PendingValue = number;
                given.emplace_back(static_cast<int>(v) + 2, number);
            }
        const bool hasM = document.AttributeText(element, mandatory, value);
        const double m = hasM ? XMLNumber(value) : 0;
        const bool hasN = document.AttributeText(element, notMandatory, value);
        const double n = hasN ? XMLNumber(value) : 0;
        if (!add) continue;
        int added;
        if (!hasM && !hasN)
            added = series->AddNull(label);
        else if (!hasM)
            added = horizontal ? series->AddNullXY(0, n, label) : series->AddNullXY(n, 0, label);
        else if (!hasN)
            added = series->Add(m, label, color);
        else
            added = horizontal ? series->AddXY(m, n, label, color) : series->AddXY(n, m, label, color);
        if (added >= 0 && added < series->Count())
            for (const auto& [list, number] : given)
                if (lists[list]->Value(added) != number) lists[list]->SetValue(added, number);
    }
}

}  // namespace

void LoadXMLSeries(TXmlDomDocument& document, const TPlotXMLTarget& target) {
    if (!target.Series && !target.Chart) return;
    TXmlDomNodeList* nodes = document.getElementsByTagName("series");
    if (!nodes) XMLError("No <series> nodes.");

    // The elements to load.
    std::vector<TXmlDomNode*> chosen;
    if (!target.SeriesNode.IsEmpty()) {
        for (int i = 0; i < nodes->Length() && chosen.empty(); ++i) {
            TXmlDomNode* node = nodes->Item(i);
            TXmlDomNode* title = Attribute(node->Attributes(), "title");
            if (title && SameText(title->NodeValue(), target.SeriesNode)) chosen.push_back(node);
        }
        if (chosen.empty()) XMLError("Series " + target.SeriesNode + " not found");
    } else {
        if (nodes->Length() == 0) XMLError("Empty <series> node.");
        for (int i = 0; i < nodes->Length(); ++i) {
            chosen.push_back(nodes->Item(i));
            if (target.Series) break;
        }
    }

    if (TChartSeries* series = target.Series) {
        ReadXMLPoints(document, chosen.front(), series, target.ValueSource, false);
        if (!target.Append) series->Clear();
        ReadXMLPoints(document, chosen.front(), series, target.ValueSource, true);
        return;
    }
    // A chart gets new series, filled before its own are freed: a document
    // that fails leaves the chart as it was.
    std::vector<std::unique_ptr<TChartSeries>> made;
    for (TXmlDomNode* node : chosen) {
        TXmlDomNamedNodeMap* attributes = node->Attributes();
        std::unique_ptr<TChartSeries> series(
            dynamic_cast<TChartSeries*>(SeriesClassOf(Attribute(attributes, "type"))->CreateComponent(target.Owner)));
        if (!series) XMLError("No series can be made for the chart.");
        // Some kinds make sample points of their own when they are made
        // (a shape, a clock, a gauge): the document's points are the data.
        series->Clear();
        if (TXmlDomNode* title = Attribute(attributes, "title")) series->SetTitle(title->NodeValue());
        if (TXmlDomNode* colour = Attribute(attributes, "color")) series->SetSeriesColor(XMLColorText(colour->NodeValue()));
        ReadXMLPoints(document, node, series.get(), target.ValueSource, true);
        made.push_back(std::move(series));
    }
    target.Chart->FreeAllSeries();
    for (auto& series : made) target.Chart->AddSeries(series.release());
}

void XMLSeriesTitles(TXmlDomDocument& document, TStrings* strings) {
    strings->Clear();
    TXmlDomNodeList* nodes = document.getElementsByTagName("series");
    for (int i = 0; nodes && i < nodes->Length(); ++i)
        if (TXmlDomNode* title = Attribute(nodes->Item(i)->Attributes(), "title")) strings->Add(title->NodeValue());
}

// ---------------------------------------------------------------------------
// The source.

KW_IMPLEMENT_CLASS(TPlotXMLSource)
void TPlotXMLSource::DescribeClass(TClassBuilder<TPlotXMLSource>& c) {
    c.Property("Active", &TPlotXMLSource::Active, &TPlotXMLSource::SetActive).Default(false);
    c.Property("Chart", &TPlotXMLSource::Chart, &TPlotXMLSource::SetChart);
    c.Property("FileName", &TPlotXMLSource::FileName, &TPlotXMLSource::SetFileName);
    c.Property("LoadMode", &TPlotXMLSource::LoadMode, &TPlotXMLSource::SetLoadMode).Default(lmClear);
    c.Property("Series", &TPlotXMLSource::Series, &TPlotXMLSource::SetSeries);
    c.Property("SeriesNode", &TPlotXMLSource::SeriesNode, &TPlotXMLSource::SetSeriesNode);
    c.Property("ValueSource", &TPlotXMLSource::ValueSource, &TPlotXMLSource::SetValueSource);
    c.Property("XML", &TPlotXMLSource::XML, &TPlotXMLSource::SetXML);
}

TPlotXMLSource::TPlotXMLSource(TComponent* AOwner) : TPlotSeriesSourceFile(AOwner), FXML(new TStringList) {}

TPlotXMLSource::~TPlotXMLSource() {
    Destroying();
    FDocument.reset();
    if (FChart) FChart->RemoveFreeNotification(this);
    delete FXML;
}

void TPlotXMLSource::SetChart(TCustomAxisPanel* Value) {
    if (FChart == Value) return;
    if (FChart) FChart->RemoveFreeNotification(this);
    FChart = Value;
    if (FChart) FChart->FreeNotification(this);
}

void TPlotXMLSource::SetSeriesNode(const AnsiString& Value) {
    if (FSeriesNode == Value) return;
    Close();
    FSeriesNode = Value;
}

void TPlotXMLSource::SetValueSource(const AnsiString& Value) {
    if (FValueSource == Value) return;
    Close();
    FValueSource = Value;
}

void TPlotXMLSource::SetXML(TStrings* Value) {
    FXML->Assign(Value);
}

void TPlotXMLSource::SetActive(bool Value) {
    if (Value == Active()) return;
    // A source read from a chart file stays closed: opening one there would
    // fetch whatever the file names.
    if (Value && PlotChartStreamReading()) return;
    TPlotSeriesSourceFile::SetActive(Value);
    // Without a series the source fills its chart.
    if (Active() && !Series() && !FileName().IsEmpty() && !Reading()) Load();
}

AnsiString TPlotXMLSource::Description() const {
    return PlotExtended::PlotMsg_XMLFile;
}

TClass TPlotXMLSource::Editor() const {
    return GetClass("TXMLSourceEditor");
}

void TPlotXMLSource::Close() {
    FDocument.reset();
    TPlotSeriesSourceFile::Close();
}

void TPlotXMLSource::Load() {
    if (ComponentState().Contains(csDesigning)) return;
    if (!Series() && !FChart) return;
    if (FXML->Count() > 0) {
        auto document = std::make_unique<TXmlDomDocument>();
        FDocument.reset();
        OpenXMLDocument(*document, FXML, AnsiString());
        FDocument = std::move(document);
        LoadDocument();
        return;
    }
    if (FileName().IsEmpty()) return;
    // The file or the address, read by the file source, comes to LoadFromStream.
    // The address that is checked is the one fetched: blanks around it go first.
    const AnsiString address = FileName().Trim();
    try {
        if (PlotIsURL(address)) LoadFromURL(address);
        else LoadFromFile(FileName());
    } catch (const EFOpenError& e) {
        XMLError("Cannot load " + PlotShownAddress(FileName()) + ": " + e.Message);
    }
}

void TPlotXMLSource::LoadFromStream(TStream* Stream) {
    FDocument.reset();
    auto document = std::make_unique<TXmlDomDocument>();
    OpenXMLBytes(*document, Stream, FileName());
    FDocument = std::move(document);
    LoadDocument();
}

void TPlotXMLSource::LoadDocument() {
    TPlotXMLTarget target;
    target.Series = Series();
    target.Chart = FChart;
    target.Owner = Owner();
    target.Append = LoadMode() == lmAppend;
    target.SeriesNode = FSeriesNode;
    target.ValueSource = FValueSource;
    LoadXMLSeries(*FDocument, target);
}

void TPlotXMLSource::Notification(TComponent* AComponent, TOperation Operation) {
    TPlotSeriesSourceFile::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FChart) FChart = nullptr;
}

void TPlotXMLSource::FillSeries(TStrings* strings) {
    TXmlDomDocument document;
    OpenXMLDocument(document, FXML, FileName());
    XMLSeriesTitles(document, strings);
}

void PlotXMLInitialization() {
    RegisterClasses({TPlotXMLSource::StaticClass()});
    std::vector<TClass>& sources = PlotSources();
    if (std::find(sources.begin(), sources.end(), TPlotXMLSource::StaticClass()) == sources.end())
        sources.push_back(TPlotXMLSource::StaticClass());
}

void PlotXMLFinalization() {
    std::vector<TClass>& sources = PlotSources();
    sources.erase(std::remove(sources.begin(), sources.end(), TPlotXMLSource::StaticClass()), sources.end());
}
