// KwPopups: the library's drop-down pieces: the popup host (a panel whose
// controls drop down under another control in a window that never takes the
// activation, while a private loop waits for a pick or a dismissal), the
// lenient date and time text parsers that the date and time edit uses, the
// month calendar and the clock-face time picker, and the edits that drop
// them down: the colour edit and the date and time edit.
#pragma once

#include "controls/KwEdit.h"
#include "controls/KwPanel.h"
#include "controls/KwSpin.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/win/DialogService.h"
#include "platform/win/HintWindow.h"
#include "platform/win/Menus.h"

#include <array>
#include <initializer_list>
#include <memory>
#include <vector>
#include <utility>
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/System.h"

// Posted to a drop-down window to end it; the window frees itself on it.
constexpr UINT CM_KWPOPUPCLOSE = 9251;

class TKwCustomPopup : public TKwCustomPanel {
    KW_CLASS(TKwCustomPopup, TKwCustomPanel)
public:
    explicit TKwCustomPopup(TComponent* AOwner);
    void AdjustClientRect(TRect& Rect) override;

protected:
    void AlignControls(TControl* AControl, TRect& Rect) override;
};

class TKwPopup;

class TKwPopupPanel : public TKwCustomPopup {
    KW_CLASS(TKwPopupPanel, TKwCustomPopup)
public:
    explicit TKwPopupPanel(TComponent* AOwner);
    ~TKwPopupPanel() override;

    // True when a shown control closed the drop-down (Close), false when it
    // was dismissed, and false at once while a drop-down is already up.
    bool Popup(TControl* Control) { return Popup(Control, -1, -1); }
    bool Popup(TControl* Control, int X, int Y);
    void Close(TObject* Sender = nullptr);
    bool GetActive() const { return FPopupWindow != nullptr; }
    TKwPopup* PopupWindow() const { return FPopupWindow; }
    TControl* PopupControl() const { return FPopupControl; }
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // Stored with the form for the other system's 3D look; it changes nothing here.
    bool ParentCtl3D = true;

    TNotifyEvent OnPopup;
    TNotifyEvent OnClose;

protected:
    virtual void DoPopup() { OnPopup(this); }
    virtual void DoClose() { OnClose(this); }
    void DestroyWnd() override;

private:
    friend class TKwPopup;
    void SizeToControls();
    TControl* FPopupControl = nullptr;
    TKwPopup* FPopupWindow = nullptr;
    bool FControlGone = false;
};

class TKwPopup : public TKwCustomPopup {
    KW_CLASS(TKwPopup, TKwCustomPopup)
public:
    explicit TKwPopup(TComponent* AOwner);

    bool Popup(TControl* Control, TAlignment Alignment, int X, int Y);
    void Close();
    void Cancel();
    static void MoveControls(TWinControl* Source, TWinControl* Dest);
    bool IsPopupWindow(HWND Handle);
    void WndProc(TMessage& Message) override;
    TWinControl* KeyboardTarget() const { return FKeyboardTarget; }

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    bool IsTopLevelWindow() const override { return true; }

private:
    void RunLoop();
    void CleanUp();
    bool PointerOverDropDown();
    bool ActivationMovedAway(HWND ActiveAtStart);
    TKwPopupPanel* FPanel;
    TControl* FControl = nullptr;
    TWinControl* FKeyboardTarget = nullptr;
    bool FCancelled = true;
    bool FLooping = false;
    bool FCloseArrived = false;
    bool FClosePosted = false;   // a close message is on its way to the window
};

// A date from what a user typed: any separators, day and month without
// separators ("0312"), month names, a number above 12 taken as the day,
// missing parts taken from today. An empty text is the date 0. False (with
// Value 0) when the text names no existing date.
bool StrToDateEx(const AnsiString& S, TDateTime& Value);

// A time of day from what a user typed: any separators, "1230", 12-hour
// input with AM/PM markers; out-of-range parts are folded. False (with Value
// 0) when the text holds no number at all, so midnight and a failure differ.
bool StrToTimeEx(const AnsiString& S, TDateTime& Value);
// The same as a value alone: 0 for a text that is no time.
TDateTime StrToTimeEx(const AnsiString& S);

