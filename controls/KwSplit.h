// KwSplit: the splitter (two panes and a bar dragged between them, with pixel
// or percentage margins and a hot spot that collapses a pane) and the size
// panel (a docked panel whose inner edge is a bar that sizes it). While the
// bar is dragged an inverted mask shows where it will go (TKwBarMask).
#pragma once

#include "controls/KwPanel.h"

#include <climits>

// Divides an area by a movable bar in two ways: TKwSplitter lays two child panes on either side of
// the bar, while TKwCustomSizePanel carries the bar on one of its own edges and changes its own
// width or height. Both override the mouse and key handlers, reduce a point to one coordinate
// along the axis of movement, and have a CheckPosition that takes a position by reference, so it
// can alter the caller's value. Each holds its drag mask as a member and keeps a closed state
// apart from the position or size to go back to. The dock manager ties a size panel's docked
// children to its bar.
enum TFixedPane : std::uint8_t { fpUpperLeft, fpLowerRight };
// The enumerators are listed by hand, here and in the three lists below, so a value added to an
// enum has to be added to its list as well.
KW_ENUM_INFO(TFixedPane, fpUpperLeft, fpLowerRight)
enum TSelectedPane : std::uint8_t { spUpperLeft, spLowerRight };
KW_ENUM_INFO(TSelectedPane, spUpperLeft, spLowerRight)
enum THotSpotDirection : std::uint8_t { hsdMin, hsdMax, hsdBoth };
KW_ENUM_INFO(THotSpotDirection, hsdMin, hsdMax, hsdBoth)
enum TSplitterStyle : std::uint8_t { ssStandard, ssGroove, ssBump, ssGroupBar };
KW_ENUM_INFO(TSplitterStyle, ssStandard, ssGroove, ssBump, ssGroupBar)

class TKwSplitter;

// The mask that shows where a dragged bar will go: every other pixel (an 8 x 8
// halftone pattern) inverted, drawn on the parent's device context over the
// children, so that it shows beside the control as well as on it. Drawn twice
// at one place it is gone.
class TKwBarMask {
public:
    TKwBarMask() = default;
    // A copy would hold the same device context and brush and hand them back a second time in its
    // destructor, so copying is ruled out.
    TKwBarMask(const TKwBarMask&) = delete;
    TKwBarMask& operator=(const TKwBarMask&) = delete;
    // Runs for controls that were never dragged too, so Release has to cope with null handles. The
    // mask is a value member of both controls: when one is destroyed in mid-drag this runs after
    // the control's own destructor body but before its base classes are torn down.
    ~TKwBarMask() { Release(); }
    // Takes the device context of Control's parent for one drag.
    void Allocate(TControl* Control);
    // Inverts R, given in the control's client coordinates.
    void Draw(const TRect& R);
    // An odd number of drawings since the drag began.
    bool Shown() const { return FShown; }
    void Release();

private:
    TControl* FControl = nullptr;
    // Kept beside the device context because ReleaseDC needs the window as well as the context.
    HWND FWindow = nullptr;
    HDC FDC = nullptr;
    HBRUSH FBrush = nullptr;
    // The brush that was in the context before FBrush. GDI does not delete a brush that is still
    // selected, so this one has to go back into the context before FBrush is deleted.
    HGDIOBJ FOldBrush = nullptr;
    // Parity, not a count: one drawing makes it true, a second makes it false again. To move the
    // mask, the old rectangle is drawn once more to erase it and then the new one, which leaves
    // this true.
    bool FShown = false;
};

// One of the two panes of a splitter; controls are placed on it.
class TKwSplitterPane : public TKwCustomPanel {
    KW_CLASS(TKwSplitterPane, TKwCustomPanel)
public:
    explicit TKwSplitterPane(TComponent* AOwner);
    TKwSplitter* Splitter() const { return FSplitter; }
    void Dispatch(TMessage& Message) override;

private:
    // A back pointer that starts null; the constructor receives just an owner, so a pane can exist
    // without a splitter having been set.
    TKwSplitter* FSplitter = nullptr;
};

