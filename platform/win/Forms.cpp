// Forms: forms, the application object (loops, exceptions, message boxes) and
// the screen.
#include "platform/win/Forms.h"
#include "platform/win/ActnList.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/win/HintWindow.h"
#include "platform/win/Menus.h"
#include "platform/win/DialogService.h"
#include "platform/rtl/SysUtils.h"
#include "platform/kernel/Threads.h"
#include "platform/kernel/WinBase.h"

#include <algorithm>
#include <unistd.h>
#include <typeinfo>

// Both stay null until InitApplication runs. The form code tests them before most uses, so a form
// can be constructed earlier, but such a form is missing from Screen's list because the
// constructor adds itself only when Screen exists.
TApplication* Application = nullptr;
TScreen* Screen = nullptr;

namespace {

// Takes no argument because HandleException fetches the exception being handled with
// std::current_exception. Called with no exception in flight, it does nothing.
void ReportFromHook() {
    if (Application) Application->HandleException(nullptr);
}

}  // namespace

// Calling it again keeps the existing objects and merely sets the hook once more.
void InitApplication() {
    if (!Application) Application = new TApplication(nullptr);
    if (!Screen) Screen = new TScreen(nullptr);
    SetDispatchExceptionHook(ReportFromHook);
}

// ===========================================================================
// TCustomForm

KW_IMPLEMENT_CLASS(TCustomForm)
void TCustomForm::DescribeClass(TClassBuilder<TCustomForm>& c) {
    c.Property("ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(false);   // its value at creation
    c.Property("ParentFont", &TControl::ParentFont, &TControl::SetParentFont).Default(false);   // its value at creation
    c.Property("ActiveControl", &TCustomForm::ActiveControl, &TCustomForm::SetActiveControl);
    c.Property("BorderIcons", &TCustomForm::BorderIcons, &TCustomForm::SetBorderIcons)
        .Default(TBorderIcons{biSystemMenu, biMinimize, biMaximize});
    c.Property("BorderStyle", &TCustomForm::BorderStyle, &TCustomForm::SetBorderStyle).Default(bsSizeable);
    c.Property("ClientHeight", &TCustomForm::ClientHeight, &TCustomForm::SetClientHeight);
    c.Property("ClientWidth", &TCustomForm::ClientWidth, &TCustomForm::SetClientWidth);
    c.Property("FormStyle", &TCustomForm::FormStyle, &TCustomForm::SetFormStyle).Default(fsNormal);
    c.Property("KeyPreview", &TCustomForm::KeyPreview).Default(false);
    c.Property("Menu", &TCustomForm::Menu, &TCustomForm::SetMenu);
    c.Property("Position", &TCustomForm::Position, &TCustomForm::SetPosition).Default(poDesigned);
    c.Property("WindowState", &TCustomForm::WindowState, &TCustomForm::SetWindowState).Default(wsNormal);
    c.Property("PixelsPerInch", &TCustomForm::PixelsPerInch);
    c.Property("TextHeight", &TCustomForm::TextHeight);
    c.Property("OldCreateOrder", &TCustomForm::OldCreateOrder).Default(false);
    c.Property("Scaled", &TCustomForm::Scaled).Default(true);
    c.Property("AutoScroll", &TCustomForm::AutoScroll).Default(false);
    // Agrees with the FVisible = false set in the constructor. Change both together, as with
    // ParentColor and ParentFont above.
    c.Property("Visible", &TCustomForm::Visible, &TCustomForm::SetVisible).Default(false);
    c.Property("OnCreate", &TCustomForm::OnCreate);
    c.Property("OnDestroy", &TCustomForm::OnDestroy);
    c.Property("OnShow", &TCustomForm::OnShow);
    c.Property("OnHide", &TCustomForm::OnHide);
    c.Property("OnActivate", &TCustomForm::OnActivate);
    c.Property("OnDeactivate", &TCustomForm::OnDeactivate);
    c.Property("OnPaint", &TCustomForm::OnPaint);
    c.Property("OnClose", &TCustomForm::OnClose);
    c.Property("OnCloseQuery", &TCustomForm::OnCloseQuery);
    c.Property("OnShortCut", &TCustomForm::OnShortCut);
}

KW_IMPLEMENT_CLASS(TForm)
void TForm::DescribeClass(TClassBuilder<TForm>&) {}

// Sets up plain state and creates no window. Loading the form resource and raising OnCreate wait
// for AfterConstruction, because ClassName and ClassType give the derived class only once its own
// constructor has run.
TCustomForm::TCustomForm(TComponent* AOwner) : TWinControl(AOwner) {
    FVisible = false;
    FColor = clBtnFace;
    FParentColor = false;
    FParentFont = false;
    FWidth = 320;
    FHeight = 240;
    ControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    auto* canvas = new TControlCanvas;
    canvas->SetControl(this);
    FCanvas = canvas;
    if (Screen) Screen->FForms.push_back(this);
}

TCustomForm::~TCustomForm() {
    // Comes first because SetFocusedControl refuses focus changes while csDestroying is set, so
    // controls going away below cannot start a round of enter and exit messages on a
    // half-destroyed form.
    Destroying();
    if (Screen) {
        auto& f = Screen->FForms;
        f.erase(std::remove(f.begin(), f.end(), this), f.end());
    }
    // With the field cleared, the next form that passes through FormCreated becomes the main form.
    if (Application && Application->FMainForm == this) Application->FMainForm = nullptr;
    // OnDestroy runs while the child components still exist, so its handler can use them. A form
    // that never reached AfterConstruction had no OnCreate and gets no OnDestroy either.
    if (FConstructed) DoDestroy();
    // Children go before the window and the canvas they may draw on.
    DestroyComponents();
    delete FCanvas;
    FCanvas = nullptr;
}

// Must be called once the object is fully constructed, as NewFormOfClass and
// TApplication::CreateForm do. FConstructed makes a second call harmless and also tells the
// destructor that OnDestroy is due.
void TCustomForm::AfterConstruction() {
    if (FConstructed) return;
    FConstructed = true;
    FormState << fsCreating;
    // Alignment is held back while the resource sets sizes and adds controls one at a time.
    // EnableAlign below lets it run once everything is in place.
    DisableAlign();
    // Tries the class chain down from TForm first, then from TCustomForm for forms that do not
    // descend from TForm. The resource named after the class is read directly only when neither
    // finds anything, and plain TForm and TCustomForm objects go without one.
    bool found = InitInheritedComponent(this, TForm::StaticClass()) ||
                 InitInheritedComponent(this, TCustomForm::StaticClass());
    if (!found && ClassType() != TForm::StaticClass() && ClassType() != TCustomForm::StaticClass() &&
        HasFormResource(ClassName()))
        ReadComponentRes(ClassName(), this);
    EnableAlign();
    FormState >> fsCreating;
    DoCreate();
    // A form whose resource sets Visible appears here, after OnCreate, so the handler can still
    // change it unseen.
    if (FVisible) UpdateShowing();
}

// Creates a form from its class reference and completes it, so OnCreate has already run when the
// caller gets the pointer. Unlike TApplication::CreateForm, it does not make the form the main
// form.
TCustomForm* NewFormOfClass(TClass FormClass, TComponent* Owner) {
    auto* form = dynamic_cast<TCustomForm*>(FormClass->CreateComponent(Owner));
    if (!form) throw EInvalidOperation(AnsiString("Not a form class: ") + FormClass->ClassName());
    form->AfterConstruction();
    return form;
}

void TCustomForm::DoCreate() {
    // A failing OnCreate is reported; the form stays (with what it made so far).
    try {
        OnCreate(this);
    } catch (...) {
        if (Application) Application->HandleException(this);
    }
}

// Called from the destructor, which is noexcept by default: an exception escaping from OnDestroy
// would end the program, so it is caught and reported here.
void TCustomForm::DoDestroy() {
    try {
        OnDestroy(this);
    } catch (...) {
        if (Application) Application->HandleException(this);
    }
}

void TCustomForm::DoShow() { OnShow(this); }
void TCustomForm::DoHide() { OnHide(this); }
// Action goes in holding the caller's default and comes back with the handler's choice. Close and
// CloseModal act on the returned value.
void TCustomForm::DoClose(TCloseAction& Action) { OnClose(this, Action); }
void TCustomForm::Activate() { OnActivate(this); }
void TCustomForm::Deactivate() { OnDeactivate(this); }
void TCustomForm::Paint() { OnPaint(this); }

void TCustomForm::PaintWindow(HDC DC) {
    PaintOnCanvas(FCanvas, DC, [this] { Paint(); });
}

void TCustomForm::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    // A form embedded in another control is a plain child window: border style, border icons,
    // topmost and owner window are all ignored for it.
    if (Parent()) {
        Params.Style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
        return;
    }
    // Replaces the style set by the base class, so the caption and border bits come solely from
    // FBorderStyle and FBorderIcons below.
    Params.Style = WS_CLIPCHILDREN;
    Params.ExStyle = 0;
    switch (FBorderStyle) {
    case bsNone: Params.Style |= WS_POPUP; break;
    case bsSingle: Params.Style |= WS_CAPTION | WS_BORDER; break;
    case bsSizeable: Params.Style |= WS_CAPTION | WS_THICKFRAME; break;
    case bsDialog:
        Params.Style |= WS_POPUP | WS_CAPTION;
        Params.ExStyle |= WS_EX_DLGMODALFRAME;
        break;
    case bsToolWindow:
        Params.Style |= WS_CAPTION;
        Params.ExStyle |= WS_EX_TOOLWINDOW;
        break;
    case bsSizeToolWin:
        Params.Style |= WS_CAPTION | WS_THICKFRAME;
        Params.ExStyle |= WS_EX_TOOLWINDOW;
        break;
    }
    // A borderless form gets no caption buttons. A dialog keeps the system menu but neither size
    // button: the default icons with bsDialog yield WS_SYSMENU alone, and with bsSizeable all
    // three.
    if (FBorderStyle != bsNone) {
        if (FBorderIcons.Contains(biSystemMenu)) Params.Style |= WS_SYSMENU;
        if (FBorderIcons.Contains(biMinimize) && FBorderStyle != bsDialog) Params.Style |= WS_MINIMIZEBOX;
        if (FBorderIcons.Contains(biMaximize) && FBorderStyle != bsDialog) Params.Style |= WS_MAXIMIZEBOX;
    }
    if (FFormStyle == fsStayOnTop) Params.ExStyle |= WS_EX_TOPMOST;
    // The main form's window has no owner. Other forms are owned by it, so Windows keeps them
    // above it and hides them when it is minimised. This is settled at window creation: a form
    // whose window came before the main form's stays unowned until it is recreated.
    Params.WndParent = nullptr;
    if (Application && Application->MainForm() && Application->MainForm() != this &&
        Application->MainForm()->HandleAllocated())
        Params.WndParent = Application->MainForm()->WindowHandle();
    // Windows sends double-click messages only to windows whose class has CS_DBLCLKS.
    Params.WindowClass.style = ControlStyle.Contains(csDoubleClicks) ? CS_DBLCLKS : 0;
}

