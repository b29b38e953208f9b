// Forms: forms (top-level windows, or children of a panel), read from their
// text form resources; the application object with its message loop, modal
// loops, exception reporting and title; the screen with its cursors, size and
// dots per inch.
//
// A form reads its resource after it is fully constructed, so forms are made
// through NewForm<T>(Owner) or Application->CreateForm<T>(Ref): construct, read
// the resource (properties, child controls, events bound by method name),
// Loaded, then OnCreate.
#pragma once

#include "platform/win/Controls.h"
#include "platform/rtl/Classes.h"
#include "platform/gdi/Graphics.h"
#include "platform/win/WinUser.h"

#include <functional>
#include <vector>

class THintWindow;

using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;
constexpr TModalResult mrAll = 8;
constexpr TModalResult mrNoToAll = 9;
constexpr TModalResult mrYesToAll = 10;

enum TCloseAction { caNone, caHide, caFree, caMinimize };
enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
KW_ENUM_INFO(TFormStyle, fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop)
enum TPosition {
    poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter,
    poMainFormCenter, poOwnerFormCenter
};
KW_ENUM_INFO(TPosition, poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter,
             poDesktopCenter, poMainFormCenter, poOwnerFormCenter)
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
KW_ENUM_INFO(TWindowState, wsNormal, wsMinimized, wsMaximized)
enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
KW_ENUM_INFO(TBorderIcon, biSystemMenu, biMinimize, biMaximize, biHelp)
using TBorderIcons = TSet<TBorderIcon>;
enum TFormStateFlag { fsCreating, fsVisible, fsShowing, fsModal, fsCreatedMDIChild, fsActivated };
using TFormState = TSet<TFormStateFlag>;

using TCloseEvent = TClosure<TObject*, TCloseAction&>;
using TCloseQueryEvent = TClosure<TObject*, bool&>;
using TShortCutEvent = TClosure<TWMKey&, bool&>;
using TExceptionEvent = TClosure<TObject*, Exception*>;
using TIdleEvent = TClosure<TObject*, bool&>;

class TCustomForm : public TWinControl {
    KW_CLASS(TCustomForm, TWinControl)
public:
    explicit TCustomForm(TComponent* AOwner);
    ~TCustomForm() override;

    // Reads the form resources of this form's classes (base first), runs
    // Loaded and then OnCreate; called once, right after construction.
    void AfterConstruction();

    void Show();
    void Hide() { SetVisible(false); }
    // Disables the other windows and runs a nested loop until ModalResult is set
    // or the form is closed; returns the result and leaves the form hidden (the
    // caller frees it).
    virtual int ShowModal();
    // CloseQuery, then OnClose(Action): caHide hides (the default except for the
    // main form), caFree releases, caMinimize minimises; closing the main form
    // ends the application. A modal form closes with mrCancel.
    void Close();
    // Frees the form once the current message is done (CM_RELEASE).
    void Release();
    virtual bool CloseQuery();

    TWinControl* ActiveControl() const { return FActiveControl; }
    void SetActiveControl(TWinControl* Control);
    void FocusControl(TWinControl* Control);
    void DefocusControl(TWinControl* Control, bool Removing);
    // The window focus moved to Control: CM_EXIT up from the old control,
    // CM_ENTER down to the new one, then CM_FOCUSCHANGED. False when a handler
    // moved the focus elsewhere meanwhile.
    bool SetFocusedControl(TWinControl* Control);
    void ControlDestroyed(TControl* Control);
    bool Active() const { return FActive; }
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult v) { FModalResult = v; }
    TFormState FormState;
    bool KeyPreview = false;
    virtual bool IsShortCut(TWMKey& Message);

    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle v);
    TBorderIcons BorderIcons() const { return FBorderIcons; }
    void SetBorderIcons(TBorderIcons v);
    TFormStyle FormStyle() const { return FFormStyle; }
    void SetFormStyle(TFormStyle v);
    TPosition Position() const { return FPosition; }
    void SetPosition(TPosition v) { FPosition = v; }
    TWindowState WindowState() const;
    void SetWindowState(TWindowState v);
    TComponent* Menu() const { return FMenu; }
    // A main menu becomes the window's menu bar (now or when the window is made).
    void SetMenu(TComponent* v);
    TCanvas* Canvas() const { return FCanvas; }
    // Stream-compatibility values kept as read.
    int PixelsPerInch = 96;
    int TextHeight = 13;
    bool OldCreateOrder = false;
    bool Scaled = true;
    bool AutoScroll = false;

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TNotifyEvent OnPaint;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;
    TShortCutEvent OnShortCut;

    void Dispatch(TMessage& Message) override;
    void WndProc(TMessage& Message) override;
    bool Showing() const override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // The controls, then (written as the root) the components the form owns
    // that have no parent: timers, menus, data sources.
    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

