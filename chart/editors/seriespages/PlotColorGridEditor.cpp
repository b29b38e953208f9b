// PlotColorGridEditor: the colour grid page.
#include "chart/editors/seriespages/PlotColorGridEditor.h"
#include "chart/editors/dialogs/PlotNumberFields.h"

#include "chart/editors/seriespages/PlotSeriesPageTools.h"
#include "chart/editors/dialogs/PlotBrushDlg.h"
#include "chart/editors/seriespages/PlotGriEd.h"
#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/engine/PlotEngine.h"
#include "chart/series/DizOzadu.h"
#include "platform/gdi/Graphics.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/rtl/SysUtils.h"
#include "platform/services/Dialogs.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdEdit.h"

#include <memory>

namespace {
const bool gColorGridForm = RegisterFormResource("TColorGridEditor",
#include "PlotColorGridEditor.dfm.inc"
);
// The control classes and the page class are registered in separate steps at start-up, so both can
// be looked up by name.
const bool gPlotColorGridEditorClasses = (RegisterClasses({TEdit::StaticClass(), TButtonPen::StaticClass(), TGroupBox::StaticClass()}),
                       true);
const bool gPlotColorGridEditorRegistered = (RegisterClass(TColorGridEditor::StaticClass()), true);
}  // namespace

// The base page keeps the bound series, the FFilling flag and the "Grid 3D" tab; this class fills
// its controls from the series and writes edits back. Handlers that change a property go through
// CanChange, which keeps them quiet while FormShow is filling.
KW_IMPLEMENT_CLASS(TColorGridEditor)
void TColorGridEditor::DescribeClass(TClassBuilder<TColorGridEditor>& c) {
    using T = TColorGridEditor;
    c.Field("BGrid", &T::BGrid);
    c.Field("CBCentered", &T::CBCentered);
    c.Field("CBSmooth", &T::CBSmooth);
    c.Field("ButtonPen1", &T::ButtonPen1);
    c.Field("GroupBox1", &T::GroupBox1);
    c.Field("Label1", &T::Label1);
    c.Field("Edit2", &T::Edit2);
    c.Field("UDX", &T::UDX);
    c.Field("Label2", &T::Label2);
    c.Field("Edit1", &T::Edit1);
    c.Field("UDZ", &T::UDZ);
    c.Field("Button2", &T::Button2);
    c.Method("FormCreate", &T::FormCreate);
    c.Method("FormShow", &T::FormShow);
    c.Method("CBCenteredClick", &T::CBCenteredClick);
    c.Method("CBSmoothClick", &T::CBSmoothClick);
    c.Method("Edit2Change", &T::Edit2Change);
    c.Method("Edit1Change", &T::Edit1Change);
    c.Method("Button2Click", &T::Button2Click);
}

TColorGridEditor::TColorGridEditor(TComponent* AOwner) : TGrid3DTabPage(AOwner) {}

// The unchecked cast relies on FormShow, which binds the page through
// BindElement<TColorGridSeries>. A null binding stays null.
TColorGridSeries* TColorGridEditor::Series() const { return static_cast<TColorGridSeries*>(BoundSeries()); }

// Raised from creation on, so change events fired before the first FormShow has finished are not
// taken as edits.
void TColorGridEditor::FormCreate(TObject*) { FFilling = true; }

// The buttons are linked to pens reached through the series, so they must let go of them when it
// is freed. The tests allow for controls that have not been set.
void TColorGridEditor::SeriesFreed() {
    if (BGrid) BGrid->LinkPen(nullptr);
    if (ButtonPen1) ButtonPen1->LinkPen(nullptr);
}

void TColorGridEditor::FormShow(TObject*) {
    // Shown again without a new element, the page keeps its series.
    BindElement<TColorGridSeries>();
    FFilling = true;
    if (Series()) {
        BGrid->LinkPen(Series()->Pen());
        ButtonPen1->LinkPen(Series()->Frame());
        CBCentered->SetChecked(Series()->CenteredPoints());
        CBSmooth->SetChecked(Series()->SmoothBitmap());
        UDX->SetPosition(Series()->XGridEvery());
        UDZ->SetPosition(Series()->ZGridEvery());
        // The tab is added just when a series is bound, as it works on that same series.
        AddGrid3DTab();
    }
    FFilling = false;
}

void TColorGridEditor::CBCenteredClick(TObject*) {
    if (CanChange()) Series()->SetCenteredPoints(CBCentered->Checked());
}

void TColorGridEditor::CBSmoothClick(TObject*) {
    if (CanChange()) Series()->SetSmoothBitmap(CBSmooth->Checked());
}

// The edit numbers run against the axes: Edit2 belongs to UDX and the X step, Edit1 to UDZ and the
// Z step.
void TColorGridEditor::Edit2Change(TObject*) {
    int v = 0;
    if (CanChange() && PlotSpinValue(UDX, v)) Series()->SetXGridEvery(v);
}

void TColorGridEditor::Edit1Change(TObject*) {
    int v = 0;
    if (CanChange() && PlotSpinValue(UDZ, v)) Series()->SetZGridEvery(v);
}

// Also returns false, without a message, when there is no series or the name is empty. The picture
// is held by a unique_ptr, so it is freed on every way out, including an exception thrown while
// loading.
bool TColorGridEditor::LoadPicture(const AnsiString& FileName) {
    if (!Series() || FileName.IsEmpty()) return false;
    auto picture = std::make_unique<TPicture>();
    picture->LoadFromFile(FileName);
    // One factor is widened before the multiplication: 65536 x 65536 pixels make 4294967296, which
    // a 32-bit int cannot hold. The limit is 1048576 cells, so 1024 x 1024 passes and 1025 x 1024,
    // 1049600 cells, is refused.
    const long long cells = static_cast<long long>(picture->Width()) * picture->Height();
    if (cells > PlotMaxColorGridPictureCells) {
        ShowMessage(Format("The picture has %d x %d pixels: a color grid takes at most %d cells.",
                           picture->Width(), picture->Height(), PlotMaxColorGridPictureCells));
        return false;
    }
    // The series takes a bitmap, so another kind of graphic is converted inside the picture before
    // Bitmap() is read. Doing this after the size test avoids converting a picture that is
    // refused.
    if (!dynamic_cast<TBitmap*>(picture->Graphic())) PlotPictureToBitmap(picture.get());
    Series()->SetBitmap(picture->Bitmap());
    // The tab may not exist yet. When it does, its remove button has to follow the colours the new
    // bitmap has given the series.
    if (Grid3DPage()) Grid3DPage()->BRemove->SetEnabled(HasColors(Series()));
    return true;
}

void TColorGridEditor::Button2Click(TObject*) {
    if (!Series()) return;
    const AnsiString name = PlotGetPictureFileName(this);
    // An empty name means no file was picked, and the series stays as it is.
    if (!name.IsEmpty()) LoadPicture(name);
}

void PlotColorGridEditorInitialization() { RegisterClass(TColorGridEditor::StaticClass()); }