bool TCustomForm::Showing() const { return HandleAllocated() && FShowing; }

// Also raises a form that is already visible, in which case SetVisible has nothing to change.
void TCustomForm::Show() {
    SetVisible(true);
    if (HandleAllocated()) BringWindowToTop(WindowHandle());
}

void TCustomForm::SetBorderStyle(TBorderStyle v) {
    if (FBorderStyle == v) return;
    FBorderStyle = v;
    // The border comes from the styles CreateParams puts together, so an existing window has to be
    // recreated to take the new one. Without a window the stored value is enough.
    if (HandleAllocated()) RecreateWnd();
}

void TCustomForm::SetBorderIcons(TBorderIcons v) {
    if (FBorderIcons == v) return;
    FBorderIcons = v;
    if (HandleAllocated()) RecreateWnd();
}

void TCustomForm::SetFormStyle(TFormStyle v) {
    if (FFormStyle == v) return;
    FFormStyle = v;
    // Topmost can be switched on a live window, so no recreation is needed. A child window cannot
    // be topmost, hence the Parent test.
    if (HandleAllocated() && !Parent())
        SetWindowPos(WindowHandle(), v == fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

TWindowState TCustomForm::WindowState() const {
    // The live window is asked first since the user may have changed it. The field answers for the
    // rest: a hidden form set to wsMaximized is not zoomed yet, but still reports wsMaximized.
    if (HandleAllocated()) {
        if (IsZoomed(FHandle)) return wsMaximized;
        if (IsIconic(FHandle)) return wsMinimized;
    }
    return FWindowState;
}

void TCustomForm::SetWindowState(TWindowState v) {
    FWindowState = v;
    // A hidden form just remembers the state. CMShowingChangedForm applies it when the form is
    // shown, so setting it early does not make the window appear.
    if (HandleAllocated() && Showing())
        ShowWindow(FHandle, v == wsMaximized ? SW_MAXIMIZE : v == wsMinimized ? SW_MINIMIZE : SW_RESTORE);
}

// Works out the position just before the window appears, using the size left by OnShow. Positions
// other than the centring ones leave the bounds alone, and an embedded form is placed by its
// parent.
void TCustomForm::PlaceForShowing() {
    if (Parent()) return;
    TRect screen = Screen ? Screen->WorkAreaRect() : TRect(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    TRect around = screen;
    TPosition pos = FPosition;
    TCustomForm* ref = nullptr;
    if (pos == poMainFormCenter && Application) ref = Application->MainForm();
    if (pos == poOwnerFormCenter) ref = dynamic_cast<TCustomForm*>(Owner());
    // Centring on another form needs that form's window rectangle. If there is no such form, it is
    // this form itself, or it has no window yet, the form is centred on the work area instead.
    if ((pos == poMainFormCenter || pos == poOwnerFormCenter) && ref && ref != this && ref->HandleAllocated()) {
        RECT r;
        GetWindowRect(ref->WindowHandle(), &r);
        around = TRect(r.left, r.top, r.right, r.bottom);
    } else if (pos == poMainFormCenter || pos == poOwnerFormCenter) {
        pos = poScreenCenter;
    }
    if (pos == poScreenCenter || pos == poDesktopCenter || pos == poMainFormCenter || pos == poOwnerFormCenter) {
        // A 320 by 240 form over a main form spanning 100 to 900 across and 100 to 700 down gets
        // left 100 + (800 - 320) / 2 = 340 and top 100 + (600 - 240) / 2 = 280. A form larger than
        // the area gives a smaller or even negative start, which the limits below correct.
        int l = around.Left + (around.Width() - Width()) / 2;
        int t = around.Top + (around.Height() - Height()) / 2;
        // Never off the top-left of the work area.
        l = std::max(l, screen.Left);
        t = std::max(t, screen.Top);
        SetBounds(l, t, Width(), Height());
    }
}

void TCustomForm::CMShowingChangedForm(TMessage&) {
    if (!HandleAllocated()) return;
    // OnShow runs before the window appears, so a handler can still change size, position or state
    // without flicker. fsShowing marks that period and is removed on the exception path too.
    if (FShowing) {
        FormState << fsShowing;
        try {
            DoShow();
        } catch (...) {
            FormState >> fsShowing;
            throw;
        }
        FormState >> fsShowing;
        if (Parent()) {
            ShowWindow(FHandle, SW_SHOWNOACTIVATE);
        } else {
            PlaceForShowing();
            // The controls' windows show before the form's own: as the form
            // becomes active, the focus can then reach its active control.
            std::vector<TControl*> controls = FControls;
            // Goes through a copy because UpdateShowing runs handlers that may add or remove
            // controls in FControls.
            for (TControl* c : controls)
                if (auto* w = dynamic_cast<TWinControl*>(c); w && ControlAlive(w)) w->UpdateShowing();
            // Those handlers may also have hidden the form or destroyed its window, in which case
            // nothing must be shown any more.
            if (!HandleAllocated() || !FShowing) return;
            ShowWindow(FHandle, FWindowState == wsMaximized ? SW_SHOWMAXIMIZED
                                : FWindowState == wsMinimized ? SW_SHOWMINIMIZED
                                                              : SW_SHOWNORMAL);
        }
    } else {
        DoHide();
        // OnHide may have destroyed the window, so the handle is tested again.
        if (HandleAllocated()) ShowWindow(FHandle, SW_HIDE);
    }
}

// Shows the form and runs a nested message loop until FModalResult leaves mrNone, then returns
// that value. The form must be hidden, enabled and not already modal. A form freed during the loop
// gives mrCancel.
int TCustomForm::ShowModal() {
    if (FVisible || !FEnabled || FormState.Contains(fsModal))
        throw EInvalidOperation("Cannot make a visible window modal");
    // Tests answer modal forms by name through the dialog service.
    TModalFormAnswer script =
        DialogService().ShowModal(TModalFormRequest{this, Name().IsEmpty() ? AnsiString(ClassName()) : Name()});
    // An answer without WhileUp is returned at once: no window is created and neither OnShow nor
    // OnClose runs. With WhileUp the form really opens, and the script runs inside the loop below.
    if (script.Scripted && !script.WhileUp) {
        FModalResult = script.Result;
        return FModalResult;
    }
    // A control still holding the mouse capture would keep receiving the mouse input meant for the
    // modal form.
    SetCaptureControl(nullptr);
    FormState << fsModal;
    HWND activeBefore = GetActiveWindow();
    HandleNeeded();
    // The other top-level windows stay disabled while the form is up.
    std::vector<HWND> disabled;
    EnumWindows(
        [](HWND w, LPARAM lp) -> BOOL {
            auto* list = reinterpret_cast<std::vector<HWND>*>(lp);
            // Collects just the windows that are enabled now. With two modal forms nested, the
            // windows disabled by the first are not in the second's list, so closing the second
            // does not enable them too early.
            if (IsWindowVisible(w) && IsWindowEnabled(w)) list->push_back(w);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&disabled));
    disabled.erase(std::remove(disabled.begin(), disabled.end(), FHandle), disabled.end());
    for (HWND w : disabled) EnableWindow(w, FALSE);
    if (Application) Application->ModalStarted();
    // Undoes the modal state on each way out, exceptions included. The other windows are enabled
    // before the form hides: otherwise Windows would find none of ours to activate and could bring
    // another program to the front. The form may have been freed, so it is tested before being
    // touched.
    struct Restore {
        TCustomForm* form;
        std::vector<HWND>& disabled;
        HWND activeBefore;
        ~Restore() {
            for (HWND w : disabled)
                if (IsWindow(w)) EnableWindow(w, TRUE);
            if (Application) Application->ModalFinished();
            if (ControlAlive(form)) {
                form->FormState >> fsModal;
                if (form->FVisible) form->SetVisible(false);
            }
            if (activeBefore && IsWindow(activeBefore) && IsWindowVisible(activeBefore)) SetActiveWindow(activeBefore);
        }
    } restore{this, disabled, activeBefore};
    // Must come before Show. A result set in OnShow then survives, and the first check in the loop
    // acts on it.
    FModalResult = mrNone;
    Show();
    SetActiveWindow(FHandle);
    SetWindowFocus();
    bool freed = false;
    bool scriptRan = false;
    // The test runs before each message, the first time before any message is handled. It first
    // checks that the form still exists, since any handler may have freed it; the flags it needs
    // afterwards are locals of ShowModal.
    Application->ModalLoop([&] {
        if (script.WhileUp && !scriptRan) {
            scriptRan = true;
            RunWhileModal(script, this);
        }
        if (!ControlAlive(this)) {
            freed = true;
            return true;
        }
        // When the application ends, the form closes without asking CloseQuery. Otherwise
        // CloseModal may set the result back to mrNone, and the loop goes on.
        if (Application->Terminated())
            FModalResult = mrCancel;
        else if (FModalResult != mrNone)
            CloseModal();
        return FModalResult != mrNone;
    });
    if (freed) return mrCancel;
    if (FModalResult == mrNone) FModalResult = mrCancel;   // the application ended the loop
    return FModalResult;
}

// Asks CloseQuery and OnClose once a modal result is set. A refusal, or caNone from the handler,
// clears the result so the form stays up. For caHide nothing is done here because ShowModal hides
// the form on its way out; caFree is deferred through Release, so ShowModal can still finish with
// the form.
void TCustomForm::CloseModal() {
    TCloseAction action = caNone;
    if (CloseQuery()) {
        action = caHide;
        DoClose(action);
    }
    switch (action) {
    case caNone: FModalResult = mrNone; break;
    case caFree: Release(); break;
    default: break;
    }
}

bool TCustomForm::CloseQuery() {
    // Without an OnCloseQuery handler the form may close.
    bool canClose = true;
    OnCloseQuery(this, canClose);
    return canClose;
}

void TCustomForm::Close() {
    // A modal form just gets a result here. The modal loop then calls CloseModal, which asks
    // CloseQuery and OnClose, so they are not raised twice for one close.
    if (FormState.Contains(fsModal)) {
        FModalResult = mrCancel;
        return;
    }
    if (!CloseQuery()) return;
    bool isMain = Application && Application->MainForm() == this;
    // The default differs by form: closing the main form ends the application, closing another
    // merely hides it. For the main form any action except caNone leads to Terminate, so even
    // caHide from OnClose ends the program.
    TCloseAction action = isMain ? caFree : caHide;
    DoClose(action);
    if (action == caNone) return;
    if (isMain) {
        Application->Terminate();
        return;
    }
    switch (action) {
    case caHide: Hide(); break;
    case caMinimize: SetWindowState(wsMinimized); break;
    case caFree: Release(); break;
    default: break;
    }
}

// Frees the form later, so a handler of the form or of one of its controls can call it and still
// return into a living object. With a window, the request queues behind the messages already
// posted.
void TCustomForm::Release() {
    if (HandleAllocated())
        PostMessage(FHandle, CM_RELEASE, 0, 0);
    else
        FreeControlLater(this);
}

// Still runs inside the form's own message dispatch, so the deletion is put off once more instead
// of happening here.
void TCustomForm::CMRelease(TMessage&) { FreeControlLater(this); }

// --- focus ---

namespace {
// A control that can take the focus once its form shows: it and its parents
// up to the form are visible and enabled; the form itself may still be hidden.
bool FocusableInForm(const TCustomForm* form, const TWinControl* control) {
    for (const TControl* c = control; c && c != form; c = c->Parent())
        if (!c->Visible() || !c->Enabled()) return false;
    return true;
}
}  // namespace

void TCustomForm::SetActiveControl(TWinControl* Control) {
    if (FActiveControl == Control) return;
    // Requests for the form itself or for a control of another form are ignored without an error.
    // Null is accepted and clears the active control.
    if (Control && (Control == this || GetParentForm(Control) != this)) return;
    // A form not yet shown remembers the control it will start with.
    if (Control && !ComponentState().Contains(csLoading) && !FocusableInForm(this, Control)) return;
    FActiveControl = Control;
    // On an inactive form the choice is just stored, and WMActivate moves the keyboard there
    // later. While loading, the controls may not be ready for the focus.
    if (!ComponentState().Contains(csLoading) && FActive) SetWindowFocus();
}

void TCustomForm::FocusControl(TWinControl* Control) {
    // Noted before SetActiveControl, which already moves the keyboard itself when the form is
    // active and the control changes. The two branches below cover what it leaves undone: an
    // inactive form, and a control that was the active one already.
    bool wasActive = FActive;
    const bool already = Control && FActiveControl == Control;
    SetActiveControl(Control);
    if (!wasActive && Control && Control->CanFocus()) {
        // A form that is not active remembers the control; focusing it activates the form.
        if (HandleAllocated() && Showing()) ::SetFocus(Control->Handle());
    } else if (already && Control->CanFocus() && HandleAllocated() && Showing()) {
        // The active control that has not got the keyboard yet gets it now.
        HWND focus = GetFocus();
        // Focus on a window inside the control counts as the control having it, so an inner edit
        // window is not robbed of the keyboard.
        if (focus != Control->Handle() && !IsChild(Control->Handle(), focus)) ::SetFocus(Control->Handle());
    }
}

void TCustomForm::SetWindowFocus() {
    // With no usable active control the form's own window takes the keyboard, and WndProc then
    // records the form itself as the focused control.
    if (FActiveControl && ControlAlive(FActiveControl) && FActiveControl->CanFocus())
        ::SetFocus(FActiveControl->Handle());
    else if (HandleAllocated())
        ::SetFocus(FHandle);
}

void TCustomForm::DefocusControl(TWinControl* Control, bool Removing) {
    // For a control being removed the focus record steps up to its parent directly, without
    // CM_EXIT being sent.
    if (Removing && FFocusedControl && Control->ContainsControl(FFocusedControl)) FFocusedControl = Control->Parent();
    if (FActiveControl && Control->ContainsControl(FActiveControl)) {
        // Must be cleared before the SetFocus below: WndProc answers the form's WM_SETFOCUS by
        // passing the focus to the active control, which would send it straight back.
        FActiveControl = nullptr;
        if (FActive && HandleAllocated() && Showing()) {
            // The focus goes back to the form itself.
            ::SetFocus(FHandle);
        }
    }
}

namespace {
// True also when both are the same control; a null c gives false. ControlDestroyed relies on this
// when a focus field is empty.
bool Within(const TControl* outer, const TControl* c) {
    for (; c; c = c->Parent())
        if (c == outer) return true;
    return false;
}
}  // namespace

// A control going away takes the form's focus references with it, also when
// the focus was on one of its children.
void TCustomForm::ControlDestroyed(TControl* Control) {
    if (Within(Control, FActiveControl)) FActiveControl = nullptr;
    // Needs the control's parent, so this has to be called while the control is still attached to
    // it.
    if (Within(Control, FFocusedControl)) FFocusedControl = Control->Parent();
    if (Within(Control, FPendingFocus)) FPendingFocus = nullptr;
}

// Sends CM_EXIT and CM_ENTER along the path between the old and the new control. Moving from an
// edit in panel A to one in panel B sends exits to the edit and A, then enters to B and the new
// edit; the common form gets neither. Returns false if a handler redirected the focus.
bool TCustomForm::SetFocusedControl(TWinControl* Control) {
    if (ComponentState().Contains(csDestroying)) return false;
    // When the form's own window has the focus the last active control is kept, so the focus can
    // return to it.
    if (Control != this) FActiveControl = Control;
    // Marks the newest request. A handler that moves the focus calls this method again and
    // overwrites the field, which is how the outer call notices that it has been overtaken.
    FPendingFocus = Control;
    TWinControl* old = FFocusedControl;
    if (old == Control) return true;
    // Leaving: from the old control outwards to the common parent, innermost first.
    for (TWinControl* c = old; c && ControlAlive(c) && !c->ContainsControl(Control); c = c->Parent()) {
        // Moved up before the message is sent, so a nested focus change starts from the parent and
        // does not send this control a second CM_EXIT.
        FFocusedControl = c->Parent();
        c->Perform(CM_EXIT, 0, 0);
        // A handler moved the focus: its choice stands and this change is dropped.
        if (FPendingFocus != Control) return false;
    }
    // Entering: from below the common parent down to the new control, outermost first.
    std::vector<TWinControl*> chain;
    // After the exits this is the nearest parent shared by both controls, or null if nothing had
    // the focus before; then the path runs up through the form as well.
    TWinControl* common = FFocusedControl;
    for (TWinControl* c = Control; c && c != common && !(common && c->ContainsControl(common)); c = c->Parent())
        chain.push_back(c);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        // A CM_ENTER handler further out may have freed a control further in.
        if (!ControlAlive(*it)) return false;
        FFocusedControl = *it;
        (*it)->Perform(CM_ENTER, 0, 0);
        if (FPendingFocus != Control) return false;
    }
    FFocusedControl = Control;
    Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(Control));
    // A CM_FOCUSCHANGED handler can still move the focus, so the request is compared one last
    // time.
    return FPendingFocus == Control;
}

// OnShortCut is asked before the menu, so a handler can claim a key that a menu item also uses.
bool TCustomForm::IsShortCut(TWMKey& Message) {
    bool handled = false;
    OnShortCut(Message, handled);
    if (handled) return true;
    // The menu bar's shortcuts, while the form shows it.
    auto* menu = dynamic_cast<TMenu*>(FMenu);
    // A menu that is not attached to a window takes no shortcuts from here.
    return menu && menu->WindowHandle() && menu->IsShortCut(Message);
}

void TCustomForm::SetMenu(TComponent* v) {
    if (FMenu == v) return;
    // Detaches the old menu just when it sits on this form's window; one shown elsewhere is left
    // alone.
    if (auto* old = dynamic_cast<TMainMenu*>(FMenu); old && HandleAllocated() && old->WindowHandle() == FHandle) {
        old->SetWindowHandle(nullptr);
        ::SetMenu(FHandle, nullptr);
    }
    FMenu = v;
    // Asks to be told when the menu is freed, so that Notification can clear FMenu and leave no
    // dangling pointer.
    if (v) v->FreeNotification(this);
    if (auto* menu = dynamic_cast<TMainMenu*>(v); menu && HandleAllocated() && !Parent()) menu->SetWindowHandle(FHandle);
}

void TCustomForm::CreateWnd() {
    TWinControl::CreateWnd();
    // Runs for each new window, so the menu comes back after RecreateWnd. It also attaches a menu
    // that was assigned before the window existed. An embedded form shows no menu bar.
    if (auto* menu = dynamic_cast<TMainMenu*>(FMenu); menu && !Parent()) menu->SetWindowHandle(FHandle);
}

void TCustomForm::Notification(TComponent* AComponent, TOperation Operation) {
    TWinControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FMenu) FMenu = nullptr;
}

