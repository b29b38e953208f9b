// PlotPointFigure (editors): the page of the point and figure series: box
// size and reversal amount, written at once, and two tabs of the series
// editor for the up and down symbols. Embedded with AddFormTo, the series
// in Tag.
#pragma once

#include "platform/rtl/TypInfo.h"
#include "platform/win/Forms.h"

class TEdit;
class TLabel;
class TPointFigureSeries;

class TPointFigureEditor : public TForm {
    KW_CLASS(TPointFigureEditor, TForm)
public:
    explicit TPointFigureEditor(TComponent* AOwner);

    TPointFigureSeries* PointFigure = nullptr;
    // The symbol pages the series editor holds for this page (asked once).
    TCustomForm* UpForm = nullptr;
    TCustomForm* DownForm = nullptr;

    // --- controls (from the form resource)
    TLabel* Label1 = nullptr;
    TEdit* EBoxSize = nullptr;
    TLabel* Label2 = nullptr;
    TEdit* EReversal = nullptr;

    // --- handlers (named in the form resource)
    void FormShow(TObject* Sender);
    void EBoxSizeChange(TObject* Sender);
    void EReversalChange(TObject* Sender);

private:
    bool FLoading = false;
    bool FTabsAsked = false;
};

// Registers the page class for the editor lookup (once).
void PlotPointFigureEditorInitialization();
