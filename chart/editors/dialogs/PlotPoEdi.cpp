// PlotPoEdi: the series pointer editor.
#include "chart/editors/dialogs/PlotPoEdi.h"
#include "chart/editors/dialogs/PlotNumberFields.h"

#include "chart/editors/dialogs/PlotBrushDlg.h"
#include "chart/editors/dialogs/PlotEdiGrad.h"
#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/engine/PlotCanvas.h"
#include "chart/engine/PlotProcs.h"
#include "chart/engine/PlotSeries.h"
#include "platform/gdi/Graphics.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdComboBox.h"
#include "platform/stdctrls/StdEdit.h"

#include <memory>

namespace {
// Edits a series pointer live, either as a page embedded in the chart editor or as a dialog of its
// own. Showing the form finds the element, which is a pointer or a series that has one, and fills
// the controls under a loading flag that keeps their handlers from writing back. After that each
// handler passes its control's value to the pointer at once, and there is no undo for the form as
// a whole. Visibility, style and the chart's 3D state decide which controls are enabled, and
// colour changes refresh both the default-colour box and the style samples.
const bool gPointerEditorForm = RegisterFormResource("TSeriesPointerEditor",
#include "PlotPoEdi.dfm.inc"
);
// The form resource creates its controls by class name, so their classes are registered during
// static initialisation, before a form can be loaded.
const bool gPlotPoEdiClasses = (RegisterClasses({TSeriesPointerEditor::StaticClass(), TEdit::StaticClass(),
                                        TComboBox::StaticClass(), TGroupBox::StaticClass(), TPanel::StaticClass(),
                                        TUpDown::StaticClass(), TButtonPen::StaticClass()}),
                       true);

// clPlotAuto marks a colour that has not been chosen: CBStyleDrawItem puts the series colour in
// its place when the pointer belongs to a series.
bool IsAuto(TColor Color) { return Color == clPlotAuto; }
}  // namespace

KW_IMPLEMENT_CLASS(TSeriesPointerEditor)
void TSeriesPointerEditor::DescribeClass(TClassBuilder<TSeriesPointerEditor>& c) {
    // These names tie the form resource's controls and events to the members and must match the
    // resource exactly.
    c.Field("GPPoint", &TSeriesPointerEditor::GPPoint);
    c.Field("CBDrawPoint", &TSeriesPointerEditor::CBDrawPoint);
    c.Field("CB3dPoint", &TSeriesPointerEditor::CB3dPoint);
    c.Field("CBPoDark", &TSeriesPointerEditor::CBPoDark);
    c.Field("CBInflate", &TSeriesPointerEditor::CBInflate);
    c.Field("LWidth", &TSeriesPointerEditor::LWidth);
    c.Field("SEPointHorizSize", &TSeriesPointerEditor::SEPointHorizSize);
    c.Field("UDPointHorizSize", &TSeriesPointerEditor::UDPointHorizSize);
    c.Field("LHeight", &TSeriesPointerEditor::LHeight);
    c.Field("SEPointVertSize", &TSeriesPointerEditor::SEPointVertSize);
    c.Field("UDPointVertSize", &TSeriesPointerEditor::UDPointVertSize);
    c.Field("LStyle", &TSeriesPointerEditor::LStyle);
    c.Field("CBStyle", &TSeriesPointerEditor::CBStyle);
    c.Field("GBColors", &TSeriesPointerEditor::GBColors);
    c.Field("BPointFillColor", &TSeriesPointerEditor::BPointFillColor);
    c.Field("CBDefBrushColor", &TSeriesPointerEditor::CBDefBrushColor);
    c.Field("BPoinPenCol", &TSeriesPointerEditor::BPoinPenCol);
    c.Field("CBColorEach", &TSeriesPointerEditor::CBColorEach);
    c.Field("BGradient", &TSeriesPointerEditor::BGradient);
    c.Field("PanelBottom", &TSeriesPointerEditor::PanelBottom);
    c.Field("Button1", &TSeriesPointerEditor::Button1);
    c.Method("FormCreate", &TSeriesPointerEditor::FormCreate);
    c.Method("FormShow", &TSeriesPointerEditor::FormShow);
    c.Method("CBDrawPointClick", &TSeriesPointerEditor::CBDrawPointClick);
    c.Method("CB3dPointClick", &TSeriesPointerEditor::CB3dPointClick);
    c.Method("CBPoDarkClick", &TSeriesPointerEditor::CBPoDarkClick);
    c.Method("CBInflateClick", &TSeriesPointerEditor::CBInflateClick);
    c.Method("SEPointHorizSizeChange", &TSeriesPointerEditor::SEPointHorizSizeChange);
    c.Method("SEPointVertSizeChange", &TSeriesPointerEditor::SEPointVertSizeChange);
    c.Method("CBStyleChange", &TSeriesPointerEditor::CBStyleChange);
    c.Method("CBStyleDrawItem", &TSeriesPointerEditor::CBStyleDrawItem);
    c.Method("BPointFillColorClick", &TSeriesPointerEditor::BPointFillColorClick);
    c.Method("CBDefBrushColorClick", &TSeriesPointerEditor::CBDefBrushColorClick);
    c.Method("BPoinPenColClick", &TSeriesPointerEditor::BPoinPenColClick);
    c.Method("CBColorEachClick", &TSeriesPointerEditor::CBColorEachClick);
    c.Method("BGradientClick", &TSeriesPointerEditor::BGradientClick);
    c.Method("Button1Click", &TSeriesPointerEditor::Button1Click);
}

