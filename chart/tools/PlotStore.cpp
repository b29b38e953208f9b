// PlotStore: saving, loading, checking and converting chart streams.
#include "chart/tools/PlotStore.h"

#include "chart/engine/PlotConst.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/Clipbrd.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include <memory>
#include <set>

// Saves and loads charts as component streams, and exports series values as delimited text, XML,
// HTML or a spreadsheet. A chart stream is a four-byte header followed by a binary component, or
// the same component as object text; loading turns text into binary, reads it into a trial chart
// and then into the real one. The exporters share one path: Prepare decides the columns,
// ExportedSeries lists the series, and AppendPoint or the sheet writer emits one row per point
// index. Header and row code must produce their columns in the same order, since nothing else ties
// them together.
KW_IMPLEMENT_CLASS(TChartReader)
void TChartReader::DescribeClass(TClassBuilder<TChartReader>&) {}
KW_IMPLEMENT_CLASS(TChartChart)
void TChartChart::DescribeClass(TClassBuilder<TChartChart>&) {}
KW_IMPLEMENT_CLASS(TODBCChart)
void TODBCChart::DescribeClass(TClassBuilder<TODBCChart>&) {}

namespace {
// Registering happens as a side effect of initialising this constant, so the chart classes can be
// found by name without an explicit start-up call.
const bool gStoreClasses = (RegisterClasses({TChartChart::StaticClass(), TODBCChart::StaticClass()}), true);

// These two bytes alone decide that a stream is binary; the other two header bytes are written but
// not compared when reading.
constexpr std::uint8_t kPlotMark0 = 0x60, kPlotMark1 = 0x30;

// The first bytes at the stream's position (fewer near its end); the position stays.
int PeekHeader(TStream* Stream, std::uint8_t (&Bytes)[4]) {
    // The position is put back so that a test can be followed by a copy or a read from the same
    // place.
    const Int64 position = Stream->Position();
    const int n = Stream->Read(Bytes, 4);
    Stream->SetPosition(position);
    return n;
}

// A series that feeds another one is written by name, so one without a name
// gets a name for the write and loses it again afterwards, whatever
// happened: the link comes back with the chart, the chart stays as it was.
// (A series without an owner cannot be named apart from others, nor referred
// to in the stream: it is left as it is.)
struct TSourceNames {
    std::vector<TChartSeries*> Named;
    explicit TSourceNames(TCustomChart* Chart) {
        for (int t = 0; t < Chart->SeriesCount(); ++t) {
            TDataSourcesList& sources = Chart->GetSeries(t)->DataSources();
            for (int i = 0; i < sources.Count(); ++i) {
                auto* source = dynamic_cast<TChartSeries*>(sources[i]);
                // Naming a source at once also guards against duplicates: if it feeds two series,
                // the second visit finds a name and skips it, so it enters Named only once.
                // Sources from another chart are left alone.
                if (!source || !source->Name().IsEmpty() || !source->Owner() || source->ParentChart() != Chart)
                    continue;
                source->SetName(FreeName(Chart, source->Owner()));
                Named.push_back(source);
            }
        }
    }
    // "SeriesN": used by no component of the owner and no series of the
    // chart (which are all written side by side).
    static AnsiString FreeName(TCustomChart* Chart, TComponent* Owner) {
        // Counts up from 1 until a name is free. If the owner holds a component Series1 and the
        // chart a series named series2, the result is Series3, as the chart comparison ignores
        // case.
        for (int number = 1;; ++number) {
            const AnsiString name = "Series" + IntToStr(number);
            bool used = Owner->FindComponent(name) != nullptr;
            for (int t = 0; t < Chart->SeriesCount() && !used; ++t) used = SameText(Chart->GetSeries(t)->Name(), name);
            if (!used) return name;
        }
    }
    ~TSourceNames() {
        for (TChartSeries* s : Named) s->SetName("");
    }
};

// Clears the series' storing instructions whatever happened.
struct TStoreFlags {
    // Both instructions go back to false, not to the values they had before the save.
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
    // Object text opens with the word object, and just its first letter is tested here. A text
    // with a blank or line break in front is therefore refused.
    return n >= 1 && (b[0] == 'O' || b[0] == 'o');
}

bool IsBinaryPlotStream(TStream* Stream) {
    std::uint8_t b[4] = {};
    const int n = PeekHeader(Stream, b);
    return n >= 2 && b[0] == kPlotMark0 && b[1] == kPlotMark1;
}

// Reads from the source's current position and appends at the destination's. A source that is
// already binary is copied as it stands, header included; object text gets a fresh header first,
// so that every result can be loaded by skipping four bytes.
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
    // The text conversion expects the component signature, which comes right after the four header
    // bytes.
    Source->Seek(4, soCurrent);
    ObjectBinaryToText(Source, Destination);
}

// Writes the chart as a binary component, going through memory when text is wanted, because the
// text is made from the finished binary form. While it runs the chart is changed in three ways,
// its name, the names of unnamed source series and the storing flags, and all three are undone on
// success and on failure alike.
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
    // Outside the designer the chart is written without its name, so a stream does not bring one
    // to the chart that loads it.
    if (!designing) static_cast<TComponent*>(Chart)->SetName("");
    try {
        // These two guards live inside the try block, so the source names and then the flags are
        // reset before the chart's name is put back, also when the writer throws.
        TStoreFlags flags{Chart};
        TSourceNames names(Chart);
        for (int t = 0; t < Chart->SeriesCount(); ++t) {
            // Exactly one of the two flags is set on each series, which overrides whatever the
            // series would decide for itself about storing its points.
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
        // The conversion peeks at the header from the current position, so the temporary stream
        // has to be rewound first.
        temporary->SetPosition(0);
        PlotStreamToText(temporary.get(), Stream);
    }
}

// Adds the chart extension only where there is none at all: a name such as sales gets it, while
// sales.v2 already counts as having one and stays as it is.
AnsiString PlotCheckExtension(const AnsiString& FileName) {
    if (!ExtractFileExt(FileName).IsEmpty()) return FileName;
    return FileName + "." + PlotMsg_PlotExtension;
}

void SaveChartToFile(TCustomChart* Chart, const AnsiString& FileName, bool IncludeData, bool TextFormat) {
    // The whole chart is built in memory first, so a save that fails while writing the components
    // does not touch a file already there.
    TMemoryStream bytes;
    SaveChartToStream(Chart, &bytes, IncludeData, TextFormat);
    bytes.SaveToFile(PlotCheckExtension(FileName));
}

