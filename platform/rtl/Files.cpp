// Files: file and folder routines, path mapping and the atomic save over POSIX.
#include "platform/rtl/Files.h"

#include "platform/rtl/DateUtils.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <csignal>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Either character separates components, so "a\b" and "a/b" name the same path.
bool IsDelim(char c) { return c == '\\' || c == '/'; }

// Works bytewise through AnsiUpperByte, so both names must already be in code page 1251; names
// read from disk are converted first. The length test also keeps b[i] in range.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AnsiUpperByte(static_cast<unsigned char>(a[i])) != AnsiUpperByte(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

std::string OsErrorText(int error) {
    char buffer[256];
    // GNU strerror_r may return a static string instead of filling the buffer.
    const char* text = strerror_r(error, buffer, sizeof buffer);
    return AnsiString::FromUtf8(text ? text : "unknown error").str();
}

// Splits a path on "\" and "/", dropping empty components.
std::vector<std::string> SplitPath(std::string_view path) {
    // "/a//b\" gives "a" and "b". Leading and trailing separators leave no trace, so a caller that
    // cares about them has to test the text itself.
    std::vector<std::string> parts;
    std::string current;
    for (char c : path) {
        if (IsDelim(c)) {
            if (!current.empty()) parts.push_back(std::move(current));
            // A moved-from string has an unspecified value; clearing makes it a usable empty
            // string again.
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) parts.push_back(std::move(current));
    return parts;
}

// The entry of folder dir (OS path) whose name equals name (code page 1251)
// ignoring case; the first in byte order when several do.
std::optional<std::string> FindEntryIgnoringCase(const std::string& dir, const std::string& name) {
    // An empty dir stands for the working folder: OsFileName passes it for the first component of
    // a relative path.
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return std::nullopt;
    std::optional<std::string> best;
    while (dirent* e = readdir(d)) {
        std::string_view entry = e->d_name;
        if (entry == "." || entry == "..") continue;
        if (!SameName(AnsiString::FromUtf8(entry).view(), name)) continue;
        // readdir gives no fixed order, so the smallest name is kept to make the choice
        // repeatable. It is copied because entry points into the dirent, which the next readdir
        // may overwrite.
        if (!best || entry < *best) best = std::string(entry);
    }
    closedir(d);
    return best;
}

// stat follows symbolic links, so a link is judged by its target and a dangling one fails.
bool StatPath(const std::string& path, struct stat& st) { return !path.empty() && ::stat(path.c_str(), &st) == 0; }

std::mutex& ProgramNameMutex() {
    static std::mutex m;
    return m;
}
// An empty name means no override. The reference is to shared state: hold ProgramNameMutex for as
// long as it is used.
AnsiString& ProgramNameOverride() {
    static AnsiString name;
    return name;
}

// Arguments in /proc/self/cmdline each end with a NUL. "prog\0-x\0\0" gives "prog", "-x" and "",
// so empty arguments keep their index. If the file cannot be read the list is empty.
std::vector<AnsiString> CommandLine() {
    std::vector<AnsiString> args;
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t start = 0;
    while (start < all.size()) {
        std::size_t end = all.find('\0', start);
        if (end == std::string::npos) end = all.size();
        args.push_back(AnsiString::FromUtf8(std::string_view(all).substr(start, end - start)));
        start = end + 1;
    }
    return args;
}

}  // namespace

// ---------------------------------------------------------------------------

std::string OsFileName(const AnsiString& fileName) {
    // Each component keeps its spelling if it exists like that, otherwise takes that of an entry
    // differing only in case. Once one is not found, the rest is appended as given, so paths of
    // new files work too: "Docs\New.txt" with only a folder "docs" present becomes "docs/New.txt".
    const std::string& text = fileName.str();
    if (text.empty()) return std::string();
    const bool absolute = IsDelim(text.front());
    const bool trailing = IsDelim(text.back());
    std::string out = absolute ? "/" : "";
    bool resolving = true;  // stops at the first component that does not exist
    for (const std::string& part : SplitPath(text)) {
        const std::string utf8 = AnsiString(part).ToUtf8();
        std::string next = out + utf8;
        if (resolving && part != "." && part != "..") {
            struct stat st;
            // lstat rather than stat, so a dangling link counts as an existing entry and keeps its
            // place in the path.
            if (::lstat(next.c_str(), &st) != 0) {
                if (auto found = FindEntryIgnoringCase(out, part))
                    next = out + *found;
                else
                    resolving = false;
            }
        }
        // Inside the loop out is empty or ends in "/", so it serves both as the prefix of the next
        // component and as the folder to search for it.
        out = next + "/";
    }
    if (!trailing && out.size() > 1) out.pop_back();
    return out;
}

