// Controls: the control classes over the window manager: message dispatch,
// window life cycle, bounds and alignment, painting of windowed and window-less
// controls, the mouse pipeline (capture, clicks, enter and leave, wheel), the
// key pipeline (pre-pass, dialog keys and characters, key events) and focus.
#include "platform/win/Controls.h"

#include "platform/win/ActnList.h"
#include "platform/win/DockTree.h"
#include "platform/win/Forms.h"
#include "platform/win/Menus.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace {

// The set of controls that exist: the TControl constructor adds to it and the destructor takes
// out. Event handlers may free the control that called them, so code here asks ControlAlive after
// a handler before it touches a member again. The set is allocated once and not destroyed, so
// controls freed during static destruction can still use it.
std::unordered_set<TControl*>& Alive() {
    static auto* set = new std::unordered_set<TControl*>;
    return *set;
}

// The control that asked for the capture. It can be a graphic control, which has no window; the
// window manager then knows only its parent's window, and this variable holds the rest.
TControl* gCaptureControl = nullptr;
TControl* gMouseControl = nullptr;        // the deepest control under the pointer
// Set only around CreateWindowEx. The first message of a new window arrives before that call
// returns, and ControlWndProc uses this to learn which control the window belongs to.
TWinControl* gCreatingControl = nullptr;
// The drag state is shared by the whole process: at most one control drags at a time. gDragControl
// is set from the press on, while gDragActive turns true only when the threshold is passed or the
// drag began as immediate.
TControl* gDragControl = nullptr;
TControl* gDragTarget = nullptr;
bool gDragActive = false;
bool gDragDock = false;            // the control drags to dock (DockTree), not to drop
bool gDragAccept = false;          // what the target said at the last move
TPoint gDragStart;
int gDragThreshold = 5;

const char* const kControlProp = "KwControl";
// How many window procedure calls are nested at the moment. Controls queued by FreeControlLater
// are deleted only when this is back at 0, because an outer call may still be running a method of
// such a control.
int gDispatchDepth = 0;
std::vector<TControl*> gPendingFree;

void FreePending() {
    // Taken from the back one at a time, since a destructor may queue or free other controls. An
    // entry that died in the meantime, say as the child of one just deleted, fails the
    // ControlAlive test and is skipped.
    while (!gPendingFree.empty()) {
        TControl* c = gPendingFree.back();
        gPendingFree.pop_back();
        if (ControlAlive(c)) delete c;
    }
}

// The window procedure of the controls' windows. It finds the control through a window property,
// wraps the message in a TMessage and sends it through WindowProc, so a replaced WindowProc sees
// the window manager's messages too.
LRESULT ControlWndProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* control = static_cast<TWinControl*>(GetProp(wnd, kControlProp));
    if (!control && gCreatingControl) {
        control = gCreatingControl;
        // Cleared at once, so a window created while this first message is handled is not bound to
        // the same control.
        gCreatingControl = nullptr;
        SetProp(wnd, kControlProp, control);
        // The handle is attached before the message is handled, because messages sent during
        // creation already need FHandle.
        control->AttachCreatedWindow(wnd);
    }
    if (!control) return DefWindowProc(wnd, msg, wp, lp);
    TMessage m{msg, wp, lp, 0};
    // Every entry from the window manager is a dispatch point: errors go to the application.
    ++gDispatchDepth;
    GuardedCall([&] { control->WindowProc(m); });
    // m is a local copy, so its result can still be returned after FreePending has deleted the
    // control.
    if (--gDispatchDepth == 0) FreePending();
    return m.Result;
}

// a*b/c rounded half away from zero, as the scaling of the class library does.
int MulDivRound(int a, int b, int c) {
    // A zero divisor returns the value unscaled. Otherwise 5*3/2 = 7.5 gives 8 and -5*3/2 gives
    // -8; going through double keeps the product from overflowing an int.
    if (c == 0) return a;
    return static_cast<int>(std::llround(static_cast<double>(a) * b / c));
}

// A window's bounds as its control keeps them: in the parent's client
// coordinates for a child window, on the screen for a top-level one.
TRect WindowBounds(HWND Handle) {
    // The window rectangle comes in screen coordinates; for a child only the corner is converted
    // and the size is added to it. A child whose window spans 110..150 across, in a parent whose
    // client starts at 100, gets Left 10 and Right 50.
    RECT wr;
    ::GetWindowRect(Handle, &wr);
    POINT tl{wr.left, wr.top};
    if (HWND p = ::GetParent(Handle); p && (::GetWindowLong(Handle, GWL_STYLE) & WS_CHILD)) ::ScreenToClient(p, &tl);
    return TRect(tl.x, tl.y, tl.x + (wr.right - wr.left), tl.y + (wr.bottom - wr.top));
}

}  // namespace

// ===========================================================================
// Helpers

const TIdentMap& CursorIdents() {
    static const TIdentMap map{{crDefault, "crDefault"}, {crNone, "crNone"},         {crArrow, "crArrow"},
                               {crCross, "crCross"},     {crIBeam, "crIBeam"},       {crSizeNESW, "crSizeNESW"},
                               {crSizeNS, "crSizeNS"},   {crSizeNWSE, "crSizeNWSE"}, {crSizeWE, "crSizeWE"},
                               {crUpArrow, "crUpArrow"}, {crHourGlass, "crHourGlass"}, {crDrag, "crDrag"},
                               {crNoDrop, "crNoDrop"},   {crHSplit, "crHSplit"},     {crVSplit, "crVSplit"},
                               {crMultiDrag, "crMultiDrag"}, {crSQLWait, "crSQLWait"}, {crNo, "crNo"},
                               {crAppStart, "crAppStart"}, {crHelp, "crHelp"},     {crHandPoint, "crHandPoint"},
                               {crSizeAll, "crSizeAll"}};
    return map;
}

TShiftState KeysToShiftState(WPARAM keys) {
    TShiftState s;
    if (keys & MK_SHIFT) s << ssShift;
    if (keys & MK_CONTROL) s << ssCtrl;
    if (keys & MK_LBUTTON) s << ssLeft;
    if (keys & MK_RBUTTON) s << ssRight;
    if (keys & MK_MBUTTON) s << ssMiddle;
    // The message's key flags have no bit for Alt, so its state is asked from the keyboard.
    if (GetKeyState(VK_MENU) < 0) s << ssAlt;
    return s;
}

TShiftState KeyDataToShiftState(LPARAM keyData) {
    TShiftState s;
    if (GetKeyState(VK_SHIFT) < 0) s << ssShift;
    if (GetKeyState(VK_CONTROL) < 0) s << ssCtrl;
    // For key messages Alt is a bit of the key data, which tells the state when the key was
    // struck, while Shift and Ctrl come from the key state.
    if (keyData & KF_ALTDOWN_BIT) s << ssAlt;
    return s;
}

TShiftState CurrentShiftState() {
    TShiftState s;
    if (GetKeyState(VK_SHIFT) < 0) s << ssShift;
    if (GetKeyState(VK_CONTROL) < 0) s << ssCtrl;
    if (GetKeyState(VK_MENU) < 0) s << ssAlt;
    if (GetKeyState(VK_LBUTTON) < 0) s << ssLeft;
    if (GetKeyState(VK_RBUTTON) < 0) s << ssRight;
    if (GetKeyState(VK_MBUTTON) < 0) s << ssMiddle;
    return s;
}

// Finds the first single "&" of the caption and compares the character after it with the key,
// ignoring case. "Save && E&xit" answers to X: the doubled "&" is skipped as one literal. A
// caption with no accelerator, or with "&" as its last character, answers false.
bool IsAccel(Word VK, const AnsiString& Str) {
    int n = Str.Length();
    for (int i = 1; i <= n; ++i) {
        if (Str[i] != '&') continue;
        if (i == n) return false;
        if (Str[i + 1] == '&') {
            ++i;   // a literal "&"
            continue;
        }
        AnsiString a(Str[i + 1]), b(static_cast<char>(VK));
        // Two comparisons, so a letter that only one of the two upper-casing routines converts
        // still matches.
        return a.UpperCase() == b.UpperCase() || AnsiUpperCase(a) == AnsiUpperCase(b);
    }
    return false;
}

bool ControlAlive(TControl* Control) { return Control && Alive().count(Control) != 0; }

void FreeControlLater(TControl* Control) {
    if (!ControlAlive(Control)) return;
    // A control is queued once however often it is asked for. Outside any dispatch the queue is
    // emptied right away, so the caller must not use the control after this call.
    if (std::find(gPendingFree.begin(), gPendingFree.end(), Control) == gPendingFree.end())
        gPendingFree.push_back(Control);
    if (gDispatchDepth == 0) FreePending();
}

TWinControl* FindControl(HWND Handle) {
    if (!Handle) return nullptr;
    auto* c = static_cast<TWinControl*>(GetProp(Handle, kControlProp));
    // The property is a bare pointer, so the answer is checked against the set of living controls
    // before anyone uses it.
    return ControlAlive(c) ? c : nullptr;
}

// Climbs to the control without a parent and answers null when that is not a form, as for a
// control whose parent is not set yet or one living in a foreign window.
TCustomForm* GetParentForm(TControl* Control) {
    if (!Control) return nullptr;
    TControl* c = Control;
    while (c->Parent()) c = c->Parent();
    return dynamic_cast<TCustomForm*>(c);
}

TControl* GetCaptureControl() {
    // The stored control is checked before use: it must be alive, and the window that stands for
    // it (its own, or its parent's for a graphic control) must still hold the real capture.
    // Otherwise it is forgotten and the answer comes from the window that has the capture now, if
    // that is one of our controls.
    if (gCaptureControl && !ControlAlive(gCaptureControl)) gCaptureControl = nullptr;
    if (gCaptureControl) {
        // The capture may have been taken away by another window.
        TWinControl* holder = dynamic_cast<TWinControl*>(gCaptureControl);
        if (!holder) holder = gCaptureControl->Parent();
        if (!holder || !holder->HandleAllocated() || GetCapture() != holder->WindowHandle()) gCaptureControl = nullptr;
    }
    if (!gCaptureControl) return FindControl(GetCapture());
    return gCaptureControl;
}

void SetCaptureControl(TControl* Control) {
    // The old capture is always given up first, so a null Control means just a release.
    ReleaseCapture();
    gCaptureControl = nullptr;
    if (!Control) return;
    if (auto* w = dynamic_cast<TWinControl*>(Control)) {
        SetCapture(w->Handle());
        gCaptureControl = Control;
        return;
    }
    if (Control->Parent()) {
        // A graphic control has no window to capture with, so the parent's window takes the
        // capture and IsControlMouseMsg passes the messages on. Without a parent nothing is
        // captured.
        SetCapture(Control->Parent()->Handle());
        gCaptureControl = Control;
    }
}

TControl* FindDragTarget(const TPoint& Pos, bool AllowDisabled) {
    HWND wnd = WindowFromPoint(POINT{Pos.x, Pos.y});
    TWinControl* w = FindControl(wnd);
    if (!w) return nullptr;
    // The window found is asked for a child at the point, so a graphic control can be a target
    // too. When no child is there, the window's own control is the answer.
    TControl* c = w->ControlAtPos(w->ScreenToClient(Pos), AllowDisabled);
    return c ? c : w;
}

void CancelDrag() {
    // EndDrag(false) sends the leave and end events and clears the shared state; the line after it
    // also covers a drag control that no longer exists.
    if (gDragControl && ControlAlive(gDragControl)) gDragControl->EndDrag(false);
    gDragControl = nullptr;
}

bool DragPending() { return gDragControl && ControlAlive(gDragControl); }

void TSizeConstraints::SetLimit(int& Field, int Value) {
    // Setting a limit to the value it has raises no change, so the control is not resized for
    // nothing.
    if (Field == Value) return;
    Field = Value;
    OnChange(this);
}

void TSizeConstraints::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TSizeConstraints*>(Source)) {
        // The four limits are copied first and the change is told once, so the control adjusts its
        // size to the complete set and not to a mix of old and new limits.
        FMinWidth = s->FMinWidth;
        FMinHeight = s->FMinHeight;
        FMaxWidth = s->FMaxWidth;
        FMaxHeight = s->FMaxHeight;
        OnChange(this);
        return;
    }
    TPersistent::Assign(Source);
}

KW_IMPLEMENT_CLASS(TSizeConstraints)
void TSizeConstraints::DescribeClass(TClassBuilder<TSizeConstraints>& c) {
    using T = TSizeConstraints;
    c.Property("MaxHeight", &T::MaxHeight, &T::SetMaxHeight).Default(0);
    c.Property("MaxWidth", &T::MaxWidth, &T::SetMaxWidth).Default(0);
    c.Property("MinHeight", &T::MinHeight, &T::SetMinHeight).Default(0);
    c.Property("MinWidth", &T::MinWidth, &T::SetMinWidth).Default(0);
}

// ===========================================================================
// TControl

