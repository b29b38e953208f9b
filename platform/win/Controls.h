// Controls: the class library's control classes. TControl is anything on a
// form (position, alignment, visibility, mouse); TWinControl owns a window of
// the window manager and contains other controls; TGraphicControl is drawn by
// its parent without a window of its own; TCustomControl is a windowed control
// with a canvas. Messages reach a control through WindowProc (replaceable),
// then WndProc, then Dispatch by number; a handler calls inherited::Dispatch to
// reach its ancestor's handler, and DefaultHandler ends the chain.
#pragma once

#include "platform/rtl/Classes.h"
#include "platform/gdi/Graphics.h"
#include "platform/win/Messages.h"
#include "platform/win/WinUser.h"

#include <functional>
#include <vector>

class TControl;
class TWinControl;
class TCustomForm;
class TBasicAction;
class TControlActionLink;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
KW_ENUM_INFO(TAlign, alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom)
enum TAnchorKind { akLeft, akTop, akRight, akBottom };
KW_ENUM_INFO(TAnchorKind, akLeft, akTop, akRight, akBottom)
using TAnchors = TSet<TAnchorKind>;
enum TMouseButton { mbLeft, mbRight, mbMiddle };
KW_ENUM_INFO(TMouseButton, mbLeft, mbRight, mbMiddle)
enum TShiftStateFlag { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
KW_ENUM_INFO(TShiftStateFlag, ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble)
using TShiftState = TSet<TShiftStateFlag>;
// The state of an owner-drawn item: the flags sit at the bits of ODS_*
// (TOwnerDrawState::FromBits(itemState)).
enum TOwnerDrawStateFlag {
    odSelected, odGrayed, odDisabled, odChecked, odFocused, odDefault, odHotLight, odInactive, odNoAccel,
    odNoFocusRect, odReserved1, odReserved2, odComboBoxEdit
};
using TOwnerDrawState = TSet<TOwnerDrawStateFlag>;
// The owner-draw events of list and combo boxes: the control, the item, and
// its rectangle and state or its height to set.
class TWinControl;
using TDrawItemEvent = TClosure<TWinControl*, int, TRect, TOwnerDrawState>;
using TMeasureItemEvent = TClosure<TWinControl*, int, int&>;
// The scroll bars a memo or grid shows.
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
KW_ENUM_INFO(TScrollStyle, ssNone, ssHorizontal, ssVertical, ssBoth)
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
KW_ENUM_INFO(TAlignment, taLeftJustify, taRightJustify, taCenter)
enum TDragMode { dmManual, dmAutomatic };
KW_ENUM_INFO(TDragMode, dmManual, dmAutomatic)
// What dragging the control does: an ordinary drag, or docking (DockTree).
enum TDragKind { dkDrag, dkDock };
KW_ENUM_INFO(TDragKind, dkDrag, dkDock)
enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };
// Reading order of a control's text. The platform reads left to right only:
// forms naming another mode load, and the control stays left to right.
enum TBiDiMode { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };
KW_ENUM_INFO(TBiDiMode, bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly)
enum TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
KW_ENUM_INFO(TBorderStyle, bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin)
using TFormBorderStyle = TBorderStyle;

enum TControlStyleFlag {
    csAcceptsControls, csCaptureMouse, csDesignInteractive, csClickEvents, csFramed, csSetCaption, csOpaque,
    csDoubleClicks, csFixedWidth, csFixedHeight, csNoDesignVisible, csReplicatable, csNoStdEvents,
    csDisplayDragImage, csReflector, csActionClient, csMenuEvents, csNeedsBorderPaint, csParentBackground
};
using TControlStyle = TSet<TControlStyleFlag>;
enum TControlStateFlag {
    csLButtonDown, csClicked, csPalette, csReadingState, csAlignmentNeeded, csFocusing, csCreating,
    csPaintCopy, csCustomPaint, csDestroyingHandle, csDocking
};
using TControlState = TSet<TControlStateFlag>;

