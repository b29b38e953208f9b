// The XML document object as the chart's XML source reads it: elements at any
// depth in document order, attributes by exact name, parse errors with their
// place, and documents that declare entities refused.
#include "platform/services/XmlDom.h"

#include "support/LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace {
const char* const ChartXml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<chart>\n"
    "  <series title=\"Pump\" type=\"Line\" color=\"#FF0000\">\n"
    "    <points><point X=\"1\" Y=\"2.5\" text=\"\xd0\xb0\"/><point Y=\"3\"/></points>\n"
    "  </series>\n"
    "  <group><series title=\"Fan\"><points/></series></group>\n"
    "</chart>\n";
}

TEST(XmlDom, FindsSeriesAtAnyDepthAndReadsAttributes) {
    TXmlDomDocument doc;
    ASSERT_TRUE(doc.LoadXML(AnsiString::FromUtf8(ChartXml)));
    TXmlDomNodeList* series = doc.getElementsByTagName("series");
    ASSERT_EQ(series->Length(), 2);
    EXPECT_EQ(series->Item(2), nullptr);
    EXPECT_EQ(series->Item(1)->Attributes()->GetNamedItem("title")->NodeValue(), "Fan");

    TXmlDomNode* pump = series->Item(0);
    EXPECT_EQ(pump->Attributes()->GetNamedItem("Title"), nullptr);   // names are case-sensitive
    TXmlDomNodeList* points = pump->getElementsByTagName("points")->Item(0)->getElementsByTagName("point");
    ASSERT_EQ(points->Length(), 2);
    TXmlDomNamedNodeMap* first = points->Item(0)->Attributes();
    EXPECT_EQ(first->GetNamedItem("Y")->NodeValue(), "2.5");
    EXPECT_EQ(first->GetNamedItem("text")->NodeValue(), "\xe0");   // Cyrillic a, code page 1251
    EXPECT_EQ(points->Item(1)->Attributes()->GetNamedItem("X"), nullptr);
    EXPECT_EQ(series->Item(1)->getElementsByTagName("points")->Item(0)->getElementsByTagName("point")->Length(), 0);
}

TEST(XmlDom, BadOrDangerousDocumentsAreRefusedWithAReason) {
    TXmlDomDocument doc;
    EXPECT_FALSE(doc.LoadXML("<chart>\n<series title=\"a\">\n</chart>"));
    EXPECT_FALSE(doc.ParseErrorReason().IsEmpty());
    EXPECT_EQ(doc.ParseErrorLine(), 3);
    EXPECT_EQ(doc.getElementsByTagName("series")->Length(), 0);

    const char* bombs[] = {
        "<!DOCTYPE c [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><c>&x;</c>",
        "<!DOCTYPE c [<!ENTITY a \"aaaa\"><!entity b \"&a;&a;\">]><c>&b;</c>",
    };
    for (const char* text : bombs) {
        EXPECT_FALSE(doc.LoadXML(text)) << text;
        EXPECT_NE(doc.ParseErrorReason().Pos("Entity"), 0);
    }
    EXPECT_FALSE(doc.Load("/no/such/file.xml"));
    EXPECT_EQ(doc.ParseErrorReason(), "Cannot open /no/such/file.xml");
}

// Nesting makes the DOM builder slow down ever more (a 100 KB file of nested
// elements took seconds, a megabyte hours): documents deeper than 256 levels
// are refused with a reason, whatever their size.
TEST(XmlDom, DeeplyNestedDocumentsAreRefused) {
    auto nested = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i) text += "<a v=\"1\">";
        for (int i = 0; i < depth; ++i) text += "</a>";
        return AnsiString(text);
    };
    TXmlDomDocument doc;
    ASSERT_TRUE(doc.LoadXML(nested(256)));
    EXPECT_EQ(doc.getElementsByTagName("a")->Length(), 256);
    for (int depth : {257, 300000}) {
        EXPECT_FALSE(doc.LoadXML(nested(depth))) << depth;
        EXPECT_NE(doc.ParseErrorReason().Pos("nested deeper than 256"), 0) << doc.ParseErrorReason().c_str();
        EXPECT_EQ(doc.ParseErrorLine(), 1);
        EXPECT_EQ(doc.DocumentElement(), nullptr);
    }
}

TEST(XmlDom, LoadsFromAFileAndFromAWebAddress) {
    char name[] = "/tmp/kw-xml-XXXXXX";
    const int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    std::ofstream(name) << ChartXml;
    TXmlDomDocument doc;
    EXPECT_TRUE(doc.Load(name));
    EXPECT_EQ(doc.getElementsByTagName("point")->Length(), 2);
    std::remove(name);

    LoopbackHttpServer server;
    server.Set("/chart.xml", LoopbackHttpServer::Ok(ChartXml));
    EXPECT_TRUE(doc.Load(server.Url("/chart.xml").c_str()));
    EXPECT_EQ(doc.DocumentElement()->NodeName(), "chart");
    EXPECT_FALSE(doc.Load(server.Url("/missing.xml").c_str()));
    EXPECT_NE(doc.ParseErrorReason().Pos("404"), 0);
}