TSeriesPointerEditor::TSeriesPointerEditor(TComponent* AOwner) : TForm(AOwner) {}

void TSeriesPointerEditor::FormCreate(TObject*) {
    // Lets an embedded page fill its host. PlotCreateForm sets the alignment back to none for a
    // dialog of its own.
    SetAlign(alClient);
}

// Covers the labels, edits and up-downs of both directions, for a pointer whose size may not be
// edited.
void TSeriesPointerEditor::HideSizeOptions() {
    ShowControls(false, {LWidth, SEPointHorizSize, UDPointHorizSize, LHeight, SEPointVertSize, UDPointVertSize});
}

// Accepts two kinds of element. EditSeriesPointer hands over a bare pointer, which leaves
// TheSeries null; a series gives both TheSeries and the pointer it owns. With no element or one of
// another kind the form stays as it is, and the handlers return early while ThePointer is null.
void TSeriesPointerEditor::FormShow(TObject*) {
    TObject* element = PlotPageElement(this);
    if (!element) return;
    if (auto* pointer = dynamic_cast<TSeriesPointer*>(element)) {
        ThePointer = pointer;
        TheSeries = nullptr;
    } else if (auto* series = dynamic_cast<TCustomSeries*>(element)) {
        TheSeries = series;
        ThePointer = series->Pointer();
    } else {
        return;
    }
    FLoading = true;
    if (TheSeries) {
        CBColorEach->SetVisible(true);
        CBColorEach->SetEnabled(true);
        CBColorEach->SetChecked(TheSeries->ColorEachPoint());
    } else {
        // Colouring each point belongs to the series, so a pointer edited alone does not offer it.
        CBColorEach->SetEnabled(false);
        CBColorEach->SetVisible(false);
    }
    CBDrawPoint->SetChecked(ThePointer->Visible());
    CB3dPoint->SetChecked(ThePointer->Draw3D());
    CBStyle->SetItemIndex(static_cast<int>(ThePointer->Style()));
    // Comes after the style and the 3D box are filled, because Check3DEnabled reads both controls
    // and not the pointer. Called earlier it would decide from their old values.
    SetPointerVisible(ThePointer->Visible());
    UDPointHorizSize->SetPosition(ThePointer->HorizSize());
    UDPointVertSize->SetPosition(ThePointer->VertSize());
    CBInflate->SetChecked(ThePointer->InflateMargins());
    CBPoDark->SetChecked(ThePointer->Dark3D());
    // Runs while FLoading is still set, and leaves it set for the lines that follow.
    CheckDefaultColors();
    BPoinPenCol->LinkPen(ThePointer->Pen());
    if (!ThePointer->SizeEditable) HideSizeOptions();
    FLoading = false;
}

void TSeriesPointerEditor::SetPointerVisible(bool Visible) {
    if (Visible) {
        Check3DEnabled();
    } else {
        // A hidden pointer has nothing to show in 3D, whatever its style. For a visible one the
        // answer depends on style and chart, so Check3DEnabled decides.
        CB3dPoint->SetEnabled(false);
        CBPoDark->SetEnabled(false);
    }
    // CBDrawPoint is not in this list: it has to stay usable, or a hidden pointer could not be
    // shown again.
    for (TControl* c : std::initializer_list<TControl*>{CBInflate, SEPointHorizSize, UDPointHorizSize,
                                                        SEPointVertSize, UDPointVertSize, BPointFillColor, CBStyle,
                                                        BPoinPenCol, CBDefBrushColor})
        c->SetEnabled(Visible);
}

