// PlotShapeEdi: the editor page of shape series.
#include "chart/editors/seriespages/PlotShapeEdi.h"
#include "chart/editors/dialogs/PlotNumberFields.h"

#include "chart/editors/dialogs/PlotBrushDlg.h"
#include "chart/editors/dialogs/PlotEdiFont.h"
#include "chart/editors/dialogs/PlotEdiGrad.h"
#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/editors/seriespages/PlotSeriesPageTools.h"
#include "chart/engine/PlotButtons.h"
#include "chart/series/PlotShape.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/rtl/SysUtils.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdEdit.h"

namespace {
// Edits a shape series on a tabbed page. FormCreate() adds the font editor once; each FormShow()
// fetches the shape and fills the controls while FLoading is set. The handlers that write a
// property first pass CanChange(), the four corner handlers by way of PositionValue(). The colour,
// pen and gradient buttons are linked to the shape while loading and have no handler here.
const bool gPlotShapeEdiForm = RegisterFormResource("TChartShapeEditor",
#include "PlotShapeEdi.dfm.inc"
);
// The form reader creates the page and its controls by class name, so the classes must be
// registered before the first page is made.
const bool gPlotShapeEdiClasses = (RegisterClasses({TChartShapeEditor::StaticClass(), TEdit::StaticClass(), TMemo::StaticClass(),
                                        TRadioGroup::StaticClass(), TComboFlat::StaticClass(),
                                        TPageControl::StaticClass(), TTabSheet::StaticClass(),
                                        TButtonColor::StaticClass(), TButtonPen::StaticClass(),
                                        TButtonGradient::StaticClass()}),
                       true);

// The alignment items are "Left", "Center", "Right"; the values are not in that order.
constexpr TAlignment kAlignments[] = {taLeftJustify, taCenter, taRightJustify};
// Turns an alignment into its radio item by searching the table that RGAlignClick() indexes the
// other way: taCenter stands at index 1, so the result is 1.
int AlignmentItem(TAlignment Value) {
    for (int i = 0; i < 3; ++i)
        if (kAlignments[i] == Value) return i;
    // Selects no item; RGAlignClick() ignores a negative index, so this never reaches the table.
    return -1;
}
}  // namespace

KW_IMPLEMENT_CLASS(TChartShapeEditor)
void TChartShapeEditor::DescribeClass(TClassBuilder<TChartShapeEditor>& c) {
    using T = TChartShapeEditor;
    // The strings must equal the control and handler names in the form resource.
    c.Field("PageControl1", &T::PageControl1);
    c.Field("TabStyle", &T::TabStyle);
    c.Field("LStyle", &T::LStyle);
    c.Field("CBStyle", &T::CBStyle);
    c.Field("BShapeColor", &T::BShapeColor);
    c.Field("BShapePen", &T::BShapePen);
    c.Field("CBTrans", &T::CBTrans);
    c.Field("BShapeBrush", &T::BShapeBrush);
    c.Field("LText", &T::LText);
    c.Field("MemoText", &T::MemoText);
    c.Field("RGAlign", &T::RGAlign);
    c.Field("RGVertAlign", &T::RGVertAlign);
    c.Field("CBRound", &T::CBRound);
    c.Field("BGradient", &T::BGradient);
    c.Field("TabPosition", &T::TabPosition);
    c.Field("LX0", &T::LX0);
    c.Field("SEX0", &T::SEX0);
    c.Field("LY0", &T::LY0);
    c.Field("SEY0", &T::SEY0);
    c.Field("LX1", &T::LX1);
    c.Field("SEX1", &T::SEX1);
    c.Field("LY1", &T::LY1);
    c.Field("SEY1", &T::SEY1);
    c.Field("LUnits", &T::LUnits);
    c.Field("CBUnits", &T::CBUnits);
    c.Field("TabText", &T::TabText);
    c.Method("FormCreate", &T::FormCreate);
    c.Method("FormShow", &T::FormShow);
    c.Method("CBStyleChange", &T::CBStyleChange);
    c.Method("CBTransClick", &T::CBTransClick);
    c.Method("BShapeBrushClick", &T::BShapeBrushClick);
    c.Method("MemoTextChange", &T::MemoTextChange);
    c.Method("RGAlignClick", &T::RGAlignClick);
    c.Method("RGVertAlignClick", &T::RGVertAlignClick);
    c.Method("CBRoundClick", &T::CBRoundClick);
    c.Method("SEX0Change", &T::SEX0Change);
    c.Method("SEY0Change", &T::SEY0Change);
    c.Method("SEX1Change", &T::SEX1Change);
    c.Method("SEY1Change", &T::SEY1Change);
    c.Method("CBUnitsChange", &T::CBUnitsChange);
}

TChartShapeEditor::TChartShapeEditor(TComponent* AOwner) : TForm(AOwner) {}

void TChartShapeEditor::FormCreate(TObject*) {
    SetAlign(alClient);
    PageControl1->SetActivePage(TabStyle);
    // Placed here and not in FormShow(), which runs on each show and only refreshes the editor
    // made here.
    FontEditor = InsertPlotFontEditor(TabText);
}

