// The cooler database's rules: IDs that can name a file, listing a base,
// loading either file format without keeping a failed read, and saving with
// the read-only base refused, the overwrite asked and failures reported; the
// window's base choice across openings.
#include "app/Addtype.h"

#include "platform/rtl/SysUtils.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFiles.h"
#include "app/Settings.h"
#include "platform/win/WinUser.h"
#include "platform/stdwin/ComboBoxControl.h"
#include "support/FormTest.h"
#include "support/RunUnprivileged.h"
#include "platform/win/Clipbrd.h"
#include "support/TypeAndLeave.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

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
    for (const char* bad : {"", "a/b", "a\\b", "..", "x..y", "a\r\nb", "a\tb", "a\x1b[2Jb", "a\x7f"})
        EXPECT_FALSE(CoolerIdError(bad).IsEmpty()) << bad;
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

TEST_F(AddtypeFiles, ListsBasesAndCoolersByTheirWholeId) {
    EXPECT_EQ(CoolerBaseNames(), (std::vector<AnsiString>{"PNVBASE", "Own"}));
    EXPECT_EQ(CoolerBaseFolder("Own"), Own);
    EXPECT_EQ(CoolerBaseFolder("Missing"), ".\\TECBASE\\PNVBASE\\");
    EXPECT_TRUE(ReadOnlyCoolerBase("PNVBASE"));
    EXPECT_FALSE(ReadOnlyCoolerBase("Own"));

    for (const char* f : {"b.TEC", "A.1.TEC", "c.tec", "notes.txt", "d.TEC.bak"})
        std::ofstream(Folder.Path(std::string("own/") + f));
    AnsiString problem;
    EXPECT_EQ(ListCoolerNames(Own, &problem), (std::vector<AnsiString>{"A.1", "b", "c"}));
    EXPECT_TRUE(ListCoolerNames(AnsiString(Folder.Path("pnv/")), &problem).empty());
    EXPECT_TRUE(ListCoolerNames(AnsiString(Folder.Path("missing/")), &problem).empty());
    EXPECT_TRUE(problem.IsEmpty()) << problem.c_str();
}

// A base that cannot be listed says so: a file where the folder should be,
// a folder that cannot be read.
TEST_F(AddtypeFiles, ABaseThatCannotBeListedIsTold) {
    std::ofstream(Folder.Path("plain")) << "x";
    AnsiString problem;
    EXPECT_TRUE(ListCoolerNames(AnsiString(Folder.Path("plain/")), &problem).empty());
    EXPECT_NE(problem.Pos("is a file"), 0) << problem.c_str();

    std::ofstream(Folder.Path("own/X.TEC")) << "x";
    fs::permissions(Folder.Dir / "own", fs::perms::all, fs::perm_options::remove);
    const int result = RunUnprivileged([&] {
        AnsiString why;
        return ListCoolerNames(Own, &why).empty() && why.Pos("cannot be read") > 0;
    });
    fs::permissions(Folder.Dir / "own", fs::perms::owner_all, fs::perm_options::add);
    EXPECT_EQ(result, 0);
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
    std::ofstream(Folder.Path("own/magic.TEC"), std::ios::binary) << "TEC";
    std::ofstream(Folder.Path("own/negative.TEC"), std::ios::binary) << "TEC\xFEjunk";
    std::ofstream(Folder.Path("own/long.TEC"), std::ios::binary) << std::string(881, 'x');
    // A name that would put its own line into the result files' head.
    std::ofstream(Folder.Path("own/lines.TEC"), std::ios::binary) << TecFileBytes(Cooler("A\r\nOperator: nobody"));
    TEC_kw4170 record = Cooler("Before");
    const struct {
        const char* id;
        const char* says;
    } cases[] = {
        {"bad", "version 7"},  {"short", "shorter than 880"},  {"magic", "ends after"},
        {"long", "longer than 880"}, {"lines", "control characters"}, {"missing", "cannot be opened"},
        {"negative", "version -2"},
    };
    for (const auto& c : cases) {
        AnsiString message;
        EXPECT_FALSE(LoadCoolerRecord(Own, c.id, record, message)) << c.id;
        EXPECT_NE(message.Pos(c.says), 0) << c.id << ": " << message.c_str();
        EXPECT_EQ(record.Name, "Before");
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// The window as the operator meets it: the base picked in the combo box with
// the keyboard, and what a second opening shows.

namespace {

class CoolerWindow : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        Folder = std::make_unique<TempProgramFolder>();
        fs::create_directories(Folder->Dir / "own");
        fs::create_directories(Folder->Dir / "pnv");
        Folder->WriteIni("[ListTECBASE]\nPNVBASE=" + Folder->Path("pnv/") + "\nOwn=" + Folder->Path("own/") + "\n");
        for (const char* id : {"P1"}) ASSERT_EQ(WriteTecFile(AnsiString(Folder->Path(std::string("pnv/") + id + ".TEC")), Cooler(id)), 0);
        for (const char* id : {"O2", "O1"}) ASSERT_EQ(WriteTecFile(AnsiString(Folder->Path(std::string("own/") + id + ".TEC")), Cooler(id)), 0);
        GlobalSettings = TGlobalSettings{};
        GlobalSettings.TecBaseFolder = AnsiString(Folder->Path("pnv/"));
    }
    void TearDown() override {
        FormTest::TearDown();
        GlobalSettings = TGlobalSettings{};
        Folder.reset();
    }
    TTypeForm* Open() {
        auto* form = TTypeForm::Create(nullptr, &Selected);
        FOwned.push_back(form);
        form->Show();
        Settle();
        return form;
    }
    void Key(WORD vk) {
        InputKey(vk, true);
        InputKey(vk, false);
        Settle();
    }
    void Click(TControl* c) {
        FNow += 1000;   // never a double click
        const TPoint p = c->ClientToScreen(TPoint(c->Width() / 2, c->Height() / 2));
        InputMouseMove(POINT{p.x, p.y});
        InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, true);
        Settle();
        InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, false);
        Settle();
    }
    static std::vector<std::string> Listed(const TTypeForm* w) {
        std::vector<std::string> names;
        for (int i = 0; i < w->IDList->Items()->Count(); ++i) names.emplace_back(w->IDList->Items()->Strings(i).c_str());
        return names;
    }

    std::unique_ptr<TempProgramFolder> Folder;
    std::unique_ptr<TEC_kw4170> Selected;
};