// ---------------------------------------------------------------------------
// The time picker: a clock face on which the left button picks the hour and
// the right button the minute, with AM/PM choices and an optional Set button.
// The colours of a control's parts, one published property each; a change
// repaints the control that owns them.
class TKwPartColors : public TPersistent {
    KW_CLASS(TKwPartColors, TPersistent)
public:
    // Takes the colours of a set of the same class.
    void Assign(TPersistent* Source) override;
    // clNone outside the set.
    TColor GetColor(int Index) const;
    void SetColor(int Index, TColor Value);

protected:
    TKwPartColors(TControl* Owner, std::vector<TColor> Defaults) : FOwner(Owner), FColors(std::move(Defaults)) {}
    // Publishes colour I as Names[I] with the default Defaults[I].
    template <class T, std::size_t N, std::size_t... I>
    static void DescribeColors(TClassBuilder<T>& c, const char* const (&Names)[N], const TColor (&Defaults)[N],
                               std::index_sequence<I...>) {
        // One accessor pair per index: the property table takes plain functions.
        (c.Property(Names[I], [](const T& t) { return t.GetColor(static_cast<int>(I)); },
                    [](T& t, TColor v) { t.SetColor(static_cast<int>(I), v); })
             .Default(Defaults[I]),
         ...);
    }

private:
    TControl* FOwner;
    std::vector<TColor> FColors;
};

class TKwClockFaceColors : public TKwPartColors {
    KW_CLASS(TKwClockFaceColors, TKwPartColors)
public:
    explicit TKwClockFaceColors(TControl* Owner = nullptr);
    TColor Face() const { return GetColor(0); }
    TColor Hands() const { return GetColor(1); }
    TColor Numbers() const { return GetColor(2); }
    TColor HourTicks() const { return GetColor(3); }
    TColor MinuteTicks() const { return GetColor(4); }
};

class TKwTimePicker : public TKwCustomPanel {
    KW_CLASS(TKwTimePicker, TKwCustomPanel)
public:
    explicit TKwTimePicker(TComponent* AOwner);
    ~TKwTimePicker() override;

    void AdjustClientRect(TRect& Rect) override;
    void Dispatch(TMessage& Message) override;
    // The automatic size, or at least it when AutoSize is off.
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

    TDateTime Time() const { return FTime; }
    // Whole minutes; a time that shows the same minute changes nothing.
    virtual void SetTime(TDateTime T);
    void SetHour(int H);
    void SetMinutes(int M);
    void ChangeToAM();
    void ChangeToPM();
    void AdjustHour(int N);
    void AdjustMinute(int N);
    void Clear() { SetTime(0); }
    bool IsClear() const { return FTime == 0; }
    bool PM() const { return FPM; }
    int GetHourFromXY(int X, int Y) const;
    int GetMinuteFromXY(int X, int Y, bool Restrict) const;
    void CalcRects();
    TRect FaceRect() const { return FFaceRect; }
    TPoint Centre() const { return FCentre; }
    int Radius() const { return FRadius; }
    TRect AMRect() const { return FAMRect; }
    TRect PMRect() const { return FPMRect; }
    TRect SetRect() const { return FSetRect; }