void TChartShapeEditor::FormShow(TObject*) {
    Shape = PlotPageElement<TChartShape>(this);
    // Leaves the controls as they were; CanChange() still refuses edits because Shape is null.
    if (!Shape) return;
    // Filling the controls can fire their change handlers, which would otherwise write half-loaded
    // values back to the shape.
    FLoading = true;
    // The enum value serves as the list index and is cast back in CBStyleChange(), so the items
    // must stand in the order of the enum.
    CBStyle->SetItemIndex(static_cast<int>(Shape->Style()));
    PlotLinkSeriesColor(BShapeColor, Shape);
    BShapePen->LinkPen(Shape->Pen());
    CBTrans->SetChecked(Shape->Transparent());
    MemoText->Font()->Assign(Shape->Font());
    MemoText->Lines()->Assign(Shape->Text());
    RGAlign->SetItemIndex(AlignmentItem(Shape->Alignment()));
    RGVertAlign->SetItemIndex(static_cast<int>(Shape->VertAlign()));
    CBRound->SetChecked(Shape->RoundRectangle());
    // Must follow the setting of CBStyle, because EnableRound() reads the combo and not the
    // shape's style.
    EnableRound();
    BGradient->LinkGradient(Shape->Gradient());
    // The corners are shown only for exactly two points. With a count of 0 or 1 the four edits are
    // left empty, and an empty edit writes nothing.
    const bool corners = Shape->Count() == 2;
    SEX0->SetText(corners ? FloatToStr(Shape->X0()) : AnsiString());
    SEY0->SetText(corners ? FloatToStr(Shape->Y0()) : AnsiString());
    SEX1->SetText(corners ? FloatToStr(Shape->X1()) : AnsiString());
    SEY1->SetText(corners ? FloatToStr(Shape->Y1()) : AnsiString());
    // A corner shows its value in force again when left with text that is no number.
    const auto corner = [this](double (TChartShape::*Value)() const) {
        // Reads the shape when called, not when created, so the edit gets back the corner as it is
        // then. The count is tested again because points may have been added or removed since the
        // page was shown.
        return [this, Value] { return Shape && Shape->Count() == 2 ? FloatToStr((Shape->*Value)()) : AnsiString(); };
    };
    PlotKeepPlainNumber(SEX0, corner(&TChartShape::X0));
    PlotKeepPlainNumber(SEY0, corner(&TChartShape::Y0));
    PlotKeepPlainNumber(SEX1, corner(&TChartShape::X1));
    PlotKeepPlainNumber(SEY1, corner(&TChartShape::Y1));
    CBUnits->SetItemIndex(static_cast<int>(Shape->XYStyle()));
    if (FontEditor) FontEditor->RefreshControls(Shape->Font());
    FLoading = false;
}

// Round corners are offered only for a rectangle on a chart that is not in 3D; a shape without a
// parent chart counts as not 3D.
void TChartShapeEditor::EnableRound() {
    const bool is3D = Shape && Shape->ParentChart() && Shape->ParentChart()->View3D();
    CBRound->SetEnabled(CBStyle->ItemIndex() == chasRectangle && !is3D);
}

void TChartShapeEditor::CBStyleChange(TObject*) {
    // An index of -1 means that no item is selected and must not be cast to a style.
    if (!CanChange() || CBStyle->ItemIndex() < 0) return;
    Shape->SetStyle(static_cast<TChartShapeStyle>(CBStyle->ItemIndex()));
    EnableRound();
}

void TChartShapeEditor::CBTransClick(TObject*) {
    if (CanChange()) Shape->SetTransparent(CBTrans->Checked());
}

void TChartShapeEditor::BShapeBrushClick(TObject*) {
    if (!Shape) return;
    EditChartBrush(this, Shape->Brush());
    // The brush dialog does not go through the colour button, so the button is redrawn once the
    // dialog call returns.
    BShapeColor->Repaint();
}

void TChartShapeEditor::MemoTextChange(TObject*) {
    // Also fired when FormShow() fills the memo; CanChange() then keeps the shape's text from
    // being assigned to itself.
    if (CanChange()) Shape->SetText(MemoText->Lines());
}

void TChartShapeEditor::RGAlignClick(TObject*) {
    const int item = RGAlign->ItemIndex();
    // The range test guards the array read: item 2 gives taRightJustify, while -1 or 3 writes
    // nothing.
    if (CanChange() && item >= 0 && item < 3) Shape->SetAlignment(kAlignments[item]);
}

void TChartShapeEditor::RGVertAlignClick(TObject*) {
    // Here the item index is the enum value itself, unlike the horizontal alignment, which goes
    // through kAlignments.
    if (CanChange() && RGVertAlign->ItemIndex() >= 0)
        Shape->SetVertAlign(static_cast<TPlotVertAlign>(RGVertAlign->ItemIndex()));
}

void TChartShapeEditor::CBRoundClick(TObject*) {
    if (CanChange()) Shape->SetRoundRectangle(CBRound->Checked());
}

// Value may be used only when the result is true. The tests run from left to right, so the text is
// parsed only when the page is loaded, bound and showing.
bool TChartShapeEditor::PositionValue(TEdit* Edit, double& Value) const {
    // An empty text or one that is no number (yet) leaves the shape as it is.
    return CanChange() && Showing() && PlotTypedFloat(Edit, Value);
}

// Each change of the text is applied at once: typing 12 sets the corner first to 1 and then to 12.
void TChartShapeEditor::SEX0Change(TObject*) {
    double value = 0;
    if (PositionValue(SEX0, value)) Shape->SetX0(value);
}

void TChartShapeEditor::SEY0Change(TObject*) {
    double value = 0;
    if (PositionValue(SEY0, value)) Shape->SetY0(value);
}

void TChartShapeEditor::SEX1Change(TObject*) {
    double value = 0;
    if (PositionValue(SEX1, value)) Shape->SetX1(value);
}

void TChartShapeEditor::SEY1Change(TObject*) {
    double value = 0;
    if (PositionValue(SEY1, value)) Shape->SetY1(value);
}

void TChartShapeEditor::CBUnitsChange(TObject*) {
    if (CanChange() && CBUnits->ItemIndex() >= 0)
        Shape->SetXYStyle(static_cast<TChartShapeXYStyle>(CBUnits->ItemIndex()));
}
