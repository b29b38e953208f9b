// PlotWindRoseEditor: the editor page of the wind rose series,
// TWindRoseEditor: the polar page with mirrored labels.
#pragma once

#include "chart/editors/seriespages/PlotPolarEditor.h"

class TWindRoseSeries;

class TWindRoseEditor : public TPolarSeriesEditor {
    KW_CLASS(TWindRoseEditor, TPolarSeriesEditor)
public:
    explicit TWindRoseEditor(TComponent* AOwner) : TPolarSeriesEditor(AOwner) {}

    // A wind rose keeps its angle increment controls.
    void HideAngleInc() override {}

    TCheckBox* CBMirror = nullptr;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void CBMirrorClick(TObject* Sender);
};

void PlotWindRoseEditorInitialization();
void PlotWindRoseEditorFinalization();
