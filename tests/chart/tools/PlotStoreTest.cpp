// Chart streams: saved charts load back with their series, points and tools
// in binary and text form, the header bytes and the stream checks, the
// conversions, trailing point blocks, reader errors, and the files: the
// extension rule, atomic saves and reported failures.
#include "chart/tools/PlotStore.h"

#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotFunctions.h"
#include "chart/tools/PlotTools.h"
#include "chart/tools/PlotXML.h"
#include "chart/engine/PlotSeries.h"
#include "platform/rtl/Files.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "support/ComponentText.h"
#include "support/ChartOnAForm.h"
#include "support/FileSizeLimit.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {
// A component a chart file has no business making: counts its creations.
int gSideEffects = 0;
// The count goes up in the constructor, so a component that a failing load makes and frees again
// still shows in it.
class TSideEffect : public TComponent {
    KW_CLASS(TSideEffect, TComponent)
public:
    explicit TSideEffect(TComponent* AOwner) : TComponent(AOwner) { ++gSideEffects; }
};
KW_IMPLEMENT_CLASS(TSideEffect)
void TSideEffect::DescribeClass(TClassBuilder<TSideEffect>&) {}

// A series that holds a chart stream of its own, as a chart picture in a
// picture property does: reading it reads a chart inside the chart.
class TNestedChartHolder : public TChartSeries {
    KW_CLASS(TNestedChartHolder, TChartSeries)
public:
    explicit TNestedChartHolder(TComponent* AOwner) : TChartSeries(AOwner) {}
    // The bytes of a whole chart stream, written as they are. While it is empty the property is
    // not written at all.
    std::string Inner;
    void DefineProperties(TFiler* Filer) override {
        TChartSeries::DefineProperties(Filer);
        // The two directions are not mirror images. Writing copies Inner out unchanged, while
        // reading runs LoadChartFromStream on the stream being read and discards the chart it
        // fills, leaving Inner untouched. That makes loads recurse, one level for each holder
        // inside a holder, and an exception from an inner load passes out through the outer one.
        Filer->DefineBinaryProperty(
            "Nested",
            [](TStream* s) {
                TChart inner(nullptr);
                TCustomChart* c = &inner;
                LoadChartFromStream(c, s);
            },
            [this](TStream* s) { s->WriteBuffer(Inner.data(), static_cast<int>(Inner.size())); }, !Inner.empty());
    }
};
KW_IMPLEMENT_CLASS(TNestedChartHolder)
void TNestedChartHolder::DescribeClass(TClassBuilder<TNestedChartHolder>&) {}

// Takes the whole buffer whatever the stream's position, and passes the length so that zero bytes
// in binary streams survive.
std::string Bytes(TMemoryStream& s) { return std::string(static_cast<const char*>(s.Memory()), static_cast<size_t>(s.Size())); }

// Emptying the stream first keeps the tail of a longer earlier content from staying behind shorter
// new bytes. The rewind lets a load start at the first byte.
void Fill(TMemoryStream& s, const std::string& bytes) {
    s.SetSize(0);
    s.WriteBuffer(bytes.data(), static_cast<int>(bytes.size()));
    s.SetPosition(0);
}

