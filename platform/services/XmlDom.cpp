// XmlDom: the document object (see the header), built in one pass of Qt's
// stream reader into a table of elements in document order, each with its
// attributes in the order they were written and the end of its descendants.
#include "platform/services/XmlDom.h"

#include "platform/rtl/Files.h"
#include "platform/rtl/QtText.h"
#include "platform/rtl/SysUtils.h"
#include "platform/services/WinInet.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

#include <deque>
#include <regex>

// Documents of the chart nest a few levels; this leaves ample room.
constexpr int MaxElementDepth = 256;

namespace {
struct TXmlElement {
    QString Name;           // as written, with its prefix
    int FirstAttribute;     // into the attribute table
    int AttributeCount;
    int End;                // the index after its last descendant
};

struct TXmlAttribute {
    QString Name;
    QString Value;
};
}  // namespace

struct TXmlDomState {
    std::vector<TXmlElement> Elements;   // in document order
    std::vector<TXmlAttribute> AttributeTable;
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
        Elements.clear();
        AttributeTable.clear();
        Nodes.clear();
        Wrappers.clear();
        Lists.clear();
        Maps.clear();
        Reason = AnsiString();
        Line = Column = 0;
    }
    TXmlDomNode* Wrap(bool attribute, int index) {
        Nodes.push_back(TNodeRef{attribute, index});
        Wrappers.push_back(TXmlDomNode(this, static_cast<int>(Nodes.size()) - 1));
        return &Wrappers.back();
    }
    // The elements [from, to) of the table named tag ("*": all).
    TXmlDomNodeList* ElementsNamed(int from, int to, const QString& tag) {
        std::vector<TXmlDomNode*> items;
        const bool all = tag == QLatin1String("*");
        for (int i = from; i < to; ++i)
            if (all || Elements[static_cast<size_t>(i)].Name == tag) items.push_back(Wrap(false, i));
        Lists.push_back(TXmlDomNodeList(std::move(items)));
        return &Lists.back();
    }
    TXmlDomNamedNodeMap* AttributesOf(const TXmlElement& e) {
        std::vector<TXmlDomNode*> items;
        for (int i = 0; i < e.AttributeCount; ++i) items.push_back(Wrap(true, e.FirstAttribute + i));
        Maps.push_back(TXmlDomNamedNodeMap(std::move(items)));
        return &Maps.back();
    }
    bool Parse(const QByteArray& bytes) {
        Reset();
        // Entity declarations are the door to outside files and expansion bombs.
        static const std::regex entity("<!ENTITY", std::regex::icase);
        if (std::regex_search(bytes.constData(), bytes.constData() + bytes.size(), entity))
            return Fail("Entity declarations are not accepted", 0, 0);
        QXmlStreamReader reader(bytes);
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
                const QXmlStreamAttributes attributes = reader.attributes();
                open.push_back(Elements.size());
                Elements.push_back(TXmlElement{reader.qualifiedName().toString(),
                                               static_cast<int>(AttributeTable.size()),
                                               static_cast<int>(attributes.size()), 0});
                for (const QXmlStreamAttribute& a : attributes)
                    AttributeTable.push_back(TXmlAttribute{a.qualifiedName().toString(), a.value().toString()});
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
        Elements.clear();
        AttributeTable.clear();
        Reason = reason;
        Line = line;
        Column = column;
        return false;
    }
};

namespace {

bool IsWebAddress(const AnsiString& s) {
    const AnsiString lower = s.LowerCase();
    return lower.Pos("http://") == 1 || lower.Pos("https://") == 1;
}

// The body of an http/https address, or false with the reason.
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
    return FromQString(n.Attribute ? FState->AttributeTable[static_cast<size_t>(n.Index)].Name
                             : FState->Elements[static_cast<size_t>(n.Index)].Name);
}

AnsiString TXmlDomNode::NodeValue() const {
    const TXmlDomState::TNodeRef n = FState->Nodes[static_cast<size_t>(FIndex)];
    return n.Attribute ? FromQString(FState->AttributeTable[static_cast<size_t>(n.Index)].Value) : AnsiString();
}

TXmlDomNodeList* TXmlDomNode::getElementsByTagName(const AnsiString& tagName) {
    const TXmlDomState::TNodeRef n = FState->Nodes[static_cast<size_t>(FIndex)];
    if (n.Attribute) return FState->ElementsNamed(0, 0, ToQString(tagName));
    // The descendants follow the element in the table, up to its end.
    return FState->ElementsNamed(n.Index + 1, FState->Elements[static_cast<size_t>(n.Index)].End, ToQString(tagName));
}

TXmlDomNamedNodeMap* TXmlDomNode::Attributes() {
    const TXmlDomState::TNodeRef n = FState->Nodes[static_cast<size_t>(FIndex)];
    return n.Attribute ? nullptr : FState->AttributesOf(FState->Elements[static_cast<size_t>(n.Index)]);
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
    return FState->Parse(QByteArray(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

bool TXmlDomDocument::Load(const AnsiString& source) {
    QByteArray bytes;
    if (IsWebAddress(source)) {
        AnsiString reason;
        if (!Download(source, bytes, reason)) {
            FState->Reset();
            return FState->Fail(reason, 0, 0);
        }
    } else {
        const std::optional<std::string> content = ReadFileBytes(source);
        if (!content) {
            FState->Reset();
            return FState->Fail("Cannot open " + source, 0, 0);
        }
        bytes = QByteArray(content->data(), static_cast<qsizetype>(content->size()));
    }
    return FState->Parse(bytes);
}

bool TXmlDomDocument::LoadBytes(const void* data, long long size) {
    return FState->Parse(QByteArray(static_cast<const char*>(data), static_cast<qsizetype>(size)));
}

TXmlDomNodeList* TXmlDomDocument::getElementsByTagName(const AnsiString& tagName) {
    return FState->ElementsNamed(0, static_cast<int>(FState->Elements.size()), ToQString(tagName));
}

TXmlDomNode* TXmlDomDocument::DocumentElement() {
    return FState->Elements.empty() ? nullptr : FState->Wrap(false, 0);
}

AnsiString TXmlDomDocument::ParseErrorReason() const { return FState->Reason; }
int TXmlDomDocument::ParseErrorLine() const { return FState->Line; }
int TXmlDomDocument::ParseErrorColumn() const { return FState->Column; }
