// PlotStore: the chart stream. A chart with its series, their functions and
// its tools is kept as a 4-byte header ("`0", 50 01) followed by the component
// stream of the chart, or as the text form of that component stream; files
// have the extension "plot". Saving, loading into an existing chart, checking
// and converting between the two forms.
#pragma once

#include "chart/engine/Chart.h"
#include "platform/rtl/ComponentStream.h"

#include <functional>
#include <string>
#include <vector>

// Asked with each error of the component reader: true skips the faulty
// property, false fails the load.
using TPlotReaderErrorProc = std::function<bool(const AnsiString& Message)>;

class TChartReader : public TReader {
    KW_CLASS(TChartReader, TReader)
public:
    explicit TChartReader(TStream* Stream, int BufSize = 4096) : TReader(Stream, BufSize) {}
    TPlotReaderErrorProc OnReaderError;
    // Without a callback every reader error is skipped.
    bool Error(const AnsiString& Message) override { return OnReaderError ? OnReaderError(Message) : true; }
};

// Names that older streams may carry for the chart: read as plain charts.
class TChartChart : public TChart {
    KW_CLASS(TChartChart, TChart)
public:
    explicit TChartChart(TComponent* AOwner) : TChart(AOwner) {}
};
class TODBCChart : public TChartChart {
    KW_CLASS(TODBCChart, TChartChart)
public:
    explicit TODBCChart(TComponent* AOwner) : TChartChart(AOwner) {}
};

void SaveChartToStream(TCustomChart* Chart, TStream* Stream, bool IncludeData, bool TextFormat);
// Saves atomically: a failed write leaves the old file as it was and raises.
void SaveChartToFile(TCustomChart* Chart, const AnsiString& FileName, bool IncludeData, bool TextFormat);

// Replaces the chart's series and tools with those of the stream. Properties
// the stream does not name keep their values.
void LoadChartFromStreamCheck(TCustomChart*& Chart, TStream* Stream, const TPlotReaderErrorProc& ErrorProc,
                              bool TryReadData);
void LoadChartFromStream(TCustomChart*& Chart, TStream* Stream);
// A chart stream is read twice: first into a chart of the same class that
// nobody sees, then, when that worked, into the chart. So a stream that fails
// leaves the chart as it was; the error callback is asked once per error.
// Only series, functions, tools, series sources and controls are made; a
// series source is read inactive (it loads nothing from the stream's
// reading); chart pictures inside charts nest PlotMaxChartStreamNesting
// deep at most. Trailing point blocks are applied only when every series'
// block parses whole.
constexpr int PlotMaxChartStreamNesting = 4;
// A chart stream is being read on this thread (sources stay inactive).
bool PlotChartStreamReading();
void LoadChartFromFileCheck(TCustomChart*& Chart, const AnsiString& FileName, const TPlotReaderErrorProc& ErrorProc);
void LoadChartFromFile(TCustomChart*& Chart, const AnsiString& FileName);

// The name as it is when it has an extension; else with ".plot".
AnsiString PlotCheckExtension(const AnsiString& FileName);

void ConvertPlotFileToText(const AnsiString& SourceFile, const AnsiString& DestinationFile);
void ConvertPlotFileToBinary(const AnsiString& SourceFile, const AnsiString& DestinationFile);

// The stream checks and conversions; each check puts the position back.
void WritePlotHeader(TStream* Stream);
bool IsPlotStream(TStream* Stream);
bool IsBinaryPlotStream(TStream* Stream);
void PlotStreamToBinary(TStream* Source, TStream* Destination);
void PlotStreamToText(TStream* Source, TStream* Destination);

// ---------------------------------------------------------------------------
// Series data export: the points of one series, or of every series of a
// chart, as delimited text, an XML document, an HTML table or a binary
// spreadsheet. Numbers are written with the decimal separator in use.

// The optional columns of a whole export, decided by one series.
class TSeriesData : public TPlotExportData {
    KW_CLASS(TSeriesData, TPlotExportData)
public:
    // Series nil exports every series of the chart.
    TSeriesData(TCustomChart* AChart, TChartSeries* ASeries);

    bool IncludePointColors = false;
    bool IncludePointIndex = false;
    bool IncludeHeader = false;
    bool IncludePointLabels = true;

    TCustomChart* Chart() const { return FChart; }
    TChartSeries* Series() const { return FSeries; }
    PlotFormatFlag Contents() const { return FContents; }

    // Prepare, then one line (the point's text and CR LF) per point index.
    AnsiString AsString() override;
    virtual void GuessSeriesFormat();
    virtual AnsiString PointToString(int Index);