KW_IMPLEMENT_CLASS(TControl)
void TControl::DescribeClass(TClassBuilder<TControl>& c) {
    c.Property("Action", &TControl::Action, &TControl::SetAction);
    c.Property("Left", &TControl::Left, &TControl::SetLeft);
    c.Property("Top", &TControl::Top, &TControl::SetTop);
    c.Property("Width", &TControl::Width, &TControl::SetWidth);
    c.Property("Height", &TControl::Height, &TControl::SetHeight);
    c.Property("Align", &TControl::Align, &TControl::SetAlign).Default(alNone);
    // An aligned control's anchors follow its alignment: stored only when set otherwise.
    c.Property("Anchors", &TControl::Anchors, &TControl::SetAnchors).NoDefault().Stored([](const TControl& c) {
        return c.Anchors() != AnchorsOfAlign(c.Align());
    });
    c.Property("AutoSize", &TControl::AutoSize, &TControl::SetAutoSize).Default(false);
    c.Property("BiDiMode", &TControl::BiDiMode, &TControl::SetBiDiMode).Default(bdLeftToRight);
    c.Property("Caption", &TControl::Caption, &TControl::SetCaption).Stored(&TControl::IsCaptionStored);
    // A colour that follows the parent is not stored: read back, it would
    // cut the link (setting Color clears ParentColor).
    c.Property("Color", &TControl::Color, &TControl::SetColor).Stored([](const TControl& c) { return !c.ParentColor(); });
    c.Property("Constraints", &TControl::Constraints);
    c.Property("Cursor", &TControl::Cursor, &TControl::SetCursor).Idents(&CursorIdents()).Default(crDefault);
    c.Property("DragCursor", &TControl::DragCursor, &TControl::SetDragCursor).Idents(&CursorIdents()).Default(crDrag);
    c.Property("DragKind", &TControl::DragKind, &TControl::SetDragKind).Default(dkDrag);
    c.Property("DragMode", &TControl::DragMode, &TControl::SetDragMode).Default(dmManual);
    c.Property("Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true).Stored(&TControl::IsEnabledStored);
    // Nor is a font that follows the parent: read back, it would cut that link.
    c.Property("Font", &TControl::Font).Stored([](const TControl& c) { return !c.ParentFont(); });
    c.Property("Hint", &TControl::Hint, &TControl::SetHint).Stored(&TControl::IsHintStored);
    c.Property("HelpContext", &TControl::HelpContext).Default(0);
    c.Property("ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(true);
    c.Property("ParentFont", &TControl::ParentFont, &TControl::SetParentFont).Default(true);
    c.Property("ParentBiDiMode", &TControl::ParentBiDiMode, &TControl::SetParentBiDiMode).Default(true);
    c.Property("PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
    c.Property("ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Default(false);
    c.Property("ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true);
    c.Property("Visible", &TControl::Visible, &TControl::SetVisible).Default(true).Stored(&TControl::IsVisibleStored);
    c.Property("OnClick", &TControl::OnClick).Stored(&TControl::IsOnClickStored);
    c.Property("OnDblClick", &TControl::OnDblClick);
    c.Property("OnMouseDown", &TControl::OnMouseDown);
    c.Property("OnMouseMove", &TControl::OnMouseMove);
    c.Property("OnMouseUp", &TControl::OnMouseUp);
    c.Property("OnMouseEnter", &TControl::OnMouseEnter);
    c.Property("OnMouseLeave", &TControl::OnMouseLeave);
    c.Property("OnMouseWheel", &TControl::OnMouseWheel);
    c.Property("OnMouseWheelDown", &TControl::OnMouseWheelDown);
    c.Property("OnMouseWheelUp", &TControl::OnMouseWheelUp);
    c.Property("OnResize", &TControl::OnResize);
    c.Property("OnCanResize", &TControl::OnCanResize);
    c.Property("OnConstrainedResize", &TControl::OnConstrainedResize);
    c.Property("OnDragOver", &TControl::OnDragOver);
    c.Property("OnDragDrop", &TControl::OnDragDrop);
    c.Property("OnEndDrag", &TControl::OnEndDrag);
    c.Property("OnStartDrag", &TControl::OnStartDrag);
    c.Property("OnContextPopup", &TControl::OnContextPopup);
    c.Property("OnStartDock", &TControl::OnStartDock);
    c.Property("OnEndDock", &TControl::OnEndDock);
}

TControl::TControl(TComponent* AOwner)
    : TComponent(AOwner), FConstraints(new TSizeConstraints), FColor(clWindow), FFont(new TFont) {
    Alive().insert(this);
    // Messages enter through this replaceable closure, which by default leads to the virtual
    // WndProc. Code that swaps it must call the old one, or the control stops working.
    WindowProc = [this](TMessage& m) { WndProc(m); };
    ControlStyle = TControlStyle{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    // Any change inside the font object, such as its size or colour, comes back through
    // FontChanged, so the control need not be told separately.
    FFont->OnChange = TNotifyEvent(this, &TControl::FontChanged);
    FConstraints->OnChange = TNotifyEvent(this, &TControl::ConstraintsChanged);
}

// New limits hold the present size to them at once (not while loading).
void TControl::ConstraintsChanged(TObject*) { AdjustSize(); }

// Takes the control out of every shared place that may point to it (dock site, capture, mouse,
// drag, parent) before its own objects go. The order matters: RemoveControl and the dock site
// still use the control, so the link, font and constraints are deleted last.
TControl::~TControl() {
    Destroying();
    if (FHostDockSite) {
        TWinControl* host = FHostDockSite;
        // Cleared before the call, so nothing the site does while removing the client finds this
        // control still docked.
        FHostDockSite = nullptr;
        host->DoRemoveDockClient(this);
    }
    if (gCaptureControl == this) SetCaptureControl(nullptr);
    if (gMouseControl == this) gMouseControl = nullptr;
    if (gDragControl == this) {
        gDragControl = nullptr;
        gDragActive = false;
        // A dock drag of a freed control ends with no event; its frame goes.
        if (gDragDock) DockDragAbandon();
        gDragDock = false;
    }
    if (gDragTarget == this) gDragTarget = nullptr;
    // For a windowed control the parent is already gone here: ~TWinControl removes it earlier,
    // while a cast to TWinControl still succeeds.
    if (FParent) FParent->RemoveControl(this);
    Alive().erase(this);
    delete FActionLink;
    FActionLink = nullptr;
    delete FFont;
    delete FConstraints;
}

LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam) {
    // Delivers a message directly, without the window manager's queue. It goes through WindowProc,
    // so it works for graphic controls as well and before a window exists.
    TMessage m{Msg, WParam, LParam, 0};
    WindowProc(m);
    return m.Result;
}

// Puts the drag logic in front of normal dispatch. While this control is the drag control, moves
// and the release of the left button feed the drag; other messages go on to Dispatch.
void TControl::WndProc(TMessage& Message) {
    UINT msg = Message.Msg;
    if (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST && msg != WM_MOUSEWHEEL) {
        // A press on one control cancels what another one had going.
        if (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK) {
            // The drag is only armed here. The press still goes on to Dispatch below, so the
            // control gets its usual mouse-down.
            if (FDragMode == dmAutomatic && msg == WM_LBUTTONDOWN) {
                BeginDrag(false);
            }
        }
        if (gDragControl == this && !gDragActive && msg == WM_MOUSEMOVE) {
            TPoint p = ClientToScreen(TPoint(MessageAs<TWMMouse>(Message).XPos(), MessageAs<TWMMouse>(Message).YPos()));
            // Either axis is enough. With a start at (100,100) and a threshold of 5, (104,104)
            // does nothing yet and (105,100) starts the drag.
            if (std::abs(p.x - gDragStart.x) >= gDragThreshold || std::abs(p.y - gDragStart.y) >= gDragThreshold) {
                gDragActive = true;
                if (gDragDock) {
                    DockDragStart(this, gDragStart);
                } else {
                    TObject* obj = nullptr;
                    DoStartDrag(obj);
                }
            }
        }
        if (gDragActive && gDragControl == this && msg == WM_MOUSEMOVE) {
            // The position is turned into screen coordinates, since source and target each have
            // their own. Each DragOver below converts it back for the target it calls.
            TPoint p = ClientToScreen(TPoint(MessageAs<TWMMouse>(Message).XPos(), MessageAs<TWMMouse>(Message).YPos()));
            if (gDragDock) {
                DockDragMove(p);
                return;
            }
            TControl* target = FindDragTarget(p, false);
            bool accept = false;
            // A change of target sends leave to the old one and enter to the new one, and then the
            // common move event follows. A target may be freed by its handler, so it is checked
            // before each call.
            if (target != gDragTarget) {
                if (ControlAlive(gDragTarget)) {
                    TPoint q = gDragTarget->ScreenToClient(p);
                    gDragTarget->DragOver(this, q.x, q.y, dsDragLeave, accept);
                }
                gDragTarget = target;
                if (target && ControlAlive(target)) {
                    TPoint q = target->ScreenToClient(p);
                    accept = false;
                    target->DragOver(this, q.x, q.y, dsDragEnter, accept);
                }
            }
            accept = false;
            if (ControlAlive(gDragTarget)) {
                TPoint q = gDragTarget->ScreenToClient(p);
                gDragTarget->DragOver(this, q.x, q.y, dsDragMove, accept);
            }
            // Remembered for later: EndDrag drops only when the target accepted the last move, and
            // WMSetCursor shows the same answer.
            gDragAccept = accept && ControlAlive(gDragTarget);
            if (Screen) ::SetCursor(Screen->Cursors(gDragAccept ? FDragCursor : crNoDrop));
            return;
        }
        if (gDragControl == this && msg == WM_LBUTTONUP && !gDragActive) {
            // The mouse never left the threshold: the release is the control's
            // own (a list's click), so it sees it while it still holds the capture.
            Dispatch(Message);
            if (ControlAlive(this)) EndDrag(false);
            return;
        }
        if (gDragControl == this && msg == WM_LBUTTONUP) {
            // EndDrag comes first, so the drop is finished before the control sees its mouse-up.
            EndDrag(true);
            // The end of the drag may have freed the control (OnEndDrag, OnEndDock).
            if (ControlAlive(this)) Dispatch(Message);
            return;
        }
    }
    Dispatch(Message);
    // The site a control is docked in hears of its new text and visibility.
    if ((msg == WM_SETTEXT || msg == CM_VISIBLECHANGED) && FHostDockSite && ControlAlive(this)) {
        TMessage note = Message;
        // The site gets the address of a local copy of the message. It is valid only during this
        // call and must not be kept.
        FHostDockSite->Perform(CM_DOCKNOTIFICATION, reinterpret_cast<WPARAM>(this), reinterpret_cast<LPARAM>(&note));
    }
}

void TControl::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_LBUTTONDOWN: WMLButtonDown(MessageAs<TWMMouse>(Message)); return;
    case WM_LBUTTONDBLCLK: WMLButtonDblClk(MessageAs<TWMMouse>(Message)); return;
    case WM_RBUTTONDOWN: WMRButtonDown(MessageAs<TWMMouse>(Message)); return;
    case WM_RBUTTONDBLCLK: WMRButtonDblClk(MessageAs<TWMMouse>(Message)); return;
    case WM_MBUTTONDOWN: WMMButtonDown(MessageAs<TWMMouse>(Message)); return;
    case WM_MBUTTONDBLCLK: WMMButtonDblClk(MessageAs<TWMMouse>(Message)); return;
    case WM_MOUSEMOVE: WMMouseMove(MessageAs<TWMMouse>(Message)); return;
    case WM_LBUTTONUP: WMLButtonUp(MessageAs<TWMMouse>(Message)); return;
    case WM_RBUTTONUP: WMRButtonUp(MessageAs<TWMMouse>(Message)); return;
    case WM_MBUTTONUP: WMMButtonUp(MessageAs<TWMMouse>(Message)); return;
    case WM_CANCELMODE: WMCancelMode(Message); return;
    case WM_CONTEXTMENU: WMContextMenu(Message); return;
    case WM_WINDOWPOSCHANGED: WMWindowPosChanged(MessageAs<TWMWindowPosChanged>(Message)); return;
    case CM_ENABLEDCHANGED: CMEnabledChanged(Message); return;
    case CM_VISIBLECHANGED: CMVisibleChanged(Message); return;
    case CM_FONTCHANGED: CMFontChanged(Message); return;
    case CM_COLORCHANGED: CMColorChanged(Message); return;
    case CM_PARENTFONTCHANGED: CMParentFontChanged(Message); return;
    case CM_PARENTCOLORCHANGED: CMParentColorChanged(Message); return;
    case CM_HITTEST: CMHitTest(MessageAs<TCMHitTest>(Message)); return;
    case CM_MOUSEENTER: CMMouseEnter(Message); return;
    case CM_MOUSELEAVE: CMMouseLeave(Message); return;
    case CM_MOUSEWHEEL: CMMouseWheel(MessageAs<TCMMouseWheel>(Message)); return;
    case CM_TEXTCHANGED: CMTextChanged(Message); return;
    // Result 0 says the control has no use for the mouse at design time; a derived class answers
    // otherwise when it does.
    case CM_DESIGNHITTEST: Message.Result = 0; return;
    default: DefaultHandler(Message);
    }
}

// The end of the chain for a control without a window: the text messages work on FText, so callers
// can read and set the text the same way for each kind of control.
void TControl::DefaultHandler(TMessage& Message) {
    switch (Message.Msg) {
    case WM_GETTEXT:
        Message.Result = GetTextBuf(reinterpret_cast<char*>(Message.LParam), static_cast<int>(Message.WParam));
        break;
    case WM_GETTEXTLENGTH: Message.Result = FText.Length(); break;
    case WM_SETTEXT: {
        AnsiString t = Message.LParam ? reinterpret_cast<const char*>(Message.LParam) : "";
        if (t != FText) {
            FText = t;
            // Sent only for a real change, and after FText holds the new text, so handlers of
            // CM_TEXTCHANGED read the new value.
            Perform(CM_TEXTCHANGED, 0, 0);
        }
        Message.Result = 1;
        break;
    }
    default: break;
    }
}

// --- tree ---

void TControl::SetParent(TWinControl* AParent) {
    if (FParent == AParent) return;
    if (AParent == this) throw EInvalidOperation("A control cannot have itself as its parent");
    // The control leaves the old parent before it joins the new one, so it is not in two child
    // lists at once.
    if (FParent) FParent->RemoveControl(this);
    if (AParent) {
        AParent->InsertControl(this);
        // While loading, the parent may not have its final size; Loaded records the anchor base
        // then.
        if (!ComponentState().Contains(csLoading)) UpdateAnchorRules();
    }
}

TComponent* TControl::GetParentComponent() const { return FParent; }

void TControl::SetParentComponent(TComponent* Value) {
    // Only a windowed control can be a parent; any other component is ignored.
    if (auto* w = dynamic_cast<TWinControl*>(Value)) SetParent(w);
}

// --- geometry ---

bool TControl::CheckNewSize(int& NewWidth, int& NewHeight) {
    if (!CanResize(NewWidth, NewHeight)) return false;
    // A control that sizes itself answers for its size whoever sets one.
    if (FAutoSize) {
        int w = NewWidth, h = NewHeight;
        if (CanAutoSize(w, h)) {
            NewWidth = w;
            NewHeight = h;
        }
    }
    int minW = FConstraints->MinWidth(), minH = FConstraints->MinHeight();
    int maxW = FConstraints->MaxWidth(), maxH = FConstraints->MaxHeight();
    // The event receives copies of the limits and may change them for this one resize; the stored
    // constraints stay as they are.
    ConstrainedResize(minW, minH, maxW, maxH);
    // A limit of 0 means none. The maximum is applied after the minimum, so it wins when the two
    // contradict each other: minimum 100 and maximum 80 give 80.
    if (minW > 0 && NewWidth < minW) NewWidth = minW;
    if (maxW > 0 && NewWidth > maxW) NewWidth = maxW;
    if (minH > 0 && NewHeight < minH) NewHeight = minH;
    if (maxH > 0 && NewHeight > maxH) NewHeight = maxH;
    return true;
}

void TControl::ConstrainedResize(int& MinWidth, int& MinHeight, int& MaxWidth, int& MaxHeight) {
    OnConstrainedResize(this, MinWidth, MinHeight, MaxWidth, MaxHeight);
}

bool TControl::CanResize(int& NewWidth, int& NewHeight) {
    bool result = true;
    OnCanResize(this, NewWidth, NewHeight, result);
    return result;
}

bool TControl::CanAutoSize(int&, int&) { return true; }

void TControl::AdjustSize() {
    if (ComponentState().Contains(csLoading)) return;
    // Asking for the present bounds again looks idle, but CheckNewSize runs inside and may answer
    // another size, which is then applied.
    SetBounds(FLeft, FTop, FWidth, FHeight);
}

void TControl::DoAutoSize() {
    int w = FWidth, h = FHeight;
    if (CanAutoSize(w, h)) SetBounds(FLeft, FTop, w, h);
}

void TControl::SetAutoSize(bool v) {
    if (FAutoSize == v) return;
    FAutoSize = v;
    if (v) AdjustSize();
}

// Bounds of a control without a window. The old place is invalidated before the fields change and
// the new one after, so both get repainted. Then the control is told, the parent realigns, and the
// resize event comes last, when the layout is settled.
void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    // A refused size still allows a move: only the width and height fall back to the present ones.
    if (!CheckNewSize(AWidth, AHeight)) {
        AWidth = FWidth;
        AHeight = FHeight;
    }
    if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
    InvalidateControl(Visible(), false);
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    Invalidate();
    Perform(WM_WINDOWPOSCHANGED, 0, 0);
    RequestAlign();
    if (!ComponentState().Contains(csLoading)) Resize();
    // Bounds set by the parent's own layout do not become a new anchor base. If they did, each
    // parent resize would build on the last one and rounding would add up.
    if (!FUpdatingBounds && !ComponentState().Contains(csLoading)) UpdateAnchorRules();
}

// Only takes over bounds the window already has: no repaint, no alignment, no events.
void TControl::UpdateBoundsRect(const TRect& R) {
    FLeft = R.Left;
    FTop = R.Top;
    FWidth = R.Width();
    FHeight = R.Height();
}

TRect TControl::GetClientRect() const { return TRect(0, 0, FWidth, FHeight); }

// The difference between outer and client width stays the same: a control 200 wide with a client
// of 192, asked for 100, becomes 200 - 192 + 100 = 108 wide.
void TControl::SetClientWidth(int v) { SetWidth(FWidth - ClientWidth() + v); }
void TControl::SetClientHeight(int v) { SetHeight(FHeight - ClientHeight() + v); }

TPoint TControl::GetClientOrigin() const {
    if (!FParent) return TPoint(FLeft, FTop);
    // Climbs from parent to parent, adding positions, until a parent with a window answers from
    // the window manager.
    TPoint p = FParent->ClientOrigin();
    return TPoint(p.x + FLeft, p.y + FTop);
}

TPoint TControl::ClientToScreen(const TPoint& p) const {
    TPoint o = ClientOrigin();
    return TPoint(p.x + o.x, p.y + o.y);
}

TPoint TControl::ScreenToClient(const TPoint& p) const {
    TPoint o = ClientOrigin();
    return TPoint(p.x - o.x, p.y - o.y);
}

TAnchors AnchorsOfAlign(TAlign Align) {
    switch (Align) {
    case alTop: return TAnchors{akLeft, akTop, akRight};
    case alBottom: return TAnchors{akLeft, akRight, akBottom};
    case alLeft: return TAnchors{akLeft, akTop, akBottom};
    case alRight: return TAnchors{akRight, akTop, akBottom};
    case alClient: return TAnchors{akLeft, akTop, akRight, akBottom};
    default: return TAnchors{akLeft, akTop};
    }
}

void TControl::SetAlign(TAlign v) {
    if (FAlign == v) return;
    TAlign old = FAlign;
    FAlign = v;
    // A new alignment resets the anchors to match it, so anchors that differ must be set after
    // Align, not before.
    FAnchors = AnchorsOfAlign(v);
    if (old != alNone || v != alNone) RequestAlign();
}

void TControl::SetAnchors(TAnchors v) {
    if (FAnchors == v) return;
    FAnchors = v;
    if (!ComponentState().Contains(csLoading)) UpdateAnchorRules();
}

// Records the pair that AnchorChildren works from: the control's bounds and the parent's client
// size at the same moment. It must run whenever the bounds are set on purpose, else the next
// parent resize puts the control back where it was.
void TControl::UpdateAnchorRules() {
    if (!FParent) {
        FAnchorsValid = false;
        // Without a parent there is nothing to measure against; the flag makes AnchorChildren
        // leave the control alone.
        return;
    }
    TRect r = FParent->ClientRect();
    FParent->AdjustClientRect(r);
    FAnchorBounds = BoundsRect();
    FAnchorParentSize = TPoint(r.Right, r.Bottom);
    FAnchorsValid = true;
}

void TControl::ChangeScale(int M, int D) {
    if (M == D) return;
    int l = MulDivRound(FLeft, M, D), t = MulDivRound(FTop, M, D);
    // The edges are scaled and the size is their difference, so neighbours that touched still
    // touch. At 3/2, Left 5 and Width 5 give edges 8 and 15 and a width of 7; a control starting
    // at 10 starts at 15. Scaling the width alone would give 8 and an overlap.
    int w = MulDivRound(FLeft + FWidth, M, D) - l;
    int h = MulDivRound(FTop + FHeight, M, D) - t;
    SetBounds(l, t, w, h);
    // A font that follows the parent is left out, since it takes the parent's scaled font; scaling
    // it here as well would count twice.
    if (!FParentFont) FFont->SetHeight(MulDivRound(FFont->Height(), M, D));
}

void TControl::RequestAlign() {
    // A parent being destroyed no longer lays out its children.
    if (FParent && !FParent->ComponentState().Contains(csDestroying)) FParent->AlignControl(this);
}

void TControl::Resize() { OnResize(this); }

void TControl::Changed() { Perform(CM_CHANGED, 0, reinterpret_cast<LPARAM>(this)); }

// --- state ---

void TControl::SetVisible(bool v) {
    if (FVisible == v) return;
    // Called while FVisible still has the old value, so an override can compare the two states.
    VisibleChanging();
    FVisible = v;
    Perform(CM_VISIBLECHANGED, v ? 1 : 0, 0);
    RequestAlign();
}

void TControl::SetEnabled(bool v) {
    if (FEnabled == v) return;
    FEnabled = v;
    Perform(CM_ENABLEDCHANGED, 0, 0);
}

void TControl::SetText(const AnsiString& v) {
    if (v == GetText()) return;
    // The text travels as a message, so a control built on a standard window class passes it to
    // its window and the others store it in FText.
    Perform(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(v.c_str()));
}

void TControl::SetColor(TColor v) {
    // The same colour again leaves a control following its parent's.
    if (FColor == v) return;
    FColor = v;
    FParentColor = false;
    Perform(CM_COLORCHANGED, 0, 0);
}

void TControl::SetParentColor(bool v) {
    if (FParentColor == v) return;
    FParentColor = v;
    // Turning the link on takes the parent's colour at once. While the properties are being read
    // this waits, and Loaded does it when the parent is complete.
    if (FParent && v && !ComponentState().Contains(csReading)) Perform(CM_PARENTCOLORCHANGED, 0, 0);
}

void TControl::SetParentFont(bool v) {
    if (FParentFont == v) return;
    FParentFont = v;
    if (FParent && v && !ComponentState().Contains(csReading)) Perform(CM_PARENTFONTCHANGED, 0, 0);
}

void TControl::FontChanged(TObject*) {
    // A change made to the font itself ends the link to the parent's font. CMParentFontChanged
    // detaches this handler while it copies, so following the parent does not count as such a
    // change.
    FParentFont = false;
    Perform(CM_FONTCHANGED, 0, 0);
}

void TControl::SetCursor(TCursor v) {
    if (FCursor == v) return;
    FCursor = v;
    Perform(CM_CURSORCHANGED, 0, 0);
}

void TControl::SetPopupMenu(TComponent* v) {
    FPopupMenu = v;
    // Asks to be told when the menu is freed; Notification then clears the pointer.
    if (v) v->FreeNotification(this);
}

void TControl::SetName(const AnsiString& NewName) {
    AnsiString old = Name();
    // At design time the caption follows the name as long as the two are equal: renaming "Button1"
    // to "OkButton" changes the caption too, but a caption the user has typed stays.
    bool captionFollows = ControlStyle.Contains(csSetCaption) && FText == old && !ComponentState().Contains(csLoading) &&
                          IsDesigning();
    TComponent::SetName(NewName);
    if (captionFollows) SetText(NewName);
}

bool TControl::Showing() const {
    if (!FVisible || !FParent) return false;
    // Visible all the way up: one hidden ancestor makes the answer false. The climb ends at a
    // windowed control that answers for itself.
    return FParent->Showing();
}

bool TControl::MouseCapture() const { return GetCaptureControl() == this; }

void TControl::SetMouseCapture(bool v) {
    // Releasing when the control does not hold the capture does nothing, so one control cannot
    // take away another's capture by clearing its own.
    if (MouseCapture() == v) return;
    SetCaptureControl(v ? this : nullptr);
}

void TControl::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FPopupMenu) FPopupMenu = nullptr;
    // The action is going away: the link is deleted, so no later click or update reaches it.
    if (Operation == opRemove && FActionLink && AComponent == FActionLink->Action()) SetAction(nullptr);
}