void TSeriesPointerEditor::Check3DEnabled() {
    bool enable = false;
    TCustomPlotPanel* chart = nullptr;
    if (ThePointer) {
        // The chart is taken from the pointer's series when there is one, else from the pointer's
        // own parent. If neither gives a chart, the 3D boxes are disabled.
        if (ThePointer->Series()) chart = ThePointer->Series()->ParentChart();
        if (!chart) chart = ThePointer->Parent();
    }
    if (chart && chart->View3D()) {
        // On a chart in 3D view a rectangle or triangle enables the 3D box; a circle does so only
        // if the canvas supports full rotation; a cross or any other style leaves it disabled.
        switch (CBStyle->ItemIndex()) {
        case psRectangle:
        case psTriangle:
        case psDownTriangle: enable = true; break;
        case psCircle: enable = chart->Canvas3D() && chart->Canvas3D()->GetSupportsFullRotation(); break;
        default: break;
        }
    }
    CB3dPoint->SetEnabled(enable);
    // Dark sides need a 3D pointer, so this box also waits for the 3D box to be checked.
    CBPoDark->SetEnabled(enable && CB3dPoint->Checked());
}

void TSeriesPointerEditor::CheckDefaultColors() {
    if (!ThePointer) return;
    // Checking the box can fire CBDefBrushColorClick, which would write colours to the pointer, so
    // loading is switched on around it. The earlier value is put back instead of false, because
    // FormShow calls this in the middle of its own loading.
    const bool loading = FLoading;
    FLoading = true;
    // The box is checked only when fill and outline are both automatic; one chosen colour is
    // enough to clear it.
    CBDefBrushColor->SetChecked(IsAuto(ThePointer->Brush()->Color()) && IsAuto(ThePointer->Pen()->Color()));
    FLoading = loading;
}

void TSeriesPointerEditor::CBDrawPointClick(TObject*) {
    if (FLoading || !ThePointer) return;
    ThePointer->SetVisible(CBDrawPoint->Checked());
    // The controls follow the value read back from the pointer, not the check box.
    SetPointerVisible(ThePointer->Visible());
}

void TSeriesPointerEditor::CB3dPointClick(TObject*) {
    if (FLoading || !ThePointer) return;
    ThePointer->SetDraw3D(CB3dPoint->Checked());
    // Repeats the last rule of Check3DEnabled, as a click here changes neither the style nor the
    // chart.
    CBPoDark->SetEnabled(CB3dPoint->Enabled() && CB3dPoint->Checked());
}

void TSeriesPointerEditor::CBPoDarkClick(TObject*) {
    if (FLoading || !ThePointer) return;
    ThePointer->SetDark3D(CBPoDark->Checked());
}

void TSeriesPointerEditor::CBInflateClick(TObject*) {
    if (FLoading || !ThePointer) return;
    ThePointer->SetInflateMargins(CBInflate->Checked());
}

void TSeriesPointerEditor::SEPointHorizSizeChange(TObject*) {
    int value = 0;
    // Edits made while loading or before the form is on screen are ignored, and so is an entry for
    // which PlotSpinValue reports no value; the pointer then keeps its size.
    if (FLoading || !ThePointer || !Showing() || !PlotSpinValue(UDPointHorizSize, value)) return;
    ThePointer->SetHorizSize(value);
}

void TSeriesPointerEditor::SEPointVertSizeChange(TObject*) {
    int value = 0;
    if (FLoading || !ThePointer || !Showing() || !PlotSpinValue(UDPointVertSize, value)) return;
    ThePointer->SetVertSize(value);
}

void TSeriesPointerEditor::CBStyleChange(TObject*) {
    if (FLoading || !ThePointer || CBStyle->ItemIndex() < 0) return;
    ThePointer->SetStyle(static_cast<TSeriesPointerStyle>(CBStyle->ItemIndex()));
    // The new style may allow 3D where the old one did not, or the reverse: going from a rectangle
    // to a cross disables both 3D boxes.
    Check3DEnabled();
}