// Cursors: the standard ones are negative, crDefault follows the parent.
using TCursor = int;
constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crUpArrow = -10;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crDrag = -12;
constexpr TCursor crNoDrop = -13;
constexpr TCursor crHSplit = -14;
constexpr TCursor crVSplit = -15;
constexpr TCursor crMultiDrag = -16;
constexpr TCursor crSQLWait = -17;
constexpr TCursor crNo = -18;
constexpr TCursor crAppStart = -19;
constexpr TCursor crHelp = -20;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;
constexpr TCursor crSize = crSizeAll;
// Cursor identifiers for streamed properties (.Idents(&CursorIdents())).
const TIdentMap& CursorIdents();

using TMouseEvent = TClosure<TObject*, TMouseButton, TShiftState, int, int>;
using TMouseMoveEvent = TClosure<TObject*, TShiftState, int, int>;
using TKeyEvent = TClosure<TObject*, Word&, TShiftState>;
using TKeyPressEvent = TClosure<TObject*, char&>;
using TMouseWheelEvent = TClosure<TObject*, TShiftState, int, TPoint, bool&>;
using TMouseWheelUpDownEvent = TClosure<TObject*, TShiftState, TPoint, bool&>;
using TDragOverEvent = TClosure<TObject*, TObject*, int, int, TDragState, bool&>;
using TDragDropEvent = TClosure<TObject*, TObject*, int, int>;
using TEndDragEvent = TClosure<TObject*, TObject*, int, int>;
using TStartDragEvent = TClosure<TObject*, TObject*&>;
using TCanResizeEvent = TClosure<TObject*, int&, int&, bool&>;
// The limits a new size is held to (MinWidth, MinHeight, MaxWidth, MaxHeight; 0 = none).
using TConstrainedResizeEvent = TClosure<TObject*, int&, int&, int&, int&>;
using TContextPopupEvent = TClosure<TObject*, TPoint, bool&>;
// Docking (DockTree): the object moving, the client and the sites.
class TDragDockObject;
class IDockManager;
using TStartDockEvent = TClosure<TObject*, TDragDockObject*&>;
using TDockOverEvent = TClosure<TObject*, TDragDockObject*, int, int, TDragState, bool&>;
using TDockDropEvent = TClosure<TObject*, TDragDockObject*, int, int>;
using TUnDockEvent = TClosure<TObject*, TControl*, TWinControl*, bool&>;
using TGetSiteInfoEvent = TClosure<TObject*, TControl*, TRect&, TPoint, bool&>;

// The window a windowed control asks for.
struct TCreateParams {
    AnsiString Caption;
    DWORD Style = 0;
    DWORD ExStyle = 0;
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    HWND WndParent = nullptr;
    void* Param = nullptr;
    WNDCLASS WindowClass;
    AnsiString WinClassName;
};

// Size limits of a control (0 = none); a change is told through OnChange, on
// which the control holds its present size to the new limits.
class TSizeConstraints : public TPersistent {
    KW_CLASS(TSizeConstraints, TPersistent)
public:
    int MinWidth() const { return FMinWidth; }
    void SetMinWidth(int Value) { SetLimit(FMinWidth, Value); }
    int MinHeight() const { return FMinHeight; }
    void SetMinHeight(int Value) { SetLimit(FMinHeight, Value); }
    int MaxWidth() const { return FMaxWidth; }
    void SetMaxWidth(int Value) { SetLimit(FMaxWidth, Value); }
    int MaxHeight() const { return FMaxHeight; }
    void SetMaxHeight(int Value) { SetLimit(FMaxHeight, Value); }
    void Assign(TPersistent* Source) override;
    TNotifyEvent OnChange;

private:
    void SetLimit(int& Field, int Value);
    int FMinWidth = 0;
    int FMinHeight = 0;
    int FMaxWidth = 0;
    int FMaxHeight = 0;
};

// The anchors an alignment gives a control.
TAnchors AnchorsOfAlign(TAlign Align);

// Mouse, keys and wheel as the shift state of the class library.
TShiftState KeysToShiftState(WPARAM keys);
TShiftState KeyDataToShiftState(LPARAM keyData);
TShiftState CurrentShiftState();
// "&x" marks the accelerator of a caption; "&&" is a literal "&".
bool IsAccel(Word VK, const AnsiString& Str);

class TControl : public TComponent {
    KW_CLASS(TControl, TComponent)
public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;