void TControl::Loaded() {
    TComponent::Loaded();
    if (FParent) {
        // Colour and font links were left alone while reading. They are resolved here, before the
        // size is adjusted, because an auto-sizing control may measure its text with the font.
        if (FParentColor) Perform(CM_PARENTCOLORCHANGED, 0, 0);
        if (FParentFont) Perform(CM_PARENTFONTCHANGED, 0, 0);
    }
    UpdateAnchorRules();
    if (FAutoSize) AdjustSize();
    RequestAlign();
}

// --- drawing ---

void TControl::InvalidateControl(bool IsVisible, bool IsOpaque) {
    // A graphic control is a part of its parent's window, so the parent's area is what gets
    // invalidated. Without that window there is nothing on the screen to repaint.
    if (!FParent || !FParent->HandleAllocated() || !IsVisible) return;
    // The last argument below asks for the background to be erased; an opaque control covers its
    // whole area itself, and leaving the erase out avoids flicker.
    RECT r{FLeft, FTop, FLeft + FWidth, FTop + FHeight};
    ::InvalidateRect(FParent->WindowHandle(), &r, !IsOpaque);
}

void TControl::Invalidate() { InvalidateControl(Visible(), ControlStyle.Contains(csOpaque)); }

void TControl::Update() {
    if (FParent) FParent->Update();
}

void TControl::Repaint() {
    if (!FVisible || !FParent || !FParent->HandleAllocated()) return;
    Invalidate();
    FParent->Update();
}

void TControl::SetZOrder(bool TopMost) {
    if (!FParent) return;
    // The child list is the stacking order, with the last one on top. It is changed first, and
    // then the window, if there is one, is moved to match.
    auto& list = FParent->FControls;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    if (TopMost)
        list.push_back(this);
    else
        list.insert(list.begin(), this);
    if (auto* w = dynamic_cast<TWinControl*>(this); w && w->HandleAllocated())
        ::SetWindowPos(w->WindowHandle(), TopMost ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Invalidate();
}

void TControl::BringToFront() { SetZOrder(true); }
void TControl::SendToBack() { SetZOrder(false); }

int TControl::GetTextBuf(char* Buffer, int BufSize) const {
    if (!Buffer || BufSize <= 0) return 0;
    AnsiString text = GetText();
    // One byte is kept for the terminator: with BufSize 4, "Hello" is stored as "Hel" and the
    // result is 3.
    int n = std::min(BufSize - 1, text.Length());
    std::copy(text.data(), text.data() + n, Buffer);
    Buffer[n] = 0;
    return n;
}

// --- mouse ---

void TControl::Click() {
    // A handler of its own wins over the action's; otherwise the action runs.
    if (OnClick && FActionLink && FActionLink->Action() && !(OnClick == FActionLink->Action()->OnExecute()))
        OnClick(this);
    else if (!IsDesigning() && FActionLink && FActionLink->Action())
        FActionLink->Execute(this);
    else
        OnClick(this);
}

// --- action ---

TBasicAction* TControl::Action() const { return FActionLink ? FActionLink->Action() : nullptr; }

// Ties the control to an action through a link made at first use, or cuts the tie when Value is
// null. The properties taken from the action keep their last values after the cut.
void TControl::SetAction(TBasicAction* Value) {
    if (!Value) {
        delete FActionLink;
        FActionLink = nullptr;
        ControlStyle >> csActionClient;
        return;
    }
    ControlStyle << csActionClient;
    if (!FActionLink) {
        FActionLink = CreateActionLink();
        FActionLink->OnChange = TNotifyEvent(this, &TControl::DoActionChange);
    }
    FActionLink->SetAction(Value);
    // While the form loads, values already read win over the action's; ActionChange then fills
    // only those still at their defaults. Set at run time, the action's values replace them.
    ActionChange(Value, ComponentState().Contains(csLoading));
    Value->FreeNotification(this);
}

TControlActionLink* TControl::CreateActionLink() { return new TControlActionLink(this); }

void TControl::DoActionChange(TObject* Sender) {
    // A link may report late; only the action the control has now is listened to.
    if (Sender && Sender == Action()) ActionChange(Sender, false);
}

void TControl::ActionChange(TObject* Sender, bool CheckDefaults) {
    auto* action = dynamic_cast<TCustomAction*>(Sender);
    if (!action) return;
    // With CheckDefaults each property is taken only while it still has its default: an empty
    // caption is filled, a caption read from the form stays, and a control read as disabled is not
    // enabled by the action.
    if (!CheckDefaults || Caption().IsEmpty()) SetCaption(action->Caption());
    if (!CheckDefaults || Enabled()) SetEnabled(action->Enabled());
    if (!CheckDefaults || FHint.IsEmpty()) SetHint(action->Hint());
    if (!CheckDefaults || Visible()) SetVisible(action->Visible());
    if (!CheckDefaults || !OnClick) OnClick = action->OnExecute();
}

void TControl::InitiateAction() {
    if (FActionLink) FActionLink->Update();
}

bool TControl::ExecuteAction(TBasicAction* Action) {
    // A control runs an action only when the action accepts it as a target; false lets the caller
    // offer the action to the next control.
    if (!Action || !Action->HandlesTarget(this)) return false;
    Action->ExecuteTarget(this);
    return true;
}

// A value that still comes from the action is not written to the form, so a later change of the
// action reaches the control when the form is loaded again. The same holds for the four tests
// below.
bool TControl::IsCaptionStored() const { return !FActionLink || !FActionLink->IsCaptionLinked(); }
bool TControl::IsEnabledStored() const { return !FActionLink || !FActionLink->IsEnabledLinked(); }
bool TControl::IsHintStored() const { return !FActionLink || !FActionLink->IsHintLinked(); }
bool TControl::IsVisibleStored() const { return !FActionLink || !FActionLink->IsVisibleLinked(); }
bool TControl::IsOnClickStored() const {
    return !FActionLink || !FActionLink->Action() || !(OnClick == FActionLink->Action()->OnExecute());
}
void TControl::DblClick() { OnDblClick(this); }

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    OnMouseDown(this, Button, Shift, X, Y);
}
void TControl::MouseMove(TShiftState Shift, int X, int Y) { OnMouseMove(this, Shift, X, Y); }
void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) { OnMouseUp(this, Button, Shift, X, Y); }

void TControl::DoMouseDown(TWMMouse& Message, TMouseButton Button, TShiftState Shift) {
    Shift += KeysToShiftState(Message.Keys());
    MouseDown(Button, Shift, Message.XPos(), Message.YPos());
}

void TControl::DoMouseUp(TWMMouse& Message, TMouseButton Button) {
    MouseUp(Button, KeysToShiftState(Message.Keys()), Message.XPos(), Message.YPos());
}

void TControl::WMLButtonDown(TWMMouse& Message) {
    // The focused control gives up what it had going (an open drop-down, an editor).
    if (TCustomForm* form = GetParentForm(this)) {
        TWinControl* focused = form->ActiveControl();
        // The control pressed is passed along, so the focused one can tell a press on a part of
        // itself from a press elsewhere. It hears of this before the capture moves.
        if (focused && focused != this && ControlAlive(focused)) focused->Perform(CM_CANCELMODE, 0, reinterpret_cast<LPARAM>(this));
    }
    if (ControlStyle.Contains(csCaptureMouse)) SetMouseCapture(true);
    // Marks the start of a possible click. WMLButtonUp asks for this mark, so a release whose
    // press went elsewhere does not click.
    if (ControlStyle.Contains(csClickEvents)) ControlState << csClicked;
    DoMouseDown(Message, mbLeft, TShiftState{});
}

void TControl::WMLButtonDblClk(TWMMouse& Message) {
    if (!ControlStyle.Contains(csDoubleClicks)) {
        // Without double clicks the second press is a plain press.
        Message.Msg = WM_LBUTTONDOWN;
        WMLButtonDown(Message);
        return;
    }
    if (ControlStyle.Contains(csCaptureMouse)) SetMouseCapture(true);
    // The click mark is not set on this path, so the release after a double click brings no
    // further OnClick.
    if (ControlStyle.Contains(csClickEvents)) DblClick();
    if (!ControlAlive(this)) return;
    DoMouseDown(Message, mbLeft, TShiftState{ssDouble});
}

void TControl::WMRButtonDown(TWMMouse& Message) { DoMouseDown(Message, mbRight, TShiftState{}); }
void TControl::WMRButtonDblClk(TWMMouse& Message) {
    DoMouseDown(Message, mbRight, ControlStyle.Contains(csDoubleClicks) ? TShiftState{ssDouble} : TShiftState{});
}
void TControl::WMMButtonDown(TWMMouse& Message) { DoMouseDown(Message, mbMiddle, TShiftState{}); }
void TControl::WMMButtonDblClk(TWMMouse& Message) {
    DoMouseDown(Message, mbMiddle, ControlStyle.Contains(csDoubleClicks) ? TShiftState{ssDouble} : TShiftState{});
}

void TControl::WMMouseMove(TWMMouse& Message) {
    MouseMove(KeysToShiftState(Message.Keys()), Message.XPos(), Message.YPos());
}

void TControl::WMLButtonUp(TWMMouse& Message) {
    // The capture goes before Click runs, so a handler that opens a window or takes the capture
    // itself does not find it held or have it released afterwards.
    if (ControlStyle.Contains(csCaptureMouse)) SetMouseCapture(false);
    if (ControlState.Contains(csClicked)) {
        ControlState >> csClicked;
        // Right and bottom are outside: in a client 100 wide, x = 99 still clicks and x = 100 does
        // not. Thanks to the capture the release arrives here even when the pointer has left the
        // control.
        TRect r = ClientRect();
        // Both the press and the release inside the client: a click. Order: down, click, up.
        if (Message.XPos() >= r.Left && Message.XPos() < r.Right && Message.YPos() >= r.Top && Message.YPos() < r.Bottom)
            Click();
        if (!ControlAlive(this)) return;
    }
    DoMouseUp(Message, mbLeft);
}

void TControl::WMRButtonUp(TWMMouse& Message) {
    DoMouseUp(Message, mbRight);
    if (!ControlAlive(this)) return;
    // The default window procedure turns a right release into WM_CONTEXTMENU, which is what opens
    // the popup menu.
    DefaultHandler(Message);
}

void TControl::WMMButtonUp(TWMMouse& Message) { DoMouseUp(Message, mbMiddle); }