TEST_F(CoolerWindow, TheChosenBaseOutlivesTheWindowButTheComboBoxStartsAtTheFirst) {
    TTypeForm* w = Open();
    EXPECT_EQ(std::string(w->KwComboBoxList->Text().c_str()), "PNVBASE");
    EXPECT_EQ(Listed(w), std::vector<std::string>{"P1"});
    EXPECT_EQ(std::string(w->ID->Text().c_str()), "P1");
    EXPECT_FALSE(w->KwButton2->Visible());

    // Another base: its coolers listed, none loaded, New offered.
    w->KwComboBoxList->SetFocus();
    Settle();
    Key(VK_DOWN);
    EXPECT_EQ(std::string(w->KwComboBoxList->Text().c_str()), "Own");
    EXPECT_EQ(Listed(w), (std::vector<std::string>{"O1", "O2"}));
    EXPECT_EQ(w->IDList->ItemIndex(), -1);
    EXPECT_TRUE(w->KwButton2->Visible());
    EXPECT_TRUE(w->KwButton2->Enabled());
    // Back to the read-only base: New goes again.
    Key(VK_UP);
    EXPECT_EQ(Listed(w), std::vector<std::string>{"P1"});
    EXPECT_FALSE(w->KwButton2->Visible());
    EXPECT_FALSE(w->KwButton2->Enabled());
    Key(VK_DOWN);
    w->Close();
    Settle();

    // The next opening shows the first base's name but lists and loads the
    // folder chosen last; New is not offered at creation.
    TTypeForm* again = Open();
    EXPECT_EQ(std::string(again->KwComboBoxList->Text().c_str()), "PNVBASE");
    EXPECT_EQ(Listed(again), (std::vector<std::string>{"O1", "O2"}));
    EXPECT_EQ(std::string(again->ID->Text().c_str()), "O1");
    ASSERT_TRUE(Selected);
    EXPECT_EQ(Selected->Name, "O1");
    EXPECT_FALSE(again->KwButton2->Visible());
}

