// PlotStore: the chart stream. A chart with its series, their functions and
// its tools is kept as a 4-byte header ("`0", 50 01) followed by the component
// stream of the chart, or as the text form of that component stream; files
// have the extension "plot". Saving, loading into an existing chart, checking
// and converting between the two forms.
#pragma once

#include "chart/engine/Chart.h"
#include "platform/rtl/ComponentStream.h"

#include <functional>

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