namespace {
// Chart streams being read on this thread: a chart picture inside a chart
// stream reads one more, so nesting is counted and capped.
thread_local int gChartStreamDepth = 0;

struct TDepthGuard {
    TDepthGuard() {
        // The test comes before the increment: a constructor that throws gets no destructor call,
        // so a refused level must not have been counted.
        if (gChartStreamDepth >= PlotMaxChartStreamNesting)
            throw ChartException("Chart pictures nest more than " + IntToStr(PlotMaxChartStreamNesting) +
                                 " deep in this file");
        ++gChartStreamDepth;
    }
    ~TDepthGuard() { --gChartStreamDepth; }
};

// A chart stream makes only the chart's own kinds of components.
void CheckChartStreamClass(const AnsiString& ClassName, TClass& Class) {
    // The reader may already have resolved the class; if not, it is looked up by name among the
    // registered ones. Either way it has to descend from one of the kinds listed below before it
    // is handed back.
    TClass found = Class ? Class : GetClass(ClassName);
    if (!found) return;   // the reader reports the unknown class
    for (TClass allowed : {TChartSeries::StaticClass(), TPlotFunction::StaticClass(), TPlotCustomTool::StaticClass(),
                           TPlotSeriesSource::StaticClass(), TControl::StaticClass()})
        if (found->InheritsFrom(allowed)) {
            Class = found;
            return;
        }
    throw EReadError("A chart file cannot hold a component of class " + ClassName);
}

// The reader's answers to errors: asked once (while checking), replayed
// while reading for good, so a callback sees each error once.
struct TErrorAnswers {
    // Points at the caller's callback and is used only during the checking pass, so it does not
    // outlive the load call.
    const TPlotReaderErrorProc* Ask = nullptr;
    std::vector<bool> Answers;
    size_t Next = 0;
    bool Replay = false;
    bool operator()(const AnsiString& Message) {
        // Replay relies on both passes meeting the same errors in the same order. If the check was
        // answered true and then false, the second pass gets true and then false without asking
        // again; any error beyond the recorded ones is answered true.
        if (Replay) return Next < Answers.size() ? Answers[Next++] : true;
        // Without a callback each error is answered true, and that answer is recorded like any
        // other.
        const bool answer = (Ask && *Ask) ? (*Ask)(Message) : true;
        Answers.push_back(answer);
        return answer;
    }
};

// Reads the component stream (after the header) into the chart, keeping the
// chart's name.
void ReadChartInto(TCustomChart* Chart, TStream* Source, TErrorAnswers& Answers) {
    TChartReader reader(Source, 4096);
    // Clearing the error lets the reader pass over event handlers named in the stream that it
    // cannot find, instead of stopping at them.
    reader.OnFindMethod = [](TReader*, const AnsiString&, TMethodCode&, bool& Error) { Error = false; };
    reader.OnFindComponentClass = [](TReader*, const AnsiString& ClassName, TClass& Class) {
        CheckChartStreamClass(ClassName, Class);
    };
    reader.OnReaderError = [&Answers](const AnsiString& Message) { return Answers(Message); };
    const AnsiString oldName = Chart->Name();
    reader.ReadRootComponent(Chart);
    // Reading the root can set its name from the stream. A chart that had a name gets it back; a
    // chart without one keeps what the stream gave it.
    if (!oldName.IsEmpty()) static_cast<TComponent*>(Chart)->SetName(oldName);
}

// Whether every series' point block that follows the components parses (read
// into the series). Bytes after the last block are left alone.
bool ReadTrailingBlocks(TCustomChart* Chart, TStream* Source) {
    try {
        for (int t = 0; t < Chart->SeriesCount(); ++t) Chart->GetSeries(t)->ReadData(Source);
    } catch (const Exception&) {
        return false;
    }
    return true;
}
}  // namespace

bool PlotChartStreamReading() { return gChartStreamDepth > 0; }

// Loads a stream in two passes over the same bytes: first into a trial chart that is thrown away,
// then into the caller's chart. The old series and tools are deleted only after the trial pass has
// succeeded, so errors found there leave the chart as it was. The stream must be positioned at the
// header, and Chart must already point to a chart.
void LoadChartFromStreamCheck(TCustomChart*& Chart, TStream* Stream, const TPlotReaderErrorProc& ErrorProc,
                              bool TryReadData) {
    if (Stream->Size() == 0) throw ChartException(PlotMsg_EmptyPlotFile);
    if (!IsPlotStream(Stream)) throw ChartException(PlotMsg_WrongPlotFileFormat);
    if (!Chart) throw ChartException(PlotMsg_InvalidPlotFile);
    // Held for the whole load, so both passes count as one level and PlotChartStreamReading
    // answers true during either of them.
    TDepthGuard depth;
    std::unique_ptr<TMemoryStream> temporary;
    TStream* source = Stream;
    if (!IsBinaryPlotStream(Stream)) {
        temporary = std::make_unique<TMemoryStream>();
        PlotStreamToBinary(Stream, temporary.get());
        // The conversion leaves the position at the end of what it wrote; reading has to begin at
        // the header again.
        temporary->SetPosition(0);
        source = temporary.get();
    }
    source->Seek(4, soCurrent);
    // Marks the first byte after the header, where the second pass starts again. It need not be 4,
    // as the caller's stream may hold other data in front.
    const Int64 start = source->Position();

    // The whole stream is first read into a chart of the same class that
    // nobody sees: a stream that fails there leaves the chart untouched.
    TErrorAnswers answers;
    answers.Ask = &ErrorProc;
    bool blocks = false;
    {
        // The trial chart has the same class and owner as the real one, so the stream is tried
        // under the same conditions. The surrounding block destroys it before the real chart is
        // changed.
        std::unique_ptr<TComponent> made(Chart->ClassType()->CreateComponent(Chart->Owner()));
        auto* check = dynamic_cast<TCustomChart*>(made.get());
        if (!check) throw ChartException(PlotMsg_InvalidPlotFile);
        check->AutoRepaint = false;
        ReadChartInto(check, source, answers);
        // Point blocks are tried only if bytes remain after the components. The outcome is
        // remembered, because the real pass must not start on blocks that do not parse to the end.
        if (TryReadData && source->Position() < source->Size()) blocks = ReadTrailingBlocks(check, source);
    }

    // It reads: now into the chart itself.
    TCustomChart* chart = Chart;
    chart->AutoRepaint = false;
    // Turns repainting on again if the second pass throws; on the normal way out it has already
    // been done below.
    struct TRepaintBack {
        TCustomChart* Chart;
        ~TRepaintBack() { Chart->AutoRepaint = true; }
    } repaint{chart};
    // The stream adds its series and tools to the chart, so the old ones must go first or the
    // chart would end up with both sets.
    chart->FreeAllSeries();
    chart->Tools()->Clear();
    source->SetPosition(start);
    answers.Replay = true;
    ReadChartInto(chart, source, answers);
    Chart = chart;
    if (blocks)
        for (int t = 0; t < Chart->SeriesCount(); ++t) Chart->GetSeries(t)->ReadData(source);
    Chart->AutoRepaint = true;
    Chart->Invalidate();
}