protected:
    friend class TWinControl;
    friend class TApplication;
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    bool IsTopLevelWindow() const override { return Parent() == nullptr; }
    void PaintWindow(HDC DC) override;
    virtual void DoCreate();
    virtual void DoDestroy();
    virtual void DoShow();
    virtual void DoHide();
    virtual void DoClose(TCloseAction& Action);
    virtual void Activate();
    virtual void Deactivate();
    virtual void Paint();
    void SetWindowFocus();
    void CloseModal();
    void PlaceForShowing();

    void WMActivate(TWMActivate& Message);
    void WMClose(TMessage& Message);
    void WMSetFocusForm(TWMSetFocus& Message);
    void CMShowingChangedForm(TMessage& Message);
    void CMRelease(TMessage& Message);
    void CMDialogKeyForm(TWMKey& Message);
    void CMActivate(TMessage& Message);
    void CMDeactivate(TMessage& Message);

private:
    TWinControl* FActiveControl = nullptr;
    TWinControl* FFocusedControl = nullptr;
    TWinControl* FPendingFocus = nullptr;
    TModalResult FModalResult = mrNone;
    TBorderStyle FBorderStyle = bsSizeable;
    TBorderIcons FBorderIcons = TBorderIcons{biSystemMenu, biMinimize, biMaximize};
    TFormStyle FFormStyle = fsNormal;
    TPosition FPosition = poDesigned;
    TWindowState FWindowState = wsNormal;
    TComponent* FMenu = nullptr;
    TCanvas* FCanvas = nullptr;
    bool FActive = false;
    bool FConstructed = false;
};

class TForm : public TCustomForm {
    KW_CLASS(TForm, TCustomForm)
public:
    explicit TForm(TComponent* AOwner) : TCustomForm(AOwner) {}
};

// Makes a form of class T: construct, read its resources, OnCreate.
template <class T>
T* NewForm(TComponent* Owner) {
    T* form = new T(Owner);
    form->AfterConstruction();
    return form;
}
// The same for a class known by reference (registered classes).
TCustomForm* NewFormOfClass(TClass FormClass, TComponent* Owner);

class TScreen : public TComponent {
    KW_CLASS(TScreen, TComponent)
public:
    explicit TScreen(TComponent* AOwner);
    ~TScreen() override;

    // Screen.Cursor wins over the controls' own cursors unless crDefault.
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor v);
    // Called with each new value of Cursor (tests watch the hourglass while printing).
    std::function<void(TCursor)> OnCursorChange;
    // The cursor of an id: standard ids are negative, custom ones (the
    // program's own, e.g. 2020) are registered with SetCursors.
    HCURSOR Cursors(TCursor Index) const;
    void SetCursors(TCursor Index, HCURSOR Handle);
    int Width() const;
    int Height() const;
    int PixelsPerInch() const { return 96; }
    TRect DesktopRect() const;
    TRect WorkAreaRect() const;
    int WorkAreaWidth() const { return WorkAreaRect().Width(); }
    int WorkAreaHeight() const { return WorkAreaRect().Height(); }
    int MonitorCount() const { return 1; }
    TFont* MenuFont() const { return FMenuFont; }
    TFont* HintFont() const { return FHintFont; }
    TCustomForm* ActiveForm() const;
    TWinControl* ActiveControl() const;
    int FormCount() const { return static_cast<int>(FForms.size()); }
    TCustomForm* Forms(int Index) const { return FForms.at(static_cast<size_t>(Index)); }

private:
    friend class TCustomForm;
    TCursor FCursor = crDefault;
    std::vector<std::pair<TCursor, HCURSOR>> FCursors;
    std::vector<TCustomForm*> FForms;
    TFont* FMenuFont;
    TFont* FHintFont;
};


class TApplication : public TComponent {
    KW_CLASS(TApplication, TComponent)
public:
    explicit TApplication(TComponent* AOwner);
    ~TApplication() override;

