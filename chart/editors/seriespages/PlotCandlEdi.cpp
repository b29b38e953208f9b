// PlotCandlEdi: the candle series page.
#include "chart/editors/seriespages/PlotCandlEdi.h"

#include "chart/editors/dialogs/PlotEdiGrad.h"
#include "chart/editors/functionpages/PlotFuncPageSupport.h"
#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/engine/PlotButtons.h"
#include "chart/engine/PlotProcs.h"
#include "chart/series/CandleCh.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdEdit.h"

namespace {
// The call runs during static initialisation, before the page can be created; the bool exists just
// to give the initialiser something to set. The included file supplies the rest of the argument
// list, the form data stored under the class name.
const bool gCandleEditorForm = RegisterFormResource("TCandleEditor",
#include "PlotCandlEdi.dfm.inc"
);
}  // namespace

// The page mirrors one series at a time. FormShow copies the series into the controls with
// FLoading set, and from then on each handler writes its own control's value straight back, so
// there is no apply step. EnableStyleControls runs after both the fill and a style change, because
// the style decides which other controls have a meaning.
KW_IMPLEMENT_CLASS(TCandleEditor)
void TCandleEditor::DescribeClass(TClassBuilder<TCandleEditor>& c) {
    using T = TCandleEditor;
    // These strings tie the names in the form resource to members, so a control or handler renamed
    // here needs the same name in the resource.
    c.Field("PageControl1", &T::PageControl1);
    c.Field("TabOptions", &T::TabOptions);
    c.Field("RGStyle", &T::RGStyle);
    c.Field("Label1", &T::Label1);
    c.Field("SEWidth", &T::SEWidth);
    c.Field("UDWidth", &T::UDWidth);
    c.Field("CBShowOpen", &T::CBShowOpen);
    c.Field("CBShowClose", &T::CBShowClose);
    c.Field("CBDraw3D", &T::CBDraw3D);
    c.Field("CBDark3D", &T::CBDark3D);
    c.Field("Button1", &T::Button1);
    c.Field("BHighLow", &T::BHighLow);
    c.Field("TabColors", &T::TabColors);
    c.Field("BUpColor", &T::BUpColor);
    c.Field("BDownColor", &T::BDownColor);
    c.Field("Label2", &T::Label2);
    c.Field("CBColorStyle", &T::CBColorStyle);
    c.Field("BUpGradient", &T::BUpGradient);
    c.Field("BDownGradient", &T::BDownGradient);
    c.Method("FormCreate", &T::FormCreate);
    c.Method("FormShow", &T::FormShow);
    c.Method("RGStyleClick", &T::RGStyleClick);
    c.Method("SEWidthChange", &T::SEWidthChange);
    c.Method("CBShowOpenClick", &T::CBShowOpenClick);
    c.Method("CBShowCloseClick", &T::CBShowCloseClick);
    c.Method("CBDraw3DClick", &T::CBDraw3DClick);
    c.Method("CBDark3DClick", &T::CBDark3DClick);
    c.Method("CBColorStyleChange", &T::CBColorStyleChange);
}

TCandleEditor::TCandleEditor(TComponent* AOwner) : TForm(AOwner) {}

void PlotCandlEdiInitialization() {
    RegisterClasses({TCandleEditor::StaticClass(), TRadioGroup::StaticClass(), TPageControl::StaticClass(),
                     TTabSheet::StaticClass(), TEdit::StaticClass(), TUpDown::StaticClass(),
                     TButtonPen::StaticClass(), TButtonColor::StaticClass(), TButtonGradient::StaticClass(),
                     TComboFlat::StaticClass()});
}

namespace {
// The comma expression runs the registration at start-up and yields true for the constant.
const bool gPlotCandlEdiRegistered = (PlotCandlEdiInitialization(), true);
}  // namespace

void TCandleEditor::FormCreate(TObject*) {
    SetAlign(alClient);
    PageControl1->SetActivePage(TabColors);
}

