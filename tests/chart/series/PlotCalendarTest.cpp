// The calendar series: the date under a click for every kind of cell, the
// first day's place by the week's first day, the looks of days (a hidden
// look leaves its cells empty), month changes through the
// buttons, the menu and a handler, and the buttons only inside a chart.
#include "chart/series/PlotCalendar.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotExtendedConst.h"
#include "platform/rtl/DateUtils.h"
#include "platform/stdctrls/Buttons.h"
#include "platform/win/Menus.h"

#include "support/ChartOnAForm.h"
#include "support/ComponentText.h"
#include "support/SeriesPlot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// The calendar fills the chart's 10..110 square: 7 columns of 100/7 pixels
// and Rows() rows.
struct CalendarPlot : SeriesPlot {
    TCalendarSeries* s = Add<TCalendarSeries>();
    CalendarPlot() {
        bitmap->Canvas()->Brush()->SetColor(clWhite);
        bitmap->Canvas()->FillRect(TRect(0, 0, 200, 150));
        s->FirstDayOfWeek = 0;  // Monday
        s->SetDate(EncodeDate(2026, 12, 2));
        Layout(s);
    }
    // The middle of a cell (columns and rows from 1).
    int X(int column) const { return 10 + static_cast<int>((column - 0.5) * 100 / 7); }
    int Y(int row) const { return 10 + static_cast<int>((row - 0.5) * 100 / s->Rows()); }
    TDateTime ClickedDate(int column, int row) {
        TDateTime d = -1;
        EXPECT_TRUE(s->ClickedDate(X(column), Y(row), d)) << column << "," << row;
        return d;
    }
};

}  // namespace

TEST(PlotCalendar, ClickedDateOfEveryKindOfCell) {
    // December 2026 begins on a Tuesday and ends on a Thursday.
    struct Case {
        int firstDay, column, row;
        bool trailing;
        int y, m, d;
    };
    const Case cases[] = {
        {0, 2, 3, true, 2026, 12, 1},    // the first day, in the Tuesday column
        {0, 1, 3, true, 2026, 11, 30},   // the previous month's last day
        {0, 1, 4, true, 2026, 12, 7},
        {0, 4, 7, true, 2026, 12, 31},
        {0, 5, 7, true, 2027, 1, 1},     // next month, next year
        {0, 7, 8, true, 2027, 1, 10},
        {0, 1, 3, false, 2026, 12, 2},   // without trailing cells nothing changes
        {0, 5, 7, false, 2026, 12, 2},
        {6, 3, 3, true, 2026, 12, 1},    // the week begins on Sunday
        {6, 1, 3, true, 2026, 11, 29},
        {6, 1, 4, true, 2026, 12, 6},
    };
    for (const Case& c : cases) {
        CalendarPlot p;
        p.s->FirstDayOfWeek = c.firstDay;
        p.s->Trailing()->SetVisible(c.trailing);
        EXPECT_EQ(p.ClickedDate(c.column, c.row), EncodeDate(c.y, c.m, c.d))
            << c.firstDay << ": " << c.column << "," << c.row;
    }
    // January looks back at December of the year before.
    CalendarPlot p;
    p.s->SetDate(EncodeDate(2026, 1, 15));  // 1 January 2026 is a Thursday
    EXPECT_EQ(p.ClickedDate(1, 3), EncodeDate(2025, 12, 29));
    // Outside the day area (the header rows too), or with the series off, there is no date.
    TDateTime d = 0;
    EXPECT_FALSE(p.s->ClickedDate(150, 50, d));
    EXPECT_FALSE(p.s->ClickedDate(p.X(3), p.Y(1), d));
    EXPECT_FALSE(p.s->ClickedDate(p.X(3), p.Y(2), d));
    p.s->SetActive(false);
    EXPECT_FALSE(p.s->ClickedDate(p.X(3), p.Y(4), d));
}

TEST(PlotCalendar, HiddenHeadersGiveDayRowsFromTheTop) {
    CalendarPlot p;
    p.s->Months()->SetVisible(false);
    EXPECT_EQ(p.s->Rows(), 7);
    p.s->WeekDays()->SetVisible(false);
    EXPECT_EQ(p.s->Rows(), 6);
    EXPECT_EQ(p.ClickedDate(2, 1), EncodeDate(2026, 12, 1));
    EXPECT_EQ(p.ClickedDate(1, 2), EncodeDate(2026, 12, 7));
    EXPECT_EQ(p.s->FirstDayRow(), 1);
    EXPECT_EQ(p.s->SeriesRect(), TRect(10, 10, 110, 110));
}

