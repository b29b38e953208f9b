// PlotSeriesPageTools: what the editor pages of the series share.
#include "chart/editors/seriespages/PlotSeriesPageTools.h"

#include "chart/editors/editor/PlotEdiSeri.h"
#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/engine/PlotButtons.h"
#include "chart/engine/PlotEngine.h"
#include "platform/rtl/SysUtils.h"
#include "platform/services/Dialogs.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/StdEdit.h"
#include "platform/win/Forms.h"

#include <algorithm>
#include <cstdint>

bool PlotSpinValue(TUpDown* UpDown, int& Value) {
    TWinControl* edit = UpDown->Associate();
    if (!edit) {
        Value = UpDown->Position();
        return true;
    }
    AnsiString text = edit->Text().Trim();
    AnsiString digits;
    for (int i = 1; i <= text.Length(); ++i)
        if (text[i] != ',') digits += text[i];
    int typed = 0;
    if (digits.IsEmpty() || !TryStrToInt(digits, typed)) return false;
    Value = UpDown->Min() <= UpDown->Max() ? std::clamp(typed, UpDown->Min(), UpDown->Max()) : typed;
    // The up-down steps on from what was typed, and a value beyond its range shows its end.
    UpDown->SetPosition(Value);
    return true;
}

namespace {
// Owned by a page: puts the up-down's position back into an edit left
// without a whole number.
class TSpinEditKeeper : public TComponent {
    KW_CLASS(TSpinEditKeeper, TComponent)
public:
    using TComponent::TComponent;
    void EditExit(TObject* Sender) {
        for (int i = 0; Owner() && i < Owner()->ComponentCount(); ++i) {
            auto* upDown = dynamic_cast<TUpDown*>(Owner()->Components(i));
            if (!upDown || upDown->Associate() != Sender) continue;
            int value = 0;
            if (!PlotSpinValue(upDown, value)) upDown->Associate()->SetText(upDown->PositionText(upDown->Position()));
        }
    }
};
}  // namespace

KW_IMPLEMENT_CLASS(TSpinEditKeeper)
void TSpinEditKeeper::DescribeClass(TClassBuilder<TSpinEditKeeper>& c) { c.Method("EditExit", &TSpinEditKeeper::EditExit); }

void PlotKeepSpinEdits(TCustomForm* Page) {
    auto* keeper = new TSpinEditKeeper(Page);
    for (int i = 0; i < Page->ComponentCount(); ++i)
        if (auto* upDown = dynamic_cast<TUpDown*>(Page->Components(i)))
            if (auto* edit = dynamic_cast<TCustomEdit*>(upDown->Associate()); edit && !edit->OnExit)
                edit->OnExit = TNotifyEvent(keeper, &TSpinEditKeeper::EditExit);
}

bool PlotTypedFloat(TCustomEdit* Edit, double& Value) {
    const AnsiString text = Edit->Text().Trim();
    return !text.IsEmpty() && TryStrToFloat(text, Value);
}

bool PlotCheckFloatEdit(TCustomEdit* Edit, double Current) {
    const AnsiString text = Edit->Text().Trim();
    if (text.IsEmpty()) return true;
    try {
        StrToFloat(text);
        return true;
    } catch (const EConvertError& e) {
        Edit->SetText(FloatToStr(Current));
        MessageDlg(e.Message, mtError, TMsgDlgButtons{mbOK}, 0);
        return false;
    }
}

void PlotLinkSeriesColor(TButtonColor* Button, TChartSeries* Series) {
    Button->LinkProperty(Series, "SeriesColor");
    Button->GetColorProc = [Series] { return Series->GetSeriesColor(); };
    Button->Invalidate();
}

TObject* PlotPageElement(TCustomForm* Page) {
    if (!Page) return nullptr;
    if (TObject* element = PlotEditedElement(Page)) return element;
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
const bool gPlotSeriesPageToolsClasses = (RegisterClasses({TUpDown::StaticClass(), TPageControl::StaticClass(), TTabSheet::StaticClass()}),
                       true);
}  // namespace
