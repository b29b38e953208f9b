// Registry: the key tree kept as a text file. Each key is a "[ROOT\path]" line
// followed by its values, one "type name=data" line each; names and text data
// keep their code page 1251 bytes with control characters and the delimiters
// "%", "=", "[" and "]" written as %XX; integers are decimal, binary data hex.
#include "platform/rtl/Registry.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/AsciiText.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <deque>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <unordered_map>
#include <vector>

namespace {

// Indexed by RootIndex, so the order must follow the numeric order of the HKEY_ constants from
// HKEY_CLASSES_ROOT on. The names are also written to the file, and Parse accepts only this exact
// spelling.
constexpr const char* RootNames[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER",     "HKEY_LOCAL_MACHINE", "HKEY_USERS",
                                     "HKEY_PERFORMANCE_DATA", "HKEY_CURRENT_CONFIG", "HKEY_DYN_DATA"};
constexpr int RootCount = 7;
// Parse does not check this line: it stands before the first key, where lines are skipped.
constexpr const char* FileHeader = "KW4170 registry 1";
// Keys below a root may nest this deep (the system's own limit). A deeper key
// in the file is skipped with its values, as other lines that do not read are;
// creating one fails.
constexpr std::size_t MaxKeyDepth = 512;

// Data holds the value's raw bytes whatever the type: text as its code page 1251 bytes, an integer
// as four bytes with the lowest first, a float as the bytes of a double under rdBinary.
struct TRegValue {
    std::string Name;
    TRegDataType Type = rdUnknown;
    std::string Data;
};

// Subkeys in a deque: reading the file hands out references to keys while
// their siblings are still being added.
struct TRegNode {
    std::string Name;
    std::deque<TRegNode> Keys;
    // In the order written. Names are unique ignoring case, which SetValue keeps while the file is
    // read and WriteRaw afterwards.
    std::vector<TRegValue> Values;
};

struct TRegTree {
    TRegNode Roots[RootCount];
};

using AsciiText::FoldAscii;

// The hash key of TParseIndex. It must fold exactly as SameName does, or a name indexed while
// reading would not be the one found later.
std::string FoldedName(std::string_view name) {
    std::string out(name);
    for (char& c : out) c = FoldAscii(c);
    return out;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    return true;
}

bool LessName(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // Compared as unsigned bytes, so the code page 1251 letters from 0x80 up sort after ASCII
        // whether or not char is signed.
        return static_cast<unsigned char>(FoldAscii(x)) < static_cast<unsigned char>(FoldAscii(y));
    });
}

int RootIndex(HKEY root) {
    // Taken in signed 64 bits, so a handle below HKEY_CLASSES_ROOT gives a negative index instead
    // of a wrapped one.
    const std::int64_t i = static_cast<std::int64_t>(root) - static_cast<std::int64_t>(HKEY_CLASSES_ROOT);
    return (i >= 0 && i < RootCount) ? static_cast<int>(i) : -1;
}

// Empty pieces are dropped, so leading, doubled and trailing backslashes do not matter:
// "\Soft\\App\" gives "Soft" and "App". A path without names gives an empty list, which stands for
// the root itself.
std::vector<std::string> SplitKey(std::string_view path) {
    std::vector<std::string> parts;
    std::string current;
    for (char c : path) {
        if (c == '\\') {
            if (!current.empty()) parts.push_back(std::move(current));
            // A moved-from string has unspecified content, so it is cleared before the next name
            // is collected.
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) parts.push_back(std::move(current));
    return parts;
}

// Gives the path without a leading backslash; JoinKey(SplitKey(path)) is therefore the normal form
// in which paths are kept and compared.
std::string JoinKey(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : "\\") + p;
    return out;
}

// ---------------------------------------------------------------------------
// The file text.

const char HexDigitChars[] = "0123456789ABCDEF";

using AsciiText::HexValue;

// Keeps a name or text on one line and free of the characters Parse splits on: "50%=[x]" becomes
// "50%25%3D%5Bx%5D". A space needs no escape, since the type word ends at the first space of the
// line and later ones belong to the name. The backslash stays too, as it separates keys in a path.
std::string Escape(std::string_view s) {
    std::string out;
    for (char c : s) {
        // Unsigned, because a negative char would count as a control character and give a negative
        // index into the digits.
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F || c == '%' || c == '=' || c == '[' || c == ']') {
            out += '%';
            out += HexDigitChars[b >> 4];
            out += HexDigitChars[b & 15];
        } else {
            out += c;
        }
    }
    return out;
}

