// PlotEdiAxis: the axis page of the chart editor, TFormPlotAxis: the chart's
// axes listed on the left (the six standard ones and the custom axes, which
// "+" and "-" add and delete) and the chosen axis edited on six tabs
// (scales, title, labels, ticks, minor ticks, position). Every change goes
// to the axis at once.
#pragma once

#include "platform/rtl/Classes.h"
#include "platform/rtl/System.h"
#include "platform/rtl/TypInfo.h"
#include "platform/win/Forms.h"

#include "chart/editors/chartpages/PlotAxMaxMin.h"

// Declares a form that edits one chart axis through many small handlers, along with two free
// helpers for axis names and increment texts. The controls, the axis pointer and the handlers are
// public; the fillers and the two state flags are private. TheAxis says which axis is being edited
// and FLoading whether the controls are still being set up, and CanChange joins the two into one
// answer. A new form starts with no axis and FLoading on, so CanChange is false until both have
// been dealt with.
class TButton;
class TButtonPen;
class TChartAxis;
class TCheckBox;
class TComboBox;
class TCustomAxisPanel;
class TCustomChart;
class TEdit;
class TLabel;
class TListBox;
class TPageControl;
class TPanel;
class TPlotFontEditor;
class TSpeedButton;
class TSplitter;
class TStrings;
class TTabSheet;
class TUpDown;

// Clears List and adds the axis names: left, right, top, bottom, the two depth
// axes when asked, then "Custom 0", "Custom 1" ... for the chart's axes from
// index 6 on.
void PlotAddAxes(TCustomAxisPanel* Chart, TStrings* List, bool WithDepthAxes);
// An axis increment as text: a plain number (formatted with ValueFormat when
// that reads back as the same number), a standard date-time step's name when
// Exact and one matches, else days and time.
AnsiString GetIncrementText(TComponent* AOwner, double Increment, bool IsDateTime, bool Exact,
                            const AnsiString& ValueFormat);

// The control pointers are grouped by tab, in the order the tabs are listed. A numeric setting
// usually takes two members, a TEdit for the text and a TUpDown for the number behind it, so
// adding or removing such a setting means touching both, as well as its change handler.
class TFormPlotAxis : public TForm {
    KW_CLASS(TFormPlotAxis, TForm)
public:
    // Delegates with a null axis, so both ways of creating the form run the same constructor body.
    explicit TFormPlotAxis(TComponent* AOwner) : TFormPlotAxis(AOwner, nullptr) {}
    // Axis may be null, as the other constructor shows. The member initialisers below run before
    // the body, so while the controls are being built FLoading is already true and CanChange
    // answers false.
    TFormPlotAxis(TComponent* AOwner, TChartAxis* Axis);
    ~TFormPlotAxis() override;
    // Overrides the component hook that reports another component being inserted or removed;
    // Operation tells which of the two it is.
    void Notification(TComponent* AComponent, TOperation Operation) override;

    // Null means that no axis is chosen, and CanChange then refuses. Code that does not go through
    // CanChange has to test the pointer itself before using it.
    TChartAxis* TheAxis = nullptr;
    // Called with the axis after "Horizontal" changed its orientation.
    TNotifyEvent OnChangeHorizontal;

    // --- left panel
    TPanel* PanelAxes = nullptr;
    TLabel* LabelAxes = nullptr;
    TCheckBox* CBShow = nullptr;
    TCheckBox* CBAxisBeh = nullptr;
    TListBox* LBAxes = nullptr;
    TSpeedButton* BAdd = nullptr;
    TSpeedButton* BDelete = nullptr;
    TSplitter* Splitter1 = nullptr;
    TPageControl* PageAxis = nullptr;