    // --- messages ---
    // The replaceable entry point (a hook may wrap the previous one).
    std::function<void(TMessage&)> WindowProc;
    LRESULT Perform(UINT Msg, WPARAM WParam, LPARAM LParam);
    virtual void WndProc(TMessage& Message);
    virtual void Dispatch(TMessage& Message);
    virtual void DefaultHandler(TMessage& Message);

    // --- tree ---
    TWinControl* Parent() const { return FParent; }
    virtual void SetParent(TWinControl* AParent);
    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* Value) override;

    // --- geometry ---
    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    void SetLeft(int v) { SetBounds(v, FTop, FWidth, FHeight); }
    void SetTop(int v) { SetBounds(FLeft, v, FWidth, FHeight); }
    void SetWidth(int v) { SetBounds(FLeft, FTop, v, FHeight); }
    void SetHeight(int v) { SetBounds(FLeft, FTop, FWidth, v); }
    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    TRect BoundsRect() const { return TRect(FLeft, FTop, FLeft + FWidth, FTop + FHeight); }
    void SetBoundsRect(const TRect& r) { SetBounds(r.Left, r.Top, r.Width(), r.Height()); }
    // The client area in client coordinates; alignment works inside it.
    virtual TRect GetClientRect() const;
    TRect ClientRect() const { return GetClientRect(); }
    int ClientWidth() const { return GetClientRect().Width(); }
    int ClientHeight() const { return GetClientRect().Height(); }
    void SetClientWidth(int v);
    void SetClientHeight(int v);
    virtual TPoint GetClientOrigin() const;
    TPoint ClientOrigin() const { return GetClientOrigin(); }
    TPoint ClientToScreen(const TPoint& p) const;
    TPoint ScreenToClient(const TPoint& p) const;
    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign v);
    TAnchors Anchors() const { return FAnchors; }
    void SetAnchors(TAnchors v);
    TSizeConstraints* Constraints() const { return FConstraints; }
    bool AutoSize() const { return FAutoSize; }
    virtual void SetAutoSize(bool v);
    // Scales position, size and font by M/D (MulDiv).
    virtual void ChangeScale(int M, int D);

    // --- state ---
    bool Visible() const { return FVisible; }
    void SetVisible(bool v);
    // Asks the parents to bring the control forward first (a page control
    // activates the page that holds it), then makes it visible.
    void Show();
    void Hide() { SetVisible(false); }
    bool Enabled() const { return FEnabled; }
    virtual void SetEnabled(bool v);
    virtual bool GetEnabled() const { return FEnabled; }
    // A control built on a standard window class keeps its text in the window
    // while it has one, so the text is read through GetText.
    AnsiString Caption() const { return GetText(); }
    void SetCaption(const AnsiString& v) { SetText(v); }
    AnsiString Text() const { return GetText(); }
    void SetText(const AnsiString& v);
    virtual AnsiString GetText() const { return FText; }
    TColor Color() const { return FColor; }
    void SetColor(TColor v);
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool v);
    TFont* Font() const { return FFont; }
    void SetFont(TFont* v) { FFont->Assign(v); }
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool v);
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor v);
    const AnsiString& Hint() const { return FHint; }
    void SetHint(const AnsiString& v) { FHint = v; }
    // The help topic of the control (0: its parent's).
    int HelpContext = 0;
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool v) {
        FShowHint = v;
        FParentShowHint = false;
    }
    // Whether the control shows hints as its parent does.
    bool ParentShowHint() const { return FParentShowHint; }
    void SetParentShowHint(bool v) { FParentShowHint = v; }
    TComponent* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(TComponent* v);
    TBiDiMode BiDiMode() const { return bdLeftToRight; }
    void SetBiDiMode(TBiDiMode) { FParentBiDiMode = false; }
    bool ParentBiDiMode() const { return FParentBiDiMode; }
    void SetParentBiDiMode(bool v) { FParentBiDiMode = v; }
    bool UseRightToLeftAlignment() const { return false; }
    bool UseRightToLeftReading() const { return false; }
    TDragMode DragMode() const { return FDragMode; }
    void SetDragMode(TDragMode v) { FDragMode = v; }
    TCursor DragCursor() const { return FDragCursor; }
    void SetDragCursor(TCursor v) { FDragCursor = v; }
    TControlStyle ControlStyle;
    TControlState ControlState;
    bool IsControl = false;
    // Whether the control and all its parents are visible (and the top one shown).
    virtual bool Showing() const;
    bool MouseCapture() const;
    void SetMouseCapture(bool v);

    // --- drawing ---
    virtual void Invalidate();
    virtual void Update();
    virtual void Repaint();
    // The palette the control draws with (its picture's), or nullptr.
    virtual HPALETTE GetPalette() { return nullptr; }
    void Refresh() { Repaint(); }
    void BringToFront();
    void SendToBack();
    void SetZOrder(bool TopMost);

    // --- mouse and drag ---
    virtual void Click();
    virtual void DblClick();
    void BeginDrag(bool Immediate, int Threshold = -1);
    void EndDrag(bool Drop);
    bool Dragging() const;
    virtual void DragDrop(TObject* Source, int X, int Y);

    // --- docking (DockTree) ---
    TDragKind DragKind() const { return FDragKind; }
    void SetDragKind(TDragKind v) { FDragKind = v; }
    // The site the control is docked in (a floating host while it floats alone).
    TWinControl* HostDockSite() const { return FHostDockSite; }
    // Not docked in a site of another control: alone in its floating host, or
    // a form on its own.
    bool Floating() const;
    // Leaves the present site (which may refuse: OnUnDock) and docks into
    // NewDockSite beside DropControl on ControlSide; without a site the control
    // floats. True when it moved.
    virtual bool ManualDock(TWinControl* NewDockSite, TControl* DropControl = nullptr, TAlign ControlSide = alNone);
    // Floats the control at a screen rectangle: a form on its own, any other
    // control in a floating host of its own.
    virtual bool ManualFloat(const TRect& ScreenPos);
    // The size it floats at: its size when it last docked from outside a site.
    int UndockWidth() const { return FUndockWidth; }
    int UndockHeight() const { return FUndockHeight; }
    TStartDockEvent OnStartDock;
    TEndDragEvent OnEndDock;

    // --- action ---
    // The action whose caption, enabled state, hint, visibility and handler
    // the control follows (ActnList); a click runs it.
    TBasicAction* Action() const;
    void SetAction(TBasicAction* Value);
    TControlActionLink* ActionLink() const { return FActionLink; }
    // Lets the action update itself from its handlers.
    virtual void InitiateAction();
    // An action looking for a target offers itself; true when the control
    // took it (by default when the action handles the control as a target).
    virtual bool ExecuteAction(TBasicAction* Action);

    // --- text ---
    int GetTextLen() const { return GetText().Length(); }
    int GetTextBuf(char* Buffer, int BufSize) const;

    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

    // Events.
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
    TMouseWheelEvent OnMouseWheel;
    TMouseWheelUpDownEvent OnMouseWheelDown;
    TMouseWheelUpDownEvent OnMouseWheelUp;
    TNotifyEvent OnResize;
    TCanResizeEvent OnCanResize;
    TConstrainedResizeEvent OnConstrainedResize;
    TDragOverEvent OnDragOver;
    TDragDropEvent OnDragDrop;
    TEndDragEvent OnEndDrag;
    TStartDragEvent OnStartDrag;
    TContextPopupEvent OnContextPopup;