// The stored settings of one pane.
class TKwPaneData : public TPersistent {
    KW_CLASS(TKwPaneData, TPersistent)
public:
    // The pane is fixed here, as there is no setter for it. The default of null suits an object
    // that is merely created; apart from Pane(), the accessors below go straight through the
    // pointer and need a real pane.
    explicit TKwPaneData(TKwSplitterPane* Pane = nullptr) : FPane(Pane) {}
    TKwSplitterPane* Pane() const { return FPane; }
    // This and the other properties keep no copy: reads and writes go to the pane itself, so a
    // change made directly on the pane shows here at once and the two cannot drift apart.
    TColor BorderColor() const { return FPane->BorderColor(); }
    void SetBorderColor(TColor v) { FPane->SetBorderColor(v); }
    TFrameStyleEx BorderInner() const { return FPane->BorderInner(); }
    void SetBorderInner(TFrameStyleEx v) { FPane->SetBorderInner(v); }
    TFrameStyleEx BorderOuter() const { return FPane->BorderOuter(); }
    void SetBorderOuter(TFrameStyleEx v) { FPane->SetBorderOuter(v); }
    int BorderWidth() const { return FPane->BorderWidth(); }
    void SetBorderWidth(int v) { FPane->SetBorderWidth(v); }
    TColor Color() const { return FPane->Color(); }
    void SetColor(TColor v) { FPane->SetColor(v); }
    TColor FlatColor() const { return FPane->FlatColor(); }
    void SetFlatColor(TColor v) { FPane->SetFlatColor(v); }
    int FlatColorAdjustment() const { return FPane->FlatColorAdjustment(); }
    void SetFlatColorAdjustment(int v) { FPane->SetFlatColorAdjustment(v); }
    bool DockSite() const { return FPane->DockSite(); }
    void SetDockSite(bool v) { FPane->SetDockSite(v); }
    bool ShowDockClientCaptions() const { return FPane->ShowDockClientCaptions(); }
    void SetShowDockClientCaptions(bool v) { FPane->SetShowDockClientCaptions(v); }
    bool Visible() const { return FPane->Visible(); }
    void SetVisible(bool v) { FPane->SetVisible(v); }

private:
    TKwSplitterPane* FPane;
};

// Keeps the bar's place both in pixels (FPosition) and as a percentage (FPercent), with
// FUsePercent choosing between them. Limits likewise exist in both forms. Most setters are
// virtual, so a descendant can step in before a value is stored.
class TKwSplitter : public TKwCustomPanel {
    KW_CLASS(TKwSplitter, TKwCustomPanel)
public:
    explicit TKwSplitter(TComponent* AOwner);
    ~TKwSplitter() override;

    // Index counts from 1 and is not checked: 2 gives the lower-right pane and any other number
    // the upper-left one, so Pane(1), Pane(0) and Pane(3) are the same pane. GetPaneData follows
    // the same rule.
    TKwSplitterPane* Pane(int Index) const { return Index == 2 ? FPanes[1] : FPanes[0]; }
    TKwPaneData* GetPaneData(int Index) const { return Index == 2 ? FPaneData[1] : FPaneData[0]; }
    // Copies the settings into the object already held; the pointer passed in is not kept, so the
    // caller still owns Value.
    void SetPaneData(int Index, TKwPaneData* Value) { GetPaneData(Index)->Assign(Value); }
    TKwPaneData* UpperLeft() const { return FPaneData[0]; }
    TKwPaneData* LowerRight() const { return FPaneData[1]; }
    // Follows the SelectedPane property. Changing that property just stores the value and repaints
    // nothing.
    TKwSplitterPane* GetSelectedPaneControl() const { return FSelectedPane == spLowerRight ? FPanes[1] : FPanes[0]; }

    // Returned by value, as is the hot spot's rectangle, so altering the result does not move the
    // bar.
    TRect BarRect() const { return FBarRect; }
    TRect HotSpotRect() const { return FHotSpotRect; }
    bool HotSpotClosed() const { return FClosed; }
    bool HotSpotClosedToMin() const { return FClosedToMin; }
    bool HotSpotClosedToMax() const { return FClosedToMax; }
    bool Dragging() const { return FDragging; }

    // Closes towards the minimum just for hsdMin. Both hsdMax and hsdBoth pass false and close
    // towards the maximum; a caller that wants the other end under hsdBoth must use the overload
    // with the argument.
    void CloseHotSpot() { CloseHotSpot(FHotSpotDirection == hsdMin); }
    void CloseHotSpot(bool ToMin);
    void RestoreHotSpot();
    virtual void ResetHotSpot();
    virtual void SetLockedPosition(int P);
    virtual void UpdateManualPosition(int P);
    virtual void UpdateFixedSize();
    virtual int GetBorderOffset() const;
    virtual void CheckPosition(int& P);
    virtual void ResizePanes();
    virtual void UpdateHotSpotRect();

