// Files: the class library's file and folder routines over POSIX, the program's
// own file and folders, the mapping of the program's Windows-style paths to the
// operating system, and the atomic save every written file goes through.
//
// Paths are AnsiString in code page 1251 and may be written the Windows way:
// "\" and "/" both separate folders, ".\" is the working folder. On the way to
// the OS (OsFileName) a path becomes UTF-8 and every component that does not
// exist as written is looked up ignoring case, so a program that lists "*.TEC",
// loads "x.tec" and saves "x.TEC" keeps working with one file.
#pragma once

#include "platform/rtl/SysUtils.h"
#include "platform/rtl/System.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The separator the routines below produce. Both "\" and "/" are accepted.
constexpr char PathDelim = '/';

// ---------------------------------------------------------------------------
// The path as the OS sees it: UTF-8, "/" separators, existing components found
// ignoring case (ASCII and Cyrillic letters). Components that do not exist are
// kept as written, so the result also names a file or folder to be created.
std::string OsFileName(const AnsiString& fileName);

// ---------------------------------------------------------------------------
// Name parts. They look at the text only; "\" and "/" are both separators.
AnsiString ExtractFilePath(const AnsiString& fileName);  // folder with its trailing separator
AnsiString ExtractFileDir(const AnsiString& fileName);   // folder without it
AnsiString ExtractFileName(const AnsiString& fileName);
// The extension of the last component with its ".": "" when there is none, and
// also for a name whose only "." is its first character (".plot").
AnsiString ExtractFileExt(const AnsiString& fileName);
AnsiString ChangeFileExt(const AnsiString& fileName, const AnsiString& extension);
AnsiString IncludeTrailingPathDelimiter(const AnsiString& path);
AnsiString ExcludeTrailingPathDelimiter(const AnsiString& path);
// An absolute path: relative names are taken from the working folder, "." and
// ".." components are folded, separators become PathDelim.
AnsiString ExpandFileName(const AnsiString& fileName);
AnsiString GetCurrentDir();

// ---------------------------------------------------------------------------
// Files and folders. They return false (never raise) when the OS refuses.
bool FileExists(const AnsiString& fileName);      // an existing file that is not a folder
bool DirectoryExists(const AnsiString& name);
bool DirectoryWritable(const AnsiString& name);  // an existing folder this process may create files in
bool CreateDir(const AnsiString& name);
bool ForceDirectories(const AnsiString& name);   // the whole chain; true when it exists afterwards
bool DeleteFile(const AnsiString& fileName);
bool RenameFile(const AnsiString& oldName, const AnsiString& newName);

// The whole content of a file. Empty when the file is missing or cannot be
// read; errorCode (when given) gets the OS error, 0 on success. A file longer
// than maxBytes is not read either (EFBIG), and no more than maxBytes + 1 of
// it is ever held.
std::optional<std::string> ReadFileBytes(const AnsiString& fileName, int* errorCode = nullptr,
                                         std::size_t maxBytes = std::string::npos);

// ---------------------------------------------------------------------------
// Searching a folder. FindFirst("folder\*.TEC", attr, rec) lists the regular
// files of the folder whose names match the mask ("*" and "?", ignoring case;
// "*.*" is every name), in name order; folders are never listed, whatever attr
// asks for. Results: 0 = a file found, 2 = nothing matches, 3 = no such
// folder, 18 = no more files. FindClose frees the search.
constexpr int faReadOnly = 0x01;
constexpr int faHidden = 0x02;
constexpr int faSysFile = 0x04;
constexpr int faVolumeID = 0x08;
constexpr int faDirectory = 0x10;
constexpr int faArchive = 0x20;
constexpr int faAnyFile = 0x3F;

struct TSearchState;
struct TSearchRec {
    AnsiString Name;         // the file name without its folder, code page 1251
    Int64 Size = 0;
    int Attr = 0;            // faArchive, plus faReadOnly when the file cannot be written
    TDateTime TimeStamp = 0; // last modification, local time
    std::shared_ptr<TSearchState> FindHandle;
};

int FindFirst(const AnsiString& path, int attr, TSearchRec& rec);
int FindNext(TSearchRec& rec);
void FindClose(TSearchRec& rec);

// True when name matches a mask of "*" and "?" ignoring case.
bool MatchesMask(const AnsiString& name, const AnsiString& mask);

// ---------------------------------------------------------------------------
// The program. ParamStr(0) is the executable's full file name.
int ParamCount();
AnsiString ParamStr(int index);
AnsiString ProgramFileName();  // = ParamStr(0)
AnsiString ProgramFolder();    // the executable's folder, without a trailing separator
// Tests and embedders run the program "as if" it were the given file; "" returns
// to the real executable.
void SetProgramFileName(const AnsiString& fileName);

// The user's configuration folder of the program: $XDG_CONFIG_HOME/kw4170, or
// ~/.config/kw4170 when that is unset. Evaluated on every call (tests point
// XDG_CONFIG_HOME at a temporary folder); the folder is not created.
AnsiString UserConfigFolder();

// A folder of this process alone for temporary files (never a fixed shared
// name): made on first use under $TMPDIR or /tmp, owner-only, removed with its
// content when the program exits. "" when it cannot be made. Its name,
// "kw4170-<pid>-XXXXXX", tells whose it is.
AnsiString PrivateTempFolder();
// Removes the private folders (and their content) that programs which were
// killed left under $TMPDIR or /tmp: those whose process has gone, if they
// are real folders of this user. PrivateTempFolder does it before it makes
// its own.
void RemoveStaleTempFolders();

// ---------------------------------------------------------------------------
// Atomic save: the bytes go to a temporary file in the target's folder, which
// is flushed to disk and renamed over the target only when every write and the
// close succeeded. Until Commit the target keeps its old content; any failure
// raises EInOutError (ErrorCode = the OS error) with a message naming the file,
// and the temporary file is removed. An uncommitted writer discards its bytes
// when destroyed. A symbolic link is saved through: its target file is replaced.
class TAtomicFileWriter {
public:
    explicit TAtomicFileWriter(const AnsiString& fileName);  // raises when the temporary file cannot be made
    ~TAtomicFileWriter();
    TAtomicFileWriter(const TAtomicFileWriter&) = delete;
    TAtomicFileWriter& operator=(const TAtomicFileWriter&) = delete;

    void Write(const void* data, std::size_t count);
    void Write(std::string_view bytes) { Write(bytes.data(), bytes.size()); }
    // Text as a text-mode file gets it: every "\n" goes out as CR LF (a "\r\n"
    // already there stays as it is).
    void WriteText(std::string_view text);
    void Commit();
    void Discard();  // drop what was written; the target stays as it was

    const AnsiString& FileName() const noexcept { return FFileName; }

private:
    void Flush();
    [[noreturn]] void Fail(const char* what, int error);

    AnsiString FFileName;
    std::string FTargetPath;  // OS path of the file replaced on commit
    std::string FTempPath;
    std::string FBuffer;
    int FFd = -1;
};

// The one-call form: the file holds exactly bytes afterwards, or raises as above.
void SaveFileAtomically(const AnsiString& fileName, std::string_view bytes);