AnsiString ExtractFilePath(const AnsiString& fileName) {
    const std::string& s = fileName.str();
    // The separator stays with the path: "a/b.txt" gives "a/", and a bare name gives "". Joined
    // with the result of ExtractFileName it yields the input again.
    for (std::size_t i = s.size(); i > 0; --i)
        if (IsDelim(s[i - 1])) return AnsiString(s.substr(0, i));
    return AnsiString();
}

AnsiString ExtractFileDir(const AnsiString& fileName) {
    AnsiString path = ExtractFilePath(fileName);
    // Removes the separator but keeps a lone root: "/x/a.txt" gives "/x", while "/a.txt" gives
    // "/".
    if (path.Length() > 1) path.SetLength(path.Length() - 1);
    return path;
}

AnsiString ExtractFileName(const AnsiString& fileName) {
    const std::string& s = fileName.str();
    for (std::size_t i = s.size(); i > 0; --i)
        if (IsDelim(s[i - 1])) return AnsiString(s.substr(i));
    return fileName;
}

AnsiString ExtractFileExt(const AnsiString& fileName) {
    // Taking the name first keeps a dot in a folder name from counting. The result includes its
    // dot: "a.tar.gz" gives ".gz", and ".profile" has no extension because its only dot comes
    // first.
    const std::string name = ExtractFileName(fileName).str();
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) return AnsiString();
    return AnsiString(name.substr(dot));
}

AnsiString ChangeFileExt(const AnsiString& fileName, const AnsiString& extension) {
    // The extension is the tail of the whole path, so cutting its length is enough. The new one
    // must bring its own dot: "x.d/a" with ".b" becomes "x.d/a.b", and an empty one just removes
    // the old.
    const int extLength = ExtractFileExt(fileName).Length();
    std::string s = fileName.str();
    s.resize(s.size() - static_cast<std::size_t>(extLength));
    return AnsiString(s + extension.str());
}

AnsiString IncludeTrailingPathDelimiter(const AnsiString& path) {
    // An empty folder means the working folder; a separator would make it the root.
    if (path.IsEmpty() || IsDelim(path.str().back())) return path;
    return path + PathDelim;
}

AnsiString ExcludeTrailingPathDelimiter(const AnsiString& path) {
    std::string s = path.str();
    while (s.size() > 1 && IsDelim(s.back())) s.pop_back();
    return AnsiString(s);
}

AnsiString GetCurrentDir() {
    std::vector<char> buffer(4096);
    // ERANGE means the path did not fit, so the buffer doubles and the call is repeated. Other
    // errors, such as a working folder that was removed, give an empty string.
    while (!::getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE) return AnsiString();
        buffer.resize(buffer.size() * 2);
    }
    return AnsiString::FromUtf8(buffer.data());
}

AnsiString ExpandFileName(const AnsiString& fileName) {
    if (fileName.IsEmpty()) return AnsiString();
    // Components are resolved as text, without looking them up on disk: they need not exist, their
    // case stays, and ".." drops the component before it even if that is a symbolic link.
    // "/a/b/../c/." becomes "/a/c".
    std::string full = fileName.str();
    if (!IsDelim(full.front())) full = GetCurrentDir().str() + "/" + full;
    std::vector<std::string> kept;
    for (std::string& part : SplitPath(full)) {
        if (part == ".") continue;
        if (part == "..") {
            // A ".." at the root is dropped, as "/.." is "/".
            if (!kept.empty()) kept.pop_back();
            continue;
        }
        kept.push_back(std::move(part));
    }
    std::string out;
    for (const std::string& part : kept) out += "/" + part;
    // With nothing kept the result is the root. Otherwise a trailing separator survives only if
    // the input had one.
    if (out.empty() || IsDelim(fileName.str().back())) out += "/";
    return AnsiString(out);
}

