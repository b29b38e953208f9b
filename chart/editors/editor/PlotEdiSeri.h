// PlotEdiSeri: the series editor page, TFormPlotSeries: one series of the
// chart at a time, with its type's own page ("Format", plus any tabs that
// page inserts), "General", "Marks" and "Data Source"; and the editor lookup
// of a series: its class names its editor form class, found among the form
// classes the editor units registered.
#pragma once

#include "chart/editors/editor/PlotChartListening.h"
#include "platform/rtl/TypInfo.h"
#include "platform/win/Controls.h"
#include "platform/win/Forms.h"

#include <memory>
#include <vector>

class TButton;
class TButtonPen;
class TChartGrid;
class TChartGridNavigator;
class TChartListBox;
class TChartSeries;
class TChartValueList;
class TCheckBox;
class TComboBox;
class TCustomAxisPanel;
class TCustomChart;
class TEdit;
class TFormPlotShape;
class TGroupBox;
class TImage;
class TLabel;
class TPageControl;
class TPanel;
class TSeriesMarksSymbol;
class TPlotSeriesSource;
class TTabSheet;
class TTimer;
class TUpDown;
class IPlotEventListener;

// The registered editor form class of the series' class, or nil.
TClass SeriesEditorForm(TChartSeries* Series);

// The header's colour box: its owner paints it (OnPaint) on the series colour.
class TSeriesColorBox : public TGraphicControl {
    KW_CLASS(TSeriesColorBox, TGraphicControl)
public:
    explicit TSeriesColorBox(TComponent* AOwner);
    TNotifyEvent OnPaint;

protected:
    void Paint() override;
};

class TFormPlotSeries;
// Called every time the page is shown with a series (none is installed here).
using TOnCreateEditSeries = void (*)(TFormPlotSeries* Page, TCustomAxisPanel* Chart);
using TOnCreateEditSeriesObj = TClosure<TFormPlotSeries*, TCustomAxisPanel*>;
extern TOnCreateEditSeries InternalOnCreateEditSeries;
extern TOnCreateEditSeriesObj InternalOnCreateEditSeriesObj;

class TFormPlotSeries : public TForm {
    KW_CLASS(TFormPlotSeries, TForm)
public:
    explicit TFormPlotSeries(TComponent* AOwner);
    ~TFormPlotSeries() override;

    // --- what the chart editor sets
    TChartSeries* TheSeries = nullptr;
    TChartSeries* LastSeries = nullptr;
    // The chart editor's series list, mirrored in CBSeries.
    TChartListBox* SeriesListBox = nullptr;
    bool ShowDataSourceTab = true;
    bool ShowGeneralTab = true;
    bool ShowMarksTab = true;
    bool ShowPersistent = false;

    // The embedded per-type forms: the "Format" editor first, then every tab
    // it inserted (as many as it likes).
    std::vector<TCustomForm*> SeriesForms;
    int NumSeriesForms() const { return static_cast<int>(SeriesForms.size()); }
    // The form in the "Data Source" tab, or nil.
    TCustomForm* DataSourceForm = nullptr;
    // The marks' and the marks' symbol shape editors, made on the first visit of "Marks".
    TFormPlotShape* MarksFormatForm = nullptr;
    TFormPlotShape* MarksSymbolForm = nullptr;
    // The chart whose events the page receives.
    // The chart the page listens to.
    TCustomAxisPanel* ListenedChart() const { return FListening.Chart(); }