    // --- Scales
    TTabSheet* TabScales = nullptr;
    TCheckBox* CBVisible = nullptr;
    TCheckBox* CBAutomatic = nullptr;
    TCheckBox* CBLogarithmic = nullptr;
    TCheckBox* CBInverted = nullptr;
    TLabel* LAxisIncre = nullptr;
    TButton* BIncre = nullptr;
    TEdit* ELogBase = nullptr;
    TCheckBox* LogE = nullptr;
    TPageControl* PageScales = nullptr;
    TCheckBox* CBAutoMin = nullptr;
    TCheckBox* CBAutoMax = nullptr;
    TLabel* LAxisMin = nullptr;
    TLabel* LAxisMax = nullptr;
    TButton* BAxisMin = nullptr;
    TButton* BAxisMax = nullptr;
    TEdit* EMinOff = nullptr;
    TUpDown* UDMinOff = nullptr;
    TEdit* EMaxOff = nullptr;
    TUpDown* UDMaxOff = nullptr;

    // --- Title
    TTabSheet* TabTitle = nullptr;
    TPageControl* PageTitle = nullptr;
    TTabSheet* TabTitleStyle = nullptr;
    TTabSheet* TabTitleText = nullptr;
    TEdit* ETitle = nullptr;
    TEdit* SETitleAngle = nullptr;
    TUpDown* UDTitleAngle = nullptr;
    TEdit* SETitleSize = nullptr;
    TUpDown* UDTitleSize = nullptr;
    TCheckBox* CBTitleVisible = nullptr;

    // --- Labels
    TTabSheet* TabLabels = nullptr;
    TPageControl* PageLabels = nullptr;
    TTabSheet* TabLabelsStyle = nullptr;
    TTabSheet* TabLabelsFormat = nullptr;
    TTabSheet* TabLabelsText = nullptr;
    TCheckBox* CBLabels = nullptr;
    TCheckBox* CBMultiline = nullptr;
    TCheckBox* CBOnAxis = nullptr;
    TCheckBox* CBRoundFirst = nullptr;
    TCheckBox* CBAlternate = nullptr;
    TEdit* SELabelsSize = nullptr;
    TUpDown* UDLabelsSize = nullptr;
    TEdit* SELabelsAngle = nullptr;
    TUpDown* UDLabelsAngle = nullptr;
    TEdit* SESepar = nullptr;
    TUpDown* UDSepar = nullptr;
    TComboBox* CBLabelStyle = nullptr;
    TLabel* LabelAxisFormat = nullptr;
    TComboBox* CBFormat = nullptr;
    TCheckBox* CBExpo = nullptr;
    TCheckBox* CBLabelAlign = nullptr;
    TButton* Button1 = nullptr;

    // --- Ticks
    TTabSheet* TabTicks = nullptr;
    TButtonPen* BAxisPen = nullptr;
    TButtonPen* BTickPen = nullptr;
    TButtonPen* BTickInner = nullptr;
    TButtonPen* BAxisGrid = nullptr;
    TEdit* SEAxisTickLength = nullptr;
    TUpDown* UDAxisTickLength = nullptr;
    TEdit* SEInnerTicksLength = nullptr;
    TUpDown* UDInnerTicksLength = nullptr;
    TCheckBox* CBTickOnLabels = nullptr;
    TCheckBox* CBGridCentered = nullptr;
    // Edit2 is listed with UDGridZ in the edit-then-up-down order of the other pairs, and its
    // handler is Edit2Change; the name alone does not show the link.
    TEdit* Edit2 = nullptr;
    TUpDown* UDGridZ = nullptr;

    // --- Minor
    TTabSheet* TabMinor = nullptr;
    TButtonPen* BTickMinor = nullptr;
    TButtonPen* BMinorGrid = nullptr;
    TEdit* SEAxisMinorTickLen = nullptr;
    TUpDown* UDAxisMinorTickLen = nullptr;
    TEdit* SEMinorCount = nullptr;
    TUpDown* UDMinorCount = nullptr;

    // --- Position
    TTabSheet* TabPosition = nullptr;
    TEdit* EPos = nullptr;
    TUpDown* UDPos = nullptr;
    TEdit* EStart = nullptr;
    TUpDown* UDStart = nullptr;
    TEdit* EEnd = nullptr;
    TUpDown* UDEnd = nullptr;
    // Listed as the partner of UDZ, with Edit1Change as its handler. It is a different field from
    // Edit2 on the ticks tab.
    TEdit* Edit1 = nullptr;
    TUpDown* UDZ = nullptr;
    TComboBox* CBPosUnits = nullptr;
    TCheckBox* CBOtherSide = nullptr;
    TCheckBox* CBHorizAxis = nullptr;