void TCustomForm::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
    TWinControl::GetChildren(Proc, Root);
    // Components without a parent, such as menus and timers, are not reached through the control
    // tree and are added here. This is done just for the form being streamed itself, not for one
    // nested in another root.
    if (Root != this) return;
    for (int i = 0; i < ComponentCount(); ++i)
        if (TComponent* c = Components(i); !c->HasParent()) Proc(c);
}

// --- messages ---

void TCustomForm::WndProc(TMessage& Message) {
    // Menu commands, submenus opening and owner-drawn menu items go to the form's menu.
    if (auto* menu = dynamic_cast<TMenu*>(FMenu); menu && menu->DispatchMenuMessage(Message)) return;
    if (Message.Msg == WM_SETFOCUS && !Parent()) {
        // The form window itself took the focus: it passes it on to the active control.
        if (FActiveControl && ControlAlive(FActiveControl) && FActiveControl != this && FActiveControl->CanFocus()) {
            ::SetFocus(FActiveControl->Handle());
            // The base class does not see this message: the active control gets its own
            // WM_SETFOCUS and reports the focus from there.
            return;
        }
        SetFocusedControl(this);
    }
    TWinControl::WndProc(Message);
}

void TCustomForm::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_ACTIVATE: WMActivate(MessageAs<TWMActivate>(Message)); return;
    // Handled completely here. If it reached the default window procedure, the window would be
    // destroyed whatever CloseQuery and OnClose decided.
    case WM_CLOSE: WMClose(Message); return;
    case CM_SHOWINGCHANGED: CMShowingChangedForm(Message); return;
    case CM_RELEASE: CMRelease(Message); return;
    case CM_DIALOGKEY: CMDialogKeyForm(MessageAs<TWMKey>(Message)); return;
    case CM_ACTIVATE: CMActivate(Message); return;
    case CM_DEACTIVATE: CMDeactivate(Message); return;
    case WM_SIZE:
        // The form follows its window's state, whoever changed it (the window
        // manager restoring a maximised form): its size grip, and the state
        // it is shown in again, go by it.
        if (HandleAllocated() && IsWindowVisible(FHandle) && !Parent()) {
            // The visibility test above matters: sizing a hidden window reports SIZE_RESTORED,
            // which would overwrite a wsMaximized chosen before the first show.
            if (Message.WParam == SIZE_MAXIMIZED) FWindowState = wsMaximized;
            if (Message.WParam == SIZE_MINIMIZED) FWindowState = wsMinimized;
            if (Message.WParam == SIZE_RESTORED) FWindowState = wsNormal;
        }
        TWinControl::Dispatch(Message);
        return;
    default: TWinControl::Dispatch(Message);
    }
}