// The control notice already climbs to the parents, so the window manager's
// own passing to the parent window is not used (it would deliver a turn twice).
void TControl::WMMouseWheel(TWMMouseWheel& Message) {
    Message.Result = Perform(CM_MOUSEWHEEL, Message.WParam, Message.LParam) ? 1 : 0;
}

// OnMouseWheel sees the raw turn first and may take it. Otherwise turns are summed, and each full
// WHEEL_DELTA (120) becomes one step up or down; a fine wheel sending 50, 50, 50 gives one step up
// at the third message and leaves 30. The result is that of the last step, and false when no step
// was completed.
bool TControl::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
    bool handled = false;
    OnMouseWheel(this, Shift, WheelDelta, MousePos, handled);
    if (handled) return true;
    FWheelAccumulator += WheelDelta;
    while (std::abs(FWheelAccumulator) >= WHEEL_DELTA) {
        bool isNeg = FWheelAccumulator < 0;
        FWheelAccumulator += isNeg ? WHEEL_DELTA : -WHEEL_DELTA;
        handled = isNeg ? DoMouseWheelDown(Shift, MousePos) : DoMouseWheelUp(Shift, MousePos);
    }
    return handled;
}

bool TControl::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
    bool handled = false;
    OnMouseWheelDown(this, Shift, MousePos, handled);
    return handled;
}

bool TControl::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
    bool handled = false;
    OnMouseWheelUp(this, Shift, MousePos, handled);
    return handled;
}

void TControl::CMMouseWheel(TCMMouseWheel& Message) {
    TShiftState shift = KeysToShiftState(Message.Keys());
    Message.Result = DoMouseWheel(shift, Message.WheelDelta(), TPoint(Message.XPos(), Message.YPos())) ? 1 : 0;
    // A turn nobody took climbs to the parent with the same parameters; the position in it is on
    // the screen, so it needs no conversion.
    if (!Message.Result && FParent && ControlAlive(this))
        Message.Result = FParent->Perform(CM_MOUSEWHEEL, Message.WParam, Message.LParam);
}

void TControl::WMCancelMode(TMessage&) { SetMouseCapture(false); }

void TControl::WMContextMenu(TMessage& Message) {
    // A result already set means another control has shown its menu for this message.
    if (Message.Result != 0) return;
    TPoint pos(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam));
    // A position of (-1,-1) means the menu was asked for from the keyboard. There is no point to
    // search then, so the control itself answers.
    bool invalid = pos.x == -1 && pos.y == -1;
    // A window's graphic child under the point has the first say.
    if (auto* self = dynamic_cast<TWinControl*>(this); self && !invalid) {
        TControl* child = self->ControlAtPos(ScreenToClient(pos), false);
        if (child && !dynamic_cast<TWinControl*>(child)) Message.Result = child->Perform(WM_CONTEXTMENU, 0, Message.LParam);
        if (Message.Result != 0 || !ControlAlive(this)) return;
    }
    if (ShowControlPopupMenu(this, pos)) {
        Message.Result = 1;
        return;
    }
    if (ControlAlive(this)) DefaultHandler(Message);
}

void TControl::WMWindowPosChanged(TWMWindowPosChanged& Message) { DefaultHandler(Message); }

void TControl::CMEnabledChanged(TMessage&) { Invalidate(); }
// Sent after FVisible has changed, so Invalidate would skip a control that was just hidden. The
// area is invalidated either way, and only a control that now shows may skip the erasing.
void TControl::CMVisibleChanged(TMessage&) { InvalidateControl(true, FVisible && ControlStyle.Contains(csOpaque)); }
void TControl::CMFontChanged(TMessage&) { Invalidate(); }
void TControl::CMColorChanged(TMessage&) { Invalidate(); }

void TControl::CMParentFontChanged(TMessage& Message) {
    if (!FParentFont || !FParent) return;
    TNotifyEvent saved = FFont->OnChange;
    // With the handler left on, Assign would run FontChanged, which cuts the link to the parent.
    // The change is told by hand below, once.
    FFont->OnChange = nullptr;
    FFont->Assign(FParent->Font());
    FFont->OnChange = saved;
    FParentFont = true;
    Perform(CM_FONTCHANGED, 0, 0);
    (void)Message;
}

void TControl::CMParentColorChanged(TMessage& Message) {
    if (!FParentColor || !FParent) return;
    // FColor is written directly, because SetColor would clear ParentColor.
    FColor = FParent->Color();
    Perform(CM_COLORCHANGED, 0, 0);
    (void)Message;
}

// Answers that the point belongs to the control. ControlAtPos skips a control that answers 0 here,
// so a class can let the mouse through where it draws nothing.
void TControl::CMHitTest(TCMHitTest& Message) { Message.Result = HTCLIENT; }
void TControl::CMMouseEnter(TMessage&) { OnMouseEnter(this); }
void TControl::CMMouseLeave(TMessage&) { OnMouseLeave(this); }

// --- drag ---

void TControl::BeginDrag(bool Immediate, int Threshold) {
    // A second drag cannot start while one is armed or running.
    if (gDragControl) return;
    gDragControl = this;
    gDragTarget = nullptr;
    POINT p;
    GetCursorPos(&p);
    gDragStart = TPoint(p.x, p.y);
    // A negative threshold selects the default of 5 pixels; 0 starts the drag at the first mouse
    // move.
    gDragThreshold = Threshold < 0 ? 5 : Threshold;
    gDragActive = Immediate;
    gDragDock = FDragKind == dkDock;
    // With the capture, moves and the release reach this control wherever the pointer goes.
    SetMouseCapture(true);
    if (Immediate) {
        if (gDragDock) {
            DockDragStart(this, gDragStart);
            // The start event may have ended the drag already, so the first move is sent only if
            // this control still drags.
            if (gDragControl == this) DockDragMove(gDragStart);
            return;
        }
        TObject* obj = nullptr;
        DoStartDrag(obj);
    }
}

void TControl::EndDrag(bool Drop) {
    // Also makes a second call harmless: the shared state is cleared below before any event runs,
    // so an EndDrag from inside a handler returns here.
    if (gDragControl != this) return;
    bool wasActive = gDragActive;
    // The state is copied and then reset before the events, so a handler may begin another drag or
    // free controls without meeting leftovers of this one.
    TControl* target = ControlAlive(gDragTarget) ? gDragTarget : nullptr;
    bool accepted = gDragAccept;
    const bool dock = gDragDock;
    gDragControl = nullptr;
    gDragActive = false;
    gDragAccept = false;
    gDragTarget = nullptr;
    gDragDock = false;
    SetMouseCapture(false);
    // A drag that stayed under the threshold ends with no events, since none told of its start.
    if (!wasActive) return;
    POINT p;
    GetCursorPos(&p);
    if (dock) {
        DockDragEnd(Drop, TPoint(p.x, p.y));
        return;
    }
    int x = 0, y = 0;
    if (target) {
        TPoint q = target->ScreenToClient(TPoint(p.x, p.y));
        x = q.x;
        y = q.y;
        if (Drop && accepted) {
            target->DragDrop(this, x, y);
        } else {
            bool unused = false;
            // A cancelled or refused drag ends for the target as a leave, and OnEndDrag then gets
            // a null target, which is how the source learns that nothing was dropped.
            target->DragOver(this, x, y, dsDragLeave, unused);
            target = nullptr;
        }
    }
    if (ControlAlive(this)) DoEndDrag(ControlAlive(target) ? target : nullptr, x, y);
}

bool TControl::Dragging() const { return gDragControl == this; }

void TControl::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
    // Having an OnDragOver handler counts as yes until the handler says no; a control without one
    // refuses.
    Accept = static_cast<bool>(OnDragOver);
    OnDragOver(this, Source, X, Y, State, Accept);
}

void TControl::DragDrop(TObject* Source, int X, int Y) { OnDragDrop(this, Source, X, Y); }
void TControl::DoEndDrag(TObject* Target, int X, int Y) { OnEndDrag(this, Target, X, Y); }
void TControl::DoStartDrag(TObject*& DragObject) { OnStartDrag(this, DragObject); }

TCustomForm* TControl::GetParentFormInternal() const { return GetParentForm(const_cast<TControl*>(this)); }

// ===========================================================================
// TWinControl

KW_IMPLEMENT_CLASS(TWinControl)
void TWinControl::DescribeClass(TClassBuilder<TWinControl>& c) {
    c.Property("BorderWidth", &TWinControl::BorderWidth, &TWinControl::SetBorderWidth).Default(0);
    c.Property("Ctl3D", &TWinControl::Ctl3D).Default(true);
    c.Property("DoubleBuffered", &TWinControl::DoubleBuffered).Default(false);
    c.Property("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder).Default(-1);
    c.Property("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(false);
    c.Property("DockSite", &TWinControl::DockSite, &TWinControl::SetDockSite).Default(false);
    c.Property("UseDockManager", &TWinControl::UseDockManager, &TWinControl::SetUseDockManager).Default(false);
    c.Property("OnDockOver", &TWinControl::OnDockOver);
    c.Property("OnDockDrop", &TWinControl::OnDockDrop);
    c.Property("OnUnDock", &TWinControl::OnUnDock);
    c.Property("OnGetSiteInfo", &TWinControl::OnGetSiteInfo);
    c.Property("OnEnter", &TWinControl::OnEnter);
    c.Property("OnExit", &TWinControl::OnExit);
    c.Property("OnKeyDown", &TWinControl::OnKeyDown);
    c.Property("OnKeyPress", &TWinControl::OnKeyPress);
    c.Property("OnKeyUp", &TWinControl::OnKeyUp);
}

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner), FBrush(new TBrush) {
    FBrush->SetColor(FColor);
}

// Takes the control out of its dock clients, form, parent and window while it is still a windowed
// control, then frees the children. Once ~TControl runs, a cast to TWinControl fails, and
// RemoveControl would no longer clear the tab list or destroy the window.
TWinControl::~TWinControl() {
    Destroying();
    // The clients are only released here: their pointers to the site are cleared, so none of them
    // calls back into it when freed later.
    for (TControl* client : FDockClients) client->FHostDockSite = nullptr;
    FDockClients.clear();
    delete FDockManager;
    FDockManager = nullptr;
    if (TCustomForm* form = GetParentForm(this); form && form != this) form->ControlDestroyed(this);
    if (FParent) {
        TWinControl* p = FParent;
        p->RemoveControl(this);
    }
    if (FHandle) DestroyHandle();
    // Every child goes with its parent, whoever owns it; an owned one leaves
    // its owner's list as it goes.
    while (!FControls.empty()) {
        TControl* c = FControls.back();
        // The child is unhooked from the list and from its parent before it is deleted, so its
        // destructor does not come back to RemoveControl while this loop runs.
        c->FParent = nullptr;
        FControls.pop_back();
        delete c;
    }
    delete FBrush;
}

// --- window ---

HWND TWinControl::Handle() {
    // Asking for the handle creates the window if there is none, and the parents' windows with it.
    // Code that only wants to look uses WindowHandle or HandleAllocated.
    HandleNeeded();
    return FHandle;
}

void TWinControl::HandleNeeded() {
    if (FHandle) return;
    // The parent's window must exist first. Creating it may create this one as well, as one of its
    // visible children; CreateHandle then finds the handle set and returns.
    if (FParent) FParent->HandleNeeded();
    CreateHandle();
}

void TWinControl::CreateParams(TCreateParams& Params) {
    Params = TCreateParams{};
    Params.Caption = FText;
    Params.Style = WS_CHILD | WS_CLIPSIBLINGS;
    // A container does not paint over its child windows, which saves flicker.
    if (ControlStyle.Contains(csAcceptsControls)) Params.Style |= WS_CLIPCHILDREN;
    if (!FEnabled) Params.Style |= WS_DISABLED;
    if (FTabStop) Params.Style |= WS_TABSTOP;
    Params.X = FLeft;
    Params.Y = FTop;
    Params.Width = FWidth;
    Params.Height = FHeight;
    // Handle() creates the parent's window if needed; a control without a parent may live in a
    // foreign window given by SetParentWindow.
    Params.WndParent = FParent ? FParent->Handle() : FParentWindow;
    Params.WindowClass.style = CS_VREDRAW | CS_HREDRAW;
    if (ControlStyle.Contains(csDoubleClicks)) Params.WindowClass.style |= CS_DBLCLKS;
    Params.WindowClass.lpfnWndProc = ControlWndProc;
    Params.WindowClass.hCursor = LoadCursor(nullptr, MAKEINTRESOURCE(IDC_ARROW));
    Params.WinClassName = ClassName();
}

// Registers the window class when needed and creates the window. A class already registered is
// used again only if its style and procedure match; when they differ, it is registered anew, as
// after a change of csDoubleClicks.
void TWinControl::CreateWindowHandle(const TCreateParams& Params) {
    WNDCLASS existing;
    if (!GetClassInfo(nullptr, Params.WinClassName.c_str(), &existing) ||
        existing.style != Params.WindowClass.style || existing.lpfnWndProc != Params.WindowClass.lpfnWndProc) {
        UnregisterClass(Params.WinClassName.c_str(), nullptr);
        WNDCLASS wc = Params.WindowClass;
        wc.lpszClassName = Params.WinClassName.c_str();
        RegisterClass(&wc);
    }
    // Child windows get distinct ids: owner-draw notices (WM_MEASUREITEM) name their control by id.
    static std::intptr_t nextChildId = 0x1000;
    HMENU id = (Params.Style & WS_CHILD) ? reinterpret_cast<HMENU>(nextChildId++) : nullptr;
    gCreatingControl = this;
    HWND h = CreateWindowEx(Params.ExStyle, Params.WinClassName.c_str(), Params.Caption.c_str(), Params.Style,
                            Params.X, Params.Y, Params.Width, Params.Height, Params.WndParent, id, nullptr,
                            Params.Param);
    // Cleared again for the case that no message came and the creation failed.
    gCreatingControl = nullptr;
    if (!h) throw EOutOfResources("Error creating window");
    FHandle = h;
}

void TWinControl::AttachCreatedWindow(HWND wnd) { FHandle = wnd; }

void TWinControl::CreateWnd() {
    TCreateParams params;
    CreateParams(params);
    // A child window cannot exist without a parent window, so this is raised with the control's
    // name before the window manager refuses without one.
    if (params.WndParent == nullptr && (params.Style & WS_CHILD))
        throw EInvalidOperation(AnsiString("Control '") + Name() + "' has no parent window");
    CreateWindowHandle(params);
    if (!FText.IsEmpty()) ::SetWindowText(FHandle, FText.c_str());
}

void TWinControl::CreateHandle() {
    if (FHandle) return;
    CreateWnd();
    // Stack the window as the control list says (last = top): directly below
    // the nearest later sibling that has a window, else on top.
    if (FParent) {
        auto& list = FParent->FControls;
        auto it = std::find(list.begin(), list.end(), this);
        HWND above = nullptr;
        for (auto j = it == list.end() ? it : it + 1; j != list.end(); ++j)
            if (auto* w = dynamic_cast<TWinControl*>(*j); w && w->FHandle) {
                above = w->FHandle;
                break;
            }
        ::SetWindowPos(FHandle, above ? above : HWND_TOP, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
    }
    // Children that are visible get their windows now; one that is still loading waits for its own
    // Loaded.
    for (TControl* c : FControls)
        if (auto* w = dynamic_cast<TWinControl*>(c); w && w->Visible() && !w->ComponentState().Contains(csLoading))
            w->HandleNeeded();
    UpdateShowing();
}

void TWinControl::DestroyHandle() {
    if (!FHandle) return;
    ControlState << csDestroyingHandle;
    // The children's windows are taken down one by one before the parent's, so each control runs
    // its own DestroyWnd and can save what its window holds.
    for (TControl* c : FControls)
        if (auto* w = dynamic_cast<TWinControl*>(c)) w->DestroyHandle();
    DestroyWnd();
    ControlState >> csDestroyingHandle;
}

void TWinControl::DestroyWnd() {
    // The standard classes keep the text in the window: take it back first.
    if (FHandle && FDefWndProc) FText = GetText();
    DestroyWindowHandle();
}

AnsiString TWinControl::GetText() const {
    // A standard window class, such as an edit field, keeps the text itself, and FText may be out
    // of date while its window exists. It is read through the class's own procedure, past the
    // control's message handling.
    if (!FHandle || !FDefWndProc) return FText;
    int n = static_cast<int>(::CallWindowProc(FDefWndProc, FHandle, WM_GETTEXTLENGTH, 0, 0));
    if (n <= 0) return AnsiString();
    // One extra byte for the terminator; the length is then taken from the second call, since the
    // first may report more than is really copied.
    std::string buf(static_cast<size_t>(n) + 1, '\0');
    n = static_cast<int>(::CallWindowProc(FDefWndProc, FHandle, WM_GETTEXT, static_cast<WPARAM>(buf.size()),
                                          reinterpret_cast<LPARAM>(buf.data())));
    return AnsiString(buf.data(), std::max(0, n));
}

void TWinControl::CreateSubClass(TCreateParams& Params, const char* ControlClassName) {
    WNDCLASS wc;
    if (!ControlClassName || !GetClassInfo(nullptr, ControlClassName, &wc))
        throw EOutOfResources(AnsiString("Window class '") + (ControlClassName ? ControlClassName : "") +
                              "' is not registered");
    // The class's procedure is kept, and DefaultHandler calls it for whatever the control does not
    // handle. That is how a control wraps a standard window class; FDefWndProc set means that it
    // does.
    FDefWndProc = wc.lpfnWndProc;
    wc.lpfnWndProc = Params.WindowClass.lpfnWndProc;   // the control's own entry
    wc.lpszClassName = nullptr;
    // Keep the class's styles, minus the redraw-on-resize the control sets itself.
    wc.style = (wc.style & ~(CS_HREDRAW | CS_VREDRAW)) | (Params.WindowClass.style & (CS_HREDRAW | CS_VREDRAW));
    Params.WindowClass = wc;
}

void TWinControl::DestroyWindowHandle() {
    HWND h = FHandle;
    if (!h) return;
    ::DestroyWindow(h);
    FHandle = nullptr;
    FShowing = false;
}

// Destroys the window and makes it again, for settings that only count at creation. The control,
// its children and the focus survive; the children's windows are destroyed and created along with
// it.
void TWinControl::RecreateWnd() {
    if (!FHandle || FRecreating) return;
    // The flag stops a nested call while the old window is going down.
    FRecreating = true;
    bool hadFocus = Focused();
    DestroyHandle();
    FRecreating = false;
    HandleNeeded();
    if (hadFocus && CanFocus()) ::SetFocus(FHandle);
    Invalidate();
}

void TWinControl::SetParentWindow(HWND v) {
    // A control with a parent takes its window from there, so the foreign window is ignored.
    if (FParent || FParentWindow == v) return;
    FParentWindow = v;
    if (FHandle) RecreateWnd();
}

TWinControl* TWinControl::CreateParented(TClass cls, HWND ParentWindow) {
    auto* c = dynamic_cast<TWinControl*>(cls->CreateComponent(nullptr));
    if (c) c->SetParentWindow(ParentWindow);
    return c;
}

void TWinControl::SetParent(TWinControl* AParent) {
    if (FParent == AParent) return;
    // The window was made as a child of the old parent's window. It goes, and the new parent makes
    // another through UpdateShowing if the control is to be seen.
    if (FHandle && !FRecreating) DestroyHandle();
    TControl::SetParent(AParent);
}

// --- children ---

void TWinControl::InsertControl(TControl* AControl) {
    AControl->FParent = this;
    FControls.push_back(AControl);
    if (auto* w = dynamic_cast<TWinControl*>(AControl)) {
        FTabList.push_back(w);
    }
    // A control read from a form gets its colour and font links in Loaded, when the parent's own
    // values are known.
    if (!AControl->ComponentState().Contains(csReading)) {
        AControl->Perform(CM_PARENTCOLORCHANGED, 0, 0);
        AControl->Perform(CM_PARENTFONTCHANGED, 0, 0);
    }
    // Creates the window if the parent is showing; the alignment that follows can then move a real
    // window.
    if (auto* w = dynamic_cast<TWinControl*>(AControl)) w->UpdateShowing();
    AControl->Invalidate();
    AlignControl(AControl);
}

void TWinControl::RemoveControl(TControl* AControl) {
    if (gMouseControl == AControl) gMouseControl = nullptr;
    if (auto* w = dynamic_cast<TWinControl*>(AControl)) {
        // The form forgets the control as its active or focused one before the window goes, while
        // the control is still in the tree.
        if (TCustomForm* form = GetParentForm(this)) form->ControlDestroyed(w);
        if (w->HandleAllocated() && !w->FRecreating) w->DestroyHandle();
        FTabList.erase(std::remove(FTabList.begin(), FTabList.end(), w), FTabList.end());
    } else {
        AControl->InvalidateControl(AControl->Visible(), false);
    }
    FControls.erase(std::remove(FControls.begin(), FControls.end(), AControl), FControls.end());
    AControl->FParent = nullptr;
    // The space the control took is given to the others, unless the parent is going away itself.
    if (!ComponentState().Contains(csDestroying)) Realign();
}

bool TWinControl::ContainsControl(TControl* Control) const {
    // The control itself counts as contained.
    for (TControl* c = Control; c; c = c->Parent())
        if (c == this) return true;
    return false;
}

TControl* TWinControl::ControlAtPos(const TPoint& Pos, bool AllowDisabled, bool AllowWinControls) const {
    // Searched from the last child to the first, which is from the top down, so where two overlap
    // the visible one is found.
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
        TControl* c = *it;
        bool windowed = dynamic_cast<TWinControl*>(c) != nullptr;
        if (windowed && !AllowWinControls) continue;
        // A disabled child is skipped unless asked for, so the point then belongs to whatever lies
        // below it, or to the parent.
        if (!c->Visible() || (!c->Enabled() && !AllowDisabled)) continue;
        TRect r = c->BoundsRect();
        if (Pos.x < r.Left || Pos.x >= r.Right || Pos.y < r.Top || Pos.y >= r.Bottom) continue;
        TPoint local(Pos.x - r.Left, Pos.y - r.Top);
        if (c->Perform(CM_HITTEST, 0, MAKELPARAM(local.x, local.y)) == 0) continue;
        return c;
    }
    return nullptr;
}

void TWinControl::Broadcast(TMessage& Message) {
    // Works on a copy of the list, since a handler may add, move or free children; one that has
    // died or moved to another parent is left out. The first child to set a result ends the round,
    // which is how a dialog key finds its taker.
    std::vector<TControl*> snapshot = FControls;
    for (TControl* c : snapshot) {
        if (!ControlAlive(c) || c->Parent() != this) continue;
        c->WindowProc(Message);
        if (Message.Result != 0) return;
    }
}

void TWinControl::NotifyControls(UINT Msg) {
    TMessage m{Msg, 0, 0, 0};
    Broadcast(m);
}

void TWinControl::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
    // Only children owned by Root are listed: one created by a nested component is that
    // component's own business.
    for (TControl* c : FControls)
        if (c->Owner() == Root) Proc(c);
}

