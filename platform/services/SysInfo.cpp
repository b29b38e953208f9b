// SysInfo: the fixed system answers, the program's version table and the
// environment expansion.
#include "platform/services/SysInfo.h"

#include "platform/gdi/WinGdi.h"
#include "platform/services/Mapi.h"
#include "platform/services/WinInet.h"

#include "platform/rtl/Files.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

// Answers questions about version information, environment references and optional libraries from
// data held in the program. The version calls fill a TFileVersionInfo from the compiled-in table,
// and the VerQuery functions then read from that record alone. Libraries are entries in one list
// guarded by a mutex; a module handle is the address of such an entry. LoadLibrary registers the
// platform's own libraries before its first search, and GetProcAddress and FormatMessage find the
// entry again by comparing that address.
const char* const VersionInfoKeys[10] = {"CompanyName",      "FileDescription", "FileVersion",
                                         "InternalName",     "LegalCopyright",  "LegalTrademarks",
                                         "OriginalFilename", "ProductName",     "ProductVersion",
                                         "Comments"};

namespace {

constexpr WORD ProgramLanguage = 0x0409;  // English
constexpr WORD ProgramCodePage = 1251;

// The program's own table, in VersionInfoKeys order.
const char* const ProgramVersionValues[10] = {"",
                                              "KW4170 Operation Programm",
                                              "1.0.0.0",
                                              "kw4170",
                                              "",
                                              "",
                                              "kw4170",
                                              "KW4170 Operation Programm",
                                              "1.0.0.0",
                                              ""};

// Both names are expanded before comparing, so a relative and a full path to the program match. An
// empty name counts as the program.
bool IsProgram(const AnsiString& fileName) {
    if (fileName.IsEmpty()) return true;
    const AnsiString program = ProgramFileName();
    return !program.IsEmpty() && ExpandFileName(fileName) == ExpandFileName(program);
}

AnsiString Hex4(WORD v) {
    static const char digits[] = "0123456789abcdef";
    std::string s(4, '0');
    // Fills the digits from the right, four bits at a time: 1251 is 0x04E3 and gives "04e3".
    // Leading zeros stay from the initial string.
    for (int i = 3; i >= 0; --i, v = static_cast<WORD>(v >> 4)) s[static_cast<std::size_t>(i)] = digits[v & 15];
    return AnsiString(s);
}

}  // namespace

DWORD GetFileVersionInfoSize(const AnsiString& fileName) {
    TFileVersionInfo info;
    if (!GetFileVersionInfo(fileName, info)) return 0;
    DWORD size = 0;
    // Each pair counts two extra bytes: "CompanyName" with an empty value adds 11 + 0 + 2 = 13.
    for (const auto& [key, value] : info.Strings) size += static_cast<DWORD>(key.Length() + value.Length() + 2);
    return size;
}

bool GetFileVersionInfo(const AnsiString& fileName, TFileVersionInfo& info) {
    // The record is emptied first, so after a failure the VerQuery functions find no strings and
    // return false.
    info = TFileVersionInfo();
    if (!IsProgram(fileName)) return false;
    info.Language = ProgramLanguage;
    info.CodePage = ProgramCodePage;
    for (int i = 0; i < 10; ++i) info.Strings.emplace_back(VersionInfoKeys[i], ProgramVersionValues[i]);
    return true;
}

bool VerQueryTranslation(const TFileVersionInfo& info, DWORD& translation) {
    if (info.Strings.empty()) return false;
    // For the program's own table, 0x0409 and 0x04E3 combine to 0x04E30409.
    translation = static_cast<DWORD>(info.Language) | (static_cast<DWORD>(info.CodePage) << 16);
    return true;
}

bool VerQueryValue(const TFileVersionInfo& info, const AnsiString& subBlock, AnsiString& value) {
    AnsiString path = subBlock;
    // AnsiString counts from 1, so this drops one leading backslash.
    if (!path.IsEmpty() && path[1] == '\\') path = path.SubString(2, path.Length());
    // For the program's table this is "StringFileInfo\040904e3\", 24 characters long, so the key
    // starts at position 25. A path that is no longer than the prefix has no key and is refused.
    const AnsiString prefix = "StringFileInfo\\" + Hex4(info.Language) + Hex4(info.CodePage) + "\\";
    if (info.Strings.empty() || path.Length() <= prefix.Length() ||
        !SameText(path.SubString(1, prefix.Length()), prefix))
        return false;
    const AnsiString key = path.SubString(prefix.Length() + 1, path.Length());
    for (const auto& [k, v] : info.Strings) {
        if (SameText(k, key)) {
            value = v;
            return true;
        }
    }
    return false;
}

AnsiString ExpandEnvironmentStrings(const AnsiString& text) {
    const std::string& s = text.str();
    std::string out;
    std::size_t i = 0;
    while (i < s.size()) {
        const std::size_t open = s.find('%', i);
        // With X set to 7, "a%X%b" has its signs at 1 and 3: "a" is copied, "7" added, and the
        // scan goes on at 4, which gives "a7b".
        if (open == std::string::npos) break;
        const std::size_t close = s.find('%', open + 1);
        if (close == std::string::npos) break;
        out.append(s, i, open - i);
        const std::string name = AnsiString(s.substr(open + 1, close - open - 1)).ToUtf8();
        // "%%" has an empty name, which is not looked up, so both signs stay in the text.
        const char* found = name.empty() ? nullptr : std::getenv(name.c_str());
        if (found)
            out += AnsiString::FromUtf8(found).str();
        else
            out.append(s, open, close - open + 1);
        i = close + 1;
    }
    // Copies what follows the last pair, including a "%" without a partner.
    out.append(s, i, std::string::npos);
    return AnsiString(out);
}

