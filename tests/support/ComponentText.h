// ComponentText: a component written out as the text form of the component
// stream, and a text form read back into a component: the round trip that
// the stream tests of controls, charts and forms check.
#pragma once

#include "platform/rtl/Classes.h"
#include "platform/rtl/ComponentStream.h"

#include <string>

inline std::string ComponentToText(TComponent* root) {
    TMemoryStream binary;
    {
        TWriter w(&binary);
        w.WriteRootComponent(root);
    }
    binary.SetPosition(0);
    TMemoryStream text;
    ObjectBinaryToText(&binary, &text);
    return std::string(static_cast<const char*>(text.Memory()), static_cast<size_t>(text.Size()));
}

inline void ComponentFromText(const std::string& text, TComponent* root) {
    TMemoryStream in, binary;
    in.WriteBuffer(text.data(), static_cast<int>(text.size()));
    in.SetPosition(0);
    ObjectTextToBinary(&in, &binary);
    binary.SetPosition(0);
    TReader r(&binary);
    r.ReadRootComponent(root);
}
