// XmlDom: the document object over Qt's DOM (see the header).
#include "platform/services/XmlDom.h"

#include "platform/rtl/Files.h"
#include "platform/rtl/SysUtils.h"
#include "platform/services/WinInet.h"

#include <QByteArray>
#include <QDomDocument>
#include <QDomNamedNodeMap>
#include <QDomNodeList>
#include <QXmlStreamReader>

#include <deque>
#include <regex>

// Documents of the chart nest a few levels; this leaves ample room.
constexpr int MaxElementDepth = 256;

struct TXmlDomState {
    QDomDocument Document;
    std::vector<QDomNode> Nodes;
    std::deque<TXmlDomNode> Wrappers;
    std::deque<TXmlDomNodeList> Lists;
    std::deque<TXmlDomNamedNodeMap> Maps;
    AnsiString Reason;
    int Line = 0;
    int Column = 0;

    void Reset() {
        Document = QDomDocument();
        Nodes.clear();
        Wrappers.clear();
        Lists.clear();
        Maps.clear();
        Reason = AnsiString();
        Line = Column = 0;
    }
    TXmlDomNode* Wrap(const QDomNode& node) {
        Nodes.push_back(node);
        Wrappers.push_back(TXmlDomNode(this, static_cast<int>(Nodes.size()) - 1));
        return &Wrappers.back();
    }
    TXmlDomNodeList* ListOf(const QDomNodeList& list) {
        std::vector<TXmlDomNode*> items;
        for (int i = 0; i < list.count(); ++i) items.push_back(Wrap(list.at(i)));
        Lists.push_back(TXmlDomNodeList(std::move(items)));
        return &Lists.back();
    }
    TXmlDomNamedNodeMap* MapOf(const QDomNamedNodeMap& map) {
        std::vector<TXmlDomNode*> items;
        for (int i = 0; i < map.count(); ++i) items.push_back(Wrap(map.item(i)));
        Maps.push_back(TXmlDomNamedNodeMap(std::move(items)));
        return &Maps.back();
    }
    bool Parse(const QByteArray& bytes) {
        Reset();
        // Entity declarations are the door to outside files and expansion bombs.
        static const std::regex entity("<!ENTITY", std::regex::icase);
        if (std::regex_search(bytes.constData(), bytes.constData() + bytes.size(), entity))
            return Fail("Entity declarations are not accepted", 0, 0);
        // The DOM builder slows down ever more with the nesting depth (seconds
        // for a 100 KB file of nested elements): deeper documents are refused
        // before it sees them. The scan is a plain pass of the stream reader.
        QXmlStreamReader scan(bytes);
        int depth = 0;
        while (!scan.atEnd()) {
            const QXmlStreamReader::TokenType token = scan.readNext();
            if (token == QXmlStreamReader::EndElement) {
                --depth;
            } else if (token == QXmlStreamReader::StartElement && ++depth > MaxElementDepth) {
                return Fail("Elements nested deeper than " + IntToStr(MaxElementDepth) + " levels are not accepted",
                            static_cast<int>(scan.lineNumber()), static_cast<int>(scan.columnNumber()));
            }
        }
        QString message;
        int line = 0, column = 0;
        if (!Document.setContent(bytes, &message, &line, &column))
            return Fail(AnsiString::FromUtf8(message.toUtf8().toStdString()), line, column);
        return true;
    }
    bool Fail(const AnsiString& reason, int line, int column) {
        Document = QDomDocument();
        Reason = reason;
        Line = line;
        Column = column;
        return false;
    }
};

namespace {
AnsiString FromQ(const QString& s) { return AnsiString::FromUtf8(s.toUtf8().toStdString()); }
QString ToQ(const AnsiString& s) { return QString::fromUtf8(s.ToUtf8().c_str()); }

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

AnsiString TXmlDomNode::NodeName() const { return FromQ(FState->Nodes[FIndex].nodeName()); }
AnsiString TXmlDomNode::NodeValue() const { return FromQ(FState->Nodes[FIndex].nodeValue()); }

TXmlDomNodeList* TXmlDomNode::getElementsByTagName(const AnsiString& tagName) {
    const QDomNode& node = FState->Nodes[FIndex];
    if (!node.isElement()) return FState->ListOf(QDomNodeList());
    return FState->ListOf(node.toElement().elementsByTagName(ToQ(tagName)));
}

TXmlDomNamedNodeMap* TXmlDomNode::Attributes() {
    const QDomNode& node = FState->Nodes[FIndex];
    return node.isElement() ? FState->MapOf(node.attributes()) : nullptr;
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
    return FState->ListOf(FState->Document.elementsByTagName(ToQ(tagName)));
}

TXmlDomNode* TXmlDomDocument::DocumentElement() {
    const QDomElement root = FState->Document.documentElement();
    return root.isNull() ? nullptr : FState->Wrap(root);
}

AnsiString TXmlDomDocument::ParseErrorReason() const { return FState->Reason; }
int TXmlDomDocument::ParseErrorLine() const { return FState->Line; }
int TXmlDomDocument::ParseErrorColumn() const { return FState->Column; }