std::string Unescape(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // A "%" without two hex digits after it stays as it is. The text is decoded in one pass,
        // so "%2541" gives "%41" and not "A".
        if (s[i] == '%' && i + 2 < s.size() && HexValue(s[i + 1]) >= 0 && HexValue(s[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(s[i + 1]) * 16 + HexValue(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

std::string ToHex(std::string_view bytes) {
    std::string out;
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        out += HexDigitChars[b >> 4];
        out += HexDigitChars[b & 15];
    }
    return out;
}

// An odd length or a character that is no hex digit refuses the whole text. Empty text is valid
// and gives a value of no bytes.
std::optional<std::string> FromHex(std::string_view text) {
    if (text.size() % 2 != 0) return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int hi = HexValue(text[i]), lo = HexValue(text[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
    }
    return out;
}

std::string IntegerBytes(std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    std::string b(4, '\0');
    // Shifting fixes the order on every machine: 258 is stored as 02 01 00 00.
    for (int i = 0; i < 4; ++i) b[static_cast<std::size_t>(i)] = static_cast<char>((u >> (8 * i)) & 0xFF);
    return b;
}

std::int32_t IntegerFromBytes(const std::string& b) {
    std::uint32_t u = 0;
    // Bytes missing from a short value count as zero, and bytes past the fourth are ignored.
    for (std::size_t i = 0; i < 4 && i < b.size(); ++i) u |= static_cast<std::uint32_t>(static_cast<unsigned char>(b[i])) << (8 * i);
    return static_cast<std::int32_t>(u);
}

// These words are what Parse recognises at the start of a value line; a word changed here has to
// change there, or stored values are skipped on the next read.
const char* TypeWord(TRegDataType type) {
    switch (type) {
    case rdString: return "string";
    case rdExpandString: return "expand";
    case rdInteger: return "integer";
    case rdBinary: return "binary";
    default: return "unknown";
    }
}

// Returns the first subkey of that name ignoring case. With create a missing one is appended in
// the spelling given; appending to a deque leaves references to the siblings valid.
TRegNode* Child(TRegNode& node, std::string_view name, bool create) {
    for (TRegNode& k : node.Keys)
        if (SameName(k.Name, name)) return &k;
    if (!create) return nullptr;
    node.Keys.push_back(TRegNode {std::string(name), {}, {}});
    return &node.Keys.back();
}

// Why the last store operation of this thread failed; TRegistry hands it on.
struct TRegFailure {
    // An errno value; 0 means no reason was noted, which OpenKeyReadOnly relies on to tell a
    // missing key from a store that could not be read.
    int Code = 0;
    AnsiString Message;
};
// One per thread, so the reason survives until the calling method copies it into its TRegistry
// object, whatever other threads do.
thread_local TRegFailure LastFailure;

void NoteFailure(int code, const AnsiString& message) { LastFailure = TRegFailure{code, message}; }

// Walks from the root, one name a level; an empty path gives the root's own node. The root and
// depth are checked before anything is created, so a refused path leaves the tree unchanged. A
// name that is missing returns null without noting a reason. The pointer holds only under the
// store lock, until the tree is read again or a key erased.
TRegNode* FindNode(TRegTree& tree, HKEY root, const std::vector<std::string>& path, bool create) {
    const int r = RootIndex(root);
    if (r < 0) {
        NoteFailure(EINVAL, "Invalid root key");
        return nullptr;
    }
    if (path.size() > MaxKeyDepth) {
        NoteFailure(ENAMETOOLONG, "Key \"" + AnsiString(JoinKey(path)) + "\" is nested deeper than " +
                                      IntToStr(static_cast<int>(MaxKeyDepth)) + " levels");
        return nullptr;
    }
    TRegNode* node = &tree.Roots[r];
    for (const std::string& part : path) {
        node = Child(*node, part, create);
        if (!node) return nullptr;
    }
    return node;
}

TRegValue* FindValue(TRegNode& node, std::string_view name) {
    for (TRegValue& v : node.Values)
        if (SameName(v.Name, name)) return &v;
    return nullptr;
}

// Accepts an optional "-" and digits, nothing else: no blanks, no "+". Empty text, a lone "-" and
// values outside 32 bits give nullopt.
std::optional<std::int32_t> ParseInt(std::string_view s) {
    if (s.empty()) return std::nullopt;
    bool negative = false;
    std::size_t i = 0;
    if (s[0] == '-') {
        negative = true;
        i = 1;
    }
    if (i == s.size()) return std::nullopt;
    std::int64_t v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return std::nullopt;
        v = v * 10 + (s[i] - '0');
        // Checked at each digit, so v cannot overflow however long the text is. 2147483648 is let
        // through here because it is valid after a "-"; without the sign the test after the loop
        // refuses it.
        if (v > 2147483648LL) return std::nullopt;
    }
    if (negative) v = -v;
    if (v > 2147483647LL) return std::nullopt;
    return static_cast<std::int32_t>(v);
}

// The file is read in one pass whatever its shape: subkeys and values are found
// by their folded names in hash indexes, not by walking their siblings.
class TParseIndex {
public:
    TRegNode* Child(TRegNode& node, const std::string& name) {
        // Nodes are identified by address. That holds because keys are only appended while the
        // file is read, and a deque does not move its elements then.
        auto& keys = FKeys[&node];
        // The position stored is the one the new subkey is about to take, so the size has to be
        // read before the append.
        const auto [it, added] = keys.try_emplace(FoldedName(name), node.Keys.size());
        if (added) node.Keys.push_back(TRegNode{name, {}, {}});
        return &node.Keys[it->second];
    }
    void SetValue(TRegNode& node, TRegValue value) {
        auto& values = FValues[&node];
        // When a name occurs twice in a key, the later line replaces the earlier one but keeps its
        // place in the order.
        const auto [it, added] = values.try_emplace(FoldedName(value.Name), node.Values.size());
        if (added)
            node.Values.push_back(std::move(value));
        else
            node.Values[it->second] = std::move(value);
    }

private:
    std::unordered_map<const TRegNode*, std::unordered_map<std::string, std::size_t>> FKeys, FValues;
};

// Reading does not fail: a line that makes no sense is skipped and the rest is kept. Empty text
// gives the named roots with nothing below them, which is how a missing store looks.
TRegTree Parse(const std::string& text) {
    TRegTree tree;
    for (int i = 0; i < RootCount; ++i) tree.Roots[i].Name = RootNames[i];
    TParseIndex index;
    TRegNode* current = nullptr;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // The last line counts even without a line break.
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        if (line.front() == '[') {
            // Reset before the header is judged, so values under a header that is refused are
            // dropped and do not land in the previous key.
            current = nullptr;
            if (line.back() != ']') continue;
            // The closing bracket is cut off before unescaping, so a "%5D" in a name cannot be
            // taken for it. The line has at least two characters here, as a lone "[" fails the
            // test above.
            const std::vector<std::string> parts = SplitKey(Unescape(line.substr(1, line.size() - 2)));
            // The first part is the root's name and does not count toward the depth.
            if (parts.empty() || parts.size() - 1 > MaxKeyDepth) continue;
            // With an unknown root name current stays null, and the lines that follow are skipped
            // up to the next header.
            for (int r = 0; r < RootCount; ++r) {
                if (parts[0] != RootNames[r]) continue;
                current = &tree.Roots[r];
                for (std::size_t p = 1; p < parts.size(); ++p) current = index.Child(*current, parts[p]);
            }
            continue;
        }
        const std::size_t space = line.find(' ');
        const std::size_t eq = line.find('=');
        // The type word must end before the "=", so "string=a b" is no value line. Only the first
        // "=" separates; later ones stay in the data. "string =x" is accepted and sets the value
        // with the empty name.
        if (!current || space == std::string_view::npos || eq == std::string_view::npos || eq < space) continue;
        const std::string_view type = line.substr(0, space);
        TRegValue value;
        value.Name = Unescape(line.substr(space + 1, eq - space - 1));
        const std::string_view data = line.substr(eq + 1);
        if (type == "string" || type == "expand") {
            value.Type = type == "string" ? rdString : rdExpandString;
            value.Data = Unescape(data);
        } else if (type == "integer") {
            const auto v = ParseInt(data);
            if (!v) continue;
            value.Type = rdInteger;
            value.Data = IntegerBytes(*v);
        } else if (type == "binary" || type == "unknown") {
            auto bytes = FromHex(data);
            if (!bytes) continue;
            value.Type = type == "binary" ? rdBinary : rdUnknown;
            value.Data = std::move(*bytes);
        } else {
            continue;
        }
        index.SetValue(*current, std::move(value));
    }
    return tree;
}

// Writes what Parse reads back to the same type and bytes. Types other than text and integer go
// out as hex, so their bytes survive even where the type is unknown.
void PrintValues(const TRegNode& node, std::string& out) {
    for (const TRegValue& v : node.Values) {
        out += TypeWord(v.Type);
        out += ' ';
        out += Escape(v.Name);
        out += '=';
        switch (v.Type) {
        case rdString:
        case rdExpandString: out += Escape(v.Data); break;
        case rdInteger: out += std::to_string(IntegerFromBytes(v.Data)); break;
        default: out += ToHex(v.Data); break;
        }
        out += "\r\n";
    }
}

// One root and its keys, depth first in the tree's order. Iterative, with one
// escaped path grown and cut back as the walk goes down and up, so the depth
// of the tree costs neither stack nor a path rebuilt at every level.
void PrintRoot(const TRegNode& root, std::string& out) {
    std::string path = Escape(root.Name);
    // A root gets a line only for its own values, because Parse knows the roots already. Other
    // keys get theirs even when empty; without it an empty key would be lost on saving.
    if (!root.Values.empty()) {
        out += "[" + path + "]\r\n";
        PrintValues(root, out);
    }
    struct TLevel {
        const TRegNode* Node;
        std::size_t Next;        // the child to print next
        std::size_t PathLength;  // of the node's own path
    };
    std::vector<TLevel> stack{{&root, 0, path.size()}};
    while (!stack.empty()) {
        TLevel& top = stack.back();
        if (top.Next == top.Node->Keys.size()) {
            stack.pop_back();
            continue;
        }
        // Next moves on before the push below, which may reallocate the stack and leave top
        // dangling. key refers into the tree and stays valid.
        const TRegNode& key = top.Node->Keys[top.Next++];
        // Cuts off whatever the last branch left: after "HKEY_USERS\A\B" the root's next subkey C
        // starts again from "HKEY_USERS" and gives "HKEY_USERS\C".
        path.resize(top.PathLength);
        path += '\\';
        path += Escape(key.Name);
        out += '[';
        out += path;
        out += "]\r\n";
        PrintValues(key, out);
        stack.push_back({&key, 0, path.size()});
    }
}

// Guards the cache and the file name override. It is recursive because methods that hold it call
// RegistryFileName, which locks it again.
std::recursive_mutex& StoreMutex() {
    static std::recursive_mutex m;
    return m;
}

// Empty means the default place in the user's configuration folder. Read and set under StoreMutex.
AnsiString& FileNameOverride() {
    static AnsiString name;
    return name;
}

// The nearest folder on the store's path that is a file, "" when none: the
// reason nothing can be read or made below it.
std::string FileInPlaceOfFolder(const AnsiString& fileName) {
    std::string path = OsFileName(ExtractFileDir(fileName));
    while (path.size() > 1) {
        struct stat st;
        // stat fails for names below a file, so the walk climbs until something exists. With
        // "/a/b" a file, "/a/b/c" fails and "/a/b" is returned; if the first thing found is a
        // folder, nothing is in the way.
        if (::stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? std::string() : path;
        const std::size_t slash = path.rfind('/');
        if (slash == std::string::npos) break;
        // Keeps the "/" of a path directly below the root; the loop then ends on the length.
        path.resize(slash == 0 ? 1 : slash);
    }
    return std::string();
}

AnsiString FolderIsAFile(const std::string& path) {
    return " (\"" + AnsiString::FromUtf8(path) + "\" is a file, not a folder)";
}

void NoteReadFailure(int error) {
    AnsiString message = "Cannot read file \"" + RegistryFileName() + "\": " +
                         AnsiString::FromUtf8(std::generic_category().message(error));
    if (error == ENOTDIR) {
        const std::string blocker = FileInPlaceOfFolder(RegistryFileName());
        if (!blocker.empty()) message += FolderIsAFile(blocker);
    }
    NoteFailure(error, message);
}

// What the store file was when it was last read or written: while it stays
// the same, the tree in memory is the store and the file is not read again.
struct TFileStamp {
    bool Exists = false;
    dev_t Device = 0;
    // Tells a file put in the place of another apart, even when size and times agree.
    ino_t Inode = 0;
    off_t Size = 0;
    // Changed is the inode's change time. It moves even when a program sets the modification time
    // back.
    long long Modified = 0, Changed = 0;  // nanoseconds
    bool operator==(const TFileStamp&) const = default;
};

TFileStamp StampOf(const std::string& path) {
    TFileStamp stamp;
    struct stat st;
    // Failure leaves the stamp empty, and two empty stamps are equal. A missing store is thus
    // cached as well and not looked for beyond this one stat call.
    if (::stat(path.c_str(), &st) != 0) return stamp;
    stamp.Exists = true;
    stamp.Device = st.st_dev;
    stamp.Inode = st.st_ino;
    stamp.Size = st.st_size;
    stamp.Modified = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    stamp.Changed = static_cast<long long>(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec;
    return stamp;
}

// File times move in coarse steps: a second change soon after the one the
// stamp saw may leave size and times as they were. While the stamp is that
// fresh the file's bytes are compared with the ones the tree came from.
constexpr long long RacyWindowNs = 50'000'000;

// The real-time clock, because file times are counted on it.
long long NowNs() {
    struct timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

bool IsRacy(const TFileStamp& stamp) {
    // The later of the two times decides. A time ahead of the clock gives a negative age and
    // counts as fresh too, so the bytes are compared until the clock has passed it.
    return stamp.Exists && NowNs() - std::max(stamp.Modified, stamp.Changed) < RacyWindowNs;
}

struct TStoreCache {
    // Cleared before the tree or the file is changed and set when both agree again; while it is
    // false ReadStore parses the file anew.
    bool Valid = false;
    std::string Path;  // the OS path it was read from
    TFileStamp Stamp;
    bool Racy = false;
    std::string Bytes;  // what the tree came from, while the stamp is racy
    TRegTree Tree;
    // Counts the times ReadStore parsed, not the reads that only compared bytes.
    long Reads = 0;
};

TStoreCache& Cache() {
    static TStoreCache cache;
    return cache;
}

// The store as the file holds it: the tree in memory while the file is
// unchanged, else the file read again. Null when the file exists but cannot
// be read (the reason is noted); a missing store is an empty tree.
TRegTree* ReadStore() {
    TStoreCache& cache = Cache();
    const AnsiString fileName = RegistryFileName();
    const std::string path = OsFileName(fileName);
    // Taken before the file is read. If the file changes in between, the cache holds an older
    // stamp than the file and the next call reads again; a stamp taken afterwards would hide the
    // change.
    const TFileStamp stamp = StampOf(path);
    const bool same = cache.Valid && cache.Path == path && cache.Stamp == stamp;
    if (same && !cache.Racy) return &cache.Tree;
    int error = 0;
    const auto bytes = ReadFileBytes(fileName, &error);
    // The stamp was too fresh to rely on, but the bytes prove the tree current. Once the stamp has
    // aged the copy of the bytes is dropped, and later calls need only the stat.
    if (same && bytes && *bytes == cache.Bytes) {
        cache.Racy = IsRacy(stamp);
        if (!cache.Racy) cache.Bytes = std::string();
        return &cache.Tree;
    }
    // Stays false on the early returns below, so a store that could not be read is tried again on
    // the next call.
    cache.Valid = false;
    ++cache.Reads;
    cache.Tree = Parse(bytes ? *bytes : std::string());
    if (!bytes && error != ENOENT) {
        NoteReadFailure(error);
        if (error != ENOTDIR) return nullptr;
        return &cache.Tree;  // no store can be there: empty, and read again next time
    }
    cache.Path = path;
    cache.Stamp = stamp;
    cache.Racy = IsRacy(stamp);
    // A missing file is never racy, so it leaves no bytes here.
    cache.Bytes = cache.Racy && bytes ? *bytes : std::string();
    cache.Valid = true;
    return &cache.Tree;
}

// The tree to read from: a store that cannot be read is empty (the reason is
// kept for a key that then cannot be opened).
TRegTree& LoadTree() {
    if (TRegTree* tree = ReadStore()) return *tree;
    TStoreCache& cache = Cache();
    // ReadStore has left the cache invalid, so this empty tree serves the present call only.
    cache.Tree = Parse(std::string());
    return cache.Tree;
}

// The tree to change in place and save back: a store that exists but cannot
// be read must not be replaced by one holding only the change. A change that
// is not saved after all is forgotten (SaveTree).
TRegTree* LoadTreeForUpdate() { return ReadStore(); }

void SaveTree(const TRegTree& tree) {
    TStoreCache& cache = Cache();
    // Callers have already changed the cached tree in place. If the save throws, the cache stays
    // invalid and the next ReadStore parses the file, which drops the unsaved change.
    cache.Valid = false;  // until the file holds this tree
    std::string out = std::string(FileHeader) + "\r\n";
    for (int r = 0; r < RootCount; ++r) PrintRoot(tree.Roots[r], out);
    const AnsiString fileName = RegistryFileName();
    ForceDirectories(ExtractFileDir(fileName));
    try {
        SaveFileAtomically(fileName, out);
    } catch (const EInOutError& e) {
        AnsiString message = e.Message;
        if (e.ErrorCode == ENOTDIR) {
            const std::string blocker = FileInPlaceOfFolder(fileName);
            if (!blocker.empty()) message += FolderIsAFile(blocker);
        }
        NoteFailure(e.ErrorCode, message);
        throw ERegistryException(message);
    }
    // Only the cache's own tree may be marked as matching the file. Any other tree leaves the
    // cache invalid, and the next call reads what was saved.
    if (&tree == &cache.Tree) {
        cache.Path = OsFileName(fileName);
        cache.Stamp = StampOf(cache.Path);
        cache.Racy = IsRacy(cache.Stamp);
        // The bytes just written stand in for a read. If another program changes the file right
        // after this save, the comparison in ReadStore notices it even when size and times agree.
        cache.Bytes = cache.Racy ? std::move(out) : std::string();
        cache.Valid = cache.Stamp.Exists;
    }
}

// For the calls that answer with a boolean: a store that cannot be saved
// means the key could not be created or changed.
bool TrySaveTree(const TRegTree& tree) {
    try {
        SaveTree(tree);
        return true;
    } catch (const ERegistryException&) {
        // The reason is still in LastFailure, where SaveTree put it, and Failed() takes it from
        // there.
        return false;
    }
}

// With the reason the key could not be opened, when there is one.
[[noreturn]] void RaiseSetData(const AnsiString& name, const AnsiString& reason = AnsiString()) {
    throw ERegistryException(AnsiString("Failed to set data for '") + name + "'" +
                             (reason.IsEmpty() ? AnsiString() : ": " + reason));
}

[[noreturn]] void RaiseDataType(const AnsiString& name) {
    throw ERegistryException(AnsiString("Invalid data type for '") + name + "'");
}

// Replaces the list's content; a null list is ignored. EndUpdate is reached on an exception as
// well, so a failed Add does not leave the list in its updating state.
void FillFromNames(TStrings* strings, std::vector<std::string> items) {
    if (!strings) return;
    strings->BeginUpdate();
    try {
        strings->Clear();
        for (const std::string& item : items) strings->Add(AnsiString(item));
    } catch (...) {
        strings->EndUpdate();
        throw;
    }
    strings->EndUpdate();
}

}  // namespace

// ---------------------------------------------------------------------------

AnsiString RegistryFileName() {
    std::lock_guard lock(StoreMutex());
    if (!FileNameOverride().IsEmpty()) return FileNameOverride();
    return UserConfigFolder() + "/registry";
}

long RegistryFileReads() {
    std::lock_guard lock(StoreMutex());
    return Cache().Reads;
}

void SetRegistryFileName(const AnsiString& fileName) {
    std::lock_guard lock(StoreMutex());
    // The cache needs no reset: ReadStore compares the path and reads the file anew when it
    // differs. An empty name goes back to the default file.
    FileNameOverride() = fileName;
}

TRegistry::TRegistry() = default;
TRegistry::TRegistry(LongWord access) : FAccess(access) {}
TRegistry::~TRegistry() { CloseKey(); }

void TRegistry::SetRootKey(HKEY value) {
    if (value == FRootKey) return;
    // The open path belongs to the old root, so it cannot stay open under the new one.
    CloseKey();
    FRootKey = value;
}

AnsiString TRegistry::FullPath(const AnsiString& key) const {
    std::string path = key.str();
    // A leading backslash means from the root; otherwise the name is relative to the open key, or
    // to the root when none is open. With "Software\App" open, "View" gives "Software\App\View",
    // "\View" gives "View" and "" the open key itself.
    if (path.empty() || path.front() != '\\') path = (FOpen ? FCurrentPath.str() : std::string()) + "\\" + path;
    return AnsiString(JoinKey(SplitKey(path)));
}

bool TRegistry::OpenKey(const AnsiString& key, bool canCreate) {
    std::lock_guard lock(StoreMutex());
    const AnsiString path = FullPath(key);
    LastFailure = TRegFailure();
    // Even a plain open insists on a readable store here, where OpenKeyReadOnly takes an
    // unreadable one as empty.
    TRegTree* tree = LoadTreeForUpdate();
    const std::vector<std::string> parts = SplitKey(path.view());
    if (!tree) return Failed();
    // Looked up without creating first, so opening an existing key does not write the file.
    if (!FindNode(*tree, FRootKey, parts, false)) {
        if (!canCreate) return Failed(ENOENT, "Key \"" + path + "\" does not exist");
        // Creates the whole missing path and saves it at once. If that fails, the object keeps the
        // key it had open before.
        if (!FindNode(*tree, FRootKey, parts, true) || !TrySaveTree(*tree)) return Failed();
    }
    FCurrentPath = path;
    FOpen = true;
    // Opened without the right to set values, the key takes no writes.
    FReadOnly = (FAccess & KEY_SET_VALUE) == 0;
    return Succeeded();
}

// Code 0 keeps the reason the store functions noted; another code replaces it. The result is false
// in either case, so callers can return it directly.
bool TRegistry::Failed(int code, const AnsiString& message) {
    if (code != 0) NoteFailure(code, message);
    FLastError = LastFailure.Code;
    FLastErrorMsg = LastFailure.Message;
    return false;
}

bool TRegistry::Succeeded() {
    FLastError = 0;
    FLastErrorMsg = AnsiString();
    return true;
}

bool TRegistry::OpenKeyReadOnly(const AnsiString& key) {
    std::lock_guard lock(StoreMutex());
    const AnsiString path = FullPath(key);
    LastFailure = TRegFailure();
    TRegTree& tree = LoadTree();
    if (!FindNode(tree, FRootKey, SplitKey(path.view()), false)) {
        // A noted reason means the store or the path was refused; without one the key is simply
        // missing.
        return LastFailure.Code ? Failed() : Failed(ENOENT, "Key \"" + path + "\" does not exist");
    }
    FCurrentPath = path;
    FOpen = true;
    // Read-only whatever access the object was made with.
    FReadOnly = true;
    return Succeeded();
}

// Makes the path with the levels missing on the way but does not open it. A key that exists
// already counts as success and nothing is saved.
bool TRegistry::CreateKey(const AnsiString& key) {
    std::lock_guard lock(StoreMutex());
    const std::vector<std::string> parts = SplitKey(FullPath(key).view());
    LastFailure = TRegFailure();
    TRegTree* tree = LoadTreeForUpdate();
    if (!tree) return Failed();
    if (FindNode(*tree, FRootKey, parts, false)) return Succeeded();
    return FindNode(*tree, FRootKey, parts, true) && TrySaveTree(*tree) ? Succeeded() : Failed();
}

bool TRegistry::DeleteKey(const AnsiString& key) {
    std::lock_guard lock(StoreMutex());
    std::vector<std::string> parts = SplitKey(FullPath(key).view());
    if (parts.empty()) return false;  // a root stays
    // The last name is split off because the key has to be erased from its parent's list.
    const std::string last = parts.back();
    parts.pop_back();
    TRegTree* tree = LoadTreeForUpdate();
    TRegNode* parent = tree ? FindNode(*tree, FRootKey, parts, false) : nullptr;
    if (!parent) return false;
    const auto it = std::find_if(parent->Keys.begin(), parent->Keys.end(),
                                 [&](const TRegNode& k) { return SameName(k.Name, last); });
    if (it == parent->Keys.end()) return false;
    // Takes the subkeys and values along. Objects that have the key open are not told; their next
    // call looks the path up again and does not find it.
    parent->Keys.erase(it);
    return TrySaveTree(*tree);
}

bool TRegistry::KeyExists(const AnsiString& key) {
    std::lock_guard lock(StoreMutex());
    TRegTree& tree = LoadTree();
    return FindNode(tree, FRootKey, SplitKey(FullPath(key).view()), false) != nullptr;
}

// Touches only this object. There is nothing to save, since each write has gone to the file
// already.
void TRegistry::CloseKey() {
    FOpen = false;
    FReadOnly = false;
    FCurrentPath = AnsiString();
}

bool TRegistry::HasSubKeys() {
    std::lock_guard lock(StoreMutex());
    if (!FOpen) return false;
    TRegTree& tree = LoadTree();
    const TRegNode* node = FindNode(tree, FRootKey, SplitKey(FCurrentPath.view()), false);
    return node && !node->Keys.empty();
}

void TRegistry::GetKeyNames(TStrings* strings) {
    std::vector<std::string> names;
    {
        // The names are copied under the lock, and the list is filled after it is released.
        std::lock_guard lock(StoreMutex());
        TRegTree& tree = LoadTree();
        if (const TRegNode* node = FOpen ? FindNode(tree, FRootKey, SplitKey(FCurrentPath.view()), false) : nullptr)
            for (const TRegNode& k : node->Keys) names.push_back(k.Name);
    }
    // Subkeys come out sorted ignoring case. GetValueNames leaves values in their stored order.
    std::sort(names.begin(), names.end(), LessName);
    FillFromNames(strings, std::move(names));
}

void TRegistry::GetValueNames(TStrings* strings) {
    std::vector<std::string> names;
    {
        std::lock_guard lock(StoreMutex());
        TRegTree& tree = LoadTree();
        if (const TRegNode* node = FOpen ? FindNode(tree, FRootKey, SplitKey(FCurrentPath.view()), false) : nullptr)
            for (const TRegValue& v : node->Values) names.push_back(v.Name);
    }
    FillFromNames(strings, std::move(names));
}

// The one way values are read. The key is looked up by its path on each call, so writes by others
// are seen and a key deleted meanwhile reads as having no values. On false, type and bytes are
// left untouched.
bool TRegistry::ReadRaw(const AnsiString& name, TRegDataType& type, std::string& bytes) {
    std::lock_guard lock(StoreMutex());
    if (!FOpen) return false;
    TRegTree& tree = LoadTree();
    TRegNode* node = FindNode(tree, FRootKey, SplitKey(FCurrentPath.view()), false);
    const TRegValue* value = node ? FindValue(*node, name.view()) : nullptr;
    if (!value) return false;
    type = value->Type;
    bytes = value->Data;
    return true;
}

// The one way values are written. Each call saves the whole store; if that fails, SaveTree raises
// ERegistryException and the change is forgotten.
void TRegistry::WriteRaw(const AnsiString& name, TRegDataType type, const std::string& bytes) {
    std::lock_guard lock(StoreMutex());
    if (!FOpen || FReadOnly) RaiseSetData(name);
    TRegTree* tree = LoadTreeForUpdate();
    TRegNode* node = tree ? FindNode(*tree, FRootKey, SplitKey(FCurrentPath.view()), false) : nullptr;
    if (!node) RaiseSetData(name);  // an unreadable store, or the key was deleted meanwhile
    if (TRegValue* value = FindValue(*node, name.view())) {
        // Overwrites in place: the value keeps its position and the spelling of its name, while
        // its type may change.
        value->Type = type;
        value->Data = bytes;
    } else {
        node->Values.push_back(TRegValue {name.str(), type, bytes});
    }
    SaveTree(*tree);
}

bool TRegistry::ValueExists(const AnsiString& name) {
    TRegDataType type;
    std::string bytes;
    return ReadRaw(name, type, bytes);
}

// False covers a missing value, a closed or read-only key and a store that could not be read or
// saved; nothing is raised for these.
bool TRegistry::DeleteValue(const AnsiString& name) {
    std::lock_guard lock(StoreMutex());
    if (!FOpen || FReadOnly) return false;
    TRegTree* tree = LoadTreeForUpdate();
    TRegNode* node = tree ? FindNode(*tree, FRootKey, SplitKey(FCurrentPath.view()), false) : nullptr;
    if (!node) return false;
    const auto it = std::find_if(node->Values.begin(), node->Values.end(),
                                 [&](const TRegValue& v) { return SameName(v.Name, name.view()); });
    if (it == node->Values.end()) return false;
    node->Values.erase(it);
    return TrySaveTree(*tree);
}

TRegDataType TRegistry::GetDataType(const AnsiString& name) {
    TRegDataInfo info;
    // A missing value gives rdUnknown, as does one stored with that type; ValueExists tells them
    // apart.
    return GetDataInfo(name, info) ? info.RegData : rdUnknown;
}

int TRegistry::GetDataSize(const AnsiString& name) {
    TRegDataInfo info;
    // -1 marks a missing value, because 0 is the size of an empty binary one.
    return GetDataInfo(name, info) ? info.DataSize : -1;
}

bool TRegistry::GetDataInfo(const AnsiString& name, TRegDataInfo& info) {
    TRegDataType type;
    std::string bytes;
    if (!ReadRaw(name, type, bytes)) {
        info = TRegDataInfo();
        return false;
    }
    info.RegData = type;
    // Text counts one byte more for the terminating zero, as the Windows registry reports it,
    // though Data does not hold it: "abc" gives 4 and an empty text 1.
    info.DataSize = static_cast<int>(bytes.size()) + ((type == rdString || type == rdExpandString) ? 1 : 0);
    return true;
}

AnsiString TRegistry::ReadString(const AnsiString& name) {
    TRegDataType type;
    std::string bytes;
    // A missing text reads as "", while the integer, float and binary reads below raise for a
    // missing value as they do for a wrong type.
    if (!ReadRaw(name, type, bytes)) return AnsiString();
    if (type != rdString && type != rdExpandString) RaiseDataType(name);
    return AnsiString(bytes);
}

void TRegistry::WriteString(const AnsiString& name, const AnsiString& value) { WriteRaw(name, rdString, value.str()); }

void TRegistry::WriteExpandString(const AnsiString& name, const AnsiString& value) {
    WriteRaw(name, rdExpandString, value.str());
}

int TRegistry::ReadInteger(const AnsiString& name) {
    TRegDataType type;
    std::string bytes;
    if (!ReadRaw(name, type, bytes) || type != rdInteger) RaiseDataType(name);
    return IntegerFromBytes(bytes);
}

void TRegistry::WriteInteger(const AnsiString& name, int value) { WriteRaw(name, rdInteger, IntegerBytes(value)); }

bool TRegistry::ReadBool(const AnsiString& name) { return ReadInteger(name) != 0; }

void TRegistry::WriteBool(const AnsiString& name, bool value) { WriteInteger(name, value ? 1 : 0); }

double TRegistry::ReadFloat(const AnsiString& name) {
    TRegDataType type;
    std::string bytes;
    // The size test keeps the copy below within the bytes read: WriteFloat stores a double under
    // the general binary type, so a binary value of another length can turn up here.
    if (!ReadRaw(name, type, bytes) || type != rdBinary || bytes.size() != sizeof(double)) RaiseDataType(name);
    double value;
    std::memcpy(&value, bytes.data(), sizeof value);
    return value;
}

void TRegistry::WriteFloat(const AnsiString& name, double value) {
    std::string bytes(sizeof value, '\0');
    std::memcpy(bytes.data(), &value, sizeof value);
    WriteRaw(name, rdBinary, bytes);
}

int TRegistry::ReadBinaryData(const AnsiString& name, void* buffer, int bufferSize) {
    TRegDataType type;
    std::string bytes;
    if (!ReadRaw(name, type, bytes) || (type != rdBinary && type != rdUnknown)) RaiseDataType(name);
    // A negative size counts as 0, and a value longer than the buffer is cut without an error;
    // GetDataSize gives the full length. With a null buffer nothing is copied, but the count is
    // still returned.
    const int n = std::min(std::max(bufferSize, 0), static_cast<int>(bytes.size()));
    if (n > 0 && buffer) std::memcpy(buffer, bytes.data(), static_cast<std::size_t>(n));
    return n;
}

void TRegistry::WriteBinaryData(const AnsiString& name, const void* buffer, int bufferSize) {
    std::string bytes;
    // A null buffer or a size of 0 or less stores an empty value; it does not delete the value.
    if (buffer && bufferSize > 0) bytes.assign(static_cast<const char*>(buffer), static_cast<std::size_t>(bufferSize));
    WriteRaw(name, rdBinary, bytes);
}

// ---------------------------------------------------------------------------

TRegIniFile::TRegIniFile(const AnsiString& fileName) : TRegIniFile(fileName, KEY_ALL_ACCESS) {}

TRegIniFile::TRegIniFile(const AnsiString& fileName, LongWord access)
    : TCustomIniFile(fileName), FRegistry(access), FKeyPath(JoinKey(SplitKey(fileName.view()))) {
    // Failure to open is accepted: FKeyPath holds the path either way, so reads give their
    // defaults and the first write creates the key.
    FRegistry.OpenKey(fileName, false);
}

void TRegIniFile::SetRootKey(HKEY value) {
    if (value == FRegistry.RootKey()) return;
    FRegistry.SetRootKey(value);
    // The old path has no meaning under the new root; until OpenKey succeeds, sections lie
    // directly below the root.
    FKeyPath = AnsiString();
}

bool TRegIniFile::OpenKey(const AnsiString& key, bool canCreate) {
    if (!FRegistry.OpenKey(key, canCreate)) return false;
    // Taken from FRegistry because key may be relative, while SectionPath needs the full path. On
    // failure the previous path stays in use.
    FKeyPath = FRegistry.CurrentPath();
    return true;
}

void TRegIniFile::CloseKey() {
    FRegistry.CloseKey();
    FKeyPath = AnsiString();
}

AnsiString TRegIniFile::SectionPath(const AnsiString& section) const {
    // The leading backslash makes FullPath start at the root: FKeyPath "Software\App" and section
    // "View" give "\Software\App\View". An empty section means the key itself.
    AnsiString path = "\\" + FKeyPath;
    if (!section.IsEmpty()) path += "\\" + section;
    return path;
}

namespace {
// A registry object of the same root on the key of one section.
enum class TOpenMode { ReadOnly, Existing, Create };
// Made anew for each call, so reading or writing a section does not move the key FRegistry has
// open.
struct TSectionKey {
    TRegistry Reg;
    bool Open = false;
    TSectionKey(HKEY root, LongWord access, const AnsiString& path, bool create)
        : TSectionKey(root, access, path, create ? TOpenMode::Create : TOpenMode::ReadOnly) {}
    TSectionKey(HKEY root, LongWord access, const AnsiString& path, TOpenMode mode) : Reg(access) {
        Reg.SetRootKey(root);
        // ReadOnly and Existing never create the key, but only Existing can leave it open for
        // changes, provided the access includes KEY_SET_VALUE.
        Open = mode == TOpenMode::ReadOnly ? Reg.OpenKeyReadOnly(path) : Reg.OpenKey(path, mode == TOpenMode::Create);
    }
};
}  // namespace

AnsiString TRegIniFile::ReadString(const AnsiString& section, const AnsiString& ident, const AnsiString& def) const {
    TSectionKey key(FRegistry.RootKey(), FRegistry.Access(), SectionPath(section), false);
    TRegDataType type;
    std::string bytes;
    if (!key.Open || !key.Reg.ReadRaw(ident, type, bytes)) return def;
    if (type == rdString || type == rdExpandString) return AnsiString(bytes);
    // An integer is given as decimal text, so a setting written with WriteInteger can be read as a
    // string. Binary and unknown values give the default.
    if (type == rdInteger) return IntToStr(IntegerFromBytes(bytes));
    return def;
}

void TRegIniFile::WriteString(const AnsiString& section, const AnsiString& ident, const AnsiString& value) {
    TSectionKey key(FRegistry.RootKey(), FRegistry.Access(), SectionPath(section), true);
    // LastErrorMsg carries the store's own reason into the exception, such as a file that could
    // not be saved.
    if (!key.Open) RaiseSetData(ident, key.Reg.LastErrorMsg());
    key.Reg.WriteString(ident, value);
}

int TRegIniFile::ReadInteger(const AnsiString& section, const AnsiString& ident, int def) const {
    TSectionKey key(FRegistry.RootKey(), FRegistry.Access(), SectionPath(section), false);
    TRegDataType type;
    std::string bytes;
    if (!key.Open || !key.Reg.ReadRaw(ident, type, bytes)) return def;
    if (type == rdInteger) return IntegerFromBytes(bytes);
    // Text goes to the base class, which converts it by the rules of the settings files, so "$1F"
    // reads as 31 here too.
    if (type == rdString || type == rdExpandString) return TCustomIniFile::ReadInteger(section, ident, def);
    return def;
}

void TRegIniFile::WriteInteger(const AnsiString& section, const AnsiString& ident, int value) {
    TSectionKey key(FRegistry.RootKey(), FRegistry.Access(), SectionPath(section), true);
    if (!key.Open) RaiseSetData(ident, key.Reg.LastErrorMsg());
    key.Reg.WriteInteger(ident, value);
}

bool TRegIniFile::ReadBool(const AnsiString& section, const AnsiString& ident, bool def) const {
    // The default passes through as 1 or 0 and comes back unchanged when the value is missing or
    // does not convert.
    return ReadInteger(section, ident, def ? 1 : 0) != 0;
}

void TRegIniFile::WriteBool(const AnsiString& section, const AnsiString& ident, bool value) {
    WriteInteger(section, ident, value ? 1 : 0);
}

int TRegIniFile::ReadBinaryStream(const AnsiString& section, const AnsiString& ident, TStream* value) const {
    TSectionKey key(FRegistry.RootKey(), FRegistry.Access(), SectionPath(section), false);
    TRegDataType type;
    std::string bytes;
    if (!key.Open || !key.Reg.ReadRaw(ident, type, bytes)) return 0;
    // Text is taken as the hexadecimal form the settings files use and converted by the base
    // class. Types other than text and binary count as missing.
    if (type == rdString || type == rdExpandString) return TCustomIniFile::ReadBinaryStream(section, ident, value);
    if (type != rdBinary) return 0;
    if (value && !bytes.empty()) value->WriteBuffer(bytes.data(), static_cast<int>(bytes.size()));
    return static_cast<int>(bytes.size());
}

void TRegIniFile::WriteBinaryStream(const AnsiString& section, const AnsiString& ident, TStream* value) {
    std::string bytes;
    if (value) {
        // From the current position to the end. A null stream, or one already at its end, stores
        // an empty value.
        const Int64 count = value->Size() - value->Position();
        if (count > 0) {
            bytes.resize(static_cast<std::size_t>(count));
            value->ReadBuffer(bytes.data(), static_cast<int>(count));
        }
    }
    // Opened after the stream has been read, so a read that raises does not leave a newly created
    // empty section.
    TSectionKey key(FRegistry.RootKey(), FRegistry.Access(), SectionPath(section), true);
    if (!key.Open) RaiseSetData(ident, key.Reg.LastErrorMsg());
    key.Reg.WriteRaw(ident, rdBinary, bytes);
}

void TRegIniFile::ReadSection(const AnsiString& section, TStrings* strings) const {
    TSectionKey key(FRegistry.RootKey(), FRegistry.Access(), SectionPath(section), false);
    // A missing section still empties the list, so names from an earlier call do not remain.
    if (key.Open)
        key.Reg.GetValueNames(strings);
    else
        FillFromNames(strings, {});
}

void TRegIniFile::ReadSections(TStrings* strings) const {
    // The empty section stands for the key itself; its subkeys are the sections.
    TSectionKey key(FRegistry.RootKey(), FRegistry.Access(), SectionPath(AnsiString()), false);
    if (key.Open)
        key.Reg.GetKeyNames(strings);
    else
        FillFromNames(strings, {});
}

void TRegIniFile::ReadSectionValues(const AnsiString& section, TStrings* strings) const {
    std::vector<std::string> lines;
    TSectionKey key(FRegistry.RootKey(), FRegistry.Access(), SectionPath(section), false);
    if (key.Open) {
        // Locked again because the key was opened under a lock since released. If it was deleted
        // in between, FindNode gives null and the list ends up empty.
        std::lock_guard lock(StoreMutex());
        TRegTree& tree = LoadTree();
        if (const TRegNode* node = FindNode(tree, key.Reg.RootKey(), SplitKey(key.Reg.CurrentPath().view()), false)) {
            // Binary and unknown values are left out, as they have no "key=value" text form here.
            for (const TRegValue& v : node->Values) {
                if (v.Type == rdString || v.Type == rdExpandString)
                    lines.push_back(v.Name + "=" + v.Data);
                else if (v.Type == rdInteger)
                    lines.push_back(v.Name + "=" + std::to_string(IntegerFromBytes(v.Data)));
            }
        }
    }
    FillFromNames(strings, std::move(lines));
}

bool TRegIniFile::SectionExists(const AnsiString& section) const {
    return TSectionKey(FRegistry.RootKey(), FRegistry.Access(), SectionPath(section), false).Open;
}

bool TRegIniFile::ValueExists(const AnsiString& section, const AnsiString& ident) const {
    TSectionKey key(FRegistry.RootKey(), FRegistry.Access(), SectionPath(section), false);
    return key.Open && key.Reg.ValueExists(ident);
}

void TRegIniFile::EraseSection(const AnsiString& section) {
    // SectionPath of an empty section is the open key, which DeleteKey below would remove with
    // everything under it.
    if (section.IsEmpty()) return;  // the open key itself stays
    TRegistry reg(FRegistry.Access());
    reg.SetRootKey(FRegistry.RootKey());
    reg.DeleteKey(SectionPath(section));
}

void TRegIniFile::DeleteKey(const AnsiString& section, const AnsiString& ident) {
    // Existing, because Create would make a missing section just to delete from it, and
    // DeleteValue refuses a key opened read-only.
    TSectionKey key(FRegistry.RootKey(), FRegistry.Access(), SectionPath(section), TOpenMode::Existing);
    if (key.Open) key.Reg.DeleteValue(ident);
}
