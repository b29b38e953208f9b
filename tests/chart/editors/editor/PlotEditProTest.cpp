// The save-chart dialog (chart file, bitmap, Windows metafile, cancel, a
// failed write) and the chart picture held by a picture holder.
#include "chart/editors/editor/PlotEditPro.h"

#include "chart/tools/PlotStore.h"
#include "platform/rtl/Files.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {
// Runs the save dialog and the chart picture against real files. SetUp gives each test a flat 300
// by 200 chart with one five-point series and an empty folder of its own, and TearDown removes the
// folder. A test that saves through the dialog calls Choose first, because the scripted answer
// must be waiting when SaveChartDialog opens it. The written file is then judged by its leading
// bytes or by loading it into a second chart.
class PlotEditProTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A chart file names the classes of its series, so the class must be registered before a
        // test can load one back.
        RegisterClasses({TChartSeries::StaticClass()});
        chart->SetBounds(0, 0, 300, 200);
        chart->SetView3D(false);
        series = new TChartSeries(chart.get());
        static_cast<TComponent*>(series)->SetName("Points");
        chart->AddSeries(series);
        // The values run 10, 9, 8, 7, 6, so index 4 holds 10 - 4 = 6, which the reload test looks
        // for.
        for (int t = 0; t < 5; ++t) series->AddXY(t, 10 - t);
        FFolder = std::filesystem::path(::testing::TempDir()) /
                  (std::string("plot_editpro_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted earlier run may have left, since the cancel test expects an
        // empty folder.
        std::filesystem::remove_all(FFolder);
        std::filesystem::create_directories(FFolder);
    }
    void TearDown() override { std::filesystem::remove_all(FFolder); }
    AnsiString File(const char* name) { return (FFolder / name).string().c_str(); }
    std::string Bytes(const char* name) { return FileBytes(FFolder / name); }
    // Chooses the name and filter index in the save dialog.
    void Choose(const char* name, int index) {
        dialogs.AnswerFileDialog([this, name, index](TFileDialogRequest& r) {
            EXPECT_EQ(r.Kind, TFileDialogKind::Save);
            EXPECT_EQ(r.Filter, "RazArade Pro files (*.plot)|*.plot|Bitmaps (*.bmp)|*.bmp|"
                                "Enhanced Metafiles (*.emf)|*.emf|Metafiles (*.wmf)|*.wmf");
            EXPECT_EQ(r.DefaultExt, "plot");
            EXPECT_TRUE(r.Options.Contains(ofOverwritePrompt));
            EXPECT_TRUE(r.Options.Contains(ofHideReadOnly));
            r.FileName = File(name);
            // Filter indexes count from 1 in the order of the filter string: 1 is the chart file,
            // 2 the bitmap, 3 the enhanced metafile and 4 the Windows metafile.
            r.FilterIndex = index;
            return true;
        });
    }
    ScriptedDialogs dialogs;
    std::unique_ptr<TChart> chart{new TChart(nullptr)};
    TChartSeries* series = nullptr;
    std::filesystem::path FFolder;
};

TEST_F(PlotEditProTest, BitmapFilterWritesABitmap) {
    Choose("chart.bmp", 2);
    EXPECT_EQ(SaveChartDialog(chart.get()), File("chart.bmp"));
    const std::string b = Bytes("chart.bmp");
    // A bitmap file starts with a 14-byte file header and a 40-byte info header, so more than 54
    // bytes means that something follows the headers.
    ASSERT_GT(b.size(), 54u);
    EXPECT_EQ(b.substr(0, 2), "BM");
}

TEST_F(PlotEditProTest, WindowsMetafileFilterWritesAPlaceableMetafile) {
    Choose("chart.wmf", 4);
    EXPECT_EQ(SaveChartDialog(chart.get()), File("chart.wmf"));
    EXPECT_EQ(Bytes("chart.wmf").substr(0, 4), "\xD7\xCD\xC6\x9A");
}

TEST_F(PlotEditProTest, ChartFilterWritesAChartThatLoadsBack) {
    Choose("saved.plot", 1);
    EXPECT_EQ(SaveChartDialog(chart.get()), File("saved.plot"));
    // On a file shorter than four bytes substr returns what there is, so the comparison fails
    // instead of throwing.
    EXPECT_EQ(Bytes("saved.plot").substr(0, 4), "\x60\x30\x50\x01");
    TChart loaded(nullptr);
    // The checks below read loaded itself, so the file's contents must arrive in this object and
    // not in a new chart.
    TCustomChart* c = &loaded;
    LoadChartFromFile(c, File("saved.plot"));
    ASSERT_EQ(loaded.SeriesCount(), 1);
    ASSERT_EQ(loaded.GetSeries(0)->Count(), 5);
    EXPECT_EQ(loaded.GetSeries(0)->YValues()->Value(4), 6);
}