void TSeriesPointerEditor::CBStyleDrawItem(TWinControl*, int Index, TRect Rect, TOwnerDrawState State) {
    TCanvas* canvas = CBStyle->Canvas();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(State.Contains(odSelected) ? clHighlight : CBStyle->Color());
    canvas->FillRect(Rect);
    // Only indexes that match a pointer style up to psRightTriangle get a sample; a row beyond
    // that shows its text alone.
    if (ThePointer && Index >= 0 && Index <= psRightTriangle) {
        TColor color = ThePointer->Brush()->Color();
        if (IsAuto(color) && ThePointer->Series()) color = ThePointer->Series()->GetSeriesColor();
        // A temporary chart canvas is laid over the list's own, so that the sample is drawn by the
        // same DrawPointer code the pointer itself provides.
        TPlotCanvas3D plot;
        plot.SetCanvas(canvas);
        ThePointer->PrepareCanvas(&plot, color);
        const auto style = static_cast<TSeriesPointerStyle>(Index);
        // These shapes consist of lines only, so with a hidden pen nothing of them would show.
        // They get a solid one-pixel pen in the sample colour, set on the temporary canvas and not
        // on the pointer.
        const bool lineStyle = style == psCross || style == psDiagCross || style == psStar || style == psSmallDot;
        if (lineStyle && !ThePointer->Pen()->Visible()) {
            plot.Pen()->SetStyle(psSolid);
            plot.Pen()->SetWidth(1);
            plot.Pen()->SetColor(color);
        }
        // The sample is placed at 6 pixels from the left and 8 from the top with a size of 4 both
        // ways, and the text starts at 14, to the right of it.
        ThePointer->DrawPointer(&plot, false, Rect.Left + 6, Rect.Top + 8, 4, 4, color, style);
    }
    canvas->Brush()->SetStyle(bsClear);
    canvas->Font()->SetColor(State.Contains(odSelected) ? clHighlightText : clWindowText);
    if (Index >= 0 && Index < CBStyle->Items()->Count())
        canvas->TextOut(Rect.Left + 14, Rect.Top + 2, CBStyle->Items()->Strings(Index));
}

void TSeriesPointerEditor::BPointFillColorClick(TObject*) {
    if (!ThePointer) return;
    EditChartBrush(this, ThePointer->Brush());
    // The brush dialog may have replaced an automatic colour or brought one back, so the box is
    // worked out again and the samples are repainted.
    CheckDefaultColors();
    CBStyle->Invalidate();
}

void TSeriesPointerEditor::CBDefBrushColorClick(TObject*) {
    if (FLoading || !ThePointer) return;
    // Checking makes fill and outline automatic together. Clearing gives an automatic outline a
    // fixed black, so that CheckDefaultColors no longer finds both automatic; an outline colour
    // already chosen is kept.
    if (CBDefBrushColor->Checked()) {
        ThePointer->Brush()->SetColor(clPlotAuto);
        ThePointer->Pen()->SetColor(clPlotAuto);
    } else if (IsAuto(ThePointer->Pen()->Color())) {
        ThePointer->Pen()->SetColor(clBlack);
    }
    // The outline button paints its sample from the same pen and has to be redrawn as well.
    BPoinPenCol->Invalidate();
    CBStyle->Invalidate();
}

// The pen button has edited the pen by itself and raises this after its dialog was accepted; what
// is left is to bring the default-colour box and the samples up to date.
void TSeriesPointerEditor::BPoinPenColClick(TObject*) {
    CheckDefaultColors();
    CBStyle->Invalidate();
}

void TSeriesPointerEditor::CBColorEachClick(TObject*) {
    // TheSeries is null when a pointer is edited alone, and there is then no series to colour.
    if (FLoading || !TheSeries) return;
    TheSeries->SetColorEachPoint(CBColorEach->Checked());
}

void TSeriesPointerEditor::BGradientClick(TObject*) {
    if (!ThePointer) return;
    EditPlotGradient(this, ThePointer->Gradient(), !ThePointer->KeepGradientColors(), false);
}

void TSeriesPointerEditor::Button1Click(TObject*) { Close(); }

bool EditSeriesPointer(TComponent* AOwner, TSeriesPointer* Pointer) {
    std::unique_ptr<TSeriesPointerEditor> editor(
        static_cast<TSeriesPointerEditor*>(PlotCreateForm(TSeriesPointerEditor::StaticClass(), AOwner)));
    editor->SetCaption("Pointer");
    // The pointer is converted to TObject first because PlotPageElement turns the Tag back into a
    // TObject; storing the derived address directly could give another value. It must be set
    // before ShowModal, since FormShow reads it.
    editor->SetTag(reinterpret_cast<std::intptr_t>(static_cast<TObject*>(Pointer)));
    // The margin box and the box for colouring each point are hidden in the dialog, while the
    // bottom panel is shown.
    editor->CBInflate->SetVisible(false);
    editor->CBColorEach->SetVisible(false);
    editor->PanelBottom->SetVisible(true);
    PlotTranslateControl(editor.get());
    editor->ShowModal();
    // The changes were applied while the dialog was open, so the result is true however it was
    // closed.
    return true;
}