    // Selects TheSeries in CBSeries and builds the page for it; without a
    // series the page control is hidden.
    void SetCBSeries();
    // A new tab at TabPosition captioned Caption, holding a form of FormClass
    // (owned by this page) embedded with Element in its Tag.
    TCustomForm* InsertSeriesForm(TClass FormClass, int TabPosition, TObject* Element, const AnsiString& Caption);
    // Embeds Form in Tab (client-aligned, translated) with Element, and keeps it in SeriesForms.
    void AddToTab(TCustomForm* Form, TTabSheet* Tab, TObject* Element);
    // Frees the per-type forms and their inserted tabs, then the data-source form.
    void DestroySeriesForms();
    // Frees the data-source form when it agrees to close.
    void DestroyDataSourceForm();
    // Refills both axis combos with the fixed items and the chart's custom axes.
    void FillAxes();
    // The data-source form's close query (true without one).
    bool CheckCanClose();
    // Makes Tab active and fills it as a user's tab change does (its
    // handlers blocked while its controls are filled).
    void OpenTab(TTabSheet* Tab);
    // Fills the current tab again.
    void RefreshTab();
    // Lets go of the series (deleted or replaced) and the forms embedded for it.
    void ForgetSeries();
    // A shape editor for the marks' symbol in Tab: no colour button and no
    // "Text" tab, a "&Visible" box where the colour button was.
    TFormPlotShape* MarkSymbolsForm(TComponent* AOwner, TSeriesMarksSymbol* Symbol, TTabSheet* Tab);

    // --- controls (from the form resource)
    TPanel* PanTop = nullptr;
    TImage* ImageSeries = nullptr;
    TLabel* LabelSeriesClass = nullptr;
    TSeriesColorBox* SHColor = nullptr;
    TComboBox* CBSeries = nullptr;
    TCheckBox* CBPersistent = nullptr;
    TPageControl* PageSeries = nullptr;
    TTabSheet* TheTabSheet = nullptr;   // "Format"
    TTabSheet* TabGeneral = nullptr;
    TTabSheet* TabMarks = nullptr;
    TTabSheet* TabDataSource = nullptr;
    // "General"
    TCheckBox* CBShowInLegend = nullptr;
    TLabel* LCursor = nullptr;
    TComboBox* CBCursor = nullptr;
    TLabel* LDepth = nullptr;
    TEdit* SEDepth = nullptr;
    TUpDown* UDDepth = nullptr;
    TCheckBox* CBDepthAuto = nullptr;
    TLabel* LValues = nullptr;
    TComboBox* CBFormat = nullptr;
    TButton* BFormat = nullptr;
    TLabel* LPercents = nullptr;
    TEdit* EPercentFormat = nullptr;
    TButton* BPercentFormat = nullptr;
    TGroupBox* GBHorizAxis = nullptr;
    TComboBox* CBHorizAxis = nullptr;
    TCheckBox* CBXDateTime = nullptr;
    TGroupBox* GBVertAxis = nullptr;
    TComboBox* CBVertAxis = nullptr;
    TCheckBox* CBYDateTime = nullptr;
    TLabel* LSort = nullptr;
    TComboBox* CBSort = nullptr;
    TCheckBox* CBZDateTime = nullptr;
    TCheckBox* CBShowInEditor = nullptr;
    // "Marks"
    TPageControl* PageMarks = nullptr;
    TTabSheet* TabMarksStyle = nullptr;
    TTabSheet* TabArrows = nullptr;
    TTabSheet* TabSymbol = nullptr;
    TCheckBox* CBMarksVisible = nullptr;
    TCheckBox* CBMarkClip = nullptr;
    TEdit* SEMarksAngle = nullptr;
    TUpDown* UDMarksAngle = nullptr;
    TEdit* SEDrawEvery = nullptr;
    TUpDown* UDDrawEvery = nullptr;
    TCheckBox* CBMultiLine = nullptr;
    TCheckBox* CBAllVisible = nullptr;
    TComboBox* CBMarkStyle = nullptr;
    TButtonPen* BMarkLinCol = nullptr;   // "&Border..."
    TEdit* SEArrowLength = nullptr;
    TUpDown* UDArrowLength = nullptr;
    TEdit* SEArrowDistance = nullptr;
    TUpDown* UDArrowDistance = nullptr;
    TButton* BPointer = nullptr;
    TComboBox* CBArrowHead = nullptr;
    TEdit* SEHeadSize = nullptr;
    TUpDown* UDHeadSize = nullptr;
    // "Data Source"
    TPanel* PanDataSource = nullptr;
    TComboBox* CBDataSourcestyle = nullptr;
    TButton* BNew = nullptr;
    TButton* BEdit = nullptr;
    TButton* BDelete = nullptr;
    TPanel* PanForm = nullptr;          // hosts the data-source form
    TChartGrid* ChartGrid1 = nullptr;
    TChartGridNavigator* ChartGridNavigator1 = nullptr;
    TPanel* PanRandom = nullptr;
    TLabel* LSamples = nullptr;
    TEdit* ESamples = nullptr;
    TCheckBox* CBDefaultSamples = nullptr;
    TButton* BApplyRandom = nullptr;
    TButton* BClearRandom = nullptr;
    TTimer* Timer1 = nullptr;

