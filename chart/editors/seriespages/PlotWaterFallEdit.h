// PlotWaterFallEdit: the water-fall page, TWaterFallEditor: the surface page
// with the pen of the water-fall lines.
#pragma once

#include "chart/editors/seriespages/PlotSurfEdit.h"

class TWaterFallEditor : public TSurfaceSeriesEditor {
    KW_CLASS(TWaterFallEditor, TSurfaceSeriesEditor)
public:
    explicit TWaterFallEditor(TComponent* AOwner);

    // --- controls (from the form resource)
    TButtonPen* BLines = nullptr;

    void FormShow(TObject* Sender) override;

protected:
    void SeriesFreed() override;
};

// Unit start-up: registers the page class by name.
void PlotWaterFallEditInitialization();