// Each test starts with a form that owns a chart with two series and one colour line tool, and
// with an empty folder of its own. The raw pointers do not own anything; the form frees what they
// point to.
class PlotStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Reading a stream makes components from their class names, so the classes have to be
        // registered before a test loads anything.
        RegisterClasses({TChartSeries::StaticClass(), TAveragePlotFunction::StaticClass()});
        static_cast<TComponent*>(chart)->SetName("Chart1");
        raw = new TChartSeries(form.get());
        raw->SetName("Raw");
        chart->AddSeries(raw);
        // Y is the square of X, so the sixth point is (5, 25), the value ExpectLikeTheOriginal
        // looks for.
        for (int t = 0; t < 6; ++t) raw->AddXY(t, t * t);
        raw->DataIsManual = true;
        second = new TChartSeries(form.get());
        second->SetName("Second");
        chart->AddSeries(second);
        second->AddXY(1, 10);
        second->AddXY(2, 20);
        auto* tool = new TColorLineTool(form.get());
        tool->SetName("Line1");
        tool->SetParentChart(chart);
        // The running test's name is part of the path, so tests of this fixture do not share
        // files.
        FFolder = std::filesystem::path(::testing::TempDir()) /
                  (std::string("plot_store_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was broken off may have left files here, and an old file could make a load or
        // an existence check pass wrongly.
        std::filesystem::remove_all(FFolder);
        std::filesystem::create_directories(FFolder);
    }
    void TearDown() override { std::filesystem::remove_all(FFolder); }
    // Adds no extension. Tests that pass a bare name such as "saved" rely on the save and the load
    // to add it.
    AnsiString File(const char* name) { return (FFolder / name).string().c_str(); }
    // A chart with ten series and two tools, to be replaced by a load.
    std::unique_ptr<TChart> CrowdedTarget() {
        auto target = std::make_unique<TChart>(nullptr);
        static_cast<TComponent*>(target.get())->SetName("Target");
        // Ten series and two tools differ from the saved chart's two and one, so anything left
        // over from before the load shows in the counts.
        for (int t = 0; t < 10; ++t) target->AddSeries(new TChartSeries(target.get()));
        for (int t = 0; t < 2; ++t) (new TColorLineTool(target.get()))->SetParentChart(target.get());
        return target;
    }
    // The counts are asserted before items are fetched by index. A failed assertion leaves only
    // this helper, and the calling test goes on. Without data the series must still exist, but
    // hold no points.
    static void ExpectLikeTheOriginal(TCustomChart* c, bool withData) {
        ASSERT_EQ(c->SeriesCount(), 2);
        EXPECT_EQ(c->GetSeries(0)->Name(), "Raw");
        EXPECT_EQ(c->GetSeries(1)->Name(), "Second");
        ASSERT_EQ(c->Tools()->Count(), 1);
        EXPECT_EQ(c->Tools()->Get(0)->ClassName(), "TColorLineTool");
        if (!withData) {
            EXPECT_EQ(c->GetSeries(0)->Count(), 0);
            EXPECT_EQ(c->GetSeries(1)->Count(), 0);
            return;
        }
        ASSERT_EQ(c->GetSeries(0)->Count(), 6);
        EXPECT_EQ(c->GetSeries(0)->YValues()->Value(5), 25);
        ASSERT_EQ(c->GetSeries(1)->Count(), 2);
        EXPECT_EQ(c->GetSeries(1)->XValues()->Value(1), 2);
        EXPECT_EQ(c->GetSeries(1)->YValues()->Value(1), 20);
    }
    // Declared before the chart, because members are initialized in this order and the chart's
    // initializer takes the form as its owner.
    std::unique_ptr<TForm> form{new TForm(nullptr)};
    TChart* chart = new TChart(form.get());
    TChartSeries* raw = nullptr;
    TChartSeries* second = nullptr;
    std::filesystem::path FFolder;
};

TEST_F(PlotStoreTest, BinaryStreamStartsWithTheHeaderAndCarriesNoChartName) {
    TMemoryStream s;
    SaveChartToStream(chart, &s, true, false);
    const std::string b = Bytes(s);
    // The two comparisons below read 16 bytes: four header bytes, the four of TPF0, a length byte
    // of 6, the six letters of TChart and a zero length for the name. The strings are built with
    // explicit lengths because a plain literal would stop at the zero.
    ASSERT_GT(b.size(), 16u);
    EXPECT_EQ(b.substr(0, 8), std::string("\x60\x30\x50\x01TPF0", 8));
    // Class name, then the empty component name.
    EXPECT_EQ(b.substr(8, 8), std::string("\x06TChart\x00", 8));
    EXPECT_EQ(chart->Name(), "Chart1") << "the chart gets its name back";
    // Saving with points must not leave either storage flag set on the user's series.
    EXPECT_FALSE(raw->AlwaysStoreData);
    EXPECT_FALSE(raw->NeverStoreData);
}

