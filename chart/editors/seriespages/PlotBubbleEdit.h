// PlotBubbleEdit: the editor page of bubble series (TBubbleSeriesEditor): the
// pointer editor on the bubbles, with their transparency and without the
// pointer's visibility box.
#pragma once

#include "chart/editors/dialogs/PlotPoEdi.h"

class TBubbleSeries;

class TBubbleSeriesEditor : public TSeriesPointerEditor {
    KW_CLASS(TBubbleSeriesEditor, TSeriesPointerEditor)
public:
    explicit TBubbleSeriesEditor(TComponent* AOwner);

    // --- controls added to the pointer editor's (from the form resource)
    TLabel* LTransp = nullptr;
    TEdit* Edit1 = nullptr;
    TUpDown* UDTransp = nullptr;

    // --- handlers (named in the form resource)
    void FormShow(TObject* Sender);
    void Edit1Change(TObject* Sender);

private:
    TBubbleSeries* Bubble() const;
};