// ---------------------------------------------------------------------------

namespace {

// One registered library. Its address serves as the module handle, so an entry must not move or be
// freed while the program runs.
struct TBuiltInLibrary {
    std::string FileName;
    std::vector<std::pair<std::string, FARPROC>> Entries;
    AnsiString (*Messages)(DWORD) = nullptr;
};

// Guards the library list and the error mode. It is not recursive, so a function holding it must
// not call another that takes it.
std::mutex& LibraryMutex() {
    static std::mutex m;
    return m;
}

// Libraries stay allocated for the whole run, so a handle never dangles.
std::vector<std::unique_ptr<TBuiltInLibrary>>& Libraries() {
    static std::vector<std::unique_ptr<TBuiltInLibrary>> list;
    return list;
}

UINT CurrentErrorMode = 0;

}  // namespace

namespace {
// Caller holds the lock.
TBuiltInLibrary& LibraryNamed(const char* fileName) {
    // Returns the existing entry or adds an empty one. Messages and entry points can therefore be
    // registered in either order and land in the same library.
    for (auto& l : Libraries())
        if (SameText(l->FileName, fileName)) return *l;
    Libraries().push_back(std::make_unique<TBuiltInLibrary>());
    Libraries().back()->FileName = fileName;
    return *Libraries().back();
}

// The libraries the platform itself provides, registered on the first probe.
void RegisterPlatformLibraries() {
    static std::once_flag once;
    // The functions called here take the library lock themselves, so this must run before the
    // caller locks it.
    std::call_once(once, [] {
        RegisterWinInetLibrary();
        RegisterMapiLibrary();
        // The drawing calls a program may probe for by module.
        RegisterBuiltInLibrary("msimg32.dll", {{"AlphaBlend", reinterpret_cast<FARPROC>(&AlphaBlend)}});
        RegisterBuiltInLibrary("gdi32.dll", {{"SetDCBrushColor", reinterpret_cast<FARPROC>(&SetDCBrushColor)},
                                             {"SetDCPenColor", reinterpret_cast<FARPROC>(&SetDCPenColor)}});
    });
}
}  // namespace

void RegisterBuiltInMessages(const char* fileName, AnsiString (*messages)(DWORD code)) {
    std::lock_guard lock(LibraryMutex());
    LibraryNamed(fileName).Messages = messages;
}

DWORD FormatMessage(DWORD flags, const void* source, DWORD messageId, DWORD, char* buffer, DWORD size, void*) {
    AnsiString text;
    if (flags & FORMAT_MESSAGE_FROM_HMODULE) {
        std::lock_guard lock(LibraryMutex());
        // The handle is only compared, not followed, so an unknown source simply yields no text.
        // The message function runs under the lock and must not call back into the library
        // functions.
        for (auto& l : Libraries())
            if (reinterpret_cast<const void*>(l.get()) == source && l->Messages) text = l->Messages(messageId);
    }
    // Used only when the module gave no text, and only for codes 1 to 4095.
    if (text.IsEmpty() && (flags & FORMAT_MESSAGE_FROM_SYSTEM) && messageId > 0 && messageId < 4096)
        text = AnsiString::FromUtf8(std::strerror(static_cast<int>(messageId))) + ".\r\n";
    if (text.IsEmpty() || !buffer || size == 0) return 0;
    // One byte is kept for the closing zero: a buffer of 5 takes 4 characters and the result is 4.
    // A size of 0 has already returned, so the subtraction cannot wrap.
    const DWORD n = std::min<DWORD>(size - 1, static_cast<DWORD>(text.Length()));
    std::memcpy(buffer, text.c_str(), n);
    buffer[n] = 0;
    return n;
}

void RegisterBuiltInLibrary(const char* fileName, std::initializer_list<TBuiltInEntry> entries) {
    std::lock_guard lock(LibraryMutex());
    TBuiltInLibrary* library = &LibraryNamed(fileName);
    // Only the entry points are replaced. The library object stays, so handles already given out
    // and its message function remain in force.
    library->Entries.clear();
    for (const TBuiltInEntry& e : entries) library->Entries.emplace_back(e.Name, e.Proc);
}

HMODULE LoadLibrary(const AnsiString& fileName) {
    // Must come before the lock, because the registration takes the same mutex.
    RegisterPlatformLibraries();
    std::lock_guard lock(LibraryMutex());
    // Only the file name counts, so a probe with a folder in front finds the same library.
    const AnsiString name = ExtractFileName(fileName);
    for (auto& l : Libraries())
        if (SameText(AnsiString(l->FileName), name)) return reinterpret_cast<HMODULE>(l.get());
    return nullptr;
}

FARPROC GetProcAddress(HMODULE module, const char* name) {
    if (!module || !name) return nullptr;
    std::lock_guard lock(LibraryMutex());
    for (auto& l : Libraries()) {
        // A handle that matches no entry ends in nullptr. Entry names, unlike library names, must
        // match in case.
        if (reinterpret_cast<HMODULE>(l.get()) != module) continue;
        for (const auto& [entry, proc] : l->Entries)
            if (entry == name) return proc;
    }
    return nullptr;
}

// There is no use count: the library stays loaded and its handle goes on working after this call.
BOOL FreeLibrary(HMODULE module) { return module ? TRUE : FALSE; }

UINT SetErrorMode(UINT mode) {
    std::lock_guard lock(LibraryMutex());
    // The mode is only stored, so a caller can put the returned value back later.
    const UINT previous = CurrentErrorMode;
    CurrentErrorMode = mode;
    return previous;
}
