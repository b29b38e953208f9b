// PlotGriEd: the grid 3D page.
#include "chart/editors/seriespages/PlotGriEd.h"
#include "chart/editors/editor/PlotChartListening.h"

#include "chart/editors/dialogs/PlotNumberFields.h"
#include "chart/editors/seriespages/PlotSeriesPageTools.h"
#include "chart/editors/dialogs/PlotEdiGrad.h"
#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/engine/PlotButtons.h"
#include "chart/engine/PlotCanvas.h"
#include "chart/engine/PlotEngine.h"
#include "chart/engine/PlotExtendedConst.h"
#include "chart/engine/PlotProcs.h"
#include "chart/series/DizOzadu.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/rtl/SysUtils.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdComboBox.h"
#include "platform/stdctrls/StdEdit.h"

#include <memory>

namespace {
// Edits the grid size, depth and colouring of a 3D palette series, and offers a base form that can
// carry this editor as an extra tab. RefreshControls is the one way in: it takes over a series,
// fills the controls and starts listening to the chart. FFilling is raised around code that sets
// controls, and the saved value is put back afterwards so that such calls can nest. Series and
// chart are held as plain pointers, which Notification clears when either is freed.
const bool gGrid3DForm = RegisterFormResource("TGrid3DSeriesEditor",
#include "PlotGriEd.dfm.inc"
);
const bool gPlotGriEdClasses = (RegisterClasses({TEdit::StaticClass(), TComboBox::StaticClass(), TButtonColor::StaticClass(),
                                        TGroupBox::StaticClass(), TTimer::StaticClass()}),
                       true);
const bool gPlotGriEdRegistered = (RegisterClass(TGrid3DSeriesEditor::StaticClass()), true);
}  // namespace

// Forwards the chart's events while the page lives; the chart may hold it longer.
class TGrid3DSeriesEditor::TListener : public TPlotEventForwarder<TGrid3DSeriesEditor, &TGrid3DSeriesEditor::PlotEvent> {
public:
    using TPlotEventForwarder::TPlotEventForwarder;
};

KW_IMPLEMENT_CLASS(TGrid3DSeriesEditor)
void TGrid3DSeriesEditor::DescribeClass(TClassBuilder<TGrid3DSeriesEditor>& c) {
    using T = TGrid3DSeriesEditor;
    c.Field("GroupBox1", &T::GroupBox1);
    c.Field("Label1", &T::Label1);
    c.Field("SEXGrid", &T::SEXGrid);
    c.Field("UDXGrid", &T::UDXGrid);
    c.Field("Label2", &T::Label2);
    c.Field("SEZGrid", &T::SEZGrid);
    c.Field("UDZGrid", &T::UDZGrid);
    c.Field("Label3", &T::Label3);
    c.Field("EDepth", &T::EDepth);
    c.Field("UDDepth", &T::UDDepth);
    c.Field("CBIrreg", &T::CBIrreg);
    c.Field("PageControl1", &T::PageControl1);
    c.Field("TabSingle", &T::TabSingle);
    c.Field("BColor", &T::BColor);
    c.Field("BRemove", &T::BRemove);
    c.Field("TabRange", &T::TabRange);
    c.Field("BFromColor", &T::BFromColor);
    c.Field("BMidColor", &T::BMidColor);
    c.Field("BToColor", &T::BToColor);
    c.Field("CheckBox1", &T::CheckBox1);
    c.Field("Button1", &T::Button1);
    c.Field("Button2", &T::Button2);
    c.Field("TabPalette", &T::TabPalette);
    c.Field("Label4", &T::Label4);
    c.Field("SEPalette", &T::SEPalette);
    c.Field("UDPalette", &T::UDPalette);
    c.Field("Edit1", &T::Edit1);
    c.Field("UDLegendEvery", &T::UDLegendEvery);
    c.Field("Label5", &T::Label5);
    c.Field("CBPalStyle", &T::CBPalStyle);
    c.Field("CBUseMin", &T::CBUseMin);
    c.Field("Label6", &T::Label6);
    c.Field("EPaletteMin", &T::EPaletteMin);
    c.Field("Label7", &T::Label7);
    c.Field("EPaletteStep", &T::EPaletteStep);
    c.Field("Timer1", &T::Timer1);
    c.Method("FormCreate", &T::FormCreate);
    c.Method("FormShow", &T::FormShow);
    c.Method("SEXGridChange", &T::SEXGridChange);
    c.Method("EDepthChange", &T::EDepthChange);
    c.Method("CBIrregClick", &T::CBIrregClick);
    c.Method("BRemoveClick", &T::BRemoveClick);
    c.Method("BMidColorClick", &T::BMidColorClick);
    c.Method("CheckBox1Click", &T::CheckBox1Click);
    c.Method("Button1Click", &T::Button1Click);
    c.Method("Button2Click", &T::Button2Click);
    c.Method("SEPaletteChange", &T::SEPaletteChange);
    c.Method("Edit1Change", &T::Edit1Change);
    c.Method("CBPalStyleChange", &T::CBPalStyleChange);
    c.Method("CBUseMinClick", &T::CBUseMinClick);
    c.Method("EPaletteMinChange", &T::EPaletteMinChange);
    c.Method("EPaletteStepChange", &T::EPaletteStepChange);
    c.Method("PageControl1Change", &T::PageControl1Change);
    c.Method("Timer1Timer", &T::Timer1Timer);
}

