// Addtype: the TE cooler database window and the rules under it.
#include "app/Addtype.h"

#include "app/Settings.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/ComponentStream.h"
#include "controls/KwLabel.h"
#include "controls/KwPanel.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/Forms.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The trailing backslash is needed: callers join folder and file name without adding a separator
// of their own.
constexpr const char* DefaultBaseFolder = ".\\TECBASE\\PNVBASE\\";
constexpr const char* BaseSection = "ListTECBASE";

int Box(const AnsiString& text, const AnsiString& caption, UINT flags) {
    return Application->MessageBox(text, caption, flags);
}

}  // namespace

// Inverse of DiameterFromCrossSection: a diameter of 0.5 gives an area of about 0.19635, in the
// diameter's unit squared.
double CrossSectionFromDiameter(double diameter) {
    return std::numbers::pi / 4.0 * diameter * diameter;
}

double DiameterFromCrossSection(double crossSection) {
    return std::sqrt(4.0 * crossSection / std::numbers::pi);
}

namespace {

// A line break or other control character in a cooler's name would break
// the lines the name is written into (the result files' head).
bool HasControlCharacter(const AnsiString& text) {
    // Plain char may be signed, so a letter above 0x7F would compare as negative and thus below
    // 0x20. The cast keeps names with such letters valid.
    for (const char c : text.view())
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
    return false;
}

}  // namespace

AnsiString CoolerIdError(const AnsiString& id) {
    if (id.IsEmpty()) return "The TE cooler ID is empty.";
    if (HasControlCharacter(id)) return "The TE cooler ID must not contain control characters.";
    if (id.Length() > TecMaxNameLength) return "The TE cooler ID is longer than 79 characters.";
    // Separators and ".." could lead the path out of the base folder. A single dot stays allowed,
    // since names such as TB-127-1.4 hold one.
    if (id.Pos("\\") > 0 || id.Pos("/") > 0 || id.Pos("..") > 0)
        return "The TE cooler ID must not contain \"\\\", \"/\" or \"..\".";
    return AnsiString();
}

std::vector<AnsiString> CoolerBaseNames() {
    return ReadSettingKeys(BaseSection);
}

AnsiString CoolerBaseFolder(const AnsiString& baseName) {
    return ReadTextSetting(BaseSection, baseName, DefaultBaseFolder);
}

bool ReadOnlyCoolerBase(const AnsiString& baseName) {
    return baseName == ReadOnlyBaseName;
}

std::vector<AnsiString> ListCoolerNames(const AnsiString& folder, AnsiString* problem) {
    std::vector<AnsiString> names;
    TSearchRec rec;
    // The pattern is joined straight to the folder, so the folder has to end in a path delimiter.
    // The load and save paths below need the same.
    const int found = FindFirst(folder + "*.TEC", faAnyFile, rec);
    // FindFirst has already filled rec with the first match, hence a loop that stores before it
    // asks for the next. Cutting four characters turns the 14 of "TB-127-1.4.TEC" into 10.
    if (found == 0) {
        // The whole name but its extension: "TB-127-1.4.TEC" is the cooler
        // TB-127-1.4, which loads by that name.
        do names.push_back(rec.Name.SubString(1, rec.Name.Length() - 4));
        while (FindNext(rec) == 0);
        FindClose(rec);
    } else if (found == 3 && problem) {
        // A missing folder is an empty base; one that is there but cannot be
        // searched, or a file in its place, is told.
        const AnsiString shown = "\"" + folder + "\"";
        // If neither test holds, nothing exists at that path and the problem text stays unset, so
        // the caller sees a plain empty list.
        if (DirectoryExists(folder))
            *problem = "The base folder " + shown + " cannot be read.";
        else if (FileExists(ExcludeTrailingPathDelimiter(folder)))
            *problem = "The base folder " + shown + " is a file, not a folder.";
    }
    // CompareText ignores case, so names written in mixed case still sort together by their
    // letters.
    std::sort(names.begin(), names.end(), [](const AnsiString& a, const AnsiString& b) {
        return CompareText(a, b) < 0;
    });
    return names;
}

