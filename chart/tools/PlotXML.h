// PlotXML: reading series from an XML document in the form the chart's XML
// export writes: <series> elements (anywhere in the document) with a title,
// a type and a colour, each with a <points> element of <point> elements whose
// attributes carry the values, the label and the colour. Points go into one
// target series, or a chart gets one new series per element.
// The document is outside input: it is read through the platform's XML
// document (which refuses entity declarations), at most PlotXMLMaxBytes
// large, and a document that does not parse is reported with its line and
// column.
#pragma once

#include "chart/engine/PlotEngine.h"
#include "chart/tools/PlotURL.h"
#include "platform/rtl/Classes.h"
#include "platform/services/XmlDom.h"

#include <memory>

// The same limit as a download.
constexpr long long PlotXMLMaxBytes = 64LL * 1024 * 1024;
// A point element carries its index, label, colour and one value per list: an
// element with more attributes than this is refused before it is parsed.
constexpr int PlotXMLMaxAttributes = 32;

// Raises ChartException "RazArade XML: " + message.
[[noreturn]] void XMLError(const AnsiString& message);

// "#RRGGBB" (blanks around it removed) as a colour; anything not starting
// with "#" is the automatic colour. Raises EConvertError when a pair is no
// hexadecimal number.
TColor XMLColorText(const AnsiString& text);

// Opens a document: the text of `xml` when it has lines, else the file or
// http/https address. Raises XMLError ("Cannot load ...", with the reason,
// line and column) when it cannot be read or does not parse. False when
// there is nothing to open.
bool OpenXMLDocument(TXmlDomDocument& document, const TStrings* xml, const AnsiString& fileName);
// Parses the bytes from the stream's position to its end (a file's bytes in
// their declared encoding); XMLError "Cannot load " + name + the reason.
void OpenXMLBytes(TXmlDomDocument& document, TStream* stream, const AnsiString& name);

// What a load fills and how.
struct TPlotXMLTarget {
    TChartSeries* Series = nullptr;        // the target series; none: the chart
    TCustomAxisPanel* Chart = nullptr;     // filled with new series when there is no target series
    TComponent* Owner = nullptr;           // owns the series made for the chart
    bool Append = false;                   // a target series keeps its points
    AnsiString SeriesNode;                 // the title of the element to load; empty: the first (series) or all (chart)
    AnsiString ValueSource;                // attribute of the mandatory values when the list names none
};

// Fills the target from an opened document (the source's Load after opening).
// A document that fails (a value or colour that is no number fails with the
// conversion error; a missing element) leaves the target as it was.
void LoadXMLSeries(TXmlDomDocument& document, const TPlotXMLTarget& target);
// The "title" of every <series> element in document order (untitled ones skipped).
void XMLSeriesTitles(TXmlDomDocument& document, TStrings* strings);

// The series source that fills one series, or a whole chart, from an XML
// document: the lines of `XML` when it has any, else the file or address
// `FileName`. `SeriesNode` picks a series element by title; `ValueSource`
// names the attribute of the mandatory values where the list names none.
class TPlotXMLSource : public TPlotSeriesSourceFile {
    KW_CLASS(TPlotXMLSource, TPlotSeriesSourceFile)
public:
    explicit TPlotXMLSource(TComponent* AOwner);
    ~TPlotXMLSource() override;

    TCustomAxisPanel* Chart() const { return FChart; }
    void SetChart(TCustomAxisPanel* Value);
    const AnsiString& SeriesNode() const { return FSeriesNode; }
    void SetSeriesNode(const AnsiString& Value);
    const AnsiString& ValueSource() const { return FValueSource; }
    void SetValueSource(const AnsiString& Value);
    TStrings* XML() const { return FXML; }
    void SetXML(TStrings* Value);

    void SetActive(bool Value) override;
    AnsiString Description() const override;
    // The editor form's class once its unit is linked in; none before.
    TClass Editor() const override;
    void Close() override;
    // The lines of XML, else the file or address through the file source.
    void Load() override;
    // Parses the document's bytes and fills the target.
    void LoadFromStream(TStream* Stream) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

    // The titles of the document's series elements.
    void FillSeries(TStrings* strings);
    // The document kept from the last load (none after Close).
    TXmlDomDocument* Document() const { return FDocument.get(); }

private:
    bool Reading() const { return ComponentState().Contains(csLoading); }
    void LoadDocument();
    TCustomAxisPanel* FChart = nullptr;
    AnsiString FSeriesNode;
    AnsiString FValueSource;
    TStrings* FXML;
    std::unique_ptr<TXmlDomDocument> FDocument;
};

// The unit's start-up and end: the class registered and listed among the
// source types.
void PlotXMLInitialization();
void PlotXMLFinalization();