TGrid3DSeriesEditor::TGrid3DSeriesEditor(TComponent* AOwner)
    : TForm(AOwner), FListener(std::make_shared<TListener>(this)) {}

TGrid3DSeriesEditor::~TGrid3DSeriesEditor() {
    // The target is cleared first: the chart may still hold the shared listener after this form is
    // gone, and a late event must not reach it.
    FListener->Target = nullptr;
    if (FChart) FChart->RemoveListener(FListener);
    FChart = nullptr;
    FSeries = nullptr;
}

void TGrid3DSeriesEditor::Notification(TComponent* AComponent, TOperation Operation) {
    TForm::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // The chart is going away by itself, so the pointer is dropped without a call to
    // RemoveListener.
    if (AComponent && AComponent == FChart) FChart = nullptr;
    if (AComponent && AComponent == static_cast<TComponent*>(FSeries)) {
        // The buttons must not read a freed series either.
        FSeries = nullptr;
        for (TButtonColor* b : {BColor, BFromColor, BMidColor, BToColor})
            if (b) {
                b->LinkProperty(nullptr, "");
                // The colour callback is kept apart from the linked property, so both have to be
                // cleared.
                b->GetColorProc = nullptr;
            }
    }
}

// Stays raised until FormShow has filled the page, so early change events are ignored.
void TGrid3DSeriesEditor::FormCreate(TObject*) { FFilling = true; }

// Moves the listener and the free notification from the old chart to the new one. Passing null
// just leaves the old chart.
void TGrid3DSeriesEditor::Listen(TCustomPlotPanel* Chart) {
    if (Chart == FChart) {
        if (Chart) Chart->Listeners()->Add(FListener);
        return;
    }
    if (FChart) {
        FChart->RemoveListener(FListener);
        FChart->RemoveFreeNotification(this);
    }
    FChart = Chart;
    if (FChart) {
        FChart->FreeNotification(this);
        FChart->Listeners()->Add(FListener);
    }
}

// Brings the "no middle colour" box in line with the series. Once checked it is also disabled: the
// way back is to pick a colour with BMidColor, whose click handler runs this again.
void TGrid3DSeriesEditor::CheckNoMiddle() {
    const bool filling = FFilling;
    FFilling = true;
    const bool none = FSeries && FSeries->MidColor() == clNone;
    CheckBox1->SetChecked(none);
    CheckBox1->SetEnabled(!none);
    // Puts back the earlier value instead of false, because RefreshControls calls this in the
    // middle of its own filling.
    FFilling = filling;
}

