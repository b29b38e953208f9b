// PlotTransposeTool: the grid transpose tool, which swaps the X and Z values
// of every point of a 3D grid series on request; and the unit's start-up that
// registers it.
#pragma once

#include "chart/engine/PlotEngine.h"

class TCustom3DGridSeries;

class TGridTransposeTool : public TPlotCustomTool {
    KW_CLASS(TGridTransposeTool, TPlotCustomTool)
public:
    explicit TGridTransposeTool(TComponent* AOwner) : TPlotCustomTool(AOwner) {}
    ~TGridTransposeTool() override;

    TCustom3DGridSeries* Series() const { return FSeries; }
    void SetSeries(TCustom3DGridSeries* Value);
    // Twice gives back the first arrangement.
    void Transpose();

    void Notification(TComponent* AComponent, TOperation Operation) override;
    AnsiString Description() const override;
    AnsiString GetEditorClass() const override { return "TGridTransposeToolEdit"; }

private:
    TCustom3DGridSeries* FSeries = nullptr;
};

void PlotTransposeToolInitialization();
void PlotTransposeToolFinalization();
