// PlotCalendar: the calendar series.
#include "chart/series/PlotCalendar.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotExtendedConst.h"
#include "platform/kernel/WinBase.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/Math.h"
#include "platform/stdctrls/Buttons.h"
#include "platform/win/Menus.h"

#include <cmath>

using namespace PlotExtended;

namespace {
// Runs the class registration during static initialization; the value itself carries no
// information.
const bool gPlotCalendarStreamClasses = (RegisterClasses({TCalendarSeries::StaticClass()}), true);

// Falls back to 0, Monday, when the locale call fails, the text is no number or the number is
// outside 0 to 6. RecalcFirstDay and the weekday header both count from this value.
int LocaleFirstDayOfWeek() {
    char buffer[8] = {};
    if (GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_IFIRSTDAYOFWEEK, buffer, sizeof buffer) <= 0) return 0;
    const int day = StrToIntDef(AnsiString(buffer), 0);
    return day >= 0 && day <= 6 ? day : 0;
}

// Right and bottom edges are outside, so neighbouring rectangles share no pixel and an empty one
// contains nothing.
bool Inside(const TRect& R, int X, int Y) { return X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom; }

// A look may have no shadow object; it then takes no room.
int ShadowH(TCalendarCell* Look) { return Look->Shadow() ? Look->Shadow()->HorizSize() : 0; }
int ShadowV(TCalendarCell* Look) { return Look->Shadow() ? Look->Shadow()->VertSize() : 0; }
}  // namespace

// --- cells -------------------------------------------------------------------

KW_IMPLEMENT_CLASS(TCalendarCell)
void TCalendarCell::DescribeClass(TClassBuilder<TCalendarCell>& c) {
    using T = TCalendarCell;
    c.Property("Brush", &T::Brush, &T::SetBrush);
    // White is left out only when the cell also started white. A Sunday cell set to white is
    // written, as it started with another colour.
    c.Property("Color", &TPlotShape::Color, &TPlotShape::SetColor).NoDefault().Stored(&T::IsColorKept);
    c.Property("Pen", &T::Pen, &T::SetPen);
    c.Property("Transparency", &T::Transparency, &T::SetTransparency).Default(0);
    c.Property("Transparent", &TPlotShape::Transparent, &TPlotShape::SetTransparent).Stored(&T::IsTransparentKept);
    c.Property("Visible", &T::Visible, &T::SetVisible).Default(true);
}

KW_IMPLEMENT_CLASS(TCalendarCellUpper)
void TCalendarCellUpper::DescribeClass(TClassBuilder<TCalendarCellUpper>& c) {
    using T = TCalendarCellUpper;
    c.Property("Format", &T::Format, &T::SetFormat);
    c.Property("UpperCase", &T::UpperCase, &T::SetUpperCase).Default(false);
}

void TCalendarCellUpper::DefineProperties(TFiler* Filer) {
    TCalendarCell::DefineProperties(Filer);
    // Writes an empty text under the published property's name, and only when a format that was
    // there at the start has been cleared. A weekday header still holding "ddd" writes nothing
    // here.
    Filer->DefineProperty(
        "Format", nullptr, [](TWriter* w) { w->WriteString(AnsiString()); },
        FFormat.IsEmpty() && !FStartFormat.IsEmpty());
}

void TCalendarCellUpper::SetFormat(const AnsiString& Value) {
    if (FFormat == Value) return;
    FFormat = Value;
    // Series is null for a cell that was made outside a series; such a cell has nothing to
    // repaint.
    if (Series) Series->Repaint();
}

void TCalendarCellUpper::SetUpperCase(bool Value) {
    if (FUpperCase == Value) return;
    FUpperCase = Value;
    if (Series) Series->Repaint();
}

AnsiString TCalendarCellUpper::DateText(TDateTime Value) const {
    // Upper case is applied to the finished text, not to the format, so the format codes reach
    // FormatDateTime unchanged.
    const AnsiString text = FormatDateTime(FFormat, Value);
    return FUpperCase ? AnsiUpperCase(text) : text;
}

// --- the series ----------------------------------------------------------------

