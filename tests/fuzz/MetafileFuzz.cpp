// Fuzz target of the metafile reader and player: any bytes as an enhanced or
// a placeable Windows metafile (the first byte picks which header leads), then,
// when they load, played onto a small bitmap at its own size and at another,
// and written back in the other format. A malformed file may raise
// EInvalidGraphic or EInvalidGraphicOperation; nothing may crash, hang or grow
// without bound.
#include "platform/gdi/Graphics.h"
#include "platform/gdi/MetafileWriter.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

// Playback draws text: the system font configuration library keeps a few
// bytes alive until exit. Weak, so the drawing layer's own word on it wins.
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return 0;
}

namespace {

// A placeable header with a right checksum, so the records behind it are reached.
std::vector<std::uint8_t> Placeable(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> f(22, 0);
    const std::uint32_t key = WMF_PLACEABLE_KEY;
    for (int i = 0; i < 4; ++i) f[size_t(i)] = static_cast<std::uint8_t>(key >> (8 * i));
    for (std::size_t i = 0; i < 10 && i < size; ++i) f[6 + i] = data[i];
    const std::uint16_t sum = PlaceableChecksum(f.data());
    f[20] = static_cast<std::uint8_t>(sum);
    f[21] = static_cast<std::uint8_t>(sum >> 8);
    if (size > 10) f.insert(f.end(), data + 10, data + size);
    return f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    std::vector<std::uint8_t> bytes = (data[0] & 1) ? Placeable(data + 1, size - 1) : std::vector<std::uint8_t>(data + 1, data + size);
    TMemoryStream in;
    if (!bytes.empty()) in.WriteBuffer(bytes.data(), static_cast<int>(bytes.size()));
    in.SetPosition(0);
    TMetafile m;
    try {
        m.LoadFromStream(&in);
    } catch (const EInvalidGraphic&) {
        return 0;
    }
    static TBitmap* target = [] {
        auto* b = new TBitmap;
        b->SetSize(48, 32);
        return b;
    }();
    target->Canvas()->Draw(0, 0, &m);
    target->Canvas()->StretchDraw(Rect(3, 2, 40, 30), &m);
    try {
        m.Enhanced = !m.Enhanced;
        TMemoryStream out;
        m.SaveToStream(&out);
    } catch (const EInvalidGraphicOperation&) {
    } catch (const EInvalidGraphic&) {
    }
    return 0;
}
