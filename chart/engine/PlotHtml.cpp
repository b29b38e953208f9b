// PlotHtml: layout of HTML-tagged chart texts. All layout state, the tag
// stack and the font stack belong to one call, so an unbalanced text cannot
// disturb the next one.
#include "chart/engine/PlotHtml.h"

#include "chart/engine/PlotCanvas.h"

#include "platform/rtl/Files.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <climits>
#include <deque>
#include <memory>
#include <vector>

// Draws or measures text that carries simple HTML tags. Layout cuts the text into tags and plain
// runs, lets the tags change the canvas font or the position, and writes the runs; with drawing
// off, the same walk yields the extent. The Chart... functions first try a measuring pass and fall
// back to showing the text as typed if its tags cannot be read. Pictures depend on two hooks, one
// that makes a graphic for a file extension and one that fetches its data; unless both are set a
// placeholder is drawn. Pictures that failed are remembered between calls, and HtmlReloadPictures
// forgets them.
std::function<TGraphic*(const AnsiString& extension)> GraphicFileExtension;
// Fills the stream and returns 0 on success. Another result, or an empty stream, counts as a
// failure and is remembered for the text.
std::function<int(const AnsiString& source, TMemoryStream* stream)> GraphicDownload;

namespace {

const char CrLf[] = "\r\n";

// Pictures that could not be had, by the chart text naming them: a redraw
// of that text shows their placeholder at once instead of waiting on the
// address again (texts are redrawn on every paint, and a picture that does
// not answer held each one up). A new text, or HtmlReloadPictures, tries again.
struct TFailedPictures {
    // The whole chart text, not just its image tag, so editing any part of the text makes its
    // pictures be tried again.
    AnsiString Text;
    std::vector<AnsiString> Sources;
};
// Bounds the memory held for texts that change often, since each changed text with a failing
// picture adds an entry.
constexpr size_t MaxTextsWithFailures = 64;
// One list for the process, created on first use and shared by all layouts.
std::deque<TFailedPictures>& FailedPictures() {
    static std::deque<TFailedPictures> failed;
    return failed;
}
// With make false this is a pure lookup that may return null; with make true an entry is created
// if needed and the result is not null. The pointer leads into the deque and is good until that
// entry is dropped, so use it at once.
TFailedPictures* FailuresOf(const AnsiString& text, bool make) {
    auto& failed = FailedPictures();
    for (TFailedPictures& f : failed)
        if (f.Text == text) return &f;
    if (!make) return nullptr;
    // The oldest entry makes room before the new one is added, which keeps the size at the limit.
    // A dropped text simply tries its pictures again.
    if (failed.size() >= MaxTextsWithFailures) failed.pop_front();
    failed.push_back(TFailedPictures{text, {}});
    return &failed.back();
}

// Calls Line(line, ended) for each line of a text: line ends (CR LF, or a
// lone CR or LF) separate lines and are never drawn; Ended tells whether a
// line end follows the line, and a final line end opens no line.
template <class F>
void ForEachLine(const AnsiString& text, F&& Line) {
    const char* p = text.c_str();
    const int n = text.Length();
    int start = 0;
    // Runs one step past the last character so that a line without a line end is delivered too.
    for (int i = 0; i <= n; ++i) {
        if (i < n && p[i] != '\r' && p[i] != '\n') continue;
        // At the end of the text only a non-empty remainder counts: "a" followed by one line end
        // gives one line, while two line ends give "a" and an empty line. SubString counts from 1,
        // hence start + 1.
        if (i < n || i > start) Line(text.SubString(start + 1, i - start), i < n);
        // Steps over the LF of a CR LF pair, which would otherwise be reported as an extra empty
        // line.
        if (i < n - 1 && p[i] == '\r' && p[i + 1] == '\n') ++i;
        start = i + 1;
    }
}

// A text shorter than the prefix is simply unequal, since substr stops at its end.
bool StartsWith(const AnsiString& text, const char* prefix) {
    return text.view().substr(0, std::char_traits<char>::length(prefix)) == prefix;
}

AnsiString ReplaceAll(const AnsiString& text, const char* from, const char* to) {
    return StringReplace(text, from, to, TReplaceFlags(rfReplaceAll));
}

// Removes one pair of double quotes, and only when both are there; a single quote mark on its own
// has length 1 and stays. Indexes count from 1.
AnsiString Unquote(AnsiString value) {
    value = value.Trim();
    if (value.Length() >= 2 && value[1] == '"' && value[value.Length()] == '"') value = value.SubString(2, value.Length() - 2);
    return value;
}

// name=value pairs; a value runs to the last space before the next "=".
std::vector<std::pair<AnsiString, AnsiString>> Attributes(const AnsiString& body) {
    std::vector<std::pair<AnsiString, AnsiString>> out;
    const std::string& s = body.str();
    size_t start = 0;
    for (size_t eq = s.find('=', start); eq != std::string::npos; eq = s.find('=', start)) {
        AnsiString name = AnsiString(s.substr(start, eq - start)).Trim();
        const size_t next = s.find('=', eq + 1);
        size_t end = s.size();
        if (next != std::string::npos) {
            // The last space before the next equals sign divides this value from the next name, so
            // name=Courier New size=10 gives "Courier New" and "10" without any quotes.
            const size_t space = s.rfind(' ', next);
            end = space != std::string::npos && space > eq ? space : next;
        }
        // Names are upper-cased for the comparisons in the callers; values keep their case, which
        // font names and picture sources may need.
        out.emplace_back(name.UpperCase(), Unquote(AnsiString(s.substr(eq + 1, end - eq - 1))));
        start = end;
    }
    return out;
}

// A colour value of a FONT tag; false for one that names no colour.
bool ParseColor(const AnsiString& text, TColor& color) {
    const AnsiString value = text.Trim().UpperCase();
    struct Named {
        const char* name;
        std::uint32_t value;
    };
    // The numbers carry red in the lowest byte and blue in the third, the reverse of the HTML
    // order.
    static const Named names[] = {{"BLACK", 0},        {"RED", 0x0000FF},   {"BLUE", 0xFF0000},  {"YELLOW", 0x00FFFF},
                                  {"WHITE", 0xFFFFFF}, {"GREEN", 0x008000}, {"LIME", 0x00FF00}};
    for (const Named& n : names)
        if (value == n.name) {
            color = TColorOf(n.value);
            return true;
        }
    if (value.Length() == 7 && value[1] == '#') {
        int rgb = 0;
        if (!TryStrToInt("$" + value.SubString(2, 6), rgb)) return false;
        // Swaps the red and blue bytes: #FF8000 is read as 0xFF8000 and becomes 0x0080FF.
        color = TColorOf(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
        return true;
    }
    std::int32_t known = 0;
    // The prefixed form is tried first, so both Navy and clNavy are understood.
    if (IdentToColor("cl" + text.Trim(), known) || IdentToColor(text.Trim(), known)) {
        color = static_cast<TColor>(known);
        return true;
    }
    // PushFont writes colours as plain integers, so PopFont depends on this branch to bring them
    // back.
    int number = 0;
    if (TryStrToInt(text.Trim(), number)) {
        color = static_cast<TColor>(number);
        return true;
    }
    return false;
}

// Reads a comma-separated list such as "Bold, Italic". The caller's styles are written only after
// every word was recognised. NORMAL adds nothing, so alone it clears the styles.
bool ParseWeight(const AnsiString& value, TFontStyles& styles) {
    TFontStyles result;
    const std::string& s = value.str();
    size_t start = 0;
    // The <= lets an empty value make one pass, where its empty word is refused. After the last
    // word start becomes size + 1 and the loop ends.
    while (start <= s.size()) {
        size_t end = s.find(',', start);
        if (end == std::string::npos) end = s.size();
        const AnsiString word = AnsiString(s.substr(start, end - start)).Trim().UpperCase();
        if (word == "BOLD") result << fsBold;
        else if (word == "ITALIC") result << fsItalic;
        else if (word == "UNDERLINE") result << fsUnderline;
        else if (word == "STRIKE") result << fsStrikeOut;
        else if (!(word == "NORMAL")) return false;
        start = end + 1;
    }
    styles = result;
    return true;
}

// One walk over one text. The position, line height and both stacks live in the object, while the
// font is that of the canvas and is changed in place.
class Layout {
public:
    // The line height starts as the font height, not 0, because WriteLine takes 0 to mean that a
    // new line must first move down. The first run is thus placed at the y given.
    Layout(TPlotCanvas* canvas, int x, int y, bool draw)
        : FCanvas(canvas), FX(x), FLeft(x), FY(y), FTop(y), FLineHeight(canvas->GetFontHeight()), FDraw(draw) {}

    // Splits at angle brackets: a tag up to its closing bracket is one token, and the text before
    // the next opening bracket is another. Pos gives 0 for not found and 1 for the first
    // character, which selects the three branches.
    void Run(const AnsiString& text) {
        FText = text;
        AnsiString rest = text;
        while (!rest.IsEmpty()) {
            const int lt = rest.Pos("<");
            AnsiString token;
            if (lt == 0) {
                token = rest;
                rest = AnsiString();
            } else if (lt == 1) {
                const int gt = rest.Pos(">");
                // An unclosed tag makes the whole text unreadable; the Chart... functions then
                // show it as typed.
                if (gt == 0) throw HtmlParserException("Missing > at " + rest.SubString(2, rest.Length()));
                token = rest.SubString(1, gt);
                rest = rest.SubString(gt + 1, rest.Length());
            } else {
                token = rest.SubString(1, lt - 1);
                rest = rest.SubString(lt, rest.Length());
            }
            Process(token);
        }
    }

    // The width is the rightmost x reached, so it is a true width only for a layout begun at x =
    // 0, as in HtmlTextExtent. The height is counted from the starting y.
    TSize Extent() const { return FExtent; }

private:
    TFont* Font() { return FCanvas->Font(); }
    int FontHeight() { return FCanvas->GetFontHeight(); }

    // Saves the font as the text of a FONT tag, so that PopFont restores it through the same
    // parser that reads tags. Bold and italic become weight=BOLD, ITALIC. Whatever is written here
    // must stay readable by ApplyFontTag.
    void PushFont() {
        TFont* f = Font();
        AnsiString weight;
        const TFontStyles s = f->Style();
        for (auto [style, name] : {std::pair{fsBold, "BOLD"}, std::pair{fsItalic, "ITALIC"},
                                   std::pair{fsUnderline, "UNDERLINE"}, std::pair{fsStrikeOut, "STRIKE"}})
            if (s.Contains(style)) weight += (weight.IsEmpty() ? "" : ", ") + AnsiString(name);
        // A plain font still needs a word: ParseWeight refuses an empty value, and restoring would
        // then raise an exception.
        if (weight.IsEmpty()) weight = "NORMAL";
        FFonts.push_back("<FONT size=" + IntToStr(f->Size()) + " name=" + f->Name() +
                         " color=" + IntToStr(static_cast<int>(f->Color())) + " weight=" + weight + ">");
        FFontPushed = true;
    }

    // A closing tag without an opening one finds the stack empty and changes nothing.
    void PopFont() {
        if (FFonts.empty()) return;
        const AnsiString description = FFonts.back();
        FFonts.pop_back();
        ApplyFontTag(description);
    }

    // An attribute, weight or colour that names nothing ends the call with an
    // exception; what was drawn before stays.
    void ApplyFontTag(const AnsiString& tag) {
        AnsiString body = tag.SubString(7, tag.Length() - 7);  // between "<FONT " and ">"
        TFont* f = Font();
        // Attributes take effect one by one in the order written, so those ahead of an unknown one
        // have already changed the font when the exception leaves.
        for (const auto& [name, value] : Attributes(body)) {
            if (name == "NAME" || name == "FAMILY") {
                f->SetName(value);
            } else if (name == "SIZE") {
                int size = 0;
                // A leading sign makes the size relative: from size 10, "-2" gives 8, while "12"
                // gives 12. A value that is no number leaves the size alone.
                const bool relative = !value.IsEmpty() && (value[1] == '+' || value[1] == '-');
                if (TryStrToInt(value, size)) {
                    // A relative size may step past the integer range: it stops at its end.
                    const long long wanted = relative ? (long long)f->Size() + size : size;
                    f->SetSize(int(std::clamp<long long>(wanted, INT_MIN, INT_MAX)));
                }
            } else if (name == "COLOR") {
                TColor color = clBlack;
                // What no rule here knows goes to the platform's conversion, which raises.
                if (!ParseColor(value, color)) color = StringToColor(value.Trim());
                f->SetColor(color);
            } else if (name == "WEIGHT") {
                TFontStyles styles;
                if (!ParseWeight(value, styles)) throw HtmlParserException("Unknown field in FONT WEIGHT=" + value);
                f->SetStyle(styles);
            } else {
                throw HtmlParserException("Unknown field in FONT: " + name);
            }
        }
    }

    // Styles are not saved on the font stack. The tag is remembered instead, so that the short
    // closing tag can work out which style to remove.
    void AddStyle(TFontStyle style, const AnsiString& tag) {
        Font()->SetStyle(Font()->Style() + TFontStyles{style});
        FTags.push_back(tag);
    }

    void RemoveStyle(TFontStyle style) { Font()->SetStyle(Font()->Style() - TFontStyles{style}); }

    void LineBreak() {
        FX = FLeft;
        FLineHeight = 0;
        FY += FontHeight();
    }

    // Matching uses the upper-cased form, while font and image tags are parsed from the original
    // token to keep the case of their values. False means the token is no known tag, and Process
    // then writes it as text.
    bool Tag(const AnsiString& upper, const AnsiString& token) {
        if (upper == "<BR>" || upper == "<P>") LineBreak();
        else if (upper == "<BIG>" || upper == "<SMALL>") {
            PushFont();
            Font()->SetSize(Font()->Size() + (upper == "<BIG>" ? 2 : -2));
        } else if (upper == "<SUB>") {
            PushFont();
            Font()->SetSize(Font()->Size() / 2);
            FY += FontHeight();
        } else if (upper == "</SUB>") {
            PopFont();
            FY -= FontHeight();
        } else if (upper == "<SUPER>") {
            PushFont();
            Font()->SetSize(Font()->Size() / 2);
            FY -= FontHeight() / 2;
        } else if (upper == "</SUPER>") {
            PopFont();
            FY += FontHeight() / 2;
        } else if (upper.Length() == 4 && StartsWith(upper, "<H") && upper[3] >= '1' && upper[3] <= '6') {
            // The digit is the third character, counted from 1, so H3 picks index 2, size 24.
            static const int sizes[] = {48, 36, 24, 18, 12, 8};
            PushFont();
            Font()->SetSize(sizes[upper[3] - '1']);
        } else if (upper == "<PRE>") {
            PushFont();
            ApplyFontTag("<FONT NAME=\"COURIER NEW\">");
        } else if (upper == "</PRE>" || StartsWith(upper, "</FONT")) PopFont();
        else if (upper == "<CENTER>") FCentred = true;
        else if (upper == "</CENTER>") FCentred = false;
        else if (upper == "<B>" || upper == "<BOLD>" || upper == "<STRONG>") AddStyle(fsBold, upper);
        else if (upper == "<I>") AddStyle(fsItalic, upper);
        else if (upper == "<U>") AddStyle(fsUnderline, upper);
        else if (upper == "<STRIKE>") AddStyle(fsStrikeOut, upper);
        else if (upper == "</B>" || upper == "</BOLD>" || upper == "</STRONG>") RemoveStyle(fsBold);
        else if (upper == "</I>") RemoveStyle(fsItalic);
        else if (upper == "</U>") RemoveStyle(fsUnderline);
        else if (upper == "</STRIKE>") RemoveStyle(fsStrikeOut);
        else if (StartsWith(upper, "<FONT ")) {
            PushFont();
            ApplyFontTag(token);
        } else if (StartsWith(upper, "<IMG ")) Image(token);
        else if (upper == "</>") {
            // The short closing tag depends on what the latest tag did: if that pushed a font, the
            // font is restored; otherwise the latest remembered style tag is closed.
            if (FLastPushed) {
                PopFont();
            } else if (!FTags.empty()) {  // nothing to close: nothing happens
                const AnsiString last = FTags.back();
                FTags.pop_back();
                // Builds the full closing tag from the opening one by dropping its first bracket,
                // then handles it like any other token.
                Process("</" + last.SubString(2, last.Length()));
            }
        } else if (upper == "<HR>") {
            FX = FLeft;
            TPen* pen = FCanvas->Pen();
            pen->SetStyle(psSolid);
            pen->SetWidth(1);
            pen->SetColor(clGray);
            FCanvas->Line(FX, FY, FX + 100, FY);
            FY += FontHeight();
        } else {
            return false;
        }
        return true;
    }

    void Process(AnsiString token) {
        // Cleared for each token, so that after Tag it tells whether this very tag saved a font.
        FFontPushed = false;
        if (StartsWith(token, CrLf)) {
            FY += FontHeight();
            FX = FLeft;
            FLineHeight = 0;
            token = token.SubString(3, token.Length());
        }
        if (token.IsEmpty()) return;
        if (Tag(token.UpperCase(), token)) {
            // Updated for tags only. Plain text between a tag and its short closing tag must not
            // lose the record.
            FLastPushed = FFontPushed;
            return;
        }
        TextRun(token);
    }

    // A line end in a run ends its line there, as a final one does: a
    // title's lines or a multi-line mark never show line-end glyphs.
    void TextRun(AnsiString run) {
        // Entities are decoded after the text has been split into tokens, so an escaped bracket is
        // drawn as a character and cannot open a tag.
        run = ReplaceAll(run, "&lt;", "<");
        run = ReplaceAll(run, "&gt;", ">");
        run = ReplaceAll(run, "&amp;", "&");
        run = ReplaceAll(run, "&quot;", "\"");
        ForEachLine(run, [this](const AnsiString& line, bool ended) { WriteLine(line, ended); });
    }

    void WriteLine(const AnsiString& run, bool lineBreak) {
        // An empty run draws nothing but may still carry a line end, which is handled below.
        if (!run.IsEmpty()) {
            const int w = FCanvas->TextWidth(run), h = FCanvas->TextHeight(run);
            // Centres the run between the canvas bounds: bounds 0 to 200 and a width of 60 give x
            // = 100 - 30 = 70.
            if (FCentred) FX = (FCanvas->Bounds.Left + FCanvas->Bounds.Right) / 2 - w / 2;
            // Zero marks a line that has not been started; its first run moves down by the current
            // font height.
            if (FLineHeight == 0) {
                FLineHeight = FontHeight();
                FY += FLineHeight;
            } else if (h < FLineHeight) {
                FY += FLineHeight - h - 1;
            }
            // The measuring pass skips just the output; the position and extent below are updated
            // in both passes.
            if (FDraw) FCanvas->TextOut(FX, FY, run);
            FX += w;
            FExtent.cx = Max(static_cast<int>(FExtent.cx), FX);
            FLineHeight = Max(FLineHeight, h);
            // The height of the lines laid out so far, not of the tallest
            // one: a box sized by it holds a text of several lines.
            FExtent.cy = Max(static_cast<int>(FExtent.cy), FY - FTop + FLineHeight);
        }
        // Prepares the next line. The zero height makes its first run move down, and x returns to
        // the left edge.
        if (lineBreak) {
            FLineHeight = 0;
            FX = FLeft;
        }
    }

    void Placeholder(int w, int h) {
        // Zero stands for a size the tag did not give; 40 keeps the crossed box visible.
        if (w == 0) w = 40;
        if (h == 0) h = 40;
        TPen* pen = FCanvas->Pen();
        pen->SetStyle(psSolid);
        pen->SetColor(clRed);
        pen->SetWidth(1);
        FCanvas->Brush()->SetStyle(bsSolid);
        FCanvas->Brush()->SetColor(clWhite);
        FCanvas->Rectangle(FX, FY, FX + w, FY + h);
        FCanvas->Line(FX, FY, FX + w - 1, FY + h - 1);
        FCanvas->Line(FX, FY + h - 1, FX + w - 1, FY);
    }

    // Reads the attributes, finds a graphic for the extension, then fetches and draws it. A
    // picture that cannot be had gives a placeholder rather than stopping the layout of the
    // remaining text.
    void Image(AnsiString token) {
        AnsiString body = token.SubString(6, token.Length() - 6);
        if (StartsWith(body, CrLf)) body = body.SubString(3, body.Length());
        int width = 0, height = 0;
        AnsiString source;
        for (const auto& [name, value] : Attributes(body)) {
            if (name == "WIDTH") width = StrToIntDef(value, 0);
            else if (name == "HEIGHT") height = StrToIntDef(value, 0);
            else if (name == "SRC") source = value;
        }
        if (source.IsEmpty()) return;
        // Both hooks are tested before use, since calling an empty std::function throws.
        if (!GraphicFileExtension || !GraphicDownload) {
            Placeholder(width, height);
            return;
        }
        const AnsiString extension = ExtractFileExt(source).UpperCase();
        // The unique_ptr takes ownership of what the hook returns, so the hook must hand over a
        // new object; null means it has no class for the extension.
        std::unique_ptr<TGraphic> graphic(GraphicFileExtension(extension));
        if (!graphic) {
            Placeholder(width, height);
            return;
        }
        // Asked before the download, which is the step that may wait. The lookup passes false so
        // that a text without failures gets no entry.
        if (const TFailedPictures* failed = FailuresOf(FText, false);
            failed && std::find(failed->Sources.begin(), failed->Sources.end(), source) != failed->Sources.end()) {
            Placeholder(width, height);
            return;
        }
        TMemoryStream stream;
        try {
            if (GraphicDownload(source, &stream) != 0 || stream.Size() == 0) {
                FailuresOf(FText, true)->Sources.push_back(source);
                Placeholder(width, height);
                return;
            }
            // Rewinds, because writing left the stream's position behind the data and loading
            // reads from the current position.
            stream.SetPosition(0);
            graphic->LoadFromStream(&stream);
            // Each size not given comes from the picture on its own, so proportions are not kept:
            // a 100 by 80 picture with only width 50 is drawn 50 by 80.
            if (width == 0) width = graphic->Width();
            if (height == 0) height = graphic->Height();
            // Draws unscaled when the sizes agree and stretches otherwise.
            if (graphic->Width() == width && graphic->Height() == height) FCanvas->Draw(FX, FY, graphic.get());
            else FCanvas->StretchDraw(TRect(FX, FY, FX + width, FY + height), graphic.get());
            FX += width;
            FY += height;
        } catch (const Exception&) {
            Placeholder(width, height);
        }
    }

    TPlotCanvas* FCanvas;
    // Kept whole as the key for the remembered picture failures.
    AnsiString FText;
    int FX, FLeft, FY, FTop, FLineHeight;
    bool FCentred = false;
    // Set by PushFont during the current token; the field after it keeps that answer for the
    // latest tag.
    bool FFontPushed = false;
    bool FLastPushed = false;
    TSize FExtent{0, 0};
    bool FDraw;
    // Open style tags in upper case, the newest last.
    std::vector<AnsiString> FTags;
    // Saved fonts as FONT tag texts, the newest last.
    std::vector<AnsiString> FFonts;
};

}  // namespace

// Parser exceptions pass to the caller, and runs drawn before the faulty tag stay on the canvas.
// ChartHtmlTextOut tests the text first for that reason.
void HtmlTextOut(TPlotCanvas* canvas, int x, int y, const AnsiString& text) {
    Layout layout(canvas, x, y, true);
    layout.Run(text);
}

namespace {
// Whether the tags of the text can be read; the canvas font is left as found.
bool HtmlReadable(TPlotCanvas* canvas, const AnsiString& text) {
    // The trial pass really changes the canvas font, so it must be put back before the next pass.
    // With an unclosed size of +2, a font of 10 would otherwise start the next pass at 12 and end
    // at 14.
    TFont saved;
    saved.Assign(canvas->Font());
    bool readable = true;
    try {
        HtmlTextExtent(canvas, text);
    } catch (HtmlParserException&) {
        readable = false;
    }
    canvas->Font()->Assign(&saved);
    return readable;
}
}  // namespace

namespace {
// The lines of a text shown as typed: a final line end opens no line.
std::vector<AnsiString> TypedLines(const AnsiString& text) {
    std::vector<AnsiString> lines;
    ForEachLine(text, [&](const AnsiString& line, bool) { lines.push_back(line); });
    // An empty text still gives one empty line, so callers have at least one line to handle.
    if (lines.empty()) lines.push_back(AnsiString());
    return lines;
}
}  // namespace

// Tests first and draws second, so that a text with a broken tag does not appear half laid out
// under its typed form.
void ChartHtmlTextOut(TPlotCanvas* canvas, int x, int y, const AnsiString& text) {
    if (HtmlReadable(canvas, text)) {
        HtmlTextOut(canvas, x, y, text);
        return;
    }
    for (const AnsiString& line : TypedLines(text)) {
        canvas->TextOut(x, y, line);
        y += canvas->TextHeight(line);
    }
}

// Chooses between the two forms by the same test as ChartHtmlTextOut, so the box measured belongs
// to the form that is drawn. As typed, lines of 30 by 12 and 50 by 12 give 50 by 24.
TSize ChartHtmlTextExtent(TPlotCanvas* canvas, const AnsiString& text) {
    if (HtmlReadable(canvas, text)) return HtmlTextExtent(canvas, text);
    TSize size{0, 0};
    for (const AnsiString& line : TypedLines(text)) {
        size.cx = std::max(size.cx, canvas->TextWidth(line));
        size.cy += canvas->TextHeight(line);
    }
    return size;
}

// Clears the failures of all texts; each picture is fetched again when its text is next laid out.
void HtmlReloadPictures() { FailedPictures().clear(); }

// Starts at 0, 0 so that the rightmost x is also the width.
TSize HtmlTextExtent(TPlotCanvas* canvas, const AnsiString& text) {
    Layout layout(canvas, 0, 0, false);
    layout.Run(text);
    return layout.Extent();
}
