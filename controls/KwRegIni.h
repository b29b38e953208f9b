// KwRegIni: the settings store of the library: one settings interface over an
// ini file or a registry key, chosen by its properties. The back end is opened
// on the first operation after a property change.
#pragma once

#include "controls/KwCommon.h"
#include "platform/rtl/IniFiles.h"

#include <memory>

class TStrings;
class TStream;

// Selects which back end the component works on; the section and key methods below keep the same
// signatures for either choice.
enum TKwPathType : std::uint8_t { ptIniFile, ptRegistry };
KW_ENUM_INFO(TKwPathType, ptIniFile, ptRegistry)
enum TKwRegKey : std::uint8_t {
    hkeyClassesRoot, hkeyCurrentUser, hkeyLocalMachine, hkeyUsers, hkeyPerformanceData, hkeyCurrentConfig,
    hkeyDynData
};
// The list repeats the enumerators in declaration order, so a value added to the enum has to be
// added here as well.
KW_ENUM_INFO(TKwRegKey, hkeyClassesRoot, hkeyCurrentUser, hkeyLocalMachine, hkeyUsers, hkeyPerformanceData,
             hkeyCurrentConfig, hkeyDynData)
enum TKwRegAccessKey : std::uint8_t {
    keyQueryValue, keySetValue, keyCreateSubKey, keyEnumerateSubKeys, keyNotify, keyCreateLink, keyRead,
    keyWrite, keyExecute, keyAllAccess
};
KW_ENUM_INFO(TKwRegAccessKey, keyQueryValue, keySetValue, keyCreateSubKey, keyEnumerateSubKeys, keyNotify,
             keyCreateLink, keyRead, keyWrite, keyExecute, keyAllAccess)
using TKwRegAccess = TSet<TKwRegAccessKey>;

// Takes the rights as a set and gives back one LongWord, the width in which the Windows registry
// calls take the desired access.
LongWord RegAccessMask(TKwRegAccess Access);

// Both kinds of storage are reached through the one TCustomIniFile pointer in FStore, so callers
// never see which is in use. The property setters are virtual, which lets a descendant react to a
// change of target.
class TKwRegIniFile : public TComponent {
    KW_CLASS(TKwRegIniFile, TComponent)
public:
    explicit TKwRegIniFile(TComponent* AOwner);
    ~TKwRegIniFile() override;

    const AnsiString& Path() const { return FPath; }
    virtual void SetPath(const AnsiString& Value);
    TKwPathType PathType() const { return FPathType; }
    virtual void SetPathType(TKwPathType Value);
    TKwRegKey RegKey() const { return FRegKey; }
    virtual void SetRegKey(TKwRegKey Value);
    TKwRegAccess RegAccess() const { return FRegAccess; }
    virtual void SetRegAccess(TKwRegAccess Value);

    bool SectionExists(const AnsiString& Section);
    bool ValueExists(const AnsiString& Section, const AnsiString& Key);
    bool ReadBool(const AnsiString& Section, const AnsiString& Key, bool Default);
    void WriteBool(const AnsiString& Section, const AnsiString& Key, bool Value);
    int ReadInteger(const AnsiString& Section, const AnsiString& Key, int Default);
    void WriteInteger(const AnsiString& Section, const AnsiString& Key, int Value);
    AnsiString ReadString(const AnsiString& Section, const AnsiString& Key, const AnsiString& Default);
    void WriteString(const AnsiString& Section, const AnsiString& Key, const AnsiString& Value);
    double ReadFloat(const AnsiString& Section, const AnsiString& Key, double Default);
    void WriteFloat(const AnsiString& Section, const AnsiString& Key, double Value);
    TDateTime ReadDate(const AnsiString& Section, const AnsiString& Key, TDateTime Default);
    void WriteDate(const AnsiString& Section, const AnsiString& Key, TDateTime Value);
    TDateTime ReadTime(const AnsiString& Section, const AnsiString& Key, TDateTime Default);
    void WriteTime(const AnsiString& Section, const AnsiString& Key, TDateTime Value);
    TDateTime ReadDateTime(const AnsiString& Section, const AnsiString& Key, TDateTime Default);
    void WriteDateTime(const AnsiString& Section, const AnsiString& Key, TDateTime Value);
    int ReadBinaryStream(const AnsiString& Section, const AnsiString& Key, TStream* Value);
    void WriteBinaryStream(const AnsiString& Section, const AnsiString& Key, TStream* Value);
    void ReadSection(const AnsiString& Section, TStrings* Strings);
    void ReadSections(TStrings* Strings);
    void ReadSectionValues(const AnsiString& Section, TStrings* Strings);
    void EraseSection(const AnsiString& Section);
    void DeleteKey(const AnsiString& Section, const AnsiString& Key);

protected:
    // Opens the back end when a property changed since the last operation.
    void CheckAccess();

private:
    // Returns a reference to the object FStore owns. Do not keep it past a property change,
    // because the next operation may open a new back end in its place.
    TCustomIniFile& Store();
    // Raises the flag and opens nothing, so a run of changes, say path type, root key and path,
    // costs one opening at the next operation and not three.
    void Changed() { FRefreshNeeded = true; }

    AnsiString FPath;
    TKwPathType FPathType = ptIniFile;
    TKwRegKey FRegKey = hkeyCurrentUser;
    // Starts as a set with the single member keyAllAccess, not as a set of all ten enumerators.
    TKwRegAccess FRegAccess{keyAllAccess};
    // Null in a new object. Assigning another back end destroys the previous one, and the last one
    // goes with the component.
    std::unique_ptr<TCustomIniFile> FStore;
    // Starts true because FStore is still null: the first operation must open a back end even when
    // no property was ever set.
    bool FRefreshNeeded = true;
};