    // The format of the time shown above the face ("h:mm ampm" when empty).
    const AnsiString& TimeFormat() const { return FTimeFormat; }
    virtual void SetFormat(const AnsiString& Value);
    bool ShowTime() const { return FShowTime; }
    void SetShowTime(bool v);
    bool ShowSetButton() const { return FShowSetButton; }
    void SetShowSetButton(bool v);
    // Empty captions stand for "AM", "PM" and "Set"; a new caption sizes the picker again.
    const AnsiString& CaptionAM() const { return FCaptionAM; }
    virtual void SetCaptionAM(const AnsiString& Value) { SetCaption(FCaptionAM, Value); }
    const AnsiString& CaptionPM() const { return FCaptionPM; }
    virtual void SetCaptionPM(const AnsiString& Value) { SetCaption(FCaptionPM, Value); }
    const AnsiString& CaptionSet() const { return FCaptionSet; }
    virtual void SetCaptionSet(const AnsiString& Value) { SetCaption(FCaptionSet, Value); }
    bool RestrictMinutes = false;
    int RestrictMinutesBy() const { return FRestrictMinutesBy; }
    // A step below 1 would divide by zero when snapping: it is taken as 1.
    void SetRestrictMinutesBy(int v) { FRestrictMinutesBy = v < 1 ? 1 : v; }
    // The usage hint shown under the picker while the pointer is over the face.
    bool ShowHowToUseHint = true;
    AnsiString HowToUseMsg;
    // The usage hint's text: HowToUseMsg, or the standard one for RestrictMinutesBy.
    AnsiString HowToUseText() const;
    THintWindow* HowToUseWindow() const { return FHintWindow; }
    TTimer* HintCheckTimer() const { return FHintTimer; }
    TColor ButtonColor() const { return FButtonColor; }
    virtual void SetButtonColor(TColor Value);
    TColor ButtonFontColor() const { return FButtonFontColor; }
    virtual void SetButtonFontColor(TColor Value);
    TKwClockFaceColors* ClockFaceColors() const { return FColors.get(); }
    void SetClockFaceColors(TKwClockFaceColors* v) { FColors->Assign(v); }
    bool ThemeAware() const { return FThemeAware; }
    virtual void SetThemeAware(bool Value);
    bool IsPopup = false;
    TNotifyEvent OnChange;
    TNotifyEvent OnSetBtnClick;
    TNotifyEvent OnSetTime;

protected:
    void Paint() override;
    bool CanAutoSize(int& NewWidth, int& NewHeight) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    // The face's rim shows the focus: repainted as it comes and goes.
    void DoEnter() override;
    void DoExit() override;
    virtual void DrawClock(TRect Rect, TPoint Centre, int Radius);
    void Changed() override { OnChange(this); }
    virtual void SetBtnClick() { OnSetBtnClick(this); }
    // Shows the usage hint while (X, Y) lies in the face, else takes it away.
    void DoHint(int X, int Y);

private:
    void ReleaseHint();
    void CheckHintWindowHandler(TObject* Sender);
    int Hours() const;
    int Minutes() const;
    AnsiString AMText() const { return FCaptionAM.IsEmpty() ? AnsiString("AM") : FCaptionAM; }
    AnsiString PMText() const { return FCaptionPM.IsEmpty() ? AnsiString("PM") : FCaptionPM; }
    AnsiString SetText() const { return FCaptionSet.IsEmpty() ? AnsiString("Set") : FCaptionSet; }
    void SetCaption(AnsiString& Field, const AnsiString& Value);
    AnsiString FTimeFormat;
    AnsiString FCaptionAM;
    AnsiString FCaptionPM;
    AnsiString FCaptionSet;
    bool InFace(int X, int Y) const;

    std::unique_ptr<TKwClockFaceColors> FColors;
    TDateTime FTime = 0;
    bool FPM = false;
    bool FShowTime = true;
    bool FShowSetButton = false;
    int FRestrictMinutesBy = 5;
    TRect FTimeRect, FFaceRect, FAMRect, FPMRect, FSetRect;
    TPoint FCentre;
    int FRadius = 0;
    bool FAMPressed = false, FPMPressed = false, FSetPressed = false;
    bool FDragging = false, FLeftDown = false, FRightDown = false;
    int FLastMinute = 0;
    TColor FButtonColor = clBtnFace;
    TColor FButtonFontColor = clWindowText;
    bool FThemeAware = true;
    THintWindow* FHintWindow = nullptr;
    TTimer* FHintTimer = nullptr;
};

// ---------------------------------------------------------------------------
// The month calendar: a header with month, year and arrows, weekday names,
// optional week numbers, six weeks of days and Today and Clear buttons.

enum TKwCalendarElement : std::uint8_t {
    ceYear, ceMonth, ceArrows, ceWeekNumbers, ceDaysOfWeek, ceFillDays, ceTodayButton, ceClearButton
};
KW_ENUM_INFO(TKwCalendarElement, ceYear, ceMonth, ceArrows, ceWeekNumbers, ceDaysOfWeek, ceFillDays, ceTodayButton,
             ceClearButton)
using TKwCalendarElements = TSet<TKwCalendarElement>;
inline const TKwCalendarElements DefaultCalendarElements{ceYear,      ceMonth,    ceArrows,      ceDaysOfWeek,
                                                         ceFillDays, ceTodayButton, ceClearButton};