class TCalendarSeries::TListener : public IPlotEventListener {
public:
    explicit TListener(TCalendarSeries* Owner) : Series(Owner) {}
    void PlotEvent(TPlotEvent* Event) override {
        if (Series) Series->PlotEvent(Event);
    }
    // The series destructor sets this to null. The listener is held by shared pointer, so one that
    // outlives the series drops its events instead of following a dangling pointer.
    TCalendarSeries* Series;
};

// FDate is the centre of this class: the month shown, the highlighted day and the title all derive
// from it. Buttons, menu and clicks each work out a new date and pass it to SetDate, which asks
// OnChange and repaints. Drawing and hit testing share one grid, so DrawAllValues and ClickedDate
// must keep the same arithmetic for columns, rows and neighbouring months.
KW_IMPLEMENT_CLASS(TCalendarSeries)
void TCalendarSeries::DescribeClass(TClassBuilder<TCalendarSeries>& c) {
    using T = TCalendarSeries;
    c.Property("Date", &T::Date, &T::SetDate);
    c.Property("Days", &T::Days, &T::SetDays);
    c.Property("Months", &T::Months, &T::SetMonths);
    c.Property("NextButtonVisible", &T::GetNextVisible, &T::SetNextVisible).Default(true);
    c.Property("PreviousButtonVisible", &T::GetPreviousVisible, &T::SetPreviousVisible).Default(true);
    c.Property("Sunday", &T::Sunday, &T::SetSunday);
    c.Property("Today", &T::Today, &T::SetToday);
    c.Property("Trailing", &T::Trailing, &T::SetTrailing);
    c.Property("WeekDays", &T::WeekDays, &T::SetWeekDays);
    c.Property("OnChange", &T::OnChange);
    // Declared again for its default: it must match the SetShowInLegend(false) call in the
    // constructor.
    c.Property("ShowInLegend", &TCustomChartSeries::ShowInLegend, &TCustomChartSeries::SetShowInLegend).Default(false);
}

TCalendarSeries::TCalendarSeries(TComponent* AOwner) : TChartSeries(AOwner) {
    FListener = std::make_shared<TListener>(this);
    // The leading :: is needed, as a plain Date() would call the member and read FDate before it
    // has a value.
    FDate = ::Date();
    FirstDayOfWeek = LocaleFirstDayOfWeek();
    // Links each cell to the series so that its setters can repaint. It returns the base type,
    // hence the casts below, which are exact because each object has just been created with that
    // type.
    auto make = [this](TCalendarCell* cell) {
        cell->Series = this;
        return cell;
    };
    FDays = make(new TCalendarCell());
    FDays->SetTransparent(true);
    FMonths = static_cast<TCalendarCellUpper*>(make(new TCalendarCellUpper()));
    FMonths->SetTransparent(true);
    FMonths->SetFormat("mmmm, yyyy");
    FWeekDays = static_cast<TCalendarCellUpper*>(make(new TCalendarCellUpper()));
    FWeekDays->Pen()->SetVisible(false);
    FWeekDays->SetFormat("ddd");
    FSunday = make(new TCalendarCell());
    FSunday->SetShadowSize(0);
    FSunday->SetColor(static_cast<TColor>(0x0000FF));
    FSunday->Font()->SetColor(static_cast<TColor>(0xFFFFFF));
    FToday = make(new TCalendarCell());
    FToday->SetShadowSize(0);
    FToday->SetColor(static_cast<TColor>(0xFF0000));
    FToday->Font()->SetColor(static_cast<TColor>(0xFFFFFF));
    FTrailing = make(new TCalendarCell());
    FTrailing->SetTransparent(true);
    FTrailing->Font()->SetColor(static_cast<TColor>(0x808080));
    // Records the looks set above as the starting ones, which streaming compares against. A colour
    // or transparency set after this loop would count as a change by the user.
    for (TCalendarCell* cell : {FDays, static_cast<TCalendarCell*>(FMonths), static_cast<TCalendarCell*>(FWeekDays),
                                FSunday, FToday, FTrailing})
        cell->KeepStartingLook();
    // The same holds for the formats: these calls have to follow SetFormat.
    FMonths->KeepStartingFormat();
    FWeekDays->KeepStartingFormat();

    // Clicked reports a hit as point 0, so the series needs one point, even a null one.
    AddNull();
    SetShowInLegend(false);
    LimitToVisiblePoints = false;
    HasSeriesColor = false;
}