TEST_F(PlotStoreTest, LoadReplacesSeriesAndToolsInBothForms) {
    for (bool text : {false, true}) {
        for (bool data : {true, false}) {
            SCOPED_TRACE(std::string(text ? "text" : "binary") + (data ? " with data" : " without data"));
            TMemoryStream s;
            SaveChartToStream(chart, &s, data, text);
            if (text) {
                EXPECT_EQ(Bytes(s).substr(0, 7), "object ");
            }
            auto target = CrowdedTarget();
            TCustomChart* c = target.get();
            // The load reads from the current position, so the stream has to be rewound after the
            // save.
            s.SetPosition(0);
            LoadChartFromStream(c, &s);
            // The load must fill the chart it was given and not put another object in its place.
            EXPECT_EQ(c, target.get());
            EXPECT_EQ(c->Name(), "Target");
            EXPECT_TRUE(c->AutoRepaint);
            ExpectLikeTheOriginal(c, data);
        }
    }
}

// A control placed on the chart travels with it, ahead of the series and
// tools: in a chart file, loaded into a chart of another form, and in the
// form's own stream.
TEST_F(PlotStoreTest, ControlsOnTheChartAreSavedBeforeItsSeries) {
    // The panel is made from its class name too, and the fixture registers only series and
    // function classes.
    RegisterClass(TPanel::StaticClass());
    chart->SetParent(form.get());
    auto* panel = new TPanel(form.get());
    static_cast<TComponent*>(panel)->SetName("Note");
    panel->SetParent(chart);
    // An arbitrary value to recognize the panel by after the load.
    panel->SetLeft(33);
    // Made by the chart's own series, not by the form: not the file's.
    auto* internal = new TPanel(raw);
    // Both panels have the chart as parent, so only the owner tells them apart.
    internal->SetParent(chart);

    TMemoryStream s;
    SaveChartToStream(chart, &s, true, true);
    const std::string text = Bytes(s);
    // Offsets in the text stand for the order of writing: panel, then series, then tool.
    const size_t note = text.find("object Note: TPanel"), series = text.find("object Raw:"),
                 tool = text.find("object Line1:");
    ASSERT_NE(note, std::string::npos) << text;
    EXPECT_LT(note, series);
    EXPECT_LT(series, tool);
    // The search starts behind the first hit, so a second TPanel would be the one owned by the
    // series.
    EXPECT_EQ(text.find("TPanel", note + std::string("object Note: TPanel").size()), std::string::npos) << "one panel only\n" << text;

    TForm other(nullptr);
    auto* target = new TChart(&other);
    target->SetParent(&other);
    TCustomChart* c = target;
    s.SetPosition(0);
    LoadChartFromStream(c, &s);
    ASSERT_EQ(target->ControlCount(), 1);
    EXPECT_EQ(target->Controls(0)->Left(), 33);
    EXPECT_EQ(target->Controls(0)->Name(), "Note");
    ExpectLikeTheOriginal(target, true);

    // The form is written by the general component streaming and not by SaveChartToStream, so the
    // panel needs its own check there.
    const std::string formText = ComponentToText(form.get());
    EXPECT_NE(formText.find("object Note: TPanel"), std::string::npos) << formText;
}

TEST_F(PlotStoreTest, SeriesFedByAFunctionComeBackWithoutStoredData) {
    auto* average = new TChartSeries(form.get());
    average->SetName("Average");
    chart->AddSeries(average);
    auto* f = new TAveragePlotFunction(form.get());
    f->SetName("AverageFunction");
    // Groups of two turn Raw's six points into three averages, the count expected both before the
    // save and after the load.
    f->SetPeriod(2);
    average->SetFunction(f);
    average->SetDataSource(raw);
    ASSERT_EQ(average->Count(), 3);
    TMemoryStream s;
    SaveChartToStream(chart, &s, true, false);
    // Raw's points travel; the average is computed again from them.
    auto target = std::make_unique<TChart>(nullptr);
    TCustomChart* c = target.get();
    s.SetPosition(0);
    LoadChartFromStream(c, &s);
    ASSERT_EQ(c->SeriesCount(), 3);
    EXPECT_EQ(c->GetSeries(2)->Count(), 3);
}