    TRect GetClientRect() const override;
    void Loaded() override;
    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
    void Dispatch(TMessage& Message) override;
    void SetBorderInner(TFrameStyleEx Value) override;
    void SetBorderOuter(TFrameStyleEx Value) override;
    void SetBorderSides(TSides Value) override;
    void SetTransparent(bool Value) override;
    void SetBorderWidth(int Value);

    TOrientation Orientation() const { return FOrientation; }
    virtual void SetOrientation(TOrientation Value);
    int Position() const { return FPosition; }
    virtual void SetPosition(int P);
    int Percent() const { return FPercent; }
    virtual void SetPercent(int P);
    bool UsePercent() const { return FUsePercent; }
    virtual void SetUsePercent(bool B);
    int PercentMin() const { return FPercentMin; }
    virtual void SetPercentMin(int P);
    int PercentMax() const { return FPercentMax; }
    virtual void SetPercentMax(int P);
    int MarginMin() const { return FMarginMin; }
    virtual void SetMarginMin(int M);
    int MarginMax() const { return FMarginMax; }
    virtual void SetMarginMax(int M);
    TFixedPane FixedPane() const { return FFixedPane; }
    virtual void SetFixedPane(TFixedPane F);
    TSelectedPane SelectedPane() const { return FSelectedPane; }
    virtual void SetSelectedPane(TSelectedPane P) { FSelectedPane = P; }
    // A plain field, like RealTimeDrag and HotSpotIgnoreMargins: assigning it triggers no repaint
    // or new layout, and the value counts from the next time it is read.
    bool LockBar = false;
    bool RealTimeDrag = false;
    TSplitterStyle SplitterStyle() const { return FSplitterStyle; }
    virtual void SetSplitterStyle(TSplitterStyle S);
    Word SplitterWidth() const { return FSplitterWidth; }
    // Word is unsigned and 16 bits wide, so a negative width cannot be expressed: -1 would arrive
    // as 65535.
    virtual void SetSplitterWidth(Word W);
    int GradientColorAdjustment() const { return FGradientColorAdjustment; }
    virtual void SetGradientColorAdjustment(int Value);
    TKwGroupBarGradientPath GradientPath() const { return FGradientPath; }
    virtual void SetGradientPath(TKwGroupBarGradientPath Value);
    bool HotSpotVisible() const { return FHotSpotVisible; }
    virtual void SetHotSpotVisible(bool B);
    TColor HotSpotColor() const { return FHotSpotColor; }
    void SetHotSpotColor(TColor Value);
    TColor HotSpotDotColor() const { return FHotSpotDotColor; }
    void SetHotSpotDotColor(TColor Value);
    TColor HotSpotFrameColor() const { return FHotSpotFrameColor; }
    void SetHotSpotFrameColor(TColor Value);
    TColor HotSpotHighlight() const { return FHotSpotHighlight; }
    virtual void SetHotSpotHighlight(TColor Value);
    THotSpotDirection HotSpotDirection() const { return FHotSpotDirection; }
    virtual void SetHotSpotDirection(THotSpotDirection Value);
    // On by default here, whereas the size panel's field of the same name starts off.
    bool HotSpotIgnoreMargins = true;
    int HotSpotSizePercent() const { return FHotSpotSizePercent; }
    virtual void SetHotSpotSizePercent(int P);
    // No field of its own: it reads the inherited ParentColor, so the two names cannot differ.
    bool SplitterParentColor() const { return ParentColor(); }
    void SetSplitterParentColor(bool B);