void TCustomForm::WMActivate(TWMActivate& Message) {
    bool active = Message.Active() != WA_INACTIVE;
    // A repeated message, or a change between activation by click and by other means, raises no
    // second OnActivate.
    if (active == FActive) return;
    FActive = active;
    if (active) {
        // A form without an active control starts at its first control in tab
        // order that can take the focus: typed keys then reach a control at once.
        if (!FActiveControl || !ControlAlive(FActiveControl) || !FActiveControl->CanFocus())
            if (TWinControl* first = FindNextControl(nullptr, true, true, false)) FActiveControl = first;
        // The focus is placed before CM_ACTIVATE, so an OnActivate handler finds it settled and
        // can move it elsewhere.
        SetWindowFocus();
        Perform(CM_ACTIVATE, 0, 0);
    } else {
        Perform(CM_DEACTIVATE, 0, 0);
    }
}

void TCustomForm::CMActivate(TMessage&) { Activate(); }
void TCustomForm::CMDeactivate(TMessage&) { Deactivate(); }

void TCustomForm::WMClose(TMessage&) { Close(); }

void TCustomForm::CMDialogKeyForm(TWMKey& Message) {
    // GetKeyState is negative while a key is down, so this means Alt is up. With Alt held the keys
    // go on to the base class, as does Ctrl+Tab.
    if (GetKeyState(VK_MENU) >= 0) {
        switch (Message.CharCode()) {
        case VK_TAB:
            if (GetKeyState(VK_CONTROL) >= 0) {
                // Tab moves through the whole form in tab order, backwards with Shift, stopping at
                // controls that are tab stops.
                SelectNext(FActiveControl, GetKeyState(VK_SHIFT) >= 0, true);
                Message.Result = 1;
                return;
            }
            break;
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
            if (FActiveControl && FActiveControl->Parent()) {
                // Arrow keys move among the controls of the same parent and do not require tab
                // stops, which is what a group of radio buttons needs. Right and Down go forwards,
                // Left and Up backwards.
                FActiveControl->Parent()->SelectNext(FActiveControl,
                                                     Message.CharCode() == VK_RIGHT || Message.CharCode() == VK_DOWN,
                                                     false);
                Message.Result = 1;
            }
            return;
        default: break;
        }
    }
    TWinControl::Dispatch(Message);
}

