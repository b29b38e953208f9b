// SysInfo: what the program asks about the system it runs on: the version of
// the operating system (a fixed answer: a system of the newer family, newer
// than every version the program knows by name), the version information of
// files (our own program carries a compiled-in table, no other file has any),
// and the expansion of %NAME% environment references.
#pragma once

#include "platform/rtl/System.h"
#include "platform/rtl/WinTypes.h"

#include <initializer_list>
#include <utility>
#include <vector>

constexpr int VER_PLATFORM_WIN32s = 0;
constexpr int VER_PLATFORM_WIN32_WINDOWS = 1;  // the older family
constexpr int VER_PLATFORM_WIN32_NT = 2;       // the newer family

// Tests of the form "at least version x.y" are true, "exactly version x.y" false
// for every version the program names.
constexpr int Win32Platform = VER_PLATFORM_WIN32_NT;
constexpr int Win32MajorVersion = 10;
constexpr int Win32MinorVersion = 0;
constexpr int Win32BuildNumber = 0;

// ---------------------------------------------------------------------------
// Version information: one language / code page pair and a table of strings.
struct TFileVersionInfo {
    WORD Language = 0;
    WORD CodePage = 0;
    std::vector<std::pair<AnsiString, AnsiString>> Strings;  // key, value
};

// The ten keys of the string table, in the order programs show them.
extern const char* const VersionInfoKeys[10];

// Nonzero when the file has version information: only our own program
// (ProgramFileName; an empty name means it too).
DWORD GetFileVersionInfoSize(const AnsiString& fileName);
bool GetFileVersionInfo(const AnsiString& fileName, TFileVersionInfo& info);
// "\VarFileInfo\Translation": the language (low word) and code page (high word).
bool VerQueryTranslation(const TFileVersionInfo& info, DWORD& translation);
// "\StringFileInfo\<language><code page, 4 hex digits each>\<key>" (the leading
// "\" optional, hex digits of any case): the string, if the table has the key.
bool VerQueryValue(const TFileVersionInfo& info, const AnsiString& subBlock, AnsiString& value);

// ---------------------------------------------------------------------------
// Replaces every %NAME% by the environment variable NAME; a reference to an
// unknown name stays as written and the scan goes on after it, as does a "%"
// without a closing partner.
AnsiString ExpandEnvironmentStrings(const AnsiString& text);

// ---------------------------------------------------------------------------
// Optional libraries. The program probes for libraries it can do without (fast
// blending, visual styles, mail...). A probe finds a library only when the
// program registered a built-in one of that file name (matched ignoring ASCII
// case); every other probe fails, and the caller takes its fallback path.
using HMODULE = HINSTANCE;
using FARPROC = void (*)();

struct TBuiltInEntry {
    const char* Name;
    FARPROC Proc;
};

// Makes fileName loadable with these entry points (replacing an earlier registration).
void RegisterBuiltInLibrary(const char* fileName, std::initializer_list<TBuiltInEntry> entries);
HMODULE LoadLibrary(const AnsiString& fileName);       // 0 when not built in
FARPROC GetProcAddress(HMODULE module, const char* name);  // nullptr when absent
BOOL FreeLibrary(HMODULE module);
// Accepted for the callers that silence the system's error boxes; there are none.
UINT SetErrorMode(UINT mode);

// Messages of a module's error codes (FormatMessage with
// FORMAT_MESSAGE_FROM_HMODULE): the built-in library of that file name answers
// them through this function.
void RegisterBuiltInMessages(const char* fileName, AnsiString (*messages)(DWORD code));
constexpr DWORD FORMAT_MESSAGE_IGNORE_INSERTS = 0x00000200;
constexpr DWORD FORMAT_MESSAGE_FROM_HMODULE = 0x00000800;
constexpr DWORD FORMAT_MESSAGE_FROM_SYSTEM = 0x00001000;
// The message text copied into buffer (cut to size - 1 bytes), its length;
// 0 when no source knows the code. FROM_SYSTEM knows the C library's errno texts.
DWORD FormatMessage(DWORD flags, const void* source, DWORD messageId, DWORD languageId, char* buffer, DWORD size,
                    void* arguments);
