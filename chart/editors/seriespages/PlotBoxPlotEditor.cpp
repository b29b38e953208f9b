// PlotBoxPlotEditor: the box plot series page.
#include "chart/editors/seriespages/PlotBoxPlotEditor.h"
#include "chart/editors/dialogs/PlotNumberFields.h"

#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/editors/seriespages/PlotSeriesPageTabs.h"
#include "chart/engine/PlotExtendedConst.h"
#include "chart/series/PlotBoxPlot.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/rtl/SysUtils.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdEdit.h"

namespace {
// Edits a box plot series: the median and whisker pens, the position and the whisker length.
// FormShow finds the series, fills the fields under FLoading and, on the first show with a series,
// adds three pointer editor tabs. While the user types, the Change handlers write each valid
// number to the series; the Exit handlers check the text once the field is left.
const bool gPlotBoxPlotEditorForm = RegisterFormResource("TBoxSeriesEditor",
#include "PlotBoxPlotEditor.dfm.inc"
);
// Found by name from the start, also where no start-up table runs the units.
const bool gRegisteredBoxSeriesEditor = (RegisterClass(TBoxSeriesEditor::StaticClass()), true);
}  // namespace

KW_IMPLEMENT_CLASS(TBoxSeriesEditor)
void TBoxSeriesEditor::DescribeClass(TClassBuilder<TBoxSeriesEditor>& c) {
    c.Field("BMedian", &TBoxSeriesEditor::BMedian);
    c.Field("BWhisker", &TBoxSeriesEditor::BWhisker);
    c.Field("Label1", &TBoxSeriesEditor::Label1);
    c.Field("EPos", &TBoxSeriesEditor::EPos);
    c.Field("Label2", &TBoxSeriesEditor::Label2);
    c.Field("ELength", &TBoxSeriesEditor::ELength);
    c.Method("FormCreate", &TBoxSeriesEditor::FormCreate);
    c.Method("FormShow", &TBoxSeriesEditor::FormShow);
    c.Method("EPosChange", &TBoxSeriesEditor::EPosChange);
    c.Method("EPosExit", &TBoxSeriesEditor::EPosExit);
    c.Method("ELengthChange", &TBoxSeriesEditor::ELengthChange);
    c.Method("ELengthExit", &TBoxSeriesEditor::ELengthExit);
}

// Holds back the change handlers until FormShow has filled the fields.
void TBoxSeriesEditor::FormCreate(TObject*) { FLoading = true; }

void TBoxSeriesEditor::FormShow(TObject*) {
    FLoading = true;
    Box = PlotPageElement<TCustomBoxSeries>(this);
    if (Box) {
        BMedian->LinkPen(Box->MedianPen());
        BWhisker->LinkPen(Box->WhiskerPen());
        EPos->SetText(FloatToStr(Box->Position()));
        ELength->SetText(FloatToStr(Box->WhiskerLength()));
        // BoxForm alone stands for all three tabs, which are added together and only once.
        if (!BoxForm) {
            using namespace PlotExtended;
            BoxForm = PlotInsertSeriesTab(this, "TSeriesPointerEditor", Box->Pointer(), PlotMsg_Box);
            ExtrOutForm = PlotInsertSeriesTab(this, "TSeriesPointerEditor", Box->ExtrOut(), PlotMsg_ExtrOut);
            MildOutForm = PlotInsertSeriesTab(this, "TSeriesPointerEditor", Box->MildOut(), PlotMsg_MildOut);
        }
    }
    // Cleared even when no series was found; the handlers test Box separately.
    FLoading = false;
}

void TBoxSeriesEditor::EPosChange(TObject*) {
    double value = 0;
    // Only text that reads as a number is written. Typing "12" sets the position to 1 and then to
    // 12; going on to "12x" leaves it at 12.
    if (Box && !FLoading && Showing() && PlotTypedFloat(EPos, value)) Box->SetPosition(value);
}

void TBoxSeriesEditor::EPosExit(TObject*) {
    // The series still holds the last valid number, so its value serves as the text to put back.
    if (Box) PlotCheckFloatEdit(EPos, FloatToStr(Box->Position()), TPlotEmptyField::ShownAgain);
}

void TBoxSeriesEditor::ELengthChange(TObject*) {
    double value = 0;
    if (Box && !FLoading && Showing() && PlotTypedFloat(ELength, value)) Box->SetWhiskerLength(value);
}

void TBoxSeriesEditor::ELengthExit(TObject*) {
    if (Box) PlotCheckFloatEdit(ELength, FloatToStr(Box->WhiskerLength()), TPlotEmptyField::ShownAgain);
}

void PlotBoxPlotEditorInitialization() {
    // Registers the shared controls before the page that uses them.
    PlotRegisterPageControls();
    RegisterClass(TBoxSeriesEditor::StaticClass());
}
void PlotBoxPlotEditorFinalization() { UnRegisterClass(TBoxSeriesEditor::StaticClass()); }