void LoadChartFromStream(TCustomChart*& Chart, TStream* Stream) { LoadChartFromStreamCheck(Chart, Stream, nullptr, true); }

void LoadChartFromFileCheck(TCustomChart*& Chart, const AnsiString& FileName, const TPlotReaderErrorProc& ErrorProc) {
    // Others may read the file meanwhile but not write to it, so both passes see the same bytes.
    TFileStream file(PlotCheckExtension(FileName), fmOpenRead | fmShareDenyWrite);
    LoadChartFromStreamCheck(Chart, &file, ErrorProc, true);
}

void LoadChartFromFile(TCustomChart*& Chart, const AnsiString& FileName) { LoadChartFromFileCheck(Chart, FileName, nullptr); }

// Both file converters use the names exactly as given, with no extension added, and write the
// destination only after the conversion has succeeded in memory.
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

// ---------------------------------------------------------------------------
// Series data export.

KW_IMPLEMENT_CLASS(TSeriesData)
void TSeriesData::DescribeClass(TClassBuilder<TSeriesData>&) {}
KW_IMPLEMENT_CLASS(TSeriesDataText)
void TSeriesDataText::DescribeClass(TClassBuilder<TSeriesDataText>&) {}
KW_IMPLEMENT_CLASS(TSeriesDataXML)
void TSeriesDataXML::DescribeClass(TClassBuilder<TSeriesDataXML>& c) {
    using T = TSeriesDataXML;
    // The system's own encoding, which a new exporter starts with, goes unwritten.
    c.Property("Encoding", &T::Encoding).Stored([](const T& x) {
        return !x.Encoding.IsEmpty() && x.Encoding != DefaultEncoding();
    });
    c.Property("IncludeHeader", &T::IncludeHeader).Default(true);
}
KW_IMPLEMENT_CLASS(TSeriesDataHTML)
void TSeriesDataHTML::DescribeClass(TClassBuilder<TSeriesDataHTML>&) {}
KW_IMPLEMENT_CLASS(TSeriesDataXLS)
void TSeriesDataXLS::DescribeClass(TClassBuilder<TSeriesDataXLS>&) {}

namespace {
constexpr const char* kCrLf = "\r\n";

// Writes a minus sign but no plus sign and no leading zeros, giving 1E20 and 1E-7.
void AppendExponent(std::string& Out, int Exponent) {
    char buffer[16];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, Exponent);
    Out.append(buffer, r.ptr);
}

// Not-a-number and the infinities have no decimal separator.
const TFormatSettings& DotSettings() {
    // The settings are copied once, at the first call. Later changes to the program's format
    // settings do not reach them, which does no harm as only values that are not finite come here.
    static const TFormatSettings settings = [] {
        TFormatSettings s = FormatSettings;
        s.DecimalSeparator = '.';
        s.ThousandSeparator = ',';
        return s;
    }();
    return settings;
}

// The plain float-to-text conversion (15 significant digits, general form),
// built here from the 18 leading digits as that conversion builds it, so the
// digits are the same, at a fraction of its cost on a million values. A
// normal value whose shortest form has at most 15 digits is that form: its
// error is far below half a unit of the 15th digit. A value that 15 digits
// would round past the largest double keeps its shortest digits, so that it
// still reads as a number. Decimal: the separator written before the
// fraction.
void AppendNumber(std::string& Out, double Value, char Decimal) {
    bool Exact = false;
    if (!std::isfinite(Value)) {
        Out += FloatToStr(Value, DotSettings()).str();
        return;
    }
    // Negative zero compares equal to zero, so it is written as a plain 0 without a sign.
    if (Value == 0) {
        Out += '0';
        return;
    }
    char buffer[64];
    const double a = std::fabs(Value);
    // Without a precision this gives the shortest digits that read back as the same double. 1234.5
    // comes as 1.2345e+03 and leaves the digits 12345 once the point is dropped.
    auto r = std::to_chars(buffer, buffer + sizeof buffer, a, std::chars_format::scientific);
    std::string_view text(buffer, static_cast<size_t>(r.ptr - buffer));
    char digits[24];
    int count = 0;
    size_t e = text.find('e');
    for (size_t t = 0; t < e; ++t)
        if (text[t] != '.') digits[count++] = text[t];
    // 15 digits of these round up past the largest double.
    if (a >= 1.797693134862315e308) Exact = true;
    // Subnormal values have too few bits for their shortest form to be it.
    if (!Exact && (count > 15 || a < std::numeric_limits<double>::min())) {
        // A precision of 17 means 18 digits in all. The sum 0.1 + 0.2 has a shortest form of 17
        // digits, so it comes this way: its 16th digit is 0, the first 15 are kept, the zeros
        // behind the 3 are stripped and 0.3 is written.
        r = std::to_chars(buffer, buffer + sizeof buffer, a, std::chars_format::scientific, 17);
        text = std::string_view(buffer, static_cast<size_t>(r.ptr - buffer));
        e = text.find('e');
        count = 0;
        for (size_t t = 0; t < e; ++t)
            if (text[t] != '.') digits[count++] = text[t];
    }
    int exponent = 0;
    // from_chars does not accept a plus sign, so it has to be stepped over; a minus sign is left
    // for it to read.
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
    // From here on the exponent is the number of digits in front of the separator: 4 for 1234.5, 0
    // for 0.3 and -1 for 0.05.
    exponent += 1;
    while (count > 0 && digits[count - 1] == '0') --count;
    if (count > 15 && !Exact) {
        // Half away from zero on the 16th digit.
        const bool up = digits[15] >= '5';
        count = 15;
        if (up) {
            // The carry runs left through the nines. 0.9999999999999999 gives fifteen nines and
            // then an 8, so every kept digit overflows: the digits become a single 1, the exponent
            // goes from 0 to 1, and the result is 1.
            int t = 14;
            while (t >= 0 && digits[t] == '9') digits[t--] = '0';
            if (t >= 0) ++digits[t];
            else {
                digits[0] = '1';
                count = 1;
                ++exponent;
            }
        }
        while (count > 0 && digits[count - 1] == '0') --count;
    }
    if (Value < 0) Out += '-';
    // Places outside the stored digits read as zero. That supplies both the zeros after the point
    // in 0.05 and the trailing zeros of a whole number such as 1200, which is held as the digits
    // 12.
    auto digit = [&](int t) { return t >= 0 && t < count ? digits[t] : '0'; };
    // Plain notation covers up to 15 digits before the separator and up to four zeros right after
    // it: 100000000000000 is written out but the next power of ten becomes 1E15, and 0.00001 is
    // written out but a tenth of it becomes 1E-6.
    if (exponent > 15 || exponent < -4) {
        Out += digits[0];
        if (count > 1) {
            Out += Decimal;
            Out.append(digits + 1, static_cast<size_t>(count - 1));
        }
        Out += 'E';
        AppendExponent(Out, exponent - 1);
        return;
    }
    if (exponent <= 0) Out += '0';
    else
        for (int t = 0; t < exponent; ++t) Out += digit(t);
    if (count > exponent) {
        Out += Decimal;
        for (int t = exponent; t < count; ++t) Out += digit(t);
    }
}