enum TKwFirstDayOfWeek : std::uint8_t {
    fdowMonday, fdowTuesday, fdowWednesday, fdowThursday, fdowFriday, fdowSaturday, fdowSunday, fdowLocale
};
KW_ENUM_INFO(TKwFirstDayOfWeek, fdowMonday, fdowTuesday, fdowWednesday, fdowThursday, fdowFriday, fdowSaturday,
             fdowSunday, fdowLocale)

// caFillDays has no rectangle: it stands for no area at all.
enum TKwCalendarArea : std::uint8_t {
    caYear, caMonth, caLeftArrow, caRightArrow, caWeekNumbers, caDays, caDaysOfWeek, caFillDays, caTodayButton,
    caClearButton
};
using TKwCalendarAreas = std::array<TRect, 10>;

using TKwGetBoldDaysEvent = TClosure<TObject* /*Sender*/, Word /*Year*/, Word /*Month*/, Cardinal& /*Bitmask*/>;
using TKwGetDayFormatEvent =
    TClosure<TObject* /*Sender*/, TDateTime /*DayDate*/, Word /*Year*/, Word /*Month*/, Word /*Day*/,
             TColor& /*DayColor*/, TColor& /*DayFontColor*/, TFontStyles& /*DayFontStyle*/>;
using TKwGetWeekNumberEvent = TClosure<TObject* /*Sender*/, TDateTime /*WeekDate*/, int& /*WeekNumber*/>;
using TKwViewDateChangeEvent = TClosure<TObject* /*Sender*/, TDateTime /*ViewDate*/>;
using TKwCalendarTodayEvent = TClosure<TObject* /*Sender*/, bool& /*AllowChange*/>;
using TKwCalendarClearEvent = TClosure<TObject* /*Sender*/, bool& /*AllowClear*/>;

class EKwCalendarError : public Exception {
public:
    using Exception::Exception;
};

// A mask with bit d - 1 set for every day d from 1 to 31 (others ignored).
Cardinal DaysToBitmask(std::initializer_list<Byte> Days);

class TKwCalendarColors : public TKwPartColors {
    KW_CLASS(TKwCalendarColors, TKwPartColors)
public:
    explicit TKwCalendarColors(TControl* Owner = nullptr);
    TColor Days() const { return GetColor(0); }
    TColor FillDays() const { return GetColor(1); }
    TColor DaysOfWeek() const { return GetColor(2); }
    TColor Lines() const { return GetColor(3); }
    TColor SelectedDateBack() const { return GetColor(4); }
    TColor SelectedDateFore() const { return GetColor(5); }
    TColor TodaysDateFrame() const { return GetColor(6); }
};

class TKwCalendar;

class TKwYearSpinner : public TKwSpinner {
    KW_CLASS(TKwYearSpinner, TKwSpinner)
public:
    explicit TKwYearSpinner(TComponent* AOwner);
    TKwCalendar* Calendar = nullptr;
    void Dispatch(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void KeyPress(char& Key) override;
};

class TKwCalendar : public TKwCustomPanel {
    KW_CLASS(TKwCalendar, TKwCustomPanel)
public:
    explicit TKwCalendar(TComponent* AOwner);
    ~TKwCalendar() override;

    void AdjustClientRect(TRect& Rect) override;
    void Dispatch(TMessage& Message) override;
    // The automatic size is the size with AutoSize and the least size without.
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