bool LoadCoolerRecord(const AnsiString& folder, const AnsiString& id, TEC_kw4170& record, AnsiString& message) {
    const AnsiString file = folder + id + ".tec";
    // The file is read into a local record first; the caller's record is assigned after the last
    // check, so a half-read cooler cannot reach it.
    TEC_kw4170 read;
    // Cleared first because the IsEmpty test below uses it to tell a probe that reported its own
    // error from an unknown version.
    message = AnsiString();
    const int version = ReadTecFileVersion(file, &message);
    // Starts as a failure, so a version that no branch reads ends in the refusal below.
    int result = -1;
    if (version == 0) {
        TecFileImage image{};
        result = ReadTecFileRaw(file, image, &message);
        // The conversion runs only after a good raw read, so the message of a failed read is not
        // overwritten.
        if (result == 0) result = TecRecordFromFileImage(read, image, &message);
    } else if (version == 5) {
        result = ReadTecFile(file, read, &message);
    } else if (message.IsEmpty()) {
        // The probe read a version byte (a negative one too) that no reader takes.
        message = "The file has the unknown version " + IntToStr(version) + ".";
    }
    if (result != 0) return false;
    // This is the name stored inside the file, which may differ from the file name passed as id.
    if (HasControlCharacter(read.Name)) {
        message = "The cooler's name in the file holds control characters.";
        return false;
    }
    record = read;
    return true;
}

AnsiString CoolerFileName(const AnsiString& folder, const AnsiString& id) {
    return folder + id + ".TEC";
}

