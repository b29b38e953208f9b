// Rtf: the rich text format of the rich edit class, read and written: plain
// text in code page 1251 with CR LF paragraph ends, and runs of character
// formatting (font name and character set, size, bold, italic, underline,
// colour). The reader takes outside files: it bounds nesting, tables and
// sizes, and reports where it stopped.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct RichCharFormat {
    std::string face = "Arial";
    int charset = 204;        // the Cyrillic character set of code page 1251
    int halfPoints = 20;      // size in half points (10 pt)
    bool bold = false;
    bool italic = false;
    bool underline = false;
    std::uint32_t color = 0;  // COLORREF
    bool autoColor = true;    // the window text colour rather than color

    friend bool operator==(const RichCharFormat&, const RichCharFormat&) = default;
};

// A format from a character index up to the next run (or the end).
struct RichRun {
    int start = 0;
    RichCharFormat format;
    friend bool operator==(const RichRun&, const RichRun&) = default;
};

struct RichText {
    std::string text;             // code page 1251, paragraphs end with CR LF
    std::vector<RichRun> runs;    // ascending starts, the first at 0 when any
};

// Limits of what the reader accepts.
constexpr std::size_t RtfMaxInput = 16u << 20;
constexpr int RtfMaxDepth = 256;
constexpr int RtfMaxTableEntries = 4096;

struct RtfReadResult {
    bool ok = false;
    std::string error;   // why not, with the byte offset
};

// Reads RTF into Out. Input that does not start with "{\rtf" is taken as
// plain text. Nothing of Out is kept from before.
RtfReadResult RtfRead(const std::string& input, RichText& Out, const RichCharFormat& defaultFormat = {});
// Writes the text with its runs as RTF, code page 1251.
std::string RtfWrite(const RichText& in);
// The format in force at a character index (the default before any run).
const RichCharFormat& RichFormatAt(const RichText& in, int index, const RichCharFormat& fallback);
