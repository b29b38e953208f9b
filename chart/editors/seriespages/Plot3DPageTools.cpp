// Plot3DPageTools: helpers of the 3D series pages.
#include "chart/editors/seriespages/Plot3DPageTools.h"

#include "chart/editors/editor/PlotEdiSeri.h"
#include "chart/editors/dialogs/PlotPenDlg.h"
#include "platform/rtl/SysUtils.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/StdEdit.h"
#include "platform/win/Forms.h"

#include <cstdint>
#include <string>

namespace Plot3DPages {

// Gives the 3D series pages checked input and a way to their host: number readers that report
// failure by their result and touch the output only on success, a field check that restores the
// old value, the lookup of the edited element, and the adding of tabs. CheckFloatEdit builds on
// TypedFloat; the other helpers stand alone.
bool SpinValue(TUpDown* UpDown, int& Value) {
    auto* edit = UpDown ? dynamic_cast<TCustomEdit*>(UpDown->Associate()) : nullptr;
    if (!edit) {
        if (!UpDown) return false;
        // Without an associated edit there is no text to parse, so the position itself is the
        // value.
        Value = UpDown->Position();
        return true;
    }
    const AnsiString text = edit->Text();
    std::string digits;
    // Commas and spaces are dropped wherever they stand, so "1,250" gives 1250 and "1,2" gives 12.
    for (const char* p = text.c_str(); *p; ++p)
        if (*p != ',' && *p != ' ') digits += *p;
    int v = 0;
    if (digits.empty() || !TryStrToInt(AnsiString(digits.c_str()), v)) return false;
    // The range counts only when Min does not exceed Max; with 0 to 100, a typed 250 is refused
    // and Value stays unchanged.
    if (UpDown->Min() <= UpDown->Max() && (v < UpDown->Min() || v > UpDown->Max())) return false;
    Value = v;
    return true;
}

bool TypedFloat(TCustomEdit* Edit, double& Value) {
    if (!Edit) return false;
    double v = 0;
    if (!TryStrToFloat(Edit->Text().Trim(), v)) return false;
    Value = v;
    return true;
}

bool CheckFloatEdit(TCustomEdit* Edit, double Current, const AnsiString& Format) {
    if (!Edit) return true;
    double v = 0;
    if (TypedFloat(Edit, v)) return true;
    // TypedFloat fails silently, so the throwing conversion is run on the same text to obtain the
    // exception that is shown.
    try {
        (void)StrToFloat(Edit->Text().Trim());
    } catch (Exception& e) {
        Edit->SetText(FormatFloat(Format, Current));
        if (Application) Application->ShowException(&e);
        return false;
    }
    return true;
}

TObject* PageElement(TCustomForm* Page) {
    if (TObject* element = PlotEditedElement(Page)) return element;
    // The fallback reads Tag as a pointer stored in an integer, so whoever sets Tag must put an
    // object's address there; a Tag of 0 gives null. Page itself must not be null.
    return reinterpret_cast<TObject*>(static_cast<std::intptr_t>(Page->Tag()));
}

TCustomForm* InsertSeriesForm(TComponent* Page, TClass FormClass, int Position, TObject* Element,
                              const AnsiString& Caption) {
    // The series editor creates its pages with itself as their owner.
    auto* host = Page ? dynamic_cast<TFormPlotSeries*>(Page->Owner()) : nullptr;
    return host ? host->InsertSeriesForm(FormClass, Position, Element, Caption) : nullptr;
}

}  // namespace Plot3DPages
