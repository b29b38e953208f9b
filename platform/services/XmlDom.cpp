// XmlDom: the document object (see the header), built in one pass of Qt's
// stream reader into a table of elements in document order, each with its
// attributes in the order they were written and the end of its descendants.
#include "platform/services/XmlDom.h"

#include "platform/rtl/Files.h"
#include "platform/rtl/QtText.h"
#include "platform/rtl/SysUtils.h"
#include "platform/services/WinInet.h"

#include <QBuffer>
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <limits>
#include <optional>
#include <string_view>

// Documents of the chart nest a few levels; this leaves ample room.
constexpr int MaxElementDepth = 256;

namespace {
// The tables are small on purpose: a document of millions of points must not
// take many times its size. Names are kept once and numbered; an element's
// attributes run to the next element's first, a value to the next value.
struct TXmlElement {
    int Name;
    int FirstAttribute;   // into the attribute table
    int End;              // the number after its last descendant
    int Line;
    int Column;
};

struct TXmlAttribute {
    int Name;
    std::uint32_t Value;   // where its text (UTF-8) starts in the value buffer
};

bool IsAscii(QStringView s) {
    for (QChar c : s)
        if (c.unicode() >= 0x80) return false;
    return true;
}

void AppendUtf8(std::string& out, QStringView s) {
    if (IsAscii(s)) {
        for (QChar c : s) out += static_cast<char>(c.unicode());
        return;
    }
    const QByteArray utf8 = s.toUtf8();
    out.append(utf8.constData(), static_cast<size_t>(utf8.size()));
}

AnsiString FromUtf8(std::string_view s) {
    if (std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return AnsiString(std::string(s));
    return AnsiString::FromUtf8(s);
}

// The document's code units as its markup sees them: one, two or four bytes
// wide, told by a byte order mark or by how its first "<" is written.
class TCodeUnits {
public:
    explicit TCodeUnits(const QByteArray& bytes)
        : FBytes(reinterpret_cast<const unsigned char*>(bytes.constData())), FSize(static_cast<size_t>(bytes.size())) {
        auto at = [&](size_t i) { return i < FSize ? FBytes[i] : 0x100u; };
        if (at(0) == 0xFF && at(1) == 0xFE && at(2) == 0 && at(3) == 0) FWidth = 4;
        else if (at(0) == 0 && at(1) == 0 && at(2) == 0xFE && at(3) == 0xFF) FWidth = 4, FBig = true;
        else if (at(0) == 0xFF && at(1) == 0xFE) FWidth = 2;
        else if (at(0) == 0xFE && at(1) == 0xFF) FWidth = 2, FBig = true;
        else if (at(0) == '<' && at(1) == 0 && at(2) == 0 && at(3) == 0) FWidth = 4;
        else if (at(0) == 0 && at(1) == 0 && at(2) == 0 && at(3) == '<') FWidth = 4, FBig = true;
        else if (at(0) == '<' && at(1) == 0) FWidth = 2;
        else if (at(0) == 0 && at(1) == '<') FWidth = 2, FBig = true;
    }
    size_t Size() const { return FSize / FWidth; }
    // Markup characters are ASCII in every encoding the parser takes.
    char32_t operator[](size_t i) const {
        if (i >= Size()) return 0;
        const unsigned char* p = FBytes + i * FWidth;
        char32_t c = 0;
        for (size_t b = 0; b < FWidth; ++b) c |= static_cast<char32_t>(p[FBig ? FWidth - 1 - b : b]) << (8 * b);
        return c;
    }
    bool Matches(size_t i, const char* text, bool anyCase = false) const {
        for (; *text; ++text, ++i) {
            char32_t c = (*this)[i];
            if (anyCase && c >= 'a' && c <= 'z') c -= 'a' - 'A';
            if (c != static_cast<unsigned char>(*text)) return false;
        }
        return true;
    }
    size_t Find(size_t from, const char* text) const {
        for (size_t i = from; i < Size(); ++i)
            if (Matches(i, text)) return i;
        return Size();
    }

private:
    const unsigned char* FBytes;
    size_t FSize;
    size_t FWidth = 1;
    bool FBig = false;
};
}  // namespace

struct TXmlDomState {
    std::vector<TXmlElement> Elements;   // in document order
    std::vector<TXmlAttribute> AttributeTable;
    std::string Values;                  // every attribute's text, one after another
    std::vector<QString> Names;
    QHash<QString, int> NameIndex;
    // A node handed out: an element, or an attribute (index into the attribute table).
    struct TNodeRef {
        bool Attribute;
        int Index;
    };
    std::vector<TNodeRef> Nodes;
    std::deque<TXmlDomNode> Wrappers;
    std::deque<TXmlDomNodeList> Lists;
    std::deque<TXmlDomNamedNodeMap> Maps;
    AnsiString Reason;
    int Line = 0;
    int Column = 0;

