// PlotCalendarEditor: the calendar page, TCalendarSeriesEditor: the lines pen,
// which parts of the calendar show, upper-case headers, the month buttons,
// and one shape editor for each kind of cell in its own tab.
#pragma once

#include "platform/rtl/TypInfo.h"
#include "platform/win/Forms.h"

class TButtonPen;
class TCalendarSeries;
class TCheckBox;
class TFormPlotShape;
class TPageControl;
class TTabSheet;

class TCalendarSeriesEditor : public TForm {
    KW_CLASS(TCalendarSeriesEditor, TForm)
public:
    explicit TCalendarSeriesEditor(TComponent* AOwner);

    TCalendarSeries* Series() const { return FSeries; }
    // The shape editors of Days, WeekDays, Today, Sunday, Trailing and Months,
    // in that order (nil until the first show).
    TFormPlotShape* ShapeEditor(int Index) const { return Index >= 0 && Index < 6 ? FShapes[Index] : nullptr; }
    void Notification(TComponent* AComponent, TOperation Operation) override;

    // --- controls (from the form resource)
    TPageControl* PageControl1 = nullptr;
    TTabSheet* TabOptions = nullptr;
    TButtonPen* ButtonPen1 = nullptr;
    TCheckBox* CBWeekDays = nullptr;
    TCheckBox* CBWeekUpper = nullptr;
    TCheckBox* CBTrailing = nullptr;
    TCheckBox* CBToday = nullptr;
    TCheckBox* CBMonths = nullptr;
    TCheckBox* CBMonthUpper = nullptr;
    TCheckBox* CBPrevious = nullptr;
    TCheckBox* CBNext = nullptr;
    TTabSheet* TabDays = nullptr;
    TPageControl* PageDays = nullptr;
    TTabSheet* TabWeekDays = nullptr;
    TPageControl* PageWeekDays = nullptr;
    TTabSheet* TabToday = nullptr;
    TPageControl* PageToday = nullptr;
    TTabSheet* TabSunday = nullptr;
    TPageControl* PageSunday = nullptr;
    TTabSheet* TabTrailing = nullptr;
    TPageControl* PageTrailing = nullptr;
    TTabSheet* TabMonths = nullptr;
    TPageControl* PageMonths = nullptr;

    // --- handlers (named in the form resource)
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void CBWeekDaysClick(TObject* Sender);
    void CBWeekUpperClick(TObject* Sender);
    void CBTrailingClick(TObject* Sender);
    void CBTodayClick(TObject* Sender);
    void CBMonthsClick(TObject* Sender);
    void CBMonthUpperClick(TObject* Sender);
    void CBPreviousClick(TObject* Sender);
    void CBNextClick(TObject* Sender);

private:
    bool CanChange() const { return !FFilling && FSeries; }
    TCalendarSeries* FSeries = nullptr;
    TFormPlotShape* FShapes[6] = {};
    bool FFilling = true;
};

// Unit start-up: registers the page class by name.
void PlotCalendarEditorInitialization();