void TWinControl::SetChildOrder(TComponent* Child, int Order) {
    auto* c = dynamic_cast<TControl*>(Child);
    if (!c || c->Parent() != this) return;
    auto it = std::find(FControls.begin(), FControls.end(), c);
    FControls.erase(it);
    // The position is limited after the erase, so any large number means last, which is on top:
    // with three children, 10 becomes 2.
    FControls.insert(FControls.begin() + std::clamp<int>(Order, 0, static_cast<int>(FControls.size())), c);
}

// --- alignment ---

void TWinControl::DisableAlign() { ++FAlignLevel; }

void TWinControl::EnableAlign() {
    // Calls nest; only the last EnableAlign realigns, and only if a request came in meanwhile.
    // Each DisableAlign needs its EnableAlign, or the children stay unaligned.
    if (--FAlignLevel == 0 && ControlState.Contains(csAlignmentNeeded)) Realign();
}

void TWinControl::Realign() { AlignControl(nullptr); }

void TWinControl::AdjustClientRect(TRect& Rect) {
    // A border width of 4 turns a client of 100 by 50 into the area from (4,4) to (96,46). Both
    // alignment and anchors measure from this area.
    Rect = TRect(Rect.Left + FBorderWidth, Rect.Top + FBorderWidth, Rect.Right - FBorderWidth, Rect.Bottom - FBorderWidth);
}

void TWinControl::SetBorderWidth(int v) {
    if (FBorderWidth == v) return;
    FBorderWidth = v;
    Realign();
    Invalidate();
}

void TWinControl::AlignControl(TControl* AControl) {
    if (ComponentState().Contains(csDestroying)) return;
    // While alignment is off or the control loads, the request is only noted; EnableAlign or
    // Loaded carries it out.
    if (FAlignLevel > 0 || ComponentState().Contains(csLoading)) {
        ControlState << csAlignmentNeeded;
        return;
    }
    // Moving a child calls back here through RequestAlign. The raised level turns those calls into
    // notes instead of recursion.
    DisableAlign();
    ControlState >> csAlignmentNeeded;
    TRect r = GetClientRect();
    AdjustClientRect(r);
    AlignControls(AControl, r);
    // Drops the notes this pass caused itself. The level is lowered directly below, because
    // EnableAlign would take such a note for a new request.
    ControlState >> csAlignmentNeeded;
    --FAlignLevel;
}

// Places the children of one alignment against their edge of Rect and cuts the space they take
// from it, so the next one and the next alignment get what is left. In a client of 200 by 100, two
// alTop children of heights 20 and 30 get 0..20 and 20..50, and Rect.Top ends at 50.
void TWinControl::DoAlign(TAlign AAlign, TControl* AControl, TRect& Rect) {
    std::vector<TControl*> list;
    // Children are taken from the edge inwards by their present position, so dragging one past
    // another swaps the two.
    auto before = [AAlign](TControl* a, TControl* b) {
        switch (AAlign) {
        case alTop: return a->Top() < b->Top();
        case alBottom: return a->Top() + a->Height() > b->Top() + b->Height();
        case alLeft: return a->Left() < b->Left();
        case alRight: return a->Left() + a->Width() > b->Left() + b->Width();
        default: return false;
        }
    };
    for (TControl* c : FControls)
        if (c->Align() == AAlign && c->Visible()) list.push_back(c);
    // The control being placed wins ties: it goes where its new position puts it.
    std::stable_sort(list.begin(), list.end(), [&](TControl* a, TControl* b) {
        if (before(a, b)) return true;
        if (before(b, a)) return false;
        return a == AControl && b != AControl;
    });
    for (TControl* c : list) {
        int w = c->Width(), h = c->Height();
        TRect nr;
        switch (AAlign) {
        case alTop:
            nr = TRect(Rect.Left, Rect.Top, Rect.Right, Rect.Top + h);
            Rect.Top += h;
            break;
        case alBottom:
            nr = TRect(Rect.Left, Rect.Bottom - h, Rect.Right, Rect.Bottom);
            Rect.Bottom -= h;
            break;
        case alLeft:
            nr = TRect(Rect.Left, Rect.Top, Rect.Left + w, Rect.Bottom);
            Rect.Left += w;
            break;
        case alRight:
            nr = TRect(Rect.Right - w, Rect.Top, Rect.Right, Rect.Bottom);
            Rect.Right -= w;
            break;
        case alClient: nr = Rect; break;
        default: continue;
        }
        // Tells SetBounds that the layout moves the control, so the anchor base stays as it is.
        c->FUpdatingBounds = true;
        c->SetBounds(nr.Left, nr.Top, std::max(0, nr.Width()), std::max(0, nr.Height()));
        if (ControlAlive(c)) c->FUpdatingBounds = false;
        // What the control accepted counts (constraints may refuse the full size).
        switch (AAlign) {
        // The height first booked is replaced by the real one: if 20 was booked and a constraint
        // made it 30, Rect.Top goes from 20 to 20 - 20 + 30 = 30, and the next control starts
        // there.
        case alTop: Rect.Top = Rect.Top - h + c->Height(); break;
        case alBottom: Rect.Bottom = Rect.Bottom + h - c->Height(); break;
        case alLeft: Rect.Left = Rect.Left - w + c->Width(); break;
        case alRight: Rect.Right = Rect.Right + w - c->Width(); break;
        default: break;
        }
    }
}

void TWinControl::AlignControls(TControl* AControl, TRect& Rect) {
    AnchorChildren();
    // The order decides who gets the corners: top and bottom take the full width first, left and
    // right share the height between them, and alClient comes last and fills the rest.
    for (TAlign a : {alTop, alBottom, alLeft, alRight, alClient}) DoAlign(a, AControl, Rect);
}

// Anchored children keep their distances to the anchored edges of the client.
void TWinControl::AnchorChildren() {
    TRect r = GetClientRect();
    AdjustClientRect(r);
    for (TControl* c : FControls) {
        if (c->Align() != alNone || !c->FAnchorsValid) continue;
        TAnchors a = c->Anchors();
        if (a == TAnchors{akLeft, akTop}) continue;
        TRect o = c->FAnchorBounds;
        // The change is measured from the recorded parent size and applied to the recorded bounds,
        // not the present ones, so a parent that shrinks and grows back returns each child exactly
        // to its place.
        int dw = r.Right - c->FAnchorParentSize.x;
        int dh = r.Bottom - c->FAnchorParentSize.y;
        int l = o.Left, t = o.Top, w = o.Width(), h = o.Height();
        if (a.Contains(akRight)) {
            // If the client grows from 200 to 260, dw is 60: a child at 150 anchored right only
            // moves to 210, and one anchored on both sides gets 60 wider. One anchored on neither
            // side moves by half, 30.
            if (a.Contains(akLeft)) w += dw; else l += dw;
        } else if (!a.Contains(akLeft)) {
            l += dw / 2;
        }
        if (a.Contains(akBottom)) {
            if (a.Contains(akTop)) h += dh; else t += dh;
        } else if (!a.Contains(akTop)) {
            t += dh / 2;
        }
        c->FUpdatingBounds = true;
        c->SetBounds(l, t, std::max(0, w), std::max(0, h));
        if (ControlAlive(c)) c->FUpdatingBounds = false;
    }
}

// A child's anchors read the client area, and a control that lays itself out
// for that may make a child of its own (a tab strip's buttons): the list is
// walked as it was.
void TWinControl::ResetAnchorsOfChildren() {
    const std::vector<TControl*> children(FControls);
    for (TControl* c : children)
        if (ControlAlive(c)) c->UpdateAnchorRules();
}

// --- geometry and painting ---

TRect TWinControl::GetClientRect() const {
    // The window knows its client area without frame and scroll bars; before it exists the whole
    // size stands in for it.
    if (FHandle) {
        RECT r;
        ::GetClientRect(FHandle, &r);
        return TRect(r.left, r.top, r.right, r.bottom);
    }
    return TRect(0, 0, FWidth, FHeight);
}

TPoint TWinControl::GetClientOrigin() const {
    if (FHandle) {
        POINT p{0, 0};
        ::ClientToScreen(FHandle, &p);
        return TPoint(p.x, p.y);
    }
    return TControl::GetClientOrigin();
}

void TWinControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    if (!CheckNewSize(AWidth, AHeight)) {
        AWidth = FWidth;
        AHeight = FHeight;
    }
    if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
    // The window is moved and the fields follow: SetWindowPos sends the size and move messages,
    // whose handlers read the bounds back and raise the resize event. A minimized window is left
    // alone and only the fields are set.
    if (FHandle && !IsIconic(FHandle)) {
        ::SetWindowPos(FHandle, nullptr, ALeft, ATop, AWidth, AHeight, SWP_NOZORDER | SWP_NOACTIVATE);
        RequestAlign();
    } else {
        FLeft = ALeft;
        FTop = ATop;
        FWidth = AWidth;
        FHeight = AHeight;
        if (!ComponentState().Contains(csLoading)) {
            RequestAlign();
            // Without a window no size message will come, so the realigning and the resize event
            // are done here.
            Realign();
            Resize();
        }
    }
    // Must come after the window has moved, since the anchor base is taken from the fields the
    // messages have just updated.
    if (!FUpdatingBounds && !ComponentState().Contains(csLoading)) UpdateAnchorRules();
}

void TWinControl::UpdateBoundsRect(const TRect& R) { TControl::UpdateBoundsRect(R); }

void TWinControl::Invalidate() {
    if (FHandle) ::InvalidateRect(FHandle, nullptr, !ControlStyle.Contains(csOpaque));
}

void TWinControl::Update() {
    if (FHandle) ::UpdateWindow(FHandle);
}

