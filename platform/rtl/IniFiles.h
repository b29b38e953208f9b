// IniFiles: settings files with the private-profile rules the program's
// settings were written under, and the interface shared with the
// registry-backed settings (Registry.h).
//
// The rules of the settings files (TIniFile and TMemIniFile alike):
// - Section and key names match ignoring ASCII case; blanks around names and
//   values are dropped and one pair of surrounding quotes ('..' or "..") is
//   removed from a value; lines starting with ";" are comments; lines without
//   "=" are ignored; the first of duplicated sections or keys wins. A UTF-8
//   byte-order mark at the start is skipped. Lines end in CR LF or LF.
// - A missing file, section or key reads as the default; a key with an empty
//   value reads as "" (and as the default in the typed reads). A file that
//   cannot be read, or is larger than MaxIniFileSize, reads as empty.
// - A write changes only its own line: a key is replaced in place, a new key
//   goes after the last key of its section, a new section at the end of the
//   file (the file is created when missing). All other lines, comments, their
//   order, case and line ends stay byte for byte; written lines end in CR LF.
//   Text is stored as its code page 1251 bytes, never re-encoded.
// - Every save is atomic (Files.h). A save that fails, a file that exists but
//   could not be read, a file that would grow past MaxIniFileSize, or text
//   that cannot be stored (a line break in a name or value, "]" in a section
//   name, "=" in a key name, an empty name), raises EIniFileException and
//   leaves the file as it was.
//
// TIniFile reads the file again on every call (no cache), so every reader
// sees the last write, from this object, another one or another program; each
// write is saved at once. TMemIniFile reads the file once, when made: reads
// are answered from memory, writes kept there until UpdateFile saves the
// whole file in one pass.
#pragma once

#include "platform/rtl/System.h"

#include <memory>

class TStrings;
class TStream;

// A settings file that could not be written (the message names the file and
// the reason), or a name or value that cannot be stored.
// A settings file is a few kilobytes; a larger file is no settings file.
constexpr std::size_t MaxIniFileSize = 1024 * 1024;

class EIniFileException : public Exception {
public:
    using Exception::Exception;
};

// The settings interface of both back ends: a file of sections, or a registry
// key of subkeys. The typed reads fall back to the default on text that does
// not convert.
class TCustomIniFile {
public:
    explicit TCustomIniFile(const AnsiString& fileName) : FFileName(fileName) {}
    virtual ~TCustomIniFile() = default;
    TCustomIniFile(const TCustomIniFile&) = delete;
    TCustomIniFile& operator=(const TCustomIniFile&) = delete;

    const AnsiString& FileName() const noexcept { return FFileName; }

    virtual AnsiString ReadString(const AnsiString& section, const AnsiString& ident, const AnsiString& def) const = 0;
    virtual void WriteString(const AnsiString& section, const AnsiString& ident, const AnsiString& value) = 0;
    // Decimal, or hexadecimal written "$1F" or "0x1F"; anything else gives def.
    virtual int ReadInteger(const AnsiString& section, const AnsiString& ident, int def) const;
    virtual void WriteInteger(const AnsiString& section, const AnsiString& ident, int value);
    // An integer other than 0 is true. Written as "1" or "0".
    virtual bool ReadBool(const AnsiString& section, const AnsiString& ident, bool def) const;
    virtual void WriteBool(const AnsiString& section, const AnsiString& ident, bool value);
    // FloatToStr / StrToFloat with the process-wide DecimalSeparator.
    virtual double ReadFloat(const AnsiString& section, const AnsiString& ident, double def) const;
    virtual void WriteFloat(const AnsiString& section, const AnsiString& ident, double value);
    // Dates and times as the date/time texts of the format settings.
    virtual TDateTime ReadDate(const AnsiString& section, const AnsiString& ident, TDateTime def) const;
    virtual TDateTime ReadTime(const AnsiString& section, const AnsiString& ident, TDateTime def) const;
    virtual TDateTime ReadDateTime(const AnsiString& section, const AnsiString& ident, TDateTime def) const;
    virtual void WriteDate(const AnsiString& section, const AnsiString& ident, TDateTime value);
    virtual void WriteTime(const AnsiString& section, const AnsiString& ident, TDateTime value);
    virtual void WriteDateTime(const AnsiString& section, const AnsiString& ident, TDateTime value);
    // Bytes as upper-case hexadecimal text. The read appends to the stream at
    // its position and returns the byte count (0 for a missing or malformed
    // value); the write takes the stream from its position to its end.
    virtual int ReadBinaryStream(const AnsiString& section, const AnsiString& ident, TStream* value) const;
    virtual void WriteBinaryStream(const AnsiString& section, const AnsiString& ident, TStream* value);

