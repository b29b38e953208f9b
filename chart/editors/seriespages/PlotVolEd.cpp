// PlotVolEd: the volume series page.
#include "chart/editors/seriespages/PlotVolEd.h"

#include "chart/editors/dialogs/PlotNumberFields.h"
#include "chart/editors/functionpages/PlotFuncPageSupport.h"
#include "chart/series/CandleCh.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/rtl/SysUtils.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdEdit.h"

namespace {
// Extends the pen dialog into a page for a volume series. VolumeFormShow finds the series, points
// the inherited ThePen at its line pen, runs the inherited show and then fills the added controls.
// The handlers write to the series immediately and return early when Volume is null or, for the
// added controls, while FLoading is raised.
const bool gVolumeEditorForm = RegisterFormResource("TVolumeSeriesEditor",
#include "PlotVolEd.dfm.inc"
);
}  // namespace

KW_IMPLEMENT_CLASS(TVolumeSeriesEditor)
void TVolumeSeriesEditor::DescribeClass(TClassBuilder<TVolumeSeriesEditor>& c) {
    using T = TVolumeSeriesEditor;
    c.Field("CBColorEach", &T::CBColorEach);
    c.Field("CBUseOrigin", &T::CBUseOrigin);
    c.Field("Label3", &T::Label3);
    c.Field("EOrigin", &T::EOrigin);
    c.Method("VolumeFormShow", &T::VolumeFormShow);
    c.Method("VolumeColorClick", &T::VolumeColorClick);
    c.Method("CBColorEachClick", &T::CBColorEachClick);
    c.Method("CBUseOriginClick", &T::CBUseOriginClick);
    c.Method("EOriginChange", &T::EOriginChange);
}

TVolumeSeriesEditor::TVolumeSeriesEditor(TComponent* AOwner) : TPenDialog(AOwner) {}

void PlotVolEdInitialization() {
    RegisterClasses({TVolumeSeriesEditor::StaticClass(), TCheckBox::StaticClass(), TEdit::StaticClass()});
}

namespace {
// Runs the registration at static initialisation as well, so the page can be found by name without
// an explicit call.
const bool gPlotVolEdRegistered = (PlotVolEdInitialization(), true);
}  // namespace

void TVolumeSeriesEditor::VolumeFormShow(TObject* Sender) {
    Volume = PlotPageElement<TVolumeSeries>(this);
    // Without a series the inherited show is skipped too, and the handlers find Volume null.
    if (!Volume) return;
    FLoading = true;
    // Has to precede FormShow, which works on ThePen.
    ThePen = Volume->LinePen();
    FormShow(Sender);
    // One pen colour has no use while each point has its own; set after the inherited show so that
    // this state stands.
    BColor->SetEnabled(!Volume->ColorEachPoint());
    CBColorEach->SetChecked(Volume->ColorEachPoint());
    CBColorEach->SetTop(102);
    CBUseOrigin->SetChecked(Volume->UseYOrigin());
    EOrigin->SetText(FloatToStr(Volume->YOrigin()));
    EOrigin->SetEnabled(Volume->UseYOrigin());
    // Asks the series at call time, so the text follows the origin last accepted, not the one
    // loaded here.
    PlotKeepPlainNumber(EOrigin, [this] { return Volume ? FloatToStr(Volume->YOrigin()) : EOrigin->Text(); });
    FLoading = false;
}

void TVolumeSeriesEditor::VolumeColorClick(TObject* Sender) {
    // The inherited handler goes first because it may change the pen's colour, which is then
    // copied to the series.
    BColorClick(Sender);
    // The volume lines are the series' colour: both follow the pen.
    if (Volume && ThePen) Volume->SetSeriesColor(ThePen->Color());
}

void TVolumeSeriesEditor::CBColorEachClick(TObject*) {
    if (FLoading || !Volume) return;
    Volume->SetColorEachPoint(CBColorEach->Checked());
    BColor->SetEnabled(!CBColorEach->Checked());
}

void TVolumeSeriesEditor::CBUseOriginClick(TObject*) {
    if (FLoading || !Volume) return;
    Volume->SetUseYOrigin(CBUseOrigin->Checked());
    EOrigin->SetEnabled(CBUseOrigin->Checked());
}

void TVolumeSeriesEditor::EOriginChange(TObject*) {
    // Text changes that arrive while the page is hidden are ignored too.
    if (FLoading || !Volume || !Showing()) return;
    double value;
    // A half-typed number keeps the origin in force.
    if (TryStrToFloat(EOrigin->Text(), value)) Volume->SetYOrigin(value);
}