void TWinControl::Repaint() {
    Invalidate();
    Update();
}

void TWinControl::PaintWindow(HDC DC) {
    TMessage m{WM_PAINT, reinterpret_cast<WPARAM>(DC), 0, 0};
    // By default painting is left to the window class: the DC goes along as the message's
    // parameter. TCustomControl replaces this with its Paint.
    DefaultHandler(m);
}

// Draws the graphic children into the window's DC, first to last, so a later one lies over an
// earlier one. Child windows are skipped, as they paint themselves.
void TWinControl::PaintControls(HDC DC, TControl* First) {
    size_t start = 0;
    if (First) {
        auto it = std::find(FControls.begin(), FControls.end(), First);
        start = it == FControls.end() ? 0 : static_cast<size_t>(it - FControls.begin());
    }
    std::vector<TControl*> snapshot(FControls.begin() + static_cast<long>(start), FControls.end());
    for (TControl* c : snapshot) {
        if (!ControlAlive(c) || dynamic_cast<TWinControl*>(c) || !c->Visible()) continue;
        RECT r{c->Left(), c->Top(), c->Left() + c->Width(), c->Top() + c->Height()};
        if (!RectVisible(DC, &r)) continue;
        int saved = SaveDC(DC);
        POINT org;
        GetViewportOrgEx(DC, &org);
        // The origin moves to the child's corner and the clip shrinks to its size, so a child
        // draws from (0,0) and cannot draw outside itself. RestoreDC undoes both for the next
        // child.
        SetViewportOrgEx(DC, org.x + c->Left(), org.y + c->Top(), nullptr);
        IntersectClipRect(DC, 0, 0, c->Width(), c->Height());
        c->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
        RestoreDC(DC, saved);
    }
}

void TWinControl::PaintHandler(TWMPaint& Message) {
    HDC dc = Message.DC();
    PAINTSTRUCT ps;
    // A DC in the message means the caller lends one, as PaintTo and double buffering do. Only
    // without one is BeginPaint called, and only then EndPaint.
    bool own = dc == nullptr;
    if (own) dc = BeginPaint(FHandle, &ps);
    if (!dc) return;
    int clip = 0;
    // Opaque graphic children cover part of the window: the window skips that part.
    bool anyGraphic = false;
    for (TControl* c : FControls)
        if (!dynamic_cast<TWinControl*>(c) && c->Visible()) anyGraphic = true;
    if (anyGraphic) {
        clip = SaveDC(dc);
        for (TControl* c : FControls)
            if (!dynamic_cast<TWinControl*>(c) && c->Visible() && c->ControlStyle.Contains(csOpaque))
                ExcludeClipRect(dc, c->Left(), c->Top(), c->Left() + c->Width(), c->Top() + c->Height());
    }
    PaintWindow(dc);
    // The excluded areas must be open again before PaintControls, or the opaque children could not
    // draw there. A clip of 0 means nothing was saved.
    if (clip) RestoreDC(dc, clip);
    if (ControlAlive(this)) PaintControls(dc, nullptr);
    // The dock manager's grabbers go over the site's own painting.
    if (ControlAlive(this) && FDockSite && FUseDockManager && FDockManager) FDockManager->PaintSite(dc);
    if (own) EndPaint(FHandle, &ps);
}

void TWinControl::PaintTo(HDC DC, int X, int Y) {
    int saved = SaveDC(DC);
    POINT org;
    // X and Y are added to the origin already set, so the call works inside a DC that has been
    // shifted by someone else.
    GetViewportOrgEx(DC, &org);
    SetViewportOrgEx(DC, org.x + X, org.y + Y, nullptr);
    IntersectClipRect(DC, 0, 0, FWidth, FHeight);
    Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC), 0);
    Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
    RestoreDC(DC, saved);
    for (TControl* c : FControls)
        if (auto* w = dynamic_cast<TWinControl*>(c); w && w->Visible()) w->PaintTo(DC, X + w->Left(), Y + w->Top());
}

// --- showing ---

void TWinControl::UpdateShowing() {
    bool showing = FVisible && (FParent ? FParent->Showing() : (FParentWindow != nullptr || IsTopLevelWindow()));
    if (showing && !FHandle && !ComponentState().Contains(csLoading) && !ComponentState().Contains(csDestroying))
        HandleNeeded();
    if (!FHandle) {
        // Without a window nothing can show, and the children have none to update either.
        FShowing = false;
        return;
    }
    if (FShowing != showing) {
        FShowing = showing;
        Perform(CM_SHOWINGCHANGED, 0, 0);
    }
    std::vector<TControl*> snapshot = FControls;
    for (TControl* c : snapshot)
        if (auto* w = dynamic_cast<TWinControl*>(c); w && ControlAlive(w)) w->UpdateShowing();
}

void TWinControl::UpdateControlState() { UpdateShowing(); }

void TControl::Show() {
    // The parents are asked first to show themselves up the chain, then the control becomes
    // visible, so it can really appear.
    if (FParent) FParent->ShowControl(this);
    SetVisible(true);
}

void TWinControl::ShowControl(TControl* AControl) {
    (void)AControl;
    if (FParent) FParent->ShowControl(this);
}

void TWinControl::ReadState(TReader* Reader) {
    TControl::ReadState(Reader);
    FixupTabList();
}

// The children read their tab orders; placed from the lowest up, each lands
// where it was saved.
void TWinControl::FixupTabList() {
    std::vector<TWinControl*> read;
    for (TWinControl* w : FTabList)
        if (w->FReadTabOrder >= 0) read.push_back(w);
    std::stable_sort(read.begin(), read.end(),
                     [](const TWinControl* a, const TWinControl* b) { return a->FReadTabOrder < b->FReadTabOrder; });
    for (TWinControl* w : read) {
        const int order = w->FReadTabOrder;
        // Reset before use, so a second call, from Loaded after ReadState, does not move the
        // controls again.
        w->FReadTabOrder = -1;
        w->SetTabOrder(order);
    }
}

void TWinControl::Loaded() {
    // A control read on its own into a parent that was not read with it.
    if (FReadTabOrder >= 0 && FParent) FParent->FixupTabList();
    TControl::Loaded();
    if (FHandle) UpdateShowing();
    // The children recorded their anchors perhaps before this control had its final client size,
    // so they are measured again before the first layout.
    ResetAnchorsOfChildren();
    Realign();
}

void TWinControl::ChangeScale(int M, int D) {
    if (M == D) return;
    // The children and the control change one after another; alignment waits until all have their
    // new sizes.
    DisableAlign();
    for (TControl* c : FControls) c->ChangeScale(M, D);
    TControl::ChangeScale(M, D);
    EnableAlign();
}

// --- focus ---

bool TWinControl::Focused() const { return FHandle && ::GetFocus() == FHandle; }

bool TWinControl::CanFocus() const {
    TCustomForm* form = GetParentForm(const_cast<TWinControl*>(this));
    if (!form) return false;
    // The control and everything above it, the form included, must be visible and enabled. Without
    // a form the answer is false.
    for (const TControl* c = this; c; c = c->Parent())
        if (!c->Visible() || !c->Enabled()) return false;
    return true;
}

void TWinControl::SetFocus() {
    // Refused for a control that cannot take the focus; callers check CanFocus.
    if (!CanFocus()) return;
    // The form keeps track of its active control, so the focus goes through it where there is one.
    if (TCustomForm* form = GetParentForm(this))
        form->FocusControl(this);
    else
        ::SetFocus(Handle());
}

int TWinControl::TabOrder() const {
    // The tab order is not stored but is the position in the parent's tab list; -1 means no parent
    // or not in the list.
    if (!FParent) return -1;
    auto& l = FParent->FTabList;
    auto it = std::find(l.begin(), l.end(), this);
    return it == l.end() ? -1 : static_cast<int>(it - l.begin());
}

void TWinControl::SetTabOrder(int v) {
    if (ComponentState().Contains(csReading)) {
        // While reading, the siblings are not all there yet, so the number is only kept and
        // FixupTabList applies it.
        FReadTabOrder = v;
        return;
    }
    if (!FParent) return;
    auto& l = FParent->FTabList;
    auto it = std::find(l.begin(), l.end(), this);
    if (it == l.end()) return;
    l.erase(it);
    v = std::clamp(v, 0, static_cast<int>(l.size()));
    if (v < 0) v = static_cast<int>(l.size());
    l.insert(l.begin() + v, this);
}

void TWinControl::SetTabStop(bool v) {
    if (FTabStop == v) return;
    FTabStop = v;
    Perform(CM_TABSTOPCHANGED, 0, 0);
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& List) {
    // Each control is followed by its own children before the next sibling, which is the order in
    // which Tab walks through nested containers.
    for (TWinControl* c : FTabList) {
        List.push_back(c);
        c->GetTabOrderList(List);
    }
}

TWinControl* TWinControl::FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop, bool CheckParent) {
    std::vector<TWinControl*> list;
    GetTabOrderList(list);
    if (list.empty()) return nullptr;
    int n = static_cast<int>(list.size());
    int start = -1;
    for (int i = 0; i < n; ++i)
        if (list[i] == CurControl) start = i;
    // For an unknown or null start the search begins one step before the end it should start from:
    // forward from n - 1, so the first one tried is 0, and backward from 0, so the first tried is
    // n - 1.
    if (start < 0) start = GoForward ? n - 1 : 0;
    int i = start;
    for (int step = 0; step < n; ++step) {
        // The position wraps round at both ends, and the loop tries each entry at most once. With
        // one usable control, which is the current one, the answer is null.
        i = GoForward ? (i + 1) % n : (i - 1 + n) % n;
        TWinControl* c = list[i];
        if (c == CurControl) break;
        if (CheckTabStop && !c->TabStop()) continue;
        if (CheckParent && c->Parent() != this) continue;
        if (!c->CanFocus()) continue;
        return c;
    }
    return nullptr;
}

void TWinControl::SelectFirst() {
    TCustomForm* form = GetParentForm(this);
    // First a control with a tab stop; if there is none, any control that can take the focus.
    TWinControl* first = FindNextControl(nullptr, true, true, false);
    if (!first) first = FindNextControl(nullptr, true, false, false);
    if (first && form) form->SetActiveControl(first);
}

void TWinControl::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop) {
    // When tab stops are ignored the search stays among this control's direct children, as the
    // arrow keys need for a group of buttons.
    TWinControl* next = FindNextControl(CurControl, GoForward, CheckTabStop, !CheckTabStop);
    if (next) next->SetFocus();
}

// --- keys ---

void TWinControl::KeyDown(Word& Key, TShiftState Shift) { OnKeyDown(this, Key, Shift); }
void TWinControl::KeyUp(Word& Key, TShiftState Shift) { OnKeyUp(this, Key, Shift); }
void TWinControl::KeyPress(char& Key) { OnKeyPress(this, Key); }

bool TWinControl::DoKeyDown(TWMKey& Message) {
    TShiftState shift = KeyDataToShiftState(Message.KeyData());
    TCustomForm* form = GetParentForm(this);
    // A form with KeyPreview sees the key before the control and may end it there. The test for
    // form != this keeps the form from asking itself.
    if (form && form != this && form->KeyPreview && form->DoKeyDown(Message)) return true;
    Word key = Message.CharCode();
    KeyDown(key, shift);
    // The handler may change the key; the new one is written back, so the window class handles
    // what the handler left. 0 means the key is used up and nothing more happens to it.
    Message.SetCharCode(key);
    return key == 0;
}

bool TWinControl::DoKeyUp(TWMKey& Message) {
    TShiftState shift = KeyDataToShiftState(Message.KeyData());
    TCustomForm* form = GetParentForm(this);
    if (form && form != this && form->KeyPreview && form->DoKeyUp(Message)) return true;
    Word key = Message.CharCode();
    KeyUp(key, shift);
    Message.SetCharCode(key);
    return key == 0;
}

bool TWinControl::DoKeyPress(TWMKey& Message) {
    TCustomForm* form = GetParentForm(this);
    if (form && form != this && form->KeyPreview && form->DoKeyPress(Message)) return true;
    char ch = static_cast<char>(Message.CharCode());
    KeyPress(ch);
    Message.SetCharCode(static_cast<unsigned char>(ch));
    return ch == 0;
}

void TWinControl::DoEnter() { OnEnter(this); }
void TWinControl::DoExit() { OnExit(this); }

// --- messages ---

void TWinControl::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_SETFOCUS: {
        TCustomForm* form = GetParentForm(this);
        // The form may refuse the focus, for instance when leaving the old control fails; the
        // message is then dropped and the control does not act as focused.
        if (form && form != this && !form->SetFocusedControl(this)) return;
        break;
    }
    case WM_KILLFOCUS:
        if (ControlState.Contains(csFocusing)) return;
        break;
    case WM_MOUSEMOVE: {
        auto& m = MessageAs<TWMMouse>(Message);
        // The control under the pointer is found before the move is handled, so leave and enter
        // come ahead of the move event.
        UpdateMouseControl(TPoint(m.XPos(), m.YPos()));
        if (!ControlAlive(this)) return;
        if (IsControlMouseMsg(m)) return;
        break;
    }
    case WM_NCMOUSEMOVE:
        if (FHandle) {
            POINT p{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
            ::ScreenToClient(FHandle, &p);
            UpdateMouseControl(TPoint(p.x, p.y));
            if (!ControlAlive(this)) return;
        }
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        if (IsControlMouseMsg(MessageAs<TWMMouse>(Message))) {
            // The window still hears about a press (it may take the focus).
            if (Message.Result == 0 && FHandle) ::DefWindowProc(FHandle, Message.Msg, Message.WParam, Message.LParam);
            return;
        }
        break;
    default: break;
    }
    TControl::WndProc(Message);
}

// Mouse messages over a graphic child (or for the graphic control holding the
// capture) go to that child, in its coordinates.
bool TWinControl::IsControlMouseMsg(TWMMouse& Message) {
    TControl* target = nullptr;
    // While this window holds the capture, the position no longer decides: the message goes to the
    // graphic child that asked for the capture, or to this control if it took it itself.
    if (FHandle && GetCapture() == FHandle) {
        TControl* cap = GetCaptureControl();
        if (cap && cap != this && cap->Parent() == this) target = cap;
    } else {
        target = ControlAtPos(TPoint(Message.XPos(), Message.YPos()), false);
    }
    if (!target) return false;
    // The child gets its own coordinates: x = 42 over a child at Left 30 becomes 12. During a
    // capture the value may be negative.
    int x = Message.XPos() - target->Left(), y = Message.YPos() - target->Top();
    Message.Result = target->Perform(Message.Msg, Message.WParam, MAKELPARAM(x, y));
    return true;
}

// The deepest control under the pointer, windowed or not, hears CM_MOUSEENTER
// when the pointer arrives and CM_MOUSELEAVE once when it goes. A windowed
// control is entered and left as a whole: its frame and its non-client parts
// (a drop button, a scroll bar) are the control too.
void TWinControl::UpdateMouseControl(const TPoint& Pos) {
    TControl* now = nullptr;
    RECT window{};
    POINT screen{Pos.x, Pos.y};
    if (FHandle) {
        GetWindowRect(FHandle, &window);
        ::ClientToScreen(FHandle, &screen);
    }
    // With the capture, positions outside the window arrive too; they leave "now" null, so the
    // control hears that the mouse has gone even while it still gets the moves.
    if (screen.x >= window.left && screen.x < window.right && screen.y >= window.top && screen.y < window.bottom) {
        now = ControlAtPos(Pos, false);
        if (!now) now = this;
    }
    if (gMouseControl && !ControlAlive(gMouseControl)) gMouseControl = nullptr;
    if (now == gMouseControl) return;
    TControl* old = gMouseControl;
    // Stored before the two events, so a handler that causes another mouse update sees the new
    // state and the events are not sent twice.
    gMouseControl = now;
    if (old) old->Perform(CM_MOUSELEAVE, 0, 0);
    if (now && ControlAlive(now)) now->Perform(CM_MOUSEENTER, 0, 0);
    if (now && FHandle) {
        // The window manager reports leaving a window only on request and only once, so it is
        // asked again after each change.
        TRACKMOUSEEVENT t;
        t.dwFlags = TME_LEAVE;
        t.hwndTrack = FHandle;
        TrackMouseEvent(&t);
    }
}