void TGrid3DSeriesEditor::RefreshControls(TCustom3DPaletteSeries* Series) {
    const bool filling = FFilling;
    FFilling = true;
    if (FSeries != Series) {
        // The free notification moves only when the series really changes, so refreshing for the
        // same series leaves it in place.
        if (FSeries) FSeries->RemoveFreeNotification(this);
        FSeries = Series;
        if (FSeries) FSeries->FreeNotification(this);
    }
    // Null for a palette series that is not a grid. Such a series has no X and Z counts to show,
    // so the size boxes are disabled and the irregular box is hidden.
    auto* grid = dynamic_cast<TCustom3DGridSeries*>(FSeries);
    if (grid) {
        UDXGrid->SetPosition(grid->NumXValues());
        UDZGrid->SetPosition(grid->NumZValues());
        CBIrreg->SetChecked(grid->IrregularGrid());
        CBIrreg->SetVisible(true);
    } else {
        CBIrreg->SetVisible(false);
    }
    // The size boxes need more than a grid: the series must also be able to create values for a
    // new size.
    const bool canCreate = grid && grid->CanCreateValues();
    for (TControl* c : std::initializer_list<TControl*>{SEXGrid, UDXGrid, SEZGrid, UDZGrid}) c->SetEnabled(canCreate);
    if (FSeries) {
        UDDepth->SetPosition(FSeries->TimesZOrder());
        UDPalette->SetPosition(FSeries->PaletteSteps());
        CBPalStyle->SetItemIndex(static_cast<int>(FSeries->PaletteStyle()));
        // The colour range is tested first, so it decides the tab if both flags are set.
        if (FSeries->UseColorRange()) PageControl1->SetActivePage(TabRange);
        else if (FSeries->UsePalette()) PageControl1->SetActivePage(TabPalette);
        else PageControl1->SetActivePage(TabSingle);
        CBUseMin->SetChecked(FSeries->UsePaletteMin());
        EPaletteMin->SetText(FloatToStr(FSeries->PaletteMin()));
        EPaletteMin->SetEnabled(FSeries->UsePaletteMin());
        EPaletteStep->SetText(FloatToStr(FSeries->PaletteStep()));
        // The callback reads FSeries when it runs, so it follows a change of series. After the
        // series is freed it returns the text already in the box.
        PlotKeepPlainNumber(EPaletteMin,
                            [this] { return FSeries ? FloatToStr(FSeries->PaletteMin()) : EPaletteMin->Text(); });
        PlotKeepPlainNumber(EPaletteStep,
                            [this] { return FSeries ? FloatToStr(FSeries->PaletteStep()) : EPaletteStep->Text(); });
        UDLegendEvery->SetPosition(FSeries->LegendEvery());
        CheckNoMiddle();
        BRemove->SetEnabled(HasColors(FSeries));
        PlotLinkSeriesColor(BColor, FSeries);
        BFromColor->LinkProperty(FSeries, "StartColor");
        BMidColor->LinkProperty(FSeries, "MidColor");
        BToColor->LinkProperty(FSeries, "EndColor");
        Listen(FSeries->ParentChart());
    }
    FFilling = filling;
}

void TGrid3DSeriesEditor::FormShow(TObject*) {
    auto* series = PlotPageElement<TCustom3DPaletteSeries>(this);
    // When the page has no element of its own, the series given earlier through RefreshControls is
    // kept.
    RefreshControls(series ? series : FSeries);
    // RefreshControls puts back the true left by FormCreate, so the flag has to be cleared here
    // before edits can get through.
    FFilling = false;
    Timer1->SetEnabled(true);
}

void TGrid3DSeriesEditor::Timer1Timer(TObject*) {
    // Makes the timer fire once for each show.
    Timer1->SetEnabled(false);
    // Selecting the tab again lays its controls out once the page is placed.
    TTabSheet* tab = PageControl1->ActivePage();
    const bool filling = FFilling;
    // Without the flag, reselecting the tab could reach PageControl1Change as a user's choice. For
    // TabSingle that would drop the per-value colours of the series.
    FFilling = true;
    PageControl1->SetActivePage(nullptr);
    PageControl1->SetActivePage(tab);
    FFilling = filling;
}

void TGrid3DSeriesEditor::PlotEvent(TPlotEvent* Event) {
    // While the form is being destroyed its controls may already be gone.
    if (ComponentState().Contains(csDestroying)) return;
    auto* e = dynamic_cast<TPlotSeriesEvent*>(Event);
    // The series colour can be changed from elsewhere, so the button is redrawn to show the new
    // one.
    if (e && e->Event == seChangeColor) BColor->Repaint();
}

// Reads both counts whichever box changed, since CreateValues needs the full size.
void TGrid3DSeriesEditor::SEXGridChange(TObject*) {
    if (!CanChange()) return;
    auto* grid = dynamic_cast<TCustom3DGridSeries*>(FSeries);
    if (!grid) return;
    int nx = 0, nz = 0;
    if (!PlotSpinValue(UDXGrid, nx) || !PlotSpinValue(UDZGrid, nz)) return;
    // An unchanged size does not rebuild the values. On a 10 by 10 grid, typing 12 for X calls
    // CreateValues(12, 10).
    if (nx != grid->NumXValues() || nz != grid->NumZValues()) grid->CreateValues(nx, nz);
}