    TDateTime Date() const { return FDate; }
    // Silent: out-of-range dates and the current date change nothing.
    virtual void SetDate(TDateTime D);
    // The writer of Date: out-of-range dates raise EKwCalendarError.
    virtual void SetDateProperty(TDateTime D);
    TDateTime MinDate() const { return FMinDate; }
    virtual void SetMinDate(TDateTime D);
    TDateTime MaxDate() const { return FMaxDate; }
    virtual void SetMaxDate(TDateTime D);
    TKwFirstDayOfWeek FirstDayOfWeek() const { return FFirstDayOfWeek; }
    virtual void SetFirstDayOfWeek(TKwFirstDayOfWeek F);
    TKwCalendarElements Elements() const { return FElements; }
    virtual void SetElements(TKwCalendarElements E);
    bool ShowDays() const { return FShowDays; }
    virtual void SetShowDays(bool V);
    TColor ButtonColor() const { return FButtonColor; }
    virtual void SetButtonColor(TColor V);
    TColor ButtonFontColor() const { return FButtonFontColor; }
    virtual void SetButtonFontColor(TColor V);
    const AnsiString& CaptionTodayBtn() const { return FCaptionTodayBtn; }
    virtual void SetCaptionTodayBtn(const AnsiString& V);
    const AnsiString& CaptionClearBtn() const { return FCaptionClearBtn; }
    virtual void SetCaptionClearBtn(const AnsiString& V);
    TKwCalendarColors* CalendarColors() const { return FColors.get(); }
    virtual void SetCalendarColors(TKwCalendarColors* V) { FColors->Assign(V); }
    bool ThemeAware() const { return FThemeAware; }
    virtual void SetThemeAware(bool V);
    TDateTime ViewDate() const { return FViewDate; }
    virtual void SetViewDate(TDateTime D);
    TDateTime GridStart() const { return FGridStart; }
    int ResolvedFirstDay() const { return FFirstDay; }

    void Clear();
    void Today();
    bool IsClear() const;
    int DateInRange(TDateTime D) const;
    bool ViewMonthInRange(TDateTime D) const;
    TDateTime HitTest(int X, int Y);
    void CalcAreas(TKwCalendarAreas& Areas);
    TKwCalendarArea OverArea() const { return FOverArea; }
    TKwCalendarArea PressedArea() const { return FPressedArea; }
    bool YearSpinnerShown() const { return FYearSpinnerShown; }
    TKwYearSpinner* YearSpinner() const { return FYearSpinner; }
    TPopupMenu* MonthPopupMenu() const { return FMonthMenu; }
    int CellWidth() const { return FCellWidth; }
    int CellHeight() const { return FCellHeight; }
    void HideYearSpinner();

    bool IsPopup = false;
    bool ClearClicked = false;
    // Stored with the form for the other system's 3D look; it changes nothing here.
    bool ParentCtl3D = true;
    TNotifyEvent OnChange;
    TKwGetBoldDaysEvent OnGetBoldDays;
    TKwGetDayFormatEvent OnGetDayFormat;
    TKwGetWeekNumberEvent OnGetWeekNumber;
    TKwViewDateChangeEvent OnViewDateChange;
    TKwCalendarTodayEvent OnToday;
    TKwCalendarClearEvent OnClear;

protected:
    void CreateHandle() override;
    void CreateWnd() override;
    void Paint() override;
    bool CanAutoSize(int& NewWidth, int& NewHeight) override;
    void Click() override;
    void DblClick() override;
    void DoEnter() override;
    void DoExit() override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    virtual void SetOverArea(TKwCalendarArea A);
    virtual void SetPressedArea(TKwCalendarArea A);
    void Changed() override { OnChange(this); }
    virtual void GetBoldDays(Word Year, Word Month, Cardinal& Bitmask);
    virtual bool GetDayFormat(TDateTime DayDate, Word Year, Word Month, Word Day, TColor& DayColor,
                              TColor& DayFontColor, TFontStyles& DayFontStyle);
    virtual void ViewDateChange(TDateTime ViewDate) { OnViewDateChange(this, ViewDate); }
    virtual bool CanClear();
    virtual bool CanGoToToday();

private:
    friend class TKwYearSpinner;
    void AdjustForFont();
    void CalcFontSize();
    void SetRange(TDateTime Min, TDateTime Max);
    void ForcedSetDate(TDateTime D);
    TDateTime InternalHitTest(const TRect& DaysRect, TPoint P);
    void UpdateHighlight(int X, int Y);
    void StartTimer();
    void StopTimer();
    void TimerExpired();
    void ShowYearSpinner();
    void DisplayMonthPopupMenu(int X, int Y);
    void MonthPopupClickHandler(TObject* Sender);
    void YearSpinnerDecrementHandler(TObject* Sender, int Amount);
    void YearSpinnerIncrementHandler(TObject* Sender, int Amount);
    void DrawSeparator(TCanvas* C, int X1, int Y1, int X2, int Y2);
    AnsiString TodayText() const;
    AnsiString ClearText() const;
    TRect AreaRect(TKwCalendarArea A);

