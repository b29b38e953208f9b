// PlotXML: series read from XML documents.
#include "chart/tools/PlotXML.h"

#include "chart/engine/Chart.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/SysUtils.h"

#include <filesystem>
#include <system_error>

namespace {

bool IsWebAddress(const AnsiString& s) {
    const AnsiString lower = s.Trim().LowerCase();
    return lower.Pos("http://") == 1 || lower.Pos("https://") == 1;
}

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

// The attribute names of a series' value lists: mandatory, not mandatory, then the others.
AnsiString ListAttribute(const TChartValueList* list, const AnsiString& fallback = AnsiString()) {
    if (!list) return AnsiString();
    if (!list->ValueSource().IsEmpty()) return list->ValueSource();
    if (!fallback.IsEmpty()) return fallback;
    return list->Name();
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
    if (xml && xml->Count() > 0) {
        const AnsiString text = xml->Text();
        if (text.Length() > PlotXMLMaxBytes) XMLError("Cannot load the XML text: " + TooLarge());
        if (!document.LoadXML(text)) XMLError("Cannot load the XML text: " + WhereItFailed(document));
        return true;
    }
    if (fileName.IsEmpty()) return false;
    if (!IsWebAddress(fileName)) {
        // Measured before reading: the whole file would be read into memory.
        std::error_code error;
        const auto size = std::filesystem::file_size(OsFileName(ExpandFileName(fileName)), error);
        if (!error && size > static_cast<std::uintmax_t>(PlotXMLMaxBytes))
            XMLError("Cannot load " + fileName + ": " + TooLarge());
    }
    if (!document.Load(fileName)) XMLError("Cannot load " + fileName + ": " + WhereItFailed(document));
    return true;
}

void LoadXMLSeriesNode(TXmlDomNode* node, TChartSeries* series, const AnsiString& valueSource) {
    TXmlDomNodeList* pointsList = node->getElementsByTagName("points");
    TXmlDomNode* points = pointsList ? pointsList->Item(0) : nullptr;
    if (!points) XMLError("No <points> node.");
    TXmlDomNodeList* items = points->getElementsByTagName("point");
    if (!items) XMLError("No <point> nodes.");

    const AnsiString mandatory = ListAttribute(series->MandatoryValueList(), valueSource);
    const AnsiString notMandatory = ListAttribute(series->NotMandatoryValueList());
    TChartValueLists& lists = series->ValuesList();
    for (int i = 0; i < items->Length(); ++i) {
        TXmlDomNamedNodeMap* attributes = items->Item(i)->Attributes();
        if (!attributes) XMLError("<point> node has no data.");
        TXmlDomNode* text = Attribute(attributes, "text");
        const AnsiString label = text ? text->NodeValue() : AnsiString();
        TXmlDomNode* colour = Attribute(attributes, "color");
        const TColor color = colour ? XMLColorText(colour->NodeValue()) : clPlotAuto;
        for (int v = 2; v < lists.Count(); ++v) {
            TChartValueList* list = lists[v];
            if (TXmlDomNode* value = Attribute(attributes, ListAttribute(list)))
                list->PendingValue = StrToFloat(value->NodeValue());
        }
        TXmlDomNode* m = Attribute(attributes, mandatory);
        TXmlDomNode* n = Attribute(attributes, notMandatory);
        if (!m && !n)
            series->AddNull(label);
        else if (!m)
            series->AddNullXY(StrToFloat(n->NodeValue()), 0, label);
        else if (!n)
            series->Add(StrToFloat(m->NodeValue()), label, color);
        else
            series->AddXY(StrToFloat(n->NodeValue()), StrToFloat(m->NodeValue()), label, color);
    }
}

void LoadXMLSeries(TXmlDomDocument& document, const TPlotXMLTarget& target) {
    if (!target.Series && !target.Chart) return;
    TXmlDomNodeList* nodes = document.getElementsByTagName("series");
    if (!nodes) XMLError("No <series> nodes.");
    if (!target.Series) target.Chart->FreeAllSeries();

    auto loadOne = [&](TXmlDomNode* node) {
        TChartSeries* series = target.Series;
        if (!series) {
            TXmlDomNamedNodeMap* attributes = node->Attributes();
            auto* made = dynamic_cast<TChartSeries*>(SeriesClassOf(Attribute(attributes, "type"))->CreateComponent(target.Owner));
            if (!made) XMLError("No series can be made for the chart.");
            target.Chart->AddSeries(made);
            series = made;
            if (TXmlDomNode* title = Attribute(attributes, "title")) series->SetTitle(title->NodeValue());
            if (TXmlDomNode* colour = Attribute(attributes, "color"))
                series->SetSeriesColor(XMLColorText(colour->NodeValue()));
        } else if (!target.Append) {
            series->Clear();
        }
        LoadXMLSeriesNode(node, series, target.ValueSource);
    };

    if (!target.SeriesNode.IsEmpty()) {
        for (int i = 0; i < nodes->Length(); ++i) {
            TXmlDomNode* node = nodes->Item(i);
            TXmlDomNode* title = Attribute(node->Attributes(), "title");
            if (title && SameText(title->NodeValue(), target.SeriesNode)) {
                loadOne(node);
                return;
            }
        }
        XMLError("Series " + target.SeriesNode + " not found");
    }
    if (nodes->Length() == 0) XMLError("Empty <series> node.");
    for (int i = 0; i < nodes->Length(); ++i) {
        loadOne(nodes->Item(i));
        if (target.Series) break;
    }
}

void XMLSeriesTitles(TXmlDomDocument& document, TStrings* strings) {
    strings->Clear();
    TXmlDomNodeList* nodes = document.getElementsByTagName("series");
    for (int i = 0; nodes && i < nodes->Length(); ++i)
        if (TXmlDomNode* title = Attribute(nodes->Item(i)->Attributes(), "title")) strings->Add(title->NodeValue());
}