// ===========================================================================
// TScreen

KW_IMPLEMENT_CLASS(TScreen)
void TScreen::DescribeClass(TClassBuilder<TScreen>&) {}

TScreen::TScreen(TComponent* AOwner) : TComponent(AOwner), FMenuFont(new TFont), FHintFont(new TFont) {
    struct Std {
        TCursor id;
        int idc;
    } const table[] = {{crDefault, IDC_ARROW},  {crArrow, IDC_ARROW},     {crCross, IDC_CROSS},
                       {crIBeam, IDC_IBEAM},    {crSizeNESW, IDC_SIZENESW}, {crSizeNS, IDC_SIZENS},
                       {crSizeNWSE, IDC_SIZENWSE}, {crSizeWE, IDC_SIZEWE}, {crUpArrow, IDC_UPARROW},
                       {crHourGlass, IDC_WAIT}, {crDrag, IDC_ARROW},      {crNoDrop, IDC_NO},
                       {crHSplit, IDC_SIZEWE},  {crVSplit, IDC_SIZENS},    {crMultiDrag, IDC_ARROW},
                       {crSQLWait, IDC_WAIT},   {crNo, IDC_NO},            {crAppStart, IDC_APPSTARTING},
                       {crHelp, IDC_HELP},      {crHandPoint, IDC_HAND},   {crSizeAll, IDC_SIZEALL}};
    // These are shared system cursors, so the destructor has nothing to free for them. The
    // crDefault entry must stay in the table because Cursors falls back to it for unknown numbers.
    for (const Std& s : table) FCursors.emplace_back(s.id, LoadCursor(nullptr, MAKEINTRESOURCE(s.idc)));
}

