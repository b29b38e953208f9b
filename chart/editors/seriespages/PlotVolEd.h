// PlotVolEd: the page of the volume series: the pen dialog as a page on the
// series' line pen (its OK and Cancel hidden), with "Color Each" and the
// origin of the volume lines. Every change goes into the series at once.
// Embedded with AddFormTo, the series in Tag.
#pragma once

#include "chart/editors/dialogs/PlotPenDlg.h"

class TVolumeSeries;

class TVolumeSeriesEditor : public TPenDialog {
    KW_CLASS(TVolumeSeriesEditor, TPenDialog)
public:
    explicit TVolumeSeriesEditor(TComponent* AOwner);

    TVolumeSeries* Volume = nullptr;

    // --- controls (from the form resource)
    TCheckBox* CBColorEach = nullptr;
    TCheckBox* CBUseOrigin = nullptr;
    TLabel* Label3 = nullptr;
    TEdit* EOrigin = nullptr;

    // --- handlers (named in the form resource)
    void VolumeFormShow(TObject* Sender);
    void VolumeColorClick(TObject* Sender);
    void CBColorEachClick(TObject* Sender);
    void CBUseOriginClick(TObject* Sender);
    void EOriginChange(TObject* Sender);

private:
    bool FLoading = false;
};

// Registers the page class for the editor lookup (once).
void PlotVolEdInitialization();