void TCandleEditor::FormShow(TObject*) {
    // The series is looked up again on each show, since the page may be shown for another one.
    // With none, the controls stay as they were and the null Candle stops every handler.
    Candle = PlotPageElement<TCandleSeries>(this);
    if (!Candle) return;
    // Setting a control can fire its handler. While this flag is up the handlers return at once,
    // so half-filled controls are not written back to the series.
    FLoading = true;
    // The radio items must stand in the order of TCandleStyle; RGStyleClick casts the index back
    // the same way.
    RGStyle->SetItemIndex(static_cast<int>(Candle->CandleStyle()));
    UDWidth->SetPosition(Candle->CandleWidth());
    CBShowOpen->SetChecked(Candle->ShowOpenTick());
    CBShowClose->SetChecked(Candle->ShowCloseTick());
    CBDraw3D->SetChecked(Candle->Draw3D());
    CBDark3D->SetChecked(Candle->CandleDark3D());
    Button1->LinkPen(Candle->CandlePen());
    BHighLow->LinkPen(Candle->HighLowPen());
    BUpGradient->LinkGradient(Candle->UpCloseGradient());
    BDownGradient->LinkGradient(Candle->DownCloseGradient());
    // Any rule other than cssRelativeToOpen shows as the second entry.
    CBColorStyle->SetItemIndex(Candle->ColorStyle() == cssRelativeToOpen ? 0 : 1);
    EnableStyleControls();
    BUpColor->LinkProperty(Candle, "UpCloseColor");
    BDownColor->LinkProperty(Candle, "DownCloseColor");
    FLoading = false;
}

// The style is read from the series, not from RGStyle, so it must be stored before this is called.
// For csCandleBar the tick boxes and the width are on and both 3D boxes are off; for csLine the
// ticks, 3D boxes and width are all off.
void TCandleEditor::EnableStyleControls() {
    if (!Candle) return;
    const TCandleStyle style = Candle->CandleStyle();
    CBShowOpen->SetEnabled(style == csCandleBar);
    CBShowClose->SetEnabled(style == csCandleBar);
    const bool boxes = style == csCandleStick || style == csOpenClose;
    CBDraw3D->SetEnabled(boxes);
    CBDark3D->SetEnabled(boxes);
    SEWidth->SetEnabled(style != csLine);
    UDWidth->SetEnabled(style != csLine);
    // A line and a bar are drawn in the series' colours, not the border's.
    Button1->HideColor = style == csLine || style == csCandleBar;
}

void TCandleEditor::RGStyleClick(TObject*) {
    if (FLoading || !Candle) return;
    const int item = RGStyle->ItemIndex();
    // An index of -1, no item chosen, is dropped here before the cast could make an invalid style
    // of it.
    if (item < csCandleStick || item > csLine) return;
    Candle->SetCandleStyle(static_cast<TCandleStyle>(item));
    EnableStyleControls();
}

void TCandleEditor::SEWidthChange(TObject*) {
    // Showing() also keeps out change events that arrive while the page is not visible. The width
    // comes from the up-down's position rather than from the text.
    if (!FLoading && Candle && Showing()) Candle->SetCandleWidth(UDWidth->Position());
}
void TCandleEditor::CBShowOpenClick(TObject*) {
    if (!FLoading && Candle) Candle->SetShowOpenTick(CBShowOpen->Checked());
}
void TCandleEditor::CBShowCloseClick(TObject*) {
    if (!FLoading && Candle) Candle->SetShowCloseTick(CBShowClose->Checked());
}
void TCandleEditor::CBDraw3DClick(TObject*) {
    if (!FLoading && Candle) Candle->SetDraw3D(CBDraw3D->Checked());
}
void TCandleEditor::CBDark3DClick(TObject*) {
    if (!FLoading && Candle) Candle->SetCandleDark3D(CBDark3D->Checked());
}
void TCandleEditor::CBColorStyleChange(TObject*) {
    if (FLoading || !Candle) return;
    // An index other than 0 or 1, such as -1 for no selection, leaves the colour rule unchanged.
    switch (CBColorStyle->ItemIndex()) {
    case 0: Candle->SetColorStyle(cssRelativeToOpen); break;
    case 1: Candle->SetColorStyle(cssRelativeToClose); break;
    default: break;
    }
}