TEST(PlotCalendar, FirstDayColumnFollowsTheWeeksFirstDay) {
    CalendarPlot p;
    p.s->SetDate(EncodeDate(2026, 6, 10));  // 1 June 2026 is a Monday
    p.Draw(p.s);
    EXPECT_EQ(p.s->FirstDayColumn(), 1);
    EXPECT_EQ(p.s->FirstDayRow(), 3);
    p.s->FirstDayOfWeek = 6;
    p.Draw(p.s);
    EXPECT_EQ(p.s->FirstDayColumn(), 2);
    // Column 1 of the weekday row names the week's first day.
    EXPECT_EQ(p.s->WeekDays()->DateText(EncodeDate(1899, 1, 1 + 0 + 1)), "Mon");
    EXPECT_EQ(p.s->WeekDays()->DateText(EncodeDate(1899, 1, 1 + 6 + 1)), "Sun");
    p.s->WeekDays()->SetUpperCase(true);
    EXPECT_EQ(p.s->WeekDays()->DateText(EncodeDate(1899, 1, 2)), "MON");
    EXPECT_EQ(p.s->Months()->DateText(p.s->Date()), "June, 2026");
}

TEST(PlotCalendar, DayLooksAndTheirFallBack) {
    // Days in lime; 6 December (a Sunday, column 7 of row 3) and the date's own
    // day. A hidden Today look gives its day the look it would have had; a
    // hidden Sunday look leaves the Sundays empty, as any hidden look.
    auto sundayPixel = [](bool sunday, bool today, int day) {
        CalendarPlot p;
        p.s->Days()->SetTransparent(false);
        p.s->Days()->SetColor(clLime);
        p.s->Sunday()->SetVisible(sunday);
        p.s->Today()->SetVisible(today);
        p.s->SetDate(EncodeDate(2026, 12, day));
        p.Draw(p.s);
        const TRect r = p.s->RectCell(7, 3);
        return p.At(r.Left + 1, r.Top + 2);
    };
    EXPECT_EQ(sundayPixel(true, true, 2), clRed);
    EXPECT_EQ(sundayPixel(false, true, 2), clWhite);  // a hidden Sunday look: nothing
    EXPECT_EQ(sundayPixel(true, true, 6), clBlue);    // the date's day wins
    EXPECT_EQ(sundayPixel(true, false, 6), clRed);
    EXPECT_EQ(sundayPixel(false, false, 6), clWhite);
}

// On a shown chart, hiding the Sunday look empties the Sunday cells (no
// number, no fill) and leaves the other days as they were.
class CalendarOnAForm : public ChartOnAForm {};
TEST_F(CalendarOnAForm, AHiddenSundayLookLeavesTheSundaysEmpty) {
    auto* chart = NewChartOnForm();
    chart->SetView3D(false);
    auto* s = new TCalendarSeries(FForm);
    s->FirstDayOfWeek = 0;  // Monday
    chart->AddSeries(s);
    s->SetDate(EncodeDate(2026, 12, 2));  // Sundays 6, 13, 20, 27 in column 7
    FForm->Show();
    // The leading cell before the 1st stays empty without trailing cells.
    s->Trailing()->SetVisible(false);
    // The pixels of a cell (inside its frame) that differ from the empty one.
    auto marked = [&](int column, int row) {
        Settle();
        TBitmap seen;
        GrabChart(chart, seen);
        const TRect r = s->RectCell(column, row), empty = s->RectCell(1, 3);
        int n = 0;
        for (int dy = 2; dy < std::min(r.Height(), empty.Height()) - 2; ++dy)
            for (int dx = 2; dx < std::min(r.Width(), empty.Width()) - 2; ++dx)
                n += seen.Canvas()->Pixels(r.Left + dx, r.Top + dy) != seen.Canvas()->Pixels(empty.Left + dx, empty.Top + dy);
        return n;
    };
    const int sunday = marked(7, 3), monday = marked(1, 4);
    EXPECT_GT(sunday, 50);  // the red cell
    EXPECT_GT(monday, 5);   // the number 7
    s->Sunday()->SetVisible(false);
    EXPECT_EQ(marked(7, 3), 0);
    EXPECT_EQ(marked(7, 4), 0);
    EXPECT_EQ(marked(1, 4), monday);
}