    TPlotFontEditor* LabelsFontEditor = nullptr;
    TPlotFontEditor* TitleFontEditor = nullptr;

    // --- handlers
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    // Runs before the tab changes, and setting AllowChange to false keeps the present tab.
    // PageAxisChange is the counterpart that runs once the new tab is in place.
    void PageAxisChanging(TObject* Sender, bool& AllowChange);
    void PageAxisChange(TObject* Sender);
    void LBAxesClick(TObject* Sender);
    void BAddClick(TObject* Sender);
    void BDeleteClick(TObject* Sender);
    void CBShowClick(TObject* Sender);
    void CBAxisBehClick(TObject* Sender);
    void CBVisibleClick(TObject* Sender);
    void CBAutomaticClick(TObject* Sender);
    void CBAutoMaxMinClick(TObject* Sender);
    void CBLogarithmicClick(TObject* Sender);
    void CBInvertedClick(TObject* Sender);
    void BIncreClick(TObject* Sender);
    void ELogBaseChange(TObject* Sender);
    void LogEClick(TObject* Sender);
    void BAxisMinClick(TObject* Sender);
    void BAxisMaxClick(TObject* Sender);
    void EMinOffChange(TObject* Sender);
    void EMaxOffChange(TObject* Sender);
    void ETitleChange(TObject* Sender);
    void SETitleAngleChange(TObject* Sender);
    void SETitleSizeChange(TObject* Sender);
    void CBTitleVisibleClick(TObject* Sender);
    void CBLabelsClick(TObject* Sender);
    void CBMultilineClick(TObject* Sender);
    void CBOnAxisClick(TObject* Sender);
    void CBRoundFirstClick(TObject* Sender);
    void CBAlternateClick(TObject* Sender);
    void SELabelsSizeChange(TObject* Sender);
    void SELabelsAngleChange(TObject* Sender);
    void SESeparChange(TObject* Sender);
    void CBLabelStyleChange(TObject* Sender);
    void CBFormatChange(TObject* Sender);
    void CBExpoClick(TObject* Sender);
    void CBLabelAlignClick(TObject* Sender);
    void Button1Click(TObject* Sender);
    void SEAxisTickLengthChange(TObject* Sender);
    void SEInnerTicksLengthChange(TObject* Sender);
    void CBTickOnLabelsClick(TObject* Sender);
    void CBGridCenteredClick(TObject* Sender);
    void Edit2Change(TObject* Sender);
    void SEAxisMinorTickLenChange(TObject* Sender);
    void SEMinorCountChange(TObject* Sender);
    void EPosChange(TObject* Sender);
    void EStartChange(TObject* Sender);
    void EEndChange(TObject* Sender);
    void Edit1Change(TObject* Sender);
    void CBPosUnitsChange(TObject* Sender);
    void CBOtherSideClick(TObject* Sender);
    void CBHorizAxisClick(TObject* Sender);

    // Fills the Scales tab from the axis.
    void SetAxisScales();

private:
    TCustomChart* Chart() const;
    // True only with loading finished and an axis present. For example, FLoading false with
    // TheAxis null gives false, and so does a valid axis while FLoading is still true.
    bool CanChange() const { return !FLoading && TheAxis; }
    void SetAxisIndex();
    void ChooseAxis(int Index);
    void ChooseAxis(TCustomChart* Chart, int Index);
    void FillTitle();
    void FillLabels();
    void FillTicks();
    void FillMinor();
    void FillPosition();
    void EnableLogBaseControls();
    void ApplyFormat(const AnsiString& Text);
    // Word, AutoBox and IsMax carry what differs between the two ends of the scale, so one routine
    // can serve both the minimum and the maximum.
    void EditAxisMaxMin(const AnsiString& Word, TCheckBox* AutoBox, bool IsMax);
    // Starts true, so a change event raised while the controls get their first values finds
    // CanChange false. It has to be cleared before any edit guarded by CanChange can reach the
    // axis.
    bool FLoading = true;
    // Independent of FLoading: CanChange does not look at it, so setting this flag alone does not
    // hold back a handler that asks only CanChange.
    bool FRefreshing = false;
};