    // --- handlers (named in the form resource)
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void CBSeriesChange(TObject* Sender);
    void PageSeriesChange(TObject* Sender);
    void PageSeriesChanging(TObject* Sender, bool& AllowChange);
    void SHColorPaint(TObject* Sender);
    void SHColorClick(TObject* Sender);
    void CBPersistentClick(TObject* Sender);
    void CBShowInLegendClick(TObject* Sender);
    void CBCursorChange(TObject* Sender);
    void SEDepthChange(TObject* Sender);
    void CBDepthAutoClick(TObject* Sender);
    void CBFormatChange(TObject* Sender);
    void BFormatClick(TObject* Sender);
    void EPercentFormatChange(TObject* Sender);
    void BPercentFormatClick(TObject* Sender);
    void CBHorizAxisChange(TObject* Sender);
    void CBVertAxisChange(TObject* Sender);
    void CBXDateTimeClick(TObject* Sender);
    void CBYDateTimeClick(TObject* Sender);
    void CBZDateTimeClick(TObject* Sender);
    void CBSortChange(TObject* Sender);
    void CBShowInEditorClick(TObject* Sender);
    void CBMarksVisibleClick(TObject* Sender);
    void CBMarkClipClick(TObject* Sender);
    void SEMarksAngleChange(TObject* Sender);
    void SEDrawEveryChange(TObject* Sender);
    void CBMultiLineClick(TObject* Sender);
    void CBAllVisibleClick(TObject* Sender);
    void CBMarkStyleChange(TObject* Sender);
    void SEArrowLengthChange(TObject* Sender);
    void SEArrowDistanceChange(TObject* Sender);
    void BPointerClick(TObject* Sender);
    void CBArrowHeadChange(TObject* Sender);
    void SEHeadSizeChange(TObject* Sender);
    void CBDataSourcestyleChange(TObject* Sender);
    void ESamplesChange(TObject* Sender);
    void CBDefaultSamplesClick(TObject* Sender);
    void BApplyRandomClick(TObject* Sender);
    void BClearRandomClick(TObject* Sender);
    void ChartGrid1SetEditText(TObject* Sender, int ACol, int ARow, AnsiString Value);
    void Timer1Timer(TObject* Sender);

    // The largest number of random sample values the page fills a series with.
    static constexpr int MaxSampleValues = 1000000;

    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void RebuildTabs(const AnsiString& ActiveCaption);
    void DataSourceStyleChosen();
    void RemoveOwnedSource();
    void SelectDataSourceStyle(int Index);
    void FillGeneralTab();
    void FillMarksTab();
    void FillDataSourceTab();
    void RebuildDataSourceForm();
    void SetMultiLineEnabled();
    void CheckDefaultSamples();
    bool AllMarksVisible() const;
    TChartValueList* DepthList() const;
    void ChartEvent(int Event, TChartSeries* Series);
    bool Guarded() const { return FLoading || FChanging || !TheSeries; }
    bool FLoading = true;
    bool FChanging = false;
    bool FDestroying = false;
    int FDataSourceIndex = -1;
    TPlotChartListening FListening{this, [this](int Event, TChartSeries* Series) { ChartEvent(Event, Series); }};
};
