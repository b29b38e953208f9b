// PlotSourceEdit: the base of every data-source page of the series editor,
// TBaseSourceEditor: a top panel with a source combo and "&Apply", the
// "Apply Changes ?" question when leaving with unapplied changes, and the
// listing of the components a series may take its data from.
#pragma once

#include "platform/rtl/TypInfo.h"
#include "platform/win/Forms.h"

class TButton;
class TChartSeries;
class TComboBox;
class TLabel;
class TPanel;
class TStrings;

class TBaseSourceEditor : public TForm {
    KW_CLASS(TBaseSourceEditor, TForm)
public:
    explicit TBaseSourceEditor(TComponent* AOwner);

    // The edited series, taken from Tag when shown.
    TChartSeries* TheSeries = nullptr;
    // AddComponentDataSource skips the chart's check of the source.
    bool SkipValidation = false;

    // The page can use the component as a data source (none here).
    virtual bool IsValid(TComponent* AComponent);
    // Lists the component (text and object) when the series may take it as a
    // data source; AddCurrent lists it even when it already is one.
    void AddComponentDataSource(TComponent* AComponent, TStrings* Items, bool AddCurrent);
    // Makes Source the series' data source, dropping (and freeing, when the
    // series owned it) the data-source component it had.
    void CheckReplaceSource(TComponent* Source);

    // --- controls (from the form resource)
    TPanel* Pan = nullptr;
    TLabel* LLabel = nullptr;
    TComboBox* CBSources = nullptr;
    TButton* BApply = nullptr;

    // --- handlers (named in the form resource)
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void CBSourcesChange(TObject* Sender);
    void BApplyClick(TObject* Sender);

protected:
    // Apply's work; the base has none.
    virtual void ApplyChanges() {}
};
