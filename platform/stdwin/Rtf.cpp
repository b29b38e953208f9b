// Rtf: reading and writing the rich text format of the rich edit class.
#include "platform/stdwin/Rtf.h"

#include "platform/rtl/System.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>

namespace {

// Converts between rich text markup and a flat byte string with a sorted list of format runs.
// RtfRead hands marked-up input to a Reader, which walks the bytes once. Control words change the
// state of the current group, and every character goes through Literal, which sends it to the
// text, the font table, the colour table or nowhere, as that state says. Braces save and restore
// the state, while the tables and the read position are shared by the whole document. RtfWrite
// goes the other way: it gathers fonts and colours first, because the tables must precede the text
// that refers to them by number.
enum class Dest { Text, FontTable, ColorTable, Skip };

struct GroupState {
    RichCharFormat format;
    Dest dest = Dest::Text;
    int ucSkip = 1;
};

struct FontEntry {
    std::string face;
    int charset = 204;
};

// Destinations whose content is not text of the document.
bool IsSkippedDestination(const std::string& word) {
    static const char* const kSkipped[] = {
        "info",      "stylesheet", "pict",      "object",   "header",    "footer",     "headerl",
        "headerr",   "headerf",    "footerl",   "footerr",  "footerf",   "listtable",  "listoverridetable",
        "themedata", "colorschememapping", "latentstyles", "datastore", "generator", "xmlnsdecl", "rsidtbl",
        "mmathPr",   "filetbl",    "revtbl",    "pntext",   "pntxta",    "pntxtb",     "fldinst",
        "footnote",  "annotation", "bkmkstart", "bkmkend",  "nonshppict", "shp",       "template"};
    return std::any_of(std::begin(kSkipped), std::end(kSkipped), [&](const char* s) { return word == s; });
}

// Handles codes up to 0xFFFF in one to three bytes: 0x0416 gives D0 96, and 0x20AC gives E2 82 AC.
std::string Utf8Of(long code) {
    std::string out;
    const auto c = static_cast<std::uint32_t>(code);
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | ((c >> 12) & 0x0F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

class Reader {
public:
    Reader(const std::string& in, RichText& out, const RichCharFormat& def) : FIn(in), FOut(out), FDefault(def) {}

    RtfReadResult Run() {
        GroupState state;
        state.format = FDefault;
        std::vector<GroupState> stack;
        // A reference, not a copy: ControlWord advances the same FPos, and Fail reports it.
        size_t& i = FPos;
        // "{\rtf" was checked by the caller: the outer group opens here.
        while (i < FIn.size()) {
            const char c = FIn[i];
            if (c == '{') {
                // Checked before the push, so the stack never grows past the limit however many
                // braces the input opens.
                if (static_cast<int>(stack.size()) >= RtfMaxDepth) return Fail("groups nested deeper than 256");
                stack.push_back(state);
                ++i;
                continue;
            }
            if (c == '}') {
                if (stack.empty()) return Fail("a group closes that was not opened");
                // Must run before the state is restored: it keeps a last font whose name was not
                // ended by ";".
                if (state.dest == Dest::FontTable) EndFontEntry();
                state = stack.back();
                stack.pop_back();
                ++i;
                // Whatever follows the outer closing brace is ignored, such as the line break
                // RtfWrite puts there.
                if (stack.empty()) return Done();   // the document's group ended
                continue;
            }
            if (c == '\\') {
                ++i;
                // A backslash as the very last byte leaves the loop and fails below as an
                // unfinished group.
                if (i >= FIn.size()) break;
                const char n = FIn[i];
                if (std::isalpha(static_cast<unsigned char>(n))) {
                    if (!ControlWord(state)) return FFailure;
                    continue;
                }
                ++i;
                switch (n) {
                case '\'': {
                    // Both digits, at i and i + 1, must exist before they are read.
                    if (i + 2 > FIn.size()) return Fail("a hexadecimal character is cut short");
                    const int hi = HexValue(FIn[i]), lo = HexValue(FIn[i + 1]);
                    if (hi < 0 || lo < 0) return Fail("a hexadecimal character is not hexadecimal");
                    i += 2;
                    if (FSkipChars > 0) {
                        --FSkipChars;
                        break;
                    }
                    Literal(state, static_cast<char>(hi * 16 + lo));
                    break;
                }
                // The rest of the group is dropped, since Apply and Literal both ignore everything
                // under Skip; the closing brace brings the old destination back.
                case '*': state.dest = Dest::Skip; break;
                case '\\':
                case '{':
                case '}': Literal(state, n); break;
                case '~': Literal(state, '\xA0'); break;
                case '_': Literal(state, '-'); break;
                case '\r':
                case '\n': Paragraph(state); break;
                default: break;   // other control symbols carry nothing we keep
                }
                continue;
            }
            ++i;
            // Raw line breaks only lay out the markup; real ones come from \par or \line. Tested
            // before the fallback count, so they do not use it up.
            if (c == '\r' || c == '\n') continue;
            if (FSkipChars > 0) {
                --FSkipChars;
                continue;
            }
            Literal(state, c);
        }
        return Fail("the document ends inside a group");
    }

private:
    static int HexValue(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    // Also keeps the result in FFailure, which is how Run gets the reason after ControlWord
    // returns false.
    RtfReadResult Fail(const std::string& why) {
        FFailure.ok = false;
        FFailure.error = why + " at byte " + std::to_string(FPos);
        return FFailure;
    }

    RtfReadResult Done() {
        RtfReadResult r;
        r.ok = true;
        return r;
    }

    // A control word at FPos: letters, an optional signed number, and one
    // space that only delimits it. False (with FFailure set) on a bad one.
    bool ControlWord(GroupState& state) {
        size_t& i = FPos;
        const size_t start = i;
        while (i < FIn.size() && std::isalpha(static_cast<unsigned char>(FIn[i])) && i - start < 32) ++i;
        const std::string word = FIn.substr(start, i - start);
        bool hasParam = false;
        long param = 0;
        bool negative = false;
        if (i < FIn.size() && FIn[i] == '-') {
            negative = true;
            ++i;
        }
        int digits = 0;
        while (i < FIn.size() && std::isdigit(static_cast<unsigned char>(FIn[i]))) {
            if (++digits > 10) {
                FFailure = Fail("a control word's number is too long");
                return false;
            }
            param = param * 10 + (FIn[i] - '0');
            hasParam = true;
            ++i;
        }
        if (negative) param = -param;
        // Just one space belongs to the word; a second is text, so "\b  x" yields " x" in bold.
        if (i < FIn.size() && FIn[i] == ' ') ++i;
        Apply(state, word, hasParam, param);
        return true;
    }

    // A bare \b or \b1 switches on, \b0 switches off.
    static bool Toggle(bool hasParam, long param) { return !hasParam || param != 0; }

    // The order of tests matters: a skipped group ignores even words that open a table, and inside
    // the tables the formatting words never reach the character format.
    void Apply(GroupState& state, const std::string& word, bool hasParam, long param) {
        if (state.dest == Dest::Skip) return;
        if (word == "fonttbl") {
            state.dest = Dest::FontTable;
            return;
        }
        if (word == "colortbl") {
            state.dest = Dest::ColorTable;
            FColorPending = {};
            return;
        }
        if (IsSkippedDestination(word)) {
            state.dest = Dest::Skip;
            return;
        }
        if (state.dest == Dest::FontTable) {
            if (word == "f") {
                // A new \f also ends the previous entry, in case that one had no ";".
                EndFontEntry();
                FFontId = param;
                FFontOpen = true;
            } else if (word == "fcharset") {
                FFontCharset = static_cast<int>(param);
            }
            return;
        }
        if (state.dest == Dest::ColorTable) {
            // A missing number arrives as 0, and out-of-range ones are clamped so they cannot
            // spill into a neighbouring component.
            const auto part = static_cast<std::uint32_t>(std::clamp<long>(param, 0, 255));
            // Red is the low byte, then green, then blue: \red255\green128\blue0 builds 0x0080FF.
            // Each word replaces only its own byte, so their order is free.
            if (word == "red") FColorPending = (FColorPending & 0xFFFF00u) | part;
            else if (word == "green") FColorPending = (FColorPending & 0xFF00FFu) | (part << 8);
            else if (word == "blue") FColorPending = (FColorPending & 0x00FFFFu) | (part << 16);
            // Tells an explicit black from an empty entry, since both have the value 0.
            if (word == "red" || word == "green" || word == "blue") FColorSet = true;
            return;
        }
        RichCharFormat& f = state.format;
        if (word == "deff") FDefaultFont = param;
        else if (word == "f") UseFont(f, param);
        else if (word == "fs") f.halfPoints = static_cast<int>(std::clamp<long>(hasParam ? param : 24, 2, 3276));
        else if (word == "b") f.bold = Toggle(hasParam, param);
        else if (word == "i") f.italic = Toggle(hasParam, param);
        else if (word == "ul") f.underline = Toggle(hasParam, param);
        else if (word == "ulnone") f.underline = false;
        else if (word == "cf") UseColor(f, param);
        else if (word == "plain") {
            // Back to the caller's format, then to the \deff font if the table has it; otherwise
            // the caller's face stays.
            f = FDefault;
            UseFont(f, FDefaultFont);
        } else if (word == "par" || word == "line") Paragraph(state);
        else if (word == "tab") Literal(state, '\t');
        else if (word == "uc") state.ucSkip = static_cast<int>(std::clamp<long>(param, 0, 16));
        else if (word == "u") {
            long code = param < 0 ? param + 65536 : param;
            const AnsiString a = AnsiString::FromUtf8(Utf8Of(code));
            for (char ch : a.str()) Literal(state, ch);
            // Set only after the character itself is stored; Run then drops that many plain or
            // \'hh characters.
            FSkipChars = state.ucSkip;
        } else if (word == "emdash") Literal(state, '\x97');
        else if (word == "endash") Literal(state, '\x96');
        else if (word == "bullet") Literal(state, '\x95');
        else if (word == "lquote") Literal(state, '\x91');
        else if (word == "rquote") Literal(state, '\x92');
        else if (word == "ldblquote") Literal(state, '\x93');
        else if (word == "rdblquote") Literal(state, '\x94');
    }

    // An id not in the table leaves the current face and charset as they were.
    void UseFont(RichCharFormat& f, long id) {
        auto it = FFonts.find(id);
        if (it == FFonts.end()) return;
        f.face = it->second.face;
        f.charset = it->second.charset;
    }

    // Index 0, an index outside the table and an entry without components all mean the automatic
    // colour.
    void UseColor(RichCharFormat& f, long index) {
        if (index <= 0 || index >= static_cast<long>(FColors.size()) || !FColors[static_cast<size_t>(index)].second) {
            f.autoColor = true;
            f.color = 0;
            return;
        }
        f.autoColor = false;
        f.color = FColors[static_cast<size_t>(index)].first;
    }

    // Reached from ";", from the next \f and from "}", so one entry may be ended more than once;
    // FFontOpen makes the repeats do nothing. A name that is empty after trimming is not stored,
    // nor is any once the table is full.
    void EndFontEntry() {
        if (!FFontOpen) return;
        FFontOpen = false;
        std::string face = FFontFace;
        while (!face.empty() && (face.back() == ' ' || face.back() == ';')) face.pop_back();
        while (!face.empty() && face.front() == ' ') face.erase(face.begin());
        if (!face.empty() && static_cast<int>(FFonts.size()) < RtfMaxTableEntries)
            FFonts[FFontId] = FontEntry{face, FFontCharset};
        FFontFace.clear();
        // Back to the default, so that a font without \fcharset does not inherit the charset of
        // the one before.
        FFontCharset = 204;
    }

    // Goes through Literal, so a break inside a table or a skipped group adds nothing to the text.
    void Paragraph(GroupState& state) {
        Literal(state, '\r');
        Literal(state, '\n');
    }

    // The single way into the output. A run is opened only when a character arrives, so format
    // changes with no text between them leave no trace, and the first run starts at 0. "ab\b c"
    // gives the text "abc" with runs at 0 and 2.
    void Literal(GroupState& state, char c) {
        switch (state.dest) {
        case Dest::Skip: return;
        case Dest::FontTable:
            if (c == ';') EndFontEntry();
            else if (FFontOpen && FFontFace.size() < 256) FFontFace += c;
            return;
        case Dest::ColorTable:
            if (c == ';' && static_cast<int>(FColors.size()) < RtfMaxTableEntries) {
                // Entries are numbered by position, so the empty one before the first ";" must be
                // stored too: it is index 0.
                FColors.emplace_back(FColorPending, FColorSet);
                FColorPending = 0;
                FColorSet = false;
            }
            return;
        case Dest::Text: break;
        }
        const int at = static_cast<int>(FOut.text.size());
        if (FOut.runs.empty() || !(FOut.runs.back().format == state.format)) {
            if (!FOut.runs.empty() && FOut.runs.back().start == at) FOut.runs.back().format = state.format;
            else FOut.runs.push_back(RichRun{at, state.format});
            // Two neighbours with one format are one run.
            if (FOut.runs.size() > 1 && FOut.runs[FOut.runs.size() - 2].format == FOut.runs.back().format)
                FOut.runs.pop_back();
        }
        FOut.text += c;
    }

    // Input and output are held by reference and must outlive the reader.
    const std::string& FIn;
    RichText& FOut;
    RichCharFormat FDefault;
    size_t FPos = 0;
    RtfReadResult FFailure;
    std::map<long, FontEntry> FFonts;
    long FDefaultFont = 0;
    long FFontId = 0;
    bool FFontOpen = false;
    std::string FFontFace;
    int FFontCharset = 204;
    // The colour, and whether any component was given for it.
    std::vector<std::pair<std::uint32_t, bool>> FColors;
    std::uint32_t FColorPending = 0;
    bool FColorSet = false;
    int FSkipChars = 0;
};

}  // namespace

// Out is replaced in every case and is left empty on failure, so a caller never sees half a
// document.
RtfReadResult RtfRead(const std::string& input, RichText& Out, const RichCharFormat& defaultFormat) {
    Out = RichText{};
    RtfReadResult r;
    if (input.size() > RtfMaxInput) {
        r.error = "the document is larger than 16 MiB";
        return r;
    }
    if (input.compare(0, 5, "{\\rtf") != 0) {
        // Not rich text: the bytes are the text, in the default format.
        Out.text = input;
        if (!input.empty()) Out.runs.push_back(RichRun{0, defaultFormat});
        r.ok = true;
        return r;
    }
    Reader reader(input, Out, defaultFormat);
    r = reader.Run();
    if (!r.ok) Out = RichText{};
    return r;
}

// Relies on runs being sorted by start: the last one starting at or before index wins, so with
// runs at 0 and 2, index 1 gets the first. The result refers into in or to fallback, so neither
// may be a temporary that dies before the result is used.
const RichCharFormat& RichFormatAt(const RichText& in, int index, const RichCharFormat& fallback) {
    const RichCharFormat* f = &fallback;
    for (const RichRun& run : in.runs) {
        if (run.start > index) break;
        f = &run.format;
    }
    return *f;
}

// One character of text as the format writes it (not a line break).
void WriteChar(std::string& out, char c) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '\t') {
        // The space ends the control word, so that following letters are not read as part of it.
        out += "\\tab ";
    } else if (c == '\\' || c == '{' || c == '}') {
        out += '\\';
        out += c;
    } else if (u >= 0x80 || u < 0x20) {
        // Backslash, quote, two digits and the terminating zero fill all five bytes; 0xE6 becomes
        // \'e6.
        char hex[5];
        std::snprintf(hex, sizeof hex, "\\'%02x", u);
        out += hex;
    } else {
        out += c;
    }
}

std::string RtfWrite(const RichText& in) {
    std::vector<std::pair<std::string, int>> fonts;
    std::vector<std::uint32_t> colors;
    // Finds or adds. The first pass over the runs fills the list, and the same call in the body
    // then returns the number already written in the table.
    auto fontIndex = [&](const RichCharFormat& f) {
        for (size_t k = 0; k < fonts.size(); ++k)
            if (fonts[k].first == f.face && fonts[k].second == f.charset) return static_cast<int>(k);
        fonts.emplace_back(f.face, f.charset);
        return static_cast<int>(fonts.size() - 1);
    };
    auto colorIndex = [&](const RichCharFormat& f) {
        // 0 is kept for the automatic colour, so real colours count from 1.
        if (f.autoColor) return 0;
        for (size_t k = 0; k < colors.size(); ++k)
            if (colors[k] == f.color) return static_cast<int>(k + 1);
        colors.push_back(f.color);
        return static_cast<int>(colors.size());
    };
    std::vector<RichRun> runs = in.runs;
    // Text before the first run gets a default format, so the body always has a run in force from
    // its first character.
    if (runs.empty() || runs.front().start > 0) runs.insert(runs.begin(), RichRun{0, RichCharFormat{}});
    for (const RichRun& r : runs) {
        fontIndex(r.format);
        colorIndex(r.format);
    }

    std::string out = "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049{\\fonttbl";
    for (size_t k = 0; k < fonts.size(); ++k) {
        // A face name ends at ";", so it cannot hold one.
        out += "{\\f" + std::to_string(k) + "\\fnil\\fcharset" + std::to_string(fonts[k].second) + " ";
        // A tab would go out as a control word, which is not part of a name.
        for (char c : fonts[k].first) WriteChar(out, c == ';' || c == '\t' ? ' ' : c);
        out += ";}";
    }
    out += "}\r\n";
    if (!colors.empty()) {
        // The lone ";" is the empty entry 0, which shifts the listed colours to 1 and up, as
        // colorIndex numbers them.
        out += "{\\colortbl ;";
        for (std::uint32_t c : colors)
            out += "\\red" + std::to_string(c & 0xFF) + "\\green" + std::to_string((c >> 8) & 0xFF) + "\\blue" +
                   std::to_string((c >> 16) & 0xFF) + ";";
        out += "}\r\n";
    }
    out += "\\viewkind4\\uc1\\pard";

    // The format last written; null makes the first run spell out every property, later ones only
    // what differs.
    const RichCharFormat* shown = nullptr;
    size_t next = 0;
    const std::string& s = in.text;
    for (size_t i = 0; i < s.size(); ++i) {
        // Several runs may start at or before this character; each is compared with the one
        // before, so the last one prevails.
        while (next < runs.size() && runs[next].start <= static_cast<int>(i)) {
            const RichCharFormat& f = runs[next].format;
            std::string words;
            if (!shown || shown->face != f.face || shown->charset != f.charset) words += "\\f" + std::to_string(fontIndex(f));
            if (!shown || shown->halfPoints != f.halfPoints) words += "\\fs" + std::to_string(f.halfPoints);
            if (!shown || shown->bold != f.bold) words += f.bold ? "\\b" : "\\b0";
            if (!shown || shown->italic != f.italic) words += f.italic ? "\\i" : "\\i0";
            if (!shown || shown->underline != f.underline) words += f.underline ? "\\ul" : "\\ulnone";
            if (!shown || shown->autoColor != f.autoColor || shown->color != f.color)
                words += "\\cf" + std::to_string(colorIndex(f));
            // The space ends the last control word; without it, text "5" after \fs24 would read as
            // \fs245.
            if (!words.empty()) out += words + " ";
            // Points into runs, which must not change from here on.
            shown = &runs[next].format;
            ++next;
        }
        // Only a full CR LF pair is a paragraph; a lone CR or LF goes out as \'0d or \'0a. A run
        // starting on the skipped LF is picked up at the next character.
        if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') {
            ++i;
            out += "\\par\r\n";
        } else {
            WriteChar(out, s[i]);
        }
    }
    out += "\r\n}\r\n";
    return out;
}