protected:
    friend class TWinControl;
    friend class TDockDragger;   // the mouse drag of a dock client (DockTree)
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseMove(TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos);
    virtual bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos);
    virtual bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos);
    virtual void Resize();
    virtual bool CanResize(int& NewWidth, int& NewHeight);
    // Starts from Constraints; the limits left here are the ones a new size is held to.
    virtual void ConstrainedResize(int& MinWidth, int& MinHeight, int& MaxWidth, int& MaxHeight);
    virtual bool CanAutoSize(int& NewWidth, int& NewHeight);
    virtual void AdjustSize();
    virtual void DoAutoSize();
    virtual void Changed();
    virtual void VisibleChanging() {}
    virtual void SetParentBackground(bool) {}
    virtual void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept);
    virtual void DoEndDrag(TObject* Target, int X, int Y);
    virtual void DoStartDrag(TObject*& DragObject);
    virtual void DoStartDock(TDragDockObject*& DragObject) { OnStartDock(this, DragObject); }
    virtual void DoEndDock(TObject* Target, int X, int Y) { OnEndDock(this, Target, X, Y); }
    void KeepUndockSize();
    virtual void SetName(const AnsiString& NewName) override;
    virtual void UpdateBoundsRect(const TRect& R);
    // The link this control makes for its action (its action link class).
    virtual TControlActionLink* CreateActionLink();
    // The action changed; with CheckDefaults (while loading) only the values
    // the control still has at their defaults follow it.
    virtual void ActionChange(TObject* Sender, bool CheckDefaults);
    void DoActionChange(TObject* Sender);
    // A published value that follows the action is not stored.
    bool IsCaptionStored() const;
    bool IsEnabledStored() const;
    bool IsHintStored() const;
    bool IsVisibleStored() const;
    bool IsOnClickStored() const;
    TControlActionLink* FActionLink = nullptr;
    void RequestAlign();
    void InvalidateControl(bool IsVisible, bool IsOpaque);
    void UpdateAnchorRules();
    TCustomForm* GetParentFormInternal() const;

    // Message handlers.
    void WMLButtonDown(TWMMouse& Message);
    void WMLButtonDblClk(TWMMouse& Message);
    void WMRButtonDown(TWMMouse& Message);
    void WMRButtonDblClk(TWMMouse& Message);
    void WMMButtonDown(TWMMouse& Message);
    void WMMButtonDblClk(TWMMouse& Message);
    void WMMouseMove(TWMMouse& Message);
    void WMLButtonUp(TWMMouse& Message);
    void WMRButtonUp(TWMMouse& Message);
    void WMMButtonUp(TWMMouse& Message);
    void WMMouseWheel(TWMMouseWheel& Message);
    void WMCancelMode(TMessage& Message);
    // The context menu: OnContextPopup, then PopupMenu (graphic children first).
    void WMContextMenu(TMessage& Message);
    void WMWindowPosChanged(TWMWindowPosChanged& Message);
    void CMEnabledChanged(TMessage& Message);
    void CMVisibleChanged(TMessage& Message);
    void CMFontChanged(TMessage& Message);
    void CMColorChanged(TMessage& Message);
    void CMParentFontChanged(TMessage& Message);
    void CMParentColorChanged(TMessage& Message);
    void CMHitTest(TCMHitTest& Message);
    void CMMouseEnter(TMessage& Message);
    void CMMouseLeave(TMessage& Message);
    void CMMouseWheel(TCMMouseWheel& Message);
    void CMTextChanged(TMessage& Message) {}

    TWinControl* FParent = nullptr;
    int FLeft = 0;
    int FTop = 0;
    int FWidth = 0;
    int FHeight = 0;
    TAlign FAlign = alNone;
    TAnchors FAnchors = TAnchors{akLeft, akTop};
    // Distances kept by anchors: the bounds and the parent's client size they were taken at.
    TRect FAnchorBounds;
    TPoint FAnchorParentSize;
    bool FAnchorsValid = false;
    TSizeConstraints* FConstraints;
    bool FAutoSize = false;
    bool FVisible = true;
    bool FEnabled = true;
    AnsiString FText;
    TColor FColor;
    bool FParentColor = true;
    TFont* FFont;
    bool FParentFont = true;
    TCursor FCursor = crDefault;
    AnsiString FHint;
    bool FShowHint = false;
    bool FParentShowHint = true;
    TComponent* FPopupMenu = nullptr;
    TDragMode FDragMode = dmManual;
    TCursor FDragCursor = crDrag;
    bool FParentBiDiMode = true;
    TDragKind FDragKind = dkDrag;
    TWinControl* FHostDockSite = nullptr;
    int FUndockWidth = 0;
    int FUndockHeight = 0;
    int FWheelAccumulator = 0;
    bool FUpdatingBounds = false;