    TNotifyEvent OnChange;
    TPositionChangingEvent OnChanging;
    TNotifyEvent OnHotSpotClick;
    // The panes' docking events, with the splitter as Sender.
    TGetSiteInfoEvent OnULGetSiteInfo, OnLRGetSiteInfo;
    TDockOverEvent OnULDockOver, OnLRDockOver;
    TDockDropEvent OnULDockDrop, OnLRDockDrop;
    TUnDockEvent OnULUnDock, OnLRUnDock;

protected:
    void DefineProperties(TFiler* Filer) override;
    void AlignControls(TControl* AControl, TRect& Rect) override;
    void CreateParams(TCreateParams& Params) override;
    void ShowControl(TControl* AControl) override;
    void Paint() override;
    void Resize() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    virtual void DrawMask(int P);
    virtual void DrawHotSpot(bool Highlighted, TPoint MousePos);
    virtual void DrawSplitterBar();
    virtual void Change() { OnChange(this); }
    virtual bool CanChange(int NewPos);
    virtual void HotSpotClick() { OnHotSpotClick(this); }

private:
    // The panes' docking events passed on (upper-left pane first).
    void ULGetSiteInfo(TObject*, TControl* Client, TRect& R, TPoint P, bool& CanDock) { OnULGetSiteInfo(this, Client, R, P, CanDock); }
    // The unnamed first argument, the original sender, is dropped and replaced by the splitter. R
    // and CanDock are passed on by reference, so what the handler writes to them travels back to
    // the code that raised the event.
    void LRGetSiteInfo(TObject*, TControl* Client, TRect& R, TPoint P, bool& CanDock) { OnLRGetSiteInfo(this, Client, R, P, CanDock); }
    void ULDockOver(TObject*, TDragDockObject* S, int X, int Y, TDragState St, bool& A) { OnULDockOver(this, S, X, Y, St, A); }
    void LRDockOver(TObject*, TDragDockObject* S, int X, int Y, TDragState St, bool& A) { OnLRDockOver(this, S, X, Y, St, A); }
    void ULDockDrop(TObject*, TDragDockObject* S, int X, int Y) { OnULDockDrop(this, S, X, Y); }
    void LRDockDrop(TObject*, TDragDockObject* S, int X, int Y) { OnLRDockDrop(this, S, X, Y); }
    void ULUnDock(TObject*, TControl* Client, TWinControl* Target, bool& Allow) { OnULUnDock(this, Client, Target, Allow); }
    void LRUnDock(TObject*, TControl* Client, TWinControl* Target, bool& Allow) { OnLRUnDock(this, Client, Target, Allow); }
    // Opens the private members to the pane class. Friendship is not inherited, so a class derived
    // from the pane gets no such access.
    friend class TKwSplitterPane;
    // The length along which the bar travels: orHorizontal means panes side by side and a bar
    // moving left and right, hence Width. AxisOf has to make the same choice, or pointer and
    // position would be measured on different axes.
    int Size() const { return FOrientation == orHorizontal ? Width() : Height(); }
    // The length that percentages refer to, less half the bar, rounded down: a size of 300 with a
    // bar of 4 gives 298, and with a bar of 5 also 298. A small control can bring it to zero or
    // below (size 2 and bar 4 give 0), so check it before dividing by it.
    int PercentBase() const { return Size() - FSplitterWidth / 2; }
    bool InBar(TPoint p) const;
    bool InHotSpot(TPoint p) const;
    int AxisOf(TPoint p) const { return FOrientation == orHorizontal ? p.x : p.y; }
    void EndDrag(bool Cancelled);
    void UpdateHotSpotLook(TPoint MousePos, bool Repeat);

    // Stored from 0: element 0 is the upper-left pane and element 1 the lower-right one, while the
    // public Index uses 1 and 2.
    TKwSplitterPane* FPanes[2];
    TKwPaneData* FPaneData[2];
    std::vector<AnsiString> FNames[2];
    TRect FBarRect;
    TRect FHotSpotRect;
    int FFixedSize = 0;
    int FChosenPosition = 0;
    // Closed is held apart from the direction, which has a flag for each end, because with hsdBoth
    // the direction property alone cannot tell which way the bar went.
    bool FClosed = false;
    bool FClosedToMin = false;
    bool FClosedToMax = false;
    int FRestorePosition = 100;
    bool FHotSpotPlain = true;
    bool FPressOnHotSpot = false;
    bool FDragging = false;
    int FPressPosition = 0;
    int FPressPointer = 0;
    int FLastMask = 0;
    TKwBarMask FMask;
    bool FResizing = false;

    TOrientation FOrientation = orHorizontal;
    int FPosition = 100;
    // Has no say in the default setup, where FUsePercent is false and the pixel position of 100
    // counts.
    int FPercent = 50;
    bool FUsePercent = false;
    int FPercentMin = 0;
    int FPercentMax = 100;
    int FMarginMin = 0;
    int FMarginMax = 0;
    TFixedPane FFixedPane = fpUpperLeft;
    TSelectedPane FSelectedPane = spUpperLeft;
    TSplitterStyle FSplitterStyle = ssStandard;
    Word FSplitterWidth = 4;
    int FGradientColorAdjustment = 30;
    TKwGroupBarGradientPath FGradientPath = gpTopToBottom;
    bool FHotSpotVisible = false;
    TColor FHotSpotColor = clBtnFace;
    TColor FHotSpotDotColor = clHighlight;
    TColor FHotSpotFrameColor = clBtnShadow;
    TColor FHotSpotHighlight = clWindow;
    THotSpotDirection FHotSpotDirection = hsdMin;
    int FHotSpotSizePercent = 40;
};

