// PlotPointFigure (editors): the point and figure series page.
#include "chart/editors/seriespages/PlotPointFigure.h"

#include "chart/editors/dialogs/PlotNumberFields.h"
#include "chart/editors/dialogs/PlotPoEdi.h"
#include "chart/editors/functionpages/PlotFuncPageSupport.h"
#include "chart/editors/seriespages/PlotSeriesPageTools.h"
#include "chart/engine/PlotExtendedConst.h"
#include "chart/series/PlotPointFigure.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/rtl/SysUtils.h"
#include "platform/stdctrls/StdEdit.h"

namespace {
// Edits the box size and reversal amount of a point and figure series, writing each valid number
// as it is typed. FormShow finds the series, fills both fields while FLoading is set and, once the
// page has a parent, adds a tab for each of the two symbols. The page class registers itself
// during static initialization.
const bool gPointFigureEditorForm = RegisterFormResource("TPointFigureEditor",
#include "PlotPointFigure.dfm.inc"
);
}  // namespace

KW_IMPLEMENT_CLASS(TPointFigureEditor)
void TPointFigureEditor::DescribeClass(TClassBuilder<TPointFigureEditor>& c) {
    using T = TPointFigureEditor;
    c.Field("Label1", &T::Label1);
    c.Field("EBoxSize", &T::EBoxSize);
    c.Field("Label2", &T::Label2);
    c.Field("EReversal", &T::EReversal);
    c.Method("FormShow", &T::FormShow);
    c.Method("EBoxSizeChange", &T::EBoxSizeChange);
    c.Method("EReversalChange", &T::EReversalChange);
}

TPointFigureEditor::TPointFigureEditor(TComponent* AOwner) : TForm(AOwner) {}

void PlotPointFigureEditorInitialization() {
    RegisterClasses({TPointFigureEditor::StaticClass(), TEdit::StaticClass()});
}

namespace {
const bool gPlotPointFigureRegistered = (PlotPointFigureEditorInitialization(), true);
}  // namespace

void TPointFigureEditor::FormShow(TObject*) {
    PointFigure = PlotPageElement<TPointFigureSeries>(this);
    if (!PointFigure) return;
    // The callback reads the series when it runs, so it gives the box size in force at that
    // moment. If a later show found no series, it returns the field's own text and changes
    // nothing.
    PlotKeepPlainNumber(EBoxSize, [this] { return PointFigure ? FloatToStr(PointFigure->BoxSize()) : EBoxSize->Text(); });
    PlotKeepPlainNumber(EReversal,
                        [this] { return PointFigure ? FloatToStr(PointFigure->ReversalAmount()) : EReversal->Text(); });
    // Keeps the two SetText calls from being written back through the change handlers.
    FLoading = true;
    EBoxSize->SetText(FloatToStr(PointFigure->BoxSize()));
    EReversal->SetText(FloatToStr(PointFigure->ReversalAmount()));
    FLoading = false;
    // A page shown without a parent has no editor to hold the tabs, so the question stays open for
    // a later show. Once asked it is not repeated, even if the calls return null.
    if (Parent() && !FTabsAsked) {
        FTabsAsked = true;
        UpForm = PlotInsertPointerForm(this, PointFigure->UpSymbol(), PlotExtended::PlotMsg_Up);
        DownForm = PlotInsertPointerForm(this, PointFigure->DownSymbol(), PlotExtended::PlotMsg_Down);
    }
}

// Lenient: a text that is no number (yet) keeps the value in force, shown
// again when the field is left.
void TPointFigureEditor::EBoxSizeChange(TObject*) {
    double value;
    // The parse comes last in the condition, so value is read only after it has been set. Typing
    // "12" stores 1 and then 12.
    if (!FLoading && PointFigure && Showing() && TryStrToFloat(EBoxSize->Text(), value))
        PointFigure->SetBoxSize(value);
}
void TPointFigureEditor::EReversalChange(TObject*) {
    double value;
    // Follows the same rule: an empty or partial text fails to parse and leaves the reversal
    // amount as it was.
    if (!FLoading && PointFigure && Showing() && TryStrToFloat(EReversal->Text(), value))
        PointFigure->SetReversalAmount(value);
}