void TGrid3DSeriesEditor::EDepthChange(TObject*) {
    int v = 0;
    if (CanChange() && PlotSpinValue(UDDepth, v)) FSeries->SetTimesZOrder(v);
}

void TGrid3DSeriesEditor::CBIrregClick(TObject*) {
    if (!CanChange()) return;
    // The cast is needed because the irregular flag exists only on grid series.
    if (auto* grid = dynamic_cast<TCustom3DGridSeries*>(FSeries)) grid->SetIrregularGrid(CBIrreg->Checked());
}

void TGrid3DSeriesEditor::BRemoveClick(TObject*) {
    if (!FSeries) return;
    // Groups the single colour changes of the loop into one update of the series.
    FSeries->BeginUpdate();
    for (int t = 0; t < FSeries->Count(); ++t) FSeries->SetValueColor(t, clPlotAuto);
    FSeries->EndUpdate();
    // With the values back on the automatic colour, there is nothing left to remove.
    BRemove->SetEnabled(false);
}

// The linked button handles the colour itself; only the check box has to follow.
void TGrid3DSeriesEditor::BMidColorClick(TObject*) { CheckNoMiddle(); }

void TGrid3DSeriesEditor::CheckBox1Click(TObject*) {
    // Only checking the box has an effect. Unchecking carries no colour to set, and CheckNoMiddle
    // disables the box once it is checked.
    if (!CanChange() || !CheckBox1->Checked()) return;
    FSeries->SetMidColor(clNone);
    BMidColor->Repaint();
    CheckNoMiddle();
}

void TGrid3DSeriesEditor::Button1Click(TObject*) {
    if (!FSeries) return;
    // Kept aside because the next line overwrites it. Red to blue becomes blue to red, and the
    // middle colour stays.
    const TColor start = FSeries->StartColor();
    FSeries->SetStartColor(FSeries->EndColor());
    FSeries->SetEndColor(start);
    BFromColor->Repaint();
    BToColor->Repaint();
}

void TGrid3DSeriesEditor::Button2Click(TObject*) {
    if (!FSeries) return;
    // The dialog works on this local gradient, so cancelling leaves the series untouched.
    TPlotGradient gradient;
    gradient.SetVisible(true);
    gradient.SetStartColor(FSeries->StartColor());
    gradient.SetMidColor(FSeries->MidColor());
    gradient.SetEndColor(FSeries->EndColor());
    // Declared after the gradient and so destroyed before it: the editor never outlives the object
    // it points to. The early return frees it as well.
    std::unique_ptr<TPlotGradientEditor> editor(
        static_cast<TPlotGradientEditor*>(PlotCreateForm(TPlotGradientEditor::StaticClass(), this)));
    // The pointer is stored as a TObject*, so whoever reads the tag must cast back to that type
    // first.
    editor->SetTag(reinterpret_cast<std::intptr_t>(static_cast<TObject*>(&gradient)));
    editor->TheGradient = &gradient;
    // Only the preset gallery and OK/Cancel remain.
    editor->Panel1->SetVisible(false);
    editor->TabColors->SetTabVisible(false);
    editor->TabOptions->SetTabVisible(false);
    editor->TabDirections->SetTabVisible(false);
    editor->PageControl1->SetActivePage(editor->TabDefault);
    if (editor->ShowModal() != mrOk) return;
    FSeries->SetStartColor(gradient.StartColor());
    FSeries->SetMidColor(gradient.MidColor());
    FSeries->SetEndColor(gradient.EndColor());
    BFromColor->Repaint();
    BMidColor->Repaint();
    BToColor->Repaint();
    // The chosen preset may or may not have a middle colour, so the check box is set again.
    CheckNoMiddle();
}

void TGrid3DSeriesEditor::SEPaletteChange(TObject*) {
    int v = 0;
    if (CanChange() && PlotSpinValue(UDPalette, v)) FSeries->SetPaletteSteps(v);
}

void TGrid3DSeriesEditor::Edit1Change(TObject*) {
    int v = 0;
    if (CanChange() && PlotSpinValue(UDLegendEvery, v)) FSeries->SetLegendEvery(v);
}

