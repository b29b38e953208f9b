// Fuzz target of the XML document: any bytes as a document's text, then every
// element found by tag name with its attributes, as the chart's XML source
// reads them. A document either loads or keeps the reason it did not; nothing
// may crash, leak or grow without bound.
#include "platform/services/XmlDom.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TXmlDomDocument doc;
    const AnsiString text(std::string(reinterpret_cast<const char*>(data), size));
    if (!doc.LoadXML(text)) {
        if (doc.ParseErrorReason().IsEmpty()) __builtin_trap();
        if (doc.DocumentElement()) __builtin_trap();
        return 0;
    }
    TXmlDomNode* root = doc.DocumentElement();
    if (!root) return 0;
    TXmlDomNodeList* all = doc.getElementsByTagName("*");
    for (int i = 0; i < all->Length(); ++i) {
        TXmlDomNode* node = all->Item(i);
        if (!node) __builtin_trap();
        const AnsiString name = node->NodeName();
        node->NodeValue();
        if (TXmlDomNamedNodeMap* attributes = node->Attributes()) {
            for (int a = 0; a < attributes->Length(); ++a) {
                TXmlDomNode* attribute = attributes->Item(a);
                if (!attribute || attributes->GetNamedItem(attribute->NodeName()) == nullptr) __builtin_trap();
                attribute->NodeValue();
            }
        }
        // A tag found below the root is found again by its own name (names
        // outside code page 1251 do not survive the trip through it).
        bool ascii = true;
        for (char c : name.view()) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
        if (i > 0 && i < 8 && ascii && root->getElementsByTagName(name)->Length() == 0) __builtin_trap();
    }
    if (all->Item(all->Length())) __builtin_trap();
    return 0;
}
