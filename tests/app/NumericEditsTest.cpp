// Every numeric edit of every tester form, typed into as the operator types:
// the keys go to the edit's window (key down, character, key up), the focus
// then leaves it with Tab, and the test reads what the edit holds and, for the
// cooler database, the constants and the expert window, what the form's
// handler takes from it. Each edit gets a number with decimals, a negative
// number and, where it has a range, one beyond it: decimals are kept where
// the edit's display format shows them, refused (the "." dropped) where it
// shows whole numbers (but for the edits whose value goes to the tester as a
// current or a heat power, which take the "." and round to whole units), the sign is kept where the range
// allows it, and a value out of range becomes the range's end.
#include "app/Addtype.h"
#include "app/TecFile.h"
#include "app/UnitAdv.h"
#include "app/UnitMainV2.h"
#include "app/UnitPropert.h"
#include "app/UnitQdT.h"
#include "app/UnitStddTI.h"
#include "app/UnitZmeter.h"
#include "controls/KwEdit.h"
#include "controls/KwSpin.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/Forms.h"
#include "platform/win/WinUser.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedDialogs.h"
#include "support/SettledKeys.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Keys of the characters a number is typed with.
WORD KeyOf(char c) {
    switch (c) {
    case '.': return 0xBE;   // the full stop key
    case ',': return 0xBC;
    case '-': return 0xBD;
    default: return static_cast<WORD>(c);
    }
}

using settledkeys::Key;
using settledkeys::Settle;