private:
    void FontChanged(TObject* Sender);
    void ConstraintsChanged(TObject* Sender);
    void DoMouseDown(TWMMouse& Message, TMouseButton Button, TShiftState Shift);
    void DoMouseUp(TWMMouse& Message, TMouseButton Button);
    bool CheckNewSize(int& NewWidth, int& NewHeight);
};

class TWinControl : public TControl {
    KW_CLASS(TWinControl, TControl)
public:
    explicit TWinControl(TComponent* AOwner);
    ~TWinControl() override;

    // --- window ---
    HWND Handle();                         // creates the window on first use
    HWND WindowHandle() const { return FHandle; }
    bool HandleAllocated() const { return FHandle != nullptr; }
    void HandleNeeded();
    virtual void DestroyHandle();
    void RecreateWnd();
    HWND ParentWindow() const { return FParentWindow; }
    void SetParentWindow(HWND v);
    // Creates a control whose parent is a foreign window.
    static TWinControl* CreateParented(TClass cls, HWND ParentWindow);
    // Binds the window being created to this control (the window procedure
    // calls it on the first message of the new window).
    void AttachCreatedWindow(HWND wnd);

    // --- children ---
    int ControlCount() const { return static_cast<int>(FControls.size()); }
    TControl* Controls(int Index) const { return FControls.at(static_cast<size_t>(Index)); }
    void InsertControl(TControl* AControl);
    void RemoveControl(TControl* AControl);
    bool ContainsControl(TControl* Control) const;
    // The top-most visible, enabled graphic or windowed child at the point
    // (client coordinates); AllowDisabled also finds disabled ones.
    TControl* ControlAtPos(const TPoint& Pos, bool AllowDisabled, bool AllowWinControls = false) const;
    void Broadcast(TMessage& Message);
    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
    void SetChildOrder(TComponent* Child, int Order) override;
    void NotifyControls(UINT Msg);

