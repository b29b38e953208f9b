// PlotGanttEdi: the editor page of gantt series (TGanttSeriesEditor): bar
// height, connecting lines, colours and transparency, each change written at
// once; the pointer editor, without its sizes, joins as the "Gantt" tab.
#pragma once

#include "platform/rtl/TypInfo.h"
#include "platform/win/Forms.h"

class TButtonColor;
class TButtonPen;
class TCheckBox;
class TEdit;
class TGanttSeries;
class TGroupBox;
class TLabel;
class TSeriesPointerEditor;
class TUpDown;

class TGanttSeriesEditor : public TForm {
    KW_CLASS(TGanttSeriesEditor, TForm)
public:
    explicit TGanttSeriesEditor(TComponent* AOwner);

    TGanttSeries* Gantt = nullptr;
    // The "Gantt" tab this page added (once).
    TSeriesPointerEditor* PointerForm = nullptr;

    // --- controls (from the form resource)
    TLabel* LHeight = nullptr;
    TEdit* SEPointVertSize = nullptr;
    TUpDown* UDPointVertSize = nullptr;
    TButtonPen* BConnLines = nullptr;
    TGroupBox* GPLine = nullptr;
    TButtonColor* BColor = nullptr;
    TCheckBox* CBColorEach = nullptr;
    TLabel* LTransp = nullptr;
    TEdit* Edit1 = nullptr;
    TUpDown* UpDown1 = nullptr;

    // --- handlers (named in the form resource)
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void SEPointVertSizeChange(TObject* Sender);
    void CBColorEachClick(TObject* Sender);
    void Edit1Change(TObject* Sender);

private:
    bool CanChange() const { return !FLoading && Gantt; }
    bool FLoading = true;
};
