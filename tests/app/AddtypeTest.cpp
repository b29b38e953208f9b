// The cooler database's rules: IDs that can name a file, listing a base,
// loading either file format without keeping a failed read, and saving with
// the read-only base refused, the overwrite asked and failures reported.
#include "app/Addtype.h"

#include "platform/rtl/SysUtils.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

TEC_kw4170 Cooler(const char* name) {
    TEC_kw4170 c;
    c.Name = name;
    c.Kind = 1;
    c.ColdA = c.ColdB = 40;
    c.PelletCount = 127;
    c.WireDiameter = 0.5;
    return c;
}

TEST(Addtype, CoolerIdMustNameAFile) {
    for (const char* bad : {"", "a/b", "a\\b", "..", "x..y"}) EXPECT_FALSE(CoolerIdError(bad).IsEmpty()) << bad;
    EXPECT_FALSE(CoolerIdError(AnsiString(std::string(80, 'x'))).IsEmpty());
    EXPECT_TRUE(CoolerIdError(AnsiString(std::string(79, 'x'))).IsEmpty());
    EXPECT_TRUE(CoolerIdError("TB-127.1").IsEmpty());
}

TEST(Addtype, CrossSectionAndDiameterAreInverse) {
    EXPECT_NEAR(CrossSectionFromDiameter(0.5), 0.19634954, 1e-8);
    EXPECT_NEAR(DiameterFromCrossSection(CrossSectionFromDiameter(0.7)), 0.7, 1e-12);
}

class AddtypeFiles : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(Folder.Dir / "own");
        fs::create_directories(Folder.Dir / "pnv");
        Folder.WriteIni("[ListTECBASE]\nPNVBASE=" + Folder.Path("pnv/") + "\nOwn=" + Folder.Path("own/") + "\n");
        Own = AnsiString(Folder.Path("own/"));
    }
    TempProgramFolder Folder;
    AnsiString Own;
};

TEST_F(AddtypeFiles, ListsBasesAndCoolersByNameBeforeTheFirstDot) {
    EXPECT_EQ(CoolerBaseNames(), (std::vector<AnsiString>{"PNVBASE", "Own"}));
    EXPECT_EQ(CoolerBaseFolder("Own"), Own);
    EXPECT_EQ(CoolerBaseFolder("Missing"), ".\\TECBASE\\PNVBASE\\");
    EXPECT_TRUE(ReadOnlyCoolerBase("PNVBASE", "x"));
    EXPECT_TRUE(ReadOnlyCoolerBase("Other", AnsiString(Folder.Path("pnv/"))));
    EXPECT_FALSE(ReadOnlyCoolerBase("Own", Own));

    for (const char* f : {"b.TEC", "A.1.TEC", "c.tec", "notes.txt"}) std::ofstream(Folder.Path(std::string("own/") + f));
    EXPECT_EQ(ListCoolerNames(Own), (std::vector<AnsiString>{"A", "b", "c"}));
    EXPECT_TRUE(ListCoolerNames(AnsiString(Folder.Path("pnv/"))).empty());
}

TEST_F(AddtypeFiles, SaveAsksBeforeReplacingAndLoadsBack) {
    ScriptedDialogs dialogs;
    ASSERT_TRUE(SaveCoolerRecord("Own", Own, Cooler("TB-127")));
    TEC_kw4170 read;
    AnsiString message;
    ASSERT_TRUE(LoadCoolerRecord(Own, "TB-127", read, message)) << message.c_str();
    EXPECT_EQ(read.Name, "TB-127");
    EXPECT_EQ(read.PelletCount, 127);

    TEC_kw4170 changed = Cooler("TB-127");
    changed.PelletCount = 31;
    dialogs.AnswerMessageBox(mrNo);
    EXPECT_FALSE(SaveCoolerRecord("Own", Own, changed));
    ASSERT_TRUE(LoadCoolerRecord(Own, "TB-127", read, message));
    EXPECT_EQ(read.PelletCount, 127);
    dialogs.AnswerMessageBox(mrYes);
    EXPECT_TRUE(SaveCoolerRecord("Own", Own, changed));
    ASSERT_TRUE(LoadCoolerRecord(Own, "TB-127", read, message));
    EXPECT_EQ(read.PelletCount, 31);
}

TEST_F(AddtypeFiles, SaveRefusesTheReadOnlyBaseBadIdsAndReportsWriteFailures) {
    RecordedBoxes boxes;
    EXPECT_FALSE(SaveCoolerRecord("PNVBASE", AnsiString(Folder.Path("pnv/")), Cooler("X")));
    EXPECT_FALSE(SaveCoolerRecord("Own", Own, Cooler("")));
    EXPECT_FALSE(SaveCoolerRecord("Own", Own, Cooler("../escape")));
    EXPECT_FALSE(SaveCoolerRecord("Own", AnsiString(Folder.Path("gone/")), Cooler("X")));
    ASSERT_EQ(boxes.Boxes.size(), 4u);
    EXPECT_EQ(boxes.Boxes[0], "Error.|The base PNVBASE is read-only.");
    EXPECT_EQ(boxes.Boxes[3].rfind("Error.|The TE cooler could not be saved.", 0), 0u) << boxes.Boxes[3];
    EXPECT_TRUE(fs::is_empty(Folder.Dir / "pnv"));
    EXPECT_FALSE(fs::exists(Folder.Dir / "escape.TEC"));
}

TEST_F(AddtypeFiles, AFailedLoadLeavesTheRecordAsItWas) {
    std::ofstream(Folder.Path("own/bad.TEC"), std::ios::binary) << "TEC\x07junk";
    std::ofstream(Folder.Path("own/short.TEC"), std::ios::binary) << "abc";
    TEC_kw4170 record = Cooler("Before");
    AnsiString message;
    for (const char* id : {"bad", "short", "missing"}) {
        EXPECT_FALSE(LoadCoolerRecord(Own, id, record, message)) << id;
        EXPECT_FALSE(message.IsEmpty()) << id;
        EXPECT_EQ(record.Name, "Before");
    }
}

}  // namespace
