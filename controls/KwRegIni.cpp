// KwRegIni: the settings store over an ini file or a registry key.
#include "controls/KwRegIni.h"

#include "platform/rtl/Files.h"
#include "platform/win/Forms.h"
#include "platform/rtl/Registry.h"
#include "platform/rtl/SysUtils.h"

// The classes a form stream may name.
namespace {
// The flag exists only so that its initializer runs the registration during static initialization,
// before any form is loaded from main.
const bool gKwRegIniRegistered = [] {
    RegisterClasses({TKwRegIniFile::StaticClass()});
    return true;
}();
}  // namespace

KW_IMPLEMENT_CLASS(TKwRegIniFile)
void TKwRegIniFile::DescribeClass(TClassBuilder<TKwRegIniFile>& c) {
    // Each property is bound to its setter, so a value assigned through the class description
    // passes the same equality test and Changed call as one set in code.
    c.Property("Path", &TKwRegIniFile::Path, &TKwRegIniFile::SetPath);
    c.Property("PathType", &TKwRegIniFile::PathType, &TKwRegIniFile::SetPathType).Default(ptIniFile);
    c.Property("RegKey", &TKwRegIniFile::RegKey, &TKwRegIniFile::SetRegKey).Default(hkeyCurrentUser);
    c.Property("RegAccess", &TKwRegIniFile::RegAccess, &TKwRegIniFile::SetRegAccess)
        .Default(TKwRegAccess{keyAllAccess});
}

namespace {
// Indexed directly by FRegKey, so the order must match TKwRegKey; a reordered enum would silently
// open another root.
constexpr HKEY RootKeys[] = {HKEY_CLASSES_ROOT,      HKEY_CURRENT_USER,   HKEY_LOCAL_MACHINE, HKEY_USERS,
                             HKEY_PERFORMANCE_DATA,  HKEY_CURRENT_CONFIG, HKEY_DYN_DATA};
// Indexed by TKwRegAccessKey in the loop below, so entries must stay in enum order, from
// keyQueryValue to keyAllAccess without gaps.
constexpr LongWord AccessBits[] = {KEY_QUERY_VALUE, KEY_SET_VALUE, KEY_CREATE_SUB_KEY, KEY_ENUMERATE_SUB_KEYS,
                                   KEY_NOTIFY,      KEY_CREATE_LINK, KEY_READ,         KEY_WRITE,
                                   KEY_EXECUTE,     KEY_ALL_ACCESS};
}  // namespace

// ORs together the Windows right for each member of the set. With query and set value chosen, 1 |
// 2 gives 3; an empty set gives 0. Composite rights such as KEY_READ may overlap single ones,
// which an OR absorbs.
LongWord RegAccessMask(TKwRegAccess Access) {
    LongWord mask = 0;
    for (int k = keyQueryValue; k <= keyAllAccess; ++k)
        if (Access.Contains(static_cast<TKwRegAccessKey>(k))) mask |= AccessBits[k];
    return mask;
}

TKwRegIniFile::TKwRegIniFile(TComponent* AOwner) : TComponent(AOwner) {}
TKwRegIniFile::~TKwRegIniFile() = default;

// An equal value returns before Changed. The comparison is with the resolved path once CheckAccess
// has run, so assigning an empty path then counts as a change.
void TKwRegIniFile::SetPath(const AnsiString& Value) {
    if (Value == FPath) return;
    FPath = Value;
    Changed();
}
void TKwRegIniFile::SetPathType(TKwPathType Value) {
    if (Value == FPathType) return;
    FPathType = Value;
    Changed();
}
void TKwRegIniFile::SetRegKey(TKwRegKey Value) {
    if (Value == FRegKey) return;
    FRegKey = Value;
    Changed();
}
void TKwRegIniFile::SetRegAccess(TKwRegAccess Value) {
    if (Value == FRegAccess) return;
    FRegAccess = Value;
    Changed();
}

