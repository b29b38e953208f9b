// Fuzz target of the .tec reader: any bytes, as a version-5 file and as an old
// image. No crash, no read out of bounds, and a file that reads back must
// re-encode to the very bytes it was read from.
#include "app/TecFile.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    TecVersionFromBytes(bytes);

    TEC_kw4170 record;
    AnsiString message;
    if (TecRecordFromBytes(record, bytes, &message) == 0) {
        const std::string again = TecFileBytes(record);
        if (again.size() > bytes.size() || std::memcmp(again.data(), bytes.data(), again.size()) != 0)
            __builtin_trap();
    } else if (message.IsEmpty()) {
        __builtin_trap();
    }

    if (size >= TecImageSize) {
        TecFileImage image;
        std::memcpy(image.data(), data, TecImageSize);
        TEC_kw4170 old;
        old.Name = "unchanged";
        if (TecRecordFromFileImage(old, image, &message) != 0 && old.Name != "unchanged")
            __builtin_trap();
    }
    return 0;
}
