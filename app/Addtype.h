// Addtype: the TE cooler database window. A database is a folder of .TEC
// files listed in [ListTECBASE]; the window lists the coolers of the current
// base, shows the chosen one, and adds new coolers to any base but the
// read-only PNVBASE. The rules under the window (cooler names as file names,
// listing, loading, saving) are free functions here, tested without the form.
#pragma once

#include "app/TecFile.h"
#include "platform/rtl/System.h"

#include <vector>

constexpr const char* ReadOnlyBaseName = "PNVBASE";

double CrossSectionFromDiameter(double diameter);
double DiameterFromCrossSection(double crossSection);

// Why a cooler ID cannot name its file ("" when it can): it must not be empty,
// hold a control character, a folder separator or "..", or be longer than a
// cooler file's name.
AnsiString CoolerIdError(const AnsiString& id);

// The base names of [ListTECBASE] in file order, and a base's folder.
std::vector<AnsiString> CoolerBaseNames();
AnsiString CoolerBaseFolder(const AnsiString& baseName);
// True for the read-only base: the one whose key is exactly ReadOnlyBaseName.
bool ReadOnlyCoolerBase(const AnsiString& baseName);

// The coolers of a folder: each *.TEC file's name without its extension,
// sorted. `problem` (when given) says why a folder that is there, or a file
// in its place, could not be listed.
std::vector<AnsiString> ListCoolerNames(const AnsiString& folder, AnsiString* problem = nullptr);

// Reads the cooler `id` of the folder (either file format); a name with
// control characters is refused. On failure the record is left as it was and
// `message` says why.
bool LoadCoolerRecord(const AnsiString& folder, const AnsiString& id, TEC_kw4170& record, AnsiString& message);

// The file a cooler is saved to.
AnsiString CoolerFileName(const AnsiString& folder, const AnsiString& id);

// Saves a cooler into a base: refuses the read-only base and a bad ID, asks
// before replacing an existing cooler, and reports a failed write, each with
// a box. True when the file was written.
bool SaveCoolerRecord(const AnsiString& baseName, const AnsiString& folder, const TEC_kw4170& record);

// ---------------------------------------------------------------------------
// The window.

#include "controls/KwButton.h"
#include "controls/KwCmboBx.h"
#include "controls/KwEdit.h"
#include "controls/KwLstBox.h"
#include "controls/KwTabs.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdComboBox.h"
#include "platform/stdctrls/StdEdit.h"
#include "platform/stdctrls/StdListBox.h"
#include "platform/win/Forms.h"

#include <memory>

class TTypeForm : public TForm {
    KW_CLASS(TTypeForm, TForm)
public:
    // `cooler`: the main window's selected record, which the window replaces.
    explicit TTypeForm(TComponent* AOwner, std::unique_ptr<TEC_kw4170>* cooler = nullptr);
    static TTypeForm* Create(TComponent* owner, std::unique_ptr<TEC_kw4170>* cooler);

    TKwComboBox* KwComboBoxList = nullptr;
    TKwListBox* IDList = nullptr;
    TKwTabControl* TECTab = nullptr;
    TKwEdit* ID = nullptr;
    TKwNumericEdit *A = nullptr, *B = nullptr, *A1 = nullptr, *B1 = nullptr, *H = nullptr, *C = nullptr, *E = nullptr,
          *F = nullptr, *D = nullptr, *TR = nullptr, *L = nullptr, *T = nullptr, *Imax = nullptr, *Qmax = nullptr;
    TKwButton* KwButton2 = nullptr;
    TKwButton* KwButton3 = nullptr;
    TKwButton* KwButton4 = nullptr;

    bool Editing() const { return FEditing; }

    void FormCreate(TObject* Sender);
    void IDListClick(TObject* Sender);
    void KwComboBoxListChange(TObject* Sender);
    void KwButton2Click(TObject* Sender);
    void KwButton3Click(TObject* Sender);
    void KwButton4Click(TObject* Sender);

    // True when the record was checked and written.
    bool SaveTecRecord();
    void ListTecFiles();

private:
    std::vector<TKwNumericEdit*> NumericEdits() const;
    void ShowRecord();
    TEC_kw4170& Record();
    std::unique_ptr<TEC_kw4170>* FCooler;
    std::unique_ptr<TEC_kw4170> FOwnCooler;
    bool FEditing = false;
};
