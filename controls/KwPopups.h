// KwPopups: the library's drop-down pieces: the popup host (a panel whose
// controls drop down under another control in a window that never takes the
// activation, while a private loop waits for a pick or a dismissal), and the
// lenient date and time text parsers that the date and time edit uses.
#pragma once

#include "controls/KwPanel.h"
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
