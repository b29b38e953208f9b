// Registry: the stand-in for the system registry: a tree of keys holding named,
// typed values (string, expandable string, integer, binary), kept in one file
// in the user's configuration folder (Files.h: UserConfigFolder, file
// "registry"). The seven predefined roots are separate sub-trees. Key and value
// names match ignoring ASCII case. Of an access mask only the right to set values
// counts: a key opened without it, or opened read-only, is never written through.
//
// The file is read again whenever it changed on disk (its identity, size or
// times differ) and written atomically after every change, so all objects of
// the program, and other programs, see one store. Values that only the
// operating system would provide (visual-style scheme, keyboard-cue mask...)
// are simply not there and read as missing.
//
// TRegIniFile puts the settings interface of IniFiles.h on an open key: a
// section is a subkey of it ("" = the key itself), a key is a named value.
#pragma once

#include "platform/rtl/IniFiles.h"
#include "platform/rtl/WinTypes.h"

#include <cstdint>
#include <string>

using HKEY = std::uint32_t;
constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000u;
constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;
constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;
constexpr HKEY HKEY_USERS = 0x80000003u;
constexpr HKEY HKEY_PERFORMANCE_DATA = 0x80000004u;
constexpr HKEY HKEY_CURRENT_CONFIG = 0x80000005u;
constexpr HKEY HKEY_DYN_DATA = 0x80000006u;

constexpr DWORD KEY_QUERY_VALUE = 0x0001;
constexpr DWORD KEY_SET_VALUE = 0x0002;
constexpr DWORD KEY_CREATE_SUB_KEY = 0x0004;
constexpr DWORD KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr DWORD KEY_NOTIFY = 0x0010;
constexpr DWORD KEY_CREATE_LINK = 0x0020;
constexpr DWORD KEY_READ = 0x20019;
constexpr DWORD KEY_WRITE = 0x20006;
constexpr DWORD KEY_EXECUTE = 0x20019;
constexpr DWORD KEY_ALL_ACCESS = 0xF003F;

enum TRegDataType { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };

struct TRegDataInfo {
    TRegDataType RegData = rdUnknown;
    int DataSize = 0;
};

// A value of the wrong type or a missing one read as a number, a write through
// a read-only or closed key, or a store file that cannot be saved.
class ERegistryException : public Exception {
public:
    using Exception::Exception;
};

// The store file; tests point XDG_CONFIG_HOME elsewhere, or set a file here
// ("" returns to the default).
AnsiString RegistryFileName();
void SetRegistryFileName(const AnsiString& fileName);
// How often this process has read the store file into its tree: only when the
// file changed (another program wrote it) since it was last read or written.
long RegistryFileReads();

class TRegistry {
public:
    TRegistry();                          // root HKEY_CURRENT_USER, KEY_ALL_ACCESS
    explicit TRegistry(LongWord access);
    virtual ~TRegistry();
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    HKEY RootKey() const noexcept { return FRootKey; }
    void SetRootKey(HKEY value);         // closes the open key
    LongWord Access() const noexcept { return FAccess; }
    void SetAccess(LongWord value) noexcept { FAccess = value; }
    // The open key, 0 when none; its path from the root without leading "\".
    HKEY CurrentKey() const noexcept { return FOpen ? FRootKey : 0; }
    const AnsiString& CurrentPath() const noexcept { return FCurrentPath; }

    // A key starting with "\" is taken from the root, any other from the open key.
    bool OpenKey(const AnsiString& key, bool canCreate);
    bool OpenKeyReadOnly(const AnsiString& key);
    bool CreateKey(const AnsiString& key);
    bool DeleteKey(const AnsiString& key);  // with all its subkeys
    bool KeyExists(const AnsiString& key);
    void CloseKey();
    bool HasSubKeys();
    void GetKeyNames(TStrings* strings);     // subkeys of the open key, sorted
    void GetValueNames(TStrings* strings);   // values of the open key, in creation order

    bool ValueExists(const AnsiString& name);
    bool DeleteValue(const AnsiString& name);
    TRegDataType GetDataType(const AnsiString& name);
    int GetDataSize(const AnsiString& name);  // -1 when missing; strings count their NUL
    bool GetDataInfo(const AnsiString& name, TRegDataInfo& info);

