// KwPopups: the library's drop-down pieces: the popup host (a panel whose
// controls drop down under another control in a window that never takes the
// activation, while a private loop waits for a pick or a dismissal), and the
// lenient date and time text parsers that the date and time edit uses.
#pragma once

#include "controls/KwPanel.h"

#include <memory>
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

    TNotifyEvent OnPopup;
    TNotifyEvent OnClose;

protected:
    virtual void DoPopup() { OnPopup(this); }
    virtual void DoClose() { OnClose(this); }
    void DestroyWnd() override;

private:
    friend class TKwPopup;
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
    bool IsTopLevelWindow() const override { return true; }

private:
    void RunLoop();
    void CleanUp();
    TKwPopupPanel* FPanel;
    TControl* FControl = nullptr;
    TWinControl* FKeyboardTarget = nullptr;
    bool FCancelled = true;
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
class TKwClockFaceColors : public TPersistent {
    KW_CLASS(TKwClockFaceColors, TPersistent)
public:
    explicit TKwClockFaceColors(TControl* Owner = nullptr) : FOwner(Owner) {}
    void Assign(TPersistent* Source) override;
    TColor GetColor(int Index) const { return Index >= 0 && Index < 5 ? FColors[Index] : clNone; }
    void SetColor(int Index, TColor Value);
    TColor Face() const { return FColors[0]; }
    TColor Hands() const { return FColors[1]; }
    TColor Numbers() const { return FColors[2]; }
    TColor HourTicks() const { return FColors[3]; }
    TColor MinuteTicks() const { return FColors[4]; }

private:
    TControl* FOwner;
    TColor FColors[5] = {clBtnFace, clWindowText, clWindowText, clBtnShadow, clWindowText};
};

class TKwTimePicker : public TKwCustomPanel {
    KW_CLASS(TKwTimePicker, TKwCustomPanel)
public:
    explicit TKwTimePicker(TComponent* AOwner);
    ~TKwTimePicker() override;

    void AdjustClientRect(TRect& Rect) override;
    void Dispatch(TMessage& Message) override;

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

    AnsiString TimeFormat;
    bool ShowTime() const { return FShowTime; }
    void SetShowTime(bool v);
    bool ShowSetButton() const { return FShowSetButton; }
    void SetShowSetButton(bool v);
    AnsiString CaptionAM;
    AnsiString CaptionPM;
    AnsiString CaptionSet;
    bool RestrictMinutes = false;
    int RestrictMinutesBy() const { return FRestrictMinutesBy; }
    // A step below 1 would divide by zero when snapping: it is taken as 1.
    void SetRestrictMinutesBy(int v) { FRestrictMinutesBy = v < 1 ? 1 : v; }
    bool ShowHowToUseHint = true;
    AnsiString HowToUseMsg;
    TColor ButtonColor = clBtnFace;
    TColor ButtonFontColor = clWindowText;
    TKwClockFaceColors* ClockFaceColors() const { return FColors.get(); }
    void SetClockFaceColors(TKwClockFaceColors* v) { FColors->Assign(v); }
    bool ThemeAware = true;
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
    virtual void DrawClock(TRect Rect, TPoint Centre, int Radius);
    virtual void Changed() { OnChange(this); }
    virtual void SetBtnClick() { OnSetBtnClick(this); }

private:
    int Hours() const;
    int Minutes() const;
    AnsiString AMText() const { return CaptionAM.IsEmpty() ? AnsiString("AM") : CaptionAM; }
    AnsiString PMText() const { return CaptionPM.IsEmpty() ? AnsiString("PM") : CaptionPM; }
    AnsiString SetText() const { return CaptionSet.IsEmpty() ? AnsiString("Set") : CaptionSet; }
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
};