TEST_F(PlotEditProTest, CancelledReturnsNothingAndWritesNothing) {
    dialogs.AnswerFileDialog(false);
    EXPECT_EQ(SaveChartDialog(chart.get()), "");
    EXPECT_TRUE(std::filesystem::is_empty(FFolder));
}

TEST_F(PlotEditProTest, AFailedWriteIsReported) {
    // A plain file now stands where the chosen path needs a folder, so nothing can be created
    // below it.
    SaveFileAtomically(File("blocker"), "x");
    Choose("blocker/chart.plot", 1);
    EXPECT_THROW(SaveChartDialog(chart.get()), EInOutError);
}

TEST_F(PlotEditProTest, PictureHoldersLoadShowAndSaveChartFiles) {
    SaveChartToFile(chart.get(), File("held.plot"), true, false);
    TPicture picture;
    picture.LoadFromFile(File("held.plot"));
    // This test registers nothing itself: the picture finds TChartImage by the file extension only
    // if the unit is already initialized.
    auto* image = dynamic_cast<TChartImage*>(picture.Graphic());
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->Chart()->SeriesCount(), 1);
    EXPECT_EQ(image->Chart()->GetSeries(0)->Count(), 5);
    EXPECT_FALSE(image->Chart()->GetBufferedDisplay());
    // The resize and the stretched drawing come before the save, so the file written afterwards
    // also shows that neither costs the chart its points.
    image->SetWidth(120);
    image->SetHeight(80);
    EXPECT_EQ(image->Width(), 120);
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(120, 80);
    bitmap.Canvas()->StretchDraw(TRect(0, 0, 120, 80), image);
    picture.SaveToFile(File("again.plot"));
    const std::string b = Bytes("again.plot");
    EXPECT_EQ(b.substr(0, 4), "\x60\x30\x50\x01");
    TChart loaded(nullptr);
    TCustomChart* c = &loaded;
    LoadChartFromFile(c, File("again.plot"));
    ASSERT_EQ(loaded.SeriesCount(), 1);
    EXPECT_EQ(loaded.GetSeries(0)->Count(), 5) << "the points travel with the picture";
}

TEST_F(PlotEditProTest, ChartPictureOwnsOnlyItsOwnChart) {
    TChartImage image;
    EXPECT_TRUE(image.Empty());
    image.SetChart(chart.get());
    EXPECT_FALSE(image.OwnsChart());
    EXPECT_EQ(image.Width(), 300);
    image.Clear();
    EXPECT_TRUE(image.Empty());
    EXPECT_EQ(chart->SeriesCount(), 1) << "an outside chart is left alone";
    // The image was just cleared, yet Chart() is used at once, so it has to supply a chart. The
    // image owns that one, as the check after SetTransparent shows.
    const TColor original = image.Chart()->Color();
    image.SetTransparent(true);
    EXPECT_TRUE(image.OwnsChart());
    EXPECT_EQ(image.Chart()->Color(), clNone);
    image.SetTransparent(false);
    EXPECT_EQ(image.Chart()->Color(), original) << "opaque again: the colour comes back";
    // A second round with another colour shows that the colour is remembered anew on each change
    // to transparent, not just the first time.
    image.Chart()->SetColor(clRed);
    image.SetTransparent(true);
    image.SetTransparent(false);
    EXPECT_EQ(image.Chart()->Color(), clRed);
    image.SetTransparent(true);
    image.Chart()->SetMaxPointsPerPage(7);
    TChartImage copy;
    copy.Assign(&image);
    EXPECT_EQ(copy.Chart()->MaxPointsPerPage(), 7) << "the chart is assigned";
}
}  // namespace

// The chart picture enters the picture registry at unit start under the
// chart file extension and leaves it at unit end.
TEST_F(PlotEditProTest, ChartPictureLeavesThePictureRegistryAtUnitEnd) {
    PlotEditProInitialization();
    EXPECT_EQ(GraphicFilter(TChartImage::StaticClass()), "RazArade (*.plot)|*.plot");
    SaveChartToFile(chart.get(), File("chart.plot"), true, false);
    {
        // The inner scope destroys this picture and its chart image before the class leaves the
        // registry.
        TPicture picture;
        picture.LoadFromFile(File("chart.plot"));
        EXPECT_NE(dynamic_cast<TChartImage*>(picture.Graphic()), nullptr);
    }
    PlotEditProFinalization();
    EXPECT_EQ(GraphicFilter(TChartImage::StaticClass()), "");
    TPicture picture;
    // The same file loaded a moment ago, so the exception comes from the missing registration and
    // not from the file.
    EXPECT_THROW(picture.LoadFromFile(File("chart.plot")), EInvalidGraphic);
    // Registers the class again, because other tests in this process load chart files into
    // pictures.
    PlotEditProInitialization();
}