void TWinControl::WMMouseLeave(TMessage&) {
    // Leaving the window ends the hover of the control and of its graphic children. A child window
    // is left out, since it has its own leave message.
    if (gMouseControl && (gMouseControl == this || (gMouseControl->Parent() == this && !dynamic_cast<TWinControl*>(gMouseControl)))) {
        TControl* old = gMouseControl;
        gMouseControl = nullptr;
        if (ControlAlive(old)) old->Perform(CM_MOUSELEAVE, 0, 0);
    }
}

void TWinControl::Dispatch(TMessage& Message) {
    // A control built on a standard window class lets the class track the
    // mouse first (caret, selection, press, drop-down); the control's mouse
    // events follow, unless the class's handling destroyed the control.
    switch (Message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
        if (FDefWndProc && FHandle) {
            const bool press = Message.Msg != WM_LBUTTONUP && Message.Msg != WM_MOUSEMOVE;
            if (press) ControlState << csLButtonDown;   // focus arriving now comes from the mouse
            // The class gets a copy, so what it does to the message, its result above all, does
            // not change what the control's own handlers see.
            TMessage copy = Message;
            DefaultHandler(copy);
            if (!ControlAlive(this)) return;
            if (press) ControlState >> csLButtonDown;
        }
        break;
    // The colour request of a standard window class: the control's font colour
    // on the control's colour.
    case CN_CTLCOLORBTN:
    case CN_CTLCOLOREDIT:
    case CN_CTLCOLORLISTBOX:
    case CN_CTLCOLORSTATIC: {
        HDC dc = reinterpret_cast<HDC>(Message.WParam);
        SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(Font()->Color())));
        SetBkColor(dc, static_cast<COLORREF>(ColorToRGB(Color())));
        FBrush->SetColor(Color());
        // The class fills the background with the brush returned here. FBrush belongs to the
        // control and outlives the call.
        Message.Result = reinterpret_cast<LRESULT>(FBrush->Handle());
        return;
    }
    default: break;
    }
    switch (Message.Msg) {
    case WM_PAINT: WMPaint(MessageAs<TWMPaint>(Message)); return;
    case WM_ERASEBKGND: WMEraseBkgnd(MessageAs<TWMEraseBkgnd>(Message)); return;
    case WM_NCCALCSIZE: WMNCCalcSize(MessageAs<TWMNCCalcSize>(Message)); return;
    case WM_NCHITTEST: WMNCHitTest(MessageAs<TWMNCHitTest>(Message)); return;
    case WM_SETFOCUS: WMSetFocus(MessageAs<TWMSetFocus>(Message)); return;
    case WM_KILLFOCUS: WMKillFocus(MessageAs<TWMKillFocus>(Message)); return;
    case WM_SIZE: WMSize(MessageAs<TWMSize>(Message)); return;
    case CM_DOCKCLIENT: CMDockClient(Message); return;
    case CM_UNDOCKCLIENT: CMUnDockClient(Message); return;
    case WM_MOVE: WMMove(MessageAs<TWMMove>(Message)); return;
    case WM_SETCURSOR: WMSetCursor(MessageAs<TWMSetCursor>(Message)); return;
    case WM_KEYDOWN: WMKeyDown(MessageAs<TWMKey>(Message)); return;
    case WM_KEYUP: WMKeyUp(MessageAs<TWMKey>(Message)); return;
    case WM_SYSKEYDOWN: WMSysKeyDown(MessageAs<TWMKey>(Message)); return;
    case WM_SYSKEYUP: WMSysKeyUp(MessageAs<TWMKey>(Message)); return;
    case WM_CHAR: WMChar(MessageAs<TWMKey>(Message)); return;
    case WM_MOUSEWHEEL: WMMouseWheelWin(MessageAs<TWMMouseWheel>(Message)); return;
    case WM_MOUSELEAVE: WMMouseLeave(Message); return;
    case WM_DESTROY: WMDestroy(Message); return;
    case WM_NCDESTROY: WMNCDestroy(Message); return;
    case CN_KEYDOWN: CNKeyDown(MessageAs<TWMKey>(Message)); return;
    case CN_KEYUP: CNKeyUp(MessageAs<TWMKey>(Message)); return;
    case CN_CHAR: CNChar(MessageAs<TWMKey>(Message)); return;
    case CN_SYSKEYDOWN: CNSysKeyDown(MessageAs<TWMKey>(Message)); return;
    case CN_SYSCHAR: CNSysChar(MessageAs<TWMKey>(Message)); return;
    case CM_DIALOGKEY: CMDialogKey(MessageAs<TWMKey>(Message)); return;
    case CM_DIALOGCHAR: CMDialogChar(MessageAs<TWMKey>(Message)); return;
    case CM_ENTER: CMEnter(Message); return;
    case CM_EXIT: CMExit(Message); return;
    case CM_FOCUSCHANGED: CMFocusChanged(Message); return;
    case CM_SHOWINGCHANGED: CMShowingChanged(Message); return;
    case CM_VISIBLECHANGED: CMVisibleChangedWin(Message); return;
    case CM_ENABLEDCHANGED: CMEnabledChangedWin(Message); return;
    case CM_COLORCHANGED: CMColorChangedWin(Message); return;
    case CM_FONTCHANGED: CMFontChangedWin(Message); return;
    case CM_TEXTCHANGED: CMTextChangedWin(Message); return;
    case CM_SYSCOLORCHANGE: CMSysColorChange(Message); return;
    // A cursor changed while the mouse rests over the window (often during a
    // mouse move) shows at once, not only when the mouse moves again. Not
    // while the mouse is captured: a drag keeps its own cursor.
    case CM_CURSORCHANGED:
        if (FHandle && !GetCapture()) {
            POINT p;
            GetCursorPos(&p);
            if (FindDragTarget(TPoint(p.x, p.y), false) == this)
                Perform(WM_SETCURSOR, reinterpret_cast<WPARAM>(FHandle), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        }
        return;
    case WM_SYSCOLORCHANGE: Perform(CM_SYSCOLORCHANGE, 0, 0); return;
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
        if (ReflectNotification(Message)) return;
        TControl::Dispatch(Message);
        return;
    default: TControl::Dispatch(Message);
    }
}

// A notification from a child window goes back to the child's control as CN_*
// (WM_COMMAND as CN_COMMAND and so on), which lends it the parent's DC and data.
bool TWinControl::ReflectNotification(TMessage& Message) {
    HWND child = nullptr;
    switch (Message.Msg) {
    case WM_COMMAND:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC: child = reinterpret_cast<HWND>(Message.LParam); break;
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM: {
        // The item structures start with the control type and id; the window follows in the
        // draw and delete structures: the id is enough to find the child.
        int id = static_cast<int>(Message.WParam);
        for (TControl* c : FControls)
            if (auto* w = dynamic_cast<TWinControl*>(c); w && w->FHandle && GetWindowLong(w->FHandle, GWL_ID) == id)
                child = w->FHandle;
        break;
    }
    case WM_NOTIFY:
        if (Message.LParam) child = *reinterpret_cast<HWND*>(Message.LParam);   // the header's first field
        break;
    default: break;
    }
    // A message without a child window, such as a menu command, finds no control here, and the
    // caller goes on with its normal handling.
    TWinControl* control = FindControl(child);
    if (!control || control == this) return false;
    Message.Result = control->Perform(CN_BASE + Message.Msg, Message.WParam, Message.LParam);
    return true;
}

void TWinControl::DefaultHandler(TMessage& Message) {
    // With a wrapped window class its procedure does the default work, and a new text is announced
    // here, because FText is not involved.
    if (FHandle && FDefWndProc) {
        Message.Result = ::CallWindowProc(FDefWndProc, FHandle, Message.Msg, Message.WParam, Message.LParam);
        if (Message.Msg == WM_SETTEXT) Perform(CM_TEXTCHANGED, 0, 0);
        return;
    }
    if (FHandle) {
        switch (Message.Msg) {
        case WM_GETTEXT:
        case WM_GETTEXTLENGTH: break;   // the control keeps its text
        case WM_SETTEXT:
            // The window has it too: a top-level form's caption is the title the desktop shows.
            TControl::DefaultHandler(Message);
            ::DefWindowProc(FHandle, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(FText.c_str()));
            return;
        default:
            Message.Result = ::DefWindowProc(FHandle, Message.Msg, Message.WParam, Message.LParam);
            return;
        }
    }
    TControl::DefaultHandler(Message);
}

void TWinControl::WMPaint(TWMPaint& Message) {
    // A lent DC means someone else decides where the picture goes, so only a paint from the window
    // manager is buffered.
    if (DoubleBuffered && !Message.DC()) {
        // Erase and paint into a memory bitmap, then one blit.
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(FHandle, &ps);
        if (!dc) return;
        // The whole window: a control whose client rectangle leaves out a part
        // it paints itself (a bar, a frame) still has that part painted.
        const TRect cr = TWinControl::GetClientRect();
        HDC mem = CreateCompatibleDC(dc);
        HBITMAP bmp = CreateCompatibleBitmap(dc, std::max(1, cr.Width()), std::max(1, cr.Height()));
        HGDIOBJ old = SelectObject(mem, bmp);
        // The DC is passed in both parameters, which is the mark WMEraseBkgnd looks for; an erase
        // from the window manager is answered as done without drawing.
        Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(mem), reinterpret_cast<LPARAM>(mem));
        TWMPaint inner;
        inner.Msg = WM_PAINT;
        inner.WParam = reinterpret_cast<WPARAM>(mem);
        PaintHandler(inner);
        BitBlt(dc, 0, 0, cr.Width(), cr.Height(), mem, 0, 0, SRCCOPY);
        // A bitmap cannot be deleted while selected into a DC, so the old one is put back first.
        SelectObject(mem, old);
        DeleteObject(bmp);
        DeleteDC(mem);
        EndPaint(FHandle, &ps);
        return;
    }
    PaintHandler(Message);
}

void TWinControl::WMEraseBkgnd(TWMEraseBkgnd& Message) {
    // A double-buffered control erases only into its buffer (marked by lParam = the DC).
    if (DoubleBuffered && Message.LParam != static_cast<LPARAM>(Message.WParam)) {
        Message.Result = 1;
        return;
    }
    TRect r = GetClientRect();
    RECT rc{r.Left, r.Top, r.Right, r.Bottom};
    // The brush is shared with the colour requests of the window class, so it is set to the
    // present colour before each use. clNone leaves the background unpainted.
    FBrush->SetColor(FColor);
    if (FColor != clNone) FillRect(Message.DC(), &rc, FBrush->Handle());
    Message.Result = 1;
}

void TWinControl::WMNCCalcSize(TWMNCCalcSize& Message) { DefaultHandler(Message); }

void TWinControl::WMNCHitTest(TWMNCHitTest& Message) { DefaultHandler(Message); }

void TWinControl::WMSetFocus(TWMSetFocus& Message) { DefaultHandler(Message); }
void TWinControl::WMKillFocus(TWMKillFocus& Message) { DefaultHandler(Message); }

void TWinControl::WMSize(TWMSize& Message) {
    // Bounds from the window; then the window's own procedure, which lays out
    // what it draws itself (a combo's edit field and button, a memo's lines);
    // then realign, then the resize event.
    if (FHandle) UpdateBoundsRect(WindowBounds(FHandle));
    DefaultHandler(Message);
    if (!ControlAlive(this)) return;
    Realign();
    if (FDockManager && FUseDockManager) FDockManager->ResetBounds(false);
    if (!ComponentState().Contains(csLoading) && ControlAlive(this)) Resize();
}

void TWinControl::WMMove(TWMMove& Message) {
    if (FHandle) UpdateBoundsRect(WindowBounds(FHandle));
    (void)Message;
}

void TWinControl::WMSetCursor(TWMSetCursor& Message) {
    // During a drag the cursor tells whether the target accepts, whatever control the pointer is
    // over.
    if (gDragActive && ControlAlive(gDragControl) && Screen) {
        // A dock drag shows its frame; the pointer stays the arrow.
        ::SetCursor(Screen->Cursors(gDragDock ? crArrow : gDragAccept ? gDragControl->DragCursor() : crNoDrop));
        Message.Result = 1;
        return;
    }
    if (Message.CursorWnd() == FHandle && Message.HitTest() == HTCLIENT) {
        // The cursor is looked for from the outside in: a cursor set for the whole screen wins,
        // then that of the child under the pointer, then the control's own. If all are crDefault,
        // the window class decides.
        TCursor cursor = Screen ? Screen->Cursor() : crDefault;
        if (cursor == crDefault) {
            POINT p;
            GetCursorPos(&p);
            ::ScreenToClient(FHandle, &p);
            TControl* c = ControlAtPos(TPoint(p.x, p.y), false);
            cursor = c ? c->Cursor() : crDefault;
            if (cursor == crDefault) cursor = FCursor;
        }
        if (cursor != crDefault && Screen) {
            ::SetCursor(Screen->Cursors(cursor));
            Message.Result = 1;
            return;
        }
    }
    DefaultHandler(Message);
}

void TWinControl::WMKeyDown(TWMKey& Message) {
    if (!DoKeyDown(Message)) DefaultHandler(Message);
}
void TWinControl::WMKeyUp(TWMKey& Message) {
    if (!DoKeyUp(Message)) DefaultHandler(Message);
}
void TWinControl::WMSysKeyDown(TWMKey& Message) {
    if (!DoKeyDown(Message)) DefaultHandler(Message);
}
void TWinControl::WMSysKeyUp(TWMKey& Message) {
    if (!DoKeyUp(Message)) DefaultHandler(Message);
}
void TWinControl::WMChar(TWMKey& Message) {
    if (!DoKeyPress(Message)) DefaultHandler(Message);
}

void TWinControl::WMMouseWheelWin(TWMMouseWheel& Message) { WMMouseWheel(Message); }

void TWinControl::WMDestroy(TMessage& Message) { DefaultHandler(Message); }

void TWinControl::WMNCDestroy(TMessage& Message) {
    DefaultHandler(Message);
    // The property goes with the window, so the handle no longer leads to this control. This also
    // covers a window destroyed from outside: the next HandleNeeded simply makes another.
    if (FHandle) RemoveProp(FHandle, kControlProp);
    FHandle = nullptr;
    FShowing = false;
}

// The pre-pass of a key: shortcuts, then dialog keys the control does not want.
void TWinControl::CNKeyDown(TWMKey& Message) {
    // A result of 1 means the key is used up here and does not reach the control as WM_KEYDOWN; it
    // is set to 0 at the end, when neither a shortcut nor a dialog key took it.
    Message.Result = 1;
    TCustomForm* form = GetParentForm(this);
    if (form && form->IsShortCut(Message)) return;
    if (!ControlAlive(this)) return;
    // The mask names what a control would have to claim to keep this key. For Tab it is
    // DLGC_WANTTAB: a memo that claims it gets the Tab, while from other controls it goes to the
    // form as a dialog key. Keys not listed keep 0 and go straight on.
    LRESULT mask = 0;
    switch (Message.CharCode()) {
    case VK_TAB: mask = DLGC_WANTTAB; break;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: mask = DLGC_WANTARROWS; break;
    case VK_RETURN:
    case VK_EXECUTE:
    case VK_ESCAPE:
    case VK_CANCEL: mask = DLGC_WANTALLKEYS; break;
    default: break;
    }
    if (mask && Perform(CM_WANTSPECIALKEY, Message.CharCode(), Message.KeyData()) == 0 &&
        (Perform(WM_GETDLGCODE, 0, 0) & mask) == 0 && form &&
        form->Perform(CM_DIALOGKEY, Message.CharCode(), Message.KeyData()) != 0)
        return;
    Message.Result = 0;
}

void TWinControl::CNKeyUp(TWMKey& Message) { Message.Result = 0; }

void TWinControl::CNChar(TWMKey& Message) {
    Message.Result = 1;
    TCustomForm* form = GetParentForm(this);
    // A control that wants characters, such as an edit field, keeps plain letters; from the
    // others, a button say, a letter alone can work as an accelerator.
    if ((Perform(WM_GETDLGCODE, 0, 0) & DLGC_WANTCHARS) == 0 && form &&
        form->Perform(CM_DIALOGCHAR, Message.CharCode(), Message.KeyData()) != 0)
        return;
    Message.Result = 0;
}

