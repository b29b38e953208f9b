// PlotExport (dialog): the export dialog, TPlotExportFormBase ("Export
// Dialog"): a chart panel copied, saved or e-mailed as a picture of any
// registered format, as a chart stream or, for charts with series
// (TPlotExportForm), as series data. The picture formats themselves are in
// chart/tools/PlotExport.h.
#pragma once

#include "chart/tools/PlotExport.h"
#include "platform/rtl/TypInfo.h"
#include "platform/win/Forms.h"

class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TGroupBox;
class TLabel;
class TListBox;
class TMemoryStream;
class TPageControl;
class TPlotExportData;
class TPlotExportFormat;
class TRadioGroup;
class TSaveDialog;
class TSplitter;
class TTabSheet;
class TUpDown;
class TCustomPlotPanel;

class TPlotExportFormBase : public TForm {
    KW_CLASS(TPlotExportFormBase, TForm)
public:
    explicit TPlotExportFormBase(TComponent* AOwner);
    // Frees the format objects (not OnDestroy: that runs when the form is
    // no longer one of this class).
    ~TPlotExportFormBase() override;

    TCustomPlotPanel* ExportPanel = nullptr;   // not owned

    virtual TPlotExportData* CreateData() { return nullptr; }
    virtual void DoSaveNativeToFile(const AnsiString& FileName, bool IncludeData);
    virtual bool ExistData() { return false; }
    // The caller frees it.
    virtual TMemoryStream* CreateNativeStream();
    virtual void PrepareOnShow();

    // The delimiter chosen on the data page.
    char Delimiter() const;
    // The picture's size as typed.
    int ExportWidth() const;
    int ExportHeight() const;
    // The picture format selected in the list, or nil.
    TPlotExportFormat* SelectedFormat() const;
    void EnableButtons();

    // --- controls (from the form resource)
    TPageControl* PageControl1 = nullptr;
    TTabSheet* TabPicture = nullptr;
    TRadioGroup* RGFormat = nullptr;
    TListBox* LBFormat = nullptr;
    TSplitter* SplitPic = nullptr;
    TPageControl* PageOptions = nullptr;
    TTabSheet* TabOptions = nullptr;
    TTabSheet* TabSize = nullptr;
    TLabel* LabelWidth = nullptr;
    TEdit* EWidth = nullptr;
    TUpDown* UDWidth = nullptr;
    TLabel* LabelHeight = nullptr;
    TEdit* EHeight = nullptr;
    TUpDown* UDHeight = nullptr;
    TCheckBox* CBAspect = nullptr;
    TTabSheet* TabNative = nullptr;
    TCheckBox* CBNativeData = nullptr;
    TCheckBox* CBFileSize = nullptr;
    TLabel* LabelSize = nullptr;
    TLabel* LabelNativeFormat = nullptr;
    TComboBox* CBNativeFormat = nullptr;
    TTabSheet* TabData = nullptr;
    TLabel* LabelSeries = nullptr;
    TComboBox* CBSeries = nullptr;
    TRadioGroup* RGText = nullptr;
    TGroupBox* GBInclude = nullptr;
    TCheckBox* CBIndex = nullptr;
    TCheckBox* CBLabels = nullptr;
    TCheckBox* CBHeader = nullptr;
    TCheckBox* CBColors = nullptr;
    TLabel* LabelDelim = nullptr;
    TComboBox* CBDelim = nullptr;
    TEdit* ECustom = nullptr;
    TLabel* LabelQuotes = nullptr;
    TEdit* EQuotes = nullptr;
    TButton* BCopy = nullptr;
    TButton* BSave = nullptr;
    TButton* BSend = nullptr;
    TButton* BClose = nullptr;
    TSaveDialog* SaveDialogPicture = nullptr;
    TSaveDialog* SaveDialogData = nullptr;
    TSaveDialog* SaveDialogNative = nullptr;

    // --- handlers (named in the form resource)
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void PageControl1Change(TObject* Sender);
    void LBFormatClick(TObject* Sender);
    void EWidthChange(TObject* Sender);
    void EHeightChange(TObject* Sender);
    void CBNativeFormatChange(TObject* Sender);
    void CBNativeDataClick(TObject* Sender);
    void CBFileSizeClick(TObject* Sender);
    void RGTextClick(TObject* Sender);
    void CBDelimChange(TObject* Sender);
    void BCopyClick(TObject* Sender);
    void BSaveClick(TObject* Sender);
    void BSendClick(TObject* Sender);

protected:
    // Writes the current page's picture, chart stream or data to the file.
    void SaveCurrentPage(const AnsiString& FileName);
    AnsiString CurrentExtension() const;
    void FreeFormats();
    bool IsNativeText() const;

    AnsiString FNativeExtension;
    AnsiString FNativeFilter;
    AnsiString FDataFilter;
    AnsiString FMailBaseName = "RazArade";
    double FRatio = 0;
    bool FUpdating = false;
};

class TPlotExportForm : public TPlotExportFormBase {
    KW_CLASS(TPlotExportForm, TPlotExportFormBase)
public:
    explicit TPlotExportForm(TComponent* AOwner) : TPlotExportFormBase(AOwner) {}

    TPlotExportData* CreateData() override;
    bool ExistData() override;
    void DoSaveNativeToFile(const AnsiString& FileName, bool IncludeData) override;
    void PrepareOnShow() override;
    TMemoryStream* CreateNativeStream() override;
};

// Shows the export dialog on the panel, modally.
void PlotExport(TComponent* AOwner, TCustomPlotPanel* Panel);
// The save dialog of one picture format.
void PlotSavePanel(TPlotExportFormatClass Format, TCustomPlotPanel* Panel);
void PlotEmailFile(const AnsiString& FileName, const AnsiString& Subject);

// Whether the mail library loads; asked once per run (Reset asks again).
bool PlotCanSendMail();
void PlotResetMailProbe();