// A computed series keeps its sources through a save and a load also when
// they have no names (series a program made): one source, and two.
TEST_F(PlotStoreTest, AFunctionKeepsSourcesThatHaveNoName) {
    for (int sources : {1, 2}) {
        SCOPED_TRACE(sources);
        std::unique_ptr<TForm> owner(new TForm(nullptr));
        auto* original = new TChart(owner.get());
        std::vector<TChartSeries*> unnamed;
        for (int i = 0; i < sources; ++i) {
            auto* s = new TChartSeries(owner.get());
            original->AddSeries(s);
            // The first source gets 0, 1, 2, 3 and the second 0, 2, 4, 6, so the two can be told
            // apart by their values.
            for (int t = 0; t < 4; ++t) s->AddXY(t, (i + 1) * t);
            unnamed.push_back(s);
        }
        auto* average = new TChartSeries(owner.get());
        original->AddSeries(average);
        average->SetFunction(new TAveragePlotFunction(owner.get()));
        for (TChartSeries* s : unnamed) average->DataSources().Add(s);
        std::vector<double> values;
        for (int i = 0; i < average->Count(); ++i) values.push_back(average->YValue(i));
        // Two empty lists would compare equal at the end, so the function must have produced
        // something first.
        ASSERT_FALSE(values.empty());

        SaveChartToFile(original, File("unnamed"), true, false);
        // Should the save need names to refer to the sources, they must be gone again afterwards.
        for (TChartSeries* s : unnamed) EXPECT_TRUE(s->Name().IsEmpty()) << "the saved chart is left as it was";
        auto target = std::make_unique<TChart>(nullptr);
        TCustomChart* c = target.get();
        LoadChartFromFile(c, File("unnamed"));
        ASSERT_EQ(c->SeriesCount(), sources + 1);
        // The computed series was added last, so its index equals the number of sources: 1 with
        // one source, 2 with two.
        TChartSeries* loaded = c->GetSeries(sources);
        ASSERT_EQ(loaded->DataSources().Count(), sources);
        // Compares pointers, in order: the loaded function must use the series of the loaded chart
        // and not those of the original.
        for (int i = 0; i < sources; ++i) EXPECT_EQ(loaded->DataSources()[i], c->GetSeries(i));
        std::vector<double> computed;
        for (int i = 0; i < loaded->Count(); ++i) computed.push_back(loaded->YValue(i));
        EXPECT_EQ(computed, values);
    }
    // Sources that no component owns, or that another form owns, cannot be
    // referred to: the chart still saves and loads.
    std::unique_ptr<TForm> owner(new TForm(nullptr)), other(new TForm(nullptr));
    auto* original = new TChart(owner.get());
    auto* sum = new TChartSeries(owner.get());
    // Two sources without an owner, one owned by the chart's form and one by another form. The
    // casts give the list a single element type, which the loop needs.
    for (TComponent* sourceOwner : {static_cast<TComponent*>(nullptr), static_cast<TComponent*>(nullptr),
                                    static_cast<TComponent*>(owner.get()), static_cast<TComponent*>(other.get())}) {
        auto* s = new TChartSeries(sourceOwner);   // the chart frees the ownerless ones
        original->AddSeries(s);
        s->AddXY(1, 2);
    }
    // Added after the four sources, so indexes 0 to 3 are the sources and the chart holds five
    // series in all.
    original->AddSeries(sum);
    sum->SetFunction(new TAveragePlotFunction(owner.get()));
    for (int i = 0; i < 4; ++i) sum->DataSources().Add(original->GetSeries(i));
    SaveChartToFile(original, File("loose"), true, false);
    auto target = std::make_unique<TChart>(nullptr);
    TCustomChart* c = target.get();
    EXPECT_NO_THROW(LoadChartFromFile(c, File("loose")));
    EXPECT_EQ(c->SeriesCount(), 5);
}

TEST_F(PlotStoreTest, StreamChecks) {
    struct Case {
        std::string bytes;
        bool plot, binary;
    };
    // What the table pins down: one letter "o", in either case, is enough for the text form; the
    // first two header bytes are enough for the binary form, and the other two may differ; the
    // same two bytes swapped are refused, and so is a component stream that lacks the chart
    // header.
    const Case cases[] = {
        {"", false, false},
        {"o", true, false},
        {"Object x", true, false},
        {std::string("\x60\x30\x00\x00", 4), true, true},
        {std::string("\x60\x30", 2), true, true},
        {std::string("\x30\x60\x50\x01", 4), false, false},
        {"TPF0", false, false},
    };
    TMemoryStream s;
    for (const Case& c : cases) {
        Fill(s, c.bytes);
        EXPECT_EQ(IsPlotStream(&s), c.plot) << c.bytes;
        EXPECT_EQ(IsBinaryPlotStream(&s), c.binary) << c.bytes;
        // The checks only peek. A load that follows must find the stream where it was.
        EXPECT_EQ(s.Position(), 0);
    }
}