TEST(PlotCalendar, MonthChanges) {
    CalendarPlot p;
    p.s->SetDate(EncodeDate(2026, 3, 31));
    TPopupMenu* menu = p.s->GetPopupMenu();
    ASSERT_EQ(menu->Items()->Count(), 12);
    EXPECT_EQ(menu->Items()->Items(0)->Caption(), "January");
    EXPECT_EQ(p.s->GetPopupMenu(), menu);
    p.s->ChangeMonthMenu(menu->Items()->Items(1));  // February: the day is limited to its length
    EXPECT_EQ(p.s->Date(), EncodeDate(2026, 2, 28));
    p.s->NextMonth();
    EXPECT_EQ(p.s->Date(), EncodeDate(2026, 3, 28));
    p.s->SetDate(EncodeDate(2026, 1, 31));
    p.s->PreviousMonth();
    EXPECT_EQ(p.s->Date(), EncodeDate(2025, 12, 31));
    EXPECT_EQ(p.s->Month(), 12);

    // A handler may replace the new date or cancel the change.
    struct Handler : TObject {
        int calls = 0;
        bool cancel = true;
        void Change(TCalendarSeries* Sender, TDateTime& Value) {
            ++calls;
            Value = cancel ? Sender->Date() : Value + 1;
        }
    } handler;
    p.s->OnChange = TCalendarChangeEvent(&handler, &Handler::Change);
    p.s->NextMonth();
    EXPECT_EQ(p.s->Date(), EncodeDate(2025, 12, 31));
    handler.cancel = false;
    p.s->SetDate(EncodeDate(2026, 5, 5));
    EXPECT_EQ(p.s->Date(), EncodeDate(2026, 5, 6));
    p.s->SetDate(p.s->Date());  // no change: the handler is not asked
    EXPECT_EQ(handler.calls, 2);
}

TEST(PlotCalendar, ButtonsAndClicksOnlyInsideAChart) {
    // Outside a chart: no buttons, the wish is kept.
    std::unique_ptr<TCalendarSeries> loose(new TCalendarSeries(nullptr));
    EXPECT_EQ(loose->NextButton(), nullptr);
    EXPECT_EQ(loose->PreviousButton(), nullptr);
    loose->SetNextVisible(false);
    EXPECT_FALSE(loose->GetNextVisible());
    EXPECT_EQ(loose->Count(), 1);  // the one null point
    EXPECT_FALSE(loose->ShowInLegend());
    EXPECT_NO_THROW(loose->DrawAllValues());

    CalendarPlot p;
    TSpeedButton* next = p.s->NextButton();
    TSpeedButton* previous = p.s->PreviousButton();
    ASSERT_NE(next, nullptr);
    ASSERT_NE(previous, nullptr);
    EXPECT_EQ(next->Parent(), p.chart);
    EXPECT_EQ(next->Caption(), ">");
    EXPECT_EQ(previous->Caption(), "<");
    EXPECT_EQ(next->Left(), 30);
    EXPECT_EQ(previous->Left(), 6);
    EXPECT_EQ(next->Top(), 6);
    EXPECT_TRUE(next->Flat());
    next->Click();
    EXPECT_EQ(p.s->Date(), EncodeDate(2027, 1, 2));
    previous->Click();
    EXPECT_EQ(p.s->Date(), EncodeDate(2026, 12, 2));
    p.s->SetActive(false);
    EXPECT_FALSE(next->Visible());
    p.s->SetActive(true);
    EXPECT_TRUE(next->Visible());

    // A left press on a day cell picks it through the chart's listeners.
    p.Draw(p.s);
    p.chart->BroadcastMouseEvent(meDown, mbLeft, TShiftState(), p.X(4), p.Y(4));
    EXPECT_EQ(p.s->Date(), EncodeDate(2026, 12, 10));
    p.chart->BroadcastMouseEvent(meDown, mbRight, TShiftState(), p.X(5), p.Y(4));
    EXPECT_EQ(p.s->Date(), EncodeDate(2026, 12, 10));

    // Leaving the chart frees the buttons and the listener.
    p.s->SetParentChart(nullptr);
    EXPECT_EQ(p.s->NextButton(), nullptr);
    p.chart->BroadcastMouseEvent(meDown, mbLeft, TShiftState(), p.X(5), p.Y(4));
    EXPECT_EQ(p.s->Date(), EncodeDate(2026, 12, 10));
    delete p.s;
}

