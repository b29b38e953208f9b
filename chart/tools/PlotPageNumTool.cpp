// PlotPageNumTool: the page-number tool (see the header).
#include "chart/tools/PlotPageNumTool.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotExtendedConst.h"

#include <string>

// Shows an annotation whose text is a pattern, filled with the chart's page and page count each
// time GetText is asked. Format and Text are two names for that one pattern, and FormatPageNumber
// does the filling without touching it.
KW_IMPLEMENT_CLASS(TPageNumTool)
void TPageNumTool::DescribeClass(TClassBuilder<TPageNumTool>& c) {
    // Only Format is stored, and only when it differs from the default pattern; storing Text too
    // would write the same string twice.
    c.Property("Format", &TPageNumTool::Format, &TPageNumTool::SetFormat).Stored(&TPageNumTool::IsFormatStored);
    c.Property("Text", &TPageNumTool::Text, &TPageNumTool::SetText).Stored(false);
}

TPageNumTool::TPageNumTool(TComponent* AOwner) : TAnnotationTool(AOwner) { SetText(PlotMsg_PageOfPages); }

// An unstored pattern comes back from the constructor, in the wording of the program that loads
// the chart.
bool TPageNumTool::IsFormatStored() const { return Text() != PlotMsg_PageOfPages; }

AnsiString TPageNumTool::Description() const { return PlotExtended::PlotMsg_PageNumber; }

namespace {
bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }
}  // namespace

// With page 3 of 12, "%d of %d" gives "3 of 12" and "%1:d/%0:d" gives "12/3". An indexed
// conversion also moves the count: after "%0:d" a plain "%d" shows the page count.
AnsiString FormatPageNumber(const AnsiString& Pattern, int Page, int Pages) {
    AnsiString result;
    const int numbers[2] = {Page, Pages};
    int next = 0;
    const std::string text = Pattern.str();
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        if (text[i] != '%') {
            result += text[i++];
            continue;
        }
        if (i + 1 < n && text[i + 1] == '%') {
            result += "%";
            i += 2;
            continue;
        }
        // %[index:][-][width][.precision] with an integer type; anything else
        // (a string, a float, a width taken from the arguments) would need an
        // argument the page numbers cannot give, so it stays as written.
        std::size_t j = i + 1;
        int index = next;
        std::size_t digits = j;
        while (digits < n && IsDigitChar(text[digits])) ++digits;
        // Digits are an index only if a colon follows; otherwise j stays put and they are read
        // again as the width.
        if (digits > j && digits < n && text[digits] == ':') {
            // Three digits or more count as 2, which is out of range, so std::stoi never meets a
            // number too large for it.
            index = digits - j > 2 ? 2 : std::stoi(text.substr(j, digits - j));
            j = digits + 1;
        }
        const std::size_t specStart = j;
        if (j < n && text[j] == '-') ++j;
        while (j < n && IsDigitChar(text[j])) ++j;
        if (j < n && text[j] == '.') {
            ++j;
            while (j < n && IsDigitChar(text[j])) ++j;
        }
        // Setting bit 0x20 lowers an ASCII letter, so "%D" works as "%d". A pattern that ends
        // early gives '\0', which matches no type.
        const char type = j < n ? static_cast<char>(text[j] | 0x20) : '\0';
        if ((type == 'd' || type == 'i' || type == 'u' || type == 'x') && index >= 0 && index < 2) {
            // The index is cut out, since Format gets just the one number: "%1:3d" becomes "%3d"
            // with the page count.
            result += Format("%" + AnsiString(text.substr(specStart, j + 1 - specStart)), numbers[index]);
            next = index + 1;
            i = j + 1;
        } else {
            // Only the percent sign is copied here; the loop goes on with the next character, so
            // "%s" or a third plain "%d" comes out as written.
            result += "%";
            ++i;
        }
    }
    return result;
}

AnsiString TPageNumTool::GetText() const {
    TCustomAxisPanel* chart = ParentChart();
    // Without a chart both numbers show as 0.
    if (!chart) return FormatPageNumber(Format(), 0, 0);
    return FormatPageNumber(Format(), chart->Page(), chart->NumPages());
}

void PlotPageNumToolInitialization() {
    RegisterPlotTools({TPageNumTool::StaticClass()});
    PlotPageNumToolClass = TPageNumTool::StaticClass();
}

void PlotPageNumToolFinalization() {
    // Withdrawn before the class is unregistered, the reverse of the start-up order.
    PlotPageNumToolClass = nullptr;
    UnRegisterPlotTools({TPageNumTool::StaticClass()});
}