TEST_F(PlotStoreTest, DamagedStreamsFailWithTheirTexts) {
    TCustomChart* c = chart;
    TMemoryStream s;
    // Caught by hand because the message is compared as well; ADD_FAILURE reports the case in
    // which nothing is thrown.
    try {
        LoadChartFromStream(c, &s);
        ADD_FAILURE() << "empty stream loaded";
    } catch (const ChartException& e) {
        EXPECT_EQ(e.Message, "Empty *.plot file");
    }
    Fill(s, "TPF0 something");
    try {
        LoadChartFromStream(c, &s);
        ADD_FAILURE() << "wrong stream loaded";
    } catch (const ChartException& e) {
        EXPECT_EQ(e.Message, "Wrong *.plot file format");
    }
    EXPECT_EQ(chart->SeriesCount(), 2) << "a refused stream leaves the chart alone";
    TMemoryStream out;
    EXPECT_THROW(PlotStreamToText(&s, &out), ChartException);
    EXPECT_THROW(PlotStreamToBinary(&s, &out), ChartException);
    // "o" passes the check; the text conversion then fails.
    Fill(s, "o");
    EXPECT_THROW(LoadChartFromStream(c, &s), EReadError);
    EXPECT_EQ(c, chart);
    // Repainting has to be switched on again on the failing path too, or the chart would stay
    // frozen after a bad file.
    EXPECT_TRUE(chart->AutoRepaint);
}

TEST_F(PlotStoreTest, EveryCutOfAStreamFailsCleanly) {
    TMemoryStream full;
    SaveChartToStream(chart, &full, true, false);
    const std::string bytes = Bytes(full);
    // Points after the components too: their block may be cut as well.
    TMemoryStream withBlocks;
    SaveChartToStream(chart, &withBlocks, false, false);
    // WriteData writes at the current position, so the stream is moved to its end to put the block
    // behind the components.
    withBlocks.Seek(0, soEnd);
    raw->WriteData(&withBlocks);
    for (const std::string& whole : {bytes, Bytes(withBlocks)}) {
        // Goes through each proper prefix, from no bytes to all but the last, each loaded into a
        // fresh chart so that one failure cannot affect the next.
        for (size_t n = 0; n < whole.size(); ++n) {
            TMemoryStream cut;
            Fill(cut, whole.substr(0, n));
            auto target = std::make_unique<TChart>(nullptr);
            TCustomChart* c = target.get();
            // An exception is allowed but not required, since a cut inside the trailing block
            // still loads, just without points. Something thrown that is not an Exception would
            // fail the test.
            try {
                LoadChartFromStream(c, &cut);
            } catch (const Exception&) {
            }
            EXPECT_EQ(c, target.get());
            EXPECT_TRUE(target->AutoRepaint) << n;
        }
    }
}

TEST_F(PlotStoreTest, ReaderErrorsGoToTheCallback) {
    const std::string text = "object TChart\n  Bogus = 5\n  object S1: TChartSeries\n  end\nend\n";
    TMemoryStream s;
    Fill(s, text);
    TCustomChart* c = chart;
    // The fixture's two series give way to S1 alone, hence the count of 1 although Bogus is
    // unknown.
    LoadChartFromStream(c, &s);
    EXPECT_EQ(chart->SeriesCount(), 1) << "without a callback the property is skipped";
    std::vector<AnsiString> messages;
    Fill(s, text);
    // A callback that returns false stops the load, and the error comes out as EReadError.
    // Returning true goes on reading, as TheErrorCallbackIsAskedOncePerError shows.
    EXPECT_THROW(LoadChartFromStreamCheck(
                     c, &s, [&](const AnsiString& m) { messages.push_back(m); return false; }, true),
                 EReadError);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(std::string(messages[0].c_str()).find("Bogus"), std::string::npos) << messages[0].c_str();
}