// Opens the store lazily, on first use after a refresh becomes due. The flag is cleared last, so
// if opening the key throws, FStore stays empty, FPath keeps its old value and the next call tries
// again.
void TKwRegIniFile::CheckAccess() {
    if (!FRefreshNeeded) return;
    FStore.reset();
    AnsiString p = FPath;
    if (FPathType == ptRegistry) {
        if (p.IsEmpty()) {
            // Application may be null; then, or with an empty title, the program name serves.
            // C:\Tools\Demo.exe gives Demo, and so the key \Software\Temp\Demo.
            AnsiString title = Application ? Application->Title : AnsiString();
            if (title.IsEmpty()) title = ChangeFileExt(ExtractFileName(ParamStr(0)), "");
            p = "\\Software\\Temp\\" + title;
        }
        // Held locally until the key is open, so a failed open destroys it and never leaves a
        // half-ready store in FStore.
        auto reg = std::make_unique<TRegIniFile>("", RegAccessMask(FRegAccess));
        reg->SetRootKey(RootKeys[FRegKey]);
        // The store says why (the file it could not read or save and the OS
        // reason), as every other failed save does.
        if (!reg->OpenKey(p, true))
            throw ERegistryException("Unable to open key " + p + ": " + reg->Registry().LastErrorMsg());
        FStore = std::move(reg);
    } else {
        // The default ini file sits beside the program: C:\Tools\Demo.exe gives C:\Tools\Demo.ini.
        if (p.IsEmpty()) p = ChangeFileExt(ParamStr(0), ".ini");
        FStore = std::make_unique<TIniFile>(p);
    }
    // Path now reports the location really used. Writing the field rather than calling SetPath
    // avoids raising Changed from inside the opening.
    FPath = p;
    FRefreshNeeded = false;
}

// CheckAccess either throws or leaves FStore set, so the dereference is valid. Don't keep the
// reference: a later refresh destroys the object behind it.
TCustomIniFile& TKwRegIniFile::Store() {
    CheckAccess();
    return *FStore;
}

// The forwarding methods from here on fetch the store anew on each call, so even a plain read can
// open it, create the registry base key or throw ERegistryException.
bool TKwRegIniFile::SectionExists(const AnsiString& S) { return Store().SectionExists(S); }
bool TKwRegIniFile::ValueExists(const AnsiString& S, const AnsiString& K) { return Store().ValueExists(S, K); }
bool TKwRegIniFile::ReadBool(const AnsiString& S, const AnsiString& K, bool D) { return Store().ReadBool(S, K, D); }
void TKwRegIniFile::WriteBool(const AnsiString& S, const AnsiString& K, bool V) { Store().WriteBool(S, K, V); }
int TKwRegIniFile::ReadInteger(const AnsiString& S, const AnsiString& K, int D) {
    return Store().ReadInteger(S, K, D);
}
void TKwRegIniFile::WriteInteger(const AnsiString& S, const AnsiString& K, int V) { Store().WriteInteger(S, K, V); }
AnsiString TKwRegIniFile::ReadString(const AnsiString& S, const AnsiString& K, const AnsiString& D) {
    return Store().ReadString(S, K, D);
}
void TKwRegIniFile::WriteString(const AnsiString& S, const AnsiString& K, const AnsiString& V) {
    Store().WriteString(S, K, V);
}
double TKwRegIniFile::ReadFloat(const AnsiString& S, const AnsiString& K, double D) {
    return Store().ReadFloat(S, K, D);
}
void TKwRegIniFile::WriteFloat(const AnsiString& S, const AnsiString& K, double V) { Store().WriteFloat(S, K, V); }
TDateTime TKwRegIniFile::ReadDate(const AnsiString& S, const AnsiString& K, TDateTime D) {
    return Store().ReadDate(S, K, D);
}
void TKwRegIniFile::WriteDate(const AnsiString& S, const AnsiString& K, TDateTime V) { Store().WriteDate(S, K, V); }
TDateTime TKwRegIniFile::ReadTime(const AnsiString& S, const AnsiString& K, TDateTime D) {
    return Store().ReadTime(S, K, D);
}
void TKwRegIniFile::WriteTime(const AnsiString& S, const AnsiString& K, TDateTime V) { Store().WriteTime(S, K, V); }
TDateTime TKwRegIniFile::ReadDateTime(const AnsiString& S, const AnsiString& K, TDateTime D) {
    return Store().ReadDateTime(S, K, D);
}
void TKwRegIniFile::WriteDateTime(const AnsiString& S, const AnsiString& K, TDateTime V) {
    Store().WriteDateTime(S, K, V);
}
int TKwRegIniFile::ReadBinaryStream(const AnsiString& S, const AnsiString& K, TStream* V) {
    return Store().ReadBinaryStream(S, K, V);
}
void TKwRegIniFile::WriteBinaryStream(const AnsiString& S, const AnsiString& K, TStream* V) {
    Store().WriteBinaryStream(S, K, V);
}
void TKwRegIniFile::ReadSection(const AnsiString& S, TStrings* L) { Store().ReadSection(S, L); }
void TKwRegIniFile::ReadSections(TStrings* L) { Store().ReadSections(L); }
void TKwRegIniFile::EraseSection(const AnsiString& S) { Store().EraseSection(S); }
void TKwRegIniFile::DeleteKey(const AnsiString& S, const AnsiString& K) { Store().DeleteKey(S, K); }