TCalendarSeries::~TCalendarSeries() {
    // Cuts the listener off first, so that no event can reach the series while its parts are
    // deleted below. The cells have no owner and must be deleted here.
    FListener->Series = nullptr;
    if (FParentChart) FParentChart->RemoveListener(FListener);
    delete FDays;
    delete FMonths;
    delete FWeekDays;
    delete FSunday;
    delete FToday;
    delete FTrailing;
    FreeButtons();
    delete FMenu;
    FMenu = nullptr;
}

TCanvas3D* TCalendarSeries::Canvas() const { return FParentChart ? FParentChart->Canvas3D() : nullptr; }

void TCalendarSeries::SetDate(TDateTime Value) {
    // The handler receives Value by reference and runs before FDate changes, so it can still read
    // the old date from the series. The comparison is made again afterwards because the handler
    // may have set Value back to FDate, which ends the call without a repaint.
    if (OnChange && Value != FDate) OnChange(this, Value);
    if (Value == FDate) return;
    FDate = Value;
    Repaint();
}

int TCalendarSeries::Rows() const {
    // Two headers and six weeks. Six are needed when a month of 31 days starts in column 7: day 1
    // fills the first week, days 2 to 29 the next four, and 30 and 31 fall in the sixth.
    int rows = 8;
    if (!FWeekDays->Visible()) --rows;
    if (!FMonths->Visible()) --rows;
    return rows;
}

// Gives the pixel of a column boundary, 0 being the left edge and 7 the right; fractions fall
// inside a column. Each boundary is rounded from the full size, so errors do not add up: an axis
// of 100 pixels gives 0, 14, 29, 43, 57, 71, 86 and 100. Without an axis the result is 0.
int TCalendarSeries::XCell(double X) const {
    TChartAxis* axis = GetHorizAxis();
    if (!axis) return 0;
    return static_cast<int>(Round(axis->IAxisSize() * X / 7.0)) + axis->StartPos();
}

int TCalendarSeries::YCell(double Y) const {
    TChartAxis* axis = GetVertAxis();
    if (!axis) return 0;
    // Dividing by Rows() lets the other rows grow when a header is hidden: on an axis of 800
    // pixels they go from 100 to about 114.
    return axis->StartPos() + static_cast<int>(Round(axis->IAxisSize() * Y / Rows()));
}

TRect TCalendarSeries::RectCell(int Column, int Row) const {
    // Stays one pixel inside the cell's boundaries, which is where the grid lines are drawn. With
    // boundaries at 220 and 320 the cell runs from 221 to 319.
    return TRect(XCell(Column - 1) + 1, YCell(Row - 1) + 1, XCell(Column) - 1, YCell(Row) - 1);
}

// Centres the text on the cell by way of the half steps. The caller must already have set the
// font, since its height is measured here, and centred alignment, since the x passed is the middle
// of the cell.
void TCalendarSeries::DrawCell(int Column, int Row, const AnsiString& Text) {
    TCanvas3D* canvas = Canvas();
    if (!canvas) return;
    canvas->TextOut3D(XCell(Column - 0.5), YCell(Row - 0.5) - canvas->GetFontHeight() / 2, StartZ, Text);
}

// The area below the visible headers. With both shown on an axis of 800 pixels the top moves down
// by 200, to where row 3 starts.
TRect TCalendarSeries::SeriesRect() const {
    TChartAxis* h = GetHorizAxis();
    TChartAxis* v = GetVertAxis();
    if (!h || !v) return TRect();
    TRect r(h->StartPos(), v->StartPos(), h->EndPos(), v->EndPos());
    const int header = static_cast<int>(Round(v->IAxisSize() / 8.0));
    if (FWeekDays->Visible()) r.Top += header;
    if (FMonths->Visible()) r.Top += header;
    return r;
}

int TCalendarSeries::Clicked(int X, int Y) {
    const TRect r = SeriesRect();
    // 0 is the index of the single point added by the constructor, -1 means no hit. An inactive
    // series is not hit at all.
    return Active() && Inside(r, X, Y) ? 0 : -1;
}