// ---------------------------------------------------------------------------

bool FileExists(const AnsiString& fileName) {
    struct stat st;
    // Whatever is not a folder counts as a file, devices and pipes included.
    return StatPath(OsFileName(fileName), st) && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const AnsiString& name) {
    struct stat st;
    return StatPath(OsFileName(name), st) && S_ISDIR(st.st_mode);
}

bool DirectoryWritable(const AnsiString& name) {
    const std::string path = OsFileName(name);
    // Making or removing entries in a folder needs search permission as well as write permission,
    // hence both bits.
    return DirectoryExists(name) && ::access(path.c_str(), W_OK | X_OK) == 0;
}

bool CreateDir(const AnsiString& name) {
    const std::string path = OsFileName(name);
    // The umask narrows 0777. A folder that already exists makes this return false, which
    // ForceDirectories allows for.
    return !path.empty() && ::mkdir(path.c_str(), 0777) == 0;
}

bool ForceDirectories(const AnsiString& name) {
    const AnsiString dir = ExcludeTrailingPathDelimiter(name);
    if (dir.IsEmpty()) return false;
    if (DirectoryExists(dir)) return true;
    const AnsiString parent = ExtractFileDir(dir);
    // Parents come first: for "a/b/c" with only "a" present the calls go down to "a", then create
    // "b" and "c" on the way back. The test parent != dir ends the recursion at "/", which is its
    // own parent.
    if (!parent.IsEmpty() && parent != dir && !ForceDirectories(parent)) return false;
    // The second test covers a folder that another process created between the check above and
    // CreateDir.
    return CreateDir(dir) || DirectoryExists(dir);
}