TEST(PlotCalendar, LooksSetBackToTheShapeDefaultsSurviveASaveAndALoad) {
    SeriesForm f;
    auto* s = f.Add<TCalendarSeries>("Cal1");
    const std::string starting = ComponentToText(f.form.get());
    s->Sunday()->SetColor(clWhite);      // the shape's stream default; Sunday starts red
    s->Today()->SetColor(clWhite);
    s->Days()->SetTransparent(false);    // the stream default; days start transparent
    s->Trailing()->SetTransparent(false);
    const std::string text = ComponentToText(f.form.get());
    RegisterFormResource("TCalendarLooksForm", text.c_str());
    TForm back(nullptr);
    ReadComponentRes("TCalendarLooksForm", &back);
    auto* b = dynamic_cast<TCalendarSeries*>(back.FindComponent("Cal1"));
    ASSERT_TRUE(b) << text;
    EXPECT_EQ(b->Sunday()->Color(), clWhite);
    EXPECT_EQ(b->Today()->Color(), clWhite);
    EXPECT_FALSE(b->Days()->Transparent());
    EXPECT_FALSE(b->Trailing()->Transparent());
    EXPECT_TRUE(b->Months()->Transparent());
    // A calendar as it starts is written as before: nothing is added for
    // looks left as the series made them.
    for (const char* line : {"Days.Color", "Sunday.Transparent", "Today.Transparent", "Months.Color"})
        EXPECT_EQ(starting.find(line), std::string::npos) << line << "\n" << starting;
    for (const char* line : {"Days.Transparent = True", "Months.Transparent = True", "Trailing.Transparent = True",
                             "Sunday.Color = clRed", "Today.Color = clBlue"})
        EXPECT_NE(starting.find(line), std::string::npos) << line << "\n" << starting;
}

// The cells' font, pen and shadow start differently from their classes:
// set back to the class default, each is written and comes back after a load.
TEST(PlotCalendar, FontPenAndShadowSetBackToTheirClassDefaultsSurviveASaveAndALoad) {
    SeriesForm f;
    auto* s = f.Add<TCalendarSeries>("Cal1");
    const std::string starting = ComponentToText(f.form.get());
    s->Today()->Font()->SetColor(clBlack);     // starts white
    s->Sunday()->Font()->SetColor(clBlack);    // starts white
    s->Trailing()->Font()->SetColor(clBlack);  // starts grey
    s->WeekDays()->Pen()->SetVisible(true);    // starts hidden
    s->Sunday()->SetShadowSize(3);             // both start without a shadow
    s->Today()->SetShadowSize(3);
    const std::string text = ComponentToText(f.form.get());
    RegisterFormResource("TCalendarFontPenShadowForm", text.c_str());
    TForm back(nullptr);
    ReadComponentRes("TCalendarFontPenShadowForm", &back);
    auto* b = dynamic_cast<TCalendarSeries*>(back.FindComponent("Cal1"));
    ASSERT_TRUE(b) << text;
    EXPECT_EQ(b->Today()->Font()->Color(), clBlack) << text;
    EXPECT_EQ(b->Sunday()->Font()->Color(), clBlack) << text;
    EXPECT_EQ(b->Trailing()->Font()->Color(), clBlack) << text;
    EXPECT_TRUE(b->WeekDays()->Pen()->Visible()) << text;
    EXPECT_EQ(b->Sunday()->GetShadowSize(), 3) << text;
    EXPECT_EQ(b->Today()->GetShadowSize(), 3) << text;
    // Set back to the looks the series started with, the calendar is written
    // as before.
    s->Today()->Font()->SetColor(clWhite);
    s->Sunday()->Font()->SetColor(clWhite);
    s->Trailing()->Font()->SetColor(static_cast<TColor>(0x808080));
    s->WeekDays()->Pen()->SetVisible(false);
    s->Sunday()->SetShadowSize(0);
    s->Today()->SetShadowSize(0);
    EXPECT_EQ(ComponentToText(f.form.get()), starting);
}

TEST(PlotCalendar, Registration) {
    PlotCalendarInitialization();
    TPlotSeriesType* t = PlotSeriesTypes->Find(TCalendarSeries::StaticClass());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Description, &PlotExtended::PlotMsg_CalendarSeries);
    EXPECT_EQ(t->GalleryPage, &PlotExtended::PlotMsg_GallerySamples);
    EXPECT_EQ(t->NumGallerySeries, 1);
    PlotCalendarFinalization();
}
