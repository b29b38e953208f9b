// Picture export formats: the bitmap's size and pixel format from its
// options, the metafile's two filter entries, the dialog filter indexes, the
// formats found by file extension, the panel check, e-mail failures and the
// panel's own component stream.
#include "chart/tools/PlotExport.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotConst.h"
#include "chart/tools/PlotBmpOptions.h"
#include "chart/tools/PlotEmfOptions.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Registry.h"
#include "platform/services/Mapi.h"
#include "platform/services/SysInfo.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace {
// Exports a 320 by 200 chart into a folder of the running test and judges most results by the raw
// header bytes of the written file. Formats are either built directly with their Panel set by
// hand, or come from the registered list and from PlotFillPictureDialog, which hands them out
// ready to use in filter order. File dialogs and mail are answered by a script, and the registry
// is kept in a test file, so no test waits for a person. The tests that change process-wide
// settings reset them at their end.
struct BmpInfo {
    int width = 0, height = 0, bits = 0;
};
// Reads width, height and bits per pixel at byte offsets 18, 22 and 28 of a bitmap file; the last
// field ends at byte 30, hence the length check. A short file or one without the BM mark gives all
// zeros, which no expected size matches. The fields are copied bytewise because the string's data
// need not be aligned for them.
BmpInfo ReadBmp(const std::string& bytes) {
    BmpInfo info;
    if (bytes.size() < 30 || bytes.compare(0, 2, "BM") != 0) return info;
    std::int32_t w, h;
    std::uint16_t bits;
    std::memcpy(&w, bytes.data() + 18, 4);
    std::memcpy(&h, bytes.data() + 22, 4);
    std::memcpy(&bits, bytes.data() + 28, 2);
    info.width = w;
    // A bitmap stored top row first has a negative height, so -200 counts as 200.
    info.height = h < 0 ? -h : h;
    info.bits = bits;
    return info;
}

bool IsPlaceableWmf(const std::string& b) { return b.size() > 4 && b.compare(0, 4, "\xD7\xCD\xC6\x9A") == 0; }
// The length is tested first because compare throws when its start lies past the end of the
// string; a short file is simply no match.
bool IsEmf(const std::string& b) { return b.size() > 44 && b.compare(40, 4, " EMF") == 0; }

class PlotExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        chart->SetBounds(0, 0, 320, 200);
        chart->SetView3D(false);
        // The test's name is part of the path, so tests do not see each other's files, and
        // whatever an aborted run left behind is removed first.
        FFolder = std::filesystem::path(::testing::TempDir()) /
                  (std::string("plot_export_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(FFolder);
        std::filesystem::create_directories(FFolder);
    }
    void TearDown() override { std::filesystem::remove_all(FFolder); }
    AnsiString File(const char* name) { return (FFolder / name).string().c_str(); }
    std::string Bytes(const char* name) { return FileBytes(FFolder / name); }
    std::unique_ptr<TChart> chart{new TChart(nullptr)};
    std::filesystem::path FFolder;
};

TEST_F(PlotExportTest, TheTwoFormatsAreRegisteredBitmapFirst) {
    TPlotExportFormats* formats = PlotExportFormats();
    ASSERT_GE(formats->Count(), 2);
    // The list holds functions that create a format, not formats, so each call gives a new object
    // that the caller must free.
    std::unique_ptr<TPlotExportFormat> first(formats->Get(0)()), second(formats->Get(1)());
    EXPECT_EQ(first->Description(), "as &Bitmap");
    EXPECT_EQ(first->FileExtension(), "bmp");
    EXPECT_EQ(first->FileFilter(), "Bitmaps (*.bmp)|*.bmp");
    EXPECT_EQ(second->Description(), "as &Metafile");
    EXPECT_EQ(second->FileExtension(), "emf");
    // One format brings two filter entries here, so it takes up two indexes in a save dialog.
    EXPECT_EQ(second->FileFilter(), "Enhanced Metafiles (*.emf)|*.emf|Metafiles (*.wmf)|*.wmf");
}