void AppendInt(std::string& Out, long long Value) {
    char buffer[24];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, Value);
    Out.append(buffer, r.ptr);
}

bool HasPoint(TChartSeries* Series, int Index) { return Index >= 0 && Index < Series->Count(); }

// The label list may be shorter than the point list; a point beyond its end has an empty label.
// The index must not be negative.
AnsiString LabelAt(TChartSeries* Series, int Index) {
    return Index < Series->Labels().Count() ? Series->Labels().GetLabel(Index) : AnsiString();
}

// The lists of a series in export order: not mandatory, mandatory, the others.
std::vector<TChartValueList*> ExportLists(TChartSeries* Series, bool WithNotMandatory) {
    std::vector<TChartValueList*> lists;
    if (WithNotMandatory) lists.push_back(Series->NotMandatoryValueList());
    lists.push_back(Series->MandatoryValueList());
    for (int t = 2; t < Series->ValuesList().Count(); ++t) lists.push_back(Series->ValuesList().Get(t));
    return lists;
}

// The header names of a series' value columns (without the not-mandatory
// list): the title for a series of two lists, else the list names.
std::vector<AnsiString> ValueHeaders(TChartSeries* Series) {
    std::vector<AnsiString> names;
    if (Series->ValuesList().Count() == 2) {
        names.push_back(SeriesTitleOrName(Series));
        return names;
    }
    names.push_back(Series->MandatoryValueList()->Name());
    for (int t = 2; t < Series->ValuesList().Count(); ++t) names.push_back(Series->ValuesList().Get(t)->Name());
    return names;
}

bool HasAnyLabel(TChartSeries* Series) {
    // Labels beyond the last point are not exported, so they do not count here.
    const int n = std::min(Series->Count(), Series->Labels().Count());
    for (int t = 0; t < n; ++t)
        if (!Series->Labels().GetLabel(t).IsEmpty()) return true;
    return false;
}

// Markup text: "&", "<" and the double quote as entity references; in
// attribute values the line breaks and tabs as character references so they
// survive the reader's normalisation. Other control characters cannot be
// written in XML at all and become "?".
void AppendEscaped(std::string& Out, const AnsiString& Text, bool Attribute) {
    for (const char c : Text.str()) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '&': Out += "&amp;"; break;
        case '<': Out += "&lt;"; break;
        case '"': Out += "&quot;"; break;
        case '\t': Out += Attribute ? "&#9;" : "\t"; break;
        case '\n': Out += Attribute ? "&#10;" : "\n"; break;
        // Escaped in plain text as well as in attributes, because an XML reader turns a bare
        // carriage return into a line feed.
        case '\r': Out += "&#13;"; break;
        default: Out += (u < 0x20) ? '?' : c;
        }
    }
}

bool IsXMLNameByte(unsigned char c, bool First) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_') return true;
    // The letters of code page 1251 are name characters once in Unicode.
    if (c >= 0xC0 || c == 0xA8 || c == 0xB8) return true;
    return !First && ((c >= '0' && c <= '9') || c == '-' || c == '.');
}

// Makes a usable attribute name from any list name: a character that is not allowed becomes an
// underscore, and one is put in front of a leading digit, so 2nd value turns into _2nd_value. An
// empty name gives a single underscore.
AnsiString XMLName(const AnsiString& Name) {
    std::string r;
    for (const char c : Name.str()) {
        const auto u = static_cast<unsigned char>(c);
        // A digit, "-" or "." may follow but not begin a name.
        if (r.empty() && IsXMLNameByte(u, false) && !IsXMLNameByte(u, true)) r += '_';
        r += IsXMLNameByte(u, false) ? c : '_';
    }
    return AnsiString(r.empty() ? std::string("_") : r);
}
}  // namespace

AnsiString SeriesDataColorText(TColor Color) {
    // A TColor keeps red in its lowest byte, so the parts are taken from the low end up to give
    // the usual red, green, blue order: 0x0000FF is written as #ff0000. The mask drops the top
    // byte, which is not part of the colour.
    const std::uint32_t rgb = static_cast<std::uint32_t>(ColorToRGB(Color)) & 0xFFFFFFu;
    static const char digits[] = "0123456789abcdef";
    std::string r = "#";
    for (const unsigned part : {rgb & 0xFFu, (rgb >> 8) & 0xFFu, (rgb >> 16) & 0xFFu}) {
        r += digits[part >> 4];
        r += digits[part & 15];
    }
    return AnsiString(r);
}