    // The lists are cleared first and filled between BeginUpdate and EndUpdate.
    virtual void ReadSection(const AnsiString& section, TStrings* strings) const = 0;       // key names, in order
    virtual void ReadSections(TStrings* strings) const = 0;                                  // section names, in order
    virtual void ReadSectionValues(const AnsiString& section, TStrings* strings) const = 0;  // "key=value" lines
    virtual bool SectionExists(const AnsiString& section) const = 0;
    virtual bool ValueExists(const AnsiString& section, const AnsiString& ident) const = 0;
    virtual void EraseSection(const AnsiString& section) = 0;
    virtual void DeleteKey(const AnsiString& section, const AnsiString& ident) = 0;
    // Saves what is held back (TMemIniFile); the other back ends save every
    // write at once.
    virtual void UpdateFile() {}

protected:
    AnsiString FFileName;
};

// The settings file. The name may be Windows-style (Files.h: OsFileName).
class TIniFile : public TCustomIniFile {
public:
    explicit TIniFile(const AnsiString& fileName);

    AnsiString ReadString(const AnsiString& section, const AnsiString& ident, const AnsiString& def) const override;
    void WriteString(const AnsiString& section, const AnsiString& ident, const AnsiString& value) override;
    void ReadSection(const AnsiString& section, TStrings* strings) const override;
    void ReadSections(TStrings* strings) const override;
    void ReadSectionValues(const AnsiString& section, TStrings* strings) const override;
    bool SectionExists(const AnsiString& section) const override;  // its header is in the file
    bool ValueExists(const AnsiString& section, const AnsiString& ident) const override;
    // Removes every section of that name with all its lines.
    void EraseSection(const AnsiString& section) override;
    // Removes every line of the key in the section.
    void DeleteKey(const AnsiString& section, const AnsiString& ident) override;
};

// The settings file read once into memory. The name may be Windows-style.
class TMemIniFile : public TCustomIniFile {
public:
    explicit TMemIniFile(const AnsiString& fileName);
    ~TMemIniFile() override;

    AnsiString ReadString(const AnsiString& section, const AnsiString& ident, const AnsiString& def) const override;
    // Raises at once on text that cannot be stored; the file is not touched
    // until UpdateFile.
    void WriteString(const AnsiString& section, const AnsiString& ident, const AnsiString& value) override;
    void ReadSection(const AnsiString& section, TStrings* strings) const override;
    void ReadSections(TStrings* strings) const override;
    void ReadSectionValues(const AnsiString& section, TStrings* strings) const override;
    bool SectionExists(const AnsiString& section) const override;
    bool ValueExists(const AnsiString& section, const AnsiString& ident) const override;
    void EraseSection(const AnsiString& section) override;
    void DeleteKey(const AnsiString& section, const AnsiString& ident) override;
    // Saves the whole file atomically when a write changed it (or made it:
    // a write creates a missing file). Kept in memory on failure, so the save
    // can be tried again.
    void UpdateFile() override;
    // Saves to another file from now on; with reload, what is held is first
    // replaced by that file's content.
    void Rename(const AnsiString& fileName, bool reload);

private:
    struct TState;
    std::unique_ptr<TState> FState;
};