bool DeleteFile(const AnsiString& fileName) {
    const std::string path = OsFileName(fileName);
    struct stat st;
    // lstat looks at the entry itself, so a symbolic link can be deleted, even one to a folder or
    // to nothing, and its target stays.
    if (path.empty() || ::lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    return ::unlink(path.c_str()) == 0;
}

bool RenameFile(const AnsiString& oldName, const AnsiString& newName) {
    const std::string from = OsFileName(oldName);
    const std::string to = OsFileName(newName);
    struct stat st;
    if (from.empty() || to.empty() || ::lstat(from.c_str(), &st) != 0) return false;
    // Like the original platform, a rename never replaces an existing file,
    // unless it is the same file under a differently cased name.
    struct stat target;
    if (::lstat(to.c_str(), &target) == 0 && !(target.st_dev == st.st_dev && target.st_ino == st.st_ino)) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

// A failure returns nullopt with an errno value in errorCode, which may be null; success sets it
// to 0. That tells an empty file from an unreadable one.
std::optional<std::string> ReadFileBytes(const AnsiString& fileName, int* errorCode, std::size_t maxBytes) {
    auto fail = [&](int error) -> std::optional<std::string> {
        if (errorCode) *errorCode = error;
        return std::nullopt;
    };
    const std::string path = OsFileName(fileName);
    if (path.empty()) return fail(ENOENT);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail(errno);
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Saved first because close may change errno.
            const int error = errno;
            ::close(fd);
            return fail(error);
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
        // Checked after each block, so a file of exactly maxBytes passes and at most one buffer
        // beyond the limit is held. The size is not asked for in advance, as a file may grow while
        // it is read.
        if (bytes.size() > maxBytes) {
            ::close(fd);
            return fail(EFBIG);
        }
    }
    ::close(fd);
    if (errorCode) *errorCode = 0;
    return bytes;
}

// ---------------------------------------------------------------------------

struct TSearchState {
    // A sorted snapshot taken by FindFirst; later changes in the folder do not show. Next is the
    // index of the entry FindNext hands out next. Records sharing one FindHandle share this
    // position.
    std::vector<TSearchRec> Found;
    std::size_t Next = 0;
};

bool MatchesMask(const AnsiString& name, const AnsiString& mask) {
    const std::string& n = name.str();
    std::string m = mask.str();
    if (m == "*.*") m = "*";  // every name, with or without an extension
    // starM is the position of the last "*" and starN the place in the name where its match ends.
    // On a mismatch that star takes one more character and matching resumes after it. For "aab"
    // and "*ab", "b" fails against the second "a", so the star takes the first "a" and "ab" then
    // fits.
    std::size_t ni = 0, mi = 0, starM = std::string::npos, starN = 0;
    while (ni < n.size()) {
        // The star is tested before literal characters, so a "*" in the name cannot use it up as
        // an ordinary match.
        if (mi < m.size() && m[mi] == '*') {
            starM = mi++;
            starN = ni;
        } else if (mi < m.size() &&
                   (m[mi] == '?' || AnsiUpperByte(static_cast<unsigned char>(m[mi])) ==
                                        AnsiUpperByte(static_cast<unsigned char>(n[ni])))) {
            ++mi;
            ++ni;
        } else if (starM != std::string::npos) {
            mi = starM + 1;
            ni = ++starN;
        } else {
            return false;
        }
    }
    while (mi < m.size() && m[mi] == '*') ++mi;
    // The name is used up, so whatever is left of the mask would need more characters: "a?" does
    // not match "a".
    return mi == m.size();
}

int FindFirst(const AnsiString& path, int attr, TSearchRec& rec) {
    (void)attr;  // only regular files are ever listed
    // Drops an earlier search first, so that after an error return FindNext has nothing old to
    // continue.
    FindClose(rec);
    const AnsiString folder = ExtractFilePath(path);
    // Wildcards work only in the last component. A path ending in a separator gives an empty mask,
    // which matches no entry, and the result is 2.
    const AnsiString mask = ExtractFileName(path);
    const std::string dir = folder.IsEmpty() ? std::string(".") : OsFileName(folder);
    DIR* d = ::opendir(dir.c_str());
    if (!d) return 3;  // the folder does not exist
    auto state = std::make_shared<TSearchState>();
    while (dirent* e = ::readdir(d)) {
        const std::string entry = e->d_name;
        if (entry == "." || entry == "..") continue;
        const AnsiString name = AnsiString::FromUtf8(entry);
        if (!MatchesMask(name, mask)) continue;
        struct stat st;
        const std::string full = dir + (dir.back() == '/' ? "" : "/") + entry;
        // stat follows links, so a link to a regular file is listed with the target's size and
        // time. An entry that vanished since readdir is skipped.
        if (::stat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        TSearchRec found;
        found.Name = name;
        found.Size = static_cast<Int64>(st.st_size);
        found.Attr = faArchive | (::access(full.c_str(), W_OK) == 0 ? 0 : faReadOnly);
        std::tm local {};
        const std::time_t seconds = st.st_mtime;
        // tm counts years from 1900 and months from 0. A leap second may show as 60 and is capped,
        // since EncodeDateTime raises on invalid parts. If the conversion fails, TimeStamp keeps
        // its initial value.
        if (::localtime_r(&seconds, &local))
            found.TimeStamp = EncodeDateTime(static_cast<Word>(local.tm_year + 1900), static_cast<Word>(local.tm_mon + 1),
                                             static_cast<Word>(local.tm_mday), static_cast<Word>(local.tm_hour),
                                             static_cast<Word>(local.tm_min), static_cast<Word>(std::min(local.tm_sec, 59)), 0);
        state->Found.push_back(std::move(found));
    }
    ::closedir(d);
    // readdir has no set order. Sorting by byte value makes the listing repeatable, with "B"
    // before "a".
    std::sort(state->Found.begin(), state->Found.end(),
              [](const TSearchRec& a, const TSearchRec& b) { return a.Name.str() < b.Name.str(); });
    if (state->Found.empty()) return 2;  // nothing matches
    rec.FindHandle = state;
    return FindNext(rec);
}

int FindNext(TSearchRec& rec) {
    const std::shared_ptr<TSearchState> state = rec.FindHandle;
    if (!state || state->Next >= state->Found.size()) return 18;  // no more files
    const TSearchRec& found = state->Found[state->Next++];
    // Copied field by field because the stored records have no FindHandle: assigning the whole
    // record would end the search.
    rec.Name = found.Name;
    rec.Size = found.Size;
    rec.Attr = found.Attr;
    rec.TimeStamp = found.TimeStamp;
    return 0;
}

void FindClose(TSearchRec& rec) { rec.FindHandle.reset(); }

// ---------------------------------------------------------------------------

int ParamCount() {
    const std::size_t n = CommandLine().size();
    // The program name is not counted, and an unreadable command line gives 0 rather than -1.
    return n > 0 ? static_cast<int>(n) - 1 : 0;
}

AnsiString ParamStr(int index) {
    // Index 0 goes through ProgramFileName, so a name set with SetProgramFileName shows here too
    // instead of the first argument.
    if (index == 0) return ProgramFileName();
    const std::vector<AnsiString> args = CommandLine();
    if (index < 0 || static_cast<std::size_t>(index) >= args.size()) return AnsiString();
    return args[static_cast<std::size_t>(index)];
}

AnsiString ProgramFileName() {
    {
        std::lock_guard lock(ProgramNameMutex());
        // The copy to return is made while the lock is still held.
        if (!ProgramNameOverride().IsEmpty()) return ProgramNameOverride();
    }
    std::vector<char> buffer(4096);
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0) return AnsiString();
    // readlink does not terminate its result, so the length must come from n.
    return AnsiString::FromUtf8(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
}

AnsiString ProgramFolder() { return ExtractFileDir(ProgramFileName()); }

void SetProgramFileName(const AnsiString& fileName) {
    std::lock_guard lock(ProgramNameMutex());
    // Stored as an absolute path, so a later change of working folder does not move it. An empty
    // name restores the name of the running program.
    ProgramNameOverride() = fileName.IsEmpty() ? AnsiString() : ExpandFileName(fileName);
}

AnsiString UserConfigFolder() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    // A relative XDG_CONFIG_HOME is ignored. The folder is only named here, not created.
    if (xdg && *xdg == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home && *home ? home : "/tmp") + "/.config";
    }
    return AnsiString::FromUtf8(base) + "/kw4170";
}