TEST_F(PlotStoreTest, TrailingPointBlocksFillTheSeriesInOrder) {
    TMemoryStream s;
    SaveChartToStream(chart, &s, false, false);
    s.Seek(0, soEnd);
    // The blocks are written in the order of the series in the chart, which is how each one finds
    // its series again.
    raw->WriteData(&s);
    second->WriteData(&s);
    auto target = std::make_unique<TChart>(nullptr);
    TCustomChart* c = target.get();
    s.SetPosition(0);
    LoadChartFromStream(c, &s);
    ExpectLikeTheOriginal(c, true);
    // Without trying, the blocks are left alone.
    s.SetPosition(0);
    // The last argument switches the reading of trailing blocks off. The chart still holds the
    // points of the first load, so the zero counts also show that its series were replaced.
    LoadChartFromStreamCheck(c, &s, nullptr, false);
    ExpectLikeTheOriginal(c, false);
}

TEST_F(PlotStoreTest, CheckExtension) {
    // Only a dot in the last part of the path counts as an extension: the one in "dir.v2/chart"
    // belongs to the folder, so .plot is added, while "a.b.c" already ends in one and stays.
    const std::pair<const char*, const char*> cases[] = {
        {"chart", "chart.plot"}, {"chart.plot", "chart.plot"}, {"chart.tee", "chart.tee"},
        {"dir.v2/chart", "dir.v2/chart.plot"}, {"a.b.c", "a.b.c"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(PlotCheckExtension(in), out) << in;
}

TEST_F(PlotStoreTest, FilesRoundTripAndConvertBothWays) {
    SaveChartToFile(chart, File("saved"), true, false);
    ASSERT_TRUE(FileExists(File("saved.plot")));
    auto target = CrowdedTarget();
    TCustomChart* c = target.get();
    LoadChartFromFile(c, File("saved"));
    ExpectLikeTheOriginal(c, true);
    ConvertPlotFileToText(File("saved.plot"), File("saved.txt"));
    EXPECT_EQ(FileBytes(FFolder / "saved.txt").substr(0, 7), "object ");
    ConvertPlotFileToBinary(File("saved.txt"), File("again.bin"));
    // Binary to text and back must give the same bytes, header included, so the text form loses
    // nothing.
    EXPECT_EQ(FileBytes(FFolder / "again.bin"), FileBytes(FFolder / "saved.plot"));
    // The form is recognized from the content, so a text chart loads under an extension other than
    // .plot.
    LoadChartFromFile(c, File("saved.txt"));
    ExpectLikeTheOriginal(c, true);
}

TEST_F(PlotStoreTest, AFailedSaveIsReportedAndKeepsTheOldFile) {
    SaveChartToFile(chart, File("kept.plot"), false, false);
    const std::string old = FileBytes(FFolder / "kept.plot");
    // The old file holds no points, so 2000 more push the new one far past the limit of 100 bytes
    // above the old size, and the write fails partway.
    for (int t = 0; t < 2000; ++t) raw->AddXY(t, t);
    {
        // The limit holds only within this block, so the checks after it run without it.
        FileSizeLimit limit(old.size() + 100);
        EXPECT_THROW(SaveChartToFile(chart, File("kept.plot"), true, false), EInOutError);
    }
    EXPECT_EQ(FileBytes(FFolder / "kept.plot"), old);
    EXPECT_EQ(chart->Name(), "Chart1");
    // kept.plot is a file, so a path that uses it as a folder cannot be created.
    EXPECT_THROW(SaveChartToFile(chart, File("kept.plot/inside"), true, false), EInOutError);
    TCustomChart* c = chart;
    EXPECT_THROW(LoadChartFromFile(c, File("missing")), Exception);
}

TEST_F(PlotStoreTest, OldChartClassNamesRead) {
    for (const char* name : {"TChartChart", "TODBCChart"}) {
        TMemoryStream s;
        Fill(s, std::string("object ") + name + "\nend\n");
        TClass cls = FindClass(name);
        ASSERT_NE(cls, nullptr) << name;
    }
}

TEST_F(PlotStoreTest, AStreamThatFailsLeavesTheChartAsItWas) {
    TMemoryStream full;
    SaveChartToStream(chart, &full, true, false);
    const std::string bytes = Bytes(full);
    // Half a binary stream, one that lacks its last three bytes, and a text whose list is opened
    // but not closed.
    const std::string cases[] = {bytes.substr(0, bytes.size() / 2), bytes.substr(0, bytes.size() - 3),
                                 "object TChart\n  object S1: TChartSeries\n    Bogus = (\n"};
    for (const std::string& damaged : cases) {
        auto target = CrowdedTarget();
        // One point in an old series shows that the load kept the series' data, and not just the
        // right number of series.
        target->GetSeries(0)->AddXY(1, 2);
        TMemoryStream s;
        Fill(s, damaged);
        TCustomChart* c = target.get();
        EXPECT_ANY_THROW(LoadChartFromStream(c, &s));
        EXPECT_EQ(target->SeriesCount(), 10);
        EXPECT_EQ(target->Tools()->Count(), 2);
        EXPECT_EQ(target->GetSeries(0)->Count(), 1);
        EXPECT_TRUE(target->AutoRepaint);
    }
}

TEST_F(PlotStoreTest, TrailingPointBlocksApplyOnlyWhenEveryBlockIsWhole) {
    // With the points inside: a stray byte after the components changes nothing.
    TMemoryStream s;
    SaveChartToStream(chart, &s, true, false);
    s.Seek(0, soEnd);
    // One byte cannot be a whole point block, so it must not disturb the points stored with the
    // components.
    s.WriteUInt8(7);
    auto target = std::make_unique<TChart>(nullptr);
    TCustomChart* c = target.get();
    s.SetPosition(0);
    LoadChartFromStream(c, &s);
    ExpectLikeTheOriginal(c, true);

    // A block missing, or the last one cut short: none applied.
    for (const bool cut : {false, true}) {
        TMemoryStream b;
        SaveChartToStream(chart, &b, false, false);
        b.Seek(0, soEnd);
        raw->WriteData(&b);
        if (cut) {
            // Written to a stream of its own first, so that its size is known and all but its last
            // byte can be copied.
            TMemoryStream last;
            second->WriteData(&last);
            b.WriteBuffer(last.Memory(), static_cast<int>(last.Size()) - 1);
        }
        b.SetPosition(0);
        LoadChartFromStream(c, &b);
        // Raw's block is complete, yet Raw must stay empty: the blocks are applied together or not
        // at all.
        ExpectLikeTheOriginal(c, false);
    }
}

TEST_F(PlotStoreTest, OnlyTheChartsOwnKindsOfComponentsAreMade) {
    // Registered on purpose, so the name can be found and the refusal must come from the kind of
    // component.
    RegisterClass(TSideEffect::StaticClass());
    gSideEffects = 0;
    TMemoryStream s;
    Fill(s, "object TChart\n  object X: TSideEffect\n  end\nend\n");
    TCustomChart* c = chart;
    EXPECT_THROW(LoadChartFromStream(c, &s), EReadError);
    // Zero means the class was refused before an object was made, not made and then freed.
    EXPECT_EQ(gSideEffects, 0);
    EXPECT_EQ(chart->SeriesCount(), 2);
}

TEST_F(PlotStoreTest, ASourceInAChartFileIsReadClosed) {
    RegisterClass(TPlotXMLSource::StaticClass());
    TMemoryStream s;
    // Active is set to True in the text, so a source that took it as it stands would try to open
    // while the chart loads.
    Fill(s, "object TChart\n  object Src: TPlotXMLSource\n    Active = True\n"
            "    FileName = 'http://127.0.0.1:9/never'\n  end\nend\n");
    auto target = std::make_unique<TChart>(nullptr);
    TCustomChart* c = target.get();
    LoadChartFromStream(c, &s);
    auto* source = dynamic_cast<TPlotXMLSource*>(target->FindComponent("Src"));
    ASSERT_NE(source, nullptr);
    EXPECT_FALSE(source->Active());
    // The mark that a chart stream is being read must be down again once the load is over.
    EXPECT_FALSE(PlotChartStreamReading());
}

TEST_F(PlotStoreTest, TheErrorCallbackIsAskedOncePerError) {
    const std::string text = "object TChart\n  Bogus = 5\n  Other = 6\n  object S1: TChartSeries\n  end\nend\n";
    TMemoryStream s;
    Fill(s, text);
    std::vector<AnsiString> messages;
    TCustomChart* c = chart;
    // Two unknown properties give exactly two messages, and as the callback returns true the
    // series after them is still read.
    LoadChartFromStreamCheck(c, &s, [&](const AnsiString& m) { messages.push_back(m); return true; }, true);
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_EQ(chart->SeriesCount(), 1);
}

TEST_F(PlotStoreTest, ChartsInsideChartsNestOnlyAFewDeep) {
    RegisterClass(TNestedChartHolder::StaticClass());
    // A chart stream whose chart holds one of depth - 1.
    std::string stream;
    // Each pass wraps the stream of the pass before in one more chart. With a limit of 3, for
    // example, depths 1 to 3 load and depth 4 throws. Saving meets no limit, because a holder
    // writes its inner bytes without reading them.
    for (int depth = 1; depth <= PlotMaxChartStreamNesting + 1; ++depth) {
        TForm owner(nullptr);
        auto* outer = new TChart(&owner);
        if (!stream.empty()) {
            auto* holder = new TNestedChartHolder(&owner);
            holder->SetName("Holder");
            holder->Inner = stream;
            outer->AddSeries(holder);
        }
        TMemoryStream s;
        SaveChartToStream(outer, &s, true, false);
        // Kept for the next pass, where it becomes the holder's inner chart.
        stream = Bytes(s);
        TMemoryStream in;
        Fill(in, stream);
        auto target = std::make_unique<TChart>(nullptr);
        TCustomChart* c = target.get();
        if (depth <= PlotMaxChartStreamNesting)
            EXPECT_NO_THROW(LoadChartFromStream(c, &in)) << depth;
        else
            EXPECT_THROW(LoadChartFromStream(c, &in), ChartException) << depth;
    }
}

// A chart file whose series' point blocks follow its components whole and
// are followed by more bytes still: the points are read into the series and
// drawn; the bytes after the blocks are left alone.
class ChartFileOnAForm : public ChartOnAForm {};

TEST_F(ChartFileOnAForm, WholePointBlocksFollowedByMoreBytesFillTheShownSeries) {
    RegisterClasses({TLineSeries::StaticClass()});
    TForm owner(nullptr);
    auto* source = new TChart(&owner);
    auto* saved = new TLineSeries(&owner);
    saved->SetName("Hot");
    saved->SetParentChart(source);
    for (double y : {3.0, 1.0, 4.0, 1.0, 5.0}) saved->Add(y);
    TMemoryStream bytes;
    SaveChartToStream(source, &bytes, false, false);
    bytes.Seek(0, soEnd);
    saved->WriteData(&bytes);
    // Three zero bytes behind the whole block. The length is given because the literal would
    // otherwise count as empty.
    bytes.WriteBuffer("\0\0\0", 3);
    const std::filesystem::path file =
        std::filesystem::path(::testing::TempDir()) / "whole_blocks_then_more.plot";
    bytes.SaveToFile(file.string().c_str());

    TChart* chart = NewChartOnForm();
    chart->SetView3D(false);
    FForm->Show();
    Settle();
    TCustomChart* target = chart;
    LoadChartFromFile(target, file.string().c_str());
    // Removed before the assertions, so a failing one does not leave the file behind.
    std::filesystem::remove(file);
    Settle();
    ASSERT_EQ(chart->SeriesCount(), 1);
    TChartSeries* loaded = chart->Series(0);
    ASSERT_EQ(loaded->Count(), 5);
    EXPECT_EQ(loaded->YValues()->Value(4), 5);
    // Coloured only after the load, so the red pixels counted below come from the loaded series
    // being drawn in the window.
    loaded->SetSeriesColor(clRed);
    Settle();
    int red = 0;
    for (int y = chart->ChartRect.Top; y < chart->ChartRect.Bottom; ++y)
        for (int x = chart->ChartRect.Left; x < chart->ChartRect.Right; ++x)
            red += GetWindowPixel(chart->Handle(), x, y) == COLORREF(clRed);
    EXPECT_GT(red, 100) << "the loaded points are drawn";
}
}  // namespace