TScreen::~TScreen() {
    delete FMenuFont;
    delete FHintFont;
}

void TScreen::SetCursor(TCursor v) {
    if (FCursor == v) return;
    FCursor = v;
    if (OnCursorChange) OnCursorChange(v);
    // Show it at once where the pointer is.
    POINT p;
    GetCursorPos(&p);
    ::SetCursor(Cursors(v == crDefault ? crArrow : v));
}

HCURSOR TScreen::Cursors(TCursor Index) const {
    for (const auto& c : FCursors)
        if (c.first == Index) return c.second;
    for (const auto& c : FCursors)
        if (c.first == crDefault) return c.second;
    return nullptr;
}

void TScreen::SetCursors(TCursor Index, HCURSOR Handle) {
    auto it = std::find_if(FCursors.begin(), FCursors.end(), [&](const auto& c) { return c.first == Index; });
    if (!Handle) {
        // Null removes a cursor, but just one with a positive number; the crDefault fallback
        // therefore stays. Handles that are replaced or removed are not destroyed here, so they
        // remain with whoever loaded them.
        if (it != FCursors.end() && Index > 0) FCursors.erase(it);
        return;
    }
    if (it != FCursors.end())
        it->second = Handle;
    else
        FCursors.emplace_back(Index, Handle);
}

int TScreen::Width() const { return GetSystemMetrics(SM_CXSCREEN); }
int TScreen::Height() const { return GetSystemMetrics(SM_CYSCREEN); }

TRect TScreen::DesktopRect() const { return TRect(0, 0, Width(), Height()); }

TRect TScreen::WorkAreaRect() const {
    RECT r;
    SystemParametersInfo(SPI_GETWORKAREA, 0, &r, 0);
    return TRect(r.left, r.top, r.right, r.bottom);
}

TCustomForm* TScreen::ActiveForm() const {
    HWND a = GetActiveWindow();
    for (TCustomForm* f : FForms)
        if (f->HandleAllocated() && f->WindowHandle() == a) return f;
    return nullptr;
}

TWinControl* TScreen::ActiveControl() const {
    TCustomForm* f = ActiveForm();
    return f ? f->ActiveControl() : nullptr;
}

// ===========================================================================
// TApplication

KW_IMPLEMENT_CLASS(TApplication)
void TApplication::DescribeClass(TClassBuilder<TApplication>&) {}

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {}

TApplication::~TApplication() {
    // The timer must not outlive the object, since its callback comes back to the application.
    StopHintTimer();
    if (Application == this) Application = nullptr;
}

void TApplication::Initialize() {
    char path[4096];
    // readlink adds no terminating zero, so the string is built from the returned length. On
    // failure it returns -1 and ExeName is left as it was.
    ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (n > 0) ExeName = AnsiString::FromUtf8(std::string_view(path, static_cast<size_t>(n)));
    InitWindowingSystem();
    // A worker waiting in Synchronize wakes the loop with an empty message.
    SetWakeMainThread([] { PostThreadMessage(MainThreadID(), WM_NULL, 0, 0); });
}

void TApplication::FormCreated(TCustomForm* Form) {
    // The first form created through CreateForm becomes the main form, so the order of those calls
    // matters.
    if (!FMainForm) FMainForm = Form;
}

void TApplication::CreateForm(TClass FormClass, void* Reference) {
    auto* form = dynamic_cast<TCustomForm*>(FormClass->CreateComponent(this));
    if (!form) throw EInvalidOperation(AnsiString("Not a form class: ") + FormClass->ClassName());
    // Stored before AfterConstruction, so code run by the resource or by OnCreate can already use
    // the caller's form variable. For the same reason the main form is registered first.
    if (Reference) *static_cast<TCustomForm**>(Reference) = form;
    FormCreated(form);
    form->AfterConstruction();
}