namespace {
std::string& TempFolderPath() {
    static std::string path;
    return path;
}
void RemoveTempFolder() {
    std::error_code ignored;
    // The error_code overload reports failures without throwing; an exception leaving an exit
    // handler would terminate the program.
    if (!TempFolderPath().empty()) std::filesystem::remove_all(TempFolderPath(), ignored);
}

std::string TempBase() {
    const char* base = std::getenv("TMPDIR");
    return base && *base == '/' ? base : "/tmp";
}

// The pid in "kw4170-<pid>-XXXXXX", or -1 for any other name.
long TempFolderOwner(std::string_view name) {
    constexpr std::string_view prefix = "kw4170-";
    constexpr std::size_t random = 6;
    // The shortest name has the prefix, one digit, a dash and six characters, 7 + 1 + 1 + 6 = 15.
    // The check also keeps the subtraction below from wrapping. "kw4170-812-aB3xYz" gives 812.
    if (name.size() < prefix.size() + 1 + 1 + random || name.substr(0, prefix.size()) != prefix) return -1;
    name.remove_prefix(prefix.size());
    for (char c : name.substr(name.size() - random))
        if (!std::isalnum(static_cast<unsigned char>(c))) return -1;
    name.remove_suffix(random);
    if (name.back() != '-') return -1;
    name.remove_suffix(1);
    if (name.empty() || name.size() > 10) return -1;
    long pid = 0;
    for (char c : name) {
        if (c < '0' || c > '9') return -1;
        pid = pid * 10 + (c - '0');
    }
    return pid;
}
}  // namespace

