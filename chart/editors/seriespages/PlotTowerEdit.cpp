// PlotTowerEdit: the tower page.
#include "chart/editors/seriespages/PlotTowerEdit.h"

#include "chart/editors/dialogs/PlotNumberFields.h"
#include "chart/editors/seriespages/PlotSeriesPageTools.h"
#include "chart/editors/dialogs/PlotBrushDlg.h"
#include "chart/editors/seriespages/PlotGriEd.h"
#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/series/DizOzadu.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/rtl/SysUtils.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdComboBox.h"
#include "platform/stdctrls/StdEdit.h"

namespace {
// Shows and edits a tower series. FormShow binds it and loads the controls while FFilling is
// raised, and the change handlers write back one property each once CanChange() agrees. The origin
// is typed as a floating-point text, whereas depth, width and transparency are read as integers
// through their up-down controls. The border pen is linked directly to its button and unlinked
// when the series goes away.
const bool gTowerForm = RegisterFormResource("TTowerSeriesEditor",
#include "PlotTowerEdit.dfm.inc"
);
const bool gPlotTowerEditClasses = (RegisterClasses({TEdit::StaticClass(), TComboBox::StaticClass(), TButtonPen::StaticClass(),
                                        TGroupBox::StaticClass()}),
                       true);
const bool gPlotTowerEditRegistered = (RegisterClass(TTowerSeriesEditor::StaticClass()), true);
}  // namespace

KW_IMPLEMENT_CLASS(TTowerSeriesEditor)
void TTowerSeriesEditor::DescribeClass(TClassBuilder<TTowerSeriesEditor>& c) {
    using T = TTowerSeriesEditor;
    c.Field("Label1", &T::Label1);
    c.Field("CBStyle", &T::CBStyle);
    c.Field("ButtonPen1", &T::ButtonPen1);
    c.Field("Button1", &T::Button1);
    c.Field("CBDark3D", &T::CBDark3D);
    c.Field("GroupBox1", &T::GroupBox1);
    c.Field("CBOrigin", &T::CBOrigin);
    c.Field("EOrigin", &T::EOrigin);
    c.Field("GroupBox2", &T::GroupBox2);
    c.Field("Label2", &T::Label2);
    c.Field("Edit1", &T::Edit1);
    c.Field("UDDepth", &T::UDDepth);
    c.Field("Label3", &T::Label3);
    c.Field("Edit2", &T::Edit2);
    c.Field("UDWidth", &T::UDWidth);
    c.Field("Label4", &T::Label4);
    c.Field("Edit3", &T::Edit3);
    c.Field("UDTransp", &T::UDTransp);
    c.Method("FormCreate", &T::FormCreate);
    c.Method("FormShow", &T::FormShow);
    c.Method("CBStyleChange", &T::CBStyleChange);
    c.Method("Button1Click", &T::Button1Click);
    c.Method("CBDark3DClick", &T::CBDark3DClick);
    c.Method("CBOriginClick", &T::CBOriginClick);
    c.Method("EOriginChange", &T::EOriginChange);
    c.Method("Edit1Change", &T::Edit1Change);
    c.Method("Edit2Change", &T::Edit2Change);
    c.Method("Edit3Change", &T::Edit3Change);
}

TTowerSeriesEditor::TTowerSeriesEditor(TComponent* AOwner) : TGrid3DTabPage(AOwner) {}

// Valid only because FormShow binds with TTowerSeries; null while no series is bound.
TTowerSeries* TTowerSeriesEditor::Series() const { return static_cast<TTowerSeries*>(BoundSeries()); }

void TTowerSeriesEditor::FormCreate(TObject*) { FFilling = true; }

// The test covers a call that comes before the form resource has filled in the control pointer,
// which starts as null.
void TTowerSeriesEditor::SeriesFreed() {
    if (ButtonPen1) ButtonPen1->LinkPen(nullptr);
}

void TTowerSeriesEditor::FormShow(TObject*) {
    BindElement<TTowerSeries>();
    FFilling = true;
    if (Series()) {
        // The enum value doubles as the list index, so the items of the combo box must keep the
        // order of TTowerStyle.
        CBStyle->SetItemIndex(static_cast<int>(Series()->TowerStyle()));
        ButtonPen1->LinkPen(Series()->Pen());
        CBDark3D->SetChecked(Series()->Dark3D());
        CBOrigin->SetChecked(Series()->UseOrigin());
        EOrigin->SetText(FloatToStr(Series()->Origin()));
        // The callback reads the series when it is called, not the value at the time of showing.
        // If the page opened with origin 5 and 7 was typed since, it returns "7". Once the series
        // is gone it falls back on the edit's own text, so it never follows a null pointer.
        PlotKeepPlainNumber(EOrigin, [this] { return Series() ? FloatToStr(Series()->Origin()) : EOrigin->Text(); });
        UDDepth->SetPosition(Series()->PercentDepth());
        UDWidth->SetPosition(Series()->PercentWidth());
        UDTransp->SetPosition(Series()->Transparency());
        // Reached only with a series bound, so showing the page without one asks for no grid tab.
        AddGrid3DTab();
    }
    FFilling = false;
}

void TTowerSeriesEditor::CBStyleChange(TObject*) {
    const int i = CBStyle->ItemIndex();
    // An empty selection gives index -1 and is dropped, and the upper bound keeps the cast inside
    // the enum. tsSlantCube has to remain the last style: one added after it would be ignored here
    // until the bound is moved.
    if (CanChange() && i >= 0 && i <= static_cast<int>(tsSlantCube))
        Series()->SetTowerStyle(static_cast<TTowerStyle>(i));
}

void TTowerSeriesEditor::Button1Click(TObject*) {
    // The dialog receives the series' own brush, so nothing has to be copied back afterwards.
    if (Series()) EditChartBrush(this, Series()->Brush());
}

void TTowerSeriesEditor::CBDark3DClick(TObject*) {
    if (CanChange()) Series()->SetDark3D(CBDark3D->Checked());
}

void TTowerSeriesEditor::CBOriginClick(TObject*) {
    // Writes the flag alone. The value is handled by EOriginChange, which does not look at this
    // box, so an origin can be typed while the box is clear.
    if (CanChange()) Series()->SetUseOrigin(CBOrigin->Checked());
}

void TTowerSeriesEditor::EOriginChange(TObject*) {
    // A text that is no number (yet) keeps the origin.
    double v = 0;
    if (CanChange() && PlotTypedFloat(EOrigin, v)) Series()->SetOrigin(v);
}

// The event comes from the edit, but the number is taken through its partner up-down: Edit1 goes
// with UDDepth, Edit2 with UDWidth and Edit3 with UDTransp. A value PlotSpinValue refuses leaves
// the series as it was.
void TTowerSeriesEditor::Edit1Change(TObject*) {
    int v = 0;
    if (CanChange() && PlotSpinValue(UDDepth, v)) Series()->SetPercDepth(v);
}

void TTowerSeriesEditor::Edit2Change(TObject*) {
    int v = 0;
    if (CanChange() && PlotSpinValue(UDWidth, v)) Series()->SetPercWidth(v);
}

void TTowerSeriesEditor::Edit3Change(TObject*) {
    int v = 0;
    if (CanChange() && PlotSpinValue(UDTransp, v)) Series()->SetTransparency(v);
}

// Repeats the registration already made by the static initialiser above, for callers that start
// units explicitly.
void PlotTowerEditInitialization() { RegisterClass(TTowerSeriesEditor::StaticClass()); }