void TApplication::Run() {
    if (FMainForm && ShowMainForm && !FTerminated) FMainForm->SetVisible(true);
    while (!FTerminated) HandleMessage();
}

void TApplication::Terminate() {
    if (FTerminated) return;
    // The flag ends Run and the modal loops; the quit message wakes a loop that is waiting for
    // input. Further calls post no second one.
    FTerminated = true;
    PostQuitMessage(0);
}

bool TApplication::IsKeyMsg(MSG& Msg) {
    // Esc ends a drag wherever the focus is: the keys belong to the drag meanwhile.
    if (Msg.message == WM_KEYDOWN && Msg.wParam == VK_ESCAPE && DragPending()) {
        CancelDrag();
        return true;
    }
    if (Msg.message < WM_KEYFIRST || Msg.message > WM_KEYLAST || !Msg.hwnd) return false;
    // Keys for a window that belongs to no control go straight to normal dispatch.
    TWinControl* c = FindControl(Msg.hwnd);
    if (!c) return false;
    // The pre-pass gets its own copy: a key it changes does not change the key typed.
    return SendMessage(Msg.hwnd, CN_BASE + Msg.message, Msg.wParam, Msg.lParam) != 0;
}

bool TApplication::ProcessMessage(MSG& Msg) {
    // False means the queue was empty. A message that was taken gives true even if it was
    // swallowed or its handler failed, so HandleMessage goes idle just when there is nothing to
    // do.
    if (!PeekMessage(&Msg, nullptr, 0, 0, PM_REMOVE)) return false;
    if (Msg.message == WM_QUIT) {
        FTerminated = true;
        return true;
    }
    if (Msg.message == WM_NULL && !Msg.hwnd) {
        // A worker waits in Synchronize: its call runs in queue order, after
        // what the worker posted before it.
        GuardedCall([] { CheckSynchronize(); });
        return true;
    }
    GuardedCall([&] { HintMessage(Msg); });
    // Stays false if the key check throws, so the message is still dispatched. Each step has its
    // own guard, so a failing hint handler does not cost the user a keystroke.
    bool handled = false;
    GuardedCall([&] { handled = IsKeyMsg(Msg); });
    // A key used up by the pre-pass skips TranslateMessage as well, so no WM_CHAR follows it.
    if (!handled) {
        TranslateMessage(&Msg);
        DispatchMessage(&Msg);
    }
    return true;
}

void TApplication::Idle() {
    // An OnIdle handler that sets this to false is called again without waiting, as long as the
    // queue stays empty. Actions are then not updated in that round.
    bool done = true;
    GuardedCall([&] { OnIdle(this, done); });
    if (done) GuardedCall([] { UpdateActionsOnIdle(); });
    // A waiting call runs here only when nothing is queued: what its worker
    // posted before it is then already in the queue and goes first, and the
    // empty message the call woke the loop with serves it in queue order.
    bool synced = false;
    MSG queued;
    if (SynchronizePending() && !PeekMessage(&queued, nullptr, 0, 0, PM_NOREMOVE))
        GuardedCall([&] { synced = CheckSynchronize(); });
    else if (SynchronizePending())
        synced = true;
    // Messages already examined by PeekMessage do not wake WaitMessage, so waiting is skipped when
    // the peek above found something. Skipping it after a served call lets its effects be handled
    // at once.
    if (done && !synced) WaitMessage();
}

void TApplication::HandleMessage() {
    MSG msg;
    if (!ProcessMessage(msg)) Idle();
}

void TApplication::ModalLoop(const std::function<bool()>& Done) {
    // Done is asked before the terminated flag, so ShowModal's test gets to set mrCancel when the
    // application ends.
    while (!Done()) {
        if (FTerminated) return;
        HandleMessage();
    }
}

// Empties the queue and returns without waiting. Handlers run inside it, so the caller's objects
// may have changed or gone afterwards.
void TApplication::ProcessMessages() {
    MSG msg;
    while (ProcessMessage(msg)) {
    }
    GuardedCall([] { CheckSynchronize(); });
}

// Must be called from within a catch block; elsewhere there is no current exception and it
// returns.
void TApplication::HandleException(TObject* Sender) {
    std::exception_ptr current = std::current_exception();
    if (!current) return;
    try {
        // Thrown again to sort it by type. EAbort has to be caught before Exception, its base
        // class, or silent exceptions would show a message.
        std::rethrow_exception(current);
    } catch (EAbort&) {
        // The silent exception shows nothing.
    } catch (Exception& e) {
        if (OnException) {
            OnException(Sender, &e);
        } else {
            ShowException(&e);
        }
    } catch (std::exception& e) {
        // OnException expects an Exception, so a standard one is wrapped. The wrapper lives just
        // for this call, so a handler must not keep the pointer.
        Exception wrapped(AnsiString(e.what()));
        if (OnException)
            OnException(Sender, &wrapped);
        else
            ShowException(&wrapped);
    } catch (...) {
        Exception wrapped{AnsiString()};
        if (OnException)
            OnException(Sender, &wrapped);
        else
            ShowException(&wrapped);
    }
}

void TApplication::ShowException(Exception* E) {
    // An error while the box is up does not open a second one.
    if (FHandlingException) return;
    FHandlingException = true;
    // Clears the flag even if the message box throws; otherwise later errors would stay hidden.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{FHandlingException};
    AnsiString msg = E ? E->Message : AnsiString();
    MessageBox(msg, Title, MB_OK | MB_ICONSTOP);
}

int TApplication::MessageBox(const AnsiString& Text, const AnsiString& Caption, UINT Flags) {
    return ::MessageBox(nullptr, Text.c_str(), Caption.c_str(), Flags);
}

bool TApplication::Active() const { return GetForegroundWindow() != nullptr; }

// --- hints ---

namespace {
// The pointer's height below its hot spot: the hint goes under the pointer.
constexpr int kHintCursorMargin = 20;

// The nearest control (itself or a parent) with a hint to show.
TControl* HintControlOf(TControl* c) {
    for (; c; c = c->Parent()) {
        bool show = c->ShowHint();
        // Follows ParentShowHint up to the first control with a setting of its own. For a button
        // and its panel both set to follow the parent, the form's ShowHint decides.
        for (TControl* p = c; p->ParentShowHint() && p->Parent(); p = p->Parent()) show = p->Parent()->ShowHint();
        if (show) return c;
    }
    return nullptr;
}

// Takes the nearest text going up the parents, whatever ShowHint says, because the long hint is
// reported even where no hint window may show.
AnsiString HintOf(TControl* c) {
    for (; c; c = c->Parent())
        if (!c->Hint().IsEmpty()) return c->Hint();
    return AnsiString();
}

// Splits at the first bar: "Save|Saves the file" gives "Save" for the hint window and "Saves the
// file" for OnHint. Without a bar both get the whole text.
AnsiString HintPart(const AnsiString& hint, bool longPart) {
    std::string s = hint.c_str();
    size_t bar = s.find('|');
    if (bar == std::string::npos) return hint;
    return AnsiString((longPart ? s.substr(bar + 1) : s.substr(0, bar)).c_str());
}
}  // namespace