// Lists a section as name=value lines. Ini files use the store's own method; the registry branch
// formats values by type itself.
void TKwRegIniFile::ReadSectionValues(const AnsiString& Section, TStrings* Strings) {
    // Must come first, because the registry branch builds its key from FPath, which may be empty
    // until resolved here.
    CheckAccess();
    if (FPathType != ptRegistry) {
        FStore->ReadSectionValues(Section, Strings);
        return;
    }
    // A separate registry object leaves the current key of FStore untouched, and its read-only
    // open doesn't create the section.
    TRegistry reg;
    reg.SetRootKey(RootKeys[FRegKey]);
    AnsiString key = FPath;
    // AnsiString counts from 1, so this index is the last character; the empty test must precede
    // it. \Software\Temp\Demo and section Main give \Software\Temp\Demo\Main.
    if (!key.IsEmpty() && key[key.Length()] != '\\') key += "\\";
    key += Section;
    if (!reg.OpenKeyReadOnly(key)) return;  // a missing section leaves the list alone
    TStringList names;
    reg.GetValueNames(&names);
    names.Sort();
    Strings->BeginUpdate();
    try {
        Strings->Clear();
        for (int i = 0; i < names.Count(); ++i) {
            const AnsiString name = names[i];
            TRegDataType type;
            std::string bytes;
            reg.ReadRaw(name, type, bytes);
            // The empty name is the key's default value, listed as Default and read as a string
            // whatever its type.
            if (name.IsEmpty()) {
                Strings->Add("Default=" + reg.ReadString(name));
                continue;
            }
            switch (type) {
            case rdString:
            case rdExpandString: Strings->Add(Format("%s=%s", name, reg.ReadString(name))); break;
            case rdInteger: Strings->Add(Format("%s=%d", name, reg.ReadInteger(name))); break;
            case rdBinary: {
                AnsiString line = name + "=";
                // The unsigned char keeps bytes from 80 up from turning negative and printing as
                // eight digits. Bytes 0A and FF give "0A FF " with a trailing space.
                for (unsigned char b : bytes) line += Format("%.2X ", static_cast<int>(b));
                Strings->Add(line);
                break;
            }
            default: Strings->Add(name + "=Unknown Data Type"); break;
            }
        }
    } catch (...) {
        // BeginUpdate needs its EndUpdate on failure too. The list was already cleared, so the
        // caller may be left with only the lines added so far.
        Strings->EndUpdate();
        throw;
    }
    Strings->EndUpdate();
    reg.CloseKey();
}