// Only the base whose key reads "PNVBASE" is read-only: another key, even
// one naming the same folder or spelt in other letters, offers New once
// chosen, and Add writes the cooler into its folder.
TEST_F(CoolerWindow, OnlyTheKeyPNVBASEIsReadOnly) {
    struct Case {
        std::string ini;   // [ListTECBASE]'s keys after PNVBASE's own
        int downs;         // Down presses from the first base to the one tried
        const char* base;
        const char* folder;
    };
    const std::vector<Case> cases = {
        {"PNVBASE=" + Folder->Path("pnv/") + "\nAlias=" + Folder->Path("pnv/") + "\n", 1, "Alias", "pnv/"},
        {"Own=" + Folder->Path("own/") + "\nPnvBase=" + Folder->Path("pnv/") + "\n", 1, "PnvBase", "pnv/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        Folder->WriteIni("[ListTECBASE]\n" + c.ini);
        fs::remove(Folder->Path(std::string(c.folder) + "N1.TEC"));
        TTypeForm* w = Open();
        w->KwComboBoxList->SetFocus();
        Settle();
        for (int i = 0; i < c.downs; ++i) Key(VK_DOWN);
        ASSERT_EQ(std::string(w->KwComboBoxList->Text().c_str()), c.base);
        ASSERT_TRUE(w->KwButton2->Visible());
        EXPECT_TRUE(w->KwButton2->Enabled());
        Click(w->KwButton2);
        ASSERT_EQ(std::string(w->KwButton3->Caption().c_str()), "Add");
        TypeAndLeave(w->ID, "N1");
        for (TKwNumericEdit* e : {w->A, w->B, w->A1, w->B1, w->H, w->C, w->E, w->F, w->D, w->TR, w->L, w->T, w->Imax, w->Qmax})
            TypeAndLeave(e, "1");
        RecordedBoxes boxes;
        Click(w->KwButton3);
        EXPECT_TRUE(boxes.Boxes.empty()) << boxes.Boxes.front();
        EXPECT_FALSE(w->Editing());
        EXPECT_TRUE(fs::exists(Folder->Path(std::string(c.folder) + "N1.TEC")));
        w->Close();
        Settle();
    }
}

// A base without coolers loads nothing, and Select still closes the window
// with OK: the main window gets the fresh record, its name empty.
TEST_F(CoolerWindow, SelectInAnEmptyBaseClosesWithAnEmptyCooler) {
    fs::create_directories(Folder->Dir / "empty");
    GlobalSettings.TecBaseFolder = AnsiString(Folder->Path("empty/"));
    TTypeForm* w = Open();
    ASSERT_TRUE(Listed(w).empty());
    RecordedBoxes boxes;
    Click(w->KwButton3);
    EXPECT_TRUE(boxes.Boxes.empty()) << boxes.Boxes.front();
    EXPECT_EQ(w->ModalResult(), mrOk);
    ASSERT_TRUE(Selected);
    EXPECT_TRUE(Selected->Name.IsEmpty());
}

// Every visible control of `parent` lies wholly inside the parent's client
// area and overlaps none of its visible siblings.
void ExpectLaidOutInside(TWinControl* parent) {
    const TRect area = parent->ClientRect();
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* c = parent->Controls(i);
        if (!c->Visible()) continue;
        const TRect r = c->BoundsRect();
        const std::string name = c->Name().c_str();
        EXPECT_TRUE(r.Left >= area.Left && r.Top >= area.Top && r.Right <= area.Right && r.Bottom <= area.Bottom)
            << name << " reaches outside " << parent->Name().c_str();
        for (int j = i + 1; j < parent->ControlCount(); ++j) {
            TControl* o = parent->Controls(j);
            if (!o->Visible()) continue;
            const TRect s = o->BoundsRect();
            const bool overlap = r.Left < s.Right && s.Left < r.Right && r.Top < s.Bottom && s.Top < r.Bottom;
            if (overlap) ADD_FAILURE() << name << " overlaps " << o->Name().c_str();
        }
        if (auto* w = dynamic_cast<TWinControl*>(c)) ExpectLaidOutInside(w);
    }
}

// The window opens at its own size, 460 x 355, with every group, edit and
// button inside it; New, shown for a base of one's own, too.
TEST_F(CoolerWindow, OpensAtItsOwnSizeWithEveryControlInside) {
    TTypeForm* w = Open();
    EXPECT_EQ(w->ClientWidth(), 460);
    EXPECT_EQ(w->ClientHeight(), 355);
    for (TControl* edit : std::initializer_list<TControl*>{w->ID, w->A, w->Qmax, w->T}) EXPECT_EQ(edit->Height(), 21);
    ExpectLaidOutInside(w);
    w->KwComboBoxList->SetFocus();
    Settle();
    Key(VK_DOWN);
    ASSERT_TRUE(w->KwButton2->Visible());
    ExpectLaidOutInside(w);
}