void TCalendarSeries::RecalcFirstDay() {
    Word y, m, d;
    DecodeDate(FDate, y, m, d);
    const int w = DayOfTheWeek(EncodeDate(y, m, 1));  // Monday = 1 .. Sunday = 7
    // Counts the columns between the start of the week and the first of the month. With weeks
    // starting on Sunday (6), a month starting on Monday (1) gives (1 - 6 + 6) % 7 + 1 = 2, and
    // one starting on Sunday (7) gives 1. FirstDayOfWeek is a public field, so the second modulo
    // keeps the column within 1 to 7 even if a larger number makes the sum negative.
    FFirstColumn = ((w - FirstDayOfWeek + 6) % 7 + 7) % 7 + 1;
    // The first week comes below both headers, and moves up one row for each that is hidden.
    FFirstRow = 3;
    if (!FWeekDays->Visible()) --FFirstRow;
    if (!FMonths->Visible()) --FFirstRow;
}

// Draws one cell: its shape first, then the text on top. A hidden look draws nothing, so the place
// stays empty.
void TCalendarSeries::DrawLook(TCalendarCell* Look, int Column, int Row, const AnsiString& Text) {
    if (!Look->Visible()) return;
    TCanvas3D* canvas = Canvas();
    if (!canvas) return;
    TRect r = RectCell(Column, Row);
    // Makes room for the shadow and gives back the pixel that RectCell took off. If RectCell ends
    // at 319, the shape ends at 320 without a shadow and at 317 with one of 3.
    r.Right -= ShadowH(Look) - 1;
    r.Bottom -= ShadowV(Look) - 1;
    Look->DrawRectRotated(r, 0, StartZ);
    // One look serves many cells, so this ends up as the bounds of the last cell drawn with it.
    Look->ShapeBounds = r;
    canvas->AssignFont(Look->Font());
    canvas->SetTextAlign(TA_CENTER);
    canvas->SetBackMode(cbmTransparent);
    DrawCell(Column, Row, Text);
}

