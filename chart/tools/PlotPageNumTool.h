// PlotPageNumTool: the page-number tool, an annotation showing the chart's
// current page and page count; and the unit's start-up that registers it and
// offers it to the chart editor through PlotPageNumToolClass.
#pragma once

#include "chart/tools/PlotTools.h"

class TPageNumTool : public TAnnotationTool {
    KW_CLASS(TPageNumTool, TAnnotationTool)
public:
    explicit TPageNumTool(TComponent* AOwner);
    // The pattern is the annotation's text.
    AnsiString Format() const { return Text(); }
    void SetFormat(const AnsiString& Value) { SetText(Value); }
    bool IsFormatStored() const;
    AnsiString GetText() const override;
    AnsiString Description() const override;
};

// The pattern filled with two numbers, the page and the page count: each
// integer conversion ("%d", "%u", "%x", with an index "0:" or "1:", the flag
// "-", a width and a precision, as Format takes them) shows the next number or
// the indexed one, "%%" gives "%", and every other conversion (also "%s" or
// "%n" from a chart file) stays as written.
AnsiString FormatPageNumber(const AnsiString& Pattern, int Page, int Pages);

void PlotPageNumToolInitialization();
void PlotPageNumToolFinalization();