    std::unique_ptr<TKwCalendarColors> FColors;
    TDateTime FDate = 0;
    TDateTime FMinDate = 0;
    TDateTime FMaxDate = 0;
    TDateTime FViewDate = 0;
    TDateTime FGridStart = 0;
    TKwFirstDayOfWeek FFirstDayOfWeek = fdowLocale;
    int FFirstDay = 0;
    TKwCalendarElements FElements = DefaultCalendarElements;
    bool FShowDays = true;
    TColor FButtonColor = clBtnFace;
    TColor FButtonFontColor = clWindowText;
    AnsiString FCaptionTodayBtn;
    AnsiString FCaptionClearBtn;
    bool FThemeAware = true;
    TKwCalendarArea FOverArea = caFillDays;
    TKwCalendarArea FPressedArea = caFillDays;
    TRect FPressedRect;
    int FCharWidth = 0;
    int FTextHeight = 0;
    int FTodayWidth = 0;
    int FClearWidth = 0;
    int FCellWidth = 0;
    int FCellHeight = 0;
    bool FForcing = false;
    bool FInvalidClick = false;
    TPopupMenu* FMonthMenu = nullptr;
    TKwYearSpinner* FYearSpinner = nullptr;
    bool FYearSpinnerShown = false;
    int FRepeatCount = 0;
    bool FTimerRunning = false;
};

// The calendar's and the time picker's button face: the library's raised or
// pressed border in the face colour with the caption centred.
void DrawCalendarButtonFace(TCanvas* Canvas, TRect R, const AnsiString& Caption, bool ThemeAware, bool Pressed,
                            bool Flat, TColor FontColor, TColor FaceColor);

// ---------------------------------------------------------------------------
// The colour edit: shows a colour instead of text and picks it from a colour
// picker that drops down under it.

class TKwCustomColors;

class TKwColorEdit : public TKwCustomEdit {
    KW_CLASS(TKwColorEdit, TKwCustomEdit)
public:
    explicit TKwColorEdit(TComponent* AOwner);

    TColor SelectedColor() const { return FSelectedColor; }
    virtual void SetSelectedColor(TColor Value);
    TKwCustomColors* CustomColors() const { return FCustomColors; }
    virtual void SetCustomColors(TKwCustomColors* Value);
    TColor CustomColor = clWhite;
    TColor DefaultColor = clHighlight;
    bool ShowNoColor = false;
    bool ShowCustomColor = false;
    bool ShowDefaultColor = false;
    bool ShowSystemColors = false;
    bool ShowColorHints = true;
    AnsiString NoColorCaption;
    AnsiString CustomColorCaption;
    AnsiString DefaultColorCaption;
    TColorDialogOptions ColorDlgOptions{cdFullOpen};

    void Notification(TComponent* AComponent, TOperation Operation) override;
    void WndProc(TMessage& Message) override;
    void Dispatch(TMessage& Message) override;

protected:
    virtual void DisplayColorPicker();
    void DropDown() override;
    void HideButton() override { SetDropButtonVisible(false); }
    void ShowButton() override { SetDropButtonVisible(true); }

private:
    void PaintColor(TMessage& Message);
    TColor FSelectedColor = clNone;
    TKwCustomColors* FCustomColors = nullptr;
};

// ---------------------------------------------------------------------------
// The date and time edit: a framed edit holding a date or a time of day,
// parsed as typed, stepped by keys, picked from a dropped-down calendar or
// clock face.

enum TKwDTEditType : std::uint8_t { etDate, etTime };
KW_ENUM_INFO(TKwDTEditType, etDate, etTime)

using TKwDateTimeChangeEvent = TClosure<TObject* /*Sender*/, TDateTime /*DateTime*/>;
using TKwInvalidDateEvent =
    TClosure<TObject* /*Sender*/, bool& /*KeepFocused*/, bool& /*KeepInvalidText*/, TDateTime& /*NewDate*/>;

class TKwDateTimeEdit : public TKwCustomEdit {
    KW_CLASS(TKwDateTimeEdit, TKwCustomEdit)
public:
    explicit TKwDateTimeEdit(TComponent* AOwner);
    ~TKwDateTimeEdit() override;