    // --- alignment ---
    void DisableAlign();
    void EnableAlign();
    void Realign();
    bool AlignDisabled() const { return FAlignLevel > 0; }
    virtual void AdjustClientRect(TRect& Rect);
    int BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int v);

    // --- focus and keys ---
    bool Focused() const;
    virtual bool CanFocus() const;
    virtual void SetFocus();
    int TabOrder() const;
    void SetTabOrder(int v);
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool v);
    void GetTabOrderList(std::vector<TWinControl*>& List);
    TWinControl* FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop, bool CheckParent);
    void SelectFirst();
    void SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop);
    bool DoubleBuffered = false;
    bool Ctl3D = true;

    // --- docking (DockTree) ---
    bool DockSite() const { return FDockSite; }
    virtual void SetDockSite(bool Value);
    // With UseDockManager a dock site lays its clients out through its dock manager.
    bool UseDockManager() const { return FUseDockManager; }
    void SetUseDockManager(bool Value);
    IDockManager* DockManager() const { return FDockManager; }
    void SetDockManager(IDockManager* Value);
    int DockClientCount() const { return static_cast<int>(FDockClients.size()); }
    TControl* DockClients(int Index) const { return FDockClients.at(static_cast<size_t>(Index)); }
    // Takes a client in: CM_DOCKCLIENT (whose default handling adds it), then OnDockDrop.
    virtual void DockDrop(TDragDockObject* Source, int X, int Y);
    // A client asks to leave for NewTarget: OnUnDock may refuse; then CM_UNDOCKCLIENT
    // and the client is let go.
    virtual bool DoUnDock(TWinControl* NewTarget, TControl* Client);
    virtual void GetSiteInfo(TControl* Client, TRect& InfluenceRect, TPoint MousePos, bool& CanDock);
    // A client dragged over the site: the dock rectangle is placed
    // (PositionDockRect), then OnDockOver may refuse it or place it otherwise.
    virtual void DockOver(TDragDockObject* Source, int X, int Y, TDragState State, bool& Accept);
    TDockOverEvent OnDockOver;
    TDockDropEvent OnDockDrop;
    TUnDockEvent OnUnDock;
    TGetSiteInfoEvent OnGetSiteInfo;

    TRect GetClientRect() const override;
    TPoint GetClientOrigin() const override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    bool Showing() const override { return FShowing; }
    void Invalidate() override;
    void Update() override;
    void Repaint() override;
    void PaintTo(HDC DC, int X, int Y);
    void Dispatch(TMessage& Message) override;
    void DefaultHandler(TMessage& Message) override;
    void WndProc(TMessage& Message) override;
    AnsiString GetText() const override;
    void Loaded() override;
    void ReadState(TReader* Reader) override;
    void ChangeScale(int M, int D) override;
    void SetParent(TWinControl* AParent) override;

    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyUp;

