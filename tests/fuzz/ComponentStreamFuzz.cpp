// Fuzz target of the component stream: any bytes as a binary stream (read
// into a component tree with every error skipped, and converted to text) and
// as a text form. Failures must be stream or parser exceptions; a binary
// stream that converts to text must convert back to a stream of the same text.
#include "platform/rtl/ComponentStream.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

class TFuzzItem : public TCollectionItem {
    KW_CLASS(TFuzzItem, TCollectionItem)
public:
    explicit TFuzzItem(TCollection* Collection) : TCollectionItem(Collection) {}
    AnsiString Text;
    int Value = 0;
};
KW_IMPLEMENT_CLASS(TFuzzItem)
void TFuzzItem::DescribeClass(TClassBuilder<TFuzzItem>& c) {
    c.Property("Text", &TFuzzItem::Text);
    c.Property("Value", &TFuzzItem::Value);
}

class TFuzzNode : public TComponent {
    KW_CLASS(TFuzzNode, TComponent)
public:
    explicit TFuzzNode(TComponent* AOwner) : TComponent(AOwner) {}
    ~TFuzzNode() override {
        delete FItems;
        delete FLines;
    }
    void GetChildren(const TGetChildProc& Proc, TComponent*) override {
        for (int i = 0; i < ComponentCount(); ++i) Proc(Components(i));
    }
    TCollection* Items() const { return FItems; }
    TStringList* Lines() const { return FLines; }
    double Scale = 0;
    TFuzzNode* Link = nullptr;
    TNotifyEvent OnEvent;
    void Handler(TObject*) {}

private:
    TCollection* FItems = new TCollection(TFuzzItem::StaticClass());
    TStringList* FLines = new TStringList;
};
KW_IMPLEMENT_CLASS(TFuzzNode)
void TFuzzNode::DescribeClass(TClassBuilder<TFuzzNode>& c) {
    c.Property("Items", &TFuzzNode::Items);
    c.Property("Lines", &TFuzzNode::Lines);
    c.Property("Scale", &TFuzzNode::Scale);
    c.Property("Link", &TFuzzNode::Link);
    c.Property("OnEvent", &TFuzzNode::OnEvent);
    c.Method("Handler", &TFuzzNode::Handler);
}

class TSkipAll : public TReader {
public:
    using TReader::TReader;
    bool Error(const AnsiString&) override { return true; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const AnsiString bytes(std::string(reinterpret_cast<const char*>(data), size));
    RegisterClass(TFuzzNode::StaticClass());

    try {
        TFuzzNode root(nullptr);
        TStringStream s(bytes);
        TSkipAll reader(&s);
        reader.ReadRootComponent(&root);
    } catch (const EFilerError&) {
    } catch (const EComponentError&) {   // a duplicate or invalid name in the stream
    }

    try {
        TStringStream in(bytes);
        TStringStream text;
        ObjectBinaryToText(&in, &text);
        TStringStream again(text.DataString());
        TMemoryStream binary;
        ObjectTextToBinary(&again, &binary);
        binary.SetPosition(0);
        TStringStream text2;
        ObjectBinaryToText(&binary, &text2);
        if (!(text2.DataString() == text.DataString())) __builtin_trap();
    } catch (const EFilerError&) {
    }

    try {
        TStringStream in(bytes);
        TMemoryStream binary;
        ObjectTextToBinary(&in, &binary);
    } catch (const EFilerError&) {
    }
    return 0;
}
