// FuzzForm: what the fuzz targets that write a chart form as object text
// share: the input read a byte at a time, a binary property block written as
// the text's hex digits, and the text read into a form.
#pragma once

#include "platform/rtl/ComponentStream.h"
#include "platform/win/Forms.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The fuzzer's bytes, one at a time; zeros once they run out.
struct FuzzInput {
    const std::uint8_t* p;
    std::size_t n;
    std::uint8_t Next() {
        if (n == 0) return 0;
        --n;
        return *p++;
    }
    // What has not been read.
    std::string Rest() const { return std::string(reinterpret_cast<const char*>(p), n); }
};

// Bytes as the hex digits of a binary property ("Data = {...}").
inline std::string FuzzHex(const std::string& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

inline void FuzzPutDouble(std::string& s, double v) { s.append(reinterpret_cast<const char*>(&v), 8); }

// Reads the object text into the form: false where the text or its binary
// form is refused (an input the fuzzer goes on from).
inline bool FuzzReadForm(const std::string& text, TForm& form) {
    TMemoryStream textStream, binary;
    textStream.WriteBuffer(text.data(), static_cast<int>(text.size()));
    textStream.SetPosition(0);
    try {
        ObjectTextToBinary(&textStream, &binary);
        binary.SetPosition(0);
        TReader r(&binary);
        r.ReadRootComponent(&form);
    } catch (const Exception&) {
        return false;
    }
    return true;
}