TEST_F(PlotExportTest, BitmapTakesThePanelsSizeOrItsOwn) {
    TBMPExportFormat format;
    format.Panel = chart.get();
    format.SaveToFile(File("panel.bmp"));
    BmpInfo info = ReadBmp(Bytes("panel.bmp"));
    EXPECT_EQ(info.width, 320);
    EXPECT_EQ(info.height, 200);
    TBMPExportFormat sized;
    sized.Panel = chart.get();
    sized.Width = 800;
    sized.Height = 600;
    sized.SaveToFile(File("sized.bmp"));
    info = ReadBmp(Bytes("sized.bmp"));
    EXPECT_EQ(info.width, 800);
    EXPECT_EQ(info.height, 600);
}

TEST_F(PlotExportTest, PicturesTooLargeAreRefusedBeforeAnyMemoryIsTaken) {
    // Two negative sides, one side just over the limit, and a square of 400 million pixels, which
    // would need about 1.2 GB at 24 bits.
    const std::pair<int, int> sizes[] = {{-5, 10}, {10, -1}, {PlotExportMaxSide + 1, 10}, {20000, 20000}};
    for (const auto& [w, h] : sizes) {
        TBMPExportFormat format;
        format.Panel = chart.get();
        format.Width = w;
        format.Height = h;
        EXPECT_THROW(format.SaveToFile(File("huge.bmp")), Exception) << w << " x " << h;
        // The refusal must also come before the file is created, or an empty one would be left
        // behind.
        EXPECT_FALSE(std::filesystem::exists(File("huge.bmp").c_str()));
    }
}

TEST_F(PlotExportTest, BitmapOptionsChooseThePixelFormat) {
    struct Case {
        int colors;
        bool mono;
        int bits;
    };
    // Index 6 gives 24 bits alone but 1 bit with the mono box checked, so mono overrides the
    // colour list; index 1 reaches 1 bit without the box.
    const Case cases[] = {{6, false, 24}, {7, false, 32}, {3, false, 8}, {6, true, 1}, {1, false, 1}};
    for (const Case& c : cases) {
        TBMPExportFormat format;
        format.Panel = chart.get();
        format.BMPOptions()->CBColors->SetItemIndex(c.colors);
        format.BMPOptions()->CBMono->SetChecked(c.mono);
        EXPECT_EQ(format.BMPOptions()->CBColors->Enabled(), !c.mono);
        format.SaveToFile(File("colors.bmp"));
        EXPECT_EQ(ReadBmp(Bytes("colors.bmp")).bits, c.bits) << c.colors << (c.mono ? " mono" : "");
    }
    TBMPOptions options(nullptr);
    EXPECT_EQ(options.CBColors->Text(), "Default");
    EXPECT_EQ(options.CBColors->Items()->Count(), 8);
}

