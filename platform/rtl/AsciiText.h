#pragma once
// Character helpers shared by the class library's text parsers (ini files,
// the registry's file, number conversion): plain ASCII, whatever the code page.

namespace AsciiText {

// The value of a hexadecimal digit, or -1.
constexpr int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Lower case for A-Z only: key names compare without regard to case in ASCII.
constexpr char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

}  // namespace AsciiText