protected:
    friend class TControl;
    friend class TCustomForm;
    friend class TDockDragger;
    virtual void CreateParams(TCreateParams& Params);
    // The dock manager a dock site makes for itself (TDockTree by default).
    virtual IDockManager* CreateDockManager();
    // The client joins (its parent becomes this site) or leaves the site.
    virtual void DoAddDockClient(TControl* Client, const TRect& ARect);
    virtual void DoRemoveDockClient(TControl* Client);
    void CMDockClient(TMessage& Message);
    void CMUnDockClient(TMessage& Message);
    TRect ScreenToClientRect(const TRect& R) const;
    // Where a client dragged over the site would go, in screen coordinates
    // (Source->DockRect): the dock manager's placement, or the client area.
    virtual void PositionDockRect(TDragDockObject* Source);
    virtual void DoDockOver(TDragDockObject* Source, int X, int Y, TDragState State, bool& Accept) {
        OnDockOver(this, Source, X, Y, State, Accept);
    }
    // Builds the control on a standard window class ("EDIT", "LISTBOX"...):
    // the class's procedure becomes the default handler of every message the
    // control does not take, and its class styles are kept.
    void CreateSubClass(TCreateParams& Params, const char* ControlClassName);
    // The standard class's procedure (null for the library's own windows).
    WNDPROC DefWndProc() const { return FDefWndProc; }
    virtual void CreateWnd();
    virtual void CreateWindowHandle(const TCreateParams& Params);
    virtual void CreateHandle();
    virtual void DestroyWnd();
    virtual void DestroyWindowHandle();
    virtual void AlignControls(TControl* AControl, TRect& Rect);
    virtual void KeyDown(Word& Key, TShiftState Shift);
    virtual void KeyUp(Word& Key, TShiftState Shift);
    virtual void KeyPress(char& Key);
    virtual bool DoKeyDown(TWMKey& Message);
    virtual bool DoKeyUp(TWMKey& Message);
    virtual bool DoKeyPress(TWMKey& Message);
    virtual void DoEnter();
    virtual void DoExit();
    virtual void PaintWindow(HDC DC);
    virtual void UpdateShowing();
    // A window of its own on the screen (forms without a parent).
    virtual bool IsTopLevelWindow() const { return false; }
    void PaintControls(HDC DC, TControl* First);
    void PaintHandler(TWMPaint& Message);
    void AlignControl(TControl* AControl);
    void UpdateControlState();
    void UpdateBoundsRect(const TRect& R) override;
    void SetZOrderPosition(int Position);
    virtual void ShowControl(TControl* AControl);
    void ResetAnchorsOfChildren();
    void AnchorChildren();

    // Message handlers.
    void WMPaint(TWMPaint& Message);
    void WMEraseBkgnd(TWMEraseBkgnd& Message);
    void WMNCCalcSize(TWMNCCalcSize& Message);
    void WMNCHitTest(TWMNCHitTest& Message);
    void WMSetFocus(TWMSetFocus& Message);
    void WMKillFocus(TWMKillFocus& Message);
    void WMSize(TWMSize& Message);
    void WMMove(TWMMove& Message);
    void WMSetCursor(TWMSetCursor& Message);
    void WMKeyDown(TWMKey& Message);
    void WMKeyUp(TWMKey& Message);
    void WMSysKeyDown(TWMKey& Message);
    void WMSysKeyUp(TWMKey& Message);
    void WMChar(TWMKey& Message);
    void WMMouseWheelWin(TWMMouseWheel& Message);
    void WMMouseLeave(TMessage& Message);
    void WMDestroy(TMessage& Message);
    void WMNCDestroy(TMessage& Message);
    void CNKeyDown(TWMKey& Message);
    void CNKeyUp(TWMKey& Message);
    void CNChar(TWMKey& Message);
    void CNSysKeyDown(TWMKey& Message);
    void CNSysChar(TWMKey& Message);
    void CMDialogKey(TWMKey& Message);
    void CMDialogChar(TWMKey& Message);
    void CMEnter(TMessage& Message);
    void CMExit(TMessage& Message);
    void CMFocusChanged(TMessage& Message);
    void CMShowingChanged(TMessage& Message);
    void CMVisibleChangedWin(TMessage& Message);
    void CMEnabledChangedWin(TMessage& Message);
    void CMColorChangedWin(TMessage& Message);
    void CMFontChangedWin(TMessage& Message);
    void CMTextChangedWin(TMessage& Message);
    void CMSysColorChange(TMessage& Message);

    HWND FHandle = nullptr;
    HWND FParentWindow = nullptr;
    WNDPROC FDefWndProc = nullptr;
    std::vector<TControl*> FControls;        // graphic and windowed, in z-order (last = top)
    std::vector<TWinControl*> FTabList;
    // A tab order read from a form waits until its siblings are read: it names
    // places among controls that may not exist yet.
    int FReadTabOrder = -1;
    void FixupTabList();
    int FAlignLevel = 0;
    int FBorderWidth = 0;
    bool FTabStop = false;
    bool FShowing = false;
    bool FRecreating = false;
    TBrush* FBrush;
    bool FDockSite = false;
    bool FUseDockManager = false;
    IDockManager* FDockManager = nullptr;
    std::vector<TControl*> FDockClients;

    // The control under the pointer (at a point of the client) hears it
    // arrive; the one it left hears it go.
    void UpdateMouseControl(const TPoint& ClientPos);