    void Reset() {
        Elements = {};
        AttributeTable = {};
        Values = {};
        Names.clear();
        NameIndex.clear();
        Nodes = {};
        Wrappers.clear();
        Lists.clear();
        Maps.clear();
        Reason = AnsiString();
        Line = Column = 0;
    }
    int Intern(QStringView name) {
        // A document uses a handful of names over and over: a short list is
        // searched as it is, without making a string to look it up.
        if (Names.size() <= 16) {
            for (size_t i = 0; i < Names.size(); ++i)
                if (Names[i] == name) return static_cast<int>(i);
        } else if (auto it = NameIndex.constFind(name.toString()); it != NameIndex.constEnd()) {
            return it.value();
        }
        Names.push_back(name.toString());
        NameIndex.insert(Names.back(), static_cast<int>(Names.size()) - 1);
        return static_cast<int>(Names.size()) - 1;
    }
    int Lookup(const QString& name) const {
        const auto it = NameIndex.constFind(name);
        return it == NameIndex.constEnd() ? -1 : it.value();
    }
    int AttributesEnd(int element) const {
        const size_t next = static_cast<size_t>(element) + 1;
        return next < Elements.size() ? Elements[next].FirstAttribute : static_cast<int>(AttributeTable.size());
    }
    std::string_view Value(int attribute) const {
        const size_t from = AttributeTable[static_cast<size_t>(attribute)].Value;
        const size_t next = static_cast<size_t>(attribute) + 1;
        const size_t to = next < AttributeTable.size() ? AttributeTable[next].Value : Values.size();
        return std::string_view(Values.data() + from, to - from);
    }
    // The element an attribute belongs to.
    int OwnerOf(int attribute) const {
        const auto it = std::upper_bound(Elements.begin(), Elements.end(), attribute,
                                         [](int a, const TXmlElement& e) { return a < e.FirstAttribute; });
        return static_cast<int>(it - Elements.begin()) - 1;
    }
    TXmlDomNode* Wrap(bool attribute, int index) {
        Nodes.push_back(TNodeRef{attribute, index});
        Wrappers.push_back(TXmlDomNode(this, static_cast<int>(Nodes.size()) - 1));
        return &Wrappers.back();
    }
    // The elements [from, to) of the table named tag ("*": all).
    std::vector<int> Numbers(int from, int to, const QString& tag) const {
        std::vector<int> items;
        const bool all = tag == QLatin1String("*");
        const int name = all ? -1 : Lookup(tag);
        if (!all && name < 0) return items;
        for (int i = from; i < to; ++i)
            if (all || Elements[static_cast<size_t>(i)].Name == name) items.push_back(i);
        return items;
    }
    TXmlDomNodeList* ElementsNamed(int from, int to, const QString& tag) {
        std::vector<TXmlDomNode*> items;
        for (int i : Numbers(from, to, tag)) items.push_back(Wrap(false, i));
        Lists.push_back(TXmlDomNodeList(std::move(items)));
        return &Lists.back();
    }
    TXmlDomNamedNodeMap* AttributesOf(int element) {
        std::vector<TXmlDomNode*> items;
        for (int i = Elements[static_cast<size_t>(element)].FirstAttribute; i < AttributesEnd(element); ++i)
            items.push_back(Wrap(true, i));
        Maps.push_back(TXmlDomNamedNodeMap(std::move(items)));
        return &Maps.back();
    }
    // Before the parser: entity declarations (the door to outside files and
    // expansion bombs) and elements with more attributes than allowed.
    bool Screen(const QByteArray& bytes, int maxAttributes) {
        const TCodeUnits text(bytes);
        const size_t n = text.Size();
        size_t elements = 0, attributes = 0, quoted = 0;
        for (size_t i = 0; i < n; ++i) {
            if (text[i] != '<') continue;
            const char32_t next = text[i + 1];
            if (next == '!') {
                if (text.Matches(i + 2, "ENTITY", true)) return Fail("Entity declarations are not accepted", 0, 0);
                if (text.Matches(i + 2, "--")) i = text.Find(i + 4, "-->");
                else if (text.Matches(i + 2, "[CDATA[")) i = text.Find(i + 9, "]]>");
            } else if (next == '?') {
                i = text.Find(i + 2, "?>");
            } else if (next != '/') {
                // A start tag: its attributes are its "=" outside quotes.
                int count = 0;
                char32_t quote = 0;
                size_t j = i + 1;
                for (; j < n; ++j) {
                    const char32_t c = text[j];
                    if (quote) {
                        if (c == quote) quote = 0;
                        else ++quoted;
                    } else if (c == '"' || c == '\'') {
                        quote = c;
                    } else if (c == '=') {
                        ++count;
                    } else if (c == '>' || c == '<') {
                        break;
                    }
                }
                if (count > maxAttributes) {
                    int line = 1;
                    size_t lineStart = 0;
                    for (size_t k = 0; k < i; ++k)
                        if (text[k] == '\n') ++line, lineStart = k + 1;
                    return Fail("An element with more than " + IntToStr(maxAttributes) + " attributes is not accepted",
                                line, static_cast<int>(i - lineStart) + 1);
                }
                ++elements;
                attributes += static_cast<size_t>(count);
                i = j - 1;
            }
        }
        // The tables are made once at their size: growing them would hold
        // the old and the new copy at once.
        Elements.reserve(elements);
        AttributeTable.reserve(attributes);
        Values.reserve(quoted);
        return true;
    }
    // Text already decoded (UTF-8 here) keeps its characters whatever
    // encoding its declaration names; bytes are decoded as they declare.
    bool Parse(const QByteArray& bytes, int maxAttributes, bool decoded = false) {
        Reset();
        if (!Screen(bytes, maxAttributes)) return false;
        // Bytes are read through a device, so the parser decodes a piece at a
        // time rather than the whole text at once.
        QByteArray view = bytes;
        QBuffer device(&view);
        QXmlStreamReader reader;
        if (decoded) {
            reader.addData(QString::fromUtf8(bytes));
        } else {
            device.open(QIODevice::ReadOnly);
            reader.setDevice(&device);
        }
        // Names stay as written, prefixes included.
        reader.setNamespaceProcessing(false);
        std::vector<size_t> open;
        while (!reader.atEnd()) {
            const QXmlStreamReader::TokenType token = reader.readNext();
            if (token == QXmlStreamReader::StartElement) {
                // A limit on nesting keeps hostile documents from costing
                // without bound, and documents of the chart far inside it.
                if (open.size() >= static_cast<size_t>(MaxElementDepth))
                    return Fail("Elements nested deeper than " + IntToStr(MaxElementDepth) + " levels are not accepted",
                                static_cast<int>(reader.lineNumber()), static_cast<int>(reader.columnNumber()));
                open.push_back(Elements.size());
                Elements.push_back(TXmlElement{Intern(reader.qualifiedName()), static_cast<int>(AttributeTable.size()),
                                               0, static_cast<int>(reader.lineNumber()),
                                               static_cast<int>(reader.columnNumber())});
                for (const QXmlStreamAttribute& a : reader.attributes()) {
                    if (Values.size() > std::numeric_limits<std::uint32_t>::max() - 3 * static_cast<size_t>(a.value().size()))
                        return Fail("The document is too large", static_cast<int>(reader.lineNumber()),
                                    static_cast<int>(reader.columnNumber()));
                    AttributeTable.push_back(TXmlAttribute{Intern(a.qualifiedName()), static_cast<std::uint32_t>(Values.size())});
                    AppendUtf8(Values, a.value());
                }
            } else if (token == QXmlStreamReader::EndElement && !open.empty()) {
                Elements[open.back()].End = static_cast<int>(Elements.size());
                open.pop_back();
            }
        }
        if (reader.hasError())
            return Fail(FromQString(reader.errorString()),
                        static_cast<int>(reader.lineNumber()), static_cast<int>(reader.columnNumber()));
        return true;
    }
    bool Fail(const AnsiString& reason, int line, int column) {
        Reset();
        Reason = reason;
        Line = line;
        Column = column;
        return false;
    }
};

namespace {

bool IsWebAddress(const AnsiString& s) {
    const AnsiString lower = s.LowerCase();
    return lower.Pos("http://") == 1 || lower.Pos("https://") == 1 || lower.Pos("ftp://") == 1;
}

// The body of an http, https or ftp address, or false with the reason.
bool Download(const AnsiString& url, QByteArray& out, AnsiString& reason) {
    HINTERNET session = InternetOpenA("Plot", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    HINTERNET file = InternetOpenUrlA(session, url.c_str(), nullptr, 0,
                                      INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE |
                                          INTERNET_FLAG_PRAGMA_NOCACHE,
                                      0);
    if (!file) {
        reason = InternetErrorMessage(GetLastError()).TrimRight();
        InternetCloseHandle(session);
        return false;
    }
    char buf[0x20000];
    DWORD n = 0;
    while (InternetReadFile(file, buf, sizeof buf, &n) && n > 0) out.append(buf, static_cast<int>(n));
    InternetCloseHandle(file);
    InternetCloseHandle(session);
    return true;
}
}  // namespace

AnsiString TXmlDomNode::NodeName() const {
    const TXmlDomState::TNodeRef n = FState->Nodes[static_cast<size_t>(FIndex)];
    return FromQString(FState->Names[static_cast<size_t>(n.Attribute ? FState->AttributeTable[static_cast<size_t>(n.Index)].Name
                                                                     : FState->Elements[static_cast<size_t>(n.Index)].Name)]);
}

AnsiString TXmlDomNode::NodeValue() const {
    const TXmlDomState::TNodeRef n = FState->Nodes[static_cast<size_t>(FIndex)];
    return n.Attribute ? FromUtf8(FState->Value(n.Index)) : AnsiString();
}

TXmlDomNodeList* TXmlDomNode::getElementsByTagName(const AnsiString& tagName) {
    const TXmlDomState::TNodeRef n = FState->Nodes[static_cast<size_t>(FIndex)];
    if (n.Attribute) return FState->ElementsNamed(0, 0, ToQString(tagName));
    // The descendants follow the element in the table, up to its end.
    return FState->ElementsNamed(n.Index + 1, FState->Elements[static_cast<size_t>(n.Index)].End, ToQString(tagName));
}

TXmlDomNamedNodeMap* TXmlDomNode::Attributes() {
    const TXmlDomState::TNodeRef n = FState->Nodes[static_cast<size_t>(FIndex)];
    return n.Attribute ? nullptr : FState->AttributesOf(n.Index);
}

int TXmlDomNode::ElementNumber() const {
    const TXmlDomState::TNodeRef n = FState->Nodes[static_cast<size_t>(FIndex)];
    return n.Attribute ? FState->OwnerOf(n.Index) : n.Index;
}

int TXmlDomNodeList::Length() const { return static_cast<int>(FItems.size()); }
TXmlDomNode* TXmlDomNodeList::Item(int index) const {
    return index >= 0 && index < Length() ? FItems[static_cast<size_t>(index)] : nullptr;
}

int TXmlDomNamedNodeMap::Length() const { return static_cast<int>(FItems.size()); }
TXmlDomNode* TXmlDomNamedNodeMap::Item(int index) const {
    return index >= 0 && index < Length() ? FItems[static_cast<size_t>(index)] : nullptr;
}
TXmlDomNode* TXmlDomNamedNodeMap::GetNamedItem(const AnsiString& name) const {
    for (TXmlDomNode* n : FItems)
        if (n->NodeName() == name) return n;
    return nullptr;
}

TXmlDomDocument::TXmlDomDocument() : FState(std::make_unique<TXmlDomState>()) {}
TXmlDomDocument::~TXmlDomDocument() = default;

bool TXmlDomDocument::LoadXML(const AnsiString& text) {
    // The text is the program's own (code page 1251); the parser wants UTF-8.
    const std::string utf8 = text.ToUtf8();
    return FState->Parse(QByteArray::fromRawData(utf8.data(), static_cast<qsizetype>(utf8.size())), MaxAttributes, true);
}

bool TXmlDomDocument::Load(const AnsiString& source) {
    QByteArray bytes;
    std::optional<std::string> content;
    if (IsWebAddress(source)) {
        AnsiString reason;
        if (!Download(source, bytes, reason)) {
            FState->Reset();
            return FState->Fail(reason, 0, 0);
        }
    } else {
        content = ReadFileBytes(source);
        if (!content) {
            FState->Reset();
            return FState->Fail("Cannot open " + source, 0, 0);
        }
        bytes = QByteArray::fromRawData(content->data(), static_cast<qsizetype>(content->size()));
    }
    return FState->Parse(bytes, MaxAttributes);
}

bool TXmlDomDocument::LoadBytes(const void* data, long long size) {
    return FState->Parse(QByteArray::fromRawData(static_cast<const char*>(data), static_cast<qsizetype>(size)), MaxAttributes);
}

TXmlDomNodeList* TXmlDomDocument::getElementsByTagName(const AnsiString& tagName) {
    return FState->ElementsNamed(0, static_cast<int>(FState->Elements.size()), ToQString(tagName));
}

TXmlDomNode* TXmlDomDocument::DocumentElement() {
    return FState->Elements.empty() ? nullptr : FState->Wrap(false, 0);
}

std::vector<int> TXmlDomDocument::ElementNumbers(const AnsiString& tagName, const TXmlDomNode* within) const {
    if (!within) return FState->Numbers(0, static_cast<int>(FState->Elements.size()), ToQString(tagName));
    const int element = within->ElementNumber();
    return FState->Numbers(element + 1, FState->Elements[static_cast<size_t>(element)].End, ToQString(tagName));
}

int TXmlDomDocument::NameNumber(const AnsiString& name) const { return FState->Lookup(ToQString(name)); }

bool TXmlDomDocument::AttributeText(int element, int name, AnsiString& value) const {
    if (element < 0 || element >= static_cast<int>(FState->Elements.size()) || name < 0) return false;
    for (int i = FState->Elements[static_cast<size_t>(element)].FirstAttribute; i < FState->AttributesEnd(element); ++i)
        if (FState->AttributeTable[static_cast<size_t>(i)].Name == name) {
            value = FromUtf8(FState->Value(i));
            return true;
        }
    return false;
}

int TXmlDomDocument::ElementLine(int element) const { return FState->Elements[static_cast<size_t>(element)].Line; }
int TXmlDomDocument::ElementColumn(int element) const { return FState->Elements[static_cast<size_t>(element)].Column; }

AnsiString TXmlDomDocument::ParseErrorReason() const { return FState->Reason; }
int TXmlDomDocument::ParseErrorLine() const { return FState->Line; }
int TXmlDomDocument::ParseErrorColumn() const { return FState->Column; }