    // Starts the windowing system (without it windows paint headless only).
    void Initialize();
    template <class T>
    void CreateForm(T*& Reference) {
        T* form = new T(this);
        Reference = form;
        FormCreated(form);
        form->AfterConstruction();
    }
    void CreateForm(TClass FormClass, void* Reference);
    // The loop: until Terminate; the main form is shown first.
    void Run();
    void Terminate();
    bool Terminated() const { return FTerminated; }
    // Handles one message or, when there is none, idles (and waits).
    void HandleMessage();
    // Handles everything waiting, then returns.
    void ProcessMessages();
    // A nested loop of the same queue (modal forms, message boxes, popup
    // menus): handles messages, timers, painting and worker hand-overs until
    // Done answers true or the application is terminated.
    void ModalLoop(const std::function<bool()>& Done);
    // Call inside a catch block: the error box (caption = Title, text = the
    // message; empty for foreign exceptions), nothing for EAbort; OnException
    // takes over when assigned.
    void HandleException(TObject* Sender);
    void ShowException(Exception* E);
    int MessageBox(const AnsiString& Text, const AnsiString& Caption, UINT Flags = MB_OK);
    // --- hints ---
    // The long hint of the control under the pointer (or of a menu item);
    // OnHint runs when it changes.
    const AnsiString& Hint() const { return FHint; }
    void SetHint(const AnsiString& Value);
    // The hint window shows the short hint of the control under the pointer
    // after HintPause ms (HintShortPause while one was just up) when the
    // control shows hints (ShowHint, or its parent's through ParentShowHint),
    // and hides it after HintHidePause ms, on a key or a press.
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool Value);
    int HintPause = 500;
    int HintShortPause = 50;
    int HintHidePause = 2500;
    // Shows the hint for the control under the screen point now.
    void ActivateHint(TPoint CursorPos);
    void CancelHint();
    // The hint window while a hint is up (nullptr before the first one).
    THintWindow* HintWindow() const { return FHintWindow; }
    bool HintActive() const { return FHintActive; }
    TNotifyEvent OnHint;
    void BringToFront();
    void Minimize();
    void Restore();
    void ModalStarted() { ++FModalLevel; }
    void ModalFinished() { --FModalLevel; }
    int ModalLevel() const { return FModalLevel; }

    AnsiString Title;
    AnsiString ExeName;
    TCustomForm* MainForm() const { return FMainForm; }
    // The program is the one in front (one of its windows is active).
    bool Active() const;
    bool ShowMainForm = true;
    TColor HintColor = clInfoBk;
    TExceptionEvent OnException;
    TIdleEvent OnIdle;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;

    // Pre-processing of one retrieved message (keys); true when it was consumed.
    bool IsKeyMsg(MSG& Msg);
    bool ProcessMessage(MSG& Msg);

private:
    void FormCreated(TCustomForm* Form);
    void Idle();
    friend class TCustomForm;
    // Hints: the pointer's moves and the keys and presses that end a hint.
    void HintMessage(const MSG& Msg);
    void HintTimerExpired();
    void StartHintTimer(int Ms, bool Hide);
    void StopHintTimer();
    friend void HintTimerProc(HWND, UINT, UINT_PTR, DWORD);
    AnsiString FHint;
    bool FShowHint = true;
    bool FHintActive = false;
    bool FHintTimerHides = false;
    UINT_PTR FHintTimer = 0;
    TControl* FHintControl = nullptr;
    THintWindow* FHintWindow = nullptr;
    TCustomForm* FMainForm = nullptr;
    bool FTerminated = false;
    int FModalLevel = 0;
    bool FHandlingException = false;
};

extern TApplication* Application;
extern TScreen* Screen;

// The screen shows the hourglass while this object lives; the cursor it
// replaced comes back when it goes, on every way out.
class TScreenHourGlass {
public:
    TScreenHourGlass() : FSaved(Screen->Cursor()) { Screen->SetCursor(crHourGlass); }
    ~TScreenHourGlass() { Screen->SetCursor(FSaved); }
    TScreenHourGlass(const TScreenHourGlass&) = delete;
    TScreenHourGlass& operator=(const TScreenHourGlass&) = delete;

private:
    TCursor FSaved;
};

// Creates Application and Screen once (the program's entry and the tests call it).
void InitApplication();