void TCalendarSeries::DrawAllValues() {
    TChartSeries::DrawAllValues();
    TCanvas3D* canvas = Canvas();
    if (!canvas) return;
    Word year, month, day;
    DecodeDate(FDate, year, month, day);
    // Cleared on each drawing and set again only with the title, so that CheckClick does not rely
    // on title bounds that were never drawn.
    FTitleDrawn = false;

    if (FWeekDays->Visible()) {
        const int row = FMonths->Visible() ? 2 : 1;
        // 1 January 1899 was a Sunday, so day i + FirstDayOfWeek + 1 of that month has the weekday
        // of column i. With Monday as 0, column 1 takes 2 January, a Monday; with Sunday as 6 it
        // takes 8 January, a Sunday. The largest day used is 14.
        for (int i = 1; i <= 7; ++i)
            DrawLook(FWeekDays, i, row, FWeekDays->DateText(EncodeDate(1899, 1, static_cast<Word>(i + FirstDayOfWeek + 1))));
    }
    if (FMonths->Visible()) {
        const TRect s = SeriesRect();
        // Only the sides come from SeriesRect, whose top lies below the headers. The title takes
        // the first row across the full width.
        TRect r(s.Left, YCell(0) - 1, s.Right, YCell(1) - 1);
        r.Right -= ShadowH(FMonths) - 1;
        r.Bottom -= ShadowV(FMonths) - 1;
        FMonths->DrawRectRotated(r, 0, StartZ);
        FMonths->ShapeBounds = r;
        FTitleDrawn = true;
        canvas->AssignFont(FMonths->Font());
        canvas->SetTextAlign(TA_CENTER);
        canvas->SetBackMode(cbmTransparent);
        // Column 4 is the middle one of seven, so the text is centred over the whole calendar.
        DrawCell(4, 1, FMonths->DateText(FDate));
    }

    // Needed before any day is placed: the date or the visibility of a header may have changed
    // since the last call.
    RecalcFirstDay();
    int column = FFirstColumn, row = FFirstRow;
    if (FTrailing->Visible() && column > 1) {
        const Word pm = month == 1 ? 12 : month - 1;
        const Word py = month == 1 ? year - 1 : year;
        const int last = DaysInAMonth(py, pm);
        // Fills the first week with the end of the previous month. March 2024 starts on a Friday,
        // column 5 in weeks from Monday, and February had 29 days: columns 1 to 4 show 29 - 3 = 26
        // up to 29.
        for (int c = 1; c < column; ++c) DrawLook(FTrailing, c, row, IntToStr(last - (column - 1 - c)));
    }
    const int length = DaysInAMonth(year, month);
    for (int d = 1; d <= length; ++d) {
        TCalendarCell* look = FDays;
        // A hidden Today look gives the day the look it would have had; a
        // hidden Sunday look leaves the Sundays empty, as any hidden look.
        if (d == day && FToday->Visible())
            look = FToday;
        else if (DayOfTheWeek(EncodeDate(year, month, static_cast<Word>(d))) == 7)
            look = FSunday;
        DrawLook(look, column, row, IntToStr(d));
        if (++column > 7) {
            column = 1;
            ++row;
        }
    }
    // Column and row carry on from the last day of the month, and next month's days fill the grid
    // to its end. In March 2024 with weeks from Monday, the 31st closes the fifth week, so 1 to 7
    // April take the sixth.
    if (FTrailing->Visible())
        for (int next = 1; row <= Rows(); ++next) {
            DrawLook(FTrailing, column, row, IntToStr(next));
            if (++column > 7) {
                column = 1;
                ++row;
            }
        }

    // The grid comes last so that its lines lie over the cells. The vertical lines start below the
    // headers, leaving the title and weekday rows undivided.
    if (Pen()->Visible()) {
        TChartAxis* h = GetHorizAxis();
        TChartAxis* v = GetVertAxis();
        canvas->AssignVisiblePen(Pen());
        int headers = 0;
        if (FWeekDays->Visible()) ++headers;
        if (FMonths->Visible()) ++headers;
        for (int i = 0; i <= 7; ++i) canvas->VertLine3D(XCell(i), YCell(headers), v->EndPos(), StartZ);
        for (int j = headers; j <= Rows(); ++j) canvas->HorizLine3D(h->StartPos(), h->EndPos(), YCell(j), StartZ);
    }
}

// --- months and clicks ---------------------------------------------------------

void TCalendarSeries::NextMonth() { SetDate(IncMonth(FDate, 1)); }
// IncMonth shortens the day to fit the month, so stepping is not always reversible: 31 March goes
// forward to 30 April and back to 30 March.
void TCalendarSeries::PreviousMonth() { SetDate(IncMonth(FDate, -1)); }

Word TCalendarSeries::Month() const {
    Word y, m, d;
    DecodeDate(FDate, y, m, d);
    return m;
}

void TCalendarSeries::MonthClick(TObject* Sender) {
    // Without a chart FNextButton is null, and a null Sender would match it; the first test sends
    // that case to PreviousMonth, as it does every other sender.
    if (Sender && Sender == FNextButton)
        NextMonth();
    else
        PreviousMonth();
}

TPopupMenu* TCalendarSeries::GetPopupMenu() {
    // Built on first use, then kept until the destructor. The items must stay in calendar order,
    // because ChangeMonthMenu reads the month from an item's position.
    if (!FMenu) {
        FMenu = new TPopupMenu(this);
        for (int t = 0; t < 12; ++t) {
            auto* item = new TMenuItem(FMenu);
            item->SetCaption(FormatSettings.LongMonthNames[t]);
            item->OnClick = TNotifyEvent(this, &TCalendarSeries::ChangeMonthMenu);
            FMenu->Items()->Add(item);
        }
    }
    return FMenu;
}

void TCalendarSeries::ChangeMonthMenu(TObject* Sender) {
    auto* item = dynamic_cast<TMenuItem*>(Sender);
    if (!item) return;
    const int k = item->MenuIndex();
    if (k < 0 || k > 11) return;
    Word y, m, d;
    DecodeDate(FDate, y, m, d);
    const Word month = static_cast<Word>(k + 1);
    const Word length = DaysInAMonth(y, month);
    // The year stays and the day is cut to the month's length: from 31 January, choosing February
    // gives 28 or 29. EncodeDate is thus never asked for a day that does not exist.
    SetDate(EncodeDate(y, month, d > length ? length : d));
}