// ---------------------------------------------------------------------------
class TKwCustomSizePanel : public TKwCustomPanel {
    KW_CLASS(TKwCustomSizePanel, TKwCustomPanel)
public:
    explicit TKwCustomSizePanel(TComponent* AOwner);
    ~TKwCustomSizePanel() override;

    bool HotSpotTopBottom() const;
    virtual TRect GetSizeBarRect();
    TRect HotSpotRect() const { return FHotSpotRect; }
    virtual TRect GetParentWorkingRect() const;
    virtual int GetMarginExtent() const;
    virtual void CheckPosition(int& P) const;
    void CloseHotSpot();
    void RestoreHotSpot();
    // Forgets the closed state and nothing more: the current size stays as it is and FRestoreSize
    // keeps its value. Use RestoreHotSpot to bring the size back.
    virtual void ResetHotSpot() { FClosed = false; }
    bool HotSpotClosed() const { return FClosed; }
    bool Dragging() const { return FDragging; }

    TRect GetClientRect() const override;
    TRect GetControlRect() const override;
    void FixClientRect(TRect& R, bool ShrinkBorderWidth) const override;
    void Dispatch(TMessage& Message) override;

    TAlign GetAlign() const { return Align(); }
    virtual void SetAlignValue(TAlign A);
    TSide Side() const { return FSide; }
    virtual void SetSide(TSide Value);
    int SizeBarWidth() const { return FSizeBarWidth; }
    virtual void SetSizeBarWidth(int W);
    TSplitterStyle SizeBarStyle() const { return FSizeBarStyle; }
    virtual void SetSizeBarStyle(TSplitterStyle S);
    int MarginMin() const { return FMarginMin; }
    virtual void SetMarginMin(int M);
    int MarginMax() const { return FMarginMax; }
    virtual void SetMarginMax(int M);
    bool LockBar = false;
    bool RealTimeDrag = false;
    bool HotSpotVisible() const { return FHotSpotVisible; }
    virtual void SetHotSpotVisible(bool B);
    // The look of the bar and its hot spot repaints when changed.
    TColor HotSpotColor() const { return FHotSpotColor; }
    void SetHotSpotColor(TColor Value) { SetLook(FHotSpotColor, Value); }
    TColor HotSpotDotColor() const { return FHotSpotDotColor; }
    void SetHotSpotDotColor(TColor Value) { SetLook(FHotSpotDotColor, Value); }
    TColor HotSpotFrameColor() const { return FHotSpotFrameColor; }
    void SetHotSpotFrameColor(TColor Value) { SetLook(FHotSpotFrameColor, Value); }
    TColor HotSpotHighlight() const { return FHotSpotHighlight; }
    virtual void SetHotSpotHighlight(TColor Value) { SetLook(FHotSpotHighlight, Value); }
    bool HotSpotIgnoreMargins = false;
    int HotSpotSizePercent() const { return FHotSpotSizePercent; }
    virtual void SetHotSpotSizePercent(int P);
    int GradientColorAdjustment() const { return FGradientColorAdjustment; }
    virtual void SetGradientColorAdjustment(int Value) { SetLook(FGradientColorAdjustment, Value); }
    TKwGroupBarGradientPath GradientPath() const { return FGradientPath; }
    virtual void SetGradientPath(TKwGroupBarGradientPath Value) { SetLook(FGradientPath, Value); }
    // Stored with the form for the other system's 3D look; it changes nothing here.
    bool ParentCtl3D = true;
    TNotifyEvent OnHotSpotClick;

protected:
    // Lets the dock manager reach protected and private members such as DrawSizeBar and the bar's
    // side, which it needs to draw the bar along with the grabbers.
    friend class TKwSizePanelDockManager;
    // A size panel dock site's manager leaves room for the bar.
    IDockManager* CreateDockManager() override;
    void DefineProperties(TFiler* Filer) override;
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    virtual void DrawMask(int P);
    virtual void DrawHotSpot(bool Highlighted);
    virtual void DrawSizeBar();
    virtual void HotSpotClick() { OnHotSpotClick(this); }

private:
    template <class V>
    void SetLook(V& Field, V Value) {
        // An unchanged value leaves without a repaint. Field is a reference to the member itself
        // and must have exactly the type of Value, as V is deduced from both. Since this merely
        // repaints, it suits colours and gradients; a property that moves the bar or alters the
        // client area needs a setter of its own.
        if (Field == Value) return;
        Field = Value;
        Invalidate();
    }
    TColor FHotSpotColor = clBtnFace;
    TColor FHotSpotDotColor = clHighlight;
    TColor FHotSpotFrameColor = clBtnShadow;
    TColor FHotSpotHighlight = clWindow;
    int FGradientColorAdjustment = 30;
    TKwGroupBarGradientPath FGradientPath = gpTopToBottom;
    // The edge the bar sits on: the panel's side.
    TSide BarSide() const;
    // True when the bar is on the left or top edge, which reverses the sense of a drag. With a
    // right-docked panel, moving the bar from x = 300 to x = 280 makes the panel 20 wider; with
    // the bar on the right edge the same movement makes it 20 narrower.
    bool NearSide() const { return BarSide() == sdLeft || BarSide() == sdTop; }
    void UpdateHotSpotRect(const TRect& Bar);
    // A bar on the top or bottom edge moves up and down, so y counts; otherwise x does.
    int PointerAxis(TPoint p) const { return HotSpotTopBottom() ? p.y : p.x; }
    void ApplyFinal(int P);
    void SetFarExtent(int E);
    // Height for a top/bottom panel, else Width; a far-side panel keeps its far edge.
    void SetExtent(int E);
    void EndDrag();
    void UpdateHotSpotLook(TPoint MousePos);
    void ToggleHotSpot();