// Attributes come in the order they were written, names keep their prefixes,
// and only elements are listed (not the text or comments between them).
TEST(XmlDom, AttributesInWrittenOrderAndNamesAsWritten) {
    TXmlDomDocument doc;
    ASSERT_TRUE(doc.LoadXML("<!DOCTYPE c><c xmlns:k=\"urn:k\"><!-- note --><k:s z=\"1\" a=\"2\" k:m=\"&amp;3\">text"
                            "<![CDATA[<x/>]]><s/></k:s></c>"));
    TXmlDomNode* s = doc.getElementsByTagName("k:s")->Item(0);
    ASSERT_NE(s, nullptr);
    TXmlDomNamedNodeMap* attributes = s->Attributes();
    ASSERT_EQ(attributes->Length(), 3);
    const char* names[] = {"z", "a", "k:m"};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(attributes->Item(i)->NodeName(), names[i]);
    EXPECT_EQ(attributes->GetNamedItem("k:m")->NodeValue(), "&3");
    EXPECT_EQ(attributes->Item(0)->Attributes(), nullptr);
    EXPECT_EQ(attributes->Item(0)->getElementsByTagName("*")->Length(), 0);
    EXPECT_EQ(s->NodeValue(), "");
    EXPECT_EQ(doc.getElementsByTagName("*")->Length(), 3);
    EXPECT_EQ(s->getElementsByTagName("*")->Length(), 1);
    EXPECT_EQ(doc.DocumentElement()->getElementsByTagName("s")->Length(), 1);
}

// The parser's cost grows with the square of an element's attributes: an
// element with more than MaxAttributes is refused, with its place, before the
// parser sees it, whatever the encoding; quoted "=" and comments do not count.
TEST(XmlDom, ElementsWithTooManyAttributesAreRefusedBeforeParsing) {
    TXmlDomDocument doc;
    doc.MaxAttributes = 3;
    EXPECT_TRUE(doc.LoadXML("<a x='1' y=\"=2\" z='a=b'><!-- <b p='1' q='2' r='3' s='4'> --><c/></a>"));
    EXPECT_EQ(doc.getElementsByTagName("c")->Length(), 1);
    EXPECT_FALSE(doc.LoadXML("<a>\n  <b p='1' q='2' r='3' s='4'/></a>"));
    EXPECT_EQ(doc.ParseErrorReason(), "An element with more than 3 attributes is not accepted");
    EXPECT_EQ(doc.ParseErrorLine(), 2);
    EXPECT_EQ(doc.ParseErrorColumn(), 3);
    const std::u16string wide = u"\xfeff<a>\n<b p='1' q='2' r='3' s='4'/></a>";
    std::string bytes;
    for (char16_t c : wide) bytes += static_cast<char>(c & 0xFF), bytes += static_cast<char>(c >> 8);
    EXPECT_FALSE(doc.LoadBytes(bytes.data(), static_cast<long long>(bytes.size())));
    EXPECT_EQ(doc.ParseErrorLine(), 2);
    doc.MaxAttributes = 4;
    EXPECT_TRUE(doc.LoadBytes(bytes.data(), static_cast<long long>(bytes.size())));
    EXPECT_EQ(doc.getElementsByTagName("b")->Item(0)->Attributes()->GetNamedItem("s")->NodeValue(), "4");
}

// Reading by element number: the same elements, values and places as the
// node objects give, without making any.
TEST(XmlDom, ElementsByNumber) {
    TXmlDomDocument doc;
    ASSERT_TRUE(doc.LoadXML(AnsiString::FromUtf8(ChartXml)));
    TXmlDomNode* pump = doc.getElementsByTagName("series")->Item(0);
    const std::vector<int> points = doc.ElementNumbers("point", pump);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(doc.ElementNumbers("point").size(), 2u);
    EXPECT_EQ(doc.ElementNumbers("nothing").size(), 0u);
    AnsiString value;
    EXPECT_TRUE(doc.AttributeText(points[0], doc.NameNumber("text"), value));
    EXPECT_EQ(value, "\xe0");
    EXPECT_TRUE(doc.AttributeText(points[1], doc.NameNumber("Y"), value));
    EXPECT_EQ(value, "3");
    EXPECT_FALSE(doc.AttributeText(points[1], doc.NameNumber("X"), value));
    EXPECT_EQ(doc.NameNumber("Z"), -1);
    EXPECT_EQ(doc.ElementLine(points[0]), 4);
    EXPECT_EQ(pump->Attributes()->GetNamedItem("title")->ElementNumber(), pump->ElementNumber());
}
