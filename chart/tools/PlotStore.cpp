// PlotStore: saving, loading, checking and converting chart streams.
#include "chart/tools/PlotStore.h"

#include "chart/engine/PlotConst.h"
#include "platform/rtl/Files.h"

#include <memory>

KW_IMPLEMENT_CLASS(TChartReader)
void TChartReader::DescribeClass(TClassBuilder<TChartReader>&) {}
KW_IMPLEMENT_CLASS(TChartChart)
void TChartChart::DescribeClass(TClassBuilder<TChartChart>&) {}
KW_IMPLEMENT_CLASS(TODBCChart)
void TODBCChart::DescribeClass(TClassBuilder<TODBCChart>&) {}

namespace {
const bool gStoreClasses = (RegisterClasses({TChartChart::StaticClass(), TODBCChart::StaticClass()}), true);

constexpr std::uint8_t kPlotMark0 = 0x60, kPlotMark1 = 0x30;

// The first bytes at the stream's position (fewer near its end); the position stays.
int PeekHeader(TStream* Stream, std::uint8_t (&Bytes)[4]) {
    const Int64 position = Stream->Position();
    const int n = Stream->Read(Bytes, 4);
    Stream->SetPosition(position);
    return n;
}

// Clears the series' storing instructions whatever happened.
struct TStoreFlags {
    TCustomChart* Chart;
    ~TStoreFlags() {
        for (int t = 0; t < Chart->SeriesCount(); ++t) {
            Chart->GetSeries(t)->AlwaysStoreData = false;
            Chart->GetSeries(t)->NeverStoreData = false;
        }
    }
};
}  // namespace

void WritePlotHeader(TStream* Stream) {
    const std::uint8_t header[4] = {kPlotMark0, kPlotMark1, 0x50, 0x01};
    Stream->WriteBuffer(header, 4);
}

bool IsPlotStream(TStream* Stream) {
    std::uint8_t b[4] = {};
    const int n = PeekHeader(Stream, b);
    if (n >= 2 && b[0] == kPlotMark0 && b[1] == kPlotMark1) return true;
    return n >= 1 && (b[0] == 'O' || b[0] == 'o');
}

bool IsBinaryPlotStream(TStream* Stream) {
    std::uint8_t b[4] = {};
    const int n = PeekHeader(Stream, b);
    return n >= 2 && b[0] == kPlotMark0 && b[1] == kPlotMark1;
}

void PlotStreamToBinary(TStream* Source, TStream* Destination) {
    if (!IsPlotStream(Source)) throw ChartException(PlotMsg_WrongPlotFileFormat);
    if (IsBinaryPlotStream(Source)) {
        Destination->CopyFrom(Source, Source->Size() - Source->Position());
        return;
    }
    WritePlotHeader(Destination);
    ObjectTextToBinary(Source, Destination);
}

void PlotStreamToText(TStream* Source, TStream* Destination) {
    if (!IsPlotStream(Source)) throw ChartException(PlotMsg_WrongPlotFileFormat);
    if (!IsBinaryPlotStream(Source)) {
        Destination->CopyFrom(Source, Source->Size() - Source->Position());
        return;
    }
    Source->Seek(4, soCurrent);
    ObjectBinaryToText(Source, Destination);
}

void SaveChartToStream(TCustomChart* Chart, TStream* Stream, bool IncludeData, bool TextFormat) {
    std::unique_ptr<TMemoryStream> temporary;
    TStream* target = Stream;
    if (TextFormat) {
        temporary = std::make_unique<TMemoryStream>();
        target = temporary.get();
    }
    WritePlotHeader(target);
    const bool designing = Chart->ComponentState().Contains(csDesigning);
    const AnsiString oldName = Chart->Name();
    if (!designing) static_cast<TComponent*>(Chart)->SetName("");
    try {
        TStoreFlags flags{Chart};
        for (int t = 0; t < Chart->SeriesCount(); ++t) {
            Chart->GetSeries(t)->AlwaysStoreData = IncludeData;
            Chart->GetSeries(t)->NeverStoreData = !IncludeData;
        }
        TWriter writer(target, 4096);
        writer.SetRoot(Chart->Owner() ? Chart->Owner() : Chart);
        writer.WriteSignature();
        writer.WriteComponent(Chart);
        writer.FlushBuffer();
    } catch (...) {
        // The chart keeps its name also when the write failed.
        if (!designing) static_cast<TComponent*>(Chart)->SetName(oldName);
        throw;
    }
    if (!designing) static_cast<TComponent*>(Chart)->SetName(oldName);
    if (TextFormat) {
        temporary->SetPosition(0);
        PlotStreamToText(temporary.get(), Stream);
    }
}