// The base and the ID are checked before the path is built, because record.Name becomes part of
// that path.
bool SaveCoolerRecord(const AnsiString& baseName, const AnsiString& folder, const TEC_kw4170& record) {
    if (ReadOnlyCoolerBase(baseName)) {
        Box("The base " + AnsiString(ReadOnlyBaseName) + " is read-only.", "Error.", MB_OK | MB_ICONERROR);
        return false;
    }
    const AnsiString idError = CoolerIdError(record.Name);
    if (!idError.IsEmpty()) {
        Box(idError, "Error.", MB_OK | MB_ICONERROR);
        return false;
    }
    const AnsiString file = CoolerFileName(folder, record.Name);
    // The question comes up only when the file exists. Answering No returns false without a
    // further box, as the user already knows the outcome.
    if (FileExists(file) &&
        Box("The TE cooler " + record.Name + " exists already. Do you want to replace it?", "Question...",
            MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    AnsiString message;
    if (WriteTecFile(file, record, &message) != 0) {
        Box("The TE cooler could not be saved. " + message, "Error.", MB_OK | MB_ICONERROR);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// The window

namespace {
// The bool exists for its initialiser's side effect: the form resource is registered during static
// initialisation, with the included file supplying the remaining argument.
const bool gTypeForm = RegisterFormResource("TTypeForm",
#include "Addtype.dfm.inc"
);

// The form names these classes; naming them here links their units.
const bool gAddtypeFormClasses = (RegisterClasses({TKwLabel::StaticClass(), TKwGroupBox::StaticClass(), TKwButton::StaticClass(), TKwComboBox::StaticClass(), TKwListBox::StaticClass(), TKwEdit::StaticClass(), TKwNumericEdit::StaticClass(), TKwTabControl::StaticClass()}), true);

// Turns NaN and infinity into 0, the value SaveTecRecord refuses, so one test there covers both
// empty and unusable input.
double EditNumber(TKwNumericEdit* edit) {
    const double v = static_cast<double>(edit->GetValue());
    return std::isfinite(v) ? v : 0.0;
}
}  // namespace

KW_IMPLEMENT_CLASS(TTypeForm)
void TTypeForm::DescribeClass(TClassBuilder<TTypeForm>& c) {
// The macro derives the registered name from the member itself, so the two cannot drift apart.
// Renaming a member therefore changes the name under which the form finds it.
#define KW_FIELD(name) c.Field(#name, &TTypeForm::name)
    KW_FIELD(KwComboBoxList);
    KW_FIELD(IDList);
    KW_FIELD(TECTab);
    KW_FIELD(ID);
    KW_FIELD(A);
    KW_FIELD(B);
    KW_FIELD(A1);
    KW_FIELD(B1);
    KW_FIELD(H);
    KW_FIELD(C);
    KW_FIELD(E);
    KW_FIELD(F);
    KW_FIELD(D);
    KW_FIELD(TR);
    KW_FIELD(L);
    KW_FIELD(T);
    KW_FIELD(Imax);
    KW_FIELD(Qmax);
    KW_FIELD(KwButton2);
    KW_FIELD(KwButton3);
    KW_FIELD(KwButton4);
#undef KW_FIELD
    c.Method("FormCreate", &TTypeForm::FormCreate);
    c.Method("IDListClick", &TTypeForm::IDListClick);
    c.Method("KwComboBoxListChange", &TTypeForm::KwComboBoxListChange);
    c.Method("KwButton2Click", &TTypeForm::KwButton2Click);
    c.Method("KwButton3Click", &TTypeForm::KwButton3Click);
    c.Method("KwButton4Click", &TTypeForm::KwButton4Click);
}

// FCooler is never null: without a caller's pointer it refers to FOwnCooler. Taking that address
// before FOwnCooler is constructed is fine, since it is not read here.
TTypeForm::TTypeForm(TComponent* AOwner, std::unique_ptr<TEC_kw4170>* cooler)
    : TForm(AOwner), FCooler(cooler ? cooler : &FOwnCooler) {}

// AfterConstruction has to run on the finished object, so it is called here and not in the
// constructor.
TTypeForm* TTypeForm::Create(TComponent* owner, std::unique_ptr<TEC_kw4170>* cooler) {
    auto* form = new TTypeForm(owner, cooler);
    form->AfterConstruction();
    return form;
}

// Creates the record on demand, because KwButton4Click can leave the pointer empty.
TEC_kw4170& TTypeForm::Record() {
    if (!*FCooler) *FCooler = std::make_unique<TEC_kw4170>();
    return **FCooler;
}

// Shared by KwButton2Click, which zeroes these edits, and SaveTecRecord, which refuses zeros. A
// new numeric field belongs in this list to get both.
std::vector<TKwNumericEdit*> TTypeForm::NumericEdits() const {
    return {A, B, A1, B1, H, C, E, F, D, TR, L, T, Imax, Qmax};
}

// Opening the window already replaces the caller's record with a fresh one, so a pointer to the
// old record does not survive this call.
void TTypeForm::FormCreate(TObject*) {
    std::vector<AnsiString> bases;
    try {
        bases = CoolerBaseNames();
    } catch (Exception& e) {
        // Settings that cannot be read leave the base list empty, as a missing
        // section does: the window still shows the current base.
        Application->ShowException(&e);
    }
    KwComboBoxList->Items()->BeginUpdate();
    for (const AnsiString& name : bases) KwComboBoxList->Items()->Add(name);
    KwComboBoxList->Items()->EndUpdate();
    if (KwComboBoxList->Items()->Count() > 0) KwComboBoxList->SetItemIndex(0);
    *FCooler = std::make_unique<TEC_kw4170>();
    ListTecFiles();
    if (IDList->Items()->Count() > 0) IDList->SetItemIndex(0);
    // Called directly to load the first cooler. With an empty list it returns early and the fresh
    // record stays.
    IDListClick(IDList);
}

void TTypeForm::ListTecFiles() {
    IDList->Clear();
    AnsiString problem;
    const std::vector<AnsiString> names = ListCoolerNames(GlobalSettings.TecBaseFolder, &problem);
    IDList->Items()->BeginUpdate();
    for (const AnsiString& name : names) IDList->Items()->Add(name);
    IDList->Items()->EndUpdate();
    // Shown after EndUpdate, so the list is not left frozen behind the modal box.
    if (!problem.IsEmpty()) Application->MessageBox(problem + " No TE cooler is listed.", "Error.", MB_OK | MB_ICONERROR);
}

void TTypeForm::ShowRecord() {
    const TEC_kw4170& r = Record();
    const std::pair<TKwNumericEdit*, double> plain[] = {{A, r.ColdA}, {B, r.ColdB}, {A1, r.HotA}, {B1, r.HotB},
                                                       {H, r.CeramicsThickness}, {E, r.PelletA}, {F, r.PelletB},
                                                       {D, r.PelletHeight}, {L, r.WireLength}};
    for (const auto& [edit, value] : plain) edit->SetText(FloatToStr(value));
    C->SetText(IntToStr(r.PelletCount));
    // The edit shows the resistivity times 100000 and SaveTecRecord divides by the same factor:
    // 1.75 in the edit is 1.75e-5 in the record. Change both together.
    TR->SetValue(100000.0 * r.WireResistivity);
    // The record keeps the wire's diameter while the edit shows its cross-section; SaveTecRecord
    // converts back.
    T->SetValue(CrossSectionFromDiameter(r.WireDiameter));
    Imax->SetValue(r.Imax);
    Qmax->SetValue(r.Qmax);
}

void TTypeForm::IDListClick(TObject*) {
    const int index = IDList->ItemIndex();
    // ItemIndex is -1 when nothing is selected; the empty text then ends the handler before
    // anything changes.
    const AnsiString item = index >= 0 ? IDList->Items()->Strings(index) : AnsiString();
    if (item.IsEmpty()) return;
    ID->SetText(item);
    TEC_kw4170 read;
    AnsiString message;
    if (LoadCoolerRecord(GlobalSettings.TecBaseFolder, item, read, message)) {
        Record() = read;
        ShowRecord();
        return;
    }
    // Nothing of the cooler shown before may pass for this one.
    Record() = TEC_kw4170{};
    ShowRecord();
    Application->MessageBox("The TE cooler " + item + " cannot be read. " + message, "Error.", MB_OK | MB_ICONERROR);
}

void TTypeForm::KwComboBoxListChange(TObject*) {
    const AnsiString base = KwComboBoxList->Text();
    // Must come before ListTecFiles, which takes the folder from GlobalSettings and not from the
    // combo box.
    GlobalSettings.TecBaseFolder = CoolerBaseFolder(base);
    ListTecFiles();
    const bool readOnly = ReadOnlyCoolerBase(base);
    KwButton2->SetVisible(!readOnly);
    KwButton2->SetEnabled(!readOnly);
}

void TTypeForm::KwButton2Click(TObject*) {
    if (FEditing && Application->MessageBox("Current TE Cooler not saved. Do you want continue?", "Question...",
                                            MB_YESNO | MB_ICONINFORMATION) != IDYES)
        return;
    // Zero stands for "not filled in": SaveTecRecord rejects the record until every one of these
    // edits holds another value.
    for (TKwNumericEdit* edit : NumericEdits()) {
        edit->SetValue(0);
        edit->SetReadOnly(false);
    }
    ID->SetReadOnly(false);
    ID->SetText("New");
    IDList->SetItemIndex(-1);
    // From here KwButton3 saves the new cooler instead of closing the window.
    FEditing = true;
    KwButton3->SetCaption("Add");
}

bool TTypeForm::SaveTecRecord() {
    for (TKwNumericEdit* edit : NumericEdits())
        if (EditNumber(edit) == 0) {
            Application->MessageBox("Check input value.", "Error.", MB_OK | MB_ICONERROR);
            return false;
        }
    TEC_kw4170 r;
    r.Name = ID->Text();
    r.Kind = 1;
    r.ColdA = EditNumber(A);
    r.ColdB = EditNumber(B);
    r.HotA = EditNumber(A1);
    r.HotB = EditNumber(B1);
    r.CeramicsThickness = EditNumber(H);
    // The fraction is dropped, not rounded: 127.9 becomes 127.
    r.PelletCount = static_cast<std::int32_t>(std::trunc(EditNumber(C)));
    r.PelletA = EditNumber(E);
    r.PelletB = EditNumber(F);
    r.PelletHeight = EditNumber(D);
    r.WireResistivity = EditNumber(TR) / 100000.0;
    r.WireLength = EditNumber(L);
    r.WireDiameter = DiameterFromCrossSection(EditNumber(T));
    r.Imax = EditNumber(Imax);
    r.Qmax = EditNumber(Qmax);
    // The current record is replaced only after the file was written, so a refused or failed save
    // leaves the former one selected.
    if (!SaveCoolerRecord(KwComboBoxList->Text(), GlobalSettings.TecBaseFolder, r)) return false;
    Record() = r;
    return true;
}

// One button with two jobs: during editing it saves and keeps the window open, otherwise it closes
// with mrOk and the caller finds the chosen cooler in its own pointer.
void TTypeForm::KwButton3Click(TObject*) {
    if (FEditing) {
        if (SaveTecRecord()) FEditing = false;
        KwButton3->SetCaption("Select");
        return;
    }
    SetModalResult(mrOk);
}

void TTypeForm::KwButton4Click(TObject*) {
    // Cancelling empties the caller's pointer rather than restoring an earlier record, so the
    // caller has to accept null as "no cooler".
    FCooler->reset();
    SetModalResult(mrCancel);
}