    // A missing string reads as ""; a missing number raises, as does a value of
    // another type.
    AnsiString ReadString(const AnsiString& name);
    void WriteString(const AnsiString& name, const AnsiString& value);
    void WriteExpandString(const AnsiString& name, const AnsiString& value);
    int ReadInteger(const AnsiString& name);
    void WriteInteger(const AnsiString& name, int value);
    bool ReadBool(const AnsiString& name);
    void WriteBool(const AnsiString& name, bool value);
    // Floats and dates are 8-byte binary values.
    double ReadFloat(const AnsiString& name);
    void WriteFloat(const AnsiString& name, double value);
    TDateTime ReadDateTime(const AnsiString& name) { return ReadFloat(name); }
    void WriteDateTime(const AnsiString& name, TDateTime value) { WriteFloat(name, value); }
    // Copies at most bufferSize bytes of a binary value; returns the bytes copied.
    int ReadBinaryData(const AnsiString& name, void* buffer, int bufferSize);
    void WriteBinaryData(const AnsiString& name, const void* buffer, int bufferSize);

    // The raw value: type and bytes (integers 4 bytes little-endian).
    bool ReadRaw(const AnsiString& name, TRegDataType& type, std::string& bytes);
    void WriteRaw(const AnsiString& name, TRegDataType type, const std::string& bytes);

    // Why the last OpenKey, OpenKeyReadOnly or CreateKey answered false (0 and
    // "" after one that succeeded): the OS error code (errno) with a text
    // naming the store file when the store could not be read or saved (a file
    // standing where its folder should be gives ENOTDIR), ENOENT for a key
    // that does not exist, ENAMETOOLONG for a key nested deeper than 512
    // levels. Writes raise ERegistryException with the same text instead.
    int LastError() const noexcept { return FLastError; }
    const AnsiString& LastErrorMsg() const noexcept { return FLastErrorMsg; }

private:
    AnsiString FullPath(const AnsiString& key) const;
    bool Failed(int code = 0, const AnsiString& message = AnsiString());
    bool Succeeded();

    HKEY FRootKey = HKEY_CURRENT_USER;
    LongWord FAccess = KEY_ALL_ACCESS;
    AnsiString FCurrentPath;
    bool FOpen = false;
    bool FReadOnly = false;
    int FLastError = 0;
    AnsiString FLastErrorMsg;
};

class TRegIniFile : public TCustomIniFile {
public:
    // Works on key fileName under HKEY_CURRENT_USER. The key is not created
    // until something is written, so reading settings that were never stored
    // gives the defaults and leaves the store untouched.
    explicit TRegIniFile(const AnsiString& fileName);
    TRegIniFile(const AnsiString& fileName, LongWord access);

    TRegistry& Registry() noexcept { return FRegistry; }
    HKEY RootKey() const noexcept { return FRegistry.RootKey(); }
    void SetRootKey(HKEY value);
    // Makes key the one the sections live under.
    bool OpenKey(const AnsiString& key, bool canCreate);
    void CloseKey();
    const AnsiString& CurrentPath() const noexcept { return FKeyPath; }

    // Strings read as themselves, integers as decimal text; other types and
    // missing values give the default.
    AnsiString ReadString(const AnsiString& section, const AnsiString& ident, const AnsiString& def) const override;
    void WriteString(const AnsiString& section, const AnsiString& ident, const AnsiString& value) override;
    // Integer values, or strings holding a number.
    int ReadInteger(const AnsiString& section, const AnsiString& ident, int def) const override;
    void WriteInteger(const AnsiString& section, const AnsiString& ident, int value) override;
    bool ReadBool(const AnsiString& section, const AnsiString& ident, bool def) const override;
    void WriteBool(const AnsiString& section, const AnsiString& ident, bool value) override;
    int ReadBinaryStream(const AnsiString& section, const AnsiString& ident, TStream* value) const override;
    void WriteBinaryStream(const AnsiString& section, const AnsiString& ident, TStream* value) override;

    void ReadSection(const AnsiString& section, TStrings* strings) const override;        // value names
    void ReadSections(TStrings* strings) const override;                                   // subkey names
    // "name=value" for string and integer values, in creation order.
    void ReadSectionValues(const AnsiString& section, TStrings* strings) const override;
    bool SectionExists(const AnsiString& section) const override;
    bool ValueExists(const AnsiString& section, const AnsiString& ident) const override;
    void EraseSection(const AnsiString& section) override;
    void DeleteKey(const AnsiString& section, const AnsiString& ident) override;

private:
    // The subkey path of a section under the open key.
    AnsiString SectionPath(const AnsiString& section) const;

    mutable TRegistry FRegistry;
    AnsiString FKeyPath;  // from the root, without leading "\"
};