    TSide FSide = sdLeft;
    int FSizeBarWidth = 4;
    TSplitterStyle FSizeBarStyle = ssStandard;
    int FMarginMin = 0;
    int FMarginMax = 0;
    bool FHotSpotVisible = false;
    int FHotSpotSizePercent = 40;
    bool FClosed = false;
    // A width or a height, depending on the side the panel is on; starts at 100.
    int FRestoreSize = 100;
    TRect FHotSpotRect;
    bool FHotSpotPlain = true;
    bool FPressOnHotSpot = false;
    bool FDragging = false;
    int FStart = 0;
    int FPressPointer = 0;
    int FStartWidth = 0;
    int FStartHeight = 0;
    int FLast = 0;
    // Being a member, it gives back its device context when the panel is destroyed, even if a drag
    // is still under way.
    TKwBarMask FMask;
};

// The dock manager of a size panel dock site: the panel's caption grabbers,
// placed and drawn clear of the size bar, and the bar drawn with them.
class TKwSizePanelDockManager : public TKwPanelDockManager {
public:
    // Raises EInvalidCast when the dock site is not a size panel.
    explicit TKwSizePanelDockManager(TWinControl* DockSite);
    void PositionDockRect(TControl* Client, TControl* DropCtl, TAlign DropAlign, TRect& DockRect) override;
    void PaintSite(HDC DC) override;
    // Receives the rectangle from PaintSite, so the area clear of the bar has to be worked out
    // before this call; FrameRectOf gives the same rectangle to other callers.
    void PaintDockFrame(TCanvas* Canvas, TControl* Control, const TRect& ARect) override;
    // The grabber's close-glyph box for a frame rectangle R (empty when the
    // panel's alignment draws no grabber).
    TRect SizePanelCloseBox(const TRect& R) const;
    // The frame rectangle PaintSite hands to PaintDockFrame for a child.
    TRect FrameRectOf(TControl* Control);

private:
    // The dock site seen as a size panel, checked once in the constructor so that later calls need
    // no cast. It is a plain pointer, so the panel has to outlive its use here.
    TKwCustomSizePanel* FSizePanel;
};

// Adds no behaviour, just a class name of its own; changes to how a size panel works belong in the
// base class, where other descendants get them too.
class TKwSizePanel : public TKwCustomSizePanel {
    KW_CLASS(TKwSizePanel, TKwCustomSizePanel)
public:
    explicit TKwSizePanel(TComponent* AOwner) : TKwCustomSizePanel(AOwner) {}
};