private:
    void DoAlign(TAlign AAlign, TControl* AControl, TRect& Rect);
    bool IsControlMouseMsg(TWMMouse& Message);
    bool ReflectNotification(TMessage& Message);
};

// A control without a window, drawn by its parent onto the parent's surface.
class TGraphicControl : public TControl {
    KW_CLASS(TGraphicControl, TControl)
public:
    explicit TGraphicControl(TComponent* AOwner);
    ~TGraphicControl() override;
    TCanvas* Canvas() const { return FCanvas; }
    void Dispatch(TMessage& Message) override;

protected:
    virtual void Paint() {}
    void WMPaint(TWMPaint& Message);

private:
    TCanvas* FCanvas;
};

// A windowed control with a canvas; Paint draws after the background is erased.
class TCustomControl : public TWinControl {
    KW_CLASS(TCustomControl, TWinControl)
public:
    explicit TCustomControl(TComponent* AOwner);
    ~TCustomControl() override;
    TCanvas* Canvas() const { return FCanvas; }

protected:
    virtual void Paint() {}
    void PaintWindow(HDC DC) override;

private:
    TCanvas* FCanvas;
};

// A canvas on a control: a window DC on demand for windowed controls; for
// graphic controls the parent's DC with origin at the control and clip to its
// bounds. A foreign DC (CN_DRAWITEM, WM_PAINT) may be lent with SetHandle.
class TControlCanvas : public TCanvas {
    KW_CLASS(TControlCanvas, TCanvas)
public:
    TControlCanvas();
    ~TControlCanvas() override;
    TControl* Control() const { return FControl; }
    void SetControl(TControl* v);
    void FreeHandle();
    void UpdateTextFlags() {}

protected:
    void CreateHandle() override;

private:
    TControl* FControl = nullptr;
    HDC FDeviceContext = nullptr;
    HWND FWindowHandle = nullptr;
};

// Lends Canvas the DC of one paint, locked, for the span of Paint and takes it
// back after, also when Paint throws: graphic controls, custom controls and
// forms all paint so.
void PaintOnCanvas(TCanvas* Canvas, HDC DC, const std::function<void()>& Paint);

// The control a window belongs to, or nullptr.
TWinControl* FindControl(HWND Handle);
// The control under a screen point (windowed or graphic), or nullptr.
TControl* FindDragTarget(const TPoint& Pos, bool AllowDisabled);
TCustomForm* GetParentForm(TControl* Control);
// The control holding the mouse capture (graphic controls capture through their parent).
TControl* GetCaptureControl();
void SetCaptureControl(TControl* Control);
// Ends the drag in progress (an ordinary or a dock drag) without a drop.
void CancelDrag();
// Whether a control is being dragged or waits for the mouse to pass the threshold.
bool DragPending();
// Whether a control still exists (it may have been freed by a handler).
bool ControlAlive(TControl* Control);
// Frees the control once no control is handling a message any more (a form
// that releases itself from its own click).
void FreeControlLater(TControl* Control);
