// PlotSeriesPageTools: what the editor pages of the series share.
#include "chart/editors/PlotSeriesPageTools.h"

#include "chart/editors/PlotEdiSeri.h"
#include "chart/editors/PlotPenDlg.h"
#include "platform/rtl/SysUtils.h"
#include "platform/services/Dialogs.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/StdEdit.h"
#include "platform/win/Forms.h"

#include <algorithm>
#include <cstdint>

// Helpers the series pages share: they read numbers out of edit fields, find the element a page
// edits, reach the series editor that owns a page, and forward simple calls to up-downs and page
// controls. The readers answer false for text they can't use, so a handler can leave the series as
// it is while the user is still typing. Pointers to controls must not be null; those to pages may
// be.
bool PlotSpinValue(TUpDown* UpDown, int& Value) {
    TWinControl* edit = UpDown->Associate();
    if (!edit) {
        Value = UpDown->Position();
        return true;
    }
    AnsiString text = edit->Text().Trim();
    // Thousands commas are dropped before parsing, so "1,500" reads as 1500; a text of nothing but
    // commas ends up empty and is refused.
    AnsiString digits;
    for (int i = 1; i <= text.Length(); ++i)
        if (text[i] != ',') digits += text[i];
    int typed = 0;
    if (digits.IsEmpty() || !TryStrToInt(digits, typed)) return false;
    // std::clamp is undefined when the lower bound exceeds the upper, so an inverted range leaves
    // the number as typed. With 1 to 100, a typed 250 gives 100.
    Value = UpDown->Min() <= UpDown->Max() ? std::clamp(typed, UpDown->Min(), UpDown->Max()) : typed;
    return true;
}

bool PlotTypedFloat(TCustomEdit* Edit, double& Value) {
    const AnsiString text = Edit->Text().Trim();
    return !text.IsEmpty() && TryStrToFloat(text, Value);
}

bool PlotCheckFloatEdit(TCustomEdit* Edit, double Current) {
    const AnsiString text = Edit->Text().Trim();
    if (text.IsEmpty()) return true;
    try {
        // The number itself is dropped, as just the exception counts here; the caller reads the
        // field again for its value.
        StrToFloat(text);
        return true;
    } catch (const EConvertError& e) {
        // Restored before the message opens, so the field already holds a valid number behind it.
        Edit->SetText(FloatToStr(Current));
        MessageDlg(e.Message, mtError, TMsgDlgButtons{mbOK}, 0);
        return false;
    }
}

TObject* PlotPageElement(TCustomForm* Page) {
    if (!Page) return nullptr;
    if (TObject* element = PlotEditedElement(Page)) return element;
    // The Tag is taken as an object pointer without a type check, so it must be 0 (giving null) or
    // what AddFormTo stored.
    return reinterpret_cast<TObject*>(Page->Tag());
}

bool PlotPageInSeriesEditor(TComponent* Page) {
    return Page && dynamic_cast<TFormPlotSeries*>(Page->Owner());
}

TCustomForm* PlotInsertSeriesForm(TComponent* Page, TClass FormClass, int Position, TObject* Element,
                                  const AnsiString& Caption) {
    auto* host = Page ? dynamic_cast<TFormPlotSeries*>(Page->Owner()) : nullptr;
    return host ? host->InsertSeriesForm(FormClass, Position, Element, Caption) : nullptr;
}

void PlotSetSpinPosition(TUpDown* UpDown, int Position) { UpDown->SetPosition(Position); }
int PlotSpinPosition(TUpDown* UpDown) { return UpDown->Position(); }
void PlotEnableSpin(TUpDown* UpDown, bool Enabled) { UpDown->SetEnabled(Enabled); }
void PlotShowSpin(TUpDown* UpDown, bool Visible) { UpDown->SetVisible(Visible); }
void PlotSetActivePage(TPageControl* Pages, TTabSheet* Tab) { Pages->SetActivePage(Tab); }

namespace {
// The classes the forms of the bar pages name, registered where their header may be included.
const bool gClasses = (RegisterClasses({TUpDown::StaticClass(), TPageControl::StaticClass(), TTabSheet::StaticClass()}),
                       true);
}  // namespace