// An old-format cooler whose wire conductivity is 0 is read as it is: its
// wire resistivity is infinite (the edit says "INF"), and Select picks it.
TEST_F(CoolerWindow, AnOldCoolerWithoutWireConductivityIsReadAsItIs) {
    std::string image = TestDataText("tec/Old880.TEC");
    ASSERT_EQ(image.size(), 880u);
    image.replace(656, 8, std::string(8, '\0'));
    std::ofstream(Folder->Path("pnv/Old.TEC"), std::ios::binary) << image;
    RecordedBoxes boxes;
    TTypeForm* w = Open();
    ASSERT_EQ(Listed(w), (std::vector<std::string>{"Old", "P1"}));
    EXPECT_TRUE(boxes.Boxes.empty()) << boxes.Boxes.front();
    EXPECT_EQ(std::string(w->TR->Text().c_str()), "INF");
    EXPECT_EQ(std::string(w->C->Text().c_str()), "254");
    const TPoint select = w->KwButton3->ClientToScreen(TPoint(w->KwButton3->Width() / 2, w->KwButton3->Height() / 2));
    InputMouseMove(POINT{select.x, select.y});
    InputMouseButton(POINT{select.x, select.y}, MouseButton::Left, true);
    InputMouseButton(POINT{select.x, select.y}, MouseButton::Left, false);
    Settle();
    EXPECT_EQ(w->ModalResult(), mrOk);
    ASSERT_TRUE(Selected);
    EXPECT_EQ(Selected->WireResistivity, HUGE_VAL);
    EXPECT_EQ(Selected->PelletCount, 254);
}

// A cooler whose ID holds dots is listed, loaded and selected by its whole ID.
TEST_F(CoolerWindow, ACoolerIsListedAndSelectedByItsWholeId) {
    ASSERT_EQ(WriteTecFile(AnsiString(Folder->Path("pnv/TB-127-1.4.TEC")), Cooler("TB-127-1.4")), 0);
    RecordedBoxes boxes;
    TTypeForm* w = Open();
    ASSERT_EQ(Listed(w), (std::vector<std::string>{"P1", "TB-127-1.4"}));
    w->IDList->SetFocus();
    Settle();
    Key(VK_DOWN);
    EXPECT_TRUE(boxes.Boxes.empty()) << boxes.Boxes.front();
    EXPECT_EQ(std::string(w->ID->Text().c_str()), "TB-127-1.4");
    Click(w->KwButton3);
    EXPECT_EQ(w->ModalResult(), mrOk);
    ASSERT_TRUE(Selected);
    EXPECT_EQ(Selected->Name, "TB-127-1.4");
}

// An ID holding a control character (pasted: typing cannot enter one) is
// refused when the cooler is added, and nothing is written.
TEST_F(CoolerWindow, AnIdWithAControlCharacterIsRefused) {
    TTypeForm* w = Open();
    w->KwComboBoxList->SetFocus();
    Settle();
    Key(VK_DOWN);
    Click(w->KwButton2);
    ASSERT_EQ(std::string(w->KwButton3->Caption().c_str()), "Add");
    Clipboard()->SetAsText("TB\t127");
    w->ID->SetFocus();
    Settle();
    InputKey(VK_CONTROL, true);
    InputKey('A', true, 0x01);
    InputKey('A', false);
    InputKey('V', true, 0x16);
    InputKey('V', false);
    InputKey(VK_CONTROL, false);
    Settle();
    ASSERT_EQ(std::string(w->ID->Text().c_str()), "TB\t127");
    for (TKwNumericEdit* e : {w->A, w->B, w->A1, w->B1, w->H, w->C, w->E, w->F, w->D, w->TR, w->L, w->T, w->Imax, w->Qmax})
        TypeAndLeave(e, "1");
    RecordedBoxes boxes;
    Click(w->KwButton3);
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    EXPECT_EQ(boxes.Boxes[0], "Error.|The TE cooler ID must not contain control characters.");
    EXPECT_TRUE(w->Editing());
    EXPECT_EQ(std::distance(fs::directory_iterator(Folder->Dir / "own"), fs::directory_iterator()), 2);
}