void TWinControl::CNSysKeyDown(TWMKey& Message) {
    Message.Result = 1;
    TCustomForm* form = GetParentForm(this);
    if (form && form->IsShortCut(Message)) return;
    Message.Result = 0;
}

void TWinControl::CNSysChar(TWMKey& Message) {
    Message.Result = 1;
    TCustomForm* form = GetParentForm(this);
    // Alt+letter looks for the control whose caption has that accelerator.
    if (Message.CharCode() != VK_SPACE && form &&
        form->Perform(CM_DIALOGCHAR, Message.CharCode(), Message.KeyData()) != 0)
        return;
    Message.Result = 0;
}

void TWinControl::CMDialogKey(TWMKey& Message) { Broadcast(Message); }
void TWinControl::CMDialogChar(TWMKey& Message) { Broadcast(Message); }
void TWinControl::CMEnter(TMessage&) { DoEnter(); }
void TWinControl::CMExit(TMessage&) { DoExit(); }
void TWinControl::CMFocusChanged(TMessage& Message) { Broadcast(Message); }

void TWinControl::CMShowingChanged(TMessage&) {
    if (!FHandle) return;
    if (FShowing)
        ::ShowWindow(FHandle, SW_SHOWNOACTIVATE);
    else
        ::ShowWindow(FHandle, SW_HIDE);
}

void TWinControl::CMVisibleChangedWin(TMessage& Message) {
    if (!FVisible && FParent) {
        // The focus is moved away before the window is hidden, so it does not end up in a window
        // nobody can see.
        if (TCustomForm* form = GetParentForm(this)) form->DefocusControl(this, false);
    }
    UpdateShowing();
    TControl::CMVisibleChanged(Message);
}

void TWinControl::CMEnabledChangedWin(TMessage&) {
    if (!FEnabled && FParent) {
        // Same here: a disabled window gets no keys, so the focus must leave it first.
        if (TCustomForm* form = GetParentForm(this)) form->DefocusControl(this, false);
    }
    if (FHandle) ::EnableWindow(FHandle, FEnabled);
    Invalidate();
}

void TWinControl::CMColorChangedWin(TMessage& Message) {
    FBrush->SetColor(FColor);
    Invalidate();
    // The children that follow the parent's colour take it and pass it on to their own, so one
    // change runs down the tree and stops at controls with a colour of their own.
    NotifyControls(CM_PARENTCOLORCHANGED);
    (void)Message;
}

void TWinControl::CMFontChangedWin(TMessage& Message) {
    // A standard window class draws with the font it was last given.
    if (FHandle && FDefWndProc) ::SendMessage(FHandle, WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), TRUE);
    Invalidate();
    NotifyControls(CM_PARENTFONTCHANGED);
    (void)Message;
}

void TWinControl::CMTextChangedWin(TMessage&) {
    // The window's title follows FText. With a wrapped class the window already has the text,
    // since that is where the change came from.
    if (FHandle && !FDefWndProc) ::SetWindowText(FHandle, FText.c_str());
    Invalidate();
}

void TWinControl::CMSysColorChange(TMessage& Message) {
    Invalidate();
    Broadcast(Message);
    // Reset, so a child that answered the broadcast does not make the caller believe the message
    // was used up.
    Message.Result = 0;
}

// ===========================================================================
// TGraphicControl, TCustomControl, TControlCanvas

KW_IMPLEMENT_CLASS(TGraphicControl)
void TGraphicControl::DescribeClass(TClassBuilder<TGraphicControl>&) {}

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner) {
    auto* canvas = new TControlCanvas;
    canvas->SetControl(this);
    FCanvas = canvas;
}

TGraphicControl::~TGraphicControl() { delete FCanvas; }

void TGraphicControl::Dispatch(TMessage& Message) {
    if (Message.Msg == WM_PAINT) {
        WMPaint(MessageAs<TWMPaint>(Message));
        return;
    }
    TControl::Dispatch(Message);
}

void TGraphicControl::WMPaint(TWMPaint& Message) {
    // A graphic control can draw only on a DC its parent lends it, already shifted and clipped by
    // PaintControls.
    if (!Message.DC()) return;
    PaintOnCanvas(FCanvas, Message.DC(), [this] { Paint(); });
}

KW_IMPLEMENT_CLASS(TCustomControl)
void TCustomControl::DescribeClass(TClassBuilder<TCustomControl>&) {}

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner) {
    auto* canvas = new TControlCanvas;
    canvas->SetControl(this);
    FCanvas = canvas;
}

TCustomControl::~TCustomControl() {
    delete FCanvas;
    FCanvas = nullptr;
}

void TCustomControl::PaintWindow(HDC DC) {
    PaintOnCanvas(FCanvas, DC, [this] { Paint(); });
}

void PaintOnCanvas(TCanvas* Canvas, HDC DC, const std::function<void()>& Paint) {
    Canvas->Lock();
    Canvas->SetHandle(DC);
    // Undone in a destructor, so the canvas lets go of the DC and is unlocked even when Paint
    // throws. A canvas left on a DC that is no longer valid would fail at its next use.
    struct Unbind {
        TCanvas* c;
        ~Unbind() {
            c->SetHandle(nullptr);
            c->Unlock();
        }
    } unbind{Canvas};
    Paint();
}

KW_IMPLEMENT_CLASS(TControlCanvas)
void TControlCanvas::DescribeClass(TClassBuilder<TControlCanvas>&) {}

TControlCanvas::TControlCanvas() = default;

TControlCanvas::~TControlCanvas() { FreeHandle(); }

void TControlCanvas::SetControl(TControl* v) {
    if (FControl == v) return;
    // A DC fetched for the old control is of no use to the new one.
    FreeHandle();
    FControl = v;
}

void TControlCanvas::FreeHandle() {
    if (!FDeviceContext) return;
    HDC dc = FDeviceContext;
    // The canvas lets go of the DC before it is released, so nothing draws on it afterwards;
    // clearing the field first makes a nested call return at once.
    FDeviceContext = nullptr;
    SetHandle(nullptr);
    ReleaseDC(FWindowHandle, dc);
    FWindowHandle = nullptr;
}

// Called when something draws on the canvas outside a paint. A windowed control gives its own DC
// and a graphic one its parent's; without a parent the canvas stays without a handle.
void TControlCanvas::CreateHandle() {
    if (!FControl) return;
    if (auto* w = dynamic_cast<TWinControl*>(FControl)) {
        FWindowHandle = w->Handle();
        FDeviceContext = GetDC(FWindowHandle);
    } else {
        TWinControl* p = FControl->Parent();
        if (!p) return;
        FWindowHandle = p->Handle();
        FDeviceContext = GetDC(FWindowHandle);
        if (FDeviceContext) {
            // Origin at the control, clip to its bounds.
            SetViewportOrgEx(FDeviceContext, FControl->Left(), FControl->Top(), nullptr);
            IntersectClipRect(FDeviceContext, 0, 0, FControl->Width(), FControl->Height());
        }
    }
    if (FDeviceContext) SetHandle(FDeviceContext);
}

// ---------------------------------------------------------------------------
// Docking

bool TControl::Floating() const {
    // An undocked form without a parent floats by itself; any other control floats when it is the
    // only one in a floating host. With a second client, that host counts as an ordinary site.
    if (!FHostDockSite) return dynamic_cast<const TCustomForm*>(this) != nullptr && !FParent;
    return dynamic_cast<TCustomDockForm*>(FHostDockSite) != nullptr && FHostDockSite->DockClientCount() == 1;
}

bool TControl::ManualDock(TWinControl* NewDockSite, TControl* DropControl, TAlign ControlSide) {
    if (NewDockSite == FHostDockSite && NewDockSite) return false;
    if (!NewDockSite) {
        // Without a site the control becomes floating, at the place where it is on the screen now
        // and with the size it last had while undocked.
        const TPoint at = FParent ? ClientToScreen(TPoint(0, 0)) : TPoint(FLeft, FTop);
        const int w = FUndockWidth > 0 ? FUndockWidth : FWidth, h = FUndockHeight > 0 ? FUndockHeight : FHeight;
        return ManualFloat(TRect(at.x, at.y, at.x + w, at.y + h));
    }
    KeepUndockSize();
    TDragDockObject* object = nullptr;
    DoStartDock(object);
    TDragDockObject own(this);
    // OnStartDock may supply a dock object of its own; the local one serves when it does not.
    TDragDockObject* source = object ? object : &own;
    // The old site may refuse to let the control go, and then nothing has changed yet.
    if (FHostDockSite && !FHostDockSite->DoUnDock(NewDockSite, this)) return false;
    source->DragTarget = NewDockSite;
    source->DropAlign = ControlSide;
    source->DropOnControl = DropControl;
    const TPoint origin = NewDockSite->ClientToScreen(TPoint(0, 0));
    source->DockRect = TRect(origin.x, origin.y, origin.x + FWidth, origin.y + FHeight);
    NewDockSite->DockDrop(source, 0, 0);
    // The drop handlers may free the control, so the end event is sent only if it is still there.
    if (ControlAlive(this)) DoEndDock(NewDockSite, 0, 0);
    return true;
}

// The size the control floats at: the one it has while not docked in a site
// (on its own, or alone in its floating host).
void TControl::KeepUndockSize() {
    // The size given by a site is that site's choice and must not replace the remembered one.
    if (FHostDockSite && !Floating()) return;
    FUndockWidth = FWidth;
    FUndockHeight = FHeight;
}

bool TControl::ManualFloat(const TRect& ScreenPos) {
    if (auto* form = dynamic_cast<TCustomForm*>(this)) {
        if (FHostDockSite && !FHostDockSite->DoUnDock(nullptr, this)) return false;
        // A form can stand on the desktop by itself, so it only leaves its parent and needs no
        // host.
        SetParent(nullptr);
        SetBoundsRect(ScreenPos);
        DoEndDock(nullptr, ScreenPos.Left, ScreenPos.Top);
        (void)form;
        return true;
    }
    if (FHostDockSite && !FHostDockSite->DoUnDock(nullptr, this)) return false;
    // Any other control needs a window around it: a dock form is made as its host, and the control
    // is docked there like in any site, so undocking works the same way later.
    auto* host = new TCustomDockForm(nullptr);
    host->SetBoundsRect(ScreenPos);
    host->SetCaption(GetText());
    TDragDockObject source(this);
    source.Floating = true;
    source.DragTarget = host;
    const TPoint origin = host->ClientToScreen(TPoint(0, 0));
    source.DockRect = TRect(origin.x, origin.y, origin.x + host->ClientWidth(), origin.y + host->ClientHeight());
    host->DockDrop(&source, 0, 0);
    if (FVisible) host->Show();
    DoEndDock(nullptr, ScreenPos.Left, ScreenPos.Top);
    return true;
}

void TWinControl::SetDockSite(bool Value) {
    if (Value == FDockSite) return;
    FDockSite = Value;
    // The manager is created when both switches are on, whichever comes second; SetUseDockManager
    // has the other half. Switching one off keeps the manager but stops its use.
    if (Value && FUseDockManager && !FDockManager) FDockManager = CreateDockManager();
}

void TWinControl::SetUseDockManager(bool Value) {
    if (Value == FUseDockManager) return;
    FUseDockManager = Value;
    if (Value && FDockSite && !FDockManager) FDockManager = CreateDockManager();
}

void TWinControl::SetDockManager(IDockManager* Value) {
    if (Value == FDockManager) return;
    // The site owns its manager: the old one is deleted, and the new one must not be freed by the
    // caller.
    delete FDockManager;
    FDockManager = Value;
}

IDockManager* TWinControl::CreateDockManager() { return new TDockTree(this); }

void TWinControl::DockDrop(TDragDockObject* Source, int X, int Y) {
    TMessage m{CM_DOCKCLIENT, reinterpret_cast<WPARAM>(Source),
               static_cast<LPARAM>(MAKELONG(static_cast<WORD>(X), static_cast<WORD>(Y))), 0};
    // Sent as a message, so a replaced WindowProc can take part. The event comes after it, when
    // the client is already in the site.
    WindowProc(m);
    if (ControlAlive(this)) OnDockDrop(this, Source, X, Y);
}

void TWinControl::CMDockClient(TMessage& Message) {
    auto* source = reinterpret_cast<TDragDockObject*>(Message.WParam);
    Message.Result = 0;
    if (!source || !source->Control()) return;
    TControl* client = source->Control();
    // The client joins the site first, with the site as its parent, and only then does the manager
    // give it its place.
    DoAddDockClient(client, ScreenToClientRect(source->DockRect));
    if (FUseDockManager && FDockManager) FDockManager->InsertControl(client, source->DropAlign, source->DropOnControl);
}

TRect TWinControl::ScreenToClientRect(const TRect& R) const {
    // The screen's origin in client coordinates is the offset itself: with the client at (100,50)
    // it is (-100,-50), so a screen rectangle starting at (130,60) starts at (30,10) here.
    const TPoint o = ScreenToClient(TPoint(0, 0));
    return TRect(R.Left + o.x, R.Top + o.y, R.Right + o.x, R.Bottom + o.y);
}

void TWinControl::DoAddDockClient(TControl* Client, const TRect& ARect) {
    // Taken before the control is resized for the site; afterwards its floating size would be
    // lost.
    if (Client->FUndockWidth <= 0) Client->KeepUndockSize();
    Client->SetParent(this);
    Client->SetBoundsRect(ARect);
    Client->FHostDockSite = this;
    // Docking a client again into the same site does not list it twice.
    if (std::find(FDockClients.begin(), FDockClients.end(), Client) == FDockClients.end())
        FDockClients.push_back(Client);
}

bool TWinControl::DoUnDock(TWinControl* NewTarget, TControl* Client) {
    bool allow = true;
    // The handler may forbid it by clearing allow, and the caller must then leave the control
    // where it is.
    OnUnDock(this, Client, NewTarget, allow);
    if (!allow) return false;
    TMessage m{CM_UNDOCKCLIENT, reinterpret_cast<WPARAM>(NewTarget), reinterpret_cast<LPARAM>(Client), 0};
    WindowProc(m);
    return true;
}

void TWinControl::CMUnDockClient(TMessage& Message) {
    auto* client = reinterpret_cast<TControl*>(Message.LParam);
    Message.Result = 0;
    // A client that belongs to another site, or has already left, is ignored.
    if (!client || client->FHostDockSite != this) return;
    client->FHostDockSite = nullptr;
    DoRemoveDockClient(client);
}

void TWinControl::DoRemoveDockClient(TControl* Client) {
    auto it = std::find(FDockClients.begin(), FDockClients.end(), Client);
    if (it == FDockClients.end()) return;
    FDockClients.erase(it);
    // The manager closes the gap. The client's parent stays the site until the caller sets a new
    // one.
    if (FUseDockManager && FDockManager) FDockManager->RemoveControl(Client);
}

void TWinControl::GetSiteInfo(TControl* Client, TRect& InfluenceRect, TPoint MousePos, bool& CanDock) {
    // The site's window on the screen, grown by 10 pixels each way.
    const TPoint origin = ClientToScreen(TPoint(0, 0));
    // For a site at (100,100) of 200 by 50 this gives (90,90) to (310,160); OnGetSiteInfo may
    // change it or refuse the client.
    InfluenceRect = TRect(origin.x - 10, origin.y - 10, origin.x + FWidth + 10, origin.y + FHeight + 10);
    OnGetSiteInfo(this, Client, InfluenceRect, MousePos, CanDock);
}

void TWinControl::DockOver(TDragDockObject* Source, int X, int Y, TDragState State, bool& Accept) {
    // The rectangle is set before the event, so a handler can still change where the frame is
    // shown.
    PositionDockRect(Source);
    DoDockOver(Source, X, Y, State, Accept);
}

void TWinControl::PositionDockRect(TDragDockObject* Source) {
    if (FUseDockManager && FDockManager) {
        FDockManager->PositionDockRect(Source->Control(), Source->DropOnControl, Source->DropAlign, Source->DockRect);
        return;
    }
    // Without a manager the whole client area is offered, in screen coordinates as DockRect needs;
    // CMDockClient converts it back.
    TRect r = ClientRect();
    const TPoint o = ClientToScreen(TPoint(0, 0));
    Source->DockRect = TRect(o.x + r.Left, o.y + r.Top, o.x + r.Right, o.y + r.Bottom);
}