// Clicks into the edit, clears it with Backspace, types the text and leaves
// the edit with Tab.
void TypeInto(TWinControl* edit, const std::string& text) {
    const int x = 4, y = edit->Height() / 2;
    edit->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    edit->Perform(WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    edit->SetFocus();
    Settle();
    ASSERT_TRUE(edit->Focused()) << edit->Name().c_str();
    Key(VK_END);
    for (int i = 0; i < 24; ++i) Key(VK_BACK, '\b');
    for (char c : text) Key(KeyOf(c), c);
    Key(VK_TAB, '\t');
}

void Press(TControl* button) {
    const int x = button->Width() / 2, y = button->Height() / 2;
    button->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    button->Perform(WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    Settle();
}

double ValueOf(TComponent* edit) {
    if (auto* n = dynamic_cast<TKwNumericEdit*>(edit)) return static_cast<double>(n->GetValue());
    if (auto* s = dynamic_cast<TKwSpinEdit*>(edit)) return static_cast<double>(s->GetValue());
    ADD_FAILURE() << "not a numeric edit";
    return 0;
}

// Every enabled, writable numeric edit the form owns, by name.
std::set<std::string> NumericEditsOf(TComponent* form) {
    std::set<std::string> names;
    for (int i = 0; i < form->ComponentCount(); ++i) {
        TComponent* c = form->Components(i);
        auto* numeric = dynamic_cast<TKwNumericEdit*>(c);
        auto* spin = dynamic_cast<TKwSpinEdit*>(c);
        if (!numeric && !spin) continue;
        auto* control = static_cast<TWinControl*>(static_cast<TControl*>(c));
        if (!control->Enabled() || (numeric && numeric->ReadOnly())) continue;
        names.insert(c->Name().c_str());
    }
    return names;
}

struct TTyped {
    const char* Edit;
    const char* Text;
    double Stored;
};

// The rows of one edit: with decimals, negative, beyond the range.
void Decimal(std::vector<TTyped>& rows, const char* edit, const char* decimal, double value, const char* negative,
             double negativeStored, const char* beyond = nullptr, double beyondStored = 0) {
    rows.push_back({edit, decimal, value});
    rows.push_back({edit, negative, negativeStored});
    if (beyond) rows.push_back({edit, beyond, beyondStored});
}

class NumericEdits : public ::testing::Test {
protected:
    void SetUp() override {
        GlobalSettings = TGlobalSettings{};
        Folder = std::make_unique<TempProgramFolder>();
        std::filesystem::create_directories(Folder->Dir / "pnv");
        std::filesystem::create_directories(Folder->Dir / "own");
        Folder->WriteIni("[ListTECBASE]\nPNVBASE=" + Folder->Path("pnv/") + "\nOwn=" + Folder->Path("own/") + "\n");
        GlobalSettings.TecBaseFolder = AnsiString(Folder->Path("own/"));
        RegisterAdvWindow();
        RegisterStddTIWindow();
        RegisterQdTWindow();
    }
    void TearDown() override {
        Settle();
        GlobalSettings = TGlobalSettings{};
        Folder.reset();
    }
    std::unique_ptr<TempProgramFolder> Folder;
};

TEST_F(NumericEdits, EveryEditOfEveryFormTakesWhatItsFormatShows) {
    RecordedBoxes boxes;   // "TE Cooler not selected." and the like
    std::unique_ptr<TEC_kw4170> cooler;
    std::vector<std::pair<int, std::string>> posted;
    auto poster = [&](Word code, const AnsiString& text) {
        posted.push_back({code, text.str()});
        return true;
    };

    struct TFormCase {
        const char* name;
        std::function<TForm*()> open;
        std::vector<TTyped> rows;
        // What the form's handler takes over, checked after the rows.
        std::function<void(TForm*)> handler;
    };
    std::vector<TFormCase> forms;

    {   // The TE cooler database, with New pressed in a writable base.
        std::vector<TTyped> rows;
        for (const char* e : {"A", "B", "A1", "B1", "E", "F", "D"}) Decimal(rows, e, "0.75", 0.75, "-1.5", 0, "123.4", 99);
        Decimal(rows, "T", "0.785", 0.785, "-2", 0, "150", 99);
        Decimal(rows, "L", "12.25", 12.25, "-3", 0, "2500", 1000);
        Decimal(rows, "Qmax", "51.5", 51.5, "-3", 0, "1500", 1000);
        Decimal(rows, "H", "0.75", 0.75, "-0.5", -0.5);
        Decimal(rows, "TR", "1.7241", 1.7241, "-2.5", -2.5);
        Decimal(rows, "Imax", "5300.25", 5300.25, "-1", -1);
        Decimal(rows, "C", "12.7", 127, "-5", -5);            // "Pellets number": whole numbers only
        // What the record is saved with, typed last.
        const std::pair<const char*, const char*> record[] = {
            {"A", "40.25"}, {"B", "40.5"}, {"A1", "40.25"}, {"B1", "40.5"}, {"H", "0.75"}, {"C", "127"},
            {"E", "1.4"},   {"F", "1.45"}, {"D", "1.65"},   {"TR", "1.72"}, {"L", "12.5"}, {"T", "0.785"},
            {"Imax", "5300.5"}, {"Qmax", "51.5"}};
        for (const auto& [e, text] : record) rows.push_back({e, text, StrToFloat(text)});
        forms.push_back({"cooler database",
                         [&] {
                             TTypeForm* t = TTypeForm::Create(nullptr, &cooler);
                             t->Show();
                             t->KwComboBoxList->SetItemIndex(1);
                             t->KwComboBoxListChange(t->KwComboBoxList);
                             Press(t->KwButton2);   // New
                             EXPECT_TRUE(t->Editing());
                             SendMessage(t->ID->Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("TB-127"));
                             return t;
                         },
                         rows,
                         [&](TForm* f) {
                             Press(static_cast<TTypeForm*>(f)->KwButton3);   // Add
                             TEC_kw4170 saved;
                             ASSERT_EQ(ReadTecFile(AnsiString(Folder->Path("own/TB-127.TEC")), saved), 0);
                             EXPECT_DOUBLE_EQ(saved.ColdA, 40.25);
                             EXPECT_DOUBLE_EQ(saved.ColdB, 40.5);
                             EXPECT_DOUBLE_EQ(saved.HotA, 40.25);
                             EXPECT_DOUBLE_EQ(saved.CeramicsThickness, 0.75);
                             EXPECT_EQ(saved.PelletCount, 127);
                             EXPECT_DOUBLE_EQ(saved.PelletB, 1.45);
                             EXPECT_DOUBLE_EQ(saved.PelletHeight, 1.65);
                             EXPECT_NEAR(saved.WireResistivity, 1.72e-5, 1e-15);
                             EXPECT_DOUBLE_EQ(saved.WireLength, 12.5);
                             EXPECT_NEAR(CrossSectionFromDiameter(saved.WireDiameter), 0.785, 1e-12);
                             EXPECT_DOUBLE_EQ(saved.Imax, 5300.5);
                             EXPECT_DOUBLE_EQ(saved.Qmax, 51.5);
                         }});
    }
    {   // Properties > General Constants.
        std::vector<TTyped> rows;
        Decimal(rows, "Edit_Gam", "0.85", 0.85, "-0.5", -0.5);
        Decimal(rows, "Edit_Cp", "1005.5", 1005.5, "-1", -1);
        Decimal(rows, "Edit_A1", "0.75", 0.75, "-0.25", -0.25);
        Decimal(rows, "Edit_A2", "0.125", 0.125, "-0.5", -0.5);
        Decimal(rows, "Edit_Ae", "0.035", 0.035, "-0.01", -0.01);
        for (const auto& [e, text] : {std::pair{"Edit_Gam", "0.85"}, std::pair{"Edit_Cp", "1005.5"},
                                      std::pair{"Edit_A1", "0.75"}, std::pair{"Edit_A2", "0.45"},
                                      std::pair{"Edit_Ae", "0.035"}})
            rows.push_back({e, text, StrToFloat(text)});
        forms.push_back({"properties",
                         [] {
                             TForm_Prop* p = TForm_Prop::Create(nullptr);
                             p->Show();
                             p->PageControl1->SetActivePage(p->TabSheet1);
                             return p;
                         },
                         rows,
                         [](TForm* f) {
                             Press(static_cast<TForm_Prop*>(f)->Button_OK);
                             const TPhysicalConstants& c = GlobalSettings.Constants;
                             EXPECT_DOUBLE_EQ(c.Gam, 0.85);
                             EXPECT_DOUBLE_EQ(c.Cp, 1005.5);
                             EXPECT_DOUBLE_EQ(c.A1, 0.75);
                             EXPECT_DOUBLE_EQ(c.A2, 0.45);
                             EXPECT_DOUBLE_EQ(c.Ae, 0.035);
                         }});
    }
    {   // Expert mode: the hot side with one decimal, the rest whole numbers.
        std::vector<TTyped> rows;
        Decimal(rows, "Edit_HotT", "25.5", 25.5, "-12.5", -12.5);
        Decimal(rows, "Edit_Current", "1200.5", 1201, "-3", -3);
        Decimal(rows, "Edit_Heat1", "300.5", 301, "-3", -3);
        Decimal(rows, "Edit_Heat2", "150,5", 151, "-3", -3);
        rows.push_back({"Edit_HotT", "30.5", 30.5});
        forms.push_back({"expert",
                         [&] {
                             TForm_Adv* a = TForm_Adv::Create(nullptr, nullptr, poster);
                             a->SetBounds(0, 0, 760, 520);
                             a->Show();
                             return a;
                         },
                         rows,
                         [&](TForm* f) {
                             posted.clear();
                             Press(static_cast<TForm_Adv*>(f)->Button_SetHotT);
                             EXPECT_EQ(posted, (std::vector<std::pair<int, std::string>>{{dcHotSideT, "30.5"}}));
                         }});
    }
    {   // dT(I).
        std::vector<TTyped> rows;
        Decimal(rows, "KwSpinEdit_Ic", "100.25", 100, "-5", 0, "6000", 5500);   // shown without decimals
        Decimal(rows, "NumericEdit_Is", "12.5", 13, "-5", 0, "6000", 5500);
        Decimal(rows, "NumericEdit_Ie", "12,5", 13, "-5", 0, "6000", 5500);
        Decimal(rows, "NumericEdit_Istep", "12.5", 13, "-5", -5);
        Decimal(rows, "NumericEdit_Tstab", "30.5", 305, "-5", -5);
        forms.push_back({"dT(I)",
                         [&] {
                             TForm_StddTI* w = TForm_StddTI::Create(nullptr, nullptr, poster);
                             w->SetBounds(0, 0, 900, 640);
                             w->Show();
                             return w;
                         },
                         rows, nullptr});
    }
    {   // Q(dT): whole numbers everywhere.
        std::vector<TTyped> rows;
        Decimal(rows, "KwSpinEdit_Ic", "12.5", 13, "-5", 0, "6000", 5500);   // rounded, as dT(I)'s
        Decimal(rows, "KwSpinEdit_Qc", "12,5", 13, "-5", 0, "7000", 6000);
        for (const char* e : {"NumericEdit_Q1", "NumericEdit_Q2", "NumericEdit_Q3", "NumericEdit_Q4", "NumericEdit_Q5"})
            Decimal(rows, e, "12.5", 13, "-5", -5);
        Decimal(rows, "NumericEdit_Tstab", "12.5", 125, "-5", -5);
        forms.push_back({"Q(dT)",
                         [&] {
                             TForm_QdT* w = TForm_QdT::Create(nullptr, nullptr, poster);
                             w->SetBounds(0, 0, 760, 520);
                             w->Show();
                             return w;
                         },
                         rows, nullptr});
    }
    {   // Z-meter: the reference temperature with one decimal; the spin edits
        // keep the control library's range 0 to 100 where the form sets none
        // (the measuring current of the transient measurement among them).
        std::vector<TTyped> rows;
        Decimal(rows, "SpinEdit_RefT", "20.5", 20.5, "-3.5", 0, "150", 100);
        Decimal(rows, "SpinEdit_I", "2.5", 25, "-5", 0, "250", 100);
        Decimal(rows, "SpinEdit_Time", "12.5", 125, "-5", 0, "400", 300);
        Decimal(rows, "SpinEdit_ZF", "6.5", 65, "-5", 20, "400", 100);
        rows.push_back({"SpinEdit_RefT", "36.6", 36.6});
        forms.push_back({"Z-meter",
                         [] {
                             TForm_ZMeter* z = TForm_ZMeter::Create(nullptr, 11, nullptr);
                             z->SetBounds(0, 0, 900, 640);
                             z->Show();
                             return z;
                         },
                         rows,
                         [](TForm* f) {
                             EXPECT_DOUBLE_EQ(static_cast<TForm_ZMeter*>(f)->Procedure().Tref, 36.6);
                         }});
    }
    {   // The main window's set point.
        std::vector<TTyped> rows;
        Decimal(rows, "SpinEdit_SetPoint", "25.5", 25.5, "-12.5", -12.5, "95", 80);
        forms.push_back({"main",
                         [] {
                             auto* m = NewForm<TForm_Main_>(nullptr);
                             m->SetWindowState(wsNormal);
                             m->SetBounds(0, 0, 1024, 740);
                             m->Show();
                             return m;
                         },
                         rows, nullptr});
    }

    for (TFormCase& form : forms) {
        SCOPED_TRACE(form.name);
        TForm* f = form.open();
        Settle();
        std::set<std::string> untested = NumericEditsOf(f);
        for (const TTyped& row : form.rows) {
            SCOPED_TRACE(std::string(row.Edit) + " <- " + row.Text);
            auto* edit = dynamic_cast<TWinControl*>(f->FindComponent(row.Edit));
            ASSERT_NE(edit, nullptr);
            untested.erase(row.Edit);
            TypeInto(edit, row.Text);
            EXPECT_NEAR(ValueOf(edit), row.Stored, 1e-9) << "the edit shows \"" << edit->Text().c_str() << "\"";
        }
        EXPECT_TRUE(untested.empty()) << "no row for " << *untested.begin();
        if (form.handler) form.handler(f);
        if (ControlAlive(f)) {
            if (auto* main = dynamic_cast<TForm_Main_*>(f)) main->FOpenWindowKind = 0;
            delete f;
        }
        Settle();
    }
}

}  // namespace