// Reverses the layout of DrawAllValues. It returns false only for a point outside the calendar or
// cells without size. A header, or a place left empty by a hidden Trailing look, returns true with
// the current date, which SetDate then ignores if it is unchanged.
bool TCalendarSeries::ClickedDate(int X, int Y, TDateTime& Value) {
    if (Clicked(X, Y) != 0) return false;
    TChartAxis* h = GetHorizAxis();
    TChartAxis* v = GetVertAxis();
    const double cw = h->IAxisSize() / 7.0, rh = v->IAxisSize() / static_cast<double>(Rows());
    if (cw <= 0 || rh <= 0) return false;
    // Counts whole cells from the edge: with a start of 20 and cells 100 wide, X = 345 gives 3.25,
    // so column 4.
    const int column = static_cast<int>(std::trunc((X - h->StartPos()) / cw)) + 1;
    const int row = static_cast<int>(std::trunc((Y - v->StartPos()) / rh)) + 1;
    // Brings the first cell up to date with FDate and the visible headers; all comparisons below
    // depend on it.
    RecalcFirstDay();
    Word year, month, day;
    DecodeDate(FDate, year, month, day);
    int y = year, m = month, d = day;
    if (row < FFirstRow) {
        Value = FDate;
        return true;
    }
    if (row == FFirstRow && column < FFirstColumn) {
        if (!FTrailing->Visible()) {
            Value = FDate;
            return true;
        }
        if (--m < 1) {
            m = 12;
            --y;
        }
        // The counterpart of the leading days in the drawing. In March 2024, with the first in
        // column 5, column 2 gives 2 + 29 + 1 - 5 = 27 February.
        d = column + DaysInAMonth(static_cast<Word>(y), static_cast<Word>(m)) + 1 - FFirstColumn;
    } else if (row == FFirstRow) {
        d = column + 1 - FFirstColumn;
    } else {
        // With the first in column 5, column 1 one row lower gives 1 + 7 - 5 + 1 = 4. Five rows
        // lower it gives 32, which in a month of 31 days becomes the 1st of the next.
        d = column + 7 * (row - FFirstRow) - FFirstColumn + 1;
        const int length = DaysInAMonth(year, month);
        if (d > length) {
            if (!FTrailing->Visible()) {
                Value = FDate;
                return true;
            }
            if (++m > 12) {
                m = 1;
                ++y;
            }
            d -= length;
        }
    }
    // The result is a whole day; a time of day held in FDate is not carried over.
    Value = EncodeDate(static_cast<Word>(y), static_cast<Word>(m), static_cast<Word>(d));
    return true;
}

void TCalendarSeries::CheckClick(int X, int Y) {
    // The title is tested before the days, against the bounds it was last drawn with. The menu
    // needs screen coordinates, so the chart converts the point.
    if (FTitleDrawn && FMonths->Visible() && Inside(FMonths->ShapeBounds, X, Y)) {
        const TPoint p = FParentChart ? FParentChart->ClientToScreen(TPoint(X, Y)) : TPoint(X, Y);
        GetPopupMenu()->Popup(p.x, p.y);
        return;
    }
    TDateTime value = 0;
    if (ClickedDate(X, Y, value)) SetDate(value);
}

void TCalendarSeries::PlotEvent(TPlotEvent* Event) {
    // An event that is not a mouse event gives null here and is ignored; only a left button press
    // counts as a click.
    auto* mouse = dynamic_cast<TPlotMouseEvent*>(Event);
    if (mouse && mouse->Event == meDown && mouse->Button == mbLeft) CheckClick(mouse->X, mouse->Y);
}

// --- chart, buttons and gallery ------------------------------------------------