// Gives each list an attribute name that is unique within a point; the result is indexed by the
// list's place in the series, not by export order.
std::vector<AnsiString> SeriesDataXMLNames(TChartSeries* Series) {
    const TChartValueLists& lists = Series->ValuesList();
    std::vector<AnsiString> names(static_cast<size_t>(lists.Count()));
    // These names are taken by the point's own attributes. A list called text therefore becomes
    // text_2, and the second of two lists called Y becomes Y_2, since an XML element may not
    // repeat an attribute.
    std::set<std::string> used = {"index", "text", "color"};
    // The not mandatory and mandatory lists choose first, so when names clash it is a later list
    // that gets the number.
    std::vector<int> order;
    order.push_back(lists.IndexOf(Series->NotMandatoryValueList()));
    order.push_back(lists.IndexOf(Series->MandatoryValueList()));
    for (int t = 0; t < lists.Count(); ++t)
        if (std::find(order.begin(), order.end(), t) == order.end()) order.push_back(t);
    for (const int t : order) {
        // IndexOf gives a negative place for a list that is not among the series' lists; there is
        // no slot to name then.
        if (t < 0) continue;
        const AnsiString base = XMLName(lists.Get(t)->Name());
        AnsiString name = base;
        for (int n = 2; used.count(name.str()); ++n) name = base + "_" + IntToStr(n);
        used.insert(name.str());
        names[static_cast<size_t>(t)] = name;
    }
    return names;
}

TSeriesData::TSeriesData(TCustomChart* AChart, TChartSeries* ASeries) : FChart(AChart), FSeries(ASeries) {}

// A series set on the exporter wins over the chart; with neither, the list is empty.
std::vector<TChartSeries*> TSeriesData::ExportedSeries() const {
    std::vector<TChartSeries*> list;
    if (FSeries) list.push_back(FSeries);
    else if (FChart)
        for (int t = 0; t < FChart->SeriesCount(); ++t) list.push_back(FChart->GetSeries(t));
    return list;
}

// The number of rows is that of the longest series, so series of 3 and 5 points give 5 rows and
// the shorter one has gaps. Without any series the result is -1, which the row loops treat as
// nothing to do.
int TSeriesData::MaxSeriesCount() const {
    if (FSeries) return FSeries->Count();
    if (!FChart || FChart->SeriesCount() == 0) return -1;
    int most = 0;
    for (int t = 0; t < FChart->SeriesCount(); ++t) most = std::max(most, FChart->GetSeries(t)->Count());
    return most;
}

// The columns follow the given series, or else the first series of the chart that has points. If
// there is none, the flags stay as they were. The mark position is not an export column and is
// always taken out.
void TSeriesData::GuessSeriesFormat() {
    TChartSeries* series = FSeries;
    if (!series && FChart)
        for (int t = 0; t < FChart->SeriesCount() && !series; ++t)
            if (FChart->GetSeries(t)->Count() > 0) series = FChart->GetSeries(t);
    if (series) FContents = PlotFormatFlagOf(SeriesGuessContents(series));
    FContents >> tfMarkPosition;
}

void TSeriesData::Prepare() {
    // The guess comes first because it replaces the flags as a whole; the options can only take
    // columns away from it afterwards.
    GuessSeriesFormat();
    if (!IncludePointLabels) FContents >> tfLabel;
    if (!IncludePointColors) FContents >> tfColor;
}

AnsiString TSeriesData::PointToString(int) { return AnsiString(); }

// By default a row is appended by way of PointToString. The exporters below turn this round: they
// write in AppendPoint, and their PointToString sets up the series and calls it, which saves a
// temporary string for each row.
void TSeriesData::AppendPoint(std::string& Out, int Index) { Out += PointToString(Index).str(); }

void TSeriesData::AppendRows(std::string& Out) {
    const int n = MaxSeriesCount();
    for (int t = 0; t < n; ++t) {
        AppendPoint(Out, t);
        Out += kCrLf;
    }
}

AnsiString TSeriesData::AsString() {
    Prepare();
    std::string out;
    AppendRows(out);
    return AnsiString(std::move(out));
}

// Delimited text.

void TSeriesDataText::GuessSeriesFormat() {
    // The inherited guess looks at one series only. All series share a single label column here,
    // so a label found in any of them is enough to switch that column on.
    TSeriesData::GuessSeriesFormat();
    if (!FSeries && FChart && IncludePointLabels && !FContents.Contains(tfLabel))
        for (int t = 0; t < FChart->SeriesCount(); ++t)
            if (HasAnyLabel(FChart->GetSeries(t))) {
                FContents << tfLabel;
                break;
            }
}

// With Quotes set, every text is quoted. Without it, a text is quoted only if it holds the
// delimiter, a double quote or a line break, since those would split the cell or the row when read
// back.
void TSeriesDataText::AppendText(std::string& Out, const AnsiString& Text) const {
    const std::string& s = Text.str();
    std::string quote = Quotes.str();
    if (quote.empty()) {
        if (s.find_first_of(std::string{Delimiter, '"', '\r', '\n'}) == std::string::npos) {
            Out += s;
            return;
        }
        quote = "\"";
    }
    Out += quote;
    // Each quote inside the text is doubled so that it does not end the cell: a"b is written as
    // "a""b". The search goes on behind the quote just handled, which also works for a quote of
    // several characters.
    for (size_t at = 0;;) {
        const size_t next = s.find(quote, at);
        if (next == std::string::npos) {
            Out.append(s, at, std::string::npos);
            break;
        }
        Out.append(s, at, next - at);
        Out += quote;
        Out += quote;
        at = next + quote.size();
    }
    Out += quote;
}