void RemoveStaleTempFolders() {
    const std::string base = TempBase();
    DIR* d = ::opendir(base.c_str());
    if (!d) return;
    const long self = static_cast<long>(::getpid());
    std::vector<std::string> stale;
    while (const dirent* e = ::readdir(d)) {
        const long pid = TempFolderOwner(e->d_name);
        // Zero must not reach kill, where it means the caller's whole process group.
        if (pid <= 0 || pid == self) continue;
        // Signal 0 sends nothing and only tests for the process. ESRCH alone proves that it has
        // gone; EPERM, for one, means a live process of another user. A reused pid merely keeps
        // the folder for a later pass.
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        stale.emplace_back(e->d_name);
    }
    ::closedir(d);
    // Removal waits until the listing is closed, so the folder does not change while it is being
    // read.
    for (const std::string& name : stale) {
        const std::string path = base + "/" + name;
        struct stat st;
        // Only real folders of this user: a link or someone else's folder stays.
        if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) continue;
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
}

AnsiString PrivateTempFolder() {
    static std::mutex m;
    // The lock covers the test and the creation, so threads calling at once share one folder.
    std::lock_guard lock(m);
    if (TempFolderPath().empty()) {
        // A killed program could not remove its folder: the first one made
        // after it removes the folders whose process has gone.
        RemoveStaleTempFolders();
        // mkdtemp writes the final name over the X characters in place. The layout has to agree
        // with TempFolderOwner, or stale folders would no longer be recognised.
        std::string pattern = TempBase() + "/kw4170-" + std::to_string(::getpid()) + "-XXXXXX";
        if (!::mkdtemp(pattern.data())) return AnsiString();  // mkdtemp makes it owner-only
        // Set only after success, so a failed attempt is tried again on the next call.
        TempFolderPath() = pattern;
        // Registered after the static string in TempFolderPath was constructed. Exit runs these in
        // reverse order, so the handler still finds the string alive.
        std::atexit(RemoveTempFolder);
    }
    return AnsiString::FromUtf8(TempFolderPath());
}

// ---------------------------------------------------------------------------

namespace {
std::string UniqueSuffix() {
    // Two calls within the same clock tick still get different values through the counter.
    static std::atomic<unsigned> counter {0};
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    const unsigned long long mix = static_cast<unsigned long long>(ticks) * 6364136223846793005ULL +
                                   (static_cast<unsigned long long>(::getpid()) << 20) + counter.fetch_add(1);
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string s;
    unsigned long long v = mix;
    // Takes eight base 36 digits, lowest first. Length and alphabet must match what TempFileOwner
    // accepts. A clash is possible but harmless, as the writer opens with O_EXCL and tries another
    // name.
    for (int i = 0; i < 8; ++i) {
        s += digits[v % 36];
        v /= 36;
    }
    return s;
}
constexpr std::size_t WriteBufferLimit = 64 * 1024;

// Temporary files are named "." + target + "." + pid + "-" + 8 letters + ".tmp",
// so a later save can tell whose they are. The pid of one of our temporary file
// names, or -1 for any other name.
long TempFileOwner(std::string_view name) {
    constexpr std::string_view ext = ".tmp";
    constexpr std::size_t suffix = 8;
    // At least 17 characters: the leading dot, one of the target, a dot, one digit, a dash, 8 and
    // 4. The name is then taken apart from its end, since the target may itself hold dots and
    // dashes: ".my-doc.v2.txt.812-0a1b2c3d.tmp" gives 812.
    if (name.size() < 1 + 1 + 1 + 1 + 1 + suffix + ext.size() || name.front() != '.') return -1;
    if (name.substr(name.size() - ext.size()) != ext) return -1;
    name.remove_suffix(ext.size());
    for (char c : name.substr(name.size() - suffix))
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'))) return -1;
    name.remove_suffix(suffix);
    if (name.back() != '-') return -1;
    name.remove_suffix(1);
    std::size_t digits = 0;
    while (digits < name.size() && digits < 10 && name[name.size() - 1 - digits] >= '0' &&
           name[name.size() - 1 - digits] <= '9')
        ++digits;
    // The scan stops after ten digits, so a longer number has a digit where the dot should be and
    // is rejected. This also bounds the sum below.
    if (digits == 0 || name.size() < digits + 2 || name[name.size() - 1 - digits] != '.') return -1;
    long pid = 0;
    for (char c : name.substr(name.size() - digits)) pid = pid * 10 + (c - '0');
    return pid;
}

// A save that was killed midway leaves its temporary file behind; the next
// save to the folder removes those whose process has gone. Files of a live
// process (another save in progress) and names of other programs stay.
void RemoveStaleTempFiles(const std::string& dir) {
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return;
    const long self = static_cast<long>(::getpid());
    std::vector<std::string> stale;
    while (const dirent* e = ::readdir(d)) {
        const long pid = TempFileOwner(e->d_name);
        // Files of this process are left alone, as another writer in it may still be at work.
        if (pid <= 0 || pid == self) continue;
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        stale.emplace_back(e->d_name);
    }
    ::closedir(d);
    for (const std::string& name : stale) {
        struct stat st;
        // dir must be empty or end in "/", as Commit passes it.
        const std::string path = dir + name;
        // Only plain files: a link or folder of that name is not ours to remove.
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(path.c_str());
    }
}
}  // namespace