TSpeedButton* TCalendarSeries::CreateButton(TCustomAxisPanel* Chart, int Left, const AnsiString& Caption) {
    // The series owns the button while the chart displays it, so Notification hears of its removal
    // and FreeButtons may delete it.
    auto* b = new TSpeedButton(this);
    b->SetFlat(true);
    b->SetParent(Chart);
    b->SetLeft(Left);
    b->SetTop(6);
    b->SetCaption(Caption);
    b->OnClick = TNotifyEvent(this, &TCalendarSeries::MonthClick);
    return b;
}

void TCalendarSeries::FreeButtons() {
    // The pointers are cleared because the visibility methods and a later FreeButtons call test
    // them.
    delete FNextButton;
    FNextButton = nullptr;
    delete FPreviousButton;
    FPreviousButton = nullptr;
}

void TCalendarSeries::Notification(TComponent* AComponent, TOperation Operation) {
    TChartSeries::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // A button destroyed from elsewhere must be forgotten, or FreeButtons would delete it a second
    // time.
    if (AComponent == FNextButton) FNextButton = nullptr;
    if (AComponent == FPreviousButton) FPreviousButton = nullptr;
}

void TCalendarSeries::SetParentChart(TCustomAxisPanel* Value) {
    // Leaves the old chart while FParentChart still points to it, before the base class takes the
    // new one.
    if (FParentChart) FParentChart->RemoveListener(FListener);
    TChartSeries::SetParentChart(Value);
    // During destruction the cells and buttons are left to the destructor, and no new ones are
    // made.
    if (IsDestroying()) return;
    for (TCalendarCell* cell : {FDays, static_cast<TCalendarCell*>(FMonths), static_cast<TCalendarCell*>(FWeekDays),
                                FSunday, FToday, FTrailing})
        cell->SetParent(Value);
    FreeButtons();
    // Only a chart gives the buttons a place: without one none are made.
    if (!Value) return;
    Value->Listeners()->Add(FListener);
    FNextButton = CreateButton(Value, 30, ">");
    FPreviousButton = CreateButton(Value, 6, "<");
    // New buttons start visible, so the stored flags are brought in line with them. An inactive
    // series then hides the buttons themselves and leaves the flags as they are.
    FNextVisible = FPreviousVisible = true;
    if (!Active()) {
        FNextButton->SetVisible(false);
        FPreviousButton->SetVisible(false);
    }
}

// An existing button is the authority; the flag answers only while there is none.
bool TCalendarSeries::GetNextVisible() const { return FNextButton ? FNextButton->Visible() : FNextVisible; }
void TCalendarSeries::SetNextVisible(bool Value) {
    FNextVisible = Value;
    if (FNextButton) FNextButton->SetVisible(Value);
}
bool TCalendarSeries::GetPreviousVisible() const {
    return FPreviousButton ? FPreviousButton->Visible() : FPreviousVisible;
}
void TCalendarSeries::SetPreviousVisible(bool Value) {
    FPreviousVisible = Value;
    if (FPreviousButton) FPreviousButton->SetVisible(Value);
}

void TCalendarSeries::SetActive(bool Value) {
    TChartSeries::SetActive(Value);
    if (FNextButton) FNextButton->SetVisible(Value);
    if (FPreviousButton) FPreviousButton->SetVisible(Value);
}

void TCalendarSeries::PrepareForGallery(bool IsEnabled) {
    TChartSeries::PrepareForGallery(IsEnabled);
    Pen()->SetVisible(false);
    FDays->Font()->SetSize(6);
    FSunday->Font()->SetSize(6);
    FToday->Font()->SetSize(6);
    FWeekDays->Font()->SetSize(5);
    FWeekDays->SetShadowSize(0);
    // Hiding the title takes a row out of Rows(), which leaves more height for the days in the
    // small gallery picture.
    FMonths->SetVisible(false);
    FTrailing->SetVisible(false);
    SetNextVisible(false);
    SetPreviousVisible(false);
}

void PlotCalendarInitialization() {
    RegisterPlotSeries(TCalendarSeries::StaticClass(), &PlotMsg_CalendarSeries, &PlotMsg_GallerySamples, 1);
}
// Undoes the gallery entry made by PlotCalendarInitialization; the registration for streaming is
// not touched here.
void PlotCalendarFinalization() { UnRegisterPlotSeries({TCalendarSeries::StaticClass()}); }
