// PlotFuncEdit: the function page of the series editor's "Data Source" tab,
// TPlotFuncEditor: the function (or plain copying), its source series and
// the function's own options, applied with "&Apply".
#pragma once

#include "chart/editors/editor/PlotChartListening.h"
#include "chart/editors/editor/PlotSourceEdit.h"

#include <memory>

class TBaseFunctionEditor;
class TButton;
class TComboBox;
class TCustomAxisPanel;
class TLabel;
class TPageControl;
class TPanel;
class TPlotFunction;
class TSelectListForm;
class TTabSheet;
class TTimer;
class IPlotEventListener;

class TPlotFuncEditor : public TBaseSourceEditor {
    KW_CLASS(TPlotFuncEditor, TBaseSourceEditor)
public:
    explicit TPlotFuncEditor(TComponent* AOwner);
    ~TPlotFuncEditor() override;

    // The chosen function class; nil for "Copy" or no choice.
    TClass FunctionClass() const;
    // Refills the candidate source series (single combo and chooser).
    void FillSeries();
    // Gives the series a new function of the chosen class (none for "Copy").
    void TryCreateNewFunction();

    // The two-list chooser of the source series, made when shown.
    TSelectListForm* ISources = nullptr;
    // The option page embedded in "Options", or nil.
    TCustomForm* TheFormFunction = nullptr;

    // --- controls (from the form resource)
    TPageControl* PageControl1 = nullptr;
    TTabSheet* TabSource = nullptr;
    TTabSheet* TabOptions = nullptr;
    TPanel* PanSingle = nullptr;
    TLabel* LSingle = nullptr;
    TComboBox* CBSingle = nullptr;
    TLabel* LValues = nullptr;
    TComboBox* CBValues = nullptr;
    TButton* BNone = nullptr;
    TTimer* Timer1 = nullptr;
    TTimer* Timer2 = nullptr;

    // --- handlers (named in the form resource)
    void FormShow(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void CBSourcesChange(TObject* Sender);
    void BApplyClick(TObject* Sender);
    void CBSingleChange(TObject* Sender);
    void CBValuesChange(TObject* Sender);
    void BNoneClick(TObject* Sender);
    void Timer1Timer(TObject* Sender);
    void Timer2Timer(TObject* Sender);

    void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
    void ApplyChanges() override;

private:
    void SeriesEvent(int Event, TObject* Series);
    void ShowOptionsForm(const AnsiString& EditorClass);
    // The function combo's choice shown: the function, its sources and options.
    void ChooseFunction();
    void FillFunctions();
    bool FFilling = false;
    bool FDestroying = false;
    TPlotChartListening FListening;
};