void TGrid3DSeriesEditor::CBPalStyleChange(TObject*) {
    const int i = CBPalStyle->ItemIndex();
    // The index is -1 with no selection, and entries after psRainbow have no palette style to be
    // cast to.
    if (CanChange() && i >= 0 && i <= static_cast<int>(psRainbow))
        FSeries->SetPaletteStyle(static_cast<TPlotPaletteStyle>(i));
}

void TGrid3DSeriesEditor::CBUseMinClick(TObject*) {
    if (!CanChange()) return;
    FSeries->SetUsePaletteMin(CBUseMin->Checked());
    // The minimum can be typed only while the series is told to use it.
    EPaletteMin->SetEnabled(CBUseMin->Checked());
}

void TGrid3DSeriesEditor::EPaletteMinChange(TObject*) {
    double v = 0;
    // Text that PlotTypedFloat does not accept, such as a half-typed number, leaves the series as
    // it is.
    if (CanChange() && PlotTypedFloat(EPaletteMin, v)) FSeries->SetPaletteMin(v);
}

void TGrid3DSeriesEditor::EPaletteStepChange(TObject*) {
    double v = 0;
    if (CanChange() && PlotTypedFloat(EPaletteStep, v)) FSeries->SetPaletteStep(v);
}

// The chosen tab is itself the setting. Each branch writes both flags, so colour range and palette
// are not left on together.
void TGrid3DSeriesEditor::PageControl1Change(TObject*) {
    if (!CanChange()) return;
    TTabSheet* tab = PageControl1->ActivePage();
    if (tab == TabSingle) {
        // Switching colour-each on and off drops the per-value colouring.
        FSeries->SetColorEachPoint(true);
        FSeries->SetColorEachPoint(false);
        FSeries->SetUseColorRange(false);
        FSeries->SetUsePalette(false);
    } else if (tab == TabRange) {
        FSeries->SetUseColorRange(true);
        FSeries->SetUsePalette(false);
    } else if (tab == TabPalette) {
        FSeries->SetUseColorRange(false);
        FSeries->SetUsePalette(true);
    }
}

TGrid3DSeriesEditor* PlotInsertGrid3DForm(TComponent* Control, TCustom3DPaletteSeries* Series) {
    if (!Control) return nullptr;
    // The cast fits because the class passed in is the one being created; a null result stays
    // null.
    return static_cast<TGrid3DSeriesEditor*>(PlotInsertSeriesForm(
        Control, TGrid3DSeriesEditor::StaticClass(), 1, Series, PlotExtended::PlotMsg_Grid3D));
}

KW_IMPLEMENT_CLASS(TGrid3DTabPage)
void TGrid3DTabPage::DescribeClass(TClassBuilder<TGrid3DTabPage>&) {}

TGrid3DTabPage::TGrid3DTabPage(TComponent* AOwner) : TForm(AOwner) {}

void TGrid3DTabPage::Notification(TComponent* AComponent, TOperation Operation) {
    TForm::Notification(AComponent, Operation);
    if (Operation != opRemove || !AComponent) return;
    // FBound is cleared before SeriesFreed runs, so code called from there already sees no series.
    if (AComponent == static_cast<TComponent*>(FBound)) {
        FBound = nullptr;
        SeriesFreed();
    }
    // The grid tab can be freed on its own, and the pointer to it must not be used after that.
    if (AComponent == static_cast<TComponent*>(FGrid3D)) FGrid3D = nullptr;
}

void TGrid3DTabPage::Bind(TCustom3DPaletteSeries* Series) {
    // Stopping here for the same series keeps its free notification as it is.
    if (Series == FBound) return;
    if (FBound) FBound->RemoveFreeNotification(this);
    FBound = Series;
    if (FBound) FBound->FreeNotification(this);
}

// Adds the tab at most once for a bound series. True means that the insertion was tried, not that
// it worked: FGrid3D may still be null.
bool TGrid3DTabPage::AddGrid3DTab() {
    if (FGridAdded || !FBound) return false;
    // Set before the insertion, so a call made while the tab is being added returns at once.
    FGridAdded = true;
    FGrid3D = PlotInsertGrid3DForm(this, FBound);
    if (FGrid3D) FGrid3D->FreeNotification(this);
    return true;
}

void PlotGriEdInitialization() { RegisterClass(TGrid3DSeriesEditor::StaticClass()); }