TEST_F(PlotExportTest, FilterIndexesAfterTheChartFilter) {
    TSaveDialog dialog(nullptr);
    // Filter indexes count from 1 and this entry takes the first, so bitmaps get 2 and the two
    // metafile entries 3 and 4.
    dialog.Filter = "RazArade Pro files (*.plot)|*.plot";
    TStringList list;
    PlotFillPictureDialog(&dialog, chart.get(), &list);
    EXPECT_EQ(dialog.Filter, "RazArade Pro files (*.plot)|*.plot|Bitmaps (*.bmp)|*.bmp|"
                             "Enhanced Metafiles (*.emf)|*.emf|Metafiles (*.wmf)|*.wmf");
    ASSERT_EQ(list.Count(), 2);
    // The list shows the description without the ampersand that marks the menu shortcut.
    EXPECT_EQ(list[0], "as Bitmap");
    EXPECT_EQ(list[1], "as Metafile");
    // The list carries plain pointers, so the test takes ownership of both formats here.
    std::unique_ptr<TPlotExportFormat> bmp(static_cast<TPlotExportFormat*>(list.Objects(0)));
    std::unique_ptr<TPlotExportFormat> emf(static_cast<TPlotExportFormat*>(list.Objects(1)));
    EXPECT_EQ(bmp->Panel, chart.get());
    EXPECT_EQ(bmp->FileFilterIndex(), 2);
    EXPECT_EQ(emf->FileFilterIndex(), 3);
    EXPECT_FALSE(bmp->WantsFilterIndex(3));
    EXPECT_TRUE(emf->WantsFilterIndex(3));
    EXPECT_EQ(emf->FileExtension(), "emf");
    EXPECT_FALSE(emf->WantsFilterIndex(5));
    // More than a question: a matching index also switches the format to that entry. Index 3 chose
    // emf, 5 was refused, and 4 now makes the extension, the filter index and the saved content
    // wmf.
    EXPECT_TRUE(emf->WantsFilterIndex(4));
    EXPECT_EQ(emf->FileExtension(), "wmf");
    EXPECT_EQ(emf->FileFilterIndex(), 4);
    emf->SaveToFile(File("chart.wmf"));
    EXPECT_TRUE(IsPlaceableWmf(Bytes("chart.wmf")));
    // An empty filter starts the count at the first entry.
    TSaveDialog empty(nullptr);
    PlotFillPictureDialog(&empty, chart.get(), nullptr);
    EXPECT_EQ(empty.Filter, "Bitmaps (*.bmp)|*.bmp|Enhanced Metafiles (*.emf)|*.emf|Metafiles (*.wmf)|*.wmf");
}

TEST_F(PlotExportTest, EnhancedMetafileByDefault) {
    TEMFExportFormat format;
    format.Panel = chart.get();
    // No options object exists yet, and Enhanced must still answer true. Setting the value below
    // is what brings the object into being.
    EXPECT_EQ(format.Options(false), nullptr);
    EXPECT_TRUE(format.Enhanced());
    format.SaveToFile(File("chart.emf"));
    EXPECT_TRUE(IsEmf(Bytes("chart.emf")));
    format.SetEnhanced(false);
    EXPECT_NE(format.Options(false), nullptr);
    // The content follows the Enhanced setting and not the file name: this .emf file holds a
    // placeable metafile.
    format.SaveToFile(File("chart2.emf"));
    EXPECT_TRUE(IsPlaceableWmf(Bytes("chart2.emf")));
}

TEST_F(PlotExportTest, PicturesByFileExtension) {
    struct Case {
        const char* ext;
        const char* cls;
    };
    // The lookup ignores case but needs the leading dot, and it knows no class for .wmf although
    // the export can write that format.
    const Case cases[] = {{".bmp", "TBitmap"}, {".BmP", "TBitmap"}, {".emf", "TMetafile"},
                          {".wmf", nullptr},   {".xyz", nullptr},   {"bmp", nullptr}};
    for (const Case& c : cases) {
        std::unique_ptr<TGraphic> g(WithFileExtension(c.ext));
        if (!c.cls) {
            EXPECT_EQ(g, nullptr) << c.ext;
            continue;
        }
        ASSERT_NE(g, nullptr) << c.ext;
        EXPECT_EQ(g->ClassName(), c.cls);
        EXPECT_TRUE(g->Empty());
    }
}

TEST_F(PlotExportTest, WithoutAPanelNothingIsExported) {
    TBMPExportFormat format;
    // Caught by hand because EXPECT_THROW would check only the type, not the message.
    try {
        format.SaveToFile(File("none.bmp"));
        ADD_FAILURE() << "exported without a panel";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "Panel property is not set in Export format");
    }
    EXPECT_THROW(format.CopyToClipboard(), Exception);
    EXPECT_FALSE(FileExists(File("none.bmp")));
}

