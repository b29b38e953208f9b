// PlotXMLSourceEdit: the data-source page of a series fed by an XML series
// source, TXMLSourceEditor: the file, the series element inside it, the
// value source and the load mode, applied to the source with "&Apply".
#pragma once

#include "chart/editors/editor/PlotSourceEdit.h"

class TCheckBox;
class TComboBox;
class TEdit;
class TLabel;
class TOpenDialog;
class TPlotXMLSource;
class TSpeedButton;

class TXMLSourceEditor : public TBaseSourceEditor {
    KW_CLASS(TXMLSourceEditor, TBaseSourceEditor)
public:
    explicit TXMLSourceEditor(TComponent* AOwner);
    // A source this page made and never applied goes with the page.
    ~TXMLSourceEditor() override;

    // The edited source: the series' own, else the one new source this page made.
    TPlotXMLSource* DataSource() const { return FSource; }
    // Lists the series elements of the file named in EFile (or of the
    // source's own lines of XML) in CBSeries.
    void FillXMLSeries();

    void Notification(TComponent* AComponent, TOperation Operation) override;

    // --- controls (from the form resource)
    TLabel* LFile = nullptr;
    TEdit* EFile = nullptr;
    TSpeedButton* SpeedButton1 = nullptr;
    TLabel* LSeries = nullptr;
    TComboBox* CBSeries = nullptr;
    TLabel* LSource = nullptr;
    TEdit* ESource = nullptr;
    TLabel* LLoadMode = nullptr;
    TComboBox* CBLoadMode = nullptr;
    TCheckBox* CBActive = nullptr;
    TOpenDialog* OpenDialog1 = nullptr;

    // --- handlers (named in the form resource)
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void SpeedButton1Click(TObject* Sender);
    void EFileChange(TObject* Sender);
    void CBSeriesChange(TObject* Sender);
    void CBSeriesDropDown(TObject* Sender);
    void ESourceChange(TObject* Sender);
    void CBLoadModeChange(TObject* Sender);
    void CBActiveClick(TObject* Sender);

protected:
    void ApplyChanges() override;

private:
    void SetSource(TPlotXMLSource* Source);
    bool Applied() const;
    TPlotXMLSource* FSource = nullptr;
    // FSource was made by this page.
    bool FOwnSource = false;
    bool FFilling = false;
};