    // Guesses the contents and drops labels and colours not asked for.
    void Prepare();
    // The point count of the series, else the largest of the chart's; -1
    // for a chart without series.
    int MaxSeriesCount() const;

protected:
    // The series exported: the one, or the chart's in order.
    std::vector<TChartSeries*> ExportedSeries() const;
    // Appends the text of one point (what PointToString returns).
    virtual void AppendPoint(std::string& Out, int Index);
    // The rows of AsString, appended.
    void AppendRows(std::string& Out);

    TCustomChart* FChart;
    TChartSeries* FSeries;
    PlotFormatFlag FContents;
};

class TSeriesDataText : public TSeriesData {
    KW_CLASS(TSeriesDataText, TSeriesData)
public:
    TSeriesDataText(TCustomChart* AChart, TChartSeries* ASeries) : TSeriesData(AChart, ASeries) {}
    char Delimiter = '\t';
    // Put around every text cell. A text holding the quotes has them
    // doubled; without quotes, a text holding the delimiter, a quote or a
    // line break is put in double quotes all the same.
    AnsiString Quotes;
    // Empty: the plain float-to-text conversion; else a FormatFloat pattern.
    AnsiString NumberFormat;

    AnsiString AsString() override;
    void GuessSeriesFormat() override;
    AnsiString PointToString(int Index) override;

protected:
    void AppendPoint(std::string& Out, int Index) override;

private:
    void AppendText(std::string& Out, const AnsiString& Text) const;
    std::vector<TChartSeries*> FList;   // the series of the rows being written
};

// The document is in the encoding `Encoding` names ("ISO-8859-1" unless the
// system's language is Japanese, then "shift_jis"), and its declaration
// names it. Where that encoding cannot hold the text (Cyrillic letters in
// ISO-8859-1, or any but ASCII under a name not written here) the document
// is UTF-8 and its declaration says "UTF-8".
class TSeriesDataXML : public TSeriesData {
    KW_CLASS(TSeriesDataXML, TSeriesData)
public:
    TSeriesDataXML(TCustomChart* AChart, TChartSeries* ASeries);
    AnsiString Encoding;
    // "shift_jis" on a Japanese system, else "ISO-8859-1".
    static AnsiString DefaultEncoding();

    // The document's bytes.
    AnsiString AsString() override;
    AnsiString PointToString(int Index) override;
    // The clipboard takes the program's text, so the document goes there
    // in the program's code page.
    void CopyToClipboard() override;

protected:
    void AppendPoint(std::string& Out, int Index) override;

private:
    // How the document's text, kept in the program's code page, goes out.
    enum class TXmlBytes { CodePage, Utf8, Latin1 };
    void AppendSeries(std::string& Out, TChartSeries* Series);
    // The whole document in the program's code page (its declaration naming
    // the encoding chosen) and the form its bytes take.
    std::string Document(TXmlBytes& Form);
    // The series whose point elements are being written, with its attribute names.
    TChartSeries* FCurrent = nullptr;
    std::vector<AnsiString> FNames;
};

class TSeriesDataHTML : public TSeriesData {
    KW_CLASS(TSeriesDataHTML, TSeriesData)
public:
    TSeriesDataHTML(TCustomChart* AChart, TChartSeries* ASeries) : TSeriesData(AChart, ASeries) {}
    AnsiString AsString() override;
    AnsiString PointToString(int Index) override;

protected:
    void AppendPoint(std::string& Out, int Index) override;

private:
    std::vector<TChartSeries*> FList;
};

// The spreadsheet holds at most this many rows and columns: a larger export
// is refused rather than wrapped onto the first rows.
constexpr int SeriesDataXLSMaxRows = 65535;
constexpr int SeriesDataXLSMaxColumns = 255;

class TSeriesDataXLS : public TSeriesData {
    KW_CLASS(TSeriesDataXLS, TSeriesData)
public:
    TSeriesDataXLS(TCustomChart* AChart, TChartSeries* ASeries) : TSeriesData(AChart, ASeries) {}
    // Raises ChartException, writing nothing, when the sheet would exceed
    // the limits above.
    void SaveToStream(TStream* Stream) override;
};

// "#rrggbb" of a colour (system colours resolved; the automatic colour is black).
AnsiString SeriesDataColorText(TColor Color);

// The attribute names of a series' value lists in its XML point elements,
// indexed as its value lists: each list's name made a valid XML name
// (other characters become "_", a leading "_" where the name cannot begin)
// and unique within the element (a number appended), in the order
// not-mandatory, mandatory, the others. The reader maps names the same way.
std::vector<AnsiString> SeriesDataXMLNames(TChartSeries* Series);
