// XmlDom: the XML document object the chart's XML source reads: load from
// text or a file (or an http/https address, fetched through WinInet), find
// elements by tag name at any depth in document order, read their attributes
// by name (in the order they were written). Read with Qt's stream reader. A
// document that does not parse leaves the reason with its line and column;
// documents that declare entities are refused, so neither outside files nor
// entity bombs can be pulled in.
// Every node, list and attribute map handed out belongs to the document and
// stays valid until the document is destroyed or loads again. A reader of
// millions of elements uses the element numbers below instead: they cost no
// node objects, and a loaded document takes about twice its size in memory.
// An element with more attributes than MaxAttributes is refused before the
// parser sees it (the parser's cost grows with their square).
#pragma once

#include "platform/rtl/System.h"

#include <memory>
#include <vector>

class TXmlDomNodeList;
class TXmlDomNamedNodeMap;
struct TXmlDomState;

class TXmlDomNode {
public:
    AnsiString NodeName() const;
    // The attribute's value, the text of a text node; empty for an element.
    AnsiString NodeValue() const;
    // Descendant elements with this tag (case-sensitive, "*" = all), in document order.
    TXmlDomNodeList* getElementsByTagName(const AnsiString& tagName);
    // Attributes of an element; nullptr for other nodes.
    TXmlDomNamedNodeMap* Attributes();
    // The element's number in document order (for the document's bulk
    // reading); an attribute's is its element's.
    int ElementNumber() const;

private:
    friend struct TXmlDomState;
    TXmlDomNode(TXmlDomState* state, int index) : FState(state), FIndex(index) {}
    TXmlDomState* FState;
    int FIndex;   // the node's place in the state's table
};

class TXmlDomNodeList {
public:
    int Length() const;
    TXmlDomNode* Item(int index) const;   // nullptr out of range

private:
    friend struct TXmlDomState;
    explicit TXmlDomNodeList(std::vector<TXmlDomNode*> items) : FItems(std::move(items)) {}
    std::vector<TXmlDomNode*> FItems;
};

class TXmlDomNamedNodeMap {
public:
    int Length() const;
    TXmlDomNode* Item(int index) const;
    // Case-sensitive; nullptr when the element has no such attribute.
    TXmlDomNode* GetNamedItem(const AnsiString& name) const;

private:
    friend struct TXmlDomState;
    explicit TXmlDomNamedNodeMap(std::vector<TXmlDomNode*> items) : FItems(std::move(items)) {}
    std::vector<TXmlDomNode*> FItems;
};

class TXmlDomDocument {
public:
    TXmlDomDocument();
    ~TXmlDomDocument();
    TXmlDomDocument(const TXmlDomDocument&) = delete;
    TXmlDomDocument& operator=(const TXmlDomDocument&) = delete;

    // Loading is always synchronous; the flag is kept for callers that set it.
    bool Async = false;
    // An element with more attributes makes the load fail (with its place).
    int MaxAttributes = 64;
    // False (and the reason kept) when the text does not parse; the document is then empty.
    // The text is already characters: an encoding its declaration names is not applied.
    bool LoadXML(const AnsiString& text);
    // A file name (code page 1251) or an http/https address.
    bool Load(const AnsiString& source);
    // The bytes of a document as a file holds them (its declared encoding).
    bool LoadBytes(const void* data, long long size);
    TXmlDomNodeList* getElementsByTagName(const AnsiString& tagName);
    TXmlDomNode* DocumentElement();   // nullptr when empty

    // Bulk reading by element number (document order), without node objects.
    // The numbers of the elements named tag ("*": all) below `within`, or in
    // the whole document when it is nullptr.
    std::vector<int> ElementNumbers(const AnsiString& tagName, const TXmlDomNode* within = nullptr) const;
    // A name's number for AttributeText; -1 when no attribute or element has it.
    int NameNumber(const AnsiString& name) const;
    // The element's attribute of that name number; false when it has none.
    bool AttributeText(int element, int name, AnsiString& value) const;
    // Where the element's start tag ends in the text (from 1).
    int ElementLine(int element) const;
    int ElementColumn(int element) const;

    AnsiString ParseErrorReason() const;
    int ParseErrorLine() const;
    int ParseErrorColumn() const;

private:
    std::unique_ptr<TXmlDomState> FState;
};