AnsiString PlotCheckExtension(const AnsiString& FileName) {
    if (!ExtractFileExt(FileName).IsEmpty()) return FileName;
    return FileName + "." + PlotMsg_PlotExtension;
}

void SaveChartToFile(TCustomChart* Chart, const AnsiString& FileName, bool IncludeData, bool TextFormat) {
    TMemoryStream bytes;
    SaveChartToStream(Chart, &bytes, IncludeData, TextFormat);
    bytes.SaveToFile(PlotCheckExtension(FileName));
}

void LoadChartFromStreamCheck(TCustomChart*& Chart, TStream* Stream, const TPlotReaderErrorProc& ErrorProc,
                              bool TryReadData) {
    if (Stream->Size() == 0) throw ChartException(PlotMsg_EmptyPlotFile);
    if (!IsPlotStream(Stream)) throw ChartException(PlotMsg_WrongPlotFileFormat);
    TCustomChart* chart = Chart;
    chart->AutoRepaint = false;
    // A failed load leaves the chart repainting again, emptied.
    struct TRepaintBack {
        TCustomChart* Chart;
        ~TRepaintBack() { Chart->AutoRepaint = true; }
    } repaint{chart};
    chart->FreeAllSeries();
    chart->Tools()->Clear();
    std::unique_ptr<TMemoryStream> temporary;
    TStream* source = Stream;
    if (!IsBinaryPlotStream(Stream)) {
        temporary = std::make_unique<TMemoryStream>();
        PlotStreamToBinary(Stream, temporary.get());
        temporary->SetPosition(0);
        source = temporary.get();
    }
    source->Seek(4, soCurrent);
    {
        TChartReader reader(source, 4096);
        reader.OnFindMethod = [](TReader*, const AnsiString&, TMethodCode&, bool& Error) { Error = false; };
        reader.OnReaderError = ErrorProc;
        const AnsiString oldName = chart->Name();
        reader.ReadRootComponent(chart);
        if (!oldName.IsEmpty()) static_cast<TComponent*>(chart)->SetName(oldName);
    }
    Chart = chart;
    if (!Chart) throw ChartException(PlotMsg_InvalidPlotFile);
    if (TryReadData && source->Position() < source->Size())
        for (int t = 0; t < Chart->SeriesCount(); ++t) Chart->GetSeries(t)->ReadData(source);
    Chart->AutoRepaint = true;
    Chart->Invalidate();
}

void LoadChartFromStream(TCustomChart*& Chart, TStream* Stream) { LoadChartFromStreamCheck(Chart, Stream, nullptr, true); }

void LoadChartFromFileCheck(TCustomChart*& Chart, const AnsiString& FileName, const TPlotReaderErrorProc& ErrorProc) {
    TFileStream file(PlotCheckExtension(FileName), fmOpenRead | fmShareDenyWrite);
    LoadChartFromStreamCheck(Chart, &file, ErrorProc, true);
}

void LoadChartFromFile(TCustomChart*& Chart, const AnsiString& FileName) { LoadChartFromFileCheck(Chart, FileName, nullptr); }

void ConvertPlotFileToText(const AnsiString& SourceFile, const AnsiString& DestinationFile) {
    TFileStream source(SourceFile, fmOpenRead | fmShareDenyWrite);
    TMemoryStream destination;
    PlotStreamToText(&source, &destination);
    destination.SaveToFile(DestinationFile);
}

void ConvertPlotFileToBinary(const AnsiString& SourceFile, const AnsiString& DestinationFile) {
    TFileStream source(SourceFile, fmOpenRead | fmShareDenyWrite);
    TMemoryStream destination;
    PlotStreamToBinary(&source, &destination);
    destination.SaveToFile(DestinationFile);
}
