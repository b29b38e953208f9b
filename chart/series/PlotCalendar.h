// PlotCalendar: the calendar series. The chart's plotting area becomes a
// one-month calendar: a title row with the month, a row of weekday names and
// six rows of day cells. Two small buttons on the chart move between months,
// a click on the title pops up a menu of months, a click on a day picks it.
#pragma once

#include "chart/engine/PlotEngine.h"

class TCalendarSeries;
class TSpeedButton;
class TPopupMenu;

// One look of a kind of calendar cell.
class TCalendarCell : public TPlotShape {
    KW_CLASS(TCalendarCell, TPlotShape)
public:
    explicit TCalendarCell(TCustomPlotPanel* AOwner = nullptr) : TPlotShape(AOwner) {}
    TCalendarSeries* Series = nullptr;
    // The colour and transparency the series starts the cell with. A value set
    // back to the shape's stream default is written too, or a load would bring
    // the starting value back.
    void KeepStartingLook() {
        FStartColor = Color();
        FStartTransparent = Transparent();
        KeepStartingValues();
    }
    bool IsColorKept() const { return Color() != clWhite || Color() != FStartColor; }
    bool IsTransparentKept() const { return IsTransparentStored() || Transparent() != FStartTransparent; }

private:
    TColor FStartColor = clWhite;
    bool FStartTransparent = false;
};

// The look of a header row, with the date format of its text.
class TCalendarCellUpper : public TCalendarCell {
    KW_CLASS(TCalendarCellUpper, TCalendarCell)
public:
    using TCalendarCell::TCalendarCell;
    const AnsiString& Format() const { return FFormat; }
    void SetFormat(const AnsiString& Value);
    bool UpperCase() const { return FUpperCase; }
    void SetUpperCase(bool Value);
    // The header's text for a date.
    AnsiString DateText(TDateTime Value) const;
    // The format the series starts the header with. Empty texts are not
    // written by the published path, so a format cleared from that start
    // is written by DefineProperties, or a load would bring it back.
    void KeepStartingFormat() { FStartFormat = FFormat; }
    void DefineProperties(TFiler* Filer) override;

private:
    AnsiString FFormat;
    AnsiString FStartFormat;
    bool FUpperCase = false;
};

// The handler may replace the new date, or cancel the change by setting
// Value back to the series' Date.
using TCalendarChangeEvent = TClosure<TCalendarSeries*, TDateTime&>;

class TCalendarSeries : public TChartSeries {
    KW_CLASS(TCalendarSeries, TChartSeries)
public:
    explicit TCalendarSeries(TComponent* AOwner);
    ~TCalendarSeries() override;

    TDateTime Date() const { return FDate; }
    void SetDate(TDateTime Value);
    TCalendarCell* Days() const { return FDays; }
    void SetDays(TCalendarCell* Value) { FDays->Assign(Value); }
    TCalendarCellUpper* Months() const { return FMonths; }
    void SetMonths(TCalendarCellUpper* Value) { FMonths->Assign(Value); }
    TCalendarCellUpper* WeekDays() const { return FWeekDays; }
    void SetWeekDays(TCalendarCellUpper* Value) { FWeekDays->Assign(Value); }
    TCalendarCell* Sunday() const { return FSunday; }
    void SetSunday(TCalendarCell* Value) { FSunday->Assign(Value); }
    TCalendarCell* Today() const { return FToday; }
    void SetToday(TCalendarCell* Value) { FToday->Assign(Value); }
    TCalendarCell* Trailing() const { return FTrailing; }
    void SetTrailing(TCalendarCell* Value) { FTrailing->Assign(Value); }
    // Without a chart there are no buttons: the wish is kept and new buttons
    // are visible all the same.
    bool GetNextVisible() const;
    void SetNextVisible(bool Value);
    bool GetPreviousVisible() const;
    void SetPreviousVisible(bool Value);
    TCalendarChangeEvent OnChange;

    // 0 = Monday .. 6 = Sunday; read from the locale at creation.
    int FirstDayOfWeek = 0;

    // --- cells
    int Columns() const { return 7; }
    int Rows() const;
    int XCell(double X) const;
    int YCell(double Y) const;
    // Columns and rows count from 1.
    TRect RectCell(int Column, int Row) const;
    void DrawCell(int Column, int Row, const AnsiString& Text);
    TRect SeriesRect() const;
    // Where the first day of the month was drawn last.
    int FirstDayRow() const { return FFirstRow; }
    int FirstDayColumn() const { return FFirstColumn; }

    // --- months and clicks
    void NextMonth();
    void PreviousMonth();
    Word Month() const;
    void MonthClick(TObject* Sender);
    TPopupMenu* GetPopupMenu();
    void ChangeMonthMenu(TObject* Sender);
    bool ClickedDate(int X, int Y, TDateTime& Value);
    void CheckClick(int X, int Y);
    void PlotEvent(TPlotEvent* Event);
    TSpeedButton* NextButton() const { return FNextButton; }
    TSpeedButton* PreviousButton() const { return FPreviousButton; }

    int Clicked(int X, int Y) override;
    using TChartSeries::Clicked;
    bool UseAxis() const override { return false; }
    int NumSampleValues() override { return 1; }
    void DrawAllValues() override;
    void SetParentChart(TCustomAxisPanel* Value) override;
    void SetActive(bool Value) override;
    void PrepareForGallery(bool IsEnabled) override;
    AnsiString GetEditorClass() const override { return "TCalendarSeriesEditor"; }
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    class TListener;
    void DrawLook(TCalendarCell* Look, int Column, int Row, const AnsiString& Text);
    void RecalcFirstDay();
    TSpeedButton* CreateButton(TCustomAxisPanel* Chart, int Left, const AnsiString& Caption);
    void FreeButtons();
    TCanvas3D* Canvas() const;

    TDateTime FDate;
    TCalendarCell* FDays;
    TCalendarCellUpper* FMonths;
    TCalendarCellUpper* FWeekDays;
    TCalendarCell* FSunday;
    TCalendarCell* FToday;
    TCalendarCell* FTrailing;
    TSpeedButton* FNextButton = nullptr;
    TSpeedButton* FPreviousButton = nullptr;
    bool FNextVisible = true;
    bool FPreviousVisible = true;
    TPopupMenu* FMenu = nullptr;
    std::shared_ptr<TListener> FListener;
    int FFirstRow = 1;
    int FFirstColumn = 1;
    bool FTitleDrawn = false;
};

// Unit start-up: registers the type in the series gallery.
void PlotCalendarInitialization();
void PlotCalendarFinalization();