// Writes one row from FList, which must be filled beforehand. Label and colour columns appear
// once, ahead of the first series' values. A series with no point at this index still gets its
// cells, left empty, so that the later columns stay under their headings.
void TSeriesDataText::AppendPoint(std::string& Out, int Index) {
    bool first = true;
    auto cell = [&] {
        if (!first) Out += Delimiter;
        first = false;
    };
    if (IncludePointIndex) {
        cell();
        AppendInt(Out, Index);
    }
    const bool labels = FContents.Contains(tfLabel), colors = FContents.Contains(tfColor),
               notMandatory = FContents.Contains(tfNoMandatory);
    for (size_t k = 0; k < FList.size(); ++k) {
        TChartSeries* series = FList[k];
        const bool has = HasPoint(series, Index);
        if (k == 0) {
            if (labels) {
                cell();
                AnsiString text;
                if (FSeries) text = has ? LabelAt(series, Index) : AnsiString();
                else
                    for (TChartSeries* other : FList)
                        if (HasPoint(other, Index) && !(text = LabelAt(other, Index)).IsEmpty()) break;
                if (!text.IsEmpty()) AppendText(Out, text);
            }
            if (colors) {
                cell();
                Out += SeriesDataColorText(has ? series->GetValueColor(Index) : clPlotAuto).str();
            }
        }
        for (TChartValueList* list : ExportLists(series, notMandatory)) {
            cell();
            if (!has) continue;
            const double value = list->Values()[Index];
            if (list->DateTime()) {
                // A date goes through the text path because its local form can contain the
                // delimiter and may need quotes.
                AppendText(Out, DateTimeToStr(value));
                continue;
            }
            // The numbers take the decimal separator in use, as the user's
            // other programs there read them.
            if (NumberFormat.IsEmpty()) AppendNumber(Out, value, DecimalSeparator);
            else Out += FormatFloat(NumberFormat, value).str();
        }
    }
}

// Prepare is not called here, so the columns are those the flags describe at the time of the call.
AnsiString TSeriesDataText::PointToString(int Index) {
    FList = ExportedSeries();
    std::string out;
    AppendPoint(out, Index);
    return AnsiString(std::move(out));
}

AnsiString TSeriesDataText::AsString() {
    Prepare();
    FList = ExportedSeries();
    std::string out;
    const int n = MaxSeriesCount();
    // A rough guess of the final size, only there to save reallocations; a wrong one costs time,
    // not correctness.
    if (n > 0) out.reserve(static_cast<size_t>(n) * (8 + 12 * FList.size()));
    if (IncludeHeader) {
        bool first = true;
        auto cell = [&](const AnsiString& text) {
            if (!first) out += Delimiter;
            first = false;
            AppendText(out, text);
        };
        if (IncludePointIndex) cell(PlotMsg_Index);
        if (FContents.Contains(tfLabel)) cell(PlotMsg_Text);
        if (FContents.Contains(tfColor)) cell(PlotMsg_Colors);
        // The headings follow the order of AppendPoint: index, label and colour once, then for
        // each series the not mandatory list and its value lists.
        for (TChartSeries* series : FList) {
            if (FContents.Contains(tfNoMandatory)) cell(series->NotMandatoryValueList()->Name());
            for (const AnsiString& name : ValueHeaders(series)) cell(name);
        }
        out += kCrLf;
    }
    AppendRows(out);
    out += kCrLf;
    return AnsiString(std::move(out));
}

// XML.