namespace {
// Where a chain of symbolic links ends when its last target does not exist:
// relative targets are taken from the folder of the link that names them.
// "" for a chain that loops or a link that cannot be read.
std::string DanglingLinkTarget(std::string path) {
    // The hop limit ends a chain of links that leads back to itself.
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        std::string target(static_cast<std::size_t>(PATH_MAX), '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        // readlink cuts silently, so a result that fills the buffer may be incomplete and counts
        // as unreadable.
        if (n <= 0 || static_cast<std::size_t>(n) >= target.size()) return std::string();
        target.resize(static_cast<std::size_t>(n));
        if (target.front() != '/') {
            const std::size_t slash = path.rfind('/');
            // "/a/link" pointing to "../b/f" becomes "/a/../b/f"; the system resolves the ".."
            // when the path is used.
            target = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + target;
        }
        path = std::move(target);
    }
    return std::string();
}
}  // namespace

TAtomicFileWriter::TAtomicFileWriter(const AnsiString& fileName) : FFileName(fileName) {
    // The target is settled before anything is created. A constructor that throws gets no
    // destructor call, so cleanup here depends on Fail calling Discard itself.
    FTargetPath = OsFileName(fileName);
    if (FTargetPath.empty() || FTargetPath.back() == '/') Fail("create", ENOENT);
    struct stat link;
    if (::lstat(FTargetPath.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        // The later rename would replace the link itself, so the path is switched to the file
        // behind it. realpath allocates its result with malloc, hence the free.
        if (char* real = ::realpath(FTargetPath.c_str(), nullptr)) {
            FTargetPath = real;
            std::free(real);
        } else {
            // A link to a file not made yet: the file is made where the link
            // points, as an editor saving through it does; the link stays.
            FTargetPath = DanglingLinkTarget(FTargetPath);
            if (FTargetPath.empty()) Fail("create", ELOOP);
        }
    }
    struct stat old;
    const bool exists = ::stat(FTargetPath.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode)) Fail("create", EISDIR);
    // A read-only file is refused as a read-only folder would refuse it,
    // rather than replaced behind its owner's back.
    if (exists && ::faccessat(AT_FDCWD, FTargetPath.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES) Fail("create", EACCES);

    const std::size_t slash = FTargetPath.rfind('/');
    // The temporary file goes into the target's own folder, because rename cannot cross file
    // systems.
    const std::string dir = slash == std::string::npos ? std::string() : FTargetPath.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? FTargetPath : FTargetPath.substr(slash + 1);
    for (int attempt = 0; attempt < 100 && FFd < 0; ++attempt) {
        FTempPath = dir + "." + base + "." + std::to_string(::getpid()) + "-" + UniqueSuffix() + ".tmp";
        // O_EXCL refuses any existing name, links included, so no other file is opened or cut
        // short. Only EEXIST leads to another name; other errors would repeat.
        FFd = ::open(FTempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (FFd < 0 && errno != EEXIST) {
            const int error = errno;
            // Cleared before Fail, since Discard would otherwise unlink a path this writer did not
            // create.
            FTempPath.clear();
            Fail("create", error);
        }
    }
    if (FFd < 0) {
        FTempPath.clear();
        Fail("create", EEXIST);
    }
    // The replaced file keeps its permissions.
    if (exists) (void)::fchmod(FFd, old.st_mode & 07777);
}

TAtomicFileWriter::~TAtomicFileWriter() { Discard(); }

// Can run repeatedly: each resource is marked as gone once released. After a successful Commit
// both marks are set, so the destructor removes nothing.
void TAtomicFileWriter::Discard() {
    FBuffer.clear();
    if (FFd >= 0) ::close(FFd);
    FFd = -1;
    if (!FTempPath.empty()) ::unlink(FTempPath.c_str());
    FTempPath.clear();
}

void TAtomicFileWriter::Fail(const char* what, int error) {
    // The error arrives by value because the close and unlink in Discard may change errno. The
    // call always ends in an exception, and callers rely on it not returning.
    Discard();
    EInOutError e(AnsiString("Cannot ") + what + " file \"" + FFileName + "\": " + AnsiString(OsErrorText(error)));
    e.ErrorCode = error;
    throw e;
}

void TAtomicFileWriter::Write(const void* data, std::size_t count) {
    // After Discard or Commit there is no descriptor, so further writes raise instead of being
    // lost.
    if (FFd < 0) Fail("write", EBADF);
    FBuffer.append(static_cast<const char*>(data), count);
    if (FBuffer.size() >= WriteBufferLimit) Flush();
}

void TAtomicFileWriter::WriteText(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t nl = text.find('\n', start);
        if (nl == std::string_view::npos) {
            Write(text.substr(start));
            break;
        }
        // Ends every line with CR LF without doubling a CR already there: "a\nb\r\nc" is written
        // as "a\r\nb\r\nc". Text without a final line break gets none. A CR is recognised only if
        // it is in the same call as its LF.
        const bool hasCr = nl > 0 && text[nl - 1] == '\r';
        Write(text.substr(start, nl - start - (hasCr ? 1 : 0)));
        Write("\r\n");
        start = nl + 1;
    }
}

void TAtomicFileWriter::Flush() {
    std::size_t done = 0;
    while (done < FBuffer.size()) {
        // write may take only part of the data, so the loop goes on from done until the buffer is
        // out.
        const ssize_t n = ::write(FFd, FBuffer.data() + done, FBuffer.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail("write", errno);
        }
        // Zero bytes for a non-empty request would otherwise loop for ever.
        if (n == 0) Fail("write", EIO);
        done += static_cast<std::size_t>(n);
    }
    FBuffer.clear();
}

void TAtomicFileWriter::Commit() {
    if (FFd < 0) Fail("write", EBADF);
    Flush();
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // incomplete contents. EINVAL means the file does not support syncing and is tolerated.
    if (::fsync(FFd) != 0 && errno != EINVAL) Fail("write", errno);
    const int fd = FFd;
    // Given up before close, so that Discard, reached through Fail, does not close the same number
    // again.
    FFd = -1;
    if (::close(fd) != 0 && errno != EINTR) Fail("write", errno);
    // Replaces the target in one step: readers see the old file or the complete new one. On
    // failure FTempPath is still set, so Fail removes the temporary file and the target stays as
    // it was.
    if (::rename(FTempPath.c_str(), FTargetPath.c_str()) != 0) Fail("write", errno);
    // The temporary name no longer exists, so Discard must not try to unlink it.
    FTempPath.clear();
    const std::size_t slash = FTargetPath.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : FTargetPath.substr(0, slash + 1);
    RemoveStaleTempFiles(folder);
    // Make the rename itself durable; a failure here leaves a complete file.
    const std::string dir = folder.empty() ? std::string(".") : folder;
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        (void)::fsync(dirFd);
        ::close(dirFd);
    }
}

void SaveFileAtomically(const AnsiString& fileName, std::string_view bytes) {
    // If a step raises, the temporary file is removed and an existing target keeps its old
    // contents.
    TAtomicFileWriter writer(fileName);
    writer.Write(bytes);
    writer.Commit();
}