    TKwDTEditType EditType() const { return FEditType; }
    virtual void SetEditType(TKwDTEditType Value);
    TDateTime EditValue() const { return FEditValue; }
    TDateTime ReportedValue() const { return FReportedValue; }
    virtual TDateTime GetDate() const;
    virtual void SetDate(TDateTime D);
    virtual TDateTime GetTime() const;
    virtual void SetTime(TDateTime T);
    bool IsDate() const { return FEditType == etDate; }
    bool IsTime() const { return FEditType == etTime; }
    TDateTime MinDate() const { return FMinDate; }
    virtual void SetMinDate(TDateTime D);
    TDateTime MaxDate() const { return FMaxDate; }
    virtual void SetMaxDate(TDateTime D);
    const AnsiString& Format() const { return FFormat; }
    virtual void SetFormat(const AnsiString& Value);
    TKwCalendarColors* CalendarColors() const { return FCalendarColors.get(); }
    virtual void SetCalendarColors(TKwCalendarColors* Value) { FCalendarColors->Assign(Value); }
    TKwClockFaceColors* ClockFaceColors() const { return FClockFaceColors.get(); }
    virtual void SetClockFaceColors(TKwClockFaceColors* Value) { FClockFaceColors->Assign(Value); }
    // Empties the edit: value 0, nothing entered.
    void Clear();
    static int DaysToBitmask(std::initializer_list<Byte> Days) { return static_cast<int>(::DaysToBitmask(Days)); }

    TKwCalendarElements CalendarElements{ceYear,      ceMonth,       ceArrows,     ceDaysOfWeek,
                                         ceFillDays, ceTodayButton, ceClearButton};
    TKwFirstDayOfWeek FirstDayOfWeek = fdowLocale;
    AnsiString CaptionTodayBtn;
    AnsiString CaptionClearBtn;
    AnsiString CaptionAM;
    AnsiString CaptionPM;
    AnsiString CaptionSet;
    AnsiString HowToUseMsg;
    bool ShowHowToUseHint = true;
    bool RestrictMinutes = false;
    TColor PopupButtonColor = clBtnFace;
    TColor PopupButtonFontColor = clWindowText;
    bool DateEntered = false;
    bool TimeEntered = false;
    TKwDateTimeChangeEvent OnDateTimeChange;
    TKwInvalidDateEvent OnInvalidDate;
    TKwGetBoldDaysEvent OnGetBoldDays;
    TKwGetDayFormatEvent OnGetDayFormat;
    TKwGetWeekNumberEvent OnGetWeekNumber;
    TKwViewDateChangeEvent OnViewDateChange;

    void Dispatch(TMessage& Message) override;

protected:
    virtual void DisplayCalendar();
    virtual void DisplayTimePicker();
    virtual void DateTimeChange() { OnDateTimeChange(this, FEditValue); }
    virtual void InvalidDate(bool& KeepFocused, bool& KeepInvalidText, TDateTime& NewDate) {
        OnInvalidDate(this, KeepFocused, KeepInvalidText, NewDate);
    }
    void HideButton() override { SetDropButtonVisible(false); }
    void ShowButton() override { SetDropButtonVisible(true); }
    void DropDown() override;
    void Change() override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    void DoEnter() override;
    void DoExit() override;

private:
    enum TStep { stYear, stMonth, stDay, stHour, stMinute };
    void CheckChange();
    void ParseTypedText();
    void UpdateText();
    void Reformat();
    void ApplyRange();
    void Step(TStep Kind, int Amount);
    AnsiString ShownFormat() const;

    TKwDTEditType FEditType = etDate;
    TDateTime FEditValue = 0;
    TDateTime FReportedValue = 0;
    TDateTime FMinDate = 0;
    TDateTime FMaxDate = 0;
    AnsiString FFormat;
    std::unique_ptr<TKwCalendarColors> FCalendarColors;
    std::unique_ptr<TKwClockFaceColors> FClockFaceColors;
    bool FTextUpdating = false;
    bool FDateBeingSet = false;
    bool FTimeBeingSet = false;
    bool FDateFromCalendar = false;
    bool FTimeFromPicker = false;
    bool FExitGuard = false;
};