TEST_F(PlotExportTest, SaveToBitmapAndTheSaveDialog) {
    // Right and bottom are exclusive: 110 - 10 gives 100 pixels across and 60 - 10 gives 50 down.
    PlotSaveToBitmap(chart.get(), File("rect.bmp"), TRect(10, 10, 110, 60));
    const BmpInfo info = ReadBmp(Bytes("rect.bmp"));
    EXPECT_EQ(info.width, 100);
    EXPECT_EQ(info.height, 50);
    ScriptedDialogs dialogs;
    // Must be set before the save call, which runs it in place of the dialog; it checks the
    // request, then fills in a file name and accepts.
    dialogs.AnswerFileDialog([&](TFileDialogRequest& r) {
        EXPECT_EQ(r.Filter, "Bitmaps (*.bmp)|*.bmp");
        EXPECT_EQ(r.DefaultExt, "bmp");
        EXPECT_TRUE(r.Options.Contains(ofOverwritePrompt));
        r.FileName = File("asked.bmp");
        return true;
    });
    PlotExportSavePanel(TBMPExportFormat::Create, chart.get());
    EXPECT_EQ(ReadBmp(Bytes("asked.bmp")).width, 320);
}

TEST_F(PlotExportTest, AFailedMailReportsItsCode) {
    SaveFileAtomically(File("chart.bmp"), "BM");
    // The mail library as present, whatever this machine has on its path.
    RegisterBuiltInLibrary("mapi32.dll", {{"MAPISendMail", reinterpret_cast<FARPROC>(&MapiSendMailToDesktop)}});
    ScriptedDialogs dialogs;
    // Code 0 means success, so the first call must return without an exception; the 3 queued next
    // has to appear in the message.
    dialogs.AnswerMail(0);
    InternalPlotEmailFile(File("chart.bmp"), "RazArade");
    dialogs.AnswerMail(3);
    try {
        InternalPlotEmailFile(File("chart.bmp"), "RazArade");
        ADD_FAILURE() << "no failure";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "Can not email RazArade. Mapi Error: 3");
    }
    // No mail program: the mail call cannot be had and counts as 1.
    RegisterBuiltInLibrary("mapi32.dll", {});
    try {
        InternalPlotEmailFile(File("chart.bmp"), "RazArade");
        ADD_FAILURE() << "no failure";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "Can not email RazArade. Mapi Error: 1");
    }
    // Both scripted answers are used up, and the call without a mail library did not ask for a
    // third.
    EXPECT_EQ(dialogs.Pending(), 0u);
    // Without this the empty library entry would stay in force for later tests in the same
    // process.
    RegisterMapiLibrary();
}

TEST_F(PlotExportTest, HelpPathFromTheRegistry) {
    SetRegistryFileName(File("registry"));
    EXPECT_EQ(GetRegistryHelpPath("Chart.hlp"), "") << "no key";
    {
        // The inner block ends the registry object's life, and with it the open key, before the
        // path is looked up again.
        TRegistry registry;
        registry.SetRootKey(HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(registry.OpenKey("SOFTWARE\\Microsoft\\Windows\\Help", true));
        registry.WriteString("Chart.hlp", "C:\\Help");
    }
    // The registry value is only the folder; the lookup adds the separator and the file name.
    EXPECT_EQ(GetRegistryHelpPath("Chart.hlp"), "C:\\Help\\Chart.hlp");
    EXPECT_EQ(GetRegistryHelpPath("Other.hlp"), "") << "an unregistered file has no help path";
    SetRegistryFileName("");
}

TEST_F(PlotExportTest, PanelStreamsRoundTrip) {
    chart->SetColor(clYellow);
    chart->SetVisible(false);
    SavePlotToFile(chart.get(), File("panel.dat"));
    EXPECT_FALSE(chart->Visible());
    auto other = std::make_unique<TChart>(nullptr);
    TCustomPlotPanel* p = other.get();
    LoadPlotFromFile(p, File("panel.dat"));
    EXPECT_EQ(other->Color(), clYellow);
    // Colour travels through the stream but the hidden state does not: a chart saved while hidden
    // loads as visible, and saving leaves the source chart hidden.
    EXPECT_TRUE(other->Visible());
}
}  // namespace
