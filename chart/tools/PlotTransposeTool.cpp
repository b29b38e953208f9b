// PlotTransposeTool: the grid transpose tool (see the header).
#include "chart/tools/PlotTransposeTool.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotExtendedConst.h"
#include "chart/series/DizOzadu.h"

#include <memory>

// Swaps the X and Z coordinates of a grid series on request, holding the series by a non-owning
// pointer that free notifications keep valid.
KW_IMPLEMENT_CLASS(TGridTransposeTool)
void TGridTransposeTool::DescribeClass(TClassBuilder<TGridTransposeTool>& c) {
    c.Property("Series", &TGridTransposeTool::Series, &TGridTransposeTool::SetSeries);
}

// Passing nullptr withdraws the tool's free notification from a series that may outlive it.
TGridTransposeTool::~TGridTransposeTool() { SetSeries(nullptr); }

AnsiString TGridTransposeTool::Description() const { return PlotExtended::PlotMsg_GridTranspose; }

// The series is watched so that a freed one is not transposed.
void TGridTransposeTool::SetSeries(TCustom3DGridSeries* Value) {
    if (Value == FSeries) return;
    if (FSeries) FSeries->RemoveFreeNotification(this);
    FSeries = Value;
    if (FSeries) FSeries->FreeNotification(this);
}

void TGridTransposeTool::Notification(TComponent* AComponent, TOperation Operation) {
    TPlotCustomTool::Notification(AComponent, Operation);
    // Cleared directly, since SetSeries would call back into the component being removed.
    if (Operation == opRemove && AComponent == FSeries) FSeries = nullptr;
}

void TGridTransposeTool::Transpose() {
    if (!Active() || !FSeries) return;
    // The swapped points are gathered apart, so the loop never reads a series it is changing; a
    // point (1, 5, 3) becomes (3, 5, 1).
    std::unique_ptr<TCustom3DGridSeries> temp(new TCustom3DGridSeries(nullptr));
    TCustom3DGridSeries* s = FSeries;
    for (int i = 0; i < s->Count(); ++i)
        temp->AddXYZ(s->ZValues()->Value(i), s->YValues()->Value(i), s->XValues()->Value(i));
    s->AssignValues(temp.get());
}

void PlotTransposeToolInitialization() { RegisterPlotTools({TGridTransposeTool::StaticClass()}); }

void PlotTransposeToolFinalization() { UnRegisterPlotTools({TGridTransposeTool::StaticClass()}); }
