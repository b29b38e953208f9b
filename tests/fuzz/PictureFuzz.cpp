// Fuzz target of the picture readers: any bytes as a bitmap (BMP and every
// format Qt decodes) or an icon, loaded from a stream, then drawn and, when
// small, written back. A bad picture may raise EInvalidGraphic; nothing may
// crash, leak or allocate beyond the bitmap cap.
#include "platform/gdi/Graphics.h"
#include "platform/rtl/Classes.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    // The first byte picks the reader, the rest is the file.
    const bool icon = data[0] & 1;
    TMemoryStream stream;
    if (size > 1) stream.WriteBuffer(data + 1, static_cast<int>(size - 1));
    stream.SetPosition(0);
    std::unique_ptr<TGraphic> graphic(icon ? static_cast<TGraphic*>(new TIcon) : new TBitmap);
    try {
        graphic->LoadFromStream(&stream);
    } catch (const EInvalidGraphic&) {
        return 0;
    }
    // A small file may state a large picture within the cap: loading it is
    // the test; drawing and writing it back are tried on small ones only, so
    // the run keeps its pace.
    if (std::int64_t(graphic->Width()) * graphic->Height() > 65536) return 0;
    TPicture picture;
    picture.SetGraphic(graphic.get());
    TBitmap target;
    target.SetSize(16, 16);
    target.Canvas()->StretchDraw(TRect(0, 0, 16, 16), picture.Graphic());
    TMemoryStream out;
    graphic->SaveToStream(&out);
    return 0;
}