void HintTimerProc(HWND, UINT, UINT_PTR, DWORD) {
    if (Application) Application->HintTimerExpired();
}

void TApplication::SetHint(const AnsiString& Value) {
    // HintMessage calls this on each mouse move, so an unchanged text must not raise OnHint again.
    if (FHint == Value) return;
    FHint = Value;
    if (OnHint) {
        OnHint(this);
        return;
    }
    // Without a handler of its own the hint goes to whoever shows hints.
    THintAction action(nullptr);
    action.SetHint(Value);
    action.Execute();
}

void TApplication::SetShowHint(bool Value) {
    if (FShowHint == Value) return;
    FShowHint = Value;
    if (!Value) CancelHint();
}

// One timer serves both waits, the pause before a hint shows and the time until it hides, with
// FHintTimerHides telling which. Starting one ends the other.
void TApplication::StartHintTimer(int Ms, bool Hide) {
    StopHintTimer();
    FHintTimerHides = Hide;
    // A negative time would turn into a huge unsigned one, hence the lower limit of zero. Without
    // a window the system picks the timer's number, which must be kept for KillTimer.
    FHintTimer = SetTimer(nullptr, 0, static_cast<UINT>(std::max(Ms, 0)), HintTimerProc);
}

void TApplication::StopHintTimer() {
    if (FHintTimer) KillTimer(nullptr, FHintTimer);
    FHintTimer = 0;
}

void TApplication::HintTimerExpired() {
    // Windows timers repeat until killed, and this one should fire once.
    StopHintTimer();
    if (FHintTimerHides) {
        // Hidden after the pause; the control keeps it hidden until the pointer leaves.
        if (FHintWindow) FHintWindow->ReleaseHandle();
        FHintActive = false;
        return;
    }
    POINT p;
    GetCursorPos(&p);
    ActivateHint(TPoint(p.x, p.y));
}

void TApplication::ActivateHint(TPoint CursorPos) {
    StopHintTimer();
    TControl* control = HintControlOf(FindDragTarget(CursorPos, true));
    AnsiString text = control ? HintPart(HintOf(control), false) : AnsiString();
    if (!FShowHint || !control || text.IsEmpty()) {
        if (FHintWindow) FHintWindow->ReleaseHandle();
        FHintActive = false;
        // Remembered even though nothing is shown, so HintMessage does not start a new pause on
        // each move over the same control.
        FHintControl = control;
        return;
    }
    FHintControl = control;
    if (!FHintWindow) FHintWindow = new THintWindow(this);
    FHintWindow->SetColor(HintColor);
    TRect r = FHintWindow->CalcHintRect(Screen ? Screen->Width() : GetSystemMetrics(SM_CXSCREEN), text, nullptr);
    // The calculated rectangle is moved to the pointer. One of 0, 0, 80, 17 with the pointer at
    // 300, 200 becomes 300, 220, 380, 237.
    r = TRect(r.Left + CursorPos.x, r.Top + CursorPos.y + kHintCursorMargin, r.Right + CursorPos.x,
              r.Bottom + CursorPos.y + kHintCursorMargin);
    FHintWindow->ActivateHint(r, text);
    FHintActive = true;
    if (HintHidePause > 0) StartHintTimer(HintHidePause, true);
}

void TApplication::CancelHint() {
    StopHintTimer();
    if (FHintWindow) FHintWindow->ReleaseHandle();
    FHintActive = false;
    // Unlike the timed hiding, this forgets the control, so the next mouse move over it starts a
    // new pause.
    FHintControl = nullptr;
}

void TApplication::HintMessage(const MSG& Msg) {
    UINT m = Msg.message;
    bool ends = (m >= WM_KEYFIRST && m <= WM_KEYLAST) || m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN ||
                m == WM_MBUTTONDOWN || m == WM_NCLBUTTONDOWN || m == WM_NCRBUTTONDOWN || m == WM_ACTIVATE ||
                m == WM_ACTIVATEAPP || m == CM_ACTIVATE || m == CM_DEACTIVATE;
    if (ends) {
        if (FHintControl || FHintActive) CancelHint();
        return;
    }
    if (m != WM_MOUSEMOVE || !Msg.hwnd) return;
    if (FHintControl && !ControlAlive(FHintControl)) FHintControl = nullptr;
    // The macros keep the sign, which matters because a window holding the mouse capture gets
    // negative coordinates left of or above itself.
    POINT p{GET_X_LPARAM(Msg.lParam), GET_Y_LPARAM(Msg.lParam)};
    ::ClientToScreen(Msg.hwnd, &p);
    TControl* under = FindDragTarget(TPoint(p.x, p.y), true);
    SetHint(HintPart(HintOf(under), true));
    TControl* control = FShowHint ? HintControlOf(under) : nullptr;
    // Moving within the same control neither restarts the pause nor moves a hint already showing.
    if (control == FHintControl) return;
    bool wasActive = FHintActive;
    if (FHintWindow) FHintWindow->ReleaseHandle();
    FHintActive = false;
    FHintControl = control;
    if (!control) {
        StopHintTimer();
        return;
    }
    // When a hint was up just before, the next control uses the short pause, so moving along a
    // toolbar shows one hint after another.
    int pause = wasActive ? HintShortPause : HintPause;
    if (pause > 0)
        StartHintTimer(pause, false);
    else
        ActivateHint(TPoint(p.x, p.y));
}

// Like Minimize and Restore below, this works through the main form's window and does nothing
// before that exists. Forms owned by it follow along.
void TApplication::BringToFront() {
    if (FMainForm && FMainForm->HandleAllocated()) SetActiveWindow(FMainForm->WindowHandle());
}

void TApplication::Minimize() {
    if (FMainForm && FMainForm->HandleAllocated()) ShowWindow(FMainForm->WindowHandle(), SW_MINIMIZE);
}

void TApplication::Restore() {
    if (FMainForm && FMainForm->HandleAllocated()) ShowWindow(FMainForm->WindowHandle(), SW_RESTORE);
}

// Message boxes, drawn and asked through the dialog service: Dialogs.cpp.