namespace {
bool IsAscii(const std::string& Text) {
    return std::all_of(Text.begin(), Text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The program's text in ISO-8859-1, when each of its characters has a byte
// there.
bool ToLatin1(const std::string& Text, std::string& Out) {
    const std::string utf8 = AnsiString(Text).ToUtf8();
    Out.clear();
    Out.reserve(Text.size());
    for (size_t at = 0; at < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[at]);
        if (lead < 0x80) {
            Out += static_cast<char>(lead);
            ++at;
            continue;
        }
        // Beyond U+00FF takes a lead byte above C3.
        if (lead > 0xC3 || at + 1 >= utf8.size()) return false;
        Out += static_cast<char>(((lead & 0x03) << 6) | (static_cast<unsigned char>(utf8[at + 1]) & 0x3F));
        at += 2;
    }
    return true;
}
}  // namespace

TSeriesDataXML::TSeriesDataXML(TCustomChart* AChart, TChartSeries* ASeries) : TSeriesData(AChart, ASeries) {
    IncludeHeader = true;
    Encoding = DefaultEncoding();
}

AnsiString TSeriesDataXML::DefaultEncoding() { return SystemLocaleIsJapanese() ? "shift_jis" : "ISO-8859-1"; }

void TSeriesDataXML::AppendPoint(std::string& Out, int Index) {
    // Works on FCurrent and FNames, which AppendSeries or PointToString must set first. The index
    // attribute has no blank in front because the element start already ends with one; the other
    // attributes bring their own.
    TChartSeries* series = FCurrent;
    if (!series || !HasPoint(series, Index)) return;
    auto attribute = [&](const AnsiString& name) {
        Out += ' ';
        Out += name.str();
        Out += "=\"";
    };
    if (IncludePointIndex) {
        Out += "index=\"";
        AppendInt(Out, Index);
        Out += '"';
    }
    if (FContents.Contains(tfLabel)) {
        attribute("text");
        AppendEscaped(Out, LabelAt(series, Index), true);
        Out += '"';
    }
    if (FContents.Contains(tfColor)) {
        attribute("color");
        Out += SeriesDataColorText(series->GetValueColor(Index)).str();
        Out += '"';
    }
    const TChartValueLists& all = series->ValuesList();
    for (TChartValueList* list : ExportLists(series, FContents.Contains(tfNoMandatory))) {
        const int at = all.IndexOf(list);
        // The unique name made for the list's place is used; the plain list name is only a
        // fallback for a list that has no entry.
        attribute(at >= 0 && at < static_cast<int>(FNames.size()) ? FNames[static_cast<size_t>(at)] : list->Name());
        // The document is in the program's own number format, as its reader
        // reads it.
        AppendNumber(Out, list->Values()[Index], DecimalSeparator);
        Out += '"';
    }
}

AnsiString TSeriesDataXML::PointToString(int Index) {
    // A single point can belong to one series only, so for a whole chart the first series is
    // taken.
    FCurrent = FSeries ? FSeries : (FChart && FChart->SeriesCount() > 0 ? FChart->GetSeries(0) : nullptr);
    FNames = FCurrent ? SeriesDataXMLNames(FCurrent) : std::vector<AnsiString>();
    std::string out;
    AppendPoint(out, Index);
    return AnsiString(std::move(out));
}

void TSeriesDataXML::AppendSeries(std::string& Out, TChartSeries* Series) {
    Out += "<series title=\"";
    AppendEscaped(Out, SeriesTitleOrName(Series), true);
    Out += "\" type=\"";
    AppendEscaped(Out, GetGallerySeriesName(Series), true);
    Out += "\" color=\"";
    Out += SeriesDataColorText(Series->GetSeriesColor()).str();
    Out += "\">\r\n<points count=\"";
    AppendInt(Out, Series->Count());
    Out += "\">\r\n";
    // Both must be set before the first point and belong together, because the names are looked up
    // by list position within this very series.
    FCurrent = Series;
    FNames = SeriesDataXMLNames(Series);
    const int n = Series->Count();
    for (int t = 0; t < n; ++t) {
        Out += "<point ";
        AppendPoint(Out, t);
        Out += "/>\r\n";
    }
    FCurrent = nullptr;
    Out += "</points>\r\n</series>\r\n\r\n";
}

// Builds the text in the program's own code page and reports in Form how its bytes are to be
// converted. The body comes first, as the declaration can name an encoding only once it is known
// whether that encoding holds every character.
std::string TSeriesDataXML::Document(TXmlBytes& Form) {
    Prepare();
    std::string body;
    const int n = MaxSeriesCount();
    if (n > 0) body.reserve(static_cast<size_t>(n) * 40 * ExportedSeries().size());
    if (FSeries) AppendSeries(body, FSeries);
    else {
        body += "<chart>\r\n";
        for (TChartSeries* series : ExportedSeries()) AppendSeries(body, series);
        body += "</chart>";
    }
    // The bytes are in the encoding Encoding names when it holds the text
    // (plain ASCII is the same under every name); otherwise they are UTF-8,
    // which holds any, and the declaration says so.
    AnsiString name = Encoding;
    std::string latin1;   // only to see whether ISO-8859-1 holds the text
    // An empty encoding counts as UTF-8 and leaves the attribute out of the declaration, which is
    // what XML assumes without one. If ISO-8859-1 is asked for and a label is Cyrillic, the Latin
    // test fails and both the bytes and the declared name change to UTF-8.
    if (Encoding.IsEmpty() || SameText(Encoding, "UTF-8") || SameText(Encoding, "UTF8")) Form = TXmlBytes::Utf8;
    else if (SameText(Encoding, "windows-1251") || SameText(Encoding, "cp1251") || IsAscii(body))
        Form = TXmlBytes::CodePage;
    else if ((SameText(Encoding, "ISO-8859-1") || SameText(Encoding, "latin1")) && ToLatin1(body, latin1))
        Form = TXmlBytes::Latin1;
    else {
        Form = TXmlBytes::Utf8;
        name = "UTF-8";
    }
    std::string out;
    if (IncludeHeader) {
        out += "<?xml version=\"1.0\"";
        if (!name.IsEmpty()) {
            out += " encoding=\"";
            out += name.str();
            out += '"';
        }
        out += "?>\r\n";
    }
    return out + body;
}

AnsiString TSeriesDataXML::AsString() {
    TXmlBytes form;
    std::string text = Document(form);
    // Text in the code page needs no conversion, and neither does plain ASCII, whose bytes are the
    // same in all three forms.
    if (form == TXmlBytes::CodePage || IsAscii(text)) return AnsiString(std::move(text));
    if (form == TXmlBytes::Utf8) return AnsiString(AnsiString(std::move(text)).ToUtf8());
    std::string latin1;
    // The result is not tested because this form is chosen only after the body has passed the same
    // conversion, and the header in front of it is ASCII.
    ToLatin1(text, latin1);
    return AnsiString(std::move(latin1));
}

void TSeriesDataXML::CopyToClipboard() {
    TXmlBytes form;
    std::string text = Document(form);
    // The clipboard gets the text in the program's own code page, without the byte conversion that
    // AsString applies.
    Clipboard()->SetAsText(AnsiString(std::move(text)));
}

// HTML table.

void TSeriesDataHTML::AppendPoint(std::string& Out, int Index) {
    auto cell = [&](const AnsiString& text) {
        Out += "<td>";
        AppendEscaped(Out, text, false);
        Out += "</td>";
    };
    Out += "<tr>";
    if (IncludePointIndex) {
        Out += "<td>";
        AppendInt(Out, Index);
        Out += "</td>";
    }
    const bool labels = FContents.Contains(tfLabel), colors = FContents.Contains(tfColor),
               notMandatory = FContents.Contains(tfNoMandatory);
    // Unlike delimited text, the table gives each series its own label and colour cells, so the
    // heading row repeats those columns for each series too.
    for (TChartSeries* series : FList) {
        const std::vector<TChartValueList*> lists = ExportLists(series, notMandatory);
        if (!HasPoint(series, Index)) {
            // A series too short for this row gets as many empty cells as it would have filled, so
            // the following series keep their columns.
            const size_t cells = (labels ? 1 : 0) + (colors ? 1 : 0) + lists.size();
            for (size_t t = 0; t < cells; ++t) Out += "<td></td>";
            continue;
        }
        if (labels) cell(LabelAt(series, Index));
        if (colors) cell(SeriesDataColorText(series->GetValueColor(Index)));
        for (TChartValueList* list : lists) {
            Out += "<td>";
            AppendNumber(Out, list->Values()[Index], DecimalSeparator);
            Out += "</td>";
        }
    }
    Out += "</tr>";
}

AnsiString TSeriesDataHTML::PointToString(int Index) {
    FList = ExportedSeries();
    std::string out;
    AppendPoint(out, Index);
    return AnsiString(std::move(out));
}

AnsiString TSeriesDataHTML::AsString() {
    Prepare();
    FList = ExportedSeries();
    std::string out = "<table border=\"1\">\r\n";
    auto cell = [&](const AnsiString& text) {
        out += "<td>";
        AppendEscaped(out, text, false);
        out += "</td>";
    };
    if (IncludeHeader) {
        out += "<tr>";
        if (IncludePointIndex) cell(PlotMsg_Index);
        for (TChartSeries* series : FList) {
            if (FContents.Contains(tfLabel)) cell(PlotMsg_Text);
            if (FContents.Contains(tfColor)) cell(PlotMsg_Colors);
            if (FContents.Contains(tfNoMandatory)) cell(series->NotMandatoryValueList()->Name());
            for (const AnsiString& name : ValueHeaders(series)) cell(name);
        }
        out += "</tr>\r\n";
    }
    AppendRows(out);
    out += "\r\n</table>";
    return AnsiString(std::move(out));
}

// Spreadsheet.

namespace {
class TSheetWriter {
public:
    std::string Bytes;
    bool NonAscii = false;
    // Appends the low 16 bits with the low byte first; anything above them is lost, so callers
    // must keep rows and columns within range.
    void Word(unsigned v) {
        Bytes += static_cast<char>(v & 0xFF);
        Bytes += static_cast<char>((v >> 8) & 0xFF);
    }
    // The length counts what follows it: two bytes for the row, two for the column and three zero
    // bytes, 7 in all, plus the cell's own content. That is why a blank has 7, a number 7 + 8 =
    // 15, and a label 8 + n with its length byte.
    void CellStart(unsigned type, unsigned length, int row, int column) {
        Word(type);
        Word(length);
        Word(static_cast<unsigned>(row));
        Word(static_cast<unsigned>(column));
        Bytes.append(3, '\0');
    }
    // The column is passed by reference and moves on with each cell, so calls made in sequence
    // fill a row from left to right.
    void Number(int row, int& column, double value) {
        CellStart(0x0003, 15, row, column++);
        unsigned char b[8];
        std::memcpy(b, &value, 8);
        Bytes.append(reinterpret_cast<const char*>(b), 8);
    }
    void Label(int row, int& column, const AnsiString& text) {
        const std::string& s = text.str();
        // The text length is stored in a single byte, so longer texts are cut to 255 bytes.
        const size_t n = std::min<size_t>(s.size(), 255);
        CellStart(0x0004, static_cast<unsigned>(8 + n), row, column++);
        Bytes += static_cast<char>(n);
        Bytes.append(s, 0, n);
        for (size_t t = 0; t < n; ++t)
            if (static_cast<unsigned char>(s[t]) >= 0x80) NonAscii = true;
    }
    void Blank(int row, int& column) { CellStart(0x0001, 7, row, column++); }
};
}  // namespace

// Collects all cells in memory and writes to the stream only at the end, because the records in
// front depend on the totals and on whether a text is not ASCII. An export that is too large is
// refused before a byte has been written.
void TSeriesDataXLS::SaveToStream(TStream* Stream) {
    Prepare();
    const std::vector<TChartSeries*> list = ExportedSeries();
    const bool labels = FContents.Contains(tfLabel), colors = FContents.Contains(tfColor),
               notMandatory = FContents.Contains(tfNoMandatory);
    const int points = MaxSeriesCount();
    const int rows = points + (IncludeHeader ? 1 : 0);
    // The sum must equal the cells written per row. With the index, labels and one series of two
    // lists, without colours or the not mandatory list, it is 1 + 1 + (2 - 1) = 3. It is kept in
    // 64 bits so that many series cannot overflow it before the limit is tested.
    long long columns = IncludePointIndex ? 1 : 0;
    for (TChartSeries* series : list)
        columns += (labels ? 1 : 0) + (colors ? 1 : 0) + (notMandatory ? 1 : 0) + series->ValuesList().Count() - 1;
    if (rows > SeriesDataXLSMaxRows || columns > SeriesDataXLSMaxColumns)
        throw ChartException("The spreadsheet holds at most " + IntToStr(SeriesDataXLSMaxRows) + " rows and " +
                             IntToStr(SeriesDataXLSMaxColumns) + " columns: this export has " + IntToStr(rows) +
                             " rows and " + IntToStr(static_cast<int>(columns)) + " columns");
    TSheetWriter sheet;
    if (IncludeHeader) {
        int column = 0;
        if (IncludePointIndex) sheet.Label(0, column, PlotMsg_Index);
        for (TChartSeries* series : list) {
            if (labels) sheet.Label(0, column, PlotMsg_Text);
            if (colors) sheet.Label(0, column, PlotMsg_Colors);
            for (TChartValueList* l : ExportLists(series, notMandatory)) sheet.Label(0, column, l->Name());
        }
    }
    for (int r = 0; r < points; ++r) {
        const int row = r + (IncludeHeader ? 1 : 0);
        int column = 0;
        if (IncludePointIndex) sheet.Number(row, column, r);
        for (TChartSeries* series : list) {
            // The number of value lists apart from the not mandatory one, which is how many blanks
            // stand in for the values of a gap.
            const int others = series->ValuesList().Count() - 1;
            if (!HasPoint(series, r)) {
                if (labels) sheet.Label(row, column, AnsiString());
                if (colors) sheet.Label(row, column, AnsiString());
                if (notMandatory) sheet.Blank(row, column);
                for (int t = 0; t < others; ++t) sheet.Blank(row, column);
                continue;
            }
            if (labels) sheet.Label(row, column, LabelAt(series, r));
            if (colors) sheet.Label(row, column, SeriesDataColorText(series->GetValueColor(r)));
            if (notMandatory) sheet.Number(row, column, series->NotMandatoryValueList()->Values()[r]);
            // A null point keeps its label, colour and not mandatory value, but its other values
            // are left blank so that the stored number is not taken for data.
            if (series->IsNull(r)) {
                for (int t = 0; t < others; ++t) sheet.Blank(row, column);
                continue;
            }
            for (TChartValueList* l : ExportLists(series, false)) sheet.Number(row, column, l->Values()[r]);
        }
    }
    TSheetWriter head;
    // The length is given explicitly because the record contains zero bytes, at the first of which
    // a plain C string would end.
    head.Bytes.assign("\x09\x08\x08\x00\x00\x00\x10\x00\x00\x00\x00\x00", 12);
    // Texts are the program's code page: a reader must be told so.
    if (sheet.NonAscii) {
        head.Word(0x0042);
        head.Word(2);
        head.Word(1251);
    }
    head.Word(0x0200);
    // Ten bytes follow, as five words: the first row, the number of rows, the first column, the
    // number of columns and a zero.
    head.Word(10);
    head.Word(0);
    head.Word(static_cast<unsigned>(rows));
    head.Word(0);
    head.Word(static_cast<unsigned>(columns));
    head.Word(0);
    Stream->WriteBuffer(head.Bytes.data(), static_cast<int>(head.Bytes.size()));
    // With no cells there is nothing to write here, and the opening and closing records alone make
    // up the stream.
    if (!sheet.Bytes.empty()) Stream->WriteBuffer(sheet.Bytes.data(), static_cast<int>(sheet.Bytes.size()));
    Stream->WriteBuffer("\x0A\x00\x00\x00", 4);
}