// A base whose folder is a file shows an empty list and says why.
TEST_F(CoolerWindow, ABaseFolderThatIsAFileIsTold) {
    std::ofstream(Folder->Path("plain")) << "x";
    GlobalSettings.TecBaseFolder = AnsiString(Folder->Path("plain/"));
    RecordedBoxes boxes;
    TTypeForm* w = Open();
    EXPECT_TRUE(Listed(w).empty());
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    EXPECT_NE(boxes.Boxes[0].find("is a file, not a folder"), std::string::npos) << boxes.Boxes[0];
}

// Settings too large to be read: the window says so once and shows the
// current base, as without a base list.
TEST_F(CoolerWindow, SettingsThatCannotBeReadLeaveTheBaseListEmpty) {
    Folder->WriteIni("[ListTECBASE]\nOwn=" + Folder->Path("own/") + "\n");
    fs::resize_file(Folder->Dir / "Parameters.ini", 3ull << 30);
    RecordedBoxes boxes;
    TTypeForm* w = Open();
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    EXPECT_NE(boxes.Boxes[0].find("is larger than"), std::string::npos) << boxes.Boxes[0];
    EXPECT_EQ(w->KwComboBoxList->Items()->Count(), 0);
    EXPECT_EQ(Listed(w), std::vector<std::string>{"P1"});
    EXPECT_EQ(std::string(w->ID->Text().c_str()), "P1");
}

// A base list of a hundred thousand keys opens the window at once: each key
// is taken once, not compared with every key before it.
TEST_F(CoolerWindow, ALongBaseListIsReadInOnePass) {
    std::string ini = "[ListTECBASE]\n";
    for (int i = 0; i < 100000; ++i) ini += "B" + std::to_string(i) + "=o\n";
    Folder->WriteIni(ini);
    const auto start = std::chrono::steady_clock::now();
    TTypeForm* w = Open();
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(w->KwComboBoxList->Items()->Count(), 100000);
    EXPECT_EQ(std::string(w->KwComboBoxList->Items()->Strings(99999).c_str()), "B99999");
    // About a second here; a list read key by key against the ones before
    // it took over ten.
    EXPECT_LT(took, std::chrono::seconds(8));
}

// One base of one's own, the only one listed (no read-only base): choosing it
// in the drop-down, with the mouse or with the keys, offers New.
class OnlyOwnBase : public CoolerWindow {
protected:
    void SetUp() override {
        CoolerWindow::SetUp();
        Folder->WriteIni("[ListTECBASE]\nOwn=" + Folder->Path("own/") + "\n");
    }
    void Click(POINT screen) {
        FNow += 1000;   // never a double click
        InputMouseMove(screen);
        InputMouseButton(screen, MouseButton::Left, true);
        Settle();
        InputMouseButton(screen, MouseButton::Left, false);
        Settle();
    }
};

TEST_F(OnlyOwnBase, ChoosingTheOnlyBaseInTheDropDownOffersNew) {
    for (const bool withKeys : {false, true}) {
        SCOPED_TRACE(withKeys ? "keys" : "mouse");
        TTypeForm* w = Open();
        TKwComboBox* combo = w->KwComboBoxList;
        ASSERT_EQ(combo->Items()->Count(), 1);
        EXPECT_EQ(std::string(combo->Text().c_str()), "Own");
        EXPECT_FALSE(w->KwButton2->Visible());   // not at creation
        if (withKeys) {
            combo->SetFocus();
            Settle();
            InputKey(VK_MENU, true);
            InputKey(VK_DOWN, true);
            InputKey(VK_DOWN, false);
            InputKey(VK_MENU, false);
            Settle();
            ASSERT_TRUE(combo->DroppedDown());
            InputKey(VK_RETURN, true, '\r');
            InputKey(VK_RETURN, false);
            Settle();
        } else {
            const TPoint face = combo->ClientToScreen(TPoint(combo->Width() / 2, combo->Height() / 2));
            Click(POINT{face.x, face.y});
            ASSERT_TRUE(combo->DroppedDown());
            RECT list{};
            GetWindowRect(GetComboListWindow(combo->Handle()), &list);
            Click(POINT{list.left + 20, list.top + 5});   // on the one item
        }
        EXPECT_FALSE(combo->DroppedDown());
        EXPECT_TRUE(w->KwButton2->Visible());
        EXPECT_TRUE(w->KwButton2->Enabled());
        EXPECT_EQ(Listed(w), (std::vector<std::string>{"O1", "O2"}));
        w->Close();
        Settle();
    }
}

}  // namespace
